#include "game/kernel/stand_ins.h"

#include "game/fighters/arena_moves.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/block_reactions.h"
#include "game/fighters/bosses.h"
#include "game/fighters/drone.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/frontend/minigame.h"
#include "game/finishing/finishing.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/round_services.h"
#include "game/kernel/stationary_services.h"
#include "game/specials/move_lists.h"

namespace vz {

// The stand-ins no service header names.

// Empty: every routine the fake files stood in for is built. A new stand-in gets its fake file
// and its line in a table here.
std::span<const StandIn> stand_ins() { return {}; }

}  // namespace vz
