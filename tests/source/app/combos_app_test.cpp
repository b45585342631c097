// A combo in the program itself, headless with scripted pads: fighter 3 closes in on an idle
// player 2, elbows him and follows his elbow tree with the knee, the elbow and the rising axe.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source/app/recording.h"
#include "tests/source/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::fighters_of;
using vz::test::FighterLine;
using vz::test::Outcome;
using vz::test::play_traced;

// Pads from power-on into a round as fighter 3 against an idle player 2, then the combo.
std::string combo_pads() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x10\n";  // Start
  pads << "08000000 x4\n00000000 x46\n";                   // player 2 joins
  pads << "00000010 x10\n00000000 x170\n";                 // the normal game
  pads << "00004000 x40\n00800080 x4\n";                   // fighter select: a punch picks, both
  pads << "00000000 x" << 330 + vz::test::kVersusExtraFrames << "\n";  // the versus screen, to the fight
  pads << "00002000 x70\n00000000 x2\n";                   // close in
  pads << "00000080 x2\n00000000 x3\n";                    // the elbow
  pads << "00000010 x2\n00000000 x7\n";                    // high kick: the knee link
  pads << "00000080 x2\n00000000 x6\n";                    // high punch: the elbow link
  pads << "00000040 x2\n00000000 x90\n";                   // low punch: the last link
  return pads.str();
}

TEST_F(App, FighterThreeFollowsHisElbowTreeLinkByLink) {
  const Outcome o = play_traced(dir, combo_pads(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  // The combo's action word, and the victim's bar going down in separate hits while it lasts.
  std::set<int> bars;
  bool combo = false;
  for (const FighterLine& l : lines) {
    if (!l.p[0].present || !l.p[1].present) continue;
    combo |= l.p[0].action == 0x116;
    if (combo) bars.insert(l.p[1].bar);
  }
  EXPECT_TRUE(combo) << "no combo";
  EXPECT_GE(bars.size(), 3u) << "the elbow and two links each took a piece of the bar";
}

}  // namespace
