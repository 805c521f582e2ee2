// The PC's interval timer: the one clock that both the BIOS tick count and
// the speaker's tones are made from.
#pragma once

#include <cstdint>

namespace tk {

// The timer chip's input clock, 1193182 Hz (a third of the 3.579545 MHz
// colour-burst crystal).
inline constexpr std::int64_t kTimerHz = 1193182;
// The BIOS counts one tick every 65536 timer cycles: about 18.2065 ticks a
// second.
inline constexpr std::int64_t kTimerCyclesPerTick = 65536;
// One tick in microseconds, about 54925.4.
inline constexpr double kTickMicros =
    1e6 * static_cast<double>(kTimerCyclesPerTick) / static_cast<double>(kTimerHz);

}  // namespace tk
