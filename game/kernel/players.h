// The per-player cells the kernel reads and writes, and a way to reach either player's by
// number. The fighters' objects, shapes and x velocities are shared game variables
// (game/data/vars.h).
#pragma once

#include <cstddef>

#include "game/data/vars.h"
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
#pragma pack(pop)
static_assert(sizeof(SwitchQueue) == 84);

using QueueCell = GameArray<u8, sizeof(SwitchQueue)>;

extern const GameVar<i16> p1_state, p2_state;        // 1: a human plays this side
extern const GameVar<u32> p1_button, p2_button;      // current button table
extern const GameVar<u32> p1_proc, p2_proc;          // the fighter's control process
extern const GameVar<i16> p1_char, p2_char;          // character id
extern const GameVar<i16> p1_bar, p2_bar;            // power bar, full at 166
extern const GameVar<i16> p1_turbo, p2_turbo;        // run meter 0..48
extern const GameVar<i16> p1_perfect, p2_perfect;
extern const GameVar<i16> p1_matchw, p2_matchw;
extern const GameVar<u32> p1_map, p2_map;
extern const GameVar<i16> p1_dont_raise, p2_dont_raise;  // frames before the run meter refills
// Switch queues: button closures, stick closures, button openings, stick openings.
extern const QueueCell p1_bcq, p1_jcq, p1_boq, p1_joq;
extern const QueueCell p2_bcq, p2_jcq, p2_boq, p2_joq;

// One player's cells.
struct Player {
  const GameVar<i16>& state;
  const GameVar<u32>& obj;
  const GameVar<u32>& button;
  const GameVar<u32>& proc;
  const GameVar<i16>& bar;
  const GameVar<i16>& turbo;
  const GameVar<i16>& dont_raise;
  const QueueCell& bcq;
  const QueueCell& jcq;
  const QueueCell& boq;
  const QueueCell& joq;
};

// Player `i` (0 = player 1, 1 = player 2).
const Player& player(u32 i);

inline SwitchQueue& switch_queue(const QueueCell& q) { return view<SwitchQueue>(q.addr()); }

}  // namespace vz
