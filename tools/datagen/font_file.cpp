/*
 * Turns in-memory fonts into the bytes of font files, in three layouts. The two encode_font
 * overloads share a name header and a numeric record, then write per-character tables for all 256
 * codes and the glyph data last; they gather that data first, since the offset table ahead of it
 * needs each glyph's place. encode_win2_font writes its header with placeholders and patches them
 * once the sizes are known. Glyphs drawn as text become packed bits in glyph_from_rows, whose
 * row-by-row bytes both bitmap writers read. A font that breaks a checked limit throws
 * std::invalid_argument, and no bytes are returned.
 */
#include "tools/datagen/font_file.h"

#include <algorithm>
#include <stdexcept>

#include "tools/datagen/bytes.h"

namespace vz::tools::datagen {

namespace {

constexpr char kSignature[] = "ZovuVezod Font File:";
constexpr size_t kHeader = 256;

// The record from fontType on: the fields shared by both kinds of font.
void put_record(ByteWriter& w, int type, int max_width, int max_kern, int font_width,
                int font_height, int ascent, int descent, int leading) {
  // The list order is the order in the file. Negative values wrap to two's complement, so a
  // descent of -1 is stored as 0xFFFF.
  for (int v : {type, max_width, max_kern, font_width, font_height, ascent, descent, leading})
    w.u16(static_cast<uint16_t>(v));
}

void put_header(ByteWriter& w, const std::string& name) {
  w.text(kSignature, sizeof kSignature);
  // The name gets what the signature and its closing zero leave of the header: 256 - 21 = 235
  // bytes.
  w.text(name, kHeader - sizeof kSignature);
}

// Tests where a glyph starts, not where it ends. Stopping at 0x7FFF keeps real offsets apart from
// the -1 of a missing character, which is stored as 0xFFFF.
void check_offset(size_t offset) {
  if (offset > 0x7FFF) throw std::invalid_argument("font glyph data past 16-bit offsets");
}

void check_byte(int v, const char* what) {
  if (v < 0 || v > 255) throw std::invalid_argument(std::string("font ") + what + " out of range");
}

}  // namespace

BitmapGlyph glyph_from_rows(const std::vector<std::string>& rows, int advance) {
  BitmapGlyph g;
  g.width = advance;
  const size_t w = rows.empty() ? 0 : rows[0].size();
  // Rounds up to whole bytes: rows of 10 pixels give a bitmap width of 16, two bytes each, with
  // the last 6 bits clear. The advance is kept separately and may differ.
  g.bitmap_width = static_cast<int>((w + 7) / 8 * 8);
  for (const std::string& r : rows) {
    if (r.size() != w) throw std::invalid_argument("glyph rows of different lengths");
    for (size_t b = 0; b < w; b += 8) {
      // The leftmost pixel goes to the top bit, so "#..#" packs to 0x80 | 0x10 = 0x90.
      uint8_t v = 0;
      for (size_t i = 0; i < 8 && b + i < w; ++i)
        if (r[b + i] == '#') v |= static_cast<uint8_t>(0x80 >> i);
      g.rows.push_back(v);
    }
  }
  return g;
}

std::vector<uint8_t> encode_font(const BitmapFont& font) {
  ByteWriter w;
  put_header(w, font.name);
  put_record(w, font.proportional ? 3 : 2, font.max_width, font.max_kern, font.font_width,
             font.font_height, font.ascent, font.descent, font.leading);
  std::vector<uint8_t> data;
  std::array<int, 256> offsets{};
  for (int c = 0; c < 256; ++c) {
    offsets[c] = -1;
    const auto& g = font.glyphs[c];
    if (!g) continue;
    // The file holds no byte count per glyph, so the rows must match the font's height exactly: 16
    // pixels wide and 8 high needs 2 * 8 = 16 bytes.
    if (g->bitmap_width % 8 != 0 ||
        g->rows.size() != static_cast<size_t>(g->bitmap_width / 8 * font.font_height))
      throw std::invalid_argument("bitmap glyph of the wrong size");
    check_offset(data.size());
    offsets[c] = static_cast<int>(data.size());
    data.insert(data.end(), g->rows.begin(), g->rows.end());
  }
  // Missing characters still take an entry, of zero, so that each table can be indexed by
  // character code.
  for (const auto& g : font.glyphs) {
    check_byte(g ? g->width : 0, "width");
    w.u8(g ? g->width : 0);
  }
  for (int o : offsets) w.u16(static_cast<uint16_t>(o));
  for (const auto& g : font.glyphs) {
    check_byte(g ? g->bitmap_width : 0, "bitmap width");
    w.u8(g ? g->bitmap_width : 0);
  }
  for (const auto& g : font.glyphs) {
    check_byte(g ? g->left_offset : 0, "left offset");
    w.u8(g ? g->left_offset : 0);
  }
  w.raw(data);
  return w.take();
}

std::vector<uint8_t> encode_font(const VectorFont& font) {
  ByteWriter w;
  put_header(w, font.name);
  put_record(w, 1, font.max_width, font.max_kern, 0, font.font_height, font.ascent, font.descent,
             font.leading);
  ByteWriter data;
  std::array<int, 256> offsets{};
  for (int c = 0; c < 256; ++c) {
    offsets[c] = -1;
    const auto& g = font.glyphs[c];
    if (!g) continue;
    check_offset(data.size());
    offsets[c] = static_cast<int>(data.size());
    for (const Stroke& s : g->strokes) {
      if (s.x < -64 || s.x > 63 || s.y < -64 || s.y > 63)
        throw std::invalid_argument("vector glyph point outside 7 bits");
      // Bit 0 is set in every stroke, so that even a line to (0, 0) differs from the zero word
      // that ends the glyph. Bits 1-7 hold x, bit 8 the move flag and bits 9-15 y: a line to (-1,
      // 3) is 1 | 0xFE | 0x600 = 0x6FF.
      data.u16(1u | (static_cast<uint32_t>(s.x) & 0x7F) << 1 | (s.move ? 0x100u : 0u) |
               (static_cast<uint32_t>(s.y) & 0x7F) << 9);
    }
    // A glyph without strokes, such as a blank, still gets this end word and a real offset, unlike
    // a missing one.
    data.u16(0);
  }
  for (const auto& g : font.glyphs) {
    check_byte(g ? g->width : 0, "width");
    w.u8(g ? g->width : 0);
  }
  for (int o : offsets) w.u16(static_cast<uint16_t>(o));
  w.raw(data.bytes());
  return w.take();
}

std::vector<uint8_t> encode_win2_font(const BitmapFont& font, const Win2Options& options) {
  int first = options.first_char, last = options.last_char;
  // One negative bound is enough to have both replaced by the range of glyphs present. A font with
  // no glyphs leaves 256 and -1, which the check below rejects.
  if (first < 0 || last < 0) {
    first = 256;
    last = -1;
    for (int c = 0; c < 256; ++c) {
      if (!font.glyphs[c]) continue;
      first = std::min(first, c);
      last = std::max(last, c);
    }
  }
  if (first > last) throw std::invalid_argument("a Windows font needs a glyph");
  const int count = last - first + 1;
  const int height = font.font_height;
  int avg = 0;

  ByteWriter w;
  w.u16(options.version);
  w.u32(0);  // file size, set below
  w.text("Test fixture font, ours.", 60);
  w.u16(options.type);
  w.u16(height);  // points
  w.u16(96);      // vertical resolution
  w.u16(96);      // horizontal resolution
  w.u16(static_cast<uint16_t>(font.ascent));
  w.u16(0);                                    // internal leading
  w.u16(static_cast<uint16_t>(font.leading));  // external leading
  w.u8(0);                                     // italic
  w.u8(0);                                     // underline
  w.u8(0);                                     // strike-out
  w.u16(400);                                  // weight
  w.u8(0);                                     // character set
  w.u16(font.proportional ? 0 : font.font_width);
  w.u16(height);
  w.u8(font.proportional ? 1 : 0);  // pitch and family
  const size_t avg_at = w.size();
  w.u16(0);  // average width, set below
  w.u16(font.max_width);
  w.u8(first);
  w.u8(last);
  w.u8(options.default_char);
  w.u8(0);   // break character, relative to the first
  w.u16(0);  // width bytes
  w.u32(0);  // device name offset
  const size_t face_at = w.size();
  w.u32(0);  // face name offset, set below
  w.u32(0);  // bits pointer
  const size_t bits_at = w.size();
  w.u32(0);  // bits offset, set below
  w.u8(0);   // reserved
  // Character table with its closing entry, then the bits column by column.
  const size_t table = w.size();
  // Each entry is a 16-bit width and a 16-bit offset, and one more closes the table: two
  // characters take 3 * 4 = 12 bytes. Offsets count from the start of the file, so the table's
  // size must be known before its first entry is written.
  const size_t bits = table + 4 * static_cast<size_t>(count + 1);
  std::vector<uint8_t> glyph_bits;
  for (int c = first; c <= last; ++c) {
    const auto& g = font.glyphs[c];
    const int width = g ? g->width : 0;
    // The advance decides how many byte columns are stored, not the bitmap width. An advance of 12
    // over an 8-pixel bitmap gets a second column of zeros; bitmap columns past the advance are
    // dropped.
    const int bytes = (width + 7) / 8;
    avg += width;
    w.u16(width);
    const size_t at = bits + glyph_bits.size();
    if (at > 0xFFFF) throw std::invalid_argument("Windows font past 16-bit glyph offsets");
    w.u16(static_cast<uint32_t>(at));
    const int stored = g ? g->bitmap_width / 8 : 0;
    // Turns row order into column order: all rows of the first byte column, then all of the next.
    // The glyph's rows must hold height * stored bytes, as the size is not checked here.
    for (int col = 0; col < bytes; ++col)
      for (int row = 0; row < height; ++row)
        glyph_bits.push_back(col < stored ? g->rows[static_cast<size_t>(row * stored + col)] : 0);
  }
  w.u16(0);
  w.u16(static_cast<uint32_t>(bits + glyph_bits.size()));
  w.raw(glyph_bits);
  const size_t face = w.size();
  w.text(font.name, font.name.size() + 1);
  // The file size sits at byte 2, just after the 16-bit version, and is patched only now that the
  // face name, the last part, is written.
  w.put32(0 + 2, static_cast<uint32_t>(w.size()));
  // Missing characters in the range count as width 0: widths 8, 0 and 4 average 12 / 3 = 4.
  w.put16(avg_at, static_cast<uint32_t>(avg / count));
  w.put32(face_at, static_cast<uint32_t>(face));
  w.put32(bits_at, static_cast<uint32_t>(bits));
  return w.take();
}

}  // namespace vz::tools::datagen
