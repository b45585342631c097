// BMP files into memory, capture and saving. A BMP file is outside input: sizes are bounded and
// computed without overflow, colour counts are clamped to the depth's palette, and a short read
// anywhere is an invalid file.
#include "dov/bmp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dov/bytes.h"
#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/internal.h"

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

void closeFile(FILE* f) { DOV_state.fileio.fclose(f); }

FILE* refuse(FILE* f, int code) {
  if (f) closeFile(f);
  __DOV_result = code;
  return nullptr;
}

// Opens the file and checks both headers.
FILE* openBitmapFile(const char* name, uint8_t* fileHeader, uint8_t* info) {
  __DOV_result = grOK;
  FILE* f = DOV_openFile_("BITMAPS\\", name, "rb");
  if (!f) return refuse(nullptr, grBitmapNotFound);
  if (!DOV_readAll_(f, fileHeader, kFileHeader) || fileHeader[0] != 'B' || fileHeader[1] != 'M')
    return refuse(f, grInvalidBitmap);
  if (!DOV_readAll_(f, info, kInfoHeader) || info[0] != 40 || info[12] != 1)
    return refuse(f, grInvalidBitmap);
  if (info[14] <= 8 && info[16] != 0) return refuse(f, grInvalidBitmap);
  return f;
}

int fullPalette(int bitsPerPixel) { return 1 << bitsPerPixel; }

// The pixel format and reported depth of a deep file.
void deepFormat(int bits, bool masks, uint32_t redMask, uint32_t greenMask, pixel_format_t& pf,
                int& reported) {
  reported = bits;
  switch (bits) {
    case 16:
      if (masks && greenMask == 0x7E0) {
        pf = __DOV_pixelFormats[DOV_pf565];
      } else {
        pf = __DOV_pixelFormats[DOV_pf555];
        reported = 15;
      }
      break;
    case 24: pf = __DOV_pixelFormats[masks && redMask == 0xFF ? DOV_pfBGR24 : DOV_pfRGB24]; break;
    default:
      if (!masks || redMask == 0xFF0000)
        pf = __DOV_pixelFormats[DOV_pfARGB32];
      else if (redMask == 0xFF)
        pf = __DOV_pixelFormats[DOV_pfABGR32];
      else if (redMask == 0xFF00)
        pf = __DOV_pixelFormats[DOV_pfBGRA32];
      else
        pf = __DOV_pixelFormats[DOV_pfRGBA32];
      break;
  }
}

size_t colourDataSize(int bitsPerPixel) {
  return bitsPerPixel <= 8 ? static_cast<size_t>(fullPalette(bitsPerPixel)) * sizeof(palette_t)
                           : sizeof(pixel_format_t);
}

// A bitmap record with room for its colour data and rows, laid out in one allocation.
bitmap_t* newBitmap(int width, int height, int bitsPerPixel, bool withPalette) {
  const int bpl = DOV_bitmapBytesPerLine_(width, bitsPerPixel);
  const size_t colour = bitsPerPixel <= 8 && !withPalette ? 0 : colourDataSize(bitsPerPixel);
  const size_t bytes = sizeof(bitmap_t) + colour + static_cast<size_t>(bpl) * height;
  auto* b = static_cast<bitmap_t*>(DOV_malloc(bytes));
  if (!b) return nullptr;
  b->width = width;
  b->height = height;
  b->bitsPerPixel = bitsPerPixel;
  b->bytesPerLine = bpl;
  uint8_t* colourData = reinterpret_cast<uint8_t*>(b + 1);
  b->pal = nullptr;
  b->pf = nullptr;
  if (bitsPerPixel > 8)
    b->pf = reinterpret_cast<pixel_format_t*>(colourData);
  else if (withPalette)
    b->pal = reinterpret_cast<palette_t*>(colourData);
  b->surface = colourData + colour;
  return b;
}

// The record of a context rectangle, clamped to the device.
struct Capture {
  int left, top, width, height, bitsPerPixel;
};

bool captureRect(const DOVDC& dc, int left, int top, int right, int bottom, Capture& c) {
  const rect_t& vp = dc.a.viewPort;
  left = std::max(left + vp.left, 0);
  top = std::max(top + vp.top, 0);
  right = std::min(right + vp.left, dc.mi.xRes + 1);
  bottom = std::min(bottom + vp.top, dc.mi.yRes + 1);
  if (left >= right || top >= bottom) return false;
  c = {left, top, right - left, bottom - top, dc.mi.bitsPerPixel};
  return true;
}

}  // namespace

int DOV_bitmapBytesPerLine_(int width, int bitsPerPixel) {
  int bytes;
  switch (bitsPerPixel) {
    case 1: bytes = (width + 7) / 8; break;
    case 4: bytes = (width + 1) / 2; break;
    case 8: bytes = width; break;
    case 15:
    case 16: bytes = 2 * width; break;
    case 24: bytes = 3 * width; break;
    default: bytes = 4 * width; break;
  }
  return (bytes + 3) & ~3;
}

FILE* DOV_readBitmapHeader_(const char* name, palette_t* pal, bool wantPalette,
                            DOV_bitmapHeader_* h) {
  uint8_t fileHeader[kFileHeader], info[kInfoHeader];
  FILE* f = openBitmapFile(name, fileHeader, info);
  if (!f) return nullptr;
  *h = DOV_bitmapHeader_{};
  const int bits = info[14];
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return refuse(f, grInvalidBitmap);
  const int64_t width = static_cast<int32_t>(DOV_le32_(info + 4));
  const int64_t height = static_cast<int32_t>(DOV_le32_(info + 8));
  const int64_t rows = height < 0 ? -height : height;
  if (width < 1 || width > DOV_MAX_BITMAP_SIDE || rows < 1 || rows > DOV_MAX_BITMAP_SIDE)
    return refuse(f, grInvalidBitmap);
  h->width = static_cast<int>(width);
  h->height = static_cast<int>(rows);
  h->topDown = height < 0;
  h->colourDataSize = colourDataSize(bits);

  if (bits <= 8) {
    const int full = fullPalette(bits);
    const uint32_t used = DOV_le32_(info + 32);
    const int64_t stored = used == 0 ? full : used;
    // Entries past the depth's palette are skipped, so that the rows still follow.
    const int entries = static_cast<int>(std::min<int64_t>(stored, full));
    const int64_t skip = (stored - entries) * 4;
    if (pal) std::memset(pal, 0, 256 * sizeof(palette_t));
    if (wantPalette && pal) {
      if (!DOV_readAll_(f, pal, static_cast<size_t>(entries) * 4))
        return refuse(f, grInvalidBitmap);
    } else if (DOV_state.fileio.fseek(f, static_cast<long>(entries) * 4, SEEK_CUR) != 0) {
      return refuse(f, grInvalidBitmap);
    }
    if (skip && DOV_state.fileio.fseek(f, static_cast<long>(skip), SEEK_CUR) != 0)
      return refuse(f, grInvalidBitmap);
    h->paletteEntries = entries;
    h->bitsPerPixel = bits;
  } else {
    const bool masks = info[16] == 3;
    uint8_t m[12] = {};
    if (masks && !DOV_readAll_(f, m, sizeof m)) return refuse(f, grInvalidBitmap);
    deepFormat(bits, masks, DOV_le32_(m), DOV_le32_(m + 4), h->pf, h->bitsPerPixel);
  }
  h->bytesPerLine = DOV_bitmapBytesPerLine_(h->width, h->bitsPerPixel);
  return f;
}

namespace {

// Whether the rows a header announces are in the file and of a sane size: a small file that
// claims a huge image is refused before memory is taken for it.
bool rowsPresent(FILE* f, const DOV_bitmapHeader_& h) {
  const int64_t pixels = int64_t{h.bytesPerLine} * h.height;
  const long here = DOV_state.fileio.ftell(f);
  const long size = DOV_fileSize_(f);
  return pixels <= DOV_MAX_BITMAP_BYTES && here >= 0 && size >= 0 && size - here >= pixels;
}

}  // namespace

bool DOV_availableBitmap(const char* name) {
  DOV_bitmapHeader_ h;
  FILE* f = DOV_readBitmapHeader_(name, nullptr, false, &h);
  if (!f) return false;
  closeFile(f);
  return true;
}

int DOV_getBitmapSize(const char* name, int* width, int* height, int* bitsPerPixel,
                      pixel_format_t* pf) {
  DOV_bitmapHeader_ h;
  FILE* f = DOV_readBitmapHeader_(name, nullptr, false, &h);
  if (!f) return 0;
  closeFile(f);
  *width = h.width;
  *height = h.height;
  *bitsPerPixel = h.bitsPerPixel;
  if (h.bitsPerPixel > 8 && pf) *pf = h.pf;
  return 1;
}

bitmap_t* DOV_loadBitmap(const char* name, int loadPalette) {
  palette_t pal[256];
  DOV_bitmapHeader_ h;
  FILE* f = DOV_readBitmapHeader_(name, pal, loadPalette != 0, &h);
  if (!f) return nullptr;
  if (!rowsPresent(f, h)) {
    refuse(f, grInvalidBitmap);
    return nullptr;
  }
  bitmap_t* b = newBitmap(h.width, h.height, h.bitsPerPixel, loadPalette != 0);
  if (!b) {
    refuse(f, grNoMem);
    return nullptr;
  }
  if (b->pal) std::memcpy(b->pal, pal, h.colourDataSize);
  if (b->pf) *b->pf = h.pf;
  for (int i = 0; i < h.height; ++i) {
    const int row = h.topDown ? i : h.height - 1 - i;
    if (!DOV_readAll_(f, b->surface + static_cast<size_t>(row) * h.bytesPerLine,
                      static_cast<size_t>(h.bytesPerLine))) {
      DOV_free(b);
      refuse(f, grInvalidBitmap);
      return nullptr;
    }
  }
  closeFile(f);
  return b;
}

void DOV_unloadBitmap(bitmap_t* bitmap) { DOV_free(bitmap); }

int DOV_loadBitmapIntoDC(DOVDC* dc, const char* name, int dstLeft, int dstTop, int loadPalette) {
  // The file's palette is always read: the row context needs it to give its pixels colours
  // whatever happens to the destination's palette.
  palette_t pal[256];
  DOV_bitmapHeader_ h;
  FILE* f = DOV_readBitmapHeader_(name, pal, true, &h);
  if (!f) return 0;
  // 1-bit rows cannot be blitted: refused rather than reported drawn.
  if (h.bitsPerPixel == 1) {
    refuse(f, grInvalidDevice);
    return 0;
  }
  // One row of the picture at its own depth, as a one-line bitmap read straight from the file:
  // the context translates it with its own routines, so no driver of the file's depth is needed.
  auto* row = static_cast<uint8_t*>(DOV_malloc(static_cast<size_t>(h.bytesPerLine)));
  if (!row) {
    refuse(f, grNoMem);
    return 0;
  }
  bitmap_t line{h.width,
                1,
                h.bitsPerPixel,
                h.bytesPerLine,
                row,
                h.bitsPerPixel <= 8 ? pal : nullptr,
                h.bitsPerPixel > 8 ? &h.pf : nullptr};
  // A windowed context draws only from a memory context of its own format: the rows go
  // through one.
  DOVDC* via = nullptr;
  if (DOV_live_(dc).deviceType == DOV_WINDOWED_DC) {
    const DOVDC& w = DOV_live_(dc);
    via = DOV_createMemoryDC(h.width, 1, w.mi.bitsPerPixel, &w.pf);
    if (!via) {
      DOV_free(row);
      closeFile(f);
      return 0;
    }
  }
  const int oldCheck = DOV_checkIdentityPalette(0);
  const bool realize = DOV_getVisualPage(dc) == DOV_getActivePage(dc);
  if (loadPalette && (h.bitsPerPixel == 4 || h.bitsPerPixel == 8)) {
    DOV_setPalette(dc, pal, h.paletteEntries, 0);
    if (realize) DOV_realizePalette(dc, h.paletteEntries, 0, 0);
  } else if (loadPalette && DOV_getBitsPerPixel(dc) == 8 && h.bitsPerPixel > 8) {
    palette_t halftone[256];
    DOV_getHalfTonePalette(halftone);
    const int n = DOV_getPaletteSize(dc);
    DOV_setPalette(dc, halftone, n, 0);
    if (realize) DOV_realizePalette(dc, n, 0, 0);
  }
  // The go-between takes the window's colours, so that its indices mean the same.
  if (via && via->mi.bitsPerPixel <= 8 && DOV_live_(dc).colorTab)
    DOV_setPalette(via, DOV_live_(dc).colorTab, DOV_getPaletteSize(via), 0);
  bool whole = true;
  for (int i = 0; i < h.height; ++i) {
    if (!DOV_readAll_(f, row, static_cast<size_t>(h.bytesPerLine))) {
      whole = false;
      break;
    }
    const int y = h.topDown ? i : h.height - 1 - i;
    if (via) {
      DOV_putBitmap(via, 0, 0, &line, 0);
      DOV_bitBltCoord(dc, via, 0, 0, h.width, 1, dstLeft, dstTop + y, 0);
    } else {
      DOV_putBitmap(dc, dstLeft, dstTop + y, &line, 0);
    }
  }
  if (via) DOV_destroyDC(via);
  DOV_free(row);
  closeFile(f);
  DOV_checkIdentityPalette(oldCheck);
  if (!whole) {
    __DOV_result = grInvalidBitmap;
    return 0;
  }
  return 1;
}

bitmap_t* DOV_getBitmapFromDC(DOVDC* dc, int left, int top, int right, int bottom,
                              int savePalette) {
  DOVDC& d = DOV_live_(dc);
  Capture c;
  if (!captureRect(d, left, top, right, bottom, c)) return nullptr;
  bitmap_t* b = newBitmap(c.width, c.height, c.bitsPerPixel, savePalette != 0);
  if (!b) return nullptr;
  if (b->pal) std::memcpy(b->pal, d.colorTab, colourDataSize(c.bitsPerPixel));
  if (b->pf) *b->pf = d.pf;
  d.beginPixel(&d);
  for (int y = 0; y < c.height; ++y)
    d.getScanLine(&d, c.top + y, c.left, c.left + c.width,
                  b->surface + static_cast<size_t>(y) * b->bytesPerLine, 0, 0);
  d.endPixel(&d);
  return b;
}

int DOV_saveBitmapFromDC(DOVDC* dc, const char* name, int left, int top, int right, int bottom) {
  DOVDC& d = DOV_live_(dc);
  Capture c;
  if (!captureRect(d, left, top, right, bottom, c)) return 0;
  FILE* f = DOV_state.fileio.fopen(name, "wb");
  if (!f) return 0;
  const int bpl = DOV_bitmapBytesPerLine_(c.width, c.bitsPerPixel);
  const uint32_t imageSize = static_cast<uint32_t>(bpl) * static_cast<uint32_t>(c.height);
  const pixel_format_t& pf = d.pf;

  // Colour table (shallow) or bit-field masks (deep, when the layout needs them).
  std::vector<uint8_t> colour;
  uint32_t compression = 0, colorsUsed = 0;
  int fileBits = c.bitsPerPixel;
  uint32_t masks[3] = {};
  const auto useMasks = [&](uint32_t red, uint32_t green, uint32_t blue) {
    compression = 3;
    masks[0] = red;
    masks[1] = green;
    masks[2] = blue;
  };
  if (c.bitsPerPixel <= 8) {
    colorsUsed = static_cast<uint32_t>(fullPalette(c.bitsPerPixel));
    const auto* p = reinterpret_cast<const uint8_t*>(d.colorTab);
    colour.assign(p, p + colorsUsed * 4);
  } else if (c.bitsPerPixel == 15) {
    fileBits = 16;  // 5:5:5 is the plain 16-bit layout
  } else if (c.bitsPerPixel == 16) {
    useMasks(0xF800, 0x7E0, 0x1F);
  } else if (c.bitsPerPixel == 24 || pf.rsvdMask == 0 || pf.rsvdPos != 0) {
    // Red, green, blue from the low byte up, or the plain layout (red at 16).
    if (pf.redPos == 0) useMasks(0xFF, 0xFF00, 0xFF0000);
  } else if (pf.redPos == 8) {
    useMasks(0xFF00, 0xFF0000, 0xFF000000);
  } else {
    useMasks(0xFF000000, 0xFF0000, 0xFF00);
  }
  if (compression == 3) {
    colour.resize(12);
    for (int i = 0; i < 3; ++i) DOV_putLE32_(colour.data() + 4 * i, masks[i]);
  }

  const uint32_t fileSize =
      imageSize + static_cast<uint32_t>(kFileHeader + kInfoHeader + colour.size());
  uint8_t head[kFileHeader + kInfoHeader] = {};
  head[0] = 'B';
  head[1] = 'M';
  DOV_putLE32_(head + 2, fileSize);
  DOV_putLE32_(head + 10, fileSize - imageSize);
  uint8_t* info = head + kFileHeader;
  DOV_putLE32_(info, 40);
  DOV_putLE32_(info + 4, static_cast<uint32_t>(c.width));
  DOV_putLE32_(info + 8, static_cast<uint32_t>(c.height));
  DOV_putLE16_(info + 12, 1);
  DOV_putLE16_(info + 14, static_cast<uint32_t>(fileBits));
  DOV_putLE32_(info + 16, compression);
  DOV_putLE32_(info + 20, imageSize);
  DOV_putLE32_(info + 32, colorsUsed);

  bool ok = DOV_writeAll_(f, head, sizeof head) && DOV_writeAll_(f, colour.data(), colour.size());
  // Rows bottom up through the scratch buffer, padding cleared.
  DOV_ScratchUse rowScratch(static_cast<size_t>(bpl));
  uint8_t* row = rowScratch.data();
  d.beginPixel(&d);
  for (int y = c.height - 1; ok && y >= 0; --y) {
    std::memset(row, 0, static_cast<size_t>(bpl));
    d.getScanLine(&d, c.top + y, c.left, c.left + c.width, row, 0, 0);
    ok = DOV_writeAll_(f, row, static_cast<size_t>(bpl));
  }
  d.endPixel(&d);
  // A file that could not be written whole is reported, not passed off as saved.
  if (DOV_state.fileio.fclose(f) != 0) ok = false;
  return ok ? 1 : 0;
}
