// On-screen text: a string becomes a row of display objects in the second object list, one per
// letter, each showing its glyph from one of three resident fonts. The print routines choose the
// font, the alignment, the object id and an optional upward drift; callers remove the letters
// by deleting their object id (most use 0x801).
//
// Strings are 8-bit codes ended by 0; positions are packed y << 16 | x in screen pixels. A code
// the font has no glyph for advances 0 and draws nothing.
#pragma once

#include "game/kernel/proc.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u16 kTextId = 0x801;
constexpr u32 kTextFirstCode = 0x20;
enum TextAlign : u32 { kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2 };
constexpr i32 kTextDrift = -0x10000;  // -1.0 pixel a tick

// The fonts: a frame reference per code from 0x20 (0: no glyph).
extern const GameArray<u32, 65> zr7font;
extern const GameArray<u32, 59> zr15font;
extern const GameArray<u32, 59> tamsy_small_font;
// The digit glyphs of the large and the small font (their entries of '0' to '9').
inline u32 font15_nums() { return zr15font.addr_of('0' - kTextFirstCode); }
inline u32 tamsy_small_numbers() { return tamsy_small_font.addr_of('0' - kTextFirstCode); }

// The layout routine (plain call): rA1 font, rA3 alignment, rA4 object id, rA6 y velocity,
// rA8 string, rA9 position. Registers are kept.
void lm_setup();
inline void lm_setup(u32 font, u32 align, u32 id, u32 yvel, u32 text, u32 xy) {
  rA1 = font, rA3 = align, rA4 = id, rA6 = yvel, rA8 = text, rA9 = xy;
  lm_setup();
}
// lm_setup for a string `text` at (x, y) with no drift, the caller's registers kept.
void print_at(u32 font, u32 align, u16 id, u32 text, i32 x, i32 y);
// The pixel width of the string rA8 in font rA1.
u32 text_width(u32 font, u32 text);

// A print position as rA9 carries it: y in the high half, x in the low.
constexpr u32 screen_xy(u32 x, u32 y) { return packed({.high = y, .low = x}); }

// The print routines (jsrp; rA8 string, rA9 position; registers kept). VZ_PRINT below loads
// both and calls one.
VZ_DECLARE(p15_centered);      // 0x801
VZ_DECLARE(p15_centered_oid);  // rA4 object id
VZ_DECLARE(p15_left_oid);
VZ_DECLARE(p15_right_oid);
VZ_DECLARE(p7_centered);
VZ_DECLARE(p7_centered_vel);  // letters drift up a pixel a tick
VZ_DECLARE(p7_left);
VZ_DECLARE(p7_left_oid);
VZ_DECLARE(p7_right_oid);
VZ_DECLARE(pds_centered);
VZ_DECLARE(pds_right);  // left-aligned, as pds_left
VZ_DECLARE(pds_left);
VZ_DECLARE(pds_left_vel);

// The formatting printer (jsrp): the format rA8 at rA9 in font rA1, alignment rA3, object id
// rA4, y velocity rA6. "%d" prints the next word of pf_ram as a signed number, "%c" as a code,
// "%%" a percent sign; "\n" starts a new line one line step lower, aligned on its own.
extern const GameArray<u32, 4> pf_ram;
VZ_DECLARE(printf_text);

}  // namespace vz

// Prints `text` at `xy` (screen_xy) with the print routine `printer`: rA8 = text, rA9 = xy, then
// VZ_JSRP(printer). A sleep point: only in a routine body.
#define VZ_PRINT(printer, text, xy) \
  do {                              \
    ::vz::rA8 = (text);             \
    ::vz::rA9 = (xy);               \
    VZ_JSRP(printer);               \
  } while (0)
