// From pad word to fighter: the pad word becomes two active-low switch words, the scanner
// pushes the number of every switch that changed on the switch stack, and each number starts
// the switch process its row of the switch table names. A switch process files the press in
// the player's switch queue with its tick, re-points the fighter's control process through the
// player's button table and hands over to the fighter's handler for that switch.
#pragma once

#include "game/kernel/players.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Switch words, active low: bits 0-3 the stick (up, down, left, right), 0x80 Select, 0x100
// Start; player 1's buttons at 4, 5, 6, 16, 17, 18, player 2's at 12, 13, 14, 20, 21, 22.
extern const GameVar<u32> switch_word;  // `switch`
extern const GameVar<u32> switch2;
// Sample history: player 1's previous and second-previous words, then player 2's.
extern const GameVar<u32> swtemp1, swtemp2, swtemp3, swtemp4;

// The switch stack: 16 numbers growing down from `swstst` towards `swstmn`; `swstack` points
// at the top entry and equals the address of `swstst` when the stack is empty.
constexpr u32 kSwitchStackDepth = 16;
extern const GameArray<i16, kSwitchStackDepth> swstmn;
extern const GameVar<i16> swstst;
extern const GameVar<u32> swstack;

// Select and Start: read directly by the start and pause checks, never scanned.
constexpr u32 kSelectStartBits = 0x180;

// Translation tables: the switch-word bits each pad bit of a player's half sets.
extern const GameArray<u32, 16> p1b_trans_table;
extern const GameArray<u32, 16> p2b_trans_table;

// The switch table: 128 rows of {u16 process id, u32 routine}, by switch number.
constexpr u32 kSwitchRows = 128;
constexpr u32 kSwitchRowSize = 6;
extern const GameArray<u8, kSwitchRows * kSwitchRowSize> switch_table;
constexpr u16 kSwitchProcP1 = 0x300;
constexpr u16 kSwitchProcP2 = 0x301;

// Switch codes.
// clang-format off
enum SwitchCode : u32 {
  kHighPunch, kLowPunch, kBlock, kHighKick, kLowKick, kRun, kUp, kDown, kLeft, kRight,
};
// clang-format on

// Press stamps by switch code, each a pair (player 1, player 2): `l_` the tick of the last
// press (1 when recorded outside a fight), `c_` the tick of the last press since cleared.
extern const GameArray<i16, 2> l_hp, l_lp, l_block, l_hk, l_lk, l_run, l_up, l_down, l_left,
    l_right;
extern const GameArray<i16, 2> c_hp, c_lp, c_block, c_hk, c_lk, c_run, c_up, c_down, c_left,
    c_right;
// For codes 0..9: the address of the code's `l_` pair, then of its `c_` pair.
extern const GameArray<u32, 20> last_switch_ram;
// Non-zero while that player is under the black-and-white flash (no handlers then).
extern const GameArray<i16, 2> l_norb_flash;

// Pad word -> switch words. Preserves every register.
void button_translator();
// Pushes the numbers of the switches that changed since the last call.
void swscan();
// Starts the switch process of every number on the stack while the pool has room.
void unstack_switches();
// Empties the switch stack.
void clear_switch_stack();
// Number of entries on the switch stack (0..16).
u32 switch_stack_depth();
// Skips every number of `player` (0/1) still waiting on the switch stack: his presses of this
// frame start nothing.
void drop_stacked_switches(u32 player);

// Inside a switch process: rA0 = code, rA1 = queue address, rA2 = player (0/1),
// rA3 = 1 for a closure, 0 for an opening. Never returns to its caller.
VZ_DECLARE(queue_and_jump);

}  // namespace vz
