/*
 * Checks how contexts for windows and for memory carry colours and pixels to a headless Win32
 * screen. Palette colours go from a context's colorTab through DOV_realizePalette into the system
 * palette, or into the colour table of a memory context's bitmap. Pixels go from a memory surface
 * through GDI into the window, where the last recorded frame is read back. A windowed context
 * takes its format from the screen when it is made, so the tests set the screen first. The fixture
 * registers the memory drivers for all tests, because drawing a picture into a window needs a
 * memory context too.
 */
#include <cstring>
#include <vector>

#include "dov/bmp.h"
#include "dov/palette.h"
#include "tests/dov/dovwin/fixture.h"
#include "tests/dov/files.h"
#include "tools/datagen/bmp_file.h"

namespace {

using wintest::Win;
namespace headless = vz::platform::win32::headless;

class Windowed : public Win {
 protected:
  void SetUp() override {
    Win::SetUp();
    DOV_registerAllMemDrivers();
  }

  // A windowed context of a new window on an 8-bit screen, the library started.
  static DOVDC* onPaletteScreen(win32::HWND* made = nullptr) {
    // The depth is set before start-up and before the context is made. A null result means that
    // either of these failed; if it was start-up, *made is left untouched.
    screen(8);
    if (!DOV_initWindowed(".")) return nullptr;
    win32::HWND w = window(16, 16);
    if (made) *made = w;
    return DOV_createWindowedDC(w);
  }

  static std::vector<win32::PALETTEENTRY> systemPalette() {
    std::vector<win32::PALETTEENTRY> e(256);
    win32::HDC sdc = win32::GetDC(nullptr);
    win32::GetSystemPaletteEntries(sdc, 0, 256, e.data());
    win32::ReleaseDC(nullptr, sdc);
    return e;
  }
};

// The masks alone tell formats of equal depth apart. Green mask 0x03E0 on a 16-bit screen means
// 5:5:5, which is reported as 15 bits with 0x7FFF as the highest colour. An 8-bit screen has no
// channel layout, so its row skips the format checks.
TEST_F(Windowed, ContextsTakeTheScreensPixelFormat) {
  struct Case {
    int bits;
    uint32_t r, g, b;
    int reported;
    int format;  // -1: none
    color_t maxColor;
  } cases[] = {
      {16, 0xF800, 0x07E0, 0x001F, 16, DOV_pf565, 0xFFFF},
      {16, 0x7C00, 0x03E0, 0x001F, 15, DOV_pf555, 0x7FFF},
      {24, 0xFF0000, 0xFF00, 0xFF, 24, DOV_pfRGB24, 0xFFFFFF},
      {24, 0xFF, 0xFF00, 0xFF0000, 24, DOV_pfBGR24, 0xFFFFFF},
      {32, 0xFF0000, 0xFF00, 0xFF, 32, DOV_pfARGB32, 0xFFFFFFFF},
      {32, 0xFF, 0xFF00, 0xFF0000, 32, DOV_pfABGR32, 0xFFFFFFFF},
      {32, 0xFF000000, 0xFF0000, 0xFF00, 32, DOV_pfRGBA32, 0xFFFFFFFF},
      {32, 0xFF00, 0xFF0000, 0xFF000000, 32, DOV_pfBGRA32, 0xFFFFFFFF},
      {8, 0, 0, 0, 8, -1, 255},
  };
  ASSERT_TRUE(DOV_initWindowed("."));
  win32::HWND w = window(320, 240);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    SCOPED_TRACE(c.r);
    // The window stays the same for all rows; a new context is made after each change of screen so
    // that it picks up the new format.
    screen(c.bits, c.r, c.g, c.b);
    DOVDC* dc = DOV_createWindowedDC(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(DOV_getBitsPerPixel(dc), c.reported);
    EXPECT_EQ(dc->mi.maxColor, c.maxColor);
    if (c.format >= 0) {
      const pixel_format_t& want = __DOV_pixelFormats[c.format];
      pixel_format_t pf;
      DOV_getPixelFormat(dc, &pf);
      EXPECT_EQ(pf.redPos, want.redPos);
      EXPECT_EQ(pf.greenPos, want.greenPos);
      EXPECT_EQ(pf.bluePos, want.bluePos);
      EXPECT_EQ(pf.rsvdPos, want.rsvdPos);
      EXPECT_EQ(pf.redMask, want.redMask);
      EXPECT_EQ(dc->mi.greenMaskSize, c.format == DOV_pf565 ? 6 : c.format == DOV_pf555 ? 5 : 8);
    }
    DOV_destroyDC(dc);
  }
}

TEST_F(Windowed, AContextStandsForTheClientArea) {
  ASSERT_TRUE(DOV_initWindowed("."));
  win32::HWND w = window(320, 240);
  DOVDC* dc = DOV_createWindowedDC(w);
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(DOV_isWindowedDC(dc));
  EXPECT_EQ(dc->mi.xRes, 319);
  EXPECT_EQ(dc->mi.yRes, 239);
  // A windowed context has no memory to draw into: no surface, no line length, and stubs for
  // putPixel and fillRect. Its output goes through the device context in hdc.
  EXPECT_EQ(dc->mi.maxPage, 0);
  EXPECT_EQ(dc->mi.bytesPerLine, 0);
  EXPECT_EQ(dc->mi.aspectRatio, 3600);
  EXPECT_EQ(dc->surface, nullptr);
  EXPECT_EQ(dc->packedAccess, 0);
  EXPECT_EQ(dc->hwnd, w);
  EXPECT_EQ(DOV_getWinDC(dc), dc->hdc);
  EXPECT_EQ(win32::GetDeviceCaps(static_cast<win32::HDC>(dc->hdc), win32::BITSPIXEL), 32);
  EXPECT_TRUE(DRV_isStub(dc->putPixel));
  EXPECT_TRUE(DRV_isStub(dc->r.fillRect));
  EXPECT_EQ(dc->stretchBlt2x2, WINDC_stretchBlt2x2);
  EXPECT_EQ(DOV_state.g_state[DOV_MODULE_WINDC]->refCount, 1);

  win32::MoveWindow(w, 0, 0, 640, 480, win32::FALSE);
  // Takes over the new client size. Resolutions are last coordinates, so a width of 640 gives 639,
  // while the viewport's bottom is exclusive and gives 480.
  DOV_resizeWinDC(dc);
  EXPECT_EQ(dc->mi.xRes, 639);
  EXPECT_EQ(DOV_maxxDC(dc), 639);
  EXPECT_EQ(dc->a.viewPort.bottom, 480);

  // The handle is copied first because dc may not be read once it is destroyed. A dead handle
  // reports 0 bits where the live one gave 32.
  win32::HDC hdc = static_cast<win32::HDC>(dc->hdc);
  EXPECT_EQ(DOV_destroyDC(dc), 1);
  EXPECT_EQ(win32::GetDeviceCaps(hdc, win32::BITSPIXEL), 0);  // released
  // The module's state was counted once, for this context, and goes with it.
  EXPECT_EQ(DOV_state.g_state[DOV_MODULE_WINDC], nullptr);

  win32::DestroyWindow(w);
  EXPECT_EQ(DOV_createWindowedDC(w), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidDC);
  EXPECT_EQ(__DOV_winDCList, nullptr);
}

// The palette depends on the screen at the time of the call, hence the second call after the
// switch to 8 bits. There, entries 9 and 248 lie in the ten static colours at either end and
// follow the desktop: entry 9 changes from 0x5454FC to 0xA6CAF0.
TEST_F(Windowed, TheDefaultPaletteIsTheHalftoneWithTheDesktopsColours) {
  palette_t* p = WINDC_getDefaultPalette(nullptr);
  auto rgb = [](const palette_t& e) { return e.red << 16 | e.green << 8 | e.blue; };
  EXPECT_EQ(rgb(p[20]), 0x000000);
  EXPECT_EQ(rgb(p[235]), 0xFFFFFF);
  EXPECT_EQ(rgb(p[51]), 0x00FF00);
  EXPECT_EQ(rgb(p[206]), 0x0000FF);
  EXPECT_EQ(rgb(p[9]), 0x5454FC);  // a deep screen has no system palette to show through
  screen(8);
  p = WINDC_getDefaultPalette(nullptr);
  EXPECT_EQ(rgb(p[9]), 0xA6CAF0);
  EXPECT_EQ(rgb(p[248]), 0x808080);
  EXPECT_EQ(rgb(p[100]), rgb(WINDC_getDefaultPalette(nullptr)[100]));
}

TEST_F(Windowed, PaletteRealisationOnAPaletteScreen) {
  win32::HWND w = nullptr;
  DOVDC* dc = onPaletteScreen(&w);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(DOV_getBitsPerPixel(dc), 8);
  // A new context shows its default palette, the halftone palette, at once.
  EXPECT_NE(dc->hpal, nullptr);
  EXPECT_EQ(systemPalette()[51].peGreen, 255);
  EXPECT_EQ(systemPalette()[100].peRed, __DOV_halftonePal[100].red);
  palette_t* pal = dc->colorTab;
  // Entries are stored blue, green, red, so entry i has blue i, green 255 - i and red 7.
  for (int i = 0; i < 256; ++i)
    pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};

  DOV_realizePalette(dc, 256, 0, 0);
  // Realising also writes black and white into the ends of the context's own table: entry 0 held
  // green 255 and red 7 before.
  EXPECT_EQ(pal[0].blue + pal[0].green + pal[0].red, 0);
  EXPECT_EQ(pal[255].blue + pal[255].green + pal[255].red, 3 * 255);
  std::vector<win32::PALETTEENTRY> sys = systemPalette();
  for (int i = 10; i < 246; ++i) {
    EXPECT_EQ(sys[i].peBlue, i) << i;
    EXPECT_EQ(sys[i].peGreen, 255 - i) << i;
  }
  EXPECT_EQ(sys[1].peRed, 128);  // the statics stay
  // The handle is kept to tell the two ways of updating apart: animation keeps it, a rebuild
  // replaces it.
  void* logical = dc->hpal;
  ASSERT_NE(logical, nullptr);

  // A change of some entries animates the same logical palette.
  pal[100] = {1, 2, 3, 0};
  DOV_realizePalette(dc, 1, 100, 0);
  EXPECT_EQ(dc->hpal, logical);
  sys = systemPalette();
  EXPECT_EQ(sys[100].peRed, 3);
  EXPECT_EQ(sys[100].peBlue, 1);
  EXPECT_EQ(DOV_activatePalette(dc, false), 0);  // already in place
  EXPECT_EQ(DOV_activatePalette(dc, true), 0);

  // While another window is active only the state is noted ...
  win32::HWND other = window(4, 4);
  ASSERT_EQ(win32::GetActiveWindow(), other);
  // Red 9 stays in colorTab while the screen still shows 7. The same call after SetActiveWindow
  // sees inactiveState, rebuilds, and brings the 9 to the screen.
  pal[101] = {9, 9, 9, 0};
  DOV_realizePalette(dc, 1, 101, 0);
  EXPECT_EQ(systemPalette()[101].peRed, 7);
  EXPECT_EQ(dc->inactiveState, 1);
  // ... and the first realisation after activation builds the palette anew.
  win32::SetActiveWindow(w);
  DOV_realizePalette(dc, 1, 101, 0);
  EXPECT_NE(dc->hpal, logical);
  EXPECT_EQ(systemPalette()[101].peRed, 9);
  EXPECT_EQ(dc->inactiveState, 0);
  logical = dc->hpal;
  DOV_realizePalette(dc, 256, 0, -1);  // -1 always rebuilds
  EXPECT_NE(dc->hpal, logical);
}

TEST_F(Windowed, WithoutStaticColoursThePaletteTakesTheWholeScreen) {
  DOVDC* dc = onPaletteScreen();
  ASSERT_NE(dc, nullptr);
  win32::HDC sdc = win32::GetDC(nullptr);
  win32::SetSystemPaletteUse(sdc, win32::SYSPAL_NOSTATIC);
  palette_t* pal = dc->colorTab;
  // Entries 5 and 250 would be static colours otherwise; here they show the context's own. The
  // ends are still forced: entry 0 loses its green 50 and red 60, and entry 255 rises from red 60
  // to 255.
  for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), 50, 60, 0};
  DOV_realizePalette(dc, 256, 0, 0);
  std::vector<win32::PALETTEENTRY> sys = systemPalette();
  EXPECT_EQ(sys[5].peBlue, 5);
  EXPECT_EQ(sys[250].peBlue, 250);
  EXPECT_EQ(sys[0].peRed + sys[0].peGreen + sys[0].peBlue, 0);
  EXPECT_EQ(sys[255].peRed, 255);
  EXPECT_EQ(sys[255].peBlue, 255);
}

TEST_F(Windowed, ClearingTheSystemPalette) {
  screen(8);
  win32::HDC wdc = realiseFlat(window(4, 4), 7, 7, 7);
  DOV_clearSystemPalette();
  std::vector<win32::PALETTEENTRY> sys = systemPalette();
  for (int i = 10; i < 246; ++i) EXPECT_EQ(sys[i].peRed, 0) << i;
  EXPECT_EQ(sys[249].peRed, 255);
  // RealizePalette returns how many entries it had to change: 256 less the 20 statics, so the
  // clearing had pushed out the window's whole palette.
  EXPECT_EQ(win32::RealizePalette(wdc), 236u);
}

TEST_F(Windowed, MemoryContextsKeepTheirPixelsInBitmapSections) {
  ASSERT_TRUE(DOV_initWindowed("."));  // NT: bitmap sections
  DOVDC* dc = DOV_createMemoryDC(321, 3, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(dc->hdc, nullptr);
  ASSERT_NE(dc->hwnd, nullptr);
  EXPECT_EQ(dc->mi.bytesPerLine, 644);
  // The surface is the section's own memory: what the library draws, GDI copies.
  win32::HWND w = window(321, 3);
  win32::HDC wdc = win32::GetDC(w);
  // Rows are padded to four bytes: 321 pixels of 2 bytes make 642, rounded up to 644. The recorded
  // frame has no padding, so the same pixel is found there at 2 * 321 + 320.
  uint8_t* row = static_cast<uint8_t*>(dc->surface) + 2 * 644;
  uint16_t red = 0xF800;
  std::memcpy(row + 2 * 320, &red, 2);
  ASSERT_TRUE(
      win32::BitBlt(wdc, 0, 0, 321, 3, static_cast<win32::HDC>(dc->hdc), 0, 0, win32::SRCCOPY));
  const headless::Frame* f = headless::last_frame(w);
  EXPECT_EQ(f->xrgb[2 * 321 + 320], 0xFF0000u);
  EXPECT_EQ(f->xrgb[2 * 321 + 319], 0u);

  // An 8-bit context's palette goes into the section's colour table.
  DOVDC* eight = DOV_createMemoryDC(2, 1, 8, nullptr);
  ASSERT_NE(eight, nullptr);
  eight->colorTab[1] = {30, 20, 10, 0};
  DOV_realizePalette(eight, 256, 0, 0);
  static_cast<uint8_t*>(eight->surface)[1] = 1;
  ASSERT_TRUE(
      win32::BitBlt(wdc, 0, 0, 2, 1, static_cast<win32::HDC>(eight->hdc), 0, 0, win32::SRCCOPY));
  // Blue 30, green 20 and red 10 from colorTab read as 0x0A141E.
  EXPECT_EQ(headless::last_frame(w)->xrgb[1], 0x0A141Eu);

  // In a memory context hwnd holds the bitmap, not a window. It is copied out before the context
  // goes.
  win32::HBITMAP section = static_cast<win32::HBITMAP>(dc->hwnd);
  DOV_destroyDC(dc);
  EXPECT_FALSE(win32::DeleteObject(section));  // already deleted with the context

  // Too big for a section: out of memory, and nothing is left behind.
  EXPECT_EQ(DOV_createMemoryDC(32000, 32000, 16, &__DOV_pixelFormats[DOV_pf565]), nullptr);
  EXPECT_EQ(DOV_result(), grNoMem);
}

// Pictures drawn straight into a window: the rows go through a memory context of the window's
// format, and the window shows each pixel's colour.
TEST_F(Windowed, PicturesOfAnyDepthShowInTheWindow) {
  using vz::tools::datagen::BmpImage;
  using vz::tools::datagen::encode_bmp;
  dovtest::TempDir dir;
  const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x336699, 0xFFFFFF};
  BmpImage deep;
  deep.width = 4;
  deep.height = 1;
  deep.bits_per_pixel = 24;
  // BMP stores the low byte first, so 0x336699 is written as 99 66 33.
  for (uint32_t c : colours)
    for (int i = 0; i < 3; ++i) deep.pixels.push_back(static_cast<uint8_t>(c >> (8 * i)));
  BmpImage nibbles = deep;
  nibbles.bits_per_pixel = 4;
  nibbles.palette.assign(16, 0);
  // The palette runs backwards from index 15, matching the pixels F, E, D, C. With the high half
  // of a byte as the left pixel, swapped halves would show the colours in the wrong order.
  for (int i = 0; i < 4; ++i) nibbles.palette[static_cast<size_t>(15 - i)] = colours[i];
  nibbles.pixels = {0xFE, 0xDC};
  BmpImage bytes = deep;
  bytes.bits_per_pixel = 8;
  bytes.palette.assign(256, 0);
  for (int i = 0; i < 4; ++i) bytes.palette[static_cast<size_t>(200 + 7 * i)] = colours[i];
  bytes.pixels = {200, 207, 214, 221};
  BmpImage words = deep;
  words.bits_per_pixel = 32;
  words.pixels.clear();
  for (uint32_t c : colours)
    for (int i = 0; i < 4; ++i) words.pixels.push_back(static_cast<uint8_t>(c >> (8 * i)));
  const std::string files[] = {
      dir.write("deep.bmp", encode_bmp(deep)), dir.write("nibbles.bmp", encode_bmp(nibbles)),
      dir.write("bytes.bmp", encode_bmp(bytes)), dir.write("words.bmp", encode_bmp(words))};
  struct Screen {
    int bits;
    uint32_t r, g, b;
    // Five bits cannot hold a channel exactly: 0x33 is 51, which is cut to 6 and comes back as
    // about 48, well within 8.
    int tolerance;  // per channel
  } screens[] = {
      {16, 0xF800, 0x07E0, 0x001F, 8},
      {24, 0xFF0000, 0xFF00, 0xFF, 0},
      {32, 0xFF0000, 0xFF00, 0xFF, 0},
      {32, 0xFF00, 0xFF0000, 0xFF000000, 0},
  };
  ASSERT_TRUE(DOV_initWindowed("."));
  for (const Screen& sc : screens) {
    screen(sc.bits, sc.r, sc.g, sc.b);
    for (const std::string& file : files) {
      SCOPED_TRACE(file + " on " + std::to_string(sc.bits) + "/" + std::to_string(sc.r));
      // A new window for each picture, so that none shows what the one before it drew.
      win32::HWND w = window(6, 2);
      DOVDC* dc = DOV_createWindowedDC(w);
      ASSERT_NE(dc, nullptr);
      const size_t frames = headless::frame_count();
      ASSERT_EQ(DOV_loadBitmapIntoDC(dc, file.c_str(), 1, 1, 0), 1);
      ASSERT_GT(headless::frame_count(), frames);  // something reached the window
      const headless::Frame* f = headless::last_frame(w);
      ASSERT_NE(f, nullptr);
      for (int x = 0; x < 4; ++x) {
        // The picture was loaded at (1, 1), so its pixel x lies one full row and one column
        // further on: index 6 + 1 + x.
        const uint32_t got = f->xrgb[static_cast<size_t>(f->width + 1 + x)];
        for (int shift : {0, 8, 16})
          EXPECT_NEAR(static_cast<int>((got >> shift) & 255),
                      static_cast<int>((colours[x] >> shift) & 255), sc.tolerance)
              << x << " " << std::hex << got;
      }
      EXPECT_EQ(f->xrgb[0], 0u);  // outside the picture
      DOV_destroyDC(dc);
      win32::DestroyWindow(w);
    }
  }
}

TEST_F(Windowed, UnderWinGOnlyPaletteContextsGetBitmaps) {
  vz::platform::win32::set_system_version(3, 10, false);
  ASSERT_TRUE(DOV_initWindowed("."));
  ASSERT_EQ(__DOV_bltType, 1);
  DOVDC* eight = DOV_createMemoryDC(4, 4, 8, nullptr);
  ASSERT_NE(eight, nullptr);
  EXPECT_NE(eight->hdc, nullptr);
  eight->colorTab[2] = {0, 0, 255, 0};
  DOV_realizePalette(eight, 256, 0, 0);
  win32::RGBQUAD q;
  ASSERT_EQ(win32::GetDIBColorTable(static_cast<win32::HDC>(eight->hdc), 2, 1, &q), 1u);
  EXPECT_EQ(q.rgbRed, 255);

  DOVDC* deep = DOV_createMemoryDC(4, 4, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->hdc, nullptr);
  EXPECT_EQ(deep->hwnd, deep->surface);  // plain memory the library owns
  DOV_destroyDC(deep);

  // A caller's own surface is never the library's to free.
  std::vector<uint16_t> mine(16);
  // The line length of 8 bytes is 4 pixels of 2 bytes, and 4 such rows fill the 16 words exactly.
  DOVDC* custom = DOV_createCustomDC(4, 4, 16, &__DOV_pixelFormats[DOV_pf565], 8, mine.data());
  ASSERT_NE(custom, nullptr);
  DOV_destroyDC(custom);
  // The vector must still own its memory here; had the context freed it, this write or the
  // vector's own release would hit freed memory.
  mine[0] = 1;
}

}  // namespace
