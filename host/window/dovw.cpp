// The program's side of the framework: its callbacks and its graphics start-up.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/startup.h"
#include "dov/font.h"
#include "host/data/loader.h"
#include "host/startup/exit.h"
#include "host/startup/shell_state.h"
#include "host/window/gm.h"
#include "platform/fs/path.h"
#include "platform/fsdir/fsdir.h"

namespace vz::window {

void switchFullscreen() {
  state().IsFullScreen = 1;
  if (!GM_setFullScreenMode(state().gModeNum, 1, 0)) DOV_fatalError(DOV_errorMsg(DOV_result()));
}

void switchWindowed() {
  state().IsFullScreen = 0;
  if (!GM_setWindowedMode(320, 240, 0, 0)) DOV_fatalError(DOV_errorMsg(DOV_result()));
}

void activate(bool) {}

// The game keeps running while the user is away from full screen.
int suspendApp(DOVDC*, int) { return 2; }

void registerDrivers() {
  const shell::ShellState& s = shell::state();
  DOV_registerAllDispDriversExt(s.useFsDirect, s.useDirectDraw, s.useVBE, s.useLinear, s.useVBEAF);
  DOV_registerAllMemDrivers();
}

void InitDOVW(win32::WNDPROC eventProc) {
  WindowState& gm = state();
  // The library on the window system, once, before it starts; its fatal errors end the program
  // the way the host's own do. A display profile's drive C: is a folder of the data set.
  vz::platform::fsdir::set_data_directory(data::data_directory());
  DOVWIN_install();
  DOVWIN_installFullScreen();
  DOV_state.seams.terminate = shell::exit_program;

  const shell::ShellState& s = shell::state();
  DOV_registerAllDispDrivers(s.useLinear, s.useDirectDraw, s.useFsDirect);
  DOV_registerAllMemDrivers();
  gm.gGM = GM_init("VZQuenary", registerDrivers);
  if (!gm.gGM) DOV_fatalError("Unable to start the window framework!");
  GM_setSwitchToFullscreenFunc(switchFullscreen);
  GM_setSwitchToWindowedFunc(switchWindowed);
  GM_setAppActivate(activate);
  GM_setSuspendAppCallback(suspendApp);
  GM_registerEventProc(eventProc);
  switchWindowed();

  auto font = fs::resolve(data::data_directory(), "pc8x8.fnt");
  gm.defFontW = font ? DOV_loadFont(font->c_str()) : nullptr;
  if (!gm.defFontW) {
    // A file too large to be a font is named as such: the data set holds a wrong file there.
    std::error_code error;
    const std::uintmax_t size = font ? std::filesystem::file_size(*font, error) : 0;
    const bool too_large = font && !error && size > std::uintmax_t(DOV_MOST_FONT_FILE_BYTES);
    DOV_fatalError(("Unable to load the font pc8x8.fnt!\n" +
                    (too_large ? "It is larger than " + std::to_string(DOV_MOST_FONT_FILE_BYTES) +
                                     " bytes, more than any font holds.\n"
                               : std::string()) +
                    data::data_directory_hint())
                       .c_str());
  }
  DOV_useFont(gm.defFontW);
  DOV_checkIdentityPalette(false);
  DOV_availableModes();
}

}  // namespace vz::window
