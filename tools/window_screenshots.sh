#!/usr/bin/env bash
# Remakes the README's screenshots of both games in a window: the window
# tests read the window's pixels back (SDL's offscreen driver, no display
# needed) and save them, and ImageMagick turns them into PNG files.
# Usage: tools/window_screenshots.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
tests="$build/bin/window_game_tests"
[ -x "$tests" ] || { echo "no $tests: build the release preset first" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
TEXTMODE_MUTE=1 SDL_VIDEODRIVER=offscreen TEXTMODE_SHOTS="$tmp" \
  "$tests" --gtest_filter='WindowGames.Screenshots' >/dev/null
mkdir -p docs/screenshots
for game in valdor zephor; do
  convert "$tmp/$game.ppm" -strip "docs/screenshots/$game-window.png"
  echo "docs/screenshots/$game-window.png"
done
