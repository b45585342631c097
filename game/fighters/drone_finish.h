// A computer winner's finish: its choice, the finishing moves it walks to, and their distances.
#pragma once

#include "game/fighters/drone.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// drone_long_jump's slots: 0 chooses the finish, the rest stand for good.
extern const GameArray<u32, 8> drone_long_jump_table;
// By the winner's fighter id: where it stands for each finishing move (grimtide: low word the
// first, high word the second).
extern const GameArray<i16, kCharacters> ochar_amicade_distances;
extern const GameArray<i16, kCharacters> ochar_feralux_distances;
extern const GameArray<u32, kCharacters> ochar_grimtide_distances;

VZ_DECLARE(drone_finish_choice);
VZ_DECLARE(non_violent_finish);
VZ_DECLARE(d_background_finish);
VZ_DECLARE(d_give_up);
VZ_DECLARE(d_finish_approach);
VZ_DECLARE(d_wait_dizzy);
VZ_DECLARE(d_finish_uppercut);
VZ_DECLARE(grimtide_align);  // rA0 = the wanted distance (a process-stack call)

// A computer winner's victory pose, rA0 = 0 (a jump).
VZ_DECLARE(drone_long_jump);

}  // namespace vz

// grimtide_align with the wanted distance (rA0) loaded.
#define VZ_GRIMTIDE_ALIGN(distance) VZ_JSRP_WITH(::vz::a_grimtide_align, ::vz::rA0 = (distance))
