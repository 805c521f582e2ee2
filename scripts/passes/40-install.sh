# The install route of the README on a machine without GoogleTest: the
# install preset configured where GoogleTest cannot be found, built,
# installed into a scratch prefix, and the installed games started.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
dir=build/install-check
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --preset install -B "$dir" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
cmake --build "$dir" -j"$jobs"
cmake --install "$dir" --prefix "$prefix" >/dev/null
failed=0
for file in bin/valdor bin/zephor share/textmode-games/ZEPHOR.DAT; do
  [ -f "$prefix/$file" ] || { echo "FAIL: $file was not installed"; failed=1; }
done
for game in valdor zephor; do
  "$prefix/bin/$game" --help >/dev/null || { echo "FAIL: installed $game --help"; failed=1; }
done
# The installed zephor finds its word file from any folder.
(cd / && "$prefix/bin/zephor" --headless --type '{F10}y' >/dev/null) ||
  { echo "FAIL: installed zephor did not run from /"; failed=1; }
[ "$failed" -eq 0 ] && echo "installed without GoogleTest: both games and the word file"
exit "$failed"
