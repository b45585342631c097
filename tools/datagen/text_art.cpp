#include "tools/datagen/text_art.h"

#include <algorithm>
#include <stdexcept>

#include "tools/datagen/bytes.h"
#include "tools/datagen/font_file.h"
#include "tools/datagen/kernel_content.h"

namespace vz::tools::datagen {

namespace {

constexpr uint32_t kCell = 16;          // texels per glyph cell, both ways
constexpr uint32_t kPageSide = 256;
constexpr uint32_t kPage4Bytes = kPageSide * kPageSide / 2;
constexpr uint8_t kInk = 1, kShade = 2;

bool ink(const BitmapGlyph& g, int x, int y) {
  if (x < 0 || y < 0 || x >= 8 || y >= 8) return false;
  return g.rows.at(static_cast<size_t>(y)) & (0x80 >> x);
}

const BitmapFont& source_font() {
  static const BitmapFont f = make_font_8x8();
  return f;
}

}  // namespace

GlyphArt draw_glyph(uint32_t font, uint32_t code) {
  const content::FontStyle& style = content::kFonts[font];
  const BitmapFont& src = source_font();
  const BitmapGlyph& g = src.glyphs[code] ? *src.glyphs[code] : *src.glyphs[0];
  int lo = 0, hi = 7;
  if (style.cell == 0) {
    lo = 8, hi = -1;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (ink(g, x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
    if (hi < lo) lo = 0, hi = 2;
  }
  GlyphArt art;
  art.width = static_cast<uint8_t>(style.cell ? style.cell : (hi - lo + 1) * style.scale + 1);
  art.height = style.height;
  art.texels.assign(size_t(art.width) * art.height, 0);
  auto at = [&](int x, int y) -> uint8_t& { return art.texels[size_t(y) * art.width + size_t(x)]; };
  const int s = style.scale;
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x)
      if (ink(g, lo + x / s, y / s)) at(x, y) = kInk;
  // A shade below and to the right of the ink keeps the letters readable on any background.
  for (int y = art.height - 1; y > 0; --y)
    for (int x = art.width - 1; x > 0; --x)
      if (at(x, y) == 0 && at(x - 1, y - 1) == kInk) at(x, y) = kShade;
  return art;
}

std::vector<uint8_t> make_text_block() {
  const uint32_t glyphs = content::glyph_count();
  const uint32_t headers_end = content::kPageHeaderBytes + glyphs * content::kFrameHeaderBytes;
  const uint32_t page_at = (headers_end + 3) & ~3u;
  ByteWriter w;
  w.u32(0);  // 8-bit pages
  w.u32(1);  // 4-bit pages
  w.u32(page_at);
  std::vector<uint8_t> page(kPage4Bytes, 0);
  for (uint32_t f = 0; f < content::kFontCount; ++f) {
    for (uint32_t c = content::kFirstCode; c <= content::kFonts[f].last_code; ++c) {
      const int n = content::glyph_ordinal(f, c);
      if (n < 0) continue;
      if (w.size() != (content::glyph_frame_ref(f, c) & 0xFFFF))
        throw std::logic_error("text art: a frame header is not where the font table points");
      const GlyphArt art = draw_glyph(f, c);
      const uint32_t image = content::glyph_image_ref(uint32_t(n));
      w.u32(image);
      w.u8(art.width);
      w.u8(art.height);
      w.u16(0);  // anchor: the pen is the glyph's top-left corner
      w.u16(0);
      w.u16(0);  // palette
      const uint32_t u = (image >> 8) & 0xFF, v = image & 0xFF;
      for (uint32_t y = 0; y < art.height; ++y) {
        for (uint32_t x = 0; x < art.width; ++x) {
          const uint8_t t = art.texels[y * art.width + x];
          const uint32_t tx = u + x, ty = v + y, byte = (ty * kPageSide + tx) / 2;
          page[byte] = static_cast<uint8_t>(tx & 1 ? (page[byte] & 0x0F) | t << 4 : (page[byte] & 0xF0) | t);
        }
      }
      static_assert(kCell * 16 == kPageSide);
    }
  }
  w.pad_to(page_at);
  w.raw(page);
  return w.take();
}

std::vector<uint8_t> make_text_art() {
  std::vector<uint8_t> block = make_text_block();
  ByteWriter w;
  w.u32(uint32_t(block.size()));
  w.raw(block);
  // The text palettes: transparent, the letters' colour, their shade (a quarter of it), then a
  // grey ramp. File colours have red in the low bits.
  auto file_colour = [](uint32_t rgb) { return (rgb >> 10 & 31) | (rgb & 0x3E0) | (rgb & 31) << 10; };
  ByteWriter pal;
  for (uint32_t p = 0; p < content::kTextPalettes; ++p) {
    const uint32_t ink = content::text_colour(p);
    const uint32_t shade = (ink >> 2) & 0x1CE7;
    pal.u16(16);
    pal.u16(0);
    pal.u16(file_colour(ink));
    pal.u16(file_colour(shade));
    for (uint32_t i = 3; i < 16; ++i) {
      const uint32_t l = i * 2;
      pal.u16(l | l << 5 | l << 10);
    }
  }
  pal.u16(0);  // end of the block
  w.u32(uint32_t(pal.size()));
  w.raw(pal.bytes());
  return w.take();
}

}  // namespace vz::tools::datagen
