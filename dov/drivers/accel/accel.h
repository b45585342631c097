// The accelerated display drivers "ACCEL8.DRV" ... "ACCEL32.DRV": the SuperVGA resolutions set
// through the loaded accelerator driver, with every drawing operation the accelerator has handed
// to it and the rest left to the packed-pixel routines of the depth, reached through stubs that
// first wait for the accelerator (or bracket the call with direct access on hardware that needs
// it). Off-screen video memory serves off-screen contexts; the hardware cursor is the card's.
#pragma once

#include <cstdint>

#include "dov/dov.h"
#include "dov/drivers/accel/vbeaf.h"

extern driverRecord_t ACCEL8_driver;
extern driverRecord_t ACCEL16_driver;
extern driverRecord_t ACCEL24_driver;
extern driverRecord_t ACCEL32_driver;
extern gmode_t ACCEL8_modes[15];
extern gmode_t ACCEL15_modes[15];
extern gmode_t ACCEL16_modes[15];
extern gmode_t ACCEL24_modes[15];
extern gmode_t ACCEL32_modes[15];

// The loaded accelerator driver, shared by the four drivers.
extern AF_devCtx* __DOV_afPtr;
// The packed routines of the last accelerated mode set, which the stubs call. The DirectDraw
// drivers keep their own copy: a context of each alive together runs its own routines.
extern DOVDC ACCEL_packedVecs;

inline constexpr uint32_t ACCEL_MULTIBUFFER_FLAG = 0x2000;  // in the accelerator's mode number
inline constexpr uint32_t ACCEL_LINEAR_FLAG = 0x4000;
inline constexpr uint32_t ACCEL_CLIP_FLAG = 0x4000;  // DC flag: the accelerator clips with the DC

int ACCEL_detect(int* driver, uint8_t* driverId);
void FindDriver(int* driver, uint8_t* driverId);
void ACCEL_useMode(modeEntry_t* availableModes, int mode, int row, gmode_t* mi);

int ACCEL8_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int ACCEL16_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int ACCEL24_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int ACCEL32_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int ACCEL8_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                      int numBuffers);
int ACCEL16_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                       int numBuffers);
int ACCEL24_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                       int numBuffers);
int ACCEL32_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                       int numBuffers);
void ACCEL8_initInternal(DOVDC* dc);
void ACCEL16_initInternal(DOVDC* dc);
void ACCEL24_initInternal(DOVDC* dc);
void ACCEL32_initInternal(DOVDC* dc);

int ACCEL_setMode(DOVDC* dc, int afMode, int16_t* oldMode, int32_t* textLines, int virtualX,
                  int virtualY, int numBuffers);
void ACCEL_restoreTextMode(DOVDC* dc);
int ACCEL_restoreGraphMode(DOVDC* dc);
void ACCEL_setActivePage(DOVDC* dc, int page);
void ACCEL_setVisualPage(DOVDC* dc, int page, int waitVRT);
void ACCEL_setDisplayStart(DOVDC* dc, int x, int y, int waitVRT);
void ACCEL_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT);
// `pal` holds {blue, green, red, x} entries in the DAC's width. With waitVRT at most `maxProg`
// entries go per call (0: all in one).
void ACCEL_blastPalette(const palette_t* pal, int num, int index, int maxProg, int waitVRT);
void ACCEL_saveVideoMemory(int afMode);
void ACCEL_restoreVideoMemory();

void ACCEL_setCursor(DOVDC* dc, const cursor_t* cursor);
void ACCEL_setCursorPos(DOVDC* dc, int x, int y);
void ACCEL_showCursor(DOVDC* dc, int visible);
void ACCEL_setCursorColor(DOVDC* dc, color_t color);

void ACCEL_setClipRect(DOVDC* dc, int left, int top, int right, int bottom);
void ACCEL_OFF_setClipRect(DOVDC* dc, int left, int top, int right, int bottom);
int ACCEL_makeOffscreenDC(DOVDC* dc);
int ACCEL_makeLinearOffscreenDC(DOVDC* dc);
int MakeOffscreenDC(DOVDC* dc);
AF_devCtx* DOV_getAFDC_();

// Attribute vectors (on the current context).
void ACCEL_setWriteMode(int mode);
void ACCEL_setPenStyle(int style);
void ACCEL_setPenBitmapPattern(const pattern_t* pat);
void ACCEL_setPenPixmapPattern(const pixpattern_t* pat);
void ACCEL_setLineStipple(uint32_t stipple);
void ACCEL_setLineStippleCount(uint32_t count);
void ACCEL_beginDirectAccess();
void ACCEL_endDirectAccess();
void ACCEL_beginPixel(DOVDC* dc);
void ACCEL_endPixel(DOVDC* dc);
void ACCEL_beginDirectAccessSLOW();
void ACCEL_endDirectAccessSLOW();
void ACCEL_beginPixelSLOW(DOVDC* dc);
void ACCEL_endPixelSLOW(DOVDC* dc);

// Drawing vectors and their off-screen twins (y plus the driver's OffscreenStartY).
#define ACCEL_VECTORS_(X)                                                                   \
  X(void, scanLine, (int y, int x1, int x2))                                                \
  X(void, pattScanLine, (int y, int x1, int x2))                                            \
  X(void, colorPattScanLine, (int y, int x1, int x2))                                       \
  X(void, fillRect, (int left, int top, int right, int bottom))                             \
  X(void, fillPattRect, (int left, int top, int right, int bottom))                         \
  X(void, fillColorPattRect, (int left, int top, int right, int bottom))                    \
  X(void, drawScanList, (int y, int count, const int16_t* scans))                           \
  X(void, drawPattScanList, (int y, int count, const int16_t* scans))                       \
  X(void, drawColorPattScanList, (int y, int count, const int16_t* scans))                  \
  X(void, line, (fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2))                           \
  X(void, stippleLine, (fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2))                    \
  X(void, trap, ())                                                                         \
  X(void, tri,                                                                              \
    (const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, fix32_t xOffset,        \
     fix32_t yOffset))                                                                      \
  X(void, quad,                                                                             \
    (const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, const fxpoint_t* v4,    \
     fix32_t xOffset, fix32_t yOffset))                                                     \
  X(void, putMonoImage,                                                                     \
    (DOVDC * dc, int x, int y, int byteWidth, int height, const uint8_t* image))            \
  X(void, bitBlt,                                                                           \
    (DOVDC * dc, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op, \
     int xDir, int yDir))
#define ACCEL_DECLARE_(ret, name, params) \
  ret ACCEL_##name params;                \
  ret ACCEL_OFF_##name params;
ACCEL_VECTORS_(ACCEL_DECLARE_)
#undef ACCEL_DECLARE_

void ACCEL_bitBltOff(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                     int dstTop, int op);
void ACCEL_srcTransBltOff(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, color_t transparent);
void ACCEL_dstTransBltOff(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, color_t transparent);
void ACCEL_bitBltLin(DOVDC* dst, DOVDC* src, int32_t srcOfs, int dstLeft, int dstTop, int dstRight,
                     int dstBottom, int op);
void ACCEL_srcTransBltLin(DOVDC* dst, DOVDC* src, int32_t srcOfs, int dstLeft, int dstTop,
                          int dstRight, int dstBottom, color_t transparent);
void ACCEL_dstTransBltLin(DOVDC* dst, DOVDC* src, int32_t srcOfs, int dstLeft, int dstTop,
                          int dstRight, int dstBottom, color_t transparent);
