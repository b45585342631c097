// The fighters' animation tables by character id, built in game memory from the animation
// content (content/anim_content.h), and the routines that read them.
#pragma once

#include <string>
#include <vector>

#include "game/kernel/fighter_services.h"
#include "host/machine/image.h"

namespace vz {

// Addresses of each character's first and second table of script pointers (characters that
// share art share tables), and how many slots each has (0: the character has no such table).
extern const GameArray<u32, kCharacters> character_anitabs1;
extern const GameArray<u32, kCharacters> character_anitabs2;
extern const GameArray<u16, kCharacters> character_anitab_slots1;
extern const GameArray<u16, kCharacters> character_anitab_slots2;

// Whether character `ch`'s second table holds a script in `slot` (get_char_ani2 would find one).
bool has_char_ani2(u32 ch, u32 slot);

// Every script of character `ch`'s tables walked as the code walks that slot (part searches,
// reverse play of the duck and the block): one line per failing slot, naming character, table
// and slot; none when all are sound. Frames are checked against the banks loaded now.
std::vector<std::string> check_character_scripts(u32 ch);

// rA8's fighter shows a frame the freeze holds him in another of (character 10 in his throw in
// the air): true with rA9 = that pose (frame high, second-table entry low) for pose2_a9; else
// false, rA9 kept.
bool freeze_hold_pose();

VZ_DECLARE(a9_ochar_frame_1);  // rA9 character id -> rA9 the first frame word of his stance
VZ_DECLARE(get_code_base);     // rA14 character id -> rA14 0: the tables hold final addresses

}  // namespace vz
