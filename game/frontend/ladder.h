// The opponent ladder of a one-player game: before the first battle the player chooses one of
// four towers of opponents, later battles show the climb; each visit then prepares the next
// battle (opponent, morph lists, arena) and returns to the game flow.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kLadderSets = 6, kTowers = 4, kLadderSetBytes = 84;
constexpr u32 kTowerOffset[kTowers] = {0, 18, 38, 60};
constexpr u32 kTowerRungs[kTowers] = {8, 9, 10, 11};
constexpr u32 kMugs = 56, kMugGroupBase = 36;
constexpr u32 kChoiceTicks = 448, kChoiceDelay = 10, kBadgeStep = 72;
constexpr u32 kLadderMusic = 0x16, kVersusArtFile = 106;
constexpr i32 kRungH = 77, kRungW = 150, kPortraitDx = 84, kPortraitDy = 17;
constexpr u16 kBadgeSpinnerId = 8, kLadderObjId = 0x5A5;

extern const GameArray<i16, kLadderSets * kLadderSetBytes / 2> ladder_sets;
extern const GameArray<u32, kMugs> ochar_order_mugs;
// {i16 byte offset of the last entry, i16 rungs, u32 background list} per tower.
extern const GameArray<u8, 8 * kTowers> tower_descriptors;
extern const GameVar<i32> ladder_x, ladder_y, ladder_x_vel, ladder_y_vel;
extern const GameVar<u32> ladder_scale, ladder_order, ladder_base;
extern const GameVar<i16> ladder_cursor;  // the tower the badge is on while the player chooses

// The portrait of a tower entry: a character's face, or an endurance group's inside the table
// (group 1's for a group past it).
u32 ladder_mug(i16 entry);

VZ_DECLARE(vz_ladder);           // jump from vs_or_ladder; returns to the game flow
VZ_DECLARE(ladder_hook);         // the display's per-frame routine while the towers are laid out
VZ_DECLARE(badge_spinner);       // process: the badge's spin at 5 ticks a frame, then parks
VZ_DECLARE(ladder_next_battle);  // jump: the next battle's lists and arena, then returns

}  // namespace vz
