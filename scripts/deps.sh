# Sourced by ./play and ./run-tests: makes sure the Debian packages the build
# needs are there. As root it installs what is missing; otherwise it says
# which packages to install and stops.
PACKAGES_BUILD="cmake g++ make pkg-config libncurses-dev nlohmann-json3-dev"
PACKAGES_SOUND="libsdl2-dev"
PACKAGES_TEST="libgtest-dev tmux ncurses-term scowl python3 groff-base desktop-file-utils appstream"

ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "These packages are needed: ${missing[*]}"
    echo "Install them with: sudo apt-get install ${missing[*]}"
    return 1
  fi
}
