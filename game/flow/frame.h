// The game's entry from the host and its frame loop. `warmset` sets the option defaults,
// starts attract mode and runs one frame of the whole game per loop iteration until the host
// asks to quit or to start a network game. Holding Select and Start, or quitting from the pause
// menu, restarts the game at attract mode with every process and object gone and the options
// kept.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Displayed twins of the meters, following them one step a frame.
extern const GameVar<i16> p1_bar_view, p1_turbo_view, p2_bar_view, p2_turbo_view;
// Per player: frames Select has been held, frames Start has been held.
extern const GameArray<i16, 2> reset_time_p1, reset_time_p2;

constexpr u16 kMessageProcId = 0x126;
constexpr u16 kMessageObjId = 0x127;

// Returns when `exit_to_dos` or `bStartNetGame` is set.
void warmset();
// Random seed, empty switch stack, empty process and object pools.
void main_init();
// One frame of the meters: power bars and run meters of both players and their displays.
void update_meters();

// Process body (id 0x126): shows the text `MATMessage` points to in a box for 180 ticks.
VZ_DECLARE(show_MAT_msg);

// The frame loop's steps, in the order they run (SpriteDriver, a host call, between Random
// and ButtonTranslator). StartButtons and Message run only in some frames.
enum class FrameStep {
  Dispatch,
  Meters,
  UnstackSwitches,
  Random,
  ButtonTranslator,
  StartButtons,
  PauseCheck,
  Swscan,
  Message,
  Display,
};
const char* frame_step_name(FrameStep s);
// Called as each step begins (diagnostics and tests); null by default.
inline void (*frame_step_hook)(FrameStep) = nullptr;

}  // namespace vz
