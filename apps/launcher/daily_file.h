// The days played, kept in a small text file of the player's: one line a
// day with its result line, replaced whole (a temporary file renamed over
// it) under a lock, so two programs ending at once both keep their day.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "apps/launcher/daily_run.h"

namespace launcher {

// $XDG_DATA_HOME/textmode-games/PROGRAM-daily.txt (XDG_DATA_HOME defaults
// to ~/.local/share); "" when neither it nor HOME is set.
std::string DailyFilePath(std::string_view program);

// The store in the file at `path`: its folder is made when a day is kept.
// A file that is not understood is never written over.
std::unique_ptr<DailyStore> OpenDailyFile(std::string path);

}  // namespace launcher
