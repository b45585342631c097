// The two Grimtides of Tavro, Quilla, Morv, Ashtel, Halvor, Dunvar, Vaelis, Ferrox and Belvane,
// with the victim routines and helper processes they hand out and the tables they read.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// The address of the first (table 1) or second (table 2) script of fighter ch (0..8).
u32 grimtide_0_8_script(u32 table, u32 ch);

// Tables of these scripts, by the victim's character id.
extern const GameArray<u32, kCharacters> tavro_victim_offsets;  // x low half, y high half
extern const GameArray<u32, kCharacters> tavro_victim_scripts;
extern const GameArray<i16, kCharacters> dunvar_victim_xoffs;
extern const GameArray<u32, kCharacters> ochar_electrocute_anis;
extern const GameArray<u32, 1> tavro_winner_script;  // the script's address

// Shared victim routines several scripts hand out.
VZ_DECLARE(r_remains);           // Quilla's remains
VZ_DECLARE(r_remains_facing);    // Ferrox's remains, facing the winner, the camera on the victim
VZ_DECLARE(r_remains_centred);   // Redazaze's remains, the camera on the victim
VZ_DECLARE(r_scream_ripped);     // rA11 the ripped-body table, rA10 the winner's object
VZ_DECLARE(electrocute_rounds);  // process call, rA11 rounds
#define VZ_ELECTROCUTE_ROUNDS(rounds) \
  VZ_JSRP_WITH(::vz::a_electrocute_rounds, ::vz::rA11 = (rounds))
// The common remains of character `ch`, drawn from his own figure (remains_common plays a
// remains script on the victim in rA8).
u32 common_remains_of(u32 ch);

}  // namespace vz
