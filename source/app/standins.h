// The parts of the program that are not built yet, standing in behind the start-up's seams: the
// menus' quit switch and confirmation (quitting is allowed once the intro pictures are over, and
// a close request or Escape then quits), and the game (a stub loop that reads the pads and draws
// a test card into the memory context each frame). The window, the contexts and the frame's presentation are the
// window framework's.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"
#include "source/window/graphics.h"

namespace vz::app {

class StandIns : public window::WindowSubsystems {
 public:
  StandIns();

  void ConfirmExit() override;
  void DisableMainMenu() override;
  void EnableMainMenu() override;
  void vz_main() override;

  // The menus' event procedure.
  static win32::LRESULT WndProc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l);

 private:
  void draw_test_card(std::uint32_t frame);
};

}  // namespace vz::app
