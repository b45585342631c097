// Basic types of the graphics library: result codes, geometry, colours, pixel formats, mode
// information, attributes and the records that the drawing, font and bitmap code share.
// The library is host code: these are native structs; only file formats fix byte layouts.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Result codes (kept in __DOV_result; messages in DOV_errorMsg).
enum DOV_resultCode : int32_t {
  grOK = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grInvalidMode = -6,
  grInvalidDriverNum = -7,
  grError = -8,
  grInvalidName = -9,
  grNoMem = -10,
  grBadMode = -11,
  grInvalidFont = -12,
  grBadFontFile = -13,
  grFontNotFound = -14,
  grInvalidVersion = -15,
  grInvalidDevice = -16,
  grInvalidDC = -17,
  grInvalidCursor = -18,
  grCursorNotFound = -19,
  grInvalidIcon = -20,
  grIconNotFound = -21,
  grInvalidBitmap = -22,
  grBitmapNotFound = -23,
  grInvalidErrorNum = -24,
  grZbufferTooBig = -25,
  grOldFontFile = -26,
  grNoEndRegion = -27,
  grNoDoubleBuff = -28,
  grNoHardwareBlt = -29,
  grNoOffscreenMem = -30,
  grInvalidPF = -31,
  grLastError = -31,
};

// ---------------------------------------------------------------------------------------------
// Geometry and colour.
struct point_t {
  int32_t x, y;
};

// Right and bottom are exclusive.
struct rect_t {
  int32_t left, top, right, bottom;
};

// A colour value in the surface's own format: an index at 1, 4 and 8 bits, packed fields above.
using color_t = uint32_t;

// 16.16 fixed point; the pixel of v is (v + 0x8000) >> 16.
using fix32_t = int32_t;

inline constexpr int DOV_fixRound(fix32_t v) { return (v + 0x8000) >> 16; }

// Colour-table entry, bytes in the order blue, green, red, alpha (the BMP file order).
struct palette_t {
  uint8_t blue, green, red, alpha;
};

// Masks are shifted down to bit 0; a position is the field's lowest bit; an adjust is the number
// of low bits dropped from an 8-bit component.
struct pixel_format_t {
  uint32_t redMask, greenMask, blueMask, rsvdMask;
  int32_t redPos, redAdjust;
  int32_t greenPos, greenAdjust;
  int32_t bluePos, blueAdjust;
  int32_t rsvdPos, rsvdAdjust;
};

// Entries of the standard pixel-format table __DOV_pixelFormats.
enum DOV_pixelFormatIndex : int {
  DOV_pf555 = 0,
  DOV_pf565 = 1,
  DOV_pfRGB24 = 2,
  DOV_pfBGR24 = 3,
  DOV_pfARGB32 = 4,
  DOV_pfABGR32 = 5,
  DOV_pfRGBA32 = 6,
  DOV_pfBGRA32 = 7,
  DOV_numPixelFormats = 8,
};

// Mode information. xRes and yRes are the largest coordinates (width - 1, height - 1).
struct gmode_t {
  int32_t xRes, yRes;
  int32_t bitsPerPixel;
  int32_t numberOfPlanes;
  color_t maxColor;
  int32_t maxPage;
  int32_t bytesPerLine;
  int32_t aspectRatio;  // pixel aspect ratio x 1000
  int32_t pageSize;
  int32_t scratch1, scratch2;
  int32_t redMaskSize, redFieldPosition;
  int32_t greenMaskSize, greenFieldPosition;
  int32_t blueMaskSize, blueFieldPosition;
  int32_t rsvdMaskSize, rsvdFieldPosition;
};

// ---------------------------------------------------------------------------------------------
// Attributes.

// 8x8 monochrome pattern: one byte per row, bit 7 the leftmost pixel.
struct pattern_t {
  uint8_t p[8];
};

// 8x8 colour pattern, row by row.
struct pixpattern_t {
  color_t p[8][8];
};

struct font_t;

struct text_settings_t {
  int32_t horizJust;  // 0 left, 1 centre, 2 right
  int32_t vertJust;   // 0 top, 1 centre, 2 bottom, other baseline
  int32_t dir;        // 0 left, 1 up, 2 right, 3 down
  int32_t szNumerx, szNumery, szDenomx, szDenomy;
  int32_t spaceExtra;
  font_t* font;
};

enum DOV_writeMode : int32_t {
  DOV_REPLACE_MODE = 0,
  DOV_AND_MODE = 1,
  DOV_OR_MODE = 2,
  DOV_XOR_MODE = 3
};
enum DOV_penStyle : int32_t {
  DOV_BITMAP_SOLID = 0,
  DOV_BITMAP_PATTERN_OPAQUE = 1,
  DOV_BITMAP_PATTERN_TRANSPARENT = 2,
  DOV_PIXMAP_PATTERN = 3,
};

struct attributes_t {
  color_t color;
  color_t backColor;
  int32_t colorMode;  // 1 = dithered colour mode
  int32_t markerSize;
  int32_t markerStyle;
  color_t markerColor;
  color_t bdrBright;
  color_t bdrDark;
  point_t CP;  // current position
  int32_t writeMode;
  int32_t penStyle;
  int32_t penHeight;  // inside a context: size - 1
  int32_t penWidth;   // inside a context: size - 1
  pattern_t penPat;
  pixpattern_t penPixPat;
  int32_t lineStyle;     // 0 solid, 1 stippled
  uint32_t lineStipple;  // low 16 bits used
  uint32_t stippleCount;
  rect_t viewPort;  // device coordinates
  point_t viewPortOrg;
  rect_t clipRect;  // viewport coordinates
  int32_t clip;
  int32_t polyType;
  text_settings_t ts;
};

// ---------------------------------------------------------------------------------------------
// Records shared by the drawing, region, font, bitmap and cursor code.

// Trapezoid block of a context: the rasteriser fills it, the trapezoid routines consume it.
struct trap_t {
  int32_t y, count;
  fix32_t x1, x2, slope1, slope2;
  int32_t z, dzdx, dzRow;
  fix32_t c1, c2, dc1, dc2;
  fix32_t r1, r2, b1, b2, g1, g2;
  fix32_t dr1, dr2, dg1, dg2, db1, db2;
};

// Arc end points reported by the last arc drawn (viewport coordinates).
struct arcCoords_t {
  int32_t x, y;
  int32_t startX, startY;
  int32_t endX, endY;
};

// Fixed-point vertex of the polygon routines.
struct fxpoint_t {
  fix32_t x, y;
};

// Region arithmetic nodes (pooled).
struct segment_t {
  segment_t* next;
  int16_t x;
};

struct span_t {
  span_t* next;
  segment_t* seg;
  int16_t y;
};

// A null span list makes the region a plain rectangle.
struct region_t {
  rect_t rect;
  span_t* spans;
};

// Scan list record built by the scan converters.
struct scanlist_t {
  int32_t top;
  int32_t length;
  int16_t* scans;
};

// Memory bitmap: one allocation holding the record, its colour data and its pixel rows.
struct bitmap_t {
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;  // 1, 4, 8, 15, 16, 24 or 32
  int32_t bytesPerLine;
  uint8_t* surface;    // top row first
  palette_t* pal;      // shallow bitmaps, or null
  pixel_format_t* pf;  // deep bitmaps, or null
};

// Icon: a 1-bit AND mask over a colour image.
struct icon_t {
  int32_t byteWidth;
  uint8_t* andMask;
  bitmap_t bitmap;
};

// Mouse cursor: two 32x32 masks, rows of 4 bytes, bit 7 the leftmost pixel.
struct cursor_t {
  uint8_t xorMask[128];
  uint8_t andMask[128];
  int32_t xHotSpot;
  int32_t yHotSpot;
};

// Loaded font. Its memory layout is the font file's (from offset 58 on), so it is fixed; the
// glyph data follows the record in the same allocation.
struct font_t {
  char name[58];
  int16_t fontType;  // 0 none, 1 vector, 2 fixed-width bitmap, 3 proportional bitmap
  int16_t maxWidth;
  int16_t maxKern;
  int16_t fontWidth;
  int16_t fontHeight;
  int16_t ascent;
  int16_t descent;
  int16_t leading;
  uint8_t width[256];
  int16_t offset[256];  // -1 marks a missing character

  static constexpr size_t kDataOffset = 842;
  static constexpr size_t kBitmapWidthOffset = 842;
  static constexpr size_t kLeftOffsetOffset = 1098;
  static constexpr size_t kGlyphBitsOffset = 1354;

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this); }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this); }
  // Vector fonts: stroke words of each glyph.
  const uint8_t* vecData() const { return bytes() + kDataOffset; }
  // Bitmap fonts.
  const uint8_t* bitmapWidth() const { return bytes() + kBitmapWidthOffset; }
  const uint8_t* leftOffset() const { return bytes() + kLeftOffsetOffset; }
  const uint8_t* glyphBits() const { return bytes() + kGlyphBitsOffset; }
};
static_assert(offsetof(font_t, fontType) == 58);
static_assert(offsetof(font_t, width) == 74);
static_assert(offsetof(font_t, offset) == 330);
static_assert(sizeof(font_t) == 842);

// Windows bitmap information header with its colour table or bit-field masks, as handed to the
// surface allocator of memory contexts.
struct dibHeader_t {
  int32_t size;
  int32_t width;
  int32_t height;  // negative: rows top down
  int16_t planes;
  int16_t bitCount;
  int32_t compression;  // 0 plain, 3 bit fields
  int32_t sizeImage;
  int32_t xPelsPerMeter, yPelsPerMeter;
  int32_t clrUsed;
  int32_t clrImportant;
  union {
    palette_t colors[256];
    uint32_t masks[3];
  };
};
