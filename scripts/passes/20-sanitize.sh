# The AddressSanitizer + UndefinedBehaviorSanitizer build and its tests.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
preset_pass sanitize
