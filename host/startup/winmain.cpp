#include "host/startup/winmain.h"

#include <cstdio>
#include <string>

#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/input/input.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/image.h"
#include "host/machine/machine.h"
#include "host/machine/regs.h"
#include "host/menus/menus.h"
#include "host/network/network.h"
#include "host/settings/notices.h"
#include "host/settings/settings.h"
#include "host/sound/sound.h"
#include "host/startup/cmdline.h"
#include "host/startup/exit.h"
#include "host/startup/fresh_pass.h"
#include "host/startup/instance.h"
#include "host/startup/pacing.h"
#include "platform/backend/backend.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/winmm/mmsystem.h"

namespace vz::shell {

namespace {

// Holds the single-instance lock for the life of one WinMain.
struct InstanceLock {
  ~InstanceLock() { release_single_instance(); }
};

int screen_depth() {
  win32::HDC dc = win32::GetDC(nullptr);
  int depth = win32::GetDeviceCaps(dc, win32::BITSPIXEL) * win32::GetDeviceCaps(dc, win32::PLANES);
  win32::ReleaseDC(nullptr, dc);
  return depth;
}

// The code of the quit message that WinClose posted.
int quit_code() {
  win32::MSG m;
  if (win32::PeekMessage(&m, nullptr, win32::WM_QUIT, win32::WM_QUIT, win32::PM_REMOVE))
    return static_cast<int>(m.wParam);
  return state().QuitCode;
}

// The pictures' waits, a tick at a time, so that quitting does not sit out a picture.
void intro_wait(u32 ticks) {
  for (u32 i = 0; i < ticks && !state().Windows_Quit; ++i) event_wait(1);
}

}  // namespace

u32 DetectTrueColor() {
  win32::DWORD v = win32::GetVersion();
  u32 major = v & 0xFF, minor = (v >> 8) & 0xFF;
  return (major > 3 || minor > 10) ? 1 : 0;
}

int startup_DOV() {
  subsystems().InitDOVW();
  return 1;
}

int startup_input() {
  input::startup_win_input();
  return 1;
}

int reset_tools() {
  Init_XVBE();
  if (!startup_DOV()) return 0;
  if (!startup_input()) return 0;
  return 1;
}

void Init_XVBE() {
  int code = subsystems().XV_install(".", static_cast<int>(state().ignoreVBE), 1);
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3: state().DOV_XVInited = 1; return;
    case 5: fatalError("FATAL: Could not find EXTVBE.DRV driver file!");
    case 6: fatalError("FATAL: EXTVBE.DRV is not a valid driver file!");
    case 7: fatalError("FATAL: EXTVBE.DRV driver file is older version!");
    case 8: fatalError("FATAL: Could not allocate memory to load driver!");
    case 9: fatalError("FATAL: Could not allocate real mode memory!");
    case 10: fatalError("FATAL: Could not generate EXTVBE.DRV driver (could not run XVCONFIG.EXE)");
    case 11: fatalError("FATAL: Check install function failed! Please report immediately!");
    default: fatalError("FATAL: Unknown error code from XV_install!");
  }
}

namespace {

// What the graphics library does once the box is answered.
enum class Shutdown { none, exit, clear_and_exit };

// `text` in a box over the game window while it is still there, then the graphics library's
// shutdown and exit `code`. Shut down first, the window would go and the box come in a window of
// its own, or go unseen.
[[noreturn]] void say_and_end(const std::string& text, const char* caption, win32::UINT icon,
                              Shutdown shutdown, int code) {
  win32::MessageBox(nullptr, text.c_str(), caption, icon);
  Subsystems& s = subsystems();
  if (shutdown == Shutdown::clear_and_exit) s.DOV_clearDevice();
  if (shutdown != Shutdown::none) s.DOV_exit();
  exit_program(code);
}

// A failure to start: the text on standard output and, without its leading line breaks, in the
// program's box (a player started from a desktop never sees standard output); exit code 1.
[[noreturn]] void start_failed(const std::string& text, Shutdown shutdown) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  const size_t first = text.find_first_not_of('\n');
  const std::string shown = first == std::string::npos ? text : text.substr(first);
  say_and_end(shown, kAppName, win32::MB_ICONSTOP, shutdown, 1);
}

}  // namespace

void fatalError(const std::string& text) { start_failed(text, Shutdown::none); }

void host_fatal(const std::string& message) {
  say_and_end(message, "DOV Fatal Error!", win32::MB_ICONEXCLAMATION, Shutdown::clear_and_exit,
              255);
}

void host_file_error(const std::string& message) {
  // With the folder the data came from: the player can see which data set lacks the file.
  say_and_end(message + "\n" + data::data_directory_hint(), kAppName, win32::MB_ICONSTOP,
              Shutdown::exit, 255);
}

void InitDCs() { subsystems().InitFakeVRAM(); }

DC loadBitmapIntoMemDC(DC dc, const char* name, int* w_out, int* h_out) {
  Subsystems& s = subsystems();
  int w = 0, h = 0, depth = 0;
  if (!s.DOV_getBitmapSize(name, &w, &h, &depth))
    start_failed(std::string("Unable to load Bitmap File ") + name + "!", Shutdown::exit);
  DC pic = s.DOV_createMemoryDCLike(dc, w, h);
  if (!pic) start_failed("Not enough memory to load bitmap!", Shutdown::exit);
  if (!s.DOV_loadBitmapIntoDC(pic, name, 0, 0))
    start_failed("\nGraphics error: " + s.DOV_errorMsg(), Shutdown::exit);
  if (s.DOV_bitsPerPixel(dc) == 8) s.DOV_copyPalette(pic, s.gDC());
  if (w_out) *w_out = w;
  if (h_out) *h_out = h;
  return pic;
}

// rA2 := entry `index` of the game's common sound table, then VZPlaySound. The table is the
// game's, in game memory; an index past it plays nothing and says so.
void PlayCommonSound(int index) {
  const GameSym* table = &image_require("triple_sndtab");
  if (index < 0 || static_cast<u32>(index) >= table->size() / 4) {
    std::fprintf(stderr, "vzquenary: no common sound %d to play\n", index);
    return;
  }
  rA2 = rd32(table->addr() + static_cast<u32>(index) * 4);
  sound::VZPlaySound();
}

void ShowBMPScreen(const char* name, u32 ticks, int sound_index) {
  Subsystems& s = subsystems();
  int w = 0, h = 0;
  DC pic = loadBitmapIntoMemDC(s.SysMemDC(), name, &w, &h);
  s.DOV_makeCurrentDC(pic);
  s.DOV_bitBltCoord(s.SysMemDC(), pic, 0, 0, w, h, 0, 0);
  WindowsBlt();
  reset_start_time();
  intro_wait(30);
  if (sound_index != 0 && !state().Windows_Quit) PlayCommonSound(sound_index);
  intro_wait(ticks);
  // The picture has been shown: its context is not needed any more.
  s.DOV_makeCurrentDC(s.SysMemDC());
  s.DOV_destroyDC(pic);
}

void init_game() {
  Subsystems& s = subsystems();
  s.DOV_makeCurrentDC(s.gDC());
  s.DOV_clearDevice();
  s.DOV_useDefaultPalette();
  InitDCs();
  s.DOV_makeCurrentDC(s.SysMemDC());
  s.DOV_useDefaultFont();
  s.DOV_clearDevice();
  sound::nSPUFXVolume = 16000;
  for (const IntroPicture& p : kIntroPictures) {
    if (state().Windows_Quit) break;
    ShowBMPScreen(p.file, kIntroTicks, p.sound);
  }
}

void say_save_failures() {
  const std::string failures = settings::take_save_failures();
  if (!failures.empty() && !platform::headless())
    win32::MessageBox(nullptr, failures.c_str(), kAppName, win32::MB_ICONEXCLAMATION);
}

void WinClose() {
  Subsystems& s = subsystems();
  if (state().bNetWorkGame) network::DestroyGame();
  if (state().DOV_XVInited) s.XV_exit();
  sound::shutdown_sound();
  win32::PostQuitMessage(0);
}

int WinMain(win32::HINSTANCE, win32::HINSTANCE, char* command_line, int) {
  ShellState& shell = state();
  // The host cells that the command line sets live in game memory.
  machine_boot();
  set_fatal_hook(&host_fatal);
  set_file_error_hook(&host_file_error);
  Subsystems& s = subsystems();

  shell.haveTrueColor = DetectTrueColor();

  // One running copy: bring the other one forward instead.
  if (win32::HWND other = win32::FindWindow(kAppName, nullptr)) {
    bring_forward(other);
    return 0;
  }
  if (shell.claims_one_copy && !claim_single_instance()) {
    if (single_instance_error().empty()) return 0;
    show_single_instance_error();
    return 1;
  }
  InstanceLock lock;

  int depth = screen_depth();
  if (depth < 15) {
    win32::MessageBox(nullptr, kDepthRefusal, kAppName, win32::MB_ICONEXCLAMATION);
    return 0;
  }

  if (!command_line_taken()) {
    if (const int refused = take_command_line(command_line); refused >= 0) {
      WinClose();
      const int code = quit_code();
      return refused == 0 ? code : refused;
    }
  }
  if (bNetworkAsked) bStartNetGame.set(1);
  if (b1ButtAsked) b1Butt.set(1);
  // Asked for warnings: the depth the frame converts from when it is not 15 or 16 bits.
  if (bVerbose && depth != 15 && depth != 16)
    win32::MessageBox(nullptr, kDepthAdvice, kAppName, win32::MB_ICONEXCLAMATION);

  menus::RegisterResources();
  if (bVideoOptions) menus::RunVideoOptionsDialog();

  if (!reset_tools()) return 0;

  data::InitMemMgr();
  sound::startup_sound(
      {.show_settings = bShowSound != 0, .no_effects = bNoSFX != 0, .no_cd = bNoCDDA != 0});
  sound::StartDATrack(2);
  sound::LoadCommonSounds();
  reset_start_time();

  menus::DisableMainMenu();
  init_game();
  menus::EnableMainMenu();

  // Asked to quit during the pictures: the game does not start.
  for (bool first_pass = true; !shell.Windows_Quit; first_pass = false) {
    const bool network_asked = bStartNetGame.get() != 0;
    if (network_asked) {
      menus::DisableNetworkMenu();
      bStartNetGame.set(0);
    }
    // What a fresh start gives the game, for a network game that comes up in a later pass.
    if (first_pass) keep_fresh_pass();
    shell.bNetWorkGame = 0;
    if (network_asked) {
      shell.bNetWorkGame = 1;
      if (s.set_up_network_game()) {
        // A network game starts on both machines from that, however each came to it (a replay
        // of its recording too), and from the same options.
        if (!first_pass) restore_fresh_pass();
        s.reset_options();
      } else {
        // Cancelled or failed: the game goes on from where it stood.
        shell.bNetWorkGame = 0;
      }
    }
    if (!shell.bNetWorkGame) menus::EnableNetworkMenu();
    menus::UpdateMusicCheck();
    menus::UpdateMenuItems();
    sound::SetNetworkGame(shell.bNetWorkGame != 0);
    shell.StartTime = shell.FrameTime = shell.TargetTime = win32::timeGetTime();
    s.vz_main();
    if (!bStartNetGame.get()) break;
  }

  settings::WriteConfigFile();
  say_save_failures();
  WinClose();
  return quit_code();
}

void reset_host_state() {
  state() = ShellState{};
  sound::reset_sound_state();
  reset_command_line_flags();
  forget_fresh_pass();
}

}  // namespace vz::shell
