// Scenes that take the camera away from the fight. The arena change: an uppercut sends the victim
// up through the ceiling, the camera follows, the ceiling breaks, the next arena is built above
// the old one while both are drawn (the old one lives on in the saved lists and cameras, drawn
// through a transition display-list set) and the fight goes on there. The pit cameras: the
// scroll process turned into a camera that follows the victim falling into the pit.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kBlastProcId = 0x110;
constexpr i16 kBlastTopLimit = 280;    // the victim's y that breaks the ceiling
constexpr u16 kFlashPmsgProcId = 0xA;  // the player-message blinker
constexpr i32 kBlastFastScroll = -0xA0000, kBlastSlowScroll = -0x20000;

// The saved world: the old arena's lists and cameras while the new one is built over it.
extern const GameVar<u32> baklst1_t, baklst2_t, baklst3_t, baklst4_t, baklst5_t, baklst6_t,
    baklst7_t, baklst8_t, objlst_t;
extern const GameVar<i32> worldtlx_t, worldtlx1_t, worldtlx2_t, worldtlx3_t, worldtlx4_t,
    worldtlx5_t, worldtlx6_t, worldtlx7_t, worldtlx8_t;
// Pairs {live cell, saved cell}, ended by 0: the eight plane lists, objlst, the nine x cameras.
extern const GameArray<u32, 2 * 18 + 1> world_save_table;

// The transition sets: marker 3, the old arena's lists against the saved cameras, marker 4,
// marker 2, then the new arena's own set against the live cameras. The old part is taken from
// the set on screen when the change starts, the new part from the new arena's record.
constexpr u32 kTransitionWords = 64;
extern const GameArray<u32, kTransitionWords> dlists_subway_to_street, dlists_hell_to_cave,
    dlists_soul_to_tower, dlists_bank_to_roof;

#pragma pack(push, 1)
// The arena-change process: what blast_init hands it, and the two ceiling-hole objects.
struct BlastData : ProcData<BlastData, 64> {
  i16 yoff;        // 32: added to the new arena's top
  u32 module;      // 34: the new arena's record
  u32 dlists;      // 38: its transition set
  i16 newback;     // 42: the new arena number
  u32 hole_left;   // 44
  u32 hole_right;  // 48
};
// The pit cameras (the scroll process, id 6, re-pointed by the pit reaction).
struct PitWatch : ProcData<PitWatch, 64> {
  u32 watched;    // 32: the object whose arrival stops the fall (the saws), or 0
  i16 countdown;  // 36
};
#pragma pack(pop)
VZ_PDATA_AT(BlastData, module, 34);
VZ_PDATA_AT(BlastData, newback, 42);
VZ_PDATA_AT(BlastData, hole_right, 48);
VZ_PDATA_AT(PitWatch, countdown, 36);

// rA4 y offset, rA5 record, rA6 transition set, rA7 new arena number: kills every process but
// the opponent's, the game process, the round processes and the multipart keepers, and starts
// background_blast (rA8 = the victim's object). Keeps rA2.
void blast_init();
VZ_DECLARE(background_blast);
VZ_DECLARE(pit_scroll_proc);            // rA11 the victim's object
VZ_DECLARE(vz1pit_scroll_proc);         // rA11 the victim's object, rA9 the victim's process
VZ_DECLARE_WAKE(a_pit_scroll_stopped);  // where the pit camera rests at the bottom

// The ceiling pieces of arena `n`: row piece, left and right hole edges (frame references).
struct CeilingPieces {
  u32 row, left, right;
};
CeilingPieces ceiling_pieces(i16 n);

// Declares the layouts and the kill hook of these processes (start-up).
void arena_change_kinds();

}  // namespace vz
