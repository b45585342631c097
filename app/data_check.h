// The data check (the program's --check-data switch): loads every fighter bank in each of its
// forms (slot art, bq art, finishing art, versus picture), the select, options and text art,
// and every background 0-43 in turn, and draws every frame of each through the renderer into
// the frame surface, presenting each screen. A frame that cannot be drawn, or draws nothing,
// is a failure; a malformed file stops at the loaders' data-file error as in play.
#pragma once

namespace vz::app {

// Runs the check, holding each screen `hold` frames; answers the number of failures (also
// printed, one line each, on standard error).
int run_data_check(int hold);

}  // namespace vz::app
