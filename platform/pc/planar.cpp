// Unchained VGA memory: the four planes behind the graphics controller's latches, and the
// scan-out of the unchained 256-colour layout (Mode X).
#include <algorithm>

#include "platform/pc/internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vz::platform::pc {

using namespace detail;

namespace {

Adapter& adapter() {
  real_memory();  // switched on
  return machine().vga;
}

// Chain-4 and odd/even both off: the text modes keep odd/even on.
bool unchained(const Adapter& a) { return (a.seq[4] & 0x0C) == 0x04; }

std::uint8_t& plane(Adapter& a, int p, std::uint32_t offset) {
  return a.planes[static_cast<std::size_t>(p) * kWindowSize + offset];
}

bool refused(std::uint32_t offset, unsigned size, const char* what) {
  if (!planar()) {
    report_unsupported(std::string("pc: planar ") + what + " at " + hex(offset, 5) +
                       "h while chained");
    return true;
  }
  if (offset >= kWindowSize || kWindowSize - offset < size) {
    report_unsupported(std::string("pc: planar ") + what + " at " + hex(offset, 5) +
                       "h outside the window");
    return true;
  }
  return false;
}

std::uint8_t read_byte(Adapter& a, std::uint32_t offset) {
  for (int p = 0; p < 4; ++p) a.latch[static_cast<std::size_t>(p)] = plane(a, p, offset);
  if (!(a.gc[5] & 0x08)) return a.latch[a.gc[4] & 3];
  // Colour compare: a bit is set where every plane that counts matches the compare colour.
  std::uint8_t match = 0xFF;
  for (int p = 0; p < 4; ++p) {
    if (!(a.gc[7] >> p & 1)) continue;
    const std::uint8_t want = (a.gc[2] >> p & 1) ? 0xFF : 0x00;
    match = static_cast<std::uint8_t>(match & ~(a.latch[static_cast<std::size_t>(p)] ^ want));
  }
  return match;
}

// Write mode 0 without rotation, set/reset or function, all bits: the byte lands as it is in
// every plane of the map mask (the latches play no part).
bool plain_store(const Adapter& a) {
  return (a.gc[5] & 3) == 0 && a.gc[3] == 0 && (a.gc[1] & 0x0F) == 0 && a.gc[8] == 0xFF;
}

void write_byte(Adapter& a, std::uint32_t offset, std::uint8_t value) {
  const int mode = a.gc[5] & 3;
  const int rotate = a.gc[3] & 7;
  const auto rotated = static_cast<std::uint8_t>((value >> rotate) | (value << (8 - rotate)));
  std::uint8_t mask = a.gc[8];
  if (mode == 3) mask = static_cast<std::uint8_t>(mask & rotated);
  for (int p = 0; p < 4; ++p) {
    if (!(a.seq[2] >> p & 1)) continue;
    const std::uint8_t latch = a.latch[static_cast<std::size_t>(p)];
    if (mode == 1) {
      plane(a, p, offset) = latch;
      continue;
    }
    const std::uint8_t set_reset = (a.gc[0] >> p & 1) ? 0xFF : 0x00;
    std::uint8_t data = rotated;
    if (mode == 0 && (a.gc[1] >> p & 1)) data = set_reset;
    if (mode == 2) data = (value >> p & 1) ? 0xFF : 0x00;
    if (mode == 3) data = set_reset;
    switch (a.gc[3] >> 3 & 3) {
      case 1: data &= latch; break;
      case 2: data |= latch; break;
      case 3: data ^= latch; break;
      default: break;
    }
    plane(a, p, offset) = static_cast<std::uint8_t>((data & mask) | (latch & ~mask));
  }
}

}  // namespace

namespace detail {

void clear_planes() {
  Adapter& a = machine().vga;
  std::fill(a.planes.begin(), a.planes.end(), std::uint8_t{0});
}

void follow_memory_mode() {
  Machine& m = machine();
  if (!m.window) return;
  if (planar())
    m.window->shut("touched while the adapter is unchained");
  else
    m.window->unshut();
}

bool planar_scan_out(std::vector<std::uint32_t>& out, int* width, int* height) {
  Adapter& a = machine().vga;
  if (!planar() || a.planes.empty()) return false;
  const unsigned end = a.crtc[0x12] | (a.crtc[7] & 0x02) << 7 | (a.crtc[7] & 0x40) << 3;
  const unsigned scans = ((a.crtc[9] & 0x1Fu) + 1) << (a.crtc[9] >> 7);
  const unsigned rows = std::max(1u, (end + 1) / scans);
  const unsigned columns = std::min(80u, a.crtc[1] + 1u);
  // Double-word and word addressing, left on by a wrong table, spread the picture's bytes.
  const unsigned unit = (a.crtc[0x14] & 0x40) ? 4 : (a.crtc[0x17] & 0x40) ? 1 : 2;
  const unsigned pitch = a.crtc[0x13] * 2u;
  *width = static_cast<int>(columns * 4), *height = static_cast<int>(rows);
  out.assign(static_cast<std::size_t>(columns) * 4 * rows, 0);
  auto widen = [](std::uint8_t c) { return static_cast<std::uint32_t>((c << 2) | (c >> 4)); };
  for (unsigned y = 0; y < rows; ++y)
    for (unsigned x = 0; x < columns * 4; ++x) {
      const unsigned address = ((crt_start() + y * pitch + x / 4) * unit) & 0xFFFF;
      const std::uint8_t index = plane(a, static_cast<int>(x & 3), address) & a.pel_mask;
      const std::uint8_t* c = &a.dac[index * 3u];
      out[y * columns * 4 + x] = widen(c[0]) << 16 | widen(c[1]) << 8 | widen(c[2]);
    }
  return true;
}

}  // namespace detail

bool planar() { return unchained(adapter()); }

std::uint8_t vram_read(std::uint32_t offset) {
  Adapter& a = adapter();
  return refused(offset, 1, "read") ? 0 : read_byte(a, offset);
}

void vram_write(std::uint32_t offset, std::uint8_t value) {
  Adapter& a = adapter();
  if (!refused(offset, 1, "write")) write_byte(a, offset, value);
}

std::uint32_t vram_read32(std::uint32_t offset) {
  Adapter& a = adapter();
  if (refused(offset, 4, "read")) return 0;
  std::uint32_t v = 0;
  for (unsigned i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(read_byte(a, offset + i)) << (8 * i);
  return v;
}

void vram_write32(std::uint32_t offset, std::uint32_t value) {
  Adapter& a = adapter();
  if (refused(offset, 4, "write")) return;
  if (plain_store(a)) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    for (int p = 0; p < 4; ++p)
      if (a.seq[2] >> p & 1) std::copy(bytes, bytes + 4, &plane(a, p, offset));
    return;
  }
  for (unsigned i = 0; i < 4; ++i)
    write_byte(a, offset + i, static_cast<std::uint8_t>(value >> (8 * i)));
}

namespace {

// Whether all of `runs` may go straight into the planes: unchained, inside the window, and a
// plain store. Row offsets are summed as the byte path sums them (32-bit, wrapping), so a run
// that wraps is left to the byte path.
bool direct(const Adapter& a, const Runs& runs) {
  if (!unchained(a) || a.planes.empty() || !plain_store(a)) return false;
  const std::uint64_t last =
      std::uint64_t{runs.offset} + std::uint64_t{runs.rows - 1} * runs.pitch + runs.count;
  return last <= kWindowSize;
}

template <class Byte>
void bulk(const Runs& runs, Byte byte, auto store) {
  if (runs.count == 0 || runs.rows == 0) return;
  Adapter& a = adapter();
  if (!direct(a, runs)) {
    for (std::uint32_t r = 0; r < runs.rows; ++r)
      for (std::uint32_t k = 0; k < runs.count; ++k)
        vram_write(runs.offset + r * runs.pitch + k, byte(r, k));
    return;
  }
  for (int p = 0; p < 4; ++p) {
    if (!(a.seq[2] >> p & 1)) continue;
    std::uint8_t* d = &plane(a, p, runs.offset);
    for (std::uint32_t r = 0; r < runs.rows; ++r, d += runs.pitch) store(d, r);
  }
}

void fill_run(std::uint8_t* d, std::uint32_t n, std::uint8_t value) {
#if defined(__SSE2__)
  // Runs of 16 bytes and more in 16-byte stores, the last one ending on the run's last byte.
  if (n >= 16) {
    const __m128i v = _mm_set1_epi8(static_cast<char>(value));
    for (std::uint32_t k = 0; k + 16 <= n; k += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), v);
    return;
  }
#endif
  std::fill_n(d, n, value);
}

// d[k] = s[4 * k]: one plane's pixels of a linear row.
void gather_plane(std::uint8_t* d, const std::uint8_t* s, std::uint32_t n) {
  std::uint32_t k = 0;
#if defined(__SSE2__)
  // Sixteen pixels from the low bytes of 64 source bytes, which end 3 bytes past s[4 * (k + 15)]:
  // the loop stops while those lie in the row, and the last sixteen are taken as the high bytes
  // of the 64 bytes ending on s[4 * (n - 1)].
  auto sixteen = [](const std::uint8_t* from, int shift) {
    const auto* v = reinterpret_cast<const __m128i*>(from);
    const __m128i low = _mm_set1_epi32(0xFF);
    __m128i q[4];
    for (int i = 0; i < 4; ++i)
      q[i] = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(v + i), shift), low);
    return _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
  };
  if (n >= 17) {
    for (; k + 17 <= n; k += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), sixteen(s + 4 * k, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), sixteen(s + 4 * (n - 16) - 3, 24));
    return;
  }
#endif
  for (; k < n; ++k) d[k] = s[4 * k];
}

// The planes' bytes of n 4-pixel groups from s: d[p][k] = s[4 * k + p].
void split_groups(std::uint8_t* const d[4], const std::uint8_t* s, std::uint32_t n) {
  std::uint32_t k = 0;
#if defined(__SSE2__)
  // Sixteen groups a step: the even and odd bytes of 64 source bytes, then the even and odd
  // bytes of each of those.
  const __m128i low = _mm_set1_epi16(0xFF);
  auto even = [&](__m128i a, __m128i b) {
    return _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low));
  };
  auto odd = [](__m128i a, __m128i b) {
    return _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
  };
  for (; k + 16 <= n; k += 16) {
    const auto* v = reinterpret_cast<const __m128i*>(s + 4 * k);
    const __m128i a = _mm_loadu_si128(v), b = _mm_loadu_si128(v + 1);
    const __m128i c = _mm_loadu_si128(v + 2), e = _mm_loadu_si128(v + 3);
    const __m128i e0 = even(a, b), e1 = even(c, e), o0 = odd(a, b), o1 = odd(c, e);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[0] + k), even(e0, e1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[1] + k), even(o0, o1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[2] + k), odd(e0, e1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[3] + k), odd(o0, o1));
  }
#endif
  for (; k < n; ++k)
    for (int p = 0; p < 4; ++p) d[p][k] = s[4 * k + static_cast<std::uint32_t>(p)];
}

}  // namespace

void vram_fill(const Runs& runs, std::uint8_t value) {
  // Rows that follow each other make one run.
  const std::uint64_t all = std::uint64_t{runs.count} * runs.rows;
  const Runs r = runs.pitch == runs.count && all <= kWindowSize
                     ? Runs{runs.offset, static_cast<std::uint32_t>(all), 1, 0}
                     : runs;
  bulk(
      r, [&](std::uint32_t, std::uint32_t) { return value; },
      [&](std::uint8_t* d, std::uint32_t) { fill_run(d, r.count, value); });
}

void vram_copy(const Runs& runs, const std::uint8_t* source, std::ptrdiff_t stride,
               std::ptrdiff_t source_pitch) {
  auto at = [&](std::uint32_t r, std::uint32_t k) {
    return source + static_cast<std::ptrdiff_t>(r) * source_pitch +
           static_cast<std::ptrdiff_t>(k) * stride;
  };
  bulk(
      runs, [&](std::uint32_t r, std::uint32_t k) { return *at(r, k); },
      [&](std::uint8_t* d, std::uint32_t r) {
        const std::uint8_t* s = at(r, 0);
        const std::uint32_t n = runs.count;
        if (stride == 1) {
          std::copy_n(s, n, d);
        } else if (stride == 4) {
          gather_plane(d, s, n);
        } else {
          for (std::uint32_t k = 0; k < n; ++k) d[k] = s[static_cast<std::ptrdiff_t>(k) * stride];
        }
      });
}

void vram_copy_pixels(const Runs& runs, const std::uint8_t* source, std::ptrdiff_t source_pitch) {
  Adapter& a = adapter();
  const std::uint8_t mask = a.seq[2];
  if ((mask & 0x0F) != 0x0F || !direct(a, runs)) {
    for (int p = 0; p < 4; ++p) {
      if (!(mask >> p & 1)) continue;
      a.seq[2] = static_cast<std::uint8_t>(mask & (1 << p));
      vram_copy(runs, source + p, 4, source_pitch);
    }
    a.seq[2] = mask;
    return;
  }
  if (runs.count == 0) return;
  std::uint8_t* d[4];
  for (int p = 0; p < 4; ++p) d[p] = &plane(a, p, runs.offset);
  for (std::uint32_t r = 0; r < runs.rows; ++r) {
    split_groups(d, source + static_cast<std::ptrdiff_t>(r) * source_pitch, runs.count);
    for (std::uint8_t*& row : d) row += runs.pitch;
  }
}

std::uint8_t plane_byte(int p, std::uint32_t offset) {
  Adapter& a = adapter();
  return a.planes.empty() ? 0 : plane(a, p & 3, offset % kWindowSize);
}

std::uint8_t graphics(int index) { return adapter().gc[static_cast<std::size_t>(index) % 9]; }

}  // namespace vz::platform::pc
