#include "frontends/web/web_main.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/web/page_bridge.h"
#include "frontends/web/web_daily.h"
#include "frontends/web/web_host.h"
#include "frontends/web/web_keys.h"

namespace web {

namespace {

constexpr std::string_view kGameOver = "Game over - press any key to play again";

// Writes `text` centred on 1-based `row` of the shown page, in a band of
// `attr` one cell wider on each side; longer text is cut at the screen edge.
void PutCentred(tk::Machine& machine, int row, std::string_view text, std::uint8_t attr) {
  const std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), tk::kCols - 2));
  const int width = static_cast<int>(shown.size()) + 2;
  const int left = (tk::kCols - width) / 2;
  auto page = machine.Page(machine.ActivePage());
  for (int i = 0; i < width; ++i) {
    const std::size_t at = tk::CellOffset(row - 1, left + i);
    const bool inText = i >= 1 && i <= static_cast<int>(shown.size());
    page[at] = inText ? static_cast<std::uint8_t>(shown[static_cast<std::size_t>(i - 1)]) : ' ';
    page[at + 1] = attr;
  }
}

// Shows the message over the last screen and waits for a key typed after
// it appeared.
void ShowGameOver(WebHost& host, tk::Machine& machine) {
  // White on red in colour; reverse video on a monochrome display.
  const std::uint8_t attr = machine.IsMono() ? 0x70 : 0x4F;
  PutCentred(machine, 13, kGameOver, attr);
  machine.SetCursorVisible(false);
  host.DropTypedKeys();
  while (machine.KeysBuffered() > 0) machine.TakeKey();
  // Any key, and so a press anywhere on the screen (the game that gave
  // presses their meaning has ended).
  machine.SetPointerHandler([](const tk::PointerPress&) {
    return std::vector<tk::KeyCode>{tk::KeyCode{'\r', 28}};
  });
  machine.TakeKey();
  machine.SetPointerHandler(nullptr);
}

// Shows why the program failed, over its last screen and under the canvas,
// and takes keys until the page is reloaded: no new start is offered.
[[noreturn]] void ShowFailure(WebHost& host, tk::Machine& machine, const std::string& reason,
                              const std::string& advice) {
  const std::uint8_t attr = machine.IsMono() ? 0x70 : 0x4F;
  PutCentred(machine, 11, reason, attr);
  PutCentred(machine, 13, advice, attr);
  machine.SetCursorVisible(false);
  web_show_problem((reason + " " + advice).c_str());
  host.DropTypedKeys();
  for (;;) machine.TakeKey();
}

}  // namespace

int Run(int argc, char** argv, const GameInfo& info, const GameFn& game) {
  // The start-up runs in turns, each a task of its own: the runtime's set-up
  // before main, the page's options and host, then the game's start (see
  // WebHost::TakeTurn).
  YieldToBrowser();
  std::vector<std::string> items(argv + std::min(argc, 1), argv + argc);
  WebOptions options;
  std::string error;
  bool good = ParseWebOptions(items, options, error, info.names);
  web_set_sound(options.mute ? 0 : 1);
  web_set_key_codes(ScanCodesJson().c_str());
  WebHost host(options.mono);
  std::optional<DailyPage> daily;
  if (good && options.daily) {
    daily.emplace(info.dailyLine, info.dailyResults, info.dailyRecorded);
    if (info.dailyLine == nullptr) {
      good = false;
      error = "there is no daily game";
    } else if (!daily->Choose(options, error)) {
      good = false;
    }
  }
  if (!good) {
    // A bad address: say so on the screen and do not start the game.
    tk::Machine machine(host);
    const std::uint8_t attr = machine.IsMono() ? 0x70 : 0x4F;
    int row = 13;
    for (const std::string& line : ScreenLines(info.name + ": " + error)) {
      PutCentred(machine, row++, line, attr);
    }
    PutCentred(machine, row + 1, "The address takes: " + OptionNames(info.names), attr);
    machine.SetCursorVisible(false);
    for (;;) machine.TakeKey();
  }
  tk::GameOptions gameOptions;
  gameOptions.seed = options.seed;
  gameOptions.hints = options.hints;
  gameOptions.results = info.results;
  gameOptions.undo = options.undo;
  if (!info.dataFile.empty()) gameOptions.dataFilePaths = {info.dataFile};
  if (daily) daily->Prepare(gameOptions);
  host.TakeTurn();
  for (;;) {
    auto machine = std::make_unique<tk::Machine>(host, options.tail);
    // A day played shows its result instead of another game.
    if (daily) {
      if (const std::optional<std::string> line = daily->Played())
        daily->ShowPlayed(*machine, *line);
    }
    std::string report;
    try {
      game(*machine, gameOptions);
    } catch (const tk::ProgramExit& exit) {
      // The way a game ends: Q, or, with a failure status, a fatal error
      // the game showed itself (a missing word file).
      if (exit.status() != 0) {
        ShowFailure(host, *machine, info.failure, info.advice);
      }
    } catch (const tk::ProgramError& failure) {
      report = info.name + ": error " + std::to_string(failure.number()) + ": " + failure.what();
    } catch (const std::exception& failure) {
      report = info.name + ": internal error: " + failure.what();
    }
    if (daily && report.empty()) {
      if (const std::optional<std::string> line = daily->Played())
        daily->ShowPlayed(*machine, *line);
    }
    if (!report.empty()) {
      std::fprintf(stderr, "%s\n", report.c_str());
      ShowFailure(host, *machine, report, info.advice);
    }
    ShowGameOver(host, *machine);
  }
}

}  // namespace web
