#!/usr/bin/env bash
# Measures the window host on a private X server (Xvfb, no GPU), and prints
# each figure beside its target:
#   time from start to the first frame shown                   (<= 150 ms)
#   CPU seconds over 10 s at a key wait, the cursor blinking   (<= 0.05 s)
#   peak resident set size                                     (<= 40 MB)
# Usage: bench/window_bench.sh [BUILD_DIR]   (default build/release)
# Exits 1 when a figure is over its target. Needs Xvfb (package xvfb).
set -euo pipefail
build="${1:-build/release}"
bench="$build/bin/window_bench"
[ -x "$bench" ] || { echo "no $bench: build the release preset first" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkfifo "$tmp/display"
Xvfb -displayfd 4 -screen 0 1600x1200x24 -nolisten tcp 4>"$tmp/display" 2>/dev/null &
xvfb=$!
read -r number <"$tmp/display"
DISPLAY=":$number" TEXTMODE_MUTE=1 "$bench" "$(date +%s%N)"
