// Lifetime records: every VALDOR game and ZEPHOR word that counted, as a
// book of plain values, its text form (versioned JSON, one game a line), the
// figures drawn from it and their tables. Nothing here touches a file: the
// native programs keep the text in a file (records_file.h), the web page in
// the browser's storage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/game_kit.h"

namespace records {

// The version this program writes. It reads every version up to this one;
// a file of a later version is left as it is.
inline constexpr int kFormatVersion = 1;
// What the file says it is, in its "format" field.
inline constexpr std::string_view kFormatName = "textmode-games records";
// Single games kept in the list; past this the oldest are folded into the
// totals.
inline constexpr std::size_t kKeptGames = 100000;
// The guess distribution's bars: 1 to 15 guesses, then one for 16 and more.
inline constexpr int kGuessBars = 16;
// How many best totals ZEPHOR keeps.
inline constexpr std::size_t kBestTotals = 10;

enum class Game { kValdor, kZephor };

// "valdor" or "zephor": the file's name and its "game" field.
std::string_view GameName(Game game);

// A day's daily game: the day number (day 1 = 2026-01-01), the date it was
// the game of, and for ZEPHOR the hit count of each guess.
struct Daily {
  std::int64_t day = 0;
  std::string date;
  std::vector<int> hits;
  bool operator==(const Daily&) const = default;
};

// A VALDOR game.
struct Deal {
  std::string date;                   // YYYY-MM-DD, local, when it ended
  std::optional<std::uint64_t> seed;  // the --seed of the run, if one was given
  std::int64_t deal = 0;              // the game's number in its run, from 1
  bool won = false;
  int score = 0;
  int cardsLeft = 0;
  int reshuffles = 0;
  bool hints = false;
  bool undo = false;
  std::optional<Daily> daily;
  // Plain: played without hints or undo; only plain games make the figures.
  bool Plain() const { return !hints && !undo; }
  bool operator==(const Deal&) const = default;
};

// A ZEPHOR word.
struct Word {
  std::string date;
  std::string word;  // the secret
  bool playerSet = false;
  bool found = false;
  int guesses = 0;
  int score = 0;
  std::int64_t totalCents = 0;  // the total as shown, in hundredths
  bool hints = false;
  std::optional<Daily> daily;
  bool Plain() const { return !hints; }
  bool operator==(const Word&) const = default;
};

// One of ZEPHOR's best totals.
struct Best {
  std::int64_t totalCents = 0;
  std::string word;
  std::string date;
  int guesses = 0;
  bool operator==(const Best&) const = default;
};

// A daily game folded out of the list: its day, whether it was won, and
// what its result line tells (`line`), so that a second start of that day
// still shows the day's result. A day folded by a version that kept only
// the day and the win has no line.
struct DayResult {
  std::int64_t day = 0;
  bool won = false;
  std::optional<tk::DailyResult> line{};
  bool operator==(const DayResult&) const = default;
};

// What the games folded out of the list leave behind: enough that every
// figure comes out as it did with them listed.
struct Folded {
  std::int64_t games = 0;  // plain games (words)
  std::int64_t won = 0;    // plain games won (words found)
  std::int64_t scoreSum = 0;
  std::int64_t cardsLeftSum = 0;  // VALDOR
  std::int64_t guessSum = 0;      // ZEPHOR: the guesses of the plain words found
  std::optional<std::int64_t> bestScore;
  std::int64_t bestStreak = 0;
  std::int64_t lastStreak = 0;  // the run of wins the folded games end with
  std::int64_t assistedGames = 0;
  std::int64_t assistedWon = 0;
  std::array<std::int64_t, kGuessBars> guessBars{};  // ZEPHOR
  std::vector<Best> best;                            // ZEPHOR, best first
  std::vector<DayResult> days;                       // by day
  bool operator==(const Folded&) const = default;
};

struct Book {
  Game game = Game::kValdor;
  Folded folded;
  std::vector<Deal> deals;  // VALDOR, oldest first
  std::vector<Word> words;  // ZEPHOR, oldest first
  bool operator==(const Book&) const = default;
};

// Reading a file's text.
struct ReadResult {
  enum class Kind {
    kRead,    // `book` holds it
    kNewer,   // written by a later version: left alone, records off
    kDamaged  // not a records file of this game: `why` says what is wrong
  };
  Kind kind = Kind::kRead;
  Book book;
  std::string why;
};
// Empty text (or only blanks) is a book with no games.
ReadResult Parse(std::string_view text, Game game);

// The text of a book: a JSON object, each game on a line of its own.
std::string Serialize(const Book& book);

// Folds the oldest games into the totals until at most `keep` remain. A
// daily game folded keeps its day and result, for the daily figures.
void Fold(Book& book, std::size_t keep = kKeptGames);

// The record of a counted game as the game reported it, ended on `date`;
// `seed`, when given, in place of the seed the game reported.
Deal DealFrom(const tk::DealResult& result, const std::string& date,
              std::optional<std::uint64_t> seed = std::nullopt);
Word WordFrom(const tk::WordResult& result, const std::string& date);

// Adds a game and folds the book to its bound. A daily game of a day the
// book already has (two programs playing it at once) is not added, and the
// book is left as it was: one game counts for a day, the one that ended
// first. True when the game was added.
bool Add(Book& book, const Deal& deal);
bool Add(Book& book, const Word& word);
// Whether the book has a daily game of day `day`, listed or folded.
bool HasDaily(const Book& book, std::int64_t day);

// The recorded daily game of day `day`, or nothing.
const Deal* DailyDeal(const Book& book, std::int64_t day);
const Word* DailyWord(const Book& book, std::int64_t day);
// The recorded daily game of day `day` as its result line tells it, or
// nothing.
std::optional<tk::DailyResult> DailyResultOn(const Book& book, std::int64_t day);

// The figures of a book: plain games only, except `assisted*`.
struct Figures {
  std::int64_t games = 0;
  std::int64_t won = 0;
  std::int64_t currentStreak = 0;
  std::int64_t bestStreak = 0;
  std::optional<std::int64_t> bestScore;
  std::int64_t scoreSum = 0;
  std::int64_t cardsLeftSum = 0;
  std::int64_t guessSum = 0;
  std::int64_t assistedGames = 0;
  std::int64_t assistedWon = 0;
  std::array<std::int64_t, kGuessBars> guessBars{};
  std::vector<Best> best;
  // Daily games: played, won, the run of days in a row won that ends at the
  // latest day played, and the longest such run.
  std::int64_t dailyPlayed = 0;
  std::int64_t dailyWon = 0;
  std::int64_t dailyStreak = 0;
  std::int64_t dailyBestStreak = 0;
  bool operator==(const Figures&) const = default;
};
Figures FiguresOf(const Book& book);

// The figures as text tables that fit 80 columns, a line feed ending each
// line; ZEPHOR's guess distribution as a bar chart of text unless
// `textBars` is false (the web page draws its own).
std::string Tables(const Book& book, bool textBars = true);
// The figures as a JSON object, for scripts and the web page.
std::string FiguresJson(const Book& book);

// Today's local date as YYYY-MM-DD.
std::string Today();

}  // namespace records
