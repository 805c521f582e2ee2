// soak GAME KEYS [SEED]: plays GAME (valdor or zephor) with KEYS random keys
// and pauses through the headless host, program after program (a quit
// starts the next), checking the game's invariants at every key wait. A
// broken invariant or a sanitizer report aborts; at the end it prints the
// figures of the run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "drive.h"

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
  const long wanted = std::strtol(argv[2], nullptr, 10);
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);

  long keys = 0;
  long programs = 0;
  long quits = 0;
  const auto started = std::chrono::steady_clock::now();
  while (keys < wanted) {
    fuzz::DrivenHost host;
    // Each program gets at most the keys still wanted.
    const long left = wanted - keys;
    host.next = [&]() -> std::optional<fuzz::PlayerInput> {
      if (host.keys >= left) return std::nullopt;
      return fuzz::InputForByte(static_cast<std::uint8_t>(byte(random)));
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
    ++programs;
    if (host.keys == 0) fuzz::Fail("a program that took no key");
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "%s: %ld keys in %ld programs (%ld quit), invariants held at every key wait; %.1f s, %.0f "
      "keys/s\n",
      std::string(game).c_str(), keys, programs, quits, seconds,
      static_cast<double>(keys) / seconds);
  return 0;
}
