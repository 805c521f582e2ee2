#!/usr/bin/env bash
# VALDOR's solver benchmark (valdor_solve_bench) on the release build, run
# with one job per processor and with 4 jobs; each figure is printed beside
# its target.
# Usage: bench/valdor_solve.sh [--update-docs] [BUILD_DIR]   (default build/release)
# --update-docs writes both runs' figures into docs/BENCHMARKS.md.
# Exits 1 when a figure is over its target.
set -euo pipefail
update=0
if [ "${1:-}" = "--update-docs" ]; then
  update=1
  shift
fi
build="${1:-build/release}"
bench="$build/bin/valdor_solve_bench"
[ -x "$bench" ] || { echo "no $bench: build the release preset first" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
status=0
all="$(nproc)"
"$bench" --seeds 1000 --jobs "$all" | tee "$tmp/all" || status=1
"$bench" --seeds 1000 --jobs 4 | tee "$tmp/four" || status=1
if [ "$update" -eq 1 ]; then
  BENCH_DIR="$(dirname "$0")" python3 - "$tmp" "$all" <<'PY'
import os, re, sys
sys.path.insert(0, os.environ["BENCH_DIR"])
import docs_figures

folder, jobs = sys.argv[1], int(sys.argv[2])
# The bench's label for each figure, the table's, the unit as the table
# writes it, and the target.
rows = [
    ("won", "deals won", "%.1f %%", ""),
    ("no win", "no win", "%.1f %%", ""),
    ("unknown", "unknown, 10 s limit", "%.1f %%", "at most 1 %"),
    ("median per deal", "median time per deal", "%.1f ms", "at most 50 ms"),
    ("95th percentile", "95th percentile", "%.1f ms", "at most 1 s"),
    ("maximum", "maximum", "%.1f ms", ""),
    ("positions a second", "positions a second, per job", "%.0f k", ""),
    ("peak memory", "peak memory of the solves", "%.1f MB", "at most 256 MB"),
    ("hint, 95th pct.", "hint along the winning lines, 95th percentile", "%.1f ms",
     "at most 100 ms"),
    ("hint, worst", "hint along the winning lines, worst", "%.1f ms", "at most 300 ms"),
    ("hints without a win", "hints that found no win", "%.0f", "none"),
]


def figures(name):
    found = {}
    with open(os.path.join(folder, name)) as f:
        for line in f:
            for label, *_ in rows:
                match = re.match(r"%s\s+(-?[0-9.]+)" % re.escape(label), line)
                if match and label not in found:
                    found[label] = float(match.group(1))
    missing = [label for label, *_ in rows if label not in found]
    if missing:
        sys.exit("valdor_solve.sh: no figure for %s: nothing written" % ", ".join(missing))
    return found


both = figures("all"), figures("four")
table = ["Measured on the release build (%s):" % docs_figures.measured_on(), "",
         "| figure | %d jobs | 4 jobs | target |" % jobs, "|---|---|---|---|"]
for label, name, form, target in rows:
    table.append("| %s | %s | %s | %s |" % (name, form % both[0][label], form % both[1][label],
                                            target))
table[-len(rows):] = [row.replace(" |  |", " | |") for row in table[-len(rows):]]
docs_figures.replace_block("valdor solver", "\n".join(table))
print("written into %s" % docs_figures.DOCS)
PY
fi
exit "$status"
