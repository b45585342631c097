// Software rasteriser: stretches between contexts, with translation of each line into the
// destination's format where the two differ.
#include <cstring>
#include <optional>

#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/palette.h"

namespace {

int64_t roundFix(int64_t v) { return (v + 0x8000) >> 16; }

// Destination pixels (or lines) that source pixel (or line) i of a stretch becomes.
int stepOf(int64_t i, fix32_t zoom) {
  return static_cast<int>(roundFix((i + 1) * zoom) - roundFix(i * zoom));
}

const uint8_t* sourceRun(const DOVDC& src, int x, int y) {
  return DOV_rowPixel_(
      static_cast<const uint8_t*>(src.surface) + static_cast<ptrdiff_t>(y) * src.mi.bytesPerLine, x,
      src.mi.bitsPerPixel);
}

bool directDepth(int bpp) { return bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32; }

uint8_t component(uint32_t v, int pos, uint32_t mask, int adjust) {
  return static_cast<uint8_t>(((v >> pos) & mask) << adjust);
}

template <int SrcBytes, int DstBytes, bool Steps>
uint8_t* repackRun(const uint8_t* src, uint8_t* dst, int count, const uint32_t* steps,
                   const DOV_repack_t& repack) {
  for (int i = 0; i < count; ++i, src += SrcBytes) {
    uint32_t c = repack.byte[0][src[0]] | repack.byte[1][src[1]];
    if constexpr (SrcBytes > 2) c |= repack.byte[2][src[2]];
    if constexpr (SrcBytes > 3) c |= repack.byte[3][src[3]];
    if constexpr (Steps) {
      for (uint32_t n = steps[i]; n; --n) dst = DOV_storePixel_(dst, c, DstBytes);
    } else {
      dst = DOV_storePixel_(dst, c, DstBytes);
    }
  }
  return dst;
}

template <int SrcBytes, bool Steps>
uint8_t* repackTo(int dstBytes, const uint8_t* src, uint8_t* dst, int count, const uint32_t* steps,
                  const DOV_repack_t& repack) {
  switch (dstBytes) {
    case 2: return repackRun<SrcBytes, 2, Steps>(src, dst, count, steps, repack);
    case 3: return repackRun<SrcBytes, 3, Steps>(src, dst, count, steps, repack);
    default: return repackRun<SrcBytes, 4, Steps>(src, dst, count, steps, repack);
  }
}

template <bool Steps>
uint8_t* repackFrom(int srcBytes, int dstBytes, const uint8_t* src, uint8_t* dst, int count,
                    const uint32_t* steps, const DOV_repack_t& repack) {
  switch (srcBytes) {
    case 2: return repackTo<2, Steps>(dstBytes, src, dst, count, steps, repack);
    case 3: return repackTo<3, Steps>(dstBytes, src, dst, count, steps, repack);
    default: return repackTo<4, Steps>(dstBytes, src, dst, count, steps, repack);
  }
}

}  // namespace

uint8_t* DOV_repackRun_(const uint8_t* src, int srcBytes, uint8_t* dst, int dstBytes, int count,
                        const uint32_t* steps, const DOV_repack_t& repack) {
  // Fixed pixel sizes let the loads and stores compile to single moves.
  return steps ? repackFrom<true>(srcBytes, dstBytes, src, dst, count, steps, repack)
               : repackFrom<false>(srcBytes, dstBytes, src, dst, count, steps, repack);
}

namespace {

// Per-call state of a translated stretch.
struct LineWorker {
  DOVDC* dst;
  const DOVDC* src;
  int count;              // source pixels per line
  const uint32_t* steps;  // destination pixels per source pixel
  int total;              // destination pixels per line
  uint8_t* out;           // the line, after the step table in the scratch buffer
  int outOffset;          // offset of `out` from the buffer start (the dither column base)
  color_t packed[256];    // 8-bit sources into direct colour
  std::optional<DOV_repack_t> repack;  // direct colour into direct colour

  // Converts one source run into the destination format for destination line y; false when
  // the pairing of depths is not handled.
  bool build(const uint8_t* run, int y) {
    const int sbpp = src->mi.bitsPerPixel;
    const int dbpp = dst->mi.bitsPerPixel;
    const int db = DOV_bytesPerPixel_(dbpp);
    uint8_t* o = out;
    if (sbpp == 8) {
      if (dbpp == 8) {
        for (int i = 0; i < count; ++i)
          for (uint32_t r = steps[i]; r; --r) *o++ = __DOV_translate[run[i]];
        return true;
      }
      if (!directDepth(dbpp)) return false;
      for (int i = 0; i < count; ++i)
        for (uint32_t r = steps[i]; r; --r) o = DOV_storePixel_(o, packed[run[i]], db);
      return true;
    }
    if (!directDepth(sbpp)) return false;
    const int sb = DOV_bytesPerPixel_(sbpp);
    const pixel_format_t& sp = src->pf;
    const pixel_format_t& dp = dst->pf;
    if (dbpp == 8) {
      const uint8_t* row = &__DOV_dither8x8[(y & 7) * 8];
      int k = outOffset;
      for (int i = 0; i < count; ++i, run += sb) {
        const uint32_t v = DOV_loadPixel_(run, sb);
        const int r = component(v, sp.redPos, sp.redMask, sp.redAdjust);
        const int g = component(v, sp.greenPos, sp.greenMask, sp.greenAdjust);
        const int b = component(v, sp.bluePos, sp.blueMask, sp.blueAdjust);
        for (uint32_t n = steps[i]; n; --n, ++k) *o++ = DOV_halfToneIndex_(r, g, b, row[k & 7]);
      }
      return true;
    }
    if (!directDepth(dbpp)) return false;
    if (!repack) repack.emplace(sp, dp);
    DOV_repackRun_(run, sb, o, db, count, steps, *repack);
    return true;
  }

  // Lines into 8 bits from direct colour depend on the line (the dither row); others can be
  // built once per source line.
  bool perLine() const { return dst->mi.bitsPerPixel == 8 && src->mi.bitsPerPixel != 8; }
};

}  // namespace

namespace {

// Stretches into 1 and 4 bits: each source line is widened at its own depth, then translated
// into the destination's form as a bitBlt translates it.
void stretchIntoIndexBits(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                          const palette_t* pal) {
  const palette_t* from = pal ? pal : src->colorTab;
  if (!from) {
    __DOV_result = grInvalidDevice;
    return;
  }
  const int count = right - left;
  const int sb = DOV_bytesPerPixel_(src->mi.bitsPerPixel);
  const int64_t total = roundFix(static_cast<int64_t>(count) * zoomx);
  if (total <= 0) return;
  DOV_ScratchUse rowScratch(static_cast<size_t>(total) * sb);
  uint8_t* row = rowScratch.data();
  const int rowBytes = static_cast<int>(total) * sb;
  int y = dstTop;
  for (int j = 0; j < bottom - top; ++j) {
    const int lines = stepOf(j, zoomy);
    if (lines <= 0) continue;
    const uint8_t* run = sourceRun(*src, left, top + j);
    uint8_t* o = row;
    for (int i = 0; i < count; ++i) {
      for (int r = stepOf(i, zoomx); r > 0; --r, o += sb)
        std::memcpy(o, run + i * sb, static_cast<size_t>(sb));
    }
    for (int k = 0; k < lines; ++k, ++y)
      dst->translateImage(dst, 0, 0, static_cast<int>(total), 1, dstLeft, y, DOV_REPLACE_MODE, row,
                          rowBytes, src->mi.bitsPerPixel, from, &src->pf);
  }
}

}  // namespace

bool DOV_sameFormat_(const DOVDC& dst, const DOVDC& src) {
  const int bpp = dst.mi.bitsPerPixel;
  if (bpp != src.mi.bitsPerPixel) return false;
  if (bpp <= 8) {
    if (!__DOV_checkIdentityPal) return true;
    const uint32_t n = src.mi.maxColor < dst.mi.maxColor ? src.mi.maxColor : dst.mi.maxColor;
    return DOV_samePalette_(dst.colorTab, src.colorTab, static_cast<int>(n) + 1);
  }
  return dst.pf.redPos == src.pf.redPos && dst.pf.greenPos == src.pf.greenPos &&
         dst.pf.bluePos == src.pf.bluePos;
}

void __EMU__stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                       int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy, const palette_t* pal,
                       int idPal) {
  const int count = right - left;
  if (!src->surface || count <= 0 || bottom <= top || zoomx <= 0 || zoomy <= 0) return;
  const bool translate = !idPal || !DOV_sameFormat_(*dst, *src);
  const int64_t total = roundFix(static_cast<int64_t>(count) * zoomx);
  if (dst->mi.bitsPerPixel < 8) {
    stretchIntoIndexBits(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, pal);
    return;
  }
  const int db = DOV_bytesPerPixel_(dst->mi.bitsPerPixel);
  const size_t tableBytes = static_cast<size_t>(count) * 4;
  DOV_ScratchUse bufScratch(tableBytes + (translate ? static_cast<size_t>(total) * db : 0));
  uint8_t* buf = bufScratch.data();
  auto* steps = reinterpret_cast<uint32_t*>(buf);
  for (int i = 0; i < count; ++i) steps[i] = static_cast<uint32_t>(stepOf(i, zoomx));

  LineWorker w{dst,
               src,
               count,
               steps,
               static_cast<int>(total),
               buf + tableBytes,
               static_cast<int>(tableBytes),
               {},
               std::nullopt};
  if (translate) {
    if (!idPal && pal) {
      for (int i = 0; i < 256; ++i)
        __DOV_translate[i] = static_cast<uint8_t>(DOV_closestColor_(pal[i], dst->colorTab, 256));
    }
    if (src->mi.bitsPerPixel == 8) {
      // Index colours come from the source palette, packed in the destination's format.
      for (int i = 0; i < 256; ++i) {
        if (pal) {
          w.packed[i] = DOV_packColor(&dst->pf, pal[i].red, pal[i].green, pal[i].blue);
        } else {
          std::memcpy(&w.packed[i], &dst->colorTab[i], 4);
        }
      }
    }
  }

  dst->beginPixel(dst);
  int y = dstTop;
  for (int j = 0; j < bottom - top; ++j) {
    const int lines = stepOf(j, zoomy);
    if (lines <= 0) continue;
    const uint8_t* run = sourceRun(*src, left, top + j);
    if (!translate) {
      for (int k = 0; k < lines; ++k, ++y) dst->stretchScanLine(dst, y, dstLeft, count, run, steps);
      continue;
    }
    bool built = false;
    for (int k = 0; k < lines; ++k, ++y) {
      if (!built || w.perLine()) {
        if (!w.build(run, y)) {
          __DOV_result = grInvalidDevice;  // a pairing of depths with no translation
          y += lines - k;
          break;
        }
        built = true;
      }
      dst->putScanLine(dst, y, dstLeft, dstLeft + w.total, w.out, 0, 0);
    }
  }
  dst->endPixel(dst);
}

namespace {

// The fixed stretches: each source line written to two destination lines by `twice` when the
// formats match, else the general stretch with the given zooms.
template <class Line>
void fixedStretch(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                  int dstTop, fix32_t zoomx, const palette_t* pal, int idPal, Line line) {
  if (!idPal || !DOV_sameFormat_(*dst, *src)) {
    __EMU__stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, 0x20000, pal,
                      idPal);
    return;
  }
  if (!src->surface || right <= left) return;
  dst->beginPixel(dst);
  for (int j = 0; j < bottom - top; ++j) {
    const uint8_t* run = sourceRun(*src, left, top + j);
    line(dstTop + 2 * j, run);
    line(dstTop + 2 * j + 1, run);
  }
  dst->endPixel(dst);
}

}  // namespace

void __EMU__stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  fixedStretch(dst, src, left, top, right, bottom, dstLeft, dstTop, 0x20000, pal, idPal,
               [&](int y, const uint8_t* run) {
                 dst->stretchScanLine2x(dst, y, dstLeft, right - left, run);
               });
}

void __EMU__stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  fixedStretch(dst, src, left, top, right, bottom, dstLeft, dstTop, 0x10000, pal, idPal,
               [&](int y, const uint8_t* run) {
                 dst->putScanLine(dst, y, dstLeft, dstLeft + (right - left), run, 0, 0);
               });
}
