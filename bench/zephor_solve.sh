#!/usr/bin/env bash
# ZEPHOR's solver on the release build: `zephor --solve-all` (every
# dictionary word, on all processors) and the hint benchmark
# (zephor_hint_bench) with one job and with one per processor; each figure
# is printed beside its target; and the time of `zephor --solve FOXING`.
# Usage: bench/zephor_solve.sh [--update-docs] [BUILD_DIR]   (default build/release)
# --update-docs writes the figures into docs/BENCHMARKS.md.
# Exits 1 when a figure misses its target.
set -euo pipefail
update=0
if [ "${1:-}" = "--update-docs" ]; then
  update=1
  shift
fi
build="${1:-build/release}"
words="$(dirname "$0")/../data/ZEPHOR.DAT"
for program in zephor zephor_hint_bench; do
  [ -x "$build/bin/$program" ] || { echo "no $build/bin/$program: build the release preset first" >&2; exit 2; }
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
status=0
all="$(nproc)"
"$build/bin/zephor" --solve-all | tee "$tmp/solve_all" || status=1
"$build/bin/zephor_hint_bench" "$words" --jobs 1 | tee "$tmp/hints_one" || status=1
"$build/bin/zephor_hint_bench" "$words" --jobs "$all" | tee "$tmp/hints_all" || status=1
# One word's solve, the whole program's wall time, five times.
for run in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$build/bin/zephor" --solve FOXING >/dev/null || status=1
  echo $(( ($(date +%s%N) - start) / 1000000 )) >>"$tmp/solve_word"
done
echo "zephor --solve FOXING: $(sort -n "$tmp/solve_word" | head -1) to $(sort -n "$tmp/solve_word" | tail -1) ms"
if [ "$update" -eq 1 ]; then
  BENCH_DIR="$(dirname "$0")" python3 - "$tmp" "$all" <<'PY'
import os, re, sys
sys.path.insert(0, os.environ["BENCH_DIR"])
import docs_figures

folder, jobs = sys.argv[1], int(sys.argv[2])


def read(name):
    with open(os.path.join(folder, name)) as f:
        return f.read()


def figure(text, label, pattern=r"(-?[0-9.]+)"):
    match = re.search(r"(?m)^%s\s+%s" % (re.escape(label), pattern), text)
    if not match:
        sys.exit("zephor_solve.sh: no figure '%s': nothing written" % label)
    return match.group(1)


solve_all = read("solve_all")
docs_figures.replace_block("zephor solver", "\n".join([
    "`zephor --solve-all` on the release build (%s), beside the targets:"
    % docs_figures.measured_on(),
    "",
    "| figure | measured | target |",
    "|---|---|---|",
    "| average guesses over all %s words | %s | at most 7.079 |"
    % (figure(solve_all, "Words solved"), figure(solve_all, "Average guesses")),
    "| worst number of guesses | %s | at most 12 |" % figure(solve_all, "Worst guesses"),
    "| average total | %s | |" % figure(solve_all, "Average total"),
    "| found within 15 guesses | %s | |"
    % figure(solve_all, "Won in 15 guesses", r"([0-9.]+%)"),
    "| time for all %s words | %s | under 60 s |"
    % (figure(solve_all, "Words solved"), figure(solve_all, "Time", r"(.+?) \(target")),
]))

one, many = read("hints_one"), read("hints_all")
rows = [("positions", None), ("solver set-up", "ms"), ("median hint", "ms"),
        ("95th percentile", "ms"), ("worst, with the set-up", "ms"),
        ("positions after a first guess of the player's own", None),
        ("median hint after it", "ms"), ("95th percentile after it", "ms"),
        ("worst after it, with the set-up", "ms")]
targets = {"95th percentile": "at most 100 ms", "worst, with the set-up": "at most 300 ms"}
labels = {"worst, with the set-up": "worst, with set-up", "median hint after it": "own guess, median",
          "95th percentile after it": "own guess, 95th",
          "worst after it, with the set-up": "own guess, worst"}
counts = {"positions": r"at the ([0-9]+) positions",
          "positions after a first guess of the player's own": r"own, at ([0-9]+) positions"}
# The targets after a first guess of the player's own, as the benchmark
# prints them.
for name in ("95th percentile after it", "worst after it, with the set-up"):
    match = re.search(r"(?m)^%s .*target <= ([0-9]+) ms" % re.escape(labels[name]), one)
    if not match:
        sys.exit("zephor_solve.sh: no target for '%s': nothing written" % name)
    targets[name] = "at most %s ms" % match.group(1)
table = ["The hint benchmark on the release build (%s):" % docs_figures.measured_on(), "",
         "| figure | 1 job | %d jobs | target |" % jobs, "|---|---|---|---|"]
for name, unit in rows:
    if name in counts:
        cells = [re.search(counts[name], text) for text in (one, many)]
        if not all(cells):
            sys.exit("zephor_solve.sh: no count of positions: nothing written")
        values = [cell.group(1) for cell in cells]
    else:
        values = ["%s %s" % (figure(text, labels.get(name, name)), unit) for text in (one, many)]
    table.append("| %s | %s | %s | %s |" % (name, values[0], values[1], targets.get(name, "")))
with open(os.path.join(folder, "solve_word")) as f:
    times = [float(line) for line in f if line.strip()]
docs_figures.replace_block("zephor solve word", "`zephor --solve WORD` takes %s for FOXING "
                           "(the whole program, %d runs, %s)."
                           % (docs_figures.span(times, "%.0f", "ms"), len(times),
                              docs_figures.measured_on()))
docs_figures.replace_block("zephor hints", "\n".join(row.replace(" |  |", " | |")
                                                     for row in table))
print("written into %s" % docs_figures.DOCS)
PY
fi
exit "$status"
