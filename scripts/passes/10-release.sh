# The optimised build and its tests: unit, whole-game, end-to-end in tmux.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
preset_pass release
