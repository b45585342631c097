// Body-propelled moves: propell_table and its dispatch, the stamps and tables the moves read, and
// the steps they share.
#include "game/specials/propelled.h"

#include <string>

#include "content/roster.h"
#include "game/fighters/jumps.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Each row's move by name: rows with a routine of their own keep its name; the rest are called
// by row number until they are built. Rows sharing a routine enter it through entries of their own.
// clang-format off
constexpr const char* kPropellRowNames[kPropellRows] = {
    "rolling_ball", "quilla_rising_grab", "trail_charge", "morv_dash", "frozen_decoy",
    "vaelis_float", "floor_tele", "vey_dive_attack", "sink_uppercut", "air_homing",
    "limb_burst", "vaelis_float_resume", "rising_fly_attack", "bike_kick", "aimed_fly_attack",
    "irrath_pounce", "ground_slide", "dunvar_tackle", "lunge", "dash_through",
    "quake_stomp", "ground_slide", "edge_tele", "double_dash", "palette_dash",
    "sink_drop", "zophira_roll", "edge_tele_hidden", "air_ball", "do_zorrin_dive",
    "do_zorrin_melt", "do_wep_stomp", "do_zv_spin", "grisk_tele", "trail_glide",
    "zavo_trail_rise", "do_hathead_tele", "trail_charge_long", "trail_glide_long", "bike_kick_long",
    "floor_tele_twice", "forward_tele", "do_zorrin_dive_2", "rolling_ball", "bouncing_ball",
};
// clang-format on

constexpr i16 kDiveX = -64, kTackleX = 64;
// Move cell 1 of the fighter's process: the already-hit flag (a packed field: copied, never
// bound by reference).
u32 hit_flag() { return fighter(rA13).pshake_obj; }
void set_hit_flag(u32 v) { fighter(rA13).pshake_obj = v; }

}  // namespace

const char* propell_row_name(u32 row) { return row < kPropellRows ? kPropellRowNames[row] : ""; }

void fill_routine_table(u32 a, u32 rows, const char* table, const char* (*name)(u32)) {
  for (u32 i = 0; i < rows; ++i) {
    const u32 at = code_address_named(name(i));
    if (!at)
      fatal_stop(std::string(table) + ": row " + std::to_string(i) + ": no routine '" + name(i) +
                 "'");
    wr32(a + 4 * i, at);
  }
}

const GameArray<u32, kPropellRows> propell_table{
    "propell_table",
    [](u32 a) { fill_routine_table(a, kPropellRows, "propell_table", propell_row_name); }};

VZ_ROUTINE(do_body_propell) {
  VZ_BEGIN(do_body_propell);
  if (rA0 >= kPropellRows) VZ_JUMP(a_reaction_exit);
  return Flow::to(propell_table.get(rA0), "propell row");
}

// ---- stamps and tables ----

// The other stamps the moves set are the move conditions' (conditions.h).
const GameArray<i16, 2> l_slide{"l_slide"};

const GameArray<CarryOffset, kCharacters> dive_carry_offsets{
    "dive_carry_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        const i16 y = ch == roster::drelmo || ch == roster::vetra_orrug ? -32
                      : ch == roster::wepuru || ch == roster::vorth     ? -16
                                                                        : 0;
        wr16(a + 4 * ch, static_cast<u16>(kDiveX));
        wr16(a + 4 * ch + 2, static_cast<u16>(y));
      }
    }};
const GameArray<i16, kCharacters> dive_victim_frames{"dive_victim_frames"};
const GameArray<CarryOffset, kCharacters> tackle_carry_offsets{
    "tackle_carry_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) wr16(a + 4 * ch, static_cast<u16>(kTackleX));
    }};
const GameArray<LimbVelocity, 7> limb_velocities{
    "limb_velocities", [](u32 a) {
      constexpr i32 kRows[7][2] = {{-7, -7}, {0, -7}, {7, -7}, {0, -5}, {0, 7}, {7, 7}, {-7, 7}};
      for (u32 i = 0; i < 7; ++i) {
        wr32(a + 8 * i, static_cast<u32>(kRows[i][0] * 0x10000));
        wr32(a + 8 * i + 4, static_cast<u32>(kRows[i][1] * 0x10000));
      }
    }};
const GameArray<u16, 5> float_rates{"float_rates", [](u32 a) {
                                      constexpr u16 kRates[5] = {6, 3, 3, 3, 3};
                                      for (u32 i = 0; i < 5; ++i) wr16(a + 2 * i, kRates[i]);
                                    }};

// ---- shared steps ----

void propell_hit_reset() { set_hit_flag(0); }

void propell_hit_once() {
  if (hit_flag()) {
    rC = 0;
    rB2 = 0;
    return;
  }
  call(a_strike_check_a0);
  if (rC) set_hit_flag(kPropellHitFlag);
}

void leave_flight(u32 then) {
  // The flight's tick strikes before its landing is tested: struck on the tick his fall passed
  // his ground, he goes on from it.
  lift_to_ground();
  reset_proc_stack();
  push(a_reaction_exit.address());
  jump(then);
}

void carry_him() {
  const u32 him = his_object();
  if (!him || !rA8) return;
  const DispObj& me_o = obj(rA8);
  DispObj& d = obj(him);
  d.oxvel = me_o.oxvel;
  d.oyvel = me_o.oyvel;
  d.ograv = me_o.ograv;
}

VZ_ROUTINE(propell_bounce) {
  VZ_BEGIN(propell_bounce);
  {
    const u32 dx = rA0, dy = rA1, g = rA2;
    call(a_stop_me);
    match_me_with_him();
    face_opponent();
    get_char_ani(kAniBounce);
    rA9 += 4;
    do_next_a9_frame();
    rA0 = dx;
    rA1 = dy;
    rA2 = g;
    rA3 = kAniRateHold;
  }
  VZ_JSRP(a_flight);
  VZ_JUMP(a_jump_up_land_jsrp);
}

VZ_ROUTINE(propell_no_block_pause) {
  VZ_BEGIN(propell_no_block_pause);
  {
    const u32 ticks = rA0;
    call(a_stop_me);
    ground_player();
    set_no_block();
    fighter(rA13).paction = static_cast<i16>(rA1);
    rA0 = ticks;
  }
  push(rA0);
  VZ_SLEEP(rd32(rA12));
  pop();
  VZ_RETS;
}

VZ_ROUTINE(propell_miss) {
  VZ_BEGIN(propell_miss);
  push(rA0);
  call(a_stop_me);
  find_ani_part2();
  VZ_ANIMATE(3);
  VZ_SLEEP(rd32(rA12));
  pop();
  VZ_RETS;
}

}  // namespace vz
