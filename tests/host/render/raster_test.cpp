#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "host/render/raster.h"
#include "host/render/vram.h"
#include "tests/host/render/render_fixture.h"

namespace vz::render::test {
namespace {

// Texture page 10 (x 640, y 0) holds the test texels; the colour table at (0, 241) maps every
// index to itself, so the surface shows texel values (0 stays the background 0).
class Raster : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    for (int i = 0; i < 256; ++i) fakeVRAM()[241 * kVramW + i] = u16(i);
    MyClearSysMemDC(px(), 0);
  }
  // An 8-bit w x h image at page 10, texel (x, y) = f(x, y).
  template <typename F>
  void put8(int w, int h, F f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) vram_bytes()[2 * 640 + y * 2048 + x] = u8(f(x, y));
  }
  // A 4-bit one from row 16 of the page, first texel of a pair in the high nibble.
  template <typename F>
  void put4(int w, int h, F f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        u8& b = vram_bytes()[2 * 640 + (y + 16) * 2048 + x / 2];
        b = x & 1 ? u8((b & 0xF0) | (f(x, y) & 15)) : u8((b & 0x0F) | (f(x, y) & 15) << 4);
      }
  }
  GsSPRITE sprite(int x, int y, int w, int h, u32 attr) {
    GsSPRITE s{};
    s.attribute = attr, s.x = i16(x), s.y = i16(y), s.w = u16(w), s.h = u16(h), s.tpage = 10;
    s.cx = 0, s.cy = 241, s.r = s.g = s.b = 128, s.scalex = s.scaley = 0x1000;
    s.v = attr & kAttr8Bit ? 0 : 16;
    return s;
  }
  std::string row(int y, int x0, int n) {
    std::string s;
    for (int x = x0; x < x0 + n; ++x) s += std::to_string(at(x, y)) + (x + 1 < x0 + n ? "," : "");
    return s;
  }
};

constexpr u32 k8 = kAttr8Bit | kAttrUnscaled;

TEST_F(Raster, ClippingAndFlipsOfUnscaledBlits) {
  put8(20, 2, [](int x, int) { return x + 1; });
  put4(20, 2, [](int x, int) { return x % 15 + 1; });
  struct Case {
    const char* name;
    u32 attr;
    int x;
    int x0, n;          // surface columns shown
    const char* shown;  // row 0 of the surface there
  } cases[] = {
      {"8-bit x=-10", k8, -10, 0, 11, "11,12,13,14,15,16,17,18,19,20,0"},
      {"8-bit x=315", k8, 315, 314, 6, "0,1,2,3,4,5"},
      {"8-bit flipped", k8 | kAttrFlipX, 0, 0, 4, "20,19,18,17"},
      {"8-bit flipped x=-10", k8 | kAttrFlipX, -10, 0, 11, "10,9,8,7,6,5,4,3,2,1,0"},
      {"8-bit flipped x=315", k8 | kAttrFlipX, 315, 315, 5, "20,19,18,17,16"},
      {"4-bit x=-1", 0, -1, 0, 3, "2,3,4"},
      {"4-bit x=-3", 0, -3, 0, 3, "4,5,6"},
      {"4-bit flipped", kAttrFlipX, 0, 0, 4, "5,4,3,2"},
      {"4-bit flipped x=-1", kAttrFlipX, -1, 0, 3, "4,3,2"},
  };
  for (const Case& c : cases) {
    MyClearSysMemDC(px(), 0);
    DrawMySprite(px(), sprite(c.x, 0, 20, 2, c.attr));
    EXPECT_EQ(row(0, c.x0, c.n), c.shown) << c.name;
    EXPECT_EQ(row(1, c.x0, c.n), c.shown) << c.name;
  }
}

TEST_F(Raster, VerticalFlipAndClipping) {
  put8(2, 10, [](int, int y) { return y + 1; });
  struct Case {
    u32 attr;
    int y;
    int first;  // texel shown on surface row 0
  } cases[] = {{k8, 0, 1}, {k8, -4, 5}, {k8 | kAttrFlipY, 0, 10}, {k8 | kAttrFlipY, -4, 6}};
  for (const Case& c : cases) {
    MyClearSysMemDC(px(), 0);
    DrawMySprite(px(), sprite(0, c.y, 2, 10, c.attr));
    EXPECT_EQ(at(0, 0), c.first) << c.attr << " y " << c.y;
  }
  MyClearSysMemDC(px(), 0);
  DrawMySprite(px(), sprite(0, 235, 2, 10, k8));
  EXPECT_EQ(at(0, 239), 5);  // five rows fit
}

TEST_F(Raster, TexelZeroIsTransparentInEveryBlitter) {
  put8(8, 2, [](int x, int) { return x % 2 ? 3 : 0; });
  put4(8, 2, [](int x, int) { return x % 2 ? 3 : 0; });
  struct Case {
    const char* name;
    u32 attr;
    u16 scale;
  } cases[] = {
      {"8", k8, 0x1000}, {"8 blended", k8 | kAttrSemi, 0x1000}, {"8 scaled", kAttr8Bit, 0x1000},
      {"4", 0, 0x1000},  {"4 blended", kAttrSemi, 0x1000},      {"4 scaled", 0, 0x2000}};
  for (const Case& c : cases) {
    MyClearSysMemDC(px(), 0x1234);
    GsSPRITE s = sprite(0, 0, 8, 2, c.attr);
    s.scalex = s.scaley = c.scale;
    DrawMySprite(px(), s);
    EXPECT_EQ(at(0, 0), 0x1234) << c.name;
    EXPECT_NE(at(c.scale == 0x2000 ? 2 : 1, 0), 0x1234) << c.name;
  }
}

TEST_F(Raster, HalfScaleTakesEverySecondTexel) {
  put8(64, 4, [](int x, int) { return x + 1; });
  GsSPRITE s = sprite(0, 0, 64, 4, kAttr8Bit);
  s.scalex = 0x800;
  DrawMySprite(px(), s);
  EXPECT_EQ(row(0, 0, 4), "1,3,5,7");
  EXPECT_EQ(at(31, 0), 63);
  EXPECT_EQ(at(32, 0), 0);
  EXPECT_EQ(at(0, 3), 1);  // full height
}

TEST_F(Raster, ScaledFlipStartsAtTheLastTexel) {
  put8(8, 1, [](int x, int) { return x + 1; });
  GsSPRITE s = sprite(-2, 0, 8, 1, kAttr8Bit | kAttrFlipX);
  DrawMySprite(px(), s);
  EXPECT_EQ(row(0, 0, 6), "6,5,4,3,2,1");
}

// An 8-bit sprite at scale 1.0 is drawn by the plain blitter: the same pixels as the scaled
// one, clipped, flipped or blended.
TEST_F(Raster, ScaleOneDrawsWhatTheScaledBlitterDraws) {
  put8(40, 30,
       [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 ? 0 : 1 + (x * 13 + y * 29) % 250; });
  struct Case {
    const char* name;
    u32 attr;
    int x, y;
  } cases[] = {{"inside", kAttr8Bit, 100, 100},
               {"clipped left and top", kAttr8Bit, -7, -5},
               {"clipped right and bottom", kAttr8Bit, 300, 225},
               {"flipped in x", kAttr8Bit | kAttrFlipX, -3, 10},
               {"flipped in y", kAttr8Bit | kAttrFlipY, 10, -4},
               {"blended", kAttr8Bit | kAttrSemi, 290, 50}};
  for (const Case& c : cases) {
    const GsSPRITE s = sprite(c.x, c.y, 40, 30, c.attr);
    for (u16& p : std::span(px(), kScreenW * kScreenH)) p = 0x1234;
    MAT_StretchBlt8to16(px(), s);
    const std::vector<u16> scaled(px(), px() + kScreenW * kScreenH);
    for (u16& p : std::span(px(), kScreenW * kScreenH)) p = 0x1234;
    DrawMySprite(px(), s);
    EXPECT_TRUE(std::equal(scaled.begin(), scaled.end(), px())) << c.name;
  }
}

// Large opaque draws go two texels at a time through a table built from the colour table once
// enough of its texels have been drawn; a colour table changed in place is a different table.
TEST_F(Raster, TwoTexelsAtATimeDrawWhatOneAtATimeDraws) {
  put8(200, 200, [](int x, int y) { return 1 + (x * 13 + y * 29) % 255; });
  const GsSPRITE s = sprite(-3, 20, 200, 200, k8);
  auto expect_as_scaled = [&](const char* when, int draw) {
    GsSPRITE scaled = s;
    scaled.attribute = kAttr8Bit;
    for (u16& p : std::span(px(), kScreenW * kScreenH)) p = 0x1234;
    MAT_StretchBlt8to16(px(), scaled);
    const std::vector<u16> one(px(), px() + kScreenW * kScreenH);
    for (u16& p : std::span(px(), kScreenW * kScreenH)) p = 0x1234;
    MAT_bitBlt8to16(px(), s);
    EXPECT_TRUE(std::equal(one.begin(), one.end(), px())) << when << ", draw " << draw;
  };
  for (int draw = 0; draw < 4; ++draw) expect_as_scaled("first colours", draw);
  for (int i = 0; i < 256; ++i) fakeVRAM()[241 * kVramW + i] = u16(i * 0x0101 ^ 0x5A5A);
  for (int draw = 0; draw < 4; ++draw) expect_as_scaled("colours changed in place", draw);
  EXPECT_EQ(at(0, 20), u16((1 + 3 * 13) * 0x0101 ^ 0x5A5A));
}

// Sprites with transparent texels, drawn in turns with three colour tables (as a frame takes
// turns among planes, fighters and effects) until each has its pair table, over a patterned
// background: every draw shows what the texel-at-a-time blitter shows, the background kept
// wherever a texel is 0, flipped or not.
TEST_F(Raster, TurnsAmongColourTablesDrawWhatOneAtATimeDraws) {
  put8(160, 120, [](int x, int y) {
    return (x * 7 + y * 3) % 5 == 0 || (x / 8 + y) % 9 == 0 ? 0 : 1 + (x * 13 + y * 29) % 255;
  });
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 256; ++i)
      fakeVRAM()[(241 + t) * kVramW + i] = u16(i * (0x0101 + 0x2000 * t) ^ (0x1111 * t));
  auto background = [&] {
    for (int i = 0; i < kScreenW * kScreenH; ++i) px()[i] = u16(i * 2654435761u >> 7);
  };
  int mismatches = 0, draws = 0;
  for (int round = 0; round < 6; ++round)
    for (int t = 0; t < 3; ++t)
      for (u32 flip : {0u, kAttrFlipX, kAttrFlipX | kAttrFlipY}) {
        GsSPRITE s = sprite(-5 + 11 * t, 7 * round - 9, 160, 120, k8 | flip);
        s.cy = i16(241 + t);
        GsSPRITE scaled = s;
        scaled.attribute &= ~kAttrUnscaled;
        background();
        MAT_StretchBlt8to16(px(), scaled);
        const std::vector<u16> one(px(), px() + kScreenW * kScreenH);
        background();
        MAT_bitBlt8to16(px(), s);
        ++draws;
        if (!std::equal(one.begin(), one.end(), px())) ++mismatches;
      }
  EXPECT_EQ(mismatches, 0) << "of " << draws << " draws";
}

// 4-bit sprites go a byte (two texels) at a time: every start parity, clipping at either side,
// odd widths, flips and blending show each texel where one at a time puts it, and the ground
// wherever a texel is 0.
TEST_F(Raster, FourBitSpritesDrawEachTexelInItsPlace) {
  open_at(16);
  for (int i = 0; i < 256; ++i) fakeVRAM()[241 * kVramW + i] = u16(i);
  auto texel = [](int x, int y) { return (x * 5 + y * 3) % 7 == 0 ? 0 : 1 + (x * 3 + y * 5) % 15; };
  put4(21, 6, texel);
  auto ground = [](int x, int y) { return u16(0x4000 + x * 9 + y * 17); };
  struct Case {
    const char* name;
    u32 attr;
    int x, y;
  } cases[] = {{"even start", 0, 10, 3},
               {"clipped to an odd texel", 0, -3, 0},
               {"clipped to an even texel", 0, -4, -2},
               {"clipped at the right", 0, 305, 236},
               {"flipped", kAttrFlipX, 10, 3},
               {"flipped, clipped to an odd texel", kAttrFlipX, -3, 0},
               {"flipped, clipped to an even texel", kAttrFlipX, -2, 0},
               {"flipped, clipped at the right", kAttrFlipX, 304, 0},
               {"flipped in y", kAttrFlipY, 7, 7},
               {"blended", kAttrSemi, -1, 1},
               {"blended and flipped", kAttrSemi | kAttrFlipX, 306, 1}};
  for (const Case& c : cases) {
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) px()[y * kScreenW + x] = ground(x, y);
    DrawMySprite(px(), sprite(c.x, c.y, 21, 6, c.attr));
    int wrong = 0;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const int tx = x - c.x, ty = y - c.y;
        u16 want = ground(x, y);
        if (tx >= 0 && tx < 21 && ty >= 0 && ty < 6) {
          const int v =
              texel(c.attr & kAttrFlipX ? 20 - tx : tx, c.attr & kAttrFlipY ? 5 - ty : ty);
          if (v && (c.attr & kAttrSemi))
            want = u16(((v & 0xF7DE) >> 1) + ((want & 0xF7DE) >> 1));
          else if (v)
            want = u16(v);
        }
        wrong += at(x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// Wide 4-bit rows go eight texels at a time: runs wholly transparent, wholly opaque and mixed,
// at every start parity, widths that leave a tail, flips and blending, against the texel the
// sprite has at each pixel.
TEST_F(Raster, WideFourBitRowsDrawEachTexelInItsPlace) {
  open_at(16);
  for (int i = 0; i < 16; ++i) fakeVRAM()[241 * kVramW + i] = u16(0x0100 * i + i);
  // Columns 0-15 opaque, 16-23 transparent, then every third texel transparent.
  auto texel = [](int x, int y) {
    if (x < 16) return 1 + (x + y) % 15;
    if (x < 24) return 0;
    return (x + y) % 3 == 0 ? 0 : 1 + (x * 7 + y) % 15;
  };
  put4(61, 3, texel);
  auto ground = [](int x, int y) { return u16(0x4000 + x * 9 + y * 17); };
  int wrong = 0;
  for (u32 attr : {0u, kAttrFlipX, kAttrSemi, kAttrSemi | kAttrFlipX, kAttrFlipX | kAttrFlipY})
    for (int w : {61, 40, 17})
      for (int x : {0, -1, -6, -9, 300}) {
        for (int y = 0; y < 3; ++y)
          for (int i = 0; i < kScreenW; ++i) px()[y * kScreenW + i] = ground(i, y);
        DrawMySprite(px(), sprite(x, 0, w, 3, attr));
        for (int y = 0; y < 3; ++y)
          for (int i = 0; i < kScreenW; ++i) {
            const int tx = i - x;
            u16 want = ground(i, y);
            if (tx >= 0 && tx < w) {
              const int v =
                  texel(attr & kAttrFlipX ? w - 1 - tx : tx, attr & kAttrFlipY ? 2 - y : y);
              const u16 c = u16(0x0100 * v + v);
              if (v)
                want = attr & kAttrSemi ? u16(((c & 0xF7DE) >> 1) + ((want & 0xF7DE) >> 1)) : c;
            }
            wrong += at(i, y) != want;
          }
      }
  EXPECT_EQ(wrong, 0);
}

// Scaled sprites go eight columns at a time: at several scales, flipped, clipped on every side,
// opaque and blended, over runs of transparent and opaque texels, each pixel shows the texel its
// position maps to (column and row from the 16.16 step of 1 / scale), and the ground where that
// texel is 0 or outside the sprite.
TEST_F(Raster, ScaledSpritesDrawTheTexelEachPixelMapsTo) {
  open_at(16);
  for (int i = 0; i < 256; ++i) fakeVRAM()[241 * kVramW + i] = u16(i * 0x0101 ^ 0x3C3C);
  auto texel = [](int x, int y) {
    if (x < 11) return 1 + (x * 13 + y * 29) % 255;
    if (x < 27) return 0;
    return (x + y) % 4 == 0 ? 0 : 1 + (x * 7 + y * 3) % 255;
  };
  put8(53, 9, texel);
  put4(53, 9, [&](int x, int y) { return texel(x, y) % 16; });
  // Opaque bytes just before every row: a column mapped before the sprite's first texel shows.
  for (int y : {0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 22, 23, 24})
    vram_bytes()[2 * 640 + y * 2048 - 1] = 0xEE;
  auto ground = [](int x, int y) { return u16(0x4000 + x * 9 + y * 17); };
  struct Case {
    const char* name;
    u32 attr;
    int x, y;
    u16 scalex, scaley;
  } cases[] = {
      {"8 half", kAttr8Bit, 10, 5, 0x800, 0x800},
      {"8 one and a half, clipped left", kAttr8Bit, -17, 3, 0x1800, 0x1800},
      {"8 odd scale, flipped", kAttr8Bit | kAttrFlipX, 40, 0, 0x1357, 0x0E00},
      {"8 flipped, clipped right", kAttr8Bit | kAttrFlipX, 290, 230, 0x2000, 0x1000},
      {"8 flipped both, clipped top", kAttr8Bit | kAttrFlipX | kAttrFlipY, 5, -4, 0x0C00, 0x1800},
      {"8 blended", kAttr8Bit | kAttrSemi, -3, 1, 0x1400, 0x1000},
      {"8 blended, flipped", kAttr8Bit | kAttrSemi | kAttrFlipX, 280, 2, 0x0A00, 0x2000},
      {"4 double", 0, -9, 0, 0x2000, 0x2000},
      {"4 odd scale, flipped", kAttrFlipX, 100, 7, 0x1357, 0x1000}};
  for (const Case& c : cases) {
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) px()[y * kScreenW + x] = ground(x, y);
    GsSPRITE s = sprite(c.x, c.y, 53, 9, c.attr);
    s.scalex = c.scalex, s.scaley = c.scaley;
    DrawMySprite(px(), s);
    const bool eight = c.attr & kAttr8Bit;
    const int dw = 53 * c.scalex >> 12, dh = 9 * c.scaley >> 12;
    const i64 stepx = (i64(1) << 32) / (i64(c.scalex) * 16),
              stepy = (i64(1) << 32) / (i64(c.scaley) * 16);
    int wrong = 0;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const int ix = x - c.x, iy = y - c.y;
        u16 want = ground(x, y);
        if (ix >= 0 && ix < dw && iy >= 0 && iy < dh) {
          const i64 ax = c.attr & kAttrFlipX ? (i64(52) << 16) - ix * stepx : ix * stepx;
          const i64 ay = c.attr & kAttrFlipY ? (i64(8) << 16) - iy * stepy : iy * stepy;
          const int tx = int(ax >> 16), ty = int(ay >> 16);
          if (tx >= 0 && tx < 53 && ty >= 0 && ty < 9) {
            const int v = eight ? texel(tx, ty) : texel(tx, ty) % 16;
            const u16 col = u16(v * 0x0101 ^ 0x3C3C);
            if (v)
              want = c.attr & kAttrSemi ? u16(((col & 0xF7DE) >> 1) + ((want & 0xF7DE) >> 1)) : col;
          }
        }
        wrong += at(x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(Raster, ScaleZeroDrawsNothing) {
  put8(8, 8, [](int, int) { return 9; });
  for (auto [sx, sy] : {std::pair{0, 0x1000}, {0x1000, 0}, {0, 0}}) {
    GsSPRITE s = sprite(0, 0, 8, 8, kAttr8Bit);
    s.scalex = u16(sx), s.scaley = u16(sy);
    DrawMySprite(px(), s);
    s.attribute = 0;
    DrawMySprite(px(), s);
    EXPECT_EQ(at(0, 0), 0) << sx << " " << sy;
  }
}

TEST_F(Raster, SemiTransparencyByBlitterAndDepth) {
  // Colour 3 of the table as a real colour, blended over a grey ground.
  put8(4, 1, [](int, int) { return 3; });
  put4(4, 1, [](int, int) { return 3; });
  for (int depth : {15, 16}) {
    open_at(depth);
    for (int i = 0; i < 256; ++i) fakeVRAM()[241 * kVramW + i] = u16(i);
    put8(4, 1, [](int, int) { return 3; });
    put4(4, 1, [](int, int) { return 3; });
    u16 src = depth == 16 ? 0xF800 : 0x7C00, ground = depth == 16 ? 0x07FF : 0x03FF;
    fakeVRAM()[241 * kVramW + 3] = src;
    u16 mask = depth == 16 ? 0xF7DE : 0x7BDE;
    u16 mixed = u16(((src & mask) >> 1) + ((ground & mask) >> 1));
    struct Case {
      const char* name;
      u32 attr;
      u16 scale;
      bool blended;
    } cases[] = {{"8 opaque blitter ignores the bit", k8, 0x1000, false},
                 {"8 semi", k8 | kAttrSemi, 0x1000, true},
                 {"8 scaled semi", kAttr8Bit | kAttrSemi, 0x1800, true},
                 {"4 semi", kAttrSemi, 0x1000, true},
                 {"4 scaled semi is opaque", kAttrSemi, 0x1800, false}};
    for (const Case& c : cases) {
      MyClearSysMemDC(px(), ground);
      GsSPRITE s = sprite(0, 0, 4, 1, c.attr);
      s.scalex = c.scale;
      DrawMySprite(px(), s);
      EXPECT_EQ(at(0, 0), c.blended ? mixed : src) << c.name << " at " << depth;
    }
  }
}

TEST_F(Raster, BrightnessUsesOnlyTheRedByte) {
  put8(1, 1, [](int, int) { return 5; });
  fakeVRAM()[241 * kVramW + 5] = u16(20 << 11 | 40 << 5 | 10);  // 5:6:5
  GsSPRITE s = sprite(0, 0, 1, 1, k8);
  s.r = 64, s.g = 255, s.b = 0;
  DrawMySprite(px(), s);
  EXPECT_EQ(at(0, 0), u16(10 << 11 | 20 << 5 | 5));
}

TEST_F(Raster, SourceReadsStayInsideVideoMemory) {
  // Rows past the end of video memory (and its margin) are not read.
  u32 last_row = 2 * (15 * 64) + 511 * 2048 + 255;  // page 31, v 255, u 255
  vram_bytes()[last_row] = 7;
  vram_bytes()[last_row - 2048] = 7;
  struct Case {
    u8 v;
    u16 w;
    u32 attr;
    int rows;  // surface rows drawn (texel 7 in column 0)
  } cases[] = {{255, 320, k8, 1}, {254, 320, k8, 2}, {255, 300, kAttr8Bit, 1}, {255, 320, 0, 0}};
  for (const Case& c : cases) {
    MyClearSysMemDC(px(), 0);
    GsSPRITE s = sprite(0, 0, c.w, 240, c.attr);
    s.tpage = 31, s.v = c.v, s.u = 255;
    DrawMySprite(px(), s);
    int rows = 0;
    while (rows < 240 && at(0, rows) == 7) ++rows;
    EXPECT_EQ(rows, c.rows) << int(c.v) << " " << c.attr;
  }
  GsSPRITE bad = sprite(0, 0, 4, 4, k8);
  bad.cx = 1020, bad.cy = 623;  // colour table past the end
  MyClearSysMemDC(px(), 0);
  DrawMySprite(px(), bad);
  EXPECT_EQ(at(0, 0), 0);
}

TEST_F(Raster, NoColourTableDrawsNothing) {
  put8(4, 4, [](int, int) { return 1; });
  for (auto [cx, cy] : {std::pair{-1, 241}, {0, -1}}) {
    GsSPRITE s = sprite(0, 0, 4, 4, k8);
    s.cx = i16(cx), s.cy = i16(cy);
    DrawMySprite(px(), s);
    EXPECT_EQ(at(0, 0), 0);
  }
}

TEST_F(Raster, ClearFillsEveryPixel) {
  MyClearSysMemDC(px(), 0xABCD);
  EXPECT_EQ(at(0, 0), 0xABCD);
  EXPECT_EQ(at(319, 239), 0xABCD);
}

// A write counts for a sprite where it reads: its texels' rows and columns and its colour
// table's entries; one well away from them does not.
TEST_F(Raster, AWriteCountsForASpriteOnlyWhereItReads) {
  GsSPRITE s8 = sprite(0, 0, 100, 10, k8), s4 = sprite(0, 0, 100, 10, 0);
  s8.u = 40, s8.v = 8;  // units 660-709 of rows 8-17
  s4.u = 40;            // units 650-675 of rows 16-25
  struct Case {
    const char* what;
    int x, y;
    bool counts8, counts4;
  } cases[] = {
      {"the 8-bit texels' first unit", 660, 8, true, false},
      {"the 8-bit texels' last unit", 709, 17, true, false},
      {"the 4-bit texels", 660, 20, false, true},
      {"right of both", 840, 12, false, false},
      {"below both", 660, 60, false, false},
      {"colour 5", 5, 241, true, true},
      {"colour 100", 100, 241, true, false},
      {"another table", 400, 241, false, false},
  };
  for (const Case& c : cases) {
    const u64 before8 = SpriteSourcesWritten(s8), before4 = SpriteSourcesWritten(s4);
    const u16 unit = 0x1234;
    ConLoadImage({i16(c.x), i16(c.y), 1, 1}, &unit);
    EXPECT_EQ(SpriteSourcesWritten(s8) > before8, c.counts8) << c.what;
    EXPECT_EQ(SpriteSourcesWritten(s4) > before4, c.counts4) << c.what;
  }
}

}  // namespace
}  // namespace vz::render::test
