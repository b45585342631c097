// Afterimage trails: copies of a moving fighter's current picture left behind it in a palette
// the mover chooses (effect 1), the aggressor's continuous trail (effect 58), and a copy that
// rides on a fighter for one range of its frames (effect 59).
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"

namespace vz {

constexpr u16 kTrailP1 = 0x104, kTrailP2 = 0x11D;
constexpr u16 kShadowP1 = 0x106, kShadowP2 = 0x107;
constexpr u16 kAggTrailP1 = 0x124, kAggTrailP2 = 0x125;
constexpr u16 kAggShadowP1 = 0x37, kAggShadowP2 = 0x38;
constexpr u16 kFormCopyP1 = 0x3A, kFormCopyP2 = 0x3B;
constexpr u32 kTrailCopies = 4;

#pragma pack(push, 1)
// A trail's process: the palette its starter writes before it first runs, then the afterimages
// in the order they were made. The chain is kept here, not in the afterimages: a deleted
// afterimage's record goes back to the pool and may be taken by anyone before the walk reads on.
struct TrailData : ProcData<TrailData, 64> {
  u32 ppalette;               // 32
  u32 pcopies[kTrailCopies];  // 36
  u16 pcount;                 // 52
};
#pragma pack(pop)
VZ_PDATA_AT(TrailData, ppalette, 32);
VZ_PDATA_AT(TrailData, pcopies, 36);
VZ_PDATA_AT(TrailData, pcount, 52);

// Side ids of the fighter rA8 (object id 1: player 1's, any other: player 2's), in rA0.
void get_shadow_oid();
void get_trail_pid();
void get_agg_trail_pid();
void get_agg_shadows_pid();

VZ_DECLARE(trail_owner_proc);  // an ordinary afterimage's owner: sleeps 128 ticks
VZ_DECLARE(agg_shadow_proc);   // deletes its afterimage rA8 after 14 ticks

void declare_trail_kinds();

}  // namespace vz
