// The options of a game page, taken from its address: ?seed=7, ?mono,
// ?mute, ?tail=/b, ?daily and ?date=YYYY-MM-DD mean what --seed, --mono,
// --mute, the command tail, --daily and --date mean on the command line.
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
  std::string tail;
  // ?daily: the day's game; ?date=YYYY-MM-DD with it, another day's.
  bool daily = false;
  std::optional<tk::Date> date;
};

// `items` are the address's query parameters as "name=value", already
// percent-decoded (a bare "?mono" comes as "mono="). A flag is on when
// given with no value or with 1, on, yes or true, off with 0, off, no or
// false. Names the games do not know are left alone: a shared link may
// carry parameters of its own. Returns false with a message on a bad value.
bool ParseWebOptions(const std::vector<std::string>& items, WebOptions& out, std::string& error);

}  // namespace web
