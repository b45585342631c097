// Full-screen switching: changing the display mode, leaving full screen, switching away and
// back with each answer of the suspend callback, lost surfaces during drawing, the full-screen
// window's procedures.
#include <gtest/gtest.h>

#include "dov/blit.h"
#include "dov/dovwin/cursor.h"
#include "dov/dovwin/fullscreen.h"
#include "dov/drivers/win/ddraw.h"
#include "tests/dov/fullscreen_fixture.h"

namespace {

using namespace fstest;
namespace clk = vz::platform::clock;

// Adds a message loop and timed input to the full-screen fixture. Calls that make the library wait
// block the test itself, so the event that ends the wait has to be scheduled with at() before the
// blocking call is made.
class Switching : public FullScreen {
 protected:
  // Runs the message loop of the application until `done` or the time runs out.
  template <class F>
  static void pumpUntil(F done, uint32_t ms = 10000) {
    // Running out of time looks the same to the caller as success: the loop simply returns. A
    // timeout shows up only in the expectations that follow.
    const uint32_t end = clk::now_ms() + ms;
    MSG m;
    while (!done() && clk::diff(end, clk::now_ms()) > 0) {
      // The queue is emptied before `done` is asked again. A dispatched message may block inside
      // the library while it waits for the user, and the deadline is not looked at during that
      // time.
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      Sleep(10);
    }
  }
  static void at(uint32_t inMs, vz::platform::win32::InputEvent e) {
    // The delay counts from this call, while the scheduler takes an absolute time: at(1500, e)
    // called at 4000 ms falls due at 5500 ms.
    vz::platform::win32::schedule_input(clk::now_ms() + inMs, e);
  }
  static vz::platform::win32::InputEvent restoreCommand() {
    return {vz::platform::win32::InputEvent::Kind::syscommand, static_cast<int>(SC_RESTORE)};
  }
};

TEST_F(Switching, WindowedModeFromAWindowChangesNothing) {
  // Nothing is full screen yet, so the request must succeed without touching the window; the
  // application's own procedure still being installed shows that no subclassing was left on it.
  ASSERT_TRUE(DOV_changeDisplayMode(DOV_WINDOWED_MODE));
  EXPECT_EQ(DOV_result(), grOK);
  EXPECT_EQ(DOV_getFullScreenWindow(), nullptr);
  EXPECT_EQ(GetWindowLongPtr(main, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(appProc));
}

TEST_F(Switching, ModesWithoutADriverAreRefusedAndKeepTheContexts) {
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  // A refusal has to come before anything is torn down. After all three the same context is still
  // the first one, the full-screen flag is still set and drawing still reaches the screen.
  for (int mode : {87, 44, -1}) {
    EXPECT_FALSE(DOV_changeDisplayMode(mode)) << mode;
    EXPECT_EQ(DOV_result(), grInvalidMode);
  }
  EXPECT_EQ(DD_firstDisplayDC_(), dc);
  EXPECT_EQ(__DOV_fullScreen, 1);
  fill(0x001F, 0, 0, 2, 2);
  EXPECT_EQ(shown(1, 1), 0x0000FFu);
}

TEST_F(Switching, AnotherFullScreenModeTakesEffectWithTheNextDisplayContext) {
  ASSERT_NE(display(42, 1), nullptr);
  ASSERT_TRUE(DOV_changeDisplayMode(49));
  // Going from one full-screen mode to another drops the old display contexts at once, so pointers
  // to them must not be used after the change. Going to windowed mode differs: there the context
  // stays until it is destroyed.
  EXPECT_EQ(DD_firstDisplayDC_(), nullptr);
  DOVDC* dc = DOV_createDisplayDC(2);
  ASSERT_NE(dc, nullptr);
  DOV_makeCurrentDC(dc);
  EXPECT_EQ(DOV_maxxDC(dc), 639);
  EXPECT_EQ(vz::platform::ddraw::current_mode().width, 640);
  EXPECT_EQ(DOV_getFullScreenWindow(), main);
  fill(0xFFFF, 600, 400, 640, 480);
  // With two pages, two flips bring the starting page back into view, and the fill was made before
  // either of them.
  DOV_swapBuffers(dc, 0);
  DOV_swapBuffers(dc, 0);
  EXPECT_EQ(vz::platform::win32::headless::last_frame(main)->width, 640);
  EXPECT_EQ(shown(639, 479), 0xFFFFFFu);
  // Keys still reach the application through the window's procedures.
  SendMessage(main, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(seenCount(WM_KEYDOWN), 1);
}

int autoPlayOn = 0;
void countAutoPlayOn() { ++autoPlayOn; }

TEST_F(Switching, LeavingFullScreenGivesTheApplicationItsWindowBack) {
  RECT before;
  GetWindowRect(main, &before);
  // ShowCursor returns the counter after changing it, so a raise minus one gives the value before,
  // and the lowering below puts it back. With a counter of 0: TRUE returns 1, cursorBefore is 0,
  // FALSE returns to 0.
  const int cursorBefore = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  ASSERT_NE(display(42, 2), nullptr);
  EXPECT_EQ(ShowCursor(TRUE), cursorBefore);  // hidden once by the full-screen window
  ShowCursor(FALSE);
  autoPlayOn = 0;
  // The hook replaces the library's own step for giving AutoPlay back; the count of 1 further down
  // shows that leaving full screen runs it once, not once per context or page.
  DOV_state.seams.restoreAutoPlay = countAutoPlayOn;
  ASSERT_TRUE(DOV_changeDisplayMode(DOV_WINDOWED_MODE));
  EXPECT_EQ(DOV_getFullScreenWindow(), nullptr);
  EXPECT_FALSE(vz::platform::win32::IsFullScreenClient(main));
  // The display context outlives the mode; drawing on it finds no surface and returns.
  ASSERT_NE(DD_firstDisplayDC_(), nullptr);
  fill(0xFFFF, 0, 0, 10, 10);
  DOV_swapBuffers(DD_firstDisplayDC_(), 0);
  // The checks below come after both the mode change and this destroy, so they describe the final
  // state and not which of the two steps restored which part.
  DOV_destroyDC(DD_firstDisplayDC_());
  EXPECT_EQ(vz::platform::ddraw::current_mode().width, 0);
  EXPECT_EQ(GetWindowLongPtr(main, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(appProc));
  // WS_CAPTION is made of two style bits, so the masked value is compared with the whole constant;
  // a test for non-zero would also accept a window with only a border.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_STYLE)) & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_EXSTYLE)) & WS_EX_APPWINDOW, 0u);
  RECT after;
  GetWindowRect(main, &after);
  EXPECT_EQ(after, before);
  // The counter is back at its old value, so one raise gives one more than cursorBefore. Had the
  // window's hiding not been undone, this would return cursorBefore itself.
  EXPECT_EQ(ShowCursor(TRUE), cursorBefore + 1);
  EXPECT_EQ(autoPlayOn, 1);
  // Back to full screen in the same window.
  ASSERT_TRUE(DOV_changeDisplayMode(42));
  EXPECT_NE(DOV_createDisplayDC(1), nullptr);
  EXPECT_EQ(DOV_getFullScreenWindow(), main);
}

TEST_F(Switching, TheFrameGoesFullScreenAndBackIntoTheWindow) {
  DOVDC* frame = nullptr;
  // The lambda captures `frame` by reference because the frame is created further down; it must
  // not be called before that.
  auto present = [&](DOVDC* to) {
    DOV_bitBltCoord(to, frame, 0, 0, 320, 240, 0, 0, DOV_REPLACE_MODE);
  };
  DOVDC* disp = display(42, 2);
  ASSERT_NE(disp, nullptr);
  frame = DOV_createMemoryDC(320, 240, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_NE(frame, nullptr);
  // fill() draws into the current context, so the frame is made current first. The copies in
  // present() name their target and need no such step.
  DOV_makeCurrentDC(frame);
  fill(0xF800, 0, 0, 160, 240);
  fill(0x001F, 160, 0, 320, 240);
  ASSERT_TRUE(DOV_doubleBuffer(disp));
  present(disp);
  DOV_swapBuffers(disp, 0);
  const auto* shot = vz::platform::win32::headless::last_frame(main);
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->fullscreen);
  EXPECT_EQ(shown(10, 10), 0xFF0000u);
  EXPECT_EQ(shown(300, 230), 0x0000FFu);

  // Into the window: the framework destroys its contexts, then makes a windowed context.
  DOV_destroyDC(disp);
  // No DOV_changeDisplayMode call is made here: once the display context is destroyed and a
  // windowed one created, full screen must already be over.
  DOVDC* win = DOV_createWindowedDC(main);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(DOV_getFullScreenWindow(), nullptr);
  EXPECT_FALSE(vz::platform::win32::IsFullScreenClient(main));
  ShowWindow(main, SW_SHOW);
  present(win);
  shot = vz::platform::win32::headless::last_frame(main);
  ASSERT_NE(shot, nullptr);
  EXPECT_FALSE(shot->fullscreen);
  EXPECT_EQ(shown(10, 10), 0xFF0000u);
  EXPECT_EQ(shown(300, 230), 0x0000FFu);

  // And back to full screen.
  DOV_destroyDC(win);
  ASSERT_TRUE(DOV_changeDisplayMode(42));
  // With one page the copy is visible at once, so no flip follows present() this time.
  disp = DOV_createDisplayDC(1);
  ASSERT_NE(disp, nullptr);
  EXPECT_TRUE(vz::platform::win32::IsFullScreenClient(main));
  present(disp);
  EXPECT_TRUE(vz::platform::win32::headless::last_frame(main)->fullscreen);
  EXPECT_EQ(shown(300, 230), 0x0000FFu);
}

TEST_F(Switching, ShuttingDownLeavesFullScreen) {
  ASSERT_NE(display(42, 1), nullptr);
  // The display context is deliberately still alive here; shutting down must release it, every
  // DirectDraw object and the display mode by itself.
  DOV_exit();
  EXPECT_EQ(DOV_getFullScreenWindow(), nullptr);
  EXPECT_EQ(vz::platform::ddraw::current_mode().width, 0);
  EXPECT_EQ(vz::platform::ddraw::live_objects(), 0);
  EXPECT_FALSE(IsWindow(main));  // the application's registered window goes with the library
}

TEST_F(Switching, ALostSurfaceMakesTheDrawingCallWaitThenDrawOnTheRestoredSurface) {
  for (int answer : {0, 1, 2}) {
    // Each answer gets a fresh library and an empty record, so the flags compared below come from
    // this round alone.
    freshLibrary();
    suspend() = Suspend{};
    suspend().answer = answer;
    DOVDC* dc = display(42, 1);
    ASSERT_NE(dc, nullptr);
    DOV_setSuspendAppCallback(suspendCallback);
    fill(0xF800, 0, 0, 320, 240);
    vz::platform::ddraw::lose_surfaces();
    // The whole round trip happens inside this one call: the callback hears 1 on leaving and 2 on
    // return, and the fill then lands on the restored surface. Even answer 2, which lets a
    // minimised application run on, waits here.
    fill(0x07E0, 0, 0, 10, 10);
    EXPECT_EQ(suspend().flags, (std::vector<int>{1, 2})) << answer;
    EXPECT_EQ(pixel(5, 5), 0x07E0u);
    EXPECT_EQ(pixel(50, 50), 0u);  // what the lost surface held is gone
    EXPECT_EQ(shown(5, 5), 0x00FF00u);
    EXPECT_EQ(DOV_state.backInGDI, 0);
  }
}

UINT systemPaletteUse() {
  HDC screen = GetDC(nullptr);
  UINT use = GetSystemPaletteUse(screen);
  ReleaseDC(nullptr, screen);
  return use;
}
UINT paletteUseAway = 0, paletteUseBack = 0;

TEST_F(Switching, OnAPaletteDesktopTheStaticColoursGoBackWhileTheUserIsAway) {
  vz::platform::win32::headless::Screen screen;
  screen.bits_per_pixel = 8;
  // The 8-bit screen has to be in place before the display context is made, as the system palette
  // use only matters on a palette device.
  vz::platform::win32::headless::set_screen(screen);
  DOVDC* dc = display(12, 1);
  ASSERT_NE(dc, nullptr);
  HDC s = GetDC(nullptr);
  // Sets by hand the state that must survive the trip: static while the user is away, and without
  // static colours again by the time the callback hears 2.
  SetSystemPaletteUse(s, SYSPAL_NOSTATIC);
  ReleaseDC(nullptr, s);
  DOV_setSuspendAppCallback([](DOVDC*, int flags) {
    if (flags == 2) paletteUseBack = systemPaletteUse();
    return 1;
  });
  // A timer of the application looks while the library waits for the user.
  SetTimer(main, 7, 100, [](HWND, UINT, UINT_PTR, DWORD) { paletteUseAway = systemPaletteUse(); });
  // The restore comes at 400 ms, which leaves the 100 ms timer time to fire while the library is
  // still waiting.
  at(400, restoreCommand());
  SendMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  HWND w = main;
  pumpUntil([w] { return !IsIconic(w) && DOV_state.backInGDI == 0; });
  KillTimer(main, 7);
  EXPECT_EQ(paletteUseAway, SYSPAL_STATIC);
  EXPECT_EQ(paletteUseBack, SYSPAL_NOSTATIC);
}

TEST_F(Switching, ALostSurfaceWaitsUntilTheFullScreenWindowIsActiveAgain) {
  DOVDC* dc = display(42, 2);
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(DOV_doubleBuffer(dc));
  DOV_setSuspendAppCallback(suspendCallback);
  // With the window inactive, restoring the surface is not enough: the lock has to wait for the
  // activation as well.
  SetActiveWindow(nullptr);
  vz::platform::ddraw::lose_surfaces();
  // Read before the event is scheduled, so the activation falls due no earlier than t0 + 1000 and
  // the lower bound below holds.
  const uint32_t t0 = clk::now_ms();
  at(1000, {vz::platform::win32::InputEvent::Kind::activate});
  DOV_beginDrawing();  // the lock waits here
  const uint32_t waited = clk::now_ms() - t0;
  DOV_endDrawing();
  EXPECT_GE(waited, 1000u);
  EXPECT_EQ(suspend().flags, (std::vector<int>{1, 2}));
  DOV_swapBuffers(dc, 0);  // flipping works again
  // Page 0 was on view before, so one flip shows page 1.
  EXPECT_EQ(DOV_getVisualPage(dc), 1);
}

TEST_F(Switching, MinimisingSuspendsUntilTheUserComesBack) {
  // Answers 0 and 1 (and no callback at all) suspend the application and wait.
  for (int answer : {1, 0, -1}) {
    freshLibrary();
    // The round before ended with a minimise and restore and a fresh library; the window has to be
    // visible and active before it can go full screen again.
    ShowWindow(main, SW_RESTORE);
    SetActiveWindow(main);
    suspend() = Suspend{};
    suspend().answer = answer;
    DOVDC* dc = display(42, 1);
    ASSERT_NE(dc, nullptr);
    if (answer >= 0) DOV_setSuspendAppCallback(suspendCallback);
    fill(0x001F, 0, 0, 4, 4);
    const uint32_t t0 = clk::now_ms();
    at(1500, restoreCommand());
    SendMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // The deactivation arrives as a message; its handling waits for the restore.
    HWND w = main;
    // Both conditions are needed: the window can be restored before the library has finished its
    // own return to full screen.
    pumpUntil([w] { return !IsIconic(w) && DOV_state.backInGDI == 0; });
    EXPECT_GE(clk::now_ms() - t0, 1500u) << answer;
    if (answer >= 0) {
      EXPECT_EQ(suspend().flags, (std::vector<int>{1, 2})) << answer;
    }
    EXPECT_EQ(DOV_state.backInGDI, 0);
    EXPECT_FALSE(IsIconic(main));
    fill(0xF800, 0, 0, 4, 4);
    EXPECT_EQ(shown(1, 1), 0xFF0000u);
  }
}

TEST_F(Switching, AnsweringTwoKeepsTheApplicationRunningInTheBackground) {
  // No restore is scheduled in this test, so a library that waited in spite of the answer would
  // miss the limit of 200 ms below.
  suspend().answer = 2;
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  DOV_setSuspendAppCallback(suspendCallback);
  SendMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const uint32_t t0 = clk::now_ms();
  pumpUntil([] { return DOV_state.backInGDI != 0; });
  EXPECT_LT(clk::now_ms() - t0, 200u);  // no waiting
  EXPECT_EQ(suspend().flags, (std::vector<int>{1}));
  // The flag stays set as long as the application runs on in the background, and is cleared when
  // the window comes back.
  EXPECT_EQ(DD_state.waitActive, 1);
  ShowWindow(main, SW_RESTORE);
  pumpUntil([] { return DOV_state.backInGDI == 0; });
  EXPECT_EQ(suspend().flags, (std::vector<int>{1, 2}));
  EXPECT_EQ(DD_state.waitActive, 0);
  fill(0xF800, 0, 0, 4, 4);
  EXPECT_EQ(shown(1, 1), 0xFF0000u);
}

TEST_F(Switching, TaskSwitchKeysAskTheApplicationOnNinetyFive) {
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  // Switched only after the display context exists, so going full screen ran under the fixture's
  // system and only the key handling sees this one.
  vz::platform::win32::set_system_version(4, 0, false);
  DOV_setSuspendAppCallback(suspendCallback);
  // What the release of Tab carries while Alt is held: repeat count 1, scan code 0x0F in bits 16
  // to 23, and the flags for Alt down, key previously down and key going up.
  const LPARAM altTab =
      (static_cast<LPARAM>(0x0F) << 16) | KF_ALTDOWN_BIT | KF_REPEAT_BIT | KF_UP_BIT | 1;
  struct Case {
    UINT msg;
    WPARAM key;
    LPARAM lParam;
    int answer;
    // Answer 0 swallows the key and answer 1 passes it on. Keys that are no task switch reach the
    // application without the callback being asked.
    bool reachesApp;
    bool asked;
  } cases[] = {
      {WM_SYSKEYUP, VK_TAB, altTab, 0, false, true},
      {WM_SYSKEYUP, VK_TAB, altTab, 1, true, true},
      {WM_SYSKEYUP, VK_ESCAPE, altTab, 0, false, true},
      {WM_SYSKEYUP, VK_TAB, 1, 0, true, false},  // Tab without Alt
      {WM_KEYUP, 'A', altTab, 0, true, false},
  };
  for (const Case& c : cases) {
    suspend() = Suspend{};
    suspend().answer = c.answer;
    seen().clear();
    SendMessage(main, c.msg, c.key, c.lParam);
    EXPECT_EQ(seenCount(c.msg) == 1, c.reachesApp) << c.key << " " << c.answer;
    EXPECT_EQ(suspend().flags.size(), c.asked ? 1u : 0u);
  }
  // Ctrl+Esc.
  suspend() = Suspend{};
  suspend().answer = 0;
  // Posted and then taken from the queue, because the key state that marks Ctrl as down follows
  // retrieved messages; a sent message would leave it up.
  PostMessage(main, WM_KEYDOWN, VK_CONTROL, 1);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  seen().clear();
  SendMessage(main, WM_KEYUP, VK_ESCAPE, 1);
  EXPECT_EQ(seenCount(WM_KEYUP), 0);
  // On NT the keys go their way without asking.
  vz::platform::win32::set_system_version(4, 0, true);
  suspend() = Suspend{};
  SendMessage(main, WM_SYSKEYUP, VK_TAB, altTab);
  EXPECT_TRUE(suspend().flags.empty());
  EXPECT_EQ(DOV_state.backInGDI, 0);
}

TEST_F(Switching, ScreenSaverAndMenuCharactersAreSwallowed) {
  ASSERT_NE(display(42, 1), nullptr);
  seen().clear();
  EXPECT_EQ(SendMessage(main, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so the command must be
  // recognised with the extra 2 in it.
  EXPECT_EQ(SendMessage(main, WM_SYSCOMMAND, SC_MONITORPOWER | 2, 0), 0);
  EXPECT_EQ(SendMessage(main, WM_SYSCHAR, 'x', 0), 0);
  EXPECT_EQ(seenCount(WM_SYSCOMMAND), 0);
  EXPECT_EQ(seenCount(WM_SYSCHAR), 0);
  // Shows that the swallowing goes by command and not by message: the keyboard menu command still
  // arrives.
  SendMessage(main, WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_EQ(seenCount(WM_SYSCOMMAND), 1);
}

TEST_F(Switching, MouseMovesAreScaledFromTheDesktopToTheMode) {
  ASSERT_NE(display(42, 1), nullptr);
  // A desktop twice as large as the 320x240 mode in both directions: 200,100 on the desktop
  // becomes 100,50 in the mode, and 30,40 set in the mode puts the system pointer at 60,80.
  DOV_state.deskX = 640;
  DOV_state.deskY = 480;
  SendMessage(main, WM_MOUSEMOVE, 0, MAKELPARAM(200, 100));
  int x = -1, y = -1;
  MS_getPos(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  DD_setMousePos_(30, 40);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 60);
  EXPECT_EQ(p.y, 80);
  MS_getPos(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

}  // namespace
