// The square-wave synthesis without an audio device: divisors, lengths in
// samples and tones in a row.
#include "frontends/sound/tone_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tone_analysis.h"

namespace sound {
namespace {

constexpr int kRate = 48000;
constexpr std::int16_t kAmplitude = 6000;

// A clock tick of the PC is 65536 timer cycles.
tk::Micros TicksToMicros(double ticks) {
  return std::llround(ticks * 65536.0 * 1e6 / 1193182.0);
}

std::vector<std::int16_t> Render(ToneGenerator& generator, std::size_t count) {
  std::vector<std::int16_t> samples(count);
  generator.Generate(samples);
  return samples;
}

std::size_t CountNonZero(const std::vector<std::int16_t>& samples) {
  return static_cast<std::size_t>(
      std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }));
}

struct DivisorCase {
  int frequency;
  std::int64_t divisor;
};

// 1193182 / frequency rounded to the nearest, within what 16 bits can hold.
const DivisorCase kDivisorCases[] = {
    {5000, 239},     // 238.64: the error beep
    {500, 2386},     // 2386.36
    {1000, 1193},    // 1193.18
    {2500, 477},     // 477.27
    {3000, 398},     // 397.73 rounds up
    {37, 32248},     // 32248.16
    {18, 65536},     // 66287.9 is more than the chip holds
    {5'000'000, 1},  // 0.24 would stop the timer
};

TEST(TimerDivisorTest, RoundsToTheNearestWithinSixteenBits) {
  for (const auto& c : kDivisorCases) {
    EXPECT_EQ(TimerDivisor(c.frequency), c.divisor) << c.frequency << " Hz";
  }
}

TEST(ToneGeneratorTest, SoundsTheDivisorFrequency) {
  // One second of each audible case; the crossings give the true frequency.
  for (const auto& c : kDivisorCases) {
    if (c.frequency < 20 || c.frequency > 20000) continue;
    ToneGenerator generator(kRate, kAmplitude);
    ASSERT_TRUE(generator.Add(c.frequency, 1'000'000));
    const auto samples = Render(generator, kRate);
    const auto stretches = sound_test::SoundStretches(samples);
    ASSERT_EQ(stretches.size(), 1U) << c.frequency << " Hz";
    const auto tones = sound_test::SplitTones(samples, stretches[0], kRate);
    ASSERT_EQ(tones.size(), 1U) << c.frequency << " Hz";
    const double expected = 1193182.0 / static_cast<double>(c.divisor);
    EXPECT_NEAR(tones[0].frequency, expected, expected * 2e-4) << c.frequency << " Hz";
  }
}

struct LengthCase {
  tk::Micros duration;
  int rate;
  std::int64_t samples;
};

TEST(DurationSamplesTest, RoundsToTheNearestSample) {
  const LengthCase cases[] = {
      {TicksToMicros(0.5), 48000, 1318},  // 27463 us: 1318.2
      {TicksToMicros(0.6), 48000, 1582},  // 32955 us: 1581.8
      {TicksToMicros(0.6), 44100, 1453},  // 1453.3
      {TicksToMicros(1.0), 48000, 2636},  // 54925 us: 2636.4
      {10, 48000, 0},                     // 0.48
      {11, 48000, 1},                     // 0.528
      {10, 50000, 1},                     // exactly half a sample goes up
      {0, 48000, 0},
      {-100, 48000, 0},
      {3'600'000'000'000, 48000, 172'800'000'000},  // an hour, no overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DurationSamples(c.duration, c.rate), c.samples) << c.duration << " us";
  }
}

TEST(ToneGeneratorTest, ToneLastsExactlyItsSamples) {
  struct Case {
    int frequency;
    tk::Micros duration;
    std::size_t samples;
  };
  const Case cases[] = {
      {5000, TicksToMicros(0.5), 1318},
      {500, TicksToMicros(0.6), 1582},
      {1000, TicksToMicros(1.0), 2636},
      {440, 11, 1},
      {440, 10, 0},  // less than half a sample: nothing sounds
  };
  for (const auto& c : cases) {
    ToneGenerator generator(kRate, kAmplitude);
    ASSERT_TRUE(generator.Add(c.frequency, c.duration));
    if (c.samples > 1) {
      const auto most = Render(generator, c.samples - 1);
      EXPECT_EQ(CountNonZero(most), c.samples - 1) << c.frequency << " Hz";
      EXPECT_FALSE(generator.Idle()) << c.frequency << " Hz";
      const auto last = Render(generator, 1);
      EXPECT_NE(last[0], 0) << c.frequency << " Hz";
    } else if (c.samples == 1) {
      EXPECT_NE(Render(generator, 1)[0], 0);
    }
    EXPECT_TRUE(generator.Idle()) << c.frequency << " Hz";
    EXPECT_EQ(CountNonZero(Render(generator, 500)), 0U) << c.frequency << " Hz";
  }
}

TEST(ToneGeneratorTest, FanfarePlaysWithoutGapsInOrder) {
  const int fanfare[] = {500, 1000, 1500, 2000, 2500};
  const tk::Micros each = TicksToMicros(0.6);  // 1582 samples
  ToneGenerator generator(kRate, kAmplitude);
  for (int frequency : fanfare) ASSERT_TRUE(generator.Add(frequency, each));
  const std::size_t total = 5 * 1582;
  const auto samples = Render(generator, total + 400);

  // Sound from the first sample to the last of the row, then silence.
  EXPECT_EQ(CountNonZero({samples.begin(), samples.begin() + total}), total);
  EXPECT_EQ(CountNonZero({samples.begin() + total, samples.end()}), 0U);
  const auto loudest = std::max_element(samples.begin(), samples.end(),
                                        [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  EXPECT_EQ(std::abs(*loudest), kAmplitude);

  const auto stretches = sound_test::SoundStretches(samples);
  ASSERT_EQ(stretches.size(), 1U);
  const auto tones = sound_test::SplitTones(samples, stretches[0], kRate);
  ASSERT_EQ(tones.size(), 5U);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(tones[i].frequency, SpeakerFrequency(fanfare[i]), fanfare[i] * 0.005) << i;
    // Boundaries are found to within half a period of the lowest tone.
    EXPECT_NEAR(tones[i].Length(), 1582.0, 50.0) << i;
  }
}

TEST(ToneGeneratorTest, PhaseCarriesOnAcrossTonesOfOneFrequency) {
  // 10 ms is exactly 480 samples: two of them must be one tone of 20 ms.
  for (int frequency : {700, 1000, 5000}) {
    ToneGenerator split(kRate, kAmplitude);
    ASSERT_TRUE(split.Add(frequency, 10'000));
    ASSERT_TRUE(split.Add(frequency, 10'000));
    ToneGenerator whole(kRate, kAmplitude);
    ASSERT_TRUE(whole.Add(frequency, 20'000));
    EXPECT_EQ(Render(split, 1000), Render(whole, 1000)) << frequency << " Hz";
  }
}

TEST(ToneGeneratorTest, FrequencyChangeNeitherCutsNorStretchesAHalfCycle) {
  // Tones of 500 and 2500 Hz in turn, ending at all sorts of points of their
  // period. Carrying the position within the period over to the next tone
  // keeps every half-cycle between the two half-periods (48 and 9.6 samples).
  ToneGenerator generator(kRate, kAmplitude);
  std::size_t total = 0;
  for (int i = 0; i < 24; ++i) {
    const tk::Micros duration = 10'000 + 737 * i;
    ASSERT_TRUE(generator.Add(i % 2 == 0 ? 500 : 2500, duration));
    total += static_cast<std::size_t>(DurationSamples(duration, kRate));
  }
  const auto samples = Render(generator, total);
  std::size_t run = 1;
  bool first = true;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i] > 0) == (samples[i - 1] > 0)) {
      ++run;
      continue;
    }
    if (!first) {
      EXPECT_GE(run, 9U) << "half-cycle ending at sample " << i;
      EXPECT_LE(run, 49U) << "half-cycle ending at sample " << i;
    }
    first = false;
    run = 1;
  }
}

TEST(ToneGeneratorTest, OutputDoesNotDependOnBufferSize) {
  auto queue = [](ToneGenerator& generator) {
    for (int frequency : {500, 1000, 0, 1500, 2000, 2500, 5000}) {
      ASSERT_TRUE(generator.Add(frequency, TicksToMicros(0.6)));
    }
  };
  ToneGenerator once(kRate, kAmplitude, 512);
  queue(once);
  const auto expected = Render(once, 14000);

  ToneGenerator chunked(kRate, kAmplitude, 512);
  queue(chunked);
  std::vector<std::int16_t> pieces;
  for (std::size_t size : {1U, 255U, 256U, 7U, 4000U}) {
    const auto piece = Render(chunked, size);
    pieces.insert(pieces.end(), piece.begin(), piece.end());
  }
  const auto rest = Render(chunked, expected.size() - pieces.size());
  pieces.insert(pieces.end(), rest.begin(), rest.end());
  EXPECT_EQ(pieces, expected);
}

TEST(ToneGeneratorTest, SilenceOnlyWhereATimeAsksForIt) {
  ToneGenerator generator(kRate, kAmplitude);
  ASSERT_TRUE(generator.Add(1000, 10'000));  // 480 samples
  ASSERT_TRUE(generator.Add(0, 5'000));      // 240 samples of silence
  ASSERT_TRUE(generator.Add(1000, 10'000));
  const auto samples = Render(generator, 1300);
  const auto stretches = sound_test::SoundStretches(samples, 1);
  ASSERT_EQ(stretches.size(), 2U);
  EXPECT_EQ(stretches[0].begin, 0U);
  EXPECT_EQ(stretches[0].end, 480U);
  EXPECT_EQ(stretches[1].begin, 720U);
  EXPECT_EQ(stretches[1].end, 1200U);
}

TEST(ToneGeneratorTest, LeadInComesOnlyBeforeAToneFromSilence) {
  ToneGenerator generator(kRate, kAmplitude, 512);
  ASSERT_TRUE(generator.Add(1000, 10'000));
  auto samples = Render(generator, 600);
  ASSERT_TRUE(generator.Add(2000, 10'000));  // queued while the first sounds
  const auto more = Render(generator, 1400);
  samples.insert(samples.end(), more.begin(), more.end());
  ASSERT_TRUE(generator.Idle());
  ASSERT_TRUE(generator.Add(1000, 10'000));  // from silence again
  const auto again = Render(generator, 1000);
  samples.insert(samples.end(), again.begin(), again.end());

  const auto stretches = sound_test::SoundStretches(samples, 1);
  ASSERT_EQ(stretches.size(), 2U);
  EXPECT_EQ(stretches[0].begin, 512U);
  EXPECT_EQ(stretches[0].end, 512U + 960U);
  EXPECT_EQ(stretches[1].begin, 2000U + 512U);
  EXPECT_EQ(stretches[1].end, 2000U + 512U + 480U);
}

TEST(ToneGeneratorTest, FullQueueDropsTheTone) {
  ToneGenerator generator(kRate, kAmplitude);
  for (std::size_t i = 0; i < ToneGenerator::kCapacity; ++i) {
    ASSERT_TRUE(generator.Add(1000, 1000)) << i;
  }
  EXPECT_FALSE(generator.Add(1000, 1000));
  // Room again once a tone has played.
  Render(generator, 48);
  EXPECT_TRUE(generator.Add(1000, 1000));
}

}  // namespace
}  // namespace sound
