// The finishing scripts' building blocks: the tongue that pulls a cut-up body in piece by piece,
// the cut-up body itself, the victim launched out of sight and dropped back onto a spike, the
// fall under a gravity of the caller's, the crushing step, the rising effect, the head palette
// and the removal of a beaten team member.
#include "game/finishing/blocks.h"

#include "content/grimtide_content.h"
#include "content/move_art_content.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/characters.h"
#include "game/fighters/falls.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(launch_drop_tick);
VZ_DECLARE(launch_drop_fall);
VZ_DECLARE(tongue_out_common);

namespace {

constexpr u32 kTongueMouthRate = 5, kTongueExtendRate = 4;
constexpr u32 kAniTongueMouth = 13, kAniTongue = 30, kAniTongueShort = 14;
// The long tongue is laid behind his point; its pictures reach out of his mouth ahead of it.
constexpr i32 kTongueDx = -content::move_art::kTongueBehind, kTongueDy = -2, kShortTongueDx = -8,
              kShortTongueDy = -12, kShortTongueZ = 100;
constexpr u32 kPullSteps = 5, kPullWithTongue = 4, kTongueBackSteps = 7, kPullTicks = 2;
constexpr i32 kCutAwayDx = -200, kPiecesFirstZ = 10;
constexpr u32 kLaunchShake = 0x60006;
constexpr i32 kLaunchXVel = 0x20000, kLaunchYVel = -0x100000;
constexpr u32 kLaunchRate = 5, kAniLaunch = 30;
constexpr i32 kAbandonHeight = 416, kDropAbove = 272, kFlagDx = -88, kDropZ = 82;
constexpr i32 kDropYVel = 0x40000, kDropGrav = 0x20000;
constexpr u32 kDropWait = 64, kBloodSplash = 1, kBloodStuck = 10;
constexpr u32 kChopShake = 0x60008, kChopSound = 5, kChopTicks = 16;
constexpr i32 kRisingYVel = -0x3000;
constexpr u32 kRisingTicks = 64, kRisingRate = 5;
constexpr u32 kEx2on2Fx = 51, kEx2on2Ticks = 3;

// The next frame of the tongue object's script (in its gravity word: it never falls).
void step_tongue(u32 tongue) {
  if (!tongue) return;
  u32 at = static_cast<u32>(obj(tongue).ograv);
  if (!at) return;
  if (!rd32(at)) return;  // held on its end word
  KeepRegs keep{rA0, rA8};
  rA8 = tongue;
  ani2(rd32(at));
  obj(tongue).ograv = static_cast<i32>(at + 4);
}

// The piece rA10 drawn along by the grab object rA8: on its front edge, centred on its bottom.
void pull_piece() {
  if (!rA10 || !rA8) return;
  const u32 s0 = rA0, s1 = rA1, s2 = rA2, s3 = rA3, grab = rA8;
  lowest_mpart();
  const i32 bottom = static_cast<i32>(rA1);
  if (obj(grab).oflags & kFlipX)
    leftmost_mpart();
  else
    rightmost_mpart();
  const i32 edge = static_cast<i32>((obj(grab).oflags & kFlipX) ? rA2 : rA3);
  rA8 = rA10;
  highest_mpart();
  lowest_mpart();
  DispObj& piece = obj(rA10);
  const i32 centre = (static_cast<i32>(rA0) + static_cast<i32>(rA1)) / 2;
  set_obj_x(piece, edge);
  set_obj_y(piece, obj_y(piece) + bottom - centre);
  rA8 = grab;
  rA0 = s0, rA1 = s1, rA2 = s2, rA3 = s3;
}

// How far rA8's lowest row lies below the ground line (negative: above it).
i32 lowest_row_below_ground() {
  KeepRegs keep{rA1};
  lowest_mpart();
  const i32 below = static_cast<i32>(rA1) - ground_y.get();
  return below;
}

void other_player_oid(u32 not_this, u32 into) {
  for (u32 side = 0; side < 2; ++side) {
    const u32 o = player(side).obj.get();
    if (o && o != not_this) {
      obj(into).oid = obj(o).oid;
      return;
    }
  }
}

}  // namespace

const GameArray<i16, kCharacters> ochar_drop_xoffs{
    "ochar_drop_xoffs", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr16(a + 2 * ch, static_cast<u16>(content::grimtides::drop_xoff(static_cast<int>(ch))));
    }};

void make_cutup_piece(u32 ref, i32 z) {
  const u32 victim = rA10, s5 = rA5;
  gso_dmawnz(ref);
  rA5 = s5;
  if (!rA8) return;
  DispObj& piece = obj(rA8);
  piece.oid = obj(victim).oid;
  lineup_a0_onto_a1(rA8, victim);
  call(a_cutup_correct_pal);
  obj(rA8).ozval = z;
  insobja8();
  rA10 = victim;
}

u32 finish_helper_proc(u16 id, u32 at) {
  const u32 s1 = rA1, s7 = rA7, me_p = rA13;
  new_process(id, at);
  const u32 p = rA0;
  rA1 = s1, rA7 = s7;
  if (!p) return 0;
  use_layout<FighterData>(p);
  FighterData& d = pdata<FighterData>(p);
  d.popp_obj = pdata<FighterData>(me_p).popp_obj;
  d.popp_proc = pdata<FighterData>(me_p).popp_proc;
  d.pslave = 0;
  d.pflags = 0;
  d.pground = pdata<FighterData>(me_p).pground;
  return p;
}

void chain_cutup_pieces() {
  set_first_piece_slot(rA13, 0);
  const u32 list = ochar_cutups.get(static_cast<u16>(obj(rA8).ochar) % kCharacters);
  const u32 me_obj = rA8, s10 = rA10;
  u32 last = 0;
  i32 z = kPiecesFirstZ;
  for (u32 at = list; at && rd32(at); at += 4, --z) {
    rA10 = me_obj;
    make_cutup_piece(rd32(at), z);
    if (!rA8) continue;  // pool full: that piece is left out
    obj(rA8).ograv = 0;
    if (last)
      obj(last).ograv = static_cast<i32>(rA8);
    else
      set_first_piece_slot(rA13, rA8);
    last = rA8;
  }
  rA8 = me_obj, rA10 = s10;
}

// ---- the tongue set ----

// rA9 the mouth's script, rA10 the tongue's, rA11 the tongue's offset (x low, y high), its depth
// on the stack (0: the attacker's).
VZ_ROUTINE(tongue_out_ani) {
  VZ_BEGIN(tongue_out_ani);
  get_char_ani2(kAniTongue);
  rA10 = rA9;
  rA11 = static_cast<u16>(kTongueDx) | static_cast<u32>(static_cast<u16>(kTongueDy)) << 16;
  push(0);
  get_char_ani2(kAniTongueMouth);
  VZ_JUMP(a_tongue_out_common);
}

VZ_ROUTINE(tongue_out_short) {
  VZ_BEGIN(tongue_out_short);
  get_char_ani2(kAniTongueShort);
  find_part2();
  rA10 = rA9;
  rA11 = static_cast<u16>(kShortTongueDx) | static_cast<u32>(static_cast<u16>(kShortTongueDy))
                                                << 16;
  push(static_cast<u32>(kShortTongueZ));
  get_char_ani2(kAniTongueMouth);
  VZ_JUMP(a_tongue_out_common);
}

// Two mouth frames, the tongue out, four more mouth frames.
VZ_ROUTINE(tongue_out_common) {
  VZ_BEGIN(tongue_out_common);
  VZ_ANIMATE_A0_FRAMES(2, kTongueMouthRate);
  {
    const u32 attacker = rA8, script = rA10, z = pop();
    gso_dmawnz(rd32(script));
    const u32 tongue = rA8;
    rA8 = attacker;
    if (tongue) {
      obj(tongue).oid = obj(attacker).oid;
      lineup_a0_onto_a1(tongue, attacker);
      rA8 = tongue;
      move_multi(sext16(rA11), sext16(rA11 >> 16), ArgRegs::kLeft);
      obj(tongue).ozval = z ? static_cast<i32>(z) : obj(attacker).ozval;
      obj(tongue).ograv = static_cast<i32>(script);
      insobja8();
      rA8 = attacker;
    }
    set_tongue_slot(rA13, tongue);
  }
  VZ_ANIMATE_A0_FRAMES(4, kTongueMouthRate);
  VZ_RETS;
}

VZ_ROUTINE(tongue_extend_ani) {
  VZ_BEGIN(tongue_extend_ani);
  rA8 = tongue_slot(rA13);
  if (!rA8) VZ_RETS;
  rA9 = static_cast<u32>(obj(rA8).ograv);
  while (rA9 && rd32(rA9)) {
    ani2(rd32(rA9));
    rA9 += 4;
    obj(rA8).ograv = static_cast<i32>(rA9);
    VZ_SLEEP(kTongueExtendRate);
  }
  // Past the end word: the mouthful's steps play the way back that follows it.
  if (rA9) {
    rA9 += 4;
    obj(rA8).ograv = static_cast<i32>(rA9);
  }
  VZ_RETS;
}

VZ_ROUTINE(tongue_in_ani) {
  VZ_BEGIN(tongue_in_ani);
  if (rA8 && rA9) {
    do_next_a9_frame();
    if (rZ) rA9 -= 4;  // the grab object holds its last frame
  }
  pull_piece();
  VZ_SLEEP(kPullTicks);
  VZ_RETS;
}

// One mouthful: rA8 the attacker on entry and exit, rA11 counts the steps.
VZ_ROUTINE(tongue_eat_ani) {
  VZ_BEGIN(tongue_eat_ani);
  push(rA8);
  triple_sound_of(snd::kGoreSplat);
  rA8 = grab_slot(rA13);
  for (rA11 = 0; rA11 < 1 + kPullSteps; ++rA11) VZ_JSRP(a_tongue_in_ani);
  for (rA11 = 0; rA11 < kPullWithTongue; ++rA11) {
    step_tongue(tongue_slot(rA13));
    VZ_JSRP(a_tongue_in_ani);
  }
  rA8 = rd32(rA12);
  triple_sound_of(snd::kGore);
  call(a_his_death_scream);
  // No piece (a victim without cut-ups): nothing to swallow.
  if (rA10) {
    const u32 piece = rA10;
    rA10 = static_cast<u32>(obj(piece).ograv);
    delobjp(piece);
  }
  if (const u32 grab = grab_slot(rA13)) {
    DispObj& g = obj(grab);
    g.ograv =
        static_cast<i32>((static_cast<u32>(g.ograv) & 0xFFFF0000u) | static_cast<u16>(obj_y(g)));
    set_obj_y(g, kGrabParkedY);
  }
  for (rA11 = 0; rA11 < kTongueBackSteps; ++rA11) {
    step_tongue(tongue_slot(rA13));
    VZ_SLEEP(kPullTicks);
  }
  rA8 = pop();
  VZ_RETS;
}

// ---- the cut-up body ----
//
// The tongue object, the grab object and the pieces are never moved by gravity, so their gravity
// word holds other things: the tongue's the next word of its script, the parked grab object's
// its y (low half) while it waits at y 0x5000, a piece's the next piece of the chain (0 at the
// end).
VZ_ROUTINE(r_cut_into_pieces) {
  VZ_BEGIN(r_cut_into_pieces);
  {
    const i32 own_y = obj_y(obj(rA8));
    lineup_a0_onto_a1(rA8, his_object());
    flip_multi();
    move_multi(kCutAwayDx, 0, ArgRegs::kLeft);
    set_obj_y(obj(rA8), own_y);
    set_inviso();
    chain_cutup_pieces();
  }
  VZ_JUMP(a_wait_forever);
}

// ---- launched out of sight, dropped onto a spike ----

VZ_ROUTINE(r_launch_drop_stab) {
  VZ_BEGIN(r_launch_drop_stab);
  set_drop_flag(rA13, 0);
  VZ_JUMP(a_launch_drop_fall);
}

VZ_ROUTINE(r_launch_drop_stab_2) {
  VZ_BEGIN(r_launch_drop_stab_2);
  set_drop_flag(rA13, 1);
  VZ_JUMP(a_launch_drop_fall);
}

// The launch; the fall begins where the flight is abandoned.
VZ_ROUTINE(launch_drop_fall) {
  VZ_BEGIN(launch_drop_fall);
  set_ignore_y();
  spray_blood(kBloodSplash);
  shake_a11(kLaunchShake);
  rsnd_big_smack();
  call(a_death_scream);
  VZ_FLIGHT_CALL(static_cast<u32>(kLaunchXVel), static_cast<u32>(kLaunchYVel), 0, kLaunchRate,
                 a_launch_drop_tick, kAniLaunch);
  // Landed before it ever got out of sight.
  VZ_JUMP(a_reaction_land);
}

VZ_DECLARE(launch_drop_hang);

// Each tick of the launch: out of sight, the flight is given up for the drop.
VZ_ROUTINE(launch_drop_tick) {
  VZ_BEGIN(launch_drop_tick);
  {
    const u32 s0 = rA0, s2 = rA2;
    distance_from_ground();
    const i32 up = static_cast<i32>(rA0);
    rA0 = s0, rA2 = s2;
    if (up < kAbandonHeight) VZ_END;
  }
  reset_proc_stack();
  jump(a_launch_drop_hang);
}

VZ_ROUTINE(launch_drop_hang) {
  VZ_BEGIN(launch_drop_hang);
  call(a_stop_me);
  fighter(rA13).ptickrtn = 0;
  VZ_SLEEP(kDropWait);
  {
    lineup_a0_onto_a1(rA8, his_object());
    flip_multi();
    const u32 ch = static_cast<u16>(obj(rA8).ochar) % kCharacters;
    const i32 dx = ochar_drop_xoffs.get(ch) + (drop_flag(rA13) ? kFlagDx : 0);
    move_multi(dx, -kDropAbove, ArgRegs::kLeft);
    obj(rA8).ozval = kDropZ;
    // He comes down on the spike: the look's frame (his own knock-down has none).
    show_victim_look(static_cast<int>(content::grimtides::Look::impaled));
    obj(rA8).oyvel = kDropYVel;
    obj(rA8).ograv = kDropGrav;
  }
  // The spike is his picture's foot: he comes down until it stands on the ground line, and stays.
  for (;;) {
    VZ_SLEEP(1);
    if (const i32 below = lowest_row_below_ground(); below >= 0) {
      set_obj_y(obj(rA8), obj_y(obj(rA8)) - below);
      break;
    }
  }
  rsnd_stab();
  call(a_death_scream);
  obj(rA8).ograv = 0;
  obj(rA8).oyvel = 0;
  VZ_SLEEP(2);
  spray_blood(kBloodStuck);
  call(a_stop_me);
  VZ_JUMP(a_wait_forever);
}

// ---- falls, crushes, effects ----

VZ_ROUTINE(gravity_ani_ysize) {
  VZ_BEGIN(gravity_ani_ysize);
  obj(rA8).oyvel = static_cast<i32>(rA1);
  do {
    VZ_SLEEP(1);
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA10));
  } while (obj(rA8).oyvel < 0);
  for (;;) {
    if (lowest_row_below_ground() >= 0) break;
    VZ_SLEEP(1);
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA10));
  }
  stop_a8();
  VZ_RETS;
}

VZ_ROUTINE(chop_off_his_height) {
  VZ_BEGIN(chop_off_his_height);
  if (const u32 him = his_object()) {
    DispObj& h = obj(him);
    const i32 n = static_cast<i32>(rA6);
    set_obj_y(h, obj_y(h) + n);
    h.osizey = static_cast<i16>(h.osizey - picture_y(n));  // the rows n world px show as
  }
  shake_a11(kChopShake);
  ochar_sound_of(kChopSound);
  his_group_sound(kVoicePain);
  as_him([] { spray_blood(kBloodSplash); });
  VZ_SLEEP(kChopTicks);
  VZ_RETS;
}

VZ_ROUTINE(spawn_rising_effect) {
  VZ_BEGIN(spawn_rising_effect);
  rA10 = rA8;
  gmo_proc();
  if (!rA8) VZ_SUCIDE;
  obj(rA8).ograv = static_cast<i32>(rA0);
  obj(rA8).ozval = kFrontOfFighters;
  insobja8();
  other_player_oid(rA10, rA8);
  lineup_a0_onto_a1(rA8, rA10);
  rA9 += 4;
  VZ_ANIMATE(kRisingRate);
  obj(rA8).oyvel = kRisingYVel;
  VZ_SLEEP(kRisingTicks);
  kmo_proc(rA8);
  VZ_SUCIDE;
}

namespace {
// rA8 in the entry of `table` for rA11's character; -1 there: his normal palette.
void pick_pal_from(const GameArray<i16, kCharacters>& table) {
  KeepRegs keep{rA0};
  const u32 ch = static_cast<u16>(obj(rA11).ochar) % kCharacters;
  const i16 pal = table.get(ch);
  swpal(pal == -1 ? character_palettes_1.get(ch) : static_cast<u32>(static_cast<i32>(pal)));
}
}  // namespace

void pick_head_pal() { pick_pal_from(ochar_head_pals); }
void pick_grisk_pal() { pick_pal_from(ochar_rip_pals); }

// ---- the blood bursts ----

namespace {
constexpr u32 kBurstFx = 25, kBurstPause = 16, kBurstGroups = 3;
// Each burst: three groups of drips 16 ticks apart; the offsets (x, y) from the object's place.
constexpr i16 kBurstOffsets[][2] = {{-16, 16}, {-4, 32}, {-8, 48}, {2, 48},
                                    {-16, 64}, {-8, 56}, {-8, 32}};
constexpr u32 kBurstGroupStart[kBurstGroups + 1] = {0, 3, 5, 7};
}  // namespace

VZ_ROUTINE(skeleton_blood_bursts) {
  VZ_BEGIN(skeleton_blood_bursts);
  push(rA9);
  // rA9 counts the groups down: 3n for the first group of the first burst.
  for (rA9 = kBurstGroups * rA0; rA9; --rA9) {
    {
      const u32 s11 = rA11, group = (kBurstGroups - rA9 % kBurstGroups) % kBurstGroups;
      for (u32 i = kBurstGroupStart[group]; i < kBurstGroupStart[group + 1]; ++i) {
        rA11 = static_cast<u16>(kBurstOffsets[i][0]) |
               static_cast<u32>(static_cast<u16>(kBurstOffsets[i][1])) << 16;
        create_fx_of(kBurstFx);
      }
      rA11 = s11;
    }
    VZ_SLEEP(kBurstPause);
  }
  rA9 = pop();
  VZ_RETS;
}

// ---- the two-on-two removal ----

VZ_ROUTINE(r_ex2on2) {
  VZ_BEGIN(r_ex2on2);
  set_inviso();
  {
    // The next team member's art is decoded afresh; the host may touch any register.
    const RegisterFile saved = regs_save();
    host().InitPlayerVRAM();
    regs_load(saved);
  }
  create_fx_of(kEx2on2Fx);
  set_nocol();
  VZ_SLEEP(kEx2on2Ticks);
  ground_player();
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
