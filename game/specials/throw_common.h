// Throws: two fighter processes in one choreography. The thrower's control process runs the
// throw of its character; the victim's process is taken over at once and parked in
// flipped_pause, where it waits while the thrower's action word stays at the thrown value. The
// thrower plays its grab, then a paired animation that steps both bodies frame by frame, and at
// the release restarts the victim in a thrown routine that flies him, takes the energy and lands
// him. This file holds the two dispatch tables, the common starts, the hand-over, the parking,
// the grab, the throw sounds, the per-thrower tables and the victim routines several throws share.
// The throws of single fighters are found by name in the tables.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kAirSlamRows = 35;
// The thrower's grab and paired animation.
constexpr u32 kAniGrab = 35;
// The effect a game-flag code asks for on every ground throw, and that flag.
constexpr u32 kFxThrowFlag = 50, kThrowFxGameflag = 0x4;
// Push-apart pauses the starts leave.
constexpr i16 kGroundThrowNoRepell = 64, kAirThrowNoRepell = 48;

// By thrower character id: the ground throw and the air throw.
extern const GameArray<u32, kCharacters> body_slam_table;
extern const GameArray<u32, kAirSlamRows> air_slam_table;
const char* body_slam_name(u32 ch);
const char* air_slam_name(u32 ch);
// By thrower id: the victim's animation that shows him thrown by that thrower, and the damage of
// the table-driven landings.
extern const GameArray<i16, kCharacters> thrown_ani_table;
extern const GameArray<i16, kCharacters> throw_damage_table;

// Jumped to by the thrower's process (rA8 its object), with the starter's continuation on the
// process stack: its character's throw. An id outside the table, or a row that would park the
// thrower (the bosses throw through their own routines), continues at reaction_exit.
VZ_DECLARE(do_body_slam);  // (declared with the fighter services too)
VZ_DECLARE(do_air_slam);

// Plain calls on the thrower's registers.
// -> rA9 my animation 35, rA10 the victim's object, rA11 his thrown-by script; victim parked.
void body_slam_init();
void body_slam_init_clone();
// rA9 my animation number in my second table, rA11 his in his first -> as body_slam_init.
void air_slam_init();
// rA0 action value: my action word, and the victim parked waiting on it.
void xfer_him_to_flipped_pause();
inline void xfer_him_to_flipped_pause(u32 act) {
  rA0 = act;
  xfer_him_to_flipped_pause();
}
// rA7 victim routine, rA11 his script: the victim restarts there with that script.
void xfer_to_thrown();
inline void xfer_to_thrown(u32 routine) {
  rA7 = routine;
  xfer_to_thrown();
}
void throw_voice();
void throw_grunt();

// The parked victim's process body (entered through a take-over); it waits at
// flipped_pause_wait (fighter_services.h).
VZ_DECLARE(flipped_pause);
// jsrp: rA0 ticks a frame: part 1 of my animation 35.
VZ_DECLARE(grab_animation);
#define VZ_GRAB_ANIMATION(ticks)     \
  do {                               \
    ::vz::rA0 = (ticks);             \
    VZ_JSRP(::vz::a_grab_animation); \
  } while (0)
// Plain call (through calla_for_him): the lying frame of the fighter's knock-down.
VZ_DECLARE(lie_flat_frame);

// Victim routines.
void thrown_thud();
VZ_DECLARE(thrown_thud_bounce);
VZ_DECLARE(thrown_thud_bounce_a10);  // rA10 damage (0: none)
inline Flow thrown_thud_bounce_a10(u32 damage) {
  rA10 = damage;
  return Flow::to(a_thrown_thud_bounce_a10);
}
VZ_DECLARE(thrown_by_nj);
VZ_DECLARE(thrown_by_quilla);
VZ_DECLARE(thrown_by_tavro);

}  // namespace vz
