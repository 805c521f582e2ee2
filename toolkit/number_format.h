// Numbers as text in a picture format ("###", "#.#", "###.##"): what
// PrintUsing prints, as a string, for the code that must format without a
// screen (a game's rules, a solver's report). Pure: no machine, no host.
#pragma once

#include <string>
#include <string_view>

namespace tk {

// The text of a picture format ("###", "#.#", "###.##", ...) for a value,
// exactly as PrintUsing prints it. Singles are passed widened to double, so
// they round as stored; halves round away from zero, and a value that rounds
// to zero has no sign. A value too wide for the field, by any number of
// places, prints as "%" and the number with just the places it needs
// ("%1000" under "###"); infinities and NaN print as "%INF", "%-INF" and
// "%NAN". Throws ProgramError for a format that is not "#"s, optionally
// followed by "." and more "#"s, with at least one "#".
std::string FormatUsing(std::string_view format, double value);

}  // namespace tk
