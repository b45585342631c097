// The boss Drelmo in the program itself, headless: attract mode's idle demonstrations come round
// to the pair (5, 24), and the computer Drelmo fights with his own moves there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::play_traced;

// Attract mode left for mode select at once (Start after 104 frames of the crawl) and idle until
// mode select gives up: the first demonstration of the attract mode it returns to (from frame
// 3360 today) is fighter 5 against Drelmo; the pads stop well after it. Which of his moves a
// demonstration shows follows every move the fighters have, so it asks for some of them, not for
// each (the fixtures show each one).
constexpr unsigned kDrelmoStartAt = 104, kDrelmoDemoFrames = 4600;

TEST_F(App, TheDemonstrationDrelmoFightsWithHisOwnMovesAndTakesHits) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n00000000 x"
       << kDrelmoStartAt << "\n00000800 x1\n00000000 x" << kDrelmoDemoFrames << "\n";
  const vz::test::Outcome o = play_traced(dir, pads.str(), "--trace-fighters");
  std::set<unsigned> drelmo;
  int lowest = 1000, jump = 0, last_x = -1;
  bool pair = false;
  for (const FighterLine& l : fighters_of(o.err)) {
    if (l.p[0].ochar != 5 || l.p[1].ochar != 24) {
      last_x = -1;
      continue;
    }
    pair = true;
    drelmo.insert(l.p[1].action);
    lowest = std::min(lowest, l.p[1].bar);
    if (last_x >= 0) jump = std::max(jump, std::abs(l.p[1].x - last_x));
    last_x = l.p[1].x;
  }
  ASSERT_TRUE(pair) << "no demonstration of 5 against 24";
  // His own moves: the tail sweep, its recovery, a punch or kick, the teleport's jump.
  const int own = int(drelmo.count(0x010D)) + int(drelmo.count(0x0600)) +
                  int(drelmo.count(0x0122)) + int(jump > 100);
  EXPECT_GE(own, 2) << "the sweep, its recovery, a punch or kick, the teleport: fewer than two";
  EXPECT_TRUE(drelmo.count(0x0503)) << "a replacement reaction";
  EXPECT_LT(lowest, 166);
}

}  // namespace
