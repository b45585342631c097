// Drawing stays inside the surface: each case draws into a memory context whose buffer is
// surrounded by guard bytes (and watched in every row's padding), then checks that nothing
// outside was written and that the right pixels, or the right result code, came out.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dov/dov.h"
#include "tests/dov/files.h"
#include "tests/dov/fixture.h"
#include "tests/dov/fonts.h"
#include "tests/dov/guarded.h"
#include "tools/datagen/font_file.h"

namespace {

using dovtest::Guarded;

// Gives the format table entry for 15, 16, 24 or 32 bits. The other depths used here, 1, 4 and 8,
// hold colour indices and get null.
const pixel_format_t* formatFor(int bits) {
  switch (bits) {
    case 15: return &__DOV_pixelFormats[DOV_pf555];
    case 16: return &__DOV_pixelFormats[DOV_pf565];
    case 24: return &__DOV_pixelFormats[DOV_pfRGB24];
    case 32: return &__DOV_pixelFormats[DOV_pfARGB32];
    default: return nullptr;
  }
}

// Contexts need a registered driver for their depth, so SetUp registers the memory drivers after
// the library has been made fresh, and before a test opens a surface.
class Bounds : public ::testing::Test {
 protected:
  void SetUp() override {
    dovtest::freshLibrary();
    DOV_registerAllMemDrivers();
    DOV_initCommon_("");
  }
  void TearDown() override { DOV_resetState(); }
};

// One row of a test table. A case without a check holds an empty std::function, which tests false
// in runCases.
struct Case {
  Case(std::string n, int b, int w, int h, std::function<void(Guarded&)> d,
       std::function<void(Guarded&)> c = nullptr)
      : name(std::move(n)), bits(b), width(w), height(h), draw(std::move(d)), check(std::move(c)) {}
  std::string name;
  int bits, width, height;
  std::function<void(Guarded&)> draw;   // the context is current
  std::function<void(Guarded&)> check;  // after the guard test; may be empty
};

// Runs each case on a new guarded surface, so no pixel carries over from the case before. Drawing
// starts in colour 1, the value the checks look for. A null context ends the whole run, because
// ASSERT_NE returns from here; a failed EXPECT lets later cases go on.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " at " + std::to_string(c.bits) + " bits");
    Guarded g(c.width, c.height, c.bits, formatFor(c.bits));
    ASSERT_NE(g.dc(), nullptr);
    DOV_makeCurrentDC(g.dc());
    DOV_setColor(1);
    // Cleared after the set-up, so a code read inside a case comes from that case's own calls.
    __DOV_result = grOK;
    c.draw(g);
    EXPECT_TRUE(g.intact());
    if (c.check) c.check(g);
    // Left while g still exists, so the live copy does not outlast the surface it points to.
    DOV_makeCurrentDC(nullptr);
  }
}

// Every primitive once, at viewport coordinates around (x, y) (offsets saturate at the int
// limits).
void everyPrimitive(int x, int y) {
  // The sum is made in 64 bits and then clamped, so the test itself cannot overflow: for x =
  // INT_MAX, X(400) stays INT_MAX.
  const auto X = [x](int d) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{x} + d, INT_MIN, INT_MAX));
  };
  const auto Y = [y](int d) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{y} + d, INT_MIN, INT_MAX));
  };
  DOV_lineCoord(x, y, X(400), Y(37));
  // With x, y and the origin at 0 this line enters over the top edge near x = 2.7 and leaves by
  // the left edge near row 36.
  DOV_lineCoord(X(5), Y(-30), X(-20), Y(300));
  DOV_rectCoord(X(-10), Y(-10), X(330), Y(250));
  DOV_fillRectCoord(X(-10), Y(-10), X(330), Y(250));
  DOV_pixelCoord(X(319), Y(239));
  DOV_scanLine(y, X(-50), X(400));
  const rect_t r{X(-20), Y(-20), X(340), Y(260)};
  DOV_ellipse(&r);
  DOV_fillEllipse(&r);
}

TEST_F(Bounds, NoWriteOutsideAndTheRightResult) {
  std::vector<Case> cases;
  for (int bits : {8, 16, 24, 32}) {
    // The origin is subtracted from each point: rows 0 to 3 become device rows -5 to -2 and leave
    // no mark, while rows 5 to 9 become 0 to 4, the five pixels counted below. The clip moves
    // likewise, from 5..245 to 0..240.
    cases.push_back({"origin (0, 5) then a line", bits, 320, 240,
                     [](Guarded&) {
                       DOV_setViewportOrg(0, 5);
                       DOV_lineCoord(0, 0, 319, 3);  // wholly above the device
                       DOV_lineCoord(0, 5, 0, 9);    // device rows 0 to 4
                     },
                     [](Guarded& g) {
                       EXPECT_NE(g.pixel(0, 4), 0u);
                       EXPECT_EQ(g.pixel(0, 5), 0u);
                       EXPECT_EQ(g.drawn(), 5);
                       // The clip stays the whole device, 240 rows, not 10 short.
                       DOV_setClipRect(0, 5, 320, 245);
                       EXPECT_EQ(__DOV_dc.clipRectDev.top, 0);
                       EXPECT_EQ(__DOV_dc.clipRectDev.bottom, 240);
                     }});
    // The device holds 20 columns (300 to 319) and 40 rows (200 to 239) of this viewport, hence
    // 800 pixels. Column 299 shows that the clear stops at the viewport's left edge.
    cases.push_back({"clear of a viewport over the device's corner", bits, 320, 240,
                     [](Guarded&) {
                       DOV_setBackColor(7);
                       DOV_setViewport(300, 200, 340, 260);
                       DOV_clearViewport();
                     },
                     [](Guarded& g) {
                       EXPECT_EQ(g.pixel(319, 239), 7u);
                       EXPECT_EQ(g.pixel(300, 200), 7u);
                       EXPECT_EQ(g.pixel(299, 239), 0u);
                       EXPECT_EQ(g.drawn(), 20 * 40);
                     }});
  }
  for (int bits : {8, 16, 32}) {
    cases.push_back({"origins -100..100 under every primitive", bits, 320, 240, [](Guarded& g) {
                       for (int oy = -100; oy <= 100; oy += 25)
                         for (int ox = -100; ox <= 100; ox += 20) {
                           DOV_setViewportOrg(ox, oy);
                           everyPrimitive(0, 0);
                           // Tested after each origin so that a failure names the one that caused
                           // it; the guard test in runCases comes after all of them.
                           ASSERT_TRUE(g.intact()) << ox << "," << oy;
                         }
                     }});
  }
  // Subtracting -40000 puts (0, 0) at device 40000 and (40000, 40000) at 80000, both above 32767,
  // the largest whole part of a signed 16.16 value. With INT_MIN as origin, even 0 minus the
  // origin does not fit an int.
  cases.push_back({"origin (-40000, -40000) then a line", 16, 320, 240, [](Guarded&) {
                     DOV_setViewportOrg(-40000, -40000);
                     DOV_lineCoord(0, 0, 319, 239);
                     everyPrimitive(40000, 40000);
                     DOV_setViewportOrg(INT_MIN, INT_MAX);
                     everyPrimitive(0, 0);
                   }});
  cases.push_back({"viewport and clip values past 16.16", 16, 320, 240,
                   [](Guarded&) {
                     // Coordinates count from the viewport's corner, so (50000, 50000) is device
                     // (0, 0): the figures land on the surface although the numbers given are past
                     // the 16.16 range.
                     DOV_setViewport(-50000, -50000, 50000, 50000);
                     everyPrimitive(50000, 50000);
                     DOV_setViewport(0, 0, 320, 240);
                     DOV_setClipRect(-70000, -70000, 70000, 70000);
                     everyPrimitive(0, 0);
                     DOV_setRelViewport(INT_MAX - 5, INT_MIN + 5, INT_MAX, INT_MAX);
                     everyPrimitive(0, 0);
                   },
                   nullptr});
  // In 16.16 this runs from (-0.5, 0) to about (0.61, -0.5). It barely touches the corner, yet
  // pixel (0, 0) must be drawn.
  cases.push_back({"a fractional line ending past the top", 16, 61, 37,
                   [](Guarded&) { DOV_lineCoordFX(-32768, 0, 40000, -32768); },
                   [](Guarded& g) { EXPECT_EQ(g.pixel(0, 0), 1u); }});
  // Guard bytes cannot show a pixel that leaves the clip but stays on the surface, so this case
  // looks at the pixels around the clip itself. Line ends are spread from 3 pixels before the left
  // and top edges to a few past the opposite ones.
  cases.push_back({"fractional lines near the edges stay in the clip", 16, 61, 37, [](Guarded& g) {
                     DOV_setClipRect(3, 2, 58, 35);
                     std::mt19937 rng(38);
                     std::uniform_int_distribution<int> x(-3 * 65536, 64 * 65536);
                     std::uniform_int_distribution<int> y(-3 * 65536, 40 * 65536);
                     for (int i = 0; i < 40000; ++i) {
                       DOV_setLineStyle(i & 1);
                       DOV_lineCoordFX(x(rng), y(rng), x(rng), y(rng));
                     }
                     // The clip's right and bottom are exclusive: columns 3 to 57 and rows 2 to 34
                     // may be drawn, the rest must still be 0.
                     for (int py = 0; py < 37; ++py)
                       for (int px = 0; px < 61; ++px)
                         if (px < 3 || px >= 58 || py < 2 || py >= 35) {
                           ASSERT_EQ(g.pixel(px, py), 0u) << px << "," << py;
                         }
                   }});
  cases.push_back({"a scan line past both ends", 16, 64, 48,
                   [](Guarded&) { DOV_scanLine(10, -100, 200); },
                   [](Guarded& g) {
                     EXPECT_EQ(g.drawn(), 64);
                     EXPECT_EQ(g.pixel(63, 10), 1u);
                   }});
  cases.push_back({"a scan line on a row off the device", 16, 64, 48,
                   [](Guarded&) {
                     DOV_scanLine(-1, 0, 64);
                     DOV_scanLine(48, 0, 64);
                     // The distance from INT_MIN to INT_MAX does not fit an int, so a width worked
                     // out from these ends would overflow.
                     DOV_scanLine(INT_MAX, INT_MIN, INT_MAX);
                   },
                   [](Guarded& g) { EXPECT_EQ(g.drawn(), 0); }});
  // A row off the device answers like a search that met nothing: 64, one past the last column, to
  // the right and -1, one before the first, to the left. Rows -1 and 48 are the nearest such rows.
  cases.push_back({"colour scans on rows off the device", 16, 64, 48, [](Guarded&) {
                     EXPECT_EQ(DOV_scanRightForColor(0, 100000, 0), 64);
                     EXPECT_EQ(DOV_scanRightWhileColor(0, -1, 0), 64);
                     EXPECT_EQ(DOV_scanLeftForColor(5, -100000, 0), -1);
                     EXPECT_EQ(DOV_scanLeftWhileColor(5, 48, 0), -1);
                     EXPECT_EQ(DOV_scanRightWhileColor(0, 47, 0), 64);  // a row on it still scans
                   }});
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    // The image is one byte, so 8 pixels, wide and 16 rows high. At (-7, -15) its last column and
    // last row fall on (0, 0), the single pixel expected. At the first two positions the far edge,
    // INT_MAX - 1 + 8 or INT_MAX - 3 + 16, does not fit an int.
    cases.push_back({"a mono image at the int limits", bits, 64, 48,
                     [](Guarded& g) {
                       static const uint8_t m[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0xFF, 0xFF};
                       DOV_putMonoImage(g.dc(), INT_MAX - 1, 0, 1, 16, m);
                       DOV_putMonoImage(g.dc(), 0, INT_MAX - 3, 1, 16, m);
                       DOV_putMonoImage(g.dc(), -7, -15, 1, 16, m);  // one pixel shows
                     },
                     [](Guarded& g) {
                       EXPECT_EQ(g.drawn(), 1);
                       EXPECT_EQ(g.pixel(0, 0), 1u);
                     }});
  }
  // Puts each limit value into positions and sizes on both sides of a copy. The pixels are not
  // compared; the guard bytes of both surfaces decide.
  cases.push_back({"blits, stretches and keyed copies at the int limits", 16, 64, 48,
                   [](Guarded& g) {
                     Guarded other(40, 30, 16, formatFor(16));
                     DOVDC* o = other.dc();
                     for (const int v : {INT_MIN, INT_MIN + 1, -1, INT_MAX - 1, INT_MAX}) {
                       DOV_bitBltCoord(g.dc(), o, v, 0, 40, 30, 0, 0, 0);
                       DOV_bitBltCoord(g.dc(), o, 0, 0, 40, 30, v, v, 0);
                       // ~v reaches the opposite limit without overflow, which -v could not do for
                       // INT_MIN: ~INT_MIN is INT_MAX, and ~(-1) is 0.
                       DOV_bitBltCoord(g.dc(), o, 0, 0, v, v, ~v, 5, 0);
                       DOV_stretchBltCoord(g.dc(), o, 0, 0, 40, 30, v, 0, INT_MAX, 48);
                       DOV_stretchBltCoord(g.dc(), o, v, v, 40, 30, 0, 0, 64, 48);
                       DOV_stretchBltCoord(g.dc(), o, 0, 0, 40, 30, INT_MIN, INT_MIN, v, v);
                       DOV_transBltCoord(g.dc(), o, 0, 0, v, 30, v, 0, 0, 1);
                       DOV_transBltCoord(g.dc(), o, v, 0, 40, 30, ~v, 0, 5, 0);
                       everyPrimitive(v, v);
                       DOV_rectCoord(v, v, INT_MAX, INT_MAX);
                       DOV_rectCoord(INT_MIN, INT_MIN, v, v);
                     }
                     // This surface ends with the lambda and runCases knows just g, so its guards
                     // are tested here.
                     EXPECT_TRUE(other.intact());
                   },
                   nullptr});
  // The viewport's corner (10, 10) is added to each point, so INT_MAX would overflow in an int
  // sum. The point (-10, -10) becomes device (0, 0), which is on the surface but outside the
  // viewport, and must stay undrawn as well.
  cases.push_back({"a pixel pair at the int limits", 16, 64, 48,
                   [](Guarded&) {
                     DOV_setViewport(10, 10, 64, 48);
                     DOV_pixelCoord(INT_MAX, INT_MAX);
                     EXPECT_EQ(DOV_getPixelCoord(INT_MAX, 0), DOV_NO_PIXEL);
                     DOV_pixelCoord(-10, -10);  // the device corner is outside the viewport
                   },
                   [](Guarded& g) { EXPECT_EQ(g.drawn(), 0); }});
  for (int bits : {1, 4}) {
    cases.push_back({"colour-map mode 1 refused below 8 bits", bits, 64, 48,
                     [](Guarded&) {
                       DOV_setColorMapMode(1);
                       EXPECT_EQ(__DOV_result, grInvalidDevice);
                       EXPECT_EQ(DOV_getColorMapMode(), 0);
                       DOV_lineCoord(0, 0, 63, 47);
                       DOV_pixelCoord(5, 0);
                       DOV_fillRectCoord(10, 10, 20, 20);
                       const rect_t r{30, 5, 60, 40};
                       DOV_fillEllipse(&r);
                     },
                     [](Guarded& g) {
                       // Each point tests one figure: the diagonal line is already near row 4 at
                       // column 5, so (5, 0) comes from the pixel call; (15, 15) lies in the
                       // rectangle and (45, 22) in the middle of the ellipse.
                       EXPECT_EQ(g.pixel(5, 0), 1u);
                       EXPECT_EQ(g.pixel(15, 15), 1u);
                       EXPECT_EQ(g.pixel(45, 22), 1u);
                     }});
  }
  runCases(cases);
}

// Stretches into 1 and 4 bits draw what a bitBlt of the same source draws, each source pixel
// doubled.
TEST_F(Bounds, StretchesIntoIndexContextsDrawAsBlitsDo) {
  for (int srcBits : {8, 16, 32}) {
    for (int dstBits : {1, 4}) {
      SCOPED_TRACE(std::to_string(srcBits) + " into " + std::to_string(dstBits));
      Guarded src(12, 9, srcBits, formatFor(srcBits));
      Guarded blit(12, 9, dstBits, nullptr), twice(24, 18, dstBits, nullptr);
      // All three contexts share one palette, so a colour finds the same index in both
      // destinations. The casts keep the low 8 bits: index 3 gives (111, 17, 39), since 3 * 91 =
      // 273 = 256 + 17.
      for (DOVDC* d : {src.dc(), blit.dc(), twice.dc()})
        for (int i = 0; i < 256; ++i)
          d->colorTab[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91),
                            static_cast<uint8_t>(i * 13), 0};
      DOV_makeCurrentDC(src.dc());
      for (int i = 0; i < 12 * 9; ++i) {
        // 7 and 16 share no factor, so 16 successive pixels take all 16 colours.
        const int c = (i * 7) % 16;
        // An 8-bit source stores the index; a deeper one stores the colour the palette holds for
        // that index.
        DOV_setColor(srcBits == 8 ? static_cast<color_t>(c)
                                  : DOV_packColor(formatFor(srcBits), c * 37 & 255, c * 91 & 255,
                                                  c * 13 & 255));
        DOV_pixelCoord(i % 12, i / 12);
      }
      DOV_makeCurrentDC(nullptr);
      DOV_bitBltCoord(blit.dc(), src.dc(), 0, 0, 12, 9, 0, 0, 0);
      __DOV_result = grOK;
      DOV_stretchBltCoord(twice.dc(), src.dc(), 0, 0, 12, 9, 0, 0, 24, 18);
      EXPECT_EQ(__DOV_result, grOK);
      // Two blank surfaces would pass the comparison below, so the blit must have drawn something.
      EXPECT_GT(blit.drawn(), 0);
      for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(twice.pixel(x, y), blit.pixel(x / 2, y / 2));
      EXPECT_TRUE(twice.intact());
    }
  }
}

// Keyed copies between one depth in two channel orders keep the colours and skip the key.
TEST_F(Bounds, KeyedBlitsConvertChannelOrders) {
  const int orders[][2] = {
      {DOV_pfRGB24, DOV_pfBGR24},   {DOV_pfBGR24, DOV_pfRGB24},   {DOV_pfARGB32, DOV_pfABGR32},
      {DOV_pfABGR32, DOV_pfARGB32}, {DOV_pfRGBA32, DOV_pfBGRA32}, {DOV_pfBGRA32, DOV_pfRGBA32},
      {DOV_pfARGB32, DOV_pfRGBA32}, {DOV_pfARGB32, DOV_pfBGRA32}, {DOV_pfABGR32, DOV_pfRGBA32},
      {DOV_pfABGR32, DOV_pfBGRA32}, {DOV_pfRGBA32, DOV_pfARGB32}, {DOV_pfRGBA32, DOV_pfABGR32},
      {DOV_pfBGRA32, DOV_pfARGB32}, {DOV_pfBGRA32, DOV_pfABGR32}};
  for (const auto& o : orders) {
    for (int sourceKey : {1, 0}) {
      const pixel_format_t& sf = __DOV_pixelFormats[o[0]];
      const pixel_format_t& df = __DOV_pixelFormats[o[1]];
      // Relies on the order of the constants: the 24-bit formats used here must not lie above
      // DOV_pfBGR24, and the 32-bit ones must.
      const int bits = o[0] <= DOV_pfBGR24 ? 24 : 32;
      SCOPED_TRACE(std::to_string(o[0]) + " to " + std::to_string(o[1]) +
                   (sourceKey ? " source key" : " destination key"));
      Guarded src(8, 4, bits, &sf), dst(8, 4, bits, &df);
      const color_t key = DOV_packColor(&sf, 10, 20, 30);
      const color_t red = DOV_packColor(&sf, 250, 5, 0);
      const color_t blueThere = DOV_packColor(&df, 0, 0, 200);
      // Source columns 0 to 3 hold the key and 4 to 7 red; destination rows 0 and 1 hold blue and
      // 2 and 3 stay 0. The points (1, 0), (1, 3), (6, 0) and (6, 3) sample one quarter each.
      DOV_makeCurrentDC(src.dc());
      DOV_setColor(red);
      DOV_fillRectCoord(0, 0, 8, 4);
      DOV_setColor(key);
      DOV_fillRectCoord(0, 0, 4, 4);  // the left half is the key colour
      DOV_makeCurrentDC(dst.dc());
      DOV_setColor(blueThere);
      DOV_fillRectCoord(0, 0, 8, 2);  // the top rows hold a destination colour
      DOV_makeCurrentDC(nullptr);
      // A source key is given in the source's channel order, a destination key in the
      // destination's.
      DOV_transBltCoord(dst.dc(), src.dc(), 0, 0, 8, 4, 0, 0, sourceKey ? key : blueThere,
                        sourceKey);
      const uint32_t mask = bits == 24 ? 0xFFFFFF : 0xFFFFFFFF;
      // Compares the three colour fields alone, so the remaining byte of a 32-bit pixel does not
      // count.
      const uint32_t fields = (0xFFu << df.redPos) | (0xFFu << df.greenPos) | (0xFFu << df.bluePos);
      const auto colourAt = [&](int x, int y) { return dst.pixel(x, y) & mask & fields; };
      const color_t redThere = DOV_packColor(&df, 250, 5, 0);
      const color_t keyThere = DOV_packColor(&df, 10, 20, 30);
      if (sourceKey) {
        EXPECT_EQ(colourAt(1, 0), blueThere);  // key pixels skipped
        EXPECT_EQ(colourAt(1, 3), 0u);
        EXPECT_EQ(colourAt(6, 0), redThere);
        EXPECT_EQ(colourAt(6, 3), redThere);
      } else {
        EXPECT_EQ(colourAt(1, 0), keyThere);  // only destination pixels of the key change
        EXPECT_EQ(colourAt(1, 3), 0u);
        EXPECT_EQ(colourAt(6, 0), redThere);
        EXPECT_EQ(colourAt(6, 3), 0u);
      }
      EXPECT_TRUE(dst.intact());
    }
  }
}

// The least pitch accepted is the row's own length, 64 * bits / 8, for example 64 * 24 / 8 = 192;
// one byte less is refused. The buffer's 12288 bytes cover the largest surface accepted, 192 * 48
// = 9216.
TEST_F(Bounds, CustomPitchShorterThanARowIsRefused) {
  std::vector<uint8_t> buf(64 * 48 * 4);
  const struct {
    int bits, pitch;
    bool ok;
  } rows[] = {{16, 127, false}, {16, 128, true}, {24, 191, false}, {24, 192, true},
              {1, 7, false},    {1, 8, true},    {4, 31, false},   {4, 32, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.bits) + " bits, pitch " + std::to_string(r.pitch));
    DOVDC* dc = DOV_createCustomDC(64, 48, r.bits, formatFor(r.bits), r.pitch, buf.data());
    EXPECT_EQ(dc != nullptr, r.ok);
    if (!r.ok) {
      EXPECT_EQ(DOV_result(), grInvalidMode);
    }
    // After a refusal this passes null, which DOV_destroyDC accepts.
    DOV_destroyDC(dc);
  }
}

TEST_F(Bounds, TextAtTheIntLimitsDrawsNothing) {
  dovtest::TempDir dir;
  font_t* prop = DOV_loadFont(
      dir.write("prop.fnt", vz::tools::datagen::encode_font(dovtest::propFont())).c_str());
  font_t* vec = DOV_loadFont(
      dir.write("vec.fnt", vz::tools::datagen::encode_font(dovtest::vecFont())).c_str());
  ASSERT_NE(prop, nullptr);
  ASSERT_NE(vec, nullptr);
  std::vector<Case> cases;
  for (font_t* f : {prop, vec}) {
    // The lambda copies f, because the loop variable is gone when runCases calls it.
    cases.push_back({f == prop ? "bitmap font" : "vector font", 16, 64, 48,
                     [f](Guarded&) {
                       DOV_useFont(f);
                       for (int dir = 0; dir < 4; ++dir) {
                         DOV_setTextDirection(dir);
                         DOV_drawStrXY(INT_MAX - 1, 0, "AW");
                         DOV_drawStrXY(INT_MIN, INT_MIN, "LT");
                         DOV_drawStrXY(0, INT_MAX, "AWLT");
                         // One string is drawn at the largest size, then the size goes back to 1
                         // so that the next direction starts as the first did.
                         DOV_setTextSize(INT_MAX, 1, INT_MAX, 1);
                         DOV_moveToCoord(INT_MAX - 3, 5);
                         DOV_drawStr("AW");
                         DOV_setTextSize(1, 1, 1, 1);
                       }
                     },
                     [](Guarded& g) { EXPECT_EQ(g.drawn(), 0); }});
  }
  runCases(cases);
  // The cases draw with these fonts, so they are unloaded after the run.
  DOV_unloadFont(prop);
  DOV_unloadFont(vec);
}

TEST_F(Bounds, BitmapClaimingMoreThanItsFileIsRefusedBeforeAllocating) {
  // Static because lambdas passed as plain function pointers cannot capture a local; the
  // assignment below resets it if the test is repeated in one process.
  static size_t largest = 0;
  largest = 0;
  DOV_useLocalMalloc(
      [](size_t n) -> void* {
        // Noted before allocating, so a request that fails counts too.
        largest = std::max(largest, n);
        return std::malloc(n);
      },
      [](void* p) { std::free(p); });
  dovtest::TempDir dir;
  const std::string path = dir.write("huge.bmp", dovtest::hugeClaimBmp());
  EXPECT_EQ(DOV_loadBitmap(path.c_str(), 1), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidBitmap);
  EXPECT_LT(largest, size_t{1} << 20);
}

}  // namespace
