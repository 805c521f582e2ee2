// Times ZEPHOR's hint at every position the solver's own games reach: the
// solver plays every dictionary word (as --solve-all does), each distinct
// set of clues met on the way is a position, and each position's hint is
// then worked out afresh, as the game does at ?, with nothing kept from any
// other position. Then the same after a first guess of the player's own,
// where the opening table holds nothing: every kOwnEvery-th dictionary word
// as the first guess with each hit count short of a win that leaves words.
// Prints the hint's time a position (median, 95th percentile, worst, on one
// core each), the time to set the solver up, and the average and worst
// number of guesses of the solver's games, beside their targets.
//   zephor_hint_bench WORDFILE [--jobs J]
// Exits 1 when a figure misses its target.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "wordgame/solver.h"
#include "wordgame/word_file.h"

namespace {

// The processor time of the calling thread: what one core spends on the
// hint, whatever else the machine runs at the same time.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

const char* Verdict(bool met) {
  return met ? "ok" : "MISSED";
}

struct Timed {
  double cpu = 0.0;
  double wall = 0.0;
  std::size_t left = 0;
};

// The first guesses of the player's own timed: every this many words of the
// dictionary, from the first, an even spread that keeps the run short.
constexpr std::size_t kOwnEvery = 20;
// Their targets, in seconds of one core: this machine measures at most
// about three fifths of each with every processor busy, the margin a loaded
// machine needs.
constexpr double kOwnP95Target = 0.200;
constexpr double kOwnWorstTarget = 0.300;

// Each position's hint worked out on the workers' threads, as the game works
// it out: the words left, then the solver's choice.
std::vector<Timed> TimeHints(const wordgame::Solver& solver, const wordgame::Workers& workers,
                             const std::vector<wordgame::Clues>& positions) {
  std::vector<Timed> timed(positions.size());
  std::atomic<std::size_t> next{0};
  workers([&] {
    for (std::size_t i = next++; i < positions.size(); i = next++) {
      const double cpu = ThreadSeconds();
      const double wall = WallSeconds();
      const std::vector<int> candidates = solver.Candidates(positions[i]);
      const wordgame::Solver::Choice choice = solver.Next(positions[i], candidates);
      timed[i] = {ThreadSeconds() - cpu, WallSeconds() - wall, candidates.size()};
      if (choice.guess.size() != 6) std::abort();
    }
  });
  return timed;
}

struct Figures {
  double median = 0.0;
  double p95 = 0.0;
  double worst = 0.0;
  double wallMedian = 0.0;
  double wallP95 = 0.0;
  double wallWorst = 0.0;
  std::string slowest;  // the slowest position's clues and words left
};

Figures FiguresOf(const std::vector<Timed>& timed, const std::vector<wordgame::Clues>& positions) {
  std::vector<double> cpu;
  std::vector<double> wall;
  std::size_t slowest = 0;
  for (std::size_t i = 0; i < timed.size(); ++i) {
    cpu.push_back(timed[i].cpu);
    wall.push_back(timed[i].wall);
    if (timed[i].cpu > timed[slowest].cpu) slowest = i;
  }
  Figures f;
  f.median = Percentile(cpu, 0.5);
  f.p95 = Percentile(cpu, 0.95);
  f.worst = Percentile(cpu, 1.0);
  f.wallMedian = Percentile(wall, 0.5);
  f.wallP95 = Percentile(wall, 0.95);
  f.wallWorst = Percentile(wall, 1.0);
  if (!positions.empty()) {
    for (const wordgame::Clue& clue : positions[slowest]) {
      f.slowest += clue.guess + " " + std::to_string(clue.hits) + ", ";
    }
    f.slowest += std::to_string(timed[slowest].left) + " words left";
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
  if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--jobs")) {
    std::fprintf(stderr, "usage: zephor_hint_bench WORDFILE [--jobs J]\n");
    return 2;
  }
  if (argc == 4) {
    const std::string_view text = argv[3];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs == 0) {
      std::fprintf(stderr, "zephor_hint_bench: --jobs needs a number above 0\n");
      return 2;
    }
  }
  const std::vector<std::string> places = {argv[1]};
  const wordgame::WordFileRead read = wordgame::ReadWordFile(places);
  if (!read.dictionary) {
    std::fprintf(stderr, "zephor_hint_bench: %s is missing or damaged\n", argv[1]);
    return 2;
  }
  const std::vector<std::string> words = read.dictionary->SortedWords();

  // The set-up the first hint of a game pays, on this thread alone.
  const double setUpStart = ThreadSeconds();
  const wordgame::Solver solver(words);
  const double setUp = ThreadSeconds() - setUpStart;

  const auto workers = [jobs](const std::function<void()>& work) {
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  };
  const wordgame::SolvedAll all = wordgame::SolveAll(solver, workers);

  // Every position met: the clues before each guess of every game.
  std::set<wordgame::Clues, bool (*)(const wordgame::Clues&, const wordgame::Clues&)> seen(
      [](const wordgame::Clues& a, const wordgame::Clues& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
              return x.guess != y.guess ? x.guess < y.guess : x.hits < y.hits;
            });
      });
  for (const wordgame::SolvedGame& game : all.games) {
    wordgame::Clues clues;
    for (const wordgame::SolvedStep& step : game.steps) {
      seen.insert(clues);
      clues.push_back({step.guess, step.hits});
    }
  }
  const std::vector<wordgame::Clues> positions(seen.begin(), seen.end());

  // Each position's hint on its own thread, as the game works it out.
  const Figures solvers = FiguresOf(TimeHints(solver, workers, positions), positions);
  // The first hint of a game also sets the solver up.
  const double firstWorst = solvers.worst + setUp;

  // After a first guess of the player's own.
  std::vector<wordgame::Clues> after;
  std::size_t firsts = 0;
  for (std::size_t w = 0; w < words.size(); w += kOwnEvery) {
    ++firsts;
    for (std::int16_t hits = 0; hits < 6; ++hits) {
      const wordgame::Clues clues{{words[w], hits}};
      if (!solver.Candidates(clues).empty()) after.push_back(clues);
    }
  }
  const Figures player = FiguresOf(TimeHints(solver, workers, after), after);
  const double playerWorst = player.worst + setUp;

  std::printf("ZEPHOR hints at the %zu positions of the solver's games (%u jobs, processor time)\n",
              positions.size(), jobs);
  std::printf("solver set-up       %8.1f ms\n", setUp * 1e3);
  std::printf("median hint         %8.1f ms   (wall %.1f ms)\n", solvers.median * 1e3,
              solvers.wallMedian * 1e3);
  std::printf("95th percentile     %8.1f ms   target <= 100 ms   %s   (wall %.1f ms)\n",
              solvers.p95 * 1e3, Verdict(solvers.p95 <= 0.100), solvers.wallP95 * 1e3);
  std::printf("worst, with set-up  %8.1f ms   target <= 300 ms   %s   (wall %.1f ms)\n",
              firstWorst * 1e3, Verdict(firstWorst <= 0.300), (solvers.wallWorst + setUp) * 1e3);
  std::printf("slowest position    %s\n", solvers.slowest.c_str());
  std::printf(
      "ZEPHOR hints after a first guess of the player's own, at %zu positions: every %zuth of the "
      "%zu words (%zu words) with each hit count below 6 that leaves words\n",
      after.size(), kOwnEvery, words.size(), firsts);
  std::printf("own guess, median   %8.1f ms   (wall %.1f ms)\n", player.median * 1e3,
              player.wallMedian * 1e3);
  std::printf("own guess, 95th     %8.1f ms   target <= %.0f ms   %s   (wall %.1f ms)\n",
              player.p95 * 1e3, kOwnP95Target * 1e3, Verdict(player.p95 <= kOwnP95Target),
              player.wallP95 * 1e3);
  std::printf(
      "own guess, worst    %8.1f ms   target <= %.0f ms   %s   (wall %.1f ms, with set-up)\n",
      playerWorst * 1e3, kOwnWorstTarget * 1e3, Verdict(playerWorst <= kOwnWorstTarget),
      (player.wallWorst + setUp) * 1e3);
  std::printf("slowest own guess   %s\n", player.slowest.c_str());
  // The solver's own figures over the same games, as --solve-all prints them.
  const bool averageMet = all.averageGuesses <= 7.079;
  std::printf("average guesses     %8.3f      target <= 7.079    %s\n", all.averageGuesses,
              Verdict(averageMet));
  std::printf("worst guesses       %8d      target <= 12       %s\n", all.worstGuesses,
              Verdict(all.worstGuesses <= 12));
  const bool met = solvers.p95 <= 0.100 && firstWorst <= 0.300 && player.p95 <= kOwnP95Target &&
                   playerWorst <= kOwnWorstTarget && averageMet && all.worstGuesses <= 12;
  return met ? 0 : 1;
}
