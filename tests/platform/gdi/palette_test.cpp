/*
 * Checks how logical palettes are mapped into the 256-entry system palette of an 8-bit screen, and
 * what that does to pixels already shown or newly copied. The tests build a palette, select it
 * into a device context and realise it, then read the result back through the system palette or a
 * window's last frame. Contexts share the system palette, and what realising does depends on which
 * window is active, so the order of creating windows and realising matters.
 */
#include "tests/platform/gdi/fixture.h"

namespace {

using gditest::Gdi;
using namespace win32;
namespace headless = vz::platform::win32::headless;

// Packs a colour the way captured frames hold it, red highest, and drops the flags, so entries and
// pixels compare directly.
std::uint32_t xrgb(const PALETTEENTRY& e) {
  return static_cast<std::uint32_t>(e.peRed) << 16 | static_cast<std::uint32_t>(e.peGreen) << 8 |
         e.peBlue;
}

class Palettes : public Gdi {
 protected:
  void SetUp() override {
    Gdi::SetUp();
    // The base set-up resets the layer, so the 8-bit screen is chosen after it and before the
    // context is taken.
    screen(8);
    screen_dc = GetDC(nullptr);
  }

  std::vector<PALETTEENTRY> system() {
    std::vector<PALETTEENTRY> e(256);
    EXPECT_EQ(GetSystemPaletteEntries(screen_dc, 0, 256, e.data()), 256u);
    return e;
  }

  // The statics in place with flags 0, a ramp in 10-245 with `flags`.
  HPALETTE identity_palette(BYTE flags) {
    LOGPALETTE lp{};
    lp.palVersion = 0x300;
    lp.palNumEntries = 256;
    std::vector<PALETTEENTRY> sys = system();
    for (int i = 0; i < 256; ++i) {
      // Ten static entries at each end stay fixed, leaving 256 - 20 = 236 free, the count a full
      // realisation returns. Entry 100 becomes (100, 155, 7).
      bool fixed = i < 10 || i > 245;
      lp.palPalEntry[i] =
          fixed ? PALETTEENTRY{sys[i].peRed, sys[i].peGreen, sys[i].peBlue, 0}
                : PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, flags};
    }
    return CreatePalette(&lp);
  }

  // A window whose context has the ramp realised; `p` receives the palette.
  HDC realised(HWND w, HPALETTE* p = nullptr) {
    HDC wdc = GetDC(w);
    HPALETTE ramp = identity_palette(PC_RESERVED);
    SelectPalette(wdc, ramp, FALSE);
    RealizePalette(wdc);
    if (p) *p = ramp;
    return wdc;
  }

  // The system palette as a bitmap colour table.
  std::vector<RGBQUAD> system_table() {
    std::vector<PALETTEENTRY> e = system();
    std::vector<RGBQUAD> table(256);
    // RGBQUAD stores blue first and PALETTEENTRY red first, hence the swap.
    for (int i = 0; i < 256; ++i) table[i] = {e[i].peBlue, e[i].peGreen, e[i].peRed, 0};
    return table;
  }

  HDC screen_dc = nullptr;
};

TEST_F(Palettes, StaticColoursAndTheirUse) {
  std::vector<PALETTEENTRY> e = system();
  EXPECT_EQ(xrgb(e[0]), 0x000000u);
  EXPECT_EQ(xrgb(e[7]), 0xC0C0C0u);
  EXPECT_EQ(xrgb(e[249]), 0xFF0000u);
  EXPECT_EQ(xrgb(e[255]), 0xFFFFFFu);
  EXPECT_EQ(GetSystemPaletteUse(screen_dc), SYSPAL_STATIC);
  EXPECT_EQ(SetSystemPaletteUse(screen_dc, SYSPAL_NOSTATIC), SYSPAL_STATIC);
  EXPECT_EQ(GetSystemPaletteUse(screen_dc), SYSPAL_NOSTATIC);
  EXPECT_EQ(SetSystemPaletteUse(screen_dc, 7), SYSPAL_ERROR);

  // Without statics a palette takes entries 1-254; back in static use the statics return.
  HPALETTE p = identity_palette(PC_RESERVED);
  PALETTEENTRY grey = {10, 20, 30, PC_RESERVED};
  // Has no effect, since entry 7 was made with flags 0 and is not reserved. The count below is
  // still 236 because the entries outside the ramp already match the system's.
  AnimatePalette(p, 7, 1, &grey);
  SelectPalette(screen_dc, p, FALSE);
  EXPECT_EQ(RealizePalette(screen_dc), 236u);
  EXPECT_EQ(xrgb(system()[7]), 0xC0C0C0u);  // entry 7 had flags 0 and matched its static
  EXPECT_EQ(SetSystemPaletteUse(screen_dc, SYSPAL_STATIC), SYSPAL_NOSTATIC);
  EXPECT_EQ(xrgb(system()[7]), 0xC0C0C0u);

  // A 32-bit screen has no system palette, so the same context now gets zero or the error value.
  screen(32);
  PALETTEENTRY one;
  EXPECT_EQ(GetSystemPaletteEntries(screen_dc, 0, 1, &one), 0u);
  EXPECT_EQ(GetSystemPaletteUse(screen_dc), SYSPAL_ERROR);
  EXPECT_EQ(RealizePalette(screen_dc), 0u);
}

TEST_F(Palettes, ForegroundRealisationIsAnIdentity) {
  HWND w = window(4, 4);
  ASSERT_EQ(GetActiveWindow(), w);
  HDC wdc = GetDC(w);
  HPALETTE p = identity_palette(PC_RESERVED);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(SelectPalette(wdc, p, FALSE), GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(wdc), 236u);
  std::vector<PALETTEENTRY> e = system();
  for (int i = 10; i < 246; ++i)
    EXPECT_EQ(xrgb(e[i]), static_cast<std::uint32_t>(i << 16 | (255 - i) << 8 | 7)) << i;
  EXPECT_EQ(xrgb(e[9]), 0xA6CAF0u);
  EXPECT_EQ(RealizePalette(wdc), 0u);  // nothing left to change

  // An 8-bit picture with that palette lands on the same indexes.
  Dib d = dib(4, 1, 8, BI_RGB, {}, system_table().data());
  d.bits[0] = 0, d.bits[1] = 10, d.bits[2] = 200, d.bits[3] = 255;
  ASSERT_TRUE(BitBlt(wdc, 0, 0, 4, 1, d.dc, 0, 0, SRCCOPY));
  const headless::Frame* f = headless::last_frame(w);
  EXPECT_EQ(at(f, 1, 0), xrgb(e[10]));
  EXPECT_EQ(at(f, 2, 0), xrgb(e[200]));
  EXPECT_EQ(at(f, 3, 0), 0xFFFFFFu);
}

TEST_F(Palettes, BackgroundRealisationChangesNothing) {
  HWND a = window(2, 2);
  HWND b = window(2, 2);
  // The window created last is active, so a's context realises in the background, and p reaches
  // the system palette through b once it is no longer forced back.
  ASSERT_EQ(GetActiveWindow(), b);
  HDC adc = GetDC(a);
  HPALETTE p = identity_palette(PC_RESERVED);
  SelectPalette(adc, p, FALSE);
  EXPECT_EQ(RealizePalette(adc), 0u);
  EXPECT_EQ(xrgb(system()[100]), 0u);
  HDC bdc = GetDC(b);
  SelectPalette(bdc, p, TRUE);  // forced into the background
  EXPECT_EQ(RealizePalette(bdc), 0u);
  SelectPalette(bdc, p, FALSE);
  EXPECT_EQ(RealizePalette(bdc), 236u);
}

TEST_F(Palettes, ABlackNoCollapsePaletteEmptiesTheFreeEntries) {
  HDC wdc = realised(window(2, 2));
  LOGPALETTE black{};
  black.palVersion = 0x300;
  black.palNumEntries = 256;
  // Without PC_NOCOLLAPSE black would match static entry 0 and claim no entries; with it black
  // fills the 236 free ones.
  for (auto& e : black.palPalEntry) e = {0, 0, 0, PC_NOCOLLAPSE};
  HPALETTE empty = CreatePalette(&black);
  HPALETTE old = SelectPalette(screen_dc, empty, FALSE);
  EXPECT_EQ(RealizePalette(screen_dc), 236u);
  // Takes the palette out of the context before it is deleted; the black it wrote stays in the
  // system palette.
  SelectPalette(screen_dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(empty));
  std::vector<PALETTEENTRY> e = system();
  for (int i = 10; i < 246; ++i) EXPECT_EQ(xrgb(e[i]), 0u) << i;
  EXPECT_EQ(xrgb(e[255]), 0xFFFFFFu);
  EXPECT_EQ(xrgb(e[1]), 0x800000u);
  // The next realisation takes every free entry again.
  EXPECT_EQ(RealizePalette(wdc), 236u);
}

TEST_F(Palettes, AnimationRecoloursWhatIsShown) {
  HWND w = window(2, 1);
  HPALETTE p;
  HDC wdc = realised(w, &p);
  Dib d = dib(2, 1, 8, BI_RGB, {}, system_table().data());
  d.bits[0] = 100, d.bits[1] = 5;
  ASSERT_TRUE(BitBlt(wdc, 0, 0, 2, 1, d.dc, 0, 0, SRCCOPY));
  std::size_t frames = headless::frame_count();
  PALETTEENTRY changes[2] = {{1, 2, 3, 0}, {9, 9, 9, 0}};
  ASSERT_TRUE(AnimatePalette(p, 100, 1, &changes[0]));
  ASSERT_TRUE(AnimatePalette(p, 5, 1, &changes[1]));  // a static entry: not reserved, unchanged
  // One more frame, not two: the first call recolours the picture without a new BitBlt, while the
  // second succeeds but changes and shows nothing.
  EXPECT_EQ(headless::frame_count(), frames + 1);
  const headless::Frame* f = headless::last_frame(w);
  EXPECT_EQ(at(f, 0, 0), 0x010203u);
  EXPECT_EQ(at(f, 1, 0), 0x800080u);
  PALETTEENTRY back;
  ASSERT_EQ(GetPaletteEntries(p, 100, 1, &back), 1u);
  EXPECT_EQ(xrgb(back), 0x010203u);
  // The change was passed with flags 0, yet the entry keeps its reserved flag.
  EXPECT_EQ(back.peFlags, PC_RESERVED);
}

TEST_F(Palettes, DeletingASelectedPaletteDeselectsIt) {
  HPALETTE p;
  HDC wdc = realised(window(2, 1), &p);
  EXPECT_TRUE(DeleteObject(p));
  // SelectPalette returns the palette it replaces, which shows that the deletion put the default
  // back.
  EXPECT_EQ(SelectPalette(wdc, GetStockObject(DEFAULT_PALETTE), FALSE),
            GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(SelectPalette(wdc, p, FALSE), nullptr);
  LOGPALETTE bad{};
  // The version must be 0x300 and the entry count above zero; the two refusals break one rule at a
  // time.
  bad.palVersion = 0x200;
  bad.palNumEntries = 4;
  EXPECT_EQ(CreatePalette(&bad), nullptr);
  bad.palVersion = 0x300;
  bad.palNumEntries = 0;
  EXPECT_EQ(CreatePalette(&bad), nullptr);
}

TEST_F(Palettes, DeepColoursMapToTheNearestSystemEntry) {
  HWND w = window(1, 1);
  HDC wdc = GetDC(w);
  Dib d = dib(1, 1, 32);
  // Off by 15, 8 and 8 from static red 0xFF0000, but by 112 in the red channel from dark red
  // 0x800000, so the brighter red is nearest.
  std::uint32_t nearly_red = 0xF00808;
  std::memcpy(d.bits, &nearly_red, 4);
  ASSERT_TRUE(BitBlt(wdc, 0, 0, 1, 1, d.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(at(headless::last_frame(w), 0, 0), 0xFF0000u);
}

}  // namespace
