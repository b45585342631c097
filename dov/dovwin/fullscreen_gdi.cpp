// The "DOVDIB" device context of a full-screen display context.
#include "dov/dovwin/fullscreen_gdi.h"

#include <cstring>

#include "dov/internal.h"
#include "platform/win32/win32.h"

namespace {

// Describes the active page of a full-screen context as a bitmap and opens a "DOVDIB" device
// context over it. FULLSCREEN_getWinDC builds the description on its stack through
// FULLSCREEN_describe_, then keeps the handle for later calls. Page and colour changes made after
// that go to the device through Escape. Changes made before the handle exists are skipped there,
// because the description reads the surface and the colour table at the time of creation.
void setMasks(win32::BITMAPINFO& info, uint32_t r, uint32_t g, uint32_t b) {
  const uint32_t masks[3] = {r, g, b};
  info.bmiHeader.biCompression = win32::BI_BITFIELDS;
  std::memcpy(info.bmiColors, masks, sizeof masks);
}

}  // namespace

bool FULLSCREEN_describe_(const DOVDC* dc, void* out) {
  auto& block = *static_cast<win32::DOVDIBINFO*>(out);
  block = win32::DOVDIBINFO{};
  win32::BITMAPINFOHEADER& h = block.info.bmiHeader;
  const gmode_t& mi = dc->mi;
  const pixel_format_t& pf = dc->pf;
  h.biSize = sizeof(win32::BITMAPINFOHEADER);
  h.biWidth = mi.xRes + 1;
  // A negative height means top-down rows. xRes and yRes are the highest coordinates, so 639 by
  // 479 gives 640 and -480.
  h.biHeight = -(mi.yRes + 1);
  h.biPlanes = 1;
  h.biBitCount = static_cast<win32::WORD>(mi.bitsPerPixel == 15 ? 16 : mi.bitsPerPixel);
  h.biCompression = win32::BI_RGB;
  h.biSizeImage =
      static_cast<win32::DWORD>(mi.bytesPerLine) * static_cast<win32::DWORD>(mi.yRes + 1);
  block.surface = dc->surface;
  switch (mi.bitsPerPixel) {
    case 8:
      h.biClrUsed = 256;
      if (dc->colorTab)
        std::memcpy(block.info.bmiColors, dc->colorTab, sizeof block.info.bmiColors);
      break;
    // 5:5:5 is named by its own masks: a 15-bit page described as 5:6:5 would show every colour
    // wrong.
    case 15: setMasks(block.info, 0x7C00, 0x03E0, 0x001F); break;
    case 16: setMasks(block.info, 0xF800, 0x07E0, 0x001F); break;
    // Without masks the format stays BI_RGB, which has blue in the lowest byte; masks are needed
    // just when red is there.
    case 24:
      if (pf.redPos == 0) setMasks(block.info, 0xFF, 0xFF00, 0xFF0000);
      break;
    case 32:
      // A reserved byte at position 0 pushes the colours up to bits 8 to 31, which BI_RGB cannot
      // express, so both orders there get masks.
      if (pf.rsvdPos != 0) {
        if (pf.redPos == 0) setMasks(block.info, 0xFF, 0xFF00, 0xFF0000);
      } else if (pf.redPos == 8) {
        setMasks(block.info, 0xFF00, 0xFF0000, 0xFF000000);
      } else {
        setMasks(block.info, 0xFF000000, 0xFF0000, 0xFF00);
      }
      break;
    default: return false;
  }
  // The block is already filled when this fails, so callers must go by the result.
  return mi.xRes >= 0 && mi.yRes >= 0 && mi.bytesPerLine > 0 && dc->surface;
}

void* FULLSCREEN_getWinDC(DOVDC* dc) {
  DOVDC& live = DOV_live_(dc);
  if (live.hdc) return live.hdc;
  win32::DOVDIBINFO block;
  if (!FULLSCREEN_describe_(&live, &block)) return nullptr;
  win32::HDC hdc = win32::CreateDC("DOVDIB", nullptr, nullptr, &block);
  // Kept in the context and in its current copy alike.
  dc->hdc = live.hdc = hdc;
  return hdc;
}

void FULLSCREEN_destroyHDC(DOVDC* dc) {
  DOVDC& live = DOV_live_(dc);
  void* hdc = live.hdc ? live.hdc : dc->hdc;
  if (!hdc) return;
  win32::DeleteDC(static_cast<win32::HDC>(hdc));
  dc->hdc = live.hdc = nullptr;
}

void FULLSCREEN_setSurface_(DOVDC* dc, void* surface) {
  void* hdc = DOV_live_(dc).hdc;
  if (!hdc) return;
  // The device receives the address of the pointer, hence the size of a pointer and not of the
  // page.
  win32::Escape(static_cast<win32::HDC>(hdc), win32::DOVDIB_SETSURFACE, sizeof surface,
                reinterpret_cast<const char*>(&surface), nullptr);
}

void FULLSCREEN_setColors_(DOVDC* dc, const palette_t* table) {
  void* hdc = DOV_live_(dc).hdc;
  if (!hdc || !table) return;
  win32::Escape(static_cast<win32::HDC>(hdc), win32::DOVDIB_SETCOLORS, 256 * sizeof(palette_t),
                reinterpret_cast<const char*>(table), nullptr);
}
