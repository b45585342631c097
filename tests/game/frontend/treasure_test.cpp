// The treasure screen: how far the choice may go, how the stick moves it, who drives it, and
// the state each reward sets up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/round.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/scenes.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "tests/game/frontend/endings_fixture.h"

namespace vz {

VZ_ROUTINE(test_enter_ending) {
  VZ_BEGIN(test_enter_ending);
  VZ_JUMP(rA10);
}

namespace treasure_test {

class Treasure : public test::EndingTest {
 protected:
  // The screen up and waiting for input.
  void open(i16 order, i16 mode = kModeNormal, i16 winner = 1, i16 ch = 3) {
    won_by(ch, order);
    mode_of_play.set(mode);
    winner_status.set(winner);
    if (mode == kModeTournament) p2_state.set(1);
    enter(a_select_yer_ending);
    until([] { return processes(kBlinkProcId) != 0; }, 50);
    ASSERT_EQ(processes(kBlinkProcId), 1u);
  }
  // Holds `bits` on `side` for `ticks`; answers the choice after each tick it changed.
  std::vector<std::pair<u32, i16>> hold_for(u32 side, u32 bits, u32 ticks) {
    std::vector<std::pair<u32, i16>> moves;
    hold(side, bits);
    for (u32 t = 1; t <= ticks; ++t) {
      const i16 before = treasure().choice;
      step();
      if (treasure().choice != before) moves.push_back({t, treasure().choice});
    }
    hold(side, 0);
    return moves;
  }
};

// The limit by the ladder chosen, a value past the table read as the ladder order reads it,
// and every treasure in the tournament: a held stick walks there and stops.
TEST_F(Treasure, HeldRightStopsAtTheLimitOfTheLadder) {
  struct Case {
    i16 ladder, mode, limit;
  } cases[] = {{0, kModeNormal, 3},     {1, kModeNormal, 6}, {2, kModeNormal, 9},
               {3, kModeNormal, 11},    {4, kModeNormal, 6}, {-2, kModeNormal, 6},
               {0, kModeTournament, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ladder " + std::to_string(c.ladder) + " mode " + std::to_string(c.mode));
    open(c.ladder, c.mode);
    EXPECT_EQ(treasure().limit, c.limit);
    const auto moves = hold_for(0, kSwRight, 11 * 13);
    ASSERT_EQ(moves.size(), static_cast<size_t>(c.limit));
    for (size_t i = 0; i < moves.size(); ++i) {
      EXPECT_EQ(moves[i].second, static_cast<i16>(i + 1));
      // A move, then 10 ticks before the stick is read again.
      if (i) {
        EXPECT_EQ(moves[i].first - moves[i - 1].first, 11u);
      }
    }
    EXPECT_EQ(treasure().choice, c.limit);
    // Left walks back and stops at 0.
    hold_for(0, kSwLeft, 11 * 13);
    EXPECT_EQ(treasure().choice, 0);
    EXPECT_EQ(processes(kBlinkProcId), 1u);
  }
}

// In the tournament the final's winner alone chooses: player 2's stick when he won.
TEST_F(Treasure, TheTournamentsWinnerDrivesTheScreen) {
  open(0, kModeTournament, 2);
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(p2_state.get(), 1);
  EXPECT_TRUE(hold_for(0, kSwRight, 30).empty());
  EXPECT_EQ(hold_for(1, kSwRight, 12).size(), 2u);
  EXPECT_EQ(treasure().choice, 2);
}

// The twelve boxes in their row, the selected one blinking 6 ticks away and 6 back.
TEST_F(Treasure, TwelveBoxesAndTheSelectedOneBlinks) {
  open(3);
  const i32 xs[12] = {40, 60, 80, 100, 120, 140, 162, 182, 202, 222, 242, 262};
  for (u32 i = 0; i < 12; ++i) {
    const u32 box = treasure().boxes[i];
    ASSERT_NE(box, 0u) << i;
    EXPECT_EQ(obj_x(obj(box)), xs[i]) << i;
    EXPECT_EQ(obj(box).oid, 0x5A5) << i;
  }
  std::vector<i32> ys;
  for (u32 t = 0; t < 24; ++t) {
    step();
    ys.push_back(obj_y(obj(treasure().boxes[0])));
  }
  u32 changes = 0;
  for (size_t i = 1; i < ys.size(); ++i) changes += ys[i] != ys[i - 1];
  EXPECT_EQ(changes, 4u);
  EXPECT_EQ(obj_y(obj(treasure().boxes[1])), 91);
}

// Each battle's ladder entry and difficulty, its arena, and no mercy only while it is fought.
TEST_F(Treasure, EachBattleSetsItsLadderDifficultyAndArena) {
  struct Case {
    i16 choice;
    u32 entry;  // of the reward ladder
    i16 diff;
    i16 opponent;  // Rarazerad, or the endurance list's first
  } cases[] = {{1, 5, 9, 27}, {2, 2, 9, 36}, {3, 3, 9, 34},
               {8, 1, 6, 17}, {9, 4, 9, 32}, {10, 0, 6, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE("treasure " + std::to_string(c.choice));
    open(3);
    treasure().choice = c.choice;
    hold(0, 0x10);
    until([] { return f_nomercy.get() == 1; }, 2000);
    hold(0, 0);
    ASSERT_EQ(f_nomercy.get(), 1);
    EXPECT_EQ(map_start.get(), reward_ladder.addr_of(c.entry));
    EXPECT_EQ(diff.get(), c.diff);
    EXPECT_EQ(curback.get(), 24);
    EXPECT_EQ(p2_char.get(), c.opponent);
    EXPECT_EQ(pdata<GameProcData>(game_).endurance, 0);
  }
}

// The random prize: the draw out of eleven picks the prize; the battles among them set up as
// their own treasures do.
TEST_F(Treasure, TheRandomPrizeIsTheDrawnOneOfEleven) {
  struct Case {
    u32 draw;  // 0..10
    u32 entry;
    i16 diff, opponent;
  } cases[] = {{0, 3, 9, 34}, {1, 2, 9, 36}, {2, 0, 6, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE("draw " + std::to_string(c.draw));
    open(3);
    treasure().choice = 4;
    // The word whose share of eleven is the draw.
    const u32 word = static_cast<u32>(((static_cast<u64>(c.draw) << 32) + 10) / 11);
    ForcedRandomWords forced{word};
    hold(0, 0x10);
    until([] { return ForcedRandomWords::left() == 0 || f_nomercy.get() == 1; }, 2000);
    EXPECT_EQ(ForcedRandomWords::left(), 0u) << "the prize was drawn";
    until([] { return f_nomercy.get() == 1; }, 2000);
    hold(0, 0);
    ASSERT_EQ(f_nomercy.get(), 1);
    EXPECT_EQ(map_start.get(), reward_ladder.addr_of(c.entry));
    EXPECT_EQ(diff.get(), c.diff);
    EXPECT_EQ(p2_char.get(), c.opponent);
  }
}

// A winner without an ending of his own: his treasure's name, then the cast roll and game over.
TEST_F(Treasure, ANameIsShownOnTheChoiceAndTheEndingRoadReachesGameOver) {
  open(3, kModeNormal, 1, 27);
  // Texts are listed by place, not by age: look the name up.
  const auto showing = [](const std::string& text) {
    const std::vector<std::string> texts = shown();
    return static_cast<u32>(std::count(texts.begin(), texts.end(), text));
  };
  hold(0, 0x10);
  step();
  hold(0, 0);
  // Shown on the tick of the choice, once, and held 64 ticks.
  EXPECT_EQ(showing("TOURNAMENT OUTCOME@160,152"), 1u);
  EXPECT_EQ(until([&] { return showing("TOURNAMENT OUTCOME@160,152") == 0; }, 100), 64u);
  // No ending screen between: the cast roll's title comes up on the same tick.
  EXPECT_EQ(showing("QUENARY@160,48"), 1u);
  EXPECT_EQ(gstate.get(), kStateAttract);
  until([this] { return in_attract(); }, 20000);
  EXPECT_TRUE(in_attract());
  // Straight to the cast roll, then game over.
  EXPECT_EQ(phases,
            (std::vector<i16>{kStateGameOver, kStateAttract, kStateGameOver, kStateAttract}));
}

// Every road off the screen, with the match, the scene player and the two closing screens
// noting themselves and returning: what each road passed, and whether no mercy was on.
std::vector<std::string> g_road;
bool g_in_match = false, g_mercy_off_in_match = false;
void note_road(const char* what) {
  g_road.push_back(std::string(what) + (f_nomercy.get() ? "+nomercy" : ""));
}
VZ_ROUTINE(treasure_test_match) {
  VZ_BEGIN(treasure_test_match);
  note_road("match");
  g_in_match = true;
  VZ_SLEEP(3);
  g_mercy_off_in_match = g_mercy_off_in_match || f_nomercy.get() != 1;
  g_in_match = false;
  VZ_RETS;
}
VZ_ROUTINE(treasure_test_scenes) {
  VZ_BEGIN(treasure_test_scenes);
  note_road("scenes");
  VZ_RETS;
}
VZ_ROUTINE(treasure_test_cast) {
  VZ_BEGIN(treasure_test_cast);
  note_road("cast");
  VZ_RETS;
}
VZ_ROUTINE(treasure_test_credits) {
  VZ_BEGIN(treasure_test_credits);
  note_road("credits");
  VZ_RETS;
}

class TreasureRoads : public Treasure {
 protected:
  void SetUp() override {
    Treasure::SetUp();
    for (const auto& [real, noting] : substitutes()) substitute_routine(real, noting);
  }
  void TearDown() override {
    for (const auto& [real, noting] : substitutes()) substitute_routine(real, real);
    Treasure::TearDown();
  }
  static std::vector<std::pair<u32, u32>> substitutes() {
    return {{a_play_1_match.address(), a_treasure_test_match.address()},
            {a_setup_scenerio.address(), a_treasure_test_scenes.address()},
            {a_vz3_cast_o_characters.address(), a_treasure_test_cast.address()},
            {a_game_credits.address(), a_treasure_test_credits.address()}};
  }
};

// Each treasure, and each prize the random draw can give, ends in the cast roll, the credits
// and game over; a battle on the way is fought with no mercy, which is off before and after.
TEST_F(TreasureRoads, EveryRoadReachesTheCastRollTheCreditsAndGameOver) {
  enum Road { kEnding, kNoEnding, kBattle, kTour, kAllTours };
  struct Case {
    i16 choice;
    int draw;  // of the random prize, -1 none
    Road road;
    i16 winner = 3;
  } cases[] = {{0, -1, kEnding},    {0, -1, kEnding, 17}, {0, -1, kNoEnding, 27}, {1, -1, kBattle},
               {2, -1, kBattle},    {3, -1, kBattle},     {5, -1, kTour},         {6, -1, kTour},
               {7, -1, kTour},      {8, -1, kBattle},     {9, -1, kBattle},       {10, -1, kBattle},
               {11, -1, kAllTours}, {4, 0, kBattle},      {4, 1, kBattle},        {4, 2, kBattle},
               {4, 3, kTour},       {4, 4, kTour},        {4, 5, kTour},          {4, 6, kTour},
               {4, 7, kTour},       {4, 8, kTour},        {4, 9, kTour},          {4, 10, kTour}};
  for (const Case& c : cases) {
    SCOPED_TRACE("treasure " + std::to_string(c.choice) + " draw " + std::to_string(c.draw) +
                 " winner " + std::to_string(c.winner));
    g_road.clear();
    g_in_match = g_mercy_off_in_match = false;
    open(3, kModeNormal, 1, c.winner);
    treasure().choice = c.choice;
    const u32 word =
        c.draw < 0 ? 0 : static_cast<u32>(((static_cast<u64>(c.draw) << 32) + 10) / 11);
    ForcedRandomWords forced(&word, c.draw < 0 ? 0 : 1);
    hold(0, 0x10);
    bool mercy_outside = false;
    const u32 n = until(
        [&] {
          mercy_outside = mercy_outside || (f_nomercy.get() != 0 && !g_in_match);
          return in_attract();
        },
        20000);
    hold(0, 0);
    ASSERT_LT(n, 20000u) << "game over and attract mode reached";
    // The winner's story is told before the cast roll (a portrait page lasts 520 ticks, game over
    // some 320 more); without one the cast roll follows the screen's own 64 ticks at once.
    if (c.road == kEnding) {
      EXPECT_GT(n, 900u);
    }
    if (c.road == kNoEnding) {
      EXPECT_LT(n, 520u);
    }
    if (c.draw >= 0) {
      EXPECT_EQ(ForcedRandomWords::left(), 0u) << "the prize was drawn";
    }
    std::vector<std::string> want;
    if (c.road == kBattle) want.push_back("match+nomercy");
    if (c.road == kTour) want.push_back("scenes");
    if (c.road == kAllTours) want.insert(want.end(), 11, "scenes");
    want.push_back("cast");
    want.push_back("credits");
    EXPECT_EQ(g_road, want);
    EXPECT_FALSE(mercy_outside);
    EXPECT_FALSE(g_mercy_off_in_match);
    EXPECT_EQ(f_nomercy.get(), 0);
  }
}

}  // namespace treasure_test
}  // namespace vz
