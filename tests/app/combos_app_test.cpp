// A combo in the program itself, headless with scripted pads: fighter 3 closes in on an idle
// player 2, elbows him and follows his elbow tree with the knee, the elbow and the rising axe.
#include <gtest/gtest.h>

#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

// Pads from power-on into a round as fighter 3 against an idle player 2, then the combo.
std::string combo_pads() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x10\n";  // Start
  pads << "08000000 x4\n00000000 x46\n";                  // player 2 joins
  pads << "00000010 x10\n00000000 x170\n";                // the normal game
  pads << "00004000 x40\n00800080 x4\n";                  // fighter select: a punch picks, both
  pads << "00000000 x" << 330 + vz::test::kVersusExtraFrames
       << "\n";                           // the versus screen, to the fight
  pads << "00002000 x70\n00000000 x2\n";  // close in
  pads << "00000080 x2\n00000000 x3\n";   // the elbow
  pads << "00000010 x2\n00000000 x7\n";   // high kick: the knee link
  pads << "00000080 x2\n00000000 x6\n";   // high punch: the elbow link
  pads << "00000040 x2\n00000000 x90\n";  // low punch: the last link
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

// Pads into a won match (two rounds of walking punches, as the finishing-move test plays them),
// then fighter 3 walks into the dizzy loser, elbows him and taps his Ravagix chain's ten buttons,
// each a tick after the strike before it (the window opens 3 ticks on and lasts 16).
std::string ravagix_pads() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x10\n08000000 x4\n00000000 x46\n00000010 "
          "x10\n00000000 x170\n";
  pads << "00004000 x40\n00800080 x4\n00000000 x" << 330 + vz::test::kVersusExtraFrames << "\n";
  for (int i = 0; i < 80; ++i) pads << "000020A0 x1\n00002000 x23\n";
  pads << "00000000 x20\n00002000 x10\n00000000 x4\n";
  // Fighter 3's chain: button and ticks a frame of each step.
  constexpr unsigned kHp = 0x80, kLp = 0x40, kHk = 0x10, kLk = 0x20;
  constexpr std::pair<unsigned, unsigned> kChain[] = {{kHp, 1}, {kLp, 2}, {kHk, 3}, {kHp, 1},
                                                      {kHp, 2}, {kLp, 3}, {kLk, 1}, {kHk, 2},
                                                      {kHk, 3}, {kHp, 1}};
  std::vector<unsigned> word(400, 0);
  word[0] = kHp;       // the elbow
  unsigned check = 6;  // its strike check, ticks after the press
  for (const auto& [button, rate] : kChain) {
    word[check + 1] |= button;
    check += 4 + 2 * rate;  // the window's first test, then the step's two frames
  }
  for (unsigned w : word)
    pads << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << w << std::dec
         << " x1\n";
  return pads.str();
}

TEST_F(App, AnElbowOnTheDizzyLoserEntersFighterThreesRavagixAndBurstsHim) {
  const Outcome o = play_traced(dir, ravagix_pads(), "--trace-fighters");
  const std::vector<vz::test::FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  const vz::test::FinishFrames t = vz::test::finish_frames_of(flow);
  ASSERT_NE(t.decided, 0u) << "player 1 wins the match";
  // The chain entered whole: the pause before its replay holds the game state at 0.
  ASSERT_NE(t.tone, 0u) << "the chain was not entered to its end";
  ASSERT_NE(t.messages, 0u);
  unsigned chain = 0, burst = 0;
  for (const FighterLine& l : lines) {
    if (l.frame < t.decided || l.frame > t.messages || !l.p[0].present || !l.p[1].present) continue;
    if (!chain && l.p[0].action == 0x116) chain = l.frame;
    if (chain && l.frame > t.after_tone && !burst && l.p[1].action == 0) burst = l.frame;
  }
  ASSERT_NE(chain, 0u) << "no chain after the elbow";
  EXPECT_LT(chain, t.tone);
  EXPECT_NE(burst, 0u) << "the loser does not burst after the replay";
}

// Player 2 picks fighter 2, walks up to player 1 and grabs him: block held through up, up (so the
// stick does not jump), then the low punch; untapped, the grab's blow and two punches land.
TEST_F(App, FighterTwoGrabsAndPunchesWithBlockHeldThroughUpUp) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x400\n00000800 x4\n00000000 x10\n08000000 x4\n00000000 x46\n00000010 "
          "x4\n00000000 x300\n";
  pads
      << "40004000 x3\n00000000 x20\n00004000 x3\n00000000 x20\n00004000 x3\n00000000 x20\n";  // 3 and 2
  pads << "00800080 x3\n00000000 x" << 700 + vz::test::kVersusExtraFrames << "\n";
  const unsigned grab_at =
      400 + 4 + 10 + 4 + 46 + 4 + 300 + 69 + 3 + 700 + vz::test::kVersusExtraFrames + 94;
  pads << "80000000 x90\n00000000 x4\n";  // walk up
  pads
      << "00080000 x4\n10080000 x2\n00080000 x2\n10080000 x2\n00080000 x2\n00400000 x2\n";  // the grab
  pads << "00000000 x250\n";
  const Outcome o = play_traced(dir, pads.str(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  bool grab = false;
  std::set<int> bars;
  for (const FighterLine& l : lines) {
    if (l.frame < grab_at || !l.p[0].present || !l.p[1].present) continue;
    EXPECT_EQ(l.p[1].ochar, 2);
    grab |= l.p[1].action == 0x112;
    if (grab) bars.insert(l.p[0].bar);
  }
  EXPECT_TRUE(grab) << "no grab";
  EXPECT_GE(bars.size(), 4u) << "the full bar, the grab's blow and two punches";
}

}  // namespace
