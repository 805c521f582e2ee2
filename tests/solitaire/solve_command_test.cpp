// valdor --solve as the program runs it: the report, the exit statuses and
// the limits it reads.
#include "solitaire/solve_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct LimitCase {
  const char* limit;
  int status;
};

TEST(SolveCommand, ReadsItsLimitAndAnswersWithItsStatus) {
  const std::vector<LimitCase> cases = {
      {"", solitaire::kSolvedWin},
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
  };
  for (const LimitCase& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(solitaire::SolveCommand(1, c.limit, out, err), c.status) << "'" << c.limit << "'";
    if (c.status == solitaire::kSolveUsage) {
      EXPECT_EQ(out.str(), "") << c.limit;
      EXPECT_NE(err.str().find("--solve-limit needs"), std::string::npos) << c.limit;
    } else {
      EXPECT_EQ(err.str(), "") << c.limit;
    }
  }
}

TEST(SolveCommand, ReportsTheLineItsLengthPositionsAndTime) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(solitaire::SolveCommand(1, "", out, err), solitaire::kSolvedWin);
  std::istringstream lines(out.str());
  std::vector<std::string> names;
  std::string line;
  std::string keys;
  std::string length;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find(':'));
    names.push_back(name);
    const std::string value = line.substr(line.find_first_not_of(' ', name.size() + 1));
    if (name == "line") keys = value;
    if (name == "length") length = value;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"seed", "outcome", "line", "length", "score",
                                             "positions", "time"}));
  // The title key, then one {Enter} an entry.
  EXPECT_TRUE(keys.starts_with("x")) << keys;
  std::size_t entries = 0;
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

}  // namespace
