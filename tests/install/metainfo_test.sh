#!/bin/sh
# The games' AppStream metadata as `cmake --install` puts it: one metainfo
# file per game under share/metainfo, valid by `appstreamcli validate-tree
# --pedantic` together with the desktop entries it launches.
#   metainfo_test.sh BUILD_DIR SCRATCH
# Ends with 77 (skipped) when appstreamcli is not installed.
set -eu
build="$1"
scratch="$2"
command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed"; exit 77; }
rm -rf "$scratch"
DESTDIR="$scratch" cmake --install "$build" --prefix /usr --component Unspecified >/dev/null
for game in valdor zephor; do
  file="$scratch/usr/share/metainfo/org.example.textmode_games.$game.metainfo.xml"
  [ -f "$file" ] || { echo "FAIL: no $file"; exit 1; }
  grep -q "<launchable type=\"desktop-id\">$game.desktop</launchable>" "$file" ||
    { echo "FAIL: $file does not launch $game.desktop"; exit 1; }
done
appstreamcli validate-tree --pedantic --no-net "$scratch"
