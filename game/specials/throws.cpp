// Every fighter's own ground throw: one table of steps played by one body, the throws that differ
// in kind, the Morvs' repeated slams and the back-breaker.
#include "game/specials/throws.h"

#include <cstring>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/jumps.h"
#include "game/fighters/reactions.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/moves.h"
#include "game/specials/throw_common.h"
#include "game/specials/throw_helpers.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(ground_throw_steps);
VZ_DECLARE(morv_slam_step);
VZ_DECLARE(om_slam_watch);
VZ_DECLARE(two_pair_throw);
inline Flow two_pair_throw(u32 pair_rate, u32 victim_routine) {
  rA0 = pair_rate;
  rA7 = victim_routine;
  return Flow::to(a_two_pair_throw);
}

namespace ground_throws_impl {

using namespace throw_helpers;
using O = ThrowOp;
using V = ThrownBy;
constexpr ThrowStep gt_step(O op, u8 arg = 0) { return {op, arg}; }
constexpr ThrowStep kGtIn = gt_step(O::kInit), kGtVo = gt_step(O::kVoice),
                    kGtFr = gt_step(O::kFrame), kGtEnd = gt_step(O::kEnd);
constexpr ThrowStep gt_grab(u8 n) { return gt_step(O::kGrab, n); }
constexpr ThrowStep gt_nap(u8 n) { return gt_step(O::kSleep, n); }
constexpr ThrowStep gt_pair(u8 n) { return gt_step(O::kPair, n); }
constexpr ThrowStep gt_rest(u8 n) { return gt_step(O::kRest, n); }
constexpr ThrowStep gt_snd(u8 n) { return gt_step(O::kSound, n); }
constexpr ThrowStep gt_to(V v) { return gt_step(O::kRelease, static_cast<u8>(v)); }

// Sound group 2: a body hitting the floor.
constexpr u32 kShakeLanding = 0x80008;

// The packed position of a table-driven throw on the process stack: row << 8 | step.
ThrowStep next_step() {
  const u32 at = rd32(rA12);
  const u32 row = at >> 8, i = at & 0xFF;
  wr32(rA12, at + 1);
  if (row >= kGroundThrows || i >= kThrowSteps) return kGtEnd;
  return ground_throws[row].steps[i];
}

u32 victim_routine(u8 v) {
  switch (static_cast<V>(v)) {
    case V::kNj: return a_thrown_by_nj.address();
    case V::kQuilla: return a_thrown_by_quilla.address();
    case V::kTavro: return a_thrown_by_tavro.address();
    case V::kHalvor: return a_thrown_by_halvor.address();
    case V::kEgo: return a_thrown_by_ego.address();
    case V::kThudBounce: break;
  }
  return a_thrown_thud_bounce.address();
}

// Runs a step that does not sleep; false for one that does.
bool plain_step(ThrowStep s) {
  const u32 s0 = rA0;
  switch (s.op) {
    case O::kInit: body_slam_init(); break;
    case O::kInitClone: body_slam_init_clone(); break;
    case O::kSound: ochar_sound_of(s.arg); break;
    case O::kVoice: throw_voice(); break;
    case O::kPairFrame: double_next_a9(); break;
    case O::kMeInBack: me_in_back(); break;
    case O::kFrame: do_next_a9_frame(); break;
    case O::kFlip: flip_multi(); break;
    case O::kRelease: xfer_to_thrown(victim_routine(s.arg)); break;
    case O::kStance: {
      KeepRegs keep{rA9};
      face_opponent();
      rA9 = 0;
      pose_a9();
      call(a_ground_ochar);
      break;
    }
    default: rA0 = s0; return false;
  }
  rA0 = s0;
  return true;
}

// The victim's saved registers: he starts the inner bounce with this damage.
void his_damage_register(u32 amount) {
  const u32 hp = his_process();
  if (is_active_process(hp)) proc(hp).pa10 = amount;
}

// My player's raw low-punch stamp.
u32 my_raw_stamp_lp() { return rd16(l_lp.addr() + 2 * (obj(rA8).oid == 2 ? 1 : 0)); }

u32 ticks_since_hp() { return ticks_since_stamp(l_hp.addr()); }

bool thrower_human() {
  const u32 c = rC;
  am_i_joy();
  const bool h = rC != 0;
  rC = c;
  return h;
}

// The scratch words of morv_slam in my move cells.
constexpr i16 kMorvNoRepell = 48;
// The high punch must come again within this many ticks to keep slamming.
constexpr u32 kMorvHpWindow = 12, kOldMorvHpWindow = 10;

// Wait n's test: the stop flag from the button stamps.
void morv_stop_test() {
  FighterData& f = fighter(rA13);
  if (ticks_since_hp() > kMorvHpWindow || my_raw_stamp_lp() != f.pweapon) f.pcell8 = 1;
}

}  // namespace ground_throws_impl

using namespace ground_throws_impl;

// clang-format off
const GroundThrow ground_throws[kGroundThrows] = {
    {"tavro_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(4), gt_to(V::kTavro), kGtFr, gt_nap(16), gt_rest(8), kGtEnd}},
    {"quilla_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(4), gt_to(V::kQuilla), gt_nap(16), gt_rest(8), kGtEnd}},
    {"ashtel_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(3), gt_to(V::kThudBounce), gt_nap(10), gt_rest(8), kGtEnd}},
    {"halvor_slam",
     {kGtIn, gt_grab(3), gt_nap(3), gt_step(O::kPairFrame), gt_nap(8), gt_step(O::kMeInBack), kGtVo, gt_pair(4), gt_to(V::kHalvor), gt_nap(12), kGtFr,
      gt_nap(5), kGtEnd}},
    {"dunvar_slam", {kGtIn, gt_grab(4), gt_nap(2), kGtVo, gt_pair(4), gt_to(V::kThudBounce), gt_nap(16), gt_rest(8), kGtEnd}},
    // No voice: the fighter's own sound comes before the grab.
    {"vaelis_slam", {gt_snd(0), kGtIn, gt_grab(1), gt_nap(3), gt_pair(4), gt_to(V::kThudBounce), gt_nap(8), gt_rest(4), kGtEnd}},
    // Three sounds of his own, and a part of his own between grab and pair.
    {"ferrox_slam",
     {kGtIn, gt_snd(0), gt_grab(1), gt_step(O::kAlone, 2), gt_snd(1), gt_step(O::kPairHeld, 3), gt_to(V::kThudBounce), gt_snd(2), gt_rest(3), kGtEnd}},
    {"vey_slam", {kGtIn, gt_grab(2), gt_snd(5), gt_pair(3), gt_to(V::kThudBounce), gt_step(O::kDropLand), kGtEnd}},
    {"skarn_slam", {kGtIn, gt_grab(3), kGtVo, gt_pair(3), gt_to(V::kThudBounce), gt_nap(10), gt_rest(8), kGtEnd}},
    {"xerin_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(3), gt_to(V::kThudBounce), gt_nap(10), gt_rest(8), kGtEnd}},
    {"wendo_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(3), gt_to(V::kQuilla), gt_nap(10), gt_rest(3), kGtEnd}},
    {"rodav_slam", {kGtIn, gt_grab(4), gt_nap(3), kGtVo, gt_pair(3), gt_to(V::kThudBounce), gt_nap(10), gt_step(O::kStance), gt_nap(2), kGtEnd}},
    {"nessara_slam", {kGtIn, gt_grab(3), gt_nap(2), kGtVo, gt_pair(3), gt_to(V::kThudBounce), kGtFr, gt_nap(8), kGtFr, gt_nap(8), kGtEnd}},
    {"zare_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(2), gt_to(V::kThudBounce), gt_nap(10), gt_rest(2), kGtEnd}},
    {"zophira_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(2), gt_to(V::kQuilla), gt_nap(10), gt_rest(2), kGtEnd}},
    {"nj_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(3), gt_to(V::kNj), gt_nap(8), gt_rest(3), kGtEnd}},
    {"zavo_slam", {kGtIn, gt_grab(3), gt_nap(3), kGtVo, gt_pair(3), gt_to(V::kThudBounce), gt_nap(10), gt_rest(8), gt_step(O::kFlip), kGtEnd}},
    {"ego_slam", {gt_step(O::kInitClone), gt_grab(3), gt_nap(3), kGtVo, gt_pair(3), gt_to(V::kEgo), gt_nap(8), gt_rest(3), kGtEnd}},
};
// clang-format on

u32 ground_throw_row(const char* name) {
  for (u32 r = 0; r < kGroundThrows; ++r)
    if (std::strcmp(ground_throws[r].name, name) == 0) return r;
  return kGroundThrows;
}

const GameArray<i16, kCharacters> hat_slam_adjusts{
    "hat_slam_adjusts", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr16(a + 2 * ch, static_cast<u16>(ch == roster::tyvask ? -16 : 0));
    }};

namespace ground_throws_impl {
u32 bb_packed(i16 x, i16 y) {
  return static_cast<u32>(static_cast<u16>(x)) | static_cast<u32>(static_cast<u16>(y)) << 16;
}
}  // namespace ground_throws_impl

const GameArray<u32, kCharacters> back_break_adjusts{
    "back_break_adjusts", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, is_boss_char(static_cast<i32>(ch)) ? 0 : bb_packed(10, -107));
    }};
const GameArray<u32, kCharacters> back_break_adjusts_2{
    "back_break_adjusts_2", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, is_boss_char(static_cast<i32>(ch)) ? 0 : bb_packed(0, 112));
    }};

// ---- the table-driven family ----

// rA0 row of ground_throws. The position in the table rides on the process stack.
VZ_ROUTINE(ground_throw_steps) {
  VZ_BEGIN(ground_throw_steps);
  push(rA0 << 8);
  for (;;) {
    {
      const ThrowStep s = next_step();
      if (plain_step(s)) continue;
      rA0 = s.arg;
      rA1 = static_cast<u32>(s.op);
    }
    if (rA1 == static_cast<u32>(O::kSleep)) {
      VZ_SLEEP(rA0);
    } else if (rA1 == static_cast<u32>(O::kGrab)) {
      VZ_JSRP(a_grab_animation);
    } else if (rA1 == static_cast<u32>(O::kAlone) || rA1 == static_cast<u32>(O::kRest)) {
      VZ_JSRP(a_mframew);
    } else if (rA1 == static_cast<u32>(O::kPair)) {
      VZ_JSRP(a_double_mframew);
      th_past_end();
    } else if (rA1 == static_cast<u32>(O::kPairHeld)) {
      VZ_JSRP(a_double_mframew);
    } else if (rA1 == static_cast<u32>(O::kDropLand)) {
      pop();
      VZ_FLIGHT(kFlightKeep, kFlightKeep, 0x8000, 2);
      VZ_JUMP(a_jump_up_land_jsrp);
    } else {
      pop();
      VZ_RETS;
    }
  }
}

#define VZ_GROUND_THROW(name)      \
  VZ_ROUTINE(name) {               \
    VZ_BEGIN(name);                \
    rA0 = ground_throw_row(#name); \
    VZ_JUMP(a_ground_throw_steps); \
  }
VZ_GROUND_THROW(tavro_slam)
VZ_GROUND_THROW(quilla_slam)
VZ_GROUND_THROW(ashtel_slam)
VZ_GROUND_THROW(halvor_slam)
VZ_GROUND_THROW(dunvar_slam)
VZ_GROUND_THROW(vaelis_slam)
VZ_GROUND_THROW(ferrox_slam)
VZ_GROUND_THROW(vey_slam)
VZ_GROUND_THROW(skarn_slam)
VZ_GROUND_THROW(xerin_slam)
VZ_GROUND_THROW(wendo_slam)
VZ_GROUND_THROW(rodav_slam)
VZ_GROUND_THROW(nessara_slam)
VZ_GROUND_THROW(zare_slam)
VZ_GROUND_THROW(zophira_slam)
VZ_GROUND_THROW(nj_slam)
VZ_GROUND_THROW(zavo_slam)
VZ_GROUND_THROW(ego_slam)
#undef VZ_GROUND_THROW

VZ_ROUTINE(thrown_by_halvor) {
  VZ_BEGIN(thrown_by_halvor);
  VZ_FLIGHT(0x60000, -0x60000, 0xA000, kAniRateHold);
  th_damage_me(25);
  VZ_JUMP(a_land_on_my_back);
}

// The clone stood in as my opponent: I am linked to the other player again before I land.
VZ_ROUTINE(thrown_by_ego) {
  VZ_BEGIN(thrown_by_ego);
  get_char_ani(26);
  VZ_FLIGHT(0x38000, -0xB8000, 0x8000, 2);
  th_damage_me(8);
  establish_enemy();
  VZ_JUMP(a_land_on_my_back);
}

// ---- Belvane's leap ----

VZ_DECLARE(belvane_slam);
namespace ground_throws_impl {
// The victim moves with me; his player's recorded x velocity too.
void belvane_carry() {
  const u32 him = his_object();
  if (!him) return;
  const i32 xv = rA8 == p1_obj.get()   ? p1_xvel.get()
                 : rA8 == p2_obj.get() ? p2_xvel.get()
                                       : obj(rA8).oxvel;
  obj(him).oxvel = xv;
  obj(him).oyvel = obj(rA8).oyvel;
  KeepRegs keep{rA0, rA8};
  rA8 = him;
  set_x_vel(static_cast<u32>(xv));
}
}  // namespace ground_throws_impl

VZ_ROUTINE(belvane_slam) {
  VZ_BEGIN(belvane_slam);
  body_slam_init();
  VZ_GRAB_ANIMATION(3);
  VZ_SLEEP(4);
  ochar_sound_of(7);
  init_anirate(4);
  away_x_vel(0x20000);
  obj(rA8).oyvel = -0x180000;
  obj(rA8).ograv = 0x1A000;
  belvane_carry();
  do {
    VZ_SLEEP(1);
    sans_repell_3();
    belvane_carry();
    {
      FighterData& f = fighter(rA13);
      f.panicount = static_cast<i16>(f.panicount - 1);
      if (f.panicount <= 0) {
        f.panicount = f.panirate;
        if (rd32(rA9) != 0) double_next_a9();
      }
    }
  } while (obj_y(obj(rA8)) < fighter(rA13).pground);
  // The leap lands where it reaches his ground, never in the floor.
  ground_player();
  sans_repell();
  th_shake(kShakeLanding);
  rsnd_ground();
  his_group_sound_of(kVoicePain);
  call(a_stop_me);
  stop_him();
  xfer_to_thrown(a_thrown_by_belvane.address());
  VZ_SLEEP(14);
  face_opponent();
  ground_player();
  return jsrp(a_do_backup, a_reaction_exit);
}

VZ_ROUTINE(thrown_by_belvane) {
  VZ_BEGIN(thrown_by_belvane);
  ground_player();
  th_ani_part(kAniKnockdown, 2);
  do_next_a9_frame();
  group_sound_of(kVoicePain);
  rsnd_ground();
  th_shake(kShakeLanding);
  set_half_damage();
  fighter(rA13).paction = kActSlammed;
  fighter(rA13).pcombodmg = 26;
  th_damage_me(26);
  inc_p_hit();
  VZ_FLIGHT(-0x30000, -0xA0000, 0x8000, 4);
  VZ_JUMP(a_land_on_my_back);
}

// ---- Irrath's double slam ----

VZ_ROUTINE(irrath_slam) {
  VZ_BEGIN(irrath_slam);
  body_slam_init();
  VZ_GRAB_ANIMATION(3);
  VZ_SLEEP(3);
  throw_voice();
  me_in_back();
  double_next_a9();
  VZ_SLEEP(4);
  double_next_a9();
  VZ_SLEEP(4);
  double_next_a9();
  VZ_SLEEP(10);
  VZ_DOUBLE_MFRAMEW(3);
  th_past_end();
  xfer_to_thrown(a_thrown_by_irrath.address());
  do_next_a9_frame();
  VZ_SLEEP(10);
  VZ_ANIMATE(6);
  VZ_RETS;
}

// 35 in full, then the half-damage flag for what follows, and a second slam without damage.
VZ_ROUTINE(thrown_by_irrath) {
  VZ_BEGIN(thrown_by_irrath);
  thrown_thud();
  inc_p_hit();
  fighter(rA13).pcombodmg = static_cast<i16>(fighter(rA13).pcombodmg + 35);
  th_damage_me(35);
  set_half_damage();
  VZ_SLEEP(3);
  VZ_FLIGHT(0x40000, -0xA0000, 0x8000, 4);
  return thrown_thud_bounce_a10(0);
}

// ---- Zorrin's and Tyvask's ----

// rA0 pair rate, rA7 victim routine: two pairs three ticks apart, the release with his own script,
// then the rest of my animation.
VZ_ROUTINE(two_pair_throw) {
  VZ_BEGIN(two_pair_throw);
  push(rA7);
  push(rA0);
  VZ_JSRP(a_double_mframew);
  VZ_SLEEP(3);
  VZ_DOUBLE_MFRAMEW(rd32(rA12));
  pop();
  th_past_end();
  xfer_otherguy(pop());
  VZ_SLEEP(8);
  VZ_ANIMATE(4);
  VZ_RETS;
}

VZ_ROUTINE(zorrin_slam) {
  VZ_BEGIN(zorrin_slam);
  body_slam_init();
  do_next_a9_frame();
  VZ_SLEEP(5);
  match_him_with_me_f();
  return two_pair_throw(5, a_thrown_by_zorrin.address());
}

VZ_ROUTINE(thrown_by_zorrin) {
  VZ_BEGIN(thrown_by_zorrin);
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags & ~kFlipY);
  th_damage_me(20);
  th_ani_part(57, 3);
  do_next_a9_frame();
  th_shake(kShakeLanding);
  rsnd_ground();
  // The release takes him as he is: a hit in the hold (the thrower's own ball) leaves him falling,
  // and that fall would carry him on into the floor as he lies.
  call(a_stop_me);
  ground_player();
  return lying_bounce(0x40000, 57 | 4u << 16, 0);
}

VZ_ROUTINE(tyvask_slam) {
  VZ_BEGIN(tyvask_slam);
  body_slam_init();
  match_him_with_me_f();
  return two_pair_throw(3, a_thrown_by_tyvask.address());
}

VZ_ROUTINE(thrown_by_tyvask) {
  VZ_BEGIN(thrown_by_tyvask);
  th_ani_part(58, 2);
  find_last_frame();
  do_next_a9_frame();
  VZ_FLIGHT(0x80000, -0x10000, 0x8000, 6);
  th_damage_me(24);
  VZ_JUMP(a_land_on_my_back);
}

// ---- the id-33 throw: short or long by the victim's room ----

VZ_ROUTINE(hat_slam) {
  VZ_BEGIN(hat_slam);
  {
    f_norepell.set(96);
    const u32 him = his_object();
    if (him) {
      KeepRegs keep{rA2};
      rA2 = him;
      noflip_a2();
    }
    const u32 hp = his_process();
    fighter(rA13).paction = kActThrowing;
    if (is_active_process(hp)) {
      takeover_him(a_flipped_pause.address());
      proc(hp).pa11 = kActThrowing;
    }
    ochar_sound_of(5);
    call(a_stop_me);
    rA10 = his_object();
    is_he_right();
    const bool right = rC != 0;
    get_his_dfe();
    const i32 room = static_cast<i32>(right ? rA6 : rA5);
    get_char_ani(kAniGrab);
    if (room <= kHatShortRoom) {
      find_last_frame();
      {
        KeepRegs keep{rA8};
        rA8 = rA10;
        flip_multi();
      }
      const u32 vch = rA10 ? static_cast<u16>(obj(rA10).ochar) : 0;
      rA0 = static_cast<u32>(
          sext16(static_cast<u16>(hat_slam_adjusts.get(vch < kCharacters ? vch : 0))));
      adjust_him_x();
      flip_multi();
      do_next_a9_frame();
      push(10);
    } else {
      do_next_a9_frame();
      match_him_with_me_f();
      pose_him_a0(victim_slots::kHatThrown.slot);
      push(4);
    }
  }
  if (rd32(rA12) == 4) {
    VZ_SHAKE_HIM_UP(0x30001, 2, 2);
    VZ_ANIMATE(4);
  }
  {
    KeepRegs keep{rA9};
    as_him([] {
      th_ani_part(victim_slots::kHatThrown.slot, 2);
      do_next_a9_frame();
    });
  }
  VZ_SLEEP(pop());
  {
    KeepRegs keep{rA9};
    as_him([] {
      th_ani_part(victim_slots::kHatThrown.slot, 3);
      do_next_a9_frame();
    });
  }
  xfer_otherguy(a_thrown_by_hat.address());
  VZ_ANIMATE(4);
  VZ_SLEEP(30);
  VZ_ANIMATE(3);
  VZ_RETS;
}

VZ_ROUTINE(thrown_by_hat) {
  VZ_BEGIN(thrown_by_hat);
  th_ani_part(74, 3);
  rA9 += 8;
  VZ_FLIGHT(0x80000, -0x30000, 0x8000, 6);
  th_damage_me(30);
  th_ani_part(74, 4);
  shake_n_sound();
  VZ_ANIMATE(4);
  VZ_JUMP(a_getup_reaction_exit);
}

// ---- Morv's repeated slam ----

// Scratch in my move cells: pweapon the low-punch stamp at the start, pcell8 the stop flag,
// pcell9 the slams left.
VZ_ROUTINE(morv_slam) {
  VZ_BEGIN(morv_slam);
  body_slam_init();
  on_him_keeping_scripts([] { set_ignore_y(); });
  VZ_GRAB_ANIMATION(3);
  VZ_SLEEP(3);
  fighter(rA13).pweapon = my_raw_stamp_lp();
  fighter(rA13).pcell8 = 0;
  fighter(rA13).pcell9 = kMostSlams;
  throw_voice();
  for (;;) {
    // The lift.
    do {
      double_next_a9();
      VZ_SLEEP(3);
      morv_stop_test();
    } while (rd32(rA9) != 0);
    // The slam.
    ochar_sound_of(5);
    his_group_sound_of(kVoicePain);
    th_shake(0x90009);
    {
      KeepRegs keep{rA0, rA14};
      rA14 = static_cast<u32>(kSlamDamage);
      add_combo_damage();
      rA0 = static_cast<u32>(kSlamDamage);
      damage_to_him();
      inc_his_p_hit();
    }
    if (thrower_human() && fighter(rA13).pcell8) break;
    fighter(rA13).pcell9 = fighter(rA13).pcell9 - 1;
    if (fighter(rA13).pcell9 == 0) break;
    VZ_SLEEP(4);
    morv_stop_test();
    f_norepell.set(kMorvNoRepell);
    rA0 = 4;
    VZ_JSRP(a_morv_slam_step);
    rA0 = 3;
    VZ_JSRP(a_morv_slam_step);
    rA0 = 2;
    VZ_JSRP(a_morv_slam_step);
    flip_multi();
    multi_move(-15, 0);
    {
      KeepRegs keep{rA8};
      rA8 = rA10;
      flip_multi();
    }
    rA0 = 2;
    VZ_JSRP(a_morv_slam_step);
  }
  xfer_to_thrown(a_thrown_thud_bounce_a10.address());
  his_damage_register(0);
  VZ_SLEEP(10);
  th_ani_part(kAniGrab, 3);
  VZ_ANIMATE(5);
  VZ_RETS;
}

// rA0 k: my script k words into part 2 of my grab, his 3k into his thrown-by-Morv animation; one
// paired frame, then wait 3.
VZ_ROUTINE(morv_slam_step) {
  VZ_BEGIN(morv_slam_step);
  {
    const u32 k = rA0;
    get_his_a11_ani(victim_slots::kMorvSlammed.slot);
    rA11 += 12 * k;
    th_ani_part(kAniGrab, 2);
    rA9 += 4 * k;
    double_next_a9();
  }
  VZ_SLEEP(3);
  morv_stop_test();
  VZ_RETS;
}

// ---- the old Morv's slam and its watch ----

namespace ground_throws_impl {
void om_slam_hit() {
  KeepRegs keep{rA10, rA11, rA0};
  group_sound_of(kVoicePain);
  shake_n_sound();
  rA0 = static_cast<u32>(kSlamDamage);
  damage_to_him();
}
bool watch_lives() {
  KeepRegs keep{rA0, rA1};
  existp(kOmSlamWatchId, 0xFFFFFFFF);
  return rZ == 0;
}
}  // namespace ground_throws_impl

// Scratch: pcell8 my script, pcell9 his, panicount the slams left.
VZ_ROUTINE(oldmorv_slam) {
  VZ_BEGIN(oldmorv_slam);
  call(a_init_special);
  body_slam_init();
  {
    const u32 me_proc = rA13;
    KeepRegs keep{rA9, rA10, rA11};
    rA0 = kOmSlamWatchId;
    rA7 = a_om_slam_watch.address();
    create_and_kill();
    if (rA0) proc(rA0).pa10 = me_proc;
  }
  match_him_with_me_f();
  VZ_DOUBLE_MFRAMEW(4);
  VZ_SLEEP(3);
  throw_voice();
  VZ_DOUBLE_MFRAMEW(4);
  ochar_sound_of(5);
  his_group_sound_of(kVoicePain);
  om_slam_hit();
  if (watch_lives()) {
    fighter(rA13).pcell8 = rA9;
    fighter(rA13).pcell9 = rA11;
    fighter(rA13).panicount = static_cast<i16>(kMostSlams - 1);
    do {
      f_norepell.set(kMorvNoRepell);
      rA9 = fighter(rA13).pcell8;
      rA11 = fighter(rA13).pcell9;
      VZ_DOUBLE_MFRAMEW(4);
      om_slam_hit();
      ochar_sound_of(5);
      his_group_sound_of(kVoicePain);
      VZ_SLEEP(8);
      if (!watch_lives()) break;
      fighter(rA13).panicount = static_cast<i16>(fighter(rA13).panicount - 1);
    } while (fighter(rA13).panicount != 0);
  }
  xfer_otherguy(a_slammed_by_om.address());
  VZ_SLEEP(10);
  th_ani_part(kAniGrab, 4);
  VZ_ANIMATE(6);
  VZ_RETS;
}

// Process 0x30, rA10 the thrower's process: ends once he stops throwing or high punch has not
// come for 10 ticks (first looked at 20 ticks after the start, then every 8).
VZ_ROUTINE(om_slam_watch) {
  VZ_BEGIN(om_slam_watch);
  VZ_SLEEP(12);
  for (;;) {
    VZ_SLEEP(8);
    if (!is_active_process(rA10) || fighter(rA10).paction != kActThrowing ||
        ticks_since_hp() >= kOldMorvHpWindow)
      VZ_SUCIDE;
  }
}

VZ_ROUTINE(slammed_by_om) {
  VZ_BEGIN(slammed_by_om);
  th_damage_me(18);
  th_shake(kShakeLanding);
  ground_player();
  return lying_bounce(0x30000, 75 | 5u << 16, static_cast<u32>(-8));
}

// rA0 x speed away, rA1 animation | part << 16, rA2 bytes from that part's start: a shake on the
// back, a bounce showing that frame, another shake, and the get-up.
VZ_ROUTINE(lying_bounce) {
  VZ_BEGIN(lying_bounce);
  push(rA0);
  push(rA1);
  push(rA2);
  VZ_SHAKE_ON_MY_BACK(3, 1);
  {
    const u32 offset = pop(), at = pop(), x = pop();
    th_ani_part(at & 0xFFFF, at >> 16);
    rA9 += offset;
    th_fly(x, static_cast<u32>(-0x60000), 0x8000, kAniRateHold);
  }
  VZ_JSRP(a_flight);
  shake_n_sound();
  VZ_SHAKE_ON_MY_BACK(3, 1);
  check_stay_down();
  flip_multi();
  VZ_JUMP(a_getup_reaction_exit);
}

// ---- the back-breaker ----

namespace ground_throws_impl {
void adjust_him_packed(u32 v) {
  KeepRegs keep{rA0, rA1};
  rA0 = static_cast<u32>(sext16(static_cast<u16>(v)));
  rA1 = static_cast<u32>(sext16(static_cast<u16>(v >> 16)));
  adjust_him_xy();
}
u32 his_id() {
  const u32 him = his_object();
  const u32 ch = him ? static_cast<u16>(obj(him).ochar) : 0;
  return ch < kCharacters ? ch : 0;
}
// Each tick of the fall: the victim falls with me.
void backsnap_carry_tick() {
  const u32 him = his_object();
  if (him) obj(him).oyvel = obj(rA8).oyvel;
}
}  // namespace ground_throws_impl

VZ_ROUTINE(backsnap_carry) {
  VZ_BEGIN(backsnap_carry);
  backsnap_carry_tick();
  VZ_END;
}

VZ_ROUTINE(do_om_backsnap) {
  VZ_BEGIN(do_om_backsnap);
  call(a_air_init_special);
  call(a_stop_me);
  stop_him();
  as_him([] {
    clear_inviso();
    clear_shadow_bit();
  });
  clear_shadow_bit();
  {
    const u32 hp = his_process();
    fighter(rA13).paction = kActBackBreak;
    if (is_active_process(hp)) {
      rA7 = a_flipped_pause.address();
      takeover_him_sr();
      proc(hp).pa11 = kActBackBreak;
    }
  }
  ochar_sound_of(6);
  me_in_front();
  get_char_ani2(5);
  do_next_a9_frame();
  // snap_that_back: he lies flat on my knee.
  as_him([] {
    call(a_player_normpal);
    call(a_lie_flat_frame);
  });
  match_him_with_me();
  adjust_him_packed(back_break_adjusts.get(his_id()));
  VZ_SLEEP(6);
  VZ_FLIGHT_CALL(0, 0x20000, 0xA000, kAniRateHold, a_backsnap_carry.address());
  stop_him();
  get_char_ani2(5);
  rA9 += 4;
  do_next_a9_frame();
  adjust_him_packed(back_break_adjusts_2.get(his_id()));
  // He fell as far as the thrower: one standing higher than him would lie in the floor.
  lift_him_to_ground();
  {
    // A fighter without a broken-back picture keeps the lying frame.
    const u32 entry = ochar_broken_bax_by_morv.addr() + 4 * his_id();
    fighter(rA13).pweapon = entry;
    const u32 pic = rd32(entry);
    const u32 him = his_object();
    if (pic && him) {
      KeepRegs keep{rA8, rA0};
      rA8 = him;
      rA0 = pic;
      ani2();
    }
  }
  VZ_SLEEP(3);
  ochar_sound_of(11);
  his_group_sound_of(kVoicePain);
  th_shake(0x50005);
  VZ_SLEEP(3);
  rA0 = 26;
  damage_to_him();
  takeover_him(a_backsnap_fling.address());
  VZ_SLEEP(24);
  VZ_JUMP(a_do_backup);
}

VZ_ROUTINE(backsnap_fling) {
  VZ_BEGIN(backsnap_fling);
  VZ_FLIGHT(0x38000, -0x80000, 0xA000, kAniRateHold);
  VZ_JUMP(a_land_on_my_back);
}

}  // namespace vz
