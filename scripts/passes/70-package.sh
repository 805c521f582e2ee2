# The Debian package: made by CPack from the package preset, checked with
# lintian and its AppStream metadata with appstreamcli, made again from a
# second copy of the same commit (the same bytes), made from an ordinary
# build too (the same paths under /usr, lintian clean), then (as root)
# installed with dpkg on this machine, run from /, and removed, leaving
# nothing of it behind.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
ensure_packages dpkg-dev file lintian desktop-file-utils man-db groff-base appstream git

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
  /usr/share/doc/$package/copyright /usr/share/doc/$package/changelog.gz
  /usr/share/metainfo/org.example.textmode_games.valdor.metainfo.xml
  /usr/share/metainfo/org.example.textmode_games.zephor.metainfo.xml)
for size in 16 32 48 64 128; do
  wanted+=("/usr/share/icons/hicolor/${size}x${size}/apps/valdor.png"
    "/usr/share/icons/hicolor/${size}x${size}/apps/zephor.png")
done
for path in "${wanted[@]}"; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done

echo "--- lintian"
lintian --fail-on error --display-info --pedantic "$deb" || fail "lintian reports errors"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# What software centres read: each game's metainfo, valid, pedantically, and
# naming a desktop entry the package has. (--no-net: the addresses are not
# fetched, so the check needs no network.)
echo "--- appstreamcli validate-tree"
dpkg-deb -x "$deb" "$scratch/tree"
appstreamcli validate-tree --pedantic --no-net "$scratch/tree" ||
  fail "appstreamcli refuses the package's metadata"

# Reproducible: the same commit, built again in a fresh clone at another
# path, gives a package of the same bytes. A tree with changes not yet
# committed is copied instead, with the last commit's time given.
echo "--- a second build of the same sources"
second="$scratch/second"
if [ -z "$(git status --porcelain --untracked-files=no)" ]; then
  git clone -q --no-hardlinks . "$second"
  git -C "$second" checkout -q --detach "$(git rev-parse HEAD)"
  epoch_env=()
else
  echo "(the tree has changes not committed: building a copy of it)"
  mkdir -p "$second"
  git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$second"
  epoch_env=("SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)")
fi
(cd "$second" && env "${epoch_env[@]}" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" \
  cmake --workflow --preset package >"$scratch/second.log" 2>&1) ||
  { tail -20 "$scratch/second.log"; fail "the second build failed"; }
second_deb="$second/build/package/$(basename "$deb")"
if cmp -s "$deb" "$second_deb"; then
  echo "Both builds gave the same $(stat -c %s "$deb") bytes"
else
  fail "two builds of one commit gave different packages"
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$second_deb") | head -10
fi

# An ordinary build (the default prefix, /usr/local, and bindir) packages
# for /usr too, with the programs in /usr/games.
echo "--- the package of an ordinary build"
plain="$scratch/plain"
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DGAMES_BUILD_TESTS=OFF >/dev/null
cmake --build "$plain" -j"$jobs" --target package >"$scratch/plain.log" 2>&1 ||
  { tail -20 "$scratch/plain.log"; fail "cmake --build --target package failed"; }
plain_deb="$(ls "$plain"/*.deb)"
plain_contents="$(dpkg-deb -c "$plain_deb" | awk '{print substr($6, 2)}')"
[ "$plain_contents" = "$contents" ] ||
  fail "the ordinary build's package has other paths:"$'\n'"$(diff <(echo "$contents") <(echo "$plain_contents") | head)"
lintian --fail-on error --pedantic "$plain_deb" || fail "lintian reports errors in the ordinary build's package"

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
trap 'installed && dpkg_retry -r "$package" >/dev/null; rm -rf "$scratch"' EXIT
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
