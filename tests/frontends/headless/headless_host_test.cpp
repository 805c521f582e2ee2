#include "frontends/headless/headless_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/keys.h"
#include "toolkit/machine.h"

namespace {

using headless::HeadlessHost;
using tk::Machine;
using tk::Micros;

// One clock tick of virtual time in microseconds.
constexpr double kTick = 1e6 * 65536.0 / 1193182.0;
constexpr Micros kHour = 3600LL * 1'000'000;

Micros TicksOfTime(int n) {
  return static_cast<Micros>(std::ceil(kTick * n));
}

class HeadlessHostTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Machine machine{host};
};

TEST_F(HeadlessHostTest, ScriptKeysAreTypedOnlyWhenTheProgramBlocks) {
  host.Type("a");
  EXPECT_FALSE(machine.KeyWaiting());  // a test for a key does not block
  host.Sleep(machine, 500'000);        // nor does retrace pacing
  machine.PlayTone(440, 100'000);
  machine.PlayTone(440, 100'000);  // nor a wait for the speaker
  EXPECT_EQ(machine.KeysBuffered(), 0U);
  EXPECT_FALSE(host.ScriptEmpty());
  const Micros before = host.elapsed();
  EXPECT_EQ(machine.TakeKey().ascii, 'a');  // a key wait does
  EXPECT_EQ(host.elapsed(), before);        // and the key was due already
}

TEST_F(HeadlessHostTest, PauseTypesDueKeysWithoutEndingEarly) {
  host.Type("{wait 3}p");
  tk::PauseTicks(machine, 10);
  EXPECT_EQ(machine.Ticks(), 10U);
  ASSERT_EQ(machine.KeysBuffered(), 1U);
  EXPECT_EQ(machine.TakeKey().ascii, 'p');
}

TEST_F(HeadlessHostTest, WaitNDelaysTheNextKeyByNTicks) {
  host.Type("a{wait 20}b{wait 1}{wait 2}c");
  EXPECT_EQ(machine.TakeKey().ascii, 'a');
  EXPECT_EQ(host.elapsed(), 0);
  EXPECT_EQ(machine.TakeKey().ascii, 'b');
  EXPECT_EQ(host.elapsed(), TicksOfTime(20));
  EXPECT_EQ(machine.Ticks(), 20U);
  EXPECT_EQ(machine.TakeKey().ascii, 'c');  // waits add up
  EXPECT_EQ(machine.Ticks(), 23U);
}

TEST_F(HeadlessHostTest, DeadlineBeforeTheKeyIsDueOnlyMovesTheClock) {
  host.Type("{wait 10}x");
  host.Wait(machine, machine.TickStart(3));
  EXPECT_EQ(host.elapsed(), machine.TickStart(3));
  EXPECT_EQ(machine.KeysBuffered(), 0U);
  host.Wait(machine, machine.TickStart(40));  // returns early, when the key comes
  EXPECT_EQ(host.elapsed(), TicksOfTime(10));
  EXPECT_EQ(machine.KeysBuffered(), 1U);
}

TEST_F(HeadlessHostTest, AKeyIsTypedOnlyOnceThePreviousOneWasTaken) {
  const std::string letters = "abcdefghijklmnopqrst";  // 20 keys
  host.Type(letters);
  tk::PauseTicks(machine, 3);
  EXPECT_EQ(machine.KeysBuffered(), 1U);
  EXPECT_FALSE(host.ScriptEmpty());
  std::string typed;
  for (std::size_t i = 0; i < letters.size(); ++i)
    typed += static_cast<char>(machine.TakeKey().ascii);
  EXPECT_EQ(typed, letters);
}

struct EndCase {
  const char* script;
  int keysBefore;  // keys to take before the script runs out
  Micros endsAt;   // virtual time when the wait gives up
};

class ScriptEndTest : public HeadlessHostTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScriptEndTest, AKeyWaitPastTheScriptThrows) {
  const EndCase& c = GetParam();
  host.Type(c.script);
  for (int i = 0; i < c.keysBefore; ++i) machine.TakeKey();
  EXPECT_THROW(machine.TakeKey(), headless::ScriptEnded);
  EXPECT_EQ(host.elapsed(), c.endsAt);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptEndTest,
                         ::testing::Values(EndCase{"", 0, 0}, EndCase{"ab", 2, 0},
                                           // A trailing wait still passes first.
                                           EndCase{"a{wait 5}", 1, TicksOfTime(5)}));

TEST_F(HeadlessHostTest, OnlyPausingWithNothingToTypeStopsAfterAnHour) {
  host.Type("k");
  machine.TakeKey();
  const auto pauseForever = [&] {
    for (;;) tk::PauseTicks(machine, 100);
  };
  EXPECT_THROW(pauseForever(), headless::ScriptEnded);
  EXPECT_GE(host.elapsed(), kHour);
  EXPECT_LE(host.elapsed(), kHour + TicksOfTime(101));
}

TEST_F(HeadlessHostTest, OnlyPausingWithTheKeyBufferFullStopsAfterAnHour) {
  host.Type("abcdefghijklmnopqrst");  // more keys than the buffer holds
  const auto pauseForever = [&] {
    for (;;) tk::PauseTicks(machine, 100);
  };
  EXPECT_THROW(pauseForever(), headless::ScriptEnded);
  EXPECT_GE(host.elapsed(), kHour);
  EXPECT_LE(host.elapsed(), kHour + TicksOfTime(101));
  EXPECT_FALSE(host.ScriptEmpty());
}

TEST_F(HeadlessHostTest, PausingWhileAKeyIsStillToComeIsNotStopped) {
  host.Type("{wait 80000}z");  // more than an hour away
  while (machine.KeysBuffered() == 0) tk::PauseTicks(machine, 1000);
  EXPECT_GT(host.elapsed(), kHour);
  EXPECT_EQ(machine.TakeKey().ascii, 'z');
}

TEST(HeadlessClockTest, WallClockFollowsVirtualTimeAndWrapsAtMidnight) {
  const struct {
    double start;
    Micros after;
    double seconds;
  } cases[] = {{12 * 3600.0, 0, 12 * 3600.0},
               {12 * 3600.0, 2'500'000, 12 * 3600.0 + 2.5},
               {86'399.5, 1'000'000, 0.5}};
  for (const auto& c : cases) {
    HeadlessHost::Options options;
    options.startSeconds = c.start;
    HeadlessHost host(options);
    Machine machine(host);
    host.Sleep(machine, c.after);
    EXPECT_DOUBLE_EQ(host.SecondsSinceMidnight(), c.seconds);
  }
}

}  // namespace

namespace {

// Each script's waits are bounded, but scripts typed one after another add
// up: the virtual clock stops at its end instead of overflowing, and the
// next key still comes.
TEST(HeadlessClockTest, StopsAtTheEndOfTimeInsteadOfOverflowing) {
  HeadlessHost host;
  Machine machine(host);
  std::string waits;
  for (int i = 0; i < 500; ++i) waits += "{wait 2147483647}";
  for (int i = 0; i < 160; ++i) host.Type(waits);
  host.Type("x");
  EXPECT_EQ(machine.TakeKey().ascii, 'x');
  EXPECT_EQ(host.elapsed(), INT64_MAX);
  host.Sleep(machine, 1'000'000);
  EXPECT_EQ(host.elapsed(), INT64_MAX);
  EXPECT_GT(machine.Ticks(), std::uint64_t{1} << 40);
}

}  // namespace

namespace {

// A game's pointer handler for these tests: a press on row 1 means the keys
// "ok" and Enter, a press anywhere else nothing.
std::vector<tk::KeyCode> RowOneMeansOk(const tk::PointerPress& press) {
  if (press.row != 1) return {};
  return {tk::KeyCode{'o', 24}, tk::KeyCode{'k', 37}, tk::KeyCode{13, 28}};
}

class HeadlessPressTest : public HeadlessHostTest {
 protected:
  void SetUp() override { machine.SetPointerHandler(RowOneMeansOk); }

  std::string Take(int count) {
    std::string typed;
    for (int i = 0; i < count; ++i) typed += static_cast<char>(machine.TakeKey().ascii);
    return typed;
  }
};

TEST_F(HeadlessPressTest, APressTypesTheKeysTheGameGivesIt) {
  host.Type("{click 1 40}x");
  EXPECT_EQ(Take(4), "ok\rx");
}

TEST_F(HeadlessPressTest, APressThatMeansNothingLetsTheScriptGoOn) {
  host.Type("{click 2 40}{wait 5}{click 25 80}y");
  EXPECT_EQ(Take(1), "y");
  EXPECT_EQ(machine.Ticks(), 5U);  // the wait after the ignored press still passed
}

TEST_F(HeadlessPressTest, AScriptEndingInPressesThatMeanNothingEndsTheRun) {
  host.Type("{click 3 3}{click 4 4}");
  EXPECT_THROW(machine.TakeKey(), headless::ScriptEnded);
  EXPECT_TRUE(host.ScriptEmpty());
}

TEST_F(HeadlessPressTest, APressEndsAPauseOnlyWhenItTypedSomething) {
  host.Type("{wait 2}{click 9 9}{wait 2}{click 1 1}");
  host.Wait(machine, machine.TickStart(40));
  EXPECT_EQ(machine.Ticks(), 4U);  // ended by the second press, not the first
  EXPECT_EQ(machine.KeysBuffered(), 3U);
}

TEST_F(HeadlessPressTest, WithoutAHandlerAPressIsDropped) {
  machine.SetPointerHandler(nullptr);
  host.Type("{click 1 1}z");
  EXPECT_EQ(Take(1), "z");
}

}  // namespace
