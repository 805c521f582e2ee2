// Reading tones back out of 16-bit samples: where sound is, and which square
// waves it is made of, measured from the zero crossings.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sound_test {

// A stretch of samples [begin, end).
struct Stretch {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The stretches of sound: runs of non-zero samples, split where at least
// `minGap` zero samples lie between them.
inline std::vector<Stretch> SoundStretches(std::span<const std::int16_t> samples,
                                           std::size_t minGap = 16) {
  std::vector<Stretch> stretches;
  std::size_t zeros = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) {
      ++zeros;
      continue;
    }
    if (stretches.empty() || zeros >= minGap) {
      stretches.push_back({i, i + 1});
    } else {
      stretches.back().end = i + 1;
    }
    zeros = 0;
  }
  return stretches;
}

// One tone found in a stretch: its measured frequency and where it lies (in
// samples, to within about half a period).
struct FoundTone {
  double frequency = 0;
  double begin = 0;
  double end = 0;
  double Length() const { return end - begin; }
};

// Splits one stretch into tones. A tone is a run of half-cycles (from one
// sign change to the next) of about the same length; a run of fewer than
// three half-cycles is where one tone hands over to the next.
inline std::vector<FoundTone> SplitTones(std::span<const std::int16_t> samples, Stretch stretch,
                                         int sampleRate) {
  // Sign changes, placed between the two samples by linear interpolation.
  std::vector<double> crossings;
  for (std::size_t i = stretch.begin; i + 1 < stretch.end; ++i) {
    const double a = samples[i];
    const double b = samples[i + 1];
    if ((a > 0 && b < 0) || (a < 0 && b > 0)) {
      crossings.push_back(static_cast<double>(i) + a / (a - b));
    }
  }
  struct Run {
    std::size_t first;  // index of its first crossing
    std::size_t halves;
    double total;
  };
  std::vector<Run> runs;
  for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
    const double half = crossings[k + 1] - crossings[k];
    if (!runs.empty()) {
      Run& run = runs.back();
      const double mean = run.total / static_cast<double>(run.halves);
      if (std::abs(half - mean) <= 0.12 * mean) {
        ++run.halves;
        run.total += half;
        continue;
      }
    }
    runs.push_back({k, 1, half});
  }
  // A short run is a hand-over: it stays within the tone before it but does
  // not count towards that tone's frequency.
  std::vector<Run> merged;
  for (const Run& run : runs) {
    if (run.halves < 3 && !merged.empty()) continue;
    if (!merged.empty() && merged.back().halves < 3) {
      merged.back() = run;  // the stretch began with a hand-over
      continue;
    }
    merged.push_back(run);
  }
  std::vector<FoundTone> tones;
  for (std::size_t r = 0; r < merged.size(); ++r) {
    const Run& run = merged[r];
    FoundTone tone;
    tone.frequency =
        static_cast<double>(sampleRate) * static_cast<double>(run.halves) / (2.0 * run.total);
    tone.begin = r == 0 ? static_cast<double>(stretch.begin) : crossings[run.first];
    tone.end =
        r + 1 == merged.size() ? static_cast<double>(stretch.end) : crossings[merged[r + 1].first];
    tones.push_back(tone);
  }
  return tones;
}

}  // namespace sound_test
