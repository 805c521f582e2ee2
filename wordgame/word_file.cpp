#include "wordgame/word_file.h"

#include <algorithm>

#include "toolkit/files.h"
#include "toolkit/os_files.h"

namespace wordgame {

namespace {

// The file is read in four blocks of 1500 words (9000 bytes); the last
// holds words 4501 to 5608 and stops at the end of the words.
constexpr int kBlocks = 4;
constexpr std::uint16_t kBlockBytes = 9000;
// The longest name the file routines keep.
constexpr std::size_t kLongestName = 79;

constexpr std::string_view kFirstWord = "ABACUS";
constexpr std::string_view kLastWord = "ZYGOTE";

std::string_view WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()) + at, kWordLength);
}

}  // namespace

Dictionary::Dictionary() : elements_((static_cast<std::size_t>(kWordCount) + 1) * kWordLength, 0) {}

Dictionary Dictionary::FromWords(std::span<const std::uint8_t> words) {
  Dictionary dictionary;
  if (IsWordFile(words)) {
    std::copy_n(words.begin(), kWordFileBytes, dictionary.elements_.begin() + kWordLength);
  }
  return dictionary;
}

std::string_view Dictionary::Word(int i) const {
  if (i < 0 || i > kWordCount) return {};
  return WordAt(elements_, static_cast<std::size_t>(i) * kWordLength);
}

std::vector<std::string> Dictionary::SortedWords() const {
  std::vector<std::string> words;
  words.reserve(kWordCount);
  for (int i = 1; i <= kWordCount; ++i) words.emplace_back(Word(i));
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

bool IsWordFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kWordFileBytes) return false;
  const auto words = bytes.first(kWordFileBytes);
  if (WordAt(words, 0) != kFirstWord || WordAt(words, kWordFileBytes - kWordLength) != kLastWord) {
    return false;
  }
  return std::all_of(words.begin(), words.end(),
                     [](std::uint8_t b) { return b >= 'A' && b <= 'Z'; });
}

std::string FindWordFile(std::span<const std::string> places) {
  std::string name = places.empty() ? std::string(kWordFileName) : places.front();
  for (const std::string& place : places) {
    if (tk::os::KindOf(place) == tk::os::PathKind::kNothing) continue;
    name = place;
    break;
  }
  if (name.size() > kLongestName) name = tk::os::ShorterForm(name);
  return name;
}

WordFileRead ReadWordFile(std::span<const std::string> places) {
  WordFileRead read;
  read.path = FindWordFile(places);
  // Only a regular file is opened: opening a FIFO would wait for a writer,
  // and a device such as /dev/zero never ends.
  if (tk::os::KindOf(read.path) != tk::os::PathKind::kFile) return read;
  tk::Files files;
  std::int16_t handle = 0;
  std::int16_t err = 0;
  files.FileOpen(read.path, 0, 0, handle, err);
  if (err != 0) return read;
  std::vector<std::uint8_t> words(kWordFileBytes, 0);
  const std::span<std::uint8_t> storage(words);
  for (int b = 0; b < kBlocks; ++b) {
    const std::size_t at = static_cast<std::size_t>(b) * kBlockBytes;
    std::uint16_t done = 0;
    std::int16_t readErr = 0;
    // The span stops the last block at the end of the words.
    files.FileRead(handle, storage.subspan(at), kBlockBytes, done, readErr);
  }
  files.FileClose(handle);
  if (IsWordFile(words)) read.dictionary = Dictionary::FromWords(words);
  return read;
}

}  // namespace wordgame
