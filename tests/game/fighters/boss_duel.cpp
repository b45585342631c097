/*
 * Prepares a duel for a boss test and records which watched routine runs first. Call ready_boss
 * before watch, because it starts by undoing earlier watches and ends by clearing the recorded
 * name. The name and the rA10 copy are globals, so they outlive a single fixture.
 */
#include "tests/game/fighters/boss_duel.h"

#include "game/data/vars.h"
#include "game/fighters/drone.h"
#include "game/fighters/reactions.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/switches.h"

namespace vz::test {

std::string boss_seen;
u32 boss_seen_a10 = 0;

VZ_ROUTINE(boss_seen_here) {
  VZ_BEGIN(boss_seen_here);
  // Later entries change nothing, so the name and rA10 come from the same entry.
  if (boss_seen.empty()) {
    boss_seen = last_entered();
    boss_seen_a10 = rA10;
  }
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(boss_rets) {
  VZ_BEGIN(boss_rets);
  VZ_RETS;
}

VZ_ROUTINE(boss_never) {
  VZ_BEGIN(boss_never);
  rC = 0;
  VZ_END;
}

VZ_ROUTINE(boss_host) {
  VZ_BEGIN(boss_host);
  rA10 = 40;
  rA11 = a_boss_never;
  VZ_JSRP(a_stance_wait_yes);
  VZ_JUMP(a_wait_forever);
}

void BossDuel::restore() {
  // Substituting a routine with itself puts the real one back.
  for (u32 r : watched_) substitute_routine(r, r);
  watched_.clear();
}

// A replacement other than the default leaves seen() at "nothing" unless it writes boss_seen
// itself.
void BossDuel::watch(std::initializer_list<u32> routines, u32 with) {
  for (u32 r : routines) {
    substitute_routine(r, with);
    watched_.push_back(r);
  }
}

void BossDuel::ready_boss(i16 id) {
  restore();
  fresh();
  for (u32 n : {1u, 2u, 3u, 12u, 28u, 30u, 32u, 33u}) animation(n, {2, 1, 1, 1});
  fd(0).pflags = 0;  // the boss is the computer
  od(0).ochar = id;
  od(1).ochar = 5;
  for (u32 i = 0; i < 2; ++i) {
    od(i).osizey = 120;
    od(i).oanioffy = 120;
    l_norb_flash.set(i, 0);
  }
  for (u32 i = 0; i < kHitQueueWords; ++i) p1_hitq.set(i, 0);
  diff.set(5);
  ladder.set(0);
  c_wep_dummy.set(0);
  left_edge.set(-1000);
  right_edge.set(1000);
  winner_status.set(0);
  p1_matchw.set(0);
  p2_matchw.set(0);
  boss_seen.clear();
}

}  // namespace vz::test
