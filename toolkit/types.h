// Types shared by the toolkit, the hosts and both games.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace tk {

// A key as the keyboard BIOS reports it: character code (0 for keys without
// one, such as function and cursor keys) and scan code. F1..F10 are 59..68.
struct KeyCode {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// One text page of 80 x 25 cells, row after row, each cell a character code
// (code page 437) followed by its attribute byte.
inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr std::size_t kScreenBytes = 4000;
using ScreenImage = std::array<std::uint8_t, kScreenBytes>;

// Byte offset in a text page of the cell at row `row`, column `col`
// (0-based, as the hardware cursor counts): its character code, with the
// attribute byte right after it.
constexpr std::size_t CellOffset(int row, int col) {
  return (static_cast<std::size_t>(row) * kCols + static_cast<std::size_t>(col)) * 2;
}

// The sixteen text colours of an attribute's low nibble (the background
// takes 0-7), and the attribute bit that makes a colour blink when added to
// a foreground of 0-15 the way the console's colour routine takes it.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlink = 16;

// A cell buffer handed to a routine: the routine never writes outside it.
using CellBuffer = std::span<std::uint8_t>;
using ConstCellBuffer = std::span<const std::uint8_t>;

// An on-screen window description, twelve 16-bit fields in this order.
struct WindowSpec {
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;
  std::int16_t frameType = 0;
  std::int16_t fore = 0;
  std::int16_t back = 0;
  std::int16_t explode = 0;
  std::int16_t shadow = 0;
  std::int16_t titleColor = 0;
  std::int16_t page = 0;
  std::int16_t noSync = 0;
};

// Flags as the games store them.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// Thrown by EndProgram: unwinds to main, which exits with `status`.
class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int status) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "program exit"; }

 private:
  int status_;
};

// Error numbers of the toolkit's programming-error reports (ProgramError).
enum ConsoleError : int {
  kErrOutOfData = 4,        // ReadData past the last item
  kErrIllegalCall = 5,      // an argument outside its range
  kErrOverflow = 6,         // RoundToInt outside the 16-bit range
  kErrDivisionByZero = 11,  // Remainder with a divisor of 0
  kErrBadFormat = 13,       // PrintUsing format without "#"
};

// A programming error in a call to the console layer: a numbered report that
// ends the program (main prints it after the screen is restored).
class ProgramError : public std::runtime_error {
 public:
  ProgramError(int number, const std::string& message)
      : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace tk
