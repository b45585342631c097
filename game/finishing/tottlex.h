// The finishing move that turns the staggering loser into a baby of himself: one routine for
// every winner, one baby picture per family of fighters.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

// By character id: {u32 the baby's frame (0: a blank object), i32 its palette (-1: the frame's
// own)}.
extern const GameArray<u32, 2 * kCharacters> ochar_babies;
inline u32 baby_image(u32 ch) { return ochar_babies.get(2 * ch); }
inline i32 baby_palette(u32 ch) { return static_cast<i32>(ochar_babies.get(2 * ch + 1)); }

constexpr u32 kBabyDelay = 8, kBabyCryDelay = 48, kTottlexHold = 80, kTottlexPoseTicks = 32;
// The baby sits this far above the ground line, under its own height.
constexpr i32 kBabyLift = 9;

VZ_DECLARE(do_tottlex);        // jump, in the winner's process
VZ_DECLARE(turn_into_a_baby);  // the loser's routine after the takeover; ends parked

}  // namespace vz
