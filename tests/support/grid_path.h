// The way over fighter select's grid, for tests that steer a cursor as a player would.
#pragma once

#include <array>
#include <vector>

#include "game/frontend/fighter_select.h"

namespace vz::test {

// The first move ('R', 'L', 'U', 'D') on a shortest way over the grid from box `from` to box
// `to` (0: there, or no way).
inline char grid_step_towards(u32 from, u32 to) {
  if (from == to) return 0;
  std::array<char, kBoxes> first{};
  std::array<bool, kBoxes> seen{};
  std::vector<u32> queue{from};
  seen[from] = true;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (char dir : {'R', 'L', 'U', 'D'}) {
      const i16 n = box_after(queue[i], dir);
      if (n < 0 || n >= static_cast<i16>(kBoxes) || seen[static_cast<u32>(n)]) continue;
      seen[static_cast<u32>(n)] = true;
      first[static_cast<u32>(n)] = queue[i] == from ? dir : first[queue[i]];
      if (static_cast<u32>(n) == to) return first[to];
      queue.push_back(static_cast<u32>(n));
    }
  }
  return 0;
}

}  // namespace vz::test
