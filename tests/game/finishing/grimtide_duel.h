// The duel the Grimtide scripts are tested on: the winner on the left, `apart` px from his victim,
// both animation tables playing four parts (4, 2, 3 and 2 frames, the first frame carrying a
// palette), the camera free to move.
#pragma once

#include <memory>

#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/finishing/finishing.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/duel_fixture.h"

namespace vz::test {

class GrimtideDuel : public DuelTest {
 protected:
  void fresh(i16 winner, i16 victim, i32 apart = 60) {
    reset_duel();
    bank_ = std::make_unique<ArtBank>(false, 3, 0x1000);
    ScriptWriter w;
    w.word(bank_->numbered(1, 33))
        .word(bank_->numbered(2))
        .word(bank_->numbered(3))
        .word(bank_->numbered(4))
        .word(0);
    w.word(bank_->numbered(5)).word(bank_->numbered(6)).word(0);
    w.word(bank_->numbered(7)).word(bank_->numbered(8)).word(bank_->numbered(9)).word(0);
    w.word(bank_->numbered(10)).word(bank_->numbered(11)).word(0);
    TestAnitab first, second;
    first.fill(w.start());
    first.use_for_all();
    second.fill(w.start());
    second.use_for_all(true);
    for (u32 i = 0; i < fighter_ids.count(); ++i) fighter_ids.set(i, -1);
    od(0).ochar = winner;
    od(1).ochar = victim;
    set_obj_x(od(1), obj_x(od(0)) + apart);
    fd(1).pground = kGround;
    p1_char.set(winner);
    p2_char.set(victim);
    scrtab.set(mem.reserve("test scroll rates", 36));  // the camera moves: a row of zero rates
  }
  void start(u32 table, i16 winner) {
    run_at(0, (table == 1 ? grimtide_1_table : grimtide_2_table).get(static_cast<u32>(winner)));
  }
  // Runs the script `limit` ticks; answers the tick f_death turned to complete (0: never).
  u32 run_script(u32 table, i16 winner, u32 limit) {
    start(table, winner);
    u32 completed = 0;
    for (u32 k = 1; k <= limit; ++k) {
      frame();
      if (!completed && f_death.get() == kFinishComplete) completed = k;
    }
    return completed;
  }
  std::unique_ptr<ArtBank> bank_;
};

}  // namespace vz::test
