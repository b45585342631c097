// The Grimtides of fighters 0 to 8. Each runs in the winner's process: the prologue, his
// finishing animations from his second table, the victim taken over and handed routines of his
// own, then the completion and the victory pose (or the winner left where the move put him).
#include "game/finishing/grimtides_0_8.h"

#include "content/anim_content.h"
#include "content/grimtide_content.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/effects/fx_art.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/characters.h"
#include "game/fighters/reactions.h"
#include "game/finishing/blocks.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/specials/rockets.h"
#include "game/specials/teleports.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace gc = content::grimtides;

// ---- the tables ----

constexpr u32 kScriptWords = gc::kMaxItems + 1;
constexpr u32 kScriptBytes = 4 * kScriptWords;
// Blocks of the script store: Tavro's winner, his 37 victims, 37 electrocutions, three remains
// of each of the 37.
constexpr u32 kTavroVictimBlock = 1, kElectroBlock = kTavroVictimBlock + kCharacters,
              kRemainsBlock = kElectroBlock + kCharacters,
              kScriptBlocks = kRemainsBlock + 3 * kCharacters;
constexpr u32 kQuillaRemains = 0, kFerroxRemains = 1, kRedazazeRemains = 2;

u32 pose_ref(u32 ch, int pose) {
  return content::anims::pose_frame(static_cast<int>(ch), content::poses::Pose(pose));
}

void write_poses(u32 at, const gc::PoseScript& s, u32 ch) {
  for (int i = 0; i < s.count; ++i, at += 4)
    wr32(at, s.items[size_t(i)] == gc::kEnd ? 0 : pose_ref(ch, s.items[size_t(i)]));
  wr32(at, 0);
}

}  // namespace

const GameArray<u32, kScriptBlocks * kScriptWords> grimtide_scripts{
    "grimtide_scripts", [](u32 a) {
      write_poses(a, gc::kTavroWinner, 0);
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        write_poses(a + kScriptBytes * (kTavroVictimBlock + ch), gc::kTavroVictim, ch);
        write_poses(a + kScriptBytes * (kElectroBlock + ch), gc::kElectrocuted, ch);
      }
      // The remains are drawn from the victim's own figure, so they are his.
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        write_poses(a + kScriptBytes * (kRemainsBlock + kQuillaRemains * kCharacters + ch),
                    gc::kRemains, ch);
        write_poses(a + kScriptBytes * (kRemainsBlock + kFerroxRemains * kCharacters + ch),
                    gc::kRemains, ch);
        write_poses(a + kScriptBytes * (kRemainsBlock + kRedazazeRemains * kCharacters + ch),
                    gc::kBurntRemains, ch);
      }
    }};

namespace {
u32 script_block(u32 n) { return grimtide_scripts.addr() + kScriptBytes * n; }
}  // namespace

const GameArray<u32, 1> tavro_winner_script{"tavro_winner_script",
                                            [](u32 a) { wr32(a, script_block(0)); }};
const GameArray<u32, kCharacters> tavro_victim_scripts{
    "tavro_victim_scripts", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, script_block(kTavroVictimBlock + ch));
    }};
const GameArray<u32, kCharacters> ochar_electrocute_anis{"ochar_electrocute_anis", [](u32 a) {
                                                           for (u32 ch = 0; ch < kCharacters; ++ch)
                                                             wr32(a + 4 * ch,
                                                                  script_block(kElectroBlock + ch));
                                                         }};
const GameArray<u32, kCharacters> tavro_victim_offsets{
    "tavro_victim_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        const gc::Offset o = gc::tavro_victim_offset(static_cast<int>(ch));
        wr32(a + 4 * ch, static_cast<u16>(o.x) | static_cast<u32>(static_cast<u16>(o.y)) << 16);
      }
    }};
const GameArray<i16, kCharacters> dunvar_victim_xoffs{
    "dunvar_victim_xoffs", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr16(a + 2 * ch, static_cast<u16>(gc::dunvar_victim_xoff(static_cast<int>(ch))));
    }};

// ---- words of these scripts ----

VZ_DECLARE(tavro_grimtide_1);
VZ_DECLARE(tavro_grimtide_2);
VZ_DECLARE(quilla_kiss);
VZ_DECLARE(quilla_kiss_crusher);
VZ_DECLARE(morv_grimtide_1);
VZ_DECLARE(morv_grimtide_2);
VZ_DECLARE(ashtel_grimtide_1);
VZ_DECLARE(ashtel_grimtide_2);
VZ_DECLARE(halvor_grimtide_1);
VZ_DECLARE(halvor_grimtide_2);
VZ_DECLARE(dunvar_grimtide_1);
VZ_DECLARE(dunvar_grimtide_2);
VZ_DECLARE(vae_scream_rip);
VZ_DECLARE(vaelis_grimtide_2);
VZ_DECLARE(ferrox_grimtide_1);
VZ_DECLARE(ferrox_grimtide_2);
VZ_DECLARE(belvane_grimtide_1);
VZ_DECLARE(belvane_grimtide_2);

u32 grimtide_0_8_script(u32 table, u32 ch) {
  const CodePoint* const first[] = {
      &a_tavro_grimtide_1,  &a_quilla_kiss,       &a_morv_grimtide_1,
      &a_ashtel_grimtide_1, &a_halvor_grimtide_1, &a_dunvar_grimtide_1,
      &a_vae_scream_rip,    &a_ferrox_grimtide_1, &a_belvane_grimtide_1};
  const CodePoint* const second[] = {
      &a_tavro_grimtide_2,  &a_quilla_kiss_crusher, &a_morv_grimtide_2,
      &a_ashtel_grimtide_2, &a_halvor_grimtide_2,   &a_dunvar_grimtide_2,
      &a_vaelis_grimtide_2, &a_ferrox_grimtide_2,   &a_belvane_grimtide_2};
  return ch < 9 ? (table == 1 ? first : second)[ch]->address() : 0;
}

namespace {

// Victim animations of the first table played to their end are cut off after this many frames
// (some of them loop).
constexpr u32 kMaxVictimFrames = 16;
constexpr u16 kScrollId = 6, kRepellId = 9, kElectroKillId = 0x18;

void fx_on(u32 o, u32 n) {
  KeepRegs keep{rA8};
  rA8 = o;
  create_fx_of(n);
}
void fx_at_him(u32 n) { fx_on(his_object(), n); }
// rA0 onto rA1's position and facing.
void place_on(u32 o, u32 on) {
  KeepRegs keep{rA0, rA1};
  lineup_a0_onto_a1(o, on);
}
u16 my_ch() { return static_cast<u16>(obj(rA8).ochar) % kCharacters; }
u16 ch_of(u32 o) { return static_cast<u16>(obj(o).ochar) % kCharacters; }
// Object id 1 becomes 2, anything else 1: the winner's frames drawn on the victim in the other
// player's colours.
void switch_oid() { obj(rA8).oid = obj(rA8).oid == 1 ? 2 : 1; }
// Animation n of rA8's first table, or 0 when his table has none (the bosses' short tables).
u32 first_ani_or_none(u32 n) {
  const u32 ch = my_ch();
  if (n >= character_anitab_slots1.get(ch)) return 0;
  const u32 base = character_anitabs1.get(ch);
  return base ? rd32(base + 4 * n) : 0;
}
// The palette word of the frame rA9 points at, onto rA8 (swpal) or onto the fighter.
void pal_of_first_frame(bool player) {
  const u32 hdr = frame_header_addr(rd32(rA9));
  if (!is_header(hdr)) return;
  KeepRegs keep{rA0};
  rA0 = sext16(static_cast<u16>(frame_palette_on_a8(hdr)));
  if (player)
    call(a_player_swpal);
  else
    swpal();
}
// A multi-part object of script rA9, with my object id, in front of both fighters on `on`;
// rA8 the object (0: pool full), rA9 its first frame.
u32 front_object(u32 on) {
  const u32 me_o = rA8;
  gmo_proc();
  const u32 o = rA8;
  rA8 = me_o;
  if (!o) return 0;
  obj(o).ograv = static_cast<i32>(rA0);
  obj(o).oid = obj(me_o).oid;
  obj(o).ozval = kFrontOfFighters;
  place_on(o, on);
  KeepRegs keep{rA8};
  insobja8(o);
  return o;
}
// A multi-part object of script rA9 drawn from the victim's pictures (his object id) in his
// colours (its frames carry no palette of their own), in front of both fighters on him.
u32 his_figure_on(u32 victim) {
  const u32 o = front_object(victim);
  if (o) {
    obj(o).oid = obj(victim).oid;
    obj(o).opal = obj(victim).opal;
  }
  return o;
}
void kill_object(u32 o) {
  if (!o) return;
  KeepRegs keep{rA2};
  kmo_proc(o);
}

}  // namespace

// ---- shared victim routines ----

VZ_DECLARE(remains_proc);

namespace {
// The remains: the victim screams, the remains object takes his place, he goes.
u32 remains_for(u32 which) { return script_block(kRemainsBlock + which * kCharacters + my_ch()); }
}  // namespace

u32 common_remains_of(u32 ch) {
  return script_block(kRemainsBlock + kQuillaRemains * kCharacters + ch % kCharacters);
}

VZ_DECLARE(remains_common);

VZ_ROUTINE(r_remains) {
  VZ_BEGIN(r_remains);
  rA9 = remains_for(kQuillaRemains);
  VZ_JUMP(a_remains_common);
}

VZ_ROUTINE(r_remains_facing) {
  VZ_BEGIN(r_remains_facing);
  face_opponent();
  center_around_me();
  rA9 = remains_for(kFerroxRemains);
  VZ_JUMP(a_remains_common);
}

VZ_ROUTINE(r_remains_centred) {
  VZ_BEGIN(r_remains_centred);
  center_around_me();
  rA9 = remains_for(kRedazazeRemains);
  VZ_JUMP(a_remains_common);
}

VZ_ROUTINE(remains_common) {
  VZ_BEGIN(remains_common);
  call(a_death_scream);
  rA10 = rA8;  // the victim, for the remains process to stand on
  finish_helper_proc(kFinishObjProcId, a_remains_proc);
  VZ_SLEEP(18);
  set_inviso();
  VZ_JUMP(a_wait_forever);
}

// rA9 the remains script, rA10 the victim; "him" is the winner.
VZ_ROUTINE(remains_proc) {
  VZ_BEGIN(remains_proc);
  {
    const u32 victim = rA10;
    rA8 = his_object();
    if (!rA8) VZ_SUCIDE;
    const u32 o = victim ? his_figure_on(victim) : front_object(victim);
    if (!o) VZ_SUCIDE;
    rA8 = o;
    flip_multi();
  }
  triple_sound_of(snd::kRemainsShown);
  rA9 += 4;
  VZ_ANIMATE(5);
  rA10 = rA9;
  for (rA11 = 0; rA11 < 3; ++rA11) {
    VZ_ANIMATE_SCRIPT(rA10, 5);
  }
  VZ_ANIMATE(5);
  VZ_SLEEP(6);
  triple_sound_of(snd::kRemainsStabbed);
  rsnd_stab();
  VZ_ANIMATE(6);
  VZ_JUMP(a_wait_forever);
}

namespace {
// A stream of three puffs a round (effect 20) from the object in rA8. The count is set here: a
// victim's process restarts with the registers his last routine left, which could ask the stream
// for millions of puffs a round (the processes all taken, the frame stalled) or none.
void smoke_stream() {
  KeepRegs keep{rA10};
  rA10 = 3;
  create_fx_of(20);
}
}  // namespace

VZ_ROUTINE(electrocute_rounds) {
  VZ_BEGIN(electrocute_rounds);
  rA9 = ochar_electrocute_anis.get(my_ch());
  pal_of_first_frame(true);
  push(rA9);
  for (; rA11; --rA11) {
    smoke_stream();
    kill_processes(kElectroKillId);
    VZ_ANIMATE_SCRIPT(rd32(rA12), 4);
  }
  pop();
  VZ_RETS;
}

VZ_ROUTINE(scream_sound_proc) {
  VZ_BEGIN(scream_sound_proc);
  triple_sound_of(snd::kRipScream);
  VZ_SLEEP(64);
  triple_sound_of(snd::kRipScream);
  VZ_SUCIDE;
}

namespace {
constexpr u16 kVaelisCh = 6, kIrrathCh = 11, kDidoCh = 26;
// The ripped body's palette over the ripped palettes: the two fighters whose ripped frames are
// drawn in a palette of their own.
constexpr u32 kVaelisRipPal = 0, kDidoRipPal = 9;
constexpr i32 kRipSlideVel = 0x8000, kRipSlideOnVel = 0xA000;
constexpr u32 kRipShakeX = 3, kRipShakes = 6, kRipSlideOnTicks = 20, kSkelRate = 8, kSkelBursts = 4;
}  // namespace

VZ_DECLARE(scream_skeleton);

// rA11 the ripped-body table, rA10 the winner's object (0: his opponent's): his ripped body
// slides away, shaking, and goes; his skeleton stays.
VZ_ROUTINE(r_scream_ripped) {
  VZ_BEGIN(r_scream_ripped);
  finish_helper_proc(kPieceProcId, a_scream_sound_proc);
  reaction_shake(0x60030);
  face_opponent();
  finish_helper_proc(kPieceProcId, a_scream_skeleton);
  rA9 = rA11 ? rd32(rA11 + 4 * my_ch()) : 0;
  if (rA9) {
    {
      KeepRegs keep{rA11};
      rA11 = rA8;
      pick_grisk_pal();
    }
    if (my_ch() == kVaelisCh || my_ch() == kDidoCh) {
      swpal(my_ch() == kVaelisCh ? kVaelisRipPal : kDidoRipPal);
    }
    do_next_a9_frame();
  }
  // Away from the winner while he shakes, then a little further. The winner has usually driven
  // him to the arena's edge, where the fighters' edge limit would hold him in place.
  set_noedge();
  away_x_vel(static_cast<u32>(kRipSlideVel));
  VZ_SHAKE_A8_UP(kRipShakeX, 3, kRipShakes);
  away_x_vel(static_cast<u32>(kRipSlideOnVel));
  VZ_SLEEP(kRipSlideOnTicks);
  call(a_stop_me);
  set_inviso();
  VZ_JUMP(a_wait_forever);
}

// rA8 the victim, rA10 the winner's object (0: the victim's opponent): the skeleton left where
// the victim stood, in the winner's colours; then blood.
VZ_ROUTINE(scream_skeleton) {
  VZ_BEGIN(scream_skeleton);
  {
    const u32 victim = rA8, winner = rA10 ? rA10 : his_object();
    if (!winner) VZ_SUCIDE;
    const bool vaelis = ch_of(winner) == kVaelisCh;
    if (ch_of(victim) == kIrrathCh)
      rA9 = vaelis ? a_ir_skel.addr() : a_nj_ir_skel.addr();
    else
      rA9 = vaelis ? a_normal_skel.addr() : a_nj_normal_skel.addr();
    rA8 = winner;
    const u32 skel = front_object(victim);
    if (!skel) VZ_SUCIDE;
    rA8 = skel;
    // The skeleton's pictures stand on their bottom row, a fighter's object a ground offset above
    // his soles: it goes on his feet.
    set_obj_y(obj(skel), obj_y(obj(victim)) + ochar_ground_offsets.get(ch_of(victim)));
    const u32 off = ochar_skel_offsets.get(ch_of(victim));
    move_multi(static_cast<i16>(off), static_cast<i16>(off >> 16));
    rA10 = victim;
    rA11 = winner;
  }
  // It shakes with the body as that slides off, but stays: only the fighters' velocities are
  // applied (away_x_vel does nothing for another object).
  VZ_SHAKE_A8_UP(kRipShakeX, 3, kRipShakes);
  VZ_SLEEP(kRipSlideOnTicks);
  rA9 += 4;
  VZ_ANIMATE(kSkelRate);
  rA8 = rA11;
  rA0 = kSkelBursts;
  VZ_JSRP(a_skeleton_blood_bursts);
  VZ_JUMP(a_wait_forever);
}

// ---- Tavro ----

VZ_DECLARE(tavro_red_victim);

VZ_ROUTINE(tavro_grimtide_1) {
  VZ_BEGIN(tavro_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(5);
  get_char_ani2(3);
  VZ_ANIMATE(4);
  ochar_sound_of(6);
  takeover_him_with(a_tavro_red_victim);
  rA11 = rA9;
  for (rA10 = 0; rA10 < 4; ++rA10) {
    VZ_ANIMATE_SCRIPT(rA11, 6);
  }
  make_him_invisible();
  fx_at_him(21);
  call(a_wfe_him);
  VZ_ANIMATE(4);
  delete_slave();
  kill_processes(kToneProcId);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(tavro_red_victim) {
  VZ_BEGIN(tavro_red_victim);
  call(a_death_scream);
  set_noedge();
  player_swpal(static_cast<u32>(static_cast<i32>(ochar_red_trans_pals.get(my_ch()))));
  match_me_with_him();
  flip_multi();
  {
    const u32 off = tavro_victim_offsets.get(my_ch());
    move_multi(static_cast<i16>(off), static_cast<i16>(off >> 16));
  }
  rA9 = first_ani_or_none(72);
  if (rA9) {
    VZ_ANIMATE_A0_FRAMES(kMaxVictimFrames, 4);
  }
  center_around_me();
  VZ_SHAKE_A8_UP(0xFFFD0000, 3, 5);  // 3 px up
  smoke_stream();
  VZ_SHAKE_A8_UP(0xFFFB0000, 3, 10);
  for (;;) {
    smoke_stream();
    VZ_SHAKE_A8_UP(0xFFFB0000, 3, 40);
  }
}

VZ_DECLARE(tavro_victim_shaken);
VZ_DECLARE(tavro_victim_last);

VZ_ROUTINE(tavro_grimtide_2) {
  VZ_BEGIN(tavro_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  call(a_wfe_him);
  make_him_face_me();
  as_him([] { call(a_player_normpal); });
  rA9 = tavro_winner_script.get(0);
  rA10 = his_object();
  rA11 = tavro_victim_scripts.get(ch_of(his_object()));
  VZ_DOUBLE_MFRAMEW(6);
  his_group_sound(kVoicePain);
  ochar_sound_of(7);
  VZ_SHAKE_HIM_UP(3, 3, 4);
  VZ_SLEEP(11);
  ochar_sound_of(7);
  takeover_him_with(a_tavro_victim_shaken);
  VZ_SHAKE_A8_UP(3, 3, 4);
  ochar_sound_of(7);
  call(a_his_death_scream);
  reaction_shake(0x80008);
  takeover_him_with(a_tavro_victim_last);
  VZ_ANIMATE(8);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(tavro_victim_shaken) {
  VZ_BEGIN(tavro_victim_shaken);
  VZ_SHAKE_A8_UP(3, 3, 4);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(tavro_victim_last) {
  VZ_BEGIN(tavro_victim_last);
  find_part2(tavro_victim_scripts.get(my_ch()));
  VZ_ANIMATE_A0_FRAMES(2, 8);
  VZ_SHAKE_A8_UP(3, 3, 10);
  his_ochar_sound_of(8);
  VZ_ANIMATE(8);
  VZ_JUMP(a_wait_forever);
}

// ---- Quilla ----

VZ_DECLARE(quilla_kiss_fly);

VZ_ROUTINE(quilla_kiss) {
  VZ_BEGIN(quilla_kiss);
  VZ_JSRP(a_grimtide_start);
  {
    get_char_ani2(2);
    find_part2();
    const u32 kiss_script = rA9;
    const u32 me_o = rA8;
    gso_dmawnz(rd32(kiss_script));
    const u32 kiss = rA8;
    rA8 = me_o;
    rA10 = kiss;
    rA11 = kiss_script;
    if (kiss) {
      obj(kiss).oid = obj(me_o).oid;
      obj(kiss).ochar = obj(me_o).ochar;
      place_on(kiss, me_o);
      obj(kiss).ozval = kFrontOfFighters;
      insobja8(kiss);
      rA8 = me_o;
    }
    get_char_ani2(2);
  }
  push(0);
  for (;;) {
    do_next_a9_frame();
    if (rZ) break;
    if (rA10) {
      KeepRegs keep{rA8, rA9};
      rA8 = rA10;
      do_next_a9_frame(rA11);
      if (rZ) rA9 -= 4;
      rA11 = rA9;
      wr32(rA12, rd32(rA12) + 1);
      if (rd32(rA12) >= 2) {
        const u32 hdr = frame_header_addr(obj(rA8).oshape);
        if (is_header(hdr)) {
          swpal(sext16(static_cast<u16>(frame_palette_on_a8(hdr))));
        }
      }
    }
    VZ_SLEEP(4);
  }
  pop();
  ochar_sound_of(6);
  if (rA10) {
    KeepRegs keep{rA8};
    rA8 = rA10;
    finish_helper_proc(kToneProcId, a_quilla_kiss_fly);
  }
  VZ_SLEEP(144);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the kiss, rA11 its script: an arc at the victim, then onto the point above him.
VZ_ROUTINE(quilla_kiss_fly) {
  VZ_BEGIN(quilla_kiss_fly);
  VZ_SLEEP(4);
  {
    const u32 him = his_object();
    const bool right = him && obj_x(obj(him)) >= obj_x(obj(rA8));
    rA10 = right ? 1 : 0;
    obj(rA8).oxvel = right ? 0x60000 : -0x60000;
    obj(rA8).oyvel = -0x70000;
  }
  do {
    VZ_SLEEP(1);
    obj(rA8).oxvel += rA10 ? -0x8000 : 0x8000;
    obj(rA8).oyvel += 0x4000;
  } while (obj(rA8).oyvel < 0);
  for (rA9 = 0; rA9 < 10; ++rA9) {
    VZ_SLEEP(1);
    obj(rA8).oyvel += 0x8000;
  }
  stop_a8();
  {
    const u32 him = his_object();
    const i32 tx = him ? obj(him).oxval : obj(rA8).oxval;
    const i32 ty = with_whole(0, ground_y.get() - 88);
    obj(rA8).oxvel = (tx - obj(rA8).oxval) / 16;
    obj(rA8).oyvel = (ty - obj(rA8).oyval) / 16;
  }
  for (rA10 = 0; rA10 < 16; ++rA10) {
    {
      KeepRegs keep{rA9};
      do_next_a9_frame(rA11);
      if (rZ) rA9 -= 4;
      rA11 = rA9;
    }
    VZ_SLEEP(1);
  }
  stop_a8();
  takeover_him_with(a_r_remains);
  delobjp(rA8);
  VZ_SUCIDE;
}

VZ_DECLARE(crusher_object);
VZ_DECLARE(crusher_victim_1);
VZ_DECLARE(crusher_victim_2);

VZ_ROUTINE(quilla_kiss_crusher) {
  VZ_BEGIN(quilla_kiss_crusher);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(2);
  VZ_ANIMATE(3);
  get_char_ani2(4);
  {
    const u32 me_o = rA8;
    const u32 o = front_object(me_o);
    if (o) {
      obj(o).ochar = obj(me_o).ochar;
      rA8 = o;
      move_multi(-32, -16);
      rA8 = me_o;
    }
    ochar_sound_of(6);
    if (o) {
      rA8 = o;
      finish_helper_proc(kFinishObjProcId, a_crusher_object);
      rA8 = me_o;
    }
  }
  ochar_sound_of(7);
  center_around_him();
  VZ_SLEEP(144);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the crusher, rA9 its first frame.
VZ_ROUTINE(crusher_object) {
  VZ_BEGIN(crusher_object);
  obj(rA8).ozval = kFrontOfFighters;
  rA9 += 4;
  VZ_ANIMATE(3);
  init_anirate(3);
  {
    const u32 him = his_object();
    obj(rA8).oxvel = him && obj_x(obj(him)) < obj_x(obj(rA8)) ? -0x20000 : 0x20000;
  }
  for (;;) {
    {
      const u32 him = his_object();
      const i32 d = him ? obj_x(obj(him)) - obj_x(obj(rA8)) : 0;
      if (d <= 177 && d >= -177) break;
    }
    VZ_SLEEP(1);
    next_anirate();
  }
  stop_a8();
  if (const u32 him = his_object()) {
    place_on(rA8, him);
    move_multi(-177, 0);
  }
  takeover_him_with(a_crusher_victim_1);
  VZ_ANIMATE_A0_FRAMES(13, 3);
  takeover_him_with(a_crusher_victim_2);
  VZ_ANIMATE(4);
  VZ_ANIMATE(4);
  kill_object(rA8);
  rA8 = 0;
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(crusher_victim_1) {
  VZ_BEGIN(crusher_victim_1);
  face_opponent();
  call(a_death_scream);
  rA9 = first_ani_or_none(32);
  if (rA9) {
    find_part2();
    VZ_ANIMATE_A0_FRAMES(kMaxVictimFrames, 4);
  }
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(blood_twice) {
  VZ_BEGIN(blood_twice);
  rA8 = rA10;
  spray_blood(1);
  VZ_SLEEP(4);
  spray_blood(1);
  VZ_SUCIDE;
}

VZ_ROUTINE(crusher_victim_2) {
  VZ_BEGIN(crusher_victim_2);
  rA10 = rA8;
  finish_helper_proc(kPieceProcId, a_blood_twice);
  create_fx_of(44);
  reaction_shake(0xC000C);
  rA9 = first_ani_or_none(4);
  if (rA9) {
    VZ_ANIMATE_A0_FRAMES(kMaxVictimFrames, 4);
  }
  rA9 = 5;
  as_him([] { get_char_ani2(); });
  pal_of_first_frame(true);
  do_next_a9_frame();
  ground_player();
  move_multi(-168, -144);
  kill_processes(kScrollId);
  kill_processes(kRepellId);
  VZ_JUMP(a_wait_forever);
}

// ---- Morv ----

VZ_DECLARE(morv_launch);
VZ_DECLARE(morv_cutup);

VZ_ROUTINE(morv_grimtide_1) {
  VZ_BEGIN(morv_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(7);
  get_char_ani2(3);
  VZ_ANIMATE(5);
  VZ_SLEEP(48);
  takeover_him_with(a_morv_launch);
  VZ_ANIMATE_A0_FRAMES(32, 3);
  get_char_ani2(3);
  find_last_frame();
  do_next_a9_frame();
  VZ_SLEEP(16);
  takeover_him_with(a_morv_cutup);
  get_char_ani2(3);
  find_part2();
  find_part2();
  VZ_ANIMATE(5);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(morv_launch) {
  VZ_BEGIN(morv_launch);
  call(a_death_scream);
  set_ignore_y();
  reaction_shake(0x4000E);
  rA9 = first_ani_or_none(32);
  if (rA9) find_part2();
  init_anirate(3);
  obj(rA8).oyvel = -0x20000;
  for (rA10 = 1;; ++rA10) {
    VZ_SLEEP(1);
    if (rA9) next_anirate();
    if (height_over_floor() >= 64) {
      obj(rA8).oyvel = 0;
      set_obj_y(obj(rA8), fighter(rA13).pground - 64);
    }
    if (rA10 % 30 == 0) create_fx_of(32);
    if (rA10 % 9 == 0) rsnd_stab();
  }
}

VZ_DECLARE(morv_piece);

// Every piece of the victim's cut-ups in a process of its own; the victim parks.
VZ_ROUTINE(morv_cutup) {
  VZ_BEGIN(morv_cutup);
  set_inviso();
  {
    const u32 me_o = rA8;
    i32 z = 10;
    for (u32 at = ochar_cutups.get(my_ch()); at && rd32(at); at += 4, --z) {
      rA10 = me_o;
      make_cutup_piece(rd32(at), z << 16);
      if (!rA8) continue;
      const u32 piece = rA8;
      if (!finish_helper_proc(kPieceProcId, a_morv_piece)) {
        delobjp(piece);  // no process to carry it: the piece is left out
      }
      rA8 = me_o;
    }
    rA8 = me_o;
  }
  VZ_JUMP(a_wait_forever);
}

// rA8 a piece: a random wait, the fall, a bounce, then it lies.
VZ_ROUTINE(morv_piece) {
  VZ_BEGIN(morv_piece);
  randu(32);
  rA0 += 31;
  VZ_SLEEP(rA0);
  VZ_GRAVITY_ANI_YSIZE(0, 0x6000);
  rsnd_stab();
  {
    randu(0x30001);
    const i32 speed = static_cast<i32>(rA0 + 0xFFFF);
    obj(rA8).oxvel = (rand_state.get(0) & 1) ? -speed : speed;
  }
  VZ_GRAVITY_ANI_YSIZE(static_cast<u32>(-0x40000), 0x6000);
  rsnd_stab();
  stop_a8();
  VZ_JUMP(a_wait_forever);
}

VZ_DECLARE(morv_victim_watch);
VZ_DECLARE(morv_victim_crushed);

namespace {
constexpr u32 kMorvScaleStart = 0xB4, kMorvScaleEnd = 0x1B4, kMorvScaleStep = 4;
// y of Morv's feet on the ground line at his scale: his frame is drawn from its anchor down over
// its rows times the scale, and a picture row is 20/17 of a world row.
i32 scaled_feet_y(const DispObj& o) {
  const i32 scale = static_cast<i32>(o.oscale >> 16 & 0xFFFF);
  const i64 rows_below = static_cast<i64>(o.osizey) * scale / 256 - o.oanioffy;
  return ground_y.get() - static_cast<i32>((rows_below * 20) / 17);
}
void ground_scaled_morv() { set_obj_y(obj(rA8), scaled_feet_y(obj(rA8))); }
// x that puts the middle column of Morv's scaled picture on `centre`: the picture hangs from its
// anchor and only its width is scaled, and a picture column is 5/4 of a world pixel.
i32 scaled_centred_x(const DispObj& o, i32 centre) {
  const i64 scale = o.oscale & 0xFFFF;
  return centre + static_cast<i32>((i64{o.oanioffx} * 512 - i64{o.osizex} * scale) * 5 / 2048);
}
}  // namespace

VZ_ROUTINE(morv_grimtide_2) {
  VZ_BEGIN(morv_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  no_edge_limits();
  takeover_him_with(a_morv_victim_watch);
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags & ~kFlipX);
  ani2(pose_ref(my_ch(), static_cast<int>(gc::kMorvVictimFrame)));
  ochar_sound_of(10);
  push(static_cast<u32>(obj_x(obj(rA8))));
  for (rA10 = kMorvScaleStart; rA10 < kMorvScaleEnd; rA10 += kMorvScaleStep) {
    obj(rA8).oscale = rA10 | rA10 << 16;
    set_obj_x(obj(rA8), scaled_centred_x(obj(rA8), static_cast<i32>(rd32(rA12))));
    ground_scaled_morv();
    VZ_SLEEP(1);
  }
  pop();
  VZ_SLEEP(48);
  obj(rA8).oscale = kUnscaled;
  obj(rA8).ozval = 256 << 16;
  if (const u32 him = his_object()) place_on(rA8, him);
  move_multi(-32, 0);
  set_obj_y(obj(rA8), scaled_feet_y(obj(rA8)) - 221);
  takeover_him_with(a_morv_victim_crushed);
  get_char_ani2(4);
  init_anirate(1);
  obj(rA8).oyvel = 0x140000;
  while (obj_y(obj(rA8)) < scaled_feet_y(obj(rA8))) {
    VZ_SLEEP(1);
    next_anirate();
  }
  stop_a8();
  set_obj_y(obj(rA8), scaled_feet_y(obj(rA8)));
  ochar_sound_of(8);
  ochar_sound_of(9);
  rsnd_ground();
  reaction_shake(0xA000A);
  VZ_SLEEP(16);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(morv_victim_watch) {
  VZ_BEGIN(morv_victim_watch);
  VZ_SLEEP(6);
  face_opponent();
  {
    const DispObj& o = obj(rA8);
    const bool right = !(o.oflags & kFlipX);
    const i32 x = obj_x(o) + (right ? 176 - 399 : -176);
    rA9 = static_cast<u32>(x);
    lineup_on_a9();
  }
  VZ_SLEEP(64);
  center_around_me();
  call(a_death_scream);
  rA9 = first_ani_or_none(72);
  if (rA9) do_next_a9_frame();
  VZ_SHAKE_A8_UP(4, 3, 9);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(morv_victim_crushed) {
  VZ_BEGIN(morv_victim_crushed);
  rA9 =
      victim_shown_script(my_ch(), gc::kMorvStamped.slot, static_cast<int>(gc::kMorvStamped.look));
  if (rA9) {
    VZ_ANIMATE_A0_FRAMES(kMaxVictimFrames, 3);
  }
  set_inviso();
  create_fx_of(33);
  VZ_JUMP(a_wait_forever);
}

// ---- Ashtel ----

VZ_DECLARE(play_and_delete);

VZ_ROUTINE(ashtel_grimtide_1) {
  VZ_BEGIN(ashtel_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(5);
  VZ_ANIMATE(6);
  VZ_SLEEP(16);
  push(rA9);
  get_char_ani2(6);
  {
    const u32 me_o = rA8;
    const u32 o = front_object(his_object() ? his_object() : me_o);
    if (o) {
      rA8 = o;
      ground_multi();
      finish_helper_proc(kFinishObjProcId, a_play_and_delete);
      rA8 = me_o;
    }
  }
  rA9 = pop();
  ochar_sound_of(10);
  VZ_ANIMATE(5);
  VZ_SLEEP(16);
  ochar_sound_of(11);
  VZ_SLEEP(32);
  call(a_his_death_scream);
  make_him_invisible();
  ochar_sound_of(12);
  VZ_SLEEP(16);
  ochar_sound_of(11);
  VZ_SLEEP(32);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 a multi-part object, rA9 its first frame: the rest at 6, then it goes.
VZ_ROUTINE(play_and_delete) {
  VZ_BEGIN(play_and_delete);
  rA9 += 4;
  VZ_ANIMATE(6);
  kill_object(rA8);
  VZ_SUCIDE;
}

VZ_DECLARE(ashtel_victim);

VZ_ROUTINE(ashtel_grimtide_2) {
  VZ_BEGIN(ashtel_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(7);
  VZ_ANIMATE(5);
  VZ_SLEEP(6);
  VZ_ANIMATE(3);
  delete_slave();
  takeover_him_with(a_ashtel_victim);
  VZ_SLEEP(64);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(ashtel_victim) {
  VZ_BEGIN(ashtel_victim);
  rA0 = static_cast<u32>(-184);
  rA1 = 0;
  his_face_and_place();
  triple_sound_of(snd::kBlast);
  triple_sound_of(snd::kBoom);
  reaction_shake(0xA000D);
  call(a_death_scream);
  VZ_ELECTROCUTE_ROUNDS(4);
  VZ_JUMP(a_collapse_on_ground);
}

// ---- Halvor ----

VZ_DECLARE(halvor_victim);
VZ_DECLARE(halvor_freeze);

VZ_ROUTINE(halvor_grimtide_1) {
  VZ_BEGIN(halvor_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(7);
  get_char_ani2(3);
  VZ_ANIMATE(5);
  takeover_him_with(a_halvor_victim);
  center_around_him();
  VZ_ANIMATE(5);
  delete_slave();
  VZ_SLEEP(64);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(halvor_victim) {
  VZ_BEGIN(halvor_victim);
  his_ochar_sound_of(8);
  face_opponent();
  call(a_death_scream);
  call(a_player_froze_pal);
  // Frozen stiff where he stands, for as long as a collapse would take him down.
  rA9 = victim_look_script(my_ch(), static_cast<int>(gc::Look::frozen_stiff));
  if (rA9) do_next_a9_frame();
  VZ_SHAKE_A8_UP(4, 3, 10);
  if (rA9) {
    VZ_ANIMATE_A0_FRAMES(kMaxVictimFrames, 4);
  }
  reaction_shake(0xA0010);
  triple_sound_of(snd::kBlast);
  triple_sound_of(snd::kBoom);
  rA9 = 4;
  as_him([] { get_char_ani2(); });
  switch_oid();
  do_next_a9_frame();
  ground_player();
  away_x_vel(0x18000);
  VZ_ANIMATE(5);
  call(a_stop_me);
  VZ_JUMP(a_wait_forever);
}

VZ_DECLARE(halvor_closing_object);

VZ_ROUTINE(halvor_grimtide_2) {
  VZ_BEGIN(halvor_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(5);
  do_next_a9_frame();
  VZ_SLEEP(8);
  call(a_wfe_him);
  make_him_face_me();
  {
    KeepRegs keep{rA9};
    rA9 = 0;
    if (his_object()) as_him([] { rA9 = first_ani_or_none(49); });
    rA11 = rA9;
    rA10 = his_object();
  }
  if (rA11)
    double_next_a9();
  else
    do_next_a9_frame();
  VZ_SLEEP(6);
  do_next_a9_frame();
  {
    KeepRegs keep{rA9};
    as_him([] {
      rA9 = first_ani_or_none(30);
      if (rA9) {
        find_part2();
        rA9 += 4;
        do_next_a9_frame();
      }
    });
  }
  match_him_with_me();
  if (const u32 him = his_object()) set_obj_y(obj(him), ground_y.get() - 288);
  reaction_shake(0xA0010);
  triple_sound_of(snd::kRumble);
  takeover_him_with(a_halvor_freeze);
  rA9 -= 4;
  rA11 = rA9;  // the frame the shakes come back to
  for (rA10 = 0; rA10 < 6; ++rA10) {
    do_next_a9_frame();
    move_multi(3, 0);
    as_him([] { move_multi(3, 0); });
    VZ_SLEEP(3);
    move_multi(-3, 0);
    as_him([] { move_multi(-3, 0); });
    VZ_SLEEP(3);
    if (rA10 & 1) rA9 = rA11;
  }
  VZ_SLEEP(32);
  triple_sound_of(snd::kGore);
  triple_sound_of(snd::kGoreSplat);
  reaction_shake(0xA000A);
  a8_back_minus_1();
  fx_at_him(45);
  call(a_his_death_scream);
  make_him_invisible();
  VZ_ANIMATE(4);
  push(rA9);
  get_char_ani2(5);
  find_part2();
  rA9 += 4;
  {
    const u32 me_o = rA8;
    const u32 o = front_object(me_o);
    if (o) {
      rA8 = o;
      finish_helper_proc(kFinishObjProcId, a_halvor_closing_object);
      rA8 = me_o;
    }
  }
  rA9 = pop();
  triple_sound_of(snd::kTransform);
  reaction_shake(0xA0010);
  VZ_ANIMATE(2);
  VZ_SLEEP(24);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the closing object, rA9 at its first frame: flipped, two parts on, played at 2.
VZ_ROUTINE(halvor_closing_object) {
  VZ_BEGIN(halvor_closing_object);
  flip_multi();
  find_part2();
  VZ_ANIMATE(2);
  VZ_ANIMATE(2);
  VZ_SUCIDE;
}

// The victim frozen in the winner's art, high above the ground.
VZ_ROUTINE(halvor_freeze) {
  VZ_BEGIN(halvor_freeze);
  rA9 = 6;
  as_him([] { get_char_ani2(); });
  switch_oid();
  pal_of_first_frame(false);
  do_next_a9_frame();
  set_obj_y(obj(rA8), ground_y.get() - 144);
  VZ_ANIMATE(6);
  VZ_JUMP(a_wait_forever);
}

// ---- Dunvar ----

VZ_DECLARE(dunvar_victim);

VZ_ROUTINE(dunvar_grimtide_1) {
  VZ_BEGIN(dunvar_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(3);
  VZ_ANIMATE(5);
  VZ_SLEEP(16);
  ochar_sound_of(7);
  VZ_ANIMATE(5);
  takeover_him_with(a_dunvar_victim);
  for (rA10 = 0; rA10 < 18; ++rA10) {
    ochar_sound_of(6);
    get_char_ani2(3);
    find_part2();
    find_part2();
    VZ_ANIMATE(4);
  }
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(dunvar_victim) {
  VZ_BEGIN(dunvar_victim);
  rA0 = static_cast<u32>(static_cast<i32>(dunvar_victim_xoffs.get(my_ch())));
  rA1 = 0;
  his_face_and_place();
  reaction_shake(0xA0010);
  triple_sound_of(snd::kElectrocuted);
  call(a_death_scream);
  VZ_ELECTROCUTE_ROUNDS(9);
  VZ_JUMP(a_collapse_on_ground);
}

VZ_ROUTINE(dunvar_grimtide_2) {
  VZ_BEGIN(dunvar_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  as_him([] { call(a_player_normpal); });
  call(a_wfe_him);
  obj(rA8).ozval = 100 << 16;
  get_char_ani2(4);
  VZ_ANIMATE(6);
  get_char_ani2(4);
  find_part2();
  find_part2();
  {
    const u32 me_o = rA8;
    const u32 o = his_object() ? front_object(his_object()) : 0;
    if (o) set_obj_y(obj(o), obj_y(obj(o)) + 64);
    if (const u32 him = his_object()) set_obj_x(obj(me_o), obj_x(obj(him)));
    push(o);
    // Away from the victim towards the farther edge.
    get_my_dfe();
    const bool faces_right = !(obj(me_o).oflags & kFlipX);
    const bool room_right = rA6 >= rA5;
    rA0 = faces_right == room_right ? static_cast<u32>(-0x60000) : 0x60000;
  }
  rA1 = static_cast<u32>(-0xA0000);
  rA2 = 0x8000;
  rA3 = 3;
  rA9 = 26;
  VZ_JSRP(a_flight);
  face_opponent();
  triple_sound_of(snd::kLanding);
  get_char_ani(26);
  do_next_a9_frame();
  VZ_SLEEP(3);
  get_char_ani2(4);
  find_part2();
  VZ_ANIMATE(6);
  VZ_SLEEP(32);
  if (const u32 o = rd32(rA12)) {
    KeepRegs keep{rA8};
    rA8 = o;
    get_char_ani2(4);
    find_part2();
    find_part2();
    find_part2();
    do_next_a9_frame();
  }
  VZ_SLEEP(2);
  kill_object(pop());
  make_him_invisible();
  fx_at_him(24);
  VZ_JSRP(a_white_flash);
  VZ_SLEEP(64);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// ---- Vaelis ----

VZ_ROUTINE(vae_scream_rip) {
  VZ_BEGIN(vae_scream_rip);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(4);
  VZ_ANIMATE(4);
  ochar_sound_of(8);
  ochar_sound_of(1);
  takeover_him_with(a_r_scream_ripped);
  if (const u32 hp = his_process()) {
    proc(hp).pa11 = ochar_ripped_anis.addr();
    proc(hp).pa10 = rA8;
  }
  VZ_ANIMATE_A0_FRAMES(12, 5);
  VZ_SLEEP(64);
  get_char_ani2(0);
  VZ_BACKWARDS_ANI2(5);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_DECLARE(vaelis_push_away);

VZ_ROUTINE(vaelis_grimtide_2) {
  VZ_BEGIN(vaelis_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(10);
  takeover_him_with(a_vaelis_push_away);
  VZ_ANIMATE(4);
  VZ_SLEEP(48);
  takeover_him_with(a_hair_spun);
  VZ_ANIMATE(3);
  VZ_SLEEP(64);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(vaelis_push_away) {
  VZ_BEGIN(vaelis_push_away);
  away_x_vel(0x40000);
  for (;;) {
    {
      const u32 him = his_object();
      const i32 d = him ? obj_x(obj(rA8)) - obj_x(obj(him)) : 152;
      if (d >= 152 || d <= -152) break;
    }
    VZ_SLEEP(1);
  }
  call(a_stop_me);
  VZ_JUMP(a_wait_forever);
}

// ---- Ferrox ----

namespace {
constexpr u32 kPieceMiddle = 0, kPieceLower = 1, kPieceUpper = 3;
// Ferrox's chest pieces live on his process stack: middle (word 2), lower (1), upper (0).
u32 piece_at(u32 i) { return rd32(rA12 + 4 * i); }
// A single object of chest-piece frame `k` with the object id of `of` (the chest's art), placed
// on `on`, in front, inserted.
u32 chest_piece(u32 k, u32 of, u32 on) {
  const u32 o = new_frame_object(pose_ref(7, static_cast<int>(gc::kFerroxPieces[k])));
  if (!o) return 0;
  obj(o).oid = obj(of).oid;
  place_on(o, on);
  obj(o).ozval = kFrontOfFighters;
  KeepRegs keep{rA8};
  insobja8(o);
  return o;
}
void piece_frame(u32 o, u32 k) {
  if (!o) return;
  KeepRegs keep{rA8, rA0};
  rA8 = o;
  ani2(pose_ref(7, static_cast<int>(gc::kFerroxPieces[k])));
}
void move_obj(u32 o, i32 dy) {
  if (o) set_obj_y(obj(o), obj_y(obj(o)) + dy);
}
// World rows of `rows` picture rows (a picture row is 20/17 of a world row).
i32 world_rows_of(i32 rows) { return static_cast<i32>((static_cast<i64>(rows) * 20) / 17); }
// The middle piece stretched over the gap between the lower piece's top and the upper piece's
// bottom: 0.85 of it, at least 4, rounded up to even, and centred in the gap.
void respan_middle(u32 middle, u32 lower, u32 upper) {
  if (!middle || !lower || !upper) return;
  KeepRegs keep{rA8, rA0, rA1};
  rA8 = lower;
  highest_mpart();
  const i32 top = static_cast<i32>(rA0);
  rA8 = upper;
  lowest_mpart();
  const i32 bottom = static_cast<i32>(rA1);
  i32 h = picture_y(top - bottom);
  if (h < 4) h = 4;
  h = (h + 1) & ~1;
  obj(middle).osizey = static_cast<i16>(h);
  rA8 = middle;
  highest_mpart();
  lowest_mpart();
  const i32 centre = (static_cast<i32>(rA0) + static_cast<i32>(rA1)) / 2;
  set_obj_y(obj(middle), obj_y(obj(middle)) + (top + bottom) / 2 - centre);
}
// The victim's flattened figure, from his own pictures.
u32 crushed_script_of(u32 victim) {
  return victim_shown_script(ch_of(victim), gc::kFerroxCrushed.slot,
                             static_cast<int>(gc::kFerroxCrushed.look));
}
constexpr i32 kLiftSteps[4] = {9, 9, 9, 15};
constexpr i32 kCloseUpper[3] = {40, 4, 3}, kCloseLower[3] = {36, 8, 3};
}  // namespace

VZ_ROUTINE(ferrox_grimtide_1) {
  VZ_BEGIN(ferrox_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  VZ_JSRP(a_robo_open_chest);
  ochar_sound_of(22);
  center_around_him();
  get_char_ani2(8);
  do_next_a9_frame();
  VZ_SLEEP(6);
  {
    const u32 chest = fighter(rA13).pslave ? fighter(rA13).pslave : rA8;
    if (fighter(rA13).pslave) obj(fighter(rA13).pslave).ozval = kBehindFighters;
    // The crusher stands over the victim, far across the arena from the chest that sends it: the
    // base under his feet, the head over his head, the rod between them.
    const u32 victim = his_object() ? his_object() : chest;
    const u32 middle = chest_piece(kPieceMiddle, chest, victim);
    const u32 lower = chest_piece(kPieceLower, chest, victim);
    const u32 upper = chest_piece(kPieceUpper, chest, victim);
    piece_frame(lower, kPieceLower + 1);
    piece_frame(upper, kPieceUpper + 1);
    move_obj(upper, -world_rows_of(obj(victim).osizey));
    respan_middle(middle, lower, upper);
    if (lower) obj(lower).ozval = kBehindFighters;
    if (upper) obj(upper).ozval = kBehindFighters;
    push(middle);
    push(lower);
    push(upper);
  }
  {
    KeepRegs keep{rA7};
    rA7 = a_wait_forever;
    xfer_otherguy();
  }
  VZ_ANIMATE(5);
  VZ_SLEEP(16);
  ochar_sound_of(23);
  for (rA10 = 0; rA10 < 4; ++rA10) {
    {
      const i32 up = kLiftSteps[rA10];
      move_obj(piece_at(0), -up);
      move_obj(his_object(), -up);
      move_obj(piece_at(1), up);
      if (rA10) {
        const u32 k = rA10 - 1, s9 = rA9;
        as_him([k] {
          call(a_player_normpal);
          rA9 = victim_shown_script(my_ch(), gc::kFerroxHoisted.slot,
                                    static_cast<int>(gc::kFerroxHoisted.look));
          if (rA9) {
            rA9 += 4 * k;
            if (rd32(rA9)) {
              ani2(rd32(rA9));
            }
          }
        });
        rA9 = s9;
      }
      respan_middle(piece_at(2), piece_at(1), piece_at(0));
    }
    VZ_SLEEP(4);
  }
  as_him([] {
    clear_shadow_bit();
    set_inviso();
  });
  ochar_sound_of(24);
  {
    // What the crusher shuts on: his own figure crushed flat, where he hangs in it.
    const u32 victim = his_object();
    rA9 = victim ? crushed_script_of(victim) : 0;
    const u32 o = rA9 ? his_figure_on(victim) : 0;
    if (o) fx_on(o, 12);
    push(o);
  }
  if (const u32 m = piece_at(3)) {
    KeepRegs keep{rA8};
    rA8 = m;
    set_inviso();
  }
  // On the stack now: the new object (0), upper (1), lower (2), middle (3) piece.
  piece_frame(piece_at(2), kPieceLower);
  piece_frame(piece_at(1), kPieceUpper);
  for (rA10 = 0; rA10 < 3; ++rA10) {
    if (rA10 == 1) VZ_SLEEP(6);
    move_obj(piece_at(1), kCloseUpper[rA10]);
    move_obj(piece_at(2), -kCloseLower[rA10]);
    respan_middle(piece_at(3), piece_at(2), piece_at(1));
    VZ_SLEEP(4);
  }
  push(rA8);
  rA8 = piece_at(1);  // the new object, under my own object on the stack
  if (rA8) {
    rA9 = crushed_script_of(his_object()) + 4;
    VZ_ANIMATE(5);
  }
  rA8 = pop();
  pop();  // the new object stays as it is
  kill_object(pop());
  kill_object(pop());
  pop();
  get_char_ani2(8);
  find_part2();
  find_part2();
  find_part2();
  VZ_ANIMATE(6);
  delete_slave();
  VZ_JSRP(a_robo_close_chest);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(ferrox_grimtide_2) {
  VZ_BEGIN(ferrox_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  get_char_ani2(10);
  VZ_ANIMATE(5);
  takeover_him_with(a_r_remains_facing);
  VZ_SLEEP(1);
  delete_slave();
  VZ_SLEEP(32);
  get_char_ani2(10);
  find_part2();
  VZ_ANIMATE(5);
  VZ_SLEEP(128);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// ---- Belvane ----

VZ_ROUTINE(belvane_grimtide_1) {
  VZ_BEGIN(belvane_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(27);
  get_char_ani2(13);
  rA11 = rA9;
  VZ_ANIMATE(6);
  for (rA10 = 0; rA10 < 3; ++rA10) {
    VZ_ANIMATE_SCRIPT(rA11, 4);
  }
  find_part2();
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags & ~kFlipX);
  rA11 = rA9;
  VZ_ANIMATE(6);
  for (rA10 = 0; rA10 < 5; ++rA10) {
    VZ_ANIMATE_SCRIPT(rA11, 6);
  }
  {
    // The double explosion reads its second object from its own record's opponent cell, which a
    // new process inherits from whatever used the record last: the victim is put there. Its
    // splats sit on that object at the offset in rA10, none.
    KeepRegs keep{rA10};
    rA10 = 0;
    create_fx(34);
    if (rA0) anim_fields(rA0).popp_obj = his_object();
  }
  call(a_wfe_him);
  delete_slave();
  set_inviso();
  make_him_invisible();
  VZ_SLEEP(128);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_DECLARE(belvane_cutup);
VZ_DECLARE(belvane_piece);

VZ_ROUTINE(belvane_grimtide_2) {
  VZ_BEGIN(belvane_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  get_char_ani2(14);
  VZ_ANIMATE(1);
  VZ_SLEEP(32);
  ochar_sound_of(29);
  ochar_sound_of(30);
  init_anirate(2);
  for (rA10 = 0; rA10 < 32; ++rA10) {
    if (rA10 == 16) {
      init_anirate(1);
    }
    VZ_SLEEP(1);
    next_anirate();
    if (rZ) rA9 -= 4;
  }
  get_char_ani2(14);
  find_part2();
  find_part2();
  ochar_sound_of(29);
  ochar_sound_of(30);
  init_anirate(1);
  for (rA10 = 0; rA10 < 16; ++rA10) {
    VZ_SLEEP(1);
    next_anirate();
    if (rZ) rA9 -= 4;
  }
  ochar_sound_of(29);
  ochar_sound_of(30);
  get_char_ani2(14);
  find_part2();
  find_part2();
  find_part2();
  init_anirate(2);
  // Rising faster by 0.125 a tick: at a steady 0.125 the 96 pixels would outlast the move.
  obj(rA8).oyvel = 0;
  for (rA10 = 1; height_over_floor() < 96; ++rA10) {
    obj(rA8).oyvel -= 0x2000;
    VZ_SLEEP(1);
    next_anirate();
    if (rZ) rA9 -= 4;
    if (rA10 % 32 == 0) {
      ochar_sound_of(29);
      ochar_sound_of(30);
    }
  }
  stop_a8();
  flip_multi_v();
  obj(rA8).oyvel = 0x40000;
  while (obj_y(obj(rA8)) < fighter(rA13).pground) VZ_SLEEP(1);
  takeover_him_with(a_belvane_cutup);
  obj(rA8).oyvel = 0x20000;
  for (rA10 = 1; obj_y(obj(rA8)) < fighter(rA13).pground + 128; ++rA10) {
    VZ_SLEEP(1);
    if (rA10 % 14 == 0) create_fx_of(35);
  }
  while (obj_y(obj(rA8)) < fighter(rA13).pground + 298) VZ_SLEEP(1);
  stop_a8();
  back_to_normal();
  call(a_init_special);
  set_inviso();
  match_me_with_him();
  ground_player();
  VZ_JSRP(a_belvane_implode);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(belvane_cutup) {
  VZ_BEGIN(belvane_cutup);
  reaction_shake(0x60020);
  back_to_normal();
  set_inviso();
  {
    const u32 me_o = rA8;
    i32 z = 10;
    u32 keep = 16;
    for (u32 at = ochar_cutups.get(my_ch()); at && rd32(at); at += 4, --z, keep += 10) {
      rA10 = me_o;
      make_cutup_piece(rd32(at), z << 16);
      if (!rA8) continue;
      const u32 piece = rA8;
      rA11 = keep;
      if (!finish_helper_proc(kPieceProcId, a_belvane_piece)) {
        delobjp(piece);
      }
    }
    rA8 = me_o;
  }
  call(a_death_scream);
  for (rA10 = 0; rA10 < 10; ++rA10) {
    VZ_SLEEP(8);
    rsnd_stab();
    if (rA10 & 1) {
      create_fx_of(46);
      set_obj_y(obj(rA8), obj_y(obj(rA8)) + 10);
    }
  }
  VZ_JUMP(a_wait_forever);
}

// rA8 a piece, rA11 the ticks it stays.
VZ_ROUTINE(belvane_piece) {
  VZ_BEGIN(belvane_piece);
  VZ_SLEEP(rA11);
  delobjp(rA8);
  VZ_SUCIDE;
}

}  // namespace vz
