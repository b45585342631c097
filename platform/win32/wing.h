// WinG: the older way to blit device-independent bitmaps to windows, as the module
// "wing32.dll" offers it (reach these through LoadLibrary and GetProcAddress, as a program on a
// system without bitmap sections would). Its bitmaps have 8 bits per pixel.
#pragma once

#include "platform/win32/gdi.h"

namespace win32 {

HDC WinGCreateDC();
// An 8-bit bitmap whose pixels the caller reaches at *bits; null for other depths.
HBITMAP WinGCreateBitmap(HDC hdc, const BITMAPINFO* info, void** bits);
UINT WinGSetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
BOOL WinGBitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY);
BOOL WinGStretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                    int srcWidth, int srcHeight);

using WinGCreateDC_t = HDC (*)();
using WinGCreateBitmap_t = HBITMAP (*)(HDC, const BITMAPINFO*, void**);
using WinGSetDIBColorTable_t = UINT (*)(HDC, UINT, UINT, const RGBQUAD*);
using WinGBitBlt_t = BOOL (*)(HDC, int, int, int, int, HDC, int, int);
using WinGStretchBlt_t = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int);

}  // namespace win32
