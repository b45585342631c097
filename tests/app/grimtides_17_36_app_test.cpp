// Grimtides of fighters 17 to 36 in the program itself, started by the one-button option of the
// pads file. Player 1 (Grisk Helvane, the first box) beats an idle player 2 twice, steps back
// and holds low kick in the window: Grisk flies up off the screen with his victim, drops from
// high above and bounces higher each time before the round-end messages. The old Dorin Vey's
// shot, steered with the stick, kills only at the throat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

std::string grisk_second_pads() {
  std::string pads =
      std::string(vz::app::kRecordingHeaderWithoutEnd) + "\nseed 1A8C2D9D E5738126\nb1Butt 1\n";
  // Both players in, the normal game, player 1 picks the box his cursor starts on.
  pads += "00000000 x300\n00000800 x10\n00000000 x10\n08000000 x4\n00000000 x46\n00000010 x10\n";
  pads += "00000000 x210\n00800080 x4\n00000000 x" +
          std::to_string(330 + vz::test::kVersusExtraFrames) + "\n";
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
    if (l.frame > t.tone && l.frame < t.messages && l.p[0].present && l.p[0].ochar == 23)
      ys.push_back(l.p[0].y);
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

// Both players in, the normal game. Player 1's cursor goes down twice and right four times to
// Dorin Vey's box, where Select turns him into his old self; player 2 takes the box his cursor
// starts on (Dido). Player 1 wins two rounds, then presses high kick late in the finishing
// window (past its first 120 ticks, where the one-button finish is polled once) and works the
// stick `stick` for `ticks` ticks from `from` ticks after the kick's release plus 50.
std::string dorin_old_pads(unsigned stick, unsigned from, unsigned ticks) {
  std::string pads =
      std::string(vz::app::kRecordingHeaderWithoutEnd) + "\nseed 1A8C2D9D E5738126\nb1Butt 1\n";
  pads +=
      "00000000 x300\n00000800 x10\n00000000 x10\n08000000 x4\n00000000 x46\n00000010 "
      "x10\n00000000 x200\n";
  for (const char* move : {"00004000", "00004000", "00002000", "00002000", "00002000", "00002000"})
    pads += std::string(move) + " x3\n00000000 x10\n";
  pads += "00000100 x3\n00000000 x60\n";
  pads += "00800080 x4\n00000000 x" + std::to_string(330 + vz::test::kVersusExtraFrames) + "\n";
  for (int i = 0; i < 80; ++i) pads += "000020A0 x1\n00002000 x23\n";  // two rounds won
  pads += "00000000 x150\n00000010 x10\n00000000 x" + std::to_string(50 + from) + "\n";
  if (ticks) {
    char held[32];
    std::snprintf(held, sizeof held, "%08X x%u\n", stick, ticks);
    pads += held;
  }
  pads += "00000000 x300\n";
  return pads;
}

// His shot leaves straight at 99 px over the ground; the stick bends it. Only a hit 104 to 118
// px up bites: the victim is cut up (his own picture hidden, still). Any other height hurts
// him, he staggers and stands dizzy again, and the finish is refused once its 64 ticks are up.
TEST_F(Grimtides1736App, OldDorinVeysShotSteeredToTheThroatKillsAndElseIsRefused) {
  constexpr unsigned kUp = 0x1000, kDown = 0x4000, kStumble = 0x0503;
  struct Case {
    const char* what;
    unsigned stick, from, ticks;
    bool killed;
  } const cases[] = {
      {"a touch of up: the throat", kUp, 12, 4, true},
      {"up held: over his head", kUp, 8, 30, false},
      {"down held: into his chest", kDown, 8, 30, false},
      {"left alone: level", 0, 0, 0, false},
  };
  std::vector<unsigned> ends;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vz::test::Outcome o =
        vz::test::play_traced(dir, dorin_old_pads(c.stick, c.from, c.ticks), "--trace-fighters");
    if (::testing::Test::HasFailure()) return;
    const vz::test::FinishFrames t = vz::test::finish_frames_of(vz::test::flow_of(o.err));
    const std::vector<vz::test::FighterLine> lines = vz::test::fighters_of(o.err);
    ASSERT_NE(t.decided, 0u) << "player 1 never won the match";
    ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const vz::test::FighterLine& l) {
      return l.frame > t.decided && l.p[0].ochar == 33;
    })) << "player 1 is not the old Dorin Vey";
    ASSERT_NE(t.tone, 0u) << "the high kick started no finishing move";
    EXPECT_GT(t.tone - t.decided, 120u) << "the press was meant for the window's second part";
    ASSERT_NE(t.messages, 0u) << "the finishing move never ended";
    ends.push_back(t.messages);

    unsigned stumble = 0, victim_changes = 0;
    unsigned victim_shape = 0, his_shape = 0, his_next_pose = 0;
    for (const vz::test::FighterLine& l : lines) {
      if (l.frame <= t.after_tone || l.frame >= t.messages) continue;
      if (!stumble && l.p[1].action == kStumble) stumble = l.frame;
      if (l.frame > t.after_tone + 8 && victim_shape && l.p[1].shape != victim_shape)
        ++victim_changes;
      victim_shape = l.p[1].shape;
      if (stumble && stumble < l.frame && !his_next_pose && l.p[0].shape != his_shape)
        his_next_pose = l.frame;
      his_shape = l.p[0].shape;
    }
    if (c.killed) {
      EXPECT_EQ(stumble, 0u) << "the bite hurt him instead";
      EXPECT_EQ(victim_changes, 0u) << "his own picture went on moving: not cut up";
    } else {
      ASSERT_NE(stumble, 0u) << "the shot never hurt him";
      EXPECT_GT(victim_changes, 2u) << "not dizzy again after the hit";
      // The thrower holds his pose through the wait: the refusal (his victory pose) comes 64
      // ticks after the hit at the earliest.
      ASSERT_NE(his_next_pose, 0u);
      EXPECT_GE(his_next_pose - stumble, 64u);
    }
  }
  // Killed or refused, the move takes its whole wait.
  for (unsigned e : ends) EXPECT_EQ(e, ends.front());
}

}  // namespace
