// The boss Drelmo: his decision loop, his moves (falling fireball, teleport, tail sweep, leaps,
// kick, punch, grab-and-punch, throw) and the counter handlers of his category table. Every move
// runs in his fighter process and ends in reaction_exit.
#pragma once

#include "game/fighters/bosses.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// The punch: animation, strike, ticks a frame.
extern const GameArray<i16, 3> drelmo_punch_record;
// The loop's fireball chance (per mille) by ladder order.
extern const GameArray<i16, kLadderOrders> drelmo_zap_chances;

// The moves (the human ones start from his button handlers).
VZ_DECLARE(drelmo_joy_zap);
VZ_DECLARE(drelmo_zap);
VZ_DECLARE(drelmo_tele);
VZ_DECLARE(drelmo_sweep);
VZ_DECLARE(drelmo_leap);
VZ_DECLARE(drelmo_long_leap);  // the sweep's leap after a hit
VZ_DECLARE(drelmo_hop_back);
VZ_DECLARE(drelmo_kick);
VZ_DECLARE(drelmo_joy_kick);
VZ_DECLARE(drelmo_punch);
VZ_DECLARE(drelmo_joy_grab_punch);
VZ_DECLARE(drelmo_grab_pick);
VZ_DECLARE(drelmo_grab_punch);
VZ_DECLARE(drelmo_grab_hold);
VZ_DECLARE(drelmo_throw_pick);
VZ_DECLARE(drelmo_slam);  // the throws' own
// Process-stack call: stand while the opponent is airborne, up to 64 ticks.
VZ_DECLARE(swait_land_jsrp);

// The counter handlers of drelmo_catagory_table.
VZ_DECLARE(drelmo_strike_answer);
VZ_DECLARE(drelmo_flip_watch);
VZ_DECLARE(drelmo_plain_block);
VZ_DECLARE(drelmo_travel_watch);
VZ_DECLARE(drelmo_203_answer);
VZ_DECLARE(drelmo_flip_jump_answer);
VZ_DECLARE(drelmo_flip_attack_answer);
VZ_DECLARE(drelmo_wait_answer);
VZ_DECLARE(drelmo_bounce_answer);
VZ_DECLARE(drelmo_close_answer);
// Drelmo's guard roll: 100 per mille while he dominates, else 500 (rC).
bool drelmo_guard_roll();

}  // namespace vz
