// BMP files: every depth read into memory and written back from a context, the header cases of
// the format, capture of context rectangles, and the malformed files the reader must refuse.
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dov/bmp.h"
#include "tests/dov/files.h"
#include "tests/dov/plain_driver.h"
#include "tools/datagen/bmp_file.h"

namespace {

using vz::tools::datagen::BmpImage;
using vz::tools::datagen::BmpOptions;
using vz::tools::datagen::encode_bmp;

// Reading through at() makes a file that is too short throw instead of reading past the end. The
// top byte is widened to unsigned before the shift, since a value of 0x80 or more would reach the
// sign bit of an int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
         static_cast<uint32_t>(b.at(at + 3)) << 24;
}
int le16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }

// A picture with a different byte in every place, so that swapped rows or columns show.
BmpImage testImage(int w, int h, int bpp) {
  BmpImage img;
  img.width = w;
  img.height = h;
  img.bits_per_pixel = bpp;
  // Entry i has red i + 1, green 2(i + 1) and blue 3(i + 1) while these fit in a byte, so entry 1
  // is 2, 4, 6 and swapped channels are noticed.
  for (size_t i = 0; i < (bpp <= 8 ? (1u << bpp) : 0u); ++i)
    img.palette.push_back(static_cast<uint32_t>(0x010203 * (i + 1)));
  // Rows are kept without the file's 4-byte padding. For 13 pixels of 4 bits the last byte is half
  // used, so the loop below masks it with 0xF0; for 13 pixels of 1 bit the mask is 0xF8.
  const int packed = img.packed_row_bytes();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < packed; ++x) img.pixels.push_back(static_cast<uint8_t>(y * 31 + x * 7 + 1));
  // Bits past the width of a 1- or 4-bit row are padding: keep them clear.
  if (bpp < 8 && (w * bpp) % 8)
    for (int y = 0; y < h; ++y)
      img.pixels[static_cast<size_t>(y) * packed + packed - 1] &=
          static_cast<uint8_t>(0xFF << (8 - (w * bpp) % 8));
  return img;
}

class Bitmaps : public dovtest::PlainLib {
 protected:
  dovtest::TempDir dir;

  std::string write(const std::vector<uint8_t>& bytes, const std::string& name = "pic.bmp") {
    return dir.write(name, bytes);
  }

  // The loaded rows must be the picture's rows, top first, each padded to 4 bytes.
  static void expectRows(const bitmap_t* b, const BmpImage& img, const char* what) {
    // Rows of 39 bytes must be spaced 40 apart. The comparison covers the packed bytes alone, so
    // padding may hold anything. A failed ASSERT leaves this helper but not the calling test,
    // which carries on.
    const int packed = img.packed_row_bytes();
    ASSERT_EQ(b->bytesPerLine, (packed + 3) & ~3) << what;
    for (int y = 0; y < img.height; ++y)
      ASSERT_EQ(std::memcmp(b->surface + static_cast<size_t>(y) * b->bytesPerLine,
                            img.pixels.data() + static_cast<size_t>(y) * packed, packed),
                0)
          << what << " row " << y;
  }
};

// One file layout and what the reader must make of it. Without masks the encoder is left to its
// default for the depth; with them, they give the bits of red, green and blue in that order.
struct DepthCase {
  const char* what;
  int bpp;
  std::optional<std::array<uint32_t, 3>> masks;
  int reported;  // bits per pixel the reader reports
  int pfIndex;   // -1 for shallow files
};

const DepthCase kDepths[] = {
    {"1 bit", 1, std::nullopt, 1, -1},
    {"4 bits", 4, std::nullopt, 4, -1},
    {"8 bits", 8, std::nullopt, 8, -1},
    {"16 bits plain (5:5:5)", 16, std::nullopt, 15, DOV_pf555},
    {"16 bits 5:6:5", 16, std::array<uint32_t, 3>{0xF800, 0x7E0, 0x1F}, 16, DOV_pf565},
    {"24 bits", 24, std::nullopt, 24, DOV_pfRGB24},
    {"24 bits red low", 24, std::array<uint32_t, 3>{0xFF, 0xFF00, 0xFF0000}, 24, DOV_pfBGR24},
    {"32 bits plain", 32, std::nullopt, 32, DOV_pfARGB32},
    {"32 bits red low", 32, std::array<uint32_t, 3>{0xFF, 0xFF00, 0xFF0000}, 32, DOV_pfABGR32},
    {"32 bits red second", 32, std::array<uint32_t, 3>{0xFF00, 0xFF0000, 0xFF000000}, 32,
     DOV_pfBGRA32},
    {"32 bits red high", 32, std::array<uint32_t, 3>{0xFF000000, 0xFF0000, 0xFF00}, 32,
     DOV_pfRGBA32},
};

TEST_F(Bitmaps, EveryDepthRoundTripsThroughMemoryAndAContext) {
  for (const DepthCase& c : kDepths) {
    // Thirteen pixels leave a partial last byte in the 1- and 4-bit rows and padding in all the
    // depths but 32, so errors in row length shift the following rows.
    const BmpImage img = testImage(13, 5, c.bpp);
    BmpOptions opt;
    opt.masks = c.masks;
    const std::vector<uint8_t> file = encode_bmp(img, opt);
    const std::string path = write(file);

    int w = 0, h = 0, bpp = 0;
    pixel_format_t pf{};
    ASSERT_EQ(DOV_getBitmapSize(path.c_str(), &w, &h, &bpp, &pf), 1) << c.what;
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(bpp, c.reported) << c.what;
    if (c.pfIndex >= 0) {
      EXPECT_EQ(std::memcmp(&pf, &__DOV_pixelFormats[c.pfIndex], sizeof pf), 0) << c.what;
    }

    bitmap_t* b = DOV_loadBitmap(path.c_str(), 1);
    ASSERT_NE(b, nullptr) << c.what;
    EXPECT_EQ(b->bitsPerPixel, c.reported) << c.what;
    expectRows(b, img, c.what);
    // A loaded picture carries either a palette or a pixel format, and the pointer that does not
    // apply must be null.
    if (c.bpp <= 8) {
      ASSERT_NE(b->pal, nullptr);
      EXPECT_EQ(b->pf, nullptr);
      EXPECT_EQ(b->pal[1].red, 2 * 1);
      EXPECT_EQ(b->pal[1].blue, 2 * 3);
    } else {
      ASSERT_NE(b->pf, nullptr);
      EXPECT_EQ(b->pal, nullptr);
      EXPECT_EQ(std::memcmp(b->pf, &__DOV_pixelFormats[c.pfIndex], sizeof *b->pf), 0);
    }

    // A context over the loaded rows writes the same file back.
    DOVDC* dc = DOV_createCustomDC(b->width, b->height, b->bitsPerPixel, b->pf, b->bytesPerLine,
                                   b->surface);
    ASSERT_NE(dc, nullptr) << c.what;
    // The context was built from the rows and pixel format alone, so the palette has to be copied
    // in before saving. The shift gives the size of 2^bpp entries: 256 for 8 bits, 2 for 1 bit.
    if (b->pal) std::memcpy(dc->colorTab, b->pal, sizeof(palette_t) << c.bpp);
    const std::string saved = dir.path("saved.bmp");
    ASSERT_EQ(DOV_saveBitmapFromDC(dc, saved.c_str(), 0, 0, 13, 5), 1) << c.what;
    // Comparing whole files also covers the header fields, the channel masks and the row padding.
    EXPECT_EQ(dovtest::readFile(saved), file) << c.what;
    // The context goes first because its surface is the memory of the bitmap released next.
    DOV_destroyDC(dc);
    DOV_unloadBitmap(b);
  }
}

TEST_F(Bitmaps, PaletteIsKeptOnlyWhenAsked) {
  const std::string path = write(encode_bmp(testImage(4, 2, 8)));
  bitmap_t* b = DOV_loadBitmap(path.c_str(), 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->pal, nullptr);
  // With no palette kept, the rows start directly behind the bitmap_t header.
  EXPECT_EQ(b->surface, reinterpret_cast<uint8_t*>(b + 1));
  DOV_unloadBitmap(b);
  DOV_unloadBitmap(nullptr);
}

TEST_F(Bitmaps, RowOrderAndHeaderCases) {
  // Bottom-up: the first stored row is the picture's bottom line.
  BmpImage img = testImage(320, 240, 8);
  std::vector<uint8_t> file = encode_bmp(img);
  EXPECT_EQ(file[54 + 1024], img.pixels[239 * 320]);
  bitmap_t* b = DOV_loadBitmap(write(file).c_str(), 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->surface[239 * 320], img.pixels[239 * 320]);
  DOV_unloadBitmap(b);

  // A negative height is read top down and reported positive.
  BmpOptions top;
  top.top_down = true;
  const std::string tpath = write(encode_bmp(testImage(7, 3, 24), top));
  int w, h, bpp;
  ASSERT_EQ(DOV_getBitmapSize(tpath.c_str(), &w, &h, &bpp, nullptr), 1);
  EXPECT_EQ(h, 3);
  b = DOV_loadBitmap(tpath.c_str(), 1);
  ASSERT_NE(b, nullptr);
  expectRows(b, testImage(7, 3, 24), "top down");
  DOV_unloadBitmap(b);

  // A 4-bit file with a colours-used count of 5: 20 bytes of palette, the rows right behind.
  img = testImage(6, 2, 4);
  // The rows then begin at 54 + 20 = 74. A reader assuming 16 entries would start 44 bytes late
  // and fail the row check.
  img.palette.resize(5);
  b = DOV_loadBitmap(write(encode_bmp(img)).c_str(), 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->pal[4].red, 5);
  EXPECT_EQ(b->pal[5].red, 0);  // entries past the count are clear
  expectRows(b, img, "five colours");
  DOV_unloadBitmap(b);

  // A colours-used count of 0 means the full 16 entries.
  img = testImage(6, 2, 4);
  BmpOptions zero;
  // The field is overridden while the 16 entries stay in the file, so the reader has to work the
  // number out from the depth.
  zero.colors_used = 0;
  b = DOV_loadBitmap(write(encode_bmp(img, zero)).c_str(), 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->pal[15].red, 16);
  expectRows(b, img, "count 0");
  DOV_unloadBitmap(b);

  // A 24-bit file one pixel wide has 4 bytes per line.
  b = DOV_loadBitmap(write(encode_bmp(testImage(1, 2, 24))).c_str(), 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->bytesPerLine, 4);
  DOV_unloadBitmap(b);
}

TEST_F(Bitmaps, ColourCountBeyondThePaletteIsSkipped) {
  // 300 entries stored for an 8-bit file: 256 are read, the rest skipped, the rows follow.
  BmpImage img = testImage(5, 3, 8);
  // The rows begin at 54 + 1200. Stopping after 256 entries without skipping the other 44 would
  // read 176 bytes of palette as pixels.
  img.palette.resize(300, 0xABCDEF);
  bitmap_t* b = DOV_loadBitmap(write(encode_bmp(img)).c_str(), 1);
  ASSERT_NE(b, nullptr);
  expectRows(b, img, "300 colours");
  // Entry 255 is 0x010203 * 256, whose low 24 bits are 0x020300, giving green 0x03; an extra entry
  // would give 0xCD.
  EXPECT_EQ(b->pal[255].green, 0x03);  // the 256th stored entry, not one of the extra ones
  DOV_unloadBitmap(b);
  // A count far past the file leaves no rows to read.
  BmpOptions huge;
  // Four bytes per entry does not fit in 32 bits: the product wraps to 0xFFFFFFC0, which is -64 as
  // a signed offset, so a careless skip would go backwards instead of failing.
  huge.colors_used = 0xFFFFFFF0u;
  EXPECT_EQ(DOV_loadBitmap(write(encode_bmp(testImage(5, 3, 8), huge)).c_str(), 1), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidBitmap);
}

TEST_F(Bitmaps, SavedHeaderLayout) {
  // A 5:5:5 surface is stored as plain 16 bits, while 5:6:5 needs compression 3 and three 4-byte
  // masks, which move its rows from 54 to 66.
  struct Case {
    int bpp;
    int fileBits, compression, dataOffset;
    uint32_t redMask;
  } cases[] = {
      {8, 8, 0, 54 + 1024, 0}, {15, 16, 0, 54, 0}, {16, 16, 3, 66, 0xF800},
      {24, 24, 0, 54, 0},      {32, 32, 0, 54, 0},
  };
  for (const Case& c : cases) {
    DOVDC* dc = surface(9, 4, c.bpp);
    ASSERT_NE(dc, nullptr);
    DOV_setColor(5);
    DOV_lineCoord(0, 0, 8, 3);
    const std::string path = dir.path("h.bmp");
    // The rectangle is clamped to the device: 9 x 4.
    ASSERT_EQ(DOV_saveBitmapFromDC(dc, path.c_str(), -2, -2, 40, 40), 1);
    const std::vector<uint8_t> b = dovtest::readFile(path);
    const int bpl = DOV_bitmapBytesPerLine_(9, c.bpp);
    EXPECT_EQ(le32(b, 2), b.size()) << c.bpp;
    EXPECT_EQ(le32(b, 6), 0u);
    EXPECT_EQ(le32(b, 10), static_cast<uint32_t>(c.dataOffset)) << c.bpp;
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 9u);
    // The positive height marks the rows as stored bottom-up.
    EXPECT_EQ(le32(b, 22), 4u);
    EXPECT_EQ(le16(b, 26), 1);
    EXPECT_EQ(le16(b, 28), c.fileBits) << c.bpp;
    EXPECT_EQ(le32(b, 30), static_cast<uint32_t>(c.compression)) << c.bpp;
    EXPECT_EQ(le32(b, 34), static_cast<uint32_t>(bpl * 4));
    EXPECT_EQ(le32(b, 46), c.bpp == 8 ? 256u : 0u);
    if (c.compression == 3) {
      EXPECT_EQ(le32(b, 54), c.redMask);
      EXPECT_EQ(le32(b, 58), 0x7E0u);
      EXPECT_EQ(le32(b, 62), 0x1Fu);
    }
    EXPECT_EQ(b.size(), static_cast<size_t>(c.dataOffset + bpl * 4));
    // The bottom row is stored first: its last pixel is the line's end.
    int w, h, bpp;
    ASSERT_EQ(DOV_getBitmapSize(path.c_str(), &w, &h, &bpp, nullptr), 1);
    // The 15-bit surface went out as 16 bits per pixel, yet must read back as 15, because the file
    // has no masks.
    EXPECT_EQ(bpp, c.bpp);
    // The argument is evaluated first, so the context stops being the current one before it is
    // destroyed.
    DOV_destroyDC(DOV_makeCurrentDC(nullptr));
  }
}

TEST_F(Bitmaps, CaptureOfAContextRectangle) {
  DOVDC* dc = surface(10, 6, 8);
  for (int i = 0; i < 256; ++i) dc->colorTab[i] = palette_t{uint8_t(i), 0, 0, 0};
  __DOV_dc.colorTab = dc->colorTab;
  DOV_setColor(9);
  DOV_lineCoord(0, 2, 9, 2);
  // Set after the line is drawn, so the line stays on device row 2 while the capture below is
  // given relative to (2, 1).
  DOV_setViewport(2, 1, 10, 6);
  bitmap_t* b = DOV_getBitmapFromDC(dc, -1, 0, 4, 3, 1);  // device (1, 1) - (6, 4)
  ASSERT_NE(b, nullptr);
  // Right and bottom are exclusive: 6 - 1 columns and 4 - 1 rows. The left edge of -1 reaches
  // outside the viewport and is still captured, so clipping is against the device.
  EXPECT_EQ(b->width, 5);
  EXPECT_EQ(b->height, 3);
  EXPECT_EQ(b->bitsPerPixel, 8);
  ASSERT_NE(b->pal, nullptr);
  EXPECT_EQ(b->pal[77].blue, 77);
  EXPECT_EQ(b->surface[0], 0);
  // Device row 2 is row 1 of a capture that starts at device row 1.
  EXPECT_EQ(b->surface[b->bytesPerLine + 2], 9);
  DOV_unloadBitmap(b);
  b = DOV_getBitmapFromDC(dc, 0, 0, 3, 3, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->pal, nullptr);
  DOV_unloadBitmap(b);
  // The viewport moves the left edge to 22 on a device 10 wide, so clipping leaves an empty
  // rectangle, answered with null.
  EXPECT_EQ(DOV_getBitmapFromDC(dc, 20, 0, 30, 3, 0), nullptr);  // nothing left of it

  DOVDC* deep = surface(4, 4, 16);
  b = DOV_getBitmapFromDC(deep, 0, 0, 4, 4, 1);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->pf, nullptr);
  // The format's masks are stored unshifted: six bits of green read 0x3F, not 0x7E0.
  EXPECT_EQ(b->pf->greenMask, 0x3Fu);
  DOV_unloadBitmap(b);
}

TEST_F(Bitmaps, MalformedFilesAreRefused) {
  const std::vector<uint8_t> good = encode_bmp(testImage(6, 4, 8));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Applies one change to a fresh copy of the valid file, so a refusal can be put down to that
  // change alone.
  auto edit = [&](const char* what, auto f) {
    std::vector<uint8_t> b = good;
    f(b);
    cases.push_back({what, std::move(b)});
  };
  auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
  };
  edit("signature", [](auto& b) { b[1] = 'A'; });
  edit("info header 12", [&](auto& b) { set32(b, 14, 12); });
  edit("planes 2", [](auto& b) { b[26] = 2; });
  edit("compressed 8-bit", [&](auto& b) { set32(b, 30, 1); });
  edit("depth 2", [](auto& b) { b[28] = 2; });
  edit("depth 0", [](auto& b) { b[28] = 0; });
  edit("width 0", [&](auto& b) { set32(b, 18, 0); });
  edit("negative width", [&](auto& b) { set32(b, 18, static_cast<uint32_t>(-6)); });
  edit("width 32768", [&](auto& b) { set32(b, 18, 32768); });
  edit("height 0", [&](auto& b) { set32(b, 22, 0); });
  edit("height -40000", [&](auto& b) { set32(b, 22, static_cast<uint32_t>(-40000)); });
  // This value has no positive counterpart in 32 bits, so negating it for a top-down file cannot
  // produce a usable height; the range check must catch it.
  edit("height most negative", [&](auto& b) { set32(b, 22, 0x80000000u); });
  // The product of these two does not fit in 32 bits, so the limits have to be tested before any
  // size is computed from them.
  edit("huge both ways", [&](auto& b) {
    set32(b, 18, 0x7FFFFFFF);
    set32(b, 22, 0x7FFFFFFF);
  });
  edit("short file header", [](auto& b) { b.resize(10); });
  edit("short info header", [](auto& b) { b.resize(40); });
  // The full palette ends at 54 + 1024; this cut falls inside it.
  edit("short palette", [](auto& b) { b.resize(54 + 500); });
  // Six pixels are padded to 8 bytes, so exactly one row is gone.
  edit("rows missing", [](auto& b) { b.resize(b.size() - 8); });
  // The lost byte is padding of the last stored row, not a pixel, and the file is refused all the
  // same.
  edit("one byte short", [](auto& b) { b.pop_back(); });
  for (const Case& c : cases) {
    const std::string path = write(c.bytes);
    EXPECT_EQ(DOV_loadBitmap(path.c_str(), 1), nullptr) << c.what;
    EXPECT_EQ(DOV_result(), grInvalidBitmap) << c.what;
  }
  // Headers alone decide availability and size.
  EXPECT_TRUE(DOV_availableBitmap(write(good).c_str()));
  std::vector<uint8_t> shallow = good;
  // The bytes behind the header are still intact here, so the refusal comes from the depth field.
  shallow[28] = 3;
  EXPECT_FALSE(DOV_availableBitmap(write(shallow).c_str()));
  EXPECT_EQ(DOV_result(), grInvalidBitmap);
  int w, h, bpp;
  EXPECT_EQ(DOV_getBitmapSize(dir.path("none.bmp").c_str(), &w, &h, &bpp, nullptr), 0);
  EXPECT_EQ(DOV_result(), grBitmapNotFound);
  EXPECT_EQ(DOV_loadBitmap(dir.path("none.bmp").c_str(), 1), nullptr);
  EXPECT_EQ(DOV_result(), grBitmapNotFound);
}

// How many more allocations succeed before failingMalloc returns null. At 0 the very first one
// fails; at 1 the second would.
int allocations = 0;
void* failingMalloc(size_t n) { return allocations-- > 0 ? std::malloc(n) : nullptr; }

size_t failingWrite(const void*, size_t, size_t, FILE*) { return 0; }

TEST_F(Bitmaps, OutOfMemoryAndWriteFailures) {
  const std::string path = write(encode_bmp(testImage(6, 4, 24)));
  allocations = 0;
  DOV_useLocalMalloc(failingMalloc, std::free);
  EXPECT_EQ(DOV_loadBitmap(path.c_str(), 1), nullptr);
  EXPECT_EQ(DOV_result(), grNoMem);
  // Has to come before the next context is made: with the counter at zero or below, the failing
  // hook would refuse any further memory.
  DOV_initMalloc_();

  DOVDC* dc = surface(4, 4, 16);
  EXPECT_EQ(DOV_saveBitmapFromDC(dc, dir.path("no/such/dir/x.bmp").c_str(), 0, 0, 4, 4), 0);
  // A copy of the current table with one entry replaced, so the file still opens and closes
  // normally and the write itself is what fails.
  fileio_t io = DOV_state.fileio;
  io.fwrite = failingWrite;
  DOV_setFileIO(&io);
  EXPECT_EQ(DOV_saveBitmapFromDC(dc, dir.path("x.bmp").c_str(), 0, 0, 4, 4), 0);
  DOV_setFileIO(nullptr);
  // Saving to the same name succeeds once null has brought back the usual file functions, so the
  // failed attempt left nothing that blocks a later one.
  EXPECT_EQ(DOV_saveBitmapFromDC(dc, dir.path("x.bmp").c_str(), 0, 0, 4, 4), 1);
}

}  // namespace
