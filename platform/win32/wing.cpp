// WinG on top of our GDI: the same bitmaps and copies, restricted to 8-bit bitmaps.
#include "platform/win32/wing.h"

namespace win32 {

// Forwards each WinG call to the matching GDI function, so its device contexts and bitmaps are
// ordinary GDI objects. Both copy calls fix the raster operation to SRCCOPY.
HDC WinGCreateDC() { return CreateCompatibleDC(nullptr); }

HBITMAP WinGCreateBitmap(HDC hdc, const BITMAPINFO* info, void** bits) {
  // Cleared first so a caller does not keep an old pixel pointer when the depth check below fails.
  if (bits) *bits = nullptr;
  if (!info || info->bmiHeader.biBitCount != 8) return nullptr;
  return CreateDIBSection(hdc, info, DIB_RGB_COLORS, bits, nullptr, 0);
}

UINT WinGSetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  return SetDIBColorTable(hdc, start, count, colors);
}

BOOL WinGBitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY) {
  return BitBlt(dst, x, y, width, height, src, srcX, srcY, SRCCOPY);
}

BOOL WinGStretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                    int srcWidth, int srcHeight) {
  return StretchBlt(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, SRCCOPY);
}

}  // namespace win32
