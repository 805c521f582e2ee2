// The terminal bell in place of missing sound: once per burst of tones, so a
// tune or a run of error beeps does not ring a dozen times.
#pragma once

#include <optional>

#include "toolkit/host.h"

namespace terminal {

class BellLimiter {
 public:
  // A tone that starts less than this after the previous one ended belongs
  // to the same burst.
  static constexpr tk::Micros kBurstGap = 300'000;

  // A tone of `frequency` Hz (0 = silence) and `duration` starts at `now`:
  // true when the bell should ring for it.
  bool Ring(int frequency, tk::Micros now, tk::Micros duration);

 private:
  std::optional<tk::Micros> lastEnd_;
};

}  // namespace terminal
