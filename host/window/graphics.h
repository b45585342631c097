// The graphics seams of start-up and frame presentation on the real library and the window
// framework: the display context, the 320x240 memory context, the intro pictures read from the
// data directory, and the copy or stretch of the frame to the display.
#pragma once

#include <string>

#include "dov/dov.h"
#include "host/startup/subsystems.h"
#include "platform/win32/types.h"

namespace vz::window {

class WindowSubsystems : public shell::Subsystems {
 public:
  // `eventProc` receives the window messages the framework does not handle itself.
  explicit WindowSubsystems(win32::WNDPROC eventProc = nullptr) : eventProc_(eventProc) {}
  ~WindowSubsystems() override;

  void InitDOVW() override;
  shell::DC gDC() override;
  shell::DC SysMemDC() override;
  void DOV_makeCurrentDC(shell::DC dc) override;
  void DOV_clearDevice() override;
  void DOV_useDefaultPalette() override;
  void DOV_useDefaultFont() override;
  bool DOV_getBitmapSize(const std::string& name, int* w, int* h, int* depth) override;
  shell::DC DOV_createMemoryDCLike(shell::DC like, int w, int h) override;
  bool DOV_loadBitmapIntoDC(shell::DC dc, const std::string& name, int x, int y) override;
  int DOV_bitsPerPixel(shell::DC dc) override;
  void DOV_copyPalette(shell::DC from, shell::DC to) override;
  void DOV_bitBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom,
                       int dstLeft, int dstTop) override;
  void DOV_stretchBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom,
                           int dstLeft, int dstTop, int dstRight, int dstBottom) override;
  void DOV_destroyDC(shell::DC dc) override;
  void DOV_exit() override;
  std::string DOV_errorMsg() override;

 private:
  win32::WNDPROC eventProc_;
  DOVDC* current_ = nullptr;  // the context last made current
};

// A data file's real path (its DOS-style name matched in the data directory), or the name as
// given so that the library reports it missing.
std::string data_file(const std::string& name);

}  // namespace vz::window
