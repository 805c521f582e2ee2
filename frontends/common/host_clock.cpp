/*
 * Reads the POSIX clocks through clock_gettime, one for elapsed microseconds and one, turned into
 * local time, for the seconds of the day.
 */
#include "frontends/common/host_clock.h"

#include <ctime>

namespace frontends {

tk::Micros MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Nanoseconds are cut down, not rounded: 1999 ns counts as 1 microsecond.
  return static_cast<tk::Micros>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

double LocalSecondsSinceMidnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t seconds = ts.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  const double s = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                   static_cast<double>(ts.tv_nsec) / 1e9;
  // A leap second (tm_sec 60) must not reach 86400.
  return s < 86400.0 ? s : 86399.999999;
}

}  // namespace frontends
