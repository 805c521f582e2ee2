/*
 * Exercises an emulated PC on a headless host: the tick counter, the keyboard ring, pointer input,
 * the speaker, retrace pacing, the text cursor and the adapter data. The fixture pairs one host
 * with one machine, and the host's elapsed time is the test clock: a test sleeps through
 * `host.Sleep`, or lets a machine call sleep by itself, and then reads exact microseconds. Results
 * come back through the machine's getters, the host's tone list and present count, and helpers
 * that read the screen with 1-based rows and columns. The machine's own cursor calls are 0-based,
 * hence the `+ 1` where both meet.
 */
#include "toolkit/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"

namespace {

using headless::HeadlessHost;
using tk::Machine;
using tk::Micros;

class MachineTest : public ::testing::Test {
 protected:
  // Members are constructed in declaration order, so `host` has to stand before `machine`, which
  // is built from it.
  HeadlessHost host;
  Machine machine{host};
};

// --- clock ----------------------------------------------------------------------

struct TickCase {
  Micros at;
  std::uint64_t ticks;
};

class TickRateTest : public MachineTest, public ::testing::WithParamInterface<TickCase> {};

// One sleep takes the fresh clock from zero to the wanted moment, and the count is rounded down:
// 1,000,000 us at about 54,925.4 us a tick is 18.2, giving 18. The cases 54'924 and 54'926 bracket
// the first change.
TEST_P(TickRateTest, CountsAbout18Point2TicksASecond) {
  host.Sleep(machine, GetParam().at);
  EXPECT_EQ(machine.Ticks(), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickRateTest,
                         ::testing::Values(TickCase{0, 0}, TickCase{54'924, 0}, TickCase{54'926, 1},
                                           TickCase{1'000'000, 18}, TickCase{10'000'000, 182},
                                           TickCase{3'600'000'000, 65543},
                                           // A day of ticks does not fit 16 bits.
                                           TickCase{86'400'000'000, 1'573'042},
                                           // A hundred days: no overflow on the way.
                                           TickCase{8'640'000'000'000, 157'304'267},
                                           // Ten years: past the 32-bit count.
                                           TickCase{315'360'000'000'000, 5'741'605'766}));

// Treats `TickStart` as the inverse of `Ticks`: it must give the first microsecond at which the
// count has reached the tick, neither one earlier nor one later.
TEST_F(MachineTest, TickStartIsWhereTicksChanges) {
  for (std::uint64_t tick = 1; tick <= 3000; ++tick) {
    const Micros start = machine.TickStart(tick);
    // The clock already stands at the previous tick's start, so the sleep covers just the
    // difference and ends one microsecond short of this one.
    host.Sleep(machine, start - 1 - host.elapsed());
    ASSERT_EQ(machine.Ticks(), tick - 1) << "just before tick " << tick;
    host.Sleep(machine, 1);
    ASSERT_EQ(machine.Ticks(), tick) << "at tick " << tick;
  }
  // Far into a long run, up to the 32-bit limit and beyond it.
  for (std::uint64_t tick : {157'000'000ULL, 300'000'000ULL, 4'000'000'000ULL, 4'294'967'296ULL,
                             4'294'967'301ULL, 1'000'000'000'000ULL}) {
    // The clock cannot go back, so the ticks in the list have to rise; a smaller one after a
    // larger would ask for a negative sleep.
    host.Sleep(machine, machine.TickStart(tick) - 1 - host.elapsed());
    EXPECT_EQ(machine.Ticks(), tick - 1) << "just before tick " << tick;
    host.Sleep(machine, 1);
    EXPECT_EQ(machine.Ticks(), tick) << "at tick " << tick;
  }
}

// A start that a signed 64-bit time cannot hold is capped instead of wrapping. 2^60 ticks would
// need some 6.3e22 us against a limit of about 9.2e18, while 2^40 ticks take about 6.0e16 and
// still fit.
TEST_F(MachineTest, TickStartOfATickBeyondAllTimeIsTheLatestTime) {
  for (std::uint64_t tick : {UINT64_MAX, UINT64_MAX / 2, std::uint64_t{1} << 60}) {
    EXPECT_EQ(machine.TickStart(tick), INT64_MAX) << tick;
  }
  EXPECT_LT(machine.TickStart(std::uint64_t{1} << 40), INT64_MAX);
}

// --- keyboard buffer -------------------------------------------------------------

TEST_F(MachineTest, KeyBufferHoldsFifteenKeysInOrder) {
  // Keys pushed at a full buffer are dropped and the waiting ones stay: of 'a' to 't', 'a' to 'o'
  // remain. The scan code carries the index, so a mix-up of the two bytes shows too.
  for (std::uint8_t i = 0; i < 20; ++i) machine.PushKey({static_cast<std::uint8_t>('a' + i), i});
  EXPECT_EQ(machine.KeysBuffered(), Machine::kKeyBufferSize);
  for (std::uint8_t i = 0; i < 15; ++i) {
    const tk::KeyCode key = machine.TakeKey();
    EXPECT_EQ(key.ascii, 'a' + i);
    EXPECT_EQ(key.scan, i);
  }
  EXPECT_FALSE(machine.KeyWaiting());
  // Round the ring a few times: order is kept across the wrap.
  std::uint8_t next = 0;
  std::uint8_t expected = 0;
  // Seven keys in and seven out each round shift the start of the fifteen-key buffer, so the 70
  // keys meet its end at different offsets.
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 7; ++i) {
      machine.PushKey({next, next});
      ++next;
    }
    for (int i = 0; i < 7; ++i) {
      ASSERT_EQ(machine.TakeKey().ascii, expected);
      ++expected;
    }
  }
}

// --- input events ------------------------------------------------------------

TEST_F(MachineTest, PressesBecomeTheHandlersKeysOnlyOnTheScreen) {
  // The handler below captures this vector by reference, so it has to live as long as the handler
  // may be called.
  std::vector<tk::PointerPress> seen;
  machine.SetPointerHandler([&seen](const tk::PointerPress& press) {
    seen.push_back(press);
    return std::vector<tk::KeyCode>{{'A', 30}, {'H', 35}, {13, 28}};
  });
  struct Case {
    tk::PointerPress press;
    bool reachesGame;
  };
  // Presses are 1-based, rows 1 to 25 and columns 1 to 80. The first two cases are the corners of
  // that range, the others lie just outside an edge.
  const Case cases[] = {
      {{1, 1}, true},  {{25, 80}, true}, {{0, 5}, false},   {{26, 5}, false},
      {{5, 0}, false}, {{5, 81}, false}, {{-1, -1}, false},
  };
  for (const Case& c : cases) {
    seen.clear();
    machine.Input(c.press);
    EXPECT_EQ(seen.size(), c.reachesGame ? 1U : 0U) << c.press.row << "," << c.press.col;
    EXPECT_EQ(machine.KeysBuffered(), c.reachesGame ? 3U : 0U) << c.press.row << "," << c.press.col;
    // Taking the three keys also empties the buffer, which the next case's expected count of 0 or
    // 3 relies on.
    if (c.reachesGame) {
      EXPECT_EQ(seen.front(), c.press);
      EXPECT_EQ(machine.TakeKey().ascii, 'A');
      EXPECT_EQ(machine.TakeKey().ascii, 'H');
      EXPECT_EQ(machine.TakeKey().ascii, 13);
    }
  }
}

TEST_F(MachineTest, KeysAndPressesShareTheBufferAndItsLimit) {
  machine.Input(tk::KeyCode{'x', 45});
  machine.Input(tk::PointerPress{3, 3});  // no handler yet: dropped
  EXPECT_EQ(machine.KeysBuffered(), 1U);
  machine.SetPointerHandler([](const tk::PointerPress&) {
    return std::vector<tk::KeyCode>(20, {'z', 44});
  });
  // After 'x' there is room for 14 of the handler's 20 keys, so the total stops at 15 and 'x' is
  // still the first out.
  machine.Input(tk::PointerPress{3, 3});
  EXPECT_EQ(machine.KeysBuffered(), Machine::kKeyBufferSize);
  EXPECT_EQ(machine.TakeKey().ascii, 'x');
  // An empty function removes the handler, and a press is then dropped as it was before one was
  // set.
  machine.SetPointerHandler({});
  while (machine.KeysBuffered() > 0) machine.TakeKey();
  machine.Input(tk::PointerPress{3, 3});
  EXPECT_EQ(machine.KeysBuffered(), 0U);
}

// --- speaker --------------------------------------------------------------------

TEST_F(MachineTest, ToneQueueWaitsOnlyForASoundingTone) {
  machine.PlayTone(440, 100'000);  // returns at once
  EXPECT_EQ(host.elapsed(), 0);
  machine.PlayTone(880, 50'000);  // waits for the first to end
  EXPECT_EQ(host.elapsed(), 100'000);
  // The second tone sounds from 100,000 to 150,000 us. Sleeping on to 180,000 leaves a quiet gap,
  // so the next tone starts without a wait.
  host.Sleep(machine, 80'000);  // the second has ended by now
  machine.PlayTone(5000, 27'000);
  EXPECT_EQ(host.elapsed(), 180'000);
  // Silence still waits for the 5000 Hz tone to end at 207,000 us. Its own 500,000 us are recorded
  // but not waited out, so the 300 Hz tone starts at the same moment.
  machine.PlayTone(0, 500'000);  // silence at once, and nothing to wait for after it
  machine.PlayTone(300, 1'000);
  EXPECT_EQ(host.elapsed(), 207'000);

  struct Expected {
    int frequency;
    Micros start;
    Micros duration;
  };
  const std::vector<Expected> expected = {
      {440, 0, 100'000},     {880, 100'000, 50'000}, {5000, 180'000, 27'000},
      {0, 207'000, 500'000}, {300, 207'000, 1'000},
  };
  const auto& tones = host.tones();
  ASSERT_EQ(tones.size(), expected.size());
  for (std::size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tones[i].frequency, expected[i].frequency);
    EXPECT_EQ(tones[i].start, expected[i].start);
    EXPECT_EQ(tones[i].duration, expected[i].duration);
  }
}

// A host whose sleeps wake late, as a real one may.
class LateWakingHost : public HeadlessHost {
 public:
  // Overruns each sleep by 300 us, including those the machine asks for while it waits for a tone
  // to end.
  void Sleep(Machine& machine, Micros duration) override {
    HeadlessHost::Sleep(machine, duration + 300);
  }
};

TEST(MachineToneTest, ARowOfTonesDoesNotDriftWithLateWakeUps) {
  LateWakingHost host;
  Machine machine(host);
  // The first tone ends at 1,000 us but its wait wakes at 1,300. The second is reckoned to end at
  // 2,000, not 2,300, so the next wait lasts 700 us and wakes at 2,300. Counting from the late
  // wake-ups would give starts of 1,300, 2,600 and 3,900.
  for (int i = 0; i < 4; ++i) machine.PlayTone(500 * (i + 1), 1'000);
  // The tones follow each other without gaps, so tone k ends at (k + 1) ms
  // and each wait ends 0.3 ms late after that, not 0.3 ms later every time.
  const auto& tones = host.tones();
  ASSERT_EQ(tones.size(), 4U);
  EXPECT_EQ(tones[1].start, 1'300);
  EXPECT_EQ(tones[2].start, 2'300);
  EXPECT_EQ(tones[3].start, 3'300);
}

// --- retrace pacing ----------------------------------------------------------

TEST_F(MachineTest, SyncedScreenCopyTakesAbout167Milliseconds) {
  for (int cell = 0; cell < 2000; ++cell) machine.SyncCell();
  // 2000 cells at 83.4 us; the host sleeps in steps of about 1/60 s.
  const double exact = 2000 * Machine::kMicrosPerSyncedCell;
  EXPECT_LE(static_cast<double>(host.elapsed()), exact);
  // Less than one sleep step may still be owed at the end, so the clock can lag the exact sum, but
  // not by a whole step.
  EXPECT_GT(static_cast<double>(host.elapsed()), exact - Machine::kPacingMicros);
  EXPECT_GE(host.presents(), 9);  // shown as it goes, about every 1/60 s
}

// --- video BIOS at the cursor ---------------------------------------------------

TEST_F(MachineTest, WriteCharAttrStopsAtTheEndOfTheScreen) {
  machine.SetCursor(24, 70);
  // From 0-based column 70 of the last row ten cells are left, so 90 of the 100 characters are cut
  // off. The cursor does not move with the write.
  machine.WriteCharAttr('#', 0x1E, 100);
  EXPECT_EQ(headless::ScreenRow(machine, 25), std::string(70, ' ') + std::string(10, '#'));
  EXPECT_EQ(headless::AttrAt(machine, 25, 80), 0x1E);
  // Nothing beyond the 4000 shown bytes of the page, nor on the next page.
  const auto page = machine.Page(0);
  for (std::size_t i = tk::kScreenBytes; i < page.size(); i += 2) ASSERT_EQ(page[i], ' ') << i;
  EXPECT_EQ(machine.Page(1)[0], ' ');
  EXPECT_EQ(machine.CursorRow(), 24);
  EXPECT_EQ(machine.CursorCol(), 70);
}

struct TeletypeCase {
  int row, col;        // cursor before (0-based)
  int endRow, endCol;  // after
};

class TeletypeTest : public MachineTest, public ::testing::WithParamInterface<TeletypeCase> {};

TEST_P(TeletypeTest, WritesKeepingTheAttributeAndAdvances) {
  const TeletypeCase& c = GetParam();
  machine.SetCursor(c.row, c.col);
  // `WriteCharAttr` leaves the cursor in place, so 'y' lands on the same cell and has to keep the
  // 0x4F found there.
  machine.WriteCharAttr('x', 0x4F, 1);
  machine.Teletype('y');
  EXPECT_EQ(headless::CharAt(machine, c.row + 1, c.col + 1), 'y');
  EXPECT_EQ(headless::AttrAt(machine, c.row + 1, c.col + 1), 0x4F);
  EXPECT_EQ(machine.CursorRow(), c.endRow);
  EXPECT_EQ(machine.CursorCol(), c.endCol);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeletypeTest,
                         ::testing::Values(TeletypeCase{4, 8, 4, 9}, TeletypeCase{4, 79, 5, 0},
                                           TeletypeCase{0, 0, 0, 1}));

TEST_F(MachineTest, CursorIsClampedToTheScreen) {
  const struct {
    int row, col, wantRow, wantCol;
  } cases[] = {{-1, -1, 0, 0}, {25, 80, 24, 79}, {12, 200, 12, 79}, {3, 4, 3, 4}};
  // Row and column are clamped separately: {12, 200} keeps row 12 and gets column 79.
  for (const auto& c : cases) {
    machine.SetCursor(c.row, c.col);
    EXPECT_EQ(machine.CursorRow(), c.wantRow);
    EXPECT_EQ(machine.CursorCol(), c.wantCol);
  }
}

TEST(MachineAdapterTest, ColourAndMonochromeBiosData) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono);
    HeadlessHost::Options options;
    options.monochrome = mono;
    HeadlessHost host(options);
    Machine machine(host);
    EXPECT_EQ(machine.VideoMode(), mono ? 7 : 3);
    EXPECT_EQ(machine.CrtPort(), mono ? 0x3B4 : 0x3D4);
    EXPECT_EQ(machine.Video().size(), mono ? 4096U : 8U * 4096U);
    EXPECT_EQ(machine.PageStart(3), mono ? 0U : 3U * 4096U);
    // Page numbers wrap modulo eight on the colour adapter, so -1 means page 7 and 9 means page 1.
    // The monochrome adapter has one page, and these numbers all lead to its start.
    EXPECT_EQ(machine.PageStart(-1), mono ? 0U : 7U * 4096U);
    EXPECT_EQ(machine.PageStart(9), mono ? 0U : 4096U);
  }
}

}  // namespace
