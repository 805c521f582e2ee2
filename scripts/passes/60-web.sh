# The web build (Emscripten, WebAssembly) and its tests in headless Chromium,
# then the web figures (file sizes, first frame, a key wait's work) and
# Lighthouse's scores of both game pages. The desktop programs are built too:
# the tests compare the pages' screens with what their headless mode prints.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages emscripten node-acorn chromium python3 nlohmann-json3-dev
# npm for Lighthouse: Debian's package where Node is Debian's; a Node from
# elsewhere (one that brings its own npm) is left as it is.
command -v npm >/dev/null || ensure_packages npm
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target valdor zephor >/dev/null
export NATIVE_BIN="$PWD/build/release/bin"
export NODE_PATH=/usr/share/nodejs
preset_pass web
python3 bench/web_bench.py build/web/site

# Lighthouse from npm's registry, pinned, in a folder of the build (it runs
# on the system's Node 20 and Debian's Chromium; it downloads no browser).
lighthouse_dir=build/lighthouse
lighthouse_version=12.2.3
lighthouse_bin="$lighthouse_dir/node_modules/.bin/lighthouse"
if [ ! -x "$lighthouse_bin" ] ||
  [ "$("$lighthouse_bin" --version 2>/dev/null)" != "$lighthouse_version" ]; then
  mkdir -p "$lighthouse_dir"
  npm install --prefix "$lighthouse_dir" --no-audit --no-fund --loglevel=error \
    --no-save "lighthouse@$lighthouse_version" >/dev/null
fi
CHROME_PATH=$(command -v chromium) python3 tests/web/lighthouse.py build/web/site "$lighthouse_bin"
