// Strikes in the program itself: a scripted round in which the player walks up to the computer and
// punches, the strike check takes both bars down and the struck fighter goes into his hit reaction
// and comes out of it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::play_traced;

class StrikeApp : public vz::test::App {};

TEST_F(StrikeApp, AScriptedRoundTakesBothBarsDownAndTheStruckFighterReactsAndRecovers) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x60\n";  // Start
  pads << "00000010 x10\n00000000 x170\n";                // the normal game
  pads << "00004000 x40\n00000080 x4\n";                  // fighter select: a punch picks
  pads << vz::test::ladder_then_idle(330);                // the ladder; the fight begins
  // Right, up to the computer, with a high punch and a high kick in turn every 24 frames (the
  // computer answers a strike it has seen again): the first that reaches him lands.
  // (A punch pressed within the chain's window would be the chain's next one and hold him still.)
  for (int i = 0; i < 25; ++i)
    pads << (i % 2 ? "00002010 x1\n00002000 x23\n" : "000020A0 x1\n00002000 x23\n");
  pads << "00000000 x300\n";
  const vz::test::Outcome o = play_traced(dir, pads.str(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  int lowest_bar[2] = {1000, 1000};
  bool reacted = false, recovered = false;
  int ground[2] = {0, 0};
  for (const FighterLine& l : lines) {
    for (int s = 0; s < 2; ++s) {
      const FighterLine::Side& f = l.p[s];
      if (!f.present) continue;
      if (f.bar > 0) lowest_bar[s] = std::min(lowest_bar[s], f.bar);
      if (f.action == 0x303 && f.bar > 0 && !ground[s])
        ground[s] = f.y;  // in the round, not at the select
      // In a hit reaction (its start's action word or one the reaction sets); then out of it on
      // the floor again.
      if ((f.action & 0xFF00) == 0x500 && ground[s]) reacted = true;
      if (reacted && (f.action & 0xFF00) != 0x500 && f.y == ground[s]) recovered = true;
    }
  }
  EXPECT_LT(lowest_bar[0], 166) << "the computer's strikes took player 1's bar";
  EXPECT_LT(lowest_bar[1], 166) << "player 1's punches took the computer's bar";
  EXPECT_TRUE(reacted);
  EXPECT_TRUE(recovered);
}

}  // namespace
