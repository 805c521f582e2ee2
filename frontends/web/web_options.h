// The options of a game page, taken from its address: ?seed=7, ?mono,
// ?mute, ?hints, ?tail=/b, ?daily and ?date=YYYY-MM-DD mean what --seed,
// --mono, --mute, --hints, the command tail, --daily and --date mean on the
// command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/daily.h"

namespace web {

struct WebOptions {
  std::optional<std::uint64_t> seed;
  bool mono = false;
  bool mute = false;
  bool hints = false;
  // ?undo: what --undo means to VALDOR.
  bool undo = false;
  std::string tail;
  // ?daily: the day's game; ?date=YYYY-MM-DD with it, another day's.
  bool daily = false;
  std::optional<tk::Date> date;
};

// The names of the address only some games take: ?undo and ?tail= are
// VALDOR's, as --undo and a command tail are on its command line only.
struct AddressNames {
  bool undo = true;
  bool tail = true;
};

// `items` are the address's query parameters as "name=value", already
// percent-decoded ('+' stays '+'; a bare "?mono" comes as "mono="). A flag
// is on when given with no value or with 1, on, yes or true, off with 0,
// off, no or false. Returns false with a message on a bad value or a name
// the game does not know (a misspelt option would otherwise start a game
// the player did not ask for), `names` saying which of undo and tail it
// takes.
bool ParseWebOptions(const std::vector<std::string>& items, WebOptions& out, std::string& error,
                     AddressNames names = {});

// `text` in lines of at most `width` characters for the screen, broken at
// the last blank that fits (the blank dropped), or inside a word longer than
// a line.
std::vector<std::string> ScreenLines(std::string_view text, std::size_t width = 78);

// The names a game's address takes, for the line the page shows under a
// bad address's message: "seed, mono, mute, hints, undo, tail, daily, date"
// for VALDOR.
std::string OptionNames(AddressNames names = {});

// `text` as the address had it, for a message on the screen: printable ASCII
// as it is, '%' and every other byte (a UTF-8 character's among them) as
// %XX, cut after 20 characters of the text with "...".
std::string Shown(std::string_view text);

}  // namespace web
