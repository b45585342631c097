// Feralux: the winner becomes his animal and kills the dizzy loser with it. The entry records
// the kind (outside attract mode) and jumps to the fighter's animal script; the scripts share
// the two ways of becoming the animal (a blast that hides the fighter, or a palette morph), the
// way back, the common end and the flying loop.
#include "game/finishing/feralux.h"

#include "game/finishing/feralux_scripts.h"

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kFeraluxPrologueTicks = 30, kNoFeraluxTicks = 64;
constexpr u32 kTurnWaitTicks = 32, kTurnBlastTicks = 8, kTurnBlastFx = 30;
constexpr u32 kMorphWaitTicks = 32, kMorphFirstFrameTicks = 16, kMorphRate = 5;
constexpr u32 kFarApart = 256, kCloseIn = 32, kLandedWithin = 3;

// Halvor (classic), the bosses, Vudevuvoz and the old versions have no animal.
constexpr bool no_animal(u32 ch) {
  return ch == roster::halvor_masked || ch == roster::drelmo || ch == roster::vetra_orrug ||
         ch == roster::rarazerad || (ch >= 30 && ch != roster::bram_zavo);
}

}  // namespace

const GameArray<u32, 37> feralux_table{
    "feralux_table", [](u32 a) {
      for (u32 ch = 0; ch < 37; ++ch)
        wr32(a + 4 * ch, no_animal(ch) ? a_no_feralux.address() : feralux_script_of(ch));
    }};

VZ_ROUTINE(do_feralux) {
  VZ_BEGIN(do_feralux);
  if (gstate.get() == kStateAttract) {
    f_shadows.set(0);
  } else {
    if (third_or_fourth_fighter()) {
      pose_a9(0);
      VZ_SLEEP(1);
    }
    rA1 = static_cast<u32>(kFinishFeralux);
    call(a_init_death_blow);
    if (rC) {
      reset_proc_stack();
      VZ_JUMP(a_wait_forever);
    }
    VZ_SLEEP(kFeraluxPrologueTicks);
  }
  call(a_init_special);
  ochar_jump(feralux_table.addr());
}

VZ_ROUTINE(no_feralux) {
  VZ_BEGIN(no_feralux);
  VZ_SLEEP(kNoFeraluxTicks);
  VZ_JUMP(a_feralux_finish);
}

VZ_ROUTINE(feralux_finish) {
  VZ_BEGIN(feralux_finish);
  finish_complete();
  call(a_player_normpal);
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(turn_into_animal) {
  VZ_BEGIN(turn_into_animal);
  face_opponent();
  VZ_SLEEP(kTurnWaitTicks);
  triple_sound(snd::kTransform);
  create_fx_of(kTurnBlastFx);
  VZ_SLEEP(kTurnBlastTicks);
  set_inviso();
  VZ_RETS;
}

VZ_ROUTINE(animal_pal_morph) {
  VZ_BEGIN(animal_pal_morph);
  push(rA10);
  if (gstate.get() != kStateAttract) VZ_SLEEP(kMorphWaitTicks);
  {
    const u32 hdr = frame_header_addr(rd32(rA9));
    if (is_header(hdr)) {
      player_swpal(sext16(static_cast<u16>(frame_palette_on_a8(hdr))));
    }
  }
  do_next_a9_frame();
  VZ_SLEEP(kMorphFirstFrameTicks);
  triple_sound(snd::kMagic);
  VZ_ANIMATE(kMorphRate);
  VZ_SLEEP(pop());
  VZ_RETS;
}

VZ_ROUTINE(animal_morph_back) {
  VZ_BEGIN(animal_morph_back);
  VZ_BACKWARDS_ANI(kMorphRate);
  VZ_JUMP(a_feralux_finish);
}

VZ_ROUTINE(fly_until) {
  VZ_BEGIN(fly_until);
  do {
    VZ_SLEEP(1);
    next_anirate();
    call(rA11);
  } while (!rC);
  VZ_RETS;
}

VZ_ROUTINE(fly_until_stop) {
  VZ_BEGIN(fly_until_stop);
  VZ_JSRP(a_fly_until);
  call(a_stop_me);
  VZ_RETS;
}

VZ_ROUTINE(q_feralux_far_apart) {
  VZ_BEGIN(q_feralux_far_apart);
  get_x_dist();
  rC = rA3 >= kFarApart;
  VZ_END;
}

VZ_ROUTINE(q_feralux_close_in) {
  VZ_BEGIN(q_feralux_close_in);
  get_x_dist();
  rC = rA3 <= kCloseIn;
  VZ_END;
}

VZ_ROUTINE(q_feralux_landed) {
  VZ_BEGIN(q_feralux_landed);
  distance_off_ground();
  rC = static_cast<i32>(rA0) <= static_cast<i32>(kLandedWithin);
  VZ_END;
}

}  // namespace vz
