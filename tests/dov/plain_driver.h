// A plain memory driver for the tests of the software drawing routines: pixels, spans, mono
// images and row copies at any packed depth, written in the simplest way so that the routines
// under test (the software rasteriser's lines, spans and text) are the only logic involved.
// Registered under the memory-driver rows; every pixel it writes goes through one routine that
// checks the surface bounds, so a stray coordinate fails the test instead of corrupting memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dov/dov.h"
#include "dov/emulate/lines.h"
#include "tests/dov/fixture.h"

namespace dovtest {

// Supplies a driver whose slots work pixel by pixel on a memory surface and count what tests want
// to know. registerPlain() puts plainInit() under the packed rows; creating a context then runs
// it, which shares one block per depth, allocates a surface if none was given and fills the slots.
// The software routines installed there come back through the pixel, rectangle and row slots, so
// their output lands in the surface, where picture() and inked() read it. The log and the extra
// hook are shared by the whole program, so PlainLib::SetUp() resets both; a hook must be set after
// that and before surface().
struct PlainLog {
  int outOfBounds = 0;
  int ditherCalls = 0;
  int beginPixel = 0, endPixel = 0;
};

inline PlainLog& plainLog() {
  static PlainLog log;
  return log;
}

// 15-bit pixels occupy 16-bit cells, so addressing uses the storage depth, while maxColor still
// follows the real one.
inline int plainBpp(const DOVDC& dc) { return dc.mi.bitsPerPixel == 15 ? 16 : dc.mi.bitsPerPixel; }

inline color_t plainRead(const DOVDC& dc, int x, int y) {
  // xRes and yRes are the last valid coordinates, not the size, so a coordinate equal to them is
  // still inside.
  if (x < 0 || y < 0 || x > dc.mi.xRes || y > dc.mi.yRes) {
    ++plainLog().outOfBounds;
    return 0;
  }
  const uint8_t* row = static_cast<const uint8_t*>(dc.surface) + y * dc.mi.bytesPerLine;
  switch (plainBpp(dc)) {
    // The leftmost pixel sits in the highest bit: x = 10 is bit 5 of byte 1.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // Even x takes the high half of the byte, odd x the low half.
    case 4: return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 15;
    case 8: return row[x];
    case 16: return row[2 * x] | row[2 * x + 1] << 8;
    case 24: return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    default: {
      uint32_t v;
      // Copying bytes avoids any alignment demand on the row pointer.
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
  }
}

inline void plainWrite(const DOVDC& dc, int x, int y, color_t c) {
  if (x < 0 || y < 0 || x > dc.mi.xRes || y > dc.mi.yRes) {
    ++plainLog().outOfBounds;
    return;
  }
  // The old pixel has to be merged in before the store below. Its read cannot add to outOfBounds,
  // since the coordinates have passed the same test.
  switch (dc.a.writeMode) {
    case DOV_AND_MODE: c &= plainRead(dc, x, y); break;
    case DOV_OR_MODE: c |= plainRead(dc, x, y); break;
    case DOV_XOR_MODE: c ^= plainRead(dc, x, y); break;
    default: break;
  }
  uint8_t* row = static_cast<uint8_t*>(dc.surface) + y * dc.mi.bytesPerLine;
  switch (plainBpp(dc)) {
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      // Only one bit changes; the other seven pixels in the byte are kept.
      row[x >> 3] = static_cast<uint8_t>(c & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      const int shift = x & 1 ? 0 : 4;
      // Clears one half and keeps its neighbour: x = 2 uses shift 4 and replaces the high half of
      // byte 1.
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(15 << shift)) | (c & 15) << shift);
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(c); break;
    case 16:
      row[2 * x] = static_cast<uint8_t>(c);
      row[2 * x + 1] = static_cast<uint8_t>(c >> 8);
      break;
    case 24:
      row[3 * x] = static_cast<uint8_t>(c);
      row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
      break;
    default: std::memcpy(row + 4 * x, &c, 4); break;
  }
}

// These slots take no context and work on the global __DOV_dc, so the target must have been made
// current.
inline color_t plainGetPixel(int x, int y) { return plainRead(__DOV_dc, x, y); }
inline void plainPutPixel(int x, int y) { plainWrite(__DOV_dc, x, y, __DOV_dc.intColor); }
// Dithered pixels are told apart by the top bit of the colour word.
inline void plainDitherPixel(int x, int y) {
  ++plainLog().ditherCalls;
  // Ink 1 becomes 0x8001, which picture(1) shows as '?'. The flipped bit is lost at 8 bits and
  // below, where only ditherCalls tells.
  plainWrite(__DOV_dc, x, y, __DOV_dc.intColor ^ 0x8000);
}
inline void plainBeginPixel(DOVDC*) { ++plainLog().beginPixel; }
inline void plainEndPixel(DOVDC*) { ++plainLog().endPixel; }

// The right and bottom edges are excluded, so a rectangle with r <= l or b <= t draws nothing.
// There is no clipping here.
inline void plainFillRect(int l, int t, int r, int b) {
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) plainWrite(__DOV_dc, x, y, __DOV_dc.intColor);
}

// Mono images clip to the device clip rectangle, 1 bits in the colour, 0 bits left alone.
inline void plainPutMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                              const uint8_t* image) {
  const rect_t& c = dc->clipRectDev;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < byteWidth * 8; ++i) {
      // The first pixel of each image byte is its highest bit.
      if (!(image[j * byteWidth + i / 8] & (0x80 >> (i & 7)))) continue;
      const int px = x + i, py = y + j;
      if (px < c.left || px >= c.right || py < c.top || py >= c.bottom) continue;
      plainWrite(*dc, px, py, dc->intColor);
    }
}

// Counts whole bytes touched, including partly covered ones: at 1 bit, pixels 3 to 8 (x2 = 9) give
// 8 / 8 + 1 - 0 = 2.
inline int plainRowBytes(const DOVDC& dc, int x1, int x2) {
  const int bpp = plainBpp(dc);
  if (bpp == 1) return (x2 - 1) / 8 + 1 - x1 / 8;
  if (bpp == 4) return (x2 - 1) / 2 + 1 - x1 / 2;
  return (x2 - x1) * bpp / 8;
}

// Rounds down to the byte holding pixel x: 1 for x = 10 at 1 bit.
inline int plainByteOf(const DOVDC& dc, int x) { return x * plainBpp(dc) / 8; }

// Copies bytes without shifting, so below 8 bits x1 and bufferX must have the same position within
// their bytes. The range must lie on the surface, as no bounds check runs here.
inline void plainGetScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int) {
  const uint8_t* row = static_cast<const uint8_t*>(dc->surface) + y * dc->mi.bytesPerLine;
  std::memcpy(static_cast<uint8_t*>(buffer) + plainByteOf(*dc, bufferX), row + plainByteOf(*dc, x1),
              plainRowBytes(*dc, x1, x2));
}

// Ignores the write mode and stores whole bytes. At 1 and 4 bits the buffer must therefore also
// hold the right neighbours in the first and last byte.
inline void plainPutScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                             int) {
  uint8_t* row = static_cast<uint8_t*>(dc->surface) + y * dc->mi.bytesPerLine;
  std::memcpy(row + plainByteOf(*dc, x1),
              static_cast<const uint8_t*>(buffer) + plainByteOf(*dc, bufferX),
              plainRowBytes(*dc, x1, x2));
}

inline void plainDestroy(DOVDC* dc) {
  // plainInit() sets hwnd only for a surface it allocated, so one supplied by the caller is not
  // freed.
  if (dc->hwnd) DOV_free(dc->hwnd);
  dc->hwnd = nullptr;
  if (--dc->v->refCount == 0) {
    // The table entry must be cleared before the block goes, or the next plainInit() at this depth
    // would take up a dangling pointer.
    for (auto& g : DOV_state.g_state)
      if (g == dc->v) g = nullptr;
    DOV_free(dc->v);
  }
}

// Extra slots a test wants on top of the plain driver (text routines, say).
inline void (*&plainExtraInit())(DOVDC*) {
  // Returned by reference so that a test can assign it; it affects only contexts created
  // afterwards.
  static void (*f)(DOVDC*) = nullptr;
  return f;
}

inline int plainInit(DOVDC* dc, int, int, void*, int, int, int) {
  const int bpp = plainBpp(*dc);
  int row = DOV_ROW_PACK16;
  switch (bpp) {
    case 1: row = DOV_ROW_PACK1; break;
    case 4: row = DOV_ROW_PACK4; break;
    case 8: row = DOV_ROW_PACK8; break;
    case 24: row = DOV_ROW_PACK24; break;
    case 32: row = DOV_ROW_PACK32; break;
    default: break;
  }
  // A reference to the table entry, so a new block is stored there and later contexts of the same
  // depth share it.
  dispBlock_t*& g = DOV_state.g_state[row];
  if (!g) g = static_cast<dispBlock_t*>(DOV_calloc(1, sizeof(dispBlock_t)));
  dc->v = g;
  ++g->refCount;
  g->destroy = plainDestroy;
  dc->deviceType = DOV_MEMORY_DC;
  dc->mi.numberOfPlanes = 1;
  // 32 bits is handled apart because shifting a 32-bit value by 32 is undefined. At 15 bits the
  // result is 0x7FFF.
  dc->mi.maxColor = bpp >= 32 ? 0xFFFFFFFFu : (1u << (dc->mi.bitsPerPixel)) - 1;
  if (bpp == 8) {
    dc->mi.redMaskSize = dc->mi.greenMaskSize = dc->mi.blueMaskSize = 8;
    dc->mi.redFieldPosition = 16;
    dc->mi.greenFieldPosition = 8;
    dc->pf = __DOV_pixelFormats[DOV_pfRGB24];
  }
  if (!dc->surface) {
    // Rounds the row up to a multiple of 4, with a spare byte below 8 bits for a partly filled
    // one: 10 pixels at 1 bit give 1 + 1 = 2, rounded to 4.
    dc->mi.bytesPerLine = ((dc->mi.xRes + 1) * bpp / 8 + (bpp < 8 ? 1 : 0) + 3) & ~3;
    dc->surface = DOV_calloc(1, static_cast<size_t>(dc->mi.bytesPerLine) * (dc->mi.yRes + 1));
    dc->hwnd = dc->surface;
  }
  DRV_useDefaultAttributeSlots(dc);
  dc->beginPixel = plainBeginPixel;
  dc->endPixel = plainEndPixel;
  dc->getPixel = plainGetPixel;
  dc->putPixel = plainPutPixel;
  dc->ditherPixel = plainDitherPixel;
  dc->putMonoImage = plainPutMonoImage;
  dc->getScanLine = plainGetScanLine;
  dc->putScanLine = plainPutScanLine;
  DOV_setLineVecs_(dc, __EMU__line);
  // Follows DOV_setLineVecs_ so that the pattern and fat groups end up with the fat pen line
  // whatever that call stored.
  for (rvecs_t* grp : {&dc->patt, &dc->colorPatt, &dc->fatSolid, &dc->fatRopSolid, &dc->fatPatt,
                       &dc->fatColorPatt})
    grp->line = __EMU__fatPenLine;
  DOV_setScanLineVecs_(dc, __EMU__scanLine);
  DOV_setDrawScanListVecs_(dc, __EMU__drawScanList);
  DOV_setFillRectVecs_(dc, plainFillRect);
  dc->stippleLine = __EMU__stippleLine;
  dc->rgbLine = __EMU__rgbLine;
  dc->getArcCoords = __EMU__getArcCoords;
  dc->scanRightForColor = __EMU__scanRightForColor;
  dc->scanLeftForColor = __EMU__scanLeftForColor;
  dc->scanRightWhileColor = __EMU__scanRightWhileColor;
  dc->scanLeftWhileColor = __EMU__scanLeftWhileColor;
  // Runs last, so a test can replace any slot set above.
  if (plainExtraInit()) plainExtraInit()(dc);
  return 1;
}

// Registers the plain driver under every memory-driver row.
inline void registerPlain() {
  // Static, so the records whose addresses are handed over outlive this call.
  static driverRecord_t records[DOV_NUM_DRIVER_ROWS];
  for (int row : {DOV_ROW_PACK1, DOV_ROW_PACK4, DOV_ROW_PACK8, DOV_ROW_PACK16, DOV_ROW_PACK24,
                  DOV_ROW_PACK32}) {
    records[row] = DOV_makeDriverRecord(DOV_driverRowNames[row], "plain", 0, nullptr, plainInit);
    ASSERT_EQ(DOV_registerDriver(DOV_driverRowNames[row], &records[row]), grOK);
  }
}

// A library started for drawing, with the plain driver registered.
class PlainLib : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    // Clears what an earlier test left behind. A derived fixture must install its hook after
    // calling this SetUp, or the next line removes it.
    plainLog() = PlainLog{};
    plainExtraInit() = nullptr;
    ASSERT_TRUE(DOV_initCommon_(""));
    registerPlain();
  }

  // A memory context made current, cleared to 0.
  DOVDC* surface(int w, int h, int bpp = 16) {
    const pixel_format_t* pf = bpp == 15   ? &__DOV_pixelFormats[DOV_pf555]
                               : bpp == 16 ? &__DOV_pixelFormats[DOV_pf565]
                               : bpp == 24 ? &__DOV_pixelFormats[DOV_pfRGB24]
                               : bpp == 32 ? &__DOV_pixelFormats[DOV_pfARGB32]
                                           : nullptr;
    DOVDC* dc = DOV_createMemoryDC(w, h, bpp, pf);
    EXPECT_NE(dc, nullptr);
    DOV_makeCurrentDC(dc);
    return dc;
  }

  // The surface as rows of characters: '.' for 0, '#' for `ink`, '?' for anything else.
  static std::vector<std::string> picture(color_t ink) {
    const DOVDC& dc = __DOV_dc;
    std::vector<std::string> rows;
    for (int y = 0; y <= dc.mi.yRes; ++y) {
      std::string s;
      for (int x = 0; x <= dc.mi.xRes; ++x) {
        const color_t c = plainRead(dc, x, y);
        s += c == 0 ? '.' : c == ink ? '#' : '?';
      }
      rows.push_back(s);
    }
    return rows;
  }

  static int inked() {
    const DOVDC& dc = __DOV_dc;
    int n = 0;
    // Both ends are inclusive, as xRes and yRes are the last coordinates. Any nonzero value
    // counts, dithered pixels included.
    for (int y = 0; y <= dc.mi.yRes; ++y)
      for (int x = 0; x <= dc.mi.xRes; ++x) n += plainRead(dc, x, y) != 0;
    return n;
  }
};

}  // namespace dovtest
