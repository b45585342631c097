// The close strikes: the elbow (high punch) and the knee (high kick) next to a grounded
// opponent, with their recoveries after a miss, a hit with the player's combo option off, and a
// hit with it on where the fighter has no combo tree; a hit otherwise opens his combo tree, or in
// the finish phase his Ravagix chain.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

constexpr i16 kActKneeNoTree = 0x601, kActElbowBack = 0x60A;
constexpr u32 kAniKnee = 19, kStrikeKnee = 14, kStrikeElbow = 15, kStrikeElbowBoss = 9;
// Bit 7 of an elbow_anis entry: the number indexes the second animation table.
constexpr u16 kSecondTableBit = 0x80;

// The elbow's animation number by character id.
extern const GameArray<u16, kCharacters> elbow_anis;

// jsrp; back along the process stack.
VZ_DECLARE(do_elbow);
VZ_DECLARE(do_knee);

// Clears the current player's press words of the five buttons (not run, not the stick).
void clear_combo_butn();
// The player's combo option is on (1) or automatic (2).
bool combos_on();

}  // namespace vz
