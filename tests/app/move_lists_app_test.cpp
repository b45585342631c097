// Special moves of several fighters in the program itself, headless with scripted pads: a
// two-player game with player 2 idle, player 1's fighter picked on the select grid, then one of
// his special moves entered by its sequence shows its action words in the fighter trace (a
// stationary move the dispatcher's base 0x600 plus its row; a projectile its row's own word,
// then the released thrower's).
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {
namespace move_lists_app {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

// Every script starts here: power-on, Start, player 2 joins, the normal game, then player 1's
// cursor from the first box `downs` boxes down and `rights` boxes right, where a high punch picks
// (player 2 picks his start box with it), and on past the versus screen to the fight. Player 2
// stands idle: a computer opponent would walk in, strike and knock player 1 out of his moves.
// Answers the pads so far and their frame count in `frames`.
std::string two_player_start(unsigned downs, unsigned rights, unsigned& frames) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x400\n00000800 x4\n00000000 x10\n";  // Start
  pads << "08000000 x4\n00000000 x46\n";                 // player 2 joins
  pads << "00000010 x4\n00000000 x300\n";                // the normal game
  frames = 768;
  for (unsigned i = 0; i < downs; ++i, frames += 23) pads << "00004000 x3\n00000000 x20\n";
  for (unsigned i = 0; i < rights; ++i, frames += 23) pads << "00002000 x3\n00000000 x20\n";
  pads << "00800080 x3\n00000000 x" << 700 + vz::test::kVersusExtraFrames
       << "\n";  // the picks, to the fight
  frames += 703 + vz::test::kVersusExtraFrames;
  return pads.str();
}

constexpr unsigned kDown = 0x4000, kLeft = 0x8000, kRight = 0x2000;
constexpr unsigned kHighPunch = 0x0080, kLowPunch = 0x0040, kHighKick = 0x0010, kLowKick = 0x0020;
constexpr unsigned kReleased = 0x604;  // the thrower once his projectile is away

// Player 1's action words from frame `from` on.
std::vector<unsigned> actions_from(const std::string& err, unsigned from) {
  std::vector<unsigned> seen;
  for (const FighterLine& f : fighters_of(err))
    if (f.frame >= from && f.p[0].present && (seen.empty() || seen.back() != f.p[0].action))
      seen.push_back(f.p[0].action);
  return seen;
}

TEST_F(App, OneSpecialMoveOfEachOfSeveralFightersStartsFromItsSequence) {
  struct Case {
    const char* fighter;
    unsigned downs, rights;
    std::vector<unsigned> presses;  // oldest first, each 3 frames with 2 between
    std::vector<unsigned> actions;  // one after the other
  } const cases[] = {
      {"3: back, back, low punch: projectile 4",
       3,
       0,
       {kLeft, kLeft, kLowPunch},
       {0x05, kReleased}},
      {"5: down, down, high punch: projectile 62",
       3,
       4,
       {kDown, kDown, kHighPunch},
       {0x18, kReleased}},
      {"13: forward, forward, down, high punch: projectile 22",
       2,
       1,
       {kRight, kRight, kDown, kHighPunch},
       {0x13, kReleased}},
      {"19: down, forward, high kick: stationary 27",
       1,
       4,
       {kDown, kRight, kHighKick},
       {0x30C}},  // he vanishes
      {"16: back, down, low kick: projectile 38",
       2,
       2,
       {kLeft, kDown, kLowKick},
       {0x20, kReleased}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fighter);
    unsigned frames = 0;
    std::string pads = two_player_start(c.downs, c.rights, frames);
    const unsigned move_at = frames;
    std::ostringstream move;
    for (unsigned p : c.presses)
      move << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << p
           << " x3\n00000000 x2\n";
    pads += move.str() + "00000000 x80\n";
    const Outcome o = play_traced(dir, pads, "--trace-fighters");
    const std::vector<unsigned> seen = actions_from(o.err, move_at);
    ASSERT_FALSE(seen.empty()) << o.err.substr(0, 2000);
    const bool started =
        std::search(seen.begin(), seen.end(), c.actions.begin(), c.actions.end()) != seen.end();
    EXPECT_TRUE(started) << ::testing::PrintToString(seen);
  }
}

}  // namespace move_lists_app
}  // namespace
