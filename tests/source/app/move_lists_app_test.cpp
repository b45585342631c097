// Special moves of several fighters in the program itself, headless with scripted pads: a
// one-player game, the fighter picked on the select grid, then one of his special moves entered
// by its sequence shows its action word in the fighter trace (the dispatcher's base plus the
// row: stationary 0x600, body-propelled 0x640, projectile 0x680).
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "source/app/recording.h"
#include "tests/source/app/program_run.h"

namespace {
namespace move_lists_app {

using vz::test::App;
using vz::test::fighters_of;
using vz::test::FighterLine;
using vz::test::Outcome;
using vz::test::play_traced;

// Every one-player script starts here: power-on, Start, the normal game, then the cursor from
// the first box `downs` boxes down and `rights` boxes right, where a high punch picks, and on to
// the fight. Answers the pads so far and their frame count in `frames`.
std::string one_player_start(unsigned downs, unsigned rights, unsigned& frames) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 81261A8C 7ED9E573\nb1Butt 0\n";
  pads << "00000000 x400\n00000800 x4\n00000000 x60\n";  // Start
  pads << "00000010 x4\n00000000 x300\n";                // the normal game
  frames = 768;
  for (unsigned i = 0; i < downs; ++i, frames += 23) pads << "00004000 x3\n00000000 x20\n";
  for (unsigned i = 0; i < rights; ++i, frames += 23) pads << "00002000 x3\n00000000 x20\n";
  pads << "00000080 x3\n" << vz::test::ladder_then_idle(700);  // the pick, the ladder, to the fight
  frames += 703 + vz::test::kLadderExtraFrames;
  return pads.str();
}

constexpr unsigned kDown = 0x4000, kLeft = 0x8000, kRight = 0x2000;
constexpr unsigned kHighPunch = 0x0080, kLowPunch = 0x0040, kHighKick = 0x0010, kLowKick = 0x0020;

// Player 1's action words from frame `from` on.
std::vector<unsigned> actions_from(const std::string& err, unsigned from) {
  std::vector<unsigned> seen;
  for (const FighterLine& f : fighters_of(err))
    if (f.frame >= from && f.p[0].present && (seen.empty() || seen.back() != f.p[0].action)) seen.push_back(f.p[0].action);
  return seen;
}

TEST_F(App, OneSpecialMoveOfEachOfSeveralFightersStartsFromItsSequence) {
  struct Case {
    const char* fighter;
    unsigned downs, rights;
    std::vector<unsigned> presses;  // oldest first, each 3 frames with 2 between
    unsigned action;
  } const cases[] = {
      {"3: back, back, low punch: projectile 4", 3, 0, {kLeft, kLeft, kLowPunch}, 0x684},
      {"5: down, down, high punch: projectile 62", 3, 4, {kDown, kDown, kHighPunch}, 0x6BE},
      {"13: forward, forward, down, high punch: projectile 22", 2, 1, {kRight, kRight, kDown, kHighPunch}, 0x696},
      {"19: down, forward, high kick: stationary 27", 1, 4, {kDown, kRight, kHighKick}, 0x61B},
      {"16: back, down, low kick: projectile 38", 2, 2, {kLeft, kDown, kLowKick}, 0x6A6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fighter);
    unsigned frames = 0;
    std::string pads = one_player_start(c.downs, c.rights, frames);
    const unsigned move_at = frames;
    std::ostringstream move;
    for (unsigned p : c.presses) move << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << p << " x3\n00000000 x2\n";
    pads += move.str() + "00000000 x80\n";
    const Outcome o = play_traced(dir, pads, "--trace-fighters");
    const std::vector<unsigned> seen = actions_from(o.err, move_at);
    ASSERT_FALSE(seen.empty()) << o.err.substr(0, 2000);
    bool started = false;
    for (unsigned a : seen) started |= a == c.action;
    EXPECT_TRUE(started) << ::testing::PrintToString(seen);
  }
}

}  // namespace move_lists_app
}  // namespace
