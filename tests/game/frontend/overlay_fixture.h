// Fixture for the match overlay: the generated misc art installed where the game's frame
// references point (the effects' fixture), the overlay's process kinds declared, a round being
// fought with player 1 playing and player 2 not, and helpers that start overlay processes and
// read back their objects.
#pragma once

#include <vector>

#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/powerbars.h"
#include "game/frontend/score_art.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/round_services.h"
#include "tests/game/fixtures/fx_fixture.h"

namespace vz::test {

class OverlayTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    frontend_kinds();
    winner_status.set(0);
    p1_state.set(1);
    p2_state.set(0);
    f_aggressor.set(0);
    f_recover.set(0);
    f_agg_delay.set(0);
    vz::tick.set(1);
  }

  // Starts overlay process `at` and runs the pass that first runs it.
  static u32 run_proc(u32 at) {
    const u32 p = start(kOverlayProcId, at);
    tick();
    return p;
  }
  static void ticks(u32 n) {
    for (u32 i = 0; i < n; ++i) tick();
  }
  // The second list's objects showing frame `f` of the overlay art.
  static std::vector<u32> showing(u32 f) {
    std::vector<u32> out;
    for (u32 o : list(objlst2.addr()))
      if (obj(o).oshape == score_frame(f)) out.push_back(o);
    return out;
  }
  static std::vector<u32> with_oid(i16 id) {
    std::vector<u32> out;
    for (u32 o : list(objlst2.addr()))
      if (obj(o).oid == id) out.push_back(o);
    return out;
  }
};

}  // namespace vz::test
