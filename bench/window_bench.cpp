// Measures the window host as the programs run it: VALDOR in an SDL window
// on the display in DISPLAY (bench/window_bench.sh starts a private Xvfb).
//   window_bench START_NS
// START_NS is the wall clock (ns since the epoch) just before this program
// was started, so the first figure counts its loading too. Prints, each
// beside its target:
//   time from start to the first frame shown      (<= 150 ms)
//   CPU seconds over 10 s at the move prompt, the cursor blinking (<= 0.05 s)
//   peak resident set size                        (<= 40 MB)
// and exits 1 when a figure is over its target.
#include <SDL_scancode.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

#include "frontends/window/window_host.h"
#include "solitaire/valdor.h"
#include "toolkit/machine.h"

namespace {

constexpr double kFrameTargetMs = 150.0;
constexpr double kCpuTargetS = 0.05;
constexpr double kRssTargetMb = 40.0;
constexpr double kIdleSeconds = 10.0;

double WallNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The window host, noting when its first present has been shown.
class TimedHost : public tk::Host {
 public:
  explicit TimedHost(window::WindowHost& inner) : inner_(inner) {}
  std::optional<double> firstFrameNs;

  bool Monochrome() const override { return inner_.Monochrome(); }
  void Present(const tk::Machine& machine) override {
    inner_.Present(machine);
    if (!firstFrameNs) firstFrameNs = WallNs();
  }
  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override {
    inner_.Wait(machine, deadline);
  }
  void Poll(tk::Machine& machine) override { inner_.Poll(machine); }
  void Sleep(tk::Machine& machine, tk::Micros duration) override {
    inner_.Sleep(machine, duration);
  }
  tk::Micros Now() override { return inner_.Now(); }
  double SecondsSinceMidnight() override { return inner_.SecondsSinceMidnight(); }
  void Tone(int frequency, tk::Micros duration) override { inner_.Tone(frequency, duration); }

 private:
  window::WindowHost& inner_;
};

struct Done {};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_bench START_NS\n");
    return 2;
  }
  const double startNs = std::strtod(argv[1], nullptr);
  std::unique_ptr<window::WindowHost> host;
  tk::Machine* machinePtr = nullptr;
  int step = 0;
  double idleStartCpu = 0.0;
  tk::Micros idleStart = 0;
  double idleCpu = -1.0;
  window::WindowOptions options;
  options.title = "VALDOR";
  options.onIdle = [&](bool /*keyWait*/) {
    if (step == 0) {  // the title (its animation pauses): any key
      host->SimulateKey(SDL_SCANCODE_X, 0, "x");
      step = 1;
      return;
    }
    if (step == 1) {  // the move prompt, its cursor blinking
      if (!machinePtr->CursorVisible()) return;
      idleStartCpu = CpuSeconds();
      idleStart = host->Now();
      step = 2;
      return;
    }
    if (host->Now() - idleStart >= static_cast<tk::Micros>(kIdleSeconds * 1e6)) {
      idleCpu = CpuSeconds() - idleStartCpu;
      throw Done{};
    }
  };
  try {
    host = std::make_unique<window::WindowHost>(options, nullptr);
  } catch (const tk::HostStop& error) {
    std::fprintf(stderr, "window_bench: %s\n", error.what());
    return 2;
  }
  TimedHost timed(*host);
  tk::Machine machine(timed);
  machinePtr = &machine;
  tk::GameOptions gameOptions;
  gameOptions.seed = 1;
  try {
    solitaire::Valdor game(machine, gameOptions);
    game.Run();
  } catch (const Done&) {
  }
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const double rssMb = static_cast<double>(use.ru_maxrss) / 1024.0;
  const double frameMs = timed.firstFrameNs ? (*timed.firstFrameNs - startNs) / 1e6 : -1.0;
  bool over = false;
  const auto row = [&](const char* what, double value, double target, const char* unit) {
    const bool bad = value < 0 || value > target;
    over = over || bad;
    std::printf("%-44s %9.3f %-2s (target <= %g %s)%s\n", what, value, unit, target, unit,
                bad ? "  OVER" : "");
  };
  row("start to first frame", frameMs, kFrameTargetMs, "ms");
  row("CPU over 10 s at the move prompt (blinking)", idleCpu, kCpuTargetS, "s");
  row("peak RSS", rssMb, kRssTargetMb, "MB");
  return over ? 1 : 0;
}
