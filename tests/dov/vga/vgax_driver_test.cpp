// "VGAX.DRV" drawing on the emulated VGA's planes, against the 8-bit packed memory driver: every
// scene is drawn on a Mode X page and on a PACK8 context over the same backdrop, and the page
// read back from the planes must be the PACK8 picture.
#include <functional>

#include "dov/blit.h"
#include "dov/drivers/display.h"
#include "dov/drivers/vga/vgax.h"
#include "dov/ellipse.h"
#include "dov/emulate/shaded.h"
#include "dov/line.h"
#include "dov/palette.h"
#include "dov/text.h"
#include "platform/guard/guard.h"
#include "tests/dov/vga/vga_fixture.h"

namespace {

namespace pc = vgatest::pc;
namespace fsd = vgatest::fsd;

// Whole number to 16.16 fixed point, so I(5) is 327680. It multiplies instead of shifting, which
// stays well defined for a negative v.
constexpr fix32_t I(int v) { return v * 65536; }

// Fixture holding three contexts: x is the display under test, ref the PACK8 target and art the
// backdrop that both are painted with. A test calls open() first, because rows and the contexts
// are not set before it.
class ModeXDriver : public vgatest::Vga {
 protected:
  void TearDown() override {
    // Either pointer is still null when a test never called open(). x is not destroyed here, so a
    // test may destroy it itself.
    for (DOVDC* d : {art, ref})
      if (d) DOV_destroyDC(d);
    Vga::TearDown();
  }

  // Mode `mode` on VGAX.DRV current, a PACK8 context of its size and a backdrop picture.
  void open(int mode) {
    ASSERT_TRUE(startIn(mode));
    ASSERT_EQ(__DOV_availableModes[mode].driverRow, DOV_ROW_VGAX);
    x = DOV_createDisplayDC(1);
    ASSERT_NE(x, nullptr);
    // yRes is the last row's index, so mode 7 with yRes 239 gives 240 rows.
    rows = x->mi.yRes + 1;
    ref = DOV_createMemoryDC(320, rows, 8, nullptr);
    art = DOV_createMemoryDC(320, rows, 8, nullptr);
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(art, nullptr);
    // One colour table everywhere: blits copy indices untranslated.
    for (DOVDC* d : {art, ref}) DOV_setPalette(d, x->colorTab, 256, 0);
    // The cast keeps the low 8 bits, so pixel (5, 2) holds 35 + 6 + 7 = 48. Rows step by
    // bytesPerLine, which need not equal the width.
    auto* a = static_cast<uint8_t*>(art->surface);
    for (int y = 0; y < rows; ++y)
      for (int i = 0; i < 320; ++i)
        a[y * art->mi.bytesPerLine + i] = static_cast<uint8_t>(i * 7 + y * 3 + (i ^ y));
    DOV_makeCurrentDC(x);
  }

  // Page `p` read from the planes, one index per pixel.
  std::vector<uint8_t> page(int p) const {
    // Four neighbouring pixels share one address, one in each plane, so a row takes 80 bytes.
    // Pixel (5, 1) is plane 1, byte 80 + 1 = 81, counted from the page's base.
    std::vector<uint8_t> out(static_cast<size_t>(320 * rows));
    const auto base = static_cast<uint32_t>(x->mi.pageSize * p);
    for (int y = 0; y < rows; ++y)
      for (int i = 0; i < 320; ++i)
        out[static_cast<size_t>(y * 320 + i)] =
            pc::plane_byte(i & 3, base + static_cast<uint32_t>(y * 80 + i / 4));
    return out;
  }

  // Copies row by row to drop the stride, so that index y * 320 + x means the same pixel here and
  // in page().
  std::vector<uint8_t> reference() const {
    std::vector<uint8_t> out(static_cast<size_t>(320 * rows));
    const auto* s = static_cast<const uint8_t*>(ref->surface);
    for (int y = 0; y < rows; ++y)
      for (int i = 0; i < 320; ++i)
        out[static_cast<size_t>(y * 320 + i)] = s[y * ref->mi.bytesPerLine + i];
    return out;
  }

  // The scene on the active Mode X page and on PACK8, each over the backdrop with default
  // attributes.
  void both(const std::function<void(DOVDC*)>& draw) {
    // The drawing calls work on the current context, so each target is made current before its
    // turn. Default attributes and a full backdrop blit keep the previous scene's colours and
    // pixels out of this one.
    for (DOVDC* d : {x, ref}) {
      DOV_makeCurrentDC(d);
      DOV_defaultAttributes(d);
      DOV_bitBltCoord(d, art, 0, 0, 320, rows, 0, 0, 0);
      draw(d);
    }
    DOV_makeCurrentDC(x);
  }

  // Where two pictures differ first, or "" when they are the same.
  static std::string difference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    // Index 645 is reported as (5, 2). The walk is bounded by got, so want must be at least as
    // long; both come from rows * 320 here.
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] != want[i])
        return "(" + std::to_string(i % 320) + ", " + std::to_string(i / 320) +
               "): " + std::to_string(got[i]) + " for " + std::to_string(want[i]);
    return "";
  }

  DOVDC* x = nullptr;
  DOVDC* ref = nullptr;
  DOVDC* art = nullptr;
  int rows = 0;
};

const pattern_t kPattern = {{0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55}};

// Loads both patterns whatever the style, so a caller only picks which one is used. The 64 pixmap
// entries are all different, 100 to 163, with row 2, column 3 being 119, so a swapped row or
// column shows. The back colour 201 lies outside that range.
void patternPen(int style) {
  DOV_setPenBitmapPattern(&kPattern);
  pixpattern_t pix{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) pix.p[r][c] = static_cast<color_t>(r * 8 + c + 100);
  DOV_setPenPixmapPattern(&pix);
  DOV_setPenStyle(style);
  DOV_setBackColor(201);
}

// Runs each scene through both() and compares page 0 with the PACK8 surface. The scenes favour x
// positions that differ modulo 4, since that decides which planes the first and last address of a
// row touch.
TEST_F(ModeXDriver, EveryScenePageIsThePack8Picture) {
  open(7);
  const uint8_t glyph[2 * 6] = {0xF0, 0x0F, 0x81, 0x81, 0xFF, 0x00,
                                0x3C, 0xC3, 0x55, 0xAA, 0x18, 0x81};
  const uint8_t cursor[2 * 6] = {0x0F, 0xF0, 0x3C, 0x66, 0x00, 0xFF,
                                 0x81, 0x18, 0xAA, 0x55, 0xC3, 0x24};
  struct Scene {
    const char* name;
    std::function<void(DOVDC*)> draw;
  } scenes[] = {
      {"backdrop only: the whole-screen image", [](DOVDC*) {}},
      {"fills inside one group, across groups, on group boundaries",
       [](DOVDC*) {
         DOV_setColor(12);
         // The left edge is 11, 22, 33, 40 and so on, which modulo 4 gives 3, 2, 1, 0 and repeats,
         // so widths 1 to 9 are spread over all four alignments.
         for (int w = 1; w <= 9; ++w) DOV_fillRectCoord(10 * w + w % 4, 5, 10 * w + w % 4 + w, 9);
         DOV_fillRectCoord(1, 12, 3, 30);
         DOV_fillRectCoord(4, 40, 8, 44);
         DOV_fillRectCoord(3, 50, 301, 120);
         DOV_fillRectCoord(0, 200, 320, 240);
       }},
      {"spans in every pen style and write mode",
       [](DOVDC*) {
         // The pixmap pattern is drawn in mode 0 only, the other styles in all four modes.
         for (int style = 0; style < 4; ++style)
           for (int mode = 0; mode < (style == DOV_PIXMAP_PATTERN ? 1 : 4); ++mode) {
             patternPen(style);
             DOV_setWriteMode(mode);
             DOV_setColor(static_cast<color_t>(40 + style * 4 + mode));
             for (int k = 0; k < 3; ++k) {
               // Each combination gets its own band of 12 rows. The largest possible y is 10 + 15
               // * 12 + 6 + 1 = 197, still inside 240 rows.
               const int y = 10 + (style * 4 + mode) * 12 + k * 3;
               DOV_scanLine(y, 3 + k * 5, 300 - k * 37);
               DOV_scanLine(y + 1, 77 + k, 77 + k + 1 + k);
             }
           }
       }},
      {"pattern and combining fills",
       [](DOVDC*) {
         patternPen(DOV_BITMAP_PATTERN_OPAQUE);
         DOV_fillRectCoord(5, 5, 123, 60);
         // This fill overlaps the opaque one in columns 61 to 122 and rows 30 to 59, so the gaps
         // of the transparent pattern must leave earlier pattern pixels alone, not just backdrop.
         patternPen(DOV_BITMAP_PATTERN_TRANSPARENT);
         DOV_setColor(9);
         DOV_fillRectCoord(61, 30, 200, 100);
         DOV_setPenStyle(DOV_BITMAP_SOLID);
         DOV_setWriteMode(DOV_XOR_MODE);
         DOV_setColor(0x5A);
         DOV_fillRectCoord(2, 90, 318, 200);
       }},
      {"lines with fractional end points in each write mode",
       [](DOVDC*) {
         for (int mode = 0; mode < 4; ++mode) {
           DOV_setWriteMode(mode);
           DOV_setColor(static_cast<color_t>(70 + mode));
           // Each mode draws in a strip 50 columns wide. The furthest end point is o + 48.75, so
           // strips do not overlap and a wrong mode shows by itself.
           const int o = mode * 50;
           // From (5.25, 7) to (44.5625, 190.5625) in the first strip, a steep line. The following
           // ones are shallow and rising, vertical, horizontal and a nearly flat one with whole
           // end points.
           DOV_lineCoordFX(I(5 + o) + 0x4000, I(7), I(45 + o) - 0x7000, I(190) + 0x9000);
           DOV_lineCoordFX(I(3 + o), I(200) + 0x3000, I(48 + o) + 0xC000, I(180));
           DOV_lineCoordFX(I(10 + o), I(20), I(10 + o), I(120));
           DOV_lineCoordFX(I(2 + o), I(150), I(47 + o), I(150));
           DOV_lineCoord(o, 230, o + 30, 233);
         }
       }},
      {"scan lists, solid and through the pen",
       [](DOVDC*) {
         // Six pairs of ends, one pair to a row. The second runs backwards, 40 to 7, and the third
         // has equal ends, so the drivers must agree on those as well as on a full row.
         const int16_t scans[] = {5, 30, 40, 7, 9, 9, 0, 319, 100, 104, 101, 102};
         DOV_setColor(33);
         // The list goes straight to the current context's entry, so the scene opens and closes
         // the drawing bracket itself.
         DOV_beginDrawing();
         __DOV_dc.r.drawScanList(20, 6, scans);
         DOV_endDrawing();
         patternPen(DOV_BITMAP_PATTERN_OPAQUE);
         DOV_setWriteMode(DOV_OR_MODE);
         DOV_beginDrawing();
         __DOV_dc.r.drawScanList(60, 6, scans);
         DOV_endDrawing();
       }},
      {"images with each op, aligned and not",
       [this](DOVDC* d) {
         for (int op = 0; op < 4; ++op) {
           // The source starts at 0, 17, 34 and 51, which are alignments 0 to 3, and the target at
           // 5, 75, 145 and 215, alignments 1 and 3.
           DOV_bitBltCoord(d, art, 17 * op, 3, 17 * op + 60, 50, 5 + 70 * op, 60 + op, op);
           // Source column 8 starts a group. Targets 4 and 144 do too, so ops 0 and 2 copy
           // aligned, while targets 74 and 214 are off by two.
           DOV_bitBltCoord(d, art, 8, 8, 40, 20, 4 + 70 * op, 140, op);
         }
       }},
      {"mono images and the mouse cursor",
       [&glyph, &cursor](DOVDC* d) {
         for (int mode = 0; mode < 4; ++mode) {
           DOV_setWriteMode(mode);
           DOV_setColor(static_cast<color_t>(90 + mode));
           DOV_putMonoImage(d, 3 + 20 * mode, 10 + mode, 2, 6, glyph);
         }
         DOV_setWriteMode(DOV_REPLACE_MODE);
         d->putMouseImage(d, 101, 50, 2, 6, glyph, cursor, 7);
       }},
      {"ellipses, outlines and fills",
       [](DOVDC*) {
         DOV_setColor(150);
         DOV_ellipseCoord(60, 60, 40, 25);
         DOV_fillEllipseCoord(200, 120, 61, 50);
         DOV_setWriteMode(DOV_OR_MODE);
         DOV_setColor(3);
         DOV_ellipseCoord(160, 120, 101, 70);
         DOV_fillEllipseCoord(30, 200, 21, 13);
       }},
      {"polygons and shaded shapes",
       [](DOVDC*) {
         DOV_setColor(61);
         const fxpoint_t star[] = {
             {I(160), I(10)}, {I(190), I(100)}, {I(110), I(40)}, {I(210), I(40)}, {I(130), I(100)}};
         __DOV_dc.polygon(5, star, sizeof star[0], 0, 0);
         const fxpoint_t a{I(5), I(120)}, b{I(90), I(130)}, c{I(40), I(220)}, e{I(3), I(230)};
         __DOV_dc.tri(&a, &b, &c, 0, 0);
         __DOV_dc.quad(&a, &b, &c, &e, I(200), 0);
         cvtx_t v[3] = {{I(10), I(220), I(20)}, {I(60), I(300), I(60)}, {I(110), I(250), I(150)}};
         // PACK8's own shaded trapezoid rounds differently: both through the software one.
         __DOV_dc.cTrap = __EMU__cTrap;
         // The entry is replaced in the live context, after both() has made it current. The scene
         // runs once for each context, so the display and the PACK8 side both get it.
         DOV_beginShadedDrawing();
         __DOV_dc.cTri(&v[0], &v[1], &v[2], 0, 0);
         DOV_endShadedDrawing();
       }},
      {"colour-keyed blits and stretches",
       [this](DOVDC* d) {
         DOV_transBltCoord(d, art, 10, 10, 150, 90, 3, 7, 0x35, 1);
         DOV_transBltCoord(d, art, 0, 0, 100, 100, 161, 5, 0x55, 0);
         // Doubles a 40 by 30 source exactly, while the next stretch takes 47 by 36 pixels to 147
         // by 120, where the steps are fractional.
         DOV_stretchBltCoord(d, art, 0, 0, 40, 30, 5, 120, 85, 180);
         DOV_stretchBltCoord(d, art, 3, 4, 50, 40, 150, 110, 297, 230);
       }},
      {"clipped and at negative x",
       [](DOVDC*) {
         DOV_setViewport(0, 0, 320, 240);
         // With the origin at -7, x lands 7 columns further right on the device. The clip's left
         // edge -5 is column 2 and its right edge 200 is column 207, so negative coordinates can
         // be visible.
         DOV_setViewportOrg(-7, 0);
         DOV_setClipRect(-5, 5, 200, 200);
         DOV_setColor(17);
         DOV_fillRectCoord(-20, 0, 30, 30);
         DOV_lineCoord(-30, 10, 250, 190);
         DOV_ellipseCoord(0, 100, 40, 40);
         DOV_setWriteMode(DOV_XOR_MODE);
         DOV_scanLine(150, -50, 500);
       }},
  };
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    both(s.draw);
    EXPECT_EQ(difference(page(0), reference()), "");
  }
  EXPECT_EQ(x->v->driverExtra, 0);  // every bracket closed
  EXPECT_EQ(vz::platform::guard::violations(), 0u) << vz::platform::guard::violation_report();
}

// Two pages drawn differently and shown in turn through the CRTC start; mode 9 has one page.
TEST_F(ModeXDriver, PagesAreDrawnApartAndFlippedThroughTheCrtStart) {
  open(7);
  DOV_setActivePage(x, 1);
  both([](DOVDC*) {
    DOV_setColor(44);
    DOV_fillRectCoord(20, 20, 200, 100);
  });
  // Copied now, because the next both() overwrites the one PACK8 surface.
  const std::vector<uint8_t> second = reference();
  DOV_setActivePage(x, 0);
  both([](DOVDC*) {});
  const std::vector<uint8_t> first = reference();
  EXPECT_EQ(difference(page(0), first), "");
  // Page 1 is checked after page 0 has been drawn, so drawing that spilled from one page into the
  // other would show.
  EXPECT_EQ(difference(page(1), second), "");
  for (int shown : {1, 0, 1}) {
    DOV_setVisualPage(x, shown, 0);
    // In mode 7 a page is 80 * 240 = 19200 bytes, so page 1 starts the CRTC there and page 0 at 0.
    EXPECT_EQ(pc::crt_start(), x->mi.pageSize * shown);
    const std::vector<uint32_t> pic = picture();
    ASSERT_EQ(pic.size(), 320u * 240u);
    const std::vector<uint8_t>& want = shown ? second : first;
    int wrong = 0;
    for (size_t i = 0; i < pic.size(); ++i) {
      const pc::Rgb6 c = pc::dac(want[i]);
      // Spreads a 6-bit DAC level over 8 bits by repeating its top bits: 63 becomes 252 + 3 = 255
      // and 32 becomes 130, so full intensity stays full.
      auto widen = [](uint8_t v) { return static_cast<uint32_t>(v << 2 | v >> 4); };
      // Counts mismatches, so a bad page gives one failure instead of up to 76800.
      wrong += pic[i] != (widen(c.r) << 16 | widen(c.g) << 8 | widen(c.b));
    }
    EXPECT_EQ(wrong, 0) << "page " << shown;
  }
}

// One page of mode 9 takes 80 * 480 = 38400 bytes, and a second would not fit in 65536. Page 1
// must therefore leave the active page, the origin, the surface and the CRTC start as they were.
TEST_F(ModeXDriver, APageOutsideTheModeIsIgnored) {
  open(9);
  EXPECT_EQ(DOV_maxPage(x), 0);
  const void* surface = x->surface;
  DOV_setActivePage(x, 1);
  DOV_setVisualPage(x, 1, 0);
  EXPECT_EQ(DOV_getActivePage(x), 0);
  EXPECT_EQ(x->originOffset, 0);
  EXPECT_EQ(x->surface, surface);
  EXPECT_EQ(pc::crt_start(), 0);
}

TEST_F(ModeXDriver, DetectionOffersModesSixToNineWithTheirPages) {
  ASSERT_TRUE(startIn(7));
  // As many whole pages as fit in 65536 bytes per plane: 16000, 19200, 32000 and 38400 bytes a
  // page give 4, 3, 2 and 1.
  const int pages[] = {4, 3, 2, 1};
  for (int m = 6; m <= 9; ++m) {
    EXPECT_EQ(__DOV_availableModes[m].driverRow, DOV_ROW_VGAX) << m;
    EXPECT_EQ(__DOV_availableModes[m].pages, pages[m - 6]) << m;
  }
  EXPECT_STREQ(__DOV_driverTable[DOV_ROW_VGAX].name, "VGAX.DRV");
  modeEntry_t modes[DOV_NUM_MODES];
  // Every entry starts without a driver, so an offer written by the detection below would be
  // visible.
  for (auto& m : modes) m = {DOV_NO_DRIVER_ROW, 0};
  int driver = 0, mode = 0;
  EXPECT_EQ(VGAX_detect(DOV_ROW_VGAX, 0, &driver, &mode, modes), 0);  // not forced: nothing
  EXPECT_EQ(modes[6].driverRow, DOV_NO_DRIVER_ROW);
}

TEST_F(ModeXDriver, AVirtualScreenOrAModeOfAnotherDriverIsRefused) {
  ASSERT_TRUE(startIn(7));
  DOVDC dc{};
  EXPECT_EQ(VGAX_initDriver(&dc, 1, 7, nullptr, 640, 480, 1), 0);
  EXPECT_EQ(VGAX_initDriver(&dc, 1, 10, nullptr, -1, -1, 1), 0);
  // Both refusals come before anything is attached to the context.
  EXPECT_EQ(dc.v, nullptr);
}

TEST_F(ModeXDriver, EdgeMasksAddressesAndDivotSizes) {
  open(6);
  pc::set_tracing(true);
  // Bit n of the map mask enables plane n. The left mask is 0Fh shifted up by left mod 4 and kept
  // to four bits; the right mask covers the columns before right. For 1 to 14 that gives 0Eh for
  // columns 1 to 3, 0Fh for 4 to 11 and 03h for 12 and 13.
  struct Fill {
    int left, right;
    std::string mask;  // map masks written, in order
  } fills[] = {
      {1, 3, "06"},         // inside one group: 0Eh AND 07h
      {0, 4, "0F"},         // one whole group
      {3, 4, "08"},         // width 1
      {2, 8, "0C 0F"},      // right edge on a group boundary: right mask 0Fh
      {1, 14, "0E 0F 03"},  // edges and a middle
  };
  for (const Fill& f : fills) {
    pc::clear_trace();
    DOV_fillRectCoord(f.left, 0, f.right, 1);
    std::string masks;
    // The prefix is nine characters long, so substr(9) leaves only the mask value.
    for (const std::string& t : pc::trace_text("outb 3C5 "))
      masks += (masks.empty() ? "" : " ") + t.substr(9);
    EXPECT_EQ(masks, f.mask) << f.left << ".." << f.right;
  }
  pc::set_tracing(false);
  // The offset is y * 80 plus x / 4 rounded down, and the plane is x & 3. For x = -1 that is one
  // byte before the row, plane 3; division that truncates towards zero would wrongly give the
  // row's first byte.
  struct Addr {
    int x, y;
    int32_t offset;
    int plane;
  } addrs[] = {{-1, 3, 3 * 80 - 1, 3},
               {0, 0, 0, 0},
               {5, 1, 81, 1},
               {-4, 2, 159, 0},
               {319, 199, 199 * 80 + 79, 3}};
  for (const Addr& a : addrs) {
    const VGAX_address_t got = VGAX_pixelAddr(a.x, a.y);
    EXPECT_EQ(got.offset, a.offset) << a.x << "," << a.y;
    EXPECT_EQ(got.plane, a.plane) << a.x << "," << a.y;
  }
  DOV_setActivePage(x, 2);
  // Addresses include the active page: page 2 of mode 6 starts at 2 * 16000.
  EXPECT_EQ(VGAX_pixelAddr(0, 0).offset, 32000);
  // The expected sizes are 18 plus four bytes for each group touched in each row. Columns 1 to 5
  // touch two groups, so two rows give 18 + 2 * 2 * 4 = 34.
  struct Divot {
    int l, t, r, b, size;
  } divots[] = {{1, 0, 6, 2, 34}, {0, 0, 4, 1, 22}, {4, 5, 8, 6, 22}, {3, 0, 5, 3, 42}};
  for (const Divot& d : divots) EXPECT_EQ(VGAX_divotSize(x, d.l, d.t, d.r, d.b), d.size);
}

// The drawing program goes in at the first begin and the plain one back at the last end; pixel
// brackets put back what the count asks for.
TEST_F(ModeXDriver, NestedDrawingBracketsProgramTheControllerOnlyAtTheOuterLevel) {
  open(7);
  // Set before tracing starts, so its own port writes stay out, yet the drawing program below must
  // carry the XOR function, 18h in register 3.
  DOV_setWriteMode(DOV_XOR_MODE);
  pc::set_tracing(true);
  pc::clear_trace();
  // In each word the low byte is the graphics controller's register index and the high byte its
  // value, so 4805 puts 48h in register 5.
  const std::vector<std::string> drawing = {"outw 3CE 1803", "outw 3CE 4805", "outw 3CE 0007"};
  const std::vector<std::string> plain = {"outw 3CE 4005", "outw 3CE 0F07", "outw 3CE 0003"};
  // The open count runs 1, 2, 2, 2, 1, 1, 0, 0, 0. The ending pixel bracket and the restore call
  // consult it: drawing program while it is above zero, plain one at zero.
  struct Step {
    void (*call)(DOVDC*);
    std::vector<std::string> trace;
  } steps[] = {
      {[](DOVDC*) { VGAX_beginDrawing(); }, drawing},
      {[](DOVDC*) { VGAX_beginDrawing(); }, {}},
      {VGAX_beginPixel, plain},
      {VGAX_endPixel, drawing},
      {[](DOVDC*) { VGAX_endDrawing(); }, {}},
      {VGAX_restoreController, drawing},
      {[](DOVDC*) { VGAX_endDrawing(); }, plain},
      {[](DOVDC*) { VGAX_endDrawing(); }, {}},  // no bracket open: nothing
      {VGAX_restoreController, plain},
  };
  int i = 0;
  for (const Step& s : steps) {
    pc::clear_trace();
    s.call(x);
    EXPECT_EQ(pc::trace_text(), s.trace) << "step " << i;
    ++i;
  }
  // The surplus end must not have taken the count below zero, or the next begin would not be seen
  // as the outermost.
  EXPECT_EQ(x->v->driverExtra, 0);
  pc::set_tracing(false);
}

// Suspended through the support library and back: BIOS mode 13h, then the unchained program
// again, and drawing lands in the planes of the right page.
TEST_F(ModeXDriver, RestoringTheGraphicsModeUnchainsTheAdapterAgain) {
  open(8);
  DOV_setSuspendAppCallback(fstest::suspendCallback);
  fstest::suspend().answer = 1;
  ASSERT_EQ(fsd::switch_away(), 1);
  EXPECT_FALSE(pc::planar());
  pc::set_tracing(true);
  pc::clear_trace();
  ASSERT_EQ(fsd::switch_back(), 1);
  const std::vector<std::string> t = pc::trace_text();
  // Position of the first match, or t.size() when the entry is absent.
  auto at = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
  // The three comparisons form one chain that ends below t.size(), so they prove the order and
  // also that all three entries are present.
  EXPECT_LT(at("int10 ax=0013 bx=0000 cx=0000"), at("outw 3C4 0604"));
  EXPECT_LT(at("outw 3C4 0604"), at("outw 3D4 4009"));
  EXPECT_LT(at("outw 3D4 4009"), static_cast<long>(t.size()));
  pc::set_tracing(false);
  EXPECT_TRUE(pc::planar());
  int w = 0, h = 0;
  pc::scan_out(&w, &h);
  EXPECT_EQ(h, 400);
  DOV_setActivePage(x, 1);
  both([](DOVDC*) {
    DOV_setColor(77);
    DOV_fillRectCoord(1, 301, 299, 399);
  });
  EXPECT_EQ(difference(page(1), reference()), "");
}

// The halftone cell of a dithered pixel is entry 8 * (x mod 8) + (y mod 8).
TEST_F(ModeXDriver, ADitheredPixelTakesItsOwnCell) {
  open(7);
  const color_t rgb = 0x8040C0;
  // Counts cells where reading the table with x and y swapped would give another colour. It must
  // end above zero, or the test could not tell the two orders apart. For pixel (1, 0) they are
  // entries 8 and 1.
  int differsFromRowMajor = 0;
  for (int y = 0; y < 8; ++y)
    for (int i = 0; i < 8; ++i) {
      // The colour is set as raw RGB for each pixel, and the dither call must hand it back
      // unchanged.
      __DOV_dc.intColor = rgb;
      DOV_beginPixel();
      VGAX_ditherPixel(i, y);
      EXPECT_EQ(__DOV_dc.intColor, rgb);
      const color_t got = __DOV_dc.getPixel(i, y);
      DOV_endPixel();
      const int d = __DOV_dither8x8[static_cast<size_t>(8 * i + y)];
      EXPECT_EQ(got, DOV_halfToneIndex_(0x80, 0x40, 0xC0, d)) << i << "," << y;
      differsFromRowMajor +=
          got !=
          DOV_halfToneIndex_(0x80, 0x40, 0xC0, __DOV_dither8x8[static_cast<size_t>(8 * y + i)]);
    }
  EXPECT_GT(differsFromRowMajor, 0);
}

// Outside the window the accessor refuses and reports; nothing else is touched.
TEST_F(ModeXDriver, AFaultyAddressIsReportedNotWritten) {
  open(9);
  // Where pixel (-1, 0) would land if its address wrapped at 64K: x & 3 is plane 3 and byte -1
  // becomes FFFFh.
  const uint8_t before = pc::plane_byte(3, 0xFFFF);
  DOV_setColor(5);
  // Called through the driver entry, so no clipping removes the pixel first.
  __DOV_dc.putPixel(-1, 0);  // byte -1: outside the window
  ASSERT_EQ(pc::unsupported().size(), 1u);
  EXPECT_NE(pc::unsupported()[0].find("outside the window"), std::string::npos);
  EXPECT_EQ(pc::plane_byte(3, 0xFFFF), before);
  pc::reset();  // the report was expected
}

// While the adapter is unchained the plain window is shut: a pointer touch is reported. The
// BIOS mode set chains it again and opens it.
TEST_F(ModeXDriver, ThePlainWindowIsShutWhileUnchained) {
  namespace guard = vz::platform::guard;
  // Checking is switched on before the mode is set, so the shut window is watched from the start.
  guard::set_checking(true);
  guard::clear_violations();
  open(7);
  // Volatile keeps the compiler from dropping writes that nothing reads back.
  volatile uint8_t* window = static_cast<uint8_t*>(x->surface);
  window[81] = 3;
  ASSERT_EQ(guard::violations(), 1u);
  EXPECT_EQ(guard::violation_report(),
            "pc: A0000h window: touched while the adapter is unchained at byte 81\n");
  guard::clear_violations();
  // x is invalid from here on. TearDown leaves it alone, and the window pointer was taken
  // beforehand.
  DOV_destroyDC(x);  // back to the text screen: chained
  window[0] = 0x20;
  EXPECT_EQ(guard::violations(), 0u);
}

}  // namespace
