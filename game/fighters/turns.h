// Raising and dropping a standing block and turning a fighter about: short routines the
// fighter's control loops call with jsrp in its own process (rA8 object, rA13 process); each
// returns along the process stack.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Fighter animations these play.
constexpr u32 kAniTurnAround = 3, kAniDuckTurnAround = 5, kAniBlock = 12;
constexpr u32 kBlockTicks = 3;    // a frame of raising the block
constexpr u32 kUnblockTicks = 4;  // each of the two frames of taking it down
constexpr u32 kDuckTurnTicks = 2;

// Turn-around pace by character id: ticks a frame (low half), ticks to stand after (high half).
extern const GameArray<u32, kCharacters> ta_speeds;

// Stops the fighter, action word 0x700, raises the block and holds its last frame.
VZ_DECLARE(do_block_hi);
// Action word 0; the block's second-to-last then third-to-last frame, 4 ticks each. Leaves
// restoring the fighter to the caller.
VZ_DECLARE(do_unblock_hi);
// Stops the fighter, turns its buttons off (the caller's loop turns them back on) and plays the
// turn animation at the fighter's pace.
VZ_DECLARE(turn_around);
// rA9 the fighter's turn script: a script that shows no frame turns him at once, so a stance
// loop that turns whenever he is not facing the other cannot turn again and again in one tick.
void turn_at_once_if_empty();
// The ducking turn, 2 ticks a frame; neither stops the fighter nor touches the buttons.
VZ_DECLARE(duck_turnaround);

}  // namespace vz
