// ZEPHOR's word file: where it is, how it is read and when it is good. The
// game, its solver reports, its hints and the web page all read it here, so
// one rule decides whether a file is a word file.
//
// The file holds the dictionary's words, six capital letters each, one after
// another with nothing between them. Its first 33,648 bytes (5608 words) are
// the words; anything after them is never read. The words are good when the
// first is ABACUS, the last ZYGOTE, and every byte is a letter A to Z: every
// word is printed or compared as letters, so nothing else can reach the
// screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wordgame/rules.h"

namespace wordgame {

inline constexpr std::string_view kWordFileName = "ZEPHOR.DAT";
// The bytes of the file that hold the words.
inline constexpr std::size_t kWordFileBytes = static_cast<std::size_t>(kWordCount) * kWordLength;

// The dictionary as the game keeps it: element i (1..kWordCount) at bytes
// 6i..6i+5, element 0 blank (zero bytes), as the game's search expects.
class Dictionary {
 public:
  // All elements blank: no word file read.
  Dictionary();
  // The words of a good word file (IsWordFile); all blank for any other bytes.
  static Dictionary FromWords(std::span<const std::uint8_t> words);

  std::span<const std::uint8_t> Elements() const { return elements_; }
  // The number of words, element 0 not counted.
  std::int16_t Count() const {
    return static_cast<std::int16_t>(elements_.size() / kWordLength - 1);
  }
  // Element i (0..kWordCount) as six bytes; empty outside that range.
  std::string_view Word(int i) const;
  // The words in ascending order, each once, for the solver (its lookup of a
  // guess needs that order; the rule does not ask it of the file).
  std::vector<std::string> SortedWords() const;

 private:
  std::vector<std::uint8_t> elements_;
};

// Whether the first kWordFileBytes of a file make good words; fewer bytes
// never do.
bool IsWordFile(std::span<const std::uint8_t> bytes);

// The place the word file is read from, among `places` in order: the first
// where anything of that name exists (a folder or a device there is a
// damaged word file, not a reason to look further), else the first place,
// else ZEPHOR.DAT in the current folder. The file routines take names of up
// to 79 characters: a longer path comes back in its shorter form relative to
// the current folder when it has one.
std::string FindWordFile(std::span<const std::string> places);

struct WordFileRead {
  std::string path;                      // the place read, as FindWordFile gave it
  std::optional<Dictionary> dictionary;  // nothing: missing or damaged
};

// Finds the word file among `places` and reads it: a regular file only (a
// FIFO, a folder or a device is damaged, and is never opened), and only its
// first kWordFileBytes, in blocks of 1500 words.
WordFileRead ReadWordFile(std::span<const std::string> places);

}  // namespace wordgame
