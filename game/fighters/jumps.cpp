#include "game/fighters/jumps.h"

#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/fighters/drone.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(do_jump_up);
VZ_DECLARE(jump_up_land_jsrp);
VZ_DECLARE(jump_up_land_jump);
VZ_DECLARE(angle_jump_land_jsrp);
VZ_DECLARE(land_on_yer_feet);

namespace {
constexpr i32 kJumpRise = -0xA0000, kJumpGravity = 0x8000;
constexpr u32 kJumpTicks = 4, kLandTicks = 3;

// Shows frame `k` (from 0) of animation `ani` on the fighter.
void show_frame(u32 ani, u32 k) {
  pose_a9(ani | k << 16);
}
void landing(i16 action) {
  fighter(rA13).paction = action;
  triple_sound(snd::kLanding);
}
}  // namespace

// rA11: the routine to call every tick of the flight (0: none).
VZ_ROUTINE(do_jump_up) {
  VZ_BEGIN(do_jump_up);
  group_sound(kVoiceJump);
  fighter(rA13).paction = kActJump;
  get_char_ani(kAniJumpUp);
  rA9 += 4;  // from its second frame: the first two are the landing's
  VZ_FLIGHT_CALL(0, static_cast<u32>(kJumpRise), kJumpGravity, kJumpTicks, rA11);
  VZ_JUMP(a_jump_up_land_jsrp);
}

VZ_ROUTINE(jump_up_land_jsrp) {
  VZ_BEGIN(jump_up_land_jsrp);
  landing(kActLanding);
  boss_land_shake();
  if (!(fighter(rA13).pflags & kFlagHuman)) VZ_JUMP(a_d_land);
  enable_all_buttons();
  back_to_normal();
  show_frame(kAniJumpUp, 1);
  VZ_SLEEP(kLandTicks);
  show_frame(kAniJumpUp, 0);
  VZ_SLEEP(kLandTicks);
  VZ_RETS;
}

VZ_ROUTINE(jump_up_land_jump) {
  VZ_BEGIN(jump_up_land_jump);
  return jsrp(a_jump_up_land_jsrp, a_reaction_exit);
}

VZ_ROUTINE(angle_jump_land_jsrp) {
  VZ_BEGIN(angle_jump_land_jsrp);
  fighter(rA13).paction = kActLanding;
  face_opponent();
  landing(kActLanding);
  // A flip inside a special move (a finish's way in) lands with the buttons still off: a press
  // or release kept from before would start a move over the finish.
  if (!(fighter(rA13).pflags & kFlagSpecial)) enable_all_buttons();
  back_to_normal();
  show_frame(kAniFlipForward, 0);
  VZ_SLEEP(kLandTicks);
  VZ_RETS;
}

// Straight down from where he is: no speed, the animation held.
VZ_ROUTINE(land_on_yer_feet) {
  VZ_BEGIN(land_on_yer_feet);
  call(a_stop_me);
  VZ_GRAVITY_ANI(kFallKeep, 0, kFallKeep, kFallKeep, kJumpGravity);
  VZ_JUMP(a_jump_up_land_jump);
}

}  // namespace vz
