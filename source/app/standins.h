// Stand-ins for the parts the program does not have yet: the window framework and graphics
// library (a 320x240 window and 16-bit surfaces), the menus' quit switch, and the game (a stub
// loop that draws a test card each frame and ends on a close request or Escape).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/types.h"
#include "source/startup/subsystems.h"

namespace vz::app {

// A 16-bit 5:6:5 picture.
struct Surface {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;
  Surface(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
};

class StandIns : public shell::Subsystems {
 public:
  StandIns();
  ~StandIns() override;

  void InitDOVW() override;
  shell::DC gDC() override { return &display_; }
  shell::DC SysMemDC() override { return &sysmem_; }
  void DOV_makeCurrentDC(shell::DC dc) override { current_ = surface(dc); }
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

  void DisableMainMenu() override;
  void EnableMainMenu() override;
  void vz_main() override;

  win32::HWND window() const { return window_; }

 private:
  Surface* surface(shell::DC dc);
  void present(const Surface& s);
  void draw_test_card(std::uint32_t frame);

  win32::HWND window_ = nullptr;
  Surface display_{320, 240};
  Surface sysmem_{320, 240};
  std::vector<std::unique_ptr<Surface>> pictures_;
  Surface* current_ = nullptr;
};

}  // namespace vz::app
