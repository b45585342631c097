// The DirectDraw display drivers: full-screen modes at 8 and 15/16 bits per pixel (24 and 32
// once their packed-pixel drivers exist), drawn with the packed-pixel routines of the depth
// straight into the locked primary surface or back buffer. Every routine that touches pixels
// runs inside a lock of the active surface; colour fills go to the hardware when it has them.
#pragma once

#include "dov/dov.h"
#include "dov/drivers/display.h"
#include "platform/ddraw/ddraw.h"

extern driverRecord_t DDRAW8_driver;
extern driverRecord_t DDRAW16_driver;
extern driverRecord_t DDRAW24_driver;
extern driverRecord_t DDRAW32_driver;

inline constexpr int DD_MAX_MODES = 70;

// One entry of the display's mode list.
struct ddMode_t {
  uint32_t width;
  uint32_t height;
  uint32_t bytesPerLine;
  uint8_t bitsPerPixel;
  uint8_t formatIndex;  // standard pixel format
};

int DDRAW8_detect(int tableRow, int forceDriver, int* driver, int* mode,
                  modeEntry_t* availableModes);
int DDRAW16_detect(int tableRow, int forceDriver, int* driver, int* mode,
                   modeEntry_t* availableModes);
int DDRAW24_detect(int tableRow, int forceDriver, int* driver, int* mode,
                   modeEntry_t* availableModes);
int DDRAW32_detect(int tableRow, int forceDriver, int* driver, int* mode,
                   modeEntry_t* availableModes);
int DDRAW8_initDriver(DOVDC* dc, int driverId, int mode, void* hwnd, int virtualX, int virtualY,
                      int numBuffers);
int DDRAW16_initDriver(DOVDC* dc, int driverId, int mode, void* hwnd, int virtualX, int virtualY,
                       int numBuffers);
int DDRAW24_initDriver(DOVDC* dc, int driverId, int mode, void* hwnd, int virtualX, int virtualY,
                       int numBuffers);
int DDRAW32_initDriver(DOVDC* dc, int driverId, int mode, void* hwnd, int virtualX, int virtualY,
                       int numBuffers);

bool DDRAW_detect(int* driver, uint8_t* recordId);
// DirectDraw with hardware OpenGL beside it (the system's implementation; on the 95 family only
// with a hardware pixel format). No driver row calls it.
bool DDOPENGL_detect();
void DD_enumerateModes();
void DD_getPixelFormat(const ddraw::DDPIXELFORMAT* pf, int* bits, int* formatIndex);
bool DDRAW_useMode(modeEntry_t* availableModes, int mode, int tableRow, gmode_t* mi);
bool DD_useMode(modeEntry_t* availableModes, int mode, int tableRow, gmode_t* mi, bool limitPages);
// The display's mode list as read by detection.
const ddMode_t* DD_modeList_(int* count);

bool DDRAW_setMode(DOVDC* dc, int virtualX, int numBuffers, int virtualY);
bool DD_enumerateSurfaces_(DOVDC* dc);
void DDRAW_setAccelVectors(DOVDC* dc);
void DDRAW_restoreTextMode(DOVDC* dc);
void DDRAW_setActivePage(DOVDC* dc, int page);
void DDRAW_setVisualPage(DOVDC* dc, int page, int waitVRT);
void DDRAW_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT);
void DDRAW_fillRect(int left, int top, int right, int bottom);
void DDRAW_ropFillRect(int left, int top, int right, int bottom);
palette_t* DDRAW_getDefaultPalette(DOVDC* dc);
int DDRAW_makeOffscreenDC(DOVDC* dc);

// Lock brackets of the active surface (nested: only the outermost pair locks and unlocks).
void DDRAW_beginDirectAccess();
void DDRAW_endDirectAccess();
void DDRAW_beginDrawing();
void DDRAW_endDrawing();
void DDRAW_beginPixel(DOVDC* dc);
void DDRAW_endPixel(DOVDC* dc);

const char* DDRAW_errMsg(ddraw::HRESULT hr);
int DDRAW_fatalError(const char* msg);

// The packed-pixel routines the lock stubs call, as the packed driver installed them.
extern DOVDC __PACKED_vecs;
