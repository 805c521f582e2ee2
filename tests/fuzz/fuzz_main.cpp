// A libFuzzer entry point for the fuzz target named by FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <span>

#include "harnesses.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::PrepareProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FUZZ_TARGET(std::span<const std::uint8_t>(data, size));
  return 0;
}
