// The reactions of special attacks: projectiles, grabs, body-propelled moves, screams and
// freezes select their own reaction slots, and some moves re-point the victim's process straight
// at one of these routines. Many hold the victim while the attacker keeps an action word (every
// hold polls it and ends when it changes), some move the victim on a path of their own, some
// reach into the attacker's process. The reel-in and the held launch live here too. All run in
// the victim's process (rA13, object rA8) unless said.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Action words only these reactions set.
constexpr i16 kActLevitated = 0x624, kActFlashed = 0x633;
// The attacker's strike word of the bite.
constexpr i16 kBiteStrike = 0x404;
// Animations of the victim: thrown back, lifted (a boss's own lift).
constexpr u32 kAniThrownBack = 67, kAniLifted = 69, kAniBossLifted = 39;
// Process ids: the other side's puddle (slot 118 looks for it), the flash effects, the clone.
constexpr u16 kPuddleP1 = 0x707, kPuddleP2 = 0x807, kCloneP1 = 0x700, kCloneP2 = 0x800;

// The slot's routine of the special-attack reactions, or 0 when the slot is not one of them.
u32 special_reaction_slot(u32 n);

// One byte per player (player 1 first): set by the shock of slot 140.
extern const GameArray<u8, 2> l_vezi_zap_hit;

// Where a body-propelled move's process sleeps while it drags its victim (slot 122 polls it).
VZ_DECLARE_WAKE(zorrin_dragging);
// The reel-in's one-tick step: a netted victim's process waits here while he struggles.
VZ_DECLARE_WAKE(net_struggle);

// Reactions entered directly by special attacks (by jump or restart).
VZ_DECLARE(r_null_speared);
VZ_DECLARE(r_zoom_flipped);  // rA9 the animation or script the victim flies with
VZ_DECLARE(r_pounce2);
VZ_DECLARE(r_bike_kicked_done);
VZ_DECLARE(r_tulvek_finish_slam);
VZ_DECLARE(r_reeled_in);
VZ_DECLARE(r_flash_rebound);  // runs in the attacker's process
// Parts of the reactions other moves may use (entered with jsrp).
VZ_DECLARE(frozen_shiver);
VZ_DECLARE(slam_lift);
VZ_DECLARE(slam_step_drop);
VZ_DECLARE(slam_step_fall);
VZ_DECLARE(slam_step_impact);
VZ_DECLARE(r_tele_punch_wrap);  // flight's tick routine (plain call)

// Services of other parts these reactions use.
VZ_DECLARE(get_his_proj_proc);   // plain call: rA0 his projectile process, rZ = 1 for none
VZ_DECLARE(grisk_ghost_reform);  // the flashed attacker's clone (process 0x700 / 0x800)
VZ_DECLARE(r_bat_bite);          // the victim's side of the bite finishing move

}  // namespace vz
