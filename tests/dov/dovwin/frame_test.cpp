// The game's frame path: a 320x240 16-bit memory context copied and stretched into a window.
#include <cstring>
#include <vector>

#include "dov/blit.h"
#include "platform/win32/extras.h"
#include "tests/dov/dovwin/fixture.h"

namespace {

using wintest::Win;
namespace headless = vz::platform::win32::headless;

class Frame : public Win {
 protected:
  void SetUp() override {
    Win::SetUp();
    // Must follow the base set-up, which resets the library's state. The tests' source frames are
    // memory contexts.
    DOV_registerAllMemDrivers();
  }

  // A 320x240 context in `format` filled with a pattern that differs in every channel.
  DOVDC* frame(int bits) {
    DOVDC* dc =
        DOV_createMemoryDC(320, 240, bits, &__DOV_pixelFormats[bits == 15 ? DOV_pf555 : DOV_pf565]);
    if (!dc) return nullptr;
    for (int y = 0; y < 240; ++y) {
      auto* row =
          reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dc->surface) + y * dc->mi.bytesPerLine);
      for (int x = 0; x < 320; ++x) {
        // Red takes 5 bits from x * 7 + y * 3, green 6 bits from x ^ y, blue 5 bits from y. Pixel
        // (1, 2) has red 13, green 3 and blue 2, which packs to 0x6862.
        uint32_t v = (static_cast<uint32_t>(x * 7 + y * 3) & 0x1F) << 11 |
                     (static_cast<uint32_t>(x ^ y) & 0x3F) << 5 | (static_cast<uint32_t>(y) & 0x1F);
        // For 5-5-5, red and green move down one bit and green loses its lowest: 0x6862 becomes
        // 0x3422.
        if (bits == 15) v = (v >> 1 & 0x7FE0) | (v & 0x1F);
        row[x] = static_cast<uint16_t>(v);
      }
    }
    return dc;
  }

  // The colour a source pixel should have on the window, widened by the window layer's own
  // conversion. The depth alone picks the format, so this serves 15-bit and 16-bit contexts only.
  static uint32_t expected(const DOVDC* src, int x, int y) {
    const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(src->surface) +
                                                        y * src->mi.bytesPerLine);
    return vz::platform::win32::to_xrgb(row[x], src->mi.bitsPerPixel == 15
                                                    ? vz::platform::win32::kFormat555
                                                    : vz::platform::win32::kFormat565);
  }

  // Compares the window's last frame with the source scaled by (sx, sy) = dst / src.
  static int mismatches(win32::HWND w, const DOVDC* src, int numX, int denX, int numY, int denY) {
    const headless::Frame* f = headless::last_frame(w);
    // Having no frame gives -1, which cannot pass for zero mismatches.
    if (!f) return -1;
    int bad = 0;
    for (int y = 0; y < f->height; ++y)
      for (int x = 0; x < f->width; ++x)
        bad += f->xrgb[static_cast<size_t>(y * f->width + x)] !=
               expected(src, x * denX / numX, y * denY / numY);
    return bad;
  }
};

TEST_F(Frame, CopiedOneToOneOnScreensOfEveryDepth) {
  struct Case {
    int screenBits;
    uint32_t r, g, b;
    int frameBits;
  } cases[] = {{16, 0xF800, 0x07E0, 0x1F, 16},
               {16, 0x7C00, 0x03E0, 0x1F, 15},
               {32, 0, 0, 0, 16},
               {24, 0, 0, 0, 16}};
  // In the first two cases the frame has the screen's own layout; in the last two its 16-bit
  // pixels must be widened.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenBits);
    // The screen has to be set before the library starts on it, which is why each case also ends
    // with DOV_exit.
    screen(c.screenBits, c.r, c.g, c.b);
    ASSERT_TRUE(DOV_initWindowed("."));
    win32::HWND w = window(320, 240);
    DOVDC* win = DOV_createWindowedDC(w);
    ASSERT_NE(win, nullptr);
    DOVDC* mem = frame(c.frameBits);
    ASSERT_NE(mem, nullptr);
    // expected() chooses its format by this depth, so a context made at another depth would spoil
    // the comparison.
    ASSERT_EQ(mem->mi.bitsPerPixel, c.frameBits);
    DOV_bitBltCoord(win, mem, 0, 0, 320, 240, 0, 0, DOV_REPLACE_MODE);
    EXPECT_EQ(DOV_result(), grOK);
    const headless::Frame* f = headless::last_frame(w);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->width, 320);
    ASSERT_EQ(f->height, 240);
    EXPECT_EQ(mismatches(w, mem, 1, 1, 1, 1), 0);
    DOV_exit();
    win32::DestroyWindow(w);
  }
}

TEST_F(Frame, StretchedIntoADoubledWindow) {
  screen(32);
  ASSERT_TRUE(DOV_initWindowed("."));
  DOVDC* mem = frame(16);
  ASSERT_NE(mem, nullptr);

  win32::HWND big = window(640, 480);
  DOVDC* win = DOV_createWindowedDC(big);
  ASSERT_NE(win, nullptr);
  DOV_stretchBltCoord(win, mem, 0, 0, 320, 240, 0, 0, 640, 480);
  const headless::Frame* f = headless::last_frame(big);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->width, 640);
  EXPECT_EQ(mismatches(big, mem, 2, 1, 2, 1), 0);
  // Each source pixel covers a 2x2 block.
  EXPECT_EQ(f->xrgb[479 * 640 + 639], expected(mem, 319, 239));
  // Window pixel (1, 1) halves to (0, 0), just as (639, 479) above halves to (319, 239).
  EXPECT_EQ(f->xrgb[1 * 640 + 1], expected(mem, 0, 0));

  // Only the height doubles here, so a factor wrongly shared by both axes would show.
  win32::HWND tall = window(320, 480);
  DOVDC* win2 = DOV_createWindowedDC(tall);
  ASSERT_NE(win2, nullptr);
  DOV_stretchBltCoord(win2, mem, 0, 0, 320, 240, 0, 0, 320, 480);
  EXPECT_EQ(mismatches(tall, mem, 1, 1, 2, 1), 0);

  // Any zoom: 320x240 at 1.5 is 480x360, rounded as the driver rounds.
  win32::HWND odd = window(480, 360);
  DOVDC* win3 = DOV_createWindowedDC(odd);
  ASSERT_NE(win3, nullptr);
  DOV_stretchBltCoord(win3, mem, 0, 0, 320, 240, 0, 0, 480, 360);
  EXPECT_EQ(mismatches(odd, mem, 3, 2, 3, 2), 0);
}

TEST_F(Frame, PartOfTheFrameToAPlaceInTheWindow) {
  ASSERT_TRUE(DOV_initWindowed("."));
  DOVDC* mem = frame(16);
  win32::HWND w = window(100, 100);
  DOVDC* win = DOV_createWindowedDC(w);
  ASSERT_NE(win, nullptr);
  // The source rectangle is left, top, right, bottom with the last two excluded, so 20x20 pixels
  // land on columns 50 to 69 and rows 60 to 79.
  DOV_bitBltCoord(win, mem, 10, 20, 30, 40, 50, 60, DOV_REPLACE_MODE);
  const headless::Frame* f = headless::last_frame(w);
  EXPECT_EQ(f->xrgb[60 * 100 + 50], expected(mem, 10, 20));
  EXPECT_EQ(f->xrgb[79 * 100 + 69], expected(mem, 29, 39));
  // One step beyond the last copied pixel, and below it one row above the first: the window must
  // still be black in both places.
  EXPECT_EQ(f->xrgb[80 * 100 + 70], 0u);
  EXPECT_EQ(f->xrgb[59 * 100 + 50], 0u);
  // A surface that belongs to no memory context has nothing for GDI to copy from.
  std::vector<uint16_t> loose(320 * 240, 0xFFFF);
  // The copy above already produced a frame, so the check compares counts instead of expecting
  // none.
  size_t frames = headless::frame_count();
  win->putImage(win, 0, 0, 10, 10, 0, 0, 0, loose.data(), 640);
  EXPECT_EQ(headless::frame_count(), frames);
}

TEST_F(Frame, UnderWinGADeepFrameIsNotStretched) {
  // The version must be in place before the library starts, since the blit type is settled there.
  vz::platform::win32::set_system_version(3, 10, false);
  ASSERT_TRUE(DOV_initWindowed("."));
  ASSERT_EQ(__DOV_bltType, 1);
  DOVDC* deep = frame(16);
  ASSERT_NE(deep, nullptr);
  win32::HWND w = window(640, 480);
  DOVDC* win = DOV_createWindowedDC(w);
  ASSERT_NE(win, nullptr);
  DOV_stretchBltCoord(win, deep, 0, 0, 320, 240, 0, 0, 640, 480);
  // The refused stretch must not reach the window even in part.
  EXPECT_EQ(headless::frame_count(), 0u);

  DOVDC* eight = DOV_createMemoryDC(320, 240, 8, nullptr);
  ASSERT_NE(eight, nullptr);
  eight->colorTab[9] = {0, 255, 0, 0};
  DOV_realizePalette(eight, 256, 0, 0);
  // Whole rows are filled, padding included, so every pixel has colour index 9, the green entry
  // set above.
  std::memset(eight->surface, 9, static_cast<size_t>(eight->mi.bytesPerLine) * 240);
  DOV_stretchBltCoord(win, eight, 0, 0, 320, 240, 0, 0, 640, 480);
  const headless::Frame* f = headless::last_frame(w);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->xrgb[479 * 640 + 639], 0x00FF00u);
  DOV_bitBltCoord(win, eight, 0, 0, 1, 1, 0, 0, DOV_REPLACE_MODE);
  // The 8-bit stretch and the 8-bit copy made one frame each; the 16-bit stretch added none.
  EXPECT_EQ(headless::frame_count(), 2u);
}

}  // namespace
