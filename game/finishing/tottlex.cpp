// The baby finishing move. The winner hands the loser over and waits; the loser vanishes in a
// puff and a baby of his family sits where he stood. Nothing is reloaded, no tone plays and the
// arena stays lit.
#include "game/finishing/tottlex.h"

#include "content/amicade_content.h"
#include "game/data/vars.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<u32, 2 * kCharacters> ochar_babies{
    "ochar_babies", [](u32 a) {
      namespace ac = content::amicades;
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        wr32(a + 8 * ch, ac::baby_frame(static_cast<int>(ch)));
        wr32(a + 8 * ch + 4,
             static_cast<u32>(static_cast<i32>(ac::baby_of(static_cast<int>(ch)).palette)));
      }
    }};

VZ_ROUTINE(do_tottlex) {
  VZ_BEGIN(do_tottlex);
  call(a_init_special);
  rA1 = static_cast<u32>(kFinishTottlex);
  call(a_init_death_blow);
  if (rC) {
    reset_proc_stack();
    VZ_JUMP(a_wait_forever);
  }
  pose_a9(0);
  VZ_SLEEP(kTottlexPoseTicks);
  takeover_him_with(a_turn_into_a_baby);
  VZ_SLEEP(kTottlexHold);
  finish_complete();
  call(a_player_normpal);
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(turn_into_a_baby) {
  VZ_BEGIN(turn_into_a_baby);
  triple_sound_of(snd::kTransform);
  create_fx_of(30);
  VZ_SLEEP(kBabyDelay);
  set_inviso();
  {
    const u32 me_o = rA8, ch = static_cast<u16>(obj(me_o).ochar) % kCharacters, s5 = rA5;
    rA5 = baby_image(ch);
    gso_dmawnz();
    const u32 baby = rA8;
    rA5 = s5;
    if (baby) {
      if (baby_palette(ch) != -1) {
        swpal(static_cast<u32>(baby_palette(ch)));
      }
      DispObj& b = obj(baby);
      set_obj_x(b, obj_x(obj(me_o)));
      b.ochar = obj(me_o).ochar;
      b.oid = obj(me_o).oid;
      // Its picture's top, not its anchor, at the height above the ground line.
      const i32 top = ground_y.get() - b.osizey - kBabyLift;
      set_obj_y(b, top);
      {
        KeepRegs keep{rA0};
        highest_mpart();
        set_obj_y(b, top + top - static_cast<i32>(rA0));
      }
      insobja8();
    }
    rA8 = me_o;
  }
  VZ_SLEEP(kBabyCryDelay);
  triple_sound_of(snd::kBabyCry);
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
