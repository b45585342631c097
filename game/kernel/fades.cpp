/*
 * Builds the level tables and runs the fades that step through them. The jsrp entries launch fade
 * processes through start_fade, which keeps the caller's registers, and then sleep while those
 * processes run on their own. fade_slots walks fpalram and gives each used palette its own
 * fadeproc, except those in the list the caller put in rA0. The processes keep their progress in
 * rA8 to rA11, so it survives their sleeps, and those for the sky all write irqskye. A fade-in
 * reads its target from irqskye when it starts, so the final sky colour must be set before.
 */
#include "game/kernel/fades.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The levels are copied into a vector because the array behind an initializer_list is gone by the
// time the returned function runs.
GameSym::Init levels(std::initializer_list<i16> list) {
  return [l = std::vector<i16>(list)](u32 at) {
    u32 i = 0;
    for (i16 v : l) wr16(at + 2 * i++, static_cast<u16>(v));
  };
}

// Both ends are included and the sign of step gives the direction; step must not be 0. From 120 to
// 0 by -8 gives 16 levels, and the end mark makes the 17 entries of fadeout_tab.
GameSym::Init ramp(i32 from, i32 to, i32 step, std::initializer_list<i16> end) {
  return [=, tail = std::vector<i16>(end)](u32 at) {
    u32 i = 0;
    for (i32 v = from; step > 0 ? v <= to : v >= to; v += step)
      wr16(at + 2 * i++, static_cast<u16>(v));
    for (i16 v : tail) wr16(at + 2 * i++, static_cast<u16>(v));
  };
}

constexpr u32 kSlotBytes = 8;

// Starts a process of the fade kind after the running one (or first, from the frame loop),
// with rA8-rA11 as given; the caller's registers are kept.
void start_fade(u32 at, u32 a8, u32 a9, u32 a10, u32 a11) {
  RegisterFile saved = regs_save();
  // The frame loop has no running process to insert after, so the list head is used; regs_load
  // puts rA13 back with the rest.
  if (!current_process()) rA13 = active.addr();
  rA8 = a8, rA9 = a9, rA10 = a10, rA11 = a11;
  new_process(kFadeId, at);
  regs_load(saved);
}

// A 0 ends the list, so an empty list excepts nothing.
bool listed(u32 list, u32 palette) {
  for (u32 at = list; rd32(at); at += 4)
    if (rd32(at) == palette) return true;
  return false;
}

// A fadeproc with `table` for every used slot whose palette is not in the list rA0.
void fade_slots(u32 table) {
  for (u32 slot = 0; slot < kPaletteSlots; ++slot) {
    u32 rec = fpalram.addr() + slot * kSlotBytes;
    u32 palette = rd32(rec);
    if (rd16(rec + 4) == 0 || !palette || listed(rA0, palette)) continue;
    start_fade(a_fadeproc, palette, slot, 0, table);
  }
}

// The slot fades take their exception list in rA0, which is restored here for the caller.
void with_list(u32 list, void (*f)()) {
  KeepRegs keep{rA0};
  rA0 = list;
  f();
}

}  // namespace

const GameArray<i16, 17> fadeout_tab{"fadeout_tab", ramp(120, 0, -8, {kFadeEnd})};
const GameArray<i16, 19> fadein_tab{"fadein_tab", [](u32 at) {
                                      wr16(at, 0);  // two black ticks first
                                      wr16(at + 2, 0);
                                      ramp(8, 128, 8, {kFadeEnd})(at + 4);
                                    }};
const GameArray<i16, 10> fast_fadeout_tab{"fast_fadeout_tab",
                                          levels({120, 104, 88, 72, 56, 40, 24, 8, 0, kFadeEnd})};
const GameArray<i16, 10> fast_fadein_tab{"fast_fadein_tab",
                                         levels({0, 8, 24, 40, 56, 72, 88, 104, 128, kFadeEnd})};
const GameArray<i16, 2> black_tab{"black_tab", levels({0, kFadeEnd})};
const GameArray<i16, 2> white_tab{"white_tab", levels({700, kFadeEnd})};
// 692 down to 300 by 8 is 50 levels; with 128 and the end mark that makes 52, so the array size
// must change with the ramp.
const GameArray<i16, 52> from_white_tab{"from_white_tab", ramp(692, 300, -8, {128, kFadeEnd})};

const GameArray<u32, kPaletteSlots * 2> fpalram{"fpalram"};

// The palette the white fade-in leaves as it is. Its id is written by the code that loads that
// palette; until then the list excepts nothing.
const GameArray<u32, 1> sans_pemrypal{"sans_pemrypal"};
// Placed right behind sans_pemrypal, so this one zero word ends both lists and must stay 0.
const GameArray<u32, 1> all_palettes{"all_palettes", {}, &sans_pemrypal};

// Each channel is scaled in place, with 128 as one, and capped at its full value. A blue of 10
// gives 5 at level 64 and 31 at level 700, while a channel of 0 stays 0 at every level. Negative
// levels count as 0, and the 64-bit product keeps large levels from overflowing.
u16 fade_colour(u16 colour, i32 level) {
  u32 out = 0;
  for (u32 mask : {0x7C00u, 0x3E0u, 0x1Fu}) {
    u32 limit = mask << 7;
    u64 v = static_cast<u64>(colour & mask) * static_cast<u32>(std::max(level, 0));
    out |= static_cast<u32>(std::min<u64>(v, limit)) & limit;
  }
  return static_cast<u16>(out >> 7);
}

// Channels are scaled apart and rounded down: 31 at factor 0x8000 gives 15. The clamp keeps a
// channel from spilling into its neighbour.
u16 sky_colour(u16 colour, i32 factor) {
  u32 f = static_cast<u32>(std::clamp(factor, 0, kSkyOne));
  u32 r = ((colour >> 10) & 31) * f >> 16, g = ((colour >> 5) & 31) * f >> 16,
      b = (colour & 31) * f >> 16;
  return static_cast<u16>(r << 10 | g << 5 | b);
}

void fadeblak() { fade_slots(black_tab.addr()); }
void fadein() { fade_slots(fadein_tab.addr()); }
void fade_in_fast() { fade_slots(fast_fadein_tab.addr()); }
void fade_all_fast() { fade_slots(fast_fadeout_tab.addr()); }
void fadeout() { fade_slots(fadeout_tab.addr()); }

void fade_all_sky() {
  // A step of 0x1000 reaches black on the 16th step, matching the 16 levels of fadeout_tab.
  start_fade(a_skydown, 0, 0x1000, 0, 0);
  start_fade(a_colour_fadeout, 0, 0, 0, fadeout_tab.addr());
}

VZ_ROUTINE(fadeproc) {
  VZ_BEGIN(fadeproc);
  for (;;) {
    {
      i16 level = static_cast<i16>(rd16(rA11));
      if (level == kFadeEnd) break;
      rA11 += 2;
      // The palette's first word is its colour count; only what the process data holds is
      // scaled (palset ignores it on this platform).
      FadeData& d = pdata<FadeData>(rA13);
      // The count is capped at the room in the process data, so a longer palette has only its
      // first 88 colours scaled. Every tick starts again from the palette in rA8, so rounding does
      // not build up.
      u32 n = std::min<u32>(rd16(rA8) & 0x1FF, kFadeColours);
      for (u32 i = 0; i < n; ++i) d.colours[i] = fade_colour(rd16(rA8 + 2 + i * 2), level);
      palset();
    }
    VZ_SLEEP(1);
  }
  VZ_SLEEP(1);
  VZ_SUCIDE;
}

VZ_ROUTINE(skydown) {
  VZ_BEGIN(skydown);
  // Each shade is computed from this starting colour and not from the last one written, which
  // would darken faster every tick.
  rA10 = irqskye.get();
  rA11 = kSkyOne;
  for (;;) {
    rA11 -= rA9;
    if (static_cast<i32>(rA11) <= 0) break;
    irqskye.set(sky_colour(static_cast<u16>(rA10), static_cast<i32>(rA11)));
    VZ_SLEEP(1);
  }
  irqskye.set(0);
  VZ_SUCIDE;
}

VZ_ROUTINE(skyup) {
  VZ_BEGIN(skyup);
  rA11 = 0;
  for (;;) {
    rA11 += rA9;
    if (static_cast<i32>(rA11) >= kSkyOne) break;
    irqskye.set(sky_colour(static_cast<u16>(rA10), static_cast<i32>(rA11)));
    VZ_SLEEP(1);
  }
  // The loop stops before factor 1.0, so the exact target is written here. A step of 0x800 gives
  // 31 shades and then this colour.
  irqskye.set(static_cast<u16>(rA10));
  VZ_SUCIDE;
}

VZ_ROUTINE(colour_fadeout) {
  VZ_BEGIN(colour_fadeout);
  while (static_cast<i16>(rd16(rA11)) != kFadeEnd) {
    {
      // The factors are bytes, so a table used here must stay within 0 to 255; 700 would become
      // 188. The last level stays in force after the process ends.
      u8 level = static_cast<u8>(rd16(rA11));
      cSysRed.set(level);
      cSysGreen.set(level);
      cSysBlue.set(level);
      rA11 += 2;
    }
    VZ_SLEEP(1);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(sky_grey_down) {
  VZ_BEGIN(sky_grey_down);
  // The test is signed because rA11 goes from 1 to -1, which as unsigned would keep the loop
  // running.
  for (rA11 = 31; static_cast<i32>(rA11) > 0; rA11 -= 2) {
    irqskye.set(static_cast<u16>(rA11 << 10 | rA11 << 5 | rA11));
    VZ_SLEEP(1);
  }
  irqskye.set(0);
  VZ_SUCIDE;
}

VZ_ROUTINE(fadeout_jsrp) {
  VZ_BEGIN(fadeout_jsrp);
  fade_all_sky();
  // start_fade gave the new processes their own rA10 but restored the caller's, so this is still
  // the requested wait.
  if (rA10) VZ_SLEEP(rA10);
  VZ_RETS;
}

VZ_ROUTINE(fast_fadeout_jsrp) {
  VZ_BEGIN(fast_fadeout_jsrp);
  start_fade(a_skydown, 0, 0x400, 0, 0);
  with_list(all_palettes.addr(), fade_all_fast);
  if (rA10) VZ_SLEEP(rA10);
  VZ_RETS;
}

VZ_ROUTINE(fadein_jsrp) {
  VZ_BEGIN(fadein_jsrp);
  // Palettes are set to start black before the display comes on, so they are not first shown at
  // full colour.
  with_list(all_palettes.addr(), fadeblak);
  display_on();
  with_list(all_palettes.addr(), fadein);
  start_fade(a_skyup, 0, 0x800, irqskye.get(), 0);
  if (rA10) VZ_SLEEP(rA10);
  VZ_RETS;
}

VZ_ROUTINE(fast_fadein_jsrp) {
  VZ_BEGIN(fast_fadein_jsrp);
  with_list(all_palettes.addr(), fadeblak);
  start_fade(a_skyup, 0, 0x400, irqskye.get(), 0);
  with_list(all_palettes.addr(), fade_in_fast);
  display_on();
  if (rA10) VZ_SLEEP(rA10);
  VZ_RETS;
}

VZ_ROUTINE(fadein_white_jsrp) {
  VZ_BEGIN(fadein_white_jsrp);
  {
    KeepRegs keep{rA0};
    rA0 = sans_pemrypal.addr();
    fade_slots(white_tab.addr());
    display_on();
    rA0 = all_palettes.addr();
    // This pass uses the empty list, so it also covers the palette the white pass skipped. The
    // caller resumes after 3 ticks while the 51 levels are still running.
    fade_slots(from_white_tab.addr());
  }
  start_fade(a_sky_grey_down, 0, 0, 0, 0);
  VZ_SLEEP(3);
  VZ_RETS;
}

}  // namespace vz
