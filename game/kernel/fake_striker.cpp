// FAKE: stands in for the strike check and the throws that do not exist yet, under the real
// names and code addresses. The strike primitives play their animation and test once a tick as
// the real ones will; the check itself is the stand-in strike's reach rule: an opponent within
// reach in front connects, a blocking one blocks (no damage), any other takes a fixed amount off
// his bar and reels. The ground throw takes the same off his bar, makes him reel and waits.
// Replaced wholesale by the strike check and the throws.
#include <cstdlib>

#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(stand_in_reel);
VZ_DECLARE(striker_play);

namespace {

constexpr i32 kReach = 80;  // as the stand-in strike's: the push-apart keeps 61
constexpr i16 kStandInDamage = 8;
constexpr u32 kSlamTicks = 20;
constexpr u16 kNoCollision = 0x100;

bool fight_on() {
  return f_start.get() && !f_novel.get() && winner_status.get() == 0 && p1_bar.get() > 0 && p2_bar.get() > 0;
}

bool in_reach() {
  const u32 him = his_object();
  if (!him || (obj(him).oflags2 & kNoCollision)) return false;
  const i32 gap = obj_x(obj(him)) - obj_x(obj(rA8));
  const bool facing_right = !(obj(rA8).oflags & kFlipX);
  return std::abs(gap) <= kReach && (gap > 0) == facing_right;
}

// Takes the stand-in damage off his bar and makes him reel.
void hurt_him() {
  rA0 = kStandInDamage;
  damage_to_him_no_aggr();
  rA7 = a_stand_in_reel;
  call(a_react_xfer_him);
}

}  // namespace

// rA0 strike row -> rC connected, rB2 blocked; keeps rA10 and rA11.
VZ_ROUTINE(strike_check_a0) {
  VZ_BEGIN(strike_check_a0);
  rB1 = 0;
  rB2 = 0;
  rC = 0;
  if (!fight_on() || !in_reach()) VZ_END;
  {
    const u32 s5 = rA5, s10 = rA10, s11 = rA11;
    rA5 = 0;
    is_he_blocking();
    rA5 = s5;
    if (rC) {
      rB2 = 1;
    } else {
      hurt_him();
    }
    rA10 = s10;
    rA11 = s11;
  }
  rC = 1;
  VZ_END;
}

// rA7: his process restarts there, his pending switch processes gone, taken over.
VZ_ROUTINE(react_xfer_him) {
  VZ_BEGIN(react_xfer_him);
  {
    const u32 hp = his_process();
    if (!hp) VZ_END;
    const u32 s0 = rA0, s1 = rA1;
    rA0 = proc(hp).procid == 1 ? kSwitchProcP1 : kSwitchProcP2;
    rA1 = 0xFFFF;
    kilall();
    xfer_otherguy();
    fighter(hp).pflags = static_cast<i16>(fighter(hp).pflags | kFlagTakenOver);
    rA0 = s0;
    rA1 = s1;
  }
  VZ_END;
}

VZ_ROUTINE(striker) {
  VZ_BEGIN(striker);
  call(a_init_special);
  if (rA9 <= kMaxAniNumber) get_char_ani();
  VZ_JUMP(a_striker_play);
}

VZ_ROUTINE(behind_striker) {
  VZ_BEGIN(behind_striker);
  call(a_init_special);
  me_in_back();
  if (rA9 <= kMaxAniNumber) get_char_ani();
  VZ_JUMP(a_striker_play);
}

VZ_ROUTINE(striker_2) {
  VZ_BEGIN(striker_2);
  call(a_init_special);
  get_char_ani2();
  VZ_JUMP(a_striker_play);
}

VZ_ROUTINE(upcut_striker) {
  VZ_BEGIN(upcut_striker);
  call(a_init_special);
  VZ_JUMP(a_striker_play);
}

// The animation to the end of its first part, then the check once a tick for rA10 ticks.
VZ_ROUTINE(striker_play) {
  VZ_BEGIN(striker_play);
  VZ_JSRP(a_act_mframew);
  for (;;) {
    rA0 = rA11;
    call(a_strike_check_a0);
    if (rC) VZ_RETS;
    VZ_SLEEP(1);
    if (--rA10 == 0) break;
  }
  rC = 0;
  rB2 = 0;
  VZ_RETS;
}

// The ground throw: he takes the damage and reels; the thrower waits, then goes on.
VZ_ROUTINE(do_body_slam) {
  VZ_BEGIN(do_body_slam);
  call(a_stop_me);
  hurt_him();
  VZ_SLEEP(kSlamTicks);
  VZ_RETS;
}

}  // namespace vz
