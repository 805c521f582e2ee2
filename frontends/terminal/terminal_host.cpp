#include "frontends/terminal/terminal_host.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/common/cp437.h"
#include "frontends/common/host_clock.h"
#include "frontends/terminal/bell.h"
#include "frontends/terminal/colour_map.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/terminal_limits.h"
#include "toolkit/machine.h"

namespace terminal {

namespace {

using frontends::MonotonicMicros;

// --- what the signal handlers share with the host ---------------------------
// Only one TerminalHost runs at a time; these belong to it.

volatile std::sig_atomic_t gQuitSignal = 0;
// The first quit signal, kept after the wait took it: the program dies by it
// should the clean way out not come in time.
volatile std::sig_atomic_t gFirstQuit = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gWakeFd = -1;  // write end of the self-pipe
// Armed by a quit signal: if the program has not ended when it fires (it was
// computing, or blocked writing to a terminal that does not read), the
// terminal is put back and the program ends there and then.
timer_t gQuitTimer{};
volatile std::sig_atomic_t gHaveQuitTimer = 0;
constexpr long kQuitGraceNanos = 200'000'000;

// Written by the crash handler: the terminal's own reset sequences and the
// terminal modes from before start-up. Filled before the handler is armed.
char gResetString[512];
volatile std::sig_atomic_t gResetLength = 0;
struct termios gSavedTermios;
volatile std::sig_atomic_t gHaveTermios = 0;

bool gHostRunning = false;

constexpr std::array<int, 4> kQuitSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Every other signal whose default action ends the process; the real-time
// signals are added at run time.
constexpr int kOtherEndingSignals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,
    SIGXCPU,   SIGXFSZ, SIGSYS,  SIGTRAP, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void WakeWait() {
  const int fd = gWakeFd;
  if (fd >= 0) {
    const char byte = 1;
    const ssize_t written = write(fd, &byte, 1);
    static_cast<void>(written);
  }
}

// Puts the terminal back with async-signal-safe calls only: the modes from
// before start-up, output let flow again, and the terminal's own reset
// sequences, written without blocking (a terminal that does not read must
// not hold the program).
void RestoreTerminalNow() {
  if (gHaveTermios != 0) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
  tcflow(STDOUT_FILENO, TCOON);
  const auto length = static_cast<std::size_t>(gResetLength);
  if (length > 0) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    const ssize_t written = write(STDOUT_FILENO, gResetString, length);
    static_cast<void>(written);
    if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags);
  }
}

// Ends the process by `sig` as its default action would, at once.
[[noreturn]] void DieBy(int sig) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(sig, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  // Not reached: every signal that comes here ends the process by default.
  _exit(128 + sig);
}

// A crash, or a signal that ends the program without a way to clean up: put
// the terminal back, then end as the signal would have. The quit timer's
// signal ends the program by the quit signal that armed it.
void OnEndingSignal(int sig) {
  RestoreTerminalNow();
  const int first = gFirstQuit;
  const bool quitTimer = gHaveQuitTimer != 0 && sig == SIGRTMAX && first != 0;
  DieBy(quitTimer ? first : sig);
}

// A quit request: remember it and wake the wait, which stops the host; if
// that does not come within the grace time, or a second request comes, the
// terminal is put back and the program ends here.
void OnQuitSignal(int sig) {
  const int savedErrno = errno;
  if (gFirstQuit != 0) {
    RestoreTerminalNow();
    DieBy(gFirstQuit);
  }
  gFirstQuit = sig;
  gQuitSignal = sig;
  if (gHaveQuitTimer != 0) {
    itimerspec grace{};
    grace.it_value.tv_nsec = kQuitGraceNanos;
    timer_settime(gQuitTimer, 0, &grace, nullptr);
  }
  WakeWait();
  errno = savedErrno;
}

// Pointer reports in the extended form, whose numbers are not limited to 223
// columns, and that form turned off.
constexpr std::string_view kExtendedPointerOn = "\033[?1006h";
constexpr std::string_view kExtendedPointerOff = "\033[?1006l";

// The terminal library's own stop handler (Ctrl-Z), which the pointer's
// handler below runs: the library turns only its button reporting off for
// the stop and on again after it, so the extended form, which another
// program run meanwhile may have turned off, is turned off and on around it.
void (*gLibraryStop)(int) = nullptr;

void OnStopWithPointer(int sig) {
  const int savedErrno = errno;
  [[maybe_unused]] ssize_t written =
      write(STDOUT_FILENO, kExtendedPointerOff.data(), kExtendedPointerOff.size());
  gLibraryStop(sig);  // returns once the program goes on
  written = write(STDOUT_FILENO, kExtendedPointerOn.data(), kExtendedPointerOn.size());
  errno = savedErrno;
}

// The terminal changed size: the wait lays the screen out again.
void OnResize(int /*sig*/) {
  const int savedErrno = errno;
  gResized = 1;
  WakeWait();
  errno = savedErrno;
}

// A terminfo string, without the padding delays ("$<5>") that only
// tputs understands; empty when the terminal has no such capability.
std::string CapabilityString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1))) {
    return {};
  }
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// The size the terminal reports; 0x0 when it reports none.
TerminalSize ReportedSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

// A terminal taller than the layout limit (the terminal library knows only
// that many rows, and leaves its scroll region that high): the sequence that
// makes the whole terminal scroll again; empty for any other terminal.
std::string WholeScrollRegion() {
  const TerminalSize reported = ReportedSize();
  if (reported.rows <= LINES) return {};
  const std::string region = CapabilityString("csr");
  if (region.empty()) return {};
  const char* sequence = tiparm(region.c_str(), 0, reported.rows - 1);
  return sequence != nullptr ? std::string(sequence) : std::string();
}

// The terminal library's name for a key, as the decoder's.
RawInput FromCurses(wint_t key) {
  const auto code = static_cast<int>(key);
  if (code >= KEY_F0 + 1 && code <= KEY_F0 + 63) return RawInput::Function(code - KEY_F0);
  switch (code) {
    case KEY_ENTER:
      return RawInput::Key(Special::kEnter);
    case KEY_BACKSPACE:
      return RawInput::Key(Special::kBackspace);
    case KEY_BTAB:
      return RawInput::Key(Special::kBackTab);
    case KEY_UP:
      return RawInput::Key(Special::kUp);
    case KEY_DOWN:
      return RawInput::Key(Special::kDown);
    case KEY_LEFT:
      return RawInput::Key(Special::kLeft);
    case KEY_RIGHT:
      return RawInput::Key(Special::kRight);
    case KEY_HOME:
    case KEY_A1:
      return RawInput::Key(Special::kHome);
    case KEY_END:
    case KEY_C1:
      return RawInput::Key(Special::kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return RawInput::Key(Special::kPageUp);
    case KEY_NPAGE:
    case KEY_C3:
      return RawInput::Key(Special::kPageDown);
    case KEY_IC:
      return RawInput::Key(Special::kInsert);
    case KEY_DC:
      return RawInput::Key(Special::kDelete);
    case KEY_B2:
      return RawInput::Key(Special::kKeypadCentre);
    case KEY_RESIZE:
      return RawInput::Key(Special::kResize);
    case KEY_MOUSE: {
      MEVENT event{};
      if (getmouse(&event) == OK && (event.bstate & BUTTON1_PRESSED) != 0) {
        return RawInput::Pointer(TerminalCell{event.y, event.x});
      }
      return RawInput::Key(Special::kUnknown);
    }
    default:
      return RawInput::Key(Special::kUnknown);
  }
}

// Sets an environment variable for a while, then puts back what it was.
class EnvironmentOverride {
 public:
  explicit EnvironmentOverride(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) old_ = value;
  }
  ~EnvironmentOverride() { Restore(); }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  void Set(const std::string& value) {
    setenv(name_, value.c_str(), 1);
    set_ = true;
  }
  void Restore() {
    if (!set_) return;
    set_ = false;
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
  bool set_ = false;
};

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Pointer reports (the extended form is turned on with kExtendedPointerOn;
// the library turns on button reporting itself) turned off again: added to
// the sequences that put the terminal back.
constexpr const char* kPointerOff = "\033[?1000l\033[?1006l";

// A batch of input is at most this long (a paste cannot grow it forever).
constexpr std::size_t kMaxBatch = 4096;

// How long the rest of a pointer report that came in pieces is waited for.
constexpr tk::Micros kReportRestMicros = 500'000;

}  // namespace

struct TerminalHost::Impl {
  TerminalOptions options;
  std::unique_ptr<sound::TonePlayer> player;

  SCREEN* screen = nullptr;
  WINDOW* window = nullptr;  // the 80x25 screen inside the terminal
  bool restored = false;
  bool monochrome = false;
  ColourDepth depth = ColourDepth::kMono;
  std::array<CellStyle, 256> styles{};
  int defaultFg = -1;
  int defaultBg = -1;

  int wakePipe[2] = {-1, -1};
  // The signal actions replaced, to be put back.
  std::vector<std::pair<int, struct sigaction>> oldActions;
  std::vector<char> altStack;
  stack_t oldAltStack{};
  bool altStackInstalled = false;

  // What the terminal shows: the last presented page and the layout.
  enum class Layout { kNone, kScreen, kNotice };
  Layout layout = Layout::kNone;
  int termRows = 0;
  int termCols = 0;
  std::array<std::uint8_t, tk::kScreenBytes> shown{};
  bool shownValid = false;
  bool repaint = false;  // Ctrl+L: have the terminal library repaint all
  bool stale = false;    // resized or repaint asked for since the last Show
  // The first piece of a pointer report whose rest had not come when the
  // input was read: put before the next input, which may finish it.
  std::vector<RawInput> heldReport;
  int cursorState = -1;    // what curs_set was last given
  bool pointerOn = false;  // the terminal reports pointer presses

  BellLimiter bellLimiter;

  void Start();
  void CheckTerminal();
  void RingForLostTones();
  void OpenScreen();
  void SetInputModes();
  void ChooseColours();
  void StartPointer();
  // Tells the terminal library the terminal's size, held to the layout limits.
  void ApplyTerminalSize();
  void InstallSignals();
  void Handle(int sig, void (*handler)(int), int flags, bool keepIgnored);
  void UninstallSignals();
  void BuildResetString();
  void Shutdown();

  bool UpdateLayout();
  void DrawCell(int row, int col, std::uint8_t ch, std::uint8_t attr);
  int PairFor(std::uint8_t attr);
  void Show(const tk::Machine& machine);

  void CheckQuit();
  bool Drain(tk::Machine& machine);
  bool AwaitInput(tk::Micros until);
  void Block(std::optional<tk::Micros> until);
};

TerminalHost::TerminalHost(const TerminalOptions& options,
                           std::unique_ptr<sound::TonePlayer> player)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->player = std::move(player);
  if (gHostRunning) throw tk::HostStop(tk::kExitFailure, "a terminal host is already running");
  try {
    impl_->Start();
  } catch (...) {
    impl_->Shutdown();
    throw;
  }
  gHostRunning = true;
}

TerminalHost::~TerminalHost() {
  Restore();
}

void TerminalHost::Restore() {
  if (impl_->restored) return;
  impl_->Shutdown();
  gHostRunning = false;
}

// Start-up, one step at a time: the checks that change nothing come first,
// so a terminal that cannot be used is left as it was.
void TerminalHost::Impl::Start() {
  CheckTerminal();
  InstallSignals();
  RingForLostTones();
  OpenScreen();
  SetInputModes();
  ChooseColours();
  if (options.pointer) StartPointer();
  // Nothing of stdscr is pending, so reading keys through it never refreshes it.
  werase(stdscr);
  wnoutrefresh(stdscr);
}

// The locale, the terminal and its type: what the game needs before anything
// of the terminal is changed.
void TerminalHost::Impl::CheckTerminal() {
  // ncursesw draws non-ASCII cells as blanks without a UTF-8 character type.
  // Only the character type is taken from the environment: number formatting
  // stays that of the C locale.
  if (std::setlocale(LC_CTYPE, "") == nullptr || !LocaleIsUtf8()) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || !LocaleIsUtf8()) {
      throw tk::HostStop(
          tk::kExitFailure,
          "needs a UTF-8 locale for its box and card glyphs: set LANG (or LC_ALL) to a UTF-8 "
          "locale such as C.UTF-8");
    }
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw tk::HostStop(
        tk::kExitFailure,
        "needs a terminal: standard input and output must be a terminal (use --headless to run "
        "without one)");
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    throw tk::HostStop(tk::kExitFailure, "needs to know the terminal type: TERM is not set");
  }
  if (std::strcmp(term, "dumb") == 0) {
    throw tk::HostStop(tk::kExitFailure,
                       "needs a terminal that can place the cursor: TERM is dumb");
  }
  if (tcgetattr(STDIN_FILENO, &gSavedTermios) == 0) gHaveTermios = 1;
}

void TerminalHost::Impl::RingForLostTones() {
  if (!player) return;
  // Tones the player accepted and then lost, its device failing to open, ring
  // the bell after all: the player wakes the wait, and the wait rings it.
  const int wake = wakePipe[1];
  player->SetLostHandler([wake] {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(wake, &byte, 1);
  });
}

// Starts the terminal library on the terminal, and keeps the sequences that
// put the terminal back for the signal handlers.
void TerminalHost::Impl::OpenScreen() {
  // The terminal library starts with the size the terminal reports, held to
  // the layout limits: not with LINES and COLUMNS from the environment, which
  // may claim less than the terminal has (and it would leave a scroll region
  // of that size behind), nor with a size so large its cells would fill the
  // memory. The environment is put back at once.
  const TerminalSize reported = ReportedSize();
  EnvironmentOverride lines("LINES");
  EnvironmentOverride columns("COLUMNS");
  if (reported.rows > 0 && reported.cols > 0) {
    const TerminalSize held = LayoutSize(reported.rows, reported.cols);
    lines.Set(std::to_string(held.rows));
    columns.Set(std::to_string(held.cols));
  }
  const char* term = std::getenv("TERM");
  screen = newterm(nullptr, stdout, stdin);
  lines.Restore();
  columns.Restore();
  if (screen == nullptr) {
    throw tk::HostStop(tk::kExitFailure, std::string("does not know the terminal type TERM=") +
                                             term + " (try TERM=xterm-256color)");
  }
  set_term(screen);
  if (CapabilityString("cup").empty()) {
    throw tk::HostStop(
        tk::kExitFailure,
        std::string("needs a terminal that can place the cursor; TERM=") + term + " cannot");
  }
  BuildResetString();
}

void TerminalHost::Impl::SetInputModes() {
  // A lone Escape is told from the start of a key sequence after 25 ms, not
  // the default second; an ESCDELAY in the environment is held to a sane
  // range, as the terminal library waits that long for the next byte.
  set_escdelay(EscapeDelayMillis(std::getenv("ESCDELAY")));

  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  nodelay(stdscr, TRUE);  // input is read only after poll() says it is there
  // A full-screen game has no use for flow control: Ctrl-S would freeze the
  // output, and with it the program, in its next write. The modes from
  // before start-up come back at exit.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  // The modes the terminal library puts back after a suspend (Ctrl-Z).
  def_prog_mode();
  curs_set(0);
  cursorState = 0;
  // Keypad Enter in application mode, where the terminal description lacks it.
  define_key("\033OM", KEY_ENTER);
}

// Presses of the first button, each reported as it happens (no waiting to
// tell a click from a press), in the extended form where the terminal has it.
void TerminalHost::Impl::StartPointer() {
  mouseinterval(0);
  if (mousemask(BUTTON1_PRESSED, nullptr) == 0) return;  // the terminal reports no pointer
  pointerOn = true;
  // Where the terminal's description names the extended form as its
  // reports, the reports are decoded here as for every other terminal: the
  // library takes the extra buttons (a mouse's back and forward, codes 128
  // and up) and motion with the first button held for presses of it.
  if (CapabilityString("kmous") == "\033[<") keyok(KEY_MOUSE, FALSE);
  [[maybe_unused]] const ssize_t written =
      write(STDOUT_FILENO, kExtendedPointerOn.data(), kExtendedPointerOn.size());
  // The library's stop handler is set up with the screen; wrapped when it is
  // there (Ctrl-Z ignored by whoever started the program stays ignored).
  struct sigaction library {};
  if (sigaction(SIGTSTP, nullptr, &library) != 0) return;
  if ((library.sa_flags & SA_SIGINFO) != 0 || library.sa_handler == SIG_DFL ||
      library.sa_handler == SIG_IGN) {
    return;
  }
  gLibraryStop = library.sa_handler;
  Handle(SIGTSTP, OnStopWithPointer, library.sa_flags, true);
}

// Colour or monochrome, the style of each attribute, and the colour pairs.
void TerminalHost::Impl::ChooseColours() {
  const char* noColor = std::getenv("NO_COLOR");
  const bool noColorSet = noColor != nullptr && *noColor != '\0';
  monochrome = options.forceMono || !has_colors() || (noColorSet && !options.colorAlways);
  if (!monochrome) {
    start_color();
    depth = DepthFor(COLORS, false);
    if (depth == ColourDepth::kMono) monochrome = true;
  }
  for (int a = 0; a < 256; ++a) {
    styles[static_cast<std::size_t>(a)] = StyleFor(static_cast<std::uint8_t>(a), depth);
  }
  if (!monochrome) {
    const CellStyle plain = StyleFor(0x07, depth);
    if (COLOR_PAIRS > 256) {
      // Every attribute has a pair of its own, light grey on black included,
      // and pair 0 is left the terminal's own colours: the library goes back
      // to pair 0 after every refresh, and going back to the terminal's
      // colours costs a few bytes where setting light grey on black again
      // costs some twenty on every echoed key. The margins and the notice are
      // drawn light grey on black, as the stdscr background.
      use_default_colors();
      const int pair = alloc_pair(plain.fg, plain.bg);
      cchar_t blank{};
      const wchar_t space[2] = {L' ', L'\0'};
      setcchar(&blank, space, A_NORMAL, static_cast<short>(pair < 0 ? 0 : pair), nullptr);
      wbkgrndset(stdscr, &blank);
    } else {
      // Too few pairs for all 256 attributes (8-colour terminals reserve pair
      // 0 and have 63 more):
      // pair 0 is light grey on black, the colour of a fresh text screen.
      defaultFg = plain.fg;
      defaultBg = plain.bg;
      assume_default_colors(defaultFg, defaultBg);
    }
  }
}

void TerminalHost::Impl::Handle(int sig, void (*handler)(int), int flags, bool keepIgnored) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return;
  // A signal ignored by whoever started the program (nohup) stays ignored.
  if (keepIgnored && old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (sigaction(sig, &action, nullptr) == 0) oldActions.emplace_back(sig, old);
}

void TerminalHost::Impl::InstallSignals() {
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
    throw tk::HostStop(tk::kExitFailure,
                       std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  gQuitSignal = 0;
  gFirstQuit = 0;
  gResized = 0;
  gWakeFd = wakePipe[1];

  // The ending handler runs on a stack of its own: a stack overflow is a crash too.
  altStack.resize(64 * 1024);
  stack_t stack{};
  stack.ss_sp = altStack.data();
  stack.ss_size = altStack.size();
  if (sigaltstack(&stack, &oldAltStack) == 0) altStackInstalled = true;

  // The quit timer fires the last real-time signal, which ends the program
  // by the quit signal that armed it.
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGRTMAX;
  if (timer_create(CLOCK_MONOTONIC, &event, &gQuitTimer) == 0) gHaveQuitTimer = 1;

  // Signals are never blocked: the handlers only record and wake the wait
  // through the pipe, so one that comes just before the wait still ends it.
  const int restart = SA_RESTART;
  for (int sig : kQuitSignals) Handle(sig, OnQuitSignal, restart, true);
  Handle(SIGWINCH, OnResize, restart, false);
  const int ending = static_cast<int>(static_cast<unsigned>(SA_ONSTACK));
  for (int sig : kCrashSignals) Handle(sig, OnEndingSignal, ending, false);
  for (int sig : kOtherEndingSignals) Handle(sig, OnEndingSignal, ending, true);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    Handle(sig, OnEndingSignal, ending, sig != SIGRTMAX);
  }
}

void TerminalHost::Impl::BuildResetString() {
  std::string reset;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) reset += CapabilityString(cap);
  if (options.pointer) reset += kPointerOff;
  reset += WholeScrollRegion();
  if (reset.size() > sizeof(gResetString)) reset.clear();
  std::memcpy(gResetString, reset.data(), reset.size());
  gResetLength = static_cast<std::sig_atomic_t>(reset.size());
}

void TerminalHost::Impl::UninstallSignals() {
  if (gHaveQuitTimer != 0) {
    gHaveQuitTimer = 0;
    timer_delete(gQuitTimer);
  }
  // Put back in the reverse order, so a signal installed twice ends as it began.
  for (auto it = oldActions.rbegin(); it != oldActions.rend(); ++it) {
    sigaction(it->first, &it->second, nullptr);
  }
  oldActions.clear();
  if (altStackInstalled) {
    sigaltstack(&oldAltStack, nullptr);
    altStackInstalled = false;
  }
  gWakeFd = -1;
  if (player) player->SetLostHandler(nullptr);
  for (int& fd : wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void TerminalHost::Impl::ApplyTerminalSize() {
  const TerminalSize reported = ReportedSize();
  if (reported.rows <= 0 || reported.cols <= 0) return;
  const TerminalSize held = LayoutSize(reported.rows, reported.cols);
  if (held.rows != LINES || held.cols != COLS) resizeterm(held.rows, held.cols);
}

void TerminalHost::Impl::Shutdown() {
  if (restored) return;
  restored = true;
  if (screen != nullptr) {
    // endwin puts back the cursor, the keypad, the colours, the main screen
    // and the terminal modes from before start-up.
    if (window != nullptr) delwin(window);
    window = nullptr;
    // A device still opening (a stalled sound server) is not waited for;
    // tones it had taken are lost, and the bell rings for them.
    if (player && player->Stop() && !options.noBell) beep();
    curs_set(1);
    std::string after = WholeScrollRegion();
    // The library turns its button reporting off; the extended form goes too.
    if (pointerOn) after += kPointerOff;
    endwin();
    if (!after.empty()) {
      [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, after.data(), after.size());
    }
    delscreen(screen);
    screen = nullptr;
  }
  gResetLength = 0;
  gHaveTermios = 0;
  UninstallSignals();
}

// --- display ---------------------------------------------------------------

// Lays the 80x25 screen out in the terminal as it is now: centred when the
// terminal is large enough, else a notice of the size needed. Returns true
// when the screen area must be drawn afresh.
bool TerminalHost::Impl::UpdateLayout() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  const Layout wanted =
      (rows >= tk::kRows && cols >= tk::kCols) ? Layout::kScreen : Layout::kNotice;
  if (wanted == layout && rows == termRows && cols == termCols) return false;
  layout = wanted;
  termRows = rows;
  termCols = cols;
  if (window != nullptr) delwin(window);
  window = nullptr;
  werase(stdscr);
  if (wanted == Layout::kScreen) {
    const TerminalCell origin = ScreenOrigin(rows, cols);
    window = newwin(tk::kRows, tk::kCols, origin.row, origin.col);
  }
  if (window == nullptr) {
    layout = Layout::kNotice;
    const std::string notice = NoticeText(rows, cols);
    const int width = static_cast<int>(notice.size());
    if (rows > 0 && width > 0)
      mvwaddnstr(stdscr, rows / 2, (cols - width) / 2, notice.c_str(), width);
  }
  wnoutrefresh(stdscr);
  shownValid = false;
  return true;
}

int TerminalHost::Impl::PairFor(std::uint8_t attr) {
  if (monochrome) return 0;
  const CellStyle& style = styles[attr];
  if (style.fg == defaultFg && style.bg == defaultBg) return 0;
  const int pair = alloc_pair(style.fg, style.bg);
  return pair < 0 ? 0 : pair;
}

void TerminalHost::Impl::DrawCell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  const CellStyle& style = styles[attr];
  // Every code is drawn as its glyph; none reaches the terminal as a control.
  const char32_t glyph = style.blank ? U' ' : frontends::Cp437ToUnicode(ch);
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  cchar_t cell{};
  setcchar(&cell, text, attrs, static_cast<short>(PairFor(attr)), nullptr);
  // The bottom-right cell reports ERR though it is drawn: not a failure.
  mvwadd_wch(window, row, col, &cell);
}

void TerminalHost::Impl::Show(const tk::Machine& machine) {
  if (restored) return;
  stale = false;
  UpdateLayout();
  if (layout == Layout::kScreen) {
    const auto page = machine.ActiveScreen();
    for (int row = 0; row < tk::kRows; ++row) {
      for (int col = 0; col < tk::kCols; ++col) {
        const std::size_t at = tk::CellOffset(row, col);
        if (shownValid && page[at] == shown[at] && page[at + 1] == shown[at + 1]) continue;
        DrawCell(row, col, page[at], page[at + 1]);
        shown[at] = page[at];
        shown[at + 1] = page[at + 1];
      }
    }
    shownValid = true;
    const bool cursorOn = machine.CursorVisible();
    leaveok(window, cursorOn ? FALSE : TRUE);
    wmove(window, machine.CursorRow(), machine.CursorCol());
    if (cursorState != (cursorOn ? 1 : 0)) {
      curs_set(cursorOn ? 1 : 0);
      cursorState = cursorOn ? 1 : 0;
    }
    wnoutrefresh(window);
  } else if (cursorState != 0) {
    curs_set(0);
    cursorState = 0;
  }
  if (repaint) {
    clearok(curscr, TRUE);
    repaint = false;
  }
  doupdate();
}

// --- input and time ----------------------------------------------------------

void TerminalHost::Impl::CheckQuit() {
  const int sig = gQuitSignal;
  if (sig != 0) {
    gQuitSignal = 0;
    throw tk::HostStop::BySignal(sig);
  }
}

// Reads everything the terminal has ready, without blocking, and hands the
// keys and pointer presses to the machine, in order. Returns true when a key
// was typed or a press put keys in the buffer.
bool TerminalHost::Impl::Drain(tk::Machine& machine) {
  // A resize is taken before the keys typed after it.
  if (gResized != 0) {
    gResized = 0;
    ApplyTerminalSize();
    stale = true;
    UpdateLayout();
  }
  std::vector<RawInput> batch = std::move(heldReport);
  heldReport.clear();
  const std::size_t held = batch.size();
  const tk::Micros restDue = MonotonicMicros() + kReportRestMicros;
  for (;;) {
    for (;;) {
      wint_t wc = 0;
      const int got = wget_wch(stdscr, &wc);
      if (got == ERR) break;
      batch.push_back(got == KEY_CODE_YES ? FromCurses(wc)
                                          : RawInput::Char(static_cast<char32_t>(wc)));
      if (batch.size() >= kMaxBatch) break;
    }
    // A pointer report that came in pieces is taken whole: its first piece
    // decoded alone would type its digits.
    if (batch.size() == held || batch.size() >= kMaxBatch || !EndsInsidePointerReport(batch)) {
      break;
    }
    if (!AwaitInput(restDue)) break;
  }
  if (batch.size() == held) {  // nothing new came
    heldReport = std::move(batch);
    return false;
  }
  // A piece held from before that what came now does not finish is dropped:
  // it is no key of the player's.
  if (held > 0 && !BeginsWithPointerReport(batch) && UnfinishedPointerReport(batch) != 0) {
    batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(held));
  }
  // A report whose rest is later than the wait allows (a slow link), or
  // past the end of a full batch, waits for it with the next input rather
  // than typing the rest's digits as keys. A piece as long as a batch is
  // no terminal's report, and holding it would leave no room to read more.
  if (const auto start = UnfinishedPointerReport(batch);
      start && batch.size() - *start < kMaxBatch) {
    heldReport.assign(batch.begin() + static_cast<std::ptrdiff_t>(*start), batch.end());
    batch.resize(*start);
  }
  if (batch.empty()) return false;
  const Decoded decoded = DecodeInput(batch);
  if (decoded.resized) stale = true;
  if (decoded.redraw) {
    repaint = true;
    stale = true;
  }
  // While the terminal is too small the player cannot see the game, so keys
  // typed at the notice are dropped rather than acted on unseen. A resize in
  // this same batch is taken first, so keys typed after it count.
  if (decoded.resized) UpdateLayout();
  if (layout == Layout::kNotice) return false;
  const std::size_t buffered = machine.KeysBuffered();
  std::size_t next = 0;
  const auto keysUpTo = [&](std::size_t end) {
    for (; next < end; ++next) machine.Input(decoded.keys[next]);
  };
  // Without pointer reporting asked for, a report that comes all the same
  // (left on by a program before) is not the player's press.
  for (const TerminalPress& press : decoded.presses) {
    keysUpTo(press.keysBefore);
    if (!pointerOn) continue;
    if (const auto cell = ScreenCellAt(termRows, termCols, press.at)) machine.Input(*cell);
  }
  keysUpTo(decoded.keys.size());
  // A press the game gives no meaning to is not a key typed.
  return !decoded.keys.empty() || machine.KeysBuffered() > buffered;
}

// Waits, until the host time `until` at the latest, for more input from the
// terminal; false when none came (or a signal came first).
bool TerminalHost::Impl::AwaitInput(tk::Micros until) {
  const tk::Micros left = until - MonotonicMicros();
  if (left <= 0) return false;
  const timespec timeout{static_cast<time_t>(left / 1'000'000),
                         static_cast<long>((left % 1'000'000) * 1000)};
  pollfd fd{};
  fd.fd = STDIN_FILENO;
  fd.events = POLLIN;
  return ppoll(&fd, 1, &timeout, nullptr) > 0 && (fd.revents & POLLIN) != 0;
}

// Blocks until input, a signal, or the host time `until` (no limit without).
void TerminalHost::Impl::Block(std::optional<tk::Micros> until) {
  timespec timeout{};
  timespec* timeoutPtr = nullptr;
  if (until) {
    const tk::Micros left = *until - MonotonicMicros();
    if (left <= 0) return;
    timeout.tv_sec = static_cast<time_t>(left / 1'000'000);
    timeout.tv_nsec = static_cast<long>((left % 1'000'000) * 1000);
    timeoutPtr = &timeout;
  }
  std::array<pollfd, 2> fds{};
  fds[0].fd = STDIN_FILENO;
  fds[0].events = POLLIN;
  fds[1].fd = wakePipe[0];
  fds[1].events = POLLIN;
  const int ready = ppoll(fds.data(), fds.size(), timeoutPtr, nullptr);
  if (ready <= 0) return;  // timeout, or a signal (EINTR): the caller looks again
  if ((fds[1].revents & POLLIN) != 0) {
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
    if (player && player->TakeLost() && !options.noBell && !restored) beep();
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw tk::HostStop::BySignal(SIGHUP);
  if ((fds[0].revents & POLLIN) != 0) {
    // Readable with nothing to read: the terminal has gone away.
    int pending = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending == 0)
      throw tk::HostStop::BySignal(SIGHUP);
  }
}

bool TerminalHost::Monochrome() const {
  return impl_->monochrome;
}

void TerminalHost::Present(const tk::Machine& machine) {
  impl_->Show(machine);
}

void TerminalHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  Impl& im = *impl_;
  if (im.restored) {
    // No terminal to read keys from: let the time pass, never spin.
    if (!deadline)
      throw tk::HostStop(tk::kExitFailure, "no keys can be read: the terminal was restored");
    Sleep(machine, *deadline - Now());
    return;
  }
  for (;;) {
    im.CheckQuit();
    const bool typed = im.Drain(machine);
    // A resize or Ctrl+L while waiting: show the screen again at once.
    if (im.stale) im.Show(machine);
    if (typed) return;
    if (deadline && Now() >= *deadline) return;
    im.Block(deadline);
  }
}

void TerminalHost::Poll(tk::Machine& machine) {
  Impl& im = *impl_;
  if (im.restored) return;
  im.CheckQuit();
  im.Drain(machine);
}

void TerminalHost::Sleep(tk::Machine& machine, tk::Micros duration) {
  Impl& im = *impl_;
  const tk::Micros end = Now() + duration;
  for (;;) {
    if (!im.restored) {
      im.CheckQuit();
      im.Drain(machine);  // keys typed meanwhile are buffered
    }
    if (Now() >= end) return;
    if (im.restored) {
      const tk::Micros left = end - Now();
      timespec ts{static_cast<time_t>(left / 1'000'000),
                  static_cast<long>((left % 1'000'000) * 1000)};
      nanosleep(&ts, nullptr);
      continue;
    }
    im.Block(end);
  }
}

tk::Micros TerminalHost::Now() {
  return MonotonicMicros();
}

double TerminalHost::SecondsSinceMidnight() {
  return frontends::LocalSecondsSinceMidnight();
}

void TerminalHost::Tone(int frequency, tk::Micros duration) {
  Impl& im = *impl_;
  if (im.player && im.player->Play(frequency, duration)) return;
  if (im.bellLimiter.Ring(frequency, Now(), duration) && !im.options.noBell && !im.restored) beep();
}

}  // namespace terminal
