// The clocks a host on a real machine reads: a monotonic one for waits and
// deadlines, and the local time of day for the program's clock ticks.
#pragma once

#include "toolkit/host.h"

namespace frontends {

// Microseconds of the system's monotonic clock.
tk::Micros MonotonicMicros();
// Local time of day in seconds, 0 <= s < 86400 (a leap second is held just
// short of midnight).
double LocalSecondsSinceMidnight();

}  // namespace frontends
