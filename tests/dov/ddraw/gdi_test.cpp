// The GDI context of a full-screen display context: how it describes each depth and pixel
// order, copies landing on the active page after a flip, 8-bit palette changes reaching it,
// the lock checker, and its end with the display context.
#include <gtest/gtest.h>

#include <cstring>

#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/drivers/win/ddraw.h"
#include "tests/dov/fullscreen_fixture.h"

namespace {

using namespace fstest;

// Supplies solid-colour pictures to copy from and a display context paired with its GDI context.
// The lock bracket around a copy is left to each test, because one of them checks what happens
// without it.
class FullScreenGdi : public FullScreen {
 protected:
  // A 32-bit section of w x h pixels of one colour (0x00RRGGBB) in a memory context.
  struct Picture {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
  };
  static Picture picture(int w, int h, uint32_t xrgb) {
    BITMAPINFO bi{};
    // The negative height makes the section top-down, and 32-bit rows need no padding, so the loop
    // below can fill w * h pixels as one run.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    Picture p;
    p.dc = CreateCompatibleDC(nullptr);
    p.bm = CreateDIBSection(p.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On a little-endian machine the bytes of 0x00RRGGBB lie in memory as blue, green, red, zero,
    // which is the order of a 32-bit BI_RGB section.
    for (int i = 0; i < w * h; ++i) std::memcpy(static_cast<uint8_t*>(bits) + 4 * i, &xrgb, 4);
    SelectObject(p.dc, p.bm);
    return p;
  }
  static void drop(Picture& p) {
    // The context goes first: a bitmap cannot be deleted while it is selected into one.
    DeleteDC(p.dc);
    DeleteObject(p.bm);
  }

  // A current display context of `mode` and its GDI context.
  HDC displayWithGdi(int mode, int buffers) {
    // Keeps the display context in the member as well, so tests can draw on it and destroy it; a
    // null result covers a failure of either context.
    dc = display(mode, buffers);
    return dc ? static_cast<HDC>(DOV_getWinDC(dc)) : nullptr;
  }

  DOVDC* dc = nullptr;
};

TEST_F(FullScreenGdi, EveryDepthAndOrderIsDescribedWithItsMasks) {
  struct Case {
    const char* what;
    int bits;
    int format;  // standard pixel format (-1: 8 bits)
    WORD bitCount;
    DWORD compression;
    uint32_t r, g, b;
  } cases[] = {
      {"8", 8, -1, 8, BI_RGB, 0, 0, 0},
      {"15 (its own masks)", 15, DOV_pf555, 16, BI_BITFIELDS, 0x7C00, 0x03E0, 0x001F},
      {"16", 16, DOV_pf565, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F},
      {"24 RGB", 24, DOV_pfRGB24, 24, BI_RGB, 0, 0, 0},
      {"24 BGR", 24, DOV_pfBGR24, 24, BI_BITFIELDS, 0xFF, 0xFF00, 0xFF0000},
      {"32 ARGB", 32, DOV_pfARGB32, 32, BI_RGB, 0, 0, 0},
      {"32 ABGR", 32, DOV_pfABGR32, 32, BI_BITFIELDS, 0xFF, 0xFF00, 0xFF0000},
      {"32 RGBA", 32, DOV_pfRGBA32, 32, BI_BITFIELDS, 0xFF000000, 0xFF0000, 0xFF00},
      {"32 BGRA", 32, DOV_pfBGRA32, 32, BI_BITFIELDS, 0xFF00, 0xFF0000, 0xFF000000},
  };
  static uint8_t surface[16];
  palette_t table[256] = {};
  // The entry is stored blue first: 1, 2, 3 must come out as blue 1 and red 3 in the GDI colour
  // table.
  table[3] = {1, 2, 3, 0};
  for (const Case& c : cases) {
    DOVDC ctx{};
    // The resolution fields hold the last coordinate, so 319 and 239 describe 320 by 240 pixels,
    // and the height comes out negative for a top-down picture.
    ctx.mi.xRes = 319;
    ctx.mi.yRes = 239;
    ctx.mi.bitsPerPixel = c.bits;
    // The same 1280 bytes serve for every depth, so the image size of 1280 * 240 has to come from
    // the line length and not from width times depth.
    ctx.mi.bytesPerLine = 1280;
    if (c.format >= 0) ctx.pf = __DOV_pixelFormats[c.format];
    ctx.colorTab = table;
    ctx.surface = surface;
    DOVDIBINFO info;
    ASSERT_TRUE(FULLSCREEN_describe_(&ctx, &info)) << c.what;
    const BITMAPINFOHEADER& h = info.info.bmiHeader;
    EXPECT_EQ(h.biSize, 40u) << c.what;
    EXPECT_EQ(h.biWidth, 320) << c.what;
    EXPECT_EQ(h.biHeight, -240) << c.what;
    EXPECT_EQ(h.biPlanes, 1) << c.what;
    EXPECT_EQ(h.biBitCount, c.bitCount) << c.what;
    EXPECT_EQ(h.biSizeImage, 1280u * 240) << c.what;
    EXPECT_EQ(h.biCompression, c.compression) << c.what;
    EXPECT_EQ(info.surface, surface) << c.what;
    uint32_t m[3];
    // With BI_BITFIELDS the three masks take the place of the first colour table entries, so they
    // are read back as plain integers.
    std::memcpy(m, info.info.bmiColors, sizeof m);
    if (c.compression == BI_BITFIELDS) {
      EXPECT_EQ(m[0], c.r) << c.what;
      EXPECT_EQ(m[1], c.g) << c.what;
      EXPECT_EQ(m[2], c.b) << c.what;
    }
    if (c.bits == 8) {
      EXPECT_EQ(h.biClrUsed, 256u);
      EXPECT_EQ(info.info.bmiColors[3].rgbRed, 3);
      EXPECT_EQ(info.info.bmiColors[3].rgbBlue, 1);
    }
  }
  // Depth and line length are filled in here, which leaves the null surface as the cause of the
  // refusal.
  DOVDC none{};
  none.mi.bitsPerPixel = 16;
  none.mi.bytesPerLine = 640;
  DOVDIBINFO info;
  EXPECT_FALSE(FULLSCREEN_describe_(&none, &info)) << "no surface";
}

TEST_F(FullScreenGdi, ACopyLandsOnTheActivePageAfterAFlip) {
  HDC hdc = displayWithGdi(42, 2);
  ASSERT_NE(hdc, nullptr);
  EXPECT_EQ(DOV_getWinDC(dc), hdc) << "made once, then kept";
  ASSERT_TRUE(DOV_doubleBuffer(dc));
  DOV_swapBuffers(dc, 0);             // page 1 shown, page 0 active again
  ASSERT_TRUE(DOV_doubleBuffer(dc));  // page 0 active: a new address
  ASSERT_EQ(DOV_getActivePage(dc), 0);
  Picture red = picture(8, 8, 0xFF0000);
  DOV_beginDirectAccess();
  // Eight pixels from 10,20 reach to 17,27, so 18,27 below is the first column that must stay
  // black.
  EXPECT_TRUE(BitBlt(hdc, 10, 20, 8, 8, red.dc, 0, 0, SRCCOPY));
  DOV_endDirectAccess();
  EXPECT_EQ(pixel(10, 20), 0xF800u);
  EXPECT_EQ(pixel(17, 27), 0xF800u);
  EXPECT_EQ(pixel(18, 27), 0u);
  // pixel() reads the active page, so page 1 is made active for the look. The flip after it still
  // brings page 0 into view, since page 1 is the one being shown.
  DOV_setActivePage(dc, 1);
  EXPECT_EQ(pixel(10, 20), 0u) << "the shown page is untouched";
  DOV_swapBuffers(dc, 0);
  EXPECT_EQ(shown(12, 22), 0xFF0000u);
  drop(red);
}

TEST_F(FullScreenGdi, AnEightBitPaletteChangeReachesTheContext) {
  HDC hdc = displayWithGdi(12, 1);
  ASSERT_NE(hdc, nullptr);
  DOV_setPaletteEntry(dc, 77, 10, 200, 30);
  DOV_realizePalette(dc, 256, 0, 0);
  // 0x0AC81E is 10, 200, 30, exactly the colour given to entry 77, so the colour match has to pick
  // that index once the change has reached the context.
  Picture green = picture(2, 2, 0x0AC81E);
  DOV_beginDirectAccess();
  EXPECT_TRUE(BitBlt(hdc, 0, 0, 2, 2, green.dc, 0, 0, SRCCOPY));
  DOV_endDirectAccess();
  EXPECT_EQ(pixel(1, 1), 77u);
  drop(green);
}

TEST_F(FullScreenGdi, TheLockCheckerSeesACopyMadeOutsideABracket) {
  HDC hdc = displayWithGdi(42, 1);
  ASSERT_NE(hdc, nullptr);
  Picture blue = picture(4, 4, 0x0000FF);
  // The copy still lands although no bracket is open; the checker counts it and does not stop it.
  // The count is cleared afterwards so that it does not reach later checks.
  EXPECT_TRUE(BitBlt(hdc, 0, 0, 4, 4, blue.dc, 0, 0, SRCCOPY));
  EXPECT_GT(vz::platform::ddraw::lock_violations(), 0u);
  vz::platform::ddraw::clear_lock_violations();
  EXPECT_EQ(pixel(3, 3), 0x001Fu);
  drop(blue);
}

TEST_F(FullScreenGdi, TheContextGoesWithTheDisplayContext) {
  HDC hdc = displayWithGdi(42, 1);
  ASSERT_NE(hdc, nullptr);
  // The address is saved first because `dc` must not be read after it is destroyed. The escape is
  // then given valid data, so its failure comes from the deleted handle.
  void* somewhere = dc->surface;
  ASSERT_TRUE(DOV_destroyDC(dc));
  EXPECT_EQ(Escape(hdc, DOVDIB_SETSURFACE, sizeof somewhere,
                   reinterpret_cast<const char*>(&somewhere), nullptr),
            0)
      << "deleted";
}

}  // namespace
