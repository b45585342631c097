// Writes the seed corpus of the drawing-interface fuzz target under <dir>/drawing: one input for
// each way a call once wrote outside its surface, drew nothing while reporting success, or
// stopped the program, and under <dir>/bmp the BMP file whose header claimed 3.1 GB of rows.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/dov/guarded.h"
#include "tests/fuzz/drawing_ops.h"
#include "tools/datagen/bytes.h"

int main(int argc, char** argv) {
  using namespace vz::fuzz::drawing;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  // Format indexes of drawing_ops.h: 1 bit, 4 bits, 8 bits, 15, 16, RGB24, BGR24, ARGB, ABGR,
  // RGBA, BGRA.
  const auto contexts = [](int a, int b) {
    Writer w;
    w.u8(a).u8(79).u8(59).u8(b).u8(39).u8(29);  // A 80x60, B 40x30
    return w;
  };
  const auto seed = [&](const std::string& name, const Writer& w) {
    vz::tools::datagen::write_file(root / "drawing" / name, w.bytes);
  };
  const auto four = [](Writer& w, int a, int b, int c, int d) {
    w.coord(a).coord(b).coord(c).coord(d);
  };

  Writer w = contexts(4, 4);
  w.op(kOrigin).coord(0).coord(5);
  w.op(kLine);
  four(w, 0, 0, 79, 3);
  w.op(kClipRect);
  four(w, 0, 5, 80, 65);
  w.op(kFillRect);
  four(w, 0, 0, 80, 65);
  seed("origin_line", w);

  for (int f : {2, 4, 5, 7}) {
    w = contexts(f, f);
    w.op(kViewport);
    four(w, 60, 40, 100, 100);
    w.op(kClear).u8(1).u8(3);
    seed("clear_viewport_over_edge_" + std::to_string(f), w);
  }

  w = contexts(4, 2);
  w.op(kLineFX).i32(-32768).i32(0).i32(40000).i32(-32768);
  w.op(kLineStyle).u8(1).u8(0x55).u8(0x55);
  w.op(kLineFX).i32(-32768).i32(0).i32(40000).i32(-32768);
  seed("fractional_line", w);

  w = contexts(4, 4);
  w.op(kScanLine).coord(10).coord(-100).coord(200);
  w.op(kScans).u8(0).coord(0).coord(100000).u8(0);
  w.op(kScans).u8(3).coord(5).coord(-100000).u8(0);
  seed("scans", w);

  w = contexts(4, 0);
  w.op(kMonoImage).u8(0).coord(INT_MAX - 1).coord(0).u8(0).u8(7);
  for (int i = 0; i < 8; ++i) w.u8(0xFF);
  w.op(kText).u8(0).u8(0).coord(INT_MAX - 1).coord(0).u8(2).u8('A').u8('W');
  w.op(kText).u8(1).u8(0).coord(INT_MAX - 1).coord(0).u8(2).u8('L').u8('T');
  w.op(kTextSize).i32(INT_MAX).i32(1).i32(INT_MAX).i32(1);
  w.op(kText).u8(9).u8(0).coord(INT_MAX - 3).coord(5).u8(2).u8('L').u8('T');
  seed("int_limits_images_and_text", w);

  w = contexts(4, 7);
  w.op(kViewport);
  four(w, 0, 0, 40000, 40000);
  w.op(kFillRect);
  four(w, 0, 0, 40000, 40000);
  w.op(kOrigin).coord(-40000).coord(-40000);
  w.op(kLine);
  four(w, 0, 0, 319, 239);
  w.op(kClipRect);
  four(w, -70000, -70000, 70000, 70000);
  w.op(kRect);
  four(w, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  seed("viewport_past_16_16", w);

  w = contexts(1, 4);
  w.op(kStretch).u8(1);  // into A (4 bits) from B (16 bits)
  four(w, 0, 0, 40, 30);
  four(w, 0, 0, 80, 60);
  w.op(kColorMapMode).u8(1);
  w.op(kLine);
  four(w, 0, 0, 79, 59);
  w.op(kPixel).coord(3).coord(3);
  w.op(kEllipse).u8(1);
  four(w, 0, 0, 40, 40);
  w.i32(0).i32(90);
  seed("index_contexts", w);

  w = contexts(5, 6);
  w.op(kKeyed).u8(2 | 4);  // A from B, source key
  four(w, 0, 0, 40, 30);
  w.coord(3).coord(3).u8(0);
  w.op(kKeyed).u8(1);  // B from A, destination key
  four(w, 0, 0, 80, 60);
  w.coord(-5).coord(-5).u8(0);
  seed("keyed_channel_orders", w);

  w = contexts(7, 9);
  for (int32_t v : {INT_MIN, -1, INT_MAX - 1, INT_MAX}) {
    w.op(kBlit).u8(2);
    four(w, v, 0, 40, 30);
    w.coord(v).coord(v);
    w.op(kStretch).u8(2);
    four(w, 0, 0, 40, 30);
    four(w, v, v, INT_MAX, 60);
    w.op(kKeyed).u8(2);
    four(w, 0, 0, v, 30);
    w.coord(v).coord(0).u8(0);
  }
  seed("blits_at_int_limits", w);

  vz::tools::datagen::write_file(root / "bmp" / "claims_3_1_gb", dovtest::hugeClaimBmp());
  return 0;
}
