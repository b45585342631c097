// The parts of the program that are not built yet, standing in behind the start-up's seams: the
// game (a stub loop that reads the pads and draws a test card into the memory context each
// frame). The window, the contexts and the frame's presentation are the window framework's; the
// menus and dialogs are the menus'.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"
#include "source/window/graphics.h"

namespace vz::app {

class StandIns : public window::WindowSubsystems {
 public:
  StandIns();

  void vz_main() override;

 private:
  void draw_test_card(std::uint32_t frame);
};

}  // namespace vz::app
