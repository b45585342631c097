// Projectile dispatch and flight: zap_table, the picture and process of a projectile, the flight
// loop with its off-screen, reflection and hit tests, and the steps every projectile move shares.
#include "game/specials/projectiles.h"

#include <cstdlib>
#include <string>

#include "game/data/vars.h"
#include "game/fighters/jumps.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/specials/float_decoy.h"
#include "game/specials/propelled.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Each row's move by name, called after its fighter and what it throws (Zare's keep the do_zove_
// names their code addresses are made from: shots.cpp).
// clang-format off
constexpr const char* kZapRowNames[kZapRows] = {
    "do_tavro_zap",   "do_quilla_zap", "do_morv_zap1", "do_morv_zap2", "do_ashtel_zap", "do_halvor_ice",
    "do_halvor_ice_far", "do_halvor_ice_near", "do_halvor_beam", "do_robo_rocket", "do_robo_homing", "do_belvane_net",
    "do_halvor_blast", "do_vaelis_air_zap", "do_dorin_hat", "do_belvane_bomb_far", "do_belvane_bomb_near", "do_skarn_zap",
    "do_xerin_columns", "do_xerin_skull", "do_xerin_skulls2", "do_xerin_skulls3", "do_wendo_fireball_high", "do_wendo_fireball_low",
    "do_irrath_fire_trail", "do_dunvar_grenade_high", "do_dunvar_grenade_low", "do_vaelis_zap", "do_skarn_blade", "do_orrug_zap",
    "do_robo_spear", "do_drelmo_zap", "do_nessara_fan", "do_zove_boomerang", "do_zavivar_orb_slow", "do_zavivar_spit",
    "do_ninja_spear", "do_zove_boomerang_rise", "do_zove_boomerang_fall", "do_zove_boomerang_return", "do_zavivar_orb_fast", "do_zophira_zap",
    "do_ninja_halvor_blast", "do_ninja_halvor_puddle", "do_tulvek_zap", "do_zorrin_zap", "do_tyvask_zap", "do_wep_zap",
    "do_grisk_ghost", "do_grisk_ego", "do_dido_zap", "do_bk_zaplo", "do_bk_zaphi", "do_vey_zap",
    "do_morv_old_zap", "do_oldzorr_zap", "do_vaelis_zap2", "do_robo_rockets2", "do_zorrin_zap_away", "do_morv_old_air_zap",
    "do_ot_zap", "do_dunvar_grenades_close", "do_dunvar_grenades_spread",
};
// clang-format on

ProjData& me_proj() { return proj(rA13); }

// The leading edge of the picture in its facing.
i32 leading_edge() {
  // A flipped picture leads with its left edge, an unflipped one with its right. The results come
  // back in rA2 or rA3, so those registers are overwritten.
  if (obj(rA8).oflags & kFlipX) {
    leftmost_mpart();
    return static_cast<i32>(rA2);
  }
  rightmost_mpart();
  return static_cast<i32>(rA3);
}

// A picture that never became a projectile: its idle process and the record go.
void discard_picture(u32 o) {
  const u32 keeper = static_cast<u32>(obj(o).ograv);
  // The kill needs all these tests. The stored process may be absent, may be the running one, or
  // may have ended and had its place reused; only an active one still waiting at the idle wake
  // point is the picture's own.
  if (keeper && keeper != rA13 && is_active_process(keeper) &&
      proc(keeper).pwake == a_multi_dummy_wake.address()) {
    KeepRegs keep{rA0};
    rA0 = keeper;
    kill();
  }
  obj_unlink(objlst.addr(), o);
  obj_free(o);
}

// Whether the opponent turns projectiles back and this one would reach him (strike rA11).
bool reflected_by_him() {
  const u32 him = me_proj().popp_obj, hp = me_proj().popp_proc;
  if (!him) return false;
  // The reflecting boss turns projectiles back in whatever action he is in; another opponent does
  // so only while his process exists and its action word is kActReflect. In both cases the strike
  // must also reach him.
  if (obj(him).ochar != kReflectingBoss && (!is_process(hp) || fighter(hp).paction != kActReflect))
    return false;
  rA0 = rA11;
  call(a_strike_check_a0_test);
  return rC == 1;
}

}  // namespace

bool proj_would_reflect() { return reflected_by_him(); }

// The projectile ids get the whole fighter layout, because create_proj_proc clears
// sizeof(FighterData) bytes of the new process's data.
void projectile_kinds() {
  declare_kind<FighterData>(kProjIdP1);
  declare_kind<FighterData>(kProjIdP2);
  declare_kind<FighterData>(kFanIdP1);
  declare_kind<FighterData>(kFanIdP2);
  declare_kind<FighterData>(kBladeId);
  declare_kind<FighterData>(kBladeHitId);
  declare_kind<FighterData>(kDecoyIdP1);
  declare_kind<FighterData>(kDecoyIdP2);
}

const char* zap_row_name(u32 row) { return row < kZapRows ? kZapRowNames[row] : ""; }

const GameArray<u32, kZapRows> zap_table{
    "zap_table", [](u32 a) { fill_routine_table(a, kZapRows, "zap_table", zap_row_name); }};

VZ_ROUTINE(do_zap) {
  VZ_BEGIN(do_zap);
  // The comparison is unsigned, so a negative number also leaves here. 62 is the last row that
  // dispatches.
  if (rA0 >= kZapRows) VZ_JUMP(a_reaction_exit);
  return Flow::to(zap_table.get(rA0), "zap row");
}

// ---- the picture and the process ----

void get_proj_obj_m() {
  const u32 thrower = rA8, s0 = rA0;
  // The new picture comes back in rA8 and its idle process in rA0, so the thrower's rA8 is saved
  // first and restored, with the picture handed on in rA10.
  gmo_proc();
  const u32 o = rA8;
  rA8 = thrower;
  rA10 = o;
  if (!o) {
    rA0 = s0;
    return;
  }
  DispObj& d = obj(o);
  d.ograv = static_cast<i32>(rA0);
  d.ochar = obj(thrower).ochar;
  // The thrower's pslave holds the picture only for the set-up; create_proj_proc clears it again,
  // even when there is no picture.
  anim_fields(rA13).pslave = o;
  d.ozval = kProjDepth;
  d.oid = static_cast<i16>(obj(thrower).oid == 1 ? kProjIdP1 : kProjIdP2);
  rA0 = o;
  match_ani_points();
  rA0 = s0;
}

void get_proj_obj_63() {
  {
    KeepRegs keep{rA9};
    rA11 = get_char_ani(63);
    get_proj_obj_m();
  }
  if (rA10) {
    KeepRegs keep{rA0};
    insobj(rA10);
  }
}

void create_proj_proc() {
  const u32 thrower = rA13;
  anim_fields(thrower).pslave = 0;
  if (!rA10) {
    rA0 = 0;
    return;
  }
  // Both sides' ids travel in one word: 0x07000800 gives 0x700 for player 1 and 0x800 for player
  // 2.
  rA0 = kProjIds;
  p1p2_pick();
  rA1 = rA0;
  const u32 s8 = rA8;
  // The process is made with the picture in rA8, where its routines expect to find it; the
  // thrower's own object is put back straight after.
  rA8 = rA10;
  getprc();
  rA8 = s8;
  const u32 p = rA0;
  if (!p) {
    // No room for the process: nothing is fired, the picture goes (unless it is the thrower).
    if (rA10 != rA8) discard_picture(rA10);
    return;
  }
  mem.clear(p + kProcDataStart, sizeof(FighterData));
  ProjData& d = proj(p);
  // The opponent is copied after the clear, which would otherwise wipe it. The rest of the data
  // starts at zero, so there is no tick routine and the action word reads as flying.
  d.popp_obj = anim_fields(thrower).popp_obj;
  d.popp_proc = anim_fields(thrower).popp_proc;
  d.pstrike_row = 0;
  rA0 = p;
}

// rA0 is a speed along the facing and rA1 the animation rate. With rA0 = 0x40000 (4 px a tick), a
// flipped picture gets -0x40000. rA0 is kept for the caller.
VZ_ROUTINE(set_proj_vel) {
  VZ_BEGIN(set_proj_vel);
  if (rA8) obj(rA8).oxvel = static_cast<i32>(obj(rA8).oflags & kFlipX ? 0u - rA0 : rA0);
  {
    KeepRegs keep{rA0};
    init_anirate(rA1);
  }
  VZ_END;
}

void set_proj_z() {
  if (rA8) obj(rA8).ozval = kProjDepth;
}

// Only the edge the picture moves towards is tested; zero speed counts as moving right. Moving
// left, a width of 40 allows 40 * 1.25 = 50 px, so it is gone once x is below left - 50. Moving
// right, it is gone once x passes left + 399.
void proj_onscreen_test() {
  const DispObj& o = obj(rA8);
  const i32 x = obj_x(o), left = whole(worldtlx.get());
  if (o.oxvel < 0) {
    const i64 reach = x + ((kLeftWidthFactor * o.osizex) >> 16);
    rC = reach < left ? 0 : 1;
    return;
  }
  rC = x > left + kScreenWidth - 1 ? 0 : 1;
}

// Protection is found by walking the active list for a process with the protection id whose pa8 is
// the opponent's object, so it lasts as long as that process does.
void is_zare_protected() {
  rC = 0;
  const u32 her = anim_fields(rA13).popp_obj;
  if (!her || obj(her).ochar != kProtectedFighter) return;
  for (u32 p = active.get(); p; p = proc(p).plink)
    if (static_cast<u16>(proc(p).procid) == kProtectionProcId && proc(p).pa8 == her) {
      rC = 1;
      return;
    }
}

// Against a protected opponent the strike check is skipped and the answer is neither contact nor
// block, so a flight carries on past her.
void proj_strike_check() {
  is_zare_protected();
  if (rC) {
    rC = 0;
    rB2 = 0;
    return;
  }
  call(a_strike_check_a0);
}

void proj_box_check() {
  rC = 0;
  rB2 = 0;
  const u32 him = anim_fields(rA13).popp_obj;
  // Unlike proj_strike_check, the box test also reports no contact for the reflecting boss.
  if (him && obj(him).ochar == kReflectingBoss) return;
  {
    KeepRegs keep{rA0, rA1, rA2};
    is_zare_protected();
  }
  if (rC) {
    rC = 0;
    return;
  }
  call(a_strike_check_box);
}

void proj_reflect() {
  ProjData& d = me_proj();
  const u32 hp = d.popp_proc;
  // The opponent's own opponent is the thrower, so copying his cells aims the projectile back. hp
  // is read beforehand because popp_proc is overwritten here.
  if (is_process(hp)) {
    d.popp_obj = anim_fields(hp).popp_obj;
    d.popp_proc = anim_fields(hp).popp_proc;
  }
  // The edge must be measured on both sides of the flip, since leading_edge switches sides with
  // the facing. With a leading edge at 140 before and 80 after, the shift is 60; a width of 40
  // then gives a move of 40 - 60 = -20.
  const i32 before = leading_edge();
  flip_single();
  const i32 after = leading_edge();
  const i32 shift = std::abs(after - before);
  leftmost_mpart();
  rightmost_mpart();
  const i32 width = std::abs(static_cast<i32>(rA2) - static_cast<i32>(rA3));
  multi_move(width - shift, 0);
}

void q_his_react_flag_set() {
  const u32 hp = anim_fields(rA13).popp_proc;
  rC = is_process(hp) && (fighter(hp).pflags & kFlagTakenOver) ? 1 : 0;
}

void set_proj_strike() {
  KeepRegs keep{rA0};
  call(a_get_char_stk);
  me_proj().pstrike_row = rA0;
}

void p1p2_pid_stuff() {
  p1p2_pick();
  proc(rA13).procid = static_cast<i16>(rA0);
}

void proj_struck() { anim_fields(rA13).paction = kActProjStruck; }
void zap_released() { anim_fields(rA13).paction = kActZapReleased; }

void match_him_adjust() {
  {
    // The offsets in rA0 and rA1 are kept through the matching and the flip, and are applied last,
    // to the picture in its new place and facing.
    KeepRegs keep{rA0, rA1};
    match_me_with_him();
    flip_single();
  }
  multi_adjust_xy();
}

void match_me_keep_y() {
  const i32 y = obj_y(obj(rA8));
  const i16 flags = obj(rA8).oflags;
  {
    KeepRegs keep{rA0, rA1};
    match_me_with_him();
    // Facing and height are restored before the adjustment, so dy counts from the picture's old
    // height.
    obj(rA8).oflags = flags;
    set_obj_y(obj(rA8), y);
  }
  multi_adjust_xy();
}

void match_him_keep_y() {
  rA10 = static_cast<u32>(obj_y(obj(rA8)));
  match_him_adjust();
  // The height is restored after the adjustment, so dy has no lasting effect here, unlike in
  // match_me_keep_y. rA10 carries the height and is lost to the caller.
  set_obj_y(obj(rA8), static_cast<i32>(rA10));
}

void zap_explode_fx() {
  const DispObj& o = obj(rA8);
  // Packed as y:x, so y 100 and x 200 give 0x006400C8.
  rA10 = static_cast<u32>(static_cast<u16>(obj_y(o))) << 16 | static_cast<u16>(obj_x(o));
  // Only the low half is negated: 0x00100008 becomes 0x0010FFF8, leaving the y offset alone.
  if (o.oflags & kFlipX) rA11 = (rA11 & 0xFFFF0000) | static_cast<u16>(0u - (rA11 & 0xFFFF));
  create_fx(16);
}

// ---- flight ----

VZ_ROUTINE(proj_flight) {
  VZ_BEGIN(proj_flight);
  rA6 = 0;
  VZ_JUMP(a_proj_flight_a6);
}

VZ_ROUTINE(proj_flight_a6) {
  VZ_BEGIN(proj_flight_a6);
  me_proj().ptickrtn = rA6;
  set_proj_strike(rA11);
  // The sleep comes first, so nothing is tested on the tick the flight is entered. The tick
  // routine runs before the tests, which therefore see any change it makes; it must leave rA8 and
  // rA11 intact.
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    if (const u32 each = me_proj().ptickrtn) call(each);
    proj_onscreen_test();
    if (!rC) VZ_JUMP(a_delete_proj_and_die);
    if (reflected_by_him()) {
      proj_reflect();
      // set_proj_vel takes its sign from the facing, which has just been flipped, so it needs the
      // bare speed. The strike test is skipped for this tick.
      set_proj_vel(static_cast<u32>(std::abs(obj(rA8).oxvel)),
                   static_cast<u32>(static_cast<i32>(me_proj().panirate)));
      continue;
    }
    // This also reloads rA0 with the strike number, which proj_strike_check takes and the calls
    // above may have changed.
    set_proj_strike(rA11);
    proj_strike_check();
    if (rC) VZ_RETS;
  }
}

// Ends the projectile: its picture's idle process (only while it is still there and still that
// picture's), the picture, and the running process.
VZ_ROUTINE(delete_proj_and_die) {
  VZ_BEGIN(delete_proj_and_die);
  if (rA8) {
    // The idle process is read from the picture before delobj gives the picture up.
    const u32 keeper = static_cast<u32>(obj(rA8).ograv);
    if (keeper && keeper != rA13 && is_active_process(keeper) &&
        proc(keeper).pwake == a_multi_dummy_wake.address()) {
      rA0 = keeper;
      kill();
    }
    delobj(rA8);
  }
  VZ_SUCIDE;
}

// ---- the thrower ----

VZ_ROUTINE(zap_recover_a1) {
  VZ_BEGIN(zap_recover_a1);
  zap_released();
  VZ_SLEEP(rA1);
  VZ_RETS;
}

namespace {
void release_demorph() {
  // The cell is a count of locks, so overlapping ones each take off one; the test stops it passing
  // below zero.
  if (demorph_allowed.get() != 0) demorph_allowed.set(demorph_allowed.get() - 1);
}
}  // namespace

void start_clear_demorph(u32 clear) {
  KeepRegs keep{rA0, rA1, rA7};
  new_process(0, clear);
  // With no process to wait out the delay, the count would stay raised, so it is lowered now.
  if (!rA0) release_demorph();
}

VZ_ROUTINE(clear_demorph) {
  VZ_BEGIN(clear_demorph);
  VZ_SLEEP(0x50);
  release_demorph();
  VZ_SUCIDE;
}

VZ_ROUTINE(clear_demorph2) {
  VZ_BEGIN(clear_demorph2);
  VZ_SLEEP(0xB4);
  release_demorph();
  VZ_SUCIDE;
}

VZ_ROUTINE(clear_demorph3) {
  VZ_BEGIN(clear_demorph3);
  VZ_SLEEP(0x12C);
  release_demorph();
  VZ_SUCIDE;
}

// The drop: no sideways speed, 1.5 px a tick down, gravity 0.5, the frame held.
namespace {
void drop_flight_args() {
  rA0 = 0;
  rA1 = 0x18000;
  rA2 = 0x8000;
  rA3 = kAniRateHold;
}
}  // namespace

VZ_ROUTINE(drop_down_land) {
  VZ_BEGIN(drop_down_land);
  drop_flight_args();
  VZ_JSRP(a_flight);
  VZ_JUMP(a_jump_up_land_jsrp);
}

VZ_ROUTINE(drop_down_land_jump) {
  VZ_BEGIN(drop_down_land_jump);
  drop_flight_args();
  VZ_JSRP(a_flight);
  // The landing returns along the process stack, so reaction_exit is put there as its return;
  // drop_down_land leaves its caller's return in that place.
  return jsrp(a_jump_up_land_jsrp, a_reaction_exit);
}

}  // namespace vz
