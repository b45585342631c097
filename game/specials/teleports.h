// Teleports of the body-propelled moves: the fighter leaves the view (up off the top, through an
// edge, into the floor, melting, bursting into parts) and comes back beside the opponent, often
// striking as it comes. Also the placement beside the opponent, the blocked ending the teleport
// slam and the screen-edge teleports share, and the body-part processes of the limb burst.
//
// The small steps every propelled row of this family and of the rushes writes the same way are
// here too (the pk_ helpers, "propelled kit"), so the two files read alike.
#pragma once

#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/regs.h"

namespace vz {

// Process ids of the body parts and of the melt copy.
constexpr u16 kLimbProcId = 0x112, kMeltCopyProcId = 0x120;
// Ticks an inward body part lives: 16 flying in, 3 showing its last picture.
constexpr u32 kLimbInTicks = 19;
// A teleporter comes up this far from the opponent, on the side away from the near world end.
constexpr i32 kTeleportBeside = 84, kTeleportWorldMargin = 128;

// Plain call: places the running fighter's object beside its opponent (84 px, or -84 px when he
// is further than 128 px from both world ends).
void teleport_next_to();
// Plain call: rA8 an object -> rC = 1 when it is at least partly on the screen.
void limb_onscreen_test();

// Jumped to. The blocked ending of the teleports: against the opponent, a small bounce away,
// lands through jump_up_land_jump. The first entry moves 16 px in x (the teleport slam); the
// second clears the mirror flag and moves 16 px against the x velocity (the edge teleports and
// the tackle).
VZ_DECLARE(grisk_tele_blocked);
VZ_DECLARE(grisk_tele_blocked_2);
// The teleport slam's hit sequence; ends the move.
VZ_DECLARE(grisk_hit);
// The screen-edge teleport's per-tick routine inside its flight.
VZ_DECLARE(sctele_calla_1);
// The body parts' processes: flying out (saved rA11 the part 2..8, rA8 its object) and in.
VZ_DECLARE(robo_limb_out);
VZ_DECLARE(robo_limb_in);
// An inward part's last step: the limb burst's fighter waits for the last part to reach it.
VZ_DECLARE_WAKE(limb_in_done);
// The second half of the limb burst (jumped to).
VZ_DECLARE(belvane_implode);

inline FighterData& pk_me() { return fighter(rA13); }
inline void pk_act(i16 a) { pk_me().paction = a; }
// The next frame of rA9 (held on the end word of the script's last part).
void pk_step();
// rA0 kept: the fighter's own sound, an effect, a speed towards / away from him, a rate.
void pk_sound(u32 n);
u32 pk_effect(u32 n);
// The trail (effect 1) behind the mover in palette `palette`; answers its process (0: none).
u32 pk_trail(u32 palette);
void pk_towards(i32 v);
void pk_away(i32 v);
void pk_rate(u32 ticks);
// The strike test of row `row` (rA0 kept) -> contact; rB2 = 1 when blocked.
bool pk_strike(u32 row);
bool pk_he_airborne();
bool pk_he_boss();
void pk_stamp(const GameArray<i16, 2>& stamp_pair);
void pk_stop();
void pk_speed_x(i32 v);  // the recorded x velocity, as set_x_vel
// The recorded x velocity of the player whose object is `o` (what the push-apart copies into
// the object every tick); the object's own for anyone else, 0 for no object.
i32 recorded_x_speed(u32 o);
// Whole-pixel y of my object and my ground level.
inline i32 pk_my_y() { return obj_y(obj(rA8)); }
inline i32 pk_ground_level() { return pk_me().pground; }

}  // namespace vz
