// The opponent ladder of a one-player game in the real program: what it stands on, and that the
// climb still leads into the fight.
#include <gtest/gtest.h>

#include <string>

#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "tests/census/census.h"
#include "tests/support/screen_frames.h"

namespace vz::census {
namespace {

using test::Picture;

// The pixels inside `box` that differ between two pictures, with the first one named.
struct Differ {
  int count = 0;
  std::string first;
};
Differ differ(const Picture& a, const Picture& b, test::Box box) {
  Differ d;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (a.at(x, y) != b.at(x, y) && d.count++ == 0)
        d.first = "first at (" + std::to_string(x) + ", " + std::to_string(y) +
                  "): " + std::to_string(a.at(x, y)) + " against " + std::to_string(b.at(x, y));
  return d;
}

bool any_process_in(const FrameSeen& f, const std::string& name) {
  for (const ProcessSeen& p : f.processes)
    if (routine_name(p.wake).rfind(name, 0) == 0) return true;  // its entry or a resume point in it
  return false;
}

TEST(CensusLadder, TheLadderStandsOnTheBiographysBackdropAndTheClimbLeadsIntoTheFight) {
  Program game;
  game.set_drawing(true);
  // Attract mode's biography: its backdrop once the picture has slid in and the text is out.
  Picture bio;
  for (u32 f = 0; f < 20000 && bio.xrgb.empty(); ++f) {
    game.step(0);
    if (any_process_in(game.seen(), "vs_screen_n_text")) bio = test::presented_picture();
  }
  ASSERT_FALSE(bio.xrgb.empty()) << "no biography in attract mode";
  // One player: Start, the normal game, the first fighter below the cursor picked.
  auto hold = [&](u32 pads, u32 frames) {
    for (u32 f = 0; f < frames && game.running(); ++f) game.step(pads);
  };
  hold(kStart, 10);
  hold(0, 56);
  hold(kHighKick, 10);
  hold(0, 170);
  hold(kDown, 40);
  hold(kHighPunch, 4);
  const u32 hook = routine("ladder_hook");
  ASSERT_NE(hook, 0u);
  Picture ladder;
  u32 on_ladder = 0;
  for (u32 f = 0; f < 600 && game.running() && on_ladder < 40; ++f) {
    game.step(0);
    if (rd32(image_require("call_every_tick").addr()) == hook) ++on_ladder;
  }
  ASSERT_TRUE(game.running()) << game.stop();
  ASSERT_EQ(on_ladder, 40u) << "the tower choice never showed";
  ladder = test::presented_picture();
  // Rows 0-14 from x 200 on lie above the ladder's heading and towers, and above and right of
  // the biography's picture and text: only the backdrop shows there.
  const Differ sky = differ(ladder, bio, {200, 0, 319, 14});
  EXPECT_EQ(sky.count, 0) << "the ladder's backdrop is not the biography's: " << sky.first;
  // The fourth tower's top rung (x 257-293 from y 37 at a quarter of full size) stands where
  // the biography shows sky: drawn in front of it.
  EXPECT_GT(differ(ladder, bio, {260, 40, 290, 54}).count, 400) << "the fourth tower is not drawn";
  // No input: the first tower is chosen, climbed, and the fight begins.
  bool fight = false;
  for (u32 f = 0; f < 1500 && game.running() && !fight; ++f) {
    game.step(0);
    fight = game.seen().side[0].present && game.seen().side[1].present && game.seen().gstate == 2;
  }
  EXPECT_TRUE(game.running()) << game.stop();
  EXPECT_TRUE(fight) << "no fight after the ladder";
}

}  // namespace
}  // namespace vz::census
