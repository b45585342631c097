// The window layer's SDL2 backend under Xvfb, fed SDL's own events as the X server sends them:
// a dialog's combo box opens its list by a click and by the keyboard and a key is picked from it; Alt held through a display-mode switch (the window losing and regaining the focus, SDL
// reporting Alt down again) opens no menu, and Alt+Enter with a menu open is still Alt+Enter; the
// first tap of F10 or Alt after the window gained the focus opens the menu; a message box is
// answered only by a press that began while it is open, not by a key held as it opened nor its
// auto-repeat; a wait for input sleeps on the display and wakes for what another client makes it send.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl_session.h"
#include "platform/win32/extras.h"
#include "platform/win32/resources.h"
#include "platform/win32/win32.h"

namespace {

using namespace win32;
namespace pw = vz::platform::win32;

struct Key {
  UINT msg;
  WPARAM vk;
  LPARAM l;
};
std::vector<Key> keys;
std::vector<int> picks;  // CBN_SELCHANGE: the combo's new selection

constexpr int kCombo = 500;

LRESULT main_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) keys.push_back({m, w, l});
  return DefWindowProc(h, m, w, l);
}

INT_PTR dialog_proc(HWND d, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) {
    for (const char* s : {"A", "B", "C", "D"})
      SendDlgItemMessage(d, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(d, kCombo, CB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (m == WM_COMMAND && LOWORD(w) == kCombo && HIWORD(w) == CBN_SELCHANGE)
    picks.push_back(static_cast<int>(SendDlgItemMessage(d, kCombo, CB_GETCURSEL, 0, 0)));
  return FALSE;
}

class SdlUi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (vz::platform::select_backend(vz::platform::Backend::sdl2) != vz::platform::Backend::sdl2)
      return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = main_proc;
    wc.lpszClassName = "SdlUiMain";
    RegisterClass(&wc);
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "E&xit");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    main_ = CreateWindowEx(0, "SdlUiMain", "SdlUi", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                           bar, nullptr, nullptr);
    ShowWindow(main_, SW_SHOW);
    DialogTemplate t;
    t.title = "Keys";
    t.rect = {0, 0, 200, 120};
    t.controls = {{"BUTTON", "First", 501, BS_PUSHBUTTON | WS_GROUP, {10, 10, 80, 24}},
                  {"COMBOBOX", "", kCombo, CBS_DROPDOWNLIST | WS_GROUP, {10, 40, 110, 54}},
                  {"BUTTON", "Close", IDCANCEL, BS_PUSHBUTTON, {10, 80, 80, 100}}};
    RegisterDialogResource(900, t);
  }
  void SetUp() override {
    // Run under Xvfb: without SDL it fails rather than pass having tested nothing.
    ASSERT_EQ(vz::platform::backend(), vz::platform::Backend::sdl2) << "SDL2 did not start";
    ASSERT_NE(main_, nullptr);
    pw::CloseMenu();
    serve(100);
    keys.clear();
    picks.clear();
  }

  // Takes and dispatches messages for `ms` of wall time, so that SDL's events arrive and the
  // window and its dialogs are drawn a few times.
  static void serve(int ms) {
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
    while (static_cast<Sint32>(SDL_GetTicks() - end) < 0) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      SDL_Delay(5);
    }
  }
  static Uint32 window_id() { return SDL_GetWindowID(SDL_GetWindowFromID(1)); }
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window_id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    push(e);
  }
  // The client area's size, the window's (the menu bar above the client area) and its renderer.
  struct Shown {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_Renderer* r = nullptr;
  };
  static Shown shown_sizes() {
    Shown s;
    RECT c;
    if (!GetClientRect(main_, &c)) return s;
    s.w = c.right - c.left, s.h = c.bottom - c.top;
    SDL_Window* window = SDL_GetWindowFromID(1);
    s.r = SDL_GetRenderer(window);
    SDL_GetWindowSize(window, &s.ww, &s.wh);
    return s;
  }
  // The whole window's pixels, menu bar and all, as 0xRRGGBB.
  static std::vector<std::uint32_t> window_pixels(const Shown& sh) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(sh.ww * sh.wh));
    EXPECT_EQ(SDL_RenderReadPixels(sh.r, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), sh.ww * 4), 0)
        << SDL_GetError();
    for (std::uint32_t& p : px) p &= 0xFFFFFF;
    return px;
  }
  // The window system asks for the window again: everything is drawn at the next picture.
  static void expose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = window_id();
    SDL_PushEvent(&e);
    serve(20);
  }
  static void press(SDL_Scancode sc) {
    key(sc, true);
    serve(60);
    key(sc, false);
    serve(60);
  }
  static void focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);  // of no window the layer knows: only the keys around it matter here
  }
  static void mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_id();
    e.motion.x = x, e.motion.y = y;
    push(e);
    serve(40);
    e = SDL_Event{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x, e.button.y = y;
    push(e);
    serve(60);
  }
  static void click(int x, int y) {
    mouse(x, y, true);
    mouse(x, y, false);
  }
  static int count(UINT msg, WPARAM vk) {
    int n = 0;
    for (const Key& k : keys) n += k.msg == msg && k.vk == vk;
    return n;
  }

  // A message box of `type` over the main window, while `steps` are taken in turn from its loop,
  // each once its time (ms after the box opened) has come. Returns the box's answer and the
  // number of steps taken before it came.
  using Steps = std::vector<std::pair<Uint32, std::function<void()>>>;
  static std::pair<int, std::size_t> box_while(UINT type, Steps steps) {
    script_ = std::move(steps);
    taken_ = 0;
    opened_ = SDL_GetTicks();
    pw::SetModalIdle([] {
      while (taken_ < script_.size() && SDL_GetTicks() - opened_ >= script_[taken_].first)
        script_[taken_++].second();
    });
    const int answer = MessageBox(main_, "Held keys", "Box", type);
    pw::SetModalIdle(nullptr);
    const std::size_t taken = taken_;
    script_.clear();
    serve(50);
    return {answer, taken};
  }

  static inline HWND main_ = nullptr;
  static inline Steps script_;
  static inline std::size_t taken_ = 0;
  static inline Uint32 opened_ = 0;
};

// The combo box's list stays open after the click that opened it (the dialog takes the focus
// when it opens, not every frame, which closed the list a frame later), and a click in the list
// picks.
TEST_F(SdlUi, AComboBoxListOpensByClickAndAKeyIsPicked) {
  HWND d = CreateDialog(nullptr, MAKEINTRESOURCE(900), main_, dialog_proc);
  ASSERT_NE(d, nullptr);
  SetWindowPos(d, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(d, SW_SHOW);
  SetActiveWindow(d);  // as a modal dialog is
  serve(200);
  // Where the layer draws it: the dialog at its place in the client area (under the menu bar),
  // its controls below the caption.
  RECT dr, cr;
  GetWindowRect(d, &dr);
  POINT client{0, 0};
  ClientToScreen(main_, &client);
  const int caption = 19, menu_bar = 19;
  const int combo_x = dr.left - client.x + 3 + 60,
            combo_y = dr.top - client.y + menu_bar + caption + 3 + 47;
  GetClientRect(GetDlgItem(d, kCombo), &cr);
  click(combo_x, combo_y);
  serve(200);                            // the list must still be open, frames later
  click(combo_x, combo_y + 2 * 17 + 4);  // the second entry under the box
  serve(100);
  EXPECT_EQ(picks, (std::vector<int>{1}));
  EXPECT_EQ(SendDlgItemMessage(d, kCombo, CB_GETCURSEL, 0, 0), 1);

  DestroyWindow(d);
  serve(50);
}

// By the keyboard alone: a dialog takes the keyboard when it opens; Down goes from the first
// control to the combo box, Space opens its list, Down moves in it twice and Enter picks (the
// list's Enter, not the dialog's).
TEST_F(SdlUi, AComboBoxListOpensByKeyboardAndAKeyIsPicked) {
  HWND d = CreateDialog(nullptr, MAKEINTRESOURCE(900), main_, dialog_proc);
  ASSERT_NE(d, nullptr);
  ShowWindow(d, SW_SHOW);
  SetActiveWindow(d);  // as a modal dialog is
  serve(200);
  for (SDL_Scancode k : {SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE, SDL_SCANCODE_DOWN,
                         SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN})
    press(k);
  serve(100);
  EXPECT_EQ(picks, (std::vector<int>{2}));
  EXPECT_EQ(SendDlgItemMessage(d, kCombo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(count(WM_KEYDOWN, VK_RETURN), 0);
  DestroyWindow(d);
  serve(50);
}

// Alt+Enter as X11 reports it around a mode switch: the window loses the focus (SDL lets go of
// every key), regains it and reports Alt, still held, down again; then Alt comes up.
TEST_F(SdlUi, AltHeldThroughAModeSwitchOpensNoMenuAndTheNextAltEnterIsNoPlainEnter) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    key(SDL_SCANCODE_LALT, true);
    key(SDL_SCANCODE_RETURN, true);
    serve(40);
    pw::EndMenuKeyTracking();  // the switch itself
    focus(false);
    key(SDL_SCANCODE_RETURN, false);
    key(SDL_SCANCODE_LALT, false);
    focus(true);
    key(SDL_SCANCODE_LALT, true);
    serve(40);
    key(SDL_SCANCODE_LALT, false);
    serve(60);
    EXPECT_EQ(pw::menu_tracking().window, nullptr);
  }
  EXPECT_EQ(count(WM_SYSKEYDOWN, VK_RETURN), 2);
  EXPECT_EQ(count(WM_KEYDOWN, VK_RETURN), 0);

  // A tap of Alt of its own still opens the menu; Alt+Enter then closes it and is Alt+Enter.
  press(SDL_SCANCODE_LALT);
  EXPECT_EQ(pw::menu_tracking().window, main_);
  key(SDL_SCANCODE_LALT, true);
  key(SDL_SCANCODE_RETURN, true);
  serve(40);
  key(SDL_SCANCODE_RETURN, false);
  key(SDL_SCANCODE_LALT, false);
  serve(60);
  EXPECT_EQ(pw::menu_tracking().window, nullptr);
  EXPECT_EQ(count(WM_SYSKEYDOWN, VK_RETURN), 3);
  EXPECT_EQ(count(WM_KEYDOWN, VK_RETURN), 0);
}

// The first tap of F10 or Alt after the window gained the focus opens the menu, as every later
// one does: only keys SDL reports with the focus gain itself were held before it. The game's
// window gains the focus as it shows, and nothing else need come before the player's first key.
TEST_F(SdlUi, TheFirstMenuKeyAfterTheWindowGainedTheFocusOpensTheMenu) {
  for (SDL_Scancode k : {SDL_SCANCODE_F10, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
    SCOPED_TRACE(SDL_GetScancodeName(k));
    focus(true);
    serve(100);
    press(k);
    EXPECT_EQ(pw::menu_tracking().window, main_);
    pw::CloseMenu();
    serve(20);
  }
  // A key the player holds as the focus comes is still no tap.
  focus(true);
  key(SDL_SCANCODE_F10, true);
  serve(60);
  key(SDL_SCANCODE_F10, false);
  serve(60);
  EXPECT_EQ(pw::menu_tracking().window, nullptr);
}

// A box opens while a key that answers it is held: the key that chose what failed, or Escape
// that asked to quit. Neither that key, nor its auto-repeat, nor its coming down again with a
// focus gain (held, not pressed), nor its release answers; a fresh press does. The key was
// handed to the windows before the box opened, or was still waiting in SDL's queue.
TEST_F(SdlUi, AKeyHeldAsABoxOpensAnswersItOnlyWhenPressedAgain) {
  struct Case {
    const char* what;
    UINT type;
    SDL_Scancode held;
    bool handed_over;  // before the box opened
    SDL_Scancode fresh;
    int answer;
  } cases[] = {
      {"Enter handed over, OK", MB_OK, SDL_SCANCODE_RETURN, true, SDL_SCANCODE_RETURN, IDOK},
      {"Space queued, OK", MB_OK, SDL_SCANCODE_SPACE, false, SDL_SCANCODE_SPACE, IDOK},
      {"Escape handed over, yes or no", MB_YESNO, SDL_SCANCODE_ESCAPE, true, SDL_SCANCODE_Y, IDYES},
      {"Y queued, yes or no", MB_YESNO, SDL_SCANCODE_Y, false, SDL_SCANCODE_N, IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key(c.held, true);
    if (c.handed_over) serve(60);
    const SDL_Scancode held = c.held, fresh = c.fresh;
    const auto [answer, taken] = box_while(
        c.type, {{50, [=] { key(held, true, true); }},
                 {100, [=] { key(held, true, true); }},
                 {150, [=] { key(held, true, true); }},
                 // The window loses the focus, SDL lets go of the key and reports it down again
                 // with the focus gain.
                 {200,
                  [=] {
                    focus(false);
                    key(held, false);
                    focus(true);
                    key(held, true);
                  }},
                 {300, [=] { key(held, true, true); }},
                 {350, [=] { key(held, false); }},
                 {500, [=] { key(fresh, true); }}});
    key(fresh, false);
    serve(60);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(taken, 7u) << "answered before the fresh press";
  }
}

// The same with the X server's own events: a key held down through the X test extension before
// the box opens, its auto-repeat coming from the server, then its release; only the next press
// answers.
TEST_F(SdlUi, AKeyHeldOnTheXServerAsABoxOpensAnswersItOnlyWhenPressedAgain) {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
  void* xtst = dlopen("libXtst.so.6", RTLD_LAZY);
  ASSERT_NE(xlib, nullptr);
  ASSERT_NE(xtst, nullptr) << "no X test extension library";
  using Open = void* (*)(const char*);
  using Code = unsigned char (*)(void*, unsigned long);
  using Fake = int (*)(void*, unsigned, int, unsigned long);
  using Flush = int (*)(void*);
  using Close = int (*)(void*);
  static Open open;
  static Code code;
  static Fake fake;
  static Flush flush;
  static Close close;
  open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
  code = reinterpret_cast<Code>(dlsym(xlib, "XKeysymToKeycode"));
  fake = reinterpret_cast<Fake>(dlsym(xtst, "XTestFakeKeyEvent"));
  flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
  close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
  ASSERT_TRUE(open && code && fake && flush && close);
  static void* d;
  d = open(nullptr);
  ASSERT_NE(d, nullptr);
  SDL_SetWindowInputFocus(SDL_GetWindowFromID(1));
  serve(200);
  // Keys as the server sends them: Return's presses, fresh and repeated.
  int presses = 0, repeats = 0;
  const int listener = vz::platform::sdl::add_listener([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_RETURN)
      ++(e.key.repeat ? repeats : presses);
  });
  constexpr unsigned long kReturn = 0xFF0D;
  static auto press = [](bool down) {
    fake(d, code(d, kReturn), down ? 1 : 0, 0);
    flush(d);
  };
  press(true);
  for (int i = 0; i < 100 && !presses; ++i) serve(10);
  ASSERT_EQ(presses, 1) << "the X server sent no key to the window";
  // The server repeats a key held for more than its delay (660 ms by default).
  const auto [answer, taken] =
      box_while(MB_OK, {{1500, [] { press(false); }}, {1700, [] { press(true); }}});
  press(false);
  serve(60);
  vz::platform::sdl::remove_listener(listener);
  close(d);
  dlclose(xtst);
  dlclose(xlib);
  EXPECT_GT(repeats, 0) << "the X server repeated nothing";
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(taken, 2u) << "answered before the fresh press";
}

// A picture shown after another shows whole, whichever of its rows changed: only the band of
// rows that differ goes to the window's texture, in the window's format or converted, and (the
// window keeping its pixels) only that band is drawn again; the window, menu bar and all, then
// looks as it does when drawn whole.
TEST_F(SdlUi, APictureShownAfterAnotherShowsWholeWhicheverRowsChanged) {
  const Shown sh = shown_sizes();
  ASSERT_NE(sh.r, nullptr);
  const int w = sh.w, h = sh.h, ww = sh.ww, wh = sh.wh;
  SDL_Renderer* r = sh.r;
  ASSERT_EQ(ww, w);
  const SDL_Rect shown{0, wh - h, w, h};  // under the menu bar
  auto colour = [](int x, int y, int salt) {
    return static_cast<std::uint32_t>((x * 7 + salt) & 0xFF) << 16 |
           static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
           static_cast<std::uint32_t>((x ^ y) & 0xFF);
  };
  const std::vector<std::vector<int>> changed_rows = {{},      {h / 2},     {0},
                                                      {h - 1}, {3, h - 40}, {0, h - 1}};
  // Pictures presented at 32 or 16 bits, or 16-bit frames copied onto the window as the program
  // draws them (straight into the texture), with or without another picture shown between.
  enum class Way { xrgb, rgb565, copied, copied_after_other };
  // A 5:6:5 section the copies come from.
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
  const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(bi.bmiColors, masks, sizeof masks);
  void* bits = nullptr;
  HDC frame = CreateCompatibleDC(nullptr);
  HBITMAP section = CreateDIBSection(frame, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  SelectObject(frame, section);
  HDC client = GetDC(main_);
  for (Way way : {Way::xrgb, Way::rgb565, Way::copied, Way::copied_after_other}) {
    const bool sixteen = way != Way::xrgb;
    for (const std::vector<int>& rows : changed_rows) {
      std::vector<std::uint32_t> a(static_cast<std::size_t>(w * h)), b;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y * w + x)] = colour(x, y, 0);
      b = a;
      for (int y : rows)
        for (int x = 0; x < w; ++x) b[static_cast<std::size_t>(y * w + x)] = colour(x, y, 100 + y);
      std::vector<std::uint32_t> expected = b;
      auto show = [&](const std::vector<std::uint32_t>* p) {
        if (!sixteen) {
          ASSERT_TRUE(pw::PresentClient(main_, p->data(), w, h, w * 4, pw::kFormatXRGB));
          return;
        }
        std::vector<std::uint16_t> px(p->size());
        for (std::size_t i = 0; i < px.size(); ++i)
          px[i] = static_cast<std::uint16_t>(((*p)[i] >> 8 & 0xF800) | ((*p)[i] >> 5 & 0x07E0) |
                                             ((*p)[i] >> 3 & 0x1F));
        if (way == Way::copied || way == Way::copied_after_other) {
          if (way == Way::copied_after_other && p == &b) {
            const std::vector<std::uint32_t> grey(p->size(), 0x808080);
            ASSERT_TRUE(pw::PresentClient(main_, grey.data(), w, h, w * 4, pw::kFormatXRGB));
          }
          std::memcpy(bits, px.data(), 2 * px.size());
          ASSERT_TRUE(BitBlt(client, 0, 0, w, h, frame, 0, 0, SRCCOPY));
          if (p == &b)
            for (std::size_t i = 0; i < px.size(); ++i)
              expected[i] = pw::to_xrgb(px[i], pw::kFormat565);
          return;
        }
        ASSERT_TRUE(pw::PresentClient(main_, px.data(), w, h, w * 2, pw::kFormat565));
        if (p == &b) {  // as SDL widens the channels
          ASSERT_EQ(SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB565, px.data(), w * 2,
                                      SDL_PIXELFORMAT_RGB888, expected.data(), w * 4),
                    0);
        }
      };
      show(&a);
      show(&b);
      std::vector<std::uint32_t> read(static_cast<std::size_t>(w * h));
      ASSERT_EQ(SDL_RenderReadPixels(r, &shown, SDL_PIXELFORMAT_RGB888, read.data(), w * 4), 0)
          << SDL_GetError();
      int wrong = 0, first = -1;
      for (std::size_t i = 0; i < read.size(); ++i)
        if ((read[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF) && wrong++ == 0)
          first = static_cast<int>(i);
      EXPECT_EQ(wrong, 0) << "way " << static_cast<int>(way) << ", " << rows.size()
                          << " rows changed; first wrong pixel at row " << first / w;
      std::vector<std::uint32_t> window(static_cast<std::size_t>(ww * wh)), whole(window.size());
      ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, window.data(), ww * 4), 0)
          << SDL_GetError();
      // The window system asks for the window again: everything is drawn.
      expose();
      show(&b);
      ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, whole.data(), ww * 4), 0)
          << SDL_GetError();
      int differ = 0;
      for (std::size_t i = 0; i < window.size(); ++i)
        differ += (window[i] & 0xFFFFFF) != (whole[i] & 0xFFFFFF);
      EXPECT_EQ(differ, 0) << "way " << static_cast<int>(way) << ", " << rows.size()
                           << " rows changed";
    }
  }
  ReleaseDC(main_, client);
  DeleteDC(frame);
  DeleteObject(section);
}

// Frames that change only a band of the picture, with no input and nothing but the menu bar
// over it, leave the interface alone; a menu bar given another item in between still shows it.
TEST_F(SdlUi, AMenuBarChangedBetweenPicturesShows) {
  const Shown sh = shown_sizes();
  ASSERT_NE(sh.r, nullptr);
  const int w = sh.w, h = sh.h, ww = sh.ww, wh = sh.wh;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(w * h), 0x204060);
  int frame = 0;
  auto show = [&] {  // a new band of rows each time
    ++frame;
    for (int x = 0; x < w; ++x)
      picture[static_cast<std::size_t>((frame % h) * w + x)] =
          0x10101u * static_cast<std::uint32_t>(frame);
    ASSERT_TRUE(pw::PresentClient(main_, picture.data(), w, h, w * 4, pw::kFormatXRGB));
  };
  auto read = [&] { return window_pixels(sh); };
  auto redrawn = [&] {  // the whole window, as the window system asking for it again draws it
    expose();
    EXPECT_TRUE(pw::PresentClient(main_, picture.data(), w, h, w * 4, pw::kFormatXRGB));
    return read();
  };
  HMENU bar = GetMenu(main_), longer = CreateMenu();
  AppendMenu(longer, MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(bar, 0)), "&File");
  AppendMenu(longer, MF_STRING, 2, "&Extra");
  for (HMENU next : {longer, bar}) {
    for (int i = 0; i < 4; ++i) show();
    const std::vector<std::uint32_t> before = read();
    SetMenu(main_, next);
    show();
    const std::vector<std::uint32_t> after = read();
    const char* which = next == longer ? "an item added" : "the item gone again";
    EXPECT_EQ(after, redrawn()) << which;
    EXPECT_NE(std::vector<std::uint32_t>(before.begin(), before.begin() + ww * (wh - h)),
              std::vector<std::uint32_t>(after.begin(), after.begin() + ww * (wh - h)))
        << "the menu bar looks different with " << which;
  }
}

// A dialog open over the picture stays whole while pictures changing in a band of rows under
// it are shown, and goes from the window with it.
TEST_F(SdlUi, ADialogOverChangingPicturesStaysWhole) {
  const Shown sh = shown_sizes();
  ASSERT_NE(sh.r, nullptr);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(sh.w * sh.h), 0x204060);
  int frame = 0;
  auto show = [&] {  // every row new each time
    ++frame;
    std::fill(picture.begin(), picture.end(), 0x10101u * static_cast<std::uint32_t>(frame));
    ASSERT_TRUE(pw::PresentClient(main_, picture.data(), sh.w, sh.h, sh.w * 4, pw::kFormatXRGB));
  };
  auto read = [&] { return window_pixels(sh); };
  for (int i = 0; i < 3; ++i) show();
  HWND d = CreateDialog(nullptr, MAKEINTRESOURCE(900), main_, dialog_proc);
  ASSERT_NE(d, nullptr);
  SetWindowPos(d, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(d, SW_SHOW);
  serve(100);
  for (int i = 0; i < 4; ++i) show();
  auto redrawn = [&] {  // the same picture, the whole window drawn
    expose();
    EXPECT_TRUE(pw::PresentClient(main_, picture.data(), sh.w, sh.h, sh.w * 4, pw::kFormatXRGB));
    return read();
  };
  const std::vector<std::uint32_t> shown = read();
  EXPECT_EQ(shown, redrawn()) << "with the dialog open";
  DestroyWindow(d);
  serve(50);
  show();
  const std::vector<std::uint32_t> gone = read();
  EXPECT_EQ(gone, redrawn()) << "after the dialog closed";
}

// Another client of the display moves the pointer while the program sleeps: the server sends
// the motion, and a long wait ends for it rather than sleeping its time out. The time-out is far
// longer than a busy X server on a loaded machine takes to pass the motion on: a wait that slept
// it through takes all of it.
TEST_F(SdlUi, AWaitForInputWakesForTheDisplaysEvent) {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
  ASSERT_NE(xlib, nullptr);
  using Open = void* (*)(const char*);
  using Root = unsigned long (*)(void*);
  using Warp = int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
  using Close = int (*)(void*);
  auto open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
  auto root = reinterpret_cast<Root>(dlsym(xlib, "XDefaultRootWindow"));
  auto warp = reinterpret_cast<Warp>(dlsym(xlib, "XWarpPointer"));
  auto close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
  ASSERT_TRUE(open && root && warp && close);
  bool moved = false;
  const int listener = vz::platform::sdl::add_listener(
      [&](const SDL_Event& e) { moved |= e.type == SDL_MOUSEMOTION; });
  SDL_WarpMouseInWindow(SDL_GetWindowFromID(1), 20, 30);
  serve(100);
  moved = false;
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (void* d = open(nullptr)) {
      warp(d, 0, root(d), 0, 0, 0, 0, 150, 160);
      close(d);  // closing sends what is buffered
    }
  });
  constexpr Uint32 kTimeOut = 30000;
  const Uint32 start = SDL_GetTicks();
  for (int i = 0; i < 3 && !moved; ++i) vz::platform::wait_for_input(kTimeOut);
  const Uint32 took = SDL_GetTicks() - start;
  other.join();
  vz::platform::sdl::remove_listener(listener);
  dlclose(xlib);
  EXPECT_TRUE(moved);
  EXPECT_LT(took, kTimeOut);
}

}  // namespace
