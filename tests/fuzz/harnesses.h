// The fuzz targets: each takes any bytes and feeds them to one parser of
// outside input, or to a game as keys. A target returns normally for every
// input; a fault (a crash, a sanitizer report, a broken invariant) aborts.
// libFuzzer drives them (fuzz_main.cpp); fuzz_replay runs saved inputs
// through the same functions in the ordinary builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Target = void (*)(std::span<const std::uint8_t> data);

// Terminal input, as the terminal library delivers it (characters and the
// keys it recognised), cut into batches at places the input chooses.
void KeyDecoder(std::span<const std::uint8_t> data);
// The key-script text form.
void KeyScript(std::span<const std::uint8_t> data);
// Any bytes as ZEPHOR's word file, then a few guesses.
void WordFile(std::span<const std::uint8_t> data);
// A command line of NUL-separated arguments through the programs' launcher,
// with a small game behind it.
void CommandLine(std::span<const std::uint8_t> data);
// Any bytes as a records file: the first byte picks the game, the rest is
// the file's text. What is read must write back the same and keep its
// figures through folding; the tables fit 80 columns.
void Records(std::span<const std::uint8_t> data);
// The games, the bytes read as keys and pauses (the first byte picks the
// deal or the secrets).
void Valdor(std::span<const std::uint8_t> data);
void Zephor(std::span<const std::uint8_t> data);

struct NamedTarget {
  std::string_view name;
  Target target;
};

inline constexpr NamedTarget kTargets[] = {
    {"key_decoder", KeyDecoder},   {"key_script", KeyScript}, {"word_file", WordFile},
    {"command_line", CommandLine}, {"valdor", Valdor},        {"zephor", Zephor},
    {"records", Records},
};

// Quiets and detaches what a target must not touch: standard input from
// /dev/null, standard output to /dev/null. Call once before any target.
void PrepareProcess();

}  // namespace fuzz
