# The optimised build made by Debian's clang++, warnings as errors, and its
# tests.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages clang
preset_pass clang
