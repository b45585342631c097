// 32-bit packed-pixel drawing routines: one 32-bit word a pixel, alpha byte included, in the
// four channel orders ARGB, ABGR, RGBA and BGRA. The bodies are those of every packed depth
// (depth.h); what is the 32-bit driver's own is the conversion of its copies between orders
// and from 24-bit sources.
#include <cstring>
#include <vector>

#include "dov/drivers/packed/depth.h"
#include "dov/drivers/packed/packed.h"
#include "dov/drivers/packed/shaded.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using D32 = packed::Depth<packed::Pix32>;

bool both32(const DOVDC* a, const DOVDC* b) {
  return a->mi.bitsPerPixel == 32 && b->mi.bitsPerPixel == 32;
}

// A 24-bit source laid out blue, green, red in memory.
bool rgb24(int bitsPerPixel, const pixel_format_t* pf) {
  return bitsPerPixel == 24 && pf && pf->redPos != 0;
}

// Converters of one source format into the destination's order.
struct FromRGB24 {
  const pixel_format_t* to;
  uint32_t operator()(const uint8_t* s) const {
    return static_cast<uint32_t>(s[2]) << to->redPos | static_cast<uint32_t>(s[1]) << to->greenPos |
           static_cast<uint32_t>(s[0]) << to->bluePos;
  }
};
#if defined(__SSE2__)
// Eight pixels of a standard 5:6:5 or 5:5:5 source at a time, in 16-bit lanes: each channel's
// 8-bit value from one mask and one shift, then the bytes of each destination word (red, green
// and blue at bytes R, G and B, the fourth 0) paired up and interleaved. Returns the pixels done.
template <bool Six, int R, int G, int B>
int rowFrom16(uint32_t* __restrict dst, const uint16_t* __restrict src, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i c[4];
    c[R] = Six ? _mm_srli_epi16(_mm_and_si128(p, _mm_set1_epi16(static_cast<int16_t>(0xF800))), 8)
               : _mm_srli_epi16(_mm_and_si128(p, _mm_set1_epi16(0x7C00)), 7);
    c[G] = Six ? _mm_srli_epi16(_mm_and_si128(p, _mm_set1_epi16(0x07E0)), 3)
               : _mm_srli_epi16(_mm_and_si128(p, _mm_set1_epi16(0x03E0)), 2);
    c[B] = _mm_slli_epi16(_mm_and_si128(p, _mm_set1_epi16(0x001F)), 3);
    c[6 - R - G - B] = _mm_setzero_si128();
    const __m128i lo = _mm_or_si128(c[0], _mm_slli_epi16(c[1], 8));
    const __m128i hi = _mm_or_si128(c[2], _mm_slli_epi16(c[3], 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi16(lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_unpackhi_epi16(lo, hi));
  }
  return i;
}

using RowFrom16 = int (*)(uint32_t*, const uint16_t*, int);

// The vector row for a pair of standard formats, or null.
template <bool Six>
RowFrom16 vectorRowFor(const pixel_format_t& to) {
  const int r = to.redPos / 8, g = to.greenPos / 8, b = to.bluePos / 8;
  if (r == 2 && g == 1 && b == 0) return rowFrom16<Six, 2, 1, 0>;
  if (r == 0 && g == 1 && b == 2) return rowFrom16<Six, 0, 1, 2>;
  if (r == 3 && g == 2 && b == 1) return rowFrom16<Six, 3, 2, 1>;
  if (r == 1 && g == 2 && b == 3) return rowFrom16<Six, 1, 2, 3>;
  return nullptr;
}

RowFrom16 vectorRow(const pixel_format_t& from, const pixel_format_t& to) {
  const bool b0 = from.bluePos == 0 && from.blueMask == 0x1F;
  if (b0 && from.redPos == 11 && from.redMask == 0x1F && from.greenPos == 5 &&
      from.greenMask == 0x3F)
    return vectorRowFor<true>(to);
  if (b0 && from.redPos == 10 && from.redMask == 0x1F && from.greenPos == 5 &&
      from.greenMask == 0x1F)
    return vectorRowFor<false>(to);
  return nullptr;
}
#endif

// A row of a 15- or 16-bit source: each channel widened to 8 bits by shifting, as every
// translation does. The shifts are the same for the whole row, so the loop runs on whole
// vectors of pixels.
struct From16 {
  struct Channel {
    uint32_t mask;
    int32_t pos, adjust, at;
  } r, g, b;
  From16(const pixel_format_t& from, const pixel_format_t& to)
      : r{from.redMask, from.redPos, from.redAdjust, to.redPos},
        g{from.greenMask, from.greenPos, from.greenAdjust, to.greenPos},
        b{from.blueMask, from.bluePos, from.blueAdjust, to.bluePos}
#if defined(__SSE2__)
        ,
        fast(vectorRow(from, to))
#endif
  {
  }

#if defined(__SSE2__)
  RowFrom16 fast;
#endif

  void row(uint32_t* __restrict dst, const uint16_t* __restrict src, int n) const {
    const Channel cr = r, cg = g, cb = b;
    int i = 0;
#if defined(__SSE2__)
    if (fast) i = fast(dst, src, n);
#endif
    for (; i < n; ++i) {
      const uint32_t v = src[i];
      dst[i] = ((((v >> cr.pos) & cr.mask) << cr.adjust) & 0xFF) << cr.at |
               ((((v >> cg.pos) & cg.mask) << cg.adjust) & 0xFF) << cg.at |
               ((((v >> cb.pos) & cb.mask) << cb.adjust) & 0xFF) << cb.at;
    }
  }
};

bool deep16(int bitsPerPixel, const pixel_format_t* pf) {
  return (bitsPerPixel == 15 || bitsPerPixel == 16) && pf;
}

// The frame doubled onto a deep desktop: each source row converted once, its pixels doubled,
// and the doubled row stored twice.
void doubleFrom16(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                  int dstTop) {
  const int n = right - left;
  if (n <= 0) return;
  const From16 convert(src->pf, dst->pf);
  std::vector<uint32_t> row(static_cast<size_t>(n));
  for (int y = top; y < bottom; ++y) {
    convert.row(row.data(), reinterpret_cast<const uint16_t*>(packed::rowOf(*src, y)) + left, n);
    const int dy = dstTop + 2 * (y - top);
    auto* d = reinterpret_cast<uint32_t*>(D32::at(*dst, dstLeft, dy));
    for (int i = 0; i < n; ++i) d[2 * i] = d[2 * i + 1] = row[static_cast<size_t>(i)];
    std::memcpy(D32::at(*dst, dstLeft, dy + 1), d, static_cast<size_t>(n) * 8);
  }
}

struct From32 {
  const pixel_format_t* from;
  const pixel_format_t* to;
  uint32_t operator()(const uint8_t* s) const {
    return packed::reorder(packed::Pix32::load(s), *from, *to);
  }
};

}  // namespace

DOV_PACKED_SHARED_ROUTINES(32, D32)
DOV_PACKED_WORD_ROUTINES(32, D32)

// Same-depth copies convert when the two contexts store their channels in different orders.
void PACKED32_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (!both32(dst, src))
    __EMU__stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
  else if (packed::sameOrder(dst->pf, src->pf))
    D32::copyTwoRows(dst, src, left, top, right, bottom, dstLeft, dstTop);
  else
    D32::twoRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 4,
                 From32{&src->pf, &dst->pf});
}

void PACKED32_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (both32(dst, src) && packed::sameOrder(dst->pf, src->pf))
    D32::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 4, D32::same);
  else if (both32(dst, src))
    D32::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 4,
                    From32{&src->pf, &dst->pf});
  else if (dst->mi.bitsPerPixel == 32 && rgb24(src->mi.bitsPerPixel, &src->pf))
    D32::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 3, FromRGB24{&dst->pf});
  else if (dst->mi.bitsPerPixel == 32 && deep16(src->mi.bitsPerPixel, &src->pf))
    doubleFrom16(dst, src, left, top, right, bottom, dstLeft, dstTop);
  else
    __EMU__stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
}

void PACKED32_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal) {
  if (both32(dst, src) && packed::sameOrder(dst->pf, src->pf))
    D32::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 4,
                     D32::same);
  else if (both32(dst, src))
    D32::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 4,
                     From32{&src->pf, &dst->pf});
  else if (dst->mi.bitsPerPixel == 32 && rgb24(src->mi.bitsPerPixel, &src->pf))
    D32::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 3,
                     FromRGB24{&dst->pf});
  else
    __EMU__stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, pal,
                      idPal);
}

void PACKED32_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  if (rgb24(bitsPerPixel, pf)) {
    D32::convertRows(dc, left, top, right, bottom, dstLeft, dstTop, surface, bytesPerLine, 3,
                     FromRGB24{&dc->pf});
  } else if (op == 0 && deep16(bitsPerPixel, pf)) {
    // The frame surface's own depth: converted straight into the rows (the window's present
    // path on deep desktops), with the generic translation's results.
    const From16 convert(*pf, dc->pf);
    for (int y = top; y < bottom; ++y) {
      const auto* s = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(surface) +
                                                        static_cast<ptrdiff_t>(y) * bytesPerLine) +
                      left;
      convert.row(reinterpret_cast<uint32_t*>(D32::at(*dc, dstLeft, dstTop + (y - top))), s,
                  right - left);
    }
  } else {
    __EMU__translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                          bitsPerPixel, pal, pf);
  }
}

void PACKED32_initInternal(DOVDC* dc) {
  packed::installShared32(dc);
  packed::installWords32(dc);
  dc->stretchBlt1x2 = PACKED32_stretchBlt1x2;
  dc->stretchBlt2x2 = PACKED32_stretchBlt2x2;
  dc->stretchBlt = PACKED32_stretchBlt;
  dc->translateImage = PACKED32_translateImage;
  PACKED32_installShaded(dc);
  PACKED_missingRoutines_(dc);
}
