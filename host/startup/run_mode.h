// Whether and how the program runs: on a display, or headless only when that was asked for.
// A program that finds no display says so and stops, rather than running unseen for ever.
#pragma once

namespace vz::shell {

// Settles the run before WinMain: -1 to go on, else the exit code to end with at once. Reads
//   VZ_BACKEND=headless   run without a window, paced on the real clock like a windowed run;
//   VZ_FRAMES=<n>         with headless: run on a simulated clock, as fast as it goes, and quit
//                         after n frame ticks (16 ms each) as if the window had been closed; the
//                         intro pictures always run to their end. For tests and timing runs.
// Messages go to standard error.
int choose_run_mode();

// The exit code of a start without a display (or with a bad VZ_FRAMES).
inline constexpr int kNoDisplayExit = 3;

}  // namespace vz::shell
