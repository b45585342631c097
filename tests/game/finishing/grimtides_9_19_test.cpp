// The written Grimtides of fighters 9 to 19 on the duel: each completes in time against an
// ordinary victim, a boss, the shape-shifter and an old version, and ends as its row says;
// Zavivar's three mouthfuls; Zare's uppercut out of reach; Irrath's press completing early.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/character_content.h"
#include "content/grimtide_content.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/finishing/blocks.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_9_19.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/round_services.h"
#include "tests/game/finishing/grimtide_duel.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace grimtides_9_19_test {

class Grimtides919 : public test::GrimtideDuel {
 protected:
  // Objects in the list with the victim's id at the pieces' depths.
  u32 pieces_left() const {
    u32 n = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      if (obj(q).oid == od(1).oid && obj(q).ozval >= 7 && obj(q).ozval <= 10) ++n;
    return n;
  }
};

bool is_parked(u32 process) { return test::wake_name(process).rfind("wait_forever", 0) == 0; }

struct Row {
  u32 table;
  i16 winner;
  bool winner_parked;
};
const Row kWritten[] = {
    {1, 9, false},  {2, 9, false},  {1, 10, false}, {2, 10, false}, {1, 11, false}, {2, 11, false},
    {1, 12, false}, {2, 12, false}, {1, 13, false}, {2, 13, false}, {2, 14, false}, {1, 15, false},
    {2, 15, false}, {1, 16, false}, {2, 16, true},  {1, 19, true},  {2, 19, true}};

TEST_F(Grimtides919, EveryWrittenScriptIsInItsRow) {
  for (const Row& r : kWritten) {
    const u32 at =
        (r.table == 1 ? grimtide_1_table : grimtide_2_table).get(static_cast<u32>(r.winner));
    EXPECT_NE(grimtide_9_19_script(r.table, static_cast<u32>(r.winner)), 0u) << r.winner;
    EXPECT_EQ(at, grimtide_9_19_script(r.table, static_cast<u32>(r.winner))) << r.winner;
  }
}

TEST_F(Grimtides919, EveryScriptCompletesInTimeAndEndsAsItsRowSays) {
  std::size_t sampled = 0;
  for (const Row& r : kWritten)
    for (i16 victim : {5, 24, 11, 33}) {
      if (victim == r.winner) continue;
      if (!test::table_row_runs(sampled++)) continue;
      SCOPED_TRACE("fighter " + std::to_string(r.winner) + " move " + std::to_string(r.table) +
                   " on " + std::to_string(victim));
      fresh(r.winner, victim);
      u32 done = 0;
      ASSERT_NO_THROW(done = run_script(r.table, r.winner, 640)) << last_code_fault();
      ASSERT_NE(done, 0u) << "never completed";
      EXPECT_LE(done, 1u + kFinishContractTicks);
      if (r.winner_parked) {
        EXPECT_TRUE(is_parked(p(0))) << test::wake_name(p(0));
      }
      // The victory pose makes the winner visible with his shadow; a parked winner has none.
      EXPECT_NE(static_cast<bool>(od(0).oflags2 & kShadow), r.winner_parked);
      // The victim never gets his controls back: parked, or lying where he fell.
      const std::string v = test::wake_name(p(1));
      EXPECT_TRUE(is_parked(p(1)) || v.find("collapse") != std::string::npos) << v;
    }
}

// Three mouthfuls: three of the four pieces eaten, the fourth left standing; a boss has none.
TEST_F(Grimtides919, ZavivarEatsThreePiecesAndLeavesTheFourth) {
  struct Case {
    i16 victim;
    u32 left;
  };
  for (const Case& c : {Case{5, 1}, Case{11, 1}, Case{24, 0}}) {
    SCOPED_TRACE(c.victim);
    fresh(19, c.victim);
    ASSERT_NO_THROW(run_script(1, 19, 400)) << last_code_fault();
    EXPECT_EQ(pieces_left(), c.left);
    EXPECT_TRUE(od(1).oflags2 & kInviso);
  }
}

// Dorin Vey's blade: the first pass cuts the victim into his four pieces where he stands, passes
// two to four knock off one piece each; the fourth stays where he stood. A boss has no pieces.
TEST_F(Grimtides919, DorinsBladeKnocksOffThreePieces) {
  struct Case {
    i16 victim;
    u32 pieces, moved;
  };
  for (const Case& c : {Case{5, 4, 3}, Case{33, 4, 3}, Case{24, 0, 0}}) {
    SCOPED_TRACE(c.victim);
    fresh(9, c.victim);
    const i32 x1 = obj_x(od(1));
    ASSERT_NO_THROW(run_script(2, 9, 400)) << last_code_fault();
    u32 pieces = 0, moved = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      if (obj(q).oid == od(1).oid && obj(q).ozval >= 7 && obj(q).ozval <= 10) {
        ++pieces;
        if (obj_x(obj(q)) != x1) ++moved;
      }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(moved, c.moved);
  }
}

// Irrath's flesh rip: the skeleton in his colours on the victim's place, standing on his soles
// (its frames hang from their anchor by their own bank's ground offset, the victim's by his);
// blood around him for everyone but the shape-shifter, whose skeleton is the other script.
TEST_F(Grimtides919, IrrathsFleshRipBleedsExceptTheShapeShifter) {
  const i32 skeleton_ground = content::characters::bank_ground(content::grimtides::kSkeletonBank);
  for (i16 victim : {5, 11, 9}) {
    SCOPED_TRACE(victim);
    fresh(11, victim);
    const i32 feet = obj_y(od(1)) + ochar_ground_offsets.get(static_cast<u32>(victim));
    const i16 skel_dy = static_cast<i16>(ochar_skel_offsets.get(static_cast<u32>(victim)) >> 16);
    ASSERT_NO_THROW(run_script(2, 11, 300)) << last_code_fault();
    u32 skeletons = 0, blood = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink) {
      if (q == o(0) || q == o(1)) continue;
      if (obj(q).oid == od(0).oid && obj(q).ozval == od(1).ozval) {
        ++skeletons;
        EXPECT_EQ(obj_y(obj(q)) + skeleton_ground, feet + skel_dy)
            << "not standing where his feet were";
      }
      if (obj(q).ozval == 100 << 16) ++blood;
    }
    EXPECT_EQ(skeletons, 1u);
    EXPECT_EQ(blood != 0, victim != 11) << blood;
  }
}

// Zare's uppercut reaches 80 px: from 81 the victim is never taken over and no blow is recorded
// as complete; the winner goes straight to his victory pose.
TEST_F(Grimtides919, ZareOutOfReachGivesNoFinishingBlow) {
  struct Case {
    i32 apart;
    bool blow;
  };
  for (const Case& c : {Case{80, true}, Case{81, false}}) {
    SCOPED_TRACE(c.apart);
    fresh(16, 5, c.apart);
    const i32 x1 = obj_x(od(1)), y1 = obj_y(od(1));
    const u32 done = run_script(2, 16, 300);
    EXPECT_EQ(done != 0, c.blow);
    EXPECT_EQ(obj_x(od(1)) != x1 || obj_y(od(1)) != y1, c.blow) << "launched and dropped";
    // Without the blow the winner poses at once (visible, with his shadow); with it he stays put.
    EXPECT_NE(static_cast<bool>(od(0).oflags2 & kShadow), c.blow);
  }
}

// Nessara's stretch shifts the fighters whose frames sit higher or lower: the victim's first
// tick in the stretch moves him by the shift plus the shake's first step (an ordinary victim's).
TEST_F(Grimtides919, NessaraShiftsTheStretchForTheirFrames) {
  struct Case {
    i16 victim;
    i32 dy;
  };
  i32 ordinary = 0;
  for (const Case& c : {Case{5, 0}, Case{28, 20}, Case{31, -50}, Case{33, -27}}) {
    SCOPED_TRACE(c.victim);
    fresh(15, c.victim);
    start(2, 15);
    bool handed = false;
    for (u32 k = 1; k <= 300 && !handed; ++k) {
      frame();
      handed = test::wake_name(p(1)).rfind("nessara_stretched", 0) == 0;
    }
    ASSERT_TRUE(handed);
    const i32 before = obj_y(od(1));
    frame();
    const i32 moved = obj_y(od(1)) - before;
    if (c.victim == 5) ordinary = moved;
    EXPECT_EQ(moved - ordinary, c.dy);
  }
}

// Irrath's press: three crushing steps sink the victim 36, 32 and 32 px; the completion comes
// before the last part of the press.
TEST_F(Grimtides919, IrrathCompletesBeforeTheLastPartOfThePress) {
  fresh(11, 5);
  start(1, 11);
  u32 done = 0;
  std::string at_completion;
  i32 y_at_completion = 0;
  for (u32 k = 1; k <= 400 && !done; ++k) {
    frame();
    if (f_death.get() == kFinishComplete) {
      done = k;
      at_completion = test::wake_name(p(0));
      y_at_completion = obj_y(od(1));
    }
  }
  ASSERT_NE(done, 0u);
  EXPECT_EQ(at_completion.rfind("mframew", 0), 0u) << at_completion;
  frames(40);
  EXPECT_EQ(obj_y(od(1)), y_at_completion) << "no crushing step after the completion";
  EXPECT_TRUE(is_parked(p(1)));
}

}  // namespace grimtides_9_19_test
}  // namespace vz
