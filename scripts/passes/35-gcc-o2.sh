# GCC warns about some things only at some optimisation levels: the whole
# tree, tests included, built by GCC at -O2 (the relwithdebinfo preset, less
# its debug information), warnings as errors. Built only: the release pass
# runs the same tests at -O3.
set -euo pipefail
. "$(dirname "$0")/../pass_common.sh"
cmake --preset relwithdebinfo -B build/gcc-o2 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  >/dev/null
cmake --build build/gcc-o2 -j"$jobs"
