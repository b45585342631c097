#include "host/render/raster.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VZ_RASTER_VBMI 1
#endif

#include "host/render/vram.h"

namespace vz::render {

namespace {

// Source of a sprite: the texture page's first byte plus v rows and u texels.
u32 page_byte(const GsSPRITE& s) {
  u32 x = (s.tpage & 15) * 64, y = (s.tpage & 16) * 16;
  return 2 * x + 2 * kVramW * y + 2 * kVramW * s.v;
}

bool table_in_vram(const GsSPRITE& s, int entries) {
  return s.cx >= 0 && s.cy >= 0 && u32(s.cy) * kVramW + u32(s.cx) + entries <= kVramUnits;
}

// The colour table, dimmed when the sprite's brightness asks for it; null when it lies outside
// video memory.
const u16* table(const GsSPRITE& s, int entries) {
  if (!table_in_vram(s, entries)) return nullptr;
  const u16* t = vram_units() + s.cy * kVramW + s.cx;
  return s.r == 128 ? t : DimPalette(s.r, t, entries);
}

u16 blend_mask() { return ActualBPP == 16 ? 0xF7DE : 0x7BDE; }

// Clipping of a w x h rectangle at (x, y) against the surface.
struct Clip {
  int x, y, w, h, skipx, skipy;
  bool visible() const { return w > 0 && h > 0; }
};
Clip clip(int x, int y, int w, int h) {
  Clip c{x, y, w, h, 0, 0};
  if (c.x < 0) c.skipx = -c.x, c.w += c.x, c.x = 0;
  if (c.y < 0) c.skipy = -c.y, c.h += c.y, c.y = 0;
  c.w = std::min(c.w, kScreenW - c.x);
  c.h = std::min(c.h, kScreenH - c.y);
  return c;
}

// Source rows of the sprite that lie inside video memory (the last one whole).
int rows_in_vram(const GsSPRITE& s, int row_bytes) {
  u32 base = page_byte(s);
  if (base + row_bytes > kVramBytes) return 0;
  return int((kVramBytes - base - row_bytes) / (2 * kVramW)) + 1;
}

enum class Mode { opaque, blend };

template <Mode M>
inline void put(u16* d, u16 c, u16 mask) {
  if constexpr (M == Mode::opaque)
    *d = c;
  else
    *d = u16(((c & mask) >> 1) + ((*d & mask) >> 1));
}

// Eight surface pixels at once, and the eight texel bytes widened to them.
typedef u16 Pixels8 __attribute__((vector_size(16)));
typedef u8 Texels8 __attribute__((vector_size(8)));

// The colours of eight texels (q's bytes, first texel lowest): eight looks into the 512-byte
// table, which stays in the nearest cache. Each index is a byte and every table passed here has
// 256 entries inside video memory (table()), so AddressSanitizer's checks of the looks can find
// nothing; under it they were most of a drawn frame's time.
__attribute__((no_sanitize("address"))) inline Pixels8 colours8(u64 q, const u16* tab) {
  Pixels8 v;
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) v[k] = tab[(q >> (8 * k)) & 0xFF];
  return v;
}

// One row of texels: eight at a time, a fully transparent run skipped, a fully opaque one
// written whole and a mixed one merged with what is there by a mask of its transparent texels
// (no test per texel). A mirrored row reads its eight bytes backwards as one byte-swapped word.
template <Mode M, bool Mirrored>
inline void row8(u16* d, const u8* sp, int w, const u16* tab, u16 mask) {
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    u64 q;
    if constexpr (Mirrored) {
      std::memcpy(&q, sp - i - 7, 8);
      q = __builtin_bswap64(q);
    } else {
      std::memcpy(&q, sp + i, 8);
    }
    if (q == 0) continue;
    const bool any_zero = ((q - 0x0101010101010101ull) & ~q & 0x8080808080808080ull) != 0;
    if constexpr (M == Mode::opaque) {
      Pixels8 v = colours8(q, tab);
      if (any_zero) {
        Texels8 b;
        std::memcpy(&b, &q, sizeof b);
        const Pixels8 clear = Pixels8(__builtin_convertvector(b, Pixels8) == 0);
        Pixels8 old;
        std::memcpy(&old, d + i, sizeof old);
        v = (v & ~clear) | (old & clear);
      }
      std::memcpy(d + i, &v, sizeof v);
    } else if (!any_zero) {
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) put<M>(d + i + k, tab[(q >> (8 * k)) & 0xFF], mask);
    } else {
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k)
        if (u8 t = u8(q >> (8 * k))) put<M>(d + i + k, tab[t], mask);
    }
  }
  for (; i < w; ++i)
    if (u8 t = Mirrored ? sp[-i] : sp[i]) put<M>(d + i, tab[t], mask);
}

#ifdef VZ_RASTER_VBMI
// Opaque 8-bit rows sixty-four texels at a time with AVX-512 (VBMI): the colour table's low and
// high bytes, 256 each, sit in four registers apiece, and two two-register byte permutes pick
// each half of 64 colours at once, the texel's top bit choosing between them; texel 0 is left
// out by the store's mask. Rows as blit8 walks them: `rows` rows from source row `sr` on,
// `step` (1 or -1) apart, texel i of a row at `at + i` (or `at - i` when mirrored), drawn `w`
// wide from `d` on, a surface row apart.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void opaque_rows_vbmi(u16* d, const u8* src, int sr,
                                                                     int step, int rows, int at,
                                                                     int w, bool mirrored,
                                                                     const u16* tab) {
  const __m512i iota = _mm512_set_epi8(
      63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
      40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
      17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i reverse = _mm512_sub_epi8(_mm512_set1_epi8(63), iota);
  const __m512i even = _mm512_add_epi8(iota, iota);
  const __m512i odd = _mm512_add_epi8(even, _mm512_set1_epi8(1));
  __m512i lo[4], hi[4];  // the low and high bytes of colours 64k to 64k + 63
  for (int k = 0; k < 4; ++k) {
    const __m512i a = _mm512_loadu_si512(tab + 64 * k), b = _mm512_loadu_si512(tab + 64 * k + 32);
    lo[k] = _mm512_permutex2var_epi8(a, even, b);
    hi[k] = _mm512_permutex2var_epi8(a, odd, b);
  }
  // The words of pixels 0-31 and 32-63 from the lane-wise interleaves of the two byte halves.
  const __m512i first = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
  const __m512i second = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
  const int low = mirrored ? at - (w - 1) : at;  // the row's first byte
  for (int row = 0; row < rows; ++row, sr += step, d += kScreenW) {
    const u8* sp = src + sr * 2 * kVramW + at;
    // As blit8: the row two ahead asked for while this one is drawn.
    if (row + 2 < rows)
      for (int b = 0; b < w + 63; b += 64)
        __builtin_prefetch(src + (sr + 2 * step) * 2 * kVramW + low + std::min(b, w - 1));
    for (int i = 0; i < w; i += 64) {
      const int n = std::min(64, w - i);
      const __mmask64 m = n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
      __m512i t;
      if (mirrored) {
        // The 64 bytes that end at texel i, the ones past the row's end masked off, reversed.
        t = _mm512_maskz_loadu_epi8(m << (64 - n), sp - i - 63);
        t = _mm512_permutex2var_epi8(t, reverse, t);
      } else {
        t = _mm512_maskz_loadu_epi8(m, sp + i);
      }
      const __mmask64 shown = _mm512_test_epi8_mask(t, t);
      if (!shown) continue;
      const __mmask64 top = _mm512_movepi8_mask(t);
      const __m512i l = _mm512_mask_blend_epi8(top, _mm512_permutex2var_epi8(lo[0], t, lo[1]),
                                               _mm512_permutex2var_epi8(lo[2], t, lo[3]));
      const __m512i h = _mm512_mask_blend_epi8(top, _mm512_permutex2var_epi8(hi[0], t, hi[1]),
                                               _mm512_permutex2var_epi8(hi[2], t, hi[3]));
      const __m512i a = _mm512_unpacklo_epi8(l, h), b = _mm512_unpackhi_epi8(l, h);
      _mm512_mask_storeu_epi16(d + i, static_cast<__mmask32>(shown),
                               _mm512_permutex2var_epi64(a, first, b));
      if (n > 32)
        _mm512_mask_storeu_epi16(d + i + 32, static_cast<__mmask32>(shown >> 32),
                                 _mm512_permutex2var_epi64(a, second, b));
    }
  }
}

const bool g_have_vbmi = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#endif

template <Mode M>
void blit8(u16* dst, const GsSPRITE& s) {
  const u16* tab = table(s, 256);
  if (!tab) return;
  int W = s.w, H = std::min<int>(s.h, rows_in_vram(s, s.u + s.w));
  Clip c = clip(s.x, s.y, W, H);
  if (!c.visible()) return;
  bool fx = s.attribute & kAttrFlipX, fy = s.attribute & kAttrFlipY;
  const u8* src = vram_read_bytes() + page_byte(s) + s.u;
  u16 mask = blend_mask();
  // Source rows lie a video-memory row (2 KB) apart, too far for the processor to fetch ahead on
  // its own: the row two ahead is asked for while this one is drawn.
  const int first = fx ? W - c.skipx - c.w : c.skipx;
#ifdef VZ_RASTER_VBMI
  if (M == Mode::opaque && g_have_vbmi) {
    opaque_rows_vbmi(dst + c.y * kScreenW + c.x, src, fy ? H - 1 - c.skipy : c.skipy, fy ? -1 : 1,
                     c.h, fx ? W - 1 - c.skipx : c.skipx, c.w, fx, tab);
    return;
  }
#endif
  for (int row = 0; row < c.h; ++row) {
    int sr = fy ? H - 1 - c.skipy - row : c.skipy + row;
    const u8* sp = src + sr * 2 * kVramW;
    if (row + 2 < c.h) {
      const u8* ahead = src + (fy ? sr - 2 : sr + 2) * 2 * kVramW + first;
      for (int b = 0; b < c.w + 63; b += 64) __builtin_prefetch(ahead + std::min(b, c.w - 1));
    }
    u16* d = dst + (c.y + row) * kScreenW + c.x;
    if (!fx)
      row8<M, false>(d, sp + c.skipx, c.w, tab, mask);
    else
      row8<M, true>(d, sp + W - 1 - c.skipx, c.w, tab, mask);
  }
}

inline u8 nibble(const u8* row, int t) { return t & 1 ? row[t >> 1] & 15 : row[t >> 1] >> 4; }

// One row of 4-bit texels from texel t on (high nibble first in each byte), or from t backwards
// when mirrored: four bytes at a time, then a byte at a time, a byte of two transparent texels
// skipped.
template <Mode M, bool Mirrored>
inline void row4(u16* d, const u8* sp, int t, int w, const u16* tab, u16 mask) {
  int i = 0;
  // The first texel alone when it is the second of its byte in the walk's direction.
  if (w > 0 && (Mirrored ? (t & 1) == 0 : (t & 1) != 0)) {
    if (u8 v = nibble(sp, t)) put<M>(d, tab[v], mask);
    i = 1;
  }
  int b = (Mirrored ? t - i : t + i) >> 1;
  // Eight texels (four bytes) at a time: a transparent run skipped, an opaque one written whole,
  // a mixed one merged with what is there by the mask of its transparent texels. Mirrored, the
  // four bytes are read backwards as one byte-swapped word, low nibble first.
  for (; i + 8 <= w; i += 8) {
    u32 q;
    if constexpr (Mirrored) {
      std::memcpy(&q, sp + b - 3, 4);
      q = __builtin_bswap32(q);
      b -= 4;
    } else {
      std::memcpy(&q, sp + b, 4);
      b += 4;
    }
    if (q == 0) continue;
    Texels8 n;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const u8 two = u8(q >> (8 * k));
      n[2 * k] = Mirrored ? two & 15 : two >> 4;
      n[2 * k + 1] = Mirrored ? two >> 4 : two & 15;
    }
    if constexpr (M == Mode::opaque) {
      Pixels8 v;
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) v[k] = tab[n[k]];
      const Pixels8 clear = Pixels8(__builtin_convertvector(n, Pixels8) == 0);
      Pixels8 old;
      std::memcpy(&old, d + i, sizeof old);
      v = (v & ~clear) | (old & clear);
      std::memcpy(d + i, &v, sizeof v);
    } else {
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k)
        if (n[k]) put<M>(d + i + k, tab[n[k]], mask);
    }
  }
  for (; i + 2 <= w; i += 2) {
    const u8 two = Mirrored ? sp[b--] : sp[b++];
    if (!two) continue;
    const u8 first = Mirrored ? two & 15 : two >> 4, second = Mirrored ? two >> 4 : two & 15;
    if (first) put<M>(d + i, tab[first], mask);
    if (second) put<M>(d + i + 1, tab[second], mask);
  }
  if (i < w)
    if (u8 v = nibble(sp, Mirrored ? t - i : t + i)) put<M>(d + i, tab[v], mask);
}

template <Mode M>
void blit4(u16* dst, const GsSPRITE& s) {
  const u16* tab = table(s, 16);
  if (!tab) return;
  int W = s.w, H = std::min<int>(s.h, rows_in_vram(s, (s.u + s.w + 1) / 2));
  Clip c = clip(s.x, s.y, W, H);
  if (!c.visible()) return;
  bool fx = s.attribute & kAttrFlipX, fy = s.attribute & kAttrFlipY;
  const u8* src = vram_read_bytes() + page_byte(s) + s.u / 2;
  u16 mask = blend_mask();
  for (int row = 0; row < c.h; ++row) {
    int sr = fy ? H - 1 - c.skipy - row : c.skipy + row;
    const u8* sp = src + sr * 2 * kVramW;
    u16* d = dst + (c.y + row) * kScreenW + c.x;
    // The texel index keeps the nibble parity through the clipping.
    if (fx)
      row4<M, true>(d, sp, W - 1 - c.skipx, c.w, tab, mask);
    else
      row4<M, false>(d, sp, c.skipx, c.w, tab, mask);
  }
}

template <bool Four, Mode M>
void stretch(u16* dst, const GsSPRITE& s) {
  if (s.scalex == 0 || s.scaley == 0) return;  // nothing to draw rather than a division by zero
  const u16* tab = table(s, Four ? 16 : 256);
  if (!tab) return;
  int H = std::min<int>(s.h, rows_in_vram(s, Four ? (s.u + s.w + 1) / 2 : s.u + s.w));
  if (H <= 0 || s.w == 0) return;
  int dw = int((u32(s.w) * s.scalex) >> 12), dh = int((u32(s.h) * s.scaley) >> 12);
  i64 stepx = (i64(1) << 32) / (i64(s.scalex) * 16), stepy = (i64(1) << 32) / (i64(s.scaley) * 16);
  Clip c = clip(s.x, s.y, dw, dh);
  if (!c.visible()) return;
  bool fx = s.attribute & kAttrFlipX, fy = s.attribute & kAttrFlipY;
  i64 ax0 = c.skipx * stepx, ay = c.skipy * stepy;
  if (fx) ax0 = (i64(s.w - 1) << 16) - ax0, stepx = -stepx;
  if (fy) ay = (i64(s.h - 1) << 16) - ay, stepy = -stepy;
  const u8* src = vram_read_bytes() + page_byte(s) + (Four ? s.u / 2 : s.u);
  u16 mask = blend_mask();
  // The source column of each surface column is the same on every row: found once. The first
  // column's texel lies inside the sprite and the texel moves one way along the row, so the
  // columns inside are the first n.
  int cols[kScreenW], n = 0;
  i64 ax = ax0;
  for (; n < c.w; ++n, ax += stepx) {
    const int t = int(ax >> 16);
    if (t < 0 || t >= s.w) break;
    cols[n] = t;
  }
  for (int row = 0; row < c.h; ++row, ay += stepy) {
    if (ay < 0) return;
    int sr = int(ay >> 16);
    if (sr >= H) return;
    const u8* sp = src + sr * 2 * kVramW;
    u16* d = dst + (c.y + row) * kScreenW + c.x;
    // Eight columns at a time, as row8: the texels gathered, a transparent run skipped, the rest
    // written (or blended) whole and merged with what is there by the mask of texel 0.
    int k = 0;
    for (; k + 8 <= n; k += 8) {
      Texels8 b;
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) b[j] = Four ? nibble(sp, cols[k + j]) : sp[cols[k + j]];
      u64 q;
      std::memcpy(&q, &b, sizeof q);
      if (q == 0) continue;
      Pixels8 v, old;
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) v[j] = tab[b[j]];
      std::memcpy(&old, d + k, sizeof old);
      if constexpr (M == Mode::blend) v = ((v & mask) >> 1) + ((old & mask) >> 1);
      const Pixels8 clear = Pixels8(__builtin_convertvector(b, Pixels8) == 0);
      v = (v & ~clear) | (old & clear);
      std::memcpy(d + k, &v, sizeof v);
    }
    for (; k < n; ++k) {
      const int t = cols[k];
      u8 v = Four ? nibble(sp, t) : sp[t];
      if (v) put<M>(d + k, tab[v], mask);
    }
  }
}

}  // namespace

void MAT_bitBlt8to16(u16* dst, const GsSPRITE& s) { blit8<Mode::opaque>(dst, s); }
void MAT_bitBlt8to16WSTP(u16* dst, const GsSPRITE& s) { blit8<Mode::blend>(dst, s); }
void MAT_StretchBlt8to16(u16* dst, const GsSPRITE& s) {
  if (s.attribute & kAttrSemi)
    stretch<false, Mode::blend>(dst, s);
  else
    stretch<false, Mode::opaque>(dst, s);
}
void MAT_bitBlt4to16(u16* dst, const GsSPRITE& s) {
  if (s.attribute & kAttrSemi)
    blit4<Mode::blend>(dst, s);
  else
    blit4<Mode::opaque>(dst, s);
}
void MAT_StretchBlt4to16(u16* dst, const GsSPRITE& s) { stretch<true, Mode::opaque>(dst, s); }

void MyClearSysMemDC(u16* dst, u16 colour) {
  u32 two = u32(colour) | u32(colour) << 16;
  u32* d = reinterpret_cast<u32*>(dst);
  std::fill(d, d + kScreenW * kScreenH / 2, two);
}

namespace {
enum class Blitter { none, plain4, stretch4, stretch8, blend8, plain8 };

Blitter blitter_of(const GsSPRITE& s) {
  if (s.cx == -1 || s.cy == -1) return Blitter::none;
  u32 a = s.attribute;
  if (!(a & kAttr8Bit))
    return s.scalex == 0x1000 && s.scaley == 0x1000 ? Blitter::plain4 : Blitter::stretch4;
  // At scale 1.0 (the floor's strips) the plain blitter draws the same pixels, faster; a flip in
  // Y keeps the scaled one, which counts its rows from the sprite's own height.
  if (!(a & kAttrUnscaled) && !(s.scalex == 0x1000 && s.scaley == 0x1000 && !(a & kAttrFlipY)))
    return Blitter::stretch8;
  return a & kAttrSemi ? Blitter::blend8 : Blitter::plain8;
}
}  // namespace

void DrawMySprite(u16* dst, const GsSPRITE& s) {
  switch (blitter_of(s)) {
    case Blitter::none: break;
    case Blitter::plain4: MAT_bitBlt4to16(dst, s); break;
    case Blitter::stretch4: MAT_StretchBlt4to16(dst, s); break;
    case Blitter::stretch8: MAT_StretchBlt8to16(dst, s); break;
    case Blitter::blend8: MAT_bitBlt8to16WSTP(dst, s); break;
    case Blitter::plain8: MAT_bitBlt8to16(dst, s); break;
  }
}

Rect SpriteBounds(const GsSPRITE& s) {
  const Blitter b = blitter_of(s);
  if (b == Blitter::none) return {};
  int w = s.w, h = s.h;
  if (b == Blitter::stretch4 || b == Blitter::stretch8) {
    if (s.scalex == 0 || s.scaley == 0) return {};
    w = int((u32(s.w) * s.scalex) >> 12), h = int((u32(s.h) * s.scaley) >> 12);
  }
  Clip c = clip(s.x, s.y, w, h);
  if (!c.visible()) return {};
  return {c.x, c.y, c.x + c.w, c.y + c.h};
}

bool SpriteHidesBelow(const GsSPRITE& s) {
  if (blitter_of(s) != Blitter::plain8 || !table_in_vram(s, 256)) return false;
  const int W = s.w, H = s.h;
  // Rows past video memory are not drawn: the sprite then leaves part of its bounds alone.
  if (rows_in_vram(s, s.u + s.w) < H) return false;
  Clip c = clip(s.x, s.y, W, H);
  if (!c.visible()) return false;
  const bool fx = s.attribute & kAttrFlipX, fy = s.attribute & kAttrFlipY;
  const int first = fx ? W - c.skipx - c.w : c.skipx;
  const u8* src = vram_read_bytes() + page_byte(s) + s.u + first;
  for (int row = 0; row < c.h; ++row) {
    const int sr = fy ? H - 1 - c.skipy - row : c.skipy + row;
    if (std::memchr(src + sr * 2 * kVramW, 0, size_t(c.w))) return false;
  }
  return true;
}

u64 SpriteSourcesWritten(const GsSPRITE& s) {
  const Blitter b = blitter_of(s);
  if (b == Blitter::none) return 0;
  const bool four = b == Blitter::plain4 || b == Blitter::stretch4;
  u64 last = VramLastWrite(s.cx, s.cy, s.cx + (four ? 16 : 256), s.cy + 1);
  // Texels u to u + w of rows v to v + h of the page; two a byte at 4 bits, from byte u / 2.
  const int first = four ? s.u / 2 : s.u, bytes = four ? (s.w + 1) / 2 + 1 : s.w;
  const int x = (s.tpage & 15) * 64, y = (s.tpage & 16) * 16 + s.v;
  return std::max(last, VramLastWrite(x + first / 2, y, x + (first + bytes + 1) / 2, y + s.h));
}

}  // namespace vz::render
