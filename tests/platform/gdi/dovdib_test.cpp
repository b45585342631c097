// The "DOVDIB" device: contexts over a caller's surface, its two escapes, and GDI copies and
// fills into and out of it, clipped to the surface.
#include <array>
#include <cstring>

#include "tests/platform/gdi/fixture.h"

namespace {

using gditest::Gdi;
using namespace win32;

// A surface of w x h pixels with a pitch of `pitch` bytes, fenced by guard bytes on both sides.
struct Surface {
  // Guard bytes on each side, so a write up to 64 bytes before the first row or past the last one
  // shows up as a changed byte.
  static constexpr int kGuard = 64;
  // Nonzero, so that a stray write of zeros is noticed as well as one of colour.
  static constexpr std::uint8_t kFence = 0xA5;
  std::vector<std::uint8_t> bytes;
  int pitch;
  int height;
  // The buffer is sized from the parameters because `bytes` is initialised before `pitch` and
  // `height`. An 8 x 2 surface takes 16 + 128 bytes.
  Surface(int pitch_, int h)
      : bytes(static_cast<std::size_t>(pitch_ * h + 2 * kGuard), kFence), pitch(pitch_), height(h) {
    // Only the pixels are cleared; the fences keep kFence, and untouched pixels later read as 0.
    std::memset(pixels(), 0, static_cast<std::size_t>(pitch * height));
  }
  std::uint8_t* pixels() { return bytes.data() + kGuard; }
  // Walks inwards from both ends at once, so it needs no knowledge of the pitch or height.
  bool fencesIntact() const {
    for (int i = 0; i < kGuard; ++i)
      if (bytes[static_cast<std::size_t>(i)] != kFence ||
          bytes[bytes.size() - 1 - static_cast<std::size_t>(i)] != kFence)
        return false;
    return true;
  }
};

// Builds a top-down description (negative height). The pitch travels only through biSizeImage, as
// pitch * h. `masks` must be empty or hold at least three entries, red, green, blue, since 12
// bytes are copied over the first colour entries.
DOVDIBINFO block(int w, int h, int bits, int pitch, void* surface,
                 std::vector<std::uint32_t> masks = {}) {
  DOVDIBINFO b{};
  // clang-format off
  b.info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, static_cast<WORD>(bits),
                      masks.empty() ? BI_RGB : BI_BITFIELDS, static_cast<DWORD>(pitch * h), 0, 0,
                      bits == 8 ? 256u : 0u, 0};
  // clang-format on
  if (!masks.empty()) std::memcpy(b.info.bmiColors, masks.data(), 12);
  // Borrowed, not copied: the caller's buffer must outlive any context made from it.
  b.surface = surface;
  return b;
}

// Each case departs from an acceptable 16 x 4, 16-bit block in one respect. For example, 40 pixels
// need 80 bytes against a pitch of 64, and masks 0xF800 and 0x0FE0 share bit 0x0800.
TEST_F(Gdi, DovdibRefusesOtherDriversAndBadDescriptions) {
  Surface s(64, 4);
  struct Case {
    const char* what;
    const char* driver;
    DOVDIBINFO b;
  } cases[] = {
      {"another driver", "DISPLAY", block(16, 4, 16, 64, s.pixels())},
      {"bit count 15", "DOVDIB", block(16, 4, 15, 64, s.pixels())},
      {"bit count 4", "DOVDIB", block(16, 4, 4, 64, s.pixels())},
      {"zero width", "DOVDIB", block(0, 4, 16, 64, s.pixels())},
      {"bottom up", "DOVDIB",
       [&] {
         DOVDIBINFO b = block(16, 4, 16, 64, s.pixels());
         b.info.bmiHeader.biHeight = 4;
         return b;
       }()},
      {"null surface", "DOVDIB", block(16, 4, 16, 64, nullptr)},
      {"rows shorter than the width", "DOVDIB", block(40, 4, 16, 64, s.pixels())},
      {"overlapping masks", "DOVDIB", block(16, 4, 16, 64, s.pixels(), {0xF800, 0x0FE0, 0x001F})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CreateDC(c.driver, nullptr, nullptr, &c.b), nullptr) << c.what;
  EXPECT_EQ(CreateDC("DOVDIB", nullptr, nullptr, nullptr), nullptr);
  EXPECT_TRUE(s.fencesIntact());
}

TEST_F(Gdi, DovdibEscapesMoveTheSurfaceAndChangeTheColours) {
  // Both surfaces are 8 bits a pixel, so what they hold is colour indices.
  Surface a(8, 2), b(8, 2);
  DOVDIBINFO info = block(8, 2, 8, 8, a.pixels());
  // RGBQUAD is ordered blue, green, red, reserved.
  info.info.bmiColors[1] = {0, 0, 0xFF, 0};  // red
  HDC dc = CreateDC("DOVDIB", nullptr, nullptr, &info);
  ASSERT_NE(dc, nullptr);
  HWND w = window(1, 1);
  HDC wdc = GetDC(w);
  a.pixels()[0] = 1;
  b.pixels()[0] = 2;
  ASSERT_TRUE(BitBlt(wdc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(at(vz::platform::win32::headless::last_frame(w), 0, 0), 0xFF0000u);

  // The escape takes the address of this pointer variable, so its input size is that of a pointer,
  // not of the surface.
  void* moved = b.pixels();
  std::array<RGBQUAD, 256> colors{};
  // Entry 1 is now black, so the final blue needs both escapes: index 2 from the new surface and
  // entry 2 from the new table.
  colors[2] = {0xFF, 0, 0, 0};  // blue
  struct Case {
    const char* what;
    int code;
    int size;
    const void* in;
    int result;
  } cases[] = {
      {"another code", 44, static_cast<int>(sizeof moved), &moved, 0},
      {"surface, wrong size", DOVDIB_SETSURFACE, 4 + static_cast<int>(sizeof moved), &moved, 0},
      {"colours, wrong size", DOVDIB_SETCOLORS, 1020, colors.data(), 0},
      {"no input", DOVDIB_SETSURFACE, static_cast<int>(sizeof moved), nullptr, 0},
      {"new surface", DOVDIB_SETSURFACE, static_cast<int>(sizeof moved), &moved, 1},
      {"new colours", DOVDIB_SETCOLORS, 1024, colors.data(), 1},
  };
  // Order matters: the refused calls run first on the same context, then the two that change it.
  for (const Case& c : cases)
    EXPECT_EQ(Escape(dc, c.code, c.size, static_cast<const char*>(c.in), nullptr), c.result)
        << c.what;
  ASSERT_TRUE(BitBlt(wdc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(at(vz::platform::win32::headless::last_frame(w), 0, 0), 0x0000FFu);
  EXPECT_EQ(Escape(wdc, DOVDIB_SETSURFACE, static_cast<int>(sizeof moved),
                   reinterpret_cast<const char*>(&moved), nullptr),
            0)
      << "a window's context has no surface to move";
  EXPECT_TRUE(DeleteDC(dc));
  // The handle is already deleted here, and the escape must report 0.
  EXPECT_EQ(Escape(dc, DOVDIB_SETSURFACE, static_cast<int>(sizeof moved),
                   reinterpret_cast<const char*>(&moved), nullptr),
            0);
}

TEST_F(Gdi, CopiesAndFillsIntoDovdibLandInItsFormatAndStayInsideIt) {
  struct Case {
    const char* what;
    int bits;
    std::vector<std::uint32_t> masks;
    // Equals the red mask, as full red sets all its bits; without masks it is 0xFF0000 for 24 and
    // 32 bits.
    std::uint32_t red;  // a red pixel in this format
  } cases[] = {
      {"5:5:5", 16, {0x7C00, 0x03E0, 0x001F}, 0x7C00},
      {"5:6:5", 16, {0xF800, 0x07E0, 0x001F}, 0xF800},
      {"24 RGB", 24, {}, 0xFF0000},
      {"24 BGR", 24, {0xFF, 0xFF00, 0xFF0000}, 0x0000FF},
      {"32 ARGB", 32, {}, 0x00FF0000},
      {"32 RGBA", 32, {0xFF000000, 0xFF0000, 0xFF00}, 0xFF000000},
      {"32 BGRA", 32, {0xFF00, 0xFF0000, 0xFF000000}, 0x0000FF00},
  };
  Dib src = dib(4, 4, 32);
  for (int i = 0; i < 16; ++i) std::memcpy(src.bits + 4 * i, "\x00\x00\xFF\x00", 4);  // red
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  for (const Case& c : cases) {
    // Leaves four pad bytes a row: at 24 bits, 12 bytes of pixels in a pitch of 16.
    const int bytes = c.bits / 8, pitch = 4 * bytes + 4;  // a pitch wider than the row
    Surface s(pitch, 3);
    DOVDIBINFO info = block(4, 3, c.bits, pitch, s.pixels(), c.masks);
    HDC dc = CreateDC("DOVDIB", nullptr, nullptr, &info);
    ASSERT_NE(dc, nullptr) << c.what;
    // Half of the copy and of the fill hangs off the top left and the bottom right.
    ASSERT_TRUE(BitBlt(dc, -2, -2, 4, 4, src.dc, 0, 0, SRCCOPY)) << c.what;
    // Clipped to the 4 x 3 surface, this fills x 2 to 3 and y 1 to 2; the copy above reaches only
    // x and y 0 to 1.
    RECT r{2, 1, 9, 9};
    ASSERT_EQ(FillRect(dc, &r, red), 1) << c.what;
    auto px = [&](int x, int y) {
      // Zeroed first because 16 and 24-bit pixels fill only the low bytes.
      std::uint32_t v = 0;
      std::memcpy(&v, s.pixels() + y * pitch + x * bytes, static_cast<std::size_t>(bytes));
      return v;
    };
    EXPECT_EQ(px(0, 0), c.red) << c.what;
    EXPECT_EQ(px(1, 1), c.red) << c.what;
    // Below the copy and left of the fill, so still clear.
    EXPECT_EQ(px(0, 2), 0u) << c.what;
    EXPECT_EQ(px(3, 2), c.red) << c.what;
    EXPECT_EQ(px(2, 0), 0u) << c.what;
    for (int y = 0; y < 3; ++y)
      for (int b = 4 * bytes; b < pitch; ++b)
        EXPECT_EQ(s.pixels()[y * pitch + b], 0) << c.what << " pad byte";
    EXPECT_TRUE(s.fencesIntact()) << c.what;
    // And out again, through a copy into a section.
    Dib back = dib(1, 1, 32);
    ASSERT_TRUE(BitBlt(back.dc, 0, 0, 1, 1, dc, 3, 2, SRCCOPY));
    std::uint32_t v;
    std::memcpy(&v, back.bits, 4);
    // The top byte is no part of the colour and is masked off.
    EXPECT_EQ(v & 0xFFFFFF, 0xFF0000u) << c.what;
    // The context goes first, as GDI does not delete a bitmap that is still selected into one.
    DeleteDC(back.dc);
    DeleteObject(back.bm);
    EXPECT_TRUE(DeleteDC(dc));
  }
}

}  // namespace
