/*
 * Plays both games with made-up input and stops the process as soon as an invariant fails.
 * RunValdor and RunZephor build a machine and a game on the caller's host, hang the game's check
 * on it and run the game. Whenever the game waits, DrivenHost::Wait runs that check if the wait
 * has no deadline, then draws inputs until there is something to type. The run ends by exception
 * or by a plain return, and Ended turns either into an Ending.
 */
#include "drive.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "frontends/headless/key_script.h"
#include "solitaire/rules.h"
#include "toolkit/scancodes.h"
#include "wordgame/rules.h"

namespace fuzz {

namespace {

// Every key a key script can name.
std::vector<tk::KeyCode> AllKeys() {
  // The order decides which byte means which key, so moving or adding entries changes what a
  // stored input plays. There are 95 characters, 14 named keys and 10 function keys, 119 in all.
  std::vector<tk::KeyCode> keys;
  for (int c = 32; c <= 126; ++c) keys.push_back(tk::KeyForChar(static_cast<std::uint8_t>(c)));
  for (const char* name : {"{Enter}", "{Esc}", "{Tab}", "{Bksp}", "{Up}", "{Down}", "{Left}",
                           "{Right}", "{Home}", "{End}", "{PgUp}", "{PgDn}", "{Ins}", "{Del}"}) {
    keys.push_back(headless::ParseKeyScript(name).front().key);
  }
  for (int n = 1; n <= 10; ++n) keys.push_back(tk::FunctionKey(n));
  return keys;
}

const std::vector<tk::KeyCode>& Keys() {
  static const std::vector<tk::KeyCode> keys = AllKeys();
  return keys;
}

// Bytes from this one on are pauses.
constexpr std::uint8_t kFirstPause = 240;
// Bytes from this one up to the pauses are presses, where the input has them.
constexpr std::uint8_t kFirstPress = 224;

}  // namespace

// Aborts rather than throws, so the handlers in Ended cannot take a broken invariant for an
// ordinary end.
void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

PlayerInput InputForByte(std::uint8_t byte) {
  PlayerInput input;
  if (byte >= kFirstPause) {
    // 1, 2, 4 ... 32768 ticks: a blink, a second, half an hour.
    input.waitTicks = 1 << (byte - kFirstPause);
    // The key stays empty here; Wait reads on to find the input that the pause belongs to.
    return input;
  }
  // With 119 keys the bytes wrap round: 0 and 119 both give the space.
  input.key = Keys()[byte % Keys().size()];
  return input;
}

PlayerInput InputForBytes(std::uint8_t byte, const std::function<std::uint8_t()>& more) {
  if (byte < kFirstPress || byte >= kFirstPause) return InputForByte(byte);
  PlayerInput input;
  // Drawn in two statements so that the first byte is surely the row. Both count from 1, and a
  // reader that gives 0 past its end yields cell 1, 1.
  const int row = more() % tk::kRows + 1;
  const int col = more() % tk::kCols + 1;
  input.press = tk::PointerPress{row, col};
  return input;
}

void DrivenHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  // No deadline means the game waits for a key, and only then is its state settled enough to
  // check; timed waits skip it.
  if (!deadline && check) check();
  while (ScriptEmpty() && machine.KeysBuffered() == 0) {
    std::optional<PlayerInput> input = next ? next() : std::nullopt;
    // A pause, then a key or a press: the pause is only for what follows it.
    std::int64_t ticks = 0;
    // Pauses in a row add up: bytes 241 and 240 before a key make 2 + 1 = 3 ticks. If the input
    // ends after a pause, the pause is dropped and the run ends.
    while (input && input->waitTicks > 0) {
      ticks += input->waitTicks;
      input = next();
    }
    // The time is compared before the new pause passes, so one pause may carry the clock over the
    // limit; the run then ends when the next input is asked for.
    if (!input || elapsed() > timeLimit) throw headless::ScriptEnded();
    if (!input->press) {
      // Queued as script text ahead of the key, so the base host lets the time pass in its own
      // wait.
      if (ticks > 0) Type("{wait " + std::to_string(ticks) + "}");
      AddKey(input->key);
      ++keys;
      break;
    }
    // A press is handed to the game as a host hands it over: what it means
    // is typed at once, and a press that means nothing lets the player go on.
    Sleep(machine, static_cast<tk::Micros>(static_cast<double>(ticks) * tk::kTickMicros));
    machine.Input(*input->press);
    ++presses;
    // The press put keys in the buffer, so the wait is already met.
    if (machine.KeysBuffered() > 0) return;
  }
  HeadlessHost::Wait(machine, deadline);
}

void CheckValdor(const solitaire::Valdor& game) {
  const solitaire::Position& p = game.position();
  // A won game has no cards left but full foundations, so it still counts as dealt and is checked.
  const bool dealt = p.cardsLeft != 0 || p.foundations != decltype(p.foundations){};
  if (!dealt) return;  // the title screen, before the first deal
  Check(p.cardsLeft >= 0 && p.cardsLeft <= solitaire::kDeckSize, "cards left out of range");
  Check(p.shufflesLeft >= 0 && p.shufflesLeft <= solitaire::kReshuffles, "reshuffles left");
  Check(p.piles[0] == 0 && p.piles[solitaire::kMaxPiles + 1] == 0, "pile 0 or 19 holds cards");
  // The first empty pile ends the layout; what the places after it hold is
  // never read.
  int sum = 0;
  for (int k = 1; k <= solitaire::kMaxPiles && p.piles[static_cast<std::size_t>(k)] != 0; ++k) {
    Check(p.piles[static_cast<std::size_t>(k)] > 0, "a pile of negative size");
    sum += p.piles[static_cast<std::size_t>(k)];
  }
  Check(sum == p.cardsLeft, "the piles do not add up to the cards left");
  // How often each card turns up in the tableau or on a foundation, indexed by card number from 1;
  // place 0 is unused.
  std::array<int, solitaire::kDeckSize + 1> seen{};
  for (int i = 1; i <= solitaire::kDeckSize; ++i) {
    const int card = p.deck[static_cast<std::size_t>(i)];
    if (i > p.cardsLeft) {
      Check(card == 0, "a card above the cards left");
      continue;
    }
    // Must come before the count below, which uses the card as an index.
    Check(card >= 1 && card <= solitaire::kDeckSize, "no card in a tableau place");
    ++seen[static_cast<std::size_t>(card)];
  }
  int home = 0;
  std::array<bool, solitaire::kFoundations> suitUsed{};
  for (const std::int16_t top : p.foundations) {
    if (top == 0) continue;
    Check(top >= 1 && top <= solitaire::kDeckSize, "a foundation top that is no card");
    const auto suit = static_cast<std::size_t>(solitaire::SuitOf(top));
    Check(!suitUsed[suit], "two foundations of one suit");
    suitUsed[suit] = true;
    // Only the top card is stored, so it stands for all those beneath it: a top of rank 5 counts
    // ranks 1 to 5 of its suit.
    for (int rank = 1; rank <= solitaire::RankOf(top); ++rank) {
      ++seen[static_cast<std::size_t>(solitaire::CardOf(rank, static_cast<int>(suit)))];
    }
    home += solitaire::RankOf(top);
  }
  // A count of 0 is a lost card, 2 a doubled one.
  for (int card = 1; card <= solitaire::kDeckSize; ++card) {
    Check(seen[static_cast<std::size_t>(card)] == 1,
          "card " + solitaire::CardName(card) + " is not there exactly once");
  }
  Check(home + p.cardsLeft == solitaire::kDeckSize, "cards lost or gained");
  const auto& stats = game.statistics();
  Check(stats.gamesWon >= 0 && stats.gamesLost >= 0, "negative game counts");
}

void CheckZephor(const wordgame::Zephor& game) {
  const wordgame::Zephor& view = game;
  Check(view.round().secret.size() == 6, "the secret is not six letters long");
  Check(view.hits() >= 0 && view.hits() <= 6, "hits out of 0..6");
  Check(view.round().guesses >= 0, "a negative guess count");
  Check(view.entry().size() <= 6, "an entry longer than a word");
  Check(view.round().value <= 100.0F, "a word worth more than 100");
  // Either no dictionary is loaded or the whole of it; a partly read one fails.
  Check(view.dictionary().Count() == 0 || view.dictionary().Count() == 5608,
        "a dictionary of the wrong size");
  for (std::size_t i = 0; i < view.topWords().size(); ++i) {
    Check(view.topWords()[i].word.size() == 7, "a top word line of the wrong length");
    if (i == 0) continue;
    // Compared as ShownCents gives them, so totals that show alike may stand in either order.
    Check(wordgame::ShownCents(view.topWords()[i - 1].total) >=
              wordgame::ShownCents(view.topWords()[i].total),
          "today's top words out of order");
  }
}

namespace {

// Runs `body` and maps how the program ended; anything else is a fault.
template <typename Body>
Ending Ended(Body body) {
  // Handlers are tried in order, so the two expected endings must stay ahead of the general one,
  // which reports a fault.
  try {
    body();
  } catch (const headless::ScriptEnded&) {
    return Ending::kKeysRanOut;
  } catch (const tk::ProgramExit&) {
    return Ending::kQuit;
  } catch (const std::exception& error) {
    Fail(std::string("the program failed: ") + error.what());
  }
  return Ending::kQuit;
}

}  // namespace

Ending RunValdor(DrivenHost& host, std::uint64_t seed, const std::string& commandTail) {
  tk::Machine machine(host, commandTail);
  tk::GameOptions options;
  options.seed = seed;
  auto game = std::make_unique<solitaire::Valdor>(machine, options);
  // The check refers to the local game, so it is set once the game exists and cleared before it is
  // destroyed; the host outlives both.
  host.check = [&game] { CheckValdor(*game); };
  const Ending ending = Ended([&] { game->Run(); });
  host.check = nullptr;
  return ending;
}

Ending RunZephor(DrivenHost& host, std::uint64_t seed, const std::string& wordFile) {
  tk::Machine machine(host);
  tk::GameOptions options;
  options.seed = seed;
  // The given file is the only place listed, so the caller decides which words the game gets.
  options.dataFilePaths = {wordFile};
  auto game = std::make_unique<wordgame::Zephor>(machine, options);
  host.check = [&game] { CheckZephor(*game); };
  const Ending ending = Ended([&] { game->Run(); });
  host.check = nullptr;
  return ending;
}

std::string SourceWordFile() {
  return GAMES_SOURCE_WORD_FILE;
}

}  // namespace fuzz
