/*
 * Checks top-level windows of the Win32 layer from creation to destruction, then their styles, the
 * screen's capabilities and the pixels presented to them, on the headless backend with a fake
 * clock. Windows come from make_window, and what their procedure receives gathers in seen(), which
 * messages_of and count read back. That record is shared, so a test clears it just before the step
 * it measures; otherwise the messages of creation would be counted too.
 */
#include "fixture.h"

namespace {

using namespace wintest;

TEST_F(Win32Test, CreatingAVisibleWindowCreatesSizesAndActivatesIt) {
  HWND h = make_window();
  ASSERT_NE(h, nullptr);
  auto msgs = messages_of(h);
  // Guards the indexing below: an empty record stops the test here instead of being read out of
  // bounds.
  ASSERT_GE(msgs.size(), 4u);
  EXPECT_EQ(msgs[0], WM_CREATE);
  EXPECT_EQ(msgs[1], WM_SIZE);
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), WM_ACTIVATE), msgs.end());
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetForegroundWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  EXPECT_TRUE(IsWindowVisible(h));
  // Class names match whatever their case, and a null title matches any window of the class.
  EXPECT_EQ(FindWindow("RECORDER", nullptr), h);
  EXPECT_EQ(FindWindow("Recorder", "Test"), h);
  EXPECT_EQ(FindWindow("Recorder", "Other"), nullptr);
  EXPECT_EQ(FindWindow("Nothing", nullptr), nullptr);
  // A class name is registered once.
  WNDCLASSA wc{};
  wc.lpfnWndProc = recording_proc;
  wc.lpszClassName = "recorder";
  // "recorder" differs from the fixture's class only in case, so it is a duplicate and gets atom
  // 0.
  EXPECT_EQ(RegisterClass(&wc), 0);
}

TEST_F(Win32Test, ClientAreaIsTheWindowLessItsFrame) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  RECT want{0, 0, 320, 240};
  // The rectangle grows outwards around the client area, so left and top go negative. With a left
  // of -3, say, the client origin of a window at x = 100 would be 103, which is the 100 -
  // want.left expected below.
  ASSERT_TRUE(AdjustWindowRect(&want, style, FALSE));
  HWND h = make_window(style, 100, 50, want.right - want.left, want.bottom - want.top);
  RECT c, w;
  GetClientRect(h, &c);
  GetWindowRect(h, &w);
  EXPECT_EQ(c, (RECT{0, 0, 320, 240}));
  EXPECT_EQ(w, (RECT{100, 50, 100 + want.right - want.left, 50 + want.bottom - want.top}));
  POINT p{0, 0};
  ClientToScreen(h, &p);
  EXPECT_EQ(p.x, 100 - want.left);
  EXPECT_EQ(p.y, 50 - want.top);
  // A menu bar takes its height from the client area; the window keeps its size.
  HMENU m = CreateMenu();
  AppendMenu(m, MF_STRING, 1, "&File");
  SetMenu(h, m);
  GetClientRect(h, &c);
  EXPECT_EQ(c.bottom, 240 - GetSystemMetrics(SM_CYMENU));
  // A plain pop-up has no frame at all.
  HWND popup = make_window(WS_POPUP, 0, 0, 320, 240);
  GetClientRect(popup, &c);
  EXPECT_EQ(c, (RECT{0, 0, 320, 240}));
  // Moving and sizing report WM_MOVE and WM_SIZE.
  seen().clear();
  // The last two numbers are a width and a height, so the right edge is 5 + 400 = 405 and the
  // bottom 6 + 300 = 306. Both place and size change, hence one message of each kind.
  MoveWindow(h, 5, 6, 400, 300, TRUE);
  GetWindowRect(h, &w);
  EXPECT_EQ(w, (RECT{5, 6, 405, 306}));
  EXPECT_EQ(count(WM_MOVE), 1);
  EXPECT_EQ(count(WM_SIZE), 1);
}

TEST_F(Win32Test, DestroyedWindowsAreGoneAndTheirHandlesRefused) {
  HWND h = make_window();
  // For a child window the menu argument carries its control identifier, here 7.
  HWND child = CreateWindowEx(0, "Recorder", "c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h,
                              reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), h);
  // Leaves a message queued and a 50 ms timer running, so that the pump at the end can show that
  // neither outlives the window.
  PostMessage(h, WM_USER + 1, 0, 0);
  SetTimer(h, 1, 50, nullptr);
  seen().clear();
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_EQ(messages_of(h), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(messages_of(child), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(h));
  EXPECT_FALSE(ShowWindow(h, SW_SHOW));
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(FindWindow("Recorder", nullptr), nullptr);
  // Its queued message and its timer went with it.
  vz::platform::clock::fake::advance(100);
  // The clock has moved 100 ms, past the timer's period, so a surviving timer would be due by now.
  EXPECT_EQ(pump(), 0);
}

TEST_F(Win32Test, MinimiseRestoreAndTheLastActivePopup) {
  HWND h = make_window();
  seen().clear();
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  RECT c;
  GetClientRect(h, &c);
  EXPECT_EQ(c, (RECT{0, 0, 0, 0}));
  ASSERT_FALSE(seen().empty());
  // Each WM_ACTIVATE overwrites the flag, so the last one decides: it must say inactive, with the
  // high word set because the window is minimised.
  bool saw_inactive = false;
  for (const Seen& s : seen())
    if (s.msg == WM_ACTIVATE) saw_inactive = LOWORD(s.w) == WA_INACTIVE && HIWORD(s.w) == 1;
  EXPECT_TRUE(saw_inactive);
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_MINIMIZE);

  seen().clear();
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsIconic(h));
  EXPECT_EQ(GetActiveWindow(), h);
  GetClientRect(h, &c);
  EXPECT_GT(c.right, 0);

  // An owned pop-up that was active last is what a second start brings forward.
  EXPECT_EQ(GetLastActivePopup(h), h);
  HWND popup = CreateWindowEx(0, "Recorder", "popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, h,
                              nullptr, nullptr, nullptr);
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetLastActivePopup(h), popup);
  // Activating the owner itself does not displace the pop-up as the last active one; only
  // destroying it makes the answer fall back to the owner.
  SetActiveWindow(h);
  EXPECT_EQ(GetLastActivePopup(h), popup);
  DestroyWindow(popup);
  EXPECT_EQ(GetLastActivePopup(h), h);

  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  RECT w;
  GetWindowRect(h, &w);
  EXPECT_EQ(w.right, vz::platform::win32::headless::screen().width);
  ShowWindow(h, SW_RESTORE);
  GetWindowRect(h, &w);
  // Restoring returns to the rectangle held before maximising, 326 by 265 at (10, 20).
  EXPECT_EQ(w, (RECT{10, 20, 336, 285}));
}

TEST_F(Win32Test, SubclassingThroughTheWindowProcedureSlot) {
  HWND h = make_window();
  // Static because a lambda converted to a WNDPROC can capture nothing. The counter is reset below
  // since it would keep its value if the test ran again in the same process.
  static WNDPROC old = nullptr;
  static int calls = 0;
  calls = 0;
  WNDPROC sub = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    ++calls;
    return CallWindowProc(old, w, m, wp, lp);
  };
  old =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
  EXPECT_EQ(old, recording_proc);
  seen().clear();
  // One message must reach both procedures: the subclass counts it, then forwards it to the old
  // one, which records it.
  SendMessage(h, WM_USER + 5, 1, 2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(count(WM_USER + 5), 1);
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  SetWindowLongPtr(h, GWL_EXSTYLE, WS_EX_APPWINDOW);
  // Exact equality holds only before the window is made topmost, which adds a bit to the same
  // style word.
  EXPECT_EQ(GetWindowLong(h, GWL_EXSTYLE), static_cast<LONG>(WS_EX_APPWINDOW));
  // The two flags make the zero position and size ignored, so only the stacking order changes.
  SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Win32Test, ScreenCapabilitiesAndSystemVersion) {
  vz::platform::win32::headless::set_screen({800, 600, 15, 1});
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 15);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);  // a released context answers nothing
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);

  // The major version is in the low byte and the minor in the next; the top bit is set outside the
  // NT family, so 4.0 becomes 0x80000004 below.
  EXPECT_EQ(GetVersion(), 0x00000004u);  // NT family, 4.0
  vz::platform::win32::set_system_version(4, 0, false);
  EXPECT_EQ(GetVersion(), 0x80000004u);
  vz::platform::win32::set_system_version(3, 10, false);
  EXPECT_EQ(LOBYTE(GetVersion()), 3);
  EXPECT_EQ((GetVersion() >> 8) & 0xFF, 10u);
}

TEST_F(Win32Test, PresentedFramesAreCapturedInTheirColours) {
  HWND h = make_window();
  // 2x2 pixels: white, red, green, blue in 5:6:5, then the same in 5:5:5.
  const std::uint16_t p565[4] = {0xFFFF, 0xF800, 0x07E0, 0x001F};
  // The pitch is in bytes: 2 pixels of 2 bytes make 4.
  ASSERT_TRUE(
      vz::platform::win32::PresentClient(h, p565, 2, 2, 4, vz::platform::win32::kFormat565));
  const auto* f = vz::platform::win32::headless::last_frame(h);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->xrgb, (std::vector<std::uint32_t>{0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF}));
  // The last pixel is a half blue, 16 of 31. Widened to 8 bits it is 16 * 255 / 31, about 132 or
  // 0x84, where a bare shift by three would give 0x80.
  const std::uint16_t p555[4] = {0x7FFF, 0x7C00, 0x03E0, 0x0010};
  ASSERT_TRUE(
      vz::platform::win32::PresentClient(h, p555, 2, 2, 4, vz::platform::win32::kFormat555));
  f = vz::platform::win32::headless::last_frame();
  EXPECT_EQ(f->xrgb, (std::vector<std::uint32_t>{0xFFFFFF, 0xFF0000, 0x00FF00, 0x000084}));
  // Counted before the refusals that follow, the first of which has a pitch of 2 bytes for rows
  // that need 4.
  EXPECT_EQ(vz::platform::win32::headless::frame_count(), 2u);
  // Bad requests are refused.
  EXPECT_FALSE(
      vz::platform::win32::PresentClient(h, p565, 2, 2, 2, vz::platform::win32::kFormat565));
  EXPECT_FALSE(
      vz::platform::win32::PresentClient(h, nullptr, 2, 2, 4, vz::platform::win32::kFormat565));
  // An 8-bit format is refused even though its masks cover the whole byte.
  EXPECT_FALSE(vz::platform::win32::PresentClient(
      h, p565, 2, 2, 4, vz::platform::win32::PixelFormat{8, 0xE0, 0x1C, 0x03}));
  DestroyWindow(h);
  EXPECT_FALSE(
      vz::platform::win32::PresentClient(h, p565, 2, 2, 4, vz::platform::win32::kFormat565));
}

}  // namespace
