// FAKE: stands in for the bosses' counter-move tables, under their real names, until the bosses
// land: every category is left at 0, so a boss answers nothing the opponent does.
#include "game/fighters/drone_watch.h"

namespace vz {

const GameArray<u32, 8> drelmo_catagory_table{"drelmo_catagory_table"};
const GameArray<u32, 8> vo_catagory_table{"vo_catagory_table"};

}  // namespace vz
