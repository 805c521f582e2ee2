// make_icons OUTDIR [SIZE...]: writes the games' icons in the folder layout
// of an icon theme, OUTDIR/<n>x<n>/apps/{valdor,zephor}.png for each size
// (by default the theme's 16 to 128; the web page's manifest asks for 192
// and 512). A size is a multiple of 16 from 16 to 1024.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/icons/icon_art.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128};

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so a full disk that shows only on the last bytes is caught
  // by the test below. A failed open leaves the stream failed too and ends in the same message.
  out.close();
  if (!out) {
    std::cerr << "make_icons: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: make_icons OUTDIR [SIZE...]\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
  // Sizes on the command line replace the default ones rather than adding to them.
  if (argc > 2) sizes.clear();
  for (int i = 2; i < argc; ++i) {
    const std::string text = argv[i];
    int size = 0;
    for (const char c : text) {
      // Testing the size before the next digit is added keeps the product from overflowing:
      // "99999" stops at 9999 and becomes 0. An empty argument also leaves 0, and the range check
      // below refuses both.
      if (c < '0' || c > '9' || size > 1024) {
        size = 0;
        break;
      }
      size = size * 10 + (c - '0');
    }
    if (size < 16 || size > 1024 || size % 16 != 0) {
      std::cerr << "make_icons: a size is a multiple of 16 from 16 to 1024, not '" << text << "'\n";
      return 2;
    }
    // Every size is checked before the first folder is made, so a bad argument leaves nothing half
    // written.
    sizes.push_back(size);
  }
  const icons::Image valdor = icons::ValdorArt();
  const icons::Image zephor = icons::ZephorArt();
  for (const int size : sizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = root / name / "apps";
    std::error_code error;
    // A folder that already exists is no error, so a second run overwrites the pictures in place.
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
