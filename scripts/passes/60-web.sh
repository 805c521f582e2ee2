# The web build (Emscripten, WebAssembly) and its tests in headless Chromium,
# then the web figures (file sizes, first frame).
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages emscripten node-acorn chromium python3
export NODE_PATH=/usr/share/nodejs
preset_pass web
python3 bench/web_bench.py build/web/site
