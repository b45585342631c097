// Arena scenery: each arena module record names one init routine that makes the arena's moving
// scenery (flames, lights, birds, walkers, a passing train, bobbing and drifting things,
// animated water, palette cycling) when the arena is built. The objects live in the planes'
// lists with id 0x5A5; small processes (id 8, palette cycling 0x12) animate or move them until
// the round's processes are killed. Two more routines build stage effects for the hit
// reactions: the pit's saws and the train.
#pragma once

#include "content/scenery_content.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kSceneryObjId = 0x5A5;
constexpr u16 kSceneryProcId = 8;
constexpr u32 kBankFrame = 0xDF000000;  // a frame of the arena's art bank (slot 31)

// The init routines of the arena records (plain calls; they return after making the scenery).
VZ_DECLARE(no_scenery);
VZ_DECLARE(desert_scenery);
VZ_DECLARE(hell_scenery);
VZ_DECLARE(water_scenery);
VZ_DECLARE(soul_scenery);
VZ_DECLARE(grave_scenery);
VZ_DECLARE(bridge_scenery);
VZ_DECLARE(street_scenery);
VZ_DECLARE(tower_scenery);
VZ_DECLARE(temple_scenery);
VZ_DECLARE(roof_scenery);
VZ_DECLARE(calla_subway);
VZ_DECLARE(arm_scenery);
VZ_DECLARE(arena_scenery);
VZ_DECLARE(bat_scenery);
VZ_DECLARE(wood_scenery);
VZ_DECLARE(spiral_scenery);
VZ_DECLARE(tmod_scenery);
VZ_DECLARE(plane_scenery);
VZ_DECLARE(pool_scenery);
VZ_DECLARE(bridge2_scenery);

// Stage effects. build_pit_saw: plain call from the victim's fighter process (its ground level
// is the saws' standing line). train_proc: a process (id 8) that runs the train across plane 6.
VZ_DECLARE(build_pit_saw);
VZ_DECLARE(train_proc);

// Frame reference of frame `f` of the strip showing `pic` in the art of `set`.
u32 scenery_frame(content::scenery::Set set, content::scenery::Pic pic, int f = 0);

// The scenery processes.
VZ_DECLARE(scenery_ani);       // rA8 object, rA9 script, rA10 ticks per frame; loops for ever
VZ_DECLARE(scenery_make_ani);  // rA8 list, rA9 script, rA10 ticks, rA11 position
VZ_DECLARE(scenery_ani_late);  // the same after a 1..10-tick wait, at 4 or 5 ticks a frame
VZ_DECLARE(scenery_in_step);   // several objects, one script (InStepData)
VZ_DECLARE(scenery_glider);    // rA9 script; rA10 0 glider, 1 swooper
VZ_DECLARE(scenery_bobber);    // BobData
VZ_DECLARE(scenery_band);      // BandData
VZ_DECLARE(scenery_walker);    // WalkerData
VZ_DECLARE(scenery_grave_ghost);
VZ_DECLARE(scenery_flash);
VZ_DECLARE(scenery_water_proc);
VZ_DECLARE(scenery_subway_proc);
VZ_DECLARE(scenery_ambient);
VZ_DECLARE(scenery_palcycle);  // rA10, rA11 for cycle_forward after 4 ticks

// Process data of the scenery processes.
#pragma pack(push, 1)
struct InStepData : ProcData<InStepData, 64> {
  u32 objs[6];     // 32
  u16 count;       // 56
  u32 start;       // 58: the script's first entry
  u16 ticks;       // 62: per frame
  u16 pause;       // 64: ticks before each run (0: none)
  u16 pause_rand;  // 66: plus 1..this many (0: none)
  u16 sound;       // 68: triple-sound index before each run (0: none)
};
struct GliderData : ProcData<GliderData, 64> {
  u32 script;       // 32: the bird's script (first entry)
  i16 count;        // 36: frame countdown
  i16 glides;       // 38
  i16 glide_ticks;  // 40
  i16 phase;        // 42: swooper's turn phase
};
struct BobData : ProcData<BobData, 64> {
  u32 a, b;   // 32, 36: the pair; b is animated
  i32 yvel;   // 40
  i32 step;   // 44: +1/64 or -1/64 a tick
  u32 start;  // 48: b's script
  i16 count;  // 52
};
struct BandData : ProcData<BandData, 64> {
  u32 objs[4];  // 32: left to right from `left`
  u16 left;     // 48
  i16 wrap_x;   // 50: plane 7's x at the start + 200
};
struct WalkerData : ProcData<WalkerData, 64> {
  u32 start;       // 32: script
  i32 xvel;        // 36
  i16 count;       // 40
  u16 rightwards;  // 42
  u32 home;        // 44: start place, relative (packed y:x)
};
struct TrainData : ProcData<TrainData, 64> {
  u32 row;     // 32: next row of the train table
  u32 newest;  // 36: the last car made
};
#pragma pack(pop)
VZ_PDATA_AT(InStepData, count, 56);
VZ_PDATA_AT(InStepData, sound, 68);
VZ_PDATA_AT(GliderData, phase, 42);
VZ_PDATA_AT(BobData, count, 52);
VZ_PDATA_AT(BandData, wrap_x, 50);
VZ_PDATA_AT(WalkerData, home, 44);
VZ_PDATA_AT(TrainData, newest, 36);

// The subway's train table: rows {i16 car 1..4 (0 ends), i16 spacing, i16 mirror}.
extern const GameArray<i16, 3 * 13> subway_train;
// Pieces of each of the subway's two train chains (lit and dark).
constexpr u32 kChainLength = 21;

// The subway's cells: its lit and dark train chains and plane 1's list while the flicker hides it.
// Only one chain is ever in a list, so the other lives here.
extern const GameVar<u32> subway_lit, subway_dark, subway_plane1;
// Before an arena change saves the old world: puts the subway's lists back as they show at rest
// and frees the scenery that no saved list holds (the dark chain, the scenery's own list 9), so
// the change frees the whole old arena.
void free_loose_scenery();
// Empties the cells above: the arena they belonged to is gone (its lists are being rebuilt).
void forget_loose_scenery();

// Declares the layouts of the scenery processes (start-up).
void scenery_kinds();

}  // namespace vz
