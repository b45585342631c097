// Two computer opponents in a started round on the generated art, for the soak test and the
// fight-tick benchmark: no round flow, only the two fighters' processes and the display pass.
#pragma once

#include <set>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "host/machine/machine.h"
#include "tests/game/fixtures/generated_bank.h"

namespace vz {

VZ_DECLARE(setup_players);

namespace test {

// With `human_p1` player 1's fighter is a player's (his control reads the switch word) instead.
inline void start_computer_fight(i16 c1, i16 c2, i16 difficulty, u32 seed, bool human_p1 = false) {
  machine_boot();
  clear_stack_floors();
  declare_kind<FighterData>(1);
  declare_kind<FighterData>(2);
  declare_kind<GameProcData>(kGameProcId);
  pinit();
  oinit();
  dlists.set(dlists_bogus.addr());
  ground_y.set(200);
  left_edge.set(0);
  right_edge.set(400);
  gstate.set(kStateFighting);
  p1_char.set(c1), p2_char.set(c2);
  p1_state.set(human_p1 ? 1 : 0), p2_state.set(0);
  mode_of_play.set(2);
  diff.set(difficulty);
  rand_state.set(0, seed);
  rand_state.set(1, ~seed);
  std::set<int> banks{id_table.get(static_cast<u32>(c1)), id_table.get(static_cast<u32>(c2))};
  for (int b : banks) load_generated_bank(b);
  rA13 = active.addr();
  rA1 = kGameProcId;
  rA7 = a_wait_forever;
  rA8 = rA9 = rA10 = rA11 = 0;
  getprc();
  rA13 = rA0;
  call(a_setup_players);
  for (u32 i = 0; i < 2; ++i) player(i).bar.set(kBarFull);
  switch_word.set(~0u);
  switch2.set(~0u);
  f_start.set(1);
}

// One tick of the fight: every process, then the display pass.
inline void computer_fight_tick() {
  dispatch_checked();
  display();
}

}  // namespace test
}  // namespace vz
