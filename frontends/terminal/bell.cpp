#include "frontends/terminal/bell.h"

#include <algorithm>

namespace terminal {

bool BellLimiter::Ring(int frequency, tk::Micros now, tk::Micros duration) {
  if (frequency <= 0) return false;  // silence neither rings nor extends a burst
  const bool newBurst = !lastEnd_ || now - *lastEnd_ >= kBurstGap;
  const tk::Micros end = now + std::max<tk::Micros>(duration, 0);
  lastEnd_ = lastEnd_ ? std::max(*lastEnd_, end) : end;
  return newBurst;
}

}  // namespace terminal
