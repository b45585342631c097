// 15/16-bit packed-pixel drawing routines. A pixel is one 16-bit word; the routines move words
// and never look inside them, except the conversions from 24-bit sources. The bodies are shared
// with the deeper depths (depth.h).
#include "dov/drivers/packed/depth.h"
#include "dov/drivers/packed/packed.h"
#include "dov/drivers/packed/shaded.h"

namespace {
using D16 = packed::Depth<packed::Pix16>;
}  // namespace

// Draws on 15- and 16-bit surfaces by binding the shared depth bodies to 16-bit pixels and adding
// the copies that depend on the source format. PACKED16_initInternal stores the routines in a
// context's slots, and later calls arrive through those. Each copy first compares the source
// format with the destination: equal depths move words unchanged, 24-bit sources with red in the
// high byte go through to555 or to565 where the routine handles them, and the rest falls back to
// the __EMU__ software version with the same arguments.
DOV_PACKED_SHARED_ROUTINES(16, D16)
DOV_PACKED_WORD_ROUTINES(16, D16)

// ---------------------------------------------------------------------------------------------
// Stretching and 24-bit sources.

namespace {

uint16_t to555(const uint8_t* p) { return PACKED_bgrTo555(p); }
uint16_t to565(const uint8_t* p) { return PACKED_bgrTo565(p); }

// 15 and 16 bits count as different depths although both use 16-bit words, because their channel
// layouts differ and a plain word copy would give wrong colours.
bool sameDepth(const DOVDC* a, const DOVDC* b) { return a->mi.bitsPerPixel == b->mi.bitsPerPixel; }

// A 24-bit source laid out blue, green, red in memory.
bool bgr24(int bitsPerPixel, const pixel_format_t* pf) {
  // A null format or red at bit 0 answers false, which sends the caller to the software path.
  return bitsPerPixel == 24 && pf && pf->redPos != 0;
}

}  // namespace

void PACKED16_stretchScan(uint16_t* dst, const uint16_t* src, int count, const uint32_t* repeats) {
  D16::stretchScan(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(src), 2, count,
                   repeats, D16::same);
}

// No context is passed, so the caller settles the destination layout by choosing this routine or
// PACKED16_stretchScan24. The 3 is the source pixel's size in bytes.
void PACKED15_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  D16::stretchScan(reinterpret_cast<uint8_t*>(dst), src, 3, count, repeats, to555);
}

void PACKED16_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  D16::stretchScan(reinterpret_cast<uint8_t*>(dst), src, 3, count, repeats, to565);
}

void PACKED16_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  // Even 24-bit sources take the software path here, unlike in the 2x2 and general stretches.
  if (!sameDepth(dst, src)) {
    __EMU__stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
    return;
  }
  D16::copyTwoRows(dst, src, left, top, right, bottom, dstLeft, dstTop);
}

void PACKED16_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (sameDepth(dst, src))
    D16::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 2, D16::same);
  else if (bgr24(src->mi.bitsPerPixel, &src->pf))
    D16::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 3,
                    dst->mi.bitsPerPixel == 15 ? to555 : to565);
  else
    __EMU__stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
}

void PACKED16_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal) {
  const int sbpp = src->mi.bitsPerPixel;
  const bool fromBgr = bgr24(sbpp, &src->pf);
  // A 15-bit source on a 16-bit destination passes the first test but fails the second, so it is
  // emulated. A blue-first 24-bit source skips the depth comparison, since it is converted anyway.
  if (!(sbpp == 15 || sbpp == 16 || fromBgr) || (!fromBgr && !sameDepth(dst, src))) {
    __EMU__stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, pal,
                      idPal);
    return;
  }
  if (!fromBgr)
    D16::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 2,
                     D16::same);
  else
    D16::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 3,
                     dst->mi.bitsPerPixel == 15 ? to555 : to565);
}

void PACKED16_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  // Only 24-bit images are converted here; a 16-bit image goes to the software translation even
  // when the surface is 16-bit too.
  if (!bgr24(bitsPerPixel, pf)) {
    __EMU__translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                          bitsPerPixel, pal, pf);
    return;
  }
  D16::convertRows(dc, left, top, right, bottom, dstLeft, dstTop, surface, bytesPerLine, 3,
                   dc->mi.bitsPerPixel == 15 ? to555 : to565);
}

// ---------------------------------------------------------------------------------------------
// Slot installation.

void PACKED16_initInternal(DOVDC* dc) {
  packed::installShared16(dc);
  packed::installWords16(dc);
  dc->stretchBlt1x2 = PACKED16_stretchBlt1x2;
  dc->stretchBlt2x2 = PACKED16_stretchBlt2x2;
  dc->stretchBlt = PACKED16_stretchBlt;
  PACKED_missingRoutines_(dc);
  PACKED16_installShaded(dc);
  // Slots are plain pointers and the last store wins, so keep this order when adding routines.
  dc->translateImage = PACKED16_translateImage;
}
