// Shapes: the input is a list of drawing commands (ellipses, arcs, pie slices, convex and
// odd-even polygons, triangles, quadrilaterals) with coordinates up to 2^20 pixels either way,
// and pens, write modes and clip rectangles, drawn on a clipped 16-bit memory context. Every
// pixel outside the clip rectangle must stay untouched. The one fatal error allowed is the
// scratch buffer refusing a scan list too large for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fuzz/dov_fuzz.h"

namespace {

using vz::fuzz::Fatal;

class Reader : public vz::fuzz::ByteReader {
 public:
  using ByteReader::ByteReader;
  // A coordinate within +-2^20 pixels.
  int coord() { return static_cast<int>(i32() % (1 << 20)); }
  // Mostly small values, sometimes anywhere in range, so that shapes often meet the surface.
  int place() { return u8() & 1 ? coord() : static_cast<int>(static_cast<int8_t>(u8())); }
};

constexpr int kW = 64, kH = 48;

// Pixels some clip rectangle of the run has allowed.
struct Allowed {
  bool at[kH][kW] = {};
  void add(const rect_t& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) at[y][x] = true;
  }
};

void drawAll(Reader& in, Allowed& allowed) {
  std::vector<fxpoint_t> v;
  for (int n = 0; n < 24 && in.more(); ++n) {
    const int op = in.u8() % 12;
    switch (op) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const rect_t r{in.place(), in.place(), in.place(), in.place()};
        const int a = in.i32(), b = in.i32();
        if (op == 0) DOV_ellipse(&r);
        if (op == 1) DOV_fillEllipse(&r);
        if (op == 2) DOV_ellipseArc(&r, a, b);
        if (op == 3) DOV_fillEllipseArc(&r, a, b);
        break;
      }
      case 4:
      case 5:
      case 6: {
        const int count = in.u8() % 40;
        v.resize(static_cast<size_t>(count) + 4);
        for (int i = 0; i < count + 4; ++i) {
          // Any 16.16 values, or points near the surface.
          const auto near = [&in] {
            return static_cast<fix32_t>(static_cast<int8_t>(in.u8()) * 65536 + (in.u8() << 8));
          };
          if (in.u8() & 1)
            v[static_cast<size_t>(i)] = {in.i32(), in.i32()};
          else
            v[static_cast<size_t>(i)] = {near(), near()};
        }
        const fix32_t xo = in.u8() & 1 ? in.i32() : 0, yo = in.u8() & 1 ? in.i32() : 0;
        if (op == 4) __DOV_dc.polygon(count, v.data(), sizeof(fxpoint_t), xo, yo);
        if (op == 5) __DOV_dc.complexPolygon(count, v.data(), sizeof(fxpoint_t), xo, yo);
        if (op == 6) {
          __DOV_dc.tri(&v[0], &v[1], &v[2], xo, yo);
          __DOV_dc.quad(&v[0], &v[1], &v[2], &v[3], xo, yo);
        }
        break;
      }
      case 7: DOV_setWriteMode(in.u8() % 4); break;
      case 8: {
        const int h = in.u8() % 9 + 1, w = in.u8() % 9 + 1;
        DOV_setPenSize(h, w);
        break;
      }
      case 9: {
        DOV_setPenStyle(in.u8() % 4);
        pattern_t pat;
        for (auto& b : pat.p) b = in.u8();
        DOV_setPenBitmapPattern(&pat);
        break;
      }
      case 10: {
        // A clip rectangle inside the context.
        const int l = in.u8() % kW, t = in.u8() % kH;
        const int r = l + 1 + in.u8() % (kW - l), b = t + 1 + in.u8() % (kH - t);
        DOV_setClipRect(l, t, r, b);
        allowed.add({l, t, r, b});
        break;
      }
      default: DOV_setColor(in.u8() | 1u); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  vz::fuzz::startLibrary(bytes, 0);
  vz::fuzz::catchFatalErrors();
  DOVDC* dc = DOV_createMemoryDC(kW, kH, 16, &__DOV_pixelFormats[DOV_pf565]);
  if (!dc) std::abort();
  DOV_makeCurrentDC(dc);
  DOV_setColor(0xFFFF);
  const rect_t clip{5, 4, 57, 41};
  DOV_setClipRect(clip.left, clip.top, clip.right, clip.bottom);
  static Allowed allowed;
  allowed = Allowed{};
  allowed.add(clip);
  Reader in(bytes, size);
  bool finished = true;
  try {
    drawAll(in, allowed);
  } catch (const Fatal& e) {
    if (std::string(e.what()).find("Scratch buffer too small") == std::string::npos) std::abort();
    finished = false;  // the library has shut down
  }
  if (finished) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!allowed.at[y][x] && __DOV_dc.getPixel(x, y) != 0) std::abort();
  }
  vz::fuzz::stopLibrary();
  return 0;
}
