#include "apps/records/records_web.h"

#include <emscripten/emscripten.h>

#include <cstring>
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
  const std::string aside = key + ".damaged-" + records::Today();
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
  records::Add(*book, entry);
  const std::string why = Store(Key(game), records::Serialize(*book));
  if (!why.empty()) {
    records_note(("The game was not recorded: the browser's storage refused it (" + why +
                  "); the records are as they were.")
                     .c_str());
  }
}

// A lost VALDOR game at its end screen: saved when the screen is left
// without a resume, or the page is left; dropped when it is resumed.
std::optional<tk::DealResult>& Pending() {
  static std::optional<tk::DealResult> pending;
  return pending;
}

void SavePending() {
  if (!Pending()) return;
  const tk::DealResult result = *Pending();
  Pending().reset();
  Keep(records::Game::kValdor, records::DealFrom(result, records::Today(), std::nullopt));
}

std::string& Scratch() {
  static std::string text;
  return text;
}

}  // namespace

extern "C" {

// The figures of game 0 (VALDOR) or 1 (ZEPHOR) for the page: the tables
// as text (the guess distribution left to the page's chart), and as JSON.
// The page is being left: the game waiting at its end screen is saved.
EMSCRIPTEN_KEEPALIVE void records_page_leave() {
  SavePending();
}

EMSCRIPTEN_KEEPALIVE const char* records_page_tables(int game) {
  const records::Game which = game == 0 ? records::Game::kValdor : records::Game::kZephor;
  std::optional<records::Book> book = LoadStored(which);
  // The game at its end screen counts, as on the screen, though it is not
  // saved until it is left.
  if (book && which == records::Game::kValdor && Pending()) {
    records::Add(*book, records::DealFrom(*Pending(), records::Today(), std::nullopt));
  }
  Scratch() = book ? records::Tables(*book, false) : "Records are off.\n";
  return Scratch().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* records_page_figures(int game) {
  const records::Game which = game == 0 ? records::Game::kValdor : records::Game::kZephor;
  std::optional<records::Book> book = LoadStored(which);
  if (book && which == records::Game::kValdor && Pending()) {
    records::Add(*book, records::DealFrom(*Pending(), records::Today(), std::nullopt));
  }
  Scratch() = book ? records::FiguresJson(*book) : "{}";
  return Scratch().c_str();
}
}

namespace records {

tk::ResultSink WebSink(Game game) {
  records_register(std::string(GameName(game)).c_str(), game == Game::kValdor ? 0 : 1);
  tk::ResultSink sink;
  if (game == Game::kValdor) {
    sink.deal = [](const tk::DealResult& result) {
      SavePending();
      if (result.won) {
        Keep(Game::kValdor, DealFrom(result, Today(), std::nullopt));
      } else {
        Pending() = result;
      }
    };
    sink.resumed = [](std::int64_t deal) {
      if (Pending() && Pending()->deal == deal) Pending().reset();
    };
    sink.settled = [](std::int64_t deal) {
      if (Pending() && Pending()->deal == deal) SavePending();
    };
  } else {
    sink.word = [](const tk::WordResult& result) {
      Keep(Game::kZephor, WordFrom(result, Today()));
    };
  }
  return sink;
}

}  // namespace records
