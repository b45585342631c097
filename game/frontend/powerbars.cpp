#include "game/frontend/powerbars.h"

#include "game/fighters/characters.h"
#include "game/frontend/fighter_select.h"

#include <algorithm>

#include "game/data/vars.h"
#include "game/effects/trails.h"
#include "game/flow/frame.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/round_end.h"
#include "game/frontend/score_art.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace sc = content::score;

const GameVar<i16> p1_bar_now{"p1_bar_now"}, p2_bar_now{"p2_bar_now"}, p1_turbo_now{"p1_turbo_now"},
    p2_turbo_now{"p2_turbo_now"}, p1_aggressbar_now{"p1_aggressbar_now"},
    p2_aggressbar_now{"p2_aggressbar_now"};
const GameVar<u32> aggressor_proc{"aggressor_proc"};

namespace {

constexpr i16 kTurboFull = 48;

const GameVar<i16>& state(u32 side) { return side ? p2_state : p1_state; }
const GameVar<i16>& matchw(u32 side) { return side ? p2_matchw : p1_matchw; }
const GameVar<i16>& wiar(u32 side) { return side ? p2_wiar : p1_wiar; }
const GameVar<i16>& fighter_id(u32 side) { return side ? p2_char : p1_char; }
const GameVar<i16>& meter_now(u32 side) { return side ? p2_aggressbar_now : p1_aggressbar_now; }

// Starts an overlay process after the running one.
void spawn(u32 at) { new_process(kOverlayProcId, at); }

// The energy bar and the run meter of each side: picture, place, full width, scale, value and
// shown length.
struct BarKind {
  u32 frame;
  i32 x[2], y;
  i16 full;
  i32 scale;
  const GameVar<i16>* value[2];
  const GameVar<i16>* shown[2];
};
const BarKind kEnergy = {sc::kEnergyBar,
                         {78, 241},
                         33,
                         sc::kEnergyWidth,
                         kEnergyScale,
                         {&p1_bar, &p2_bar},
                         {&p1_bar_now, &p2_bar_now}};
const BarKind kRun = {sc::kRunBar,
                      {12, 307},
                      41,
                      sc::kRunWidth,
                      kRunScale,
                      {&p1_turbo, &p2_turbo},
                      {&p1_turbo_now, &p2_turbo_now}};

// Makes the bar of `kind` for `side` and writes its process data; rA8 the bar (0: none).
void start_bar(const BarKind& kind, u32 side) {
  rA5 = score_frame(kind.frame);
  make_score_obj(kind.x[side], kind.y);
  if (!rA8) return;
  if (side) obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | kMirrored);
  BarData& d = pdata<BarData>(rA13);
  d.pfull = kind.full;
  d.pscale = static_cast<u32>(kind.scale);
  d.pvalue = kind.value[side]->addr();
  d.pshown = kind.shown[side]->addr();
}

// The length a value shows at a 16.16 scale.
i32 scaled(i32 value, i32 scale) {
  return static_cast<i32>(static_cast<u32>(value) * static_cast<u32>(scale)) >> 16;
}

// One tick of the bar rA8 of the running process: health recovery, then one pixel towards the
// value's length; a bar with something left never shows fewer than 2 pixels.
void track_bar() {
  const BarData& d = pdata<BarData>(rA13);
  i32 v = rd16s(d.pvalue);
  if (v != 0 && d.pfull == sc::kEnergyWidth && (tick.get() & 15) == 0 && f_recover.get()) {
    ++v;
    if (v <= kBarFull) wr16(d.pvalue, static_cast<u16>(v));
  }
  const i32 target = scaled(v, static_cast<i32>(d.pscale));
  i32 shown = rd16s(d.pshown);
  if (shown == target) return;
  shown += shown < target ? 1 : -1;
  if (v != 0 && shown <= 2) shown = 2;
  wr16(d.pshown, static_cast<u16>(shown));
  obj(rA8).ofset = static_cast<i16>(d.pfull - shown);
}

// A fresh empty aggressor meter for side rA9 -> rA8 (0: none).
void new_meter() {
  rA5 = score_frame(sc::kAggressBar);
  make_score_obj(rA9 ? 248 : 72, 212);
  aggressbar(rA9).set(0);
  f_agg_delay.set(0);
  meter_now(rA9).set(0);
  if (!rA8) return;
  DispObj& o = obj(rA8);
  o.oid = kMeterOid;
  o.ofset = kMeterWidth;
  o.ozval = kBarZ;
}

// One tick of the meter rA8 towards its value; true once it is full.
bool step_meter() {
  const i32 target = scaled(aggressbar(rA9).get(), kMeterScale);
  i32 shown = meter_now(rA9).get();
  if (target == shown) return false;
  if (target < shown) {
    --shown;
  } else if (++shown >= kMeterWidth) {
    meter_now(rA9).set(kMeterWidth);
    obj(rA8).ofset = 0;
    aggressbar(rA9).set(kAggressFull);
    return true;
  }
  meter_now(rA9).set(static_cast<i16>(shown));
  obj(rA8).ofset = static_cast<i16>(kMeterWidth - shown);
  return false;
}

void drop_meter() {
  delobj2(rA8);
}

// The full meter fires: its sounds, and the aggressor trail on the side's fighter in his
// palette of the moment.
void fire_meter() {
  triple_sound(snd::kWellDone);
  triple_sound(snd::kMeterFire);
  const u32 meter = rA8, side = rA9, fighter = player(side).obj.get();
  if (fighter) {
    const DispObj& f = obj(fighter);
    const u32 id = static_cast<u16>(f.ochar) < kCharacters ? static_cast<u16>(f.ochar) : 0;
    const u32 palette = (f.oflags2 & 0x40 ? character_palettes_2 : character_palettes_1).get(id);
    rA8 = fighter;
    create_fx(kMeterTrailFx);
    if (rA0) pdata<TrailData>(rA0).ppalette = palette & 0xFFFF;
  }
  rA8 = meter;
  rA9 = side;
}

// The meter takes the palette of the colour frame the cycler shows.
void meter_colour() {
  const u32 p = aggressor_proc.get();
  if (!is_active_process(p)) return;
  const u32 entry = pdata<CycleData>(p).pentry;
  if (entry < aggressor_colours.addr() || entry >= aggressor_colours.addr_of(sc::kColours)) return;
  const u32 hdr = frame_header_addr(rd32(entry));
  if (is_header(hdr)) obj(rA8).opal = rd16s(hdr + kHeaderPaletteOffset);
}

// The plate of side rA9's fighter on rA8.
void show_plate() {
  const u32 id = static_cast<u16>(fighter_id(rA9).get());
  if (id >= sc::kFighters) return;
  const u32 row = (rA9 ? p2_powerbar_names : p1_powerbar_names).addr() + kPlateRowBytes * id;
  DispObj& o = obj(rA8);
  set_obj_x(o, rd16(row + 4));
  set_obj_y(o, rd16(row + 6));
  ani2(rd32(row));
}

// One medal more or less for side rA9: rA10 medals shown, rA8 the newest (each links the one
// before it through its gravity word, which nothing applies to an overlay object).
void step_medals() {
  const i32 won = matchw(rA9).get(), n = static_cast<i32>(rA10);
  if (won > n) {
    const u32 before = rA8;
    rA5 = score_frame(sc::kMedal);
    make_score_obj(rA9 ? kMedalRight - static_cast<i32>(kMedalStep) * (n + 1)
                       : static_cast<i32>(kMedalStep) * (n + 1),
                   kMedalY);
    if (!rA8) {
      rA8 = before;
      return;
    }
    obj(rA8).ograv = static_cast<i32>(before);
    rA10 = static_cast<u32>(n + 1);
  } else if (won < n && rA8) {
    const u32 before = static_cast<u32>(obj(rA8).ograv);
    delobj2(rA8);
    rA8 = before;
    rA10 = static_cast<u32>(n - 1);
  }
}

// The wins digits of `raw` (at most 999 shown) for side rA9, from 38 pixels right of the label.
void draw_wins(i32 raw) {
  const i32 v = std::clamp(raw, 0, kWinsShown);
  const i32 digits[3] = {v / 100, v / 10 % 10, v % 10};
  i32 x = (rA9 ? 248 : 10) + 38;
  for (u32 i = v >= 100 ? 0 : 1; i < 3; ++i) {
    rA5 = score_nums_tbl.get(static_cast<u32>(digits[i]));
    make_score_obj(x, 20);
    if (!rA8) return;
    obj(rA8).oid = kWinsDigitOid[rA9 & 1];
    x += obj(rA8).osizex;
  }
}

u32 clock_digit(i16 d) { return clock_nums.get(static_cast<u32>(std::clamp<i16>(d, 0, 9))); }

// The bar frame of a side: an overlay object like the rest, drawn whole over the fighters, so a
// fighter knocked up under the bars passes behind it.
void bar_frame(u32 frame, i32 x) {
  rA5 = score_frame(frame);
  make_score_obj(x, 32);
}

}  // namespace

void make_score_obj(i32 x, i32 y) {
  gso_dmawnz();
  if (!rA8) return;
  DispObj& o = obj(rA8);
  set_obj_x(o, x);
  set_obj_y(o, y);
  o.ozval = 0;
  o.oflags = kOverlayFlags;
  o.oflags2 &= 0xFFFF0000u;
  insobj2(rA8);
}

VZ_ROUTINE(timer_proc) {
  VZ_BEGIN(timer_proc);
  rA5 = clock_nums.get(9);
  make_score_obj(160, 16);
  rA9 = rA8;
  rA5 = clock_nums.get(9);
  make_score_obj(149, 16);
  rA10 = rA8;
  for (;;) {
    rA8 = rA10;
    rA0 = clock_digit(clk_tens.get());
    ani2();
    rA8 = rA9;
    rA0 = clock_digit(clk_ones.get());
    ani2();
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(powerbar1_proc) {
  VZ_BEGIN(powerbar1_proc);
  if (f_aggressor.get()) {
    spawn(a_p1_aggress_proc);
    spawn(a_aggressor_cycle_proc);
  }
  spawn(a_p1_name_proc);
  spawn(a_p1_bar_proc);
  spawn(a_p1_turbo_proc);
  spawn(a_p1_medal_count);
  spawn(a_p1_wins_proc);
  bar_frame(sc::kFrameP1, 11);
  VZ_SUCIDE;
}

VZ_ROUTINE(powerbar2_proc) {
  VZ_BEGIN(powerbar2_proc);
  if (f_aggressor.get()) spawn(a_p2_aggress_proc);
  spawn(a_p2_name_proc);
  spawn(a_p2_bar_proc);
  spawn(a_p2_turbo_proc);
  spawn(a_p2_medal_count);
  spawn(a_p2_wins_proc);
  bar_frame(sc::kFrameP2, 334);
  VZ_SUCIDE;
}

// ---- energy bars and run meters ----

VZ_ROUTINE(bar_tracker) {
  VZ_BEGIN(bar_tracker);
  // Nothing shown yet, and the picture cut to match: a bar whose value is 0 from the start must
  // not show whole.
  wr16(pdata<BarData>(rA13).pshown, 0);
  obj(rA8).ofset = pdata<BarData>(rA13).pfull;
  obj(rA8).ozval = kBarZ;
  for (;;) {
    track_bar();
    VZ_SLEEP(1);
  }
}

#define VZ_BAR_PROC(name, kind, side) \
  VZ_ROUTINE(name) {                  \
    VZ_BEGIN(name);                   \
    start_bar(kind, side);            \
    if (!rA8) VZ_SUCIDE;              \
    VZ_JUMP(a_bar_tracker);           \
  }
VZ_BAR_PROC(p1_bar_proc, kEnergy, 0)
VZ_BAR_PROC(p2_bar_proc, kEnergy, 1)
VZ_BAR_PROC(p1_turbo_proc, kRun, 0)
VZ_BAR_PROC(p2_turbo_proc, kRun, 1)
#undef VZ_BAR_PROC

// ---- aggressor meters ----

VZ_DECLARE(aggress_meter);

// rA9 the side; the process data names where a fresh meter starts.
VZ_ROUTINE(aggress_meter) {
  VZ_BEGIN(aggress_meter);
  new_meter();
  if (!rA8) VZ_SUCIDE;
  while (!step_meter()) {
    VZ_SLEEP(1);
    if (winner_status.get()) {
      drop_meter();
      VZ_SUCIDE;
    }
  }
  while (f_agg_delay.get()) VZ_SLEEP(1);
  fire_meter();
  for (rA10 = kFlashTicks; rA10;) {
    if (--rA10 % kColourTicks == 0) meter_colour();
    VZ_SLEEP(1);
    if (winner_status.get()) {
      drop_meter();
      VZ_SUCIDE;
    }
  }
  obj(rA8).oxvel = (rA9 ? kMeterSlideSpeed : -kMeterSlideSpeed) * 0x10000;
  for (rA10 = kMeterSlideTicks; rA10;) {
    if (--rA10 % kColourTicks == 0) meter_colour();
    VZ_SLEEP(1);
    if (winner_status.get()) {
      drop_meter();
      VZ_SUCIDE;
    }
  }
  obj(rA8).oxvel = 0;
  drop_meter();
  VZ_JUMP(pdata<MeterData>(rA13).pstart);
}

VZ_ROUTINE(p1_aggress_proc) {
  VZ_BEGIN(p1_aggress_proc);
  pdata<MeterData>(rA13).pstart = a_p1_aggress_proc;
  rA9 = 0;
  VZ_JUMP(a_aggress_meter);
}

VZ_ROUTINE(p2_aggress_proc) {
  VZ_BEGIN(p2_aggress_proc);
  pdata<MeterData>(rA13).pstart = a_p2_aggress_proc;
  rA9 = 1;
  VZ_JUMP(a_aggress_meter);
}

// rA9 the current entry of aggressor_colours.
VZ_ROUTINE(aggressor_cycle_proc) {
  VZ_BEGIN(aggressor_cycle_proc);
  aggressor_proc.set(rA13);
  rA9 = aggressor_colours.addr();
  for (;;) {
    if (!rd32(rA9)) rA9 = aggressor_colours.addr();
    pdata<CycleData>(rA13).pentry = rA9;
    VZ_SLEEP(kColourTicks);
    rA9 += 4;
  }
}

// ---- name plates, medals, wins in a row ----

VZ_DECLARE(name_plate_proc);

// rA9 the side.
VZ_ROUTINE(name_plate_proc) {
  VZ_BEGIN(name_plate_proc);
  rA5 = rd32((rA9 ? p2_powerbar_names : p1_powerbar_names).addr());
  make_score_obj(rA9 ? 272 : sc::kP1PlateX, sc::kPlateY);
  if (!rA8) VZ_SUCIDE;
  obj(rA8).ozval = kPlateZ;
  while (!winner_status.get()) {
    show_plate();
    VZ_SLEEP(1);
  }
  VZ_SUCIDE;
}

VZ_DECLARE(medal_proc);

// rA9 the side.
VZ_ROUTINE(medal_proc) {
  VZ_BEGIN(medal_proc);
  rA8 = 0;
  rA10 = 0;
  for (;;) {
    step_medals();
    VZ_SLEEP(1);
  }
}

VZ_DECLARE(wins_message);

// rA9 the side; rA10 the wins in a row shown.
VZ_ROUTINE(wins_message) {
  VZ_BEGIN(wins_message);
  if (state(rA9).get() != 1) {
    rA5 = score_frame(sc::kNotPlaying);
    make_score_obj(rA9 ? 234 : 10, 20);
    if (!rA8) VZ_SUCIDE;
    for (;;) {
      VZ_SLEEP(kBlinkTicks);
      set_inviso();
      VZ_SLEEP(kBlinkTicks);
      clear_inviso();
    }
  }
  rA5 = score_frame(sc::kWinsLabel);
  make_score_obj(rA9 ? 248 : 10, 20);
  rA10 = static_cast<u32>(wiar(rA9).get());
  draw_wins(static_cast<i16>(rA10));
  for (;;) {
    VZ_SLEEP(1);
    if (static_cast<u32>(wiar(rA9).get()) != rA10) {
      rA10 = static_cast<u32>(wiar(rA9).get());
      remove_objects(static_cast<u16>(kWinsDigitOid[rA9 & 1]));
      draw_wins(static_cast<i16>(rA10));
    }
  }
}

#define VZ_SIDE_PROC(name, body, side) \
  VZ_ROUTINE(name) {                   \
    VZ_BEGIN(name);                    \
    rA9 = side;                        \
    VZ_JUMP(body);                     \
  }
VZ_SIDE_PROC(p1_name_proc, a_name_plate_proc, 0)
VZ_SIDE_PROC(p2_name_proc, a_name_plate_proc, 1)
VZ_SIDE_PROC(p1_medal_count, a_medal_proc, 0)
VZ_SIDE_PROC(p2_medal_count, a_medal_proc, 1)
VZ_SIDE_PROC(p1_wins_proc, a_wins_message, 0)
VZ_SIDE_PROC(p2_wins_proc, a_wins_message, 1)
#undef VZ_SIDE_PROC

// ---- plain entries of the round flow ----

VZ_ROUTINE(recharge_bars) {
  VZ_BEGIN(recharge_bars);
  for (const GameVar<i16>* v : {&p1_bar, &p2_bar, &p1_bar_view, &p2_bar_view}) v->set(kBarFull);
  for (const GameVar<i16>* v : {&p1_turbo, &p2_turbo, &p1_turbo_view, &p2_turbo_view})
    v->set(kTurboFull);
  VZ_END;
}

#define VZ_EMPTY_ENTRY(name) \
  VZ_ROUTINE(name) {         \
    VZ_BEGIN(name);          \
    VZ_END;                  \
  }
VZ_EMPTY_ENTRY(setup_score_ram)
VZ_EMPTY_ENTRY(update_win_counters)
VZ_EMPTY_ENTRY(update_clock_tens)
VZ_EMPTY_ENTRY(update_knotches)
VZ_EMPTY_ENTRY(update_pmsg)
VZ_EMPTY_ENTRY(qwerty)
VZ_EMPTY_ENTRY(kludge_in_vezi)
#undef VZ_EMPTY_ENTRY

VZ_ROUTINE(refresh_score) {
  VZ_BEGIN(refresh_score);
  for (u32 entry :
       {a_setup_score_ram.address(), a_update_win_counters.address(), a_update_clock_tens.address(),
        a_update_knotches.address(), a_update_pmsg.address()})
    call(entry);
  show_scores();
  VZ_END;
}

}  // namespace vz
