#include "host/startup/pacing.h"

#include "platform/backend/clock.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/winmm/mmsystem.h"
#include "host/machine/host.h"
#include "host/menus/menus.h"
#include "host/network/network.h"
#include "host/startup/instance.h"
#include "host/startup/subsystems.h"
#include "host/startup/winmain.h"

namespace vz::shell {

u32 TargetTime, EndTime, StartTime, FrameTime, FrameCountLogic, FrameCountGraphics;
u16 FPSL, FPSG;
u32 NewFPS, skip_cnt, IgnoreTimeout, Windows_Quit;
int QuitCode;
i16 ActualScreenWidth, ActualScreenHeight;

namespace {

using platform::clock::diff;

// NewFPS stays set for the rest of the call once the counts were taken, even when the clock is
// read again while waiting: the renderer looks at it after the call.
void count_frames() {
  if (diff(EndTime, FrameTime) > static_cast<i32>(kCountWindowMs)) {
    FrameTime = EndTime;
    FPSL = static_cast<u16>(FrameCountLogic);
    FPSG = static_cast<u16>(FrameCountGraphics);
    NewFPS = 1;
    FrameCountLogic = FrameCountGraphics = 0;
  }
}

// Sleeps until `due` on the message queue: one timed wait that ends early when a message comes,
// so a waiting frame costs no CPU and input is served as soon as it arrives.
void wait_until(u32 due) {
  const i32 left = diff(due, win32::timeGetTime());
  if (left > 0) win32::MsgWaitForMultipleObjects(0, nullptr, win32::FALSE, static_cast<u32>(left), win32::QS_ALLINPUT);
}

u32 frame_limit, ticks_run;

}  // namespace

void set_frame_limit(u32 ticks) {
  frame_limit = ticks;
  ticks_run = 0;
}

u32 GettimeGetTime() { return win32::timeGetTime(); }

void reset_start_time() { StartTime = TargetTime = win32::timeGetTime(); }

void ServiceWindows() {
  win32::MSG msg;
  while (win32::PeekMessage(&msg, nullptr, 0, 0, win32::PM_REMOVE)) {
    if (msg.message == win32::WM_QUIT) {
      Windows_Quit = 1;
      exit_to_dos.set(1);
      QuitCode = static_cast<int>(msg.wParam);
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
  TargetTime += kTickMs * ticks;
  if (frame_limit && ticks_run < frame_limit && (ticks_run += ticks) >= frame_limit) win32::PostQuitMessage(0);
  bool waited = false;
  NewFPS = 0;
  for (;;) {
    EndTime = win32::timeGetTime();
    count_frames();
    if (bNetWorkGame) {
      // A network game never skips drawing: it waits out the tick.
      skip_cnt = 0;
      while (diff(win32::timeGetTime(), TargetTime) < 0) {
        ServiceWindows();
        wait_until(TargetTime);
      }
      ServiceWindows();
      break;
    }
    if (diff(TargetTime, EndTime) > 0) {  // early
      waited = true;
      skip_cnt = 0;
      ServiceWindows();
      wait_until(TargetTime);
      continue;
    }
    if (waited) break;
    u32 lateness = EndTime - TargetTime;
    if (lateness < kLateLimitMs) {
      skip_cnt = lateness / kTickMs;
    } else {
      // Too far behind: start the schedule again from now instead of catching up.
      skip_cnt = 1;
      TargetTime = EndTime;
    }
    break;
  }
  if (bNetWorkGame) {
    for (;;) {
      bool arrived = ServiceNetwork() != 0;
      // Silence counts from the wait's start or the peer's last sign, whichever is later.
      if (!arrived && !IgnoreTimeout && network::RemoteSilent(EndTime)) {
        win32::MessageBox(nullptr, "Remote Connection Timed Out!", kAppName, win32::MB_ICONEXCLAMATION);
        network::DestroyGame();
        bNetWorkGame = 0;
      }
      ServiceWindows();
      if (arrived || !bNetWorkGame || Windows_Quit) break;
      // Rest a moment between looks: the peer's frame is a network round trip away.
      wait_until(win32::timeGetTime() + kRemoteLookMs);
    }
    // Timed out or left: a new network game can be set up.
    if (!bNetWorkGame) menus::EnableNetworkMenu();
  } else {
    ServiceWindows();
  }
  // A frame that slept for its time has let the other threads run; one that is late yields.
  if (!waited) win32::Sleep(0);
}

void WindowsBlt() {
  Subsystems& s = subsystems();
  if (ActualScreenWidth == 320 && ActualScreenHeight == 240) {
    s.DOV_bitBltCoord(s.gDC(), s.SysMemDC(), 0, 0, 320, 240, 0, 0);
  } else {
    s.DOV_stretchBltCoord(s.gDC(), s.SysMemDC(), 0, 0, 320, 240, 0, 0, ActualScreenWidth, ActualScreenHeight);
  }
}

void reset_pacing_state() {
  TargetTime = EndTime = StartTime = FrameTime = FrameCountLogic = FrameCountGraphics = 0;
  FPSL = FPSG = 0;
  NewFPS = skip_cnt = IgnoreTimeout = Windows_Quit = 0;
  QuitCode = 0;
  frame_limit = ticks_run = 0;
  ActualScreenWidth = ActualScreenHeight = 0;
}

}  // namespace vz::shell
