// The continue screen and the start-button scan: doors close over the frozen last picture,
// each side says what its player can do and a digit counts down from 9; a start press by a
// player not in play is handed to the kernel's start-button processes.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kStartSwitch = 0x100;
// The further buttons that start a game in attract mode and hurry the countdown (switch words,
// active low).
constexpr u32 kP1Buttons = 0x70070, kP2Buttons = 0x707000;
constexpr u32 kDigitPolls = 48, kHurriedPolls = 5, kPollTicks = 2;
constexpr i16 kDoorTicks = 65;
constexpr i32 kDoorZ = 100, kDoorRise = 192, kDoorSpeed = 3;

// Continue texts' places.
constexpr u32 kContinueX[2] = {84, 240};
constexpr u32 kContinueNameY = 144, kContinueLinesY = 158, kContinueLineStep = 15,
              kContinueDigitY = 198;

VZ_DECLARE(continue_door_hook);  // the display pass's per-tick hook while the doors close

}  // namespace vz
