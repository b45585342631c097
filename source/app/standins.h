// The parts of the program that are not built yet, standing in behind the start-up's seams: the
// window framework (a plain 320x240 window the frame is shown in), the menus' quit switch, and
// the game (a stub loop that draws a test card each frame and ends on a close request or
// Escape). The drawing itself is the graphics library's: 16-bit memory contexts, the intro
// pictures read from the data directory, and the 8x8 font.
#pragma once

#include <cstdint>
#include <string>

#include "dov/dov.h"
#include "platform/win32/types.h"
#include "source/startup/subsystems.h"

namespace vz::app {

class StandIns : public shell::Subsystems {
 public:
  StandIns();
  ~StandIns() override;

  void InitDOVW() override;
  shell::DC gDC() override { return &display_; }
  shell::DC SysMemDC() override { return sysmem_; }
  void DOV_makeCurrentDC(shell::DC dc) override;
  void DOV_clearDevice() override;
  bool DOV_getBitmapSize(const std::string& name, int* w, int* h, int* depth) override;
  shell::DC DOV_createMemoryDCLike(shell::DC like, int w, int h) override;
  bool DOV_loadBitmapIntoDC(shell::DC dc, const std::string& name, int x, int y) override;
  void DOV_bitBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom, int dstLeft,
                       int dstTop) override;
  void DOV_stretchBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom, int dstLeft,
                           int dstTop, int dstRight, int dstBottom) override;
  void DOV_destroyDC(shell::DC dc) override;
  void DOV_exit() override;
  std::string DOV_errorMsg() override { return ::DOV_errorMsg(DOV_result()); }

  void DisableMainMenu() override;
  void EnableMainMenu() override;
  void vz_main() override;

  win32::HWND window() const { return window_; }

 private:
  // The window stands for the display context; everything else is a library context.
  DOVDC* context(shell::DC dc) const { return dc && dc != &display_ ? static_cast<DOVDC*>(dc) : nullptr; }
  void present(DOVDC* dc, int width, int height);
  void draw_test_card(std::uint32_t frame);

  win32::HWND window_ = nullptr;
  int display_ = 0;  // its address is the display context's handle
  DOVDC* sysmem_ = nullptr;
  DOVDC* stretched_ = nullptr;  // the frame at the window's size when that is not 320x240
  font_t* font_ = nullptr;
};

}  // namespace vz::app
