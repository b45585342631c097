// Font files. Both formats are outside input: every size, offset and count is checked against
// the file before it is used, and a bad file is an error result.
#include "dov/font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dov/bytes.h"
#include "dov/dov.h"

namespace {

// The table size in front of the glyph data of each font type.
size_t tablesEnd(int fontType) {
  // Raster fonts also carry the table of bitmap widths, so their glyph data starts at a different
  // offset from that of stroke fonts.
  return fontType == 1 ? font_t::kDataOffset : font_t::kGlyphBitsOffset;
}

bool readAll(FILE* f, void* p, size_t n) { return DOV_readAll_(f, p, n); }

void closeFile(FILE* f) { DOV_state.fileio.fclose(f); }

uint16_t le16(const uint8_t* p) { return DOV_le16_(p); }
uint32_t le32(const uint8_t* p) { return DOV_le32_(p); }

// Clears the result and opens the font on the search path; null with -14 when it is not found.
FILE* openFontFile(const char* name) {
  __DOV_result = grOK;
  FILE* f = DOV_openFile_("FONTS\\", name, "rb");
  if (!f) __DOV_result = grFontNotFound;
  return f;
}

// ---------------------------------------------------------------------------------------------
// The library's own format.

font_t* loadOwnFont(const char* name) {
  FILE* f = openFontFile(name);
  if (!f) return nullptr;
  uint8_t head[DOV_FONT_FILE_HEADER];
  const long size = DOV_fileSize_(f);
  // The file's body fills the font from byte 58 on, so the least size is the header plus the
  // tables less those 58 bytes. The read is tested first, so a short file never has its signature
  // compared.
  if (!readAll(f, head, sizeof head) ||
      std::memcmp(head, DOV_FONT_SIGNATURE, sizeof DOV_FONT_SIGNATURE) != 0 ||
      size < static_cast<long>(DOV_FONT_FILE_HEADER + font_t::kDataOffset - 58) ||
      size > DOV_MOST_FONT_FILE_BYTES) {
    closeFile(f);
    __DOV_result = grBadFontFile;
    return nullptr;
  }
  const size_t body = static_cast<size_t>(size) - DOV_FONT_FILE_HEADER;
  const size_t allocation = body + 58;
  // The zeroed block supplies the terminator of the name, since at most sizeof name - 1 characters
  // are copied below.
  auto* font = static_cast<font_t*>(DOV_calloc(1, allocation));
  if (!font) {
    closeFile(f);
    __DOV_result = grNoLoadMem;
    return nullptr;
  }
  const char* fileName = reinterpret_cast<const char*>(head + sizeof DOV_FONT_SIGNATURE);
  const size_t nameLen = strnlen(fileName, sizeof font->name - 1);
  std::memcpy(font->name, fileName, nameLen);
  const bool whole = readAll(f, font->bytes() + 58, body);
  closeFile(f);
  // The font type and the offsets come straight from the file, so the font is handed out only
  // after DOV_checkFont_ has followed them within the allocation.
  if (!whole || !DOV_checkFont_(font, allocation)) {
    DOV_free(font);
    __DOV_result = grBadFontFile;
    return nullptr;
  }
  return font;
}

// ---------------------------------------------------------------------------------------------
// Windows 2.x raster fonts.

// Offsets in the 118-byte header.
enum : size_t {
  kVersion = 0,
  kSize = 2,
  kType = 66,
  kAscent = 74,
  kExternalLeading = 78,
  kPixWidth = 86,
  kPixHeight = 88,
  kMaxWidth = 93,
  kFirstChar = 95,
  kLastChar = 96,
  kDefaultChar = 97,
  kFace = 105,
  kBitsOffset = 113,
  kWinHeader = 118,
};

font_t* loadWinFont(const char* name) {
  FILE* f = openFontFile(name);
  if (!f) return nullptr;
  // For errors while the file is still open. After the close further down, failures free the font
  // themselves instead.
  auto fail = [f](int code) -> font_t* {
    closeFile(f);
    __DOV_result = code;
    return nullptr;
  };
  uint8_t h[kWinHeader];
  const long fileSize = DOV_fileSize_(f);
  if (fileSize > DOV_MOST_FONT_FILE_BYTES || !readAll(f, h, sizeof h) ||
      le32(h + kSize) != static_cast<uint32_t>(fileSize) || le16(h + kType) != 0)
    return fail(grBadFontFile);
  if (le16(h + kVersion) != 0x200) return fail(grOldFontFile);

  const int first = h[kFirstChar], last = h[kLastChar];
  const uint32_t face = le32(h + kFace), bits = le32(h + kBitsOffset);
  const int height = le16(h + kPixHeight);
  // With first above last this can wrap to a huge value, but the test below rejects that case
  // before using it. Codes 32 to 127 give 96 entries of 4 bytes, so the bits may start no earlier
  // than 118 + 384 = 502.
  const size_t count = static_cast<size_t>(last - first + 1);
  // The glyph bits lie between the character table and the face name.
  if (first > last || height < 1 || height > 0x7FFF || bits < kWinHeader + 4 * count ||
      face <= bits || face > static_cast<uint32_t>(fileSize))
    return fail(grBadFontFile);
  const size_t area = face - bits;

  std::vector<uint8_t> table(4 * count);
  std::vector<uint8_t> raw(area);
  // The character table directly follows the header, so it is read without a seek; the glyph bits
  // need one.
  if (!readAll(f, table.data(), table.size()) ||
      DOV_state.fileio.fseek(f, static_cast<long>(bits), SEEK_SET) != 0 ||
      !readAll(f, raw.data(), area))
    return fail(grBadFontFile);
  // The face name is optional: a failed seek or short read leaves zeros behind, and the last byte
  // stays zero as terminator.
  char faceName[58] = {};
  if (DOV_state.fileio.fseek(f, static_cast<long>(face), SEEK_SET) == 0)
    DOV_state.fileio.fread(faceName, 1, sizeof faceName - 1, f);

  const size_t allocation = area + font_t::kGlyphBitsOffset + 1;
  auto* font = static_cast<font_t*>(DOV_calloc(1, allocation));
  if (!font) return fail(grNoLoadMem);
  // Everything needed is in memory now, so `fail` must not be called past this point, or the file
  // would be closed twice.
  closeFile(f);

  std::memcpy(font->name, faceName, sizeof font->name - 1);
  const int pixWidth = le16(h + kPixWidth), maxWidth = le16(h + kMaxWidth);
  // A pixel width of zero marks a proportional font, which takes its nominal width from the widest
  // character.
  font->fontType = pixWidth != 0 ? 2 : 3;
  font->fontWidth = static_cast<int16_t>(pixWidth != 0 ? pixWidth : maxWidth);
  font->maxWidth = static_cast<int16_t>(maxWidth);
  font->maxKern = 0;
  font->fontHeight = static_cast<int16_t>(height);
  font->ascent = static_cast<int16_t>(le16(h + kAscent));
  // The descent comes out zero or negative when the ascent is within the height: ascent 12 and
  // height 16 give -4.
  font->descent = static_cast<int16_t>(font->ascent - height);
  font->leading = static_cast<int16_t>(le16(h + kExternalLeading));

  uint8_t* bitmapWidth = font->bytes() + font_t::kBitmapWidthOffset;
  uint8_t* glyphs = font->bytes() + font_t::kGlyphBitsOffset;
  for (int c = 0; c < 256; ++c) {
    // -1 marks a code without a glyph; DOV_checkFont_ skips it, and codes outside the file's range
    // keep it.
    font->offset[c] = -1;
    if (c < first || c > last) continue;
    const uint8_t* e = table.data() + 4 * (c - first);
    const int width = le16(e);
    // This offset counts from the start of the file, so `bits` is subtracted below. Testing at <
    // bits first keeps that unsigned difference from wrapping. The limit of 0x7FFF is what the
    // 16-bit offset table can hold, and a width of 249 would round up to 256, too large for a
    // byte.
    const uint32_t at = le16(e + 2);
    const int byteWidth = (width + 7) / 8;
    const size_t glyphSize = static_cast<size_t>(byteWidth) * height;
    // A glyph must lie inside the bits and its bitmap width fit the byte tables.
    if (width > 248 || at < bits || at - bits > 0x7FFF || at - bits + glyphSize > area) {
      DOV_free(font);
      __DOV_result = grBadFontFile;
      return nullptr;
    }
    // Reordering keeps a glyph's size, so one offset serves both buffers. With 2 byte columns and
    // height 10, raw byte 13 (column 1, row 3) becomes byte 3 * 2 + 1 = 7.
    const size_t ofs = at - bits;
    font->width[c] = static_cast<uint8_t>(width);
    font->offset[c] = static_cast<int16_t>(ofs);
    bitmapWidth[c] = static_cast<uint8_t>(8 * byteWidth);
    // Byte columns top to bottom, one after the other, become rows of byteWidth bytes.
    for (int col = 0; col < byteWidth; ++col)
      for (int row = 0; row < height; ++row)
        glyphs[ofs + static_cast<size_t>(row) * byteWidth + col] =
            raw[ofs + static_cast<size_t>(col) * height + row];
  }
  // The default character is stored relative to the first one: first 32 and default 14 mean code
  // 46. Code 0 then shares that glyph's bits, which is why this follows the loop. A default beyond
  // the last code leaves entry 0 as it was.
  const int def = first + h[kDefaultChar];
  if (def <= last) {
    font->width[0] = font->width[def];
    font->offset[0] = font->offset[def];
    bitmapWidth[0] = bitmapWidth[def];
  }
  if (!DOV_checkFont_(font, allocation)) {
    DOV_free(font);
    __DOV_result = grBadFontFile;
    return nullptr;
  }
  return font;
}

}  // namespace

// Gives the bytes left for glyph data after the tables, or 0 instead of a wrapped difference when
// the block is too small.
size_t DOV_fontDataSize_(const font_t* font, size_t allocation) {
  const size_t end = tablesEnd(font->fontType);
  return allocation >= end ? allocation - end : 0;
}

// Both loaders pass their result through here. The type is checked before it selects the table
// size, and the size before the tables are read.
bool DOV_checkFont_(const font_t* font, size_t allocation) {
  if (font->fontType < 1 || font->fontType > 3) return false;
  if (allocation < tablesEnd(font->fontType)) return false;
  const size_t data = DOV_fontDataSize_(font, allocation);
  const bool vector = font->fontType == 1;
  // A negative height would turn into a huge unsigned size in the glyph test below.
  if (!vector && font->fontHeight < 1) return false;
  const uint8_t* base = font->bytes() + tablesEnd(font->fontType);
  for (int c = 0; c < 256; ++c) {
    const int ofs = font->offset[c];
    if (ofs == -1) continue;
    if (ofs < 0) return false;
    if (vector) {
      // The stroke list must end (a word with bit 0 clear) inside the data.
      size_t at = static_cast<size_t>(ofs);
      for (;;) {
        // Each step needs a whole two-byte word. With 6 bytes of data, a list at 2 whose words at
        // 2 and 4 both continue fails at 6.
        if (at + 2 > data) return false;
        if (!(base[at] & 1)) break;
        at += 2;
      }
    } else {
      const size_t bytes = static_cast<size_t>((font->bitmapWidth()[c] + 7) / 8) *
                           static_cast<size_t>(font->fontHeight);
      if (static_cast<size_t>(ofs) + bytes > data) return false;
    }
  }
  return true;
}

// Any failure of the first loader leads to the second, which resets __DOV_result, so the code left
// behind is the second one's.
font_t* DOV_loadFont(const char* name) {
  if (font_t* font = loadOwnFont(name)) return font;
  return loadWinFont(name);
}

// The font is loaded in full and dropped again, so a file that exists but fails the checks counts
// as unavailable. __DOV_result keeps the loader's code.
bool DOV_availableFont(const char* name) {
  font_t* font = DOV_loadFont(name);
  DOV_unloadFont(font);
  return font != nullptr;
}

// Tables and glyph data share one block in both formats, so a single free releases the font.
void DOV_unloadFont(font_t* font) { DOV_free(font); }
