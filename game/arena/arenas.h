// Arena module records: per arena number (curback, 0..43) the camera's start and limits, the
// ground and ceiling, the block module of each plane, the scroll rates, the display-list set,
// the scenery routine and the floor. The records and the block maps are built in game memory from
// the arena content (content/arena_content.h), which also draws the art they point at.
#pragma once

#include "host/machine/image.h"

namespace vz {

constexpr u32 kArenas = 44;

// Arena number -> record address (35..42 share the records of their normal twins).
extern const GameArray<u32, kArenas> table_o_mods;
// Arena number 0..42 -> its counterpart between the normal and the two-on-two numbering.
extern const GameArray<i16, 43> bgnd_2on2_mod_xref;
// Arena number -> the arena's block map (the first plane's block module), for the host.
extern const GameArray<u32, kArenas> bg_map_addr;
extern const GameVar<u32> pMapBase;

// The record of a named arena module ("subway_mod", "ladder_mod", "vs_mod", ...), 0 if none.
u32 arena_mod(const char* name);
// Records other code builds directly.
u32 ladder_mod();
u32 steel_mod();
u32 buyin_mod();
u32 endstone_mod();
u32 bell2_mod();
u32 vs_mod();

// Display-list sets besides the arenas' own.
extern const GameArray<u32, 21> dlists_ceiling;

void get_curback_mod();

// Start-up check of the arena tables: every arena number has a record, the rotation holds at
// least one arena with a background file, every block map is sound. A fault stops the program with its cause.
void check_arenas();  // -> rA1 the record of curback

}  // namespace vz
