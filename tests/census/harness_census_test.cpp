// The census harness itself: the fight is reached by pads, and a case played again from the
// saved frame, after another case, sees the same game, frame by frame, as the first time.
#include <gtest/gtest.h>

#include "host/machine/hash.h"
#include "tests/census/census.h"

namespace vz::census {
namespace {

TEST(CensusHarness, ACasePlayedAgainFromTheSavedFrameSeesTheSameGame) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 5}, &why)) << why;
  EXPECT_EQ(game.seen().side[0].ochar, 3);
  EXPECT_EQ(game.seen().side[1].ochar, 5);
  const SnapshotPtr start = game.save();
  // Walk in, punch, and let it settle: once from the saved frame, then again.
  auto play = [&] {
    std::vector<u64> hashes;
    for (u32 f = 0; f < 40; ++f) {
      game.step(kRight);
      hashes.push_back(game_memory_hash());
    }
    for (u32 f = 0; f < 60; ++f) {
      game.step(f % 8 < 2 ? kHighPunch : 0);
      hashes.push_back(game_memory_hash());
    }
    return hashes;
  };
  const std::vector<u64> first = play();
  const i16 bar_after = game.seen().side[1].bar;
  // Another case between: a jump away and a kick, ended somewhere else.
  game.restore(start);
  for (u32 f = 0; f < 50; ++f) game.step(f < 4 ? kUp | kLeft : f % 10 < 2 ? kHighKick : 0);
  ASSERT_NE(game.seen().side[0].x, start->seen.side[0].x);
  game.restore(start);
  const std::vector<u64> again = play();
  EXPECT_EQ(first, again);
  EXPECT_EQ(game.seen().side[1].bar, bar_after);
  EXPECT_LT(bar_after, start->seen.side[1].bar) << "the punches reached him";
}

}  // namespace
}  // namespace vz::census
