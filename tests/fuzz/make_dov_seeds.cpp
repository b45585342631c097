// Writes the seed corpus of the graphics library's file-parser fuzzers: BMP files of every depth
// and layout under <dir>/bmp, and fonts of both formats under <dir>/font.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/dov/fonts.h"
#include "tools/datagen/bmp_file.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/font_file.h"

int main(int argc, char** argv) {
  using namespace vz::tools::datagen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  int n = 0;
  const auto bmp = [&](int w, int h, int bpp, BmpOptions opt = {}) {
    BmpImage img;
    img.width = w;
    img.height = h;
    img.bits_per_pixel = bpp;
    if (bpp <= 8) img.palette.assign(size_t{1} << bpp, 0x204080);
    img.pixels.assign(static_cast<size_t>(img.packed_row_bytes()) * h, 0x5A);
    write_file(root / "bmp" / ("seed" + std::to_string(n++)), encode_bmp(img, opt));
  };
  for (int bpp : {1, 4, 8, 16, 24, 32}) bmp(7, 3, bpp);
  BmpOptions masks565;
  masks565.masks = std::array<uint32_t, 3>{0xF800, 0x7E0, 0x1F};
  bmp(5, 4, 16, masks565);
  BmpOptions bgra;
  bgra.masks = std::array<uint32_t, 3>{0xFF00, 0xFF0000, 0xFF000000};
  bmp(3, 2, 32, bgra);
  BmpOptions top;
  top.top_down = true;
  bmp(9, 5, 8, top);

  const BitmapFont small = make_font_8x8();
  write_file(root / "font" / "own8x8", encode_font(small));
  BitmapFont win = small;
  for (int c = 0; c < 32; ++c) win.glyphs[c].reset();
  for (int c = 100; c < 256; ++c) win.glyphs[c].reset();
  write_file(root / "font" / "win2", encode_win2_font(win));
  write_file(root / "font" / "vector", encode_font(dovtest::vecFont()));
  write_file(root / "font" / "proportional", encode_font(dovtest::propFont()));
  return 0;
}
