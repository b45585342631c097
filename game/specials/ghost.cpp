// Grisk Helvane's copies of a fighter: the alter ego that runs at the opponent and throws him, and
// the ghost that holds its pose on a victim for as long as the flash holds him.
#include "game/specials/ghost.h"

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/characters.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/throws.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The moves' action words.
constexpr i16 kActGriskEgo = 0x29, kActGriskGhost = 0x2E;
constexpr u32 kEgoAni = 70, kEgoThrowAni = 9, kGhostAni = 20;  // 9 and 20 of the second table

// Whether character `ch`'s second table holds the ghost's animation.
bool has_ghost(i16 ch) { return ch >= 0 && has_char_ani2(static_cast<u32>(ch), kGhostAni); }
constexpr u32 kEgoStrike = 0x1C, kGhostStrike = 0x1B;
constexpr i32 kEgoSpeed = 0xD0000, kGhostSpeed = 0xA0000;
constexpr u32 kFxEgoGone = 62;
constexpr i32 kGhostBehind = -128;

void ghost_list(u32 o) {
  if (!o) return;
  KeepRegs keep{rA0};
  insobj(o);
}

constexpr i16 kGhostY[roster::kFighters] = {8, 8,  16, 8, 4, 8, 8,  12, 12, 4, 8, 16, 0,
                                            4, 12, 0,  0, 0, 0, 0,  0,  0,  0, 0, 8,  24,
                                            0, 0,  8,  8, 8, 8, 24, 8,  8,  8, 8};

}  // namespace

const GameArray<i16, 37> ghost_y_offsets{"ghost_y_offsets", [](u32 a) {
                                           for (u32 c = 0; c < 37; ++c)
                                             wr16(a + 2 * c, static_cast<u16>(kGhostY[c]));
                                         }};

void center_on_poor_shmuck() {
  const u32 victim = anim_fields(rA13).popp_obj;
  rC = 0;
  if (!victim) return;
  DispObj& g = obj(rA8);
  const DispObj& v = obj(victim);
  set_obj_x(g, obj_x(v));
  set_obj_y(g, obj_y(v));
  const u16 ch = static_cast<u16>(v.ochar);
  {
    KeepRegs keep{rA0, rA1};
    multi_move(kGhostBehind, ch < 37 ? ghost_y_offsets.get(ch) : 0);
  }
  rC = l_norb_flash.get(victim == p1_obj.get() ? 0 : 1) != 0 ? 1 : 0;
}

VZ_DECLARE(ego_proc);
VZ_DECLARE(ego_blocked);
VZ_DECLARE(ghost_proc);
VZ_DECLARE(ghost_hold);
VZ_DECLARE(ghost_fade);

// ---- the alter ego (row 49) ----

VZ_ROUTINE(do_grisk_ego) {
  VZ_BEGIN(do_grisk_ego);
  update_tsl(l_ego.addr());
  group_sound(kVoiceRun);
  init_special_act(kActGriskEgo);
  VZ_ANIMATE2_A9(2u << 16 | kEgoThrowAni);
  zap_ani_part(kEgoAni, 1);
  get_proj_obj_m();
  ghost_list(rA10);
  create_proj_proc(a_ego_proc);
  VZ_SLEEP(0x20);
  VZ_RETS;
}

// rA8 the copy: it runs at him with the thrower's own colours.
VZ_ROUTINE(ego_proc) {
  VZ_BEGIN(ego_proc);
  obj(rA8).oid = proc(rA13).procid;
  rA0 = character_palettes_1.addr();
  call(a_get_player_palette);
  zap_ani_part(kEgoAni, 1);
  set_proj_vel(kEgoSpeed, 3);
  VZ_PROJ_FLIGHT(kEgoStrike);
  proj_struck();
  obj(rA8).ozval = 0x50;
  {
    const u32 him = anim_fields(rA13).popp_obj;
    if (rB2 || !him || !is_process(anim_fields(rA13).popp_proc) || is_boss_char(obj(him).ochar))
      VZ_JUMP(a_ego_blocked);
  }
  {
    const u32 hp = anim_fields(rA13).popp_proc;
    fighter(hp).popp_proc = rA13;
    fighter(hp).popp_obj = rA8;
    anim_fields(rA13).pslave = 0;
    // The throw treats the copy as a fighter (it may clear ograv): its idle process is kept here.
    fighter(rA13).pcell8 = static_cast<u32>(obj(rA8).ograv);
  }
  VZ_JSRP(a_ego_slam);
  // The victim faces his real opponent again.
  establish_his_enemy();
  obj(rA8).ograv = static_cast<i32>(fighter(rA13).pcell8);
  zap_ani_part(kEgoAni, 1);
  set_proj_vel(kEgoSpeed, 3);
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    proj_onscreen_test();
    if (!rC) break;
  }
  VZ_JUMP(a_delete_proj_and_die);
}

VZ_ROUTINE(ego_blocked) {
  VZ_BEGIN(ego_blocked);
  ochar_sound(5);
  stop_a8();
  rA10 = static_cast<u32>(obj_x(obj(rA8)));
  rA11 = static_cast<u32>(obj_y(obj(rA8)));
  create_fx(kFxEgoGone);
  set_inviso();
  VZ_SLEEP(30);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the ghost (row 48) ----

VZ_ROUTINE(do_grisk_ghost) {
  VZ_BEGIN(do_grisk_ghost);
  init_special_act(kActGriskGhost);
  ochar_sound(0x14);
  rA9 = 1u << 16 | kGhostAni;  // one frame a tick
  VZ_JSRP(a_animate2_a9);
  {
    KeepRegs keep{rA9};
    zap_ani_part(kGhostAni, 3, true);
    get_proj_obj_m();
  }
  ghost_list(rA10);
  create_proj_proc(a_ghost_proc);
  rA1 = 0x23;
  VZ_JSRP(a_zap_recover_a1);
  zap_ani_part(kGhostAni, 2, true);
  VZ_ANIMATE(4);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(ghost_proc) {
  VZ_BEGIN(ghost_proc);
  obj(rA8).oid = proc(rA13).procid;
  zap_ani_part(kGhostAni, 3, true);
  set_proj_strike(kGhostStrike);
  // Two close boxes, a little longer each time, before it flies.
  do_next_a9_frame();
  proj_box_check(kGhostStrike, 44u << 16 | 128, 27u << 16 | 72);
  if (rC) VZ_JUMP(a_ghost_hold);
  VZ_SLEEP(3);
  do_next_a9_frame();
  proj_box_check(kGhostStrike, 44u << 16 | 144, 27u << 16 | 88);
  if (rC) VZ_JUMP(a_ghost_hold);
  VZ_SLEEP(3);
  set_proj_vel(kGhostSpeed, 3);
  VZ_PROJ_FLIGHT(kGhostStrike);
  VZ_JUMP(a_ghost_hold);
}

// rB2 = 1 when the ghost was blocked.
VZ_ROUTINE(ghost_hold) {
  VZ_BEGIN(ghost_hold);
  {
    const bool blocked = rB2 != 0;
    stop_a8();
    call(a_lights_on_hit);
    establish_his_enemy();
    obj(rA8).ozval = 0x51;
    if (blocked) VZ_JUMP(a_ghost_fade);
  }
  zap_ani_part(kGhostAni, 4, true);
  // The holding figure is drawn 128 px ahead of its anchor: it goes onto him before the strike
  // tick is drawn, or that tick shows it where it flew, up to a body's width off him.
  center_on_poor_shmuck();
  init_anirate(3);
  for (;;) {
    next_anirate();
    VZ_SLEEP(1);
    center_on_poor_shmuck();
    if (!rC) break;
  }
  VZ_JUMP(a_ghost_fade);
}

VZ_ROUTINE(ghost_fade) {
  VZ_BEGIN(ghost_fade);
  zap_ani_part(kGhostAni, 5, true);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// Started by a flashed victim's reaction: rA8 and the opponent cells name the victim. The ghost
// is its flasher's, so its picture comes from the flasher's art.
VZ_ROUTINE(grisk_ghost_reform) {
  VZ_BEGIN(grisk_ghost_reform);
  {
    const u32 victim = anim_fields(rA13).popp_obj, vp = anim_fields(rA13).popp_proc;
    // The ghost is drawn from its thrower's art: his victim's opponent, unless a flash rebound
    // started it on the thrower himself, whose opponent has no ghost animation.
    u32 owner = is_process(vp) ? fighter(vp).popp_obj : 0;
    if (!owner || !has_ghost(obj(owner).ochar)) owner = victim;
    if (!owner || !has_ghost(obj(owner).ochar)) VZ_SUCIDE;
    rA8 = owner;
    zap_ani_part(kGhostAni, 4, true);
    get_proj_obj_m();
    anim_fields(rA13).pslave = 0;
    if (!rA10) {
      rA8 = 0;
      VZ_SUCIDE;
    }
    rA8 = rA10;
    ghost_list(rA8);
  }
  center_on_poor_shmuck();
  if (!rC) VZ_JUMP(a_ghost_fade);
  rB2 = 0;
  VZ_JUMP(a_ghost_hold);
}

}  // namespace vz
