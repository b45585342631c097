// The game variables the host looks up by name, for tests that run the host without the game:
// the host stops at start-up on a name the program lacks. The game's data variables come from
// the game itself; the rest are declared here as the game declares them. The common sound table
// is left to the tests that play it (they fill it with words of their own).
#include "game/data/vars.h"
#include "host/machine/image.h"

namespace vz::test_game_names {

// Refers to one of the game's data variables (with external linkage, so that the reference is
// kept), so that the linker keeps all of them.
extern const GameSym* const game_data_linked;
const GameSym* const game_data_linked = &gstate;

const GameVar<u32> dlists{"dlists"};
const GameVar<u16> irqskye{"irqskye"};
const GameVar<i16> p1_shadadj{"p1_shadadj"}, p2_shadadj{"p2_shadadj"};
const GameVar<i16> f_game_paused{"f_game_paused"};
const GameVar<i16> f_inversus{"f_inversus"};
const GameVar<i16> tick{"tick"};
const GameArray<u32, 2> rand_state{"rand"};
const GameVar<i16> p1_bar{"p1_bar"}, p2_bar{"p2_bar"};
const GameVar<u32> pMapBase{"pMapBase"};
const GameArray<u32, 44> bg_map_addr{"bg_map_addr"};

}  // namespace vz::test_game_names
