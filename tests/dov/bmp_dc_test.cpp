// BMP files drawn straight into a context of the memory drivers: row order and placement,
// translation of palette and 5:5:5 pictures into 16 bits, the palettes a load installs (the
// file's own or the halftone palette), and the files it refuses.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "dov/bmp.h"
#include "dov/palette.h"
#include "tests/dov/canvas.h"
#include "tests/dov/files.h"
#include "tools/datagen/bmp_file.h"
#include "tools/datagen/intro_pictures.h"

namespace {

using vz::tools::datagen::BmpImage;
using vz::tools::datagen::BmpOptions;
using vz::tools::datagen::encode_bmp;

// An 8-bit picture whose palette entry i is (8 i, 255 - i, 4 i) and whose pixel (x, y) is
// 10 y + x.
BmpImage indexed(int w, int h) {
  BmpImage img;
  img.width = w;
  img.height = h;
  img.bits_per_pixel = 8;
  for (uint32_t i = 0; i < 256; ++i)
    img.palette.push_back(((8 * i) & 255) << 16 | (255 - i) << 8 | ((4 * i) & 255));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels.push_back(static_cast<uint8_t>(10 * y + x));
  return img;
}

uint16_t rgb565(uint32_t rgb) {
  return static_cast<uint16_t>(DOV_packColor(&__DOV_pixelFormats[DOV_pf565], (rgb >> 16) & 255,
                                             (rgb >> 8) & 255, rgb & 255));
}

class BitmapsIntoContexts : public dovtest::Canvas {
 protected:
  dovtest::TempDir dir;
};

TEST_F(BitmapsIntoContexts, PalettePictureIntoSixteenBits) {
  const BmpImage img = indexed(6, 4);
  for (bool topDown : {false, true}) {
    BmpOptions opt;
    opt.top_down = topDown;
    const std::string path = dir.write("p.bmp", encode_bmp(img, opt));
    open(10, 8);
    DOV_setViewport(1, 1, 10, 8);
    ASSERT_EQ(DOV_loadBitmapIntoDC(dc, path.c_str(), 2, 1, 0), 1);
    EXPECT_EQ(DOV_result(), grOK);
    // Picture pixel (x, y) lands on device (3 + x, 2 + y) in its palette colour; nothing else.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= 3 && x < 9 && y >= 2 && y < 6;
        const uint16_t want =
            inside ? rgb565(img.palette[10 * (y - 2) + (x - 3)]) : static_cast<uint16_t>(0);
        EXPECT_EQ(px(x, y), want) << x << "," << y << (topDown ? " top down" : " bottom up");
      }
    }
    DOV_destroyDC(dc);
    dc = nullptr;
  }
}

TEST_F(BitmapsIntoContexts, DeepPicturesAndClipping) {
  // A 5:6:5 picture goes in unchanged; a 5:5:5 one is translated.
  BmpImage img;
  img.width = 3;
  img.height = 2;
  img.bits_per_pixel = 16;
  const uint16_t words[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234, 0x8421};
  for (uint16_t v : words) {
    img.pixels.push_back(static_cast<uint8_t>(v));
    img.pixels.push_back(static_cast<uint8_t>(v >> 8));
  }
  BmpOptions masks;
  masks.masks = std::array<uint32_t, 3>{0xF800, 0x7E0, 0x1F};
  open(4, 3);
  ASSERT_EQ(DOV_loadBitmapIntoDC(dc, dir.write("565.bmp", encode_bmp(img, masks)).c_str(), 0, 0, 1),
            1);
  EXPECT_EQ(px(0, 0), 0xF800);
  EXPECT_EQ(px(2, 1), 0x8421);
  DOV_destroyDC(dc);

  open(4, 3);
  ASSERT_EQ(DOV_loadBitmapIntoDC(dc, dir.write("555.bmp", encode_bmp(img)).c_str(), 0, 0, 1), 1);
  // Read as 5:5:5, the word 0x07E0 is red 1, green 31, blue 0 (of 31); 0xF800 is red 30 (its
  // top bit unused) and green 0; 0x001F pure blue.
  const struct {
    int x;
    int r, g, b;
  } want[] = {{0, 240, 0, 0}, {1, 8, 248, 0}, {2, 0, 0, 248}};
  for (const auto& w : want) {
    uint8_t r, g, b;
    DOV_unpackColor(&__DOV_pixelFormats[DOV_pf565], px(w.x, 0), &r, &g, &b);
    EXPECT_NEAR(r, w.r, 7) << w.x;
    EXPECT_NEAR(g, w.g, 7) << w.x;
    EXPECT_NEAR(b, w.b, 7) << w.x;
  }
  DOV_destroyDC(dc);

  // Placed half outside the context: the blit clips each row.
  open(4, 3);
  ASSERT_EQ(
      DOV_loadBitmapIntoDC(dc, dir.write("565b.bmp", encode_bmp(img, masks)).c_str(), 2, 2, 1), 1);
  EXPECT_EQ(px(2, 2), 0xF800);
  EXPECT_EQ(px(3, 2), 0x07E0);
  EXPECT_EQ(px(1, 2), 0);
}

TEST_F(BitmapsIntoContexts, PalettesALoadInstalls) {
  // An 8-bit picture with loadPalette gives an 8-bit context its palette.
  const BmpImage img = indexed(4, 2);
  const std::string path = dir.write("p.bmp", encode_bmp(img));
  DOVDC* d8 = DOV_createMemoryDC(4, 2, 8, nullptr);
  ASSERT_NE(d8, nullptr);
  ASSERT_EQ(DOV_loadBitmapIntoDC(d8, path.c_str(), 0, 0, 1), 1);
  EXPECT_EQ(d8->colorTab[3].red, 24);
  EXPECT_EQ(d8->colorTab[3].green, 252);
  // ... and its pixels.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(static_cast<const uint8_t*>(d8->surface)[y * d8->mi.bytesPerLine + x], 10 * y + x);
  DOV_destroyDC(d8);

  // A true-colour picture into an 8-bit context installs the halftone palette.
  BmpImage deep;
  deep.width = 2;
  deep.height = 2;
  deep.bits_per_pixel = 16;
  deep.pixels.assign(8, 0x55);
  d8 = DOV_createMemoryDC(2, 2, 8, nullptr);
  ASSERT_NE(d8, nullptr);
  ASSERT_EQ(DOV_loadBitmapIntoDC(d8, dir.write("d.bmp", encode_bmp(deep)).c_str(), 0, 0, 1), 1);
  palette_t halftone[256];
  DOV_getHalfTonePalette(halftone);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(d8->colorTab[i].red, halftone[i].red) << i;
    EXPECT_EQ(d8->colorTab[i].green, halftone[i].green) << i;
    EXPECT_EQ(d8->colorTab[i].blue, halftone[i].blue) << i;
  }
  // Without loadPalette the context keeps its own.
  DOVDC* keep = DOV_createMemoryDC(2, 2, 8, nullptr);
  ASSERT_EQ(DOV_loadBitmapIntoDC(keep, dir.path("d.bmp").c_str(), 0, 0, 0), 1);
  EXPECT_EQ(keep->colorTab[40].red, 0);
  DOV_destroyDC(keep);
  DOV_destroyDC(d8);
  EXPECT_EQ(DOV_checkIdentityPalette(1), 1);  // the switch is restored
}

uint8_t byteAt(const DOVDC* d, int x, int y) {
  return static_cast<const uint8_t*>(d->surface)[y * d->mi.bytesPerLine + x];
}

// 8-bit contexts load, capture and save their real pixels: a picture loaded at an offset is
// found there, captured back row for row, and saved to a file that loads as the same picture
// with the same palette.
TEST_F(BitmapsIntoContexts, EightBitContextsLoadCaptureAndSaveTheirPixels) {
  for (bool topDown : {false, true}) {
    const BmpImage img = indexed(7, 5);  // odd width: padded rows
    BmpOptions opt;
    opt.top_down = topDown;
    const std::string path = dir.write("p8.bmp", encode_bmp(img, opt));
    DOVDC* d8 = DOV_createMemoryDC(11, 8, 8, nullptr);
    ASSERT_NE(d8, nullptr);
    std::memset(d8->surface, 0xEE, static_cast<size_t>(d8->mi.bytesPerLine) * 8);
    ASSERT_EQ(DOV_loadBitmapIntoDC(d8, path.c_str(), 3, 2, 1), 1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 11; ++x) {
        const bool in = x >= 3 && x < 10 && y >= 2 && y < 7;
        EXPECT_EQ(byteAt(d8, x, y), in ? 10 * (y - 2) + (x - 3) : 0xEE)
            << topDown << " " << x << "," << y;
      }

    bitmap_t* b = DOV_getBitmapFromDC(d8, 3, 2, 10, 7, 1);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->bitsPerPixel, 8);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(b->surface[y * b->bytesPerLine + x], 10 * y + x);
    ASSERT_NE(b->pal, nullptr);
    EXPECT_EQ(b->pal[5].red, 40);
    DOV_unloadBitmap(b);

    const std::string saved = dir.path("s8.bmp");
    ASSERT_EQ(DOV_saveBitmapFromDC(d8, saved.c_str(), 3, 2, 10, 7), 1);
    bitmap_t* back = DOV_loadBitmap(saved.c_str(), 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(back->surface[y * back->bytesPerLine + x], 10 * y + x);
    for (int i : {0, 3, 200, 255}) {
      EXPECT_EQ(back->pal[i].red, (8 * i) & 255) << i;
      EXPECT_EQ(back->pal[i].green, 255 - i) << i;
    }
    DOV_unloadBitmap(back);
    DOV_destroyDC(d8);
  }
}

TEST_F(BitmapsIntoContexts, RefusedFiles) {
  open(8, 8);
  BmpImage mono;
  mono.width = 8;
  mono.height = 2;
  mono.bits_per_pixel = 1;
  mono.palette = {0, 0xFFFFFF};
  mono.pixels = {0xF0, 0x0F};
  // A 1-bit picture cannot be drawn: an error, not success with nothing drawn.
  EXPECT_EQ(DOV_loadBitmapIntoDC(dc, dir.write("m.bmp", encode_bmp(mono)).c_str(), 0, 0, 1), 0);
  EXPECT_EQ(DOV_result(), grInvalidDevice);
  EXPECT_EQ(DOV_loadBitmapIntoDC(dc, dir.path("none.bmp").c_str(), 0, 0, 1), 0);
  EXPECT_EQ(DOV_result(), grBitmapNotFound);
  BmpOptions cut;
  cut.cut = 3;
  EXPECT_EQ(
      DOV_loadBitmapIntoDC(dc, dir.write("c.bmp", encode_bmp(indexed(4, 4), cut)).c_str(), 0, 0, 1),
      0);
  EXPECT_EQ(DOV_result(), grInvalidBitmap);
  EXPECT_EQ(__DOV_memDCList->count, 1);  // the row context is gone
}

// Eight colours on the halftone cube's levels, so that every depth can show them exactly.
const uint32_t kColours[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                              0x0000FF, 0x336699, 0xCC9933, 0x6633CC};

// A 4 x 2 picture of the eight colours at `bits` per pixel (1 to 32).
BmpImage eightColours(int bits) {
  BmpImage img;
  img.width = 4;
  img.height = 2;
  img.bits_per_pixel = bits;
  if (bits <= 8) {
    // Palette entries in reverse, so that an index is not its colour's position.
    const int entries = 1 << bits;
    img.palette.assign(static_cast<size_t>(entries), 0x808080);
    for (int i = 0; i < 8 && i < entries; ++i)
      img.palette[static_cast<size_t>(entries - 1 - i)] = kColours[i];
  }
  for (int y = 0; y < 2; ++y) {
    if (bits == 4) {
      for (int x = 0; x < 4; x += 2)
        img.pixels.push_back(
            static_cast<uint8_t>((15 - (4 * y + x)) << 4 | (15 - (4 * y + x + 1))));
      continue;
    }
    for (int x = 0; x < 4; ++x) {
      const uint32_t c = kColours[4 * y + x];
      if (bits == 8) {
        img.pixels.push_back(static_cast<uint8_t>(255 - (4 * y + x)));
      } else if (bits == 1) {
        if (x == 0) img.pixels.push_back(0);
      } else {
        img.pixels.push_back(static_cast<uint8_t>(c));
        img.pixels.push_back(static_cast<uint8_t>(c >> 8));
        img.pixels.push_back(static_cast<uint8_t>(c >> 16));
        if (bits == 32) img.pixels.push_back(0);
      }
    }
  }
  return img;
}

// Pictures of every depth drawn into memory contexts of every depth, without a driver of the
// picture's depth: each pixel shows its colour.
TEST_F(BitmapsIntoContexts, PicturesOfEveryDepthIntoEveryDepth) {
  struct Into {
    int bits, format;
  } intos[] = {{8, DOV_pf565},    {16, DOV_pf565},    {15, DOV_pf555},   {24, DOV_pfRGB24},
               {24, DOV_pfBGR24}, {32, DOV_pfARGB32}, {32, DOV_pfBGRA32}};
  for (int fileBits : {4, 8, 24, 32}) {
    const std::string path =
        dir.write("e" + std::to_string(fileBits) + ".bmp", encode_bmp(eightColours(fileBits)));
    for (const Into& into : intos) {
      SCOPED_TRACE(std::to_string(fileBits) + " bits into " + std::to_string(into.bits) + "/" +
                   std::to_string(into.format));
      bits = into.bits;
      format = into.format;
      open(6, 3);
      ASSERT_EQ(DOV_loadBitmapIntoDC(dc, path.c_str(), 1, 1, 1), 1);
      EXPECT_EQ(DOV_result(), grOK);
      EXPECT_EQ(px(0, 0), 0);
      EXPECT_EQ(px(5, 2), 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
          const uint32_t c = kColours[4 * y + x];
          const int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
          const auto v = static_cast<color_t>(px(1 + x, 1 + y));
          if (into.bits == 8) {
            const palette_t& e = __DOV_dc.colorTab[v];
            EXPECT_EQ(e.red << 16 | e.green << 8 | e.blue, c) << x << "," << y;
          } else {
            EXPECT_EQ(v, DOV_packColor(&__DOV_pixelFormats[into.format], r, g, b)) << x << "," << y;
          }
        }
      DOV_makeCurrentDC(nullptr);
      DOV_destroyDC(dc);
      dc = nullptr;
    }
  }
  // One-bit pictures stay refused at every depth.
  bits = 32;
  format = DOV_pfARGB32;
  open(4, 2);
  EXPECT_EQ(
      DOV_loadBitmapIntoDC(dc, dir.write("e1.bmp", encode_bmp(eightColours(1))).c_str(), 0, 0, 1),
      0);
  EXPECT_EQ(DOV_result(), grInvalidDevice);
  EXPECT_EQ(__DOV_memDCList->count, 1);  // nothing left behind
}

TEST_F(BitmapsIntoContexts, IntroPicturesShowInTheFrameSurface) {
  const char* data = std::getenv("VZ_DATA");
  ASSERT_NE(data, nullptr);
  for (const auto& p : vz::tools::datagen::make_intro_pictures()) {
    const std::string path = (std::filesystem::path(data) / p.path).string();
    int w, h, bpp;
    pixel_format_t pf;
    ASSERT_EQ(DOV_getBitmapSize(path.c_str(), &w, &h, &bpp, &pf), 1);
    open(w, h);
    ASSERT_EQ(DOV_loadBitmapIntoDC(dc, path.c_str(), 0, 0, 1), 1) << p.path;
    for (int y = 0; y < h; y += 37)
      for (int x = 0; x < w; x += 29)
        ASSERT_EQ(px(x, y), rgb565(p.image.palette[p.image.pixels[y * w + x]])) << p.path;
    DOV_destroyDC(dc);
    dc = nullptr;
  }
}

}  // namespace
