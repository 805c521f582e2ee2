// The stored text list: read forward once at start-up, first the 20 lines
// of the help page (rows 3 to 22), then the five lines of the title
// screen's credits. Every line is quoted so that its leading blanks and its
// commas belong to it; "" is an empty line.
#include <string_view>

#include "solitaire/valdor.h"

namespace solitaire {

const std::string_view kTextList =
    R"list("   The object of the game is to move every card from the tableau"
"to the foundation, building each suit up from Ace to King."
""
"   The deal makes 18 piles: 17 of three cards and one of a single"
"card. On the tableau you build down by suit, so the seven of"
"spades may go onto the eight of spades. Only the top (right-most)"
"card of a pile moves, either to the foundation or onto another"
"tableau pile. Kings can only move to the foundation."
""
"   A move is two characters: 7S means the seven of spades. The"
"foundation is tried first, then the tableau. Once a seven goes"
"to its foundation, the eight, nine and so on follow by themselves"
"whenever they lie on top of a pile."
""
"   Two reshuffles are allowed: type S at the prompt to reshuffle."
"After the final one you may move a single card from anywhere in a"
"pile, to the foundation or onto a top card of the tableau, under"
"the rules above."
""
"   Tens, Jacks, Queens and Kings are typed as T, J, Q and K."
"Written by"
"the contributors"
"How to play:"
"see the README"
"Rel. 3.0  9/89"
)list";

}  // namespace solitaire
