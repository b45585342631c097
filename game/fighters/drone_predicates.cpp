// The computer opponent's tests about the two fighters: each reads, changes nothing and answers
// in rC. They are routines so the wait loops can be handed one in rA11.
#include "game/fighters/drone.h"

#include "content/roster.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Room of exactly 144 still counts as cornered, because q_am_i_cornered compares with <=.
constexpr u32 kCorneredRoom = 144;
constexpr i32 kLandingHeight = 80;

bool boss_object(u32 o) { return o && is_boss_char(obj(o).ochar); }
bool ancient_object(u32 o) {
  return o && (obj(o).ochar == roster::zorrin_old || obj(o).ochar == roster::tavro_old);
}

}  // namespace

VZ_ROUTINE(q_am_i_a_boss) {
  VZ_BEGIN(q_am_i_a_boss);
  rC = boss_object(rA8);
  VZ_END;
}

VZ_ROUTINE(q_is_he_a_boss) {
  VZ_BEGIN(q_is_he_a_boss);
  rC = boss_object(his_object());
  VZ_END;
}

VZ_ROUTINE(q_is_he_drelmo) {
  VZ_BEGIN(q_is_he_drelmo);
  rC = his_object() && obj(his_object()).ochar == roster::drelmo;
  VZ_END;
}

VZ_ROUTINE(q_am_i_an_ancient_char) {
  VZ_BEGIN(q_am_i_an_ancient_char);
  rC = ancient_object(rA8);
  VZ_END;
}

VZ_ROUTINE(q_is_he_airborn) {
  VZ_BEGIN(q_is_he_airborn);
  is_he_airborn();
  VZ_END;
}

VZ_ROUTINE(q_is_he_reacting) {
  VZ_BEGIN(q_is_he_reacting);
  rC = his_action_word() == kActInReaction;
  VZ_END;
}

VZ_ROUTINE(q_is_he_spinning) {
  VZ_BEGIN(q_is_he_spinning);
  rC = his_action_word() == kActSpinning;
  VZ_END;
}

VZ_ROUTINE(q_is_he_dizzy) {
  VZ_BEGIN(q_is_he_dizzy);
  // Dizziness is read from the wake routine set in his process, not from his action word; no
  // process answers no.
  rC = his_process() && proc(his_process()).pwake == dizzy_wake.address();
  VZ_END;
}

VZ_ROUTINE(q_is_he_attacking) {
  VZ_BEGIN(q_is_he_attacking);
  rC = act_category(his_action_word()) == kCatStrike ||
       act_category(his_action_word()) == kCatTravel;
  VZ_END;
}

VZ_ROUTINE(q_is_he_travelling) {
  VZ_BEGIN(q_is_he_travelling);
  rC = act_category(his_action_word()) == kCatTravel;
  VZ_END;
}

VZ_ROUTINE(is_towards_me) {
  VZ_BEGIN(is_towards_me);
  {
    // A missing object reads as no speed, which answers no. On the drone's right he comes nearer
    // with a negative x speed, on its left with a positive one.
    const i32 v = his_object() ? obj(his_object()).oxvel : 0;
    rC = v != 0 && (he_is_right() ? v < 0 : v > 0);
  }
  VZ_END;
}

VZ_ROUTINE(q_will_he_reach_me) {
  VZ_BEGIN(q_will_he_reach_me);
  {
    KeepRegs keep{rA0};
    // Runs the strike check from his side with his current strike; the u16 cast keeps a negative
    // pstrike from being sign-extended. The answer stays in rC, which KeepRegs does not put back.
    as_him([] { strike_check_a0_test(static_cast<u32>(static_cast<u16>(fighter(rA13).pstrike))); });
  }
  VZ_END;
}

VZ_ROUTINE(q_am_i_cornered) {
  VZ_BEGIN(q_am_i_cornered);
  {
    // d_room_behind leaves its result in these registers, so they are restored for the loop that
    // asked.
    KeepRegs keep{rA5, rA6, rA3};
    d_room_behind();
    rC = rA5 <= kCorneredRoom;
  }
  VZ_END;
}

VZ_ROUTINE(q_is_he_cornered) {
  VZ_BEGIN(q_is_he_cornered);
  as_him([] { call(a_q_am_i_cornered); });
  VZ_END;
}

VZ_ROUTINE(q_not_facing_him) {
  VZ_BEGIN(q_not_facing_him);
  am_i_facing_him();
  rC = !rC;
  VZ_END;
}

VZ_ROUTINE(q_is_he_falling) {
  VZ_BEGIN(q_is_he_falling);
  rC = his_object() && obj(his_object()).oyvel > 0;
  VZ_END;
}

VZ_ROUTINE(q_is_he_landing) {
  VZ_BEGIN(q_is_he_landing);
  rC = 0;
  if (his_object() && his_process()) {
    const DispObj& o = obj(his_object());
    // y grows downward, so pground minus y is his height. With pground 400, y 330 gives 70 and
    // passes, y 310 gives 90 and fails. Zero speed passes too, so standing on the ground counts as
    // landing.
    rC = o.oyvel >= 0 && fighter(his_process()).pground - obj_y(o) <= kLandingHeight;
  }
  VZ_END;
}

VZ_ROUTINE(q_is_he_below_ground) {
  VZ_BEGIN(q_is_he_below_ground);
  rC = 0;
  if (his_object() && his_process()) {
    const i32 y = obj_y(obj(his_object()));
    rC = y >= 0 && y > fighter(his_process()).pground;
  }
  VZ_END;
}

// ---- room to the arena's edges ----

void d_front_me_a5() {
  get_my_dfe();
  const u32 t = rA5;
  rA5 = rA6;
  rA6 = t;
}

void d_room_behind() {
  get_my_dfe();
  // Unmirrored, rA5 is already the room behind. With 100 in rA5 and 300 in rA6, a mirrored fighter
  // gets 300 and is not cornered; an unmirrored one gets 100 and is.
  if (obj(rA8).oflags & kFlipX) rA5 = rA6;
}

void d_room_near() {
  get_my_dfe();
  if (rA6 < rA5) rA5 = rA6;
}

}  // namespace vz
