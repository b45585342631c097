// The sub-bosses Vorth (32) and Wepuru (30): their decision loops, the strikes and picks they
// share, the psycho jump, and the counter handlers of the category table they share with the
// final boss. Every move runs in the boss's fighter process and ends in reaction_exit.
#pragma once

#include "game/fighters/bosses.h"
#include "host/machine/code.h"

namespace vz {

// The strikes (the loops and the shared counter handlers start them).
VZ_DECLARE(boss_strike_a);
VZ_DECLARE(boss_strike_b);
VZ_DECLARE(boss_big_strike);
// The picks: a grab or a throw, or the fallback strike against a boss or while grisked.
VZ_DECLARE(vorth_grab_pick);
VZ_DECLARE(vorth_throw_pick);
VZ_DECLARE(wepuru_grab_pick);
VZ_DECLARE(wepuru_throw_pick);
VZ_DECLARE(boss_psycho_jump);
// Wepuru's loop from the psycho check on (a grisked stomp answer goes on there).
VZ_DECLARE(wepuru_ai_walk);

// The sub-bosses' walk-up waits: rC = his height above his ground is below 40 / below 3.
VZ_DECLARE(q_is_he_below_40);
VZ_DECLARE(q_is_he_below_3);

// Plain calls that leave their caller when they fire: the sub-bosses' projectile, the psycho
// jump, Wepuru's roar.
void boss_fireball_check();
void boss_psycho_check();
void wepuru_roar_check();

// The counter handlers' strike-watch roll (rC kept): 75 per mille while the boss dominates,
// else the strike-watch chance of the ladder order.
bool boss_watch_roll();
// The answers by own id (25, 30, 32) the shared handlers end in.
VZ_DECLARE(boss_near_answer);
VZ_DECLARE(boss_far_answer);

}  // namespace vz
