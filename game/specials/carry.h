// Carrying the victim of a move: after a clean hit the mover takes the victim's process over (or
// parks it in flipped_pause while the mover's action word holds), places him mirrored on itself
// at a fixed or per-victim offset, and every tick keeps the push-apart off while it either glues
// him in place or lends him its velocities; at the end it hands him to the reaction that lets him
// fall. The victim's side always lets go when the mover is hit: flipped_pause and the waits the
// carries restart him at watch the mover's action word or wake point.
#pragma once

#include "game/specials/propelled.h"
#include "host/machine/code.h"

namespace vz {

// Clears his invisibility and counts the hit on him.
void carry_mark_hit();
// Takes him over: his process restarts at `continuation` (the reaction he waits in).
void carry_take(u32 continuation);
// He waits in flipped_pause while my action word is `action` (which this sets).
void carry_park(u32 action);
// On me, mirrored, moved by (dx, dy) (mirrored with him).
void carry_place(i32 dx, i32 dy);
// The same with the offset of `table` for his character id.
void carry_place_for(const GameArray<CarryOffset, kCharacters>& table);
// One tick of a glued carry: the push-apart off, him placed again.
void carry_glue(i32 dx, i32 dy);
// One tick of a carry by velocity: the push-apart off, my velocities and gravity lent to him.
void carry_lend();
// Hands him to `reaction`, the one that makes him fall.
void carry_release(u32 reaction);

// The bike kick's victim: the hit counted, the kick recorded as his last hit, then he waits
// until the kicker's action word changes.
VZ_DECLARE(bike_kicked);

}  // namespace vz
