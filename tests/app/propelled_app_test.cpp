// A throw in the program itself, headless with scripted pads: player 1 walks up to an idle
// player 2 and presses low punch; the thrower holds the throwing action while the victim is lifted
// over him and slammed, the victim loses the slam's energy, lands and stands again.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

std::string throw_pads() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x10\n";               // Start
  pads << "08000000 x4\n00000000 x46\n";                               // player 2 joins
  pads << "00000010 x10\n00000000 x170\n";                             // the normal game
  pads << "00004000 x40\n00800080 x4\n";                               // fighter select, both
  pads << "00000000 x" << 330 + vz::test::kVersusExtraFrames << "\n";  // the versus screen
  pads << "00002000 x70\n00000040 x3\n";  // close in, low punch: the throw
  pads << "00000000 x90\n";               // the slam, the landing, the get-up
  return pads.str();
}

TEST_F(App, AThrowLiftsTheVictimOverTheThrowerSlamsHimAndHeGetsUp) {
  const Outcome o = play_traced(dir, throw_pads(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  constexpr unsigned kThrowing = 0x504, kStance = 0x303;
  const auto first = std::find_if(lines.begin(), lines.end(), [](const FighterLine& l) {
    return l.p[0].present && l.p[0].action == kThrowing;
  });
  ASSERT_NE(first, lines.end()) << "no throw";
  const int ground = first->p[1].y, thrower_x = first->p[0].x;
  bool lifted_over = false, landed = false;
  int bar = first->p[1].bar;
  for (auto l = first; l != lines.end(); ++l) {
    // Carried from before the thrower (player 2 stands to his right) to above and behind him.
    if (l->p[0].action == kThrowing && l->p[1].x < thrower_x && l->p[1].y < ground - 40)
      lifted_over = true;
    bar = l->p[1].bar;
    landed = landed || (lifted_over && l->p[1].y == ground && l->p[1].action == kStance);
  }
  EXPECT_TRUE(lifted_over);
  EXPECT_EQ(bar, first->p[1].bar - 32);
  EXPECT_TRUE(landed) << "the victim stands again";
  EXPECT_EQ(lines.back().p[0].action, kStance);
}

}  // namespace
