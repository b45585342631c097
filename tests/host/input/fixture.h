// A fresh run directory, the headless window layer with a main window of the program's class
// (its close requests counted), no joysticks, an empty registry, a booted machine with the
// life bars the instant-kill keys empty, and input and settings as at program start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "host/input/input.h"
#include "host/input/network_pads.h"
#include "host/machine/fatal.h"
#include "host/machine/image.h"
#include "host/machine/machine.h"
#include "host/settings/settings.h"
#include "host/startup/winmain.h"
#include "platform/registry/registry.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"
#include "platform/winmm/mmsystem.h"

namespace input_test {

using vz::i16;
using vz::u16;
using vz::u32;
namespace in = vz::input;
namespace st = vz::settings;
namespace hl = vz::platform::win32::headless;
namespace joy = vz::platform::winmm::headless;

inline int close_requests = 0;

inline win32::LRESULT main_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  if (m == win32::WM_CLOSE) {
    ++close_requests;
    return 0;
  }
  return win32::DefWindowProc(h, m, w, l);
}

// A shown window of the program's class, whose close requests are counted.
inline win32::HWND make_main_window() {
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = main_proc;
  wc.lpszClassName = vz::shell::kAppName;
  win32::RegisterClass(&wc);
  win32::HWND w =
      win32::CreateWindowEx(0, vz::shell::kAppName, vz::shell::kAppName, win32::WS_OVERLAPPEDWINDOW,
                            0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
  win32::ShowWindow(w, win32::SW_SHOW);
  return w;
}

// Serves the queued messages as the frame wait does.
inline void pump() {
  win32::MSG m;
  while (win32::PeekMessage(&m, nullptr, 0, 0, win32::PM_REMOVE)) {
    win32::TranslateMessage(&m);
    win32::DispatchMessage(&m);
  }
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("vz_input_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    hl::reset();
    hl::set_echo(false);
    vz::platform::registry::reset();
    joy::reset();
    vz::machine_boot();
    vz::set_fatal_hook(vz::throwing_fatal_hook);
    vz::shell::reset_host_state();
    in::reset_input();
    close_requests = 0;
    main_ = make_main_window();
  }
  void TearDown() override {
    in::set_network_transport(nullptr);
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // The keys the window layer reports as down from now on (all others up).
  static void hold(std::initializer_list<int> keys) {
    win32::BYTE state[256] = {};
    for (int k : keys) state[k] = 0x80;
    win32::SetKeyboardState(state);
  }
  // Start-up's default key maps (and no joystick).
  static void default_keys() {
    in::InitKBTables(st::kDefaultKeys[0], 0);
    in::InitKBTables(st::kDefaultKeys[1], 1);
  }

  win32::HWND main_ = nullptr;
  std::filesystem::path dir_, old_dir_;
};

}  // namespace input_test
