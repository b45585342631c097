// The Grimtides of fighters 0 to 8 on the duel: each of the eighteen completes in time against an
// ordinary victim, a boss, the shape-shifter and an old version, and ends as its row says; Halvor's
// second tick by tick; full pools during the cut-ups and the kiss.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/effects/fx_art.h"
#include "game/finishing/blocks.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/flow/round.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "host/machine/hash.h"
#include "tests/game/finishing/grimtide_duel.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

class Grimtides08 : public test::GrimtideDuel {
 protected:
  // The two fighters where the duel sets them down.
  void fresh(i16 winner, i16 victim) { GrimtideDuel::fresh(winner, victim, kX[1] - kX[0]); }
};

bool ends_parked(u32 table, u32 ch) {
  return (table == 2 && (ch == 0 || ch == 2)) || (table == 1 && ch == 8);
}

bool parked(u32 process) {
  const std::string w = test::wake_name(process);
  return w.rfind("wait_forever", 0) == 0;
}

TEST_F(Grimtides08, EveryScriptCompletesInTimeAndEndsAsItsRowSays) {
  std::size_t sampled = 0;
  for (u32 table : {1u, 2u})
    for (i16 winner = 0; winner <= 8; ++winner)
      for (i16 victim : {5, 24, 11, 33}) {
        if (victim == winner) continue;
        if (!test::table_row_runs(sampled++)) continue;
        SCOPED_TRACE("fighter " + std::to_string(winner) + " move " + std::to_string(table) +
                     " on " + std::to_string(victim));
        fresh(winner, victim);
        u32 done = 0;
        ASSERT_NO_THROW(done = run_script(table, winner, 640)) << last_code_fault();
        ASSERT_NE(done, 0u) << "never completed";
        EXPECT_LE(done, 1u + kFinishContractTicks);
        // The victory pose makes the winner visible with his shadow; a parked winner has none.
        if (ends_parked(table, static_cast<u32>(winner))) {
          EXPECT_TRUE(parked(p(0))) << test::wake_name(p(0));
        }
        EXPECT_NE(static_cast<bool>(od(0).oflags2 & kShadow),
                  ends_parked(table, static_cast<u32>(winner)));
        // The victim never gets his controls back: parked, or lying where he fell.
        const std::string v = test::wake_name(p(1));
        EXPECT_TRUE(parked(p(1)) || v.find("collapse") != std::string::npos) << v;
      }
}

// Tavro's first cuts off every effect still running (and the tone) as it completes; Quilla's
// second stops the camera and the push-apart from the victim's side.
TEST_F(Grimtides08, ScriptsThatKillProcessesBeforeTheyComplete) {
  struct Case {
    i16 winner;
    u32 table;
    std::vector<u16> ids;
  };
  const Case cases[] = {{0, 1, {kToneProcId}}, {1, 2, {6, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    fresh(c.winner, 5);
    rA13 = active.addr();
    for (u16 id : c.ids) {
      rA1 = id;
      rA7 = a_wait_forever;
      getprc();
    }
    run_at(0, (c.table == 1 ? grimtide_1_table : grimtide_2_table).get(static_cast<u32>(c.winner)));
    u32 k = 0;
    while (f_death.get() != kFinishComplete && k++ < 600) frame();
    for (u16 id : c.ids) EXPECT_EQ(count_id(id), 0u) << id;
  }
}

// The same script on the same duel gives the same game memory frame by frame: Morv's pieces
// (random waits and bounces) and Belvane's timed pieces.
TEST_F(Grimtides08, ScriptsAreDeterministic) {
  for (i16 winner : {2, 8}) {
    SCOPED_TRACE(winner);
    std::vector<u64> runs[2];
    for (auto& hashes : runs) {
      fresh(winner, 5);
      run_at(0, (winner == 2 ? grimtide_1_table : grimtide_2_table).get(static_cast<u32>(winner)));
      for (u32 k = 0; k < 400; ++k) {
        frame();
        hashes.push_back(game_memory_hash());
      }
    }
    EXPECT_EQ(runs[0], runs[1]);
  }
}

// Halvor's second: the victim lifted to 288 above the ground and aligned, then frozen at 144 in
// the other player's colours, six shakes alternating the same two frames, the completion.
// Ferrox's first: while the chest opens the middle piece stays inside the gap it spans, between
// the upper piece's bottom and the lower piece's top.
TEST_F(Grimtides08, FerroxsMiddlePieceStaysInsideTheGapItSpans) {
  fresh(7, 5);
  run_at(0, grimtide_1_table.get(7));
  const auto top_of = [](u32 o) {
    rA8 = o;
    highest_mpart();
    return static_cast<i32>(rA0);
  };
  const auto bottom_of = [](u32 o) {
    rA8 = o;
    lowest_mpart();
    return static_cast<i32>(rA1);
  };
  u32 upper = 0, lower = 0, middle = 0, checked = 0;
  for (u32 k = 1; k <= 200; ++k) {
    frame();
    if (!middle) {
      // The pieces on the winner's stack once the victim is parked: upper, lower, middle.
      if (!parked(p(1))) continue;
      const u32 sp = proc(p(0)).pa12;
      const auto listed = [](u32 o) {
        for (u32 x = objlst.get(); x; x = obj(x).olink)
          if (x == o) return true;
        return false;
      };
      if (!listed(rd32(sp)) || !listed(rd32(sp + 4)) || !listed(rd32(sp + 8))) continue;
      upper = rd32(sp), lower = rd32(sp + 4), middle = rd32(sp + 8);
    }
    if (obj(middle).oflags2 & kInviso) break;
    const i32 gap_top = bottom_of(upper), gap_bottom = top_of(lower);
    if (gap_bottom - gap_top < 4) continue;
    SCOPED_TRACE("tick " + std::to_string(k) + ": gap " + std::to_string(gap_top) + ".." +
                 std::to_string(gap_bottom));
    EXPECT_GE(top_of(middle), gap_top);
    EXPECT_LE(bottom_of(middle), gap_bottom);
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

TEST_F(Grimtides08, HalvorsFreezeTickByTick) {
  fresh(4, 5);
  run_at(0, grimtide_2_table.get(4));
  std::vector<i32> heights;
  std::vector<u32> shapes;
  u32 completed = 0, high_at = 0, frozen_at = 0;
  for (u32 k = 1; k <= 300 && !completed; ++k) {
    frame();
    const i32 above = kGround - obj_y(od(1));
    if (above == 288 && !high_at) high_at = k;
    if (above == 144 && !frozen_at) frozen_at = k;
    if (k >= 36 && k < 72) shapes.push_back(od(0).oshape);
    if (f_death.get() == kFinishComplete) completed = k;
  }
  // Prologue 1 + 1 + 20; one frame at 8; 6 ticks; then the lift on that tick.
  EXPECT_EQ(high_at, 36u);
  EXPECT_EQ(frozen_at, 37u) << "the freeze routine runs on the next tick";
  EXPECT_EQ(od(1).oid, 1) << "player 2's object drawn with player 1's id";
  // Six shakes of 6 ticks: two frames in turn.
  ASSERT_EQ(shapes.size(), 36u);
  for (u32 i = 0; i < 36; ++i) EXPECT_EQ(shapes[i], shapes[i % 12 < 6 ? 0 : 6]) << i;
  EXPECT_NE(shapes[0], shapes[6]);
  // 36 ticks of shakes, 32, the rest of part 1 at 4 (2 frames), part 2 at 2 (2 frames), 24.
  EXPECT_EQ(completed, 36u + 36u + 32u + 8u + 4u + 24u);
  EXPECT_TRUE(od(1).oflags2 & kInviso);
}

// Vaelis's scream rip: the ripped body slides off (0.5 px a tick while it shakes, 0.625 for 20
// ticks), also from against the arena's edge, and goes; the skeleton (the shape-shifter's own one)
// stays in Vaelis's colours where he stood, and four bursts of seven drips of his blood fall
// around her.
TEST_F(Grimtides08, TheScreamRipLeavesTheVictimsSkeletonAndHisBlood) {
  struct Case {
    i16 victim;
    const GameArray<u32, 4>* skeleton;
    bool at_edge;  // the victim stands where the fighters' edge limit holds him
  };
  const Case cases[] = {{5, &a_normal_skel, false},
                        {11, &a_ir_skel, false},
                        {12, &a_normal_skel, false},
                        {5, &a_normal_skel, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.victim) + (c.at_edge ? " at the edge" : ""));
    fresh(6, c.victim);
    const i32 victim_x = obj_x(od(1));
    // His soles: the skeleton's pictures stand on their bottom row.
    const i32 victim_feet = obj_y(od(1)) + ochar_ground_offsets.get(static_cast<u32>(c.victim));
    // The right limit is right_edge + 351.
    if (c.at_edge) right_edge.set(victim_x - 351);
    // The push-apart process is what moves fighters by their recorded velocities.
    rA13 = active.addr();
    rA1 = kRepellId;
    rA7 = a_repell;
    getprc();
    const i16 skel_dx = static_cast<i16>(ochar_skel_offsets.get(static_cast<u32>(c.victim)));
    start(1, 6);
    u32 slow = 0, fast = 0;
    for (u32 k = 1; k <= 640; ++k) {
      ASSERT_NO_THROW(frame()) << last_code_fault();
      slow += p2_xvel.get() == 0x8000;
      fast += p2_xvel.get() == 0xA000;
    }
    EXPECT_EQ(slow, 36u);
    EXPECT_EQ(fast, 20u);
    EXPECT_EQ(p2_xvel.get(), 0);
    // 36 x 0.5 + 20 x 0.625 px away from Vaelis (on his left), give or take a tick of the copy.
    EXPECT_NEAR(obj_x(od(1)) - victim_x, 30, 1) << "the ripped body does not slide off";
    EXPECT_TRUE(od(1).oflags2 & kInviso) << "the ripped body is gone";
    u32 skel = 0, drips = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink) {
      if (obj(q).oshape == rd32(c.skeleton->addr() + 8)) skel = q;
      if (q != o(1) && obj(q).oid == od(1).oid) ++drips;
    }
    ASSERT_NE(skel, 0u) << "no skeleton showing its last frame";
    EXPECT_EQ(obj(skel).oid, od(0).oid);
    // On him, moved by his offset (mirrored: he faces the winner), give or take the shake.
    EXPECT_NEAR(obj_x(obj(skel)), victim_x - skel_dx, 3);
    const i16 skel_dy = static_cast<i16>(ochar_skel_offsets.get(static_cast<u32>(c.victim)) >> 16);
    EXPECT_EQ(obj_y(obj(skel)), victim_feet + skel_dy) << "not standing where his feet were";
    EXPECT_EQ(drips, 28u);
    // Its process parked, still holding the script its pairing names (the scripts look alike).
    u32 script_at = 0;
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (parked(q) && proc(q).pa11 == o(0)) script_at = proc(q).pa9;
    EXPECT_GE(script_at, c.skeleton->addr());
    EXPECT_LE(script_at, c.skeleton->addr() + 16);
  }
}

// The three remains entries: only one turns the victim to the winner, two point the camera at
// him; each leaves him invisible after 18 ticks with a remains object drawn from his own figure:
// his object id (whose pictures it shows) and his palette.
TEST_F(Grimtides08, TheRemainsEntriesFaceAndCentreAsTheyAreNamed) {
  struct Case {
    const CodePoint* entry;
    bool faces, centres;
  };
  const Case cases[] = {{&a_r_remains, false, false},
                        {&a_r_remains_facing, true, true},
                        {&a_r_remains_centred, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(code_name(c.entry->address()));
    fresh(3, 5);
    // The victim looks away from the winner; no camera process yet.
    as(1);
    face_opponent();
    flip_multi();
    const bool looked_away = od(1).oflags & kFlipX;
    rA0 = kScrollProcId;
    dallprc();
    as(0);
    rA7 = c.entry->address();
    takeover_him();
    for (u32 k = 0; k < 20; ++k) frame();
    EXPECT_EQ(static_cast<bool>(od(1).oflags & kFlipX), looked_away != c.faces);
    EXPECT_EQ(count_id(kScrollProcId), c.centres ? 1u : 0u);
    EXPECT_TRUE(od(1).oflags2 & kInviso);
    u32 remains = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      if (q != o(0) && q != o(1) && obj(q).oid == od(1).oid && obj(q).opal == od(1).opal) ++remains;
    EXPECT_EQ(remains, 1u);
  }
}

// Pools used up at the moment pieces and the kiss are made: the script goes on without them.
TEST_F(Grimtides08, FullPoolsDuringTheCutUpsAndTheKiss) {
  struct Case {
    const char* name;
    i16 winner;
    u32 table, fill_at;
  };
  const Case cases[] = {
      {"Morv's pieces", 2, 1, 100}, {"Belvane's pieces", 8, 2, 60}, {"the kiss", 1, 1, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.winner, 5);
    run_at(0, (c.table == 1 ? grimtide_1_table : grimtide_2_table).get(static_cast<u32>(c.winner)));
    u32 completed = 0;
    ASSERT_NO_THROW({
      for (u32 k = 1; k <= 600; ++k) {
        if (k == c.fill_at) {
          while (obj_take()) {}
          rA13 = active.addr();
          for (;;) {
            rA1 = 0x7777;
            rA7 = a_wait_forever;
            getprc();
            if (!rA0) break;
          }
        }
        frame();
        if (!completed && f_death.get() == kFinishComplete) completed = k;
      }
    }) << last_code_fault();
    EXPECT_NE(completed, 0u);
    EXPECT_LE(completed, 1u + kFinishContractTicks);
  }
}

}  // namespace
}  // namespace vz
