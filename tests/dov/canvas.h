// A small 16-bit memory context for pixel-exact tests, shown as text: '.' for 0, a letter for
// each colour the test names, '?' for anything else.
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

  DOVDC* open(int w, int h, int bpp = 16) {
    dc = DOV_createMemoryDC(w, h, bpp, &__DOV_pixelFormats[bpp == 15 ? DOV_pf555 : DOV_pf565]);
    EXPECT_NE(dc, nullptr);
    DOV_makeCurrentDC(dc);
    return dc;
  }

  uint16_t px(int x, int y) const {
    const DOVDC& d = DOV_isCurrentDC(dc) ? __DOV_dc : *dc;
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d.surface) +
                                             y * d.mi.bytesPerLine)[x];
  }

  void fillAll(uint16_t v) {
    const DOVDC& d = DOV_isCurrentDC(dc) ? __DOV_dc : *dc;
    for (int y = 0; y <= d.mi.yRes; ++y)
      for (int x = 0; x <= d.mi.xRes; ++x)
        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.surface) + y * d.mi.bytesPerLine)[x] =
            v;
  }

  // Rows joined by '|'.
  std::string show(std::map<uint16_t, char> names = {{1, '#'}}) const {
    const DOVDC& d = DOV_isCurrentDC(dc) ? __DOV_dc : *dc;
    std::string s;
    for (int y = 0; y <= d.mi.yRes; ++y) {
      if (y) s += '|';
      for (int x = 0; x <= d.mi.xRes; ++x) {
        uint16_t v = px(x, y);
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

  DOVDC* dc = nullptr;
};

inline fix32_t fx(double v) { return static_cast<fix32_t>(v * 65536.0); }

}  // namespace dovtest
