// The Ravagix: a chain of ten strikes the winner enters button by button on the dizzy loser in
// the finish phase, opened by a close elbow that hits. A completed chain is replayed at double
// speed after the finishing-move prologue and ends in the victim's burst. The chains are content
// (content/combo_content.h) laid out in game memory as 6-byte steps, an end marker after the
// last.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kStepAni = 0, kStepButton = 2, kStepStrike = 4, kStepSize = 6;
constexpr u16 kChainEnd = 0xFFFF;
// A player's window for each step, its quiet start; the computer's and the replay's wait; the
// pause after a missed strike; the forward step of each hit.
constexpr u32 kRavagixWindow = 16, kRavagixQuiet = 3, kRavagixAutoWait = 4, kRavagixMissPause = 16;
constexpr i32 kRavagixStep = 4;
// The closing blow and the burst: the blow's animation word and rate, the attacker's wait for
// the burst, the closing pose's rate and the wait after it; the burst's effects and their spacing.
constexpr u16 kRavagixBlow = 0x0B01;
constexpr u32 kRavagixBlowRate = 2, kRavagixBurstWait = 82, kRavagixPoseRate = 4,
              kRavagixPoseWait = 8;
constexpr u32 kFxBurst = 32, kFxBurstBits = 21, kBurstRepeatTicks = 7;
// A failed attempt: the wait before the pose, the -1 pulse, the wait before the victory pose.
constexpr u32 kRavagixFailWait = 3, kRavagixFailAfter = 30;

// By character id: the first step of his chain (0: none).
extern const GameArray<u32, kCharacters> ravagix_chains;

// rA11 the first step; runs in the attacker's control process and never returns.
VZ_DECLARE(process_ravagix_table);
// The victim's end (his process taken over).
VZ_DECLARE(ravagix_burst);
// The prologue of the replay (jsrp): the finishing move's set-up and its pause.
VZ_DECLARE(ravagix_start_pause);
// rA11 a step, rA10 the previous step's switch code -> rC = 1 when its button test passes.
void ravagix_button_test();
// rA9 := the closing pose's animation word of the attacker (rA8).
u16 ravagix_finish_pose();

}  // namespace vz
