// Ground rushes and slides: rows 0, 43, 28, 44 (the balls), 2, 37 (trail charge), 34, 38 (trail
// glide), 3, 32 (the decaying charge), 16, 21 (slide), 18 (lunge), 19 (dash through), 23
// (double dash), 24 (palette dash) and 26 (roll).
#include "game/specials/rushes.h"

#include "content/roster.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/jumps.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/specials/conditions.h"
#include "game/specials/projectiles.h"
#include "game/specials/propelled.h"
#include "game/specials/teleports.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr i16 kActBall = 0x20B, kActAirBall = 0x21A, kActBallHit = 0x602, kActAirBallMiss = 0x62D,
              kActCharge = 0x214, kActChargeEnd = 0x605, kActGlide = 0x21C, kActGlideEnd = 0x634,
              kActDecay = 0x205, kActDecayEnd = 0x62C, kActSlide = 0x210, kActSlideEnd = 0x613,
              kActLunge = 0x212, kActLungeEnd = 0x614, kActDashBlocked = 0x61F,
              kActDoubleDash = 0x216, kActPalDash = 0x217, kActRoll = 0x219,
              kActRollBlocked = 0x61E;
constexpr u32 kFxPalDash = 0x30;
// Speeds are 16.16 fixed point, so 0xB0000 is 11 pixels a tick. The view width is added to the
// view's left edge to find the right wall: with the left edge at 200, the ball turns at 599.
constexpr u32 kBallSpeed = 0xB0000, kViewWidth = 399;
constexpr u32 kSpinUpTicks = 240;

// Ticks counted down in rA10 (the ticks left, this one included).
void slow_by_eighth() { pk_speed_x(recorded_x_speed(rA8) - (recorded_x_speed(rA8) >> 3)); }
void down_by(i32 dy) { set_obj_y(obj(rA8), obj_y(obj(rA8)) + dy); }
// Only loads the registers; nothing moves until the caller enters a_flight, so no call that
// changes rA0 to rA3 may come between.
void flight_of(u32 x, u32 y, u32 g, u32 ticks) {
  rA0 = x;
  rA1 = y;
  rA2 = g;
  rA3 = ticks;
}
// rA9 := the second entry of the fighter's jump (the ball's curl), shown.
void ball_frames() {
  get_char_ani(kAniBounce);
  rA9 += 4;
  do_next_a9_frame();
}
// Shows frame `index` of the fighter's current animation script start `script`.
void frame_at(u32 script, u32 index) {
  // Script entries are 4 bytes, so index 2 reads at script + 8. Showing a frame moves rA9 on,
  // which is why callers fetch the script again before each use.
  rA9 = script + 4 * index;
  do_next_a9_frame();
}
// Holds only inside the decaying charge: the trail charge and glide keep their trail number in the
// same cell.
bool spinning() { return pk_me().pweapon == 1; }

// Each set is strike, speed, ticks, trail. The short charge runs up to 20 ticks at 9 pixels, about
// 180 pixels; the long one 30 ticks at 11.25, about 337.
constexpr RushValues kCharge = {0x11, 0x90000, 20, 6}, kChargeLong = {0x18, 0xB4000, 30, 5},
                     kGlide = {0x10, 0x60000, 20, 7}, kGlideLong = {0x13, 0x78000, 30, 8};
// The bodies read these cells back after starting the move and across their sleeps, so they must
// be filled before the jump and left alone until the strike loop ends.
void store_values(const RushValues& v) {
  pk_me().pstrike_time = v.strike;
  pk_me().pbutton_entry = v.speed;
  pk_me().pcount_word = v.ticks;
  pk_me().pweapon = v.trail;
}

}  // namespace

// Returns the same constants the move routines store, so a change to a set reaches both. Rows
// other than these four get an empty set.
RushValues rush_values(u32 row) {
  switch (row) {
    case 2: return kCharge;
    case 37: return kChargeLong;
    case 34: return kGlide;
    case 38: return kGlideLong;
    default: return {};
  }
}

// ---- rows 0, 43: the rolling ball ----

VZ_DECLARE(rolling_ball_hit);
VZ_ROUTINE(rolling_ball) {
  VZ_BEGIN(rolling_ball);
  call(a_init_special);
  pk_sound(4);
  set_noflip();
  pk_act(kActBall);
  ball_frames();
  pk_rate(3);
  down_by(16);
  if (obj(rA8).ochar != roster::tavro) {
    // The charged ball spins up while block is held.
    pk_rate(2);
    // Ends on release of block or after 240 ticks, whichever is first; either way the ball then
    // leaves at the same speed, so holding longer delays it without making it faster.
    for (rA10 = kSpinUpTicks; rA10; --rA10) {
      // The computer holds no block button (its switch cells hold its own state).
      if (!(pk_me().pflags & kFlagHuman)) break;
      call(a_check_block_bit);
      if (!rC) break;
      VZ_SLEEP(1);
      next_anirate();
    }
    pk_towards(0xC0000);
  } else {
    pk_towards(0xA0000);
  }
  for (rA10 = 26; rA10; --rA10) {
    VZ_SLEEP(1);
    // The first six ticks (rA10 26 to 21) cannot strike; the test runs on the last 20.
    if (rA10 <= 20 && pk_strike(0x13)) VZ_JUMP(a_rolling_ball_hit);
    next_anirate();
  }
  pk_stop();
  // The ball was lowered 16 pixels at its start, so a miss has to put him back on the ground
  // before returning.
  ground_player();
  VZ_RETS;
}
VZ_DECLARE(ball_bounce_off);
VZ_ROUTINE(rolling_ball_hit) {
  VZ_BEGIN(rolling_ball_hit);
  pk_act(kActBallHit);
  VZ_JUMP(a_ball_bounce_off);
}
// The bouncing ball's contact is the rolling ball's without its action word.
VZ_ROUTINE(ball_bounce_off) {
  VZ_BEGIN(ball_bounce_off);
  hob_ochar_sound_of(2, 3);
  // rB2 is set when the strike was blocked: he then drifts off at 1 pixel a tick instead of 5.
  // Both rise at 8 pixels a tick against 0x6000 (0.375) of gravity, so the top comes after about
  // 21 ticks.
  VZ_FLIGHT(rB2 ? 0x10000 : 0x50000, -0x80000, 0x6000, 2);
  VZ_JUMP(a_jump_up_land_jsrp);
}

// ---- row 28: the air ball ----

VZ_ROUTINE(air_ball) {
  VZ_BEGIN(air_ball);
  init_special_act(kActAirBall);
  pk_sound(4);
  set_noflip();
  pk_towards(pk_he_airborne() ? 0x90000 : 0x70000);
  obj(rA8).oyvel = -0x30000;
  // Negative gravity makes the ball climb ever faster: from 3 pixels a tick up to about 13 after
  // the ten ticks of the strike loop.
  obj(rA8).ograv = -0x10000;
  down_by(24);
  ball_frames();
  pk_rate(3);
  for (rA10 = 10; rA10; --rA10) {
    VZ_SLEEP(1);
    if (pk_strike(0x13)) {
      pk_act(kActBallHit);
      {
        KeepRegs keep{rA0};
        rA0 = sound_pair(snd::kBallHit, snd::kBallBlocked);
        hit_or_blocked_sound();
      }
      // A blocked ball goes straight up at 9 pixels a tick; a hit moves 3 pixels sideways and
      // rises at 8. Both branches only load the registers for the flight below.
      if (rB2) {
        flight_of(0, static_cast<u32>(-0x90000), 0x6000, 2);
      } else {
        flight_of(0x30000, static_cast<u32>(-0x80000), 0x6000, 2);
      }
      VZ_JSRP(a_flight);
      VZ_JUMP(a_jump_up_land_jsrp);
    }
    next_anirate();
  }
  pk_act(kActAirBallMiss);
  // Brakes the climb by 1.5 pixels a tick: from about 13 it takes nine passes to stop rising,
  // while the sideways speed falls to under a third. A plain fall with light gravity follows.
  obj(rA8).ograv = 0x18000;
  while (obj(rA8).oyvel < 0) {
    slow_by_eighth();
    next_anirate();
    VZ_SLEEP(1);
  }
  pk_speed_x(0);
  obj(rA8).ograv = 0x5000;
  VZ_FLIGHT(kFlightKeep, kFlightKeep, kFlightKeep, 2);
  VZ_JUMP(a_jump_up_land_jump);
}

// ---- row 44: the bouncing ball ----

namespace {
// 500 per mille gives either sign equal odds. rA0 and rC are kept because the draw uses them and
// the callers are in the middle of register work.
i32 random_sign_speed() {
  KeepRegs keep{rA0, rC};
  return randper(500) ? static_cast<i32>(kBallSpeed) : -static_cast<i32>(kBallSpeed);
}
// Ends the ball's free flight: push-apart and the edge limit back.
void ball_done() {
  f_norepell.set(0);
  clear_noedge();
}
}  // namespace

void ball_bounce_step() {
  // The part-edge calls answer in these registers (top, bottom, left, right), so they are saved
  // here and put back at the end for the caller.
  const u32 s0 = rA0, s1 = rA1, s2 = rA2, s3 = rA3;
  sans_repell();
  DispObj& o = obj(rA8);
  // Only the edge the ball is moving towards is tested. After a bounce the speed points away, so a
  // ball still touching that edge is not turned again on the next tick.
  if (o.oyvel <= 0) {
    highest_mpart();
    if (static_cast<i32>(rA0) <= whole(worldtly.get())) {
      o.oyvel = static_cast<i32>(kBallSpeed);
      pk_speed_x(random_sign_speed());
    }
  } else {
    lowest_mpart();
    if (static_cast<i32>(rA1) >= ground_y.get()) {
      o.oyvel = -static_cast<i32>(kBallSpeed);
      pk_speed_x(random_sign_speed());
    }
  }
  // Its frames hang from its point at different depths: one that reaches lower than the last is
  // lifted out of the floor rather than drawn in it.
  lowest_mpart();
  // Runs whether or not it bounced: a frame whose lowest part is 7 pixels under the floor moves
  // the point up by 7.
  if (static_cast<i32>(rA1) > ground_y.get())
    set_obj_y(o, obj_y(o) - (static_cast<i32>(rA1) - ground_y.get()));
  // A wall fixes the x direction and draws the y one anew, even if the floor or ceiling has just
  // set it. In a corner that can send the ball back at the floor, where the next step turns it
  // again.
  if (recorded_x_speed(rA8) >= 0) {
    rightmost_mpart();
    if (static_cast<i32>(rA3) >= whole(worldtlx.get()) + static_cast<i32>(kViewWidth)) {
      pk_speed_x(-static_cast<i32>(kBallSpeed));
      o.oyvel = random_sign_speed();
    }
  } else {
    leftmost_mpart();
    if (static_cast<i32>(rA2) <= whole(worldtlx.get())) {
      pk_speed_x(static_cast<i32>(kBallSpeed));
      o.oyvel = random_sign_speed();
    }
  }
  rA0 = s0, rA1 = s1, rA2 = s2, rA3 = s3;
}

VZ_ROUTINE(bouncing_ball) {
  VZ_BEGIN(bouncing_ball);
  init_special_act(kActAirBall);
  pk_sound(4);
  set_noflip();
  rA7 = a_psycho_ball_scroll.address();
  redirect_scroller();
  set_noedge();
  pk_speed_x(random_sign_speed());
  obj(rA8).oyvel = random_sign_speed();
  obj(rA8).ograv = 0;
  get_char_ani(kAniBounce);
  do_next_a9_frame();
  pk_rate(3);
  for (rA10 = 64; rA10; --rA10) {
    VZ_SLEEP(1);
    // The frame shown this tick is the one the bounce tests.
    next_anirate();
    ball_bounce_step();
    if (pk_strike(0x13)) {
      // The shared bounce does not give back push-apart and the edge limit, since the rolling ball
      // never took them, so both ways out of this loop must do it first.
      ball_done();
      VZ_JUMP(a_ball_bounce_off);
    }
  }
  ball_done();
  VZ_FLIGHT(0, 0, 0x6000, 2);
  VZ_JUMP(a_jump_up_land_jsrp);
}

// ---- rows 2, 37: the trail charge ----

VZ_DECLARE(trail_charge_body);
VZ_ROUTINE(trail_charge) {
  VZ_BEGIN(trail_charge);
  store_values(kCharge);
  VZ_JUMP(a_trail_charge_body);
}
VZ_ROUTINE(trail_charge_long) {
  VZ_BEGIN(trail_charge_long);
  store_values(kChargeLong);
  VZ_JUMP(a_trail_charge_body);
}
VZ_ROUTINE(trail_charge_body) {
  VZ_BEGIN(trail_charge_body);
  init_special_act(kActCharge);
  get_char_ani2(4);
  pk_sound(8);
  pk_trail(pk_me().pweapon);
  clear_shadow_bit();
  pk_towards(static_cast<i32>(pk_me().pbutton_entry));
  do_next_a9_frame();
  VZ_SLEEP(2);
  do_next_a9_frame();
  VZ_SLEEP(2);
  pk_towards(static_cast<i32>(pk_me().pbutton_entry));
  do_next_a9_frame();
  // Contact, blocked or not, only cuts the run short; hit, block and miss all go through the same
  // recovery below.
  for (rA10 = pk_me().pcount_word; rA10; --rA10) {
    VZ_SLEEP(1);
    if (pk_strike(pk_me().pstrike_time)) break;
  }
  pk_stop();
  pk_act(kActChargeEnd);
  VZ_SLEEP(16);
  // The index of the animation opened at the start, whose second part closes the move.
  rA9 = 4;
  find_ani2_part2();
  VZ_ANIMATE(3);
  VZ_RETS;
}

// ---- rows 34, 38: the trail glide ----

VZ_DECLARE(trail_glide_body);
VZ_ROUTINE(trail_glide) {
  VZ_BEGIN(trail_glide);
  store_values(kGlide);
  VZ_JUMP(a_trail_glide_body);
}
VZ_ROUTINE(trail_glide_long) {
  VZ_BEGIN(trail_glide_long);
  store_values(kGlideLong);
  VZ_JUMP(a_trail_glide_body);
}
VZ_ROUTINE(trail_glide_body) {
  VZ_BEGIN(trail_glide_body);
  call(a_init_special);
  pk_act(kActGlide);
  get_char_ani2(0);
  do_next_a9_frame();
  pk_towards(static_cast<i32>(pk_me().pbutton_entry));
  pk_trail(pk_me().pweapon);
  {
    // The trail's rare flag (10 per mille) has no reader in this trail: drawn so that the random
    // stream stays the same for every glide.
    KeepRegs keep{rA0, rC};
    randper(10);
  }
  pk_sound(1);
  pk_rate(2);
  for (rA10 = pk_me().pcount_word; rA10; --rA10) {
    next_anirate();
    // Strikes only in the last 13 ticks: the short glide flies 7 ticks harmlessly first, the long
    // one 17.
    if (rA10 <= 13 && pk_strike(pk_me().pstrike_time)) break;
    VZ_SLEEP(1);
  }
  // The counter doubles as the result: a break on contact leaves it at 1 or more, a full run
  // leaves 0. Other moves here use the same test.
  if (rA10) {
    get_char_ani2(0);
    find_last_frame();
    do_next_a9_frame();
    pk_stop();
    pk_act(kActGlideEnd);
    do_next_a9_frame();
    VZ_SLEEP(20);
  } else {
    pk_act(kActWalk);
    pk_stop();
    pk_act(kActGlideEnd);
    VZ_SLEEP(12);
  }
  rA9 = 0;
  find_ani2_part2();
  VZ_ANIMATE(3);
  VZ_RETS;
}

// ---- rows 3, 32: the decaying charge ----

// Move cell 7: 1 for the spin (row 32); move cell 1: the kept x velocity.
VZ_DECLARE(decaying_charge);
VZ_DECLARE(decay_contact);
VZ_DECLARE(decay_miss);
VZ_ROUTINE(morv_dash) {
  VZ_BEGIN(morv_dash);
  pk_me().pweapon = 0;
  VZ_JUMP(a_decaying_charge);
}
VZ_ROUTINE(do_zv_spin) {
  VZ_BEGIN(do_zv_spin);
  pk_me().pweapon = 1;
  VZ_JUMP(a_decaying_charge);
}
namespace {
u32 decay_strike() { return spinning() ? 9 : 0x10; }
}  // namespace
VZ_ROUTINE(decaying_charge) {
  VZ_BEGIN(decaying_charge);
  init_special_act(kActDecay);
  if (spinning()) {
    get_char_ani(35);
  } else {
    pk_sound(3);
    get_char_ani2(2);
    do_next_a9_frame();
    VZ_SLEEP(3);
    do_next_a9_frame();
    VZ_SLEEP(3);
  }
  pk_towards(0xA0000);
  pk_step();
  for (rA10 = 8; rA10; --rA10) {
    if (spinning()) pk_step();
    VZ_SLEEP(1);
    if (pk_strike(decay_strike())) VZ_JUMP(a_decay_contact);
  }
  // Kept for its sign, which the slowing loop compares against.
  pk_me().pshake_obj = static_cast<u32>(recorded_x_speed(rA8));
  for (rA10 = 16; rA10; --rA10) {
    if (spinning()) pk_step();
    VZ_SLEEP(1);
    {
      const i32 kept = static_cast<i32>(pk_me().pshake_obj), v = recorded_x_speed(rA8);
      // Loses a thirty-second each tick: 0xA0000 becomes 0x9B000, and 16 ticks leave about 6 of
      // the 10 pixels. A result whose sign differs from the kept speed is set to zero, so he never
      // slides backwards.
      const i32 slower = v - (v >> 5);
      pk_speed_x((slower < 0) != (kept < 0) ? 0 : slower);
    }
    // Twelve ticks can still strike; the last four only carry the ending action word.
    if (rA10 >= 5) {
      if (pk_strike(decay_strike())) VZ_JUMP(a_decay_contact);
    } else {
      pk_act(kActDecayEnd);
    }
  }
  VZ_JUMP(a_decay_miss);
}
// Also the recovery after most contacts. The dash plays its closing part; the spin turns on for
// eight steps of 4 ticks.
VZ_ROUTINE(decay_miss) {
  VZ_BEGIN(decay_miss);
  if (!spinning()) {
    rA9 = 2;
    find_ani2_part2();
    VZ_ANIMATE(5);
    VZ_RETS;
  }
  for (rA10 = 8; rA10; --rA10) {
    pk_step();
    VZ_SLEEP(4);
  }
  VZ_RETS;
}
VZ_ROUTINE(decay_contact) {
  VZ_BEGIN(decay_contact);
  if (rB2) {
    if (!spinning()) {
      pk_stop();
      VZ_SLEEP(4);
      VZ_JUMP(a_decay_miss);
    }
    pk_towards(0x30000);
    VZ_SLEEP(4);
    VZ_JUMP(a_decay_miss);
  }
  {
    const i32 v = recorded_x_speed(rA8);
    // Caps the speed after a hit at 4 pixels a tick: 10 becomes 4, while 3.5 stays as it is.
    if (v >= 0x40000 || v <= -0x40000) pk_towards(0x40000);
  }
  f_norepell.set(0x20);
  if (!spinning()) {
    VZ_SLEEP(4);
    VZ_JUMP(a_decay_miss);
  }
  for (rA10 = 6; rA10; --rA10) {
    pk_step();
    VZ_SLEEP(4);
  }
  VZ_RETS;
}

// ---- rows 16, 21: the slide ----

VZ_ROUTINE(ground_slide) {
  VZ_BEGIN(ground_slide);
  init_special_act(kActSlide);
  pk_towards(obj(rA8).ochar == roster::halvor_masked ? 0xB0000 : 0x80000);
  get_char_ani2(2);
  do_next_a9_frame();
  pk_rate(4);
  pk_sound(6);
  for (rA10 = 28; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
    if (rA10 <= 20 && pk_strike(0x10)) break;
  }
  // Only an unblocked hit gets the short ending; a block shares the long, unguarded one with a
  // miss. rB2 counts only if a contact broke the loop.
  if (rA10 && !rB2) {
    get_char_ani2(2);
    frame_at(rA9, 2);
    half_x_vel();
    VZ_SLEEP(3);
    pk_stop();
    VZ_JSRP(a_wait_for_landing);
  } else {
    pk_stop();
    clear_noflip();
    set_no_block();
    pk_act(kActSlideEnd);
    VZ_SLEEP(22);
  }
  // The script is walked backwards, frame 1 and then frame 0, to stand him up again.
  get_char_ani2(2);
  frame_at(rA9, 1);
  VZ_SLEEP(4);
  get_char_ani2(2);
  frame_at(rA9, 0);
  VZ_SLEEP(4);
  pk_stamp(l_slide);
  VZ_RETS;
}

// ---- row 18: the lunge ----

VZ_ROUTINE(lunge) {
  VZ_BEGIN(lunge);
  init_special_act(kActLunge);
  pk_sound(3);
  pk_towards(0x60000);
  get_char_ani2(2);
  VZ_ANIMATE(4);
  pk_stop();
  // The one strike test of the move, made after he has stopped. A hit recovers in 22 ticks, a
  // block or miss in 32, before the closing frames.
  if (pk_strike(0x17) && !rB2) {
    VZ_SLEEP(6);
    do_next_a9_frame();
    VZ_SLEEP(16);
  } else {
    pk_act(kActLungeEnd);
    do_next_a9_frame();
    VZ_SLEEP(32);
  }
  VZ_ANIMATE(4);
  VZ_RETS;
}

// ---- row 19: the dash through ----

VZ_ROUTINE(dash_through) {
  VZ_BEGIN(dash_through);
  // Raised before the dash and released through start_clear_demorph, so each way out has to make
  // that call.
  demorph_allowed.set(demorph_allowed.get() + 1);
  init_special_act(kActDashThrough);
  get_char_ani2(1);
  pk_towards(0xD0000);
  pk_rate(1);
  pk_sound(2);
  pk_me().pshake_obj = 0;
  for (rA10 = 26; rA10; --rA10) {
    VZ_SLEEP(1);
    // The cell marks that the hit has landed, so the dash strikes once and then runs on through
    // him. Only a block breaks the loop, which is why a nonzero counter below means blocked.
    if (!pk_me().pshake_obj && pk_strike(0x12)) {
      if (rB2) break;
      pk_me().pshake_obj = 1;
    }
    sans_repell_3();
    next_anirate();
  }
  if (rA10) {
    // Blocked: the dash stops against him (and the shape change is released as on a clean end).
    pk_act(kActDashBlocked);
    set_no_block();
    pk_stop();
    VZ_ANIMATE(1);
    VZ_ANIMATE(1);
    VZ_SHAKE_A8_UP(4, 3, 4);
    start_clear_demorph();
    VZ_RETS;
  }
  rA9 = 1;
  find_ani2_part2();
  pk_stop();
  VZ_ANIMATE(2);
  start_clear_demorph();
  VZ_RETS;
}

// ---- row 23: the double dash ----

VZ_ROUTINE(double_dash) {
  VZ_BEGIN(double_dash);
  init_special_act(kActDoubleDash);
  get_char_ani(70);
  pk_towards(0xD0000);
  for (rA10 = 16; rA10; --rA10) {
    VZ_SLEEP(1);
    pk_step();
    sans_repell_3();
    if (!pk_he_airborne() && pk_strike(0x15)) break;
  }
  // A miss ends the move here; the second dash follows only an unblocked hit.
  if (!rA10) VZ_RETS;
  if (rB2) {
    pk_act(kActDashBlocked);
    set_no_block();
    pk_stop();
    get_char_ani(70);
    frame_at(rA9, 3);
    VZ_SHAKE_A8_UP(4, 3, 4);
    VZ_RETS;
  }
  // Carries him on past the opponent for 14 ticks at 13 pixels, about 182, so he must turn round
  // before the second dash.
  for (rA10 = 14; rA10; --rA10) {
    VZ_SLEEP(1);
    pk_step();
    sans_repell_3();
  }
  pk_stop();
  VZ_SLEEP(6);
  face_opponent();
  get_char_ani2(11);
  do_next_a9_frame();
  pk_rate(2);
  pk_towards(0xD0000);
  for (rA10 = 20; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
    if (pk_strike(0x16)) break;
  }
  pk_stop();
  VZ_SLEEP(20);
  VZ_ANIMATE(3);
  VZ_RETS;
}

// ---- row 24: the palette dash ----

VZ_ROUTINE(palette_dash) {
  VZ_BEGIN(palette_dash);
  init_special_act(kActPalDash);
  player_swpal(4);
  pk_sound(6);
  pk_effect(kFxPalDash);
  get_char_ani(18);
  do_next_a9_frame();
  pk_rate(1);
  pk_towards(0x80000);
  for (rA10 = 5; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  // 1 tick at full speed, then 7 slowing by an eighth, testing the strike.
  for (rA10 = 8; rA10; --rA10) {
    VZ_SLEEP(1);
    // The first pass keeps full speed, then 0x80000 becomes 0x70000, then 0x62000, down to about 3
    // pixels a tick on the eighth.
    if (rA10 < 8) slow_by_eighth();
    next_anirate();
    if (pk_strike(0x10)) break;
  }
  if (rA10) {
    // Copied before the animation calls, so that the wait below still knows whether the strike was
    // blocked: 32 ticks if so, 16 if not.
    rA11 = rB2;
    get_char_ani(18);
    find_last_frame();
    do_next_a9_frame();
    pk_stop();
    VZ_SLEEP(rA11 ? 32 : 16);
    VZ_RETS;
  }
  pk_act(kActChargeEnd);
  for (rA10 = 8; rA10; --rA10) {
    VZ_SLEEP(1);
    slow_by_eighth();
  }
  pk_stop();
  VZ_SLEEP(32);
  VZ_RETS;
}

// ---- row 26: the roll ----

VZ_DECLARE(roll_end);
VZ_ROUTINE(zophira_roll) {
  VZ_BEGIN(zophira_roll);
  init_special_act(kActRoll);
  pk_sound(10);
  get_char_ani(4);
  do_next_a9_frame();
  VZ_SLEEP(3);
  ball_frames();
  down_by(74);
  pk_rate(2);
  pk_towards(0xA0000);
  for (rA10 = 28; rA10; --rA10) {
    next_anirate();
    sans_repell_3();
    if (pk_strike(0x16)) break;
    VZ_SLEEP(1);
  }
  if (!rA10) VZ_JUMP(a_roll_end);
  // A boss is treated as a block even when the strike lands: the roll bounces off instead of
  // passing through.
  if (rB2 || pk_he_boss()) {
    pk_act(kActRollBlocked);
    {
      // Matching him to the opponent would also take the opponent's height, so his own y is put
      // back and only the sideways place is used, shifted by 32.
      const i32 y = obj_y(obj(rA8));
      match_me_with_him();
      set_obj_y(obj(rA8), y);
      multi_move(32, 0);
    }
    face_opponent();
    ball_frames();
    obj(rA8).oyvel = -0xB0000;
    obj(rA8).ograv = 0x6000;
    pk_rate(2);
    pk_away(0xA000);
    // The ball was lowered 74 pixels, so its point starts under the ground line. Rising at 11
    // pixels a tick it needs about eight ticks to clear it, and only then can the flight with its
    // landing take over.
    while (obj_y(obj(rA8)) > pk_me().pground) {
      VZ_SLEEP(1);
      next_anirate();
    }
    VZ_FLIGHT(kFlightKeep, kFlightKeep, kFlightKeep, 2);
    VZ_JUMP(a_jump_up_land_jump);
  }
  // After a plain hit he rolls on for 11 ticks without striking, then ends as a miss does.
  for (rA10 = 11; rA10; --rA10) {
    next_anirate();
    VZ_SLEEP(1);
  }
  VZ_JUMP(a_roll_end);
}
VZ_ROUTINE(roll_end) {
  VZ_BEGIN(roll_end);
  pk_stop();
  // Undoes the 74 pixels the ball was lowered by, before he turns and backs off.
  ground_player();
  face_opponent();
  pk_stamp(l_zophira_roll);
  VZ_JUMP(a_do_backup);
}

}  // namespace vz
