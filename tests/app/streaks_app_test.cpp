// The winning-streak file across two runs of the program, headless: in a two-player game player 2
// wins a match, player 1 continues and wins the next, so player 2's run of one ends; he enters
// "VZQ" on the initials screen before the continue screen. The first run writes the row to the
// streak file; the second run reads it back and puts its own equal row below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "content/streak_content.h"
#include "tests/app/program_run.h"
#include "tests/app/streak_pads.h"

namespace {

using vz::test::App;
using vz::test::FlowLine;
namespace stk = vz::content::streaks;

std::vector<std::uint8_t> stk_read(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

TEST_F(App, AStreakEnteredInOneRunIsReadBackByTheNext) {
  // Fifteen rows of no wins: a run of one earns a row.
  stk::Table weak{};
  for (unsigned r = 0; r < stk::kRows; ++r) weak[r * stk::kRowBytes] = 1;
  stk::write_checksum(weak.data());
  std::ofstream(dir / "vzquenw.hst", std::ios::binary)
      .write(reinterpret_cast<const char*>(weak.data()), stk::kStoredBytes);
  std::ofstream(dir / "pads.txt") << vz::test::streak_pads();

  for (unsigned run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const vz::test::Outcome o = vz::test::run(
        {VZ_APP_PATH, "--pads=pads.txt", "--trace-flow", "--record=run.txt", "--hashes=hashes.txt"},
        {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 300);
    ASSERT_FALSE(o.timed_out);
    ASSERT_EQ(o.exit_code, 0) << o.err.substr(0, 2000);
    // The recording names the table the run started from: its replay, which never reads the
    // file, starts from the same game memory.
    const vz::test::Outcome replayed =
        vz::test::run({VZ_REPLAY_PATH, "run.txt"}, {"VZ_BACKEND=headless"}, dir, 300);
    ASSERT_EQ(replayed.exit_code, 0) << replayed.err.substr(0, 2000);
    std::ifstream program_hashes(dir / "hashes.txt");
    std::istringstream replay_hashes(replayed.out);
    unsigned frames = 0;
    for (std::string a, b; std::getline(program_hashes, a);) {
      ASSERT_TRUE(std::getline(replay_hashes, b)) << "the replay ends before frame " << frames;
      ASSERT_EQ(a, b) << "the replay parts from the program at frame " << frames;
      ++frames;
    }
    vz::app::Recording recorded;
    std::string error;
    ASSERT_TRUE(vz::app::load_recording((dir / "run.txt").string(), recorded, error)) << error;
    EXPECT_EQ(frames, recorded.pads.size());
    EXPECT_EQ(recorded.streaks.size(), stk::kStoredBytes);
    // The initials come straight after the second match, before any continue screen.
    bool initials = false, buyin_between = false;
    for (const FlowLine& l : vz::test::flow_of(o.err)) {
      if (initials) break;
      if (l.state == 2) buyin_between = false;
      buyin_between = buyin_between || l.state == 3;
      initials = l.state == 0xA;
    }
    EXPECT_TRUE(initials);
    EXPECT_FALSE(buyin_between);
    const std::vector<std::uint8_t> file = stk_read(dir / "vzquenw.hst");
    ASSERT_EQ(file.size(), stk::kStoredBytes);
    EXPECT_EQ(stk::stored_checksum(file.data()), stk::checksum(file.data()));
    // Run 1 stored one row of one win; run 2 found it and put its own below it.
    for (unsigned r = 0; r < stk::kRows; ++r) {
      std::string in;
      for (unsigned i = 0; i < 3; ++i) in += static_cast<char>(file[r * stk::kRowBytes + i] + 'A');
      const bool entered = r < run;
      EXPECT_EQ(in, entered ? "VZQ" : "BAA") << r;
      EXPECT_EQ(stk::wins_of(file.data(), r), entered ? 1 : 0) << r;
    }
  }
}

}  // namespace
