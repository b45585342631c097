/*
 * Steers the camera mainly by setting speeds: nine horizontal plane speeds scaled from the row at
 * scrtab, and one vertical speed in scrolly. Each camera is a process that decides again every
 * tick. The scroller compares both fighters with the view and takes a speed routine from a table,
 * while the centring cameras chase a target at one fixed speed. redirect_scroller restarts the
 * running camera process at another entry, and the redirected cameras jump back to scroller when
 * the watched action ends.
 */
#include "game/arena/scroll.h"

#include <cstdio>

#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/kernel/actions.h"
#include "game/kernel/lockup.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr i32 kCloseApart = 100;
constexpr i32 kScreenMiddle = 199;
constexpr i32 kMidSlack = 75;
constexpr i32 kBandLeft = 40, kBandRight = 359;
constexpr i32 kNearEdge = 6;
constexpr i32 kLineBelowTop = 40;
constexpr i32 kRiseLimit = 16;
constexpr i32 kDown = 0x18000, kUp = static_cast<i32>(0xFFFE8000);
// The ball camera watches for 0x221, which no move sets (the ball rows run under 0x21A): its
// hand-over goes straight back to `scroller` and its 4-tick start. The ball bounces inside the
// view, so the camera stays with both fighters.
constexpr i16 kBallAction = 0x221;

// One factor applied to every value of the scroll rates row.
i32 factor(u32 speed, i32 v) {
  // The row holds the rates for a camera speed of 2.0 (0x20000), so each case multiplies by speed
  // / 2 with shifts: 0x28000 is 2.5 and gives v + v / 4, 0x70000 is 7.0 and gives 3.5 v. A speed
  // outside the list falls into the default and is multiplied by 5.
  switch (speed) {
    case 0x10000: return v >> 1;
    case 0x20000: return v;
    case 0x28000: return v + (v >> 2);
    case 0x30000: return v + (v >> 1);
    case 0x40000: return v << 1;
    case 0x60000: return v + (v << 1);
    case 0x70000: return v + (v << 1) + (v >> 1);
    case 0x80000: return v << 2;
    default: return v + (v << 2);  // 0xA0000
  }
}

void set_speeds(u32 speed, bool left) {
  const u32 row = scrtab.get();
  // Relies on the nine speed variables lying back to back from scrollx8 to scrollx, in the order
  // of the row. The sign is applied after scaling, so left and right speeds mirror exactly.
  for (u32 i = 0; i < 9; ++i) {
    const i32 v = factor(speed, static_cast<i32>(rd32(row + 4 * i)));
    wr32(scrollx8.addr() + 4 * i, static_cast<u32>(left ? -v : v));
  }
}

void speed_right(u32 speed) { set_speeds(speed, false); }
void speed_left(u32 speed) { set_speeds(speed, true); }

void write_table(u32 a, bool left) {
  const u32 speeds[9] = {0x10000, 0x20000, 0x28000, 0x30000, 0x40000,
                         0x60000, 0x70000, 0x80000, 0xA0000};
  const CodePoint* right[9] = {&a_ss_10000, &a_ss_20000, &a_ss_28000, &a_ss_30000, &a_ss_40000,
                               &a_ss_60000, &a_ss_70000, &a_ss_80000, &a_ss_a0000};
  const CodePoint* leftw[9] = {&a_ss_10000_neg, &a_ss_20000_neg, &a_ss_28000_neg,
                               &a_ss_30000_neg, &a_ss_40000_neg, &a_ss_60000_neg,
                               &a_ss_70000_neg, &a_ss_80000_neg, &a_ss_a0000_neg};
  // The speeds must rise from row to row, since scroll_by_table takes the first one that is fast
  // enough. The 0 at byte 72 ends that search.
  for (u32 i = 0; i < 9; ++i) {
    wr32(a + 8 * i, speeds[i]);
    wr32(a + 8 * i + 4, left ? *leftw[i] : *right[i]);
  }
  wr32(a + 72, 0);
}

i32 cam_x() { return whole(worldtlx.get()); }

// Runs the row of the table for the fighters' faster x speed (2.5 when both stand).
void scroll_by_table(u32 table) {
  const u32 v1 = static_cast<u32>(p1_xvel.get() < 0 ? -p1_xvel.get() : p1_xvel.get());
  const u32 v2 = static_cast<u32>(p2_xvel.get() < 0 ? -p2_xvel.get() : p2_xvel.get());
  const u32 v = v1 > v2 ? v1 : v2;
  u32 routine = 0;
  if (v == 0) {
    routine = rd32(table + 8 * 2 + 4);
  } else {
    // Finds the slowest row that keeps up with v: 0x35000 passes the 0x30000 row and stops at
    // 0x40000. Above 0xA0000 the loop runs into the end mark with the last row's routine still
    // held, so there is a routine to call either way.
    for (u32 row = table; rd32(row); row += 8) {
      routine = rd32(row + 4);
      if (rd32(row) >= v) break;
    }
  }
  call(routine);
}

void scroll_left() {
  if (cam_x() <= left_edge.get()) return stop_scrolling();
  scroll_by_table(scroll_speeds_left.addr());
}
void scroll_right() {
  if (cam_x() >= right_edge.get()) return stop_scrolling();
  scroll_by_table(scroll_speeds_right.addr());
}

i32 abs32(i32 v) { return v < 0 ? -v : v; }

// The fighter-following decision for one tick.
void follow_fighters() {
  if (!p1_obj.get() || !p2_obj.get()) return stop_scrolling();  // between fighters
  const DispObj& o1 = obj(p1_obj.get());
  const DispObj& o2 = obj(p2_obj.get());
  const bool p2_right = obj_x(o2) > obj_x(o1);
  const DispObj& R = p2_right ? o2 : o1;
  const DispObj& L = p2_right ? o1 : o2;
  i32 xr = obj_x(R), xl = obj_x(L);
  const i32 d = xr - xl;
  if (d <= kCloseApart) {
    const i32 c = cam_x() + kScreenMiddle;
    const i32 m = xl + (d >> 1);
    if (abs32(m - c) <= kMidSlack) return stop_scrolling();
    // Testing c against xl gives the same side as testing it against m: xl is at most 50 left of
    // m, while m is more than 75 away from c.
    return c > xl ? scroll_left() : scroll_right();
  }
  // A fighter with kNoEdge is left out of the band test by borrowing the other's x. When both have
  // it, both count as standing at the left fighter's x.
  if (R.oflags2 & kNoEdge) xr = xl;
  if (L.oflags2 & kNoEdge) xl = xr;
  if (xl < cam_x() + kBandLeft) return scroll_left();
  if (xr > cam_x() + kBandRight) return scroll_right();
  stop_scrolling();
}

i32 standing_y(u32 o, u32 process) {
  const DispObj& d = obj(o);
  // An object marked kIgnoreY is judged by the ground level kept in its fighter process, so its
  // drawn y does not pull the camera. Without a process the drawn y has to do.
  if ((d.oflags2 & kIgnoreY) && process) return pdata<FighterData>(process).pground;
  return obj_y(d);
}

// Steps toward a target at 4 pixels per tick, stopping near it or near an edge.
void chase(i32 target, i32 reference) {
  // The dead zone spans 11 pixels (-5 to 5), so a 4-pixel step cannot jump across it and swing
  // back and forth.
  if (abs32(target - reference) < kNearEdge) return stop_scrolling();
  if (target > reference) {
    if (abs32(cam_x() - right_edge.get()) < kNearEdge) return stop_scrolling();
    return speed_right(0x40000);
  }
  if (abs32(cam_x() - left_edge.get()) < kNearEdge) return stop_scrolling();
  speed_left(0x40000);
}

void camera_at_rest() {
  scrolly.set(0);
  worldtly.set(static_cast<i32>(static_cast<u32>(ceiling_y.get()) << 16));
}

}  // namespace

const GameArray<u32, 19> scroll_speeds_right{"scroll_speeds_right",
                                             [](u32 a) { write_table(a, false); }};
const GameArray<u32, 19> scroll_speeds_left{"scroll_speeds_left",
                                            [](u32 a) { write_table(a, true); }};

#define VZ_SPEED(name, speed, left) \
  VZ_ROUTINE(name) {                \
    VZ_BEGIN(name);                 \
    set_speeds(speed, left);        \
    VZ_END;                         \
  }
VZ_SPEED(ss_10000, 0x10000, false)
VZ_SPEED(ss_20000, 0x20000, false)
VZ_SPEED(ss_28000, 0x28000, false)
VZ_SPEED(ss_30000, 0x30000, false)
VZ_SPEED(ss_40000, 0x40000, false)
VZ_SPEED(ss_60000, 0x60000, false)
VZ_SPEED(ss_70000, 0x70000, false)
VZ_SPEED(ss_80000, 0x80000, false)
VZ_SPEED(ss_a0000, 0xA0000, false)
VZ_SPEED(ss_10000_neg, 0x10000, true)
VZ_SPEED(ss_20000_neg, 0x20000, true)
VZ_SPEED(ss_28000_neg, 0x28000, true)
VZ_SPEED(ss_30000_neg, 0x30000, true)
VZ_SPEED(ss_40000_neg, 0x40000, true)
VZ_SPEED(ss_60000_neg, 0x60000, true)
VZ_SPEED(ss_70000_neg, 0x70000, true)
VZ_SPEED(ss_80000_neg, 0x80000, true)
VZ_SPEED(ss_a0000_neg, 0xA0000, true)
#undef VZ_SPEED

void vertical_step() {
  if (!p1_obj.get() || !p2_obj.get()) return;
  const i32 y1 = standing_y(p1_obj.get(), p1_proc.get());
  const i32 y2 = standing_y(p2_obj.get(), p2_proc.get());
  const i32 top = whole(worldtly.get());
  const i32 line = top + kLineBelowTop;
  const i32 ceiling = ceiling_y.get();
  // Y grows downward, so this means both fighters are below the line. The view then returns to
  // ceiling_y at 1.5 pixels a tick, and a step that overshoots is set back onto it.
  if (y1 > line && y2 > line) {
    if (top == ceiling) {
      scrolly.set(0);
    } else if (top > ceiling) {
      worldtly.set(with_whole(worldtly.get(), ceiling));
      scrolly.set(0);
    } else {
      scrolly.set(kDown);
    }
    return;
  }
  // The view rises at most about 16 pixels above ceiling_y, and it also holds while either fighter
  // is within 1 pixel of the line, which keeps it from jittering around him.
  if (top <= ceiling - kRiseLimit || abs32(line - y1) < 2 || abs32(line - y2) < 2) {
    scrolly.set(0);
    return;
  }
  scrolly.set(kUp);
}

VZ_ROUTINE(scroller) {
  VZ_BEGIN(scroller);
  VZ_SLEEP(4);
  stop_scrolling();
  for (;;) {
    VZ_SLEEP(1);
    follow_fighters();
    vertical_step();
  }
}

VZ_ROUTINE(scroll_a9) {
  VZ_BEGIN(scroll_a9);
  camera_at_rest();
  for (;;) {
    chase(static_cast<i32>(rA9), cam_x());
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(scroll_center) {
  VZ_BEGIN(scroll_center);
  camera_at_rest();
  for (;;) {
    chase(obj_x(obj(rA8)), cam_x() + kScreenMiddle);
    vertical_step();
    VZ_SLEEP(1);
  }
}

VZ_DECLARE(tele_punch_follow);

// The redirected camera: rA11 the object it follows, rA9 the process whose action it watches.
VZ_ROUTINE(psycho_ball_scroll) {
  VZ_BEGIN(psycho_ball_scroll);
  if (fighter(rA9).paction != kBallAction) VZ_JUMP(a_scroller);
  VZ_JUMP(a_tele_punch_follow);
}

VZ_ROUTINE(tele_punch_scroll) {
  VZ_BEGIN(tele_punch_scroll);
  // Checked again each tick, because tele_punch_follow sleeps back to this entry. When the action
  // ends, the process becomes the ordinary scroller, including its 4-tick start.
  if (fighter(rA9).paction != kActTelePunch) VZ_JUMP(a_scroller);
  VZ_JUMP(a_tele_punch_follow);
}

VZ_ROUTINE(tele_punch_follow) {
  VZ_BEGIN(tele_punch_follow);
  {
    const i32 x = obj_x(obj(rA11));
    if (x < cam_x() + kBandLeft) {
      if (abs32(cam_x() - left_edge.get()) < kNearEdge)
        stop_scrolling();
      else
        speed_left(0x20000);
    } else if (x > cam_x() + kBandRight) {
      if (abs32(cam_x() - right_edge.get()) < kNearEdge)
        stop_scrolling();
      else
        speed_right(0x20000);
    } else {
      stop_scrolling();
    }
    scrolly.set(0);
  }
  VZ_SLEEP_TO(1, a_tele_punch_scroll);
}

void redirect_scroller() {
  KeepRegs keep{rA0, rA1};
  existp(kScrollProcId, 0xFFFFFFFF);
  if (rZ) {
    // Every fight runs a camera: without one the hand-over has nothing to restart.
    set_last_code_fault("VZ LOCK 4: redirect_scroller: no camera process (id 6) to hand over to");
    std::fprintf(stderr, "%s\n", last_code_fault().c_str());
    rB0 = kVzLockNoProcess;
    report_vzlock();
  }
  Process& p = proc(rA0);
  // These are the stored registers the restarted camera wakes with: rA11 the opponent's object to
  // follow, rA9 the calling process to watch.
  p.pa11 = pdata<FighterData>(rA13).popp_obj;
  p.pa9 = rA13;
  repoint(rA0, rA7);
}

}  // namespace vz
