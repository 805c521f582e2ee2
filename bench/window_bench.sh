#!/usr/bin/env bash
# Measures the window host on a private X server (Xvfb, no GPU), and prints
# each figure beside its target:
#   time from start to the first frame shown                   (<= 150 ms)
#   CPU seconds over 10 s at a key wait, the cursor blinking   (<= 0.05 s)
#   peak resident set size                                     (<= 40 MB)
# Usage: bench/window_bench.sh [BUILD_DIR]   (default build/release)
#        bench/window_bench.sh --update-docs [RUNS] [BUILD_DIR]
# The second form measures RUNS times (default 4) and writes the range of
# each figure into docs/BENCHMARKS.md.
# Exits 1 when a figure is over its target. Needs Xvfb (package xvfb).
set -euo pipefail
runs=1
update=0
if [ "${1:-}" = "--update-docs" ]; then
  update=1
  shift
  runs=4
  if [[ "${1:-}" =~ ^[1-9][0-9]*$ ]]; then
    runs="$1"
    shift
  fi
fi
build="${1:-build/release}"
bench="$build/bin/window_bench"
[ -x "$bench" ] || { echo "no $bench: build the release preset first" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkfifo "$tmp/display"
Xvfb -displayfd 4 -screen 0 1600x1200x24 -nolisten tcp 4>"$tmp/display" 2>/dev/null &
xvfb=$!
read -r number <"$tmp/display"
status=0
for run in $(seq "$runs"); do
  DISPLAY=":$number" TEXTMODE_MUTE=1 "$bench" "$(date +%s%N)" | tee "$tmp/run$run" || status=1
done
if [ "$update" -eq 1 ]; then
  # The program itself at its title: its peak resident set once it is shown.
  DISPLAY=":$number" TEXTMODE_MUTE=1 "$build/bin/valdor" --window >/dev/null 2>&1 &
  valdor=$!
  sleep 2
  awk '/^VmHWM:/ {printf "%.1f\n", $2 / 1024}' "/proc/$valdor/status" >"$tmp/program_rss" || true
  kill "$valdor" 2>/dev/null || true
  wait "$valdor" 2>/dev/null || true
  BENCH_DIR="$(dirname "$0")" python3 - "$tmp" "$runs" <<'PY'
import os, re, sys
sys.path.insert(0, os.environ["BENCH_DIR"])
import docs_figures

folder, runs = sys.argv[1], int(sys.argv[2])
figures = {"frame": [], "cpu": [], "rss": []}
for run in range(1, runs + 1):
    with open(os.path.join(folder, "run%d" % run)) as f:
        for line in f:
            # The figure is the first number followed by its unit.
            value = re.search(r"\s(-?[0-9]+\.[0-9]+) (ms|s|MB)\b", line)
            for name, label in (("frame", "start to first frame"), ("cpu", "CPU over 10 s"),
                                ("rss", "peak RSS")):
                if value and line.startswith(label):
                    figures[name].append(float(value.group(1)))
if any(len(values) != runs for values in figures.values()):
    sys.exit("window_bench.sh: a run printed no figure: nothing written")
with open(os.path.join(folder, "program_rss")) as f:
    program_rss = f.read().strip()
if not program_rss:
    sys.exit("window_bench.sh: valdor --window did not start: nothing written")
docs_figures.replace_block("window", "\n".join([
    "Measured on the release build (%s), %d run%s:" % (
        docs_figures.measured_on(), runs, "" if runs == 1 else "s"),
    "",
    "| program | start to first frame | idle CPU over 10 s, cursor blinking | peak RSS |",
    "|---|---|---|---|",
    "| VALDOR in a 1280 x 960 window | %s | %s | %s |" % (
        docs_figures.span(figures["frame"], "%.0f", "ms"),
        docs_figures.span(figures["cpu"], "%.3f", "s"),
        docs_figures.span(figures["rss"], "%.1f", "MB")),
    "",
    "`valdor --window` itself reaches %s MB at its title (`VmHWM` in `/proc`)." % program_rss,
]))
print("written into %s" % docs_figures.DOCS)
PY
fi
exit "$status"
