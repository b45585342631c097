// The Grimtides of Zophira, Dizoroda, Tulvek, Halvor (classic), Derod (human), Grisk, Dido,
// Zorrin, Tyvask, Bram Zavo and the old versions, with the victim routines and helper processes
// they hand out and the offset tables they read.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

// The address of the first (table 1) or second (table 2) script of fighter ch, or 0 when this
// file has none for that row.
u32 grimtide_17_36_script(u32 table, u32 ch);

// Offsets of the victim by his character id: the frozen victim's x; the broken back, the impaled
// and the darkened victim (x low half, y high half).
extern const GameArray<i16, kCharacters> ochar_frozen_x_offsets;
extern const GameArray<u32, kCharacters> ochar_broken_back_offsets;
extern const GameArray<u32, kCharacters> ochar_impale_offsets;
extern const GameArray<u32, kCharacters> ochar_dark_victim_offsets;

// Process ids of the helpers: the completer, catcher and descender; knives, bolts and the rest.
constexpr u16 kLateHelperId = 0x100, kLateKnifeId = 0x201, kBoltProcId = 0x121;
// Zorrin's hold: ids of the objects and processes a success clears.
constexpr u16 kShockObjId = 0x19, kShockProcId = 0x18;
constexpr u32 kShockRounds = 7, kShockRoundTicks = 12, kShockFirstTicks = 36, kShockSlack = 10;
// Grisk's drop and bounces.
constexpr i32 kGriskDrop = 317, kGriskBounce = -(17 << 16), kGriskEdgeRoom = 160;
constexpr u32 kGriskBounces = 5;
// The next bounce's speed from the landing speed.
constexpr i32 next_bounce(i32 v) { return -v - (v >> 3); }

}  // namespace vz
