// The strike check: a strike's hit box against the victim's body box, and what a connection does
// (damage, aggressor points, combo damage, the victim's hit or block reaction); the strike lists
// every fighter strikes from, the combo rows, the reaction and block tables, and the striker
// family that plays a strike and keeps testing it.
//
// The attacker is the running process (rA13) and object (rA8); the victim is its opponent.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kStrikeRowWords = 7, kStrikeRowBytes = 14;
constexpr u32 kReactionSlots = 146, kBlockSlots = 28, kComboRows = 22;
// The two routines just before reaction_table: r_a10_offset's entries 0 and 1.
constexpr u32 kReactionPrefix = 2;
// Strike row flags.
constexpr u16 kStrikeSqueeze = 1, kStrikeOnlyDuckBlocks = 2;
// The aggressor points a hit and a block give the attacker.
constexpr i16 kHitAggressor = 10, kBlockAggressor = 28;
// The low-energy warning: a bar at or below this starts effect 39 once per player.
constexpr i16 kWarnBar = 6;
constexpr u32 kFxLowEnergy = 39;

// By character id: the address of his list of strike-row addresses, and its length.
extern const GameArray<u32, kCharacters> char_strike_table;
extern const GameArray<i16, kCharacters> char_strike_counts;
extern const GameArray<u32, kComboRows> combo_strike_table;
// The prefix's two entries, then the 146 reaction slots; block_xfers by block slot.
extern const GameArray<u32, kReactionPrefix> reaction_prefix;
extern const GameArray<u32, kReactionSlots> reaction_table;  // placed right after the prefix
extern const GameArray<u32, kBlockSlots> block_xfers;
inline u32 reaction_table_addr() { return reaction_table.addr(); }
// The routine of reaction slot n (0 for an empty one).
u32 reaction_slot(u32 n);

// A strike row as the check reads it.
struct StrikeRow {
  i16 reach, yoff, width, height;
  u16 reactions, damage, flags;
};
StrikeRow read_strike_row(u32 addr);

// Shrinks the victim box for a squeezing strike: rA0 top, rA1 bottom, rA2 left, rA3 right, rA4
// the box's width, rA6 the strike's flags, rA10 the victim object.
void cbox_squeeze();

// The strike check (plain calls; the attacker is rA8 / rA13, the victim his opponent): rA0 a
// strike number of his list, or a row address for strike_check -> rC = 1 on a connection, rB2 = 1
// when it was blocked; the test entry applies nothing.
VZ_DECLARE(strike_check_a0);
// strike_check_a0 with rA0 loaded.
inline void strike_check_a0(u32 strike) {
  rA0 = strike;
  call(a_strike_check_a0);
}
VZ_DECLARE(strike_check_a0_test);
inline void strike_check_a0_test(u32 strike) {
  rA0 = strike;
  call(a_strike_check_a0_test);
}
VZ_DECLARE(strike_check);
VZ_DECLARE(strike_check_box);  // rA1 y offset : reach, rA2 height : width, rA0 the strike's words
VZ_DECLARE(get_char_stk);      // rA0 strike number -> rA0 its row
VZ_DECLARE(react_xfer_him);    // rA7 the reaction his process restarts at
// Strikes entered with jsrp: rA0 ticks a frame, rA1 action word, rA9 animation, rA10 ticks to
// test, rA11 strike number -> rC = 1 on a connection, rB2 = 1 when blocked.
VZ_DECLARE(striker);
VZ_DECLARE(behind_striker);
VZ_DECLARE(striker_2);
VZ_DECLARE(upcut_striker);

}  // namespace vz

// striker with its registers loaded: ticks a frame, action word, animation, ticks to test, strike.
#define VZ_STRIKER(ticks, action, ani, test_ticks, strike)                                    \
  VZ_JSRP_WITH(::vz::a_striker, ::vz::rA0 = (ticks), ::vz::rA1 = (action), ::vz::rA9 = (ani), \
               ::vz::rA10 = (test_ticks), ::vz::rA11 = (strike))
