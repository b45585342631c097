#include "host/startup/pacing.h"

#include "host/machine/host.h"
#include "host/menus/menus.h"
#include "host/network/network.h"
#include "host/startup/instance.h"
#include "host/startup/subsystems.h"
#include "host/startup/winmain.h"
#include "platform/backend/clock.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/winmm/mmsystem.h"

namespace vz::shell {

namespace {

using platform::clock::diff;

// NewFPS stays set for the rest of the call once the counts were taken, even when the clock is
// read again while waiting: the renderer looks at it after the call.
void count_frames() {
  ShellState& shell = state();
  if (diff(shell.EndTime, shell.FrameTime) > static_cast<i32>(kCountWindowMs)) {
    shell.FrameTime = shell.EndTime;
    shell.FPSL = static_cast<u16>(shell.FrameCountLogic);
    shell.FPSG = static_cast<u16>(shell.FrameCountGraphics);
    shell.NewFPS = 1;
    shell.FrameCountLogic = shell.FrameCountGraphics = 0;
  }
}

// Sleeps until `due` on the message queue: one timed wait that ends early when a message comes,
// so a waiting frame costs no CPU and input is served as soon as it arrives.
void wait_until(u32 due) {
  const i32 left = diff(due, win32::timeGetTime());
  if (left > 0)
    win32::MsgWaitForMultipleObjects(0, nullptr, win32::FALSE, static_cast<u32>(left),
                                     win32::QS_ALLINPUT);
}

}  // namespace

void set_frame_limit(u32 ticks) {
  state().frame_limit = ticks;
  state().ticks_run = 0;
}

u32 GettimeGetTime() { return win32::timeGetTime(); }

void reset_start_time() { state().StartTime = state().TargetTime = win32::timeGetTime(); }

void ServiceWindows() {
  win32::MSG msg;
  while (win32::PeekMessage(&msg, nullptr, 0, 0, win32::PM_REMOVE)) {
    if (msg.message == win32::WM_QUIT) {
      state().Windows_Quit = 1;
      exit_to_dos.set(1);
      state().QuitCode = static_cast<int>(msg.wParam);
      return;
    }
    win32::TranslateMessage(&msg);
    win32::DispatchMessage(&msg);
  }
  serve_bring_forward();
}

u32 ServiceNetwork() {
  return (network::ReceiveGameMessages() != 0 || network::CancelWaitConnect) ? 1 : 0;
}

void event_wait(u32 ticks) {
  ShellState& shell = state();
  shell.TargetTime += kTickMs * ticks;
  if (shell.frame_limit && shell.ticks_run < shell.frame_limit &&
      (shell.ticks_run += ticks) >= shell.frame_limit)
    win32::PostQuitMessage(0);
  bool waited = false;
  shell.NewFPS = 0;
  for (;;) {
    shell.EndTime = win32::timeGetTime();
    count_frames();
    if (shell.bNetWorkGame) {
      // A network game never skips drawing: it waits out the tick.
      shell.skip_cnt = 0;
      while (diff(win32::timeGetTime(), shell.TargetTime) < 0) {
        ServiceWindows();
        wait_until(shell.TargetTime);
      }
      ServiceWindows();
      break;
    }
    if (diff(shell.TargetTime, shell.EndTime) > 0) {  // early
      waited = true;
      shell.skip_cnt = 0;
      ServiceWindows();
      wait_until(shell.TargetTime);
      continue;
    }
    if (waited) break;
    u32 lateness = shell.EndTime - shell.TargetTime;
    if (lateness < kLateLimitMs) {
      shell.skip_cnt = lateness / kTickMs;
    } else {
      // Too far behind: start the schedule again from now instead of catching up.
      shell.skip_cnt = 1;
      shell.TargetTime = shell.EndTime;
    }
    break;
  }
  if (shell.bNetWorkGame) {
    for (;;) {
      bool arrived = ServiceNetwork() != 0;
      // Silence counts from the wait's start or the peer's last sign, whichever is later; a peer
      // that has left was said to, and its game is over.
      if (!arrived && shell.bNetWorkGame && !shell.IgnoreTimeout &&
          network::RemoteSilent(shell.EndTime)) {
        win32::MessageBox(nullptr, "Remote Connection Timed Out!", kAppName,
                          win32::MB_ICONEXCLAMATION);
        network::DestroyGame();
        shell.bNetWorkGame = 0;
      }
      ServiceWindows();
      if (arrived || !shell.bNetWorkGame || shell.Windows_Quit) break;
      // Rest a moment between looks: the peer's frame is a network round trip away.
      wait_until(win32::timeGetTime() + kRemoteLookMs);
    }
    // Timed out or left: a new network game can be set up.
    if (!shell.bNetWorkGame) menus::EnableNetworkMenu();
  } else {
    ServiceWindows();
  }
  // A frame that slept for its time has let the other threads run; one that is late yields.
  if (!waited) win32::Sleep(0);
}

void WindowsBlt() {
  ShellState& shell = state();
  Subsystems& s = subsystems();
  if (shell.ActualScreenWidth == 320 && shell.ActualScreenHeight == 240) {
    s.DOV_bitBltCoord(s.gDC(), s.SysMemDC(), 0, 0, 320, 240, 0, 0);
  } else {
    s.DOV_stretchBltCoord(s.gDC(), s.SysMemDC(), 0, 0, 320, 240, 0, 0, shell.ActualScreenWidth,
                          shell.ActualScreenHeight);
  }
}

void reset_pacing_state() {
  ShellState& shell = state();
  shell.TargetTime = shell.EndTime = shell.StartTime = shell.FrameTime = 0;
  shell.FrameCountLogic = shell.FrameCountGraphics = 0;
  shell.FPSL = shell.FPSG = 0;
  shell.NewFPS = shell.skip_cnt = shell.IgnoreTimeout = shell.Windows_Quit = 0;
  shell.QuitCode = 0;
  shell.frame_limit = shell.ticks_run = 0;
  shell.ActualScreenWidth = shell.ActualScreenHeight = 0;
}

}  // namespace vz::shell
