#include "frontends/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "frontends/common/cp437.h"
#include "toolkit/scancodes.h"

namespace terminal {

namespace {

constexpr char32_t kEsc = 27;

// The keyboard BIOS codes of the function keys the terminal numbers F1..F60
// (F13-F24 are Shift+F1-F12, F25-F36 Ctrl+, F49-F60 Alt+, as xterm-like
// terminals number them). Scan 0 for keys the BIOS has no code for.
std::uint8_t FunctionScan(int n) {
  if (n >= 1 && n <= 10) return tk::FunctionKey(n).scan;              // F1-F10: 59-68
  if (n == 11 || n == 12) return static_cast<std::uint8_t>(122 + n);  // 133, 134
  if (n >= 13 && n <= 22) return static_cast<std::uint8_t>(71 + n);   // Shift: 84-93
  if (n == 23 || n == 24) return static_cast<std::uint8_t>(112 + n);  // 135, 136
  if (n >= 25 && n <= 34) return static_cast<std::uint8_t>(69 + n);   // Ctrl: 94-103
  if (n == 35 || n == 36) return static_cast<std::uint8_t>(102 + n);  // 137, 138
  if (n >= 49 && n <= 58) return static_cast<std::uint8_t>(55 + n);   // Alt: 104-113
  if (n == 59 || n == 60) return static_cast<std::uint8_t>(80 + n);   // 139, 140
  return 0;
}

std::optional<tk::KeyCode> SpecialKey(const RawInput& in) {
  switch (in.special) {
    case Special::kEnter:
      return tk::KeyCode{13, tk::kScanEnter};
    case Special::kBackspace:
      return tk::KeyCode{8, tk::kScanBackspace};
    case Special::kBackTab:
      return tk::ExtendedKey(tk::kScanTab);
    case Special::kUp:
      return tk::ExtendedKey(tk::kScanUp);
    case Special::kDown:
      return tk::ExtendedKey(tk::kScanDown);
    case Special::kLeft:
      return tk::ExtendedKey(tk::kScanLeft);
    case Special::kRight:
      return tk::ExtendedKey(tk::kScanRight);
    case Special::kHome:
      return tk::ExtendedKey(tk::kScanHome);
    case Special::kEnd:
      return tk::ExtendedKey(tk::kScanEnd);
    case Special::kPageUp:
      return tk::ExtendedKey(tk::kScanPgUp);
    case Special::kPageDown:
      return tk::ExtendedKey(tk::kScanPgDn);
    case Special::kInsert:
      return tk::ExtendedKey(tk::kScanIns);
    case Special::kDelete:
      return tk::ExtendedKey(tk::kScanDel);
    case Special::kKeypadCentre:
      return tk::ExtendedKey(76);
    case Special::kFunction: {
      const std::uint8_t scan = FunctionScan(in.number);
      if (scan == 0) return std::nullopt;
      return tk::ExtendedKey(scan);
    }
    case Special::kNone:
    case Special::kResize:
    case Special::kPointer:
    case Special::kUnknown:
      break;
  }
  return std::nullopt;
}

// An ordinary character typed on its own.
std::optional<tk::KeyCode> CharKey(char32_t c) {
  switch (c) {
    case 10:
    case 13:
      return tk::KeyCode{13, tk::kScanEnter};
    case 8:
    case 127:
      return tk::KeyCode{8, tk::kScanBackspace};
    case 0:
      return std::nullopt;
    default:
      break;
  }
  if (c < 127) return tk::KeyForChar(static_cast<std::uint8_t>(c));
  // A character of a local keyboard layout: its code page 437 code, if any.
  for (int code = 128; code < 256; ++code) {
    if (frontends::Cp437ToUnicode(static_cast<std::uint8_t>(code)) == c) {
      return tk::KeyCode{static_cast<std::uint8_t>(code), 0};
    }
  }
  return std::nullopt;
}

// Skips an escape sequence that starts at `at` (ESC [ or ESC O); returns the
// index after it, or std::nullopt when the input there is no such sequence.
std::optional<std::size_t> SkipSequence(std::span<const RawInput> batch, std::size_t at) {
  const std::size_t n = batch.size();
  if (at + 1 >= n || batch[at + 1].special != Special::kNone) return std::nullopt;
  const char32_t intro = batch[at + 1].ch;
  if (intro == 'O') {
    if (at + 2 >= n || batch[at + 2].special != Special::kNone) return std::nullopt;
    return at + 3;
  }
  if (intro != '[') return std::nullopt;
  // Control sequence: parameter and intermediate bytes, then a final byte.
  std::size_t i = at + 2;
  while (i < n && batch[i].special == Special::kNone && batch[i].ch >= 0x20 &&
         batch[i].ch <= 0x3F) {
    ++i;
  }
  if (i < n && batch[i].special == Special::kNone && batch[i].ch >= 0x40 && batch[i].ch <= 0x7E) {
    ++i;
  }
  return i;
}

bool IsChar(const RawInput& in, char32_t c) {
  return in.special == Special::kNone && in.ch == c;
}

// An extended pointer report that starts at `at` (ESC [ < b ; x ; y, then M
// for a button going down or m for one coming up): where it ends, and the
// press it reports, if it is one. std::nullopt when the input there is not
// such a report.
struct PointerReport {
  std::size_t end = 0;
  std::optional<TerminalCell> press;
};

std::optional<PointerReport> ReadPointerReport(std::span<const RawInput> batch, std::size_t at) {
  const std::size_t n = batch.size();
  if (at + 2 >= n || !IsChar(batch[at + 1], '[') || !IsChar(batch[at + 2], '<')) {
    return std::nullopt;
  }
  // Numbers past any terminal's size are held there, never overflowing.
  constexpr long kHeld = 1'000'000;
  std::array<long, 3> numbers{};
  std::size_t count = 0;
  bool digits = false;
  for (std::size_t i = at + 3; i < n; ++i) {
    if (batch[i].special != Special::kNone) return std::nullopt;
    const char32_t c = batch[i].ch;
    if (c >= '0' && c <= '9') {
      numbers[count] = std::min(numbers[count] * 10 + static_cast<long>(c - '0'), kHeld);
      digits = true;
      continue;
    }
    if (c == ';') {
      if (!digits || count == 2) return std::nullopt;
      ++count;
      digits = false;
      continue;
    }
    if ((c != 'M' && c != 'm') || !digits || count != 2) return std::nullopt;
    PointerReport report;
    report.end = i + 1;
    // The low two bits name the button (0: the first), 4, 8 and 16 are
    // Shift, Alt and Ctrl; 32 (motion) and 64 (the wheel) are not presses.
    constexpr long kModifiers = 4 | 8 | 16;
    const long button = numbers[0] & ~kModifiers;
    const long col = numbers[1];
    const long row = numbers[2];
    if (c == 'M' && button == 0 && col >= 1 && row >= 1) {
      report.press = TerminalCell{static_cast<int>(row - 1), static_cast<int>(col - 1)};
    }
    return report;
  }
  return std::nullopt;
}

}  // namespace

Decoded DecodeInput(std::span<const RawInput> batch) {
  Decoded out;
  std::size_t i = 0;
  while (i < batch.size()) {
    const RawInput& in = batch[i];
    if (in.special == Special::kResize) {
      out.resized = true;
      ++i;
      continue;
    }
    if (in.special == Special::kPointer) {
      out.presses.push_back(TerminalPress{in.at, out.keys.size()});
      ++i;
      continue;
    }
    if (in.special != Special::kNone) {
      if (auto key = SpecialKey(in)) out.keys.push_back(*key);
      ++i;
      continue;
    }
    if (in.ch == 12) {  // Ctrl+L
      out.redraw = true;
      ++i;
      continue;
    }
    if (in.ch != kEsc) {
      if (auto key = CharKey(in.ch)) out.keys.push_back(*key);
      ++i;
      continue;
    }
    // Escape: what follows it in the same batch came with it.
    if (i + 1 < batch.size() && batch[i + 1].special == Special::kNone) {
      const char32_t next = batch[i + 1].ch;
      if (next >= '0' && next <= '9') {  // Alt+1..Alt+0: F1..F10
        out.keys.push_back(tk::FunctionKey(next == '0' ? 10 : static_cast<int>(next - '0')));
        i += 2;
        continue;
      }
      if (const auto report = ReadPointerReport(batch, i)) {
        if (report->press) out.presses.push_back(TerminalPress{*report->press, out.keys.size()});
        i = report->end;
        continue;
      }
      if (auto end = SkipSequence(batch, i)) {
        i = *end;
        continue;
      }
      const char32_t lower = (next >= 'A' && next <= 'Z') ? next + 32 : next;
      if (lower >= 'a' && lower <= 'z') {  // Alt+letter: no character, the letter's scan
        out.keys.push_back(tk::ExtendedKey(tk::KeyForChar(static_cast<std::uint8_t>(lower)).scan));
        i += 2;
        continue;
      }
    }
    out.keys.push_back(tk::KeyCode{27, tk::kScanEscape});
    ++i;
  }
  return out;
}

std::optional<std::size_t> UnfinishedPointerReport(std::span<const RawInput> batch) {
  // Back over the report's digits and semicolons to the ESC [ < before them.
  std::size_t at = batch.size();
  while (at > 0 && batch[at - 1].special == Special::kNone &&
         ((batch[at - 1].ch >= '0' && batch[at - 1].ch <= '9') || batch[at - 1].ch == ';')) {
    --at;
  }
  if (at >= 3 && IsChar(batch[at - 3], kEsc) && IsChar(batch[at - 2], '[') &&
      IsChar(batch[at - 1], '<')) {
    return at - 3;
  }
  // ESC [ at the very end: the report's first two bytes.
  if (at == batch.size() && at >= 2 && IsChar(batch[at - 2], kEsc) && IsChar(batch[at - 1], '[')) {
    return at - 2;
  }
  return std::nullopt;
}

bool EndsInsidePointerReport(std::span<const RawInput> batch) {
  return UnfinishedPointerReport(batch).has_value();
}

bool BeginsWithPointerReport(std::span<const RawInput> batch) {
  return !batch.empty() && IsChar(batch[0], kEsc) && ReadPointerReport(batch, 0).has_value();
}

}  // namespace terminal
