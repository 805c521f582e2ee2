/*
 * Turns a page's query parameters into a WebOptions, or into one message for the screen. The value
 * parsers write their result only on success; otherwise they set the error, which ends the parse
 * at once. Rules between options are checked after the last parameter, so the order in the address
 * does not matter. Names and values quoted in messages go through Shown, and ScreenLines breaks a
 * long message into lines.
 */
#include "frontends/web/web_options.h"

#include <charconv>
#include <system_error>

namespace web {

namespace {

// Short enough for one screen line, however long the value.
constexpr std::size_t kShown = 20;

bool ParseFlag(std::string_view name, std::string_view value, bool& out, std::string& error) {
  if (value.empty() || value == "1" || value == "on" || value == "yes" || value == "true") {
    out = true;
    return true;
  }
  if (value == "0" || value == "off" || value == "no" || value == "false") {
    out = false;
    return true;
  }
  error = std::string(name) + " is on or off, not '" + Shown(value) + "'";
  return false;
}

// Digits only, as on the command line: from_chars alone would take a sign.
bool ParseSeed(std::string_view value, std::uint64_t& out, std::string& error) {
  const char* first = value.data();
  const char* last = first + value.size();
  std::uint64_t n = 0;
  const auto [end, failure] = std::from_chars(first, last, n);
  const bool digitsOnly = !value.empty() && (value.front() >= '0' && value.front() <= '9');
  // A number too large sets failure, and trailing text, as in 12x, leaves end short of last; both
  // are refused rather than read in part.
  if (!digitsOnly || failure != std::errc() || end != last) {
    error = "seed must be 0 to 18446744073709551615, not '" + Shown(value) + "'";
    return false;
  }
  out = n;
  return true;
}

// A date of the daily game, YYYY-MM-DD from day 1 on.
bool ParseDailyDate(std::string_view value, std::optional<tk::Date>& out, std::string& error) {
  const std::optional<tk::Date> date = tk::ParseDate(value);
  if (!date) {
    error = "date must be YYYY-MM-DD, not '" + Shown(value) + "'";
    return false;
  }
  if (!tk::DailyNumber(*date)) {
    error = tk::BeforeFirstDayMessage(*date);
    return false;
  }
  out = date;
  return true;
}

}  // namespace

std::string Shown(std::string_view text) {
  std::string shown;
  std::size_t taken = 0;
  for (const char c : text) {
    // Tested before the next character is added, so a text of exactly 20 is shown whole and the
    // dots mean that something was left out. The count is of source bytes: 20 escaped ones take 60
    // columns.
    if (taken == kShown) return shown + "...";
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '%') {
      shown += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      shown += '%';
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    }
    ++taken;
  }
  return shown;
}

std::vector<std::string> ScreenLines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    // Searching from index width, one past the last character that fits, lets a line be filled
    // exactly: with width 5, "hello world" is cut at 5 into "hello" and "world".
    std::size_t cut = text.rfind(' ', width);
    // A blank at index 0 does not count as a break, since cutting there would give an empty line.
    const bool atBlank = cut != std::string_view::npos && cut > 0;
    if (!atBlank) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(atBlank ? cut + 1 : cut);
  }
  lines.emplace_back(text);
  return lines;
}

std::string OptionNames(AddressNames names) {
  std::string text = "seed, mono, mute, hints";
  if (names.undo) text += ", undo";
  if (names.tail) text += ", tail";
  return text + ", daily, date";
}

bool ParseWebOptions(const std::vector<std::string>& items, WebOptions& out, std::string& error,
                     AddressNames names) {
  // Filled apart from out, so a failed parse leaves the caller's options as they were.
  WebOptions options;
  for (const std::string& item : items) {
    const std::size_t eq = item.find('=');
    const std::string_view name = std::string_view(item).substr(0, eq);
    const std::string_view value =
        eq == std::string::npos ? std::string_view() : std::string_view(item).substr(eq + 1);
    if (name == "seed") {
      std::uint64_t seed = 0;
      if (!ParseSeed(value, seed, error)) return false;
      options.seed = seed;
    } else if (name == "mono") {
      if (!ParseFlag(name, value, options.mono, error)) return false;
    } else if (name == "hints") {
      if (!ParseFlag(name, value, options.hints, error)) return false;
    } else if (name == "mute") {
      if (!ParseFlag(name, value, options.mute, error)) return false;
    } else if (name == "undo" && names.undo) {
      // With names.undo false the name falls through to the error at the end, like a misspelt one.
      if (!ParseFlag(name, value, options.undo, error)) return false;
    } else if (name == "tail" && names.tail) {
      options.tail = std::string(value);
    } else if (name == "daily") {
      if (!ParseFlag(name, value, options.daily, error)) return false;
    } else if (name == "date") {
      if (!ParseDailyDate(value, options.date, error)) return false;
    } else {
      // The names it takes go on a line of their own (OptionNames): with
      // them this one would not fit the screen's width.
      error = "no option '" + Shown(name) + "'";
      return false;
    }
  }
  // An optional seed tells seed=0 from no seed, so daily&seed=0 is refused, while daily=0&seed=7
  // passes.
  if (options.daily && options.seed) {
    error = "daily plays the day's game, which takes no seed";
    return false;
  }
  if (options.date && !options.daily) {
    error = "date goes with daily (?daily&date=YYYY-MM-DD)";
    return false;
  }
  out = options;
  return true;
}

}  // namespace web
