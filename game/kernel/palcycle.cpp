// Palette cycling, and the shape-shifter's morph art, loader step and turn back.
#include "game/kernel/palcycle.h"

#include "game/kernel/actions.h"
#include "game/kernel/sound_req.h"

#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<i16, 2> l_morph{"l_morph"};
const GameVar<u32> morph_in_progress{"morph_in_progress"};
const GameVar<u32> demorph_in_progress{"demorph_in_progress"};
const GameVar<u32> demorph_allowed{"demorph_allowed"};

namespace {

constexpr u32 kBossMorphFrames = 5, kMorphFrames = 3;
constexpr u32 kMorphFrameTicks = 4;
constexpr i16 kMorphBackBoss = 24;  // his art is loaded by the morph's starter

// The colours a cycling process rotates: first index, count (at most what its record holds),
// ticks per step.
u32 cycle_first(u32 packed) { return packed >> 24; }
u32 cycle_count(u32 packed) {
  u32 n = (packed >> 16) & 0xFF;
  return n > kMaxCycleColours ? kMaxCycleColours : n;
}
u32 cycle_ticks(u32 packed) { return (packed >> 8) & 0xFF; }

// GetPalette / PutPalette of the cycling process rA13's colours, every register kept.
void cycle_palette(bool put) {
  RegisterFile saved = regs_save();
  rA2 = rA10;
  rA3 = rA13 + kProcDataStart;
  rA4 = cycle_first(rA11);
  rA5 = cycle_count(rA11);
  if (put)
    host().PutPalette();
  else
    host().GetPalette();
  regs_load(saved);
}

bool two_on_two() { return !(fighter_ids.get(2) == -1 && fighter_ids.get(3) == -1); }

// Loads fighter `ch`'s art into the slot the opponent (character `opp`) does not use, unless one
// of the two slots holds it already.
void load_morph_art(u32 ch, u32 opp) {
  i16 f = id_table.get(ch);
  if (f == fighter_ids.get(0) || f == fighter_ids.get(1)) return;
  i16 g = id_table.get(opp);
  RegisterFile saved = regs_save();
  rA2 = g == fighter_ids.get(0) ? 1 : 0;
  rA3 = sext16(static_cast<u16>(f));
  host().LoadMorphFighter();
  regs_load(saved);
}

void init_player_vram() {
  RegisterFile saved = regs_save();
  host().InitPlayerVRAM();
  regs_load(saved);
}

bool boss_char(u32 o) { return is_boss_char(obj(o).ochar); }

// The palette the header of the frame at script position `at` carries becomes the player's.
void take_frame_palette(u32 at) {
  u32 hdr = frame_header_addr(rd32(at));
  if (!is_header(hdr)) return;
  KeepRegs keep{rA0};
  player_swpal(sext16(static_cast<u16>(frame_palette_on_a8(hdr))));
}

}  // namespace

void swpal() { obj(rA8).opal = static_cast<i16>(rA0); }

VZ_ROUTINE(cycle_forward) {
  VZ_BEGIN(cycle_forward);
  cycle_palette(false);
  VZ_SLEEP(1);
  for (;;) {
    {
      u16* c = pdata<PalCycleData>(rA13).colours;
      u32 n = cycle_count(rA11);
      if (n) {
        u16 last = c[n - 1];
        for (u32 i = n - 1; i > 0; --i) c[i] = c[i - 1];
        c[0] = last;
      }
    }
    cycle_palette(true);
    VZ_SLEEP(cycle_ticks(rA11));
  }
}

VZ_ROUTINE(pemrypal_stuff) {
  VZ_BEGIN(pemrypal_stuff);
  VZ_SUCIDE;
}

void check_morph_load_a0() {
  u32 ch = rA0;
  init_player_vram();
  if (two_on_two()) return;
  load_morph_art(ch, static_cast<u32>(obj(his_object()).ochar));
}

void check_morph_load_round() {
  if (two_on_two()) return;
  init_player_vram();
  load_morph_art(rA0, rA14);
}

void morph_load_target() {
  u32 s0 = rA0;
  // The starter leaves the target under two more words; a shorter stack would be read past the
  // end of this record, into another process's.
  if (rA12 + 12 > rA13 + kProcSize) report_lockup_code(kLockStackUnderflow);
  u32 target = stack_word(rA13, 2);
  if (target == static_cast<u32>(kMorphBackBoss)) return;
  obj(rA8).ochar = static_cast<i16>(target);
  update_tsl(l_morph.addr());
  call(a_ground_ochar);
  pdata<FighterData>(rA13).pground = static_cast<i16>(obj_y(obj(rA8)));
  check_morph_load_a0(target);
  rA0 = s0;
}

VZ_ROUTINE(morph_loader) {
  VZ_BEGIN(morph_loader);
  morph_load_target();
  take_frame_palette(rA9);
  VZ_END;
}

void am_i_xerin() { rC = (pdata<FighterData>(rA13).pflags & kFlagShapeShifter) ? 1 : 0; }

void back_to_xerin_check() {
  if (!(pdata<FighterData>(rA13).pflags & kFlagShapeShifter)) return;
  if (obj(rA8).ochar == static_cast<i16>(kCharShapeShifter)) return;
  RegisterFile saved = regs_save();
  get_tsl(l_morph.addr());
  bool old_enough = rA1 >= kMorphMinTicks;
  q_objs_active();
  bool objects_out = rC != 0;
  regs_load(saved);
  if (!old_enough || objects_out) return;
  if (morph_in_progress.get() == 1 || demorph_allowed.get() != 0) return;
  jump(a_back_to_xerin_form);
}

VZ_DEFINE_WAKE(turn_back_frame);

VZ_ROUTINE(back_to_xerin_form) {
  VZ_BEGIN(back_to_xerin_form);
  demorph_in_progress.set(1);
  init_special_act(kActMorph);
  clear_inviso();
  {
    // His own voice, lent for the call.
    i16 own = obj(rA8).ochar;
    obj(rA8).ochar = static_cast<i16>(kCharShapeShifter);
    ochar_sound(content::kNameSound);
    obj(rA8).ochar = own;
  }
  {
    u32 ch = static_cast<u32>(obj(rA8).ochar);
    bool boss = boss_char(rA8);
    rA9 = morph_animations.get(ch) + 4 * (boss ? 7 : 5);
    rA10 = boss ? kBossMorphFrames : kMorphFrames;
    set_bank_bit();
    set_obj_y(obj(rA8), obj_y(obj(rA8)) + ochar_ground_offsets.get(ch) -
                            ochar_ground_offsets.get(kCharShapeShifter));
    if (ch >= 15) clear_shadow_bit();
    if (ch == static_cast<u32>(kMorphBackBoss)) {
      check_morph_load_a0(kCharShapeShifter);
    }
    take_frame_palette(rA9);
  }
  VZ_WAKE(turn_back_frame);
  if (rA10) {
    ani2(rd32(rA9));
    rA9 -= 4;
    --rA10;
    VZ_SLEEP_TO(kMorphFrameTicks, turn_back_frame);
  }
  check_morph_load_a0(kCharShapeShifter);
  obj(rA8).ochar = static_cast<i16>(kCharShapeShifter);
  call(a_ochar_bank_bit);
  call(a_player_normpal);
  rA9 = 0;
  do_first_a9_frame();
  call(a_ground_ochar);
  demorph_in_progress.set(0);
  pdata<FighterData>(rA13).pground = static_cast<i16>(obj_y(obj(rA8)));
  stuff_shad_adj(kCharShapeShifter, rA8 == p1_obj.get() ? p1_shadadj.addr() : p2_shadadj.addr());
  VZ_SLEEP(kMorphFrameTicks);
  VZ_JUMP(a_reaction_exit);
}

}  // namespace vz
