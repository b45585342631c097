// What the switch processes use of the fighter code: the button tables a press re-points the
// control process through, the per-fighter switch handlers, and the boss test.
#pragma once

#include "source/machine/code.h"
#include "source/machine/image.h"

namespace vz {

constexpr u32 kSwitchCodes = 10;
constexpr u32 kCharacters = 37;

// Button tables, in memory order: 10 routine addresses by switch code, 0 = nothing.
extern const GameArray<u32, kSwitchCodes> bt_null;
extern const GameArray<u32, kSwitchCodes> bt_flip;
extern const GameArray<u32, kSwitchCodes> bt_duck;
extern const GameArray<u32, kSwitchCodes> bt_stance;
extern const GameArray<u32, kSwitchCodes> bt_jump;

// By switch code: the address of 37 handler addresses by character id (0 = no handler).
extern const GameArray<u32, kSwitchCodes> switch_close_jumps;
extern const GameArray<u32, kSwitchCodes> switch_open_jumps;

// rC = 1 when the fighter of the object in rA8 is a boss.
VZ_DECLARE(q_am_i_a_boss);

}  // namespace vz
