// The scene player and attract mode's scenes, run through the frame loop on the fake host.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/arena/arenas.h"
#include "game/data/vars.h"
#include "game/frontend/round_end.h"
#include "game/frontend/scenes.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc_data.h"
#include "tests/game/frontend/scene_run_fixture.h"

namespace vz {
namespace scenes_test {

// Set when the scene player has returned to the test's caller.
bool g_returned = false;

// A caller of the scene player, as attract mode is: its arena record in its data, the list in rA11.
VZ_ROUTINE(scenes_test_caller) {
  VZ_BEGIN(scenes_test_caller);
  scene_arena_for(rA13, table_o_mods.get(16));
  rA2 = 0;
  VZ_JSRP(a_setup_scenerio);
  g_returned = true;
  for (;;) VZ_SLEEP(0x7FFF);
}

struct Row {
  i16 marker, one, two, x1, x2;
  u32 start1, start2;
  i16 ticks;
};

// A list of rows in free memory above the image; `tail` words follow the last row.
u32 write_list(const std::vector<Row>& rows, const std::vector<u16>& tail = {}) {
  const u32 at = (image_end() + 0xFF) & ~0xFFu;
  u32 a = at;
  for (const Row& r : rows) {
    wr16(a, static_cast<u16>(r.marker));
    wr16(a + 2, static_cast<u16>(r.one));
    wr16(a + 4, static_cast<u16>(r.two));
    wr16(a + 6, static_cast<u16>(r.x1));
    wr16(a + 8, static_cast<u16>(r.x2));
    wr32(a + 10, r.start1);
    wr32(a + 14, r.start2);
    wr16(a + 18, static_cast<u16>(r.ticks));
    a += sizeof(SceneRow);
  }
  for (u16 w : tail) wr16(a, w), a += 2;
  return at;
}

u32 treasure_loads(const test::FakeHost& h) {
  return static_cast<u32>(
      std::count(h.calls.begin(), h.calls.end(), std::string("LoadTreasureFighters")));
}

class ScenePlayer : public test::SceneRunTest {
 protected:
  void SetUp() override {
    SceneRunTest::SetUp();
    g_returned = false;
  }
  // What the frames showed: the pair each frame, the frame the player returned at.
  std::vector<std::pair<i16, i16>> pairs;
  u32 returned_at = 0;
  void play_list(u32 list, u32 frames, std::function<void()> each = {}) {
    play(a_scenes_test_caller.address(), list, frames, [this, each] {
      pairs.push_back({p1_char.get(), p2_char.get()});
      if (g_returned && !returned_at) returned_at = fake_host.frames;
      if (each) each();
    });
  }
  static i32 x_from_edge(u32 side) {
    return obj_x(obj(player(side).obj.get())) - whole(worldtlx.get());
  }
};

// Attract mode's table: 15 rows of 20 bytes, the end word, the disguise palette right after.
class AttractScenes : public test::MachineTest {};

TEST_F(AttractScenes, FifteenRowsThenTheEndWordThenThePalette) {
  const u32 t = tbl_scenerio1.addr();
  for (u32 i = 0; i < kAttractScenes; ++i)
    EXPECT_GE(static_cast<i16>(rd16(t + i * sizeof(SceneRow))), 0) << i;
  EXPECT_EQ(static_cast<i16>(rd16(t + kAttractScenes * sizeof(SceneRow))), kSceneListEnd);
  EXPECT_GE(demo_palette.addr(), t + kAttractScenes * sizeof(SceneRow) + 2);
  EXPECT_LE(demo_palette.addr(), t + kAttractScenes * sizeof(SceneRow) + 4);
  EXPECT_EQ(demo_palette.get(0), kDemoPaletteColours);
  const struct {
    u32 scene;
    i16 one, two, x1, x2;
    const char *start1, *start2;
    i16 ticks;
  } rows[] = {
      {0, 0, 1, 96, 176, "scene_stationary_10", "", 61},
      {5, 16, 4, 96, 256, "scene_own_propell", "", 64},
      {7, 19, 25, 80, 288, "demo_disguise", "", 56},
      {9, 2, 3, 256, 328, "demo_rush", "", 56},
      {10, 13, 22, 192, 288, "do_feralux", "amode_dizzy", 64},
      {12, 23, 14, 48, 304, "amode_dizzy", "do_grimtide_1", 64},
      {13, 12, 21, 48, 320, "scene_zap_18", "", 64},
      {14, 12, 1, 144, 240, "", "scene_stationary_9", 64},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("scene " + std::to_string(r.scene));
    const u32 a = t + r.scene * sizeof(SceneRow);
    EXPECT_EQ(static_cast<i16>(rd16(a + 2)), r.one);
    EXPECT_EQ(static_cast<i16>(rd16(a + 4)), r.two);
    EXPECT_EQ(static_cast<i16>(rd16(a + 6)), r.x1);
    EXPECT_EQ(static_cast<i16>(rd16(a + 8)), r.x2);
    EXPECT_EQ(rd32(a + 10) ? code_name(rd32(a + 10)) : "", r.start1);
    EXPECT_EQ(rd32(a + 14) ? code_name(rd32(a + 14)) : "", r.start2);
    EXPECT_EQ(static_cast<i16>(rd16(a + 18)), r.ticks);
  }
}

// Each row sets its pair down at its x with its routines; a row of length 0 is the last one
// played, so the row after it never shows.
TEST_F(ScenePlayer, ARowSetsItsPairDownAndALengthOfZeroEndsTheList) {
  const u32 list = write_list({{3, 3, 5, 100, 200, a_amode_dizzy.address(), 0, 20},
                               {0, 7, 8, 60, 250, 0, a_amode_dizzy.address(), 0},
                               {1, 9, 10, 80, 90, 0, 0, 50}});
  i32 first_x[2] = {-1, -1}, second_x[2] = {-1, -1};
  bool dizzy_one = false, dizzy_two_early = false, dizzy_two_late = false;
  play_list(list, 60, [&] {
    const bool first = p1_char.get() == 3, second = p1_char.get() == 7;
    const i16 a1 = fighter(player(0).proc.get()).paction,
              a2 = fighter(player(1).proc.get()).paction;
    if (first && first_x[0] < 0) first_x[0] = x_from_edge(0), first_x[1] = x_from_edge(1);
    if (second && second_x[0] < 0) second_x[0] = x_from_edge(0), second_x[1] = x_from_edge(1);
    if (first)
      dizzy_one = dizzy_one || a1 == 0x400, dizzy_two_early = dizzy_two_early || a2 == 0x400;
    if (second) dizzy_two_late = dizzy_two_late || a2 == 0x400;
  });
  ASSERT_GE(pairs.size(), 30u);
  EXPECT_EQ(pairs[0], std::make_pair(i16{3}, i16{5}));
  EXPECT_NEAR(first_x[0], 100, 3);
  EXPECT_NEAR(first_x[1], 200, 3);
  EXPECT_NEAR(second_x[0], 60, 3);
  EXPECT_NEAR(second_x[1], 250, 3);
  EXPECT_TRUE(dizzy_one);
  EXPECT_FALSE(dizzy_two_early);
  EXPECT_TRUE(dizzy_two_late);
  // The second scene starts 20 ticks after the first and the player returns with it.
  u32 second_from = 0;
  for (u32 i = 0; i < pairs.size() && !second_from; ++i)
    if (pairs[i].first == 7) second_from = i + 2;  // the frames seen start at frame 2
  EXPECT_NEAR(static_cast<int>(second_from), 21, 2);
  EXPECT_NEAR(static_cast<int>(returned_at), static_cast<int>(second_from), 1);
  for (const auto& p : pairs) EXPECT_NE(p.first, 9);
  EXPECT_EQ(treasure_loads(fake_host), 2u);
}

// An end word alone ends the list at once; what lies after it is never read as a row.
TEST_F(ScenePlayer, AnEndWordAloneEndsTheListAtOnce) {
  p1_char.set(4);
  p2_char.set(6);
  const u32 list = write_list({}, {static_cast<u16>(kSceneListEnd), 0x40, 0x40, 0x40});
  play_list(list, 5);
  EXPECT_EQ(returned_at, 2u);
  ASSERT_FALSE(pairs.empty());
  for (const auto& p : pairs) EXPECT_EQ(p, std::make_pair(i16{4}, i16{6}));
  EXPECT_EQ(treasure_loads(fake_host), 0u);
}

// All fifteen scenes play to the end word; the disguised scene counts its fighter as 26 while he
// keeps his own moves and character, and dresses him in his bank's disguise palette (30) without
// writing any palette's colours.
TEST_F(ScenePlayer, AttractModesFifteenScenesPlayToTheirEnd) {
  u32 total = 0;
  for (u32 i = 0; i < kAttractScenes; ++i)
    total += rd16(tbl_scenerio1.addr() + i * sizeof(SceneRow) + 18);
  bool disguised = false;
  std::set<i16> palettes;
  play_list(tbl_scenerio1.addr(), total + 20, [&] {
    if (p1_char.get() == 26 && player(0).obj.get() && obj(player(0).obj.get()).ochar == 19) {
      disguised = true;
      palettes.insert(obj(player(0).obj.get()).opal);
    }
  });
  EXPECT_EQ(treasure_loads(fake_host), kAttractScenes);
  EXPECT_NEAR(static_cast<int>(returned_at), static_cast<int>(total) + 2, 3);
  EXPECT_TRUE(disguised);
  EXPECT_EQ(palettes, std::set<i16>{30});
  EXPECT_EQ(std::find(fake_host.calls.begin(), fake_host.calls.end(), "PutPalette"),
            fake_host.calls.end());
}

}  // namespace scenes_test
}  // namespace vz
