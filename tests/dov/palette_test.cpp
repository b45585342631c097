// Palettes, colour lookup and the halftone palette with its tables.
#include <cstring>

#include "tests/dov/soft.h"

namespace {

using dovtest::Pixels;

using dovtest::rgb;

// Checks the halftone palette, its tables and the pixels made from them against literal values,
// then the closest-colour search and the calls that load, read, realize and remap a colour table.
// The halftone and search tests need no context; the others build one with the fixture's soft() or
// mem() and look straight into its colorTab. Hooks installed by a test report through file-level
// globals, so a test sets those up before it relies on them. Whole entries are compared over all
// four bytes, so a stray alpha fails just as a wrong colour does.
bool same(const palette_t& a, const palette_t& b) { return std::memcmp(&a, &b, 4) == 0; }

// ---------------------------------------------------------------------------------------------
// Halftone palette and tables.

TEST(Halftone, PaletteOutsideTheCube) {
  const palette_t low[20] = {
      rgb(0, 0, 0),     rgb(0, 0, 168),    rgb(0, 168, 0),    rgb(0, 168, 168),
      rgb(168, 0, 0),   rgb(168, 0, 168),  rgb(168, 84, 0),   rgb(168, 168, 168),
      rgb(84, 84, 84),  rgb(84, 84, 252),  rgb(84, 252, 84),  rgb(84, 252, 252),
      rgb(252, 84, 84), rgb(252, 84, 252), rgb(252, 252, 84), rgb(252, 252, 252),
      rgb(0, 0, 0),     rgb(20, 20, 20),   rgb(32, 32, 32),   rgb(44, 44, 44)};
  // The last eight repeat low[8] to low[15], so indices 248 to 255 show the same colours as 8 to
  // 15.
  const palette_t high[20] = {
      rgb(64, 64, 44),  rgb(60, 64, 44),   rgb(52, 64, 44),   rgb(48, 64, 44),
      rgb(44, 64, 44),  rgb(44, 64, 48),   rgb(44, 64, 52),   rgb(44, 64, 60),
      rgb(44, 64, 64),  rgb(44, 60, 64),   rgb(44, 52, 64),   rgb(44, 48, 64),
      rgb(84, 84, 84),  rgb(84, 84, 252),  rgb(84, 252, 84),  rgb(84, 252, 252),
      rgb(252, 84, 84), rgb(252, 84, 252), rgb(252, 252, 84), rgb(252, 252, 252)};
  palette_t pal[256];
  DOV_getHalfTonePalette(pal);
  // The 256 entries split into 20 fixed ones, a 6x6x6 cube of 216 and 20 more fixed ones, which
  // puts the upper block at 20 + 216 = 236.
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(same(pal[i], low[i])) << i;
    EXPECT_TRUE(same(pal[236 + i], high[i])) << 236 + i;
  }
}

TEST(Halftone, PaletteCube) {
  palette_t pal[256];
  DOV_getHalfTonePalette(pal);
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) {
        // Red varies fastest, then green, then blue. Index 51 is 20 + 1 + 6 * 5, so red 1, green
        // 5, blue 0.
        const int i = 20 + r + 6 * g + 36 * b;
        palette_t want = rgb(51 * r, 51 * g, 51 * b);
        // By the formula these two would be (51, 255, 0) and (0, 255, 51); the palette holds pure
        // green in both places.
        if (i == 51 || i == 86) want = rgb(0, 255, 0);
        // The same for blue: (51, 0, 255) at 201 and (0, 51, 255) at 206 give way to pure blue.
        if (i == 201 || i == 206) want = rgb(0, 0, 255);
        EXPECT_TRUE(same(pal[i], want)) << i;
      }
  EXPECT_TRUE(same(pal[20], rgb(0, 0, 0)));
  EXPECT_TRUE(same(pal[235], rgb(255, 255, 255)));
  EXPECT_TRUE(same(pal[50], rgb(0, 255, 0)));  // neighbour of a replaced cell keeps its colour
  EXPECT_TRUE(same(pal[51], rgb(0, 255, 0)));
  EXPECT_TRUE(same(pal[52], rgb(102, 255, 0)));
}

TEST(Halftone, DivisionTables) {
  for (int c = 0; c < 256; ++c) {
    // Dividing by 51 maps a channel to a cube level 0 to 5, and 255 gives exactly 5 with remainder
    // 0, so full intensity never needs rounding up.
    EXPECT_EQ(__DOV_div51[c], c / 51) << c;
    EXPECT_EQ(__DOV_mod51[c], c % 51) << c;
    EXPECT_EQ(__DOV_div8[c], c / 8) << c;
    // Above 248 the quotient is already 31, the top 5-bit level. A true remainder, such as 2 for
    // 250, could let dithering raise it to 32 and spill into the next field, so the table holds 0.
    EXPECT_EQ(__DOV_mod8[c], c >= 249 ? 0 : c % 8) << c;
    EXPECT_EQ(__DOV_div4[c], c / 4) << c;
    // The same guard for 6-bit green, whose top level 63 starts at 252.
    EXPECT_EQ(__DOV_mod4[c], c >= 253 ? 0 : c % 4) << c;
  }
  const uint8_t mul6[] = {0, 6, 12, 18, 24, 30};
  const uint8_t mul36[] = {0, 36, 72, 108, 144, 180};
  // These factors turn green and blue levels into offsets within the cube; level 5 of each gives
  // 30 + 180.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(__DOV_mul6[i], mul6[i]);
    EXPECT_EQ(__DOV_mul36[i], mul36[i]);
  }
  // The remainders that keep full intensity in range.
  EXPECT_EQ(__DOV_mod8[248], 0);
  EXPECT_EQ(__DOV_mod8[250], 0);
  EXPECT_EQ(__DOV_mod8[247], 7);
  EXPECT_EQ(__DOV_mod4[252], 0);
  EXPECT_EQ(__DOV_mod4[254], 0);
  EXPECT_EQ(__DOV_mod4[251], 3);
}

TEST(Halftone, DitherMatrices) {
  // Thresholds run from 0 to 50, within the range of a remainder by 51; those of the 4x4 matrix
  // run from 0 to 7, matching a remainder by 8.
  const uint8_t d8[64] = {0, 38, 9,  47, 2, 40, 11, 50, 25, 12, 35, 22, 27, 15, 37, 24,
                          6, 44, 3,  41, 8, 47, 5,  43, 31, 19, 28, 15, 34, 21, 31, 18,
                          1, 39, 11, 49, 0, 39, 10, 48, 27, 14, 36, 23, 26, 13, 35, 23,
                          7, 46, 4,  43, 7, 45, 3,  42, 33, 20, 30, 17, 32, 19, 29, 16};
  const uint8_t d4[16] = {0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2};
  for (int i = 0; i < 64; ++i) EXPECT_EQ(__DOV_dither8x8[i], d8[i]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(__DOV_dither4x4[i], d4[i]) << i;
}

TEST(Halftone, Pixels) {
  // Level 5 in each channel: 20 + 5 + 30 + 180 = 235.
  EXPECT_EQ(DOV_halfTonePixel(0, 0, 255, 255, 255), 235);
  EXPECT_EQ(DOV_halfTonePixel(5, 3, 0, 0, 0), 20);
  EXPECT_EQ(DOV_halfTonePixel(2, 7, 255, 0, 0), 25);  // red level 5, remainder 0: everywhere
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(DOV_halfTonePixel555(x, y, 255, 255, 255), 0x7FFF);
      EXPECT_EQ(DOV_halfTonePixel565(x, y, 255, 255, 255), 0xFFFF);
      // 250 and 253 both have quotient 31 and a zeroed remainder, so no threshold can push either
      // channel past 31.
      EXPECT_EQ(DOV_halfTonePixel555(x, y, 250, 0, 253), 31 << 10 | 31);
    }
  // Mid grey: level 2 with remainder 26; level 3 where the threshold is below 26. The 8x8
  // threshold comes from row x, column y.
  const int grey[8] = {0, 25, 6, 31, 1, 27, 7, 33};  // thresholds of column 0, rows 0..7
  for (int x = 0; x < 8; ++x) {
    const int level = grey[x] < 26 ? 3 : 2;
    // Equal levels in all channels advance the index by 1 + 6 + 36 = 43 a step, so grey is 149 at
    // level 3 and 106 at level 2.
    EXPECT_EQ(DOV_halfTonePixel(x, 0, 128, 128, 128), 20 + 43 * level) << x;
    // The matrix repeats every 8 pixels both ways, so moving by (8, 8) must not change the result.
    EXPECT_EQ(DOV_halfTonePixel(x + 8, 8, 128, 128, 128), 20 + 43 * level) << x;
  }
  EXPECT_EQ(DOV_halfTonePixel(0, 1, 128, 128, 128), 20 + 43 * 2);  // threshold 38
  // 5:5:5 from the 4x4 matrix, row y, column x: 100 = 12 * 8 + 4.
  const int t4[4] = {0, 4, 1, 5};
  for (int x = 0; x < 4; ++x) {
    const int v = t4[x] < 4 ? 13 : 12;
    EXPECT_EQ(DOV_halfTonePixel555(x, 0, 100, 100, 100), v << 10 | v << 5 | v) << x;
  }
  // 5:6:5 green compares half the threshold with c mod 4: 101 = 25 * 4 + 1.
  EXPECT_EQ(DOV_halfTonePixel565(0, 0, 0, 101, 0), 26 << 5);  // threshold 0: 0 < 1
  EXPECT_EQ(DOV_halfTonePixel565(1, 0, 0, 101, 0), 25 << 5);  // threshold 4: 2 < 1 is false
  EXPECT_EQ(DOV_halfTonePixel565(2, 0, 0, 101, 0), 26 << 5);  // threshold 1: 0 < 1
}

// ---------------------------------------------------------------------------------------------
// Colour lookup.

TEST(ClosestColor, LowestIndexWinsATie) {
  // Distance is the sum of the absolute channel differences: (6, 5, 0) is 4 + 5 = 9 from entry 1
  // and 6 + 5 = 11 from entry 2.
  const palette_t pal[4] = {rgb(0, 0, 0), rgb(10, 0, 0), rgb(0, 10, 0), rgb(10, 10, 0)};
  EXPECT_EQ(DOV_closestColor_(rgb(5, 5, 0), pal, 4), 0);  // all four at distance 10
  EXPECT_EQ(DOV_closestColor_(rgb(6, 5, 0), pal, 4), 1);  // 1 and 3 at 9: the lower
  EXPECT_EQ(DOV_closestColor_(rgb(5, 6, 0), pal, 4), 2);
  // The exact match at index 3 lies outside the count, leaving entries 1 and 2 tied at 10.
  EXPECT_EQ(DOV_closestColor_(rgb(10, 10, 0), pal, 3), 1);  // only the first three searched
  // With no entries to search the answer is 0.
  EXPECT_EQ(DOV_closestColor_(rgb(1, 1, 1), pal, 0), 0);
}

TEST_F(Pixels, RgbColorOnPaletteAndDirectContexts) {
  DOVDC* d8 = soft(4, 4, 8);
  palette_t* tab = d8->colorTab;
  // Black everywhere else means that only a search reaching the very last entry can find the exact
  // match.
  for (int i = 0; i < 256; ++i) tab[i] = rgb(0, 0, 0);
  tab[255] = rgb(200, 100, 50);
  EXPECT_EQ(DOV_rgbColor(d8, 200, 100, 50), 255u);  // the only exact match is the last entry
  tab[7] = rgb(100, 100, 100);
  tab[9] = rgb(100, 100, 100);
  EXPECT_EQ(DOV_rgbColor(d8, 100, 101, 100), 7u);  // equal distance: lower index
  // Dithered colour mode packs, as direct contexts do.
  d8->a.colorMode = 1;
  d8->pf = __DOV_pixelFormats[DOV_pfRGB24];
  EXPECT_EQ(DOV_rgbColor(d8, 1, 2, 3), 0x010203u);
  DOVDC* d16 = mem(4, 4);
  EXPECT_EQ(DOV_rgbColor(d16, 255, 255, 255), 0xFFFFu);
  // 5:6:5 drops the low 3, 2 and 3 bits, so 8, 4 and 8 are the smallest values that set a bit in
  // each field.
  EXPECT_EQ(DOV_rgbColor(d16, 8, 4, 8), (1u << 11) | (1u << 5) | 1u);
}

TEST_F(Pixels, PaletteSizes) {
  struct {
    // The size is 2 to the power of the depth up to 8 bits and stays at 256 for the deeper
    // contexts.
    int bpp;
    int size;
  } cases[] = {{1, 2}, {4, 16}, {8, 256}, {16, 256}, {32, 256}};
  for (auto& c : cases) EXPECT_EQ(DOV_getPaletteSize(soft(2, 2, c.bpp)), c.size) << c.bpp;
}

TEST_F(Pixels, DirectContextsKeepPackedValues) {
  DOVDC* d = mem(4, 4);
  palette_t pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = rgb(i, 255 - i, i / 2);
  DOV_setPalette(d, pal, 256, 0);
  for (int i : {0, 1, 100, 255}) {
    uint32_t word;
    // The entry of a direct context is a packed pixel value rather than four channel bytes, so it
    // is read back as one word.
    std::memcpy(&word, &d->colorTab[i], 4);
    EXPECT_EQ(word, DOV_packColor(&d->pf, i, 255 - i, i / 2)) << i;
  }
  uint8_t r, g, b;
  DOV_setPaletteEntry(d, 3, 255, 255, 255);
  DOV_getPaletteEntry(d, 3, &r, &g, &b);
  // Unpacking shifts the field back without filling the low bits: 31 << 3 is 248, and 63 << 2 is
  // 252 for green.
  EXPECT_EQ(r, 248);
  EXPECT_EQ(g, 252);
  EXPECT_EQ(b, 248);
  palette_t back[256]{};
  // The arguments are a count, then a first index; the one entry lands at back[100], not back[0].
  DOV_getPalette(d, back, 1, 100);
  EXPECT_TRUE(same(back[100], rgb(96, 152, 48)));  // 100, 155, 50 through 5:6:5
  // Index colours of a direct context are its colour-table entries.
  DOV_makeCurrentDC(d);
  DOV_setColorCI(3);
  EXPECT_EQ(DOV_getColor(), 0xFFFFu);
  DOV_setColorRGB(0, 255, 0);
  EXPECT_EQ(DOV_getColor(), 0x07E0u);
  EXPECT_EQ(DOV_realColor(d, 3), 0xFFFFu);
}

// The hook is a plain function pointer and cannot carry test state, so its calls are recorded in
// globals.
int g_realized = 0;
const palette_t* g_realizedPal = nullptr;
int g_realizedArgs[3];
void recordRealize(DOVDC*, palette_t* pal, int num, int index, int waitVRT) {
  ++g_realized;
  g_realizedPal = pal;
  g_realizedArgs[0] = num;
  g_realizedArgs[1] = index;
  g_realizedArgs[2] = waitVRT;
}

TEST_F(Pixels, RealizeOnlyOnPaletteContexts) {
  g_realized = 0;
  DOVDC* d16 = soft(2, 2, 16, &__DOV_pixelFormats[DOV_pf565]);
  // Installed on the 16-bit context as well, so that a call passed on by mistake would be counted.
  d16->realizePalette = recordRealize;
  DOV_realizePalette(d16, 256, 0, 0);
  EXPECT_EQ(g_realized, 0);
  DOVDC* d8 = soft(2, 2, 8);
  d8->realizePalette = recordRealize;
  DOV_realizePalette(d8, 16, 8, 1);
  ASSERT_EQ(g_realized, 1);
  // The hook gets the start of the whole table, with the first index passed separately.
  EXPECT_EQ(g_realizedPal, d8->colorTab);
  EXPECT_EQ(g_realizedArgs[0], 16);
  EXPECT_EQ(g_realizedArgs[1], 8);
  EXPECT_EQ(g_realizedArgs[2], 1);
  DOV_realizePalette(d8, 100, 200, 0);  // cut to the table
  // Only 256 - 200 = 56 entries remain from index 200.
  EXPECT_EQ(g_realizedArgs[0], 56);
}

TEST_F(Pixels, PaletteRangesUseTheSameIndices) {
  DOVDC* d = soft(2, 2, 8);
  palette_t pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = rgb(i, 1, 2);
  pal[20].alpha = 0x55;
  DOV_setPalette(d, pal, 16, 16);
  EXPECT_TRUE(same(d->colorTab[16], rgb(16, 1, 2)));
  EXPECT_TRUE(same(d->colorTab[20], rgb(20, 1, 2)));    // the table's alpha stays clear
  EXPECT_EQ(pal[20].alpha, 0x55);                       // and the caller's is left alone
  EXPECT_TRUE(same(d->colorTab[32], rgb(32, 32, 32)));  // beyond the range: unchanged
  palette_t out[256];
  // A filler value shows which entries the call writes; 15 and 32 lie just outside the range 16 to
  // 31.
  std::memset(out, 0xEE, sizeof out);
  DOV_getPalette(d, out, 16, 16);
  EXPECT_EQ(out[15].red, 0xEE);
  EXPECT_TRUE(same(out[16], rgb(16, 1, 2)));
  EXPECT_TRUE(same(out[31], rgb(31, 1, 2)));
  EXPECT_EQ(out[32].red, 0xEE);
  // Ranges past the table are cut, bad entries ignored.
  DOV_setPalette(d, pal, 300, 250);
  EXPECT_TRUE(same(d->colorTab[255], rgb(255, 1, 2)));
  // Valid indices are 0 to 255, so these are the nearest bad ones on either side.
  DOV_setPaletteEntry(d, 256, 1, 2, 3);
  DOV_setPaletteEntry(d, -1, 1, 2, 3);
}

palette_t g_default[256];
palette_t* defaultPalette(DOVDC*) { return g_default; }

TEST_F(Pixels, DefaultPalette) {
  for (int i = 0; i < 256; ++i) g_default[i] = rgb(255 - i, i, 7);
  DOVDC* d = soft(2, 2, 4);
  palette_t out[256]{};
  DOV_getDefaultPalette(d, out);  // the stub gives none: nothing copied
  EXPECT_TRUE(same(out[0], rgb(0, 0, 0)));
  d->getDefaultPalette = defaultPalette;
  DOV_getDefaultPalette(d, out);
  EXPECT_TRUE(same(out[15], rgb(240, 15, 7)));
  EXPECT_TRUE(same(out[16], rgb(0, 0, 0)));  // a 4-bit palette has 16 entries
  DOV_setDefaultPalette(d);
  EXPECT_TRUE(same(d->colorTab[3], rgb(252, 3, 7)));
  // Loading stops after 16 entries too, so this one keeps the grey it had before.
  EXPECT_TRUE(same(d->colorTab[16], rgb(16, 16, 16)));
}

TEST_F(Pixels, MapToPaletteRemapsEveryPixel) {
  DOVDC* d = soft(3, 2, 8);
  palette_t* tab = d->colorTab;
  tab[1] = rgb(255, 0, 0);
  tab[2] = rgb(0, 0, 250);
  tab[3] = rgb(10, 10, 10);
  const uint8_t before[6] = {1, 2, 3, 3, 2, 1};
  // Three pixels to a row, giving 1 2 3 above 3 2 1.
  for (int i = 0; i < 6; ++i) setPx(d, i % 3, i / 3, before[i]);
  palette_t pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = rgb(128, 128, 128);
  pal[9] = rgb(0, 0, 255);
  pal[40] = rgb(250, 0, 0);
  pal[41] = rgb(250, 0, 0);  // a tie: the lower index
  pal[77] = rgb(0, 0, 0);
  DOV_mapToPalette(d, pal);
  // Each pixel's old colour is looked up in the new palette: 1 is 5 away from entry 40 (hex 28), 2
  // is 5 away from entry 9, and 3 is 30 away from black at 77 (hex 4d).
  EXPECT_EQ(dump(d), "28 9 4d|4d 9 28");
  // The new palette is loaded as well; remapped pixels would show wrong colours under the old
  // table.
  EXPECT_TRUE(same(d->colorTab[9], rgb(0, 0, 255)));
}

TEST_F(Pixels, MapToPaletteRefusesOtherContexts) {
  palette_t pal[256]{};
  DOVDC* d = mem(4, 4);
  EXPECT_THROW(DOV_mapToPalette(d, pal), dovtest::FatalError);
  EXPECT_NE(
      dovtest::lastBoxText().find("DOV_mapToPalette() only works on 8 bit linear access DC's"),
      std::string::npos);
}

}  // namespace
