// Library start-up, shutdown, the fatal-error exit and small services.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dov/dov.h"
#include "dov/internal.h"

bool DOV_initCommon_(const char* path) {
  __DOV_result = grOK;
  // Releases what an earlier start left behind before the buffer and pools are created again.
  DOV_exit();
  DOV_initMalloc_();
  __DOV_buf = static_cast<uint8_t*>(DOV_malloc(static_cast<size_t>(__DOV_bufSize)));
  if (!__DOV_buf) DOV_fatalError("Not enough memory to allocate scratch buffer!\n");
  DOV_createSegmentList_();
  DOV_createSpanList_();
  DOV_createRegionList_();
  // A path too long for the array is cut short but still terminated; null becomes an empty path.
  std::snprintf(__DOV_path, sizeof __DOV_path, "%s", path ? path : "");
  DOV_state.initCommon = 1;
  return true;
}

bool DOV_initWindowed(const char* path) {
  // A repeated call keeps the running state and ignores the new path.
  if (DOV_state.initWindowed) return true;
  if (!DOV_initCommon_(path)) return false;
  if (!DOV_state.seams.initWindowSystem())
    DOV_fatalError("Cannot load WinG. This application requires WinG to be loaded!");
  DOV_state.seams.clearSystemPalette();
  DOV_state.initWindowed = 1;
  return true;
}

// initFullscreen is set only at the end, so after a failed detection or mode change the library
// stays started for windowed use and DOV_init may be called again.
bool DOV_init(int* driver, int* mode, const char* path) {
  if (DOV_state.initFullscreen) DOV_fatalError("Nested call to DOV_init!");
  if (!DOV_initWindowed(path)) return false;
  DOV_detectGraph(driver, mode);
  if (*driver == 0) {
    __DOV_result = grNotDetected;
    return false;
  }
  __DOV_driverId = *driver;
  if (!DOV_changeDisplayMode(*mode)) return false;
  DOV_state.initFullscreen = 1;
  return true;
}

// The current context is dropped before the lists that own contexts are destroyed. DOV_initCommon_
// calls this first, so it must also work when nothing has been started. It clears the suspend
// callback, which therefore has to be registered after start-up.
void DOV_exit() {
  DOV_makeCurrentDC(nullptr);
  DOV_destroyAll_(__DOV_memDCList);
  DOV_destroyAll_(__DOV_winDCList);
  DOV_destroyAll_(__DOV_offDCList);
  DOV_destroyAll_(__DOV_dispDCList);
  DOV_state.seams.destroyFullScreenMode();
  DOV_state.seams.exitWindows();
  DOV_freeSegmentList_();
  DOV_freeSpanList_();
  DOV_freeRegionList_();
  DOV_free(__DOV_buf);
  __DOV_buf = nullptr;
  DOV_state.suspendApp = nullptr;
  DOV_state.initCommon = 0;
  DOV_state.initWindowed = 0;
  DOV_state.initFullscreen = 0;
}

void DOV_fatalError(const char* msg) {
  // A fatal error raised while shutting down must not shut down again.
  if (!DOV_state.inFatalError) {
    DOV_state.inFatalError = 1;
    DOV_exit();
  }
  // Cleared before terminate, which may throw in tests; a later fatal error then shuts down in
  // full again.
  DOV_state.inFatalError = 0;
  DOV_state.seams.messageBox(msg, "DOV Fatal Error!");
  DOV_state.seams.terminate(255);
  // Reached when the installed terminate returns, so this function never returns to its caller.
  std::exit(255);
}

// Call before start-up: the size changes here, but the buffer is allocated in DOV_initCommon_.
void DOV_setBufSize(int32_t size) { __DOV_bufSize = size > 16 ? size : 16; }
void DOV_setAppInstance(void* hInstance) { DOV_state.hInst = hInstance; }
void DOV_setMainWindow(void* hwnd) { DOV_state.hwndMain = hwnd; }
void DOV_registerFullScreenWindow(void* hwnd) { DOV_state.hwndUser = hwnd; }
void DOV_registerEventProc(void* proc) { DOV_state.userEventProc = proc; }
void DOV_setSuspendAppCallback(int (*callback)(DOVDC* dc, int flags)) {
  DOV_state.suspendApp = callback;
}
void* DOV_getFullScreenWindow() { return DOV_state.hwndFullScreen; }
void* DOV_getWinDC(DOVDC* dc) { return dc->getWinDC(dc); }
void DOV_setACCELDriver(void* driver) { DOV_state.wdDriver = driver; }
uint32_t DOV_getTicks() { return DOV_state.seams.getTicks(); }
uint32_t DOV_getTickResolution() { return 1000; }

void DOV_delay(uint32_t ms) {
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const uint32_t start = DOV_getTicks();
  while (DOV_getTicks() - start < ms) DOV_state.seams.idle();
}

void DOV_setPaletteSnowLevel(DOVDC* dc, int level) {
  // Levels outside 1 to 256 are ignored, not clamped.
  if (dc->deviceType != DOV_DISPLAY_DC || !dc->v || level < 1 || level > 256) return;
  dc->v->snowLevel = level;
}

int DOV_getPaletteSnowLevel(DOVDC* dc) {
  if (dc->deviceType != DOV_DISPLAY_DC || !dc->v) return 0;
  return dc->v->snowLevel;
}
