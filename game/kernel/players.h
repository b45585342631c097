// The two per-player blocks: player 1's block, then player 2's directly after it, each field at
// a fixed position because fighter code reaches the other player's field by offset.
#pragma once

#include <cstddef>

#include "source/machine/image.h"
#include "source/machine/memory.h"

namespace vz {

constexpr u32 kQueueSlots = 20;

#pragma pack(push, 1)
// A switch queue: the slot to write next, then a ring of entries (code << 16 | tick).
struct SwitchQueue {
  u32 next;
  u32 ring[kQueueSlots];
};

struct PlayerBlock {
  i16 state;  // 1: a human plays this side
  u16 state_pad;
  u32 shape;
  u32 obj;     // the fighter's display object
  u32 button;  // current button table (10 routines by switch code)
  u32 proc;    // the fighter's control process
  i16 chr;     // character id
  i32 xvel;    // 16.16, applied by the push-apart process
  i16 bar;     // power bar, full at 166
  i16 turbo;   // run meter 0..48
  i16 perfect;
  i16 matchw;
  u32 map;
  i16 dont_raise;  // frames before the run meter refills
  SwitchQueue bcq;  // button closures
  SwitchQueue jcq;  // stick closures
  SwitchQueue boq;  // button openings
  SwitchQueue joq;  // stick openings (never written)
};
#pragma pack(pop)

static_assert(sizeof(SwitchQueue) == 84);
static_assert(offsetof(PlayerBlock, shape) == 4 && offsetof(PlayerBlock, obj) == 8);
static_assert(offsetof(PlayerBlock, button) == 12 && offsetof(PlayerBlock, proc) == 16);
static_assert(offsetof(PlayerBlock, chr) == 20 && offsetof(PlayerBlock, xvel) == 22);
static_assert(offsetof(PlayerBlock, bar) == 26 && offsetof(PlayerBlock, turbo) == 28);
static_assert(offsetof(PlayerBlock, map) == 34 && offsetof(PlayerBlock, dont_raise) == 38);
static_assert(offsetof(PlayerBlock, bcq) == 40 && offsetof(PlayerBlock, joq) == 40 + 3 * 84);
static_assert(sizeof(PlayerBlock) == 376);

extern const GameVar<i16> p1_state, p2_state;
extern const GameVar<u32> p1_shape, p2_shape;
extern const GameVar<u32> p1_obj, p2_obj;
extern const GameVar<u32> p1_button, p2_button;
extern const GameVar<u32> p1_proc, p2_proc;
extern const GameVar<i16> p1_char, p2_char;
extern const GameVar<i32> p1_xvel, p2_xvel;
extern const GameVar<i16> p1_bar, p2_bar;
extern const GameVar<i16> p1_turbo, p2_turbo;
extern const GameVar<i16> p1_perfect, p2_perfect;
extern const GameVar<i16> p1_matchw, p2_matchw;
extern const GameVar<u32> p1_map, p2_map;
extern const GameVar<i16> p1_dont_raise, p2_dont_raise;
extern const GameArray<u8, 84> p1_bcq, p1_jcq, p1_boq, p1_joq;
extern const GameArray<u8, 84> p2_bcq, p2_jcq, p2_boq, p2_joq;

// Player `i`'s block (0 = player 1, 1 = player 2).
inline u32 player_block_addr(u32 i) { return p1_state.addr() + i * sizeof(PlayerBlock); }
inline PlayerBlock& player_block(u32 i) { return view<PlayerBlock>(player_block_addr(i)); }

}  // namespace vz
