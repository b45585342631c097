// Hit reactions in the program itself, headless with scripted pads: player 1's high kick knocks
// the fighter opposite back with friction, his sweep takes that fighter's feet away, his uppercut
// launches him high, and each knock-down ends with him getting up; two runs trace the same frames.
// The fighter opposite is an idle player 2, not the computer, whose own fight would decide where
// the blows fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace hit_reactions_app {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

// Pads from power-on to the live round of a two-player game whose player 2 never touches his
// pads: the fighter on the right only takes the blows, so no strike or block of his (nor a step
// back) puts the reactions out of reach.
std::ostringstream hit_reactions_start() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x400\n00000800 x4\n00000000 x10\n";  // player 1's Start
  pads << "08000000 x4\n00000000 x50\n";                 // player 2 joins
  pads << "00000010 x4\n00000000 x200\n";                // the normal game
  pads << "00800080 x4\n";                               // both pick their start boxes
  pads << "00000000 x" << 322 + vz::test::kVersusExtraFrames
       << "\n";  // the versus screen, to the fight
  return pads;
}

// The fight: walking in with high kicks, then uppercuts, then sweeps (away held before the low
// kick), each from a step closer; few enough that the round is not won before the last.
std::string exchanges() {
  std::ostringstream pads = hit_reactions_start();
  // Short of the close strikes' reach: a close high kick is a knee, which opens a combo tree.
  pads << "00002000 x25\n";
  for (int i = 0; i < 3; ++i) pads << "00002010 x1\n00002000 x30\n";  // right + high kick
  for (int i = 0; i < 2; ++i)                                         // duck + high punch
    pads << "00002000 x20\n00000000 x10\n00004000 x6\n00004080 x3\n00004000 x2\n00000000 x120\n";
  for (int i = 0; i < 3; ++i)  // away + low kick
    pads << "00002000 x20\n00000000 x10\n00008000 x4\n00008020 x3\n00008000 x2\n00000000 x60\n";
  return pads.str();
}

constexpr unsigned kInReaction = 0x503, kStance = 0x303, kWalk = 0;
constexpr unsigned kSweepOut = 0x10D, kSweepBack = 0x600;

struct Seen {
  bool knocked_back = false, swept = false, launched = false, got_up = false;
};

// What player 2 went through, from the trace's lines (one at each change): a
// slide of 20 px on the floor in a reaction that began at 4 px a frame or more; a reaction on the
// floor of 12 frames or more that began during player 1's sweep; a reaction 80 px or more above
// the floor; standing or walking on the floor again after a reaction off it.
Seen seen_in(const std::vector<FighterLine>& lines) {
  Seen s;
  int ground = 0;
  for (const FighterLine& l : lines)
    if (l.p[1].present && l.p[1].action == kStance && l.p[1].bar > 0)
      ground = std::max(ground, l.p[1].y);
  int slide_from = -1;
  unsigned floor_from = 0;
  bool by_sweep = false, down = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const FighterLine::Side& v = lines[i].p[1];
    const FighterLine::Side& was = lines[i - 1].p[1];
    const FighterLine::Side& him = lines[i].p[0];
    if (!v.present || !was.present || !him.present) continue;
    const bool reacting = v.action == kInReaction, on_floor = v.y == ground;
    if (reacting && on_floor) {
      if (slide_from < 0 && std::abs(v.x - was.x) >= 4) slide_from = was.x;
      if (slide_from >= 0 && std::abs(v.x - slide_from) >= 20) s.knocked_back = true;
      if (!floor_from) {
        floor_from = lines[i].frame;
        by_sweep = him.action == kSweepOut || him.action == kSweepBack;
      }
      if (by_sweep && lines[i].frame - floor_from >= 12) s.swept = true;
    } else {
      slide_from = -1;
      floor_from = 0;
    }
    if (reacting && v.y < ground - 80) s.launched = true;
    if (reacting && !on_floor) down = true;
    if (down && !reacting && on_floor && (v.action == kStance || v.action == kWalk)) {
      s.got_up = true;
      down = false;
    }
  }
  return s;
}

TEST_F(App, KicksSweepsAndUppercutsKnockTheOtherFighterBackOffHisFeetAndUpAndHeGetsUp) {
  const Outcome o = play_traced(dir, exchanges(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  const Seen s = seen_in(lines);
  EXPECT_TRUE(s.knocked_back);
  EXPECT_TRUE(s.swept);
  EXPECT_TRUE(s.launched);
  EXPECT_TRUE(s.got_up);

  const Outcome again = play_traced(dir, exchanges(), "--trace-fighters");
  const std::vector<FighterLine> second = fighters_of(again.err);
  ASSERT_EQ(second.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(second[i].p[1].action, lines[i].p[1].action) << lines[i].frame;
    EXPECT_EQ(second[i].p[1].x, lines[i].p[1].x) << lines[i].frame;
    EXPECT_EQ(second[i].p[1].y, lines[i].p[1].y) << lines[i].frame;
    EXPECT_EQ(second[i].p[1].bar, lines[i].p[1].bar) << lines[i].frame;
  }
}

}  // namespace hit_reactions_app
