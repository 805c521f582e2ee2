// valdor --solve as the program runs it: the report, the exit statuses and
// the limits it reads.
#include "solitaire/solve_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// One value for the limit and the exit status it must give. nullopt means that no limit was
// passed, which is accepted, while an empty string is a value and is refused.
struct LimitCase {
  std::optional<std::string_view> limit;
  int status;
};

TEST(SolveCommand, ReadsItsLimitAndAnswersWithItsStatus) {
  // A trailing s makes the value seconds, otherwise it counts positions: "10s" leaves room for the
  // win, "3" runs out and ends as unknown. A fraction needs the s, so "2.5s" passes and "1.5" is
  // refused. The last two rows pin the upper bound: 1000000000000 is accepted, one more is not.
  const std::vector<LimitCase> cases = {
      {std::nullopt, solitaire::kSolvedWin},
      {"10s", solitaire::kSolvedWin},
      {"2.5s", solitaire::kSolvedWin},
      {"100000", solitaire::kSolvedWin},
      {"3", solitaire::kSolvedUnknown},
      {"0", solitaire::kSolveUsage},
      {"0s", solitaire::kSolveUsage},
      {"s", solitaire::kSolveUsage},
      {"-5", solitaire::kSolveUsage},
      {"1e3s", solitaire::kSolveUsage},
      {"5 s", solitaire::kSolveUsage},
      {"ten", solitaire::kSolveUsage},
      {"99999999999999999999", solitaire::kSolveUsage},
      // Only plain decimal numbers, within the range the message names.
      {"", solitaire::kSolveUsage},
      {"infs", solitaire::kSolveUsage},
      {"inf", solitaire::kSolveUsage},
      {"nans", solitaire::kSolveUsage},
      {"+5", solitaire::kSolveUsage},
      {"-2.5s", solitaire::kSolveUsage},
      {" 5", solitaire::kSolveUsage},
      {"0x10", solitaire::kSolveUsage},
      {".5s", solitaire::kSolveUsage},
      {"5.s", solitaire::kSolveUsage},
      {"1.5", solitaire::kSolveUsage},
      {"0.0001s", solitaire::kSolveUsage},
      {"86401s", solitaire::kSolveUsage},
      {"1000000000001", solitaire::kSolveUsage},
      {"1000000000000", solitaire::kSolvedWin},
  };
  for (const LimitCase& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    const std::string shown(c.limit.value_or("(none)"));
    EXPECT_EQ(solitaire::SolveCommand(1, c.limit, out, err), c.status) << "'" << shown << "'";
    // A refused value leaves standard output empty, and the message names both ranges whichever
    // form was tried.
    if (c.status == solitaire::kSolveUsage) {
      EXPECT_EQ(out.str(), "") << shown;
      EXPECT_NE(err.str().find("--solve-limit needs"), std::string::npos) << shown;
      EXPECT_NE(err.str().find("from 1 to 1000000000000"), std::string::npos) << shown;
      EXPECT_NE(err.str().find("from 0.001 to 86400"), std::string::npos) << shown;
      EXPECT_NE(err.str().find("not '" + std::string(c.limit.value_or("")) + "'"),
                std::string::npos)
          << shown;
    } else {
      // Running out of positions is an answer too, so the unknown case must also leave the error
      // stream empty.
      EXPECT_EQ(err.str(), "") << shown;
    }
  }
}

TEST(SolveCommand, ReportsTheLineItsLengthPositionsAndTime) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(solitaire::SolveCommand(1, std::nullopt, out, err), solitaire::kSolvedWin);
  std::istringstream lines(out.str());
  std::vector<std::string> names;
  std::string line;
  std::string keys;
  std::string length;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find(':'));
    names.push_back(name);
    // The search starts just past the colon: in "outcome:   unknown" the name has 7 characters,
    // the search begins at index 8 and the value at 11. A line with no colon makes substr throw,
    // which fails the test.
    const std::string value = line.substr(line.find_first_not_of(' ', name.size() + 1));
    if (name == "line") keys = value;
    if (name == "length") length = value;
  }
  // Comparing whole vectors also fixes the order and rules out extra lines.
  EXPECT_EQ(names, (std::vector<std::string>{"seed", "outcome", "line", "length", "score",
                                             "positions", "time"}));
  // The title key, then one {Enter} an entry.
  EXPECT_TRUE(keys.starts_with("x")) << keys;
  std::size_t entries = 0;
  // "x7S{Enter}S{Enter}" would count as 2, since the title key has no {Enter} of its own.
  for (std::size_t at = keys.find("{Enter}"); at != std::string::npos;
       at = keys.find("{Enter}", at + 1)) {
    ++entries;
  }
  EXPECT_EQ(length, std::to_string(entries) + " entries");

  std::ostringstream unknown;
  EXPECT_EQ(solitaire::SolveCommand(1, "3", unknown, err), solitaire::kSolvedUnknown);
  EXPECT_NE(unknown.str().find("outcome:   unknown"), std::string::npos) << unknown.str();
  EXPECT_EQ(unknown.str().find("line:"), std::string::npos);
}

// A stream buffer that takes nothing, as a full disk does.
class FullDisk : public std::streambuf {
 protected:
  // With no put area, each single character lands here, and eof makes the stream set its badbit.
  // Block writes go through xsputn, so both must refuse.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(SolveCommand, AnAnswerThatCannotBeWrittenIsAFailure) {
  // Neither a win nor a limit reached may hide the lost answer.
  for (const char* limit : {"100000", "3"}) {
    // A fresh stream each round, because a failed one stays failed.
    FullDisk full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(solitaire::SolveCommand(1, limit, out, err), solitaire::kSolveOutputLost) << limit;
    EXPECT_EQ(err.str(), "valdor: cannot write the answer to standard output\n") << limit;
  }
}

}  // namespace
