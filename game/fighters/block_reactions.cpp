// The block reactions as one table of their columns, read by one body; the rocking tail, the two
// endings and the corner and edge hooks.
#include "game/fighters/block_reactions.h"

#include "game/fighters/control.h"
#include "game/fighters/reactions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

using S = BlockSound;
using K = BlockShake;
using H = BlockHook;
using E = BlockEnd;

constexpr u32 kPx2 = 0x20000, kPx3 = 0x30000, kPx4 = 0x40000, kPx5 = 0x50000, kPx6 = 0x60000;
constexpr u32 kShake4 = 0x40004, kShake6 = 0x60006;
constexpr u32 kShredRounds = 12, kShredDelay = 2;
constexpr u32 kShredFar = 112, kStopWhenFar = 0x10000;
constexpr u32 kBreakStumble = 0x40000;
constexpr u32 kCharSquat = 11;  // counts as crouching in his crouching-block frames

// By row: name, sound, shake, hook, push, crouching push, rounds, delay, ending.
constexpr BlockRow kRows[kBlockRows] = {
    {"b_tap_corner", S::small_before, K::none, H::none, 0, 0, 3, 2, E::block_loop},
    {"b_big_shake", S::big_before, K::after4, H::none, kPx2, 0, 3, 2, E::block_loop},
    {"b_heavy_corner", S::big_before, K::before4, H::corner0, kPx4, 0, 4, 2, E::block_loop},
    {"b_edge_push", S::small_before, K::none, H::edge_push, 0, 0, 2, 2, E::block_loop},
    {"b_shake", S::none, K::after4, H::none, kPx2, 0, 3, 2, E::block_loop},
    {"b_corner", S::none, K::none, H::none, 0, 0, 3, 2, E::block_loop},
    {"b_big_shake_corner", S::big_before, K::after4, H::counted1, kPx2, 0, 3, 2, E::block_loop},
    {"b_double_shake", S::big_after, K::before4, H::counted1, kPx4, 0, 3, 2, E::block_loop},
    {"b_slide", S::small_after, K::none, H::counted1, kPx2, 0, 3, 2, E::block_loop},
    {"b_heavy_slide", S::big_after, K::none, H::counted1, kPx5, 0, 3, 2, E::block_loop},
    {"b_heavy_push", S::big_after, K::none, H::counted1, kPx4, 0, 3, 2, E::block_loop},
    {"b_tap", S::small_before, K::none, H::none, 0, 0, 3, 2, E::block_loop},
    {"b_punch", S::small_before, K::none, H::counted3, kPx2, 0, 3, 2, E::block_loop},
    {"b_double_shake_long", S::big_after, K::before4, H::counted1, kPx5, 0, 4, 3, E::block_loop},
    {"b_break", S::big_after, K::after6, H::none, kPx6, 0, 3, 2, E::stumble},
    {"b_lo_punch", S::small_before, K::none, H::counted3, kPx3, kPx5, 3, 2, E::block_loop},
    {"b_big_corner", S::big_before, K::none, H::none, 0, 0, 1, 2, E::block_loop},
    {"b_shred", S::none, K::none, H::none, kPx2, 0, kShredRounds, kShredDelay, E::shred},
    {"b_break_corner", S::big_after, K::after6, H::corner0, kPx6, 0, 3, 2, E::stumble},
    {"b_break_quiet", S::none, K::none, H::none, 0, 0, 3, 2, E::stumble},
    // The light, the heavy and the edge blocks of the close strikes (no row strikes into them
    // today): a tap pushed back, a shaken heavy block, a tap that clears the edge.
    {"b_nudge", S::small_before, K::none, H::counted1, kPx2, 0, 2, 2, E::block_loop},
    {"b_heavy_shake", S::big_after, K::after4, H::counted1, kPx3, 0, 4, 2, E::block_loop},
    {"b_edge_tap", S::small_before, K::none, H::edge_push, 0, 0, 3, 2, E::block_loop},
};
constexpr u8 kRowSlots[kBlockRows] = {0,  1,  2,  3,  4,  5,  6,  7,  10, 11, 15, 16,
                                      17, 18, 21, 23, 24, 25, 26, 27, 9,  14, 22};

FighterData& me() { return fighter(rA13); }

void sound(S s, bool after) {
  const bool small = s == S::small_before || s == S::small_after;
  const bool big = s == S::big_before || s == S::big_after;
  const bool is_after = s == S::small_after || s == S::big_after;
  if (is_after != after) return;
  if (small) rsnd_small_block();
  if (big) rsnd_big_block();
}

u32 hook_address(H h) {
  switch (h) {
    case H::corner0: return a_corner_hook_0;
    case H::counted1: return a_block_corner_hook;
    case H::counted3: return a_punch_corner_hook;
    case H::edge_push: return a_edge_push_hook;
    case H::none: break;
  }
  return 0;
}

// Character 11's crouching-block frames: the words of his animation 6.
bool in_squat_block_frame() {
  KeepRegs keep{rA9};
  get_char_ani(kAniDuckBlockRock);
  bool found = false;
  for (u32 a = rA9; a && rd32(a) != 0 && !found; a += 4) found = rd32(a) == obj(rA8).oshape;
  return found;
}

}  // namespace

const BlockRow& block_row(u32 i) { return kRows[i % kBlockRows]; }
u32 block_slot_of_row(u32 i) { return kRowSlots[i % kBlockRows]; }

void get_block_ani_offset() {
  KeepRegs keep{rA0};
  am_i_short();
  bool low = rC != 0;
  if (!low && obj(rA8).ochar == kCharSquat) low = in_squat_block_frame();
  rA9 = low ? kAniDuckBlockRock : kAniBlockRock;
}

VZ_DECLARE(block_reaction_body);
VZ_DECLARE(block_stumble_ending);

// rA10 = the row. Everything up to the rocking, which the ending follows.
VZ_ROUTINE(block_reaction_body) {
  VZ_BEGIN(block_reaction_body);
  {
    const BlockRow& r = block_row(rA10);
    if (r.shake == K::before4) reaction_shake(kShake4);
    sound(r.sound, false);
    rA5 = rA6 = 0;
    rA7 = hook_address(r.hook);
    call(a_reaction_dispatch_tail);
    sound(r.sound, true);
    if (r.shake == K::after4) reaction_shake(kShake4);
    if (r.push) {
      rA0 = r.push;
      if (r.push_ducked) {
        am_i_short();
        if (rC) rA0 = r.push_ducked;
      }
      away_x_vel();
    }
    if (r.shake == K::after6) reaction_shake(kShake6);
    rA10 = r.rounds;
    rA11 = r.delay;
    if (r.end == E::shred) {
      rA9 = kAniBlockRock;
      rA11 |= kStopWhenFar;
      return jsrp(a_block_rock, a_post_escape_block);
    }
    if (r.end == E::stumble) {
      rA9 = kAniBlockRock;
      return jsrp(a_block_rock, a_block_stumble_ending);
    }
    get_block_ani_offset();
    return jsrp(a_block_rock, a_post_escape_block);
  }
}

#define VZ_BLOCK_ROW(name, row)     \
  VZ_ROUTINE(name) {                \
    VZ_BEGIN(name);                 \
    rA10 = row;                     \
    VZ_JUMP(a_block_reaction_body); \
  }
VZ_BLOCK_ROW(b_tap_corner, 0)
VZ_BLOCK_ROW(b_big_shake, 1)
VZ_BLOCK_ROW(b_heavy_corner, 2)
VZ_BLOCK_ROW(b_edge_push, 3)
VZ_BLOCK_ROW(b_shake, 4)
VZ_BLOCK_ROW(b_corner, 5)
VZ_BLOCK_ROW(b_big_shake_corner, 6)
VZ_BLOCK_ROW(b_double_shake, 7)
VZ_BLOCK_ROW(b_slide, 8)
VZ_BLOCK_ROW(b_heavy_slide, 9)
VZ_BLOCK_ROW(b_heavy_push, 10)
VZ_BLOCK_ROW(b_tap, 11)
VZ_BLOCK_ROW(b_punch, 12)
VZ_BLOCK_ROW(b_double_shake_long, 13)
VZ_BLOCK_ROW(b_break, 14)
VZ_BLOCK_ROW(b_lo_punch, 15)
VZ_BLOCK_ROW(b_big_corner, 16)
VZ_BLOCK_ROW(b_shred, 17)
VZ_BLOCK_ROW(b_break_corner, 18)
VZ_BLOCK_ROW(b_break_quiet, 19)
VZ_BLOCK_ROW(b_nudge, 20)
VZ_BLOCK_ROW(b_heavy_shake, 21)
VZ_BLOCK_ROW(b_edge_tap, 22)
#undef VZ_BLOCK_ROW

// rA9 animation, rA10 rounds, rA11 ticks a step (low half; a high half of 1 ends the rounds
// early once the attacker is more than 112 px away): the animation from its second word, two
// frames forward and back again each round; then standing still. Entered with jsrp.
VZ_ROUTINE(block_rock) {
  VZ_BEGIN(block_rock);
  get_char_ani();
  rA9 += 4;
  for (; rA10; --rA10) {
    do_next_a9_frame();
    VZ_SLEEP(rA11 & 0xFFFF);
    do_next_a9_frame();
    VZ_SLEEP(rA11 & 0xFFFF);
    if (rA11 >> 16) {
      get_x_dist();
      if (rA3 > kShredFar) break;
    }
    rA9 -= 8;
  }
  call(a_stop_me);
  VZ_RETS;
}

VZ_ROUTINE(block_stumble_ending) {
  VZ_BEGIN(block_stumble_ending);
  return stumble_back_vel(kBreakStumble);
}

VZ_ROUTINE(post_escape_block) {
  VZ_BEGIN(post_escape_block);
  zero_my_p_hit();
  me().preactn = 0;
  back_to_normal();
  if (!(me().pflags & kFlagHuman)) VZ_JUMP(a_d_post_block);
  am_i_short();
  VZ_JUMP(rC ? a_joy_duck_block_loop : a_joy_block_loop);
}

VZ_ROUTINE(block_corner_routine) {
  VZ_BEGIN(block_corner_routine);
  {
    // The corner rule counts hits; a block counts the blocks chained since the last finished.
    const u8 hits = me().phitcnt;
    me().phitcnt = me().preactn;
    call(a_avoid_corner_trap);
    me().phitcnt = hits;
  }
  VZ_END;
}

VZ_ROUTINE(block_corner_hook) {
  VZ_BEGIN(block_corner_hook);
  rA1 = 1;
  call(a_block_corner_routine);
  VZ_END;
}

VZ_ROUTINE(punch_corner_hook) {
  VZ_BEGIN(punch_corner_hook);
  rA1 = 3;
  call(a_block_corner_routine);
  VZ_END;
}

VZ_ROUTINE(edge_push_apart) {
  VZ_BEGIN(edge_push_apart);
  {
    const u32 his_speed = rA1;
    // The edge test answers 4 px a tick in rA0: that is the blocker's own push.
    am_i_close_to_edge();
    if (rC) {
      if (rA7) takeover_him();
      rA0 = his_speed;
      away_x_vel_him();
    } else {
      away_x_vel();
    }
  }
  VZ_END;
}

VZ_ROUTINE(edge_push_hook) {
  VZ_BEGIN(edge_push_hook);
  rA0 = rA1 = 0x30000;
  rA7 = 0;
  call(a_edge_push_apart);
  VZ_END;
}

}  // namespace vz
