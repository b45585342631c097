#include <algorithm>
#include <filesystem>

#include "recorder.h"

#include "content/streak_content.h"
#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/network/network.h"
#include "platform/dplay/transport.h"
#include "platform/win32/script.h"

namespace {

using namespace startup_test;
namespace clk = vz::platform::clock;

struct TimedRecorder : Recorder {
  std::vector<u32> sound_times, blit_times;
  std::vector<bool> menu_off_in_intro;
  void sound_started(int index) override {
    Recorder::sound_started(index);
    sound_times.push_back(clk::now_ms());
    menu_off_in_intro.push_back(vz::menus::MainMenuDisabled == 1 && state().OKtoExit == 0 &&
                                greyed(vz::menus::kCmdExit) && greyed(vz::menus::kCmdAbout) &&
                                greyed(vz::menus::kCmdStartNetworkGame));
  }
  void DOV_bitBltCoord(DC dst, DC src, int l, int t, int r, int b, int dl, int dt) override {
    Recorder::DOV_bitBltCoord(dst, src, l, t, r, b, dl, dt);
    if (dst == &g) blit_times.push_back(clk::now_ms());
  }
  // The text of the last box shown by each shutdown of the graphics library ("" none): a box shown
  // after it comes without the game window.
  std::vector<std::string> box_at_exit;
  void DOV_exit() override {
    Recorder::DOV_exit();
    box_at_exit.push_back(hl::message_boxes().empty() ? "" : hl::message_boxes().back().text);
  }
  void InitDOVW() override {
    Recorder::InitDOVW();
    state().ActualScreenWidth = 320;  // as the window framework leaves them
    state().ActualScreenHeight = 240;
  }
};

class WinMainTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    set_subsystems(&t);
  }
  TimedRecorder t;
};

std::vector<std::string> picture(const char* file, int sound) {
  std::string f = file;
  return {"size " + f,
          "load " + f,
          "current picture",
          "blt SysMemDC <- picture 0,0,320,240 at 0,0",
          "blt gDC <- SysMemDC 0,0,320,240 at 0,0",
          "sound " + std::to_string(sound),
          "current SysMemDC",
          "destroy picture"};
}

TEST_F(WinMainTest, StartUpRunsInOrder) {
  u32 game_entered = 0;
  t.game = [&] {
    game_entered = clk::now_ms();
    EXPECT_EQ(state().StartTime, game_entered);
    EXPECT_EQ(state().FrameTime, game_entered);
    EXPECT_EQ(state().TargetTime, game_entered);
    EXPECT_EQ(state().OKtoExit, 1u);
    EXPECT_EQ(vz::menus::MainMenuDisabled, 0u);
    EXPECT_FALSE(Recorder::greyed(vz::menus::kCmdExit));
    EXPECT_FALSE(Recorder::greyed(vz::menus::kCmdStartNetworkGame));
    // The CD is there and CD music off; no joystick: its command is greyed.
    EXPECT_FALSE(Recorder::greyed(vz::menus::kCmdCdMusicOn));
    EXPECT_FALSE(Recorder::checked(vz::menus::kCmdCdMusicOn));
    EXPECT_TRUE(Recorder::greyed(vz::menus::kCmdJoystickSetup));
    EXPECT_TRUE(holds_single_instance());
    EXPECT_NE(vz::data::pRealHeapBase, 0u);  // the heaps are set up in game memory
    EXPECT_NE(vz::data::pRealSoundHeapBase, 0u);
  };
  vz::settings::PlaySFX = 1;  // effects on, so the pictures' sounds are heard
  EXPECT_EQ(run(""), 0);
  std::vector<std::string> want = {
      "XV_install . 1 1", "InitDOVW",     "startup_win_input", "current gDC",  "clear",
      "default palette",  "InitFakeVRAM", "current SysMemDC",  "default font", "clear"};
  for (const auto& p : kIntroPictures) {
    auto steps = picture(p.file, p.sound);
    want.insert(want.end(), steps.begin(), steps.end());
  }
  for (const char* c : {"vz_main", "WriteConfigFile", "XV_exit"}) want.push_back(c);
  EXPECT_EQ(t.calls, want);
  // Sound started before the menu was greyed (the first driver format, the title track asked
  // for, the common bank loaded) and was shut down at the end.
  EXPECT_EQ(t.sound_at_menu, "rate 11025 voices 15 common bank slot 0 track 2 cd 1");
  EXPECT_EQ(vz::platform::mss::headless::calls().back(), "AIL_shutdown");
  EXPECT_EQ(vz::sound::gDIG, nullptr);
  EXPECT_EQ(state().haveTrueColor, 1u);
  EXPECT_EQ(state().DOV_XVInited, 1u);
  EXPECT_EQ(vz::sound::nSPUFXVolume, 16000u);
  EXPECT_EQ(t.live_pictures, 0);  // each picture's context was freed after its wait
  EXPECT_EQ(t.menu_off_in_intro, std::vector<bool>(5, true));
  EXPECT_TRUE(hl::message_boxes().empty());
  // Each picture: shown, its sound 30 ticks later, the next one 300 ticks after that.
  ASSERT_EQ(t.sound_times.size(), 5u);
  ASSERT_EQ(t.blit_times.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(t.sound_times[i] - t.blit_times[i], 480u);
    EXPECT_LE(t.sound_times[i] - t.blit_times[i], 482u);
    if (i < 4) {
      EXPECT_GE(t.blit_times[i + 1] - t.sound_times[i], 4800u);
      EXPECT_LE(t.blit_times[i + 1] - t.sound_times[i], 4803u);
    }
  }
  EXPECT_GE(game_entered - t.sound_times[4], 4800u);
  EXPECT_FALSE(holds_single_instance());
  EXPECT_FALSE(std::filesystem::exists(kLockFile));
}

TEST_F(WinMainTest, ColourDepthBelow15IsRefused) {
  struct Case {
    int bits, planes;
    bool runs;
  };
  const Case cases[] = {{8, 1, false}, {4, 1, false}, {15, 1, true},
                        {16, 1, true}, {24, 1, true}, {32, 1, true}};
  for (const Case& c : cases) {
    hl::reset();
    hl::set_echo(false);
    hl::set_screen({800, 600, c.bits, c.planes});
    reset_host_state();
    t.calls.clear();
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(t.made("vz_main"), c.runs) << c.bits;
    if (c.runs) {
      EXPECT_TRUE(hl::message_boxes().empty()) << c.bits;
    } else {
      EXPECT_TRUE(t.calls.empty()) << c.bits;
      ASSERT_EQ(hl::message_boxes().size(), 1u);
      EXPECT_EQ(hl::message_boxes()[0].text, kDepthRefusal);
      EXPECT_EQ(hl::message_boxes()[0].caption, "VZ Quenary");
      EXPECT_EQ(hl::message_boxes()[0].type, win32::MB_ICONEXCLAMATION);
    }
    EXPECT_FALSE(std::filesystem::exists(kLockFile)) << c.bits;
  }
}

TEST_F(WinMainTest, VerboseAdvisesOnDepthsOtherThan15And16) {
  for (int bits : {15, 16, 24, 32}) {
    hl::reset();
    hl::set_echo(false);
    hl::set_screen({800, 600, bits, 1});
    reset_host_state();
    run("/verbose");
    bool advised = !hl::message_boxes().empty() && hl::message_boxes()[0].text == kDepthAdvice;
    EXPECT_EQ(advised, bits > 16) << bits;
  }
  hl::reset();
  hl::set_echo(false);
  hl::set_screen({800, 600, 32, 1});
  reset_host_state();
  run("");
  EXPECT_TRUE(hl::message_boxes().empty());
}

win32::LRESULT plain_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  return win32::DefWindowProc(h, m, w, l);
}

TEST_F(WinMainTest, ASecondStartBringsTheRunningCopyForward) {
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = plain_proc;
  wc.lpszClassName = kAppName;
  ASSERT_NE(win32::RegisterClass(&wc), 0);
  win32::HWND first =
      win32::CreateWindowEx(0, kAppName, kAppName, win32::WS_OVERLAPPEDWINDOW | win32::WS_VISIBLE,
                            0, 0, 330, 270, nullptr, nullptr, nullptr, nullptr);
  win32::ShowWindow(first, win32::SW_MINIMIZE);
  ASSERT_TRUE(win32::IsIconic(first));
  EXPECT_EQ(run(""), 0);
  EXPECT_TRUE(t.calls.empty());
  EXPECT_TRUE(hl::message_boxes().empty());
  EXPECT_FALSE(win32::IsIconic(first));
  EXPECT_EQ(win32::GetForegroundWindow(), first);

  // Its last active pop-up (a dialog it shows) is what comes to the front.
  win32::HWND popup =
      win32::CreateWindowEx(0, kAppName, "dialog", win32::WS_POPUP | win32::WS_VISIBLE, 0, 0, 50,
                            50, first, nullptr, nullptr, nullptr);
  win32::SetActiveWindow(nullptr);
  EXPECT_EQ(run(""), 0);
  EXPECT_EQ(win32::GetForegroundWindow(), popup);
  EXPECT_TRUE(t.calls.empty());
}

TEST_F(WinMainTest, ABadOptionOrTheHelpOptionShowsTheUsageAndStops) {
  struct Case {
    const char* line;
    bool special;
    int exit_code;  // asking for the usage is no error
  };
  const Case cases[] = {{"/x", false, 2},         {"/?", false, 0},          {"/s", false, 2},
                        {"/qdvhelp /?", true, 0}, {"/? /qdvhelp", false, 0}, {"/x /?", false, 2},
                        {"/", false, 2},          {"/video=x", false, 2}};
  for (const Case& c : cases) {
    hl::reset();
    hl::set_echo(false);
    hl::set_screen({1024, 768, 16, 1});
    reset_host_state();
    t.calls.clear();
    vz::platform::mss::headless::clear_calls();
    testing::internal::CaptureStdout();
    const int code = run(c.line);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, c.exit_code) << c.line;
    EXPECT_TRUE(t.calls.empty()) << c.line;
    // Only the sound library's shutdown: nothing had started.
    EXPECT_EQ(vz::platform::mss::headless::calls(), (std::vector<std::string>{"AIL_shutdown"}))
        << c.line;
    ASSERT_EQ(hl::message_boxes().size(), 1u);
    const std::string& text = hl::message_boxes()[0].text;
    EXPECT_EQ(text.find("usage: vzquenw"), 0u) << c.line;
    EXPECT_EQ(text.find("SPECIAL OPTIONS:") != std::string::npos, c.special) << c.line;
    EXPECT_EQ(out, "\nVZ Quenary WINDOWS\n" + text);
  }
}

TEST_F(WinMainTest, OptionsThatChangeTheStart) {
  // The user turns "Use Linear" on in the video-options dialog and leaves with OK.
  using vz::platform::win32::InputEvent;
  vz::platform::win32::schedule_input(
      clk::now_ms(), InputEvent{InputEvent::Kind::click, vz::menus::kIdcUseLinear});
  vz::platform::win32::schedule_input(clk::now_ms() + 1,
                                      InputEvent{InputEvent::Kind::click, win32::IDOK});
  EXPECT_EQ(run("/voptions /nosfx /nocdda /f_1butt"), 0);
  EXPECT_EQ(t.linear_at_xv, 1u);  // the dialog ran before the drivers were installed
  // No effect voices and no CD, but the driver opened and the common bank is there.
  EXPECT_EQ(t.sound_at_menu, "rate 11025 voices 0 common bank slot 0 track 2 cd 0");
  EXPECT_EQ(vz::b1Butt.get(), 1u);

  hl::reset();
  hl::set_echo(false);
  hl::set_screen({1024, 768, 16, 1});
  reset_host_state();
  t.calls.clear();
  vz::platform::win32::schedule_input(
      clk::now_ms(), InputEvent{InputEvent::Kind::click, vz::menus::kIdcUseLinear});
  vz::platform::win32::schedule_input(clk::now_ms() + 1,
                                      InputEvent{InputEvent::Kind::click, win32::IDOK});
  run("/nocdda");
  EXPECT_EQ(t.sound_at_menu, "rate 11025 voices 15 common bank slot 0 track 2 cd 0");
  EXPECT_EQ(t.linear_at_xv, 0u);  // no dialog
}

// A host on the in-process link for the program to join; its provider is listed second.
struct LinkHost {
  LinkHost() {
    namespace dp = vz::platform::dplay;
    dp::register_provider(
        kLinkProvider, "In-process Link", [this] { return link.make_endpoint(0x7F000001); }, 4000);
    win32::DirectPlayCreate(kLinkProvider, &session, nullptr);
    win32::DPSESSIONDESC desc;
    desc.guidApplication = vz::network::kApplicationId;
    desc.dwMaxPlayers = 2;
    desc.sessionName = "VZQuenary_host";
    EXPECT_EQ(session->Open(desc, win32::DPOPEN_CREATESESSION), win32::DP_OK);
    EXPECT_EQ(session->CreatePlayer(&id, "Player", "VZQuen Player", nullptr), win32::DP_OK);
  }
  ~LinkHost() {
    session->Release();
    vz::platform::dplay::reset_providers();
  }
  // Answers each start message the joiner sends (a data datagram: 25 bytes of framing, then the
  // message) as the game's host does: its own start message, then the session's streak table
  // and options (one-button, treasure).
  // What the host had received by then is kept in `taken`.
  void answer_starts(const std::vector<std::uint8_t>& table, std::uint8_t one_button = 0,
                     std::uint8_t treasure = 0) {
    link.set_tap([this, table, one_button, treasure](const vz::platform::dplay::Address&,
                                                     const vz::platform::dplay::Address&,
                                                     const std::vector<std::uint8_t>& bytes) {
      if (bytes.size() != 25 + vz::network::kStartIdentitySize || bytes[25] != 0x22) return;
      // The host's session learns of the joiner as it reads what came.
      for (std::vector<std::uint8_t> m; !(m = receive()).empty();) taken.push_back(m);
      std::vector<std::uint8_t> answer(bytes.begin() + 25, bytes.end());
      for (int i = 0; i < 4; ++i) answer[1 + i] = static_cast<std::uint8_t>(id >> (8 * i));
      answer.insert(answer.end(), table.begin(), table.end());
      answer.push_back(one_button);
      answer.push_back(treasure);
      session->Send(id, win32::DPID_ALLPLAYERS, 0, answer.data(), static_cast<u32>(answer.size()));
    });
  }
  std::vector<std::vector<std::uint8_t>> taken;
  // The next message's bytes, empty when none.
  std::vector<std::uint8_t> receive(win32::HRESULT* result = nullptr) {
    std::vector<std::uint8_t> b(256);
    u32 size = 256;
    win32::DPID from = 0, to = 0;
    win32::HRESULT r = session->Receive(&from, &to, 0, b.data(), &size);
    if (result) *result = r;
    b.resize(r == win32::DP_OK ? size : 0);
    return b;
  }
  static constexpr win32::GUID kLinkProvider = {{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}};
  vz::platform::dplay::Link link;
  win32::IDirectPlay* session = nullptr;
  win32::DPID id = 0;
};

TEST_F(WinMainTest, TheGameReturnsOnQuitAndOnANetworkRequest) {
  vz::network::reset_network();
  LinkHost host;
  // The factory table with "AAA" of 20 wins on top (a table the joiner's checks take).
  const vz::content::streaks::Table factory = vz::content::streaks::factory_table();
  std::vector<std::uint8_t> table(factory.begin(), factory.end());
  table[0] = table[1] = table[2] = 0;
  table[3] = 20;
  vz::content::streaks::write_checksum(table.data());
  host.answer_starts(table, 1, 0);
  int pass = 0;
  std::vector<u32> network_during;
  std::vector<bool> network_greyed_in_game;
  t.game = [&] {
    ++pass;
    network_during.push_back(state().bNetWorkGame);
    // The network game has the table and options the host's answer brought.
    const std::uint8_t* session = vz::network::session_streaks();
    const vz::network::SessionOptions* options = vz::network::session_options();
    if (pass == 2) {
      EXPECT_TRUE(session && std::equal(table.begin(), table.end(), session));
      ASSERT_NE(options, nullptr);
      EXPECT_EQ(options->one_button, 1);
      EXPECT_EQ(options->treasure, 0);
    }
    network_greyed_in_game.push_back(t.greyed(vz::menus::kCmdStartNetworkGame));
    if (pass == 1) {
      vz::bStartNetGame.set(1);  // the menu's "Start Network Game"
      // The user picks the link, connects to the default address and takes the one session.
      std::string error;
      ASSERT_TRUE(vz::platform::win32::load_script(
          "5 pick 2000 1; 6 click 1; 10 click 2003; 15 click 1", &error))
          << error;
      return;
    }
    // The user quits: the pump sees the quit message and the game loop returns.
    win32::PostQuitMessage(0);
    ServiceWindows();
    EXPECT_EQ(vz::exit_to_dos.get(), 1u);
  };
  EXPECT_EQ(run(""), 0);
  EXPECT_EQ(pass, 2);
  EXPECT_EQ(network_during, (std::vector<u32>{0, 1}));
  auto from = std::find(t.calls.begin(), t.calls.end(), "vz_main");
  std::vector<std::string> tail(from, t.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"vz_main", "reset_options", "vz_main",
                                            "WriteConfigFile", "XV_exit"}));
  // The network command is greyed while the network game runs.
  EXPECT_EQ(network_greyed_in_game, (std::vector<bool>{false, true}));
  EXPECT_EQ(state().Windows_Quit, 1u);
  // The host had the start message (again while the joiner waited for the answer, perhaps),
  // then the joiner left at shutdown.
  win32::HRESULT r = win32::DP_OK;
  std::vector<std::vector<std::uint8_t>> got = host.taken;
  for (std::vector<std::uint8_t> m; !(m = host.receive(&r)).empty();) got.push_back(m);
  EXPECT_GE(got.size(), 2u);  // the joiner says it twice at least
  for (const std::vector<std::uint8_t>& start : got) {
    ASSERT_EQ(start.size(), 21u);  // the seed and the build identity
    EXPECT_EQ(start[0], vz::network::kStartSeed);
  }
  EXPECT_EQ(r, win32::DPERR_NOCONNECTION);
  vz::network::reset_network();
}

TEST_F(WinMainTest, ANetworkGameThatCannotStartRunsLocally) {
  vz::network::reset_network();
  std::vector<u32> network_during;
  std::vector<bool> network_greyed_in_game;
  t.game = [&] {
    network_during.push_back(state().bNetWorkGame);
    network_greyed_in_game.push_back(t.greyed(vz::menus::kCmdStartNetworkGame));
  };
  EXPECT_EQ(run("/network"), 0);
  EXPECT_EQ(network_during, (std::vector<u32>{0}));
  auto from = std::find(t.calls.begin(), t.calls.end(), "vz_main");
  std::vector<std::string> tail(from, t.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"vz_main", "WriteConfigFile", "XV_exit"}));
  EXPECT_EQ(network_greyed_in_game, (std::vector<bool>{false}));
  EXPECT_EQ(vz::bStartNetGame.get(), 0u);
  // Nobody answered the provider dialog: it was cancelled.
  ASSERT_FALSE(hl::message_boxes().empty());
  EXPECT_EQ(hl::message_boxes().back().text, "Remote Create Failed!");
  vz::network::reset_network();
}

TEST_F(WinMainTest, ExtVbeInstallerCodes) {
  struct Case {
    int code;
    const char* text;  // null: start-up goes on
  };
  const Case cases[] = {
      {0, nullptr},
      {3, nullptr},
      {4, "FATAL: Unknown error code from XV_install!"},
      {5, "FATAL: Could not find EXTVBE.DRV driver file!"},
      {6, "FATAL: EXTVBE.DRV is not a valid driver file!"},
      {7, "FATAL: EXTVBE.DRV driver file is older version!"},
      {8, "FATAL: Could not allocate memory to load driver!"},
      {9, "FATAL: Could not allocate real mode memory!"},
      {10, "FATAL: Could not generate EXTVBE.DRV driver (could not run XVCONFIG.EXE)"},
      {11, "FATAL: Check install function failed! Please report immediately!"},
      {12, "FATAL: Unknown error code from XV_install!"},
      {-1, "FATAL: Unknown error code from XV_install!"},
  };
  for (const Case& c : cases) {
    reset_host_state();
    t.xv_code = c.code;
    testing::internal::CaptureStdout();
    int exit_code = -1;
    try {
      Init_XVBE();
    } catch (const ProgramExit& e) {
      exit_code = e.code;
    }
    std::string out = testing::internal::GetCapturedStdout();
    if (c.text) {
      EXPECT_EQ(exit_code, 1) << c.code;
      EXPECT_EQ(out, std::string(c.text) + "\n");
      EXPECT_EQ(state().DOV_XVInited, 0u);
    } else {
      EXPECT_EQ(exit_code, -1) << c.code;
      EXPECT_EQ(state().DOV_XVInited, 1u);
    }
  }
  // Our installer reports a resident driver and touches no file.
  EXPECT_EQ(vz::shell::XV_install(".", 1, 1), 0);
}

TEST_F(WinMainTest, PictureFailuresEndTheProgram) {
  struct Case {
    bool exists, memory, loads;
    const char* text;
  };
  const Case cases[] = {
      {false, true, true, "Unable to load Bitmap File intro\\p!\n"},
      {true, false, true, "Not enough memory to load bitmap!\n"},
      {true, true, false, "\nGraphics error: Invalid file format\n"},
  };
  // The box over the game window, before the graphics library lets go of it.
  const std::vector<std::string> boxes = {"Unable to load Bitmap File intro\\p!",
                                          "Not enough memory to load bitmap!",
                                          "Graphics error: Invalid file format"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    t.calls.clear();
    t.box_at_exit.clear();
    t.pictures_exist = c.exists;
    t.picture_memory = c.memory;
    t.picture_loads = c.loads;
    testing::internal::CaptureStdout();
    int exit_code = -1;
    try {
      loadBitmapIntoMemDC(t.SysMemDC(), "intro\\p");
    } catch (const ProgramExit& e) {
      exit_code = e.code;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    EXPECT_EQ(exit_code, 1);
    EXPECT_EQ(t.box_at_exit, (std::vector<std::string>{boxes[i]})) << c.text;
  }
  // On an 8-bit context the picture's palette goes to the display.
  t.pictures_exist = t.picture_memory = t.picture_loads = true;
  t.bits = 8;
  t.calls.clear();
  int w = 0, h = 0;
  EXPECT_NE(loadBitmapIntoMemDC(t.SysMemDC(), "intro\\p", &w, &h), nullptr);
  EXPECT_TRUE(t.made("copy palette"));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
}

TEST_F(WinMainTest, SoundIndexZeroPlaysNothingButStillWaits) {
  clk::fake::set(1000);
  ShowBMPScreen("intro\\p", 10, 0);
  EXPECT_TRUE(t.only("sound").empty());
  EXPECT_GE(clk::now_ms() - 1000, 480u + 160u);
  EXPECT_LE(clk::now_ms() - 1000, 480u + 160u + 3u);
  EXPECT_EQ(t.live_pictures, 0);
}

// The lock-up report comes in a box over the game window; then the context is cleared and the
// graphics library shut down.
TEST_F(WinMainTest, AGameFatalErrorClearsShutsDownAndExitsWith255) {
  run("");
  t.calls.clear();
  int exit_code = -1;
  try {
    vz::report_lockup_code(5);
  } catch (const ProgramExit& e) {
    exit_code = e.code;
  }
  EXPECT_EQ(exit_code, 255);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"clear", "DOV_exit"}));
  EXPECT_EQ(t.box_at_exit, (std::vector<std::string>{"SYSTEM LOCK UP - 5"}));
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(hl::message_boxes()[0].text, "SYSTEM LOCK UP - 5");
  EXPECT_EQ(hl::message_boxes()[0].caption, "DOV Fatal Error!");
  EXPECT_EQ(hl::message_boxes()[0].type, win32::MB_ICONEXCLAMATION);
}

// The box names the data directory the file was looked for in, and how to choose another.
TEST_F(WinMainTest, AMissingDataFileShowsTheGamesBoxAndExitsWith255) {
  run("");
  t.calls.clear();
  int exit_code = -1;
  vz::data::set_data_directory("/no/such/vz/data");
  try {
    vz::data::FFError("ART\\NOWHERE.DAT");
  } catch (const ProgramExit& e) {
    exit_code = e.code;
  }
  vz::data::set_data_directory("");
  EXPECT_EQ(exit_code, 255);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"DOV_exit"}));
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(t.box_at_exit, (std::vector<std::string>{hl::message_boxes()[0].text}));
  EXPECT_EQ(hl::message_boxes()[0].text,
            "File Find Error - ART\\NOWHERE.DAT!\nThe data directory searched was "
            "\"/no/such/vz/data\", which does not exist.\nSet VZ_DATA to the directory that holds "
            "the data set (the build writes it to build/data).");
  EXPECT_EQ(hl::message_boxes()[0].caption, "VZ Quenary");
  EXPECT_EQ(hl::message_boxes()[0].type, win32::MB_ICONSTOP);
}

TEST_F(WinMainTest, FatalErrorPrintsAndExitsWith1) {
  testing::internal::CaptureStdout();
  int exit_code = -1;
  try {
    fatalError("FATAL: something");
  } catch (const ProgramExit& e) {
    exit_code = e.code;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "FATAL: something\n");
  EXPECT_EQ(exit_code, 1);
}

TEST_F(WinMainTest, TrueColourFromTheSystemVersion) {
  struct Case {
    int major, minor;
    bool nt;
    u32 want;
  };
  const Case cases[] = {
      {3, 10, false, 0}, {3, 11, false, 1}, {4, 0, false, 1}, {4, 0, true, 1}, {3, 0, true, 0}};
  for (const Case& c : cases) {
    vz::platform::win32::set_system_version(c.major, c.minor, c.nt);
    EXPECT_EQ(DetectTrueColor(), c.want) << c.major << "." << c.minor;
  }
}

}  // namespace

namespace {

TEST_F(WinMainTest, CommonSoundsPastTheTablePlayNothing) {
  vz::settings::PlaySFX = 1;
  ASSERT_EQ(vz::sound::startup_sound(), 1);
  vz::sound::LoadCommonSounds();
  vz::sound::nSPUFXVolume = 16000;
  for (int index : {220, -1, 100000}) PlayCommonSound(index);
  EXPECT_TRUE(t.only("sound").empty());
  PlayCommonSound(117);
  EXPECT_EQ(t.only("sound"), std::vector<std::string>{"sound 117"});
}

}  // namespace

namespace {

// The start of a test or a replay: every field of the shell state back to its value at start-up,
// whatever the run before left there.
TEST(ShellState, TheHostResetPutsEveryFieldBackToItsStartValue) {
  vz::shell::ShellState& s = vz::shell::state();
  s.TargetTime = s.EndTime = s.StartTime = s.FrameTime = 77;
  s.FrameCountLogic = s.FrameCountGraphics = s.NewFPS = s.skip_cnt = s.IgnoreTimeout = 77;
  s.FPSL = s.FPSG = 77;
  s.frame_limit = s.ticks_run = s.Windows_Quit = 77;
  s.QuitCode = 77;
  s.ActualScreenWidth = s.ActualScreenHeight = 77;
  s.haveTrueColor = s.bNetWorkGame = s.OKtoExit = s.DOV_XVInited = 77;
  s.useFsDirect = s.useDirectDraw = s.useVBE = s.useLinear = s.useVBEAF = s.ignoreVBE = 77;
  vz::shell::reset_host_state();
  const u32 pacing[] = {s.TargetTime,
                        s.EndTime,
                        s.StartTime,
                        s.FrameTime,
                        s.FrameCountLogic,
                        s.FrameCountGraphics,
                        s.FPSL,
                        s.FPSG,
                        s.NewFPS,
                        s.skip_cnt,
                        s.IgnoreTimeout,
                        s.frame_limit,
                        s.ticks_run,
                        s.Windows_Quit,
                        u32(s.QuitCode),
                        u32(s.ActualScreenWidth),
                        u32(s.ActualScreenHeight)};
  for (std::size_t i = 0; i < std::size(pacing); ++i)
    EXPECT_EQ(pacing[i], 0u) << "pacing field " << i;
  // The display choices start on (every driver family tried) except the linear modes.
  const u32 start_up[] = {s.haveTrueColor, s.bNetWorkGame,  s.OKtoExit, s.DOV_XVInited,
                          s.useFsDirect,   s.useDirectDraw, s.useVBE,   s.useLinear,
                          s.useVBEAF,      s.ignoreVBE};
  const u32 want[] = {0, 0, 0, 0, 1, 1, 1, 0, 1, 1};
  for (std::size_t i = 0; i < std::size(want); ++i)
    EXPECT_EQ(start_up[i], want[i]) << "start-up field " << i;
}

// The window framework's part goes back with the rest: no contexts, drawing on, no mode found.
TEST(ShellState, TheHostResetPutsTheWindowFrameworkBackToItsStart) {
  vz::window::WindowState& w = vz::shell::state().window;
  static DOVDC fake;
  w.gDC = w.SysMemDC = &fake;
  w.GM_doDraw = 0;
  w.GM_fullScreen = w.IsFullScreen = w.gModeNum = 5;
  w.DesiredModes[0] = {7, true};
  vz::shell::reset_host_state();
  EXPECT_EQ(w.gDC, nullptr);
  EXPECT_EQ(w.SysMemDC, nullptr);
  EXPECT_EQ(w.GM_doDraw, 1);
  EXPECT_EQ(w.GM_fullScreen, 0);
  EXPECT_EQ(w.IsFullScreen, 0);
  EXPECT_EQ(w.gModeNum, 0);
  EXPECT_EQ(w.DesiredModes[0].mode, 42);
  EXPECT_FALSE(w.DesiredModes[0].available);
}

}  // namespace
