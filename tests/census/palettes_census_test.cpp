// Palette census, in the real program driven by pads: with the same fighter on both sides (player
// 2 in the alternate palette), the pictures player 2's moves make of his fighter's art (the flying
// picture, the trail it leaves, the pieces his effects show) wear his palette, not player 1's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/census/census.h"
#include "tests/census/moves.h"

namespace vz::census {
namespace {

struct Case {
  i16 fighter;
  const char* row;
};
// Moves whose pictures of the thrower's art are made by a process of their own: Dorin Vey's hat
// and its trail, Quilla's and Vezi's projectiles, and Bram Zavo's arcing shots.
const Case kCases[] = {{9, "do_zap 14"}, {1, "do_zap 1"}, {26, "do_zap 50"}, {31, "do_zap 51"}};

TEST(CensusPalettes, PlayerTwosPicturesOfHisArtWearHisPaletteInAMirrorMatch) {
  for (const Case& c : kCases) {
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {c.fighter, c.fighter}, &why)) << c.row << ": " << why;
    const int bank = figure_bank(c.fighter);
    ASSERT_NE(game.seen().side[0].opal, game.seen().side[1].opal) << c.row;
    Watch w(game);
    enter_row(w, 1, loaded_row(c.row).input);
    w.hold(0, 160);
    int pictures = 0, wrong = 0;
    std::string first_wrong;
    for (const FrameSeen& f : w.frames())
      for (const ObjectSeen& o : f.objects) {
        if (o.addr == f.side[0].obj || o.addr == f.side[1].obj) continue;
        if (static_cast<int>(o.osag >> 24 & 31) != bank) continue;
        ++pictures;
        if (o.opal == f.side[1].opal) continue;
        if (!wrong++)
          first_wrong = "frame " + std::to_string(f.frame) + ": palette " + std::to_string(o.opal) +
                        " (player 1 " + std::to_string(f.side[0].opal) + ", player 2 " +
                        std::to_string(f.side[1].opal) + ")";
      }
    std::printf("%d %s: %d pictures of his art, %d in another palette\n", c.fighter, c.row,
                pictures, wrong);
    EXPECT_GT(pictures, 0) << c.row << ": no picture of his art shown";
    EXPECT_EQ(wrong, 0) << c.row << ": first " << first_wrong;
  }
}

}  // namespace
}  // namespace vz::census
