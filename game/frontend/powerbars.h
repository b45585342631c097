// The match overlay: during a round the top of the screen shows each player's framed energy bar
// with the fighter's name plate, a run meter, a medal per round won and the wins in a row (or a
// blinking message for a side nobody plays); between them the round clock; with the aggressor
// option, an aggressor meter per player near the foot. The round set-up starts timer_proc,
// powerbar1_proc and powerbar2_proc (round_services.h); each overlay process keeps its objects
// in step with the game variables one tick at a time. All of them run with process id 0.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kOverlayProcId = 0;
constexpr i32 kBarZ = 79, kPlateZ = 80;
constexpr i16 kOverlayFlags = 0x40;  // drawn at its own screen position
constexpr i16 kMirrored = 0x10, kSemiTransparent = 0x80, kBlendModeMask = 0x300;
constexpr i16 kMeterOid = 0x20A;
constexpr i16 kWinsDigitOid[2] = {0x35, 0x36};
constexpr i32 kWinsShown = 999;  // the small digits hold three places
constexpr i32 kEnergyScale = 0xD4D2, kRunScale = 0xCAAB, kMeterScale = 0x8001;
constexpr i16 kMeterWidth = 102;
constexpr u32 kMeterTrailFx = 58;
constexpr u32 kFlashTicks = 240, kMeterSlideTicks = 40, kColourTicks = 4;
constexpr i32 kMeterSlideSpeed = 4;
constexpr u32 kBlinkTicks = 10;
constexpr u32 kMedalStep = 12;
constexpr i32 kMedalY = 46, kMedalRight = 308;

// The lengths in pixels each bar shows now.
extern const GameVar<i16> p1_bar_now, p2_bar_now, p1_turbo_now, p2_turbo_now, p1_aggressbar_now,
    p2_aggressbar_now;
// The aggressor colour process (player 1's overlay starts it; both meters read it).
extern const GameVar<u32> aggressor_proc;

#pragma pack(push, 1)
// An energy bar or run meter: its full width and 16.16 scale, and the addresses of its value
// and of its shown length.
struct BarData : ProcData<BarData, 64> {
  i16 pfull;   // 32
  u32 pscale;  // 34
  u32 pvalue;  // 38
  u32 pshown;  // 42
};
// An aggressor meter: where a fresh meter starts.
struct MeterData : ProcData<MeterData, 64> {
  u32 pstart;  // 32
};
// The colour cycler: its entry of aggressor_colours.
struct CycleData : ProcData<CycleData, 64> {
  u32 pentry;  // 32
};
#pragma pack(pop)
VZ_PDATA_AT(BarData, pfull, 32);
VZ_PDATA_AT(BarData, pscale, 34);
VZ_PDATA_AT(BarData, pvalue, 38);
VZ_PDATA_AT(BarData, pshown, 42);
VZ_PDATA_AT(MeterData, pstart, 32);
VZ_PDATA_AT(CycleData, pentry, 32);

// Plain: a score object for frame rA5 at screen (x, y), z 0, overlay flags, in the second
// object list -> rA8 (0 when the pool is empty).
void make_score_obj(i32 x, i32 y);

VZ_DECLARE(bar_tracker);  // jumped to; rA8 the bar, its BarData written
VZ_DECLARE(p1_aggress_proc);
VZ_DECLARE(p2_aggress_proc);
VZ_DECLARE(aggressor_cycle_proc);
VZ_DECLARE(p1_name_proc);
VZ_DECLARE(p2_name_proc);
VZ_DECLARE(p1_bar_proc);
VZ_DECLARE(p2_bar_proc);
VZ_DECLARE(p1_turbo_proc);
VZ_DECLARE(p2_turbo_proc);
VZ_DECLARE(p1_medal_count);
VZ_DECLARE(p2_medal_count);
VZ_DECLARE(p1_wins_proc);
VZ_DECLARE(p2_wins_proc);

// More of the overlay's empty plain entries: the clock's digits (one entry, two names), the
// display pass's usual per-frame hook, and the one a scene calls after a disguise.
VZ_DECLARE(update_clock_tens);
inline CodePoint& a_update_clock_ones = a_update_clock_tens;
VZ_DECLARE(qwerty);
VZ_DECLARE(kludge_in_vezi);

}  // namespace vz
