// Writes the picture a game's window must show at its first wait for a key:
// the game run on the headless host from a seed, its screen drawn by the
// renderer (blink and cursor in their first phase) and scaled to a window of
// the given size, as a PPM file. The end-to-end test finds this picture in a
// screenshot of the real program's window.
//   expected_frame valdor|zephor SEED WIDTH HEIGHT OUT.ppm
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "frontends/raster/raster.h"
#include "frontends/window/layout.h"
#include "solitaire/valdor.h"
#include "toolkit/machine.h"
#include "wordgame/zephor.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: expected_frame valdor|zephor SEED WIDTH HEIGHT OUT.ppm\n");
    return 2;
  }
  const std::string game = argv[1];
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  headless::HeadlessHost host;
  tk::Machine machine(host);
  tk::GameOptions options;
  options.seed = std::strtoull(argv[2], nullptr, 10);
  options.dataFilePaths = {ZEPHOR_DAT};
  try {
    if (game == "valdor") {
      solitaire::Valdor(machine, options).Run();
    } else {
      auto zephor = std::make_unique<wordgame::Zephor>(machine, options);
      zephor->Run();
    }
  } catch (const headless::ScriptEnded&) {
    // The first wait for a key with no key to type: the screen to show.
  } catch (const tk::ProgramExit&) {
  }
  std::vector<std::uint8_t> frame(raster::kFrameBytes);
  raster::Render(raster::ScreenOf(machine), raster::PhaseOfFrame(0), raster::DisplayFont(), frame);
  std::vector<std::uint32_t> pixels(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  window::ScaleInto(frame, {0, 0, raster::kWidth, raster::kHeight},
                    window::PictureIn(width, height),
                    reinterpret_cast<std::uint8_t*>(pixels.data()),
                    static_cast<std::size_t>(width) * 4, window::Packing{16, 8, 0, 0});
  std::FILE* out = std::fopen(argv[5], "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", width, height);
  for (const std::uint32_t p : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                  static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
