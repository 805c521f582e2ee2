#include "toolkit/number_format.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "toolkit/types.h"

namespace tk {

namespace {

// A picture format: `intPlaces` "#" before the point, then optionally "."
// and `decimals` more "#".
struct Picture {
  int intPlaces = 0;
  bool hasPoint = false;
  int decimals = 0;
  int Width() const { return intPlaces + (hasPoint ? decimals + 1 : 0); }
};

Picture ParsePicture(std::string_view format) {
  Picture pic;
  std::size_t i = 0;
  while (i < format.size() && format[i] == '#') ++i;
  pic.intPlaces = static_cast<int>(i);
  if (i < format.size() && format[i] == '.') {
    pic.hasPoint = true;
    ++i;
    const std::size_t first = i;
    while (i < format.size() && format[i] == '#') ++i;
    pic.decimals = static_cast<int>(i - first);
  }
  // Only the plain numeric field is supported: any other character, or a
  // format with no "#" at all, is a programming error.
  if (i != format.size() || pic.intPlaces + pic.decimals == 0) {
    throw ProgramError(kErrBadFormat, "PrintUsing: bad format \"" + std::string(format) + "\"");
  }
  return pic;
}

// The magnitude of `value` rounded half-up at its `decimals`-th decimal,
// working on its decimal expansion to 16 significant digits. Returns the
// whole part without leading zeros (empty for 0) and exactly `decimals`
// fraction digits.
void RoundDecimal(double magnitude, int decimals, std::string& whole, std::string& fraction) {
  // "d.ddddddddddddddde+XX": 16 significant digits and a decimal exponent.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.15e", magnitude);
  std::string mantissa;
  mantissa += buf[0];
  mantissa.append(buf + 2, 15);
  const int exponent = std::atoi(buf + 18);
  // Digits before the point: value = 0.mantissa x 10^(exponent + 1).
  const int point = exponent + 1;
  std::string digits;
  std::size_t intLen = 0;
  if (point <= 0) {
    digits.assign(static_cast<std::size_t>(-point), '0');
    digits += mantissa;
  } else {
    digits = mantissa;
    intLen = static_cast<std::size_t>(point);
    if (digits.size() < intLen) digits.append(intLen - digits.size(), '0');
  }
  const std::size_t keep = intLen + static_cast<std::size_t>(decimals);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  const bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) {
    std::size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++intLen;
    } else {
      ++digits[i - 1];
    }
  }
  whole = digits.substr(0, intLen);
  fraction = digits.substr(intLen);
  const std::size_t nonZero = whole.find_first_not_of('0');
  whole.erase(0, nonZero == std::string::npos ? whole.size() : nonZero);
}

}  // namespace

std::string FormatUsing(std::string_view format, double value) {
  const Picture pic = ParsePicture(format);
  if (!std::isfinite(value)) {
    // Never printed by the games; shown in the overflow form.
    if (std::isnan(value)) return "%NAN";
    return value < 0 ? "%-INF" : "%INF";
  }
  std::string whole;
  std::string fraction;
  RoundDecimal(std::fabs(value), pic.decimals, whole, fraction);
  // A value that rounds to zero prints without a sign.
  const bool negative =
      value < 0 && (!whole.empty() || fraction.find_first_not_of('0') != std::string::npos);
  const int k = static_cast<int>(whole.size());
  const int needed = k + (negative ? 1 : 0);

  std::string body;
  if (negative) body += '-';
  body += whole;
  if (needed < pic.intPlaces && k == 0) body += '0';
  if (pic.hasPoint) {
    body += '.';
    body += fraction;
  }
  if (needed <= pic.intPlaces) {
    const auto width = static_cast<std::size_t>(pic.Width());
    return std::string(width - body.size(), ' ') + body;
  }
  // Too wide for the field: "%" and the number with just the places it
  // needs. The same form serves however many places are missing.
  return "%" + body;
}

}  // namespace tk
