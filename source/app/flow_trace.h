// A developer's view of the game flow: one line each time the game state, the round or a
// player's round wins change, and when the round clock runs out, so a scripted run can be
// followed (and checked) without a screen. The lines read
//   flow   1234 state 0x02 round 1 clock 00 bars 120 146 wins 0 0
// with the frame number first, as the hash lines number them.
#pragma once

#include <cstdio>

#include "source/machine/types.h"

namespace vz::app {

class FlowTrace {
 public:
  explicit FlowTrace(std::FILE* out) : out_(out) {}
  // Called once a frame pass with its number; writes a line when something above changed.
  void frame(u32 number);

 private:
  struct Seen {
    i16 state = -1, round = -1, wins1 = -1, wins2 = -1;
    bool time_out = false;
    bool operator==(const Seen&) const = default;
  };
  std::FILE* out_;
  Seen last_;
};

}  // namespace vz::app
