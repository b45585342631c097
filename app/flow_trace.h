// A developer's view of the game flow: one line each time the game state, the round or a
// player's round wins change, and when the round clock runs out, so a scripted run can be
// followed (and checked) without a screen. The lines read
//   flow   1234 state 0x02 round 1 clock 00 bars 120 146 wins 0 0
// with the frame number first, as the hash lines number them. With fighters traced too, a line
// each time a fighter moves, turns, changes what he does or his bars change:
//   fighter   1234 p1 x 180 y 208 flip 0 action 0x0000 bar 161 turbo 48 p2 x 260 ...
// (x and y in whole world pixels; a player without a fighter reads "p1 none", the bars are his),
// ending with "looks" (each one's character and frame) and "grounds" (each one's ground line: a y
// below it, greater, is under the floor).
#pragma once

#include <cstdio>

#include "host/machine/types.h"

namespace vz::app {

class FlowTrace {
 public:
  explicit FlowTrace(std::FILE* out, bool fighters = false) : out_(out), fighters_(fighters) {}
  // Called once a frame pass with its number; writes a line when something above changed.
  void frame(u32 number);

 private:
  struct Seen {
    i16 state = -1, round = -1, wins1 = -1, wins2 = -1;
    bool time_out = false;
    bool operator==(const Seen&) const = default;
  };
  struct Fighter {
    bool present = false;
    i16 x = 0, y = 0, action = 0, bar = 0, turbo = 0;
    bool flip = false;
    i16 ochar = 0;  // the fighter shown
    u32 shape = 0;  // and his frame

    bool operator==(const Fighter&) const = default;
  };
  void fighters(u32 number);

  std::FILE* out_;
  bool fighters_;
  Seen last_;
  Fighter last_fighters_[2];
  bool fighters_seen_ = false;
};

}  // namespace vz::app
