#include "apps/records/records_web.h"

#include <emscripten/emscripten.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

// The bytes of the stored text under `key` with room for its NUL, or -1
// when there is none.
EM_JS(int, records_storage_size, (const char* key), {
  var text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    text = null;
  }
  if (text == null) return -1;
  return lengthBytesUTF8(text) + 1;
});

// Copies the stored text under `key` into `out` (`size` bytes).
EM_JS(void, records_storage_copy, (const char* key, char* out, int size), {
  var text = "";
  try {
    text = window.localStorage.getItem(UTF8ToString(key)) || "";
  } catch (e) {
    text = "";
  }
  stringToUTF8(text, out, size);
});

// Stores `text` under `key`; writes "" to `why` when it is stored, or the
// reason it is not (`size` bytes of room).
EM_JS(void, records_storage_set, (const char* key, const char* text, char* why, int size), {
  var reason = "";
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
  } catch (e) {
    reason = String(e && e.message ? e.message : e) || "the browser refused it";
  }
  stringToUTF8(reason, why, size);
});

// A line for the player under the canvas (records.js shows it).
EM_JS(void, records_note, (const char* text), {
  if (window.RecordsPage) window.RecordsPage.note(UTF8ToString(text));
});

// Tells the page which game it shows and how to get its figures.
EM_JS(void, records_register, (const char* name, int game), {
  if (!window.RecordsPage) return;
  var tables = function() {
    return UTF8ToString(_records_page_tables(game));
  };
  var figures = function() {
    return UTF8ToString(_records_page_figures(game));
  };
  window.RecordsPage.attach(UTF8ToString(name), tables, figures);
  window.addEventListener(
      "pagehide", function() { _records_page_leave(); });
});

std::string Key(records::Game game) {
  return "textmode-games/" + std::string(records::GameName(game)) + ".json";
}

// The stored text under `key`, or nothing.
std::optional<std::string> Stored(const std::string& key) {
  const int size = records_storage_size(key.c_str());
  if (size < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  records_storage_copy(key.c_str(), text.data(), size);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Stores `text` under `key`: "" once stored, or why it was not.
std::string Store(const std::string& key, const std::string& text) {
  std::string why(512, '\0');
  records_storage_set(key.c_str(), text.c_str(), why.data(), static_cast<int>(why.size()));
  why.resize(std::strlen(why.c_str()));
  return why;
}

// The stored book, a damaged one put aside under KEY.damaged-DATE; nothing
// when the text is of a later version (and left as it is).
std::optional<records::Book> LoadStored(records::Game game) {
  const std::string key = Key(game);
  const std::optional<std::string> stored = Stored(key);
  const bool present = stored.has_value();
  const std::string text = stored.value_or("");
  records::ReadResult read = records::Parse(text, game);
  if (!present || read.kind == records::ReadResult::Kind::kRead) return read.book;
  if (read.kind == records::ReadResult::Kind::kNewer) {
    records_note(
        ("The records in this browser are left as they are: " + read.why + "; records are off.")
            .c_str());
    return std::nullopt;
  }
  // Beside any text put aside before, never over it: .2, .3 ... as the
  // native programs name theirs.
  const std::string base = key + ".damaged-" + records::Today();
  std::string aside = base;
  for (int n = 2; Stored(aside).has_value(); ++n) aside = base + "." + std::to_string(n);
  const std::string why = Store(aside, text);
  if (!why.empty()) {
    records_note(("The records in this browser could not be understood (" + read.why +
                  ") nor put aside: " + why + "; records are off.")
                     .c_str());
    return std::nullopt;
  }
  records_note(("The records in this browser could not be understood (" + read.why + "): kept as " +
                aside + "; new records begin.")
                   .c_str());
  records::Book book;
  book.game = game;
  return book;
}

template <typename Entry>
void Keep(records::Game game, const Entry& entry) {
  std::optional<records::Book> book = LoadStored(game);
  if (!book) return;
  if (!records::Add(*book, entry)) {
    records_note(("Day " + std::to_string(entry.daily->day) +
                  "'s daily game was recorded by a game that ended first (in another page): this "
                  "one is not counted.")
                     .c_str());
    return;
  }
  const std::string why = Store(Key(game), records::Serialize(*book));
  if (!why.empty()) {
    records_note(("The game was not recorded: the browser's storage refused it (" + why +
                  "); the records are as they were.")
                     .c_str());
  }
}

// A lost VALDOR game at its end screen, by its deal number: saved when
// the screen is left without a resume, or the page is left; dropped when it
// is resumed.
struct PendingDeal {
  std::int64_t number = 0;
  records::Deal deal;
};

std::optional<PendingDeal>& Pending() {
  static std::optional<PendingDeal> pending;
  return pending;
}

void SavePending() {
  if (!Pending()) return;
  const records::Deal deal = Pending()->deal;
  Pending().reset();
  Keep(records::Game::kValdor, deal);
}

// The sink of VALDOR's games, each kept as `make` makes its record.
tk::ResultSink DealSink(std::function<records::Deal(const tk::DealResult&)> make) {
  tk::ResultSink sink;
  sink.deal = [make](const tk::DealResult& result) {
    SavePending();
    if (result.won) {
      Keep(records::Game::kValdor, make(result));
    } else {
      Pending() = PendingDeal{result.deal, make(result)};
    }
  };
  sink.resumed = [](std::int64_t deal) {
    if (Pending() && Pending()->number == deal) Pending().reset();
  };
  sink.settled = [](std::int64_t deal) {
    if (Pending() && Pending()->number == deal) SavePending();
  };
  return sink;
}

// The stored book with the game waiting at its end screen: it counts, as
// on the screen, though it is not saved until it is left.
std::optional<records::Book> Shown(records::Game game) {
  std::optional<records::Book> book = LoadStored(game);
  if (book && game == records::Game::kValdor && Pending()) records::Add(*book, Pending()->deal);
  return book;
}

std::string& Scratch() {
  static std::string text;
  return text;
}

}  // namespace

extern "C" {

// The page is being left: the game waiting at its end screen is saved.
EMSCRIPTEN_KEEPALIVE void records_page_leave() {
  SavePending();
}

// The figures of game 0 (VALDOR) or 1 (ZEPHOR) for the page: the tables
// as text (the guess distribution left to the page's chart), and as JSON.
EMSCRIPTEN_KEEPALIVE const char* records_page_tables(int game) {
  const std::optional<records::Book> book =
      Shown(game == 0 ? records::Game::kValdor : records::Game::kZephor);
  Scratch() = book ? records::Tables(*book, false) : "Records are off.\n";
  return Scratch().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* records_page_figures(int game) {
  const std::optional<records::Book> book =
      Shown(game == 0 ? records::Game::kValdor : records::Game::kZephor);
  Scratch() = book ? records::FiguresJson(*book) : "{}";
  return Scratch().c_str();
}
}

namespace records {

tk::ResultSink WebSink(Game game) {
  records_register(std::string(GameName(game)).c_str(), game == Game::kValdor ? 0 : 1);
  if (game == Game::kValdor) {
    return DealSink([](const tk::DealResult& result) { return DealFrom(result, Today()); });
  }
  tk::ResultSink sink;
  sink.word = [](const tk::WordResult& result) { Keep(Game::kZephor, WordFrom(result, Today())); };
  return sink;
}

tk::ResultSink WebDailySink(Game game, Daily daily) {
  if (game == Game::kValdor) {
    return DealSink([daily](const tk::DealResult& result) {
      Deal deal = DealFrom(result, Today(), tk::DailyDealSeed(static_cast<int>(daily.day)));
      deal.daily = daily;
      return deal;
    });
  }
  tk::ResultSink sink;
  sink.word = [daily](const tk::WordResult& result) {
    Word word = WordFrom(result, Today());
    word.daily = daily;
    word.daily->hits = result.hits;
    Keep(Game::kZephor, word);
  };
  return sink;
}

std::optional<tk::DailyResult> WebDailyResult(Game game, std::int64_t day) {
  const std::optional<Book> book = LoadStored(game);
  if (!book) return std::nullopt;
  return DailyResultOn(*book, day);
}

}  // namespace records
