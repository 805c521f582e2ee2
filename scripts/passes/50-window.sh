# The window host on a real X server (Xvfb, screenshots with ImageMagick) and
# on SDL's offscreen driver: the window tests of the release build.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages $PACKAGES_SOUND xvfb xauth imagemagick
cmake --preset release >/dev/null &&
  cmake --build --preset release -j"$jobs" &&
  ctest --preset release -j"$jobs" -L window
