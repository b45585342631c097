// The emulated accelerator's drawing entries, over the card's video memory.
//
// What each entry does (the VBE/AF drawing model as this accelerator keeps it):
// - Coordinates are pixels from the active buffer's origin (OriginOffset); y may run on into
//   the off-screen memory below the buffers. Colours are packed pixel values of the mode.
// - Mixes (SetMix EAX foreground, ECX background): 0 replace, 1 AND, 2 OR, 3 XOR, 4 leave the
//   pixel alone. Solid entries use the foreground mix; where an entry has a background (a clear
//   pattern, stipple or image bit) it is drawn with the background mix, so 4 leaves it.
// - Set8x8MonoPattern ESI 8 bytes (bit 7 leftmost); pixel (x, y) takes row y & 7, bit x & 7.
//   Set8x8ColorPattern EAX index, ESI 64 dwords: stores pattern index & 7 and selects it;
//   Set8x8ColorPatternExt only stores, Use8x8ColorPatternExt EAX selects.
// - SetLineStipple EAX 16 bits; SetLineStippleCount EAX: the bit the next stippled pixel takes
//   (bit 0 first); the count runs on from line to line.
// - SetClipRect ESI {minX, minY, maxX, maxY}, inclusive; it clips the entries whose extent the
//   caller does not compute (lines, stippled lines, trapezoids, triangles, quads, mono images).
//   Scans, rectangles and copies are drawn as asked. A mode set opens it to the whole memory.
// - Spans and rectangles leave their right (and bottom) end out; x1 > x2 is swapped. A scan
//   list is `length` pairs of 16-bit x1, x2 from row y down.
// - DrawLine/DrawStippleLine: 16.16 end points rounded to pixels; both ends drawn.
// - DrawTrap ESI {y, count, x1, x2, slope1, slope2} (16.16 x): `count` rows from y, each the
//   span [round(x1), round(x2)); x1, x2 step by the slopes; y, x1 and x2 are written back.
// - DrawTri/DrawQuad ESI 3 or 4 pointers to 16.16 {x, y}, ECX/EDX x and y offsets: rows
//   round(min y) <= y < round(max y); at y (exact) the edges' crossings give the span
//   [round(leftmost), round(rightmost)).
// - PutMonoImage {fore, back, x, y, byteWidth, height}, EDI the bits (bit 7 leftmost). The
//   2.0 forms take a source rectangle {srcX, srcY, width, height}: Ext and BM from EDI, Lin
//   from an offset in video memory.
// - BitBlt {left, top, width, height, dstLeft, dstTop, op}: overlapping copies come out as if
//   read whole first. BitBltLin {srcOfs, dstLeft, dstTop, width, height, op}: the source rows
//   lie packed (width * bytes per pixel apart) from byte srcOfs of video memory; LinExt adds a
//   source position, BM reads system memory at EDI with a pitch. SrcTransBlt and its forms skip
//   source pixels equal to the key; DstTransBlt and its forms write only where the destination
//   equals the key.
// - Every request is checked against video memory first: one that would touch a byte outside it
//   (or a negative size) is refused, reported, and draws nothing. Drawing leaves the
//   accelerator busy until WaitTillIdle or EnableDirectAccess.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "platform/pc/accel.h"
#include "platform/pc/af_file.h"
#include "platform/pc/internal.h"

namespace vz::platform::pc {

using namespace detail;

namespace {

struct DrawState {
  int foreMix = 0, backMix = 4;
  std::array<std::uint8_t, 8> mono{};
  std::array<std::array<std::uint32_t, 64>, 8> colour{};
  int colourIndex = 0;
  std::uint16_t stipple = 0xFFFF;
  std::uint32_t stippleCount = 0;
  int minX = 0, minY = 0, maxX = 0x7FFFFFFF, maxY = 0x7FFFFFFF;
};

DrawState& ds() {
  static DrawState s;
  return s;
}

std::int32_t i32(std::uintptr_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
const std::int32_t* block(AfRegs& r) { return reinterpret_cast<const std::int32_t*>(r.esi); }
int roundFix(std::int32_t v) {
  return static_cast<int>((static_cast<std::int64_t>(v) + 0x8000) >> 16);
}

// Video memory as the active buffer sees it.
struct Target {
  std::uint8_t* mem = nullptr;
  std::int64_t size = 0, origin = 0, pitch = 0;
  int bpp = 0;
  std::uint32_t mask = 0;

  std::int64_t offset(int x, int y) const {
    return origin + y * pitch + static_cast<std::int64_t>(x) * bpp;
  }
  // The rectangle lies wholly inside video memory.
  bool holds(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) const {
    if (w < 0 || h < 0 || x < 0 || (x + w) * bpp > pitch) return false;
    if (w == 0 || h == 0) return true;
    const std::int64_t first = origin + y * pitch + x * bpp;
    const std::int64_t last = origin + (y + h - 1) * pitch + (x + w) * bpp;
    return first >= 0 && last <= size;
  }
  std::uint32_t load(std::int64_t at) const {
    std::uint32_t v = 0;
    for (int i = 0; i < bpp; ++i) v |= static_cast<std::uint32_t>(mem[at + i]) << (8 * i);
    return v;
  }
  void store(std::int64_t at, std::uint32_t v) const {
    for (int i = 0; i < bpp; ++i) mem[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void mix(int x, int y, std::uint32_t c, int how) const {
    if (how == 4) return;
    const std::int64_t at = offset(x, y);
    const std::uint32_t d = load(at);
    c &= mask;
    switch (how) {
      case 1: c &= d; break;
      case 2: c |= d; break;
      case 3: c ^= d; break;
      default: break;
    }
    store(at, c);
  }
};

// The target, or false (reported) when there is no accelerated mode to draw in.
bool target(AfRegs& r, Target* t, const char* entry) {
  int bits = 0;
  std::uint32_t pitch = 0;
  accel_geometry(&bits, &pitch);
  guard::Memory* m = card_memory_block();
  if (!bits || !pitch || !m) {
    report_unsupported(std::string("accelerator: ") + entry + " without an accelerated mode");
    return false;
  }
  t->mem = m->data();
  t->size = static_cast<std::int64_t>(std::min<std::size_t>(m->size(), linear_size()));
  t->origin = af::get32(reinterpret_cast<const std::uint8_t*>(r.ebx), af::kOriginOffset);
  t->pitch = pitch;
  t->bpp = (bits + 7) / 8;
  t->mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  return true;
}

std::uint64_t& refusals() {
  static std::uint64_t n = 0;
  return n;
}

std::map<std::string, std::uint64_t>& drawn() {
  static std::map<std::string, std::uint64_t> n;
  return n;
}

bool refuse(const char* entry, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  std::fprintf(
      stderr,
      "accelerator: %s at (%lld, %lld), %lld x %lld, reaches outside video memory: refused\n",
      entry, static_cast<long long>(x), static_cast<long long>(y), static_cast<long long>(w),
      static_cast<long long>(h));
  ++refusals();
  return false;
}

// Checks, opens video memory to the emulator and afterwards leaves the accelerator busy.
template <class F>
void draw(AfRegs& r, const char* entry, std::int64_t x, std::int64_t y, std::int64_t w,
          std::int64_t h, F&& body) {
  Target t;
  if (!target(r, &t, entry)) return;
  if (!t.holds(x, y, w, h)) {
    refuse(entry, x, y, w, h);
    return;
  }
  {
    const EmulatorTouch touch;
    body(t);
  }
  ++drawn()[entry];
  accelerator_work();
}

bool inClip(int x, int y) {
  const DrawState& s = ds();
  return x >= s.minX && x <= s.maxX && y >= s.minY && y <= s.maxY;
}

// --- Attributes.

void SetMix(AfRegs& r) {
  ds().foreMix = static_cast<int>(u32(r.eax) & 7);
  ds().backMix = static_cast<int>(u32(r.ecx) & 7);
}
void Set8x8MonoPattern(AfRegs& r) {
  if (r.esi) std::memcpy(ds().mono.data(), reinterpret_cast<const void*>(r.esi), 8);
}
void storeColourPattern(AfRegs& r) {
  if (r.esi)
    std::memcpy(ds().colour[u32(r.eax) & 7].data(), reinterpret_cast<const void*>(r.esi), 64 * 4);
}
void Set8x8ColorPattern(AfRegs& r) {
  storeColourPattern(r);
  ds().colourIndex = static_cast<int>(u32(r.eax) & 7);
}
void Set8x8ColorPatternExt(AfRegs& r) { storeColourPattern(r); }
void Use8x8ColorPatternExt(AfRegs& r) { ds().colourIndex = static_cast<int>(u32(r.eax) & 7); }
void SetLineStipple(AfRegs& r) { ds().stipple = static_cast<std::uint16_t>(u32(r.eax)); }
void SetLineStippleCount(AfRegs& r) { ds().stippleCount = u32(r.eax); }
void SetClipRect(AfRegs& r) {
  if (!r.esi) return;
  const std::int32_t* a = block(r);
  ds().minX = a[0], ds().minY = a[1], ds().maxX = a[2], ds().maxY = a[3];
}

// --- Spans.

enum class Fill { solid, mono, colour };

// A replacing solid span (three-byte pixels: the first, then the bytes doubled).
void fillSpan(const Target& t, int y, int x1, int x2, std::uint32_t c) {
  if (x2 <= x1) return;
  std::uint8_t* p = t.mem + t.offset(x1, y);
  const auto n = static_cast<std::size_t>(x2 - x1);
  switch (t.bpp) {
    case 1: std::memset(p, static_cast<int>(c & 0xFF), n); return;
    case 2:
    case 4: {
      // Whole 32-bit words through the library fill (pixels and the pitch keep even addresses).
      static_assert(sizeof(wchar_t) == 4);
      std::size_t words = n;
      std::uint32_t word = c;
      if (t.bpp == 2) {
        const auto v = static_cast<std::uint16_t>(c);
        if (reinterpret_cast<std::uintptr_t>(p) & 2) std::memcpy(p, &v, 2), p += 2, --words;
        if (words & 1) std::memcpy(p + (words - 1) * 2, &v, 2);
        words /= 2;
        word = v | static_cast<std::uint32_t>(v) << 16;
      }
      std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(word), words);
      return;
    }
    default: break;
  }
  t.store(t.offset(x1, y), c & t.mask);
  const std::size_t total = static_cast<std::size_t>(x2 - x1) * static_cast<std::size_t>(t.bpp);
  for (std::size_t done = static_cast<std::size_t>(t.bpp); done < total; done *= 2)
    std::memcpy(p + done, p, std::min(done, total - done));
}

void span(const Target& t, int y, int x1, int x2, Fill f, std::uint32_t fore, std::uint32_t back) {
  const DrawState& s = ds();
  if (f == Fill::solid && s.foreMix == 0) return fillSpan(t, y, x1, x2, fore);
  for (int x = x1; x < x2; ++x) {
    switch (f) {
      case Fill::solid: t.mix(x, y, fore, s.foreMix); break;
      case Fill::mono:
        if (s.mono[static_cast<std::size_t>(y & 7)] & (0x80 >> (x & 7)))
          t.mix(x, y, fore, s.foreMix);
        else
          t.mix(x, y, back, s.backMix);
        break;
      case Fill::colour:
        t.mix(x, y,
              s.colour[static_cast<std::size_t>(s.colourIndex)]
                      [static_cast<std::size_t>((y & 7) * 8 + (x & 7))],
              s.foreMix);
        break;
    }
  }
}

void scan(AfRegs& r, const char* entry, int y, int x1, int x2, Fill f, std::uint32_t fore,
          std::uint32_t back) {
  if (x2 < x1) std::swap(x1, x2);
  draw(r, entry, x1, y, x2 - x1, 1, [&](const Target& t) { span(t, y, x1, x2, f, fore, back); });
}

void DrawScan(AfRegs& r) {
  const std::int32_t* a = block(r);
  scan(r, "DrawScan", a[1], a[2], a[3], Fill::solid, u32(a[0]), 0);
}
void DrawPattScan(AfRegs& r) {
  const std::int32_t* a = block(r);
  scan(r, "DrawPattScan", a[2], a[3], a[4], Fill::mono, u32(a[0]), u32(a[1]));
}
void DrawColorPattScan(AfRegs& r) {
  scan(r, "DrawColorPattScan", i32(r.eax), i32(r.ecx), i32(r.edx), Fill::colour, 0, 0);
}

void scanList(AfRegs& r, const char* entry, Fill f, std::uint32_t fore, std::uint32_t back) {
  const int y = i32(r.eax), length = i32(r.ecx);
  const auto* scans = reinterpret_cast<const std::int16_t*>(r.esi);
  if (length < 0 || (length > 0 && !scans)) {
    refuse(entry, 0, y, 0, length);
    return;
  }
  int lo = 0x7FFFFFFF, hi = 0;
  for (int i = 0; i < length; ++i) {
    const int a = scans[2 * i], b = scans[2 * i + 1];
    lo = std::min({lo, a, b});
    hi = std::max({hi, a, b});
  }
  if (length == 0) return;
  draw(r, entry, lo, y, hi - lo, length, [&](const Target& t) {
    for (int i = 0; i < length; ++i) {
      int a = scans[2 * i], b = scans[2 * i + 1];
      if (b < a) std::swap(a, b);
      span(t, y + i, a, b, f, fore, back);
    }
  });
}
void DrawScanList(AfRegs& r) { scanList(r, "DrawScanList", Fill::solid, u32(r.edx), 0); }
void DrawPattScanList(AfRegs& r) {
  scanList(r, "DrawPattScanList", Fill::mono, u32(r.edx), u32(r.edi));
}
void DrawColorPattScanList(AfRegs& r) { scanList(r, "DrawColorPattScanList", Fill::colour, 0, 0); }

void rect(AfRegs& r, const char* entry, int left, int top, int w, int h, Fill f, std::uint32_t fore,
          std::uint32_t back) {
  draw(r, entry, left, top, w, h, [&](const Target& t) {
    for (int y = top; y < top + h; ++y) span(t, y, left, left + w, f, fore, back);
  });
}
void DrawRect(AfRegs& r) {
  const std::int32_t* a = block(r);
  rect(r, "DrawRect", a[1], a[2], a[3], a[4], Fill::solid, u32(a[0]), 0);
}
void DrawPattRect(AfRegs& r) {
  const std::int32_t* a = block(r);
  rect(r, "DrawPattRect", a[2], a[3], a[4], a[5], Fill::mono, u32(a[0]), u32(a[1]));
}
void DrawColorPattRect(AfRegs& r) {
  const std::int32_t* a = block(r);
  rect(r, "DrawColorPattRect", a[0], a[1], a[2], a[3], Fill::colour, 0, 0);
}

// --- Lines.

void line(AfRegs& r, const char* entry, const std::int32_t* a, bool stippled) {
  const std::uint32_t fore = u32(a[0]), back = stippled ? u32(a[1]) : 0;
  const std::int32_t* p = a + (stippled ? 2 : 1);
  int x1 = roundFix(p[0]), y1 = roundFix(p[1]);
  const int x2 = roundFix(p[2]), y2 = roundFix(p[3]);
  draw(r, entry, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1,
       [&](const Target& t) {
         DrawState& s = ds();
         const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
         const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
         int err = dx + dy;
         for (;;) {
           const bool on = !stippled || (s.stipple >> (s.stippleCount & 15)) & 1;
           if (inClip(x1, y1)) t.mix(x1, y1, on ? fore : back, on ? s.foreMix : s.backMix);
           if (stippled) ++s.stippleCount;
           if (x1 == x2 && y1 == y2) break;
           const int e2 = 2 * err;
           if (e2 >= dy) err += dy, x1 += sx;
           if (e2 <= dx) err += dx, y1 += sy;
         }
       });
}
void DrawLine(AfRegs& r) { line(r, "DrawLine", block(r), false); }
void DrawStippleLine(AfRegs& r) { line(r, "DrawStippleLine", block(r), true); }

// --- Trapezoids and polygons.

void clippedSpan(const Target& t, int y, int a, int b, std::uint32_t c) {
  if (b < a) std::swap(a, b);
  for (int x = a; x < b; ++x)
    if (inClip(x, y)) t.mix(x, y, c, ds().foreMix);
}

void DrawTrap(AfRegs& r) {
  auto* tr = reinterpret_cast<std::int32_t*>(r.esi);
  if (!tr) return;
  const std::uint32_t c = u32(r.eax);
  const int y = tr[0], count = tr[1];
  if (count <= 0) return;
  // The extent the edges reach, for the memory check.
  std::int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (const std::int64_t k : {std::int64_t{0}, std::int64_t{count - 1}})
    for (int e = 0; e < 2; ++e) {
      const std::int64_t x = (tr[2 + e] + k * tr[4 + e] + 0x8000) >> 16;
      lo = std::min(lo, x), hi = std::max(hi, x);
    }
  draw(r, "DrawTrap", lo, y, hi - lo, count, [&](const Target& t) {
    std::int32_t x1 = tr[2], x2 = tr[3];
    for (int i = 0; i < count; ++i) {
      clippedSpan(t, y + i, roundFix(x1), roundFix(x2), c);
      x1 += tr[4], x2 += tr[5];
    }
    tr[0] = y + count, tr[2] = x1, tr[3] = x2;
  });
}

void polygon(AfRegs& r, const char* entry, int n) {
  const auto* const* v = reinterpret_cast<const std::int32_t* const*>(r.esi);
  if (!v) return;
  std::int64_t xs[4], ys[4];
  for (int i = 0; i < n; ++i) {
    if (!v[i]) return;
    xs[i] = static_cast<std::int64_t>(v[i][0]) + i32(r.ecx);
    ys[i] = static_cast<std::int64_t>(v[i][1]) + i32(r.edx);
  }
  const std::int64_t minY = *std::min_element(ys, ys + n), maxY = *std::max_element(ys, ys + n);
  const std::int64_t minX = *std::min_element(xs, xs + n), maxX = *std::max_element(xs, xs + n);
  auto rnd = [](std::int64_t f) { return static_cast<int>((f + 0x8000) >> 16); };
  const int top = rnd(minY), bottom = rnd(maxY);
  const std::uint32_t c = u32(r.eax);
  draw(r, entry, rnd(minX), top, rnd(maxX) - rnd(minX), bottom - top, [&](const Target& t) {
    for (int y = top; y < bottom; ++y) {
      const std::int64_t yc = static_cast<std::int64_t>(y) << 16;
      std::int64_t lo = INT64_MAX, hi = INT64_MIN;
      for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        std::int64_t ya = ys[i], yb = ys[j], xa = xs[i], xb = xs[j];
        if (ya == yb) continue;
        if (ya > yb) std::swap(ya, yb), std::swap(xa, xb);
        if (yc < ya || yc > yb) continue;
        const std::int64_t x = xa + (xb - xa) * (yc - ya) / (yb - ya);
        lo = std::min(lo, x), hi = std::max(hi, x);
      }
      if (lo <= hi) clippedSpan(t, y, rnd(lo), rnd(hi), c);
    }
  });
}
void DrawTri(AfRegs& r) { polygon(r, "DrawTri", 3); }
void DrawQuad(AfRegs& r) { polygon(r, "DrawQuad", 4); }

// --- Mono images.

// Source bits (bit 7 leftmost) at `bits`, rows `byteWidth` apart, the rectangle from srcX, srcY.
void mono(AfRegs& r, const char* entry, const std::int32_t* a, int srcX, int srcY, int w, int h,
          const std::uint8_t* bits) {
  const std::uint32_t fore = u32(a[0]), back = u32(a[1]);
  const int x = a[2], y = a[3], byteWidth = a[4];
  if (!bits || byteWidth < 0 || srcX < 0 || srcY < 0 || w < 0 || srcX + w > byteWidth * 8) {
    refuse(entry, x, y, w, h);
    return;
  }
  draw(r, entry, x, y, w, h, [&](const Target& t) {
    const DrawState& s = ds();
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        if (!inClip(x + i, y + j)) continue;
        const int bx = srcX + i;
        const bool on =
            bits[static_cast<std::size_t>(srcY + j) * static_cast<std::size_t>(byteWidth) +
                 static_cast<std::size_t>(bx / 8)] &
            (0x80 >> (bx & 7));
        t.mix(x + i, y + j, on ? fore : back, on ? s.foreMix : s.backMix);
      }
  });
}
void PutMonoImage(AfRegs& r) {
  const std::int32_t* a = block(r);
  mono(r, "PutMonoImage", a, 0, 0, a[4] * 8, a[5], reinterpret_cast<const std::uint8_t*>(r.edi));
}
void PutMonoImageExt(AfRegs& r) {
  const std::int32_t* a = block(r);
  mono(r, "PutMonoImageExt", a, a[5], a[6], a[7], a[8],
       reinterpret_cast<const std::uint8_t*>(r.edi));
}
void PutMonoImageBM(AfRegs& r) {
  const std::int32_t* a = block(r);
  mono(r, "PutMonoImageBM", a, a[5], a[6], a[7], a[8],
       reinterpret_cast<const std::uint8_t*>(r.edi));
}
void PutMonoImageLin(AfRegs& r) {
  const std::int32_t* a = block(r);
  Target t;
  if (!target(r, &t, "PutMonoImageLin")) return;
  const std::int64_t ofs = a[9], bytes = static_cast<std::int64_t>(a[4]) *
                                         (static_cast<std::int64_t>(a[6]) + a[8]);
  if (ofs < 0 || bytes < 0 || ofs + bytes > t.size) {
    refuse("PutMonoImageLin", a[2], a[3], a[7], a[8]);
    return;
  }
  // The bits are read before drawing may change them.
  const std::vector<std::uint8_t> copy(t.mem + ofs, t.mem + ofs + bytes);
  mono(r, "PutMonoImageLin", a, a[5], a[6], a[7], a[8], copy.data());
}

// --- Copies.

enum class Key { none, source, dest };

// Copies a w x h rectangle whose rows `read` hands out (a whole row before anything is written,
// so overlapping copies come out right) to dstLeft, dstTop.
struct Copy {
  int dstLeft, dstTop, w, h, op;
  Key key;
  std::uint32_t transparent;
};

template <class Row>
void copy(AfRegs& r, const char* entry, const Copy& c, Row&& row) {
  draw(r, entry, c.dstLeft, c.dstTop, c.w, c.h, [&](const Target& t) {
    std::vector<std::uint8_t> all(static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h) *
                                  static_cast<std::size_t>(t.bpp));
    for (int j = 0; j < c.h; ++j)
      row(t, j, all.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(c.w * t.bpp));
    const int op = c.op & 7;
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) {
        const std::uint8_t* p =
            all.data() + (static_cast<std::size_t>(j) * static_cast<std::size_t>(c.w) +
                          static_cast<std::size_t>(i)) *
                             static_cast<std::size_t>(t.bpp);
        std::uint32_t s = 0;
        for (int k = 0; k < t.bpp; ++k) s |= static_cast<std::uint32_t>(p[k]) << (8 * k);
        const int x = c.dstLeft + i, y = c.dstTop + j;
        if (c.key == Key::source && s == (c.transparent & t.mask)) continue;
        if (c.key == Key::dest && t.load(t.offset(x, y)) != (c.transparent & t.mask)) continue;
        t.mix(x, y, s, op);
      }
  });
}

// A source in video memory at a rectangle of the active buffer's coordinates.
void screenCopy(AfRegs& r, const char* entry, int left, int top, const Copy& c) {
  Target t;
  if (!target(r, &t, entry)) return;
  if (!t.holds(left, top, c.w, c.h)) {
    refuse(entry, left, top, c.w, c.h);
    return;
  }
  copy(r, entry, c, [&](const Target& tt, int j, std::uint8_t* out) {
    std::memcpy(out, tt.mem + tt.offset(left, top + j), static_cast<std::size_t>(c.w * tt.bpp));
  });
}

// A source in video memory from byte `ofs`, rows `pitch` bytes apart, the rectangle from srcX, srcY.
void linearCopy(AfRegs& r, const char* entry, std::int64_t ofs, std::int64_t pitch, int srcX,
                int srcY, const Copy& c) {
  Target t;
  if (!target(r, &t, entry)) return;
  const std::int64_t first = ofs + srcY * pitch + static_cast<std::int64_t>(srcX) * t.bpp;
  const std::int64_t last =
      first + (c.h > 0 ? (c.h - 1) * pitch : 0) + static_cast<std::int64_t>(c.w) * t.bpp;
  if (c.w < 0 || c.h < 0 || srcX < 0 || srcY < 0 || first < 0 || last > t.size) {
    refuse(entry, srcX, srcY, c.w, c.h);
    return;
  }
  copy(r, entry, c, [&](const Target& tt, int j, std::uint8_t* out) {
    std::memcpy(out, tt.mem + first + j * pitch, static_cast<std::size_t>(c.w * tt.bpp));
  });
}

// A source in system memory at `src`, rows `pitch` bytes apart.
void memoryCopy(AfRegs& r, const char* entry, const std::uint8_t* src, std::int64_t pitch, int srcX,
                int srcY, const Copy& c) {
  Target t;
  if (!target(r, &t, entry)) return;
  if (!src || pitch < 0 || srcX < 0 || srcY < 0 ||
      static_cast<std::int64_t>(srcX + c.w) * t.bpp > pitch) {
    refuse(entry, srcX, srcY, c.w, c.h);
    return;
  }
  copy(r, entry, c, [&](const Target& tt, int j, std::uint8_t* out) {
    std::memcpy(out, src + (srcY + j) * pitch + srcX * tt.bpp,
                static_cast<std::size_t>(c.w * tt.bpp));
  });
}

int bytesPerPixel() {
  int bits = 0;
  std::uint32_t pitch = 0;
  accel_geometry(&bits, &pitch);
  return (bits + 7) / 8;
}

// {left, top, w, h, dstLeft, dstTop, op[, key]}
void blt(AfRegs& r, const char* entry, Key key) {
  const std::int32_t* a = block(r);
  screenCopy(r, entry, a[0], a[1],
             {a[4], a[5], a[2], a[3], a[6], key, key == Key::none ? 0 : u32(a[7])});
}
// {srcOfs, dstLeft, dstTop, w, h, op[, key]}
void bltLin(AfRegs& r, const char* entry, Key key) {
  const std::int32_t* a = block(r);
  linearCopy(r, entry, a[0], static_cast<std::int64_t>(a[3]) * bytesPerPixel(), 0, 0,
             {a[1], a[2], a[3], a[4], a[5], key, key == Key::none ? 0 : u32(a[6])});
}
// {srcOfs, srcLeft, srcTop, w, h, dstLeft, dstTop, op[, key]}: the source rows the screen's pitch apart.
void bltLinExt(AfRegs& r, const char* entry, Key key) {
  const std::int32_t* a = block(r);
  int bits = 0;
  std::uint32_t pitch = 0;
  accel_geometry(&bits, &pitch);
  linearCopy(r, entry, a[0], pitch, a[1], a[2],
             {a[5], a[6], a[3], a[4], a[7], key, key == Key::none ? 0 : u32(a[8])});
}
// {srcPitch, srcLeft, srcTop, w, h, dstLeft, dstTop, op[, key]}, EDI the source.
void bltBM(AfRegs& r, const char* entry, Key key) {
  const std::int32_t* a = block(r);
  memoryCopy(r, entry, reinterpret_cast<const std::uint8_t*>(r.edi), a[0], a[1], a[2],
             {a[5], a[6], a[3], a[4], a[7], key, key == Key::none ? 0 : u32(a[8])});
}

void BitBlt(AfRegs& r) { blt(r, "BitBlt", Key::none); }
void SrcTransBlt(AfRegs& r) { blt(r, "SrcTransBlt", Key::source); }
void DstTransBlt(AfRegs& r) { blt(r, "DstTransBlt", Key::dest); }
void BitBltLin(AfRegs& r) { bltLin(r, "BitBltLin", Key::none); }
void SrcTransBltLin(AfRegs& r) { bltLin(r, "SrcTransBltLin", Key::source); }
void DstTransBltLin(AfRegs& r) { bltLin(r, "DstTransBltLin", Key::dest); }
void BitBltLinExt(AfRegs& r) { bltLinExt(r, "BitBltLinExt", Key::none); }
void SrcTransBltLinExt(AfRegs& r) { bltLinExt(r, "SrcTransBltLinExt", Key::source); }
void DstTransBltLinExt(AfRegs& r) { bltLinExt(r, "DstTransBltLinExt", Key::dest); }
void BitBltBM(AfRegs& r) { bltBM(r, "BitBltBM", Key::none); }
void SrcTransBltBM(AfRegs& r) { bltBM(r, "SrcTransBltBM", Key::source); }
void DstTransBltBM(AfRegs& r) { bltBM(r, "DstTransBltBM", Key::dest); }

struct Entry {
  std::string_view name;
  AfEntry entry;
};
// clang-format off
const Entry kDrawEntries[] = {
    {"SetMix", SetMix}, {"Set8x8MonoPattern", Set8x8MonoPattern}, {"Set8x8ColorPattern", Set8x8ColorPattern},
    {"SetLineStipple", SetLineStipple}, {"SetClipRect", SetClipRect}, {"DrawScan", DrawScan},
    {"DrawPattScan", DrawPattScan}, {"DrawColorPattScan", DrawColorPattScan}, {"DrawScanList", DrawScanList},
    {"DrawRect", DrawRect}, {"DrawPattRect", DrawPattRect}, {"DrawColorPattRect", DrawColorPattRect},
    {"DrawLine", DrawLine}, {"DrawStippleLine", DrawStippleLine}, {"DrawTrap", DrawTrap}, {"DrawTri", DrawTri},
    {"DrawQuad", DrawQuad}, {"PutMonoImage", PutMonoImage}, {"BitBlt", BitBlt}, {"BitBltLin", BitBltLin},
    {"SrcTransBlt", SrcTransBlt}, {"SrcTransBltLin", SrcTransBltLin}, {"DstTransBlt", DstTransBlt},
    {"DstTransBltLin", DstTransBltLin}, {"Set8x8ColorPatternExt", Set8x8ColorPatternExt},
    {"Use8x8ColorPatternExt", Use8x8ColorPatternExt}, {"SetLineStippleCount", SetLineStippleCount},
    {"DrawPattScanList", DrawPattScanList}, {"DrawColorPattScanList", DrawColorPattScanList},
    {"PutMonoImageExt", PutMonoImageExt}, {"PutMonoImageLin", PutMonoImageLin}, {"PutMonoImageBM", PutMonoImageBM},
    {"BitBltLinExt", BitBltLinExt}, {"BitBltBM", BitBltBM}, {"SrcTransBltLinExt", SrcTransBltLinExt},
    {"SrcTransBltBM", SrcTransBltBM}, {"DstTransBltLinExt", DstTransBltLinExt}, {"DstTransBltBM", DstTransBltBM}};
// clang-format on

}  // namespace

std::uint64_t accelerator_refused() { return refusals(); }
const std::map<std::string, std::uint64_t>& accelerator_drawn() { return drawn(); }

namespace detail {

AfEntry accel_draw_entry(std::string_view name) {
  for (const Entry& e : kDrawEntries)
    if (e.name == name) return e.entry;
  return nullptr;
}

void accel_draw_reset() { ds() = DrawState{}; }
void accel_drawn_reset() { drawn().clear(); }

}  // namespace detail

}  // namespace vz::platform::pc
