// make_icons OUTDIR: writes the games' icons in the folder layout of an
// icon theme, OUTDIR/<n>x<n>/apps/{valdor,zephor}.png for each size.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/icons/icon_art.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128};

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "make_icons: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_icons OUTDIR\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const icons::Image valdor = icons::ValdorArt();
  const icons::Image zephor = icons::ZephorArt();
  for (const int size : kSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = root / name / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::cerr << "make_icons: cannot make " << folder.string() << ": " << error.message() << "\n";
      return 1;
    }
    if (!Write(folder / "valdor.png", icons::EncodePng(icons::Scaled(valdor, size))) ||
        !Write(folder / "zephor.png", icons::EncodePng(icons::Scaled(zephor, size)))) {
      return 1;
    }
  }
  return EXIT_SUCCESS;
}
