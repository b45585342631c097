// Contexts for blit and image tests: real memory contexts of the packed drivers, and "soft"
// contexts of any depth over a plain pixel buffer whose driver has only pixel and scan-line
// routines, with the software rasteriser's routines in every image slot.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/translate.h"
#include "tests/dov/fixture.h"

namespace dovtest {

// A palette entry from its red, green and blue.
inline palette_t rgb(int r, int g, int b) {
  // The palette entry is stored blue first, so the arguments are turned round here; each is cut to
  // its low 8 bits.
  return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
}

// Calls of the soft driver's bracket slots.
struct SoftLog {
  int beginPixel = 0;
  int endPixel = 0;
};
// The static sits inside an inline function, so every source file that includes this header shares
// the same counters.
inline SoftLog& softLog() {
  static SoftLog log;
  return log;
}

// Address of a pixel, with no clipping: x and y must lie inside the surface. With 2-byte pixels
// and 8 bytes per line, (1, 2) is at 2 * 8 + 1 * 2 = byte 18.
inline uint8_t* softAt(const DOVDC* dc, int x, int y) {
  return static_cast<uint8_t*>(dc->surface) + static_cast<ptrdiff_t>(y) * dc->mi.bytesPerLine +
         static_cast<ptrdiff_t>(x) * DOV_bytesPerPixel_(dc->mi.bitsPerPixel);
}

inline uint32_t softLoad(const uint8_t* p, int bytes) { return DOV_loadPixel_(p, bytes); }
inline void softStore(uint8_t* p, uint32_t v, int bytes) { DOV_storePixel_(p, v, bytes); }

// Write modes on whole bytes: 0 copies, 3 xors, 2 ors, anything else ands.
inline void softCombine(uint8_t* dst, const uint8_t* src, size_t n, int op) {
  // Copy, xor, or and and carry nothing from one byte to the next, so working bytewise gives the
  // right result for pixels of any size.
  for (size_t i = 0; i < n; ++i) {
    switch (op) {
      case 0: dst[i] = src[i]; break;
      case 3: dst[i] ^= src[i]; break;
      case 2: dst[i] |= src[i]; break;
      default: dst[i] &= src[i]; break;
    }
  }
}

inline void softBegin(DOVDC*) { ++softLog().beginPixel; }
inline void softEnd(DOVDC*) { ++softLog().endPixel; }

// Reads pixels x1 up to but not including x2. The op combines them with what the buffer already
// holds, so only op 0 ignores its old contents. x2 must not be below x1, because the difference is
// cast to an unsigned size.
inline void softGetScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int, int op) {
  softCombine(static_cast<uint8_t*>(buffer), softAt(dc, x1, y),
              static_cast<size_t>(x2 - x1) * DOV_bytesPerPixel_(dc->mi.bitsPerPixel), op);
}

// The same combination in the other direction: the surface is the destination, and x2 is again
// exclusive.
inline void softPutScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int, int op) {
  softCombine(softAt(dc, x1, y), static_cast<const uint8_t*>(buffer),
              static_cast<size_t>(x2 - x1) * DOV_bytesPerPixel_(dc->mi.bitsPerPixel), op);
}

// Writes each source pixel repeats[i] times in a row, starting at x. Pixels A B C with repeats 2,
// 0, 1 come out as A A C: a zero drops the pixel. The span written is the sum of the repeats,
// which the caller must keep within the line.
inline void softStretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                                const uint32_t* repeats) {
  const int b = DOV_bytesPerPixel_(dc->mi.bitsPerPixel);
  auto* s = static_cast<const uint8_t*>(source);
  uint8_t* d = softAt(dc, x, y);
  for (int i = 0; i < count; ++i, s += b)
    for (uint32_t r = 0; r < repeats[i]; ++r, d += b) std::memcpy(d, s, b);
}

// Doubling is a stretch with a repeat of 2 for each pixel, so 2 * count pixels are written.
inline void softStretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
  std::vector<uint32_t> twos(static_cast<size_t>(count), 2);
  softStretchScanLine(dc, y, x, count, source, twos.data());
}

inline void softTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                            color_t transparent, bool sourceKey) {
  const int b = DOV_bytesPerPixel_(dc->mi.bitsPerPixel);
  auto* s = static_cast<const uint8_t*>(source);
  uint8_t* d = softAt(dc, x1, y);
  for (int x = x1; x < x2; ++x, s += b, d += b) {
    const uint32_t key = sourceKey ? softLoad(s, b) : softLoad(d, b);
    // One test serves both keys. With a source key, a pixel is copied when it differs from the
    // transparent colour; with a destination key, when the pixel already there equals it.
    if ((key != transparent) == sourceKey) std::memcpy(d, s, b);
  }
}

inline void softPutSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                  color_t transparent) {
  softTransparent(dc, y, x1, x2, source, transparent, true);
}

inline void softPutDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                  color_t transparent) {
  softTransparent(dc, y, x1, x2, source, transparent, false);
}

// This slot gets no context argument, so it works on the current record, __DOV_dc; the context
// must be made current first.
inline color_t softGetPixel(int x, int y) {
  return softLoad(softAt(&__DOV_dc, x, y), DOV_bytesPerPixel_(__DOV_dc.mi.bitsPerPixel));
}

inline void softPutPixel(int x, int y) {
  const int b = DOV_bytesPerPixel_(__DOV_dc.mi.bitsPerPixel);
  uint8_t c[4];
  // The colour is first laid out as b bytes in memory order so that softCombine can apply the
  // current write mode to it; the rest of c stays unset and unread.
  softStore(c, __DOV_dc.intColor, b);
  softCombine(softAt(&__DOV_dc, x, y), c, b, __DOV_dc.a.writeMode);
}

// dc holds raw pointers into pixels and tab, so the object must stay where it was built; makeSoft
// therefore hands it out on the heap.
struct SoftDC {
  DOVDC dc{};
  std::vector<uint8_t> pixels;
  palette_t tab[256]{};
};

// A soft context of w x h pixels; 8-bit ones start with a grey-ramp palette.
inline std::unique_ptr<SoftDC> makeSoft(int w, int h, int bpp, const pixel_format_t* pf) {
  auto s = std::make_unique<SoftDC>();
  DOVDC& d = s->dc;
  // Goes first, since the assignments below replace some of the slots it fills.
  DOV_setCommonVectors_(&d);
  d.mi.xRes = w - 1;
  d.mi.yRes = h - 1;
  d.mi.bitsPerPixel = bpp;
  d.mi.numberOfPlanes = 1;
  // 32 bits needs its own case, because shifting a 32-bit 1 by 32 is undefined; 8 bits gives 256 -
  // 1 = 255.
  d.mi.maxColor = bpp == 32 ? 0xFFFFFFFFu : bpp == 15 ? 0x7FFFu : (1u << bpp) - 1;
  // Lines are padded to a multiple of 4 bytes: 5 pixels of 2 bytes take 10, and (10 + 3) & ~3 =
  // 12.
  d.mi.bytesPerLine = (w * DOV_bytesPerPixel_(bpp) + 3) & ~3;
  if (pf) d.pf = *pf;
  s->pixels.assign(static_cast<size_t>(d.mi.bytesPerLine) * h, 0);
  d.surface = s->pixels.data();
  for (int i = 0; i < 256; ++i)
    s->tab[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
  d.colorTab = s->tab;
  // Right and bottom are exclusive here, while xRes and yRes above hold the last valid coordinate.
  d.size = {0, 0, w, h};
  d.deviceType = DOV_MEMORY_DC;
  d.flags = DOV_ACCESS_SYSTEM_MEMORY;
  d.a.viewPort = d.size;
  d.a.clipRect = d.size;
  d.a.clip = 1;
  d.clipRectDev = d.size;
  DRV_useDefaultAttributeSlots(&d);
  d.beginPixel = softBegin;
  d.endPixel = softEnd;
  d.getPixel = softGetPixel;
  d.putPixel = softPutPixel;
  d.getScanLine = softGetScanLine;
  d.putScanLine = softPutScanLine;
  d.stretchScanLine = softStretchScanLine;
  d.stretchScanLine2x = softStretchScanLine2x;
  d.putSrcTransparent = softPutSrcTransparent;
  d.putDstTransparent = softPutDstTransparent;
  d.getImage = __EMU__getImage;
  d.putImage = __EMU__putImage;
  d.divotSize = __EMU__divotSize;
  d.getDivot = __EMU__getDivot;
  d.putDivot = __EMU__putDivot;
  d.stretchBlt1x2 = __EMU__stretchBlt1x2;
  d.stretchBlt2x2 = __EMU__stretchBlt2x2;
  d.stretchBlt = __EMU__stretchBlt;
  d.bitBlt = __EMU__bitBlt;
  d.srcTransBlt = __EMU__srcTransBlt;
  d.dstTransBlt = __EMU__dstTransBlt;
  d.putMonoImage = __EMU__putMonoImage;
  d.putMouseImage = __EMU__putMouseImage;
  d.translateImage = __EMU__translateImage;
  return s;
}

// Library with the memory drivers registered; contexts made here live until after TearDown.
class Pixels : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    DOV_registerAllMemDrivers();
    ASSERT_TRUE(DOV_initCommon_(""));
    // The log outlives a test, so its counts are zeroed for the next one.
    softLog() = {};
  }

  // A memory context of the packed drivers (15 or 16 bits).
  DOVDC* mem(int w, int h, int bpp = 16) {
    DOVDC* d =
        DOV_createMemoryDC(w, h, bpp, &__DOV_pixelFormats[bpp == 15 ? DOV_pf555 : DOV_pf565]);
    EXPECT_NE(d, nullptr);
    return d;
  }

  // The returned pointer survives later calls: when softs grows it moves the owning pointers, not
  // the contexts they own.
  DOVDC* soft(int w, int h, int bpp, const pixel_format_t* pf = nullptr) {
    softs.push_back(makeSoft(w, h, bpp, pf));
    return &softs.back()->dc;
  }

  // While a context is current, its state is read from __DOV_dc instead of from the record d
  // points to. The helpers below go through here, so they can be used before or after a context is
  // made current.
  static const DOVDC& rec(const DOVDC* d) { return DOV_isCurrentDC(d) ? __DOV_dc : *d; }

  static uint32_t px(const DOVDC* d, int x, int y) {
    const DOVDC& r = rec(d);
    return softLoad(softAt(&r, x, y), DOV_bytesPerPixel_(r.mi.bitsPerPixel));
  }

  // Stores straight into the surface, bypassing write mode and clipping.
  static void setPx(DOVDC* d, int x, int y, uint32_t v) {
    const DOVDC& r = rec(d);
    softStore(softAt(&r, x, y), v, DOV_bytesPerPixel_(r.mi.bitsPerPixel));
  }

  // Fills every pixel with a value of its position: 1 + x + 16y.
  static void ramp(DOVDC* d) {
    // Values repeat once a row is wider than 16 pixels: (16, 0) and (0, 1) both give 17.
    const DOVDC& r = rec(d);
    for (int y = 0; y <= r.mi.yRes; ++y)
      for (int x = 0; x <= r.mi.xRes; ++x) setPx(d, x, y, 1 + x + 16 * y);
  }

  static void fill(DOVDC* d, uint32_t v) {
    const DOVDC& r = rec(d);
    for (int y = 0; y <= r.mi.yRes; ++y)
      for (int x = 0; x <= r.mi.xRes; ++x) setPx(d, x, y, v);
  }

  // The pixels as rows of hexadecimal values, rows joined by '|'.
  static std::string dump(const DOVDC* d) {
    const DOVDC& r = rec(d);
    std::string s;
    // Room for the longest item: a space, eight hexadecimal digits and the terminator.
    char buf[16];
    for (int y = 0; y <= r.mi.yRes; ++y) {
      if (y) s += '|';
      for (int x = 0; x <= r.mi.xRes; ++x) {
        // Values are not padded, so a 2 x 2 ramp reads "1 2|11 12".
        std::snprintf(buf, sizeof buf, x ? " %x" : "%x", px(d, x, y));
        s += buf;
      }
    }
    return s;
  }

  // Owns the soft contexts; as a member of the fixture it is destroyed with it, after TearDown has
  // run.
  std::vector<std::unique_ptr<SoftDC>> softs;
};

}  // namespace dovtest
