// Input on SDL2, run under Xvfb: every key the key maps and the fixed keys can name arrives
// with its virtual-key code, pushed keys and SDL's virtual joysticks (one with a controller
// layout, one without) reach the pad word, and the screen saver stays off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "tests/host/input/fixture.h"

namespace input_test {
namespace {

// Runs against the real SDL2 backend instead of the headless one. The backend and the main window
// are made once for the whole suite, while the machine, the input state and the key maps are set
// anew for each test.
class SdlInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Returning here fails nothing by itself; main_ stays null and the assertions in SetUp report
    // the problem for each test.
    if (vz::platform::select_backend(vz::platform::Backend::sdl2) != vz::platform::Backend::sdl2)
      return;
    main_ = make_main_window();
  }
  void SetUp() override {
    // This test runs under Xvfb: without SDL it fails rather than pass having tested nothing.
    ASSERT_EQ(vz::platform::backend(), vz::platform::Backend::sdl2) << "SDL2 did not start";
    ASSERT_NE(main_, nullptr);
    vz::machine_boot();
    in::reset_input();
    in::InitKBTables(st::kDefaultKeys[0], 0);
    in::InitKBTables(st::kDefaultKeys[1], 1);
    // Events left over from an earlier test are served first and the counter is cleared after
    // them, so a late close request is not charged to the next test.
    pump();
    close_requests = 0;
  }

  // SDL's events, the joysticks' among them, arrive over more than one poll.
  static void pump() {
    // The qualified name calls the fixture's free function; a plain pump() would call this method
    // again without end.
    for (int i = 0; i < 3; ++i) input_test::pump();
  }
  // Queues a key event as the keyboard would. SDL_PushEvent returns 1 only when the event was
  // queued; 0 means it was filtered out. A failed ASSERT leaves this helper but not the test that
  // called it.
  static void key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  static inline win32::HWND main_ = nullptr;
};

// The virtual key of each physical key the key maps and fixed keys may use.
std::vector<std::pair<SDL_Scancode, int>> key_table() {
  std::vector<std::pair<SDL_Scancode, int>> t;
  auto add = [&](int sc, int vk) { t.emplace_back(static_cast<SDL_Scancode>(sc), vk); };
  // SDL numbers its letter scancodes in a row, and the virtual keys of letters are their
  // upper-case ASCII codes.
  for (int i = 0; i < 26; ++i) add(SDL_SCANCODE_A + i, 'A' + i);
  // SDL orders the digits 1 to 9 and then 0, while the virtual keys start at '0', so 0 needs a
  // line of its own. The keypad digits below are split for the same reason.
  for (int i = 0; i < 9; ++i) add(SDL_SCANCODE_1 + i, '1' + i);
  add(SDL_SCANCODE_0, '0');
  for (int i = 0; i < 12; ++i) add(SDL_SCANCODE_F1 + i, 0x70 + i);
  for (int i = 0; i < 9; ++i) add(SDL_SCANCODE_KP_1 + i, 0x61 + i);
  add(SDL_SCANCODE_KP_0, 0x60);
  // Several physical keys may share one virtual key: both Shift keys give 0x10 and both Enter keys
  // give 0x0D.
  const std::pair<SDL_Scancode, int> rest[] = {
      {SDL_SCANCODE_MINUS, 0xBD},       {SDL_SCANCODE_EQUALS, 0xBB},
      {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
      {SDL_SCANCODE_BACKSLASH, 0xDC},   {SDL_SCANCODE_SEMICOLON, 0xBA},
      {SDL_SCANCODE_APOSTROPHE, 0xDE},  {SDL_SCANCODE_COMMA, 0xBC},
      {SDL_SCANCODE_PERIOD, 0xBE},      {SDL_SCANCODE_SLASH, 0xBF},
      {SDL_SCANCODE_KP_DIVIDE, 0x6F},   {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
      {SDL_SCANCODE_KP_MINUS, 0x6D},    {SDL_SCANCODE_KP_PLUS, 0x6B},
      {SDL_SCANCODE_KP_PERIOD, 0x6E},   {SDL_SCANCODE_SPACE, 0x20},
      {SDL_SCANCODE_RETURN, 0x0D},      {SDL_SCANCODE_KP_ENTER, 0x0D},
      {SDL_SCANCODE_BACKSPACE, 0x08},   {SDL_SCANCODE_TAB, 0x09},
      {SDL_SCANCODE_CAPSLOCK, 0x14},    {SDL_SCANCODE_LSHIFT, 0x10},
      {SDL_SCANCODE_RSHIFT, 0x10},      {SDL_SCANCODE_LEFT, 0x25},
      {SDL_SCANCODE_RIGHT, 0x27},       {SDL_SCANCODE_UP, 0x26},
      {SDL_SCANCODE_DOWN, 0x28},        {SDL_SCANCODE_INSERT, 0x2D},
      {SDL_SCANCODE_DELETE, 0x2E},      {SDL_SCANCODE_HOME, 0x24},
      {SDL_SCANCODE_END, 0x23},         {SDL_SCANCODE_PAGEUP, 0x21},
      {SDL_SCANCODE_PAGEDOWN, 0x22},    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
      {SDL_SCANCODE_SCROLLLOCK, 0x91},  {SDL_SCANCODE_PAUSE, 0x13},
      {SDL_SCANCODE_ESCAPE, 0x1B},
  };
  t.insert(t.end(), std::begin(rest), std::end(rest));
  return t;
}

TEST_F(SdlInput, EveryKeyTheMapsAndFixedKeysNameArrivesWithItsVirtualKey) {
  auto table = key_table();
  std::set<int> covered;
  for (const auto& [sc, vk] : table) covered.insert(vk);
  // First makes sure the table names each key a player can choose; otherwise the loop below could
  // pass without having tried it.
  for (const auto& k : st::KeyDefs) EXPECT_EQ(covered.count(static_cast<int>(k.vk)), 1u) << k.name;
  // Escape, N, keypad period, F3 and F4.
  for (int fixed : {0x1B, int{'N'}, 0x6E, 0x72, 0x73}) EXPECT_EQ(covered.count(fixed), 1u) << fixed;

  for (const auto& [sc, vk] : table) {
    SCOPED_TRACE(SDL_GetScancodeName(sc));
    key(sc, true);
    pump();
    // The top bit of the 16-bit state means down, so a held key reads as negative. The low bit is
    // a toggle, for instance for Caps Lock, which is why a released key is tested as not negative
    // rather than as zero.
    EXPECT_LT(win32::GetKeyState(vk), 0);
    // Released before the next entry, so that a virtual key shared by two physical keys is up
    // again when the second one is tried.
    key(sc, false);
    pump();
    EXPECT_GE(win32::GetKeyState(vk), 0);
  }
}

TEST_F(SdlInput, PushedKeysReachThePadWord) {
  key(SDL_SCANCODE_KP_4, true);
  key(SDL_SCANCODE_T, true);
  key(SDL_SCANCODE_LEFT, true);
  pump();
  // Three keys held together must merge into one word, 0x00808080: player one's bits in the low
  // half and player two's in the high half.
  EXPECT_EQ(in::PadRead(), 0x0080u | 0x8000u | (0x0080u << 16));
  key(SDL_SCANCODE_KP_4, false);
  key(SDL_SCANCODE_T, false);
  key(SDL_SCANCODE_LEFT, false);
  pump();
  EXPECT_EQ(in::PadRead(), 0u);
  // Escape asks the main window to close, once per press.
  key(SDL_SCANCODE_ESCAPE, true);
  pump();
  in::PadRead();
  // Escape is still down at this second read. The pump that follows delivers the close requests to
  // the window procedure that counts them, and a request per read instead of per press would give
  // 2.
  in::PadRead();
  pump();
  EXPECT_EQ(close_requests, 1);
  key(SDL_SCANCODE_ESCAPE, false);
  pump();
}

TEST_F(SdlInput, AVirtualGameControllerPlugsInAndDrivesPlayerOne) {
  // Input starts with no joystick present, so the pad attached below has to be noticed while the
  // program is running.
  in::startup_win_input();
  EXPECT_EQ(in::JoyStickConnected[0], 0u);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual Pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  // The test needs a handle of its own, because SDL sets a virtual joystick's buttons and axes
  // through an open joystick.
  SDL_Joystick* v = SDL_JoystickOpen(index);
  ASSERT_NE(v, nullptr);
  pump();
  EXPECT_EQ(in::PadRead(), 0u);
  EXPECT_EQ(in::JoyStickConnected[0], 1u);
  EXPECT_STREQ(in::JoyName[0], "Virtual Pad");

  // Each case moves one control. Rows for a button also write 0 to the left stick's X axis, which
  // leaves it centred; rows for an axis have -1 as the button. The value 8000 is about a quarter
  // of the full 32767 and must still count as centred.
  struct Case {
    const char* name;
    int button;  // controller button, or -1
    SDL_GameControllerAxis axis;
    Sint16 value;
    u32 pad;
  } cases[] = {
      {"A is button 1: High Punch", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_LEFTX, 0, 0x0080},
      {"Y is button 4: Low Kick", SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_LEFTX, 0, 0x0020},
      {"Start is button 10", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_LEFTX, 0, 0x0800},
      {"right trigger is button 8: Run", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 0x0002},
      {"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, 0x8000},
      {"stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, 0x2000},
      {"stick a little right", -1, SDL_CONTROLLER_AXIS_LEFTX, 8000, 0},
      {"stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32768, 0x1000},
      {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_LEFTX, 0, 0x4000},
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_LEFTX, 0, 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.button >= 0) SDL_JoystickSetVirtualButton(v, c.button, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(v, c.axis, c.value);
    pump();
    EXPECT_EQ(in::PadRead(), c.pad);
    // Puts the control back to rest so that the next expected word holds one control's bits only.
    // No pump is needed here, since the next round's pump picks up this change together with the
    // new one.
    if (c.button >= 0) SDL_JoystickSetVirtualButton(v, c.button, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(v, c.axis, 0);
  }
  SDL_JoystickClose(v);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  pump();
  // Unplugging has to leave neither pad bits nor the connected flag behind; the last case's
  // release had not been pumped when the pad was detached.
  EXPECT_EQ(in::PadRead(), 0u);
  EXPECT_EQ(in::JoyStickConnected[0], 0u);
}

TEST_F(SdlInput, AJoystickWithoutAControllerLayoutStillDrivesThePad) {
  // Two axes, eight buttons and one hat.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 8, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  // If SDL had a controller layout for this device, the test would repeat the one above instead of
  // covering plain joysticks.
  ASSERT_FALSE(SDL_IsGameController(index));
  SDL_Joystick* v = SDL_JoystickOpen(index);
  ASSERT_NE(v, nullptr);
  pump();
  // Here the stick is attached before input starts, so start-up itself has to find it, unlike the
  // pad above that is plugged in later.
  in::startup_win_input();
  ASSERT_EQ(in::JoyStickConnected[0], 1u);
  struct Case {
    const char* name;
    // SDL counts buttons from 0, so "button 1" is index 0 and "button 8" is index 7; -1 presses
    // none.
    int button, axis;
    Sint16 value;
    // A diagonal sets two direction bits at once: up 0x1000 and right 0x2000 give 0x3000.
    Uint8 hat;
    u32 pad;
  } cases[] = {
      {"button 1", 0, 0, 0, SDL_HAT_CENTERED, 0x0080},
      {"button 3", 2, 0, 0, SDL_HAT_CENTERED, 0x0010},
      {"button 8", 7, 0, 0, SDL_HAT_CENTERED, 0x0002},
      {"axis 0 left", -1, 0, -32768, SDL_HAT_CENTERED, 0x8000},
      {"axis 1 down", -1, 1, 32767, SDL_HAT_CENTERED, 0x4000},
      {"hat up and right", -1, 0, 0, SDL_HAT_RIGHTUP, 0x3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.button >= 0) SDL_JoystickSetVirtualButton(v, c.button, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(v, c.axis, c.value);
    // The hat is written in each round, centred unless the case uses it, so buttons and axes are
    // tested with the hat at rest.
    SDL_JoystickSetVirtualHat(v, 0, c.hat);
    pump();
    EXPECT_EQ(in::PadRead(), c.pad);
    if (c.button >= 0) SDL_JoystickSetVirtualButton(v, c.button, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(v, c.axis, 0);
    SDL_JoystickSetVirtualHat(v, 0, SDL_HAT_CENTERED);
  }
  SDL_JoystickClose(v);
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(in::PadRead(), 0u);
}

TEST_F(SdlInput, TheScreenSaverStaysOffWhileTheProgramRuns) {
  // SetUp has already confirmed that the SDL2 backend is the one running, so this reads the
  // setting the program works under.
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace input_test
