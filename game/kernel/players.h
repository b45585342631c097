// A way to reach either player's cells by number. The cells themselves are the per-player
// blocks of game/data/vars.h.
#pragma once

#include <cstddef>

#include "game/data/vars.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"

namespace vz {

constexpr u32 kQueueSlots = 20;

#pragma pack(push, 1)
// A switch queue: the slot to write next, then a ring of entries (code << 16 | tick).
struct SwitchQueue {
  u32 next;
  u32 ring[kQueueSlots];
};
#pragma pack(pop)
static_assert(sizeof(SwitchQueue) == kSwitchQueueBytes);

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
