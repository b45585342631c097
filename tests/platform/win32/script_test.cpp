/*
 * Checks the text form of scripted input: which lines the parser accepts, how key names map to
 * virtual keys, and when a scripted key press arrives. The texts go through load_script(), which
 * either queues the whole script or reports an error and queues nothing.
 */
#include "fixture.h"

namespace {

using namespace wintest;

TEST_F(Win32Test, ScriptTextIsCheckedBeforeAnythingIsQueued) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"", true},
      {"100 key escape; 200 key NUMPAD4 down\n300 key 0x64 up", true},
      {"0 close", true},
      {"5 syscommand maximize;6 activate;7 deactivate", true},
      {"0 display 8; 1 display 16 640 480", true},
      {"0 mouse 10 20; 1 mousedown right; 2 mouseup", true},
      {"0 menu 120; 1 click 3301; 2 pick 3304 5; 3 answer no", true},
      {"0 dblclick 2001 0; 1 type 2004 10.0.0.7; 2 type 2004", true},
      {"0 await 2002; 50 click 2002; 0 await 1; 10 click 1", true},
      {"close", false},
      {"-5 close", false},
      {"10 key NOSUCHKEY", false},
      {"10 key A sideways", false},
      {"10 syscommand explode", false},
      {"10 display 99", false},
      {"10 answer maybe", false},
      {"10 pick 3304", false},
      {"10 dblclick 2001", false},
      {"10 type", false},
      {"10 type addr 10.0.0.7", false},
      {"1 close; 2 frobnicate", false},
      {"10 await", false},
      {"10 await ok", false},
      {"10 await 1 2", false},
  };
  for (const Case& c : cases) {
    vz::platform::win32::clear_input();
    std::string error;
    EXPECT_EQ(vz::platform::win32::load_script(c.text, &error), c.ok) << c.text << " " << error;
    // In "1 close; 2 frobnicate" the first item is good, yet it must not stay queued: a script is
    // taken whole or not at all.
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      EXPECT_TRUE(vz::platform::win32::input_exhausted()) << c.text;
    }
  }
}

TEST_F(Win32Test, VirtualKeyNames) {
  struct Case {
    const char* name;
    int vk;
  };
  // A single digit names its key, so "7" is '7', while "27" is read as a code. Codes end at 0xFF,
  // which makes 0x100 invalid, and names ignore case.
  const Case cases[] = {{"ESCAPE", VK_ESCAPE},
                        {"esc", VK_ESCAPE},
                        {"Return", VK_RETURN},
                        {"a", 'A'},
                        {"7", '7'},
                        {"F1", VK_F1},
                        {"f12", VK_F12},
                        {"F13", -1},
                        {"NUMPAD4", 0x64},
                        {"0x64", 0x64},
                        {"27", 27},
                        {"LMENU", VK_LMENU},
                        {"", -1},
                        {"0x100", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(vz::platform::win32::parse_virtual_key(c.name), c.vk) << c.name;
}

TEST_F(Win32Test, AKeyPressIsDownThenUpAHundredMillisecondsLater) {
  HWND h = make_window();
  pump();
  ASSERT_TRUE(vz::platform::win32::load_script("10 key space", nullptr));
  std::uint32_t t0 = now();
  std::vector<std::pair<UINT, std::uint32_t>> at;
  // The loop runs on to 120 ms, past the release at 10 + 100 = 110, so that a surplus key message
  // would be caught.
  while (!vz::platform::win32::input_exhausted() || now() - t0 < 120) {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.hwnd == h &&
        (m.message == WM_KEYDOWN || m.message == WM_KEYUP))
      at.push_back({m.message, m.time - t0});
  }
  ASSERT_EQ(at.size(), 2u);
  // The message carries the time at which its input was due.
  EXPECT_EQ(at[0], (std::pair<UINT, std::uint32_t>{WM_KEYDOWN, 10}));
  EXPECT_EQ(at[1], (std::pair<UINT, std::uint32_t>{WM_KEYUP, 110}));
}

}  // namespace
