// Memory contexts of every depth for the shape tests, read back through the driver's own pixel
// routine, so that one picture string serves every depth: '.' for 0, '#' for `ink`, '?' else.
#pragma once

#include <string>

#include "tests/dov/canvas.h"

namespace dovtest {

class Shapes : public Canvas {
 protected:
  // A cleared context of the given depth, current, drawing in colour 1.
  DOVDC* make(int w, int h, int bpp) {
    const pixel_format_t* pf = bpp == 16   ? &__DOV_pixelFormats[DOV_pf565]
                               : bpp == 24 ? &__DOV_pixelFormats[DOV_pfRGB24]
                               : bpp == 32 ? &__DOV_pixelFormats[DOV_pfARGB32]
                                           : nullptr;
    dc = DOV_createMemoryDC(w, h, bpp, pf);
    EXPECT_NE(dc, nullptr);
    DOV_makeCurrentDC(dc);
    DOV_setColor(1);
    return dc;
  }

  static std::string pic(color_t ink = 1) {
    const DOVDC& d = __DOV_dc;
    std::string s;
    for (int y = 0; y <= d.mi.yRes; ++y) {
      if (y) s += '|';
      for (int x = 0; x <= d.mi.xRes; ++x) {
        const color_t c = d.getPixel(x, y);
        s += c == 0 ? '.' : c == ink ? '#' : '?';
      }
    }
    return s;
  }

  static int inked() {
    const DOVDC& d = __DOV_dc;
    int n = 0;
    for (int y = 0; y <= d.mi.yRes; ++y)
      for (int x = 0; x <= d.mi.xRes; ++x) n += d.getPixel(x, y) != 0;
    return n;
  }

  void clear() {
    const rect_t r{0, 0, __DOV_dc.mi.xRes + 1, __DOV_dc.mi.yRes + 1};
    const int mode = DOV_getWriteMode();
    const color_t c = DOV_getColor();
    DOV_setWriteMode(DOV_REPLACE_MODE);
    DOV_setColor(0);
    for (int y = r.top; y < r.bottom; ++y) __DOV_dc.r.scanLine(y, r.left, r.right);
    DOV_setColor(c);
    DOV_setWriteMode(mode);
  }
};

inline constexpr int kShapeDepths[] = {1, 4, 8, 16, 24, 32};

}  // namespace dovtest
