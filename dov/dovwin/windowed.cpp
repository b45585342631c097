// The windowed driver and the bitmap sections of memory contexts.
#include "dov/dovwin/windowed.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dov/dovwin/libraries.h"
#include "dov/internal.h"
#include "dov/palette.h"

// DOVWIN_install registers this record as the windowed driver; WINDC_initDriver then fills in each
// context.
const driverRecord_t WINDC_driver = DOV_makeDriverRecord(
    "WINDC.DRV", "Windowed device context driver", 0, nullptr, WINDC_initDriver);

namespace {

using win32::HDC;
using win32::HWND;

DOVWinState& S() { return DOVWIN_state; }

HDC hdcOf(const DOVDC* dc) { return static_cast<HDC>(dc->hdc); }
HWND hwndOf(const DOVDC* dc) { return static_cast<HWND>(dc->hwnd); }

// The memory context whose surface starts at `surface` (the copy slots are handed the surface).
const DOVDC* memoryContextOf(const void* surface) {
  // The current context is checked first through its working copy __DOV_dc, then the list of
  // memory contexts is walked. The match is on the exact start address, so a pointer into the
  // middle of a surface finds nothing and yields null.
  if (__DOV_dcPtr && __DOV_dc.deviceType == DOV_MEMORY_DC && __DOV_dc.surface == surface)
    return &__DOV_dc;
  if (!__DOV_memDCList) return nullptr;
  for (void* n = LST_first_(__DOV_memDCList); n; n = LST_next_(n)) {
    auto* dc = static_cast<const DOVDC*>(n);
    if (dc->surface == surface) return dc;
  }
  return nullptr;
}

// Undoes WINDC_initDriver for one context. The state block is shared by all windowed contexts and
// counted, so it is freed only when the last one goes; the palette and device context belong to
// this context alone.
void destroyWinDC(DOVDC* dc) {
  dispBlock_t*& g = DOV_state.g_state[DOV_MODULE_WINDC];
  if (--dc->v->refCount == 0) {
    // The context must still point at the shared block, because the next line frees the block
    // through the global pointer.
    if (dc->v != g) DOV_fatalError("Internal error: dc->v != g_state!\n");
    DOV_free(g);
    g = nullptr;
  }
  if (dc->hpal) win32::DeleteObject(static_cast<win32::HPALETTE>(dc->hpal));
  dc->hpal = nullptr;
  win32::ReleaseDC(hwndOf(dc), hdcOf(dc));
  dc->hdc = nullptr;
}

// The highest colour value for a depth: 8 gives 255 and 24 gives 0xFFFFFF. Depth 32 has its own
// case because shifting a 32-bit value by 32 is undefined, and depths outside 1 to 32 give 0.
color_t maxColorOf(int bits) {
  switch (bits) {
    case 15: return 0x7FFF;
    case 32: return 0xFFFFFFFFu;
    default: return bits >= 1 && bits < 32 ? (color_t{1} << bits) - 1 : 0;
  }
}

// The screen's depth and, above 8 bits, the standard pixel format its channel masks name.
void findPixelFormat(DOVDC* dc, HDC hdc) {
  gmode_t& mi = dc->mi;
  mi.bitsPerPixel = win32::GetDeviceCaps(hdc, win32::BITSPIXEL);
  mi.numberOfPlanes = win32::GetDeviceCaps(hdc, win32::PLANES);
  // Palette depths have no channel masks, so the format and mask fields are left as they were.
  if (mi.bitsPerPixel <= 8) return;
  win32::BITMAPINFO bi{};
  bi.bmiHeader = {40, 1, 1, 1, static_cast<win32::WORD>(mi.bitsPerPixel), win32::BI_BITFIELDS, 0,
                  0,  0, 0, 0};
  uint32_t red = 0;
  // A 1x1 bitmap compatible with the screen shares its pixel layout. GetDIBits without a bit
  // buffer fills in the header and colour table, and with BI_BITFIELDS the first table entry is
  // the red mask. If any of this fails, red stays 0 and the switch falls to its default formats.
  if (win32::HBITMAP probe = win32::CreateCompatibleBitmap(hdc, 1, 1)) {
    if (win32::GetDIBits(hdc, probe, 0, 1, nullptr, &bi, win32::DIB_RGB_COLORS))
      std::memcpy(&red, bi.bmiColors, sizeof red);
    win32::DeleteObject(probe);
  }
  int format;
  switch (mi.bitsPerPixel) {
    case 16:
      // Windows reports both 5-5-5 and 5-6-5 as 16 bits, so the red mask has to tell them apart:
      // 0xF800 means 5-6-5. Anything else is taken as 5-5-5 and the depth is lowered to 15, which
      // gives a maxColor of 0x7FFF later.
      format = red == 0xF800 ? DOV_pf565 : DOV_pf555;
      if (format == DOV_pf555) mi.bitsPerPixel = 15;
      break;
    case 24: format = red == 0xFF ? DOV_pfBGR24 : DOV_pfRGB24; break;
    default:
      format = red == 0xFF         ? DOV_pfABGR32
               : red == 0xFF000000 ? DOV_pfRGBA32
               : red == 0xFF00     ? DOV_pfBGRA32
                                   : DOV_pfARGB32;
      break;
  }
  dc->pf = __DOV_pixelFormats[format];
  const pixel_format_t& pf = dc->pf;
  // Counting the set bits gives the width of a channel wherever its mask sits in the word, so a
  // five-bit mask yields 5.
  mi.redMaskSize = std::popcount(pf.redMask), mi.redFieldPosition = pf.redPos;
  mi.greenMaskSize = std::popcount(pf.greenMask), mi.greenFieldPosition = pf.greenPos;
  mi.blueMaskSize = std::popcount(pf.blueMask), mi.blueFieldPosition = pf.bluePos;
  mi.rsvdMaskSize = std::popcount(pf.rsvdMask), mi.rsvdFieldPosition = pf.rsvdPos;
}

// Windows reserves the first ten and last ten entries of a 256-colour system palette, indices 0 to
// 9 and 246 to 255.
bool isStaticIndex(int i) { return i < 10 || i > 245; }

win32::PALETTEENTRY entryOf(const palette_t& c, win32::BYTE flags) {
  return {c.red, c.green, c.blue, flags};
}

// Size of the bits in bytes. A positive sizeImage is trusted; otherwise rows are padded to 4
// bytes, so 3 pixels of 24 bits are 72 bits, three 32-bit words, 12 bytes a row. A negative height
// marks a top-down bitmap and counts by its magnitude.
int32_t imageBytes(const dibHeader_t* info) {
  if (info->sizeImage > 0) return info->sizeImage;
  const int32_t rows = info->height < 0 ? -info->height : info->height;
  return ((info->width * info->bitCount + 31) / 32) * 4 * rows;
}

win32::BITMAPINFO bitmapInfoOf(const dibHeader_t* info) {
  // The colour table is copied as raw bytes, so the two arrays must have the same size.
  static_assert(sizeof(dibHeader_t::colors) == sizeof(win32::BITMAPINFO::bmiColors));
  win32::BITMAPINFO bi{};
  // clang-format off
  bi.bmiHeader = {static_cast<win32::DWORD>(info->size), info->width, info->height,
                  static_cast<win32::WORD>(info->planes), static_cast<win32::WORD>(info->bitCount),
                  static_cast<win32::DWORD>(info->compression), static_cast<win32::DWORD>(info->sizeImage),
                  info->xPelsPerMeter, info->yPelsPerMeter, static_cast<win32::DWORD>(info->clrUsed),
                  static_cast<win32::DWORD>(info->clrImportant)};
  // clang-format on
  std::memcpy(bi.bmiColors, info->colors, sizeof bi.bmiColors);
  return bi;
}

}  // namespace

int WINDC_initDriver(DOVDC* dc, int, int, void* hwnd, int, int, int) {
  HWND window = static_cast<HWND>(hwnd);
  win32::RECT client{};
  if (!window || !win32::GetClientRect(window, &client)) {
    __DOV_result = grInvalidDC;
    return 0;
  }
  dispBlock_t*& g = DOV_state.g_state[DOV_MODULE_WINDC];
  // The first windowed context creates the shared block and later ones reuse it.
  if (!g) g = static_cast<dispBlock_t*>(DOV_calloc(1, sizeof(dispBlock_t)));
  if (!g) {
    __DOV_result = grNoMem;
    return 0;
  }
  HDC hdc = win32::GetDC(window);
  if (!hdc) {
    // Only a block that no context uses may be dropped here; with a count above 0, other windows
    // still depend on it.
    if (g->refCount == 0) {
      DOV_free(g);
      g = nullptr;
    }
    __DOV_result = grInvalidDC;
    return 0;
  }
  dc->v = g;
  // From here on nothing returns failure, so the count needs no undoing. destroyWinDC takes it
  // back.
  ++g->refCount;
  g->destroy = destroyWinDC;
  dc->hwnd = hwnd;
  dc->hpal = nullptr;
  dc->hdc = hdc;
  dc->sysColorState = 0;
  dc->inactiveState = 0;
  dc->deviceType = DOV_WINDOWED_DC;
  dc->packedAccess = 0;
  // A window has no surface that can be addressed directly, so drawing goes through the device
  // context.
  dc->surface = nullptr;
  gmode_t& mi = dc->mi;
  // The resolution fields hold the last coordinate, not the size: a client area 640 wide gives
  // 639.
  mi.xRes = client.right - client.left - 1;
  mi.yRes = client.bottom - client.top - 1;
  // Must run before maxColor is computed, because it sets bitsPerPixel and may lower 16 to 15.
  findPixelFormat(dc, hdc);
  mi.maxPage = 0;
  mi.bytesPerLine = 0;
  mi.pageSize = 0;
  mi.aspectRatio = win32::GetDeviceCaps(hdc, win32::ASPECTY) * 100;
  mi.maxColor = maxColorOf(mi.bitsPerPixel);
  dc->getWinDC = WINDC_getWinDC;
  dc->getDefaultPalette = WINDC_getDefaultPalette;
  dc->realizePalette = WINDC_realizePalette;
  dc->setClipRect = DRV_setClipRect;
  dc->putImage = WINDC_putImage;
  dc->stretchBlt1x2 = WINDC_stretchBlt1x2;
  dc->stretchBlt2x2 = WINDC_stretchBlt2x2;
  dc->stretchBlt = WINDC_stretchBlt;
  dc->translateImage = WINDC_translateImage;
  return 1;
}

void* WINDC_getWinDC(DOVDC* dc) { return dc->hdc; }

// Returns a static buffer that the next call overwrites and the caller must not free. It holds the
// halftone colours, with the system's own colours in the static positions when they can be read.
palette_t* WINDC_getDefaultPalette(DOVDC*) {
  // A copy: the library's halftone palette itself stays as it is for halftoning.
  static palette_t pal[256];
  std::copy(__DOV_halftonePal.begin(), __DOV_halftonePal.end(), pal);
  if (HDC screen = win32::GetDC(nullptr)) {
    win32::PALETTEENTRY sys[256];
    // A screen without a system palette returns 0 entries, and the halftone colours then stand
    // unchanged.
    if (win32::GetSystemPaletteEntries(screen, 0, 256, sys) == 256) {
      for (int i = 0; i < 256; ++i)
        if (isStaticIndex(i)) pal[i] = {sys[i].peBlue, sys[i].peGreen, sys[i].peRed, 0};
    }
    win32::ReleaseDC(nullptr, screen);
  }
  return pal;
}

// Puts colours into the window's logical palette, either by animating the existing one or by
// building a new one. pal is the whole 256-entry table, indexed by absolute position rather than
// from index, and its entries 0 and 255 are overwritten with black and white when the window is
// active.
void WINDC_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT) {
  DOVDC& c = DOV_live_(dc);
  if (!pal || index < 0 || index > 255) return;
  // Keeps the range inside the table: index 250 with num 20 leaves 6 entries.
  num = std::clamp(num, 0, 256 - index);
  HDC screen = win32::GetDC(nullptr);
  const int inactive = win32::GetActiveWindow() != hwndOf(&c) ? 1 : 0;
  const int noStatic = win32::GetSystemPaletteUse(screen) == win32::SYSPAL_NOSTATIC ? 1 : 0;
  HDC hdc = hdcOf(&c);
  // While another window is active only the two state fields are updated. The recorded inactive
  // state then fails the comparison below, so the first call after activation builds a new
  // palette.
  if (!inactive) {
    // Animating needs a palette made under the same conditions: the window was active last time
    // and the use of static colours has not changed. A waitVRT of -1 forces a rebuild.
    if (c.hpal && c.inactiveState == inactive && c.sysColorState == noStatic && waitVRT != -1) {
      win32::PALETTEENTRY changed[256] = {};
      for (int i = index; i < index + num; ++i) changed[i] = entryOf(pal[i], win32::PC_RESERVED);
      pal[0] = {0, 0, 0, pal[0].alpha};
      pal[255] = {255, 255, 255, pal[255].alpha};
      changed[0] = {0, 0, 0, 0};
      changed[255] = {255, 255, 255, 0};
      win32::SelectPalette(hdc, static_cast<win32::HPALETTE>(c.hpal), win32::FALSE);
      // AnimatePalette changes only entries created with PC_RESERVED, so static entries stored
      // with flag 0 keep their colours. Only the range from index is sent.
      win32::AnimatePalette(static_cast<win32::HPALETTE>(c.hpal), static_cast<win32::UINT>(index),
                            static_cast<win32::UINT>(num), changed + index);
      win32::RealizePalette(hdc);
    } else {
      // A rebuild uses all 256 entries of pal, whatever index and num say.
      win32::LOGPALETTE lp{};
      lp.palVersion = 0x300;
      lp.palNumEntries = 256;
      if (__DOV_isBackground == 0 && !noStatic) {
        // The desktop keeps its static colours where they are.
        win32::GetSystemPaletteEntries(screen, 0, 256, lp.palPalEntry);
        for (int i = 0; i < 256; ++i)
          lp.palPalEntry[i] = isStaticIndex(i) ? win32::PALETTEENTRY{lp.palPalEntry[i].peRed,
                                                                     lp.palPalEntry[i].peGreen,
                                                                     lp.palPalEntry[i].peBlue, 0}
                                               : entryOf(pal[i], win32::PC_RESERVED);
      } else {
        for (int i = 0; i < 256; ++i) {
          // With the background flag at 2, the static positions take their colours from pal but
          // are not reserved, so later animation leaves them alone.
          bool fixed = __DOV_isBackground == 2 && isStaticIndex(i);
          lp.palPalEntry[i] = entryOf(pal[i], fixed ? 0 : win32::PC_RESERVED);
        }
      }
      // The ends are forced to black and white in the caller's table as well as in the new
      // palette, so the two agree.
      pal[0] = {0, 0, 0, pal[0].alpha};
      pal[255] = {255, 255, 255, pal[255].alpha};
      lp.palPalEntry[0] = {0, 0, 0, lp.palPalEntry[0].peFlags};
      lp.palPalEntry[255] = {255, 255, 255, lp.palPalEntry[255].peFlags};
      if (c.hpal) win32::DeleteObject(static_cast<win32::HPALETTE>(c.hpal));
      c.hpal = win32::CreatePalette(&lp);
      win32::SelectPalette(hdc, static_cast<win32::HPALETTE>(c.hpal), win32::FALSE);
      win32::RealizePalette(hdc);
    }
  }
  // Recorded on every path, including the inactive one, for the comparison on the next call.
  c.inactiveState = inactive;
  c.sysColorState = noStatic;
  win32::ReleaseDC(nullptr, screen);
}

void WINDC_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                    int, const void* source, int) {
  // The caller passes a surface address, but the blit needs a device context, so the owning memory
  // context is looked up. Without one, or when its bitmap is plain memory with no device context,
  // nothing is drawn.
  const DOVDC* src = memoryContextOf(source);
  if (!src || !src->hdc) return;
  HDC dst = hdcOf(&DOV_live_(dc));
  // right and bottom are exclusive: left 10 and right 50 copy 40 columns. The copy is a plain one
  // whatever operation was asked for.
  if (__DOV_bltType == 0) {
    win32::BitBlt(dst, dstLeft, dstTop, right - left, bottom - top, hdcOf(src), left, top,
                  win32::SRCCOPY);
  } else if (__DOV_bltType == 1 && S().pWinGBitBlt) {
    S().pWinGBitBlt(dst, dstLeft, dstTop, right - left, bottom - top, hdcOf(src), left, top);
  }
}

void WINDC_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                          int dstTop, int op, const void* surface, int bytesPerLine, int,
                          const palette_t*, const pixel_format_t*) {
  // The palette and pixel format arguments are not used; with BitBlt, GDI converts between the
  // formats of the two device contexts.
  WINDC_putImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine);
}

void WINDC_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                      int dstTop, fix32_t zoomX, fix32_t zoomY, const palette_t*, int) {
  // Zoom is 16.16 fixed point. The size is raised to 16.16, multiplied in 64 bits and rounded
  // twice, first back to 16.16 and then to whole pixels: 5 at 0x18000 (1.5) is 7.5 and becomes 8.
  auto scaled = [](int size, fix32_t zoom) {
    int64_t v = ((static_cast<int64_t>(size) << 16) * zoom + 0x8000) >> 16;
    return static_cast<int>((v + 0x8000) >> 16);
  };
  const int w = right - left, h = bottom - top;
  const int dw = scaled(w, zoomX), dh = scaled(h, zoomY);
  HDC to = hdcOf(&DOV_live_(dst));
  const DOVDC& from = DOV_live_(src);
  if (__DOV_bltType == 0) {
    // COLORONCOLOR drops surplus pixels instead of combining them, so shrinking brings in no
    // blended colours.
    win32::SetStretchBltMode(to, win32::COLORONCOLOR);
    // The factors scale only the size; dstLeft and dstTop are used as given.
    win32::StretchBlt(to, dstLeft, dstTop, dw, dh, hdcOf(&from), left, top, w, h, win32::SRCCOPY);
  } else if (__DOV_bltType == 1 && S().pWinGStretchBlt && from.mi.bitsPerPixel == 8) {
    S().pWinGStretchBlt(to, dstLeft, dstTop, dw, dh, hdcOf(&from), left, top, w, h);
  }
}

void WINDC_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  // 0x10000 is 1.0 and 0x20000 is 2.0, so 320x200 is drawn as 320x400.
  WINDC_stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, 0x10000, 0x20000, pal,
                   idPal);
}

void WINDC_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  WINDC_stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, 0x20000, 0x20000, pal,
                   idPal);
}

// Realizes the context's palette through a temporary device context and returns how many system
// entries changed. A 0 can also mean that there is no palette or no device context.
int DOV_activatePalette(DOVDC* dc, bool unrealize) {
  const DOVDC& c = DOV_live_(dc);
  auto* pal = static_cast<win32::HPALETTE>(c.hpal);
  if (!pal) return 0;
  HDC hdc = win32::GetDC(hwndOf(&c));
  if (!hdc) return 0;
  // Makes the next realization map the palette from scratch instead of reusing its earlier
  // mapping.
  if (unrealize) win32::UnrealizeObject(pal);
  win32::HPALETTE old = win32::SelectPalette(hdc, pal, win32::FALSE);
  int changed = static_cast<int>(win32::RealizePalette(hdc));
  // The previous palette is selected back before the device context is released, so ours does not
  // stay selected in it.
  if (old) win32::SelectPalette(hdc, old, win32::FALSE);
  win32::ReleaseDC(hwndOf(&c), hdc);
  return changed;
}

// Selects and realizes the palette again on the context's own device context. The second argument
// is ignored, and a context without a palette is left alone.
void DOV_setWinDC(DOVDC* dc, void*) {
  const DOVDC& c = DOV_live_(dc);
  if (c.deviceType != DOV_WINDOWED_DC || !c.hpal) return;
  win32::SelectPalette(hdcOf(&c), static_cast<win32::HPALETTE>(c.hpal), win32::FALSE);
  win32::RealizePalette(hdcOf(&c));
}

void DOV_resizeWinDC(DOVDC* dc) {
  DOVDC& c = DOV_live_(dc);
  win32::RECT r{};
  if (c.deviceType != DOV_WINDOWED_DC || !win32::GetClientRect(hwndOf(&c), &r)) return;
  // As in WINDC_initDriver these are last coordinates, while size and the viewport take the full
  // extent: a client area of 800x600 gives 799 and 599 here but 800 and 600 below.
  c.mi.xRes = r.right - r.left - 1;
  c.mi.yRes = r.bottom - r.top - 1;
  c.size = {0, 0, r.right - r.left, r.bottom - r.top};
  DOV_setViewportDC(dc, 0, 0, r.right - r.left, r.bottom - r.top);
}

void DOV_clearSystemPalette() {
  win32::LOGPALETTE lp{};
  lp.palVersion = 0x300;
  lp.palNumEntries = 256;
  // PC_NOCOLLAPSE gives each entry a system slot of its own; without it all 256 blacks would be
  // matched to a single existing black.
  for (auto& e : lp.palPalEntry) e = {0, 0, 0, win32::PC_NOCOLLAPSE};
  win32::HPALETTE black = win32::CreatePalette(&lp);
  HDC screen = win32::GetDC(nullptr);
  if (black && screen) {
    win32::HPALETTE old = win32::SelectPalette(screen, black, win32::FALSE);
    win32::RealizePalette(screen);
    if (old) win32::SelectPalette(screen, old, win32::FALSE);
  }
  // Either handle may be null after a failure, so each is released separately. The palette is no
  // longer selected by now.
  if (black) win32::DeleteObject(black);
  if (screen) win32::ReleaseDC(nullptr, screen);
}

// Gives a memory context its pixels and returns their size in bytes, or 0 with __DOV_result set to
// grNoMem. The bits come from plain memory, a WinG bitmap or a DIB section, depending on
// __DOV_bltType, the full-screen flag and the depth.
int32_t DOV_allocateDIB_(DOVDC* dc, const dibHeader_t* info) {
  const int32_t bytes = imageBytes(info);
  if (bytes <= 0) {
    __DOV_result = grNoMem;
    return 0;
  }
  win32::BITMAPINFO bi = bitmapInfoOf(info);
  void* bits = nullptr;
  if (__DOV_bltType == 1 && (__DOV_fullScreen || info->bitCount > 8)) {
    // WinG has no bitmap for this: plain memory, marked as the library's by the bitmap word.
    bits = DOV_malloc(static_cast<size_t>(bytes));
    if (!bits) {
      __DOV_result = grNoMem;
      return 0;
    }
    dc->hdc = nullptr;
    // Storing the same address here and in surface is how DOV_freeDIB_ recognises memory it has to
    // free itself.
    dc->hwnd = bits;
  } else {
    HDC hdc = nullptr;
    win32::HBITMAP bitmap = nullptr;
    if (__DOV_bltType == 1) {
      hdc = S().pWinGCreateDC ? S().pWinGCreateDC() : nullptr;
      if (hdc) bitmap = S().pWinGCreateBitmap(hdc, &bi, &bits);
    } else if (S().pCreateDIBSection || LoadCreateDIBSection()) {
      hdc = win32::CreateCompatibleDC(nullptr);
      if (hdc) bitmap = S().pCreateDIBSection(hdc, &bi, win32::DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (!bitmap) {
      if (hdc) win32::DeleteDC(hdc);
      __DOV_result = grNoMem;
      return 0;
    }
    // Blits from this device context read the bitmap selected into it, so the selection lasts
    // until DOV_freeDIB_ deletes the device context.
    win32::SelectObject(hdc, bitmap);
    dc->hdc = hdc;
    dc->hwnd = bitmap;
  }
  dc->surface = bits;
  std::memset(bits, 0, static_cast<size_t>(bytes));
  return bytes;
}

void DOV_freeDIB_(DOVDC* dc) {
  // A device context means a GDI or WinG bitmap, whose bits go away with the bitmap, so surface is
  // only cleared and not freed.
  if (dc->hdc) {
    win32::DeleteDC(hdcOf(dc));  // deselects the bitmap
    if (dc->hwnd) win32::DeleteObject(static_cast<win32::HBITMAP>(dc->hwnd));
    dc->surface = nullptr;
  } else if (dc->hwnd && dc->hwnd == dc->surface) {
    DOV_free(dc->surface);
    dc->surface = nullptr;
  }
  // Clearing both handles makes a second call do nothing.
  dc->hdc = nullptr;
  dc->hwnd = nullptr;
}

void DOV_setDIBColorTable_(DOVDC* dc, int index, int num, const palette_t* entries) {
  if (!entries || index < 0 || index > 255 || num <= 0) return;
  num = std::min(num, 256 - index);
  win32::RGBQUAD quads[256];
  // Unlike in WINDC_realizePalette, entries[0] is the colour for position index, not for position
  // 0. At most 256 - index entries are used, so index 250 with num 10 sets 6.
  for (int i = 0; i < num; ++i) quads[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
  const auto start = static_cast<win32::UINT>(index), count = static_cast<win32::UINT>(num);
  if (__DOV_bltType == 0 && S().pSetDIBColorTable) {
    S().pSetDIBColorTable(hdcOf(dc), start, count, quads);
  } else if (__DOV_bltType == 1 && S().pWinGSetDIBColorTable) {
    S().pWinGSetDIBColorTable(hdcOf(dc), start, count, quads);
  }
}

void DOV_desktopPalette_(palette_t* local) {
  HDC screen = win32::GetDC(nullptr);
  if (!screen) return;
  // On deeper screens there are no reserved colours, and local is left as it is.
  if (win32::GetDeviceCaps(screen, win32::BITSPIXEL) <= 8) {
    if (win32::GetSystemPaletteUse(screen) != win32::SYSPAL_NOSTATIC && __DOV_isBackground == 0) {
      win32::PALETTEENTRY sys[256];
      // Only the two static ranges are read. The middle of sys stays unset, and the loop skips it.
      win32::GetSystemPaletteEntries(screen, 0, 10, sys);
      win32::GetSystemPaletteEntries(screen, 246, 10, sys + 246);
      for (int i = 0; i < 256; ++i)
        if (isStaticIndex(i)) local[i] = {sys[i].peBlue, sys[i].peGreen, sys[i].peRed, 0};
    } else {
      // When the static colours are given up or the application is in the background, only the
      // black and white ends are fixed.
      local[0] = {0, 0, 0, 0};
      local[255] = {255, 255, 255, 0};
    }
  }
  win32::ReleaseDC(nullptr, screen);
}
