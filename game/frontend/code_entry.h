// The code entry after a game: ten symbol boxes per row, one row for each hidden fighter still
// locked, driven by both players' buttons while a countdown runs. A row whose code was entered
// unlocks its fighter and ends in a show of him; anything else says the code was wrong and
// returns to the caller.
#pragma once

#include "content/code_entry_content.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kUzkRows = content::code_entry::kHiddenFighters;
constexpr u32 kUzkBoxes = content::code_entry::kCodeLength;
constexpr u16 kUzkCountdownId = 0x23, kUzkPoseId = 0x100;
constexpr i32 kUzkRowY[kUzkRows] = {93, 125, 157};
constexpr i32 kUzkRowW = 232, kUzkRowH = 21, kUzkRowCentreX = 159, kUzkBoxGap = 2;
constexpr u16 kUzkRowColour = 0x0B0B, kUzkCountColour = 0x0F0F;
constexpr i32 kUzkCountW = 22, kUzkCountH = 20, kUzkCountY = 183, kUzkDigitY = 185;
constexpr u32 kUzkDigitTicks = 64, kUzkFastDigitTicks = 4;
constexpr u32 kUzkFastBit = 0x40000;  // switch word bit (active low) that hurries the countdown
constexpr u32 kUzkFailChance = 50;    // per mille: the short failure
constexpr i32 kUzkTitleY = 42, kUzkTitleStep = 18;
constexpr u32 kUzkPoseX = 199, kUzkPoseTicks = 64, kUzkShowTicks = 512;

// Stored words by row: each symbol's value plus its position in the code.
extern const GameArray<u16, kUzkRows * kUzkBoxes> uzk_codes;
// The entered values, and each row's boxes (0 where the row is left out).
extern const GameArray<i16, kUzkBoxes> uzk_values;
extern const GameArray<u32, kUzkRows * kUzkBoxes> uzk_boxes;
extern const GameVar<i16> uzk_row;  // the row that matched, -1 none

// Row `r`'s fighter is still locked (its flag clear).
bool uzk_row_locked(u32 r);
// The first row still locked whose code the entered values spell, or -1.
i32 uzk_match();
// The flag of row `r`'s fighter.
const GameVar<i16>& uzk_flag(u32 r);

VZ_DECLARE(enter_uzk);      // jsrp: returns after a failed entry; after an unlock, attract mode
VZ_DECLARE(uzk_countdown);  // process 0x23: 9 down to 0, then ends

}  // namespace vz
