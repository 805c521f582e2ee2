// zephor: the word game on the terminal (or headless for scripting), and
// the solver's reports.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/launcher/launcher.h"
#include "toolkit/text.h"
#include "wordgame/solver.h"
#include "wordgame/zephor.h"

namespace {

// The words of the first word file that exists among `paths`, or none when
// it is missing or damaged.
std::optional<std::vector<std::string>> ReadWords(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return wordgame::WordsOfFile(bytes);
  }
  return std::nullopt;
}

std::optional<int> SolveCommand(const launcher::ProgramArgs& args, const tk::GameOptions& options) {
  const auto words = ReadWords(options.dataFilePaths);
  if (!words) {
    std::cerr << "zephor: the word file ZEPHOR.DAT is missing or damaged\n";
    return 1;
  }
  const wordgame::Solver solver(*words);
  for (const auto& [name, value] : args) {
    if (name == "--solve") {
      const std::string secret = tk::UpperCase(value);
      if (secret.size() != 6 ||
          secret.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
        std::cerr << "zephor: --solve needs a word of six letters, not '" << value << "'\n";
        return 2;
      }
      std::cout << wordgame::SolvedGameText(wordgame::SolveWord(solver, secret));
    } else if (name == "--solve-all") {
      const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
      const auto workers = [threads](const std::function<void()>& work) {
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
      };
      std::cout << wordgame::SolvedAllText(wordgame::SolveAll(solver, workers), threads);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "zephor";
  info.title = "ZEPHOR: find the secret six-letter word from the letters you get in place";
  info.tailHelp =
      "zephor takes no command tail. Its word file ZEPHOR.DAT is read from the\n"
      "current folder, else from the program's folder, else from the installed\n"
      "data folder.";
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
  return launcher::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    auto game = std::make_unique<wordgame::Zephor>(machine, options);
    game->Run();
  });
}
