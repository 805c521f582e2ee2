// Solves the deals of seeds 1..N in parallel and prints, beside their
// targets, the share of deals won, proved lost and left unknown, the time
// per deal (median, 95th percentile, maximum), positions searched a second
// and the peak memory of the whole run. Then it asks for the hint, as the
// game does at ?, at every position of each winning line (before each of
// its entries, with the game's generator as it stands there), and prints
// the hint's processor time (95th percentile and worst) beside its targets.
//   valdor_solve_bench [--seeds N] [--jobs J] [--limit S] [--table-mb M]
// Exits 1 when a figure misses its target.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "solitaire/solver.h"

namespace {

struct Options {
  std::uint64_t seeds = 1000;
  unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
  double limitSeconds = 10.0;
  std::size_t tableMb = 8;
};

bool ParseNumber(std::string_view text, double& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    double value = 0;
    if (!ParseNumber(argv[i + 1], value)) return false;
    if (name == "--seeds") {
      o.seeds = static_cast<std::uint64_t>(value);
    } else if (name == "--jobs") {
      o.jobs = std::max(1U, static_cast<unsigned>(value));
    } else if (name == "--limit") {
      o.limitSeconds = value;
    } else if (name == "--table-mb") {
      o.tableMb = static_cast<std::size_t>(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

struct Deal {
  solitaire::SolveResult::Outcome outcome{};
  double seconds = 0;
  std::int64_t positions = 0;
  std::vector<solitaire::LineStep> line;
};

// The processor time of the calling thread: one core's work on a hint,
// whatever else the machine runs.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Hints {
  std::vector<double> seconds;
  std::uint64_t withoutWin = 0;  // hints that found no win on a winning line
};

// The hint at each position of a winning line, from the deal on.
Hints HintsAlong(std::uint64_t seed, const std::vector<solitaire::LineStep>& line) {
  Hints hints;
  tk::Random random;
  solitaire::Position p = solitaire::DealFromSeed(seed, random);
  for (const solitaire::LineStep& step : line) {
    const double start = ThreadSeconds();
    const solitaire::SolveResult hint = solitaire::Solve(p, random, solitaire::HintLimits());
    hints.seconds.push_back(ThreadSeconds() - start);
    if (hint.outcome != solitaire::SolveResult::Outcome::kWin) ++hints.withoutWin;
    if (step.kind == solitaire::LineStep::Kind::kReshuffle) {
      solitaire::Reshuffle(p, random);
    } else {
      solitaire::ApplyMove(p, solitaire::WhereCardGoes(p, step.card));
    }
  }
  return hints;
}

// The hint before entry `entry` (1-based) of a winning line, timed alone.
double HintSecondsAt(std::uint64_t seed, const std::vector<solitaire::LineStep>& line,
                     std::size_t entry) {
  tk::Random random;
  solitaire::Position p = solitaire::DealFromSeed(seed, random);
  for (std::size_t k = 1; k < entry; ++k) {
    const solitaire::LineStep& step = line[k - 1];
    if (step.kind == solitaire::LineStep::Kind::kReshuffle) {
      solitaire::Reshuffle(p, random);
    } else {
      solitaire::ApplyMove(p, solitaire::WhereCardGoes(p, step.card));
    }
  }
  const double start = ThreadSeconds();
  (void)solitaire::Solve(p, random, solitaire::HintLimits());
  return ThreadSeconds() - start;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

const char* Verdict(bool met) {
  return met ? "ok" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o) || o.seeds == 0) {
    std::fprintf(stderr,
                 "usage: valdor_solve_bench [--seeds N] [--jobs J] [--limit S] [--table-mb M]\n");
    return 2;
  }
  std::vector<Deal> deals(o.seeds);
  std::atomic<std::uint64_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < o.jobs; ++j) {
    workers.emplace_back([&] {
      for (std::uint64_t i = next++; i < o.seeds; i = next++) {
        tk::Random random;
        const solitaire::Position deal = solitaire::DealFromSeed(i + 1, random);
        solitaire::SolveLimits limits;
        limits.seconds = o.limitSeconds;
        limits.tableBytes = o.tableMb << 20;
        solitaire::SolveResult result = solitaire::Solve(deal, random, limits);
        deals[i] = {result.outcome, result.seconds, result.positions, std::move(result.line)};
      }
    });
  }
  for (auto& worker : workers) worker.join();
  workers.clear();
  // The peak memory of the solves, before the hints' own tables.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;

  // The hints along the winning lines, side by side as the deals were.
  std::vector<Hints> hints(o.seeds);
  next = 0;
  for (unsigned j = 0; j < o.jobs; ++j) {
    workers.emplace_back([&] {
      for (std::uint64_t i = next++; i < o.seeds; i = next++) {
        if (deals[i].outcome == solitaire::SolveResult::Outcome::kWin) {
          hints[i] = HintsAlong(i + 1, deals[i].line);
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  // Side by side, the jobs share the processors' caches and clock, which
  // slows each hint by a good part: the slowest ones are timed again one at
  // a time, as a player's single hint runs.
  struct Timed {
    double seconds;
    std::uint64_t seed;
    std::size_t entry;  // 1-based
  };
  std::vector<Timed> timed;
  std::uint64_t withoutWin = 0;
  for (std::uint64_t i = 0; i < o.seeds; ++i) {
    const Hints& h = hints[i];
    for (std::size_t k = 0; k < h.seconds.size(); ++k)
      timed.push_back({h.seconds[k], i + 1, k + 1});
    withoutWin += h.withoutWin;
  }
  constexpr std::size_t kTimedAgain = 20;
  const std::size_t again = std::min(kTimedAgain, timed.size());
  std::partial_sort(timed.begin(), timed.begin() + static_cast<std::ptrdiff_t>(again), timed.end(),
                    [](const Timed& a, const Timed& b) { return a.seconds > b.seconds; });
  for (std::size_t n = 0; n < again; ++n) {
    Timed& t = timed[n];
    t.seconds = HintSecondsAt(t.seed, deals[t.seed - 1].line, t.entry);
  }
  std::vector<double> hintTimes;
  std::uint64_t slowSeed = 0;
  std::size_t slowEntry = 0;
  double slowest = -1.0;
  for (const Timed& t : timed) {
    hintTimes.push_back(t.seconds);
    if (t.seconds > slowest) {
      slowest = t.seconds;
      slowSeed = t.seed;
      slowEntry = t.entry;
    }
  }

  std::uint64_t won = 0;
  std::uint64_t lost = 0;
  std::uint64_t unknown = 0;
  std::vector<double> times;
  double seconds = 0;
  double positions = 0;
  for (const Deal& d : deals) {
    using Outcome = solitaire::SolveResult::Outcome;
    won += d.outcome == Outcome::kWin ? 1 : 0;
    lost += d.outcome == Outcome::kNoWin ? 1 : 0;
    unknown += d.outcome == Outcome::kUnknown ? 1 : 0;
    times.push_back(d.seconds);
    seconds += d.seconds;
    positions += static_cast<double>(d.positions);
  }
  const auto share = [&](std::uint64_t n) {
    return 100.0 * static_cast<double>(n) / static_cast<double>(o.seeds);
  };
  const double median = Percentile(times, 0.5);
  const double p95 = Percentile(times, 0.95);
  const double worst = *std::max_element(times.begin(), times.end());

  std::printf("deals %llu (seeds 1..%llu), %u jobs, %.0f s limit, %zu MB table a solve\n",
              static_cast<unsigned long long>(o.seeds), static_cast<unsigned long long>(o.seeds),
              o.jobs, o.limitSeconds, o.tableMb);
  std::printf("won                %6.1f %%\n", share(won));
  std::printf("no win             %6.1f %%\n", share(lost));
  std::printf("unknown            %6.1f %%     target <= 1 %%      %s\n", share(unknown),
              Verdict(share(unknown) <= 1.0));
  std::printf("median per deal    %8.1f ms   target <= 50 ms     %s\n", median * 1e3,
              Verdict(median <= 0.050));
  std::printf("95th percentile    %8.1f ms   target <= 1000 ms   %s\n", p95 * 1e3,
              Verdict(p95 <= 1.0));
  std::printf("maximum            %8.1f ms\n", worst * 1e3);
  std::printf("positions a second %8.0f k   (per job)\n", positions / seconds / 1e3);
  std::printf("peak memory        %8.1f MB   target <= 256 MB    %s\n", peakMb,
              Verdict(peakMb <= 256.0));
  const double hintP95 = hintTimes.empty() ? 0.0 : Percentile(hintTimes, 0.95);
  const double hintWorst =
      hintTimes.empty() ? 0.0 : *std::max_element(hintTimes.begin(), hintTimes.end());
  std::printf(
      "hints at the %zu positions of the winning lines (processor time; the %zu\n"
      "slowest timed again one at a time)\n",
      hintTimes.size(), again);
  std::printf("hint, 95th pct.    %8.1f ms   target <= 100 ms    %s\n", hintP95 * 1e3,
              Verdict(hintP95 <= 0.100));
  std::printf("hint, worst        %8.1f ms   target <= 300 ms    %s\n", hintWorst * 1e3,
              Verdict(hintWorst <= 0.300));
  std::printf("slowest hint       seed %llu, before entry %zu of its line\n",
              static_cast<unsigned long long>(slowSeed), slowEntry);
  std::printf("hints without a win %7llu      target 0            %s\n",
              static_cast<unsigned long long>(withoutWin), Verdict(withoutWin == 0));
  const bool met = share(unknown) <= 1.0 && median <= 0.050 && p95 <= 1.0 && peakMb <= 256.0 &&
                   hintP95 <= 0.100 && hintWorst <= 0.300 && withoutWin == 0;
  return met ? 0 : 1;
}
