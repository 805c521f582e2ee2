// The committed word file against the list of words kept out of it: the game
// shows its secret word to the player, so none of those may be in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace wordgame {
namespace {

std::vector<std::string> CommittedWords() {
  std::ifstream in(ZEPHOR_SOURCE_DAT, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  for (std::size_t at = 0; at + 6 <= bytes.size(); at += 6) words.push_back(bytes.substr(at, 6));
  return words;
}

// The blocklist as tools/make_wordlist.py reads it: '#' starts a comment,
// blanks around a word are dropped, and words are compared in upper case.
std::set<std::string> BlockedWords() {
  std::ifstream in(WORDLIST_BLOCKLIST);
  std::set<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::string word;
    for (char c : line) {
      if (!std::isspace(static_cast<unsigned char>(c))) {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
    if (!word.empty()) words.insert(word);
  }
  return words;
}

TEST(WordList, HoldsNoBlockedWord) {
  const auto words = CommittedWords();
  ASSERT_EQ(words.size(), 5608U);
  const auto blocked = BlockedWords();
  ASSERT_FALSE(blocked.empty());
  for (const std::string& word : blocked) {
    EXPECT_EQ(word.size(), 6U) << "blocklist entry '" << word << "' can never match";
    EXPECT_FALSE(std::binary_search(words.begin(), words.end(), word))
        << word << " is blocked but in the word file";
  }
}

// Words that were once in the file, one of each kind the blocklist keeps
// out: the blocklist must go on naming them, and the file must not hold them.
TEST(WordList, LeavesOutKnownOffensiveWords) {
  const auto words = CommittedWords();
  const auto blocked = BlockedWords();
  for (const char* word : {"FUCKED", "FUCKER", "SHITTY", "PISSED", "CRAPPY", "BUGGER", "BITCHY",
                           "WHORES", "QUEERS", "BIMBOS", "MORONS", "EROTIC", "FARTED"}) {
    EXPECT_TRUE(blocked.count(word)) << word << " is not in the blocklist";
    EXPECT_FALSE(std::binary_search(words.begin(), words.end(), std::string(word)))
        << word << " is in the word file";
  }
}

}  // namespace
}  // namespace wordgame
