// The DirectDraw display drivers: mode offers from the display's mode list, page counts,
// driver classes, display contexts with one to three pages and flipping, the pixel format of
// the display, 8-bit palettes, locks around every pixel access, hardware fills, failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dov/drivers/packed/packed.h"
#include "dov/drivers/win/ddraw.h"
#include "tests/dov/fullscreen_fixture.h"

namespace {

using namespace fstest;
using Mode = vz::platform::ddraw::DisplayMode;

// Tests reach the library through the fixture: start() leaves the mode list ready, and display()
// goes on to a current context with the given number of pages. Tests that loop over display
// settings call freshLibrary() first in each round, then configure, register and detect in that
// order, because the offers come from the display as detection finds it.
class DDrawDriver : public FullScreen {};

// Walks the byte list up to its 0xFF end mark, so an empty list gives false. Callers run detection
// first, since that is what settles the offers.
bool offered(int mode) {
  for (const uint8_t* m = DOV_availableModes(); *m != 0xFF; ++m)
    if (*m == mode) return true;
  return false;
}

TEST_F(DDrawDriver, DefaultModeListOffersTheGamesModes) {
  ASSERT_TRUE(start(42));
  for (int mode : {42, 27, 49, 34, 41, 26, 11, 12, 19}) {
    EXPECT_TRUE(offered(mode)) << mode;
    // Eight is the cap on pages, reached here by the 640x480 modes as well as the small ones.
    EXPECT_EQ(DOV_availablePages(mode), 8) << mode;
  }
  EXPECT_FALSE(offered(44));  // no 320x480 mode in the list
  EXPECT_TRUE(offered(72));   // the display's 320x240 32-bit mode
  EXPECT_STREQ(DOV_modeDriverName(42), "DDRAW16.DRV");
  EXPECT_STREQ(DOV_modeDriverName(72), "DDRAW32.DRV");
  EXPECT_STREQ(DOV_modeDriverName(12), "DDRAW8.DRV");
  EXPECT_EQ(__DOV_driverId, DOV_grDDRAWACCEL);
}

// The drivers this build registers and the modes they offer on the default display: only
// depths whose drawing routines are complete.
TEST_F(DDrawDriver, RegisteredDriversAndOfferedModes) {
  DOV_registerAllDispDrivers(false, true, true);  // as the program registers with "Use FsDirect"
  ASSERT_TRUE(start(42));
  std::vector<std::string> registered;
  // A row counts only when it is both registered and has a record, and the names come out in table
  // order, so moving a row in the table changes the expected list.
  for (const driverTableRow_t& row : __DOV_driverTable)
    if (row.registered && row.record) registered.push_back(row.record->name);
  EXPECT_EQ(registered,
            (std::vector<std::string>{"PACK1.DRV", "PACK4.DRV", "PACK8.DRV", "PACK16.DRV",
                                      "PACK24.DRV", "PACK32.DRV", "VGAX.DRV", "VGA8.DRV",
                                      "DDRAW8.DRV", "DDRAW16.DRV", "DDRAW24.DRV", "DDRAW32.DRV"}));
  std::vector<std::string> offers;
  for (const uint8_t* m = DOV_availableModes(); *m != 0xFF; ++m)
    offers.push_back(std::string(DOV_modeName(*m)) + " " + DOV_modeDriverName(*m));
  // The order matters as well as the content: modes run by depth, then by size. DDRAW24.DRV is
  // registered above but has no line here, so a registered driver need not offer a mode.
  const std::vector<std::string> expect = {
      "320 x 200 SVGA 256 color DDRAW8.DRV",  "320 x 240 SVGA 256 color DDRAW8.DRV",
      "640 x 480 SVGA 256 color DDRAW8.DRV",  "320 x 200 SVGA 32k color DDRAW16.DRV",
      "320 x 240 SVGA 32k color DDRAW16.DRV", "640 x 480 SVGA 32k color DDRAW16.DRV",
      "320 x 200 SVGA 64k color DDRAW16.DRV", "320 x 240 SVGA 64k color DDRAW16.DRV",
      "640 x 480 SVGA 64k color DDRAW16.DRV", "320 x 200 SVGA 4G color DDRAW32.DRV",
      "320 x 240 SVGA 4G color DDRAW32.DRV",  "640 x 480 SVGA 4G color DDRAW32.DRV",
      "1024 x 768 SVGA 4G color DDRAW32.DRV",
  };
  EXPECT_EQ(offers, expect);
}

TEST_F(DDrawDriver, ModeOffersFollowTheConfiguredList) {
  // Each case gives the display's whole mode list, then modes that must and must not be offered.
  // Depth has to match exactly at this stage: a 320x240 15-bit display offers 27 but not 42,
  // although both are 320x240.
  struct Case {
    std::vector<Mode> modes;
    std::vector<int> on, off;
  } cases[] = {
      {{{320, 240, 16}}, {42}, {27, 41, 49}},
      {{{320, 240, 15}, {640, 480, 16}}, {27, 49}, {42, 34}},
      {{{320, 480, 16}, {320, 480, 15}, {320, 200, 8}}, {44, 29, 11}, {42, 27}},
      {{{320, 240, 16, true}, {640, 480, 16}}, {49}, {42}},  // planar modes are skipped
  };
  for (const Case& c : cases) {
    freshLibrary();
    configure(c.modes);
    // Driver -1 asks for detection, and the mode passed as -1 must come back untouched: detection
    // fills the offer list without choosing a mode.
    int driver = -1, mode = -1;
    DOV_registerAllDispDrivers(false, true, false);
    DOV_detectGraph(&driver, &mode);
    EXPECT_EQ(mode, -1);
    for (int m : c.on) EXPECT_TRUE(offered(m)) << m;
    for (int m : c.off) EXPECT_FALSE(offered(m)) << m;
  }
}

TEST_F(DDrawDriver, PagesAreWhatDisplayMemoryHoldsAtMostEight) {
  // A 320x240 16-bit page takes 196,608 bytes (rounded to 64K); 8,192 bytes stay with the card.
  struct Case {
    uint32_t memory;
    // The raw page is 320 * 240 * 2 = 153,600 bytes, which rounds up to three 64K blocks. The
    // second case has room for 20 pages and still reports 8; the third holds exactly one.
    int pages;
  } cases[] = {{3 * 196608 + 8192, 3}, {20 * 196608 + 8192, 8}, {196608 + 8192, 1}};
  for (const Case& c : cases) {
    freshLibrary();
    configure({{320, 240, 16}}, c.memory);
    int driver = -1, mode = -1;
    DOV_registerAllDispDrivers(false, true, false);
    DOV_detectGraph(&driver, &mode);
    EXPECT_EQ(DOV_availablePages(42), c.pages) << c.memory;
  }
  freshLibrary();
  // One byte less than the single-page case above: 196,607 bytes remain after the reserve, the
  // page count falls to zero and the mode disappears from the list instead of being offered with
  // no pages.
  configure({{320, 240, 16}}, 196607 + 8192);
  int driver = -1, mode = -1;
  DOV_registerAllDispDrivers(false, true, false);
  DOV_detectGraph(&driver, &mode);
  EXPECT_FALSE(offered(42));  // not one page fits
}

TEST_F(DDrawDriver, DriverClassFollowsTheCapabilities) {
  struct Case {
    bool blt, three_d, hardware, available;
    // The highest capability decides: 3D gives the 3D class, blits alone the accelerated one,
    // neither the plain one. Without hardware or without DirectDraw the blit capability counts for
    // nothing and the driver is 0.
    int driver;
  } cases[] = {
      {true, true, true, true, DOV_grDDRAW3D}, {true, false, true, true, DOV_grDDRAWACCEL},
      {false, false, true, true, DOV_grDDRAW}, {true, false, false, true, 0},  // emulation only
      {true, false, true, false, 0},                                           // no DirectDraw
  };
  for (const Case& c : cases) {
    freshLibrary();
    vz::platform::ddraw::Config cfg = vz::platform::ddraw::default_config();
    cfg.blt = c.blt;
    cfg.three_d = c.three_d;
    cfg.hardware = c.hardware;
    cfg.available = c.available;
    vz::platform::ddraw::configure(cfg);
    DOV_registerAllDispDrivers(false, true, false);
    // The driver is left to detection while the mode is fixed, so a failure here comes from the
    // driver class and not from the choice of mode.
    int driver = -1, mode = 42;
    bool ok = DOV_init(&driver, &mode, "");
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(ok, c.driver != 0);
    if (!ok) {
      EXPECT_EQ(DOV_result(), grNotDetected);
    } else {
      // The shared driver record takes on the detected class, so its id differs from case to case.
      EXPECT_EQ(DDRAW16_driver.driverId, c.driver);
    }
  }
  // A caller that accepts only lower classes gets nothing from DirectDraw.
  freshLibrary();
  // The last case made DirectDraw unavailable. With that setting still in force, a driver of 0
  // would prove nothing about the caller's limit.
  vz::platform::ddraw::reset();
  DOV_registerAllDispDrivers(false, true, false);
  int driver = 4, mode = -1;
  DOV_detectGraph(&driver, &mode);
  EXPECT_EQ(driver, 0);
}

TEST_F(DDrawDriver, OneBufferDrawsStraightOntoTheScreen) {
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  // maxPage is the highest page number, not a count, so one buffer gives 0 and three give 2.
  EXPECT_EQ(__DOV_dc.mi.maxPage, 0);
  EXPECT_EQ(__DOV_dc.mi.bitsPerPixel, 16);
  // 320 pixels of two bytes, with no padding at the end of the line.
  EXPECT_EQ(__DOV_dc.mi.bytesPerLine, 640);
  EXPECT_EQ(__DOV_dc.pf.redPos, 11);
  EXPECT_EQ(__DOV_fullScreen, 1);
  EXPECT_EQ(DOV_getFullScreenWindow(), main);
  EXPECT_TRUE(vz::platform::win32::IsFullScreenClient(main));
  // The mask keeps only the popup and caption bits, so this demands that the popup style is set
  // and the whole caption is gone.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_STYLE)) & (WS_POPUP | WS_CAPTION), WS_POPUP);
  EXPECT_EQ(DOV_getHardwareFlags(dc) & 0x80, 0x80u);
  // Right and bottom are exclusive: (29, 39) is the last pixel painted and x = 30 stays black.
  // shown() gives the visible screen as 24-bit RGB, while pixel() gives the raw value in the
  // display's own format, hence 0xFF0000 against 0xF800 for the same red.
  fill(0xF800, 10, 20, 30, 40);
  EXPECT_EQ(shown(10, 20), 0xFF0000u);
  EXPECT_EQ(shown(29, 39), 0xFF0000u);
  EXPECT_EQ(shown(30, 39), 0u);
  EXPECT_EQ(pixel(15, 25), 0xF800u);
}

TEST_F(DDrawDriver, TwoBuffersSwapAndTheActivePageFollows) {
  DOVDC* dc = display(42, 2);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(__DOV_dc.mi.maxPage, 1);
  EXPECT_EQ(DOV_getActivePage(dc), 0);
  EXPECT_EQ(DOV_getVisualPage(dc), 0);
  // Double buffering moves drawing to page 1 at once while page 0 stays on screen, so the next
  // fill must not show until the swap.
  ASSERT_TRUE(DOV_doubleBuffer(dc));
  EXPECT_EQ(DOV_getActivePage(dc), 1);
  fill(0xF800, 0, 0, 320, 240);  // hidden page
  EXPECT_EQ(shown(5, 5), 0u);
  DOV_swapBuffers(dc, 0);
  EXPECT_EQ(DOV_getVisualPage(dc), 1);
  EXPECT_EQ(DOV_getActivePage(dc), 0);
  EXPECT_EQ(shown(5, 5), 0xFF0000u);
  fill(0x07E0, 0, 0, 320, 240);
  EXPECT_EQ(shown(5, 5), 0xFF0000u);
  // The second swap shows page 0, filled green, and makes page 1 active again with the red from
  // the first round. Code that draws only changes must therefore allow for a picture two frames
  // old.
  DOV_swapBuffers(dc, 0);
  EXPECT_EQ(shown(5, 5), 0x00FF00u);
  EXPECT_EQ(pixel(5, 5), 0xF800u);  // the page drawn next holds the older picture
}

TEST_F(DDrawDriver, ThreePagesShowWhicheverPageIsAsked) {
  DOVDC* dc = display(42, 3);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(__DOV_dc.mi.maxPage, 2);
  const color_t colors[3] = {0x001F, 0x07E0, 0xF800};
  const uint32_t xrgb[3] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int page = 0; page < 3; ++page) {
    DOV_setActivePage(dc, page);
    fill(colors[page], 0, 0, 320, 240);
  }
  // The order goes backwards and then jumps from 0 to 2, so pages are not just shown in turn.
  for (int page : {2, 1, 0, 2}) {
    DOV_setVisualPage(dc, page, 0);
    EXPECT_EQ(shown(100, 100), xrgb[page]) << page;
    // A DirectDraw flip exchanges the memory behind the surfaces. Reading every page after each
    // flip checks that a page number still leads to its own picture, whichever surface now holds
    // it.
    for (int p = 0; p < 3; ++p) {
      DOV_setActivePage(dc, p);
      EXPECT_EQ(pixel(7, 7), colors[p]) << "page " << p << " after showing " << page;
    }
  }
}

TEST_F(DDrawDriver, FifteenBitDisplaysDrawInFiveFiveFive) {
  configure({{320, 240, 15}});
  DOVDC* dc = display(27, 1);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(__DOV_dc.mi.bitsPerPixel, 15);
  // Five bits for each colour: red starts at bit 10 and green has the mask 0x1F, not the six bits
  // of 5:6:5. Full red is therefore 31 << 10 = 0x7C00.
  EXPECT_EQ(__DOV_dc.mi.maxColor, 0x7FFFu);
  EXPECT_EQ(__DOV_dc.pf.redPos, 10);
  EXPECT_EQ(__DOV_dc.pf.greenMask, 0x1Fu);
  fill(0x7C00, 0, 0, 4, 4);
  EXPECT_EQ(shown(1, 1), 0xFF0000u);
}

TEST_F(DDrawDriver, AFifteenBitModeOnADisplayWithBothFormatsShowsSixteenBits) {
  // Both depths ask the display for 16 bits, which it answers with its 5:6:5 mode.
  DOVDC* dc = display(27, 1);
  ASSERT_NE(dc, nullptr);
  // Mode 27 can thus run in either layout, so colours have to be packed from the context's pixel
  // format and not from the mode number.
  EXPECT_EQ(__DOV_dc.mi.bitsPerPixel, 16);
  EXPECT_EQ(__DOV_dc.pf.redPos, 11);
}

TEST_F(DDrawDriver, EightBitModesHaveAPaletteObject) {
  DOVDC* dc = display(12, 1);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(__DOV_dc.mi.bitsPerPixel, 8);
  EXPECT_EQ(DOV_haveWidePalette(dc), 1);
  ASSERT_NE(__DOV_lpPalette, nullptr);
  palette_t pal[256]{};
  // The fields run blue, green, red: these values appear on screen as 0x102030. The call below
  // passes the whole array with a count of 1 and a start of 9, and the start applies to the array
  // as well as to the hardware palette.
  pal[9] = {0x30, 0x20, 0x10, 0};
  __DOV_dc.realizePalette(&__DOV_dc, pal, 1, 9, 0);
  DOV_setColor(9);
  // The colour index is repeated in all four bytes, so that fills can write four pixels at a time.
  EXPECT_EQ(__DOV_dc.intColor, 0x09090909u);
  fill(9, 0, 0, 8, 8);
  EXPECT_EQ(shown(3, 3), 0x102030u);
  ddraw::PALETTEENTRY e{};
  __DOV_lpPalette->GetEntries(0, 9, 1, &e);
  // The flag 1 is PC_RESERVED, which marks an entry as open to change and keeps the system from
  // matching other colours to it.
  EXPECT_EQ(e.peFlags, 1);
  EXPECT_EQ(DDRAW_getDefaultPalette(dc)[15].red, 255);
}

TEST_F(DDrawDriver, EveryPixelSlotRunsInsideALock) {
  struct {
    int mode;
    uint32_t colour;
  } cases[] = {{42, 0x1234}, {12, 0x34}};
  for (auto& k : cases) {
    freshLibrary();
    DOVDC* dc = display(k.mode, 2);
    ASSERT_NE(dc, nullptr) << k.mode;
    // The current context is the global __DOV_dc, whose slots are called here directly, so each
    // slot has to take and release the lock by itself.
    DOVDC& c = __DOV_dc;
    // Calls straight to the slots, without the public calls' brackets.
    c.setColor(k.colour);
    c.putPixel(3, 4);
    EXPECT_EQ(c.getPixel(3, 4), k.colour) << k.mode;
    c.r.scanLine(10, 5, 50);
    // Line ends are 16.16 fixed point, hence the shifts. This line crosses row 10 near x = 20,
    // well away from the two pixels that test the left end of the span below.
    c.r.line(0, 0, 100 << 16, 50 << 16);
    uint32_t row[64] = {};
    c.getScanLine(&c, 10, 0, 64, row, 0, 0);
    EXPECT_EQ(pixel(5, 10), k.colour) << k.mode;
    EXPECT_EQ(pixel(4, 10), 0u) << k.mode;
    c.putScanLine(&c, 11, 0, 64, row, 0, 0);
    c.ropSolid.fillRect(0, 0, 10, 10);
    // Four bytes a pixel and a stride of 128 are more than either depth reads for 32 pixels. The
    // buffer for getImage uses a stride of 64, enough for 32 pixels of two bytes.
    std::vector<uint32_t> image(32 * 32, 0x55555555);
    c.putImage(&c, 0, 0, 32, 32, 100, 100, 0, image.data(), 128);
    std::vector<uint8_t> got(32 * 32 * 2);
    c.getImage(&c, 0, 0, 32, 32, 0, 0, 0, got.data(), 64);
    c.stippleLine(0, 0, 200 << 16, 0);
    c.scanRightForColor(0, 0, 0);
    // One byte a row for eight rows, the outline of a box; the 1 in the call is the width in
    // bytes.
    const uint8_t mono[8] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
    c.putMonoImage(&c, 50, 50, 1, 8, mono);
    // The size has to be asked for first, because it depends on the context's depth. putDivot
    // takes no position: the saved area goes back where it came from.
    std::vector<uint8_t> divot(static_cast<size_t>(c.divotSize(&c, 0, 0, 20, 20)));
    c.getDivot(&c, 0, 0, 20, 20, divot.data());
    c.putDivot(&c, divot.data());
    // The pens through the library: every group's spans, fills, scan lists, lines.
    const pattern_t bits{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
    pixpattern_t pix{};
    DOV_setPenBitmapPattern(&bits);
    DOV_setPenPixmapPattern(&pix);
    // Patterned pens and pens wider than one pixel can go through other slots than the solid thin
    // pen, so each style runs at both sizes.
    for (int style : {0, 1, 2, 3}) {
      DOV_setPenStyle(style);
      for (int size : {1, 3}) {
        DOV_setPenSize(size, size);
        c.r.fillRect(20, 20, 40, 30);
        // One pair of left and right ends for each row: row 40 from 1 to 9, row 41 from 2 to 8.
        const int16_t scans[] = {1, 9, 2, 8};
        c.r.drawScanList(40, 2, scans);
        c.r.line(0, 60 << 16, 90 << 16, 70 << 16);
      }
    }
    // Back to the solid one-pixel pen, so that the calls after the map mode change run the
    // dithered span and line, not the patterned ones.
    DOV_setPenStyle(0);
    DOV_setPenSize(1, 1);
    DOV_setColorMapMode(1);
    // In this map mode the colour is given as RGB; 0x808080 would fit neither an 8-bit nor a
    // 16-bit pixel.
    DOV_setColor(0x808080);
    c.r.scanLine(80, 0, 100);
    c.r.line(0, 90 << 16, 90 << 16, 95 << 16);
    c.ditherPixel(5, 5);
    DOV_setColorMapMode(0);
    DOV_swapBuffers(dc, 0);
    // Draws once more after the swap, when another page has become the target, to see that the
    // slot locks that one too.
    c.putPixel(1, 1);
    // The saved packed routines themselves are not locked: the checker sees them.
    EXPECT_EQ(vz::platform::ddraw::lock_violations(), 0u)
        << k.mode << vz::platform::ddraw::lock_violation_report();
    // Proves that the checker can see an unlocked access, without which the zero above would mean
    // little. The count is cleared afterwards because this access was deliberate.
    __PACKED_vecs.putPixel(2, 2);
    EXPECT_GE(vz::platform::ddraw::lock_violations(), 1u);
    vz::platform::ddraw::clear_lock_violations();
    DOV_exit();
  }
}

// 24- and 32-bit modes: set, drawn through every kind of slot and flipped, each pixel access
// inside a lock (the fixture's checker fails the test otherwise).
TEST_F(DDrawDriver, DeepModesDrawAndFlipInsideLocks) {
  struct Case {
    int mode, bits;
    const char* driver;
    color_t red, green;
  } cases[] = {{57, 24, "DDRAW24.DRV", 0xFF0000, 0x00FF00},
               {72, 32, "DDRAW32.DRV", 0xFF0000, 0x00FF00}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    freshLibrary();
    configure({{320, 240, 16}, {320, 240, k.bits}});
    DOVDC* dc = display(k.mode, 2);
    ASSERT_NE(dc, nullptr);
    EXPECT_STREQ(DOV_modeDriverName(k.mode), k.driver);
    DOVDC& c = __DOV_dc;
    EXPECT_EQ(c.mi.bitsPerPixel, k.bits);
    EXPECT_EQ(c.pf.redPos, 16);
    // At least, not equal: the display may pad its lines. The pixels alone take 960 bytes at 24
    // bits and 1,280 at 32.
    EXPECT_GE(c.mi.bytesPerLine, 320 * k.bits / 8);
    ASSERT_TRUE(DOV_doubleBuffer(dc));
    fill(k.red, 0, 0, 320, 240);
    c.setColor(k.green);
    c.putPixel(3, 4);
    EXPECT_EQ(c.getPixel(3, 4), k.green);
    c.r.scanLine(10, 5, 50);
    c.r.line(0, 0, 100 << 16, 50 << 16);
    // Four bytes a pixel covers the deeper of the two modes.
    std::vector<uint8_t> row(64 * 4);
    c.getScanLine(&c, 10, 0, 64, row.data(), 0, 0);
    c.putScanLine(&c, 11, 0, 64, row.data(), 0, 0);
    c.stippleLine(0, 0, 200 << 16, 0);
    const uint8_t mono[8] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
    c.putMonoImage(&c, 50, 50, 1, 8, mono);
    std::vector<uint8_t> divot(static_cast<size_t>(c.divotSize(&c, 0, 0, 20, 20)));
    c.getDivot(&c, 0, 0, 20, 20, divot.data());
    c.putDivot(&c, divot.data());
    // A 16-bit frame stretched onto the page, as the window's present path does.
    DOVDC* frame = DOV_createMemoryDC(160, 120, 16, &__DOV_pixelFormats[DOV_pf565]);
    ASSERT_NE(frame, nullptr);
    std::fill_n(static_cast<uint16_t*>(frame->surface), 160 * 120, 0x001F);
    // The first rectangle is the source, the second the target: the frame is doubled into the
    // lower right quarter of the page. (159, 119) lies just outside it and must stay red.
    DOV_stretchBltCoord(dc, frame, 0, 0, 160, 120, 160, 120, 320, 240);
    DOV_swapBuffers(dc, 0);
    EXPECT_EQ(shown(100, 100), 0xFF0000u);
    EXPECT_EQ(shown(5, 10), 0x00FF00u);     // the span
    // Blue 0x1F is shifted up by three to 0xF8; the low bits are not filled in, so full blue does
    // not become 0xFF.
    EXPECT_EQ(shown(200, 200), 0x0000F8u);  // the stretched frame, 5 bits of blue widened
    EXPECT_EQ(shown(159, 119), 0xFF0000u);
    DOV_destroyDC(frame);
  }
}

TEST_F(DDrawDriver, HardwareFillsEqualPackedFillsInEveryMode) {
  ASSERT_TRUE(start(42));
  std::vector<int> modes;
  for (const uint8_t* m = DOV_availableModes(); *m != 0xFF; ++m)
    if (DOV_modeDriverName(*m) == std::string("DDRAW16.DRV")) modes.push_back(*m);
  // Three sizes, each in a 15-bit and a 16-bit mode, all served by the same driver.
  ASSERT_EQ(modes.size(), 6u);
  for (int mode : modes) {
    ASSERT_TRUE(DOV_changeDisplayMode(mode));
    DOVDC* dc = DOV_createDisplayDC(2);
    ASSERT_NE(dc, nullptr) << mode;
    DOV_makeCurrentDC(dc);
    ASSERT_TRUE(DOV_doubleBuffer(dc));  // draw out of sight
    // Without this check the comparison could pass with packed fills on both sides and test
    // nothing.
    ASSERT_TRUE(__DOV_dc.solid.fillRect == DDRAW_fillRect);
    // xRes and yRes hold the last coordinate, not the size, so 319 gives a width of 320.
    const int w = __DOV_dc.mi.xRes + 1, h = __DOV_dc.mi.yRes + 1;
    pixel_format_t pf = __DOV_dc.pf;
    // The memory context has the same size, depth and pixel format as the display, so equal
    // drawing must give equal bytes.
    DOVDC* mem = DOV_createMemoryDC(w, h, __DOV_dc.mi.bitsPerPixel, &pf);
    ASSERT_NE(mem, nullptr);
    for (DOVDC* target : {dc, mem}) {
      DOV_makeCurrentDC(target);
      // A background of stripes, then one fill in each write mode.
      for (int y = 0; y < h; y += 2) fill(static_cast<color_t>(0x1111 * (y % 7)), 0, y, w, y + 1);
      const struct {
        int mode;
        color_t color;
        int l, t, r, b;
      } fills[] = {{0, 0x7BEF, 5, 5, 60, 40},
                   {1, 0x3C0F, 20, 10, 200, 100},
                   {2, 0x4210, 100, 30, 310, h - 10},
                   {3, 0x7FFF, 0, 0, 90, h}};
      // The rectangles overlap, so the later write modes combine with stripes and with earlier
      // fills. They also fit the smallest mode, 320x200.
      for (const auto& f : fills) {
        DOV_setWriteMode(f.mode);
        fill(f.color, f.l, f.t, f.r, f.b);
      }
      // Back to replacing, or the stripes for the next target would be mixed with what is already
      // there.
      DOV_setWriteMode(0);
    }
    DOV_makeCurrentDC(dc);
    // The surface pointer is read only after access begins, since a DirectDraw surface has an
    // address to use only while it is locked.
    DOV_beginDirectAccess();
    const auto* a = static_cast<const uint8_t*>(__DOV_dc.surface);
    const auto* b = static_cast<const uint8_t*>(mem->surface);
    int differing = 0;
    // Compares row by row over w * 2 bytes, because the two surfaces may have different line
    // lengths and the padding holds no picture. The sum counts differing rows.
    for (int y = 0; y < h; ++y)
      differing += std::memcmp(a + y * __DOV_dc.mi.bytesPerLine, b + y * mem->mi.bytesPerLine,
                               static_cast<size_t>(w * 2)) != 0;
    DOV_endDirectAccess();
    EXPECT_EQ(differing, 0) << "mode " << mode;
    DOV_destroyDC(mem);
  }
}

TEST_F(DDrawDriver, FillsInsideABracketUseTheLockedSurface) {
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  // DirectDraw refuses to blit to a locked surface, so inside the bracket a fill has to write
  // through the pointer already held.
  DOV_beginDrawing();
  fill(0x07E0, 0, 0, 10, 10);
  DOV_setWriteMode(3);
  // Where it overlaps the green square, 0x07E0 turns into 0xF81F; on the black ground 0 turns into
  // 0xFFFF.
  fill(0xFFFF, 5, 5, 15, 15);
  DOV_setWriteMode(0);
  DOV_endDrawing();
  EXPECT_EQ(pixel(2, 2), 0x07E0u);
  EXPECT_EQ(pixel(7, 7), 0xF81Fu);
  EXPECT_EQ(pixel(12, 12), 0xFFFFu);
}

TEST_F(DDrawDriver, ADisplayContextWithoutBuffersHasNoSurface) {
  DOVDC* dc = display(42, 0);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(__DOV_lpPrimary, nullptr);
  fill(0xFFFF, 0, 0, 10, 10);  // nothing to draw on, and nothing touched
  // The mode is set and the screen taken over even though no page was made.
  EXPECT_EQ(__DOV_fullScreen, 1);
}

TEST_F(DDrawDriver, AFailedModeSetGivesTheWindowBackAndSaysWhy) {
  ASSERT_TRUE(start(42));
  // The display loses its mode after detection.
  configure({{640, 480, 16}});
  EXPECT_EQ(DOV_createDisplayDC(1), nullptr);
  EXPECT_EQ(DOV_result(), grBadMode);
  const auto& boxes = vz::platform::win32::headless::message_boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().caption, "DOV DirectDraw failure");
  // The text joins the failed call with the name from DDRAW_errMsg, so a change to those names
  // shows up here as well.
  EXPECT_EQ(boxes.back().text, "SetDisplayMode failed (DDERR_INVALIDMODE)!");
  EXPECT_EQ(DOV_getFullScreenWindow(), nullptr);
  EXPECT_FALSE(vz::platform::win32::IsFullScreenClient(main));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_STYLE)) & WS_CAPTION, WS_CAPTION);
  // A failure has to undo every step already taken on the application's window: full screen state,
  // caption and window procedure. Otherwise messages would go on to the library after it gave up.
  EXPECT_EQ(GetWindowLongPtr(main, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(appProc));
  EXPECT_EQ(__DOV_fullScreen, 0);
  // The driver's state slot is emptied too, so the retry below starts from nothing.
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_DDRAW16], nullptr);
  // The mode is still there to try again once the display has it.
  vz::platform::ddraw::reset();
  EXPECT_NE(DOV_createDisplayDC(1), nullptr);
}

TEST_F(DDrawDriver, AVirtualSizeOtherThanTheModeIsRefused) {
  ASSERT_TRUE(start(42));
  // Mode 42 is 320x240 and the virtual size has to equal it; even a larger one gives no context.
  EXPECT_EQ(DOV_createScrollingDC(640, 480, 1), nullptr);
  EXPECT_NE(DOV_createScrollingDC(320, 240, 1), nullptr);
}

TEST_F(DDrawDriver, WithoutAnApplicationWindowTheLibraryMakesItsOwn) {
  // Has to be set before display(), which is where the library needs a window.
  useMainWindow = false;
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  auto hwnd = static_cast<HWND>(DOV_getFullScreenWindow());
  ASSERT_NE(hwnd, nullptr);
  ASSERT_NE(hwnd, main);
  char title[100];
  GetWindowText(hwnd, title, sizeof title);
  EXPECT_STREQ(title, "DOV Fullscreen Application");
  EXPECT_TRUE(vz::platform::win32::IsFullScreenClient(hwnd));
  ASSERT_TRUE(DOV_changeDisplayMode(DOV_WINDOWED_MODE));
  // The library made this window, so it also destroys it on the return to windowed mode.
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(DDrawDriver, ErrorNamesAreTheInterfacesNames) {
  EXPECT_STREQ(DDRAW_errMsg(ddraw::DDERR_SURFACELOST), "DDERR_SURFACELOST");
  EXPECT_STREQ(DDRAW_errMsg(ddraw::DDERR_ALREADYINITIALIZED), "DDERR_ALREADYINITIALIZED");
  EXPECT_STREQ(DDRAW_errMsg(ddraw::DDERR_NOTINITIALIZED), "DDERR_NOTINITIALIZED");
  EXPECT_STREQ(DDRAW_errMsg(0x12345), "Unknown error code");
  // Only errors have names: success gets the same answer as an unlisted code.
  EXPECT_STREQ(DDRAW_errMsg(ddraw::DD_OK), "Unknown error code");
}

}  // namespace
