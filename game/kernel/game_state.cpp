/*
 * Defines the game-flow cells, each tied to its game variable by name.
 */
#include "game/kernel/game_state.h"

namespace vz {

const GameVar<u32> map_start{"map_start"};
const GameVar<i16> map_position{"map_position"};
const GameVar<i16> mode_of_play{"mode_of_play"};
const GameVar<i16> f_inversus{"f_inversus"};

}  // namespace vz
