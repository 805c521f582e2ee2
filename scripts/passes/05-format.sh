# Every tracked C++ file is formatted as .clang-format says.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages clang-format git
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
echo "$(git ls-files '*.cpp' '*.h' | wc -l) files formatted as .clang-format says"
