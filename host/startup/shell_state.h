// The host shell's state: what start-up, frame pacing, the menus, the window framework, the
// renderer and the network share while the program runs, in one record. Each field keeps the
// name the host's routines use for it; pacing.h, winmain.h and gm.h say what each does with it.
#pragma once

#include "host/machine/types.h"
#include "host/window/window_state.h"

namespace vz::shell {

struct ShellState {
  // Frame pacing (pacing.h).
  u32 TargetTime = 0;  // when the current frame is due
  u32 EndTime = 0;     // the clock as last read by event_wait
  u32 StartTime = 0;   // the last schedule reset
  u32 FrameTime = 0;   // start of the current one-second counting window
  u32 FrameCountLogic = 0, FrameCountGraphics = 0;  // counted by the renderer, cleared by pacing
  u16 FPSL = 0, FPSG = 0;
  u32 NewFPS = 0;
  u32 skip_cnt = 0;       // coming frames whose drawing the renderer skips
  u32 IgnoreTimeout = 0;  // the network time-out is not applied
  u32 frame_limit = 0;    // frame ticks a headless run lasts (0: no limit), and those waited for
  u32 ticks_run = 0;
  // The quit message, and the size the frame is presented at.
  u32 Windows_Quit = 0;  // the quit message arrived (the game's exit_to_dos is set with it)
  int QuitCode = 0;      // the code the quit message carried
  i16 ActualScreenWidth = 0, ActualScreenHeight = 0;
  // Start-up (winmain.h) and the video-options dialog's display choices.
  u32 haveTrueColor = 0;
  u32 bNetWorkGame = 0;
  u32 OKtoExit = 0;
  u32 useFsDirect = 1, useDirectDraw = 1, useVBE = 1, useLinear = 0, useVBEAF = 1;
  u32 ignoreVBE = 1;
  u32 DOV_XVInited = 0;
  // Start-up claims the one-copy lock; a replay (the replay tool, the tests) never does: it is no
  // copy of the program a player runs, and another one in the same folder must not stop it.
  bool claims_one_copy = true;
  // The window framework (gm.h).
  window::WindowState window;
};

// The program's one shell state.
ShellState& state();

}  // namespace vz::shell
