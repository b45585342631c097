// Writes the seed corpus of the graphics library's file-parser fuzzers: BMP files of every depth
// and layout under <dir>/bmp, fonts of both formats under <dir>/font, and accelerator driver
// files under <dir>/vbeaf.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc/af_file.h"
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

  // Accelerator driver files: the generated one, a 1.0 one, a banked-only one without a bank
  // routine.
  namespace af = vz::platform::pc::af;
  af::Description accel = af::accelerator();
  write_file(root / "vbeaf" / "accel20", af::write_file(accel));
  accel.version = af::kVersion10;
  write_file(root / "vbeaf" / "accel10", af::write_file(accel));
  accel = af::accelerator();
  accel.linear_base = accel.linear_size_kb = 0;
  accel.set_bank32.clear();
  write_file(root / "vbeaf" / "banked", af::write_file(accel));

  // Shape commands (see fuzz_shapes.cpp): an opcode byte, then its operands.
  const auto shapes = [&](const std::string& name, std::vector<uint8_t> cmds) {
    write_file(root / "shapes" / name, cmds);
  };
  shapes("ellipses", {0, 0, 250, 0, 2,  0,   70, 0,   40,               // outline
                      8, 3, 2,   1, 0,  240, 0,  250, 0,  60,  0,  30,  // fat pen, outline
                      7, 3, 1,   0, 10, 0,   10, 0,   50, 0,   40,      // xor mode, fill
                      2, 0, 5,   0, 5,  0,   60, 0,   44, 30,  0,  0,  0, 200, 0, 0, 0,    // arc
                      3, 0, 5,   0, 5,  0,   60, 0,   44, 100, 0,  0,  0, 20,  0, 0, 0});  // pie
  shapes(
      "polygons", {4,  1,   0, 2,   0,  3, 0,  0, 60, 0, 4,  0, 0, 30, 0, 40, 0,
                   0,  250, 0, 20,  0,  0, 0,  // convex
                   5,  2,   0, 10,  0,  5, 0,  0, 50, 0, 30, 0, 0, 10, 0, 30, 0,
                   0,  50,  0, 5,   0,  0, 30, 0, 50, 0, 1,  0, 0, 1,  0, 0,  // odd-even with offsets
                   10, 10,  8, 20,  20,                                       // clip rectangle
                   6,  0,   0, 200, 0,  0, 0,  0, 70, 0, 10, 0, 0, 20, 0, 60, 0,
                   0,  240, 0, 50,  0,  0, 0});  // triangle and quad
  return 0;
}
