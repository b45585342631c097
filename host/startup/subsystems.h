// The parts of the program that start-up, frame pacing and the fatal paths call but that are
// built elsewhere: the graphics library and window framework, and the game. Each call is named
// after the library function it calls. The defaults do nothing; the program installs its
// implementation at start-up, tests install a recording one.
#pragma once

#include <string>

namespace vz::shell {

using DC = void*;  // a graphics-library context

class Subsystems {
 public:
  virtual ~Subsystems() = default;

  // Graphics library and window framework.
  virtual void InitDOVW() {}  // drivers, the 320x240 window, the render context, the 8x8 font
  virtual DC gDC() { return nullptr; }
  virtual DC SysMemDC() { return nullptr; }
  virtual void DOV_makeCurrentDC(DC) {}
  virtual void DOV_clearDevice() {}  // clears the current context
  virtual void DOV_useDefaultPalette() {
  }  // current context: the library's default palette, all 256 realised
  virtual void DOV_useDefaultFont() {}  // current context: the 8x8 font
  virtual bool DOV_getBitmapSize(const std::string& /*name*/, int* /*w*/, int* /*h*/,
                                 int* /*depth*/) {
    return false;
  }
  virtual DC DOV_createMemoryDCLike(DC /*like*/, int /*w*/, int /*h*/) { return nullptr; }
  virtual bool DOV_loadBitmapIntoDC(DC /*dc*/, const std::string& /*name*/, int /*x*/, int /*y*/) {
    return false;
  }
  virtual int DOV_bitsPerPixel(DC) { return 16; }
  virtual void DOV_copyPalette(DC /*from*/, DC /*to*/) {}
  virtual void DOV_bitBltCoord(DC /*dst*/, DC /*src*/, int /*left*/, int /*top*/, int /*right*/,
                               int /*bottom*/, int /*dstLeft*/, int /*dstTop*/) {}
  virtual void DOV_stretchBltCoord(DC /*dst*/, DC /*src*/, int /*left*/, int /*top*/, int /*right*/,
                                   int /*bottom*/, int /*dstLeft*/, int /*dstTop*/,
                                   int /*dstRight*/, int /*dstBottom*/) {}
  virtual void DOV_destroyDC(DC) {}
  virtual void DOV_exit() {}
  virtual std::string DOV_errorMsg() { return ""; }
  // The ExtVBE driver installer; the default is xvbe.h's (a resident layer, code 0).
  virtual int XV_install(const char* dir, int ignoreVBE, int flags);
  virtual void XV_exit();

  // Host parts.
  virtual void InitFakeVRAM() {}
  // Sets a network game up (the dialogs, the session, on the joiner the host's answer): true
  // when one came up.
  virtual bool set_up_network_game();

  // The game.
  virtual void vz_main() {}
  virtual void reset_options() {}
};

Subsystems& subsystems();
// Installs `s` (nullptr: the do-nothing defaults) and returns the previous one.
Subsystems* set_subsystems(Subsystems* s);

}  // namespace vz::shell
