/*
 * Feeds timed rows of tones to a limiter and checks which of them ring the bell. Each row runs in
 * order, because an answer depends on the tones before it. A tone rings when at least 300'000 us
 * have passed since the last audible tone ended: from 100'000 to 399'999 stays quiet, to 400'000
 * rings.
 */
#include "frontends/terminal/bell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

struct Tone {
  // 0 is silence, which leaves the end of the burst where it was.
  int frequency;
  tk::Micros start;
  tk::Micros duration;
  bool rings;
};

struct Case {
  std::string name;
  std::vector<Tone> tones;
};

TEST(BellLimiter, RingsOncePerBurstOfTones) {
  const Case cases[] = {
      {"FirstToneRings", {{5000, 0, 27'000, true}}},
      {"ToneRightAfterAnotherIsTheSameBurst",
       {{440, 0, 100'000, true}, {880, 100'000, 100'000, false}, {660, 200'000, 100'000, false}}},
      {"GapJustUnderTheLimitStaysInTheBurst",
       {{440, 0, 100'000, true}, {440, 399'999, 10'000, false}}},
      {"GapOfTheLimitStartsANewBurst", {{440, 0, 100'000, true}, {440, 400'000, 10'000, true}}},
      {"LongToneKeepsTheBurstOpenUntilItEnds",
       {{440, 0, 2'000'000, true}, {440, 2'100'000, 10'000, false}}},
      {"SilenceNeverRings", {{0, 0, 100'000, false}, {440, 50'000, 10'000, true}}},
      {"SilenceDoesNotExtendABurst",
       {{440, 0, 10'000, true}, {0, 10'000, 1'000'000, false}, {440, 1'010'000, 10'000, true}}},
      {"ErrorBeepsSecondsApartEachRing",
       {{5000, 0, 27'000, true}, {5000, 2'000'000, 27'000, true}, {5000, 4'000'000, 27'000, true}}},
  };
  for (const Case& c : cases) {
    // A new limiter for each case, since every row starts its clock at 0 again.
    BellLimiter bell;
    for (std::size_t i = 0; i < c.tones.size(); ++i) {
      const Tone& t = c.tones[i];
      EXPECT_EQ(bell.Ring(t.frequency, t.start, t.duration), t.rings) << c.name << ", tone " << i;
    }
  }
}

}  // namespace
}  // namespace terminal
