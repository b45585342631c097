// Fixture for the end of a game on the fake host: the versus and misc art installed, the
// running game process entering one of the closing screens by jump, the phases `gstate` goes
// through, and readers for the texts and the treasure screen's state.
#pragma once

#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/attract.h"
#include "game/frontend/endings.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "tests/game/fixtures/screen_text.h"
#include "tests/game/frontend/versus_fixture.h"

namespace vz {
VZ_DECLARE(test_enter_ending);
}

namespace vz::test {

class EndingTest : public VersusTest {
 protected:
  void SetUp() override {
    VersusTest::SetUp();
    install_text_art();
  }
  // A one-player game won by player 1 as `ch` at the top of ladder `order`.
  void won_by(i16 ch, i16 order = 3) {
    fresh(false, ch, kFinalBoss);
    ladder.set(order);
    mode_of_play.set(kModeNormal);
    winner_status.set(1);
    gstate.set(kStateGameOver);
    story_index.set(0);
    f_nomercy.set(0);
    f_novel.set(0);
    p1_obj.set(0);
    p2_obj.set(0);
    phases.clear();
  }
  // The game process (id 5) jumps to `at`.
  u32 enter(u32 at) {
    rA10 = at;
    game_ = start(kGameProcId, a_test_enter_ending);
    return game_;
  }
  // One tick, noting the phase.
  void step() {
    tick();
    const i16 s = gstate.get();
    if (phases.empty() || phases.back() != s) phases.push_back(s);
  }
  // Ticks until `done` holds (at most `limit`); answers the ticks run.
  template <typename F>
  u32 until(F done, u32 limit) {
    u32 n = 0;
    while (!done() && n < limit) {
      step();
      ++n;
    }
    return n;
  }
  // Game over has come and gone: attract mode holds the game process.
  bool in_attract() const { return gstate.get() == kStateAttract && processes(kGameProcId) == 0; }
  TreasureData& treasure() { return pdata<TreasureData>(game_); }
  // Texts of id 0x801 in both lists, "TEXT@x,y".
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const std::string& l : list2())
      if (l.find(" id 801") != std::string::npos) out.push_back(l.substr(0, l.find(" id")));
    return out;
  }
  // Holds the chooser's switches (active low) for the next ticks.
  static void hold(u32 side, u32 bits) { (side ? switch2 : switch_word).set(~bits); }

  std::vector<i16> phases;
  u32 game_ = 0;
};

}  // namespace vz::test
