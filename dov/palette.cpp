// Palettes of device contexts, colour lookup and halftoning.
#include "dov/palette.h"

#include <cstdlib>
#include <cstring>

#include "dov/dov.h"
#include "dov/internal.h"
#include "dov/translate.h"

namespace {

// Palette contexts (1, 4 and 8 bits) keep palette_t entries; the others keep packed pixels.
bool isPaletteDC(const DOVDC& d) { return d.mi.maxColor < 256; }

// In a context with packed pixels a table slot holds a whole pixel in the bytes of a palette_t.
// Copying with memcpy reads it without breaking aliasing or alignment rules; storeWord is the
// inverse.
color_t tableWord(const palette_t& p) {
  color_t c;
  std::memcpy(&c, &p, sizeof c);
  return c;
}

void storeWord(palette_t& p, color_t c) { std::memcpy(&p, &c, sizeof c); }

// Clamps a range of colour-table entries to the table.
bool clampRange(int& numColors, int& startIndex) {
  // Entries below zero are cut from the count: 10 colours from -3 become 7 colours from 0.
  if (startIndex < 0) {
    numColors += startIndex;
    startIndex = 0;
  }
  // 10 colours from 250 become 6. A start of 256 or more leaves a count of zero or less, which
  // callers take as nothing to do.
  if (numColors > 256 - startIndex) numColors = 256 - startIndex;
  return numColors > 0;
}

// Sum of absolute differences, at most 765 for 8-bit components. The alpha byte takes no part.
int distance(const palette_t& a, int red, int green, int blue) {
  return std::abs(red - a.red) + std::abs(green - a.green) + std::abs(blue - a.blue);
}

int nearest(const palette_t* pal, int n, int red, int green, int blue) {
  // The starting value lies above 765, so for 8-bit components entry 0 is taken at first. An empty
  // palette gives index 0.
  int best = 0x7FFF, index = 0;
  for (int i = 0; i < n; ++i) {
    const int d = distance(pal[i], red, green, blue);
    // Strictly nearer only: the lowest index wins a tie.
    if (d < best) {
      best = d;
      index = i;
    }
  }
  return index;
}

}  // namespace

color_t DOV_realColor(const DOVDC* dc, int color) {
  const DOVDC& d = DOV_live_(dc);
  // Palette contexts draw with the index itself, so it passes through unless colorMode is 1.
  // Otherwise the low eight bits select the entry, so index 300 reads entry 44.
  if (!d.colorTab || (isPaletteDC(d) && d.a.colorMode != 1)) return static_cast<color_t>(color);
  return tableWord(d.colorTab[color & 0xFF]);
}

color_t DOV_rgbColor(const DOVDC* dc, int red, int green, int blue) {
  const DOVDC& d = DOV_live_(dc);
  // The search covers maxColor + 1 entries: 16 when maxColor is 15, 256 when it is 255. Contexts
  // with packed pixels, or with colorMode 1, skip it and pack the components directly.
  if (isPaletteDC(d) && d.a.colorMode != 1) {
    if (!d.colorTab) return 0;
    return static_cast<color_t>(
        nearest(d.colorTab, static_cast<int>(d.mi.maxColor) + 1, red, green, blue));
  }
  return DOV_packColor(&d.pf, red, green, blue);
}

void DOV_setColorRGB(int red, int green, int blue) {
  __DOV_dc.setColor(DOV_rgbColor(&__DOV_dc, red, green, blue));
}

void DOV_setColorCI(int index) { __DOV_dc.setColor(DOV_realColor(&__DOV_dc, index)); }

// Changes the table only; DOV_realizePalette passes it on to the context. Packed-pixel contexts
// convert here, once, so DOV_realColor can return the stored word as it is.
void DOV_setPaletteEntry(DOVDC* dc, int entry, int red, int green, int blue) {
  const DOVDC& d = DOV_live_(dc);
  if (!d.colorTab || entry < 0 || entry > 255) return;
  if (isPaletteDC(d))
    d.colorTab[entry] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green),
                         static_cast<uint8_t>(red), 0};
  else
    storeWord(d.colorTab[entry], DOV_packColor(&d.pf, red, green, blue));
}

void DOV_getPaletteEntry(const DOVDC* dc, int entry, uint8_t* red, uint8_t* green, uint8_t* blue) {
  const DOVDC& d = DOV_live_(dc);
  // The outputs are written on this path too, so the caller gets black rather than unset values.
  if (!d.colorTab || entry < 0 || entry > 255) {
    *red = *green = *blue = 0;
    return;
  }
  if (isPaletteDC(d)) {
    const palette_t& p = d.colorTab[entry];
    *red = p.red;
    *green = p.green;
    *blue = p.blue;
  } else {
    DOV_unpackColor(&d.pf, tableWord(d.colorTab[entry]), red, green, blue);
  }
}

void DOV_setPalette(DOVDC* dc, const palette_t* pal, int numColors, int startIndex) {
  const DOVDC& d = DOV_live_(dc);
  if (!d.colorTab || !pal || !clampRange(numColors, startIndex)) return;
  for (int i = startIndex; i < startIndex + numColors; ++i) {
    // pal is indexed by table entry, not from zero: 4 colours from 16 read pal[16] to pal[19].
    // DOV_getPalette writes with the same indexing.
    const palette_t& p = pal[i];
    if (isPaletteDC(d)) {
      // The table's alpha byte is kept clear so that tables compare equal by their colours;
      // the caller's palette is left as it is.
      d.colorTab[i] = {p.blue, p.green, p.red, 0};
    } else {
      storeWord(d.colorTab[i], DOV_packColor(&d.pf, p.red, p.green, p.blue));
    }
  }
}

void DOV_getPalette(const DOVDC* dc, palette_t* pal, int numColors, int startIndex) {
  const DOVDC& d = DOV_live_(dc);
  if (!d.colorTab || !pal || !clampRange(numColors, startIndex)) return;
  for (int i = startIndex; i < startIndex + numColors; ++i) {
    if (isPaletteDC(d)) {
      pal[i] = d.colorTab[i];
    } else {
      uint8_t r, g, b;
      DOV_unpackColor(&d.pf, tableWord(d.colorTab[i]), &r, &g, &b);
      pal[i] = {b, g, r, 0};
    }
  }
}

int DOV_getPaletteSize(const DOVDC* dc) { return DOV_paletteSize_(&DOV_live_(dc)); }

void DOV_getDefaultPalette(DOVDC* dc, palette_t* pal) {
  DOVDC& d = DOV_live_(dc);
  const palette_t* def = d.getDefaultPalette(&d);
  // The caller's array must have room for DOV_paletteSize_ entries.
  if (def && pal) std::memcpy(pal, def, sizeof(palette_t) * DOV_paletteSize_(&d));
}

void DOV_setDefaultPalette(DOVDC* dc) {
  DOVDC& d = DOV_live_(dc);
  const palette_t* def = d.getDefaultPalette(&d);
  if (def) DOV_setPalette(dc, def, DOV_paletteSize_(&d), 0);
}

void DOV_realizePalette(DOVDC* dc, int numColors, int startIndex, int waitVRT) {
  DOVDC& d = DOV_live_(dc);
  if (!isPaletteDC(d) || !d.colorTab || !clampRange(numColors, startIndex)) return;
  // The driver gets the start of the table together with startIndex, not a pointer already moved
  // to the first entry.
  d.realizePalette(&d, d.colorTab, numColors, startIndex, waitVRT);
}

// Replaces the palette of an 8-bit surface and translates its pixels, with the old colours as the
// source palette. xRes and yRes hold the last coordinates, hence the + 1 on both sizes.
void DOV_mapToPalette(DOVDC* dc, const palette_t* pal) {
  DOVDC& d = DOV_live_(dc);
  if (DOV_surfaceAccessType(&d) == 0 || !d.surface || d.mi.bitsPerPixel != 8)
    DOV_fatalError("DOV_mapToPalette() only works on 8 bit linear access DC's");
  palette_t old[256];
  // Must come before DOV_setPalette overwrites the table, because the translation needs the
  // colours the existing indices stood for.
  DOV_getPalette(dc, old, 256, 0);
  DOV_setPalette(dc, pal, 256, 0);
  DOV_realizePalette(dc, 256, 0, 0);
  // Row by row through the scratch buffer, so reading and writing one surface is safe.
  __DOV_translate8to8(&d, 0, 0, d.mi.xRes + 1, d.mi.yRes + 1, 0, 0, DOV_REPLACE_MODE, d.surface,
                      d.mi.bytesPerLine, old);
}

int DOV_closestColor_(palette_t color, const palette_t* pal, int n) {
  return nearest(pal, n, color.red, color.green, color.blue);
}

// Two null tables count as equal, one null does not. The alpha bytes are compared too, so they
// must match as well as the colours.
bool DOV_samePalette_(const palette_t* a, const palette_t* b, int n) {
  if (a == b) return true;
  if (!a || !b) return false;
  return std::memcmp(a, b, sizeof(palette_t) * static_cast<size_t>(n)) == 0;
}

void DOV_getHalfTonePalette(palette_t* pal) {
  std::memcpy(pal, __DOV_halftonePal.data(), sizeof(palette_t) * 256);
}

// Red 100 is level 1 with remainder 49. At x 1, y 0 the threshold is 25, so it rises to level 2
// and, with green and blue 0, gives index 22; at x 0, y 7 the threshold is 50 and the index is 21.
uint8_t DOV_halfTonePixel(int x, int y, int red, int green, int blue) {
  // Matrix row from x, column from y.
  return DOV_halfToneIndex_(red & 0xFF, green & 0xFF, blue & 0xFF,
                            __DOV_dither8x8[(x & 7) * 8 + (y & 7)]);
}

namespace {

// 100 is 12 remainder 4, so thresholds 0 to 3 give 13 and 4 to 7 give 12, averaging 12.5. From 249
// on the remainder is 0, which keeps the result within 31.
int level8(int c, int d) { return __DOV_div8[c] + (d < __DOV_mod8[c] ? 1 : 0); }

}  // namespace

uint16_t DOV_halfTonePixel555(int x, int y, int red, int green, int blue) {
  // Here the row comes from y and the column from x, the other way round from DOV_halfTonePixel.
  const int d = __DOV_dither4x4[(y & 3) * 4 + (x & 3)];
  return static_cast<uint16_t>(level8(red & 0xFF, d) << 10 | level8(green & 0xFF, d) << 5 |
                               level8(blue & 0xFF, d));
}

uint16_t DOV_halfTonePixel565(int x, int y, int red, int green, int blue) {
  const int d = __DOV_dither4x4[(y & 3) * 4 + (x & 3)];
  const int g = green & 0xFF;
  // Green has six bits and steps of 4, so the threshold is halved to 0 to 3. 102 is 25 remainder
  // 2: thresholds 0 to 3 give 26, 4 to 7 give 25.
  const int g6 = __DOV_div4[g] + (d / 2 < __DOV_mod4[g] ? 1 : 0);
  return static_cast<uint16_t>(level8(red & 0xFF, d) << 11 | g6 << 5 | level8(blue & 0xFF, d));
}
