# The solvers' benchmarks on the release build, each figure beside its
# target; fails when one is missed: VALDOR's solver over seeds 1 to 1000
# solved side by side, and ZEPHOR's hint at every position of the solver's
# games and after a first guess of the player's own.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target valdor_solve_bench zephor_hint_bench
status=0
build/release/bin/valdor_solve_bench --seeds 1000 --jobs "$jobs" || status=1
build/release/bin/zephor_hint_bench data/ZEPHOR.DAT --jobs "$jobs" || status=1
exit "$status"
