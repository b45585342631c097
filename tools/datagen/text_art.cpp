/*
 * Draws the on-screen fonts from an 8x8 bitmap font and packs them for the game. Each glyph
 * becomes a small picture of colour indices, and all the pictures are coded once into a bank that
 * later calls share. The frame headers and the text file are both built from that bank, so the
 * image references in one match the image area in the other. Headers take their sizes by drawing
 * the glyph again, so drawing must give the same result every time.
 */
#include "tools/datagen/text_art.h"

#include <algorithm>
#include <stdexcept>

#include "content/kernel_content.h"
#include "tools/codec/bank.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/font_file.h"

namespace vz::tools::datagen {

namespace {

// Indices into each text palette: make_text_art() writes the letter colour as entry 1 and its
// shade as entry 2.
constexpr uint8_t kInk = 1, kShade = 2;

// Outside the 8x8 cell there is no ink, so draw_glyph() may sample past the glyph's edges.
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
    // Starts inverted so the first inked column sets both ends; a blank glyph leaves them inverted
    // and gets three columns.
    lo = 8, hi = -1;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (ink(g, x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
    if (hi < lo) lo = 0, hi = 2;
  }
  GlyphArt art;
  // The extra column leaves room for the shade: ink in columns 2 to 5 at scale 2 gives 4 * 2 + 1 =
  // 9.
  art.width = static_cast<uint8_t>(style.cell ? style.cell : (hi - lo + 1) * style.scale + 1);
  art.height = style.height;
  art.texels.assign(size_t(art.width) * art.height, 0);
  auto at = [&](int x, int y) -> uint8_t& { return art.texels[size_t(y) * art.width + size_t(x)]; };
  const int s = style.scale;
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) {
      const bool on =
          style.ink ? x < style.ink && y < style.ink && ink(g, x * 7 / style.ink, y * 7 / style.ink)
                    : ink(g, lo + x / s, y / s);
      if (on) at(x, y) = kInk;
    }
  // A shade below and to the right of the ink keeps the letters readable on any background.
  for (int y = art.height - 1; y > 0; --y)
    for (int x = art.width - 1; x > 0; --x)
      if (at(x, y) == 0 && at(x - 1, y - 1) == kInk) at(x, y) = kShade;
  return art;
}

const TextBank& text_bank() {
  static const TextBank bank = [] {
    std::vector<codec::Image> images;
    std::vector<unsigned> groups;  // a vector table per font
    for (uint32_t f = 0; f < content::kFontCount; ++f) {
      for (uint32_t c = content::kFirstCode; c <= content::kFonts[f].last_code; ++c) {
        // glyph_headers() must skip the same codes and keep this order, since it finds images by
        // ordinal.
        if (content::glyph_ordinal(f, c) < 0) continue;
        const GlyphArt art = draw_glyph(f, c);
        images.push_back(codec::make_image(art.width, art.height, art.texels));
        groups.push_back(f);
      }
    }
    const codec::Bank b = codec::build_bank(codec::Codec::bq, images, groups);
    TextBank t;
    t.area = b.bytes;
    for (size_t i = 0; i < images.size(); ++i)
      t.image_refs.push_back(codec::image_ref(b, i, content::kTextBank));
    return t;
  }();
  return bank;
}

std::vector<uint8_t> glyph_headers() {
  const TextBank& bank = text_bank();
  ByteWriter w;
  for (uint32_t f = 0; f < content::kFontCount; ++f) {
    for (uint32_t c = content::kFirstCode; c <= content::kFonts[f].last_code; ++c) {
      const int n = content::glyph_ordinal(f, c);
      if (n < 0) continue;
      if (content::kGlyphHeadersAt + w.size() != (content::glyph_frame_ref(f, c) & 0xFFFF))
        throw std::logic_error("text art: a frame header is not where the font table points");
      const GlyphArt art = draw_glyph(f, c);
      w.u32(bank.image_refs.at(size_t(n)));
      w.u8(art.width);
      w.u8(art.height);
      w.u16(0);  // anchor: the pen is the glyph's top-left corner
      w.u16(0);
      w.u16(0);  // palette
    }
  }
  return w.take();
}

std::vector<uint8_t> make_text_art() {
  const std::vector<uint8_t>& area = text_bank().area;
  ByteWriter w;
  w.u32(uint32_t(area.size()));
  w.raw(area);
  // The text palettes: transparent, the letters' colour, their shade (a quarter of it), then a
  // grey ramp. File colours have red in the low bits.
  auto file_colour = [](uint32_t rgb) {
    return (rgb >> 10 & 31) | (rgb & 0x3E0) | (rgb & 31) << 10;
  };
  ByteWriter pal;
  for (uint32_t p = 0; p < content::kTextPalettes; ++p) {
    const uint32_t ink = content::text_colour(p);
    // The mask drops bits shifted in from the neighbouring channel: 0x7FFF gives 0x1CE7, 7 in each
    // channel.
    const uint32_t shade = (ink >> 2) & 0x1CE7;
    pal.u16(16);
    pal.u16(0);
    pal.u16(file_colour(ink));
    pal.u16(file_colour(shade));
    for (uint32_t i = 3; i < 16; ++i) {
      // Equal channels, 6 to 30, so the red and blue swap is not needed.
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
