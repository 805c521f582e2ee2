# Sourced by every pass: the project root, the package helper, the job count.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
. scripts/deps.sh
jobs="$(nproc)"
# Configures, builds and runs the tests of one CMake preset.
preset_pass() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" -j"$jobs" &&
    ctest --preset "$preset" -j"$jobs"
}
