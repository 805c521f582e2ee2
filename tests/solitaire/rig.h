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
#include "support/screen_rows.h"
#include "test_access.h"
#include "toolkit/machine.h"

namespace solitaire_test {

using Step = solitaire::Valdor::Step;

using test_support::RecordingHost;

// The key that ends the title screen, and time enough for the title's
// pause to pass before the next key is typed.
inline constexpr std::string_view kTitleKey = "x{wait 10}";

struct RigOptions {
  std::string tail;
  bool monochrome = false;
  std::uint64_t seed = 1;
  bool hints = false;
  bool undo = false;
};

class Rig {
 public:
  static tk::GameOptions GameOptionsOf(const RigOptions& options, tk::ResultSink results = {}) {
    tk::GameOptions game;
    game.seed = options.seed;
    game.hints = options.hints;
    game.undo = options.undo;
    game.results = std::move(results);
    return game;
  }

  // `results` is told of every game that counts.
  explicit Rig(const RigOptions& options = {}, tk::ResultSink results = {})
      : host(headless::HeadlessHost::Options{options.monochrome, 12 * 3600.0}),
        machine(host, options.tail),
        game(machine, GameOptionsOf(options, std::move(results))) {}
  // The game with these options, on a colour display with no command tail.
  explicit Rig(const tk::GameOptions& options)
      : host(headless::HeadlessHost::Options{false, 12 * 3600.0}),
        machine(host, ""),
        game(machine, options) {}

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
    solitaire::Valdor::TestAccess::SolitaireStartUp(game);
    solitaire::Valdor::TestAccess::Dispatch(game, Step::kNewGame);
  }

  // Flow steps from `first` until the keys run out; false if the program
  // ended.
  bool PlayFrom(Step first, std::string_view keys) {
    host.Type(keys);
    try {
      solitaire::Valdor::TestAccess::Play(game, first);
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
    solitaire::Valdor::TestAccess::LoadPosition(
        game, MakePosition(layout, foundations, shufflesLeft, drawOpen));
  }

  // Row r of the screen, blanks on the right removed; n cells of it from
  // column c, blanks kept; one cell.
  std::string Row(int r) const { return test_support::Row(machine.ActiveScreen(), r); }
  std::string Glyphs(int r, int c, int n) const {
    return test_support::Glyphs(machine.ActiveScreen(), r, c, n);
  }
  std::uint8_t CharAt(int r, int c) const {
    return test_support::CharAt(machine.ActiveScreen(), r, c);
  }
  std::uint8_t AttrAt(int r, int c) const {
    return test_support::AttrAt(machine.ActiveScreen(), r, c);
  }

  // The piles as lists of card names.
  Piles Layout() const { return PilesOf(game.position()); }

  RecordingHost host;
  tk::Machine machine;
  solitaire::Valdor game;
};

}  // namespace solitaire_test
