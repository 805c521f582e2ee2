// zephor: the word game on the terminal (or headless for scripting), and
// the solver's reports.
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/launcher/launcher.h"
#include "wordgame/solve_command.h"
#include "wordgame/zephor.h"

namespace {

// Runs either the word game or its solver: main describes both to the launcher, and SolveCommand
// turns the arguments into solver requests. Each --solve adds a request with its word and each
// --solve-all one without, in argument order, so repeats are kept rather than merged. The solver
// is handed the word file's places from the options, and a function that spreads its work over
// threads.
std::optional<int> SolveCommand(const launcher::ProgramArgs& args, const tk::GameOptions& options) {
  std::vector<wordgame::SolveRequest> requests;
  for (const auto& [name, value] : args) {
    if (name == "--solve") requests.push_back({wordgame::SolveRequest::Kind::kWord, value});
    if (name == "--solve-all") requests.push_back({wordgame::SolveRequest::Kind::kAll, ""});
  }
  // --solve-all runs one worker a processor core.
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  // The calling thread takes a share too: with threads at 4 the loop starts three and the direct
  // call makes the fourth, while with 1 the pool stays empty. The same work runs on all of them at
  // once, so it must divide its task itself. Joining before the return keeps what work refers to
  // alive until the last thread is done.
  const auto workers = [threads](const std::function<void()>& work) {
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  };
  return wordgame::SolveCommand(requests, options.dataFilePaths, workers, threads, std::cout,
                                std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "zephor";
  info.records = records::Game::kZephor;
  info.title = "ZEPHOR: find the secret six-letter word from the letters you get in place";
  info.tailHelp =
      "zephor takes no command tail. Its word file ZEPHOR.DAT is read from the\n"
      "current folder, else from the program's folder, else from the installed\n"
      "data folder.";
  info.takesTail = false;
  // The launcher hands the game the places of its word file.
  info.dataFile = "ZEPHOR.DAT";
  info.options = {
      {"--hints", "",
       "? at the guess entry suggests a guess and tells how many\nwords are still possible",
       [](tk::GameOptions& options, const std::string&) { options.hints = true; }},
      {"--solve", "WORD", "let the solver find WORD and print its guesses", nullptr},
      {"--solve-all", "",
       "let the solver find every dictionary word and print the\naverage and worst guesses, the "
       "average total and the time",
       nullptr},
  };
  info.command = SolveCommand;
  info.dailyLine = tk::ZephorDailyLine;
  return launcher::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    auto game = std::make_unique<wordgame::Zephor>(machine, options);
    game->Run();
  });
}
