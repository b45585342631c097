/*
 * Checks how a device context stores its drawing attributes and turns them into a choice of line
 * routine, and how colours are packed into and out of pixel formats. The fixture registers a
 * driver, creates a 16-bit memory context, plants distinct line routines in its groups and makes
 * it current. The attribute tests then go through the global setters and read the effect back from
 * __DOV_dc, so they rely on that set-up order. The pixel format tests use no fixture: they take
 * entries of the format table or fill a zeroed context by hand.
 */
#include <cstring>

#include "tests/dov/fixture.h"

namespace {

using dovtest::Lib;
using dovtest::recRecord;

class Attributes : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    ASSERT_EQ(DOV_registerDriver("PACK16.DRV", &recRecord("PACK16.DRV")), 0);
    // The width matters later: the default viewport's right edge is expected to be 100. The
    // assertion below ends the set-up on a null context, because the lines after it write through
    // the pointer.
    dc = DOV_createMemoryDC(100, 80, 16, &__DOV_pixelFormats[DOV_pf565]);
    ASSERT_NE(dc, nullptr);
    // Give every stored group distinct line routines so the selection is visible.
    dc->solid.line = lineSolid;
    dc->ropSolid.line = lineRop;
    dc->patt.line = linePatt;
    dc->colorPatt.line = lineColorPatt;
    dc->fatSolid.line = lineFatSolid;
    dc->fatRopSolid.line = lineFatRop;
    dc->fatPatt.line = lineFatPatt;
    dc->fatColorPatt.line = lineFatColorPatt;
    dc->dither.line = lineDither;
    DOV_makeCurrentDC(dc);
  }
  // The bodies are empty because the tests compare the addresses of these routines and do not draw
  // with them.
  static void lineSolid(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void lineRop(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void linePatt(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void lineColorPatt(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void lineFatSolid(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void lineFatRop(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void lineFatPatt(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void lineFatColorPatt(fix32_t, fix32_t, fix32_t, fix32_t) {}
  static void lineDither(fix32_t, fix32_t, fix32_t, fix32_t) {}
  DOVDC* dc = nullptr;
};

TEST_F(Attributes, RenderingGroupSelection) {
  // The rows encode a priority. Colour map mode 1 gives the dither group whatever the rest says;
  // otherwise pen style picks solid, pattern or colour pattern. Write mode matters to the solid
  // pen alone: style 0 with mode 3 gives lineRop, but style 2 with mode 3 still gives linePatt. A
  // pen larger than 1 in either direction takes the fat variant, so height 1 with width 3 is fat.
  struct {
    int colorMode, penStyle, writeMode, penH, penW;
    DOV_line_t expect;
  } cases[] = {
      {0, 0, 0, 1, 1, lineSolid},        {0, 0, 3, 1, 1, lineRop},
      {0, 0, 1, 1, 1, lineRop},          {0, 0, 0, 2, 1, lineFatSolid},
      {0, 0, 0, 1, 3, lineFatSolid},     {0, 0, 2, 2, 2, lineFatRop},
      {0, 1, 0, 1, 1, linePatt},         {0, 2, 3, 1, 1, linePatt},
      {0, 2, 0, 4, 4, lineFatPatt},      {0, 3, 0, 1, 1, lineColorPatt},
      {0, 3, 3, 1, 2, lineFatColorPatt}, {1, 0, 0, 1, 1, lineDither},
      {1, 3, 3, 5, 5, lineDither},
  };
  for (auto& c : cases) {
    // Going back to the plain state first keeps one row's attributes out of the next. The row's
    // values are then set one at a time, so the group must come out right from all four attributes
    // after the last setter.
    DOV_setPenStyle(0);
    DOV_setWriteMode(0);
    DOV_setPenSize(1, 1);
    DOV_setColorMapMode(0);
    DOV_setPenSize(c.penH, c.penW);
    DOV_setWriteMode(c.writeMode);
    DOV_setPenStyle(c.penStyle);
    DOV_setColorMapMode(c.colorMode);
    EXPECT_EQ(__DOV_dc.r.line, c.expect)
        << c.colorMode << " " << c.penStyle << " " << c.writeMode << " " << c.penH;
  }
  // An unknown pen style keeps the current group.
  DOV_setColorMapMode(0);
  DOV_setPenSize(1, 1);
  DOV_setWriteMode(0);
  DOV_setPenStyle(0);
  DOV_setPenStyle(7);
  EXPECT_EQ(__DOV_dc.r.line, lineSolid);
}

// The context keeps the pen size less one, while the getters and attributes_t use the caller's
// size. A pen of height 3 and width 2 is held as 2 and 1 and reported as 3 and 2 again. Height
// comes first in the calls.
TEST_F(Attributes, PenSizeIsStoredLessOne) {
  int h = 0, w = 0;
  DOV_getPenSize(&h, &w);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(w, 1);
  DOV_setPenSize(3, 2);
  EXPECT_EQ(__DOV_dc.a.penHeight, 2);
  EXPECT_EQ(__DOV_dc.a.penWidth, 1);
  attributes_t a;
  DOV_getAttributes(&a);
  EXPECT_EQ(a.penHeight, 3);
  EXPECT_EQ(a.penWidth, 2);
}

TEST_F(Attributes, GetAndRestoreRoundTrip) {
  DOV_setColor(0x1111);
  DOV_setBackColor(0x2222);
  DOV_setWriteMode(DOV_XOR_MODE);
  DOV_setPenStyle(DOV_BITMAP_PATTERN_OPAQUE);
  DOV_setPenSize(2, 3);
  // Wider than the 16 bits that are kept: 0x12345 is reported as 0x2345 below.
  DOV_setLineStipple(0x12345);
  DOV_setLineStippleCount(7);
  DOV_setPenBitmapPattern(&__DOV_gray_pat);
  DOV_setTextJustify(1, 2);
  DOV_setTextSize(2, 3, 4, 5);
  DOV_setViewport(10, 10, 60, 40);
  DOV_setViewportOrg(5, 0);
  DOV_setClipRect(2, 2, 30, 20);
  attributes_t saved;
  DOV_getAttributes(&saved);
  EXPECT_EQ(saved.lineStipple, 0x2345u);

  // The defaults must really replace the state, or the restore that follows would prove nothing.
  DOV_defaultAttributes(dc);
  EXPECT_EQ(__DOV_dc.a.writeMode, 0);
  EXPECT_EQ(__DOV_dc.a.viewPort.right, 100);
  EXPECT_EQ(__DOV_dc.r.line, lineSolid);

  DOV_restoreAttributes(&saved);
  attributes_t now;
  DOV_getAttributes(&now);
  // Comparing the whole structure brings every attribute into the check at once. The colours and
  // the line routine live outside it in the context, so they are checked separately below.
  EXPECT_EQ(std::memcmp(&now, &saved, sizeof now), 0);
  EXPECT_EQ(__DOV_dc.intColor, 0x1111u);
  EXPECT_EQ(__DOV_dc.intBackColor, 0x2222u);
  // The 2 by 3 pen with the pattern style selects the fat pattern group; the XOR write mode has no
  // say for a pattern pen.
  EXPECT_EQ(__DOV_dc.r.line, lineFatPatt);
}

TEST_F(Attributes, DefaultsOfANewContext) {
  int h, w;
  DOV_getPenSize(&h, &w);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(DOV_getColor(), 0u);  // index 15 of a fresh direct-colour table
  EXPECT_EQ(DOV_getMarkerSize(), 3);
  EXPECT_EQ(DOV_getLineStipple(), 0xFFFFu);
  EXPECT_EQ(DOV_getClipMode(), 1);
  EXPECT_EQ(DOV_getPolygonType(), 2);
  EXPECT_EQ(DOV_getTextDirection(), 2);
  int nx, dx, ny, dy;
  DOV_getTextSize(&nx, &dx, &ny, &dy);
  // A scale of 1/1 in both directions adds up to 4.
  EXPECT_EQ(nx + dx + ny + dy, 4);
  EXPECT_EQ(DOV_getFont(), nullptr);
}

TEST_F(Attributes, UseFont) {
  EXPECT_TRUE(DOV_useFont(nullptr));
  // Zeroed storage with the alignment of font_t serves as a font, and fontType is the one field
  // filled in.
  alignas(font_t) uint8_t bytes[sizeof(font_t)] = {};
  auto* f = reinterpret_cast<font_t*>(bytes);
  f->fontType = 2;
  DOV_setTextDirection(0);
  EXPECT_TRUE(DOV_useFont(f));
  EXPECT_EQ(DOV_getFont(), f);
  // Installing this font of type 2 puts the text direction back to 2, although 0 was set just
  // before.
  EXPECT_EQ(DOV_getTextDirection(), 2);
  // Null is accepted but installs nothing: the earlier font stays current. A refused font leaves
  // it in place as well, as the end of the test shows.
  EXPECT_TRUE(DOV_useFont(nullptr));
  EXPECT_EQ(DOV_getFont(), f);
  f->fontType = 4;
  alignas(font_t) uint8_t other[sizeof(font_t)] = {};
  auto* g = reinterpret_cast<font_t*>(other);
  g->fontType = 4;
  EXPECT_FALSE(DOV_useFont(g));
  EXPECT_EQ(DOV_result(), grInvalidFont);
  EXPECT_EQ(DOV_getFont(), f);
}

TEST_F(Attributes, PatternsAndDefaultHandlers) {
  EXPECT_EQ(DOV_getGrayPat_()->p[0], 0xAA);
  EXPECT_EQ(DOV_getGrayPat_()->p[1], 0x55);
  EXPECT_EQ(DOV_getSolidPat_()->p[7], 0xFF);
  EXPECT_EQ(DOV_getEmptyPat_()->p[3], 0x00);
  pixpattern_t pix{};
  // The last cell of the 8 by 8 pattern shows that the copy reaches the end in both directions.
  pix.p[7][7] = 0xBEEF;
  DOV_setPenPixmapPattern(&pix);
  pixpattern_t back{};
  DOV_getPenPixmapPattern(&back);
  EXPECT_EQ(back.p[7][7], 0xBEEFu);
  DOV_setLineStipple(0xFFFF00FF);
  EXPECT_EQ(DOV_getLineStipple(), 0x00FFu);
  EXPECT_EQ(DOV_checkIdentityPalette(0), 1);
  EXPECT_EQ(DOV_checkIdentityPalette(1), 0);
}

TEST(PixelFormats, PackAndUnpack) {
  struct {
    int pf;
    int r, g, b;
    color_t packed;
    // The components expected after unpacking. Bits lost in packing come back as zero: blue 9 in
    // five bits is 9 >> 3 = 1, which returns as 1 << 3 = 8, and 255 returns as 248 from five bits
    // or 252 from six.
    uint8_t ur, ug, ub;
  } cases[] = {
      {DOV_pf565, 255, 255, 255, 0xFFFF, 248, 252, 248},
      {DOV_pf555, 255, 255, 255, 0x7FFF, 248, 248, 248},
      {DOV_pf565, 255, 0, 0, 0xF800, 248, 0, 0},
      {DOV_pf565, 0, 4, 0, 0x0020, 0, 4, 0},
      {DOV_pf555, 0, 0, 9, 0x0001, 0, 0, 8},
      {DOV_pfRGB24, 1, 2, 3, 0x010203, 1, 2, 3},
      {DOV_pfBGR24, 1, 2, 3, 0x030201, 1, 2, 3},
      {DOV_pfARGB32, 0x10, 0x20, 0x30, 0x102030, 0x10, 0x20, 0x30},
      {DOV_pfRGBA32, 0x10, 0x20, 0x30, 0x10203000, 0x10, 0x20, 0x30},
      {DOV_pfBGRA32, 0x10, 0x20, 0x30, 0x30201000, 0x10, 0x20, 0x30},
  };
  for (auto& c : cases) {
    const pixel_format_t* pf = &__DOV_pixelFormats[c.pf];
    EXPECT_EQ(DOV_packColor(pf, c.r, c.g, c.b), c.packed) << c.pf;
    uint8_t r, g, b;
    DOV_unpackColor(pf, c.packed, &r, &g, &b);
    EXPECT_EQ(r, c.ur) << c.pf;
    EXPECT_EQ(g, c.ug) << c.pf;
    EXPECT_EQ(b, c.ub) << c.pf;
  }
  EXPECT_EQ(DOV_packColorRGB(0x12, 0x34, 0x56), 0x123456u);
  uint8_t r, g, b;
  // The top byte 0xAB lies outside the three components and must be ignored.
  DOV_unpackColorRGB(0xAB123456, &r, &g, &b);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
}

TEST(PixelFormats, ComputedFromModeInformation) {
  // Zeroing the context supplies the fields not set here, among them a blue position of 0. The
  // byte compare then covers the values derived from sizes and positions too.
  DOVDC dc{};
  dc.mi.redMaskSize = 5;
  dc.mi.redFieldPosition = 11;
  dc.mi.greenMaskSize = 6;
  dc.mi.greenFieldPosition = 5;
  dc.mi.blueMaskSize = 5;
  DOV_computePF_(&dc);
  EXPECT_EQ(std::memcmp(&dc.pf, &__DOV_pixelFormats[DOV_pf565], sizeof dc.pf), 0);
  dc.mi.redFieldPosition = 10;
  dc.mi.greenMaskSize = 5;
  dc.mi.rsvdMaskSize = 1;
  dc.mi.rsvdFieldPosition = 15;
  DOV_computePF_(&dc);
  EXPECT_EQ(std::memcmp(&dc.pf, &__DOV_pixelFormats[DOV_pf555], sizeof dc.pf), 0);
  dc.surface = reinterpret_cast<void*>(0x1000);
  dc.mi.bytesPerLine = 640;
  dc.mi.bitsPerPixel = 15;
  // A 15-bit pixel takes two bytes, so x 3, y 2 is 2 * 640 + 3 * 2 = 1286 bytes past the surface.
  // The made-up surface address is used for arithmetic and not read.
  EXPECT_EQ(DOV_computePixelAddr(&dc, 3, 2), reinterpret_cast<uint8_t*>(0x1000 + 1280 + 6));
}

}  // namespace
