// A game on a headless machine for tests: the host can keep a copy of the
// screen at every present, the rig types keys and runs flow steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"
#include "solitaire/valdor.h"
#include "support/recording_host.h"
#include "toolkit/machine.h"

namespace solitaire_test {

using Step = solitaire::Valdor::Step;

using test_support::RecordingHost;

// Card code of a text such as "7S" or "TH".
inline std::int16_t Card(std::string_view text) {
  const std::string ranks = "A23456789TJQK";
  const std::string suits = "HDCS";
  return static_cast<std::int16_t>(ranks.find(text[0]) + 1 + 13 * suits.find(text[1]));
}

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
};

class Rig {
 public:
  explicit Rig(const RigOptions& options = {})
      : host(headless::HeadlessHost::Options{options.monochrome, 12 * 3600.0}),
        machine(host, options.tail),
        game(machine, tk::GameOptions{options.seed, {}}) {}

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

  // Lays out the tableau as the given piles (bottom card first) with the
  // given foundation tops, and draws it.
  void SetLayout(const std::vector<std::vector<std::string>>& layout,
                 const std::array<std::string, 4>& foundations = {"", "", "", ""}) {
    game.deck.fill(0);
    game.piles.fill(0);
    int pos = 1;
    int k = 1;
    for (const auto& pile : layout) {
      for (const auto& card : pile) game.deck[static_cast<std::size_t>(pos++)] = Card(card);
      game.piles[static_cast<std::size_t>(k++)] = static_cast<std::int16_t>(pile.size());
    }
    game.cardsLeft = static_cast<std::int16_t>(pos - 1);
    game.kingsHome = 0;
    for (int f = 1; f <= 4; ++f) {
      const std::string& top = foundations[static_cast<std::size_t>(f - 1)];
      if (top.empty()) continue;
      game.piles[static_cast<std::size_t>(19 + f)] = Card(top);
      game.DrawFoundation(f, Card(top));
    }
    game.DrawTableau();
  }

  std::string Row(int r) const { return headless::ScreenRow(machine, r); }
  std::uint8_t CharAt(int r, int c) const { return headless::CharAt(machine, r, c); }
  std::uint8_t AttrAt(int r, int c) const { return headless::AttrAt(machine, r, c); }

  // The piles as lists of card texts.
  std::vector<std::vector<std::string>> Layout() const {
    std::vector<std::vector<std::string>> out;
    int pos = 1;
    for (int k = 1; k <= 18 && game.piles[static_cast<std::size_t>(k)] != 0; ++k) {
      std::vector<std::string> pile;
      for (int j = 0; j < game.piles[static_cast<std::size_t>(k)]; ++j) {
        const int card = game.deck[static_cast<std::size_t>(pos++)];
        pile.push_back(game.RankLetter(card) + "HDCS"[solitaire::SuitOf(card)]);
      }
      out.push_back(pile);
    }
    return out;
  }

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
