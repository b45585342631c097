// The friendly finishing move: the winner performs a harmless act of his own instead of harming
// the staggering loser. One row per fighter; seven fighters have none and only close the move.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

// Process ids: the closing timers, the passers-by and dropped things (8), the winner's side
// processes (0x100 and 0x201), the hovering loser (0x123); the overrider's letters.
constexpr u16 kAmicadeTimerId = 8, kFriendEnderId = 0x100, kAmicadeSideId = 0x201,
              kAmicadeObjId = 0x100;
constexpr u16 kHoverProcId = 0x123, kOverriderTextId = 0x80D;
// The closing timers wait this long; the winner holds the tune this long before his act.
constexpr u32 kAmicadeTimerTicks = 128, kAmicadeStartTicks = 80;
// The tune's request word (kind 2, music 21).
constexpr u32 kAmicadeTune = 0x80000015;

// The routine of each fighter's act, by character id.
extern const GameArray<u32, kCharacters> amicade_table;
// Fighter 23's blocks: {i16 dx, i16 dy} each; fighter 5's passers-by: {i16 entry, u16 palette}.
extern const GameArray<u32, 10> amicade_block_offsets;
extern const GameArray<u32, 13> amicade_crossers;

VZ_DECLARE(do_amicade);     // jump, in the winner's process
VZ_DECLARE(amicade_timer);  // process (id 8): 128 ticks, then the completion
VZ_DECLARE(friend_ender);   // process (id 0x100): the same
VZ_DECLARE(amicade_end);    // jump: completion, own palette, parked
VZ_DECLARE(no_amicade);     // jump: 128 ticks, then amicade_end
VZ_DECLARE(spawn_bubble);   // called by fighter 15's bubble script: starts the forty bubbles
VZ_DECLARE(bowling_ball);   // process (id 0x100) on the winner
VZ_DECLARE(zr_zad_proc);    // process (id 0x100) on the winner's slave object

// Where fighter 23's block `i` comes to rest, from where the rain starts.
inline i32 amicade_block_dx(u32 i) {
  return static_cast<i16>(amicade_block_offsets.get(i) & 0xFFFF);
}
inline i32 amicade_block_dy(u32 i) { return static_cast<i16>(amicade_block_offsets.get(i) >> 16); }

}  // namespace vz
