/*
 * Keeps the lifetime records of one game as a book: the recent games one by one, and the older
 * ones folded into totals. Parse turns the text of a records file into a book and Serialize turns
 * it back, so the keys the JSON readers ask for and those the writers set must stay in step. Add
 * appends a game and then calls Fold, which moves the oldest games beyond the limit into the
 * totals. FiguresOf starts from those totals and replays the listed games on top, which needs the
 * games oldest first; Tables and FiguresJson print its result.
 */
#include "apps/records/records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace records {

namespace {

using Json = nlohmann::ordered_json;

// Counts and sums a file may hold: far past any real figure, and far enough
// below the 64-bit limit that adding games to them cannot overflow.
constexpr std::int64_t kMaxCount = std::int64_t{1} << 53;
// The limits of int, held as 64-bit values so a number from the file can be compared with them
// before it is narrowed.
constexpr std::int64_t kMaxInt = std::numeric_limits<int>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<int>::min();
// A word or a date longer than this is not one the games wrote.
constexpr std::size_t kMaxText = 32;

// --- reading -----------------------------------------------------------------

// Reads the fields of one JSON object, remembering the first fault.
class Fields {
 public:
  // Holds references to the object and to the fault text, so both must outlive the reader. Several
  // readers share one fault text on purpose: a fault found in a nested object also stops the
  // reader around it.
  Fields(const Json& object, std::string where, std::string& why)
      : object_(object), where_(std::move(where)), why_(why) {
    if (!object_.is_object()) Fail("is not an object");
  }

  // True while the shared fault text is empty, so a fault left there by an earlier reader counts
  // here too.
  bool ok() const { return why_.empty(); }

  // A whole number in [lo, hi]; a missing optional field leaves `out`.
  void Int(const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& out,
           bool required = true) {
    const Json* value = Find(key, required);
    if (value == nullptr) return;
    // The library keeps a parsed number without a minus sign as unsigned, and is_number_integer is
    // true for both kinds. The unsigned case must come first: read as signed, a value from 2^63 up
    // would turn negative.
    if (value->is_number_unsigned()) {
      const auto n = value->get<std::uint64_t>();
      // Casting hi to unsigned is right only for an upper bound of 0 or more, as the callers here
      // pass.
      if (n > static_cast<std::uint64_t>(hi)) return Fail(key, "is out of range");
      out = static_cast<std::int64_t>(n);
    } else if (value->is_number_integer()) {
      const auto n = value->get<std::int64_t>();
      if (n < lo || n > hi) return Fail(key, "is out of range");
      out = n;
    } else {
      return Fail(key, "is not a whole number");
    }
    // The lower bound for the unsigned branch, for example a day of 0 where days start at 1. By
    // now out already holds the refused number, so the caller has to look at ok() before using it.
    if (out < lo) Fail(key, "is out of range");
  }
  void Int(const char* key, std::int64_t lo, std::int64_t hi, int& out, bool required = true) {
    // Starts from the present value, so a missing optional field writes back what was there. The
    // caller's bounds must lie within int, or the cast below would lose digits.
    std::int64_t n = out;
    Int(key, lo, hi, n, required);
    if (ok()) out = static_cast<int>(n);
  }

  void Unsigned(const char* key, std::optional<std::uint64_t>& out) {
    // Kept apart from Int because a seed may use the full unsigned 64-bit range, which a signed
    // upper bound cannot express. A missing key leaves the optional empty and is no fault.
    const Json* value = Find(key, false);
    if (value == nullptr) return;
    if (value->is_number_unsigned()) {
      out = value->get<std::uint64_t>();
    } else if (value->is_number_integer() && value->get<std::int64_t>() >= 0) {
      out = static_cast<std::uint64_t>(value->get<std::int64_t>());
    } else {
      Fail(key, "is not a whole number from 0 up");
    }
  }

  void Bool(const char* key, bool& out, bool required = true) {
    const Json* value = Find(key, required);
    if (value == nullptr) return;
    if (!value->is_boolean()) return Fail(key, "is not true or false");
    out = value->get<bool>();
  }

  // Printable ASCII only, so a table never sends a control code to the
  // terminal.
  void Text(const char* key, std::string& out, bool required = true) {
    const Json* value = Find(key, required);
    if (value == nullptr) return;
    if (!value->is_string()) return Fail(key, "is not a text");
    const auto& text = value->get_ref<const std::string&>();
    if (text.size() > kMaxText) return Fail(key, "is too long");
    for (const char c : text) {
      // Bytes from 0x80 up fail on either kind of char: where char is signed they are negative and
      // fall below 0x20, where it is unsigned they are above 0x7E.
      if (c < 0x20 || c > 0x7E) return Fail(key, "holds a character that is not printable");
    }
    out = text;
  }

  void Date(const char* key, std::string& out, bool required = true) {
    // Looked up here first, so a missing optional date ends the read before the shape test, which
    // would refuse the empty text.
    const Json* value = Find(key, required);
    if (value == nullptr) return;
    std::string text;
    // Reads into a local text, so out keeps its old value unless the shape is right too. Text has
    // already named the fault when ok() is false.
    Text(key, text, required);
    if (!ok()) return;
    // Tests length and characters, not the calendar: ten characters, dashes at positions 4 and 7,
    // and nothing but digits and dashes.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        std::all_of(text.begin(), text.end(),
                                    [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    if (!shaped) return Fail(key, "is not a date YYYY-MM-DD");
    out = text;
  }

  const Json* Find(const char* key, bool required) {
    // After the first fault each lookup gives nullptr, so the typed reads do nothing. That is why
    // the functions below can list their fields without a check after each one.
    if (!ok()) return nullptr;
    const auto at = object_.find(key);
    if (at == object_.end()) {
      if (required) Fail(key, "is missing");
      return nullptr;
    }
    // Points into the parsed JSON, so it is good only as long as that document lives.
    return &*at;
  }

  void Fail(const char* key, const char* what) {
    // Only the first fault is kept, since later ones may just follow from it. With where_ "game 3"
    // and a missing score the text reads: game 3: "score" is missing.
    if (ok()) why_ = where_ + ": \"" + key + "\" " + what;
  }
  void Fail(const char* what) {
    if (ok()) why_ = where_ + " " + what;
  }

 private:
  const Json& object_;
  std::string where_;
  std::string& why_;
};

// A daily ZEPHOR word's hit counts, if the object has them.
void ReadHits(Fields& fields, std::vector<int>& out) {
  // Each count must be from 0 to 6. Counts before a bad one stay in out, so the callers test their
  // reader before keeping the list.
  const Json* hits = fields.Find("hits", false);
  if (hits == nullptr) return;
  if (!hits->is_array()) return fields.Fail("hits", "is not a list of hit counts");
  for (const Json& h : *hits) {
    // An unsigned value from 2^63 up comes out negative here and is refused by the test below 0.
    if (!h.is_number_integer() || h.get<std::int64_t>() < 0 || h.get<std::int64_t>() > 6) {
      return fields.Fail("hits", "is not a list of hit counts");
    }
    out.push_back(h.get<int>());
  }
}

// Leaves out empty both when the game was not a daily one and when its entry is faulty; only the
// fault text tells the two apart. The nested reader writes to the same text, so a bad daily entry
// makes the whole game bad.
void ReadDaily(Fields& fields, const std::string& where, std::optional<Daily>& out,
               std::string& why) {
  const Json* value = fields.Find("daily", false);
  if (value == nullptr) return;
  Fields daily(*value, where + " daily", why);
  Daily d;
  daily.Int("day", 1, kMaxCount, d.day);
  daily.Date("date", d.date);
  ReadHits(daily, d.hits);
  if (daily.ok()) out = std::move(d);
}

// Returns a half-filled deal when a field is faulty, so the caller must look at why before using
// it. The fields read with false may be missing and then keep the defaults of Deal.
Deal ReadDeal(const Json& object, const std::string& where, std::string& why) {
  Fields f(object, where, why);
  Deal d;
  f.Date("date", d.date);
  f.Unsigned("seed", d.seed);
  f.Int("deal", 0, kMaxCount, d.deal, false);
  f.Bool("won", d.won);
  f.Int("score", kMinInt, kMaxInt, d.score);
  f.Int("cardsLeft", 0, kMaxInt, d.cardsLeft);
  f.Int("reshuffles", 0, kMaxInt, d.reshuffles);
  f.Bool("hints", d.hints, false);
  f.Bool("undo", d.undo, false);
  ReadDaily(f, where, d.daily, why);
  return d;
}

Word ReadWord(const Json& object, const std::string& where, std::string& why) {
  Fields f(object, where, why);
  Word w;
  f.Date("date", w.date);
  f.Text("word", w.word);
  f.Bool("playerSet", w.playerSet, false);
  f.Bool("found", w.found);
  f.Int("guesses", 0, kMaxInt, w.guesses);
  f.Int("score", kMinInt, kMaxInt, w.score);
  // A whole number of cents, so that a total survives writing and reading without rounding.
  f.Int("total", -kMaxCount, kMaxCount, w.totalCents);
  f.Bool("hints", w.hints, false);
  ReadDaily(f, where, w.daily, why);
  return w;
}

// Fills the totals straight into the book and may stop halfway, which does no harm because Parse
// throws the whole book away once why is set. The sums and lists one game does not use are not
// asked for.
void ReadFolded(const Json& object, Game game, Folded& out, std::string& why) {
  Fields f(object, "the totals", why);
  f.Int("games", 0, kMaxCount, out.games);
  f.Int("won", 0, kMaxCount, out.won);
  f.Int("scoreSum", -kMaxCount, kMaxCount, out.scoreSum);
  if (game == Game::kValdor) f.Int("cardsLeftSum", 0, kMaxCount, out.cardsLeftSum);
  if (game == Game::kZephor) f.Int("guessSum", 0, kMaxCount, out.guessSum);
  // Asked for first because an absent best score means no game has been scored, which is not the
  // same as a best score of 0.
  if (f.Find("bestScore", false) != nullptr) {
    std::int64_t best = 0;
    f.Int("bestScore", kMinInt, kMaxInt, best);
    out.bestScore = best;
  }
  f.Int("bestStreak", 0, kMaxCount, out.bestStreak);
  f.Int("lastStreak", 0, kMaxCount, out.lastStreak);
  f.Int("assistedGames", 0, kMaxCount, out.assistedGames);
  f.Int("assistedWon", 0, kMaxCount, out.assistedWon);
  // The comparisons below mean something only when the counts they use have been read.
  if (!f.ok()) return;
  // What counting guarantees: the last streak is at most the best streak, that is at most the
  // games won, and those are at most the games played. Totals with 5 won and a best streak of 6
  // are refused.
  if (out.won > out.games || out.assistedWon > out.assistedGames ||
      out.lastStreak > out.bestStreak || out.bestStreak > out.won) {
    return f.Fail("do not add up");
  }
  if (game == Game::kZephor) {
    const Json* bars = f.Find("guessBars", true);
    if (bars == nullptr) return;
    // The length has to match exactly, since the loop below indexes both the list and the array up
    // to kGuessBars.
    if (!bars->is_array() || bars->size() != kGuessBars) {
      return f.Fail("guessBars", "is not a list of 16 counts");
    }
    for (std::size_t i = 0; i < kGuessBars; ++i) {
      const Json& n = (*bars)[i];
      if (!n.is_number_integer() || n.get<std::int64_t>() < 0 ||
          n.get<std::int64_t>() > kMaxCount) {
        return f.Fail("guessBars", "is not a list of 16 counts");
      }
      out.guessBars[i] = n.get<std::int64_t>();
    }
    const Json* best = f.Find("best", true);
    if (best == nullptr) return;
    // A shorter list is normal until enough words have been found; a longer one is refused.
    if (!best->is_array() || best->size() > kBestTotals) {
      return f.Fail("best", "is not a list of at most ten totals");
    }
    for (const Json& entry : *best) {
      Fields b(entry, "a best total", why);
      Best one;
      b.Int("total", -kMaxCount, kMaxCount, one.totalCents);
      b.Text("word", one.word);
      b.Date("date", one.date);
      b.Int("guesses", 0, kMaxInt, one.guesses);
      if (!b.ok()) return;
      out.best.push_back(std::move(one));
    }
  }
  // The days are optional as a whole, and each is read with its own reader that shares the fault
  // text.
  if (const Json* days = f.Find("days", false)) {
    if (!days->is_array()) return f.Fail("days", "is not a list of days");
    for (const Json& entry : *days) {
      Fields d(entry, "a folded day", why);
      DayResult day;
      d.Int("day", 1, kMaxCount, day.day);
      d.Bool("won", day.won);
      // What the result line tells, written since this field was added.
      // What the result line tells, written since this field was added.
      bool told = false;
      d.Bool("told", told, false);
      // Without "told" the day keeps just its number and whether it was won, and its line stays
      // empty. DailyResultOn then has no details to give for that day.
      if (told) {
        tk::DailyResult& line = day.line.emplace();
        // The file holds "won" once for a day; the result line takes its copy from there so the
        // two agree.
        line.won = day.won;
        d.Bool("hints", line.hints, false);
        if (game == Game::kValdor) {
          d.Bool("undo", line.undo, false);
          d.Int("score", kMinInt, kMaxInt, line.score);
          d.Int("reshuffles", 0, kMaxInt, line.reshuffles);
          d.Int("cardsLeft", 0, kMaxInt, line.cardsLeft);
        } else {
          ReadHits(d, line.hits);
        }
      }
      if (!d.ok()) return;
      out.days.push_back(day);
    }
  }
}

// --- writing -----------------------------------------------------------------

Json DailyJson(const Daily& daily) {
  // Hit counts are left out when there are none, which the reader takes as an empty list.
  Json j;
  j["day"] = daily.day;
  j["date"] = daily.date;
  if (!daily.hits.empty()) j["hits"] = daily.hits;
  return j;
}

// The ordered JSON type writes keys in the order they are set here. The names must match those in
// ReadDeal, or a file written now would be refused on the next read.
Json DealJson(const Deal& d) {
  Json j;
  j["date"] = d.date;
  if (d.seed) j["seed"] = *d.seed;
  j["deal"] = d.deal;
  j["won"] = d.won;
  j["score"] = d.score;
  j["cardsLeft"] = d.cardsLeft;
  j["reshuffles"] = d.reshuffles;
  j["hints"] = d.hints;
  j["undo"] = d.undo;
  if (d.daily) j["daily"] = DailyJson(*d.daily);
  return j;
}

Json WordJson(const Word& w) {
  Json j;
  j["date"] = w.date;
  j["word"] = w.word;
  j["playerSet"] = w.playerSet;
  j["found"] = w.found;
  j["guesses"] = w.guesses;
  j["score"] = w.score;
  j["total"] = w.totalCents;
  j["hints"] = w.hints;
  if (w.daily) j["daily"] = DailyJson(*w.daily);
  return j;
}

// Writes the total in cents as the file needs it; FiguresJson replaces that value for its own
// output.
Json BestJson(const Best& b) {
  Json j;
  j["total"] = b.totalCents;
  j["word"] = b.word;
  j["date"] = b.date;
  j["guesses"] = b.guesses;
  return j;
}

// The counterpart of ReadFolded, with the same split by game. A new field must be optional in the
// reader, or existing files would be refused.
Json FoldedJson(const Folded& f, Game game) {
  Json j;
  j["games"] = f.games;
  j["won"] = f.won;
  j["scoreSum"] = f.scoreSum;
  if (game == Game::kValdor) j["cardsLeftSum"] = f.cardsLeftSum;
  if (game == Game::kZephor) j["guessSum"] = f.guessSum;
  if (f.bestScore) j["bestScore"] = *f.bestScore;
  j["bestStreak"] = f.bestStreak;
  j["lastStreak"] = f.lastStreak;
  j["assistedGames"] = f.assistedGames;
  j["assistedWon"] = f.assistedWon;
  if (game == Game::kZephor) {
    j["guessBars"] = f.guessBars;
    j["best"] = Json::array();
    for (const Best& b : f.best) j["best"].push_back(BestJson(b));
  }
  Json days = Json::array();
  for (const DayResult& d : f.days) {
    // Two pairs in braces, each starting with a string, make the library build an object and not a
    // list.
    Json day{{"day", d.day}, {"won", d.won}};
    if (d.line) {
      day["told"] = true;
      day["hints"] = d.line->hints;
      if (game == Game::kValdor) {
        day["undo"] = d.line->undo;
        day["score"] = d.line->score;
        day["reshuffles"] = d.line->reshuffles;
        day["cardsLeft"] = d.line->cardsLeft;
      } else {
        day["hits"] = d.line->hits;
      }
    }
    days.push_back(std::move(day));
  }
  j["days"] = std::move(days);
  return j;
}

// --- figures -----------------------------------------------------------------

// The streaks, sums and bests of plain games, in the order they were played.
struct Tally {
  // Writes into the caller's figures, which must outlive the tally.
  Figures& f;
  // The streak at this point of the replay; FiguresOf starts it with the streak the folded games
  // ended on.
  std::int64_t run = 0;

  // An assisted game returns before the streak is touched, so it neither extends nor breaks it: a
  // win, an assisted loss and another win give a streak of 2.
  void Count(bool plain, bool won) {
    if (!plain) {
      ++f.assistedGames;
      if (won) ++f.assistedWon;
      return;
    }
    ++f.games;
    if (won) {
      ++f.won;
      ++run;
      f.bestStreak = std::max(f.bestStreak, run);
    } else {
      run = 0;
    }
    f.currentStreak = run;
  }
  void Score(std::int64_t score) {
    f.scoreSum += score;
    if (!f.bestScore || score > *f.bestScore) f.bestScore = score;
  }
};

// Needs the list sorted from the largest total down and keeps it so, which is what makes the first
// smaller entry the right place.
void AddBest(std::vector<Best>& best, Best entry) {
  // Above the first smaller total: an equal total keeps the earlier word
  // above it.
  const auto at = std::find_if(best.begin(), best.end(),
                               [&](const Best& b) { return b.totalCents < entry.totalCents; });
  best.insert(at, std::move(entry));
  // Drops the smallest total, which may be the entry just put in: a total no larger than those of
  // a full list goes in at the end and is cut off again.
  if (best.size() > kBestTotals) best.resize(kBestTotals);
}

// The index of the bar for a guess count. The first bar takes 1 and anything below, the last takes
// everything from kGuessBars up: with 16 bars, 1 gives index 0 and 20 gives index 15.
std::size_t BarOf(int guesses) {
  return static_cast<std::size_t>(std::clamp(guesses, 1, kGuessBars) - 1);
}

// One decimal, so 2 of 3 gives "66.7 %". A dash stands for no games, which also avoids dividing by
// zero.
std::string Percent(std::int64_t part, std::int64_t whole) {
  if (whole == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%",
                100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

std::string Average(std::int64_t sum, std::int64_t count) {
  if (count == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(sum) / static_cast<double>(count));
  return text;
}

// The sign is taken from the full amount, because the whole part loses it for small debts: -5
// splits into 0 and -5 and must read "-0.05". In the same way -1234 gives "-12.34".
std::string Cents(std::int64_t cents) {
  char text[40];
  const std::int64_t whole = cents / 100;
  const std::int64_t part = cents % 100;
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                static_cast<long long>(whole < 0 ? -whole : whole),
                static_cast<long long>(part < 0 ? -part : part));
  return text;
}

// Two figures a line: a label and its value, then another.
std::string Row(const std::string& label1, const std::string& value1, const std::string& label2,
                const std::string& value2) {
  // The columns add up to 68 characters when nothing is wider than its field. A row with an empty
  // second pair ends in blanks, which are trimmed below.
  char text[128];
  std::snprintf(text, sizeof text, "  %-18s%12s      %-18s%12s", label1.c_str(), value1.c_str(),
                label2.c_str(), value2.c_str());
  std::string line = text;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

}  // namespace

// This name is also written to the file and compared by Parse, so changing it would make existing
// files count as another game's.
std::string_view GameName(Game game) {
  return game == Game::kValdor ? "valdor" : "zephor";
}

// Checks format, then version, then game, so the reason given is the most basic one. Blank text,
// such as an empty file, is no fault and gives an empty book.
ReadResult Parse(std::string_view text, Game game) {
  ReadResult result;
  result.book.game = game;
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; })) {
    return result;
  }
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
  // below.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  // Puts an empty book of the right game in place of what was read so far, so a caller never gets
  // half the records of a damaged file.
  auto damaged = [&](std::string why) {
    result.kind = ReadResult::Kind::kDamaged;
    result.book = Book{};
    result.book.game = game;
    result.why = std::move(why);
    return result;
  };
  if (root.is_discarded()) return damaged("it is not whole, valid JSON");
  if (!root.is_object()) return damaged("it is not a JSON object");
  std::string why;
  Fields top(root, "the file", why);
  std::string format;
  top.Text("format", format);
  if (!top.ok()) return damaged(why);
  if (format != kFormatName) return damaged("it is not a records file");
  std::int64_t version = 0;
  top.Int("version", 1, kMaxCount, version);
  if (!top.ok()) return damaged(why);
  // Decided before any further field is read, since a later format may have changed them. It is a
  // kind of its own, so the caller can tell a newer file from a damaged one; the book stays empty.
  if (version > kFormatVersion) {
    result.kind = ReadResult::Kind::kNewer;
    result.why = "it was written by a later version (format " + std::to_string(version) + ")";
    return result;
  }
  std::string name;
  top.Text("game", name);
  if (!top.ok()) return damaged(why);
  if (name != GameName(game)) return damaged("it holds the records of " + name);
  if (const Json* folded = top.Find("folded", false)) {
    ReadFolded(*folded, game, result.book.folded, why);
    if (!why.empty()) return damaged(why);
  }
  const Json* games = top.Find("games", true);
  if (games == nullptr) return damaged(why);
  if (!games->is_array()) return damaged("\"games\" is not a list");
  std::size_t n = 0;
  for (const Json& entry : *games) {
    // Counted from 1, so the message names the game as a person would count the lines.
    const std::string where = "game " + std::to_string(++n);
    if (game == Game::kValdor) {
      result.book.deals.push_back(ReadDeal(entry, where, why));
    } else {
      result.book.words.push_back(ReadWord(entry, where, why));
    }
    // One bad game refuses the whole file; skipping it would silently change streaks and sums.
    if (!why.empty()) return damaged(why);
  }
  return result;
}

// Builds the text by hand around the dumped parts, because dumping it whole would give either one
// long line or one line for each field.
std::string Serialize(const Book& book) {
  Json head;
  head["format"] = kFormatName;
  head["version"] = kFormatVersion;
  head["game"] = GameName(book.game);
  head["folded"] = FoldedJson(book.folded, book.game);
  // The head on the first line, then a game a line: a file that reads well
  // and grows by one line a game.
  std::string text = head.dump();
  // Opens the object again so the list of games can follow as its last key.
  text.pop_back();  // the closing brace
  text += ",\"games\":[";
  const std::size_t count = book.game == Game::kValdor ? book.deals.size() : book.words.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The comma goes before each game but the first, so none trails. With no games the list is
    // just a line feed between brackets, still valid JSON.
    text += i == 0 ? "\n" : ",\n";
    text += book.game == Game::kValdor ? DealJson(book.deals[i]).dump()
                                       : WordJson(book.words[i]).dump();
  }
  text += "\n]}\n";
  return text;
}

namespace {

// What the result line of a daily game tells.
tk::DailyResult ResultLineOf(const Deal& deal) {
  tk::DailyResult result;
  result.won = deal.won;
  result.hints = deal.hints;
  result.undo = deal.undo;
  result.score = deal.score;
  result.reshuffles = deal.reshuffles;
  result.cardsLeft = deal.cardsLeft;
  return result;
}

tk::DailyResult ResultLineOf(const Word& word) {
  tk::DailyResult result;
  result.won = word.found;
  result.hints = word.hints;
  // The hit counts live in the daily part of a word, so a word that is not a daily one gives a
  // line without hits.
  if (word.daily) result.hits = word.daily->hits;
  return result;
}

}  // namespace

// Leaves the newest keep games listed and adds the older ones to the totals. It has to count
// exactly as FiguresOf does, or the figures would change the moment a game is folded. With 12
// games and a keep of 10, the first two are folded.
void Fold(Book& book, std::size_t keep) {
  Folded& f = book.folded;
  // A day met twice (a hand-edited file) is won when either game was; the
  // rest of its line is its first game's, the one that counted.
  auto foldOne = [&](bool plain, bool won, const std::optional<DayResult>& daily) {
    // Done before the test for plain games, so a daily game played with help still marks its day
    // as played.
    if (daily) {
      // The days are kept sorted by number: the search finds the first day not before this one,
      // which is either the same day or the place to insert it.
      const auto at =
          std::lower_bound(f.days.begin(), f.days.end(), daily->day,
                           [](const DayResult& d, std::int64_t day) { return d.day < day; });
      if (at != f.days.end() && at->day == daily->day) {
        at->won = at->won || won;
        if (at->line) at->line->won = at->won;
      } else {
        f.days.insert(at, *daily);
      }
    }
    if (!plain) {
      ++f.assistedGames;
      if (won) ++f.assistedWon;
      // Tells the caller to leave this game out of the score sums and bests.
      return false;
    }
    ++f.games;
    if (won) {
      ++f.won;
      ++f.lastStreak;
      f.bestStreak = std::max(f.bestStreak, f.lastStreak);
    } else {
      f.lastStreak = 0;
    }
    return true;
  };
  // The size test also guards the subtraction below: the sizes are unsigned, so a book with fewer
  // games than keep would give a huge count.
  if (book.game == Game::kValdor && book.deals.size() > keep) {
    const std::size_t n = book.deals.size() - keep;
    for (std::size_t i = 0; i < n; ++i) {
      const Deal& d = book.deals[i];
      std::optional<DayResult> day;
      if (d.daily) day = DayResult{d.daily->day, d.won, ResultLineOf(d)};
      if (!foldOne(d.Plain(), d.won, day)) continue;
      f.scoreSum += d.score;
      f.cardsLeftSum += d.cardsLeft;
      if (!f.bestScore || d.score > *f.bestScore) f.bestScore = d.score;
    }
    // The folded games are the first n, and they go only after the loop has read them all.
    book.deals.erase(book.deals.begin(), book.deals.begin() + static_cast<std::ptrdiff_t>(n));
  }
  if (book.game == Game::kZephor && book.words.size() > keep) {
    const std::size_t n = book.words.size() - keep;
    for (std::size_t i = 0; i < n; ++i) {
      const Word& w = book.words[i];
      std::optional<DayResult> day;
      if (w.daily) day = DayResult{w.daily->day, w.found, ResultLineOf(w)};
      // foldOne must stand first, so that it runs for every word, given up or not. A word given up
      // counts as a game and ends the streak but adds nothing to the sums, which is why the
      // averages divide by the words found.
      if (!foldOne(w.Plain(), w.found, day) || !w.found) continue;
      f.scoreSum += w.score;
      f.guessSum += w.guesses;
      ++f.guessBars[BarOf(w.guesses)];
      if (!f.bestScore || w.score > *f.bestScore) f.bestScore = w.score;
      AddBest(f.best, Best{w.totalCents, w.word, w.date, w.guesses});
    }
    book.words.erase(book.words.begin(), book.words.begin() + static_cast<std::ptrdiff_t>(n));
  }
}

// Copies the result of a finished deal. The daily part is not set here, so a caller recording a
// daily game has to add it before calling Add.
Deal DealFrom(const tk::DealResult& result, const std::string& date,
              std::optional<std::uint64_t> seed) {
  Deal d;
  d.date = date;
  // The seed passed in wins over the one in the result; when neither is set the record has no
  // seed.
  d.seed = seed ? seed : result.seed;
  d.deal = result.deal;
  d.won = result.won;
  d.score = result.score;
  d.cardsLeft = result.cardsLeft;
  d.reshuffles = result.reshufflesUsed;
  d.hints = result.hintsUsed;
  d.undo = result.undoUsed;
  return d;
}

Word WordFrom(const tk::WordResult& result, const std::string& date) {
  Word w;
  w.date = date;
  w.word = result.word;
  // Only what the file can hold: printable, and no longer than a word.
  for (char& c : w.word) {
    // Replaced byte by byte, so a letter of two bytes in UTF-8 becomes two question marks. Without
    // this the reader would refuse the file for its own word.
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  if (w.word.size() > kMaxText) w.word.resize(kMaxText);
  w.playerSet = result.playerSet;
  w.found = result.found;
  w.guesses = result.guesses;
  w.score = result.score;
  // As the table shows it: to the cent.
  w.totalCents = std::llround(static_cast<double>(result.total) * 100.0);
  w.hints = result.hintsUsed;
  return w;
}

// Looks at the folded days as well as the listed games, so a day still counts as played after its
// game has been folded.
bool HasDaily(const Book& book, std::int64_t day) {
  const std::vector<DayResult>& days = book.folded.days;
  if (std::any_of(days.begin(), days.end(), [&](const DayResult& d) { return d.day == day; })) {
    return true;
  }
  return DailyDeal(book, day) != nullptr || DailyWord(book, day) != nullptr;
}

// The first game of a daily day is the one that counts: a second one returns false and leaves the
// book as it was. A deal without a daily part is added without that test.
bool Add(Book& book, const Deal& deal) {
  if (deal.daily && HasDaily(book, deal.daily->day)) return false;
  book.deals.push_back(deal);
  // Folding after each addition keeps the list from growing past the default limit.
  Fold(book);
  return true;
}

bool Add(Book& book, const Word& word) {
  if (word.daily && HasDaily(book, word.daily->day)) return false;
  book.words.push_back(word);
  Fold(book);
  return true;
}

// Searches the listed deals only, not the folded days. The pointer goes into the book's own list,
// so a later Add or Fold may leave it dangling.
const Deal* DailyDeal(const Book& book, std::int64_t day) {
  for (const Deal& d : book.deals) {
    if (d.daily && d.daily->day == day) return &d;
  }
  return nullptr;
}

const Word* DailyWord(const Book& book, std::int64_t day) {
  for (const Word& w : book.words) {
    if (w.daily && w.daily->day == day) return &w;
  }
  return nullptr;
}

// The listed games are tried first because they hold the full details.
std::optional<tk::DailyResult> DailyResultOn(const Book& book, std::int64_t day) {
  if (const Deal* deal = DailyDeal(book, day)) return ResultLineOf(*deal);
  if (const Word* word = DailyWord(book, day)) return ResultLineOf(*word);
  for (const DayResult& d : book.folded.days) {
    // May be empty even though the day was played, when the folded day has no line. An empty
    // result is therefore no proof that the day is free; HasDaily answers that.
    if (d.day == day) return d.line;
  }
  return std::nullopt;
}

// Works on copies of the totals, so the book is not changed. Replaying the listed games goes
// through Tally and AddBest, the same rules Fold applies to older ones.
Figures FiguresOf(const Book& book) {
  const Folded& folded = book.folded;
  Figures f;
  f.games = folded.games;
  f.won = folded.won;
  f.bestStreak = folded.bestStreak;
  f.currentStreak = folded.lastStreak;
  f.bestScore = folded.bestScore;
  f.scoreSum = folded.scoreSum;
  f.cardsLeftSum = folded.cardsLeftSum;
  f.guessSum = folded.guessSum;
  f.assistedGames = folded.assistedGames;
  f.assistedWon = folded.assistedWon;
  f.guessBars = folded.guessBars;
  f.best = folded.best;
  // Carries the streak across the fold: a folded streak of 3 followed by two listed wins gives 5.
  Tally tally{f, folded.lastStreak};
  // Each day played, and whether a daily game of it was won.
  std::map<std::int64_t, bool> days;
  // The map sorts the days and merges repeated ones, and a day seen for the first time starts as
  // not won. A day is won when any of its games was.
  for (const DayResult& d : folded.days) days[d.day] = days[d.day] || d.won;
  for (const Deal& d : book.deals) {
    tally.Count(d.Plain(), d.won);
    if (d.Plain()) {
      tally.Score(d.score);
      f.cardsLeftSum += d.cardsLeft;
    }
    // Outside the plain test, so assisted daily games count for the daily figures.
    if (d.daily) days[d.daily->day] = days[d.daily->day] || d.won;
  }
  for (const Word& w : book.words) {
    tally.Count(w.Plain(), w.found);
    // Words given up were counted above but have no score or guesses to add, as in Fold.
    if (w.Plain() && w.found) {
      tally.Score(w.score);
      f.guessSum += w.guesses;
      ++f.guessBars[BarOf(w.guesses)];
      AddBest(f.best, Best{w.totalCents, w.word, w.date, w.guesses});
    }
    if (w.daily) days[w.daily->day] = days[w.daily->day] || w.found;
  }
  std::int64_t run = 0;
  std::int64_t previous = 0;
  for (const auto& [day, won] : days) {
    ++f.dailyPlayed;
    if (won) ++f.dailyWon;
    // A won day extends the run only when it directly follows the previous day played; otherwise
    // it starts again at 1, and a lost day sets it to 0. Days 4, 5 and 7, all won, give runs of 1,
    // 2 and 1.
    run = won ? (day == previous + 1 ? run + 1 : 1) : 0;
    f.dailyBestStreak = std::max(f.dailyBestStreak, run);
    previous = day;
  }
  // The run as of the last day played. It is not compared with today's date, so days missed since
  // then do not end it.
  f.dailyStreak = run;
  return f;
}

std::string Tables(const Book& book, bool textBars) {
  const Figures f = FiguresOf(book);
  std::ostringstream out;
  const bool valdor = book.game == Game::kValdor;
  const std::string best = f.bestScore ? std::to_string(*f.bestScore) : "-";
  if (valdor) {
    out << "VALDOR records\n\n";
    out << Row("Games played", std::to_string(f.games), "Current streak",
               std::to_string(f.currentStreak));
    out << Row("Games won", std::to_string(f.won), "Best streak", std::to_string(f.bestStreak));
    out << Row("Win rate", Percent(f.won, f.games), "Best score", best);
    out << Row("Average score", Average(f.scoreSum, f.games), "Average cards left",
               Average(f.cardsLeftSum, f.games));
  } else {
    out << "ZEPHOR records\n\n";
    out << Row("Words", std::to_string(f.games), "Current streak", std::to_string(f.currentStreak));
    out << Row("Found", std::to_string(f.won), "Best streak", std::to_string(f.bestStreak));
    out << Row("Given up", std::to_string(f.games - f.won), "Best score", best);
    // Averages over the words found, as just those have a score in the sum; the other game divides
    // by all its plain games.
    out << Row("Found rate", Percent(f.won, f.games), "Average score", Average(f.scoreSum, f.won));
    out << Row("Average guesses", Average(f.guessSum, f.won), "", "");
  }
  if (f.assistedGames > 0) {
    std::ostringstream line;
    line << "  With " << (valdor ? "hints or undo: " : "hints: ") << f.assistedGames
         << (valdor ? (f.assistedGames == 1 ? " game, " : " games, ")
                    : (f.assistedGames == 1 ? " word, " : " words, "))
         << f.assistedWon << (valdor ? " won" : " found");
    constexpr std::string_view kApart = " (not in the figures above)";
    // Figures too long for one line of 80 columns put the remark on the next.
    const bool fits = line.str().size() + kApart.size() <= 80;
    // The remark begins with a blank of its own, so the line feed and one blank before it indent
    // it by two, like the rows above.
    out << "\n" << line.str() << (fits ? "" : "\n ") << kApart << "\n";
  }
  if (f.dailyPlayed > 0) {
    out << "\n";
    out << Row("Daily games", std::to_string(f.dailyPlayed), "Daily streak",
               std::to_string(f.dailyStreak));
    out << Row(valdor ? "Daily games won" : "Daily words found", std::to_string(f.dailyWon),
               "Best daily streak", std::to_string(f.dailyBestStreak));
  }
  if (!valdor) {
    // The bars: the label, a bar up to 50 cells, the count.
    constexpr std::int64_t kBarWidth = 50;
    // The longest bar sets the scale. With a most of 120, a count of 120 gets 50 cells, 60 gets
    // (3000 + 119) / 120 = 25, 1 gets 1 and 0 gets none. All counts at zero are handled apart, as
    // the division would fail.
    const std::int64_t most = *std::max_element(f.guessBars.begin(), f.guessBars.end());
    if (textBars) out << "\n  Guesses for the words found\n";
    for (int i = 0; textBars && i < kGuessBars; ++i) {
      const std::int64_t n = f.guessBars[static_cast<std::size_t>(i)];
      // Rounded up, so a bar of one word is never empty.
      const std::int64_t cells = most == 0 ? 0 : (n * kBarWidth + most - 1) / most;
      // Both forms of the label are five characters wide, so the bars line up; the last one has a
      // plus sign because its bar also holds the larger counts.
      char label[8];
      std::snprintf(label, sizeof label, i + 1 < kGuessBars ? "%4d " : "%3d+ ", i + 1);
      out << "  " << label << "|" << std::string(static_cast<std::size_t>(cells), '#') << " " << n
          << "\n";
    }
    out << "\n  The ten best totals\n";
    if (f.best.empty()) out << "    none yet\n";
    for (std::size_t i = 0; i < f.best.size(); ++i) {
      const Best& b = f.best[i];
      char line[128];
      // The word is padded to 8 characters and cut at 16, since a record may hold up to kMaxText
      // and would push the columns out of line.
      std::snprintf(line, sizeof line, "  %3zu.  %-8.16s %10s  %3d %-7s  %s\n", i + 1,
                    b.word.c_str(), Cents(b.totalCents).c_str(), b.guesses,
                    b.guesses == 1 ? "guess" : "guesses", b.date.c_str());
      out << line;
    }
  }
  return out.str();
}

// Gives the same figures as Tables for other programs to read: numbers are not rounded to text,
// and a missing average is null where the table shows a dash.
std::string FiguresJson(const Book& book) {
  const Figures f = FiguresOf(book);
  Json j;
  j["game"] = GameName(book.game);
  j["games"] = f.games;
  j["won"] = f.won;
  if (book.game == Game::kZephor) j["givenUp"] = f.games - f.won;
  // A fraction from 0 to 1, not a percentage: 3 won of 4 gives 0.75. With no games it is 0 and not
  // null, unlike the averages.
  j["winRate"] = f.games == 0 ? 0.0 : static_cast<double>(f.won) / static_cast<double>(f.games);
  j["currentStreak"] = f.currentStreak;
  j["bestStreak"] = f.bestStreak;
  j["bestScore"] = f.bestScore ? Json(*f.bestScore) : Json(nullptr);
  // The number of games behind the score sum: every plain deal, but only the words that were
  // found.
  const std::int64_t scored = book.game == Game::kValdor ? f.games : f.won;
  j["averageScore"] = scored == 0
                          ? Json(nullptr)
                          : Json(static_cast<double>(f.scoreSum) / static_cast<double>(scored));
  if (book.game == Game::kValdor) {
    j["averageCardsLeft"] =
        f.games == 0 ? Json(nullptr)
                     : Json(static_cast<double>(f.cardsLeftSum) / static_cast<double>(f.games));
  } else {
    j["averageGuesses"] = f.won == 0
                              ? Json(nullptr)
                              : Json(static_cast<double>(f.guessSum) / static_cast<double>(f.won));
    j["guesses"] = f.guessBars;
    j["best"] = Json::array();
    for (const Best& b : f.best) {
      Json entry = BestJson(b);
      // Replaces the cents from BestJson by the amount itself, so 1234 is printed as 12.34.
      entry["total"] = static_cast<double>(b.totalCents) / 100.0;
      j["best"].push_back(std::move(entry));
    }
  }
  j["assisted"] = {{"games", f.assistedGames}, {"won", f.assistedWon}};
  j["daily"] = {{"played", f.dailyPlayed},
                {"won", f.dailyWon},
                {"streak", f.dailyStreak},
                {"bestStreak", f.dailyBestStreak}};
  return j.dump(2) + "\n";
}

// The date by the local clock and time zone, in the shape Fields::Date accepts. The C library
// counts months from 0 and years from 1900, hence the additions below.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Falls back to a fixed, well-formed date, so a game can still be recorded and read back when
  // the conversion fails.
  if (localtime_r(&now, &local) == nullptr) return "1970-01-01";
  char text[48];
  // Four digits for the year, as the file's dates have.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", std::clamp(local.tm_year + 1900, 0, 9999),
                local.tm_mon + 1, local.tm_mday);
  return text;
}

}  // namespace records
