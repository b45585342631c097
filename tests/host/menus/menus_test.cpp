// The menu bar and the dialogs on the headless window layer, with the real window framework:
// greying and checking, the commands, the quit confirmation, the key, joystick, video-options
// and About dialogs, and the menu worked from the keyboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/startup.h"
#include "game/kernel/options.h"
#include "host/data/loader.h"
#include "host/input/input.h"
#include "host/machine/host.h"
#include "host/machine/image.h"
#include "host/machine/machine.h"
#include "host/menus/menus.h"
#include "host/settings/settings.h"
#include "host/startup/exit.h"
#include "host/startup/pacing.h"
#include "host/startup/winmain.h"
#include "host/window/gm.h"
#include "host/window/graphics.h"
#include "platform/backend/clock.h"
#include "platform/ddraw/control.h"
#include "platform/registry/registry.h"
#include "platform/win32/extras.h"
#include "platform/win32/headless.h"
#include "platform/win32/script.h"
#include "platform/win32/win32.h"
#include "platform/winmm/mmsystem.h"
#include "tools/datagen/font_file.h"

namespace {

namespace hl = vz::platform::win32::headless;
namespace pw = vz::platform::win32;
namespace joy = vz::platform::winmm::headless;
namespace gm = vz::window;
namespace shell = vz::shell;
namespace menus = vz::menus;
namespace settings = vz::settings;
using win32::HWND;
using win32::UINT;

// Gives each test a working directory of its own, freshly reset window, registry, joystick and
// menu state, and a main window whose procedure is menus::WndProc. Tests then work in one of two
// ways: they queue input or choose a menu entry and let serve() deliver it, or they call the menu
// functions directly. Afterwards they read back the menu flags, the settings and the shell state.
// The order in SetUp matters: the resets come first, then the font and the resources, then the
// window.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir = std::filesystem::current_path();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directories.
    dir = std::filesystem::temp_directory_path() /
          ("vz_menus_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // From here on relative file names land in the test's directory, the font file written below
    // among them.
    std::filesystem::current_path(dir);
    hl::reset();
    hl::set_echo(false);
    joy::reset();
    vz::platform::registry::reset();
    vz::platform::ddraw::reset();
    DOV_resetState();
    DOVWIN_resetState();
    gm::GM_resetState();
    vz::machine_boot();
    shell::reset_host_state();
    settings::reset_settings();
    vz::input::reset_input();
    menus::reset_menus();
    // With this hook a program exit arrives as a shell::ProgramExit exception, which TearDown
    // catches, so the test process lives on.
    shell::set_exit_hook(shell::throwing_exit_hook);
    namespace dg = vz::tools::datagen;
    // The font is generated and written before the data directory is named and the window system
    // starts, so it is in place by the time anything can ask for it.
    std::vector<uint8_t> font = dg::encode_font(dg::make_font_8x8());
    std::ofstream("pc8x8.fnt", std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()),
               static_cast<std::streamsize>(font.size()));
    vz::data::set_data_directory(dir.string());
    shell::set_subsystems(&sub);
    // The menu, icon and dialog templates are registered before InitDOVW, because the tests expect
    // the new window to carry its menu and icon already.
    menus::RegisterResources();
    sub.InitDOVW();
    // Tests start with the menu's entries enabled and quitting allowed; EnableMainMenu sets
    // OKtoExit to 1 as well.
    menus::EnableMainMenu();
  }
  void TearDown() override {
    try {
      // Shutting down may run into the exit hook and throw; swallowing ProgramExit lets the rest
      // of the clean-up run.
      sub.DOV_exit();
    } catch (const shell::ProgramExit&) {}
    // The shell holds a pointer to this fixture's member, so it must be dropped before the fixture
    // is destroyed.
    shell::set_subsystems(nullptr);
    shell::set_exit_hook(nullptr);
    vz::data::set_data_directory("");
    DOV_resetState();
    DOVWIN_resetState();
    gm::GM_resetState();
    // The process leaves the directory before it is removed, and the next test finds the old
    // working directory again.
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }

  static HWND main() { return gm::state().GM_dc.mainWindow; }
  // Looks the entry up by command id, not by position, so callers needn't know which pop-up holds
  // it.
  static UINT state(UINT id) {
    return win32::GetMenuState(win32::GetMenu(main()), id, win32::MF_BYCOMMAND);
  }
  static bool greyed(UINT id) { return (state(id) & win32::MF_GRAYED) != 0; }
  static bool checked(UINT id) { return (state(id) & win32::MF_CHECKED) != 0; }
  // Takes every message as the frame wait would; true when the quit message came.
  static bool serve() {
    // Cleared first, so that a quit message taken by an earlier call is not counted again.
    shell::state().Windows_Quit = 0;
    shell::ServiceWindows();
    return shell::state().Windows_Quit != 0;
  }
  // Queues one input event `ms` milliseconds from now on the fake clock; it is delivered only once
  // the clock has got there and messages are served. For a key, `a` is the virtual key; for a
  // click, the control's id.
  static void at(std::uint32_t ms, pw::InputEvent::Kind kind, int a = 0, int b = 0) {
    pw::schedule_input(vz::platform::clock::now_ms() + ms, pw::InputEvent{kind, a, b});
  }
  // Counts the quit confirmations shown since the last reset, matching caption, text and button
  // flags exactly. The list of boxes only grows within a test, so callers compare the count before
  // and after a step.
  static int confirmations() {
    int n = 0;
    for (const auto& b : hl::message_boxes())
      if (b.caption == "Confirm Exit" && b.text == "Are you sure you want to quit?" &&
          b.type == (win32::MB_YESNO | win32::MB_ICONQUESTION | win32::MB_SETFOREGROUND))
        ++n;
    return n;
  }

  gm::WindowSubsystems sub{&menus::WndProc};
  std::filesystem::path dir, old_dir;
};

TEST_F(Menus, TheMenuBarHasTheCommandsAndTheWholeMenuGreysAndComesBack) {
  ASSERT_NE(win32::GetMenu(main()), nullptr);
  char text[64];
  struct Entry {
    UINT id;
    const char* text;
  } entries[] = {{120, "&Start Network Game "}, {112, "E&xit"},
                 {103, "&Optimal Size"},        {104, "&Full Screen  Alt-Enter"},
                 {121, "&Screen 2X"},           {106, "&Keyboard Setup"},
                 {107, "&Joystick Setup"},      {108, "&SFX ON"},
                 {109, "&CDmusic ON"},          {110, "&About..."}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.id);
    win32::GetMenuString(win32::GetMenu(main()), e.id, text, sizeof text, win32::MF_BYCOMMAND);
    EXPECT_STREQ(text, e.text);
  }
  // Disabling the whole menu also forbids quitting: OKtoExit drops to 0 along with the greying.
  menus::DisableMainMenu();
  for (UINT id : menus::kMainMenuCommands)
    EXPECT_TRUE(greyed(id) && (state(id) & win32::MF_DISABLED)) << id;
  EXPECT_EQ(menus::MainMenuDisabled, 1u);
  EXPECT_EQ(shell::state().OKtoExit, 0u);
  // The display reset enables Exit again as soon as quitting is allowed.
  menus::UpdateExitCheck();
  // With OKtoExit at 0 the update leaves Exit grey; once it is 1, the same call brings Exit back
  // while the menu as a whole is still disabled.
  EXPECT_TRUE(greyed(menus::kCmdExit));
  shell::state().OKtoExit = 1;
  menus::UpdateExitCheck();
  EXPECT_FALSE(greyed(menus::kCmdExit));
  menus::EnableMainMenu();
  for (UINT id : menus::kMainMenuCommands) EXPECT_FALSE(greyed(id)) << id;
  EXPECT_EQ(menus::MainMenuDisabled, 0u);
  EXPECT_EQ(shell::state().OKtoExit, 1u);
  // The network switch touches its own entry only, so Exit has to stay enabled.
  menus::DisableNetworkMenu();
  EXPECT_TRUE(greyed(menus::kCmdStartNetworkGame));
  EXPECT_FALSE(greyed(menus::kCmdExit));
  menus::EnableNetworkMenu();
  EXPECT_FALSE(greyed(menus::kCmdStartNetworkGame));
}

// The kernel's display reset between screens, in the program: the keyboard is let go and Exit
// comes back; attract mode refreshes Exit as quitting stands.
TEST_F(Menus, TheDisplayResetLetsGoOfTheKeysAndAllowsQuitting) {
  vz::machine_boot();
  vz::app::GameHost host;
  menus::DisableMainMenu();
  win32::BYTE keys[256] = {};
  // The high bit of a key's byte marks it as held down; the display reset has to clear it back to
  // 0.
  keys[win32::VK_LEFT] = 0x80;
  win32::SetKeyboardState(keys);
  // Quitting is still forbidden after DisableMainMenu, so this refresh must not enable Exit.
  // ResetDisplaySystem below sets OKtoExit itself and then Exit comes back.
  host.UpdateExitCheck();
  EXPECT_TRUE(greyed(menus::kCmdExit));
  host.ResetDisplaySystem();
  EXPECT_EQ(shell::state().OKtoExit, 1u);
  EXPECT_FALSE(greyed(menus::kCmdExit));
  win32::GetKeyboardState(keys);
  EXPECT_EQ(keys[win32::VK_LEFT], 0);
}

// The main window's class has the program's emblem: a round 32x32 picture, see-through in
// its corners, with the white letters across its middle.
TEST_F(Menus, TheMainWindowHasTheProgramsIcon) {
  auto icon = reinterpret_cast<win32::HICON>(win32::GetClassLongPtr(main(), win32::GCLP_HICON));
  ASSERT_NE(icon, nullptr);
  // The class must hold the same handle that loading the icon by name gives.
  EXPECT_EQ(icon, win32::LoadIcon(win32::GetModuleHandle(nullptr), "VZQUEN_ICON"));
  const win32::IconTemplate* picture = hl::icon_picture(icon);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width, 32);
  ASSERT_EQ(picture->height, 32);
  // The picture is stored row by row, 32 pixels each, so (16, 1) is element 48. The top byte of a
  // pixel is its alpha: 0 is see-through, 0xFF opaque.
  auto at = [&](int x, int y) { return picture->argb[static_cast<std::size_t>(y * 32 + x)]; };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
    EXPECT_EQ(at(x, y) >> 24, 0u) << x << "," << y;
  EXPECT_EQ(at(16, 1) >> 24, 0xFFu);  // the ring
  // Counts the opaque white pixels in the middle block of 16 by 8, 128 in all; more than 20 of
  // them must belong to the letters.
  int white = 0;
  for (int y = 12; y < 20; ++y)
    for (int x = 8; x < 24; ++x) white += at(x, y) == 0xFFFFFFFFu;
  EXPECT_GT(white, 20);
}

// Every dialog fits the 320x240 window with its menu bar, every control lies inside its dialog's
// client area, and every fixed text fits its control in the interface font (Dear ImGui's own: 7
// pixels a letter and 13 a line; frames of buttons and captions 19 high, a dialog's border 3).
TEST_F(Menus, EveryDialogAndItsTextsFitInTheInterfaceFont) {
  constexpr int kLetter = 7, kLine = 13, kFrame = 19, kCaption = 22, kBorder = 3;
  auto width = [&](const std::string& text) { return static_cast<int>(text.size()) * kLetter; };
  // The key lists are filled at run time, so their width is measured against the longest name in
  // KeyDefs, not against a text in the template.
  std::size_t longest_key = 0;
  for (const settings::KeyDef& k : settings::KeyDefs)
    longest_key = std::max(longest_key, std::strlen(k.name));
  for (int id : {menus::kDlgVideoOptions, menus::kDlgKeyboard, menus::kDlgJoystick,
                 menus::kDlgAbout, menus::kDlgConnection, menus::kDlgSelectSession,
                 menus::kDlgCreateOrConnect, menus::kDlgWaiting}) {
    SCOPED_TRACE(id);
    const win32::DialogTemplate* t = hl::dialog_template(id);
    ASSERT_NE(t, nullptr);
    const int w = t->rect.right - t->rect.left, h = t->rect.bottom - t->rect.top;
    EXPECT_LE(w, 320);
    EXPECT_LE(h, 240 + 19);
    // A ten-letter title, for example, needs 70 pixels of text, 19 for the close box and 6 for the
    // two borders: 95 in all.
    EXPECT_LE(width(t->title) + kFrame + 2 * kBorder, w) << t->title;  // and the close box
    for (const win32::DialogControlTemplate& c : t->controls) {
      SCOPED_TRACE(c.text + " #" + std::to_string(c.id));
      const int cw = c.rect.right - c.rect.left, ch = c.rect.bottom - c.rect.top;
      EXPECT_GE(c.rect.left, 0);
      EXPECT_GE(c.rect.top, 0);
      // Control rectangles are relative to the client area, while w and h are the whole dialog.
      // The width therefore loses both borders, and the height loses the caption and the bottom
      // border.
      EXPECT_LE(c.rect.right, w - 2 * kBorder);
      EXPECT_LE(c.rect.bottom, h - kCaption - kBorder);
      // The stamp's text is put in when the dialog opens, so the real stamp is measured in place
      // of the template's text.
      const std::string text = c.id == menus::kIdcAboutStamp ? menus::BuildStamp() : c.text;
      const win32::DWORD kind = c.style & win32::BS_TYPEMASK;
      if (c.cls == "BUTTON" && kind != win32::BS_PUSHBUTTON && kind != win32::BS_DEFPUSHBUTTON) {
        // The box or circle is as high as the control allows, up to a frame.
        const int mark = kLine + 2 * std::clamp((ch - kLine) / 2, 0, 3);
        // The mark grows with the control from 13 to 19 pixels: a height of 13 gives 13, a height
        // of 16 gives 15, and 19 or more gives 19. A label adds a gap of 4 and its own width.
        EXPECT_LE(mark + (text.empty() ? 0 : 4 + width(text)), cw);
      } else if (c.cls == "BUTTON") {
        EXPECT_LE(width(text) + 8, cw);
        EXPECT_GE(ch, kFrame);
      } else if (c.cls == "STATIC" && ch < 2 * kLine) {
        // Only statics lower than two lines (26 pixels) are held to one line's width; higher ones
        // have room to wrap.
        EXPECT_LE(width(text), cw);
      } else if (c.cls == "COMBOBOX") {
        EXPECT_LE(static_cast<int>(longest_key) * kLetter + 3 + 17, cw);  // the name, the arrow
      }
    }
  }
}

TEST_F(Menus, WithoutCdAudioTheCdEntryIsGreyedUncheckedAndOffAndSfxShowsItsSwitch) {
  struct Case {
    vz::u32 cd, sfx;
  } cases[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (const Case& c : cases) {
    // The trace number reads as two digits, the CD switch and then the sound switch: 10 is CD on
    // and sound off.
    SCOPED_TRACE(c.cd * 10 + c.sfx);
    // Enables the CD entry again before each case, so the greying seen below is the work of
    // UpdateMusicCheck in this round.
    menus::EnableMainMenu();
    settings::PlayCD = c.cd;  // as the settings file said
    settings::PlaySFX = c.sfx;
    menus::UpdateMusicCheck();
    EXPECT_TRUE(greyed(menus::kCmdCdMusicOn));
    EXPECT_FALSE(checked(menus::kCmdCdMusicOn));
    // The switch itself is turned off too, even when the settings had it on, whereas PlaySFX is
    // only shown and keeps its value.
    EXPECT_EQ(settings::PlayCD, 0u);
    EXPECT_EQ(checked(menus::kCmdSfxOn), c.sfx != 0);
    EXPECT_EQ(settings::PlaySFX, c.sfx);
  }
}

TEST_F(Menus, TheSwitchCommandsFollowTheCheckMark) {
  settings::PlaySFX = 1;
  menus::UpdateMusicCheck();
  for (vz::u32 want : {0u, 1u, 0u}) {
    // Choosing an entry only queues the command; serve() is what carries it to the handler.
    ASSERT_TRUE(pw::ChooseMenuCommand(main(), menus::kCmdSfxOn));
    serve();
    EXPECT_EQ(settings::PlaySFX, want);
    EXPECT_EQ(checked(menus::kCmdSfxOn), want != 0);
  }
  // The mark counts, not the switch: a switch changed behind the menu's back is put right.
  settings::PlaySFX = 0;
  // The loop ended with the mark off, so this command sets the mark and turns the sound on.
  menus::Vzquen_OnCommand(main(), menus::kCmdSfxOn, nullptr, 0);
  EXPECT_EQ(settings::PlaySFX, 1u);
  // Calling the handler directly gets past the greying, which is tested where an entry is chosen.
  // That is how the CD switch can be exercised here without CD audio.
  menus::Vzquen_OnCommand(main(), menus::kCmdCdMusicOn, nullptr, 0);
  EXPECT_EQ(settings::PlayCD, 1u);
  EXPECT_TRUE(checked(menus::kCmdCdMusicOn));
  menus::Vzquen_OnCommand(main(), menus::kCmdCdMusicOn, nullptr, 0);
  EXPECT_EQ(settings::PlayCD, 0u);
  // Greyed entries cannot be chosen.
  menus::UpdateMusicCheck();
  EXPECT_FALSE(pw::ChooseMenuCommand(main(), menus::kCmdCdMusicOn));
}

TEST_F(Menus, ScreenTwiceThenOptimalSizeIsOneToOneAgainAndFullScreenTwiceDoesNothing) {
  auto client = [] {
    win32::RECT r;
    win32::GetClientRect(main(), &r);
    return std::pair<int, int>(r.right - r.left, r.bottom - r.top);
  };
  ASSERT_TRUE(pw::ChooseMenuCommand(main(), menus::kCmdScreen2X));
  serve();
  EXPECT_EQ(client(), (std::pair<int, int>(640, 480)));
  EXPECT_EQ(shell::state().ActualScreenWidth, 640);
  EXPECT_EQ(shell::state().ActualScreenHeight, 480);
  // The blit must follow the new window size: the frame it presents is 640 wide, not the game's
  // 320.
  shell::WindowsBlt();
  ASSERT_NE(hl::last_frame(main()), nullptr);
  EXPECT_EQ(hl::last_frame(main())->width, 640);
  ASSERT_TRUE(pw::ChooseMenuCommand(main(), menus::kCmdOptimalSize));
  serve();
  EXPECT_EQ(client(), (std::pair<int, int>(320, 240)));
  EXPECT_EQ(shell::state().ActualScreenWidth, 320);
  EXPECT_EQ(shell::state().ActualScreenHeight, 240);
  EXPECT_TRUE(win32::GetMenu(main()) != nullptr);

  menus::Vzquen_OnCommand(main(), menus::kCmdFullScreen, nullptr, 0);
  EXPECT_TRUE(gm::state().IsFullScreen);
  // The display object is remembered so that a second Full Screen command can be shown not to have
  // built a new one.
  DOVDC* display = gm::state().gDC;
  menus::Vzquen_OnCommand(main(), menus::kCmdFullScreen, nullptr, 0);
  EXPECT_EQ(gm::state().gDC, display);
}

// Paused or not: the pause ends when the game is told to quit.
TEST_F(Menus, ExitAsksAndQuitsOnlyWhenConfirmedAndAllowed) {
  // `asked` is how many confirmations the command should bring up. When quitting is forbidden
  // there is none, whatever answer stands ready.
  struct Case {
    int paused;
    vz::u32 ok;
    int answer;
    int asked;
    bool quits;
  } cases[] = {{0, 1, win32::IDYES, 1, true},
               {1, 1, win32::IDYES, 1, true},  // paused
               {0, 1, win32::IDNO, 1, false},
               {1, 1, win32::IDNO, 1, false},
               {0, 0, win32::IDYES, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paused * 100 + c.ok * 10 + c.answer);
    vz::f_game_paused.set(static_cast<vz::i16>(c.paused));
    shell::state().OKtoExit = c.ok;
    // The answer is set up beforehand because the question is asked, and answered, inside the
    // command handler.
    hl::answer_next(c.answer);
    const int before = confirmations();
    menus::Vzquen_OnCommand(main(), menus::kCmdExit, nullptr, 0);
    EXPECT_EQ(confirmations() - before, c.asked);
    EXPECT_EQ(serve(), c.quits);
    // Quitting goes by way of the quit message; the command itself must not destroy the window.
    EXPECT_TRUE(win32::IsWindow(main()));
    // Clears the request to leave the game, so that the next case does not start with it set.
    vz::exit_to_dos.set(0);
  }
}

TEST_F(Menus, NetworkGameCommandAsksTheLoopToReturn) {
  ASSERT_TRUE(pw::ChooseMenuCommand(main(), menus::kCmdStartNetworkGame));
  serve();
  // The command only raises this flag; starting the network game is left to the game's loop.
  EXPECT_EQ(vz::bStartNetGame.get(), 1u);
}

TEST_F(Menus, TheMenuWorksFromTheKeyboard) {
  // Alt alone opens the first pop-up; Right moves to "Screen", Down to its second entry.
  for (int vk : {win32::VK_MENU})
    at(0, pw::InputEvent::Kind::key_down, vk), at(10, pw::InputEvent::Kind::key_up, vk);
  // Only the press is due at this point. The release comes 10 ms later, after the clock has moved
  // on, and the menu opens with it, since only then is it known that no other key came between.
  serve();
  vz::platform::clock::fake::advance(20);
  serve();
  ASSERT_EQ(pw::menu_tracking().window, main());
  EXPECT_EQ(pw::menu_tracking().popup, 0);
  EXPECT_EQ(pw::menu_tracking().item, 0);
  std::vector<int> seen_keys;
  at(0, pw::InputEvent::Kind::key_down, win32::VK_RIGHT);
  at(1, pw::InputEvent::Kind::key_down, win32::VK_DOWN);
  vz::platform::clock::fake::advance(5);
  // Messages are taken by hand here, not through serve(), so that any key press slipping past the
  // open menu would be noticed.
  win32::MSG m;
  while (win32::PeekMessage(&m, nullptr, 0, 0, win32::PM_REMOVE))
    if (m.message == win32::WM_KEYDOWN) seen_keys.push_back(static_cast<int>(m.wParam));
  EXPECT_TRUE(seen_keys.empty());  // the open menu took them
  // Both positions count from 0: pop-up 1 is "Screen" and item 1 its second entry, "Full Screen".
  EXPECT_EQ(pw::menu_tracking().popup, 1);
  EXPECT_EQ(pw::menu_tracking().item, 1);
  // Enter chooses "Full Screen".
  at(0, pw::InputEvent::Kind::key_down, win32::VK_RETURN);
  serve();
  EXPECT_EQ(pw::menu_tracking().window, nullptr);
  EXPECT_TRUE(gm::state().IsFullScreen);
  // Alt with another key in between (Alt+Enter) opens nothing; Escape closes an open menu.
  at(0, pw::InputEvent::Kind::key_down, win32::VK_MENU);
  at(1, pw::InputEvent::Kind::key_down, win32::VK_RETURN);
  at(2, pw::InputEvent::Kind::key_up, win32::VK_RETURN);
  at(3, pw::InputEvent::Kind::key_up, win32::VK_MENU);
  vz::platform::clock::fake::advance(5);
  serve();
  EXPECT_FALSE(gm::state().IsFullScreen);  // Alt+Enter went back to the window
  EXPECT_EQ(pw::menu_tracking().window, nullptr);
  ASSERT_TRUE(pw::OpenMenuPopup(main(), 3));
  at(0, pw::InputEvent::Kind::key_down, win32::VK_ESCAPE);
  serve();
  EXPECT_EQ(pw::menu_tracking().window, nullptr);
  // F10 alone opens it as Alt does.
  at(0, pw::InputEvent::Kind::key_down, win32::VK_F10);
  at(10, pw::InputEvent::Kind::key_up, win32::VK_F10);
  serve();
  vz::platform::clock::fake::advance(20);
  serve();
  EXPECT_EQ(pw::menu_tracking().window, main());
  EXPECT_EQ(pw::menu_tracking().popup, 0);
  pw::CloseMenu();
  // Greyed entries are passed over by Enter.
  menus::DisableMainMenu();
  // The pop-up can still be opened while its entries are greyed; choosing the tracked one must
  // report failure.
  ASSERT_TRUE(pw::OpenMenuPopup(main(), 3));
  EXPECT_FALSE(pw::ChooseTrackedItem());
}

// The key-mapping dialog run from the menu, with the user's clicks scripted.
class KeyDialog : public Menus {
 protected:
  // Schedules the clicks 1 ms apart, which fixes their order, and only then opens the dialog. The
  // dialog is modal and holds up serve() until it closes, so the list must end with a click that
  // closes it.
  void run(const std::vector<pw::InputEvent>& clicks) {
    std::uint32_t t = 1;
    for (const pw::InputEvent& e : clicks)
      pw::schedule_input(vz::platform::clock::now_ms() + t++, e);
    ASSERT_TRUE(pw::ChooseMenuCommand(main(), menus::kCmdKeyboardSetup));
    serve();
  }
  static pw::InputEvent click(int id) { return {pw::InputEvent::Kind::click, id}; }
  static pw::InputEvent pick(int id, int index) { return {pw::InputEvent::Kind::pick, id, index}; }
  // Gives the key's position in KeyDefs, which is also its index in the dialog's list as pick()
  // needs it; -1 when the key is not offered.
  static int key_index(vz::u32 vk) {
    for (std::size_t i = 0; i < settings::KeyDefs.size(); ++i)
      if (settings::KeyDefs[i].vk == vk) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(KeyDialog, DefaultThenCloseChangesNothing) {
  settings::PlayerKBConfig[0][0] = 'Q';
  settings::PlayerKBConfig[1][3] = 'P';
  // Default is pressed for both players, yet the stored keys stay as they were: it changes only
  // what the dialog shows, and without Save no file is written either.
  run({click(menus::kIdcKeyDefault), click(menus::kIdcPlayer2), click(menus::kIdcKeyDefault),
       click(menus::kIdcKeyClose)});
  EXPECT_EQ(settings::PlayerKBConfig[0][0], 'Q');
  EXPECT_EQ(settings::PlayerKBConfig[1][3], 'P');
  EXPECT_FALSE(std::filesystem::exists(settings::kSettingsFile));
}

TEST_F(KeyDialog, SaveStoresTheCheckedPlayersSelectionsAndWritesAll96Bytes) {
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < settings::kKeySlots; ++s)
      settings::PlayerKBConfig[p][s] = static_cast<vz::u16>(settings::kDefaultKeys[p][s]);
  settings::PlayerKBConfig[1][5] = 0x7F;  // F16: not offered, shows no selection
  settings::PlayerPadConfig[1][9] = 0x200;
  settings::PlaySFX = 1;
  // The cases build on one another, as the key tables are not reset between them: the 'A' saved
  // for player 1 in the first must survive both saves for player 2.
  struct Case {
    int player;
    std::vector<pw::InputEvent> clicks;
    vz::u16 p1_slot0, p2_slot0, p2_slot5;
  } cases[] = {
      {0,
       {pick(menus::kIdcKeyList, key_index('A')), click(menus::kIdcKeySave),
        click(menus::kIdcKeyClose)},
       'A',
       'T',
       0x7F},
      {1,
       {click(menus::kIdcPlayer2), pick(menus::kIdcKeyList, key_index(0x20)),
        click(menus::kIdcKeySave), click(win32::IDCANCEL)},
       'A',
       0x20,
       0x7F},  // the slot with no selection keeps its key
      {1,
       {click(menus::kIdcPlayer2), click(menus::kIdcKeyDefault), click(menus::kIdcKeySave),
        click(menus::kIdcKeyClose)},
       'A',
       'T',
       'H'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    // The file is removed before each run, so finding it afterwards proves that this run's Save
    // wrote it.
    std::filesystem::remove(settings::kSettingsFile);
    run(c.clicks);
    EXPECT_EQ(settings::PlayerKBConfig[0][0], c.p1_slot0);
    EXPECT_EQ(settings::PlayerKBConfig[1][0], c.p2_slot0);
    EXPECT_EQ(settings::PlayerKBConfig[1][5], c.p2_slot5);
    ASSERT_TRUE(std::filesystem::exists(settings::kSettingsFile));
    EXPECT_EQ(std::filesystem::file_size(settings::kSettingsFile), 96u);
    std::ifstream f(settings::kSettingsFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    auto want = settings::encode_settings();
    EXPECT_EQ(std::memcmp(bytes.data(), want.data(), 96), 0);
    // Joystick 2's map starts at byte 68 with two bytes a slot, so slot 9 lies at 68 + 18 = 86.
    // The low byte comes first, which makes 0x200 the bytes 00 02.
    EXPECT_EQ(static_cast<unsigned char>(bytes[68 + 18]), 0x00);  // joystick 2's Start, 0x200
    EXPECT_EQ(static_cast<unsigned char>(bytes[68 + 19]), 0x02);
    EXPECT_EQ(bytes[92], 1);  // the sound switch
  }
}

// A joystick plugged in while the program runs can be mapped at once: the device change brings
// the Joystick Setup entry (and the joystick's default map) up; pulling it out greys the entry.
// While the whole menu is greyed the entry stays greyed.
TEST_F(Menus, AJoystickPluggedInWhileRunningEnablesJoystickSetup) {
  // With no joystick plugged in, the update greys the entry that the fixture's EnableMainMenu had
  // enabled.
  menus::UpdateMenuItems();
  EXPECT_TRUE(greyed(menus::kCmdJoystickSetup));
  joy::plug(1, joy::Joystick{});
  win32::PostMessage(main(), win32::WM_DEVICECHANGE, win32::DBT_DEVNODES_CHANGED, 0);
  serve();
  EXPECT_FALSE(greyed(menus::kCmdJoystickSetup));
  EXPECT_EQ(vz::input::JoyStickConnected[1], 1u);
  // Connecting also fills in the default map for that joystick, so its Start slot is usable
  // without a visit to the dialog.
  EXPECT_EQ(settings::PlayerPadConfig[1][settings::kPadStart],
            settings::kJoystickButtons[settings::kPadStart]);
  joy::unplug(1);
  win32::PostMessage(main(), win32::WM_DEVICECHANGE, win32::DBT_DEVNODES_CHANGED, 0);
  serve();
  EXPECT_TRUE(greyed(menus::kCmdJoystickSetup));
  menus::DisableMainMenu();
  joy::plug(0, joy::Joystick{});
  win32::PostMessage(main(), win32::WM_DEVICECHANGE, win32::DBT_DEVNODES_CHANGED, 0);
  serve();
  EXPECT_TRUE(greyed(menus::kCmdJoystickSetup));
  menus::EnableMainMenu();
  // Enabling the menu doesn't look at joysticks; this update settles the entry by what is
  // connected, and joystick 0 was plugged in meanwhile.
  menus::UpdateMenuItems();
  EXPECT_FALSE(greyed(menus::kCmdJoystickSetup));
}

// The joystick dialog opened modeless, so its controls can be read between clicks.
class JoyDialog : public Menus {
 protected:
  HWND open() {
    HWND d =
        win32::CreateDialog(nullptr, menus::kDlgJoystick, main(), menus::DlgProcJOYSTICKCONFIG);
    win32::ShowWindow(d, win32::SW_SHOW);
    return d;
  }
  // Returns the one checked column of a row, or -1 when none is. The grid's ids run row by row,
  // ten to a row, so row 2, column 9 is kIdcJoyGrid + 29. Two checks in a row fail the test.
  static int checked_column(HWND d, int row) {
    int found = -1;
    for (int c = 0; c < 10; ++c)
      if (win32::IsDlgButtonChecked(d, menus::kIdcJoyGrid + 10 * row + c) == win32::BST_CHECKED) {
        EXPECT_EQ(found, -1) << "two columns in row " << row;
        found = c;
      }
    return found;
  }
};

TEST_F(JoyDialog, TheGridShowsTheMapAndSaveStoresIt) {
  // Each row holds a button mask, and column c stands for the single bit 1 << c: 0x10 shows in
  // column 4. A mask with two bits or none matches no column.
  const vz::u16 map[10] = {0x1,  0x2,  0x4,  0x8, 0x10,
                           0x20, 0x40, 0x80, 0x3, 0};  // 0x3 and 0: no column
  for (int r = 0; r < 10; ++r) settings::PlayerPadConfig[0][r] = map[r];
  HWND d = open();
  ASSERT_NE(d, nullptr);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(checked_column(d, r), r < 8 ? r : -1) << r;
  EXPECT_FALSE(
      win32::IsWindowEnabled(win32::GetDlgItem(d, menus::kIdcJoystick2)));  // not connected
  ASSERT_TRUE(pw::ClickDlgItem(d, menus::kIdcJoyGrid + 10 * 2 + 9));  // High Kick on button 10
  // Column 5 is 0x20, which row 5 has already; the dialog lets two rows share a button.
  ASSERT_TRUE(pw::ClickDlgItem(d, menus::kIdcJoyGrid + 10 * 0 + 5));
  // The click must also have cleared the old mark in column 2, or checked_column would find two.
  EXPECT_EQ(checked_column(d, 2), 9);
  ASSERT_TRUE(pw::ClickDlgItem(d, menus::kIdcJoySave));
  // The two clicked rows become 1 << 5 and 1 << 9. The last two rows, which show no column, keep
  // their stored 0x3 and 0.
  const vz::u16 want[10] = {0x20, 0x2, 0x200, 0x8, 0x10, 0x20, 0x40, 0x80, 0x3, 0};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(settings::PlayerPadConfig[0][r], want[r]) << r;
  EXPECT_EQ(std::filesystem::file_size(settings::kSettingsFile), 96u);
  ASSERT_TRUE(pw::ClickDlgItem(d, menus::kIdcJoyClose));
}

TEST_F(JoyDialog, DefaultChecksTheDialogsTableOfTheJoystickType) {
  // `columns` gives the checked column for each row, top to bottom, after Default has been pressed
  // with SWpad set to `pad`.
  struct Case {
    vz::u32 pad;
    std::vector<int> columns;
  } cases[] = {{0, {0, 1, 3, 2, 4, 5, 6, 7, 8, 9}}, {1, {3, 0, 5, 2, 4, 7, 1, 6, 9, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    vz::input::SWpad = c.pad;
    HWND d = open();
    ASSERT_TRUE(pw::ClickDlgItem(d, menus::kIdcJoyDefault));
    for (int r = 0; r < 10; ++r)
      EXPECT_EQ(checked_column(d, r), c.columns[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(settings::PlayerPadConfig[0][0], 0);  // nothing stored before Save
    win32::DestroyWindow(d);
  }
}

TEST_F(JoyDialog, TheIndicatorsShowTheHeldButtonsEvery100Ms) {
  joy::plug(0, joy::Joystick{});
  // The stick is centred and buttons 1 and 6 are held: bits 0x1 and 0x20, so boxes 0 and 5 must
  // light up.
  joy::move(0, 32767, 32767, 0x1 | 0x20);
  HWND d = open();
  // The boxes are painted from the dialog's timer, so the clock has to reach 100 ms before serving
  // shows anything.
  vz::platform::clock::fake::advance(100);
  serve();
  for (int c = 0; c < 10; ++c) {
    win32::HWND box = win32::GetDlgItem(d, menus::kIdcJoyIndicator + c);
    hl::Painted p = hl::painted(box);
    ASSERT_TRUE(p.filled) << c;
    const bool held = c == 0 || c == 5;
    EXPECT_EQ(p.color, held ? win32::RGB(255, 255, 0) : win32::RGB(0, 0, 0)) << c;
    EXPECT_EQ(p.rect.left, 2);  // inset in the box
  }
  // No joystick answering: nothing is painted.
  joy::unplug(0);
  joy::move(0, 0, 0, 0);
  win32::HWND first = win32::GetDlgItem(d, menus::kIdcJoyIndicator);
  // Wipes the record of the earlier painting, so that any fill seen from here on must come from a
  // later tick.
  hl::clear_painted(first);
  vz::platform::clock::fake::advance(100);
  serve();
  EXPECT_FALSE(hl::painted(first).filled);
  ASSERT_TRUE(pw::ClickDlgItem(d, menus::kIdcJoyClose));
  vz::platform::clock::fake::advance(200);
  serve();
  EXPECT_FALSE(hl::painted(first).filled);  // the timer stopped with the dialog
}

TEST_F(Menus, VideoOptionsOkReadsTheBoxesBackAndCancelKeepsThem) {
  struct Case {
    int button;
    vz::u32 linear, vbe;
  } cases[] = {{win32::IDOK, 1, 0}, {win32::IDCANCEL, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Set anew for each case, since OK in the first case has changed both.
    shell::state().useLinear = 0;
    shell::state().useVBE = 1;
    // Each box is clicked once and so flips: 0 and 1 become 1 and 0. OK stores that, while Cancel
    // leaves the old pair. The clicks are queued first because the dialog call returns only when
    // it closes.
    at(1, pw::InputEvent::Kind::click, menus::kIdcUseLinear);
    at(2, pw::InputEvent::Kind::click, menus::kIdcUseVBE);
    at(3, pw::InputEvent::Kind::click, c.button);
    menus::RunVideoOptionsDialog();
    EXPECT_EQ(shell::state().useLinear, c.linear);
    EXPECT_EQ(shell::state().useVBE, c.vbe);
    EXPECT_EQ(shell::state().useFsDirect, 1u);
  }
}

TEST_F(Menus, AboutShowsTheBuildStamp) {
  // The day may be padded with a space where it has one digit, which is why the pattern takes a
  // space or a digit there.
  EXPECT_TRUE(std::regex_match(menus::BuildStamp(),
                               std::regex(R"(\d\d:\d\d:\d\d,\w{3} [ \d]\d \d{4} \(Final\))")))
      << menus::BuildStamp();
  struct Case {
    int click;
    win32::INT_PTR result;
  } cases[] = {{menus::kIdcAboutOk, 1}, {win32::IDCANCEL, -1}};
  for (const Case& c : cases) {
    at(1, pw::InputEvent::Kind::click, c.click);
    // The dialog's result tells how it was closed: 1 for its OK button, -1 for Cancel.
    EXPECT_EQ(win32::DialogBox(nullptr, menus::kDlgAbout, main(), menus::DlgProcHELPABOUT),
              c.result);
  }
  // Opened modeless this time, so that the stamp can be read from the control while the dialog is
  // up.
  HWND d = win32::CreateDialog(nullptr, menus::kDlgAbout, main(), menus::DlgProcHELPABOUT);
  char text[64];
  win32::GetDlgItemText(d, menus::kIdcAboutStamp, text, sizeof text);
  EXPECT_STREQ(text, menus::BuildStamp());
}

}  // namespace
