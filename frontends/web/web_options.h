// The options of a game page, taken from its address: ?seed=7, ?mono,
// ?mute and ?tail=/b mean what --seed, --mono, --mute and the command tail
// mean on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

struct WebOptions {
  std::optional<std::uint64_t> seed;
  bool mono = false;
  bool mute = false;
  // ?undo: what --undo means to VALDOR.
  bool undo = false;
  std::string tail;
};

// `items` are the address's query parameters as "name=value", already
// percent-decoded (a bare "?mono" comes as "mono="). A flag is on when
// given with no value or with 1, on, yes or true, off with 0, off, no or
// false. Names the games do not know are left alone: a shared link may
// carry parameters of its own. Returns false with a message on a bad value.
bool ParseWebOptions(const std::vector<std::string>& items, WebOptions& out, std::string& error);

}  // namespace web
