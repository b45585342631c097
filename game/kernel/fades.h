// Palette fades. Screens fade by three means, each a short process (id 0x101) that changes one
// value a tick: the host's colour factors (cSysRed/Green/Blue, 128 = full), the sky colour
// irqskye, and per-palette fades that scale each loaded palette along a fade table into their
// own process data and hand it to palset (empty on this platform, so the visible fades are
// those of the colour factors and the sky). A new fade never stops a running one: the last
// writer of a tick wins.
#pragma once

#include <cstddef>

#include "game/kernel/proc_data.h"
#include "game/kernel/shake.h"  // irqskye
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kFadeId = 0x101;
constexpr i16 kFadeEnd = -1;
constexpr u32 kPaletteSlots = 90;
constexpr i32 kSkyOne = 0x10000;  // factor 1.0 (16.16)

// The fade tables: i16 levels (128 = as loaded, 0 = black, above 128 brighter), ended by -1.
extern const GameArray<i16, 17> fadeout_tab;
extern const GameArray<i16, 19> fadein_tab;
extern const GameArray<i16, 10> fast_fadeout_tab;
extern const GameArray<i16, 10> fast_fadein_tab;
extern const GameArray<i16, 2> black_tab;
extern const GameArray<i16, 2> white_tab;
extern const GameArray<i16, 52> from_white_tab;

// Exception lists: 0-terminated palette ids a fade leaves alone. sans_pemrypal holds one id and
// shares the terminator of all_palettes (the empty list).
extern const GameArray<u32, 1> sans_pemrypal;
extern const GameArray<u32, 1> all_palettes;

// The palette table: 90 slots {u32 palette, i16 in use (0 = free), i16}; slot n is palette row
// n << 8.
extern const GameArray<u32, kPaletteSlots * 2> fpalram;

#pragma pack(push, 1)
// A palette fade process: its scaled copy of the palette.
struct FadeData : ProcData<FadeData, 16> {
  u16 colours[88];  // 32
};
#pragma pack(pop)
VZ_PDATA_AT(FadeData, colours, 32);
constexpr u32 kFadeColours = sizeof(FadeData::colours) / 2;

// One 5:5:5 colour at fade level `level`.
u16 fade_colour(u16 colour, i32 level);
// One 5:5:5 colour at sky factor `factor` (16.16, 0 .. 1.0).
u16 sky_colour(u16 colour, i32 factor);

// Start per-palette fades of every used slot whose palette is not in the list rA0.
void fadeblak();
void fadein();
void fade_in_fast();
void fade_all_fast();
void fadeout();
// Starts the sky fade-out (16 ticks) and the colour-factor fade-out along fadeout_tab.
void fade_all_sky();

// Process-stack entries: start a fade, then sleep rA10 ticks when not 0, and return.
VZ_DECLARE(fadeout_jsrp);
VZ_DECLARE(fast_fadeout_jsrp);
VZ_DECLARE(fadein_jsrp);
VZ_DECLARE(fast_fadein_jsrp);
VZ_DECLARE(fadein_white_jsrp);  // no wait argument: sleeps 3

// The fade processes.
VZ_DECLARE(fadeproc);        // rA8 palette, rA9 slot, rA11 table
VZ_DECLARE(skydown);         // rA9 step (16.16); from the current sky colour
VZ_DECLARE(skyup);           // rA9 step, rA10 start colour
VZ_DECLARE(colour_fadeout);  // rA11 table: each tick all three colour factors := its next level
VZ_DECLARE(sky_grey_down);   // sky greys 31 down to 1 by 2, then black

}  // namespace vz

// The fades with their sleep (rA10 ticks) loaded.
#define VZ_FADEOUT_JSRP(ticks) VZ_JSRP_WITH(::vz::a_fadeout_jsrp, ::vz::rA10 = (ticks))
#define VZ_FADEIN_JSRP(ticks) VZ_JSRP_WITH(::vz::a_fadein_jsrp, ::vz::rA10 = (ticks))
