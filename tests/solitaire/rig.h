// A game on a headless machine for tests: the host can keep a copy of the
// screen at every present, the rig types keys and runs flow steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"
#include "positions.h"
#include "solitaire/valdor.h"
#include "support/recording_host.h"
#include "toolkit/machine.h"

namespace solitaire_test {

using Step = solitaire::Valdor::Step;

using test_support::RecordingHost;

// Row r (1-based) of a screen image as text.
inline std::string ImageRow(const tk::ScreenImage& image, int r) {
  const std::string text = headless::ImageText(image);
  std::size_t begin = 0;
  for (int i = 1; i < r; ++i) begin = text.find('\n', begin) + 1;
  return text.substr(begin, text.find('\n', begin) - begin);
}

inline std::uint8_t ImageChar(const tk::ScreenImage& image, int r, int c) {
  return image[static_cast<std::size_t>(((r - 1) * 80 + (c - 1)) * 2)];
}
inline std::uint8_t ImageAttr(const tk::ScreenImage& image, int r, int c) {
  return image[static_cast<std::size_t>(((r - 1) * 80 + (c - 1)) * 2 + 1)];
}

// The key that ends the title screen, and time enough for the title's
// pause to pass before the next key is typed.
inline constexpr std::string_view kTitleKey = "x{wait 10}";

struct RigOptions {
  std::string tail;
  bool monochrome = false;
  std::uint64_t seed = 1;
  bool hints = false;
};

class Rig {
 public:
  // `results` is told of every game that counts.
  explicit Rig(const RigOptions& options = {}, tk::ResultSink results = {})
      : host(headless::HeadlessHost::Options{options.monochrome, 12 * 3600.0}),
        machine(host, options.tail),
        game(machine, tk::GameOptions{options.seed, {}, options.hints, std::move(results)}) {}

  // The whole program with these keys after the title key; true when the
  // keys ran out, false when the program ended.
  bool RunProgram(std::string_view keys) {
    host.Type(std::string(kTitleKey) + std::string(keys));
    try {
      game.Run();
    } catch (const headless::ScriptEnded&) {
      return true;
    } catch (const tk::ProgramExit&) {
      return false;
    }
    return true;
  }

  // Start-up and a first deal, without any moves.
  void StartAndDeal() {
    host.Type(kTitleKey);
    game.SolitaireStartUp();
    game.Dispatch(Step::kNewGame);
  }

  // Flow steps from `first` until the keys run out; false if the program
  // ended.
  bool PlayFrom(Step first, std::string_view keys) {
    host.Type(keys);
    try {
      game.Play(first);
    } catch (const headless::ScriptEnded&) {
      return true;
    } catch (const tk::ProgramExit&) {
      return false;
    }
    return true;
  }

  // Puts this position on the table: the piles (bottom card first) and
  // the foundation tops, drawn.
  void SetLayout(const Piles& layout, const Foundations& foundations = {}, int shufflesLeft = 2,
                 bool drawOpen = false) {
    game.LoadPosition(MakePosition(layout, foundations, shufflesLeft, drawOpen));
  }

  std::string Row(int r) const { return headless::ScreenRow(machine, r); }
  std::uint8_t CharAt(int r, int c) const { return headless::CharAt(machine, r, c); }
  std::uint8_t AttrAt(int r, int c) const { return headless::AttrAt(machine, r, c); }

  // The piles as lists of card names.
  Piles Layout() const { return PilesOf(game.position()); }

  RecordingHost host;
  tk::Machine machine;
  solitaire::Valdor game;
};

// Text of row r from column c, n characters.
inline std::string Cut(const std::string& row, int c, int n) {
  // Rows are UTF-8: count glyphs, not bytes.
  std::string out;
  int glyph = 0;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(row[i]);
    if (lead >= 0xF0) {
      len = 4;
    } else if (lead >= 0xE0) {
      len = 3;
    } else if (lead >= 0xC0) {
      len = 2;
    }
    ++glyph;
    if (glyph >= c && glyph < c + n) out += row.substr(i, len);
    i += len;
  }
  return out;
}

}  // namespace solitaire_test
