// A Grimtide of fighters 17 to 36 in the program itself, started by the one-button option of the
// pads file: player 1 (Grisk Helvane, the first box) beats an idle player 2 twice, steps back
// and holds low kick in the window. Grisk flies up off the screen with his victim, drops from
// high above and bounces higher each time before the round-end messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/app/recording.h"
#include "tests/source/app/program_run.h"

namespace {

std::string grisk_second_pads() {
  std::string pads = std::string(vz::app::kRecordingHeaderWithoutEnd) + "\nseed 1A8C2D9D E5738126\nb1Butt 1\n";
  // Both players in, the normal game, player 1 picks the box his cursor starts on.
  pads += "00000000 x300\n00000800 x10\n00000000 x10\n08000000 x4\n00000000 x46\n00000010 x10\n";
  pads += "00000000 x210\n00800080 x4\n00000000 x" + std::to_string(330 + vz::test::kVersusExtraFrames) + "\n";
  for (int i = 0; i < 77; ++i) pads += "000020A0 x1\n00002000 x23\n";  // two rounds won
  pads += "00000000 x20\n00008000 x16\n00000000 x8\n00000020 x10\n00000000 x300\n";
  return pads;
}

class Grimtides1736App : public vz::test::App {};

TEST_F(Grimtides1736App, OneButtonGriskDropsHisVictimFromAboveAndBouncesHigherEachTime) {
  std::ofstream(dir / "pads.txt") << grisk_second_pads();
  // The one-button option comes from the pads file's b1Butt line alone.
  const vz::test::Outcome o = vz::test::run({VZ_APP_PATH, "--pads=pads.txt", "--trace-fighters"},
                                            {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 300);
  ASSERT_TRUE(o.started);
  ASSERT_FALSE(o.timed_out) << o.err;
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const vz::test::FinishFrames t = vz::test::finish_frames_of(vz::test::flow_of(o.err));
  ASSERT_NE(t.decided, 0u) << "player 1 never won the match";
  ASSERT_NE(t.tone, 0u) << "the held low kick started no finishing move";
  EXPECT_EQ(t.after_tone - t.tone, 45u);
  ASSERT_NE(t.messages, 0u) << "the finishing move never ended";

  std::vector<int> ys;
  for (const vz::test::FighterLine& l : vz::test::fighters_of(o.err))
    if (l.frame > t.tone && l.frame < t.messages && l.p[0].present && l.p[0].ochar == 23) ys.push_back(l.p[0].y);
  ASSERT_FALSE(ys.empty());
  // Off the top of the screen with his victim first.
  size_t up = 0;
  while (up < ys.size() && ys[up] > -40) ++up;
  ASSERT_LT(up, ys.size()) << "never flew off the top";
  // The drop: both put 317 px higher in one tick (less the tick's fall).
  size_t drop = up;
  while (drop < ys.size() && (drop == 0 || ys[drop - 1] - ys[drop] < 250)) ++drop;
  ASSERT_LT(drop, ys.size()) << "never dropped from above";
  // The bounces after the drop's landing: the highest point of each, every one above the last.
  std::vector<int> apexes;
  for (size_t i = drop + 1; i + 1 < ys.size(); ++i)
    if (ys[i] < ys[i - 1] && ys[i] <= ys[i + 1]) apexes.push_back(ys[i]);
  ASSERT_GE(apexes.size(), 5u);
  for (size_t i = 1; i < apexes.size(); ++i) EXPECT_LT(apexes[i], apexes[i - 1]) << "bounce " << i;
}

}  // namespace
