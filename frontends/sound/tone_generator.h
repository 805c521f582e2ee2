// The PC speaker's square wave as audio samples, without any audio library:
// a queue of tones turned into 16-bit mono samples at a given rate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "toolkit/host.h"
#include "toolkit/pc_timer.h"

namespace sound {

// The timer chip that drives the speaker counts at tk::kTimerHz; a tone is
// made by loading it with a 16-bit divisor (0 standing for 65536).
using tk::kTimerHz;

// The divisor loaded for `frequency` Hz (> 0): round(1193182 / frequency),
// kept within 1..65536, the values the chip can hold.
std::int64_t TimerDivisor(int frequency);

// The frequency the speaker really sounds for a request of `frequency` Hz
// (> 0): 1193182 / divisor.
double SpeakerFrequency(int frequency);

// The number of samples `duration` lasts at `sampleRate`, rounded to the
// nearest; 0 for a duration of 0 or less.
std::int64_t DurationSamples(tk::Micros duration, int sampleRate);

struct ToneRequest {
  int frequency = 0;  // Hz; 0 or less is silence
  tk::Micros duration = 0;
  friend bool operator==(const ToneRequest&, const ToneRequest&) = default;
};

// Turns queued tones into samples. Each tone lasts exactly its number of
// samples and starts on the sample after the one before it ends, so tones in a
// row play without a gap; the square wave keeps its phase from one tone to the
// next. Samples are box-filtered over their interval (an edge that falls
// inside a sample gives a value in between), which keeps aliasing down at high
// frequencies. A sample of a sounding tone is never 0, so silence is exactly
// the samples that are 0.
//
// Not thread-safe: the owner serialises Add and Generate. Neither allocates,
// so Generate may run in an audio callback.
class ToneGenerator {
 public:
  // Tones queued and not yet finished, including the lead-in silences.
  static constexpr std::size_t kCapacity = 64;

  // `leadSamples` of silence go before a tone queued while nothing sounds:
  // the time the caller takes to queue the next tone of a row is then covered
  // and the row plays without a gap.
  ToneGenerator(int sampleRate, std::int16_t amplitude, std::int64_t leadSamples = 0);

  // Queue a tone to start when the ones queued before it end (or after the
  // lead-in when nothing is queued). A tone of no samples is ignored. Returns
  // false when the queue is full and the tone was dropped.
  bool Add(int frequency, tk::Micros duration);
  bool Add(const ToneRequest& tone) { return Add(tone.frequency, tone.duration); }

  // Write the next out.size() samples; silence once the queue is empty.
  void Generate(std::span<std::int16_t> out);

  // Nothing queued or sounding.
  bool Idle() const { return count_ == 0; }

  int SampleRate() const { return rate_; }

 private:
  struct Segment {
    std::int64_t period = 0;  // of the square wave in phase units; 0 = silence
    std::int64_t left = 0;    // samples still to play
  };

  bool Push(Segment segment);
  std::int16_t SquareSample(std::int64_t period);

  int rate_;
  std::int16_t amplitude_;
  std::int64_t lead_;
  std::array<Segment, kCapacity> ring_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  // Position within the current period. The unit is 1 / (rate x 1193182) s,
  // so a sample is 1193182 units and a timer cycle `rate` units: every length
  // is a whole number and the wave never drifts.
  std::int64_t phase_ = 0;
  std::int64_t lastPeriod_ = 0;  // period of the last sample written; 0 = silent
};

}  // namespace sound
