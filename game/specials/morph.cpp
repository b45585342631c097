// Changes of a fighter's look: the start hooks each fighter's control process runs first, the
// fade ninja's hidden transformation and his looks, and the shape-shifter's morph into another
// fighter.
#include "game/specials/morph.h"

#include "content/stationary_content.h"
#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/fade.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/moves.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<i16, kRarazeradLooks> rarazerad_ids{
    "rarazerad_ids", [](u32 a) {
      for (u32 k = 0; k < kRarazeradLooks; ++k)
        wr16(a + 2 * k, static_cast<u16>(::content::stationary::kRarazeradIds[k]));
    }};

const GameArray<u32, kCharacters> begin_call_table{
    "begin_call_table", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) wr32(a + 4 * ch, 0);
      wr32(a + 4 * 12, a_begin_morph_flag);
      wr32(a + 4 * 14, a_begin_effect_31);
      for (u32 ch : {18u, 19u, 20u, 21u, 22u, 23u, 26u}) wr32(a + 4 * ch, a_ninja_begin);
      wr32(a + 4 * 27, a_rarazerad_begin);
      wr32(a + 4 * 35, a_begin_effect_59);
    }};

namespace {

FighterData& me() { return fighter(rA13); }

constexpr u32 kFxFade = 30, kFxNinja = 31, kFxAncient = 59;
constexpr u32 kRarazeradHoldTicks = 32;
constexpr u32 kMorphLockTicks = 16;
constexpr u32 kMorphRate = 4;
constexpr i16 kDrelmo = 24;
// The held high punch and low punch, by player.
constexpr u32 kP1Buttons = 0x10 | 0x10000, kP2Buttons = 0x1000 | 0x100000;

// Starts the look-changing fade for the fighter of this process.
void start_fade() {
  KeepRegs keep{rA0, rA1, rA7, rA9};
  rA9 = rA13;
  new_process(kRarazeradFadeId, a_do_rarazerad_fade);
}

// A new look's palette.
void new_look() {
  call(a_get_rarazerad_id);
  obj(rA8).ochar = static_cast<i16>(rA0);
  call(a_player_froze_pal);
  call(a_player_normpal);
}

}  // namespace

// ---- the start hooks ----

VZ_ROUTINE(ochar_begin_calls) {
  VZ_BEGIN(ochar_begin_calls);
  {
    KeepRegs keep{rA0};
    rA0 = begin_call_table.addr();
    ochar_call();
  }
  VZ_END;
}

VZ_ROUTINE(begin_effect_59) {
  VZ_BEGIN(begin_effect_59);
  create_fx_of(kFxAncient);
  VZ_END;
}

VZ_ROUTINE(begin_morph_flag) {
  VZ_BEGIN(begin_morph_flag);
  me().pflags = static_cast<i16>(me().pflags | kFlagShapeShifter);
  VZ_END;
}

VZ_ROUTINE(begin_effect_31) {
  VZ_BEGIN(begin_effect_31);
  create_fx_of(kFxNinja);
  VZ_END;
}

VZ_ROUTINE(ninja_begin) {
  VZ_BEGIN(ninja_begin);
  if (f_inchoose.get()) VZ_END;
  create_fx_of(kFxNinja);
  if (me().pflags & kFlagHuman) {
    KeepRegs keep{rA0, rA1, rA7};
    new_process(kRarazeradWatchId, a_rarazerad_code_watch);
  }
  VZ_END;
}

VZ_ROUTINE(rarazerad_begin) {
  VZ_BEGIN(rarazerad_begin);
  create_fx_of(kFxNinja);
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | kActRarazeradLookFlag);
  me().pflags = static_cast<i16>(me().pflags | kFlagRarazerad);
  {
    KeepRegs keep{rA0};
    new_look();
  }
  start_fade();
  VZ_END;
}

// ---- the fade ninja ----

// rA10 the buttons' mask, rA11 ticks still to hold; rA8 the fighter's object.
VZ_ROUTINE(rarazerad_code_watch) {
  VZ_BEGIN(rarazerad_code_watch);
  rA10 = rA8 == p1_obj.get() ? kP1Buttons : kP2Buttons;
  for (rA11 = kRarazeradHoldTicks; rA11; --rA11) {
    VZ_SLEEP(1);
    {
      const u32 word = rA8 == p1_obj.get() ? switch_word.get() : switch2.get();
      if ((~word & rA10) != rA10) VZ_SUCIDE;
    }
  }
  if (f_start.get()) VZ_SUCIDE;
  rA0 = rA8 == p1_obj.get() ? p1_proc.get() : p2_proc.get();
  rA7 = a_become_rarazerad;
  fastxfer();
  VZ_SUCIDE;
}

VZ_ROUTINE(become_rarazerad) {
  VZ_BEGIN(become_rarazerad);
  create_fx_of(kFxFade);
  rA0 = snd::kCrash;
  triple_sound();
  VZ_SLEEP(16);
  (rA8 == p1_obj.get() ? p1_char : p2_char).set(kRarazerad);
  new_look();
  call(a_ground_ochar);
  call(a_ochar_bank_bit);
  me().pground = static_cast<i16>(obj_y(obj(rA8)));
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | kActRarazeradLookFlag);
  me().pflags = static_cast<i16>(me().pflags | kFlagRarazerad);
  rA9 = 0;
  pose_a9();
  VZ_SLEEP(8);
  VZ_ANIMATE_A9(13 | 5u << 16);
  for (rA10 = 16; rA10; --rA10) {
    VZ_SLEEP(2);
    new_look();
  }
  start_fade();
  VZ_JUMP(a_joy_proc);
}

// One of the seven looks other than the current one, in one draw: when the current look is one
// of them the draw is among the six others.
VZ_ROUTINE(get_rarazerad_id) {
  VZ_BEGIN(get_rarazerad_id);
  {
    KeepRegs keep{rA1};
    const i16 now = obj(rA8).ochar;
    i32 at = -1;
    for (u32 k = 0; k < kRarazeradLooks; ++k)
      if (rarazerad_ids.get(k) == now) at = static_cast<i32>(k);
    rA0 = at < 0 ? kRarazeradLooks : kRarazeradLooks - 1;
    randu();
    u32 k = rA0 - 1;
    if (at >= 0 && k >= static_cast<u32>(at)) ++k;
    rA0 = static_cast<u32>(static_cast<i32>(rarazerad_ids.get(k % kRarazeradLooks)));
  }
  VZ_END;
}

// ---- the shape-shifter's morph ----

// rA9 the target. Every refusal returns at once, along the process stack.
VZ_ROUTINE(xerin_morph) {
  VZ_BEGIN(xerin_morph);
  q_objs_active();
  if (rC) VZ_RETS;
  // A change back under way is the other shape-shifter's (a turn back cut short clears the flag
  // as it is cut): wait no longer than the morph's own lock, then refuse.
  for (rA10 = kMorphLockTicks; demorph_in_progress.get() == 1; --rA10) {
    if (rA10 == 0) VZ_RETS;
    VZ_SLEEP(1);
  }
  if (rA9 >= kCharacters || avail_morph_list.get(rA9) == 0 || morph_animations.get(rA9) == 0)
    VZ_RETS;
  morph_in_progress.set(1);
  {
    KeepRegs keep{rA0, rA1, rA7};
    new_process(0, a_morph_lock);
  }
  init_special_act(kActMorph);
  call(a_stop_me);
  ochar_sound(content::kNameSound);
  push(rA9);
  set_no_block();
  rA9 = morph_animations.get(rA9);
  VZ_ANIMATE(kMorphRate);
  {
    const u32 target = pop();
    obj(rA8).ochar = static_cast<i16>(target);
    if (target == static_cast<u32>(kDrelmo)) {
      rA0 = target;
      check_morph_load_a0();
      call(a_ground_ochar);
      call(a_ochar_bank_bit);
      me().pground = static_cast<i16>(obj_y(obj(rA8)));
      update_tsl(l_morph.addr());
    }
    call(a_player_normpal);
    get_char_ani(0);
    do_next_a9_frame();
    stuff_shad_adj(target, (rA8 == p1_obj.get() ? p1_shadadj : p2_shadadj).addr());
  }
  {
    KeepRegs keep{rA8, rA12, rA13};
    host().InitPlayerVRAM();
  }
  VZ_RETS;
}

// The morph's lock: 16 ticks.
VZ_ROUTINE(morph_lock) {
  VZ_BEGIN(morph_lock);
  VZ_SLEEP(kMorphLockTicks);
  morph_in_progress.set(0);
  VZ_SUCIDE;
}

}  // namespace vz
