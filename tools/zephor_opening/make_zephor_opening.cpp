// Works out the solver's opening table for a word file and writes the
// source file that carries it:
//   make_zephor_opening WORDFILE OUTPUT
// (from the project's root: make_zephor_opening data/ZEPHOR.DAT
// wordgame/solver_opening.h). Run it again after a change to the solver or
// the word file: the tests fail on a stale table.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "wordgame/solver.h"
#include "wordgame/word_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_zephor_opening WORDFILE OUTPUT\n");
    return 2;
  }
  const std::vector<std::string> places = {argv[1]};
  const wordgame::WordFileRead read = wordgame::ReadWordFile(places);
  if (!read.dictionary) {
    std::fprintf(stderr, "make_zephor_opening: %s is missing or damaged\n", argv[1]);
    return 1;
  }
  const std::vector<std::string> words = read.dictionary->SortedWords();
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  const auto workers = [threads](const std::function<void()>& work) {
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  };
  const std::string source = wordgame::OpeningTableSource(wordgame::OpeningTable(words, workers));
  std::ofstream out(argv[2], std::ios::binary);
  out << source;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_zephor_opening: could not write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
