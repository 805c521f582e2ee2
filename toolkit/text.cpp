/*
 * Slices, searches, pads and converts byte strings using 1-based positions and int counts.
 * Arguments are checked while they are still ints: IllegalCall throws a ProgramError for a bad
 * one, and Count turns a good one into the unsigned size the standard library takes. A count that
 * runs past the end of the text is cut to what is there. The functions share no state, and SetMid
 * alone changes an argument.
 */
#include "toolkit/text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "toolkit/types.h"

namespace tk {

namespace {

[[noreturn]] void IllegalCall(const char* routine, const char* what, long value) {
  throw ProgramError(kErrIllegalCall, std::string(routine) + ": " + what + " " +
                                          std::to_string(value) + " is out of range");
}

// Needs n >= 0: a negative value would turn into a huge size, so callers check first.
std::size_t Count(int n) {
  return static_cast<std::size_t>(n);
}

}  // namespace

std::string Concat(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a);
  out.append(b);
  return out;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Characters compare as codes 0-255, whatever the sign of char.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int Length(std::string_view s) {
  // Strings of this layer are far shorter than INT_MAX; clamp rather than wrap.
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
  return static_cast<int>(std::min(s.size(), kMax));
}

std::string LeftOf(std::string_view s, int n) {
  if (n < 0) IllegalCall("LeftOf", "count", n);
  return std::string(s.substr(0, Count(n)));
}

std::string MidOf(std::string_view s, int start, int n) {
  if (start < 1) IllegalCall("MidOf", "start", start);
  if (n < 0) IllegalCall("MidOf", "count", n);
  const std::size_t from = Count(start - 1);
  // substr throws when from exceeds the size, so a start past the end is answered here with an
  // empty string.
  if (from >= s.size()) return {};
  return std::string(s.substr(from, Count(n)));
}

void SetMid(std::string& s, int start, std::string_view t) {
  // The start must name an existing character, so an empty s is reported for every start.
  if (start < 1 || start > Length(s)) IllegalCall("SetMid", "start", start);
  const std::size_t from = Count(start - 1);
  // What does not fit is dropped: with s = "ABCDE", start 4 and t = "XYZ", from is 3 and n is 2,
  // giving "ABCXY".
  const std::size_t n = std::min(t.size(), s.size() - from);
  s.replace(from, n, t.substr(0, n));
}

int FindText(std::string_view a, std::string_view b) {
  // Tested before b, so an empty a gives 0 even when b is empty too.
  if (a.empty()) return 0;
  if (b.empty()) return 1;
  const std::size_t at = a.find(b);
  if (at == std::string_view::npos) return 0;
  return static_cast<int>(at) + 1;
}

int CharCode(std::string_view s) {
  if (s.empty()) {
    throw ProgramError(kErrIllegalCall, "CharCode: the string is empty");
  }
  // Without the unsigned step, codes 128-255 would come out negative where char is signed.
  return static_cast<unsigned char>(s.front());
}

std::string CharOf(int n) {
  if (n < 0 || n > 255) IllegalCall("CharOf", "code", n);
  return std::string(1, static_cast<char>(static_cast<unsigned char>(n)));
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only a-z change; codes 128-255 are left alone whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string TrimLeft(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first));
}

std::string NumberText(long n) {
  // std::to_string handles the most negative long without overflow.
  std::string digits = std::to_string(n);
  // Zero takes the blank as well, giving " 0".
  if (n >= 0) digits.insert(digits.begin(), ' ');
  return digits;
}

std::string Spaces(int n) {
  if (n < 0) IllegalCall("Spaces", "count", n);
  return std::string(Count(n), ' ');
}

std::string RepeatChar(int n, int code) {
  if (n < 0) IllegalCall("RepeatChar", "count", n);
  if (code < 0 || code > 255) IllegalCall("RepeatChar", "code", code);
  return std::string(Count(n), static_cast<char>(static_cast<unsigned char>(code)));
}

std::string Fixed(std::string_view text, int n) {
  if (n < 0) IllegalCall("Fixed", "length", n);
  std::string out(text.substr(0, Count(n)));
  out.resize(Count(n), ' ');
  return out;
}

// Rounds down first, then adds 1 when the rest is over a half, or is exactly a half and the floor
// is odd: 2.5 stays 2, 3.5 becomes 4, and -2.5 has floor -3 and becomes -2.
std::int16_t RoundToInt(double x) {
  double r = std::floor(x);
  const double rest = x - r;  // exact for a double and its floor
  if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // NaN fails both comparisons and is reported too.
  if (!(r >= -32768.0 && r <= 32767.0)) {
    // The range is tested after rounding: -32768.5 becomes -32768 and passes, while 32767.5
    // becomes 32768 and is reported.
    throw ProgramError(kErrOverflow,
                       "RoundToInt: " + std::to_string(x) + " is outside the 16-bit range");
  }
  return static_cast<std::int16_t>(r);
}

double FloorOf(double x) {
  return std::floor(x);
}

long Remainder(long a, long b) {
  if (b == 0) {
    throw ProgramError(kErrDivisionByZero,
                       "Remainder: " + std::to_string(a) + " mod 0 divides by zero");
  }
  // The most negative long mod -1 overflows in the division; the result is 0.
  if (b == -1) return 0;
  return a % b;  // C++ truncates, so the result has the sign of a
}

}  // namespace tk
