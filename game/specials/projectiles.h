// Projectile attacks: the dispatch of a zap number to its move, the projectile's picture and its
// own process, the flight loop that moves it a step a tick and tests it against the opponent,
// reflection, the protected fighter, the thrower's recovery and the routines every projectile
// move shares. The moves themselves start in fireballs.cpp and the files of their kinds.
//
// The thrower is the running fighter process (rA13, object rA8). A projectile process carries the
// thrower's opponent in the fighter's opponent cells, so the strike check and the "him" routines
// work on it as on the thrower; rA8 is its picture.
//
// The picture's ograv cell: a projectile picture is a multi-part object whose ograv holds its
// own idle process (id 0x109, made with the picture), never a gravity. The display pass adds
// ograv only to the two fighter objects, so the cell is safe to use this way; delete_proj_and_die
// reads it back to end that process. This is the one place that use is written down.
#pragma once

#include "game/kernel/effect_services.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kZapRows = 63;
// Process ids of the projectile processes, by the thrower's side (player 1 high half).
constexpr u32 kProjIds = 0x07000800;
constexpr u16 kProjIdP1 = 0x700, kProjIdP2 = 0x800;
// A fan takes ids of its own once thrown (its victim's reaction looks for it).
constexpr u16 kFanIdP1 = 0x706, kFanIdP2 = 0x806;
// Skarn's ground blade, before and after its hit (either side).
constexpr u16 kBladeId = 0x206, kBladeHitId = 0x207;
// The reflecting boss and the protected fighter, by character id, and her protection process.
constexpr i16 kReflectingBoss = 24, kProtectedFighter = 16;
constexpr u16 kProtectionProcId = 0x11F;
// The screen is this wide; a picture moving left counts this much of its width (16.16).
constexpr i32 kScreenWidth = 400;
constexpr i64 kLeftWidthFactor = 0x14000;
constexpr i32 kProjDepth = 0x51;

#pragma pack(push, 1)
// A projectile process's data: the fighter layout's offsets for the cells it shares with the
// fighter code (opponent, animation rate, action word), its strike row in the first data word and
// its per-tick routine in move cell 1. Its kind keeps the fighter layout's room, as the strike
// check reads it as a fighter.
struct ProjData : ProcData<ProjData, 64> {
  u32 pstrike_row;  // 32: the thrower's strike row the flight tests
  u8 pad36[4];
  u32 popp_obj;  // 40
  u8 pad44[2];
  u32 popp_proc;  // 46
  u32 pslave;     // 50
  u32 pscript;    // 54
  i16 panirate;   // 58
  i16 panicount;  // 60
  i16 paction;    // 62: 0 while flying, 0x500 after its strike
  i16 pground;    // 64
  i16 pflags;     // 66
  i16 pscratch;   // 68
  u32 ptickrtn;   // 70: move cell 1: routine called every tick of flight (0: none)
};
#pragma pack(pop)
VZ_PDATA_AT(ProjData, pstrike_row, 32);
VZ_PDATA_AT(ProjData, popp_obj, 40);
VZ_PDATA_AT(ProjData, popp_proc, 46);
VZ_PDATA_AT(ProjData, pslave, 50);
VZ_PDATA_AT(ProjData, panirate, 58);
VZ_PDATA_AT(ProjData, paction, 62);
VZ_PDATA_AT(ProjData, ptickrtn, 70);
static_assert(offsetof(ProjData, ptickrtn) == offsetof(FighterData, pshake_obj), "move cell 1");
inline ProjData& proj(u32 process) { return pdata<ProjData>(process); }

// By zap number: the address of the row's move. Each row's routine is found by its name at
// start-up; a name that resolves to nothing stops the program.
extern const GameArray<u32, kZapRows> zap_table;
const char* zap_row_name(u32 row);

// rA0 zap number: continues at its row's move, as the thrower's process (never returns to the
// caller directly). A number outside 0..62 continues at reaction_exit.
VZ_DECLARE(do_zap);

// The projectile object and process (plain calls on the thrower's registers).
void get_proj_obj_m();    // rA9 script -> rA10 new picture (0: the pool is empty), not listed
void get_proj_obj_63();   // -> rA10 picture of animation 63, listed; rA11 its script; rA9 kept
void create_proj_proc();  // rA7 start, rA10 picture -> rA0 the process (0: none was made)
inline void create_proj_proc(u32 at) {
  rA7 = at;
  create_proj_proc();
}
void set_proj_z();          // rA8: in front of both fighters
void proj_onscreen_test();  // rA8 -> rC = 1 while on screen
void proj_strike_check();   // rA0 strike number -> rC, rB2
inline void proj_strike_check(u32 strike) {
  rA0 = strike;
  proj_strike_check();
}
void proj_box_check();  // rA0 strike, rA1/rA2 box words -> rC, rB2
inline void proj_box_check(u32 strike, u32 box1, u32 box2) {
  rA0 = strike;
  rA1 = box1;
  rA2 = box2;
  proj_box_check();
}
void proj_reflect();  // the projectile turns on its thrower
// Whether the opponent turns projectiles back and this one (strike rA11) would reach him.
bool proj_would_reflect();
void is_zare_protected();     // -> rC = 1 when the opponent is protected
void q_his_react_flag_set();  // -> rC = 1 when the opponent is taken over by a move
void set_proj_strike();       // rA0 strike number: the first data word := its row; rA0 kept
inline void set_proj_strike(u32 strike) {
  rA0 = strike;
  set_proj_strike();
}
void p1p2_pid_stuff();    // rA0 two ids: the current process takes this player's
void proj_struck();       // action word 0x500
void zap_released();      // action word 0x604
void match_him_adjust();  // rA0 dx, rA1 dy
void match_him_keep_y();  // rA0 dx, rA1 dy, the picture's y kept
inline void match_him_keep_y(i32 dx, i32 dy) {
  rA0 = static_cast<u32>(dx);
  rA1 = static_cast<u32>(dy);
  match_him_keep_y();
}
// The picture onto his point keeping its own y and facing, then moved by rA0 dx, rA1 dy.
void match_me_keep_y();
// rA11 packed y:x offset: effect 16 at the picture moved by it (x mirrored with the picture).
void zap_explode_fx();
inline void zap_explode_fx(u32 offset) {
  rA11 = offset;
  zap_explode_fx();
}

// Entered with jsrp from a projectile process: rA11 strike number (proj_flight_a6: rA6 the
// per-tick routine). Returns along the process stack on contact (rC = 1, rB2 = 1 when blocked);
// a picture that leaves the screen is deleted with its process.
VZ_DECLARE(proj_flight);
VZ_DECLARE(proj_flight_a6);
// rA1 ticks: action word 0x604, sleep, return along the process stack. Jumped to.
VZ_DECLARE(zap_recover_a1);
inline Flow zap_recover_a1(u32 ticks) {
  rA1 = ticks;
  return Flow::to(a_zap_recover_a1);
}
// The shape-shifter's turn-back lock's release after 80, 180 or 300 ticks (processes, id 0).
VZ_DECLARE(clear_demorph);
VZ_DECLARE(clear_demorph2);
VZ_DECLARE(clear_demorph3);
// Starts `clear` (one of the three, process id 0); a full pool takes the lock's count down at once.
void start_clear_demorph(u32 clear);
inline void start_clear_demorph() { start_clear_demorph(a_clear_demorph.address()); }

// A thrower in the air drops to the floor and lands (jumped to): drop_down_land returns along
// the process stack, drop_down_land_jump ends in reaction_exit.
VZ_DECLARE(drop_down_land);
VZ_DECLARE(drop_down_land_jump);

}  // namespace vz

// The flight with its strike (and per-tick routine) loaded in register order; a sleep point.
#define VZ_PROJ_FLIGHT(strike)    \
  do {                            \
    ::vz::rA11 = (strike);        \
    VZ_JSRP(::vz::a_proj_flight); \
  } while (0)
#define VZ_PROJ_FLIGHT_A6(tick_routine, strike) \
  do {                                          \
    ::vz::rA6 = (tick_routine);                 \
    ::vz::rA11 = (strike);                      \
    VZ_JSRP(::vz::a_proj_flight_a6);            \
  } while (0)
