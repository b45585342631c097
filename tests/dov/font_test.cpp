// Font files: the library's own format (bitmap and vector) and Windows 2.x raster fonts, loaded
// from fixtures the data generator writes, and the malformed files both loaders must refuse.
#include <cstring>

#include "dov/font.h"
#include "tests/dov/files.h"
#include "tests/dov/fixture.h"
#include "tests/dov/fonts.h"

namespace {

using dovtest::BitmapFont;
using dovtest::TempDir;
using vz::tools::datagen::encode_font;
using vz::tools::datagen::encode_win2_font;
using vz::tools::datagen::Win2Options;

// A character as an index into the font's tables.
constexpr int ch(char c) { return static_cast<unsigned char>(c); }

class Fonts : public dovtest::Lib {
 protected:
  TempDir dir;

  font_t* load(const std::vector<uint8_t>& bytes) {
    return DOV_loadFont(dir.write("font.fnt", bytes).c_str());
  }

  // Loading must fail with `code`, without ending the process.
  void refused(const std::vector<uint8_t>& bytes, int code, const char* what) {
    font_t* f = load(bytes);
    EXPECT_EQ(f, nullptr) << what;
    EXPECT_EQ(DOV_result(), code) << what;
    DOV_unloadFont(f);
  }

  static void put16(std::vector<uint8_t>& b, size_t at, int v) {
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
  }
};

const uint8_t* glyph(const font_t* f, int c) { return f->glyphBits() + f->offset[c]; }

TEST_F(Fonts, OwnBitmapFont) {
  font_t* f = load(encode_font(dovtest::propFont()));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(DOV_result(), grOK);
  EXPECT_STREQ(f->name, "Test Prop");
  EXPECT_EQ(f->fontType, 3);
  EXPECT_EQ(f->maxWidth, 11);
  EXPECT_EQ(f->fontHeight, 5);
  EXPECT_EQ(f->ascent, 3);
  EXPECT_EQ(f->descent, -1);
  EXPECT_EQ(f->leading, 1);
  EXPECT_EQ(f->width[ch('W')], 11);
  EXPECT_EQ(f->bitmapWidth()[ch('W')], 16);
  EXPECT_EQ(f->offset[ch('B')], -1);
  EXPECT_EQ(glyph(f, 'W')[2 * 2], 0x8C);  // row 2: "#...##...#"
  EXPECT_EQ(glyph(f, 'W')[2 * 2 + 1], 0x40);
  EXPECT_EQ(glyph(f, 'A')[1], 0xA0);
  DOV_unloadFont(f);
  DOV_unloadFont(nullptr);
}

TEST_F(Fonts, OwnVectorFont) {
  font_t* f = load(encode_font(dovtest::vecFont()));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fontType, 1);
  EXPECT_EQ(f->width[ch('T')], 8);
  // 'L': move to (0, 8), draw to (0, 0), draw to (4, 0), end.
  const uint8_t* s = f->vecData() + f->offset[ch('L')];
  EXPECT_EQ(s[0] | s[1] << 8, 1 | 0 << 1 | 0x100 | 8 << 9);
  EXPECT_EQ(s[4] | s[5] << 8, 1 | 4 << 1);
  EXPECT_EQ(s[6] | s[7] << 8, 0);
  DOV_unloadFont(f);
}

TEST_F(Fonts, WindowsFontIsConvertedToRows) {
  BitmapFont src = dovtest::propFont();
  src.glyphs[0].reset();
  src.glyphs[ch(' ')] = dovtest::glyphOf({".", ".", ".", ".", "."}, 2);  // first character 32
  Win2Options opt;
  opt.default_char = 'I' - ' ';
  font_t* f = load(encode_win2_font(src, opt));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(DOV_result(), grOK);
  EXPECT_STREQ(f->name, "Test Prop");
  EXPECT_EQ(f->fontType, 3);
  EXPECT_EQ(f->fontWidth, 11);  // proportional: the maximum width
  EXPECT_EQ(f->maxKern, 0);
  EXPECT_EQ(f->descent, 3 - 5);
  for (int c = 1; c < ' '; ++c) EXPECT_EQ(f->offset[c], -1) << c;
  EXPECT_NE(f->offset[ch(' ')], -1);
  for (int c = 'j' + 1; c < 256; ++c) EXPECT_EQ(f->offset[c], -1) << c;
  // Character 0 is the default character.
  EXPECT_EQ(f->offset[0], f->offset[ch('I')]);
  EXPECT_EQ(f->width[0], 2);
  // A two-byte glyph comes back row by row, and its bitmap width is rounded to bytes.
  EXPECT_EQ(f->bitmapWidth()[ch('W')], 16);
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(glyph(f, 'W')[2 * row], src.glyphs[ch('W')]->rows[2 * row]) << row;
    EXPECT_EQ(glyph(f, 'W')[2 * row + 1], src.glyphs[ch('W')]->rows[2 * row + 1]) << row;
  }
  EXPECT_EQ(f->width[ch('B')], 0);  // inside the range but not drawn: stored empty
  DOV_unloadFont(f);

  BitmapFont fixed = dovtest::propFont();
  fixed.proportional = false;
  fixed.font_width = 6;
  f = load(encode_win2_font(fixed));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fontType, 2);
  EXPECT_EQ(f->fontWidth, 6);
  DOV_unloadFont(f);
}

TEST_F(Fonts, GeneratedEightByEightFontLoads) {
  font_t* f = load(encode_font(vz::tools::datagen::make_font_8x8()));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fontType, 2);
  EXPECT_EQ(f->fontWidth, 8);
  EXPECT_EQ(f->fontHeight, 8);
  for (int c = 32; c < 127; ++c) EXPECT_NE(f->offset[c], -1) << c;
  EXPECT_NE(f->offset[0], -1);
  EXPECT_EQ(f->offset[200], -1);
  DOV_unloadFont(f);
}

TEST_F(Fonts, AvailableAndMissing) {
  const std::string path = dir.write("ok.fnt", encode_font(dovtest::propFont()));
  EXPECT_TRUE(DOV_availableFont(path.c_str()));
  EXPECT_FALSE(DOV_availableFont(dir.path("none.fnt").c_str()));
  EXPECT_EQ(DOV_loadFont(dir.path("none.fnt").c_str()), nullptr);
  EXPECT_EQ(DOV_result(), grFontNotFound);
}

TEST_F(Fonts, MalformedOwnFilesAreRefused) {
  const std::vector<uint8_t> good = encode_font(dovtest::propFont());
  const std::vector<uint8_t> vec = encode_font(dovtest::vecFont());
  constexpr size_t R = 256 - 58;  // file offset of a record field = memory offset + R
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto edit = [&](const char* what, std::vector<uint8_t> b, auto f) {
    f(b);
    cases.push_back({what, std::move(b)});
  };
  // Without a NUL at byte 20 the signature does not match, and it is no Windows font either.
  edit("signature not terminated", good, [](auto& b) { b[20] = 'X'; });
  edit("bad signature", good, [](auto& b) { b[0] = 'z'; });
  edit("header only", good, [](auto& b) { b.resize(256); });
  edit("cut inside the tables", good, [](auto& b) { b.resize(256 + 600); });
  edit("cut inside the glyphs", good, [](auto& b) { b.resize(b.size() - 3); });
  edit("type none", good, [&](auto& b) { put16(b, 58 + R, 0); });
  edit("type 4", good, [&](auto& b) { put16(b, 58 + R, 4); });
  edit("height 0", good, [&](auto& b) { put16(b, 66 + R, 0); });
  edit("height past the data", good, [&](auto& b) { put16(b, 66 + R, 400); });
  edit("glyph past the data", good, [&](auto& b) { put16(b, 330 + 2 * 'A' + R, 0x7000); });
  edit("negative glyph offset", good, [&](auto& b) { put16(b, 330 + 2 * 'A' + R, -2); });
  edit("wide glyph past the data", good, [&](auto& b) { b[842 + 'I' + R] = 248; });
  edit("vector glyph not ended", vec, [](auto& b) { b.resize(b.size() - 2); });
  edit("vector offset past the data", vec, [&](auto& b) { put16(b, 330 + 2 * 'T' + R, 900); });
  // Bytes past what any font holds are not read into memory, however valid the rest.
  edit("grown past any font", good, [](auto& b) { b.resize(2097153); });
  for (const Case& c : cases) refused(c.bytes, grBadFontFile, c.what);
}

TEST_F(Fonts, MalformedWindowsFilesAreRefused) {
  BitmapFont src = dovtest::propFont();
  src.glyphs[0].reset();
  const std::vector<uint8_t> good = encode_win2_font(src);
  font_t* ok = load(good);
  ASSERT_NE(ok, nullptr);
  DOV_unloadFont(ok);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int code;
  };
  std::vector<Case> cases;
  auto edit = [&](const char* what, int code, auto f) {
    std::vector<uint8_t> b = good;
    f(b);
    cases.push_back({what, std::move(b), code});
  };
  auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
  };
  edit("version 3", grOldFontFile, [&](auto& b) { put16(b, 0, 0x300); });
  edit("size field", grBadFontFile, [&](auto& b) { set32(b, 2, 99); });
  edit("vector type", grBadFontFile, [&](auto& b) { put16(b, 66, 1); });
  edit("short header", grBadFontFile, [](auto& b) { b.resize(100); });
  edit("first after last", grBadFontFile, [](auto& b) { std::swap(b[95], b[96]); });
  edit("height 0", grBadFontFile, [&](auto& b) { put16(b, 88, 0); });
  edit("bits past the face", grBadFontFile, [&](auto& b) { set32(b, 113, b.size()); });
  edit("face past the end", grBadFontFile, [&](auto& b) { set32(b, 105, b.size() + 5); });
  edit("glyph past the bits", grBadFontFile, [&](auto& b) { put16(b, 118 + 2, 0xFFF0); });
  edit("glyph too wide", grBadFontFile, [&](auto& b) { put16(b, 118, 250); });
  edit("grown past any font", grBadFontFile, [](auto& b) { b.resize(2097153); });
  for (Case& c : cases) {
    // The size field follows the file unless the case is about it.
    if (std::string(c.what) != "size field" && c.bytes.size() >= 6)
      set32(c.bytes, 2, static_cast<uint32_t>(c.bytes.size()));
    refused(c.bytes, c.code, c.what);
  }
}

int allocations = 0;
void* failingMalloc(size_t n) { return allocations-- > 0 ? std::malloc(n) : nullptr; }

TEST_F(Fonts, OutOfMemory) {
  const std::string own = dir.write("own.fnt", encode_font(dovtest::propFont()));
  BitmapFont src = dovtest::propFont();
  const std::string win = dir.write("win.fnt", encode_win2_font(src));
  allocations = 0;
  DOV_useLocalMalloc(failingMalloc, std::free);
  EXPECT_EQ(DOV_loadFont(win.c_str()), nullptr);
  EXPECT_EQ(DOV_result(), grNoLoadMem);
  // An own-format file that could not be loaded is tried as a Windows font as well, whose
  // check then reports the file.
  EXPECT_EQ(DOV_loadFont(own.c_str()), nullptr);
  EXPECT_EQ(DOV_result(), grBadFontFile);
  DOV_initMalloc_();
}

}  // namespace
