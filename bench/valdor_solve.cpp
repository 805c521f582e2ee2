// Solves the deals of seeds 1..N in parallel and prints, beside their
// targets, the share of deals won, proved lost and left unknown, the time
// per deal (median, 95th percentile, maximum), positions searched a second
// and the peak memory of the whole run.
//   valdor_solve_bench [--seeds N] [--jobs J] [--limit S] [--table-mb M]
// Exits 1 when a figure misses its target.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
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
};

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
        const solitaire::SolveResult result = solitaire::Solve(deal, random, limits);
        deals[i] = {result.outcome, result.seconds, result.positions};
      }
    });
  }
  for (auto& worker : workers) worker.join();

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
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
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
  const bool met = share(unknown) <= 1.0 && median <= 0.050 && p95 <= 1.0 && peakMb <= 256.0;
  return met ? 0 : 1;
}
