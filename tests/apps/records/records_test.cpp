// The records book: its text read back, every kind of bad file refused,
// folding that changes no figure, the figures and their tables.
#include "apps/records/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/daily.h"

namespace {

using records::Book;
using records::Deal;
using records::Game;
using records::ReadResult;
using records::Word;

// Fills the fields a test does not name: deal number 1, and one reshuffle for a win against two
// for a loss. Seed, undo and the daily tag keep their defaults, so a test that needs them sets
// them on the result.
Deal D(bool won, int score, int cardsLeft, bool hints = false, const char* date = "2026-03-01") {
  Deal d;
  d.date = date;
  d.deal = 1;
  d.won = won;
  d.score = score;
  d.cardsLeft = cardsLeft;
  d.reshuffles = won ? 1 : 2;
  d.hints = hints;
  return d;
}

// The score follows from the guesses: a word found in 9 guesses gets 100 - 2 * 8 = 84. For a word
// not found both score and total become 0, whatever cents were passed, so callers can pass any
// amount there.
Word W(bool found, int guesses, std::int64_t cents, bool hints = false, const char* word = "PLANET",
       const char* date = "2026-03-01") {
  Word w;
  w.date = date;
  w.word = word;
  w.found = found;
  w.guesses = guesses;
  w.score = found ? 100 - 2 * (guesses - 1) : 0;
  w.totalCents = found ? cents : 0;
  w.hints = hints;
  return w;
}

// A book of each game with a bit of everything: seeds, hints, undo, daily
// games, folded totals.
Book ValdorBook() {
  Book b;
  b.game = Game::kValdor;
  b.deals = {D(true, 90, 0), D(false, 20, 32), D(true, 104, 0, true)};
  // The largest value of an unsigned 64-bit number. It must survive the text exactly, which a
  // detour through a double would not allow, and the refusal test below replaces it by the number
  // one higher.
  b.deals[0].seed = 18446744073709551615u;
  b.deals[1].undo = true;
  b.deals[2].daily = records::Daily{359, "2026-12-25", {}};
  // The folded totals have to agree with each other, because the parser refuses totals that do not
  // add up. Here 2 of 4 games are won and no streak is longer than 2.
  b.folded.games = 4;
  b.folded.won = 2;
  b.folded.scoreSum = 200;
  b.folded.cardsLeftSum = 40;
  b.folded.bestScore = 95;
  b.folded.bestStreak = 2;
  b.folded.lastStreak = 1;
  b.folded.days = {{3, true}, {4, false}};
  return b;
}

Book ZephorBook() {
  Book b;
  b.game = Game::kZephor;
  b.words = {W(true, 9, 14520), W(false, 4, 0), W(true, 31, 3000, true, "ZIGZAG")};
  b.words[0].playerSet = true;
  b.words[1].daily = records::Daily{12, "2026-01-12", {1, 0, 2, 6}};
  // One folded word described the same way in each total: 11 guesses give a score of 100 - 2 * 10
  // = 80, count in bar index 10, and appear as the single best entry.
  b.folded.games = 1;
  b.folded.won = 1;
  b.folded.scoreSum = 80;
  b.folded.guessSum = 11;
  b.folded.guessBars[10] = 1;
  b.folded.best = {{16000, "QUARTZ", "2026-01-02", 11}};
  return b;
}

// Changes the first occurrence only. A pattern that is not found fails the test instead of passing
// the text on unnoticed, since a bad case would otherwise be tried on an undamaged file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(RecordsFormat, ABookReadsBackAsItWasWritten) {
  // Only one of the two lists is filled in each book, so the sum of their sizes below is the
  // number of games: three games make five line feeds.
  for (const Book& book : {ValdorBook(), ZephorBook()}) {
    const std::string text = records::Serialize(book);
    const ReadResult read = records::Parse(text, book.game);
    ASSERT_EQ(read.kind, ReadResult::Kind::kRead) << read.why;
    EXPECT_EQ(read.book, book);
    // One game a line, after the head.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              static_cast<long>(book.deals.size() + book.words.size()) + 2);
  }
}

TEST(RecordsFormat, AFileOfTheFirstVersionWithoutTheOptionalFieldsReads) {
  // As a first-version program wrote it before daily games, undo, seeds,
  // deal numbers and folded totals were in the file: those take defaults.
  const std::string valdor =
      R"({"format":"textmode-games records","version":1,"game":"valdor","games":[)"
      R"({"date":"2026-02-03","won":true,"score":90,"cardsLeft":0,"reshuffles":1}]})";
  ReadResult read = records::Parse(valdor, Game::kValdor);
  ASSERT_EQ(read.kind, ReadResult::Kind::kRead) << read.why;
  ASSERT_EQ(read.book.deals.size(), 1u);
  // The helper sets deal number 1, which this file does not hold, so the expected deal is put back
  // to 0. Its single reshuffle for a win already matches the text.
  Deal expected = D(true, 90, 0, false, "2026-02-03");
  expected.deal = 0;
  EXPECT_EQ(read.book.deals[0], expected);
  EXPECT_EQ(read.book.folded, records::Folded{});

  const std::string zephor =
      R"({"format":"textmode-games records","version":1,"game":"zephor","games":[)"
      R"({"date":"2026-02-03","word":"PLANET","found":true,"guesses":9,"score":84,"total":9800}]})";
  // The other game's optional fields default to false in the same way. The total in the file is a
  // count of cents and is taken over unscaled.
  read = records::Parse(zephor, Game::kZephor);
  ASSERT_EQ(read.kind, ReadResult::Kind::kRead) << read.why;
  ASSERT_EQ(read.book.words.size(), 1u);
  EXPECT_FALSE(read.book.words[0].playerSet);
  EXPECT_FALSE(read.book.words[0].hints);
  EXPECT_EQ(read.book.words[0].totalCents, 9800);
}

TEST(RecordsFormat, EmptyTextIsABookWithNoGames) {
  // White space alone counts as empty, so it is read and not called damaged. With no head to name
  // the game, the book takes it from the argument.
  for (const char* text : {"", "\n", "  \n\t\r\n"}) {
    const ReadResult read = records::Parse(text, Game::kZephor);
    EXPECT_EQ(read.kind, ReadResult::Kind::kRead);
    EXPECT_TRUE(read.book.words.empty());
    EXPECT_EQ(read.book.game, Game::kZephor);
  }
}

TEST(RecordsFormat, ATruncatedFileIsNeverTakenForAShorterOne) {
  // Cut at every byte: either the whole book (only the final line feed
  // gone) or damaged, never a book that lost games quietly.
  for (const Book& book : {ValdorBook(), ZephorBook()}) {
    const std::string text = records::Serialize(book);
    // Starts at one byte, because a cut to nothing leaves empty text, which is a valid book
    // without games.
    for (std::size_t n = 1; n < text.size(); ++n) {
      const ReadResult read = records::Parse(text.substr(0, n), book.game);
      if (n == text.size() - 1) {
        EXPECT_EQ(read.kind, ReadResult::Kind::kRead);
        EXPECT_EQ(read.book, book);
      } else {
        EXPECT_EQ(read.kind, ReadResult::Kind::kDamaged) << "cut at " << n;
      }
    }
  }
}

// One edit to a good file and the outcome it must have. An empty `why` accepts any reason, since
// searching for an empty text succeeds at once; those cases check the kind alone.
struct BadCase {
  const char* what;
  std::string from;  // replaced in the real file by `to`
  std::string to;
  ReadResult::Kind kind;
  const char* why;  // a piece of the reason given
};

TEST(RecordsFormat, WrongTypesHugeNumbersAndStrangersAreRefusedWithTheReason) {
  const std::string valdor = records::Serialize(ValdorBook());
  // Each edit hits the first match in the written text, so the patterns depend on the order and
  // spacing of the writer. Games are numbered from 1 in the reasons: the 32 cards left belong to
  // the second deal and are reported as game 2. The size limits differ in kind: 4294967296 is a
  // whole number but past 32 bits, so it is out of range, while twenty nines do not fit 64 bits
  // and are not taken as a whole number at all.
  const BadCase cases[] = {
      {"a later version", "\"version\":1", "\"version\":2", ReadResult::Kind::kNewer,
       "later version (format 2)"},
      {"version as text", "\"version\":1", "\"version\":\"1\"", ReadResult::Kind::kDamaged,
       "\"version\" is not a whole number"},
      {"version 0", "\"version\":1", "\"version\":0", ReadResult::Kind::kDamaged,
       "\"version\" is out of range"},
      {"another format", "textmode-games records", "shopping list", ReadResult::Kind::kDamaged,
       "not a records file"},
      {"the other game", "\"game\":\"valdor\"", "\"game\":\"zephor\"", ReadResult::Kind::kDamaged,
       "records of zephor"},
      {"won as text", "\"won\":true,\"score\"", "\"won\":\"yes\",\"score\"",
       ReadResult::Kind::kDamaged, "game 1: \"won\" is not true or false"},
      {"a fraction", "\"score\":90", "\"score\":90.5", ReadResult::Kind::kDamaged,
       "game 1: \"score\" is not a whole number"},
      {"a score past 32 bits", "\"score\":90", "\"score\":4294967296", ReadResult::Kind::kDamaged,
       "game 1: \"score\" is out of range"},
      {"a number past 64 bits", "\"score\":90", "\"score\":99999999999999999999",
       ReadResult::Kind::kDamaged, "game 1: \"score\" is not a whole number"},
      {"a number past double", "\"score\":90", "\"score\":1e400", ReadResult::Kind::kDamaged,
       "not whole, valid JSON"},
      {"negative cards", "\"cardsLeft\":32", "\"cardsLeft\":-1", ReadResult::Kind::kDamaged,
       "game 2: \"cardsLeft\" is out of range"},
      {"a seed past 64 bits", "\"seed\":18446744073709551615", "\"seed\":18446744073709551616",
       ReadResult::Kind::kDamaged, "\"seed\" is not a whole number"},
      {"a date of another shape", "\"date\":\"2026-03-01\"", "\"date\":\"1 March\"",
       ReadResult::Kind::kDamaged, "\"date\" is not a date"},
      {"a date that is a number", "\"date\":\"2026-03-01\"", "\"date\":20260301",
       ReadResult::Kind::kDamaged, "\"date\" is not a text"},
      {"a missing field", "\"won\":true,", "", ReadResult::Kind::kDamaged, "\"won\" is missing"},
      {"a game that is a list", "{\"date\":\"2026-03-01\",\"seed\"", "[\"date\",{\"seed\"",
       ReadResult::Kind::kDamaged, ""},
      {"games not a list", "\"games\":[", "\"games\":{\"a\":[", ReadResult::Kind::kDamaged, ""},
      {"totals past 2^53", "\"games\":4", "\"games\":9007199254740993", ReadResult::Kind::kDamaged,
       "the totals: \"games\" is out of range"},
      {"totals that do not add up", "\"won\":2", "\"won\":5", ReadResult::Kind::kDamaged,
       "the totals do not add up"},
      {"a daily day 0", "\"day\":359", "\"day\":0", ReadResult::Kind::kDamaged,
       "daily: \"day\" is out of range"},
      {"not an object", "{\"format\"", "[\"format\"", ReadResult::Kind::kDamaged, ""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult read = records::Parse(Replace(valdor, c.from, c.to), Game::kValdor);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_NE(read.why.find(c.why), std::string::npos) << read.why;
    // A refused file hands over no games, not even the good ones read before the bad one, such as
    // game 1 when game 2 has the negative card count.
    EXPECT_TRUE(read.book.deals.empty());
  }
}

TEST(RecordsFormat, AWordWithAControlCodeOrOfAnyLengthIsRefused) {
  const std::string zephor = records::Serialize(ZephorBook());
  // The escape is legal JSON and becomes a control code only once decoded, so the check has to
  // look at the decoded text. Six is still a valid hit count, as the unedited list shows; seven is
  // not. Taking the first 0 out of the bars leaves 15 of the 16 counts.
  const BadCase cases[] = {
      {"an escape", "\"word\":\"PLANET\"", "\"word\":\"PLA\\u001bNET\"", ReadResult::Kind::kDamaged,
       "\"word\" holds a character that is not printable"},
      {"a long word", "\"word\":\"PLANET\"", "\"word\":\"" + std::string(40, 'A') + "\"",
       ReadResult::Kind::kDamaged, "\"word\" is too long"},
      {"hits past six", "\"hits\":[1,0,2,6]", "\"hits\":[1,0,7]", ReadResult::Kind::kDamaged,
       "\"hits\" is not a list of hit counts"},
      {"fifteen bars", "\"guessBars\":[0,", "\"guessBars\":[", ReadResult::Kind::kDamaged,
       "\"guessBars\" is not a list of 16 counts"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult read = records::Parse(Replace(zephor, c.from, c.to), Game::kZephor);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_NE(read.why.find(c.why), std::string::npos) << read.why;
  }
}

TEST(RecordsFormat, WhatAGameReportsIsKeptAsTheTablesShowIt) {
  tk::WordResult result;
  // The hex escape ends at the N because N is not a hex digit. A letter from A to F there would be
  // swallowed into the escape and change the test word.
  result.word = "PLA\x01NT";
  result.found = true;
  result.guesses = 7;
  result.score = 88;
  result.total = 145.2F;  // not exactly 145.2 as a single: kept to the cent
  const Word w = records::WordFrom(result, "2026-05-06");
  EXPECT_EQ(w.word, "PLA?NT");
  // As a single the total is about 145.199997, so cutting off the fraction of the cents could give
  // 14519. Rounding gives 14520.
  EXPECT_EQ(w.totalCents, 14520);
  const ReadResult read =
      records::Parse(records::Serialize(Book{Game::kZephor, {}, {}, {w}}), Game::kZephor);
  ASSERT_EQ(read.kind, ReadResult::Kind::kRead) << read.why;
  // The cleaned word passes the parser's check for printable characters, so what is recorded here
  // can be read back.
  EXPECT_EQ(read.book.words.at(0), w);
}

// --- figures -------------------------------------------------------------------

TEST(RecordsFigures, StreaksAndBestsCountPlainGamesOnly) {
  Book b;
  b.game = Game::kValdor;
  // won, won, (hinted loss), won, lost, won, (undo win), won
  b.deals = {D(true, 80, 0),  D(true, 70, 0), D(false, 10, 30, true), D(true, 60, 0),
             D(false, 5, 40), D(true, 90, 0), D(true, 200, 0, true),  D(true, 85, 0)};
  // The helper made this win a hinted one. Clearing the hint and setting undo shows that undo
  // alone is enough to keep a game out of the plain figures.
  b.deals[6].hints = false;
  b.deals[6].undo = true;
  const records::Figures f = records::FiguresOf(b);
  // The six plain games are 80, 70, 60, 5, 90 and 85. Assisted games are stepped over and do not
  // break a streak: the hinted loss lies inside the run 80, 70, 60, and the undo win inside the
  // current run 90, 85. The 200 scored with undo is no best score.
  EXPECT_EQ(f.games, 6);
  EXPECT_EQ(f.won, 5);
  EXPECT_EQ(f.bestStreak, 3);
  EXPECT_EQ(f.currentStreak, 2);
  EXPECT_EQ(f.bestScore, 90);
  EXPECT_EQ(f.scoreSum, 80 + 70 + 60 + 5 + 90 + 85);
  // Only the plain loss counts; the 30 cards of the hinted one are left out.
  EXPECT_EQ(f.cardsLeftSum, 40);
  EXPECT_EQ(f.assistedGames, 2);
  EXPECT_EQ(f.assistedWon, 1);
}

TEST(RecordsFigures, GuessBarsAndTheTenBestTotals) {
  Book b;
  b.game = Game::kZephor;
  // Each total is 1000 cents plus the guesses, so the rank tells which word is which: 40 guesses
  // give 1040, and the two words of 9 guesses tie at 1009.
  for (int g : {1, 15, 16, 40, 9, 9}) b.words.push_back(W(true, g, 1000 + g));
  b.words.push_back(W(false, 3, 0));
  b.words.push_back(W(true, 2, 99999, true));  // hinted: in no figure
  // Ties keep the earlier word above.
  for (int i = 0; i < 6; ++i) b.words.push_back(W(true, 5, 1009, false, "EQUALS"));
  const records::Figures f = records::FiguresOf(b);
  // Bar index i counts words found in i + 1 guesses, and the last index takes everything from 16
  // up.
  EXPECT_EQ(f.guessBars[0], 1);
  EXPECT_EQ(f.guessBars[4], 6);
  EXPECT_EQ(f.guessBars[8], 2);
  EXPECT_EQ(f.guessBars[14], 1);
  EXPECT_EQ(f.guessBars[15], 2);  // 16 and 40
  // Twelve plain words were found, so two drop out: the lowest total, 1001, and the last of the
  // eight words tied at 1009.
  ASSERT_EQ(f.best.size(), 10u);
  EXPECT_EQ(f.best[0].totalCents, 1040);
  EXPECT_EQ(f.best[1].totalCents, 1016);
  EXPECT_EQ(f.best[2].totalCents, 1015);
  // The two words of 9 guesses before the later ones of the same total.
  EXPECT_EQ(f.best[3].word, "PLANET");
  EXPECT_EQ(f.best[4].word, "PLANET");
  EXPECT_EQ(f.best[5].word, "EQUALS");
  EXPECT_EQ(f.best[5].totalCents, 1009);
  // Six words from the first loop, the lost one and the six later ones. The hinted word is not
  // among them.
  EXPECT_EQ(f.games, 13);
  EXPECT_EQ(f.won, 12);
}

TEST(RecordsFigures, TheDailyStreakIsDaysInARowWon) {
  Book b;
  b.game = Game::kValdor;
  // Days 1 2 3 won, 4 lost, 6 7 won, 9 won: played out of order, day 7 twice.
  const std::pair<int, bool> days[] = {{3, true},  {1, true}, {2, true}, {4, false},
                                       {7, false}, {6, true}, {7, true}, {9, true}};
  for (const auto& [day, won] : days) {
    Deal d = D(won, 50, 0);
    // The games go straight into the list, since adding them through the book's own check would
    // refuse the second game of day 7. All carry the same date, so the streaks cannot be resting
    // on it.
    d.daily = records::Daily{day, "2026-01-01", {}};
    b.deals.push_back(d);
  }
  records::Figures f = records::FiguresOf(b);
  // Eight games cover seven different days. Day 7 counts once, and as won, although its first game
  // was lost. The best run is days 1 to 3; the current one is day 9 alone, because day 8 was not
  // played.
  EXPECT_EQ(f.dailyPlayed, 7);
  EXPECT_EQ(f.dailyWon, 6);
  EXPECT_EQ(f.dailyBestStreak, 3);
  EXPECT_EQ(f.dailyStreak, 1);
  // Playing the missing day late joins days 6 and 7 to day 9, although this game comes last in the
  // list.
  b.deals.push_back(D(true, 50, 0));
  b.deals.back().daily = records::Daily{8, "2026-01-08", {}};
  f = records::FiguresOf(b);
  EXPECT_EQ(f.dailyStreak, 4);  // 6 7 8 9
  EXPECT_EQ(f.dailyBestStreak, 4);
  // The lookup gives the listed deal of that day, or null when the day has none.
  ASSERT_NE(records::DailyDeal(b, 8), nullptr);
  EXPECT_EQ(records::DailyDeal(b, 8)->daily->date, "2026-01-08");
  EXPECT_EQ(records::DailyDeal(b, 5), nullptr);
}

// Two programs playing the same day's daily game: the one that ends first
// is recorded, the other is not added, wherever the day's game is kept.
TEST(RecordsAdd, ADayKeepsOneDailyGame) {
  auto daily = [](int day) { return records::Daily{day, "2026-01-01", {}}; };
  struct Case {
    const char* name;
    Book book;
    int day;  // the day of the game added, 0 for an ordinary one
    bool added;
  };
  Book listedDeal;
  listedDeal.game = Game::kValdor;
  listedDeal.deals = {D(false, 10, 30)};
  listedDeal.deals[0].daily = daily(359);
  Book listedWord;
  listedWord.game = Game::kZephor;
  listedWord.words = {W(true, 5, 9000)};
  listedWord.words[0].daily = daily(359);
  // The days are out of order on purpose, so a search that relies on sorted days would miss 359.
  Book folded;
  folded.game = Game::kValdor;
  folded.folded.days = {
      {12, true}, {359, false}, {3, true}};  // as a hand-edited file may list them
  const Case cases[] = {
      {"a deal of that day is listed", listedDeal, 359, false},
      {"a word of that day is listed", listedWord, 359, false},
      {"that day is folded", folded, 359, false},
      {"another day", listedDeal, 358, true},
      {"an ordinary game on a day with a daily one", listedDeal, 0, true},
      {"an empty book", Book{}, 359, true},
  };
  // Both a deal and a word are offered to each book, whatever its game. A deal must be refused
  // even where the day is held by a word, and the other way round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book deals = c.book;
    Deal deal = D(true, 90, 0);
    if (c.day != 0) deal.daily = daily(c.day);
    EXPECT_EQ(records::Add(deals, deal), c.added);
    EXPECT_EQ(deals.deals.size(), c.book.deals.size() + (c.added ? 1 : 0));
    // A refusal leaves the whole book as it was, totals included, not just the list the game would
    // have gone to.
    if (!c.added) {
      EXPECT_EQ(deals, c.book);
    }
    Book words = c.book;
    Word word = W(true, 3, 9900);
    if (c.day != 0) word.daily = daily(c.day);
    EXPECT_EQ(records::Add(words, word), c.added);
    EXPECT_EQ(words.words.size(), c.book.words.size() + (c.added ? 1 : 0));
    // States which of the starting books already hold day 359: all but the empty one. That one is
    // the only case where a game of day 359 is added, so the expression is false just there.
    EXPECT_EQ(records::HasDaily(c.book, 359), !c.added || c.day != 359);
  }
}

// Random books of both games folded at every bound: no figure changes, and
// the folded book reads back as it was written.
TEST(RecordsFold, FoldingTheOldestGamesChangesNoFigure) {
  // A fixed seed gives the same sequence of numbers in each run, so a failure named by its round
  // can be repeated.
  std::mt19937 engine(7);
  // A whole number below n.
  auto random = [&](int n = 1 << 30) {
    return static_cast<int>(engine() % static_cast<unsigned>(n));
  };
  for (int round = 0; round < 40; ++round) {
    Book b;
    b.game = round % 2 == 0 ? Game::kValdor : Game::kZephor;
    const int n = 1 + random(60);
    for (int i = 0; i < n; ++i) {
      const bool won = random(3) != 0;
      const bool hints = random(5) == 0;
      const bool daily = random(4) == 0;
      std::optional<records::Daily> tag;
      // Up to 60 games share 20 days, so a day can turn up several times, also on both sides of
      // the fold, and the two have to be merged.
      if (daily) tag = records::Daily{1 + random(20), "2026-01-01", {}};
      if (b.game == Game::kValdor) {
        Deal d = D(won, random(120), won ? 0 : 1 + random(40), hints);
        d.undo = random(7) == 0;
        d.daily = tag;
        b.deals.push_back(d);
      } else {
        // About a third of the found words get the same total, which makes ties in the best list
        // likely and tests that folding keeps their order. Up to 30 guesses also reaches the open
        // last bar.
        Word w = W(won, 1 + random(30), random(3) == 0 ? 5000 : random(20000), hints);
        w.daily = tag;
        b.words.push_back(w);
      }
    }
    const records::Figures before = records::FiguresOf(b);
    // The bounds run from folding everything to folding nothing. A bound above the number of games
    // is allowed too, as 7 is for a book of 3.
    for (std::size_t keep :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, static_cast<std::size_t>(n)}) {
      Book folded = b;
      records::Fold(folded, keep);
      EXPECT_LE(folded.deals.size() + folded.words.size(), keep);
      // This covers streaks that cross the fold, so the totals must carry the run still open at
      // their end into the games that stay listed.
      EXPECT_EQ(records::FiguresOf(folded), before) << "round " << round << " keep " << keep;
      // Folding in two steps is folding once.
      Book twice = b;
      // With a bound of 7 the first step folds down to 12 and the second finds totals already
      // there, which it must add to and not replace.
      records::Fold(twice, keep + 5);
      records::Fold(twice, keep);
      EXPECT_EQ(records::FiguresOf(twice), before);
      const ReadResult read = records::Parse(records::Serialize(folded), folded.game);
      ASSERT_EQ(read.kind, ReadResult::Kind::kRead) << read.why;
      // Reading the folded book back also shows that the totals made by folding pass the parser's
      // own check that they add up.
      EXPECT_EQ(read.book, folded);
    }
  }
}

// A daily game folded out of the list still tells its day's result, so a
// second start of that day shows it rather than dealing the day again (a
// game then not counted), also after the file is written and read back.
TEST(RecordsFold, AFoldedDailyGameKeepsItsResultLine) {
  struct Case {
    const char* name;
    Book book;
    std::int64_t day;
    std::string (*line)(int day, const tk::DailyResult& result);
  };
  Book deals;
  deals.game = Game::kValdor;
  // The ordinary game at the end is the one that stays when a single game is kept, so both daily
  // games move into the totals.
  deals.deals = {D(false, 31, 12), D(true, 90, 0, true), D(true, 70, 0)};
  deals.deals[0].reshuffles = 2;
  deals.deals[0].daily = records::Daily{358, "2026-12-24", {}};
  deals.deals[1].undo = true;
  deals.deals[1].daily = records::Daily{359, "2026-12-25", {}};
  Book words;
  words.game = Game::kZephor;
  words.words = {W(false, 4, 0), W(true, 7, 9000, true), W(true, 5, 9500)};
  // One hit count for each guess: four for the word given up, seven for the word found in 7, which
  // ends in 6.
  words.words[0].daily = records::Daily{358, "2026-12-24", {1, 0, 2, 3}};
  words.words[1].daily = records::Daily{359, "2026-12-25", {1, 0, 2, 3, 2, 4, 6}};
  const Case cases[] = {
      {"a lost deal", deals, 358, tk::ValdorDailyLine},
      {"a deal won with hints and undo", deals, 359, tk::ValdorDailyLine},
      {"a word given up", words, 358, tk::ZephorDailyLine},
      {"a word found with hints", words, 359, tk::ZephorDailyLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<tk::DailyResult> listed = records::DailyResultOn(c.book, c.day);
    ASSERT_TRUE(listed.has_value());
    // The wanted line is taken before folding, so the test compares text a player would see and
    // needs no copy of its wording.
    const std::string want = c.line(static_cast<int>(c.day), *listed);
    Book folded = c.book;
    records::Fold(folded, 1);
    // With no listed game left for the day, the result below can only come from the folded totals.
    ASSERT_EQ(records::DailyDeal(folded, c.day), nullptr);
    ASSERT_EQ(records::DailyWord(folded, c.day), nullptr);
    const ReadResult read = records::Parse(records::Serialize(folded), folded.game);
    ASSERT_EQ(read.kind, ReadResult::Kind::kRead) << read.why;
    // Checked on the book in memory and on the one read from text, because a detail lost in
    // writing would show only in the second.
    for (const Book& book : {folded, read.book}) {
      const std::optional<tk::DailyResult> kept = records::DailyResultOn(book, c.day);
      ASSERT_TRUE(kept.has_value());
      EXPECT_EQ(c.line(static_cast<int>(c.day), *kept), want);
      EXPECT_TRUE(records::HasDaily(book, c.day));
    }
  }
}

TEST(RecordsFold, AddingPastTheBoundKeepsTheNewestGames) {
  Book b;
  b.game = Game::kValdor;
  for (int i = 0; i < 12; ++i) {
    records::Add(b, D(i % 2 == 0, i, 0));
    records::Fold(b, 10);
  }
  // Each score is its game's number, so a first score of 2 means games 0 and 1 were folded. Of
  // these, game 0 was won and game 1 lost.
  ASSERT_EQ(b.deals.size(), 10u);
  EXPECT_EQ(b.deals.front().score, 2);
  EXPECT_EQ(b.folded.games, 2);
  EXPECT_EQ(b.folded.won, 1);
}

// --- tables --------------------------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A line feed at the very end adds no empty line, and a last line without one is still kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RecordsTables, FitEightyColumnsWhateverTheFigures) {
  Book big = ZephorBook();
  // Set directly in the book and never parsed, so these totals need not agree with each other.
  // They are just below the parser's limit of 2^53 and give sixteen digits; the best entry adds a
  // 32-letter word and the largest 32-bit number of guesses.
  big.folded.games = std::int64_t{1} << 52;
  big.folded.won = std::int64_t{1} << 51;
  big.folded.scoreSum = std::int64_t{1} << 52;
  big.folded.guessBars[15] = std::int64_t{1} << 50;
  big.folded.best = {{std::int64_t{1} << 52, std::string(32, 'W'), "2026-01-02", 2147483647}};
  big.folded.assistedGames = std::int64_t{1} << 52;
  big.folded.assistedWon = std::int64_t{1} << 52;
  Book bigValdor = ValdorBook();
  bigValdor.folded.games = std::int64_t{1} << 52;
  // A negative sum needs a column more for its sign, in the average as well.
  bigValdor.folded.scoreSum = -(std::int64_t{1} << 52);
  bigValdor.folded.assistedGames = std::int64_t{1} << 52;
  bigValdor.folded.assistedWon = std::int64_t{1} << 52;
  // The last book has no games, so rates and averages have nothing to divide by and the table must
  // still come out.
  for (const Book& book :
       {ValdorBook(), ZephorBook(), big, bigValdor, Book{Game::kZephor, {}, {}, {}}}) {
    for (const std::string& line : Lines(records::Tables(book))) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

TEST(RecordsTables, ShowTheFiguresTheBarsAndTheBestTotals) {
  Book b;
  b.game = Game::kZephor;
  // Worked by hand: 3 of 4 words found is 75.0 %. The averages are over found words only, (98 + 98
  // + 70) / 3 = 88.7 and (2 + 2 + 16) / 3 = 6.7, so the 5 guesses of the lost word are left out.
  // That word comes last and sets the current streak to 0.
  b.words = {W(true, 2, 19600, false, "PLANET", "2026-12-24"), W(true, 2, 9800),
             W(true, 16, 7000, false, "ZIGZAG", "2026-12-25"), W(false, 5, 0)};
  const std::vector<std::string> lines = Lines(records::Tables(b));
  const std::vector<std::string> expected = {
      "ZEPHOR records",
      "",
      "  Words                        4      Current streak               0",
      "  Found                        3      Best streak                  3",
      "  Given up                     1      Best score                  98",
      "  Found rate              75.0 %      Average score             88.7",
      "  Average guesses            6.7",
      "",
      "  Guesses for the words found",
      "     1 | 0",
      "     2 |################################################## 2",
  };
  ASSERT_GE(lines.size(), expected.size() + 18);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
  // The expected lines end with the bar for 2 guesses, so 13 lines after the one for 3 comes the
  // last bar. Bars are scaled to the largest count: 1 against 2 gets half the marks.
  EXPECT_EQ(lines[expected.size() + 13], "   16+ |######################### 1");
  EXPECT_EQ(lines[expected.size() + 15], "  The ten best totals");
  EXPECT_EQ(lines[expected.size() + 16], "    1.  PLANET       196.00    2 guesses  2026-12-24");
  // Third place, behind 196.00 and 98.00. Totals are kept in cents and shown with two decimals.
  EXPECT_EQ(lines[expected.size() + 18], "    3.  ZIGZAG        70.00   16 guesses  2026-12-25");
}

}  // namespace
