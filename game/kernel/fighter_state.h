// What every combat routine asks about the fighter it runs for (me: object rA8, process rA13)
// and about the opponent (him: the process's opponent fields): linking the two, hit and damage
// counting, the aggressor bar, the is-he / am-I predicates, running a routine in his context,
// taking him over, ending a move (back_to_normal), the waiting loops and small values.
//
// Predicates answer in rC (1 = yes). The "him" forms run the "me" form with rA8 and rA13 set to
// his object and process and put mine back afterwards, also when a jump() leaves his context.
#pragma once

#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// Process flags of a fighter's control process.
constexpr i16 kFlagHuman = 0x1, kFlag2 = 0x2, kFlagTakenOver = 0x4, kFlag8 = 0x8,
              kFlagSpecial = 0x10, kFlagPalSwapped = 0x20, kFlagStayDown = 0x40,
              kFlagShapeShifter = 0x200, kFlagRarazerad = 0x400;
// Bars.
constexpr i16 kBarFull = 166, kAggressFull = 204;
// The combo counter effect that back_to_normal starts.
constexpr u32 kFxCombo = 13;
// Depths of the fighter drawn behind / in front.
constexpr i32 kFighterBack = 79, kFighterFront = 80;
// What get_tsl answers for a stamp never set.
constexpr u32 kNeverStamped = 1920;

// Fighter-state globals.
extern const GameVar<i16> p1_aggressbar, p2_aggressbar;
extern const GameVar<i16> f_sans_block;  // blocking disabled
extern const GameVar<u32> f_gameflags;
extern const GameVar<i16> f_start;        // the round has started: fighters may act
extern const GameVar<i16> f_death;        // finishing move: 0 none, 1..6 its kind, -1 finished
extern const GameVar<i16> f_norepell;     // push-apart off for this many ticks
extern const GameVar<i16> f_nomercy;      // while 1 a mercy request fails
extern const GameVar<i16> f_no_violence;  // the violent finishing and hit effects are off
extern const GameVar<i16> f_aabuse;       // quick turns counted against the computer opponent
extern const GameVar<i16> dv_hangout;     // idle pauses left to a computer fighter since its start
constexpr i16 kDeathRavagix = 6;

const GameVar<i16>& aggressbar(u32 side);  // 0: player 1's, 1: player 2's

// The other fighter of the running process, from its opponent fields.
inline u32 his_object() { return fighter(rA13).popp_obj; }
inline u32 his_process() { return fighter(rA13).popp_proc; }
// His action word (0 when there is no opponent process); no register is touched.
inline i16 his_action_word() { return his_process() ? fighter(his_process()).paction : 0; }
// Runs `fn` with rA8 and rA13 set to his object and process; puts mine back when it returns or
// leaves with a jump() (the process then carries on as me).
template <typename F>
void as_him(F&& fn) {
  KeepRegs mine{rA8, rA13};
  u32 him = his_object(), hp = his_process();
  rA8 = him;
  rA13 = hp;
  fn();
}
// lift_to_ground for him: a victim placed at his holder's level though his own ground is higher.
void lift_him_to_ground();
// lift_to_ground for both fighters, each in his own context (a fighter without a live process is
// left where he is).
void lift_fighters_to_ground();

// Linking and counters.
void establish_enemy();  // rA13 a player process: opponent fields := the other player's
void establish_his_enemy();
void zero_my_p_hit();
void dec_my_p_hit();
void dec_his_p_hit();
void inc_his_p_hit();
void add_combo_damage();  // rA14
void back_to_normal();
void clear_pdata();  // bytes 32..147 of the running process
void clear_p_ram();  // rA0 process: bytes 32..116
void reset_proc_stack();

// Energy, aggressor bar, match wins.
void damage_to_me();  // rA8 victim, rA10 amount
inline void damage_to_me(u32 amount) {
  rA10 = amount;
  damage_to_me();
}
void damage_to_me_no_aggr();
void damage_to_him();  // rA0 amount
void damage_to_him_no_aggr();
void inc_my_aggressor();  // rA0 amount, rA6 side (non-zero: player 1's bar)
inline void inc_my_aggressor(u32 amount, u32 side) {
  rA0 = amount;
  rA6 = side;
  inc_my_aggressor();
}
void am_i_aggressor();   // -> rC
void get_my_strength();  // -> rA0, rZ
void get_his_strength();
void get_my_matchw();  // -> rA0
void get_his_matchw();

// Predicates (-> rC).
void is_he_airborn();
void am_i_airborn();
void is_he_joy();  // also rA0 = his process
void am_i_joy();
void am_i_facing_him();
// am_i_facing_him as a plain answer, rC kept.
bool facing_him();
void is_he_facing_me();
void am_i_short();
void is_he_short();
void am_i_close_to_edge();  // also rA0 = 0x40000
void is_he_close_to_edge();
void is_he_blocking();  // rA5 strike attribute bits -> rC, rB1 = 1 for a crouching block

// Values and distances.
void get_his_action();  // -> rA1 action word, rA0 his process, rZ
void get_my_height();   // -> rA1
void get_my_dfe();      // -> rA5 from the left limit, rA6 from the right, rA3 my x
void get_his_dfe();     // the same for him, rA0 = his object
// get_my_dfe / get_his_dfe as answers, every register kept: the room, in pixels, between the
// fighter and the arena's left and right limits.
struct EdgeRoom {
  u32 left, right;
  bool either_under(u32 pixels) const { return left < pixels || right < pixels; }
};
EdgeRoom my_edge_room();
EdgeRoom his_edge_room();
void closest_edge_a5();
void edge_pick_a0();
void no_edge_limits();

// Opponent context and take-over.
void calla_for_him();  // rA0 routine (code address), plain call in his context
inline void calla_for_him(u32 routine) {
  rA0 = routine;
  calla_for_him();
}
void ground_him();
void away_x_vel_him();  // rA0 speed
void get_his_dog();     // -> rA0 his distance off his ground
void get_his_char_ani();
void get_his_char_ani2();
void get_his_char_long();
void get_his_char_word();
void get_his_a11_ani();  // rA11 animation -> rA11 script, rA10 his object
inline void get_his_a11_ani(u32 ani) {
  rA11 = ani;
  get_his_a11_ani();
}
void stop_him();       // -> rA10 his object
void xfer_otherguy();  // rA7
inline void xfer_otherguy(u32 routine) {
  rA7 = routine;
  xfer_otherguy();
}
void takeover_him();  // rA7: the routine he is to run
inline void takeover_him(u32 routine) {
  rA7 = routine;
  takeover_him();
}
void takeover_him_with(u32 routine);  // takeover_him handing him `routine`; rA7 kept
void takeover_him_sr();
void sans_repell();
void sans_repell_3();

// Waiting loops, entered with jsrp.
VZ_DECLARE(wait_for_start);
VZ_DECLARE(choose_restart);
VZ_DECLARE(wait_for_landing);
VZ_DECLARE(wait_for_his_dog);  // rA10 distance
VZ_DECLARE(wait_forever);
VZ_DECLARE_WAKE(wait_forever_wake);

// Small values.
void get_tsl();  // rA0 stamp pair, rA8 -> rA1 ticks since this player's stamp
inline void get_tsl(u32 stamps) {
  rA0 = stamps;
  get_tsl();
}
// get_tsl as an answer, every register kept: the ticks since this player's stamp in `stamps`.
u32 ticks_since_stamp(u32 stamps);
void update_tsl();  // rA0 stamp pair
inline void update_tsl(u32 stamps) {
  rA0 = stamps;
  update_tsl();
}
void p1p2_pick();      // rA0 packed -> this player's half
void randu_minimum();  // rA0 count, rA1 minimum
inline void randu_minimum(u32 count, u32 minimum) {
  rA0 = count;
  rA1 = minimum;
  randu_minimum();
}
void double_compare();        // rZ = rA2 is rA0 or rA1
void get_rough_hypotenuse();  // rA7, rA14 -> rA14, rA7
// get_rough_hypotenuse's answer for (dx, dy), every register kept: the longer side plus half the
// shorter.
i32 rough_hypotenuse(i32 dx, i32 dy);
void inc_a0_word();
void set_gameflag();
void test_gameflag();   // -> rZ = none of rA0's bits set
void set_game_state();  // rA0; never leaves attract mode
inline void set_game_state(u32 state) {
  rA0 = state;
  set_game_state();
}
inline void audit_event_check() {}

// Index of the per-player word of object `o` (object id 1: 0, else 1).
inline u32 stamp_index(u32 o) { return obj(o).oid == 1 ? 0 : 1; }

}  // namespace vz
