// Shaded and z-buffered lines, trapezoids and polygons of the packed drivers and the software
// rasteriser, and the z-buffer: set-up, clears and sharing between contexts.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dov/drivers/packed/shaded.h"
#include "dov/emulate/shaded.h"
#include "tests/dov/canvas.h"

namespace {

using dovtest::Canvas;

constexpr fix32_t I(int v) { return v * 65536; }

struct Depth {
  int bits, format;
  const char* name;
};

const Depth kAll[] = {
    {8, DOV_pf565, "8"},          {15, DOV_pf555, "555"},       {16, DOV_pf565, "565"},
    {24, DOV_pfRGB24, "RGB24"},   {24, DOV_pfBGR24, "BGR24"},   {32, DOV_pfARGB32, "ARGB32"},
    {32, DOV_pfABGR32, "ABGR32"}, {32, DOV_pfRGBA32, "RGBA32"}, {32, DOV_pfBGRA32, "BGRA32"},
};

class Shaded : public Canvas {
 protected:
  // A cleared context of a depth with a z-buffer of zbits (0: none) and a shade table.
  DOVDC* make(const Depth& d, int w, int h, int zbits = 0) {
    bits = d.bits;
    format = d.format;
    open(w, h);
    fillAll(0);
    for (int i = 0; i < 256; ++i) shade[i] = static_cast<color_t>(i) * 0x01030507u;
    DOV_setShadeTable(shade);
    if (zbits) {
      EXPECT_EQ(DOV_zBegin(dc, zbits), 1);
    }
    return dc;
  }

  uint32_t cell(int x, int y) const {
    const DOVDC& d = live();
    const size_t at = static_cast<size_t>(y) * d.zwidth + x;
    return d.zbits == 16 ? static_cast<const uint16_t*>(d.zbuffer)[at]
                         : static_cast<const uint32_t*>(d.zbuffer)[at];
  }
  void setCell(int x, int y, uint32_t v) {
    const DOVDC& d = live();
    const size_t at = static_cast<size_t>(y) * d.zwidth + x;
    if (d.zbits == 16)
      static_cast<uint16_t*>(d.zbuffer)[at] = static_cast<uint16_t>(v);
    else
      static_cast<uint32_t*>(d.zbuffer)[at] = v;
  }
  uint32_t mask() const {
    const int b = live().mi.bitsPerPixel;
    return b == 8 ? 0xFF : b <= 16 ? 0xFFFF : b == 24 ? 0xFFFFFF : 0xFFFFFFFF;
  }

  color_t shade[256];
};

// ---------------------------------------------------------------------------------------------
// Lines.

// The depth test of the z lines: flat and colour-index lines compare signed, RGB and dithered
// lines unsigned.
TEST_F(Shaded, ZLinesCompareSignedOrUnsigned) {
  enum Kind { kZ, kCZ, kRGBZ, kZDither };
  struct Case {
    int depth;  // index into kAll
    int zbits;
    uint32_t stored;
    int32_t z;
    Kind kind;
    bool drawn;
  } cases[] = {
      // A stored 16-bit 0x8000 is negative: a new 1 beats it signed, not unsigned.
      {2, 16, 0x8000, 0x8000, kZ, true},
      {2, 16, 0x8000, 0x8000, kCZ, true},
      {2, 16, 0x8000, 0x8000, kRGBZ, false},
      {0, 16, 0x8000, 0x8000, kZDither, false},
      {0, 16, 0x8000, 0x8000, kZ, true},
      // 0x9000 against a running depth of 0x1000.
      {3, 16, 0x9000, 0x1000 << 15, kZ, true},
      {3, 16, 0x9000, 0x1000 << 15, kRGBZ, false},
      {5, 16, 0x9000, 0x1000 << 15, kCZ, true},
      {1, 16, 0x9000, 0x1000 << 15, kRGBZ, false},
      // The same at 32-bit z.
      {5, 32, 0x80000000u, 1, kZ, true},
      {5, 32, 0x80000000u, 1, kRGBZ, false},
      {0, 32, 0x80000000u, 1, kZDither, false},
      {4, 32, 0x90000000u, 0x10000000, kCZ, true},
      // Unsigned compares still order plain values.
      {6, 32, 5, 6, kRGBZ, true},
      {0, 16, 0x1000, 0x1001 << 15, kZDither, true},
      // Deeper, the dithered line draws the plain colour with the dithered line's compare.
      {1, 16, 0x8000, 0x8000, kZDither, false},
      {2, 16, 0x1000, 0x1001 << 15, kZDither, true},
      {4, 32, 0x80000000u, 1, kZDither, false},
      {8, 32, 5, 6, kZDither, true},
  };
  for (const Case& c : cases) {
    const Depth& d = kAll[c.depth];
    SCOPED_TRACE(std::string(d.name) + " z" + std::to_string(c.zbits) + " kind " +
                 std::to_string(c.kind) + " stored " + std::to_string(c.stored));
    make(d, 4, 1, c.zbits);
    __DOV_dc.a.colorMode = c.kind == kZDither;
    if (c.kind == kZDither)
      DOV_setColorRGB(255, 0, 0);
    else
      DOV_setColor(7);
    for (int x = 0; x < 4; ++x) setCell(x, 0, c.stored);
    const zvecs_t& z = __DOV_dc.z;
    switch (c.kind) {
      case kZ: z.zLine(0, 0, c.z, I(2), 0, c.z); break;
      case kCZ: z.czLine(0, 0, c.z, I(9), I(2), 0, c.z, I(9)); break;
      case kRGBZ:
        z.rgbzLine(0, 0, c.z, I(200), I(200), I(200), I(2), 0, c.z, I(200), I(200), I(200));
        break;
      case kZDither: z.zDitherLine(0, 0, c.z, I(2), 0, c.z); break;
    }
    const uint32_t want =
        c.zbits == 16 ? static_cast<uint32_t>(c.z) >> 15 : static_cast<uint32_t>(c.z);
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(px(x, 0) != 0, c.drawn) << "x " << x;
      EXPECT_EQ(cell(x, 0), c.drawn ? want : c.stored) << "x " << x;
    }
    EXPECT_EQ(px(3, 0), 0) << "past the end";
  }
}

// The running depth: 16-bit cells take z >> 15 and step in whole units; 32-bit cells the full
// depth. A second line at the same depth draws nothing.
TEST_F(Shaded, ZLineDepthsAlongTheLine) {
  struct Case {
    int depth, zbits;
    int32_t z1, z2;
    std::vector<uint32_t> cells;
  } cases[] = {
      {0, 16, 0x10000, 0x20000, {2, 3, 4}},
      {2, 16, 0x10000, 0x20000, {2, 3, 4}},
      {3, 16, 0x10000, 0x20000, {2, 3, 4}},
      {8, 16, 0x10000, 0x20000, {2, 3, 4}},
      {2, 32, 0x10000, 0x20000, {0x10000, 0x18000, 0x20000}},
      {7, 32, 0x20000, 0x10000, {0x20000, 0x18000, 0x10000}},
  };
  for (const Case& c : cases) {
    const Depth& d = kAll[c.depth];
    SCOPED_TRACE(std::string(d.name) + " z" + std::to_string(c.zbits));
    make(d, 4, 2, c.zbits);
    DOV_setColor(3);
    __DOV_dc.z.zLine(0, I(1), c.z1, I(2), I(1), c.z2);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cell(x, 1), c.cells[x]) << x;
    const int64_t first = px(1, 1);
    EXPECT_NE(first, 0);
    DOV_setColor(5);
    __DOV_dc.z.zLine(0, I(1), c.z1, I(2), I(1), c.z2);
    EXPECT_EQ(px(1, 1), first) << "equal depth draws nothing";
  }
}

// RGB lines pack by truncation at 15/16 bits and by whole bytes at each 24- and 32-bit order,
// the reserved byte 0.
TEST_F(Shaded, RgbLinePacking) {
  struct Case {
    int depth;
    int r, g, b;
    uint32_t pixel;
  } cases[] = {
      {2, 255, 0, 0, 0xF800},        {1, 255, 0, 0, 0x7C00},        {2, 8, 4, 8, 0x0821},
      {1, 8, 8, 8, 0x0421},          {3, 255, 0x80, 1, 0xFF8001},   {4, 255, 0x80, 1, 0x0180FF},
      {5, 255, 0x80, 1, 0x00FF8001}, {6, 255, 0x80, 1, 0x000180FF}, {7, 255, 0x80, 1, 0xFF800100},
      {8, 255, 0x80, 1, 0x0180FF00},
  };
  for (const Case& c : cases) {
    const Depth& d = kAll[c.depth];
    SCOPED_TRACE(d.name);
    make(d, 6, 6, 16);
    __DOV_dc.rgbLine(0, 0, I(c.r), I(c.g), I(c.b), I(4), I(4), I(c.r), I(c.g), I(c.b));
    __DOV_dc.z.rgbzLine(0, I(5), 0x10000, I(c.r), I(c.b), I(c.g), I(4), I(5), 0x10000, I(c.r),
                        I(c.b), I(c.g));
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(px(i, i), c.pixel) << "rgbLine " << i;
      EXPECT_EQ(px(i, 5), c.pixel) << "rgbzLine " << i;
    }
    EXPECT_EQ(px(5, 5), 0);
  }
}

// A horizontal line from red 0 to red 255 over ten pixels: eleven pixels stepping by 25.5.
TEST_F(Shaded, RgbLineRampStepsByTwentyFiveAndAHalf) {
  for (int depth : {5, 3}) {
    make(kAll[depth], 12, 1);
    __DOV_dc.rgbLine(0, 0, 0, 0, 0, I(10), 0, I(255), 0, 0);
    const int want[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    for (int x = 0; x < 11; ++x) EXPECT_EQ((px(x, 0) >> 16) & 0xFF, want[x]) << x;
    EXPECT_EQ(px(11, 0), 0);
  }
}

// An index of 5.5 is index 5: the colour table for lines at 24 and 32 bits, the shade table for
// trapezoids there, the index itself at 8 and 15/16 bits.
TEST_F(Shaded, ColourIndexLookups) {
  struct Case {
    int depth;
    uint32_t line, trap;
  } cases[] = {
      {0, 5, 5},
      {2, 5, 5},
      {3, 0x030201, 5 * 0x01030507u & 0xFFFFFF},
      {6, 0x04030201, 5 * 0x01030507u},
  };
  for (const Case& c : cases) {
    const Depth& d = kAll[c.depth];
    SCOPED_TRACE(d.name);
    make(d, 4, 3);
    live().colorTab[5] = palette_t{1, 2, 3, 4};
    __DOV_dc.cLine(0, 0, I(5) + 0x8000, I(3), 0, I(5) + 0x8000);
    trap_t& t = __DOV_dc.tr;
    t = trap_t{};
    t.y = 2, t.count = 1, t.x1 = 0, t.x2 = I(3), t.c1 = t.c2 = I(5) + 0x8000;
    __DOV_dc.cTrap();
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(px(x, 0), c.line) << x;
      EXPECT_EQ(px(x, 2), c.trap) << x;
    }
  }
}

// Lines whose ends coincide plot one pixel with the start values instead of dividing by zero.
TEST_F(Shaded, ZeroLengthLinesPlotOnePixel) {
  for (int depth : {0, 1, 2, 3, 4, 5, 8}) {
    for (int zbits : {16, 32}) {
      const Depth& d = kAll[depth];
      SCOPED_TRACE(std::string(d.name) + " z" + std::to_string(zbits));
      make(d, 3, 6, zbits);
      live().colorTab[9] = palette_t{1, 1, 1, 0};
      DOV_setColor(0x1F);
      const fix32_t x = I(1);
      const zvecs_t& z = __DOV_dc.z;
      __DOV_dc.cLine(x, 0, I(9), x, 0, I(40));
      __DOV_dc.rgbLine(x, I(1), I(255), I(255), I(255), x, I(1), 0, 0, 0);
      z.zLine(x, I(2), 0x70000, x, I(2), 0x10000);
      z.czLine(x, I(3), 0x70000, I(9), x, I(3), 0x10000, I(40));
      z.rgbzLine(x, I(4), 0x70000, I(255), I(255), I(255), x, I(4), 0x10000, 0, 0, 0);
      __DOV_dc.a.colorMode = 1;
      DOV_setColorRGB(255, 0, 0);
      z.zDitherLine(x, I(5), 0x70000, x, I(5), 0x10000);
      for (int y = 0; y < 6; ++y) {
        SCOPED_TRACE(y);
        EXPECT_NE(px(1, y), 0);
        EXPECT_EQ(px(0, y), 0);
        EXPECT_EQ(px(2, y), 0);
      }
      for (int y = 2; y < 6; ++y) {
        EXPECT_EQ(cell(1, y), zbits == 16 ? 0x70000u >> 15 : 0x70000u) << y;
        EXPECT_EQ(cell(0, y), cell(0, 0)) << y;  // the neighbours keep the cleared value
        EXPECT_EQ(cell(2, y), cell(2, 0)) << y;
      }
      if (d.bits <= 16) {
        EXPECT_EQ(px(1, 0), 9) << "the start index";
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Trapezoids.

// A colour-shaded row from index 16 to index 32 across 16 pixels stores 16, 17, ... 31, with
// or without z; the RGB rows step over the rounded width plus one.
TEST_F(Shaded, TrapezoidRowRamps) {
  for (int depth : {0, 2, 3, 5}) {
    const Depth& d = kAll[depth];
    SCOPED_TRACE(d.name);
    make(d, 18, 3, 32);
    trap_t& t = __DOV_dc.tr;
    auto block = [&](int y) {
      t = trap_t{};
      t.y = y, t.count = 1, t.x1 = 0, t.x2 = I(16), t.c1 = I(16), t.c2 = I(32), t.z = 100;
      t.r1 = 0, t.r2 = I(170);
    };
    block(0);
    __DOV_dc.cTrap();
    block(1);
    __DOV_dc.z.czTrap();
    const bool tables = d.bits > 16;
    for (int x = 0; x < 16; ++x) {
      const uint32_t want = tables ? shade[16 + x] & mask() : 16u + x;
      EXPECT_EQ(px(x, 0), want) << x;
      EXPECT_EQ(px(x, 1), want) << x;
      EXPECT_EQ(cell(x, 1), 100u);
    }
    EXPECT_EQ(px(16, 0), 0);
    if (d.bits >= 24) {
      block(2);
      __DOV_dc.rgbTrap();
      // 170 over 17 steps: 10 per pixel.
      for (int x = 0; x < 16; ++x) EXPECT_EQ((px(x, 2) >> 16) & 0xFF, 10 * x) << x;
    }
  }
}

// The block after each routine: a count of 0 changes nothing; otherwise y ends on the line
// after the last and the edges stand at it, the colour-index trapezoid keeping its count and
// the others using it up.
TEST_F(Shaded, TrapezoidBookkeeping) {
  struct Routine {
    const char* name;
    DOV_trap_t DOVDC::*slot;
    DOV_trap_t zvecs_t::*zslot;
    bool keepsCount;
  } routines[] = {
      {"cTrap", &DOVDC::cTrap, nullptr, true},
      {"rgbTrap", &DOVDC::rgbTrap, nullptr, false},
      {"zTrap", nullptr, &zvecs_t::zTrap, false},
      {"czTrap", nullptr, &zvecs_t::czTrap, false},
      {"rgbzTrap", nullptr, &zvecs_t::rgbzTrap, false},
      {"zDitherTrap", nullptr, &zvecs_t::zDitherTrap, false},
  };
  for (int depth : {0, 2, 4, 8}) {
    for (int zbits : {16, 32}) {
      for (const Routine& r : routines) {
        const Depth& d = kAll[depth];
        SCOPED_TRACE(std::string(d.name) + " z" + std::to_string(zbits) + " " + r.name);
        make(d, 8, 6, zbits);
        __DOV_dc.a.colorMode = r.zslot == &zvecs_t::zDitherTrap;
        DOV_setColor(0x7F);
        const DOV_trap_t fn = r.slot ? __DOV_dc.*r.slot : __DOV_dc.z.*r.zslot;
        trap_t& t = __DOV_dc.tr;
        t = trap_t{1,      0,      I(1),  I(5),  I(1),  0,     0x100000, 0, 7, I(3), I(9), 1, 2,
                   I(200), I(100), I(50), I(60), I(70), I(80), 7,        8, 9, 10,   11,   12};
        const trap_t before = t;
        // Cells of scattered values, so that a write of any value shows.
        std::vector<uint32_t> cleared, cells;
        for (int y = 0; y < 6; ++y)
          for (int x = 0; x < 8; ++x) {
            cleared.push_back(cell(x, y));
            setCell(x, y, 0x9E3779B9u * static_cast<uint32_t>(y * 8 + x + 1));
            cells.push_back(cell(x, y));
          }
        fn();
        EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0) << "count 0 changes the block";
        for (int y = 0; y < 6; ++y)
          for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(px(x, y), 0) << x << "," << y;
            ASSERT_EQ(cell(x, y), cells[static_cast<size_t>(y * 8 + x)])
                << "z at " << x << "," << y;
            setCell(x, y, cleared[static_cast<size_t>(y * 8 + x)]);
          }
        t.count = 3;
        fn();
        EXPECT_EQ(t.y, 4);
        EXPECT_EQ(t.count, r.keepsCount ? 3 : 0);
        EXPECT_EQ(t.x1, I(4));
        EXPECT_EQ(t.x2, I(5));
        EXPECT_EQ(t.z, 0x100000 + 21);
        EXPECT_EQ(t.c1, I(3) + 3);
        EXPECT_EQ(t.r2, I(100) + 3 * 8);
        EXPECT_NE(px(2, 1), 0);
        EXPECT_EQ(px(2, 0), 0);
        EXPECT_EQ(px(2, 4), 0);
      }
    }
  }
}

// Rows whose ends round to one column draw nothing but still step; edges given right to left
// shade from the edge that is leftmost on screen.
TEST_F(Shaded, TrapezoidEdgesAndEmptyRows) {
  for (int depth : {0, 2}) {
    make(kAll[depth], 12, 3);
    trap_t& t = __DOV_dc.tr;
    t = trap_t{};
    // Row 0: 1.1 and 1.4 both round to 1. Row 1: the right edge has moved on to 9.4.
    t.y = 0, t.count = 2, t.x1 = I(1) + 0x1999, t.x2 = I(1) + 0x6666, t.slope2 = I(8);
    t.c1 = I(40), t.c2 = I(40);
    __DOV_dc.cTrap();
    for (int x = 0; x < 12; ++x) EXPECT_EQ(px(x, 0), 0) << x;
    EXPECT_EQ(px(1, 1), 40);
    EXPECT_EQ(px(8, 1), 40);
    EXPECT_EQ(px(9, 1), 0);
    // Row 2: x1 = 8 holds index 18, x2 = 0 holds index 10: pixels 0 to 7 run 10 to 17.
    t = trap_t{};
    t.y = 2, t.count = 1, t.x1 = I(8), t.x2 = 0, t.c1 = I(18), t.c2 = I(10);
    __DOV_dc.cTrap();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(px(x, 2), 10 + x) << x;
  }
}

// ---------------------------------------------------------------------------------------------
// The z-buffer.

TEST_F(Shaded, ZBeginAndClear) {
  make(kAll[2], 5, 4);
  EXPECT_TRUE(DRV_isStub(__DOV_dc.z.zLine)) << "no z drawing before the buffer";
  EXPECT_EQ(DOV_zBegin(dc, 24), 0) << "24-bit z is refused";
  EXPECT_EQ(DOV_result(), grInvalidMode);
  EXPECT_EQ(live().zbuffer, nullptr);
  ASSERT_EQ(DOV_zBegin(dc, 16), 1);
  EXPECT_EQ(DOV_result(), grOK);
  const void* buffer = live().zbuffer;
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(live().zbits, 16);
  EXPECT_EQ(live().zwidth, 5);
  EXPECT_TRUE(live().flags & DOV_HAVE_ZBUFFER);
  EXPECT_EQ(__DOV_dc.z.zLine, PACKED16_zLine16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(cell(x, y), 0u);
  EXPECT_EQ(DOV_zBegin(dc, 32), 1) << "a second call keeps the buffer";
  EXPECT_EQ(live().zbuffer, buffer);
  EXPECT_EQ(live().zbits, 16);

  __DOV_dc.z.zClear(1, 1, 4, 3, 0x123456);
  __DOV_dc.z.zClear(-5, 3, 50, 90, 0x8000);  // clipped to the context's lines
  const std::string want = "00000|0AAA0|0AAA0|11111";
  std::string got;
  for (int y = 0; y < 4; ++y) {
    if (y) got += '|';
    for (int x = 0; x < 5; ++x) {
      const uint32_t v = cell(x, y);
      got += v == 0 ? '0' : v == 1 ? '1' : v == (0x123456u >> 15) ? 'A' : '?';
    }
  }
  EXPECT_EQ(got, want);

  make(kAll[6], 3, 2, 32);
  __DOV_dc.z.zClear(0, 0, 2, 1, -2);
  EXPECT_EQ(cell(0, 0), 0xFFFFFFFEu);
  EXPECT_EQ(cell(1, 0), 0xFFFFFFFEu);
  EXPECT_EQ(cell(2, 0), 0u);
}

// No z-buffer below 8 bits or without direct access to the surface: 0, with no result code.
TEST_F(Shaded, ZBeginRefusesShallowOrInaccessibleContexts) {
  for (int bpp : {1, 4}) {
    DOVDC* d = DOV_createMemoryDC(16, 2, bpp, nullptr);
    ASSERT_NE(d, nullptr) << bpp;
    EXPECT_EQ(d->zBegin, __EMU__zBegin);
    EXPECT_EQ(DOV_zBegin(d, 16), 0) << bpp;
    EXPECT_EQ(DOV_result(), grOK);
    EXPECT_EQ(d->zbuffer, nullptr);
  }
  make(kAll[3], 4, 4);
  __DOV_dc.flags &= ~3u;
  EXPECT_EQ(DOV_zBegin(dc, 32), 0);
  EXPECT_EQ(DOV_result(), grOK);
  EXPECT_EQ(__DOV_dc.zbuffer, nullptr);
}

// A borrowed z-buffer stays alive while any context uses it, whichever goes first.
TEST_F(Shaded, SharedZBufferOutlivesItsOwner) {
  for (bool ownerFirst : {true, false}) {
    SCOPED_TRACE(ownerFirst ? "owner destroyed first" : "borrower destroyed first");
    DOVDC* owner = make(kAll[2], 6, 3, 16);
    DOVDC* borrower = DOV_createMemoryDC(6, 3, 16, &__DOV_pixelFormats[DOV_pf565]);
    ASSERT_NE(borrower, nullptr);
    ASSERT_TRUE(DOV_zShareZBuffer(borrower, owner, 16));
    const void* z = owner->zbuffer ? owner->zbuffer : __DOV_dc.zbuffer;
    EXPECT_EQ(borrower->zbuffer, z);
    EXPECT_TRUE(borrower->flags & DOV_ZBUFFER_BORROWED);
    EXPECT_EQ(DOV_zUsers_(z), 2);
    DOV_destroyDC(ownerFirst ? owner : borrower);
    EXPECT_EQ(DOV_zUsers_(z), 1);
    DOVDC* left = ownerFirst ? borrower : owner;
    dc = left;
    DOV_makeCurrentDC(left);
    DOV_setColor(0xFFFF);
    __DOV_dc.z.zLine(0, I(1), 0x40000, I(5), I(1), 0x40000);
    EXPECT_EQ(cell(3, 1), 8u);
    EXPECT_EQ(px(3, 1), 0xFFFF);
    DOV_destroyDC(left);
    dc = nullptr;
  }
}

// Sharing with a context whose buffer has another width of z makes a buffer of its own.
TEST_F(Shaded, SharingAcrossZWidthsAllocates) {
  DOVDC* owner = make(kAll[2], 4, 2, 32);
  DOVDC* other = DOV_createMemoryDC(4, 2, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_TRUE(DOV_zShareZBuffer(other, owner, 16));
  EXPECT_NE(other->zbuffer, nullptr);
  EXPECT_NE(other->zbuffer, DOV_isCurrentDC(owner) ? __DOV_dc.zbuffer : owner->zbuffer);
  EXPECT_FALSE(other->flags & DOV_ZBUFFER_BORROWED);
  EXPECT_EQ(DOV_zUsers_(other->zbuffer), 1);
}

// ---------------------------------------------------------------------------------------------
// Polygons of each vertex layout.

// Every polygon entry reads its own vertex layout: a square and a triangle of one colour come
// out the same through the driver's trapezoids and the software filler, and a z polygon drawn
// again at the same depth leaves the first one.
TEST_F(Shaded, PolygonsOfEachVertexLayout) {
  const std::string square = "......|.####.|.####.|.####.|......|......";
  const std::string triangle = "......|.####.|.###..|.##...|.#....|......";
  const std::map<uint32_t, char> names = {{1, '#'}, {0xFFFF, '#'}, {2, '2'}};
  const int xs[4] = {1, 5, 5, 1}, ys[4] = {1, 1, 4, 4}, ts[3][2] = {{1, 1}, {5, 1}, {1, 5}};
  const int32_t depth = 0x40000;
  struct Form {
    const char* name;
    void (*draw)(int corners, const int (*at)[2], int32_t z);
  } forms[] = {
      {"c",
       [](int n, const int(*a)[2], int32_t) {
         cvtx_t v[4];
         for (int i = 0; i < n; ++i) v[i] = {I(1), I(a[i][0]), I(a[i][1])};
         n == 3 ? __DOV_dc.cTri(&v[0], &v[1], &v[2], 0, 0)
                : __DOV_dc.cQuad(&v[0], &v[1], &v[2], &v[3], 0, 0);
       }},
      {"rgb",
       [](int n, const int(*a)[2], int32_t) {
         rgbvtx_t v[4];
         for (int i = 0; i < n; ++i) v[i] = {I(255), I(255), I(255), I(a[i][0]), I(a[i][1])};
         n == 3 ? __DOV_dc.rgbTri(&v[0], &v[1], &v[2], 0, 0)
                : __DOV_dc.rgbQuad(&v[0], &v[1], &v[2], &v[3], 0, 0);
       }},
      {"z",
       [](int n, const int(*a)[2], int32_t z) {
         zvtx_t v[4];
         for (int i = 0; i < n; ++i) v[i] = {I(a[i][0]), I(a[i][1]), z};
         n == 3 ? __DOV_dc.z.zTri(&v[0], &v[1], &v[2], 0, 0, 0)
                : __DOV_dc.z.zQuad(&v[0], &v[1], &v[2], &v[3], 0, 0, 0);
       }},
      {"cz",
       [](int n, const int(*a)[2], int32_t z) {
         czvtx_t v[4];
         for (int i = 0; i < n; ++i) v[i] = {I(1), I(a[i][0]), I(a[i][1]), z};
         n == 3 ? __DOV_dc.z.czTri(&v[0], &v[1], &v[2], 0, 0, 0)
                : __DOV_dc.z.czQuad(&v[0], &v[1], &v[2], &v[3], 0, 0, 0);
       }},
      {"rgbz",
       [](int n, const int(*a)[2], int32_t z) {
         rgbzvtx_t v[4];
         for (int i = 0; i < n; ++i) v[i] = {I(255), I(255), I(255), I(a[i][0]), I(a[i][1]), z};
         n == 3 ? __DOV_dc.z.rgbzTri(&v[0], &v[1], &v[2], 0, 0, 0)
                : __DOV_dc.z.rgbzQuad(&v[0], &v[1], &v[2], &v[3], 0, 0, 0);
       }},
  };
  for (const Form& f : forms) {
    for (int zbits : {16, 32}) {
      for (bool software : {false, true}) {
        SCOPED_TRACE(std::string(f.name) + " z" + std::to_string(zbits) +
                     (software ? " software" : " driver"));
        int square4[4][2];
        for (int i = 0; i < 4; ++i) square4[i][0] = xs[i], square4[i][1] = ys[i];
        make(kAll[2], 6, 6, zbits);
        shade[1] = 1;  // the software filler looks indices up above 8 bits
        __DOV_dc.softwarePoly = software;
        DOV_setColor(1);
        f.draw(4, square4, depth);
        EXPECT_EQ(show(names), square);
        fillAll(0);
        __DOV_dc.z.zClear(0, 0, 6, 6, 0);
        f.draw(3, ts, depth);
        EXPECT_EQ(show(names), triangle);
        if (std::string(f.name).find('z') == std::string::npos) continue;
        DOV_setColor(2);
        f.draw(3, ts, depth);
        EXPECT_EQ(show(names), triangle) << "the same depth again";
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// A scene: two intersecting z-buffered, colour-shaded triangles, against a straightforward
// renderer working from the vertices row by row in exact arithmetic.

struct SceneTri {
  int x[3], y[3], c[3];
  int za, zb, zc;  // z = 0x8000 * (za + zb * x + zc * y)
};

// Vertices in y order; edge slopes and colour steps are exact in 16.16.
const SceneTri kScene[2] = {
    {{2, 26, 2}, {1, 1, 17}, {20, 60, 100}, 40, 4, 2},
    {{6, 30, 10}, {3, 11, 19}, {150, 200, 250}, 120, -2, 0},
};

constexpr int kW = 32, kH = 24;

struct RefImage {
  std::vector<uint32_t> pixel = std::vector<uint32_t>(kW * kH, 0);
  std::vector<int64_t> z = std::vector<int64_t>(kW * kH, 0);
};

// 16.16 value at line y of the edge from vertex a to b of `v` (values `val`).
int64_t along(const SceneTri& t, const int* val, int a, int b, int y) {
  return int64_t{val[a]} * 65536 +
         int64_t{val[b] - val[a]} * 65536 * (y - t.y[a]) / (t.y[b] - t.y[a]);
}

// The RGB form of a vertex's colour.
int channel(int c, int k) { return k == 0 ? c : k == 1 ? 255 - c : c / 2; }

// Index shading, `emu`: the software filler's rule (step over the rounded width plus one, shade
// table above 8 bits); otherwise the driver's (step over the exact edge distance). RGB shading
// (`pf` given) steps each channel over the rounded width plus one on either path.
void reference(RefImage& img, const SceneTri& t, int xo, int bits, bool emu, const color_t* shade,
               uint32_t mask, const pixel_format_t* pf = nullptr) {
  for (int y = t.y[0]; y < t.y[2]; ++y) {
    const int sa = 0, sb = 2;                                    // the long edge
    const int ma = y < t.y[1] ? 0 : 1, mb = y < t.y[1] ? 1 : 2;  // the short one
    int64_t x1 = along(t, t.x, sa, sb, y) + xo * 65536, c1 = along(t, t.c, sa, sb, y);
    int64_t x2 = along(t, t.x, ma, mb, y) + xo * 65536, c2 = along(t, t.c, ma, mb, y);
    int64_t L = (x1 + 0x8000) >> 16, R = (x2 + 0x8000) >> 16;
    if (L == R) continue;
    if (L > R) {
      std::swap(L, R);
      std::swap(x1, x2);
      std::swap(c1, c2);
    }
    const int64_t step = emu ? (c2 - c1) / (R - L + 1) : ((c2 - c1) << 16) / (x2 - x1);
    for (int64_t x = L; x < R; ++x) {
      if (x < 0 || x >= kW || y < 0 || y >= kH) continue;
      const int64_t z = int64_t{0x8000} * (t.za + t.zb * (x - xo) + t.zc * y);
      int64_t& stored = img.z[y * kW + x];
      if (z <= stored) continue;
      stored = z;
      if (pf) {
        uint32_t v = 0;
        const uint32_t m[3] = {pf->redMask, pf->greenMask, pf->blueMask};
        const int adj[3] = {pf->redAdjust, pf->greenAdjust, pf->blueAdjust};
        const int pos[3] = {pf->redPos, pf->greenPos, pf->bluePos};
        for (int k = 0; k < 3; ++k) {
          int vals[3];
          for (int i = 0; i < 3; ++i) vals[i] = channel(t.c[i], k);
          int64_t a = along(t, vals, sa, sb, y), b = along(t, vals, ma, mb, y);
          if (x1 != along(t, t.x, sa, sb, y) + xo * 65536) std::swap(a, b);
          const int64_t value = a + (b - a) / (R - L + 1) * (x - L);
          v |= ((static_cast<uint32_t>(value >> 16) & 0xFF) >> adj[k] & m[k]) << pos[k];
        }
        img.pixel[y * kW + x] = v;
        continue;
      }
      const auto index = static_cast<uint32_t>((c1 + step * (x - L)) >> 16) & 0xFF;
      const bool tables = bits > 16 || (emu && bits > 8);
      img.pixel[y * kW + x] = tables ? shade[index] & mask : index;
    }
  }
}

TEST_F(Shaded, SceneOfTwoIntersectingTrianglesMatchesTheReference) {
  struct Path {
    const char* name;
    int xo;
    bool software;
  } paths[] = {
      {"driver trapezoids", 0, false},
      {"software trapezoids", 0, true},
      {"clipped at the right", 9, false},  // vertices outside: the software filler clips
  };
  for (int depth : {0, 2, 3, 5, 4, 8}) {
    for (int form = 0; form < 4; ++form) {
      const bool rgb = form & 2;
      const int zbits = form & 1 ? 32 : 16;
      for (const Path& p : paths) {
        const Depth& d = kAll[depth];
        if (rgb && d.bits == 8) continue;  // dithered: its own tests
        SCOPED_TRACE(std::string(d.name) + " z" + std::to_string(zbits) + " " + p.name +
                     (rgb ? " rgb" : " index"));
        make(d, kW, kH, zbits);
        __DOV_dc.softwarePoly = p.software ? 1 : 0;
        RefImage ref;
        int covered[2] = {0, 0};
        for (const SceneTri& t : kScene) {
          czvtx_t v[3];
          rgbzvtx_t w[3];
          for (int i = 0; i < 3; ++i) {
            const int32_t z = 0x8000 * (t.za + t.zb * t.x[i] + t.zc * t.y[i]);
            v[i] = {I(t.c[i]), I(t.x[i]), I(t.y[i]), z};
            w[i] = {I(channel(t.c[i], 0)),
                    I(channel(t.c[i], 1)),
                    I(channel(t.c[i], 2)),
                    I(t.x[i]),
                    I(t.y[i]),
                    z};
          }
          // Given out of order: the rasteriser sorts them.
          if (rgb)
            __DOV_dc.z.rgbzTri(&w[2], &w[0], &w[1], I(p.xo), 0, 0);
          else
            __DOV_dc.z.czTri(&v[2], &v[0], &v[1], I(p.xo), 0, 0);
          reference(ref, t, p.xo, d.bits, p.software || p.xo != 0, shade, mask(),
                    rgb ? &live().pf : nullptr);
        }
        int mismatches = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const uint32_t want = ref.pixel[y * kW + x];
            // A pixel at the second triangle's depth is the second triangle's.
            const int64_t second =
                int64_t{0x8000} * (kScene[1].za + kScene[1].zb * (x - p.xo) + kScene[1].zc * y);
            if (want) ++covered[ref.z[y * kW + x] == second ? 1 : 0];
            if (static_cast<uint32_t>(px(x, y)) != want && mismatches++ < 5)
              ADD_FAILURE() << "pixel " << x << "," << y << ": " << px(x, y) << " want " << want;
            const uint32_t zwant = zbits == 16 ? static_cast<uint32_t>(ref.z[y * kW + x] >> 15)
                                               : static_cast<uint32_t>(ref.z[y * kW + x]);
            if (cell(x, y) != zwant && mismatches++ < 5)
              ADD_FAILURE() << "z " << x << "," << y << ": " << cell(x, y) << " want " << zwant;
          }
        EXPECT_EQ(mismatches, 0);
        // Both triangles show: the scene really intersects.
        EXPECT_GT(covered[0], 20);
        EXPECT_GT(covered[1], 20);
      }
    }
  }
}

}  // namespace
