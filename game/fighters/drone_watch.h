// The computer opponent's watch on the opponent: each tick its loops hand d_beware their place;
// a new action word of his that the drone has a counter for leaves the loop for a handler, which
// starts a counter-move or gives up and puts the loop back where it was.
#pragma once

#include "game/fighters/drone.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// By the drone's own fighter id: the address of its category table (8 u32 by action category,
// each an action table or 0). An action table is u32 handler addresses by action index (0: no
// counter); the word before its first entry holds how many entries it has.
extern const GameArray<u32, kCharacters> beware_table;
extern const GameArray<u32, 8> beware_categories;  // every ordinary fighter's
// The bosses' own: Drelmo's, and the one the other three share.
extern const GameArray<u32, 8> drelmo_catagory_table;
extern const GameArray<u32, 8> vo_catagory_table;
// The handler the drone has for action word `w` (0: none): the lookup is bounded by the table.
u32 beware_handler(u32 category_table, u16 w);

// Per-mille chances (and the repeat count) by difficulty.
extern const GameArray<i16, kDiffLevels> drone_react_chances;
extern const GameArray<i16, kDiffLevels> drone_repeat_chances;
extern const GameArray<i16, kDiffLevels> drone_repeats_needed;
extern const GameArray<i16, kDiffLevels> drone_zap_answer_chances;
extern const GameArray<i16, kDiffLevels> drone_getup_chances;
extern const GameArray<i16, kDiffLevels> drone_antiflip_chances;
// By own fighter id: what answers the opponent flipping at the drone (0: nothing).
extern const GameArray<u32, kCharacters> drone_antiflip_moves;

// Puts the interrupted loop back: rA10, rA11 and its place as d_beware saved them.
VZ_DECLARE(return_to_beware);
// Forgets the answered word (so it is seen again), then return_to_beware.
VZ_DECLARE(d_forget);

// rA1 = action word -> rA3 = how many words of the drone's hit queue equal it; rA2 kept.
void count_q_repeats();
inline void count_q_repeats(u32 question) {
  rA1 = question;
  count_q_repeats();
}
// The roll every handler may ask: rC yes.
void drone_react_chance();
// The outcome of drone_repeat_counter on word `w`: ignore it, or its no or yes branch.
enum class Repeat { kIgnore, kNo, kYes };
Repeat drone_repeat(u16 w);
// drone_repeat_counter on word `w`: continues at `no`, `yes`, or back in the loop.
Flow drone_repeat_counter(u16 w, u32 no, u32 yes);

// The opponent's projectile: rA0 its process, rZ = 0; none: rZ = 1.
void get_his_proj_proc();
VZ_DECLARE(q_his_proj_out);
VZ_DECLARE(d_proj_near);
// Process-stack calls: wait up to 32 ticks for his projectile to come out; wait for it to pass.
VZ_DECLARE(wait_proj_spawn);
VZ_DECLARE(wait_proj_pass);

// The counter blocks the handlers build on.
VZ_DECLARE(d_duck_under);
VZ_DECLARE(d_duck_hold_proj);
VZ_DECLARE(d_jump_proj);
VZ_DECLARE(d_duck_wait);
VZ_DECLARE(d_duck_upper);
VZ_DECLARE(d_wait_attack);

}  // namespace vz
