// WINDOW3: the framed window of DWINDOW drawn straight onto a video page
// from a WindowSpec record, so its growth shows as it is drawn.
#pragma once

#include <string>

#include "toolkit/console.h"
#include "toolkit/types.h"

namespace tk {

// Resets spec.frameType (when outside 0..4), spec.explode, spec.shadow and
// the title. Returns the number of frames drawn.
int DrawWindow(Console& console, WindowSpec& spec, std::string& title);

}  // namespace tk
