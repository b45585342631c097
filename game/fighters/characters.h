// The fighters' per-character tables, 37 entries each by character id, built from the character
// content (content/character_content.h).
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// Pointers to the fighters' upper-case display names.
extern const GameArray<u32, kCharacters> tnames_table;
// Ticks a frame of the stance.
extern const GameArray<i16, kCharacters> ochar_stance_rates;
// Walk words: 1/4096 pixel a tick in the high half, ticks a frame in the low half.
extern const GameArray<u32, kCharacters> ochar_walk_forward;
extern const GameArray<u32, kCharacters> ochar_walk_backward;
// Palette numbers other code reads by character.
extern const GameArray<i16, kCharacters> ochar_froze_pals;
extern const GameArray<i16, kCharacters> ochar_rip_pals;
extern const GameArray<i16, kCharacters> ochar_head_pals;  // -1: none
extern const GameArray<i16, kCharacters> ochar_scared_pals;
extern const GameArray<i16, kCharacters> ochar_red_trans_pals;
extern const GameArray<i16, kCharacters> ochar_cutup_pals;
extern const GameArray<i16, kCharacters> ochar_cutup_mirror_pals;
// The fighter's normal and alternate palette numbers (the alternate one against his own double;
// object flag 0x40 of oflags2 says which he wears).
extern const GameArray<u32, kCharacters> character_palettes_1;
extern const GameArray<u32, kCharacters> character_palettes_2;
// The shadow y adjustment copied to p1_shadadj / p2_shadadj.
extern const GameArray<i16, kCharacters> ochar_shadow_adjusts;

// Player routines, plain calls on rA8 (the object) and rA13 (its control process).
VZ_DECLARE(get_walk_info_f);     // rA0 ticks a frame, rA1 x velocity, rA2 animation 1; rZ unflipped
VZ_DECLARE(get_walk_info_b);     // the same backwards (animation 2)
VZ_DECLARE(get_player_palette);  // rA0 a 37-entry palette table: opal from the object's entry
inline void get_player_palette(u32 table) {
  rA0 = table;
  call(a_get_player_palette);
}
VZ_DECLARE(player_ugly_pal);     // the alternate palette, whatever the pair
VZ_DECLARE(player_froze_pal);    // the frozen palette, swapped in
VZ_DECLARE(q_nice_pal);          // rC = 1: the object wears its normal palette

}  // namespace vz
