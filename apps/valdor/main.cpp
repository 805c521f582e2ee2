// The VALDOR program: options and the host come from the launcher; the
// game runs until Q at the end of a game. With --solve it answers with the
// solver instead, and plays nothing.
#include <iostream>
#include <optional>
#include <string>

#include "apps/launcher/launcher.h"
#include "solitaire/solve_command.h"
#include "solitaire/valdor.h"

// Fills one ProgramInfo with the program's texts, options and solver command, then hands it to the
// launcher with a function that builds and runs the game on the machine it is given. Options work
// in two ways: those with a function set a field of GameOptions, while the solve options carry
// nullptr and are read from the argument list by the command.
int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "valdor";
  info.records = records::Game::kValdor;
  info.title = "VALDOR: a fan-layout patience game for the 80x25 text screen.";
  info.tailHelp =
      "Command tail: a B anywhere in it (valdor /b, or valdor b) turns colour off.\n"
      "--solve exits with 0 when it finds a win, 1 when the deal has none, 3 when the\n"
      "limit came first.";
  info.options = {
      {"--solve", "",
       "tell whether the deal of --seed N can be won and print a\n"
       "winning line as keys for --type; plays nothing",
       nullptr},
      {"--solve-limit", "LIMIT",
       "how long --solve may search: a number of positions, or of\n"
       "seconds ending in s (the default is 10s)",
       nullptr},
      {"--hints", "",
       "? then Enter at the move or draw prompt shows the next\nmove of a winning line",
       [](tk::GameOptions& options, const std::string&) { options.hints = true; }},
      {"--undo", "",
       "U then Enter at the move or draw prompt takes back the last\nmove, reshuffle or draw, back "
       "to the deal",
       [](tk::GameOptions& options, const std::string&) { options.undo = true; }},
  };
  info.command = [](const launcher::ProgramArgs& args,
                    const tk::GameOptions& options) -> std::optional<int> {
    bool solve = false;
    std::optional<std::string> limit;
    // A repeated --solve-limit leaves the last value standing: 5s followed by 20s gives 20s.
    for (const auto& [name, value] : args) {
      if (name == "--solve") solve = true;
      if (name == "--solve-limit") limit = value;
    }
    // Tested before the seed, so a lone --solve-limit is answered with the need for --solve even
    // when --seed is missing too.
    if (!solve) {
      std::cerr << "valdor: --solve-limit goes with --solve\n";
      return solitaire::kSolveUsage;
    }
    if (!options.seed) {
      std::cerr << "valdor: --solve needs --seed N: the deal to solve\n";
      return solitaire::kSolveUsage;
    }
    // With no limit given, nullopt leaves the choice to SolveCommand; a given one goes as a view
    // into the local string, which outlives the call.
    return solitaire::SolveCommand(*options.seed,
                                   limit ? std::optional<std::string_view>(*limit) : std::nullopt,
                                   std::cout, std::cerr);
  };
  info.dailyLine = tk::ValdorDailyLine;
  return launcher::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    solitaire::Valdor game(machine, options);
    game.Run();
  });
}
