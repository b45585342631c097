// The fighters' own round end: what each fighter's process does once the game flow has decided
// the round (winner_status 1..4): the finish state with the staggering loser, the winner's
// victory pose, the loser's collapse, the endurance hand-over, the replacement fighter that jumps
// in and the two-on-two partners leaving at the round's start. The routines the layers below
// start are declared in their seams (round_services.h, fighter_services.h).
#pragma once

#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Process ids.
constexpr u16 kColourProcId = 0x2A, kLightningProcId = 0x121;
// The fighter's flags word: the finish state's bits.
constexpr i16 kFlagReleased = kFlag2, kFlagDizzy = kFlag8;
// Animations of the first table played here.
constexpr u32 kAniVictory = 13, kAniJumpIn = 26, kAniLeapOut = 27, kAniLeapOutBoss = 40,
              kAniKnockedDown = 30, kAniStraighten = 33, kAniCollapse = 71, kAniDizzy = 37;
// Entry of the second table: the lightning of fighters 28 and 35.
constexpr u32 kAni2Lightning = 5;
// The boss branch slot of a boss's own collapse.
constexpr u32 kBossCollapseSlot = 18;

// By fighter id: the victory pose routine, the collapse kind (1: animation 30, 0: 71) and the
// lying frame's shift in pixels.
extern const GameArray<u32, kCharacters> ochar_victory_calls;
extern const GameArray<i16, kCharacters> ochar_collapse_kind;
extern const GameArray<i16, kCharacters> ochar_collapse_dx;

// The colour process of the colour-changing winner: runs in the winner's name, so the fighter's
// palette services read its flags word where a fighter keeps it; it counts its changes.
#pragma pack(push, 1)
struct ColourData : ProcData<ColourData, 64> {
  u8 pad32[34];
  i16 pflags;    // 66: as a fighter's (palette swapped 0x20)
  u16 pchanges;  // 68: looks given so far
  u8 pad70[78];  // up to a fighter's 148: the palette services read the fighter layout
};
// The lightning of fighters 28 and 35: its two bolts.
struct LightningData : ProcData<LightningData, 64> {
  u8 pad32[8];
  u32 popp_obj;  // 40: none (the animation engine's partner cells)
  u8 pad44[2];
  u32 popp_proc;  // 46: none
  u32 pslave;     // 50
  u8 pad54[4];
  i16 panirate;   // 58
  i16 panicount;  // 60
  u8 pad62[6];
  u32 pbolt1;  // 68
  u32 pbolt2;  // 72: the flipped one
};
#pragma pack(pop)
VZ_PDATA_AT(ColourData, pflags, 66);
VZ_PDATA_AT(ColourData, pchanges, 68);
static_assert(kProcDataStart + sizeof(ColourData) == 148,
              "the colour process carries a fighter-sized layout");
VZ_PDATA_AT(LightningData, popp_obj, 40);
VZ_PDATA_AT(LightningData, popp_proc, 46);
VZ_PDATA_AT(LightningData, pslave, 50);
VZ_PDATA_AT(LightningData, panirate, 58);
VZ_PDATA_AT(LightningData, panicount, 60);
VZ_PDATA_AT(LightningData, pbolt1, 68);
VZ_PDATA_AT(LightningData, pbolt2, 72);

// The processes started here: the colour process, the lightning.
VZ_DECLARE(rarazerad_colours);
VZ_DECLARE(victory_lighting);

// Declares the round end's process-data layouts; once, at start-up.
void round_end_kinds();

VZ_DECLARE(psel_victory_animation);  // a picked fighter's pose on the select screen

}  // namespace vz
