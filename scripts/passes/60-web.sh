# The web build (Emscripten, WebAssembly) and its tests in headless Chromium,
# then the web figures (file sizes, first frame, a key wait's work). The
# desktop programs are built too: the tests compare the pages' screens with
# what their headless mode prints.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages emscripten node-acorn chromium python3 nlohmann-json3-dev
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target valdor zephor >/dev/null
export NATIVE_BIN="$PWD/build/release/bin"
export NODE_PATH=/usr/share/nodejs
preset_pass web
python3 bench/web_bench.py build/web/site
