// terminal_probe: shows known cells through the terminal host (all 256
// codes, the 16 colours on every background, blink, a line of text and the
// cursor) and echoes each key as its (character, scan) pair, until Q or
// Escape. --crash crashes on purpose at the first key after the first
// frame, to check that the terminal is put back.
//
// A pointer press shows its screen cell ("Press: R,C") and counts as a key,
// except on the top row, where a press means nothing (as a press on a game's
// empty space does), so the probe keeps waiting.
//
// Options: --mono, --color, --no-bell, --no-mouse, --crash. B plays a tone; S makes a
// synchronised copy of the whole screen and shows how long it took; C
// computes for 30 s without waiting or drawing (to check that a quit signal
// ends a busy program).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/sound/tone_player.h"
#include "frontends/terminal/terminal_host.h"
#include "toolkit/exit_status.h"
#include "toolkit/host.h"
#include "toolkit/machine.h"

namespace {

constexpr int kCodesRow = 2;     // 8 rows of 32 codes
constexpr int kColoursRow = 11;  // 8 backgrounds, 16 foregrounds each
constexpr int kBlinkRow = 20;
constexpr int kTextRow = 21;
constexpr int kStatusRow = 23;

void Put(tk::Machine& machine, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  auto page = machine.Page(machine.ActivePage());
  const auto at = static_cast<std::size_t>(row * tk::kCols + col) * 2;
  if (at + 1 >= tk::kScreenBytes) return;
  page[at] = ch;
  page[at + 1] = attr;
}

void PutText(tk::Machine& machine, int row, int col, std::string_view text, std::uint8_t attr) {
  for (char c : text) Put(machine, row, col++, static_cast<std::uint8_t>(c), attr);
}

char Hex(int n) {
  return "0123456789ABCDEF"[n & 15];
}

void DrawScreen(tk::Machine& machine) {
  PutText(machine, 0, 0, "Terminal probe: every code, the colours, keys as (character,scan).",
          0x0F);
  PutText(machine, 0, 68, "Q/Esc quits", 0x07);
  for (int code = 0; code < 256; ++code) {
    const int row = kCodesRow + code / 32;
    if (code % 32 == 0) {
      Put(machine, row, 0, static_cast<std::uint8_t>(Hex(code >> 4)), 0x07);
      Put(machine, row, 1, '0', 0x07);
    }
    Put(machine, row, 4 + (code % 32) * 2, static_cast<std::uint8_t>(code), 0x07);
  }
  for (int bg = 0; bg < 8; ++bg) {
    const int row = kColoursRow + bg;
    Put(machine, row, 0, 'b', 0x07);
    Put(machine, row, 1, static_cast<std::uint8_t>(Hex(bg)), 0x07);
    for (int fg = 0; fg < 16; ++fg) {
      const auto attr = static_cast<std::uint8_t>(bg << 4 | fg);
      Put(machine, row, 4 + fg * 3, ' ', attr);
      Put(machine, row, 5 + fg * 3, static_cast<std::uint8_t>(Hex(fg)), attr);
      Put(machine, row, 6 + fg * 3, ' ', attr);
    }
  }
  PutText(machine, kBlinkRow, 0, "Blink:", 0x07);
  PutText(machine, kBlinkRow, 8, "yellow on black", 0x8E);
  PutText(machine, kBlinkRow, 25, "white on red", 0xCF);
  PutText(machine, kTextRow, 0, "Text:", 0x07);
  PutText(machine, kTextRow, 8, "The quick brown fox jumps over the lazy dog 0123456789", 0x1F);
  Put(machine, kTextRow, 63, 3, 0x1C);
  Put(machine, kTextRow, 64, 4, 0x1C);
  Put(machine, kTextRow, 65, 5, 0x10);
  Put(machine, kTextRow, 66, 6, 0x10);
  PutText(machine, kStatusRow, 0, "Key:", 0x07);
}

// What a press types: the key (0, 0), which the probe shows as the press.
constexpr tk::KeyCode kPressKey{0, 0};

void ShowPress(tk::Machine& machine, int count, tk::PointerPress press) {
  char text[48];
  std::snprintf(text, sizeof text, "#%-4d Press: %d,%d      ", count % 10000, press.row, press.col);
  PutText(machine, kStatusRow, 5, text, 0x07);
  machine.SetCursor(kStatusRow, 26);
}

void ShowKey(tk::Machine& machine, int count, tk::KeyCode key) {
  char text[48];
  std::snprintf(text, sizeof text, "#%-4d (%d,%d)      ", count % 10000, key.ascii, key.scan);
  PutText(machine, kStatusRow, 5, text, 0x07);
  machine.SetCursor(kStatusRow, 26);
}

// A synchronised copy of a whole screen, as the routines do it on a colour
// display: 2000 retrace waits, paced by the host's Sleep. Shows how long it took.
void PacedCopy(tk::Machine& machine) {
  const tk::Micros start = machine.Now();
  for (int cell = 0; cell < tk::kRows * tk::kCols; ++cell) machine.SyncCell();
  char text[48];
  std::snprintf(text, sizeof text, "paced copy: %lld ms   ",
                static_cast<long long>((machine.Now() - start) / 1000));
  PutText(machine, kStatusRow + 1, 0, text, 0x07);
}

}  // namespace

int main(int argc, char** argv) {
  terminal::TerminalOptions options;
  bool crash = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--mono") {
      options.forceMono = true;
    } else if (arg == "--color") {
      options.colorAlways = true;
    } else if (arg == "--no-bell") {
      options.noBell = true;
    } else if (arg == "--no-mouse") {
      options.pointer = false;
    } else if (arg == "--crash") {
      crash = true;
    } else {
      std::cerr << "usage: terminal_probe [--mono] [--color] [--no-bell] [--no-mouse] [--crash]\n";
      return 2;
    }
  }

  // The host stops (a quit signal, a terminal that cannot be used) inside
  // this block, and is gone, the terminal restored, after it.
  int quitSignal = 0;
  try {
    terminal::TerminalHost host(options, sound::MakeTonePlayer(false));
    tk::Machine machine(host);
    {
      DrawScreen(machine);
      machine.SetCursor(kStatusRow, 26);
      machine.SetCursorVisible(true);
      machine.Present();
      tk::PointerPress lastPress;
      machine.SetPointerHandler([&lastPress](const tk::PointerPress& press) {
        if (press.row == 1) return std::vector<tk::KeyCode>{};
        lastPress = press;
        return std::vector<tk::KeyCode>{kPressKey};
      });
      for (int count = 1;; ++count) {
        const tk::KeyCode key = machine.TakeKey();
        if (key == kPressKey) {
          ShowPress(machine, count, lastPress);
          continue;
        }
        if (crash) std::raise(SIGSEGV);
        if (key.ascii == 'q' || key.ascii == 'Q' || key.ascii == 27) break;
        if (key.ascii == 'b' || key.ascii == 'B') machine.PlayTone(880, 100'000);
        if (key.ascii == 's' || key.ascii == 'S') PacedCopy(machine);
        if (key.ascii == 'c' || key.ascii == 'C') {
          PutText(machine, kStatusRow + 1, 0, "computing", 0x07);
          machine.Present();
          const tk::Micros end = machine.Now() + 30'000'000;
          while (machine.Now() < end) {
          }
        }
        ShowKey(machine, count, key);
      }
    }
  } catch (const tk::HostStop& stop) {
    if (stop.HasReason()) std::cerr << "terminal_probe: " << stop.what() << "\n";
    if (stop.signal() == 0) return stop.status();
    quitSignal = stop.signal();
  }
  if (quitSignal != 0) {
    std::signal(quitSignal, SIG_DFL);
    std::raise(quitSignal);
    return tk::ExitBySignal(quitSignal);
  }
  return tk::kExitSuccess;
}
