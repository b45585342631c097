#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/game_flow.h"
#include "game/frontend/attract.h"
#include "game/frontend/bios.h"
#include "game/frontend/scenes.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/flow_fixture.h"

namespace vz {
namespace {

// One stage of attract mode as seen from outside: what the attract process is in, when, and
// what it showed.
struct Stage {
  std::string what;  // crawl, demo, scenes, bio, title
  u32 from = 0, to = 0;
  u32 loading = 0;                 // frames in game state 0
  std::string first;               // the crawl's first line
  i16 bio = -1;                    // the biography's character
  u32 demo_from = 0, demo_to = 0;  // the demonstration round's start, its fighters' last frame
};

std::string stage_of(const std::string& wake) {
  const char* const crawl[] = {"amode_crawl", "death_to_words"};
  const char* const demo[] = {"amode_demo_fight", "vs_or_ladder", "fadeout_jsrp"};
  const char* const scenes[] = {"amode_scenes", "setup_scenerio"};
  const char* const bio[] = {"ultimate_bio", "vs_screen_n_text", "slide_in_left"};
  for (const char* n : crawl)
    if (wake.rfind(n, 0) == 0) return "crawl";
  for (const char* n : demo)
    if (wake.rfind(n, 0) == 0) return "demo";
  for (const char* n : scenes)
    if (wake.rfind(n, 0) == 0) return "scenes";
  for (const char* n : bio)
    if (wake.rfind(n, 0) == 0) return "bio";
  if (wake.rfind("title_screen", 0) == 0) return "title";
  return "";
}

class AttractLoop : public test::FlowFixture {
 protected:
  // Notes the stages every frame; `also` (when set) runs after.
  void watch() {
    script = [this] {
      const u32 f = fake_host.frames;
      std::string now;
      u32 demo_game = 0;
      for (u32 p = active.get(); p; p = proc(p).plink) {
        if (static_cast<u16>(proc(p).procid) != kAttractProcId) continue;
        const std::string wake = code_name(proc(p).pwake);
        const std::string s = stage_of(wake);
        if (!s.empty())
          now = s;
        else
          ++demo_game;
      }
      if (!now.empty()) {
        if (stages.empty() || stages.back().what != now) {
          Stage fresh;
          fresh.what = now;
          fresh.from = fresh.to = f;
          stages.push_back(fresh);
        }
        Stage& s = stages.back();
        s.to = f;
        s.loading += gstate.get() == kStateAttractLoad;
        if (now == "crawl" && s.first.empty()) {
          int top = 1 << 20;
          for (const std::string& line : test::list2()) {
            const size_t comma = line.find(',', line.find('@'));
            const int y = std::stoi(line.substr(comma + 1));
            if (y < top) {
              top = y;
              s.first = line.substr(0, line.find('@'));
            }
          }
        }
        if (now == "bio" && f_inversus.get()) s.bio = p1_char.get();
        if (demo_game && !s.demo_from) s.demo_from = f;
        if (s.demo_from && test::running(1) + test::running(2) == 2) s.demo_to = f;
      }
      if (also) also();
    };
  }
  std::vector<Stage> stages;
  std::function<void()> also;
};

// The staged scenes' own ticks, row by row.
u32 scene_ticks() {
  u32 total = 0;
  for (u32 i = 0; i < kAttractScenes; ++i)
    total += rd16(tbl_scenerio1.addr() + i * sizeof(SceneRow) + 18);
  return total;
}

// Left alone: the crawl of story 0 (loading 45 ticks in state 0, three pages of 220 + 240
// ticks), the demonstration round for 6 + 768 ticks, the staged scenes, biography 15, the title;
// then story 1 (five pages), the demonstration and scenes again, biography 16, the title, and
// story 0 again.
TEST_F(AttractLoop, TheCycleShowsItsStagesInTurnWithTheirTimes) {
  watch();
  run(9370 + 2 * (scene_ticks() + 300));
  std::string order;
  for (const Stage& s : stages) order += s.what + " ";
  ASSERT_EQ(order, "crawl demo scenes bio title crawl demo scenes bio title crawl ");
  constexpr u32 kPage = kCrawlPageTicks + kCrawlHoldTicks;
  const Stage& crawl0 = stages[0];
  const Stage& crawl1 = stages[5];
  EXPECT_EQ(crawl0.first, "FOR A THOUSAND YEARS THE");
  EXPECT_EQ(crawl1.first, "IN THE NORTH, TAVRO AND");
  EXPECT_EQ(stages[10].first, "FOR A THOUSAND YEARS THE");
  for (const Stage* c : {&crawl0, &crawl1})
    EXPECT_NEAR(static_cast<int>(c->loading), static_cast<int>(kAmodeLoadTicks), 1);
  EXPECT_NEAR(static_cast<int>(crawl0.to - crawl0.from),
              static_cast<int>(kAmodeLoadTicks + 3 * kPage), 3);
  EXPECT_NEAR(static_cast<int>(crawl1.to - crawl1.from),
              static_cast<int>(kAmodeLoadTicks + 5 * kPage), 3);
  for (const Stage* d : {&stages[1], &stages[6]}) {
    ASSERT_NE(d->demo_from, 0u);
    EXPECT_NEAR(static_cast<int>(d->demo_to - d->demo_from), static_cast<int>(6 + kAmodeDemoTicks),
                2);
  }
  for (const Stage* sc : {&stages[2], &stages[7]}) EXPECT_GE(sc->to - sc->from + 1, scene_ticks());
  EXPECT_EQ(stages[3].bio, kFirstBio);
  EXPECT_EQ(stages[8].bio, next_bio(kFirstBio));
  for (const Stage* b : {&stages[3], &stages[8]})
    EXPECT_NEAR(static_cast<int>(b->to - b->from),
                static_cast<int>(kBioSlideTicks + kBioStillTicks + 1296), 3);
  EXPECT_NEAR(static_cast<int>(stages[4].to - stages[4].from), 300, 2);
}

// Start, or an attack button, leaves for mode select from every stage; coming back after mode
// select's time-out, the crawl starts again with story 0 and biography 15.
TEST_F(AttractLoop, AStartOrAnAttackButtonLeavesFromEveryStageAndReEntryStartsAgain) {
  struct Case {
    const char* stage;
    u32 pad;
  };
  const Case cases[] = {{"crawl", test::kPadStart1},
                        {"demo", test::kPadHighPunch1},
                        {"bio", test::kPadHighPunch1},
                        {"title", test::kPadStart1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    again();
    stages.clear();
    mode_choice = -1;  // mode select is left to time out
    u32 at = 0, opened = 0;
    bool back = false;
    watch();
    also = [&] {
      const u32 f = fake_host.frames;
      if (!at && !stages.empty() && stages.back().what == c.stage && f == stages.back().from + 60) {
        at = f + 1;
        if (fake_host.pads.size() <= at) fake_host.pads.resize(at + 1, 0);
        fake_host.pads[at] |= c.pad;
      }
      if (at && !opened && gstate.get() == kStateModeSelect) {
        opened = f;
        stages.clear();
      }
      if (opened && !stages.empty() && !stages.back().first.empty()) {
        back = true;
        stop = true;
      }
    };
    run(6500);
    ASSERT_NE(opened, 0u);
    EXPECT_LE(opened - at, 4u);
    ASSERT_TRUE(back) << [&] {
      std::string s;
      for (i16 ph : phases) s += std::to_string(ph) + " ";
      return s + " at " + std::to_string(at) + " opened " + std::to_string(opened) + " frames " +
             std::to_string(fake_host.frames);
    }();
    EXPECT_EQ(stages.back().first, "FOR A THOUSAND YEARS THE");
    EXPECT_EQ(c_amodeloop.get(), kFirstBio);
  }
}

// The treasure option is read once: player 1 in, the last ladder, the treasure screen (it waits
// for the choice); an entry into attract mode after it, as game over makes, goes on to the crawl.
TEST_F(AttractLoop, TheTreasureOptionIsReadOnce) {
  btreasure.set(1);
  watch();
  u32 screen_at = 0;
  also = [&] {
    if (screen_at || fake_host.frames < 150) return;
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (code_name(proc(p).pwake).rfind("display_zipped_pic", 0) == 0) {
        screen_at = fake_host.frames;
        EXPECT_EQ(btreasure.get(), 0u);
        EXPECT_EQ(ladder.get(), 3);
        EXPECT_EQ(p1_state.get(), 1);
        EXPECT_TRUE(stages.empty());
        repoint(p, a_gover_amode_entry);
        return;
      }
  };
  run(500);
  ASSERT_NE(screen_at, 0u) << "the treasure screen waits for its choice";
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front().what, "crawl");
  EXPECT_EQ(btreasure.get(), 0u);
}

}  // namespace
}  // namespace vz
