// What the 24- and 32-bit packed drivers do beyond the routines every packed depth shares: the
// frame and surface headers of each channel order, the bytes of a pixel, 3-byte stores, colour
// keys with alpha, conversions between orders and from 24-bit sources, divots, colour scans.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dov/drivers/packed/shaded.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/shaded.h"
#include "dov/translate.h"
#include "tests/dov/canvas.h"

namespace {

using dovtest::Canvas;
using dovtest::fx;

// Drives the 24- and 32-bit memory contexts from tables of cases and compares the stored pixels
// with expected words, or with what the generic emulation draws. A typical case sets the fixture's
// bits and format, opens a context, fills it with a known colour, calls a driver slot through
// __DOV_dc and reads the result back. Where a source is needed it is opened first, because the
// slots are called on the context opened last. The tests share the current context and DOV_state,
// whose g_state entry for a depth is expected to be null once its last context is gone. The format
// pointer passed around here points into the global __DOV_pixelFormats table, so nobody frees it.
const pixel_format_t* pf(int index) { return &__DOV_pixelFormats[index]; }

// ---------------------------------------------------------------------------------------------
// Frame.

TEST_F(Canvas, DeepFramesPitchesAndModeInformation) {
  // Rows are padded to a multiple of 4 bytes: 321 pixels of 3 bytes make 963, so the pitch is 964,
  // and a single pixel takes 4. At 32 bits the product is already a multiple, so 321 pixels give
  // 1284.
  struct {
    int w, bpp, format, pitch;
    uint32_t maxColor;
    int row;
  } cases[] = {
      {321, 24, DOV_pfRGB24, 964, 0xFFFFFF, DOV_ROW_PACK24},
      {320, 24, DOV_pfBGR24, 960, 0xFFFFFF, DOV_ROW_PACK24},
      {1, 24, DOV_pfRGB24, 4, 0xFFFFFF, DOV_ROW_PACK24},
      {321, 32, DOV_pfARGB32, 1284, 0xFFFFFFFF, DOV_ROW_PACK32},
      {3, 32, DOV_pfBGRA32, 12, 0xFFFFFFFF, DOV_ROW_PACK32},
  };
  for (auto& c : cases) {
    DOVDC* d = DOV_createMemoryDC(c.w, 2, c.bpp, pf(c.format));
    ASSERT_NE(d, nullptr) << c.w;
    EXPECT_EQ(d->mi.bytesPerLine, c.pitch) << c.w << " " << c.bpp;
    EXPECT_EQ(d->mi.maxColor, c.maxColor);
    EXPECT_EQ(d->mi.numberOfPlanes, 1);
    EXPECT_EQ(d->mi.aspectRatio, 1000);
    EXPECT_EQ(d->deviceType, DOV_MEMORY_DC);
    EXPECT_EQ(d->packedAccess, 1);
    EXPECT_EQ(d->v, DOV_state.g_state[c.row]);
    DOV_destroyDC(d);
    // The driver's per-depth state goes with the last context of that depth. This holds only while
    // no other context of the same depth is alive, so each case destroys its own before the next.
    EXPECT_EQ(DOV_state.g_state[c.row], nullptr);
  }
}

// A depth accepts a format by where its channels lie, not by the size in its name. ARGB32 keeps
// its colours in the low 24 bits, so it also fits 3-byte pixels, while RGBA32 has red in bits 24
// to 31, which a 3-byte pixel cannot hold.
TEST_F(Canvas, DeepPixelFormatsAreChecked) {
  struct {
    int bpp, format;
    bool ok;
  } cases[] = {
      {24, DOV_pfRGB24, true},  {24, DOV_pfBGR24, true},   {24, DOV_pfARGB32, true},
      {24, DOV_pf565, false},   {24, DOV_pfRGBA32, false}, {32, DOV_pfARGB32, true},
      {32, DOV_pfABGR32, true}, {32, DOV_pfRGBA32, true},  {32, DOV_pfBGRA32, true},
      {32, DOV_pf555, false},
  };
  for (auto& c : cases) {
    // A refused format yields a null context with the reason left in DOV_result(), so there is
    // something to destroy only on the accepted branch.
    DOVDC* d = DOV_createMemoryDC(4, 4, c.bpp, pf(c.format));
    EXPECT_EQ(d != nullptr, c.ok) << c.bpp << " " << c.format;
    if (d)
      DOV_destroyDC(d);
    else
      EXPECT_EQ(DOV_result(), grInvalidPF);
  }
  // Checked after the whole table, so the refused creations must leave no driver state behind
  // either.
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK24], nullptr);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK32], nullptr);
}

// Copy of the header last passed to the allocator, kept by value so that it can be examined after
// creation has returned.
dibHeader_t g_header;
int g_headers_kept = 0;
// Stands in for the allocateDIB seam: it records the header, counts the call, then forwards to the
// default allocator so that the context still gets a real surface.
int keepHeader(DOVDC* dc, const dibHeader_t* info) {
  ++g_headers_kept;
  g_header = *info;
  return DOV_defaultSeams().allocateDIB(dc, info);
}

TEST_F(Canvas, SurfaceHeaderOfEachChannelOrder) {
  // The seam has to be in place before the first context is created, since the header is seen only
  // while the surface is being allocated.
  DOV_state.seams.allocateDIB = keepHeader;
  struct {
    int bpp, format, compression;
    uint32_t red, green, blue;
  } cases[] = {
      {24, DOV_pfRGB24, 0, 0, 0, 0},
      {24, DOV_pfBGR24, 3, 0xFF, 0xFF00, 0xFF0000},
      {32, DOV_pfARGB32, 0, 0, 0, 0},
      {32, DOV_pfABGR32, 3, 0xFF, 0xFF00, 0xFF0000},
      {32, DOV_pfRGBA32, 3, 0xFF000000, 0xFF0000, 0xFF00},
      {32, DOV_pfBGRA32, 3, 0xFF00, 0xFF0000, 0xFF000000},
  };
  for (auto& c : cases) {
    // Cleared for each case so that values from the previous context cannot satisfy the checks
    // below.
    g_header = {};
    DOVDC* d = DOV_createMemoryDC(5, 3, c.bpp, pf(c.format));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g_header.size, 40);
    EXPECT_EQ(g_header.width, 5);
    // A negative height is how a DIB says that its rows run from the top down, so row 0 comes
    // first in memory.
    EXPECT_EQ(g_header.height, -3);
    EXPECT_EQ(g_header.bitCount, c.bpp);
    EXPECT_EQ(g_header.clrUsed, 0);
    // The size counts padded rows: 5 pixels at 24 bits are 15 bytes, padded to 16, so 3 rows give
    // 48; at 32 bits it is 20 * 3 = 60.
    EXPECT_EQ(g_header.sizeImage, d->mi.bytesPerLine * 3);
    EXPECT_EQ(g_header.compression, c.compression) << c.format;
    // Orders with blue in the lowest byte, RGB24 and ARGB32, are described by compression 0 and
    // their masks are not examined. The other orders must spell out where each channel lies, for
    // example red in 0xFF for BGR24.
    if (c.compression == 3) {
      EXPECT_EQ(g_header.masks[0], c.red) << c.format;
      EXPECT_EQ(g_header.masks[1], c.green) << c.format;
      EXPECT_EQ(g_header.masks[2], c.blue) << c.format;
    }
    DOV_destroyDC(d);
  }
}

TEST_F(Canvas, SurfaceTooLargeForTheImageSizeIsRefused) {
  DOV_state.seams.allocateDIB = keepHeader;
  // The counter is a global that other tests using keepHeader also advance, so it has to start
  // from zero here.
  g_headers_kept = 0;
  struct {
    // Both sizes pass the signed 32-bit limit of 2147483647 but would still fit in an unsigned
    // one. The first needs 90000 * 25000 = 2250000000 bytes, the second 131068 * 17000 =
    // 2228156000.
    int w, h, bpp, format;
  } cases[] = {{30000, 25000, 24, DOV_pfRGB24}, {32767, 17000, 32, DOV_pfARGB32}};
  for (auto& c : cases) {
    EXPECT_EQ(DOV_createMemoryDC(c.w, c.h, c.bpp, pf(c.format)), nullptr) << c.bpp;
    EXPECT_EQ(DOV_result(), grNoMem);
  }
  // Zero calls shows that the size is refused before the allocator is reached, not because an
  // allocation failed.
  EXPECT_EQ(g_headers_kept, 0);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK24], nullptr);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK32], nullptr);
}

TEST_F(Canvas, SlotsOfDeepContexts) {
  // BGR24 and RGBA32 are picked so that the order-specific slots must resolve to their own
  // variants, such as PACKED24BGR_rgbLine and PACKED32RGBA_rgbTrap. Slots that take a packed
  // colour, like cLine and cTrap, carry no order in their names.
  DOVDC* d24 = DOV_createMemoryDC(4, 4, 24, pf(DOV_pfBGR24));
  DOVDC* d32 = DOV_createMemoryDC(4, 4, 32, pf(DOV_pfRGBA32));
  ASSERT_TRUE(d24 && d32);
  EXPECT_EQ(d24->putImage, __EMU__putImage);
  EXPECT_EQ(d32->putImage, PACKED32_putImage);
  EXPECT_EQ(d24->getImage, __EMU__getImage);
  EXPECT_EQ(d24->solid.line, PACKED24_line);
  EXPECT_EQ(d32->patt.line, __EMU__fatPenLine);
  EXPECT_EQ(d24->fatPatt.fillRect, PACKED24_fillRect);
  EXPECT_EQ(d32->dither.trap, PACKED32_trap);
  EXPECT_EQ(d24->translateImage, PACKED24_translateImage);
  EXPECT_EQ(d32->scanRightForColor, PACKED32_scanRightForColor);
  EXPECT_EQ(d32->srcTransBlt, PACKED32_srcTransBlt);
  EXPECT_EQ(d24->getWinDC, PACKED_getWinDC);
  EXPECT_EQ(d24->setColor, DRV_setColor);
  EXPECT_EQ(d24->ellipseXor, 1);
  EXPECT_EQ(d32->ellipseXor, 1);
  EXPECT_EQ(d24->ditherPixel, PACKED24_putPixel);
  EXPECT_EQ(d32->ditherPixel, PACKED32_putPixel);
  EXPECT_EQ(d24->z16.zDitherTrap, PACKED24_zDitherTrap16);
  EXPECT_EQ(d32->z32.zDitherLine, PACKED32_zDitherLine32);
  EXPECT_EQ(d24->scanLeftWhileColor, __EMU__scanLeftWhileColor);
  EXPECT_TRUE(DRV_isMissing(d24->solid.drawRegion));
  EXPECT_TRUE(DRV_isMissing(d32->dither.drawRegion));
  EXPECT_TRUE(DRV_isStub(d32->realizePalette));
  // Shaded and z-buffered routines: the RGB ones chosen by channel order.
  EXPECT_EQ(d24->cLine, PACKED24_cLine);
  EXPECT_EQ(d24->rgbLine, PACKED24BGR_rgbLine);
  EXPECT_EQ(d32->rgbTrap, PACKED32RGBA_rgbTrap);
  EXPECT_EQ(d32->cTrap, PACKED32_cTrap);
  EXPECT_EQ(d24->z16.rgbzLine, PACKED24BGR_rgbzLine16);
  EXPECT_EQ(d32->z32.rgbzTrap, PACKED32RGBA_rgbzTrap32);
  EXPECT_EQ(d24->z32.czTrap, PACKED24_czTrap32);
  EXPECT_EQ(d32->z16.zLine, PACKED32_zLine16);
  EXPECT_EQ(d24->z16.zClear, __EMU__zClear16);
  EXPECT_EQ(d32->zBegin, __EMU__zBegin);
  EXPECT_EQ(d24->rgbTri, __EMU__rgbTri);
  EXPECT_EQ(d24->z16.zDitherLine, PACKED24_zDitherLine16);
  EXPECT_EQ(d32->z32.zDitherTrap, PACKED32_zDitherTrap32);
  // Contexts of these depths have 16- and 32-bit z-buffer routines, while the 24-bit z slot holds
  // a stub.
  for (DOVDC* d : {d24, d32}) EXPECT_TRUE(DRV_isStub(d->z24.czTrap));
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK24].record, &PACKED24_driver);
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK32].record, &PACKED32_driver);
  EXPECT_STREQ(PACKED24_driver.name, "PACK24.DRV");
  EXPECT_EQ(PACKED32_driver.detect, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Bytes of a pixel.

TEST_F(Canvas, PixelBytesOfEachOrder) {
  struct {
    int bpp, format;
    color_t colour;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // The packed colour is stored least significant byte first whatever it means.
      {24, DOV_pfRGB24, 0x112233, {0x33, 0x22, 0x11}},
      {24, DOV_pfBGR24, 0x112233, {0x33, 0x22, 0x11}},
      {32, DOV_pfARGB32, 0xFF112233, {0x33, 0x22, 0x11, 0xFF}},
      {32, DOV_pfBGRA32, 0x33221100, {0x00, 0x11, 0x22, 0x33}},
  };
  for (auto& c : cases) {
    // The fixture's depth and channel order must be set before open(), which is given only the
    // size here.
    bits = c.bpp;
    format = c.format;
    open(3, 1);
    fillAll(0);
    DOV_setColor(c.colour);
    __DOV_dc.putPixel(1, 0);
    // The length of the expected list is also the pixel size, so adding it once to the surface
    // address lands on pixel 1.
    const auto* p = static_cast<const uint8_t*>(__DOV_dc.surface) + c.bytes.size();
    EXPECT_EQ(std::vector<uint8_t>(p, p + c.bytes.size()), c.bytes) << c.format;
    EXPECT_EQ(__DOV_dc.getPixel(1, 0), c.colour);
    // The neighbours on both sides must stay zero: a store that is too wide shows up in pixel 2, a
    // misplaced one in pixel 0.
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(2, 0), 0);
  }
}

// Every drawing route of the 24-bit driver stores 3 bytes and leaves the byte after a row's
// last pixel alone, on a caller's surface whose rows have no padding.
TEST_F(Canvas, ThreeByteStoresNeverTouchAFourthByte) {
  bits = 24;
  format = DOV_pfRGB24;
  // Five pixels of 3 bytes fill the 15-byte pitch exactly, so the byte after the last pixel of the
  // last row is already outside the image.
  const int w = 5, h = 3, pitch = 15;
  // Four guard bytes follow the 45 bytes of the image. A 4-byte store at pixel (4,2), which starts
  // at offset 42, would overwrite mem[45].
  std::vector<uint8_t> mem(pitch * h + 4, 0xAA);
  DOVDC* d = DOV_createCustomDC(w, h, 24, pf(DOV_pfRGB24), pitch, mem.data());
  ASSERT_NE(d, nullptr);
  dc = d;
  DOV_makeCurrentDC(d);
  // The source has the opposite channel order, so the stretch from it has to go through a
  // conversion, not a plain row copy.
  DOVDC* src = DOV_createMemoryDC(w, h, 24, pf(DOV_pfBGR24));
  // One byte per row for three rows. A byte covers 8 pixels and the surface has 5, so the set bits
  // for columns 5 to 7 must be dropped.
  const uint8_t mono[] = {0xFF, 0xFF, 0xFF};
  // A repeat count for each source pixel: with all ones, the five pixels land on five columns.
  const uint32_t reps[] = {1, 1, 1, 1, 1};
  std::vector<uint8_t> row(w * 3, 0x5C);
  std::vector<uint8_t> divot(static_cast<size_t>(__DOV_dc.divotSize(&__DOV_dc, 0, 0, w, h)));
  struct {
    const char* what;
    // The lambdas capture nothing, which lets them convert to plain function pointers, so the
    // buffers they need are passed in as arguments.
    void (*draw)(DOVDC* src, const uint8_t* mono, const uint32_t* reps, const uint8_t* row,
                 uint8_t* divot);
  } cases[] = {
      {"pixel", [](DOVDC*, const uint8_t*, const uint32_t*, const uint8_t*,
                   uint8_t*) { __DOV_dc.putPixel(4, 2); }},
      {"span", [](DOVDC*, const uint8_t*, const uint32_t*, const uint8_t*,
                  uint8_t*) { DOV_scanLine(2, 0, 5); }},
      {"rectangle", [](DOVDC*, const uint8_t*, const uint32_t*, const uint8_t*,
                       uint8_t*) { __DOV_dc.r.fillRect(0, 0, 5, 3); }},
      {"line", [](DOVDC*, const uint8_t*, const uint32_t*, const uint8_t*,
                  uint8_t*) { __DOV_dc.r.line(fx(0), fx(0), fx(4), fx(2)); }},
      {"mono image", [](DOVDC*, const uint8_t* m, const uint32_t*, const uint8_t*,
                        uint8_t*) { __DOV_dc.putMonoImage(&__DOV_dc, 0, 0, 1, 3, m); }},
      {"stretch row", [](DOVDC*, const uint8_t*, const uint32_t* r, const uint8_t* s,
                         uint8_t*) { __DOV_dc.stretchScanLine(&__DOV_dc, 2, 0, 5, s, r); }},
      {"order-changing stretch",
       [](DOVDC* s, const uint8_t*, const uint32_t*, const uint8_t*, uint8_t*) {
         __DOV_dc.stretchBlt(&__DOV_dc, s, 0, 0, 5, 3, 0, 0, fx(1), fx(1), nullptr, 1);
       }},
      {"scan line", [](DOVDC*, const uint8_t*, const uint32_t*, const uint8_t* s,
                       uint8_t*) { __DOV_dc.putScanLine(&__DOV_dc, 2, 0, 5, s, 0, 0); }},
      {"divot",
       [](DOVDC*, const uint8_t*, const uint32_t*, const uint8_t*, uint8_t* dv) {
         // The divot must be fetched before it is put back: the save fills the buffer with the
         // header and pixels that the restore reads.
         __DOV_dc.getDivot(&__DOV_dc, 0, 0, 5, 3, dv);
         __DOV_dc.putDivot(&__DOV_dc, dv);
       }},
  };
  DOV_setColor(0x123456);
  for (auto& c : cases) {
    // The guard bytes are renewed before each route, so that a stray write is reported under the
    // route that made it and not under the ones after it.
    std::fill(mem.begin() + pitch * h, mem.end(), 0xAA);
    c.draw(src, mono, reps, row.data(), divot.data());
    for (size_t i = pitch * h; i < mem.size(); ++i) EXPECT_EQ(mem[i], 0xAA) << c.what;
  }
  // This relies on the order of the table: the scan line runs after the routes that draw in other
  // colours, and the divot that follows it writes back the same pixels.
  EXPECT_EQ(px(4, 2), 0x5C5C5C);  // the scan line wrote the last pixel
  // The divot of the whole surface stops at the row's 5 pixels instead of widening to 8.
  EXPECT_EQ(__DOV_dc.divotSize(&__DOV_dc, 0, 0, w, h), 3 * 15 + 18);
}

// ---------------------------------------------------------------------------------------------
// Colour keys.

TEST_F(Canvas, ColourKeysCompareEveryStoredByte) {
  struct {
    int bpp, format;
    color_t key;
    std::vector<uint32_t> source;
    const char* expect;  // 'k': kept destination, 'c': copied source
  } cases[] = {
      {24, DOV_pfRGB24, 0x00FF00, {0x00FF00, 0x00FF01, 0x01FF00, 0x00FF00, 0x000000}, "kcckc"},
      {24, DOV_pfRGB24, 0xFF00FF00, {0x00FF00, 0x00FE00, 0x00FF00, 0x0, 0x1}, "kckcc"},
      // The alpha byte takes part: 0xFF00FF00 is not the key 0xFF00.
      {32, DOV_pfARGB32, 0xFF00, {0xFF00FF00, 0x0000FF00, 0xFF00, 0x1FF00, 0x0}, "ckkcc"},
      {32,
       DOV_pfBGRA32,
       0xFF0000FF,
       {0xFF0000FF, 0x000000FF, 0xFF000000, 0xFF0000FF, 0x0},
       "kcckc"},
  };
  // At 24 bits the key's top byte is ignored, so 0xFF00FF00 keeps the pixels holding 0x00FF00 and
  // copies 0x00FE00. At 32 bits the same difference in the top byte is enough for the pixel to be
  // copied.
  for (auto& c : cases) {
    bits = c.bpp;
    format = c.format;
    DOVDC* src = open(5, 1);
    for (int x = 0; x < 5; ++x) setPx(x, 0, c.source[x]);
    const std::string want = c.expect;
    // Destination filled with a colour no source pixel has.
    open(5, 1);
    // The top byte is zero so that the value reads back the same from 3-byte and 4-byte pixels.
    const uint32_t back = 0x00ABCDEF;
    // Turns the row into letters to set against the expected string. A pixel that is neither the
    // background nor its own source value becomes '?', which matches no expectation, so a damaged
    // colour fails too.
    auto check = [&](const char* what) {
      std::string got;
      for (int x = 0; x < 5; ++x)
        got += px(x, 0) == back ? 'k' : px(x, 0) == c.source[x] ? 'c' : '?';
      EXPECT_EQ(got, want) << what << " " << c.format;
    };
    fillAll(back);
    __DOV_dc.srcTransBlt(&__DOV_dc, src, 0, 0, 5, 1, 0, 0, 0, c.key);
    check("blit");
    fillAll(back);
    __DOV_dc.putSrcTransparent(&__DOV_dc, 0, 0, 5, src->surface, c.key);
    check("row");
    // Destination-keyed: only pixels holding the key receive the source.
    fillAll(c.key);
    __DOV_dc.dstTransBlt(&__DOV_dc, src, 0, 0, 5, 1, 0, 0, 0, c.key);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(px(x, 0), c.source[x] & (c.bpp == 24 ? 0xFFFFFF : ~0u));
    // Now a single pixel holds the new key 7, a value that none of the sources contains, so the
    // row routine must find it among pixels already overwritten by the blit.
    setPx(2, 0, 7);
    __DOV_dc.putDstTransparent(&__DOV_dc, 0, 0, 5, src->surface, 7);
    EXPECT_EQ(px(2, 0), c.source[2] & (c.bpp == 24 ? 0xFFFFFF : ~0u));
  }
}

// ---------------------------------------------------------------------------------------------
// Conversions.

// A 24-bit RGB source pixel (red 0x11, green 0x22, blue 0x33) in each destination order, by
// every route that converts it.
TEST_F(Canvas, TwentyFourBitSourcesInEachOrder) {
  // The expected word is the stored pixel read as a number, with the byte that carries no colour
  // at zero. Red 0x11 is therefore the top byte in RGBA32 and the lowest in ABGR32.
  struct {
    int bpp, format;
    uint32_t word;
  } cases[] = {
      {32, DOV_pfARGB32, 0x00112233}, {32, DOV_pfABGR32, 0x00332211},
      {32, DOV_pfRGBA32, 0x11223300}, {32, DOV_pfBGRA32, 0x33221100},
      {24, DOV_pfRGB24, 0x112233},    {24, DOV_pfBGR24, 0x332211},
  };
  // An RGB24 pixel lies in memory with blue first, so these bytes read as 0x112233.
  const uint8_t pixel[3] = {0x33, 0x22, 0x11};
  for (auto& c : cases) {
    bits = 24;
    format = DOV_pfRGB24;
    DOVDC* src = open(2, 1);
    // Both source pixels are the same, so the two destination pixels checked below have one
    // expected value whether a route enlarges the image or copies it at its own size.
    for (int x = 0; x < 2; ++x) std::memcpy(static_cast<uint8_t*>(src->surface) + 3 * x, pixel, 3);
    bits = c.bpp;
    format = c.format;
    open(4, 2);
    struct Route {
      const char* name;
      void (*run)(DOVDC* src);
    } routes[] = {
        {"translate",
         [](DOVDC* s) {
           __DOV_dc.translateImage(&__DOV_dc, 0, 0, 2, 1, 0, 0, 0, s->surface, s->mi.bytesPerLine,
                                   24, nullptr, &s->pf);
         }},
        {"stretch 2x2",
         [](DOVDC* s) { __DOV_dc.stretchBlt2x2(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, nullptr, 1); }},
        {"stretch",
         [](DOVDC* s) {
           __DOV_dc.stretchBlt(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, fx(2), fx(2), nullptr, 1);
         }},
        {"stretch 1x2",
         [](DOVDC* s) { __DOV_dc.stretchBlt1x2(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, nullptr, 1); }},
        {"blit", [](DOVDC* s) { DOV_bitBltCoord(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, 0); }},
    };
    for (const Route& r : routes) {
      // Cleared before each route, so a route that draws nothing cannot pass on the pixels of the
      // one before.
      fillAll(0);
      r.run(src);
      EXPECT_EQ(px(0, 0), c.word) << r.name << " " << c.format;
      EXPECT_EQ(px(1, 0), c.word) << r.name << " " << c.format;
    }
  }
}

// The game's 15- and 16-bit frame doubled onto a 32-bit context of each order gives what the
// generic emulation gives, part of the frame to an offset place included.
TEST_F(Canvas, AFrameDoubledIntoThirtyTwoBitsMatchesTheEmulation) {
  for (int from : {15, 16}) {
    for (int to : {DOV_pfARGB32, DOV_pfABGR32, DOV_pfRGBA32, DOV_pfBGRA32}) {
      SCOPED_TRACE(std::to_string(from) + " bits to format " + std::to_string(to));
      bits = 32;
      format = to;
      // The third argument gives the source its own depth; bits and format stay set for the 32-bit
      // destination opened further down.
      DOVDC* src = open(13, 5, from);
      // A fixed seed makes the picture repeatable. The generator's upper 16 bits are used because
      // the low bits of such a sequence repeat after short periods.
      uint32_t x = 0x2545F491u;
      for (int yy = 0; yy < 5; ++yy)
        for (int xx = 0; xx < 13; ++xx) setPx(xx, yy, (x = x * 1664525u + 1013904223u) >> 16);
      DOVDC* emu = DOV_createMemoryDC(30, 12, 32, &__DOV_pixelFormats[to]);
      ASSERT_NE(emu, nullptr);
      std::memset(emu->surface, 0x5A, static_cast<size_t>(emu->mi.bytesPerLine) * 12);
      // The source part is 11 by 4 pixels, so it covers 22 by 8 at (3,2), up to column 24 and row
      // 9. That leaves a border on all sides of the 30 by 12 surface.
      __EMU__stretchBlt2x2(emu, src, 1, 1, 12, 5, 3, 2, nullptr, 1);
      open(30, 12);
      // This is the same filler the emulated surface received, so the row comparison also covers
      // the border: a pixel written outside the target shows as a difference.
      fillAll(0x5A5A5A5Au);
      __DOV_dc.stretchBlt2x2(&__DOV_dc, src, 1, 1, 12, 5, 3, 2, nullptr, 1);
      const DOVDC& d = live();
      for (int yy = 0; yy < 12; ++yy)
        ASSERT_EQ(std::memcmp(static_cast<const uint8_t*>(d.surface) + yy * d.mi.bytesPerLine,
                              static_cast<const uint8_t*>(emu->surface) + yy * emu->mi.bytesPerLine,
                              30 * 4),
                  0)
            << "row " << yy;
      // This context was created directly, not through open(), and is released before the next
      // pair of formats.
      DOV_destroyDC(emu);
    }
  }
}

// Copies between contexts of one depth and different channel orders keep the colours.
TEST_F(Canvas, SameDepthCopiesConvertBetweenOrders) {
  // Stored and expected words hold the same colour: 0x11223300 in RGBA32 and 0x00332211 in ABGR32
  // are both red 0x11, green 0x22, blue 0x33. Where the two orders agree the word must arrive
  // whole, the 0xAA in its top byte included.
  struct {
    int bpp, from, to;
    uint32_t stored, expect;
  } cases[] = {
      {24, DOV_pfRGB24, DOV_pfBGR24, 0x112233, 0x332211},
      {24, DOV_pfBGR24, DOV_pfBGR24, 0x112233, 0x112233},
      {32, DOV_pfARGB32, DOV_pfBGRA32, 0x00112233, 0x33221100},
      {32, DOV_pfRGBA32, DOV_pfABGR32, 0x11223300, 0x00332211},
      {32, DOV_pfABGR32, DOV_pfABGR32, 0xAA112233, 0xAA112233},
  };
  for (auto& c : cases) {
    bits = c.bpp;
    format = c.from;
    DOVDC* src = open(2, 1);
    setPx(0, 0, c.stored);
    setPx(1, 0, c.stored);
    format = c.to;
    open(4, 2);
    using Run = void (*)(DOVDC*);
    const std::pair<const char*, Run> routes[] = {
        {"1x2",
         [](DOVDC* s) { __DOV_dc.stretchBlt1x2(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, nullptr, 1); }},
        {"2x2",
         [](DOVDC* s) { __DOV_dc.stretchBlt2x2(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, nullptr, 1); }},
        {"zoom",
         [](DOVDC* s) {
           __DOV_dc.stretchBlt(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, fx(2), fx(2), nullptr, 1);
         }},
        {"blit", [](DOVDC* s) { DOV_bitBltCoord(&__DOV_dc, s, 0, 0, 2, 1, 0, 0, 0); }},
    };
    for (auto& [name, run] : routes) {
      fillAll(0);
      run(src);
      EXPECT_EQ(px(0, 0), c.expect) << name << " " << c.from << "->" << c.to;
      EXPECT_EQ(px(1, 0), c.expect) << name << " " << c.from << "->" << c.to;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Divots and colour scans.

TEST_F(Canvas, DeepDivotsAlignAndRestore) {
  // At 24 bits a divot is widened to groups of 4 pixels, which are 12 bytes or three whole 32-bit
  // words. Columns 5 to 6 become 4 to 7, and 3 to 8 become 0 to 11. At 32 bits a pixel is a word
  // already, so the columns stay as asked; right is exclusive, lastCol is not.
  struct {
    int bpp, format, left, right, firstCol, lastCol;
  } cases[] = {
      {24, DOV_pfRGB24, 5, 7, 4, 7},
      {24, DOV_pfBGR24, 3, 9, 0, 11},
      {24, DOV_pfRGB24, 4, 8, 4, 7},
      {32, DOV_pfARGB32, 3, 8, 3, 7},
      {32, DOV_pfBGRA32, 1, 2, 1, 1},
      {24, DOV_pfRGB24, 9, 12, 8, 11},  // pitch 36: the row holds 12 pixels, no more
  };
  for (auto& c : cases) {
    bits = c.bpp;
    format = c.format;
    open(12, 3);
    // With 12 columns and a step of 16 per row, the values 1 to 44 are all different and never
    // zero, so a shifted pixel or one left cleared is noticed.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 12; ++x) setPx(x, y, static_cast<uint32_t>(y * 16 + x + 1));
    const int32_t size = __DOV_dc.divotSize(&__DOV_dc, c.left, 1, c.right, 3);
    const int bytes = c.bpp / 8;
    // Rows times widened width plus 18 fixed bytes: for the first case 2 * 4 * 3 + 18 = 42.
    EXPECT_EQ(size, 2 * (c.lastCol - c.firstCol + 1) * bytes + 18) << c.left;
    std::vector<uint8_t> divot(static_cast<size_t>(size));
    __DOV_dc.getDivot(&__DOV_dc, c.left, 1, c.right, 3, divot.data());
    // The divot begins with its row width in bytes, its row count and the offset of its first
    // pixel from the start of the surface. The fields are copied out because a byte buffer should
    // not be read through wider pointers.
    uint16_t bw, rows;
    uint32_t offset;
    std::memcpy(&bw, divot.data(), 2);
    std::memcpy(&rows, divot.data() + 2, 2);
    std::memcpy(&offset, divot.data() + 4, 4);
    EXPECT_EQ(bw, (c.lastCol - c.firstCol + 1) * bytes);
    EXPECT_EQ(rows, 2);
    // The divot starts on row 1, hence one pitch plus the aligned column: 36 + 4 * 3 = 48 in the
    // first case.
    EXPECT_EQ(offset, static_cast<uint32_t>(__DOV_dc.mi.bytesPerLine + c.firstCol * bytes));
    fillAll(0);
    __DOV_dc.putDivot(&__DOV_dc, divot.data());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 12; ++x) {
        // The restored area is the widened one, not the one asked for. There is no lower bound to
        // test because the divot's bottom, 3, is also the end of the surface.
        const bool in = y >= 1 && x >= c.firstCol && x <= c.lastCol;
        EXPECT_EQ(px(x, y), in ? y * 16 + x + 1 : 0) << c.left << " " << x << "," << y;
      }
  }
}

// Colour searches along row y of the current context, each from x.
enum Scan { kLeftFor, kLeftWhile, kRightFor, kRightWhile };
// The column in expect is the first one that ends the search, the starting column included. A
// search that runs off the row gives -1 on the left and the row's width on the right.
struct ScanCase {
  Scan scan;
  int x;
  color_t colour;
  int expect;
};

void expectScans(int y, std::initializer_list<ScanCase> cases) {
  const DOVDC& d = __DOV_dc;
  for (const ScanCase& c : cases) {
    // Picks one of the four search slots of the current context, so the routine tested is the one
    // the driver installed for that depth.
    const auto scan = c.scan == kLeftFor     ? d.scanLeftForColor
                      : c.scan == kLeftWhile ? d.scanLeftWhileColor
                      : c.scan == kRightFor  ? d.scanRightForColor
                                             : d.scanRightWhileColor;
    EXPECT_EQ(scan(c.x, y, c.colour), c.expect)
        << d.mi.bitsPerPixel << " bits, red at " << d.pf.redPos << ": search " << c.scan << " from "
        << c.x << " for " << c.colour;
  }
}

TEST_F(Canvas, ThirtyTwoBitColourScansCompareWholeWords) {
  bits = 32;
  format = DOV_pfARGB32;
  open(6, 1);
  // Pixels 1 and 2 differ only in their top byte. The leftward run of 2 starting at column 2 must
  // therefore stop at column 1, and a search for 0xFF000002 must pass over the plain 2s.
  const uint32_t row[6] = {1, 0xFF000002, 2, 3, 2, 2};
  for (int x = 0; x < 6; ++x) setPx(x, 0, row[x]);
  expectScans(0, {{kLeftFor, 5, 3, 3},
                  {kLeftFor, 2, 3, -1},
                  {kLeftFor, 5, 0xFF000002, 1},
                  {kLeftWhile, 5, 2, 3},
                  {kLeftWhile, 2, 2, 1},
                  {kRightFor, 0, 3, 3},
                  {kRightFor, 4, 3, 6},
                  {kRightWhile, 4, 2, 6},
                  {kRightWhile, 0, 1, 1}});
}

// At 24 bits the searches are the software rasteriser's, comparing the pixel's three bytes:
// a colour with bits above them set matches nothing. The row ends at the last pixel.
TEST_F(Canvas, TwentyFourBitColourScans) {
  for (int f : {DOV_pfRGB24, DOV_pfBGR24}) {
    bits = 24;
    format = f;
    open(6, 2);
    EXPECT_EQ(__DOV_dc.scanRightForColor, __EMU__scanRightForColor);
    // The pixels go into the second row, so the searches must also apply the pitch, which is 20
    // bytes for 18 bytes of pixels. A miss to the right has to give 6 and not run on into the
    // padding.
    const uint32_t row[6] = {0x010203, 0xFF0002, 0x000002, 0x030000, 0x000002, 0x000002};
    for (int x = 0; x < 6; ++x) setPx(x, 1, row[x]);
    expectScans(1, {{kLeftFor, 5, 0x030000, 3},
                    {kLeftFor, 2, 0x030000, -1},
                    {kLeftFor, 5, 0xFF0002, 1},
                    {kLeftFor, 5, 0x01000002, -1},
                    {kLeftWhile, 5, 2, 3},
                    {kLeftWhile, 2, 2, 1},
                    {kRightFor, 0, 0x030000, 3},
                    {kRightFor, 4, 0x030000, 6},
                    {kRightFor, 0, 0x010203, 0},
                    {kRightWhile, 4, 2, 6},
                    {kRightWhile, 0, 0x010203, 1}});
    // The context is detached before it is destroyed, so that it is not still the current one when
    // the next order is opened.
    DOV_makeCurrentDC(nullptr);
    DOV_destroyDC(dc);
  }
}

TEST_F(Canvas, ThirtyTwoBitPutImageCopiesWords) {
  bits = 32;
  format = DOV_pfRGBA32;
  open(4, 2);
  // The rectangle takes columns 1 and 2 of both rows and places them at column 2. Values 1 and 4
  // are left out, and the last argument, 12, is the image's row length of three 4-byte pixels.
  const uint32_t image[2][3] = {{1, 2, 3}, {4, 5, 6}};
  __DOV_dc.putImage(&__DOV_dc, 1, 0, 3, 2, 2, 0, 0, image, 12);
  EXPECT_EQ(show({{2, 'b'}, {3, 'c'}, {5, 'e'}, {6, 'f'}}), "..bc|..ef");
}

}  // namespace

namespace {

// The 32-bit driver converts 15/16-bit images itself (the frame surface's depth): every value
// comes out as the generic translation gives it, in every order, whatever the row's length.
TEST_F(Canvas, SixteenBitImagesConvertAsTheGenericTranslation) {
  for (int srcFormat : {DOV_pf565, DOV_pf555}) {
    const int srcBits = srcFormat == DOV_pf565 ? 16 : 15;
    // All 65536 values of a 16-bit word appear once, so at 15 bits the words with the unused top
    // bit set are compared as well.
    std::vector<uint16_t> image(256 * 256);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint16_t>(i);
    for (int to : {DOV_pfARGB32, DOV_pfABGR32, DOV_pfRGBA32, DOV_pfBGRA32}) {
      DOVDC* fast = DOV_createMemoryDC(256, 256, 32, pf(to));
      DOVDC* slow = DOV_createMemoryDC(256, 256, 32, pf(to));
      ASSERT_TRUE(fast && slow);
      // Starting at column 3 leaves 253 pixels a row, which is not a multiple of 2 or 4, so a loop
      // working on groups of pixels must also finish an odd remainder.
      for (int left : {0, 3}) {
        // Both surfaces get the same filler because the whole memory is compared. From column 3
        // the last three columns should not be drawn, and a stray write there would differ.
        std::memset(fast->surface, 0x77, static_cast<size_t>(fast->mi.bytesPerLine) * 256);
        std::memset(slow->surface, 0x77, static_cast<size_t>(slow->mi.bytesPerLine) * 256);
        fast->translateImage(fast, left, 0, 256, 256, 0, 0, 0, image.data(), 512, srcBits,
                             fast->colorTab, pf(srcFormat));
        __EMU__translateImage(slow, left, 0, 256, 256, 0, 0, 0, image.data(), 512, srcBits,
                              slow->colorTab, pf(srcFormat));
        EXPECT_EQ(std::memcmp(fast->surface, slow->surface,
                              static_cast<size_t>(fast->mi.bytesPerLine) * 256),
                  0)
            << srcBits << " bits into " << to << " from column " << left;
      }
      // A spot check of the widening: 5:6:5 white (drawn from column 3 at x 252) is 0xF8,
      // 0xFC, 0xF8.
      if (srcFormat == DOV_pf565 && to == DOV_pfBGRA32) {
        // The surface still holds the pass that started at column 3, so column 252 of the last row
        // comes from image column 255, value 0xFFFF. Five bits of ones shifted up by 3 give 0xF8
        // and six shifted by 2 give 0xFC: the low bits stay zero and are not filled by repetition.
        EXPECT_EQ(static_cast<const uint32_t*>(fast->surface)[255 * 256 + 252], 0xF8FCF800u);
      }
      DOV_destroyDC(fast);
      DOV_destroyDC(slow);
    }
  }
}

}  // namespace
