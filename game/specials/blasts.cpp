// Halvor's growing blast (and his ninja form's), the ninja's puddle, Dunvar's grenades, Irrath's
// fire trail, Wendo Pello's growing fireballs, and Xerin Morl's skull fireballs and fire columns.
//
// Cells: a thrower keeps his growth step in move cell 8 and the growing picture's script in move
// cell 9; Dunvar's variant is in move cell 5. A puddle counts its ticks in move cell 8; a column's
// flame keeps its hit flag in move cell 1; a trail carrier counts down in move cell 2.
#include "game/specials/blasts.h"

#include <cstdlib>

#include "content/projectile_content.h"
#include "game/data/vars.h"
#include "game/effects/fx_art.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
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
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The moves' action words.
constexpr i16 kActHalvorBlast = 0x1A, kActHalvorBeam = 0x07, kActPuddle = 0x26,
              kActFireTrail = 0x17, kActWendoFireball = 0x15, kActXerinColumns = 0x0F;
constexpr u32 kBlastAni = 0x24, kNinjaBlastAni = 0x11, kNinjaBlastPic = 0x13, kPuddleAni = 16;
constexpr u32 kBlastStrike = 0x13, kBlastSounds = sound_pair(4, 3);
constexpr i16 kHalvor = 4;
// Halvor's growth boxes: top : reach, height : width.
constexpr u32 kBlastBoxes[5][2] = {{0x002D0060, 0x00100028},
                                   {0x002D0060, 0x00100028},
                                   {0x002D0088, 0x00100050},
                                   {0x002D00A4, 0x0010006C},
                                   {0x002D00B5, 0x00100066}};
constexpr u32 kPuddleIds = 0x07070807, kPuddleStrike = 0x18, kPuddleTicks = 80;
constexpr i32 kPuddleDepth = 0x4E;
constexpr u32 kGrenadeAni = 0, kGrenadeStrike = 0x10;
constexpr u32 kTrailStrike = 0x11, kTrailEvery = 4;
constexpr u16 kTrailBlastId = 0x10D;
// Wendo Pello's growth boxes (from the fireball), the first tested at once.
constexpr u32 kFireballBoxes[4][2] = {{0x00090039, 0x00200029},
                                      {0x000E0080, 0x00130071},
                                      {0x001000A4, 0x0013005F},
                                      {0x001000D0, 0x00130071}};
constexpr u32 kFireballStrike = 0x11;
constexpr u32 kSkullStrike = 0x11, kSkullBox = 0x00150057, kSkullBoxSize = 0x00160052;
constexpr u32 kSkullFar = 0x00230092, kSkullNear = 0x00230042;
constexpr u32 kColumnCallAni = 0x19, kColumnAni = 0x1A, kColumnStrike = 0x12;
constexpr i16 kColumnOwner = 12;
constexpr u32 kBeamStrikes[3] = {0x13, 0x14, 0x14};

// Dunvar's variant word: move cell 5, 32 bits.
constexpr u32 kCell5 = kProcDataStart + 54;
u32 variant() { return rd32(rA13 + kCell5); }
void set_variant(u32 v) { wr32(rA13 + kCell5, v); }

// The next frame of the script in move cell 9 on the thrower's slave.
void slave_next_frame() {
  const u32 slave = fighter(rA13).pslave;
  if (!slave) return;
  KeepRegs keep{rA8, rA9};
  rA8 = slave;
  rA9 = fighter(rA13).pcell9;
  if (rd32(rA9) != 0) do_next_a9_frame();
  fighter(rA13).pcell9 = rA9;
}

// The boxed test of strike `strike` measured from object `from`.
bool box_hits(u32 strike, u32 top_reach, u32 size, u32 from) {
  const u32 s8 = rA8;
  rA8 = from;
  proj_box_check(strike, top_reach, size);
  rA8 = s8;
  return rC != 0;
}

void stamp(const GameArray<i16, 2>& pair) { update_tsl(pair.addr()); }

// A fireball's burst one picture width ahead of it and 16 px down.
void fireball_burst() {
  ochar_sound(1);
  leftmost_mpart();
  rightmost_mpart();
  const i32 w = std::abs(static_cast<i32>(rA3) - static_cast<i32>(rA2));
  zap_explode_fx(0x10u << 16 | static_cast<u16>(w));
}

}  // namespace

u32 start_linked(u16 id, u32 routine) {
  const u32 me = rA13, s1 = rA1, s7 = rA7;
  new_process(id, routine);
  rA1 = s1, rA7 = s7;
  if (!rA0) return 0;
  use_layout<FighterData>(rA0);
  mem.clear(rA0 + kProcDataStart, sizeof(FighterData));
  fighter(rA0).popp_obj = anim_fields(me).popp_obj;
  fighter(rA0).popp_proc = anim_fields(me).popp_proc;
  return rA0;
}

VZ_DECLARE(blast_growth);
VZ_DECLARE(blast_proc);
VZ_DECLARE(blast_struck);
VZ_DECLARE(blast_struck_at_once);
VZ_DECLARE(beam_proc);
VZ_DECLARE(beam_struck);
VZ_DECLARE(puddle_proc);
VZ_DECLARE(grenade_throw);
inline Flow grenade_throw(u32 act, u32 variant) {
  rA1 = act;
  rA11 = variant;
  return Flow::to(a_grenade_throw);
}
VZ_DECLARE(grenade_proc);
VZ_DECLARE(grenade_fall);
VZ_DECLARE(trail_carrier);
VZ_DECLARE(trail_tick);
VZ_DECLARE(trail_blast);
VZ_DECLARE(wendo_fireball);
VZ_DECLARE(wendo_fireball_proc);
VZ_DECLARE(xerin_fireballs);
inline Flow xerin_fireballs(u32 act, u32 shots) {
  rA1 = act;
  rA11 = shots;
  return Flow::to(a_xerin_fireballs);
}
VZ_DECLARE(skull_proc);
VZ_DECLARE(column_spawner);
VZ_DECLARE(column_proc);
VZ_DECLARE(column_shake);

// ---- Halvor's growing blast (row 12) and his ninja form's (row 42) ----

VZ_ROUTINE(do_halvor_blast) {
  VZ_BEGIN(do_halvor_blast);
  init_special_act(kActHalvorBlast);
  ochar_sound(0);
  VZ_ANIMATE_A9(3u << 16 | kBlastAni);
  zap_picture_of(kBlastAni, 2, false);
  fighter(rA13).pcell9 = rA11;
  zap_move_a10(48, 56);
  VZ_JUMP(a_blast_growth);
}

VZ_ROUTINE(do_ninja_halvor_blast) {
  VZ_BEGIN(do_ninja_halvor_blast);
  init_special_act(kActHalvorBlast);
  ochar_sound(0xB);
  VZ_ANIMATE2_A9(4u << 16 | kNinjaBlastAni);
  zap_picture_of(kNinjaBlastPic, 1, true);
  fighter(rA13).pcell9 = rA11;
  // Laid where Tulvek lays his star, at his point's height, not 48 px ahead and 56 px lower as
  // Halvor's: the ninjas' bank shares these pictures (and their flight's strike row) with the
  // star, so they show in his throwing hand at the chest height of every move picture, where the
  // growth steps' boxes (45-61 px below his point) test.
  zap_move_a10(-content::zaps::kStarLaidBehind, 0);
  VZ_JUMP(a_blast_growth);
}

// Five growth steps, each a wider box from the thrower; a hit skips the flight.
VZ_ROUTINE(blast_growth) {
  VZ_BEGIN(blast_growth);
  fighter(rA13).pcell8 = 0;
  for (;;) {
    {
      const u32 k = fighter(rA13).pcell8;
      slave_next_frame();
      if (box_hits(kBlastStrike, kBlastBoxes[k][0], kBlastBoxes[k][1], rA8)) {
        const u32 blocked = rB2;
        hob_ochar_sound(kBlastSounds);
        rA10 = fighter(rA13).pslave;
        rA11 = fighter(rA13).pcell9;
        KeepRegs keep{rA9};
        rA9 = blocked;
        create_proj_proc(a_blast_struck_at_once);
        break;
      }
      fighter(rA13).pcell8 = k + 1;
      if (k + 1 == 5) {
        rA10 = fighter(rA13).pslave;
        rA11 = fighter(rA13).pcell9;
        create_proj_proc(a_blast_proc);
        break;
      }
    }
    VZ_SLEEP(3);
  }
  VZ_SLEEP(16);
  if (obj(rA8).ochar == kHalvor)
    zap_ani_part(kBlastAni, 4);
  else
    zap_ani_part(kNinjaBlastAni, 4, true);
  VZ_ANIMATE(4);
  VZ_RETS;
}

// rA11 = the blast's script.
VZ_ROUTINE(blast_proc) {
  VZ_BEGIN(blast_proc);
  rA9 = rA11;
  set_proj_vel(0xA0000, 4);
  VZ_PROJ_FLIGHT(kBlastStrike);
  VZ_JUMP(a_blast_struck);
}

// A growth step's strike starts the projectile here, rA9 = 1 when it was blocked: the check ran
// in the thrower's process, so this one's rB2 does not say.
VZ_ROUTINE(blast_struck_at_once) {
  VZ_BEGIN(blast_struck_at_once);
  rB2 = rA9;
  VZ_JUMP(a_blast_struck);
}

VZ_ROUTINE(blast_struck) {
  VZ_BEGIN(blast_struck);
  hob_ochar_sound(kBlastSounds);
  proj_struck();
  stop_a8();
  match_him_keep_y(-144, 0);
  if (obj(rA8).ochar == kHalvor)
    zap_ani_part(kBlastAni, 3);
  else
    zap_ani_part(kNinjaBlastAni, 3, true);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Halvor's short beam (row 8): nothing selects it ----

VZ_ROUTINE(do_halvor_beam) {
  VZ_BEGIN(do_halvor_beam);
  init_special_act(kActHalvorBeam);
  VZ_ANIMATE_A9(3u << 16 | kBlastAni);
  zap_picture_of(kBlastAni, 2, false);
  create_proj_proc(a_beam_proc);
  return zap_recover_a1(24);
}

VZ_ROUTINE(beam_proc) {
  VZ_BEGIN(beam_proc);
  zap_ani_part(kBlastAni, 2);
  fighter(rA13).pcell8 = 0;
  for (;;) {
    {
      const u32 k = fighter(rA13).pcell8;
      do_next_a9_frame();
      proj_strike_check(kBeamStrikes[k]);
      if (rC) VZ_JUMP(a_beam_struck);
      fighter(rA13).pcell8 = k + 1;
    }
    VZ_SLEEP(3);
    if (fighter(rA13).pcell8 == 3) break;
  }
  set_proj_vel(0xA0000, 4);
  VZ_PROJ_FLIGHT(0x12);
  VZ_JUMP(a_beam_struck);
}

VZ_ROUTINE(beam_struck) {
  VZ_BEGIN(beam_struck);
  stop_a8();
  match_him_keep_y(-250, 0);
  zap_ani_part(kBlastAni, 3);
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the ninja Halvor's puddle (row 43) ----

VZ_ROUTINE(do_ninja_halvor_puddle) {
  VZ_BEGIN(do_ninja_halvor_puddle);
  init_special_act(kActPuddle);
  ochar_sound(0xE);
  VZ_ANIMATE2_A9(3u << 16 | kPuddleAni);
  zap_picture_of(kPuddleAni, 2, true);
  create_proj_proc(a_puddle_proc);
  if (rA0) {
    // Its own id, so the projectile ids do not find it.
    const u32 q = rA0;
    rA0 = kPuddleIds;
    p1p2_pick();
    proc(q).procid = static_cast<i16>(rA0);
  }
  stamp(l_puddle);
  return zap_recover_a1(0x20);
}

VZ_ROUTINE(puddle_proc) {
  VZ_BEGIN(puddle_proc);
  proj(rA13).paction = 0;
  obj(rA8).ozval = kPuddleDepth;
  zap_ani_part(kPuddleAni, 3, true);
  VZ_ANIMATE(3);
  fighter(rA13).pcell8 = kPuddleTicks;
  rA10 = 0;  // 1 once he has stepped in
  for (;;) {
    VZ_SLEEP(1);
    call(a_q_is_he_a_boss);
    if (!rC) {
      // A boss is never tested, so the round's end leaves his puddle its whole time.
      if (winner_status.get() != 0) break;
      proj_strike_check(kPuddleStrike);
      if (rC) {
        // He slides between the puddle's edges: his reaction reads them from his saved registers.
        const u32 hp = proj(rA13).popp_proc;
        leftmost_mpart();
        rightmost_mpart();
        if (is_process(hp)) {
          proc(hp).pa10 = rA2;
          proc(hp).pa11 = rA3;
        }
        rA10 = 1;
        break;
      }
    }
    fighter(rA13).pcell8 = fighter(rA13).pcell8 - 1;
    if (fighter(rA13).pcell8 == 0) break;
  }
  // His slide shows once his own process has run: the puddle stays under him while it lasts.
  if (rA10) {
    do {
      VZ_SLEEP(3);
    } while (is_process(proj(rA13).popp_proc) &&
             fighter(proj(rA13).popp_proc).paction == kActWander);
  }
  proj_struck();
  zap_ani_part(kPuddleAni, 4, true);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Dunvar's grenades (rows 25, 26, 61 and 62) ----

VZ_ROUTINE(do_dunvar_grenade_high) {
  VZ_BEGIN(do_dunvar_grenade_high);
  return grenade_throw(0x18, 1);
}

VZ_ROUTINE(do_dunvar_grenade_low) {
  VZ_BEGIN(do_dunvar_grenade_low);
  return grenade_throw(0x19, 0);
}

VZ_ROUTINE(do_dunvar_grenades_close) {
  VZ_BEGIN(do_dunvar_grenades_close);
  return grenade_throw(0x18, 2);
}

VZ_ROUTINE(do_dunvar_grenades_spread) {
  VZ_BEGIN(do_dunvar_grenades_spread);
  return grenade_throw(0x18, 3);
}

namespace {
// One grenade: variant 0 low, 1 high.
void toss_grenade(u32 high) {
  ochar_sound(1);
  zap_picture_of(kGrenadeAni, 2, true);
  zap_move_a10(32, 32);
  rA11 = high;
  create_proj_proc(a_grenade_proc.address());
}
}  // namespace

// rA1 the action word, rA11 the variant.
VZ_ROUTINE(grenade_throw) {
  VZ_BEGIN(grenade_throw);
  set_variant(rA11);
  call(a_init_special_act);
  get_char_ani2(kGrenadeAni);
  rA0 = 3u << 16 | 3;
  VZ_JSRP(a_animate_a0_frames);
  group_sound(kVoiceEffort);
  // The double tosses throw the high one first.
  toss_grenade(variant() == 0 ? 0 : 1);
  if (variant() == 2) VZ_SLEEP(1);
  if (variant() == 3) VZ_SLEEP(10);
  if (variant() >= 2) toss_grenade(0);
  zap_released();
  VZ_ANIMATE(4);
  VZ_SLEEP(16);
  VZ_BACKWARDS_ANI2(3, kGrenadeAni);
  if (variant() >= 2) VZ_SLEEP(48);
  VZ_RETS;
}

// rA11 = 1 for the high toss.
VZ_ROUTINE(grenade_proc) {
  VZ_BEGIN(grenade_proc);
  zap_ani_part(kGrenadeAni, 2, true);
  do_next_a9_frame();
  obj(rA8).oyvel = rA11 ? -0x60000 : -0x30000;
  set_proj_vel(0x80000, 4);
  VZ_PROJ_FLIGHT_A6(a_grenade_fall, kGrenadeStrike);
  zap_explode_fx(0);
  ochar_sound(0);
  VZ_JUMP(a_delete_proj_and_die);
}

VZ_ROUTINE(grenade_fall) {
  VZ_BEGIN(grenade_fall);
  obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x6000);
  VZ_END;
}

// ---- Irrath's fire trail (row 24) ----

VZ_ROUTINE(do_irrath_fire_trail) {
  VZ_BEGIN(do_irrath_fire_trail);
  init_special_act(kActFireTrail);
  ochar_sound(content::kNameSound);
  VZ_ANIMATE_A9(2u << 16 | kBlastAni);
  ochar_sound(3);
  get_proj_obj_63();
  create_proj_proc(a_trail_carrier);
  if (rd32(rA9) != 0) do_next_a9_frame();
  return zap_recover_a1(42);
}

// The invisible carrier: it never changes frame; its explosions show where it goes.
VZ_ROUTINE(trail_carrier) {
  VZ_BEGIN(trail_carrier);
  set_inviso();
  rA9 = a_small_explode.addr();
  {
    const u32 hdr = frame_header_addr(rd32(rA9));
    if (is_header(hdr)) {
      rA0 = sext16(static_cast<u16>(frame_palette_on_a8(hdr)));
      swpal();
    }
  }
  proj(rA13).paction = kActFireTrail;
  multi_move(48, 48);
  fighter(rA13).pstrike_time = kTrailEvery;
  set_proj_vel(0xA0000, kAniRateHold);
  VZ_PROJ_FLIGHT_A6(a_trail_tick, kTrailStrike);
  VZ_JUMP(a_delete_proj_and_die);
}

VZ_ROUTINE(trail_tick) {
  VZ_BEGIN(trail_tick);
  fighter(rA13).pstrike_time = static_cast<u16>(fighter(rA13).pstrike_time - 1);
  if (fighter(rA13).pstrike_time == 0) {
    fighter(rA13).pstrike_time = kTrailEvery;
    KeepRegs keep{rA0, rA1, rA7};
    rA1 = kTrailBlastId;
    rA7 = a_trail_blast.address();
    getprc();  // a full pool skips this one
  }
  VZ_END;
}

// rA8 = the carrier: one small explosion left where it is, at depth 1 (whole units, as every
// depth) for its first two ticks, then 0.
VZ_ROUTINE(trail_blast) {
  VZ_BEGIN(trail_blast);
  {
    const u32 carrier = rA8;
    rA9 = a_small_explode.addr();
    rA5 = rd32(rA9);
    gso_dmawnz_np();
    if (!rA8) VZ_SUCIDE;
    DispObj& b = obj(rA8);
    b.oid = obj(carrier).oid;
    lineup_1pwm(rA8, carrier);
    b.ozval = 1;
    insobj(rA8);
    do_next_a9_frame();
  }
  VZ_SLEEP(2);
  obj(rA8).ozval = 0;
  VZ_ANIMATE(2);
  delobj(rA8);
  VZ_SUCIDE;
}

// ---- Wendo Pello's fireballs (rows 22 and 23) ----

VZ_ROUTINE(do_wendo_fireball_high) {
  VZ_BEGIN(do_wendo_fireball_high);
  rA11 = 0x13;
  VZ_JUMP(a_wendo_fireball);
}

VZ_ROUTINE(do_wendo_fireball_low) {
  VZ_BEGIN(do_wendo_fireball_low);
  rA11 = 0x14;
  VZ_JUMP(a_wendo_fireball);
}

// rA11 = the standing action word. Move cell 7: 1 in the air.
VZ_ROUTINE(wendo_fireball) {
  VZ_BEGIN(wendo_fireball);
  am_i_airborn();
  fighter(rA13).pweapon = rC;
  if (rC) {
    call(a_air_init_special);
    fighter(rA13).paction = kActWendoFireball;
    ochar_sound(0);
    VZ_ANIMATE2_A9(2u << 16 | 1);
  } else if (rA11 == 0x13) {
    init_special_act(rA11);
    ochar_sound(0);
    VZ_ANIMATE_A9(4u << 16 | kBlastAni);
  } else {
    init_special_act(rA11);
    ochar_sound(0);
    VZ_ANIMATE2_A9(4u << 16 | 0);
  }
  // The fireball grows in his hand: four boxes from it, the first at once. Its picture grows with
  // his frames (move cell 9: its script past the shown frame).
  get_proj_obj_63();
  fighter(rA13).pslave = rA10;
  fighter(rA13).pcell8 = 0;
  {
    KeepRegs keep{rA9};
    get_char_ani(63);
    fighter(rA13).pcell9 = rA9 && rd32(rA9) ? rA9 + 4 : 0;
  }
  for (;;) {
    {
      const u32 k = fighter(rA13).pcell8, ball = fighter(rA13).pslave;
      if (ball && box_hits(kFireballStrike, kFireballBoxes[k][0], kFireballBoxes[k][1], ball)) {
        {
          KeepRegs keep{rA8};
          rA8 = ball;
          fireball_burst();
        }
        delete_slave();
        break;
      }
      fighter(rA13).pcell8 = k + 1;
      if (k + 1 == 4) {
        rA10 = ball;
        create_proj_proc(a_wendo_fireball_proc);
        break;
      }
      if (rd32(rA9) != 0) do_next_a9_frame();
      if (fighter(rA13).pcell9) slave_next_frame();
    }
    VZ_SLEEP(4);
  }
  if (fighter(rA13).pweapon) {
    zap_ani_part(1, 3, true);
    VZ_ANIMATE(2);
    VZ_JUMP(a_drop_down_land);
  }
  zap_released();
  am_i_short();
  fighter(rA13).pcell8 = rC;
  if (fighter(rA13).pcell8) {
    VZ_SLEEP(24);
    zap_ani_part(0, 3, true);
  } else {
    VZ_SLEEP(16);
    zap_ani_part(kBlastAni, 3);
  }
  VZ_ANIMATE(4);
  VZ_RETS;
}

VZ_ROUTINE(wendo_fireball_proc) {
  VZ_BEGIN(wendo_fireball_proc);
  zap_ani_part(63, 1);
  do_next_a9_frame();
  set_proj_vel(0x80000, 4);
  VZ_PROJ_FLIGHT(kFireballStrike);
  hob_ochar_sound(sound_pair(1, 3));
  fireball_burst();
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Xerin Morl's skull fireballs (rows 19, 20 and 21) ----

VZ_ROUTINE(do_xerin_skull) {
  VZ_BEGIN(do_xerin_skull);
  return xerin_fireballs(0x10, 1);
}

VZ_ROUTINE(do_xerin_skulls2) {
  VZ_BEGIN(do_xerin_skulls2);
  return xerin_fireballs(0x11, 2);
}

VZ_ROUTINE(do_xerin_skulls3) {
  VZ_BEGIN(do_xerin_skulls3);
  return xerin_fireballs(0x12, 3);
}

// rA1 the action word, rA11 the shots. Move cell 8: shots left; 9: shots fired.
VZ_ROUTINE(xerin_fireballs) {
  VZ_BEGIN(xerin_fireballs);
  fighter(rA13).pcell8 = rA11;
  fighter(rA13).pcell9 = 0;
  call(a_init_special_act);
  for (;;) {
    ochar_sound(3);
    get_char_ani(kBlastAni);
    if (fighter(rA13).pcell9) rA9 += 3 * 4;  // the later shots skip the wind-up
    VZ_ANIMATE(3);
    get_proj_obj_63();
    create_proj_proc(a_skull_proc);
    stamp(l_zap);
    fighter(rA13).pcell9 = fighter(rA13).pcell9 + 1;
    if (fighter(rA13).pcell9 == 3) {
      VZ_SLEEP(8);
      break;
    }
    fighter(rA13).pcell8 = fighter(rA13).pcell8 - 1;
    if (fighter(rA13).pcell8 == 0) break;
    VZ_SLEEP(8);
  }
  zap_released();
  VZ_SLEEP(8);
  zap_ani_part(kBlastAni, 1);
  do_next_a9_frame();
  if (rd32(rA9) != 0) do_next_a9_frame();
  VZ_SLEEP(4);
  zap_ani_part(kBlastAni, 1);
  do_next_a9_frame();
  VZ_SLEEP(4);
  VZ_RETS;
}

VZ_ROUTINE(skull_proc) {
  VZ_BEGIN(skull_proc);
  zap_ani_part(63, 1);
  do_next_a9_frame();
  set_proj_strike(kSkullStrike);
  {
    // Against a reflector the flight's reflection test decides first.
    const u32 him = proj(rA13).popp_obj, hp = proj(rA13).popp_proc;
    const bool reflects = him && (obj(him).ochar == kReflectingBoss ||
                                  (is_process(hp) && fighter(hp).paction == kActReflect));
    if (!reflects) {
      proj_box_check(kSkullStrike, kSkullBox, kSkullBoxSize);
      if (rC) {
        const u32 b2 = rB2;
        zap_explode_fx(kSkullNear);
        rB2 = b2;
        hob_ochar_sound(sound_pair(2, 6));
        VZ_JUMP(a_delete_proj_and_die);
      }
    }
  }
  set_proj_vel(0x80000, 4);
  VZ_PROJ_FLIGHT(kSkullStrike);
  {
    const u32 b2 = rB2;
    zap_explode_fx(kSkullFar);
    rB2 = b2;
  }
  hob_ochar_sound(sound_pair(2, 6));
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Xerin Morl's fire columns (row 18) ----

VZ_ROUTINE(do_xerin_columns) {
  VZ_BEGIN(do_xerin_columns);
  init_special_act(kActXerinColumns);
  VZ_ANIMATE2_A9(3u << 16 | kColumnCallAni);
  ochar_sound(1);
  start_linked(kColumnId, a_column_spawner.address());
  VZ_ANIMATE(3);
  VZ_SLEEP(16);
  VZ_ANIMATE(2);
  VZ_RETS;
}

// rA8 = the thrower: three columns from beyond the opponent back towards him. rA10 the next
// column's x, rA11 the step, move cell 8 the columns left.
VZ_ROUTINE(column_spawner) {
  VZ_BEGIN(column_spawner);
  is_he_right();
  {
    const i32 x = obj_x(obj(rA8));
    const bool right = rC != 0;
    rA10 = static_cast<u32>(right ? x + kColumnReach : x - kColumnReach);
    rA11 = static_cast<u32>(right ? -kColumnStep : kColumnStep);
  }
  fighter(rA13).pcell8 = 3;
  for (;;) {
    start_linked(kColumnId, a_column_proc.address());  // a full pool skips this column
    VZ_SLEEP(18);
    rA10 = rA10 + rA11;
    fighter(rA13).pcell8 = fighter(rA13).pcell8 - 1;
    if (fighter(rA13).pcell8 == 0) break;
  }
  VZ_SUCIDE;
}

// rA8 = the thrower, rA10 = the column's x.
VZ_ROUTINE(column_proc) {
  VZ_BEGIN(column_proc);
  {
    const i32 x = static_cast<i32>(rA10);
    zap_ani_part(kColumnAni, 1, true);
    get_proj_obj_m();
    if (!rA10) VZ_SUCIDE;
    anim_fields(rA13).pslave = 0;
    rA8 = rA10;
    set_obj_x(obj(rA8), x);
    set_obj_y(obj(rA8), ground_y.get() - 16);
    insobj(rA8);
  }
  VZ_ANIMATE(4);
  // The base shakes the ground and goes; the flame rises out of it.
  start_linked(kColumnId, a_column_shake.address());
  {
    const u32 base = rA8;
    zap_ani_part(kColumnAni, 3, true);
    get_proj_obj_m();
    anim_fields(rA13).pslave = 0;
    if (!rA10) VZ_SUCIDE;
    obj(rA10).oid = obj(base).oid;
    insobj(rA10);
    rA8 = rA10;
  }
  proj(rA13).paction = kActXerinColumns;
  obj(rA8).oyvel = -0x80000;
  init_anirate(4);
  fighter(rA13).pshake_obj = 0;
  for (;;) {
    VZ_SLEEP(1);
    if (fighter(rA13).pshake_obj == 0) {
      call(a_q_is_he_a_boss);
      if (!rC) {
        strike_check_a0(kColumnStrike);
        if (rC) fighter(rA13).pshake_obj = 1;
      }
    }
    if (rd32(rA9) != 0) do_next_a9_frame();
    lowest_mpart();
    if (static_cast<i32>(rA1) <= whole(worldtly.get())) break;
  }
  VZ_JUMP(a_delete_proj_and_die);
}

// rA8 = the column's base, rA9 its script.
VZ_ROUTINE(column_shake) {
  VZ_BEGIN(column_shake);
  obj(rA8).ochar = kColumnOwner;
  ochar_sound(0);
  shake_camera(6, 6);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

}  // namespace vz
