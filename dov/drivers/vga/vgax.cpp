// Mode X's mode table and register program.
#include "dov/drivers/vga/vgax.h"

#include "dov/drivers/vga/vga.h"

namespace {

gmode_t mode(int yRes, int maxPage, int aspectRatio, int pageSize) {
  gmode_t m{};
  m.xRes = 319;
  m.yRes = yRes;
  m.bitsPerPixel = 8;
  m.numberOfPlanes = 1;
  m.maxColor = 255;
  m.maxPage = maxPage;
  m.bytesPerLine = 80;
  m.aspectRatio = aspectRatio;
  m.pageSize = pageSize;
  m.scratch1 = 0x13;
  m.scratch2 = 0;
  return m;
}

constexpr uint8_t k200[][2] = {{0x14, 0x00}, {0x17, 0xE3}};
constexpr uint8_t k240[][2] = {{0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x41}, {0x10, 0xEA}, {0x11, 0xAC},
                               {0x12, 0xDF}, {0x14, 0x00}, {0x15, 0xE7}, {0x16, 0x06}, {0x17, 0xE3}};
constexpr uint8_t k400[][2] = {{0x09, 0x40}, {0x14, 0x00}, {0x17, 0xE3}};
constexpr uint8_t k480[][2] = {{0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x40}, {0x10, 0xEA}, {0x11, 0xAC},
                               {0x12, 0xDF}, {0x14, 0x00}, {0x15, 0xE7}, {0x16, 0x06}, {0x17, 0xE3}};

template <int N>
constexpr VGAX_tweak_t tweak(uint8_t misc, const uint8_t (&regs)[N][2]) {
  return {misc, N, regs};
}
const VGAX_tweak_t kTweaks[VGAX_MODE_COUNT] = {tweak(0x63, k200), tweak(0xE3, k240), tweak(0x63, k400),
                                               tweak(0xE3, k480)};

}  // namespace

gmode_t VGAX_modes[VGAX_MODE_COUNT] = {mode(199, 3, 1200, 16000), mode(239, 2, 1000, 19200),
                                       mode(399, 1, 600, 32000), mode(479, 0, 500, 38400)};

const VGAX_tweak_t* VGAX_tweaks(int mode) {
  const int i = mode - VGAX_FIRST_MODE;
  return i >= 0 && i < VGAX_MODE_COUNT ? &kTweaks[i] : nullptr;
}

bool EnterModeX(int mode) {
  const VGAX_tweak_t* t = VGAX_tweaks(mode);
  if (!t) return false;
  XV_outpw(0x3C4, 0x0604);  // memory mode: chain-4 and odd/even off
  XV_outpw(0x3C4, 0x0100);  // synchronous reset while the clock may change
  XV_outp(0x3C2, t->misc);
  XV_outpw(0x3C4, 0x0300);
  XV_clrinx(0x3D4, 0x11, 0x80);  // unlock CRTC 0-7
  for (int i = 0; i < t->count; ++i) XV_outpw(0x3D4, t->regs[i][0] | t->regs[i][1] << 8);
  XV_outp(0x3C4, 0x02);
  return true;
}
