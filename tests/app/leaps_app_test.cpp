// The quake stomp in the program itself, headless with scripted pads: player 1 picks Irrath on
// the select grid and, against an idle player 2, enters down, forward, high kick; he hops, the
// quake fells the standing opponent, who loses 25 energy, and both stand again.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {
namespace leaps_app {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

// Power-on, Start, player 2 joins, the normal game; player 1's cursor two boxes down and three
// right (Irrath), the picks and the versus screen; then the quake's sequence. `move_at` the frame
// the sequence starts.
std::string quake_pads(unsigned& move_at) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x400\n00000800 x4\n00000000 x10\n";
  pads << "08000000 x4\n00000000 x46\n";
  pads << "00000010 x4\n00000000 x300\n";
  move_at = 768;
  for (unsigned i = 0; i < 2; ++i, move_at += 23) pads << "00004000 x3\n00000000 x20\n";
  for (unsigned i = 0; i < 3; ++i, move_at += 23) pads << "00002000 x3\n00000000 x20\n";
  pads << "00800080 x3\n00000000 x" << 700 + vz::test::kVersusExtraFrames << "\n";
  move_at += 703 + vz::test::kVersusExtraFrames;
  pads << "00004000 x3\n00000000 x2\n00002000 x3\n00000000 x2\n00000010 x3\n00000000 x120\n";
  return pads.str();
}

TEST_F(App, IrrathsQuakeStompFellsTheStandingOpponent) {
  unsigned move_at = 0;
  const Outcome o = play_traced(dir, quake_pads(move_at), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err.substr(0, 2000);
  constexpr unsigned kQuake = 0x118, kQuakeRecover = 0x621, kStance = 0x303;
  const auto hop = std::find_if(lines.begin(), lines.end(), [&](const FighterLine& l) {
    return l.frame >= move_at && l.p[0].present && l.p[0].action == kQuake;
  });
  ASSERT_NE(hop, lines.end()) << "no quake stomp";
  EXPECT_EQ(hop->p[0].ochar, 11);
  const int ground = hop->p[0].y, bar = hop->p[1].bar;
  bool rose = false, recovered = false;
  for (auto l = hop; l != lines.end(); ++l) {
    rose = rose || l->p[0].y < ground - 20;
    recovered = recovered || l->p[0].action == kQuakeRecover;
  }
  EXPECT_TRUE(rose) << "the hop";
  EXPECT_TRUE(recovered);
  EXPECT_EQ(lines.back().p[1].bar, bar - 25);
  EXPECT_EQ(lines.back().p[0].action, kStance);
}

}  // namespace leaps_app
}  // namespace
