/*
 * Checks the low-level raster helpers against values worked out by hand: glyph mirroring and
 * turning, edge slopes in 16.16 fixed point, depth offsets along a span, fills and copies, and one
 * font drawn to a canvas. The glyph tests feed seeded bytes through a turn and compare pixel by
 * pixel, so a fault shows as a coordinate. Much of this runs on local buffers, but the span test
 * changes the global context and has to put it back.
 */
#include <cstring>
#include <vector>

#include "dov/block.h"
#include "tests/dov/canvas.h"

namespace {

TEST(Glyphs, MirrorTableAndMirroring) {
  EXPECT_EQ(__DOV_mirrorTable[0x80], 0x01);
  EXPECT_EQ(__DOV_mirrorTable[0x01], 0x80);
  // The entry is the index with its eight bits reversed: 0xC4 is 11000100, which reads backwards
  // as 00100011, or 0x23.
  EXPECT_EQ(__DOV_mirrorTable[0xC4], 0x23);
  uint8_t out[2];
  const uint8_t one[] = {0x80};
  DOV_mirrorGlyph(out, one, 1, 1);
  EXPECT_EQ(out[0], 0x01);
  // A row of two bytes needs both the bits and the byte order reversed: the leftmost pixel of 16
  // must come out as the rightmost, the low bit of the second byte.
  const uint8_t two[] = {0x80, 0x00};
  DOV_mirrorGlyph(out, two, 2, 1);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0x01);
}

TEST(Glyphs, RotationTables) {
  EXPECT_EQ(__DOV_rotTable[0][0], 0u);
  EXPECT_EQ(__DOV_rotTable[0][1], 1u);
  EXPECT_EQ(__DOV_rotTable[0][2], 256u);
  EXPECT_EQ(__DOV_rotTable[0][3], 257u);
  // Bit k of the four-bit index lands in the low bit of byte k, so 3 gives 0x0101 and 15 sets all
  // four bytes. Row 7 holds the same values moved up to the top bit of the bytes.
  EXPECT_EQ(__DOV_rotTable[0][15], 0x01010101u);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(__DOV_rotTable[7][n], __DOV_rotTable[0][n] << 7);
}

// The same seed gives the same bytes, so failures repeat. The unsigned seed wraps by definition,
// and the low byte does not repeat within 256 steps, so misplaced bytes show up.
std::vector<uint8_t> pattern(int bytes, unsigned seed) {
  std::vector<uint8_t> v(static_cast<size_t>(bytes));
  for (auto& b : v) b = static_cast<uint8_t>(seed = seed * 1103515245u + 12345u);
  return v;
}

// Bit 7 is the leftmost pixel: x = 10 is read from byte 1 of the row with mask 0x20.
bool bit(const std::vector<uint8_t>& img, int bw, int x, int y) {
  return img[y * bw + x / 8] & (0x80 >> (x & 7));
}

TEST(Glyphs, QuarterTurnsMovePixelsAndUndoEachOther) {
  for (int bw : {1, 2}) {
    // One full 8-row block, a partial block, and a full block followed by a partial one.
    for (int h : {8, 5, 12}) {
      auto src = pattern(bw * h, static_cast<unsigned>(bw * 31 + h));
      const int w = 8 * bw;
      // Clockwise: pixel (x, y) goes to (H8 - 1 - y, x), H8 the height padded to bytes.
      std::vector<uint8_t> cw(static_cast<size_t>((h + 7) / 8 * w));
      int cbw = bw, ch = h;
      // Width in bytes and height are passed by address and come back swapped for the turned
      // glyph: 2 bytes by 5 rows becomes 1 byte by 16 rows.
      DOV_rotateGlyph(cw.data(), src.data(), &cbw, &ch, 3);
      EXPECT_EQ(cbw, (h + 7) / 8);
      EXPECT_EQ(ch, w);
      const int h8 = 8 * cbw;
      std::vector<uint8_t> acw(cw.size());
      int abw = bw, ah = h;
      DOV_rotateGlyph(acw.data(), src.data(), &abw, &ah, 1);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          EXPECT_EQ(bit(cw, cbw, h8 - 1 - y, x), bit(src, bw, x, y)) << bw << " " << h;
          // Anticlockwise: pixel (x, y) goes to (y, W - 1 - x).
          EXPECT_EQ(bit(acw, abw, y, w - 1 - x), bit(src, bw, x, y)) << bw << " " << h;
        }
      // Padding rows survive a turn: 5 rows turn into 8 columns and would turn back into 8 rows,
      // more than the source-sized buffer holds. Hence the return trip is limited to whole-byte
      // heights.
      if (h % 8 == 0) {
        std::vector<uint8_t> back(src.size());
        int rbw = cbw, rh = ch;
        DOV_rotateGlyph(back.data(), cw.data(), &rbw, &rh, 1);
        EXPECT_EQ(back, src);
        EXPECT_EQ(rbw, bw);
        EXPECT_EQ(rh, h);
      }
    }
  }
}

TEST(Glyphs, HalfTurnTwiceAndRotationTwoWritesNothing) {
  auto src = pattern(3 * 5, 7);
  std::vector<uint8_t> once(src.size()), twice(src.size());
  int bw = 3, h = 5;
  DOV_rotateGlyph(once.data(), src.data(), &bw, &h, 0);
  DOV_rotateGlyph(twice.data(), once.data(), &bw, &h, 0);
  EXPECT_EQ(twice, src);
  // A half turn reverses the order of the bytes and the bits inside them, so the last source byte
  // arrives first, mirrored.
  EXPECT_EQ(once[0], __DOV_mirrorTable[src.back()]);
  std::vector<uint8_t> untouched(src.size(), 0x5A);
  DOV_rotateGlyph(untouched.data(), src.data(), &bw, &h, 2);
  EXPECT_EQ(untouched, std::vector<uint8_t>(src.size(), 0x5A));
  EXPECT_EQ(bw, 3);
}

TEST(Glyphs, PartialBlocksKeepOnlyTheirColumns) {
  const uint8_t src[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t out[8];
  __DOV_rotatePartial8x8AClockwise(out, 1, src, 1, 3);
  // Columns 0-2 become the bottom three rows.
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}));
  // The buffer still holds 0xFF in its last three rows from the call above, so the zeros expected
  // there must be stored by this call.
  __DOV_rotatePartial8x8Clockwise(out, 1, src, 1, 3);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
}

TEST(Slopes, EdgeSlopes) {
  fix32_t slope = 0;
  fxpoint_t a{0, 0}, b{3 << 16, 1 << 15};
  EXPECT_EQ(__DOV_computeSlope(&a, &b, &slope), 1);
  EXPECT_EQ(slope, 3 << 16);  // dy below 1.0 takes the plain difference
  fxpoint_t c{4 << 16, 8 << 16};
  EXPECT_EQ(__DOV_computeSlope(&a, &c, &slope), 1);
  EXPECT_EQ(slope, 1 << 15);
  // The return value is the sign of dy: 1 going down, -1 going up, 0 for a level edge.
  EXPECT_EQ(__DOV_computeSlope(&c, &a, &slope), -1);
  fxpoint_t d{9 << 16, 0};
  EXPECT_EQ(__DOV_computeSlope(&a, &d, &slope), 0);
  // The vertices list y last. Here dy is 4.0, so a colour change of 20.0 gives 5.0 per row and an
  // x change of 2.0 gives 0.5.
  cvertex_t c1{0, 10 << 16, 0}, c2{2 << 16, 30 << 16, 4 << 16};
  fix32_t cs = 0, xs = 0;
  EXPECT_EQ(__DOV_cComputeSlope(&c1, &c2, &cs, &xs), 1);
  EXPECT_EQ(cs, 5 << 16);
  EXPECT_EQ(xs, 1 << 15);
  rgbvertex_t r1{0, 0, 100 << 16, 8 << 16, 0}, r2{0, 4 << 16, 0, 8 << 16, 2 << 16};
  fix32_t rs, gs, bs;
  EXPECT_EQ(__DOV_rgbComputeSlope(&r1, &r2, &rs, &gs, &bs, &xs), 1);
  EXPECT_EQ(rs, 2 << 16);
  EXPECT_EQ(gs, -(50 << 16));
  EXPECT_EQ(bs, 0);
  zvertex_t z1{0, 0, 0}, z2{0, 1 << 20, 2 << 16};
  fix32_t zs;
  EXPECT_EQ(__DOV_zComputeSlope(&z1, &z2, &zs, &xs), 1);
  EXPECT_EQ(zs, 1 << 19);
}

TEST(Spans, PreRenderedZOffsets) {
  // The global context is about to point at arrays on this stack frame, so the copy must be
  // restored before the test returns.
  DOVDC saved = __DOV_dc;
  uint16_t t16[8] = {};
  int32_t t32[8] = {};
  __DOV_dc.tr.dzdx = 3 << 15;  // 1.5 per pixel
  __DOV_dc.zShare = t16;
  __DOV_preRenderScanLine16(1, 3, 6);
  // The offset counts from x = 1, and the end, 6, is excluded. At x = 3 it is 2 * 1.5 = 3.0,
  // stored as 6 because the 16-bit form keeps one fraction bit; the 32-bit form keeps all sixteen.
  EXPECT_EQ(std::vector<uint16_t>(t16, t16 + 8), (std::vector<uint16_t>{0, 0, 0, 6, 9, 12, 0, 0}));
  __DOV_dc.zShare = t32;
  __DOV_preRenderScanLine32(1, 3, 6);
  EXPECT_EQ(t32[3], 3 << 16);
  EXPECT_EQ(t32[5], 6 << 16);
  EXPECT_EQ(t32[6], 0);
  __DOV_preRenderScanLine32(1, 6, 6);  // empty span stores nothing
  EXPECT_EQ(t32[6], 0);
  __DOV_dc = saved;
}

TEST(Blocks, FillsStayInsideTheirCount) {
  alignas(16) uint8_t buf[32];
  for (size_t start : {0u, 1u, 2u, 3u}) {
    for (size_t n : {0u, 1u, 3u, 7u, 9u}) {
      std::memset(buf, 0xEE, sizeof buf);
      __DOV_memset(buf + start, 0x42, n);
      for (size_t i = 0; i < sizeof buf; ++i)
        EXPECT_EQ(buf[i], (i >= start && i < start + n) ? 0x42 : 0xEE) << start << " " << n;
      std::memset(buf, 0xEE, sizeof buf);
      __DOV_memsetw(buf + start, 0x1234, n);
      for (size_t i = 0; i < sizeof buf; ++i) {
        const bool in = i >= start && i < start + 2 * n;
        const uint8_t want = in ? ((i - start) % 2 ? 0x12 : 0x34) : 0xEE;
        EXPECT_EQ(buf[i], want) << start << " " << n << " " << i;
      }
      // Counts are in elements, not bytes: nine longs need 36 bytes and would overrun the 32-byte
      // buffer, so that case is left out.
      if (start + 4 * n <= sizeof buf) {
        std::memset(buf, 0xEE, sizeof buf);
        __DOV_memsetl(buf + start, 0xA1B2C3D4, n);
        for (size_t i = 0; i < sizeof buf; ++i) {
          const bool in = i >= start && i < start + 4 * n;
          // The low byte comes first at the start address, even when that address is odd.
          const uint8_t lanes[4] = {0xD4, 0xC3, 0xB2, 0xA1};
          EXPECT_EQ(buf[i], in ? lanes[(i - start) % 4] : 0xEE) << start << " " << n;
        }
      }
    }
  }
  uint8_t src[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, dst[10] = {};
  DOV_memcpy(dst + 1, src, 9);
  EXPECT_EQ(dst[9], 9);
  DOV_memcpyVIRTSRC(dst, src + 1, 3);
  EXPECT_EQ(dst[0], 2);
  DOV_memcpyVIRTDST(dst + 3, src, 0);
  // The 3 was left here by the first copy; a zero-length copy that moved even one byte would make
  // it 1.
  EXPECT_EQ(dst[3], 3);
}

class Glyph : public dovtest::Canvas {};

TEST_F(Glyph, DrawGlyphUsesTheFontTablesAndViewport) {
  open(16, 4);
  std::vector<uint8_t> bytes(font_t::kGlyphBitsOffset + 16, 0);
  auto* f = reinterpret_cast<font_t*>(bytes.data());
  f->fontType = 3;
  f->fontHeight = 2;
  // An offset of -1 marks a code without a glyph. The other offsets count bytes into the glyph
  // bits, two per glyph here: one byte by two rows.
  for (auto& o : f->offset) o = -1;
  f->offset[0] = 0;
  f->offset[static_cast<int>('A')] = 2;
  f->offset[static_cast<int>('W')] = 4;
  bytes[font_t::kBitmapWidthOffset + 0] = 8;
  bytes[font_t::kBitmapWidthOffset + 'A'] = 8;
  bytes[font_t::kBitmapWidthOffset + 'W'] = 0;
  uint8_t* bits = bytes.data() + font_t::kGlyphBitsOffset;
  bits[0] = 0x81;  // code 0: corners
  bits[1] = 0x81;
  bits[2] = 0xF0;  // 'A'
  bits[3] = 0x0F;
  DOV_setColor(1);
  DOV_setViewport(2, 1, 16, 4);
  DOV_drawGlyph(f, 0, 0, 'A');
  DOV_drawGlyph(f, 8, 0, 'W');  // zero width: nothing
  DOV_drawGlyph(f, 6, 1, 'Z');  // missing: code 0
  EXPECT_EQ(show(), "................|..####..........|......####.....#|........#......#");
  EXPECT_EQ(DOV_getGlyphWidth(f, 'A'), 8);
  EXPECT_EQ(DOV_getGlyphHeight(f), 2);
}

}  // namespace
