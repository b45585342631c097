#include "recorder.h"

#include <cstring>

#include "host/input/network_pads.h"
#include "host/network/network.h"
#include "tests/support/fake_session.h"

namespace {

using namespace startup_test;
namespace clk = vz::platform::clock;

using vz::network::FakeSession;

class Pacing : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    vz::network::reset_network();
    vz::network::lpIDC = &net;
    vz::network::dcoID = 1;
    vz::network::RemotePlayer = 7;
    vz::network::start_lock_step();
  }
  void TearDown() override {
    vz::network::lpIDC = nullptr;
    vz::network::reset_network();
    StartupTest::TearDown();
  }
  FakeSession net;
};

// A frame that took `work` ms, from a schedule started at clock `start`.
TEST_F(Pacing, FrameDurationsAgainstSkipCountsAndTheSchedule) {
  struct Case {
    u32 work;
    u32 skip;
    u32 target;  // TargetTime - start afterwards
  };
  const Case cases[] = {
      {0, 0, 16},  {10, 0, 16}, {16, 0, 16}, {31, 0, 16}, {32, 1, 16},
      {56, 2, 16}, {84, 4, 16}, {85, 1, 85}, {86, 1, 86}, {500, 1, 500},
  };
  // Ordinary times, and schedules that cross the wrap of the 32-bit clock.
  const u32 starts[] = {100000, 0xFFFFFFF0u, 0xFFFFFFE0u, 0xFFFFFFFFu};
  for (u32 start : starts) {
    for (const Case& c : cases) {
      clk::fake::set(start);
      reset_start_time();
      state().skip_cnt = 99;
      clk::fake::advance(c.work);
      event_wait(1);
      EXPECT_EQ(state().skip_cnt, c.skip) << "start " << start << " work " << c.work;
      EXPECT_EQ(state().TargetTime - start, c.target) << "start " << start << " work " << c.work;
      // A frame that was early waits until it is due, and no longer than that.
      u32 end = clk::now_ms() - start;
      if (c.work < 16) {
        EXPECT_GE(end, 16u);
        EXPECT_LE(end, 18u);
      } else {
        EXPECT_LE(end, c.work + 2) << "start " << start << " work " << c.work;
      }
    }
  }
}

TEST_F(Pacing, AWaitOfThirtyTicksLasts480Milliseconds) {
  const u32 starts[] = {5000, 0xFFFFFF00u};
  for (u32 start : starts) {
    clk::fake::set(start);
    reset_start_time();
    event_wait(30);
    EXPECT_EQ(state().TargetTime - start, 480u);
    EXPECT_GE(clk::now_ms() - start, 480u);
    EXPECT_LE(clk::now_ms() - start, 482u);
  }
}

// A window procedure that runs for 100 ms in the middle of the wait (a menu command, a dialog).
win32::LRESULT slow_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  if (m == win32::WM_TIMER) {
    win32::KillTimer(h, w);
    clk::fake::advance(100);
    return 0;
  }
  return win32::DefWindowProc(h, m, w, l);
}

// A window of its own class whose messages go to `proc`.
win32::HWND window_with(win32::WNDPROC proc, const char* cls, win32::DWORD style) {
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  win32::RegisterClass(&wc);
  return win32::CreateWindowEx(0, cls, "VZ Quenary", style, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
}

TEST_F(Pacing, AFrameThatWaitedAndThenOvershotSkipsNothing) {
  win32::HWND h = window_with(slow_proc, "Slow", win32::WS_POPUP);
  clk::fake::set(1000);
  reset_start_time();
  win32::SetTimer(h, 1, 10, nullptr);
  event_wait(1);
  EXPECT_EQ(state().skip_cnt, 0u);
  EXPECT_EQ(state().TargetTime, 1016u);
  EXPECT_GE(clk::now_ms(), 1110u);
  // The next frame is late by about 95 ms: the schedule starts again from now.
  event_wait(1);
  EXPECT_EQ(state().skip_cnt, 1u);
  EXPECT_EQ(state().TargetTime, state().EndTime);
}

// Times at which a window procedure saw key presses.
std::vector<u32>& key_times() {
  static std::vector<u32> t;
  return t;
}
win32::LRESULT key_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  if (m == win32::WM_KEYDOWN) key_times().push_back(clk::now_ms());
  return win32::DefWindowProc(h, m, w, l);
}

// An early frame sleeps on the queue until it is due, in one wait rather than a poll per
// millisecond, and a key pressed meanwhile is served when it comes, not when the frame is due.
TEST_F(Pacing, AnEarlyFrameWaitsOnTheQueueAndServesInputAsItComes) {
  win32::HWND h = window_with(key_proc, "Keys", win32::WS_OVERLAPPED | win32::WS_VISIBLE);
  win32::SetForegroundWindow(h);
  struct Case {
    u32 ticks, work;
    int key_at;  // ms after the frame began; -1: no key
  };
  const Case cases[] = {{1, 0, -1},     {1, 12, -1}, {30, 0, -1},
                        {300, 100, -1}, {1, 0, 5},   {30, 0, 200}};
  for (const Case& c : cases) {
    clk::fake::set(50000);
    reset_start_time();
    key_times().clear();
    if (c.key_at >= 0)
      vz::platform::win32::schedule_input(
          50000 + u32(c.key_at),
          {vz::platform::win32::InputEvent::Kind::key_down, win32::VK_SPACE});
    clk::fake::advance(c.work);
    const std::uint64_t idles = clk::fake::idle_count();
    event_wait(c.ticks);
    const u32 due = 50000 + 16 * c.ticks;
    EXPECT_EQ(state().skip_cnt, 0u) << c.ticks << " " << c.work;
    EXPECT_GE(clk::now_ms(), due);
    EXPECT_LE(clk::now_ms(), due + 3);
    // A pump or two per wake-up, however long the wait.
    EXPECT_LE(clk::fake::idle_count() - idles, c.key_at >= 0 ? 4u : 2u) << c.ticks << " " << c.work;
    if (c.key_at >= 0) {
      ASSERT_EQ(key_times().size(), 1u);
      EXPECT_LE(key_times()[0], 50000 + u32(c.key_at) + 1);
    }
  }
}

TEST_F(Pacing, FrameRateCountsAreTakenOnlyAfterMoreThanASecond) {
  for (u32 start : {20000u, 0xFFFFFE00u}) {
    clk::fake::set(start);
    reset_start_time();
    state().FrameTime = start;
    state().FrameCountLogic = state().FrameCountGraphics = 0;
    int refreshed = 0;
    u32 logic_before = 0, graphics_before = 0;
    for (int frame = 0; frame < 80; ++frame) {
      ++state().FrameCountLogic;
      if (frame % 3) ++state().FrameCountGraphics;
      logic_before = state().FrameCountLogic;
      graphics_before = state().FrameCountGraphics;
      u32 previous = state().EndTime;
      event_wait(1);
      if (state().NewFPS) {
        ++refreshed;
        EXPECT_GT(state().EndTime - start, 1000u);
        EXPECT_LE(previous - start, 1000u);
        // The window closes at the first clock reading past 1000 ms: the wake-up of the frame
        // that is due then.
        EXPECT_EQ(state().FrameTime, state().EndTime);
        EXPECT_LE(state().FrameTime - start, 1000u + kTickMs);
        EXPECT_EQ(state().FPSL, logic_before);
        EXPECT_EQ(state().FPSG, graphics_before);
        EXPECT_EQ(state().FrameCountLogic, 0u);
        EXPECT_EQ(state().FrameCountGraphics, 0u);
      }
    }
    EXPECT_EQ(refreshed, 1) << start;
    EXPECT_GT(state().FPSL, 60);
  }
}

TEST_F(Pacing, TheQuitMessageEndsTheGameButNotTheWait) {
  clk::fake::set(0);
  reset_start_time();
  win32::PostQuitMessage(3);
  event_wait(1);
  EXPECT_EQ(state().Windows_Quit, 1u);
  EXPECT_EQ(vz::exit_to_dos.get(), 1u);
  EXPECT_EQ(state().QuitCode, 3);
  EXPECT_GE(clk::now_ms(), 16u);
}

TEST_F(Pacing, ANetworkGameWaitsForTheRemoteFrameAndNeverSkips) {
  state().bNetWorkGame = 1;
  clk::fake::set(50000);
  reset_start_time();
  u32 arrives = 50000 + 16 + 60 + 30;
  net.receive = [&] { return clk::diff(clk::now_ms(), arrives) >= 0 ? 1 : 0; };
  clk::fake::advance(60);  // late by 44 ms: a local game would skip two frames
  event_wait(1);
  EXPECT_EQ(state().skip_cnt, 0u);
  EXPECT_GE(clk::now_ms(), arrives);
  EXPECT_LE(clk::now_ms(), arrives + 2);
  EXPECT_EQ(state().bNetWorkGame, 1u);
  EXPECT_TRUE(hl::message_boxes().empty());
  // A cancelled connection wait counts as arrived.
  net.receive = [] { return 0; };
  vz::network::CancelWaitConnect = 1;
  event_wait(1);
  EXPECT_EQ(state().bNetWorkGame, 1u);
  EXPECT_TRUE(hl::message_boxes().empty());
}

TEST_F(Pacing, ASilentRemotePlayerEndsTheNetworkGameAfter15Seconds) {
  for (u32 start : {70000u, 0xFFFFF000u}) {
    hl::reset();
    hl::set_echo(false);
    rec.calls.clear();
    vz::menus::RegisterResources();
    rec.InitDOVW();
    vz::menus::DisableNetworkMenu();  // as while a network game runs
    net.calls.clear();
    vz::network::dcoID = 1;
    state().bNetWorkGame = 1;
    state().IgnoreTimeout = 0;
    clk::fake::set(start);
    reset_start_time();
    event_wait(1);
    ASSERT_EQ(hl::message_boxes().size(), 1u);
    const auto& box = hl::message_boxes()[0];
    EXPECT_EQ(box.text, "Remote Connection Timed Out!");
    EXPECT_EQ(box.caption, "VZ Quenary");
    EXPECT_EQ(box.type, win32::MB_ICONEXCLAMATION);
    EXPECT_EQ(box.time - state().EndTime, 15001u);
    EXPECT_EQ(net.calls, (std::vector<std::string>{"DestroyPlayer", "Close"}));
    EXPECT_FALSE(rec.greyed(vz::menus::kCmdStartNetworkGame));
    EXPECT_EQ(state().bNetWorkGame, 0u);
    // The next frame is a local one again.
    u32 t = clk::now_ms();
    clk::fake::advance(50);
    event_wait(1);
    EXPECT_EQ(state().skip_cnt, 1u);
    EXPECT_EQ(state().TargetTime, t + 50);
  }
}

TEST_F(Pacing, ARemotePlayerWhoLeftEndsTheNetworkGameAndAllowsANewOne) {
  vz::menus::RegisterResources();
  rec.InitDOVW();
  vz::menus::DisableNetworkMenu();  // as while a network game runs
  state().bNetWorkGame = 1;
  clk::fake::set(0);
  reset_start_time();
  net.gone = true;
  event_wait(1);
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(hl::message_boxes()[0].text, "Remote Player Exited!");
  EXPECT_EQ(state().bNetWorkGame, 0u);
  EXPECT_FALSE(rec.greyed(vz::menus::kCmdStartNetworkGame));
  EXPECT_LT(clk::now_ms(), 1000u);
}

// The peer that leaves after a silence as long as the time-out (its player read a box, say) is
// said to have left, once: the game it left is over, so no time-out is said of it too.
TEST_F(Pacing, ARemotePlayerWhoLeavesAfterALongSilenceIsSaidToHaveLeftOnce) {
  vz::menus::RegisterResources();
  rec.InitDOVW();
  state().bNetWorkGame = 1;
  state().IgnoreTimeout = 0;
  clk::fake::set(0);
  reset_start_time();
  net.receive = [&] {
    clk::fake::advance(20000);
    net.gone = true;
    return 0;
  };
  event_wait(1);
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(hl::message_boxes()[0].text, "Remote Player Exited!");
  EXPECT_EQ(state().bNetWorkGame, 0u);
}

TEST_F(Pacing, IgnoringTheTimeoutWaitsAsLongAsItTakes) {
  state().bNetWorkGame = 1;
  state().IgnoreTimeout = 1;
  clk::fake::set(0);
  reset_start_time();
  net.receive = [] { return clk::now_ms() >= 40000 ? 1 : 0; };
  event_wait(1);
  EXPECT_GE(clk::now_ms(), 40000u);
  EXPECT_TRUE(hl::message_boxes().empty());
  EXPECT_EQ(state().bNetWorkGame, 1u);
}

TEST_F(Pacing, AQuitWhileWaitingForTheRemoteFrameEndsTheWait) {
  state().bNetWorkGame = 1;
  state().IgnoreTimeout = 1;  // only the quit can end this wait
  clk::fake::set(0);
  reset_start_time();
  bool asked = false;
  net.receive = [&] {
    if (!asked && clk::now_ms() >= 1000) asked = true, win32::PostQuitMessage(0);
    return clk::now_ms() >= 100000 ? 1 : 0;  // a wait that ignored the quit still ends
  };
  event_wait(1);
  EXPECT_TRUE(asked);
  EXPECT_EQ(state().Windows_Quit, 1u);
  EXPECT_LT(clk::now_ms(), 2000u);
}

TEST_F(Pacing, WindowsBltCopiesOneToOneOrStretches) {
  state().ActualScreenWidth = 320;
  state().ActualScreenHeight = 240;
  WindowsBlt();
  state().ActualScreenWidth = 640;
  state().ActualScreenHeight = 480;
  WindowsBlt();
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"blt gDC <- SysMemDC 0,0,320,240 at 0,0",
                                      "stretch gDC <- SysMemDC 0,0,320,240 to 0,0,640,480"}));
}

}  // namespace
