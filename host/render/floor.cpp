// The perspective floor (one-texel strips sliding at row-dependent speeds) and the fighters'
// shadows.
#include <algorithm>

#include "host/machine/host.h"
#include "host/render/cells.h"
#include "host/render/display_object.h"
#include "host/render/driver.h"
#include "host/render/vram.h"

namespace vz::render {

i16 sFloorHeight = 0, sFloor2Height = 0;

DispObj ShadowObjs[2];

namespace {
// Fills only the five fields that differ between strips; the rest must already be set in the
// shared record by DisplayFloor.
void strip(int x, int page, int u, int w, int v) {
  GsSPRITE& s = MY_D_CACHE_ADDR;
  s.x = i16(x), s.tpage = u16(page), s.u = u8(u), s.w = u16(w), s.v = u8(v);
  StoreSprite(s);
}
}  // namespace

// The scroll advances before the drawn test, so skipped frames keep the floor's pace; a pause
// stops the scroll but not the drawing.
void DisplayFloor(bool drawn) {
  if (!f_skew.get()) return;
  if (!cell16(cells().f_game_paused)) {
    i32 speed = skew_scroll.get() ? rd32s(skew_scroll.get()) : 0;
    skew_oc.set(i32(u32(skew_oc.get()) - u32(speed)));
    skew_dx.set(i32(u32(skew_dx.get()) - u32(speed >> 7)));
  }
  if (!drawn || sFloorHeight <= 0) return;
  i32 q = i32(i64(skew_oc.get()) * 4 / 5);
  i32 step = i32(u32(skew_dx.get()) * 4);
  int y = (kScreenH - sFloorHeight) - int((i64(cell32(cells().worldtly) >> 16) * 0xD999) >> 16);
  i64 pos = i64(320) * 65536 - q;
  // The remainder keeps the dividend's sign, hence the addition below for negative positions.
  pos %= i64(960) * 65536;
  if (pos < 0) pos += i64(960) * 65536;
  const int H = sFloorHeight, T = as8TPageXref[kBackgroundBank][0];
  GsSPRITE& s = MY_D_CACHE_ADDR;
  s.attribute = kAttr8Bit, s.h = 1, s.scalex = s.scaley = 0x1000, s.mx = s.my = 0, s.rotate = 0;
  s.cx = asPaletteX[kBackgroundBank][79], s.cy = asPaletteY[kBackgroundBank][79];
  for (int row = 0; y < kScreenH && row < H; ++row, ++y) {
    // The 960-texel strip is stored as three 320-wide bands stacked H rows apart: position 700
    // gives band 2, u 60, and next_v wraps to band 0.
    int band = int((pos >> 16) / 320), u = int((pos >> 16) % 320);
    int v = row + band * H, next_v = row + ((band + 1) % 3) * H;
    s.y = i16(y);
    // The page offsets are even: an odd start begins a texel early, off the left edge.
    int odd = u & 1;
    if (u == 0) {
      strip(0, T, 0, 254, v);
      strip(254, T + 1, 126, 66, v);
    } else if (u < 128) {
      // Page T + 1 starts 128 texels after T, so its texel 126 continues T's 254. With u = 100 the
      // pieces cover x 0-153, 154-219 and 220-319.
      strip(-odd, T, u - odd, 254 - u + odd, v);
      strip(254 - u, T + 1, 126, 66, v);
      strip(320 - u, T, 0, u, next_v);
    } else if (u < 254) {
      strip(-odd, T + 1, u - 128 - odd, 320 - u + odd, v);
      strip(320 - u, T, 0, u, next_v);
    } else {
      strip(-odd, T + 1, u - 128 - odd, 320 - u + odd, v);
      strip(320 - u, T, 0, 254, next_v);
      strip(574 - u, T + 1, 126, u - 254, next_v);
    }
    // Each row shifts further than the one above, so row 128 scrolls about twice as fast as row 0.
    pos -= step / 5;
    if (pos < 0) pos += i64(960) * 65536;
    pos %= i64(960) * 65536;  // a step past a whole strip length stays on the strip
  }
}

// Returns 0 with `shadow` untouched when there is none to draw.
int SetupShadow(u32 o, i16 adjust, DispObj& shadow) {
  if (!o || !cell16(cells().f_shadows) || !(obj(o).oflags2 & kShadow)) return 0;
  DispObj d = obj(o);
  d.oanioffy = i16(d.oanioffy >> 2);
  d.opal = -1;
  d.oscale = 0x00400100;
  i32 G = i32(u32(adjust + cell16(cells().ground_y)) << 16);
  // A quarter of the height above ground, in whole pixels: with adjust 0, ground 200 and object at
  // 120, dist is 20 and the shadow lands at 179.
  i32 dist = i32(u32(i32(u32(G) - u32(d.oyval)) >> 2) & 0xFFFF0000u);
  d.oyval = i32(u32(G) - u32(dist) + (u32(adjust) << 16) - 65536u);
  shadow = d;
  return 1;
}

}  // namespace vz::render
