# The patience solver's benchmark on the release build: seeds 1 to 1000
# solved side by side, each figure beside its target; fails when one is
# missed.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target valdor_solve_bench
build/release/bin/valdor_solve_bench --seeds 1000 --jobs "$jobs"
