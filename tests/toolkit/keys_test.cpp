/*
 * Drives the key, erase, clear and pause routines against a machine backed by a headless host
 * whose time is virtual, so waits of many ticks can be checked exactly and at once. Screen tests
 * paint page 0 with a pattern, place the cursor, call a routine and compare the whole screen with
 * what should remain. Key tests supply input in two ways: PushKey puts a key straight into the
 * machine's buffer, while Type queues a script whose keys arrive only as the machine waits. Pause
 * tests sleep to a chosen point within a tick, then compare tick counts and elapsed microseconds.
 * Rows and columns are 1-based in the cases but 0-based in the machine's cursor calls.
 */
#include "toolkit/keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"
#include "toolkit/machine.h"
#include "toolkit/scancodes.h"

namespace {

using headless::AttrAt;
using headless::CharAt;
using headless::HeadlessHost;
using tk::Machine;

// One clock tick of virtual time in microseconds.
constexpr double kTick = 1e6 * 65536.0 / 1193182.0;

// A screen where every cell has its own character and attribute, so any
// stray write or scroll shows.
class ScreenFixture : public ::testing::Test {
 protected:
  // Writes the page bytes directly, so the pattern does not depend on the routines under test.
  ScreenFixture() {
    for (int row = 1; row <= tk::kRows; ++row) {
      for (int col = 1; col <= tk::kCols; ++col) {
        auto page = machine.Page(0);
        const std::size_t at = Offset(row, col);
        page[at] = CharFor(row, col);
        page[at + 1] = AttrFor(row, col);
      }
    }
  }

  // A cell takes two bytes, character first and attribute second, hence the factor 2. With 80
  // columns, row 5 column 9 gives (4 * 80 + 8) * 2 = 656.
  static std::size_t Offset(int row, int col) {
    return static_cast<std::size_t>((row - 1) * tk::kCols + (col - 1)) * 2;
  }
  // Yields only 'A' to 'Z', so a blank can never pass for an untouched cell. Neighbours in a row
  // differ by one letter and neighbours in a column by seven, which is what exposes a shifted or
  // scrolled screen.
  static std::uint8_t CharFor(int row, int col) {
    return static_cast<std::uint8_t>('A' + (row * 7 + col) % 26);
  }
  // Stays within 1 to 254, so an attribute overwritten with 0 or 255 is always noticed.
  static std::uint8_t AttrFor(int row, int col) {
    return static_cast<std::uint8_t>(1 + (row * 13 + col) % 254);
  }
  // Locate-style placement: 1-based.
  void Put(int row, int col) { machine.SetCursor(row - 1, col - 1); }

  // Every cell of the screen except (row, first..last) is as the fixture
  // drew it; the cells of the span are blanks in `attr`.
  void ExpectOnlyBlanked(int row, int first, int last, std::uint8_t attr) {
    int wrong = 0;
    for (int r = 1; r <= tk::kRows; ++r) {
      for (int c = 1; c <= tk::kCols; ++c) {
        // Both ends are inclusive. When last is less than first no cell matches, and the check
        // becomes that the whole screen is unchanged.
        const bool blanked = r == row && c >= first && c <= last;
        const std::uint8_t ch = blanked ? std::uint8_t{' '} : CharFor(r, c);
        const std::uint8_t at = blanked ? attr : AttrFor(r, c);
        if (CharAt(machine, r, c) != ch || AttrAt(machine, r, c) != at) {
          // Only the first five bad cells are listed, since a scroll could spoil nearly all of
          // them; the count keeps running for the final check.
          if (++wrong <= 5) ADD_FAILURE() << "cell (" << r << "," << c << ") changed wrongly";
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  // Must be declared before the machine, which is built from it: members are constructed in
  // declaration order and destroyed in reverse.
  HeadlessHost host;
  Machine machine{host};
};

// --- EraseLeft ---------------------------------------------------------------

struct EraseCase {
  // The cursor ends one cell past the blanked one. From (5,1) the blank goes to (4,80) and the
  // cursor returns to (5,1); from (1,1) there is nothing before it, so (1,1) itself is blanked and
  // the cursor moves on to (1,2).
  int row, col;            // cursor before (1-based)
  int blankRow, blankCol;  // the cell blanked and returned
  int endRow, endCol;      // cursor after
};

class EraseLeftTest : public ScreenFixture, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseLeftTest, BlanksTheCellBeforeTheCursorKeepingAttributes) {
  const EraseCase& c = GetParam();
  Put(c.row, c.col);
  // Zero is no valid 1-based position, so an output left unset fails the checks below.
  std::int16_t row = 0;
  std::int16_t col = 0;
  tk::EraseLeft(machine, row, col);
  EXPECT_EQ(row, c.blankRow);
  EXPECT_EQ(col, c.blankCol);
  EXPECT_EQ(machine.CursorRow() + 1, c.endRow);
  EXPECT_EQ(machine.CursorCol() + 1, c.endCol);
  // The blank keeps the attribute the cell had.
  ExpectOnlyBlanked(c.blankRow, c.blankCol, c.blankCol, AttrFor(c.blankRow, c.blankCol));
}

INSTANTIATE_TEST_SUITE_P(Cases, EraseLeftTest,
                         ::testing::Values(EraseCase{5, 10, 5, 9, 5, 10},
                                           EraseCase{5, 1, 4, 80, 5, 1},
                                           EraseCase{1, 1, 1, 1, 1, 2},
                                           EraseCase{25, 80, 25, 79, 25, 80},
                                           EraseCase{25, 1, 24, 80, 25, 1}));

// --- ClearToEnd, ClearToStart, ClearSpan ------------------------------------

enum class Clear { kToEnd, kToStart, kSpan };

struct ClearCase {
  const char* name;
  Clear routine;
  int row, col;            // cursor (1-based)
  // Read only for kSpan; the other cases pass 0, 0 as filler.
  int first, last;         // ClearSpan's arguments
  // Spans are clipped to the row: 70 to 200 blanks 70 to 80, and -5 to 3 blanks 1 to 3. Reversed
  // spans are written as 1, 0, the empty range. The INT_MIN to INT_MAX case means a width cannot
  // be computed as last - first before clipping, because that overflows int.
  int blankFrom, blankTo;  // columns blanked on the cursor's row (empty when to < from)
};

class ClearTest : public ScreenFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTest, BlanksInTheAttributeUnderTheCursorAndKeepsTheCursor) {
  const ClearCase& c = GetParam();
  Put(c.row, c.col);
  switch (c.routine) {
    case Clear::kToEnd:
      tk::ClearToEnd(machine);
      break;
    case Clear::kToStart:
      tk::ClearToStart(machine);
      break;
    case Clear::kSpan:
      tk::ClearSpan(machine, c.first, c.last);
      break;
  }
  EXPECT_EQ(machine.CursorRow() + 1, c.row);
  EXPECT_EQ(machine.CursorCol() + 1, c.col);
  // The expected attribute is taken from the cursor's cell even when that cell lies outside the
  // span, as with the cursor at column 10 and the span 25 to 55.
  ExpectOnlyBlanked(c.row, c.blankFrom, c.blankTo, AttrFor(c.row, c.col));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearTest,
    ::testing::Values(ClearCase{"ToEndAtLastColumn", Clear::kToEnd, 7, 80, 0, 0, 80, 80},
                      ClearCase{"ToEndAtFirstColumn", Clear::kToEnd, 7, 1, 0, 0, 1, 80},
                      ClearCase{"ToEndOnLastRow", Clear::kToEnd, 25, 41, 0, 0, 41, 80},
                      ClearCase{"ToStartAtFirstColumn", Clear::kToStart, 9, 1, 0, 0, 1, 1},
                      ClearCase{"ToStartMidRow", Clear::kToStart, 9, 33, 0, 0, 1, 33},
                      // The attribute comes from the cursor's cell, outside the span.
                      ClearCase{"Span25To55", Clear::kSpan, 12, 10, 25, 55, 25, 55},
                      ClearCase{"SpanSingleCell", Clear::kSpan, 12, 10, 80, 80, 80, 80},
                      ClearCase{"SpanReversedWritesNothing", Clear::kSpan, 12, 10, 55, 25, 1, 0},
                      ClearCase{"SpanPastRowEndStaysOnRow", Clear::kSpan, 12, 10, 70, 200, 70, 80},
                      ClearCase{"SpanBeforeRowStartStaysOnRow", Clear::kSpan, 12, 10, -5, 3, 1, 3},
                      ClearCase{"SpanOverEveryInt", Clear::kSpan, 12, 10, INT_MIN, INT_MAX, 1, 80},
                      ClearCase{"SpanReversedExtremes", Clear::kSpan, 12, 10, INT_MAX, INT_MIN, 1,
                                0}),
    [](const ::testing::TestParamInfo<ClearCase>& p) { return p.param.name; });

// --- keyboard ---------------------------------------------------------------

class KeysTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Machine machine{host};
};

TEST_F(KeysTest, EmptyBufferReturnsAtOnce) {
  tk::FlushKeys(machine);
  EXPECT_EQ(tk::KeyReady(machine), tk::kFalse);
  // Starting at 99 shows that PollKey stores zeros in all four outputs when no key waits, instead
  // of leaving them alone.
  std::int16_t ascii = 99;
  std::int16_t scan = 99;
  std::int16_t left = 99;
  std::int16_t right = 99;
  tk::PollKey(machine, 0, ascii, scan, left, right);
  EXPECT_EQ(ascii, 0);
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(host.elapsed(), 0);
}

TEST_F(KeysTest, KeyReadyLeavesTheKeyForGetKey) {
  machine.PushKey({'q', 16});
  EXPECT_EQ(tk::KeyReady(machine), tk::kTrue);
  // Asked twice because a KeyReady that removed the key would answer false the second time.
  EXPECT_EQ(tk::KeyReady(machine), tk::kTrue);
  std::int16_t ascii = 0;
  std::int16_t scan = 0;
  std::int16_t left = 5;
  std::int16_t right = 5;
  tk::GetKey(machine, 0, ascii, scan, left, right);
  EXPECT_EQ(ascii, 'q');
  EXPECT_EQ(scan, 16);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(tk::KeyReady(machine), tk::kFalse);
}

TEST_F(KeysTest, FlushKeysEmptiesTheBufferWithoutWaiting) {
  for (char c : std::string("abc")) machine.PushKey(tk::KeyForChar(static_cast<std::uint8_t>(c)));
  host.Type("later");  // not yet typed: flushing must not wait for these
  tk::FlushKeys(machine);
  EXPECT_EQ(machine.KeysBuffered(), 0U);
  EXPECT_EQ(host.elapsed(), 0);
  // Getting 'l' proves two things: "abc" is gone, and the flush took nothing from the script still
  // to be typed.
  std::int16_t a = 0, s = 0, l = 0, r = 0;
  tk::GetKey(machine, 0, a, s, l, r);
  EXPECT_EQ(a, 'l');
}

TEST_F(KeysTest, PollKeyTakesAWaitingKey) {
  machine.PushKey({'7', 8});
  machine.PushKey({'8', 9});
  std::int16_t ascii = 0, scan = 0, left = 3, right = 3;
  tk::PollKey(machine, 0, ascii, scan, left, right);
  EXPECT_EQ(ascii, '7');
  EXPECT_EQ(scan, 8);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  // One call takes one key, the oldest; '8' stays for the next call.
  EXPECT_EQ(machine.KeysBuffered(), 1U);
}

// Which outputs one shared variable is passed for, and what it ends holding.
enum class Shared { kAll, kScanLeftRight, kAsciiScan, kLeftRight };

struct SharedCase {
  const char* name;
  bool getKey;  // GetKey, else PollKey
  Shared shared;
  int expected;
};

class SharedOutputTest : public KeysTest, public ::testing::WithParamInterface<SharedCase> {};

// The outputs are references, so passing one variable for several of them makes the order of the
// stores visible. With key {'k', 37}, GetKey stores scan last and leaves 37 in a variable shared
// by all four, while PollKey stores right last and leaves 0. Reordering the stores in either
// routine changes these results.
TEST_P(SharedOutputTest, LastStoreWins) {
  const SharedCase& c = GetParam();
  machine.PushKey({'k', 37});
  auto call = c.getKey ? &tk::GetKey : &tk::PollKey;
  // -7 is neither a code of the pushed key nor the 0 stored for left and right, so a missing store
  // shows.
  std::int16_t v = -7;
  std::int16_t other = -7;
  switch (c.shared) {
    case Shared::kAll:
      call(machine, 0, v, v, v, v);
      break;
    case Shared::kScanLeftRight:
      call(machine, 0, other, v, v, v);
      EXPECT_EQ(other, 'k');
      break;
    case Shared::kAsciiScan:
      call(machine, 0, v, v, other, other);
      EXPECT_EQ(other, 0);
      break;
    case Shared::kLeftRight:
      call(machine, 0, other, other, v, v);
      break;
  }
  EXPECT_EQ(v, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedOutputTest,
                         ::testing::Values(
                             // GetKey stores left, right, ascii, scan.
                             SharedCase{"GetKeyAllFour", true, Shared::kAll, 37},
                             SharedCase{"GetKeyScanLeftRight", true, Shared::kScanLeftRight, 37},
                             SharedCase{"GetKeyAsciiScan", true, Shared::kAsciiScan, 37},
                             // PollKey stores ascii, scan, left, right.
                             SharedCase{"PollKeyAllFour", false, Shared::kAll, 0},
                             SharedCase{"PollKeyScanLeftRight", false, Shared::kScanLeftRight, 0},
                             SharedCase{"PollKeyAsciiScan", false, Shared::kAsciiScan, 37},
                             SharedCase{"PollKeyLeftRight", false, Shared::kLeftRight, 0}),
                         [](const ::testing::TestParamInfo<SharedCase>& p) {
                           // Test names must be unique and made of letters, digits or underscores,
                           // so the name field has to keep to that.
                           return p.param.name;
                         });

struct ScriptKeyCase {
  const char* script;
  // Keys without a character report ascii 0 and are told apart by scan code alone. 'Q' has scan
  // code 16, the same as 'q', because the code belongs to the key and not to the letter's case.
  int ascii, scan;
};

class ScriptKeyTest : public KeysTest, public ::testing::WithParamInterface<ScriptKeyCase> {};

TEST_P(ScriptKeyTest, GetKeyReportsCharacterAndScanCode) {
  host.Type(GetParam().script);
  std::int16_t ascii = -1, scan = -1, left = -1, right = -1;
  tk::GetKey(machine, 0, ascii, scan, left, right);
  EXPECT_EQ(ascii, GetParam().ascii);
  EXPECT_EQ(scan, GetParam().scan);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScriptKeyTest,
                         ::testing::Values(ScriptKeyCase{"{F1}", 0, 59},
                                           ScriptKeyCase{"{F10}", 0, 68},
                                           ScriptKeyCase{"{Enter}", 13, 28},
                                           ScriptKeyCase{"{Bksp}", 8, 14},
                                           ScriptKeyCase{"Q", 'Q', 16}));

TEST_F(KeysTest, GetKeyWaitsForALateKey) {
  host.Type("{wait 5}x");
  // The wait has to last the same five ticks with the mouse argument off and on.
  for (int mouseOn : {0, 1}) {
    SCOPED_TRACE(mouseOn);
    const std::uint64_t before = machine.Ticks();
    std::int16_t ascii = 0, scan = 0, left = 9, right = 9;
    tk::GetKey(machine, mouseOn, ascii, scan, left, right);
    EXPECT_EQ(ascii, 'x');
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(machine.Ticks() - before, 5U);
    // Queues the key for the next round, since the script so far has been used up. After the last
    // round it simply stays untyped.
    host.Type("{wait 5}x");
  }
}

// --- PauseTicks ---------------------------------------------------------------

TEST_F(KeysTest, PauseOfZeroReturnsAtOnce) {
  host.Type("{wait 2}z");
  tk::PauseTicks(machine, 0);
  EXPECT_EQ(host.elapsed(), 0);
  // The scripted key has not arrived either, as no time passed for it to be delivered.
  EXPECT_EQ(machine.KeysBuffered(), 0U);
}

TEST_F(KeysTest, PauseOfOneEndsAtTheNextTick) {
  host.Sleep(machine, 30'000);  // part way into tick 0
  tk::PauseTicks(machine, 1);
  // A tick lasts about 54,925 microseconds, so starting at 30,000 this pause takes only about
  // 24,925: it ends on a tick boundary, not one full tick after the call.
  EXPECT_EQ(host.elapsed(), machine.TickStart(1));
  // The screen must be presented during a pause, or output drawn just before it would not be seen.
  EXPECT_GT(host.presents(), 0);
}

struct PauseCase {
  int ticks;
  // Decides how much of the first tick is left. With 20 ticks and offset 54,900 the pause lasts 19
  // ticks and about 25 microseconds, close to the lower bound; with offset 0 it lasts the full 20.
  tk::Micros startOffset;  // into the current tick when the pause starts
  std::uint64_t startTick = 100;
};

class PauseTest : public KeysTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, LastsBetweenNMinusOneAndNTicks) {
  const PauseCase& c = GetParam();
  // The clock starts at zero in each case, so this sleep lands exactly on the chosen offset within
  // startTick.
  host.Sleep(machine, machine.TickStart(c.startTick) + c.startOffset);
  const std::uint64_t startTick = machine.Ticks();
  const tk::Micros start = host.elapsed();
  tk::PauseTicks(machine, static_cast<std::int16_t>(c.ticks));
  const double lasted = static_cast<double>(host.elapsed() - start);
  // The one microsecond of slack covers tick boundaries that do not fall on whole microseconds.
  EXPECT_GE(lasted, (c.ticks - 1) * kTick - 1.0);
  EXPECT_LE(lasted, c.ticks * kTick + 1.0);
  // The count must hold when it passes 32 bits: from 4,294,967,290 a pause of 20 ends 14 ticks
  // beyond 2^32.
  EXPECT_EQ(machine.Ticks() - startTick, static_cast<std::uint64_t>(c.ticks));
  EXPECT_EQ(host.elapsed(), machine.TickStart(machine.Ticks()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseTest,
                         ::testing::Values(PauseCase{1, 0}, PauseCase{1, 54'000}, PauseCase{3, 10},
                                           PauseCase{14, 27'000}, PauseCase{20, 0},
                                           PauseCase{20, 54'900},
                                           // Across the 32-bit tick count, about
                                           // seven and a half years in, and far beyond.
                                           PauseCase{20, 0, 4'294'967'290ULL},
                                           PauseCase{3, 27'000, 4'294'967'295ULL},
                                           PauseCase{5, 0, 1'000'000'000'000ULL}));

TEST(PauseCountTest, NegativeCountsAreTakenAsUnsigned) {
  struct Case {
    std::int16_t ticks;
    std::uint32_t counted;
  };
  // The 16 bits are reread as unsigned: -1 becomes 65,535 and INT16_MIN becomes 32,768.
  for (const Case& c : {Case{-1, 65535}, Case{INT16_MIN, 32768}}) {
    // A new host and machine for each count start the clock at tick 0, so Ticks() afterwards
    // equals the count itself.
    HeadlessHost host;
    Machine machine(host);
    tk::PauseTicks(machine, c.ticks);
    EXPECT_GE(static_cast<double>(host.elapsed()), (c.counted - 1) * kTick) << c.ticks;
    EXPECT_EQ(machine.Ticks(), c.counted) << c.ticks;
  }
}

TEST_F(KeysTest, PauseIsNotCutShortByKeys) {
  machine.PushKey({'a', 30});  // already buffered
  tk::PauseTicks(machine, 4);
  EXPECT_EQ(machine.Ticks(), 4U);
  host.Type("{wait 1}b");  // typed during the next pause
  tk::PauseTicks(machine, 4);
  EXPECT_EQ(machine.Ticks(), 8U);
  // The pauses neither consume nor reorder keys: 'a' from before the first and 'b' from during the
  // second come out in the order they arrived.
  EXPECT_EQ(machine.TakeKey().ascii, 'a');
  EXPECT_EQ(machine.TakeKey().ascii, 'b');
}

}  // namespace
