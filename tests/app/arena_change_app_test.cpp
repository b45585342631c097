// The arena change in the program itself: on the arena the start's timing draws, player 1's
// uppercut from the duck sends the idle player 2 up through the ceiling; the victim lands in the
// arena above, the attacker jumps in after him and both stand to fight on.
#include <gtest/gtest.h>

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

// Start pressed after 306 frames of attract mode puts the fight on the soul arena.
std::string uppercut_on_the_soul_arena() {
  std::ostringstream pads;
  pads << vz::test::two_player_round_pads(306);
  pads << "00002000 x45\n";                            // close in
  pads << "00004000 x10\n00004080 x3\n00004000 x2\n";  // duck, high punch: the uppercut
  pads << "00000000 x160\n";
  return pads.str();
}

TEST_F(App, AnUppercutOnTheSoulArenaCarriesTheFightIntoTheArenaAbove) {
  const Outcome o = play_traced(dir, uppercut_on_the_soul_arena(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  // The frame of the uppercut's hit: player 2's full bar drops.
  size_t hit = 0;
  while (hit < lines.size() && !(lines[hit].p[1].present && lines[hit].p[1].bar == 166)) ++hit;
  while (hit < lines.size() && lines[hit].p[1].bar == 166) ++hit;
  ASSERT_LT(hit, lines.size()) << "the uppercut never connected";
  const int ground2 = lines[hit].p[1].y, ground1 = lines[hit].p[0].y;
  // The world is carried over under both fighters: the victim, high up, is suddenly far down in
  // the new arena's coordinates, and the waiting attacker is parked below its floor.
  bool victim_carried = false, attacker_parked = false;
  for (size_t i = hit + 1; i < lines.size(); ++i) {
    victim_carried |= lines[i].p[1].y > lines[i - 1].p[1].y + 200;
    attacker_parked |= lines[i].p[0].y > ground1 + 200;
  }
  EXPECT_TRUE(victim_carried);
  EXPECT_TRUE(attacker_parked);
  // Both end standing on their floors in the new arena, the attacker back at one side of the
  // screen, fighting on (stance or walk words, not a reaction).
  const FighterLine& last = lines.back();
  EXPECT_EQ(last.p[1].y, ground2);
  EXPECT_EQ(last.p[0].y, ground1);
  EXPECT_NE(last.p[0].x, lines[hit].p[0].x);
  EXPECT_EQ(last.p[0].action >> 8, 0x03u) << std::hex << last.p[0].action;
  EXPECT_EQ(last.p[1].action >> 8, 0x03u) << std::hex << last.p[1].action;
}

// Start after 292 or 342 frames of attract mode puts the fight on a lava arena, 281 on the pit
// with saws, 298 on the bell tower. Player 1 wins two rounds with running high kicks, steps back
// and enters the pit finish (up, right, up, block, block held); the victim flies out through the
// ceiling and ends in the lava, falls onto the saws, or down the tower onto its spikes.
std::string lava_stage_finish(unsigned attract) {
  std::ostringstream pads;
  pads << vz::test::two_player_round_pads(attract);
  for (int i = 0; i < 80; ++i) pads << "000020A0 x1\n00002000 x23\n";
  pads << "00000000 x20\n00002000 x20\n00000000 x10\n";
  pads << "00001008 x2\n00000008 x3\n00002008 x2\n00000008 x3\n00001008 x2\n00000008 x3\n00000000 "
          "x3\n";
  pads << "00000008 x3\n00000000 x700\n";
  return pads.str();
}

TEST_F(App, TheStageFinishesRunToTheirEndAndTheGameGoesOn) {
  for (unsigned attract : {292u, 342u, 281u, 298u}) {
    SCOPED_TRACE(attract);
    const Outcome o = play_traced(dir, lava_stage_finish(attract));
    const std::vector<vz::test::FlowLine> flow = vz::test::flow_of(o.err);
    size_t stage = 0;
    while (stage < flow.size() && flow[stage].state != 0x11) ++stage;
    ASSERT_LT(stage, flow.size()) << "the stage finish never started";
    EXPECT_EQ(flow[stage].wins1, 2);
    // The round's messages follow once the victim is gone.
    bool messages = false;
    for (size_t i = stage; i < flow.size(); ++i) messages |= flow[i].state == 5;
    EXPECT_TRUE(messages);
  }
}

}  // namespace
