// The GDI side of our Win32-style layer: device contexts of windows, of the screen and in
// memory; bitmaps and device-independent bitmap sections; copying and stretching between them
// and into a window's client area; logical palettes and the system palette of a palette screen;
// the screen's capabilities. What a window's client area receives is presented by the backend
// (the SDL2 window shows it, the headless backend captures it as a frame).
#pragma once

#include "platform/win32/types.h"

namespace win32 {

struct GdiObject {
  int stock = -1;
  virtual ~GdiObject() = default;
};

using HBITMAP = GdiObject*;
using HPALETTE = GdiObject*;

struct DeviceContext {
  HWND window = nullptr;  // null: the screen (or nothing, for a memory context)
  bool released = false;
  bool memory = false;              // made by CreateCompatibleDC
  HBITMAP bitmap = nullptr;         // memory contexts: the selected bitmap
  HPALETTE palette = nullptr;       // the selected logical palette (null: the default one)
  bool palette_background = false;  // selected with bForceBackground
  int stretch_mode = 1;             // BLACKONWHITE
  GdiObject* device = nullptr;      // a "DOVDIB" context: the description of its surface
  virtual ~DeviceContext() = default;
};

HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
HGDIOBJ GetStockObject(int index);

constexpr int DEFAULT_PALETTE = 15;

// --- Bitmaps --------------------------------------------------------------------------------

struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows top down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

// The header with room for a whole colour table; with BI_BITFIELDS the first three entries
// hold the red, green and blue masks as 32-bit words.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// Raster operations: only the plain copy is offered.
constexpr DWORD SRCCOPY = 0x00CC0020;

// Stretch modes. Every mode samples the nearest source pixel.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// A bitmap in the screen's format.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap whose pixels the caller reaches at *bits: 8 bits with a colour table, 16 bits
// (BI_RGB is 5:5:5; BI_BITFIELDS gives the masks), 24 or 32 bits. The section and offset
// arguments must be null and 0 (no file mapping). Rows are padded to 4 bytes.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
// Selects a bitmap into a memory context and returns the one it replaces; palettes go through
// SelectPalette. Null on failure (a bitmap can be selected into one context at a time).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Fails for a bitmap still selected into a context. A deleted palette is deselected wherever
// it was selected.
BOOL DeleteObject(HGDIOBJ object);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
// The query form only (bits null): with biBitCount 0 it fills in the header of the bitmap;
// otherwise, with BI_BITFIELDS, it writes the bitmap's channel masks into bmiColors. Returns 0
// when asked for pixels.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// Copies between memory contexts and into window contexts (or the screen, which shows nothing).
// Colours are converted between formats; onto a palette screen they map to the nearest system
// palette entry (an identical entry at the same index is preferred). Pixels outside either side
// are skipped. A window's client area is presented after every copy into it.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);

// --- The "DOVDIB" device ---------------------------------------------------------------------

// A device context over pixels the caller owns (the graphics library's full-screen surfaces):
// CreateDC("DOVDIB", null, null, &info). The header is top down (negative height) with 8, 16,
// 24 or 32 bits; its image size is the pitch times the height; 16, 24 and 32 bits take
// BI_BITFIELDS masks (16 without them is 5:5:5, 24 and 32 are blue, green, red in byte order);
// 8 bits take the colour table. BitBlt, StretchBlt and FillRect reach it as a source and as a
// destination, clipped to its surface.
struct DOVDIBINFO {
  BITMAPINFO info;
  void* surface;
};

// Escape codes of the device: the surface moved (input: the new address, a native pointer);
// the colour table changed (input: 256 RGBQUADs, 1024 bytes).
constexpr int DOVDIB_SETSURFACE = 42;
constexpr int DOVDIB_SETCOLORS = 43;

// Null for another driver name or a bad description.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);
// 1 when the escape was applied; 0 for another code, a wrong input size or another context.
int Escape(HDC hdc, int code, int inSize, LPCSTR in, void* out);

// --- Brushes ------------------------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF color);
// On a control's context: the control shows the rectangle (its client coordinates) filled
// with the brush's colour, in place of what was filled before. A "DOVDIB" context gets the
// rectangle filled, clipped to its surface. Other contexts show nothing.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// --- Palettes -------------------------------------------------------------------------------

struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[256];
};

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

constexpr UINT SYSPAL_ERROR = 0;
constexpr UINT SYSPAL_STATIC = 1;
constexpr UINT SYSPAL_NOSTATIC = 2;

HPALETTE CreatePalette(const LOGPALETTE* log);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
// On a palette screen: maps the selected palette into the system palette. In the foreground
// (the context's window is active, or the screen's own context) entries with PC_RESERVED or
// PC_NOCOLLAPSE take a free system entry each (their own index when it is free), others reuse
// an identical colour first; in the background every entry maps to the nearest colour.
// Returns the number of system entries that changed; 0 on other screens.
UINT RealizePalette(HDC hdc);
// Replaces PC_RESERVED entries of a logical palette; when it is the foreground palette the
// system palette (and every window shown through it) changes at once.
BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL UnrealizeObject(HGDIOBJ object);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// Palette screens only (0 elsewhere).
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);
// Static use keeps the 20 static colours (entries 0-9 and 246-255); no-static use frees all
// but black (0) and white (255). SYSPAL_ERROR on screens without a palette.
UINT SetSystemPaletteUse(HDC hdc, UINT use);
UINT GetSystemPaletteUse(HDC hdc);

}  // namespace win32
