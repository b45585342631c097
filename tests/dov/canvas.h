// A small memory context for pixel-exact tests (16 bits unless a test picks another depth),
// shown as text: '.' for 0, a letter for each colour the test names, '?' for anything else.
#pragma once

#include <map>
#include <string>

#include "dov/drivers/packed/packed.h"
#include "tests/dov/fixture.h"

namespace dovtest {

class Canvas : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    DOV_registerAllMemDrivers();
    ASSERT_TRUE(DOV_initCommon_(""));
  }

  DOVDC* open(int w, int h, int bpp = 0) {
    if (bpp == 0) bpp = bits;
    const int f = bpp == bits ? format : bpp == 15 ? DOV_pf555 : DOV_pf565;
    dc = DOV_createMemoryDC(w, h, bpp, &__DOV_pixelFormats[f]);
    EXPECT_NE(dc, nullptr);
    DOV_makeCurrentDC(dc);
    return dc;
  }

  const DOVDC& live() const { return DOV_isCurrentDC(dc) ? __DOV_dc : *dc; }

  static int bytesOf(int bpp) { return bpp == 15 ? 2 : bpp / 8; }

  // The pixel at (x, y) as stored, least significant byte first.
  int64_t px(int x, int y) const {
    const DOVDC& d = live();
    const int n = bytesOf(d.mi.bitsPerPixel);
    const uint8_t* p = static_cast<const uint8_t*>(d.surface) + y * d.mi.bytesPerLine + x * n;
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
  }

  void setPx(int x, int y, uint32_t v) {
    const DOVDC& d = live();
    const int n = bytesOf(d.mi.bitsPerPixel);
    uint8_t* p = static_cast<uint8_t*>(d.surface) + y * d.mi.bytesPerLine + x * n;
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }

  void fillAll(uint32_t v) {
    const DOVDC& d = live();
    for (int y = 0; y <= d.mi.yRes; ++y)
      for (int x = 0; x <= d.mi.xRes; ++x) setPx(x, y, v);
  }

  // Rows joined by '|'.
  std::string show(std::map<uint32_t, char> names = {{1, '#'}}) const {
    const DOVDC& d = live();
    std::string s;
    for (int y = 0; y <= d.mi.yRes; ++y) {
      if (y) s += '|';
      for (int x = 0; x <= d.mi.xRes; ++x) {
        const auto v = static_cast<uint32_t>(px(x, y));
        if (v == 0) {
          s += '.';
        } else {
          auto it = names.find(v);
          s += it == names.end() ? '?' : it->second;
        }
      }
    }
    return s;
  }

  // Depth and pixel format of the contexts `open` makes by default.
  int bits = 16;
  int format = DOV_pf565;
  DOVDC* dc = nullptr;
};

inline fix32_t fx(double v) { return static_cast<fix32_t>(v * 65536.0); }

// A depth and pixel format the packed drivers serve.
struct DepthCase {
  int bits;
  int format;
  const char* name;
};

inline const DepthCase kDepths[] = {
    {16, DOV_pf565, "RGB565"},    {24, DOV_pfRGB24, "RGB24"},   {24, DOV_pfBGR24, "BGR24"},
    {32, DOV_pfARGB32, "ARGB32"}, {32, DOV_pfABGR32, "ABGR32"}, {32, DOV_pfRGBA32, "RGBA32"},
    {32, DOV_pfBGRA32, "BGRA32"},
};

// The same tables run at every depth: the canvas opens contexts of the parameter's format.
class AnyDepth : public Canvas, public ::testing::WithParamInterface<DepthCase> {
 protected:
  void SetUp() override {
    Canvas::SetUp();
    bits = GetParam().bits;
    format = GetParam().format;
  }
};

inline std::string depthName(const ::testing::TestParamInfo<DepthCase>& info) {
  return info.param.name;
}

}  // namespace dovtest
