// The block reactions: what a blocked strike does to the blocker (sound, shake, push, the block
// pose rocked for a few rounds) and where he goes on (blocking again, or stumbling back when the
// strike broke his block), with the corner and edge hooks that keep an attacker from pinning a
// blocker against the arena's edge. All run in the blocker's process (rA13, object rA8).
#pragma once

#include "game/fighters/reactions.h"
#include "host/machine/code.h"

namespace vz {

constexpr u32 kAniDuckBlockRock = 6, kAniBlockRock = 12;
constexpr u32 kBlockRows = 23;

// One row of the block reactions: what the body does before and after the block start.
enum class BlockSound : u8 { none, small_before, big_before, small_after, big_after };
enum class BlockShake : u8 { none, before4, after4, after6 };
enum class BlockHook : u8 { none, corner0, counted1, counted3, edge_push };
enum class BlockEnd : u8 { block_loop, stumble, shred };
struct BlockRow {
  const char* name;
  BlockSound sound;
  BlockShake shake;
  BlockHook hook;
  u32 push;         // 16.16 away from the attacker; 0: none
  u32 push_ducked;  // a crouching blocker's push, when it differs (0: the same)
  u8 rounds, delay;
  BlockEnd end;
};
// The rows by routine, in the order of block_rows() (slot numbers in block_slot_of_row).
const BlockRow& block_row(u32 i);
u32 block_slot_of_row(u32 i);

// rA9 = 6 when the blocker crouches, else 12 (plain call).
void get_block_ani_offset();

// The block-loop ending: counters cleared, back to normal, into the computer's post-block
// decision or the human's crouching or standing block loop (a jump).
VZ_DECLARE(post_escape_block);
// rA1 threshold: the corner test with the reaction tally standing in for the hit counter.
VZ_DECLARE(block_corner_routine);
// Near the edge: the attacker pushed away at rA1 (taken over at rA7 first when not 0); else the
// blocker itself pushed away (plain call).
VZ_DECLARE(edge_push_apart);
// Hooks a block start runs (plain calls).
VZ_DECLARE(block_corner_hook);  // counted corner test, threshold 1
VZ_DECLARE(punch_corner_hook);  // counted corner test, threshold 3
VZ_DECLARE(edge_push_hook);     // edge push, 3 px a tick both ways
VZ_DECLARE(corner_hook_0);      // the corner rule with threshold 0
// The rocking (entered with jsrp): rA9 animation, rA10 rounds, rA11 ticks a step.
VZ_DECLARE(block_rock);
// A computer blocker's decision after a block.
VZ_DECLARE(d_post_block);

}  // namespace vz
