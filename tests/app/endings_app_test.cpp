// The treasure option in the program itself: `/treasure` opens the treasure screen at once with
// player 1 choosing; five steps right and a button choose the first grimtide demonstration, whose
// scenes play before the cast roll, the credits, game over and attract mode. The run's recording
// played by vzreplay gives the program's hashes frame for frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace endings_app_test {

using vz::test::FlowLine;

std::vector<std::string> hash_lines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class EndingsApp : public vz::test::App {};

// The first treasure, at once: the champion's picture ending loads its picture, misc art and the
// ending background into the free texture pages, and the game goes on showing it.
TEST_F(EndingsApp, TheTreasureOptionsEndingLoadsItsScreenAndPlaysOn) {
  vz::test::PadScript pads;
  pads.hold(0, 60);
  pads.hold(0x0010, 1);
  pads.hold(0, 600);
  std::ofstream(dir / "pads.txt") << pads.file();
  const vz::test::Outcome o =
      vz::test::run({VZ_APP_PATH, "/treasure", "--pads=pads.txt", "--hashes=hashes.txt"},
                    {"VZ_BACKEND=headless", "VZ_FRAMES=1000000"}, dir, 120);
  ASSERT_TRUE(o.started);
  ASSERT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.err.find("Data File Error"), std::string::npos) << o.err;
  std::ifstream program_file(dir / "hashes.txt");
  EXPECT_EQ(hash_lines(program_file).size(), pads.at) << "the game stopped before the pads ran out";
}

TEST_F(EndingsApp, TheTreasureOptionsFirstDemonstrationPlaysItsScenesToGameOverAndReplaysAlike) {
  vz::test::PadScript pads;
  pads.hold(0, 60);
  for (int i = 0; i < 5; ++i) pads.hold(0x2000, 1), pads.hold(0, 12);
  const unsigned chosen = pads.hold(0x0010, 1);
  pads.hold(0, 9200);
  std::ofstream(dir / "pads.txt") << pads.file();
  const vz::test::Outcome o =
      vz::test::run({VZ_APP_PATH, "/treasure", "--pads=pads.txt", "--record=run.txt",
                     "--hashes=hashes.txt", "--trace-flow"},
                    {"VZ_BACKEND=headless", "VZ_FRAMES=1000000"}, dir, 300);
  ASSERT_TRUE(o.started);
  ASSERT_FALSE(o.timed_out) << o.err;
  ASSERT_EQ(o.exit_code, 0) << o.err;

  // The screen waits for the button; then each scene sets its fighters up in the bonus state.
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  unsigned scenes_from = 0, cast_from = 0, game_over = 0, attract = 0, long_scenes = 0;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    const FlowLine& f = flow[i];
    if (f.state == 5 && !scenes_from) {
      EXPECT_GT(f.frame, chosen) << "a scene before the choice";
      scenes_from = f.frame;
    }
    if (f.state == 5 && !cast_from && i + 1 < flow.size() && flow[i + 1].frame - f.frame >= 200)
      ++long_scenes;
    if (scenes_from && !cast_from && f.state == 1) cast_from = f.frame;
    if (cast_from && !game_over && f.state == 0xB) game_over = f.frame;
    if (game_over && !attract && f.state == 1) attract = f.frame;
  }
  ASSERT_NE(scenes_from, 0u) << o.err;
  EXPECT_EQ(long_scenes, 8u);
  // The eight scenes' lengths and the loading between them.
  EXPECT_EQ(cast_from - scenes_from, 2432u);
  ASSERT_NE(game_over, 0u) << "the cast roll and the credits end in game over";
  EXPECT_NE(attract, 0u) << "game over returns to attract mode";

  std::ifstream program_file(dir / "hashes.txt");
  const std::vector<std::string> program = hash_lines(program_file);
  ASSERT_EQ(program.size(), pads.at);
  const vz::test::Outcome replayed =
      vz::test::run({VZ_REPLAY_PATH, "run.txt"}, {"VZ_BACKEND=headless"}, dir, 300);
  ASSERT_FALSE(replayed.timed_out) << replayed.err;
  ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
  std::istringstream replay_out(replayed.out);
  const std::vector<std::string> replay = hash_lines(replay_out);
  ASSERT_EQ(replay.size(), program.size());
  for (std::size_t f = 0; f < program.size(); ++f)
    ASSERT_EQ(replay[f], program[f]) << "the replay parts from the program at frame " << f;
}

}  // namespace endings_app_test
