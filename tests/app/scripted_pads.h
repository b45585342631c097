// Pads of a scripted game: attract mode for 400 frames, Start on player 1, a face button on
// mode select (the normal game), then both players fight: punches, kicks and walking.
#pragma once

#include "app/recording.h"

namespace vz::test {

inline app::Recording attract_then_fight(u32 frames) {
  app::Recording r;
  for (u32 i = 0; i < frames; ++i) {
    u32 p1 = 0, p2 = 0;
    if (i >= 400 && i < 404) p1 |= 0x0800;
    if (i >= 440 && i < 444) p1 |= 0x0010;
    if (i > 460) {
      p1 |= (i % 17 < 2 ? 0x0080u : 0) | (i % 23 < 2 ? 0x0010u : 0) |
            ((i / 40) % 3 == 1 ? 0x2000u : 0);
      p2 |= (i % 19 < 2 ? 0x0040u : 0) | ((i / 50) % 4 == 2 ? 0x8000u : 0);
    }
    r.pads.push_back(p1 | p2 << 16);
  }
  return r;
}

}  // namespace vz::test
