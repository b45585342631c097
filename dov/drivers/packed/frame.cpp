// The packed-pixel memory driver frame for 8, 15/16, 24 and 32 bits per pixel: driver records,
// mode information, the shared driver state, surfaces and the common operation slots.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "dov/drivers/packed/packed.h"
#include "dov/emulate/ellipse.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/polygon.h"
#include "dov/emulate/shaded.h"
#include "dov/emulate/text.h"
#include "dov/internal.h"
#include "dov/translate.h"

const driverRecord_t PACKED8_driver = DOV_makeDriverRecord(
    "PACK8.DRV", "8 bit packed pixel memory driver", 0, nullptr, PACKED8_initDriver);
const driverRecord_t PACKED16_driver = DOV_makeDriverRecord(
    "PACK16.DRV", "15/16 bit packed pixel memory driver", 0, nullptr, PACKED16_initDriver);
const driverRecord_t PACKED24_driver = DOV_makeDriverRecord(
    "PACK24.DRV", "24 bit packed pixel memory driver", 0, nullptr, PACKED24_initDriver);
const driverRecord_t PACKED32_driver = DOV_makeDriverRecord(
    "PACK32.DRV", "32 bit packed pixel memory driver", 0, nullptr, PACKED32_initDriver);

int PACKED_bytesPerLine(int bitsPerPixel, int xRes) {
  switch (bitsPerPixel) {
    case 1: return ((xRes + 8) / 8 + 3) & ~3;
    case 4: return ((xRes + 2) / 2 + 3) & ~3;
    case 8: return (xRes + 4) & ~3;
    case 15:
    case 16: return ((xRes + 1) * 2 + 3) & ~3;
    case 32: return (xRes + 1) * 4;
    default: return ((xRes + 1) * ((bitsPerPixel + 7) / 8) + 3) & ~3;
  }
}

namespace {

void destroy(DOVDC* dc, int row) {
  DOV_zRelease_(dc);  // a shared buffer stays for its other users
  DOV_releaseDriverState_(dc, row);
  DOV_state.seams.freeDIB(dc);
}

void destroy8(DOVDC* dc) { destroy(dc, DOV_ROW_PACK8); }
void destroy16(DOVDC* dc) { destroy(dc, DOV_ROW_PACK16); }
void destroy24(DOVDC* dc) { destroy(dc, DOV_ROW_PACK24); }
void destroy32(DOVDC* dc) { destroy(dc, DOV_ROW_PACK32); }

// Bit-field masks of the deep formats whose layout is not the plain one (red above green above
// blue from bit 0): none for the plain layout.
bool deepMasks(const pixel_format_t& pf, int bits, uint32_t masks[3]) {
  if (bits == 24 ? pf.redPos == 16 : pf.redPos == 16 && pf.rsvdPos == 24) return false;
  masks[0] = 0xFFu << pf.redPos;
  masks[1] = 0xFFu << pf.greenPos;
  masks[2] = 0xFFu << pf.bluePos;
  return true;
}

bool allocateSurface(DOVDC* dc) {
  dibHeader_t h{};
  h.size = 40;
  h.width = dc->mi.xRes + 1;
  h.height = -(dc->mi.yRes + 1);
  h.planes = 1;
  const int bits = dc->mi.bitsPerPixel;
  h.bitCount = static_cast<int16_t>(bits == 8 ? 8 : bits == 15 ? 16 : bits);
  // The image size field is 32 bits: a surface too large for it is refused.
  const int64_t image = static_cast<int64_t>(dc->mi.bytesPerLine) * (dc->mi.yRes + 1);
  if (dc->mi.bytesPerLine <= 0 || image > INT32_MAX) {
    __DOV_result = grNoMem;
    return false;
  }
  h.sizeImage = static_cast<int32_t>(image);
  if (bits == 24 || bits == 32) {
    if (deepMasks(dc->pf, bits, h.masks)) h.compression = 3;
  } else if (bits == 8) {
    h.compression = 0;
    h.clrUsed = 256;
  } else if (dc->mi.bitsPerPixel == 16) {
    h.compression = 3;
    h.masks[0] = 0xF800;
    h.masks[1] = 0x07E0;
    h.masks[2] = 0x001F;
  }
  if (DOV_state.seams.allocateDIB(dc, &h)) return true;
  __DOV_result = grNoMem;
  return false;
}

void commonSlots(DOVDC* dc) {
  dc->getWinDC = PACKED_getWinDC;
  dc->getDefaultPalette = DRV_getDefaultPalette;
  DRV_useDefaultAttributeSlots(dc);  // each depth then sets its own colour handlers
}

// Shared steps of both depths once the mode information is written.
int finishInit(DOVDC* dc, int row, void (*destroyFn)(DOVDC*), void (*initInternal)(DOVDC*)) {
  dc->deviceType = DOV_MEMORY_DC;
  dc->v->destroy = destroyFn;
  initInternal(dc);
  // A caller's surface keeps the caller's pitch (the natural one when none was given).
  if (dc->surface) {
    if (dc->mi.bytesPerLine <= 0)
      dc->mi.bytesPerLine = PACKED_bytesPerLine(dc->mi.bitsPerPixel, dc->mi.xRes);
    return 1;
  }
  // A pitch past 32 bits is refused with the surface (its size test sees a pitch of 0).
  const int64_t pitch =
      (static_cast<int64_t>(dc->mi.xRes) + 1) * ((dc->mi.bitsPerPixel + 7) / 8) + 3;
  dc->mi.bytesPerLine =
      pitch > INT32_MAX ? 0 : PACKED_bytesPerLine(dc->mi.bitsPerPixel, dc->mi.xRes);
  if (allocateSurface(dc)) return 1;
  // The context is not kept: give back its reference on the shared state.
  DOV_releaseDriverState_(dc, row);
  dc->v = nullptr;
  return 0;
}

void standardModeInfo(gmode_t& mi) {
  mi.numberOfPlanes = 1;
  mi.maxPage = 0;
  mi.aspectRatio = 1000;
}

}  // namespace

int PACKED8_initDriver(DOVDC* dc, int, int, void*, int, int, int) {
  if (!DOV_attachDriverState_(dc, DOV_ROW_PACK8)) return 0;
  gmode_t& mi = dc->mi;
  standardModeInfo(mi);
  mi.maxColor = 255;
  mi.redMaskSize = 8;
  mi.redFieldPosition = 16;
  mi.greenMaskSize = 8;
  mi.greenFieldPosition = 8;
  mi.blueMaskSize = 8;
  mi.blueFieldPosition = 0;
  mi.rsvdMaskSize = 0;
  mi.rsvdFieldPosition = 0;
  // An 8-bit pixel is an index: the pixel format only packs the RGB colour of the dithered
  // colour mode, which the dithering routines read with red in bits 16-23. A caller's format
  // (or none) would leave that colour in the wrong places (or black).
  DOV_computePF_(dc);
  commonSlots(dc);
  dc->setColor = PACKED8_setColor;
  dc->setBackColor = PACKED8_setBackColor;
  dc->realizePalette = PACKED8_realizePalette;
  return finishInit(dc, DOV_ROW_PACK8, destroy8, PACKED8_initInternal);
}

int PACKED16_initDriver(DOVDC* dc, int, int, void*, int, int, int) {
  const pixel_format_t& want =
      __DOV_pixelFormats[dc->mi.bitsPerPixel == 15 ? DOV_pf555 : DOV_pf565];
  if (dc->pf.redPos != want.redPos || dc->pf.greenPos != want.greenPos ||
      dc->pf.bluePos != want.bluePos) {
    __DOV_result = grInvalidPF;
    return 0;
  }
  if (!DOV_attachDriverState_(dc, DOV_ROW_PACK16)) return 0;
  gmode_t& mi = dc->mi;
  standardModeInfo(mi);
  mi.maxColor = mi.bitsPerPixel == 15 ? 32767 : 65535;
  commonSlots(dc);
  return finishInit(dc, DOV_ROW_PACK16, destroy16, PACKED16_initInternal);
}

namespace {

// The index four times over, so that fills store whole words; in dithering mode the colour is
// an RGB value that the dithering routines take apart, so it is kept whole.
color_t packed8Colour(color_t color) {
  if (__DOV_dc.a.colorMode == 1) return color;
  const color_t c = color & 0xFF;
  return c | c << 8 | c << 16 | c << 24;
}

// The context's red, green and blue positions are those of one of the standard formats.
bool oneOf(const DOVDC* dc, std::initializer_list<int> formats) {
  for (int f : formats) {
    const pixel_format_t& want = __DOV_pixelFormats[f];
    if (dc->pf.redPos == want.redPos && dc->pf.greenPos == want.greenPos &&
        dc->pf.bluePos == want.bluePos)
      return true;
  }
  return false;
}

int initDeep(DOVDC* dc, int row, uint32_t maxColor, void (*destroyFn)(DOVDC*),
             void (*initInternal)(DOVDC*)) {
  if (!DOV_attachDriverState_(dc, row)) return 0;
  standardModeInfo(dc->mi);
  dc->mi.maxColor = maxColor;
  commonSlots(dc);
  return finishInit(dc, row, destroyFn, initInternal);
}

}  // namespace

int PACKED24_initDriver(DOVDC* dc, int, int, void*, int, int, int) {
  if (!oneOf(dc, {DOV_pfRGB24, DOV_pfBGR24})) {
    __DOV_result = grInvalidPF;
    return 0;
  }
  return initDeep(dc, DOV_ROW_PACK24, 0xFFFFFF, destroy24, PACKED24_initInternal);
}

int PACKED32_initDriver(DOVDC* dc, int, int, void*, int, int, int) {
  if (!oneOf(dc, {DOV_pfARGB32, DOV_pfABGR32, DOV_pfRGBA32, DOV_pfBGRA32})) {
    __DOV_result = grInvalidPF;
    return 0;
  }
  return initDeep(dc, DOV_ROW_PACK32, 0xFFFFFFFF, destroy32, PACKED32_initInternal);
}

void PACKED_missingRoutines_(DOVDC* dc) {
  DOV_setDrawRegionVecs_(dc, DRV_missing);
  // Copies out of video memory belong to a hardware blitter.
  dc->bitBltOff = DRV_missing;
  dc->srcTransBltOff = DRV_missing;
  dc->dstTransBltOff = DRV_missing;
  dc->bitBltLin = DRV_missing;
  dc->srcTransBltLin = DRV_missing;
  dc->dstTransBltLin = DRV_missing;
}

void PACKED_softwareShapes_(DOVDC* dc) {
  DOV_setFillEllipseVecs_(dc, __EMU__fillEllipse);
  DOV_setEllipseArcVecs_(dc, __EMU__ellipseArc);
  DOV_setFillEllipseArcVecs_(dc, __EMU__fillEllipseArc);
  for (rvecs_t* g : {&dc->fatSolid, &dc->fatRopSolid, &dc->fatPatt, &dc->fatColorPatt}) {
    g->ellipse = __EMU__fatPenEllipse;
    g->ellipseArc = __EMU__fatPenEllipseArc;
  }
  dc->complexPolygon = __EMU__complexPolygon;
  dc->polygon = dc->ditherPolygon = __EMU__polygon;
  dc->tri = dc->ditherTri = __EMU__tri;
  dc->quad = dc->ditherQuad = __EMU__quad;
}

void PACKED_softwareImages_(DOVDC* dc) {
  dc->getImage = __EMU__getImage;
  dc->getDivot = __EMU__getDivot;
  dc->putDivot = __EMU__putDivot;
  dc->stretchBlt1x2 = __EMU__stretchBlt1x2;
  dc->stretchBlt2x2 = __EMU__stretchBlt2x2;
  dc->stretchBlt = __EMU__stretchBlt;
  dc->stippleLine = __EMU__stippleLine;
  dc->getArcCoords = __EMU__getArcCoords;
  dc->drawStrBitmap = __EMU__drawStrBitmap;
  dc->drawCharVec = __EMU__drawCharVec;
  dc->translateImage = __EMU__translateImage;
  dc->bitBlt = __EMU__bitBlt;
  dc->srcTransBlt = __EMU__srcTransBlt;
  dc->dstTransBlt = __EMU__dstTransBlt;
  dc->scanRightForColor = __EMU__scanRightForColor;
  dc->scanLeftForColor = __EMU__scanLeftForColor;
  dc->scanRightWhileColor = __EMU__scanRightWhileColor;
  dc->scanLeftWhileColor = __EMU__scanLeftWhileColor;
}

void PACKED8_setColor(color_t color) {
  __DOV_dc.intColor = packed8Colour(color);
  __DOV_dc.a.color = color;
}

void PACKED8_setBackColor(color_t color) {
  __DOV_dc.intBackColor = packed8Colour(color);
  __DOV_dc.a.backColor = color;
}

void PACKED8_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int) {
  palette_t local[256];
  std::memcpy(local, pal, sizeof local);
  if (!__DOV_fullScreen) DOV_state.seams.desktopPalette(local);
  if (index < 0 || index >= 256 || num <= 0) return;
  if (num > 256 - index) num = 256 - index;
  if (__DOV_bltType == 0 || (__DOV_bltType == 1 && dc->hwnd))
    DOV_state.seams.setDIBColorTable(dc, index, num, local + index);
}

void PACKED_putMouseImage_(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* andMask, const uint8_t* xorMask, color_t color,
                           DOV_putMonoImage_t putMono) {
  const color_t savedColor = dc->intColor;
  const int savedMode = dc->a.writeMode;
  const rect_t savedClip = dc->clipRectDev;
  dc->clipRectDev = {0, 0, dc->mi.xRes + 1, dc->mi.yRes + 1};
  dc->intColor = 0;
  dc->a.writeMode = DOV_REPLACE_MODE;
  putMono(dc, x, y, byteWidth, height, andMask);
  dc->intColor = color;
  dc->a.writeMode = DOV_XOR_MODE;
  putMono(dc, x, y, byteWidth, height, xorMask);
  dc->intColor = savedColor;
  dc->a.writeMode = savedMode;
  dc->clipRectDev = savedClip;
}
