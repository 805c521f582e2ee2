#!/usr/bin/env bash
# Measures a full-screen program in an 80x25 terminal (a private tmux server,
# its output recorded with `script`), and prints each figure beside its target:
#   idle CPU seconds over 10 s at a key wait   (<= 0.05 s)
#   peak resident set size                     (<= 10 MB)
#   time from start to the first frame         (<= 50 ms)
#   bytes written for one echoed key           (<= 35)
# Usage: bench/bench.sh [--key K] [--prep K]... [--idle S] [--term T] [--show-key] CMD [ARGS...]
# Exits 1 when a figure is over its target. Needs tmux, script, tput, python3.
set -euo pipefail
exec python3 "$(dirname "$0")/bench.py" "$@"
