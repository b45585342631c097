// Frame pacing, the message pump and frame presentation. The game runs at a 16 ms tick: once per
// frame the renderer presents the 320x240 frame (WindowsBlt) and waits for the next tick
// (event_wait), which decides how many coming frames may skip drawing when the program runs late,
// refreshes the frame-rate counts once a second, serves window messages while it waits and, in a
// network game, holds the frame until the remote input has arrived.
//
// The schedule, the frame counts and the quit are fields of the shell state (shell_state.h).
//
// Clock values are compared by their signed difference, so the wrap of the 32-bit millisecond
// clock after 49.7 days neither stalls a frame nor throws the schedule.
#pragma once

#include "host/machine/types.h"
#include "host/startup/shell_state.h"

namespace vz::shell {

constexpr u32 kTickMs = 16;
constexpr u32 kLateLimitMs = 69;
constexpr u32 kCountWindowMs = 1000;
constexpr u32 kNetworkTimeoutMs = 15000;
constexpr u32 kRemoteLookMs = 1;  // between looks for the remote frame

void event_wait(u32 ticks);
void reset_start_time();
u32 GettimeGetTime();
void ServiceWindows();
u32 ServiceNetwork();
void WindowsBlt();

// A run of a given length (headless runs): after `ticks` frame ticks have been waited for, the
// quit message is posted as if the user had closed the program. 0: no limit.
void set_frame_limit(u32 ticks);

void reset_pacing_state();

}  // namespace vz::shell
