# The window host on a real X server (Xvfb, screenshots with ImageMagick, other
# programs' requests and clicks with xdotool) and
# on SDL's offscreen driver: the window tests of the release build, then the
# window's benchmark (10 s at a key wait), each figure against its target.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages $PACKAGES_SOUND xvfb xauth imagemagick xdotool
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs" -L window
bench/window_bench.sh build/release
