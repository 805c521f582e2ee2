/*
 * Turns key-script text into the list of items a scripted player works through. ParseKeyScript
 * walks the text once: a plain character becomes a key, and the inside of a brace pair goes to
 * Named, which tries the key table, then F1 to F10, then waits and clicks. Bad text throws out of
 * the parse, so a caller gets the whole list or nothing.
 */
#include "frontends/headless/key_script.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "toolkit/scancodes.h"

namespace headless {

namespace {

struct NamedKey {
  std::string_view name;
  tk::KeyCode key;
};

// Names match exactly, capitals included. Keys that type no character have code 0 and are told
// apart by their scan code.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {13, tk::kScanEnter}},   {"Esc", {27, tk::kScanEscape}}, {"Tab", {9, tk::kScanTab}},
    {"Bksp", {8, tk::kScanBackspace}}, {"Up", {0, tk::kScanUp}},       {"Down", {0, tk::kScanDown}},
    {"Left", {0, tk::kScanLeft}},      {"Right", {0, tk::kScanRight}}, {"Home", {0, tk::kScanHome}},
    {"End", {0, tk::kScanEnd}},        {"PgUp", {0, tk::kScanPgUp}},   {"PgDn", {0, tk::kScanPgDn}},
    {"Ins", {0, tk::kScanIns}},        {"Del", {0, tk::kScanDel}},     {"{", {'{', 26}},
};

// A whole number with nothing after it, within [low, high].
std::optional<int> NumberIn(std::string_view digits, int low, int high) {
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars stops at the first character that is no digit, so "12x" would pass as 12 without
  // the test of end.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  if (n < low || n > high) return std::nullopt;
  return n;
}

// "R C": a cell of the screen, row first, one blank between.
std::optional<tk::PointerPress> ParsePress(std::string_view text) {
  // Splits at the first blank: "10 40" gives row 10, column 40. A second blank stays in the column
  // text, which from_chars then refuses.
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto row = NumberIn(text.substr(0, blank), 1, tk::kRows);
  const auto col = NumberIn(text.substr(blank + 1), 1, tk::kCols);
  if (!row || !col) return std::nullopt;
  return tk::PointerPress{*row, *col};
}

ScriptItem Named(std::string_view name) {
  ScriptItem item;
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) {
      item.key = k.key;
      return item;
    }
  }
  // A lone "F" or a number out of range, such as F11, falls through to the unknown-key error at
  // the end.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 10) {
      item.key = tk::FunctionKey(n);
      return item;
    }
  }
  if (name.starts_with("wait ")) {
    int n = 0;
    const std::string_view digits = name.substr(5);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec == std::errc() && end == digits.data() + digits.size() && n >= 0) {
      item.kind = ScriptItem::Kind::kTicks;
      item.ticks = n;
      return item;
    }
    throw std::invalid_argument("{wait N} needs N from 0 to 2147483647 clock ticks, not {" +
                                std::string(name) + "}");
  }
  if (name.starts_with("click ")) {
    if (const auto press = ParsePress(name.substr(6))) {
      item.kind = ScriptItem::Kind::kPress;
      item.press = *press;
      return item;
    }
    throw std::invalid_argument(
        "{click R C} needs a row R from 1 to 25 and a column C from 1 to 80, not {" +
        std::string(name) + "}");
  }
  throw std::invalid_argument("unknown key in script: {" + std::string(name) + "}");
}

}  // namespace

std::vector<ScriptItem> ParseKeyScript(std::string_view text) {
  std::vector<ScriptItem> items;
  std::int64_t ticks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') continue;
    if (c == '{') {
      // "{{}" is a literal brace.
      std::size_t close = text.find('}', i + 1);
      if (close == i + 1 && i + 2 < text.size() && text[i + 2] == '}') close = i + 2;
      if (close == std::string_view::npos) {
        throw std::invalid_argument("unclosed { in key script");
      }
      items.push_back(Named(text.substr(i + 1, close - i - 1)));
      // Keys and presses carry 0 ticks, so each item can be added. Testing after every item keeps
      // the sum below 2^40 + 2^31, far from overflow.
      ticks += items.back().ticks;
      if (ticks > kMaxScriptTicks) {
        throw std::invalid_argument("the key script's waits add up to more than " +
                                    std::to_string(kMaxScriptTicks) +
                                    " clock ticks (about 1900 years)");
      }
      // The loop's own ++i then steps past the closing brace.
      i = close;
      continue;
    }
    // Where char is signed, bytes above 127 are negative; the cast makes them 128 to 255, which
    // the range test refuses.
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 32 || code > 126) {
      throw std::invalid_argument("key script holds a character no key types");
    }
    ScriptItem item;
    item.key = tk::KeyForChar(code);
    items.push_back(item);
  }
  return items;
}

}  // namespace headless
