// The unchained 256-colour VGA modes 6-9 ("VGAX.DRV", Mode X): their mode table and the register
// program that turns BIOS mode 13h into the planar layout (pixel x in plane x mod 4 at byte
// x / 4 of an 80-byte row), so that several pages fit in video memory.
#pragma once

#include <cstdint>

#include "dov/dov.h"

constexpr int VGAX_FIRST_MODE = 6;
constexpr int VGAX_MODE_COUNT = 4;
extern gmode_t VGAX_modes[VGAX_MODE_COUNT];

// A CRTC program: the miscellaneous-output value, then index/value pairs.
struct VGAX_tweak_t {
  uint8_t misc;
  int count;
  const uint8_t (*regs)[2];
};
// Indexed by mode number (6-9).
const VGAX_tweak_t* VGAX_tweaks(int mode);

// After BIOS mode 13h: chain-4 off, the mode's timing and addressing, and the sequencer index
// left on the map mask so drawing writes only 3C5h to choose planes. A mode outside 6-9 is
// refused (false) and nothing is written.
bool EnterModeX(int mode);

extern driverRecord_t VGAX_driver;

// Driver entries.
int VGAX_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int VGAX_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                    int numBuffers);
int VGAX_restoreGraphMode(DOVDC* dc);
void VGAX_restoreTextMode(DOVDC* dc);
palette_t* VGAX_getDefaultPalette(DOVDC* dc);
void VGAX_initInternal(DOVDC* dc);

// Edge masks of a 4-pixel group: planes from x to the group's end, and from its start to x.
extern const uint8_t VGAX_leftMask[4];
extern const uint8_t VGAX_rightMask[4];

// Where a pixel lies: its byte in the video window (the active page's offset included) and its
// plane. A negative x belongs to the group on its left.
struct VGAX_address_t {
  int32_t offset;
  int plane;
};
VGAX_address_t VGAX_pixelAddr(int x, int y);
VGAX_address_t VGAX_pixelAddrESBX(const DOVDC* dc, int x, int y);

// The graphics controller's programs. Drawing brackets nest: the drawing program (the write
// mode as the controller's function, read mode 1, no colour compare) goes in at the first
// level and the plain one back when the count returns to 0.
void VGAX_beginDrawing();
void VGAX_endDrawing();
void VGAX_beginPixel(DOVDC* dc);
void VGAX_endPixel(DOVDC* dc);
void VGAX_restoreController(DOVDC* dc);

// Drawing on the planes, on the current context unless one is given.
color_t VGAX_getPixel(int x, int y);
void VGAX_putPixel(int x, int y);
void VGAX_ditherPixel(int x, int y);
void VGAX_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op);
void VGAX_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX, int op);
void VGAX_scanLine(int y, int x1, int x2);
void VGAX_fillRect(int left, int top, int right, int bottom);
void VGAX_drawScanList(int y, int count, const int16_t* scans);
void VGAX_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void VGAX_ellipse(int left, int top, int A, int B, int clip);
void VGAX_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image);
void VGAX_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* andMask,
                        const uint8_t* xorMask, color_t color);
void VGAX_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                   int op, const void* image, int imageBytesPerLine);
int32_t VGAX_divotSize(DOVDC* dc, int left, int top, int right, int bottom);
void VGAX_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                            color_t transparent);
void VGAX_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                            color_t transparent);
void VGAX_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                          const uint32_t* repeats);
void VGAX_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source);
