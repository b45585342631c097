// Windowed contexts: the windowed driver, whose context stands for a window's client area and
// copies or stretches other contexts into it through GDI (or WinG where there are no bitmap
// sections), with the screen's pixel format and, on palette screens, a realised logical
// palette; and the bitmap sections that memory contexts keep their pixels in.
#pragma once

#include "dov/dov.h"

extern const driverRecord_t WINDC_driver;

int WINDC_initDriver(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX, int virtualY,
                     int numBuffers);
void* WINDC_getWinDC(DOVDC* dc);
palette_t* WINDC_getDefaultPalette(DOVDC* dc);
void WINDC_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT);
// Copy from the memory context whose surface is `source` (coordinates of both contexts'
// devices); the pixels keep their values, GDI converts them.
void WINDC_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                    int op, const void* source, int sourceBytesPerLine);
void WINDC_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                          int dstTop, int op, const void* surface, int bytesPerLine,
                          int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf);
void WINDC_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                      int dstTop, fix32_t zoomX, fix32_t zoomY, const palette_t* pal, int idPal);
void WINDC_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, const palette_t* pal, int idPal);
void WINDC_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, const palette_t* pal, int idPal);

// Realises the context's logical palette in its window's device context; the number of system
// palette entries that changed.
int DOV_activatePalette(DOVDC* dc, bool unrealize);
void DOV_setWinDC(DOVDC* dc, void* hdc);
// Takes the window's new client size.
void DOV_resizeWinDC(DOVDC* dc);
// Empties the system palette so that the next realisation takes every entry.
void DOV_clearSystemPalette();

// Surfaces of memory contexts: a bitmap section (or WinG bitmap, or plain memory where WinG has
// no bitmap for it) of the described size, cleared; the bytes, or 0 with -10.
int32_t DOV_allocateDIB_(DOVDC* dc, const dibHeader_t* info);
void DOV_freeDIB_(DOVDC* dc);
// The colour table of a memory context's bitmap.
void DOV_setDIBColorTable_(DOVDC* dc, int index, int num, const palette_t* entries);
// The desktop's static colours into a colour table, on a palette screen outside full screen.
void DOV_desktopPalette_(palette_t* local);
