# The Debian package: made by CPack from the package preset, checked with
# lintian, then (as root) installed with dpkg on this machine, run from /,
# and removed, leaving nothing of it behind.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages dpkg-dev file lintian desktop-file-utils man-db groff-base

package=textmode-games
out=build/package
rm -f "$out"/*.deb
CMAKE_BUILD_PARALLEL_LEVEL="$jobs" cmake --workflow --preset package
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb in $out"; exit 1; }
deb="${debs[0]}"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The name says what is inside.
version="$(dpkg-deb -f "$deb" Version)"
arch="$(dpkg-deb -f "$deb" Architecture)"
[ "$(basename "$deb")" = "${package}_${version}_${arch}.deb" ] ||
  fail "$(basename "$deb") is not named ${package}_${version}_${arch}.deb"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch"
echo "Package $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
echo "  Recommends: $(dpkg-deb -f "$deb" Recommends)"

# Terminal libraries are needed, SDL2 only recommended: the games load it
# at the first tone and ring the bell without it.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libncursesw6 libtinfo6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib"
done
[[ "$depends" != *sdl* ]] || fail "Depends names SDL: $depends"
[[ "$(dpkg-deb -f "$deb" Recommends)" == *libsdl2* ]] || fail "Recommends lacks SDL2"

# Everything the games bring is inside.
contents="$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}')"
wanted=(/usr/games/valdor /usr/games/zephor /usr/share/textmode-games/ZEPHOR.DAT
  /usr/share/man/man6/valdor.6.gz /usr/share/man/man6/zephor.6.gz
  /usr/share/applications/valdor.desktop /usr/share/applications/zephor.desktop
  /usr/share/doc/$package/copyright /usr/share/doc/$package/changelog.gz)
for size in 16 32 48 64 128; do
  wanted+=("/usr/share/icons/hicolor/${size}x${size}/apps/valdor.png"
    "/usr/share/icons/hicolor/${size}x${size}/apps/zephor.png")
done
for path in "${wanted[@]}"; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done

echo "--- lintian"
lintian --fail-on error --display-info --pedantic "$deb" || fail "lintian reports errors"

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: installing the package with dpkg is left out."
  exit $failed
fi

# dpkg waits for nobody: retry while another install holds its lock.
dpkg_retry() {
  local try log
  log="$(mktemp)"
  for try in $(seq 60); do
    if dpkg "$@" >"$log" 2>&1; then
      cat "$log"; rm -f "$log"; return 0
    fi
    grep -q "lock" "$log" || { cat "$log"; rm -f "$log"; return 1; }
    sleep 2
  done
  cat "$log"; rm -f "$log"; return 1
}
installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ]
}

# Other worktrees may run this pass at the same time on this machine: one
# at a time installs and removes the package.
mkdir -p /run/lock
exec 9>/run/lock/textmode-games-package.lock
flock -w 900 9 || { echo "FAIL: the package lock stayed taken"; exit 1; }
trap 'installed && dpkg_retry -r "$package" >/dev/null' EXIT
if installed; then
  echo "Removing the $package left installed by an earlier run"
  dpkg_retry -r "$package"
fi

echo "--- dpkg -i"
# Slim images tell dpkg to leave out manuals and docs: these are checked.
dpkg_retry --path-include='/usr/share/man/man6/*' --path-include="/usr/share/doc/$package/*" \
  -i "$deb" || { echo "FAIL: dpkg -i"; exit 1; }
cd /
# A user's PATH holds /usr/games; root's does not.
export PATH="/usr/games:$PATH"
[ "$(command -v valdor)" = /usr/games/valdor ] || fail "valdor on the PATH is $(command -v valdor)"
got="$(valdor --version)" || fail "valdor --version failed"
[ "$got" = "valdor $version" ] || fail "valdor --version says '$got', not 'valdor $version'"
screen="$(TEXTMODE_MUTE=1 zephor --headless --type x)" || fail "zephor --headless failed"
grep -q "choose the next word yourself" <<<"$screen" ||
  fail "zephor run from / does not reach its first question:"$'\n'"$screen"
for game in valdor zephor; do
  page="$(man -w "$game")" || fail "man -w $game finds no page"
  [ "$page" = "/usr/share/man/man6/$game.6.gz" ] || fail "man -w $game gives $page"
  desktop-file-validate "/usr/share/applications/$game.desktop" ||
    fail "the installed $game.desktop does not validate"
done
echo "valdor --version: $got; zephor ran from /; man -w found both pages"

echo "--- dpkg -r"
dpkg_retry -r "$package" || { echo "FAIL: dpkg -r"; exit 1; }
installed && fail "$package is still installed"
# Nothing of it is left: no file, and no folder but those of other packages.
while read -r path; do
  [ -n "$path" ] && [ "$path" != / ] || continue
  path="${path%/}"
  if [ -L "$path" ] || [ -f "$path" ]; then
    fail "$path is left after dpkg -r"
  elif [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    fail "the folder $path is left after dpkg -r: $(ls -A "$path" | head -3 | tr '\n' ' ')"
  fi
done <<<"$contents"
[ $failed -eq 0 ] && echo "Installed, ran and removed $package $version without a trace"
exit $failed
