// The gates by action type, the hand-over of a fighter to his move, and the set-up every special
// move calls first.
#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/flow/game_flow.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/specials/moves.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
// The farthest a close Feralux may start from.
constexpr u32 kCloseFinish = 80;
// Flags that keep a fighter from starting a special move: taken over, bit 8, a special under way.
constexpr i16 kNoSpecialFlags = kFlagTakenOver | kFlag8 | kFlagSpecial;

u32 control_process() { return pdata<SwitchData>(rA13).pcontrol; }
}  // namespace

bool as_fighter(void (*ask)()) {
  const u32 me = rA13, control = control_process();
  if (!control) return false;
  rA13 = control;
  rA5 = control;
  ask();
  rA13 = me;
  return rC != 0;
}

Flow hand_over() {
  const u32 control = control_process();
  if (!control) return sucide();
  rA0 = control;
  fastxfer();
  push_return(control, a_reaction_exit);
  return sucide();
}

VZ_ROUTINE(gate_finish_close) {
  VZ_BEGIN(gate_finish_close);
  if (!as_fighter([] {
        get_x_dist();
        rC = rA3 <= kCloseFinish;
      }))
    VZ_SUCIDE;
  VZ_JUMP(a_gate_finish);
}

VZ_ROUTINE(gate_finish) {
  VZ_BEGIN(gate_finish);
  if (f_no_violence.get() || f_no_blood.get()) VZ_SUCIDE;
  VZ_JUMP(a_gate_finish_mild);
}

VZ_ROUTINE(gate_finish_mild) {
  VZ_BEGIN(gate_finish_mild);
  if (winner_status.get() != 3 || f_death.get() != 0) VZ_SUCIDE;
  // The opponent grounded and dizzy.
  if (!as_fighter([] {
        const u32 him = his_process();
        rC = 0;
        if (!him || !his_object()) return;
        is_he_airborn();
        rC = !rC && proc(him).pwake == dizzy_wake.address();
      }))
    VZ_SUCIDE;
  VZ_JUMP(a_gate_standing);
}

VZ_ROUTINE(gate_standing) {
  VZ_BEGIN(gate_standing);
  if (!as_fighter([] {
        am_i_airborn();
        rC = !rC;
      }))
    VZ_SUCIDE;
  VZ_JUMP(a_gate_any_height);
}

VZ_ROUTINE(gate_any_height) {
  VZ_BEGIN(gate_any_height);
  if (!as_fighter([] {
        get_my_strength();
        rC = !(fighter(rA13).pflags & kNoSpecialFlags) && !rZ;
      }))
    VZ_SUCIDE;
  return hand_over();
}

const GameArray<u32, kGateTypes> move_gate_table{
    "move_gate_table", [](u32 a) {
      const CodePoint* gates[kGateTypes] = {
          &a_gate_standing, &a_gate_any_height,   &a_gate_finish,      &a_gate_finish_mild,
          &a_gate_finish,   &a_gate_finish_close, &a_gate_finish_mild, &a_gate_finish_mild};
      for (u32 i = 0; i < kGateTypes; ++i) wr32(a + 4 * i, gates[i]->address());
    }};

Flow gate_of_type(u32 type) {
  if (type >= kGateTypes)
    report_lockup_code(kLockBadMoveType,
                       "action type " + std::to_string(type) + " of the move at " + code_name(rA7));
  return Flow::to(move_gate_table.get(type), "gate");
}

Flow launch_after_hold(const GameArray<i16, 2>& stamp, u32 ticks, Flow too_short) {
  get_tsl(stamp.addr());
  if (rA1 <= ticks) return too_short;
  return Flow::to(move_gate_table.get(rA6 > 7 ? 0 : rA6), "gate");
}

Flow launch_after_hold(const GameArray<i16, 2>& stamp, u32 ticks) {
  get_tsl(stamp.addr());
  if (rA1 <= ticks) return sucide();
  return launch_after_hold(stamp, ticks, Flow::plain_return());
}

void q_buttons_exactly() {
  get_held_buttons();
  rC = rA2 == (rA8 == p1_obj.get() ? rA0 : rA1) ? 1 : 0;
}

void q_no_zap_proc() {
  existp(rA8 == p1_obj.get() ? 0x700 : 0x800, 0xFFFF);
  rC = rZ ? 1 : 0;
}

// ---- special set-up, as the fighter's process ----

namespace {
// From facing the opponent on: the steps every start shares.
void special_common() {
  face_opponent();
  set_no_block();
  me_in_front();
  call(a_player_normpal);
  fighter(rA13).pflags = static_cast<i16>(fighter(rA13).pflags | kFlagSpecial);
  disable_all_buttons();
}
}  // namespace

VZ_ROUTINE(init_special) {
  VZ_BEGIN(init_special);
  call(a_stop_me);
  ground_player();
  special_common();
  VZ_END;
}

VZ_ROUTINE(init_special_act) {
  VZ_BEGIN(init_special_act);
  fighter(rA13).paction = static_cast<i16>(rA1);
  call(a_stop_me);
  ground_player();
  special_common();
  VZ_END;
}

VZ_ROUTINE(air_init_special) {
  VZ_BEGIN(air_init_special);
  call(a_stop_me);
  // Typed on the tick his fall passed his ground, before his landing was tested, the move starts
  // on his ground.
  lift_to_ground();
  special_common();
  VZ_END;
}

}  // namespace vz
