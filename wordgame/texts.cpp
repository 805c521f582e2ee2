// The stored text list of the word game: the lines of the three help pages
// (17, 19 and 16 lines, written at column 10 from row 3), then the seven
// lines of the title notice. Every item is quoted, so commas stay in the
// text and an empty line is an item of its own.
#include <string_view>

#include "wordgame/zephor.h"

namespace wordgame {

// Joins adjacent literals into one constant text of 59 lines, each a quoted item ended by a
// newline, with nothing in the data to mark where a page or the notice begins. The sections are
// told apart by line count alone: items 1 to 17, 18 to 36, 37 to 52 and 53 to 59, empty ones
// included, so adding or dropping a line shifts everything after it. The byte \xF9 is a single
// character outside ASCII, and a hex digit typed straight after it would be read as part of the
// escape. The costs of 3 and 2 points are plain prose here and do not follow a change in the
// scoring.
const std::string_view kStoredText =
    // How to play
    "\"First a secret six-letter word is chosen. The computer can pick it\"\n"
    "\"from its dictionary, or a player can type it in. A typed word lets\"\n"
    "\"two or more players compete on the same secret and compare their\"\n"
    "\"scores afterwards.\"\n"
    "\"\"\n"
    "\"Then you type six-letter words, one guess at a time, until you have\"\n"
    "\"found the secret. After each guess the game shows how many of its\"\n"
    "\"letters stand in the correct position. A right letter in a wrong\"\n"
    "\"place counts for nothing.\"\n"
    "\"\"\n"
    "\"Finding the word takes well-considered guesses, logic and a good\"\n"
    "\"vocabulary. Luck helps only at the start, when you know nothing\"\n"
    "\"about the secret yet.\"\n"
    "\"\"\n"
    "\"Fewer than 15 tries is an excellent result. A hard word can take 40\"\n"
    "\"guesses or more, and there is no limit on the number of guesses:\"\n"
    "\"keep going until the secret is yours.\"\n"
    // Strategy
    "\"A hit is a correct letter in its correct spot, and nothing else.\"\n"
    "\"Say the secret word is SCREAM. The guess CREAMS holds the very same\"\n"
    "\"letters, yet it scores no hits at all, since not one of them stands\"\n"
    "\"where it stands in SCREAM. The guess SCRIMP scores three hits: its\"\n"
    "\"S, C and R are in their right places, while its I, M and P are\"\n"
    "\"not.\"\n"
    "\"\"\n"
    "\"Your first hits are mostly luck, so vary the kinds of words you try\"\n"
    "\"early on: other vowels, other endings, common and rare letters.\"\n"
    "\"Once a guess has some hits, work letter by letter: change one\"\n"
    "\"letter of a guess and watch how the count moves. Suppose the guess\"\n"
    "\"AIDING scores one hit, and you try AILING next, which differs only\"\n"
    "\"in its third letter. The new count tells you about that letter and\"\n"
    "\"about all the others:\"\n"
    "\"\"\n"
    "\"One hit again: neither D nor L is correct in the third spot.\"\n"
    "\"No hits: D is correct, and every other letter of AIDING is wrong\"\n"
    "\"in its place.\"\n"
    "\"Two hits: L is correct in the third spot, and D is not.\"\n"
    // Scoring
    "\"Your score for a word has two elements.\"\n"
    "\"\"\n"
    "\"The first element is your guesses. Every word starts with a value\"\n"
    "\"of 100 points. Each guess that is not in the dictionary costs 3\"\n"
    "\"points; a guess found in the dictionary costs only 2, to encourage\"\n"
    "\"real words. The winning guess costs nothing, and a word never\"\n"
    "\"scores less than 0. A guess that the dictionary knows gets the\"\n"
    "\"dictionary mark next to its hit count, as in this line:\"\n"
    "\"          Guess  7  SCREAM  1 \xF9\"\n"
    "\"(one letter in place, and SCREAM is a word the game knows).\"\n"
    "\"\"\n"
    "\"The second element is the difficulty of the secret word. Unusual\"\n"
    "\"letters (such as X, Z, J and Q), double letters, or only one vowel\"\n"
    "\"make a word harder and raise its difficulty from 1.0 up to 2.0.\"\n"
    "\"When the word is guessed, your score is multiplied by the\"\n"
    "\"difficulty to give the total score for the word.\"\n"
    // Title notice
    "\"This game is free to copy and to share. Pass it\"\n"
    "\"on with its word file and its README, unchanged,\"\n"
    "\"and charge nothing for it.\"\n"
    "\"\"\n"
    "\"Comments and ideas are welcome. The game is the\"\n"
    "\"work of the project's contributors; the README\"\n"
    "\"tells how it was made and where to send notes.\"\n";

}  // namespace wordgame
