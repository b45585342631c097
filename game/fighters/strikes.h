// The standing attacks' numbered dispatch (do_stationary: rA0 = row, 0..41) and the rows built
// here: the eight basic strikes (16-23, one table), the uppercut, the flurry body of rows 0 and
// 41, and the shared exits the rows end in. Rows run in the fighter's control process and return
// along its stack to the continuation their starter left there.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kStationaryRows = 42;
// Row numbers of the basic strikes and the flurries.
enum StationaryRow : u32 {
  kRowFlurryRun = 0,
  kRowHiKick = 16,
  kRowLoKick,
  kRowSweep,
  kRowDuckPunch,
  kRowDuckKickHi,
  kRowDuckKickLo,
  kRowUppercut,
  kRowRoundhouse,
  kRowFlurryBlock = 41,
};

// Fighter animations the strikes play.
constexpr u32 kAniDuckPunch = 8, kAniDuckKickHi = 9, kAniDuckKickLo = 10, kAniUppercut = 11,
              kAniHiKick = 17, kAniLoKick = 18, kAniSweep = 20, kAniRoundhouse = 21;
// The fighter whose roundhouse is his own: quicker, its own strike row, a quicker retraction.
constexpr i16 kQuickRoundhouseFighter = 26;

// Entries of the rows by number.
extern const GameArray<u32, kStationaryRows> stationary_table;
// Ticks a frame of the roundhouse, by character id.
extern const GameArray<u16, kCharacters> roundhouse_rates;
// The fast uppercut recovery option: a clean uppercut recovers at once.
extern const GameVar<i16> f_upcut_rec;

// One basic strike, as its row plays it.
struct BasicStrike {
  u32 row;
  u32 ani;
  u32 rate;  // ticks a frame; 0: roundhouse_rates
  i16 action;
  u32 strike;  // strike row tested (and the strike word)
  u32 test_ticks;
  u32 sounds;     // kSound* bits
  u32 primitive;  // 0 striker, 1 behind_striker, 2 upcut_striker
  u32 hit_pause;
  u32 retract_hit;   // ticks a frame of the retraction after a hit; 0: none (back to the caller)
  u32 retract_miss;  // ... after a miss
  i16 retract_action;
};
constexpr u32 kSoundBigWhoosh = 1, kSoundWhoosh = 2, kSoundEffort = 4, kSoundRoundhouse = 8;
constexpr u32 kBasicStrikes = 8;
// Rows 16..23 in order; the uppercut's pauses and fall wait are its own (see do_uppercut's row).
extern const BasicStrike kBasicStrikeTable[kBasicStrikes];

// The rows' routines (entered from do_stationary).
// The dispatch: rA0 row 0..41, entered by jump with the continuation on the process stack.
VZ_DECLARE(do_stationary);
VZ_DECLARE(retract_strike);  // rA0 ticks a frame
inline Flow retract_strike(u32 ticks) {
  rA0 = ticks;
  return Flow::to(a_retract_strike);
}
VZ_DECLARE(stat_hi_kick);
VZ_DECLARE(stat_lo_kick);
VZ_DECLARE(stat_sweep_kick);
VZ_DECLARE(stat_duck_punch);
VZ_DECLARE(stat_duck_kickh);
VZ_DECLARE(stat_duck_kickl);
VZ_DECLARE(stat_uppercut);
// jsrp: the uppercut's rise and strike, back to the caller with the strike's rC and rB2.
VZ_DECLARE(uppercut_rise);
VZ_DECLARE(stat_do_roundhouse);
VZ_DECLARE(stat_flurry_run);
VZ_DECLARE(stat_flurry_block);
// The flurry body: its six values in the process (see strikes.cpp).
VZ_DECLARE(flurry_body);
// retract_strike with rA1 the action word instead of 0.
VZ_DECLARE(retract_strike_act);
inline Flow retract_strike_act(u32 ticks, u32 action) {
  rA0 = ticks;
  rA1 = action;
  return Flow::to(a_retract_strike_act);
}

// Shared one-line exits.
VZ_DECLARE(ochar_sound_tail);    // rA0 fighter sound number, then along the process stack
VZ_DECLARE(clear_strike_guard);  // strike_guard := 0, then along the process stack
VZ_DECLARE(reaction_exit_tail);  // on to reaction_exit

}  // namespace vz
