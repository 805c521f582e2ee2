// fuzz_replay ROOT: runs every saved input of every fuzz target through it,
// in the ordinary builds: the seeds in ROOT/corpus/<target>/ and the inputs
// that once broke a target in ROOT/regressions/<target>/. A fault aborts;
// otherwise it prints how many inputs each target took and exits 0. It
// fails when a target has no input at all, so a renamed folder is noticed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harnesses.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_replay ROOT\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  fuzz::PrepareProcess();
  int failed = 0;
  for (const fuzz::NamedTarget& target : fuzz::kTargets) {
    std::vector<std::filesystem::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
      const std::filesystem::path folder = root / kind / target.name;
      if (!std::filesystem::is_directory(folder)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs) {
      std::fprintf(stderr, "%s: %s\n", std::string(target.name).c_str(), path.c_str());
      const std::vector<std::uint8_t> data = ReadAll(path);
      target.target(data);
    }
    std::fprintf(stderr, "%s: %zu inputs\n", std::string(target.name).c_str(), inputs.size());
    if (inputs.empty()) failed = 1;
  }
  return failed;
}
