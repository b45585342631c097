// Memory contexts of the real packed-pixel drivers at 8 bits and deeper for pixel-exact tests,
// with 8-bit surfaces at a chosen address (the dithering routines take their matrix column from
// it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dov/drivers/packed/packed.h"
#include "tests/dov/fixture.h"

namespace dovtest {

class PackedCanvas : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    DOV_registerAllMemDrivers();
    ASSERT_TRUE(DOV_initCommon_(""));
  }

  // A context of w x h pixels at `bpp`, current, with its own surface; the pixel format is
  // `format` where one is given, else 5:5:5 or 5:6:5 at 15 and 16 bits.
  DOVDC* open(int w, int h, int bpp = 8, int format = -1) {
    const pixel_format_t* pf = format >= 0 ? &__DOV_pixelFormats[format]
                               : bpp == 8  ? nullptr
                               : bpp == 15 ? &__DOV_pixelFormats[DOV_pf555]
                                           : &__DOV_pixelFormats[DOV_pf565];
    dc = DOV_createMemoryDC(w, h, bpp, pf);
    EXPECT_NE(dc, nullptr);
    DOV_makeCurrentDC(dc);
    return dc;
  }

  // An 8-bit context over a surface whose first byte lies `offset` bytes past an 8-byte
  // boundary, rows `pitch` bytes apart.
  DOVDC* openAt(int w, int h, int pitch, int offset) {
    memory.assign(static_cast<size_t>(pitch) * h + 16, 0);
    const auto base = reinterpret_cast<uintptr_t>(memory.data());
    first = memory.data() + (((base + 7) & ~uintptr_t{7}) - base) + offset;
    dc = DOV_createCustomDC(w, h, 8, nullptr, pitch, first);
    EXPECT_NE(dc, nullptr);
    DOV_makeCurrentDC(dc);
    return dc;
  }

  const DOVDC& live() const { return DOV_isCurrentDC(dc) ? __DOV_dc : *dc; }

  int pixelBytes() const {
    const int bpp = live().mi.bitsPerPixel;
    return bpp == 15 ? 2 : bpp / 8;
  }

  uint8_t* addr(int x, int y) const {
    const DOVDC& d = live();
    return static_cast<uint8_t*>(d.surface) + y * d.mi.bytesPerLine + x * pixelBytes();
  }

  // The pixel at (x, y) as stored, least significant byte first.
  uint32_t px(int x, int y) const {
    const uint8_t* p = addr(x, y);
    uint32_t v = 0;
    for (int i = 0; i < pixelBytes(); ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
  }

  void put(int x, int y, uint32_t v) const {
    uint8_t* p = addr(x, y);
    for (int i = 0; i < pixelBytes(); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }

  void fillAll(uint32_t v) const {
    for (int y = 0; y <= live().mi.yRes; ++y)
      for (int x = 0; x <= live().mi.xRes; ++x) put(x, y, v);
  }

  // Rows joined by '|': '.' for 0, '#' for `ink`, '?' for anything else.
  std::string show(uint32_t ink = 1) const {
    std::string s;
    for (int y = 0; y <= live().mi.yRes; ++y) {
      if (y) s += '|';
      for (int x = 0; x <= live().mi.xRes; ++x) {
        const uint32_t v = px(x, y);
        s += v == 0 ? '.' : v == ink ? '#' : '?';
      }
    }
    return s;
  }

  DOVDC* dc = nullptr;
  std::vector<uint8_t> memory;
  uint8_t* first = nullptr;
};

}  // namespace dovtest
