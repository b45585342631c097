// Records every call the start-up makes into the parts it does not own, with the behaviour a
// test asks for, on a headless platform in a fresh run directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/input/input.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/image.h"
#include "host/machine/machine.h"
#include "host/menus/menus.h"
#include "host/settings/settings.h"
#include "host/sound/sound.h"
#include "host/startup/cmdline.h"
#include "host/startup/exit.h"
#include "host/startup/instance.h"
#include "host/startup/pacing.h"
#include "host/startup/subsystems.h"
#include "host/startup/winmain.h"
#include "host/startup/xvbe.h"
#include "host/window/gm.h"
#include "platform/backend/clock.h"
#include "platform/mss/mss.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"

namespace startup_test {

using namespace vz::shell;
using vz::i16;
using vz::u16;
using vz::u32;
namespace hl = vz::platform::win32::headless;

// The game's common sound table, which the host reads by name from game memory (the game is not
// linked here): every entry plays the common bank's sample 1 with a volume step of its own, so
// the voice's volume tells which entry played.
inline int common_sound_step(int index) { return -2 * (index % 60); }
inline const vz::GameArray<u32, 220> triple_sndtab{
    "triple_sndtab", [](u32 at) {
      for (u32 i = 1; i < 220; ++i)
        vz::wr32(at + i * 4, 1u << 30 | 1u << 15 | (common_sound_step(int(i)) & 0xFF));
    }};
// The intro picture's sound whose volume step gives the voice volume `v` at the intro's effects
// volume, or -1.
inline int common_sound_of_volume(int v) {
  for (const auto& p : kIntroPictures)
    if ((common_sound_step(p.sound) * 64 + 16000) / 128 == v) return p.sound;
  return -1;
}

struct Recorder;
inline Recorder* g_listening = nullptr;  // the recorder that hears the sound library
void hear_sound_library(const std::string& call);

struct Recorder : Subsystems {
  Recorder() {
    g_listening = this;
    vz::platform::mss::headless::set_call_hook(&hear_sound_library);
  }
  ~Recorder() override {
    vz::platform::mss::headless::set_call_hook(nullptr);
    g_listening = nullptr;
  }
  int last_volume = -1;
  std::vector<std::string> calls;
  std::function<void()> game;  // what vz_main does; by default it returns at once
  int xv_code = 0;
  bool pictures_exist = true;
  bool picture_memory = true;
  bool picture_loads = true;
  int bits = 16;
  int live_pictures = 0;
  int pictures_made = 0;
  int g = 1, s = 2;  // the two contexts' identities

  void note(std::string c) { calls.push_back(std::move(c)); }
  // The settings file appears in the fresh run directory when it is written, before shutdown.
  void note_settings_saved() {
    if (std::filesystem::exists(vz::settings::kSettingsFile) && !made("WriteConfigFile"))
      note("WriteConfigFile");
  }

  void InitDOVW() override {
    note("InitDOVW");
    // A main window with the program's menu, so the menu's state can be read.
    win32::WNDCLASSA wc{};
    wc.lpfnWndProc = win32::DefWindowProc;
    wc.lpszClassName = "recorded main";
    wc.lpszMenuName = "MAINMENU";
    win32::RegisterClass(&wc);
    vz::window::state().GM_dc.mainWindow =
        win32::CreateWindow("recorded main", "main", win32::WS_CAPTION, 0, 0, 320, 240, nullptr,
                            nullptr, nullptr, nullptr);
  }
  // A menu command as the player sees it.
  static bool greyed(win32::UINT id) {
    win32::UINT s = win32::GetMenuState(win32::GetMenu(vz::window::state().GM_dc.mainWindow), id,
                                        win32::MF_BYCOMMAND);
    return s != static_cast<win32::UINT>(-1) && (s & win32::MF_GRAYED);
  }
  static bool checked(win32::UINT id) {
    win32::UINT s = win32::GetMenuState(win32::GetMenu(vz::window::state().GM_dc.mainWindow), id,
                                        win32::MF_BYCOMMAND);
    return s != static_cast<win32::UINT>(-1) && (s & win32::MF_CHECKED);
  }
  u32 linear_at_xv = 0;
  DC gDC() override { return &g; }
  DC SysMemDC() override { return &s; }
  void DOV_makeCurrentDC(DC dc) override {
    // The intro's first step: input was started before sound when the default key maps are in
    // place; what sound start-up left.
    if (dc == &g && !made("current gDC")) {
      if (vz::settings::PlayerKBConfig[0][0] == vz::settings::kDefaultKeys[0][0] &&
          !made("startup_win_input"))
        note("startup_win_input");
      sound_at_menu = sound_state();
    }
    note(dc == &g ? "current gDC" : dc == &s ? "current SysMemDC" : "current picture");
  }
  // An effect the sound library started: "sound N", N the common sound its volume names.
  virtual void sound_started(int index) { note("sound " + std::to_string(index)); }
  void DOV_clearDevice() override { note("clear"); }
  void DOV_useDefaultPalette() override { note("default palette"); }
  void DOV_useDefaultFont() override { note("default font"); }
  bool DOV_getBitmapSize(const std::string& name, int* w, int* h, int* depth) override {
    note("size " + name);
    *w = 320, *h = 240, *depth = 16;
    return pictures_exist;
  }
  DC DOV_createMemoryDCLike(DC, int, int) override {
    if (!picture_memory) return nullptr;
    ++live_pictures;
    ++pictures_made;
    return reinterpret_cast<DC>(static_cast<std::intptr_t>(0x1000 + pictures_made));
  }
  bool DOV_loadBitmapIntoDC(DC, const std::string& name, int, int) override {
    note("load " + name);
    return picture_loads;
  }
  int DOV_bitsPerPixel(DC) override { return bits; }
  void DOV_copyPalette(DC, DC) override { note("copy palette"); }
  void DOV_bitBltCoord(DC dst, DC src, int l, int t, int r, int b, int dl, int dt) override {
    note(std::string("blt ") +
         (dst == &g   ? "gDC"
          : dst == &s ? "SysMemDC"
                      : "?") +
         " <- " +
         (src == &s   ? "SysMemDC"
          : src == &g ? "gDC"
                      : "picture") +
         " " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
         std::to_string(b) + " at " + std::to_string(dl) + "," + std::to_string(dt));
  }
  void DOV_stretchBltCoord(DC dst, DC src, int l, int t, int r, int b, int dl, int dt, int dr,
                           int db) override {
    note(std::string("stretch ") + (dst == &g ? "gDC" : "?") + " <- " +
         (src == &s ? "SysMemDC" : "?") + " " + std::to_string(l) + "," + std::to_string(t) + "," +
         std::to_string(r) + "," + std::to_string(b) + " to " + std::to_string(dl) + "," +
         std::to_string(dt) + "," + std::to_string(dr) + "," + std::to_string(db));
  }
  void DOV_destroyDC(DC) override {
    --live_pictures;
    note("destroy picture");
  }
  void DOV_exit() override { note("DOV_exit"); }
  std::string DOV_errorMsg() override { return "Invalid file format"; }
  int XV_install(const char* dir, int ignore, int flags) override {
    note(std::string("XV_install ") + dir + " " + std::to_string(ignore) + " " +
         std::to_string(flags));
    linear_at_xv = state().useLinear;
    return xv_code;
  }
  void XV_exit() override { note_settings_saved(), note("XV_exit"); }
  void InitFakeVRAM() override { note("InitFakeVRAM"); }
  void vz_main() override {
    note("vz_main");
    if (game) game();
  }
  void reset_options() override { note("reset_options"); }

  // What sound start-up left: the driver's rate, voices, where the common bank is, the track
  // asked for and whether the CD opened.
  std::string sound_at_menu;
  static std::string sound_state() {
    namespace snd = vz::sound;
    int rate = 0, format = 0, voices = 0;
    char desc[128];
    win32::AIL_digital_configuration(snd::gDIG, &rate, &format, desc);
    for (auto h : snd::SampleHandles) voices += h ? 1 : 0;
    return "rate " + std::to_string(rate) + " voices " + std::to_string(voices) +
           " common bank slot " + std::to_string(snd::asBankToSlot[0]) + " track " +
           std::to_string(int(snd::CurrentPlayTrack)) + " cd " + std::to_string(snd::CDAvailable);
  }

  // The calls whose text starts with `prefix`, in order.
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  bool made(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

inline void hear_sound_library(const std::string& call) {
  if (!g_listening) return;
  if (call.rfind("AIL_set_sample_volume ", 0) == 0)
    g_listening->last_volume = std::stoi(call.substr(22));
  if (call == "AIL_start_sample")
    g_listening->sound_started(common_sound_of_volume(g_listening->last_volume));
}

// A fresh run directory, a headless platform at 16 bits per pixel, a booted machine, start-up
// state as at program start, and a Recorder in place of the other parts.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("vz_startup_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    hl::reset();
    hl::set_echo(false);
    hl::set_screen({1024, 768, 16, 1});
    vz::window::GM_resetState();
    vz::menus::reset_menus();
    vz::machine_boot();
    reset_host_state();
    vz::input::reset_input();
    set_exit_hook(throwing_exit_hook);
    set_subsystems(&rec);
  }
  void TearDown() override {
    set_subsystems(nullptr);
    set_exit_hook(nullptr);
    vz::set_fatal_hook(vz::throwing_fatal_hook);
    vz::set_file_error_hook(nullptr);
    release_single_instance();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  int run(const char* command_line) {
    std::string line = command_line;
    return WinMain(win32::GetModuleHandle(nullptr), nullptr, line.data(), win32::SW_SHOWNORMAL);
  }

  Recorder rec;
  std::filesystem::path dir_, old_dir_;
};

}  // namespace startup_test
