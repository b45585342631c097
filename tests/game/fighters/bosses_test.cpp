// The boss framework: every slot of the four branch tables, the report for a slot nobody asks
// for, where a boss's hit reaction goes by its id and slot (the replacement run for real where
// its motion shows it), the collapses, the dominating test, the shared counter table and the
// chance tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/fighters/bosses.h"
#include "game/fighters/drone_watch.h"
#include "game/flow/game_flow.h"
#include "game/kernel/motion.h"
#include "game/kernel/random.h"
#include "host/machine/fatal.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace test {

std::string bst_seen;  // the routine entered first
VZ_ROUTINE(bst_seen_here) {
  VZ_BEGIN(bst_seen_here);
  if (bst_seen.empty()) bst_seen = last_entered();
  VZ_JUMP(a_wait_forever);
}

// Player 2's process: a reaction start with the variant and boss slot the test gives.
u32 bst_variant = 0, bst_slot = 0;
VZ_ROUTINE(bst_hit) {
  VZ_BEGIN(bst_hit);
  reaction_start(bst_variant, bst_slot, 0);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(bst_predicate) {
  VZ_BEGIN(bst_predicate);
  call(a_boss_dominating);
  const bool full = rC;
  call(a_boss_dominating_lite);
  rC = (full ? 1u : 0u) | (rC ? 2u : 0u);
  VZ_END;
}

}  // namespace test

namespace bosses_tests {

class Bosses : public test::StrikeDuel {
 protected:
  void TearDown() override {
    for (u32 r : watched_) substitute_routine(r, r);
    StrikeDuel::TearDown();
  }
  void watch(std::initializer_list<u32> routines) {
    for (u32 r : routines) {
      substitute_routine(r, test::a_bst_seen_here);
      watched_.push_back(r);
    }
  }
  // Player 2 (character `id`) hit by a reaction passing `slot`; the routine entered.
  std::string hit(i16 id, u32 slot, u32 variant = 0) {
    od(1).ochar = id;
    test::bst_seen.clear();
    test::bst_slot = slot;
    test::bst_variant = variant;
    run_at(1, test::a_bst_hit);
    frame();
    return test::bst_seen.empty() ? "nothing" : test::bst_seen;
  }
  std::vector<u32> watched_;
};

TEST_F(Bosses, EverySlotOfEveryBranchTable) {
  // Slots 0..9, then 16, 17, 18 (10..15 hold the loop though nobody asks for them). "own" is the
  // boss's own decision loop, whose routine lands with that boss: the same one at slot 16 and,
  // for a sub-boss, at slot 8 and 10..15; never Drelmo's.
  struct Case {
    const GameArray<u32, kBossBranches>* table;
    std::vector<std::string> hits;
    std::string loop, fight, collapse;
  } const cases[] = {
      {&drelmo_branches,
       {"boss_hit_light", "boss_hit_light", "boss_hit_stagger", "boss_hit_stagger",
        "drelmo_hit_hard", "drelmo_hit_nudge", "drelmo_hit_slide", "boss_flung_down",
        "drelmo_hit_reel", "drelmo_hit_cornered"},
       "boss_ai_24",
       "boss_ai_24",
       "drelmo_collapse"},
      {&vo_branches,
       {"boss_hit_light", "vo_hit_light", "boss_hit_stagger", "vo_hit_knockdown", "vo_uppcutted",
        "vo_hit_stagger", "vo_hit_stumble", "vo_flung_down", "boss_ai_24", "vo_hit_stumble_hard"},
       "boss_ai_24",
       "own",
       "boss_collapse"},
      {&wepuru_branches,
       {"boss_hit_light", "vo_hit_light", "boss_hit_stagger", "vo_hit_knockdown", "vo_uppcutted",
        "vo_hit_stagger", "vo_hit_stumble", "vo_flung_down", "own", "vo_hit_stumble_hard"},
       "own",
       "own",
       "boss_collapse"},
      {&vorth_branches,
       {"boss_hit_light", "vo_hit_light", "boss_hit_stagger", "vo_hit_knockdown", "vo_uppcutted",
        "vo_hit_stagger", "vo_hit_stumble", "vo_flung_down", "own", "vo_hit_stumble_hard"},
       "own",
       "own",
       "boss_collapse"},
  };
  std::vector<u32> owns;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table->name());
    const u32 own = c.table->get(16);
    auto expect = [&](u32 slot, const std::string& name) {
      if (name == "own") {
        EXPECT_EQ(c.table->get(slot), own) << "slot " << slot;
        EXPECT_NE(code_name(own), "boss_ai_24");
      } else {
        EXPECT_EQ(code_name(c.table->get(slot)), name) << "slot " << slot;
      }
    };
    for (u32 s = 0; s < 10; ++s) expect(s, c.hits[s]);
    for (u32 s = 10; s < 16; ++s) expect(s, c.loop);
    expect(16, c.fight);
    expect(17, "drelmo_close_pick");
    expect(18, c.collapse);
    owns.push_back(own);
  }
  // Four loops of their own, one a boss.
  std::sort(owns.begin(), owns.end());
  EXPECT_EQ(std::unique(owns.begin(), owns.end()), owns.end());
}

TEST_F(Bosses, ASlotNobodyAsksForOrAnEmptyOneStopsNamingTableAndSlot) {
  struct Case {
    const GameArray<u32, kBossBranches>* table;
    u32 slot;
    std::string report;
  } const cases[] = {
      {&drelmo_branches, 0, "drelmo_branches slot 0 is never asked for"},
      {&wepuru_branches, 10, "wepuru_branches slot 10 is never asked for"},
      {&vorth_branches, 15, "vorth_branches slot 15 is never asked for"},
      {&vo_branches, 19, "vo_branches slot 19 is never asked for"},
      {&drelmo_branches, 4, "drelmo_branches slot 4 has no routine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const u32 keep = c.table->get(4);
    if (c.slot == 4) c.table->set(4, 0);
    try {
      boss_slot_routine(*c.table, c.slot);
      ADD_FAILURE() << "no stop";
    } catch (const FatalStop&) {
      EXPECT_NE(last_code_fault().find(c.report), std::string::npos) << last_code_fault();
    }
    c.table->set(4, keep);
  }
  EXPECT_EQ(code_name(boss_slot_routine(vo_branches, 8)), "boss_ai_24");
}

TEST_F(Bosses, AHitReactionGoesByTheVictimsIdAndSlot) {
  watch({a_boss_hit_light, a_vo_hit_light, a_drelmo_hit_hard, a_boss_ai_24, a_vo_flung_down,
         a_boss_flung_down, a_drelmo_hit_cornered});
  struct Case {
    i16 id;
    u32 slot;
    std::string first;
  } const cases[] = {
      {24, 1, "boss_hit_light"},
      {25, 1, "vo_hit_light"},
      {30, 1, "vo_hit_light"},
      {32, 1, "vo_hit_light"},
      {24, 4, "drelmo_hit_hard"},
      {24, 7, "boss_flung_down"},
      {32, 7, "vo_flung_down"},
      {24, 9, "drelmo_hit_cornered"},
      // Slot 8 runs Drelmo's decision loop in the final boss's and the sub-bosses' own process.
      {25, 8, "boss_ai_24"},
      {30, 8, "boss_ai_24"},
      {32, 8, "boss_ai_24"},
      // Not a boss: the reaction goes on.
      {3, 1, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " slot " << c.slot);
    fresh();
    EXPECT_EQ(hit(c.id, c.slot), c.first);
    if (c.first == "boss_ai_24") {
      EXPECT_EQ(od(1).ochar, c.id);  // his own animations and strikes
    }
  }
}

TEST_F(Bosses, AnAirborneBossTakesTheReactionsAirborneVariant) {
  watch({a_boss_hit_light, a_vo_hit_light, a_air_med_fall});
  for (const i16 id : {24, 30}) {
    SCOPED_TRACE(id);
    fresh();
    set_obj_y(od(1), kGround - 40);
    EXPECT_EQ(hit(id, 1, a_air_med_fall), "air_med_fall");
  }
}

TEST_F(Bosses, UppercutSubBossesFlyUpAtTwelvePixelsATick) {
  for (const i16 id : {30, 32, 25}) {
    SCOPED_TRACE(id);
    fresh();
    animation(30, {2, 1});
    hit(id, 4);
    // Set going up at 12 px/tick; at most one tick of gravity since.
    EXPECT_LE(od(1).oyvel, -0xC0000 + 0x6000);
    EXPECT_GE(od(1).oyvel, -0xC0000);
    EXPECT_LT(obj_y(od(1)), kGround);
  }
}

TEST_F(Bosses, TheBossCollapseShakesTheGroundDrelmosDoesNot) {
  for (const bool drelmo : {false, true}) {
    SCOPED_TRACE(drelmo ? "drelmo_collapse" : "boss_collapse");
    fresh();
    animation(30, {2, 1});
    od(1).ochar = drelmo ? 24 : 25;
    run_at(1, drelmo ? a_drelmo_collapse : a_boss_collapse);
    bool shook = false;
    for (u32 t = 0; t < 30; ++t) {
      frame();
      shook |= count_id(kShakeProcId) > 0;
    }
    EXPECT_EQ(shook, !drelmo);
    EXPECT_EQ(proc(p(1)).pwake, wait_forever_wake.address());
  }
}

TEST_F(Bosses, DominatingWantsARoundWonNoneLostAndTheStrongerBar) {
  struct Case {
    const char* what;
    i16 my_wins, his_wins, my_bar, his_bar;
    u32 answer;  // 1: boss_dominating, 2: boss_dominating_lite
  } const cases[] = {
      {"a round up, stronger, his bar low", 1, 0, 120, 80, 3},
      {"his bar at the limit", 1, 0, 120, 83, 3},
      {"his bar above the limit: only the lite test", 1, 0, 120, 84, 2},
      {"bars level", 1, 0, 80, 80, 3},
      {"weaker", 1, 0, 70, 80, 0},
      {"no round won", 0, 0, 120, 80, 0},
      {"both won a round", 1, 1, 120, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p1_matchw.set(c.my_wins);
    p2_matchw.set(c.his_wins);
    player(0).bar.set(c.my_bar);
    player(1).bar.set(c.his_bar);
    as(0);
    call(test::a_bst_predicate);
    EXPECT_EQ(rC, c.answer);
  }
}

TEST_F(Bosses, TheSharedCounterTableByWord) {
  const u32 table = beware_table.get(30);
  EXPECT_EQ(table, vo_catagory_table.addr());
  EXPECT_EQ(beware_table.get(25), table);
  EXPECT_EQ(beware_table.get(32), table);
  EXPECT_EQ(beware_table.get(24), drelmo_catagory_table.addr());
  // Which words share a handler (their routines land with the final boss): the letter names the
  // handler, '-' none.
  struct Case {
    u16 word;
    char handler;
  } const cases[] = {
      {0x0000, 'p'}, {0x0015, 'c'}, {0x0030, 'p'}, {0x0031, '-'}, {0x0100, 's'}, {0x011C, 'l'},
      {0x0123, 's'}, {0x0124, '-'}, {0x0200, 't'}, {0x0222, 't'}, {0x0223, '-'}, {0x0308, '-'},
      {0x0500, '-'}, {0x0620, 'w'}, {0x062F, 'k'}, {0x0621, '-'}, {0x0600, '-'}, {0x0700, '-'},
  };
  std::map<char, u32> by_letter;
  for (const Case& c : cases) {
    const u32 h = beware_handler(table, c.word);
    if (c.handler == '-') {
      EXPECT_EQ(h, 0u) << std::hex << c.word;
      continue;
    }
    EXPECT_NE(h, 0u) << std::hex << c.word;
    const auto [at, fresh_letter] = by_letter.emplace(c.handler, h);
    EXPECT_EQ(at->second, h) << std::hex << c.word;
    (void)fresh_letter;
  }
  std::set<u32> distinct;
  for (const auto& [letter, h] : by_letter) distinct.insert(h);
  EXPECT_EQ(distinct.size(), by_letter.size());
}

TEST_F(Bosses, ChanceTablesByDifficultyAndLadderOrder) {
  const i16 zap[] = {50, 50, 50, 100, 150, 175, 200, 250, 275, 280};
  const i16 limit[] = {10, 10, 10, 8, 8, 7, 6, 6, 4, 4};
  const i16 jump[] = {500, 500, 500, 500, 450, 400, 350, 300, 250, 150};
  for (u32 d = 0; d < kDiffLevels; ++d) {
    EXPECT_EQ(boss_zap_chances.get(d), zap[d]);
    EXPECT_EQ(boss_jump_limits.get(d), limit[d]);
    EXPECT_EQ(boss_jump_chances.get(d), jump[d]);
  }
  // Order 4 and above reads as order 1; a draw of 699 of 1000 passes 700 but not 600.
  struct Case {
    i16 ladder;
    bool passes;
  } const cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {7, true}};
  for (const Case& c : cases) {
    ladder.set(c.ladder);
    ForcedRandomWords words({static_cast<u32>((699ull << 32) / 1000 + 1)});
    EXPECT_EQ(boss_ladder_roll(boss_strike_watch_chances), c.passes) << c.ladder;
  }
}

}  // namespace bosses_tests
}  // namespace vz
