#include "frontends/sound/tone_generator.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
// The largest divisor: a loaded 0 counts 65536 cycles.
constexpr std::int64_t kMaxDivisor = 65536;

// High time of a square wave of `period` (high for the first half) from 0 up
// to x.
std::int64_t HighTimeUpTo(std::int64_t x, std::int64_t period) {
  const std::int64_t half = period / 2;
  return (x / period) * half + std::min(x % period, half);
}

}  // namespace

std::int64_t TimerDivisor(int frequency) {
  if (frequency <= 0) return kMaxDivisor;
  // round(kTimerHz / frequency) in integers: halves go up.
  const std::int64_t f = frequency;
  const std::int64_t divisor = (2 * kTimerHz + f) / (2 * f);
  return std::clamp<std::int64_t>(divisor, 1, kMaxDivisor);
}

double SpeakerFrequency(int frequency) {
  return static_cast<double>(kTimerHz) / static_cast<double>(TimerDivisor(frequency));
}

std::int64_t DurationSamples(tk::Micros duration, int sampleRate) {
  if (duration <= 0 || sampleRate <= 0) return 0;
  // Split into whole seconds and the rest so the product cannot overflow.
  const std::int64_t rate = sampleRate;
  const std::int64_t seconds = duration / kMicrosPerSecond;
  const std::int64_t rest = duration % kMicrosPerSecond;
  return seconds * rate + (rest * rate + kMicrosPerSecond / 2) / kMicrosPerSecond;
}

ToneGenerator::ToneGenerator(int sampleRate, std::int16_t amplitude, std::int64_t leadSamples)
    : rate_(std::max(sampleRate, 1)),
      amplitude_(static_cast<std::int16_t>(std::clamp<int>(amplitude, 1, 32767))),
      lead_(std::max<std::int64_t>(leadSamples, 0)) {}

bool ToneGenerator::Push(Segment segment) {
  if (count_ == kCapacity) return false;
  ring_[(head_ + count_) % kCapacity] = segment;
  ++count_;
  return true;
}

bool ToneGenerator::Add(int frequency, tk::Micros duration) {
  const std::int64_t samples = DurationSamples(duration, rate_);
  if (samples == 0) return true;
  const std::int64_t period = frequency > 0 ? TimerDivisor(frequency) * rate_ : 0;
  const bool needLead = Idle() && lead_ > 0;
  if (count_ + (needLead ? 2 : 1) > kCapacity) return false;
  if (needLead) Push({0, lead_});
  return Push({period, samples});
}

std::int16_t ToneGenerator::SquareSample(std::int64_t period) {
  if (lastPeriod_ == 0) {
    phase_ = 0;  // a tone after silence starts at the beginning of a period
  } else if (lastPeriod_ != period) {
    // Keep the position within the period when the frequency changes, so the
    // wave carries on without a jump in phase.
    const double fraction = static_cast<double>(phase_) / static_cast<double>(lastPeriod_);
    phase_ = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(fraction * static_cast<double>(period)), 0, period - 1);
  }
  lastPeriod_ = period;
  const std::int64_t from = phase_;
  const std::int64_t to = phase_ + kTimerHz;
  const std::int64_t high = HighTimeUpTo(to, period) - HighTimeUpTo(from, period);
  phase_ = to % period;
  // The mean level over the sample, from -amplitude (all low) to +amplitude.
  const std::int64_t level = 2 * high - kTimerHz;
  std::int64_t value = amplitude_ * level / kTimerHz;
  if (value == 0) value = level >= 0 ? 1 : -1;
  return static_cast<std::int16_t>(value);
}

void ToneGenerator::Generate(std::span<std::int16_t> out) {
  for (std::int16_t& sample : out) {
    if (count_ == 0) {
      sample = 0;
      lastPeriod_ = 0;
      continue;
    }
    Segment& segment = ring_[head_];
    if (segment.period == 0) {
      sample = 0;
      lastPeriod_ = 0;
    } else {
      sample = SquareSample(segment.period);
    }
    if (--segment.left == 0) {
      head_ = (head_ + 1) % kCapacity;
      --count_;
    }
  }
}

}  // namespace sound
