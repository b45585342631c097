// The program's resource script: the menu bar, the icon and the dialogs, laid out in pixels for the
// 7x13 interface font so that every dialog fits over the 320x240 window.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/menus/menus.h"
#include "platform/win32/resources.h"

namespace vz::menus {
namespace {

using win32::DialogControlTemplate;
using win32::DialogTemplate;
using win32::DWORD;
using win32::MenuTemplate;

// Marks the control that starts a group. Auto radio buttons exclude each other up to the next
// control with this flag, so the control after a radio group needs it too.
constexpr DWORD kGroup = win32::WS_GROUP;

// The last four numbers are the left, top, right and bottom edges in pixels, not a position with a
// width and height.
DialogControlTemplate control(const char* cls, std::string text, int id, DWORD style, int l, int t,
                              int r, int b) {
  return DialogControlTemplate{cls, std::move(text), id, style, win32::RECT{l, t, r, b}};
}
// Every push button is 19 pixels high, so callers give no bottom edge. With `def` it becomes the
// default button, the one Enter presses.
DialogControlTemplate button(std::string text, int id, int l, int t, int r, bool def = false) {
  return control("BUTTON", std::move(text), id,
                 def ? win32::BS_DEFPUSHBUTTON : win32::BS_PUSHBUTTON, l, t, r, t + 19);
}
DialogControlTemplate label(std::string text, int id, int l, int t, int r, int b, DWORD style = 0) {
  return control("STATIC", std::move(text), id, style, l, t, r, b);
}

DialogTemplate dialog(const char* title, int w, int h) {
  DialogTemplate d;
  d.title = title;
  d.rect = win32::RECT{0, 0, w, h};
  return d;
}

DialogTemplate video_options() {
  DialogTemplate d = dialog("Windows Video Options", 230, 170);
  const char* names[5] = {"Use FsDirect", "Use DirectDraw", "Use VBE", "Use Linear", "Use VBEAF"};
  // The ids count up from kIdcUseFsDirect, so `names` must keep the order of that enum: i = 2 is
  // "Use VBE" with id 3322, which is kIdcUseVBE.
  for (int i = 0; i < 5; ++i)
    d.controls.push_back(control("BUTTON", names[i], kIdcUseFsDirect + i, win32::BS_AUTOCHECKBOX,
                                 12, 8 + 20 * i, 212, 27 + 20 * i));
  d.controls.push_back(button("OK", win32::IDOK, 24, 116, 104, true));
  d.controls.push_back(button("Cancel", win32::IDCANCEL, 120, 116, 200));
  return d;
}

DialogTemplate keyboard_map() {
  // As wide as the window: each list shows the longest key name ("Right Arrow") whole.
  DialogTemplate d = dialog("Keyboard Mapping", 320, 246);
  // Player 1 opens the radio group and Player 2 joins it by having no kGroup; the first slot label
  // below ends it.
  d.controls.push_back(
      control("BUTTON", "Player 1", kIdcPlayer1, win32::BS_AUTORADIOBUTTON | kGroup, 4, 4, 94, 23));
  d.controls.push_back(
      control("BUTTON", "Player 2", kIdcPlayer2, win32::BS_AUTORADIOBUTTON, 98, 4, 188, 23));
  // The index here is the key slot, and slot s has the list kIdcKeyList + s. The twelve lists take
  // ids 3304 to 3315, right up to kIdcPlayer1 at 3316, so a thirteenth slot would collide with it.
  const char* slots[12] = {"High Punch", "Low Punch", "High Kick", "Low Kick", "Block", "Run",
                           "Select",     "Start",     "Left",      "Right",    "Jump",  "Duck"};
  for (int s = 0; s < 12; ++s) {
    // Slots 0 to 5 fill the left column and 6 to 11 the right one. Slot 7 ("Start") is row 1 of
    // the right column, at y = 30 + 24 = 54.
    const bool right = s >= 6;
    const int y = 30 + 24 * (s % 6);
    d.controls.push_back(
        label(slots[s], 0, right ? 174 : 2, y + 3, right ? 216 : 72, y + 19, kGroup));
    d.controls.push_back(control("COMBOBOX", "", kIdcKeyList + s, win32::CBS_DROPDOWNLIST | kGroup,
                                 right ? 217 : 74, y, right ? 314 : 171, y + 19));
  }
  d.controls.push_back(button("Default", kIdcKeyDefault, 8, 190, 98));
  d.controls.push_back(button("Save", kIdcKeySave, 112, 190, 202));
  d.controls.push_back(button("Close", kIdcKeyClose, 216, 190, 306, true));
  return d;
}

DialogTemplate joystick_config() {
  DialogTemplate d = dialog("JoyStick Kontrol", 316, 254);
  d.controls.push_back(control("BUTTON", "JoyStick 1", kIdcJoystick1,
                               win32::BS_AUTORADIOBUTTON | kGroup, 4, 2, 98, 21));
  d.controls.push_back(
      control("BUTTON", "JoyStick 2", kIdcJoystick2, win32::BS_AUTORADIOBUTTON, 102, 2, 196, 21));
  // Room for a name of 20 letters ("Virtual Controller"); a longer one is cut at the buttons.
  d.controls.push_back(label("", kIdcJoyName, 4, 26, 146, 42, kGroup));
  d.controls.push_back(button("Default", kIdcJoyDefault, 150, 23, 208));
  d.controls.push_back(button("Save", kIdcJoySave, 212, 23, 256));
  d.controls.push_back(button("Close", kIdcJoyClose, 260, 23, 306, true));
  // The indicator boxes head the button columns.
  for (int c = 0; c < 10; ++c)
    d.controls.push_back(
        label(std::to_string(c + 1), kIdcJoyIndicator + c, 80 + 22 * c, 46, 98 + 22 * c, 62));
  const char* rows[10] = {"High Punch", "Low Punch", "High Kick", "Low Kick", "Block 1",
                          "Block 2",    "Run 1",     "Run 2",     "Select",   "Start"};
  // Ids and places both follow from row and column: row 3, column 4 is id 3110 + 34 = 3144 at x
  // 168, y 114. The last button is 3209, just below kIdcJoyIndicator, so the grid cannot grow
  // without moving the ids after it.
  for (int r = 0; r < 10; ++r) {
    const int y = 66 + 16 * r;
    d.controls.push_back(label(rows[r], 0, 4, y + 1, 78, y + 15, kGroup));
    // Column 0 opens a new group in each row, so one button can be chosen per row. Without it a
    // choice in one row could clear that of another.
    for (int c = 0; c < 10; ++c)
      d.controls.push_back(control("BUTTON", "", kIdcJoyGrid + 10 * r + c,
                                   win32::BS_AUTORADIOBUTTON | (c == 0 ? kGroup : 0), 80 + 22 * c,
                                   y, 98 + 22 * c, y + 15));
  }
  return d;
}

DialogTemplate about() {
  DialogTemplate d = dialog("About VZ Quenary", 300, 130);
  d.controls.push_back(label("VZ Quenary", 0, 10, 8, 288, 24));
  // Left empty because the build stamp is only put in at run time, through this id.
  d.controls.push_back(label("", kIdcAboutStamp, 10, 28, 288, 44));
  d.controls.push_back(label("A fighting game for one or two players.", 0, 10, 48, 288, 64));
  d.controls.push_back(button("OK", kIdcAboutOk, 107, 76, 187, true));
  return d;
}

DialogTemplate list_dialog(const char* title, int list) {
  DialogTemplate d = dialog(title, 280, 180);
  // LBS_NOTIFY makes the list report double clicks, which the network dialogs' list_command turns
  // into IDOK. Without it only the OK button would choose an entry.
  d.controls.push_back(control("LISTBOX", "", list, win32::LBS_NOTIFY, 8, 8, 266, 110));
  d.controls.push_back(button("OK", win32::IDOK, 50, 122, 130, true));
  d.controls.push_back(button("Cancel", win32::IDCANCEL, 144, 122, 224));
  return d;
}

DialogTemplate create_or_connect() {
  DialogTemplate d = dialog("Create Game or Connect to Game?", 280, 100);
  d.controls.push_back(label("Host address:", 0, 10, 13, 114, 29));
  d.controls.push_back(
      control("EDIT", "", kIdcAddress, win32::WS_BORDER | kGroup, 116, 10, 266, 29));
  d.controls.push_back(button("Create", kIdcCreate, 30, 42, 130, true));
  d.controls.push_back(button("Connect", kIdcConnect, 144, 42, 244));
  return d;
}

// Modeless: shown as soon as it is made.
DialogTemplate waiting() {
  DialogTemplate d = dialog("Waiting", 240, 90);
  d.style |= win32::WS_VISIBLE;
  d.controls.push_back(label("Waiting for Remote Player...", 0, 10, 8, 224, 24));
  // IDCANCEL is the one command DlgProcWaiting acts on: it sets CancelWaitConnect, which
  // WaitConnect reads once its wait returns.
  d.controls.push_back(button("Cancel", win32::IDCANCEL, 77, 32, 157, true));
  return d;
}

// The program's emblem, 32x32: a gold ring around a dark disc, a red diamond in it and "VZ" in
// white across the diamond. The shapes are sampled 4x4 times a pixel, so their edges are smooth.
win32::IconTemplate emblem() {
  constexpr int kSize = 32;
  struct Rgb {
    double r, g, b;
  };
  // The ring and disc use the straight distance from the centre (16, 16), the diamond the sum |dx|
  // + |dy|. A sample 8 right and 0 down gives 8 and is diamond; 8 right and 8 down gives 16, past
  // 11.5, but lies 11.3 from the centre and is disc. The diamond's tips at 11.5 stay inside the
  // ring's inner edge at 12.5.
  auto shape_at = [](double x, double y) -> int {  // 0 outside, 1 ring, 2 disc, 3 diamond
    const double dx = x - 16, dy = y - 16, r = std::sqrt(dx * dx + dy * dy);
    if (r > 15.5) return 0;
    if (r > 12.5) return 1;
    return std::abs(dx) + std::abs(dy) <= 11.5 ? 3 : 2;
  };
  // Indexed by the result of shape_at. Entry 0 is never added, since samples outside the shapes
  // are skipped.
  const Rgb colours[4] = {{0, 0, 0}, {245, 176, 32}, {16, 32, 80}, {224, 48, 64}};
  // Seven rows of eleven cells: V in columns 0 to 4, a gap, Z in columns 6 to 10. The bounds test
  // in the pixel loop must match this size.
  static const char* const kLetters[7] = {
      "X...X.XXXXX", "X...X.....X", "X...X....X.", "X...X...X..",
      ".X.X...X...", ".X.X..X....", "..X...XXXXX",
  };
  win32::IconTemplate icon{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize)};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgb sum{0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (int k = shape_at(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) {
            sum = {sum.r + colours[k].r, sum.g + colours[k].g, sum.b + colours[k].b};
            ++covered;
          }
      std::uint32_t pixel = 0;
      if (covered) {
        // Divides by the covered samples, not by all 16, so an edge pixel keeps its full colour
        // and only its alpha falls. With 8 ring samples red is still 245 while alpha is 8 * 255 /
        // 16 = 127. Adding 0.5 rounds to nearest.
        auto channel = [&](double v) { return static_cast<std::uint32_t>(v / covered + 0.5); };
        // Packed as alpha, red, green, blue from the top byte down. The cast comes before the
        // shift because 255 << 24 does not fit a signed int.
        pixel = static_cast<std::uint32_t>(covered * 255 / 16) << 24 | channel(sum.r) << 16 |
                channel(sum.g) << 8 | channel(sum.b);
      }
      // The letters cover x 10 to 20 and y 13 to 19. The range tests come first so that kLetters
      // is not read outside its rows, and a letter pixel replaces the blended one with opaque
      // white.
      const int lx = x - 10, ly = y - 13;
      if (lx >= 0 && lx < 11 && ly >= 0 && ly < 7 && kLetters[ly][lx] == 'X') pixel = 0xFFFFFFFF;
      icon.argb[static_cast<std::size_t>(y * kSize + x)] = pixel;
    }
  return icon;
}

// Each entry pairs its text, where & marks the access key, with its command id. These are the same
// ten commands as in kMainMenuCommands, so a new entry belongs there too or greying the whole menu
// would miss it.
MenuTemplate main_menu() {
  return MenuTemplate{
      {"&File", {{"&Start Network Game ", kCmdStartNetworkGame}, {"E&xit", kCmdExit}}},
      {"&Screen",
       {{"&Optimal Size", kCmdOptimalSize},
        {"&Full Screen  Alt-Enter", kCmdFullScreen},
        {"&Screen 2X", kCmdScreen2X}}},
      {"&Options",
       {{"&Keyboard Setup", kCmdKeyboardSetup},
        {"&Joystick Setup", kCmdJoystickSetup},
        {"&SFX ON", kCmdSfxOn},
        {"&CDmusic ON", kCmdCdMusicOn}}},
      {"&Help", {{"&About...", kCmdAbout}}},
  };
}

}  // namespace

// The menu and icon are registered by name, the dialogs by DialogId. The network set-up opens its
// four dialogs by these same ids, so they have to be registered before a network game is started.
void RegisterResources() {
  win32::RegisterMenuResource("MAINMENU", main_menu());
  win32::RegisterIconResource("VZQUEN_ICON", emblem());  // the main window's class names it
  win32::RegisterDialogResource(kDlgVideoOptions, video_options());
  win32::RegisterDialogResource(kDlgKeyboard, keyboard_map());
  win32::RegisterDialogResource(kDlgJoystick, joystick_config());
  win32::RegisterDialogResource(kDlgAbout, about());
  win32::RegisterDialogResource(kDlgConnection,
                                list_dialog("Choose Connection Mechanism", kIdcProviders));
  win32::RegisterDialogResource(kDlgSelectSession, list_dialog("Select Session", kIdcSessions));
  win32::RegisterDialogResource(kDlgCreateOrConnect, create_or_connect());
  win32::RegisterDialogResource(kDlgWaiting, waiting());
}

}  // namespace vz::menus
