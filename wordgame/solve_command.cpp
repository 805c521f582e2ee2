/*
 * Runs the solver for a list of requests and prints a report for each. All the words are checked
 * first, then the word file is read and one solver is built from it to serve every request in
 * order. The first failure ends the run with its own status, and reports already printed stay
 * printed.
 */
#include "wordgame/solve_command.h"

#include <string_view>

#include "toolkit/text.h"
#include "wordgame/word_file.h"

namespace wordgame {

namespace {

constexpr std::string_view kProgram = "zephor: ";

bool IsSixLetters(std::string_view word) {
  return word.size() == static_cast<std::size_t>(kWordLength) &&
         word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
}

}  // namespace

int SolveCommand(std::span<const SolveRequest> requests, std::span<const std::string> places,
                 const Workers& workers, unsigned threads, std::ostream& out, std::ostream& err) {
  // This pass comes before the file is read, so one bad word stops the whole command before any
  // report appears.
  for (const SolveRequest& request : requests) {
    if (request.kind == SolveRequest::Kind::kWord && !IsSixLetters(tk::UpperCase(request.word))) {
      err << kProgram << "--solve needs a word of six letters, not '" << request.word << "'\n";
      return kSolveUsage;
    }
  }
  const WordFileRead read = ReadWordFile(places);
  if (!read.dictionary) {
    err << kProgram << "the word file ZEPHOR.DAT is missing or damaged (" << read.path << ")\n";
    return kSolveFailed;
  }
  // The words must arrive sorted, because the solver looks them up by binary search.
  const Solver solver(read.dictionary->SortedWords());
  for (const SolveRequest& request : requests) {
    if (request.kind == SolveRequest::Kind::kWord) {
      out << SolvedGameText(SolveWord(solver, tk::UpperCase(request.word)));
    } else {
      out << SolvedAllText(SolveAll(solver, workers), threads);
    }
    // A report that cannot be written (a full disk, a closed pipe) is a
    // failure, not an answer.
    out.flush();
    if (!out) {
      err << kProgram << "cannot write the report to standard output\n";
      return kSolveFailed;
    }
  }
  return kSolveDone;
}

}  // namespace wordgame
