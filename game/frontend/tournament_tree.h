// The eight-player tournament's tree: before each match (and once after the final) the whole
// knock-out tree with the winners decided so far; the pair about to fight blinks, and after the
// final the champion does.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kTreeRows = 15;
constexpr u32 kTreeArtFile = 109, kTreeBackground = 33;
constexpr u16 kTreeBlinkerId = 0x100;
constexpr u32 kTreeBlinkTicks = 10, kTreeTicks = 266, kTreeFastTicks = 16;
constexpr u16 kTreeLineColour = 0x7BDE, kTreeBandColour = 0x18;
constexpr i32 kTreeLineW = 80, kTreeBandW = 320, kTreeBandH = 28, kTreeLowBandY = 212;

// Rows {u16 x, u16 y, u32 pointer to an i16 entrant number}, then a zero row.
extern const GameArray<u32, 2 * (kTreeRows + 1)> tree_rows;
// The screens' short waits (set by test and demonstration runs).
extern const GameVar<i16> df_fastrun;

// jsrp from the game flow, rA10 the match about to be played (0..6, 7 after the final); keeps
// rA8 to rA11.
VZ_DECLARE(tournament_tree);
VZ_DECLARE(tree_blinker);  // process: the second background list off and on every 10 ticks

}  // namespace vz
