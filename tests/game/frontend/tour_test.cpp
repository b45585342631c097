// The finishing-move tour: its lists, its card texts, a demonstration run through the frame loop
// to game over, and the supreme demonstration's order of lists and art tables. Linked with the
// loaders, so the fighters' art tables are in game memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/endings.h"
#include "game/frontend/tour.h"
#include "game/kernel/game_state.h"
#include "game/kernel/text.h"
#include "tests/game/frontend/scene_run_fixture.h"

namespace vz {
namespace tour_test {

namespace tc = content::tour;

// What the scene player was handed, call by call, while it stands in for itself.
std::vector<std::pair<u32, u32>> g_lists;
VZ_ROUTINE(tour_test_player) {
  VZ_BEGIN(tour_test_player);
  g_lists.push_back({rA11, rA2});
  VZ_RETS;
}

// Where a demonstration hands over to the cast roll, the credits and game over: noted, then idle.
bool g_closed = false;
VZ_ROUTINE(tour_test_closing) {
  VZ_BEGIN(tour_test_closing);
  g_closed = true;
  VZ_JUMP(a_wait_forever);
}

std::string routine_at(u32 a) { return a ? code_name(a) : ""; }

class TourLists : public test::MachineTest {};

// Each list: its rows, then the end row; every scene has a length (0 would cut the list short);
// who performs and who staggers.
TEST_F(TourLists, EachListEndsAfterItsRowsWithItsPerformers) {
  const struct {
    tc::Demo demo;
    const char* performer;  // "" where both fighters run the same routine
    const char* victim;
  } lists[] = {
      {tc::kGrimtideOne, "do_grimtide_1", "amode_dizzy"},
      {tc::kGrimtideTwo, "do_grimtide_1", "amode_dizzy"},
      {tc::kGrimtideThree, "do_grimtide_1", "amode_dizzy"},
      {tc::kGrimtideFour, "do_grimtide_2", "amode_dizzy"},
      {tc::kGrimtideFive, "do_grimtide_2", "amode_dizzy"},
      {tc::kGrimtideSix, "do_grimtide_2", "amode_dizzy"},
      {tc::kFeraluxOne, "do_feralux", "amode_dizzy"},
      {tc::kFeraluxTwo, "do_feralux", "amode_dizzy"},
      {tc::kFeraluxThree, "do_feralux", "amode_dizzy"},
      {tc::kAmicadeOne, "", ""},
      {tc::kTottlex, "tottlex_demo", "tottlex_demo"},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.demo);
    const u32 list = tour_list(l.demo).addr();
    const u32 rows = kTourRows[l.demo];
    for (u32 i = 0; i < rows; ++i) {
      const u32 a = list + i * sizeof(SceneRow);
      EXPECT_GE(static_cast<i16>(rd16(a)), 0) << "row " << i;
      EXPECT_GT(static_cast<i16>(rd16(a + 18)), 0) << "row " << i;
      const std::string one = routine_at(rd32(a + 10)), two = routine_at(rd32(a + 14));
      if (l.demo == tc::kAmicadeOne) {
        // Both perform, but in the last two scenes the second fighter staggers.
        if (i + 2 < rows)
          EXPECT_EQ(one, two) << "row " << i;
        else
          EXPECT_EQ(two, "amode_dizzy") << "row " << i;
        EXPECT_NE(one, "amode_dizzy");
      } else {
        EXPECT_EQ(one, l.performer) << "row " << i;
        EXPECT_EQ(two, l.victim) << "row " << i;
      }
    }
    EXPECT_EQ(static_cast<i16>(rd16(list + rows * sizeof(SceneRow))), kSceneListEnd);
  }
  // The first demonstration's scenes last 2432 ticks together, the baby figures' 288 each.
  u32 total = 0;
  for (u32 i = 0; i < kTourRows[tc::kGrimtideOne]; ++i)
    total += rd16(tour_list(tc::kGrimtideOne).addr_of(i * 20 + 18));
  EXPECT_EQ(total, 2432u);
  EXPECT_EQ(rd16(tour_list(tc::kTottlex).addr_of(10 * 20 + 18)), 288u);
  EXPECT_EQ(rd16(tour_list(tc::kTottlex).addr_of(10 * 20 + 2)), 20u);
}

// Every title and subtitle line can be drawn: each letter has a glyph in the small font.
TEST_F(TourLists, EveryCardTextHasItsGlyphs) {
  std::vector<std::string_view> texts(tc::kTitles.begin(), tc::kTitles.end());
  texts.push_back(tc::kSupremeTitle);
  for (const auto& set : tc::kSubtitles) texts.insert(texts.end(), set.begin(), set.end());
  for (std::string_view text : texts) {
    SCOPED_TRACE(std::string(text));
    EXPECT_FALSE(text.empty());
    for (char c : text) {
      if (c == ' ') continue;
      const u32 code = static_cast<u8>(c);
      ASSERT_GE(code, kTextFirstCode);
      EXPECT_NE(tamsy_small_font.get(code - kTextFirstCode), 0u) << "no glyph for '" << c << "'";
    }
  }
}

class TourRun : public test::SceneRunTest {
 protected:
  void SetUp() override {
    SceneRunTest::SetUp();
    g_closed = false;
    substitute_routine(a_closing_sequence.address(), a_tour_test_closing.address());
  }
  void TearDown() override {
    substitute_routine(a_setup_scenerio.address(), a_setup_scenerio.address());
    substitute_routine(a_closing_sequence.address(), a_closing_sequence.address());
    SceneRunTest::TearDown();
  }
};

// The first demonstration: its card for 192 ticks, then gstate 5 for its eight scenes (2432
// ticks), then the closing sequence.
TEST_F(TourRun, TheFirstDemonstrationShowsItsCardThenEightScenesThenTheClosingSequence) {
  u32 card_frames = 0, tour_from = 0, over_at = 0;
  bool lines[3] = {};
  play(a_do_grimtide_tour_1.address(), 0, 2800, [&] {
    bool title = false;
    for (const std::string& line : test::list2()) {
      title = title || line.rfind(std::string(tc::kTitles[0]) + "@160,48 ", 0) == 0;
      for (u32 i = 0; i < 3; ++i)
        lines[i] = lines[i] || line.rfind(std::string(tc::kSubtitles[0][i]) + "@160," +
                                              std::to_string(tc::kCardLineY[i]) + " ",
                                          0) == 0;
    }
    card_frames += title;
    if (gstate.get() == kTourState && !tour_from) tour_from = fake_host.frames;
    if (g_closed && !over_at) over_at = fake_host.frames;
    stop = over_at != 0;
  });
  EXPECT_NEAR(static_cast<int>(card_frames), static_cast<int>(tc::kCardTicks + tc::kCardFadeTicks),
              3);
  EXPECT_TRUE(lines[0] && lines[1] && lines[2]);
  ASSERT_NE(tour_from, 0u);
  ASSERT_NE(over_at, 0u);
  EXPECT_NEAR(static_cast<int>(over_at - tour_from), 2432, 3);
  EXPECT_EQ(std::count(fake_host.calls.begin(), fake_host.calls.end(),
                       std::string("LoadTreasureFighters")),
            8);
}

// The supreme demonstration hands the scene player every list in order under one card, the
// finishing art for all but the baby figures', which come last with the second art table.
TEST_F(TourRun, TheSupremeDemonstrationPlaysEveryListTheBabyFiguresLast) {
  g_lists.clear();
  substitute_routine(a_setup_scenerio.address(), a_tour_test_player.address());
  u32 over_at = 0;
  play(a_do_all_finishes.address(), 0, 400, [&] {
    if (g_closed && !over_at) over_at = fake_host.frames;
    stop = over_at != 0;
  });
  ASSERT_NE(over_at, 0u);
  ASSERT_EQ(g_lists.size(), static_cast<size_t>(tc::kDemos));
  const u32 finishing = art_table("finish_dat_table"), second = art_table("dat_2_table");
  ASSERT_NE(finishing, 0u);
  ASSERT_NE(second, 0u);
  for (u32 d = 0; d < tc::kDemos; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(g_lists[d].first, tour_list(static_cast<tc::Demo>(d)).addr());
    EXPECT_EQ(g_lists[d].second, d == tc::kTottlex ? second : finishing);
  }
  // One card only: the titles seen are the supreme one's.
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(tc::kSupremeTitle)), texts.end());
  for (std::string_view t : tc::kTitles)
    EXPECT_EQ(std::find(texts.begin(), texts.end(), std::string(t)), texts.end());
}

}  // namespace tour_test
}  // namespace vz
