// The web page's records: the same text as the records file, kept in the
// browser's storage for the site (localStorage, under the file's name), and
// the figures the page's Records button shows. WebAssembly only.
#pragma once

#include <cstdint>
#include <optional>

#include "apps/records/records.h"
#include "toolkit/game_kit.h"

namespace records {

// The sink to hand the game: each result is added to the stored records
// (read again first, as another tab may have added to them). Also lets the
// page ask for the figures of `game` (records.js).
tk::ResultSink WebSink(Game game);
// The same for the daily game `daily` (the page registered by WebSink
// first): each result kept carries its day, a ZEPHOR word's hit counts added.
tk::ResultSink WebDailySink(Game game, Daily daily);
// The daily game of `day` in the stored records, as its result line tells
// it, or nothing.
std::optional<tk::DailyResult> WebDailyResult(Game game, std::int64_t day);

}  // namespace records
