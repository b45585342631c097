// The sprite rasteriser: one sprite primitive from the emulated video memory into the 320x240
// 16-bit frame surface (rows 640 bytes apart), and the clear. Texel 0 is transparent
// everywhere; every source read stays inside video memory.
#pragma once

#include "host/machine/types.h"

namespace vz::render {

constexpr int kScreenW = 320, kScreenH = 240;

// Attribute bits.
constexpr u32 kAttrFlipY = 1u << 22, kAttrFlipX = 1u << 23, kAttr8Bit = 1u << 24,
              kAttrBox = 1u << 25, kAttrUnscaled = 1u << 27, kAttrSemi = 1u << 30;

#pragma pack(push, 1)
struct GsSPRITE {
  u32 attribute;
  i16 x, y;
  u16 w, h;
  u16 tpage;
  u8 u, v;
  i16 cx, cy;
  u8 r, g, b;
  i16 mx, my;
  u16 scalex, scaley;  // 4.12, 0x1000 = 1.0
  i32 rotate;
};
struct GsBOXF {
  u32 attribute;
  i16 x, y;
  u16 w, h;
  u8 r, g, b;
};
#pragma pack(pop)

void MAT_bitBlt8to16(u16* dst, const GsSPRITE& s);
void MAT_bitBlt8to16WSTP(u16* dst, const GsSPRITE& s);
void MAT_StretchBlt8to16(u16* dst, const GsSPRITE& s);
void MAT_bitBlt4to16(u16* dst, const GsSPRITE& s);
void MAT_StretchBlt4to16(u16* dst, const GsSPRITE& s);
void MyClearSysMemDC(u16* dst, u16 colour);

// The blitter the attribute word chooses (nothing for a sprite without a colour table).
void DrawMySprite(u16* dst, const GsSPRITE& s);

// A screen rectangle, [x0, x1) x [y0, y1).
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
// Every surface pixel the sprite can write lies inside this rectangle (empty: it draws nothing).
Rect SpriteBounds(const GsSPRITE& s);
// True when the sprite writes every pixel of SpriteBounds with an opaque colour (the plain
// 8-bit blitter, no blending, no transparent texel in the part on screen): whatever was drawn
// there before is hidden.
bool SpriteHidesBelow(const GsSPRITE& s);
// The count (VramLastWrite) of the last write that may have touched what the sprite reads of
// video memory, its texels and its colour table: while it stays the same, the sprite draws the
// same pixels over the same surface.
u64 SpriteSourcesWritten(const GsSPRITE& s);

}  // namespace vz::render
