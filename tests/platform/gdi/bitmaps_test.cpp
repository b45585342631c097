#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/extras.h"
#include "platform/win32/wing.h"
#include "tests/platform/gdi/fixture.h"

namespace {

using gditest::Gdi;
using namespace win32;
namespace headless = vz::platform::win32::headless;

void put16(std::uint8_t* row, int x, std::uint16_t v) { std::memcpy(row + 2 * x, &v, 2); }

// The frame tests' 3x2 picture at 5:5:5: red, green, blue over blue, red, white.
void put_picture(std::uint8_t* bits, int pitch) {
  const std::uint16_t picture[2][3] = {{0x7C00, 0x03E0, 0x001F}, {0x001F, 0x7C00, 0x7FFF}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) put16(bits + y * pitch, x, picture[y][x]);
}
void put32(std::uint8_t* row, int x, std::uint32_t v) { std::memcpy(row + 4 * x, &v, 4); }

TEST_F(Gdi, SectionsOfEveryDepthShowTheirColours) {
  RGBQUAD table[256] = {};
  table[5] = {3, 2, 1, 0};
  struct Case {
    const char* what;
    int bpp;
    DWORD compression;
    std::vector<std::uint32_t> masks;
    std::uint32_t pixel;
    std::uint32_t shown;
  } cases[] = {
      {"16 plain is 5:5:5", 16, BI_RGB, {}, 0x7C00, 0xFF0000},
      {"16 5:6:5 red", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 0xF800, 0xFF0000},
      {"16 5:6:5 green", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 0x07E0, 0x00FF00},
      {"24 is blue green red", 24, BI_RGB, {}, 0x302010, 0x302010},
      {"32 plain", 32, BI_RGB, {}, 0x00123456, 0x123456},
      {"32 bit fields", 32, BI_BITFIELDS, {0xFF, 0xFF00, 0xFF0000}, 0x00563412, 0x123456},
      {"8 through its table", 8, BI_RGB, {}, 5, 0x010203},
  };
  HWND w = window(2, 1);
  HDC wdc = GetDC(w);
  for (const Case& c : cases) {
    Dib d = dib(2, 1, c.bpp, c.compression, c.masks, c.bpp == 8 ? table : nullptr);
    ASSERT_NE(d.bm, nullptr) << c.what;
    if (c.bpp == 8) d.bits[1] = static_cast<std::uint8_t>(c.pixel);
    if (c.bpp == 16) put16(d.bits, 1, static_cast<std::uint16_t>(c.pixel));
    if (c.bpp == 24) std::memcpy(d.bits + 3, &c.pixel, 3);
    if (c.bpp == 32) put32(d.bits, 1, c.pixel);
    ASSERT_TRUE(BitBlt(wdc, 0, 0, 2, 1, d.dc, 0, 0, SRCCOPY)) << c.what;
    const headless::Frame* f = headless::last_frame(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(at(f, 0, 0), 0u) << c.what;
    EXPECT_EQ(at(f, 1, 0), c.shown) << c.what;
    DeleteDC(d.dc);
    EXPECT_TRUE(DeleteObject(d.bm));
  }
}

TEST_F(Gdi, BadSectionsAreRefused) {
  struct Case {
    const char* what;
    BITMAPINFOHEADER h;
    std::vector<std::uint32_t> masks;
    UINT usage;
    void* section;
  };
  void* mapping = reinterpret_cast<void*>(0x1000);
  // clang-format off
  const Case cases[] = {
      {"12 bits", {40, 4, 4, 1, 12, BI_RGB, 0, 0, 0, 0, 0}, {}, DIB_RGB_COLORS, nullptr},
      {"two planes", {40, 4, 4, 2, 16, BI_RGB, 0, 0, 0, 0, 0}, {}, DIB_RGB_COLORS, nullptr},
      {"no width", {40, 0, 4, 1, 16, BI_RGB, 0, 0, 0, 0, 0}, {}, DIB_RGB_COLORS, nullptr},
      {"no height", {40, 4, 0, 1, 16, BI_RGB, 0, 0, 0, 0, 0}, {}, DIB_RGB_COLORS, nullptr},
      {"short header", {12, 4, 4, 1, 16, BI_RGB, 0, 0, 0, 0, 0}, {}, DIB_RGB_COLORS, nullptr},
      {"file mapping", {40, 4, 4, 1, 16, BI_RGB, 0, 0, 0, 0, 0}, {}, DIB_RGB_COLORS, mapping},
      {"palette indexes", {40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, {}, 1, nullptr},
      {"overlapping masks", {40, 4, 4, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xF800, 0x0FE0, 0x1F}, DIB_RGB_COLORS, nullptr},
      {"empty mask", {40, 4, 4, 1, 32, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xFF0000, 0, 0xFF}, DIB_RGB_COLORS, nullptr},
      {"16-bit mask above 16 bits", {40, 4, 4, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xF8000, 0x7E0, 0x1F}, DIB_RGB_COLORS, nullptr},
      {"8 bits with masks", {40, 4, 4, 1, 8, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xE0, 0x1C, 0x3}, DIB_RGB_COLORS, nullptr},
      {"too many colours", {40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 257, 0}, {}, DIB_RGB_COLORS, nullptr},
      {"too big", {40, 30000, -30000, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}, DIB_RGB_COLORS, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    BITMAPINFO bi{};
    bi.bmiHeader = c.h;
    if (!c.masks.empty()) std::memcpy(bi.bmiColors, c.masks.data(), 12);
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, c.usage, &bits, c.section, 0), nullptr) << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
  }
}

TEST_F(Gdi, RowsArePaddedAndBottomUpSectionsStartAtTheBottom) {
  HWND w = window(3, 2);
  HDC wdc = GetDC(w);
  BITMAPINFO bi{};
  bi.bmiHeader = {40, 3, 2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};  // bottom up
  void* p = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  auto* bits = static_cast<std::uint8_t*>(p);
  put16(bits, 0, 0x7C00);      // first row in memory: the bottom row
  put16(bits + 8, 2, 0x001F);  // second row (pitch 8): the top row
  HDC mdc = CreateCompatibleDC(nullptr);
  SelectObject(mdc, bm);
  ASSERT_TRUE(BitBlt(wdc, 0, 0, 3, 2, mdc, 0, 0, SRCCOPY));
  const headless::Frame* f = headless::last_frame(w);
  EXPECT_EQ(at(f, 0, 1), 0xFF0000u);
  EXPECT_EQ(at(f, 2, 0), 0x0000FFu);
  EXPECT_EQ(at(f, 0, 0), 0u);
}

TEST_F(Gdi, StretchingRepeatsTheNearestSourcePixel) {
  HWND w = window(5, 4);
  HDC wdc = GetDC(w);
  Dib d = dib(3, 2, 32);
  for (int i = 0; i < 6; ++i)
    put32(d.bits + (i / 3) * d.pitch, i % 3, static_cast<std::uint32_t>(i + 1));
  // 3x2 onto 5x4: columns 0,0,1,1,2; rows 0,0,1,1.
  ASSERT_TRUE(StretchBlt(wdc, 0, 0, 5, 4, d.dc, 0, 0, 3, 2, SRCCOPY));
  const headless::Frame* f = headless::last_frame(w);
  const int cols[5] = {0, 0, 1, 1, 2};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(at(f, x, y), static_cast<std::uint32_t>((y / 2) * 3 + cols[x] + 1))
          << x << "," << y;
  // Exactly doubled: every source pixel becomes a 2x2 block.
  HWND w2 = window(6, 4);
  HDC w2dc = GetDC(w2);
  ASSERT_TRUE(StretchBlt(w2dc, 0, 0, 6, 4, d.dc, 0, 0, 3, 2, SRCCOPY));
  f = headless::last_frame(w2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(at(f, x, y), static_cast<std::uint32_t>((y / 2) * 3 + x / 2 + 1));
}

TEST_F(Gdi, CopiesAreClippedOnBothSides) {
  HWND w = window(4, 4);
  HDC wdc = GetDC(w);
  Dib d = dib(2, 2, 32);
  for (int i = 0; i < 4; ++i)
    put32(d.bits + (i / 2) * d.pitch, i % 2, 0x100 + static_cast<std::uint32_t>(i));
  // Half outside the window: only the inside quarter lands.
  ASSERT_TRUE(BitBlt(wdc, 3, 3, 2, 2, d.dc, 0, 0, SRCCOPY));
  const headless::Frame* f = headless::last_frame(w);
  EXPECT_EQ(at(f, 3, 3), 0x100u);
  EXPECT_EQ(at(f, 2, 2), 0u);
  // A source rectangle reaching past the bitmap: those pixels are skipped.
  ASSERT_TRUE(BitBlt(wdc, 0, 0, 3, 1, d.dc, 0, 0, SRCCOPY));
  f = headless::last_frame(w);
  EXPECT_EQ(at(f, 0, 0), 0x100u);
  EXPECT_EQ(at(f, 1, 0), 0x101u);
  EXPECT_EQ(at(f, 2, 0), 0u);
  EXPECT_EQ(at(f, 3, 3), 0x100u);  // the client area keeps what it had
}

// A 16-bit picture onto a window (the program's every frame) goes by whole rows: the rows stay
// in place when the copy starts left of the window or left of the picture.
TEST_F(Gdi, SixteenBitRowsClipAtTheLeftOfWindowAndPicture) {
  struct Case {
    int x, sx;
    std::uint32_t shown[4];
  } cases[] = {
      {0, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0}}, {-1, 0, {0x00FF00, 0x0000FF, 0, 0}},
      {1, 1, {0, 0x00FF00, 0x0000FF, 0}},        {1, -1, {0, 0, 0xFF0000, 0x00FF00}},
      {2, 0, {0, 0, 0xFF0000, 0x00FF00}},
  };
  for (const Case& c : cases) {
    HWND w = window(4, 1);
    HDC wdc = GetDC(w);
    Dib d = dib(3, 1, 16);
    put16(d.bits, 0, 0x7C00), put16(d.bits, 1, 0x03E0), put16(d.bits, 2, 0x001F);
    ASSERT_TRUE(BitBlt(wdc, c.x, 0, 3, 1, d.dc, c.sx, 0, SRCCOPY));
    const headless::Frame* f = headless::last_frame(w);
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(at(f, x, 0), c.shown[x]) << "x " << c.x << " sx " << c.sx << " at " << x;
  }
}

// The window keeps what a 16-bit picture last put in each row and converts only changed rows;
// whatever else wrote the window in between must not let a stale row through.
TEST_F(Gdi, ARepeatedSixteenBitFrameShowsWhatChangedAndWhatWasOverwritten) {
  enum class Between {
    nothing,
    source_pixel,
    other_masks,
    true_colour_copy,
    stretched_copy,
    shifted_copy,
    resize,
    read_back,
    one_pixel_copy,
    narrower_then_one_pixel
  };
  const Between cases[] = {Between::nothing,        Between::source_pixel,
                           Between::other_masks,    Between::true_colour_copy,
                           Between::stretched_copy, Between::shifted_copy,
                           Between::resize,         Between::read_back,
                           Between::one_pixel_copy, Between::narrower_then_one_pixel};
  for (Between c : cases) {
    HWND w = window(3, 2);
    HDC wdc = GetDC(w);
    Dib d = dib(3, 2, 16);
    put_picture(d.bits, d.pitch);
    ASSERT_TRUE(BitBlt(wdc, 0, 0, 3, 2, d.dc, 0, 0, SRCCOPY));
    std::uint32_t expected[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x0000FF, 0xFF0000, 0xFFFFFF}};
    Dib other = dib(3, 2, 32);
    Dib masks565 = dib(3, 2, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
    switch (c) {
      case Between::nothing: break;
      case Between::source_pixel:
        put16(d.bits + d.pitch, 2, 0x03E0);
        expected[1][2] = 0x00FF00;
        break;
      case Between::other_masks:
        // The same 16-bit values through other masks are other colours.
        put_picture(masks565.bits, masks565.pitch);
        ASSERT_TRUE(BitBlt(wdc, 0, 0, 3, 2, masks565.dc, 0, 0, SRCCOPY));
        EXPECT_NE(at(headless::last_frame(w), 0, 0), 0xFF0000u);
        break;
      case Between::true_colour_copy:
        ASSERT_TRUE(BitBlt(wdc, 0, 0, 3, 2, other.dc, 0, 0, SRCCOPY));
        break;
      case Between::stretched_copy:
        ASSERT_TRUE(StretchBlt(wdc, 0, 0, 3, 2, other.dc, 0, 0, 1, 1, SRCCOPY));
        break;
      case Between::shifted_copy: ASSERT_TRUE(BitBlt(wdc, 1, 0, 3, 2, d.dc, 0, 0, SRCCOPY)); break;
      case Between::resize:
        ASSERT_TRUE(MoveWindow(w, 0, 0, 2, 2, FALSE));
        ASSERT_TRUE(BitBlt(wdc, 0, 0, 3, 2, other.dc, 0, 0, SRCCOPY));
        ASSERT_TRUE(MoveWindow(w, 0, 0, 3, 2, FALSE));
        break;
      case Between::read_back:
        // The window's pixels copied out are the frame's.
        ASSERT_TRUE(BitBlt(other.dc, 0, 0, 3, 2, wdc, 0, 0, SRCCOPY));
        for (int y = 0; y < 2; ++y)
          for (int x = 0; x < 3; ++x) {
            std::uint32_t p;
            std::memcpy(&p, other.bits + y * other.pitch + 4 * x, 4);
            EXPECT_EQ(p, expected[y][x]) << "read back at " << x << "," << y;
          }
        break;
      case Between::one_pixel_copy:
        // The rest of the row shows the frame still.
        ASSERT_TRUE(BitBlt(wdc, 1, 0, 1, 1, other.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(at(headless::last_frame(w), 0, 0), 0xFF0000u);
        EXPECT_EQ(at(headless::last_frame(w), 1, 0), 0u);
        EXPECT_EQ(at(headless::last_frame(w), 2, 0), 0x0000FFu);
        EXPECT_EQ(at(headless::last_frame(w), 2, 1), 0xFFFFFFu);
        break;
      case Between::narrower_then_one_pixel:
        // The frame's last column, which the narrower copy leaves, shows through.
        put16(d.bits, 0, 0x03E0);
        ASSERT_TRUE(BitBlt(wdc, 0, 0, 2, 2, d.dc, 0, 0, SRCCOPY));
        ASSERT_TRUE(BitBlt(wdc, 1, 1, 1, 1, other.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(at(headless::last_frame(w), 0, 0), 0x00FF00u);
        EXPECT_EQ(at(headless::last_frame(w), 2, 0), 0x0000FFu);
        EXPECT_EQ(at(headless::last_frame(w), 1, 1), 0u);
        EXPECT_EQ(at(headless::last_frame(w), 2, 1), 0xFFFFFFu);
        expected[0][0] = 0x00FF00;
        break;
    }
    ASSERT_TRUE(BitBlt(wdc, 0, 0, 3, 2, d.dc, 0, 0, SRCCOPY));
    const headless::Frame* f = headless::last_frame(w);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(at(f, x, y), expected[y][x])
            << "case " << static_cast<int>(c) << " at " << x << "," << y;
    for (HDC dc : {d.dc, other.dc, masks565.dc}) DeleteDC(dc);
    for (HBITMAP bm : {d.bm, other.bm, masks565.bm}) DeleteObject(bm);
    DestroyWindow(w);
  }
}

// A 16-bit picture widened twice over (the program's every frame in a doubled window) shows each
// pixel as a 2x2 block, frame after frame, whatever wrote the window or was shown in it between.
TEST_F(Gdi, ADoubledSixteenBitFrameShowsWhatChangedAndWhatWasOverwritten) {
  enum class Between {
    nothing,
    source_pixel,
    one_row_overwritten,
    other_picture_presented,
    resize,
    one_pixel_copy,
    one_row_lower
  };
  const Between cases[] = {Between::nothing,
                           Between::source_pixel,
                           Between::one_row_overwritten,
                           Between::other_picture_presented,
                           Between::resize,
                           Between::one_pixel_copy,
                           Between::one_row_lower};
  for (Between c : cases) {
    HWND w = window(8, 4);
    HDC wdc = GetDC(w);
    Dib d = dib(3, 2, 16);
    put_picture(d.bits, d.pitch);
    // Placed one column in: the window's first and last columns keep what they had.
    ASSERT_TRUE(StretchBlt(wdc, 1, 0, 6, 4, d.dc, 0, 0, 3, 2, SRCCOPY));
    std::uint32_t expected[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x0000FF, 0xFF0000, 0xFFFFFF}};
    Dib other = dib(8, 1, 32);
    for (int x = 0; x < 8; ++x) put32(other.bits, x, 0x123456);
    switch (c) {
      case Between::nothing: break;
      case Between::source_pixel:
        put16(d.bits + d.pitch, 2, 0x03E0);
        expected[1][2] = 0x00FF00;
        break;
      case Between::one_row_overwritten:
        // Only the second of the two window rows one picture row fills.
        ASSERT_TRUE(BitBlt(wdc, 0, 3, 8, 1, other.dc, 0, 0, SRCCOPY));
        break;
      case Between::other_picture_presented: {
        const std::vector<std::uint32_t> grey(32, 0x808080);
        ASSERT_TRUE(vz::platform::win32::PresentClient(w, grey.data(), 8, 4, 32,
                                                       vz::platform::win32::kFormatXRGB));
        break;
      }
      case Between::resize:
        ASSERT_TRUE(MoveWindow(w, 0, 0, 4, 2, FALSE));
        ASSERT_TRUE(BitBlt(wdc, 0, 0, 8, 1, other.dc, 0, 0, SRCCOPY));
        ASSERT_TRUE(MoveWindow(w, 0, 0, 8, 4, FALSE));
        break;
      case Between::one_pixel_copy: {
        // The rest of both rows shows the frame still.
        ASSERT_TRUE(BitBlt(wdc, 3, 1, 1, 1, other.dc, 0, 0, SRCCOPY));
        const headless::Frame* f = headless::last_frame(w);
        EXPECT_EQ(at(f, 2, 1), 0xFF0000u);
        EXPECT_EQ(at(f, 3, 1), 0x123456u);
        EXPECT_EQ(at(f, 4, 1), 0x00FF00u);
        EXPECT_EQ(at(f, 6, 0), 0x0000FFu);
        EXPECT_EQ(at(f, 6, 3), 0xFFFFFFu);
        break;
      }
      case Between::one_row_lower:
        // The first picture row doubled into window rows 1 and 2: each pair of rows the frame
        // fills then holds halves of two copies.
        ASSERT_TRUE(StretchBlt(wdc, 1, 1, 6, 2, d.dc, 0, 0, 3, 1, SRCCOPY));
        break;
    }
    ASSERT_TRUE(StretchBlt(wdc, 1, 0, 6, 4, d.dc, 0, 0, 3, 2, SRCCOPY));
    const headless::Frame* f = headless::last_frame(w);
    ASSERT_NE(f, nullptr);
    for (int y = 0; y < 4; ++y)
      for (int x = 1; x < 7; ++x)
        EXPECT_EQ(at(f, x, y), expected[y / 2][(x - 1) / 2])
            << "case " << static_cast<int>(c) << " at " << x << "," << y;
    const std::uint32_t edge = c == Between::one_row_overwritten ? 0x123456 : 0;
    EXPECT_EQ(at(f, 0, 3), edge) << "case " << static_cast<int>(c);
    EXPECT_EQ(at(f, 7, 0), 0u) << "case " << static_cast<int>(c);
    for (HDC dc : {d.dc, other.dc}) DeleteDC(dc);
    for (HBITMAP bm : {d.bm, other.bm}) DeleteObject(bm);
    DestroyWindow(w);
  }
}

TEST_F(Gdi, OverlappingCopyWithinOneBitmap) {
  Dib d = dib(5, 1, 32);
  for (int x = 0; x < 4; ++x) put32(d.bits, x, static_cast<std::uint32_t>(x + 1));
  ASSERT_TRUE(BitBlt(d.dc, 1, 0, 4, 1, d.dc, 0, 0, SRCCOPY));
  std::uint32_t row[5];
  std::memcpy(row, d.bits, sizeof row);
  EXPECT_EQ(std::vector<std::uint32_t>(row, row + 5), (std::vector<std::uint32_t>{1, 1, 2, 3, 4}));
}

TEST_F(Gdi, CopiesBetweenMemoryFormatsConvert) {
  RGBQUAD table[256] = {};
  table[7] = {0, 0, 255, 0};  // red
  table[9] = {255, 0, 0, 0};  // blue
  Dib src = dib(2, 1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
  put16(src.bits, 0, 0x001F);
  put16(src.bits, 1, 0xF000);  // nearly red
  Dib eight = dib(2, 1, 8, BI_RGB, {}, table);
  ASSERT_TRUE(BitBlt(eight.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(eight.bits[0], 9);
  EXPECT_EQ(eight.bits[1], 7);
  Dib deep = dib(2, 1, 32);
  ASSERT_TRUE(BitBlt(deep.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY));
  std::uint32_t p[2];
  std::memcpy(p, deep.bits, 8);
  EXPECT_EQ(p[0], 0x0000FFu);
  EXPECT_EQ(p[1], 0xF70000u);
}

// The converter that copies use agrees with the one-pixel conversion for every pixel of the
// 16-bit formats and for sampled pixels of wider ones (full scale stays full scale).
TEST(XrgbConverter, AgreesWithToXrgb) {
  using vz::platform::win32::PixelFormat;
  const PixelFormat formats[] = {
      vz::platform::win32::kFormat565,         vz::platform::win32::kFormat555,
      vz::platform::win32::kFormatXRGB,        PixelFormat{32, 0x3FF00000, 0x000FFC00, 0x000003FF},
      PixelFormat{16, 0x0F00, 0x00F0, 0x000F}, PixelFormat{16, 0, 0x07E0, 0}};
  for (const PixelFormat& f : formats) {
    const vz::platform::win32::XrgbConverter convert(f);
    const std::uint32_t step = f.bits == 16 ? 1 : 4099;
    const std::uint32_t end = f.bits == 16 ? 0x10000 : 0xFFFFFFFF - step;
    for (std::uint32_t p = 0; p < end; p += step)
      ASSERT_EQ(convert(p), vz::platform::win32::to_xrgb(p, f))
          << std::hex << f.rmask << " pixel " << p;
  }
  EXPECT_EQ(vz::platform::win32::XrgbConverter(vz::platform::win32::kFormat565)(0xFFFF), 0xFFFFFFu);
}

// The vectors each converter may use, narrowest first: every one this processor has is tried.
constexpr vz::platform::win32::Vectors kAllVectors[] = {vz::platform::win32::Vectors::portable,
                                                        vz::platform::win32::Vectors::avx2,
                                                        vz::platform::win32::Vectors::avx512vbmi};

// A converter takes the widest vectors the processor has, up to those it is allowed.
TEST(XrgbConverter, TakesTheWidestVectorsAllowed) {
  using vz::platform::win32::Vectors;
  using vz::platform::win32::XrgbConverter;
  const bool avx2 = __builtin_cpu_supports("avx2");
  const bool vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                    __builtin_cpu_supports("avx512vbmi");
  const Vectors widest = vbmi ? Vectors::avx512vbmi : avx2 ? Vectors::avx2 : Vectors::portable;
  const auto f = vz::platform::win32::kFormat565;
  EXPECT_EQ(XrgbConverter(f).vectors(), widest);
  EXPECT_EQ(XrgbConverter(f, Vectors::portable).vectors(), Vectors::portable);
  EXPECT_EQ(XrgbConverter(f, Vectors::avx2).vectors(), avx2 ? Vectors::avx2 : Vectors::portable);
  EXPECT_EQ(XrgbConverter(f, Vectors::avx512vbmi).vectors(), widest);
}

// A row of 16-bit pixels converts as each pixel does, whatever its length and start, each pixel
// written once or repeated across: every pixel value of the screen's formats and of another
// 16-bit one, in runs that end mid-way through eight, sixteen, 32 and 64, through each kind of
// vectors.
TEST(XrgbConverter, RowsConvertAsEachPixel) {
  using vz::platform::win32::PixelFormat;
  const PixelFormat formats[] = {vz::platform::win32::kFormat565, vz::platform::win32::kFormat555,
                                 PixelFormat{16, 0x0F00, 0x00F0, 0x000F}};
  std::vector<std::uint16_t> all(0x10000 + 16);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i * 40503u);
  for (const PixelFormat& f : formats)
    for (const auto vectors : kAllVectors) {
      const vz::platform::win32::XrgbConverter convert(f, vectors);
      for (int repeat : {1, 2, 3})
        for (int start : {0, 1, 7})
          for (int count : {0, 5, 8, 13, 31, 33, 47, 100, 0x10000}) {
            const std::size_t n = static_cast<std::size_t>(count * repeat);
            std::vector<std::uint32_t> out(n + 1, 0xDEADBEEF);
            convert.row16(all.data() + start, out.data(), count, repeat);
            int wrong = 0;
            for (std::size_t i = 0; i < n; ++i)
              wrong += out[i] != convert(all[static_cast<std::size_t>(start) + i / repeat]);
            EXPECT_EQ(wrong, 0) << std::hex << f.rmask << std::dec << ", vectors "
                                << int(convert.vectors()) << ", start " << start << ", count "
                                << count << ", repeat " << repeat;
            EXPECT_EQ(out.back(), 0xDEADBEEFu) << "nothing written past the row";
          }
    }
}

// Converting only what differs from the kept copy leaves the row as converting it whole does,
// the kept copy equal to the row, and says whether anything differed: pixels changed alone, in
// runs across eights and 32s and in the tail, for each format, repeat and kind of vectors.
TEST(XrgbConverter, ChangedPixelsConvertAsTheWholeRow) {
  using vz::platform::win32::PixelFormat;
  const PixelFormat formats[] = {vz::platform::win32::kFormat565, vz::platform::win32::kFormat555,
                                 PixelFormat{16, 0x0F00, 0x00F0, 0x000F}};
  struct Case {
    const char* name;
    std::vector<int> changed;  // pixels of the 37 that differ from the kept copy
    bool differs;
  };
  const Case cases[] = {{"none", {}, false},
                        {"first", {0}, true},
                        {"mid-eight", {11}, true},
                        {"run across eights", {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, true},
                        {"scattered", {3, 19, 20, 30}, true},
                        {"tail", {33, 36}, true},
                        {"run across 32s", {29, 30, 31, 32, 33, 34}, true},
                        {"second 32 alone", {40, 63}, true},
                        {"last", {76}, true},
                        {"all", {}, true}};
  constexpr int kCount = 77;
  for (const PixelFormat& f : formats)
    for (const auto vectors : kAllVectors) {
      const vz::platform::win32::XrgbConverter convert(f, vectors);
      for (int repeat : {1, 2, 3})
        for (const Case& c : cases) {
          std::vector<std::uint16_t> was(kCount), now(kCount);
          for (int i = 0; i < kCount; ++i)
            was[std::size_t(i)] = now[std::size_t(i)] = static_cast<std::uint16_t>(i * 40503u);
          std::vector<int> changed = c.changed;
          if (std::string(c.name) == "all")
            for (int i = 0; i < kCount; ++i) changed.push_back(i);
          for (int i : changed) now[std::size_t(i)] ^= 0x0821;
          std::vector<std::uint32_t> out(std::size_t(kCount * repeat) + 1, 0xDEADBEEF);
          convert.row16(was.data(), out.data(), kCount, repeat);
          std::vector<std::uint16_t> kept = was;
          EXPECT_EQ(convert.row16_changed(now.data(), kept.data(), out.data(), kCount, repeat),
                    c.differs)
              << c.name;
          std::vector<std::uint32_t> whole(out.size(), 0xDEADBEEF);
          convert.row16(now.data(), whole.data(), kCount, repeat);
          EXPECT_EQ(out, whole) << std::hex << f.rmask << std::dec << " " << c.name << ", vectors "
                                << int(convert.vectors()) << ", repeat " << repeat;
          EXPECT_EQ(kept, now) << c.name;
        }
    }
}

// Known pixels of the screen's formats in rows of 19 (two eights and a tail) and 77 (two 32s and
// a tail), converted whole and then again with pixels changed at both ends and at the ends of
// eights and 32s: at 1x, and at 2x with each pixel written twice across, into one row or two;
// nothing written past the rows; through each kind of vectors.
TEST(XrgbConverter, ChangedPixelsAtRowEndsLandAcrossAndDown) {
  using vz::platform::win32::PixelFormat;
  struct Known {
    std::uint16_t pixel;
    std::uint32_t xrgb;
  };
  struct Format {
    PixelFormat format;
    std::vector<Known> known;
  };
  const Format formats[] = {{vz::platform::win32::kFormat565,
                             {{0x0000, 0x000000},
                              {0xFFFF, 0xFFFFFF},
                              {0xF800, 0xFF0000},
                              {0x07E0, 0x00FF00},
                              {0x001F, 0x0000FF},
                              {0x8410, 0x848284},
                              {0x0821, 0x080408},
                              {0x1234, 0x1045A5},
                              {0xAAAA, 0xAD5552}}},
                            {vz::platform::win32::kFormat555,
                             {{0x0000, 0x000000},
                              {0x7FFF, 0xFFFFFF},
                              {0x7C00, 0xFF0000},
                              {0x03E0, 0x00FF00},
                              {0x001F, 0x0000FF},
                              {0x4210, 0x848484},
                              {0x0421, 0x080808},
                              {0x1234, 0x218CA5},
                              {0x8000, 0x000000},  // the top bit is no colour's
                              {0xFFFF, 0xFFFFFF}}}};
  struct Spread {
    int repeat, rows;
  };
  const Spread spreads[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  for (const Format& f : formats)
    for (const auto vectors : kAllVectors) {
      const vz::platform::win32::XrgbConverter convert(f.format, vectors);
      const std::size_t n = f.known.size();
      for (const int count : {19, 77})
        for (const Spread& s : spreads) {
          const std::ptrdiff_t stride = count * s.repeat + 3;
          std::vector<std::uint32_t> out(static_cast<std::size_t>(stride) * 3, 0xDEADBEEF);
          std::vector<int> which(
              static_cast<std::size_t>(count));  // the known pixel at each column
          std::vector<std::uint16_t> row(static_cast<std::size_t>(count)),
              kept(static_cast<std::size_t>(count));
          auto check = [&](const char* when) {
            for (int q = 0; q < 3; ++q)
              for (int i = 0; i < stride; ++i) {
                const bool inside = q < s.rows && i < count * s.repeat;
                const std::uint32_t want =
                    inside ? f.known[std::size_t(which[std::size_t(i / s.repeat)])].xrgb
                           : 0xDEADBEEF;
                ASSERT_EQ(out[std::size_t(q * stride + i)], want)
                    << std::hex << f.format.rmask << std::dec << " " << when << ", vectors "
                    << int(convert.vectors()) << ", count " << count << ", repeat " << s.repeat
                    << ", rows " << s.rows << ", row " << q << ", column " << i;
              }
          };
          auto paint = [&] {
            for (int i = 0; i < count; ++i)
              row[std::size_t(i)] = f.known[std::size_t(which[std::size_t(i)])].pixel;
          };
          for (int i = 0; i < count; ++i) which[std::size_t(i)] = i % static_cast<int>(n);
          paint();
          for (auto& k : kept) k = 0x1235;  // differs from every known pixel
          ASSERT_TRUE(convert.row16_changed(row.data(), kept.data(), out.data(), count, s.repeat,
                                            s.rows, stride));
          check("whole");
          EXPECT_EQ(kept, row);
          for (int i : {0, 7, 15, 31, 32, 63, count - 1})
            if (i < count)
              which[std::size_t(i)] = (which[std::size_t(i)] + 3) % static_cast<int>(n);
          paint();
          ASSERT_TRUE(convert.row16_changed(row.data(), kept.data(), out.data(), count, s.repeat,
                                            s.rows, stride));
          check("changed");
          EXPECT_FALSE(convert.row16_changed(row.data(), kept.data(), out.data(), count, s.repeat,
                                             s.rows, stride));
        }
    }
}

// Rows of a picture converted together, read upwards through memory (a bottom-up picture) and
// written into every other row of the window: the band from the first row that changed to the
// last, each row as it converts alone, the kept copy equal to the rows.
TEST(XrgbConverter, RowsTogetherTellTheBandThatChanged) {
  struct Case {
    const char* name;
    std::vector<int> changed;  // rows of the four that differ from the kept copy
    int first, end;
  };
  const Case cases[] = {{"none", {}, 0, 0},
                        {"one inside", {2}, 2, 3},
                        {"both ends", {0, 3}, 0, 4},
                        {"all", {0, 1, 2, 3}, 0, 4}};
  constexpr int kCount = 45, kRows = 4;
  for (const auto vectors : kAllVectors)
    for (int repeat : {1, 2})
      for (const Case& c : cases) {
        const vz::platform::win32::XrgbConverter convert(vz::platform::win32::kFormat565, vectors);
        std::vector<std::uint16_t> picture(kCount * kRows);  // row r at kRows - 1 - r
        for (std::size_t i = 0; i < picture.size(); ++i)
          picture[i] = static_cast<std::uint16_t>(i * 40503u);
        auto at = [&](int r) { return picture.data() + (kRows - 1 - r) * kCount; };
        const std::ptrdiff_t stride = kCount * repeat, step = 2 * stride;
        std::vector<std::uint16_t> kept(kCount * kRows);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(step * kRows), 0xDEADBEEF);
        for (int r = 0; r < kRows; ++r) {
          std::memcpy(kept.data() + r * kCount, at(r), 2 * kCount);
          convert.row16(at(r), out.data() + r * step, kCount, repeat);
        }
        for (int r : c.changed)
          for (int i : {r, 20 + r, kCount - 1}) at(r)[i] ^= 0x1111;
        const auto changed = convert.rows16_changed(at(0), -2 * kCount, kept.data(), kCount,
                                                    out.data(), step, kCount, kRows, repeat);
        EXPECT_EQ(changed.first, c.first) << c.name << ", vectors " << int(convert.vectors());
        EXPECT_EQ(changed.end, c.end) << c.name << ", vectors " << int(convert.vectors());
        for (int r = 0; r < kRows; ++r) {
          std::vector<std::uint32_t> alone(static_cast<std::size_t>(stride));
          convert.row16(at(r), alone.data(), kCount, repeat);
          EXPECT_TRUE(std::equal(alone.begin(), alone.end(), out.begin() + r * step))
              << c.name << ", vectors " << int(convert.vectors()) << ", row " << r;
          EXPECT_TRUE(std::all_of(out.begin() + r * step + stride, out.begin() + (r + 1) * step,
                                  [](std::uint32_t v) { return v == 0xDEADBEEF; }))
              << "the rows between are left alone";
          EXPECT_EQ(std::memcmp(kept.data() + r * kCount, at(r), 2 * kCount), 0)
              << c.name << ", row " << r;
        }
      }
}

TEST_F(Gdi, SelectionAndDeletionRules) {
  Dib a = dib(2, 2, 16);
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, a.bm), nullptr);  // already selected elsewhere
  EXPECT_FALSE(DeleteObject(a.bm));               // still selected
  HWND w = window(2, 2);
  HDC wdc = GetDC(w);
  EXPECT_EQ(SelectObject(wdc, a.bm), nullptr);  // window contexts hold no bitmap
  HGDIOBJ original = SelectObject(other, GetStockObject(0x7F01));
  EXPECT_NE(original, nullptr);
  EXPECT_TRUE(DeleteDC(a.dc));
  EXPECT_TRUE(DeleteObject(a.bm));
  EXPECT_FALSE(DeleteObject(a.bm));  // a stale handle is recognised
  EXPECT_EQ(SelectObject(other, a.bm), nullptr);
  EXPECT_FALSE(BitBlt(wdc, 0, 0, 2, 2, a.dc, 0, 0, SRCCOPY));  // the context is gone too
  // A memory context without a bitmap has nothing to copy.
  EXPECT_FALSE(BitBlt(wdc, 0, 0, 2, 2, other, 0, 0, SRCCOPY));
}

TEST_F(Gdi, OnlyPlainCopiesOfPositiveSize) {
  HWND w = window(2, 2);
  HDC wdc = GetDC(w);
  Dib d = dib(2, 2, 16);
  EXPECT_FALSE(BitBlt(wdc, 0, 0, 2, 2, d.dc, 0, 0, 0x00EE0086));
  EXPECT_FALSE(StretchBlt(wdc, 0, 0, -2, 2, d.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(StretchBlt(wdc, 0, 0, 2, 2, d.dc, 0, 0, 2, 0, SRCCOPY));
  EXPECT_EQ(headless::frame_count(), 0u);
  // The screen's own context takes a copy and shows nothing; it cannot be a source.
  HDC screen_dc = GetDC(nullptr);
  EXPECT_TRUE(BitBlt(screen_dc, 0, 0, 2, 2, d.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(d.dc, 0, 0, 2, 2, screen_dc, 0, 0, SRCCOPY));
  EXPECT_EQ(headless::frame_count(), 0u);
  EXPECT_EQ(SetStretchBltMode(wdc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(wdc), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(wdc, 9), 0);
}

TEST_F(Gdi, ScreenMasksThroughACompatibleBitmap) {
  struct Case {
    int bits;
    std::uint32_t r, g, b;
    std::uint32_t red_seen;
  } cases[] = {
      {16, 0, 0, 0, 0xF800},   {16, 0x7C00, 0x03E0, 0x001F, 0x7C00},
      {24, 0, 0, 0, 0xFF0000}, {24, 0xFF, 0xFF00, 0xFF0000, 0xFF},
      {32, 0, 0, 0, 0xFF0000}, {32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF000000},
  };
  for (const Case& c : cases) {
    screen(c.bits, c.r, c.g, c.b);
    HDC sdc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(sdc, BITSPIXEL), c.bits);
    HBITMAP bm = CreateCompatibleBitmap(sdc, 1, 1);
    ASSERT_NE(bm, nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {40, 1, 1, 1, static_cast<WORD>(c.bits), BI_BITFIELDS, 0, 0, 0, 0, 0};
    ASSERT_EQ(GetDIBits(sdc, bm, 0, 1, nullptr, &bi, DIB_RGB_COLORS), 1);
    std::uint32_t masks[3];
    std::memcpy(masks, bi.bmiColors, sizeof masks);
    EXPECT_EQ(masks[0], c.red_seen) << c.bits;
    // The header query describes the bitmap; pixels are not handed out.
    BITMAPINFO q{};
    q.bmiHeader.biSize = 40;
    ASSERT_EQ(GetDIBits(sdc, bm, 0, 1, nullptr, &q, DIB_RGB_COLORS), 1);
    EXPECT_EQ(q.bmiHeader.biBitCount, c.bits);
    EXPECT_EQ(q.bmiHeader.biWidth, 1);
    std::uint32_t pixel = 0;
    EXPECT_EQ(GetDIBits(sdc, bm, 0, 1, &pixel, &bi, DIB_RGB_COLORS), 0);
    DeleteObject(bm);
    ReleaseDC(nullptr, sdc);
  }
}

TEST_F(Gdi, ClientAreaFollowsTheWindowSize) {
  HWND w = window(2, 2);
  HDC wdc = GetDC(w);
  Dib d = dib(1, 1, 32);
  put32(d.bits, 0, 0xABCDEF);
  ASSERT_TRUE(BitBlt(wdc, 1, 1, 1, 1, d.dc, 0, 0, SRCCOPY));
  ASSERT_TRUE(MoveWindow(w, 0, 0, 3, 3, FALSE));
  ASSERT_TRUE(BitBlt(wdc, 2, 2, 1, 1, d.dc, 0, 0, SRCCOPY));
  const headless::Frame* f = headless::last_frame(w);
  ASSERT_EQ(f->width, 3);
  EXPECT_EQ(at(f, 1, 1), 0xABCDEFu);
  EXPECT_EQ(at(f, 2, 2), 0xABCDEFu);
  EXPECT_EQ(at(f, 0, 2), 0u);
  EXPECT_EQ(headless::frame_count(), 2u);  // one frame per copy into the window
  DestroyWindow(w);
  EXPECT_FALSE(BitBlt(wdc, 0, 0, 1, 1, d.dc, 0, 0, SRCCOPY));
}

TEST_F(Gdi, WinGHandlesEightBitBitmapsOnly) {
  BITMAPINFO bi{};
  bi.bmiHeader = {40, 2, -1, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = WinGCreateDC();
  ASSERT_NE(dc, nullptr);
  void* bits = nullptr;
  EXPECT_EQ(WinGCreateBitmap(dc, &bi, &bits), nullptr);
  bi.bmiHeader.biBitCount = 8;
  HBITMAP bm = WinGCreateBitmap(dc, &bi, &bits);
  ASSERT_NE(bm, nullptr);
  SelectObject(dc, bm);
  RGBQUAD green = {0, 255, 0, 0};
  EXPECT_EQ(WinGSetDIBColorTable(dc, 4, 1, &green), 1u);
  EXPECT_EQ(WinGSetDIBColorTable(dc, 255, 5, &green), 1u);  // clipped at the table's end
  static_cast<std::uint8_t*>(bits)[1] = 4;
  HWND w = window(4, 2);
  HDC wdc = GetDC(w);
  ASSERT_TRUE(WinGStretchBlt(wdc, 0, 0, 4, 2, dc, 0, 0, 2, 1));
  const headless::Frame* f = headless::last_frame(w);
  EXPECT_EQ(at(f, 2, 1), 0x00FF00u);
  EXPECT_EQ(at(f, 1, 0), 0u);
  ASSERT_TRUE(WinGBitBlt(wdc, 0, 0, 2, 1, dc, 1, 0));
  EXPECT_EQ(at(headless::last_frame(w), 0, 0), 0x00FF00u);
}

}  // namespace
