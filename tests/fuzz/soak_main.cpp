// soak GAME KEYS [SEED]: plays GAME (valdor or zephor) with KEYS random keys
// and pauses through the headless host, program after program (a quit
// starts the next), checking the game's invariants at every key wait. A
// broken invariant or a sanitizer report aborts; at the end it prints the
// figures of the run.
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "drive.h"

namespace {

// Reads `text` as digits alone into `value`; false for anything else (a
// sign, a blank, an exponent, an empty text) or a number out of its range.
template <typename Number>
bool WholeNumber(std::string_view text, Number& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak valdor|zephor KEYS [SEED]\n");
    return 2;
  }
  const std::string_view game = argv[1];
  if (game != "valdor" && game != "zephor") {
    std::fprintf(stderr, "soak: no game '%s'\n", argv[1]);
    return 2;
  }
  // The count and the seed are whole numbers in digits alone: strtol would
  // take "1e6" as 1 and "abc" as 0, and the soak would pass having played
  // next to nothing.
  long wanted = 0;
  if (!WholeNumber(argv[2], wanted) || wanted < 1) {
    std::fprintf(stderr, "soak: KEYS must be a whole number from 1 to %ld, not '%s'\n", LONG_MAX,
                 argv[2]);
    return 2;
  }
  std::uint64_t seed = 1;
  if (argc > 3 && !WholeNumber(argv[3], seed)) {
    std::fprintf(stderr, "soak: SEED must be a whole number from 0 to %llu, not '%s'\n",
                 static_cast<unsigned long long>(UINT64_MAX), argv[3]);
    return 2;
  }
  if (argc > 4) {
    std::fprintf(stderr, "usage: soak valdor|zephor KEYS [SEED]\n");
    return 2;
  }
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);

  long keys = 0;
  long presses = 0;
  long programs = 0;
  long quits = 0;
  const auto started = std::chrono::steady_clock::now();
  while (keys < wanted) {
    fuzz::DrivenHost host;
    // Each program gets at most the keys still wanted.
    const long left = wanted - keys;
    host.next = [&]() -> std::optional<fuzz::PlayerInput> {
      if (host.keys >= left) return std::nullopt;
      return fuzz::InputForBytes(static_cast<std::uint8_t>(byte(random)),
                                 [&] { return static_cast<std::uint8_t>(byte(random)); });
    };
    // No time limit but the keys: a soak of a million keys spans years of
    // virtual time.
    host.timeLimit = INT64_MAX;
    const std::uint64_t programSeed = random();
    const fuzz::Ending ending =
        game == "valdor" ? fuzz::RunValdor(host, programSeed, programs % 4 == 3 ? "/b" : "")
                         : fuzz::RunZephor(host, programSeed, fuzz::SourceWordFile());
    if (ending == fuzz::Ending::kQuit) ++quits;
    keys += host.keys;
    presses += host.presses;
    ++programs;
    if (host.keys == 0) fuzz::Fail("a program that took no key");
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "%s: %ld keys in %ld programs (%ld quit) with %ld pointer presses, invariants held at "
      "every key wait; %.1f s, %.0f keys/s\n",
      std::string(game).c_str(), keys, programs, quits, presses, seconds,
      static_cast<double>(keys) / seconds);
  return 0;
}
