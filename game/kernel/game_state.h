// Game-flow cells that the frame loop reads or resets at every start and restart, and the
// phases of `gstate` (game/data/vars.h) it tests.
#pragma once

#include "game/data/vars.h"
#include "host/machine/image.h"

namespace vz {

enum GameState : i16 {
  kStateAttractLoad = 0,  // attract mode loading; also a sound request's hold
  kStateAttract = 1,
  kStateFighting = 2,
  kStateWarmRestart = 8,
  kStateVersus = 9,
  kStateCodeEntry = 0x13,
  kStateModeSelect = 0x14,
};

extern const GameVar<u32> map_start;  // current ladder, 0 = none
extern const GameVar<i16> map_position;
extern const GameVar<i16> mode_of_play;
extern const GameVar<i16> f_inversus;

}  // namespace vz
