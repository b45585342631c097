// What the finishing scripts hand the loser and share among themselves: the victim routines
// (each runs in the loser's own process after the takeover, "him" being the winner), the body
// effects (the cut-up body, the halves, the frozen camera), the scared pose, the flame, the
// scaled-and-grounded object and the tail of a finish that did not kill.
#include "content/grimtide_content.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/characters.h"
#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/finishing/blocks.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(bite_flight);
VZ_DECLARE(monkey_scare);
VZ_DECLARE(bleeding_sounds);

namespace feralux_victims {
namespace {

constexpr u32 kAniWrithe = 28, kAniKnocked = 30, kAniRunBleeding = 32, kAniRunOff = 70,
              kAniScared = 72;
constexpr u32 kAniFlameSecond = 15;
constexpr u32 kBiteFall = 0x6000;  // 0.375 px a tick per tick
constexpr i32 kBiteZ = 82;
// The burst effect's white flash lasts 6 ticks; the blown-up body is seen 8 more.
constexpr u32 kBurstFlashTicks = 6, kBurstShownTicks = 8;
constexpr u32 kFxExplode = 32, kFxBurst = 21, kFxFlashBurst = 24, kFxTeledeth = 56,
              kFxTeleFlash = 63;
constexpr u32 kBloodBite = 1, kBloodHalves = 8, kBloodRun = 5, kBloodMaul = 7;
constexpr i32 kAnteaterDx = -54, kAnteaterLowDy = 32;
constexpr u32 kAnteaterLowChar = 11;
constexpr i32 kCarriedDrop = 48;
constexpr u32 kX = 0x10000;  // one pixel a tick

u32 px(i32 n) { return static_cast<u32>(n) << 16; }

// The current object's character id, kept inside the tables.
u32 my_char() { return static_cast<u16>(obj(rA8).ochar) % kCharacters; }

void scream() { call(a_death_scream); }

// A single object of the loser's art at him: his id, his corrected palette, his place and
// facing, depth z, inserted. rA10 the loser's object; answers rA8, 0 when the pool is empty.
u32 piece_at_him(u32 ref, i32 z) {
  gso_dmawnz(ref);
  if (rZ || !rA8) return 0;
  const u32 piece = rA8;
  obj(piece).ograv = 0;
  obj(piece).oid = obj(rA10).oid;
  call(a_cutup_correct_pal);
  lineup_1pwm(piece, rA10);
  obj(piece).ozval = z;
  insobj(piece);
  rA8 = piece;
  return piece;
}

// The blow that sends the victim flying: blood, the shake, his scream, the stab.
void struck_off_his_feet() {
  spray_blood(kBloodBite);
  reaction_shake(0x60006);
  scream();
  rsnd_stab();
}
// flight's registers: x speed away, y velocity, gravity; the knocked-up animation at 4.
void knocked_flight(u32 x, u32 y, u32 gravity) {
  rA0 = x;
  rA1 = y;
  rA2 = gravity;
  rA3 = 4;
  rA9 = kAniKnocked;
}

// The first and the second piece of the chain (0 where there is none).
u32 first_piece() { return finish_cells(rA13).ppieces; }
u32 second_piece() {
  const u32 p = first_piece();
  return p ? static_cast<u32>(obj(p).ograv) : 0;
}

}  // namespace
}  // namespace feralux_victims

using namespace feralux_victims;

// ---- body effects ----

// The chain records the pieces actually made: with no list (a boss) or an empty pool the cell
// is 0 and nothing names a record that is not a piece.
VZ_ROUTINE(cutup_body_init) {
  VZ_BEGIN(cutup_body_init);
  {
    const u32 keep9 = rA9;
    scream();
    rA10 = rA8;
    set_inviso();
    FinishCells& cells = finish_cells(rA13);
    cells.ppieces = 0;
    u32 last = 0;
    i32 z = kFirstPieceZ;
    for (u32 at = ochar_cutups.get(my_char()); at && rd32(at); at += 4) {
      const u32 piece = piece_at_him(rd32(at), z--);
      if (!piece) break;
      if (last) {
        obj(last).ograv = static_cast<i32>(piece);
      } else {
        finish_cells(rA13).ppieces = piece;
      }
      last = piece;
    }
    rA8 = last ? last : rA10;
    rA9 = keep9;
  }
  VZ_END;
}

VZ_ROUTINE(bit_in_half) {
  VZ_BEGIN(bit_in_half);
  reaction_shake(0x60006);
  scream();
  rsnd_stab();
  spray_blood(kBloodHalves);
  set_inviso();
  {
    rA10 = rA8;
    const u32 halves = ochar_half_bodies.get(my_char());
    for (u32 k = 0; halves && k < 2 && rd32(halves + 4 * k); ++k) {
      if (!piece_at_him(rd32(halves + 4 * k), kHalfBodyZ + static_cast<i32>(k))) break;
    }
    rA8 = rA10;
  }
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(kill_and_stop_scrolling) {
  VZ_BEGIN(kill_and_stop_scrolling);
  scrolly.set(0);
  stop_scrolling();
  kill_processes(kScrollProcId);
  VZ_END;
}

// ---- the bitten head ----

VZ_ROUTINE(r_bat_bite) {
  VZ_BEGIN(r_bat_bite);
  reaction_shake(0x60008);
  rsnd_stab();
  spray_blood(kBloodBite);
  call(a_cutup_body_init);
  rA1 = px(-2);
  VZ_JUMP(a_bite_flight);
}

VZ_ROUTINE(r_tulvek_upcut) {
  VZ_BEGIN(r_tulvek_upcut);
  rsnd_big_smack();
  reaction_shake(0x80008);
  spray_blood(kBloodBite);
  call(a_cutup_body_init);
  rA1 = px(-8);
  VZ_JUMP(a_bite_flight);
}

// rA1 the first piece's first y velocity: it drifts a pixel a tick, rises and falls to the
// ground, bounces once. Without pieces there is nothing to move.
VZ_ROUTINE(bite_flight) {
  VZ_BEGIN(bite_flight);
  if (!first_piece()) VZ_JUMP(a_wait_forever);
  rA8 = first_piece();
  obj(rA8).ozval = kBiteZ;
  obj(rA8).oxvel =
      static_cast<i32>((obj(rA8).oflags & kFlipX) ? static_cast<u32>(-static_cast<i32>(kX)) : kX);
  rA10 = kBiteFall;
  VZ_JSRP(a_gravity_ani_ysize);
  rsnd_stab();
  VZ_GRAVITY_ANI_YSIZE(px(-2), kBiteFall);
  rsnd_stab();
  VZ_JUMP(a_wait_forever);
}

// ---- scared ----

VZ_ROUTINE(scared_pose) {
  VZ_BEGIN(scared_pose);
  {
    KeepRegs keep{rA9};
    pose_a9(kAniScared);
    face_opponent();
    scream();
  }
  VZ_END;
}

VZ_ROUTINE(scared_and_shaking) {
  VZ_BEGIN(scared_and_shaking);
  call(a_scared_pose);
  VZ_SHAKE_A8_UP(0x40000, 3, 12);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(r_scared_of_skunk) {
  VZ_BEGIN(r_scared_of_skunk);
  call(a_scared_pose);
  VZ_SHAKE_A8_UP(0x40000, 3, 12);
  VZ_JUMP(a_collapse_on_ground);
}

// jsrp: the camera on the victim, his scream, the scared pose and eight shakes.
VZ_ROUTINE(monkey_scare) {
  VZ_BEGIN(monkey_scare);
  center_around_me();
  scream();
  face_opponent();
  pose_a9(kAniScared);
  VZ_SHAKE_A8_UP(3, 3, 8);
  VZ_RETS;
}

VZ_ROUTINE(r_scared_of_monkey) {
  VZ_BEGIN(r_scared_of_monkey);
  VZ_JSRP(a_monkey_scare);
  VZ_SLEEP(20);
  flip_multi();
  call(a_kill_and_stop_scrolling);
  sans_repell_for_good();
  no_edge_both_players();
  away_x_vel(px(8));
  get_char_ani(kAniRunOff);
  init_anirate(3);
  for (rA11 = 80; rA11; --rA11) {
    VZ_SLEEP(1);
    next_anirate();
  }
  call(a_stop_me);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(r_scared_explode) {
  VZ_BEGIN(r_scared_explode);
  VZ_JSRP(a_monkey_scare);
  VZ_SLEEP(60);
  VZ_JUMP(a_r_explode_flash);
}

VZ_ROUTINE(r_explode_flash) {
  VZ_BEGIN(r_explode_flash);
  scream();
  set_inviso();
  create_fx_of(kFxFlashBurst);
  VZ_JSRP(a_white_flash);
  VZ_JUMP(a_wait_forever);
}

// ---- sucked in, teleported away, burnt ----

VZ_ROUTINE(r_anteater_suck) {
  VZ_BEGIN(r_anteater_suck);
  flip_multi();
  move_multi(kAnteaterDx, my_char() == kAnteaterLowChar ? kAnteaterLowDy : 0, ArgRegs::kLeft);
  rA9 = ochar_sucked_animations.get(my_char());
  if (rA9) {
    VZ_ANIMATE(5);
  }
  set_inviso();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(r_rodav_teledeth) {
  VZ_BEGIN(r_rodav_teledeth);
  reaction_shake(0x60008);
  rsnd_big_smack();
  call(a_cutup_body_init);
  rA8 = rA10;
  if (first_piece()) {
    KeepRegs keep{rA8};
    rA8 = first_piece();
    set_inviso();
  }
  create_fx_of(kFxTeledeth);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(r_teledeth_flash) {
  VZ_BEGIN(r_teledeth_flash);
  create_fx_of(kFxTeleFlash);
  VZ_JUMP(a_r_rodav_teledeth);
}

// Runs on the attacker's object (rA8 at the start).
VZ_ROUTINE(redazaze_flame) {
  VZ_BEGIN(redazaze_flame);
  triple_sound_of(snd::kFlameBurst);
  {
    const u32 attacker = rA8;
    get_char_ani2(kAniFlameSecond);
    gso_dmawnz(rd32(rA9));
    if (rZ || !rA8) VZ_SUCIDE;
    // Its palette is the one its frame names (gso_dmawnz), as every picture of his bank wears:
    // its fire inks are the same in each.
    obj(rA8).oid = obj(attacker).oid;
    lineup_1pwm(rA8, attacker);
    obj(rA8).ozval = static_cast<i32>((100u << 16) | (static_cast<u32>(obj(rA8).ozval) & 0xFFFF));
    move_multi(12, 15, ArgRegs::kLeft);
    insobj(rA8);
  }
  VZ_ANIMATE(4);
  for (rA10 = 2; rA10; --rA10) {
    move_multi(-16, -16, ArgRegs::kLeft);
    do_next_a9_frame();
    VZ_SLEEP(4);
  }
  VZ_ANIMATE(4);
  reaction_shake(0x8000D);
  delobj(rA8);
  VZ_SUCIDE;
}

// ---- scaling ----

i32 scaled_x_shift(u32 w256, u32 scale) {
  const u32 sx = scale & 0xFFFF;
  u32 d = (w256 * sx) >> 8;
  d = w256 - d;
  i32 lost = static_cast<i32>(d) >> 8;
  lost = static_cast<i32>((static_cast<i64>(lost) * 0x14000) >> 16);
  return lost >> 1;
}

i32 scaled_ground_height(u32 h256, u32 scale) {
  const i32 sy = static_cast<i16>(scale >> 16);
  const i32 h = static_cast<i32>(h256 * static_cast<u32>(sy)) >> 16;
  return static_cast<i32>((static_cast<i64>(h) * 0x12D2D) >> 16);
}

VZ_ROUTINE(center_and_ground_me) {
  VZ_BEGIN(center_and_ground_me);
  {
    DispObj& o = obj(rA8);
    set_obj_x(o, finish_cells(rA13).pbase_x + scaled_x_shift(rA11, rA9));
    set_obj_y(o, ground_y.get() - scaled_ground_height(rA10, rA9));
  }
  VZ_END;
}

VZ_ROUTINE(scale_steps) {
  VZ_BEGIN(scale_steps);
  finish_cells(rA13).pscale_step = static_cast<i32>(rA2);
  finish_cells(rA13).pscale_count = finish_cells(rA13).psteps_per_round;
  while (finish_cells(rA13).pscale_count > 0) {
    VZ_SLEEP(1);
    --finish_cells(rA13).pscale_count;
    rA9 += static_cast<u32>(finish_cells(rA13).pscale_step);
    obj(rA8).oscale = rA9;
    call(a_center_and_ground_me);
  }
  his_ochar_sound(17);
  VZ_RETS;
}

// ---- endings ----

// A finish that did not kill: a round flow waiting for the finish goes on at its next tick; the
// attacker poses. The kind is not completed.
VZ_ROUTINE(refused_finish) {
  VZ_BEGIN(refused_finish);
  existp(kGameProcId, 0xFFFFFFFF);
  if (!rZ && proc(rA0).pwake == wait_grimtide_finish.address())
    proc(rA0).pwake = finish_phase_exit.address();
  VZ_JUMP(a_victory_animation);
}

// He bursts: his body flung apart as the explosion flashes, and seen so once the flash is over,
// then gone.
VZ_ROUTINE(victim_explode) {
  VZ_BEGIN(victim_explode);
  show_victim_look(static_cast<int>(content::grimtides::Look::blown_up));
  create_fx_of(kFxExplode);
  create_fx_of(kFxBurst);
  VZ_SLEEP(kBurstFlashTicks + kBurstShownTicks);
  set_inviso();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(victim_burst) {
  VZ_BEGIN(victim_burst);
  show_victim_look(static_cast<int>(content::grimtides::Look::blown_up));
  create_fx_of(kFxBurst);
  VZ_SLEEP(7);
  create_fx_of(kFxBurst);
  VZ_SLEEP(7);
  create_fx_of(kFxBurst);
  VZ_SLEEP(kBurstFlashTicks + kBurstShownTicks);
  set_inviso();
  VZ_JUMP(a_wait_forever);
}

// ---- the animals' victims ----

VZ_ROUTINE(r_eel_shock) {
  VZ_BEGIN(r_eel_shock);
  call(a_scared_pose);
  VZ_SLEEP(15);
  for (finish_cells(rA13).pcountdown = 8; finish_cells(rA13).pcountdown;
       --finish_cells(rA13).pcountdown) {
    call(a_player_froze_pal);
    his_ochar_sound(8);
    VZ_SLEEP(8);
    call(a_player_normpal);
    VZ_SLEEP(8);
  }
  set_inviso();
  obj(his_object()).oflags2 |= kInviso;
  create_fx_of(kFxBurst);
  VZ_SLEEP(7);
  create_fx_of(kFxBurst);
  VZ_JUMP(a_wait_forever);
}

// The winner's animal flies off with the first two pieces; this process animates it.
VZ_ROUTINE(r_carried_off) {
  VZ_BEGIN(r_carried_off);
  call(a_cutup_body_init);
  rA8 = rA10;
  set_obj_y(obj(rA8), obj_y(obj(rA8)) + kCarriedDrop);
  spray_blood(kBloodBite);
  rA8 = his_object();
  obj(rA8).oyvel = static_cast<i32>(px(-10));
  init_anirate(5);
  get_char_ani2(6);
  ochar_sound(content::kNameSound);
  for (u32 p : {first_piece(), second_piece()})
    if (p) obj(p).oyvel = static_cast<i32>(px(-10));
  for (rA11 = 40; rA11; --rA11) {
    VZ_SLEEP(1);
    next_anirate();
  }
  as_him([] { call(a_stop_me); });
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(r_run_bleeding) {
  VZ_BEGIN(r_run_bleeding);
  rA9 = kAniRunBleeding;
  find_ani_part2();
  init_anirate(4);
  set_noedge();
  scream();
  face_opponent();
  away_x_vel(px(3));
  new_process(kBleedSoundProcId, a_bleeding_sounds);  // a full pool: the run goes on in silence
  finish_cells(rA13).pcountdown = 1;
  for (rA11 = kBleedTicks; rA11; --rA11) {
    VZ_SLEEP(1);
    next_anirate();
    if (--finish_cells(rA13).pcountdown == 0) {
      spray_blood(kBloodRun);
      finish_cells(rA13).pcountdown = kBleedEvery;
    }
  }
  call(a_stop_me);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(bleeding_sounds) {
  VZ_BEGIN(bleeding_sounds);
  for (rA10 = 6; rA10; --rA10) {
    triple_sound_of(snd::kGore);
    triple_sound_of(snd::kGoreSplat);
    VZ_SLEEP(16);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(r_burst_stabs) {
  VZ_BEGIN(r_burst_stabs);
  scream();
  create_fx_of(kFxExplode);
  VZ_SLEEP(2);
  create_fx_of(kFxExplode);
  VZ_SLEEP(2);
  create_fx_of(kFxExplode);
  VZ_JUMP(a_r_stabbed_vanish);
}

VZ_ROUTINE(r_stabbed_vanish) {
  VZ_BEGIN(r_stabbed_vanish);
  rsnd_stab();
  reaction_shake(0xA000A);
  set_inviso();
  VZ_SLEEP(5);
  rsnd_stab();
  VZ_SLEEP(5);
  rsnd_stab();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(r_flee_and_burst) {
  VZ_BEGIN(r_flee_and_burst);
  face_opponent();
  away_x_vel(px(4));
  rsnd_stab();
  group_sound(kVoicePain);
  VZ_ANIMATE_A9(kAniRunBleeding | 5u << 16);
  call(a_stop_me);
  scream();
  pose_a9(kAniScared);
  obj(rA8).opal = ochar_red_trans_pals.get(my_char());
  VZ_SHAKE_A8_UP(3, 3, 20);
  set_inviso();
  create_fx_of(kFxBurst);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(r_launched_far) {
  VZ_BEGIN(r_launched_far);
  finish_cells(rA13).pflags = static_cast<i16>(finish_cells(rA13).pflags | kFlagLaunchedFar);
  struck_off_his_feet();
  knocked_flight(px(3), px(-21), 0x5000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(r_knocked_flying) {
  VZ_BEGIN(r_knocked_flying);
  struck_off_his_feet();
  set_noedge();
  away_x_vel(px(19));
  knocked_flight(kFlightKeep, px(-8), kBiteFall);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(r_writhe) {
  VZ_BEGIN(r_writhe);
  VZ_SLEEP(8);
  scream();
  for (;;) {
    VZ_ANIMATE_A9(kAniWrithe | 3u << 16);
  }
}

VZ_ROUTINE(r_shaken) {
  VZ_BEGIN(r_shaken);
  VZ_SHAKE_A8_UP(6, 3, 16);
  VZ_JUMP(a_wait_forever);
}

// Until the winner's script parks him.
VZ_ROUTINE(r_mauled) {
  VZ_BEGIN(r_mauled);
  scream();
  face_opponent();
  get_char_ani(kAniKnocked);
  VZ_ANIMATE(3);
  VZ_ANIMATE(3);
  for (;;) {
    spray_blood(kBloodMaul);
    triple_sound_of(snd::kGore);
    VZ_SHAKE_A8_UP(3, 3, 5);
    spray_blood(kBloodMaul);
    scream();
    triple_sound_of(snd::kGoreSplat);
    VZ_SHAKE_A8_UP(5, 3, 3);
  }
}

}  // namespace vz
