// The graphics library's state: every library global lives in one object with a full reset, so
// that tests are independent. The library's own names for its globals (__DOV_result, __DOV_dc,
// __DOV_buf, ...) are references into it.
#pragma once

#include "dov/dc.h"
#include "dov/driver.h"
#include "dov/memory.h"

// Calls into parts of the library that live on the window-system side, and the process exit
// of a fatal error. Each defaults to a quiet stand-in; the product installs the real ones.
struct DOV_seams_t {
  // Fatal error: shows the text and ends the program. Tests install a terminate that throws.
  void (*messageBox)(const char* text, const char* title);
  void (*terminate)(int status);

  // Full-screen switching.
  void (*destroyFullScreenMode)();
  void (*exitWindows)();  // window-system clean-up of DOV_exit

  // Software mouse pointer.
  void (*msSetDisplayDC)(DOVDC* dc);
  void (*msSetDefaultCursor)();
  void (*msSizeScreen)(int xRes, int yRes);
  void (*msMoveTo)(int x, int y);
  void (*msPreChangeVisualPage)(int page);
  void (*msPostChangeVisualPage)(int oldPage);
  void (*msDisplayStartChanged)();

  // Event queue.
  void (*evtFlush)(unsigned mask);

  // Start-up services.
  void (*disableAutoPlay)();
  void (*restoreAutoPlay)();
  int (*initWindowSystem)();  // loads the windowed-output support; 0 when none is available
  void (*clearSystemPalette)();

  // Palettes of display and windowed contexts.
  void (*setDefaultPalette)(DOVDC* dc);
  void (*realizePalette)(DOVDC* dc, int numColors, int startIndex, int waitVRT);

  // Surfaces of memory contexts: a device-independent bitmap of the described size. The
  // default allocates plain memory for `surface`; it returns 0 (with -10) on failure.
  int (*allocateDIB)(DOVDC* dc, const dibHeader_t* info);
  void (*freeDIB)(DOVDC* dc);
  // Colour table of a memory context's bitmap, and the static colours an 8-bit desktop keeps
  // (entries 0-9 and 246-255 of `local` replaced while the application is in front).
  void (*setDIBColorTable)(DOVDC* dc, int index, int num, const palette_t* entries);
  void (*desktopPalette)(palette_t* local);

  // Clock, and what a wait on it does between readings (lets a stand-in clock move).
  uint32_t (*getTicks)();
  void (*idle)();

  // Memory as the protected-mode services count it; false while they are not loaded.
  bool (*pmAvailableMemory)(uint32_t* physical, uint32_t* total);
};

inline constexpr int32_t DOV_DEFAULT_BUF_SIZE = 12228;

struct DOVState {
  int32_t result;

  // Current context copy and the context it came from.
  DOVDC dc;
  DOVDC* dcPtr;

  // Scratch buffer.
  uint8_t* buf;
  int32_t bufSize;
  int32_t bufHolders;  // scratch users currently holding `buf` (see DOV_ScratchUse)

  // Drivers and modes.
  driverTableRow_t driverTable[DOV_NUM_DRIVER_ROWS];
  modeEntry_t availableModes[DOV_NUM_MODES];
  uint8_t modeTable[DOV_NUM_MODES + 1];
  int32_t driverId;
  int32_t modeId;
  // Shared state block (g_state) of each driver module, indexed by driver row or module.
  dispBlock_t* g_state[DOV_NUM_DRIVER_MODULES];
  void* wdDriver;                     // accelerated driver image
  const driverRecord_t* windcDriver;  // the windowed driver

  // Context lists.
  LST_list* dispDCList;
  LST_list* offDCList;
  LST_list* winDCList;
  LST_list* memDCList;

  // Memory, pools and files.
  DOV_malloc_t mallocFn;
  DOV_free_t freeFn;
  DOV_pool_t segList;
  DOV_pool_t spanList;
  DOV_pool_t regionList;
  fileio_t fileio;
  char path[DOV_MAX_PATH];

  // Library switches and window-system state.
  int32_t checkIdentityPal;
  int32_t initCommon, initWindowed, initFullscreen;
  int32_t fullScreen;
  int32_t fsDirectMode;
  int32_t backInGDI;
  int32_t isBackground;
  int32_t bltType;
  int32_t deskX, deskY;
  int32_t xRes, yRes;
  void* hInst;
  void* hwndMain;
  void* hwndUser;
  void* hwndFullScreen;
  void* userEventProc;
  int (*suspendApp)(DOVDC* dc, int flags);
  uint8_t translate[256];
  int32_t inFatalError;

  DOV_seams_t seams;
};

extern DOVState DOV_state;

// Returns the whole library to its start state: frees what the library owns (contexts through
// DOV_exit, the scratch buffer and pools), clears every global and restores the default seams.
void DOV_resetState();
// The default seams (quiet stand-ins).
DOV_seams_t DOV_defaultSeams();
// Modules of the library that keep state outside DOV_state register a reset of it (once per
// process); DOV_resetState runs them after shutting the library down.
void DOV_addResetHook_(void (*hook)());

// The library's names for its globals.
inline int32_t& __DOV_result = DOV_state.result;
inline DOVDC& __DOV_dc = DOV_state.dc;
inline DOVDC*& __DOV_dcPtr = DOV_state.dcPtr;
inline uint8_t*& __DOV_buf = DOV_state.buf;
inline int32_t& __DOV_bufSize = DOV_state.bufSize;
inline driverTableRow_t (&__DOV_driverTable)[DOV_NUM_DRIVER_ROWS] = DOV_state.driverTable;
inline modeEntry_t (&__DOV_availableModes)[DOV_NUM_MODES] = DOV_state.availableModes;
inline uint8_t (&__DOV_modeTable)[DOV_NUM_MODES + 1] = DOV_state.modeTable;
inline int32_t& __DOV_driverId = DOV_state.driverId;
inline int32_t& __DOV_modeId = DOV_state.modeId;
inline LST_list*& __DOV_dispDCList = DOV_state.dispDCList;
inline LST_list*& __DOV_offDCList = DOV_state.offDCList;
inline LST_list*& __DOV_winDCList = DOV_state.winDCList;
inline LST_list*& __DOV_memDCList = DOV_state.memDCList;
inline char (&__DOV_path)[DOV_MAX_PATH] = DOV_state.path;
inline int32_t& __DOV_checkIdentityPal = DOV_state.checkIdentityPal;
inline int32_t& __DOV_fullScreen = DOV_state.fullScreen;
inline int32_t& __DOV_isBackground = DOV_state.isBackground;
inline int32_t& __DOV_bltType = DOV_state.bltType;
inline int32_t& __DOV_deskX = DOV_state.deskX;
inline int32_t& __DOV_deskY = DOV_state.deskY;
inline uint8_t (&__DOV_translate)[256] = DOV_state.translate;
