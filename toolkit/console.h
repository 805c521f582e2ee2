// The console layer: a cursor with pending wrap and current colours, printing
// at the cursor with the fit rule, line ends and the row-24 scroll, formatted
// numbers, the clock, the speaker, the command tail and program exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/machine.h"
#include "toolkit/number_format.h"
#include "toolkit/types.h"

namespace tk {

class Console {
 public:
  explicit Console(Machine& machine);

  Machine& machine() { return machine_; }

  // Screen and printing. Rows 1-25, columns 1-80; omitted arguments keep
  // the current value. cursorOn: 0 hides, 1 shows. Every character code,
  // 0-31 included, prints as its glyph in one cell.
  void Locate(std::optional<int> row, std::optional<int> col = std::nullopt,
              std::optional<int> cursorOn = std::nullopt);
  void SetColor(std::optional<int> fore, std::optional<int> back = std::nullopt);
  void ClearScreen();
  void PrintText(std::string_view text, bool lineEnd = false);
  void PrintNumber(int n, bool lineEnd = false);
  void PrintSpaces(int n);
  void PrintTab(int n);
  void PrintUsing(std::string_view format, std::int16_t value, bool lineEnd = false);
  void PrintUsing(std::string_view format, float value, bool lineEnd = false);
  void LineEnd();
  int ScreenChar(int row, int col, int wantAttr);

  // The attribute printed characters get now.
  std::uint8_t CurrentAttr() const;
  bool PendingWrap() const { return pendingWrap_; }

  // Other services.
  float TimerSeconds();
  // Speaker at freq Hz for ticks clock ticks (fractions allowed, 0..65535;
  // freq 0 is silence, a negative freq is refused like a bad duration).
  void PlayTone(int freq, float ticks);
  // Text after the program name, leading blanks removed, a-z made A-Z.
  std::string CommandTail() const;
  // Ends the program with status 0 (throws ProgramExit; the screen stays).
  [[noreturn]] void EndProgram();

 private:
  void PutChar(std::uint8_t ch);
  void PrintItem(std::string_view item);

  Machine& machine_;
  int fore_ = 7;
  int back_ = 0;
  bool pendingWrap_ = false;
};

}  // namespace tk
