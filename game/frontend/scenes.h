// Staged scenes: the scene player runs a list of rows, each setting two fighters down at given x
// and starting each fighter's control process at a routine of the row's choosing (a finishing
// move on a staggering opponent, a special move, a rush), for a number of ticks. Attract mode
// plays its own list (tbl_scenerio1) after its demonstration fight; the finishing-move tour plays
// its lists the same way.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// A scene row, 20 bytes.
#pragma pack(push, 1)
struct SceneRow {
  i16 marker;  // 0: a negative value ends the list (only its sign is read)
  i16 char1;   // 2: the fighters' character ids
  i16 char2;   // 4
  i16 x1;      // 6: x from the world's left edge
  i16 x2;      // 8
  u32 start1;  // 10: where the fighter's control process wakes (0: as set up)
  u32 start2;  // 14
  i16 ticks;   // 18: the scene's length; 0 ends the list after this scene
};
#pragma pack(pop)
static_assert(sizeof(SceneRow) == 20);
constexpr i16 kSceneListEnd = -1;

// What the scene player keeps in its caller's process: the arena it builds for every scene (set
// by the caller before the call), and its place in the list and its art table across sleeps.
// The first bytes are the caller's own (the game process's data).
#pragma pack(push, 1)
struct SceneCallerData : ProcData<SceneCallerData, 96> {
  u8 pad32[24];
  u32 scene_arena;  // 56: the arena module record
  u32 scene_row;    // 60: the row being played
  u32 scene_art;    // 64: the art table the fighters load from
};
#pragma pack(pop)
VZ_PDATA_AT(SceneCallerData, scene_arena, 56);
VZ_PDATA_AT(SceneCallerData, scene_row, 60);
VZ_PDATA_AT(SceneCallerData, scene_art, 64);

// A fighters' art table in game memory by name, as the host keeps them ("dat_table" the fighters'
// own, "finish_dat_table", "dat_2_table"), for the scene player's rA2; 0 where the host has none
// (the fake hosts of the tests load nothing).
u32 art_table(const char* name);

// The arena record `record` for the scene player of `process` (its data keeps room for it).
void scene_arena_for(u32 process, u32 record);

// The scene player (jsrp): rA11 the first row, rA2 the art table (a game-memory bank table) the
// fighters load their art from. Returns at a row with a negative marker or after a row of length 0.
VZ_DECLARE(setup_scenerio);

// Attract mode's scenes: 15 rows, then a single word -1; the disguise palette's colours (a count
// word 64, then 15-bit colours) lie right after it. The fighters' art banks carry the same
// disguise as a palette number of their own, which demo_disguise dresses its fighter in.
constexpr u32 kAttractScenes = 15;
constexpr u32 kDemoPaletteColours = 64;
extern const GameArray<u8, kAttractScenes * sizeof(SceneRow) + 2> tbl_scenerio1;
extern const GameArray<u16, 1 + kDemoPaletteColours> demo_palette;

// Scene routines, woken in a fighter's control process.
VZ_DECLARE(amode_dizzy);    // the dizzy animation at 6 ticks a frame, looping
VZ_DECLARE(demo_disguise);  // the disguise palette and another's character id, then demo_rush
VZ_DECLARE(demo_rush);      // a run at the opponent, then a close strike
// The scenes' openers: a standing attack, a projectile or the fighter's body-propelled move,
// each continuing as a computer opponent.
VZ_DECLARE(scene_stationary_9);
VZ_DECLARE(scene_stationary_10);
VZ_DECLARE(scene_stationary_11);
VZ_DECLARE(scene_stationary_28);
VZ_DECLARE(scene_zap_18);
VZ_DECLARE(scene_own_propell);

}  // namespace vz
