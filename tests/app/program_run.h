// Runs the program itself, headless, from a test: a child process in the test's own directory,
// its standard output and error kept, with the --trace-flow and --trace-fighters lines parsed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/recording.h"
#include "tests/support/program_outcome.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vz::test {

// Runs `argv` with `env` added to the environment, in `dir`, for at most `timeout_s` seconds;
// `poke` (if given) is called with the pid once `ready` appears on standard error.
inline Outcome run(std::vector<std::string> argv, const std::vector<std::string>& env,
                   const std::filesystem::path& dir, int timeout_s, const std::string& ready = "",
                   void (*poke)(pid_t) = nullptr) {
  Outcome o;
  int out[2], err[2];
  if (::pipe(out) || ::pipe(err)) return o;
  // `env` replaces what the environment has under the same names.
  std::vector<std::string> envs = env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    bool replaced = false;
    for (const auto& mine : env)
      replaced = replaced || kv.substr(0, kv.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
    if (!replaced) envs.push_back(kv);
  }
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : envs) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, err[0]);
  pid_t pid = -1;
  int rc;
  {
    // Two runs may start at once from two threads: the working directory is the process's.
    static std::mutex spawning;
    std::lock_guard<std::mutex> hold(spawning);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    rc = posix_spawnp(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
    std::filesystem::current_path(old);
  }
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) return o;
  o.started = true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool poked = false;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      o.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
        continue;
      }
      (i == 0 ? o.out : o.err).append(buf, static_cast<std::size_t>(n));
    }
    if (poke && !poked && !ready.empty() && o.err.find(ready) != std::string::npos) {
      poked = true;
      poke(pid);
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status))
    o.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    o.exit_code = 128 + WTERMSIG(status);
  return o;
}

// The --trace-flow lines: "flow <frame> state 0x<gstate> round <n> clock <tens><ones> bars <p1> <p2> wins <p1> <p2>".
struct FlowLine {
  unsigned frame, state;
  int round, clock, bar1, bar2, wins1, wins2;
};
inline std::vector<FlowLine> flow_of(const std::string& err) {
  std::vector<FlowLine> flow;
  std::istringstream in(err);
  for (std::string l; std::getline(in, l);) {
    FlowLine f{};
    if (std::sscanf(l.c_str(), "flow %u state 0x%x round %d clock %d bars %d %d wins %d %d",
                    &f.frame, &f.state, &f.round, &f.clock, &f.bar1, &f.bar2, &f.wins1,
                    &f.wins2) == 8)
      flow.push_back(f);
  }
  return flow;
}

// A finishing move of player 1 in the flow: the match decided for him, the tone's start (state
// 0), the fight's state back after it, the round-end messages; 0 where not seen.
struct FinishFrames {
  unsigned decided = 0, tone = 0, after_tone = 0, messages = 0;
};
inline FinishFrames finish_frames_of(const std::vector<FlowLine>& flow) {
  FinishFrames t;
  for (const FlowLine& f : flow) {
    if (!t.decided && f.wins1 == 2 && f.state == 2) t.decided = f.frame;
    if (t.decided && !t.tone && f.state == 0) t.tone = f.frame;
    if (t.tone && !t.after_tone && f.state == 2) t.after_tone = f.frame;
    if (t.after_tone && !t.messages && f.state == 5) t.messages = f.frame;
  }
  return t;
}

// Plays the pad script `pads` in the program, headless, in `dir`, with --trace-flow.
inline Outcome play_traced(const std::filesystem::path& dir, const std::string& pads,
                           const char* trace = "--trace-flow") {
  std::ofstream(dir / "pads.txt") << pads;
  // A few thousand frames: minutes under the sanitizers on a busy two-core machine.
  Outcome o = run({VZ_APP_PATH, "--pads=pads.txt", trace},
                  {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 300);
  EXPECT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  return o;
}

// A one-player game meets the ladder's tower choice after fighter select. From the frame after
// the pick these pads choose tower 0 with a high punch, then hold one to cut the first climb
// short; the way from the pick into the round is then kLadderExtraFrames longer than it was
// without the ladder (two players: kVersusExtraFrames, the versus screen).
struct PadStep {
  unsigned bits, frames;
};
inline constexpr PadStep kLadderSteps[] = {{0, 130}, {0x80, 2}, {0, 250}, {0x80, 20}};
inline constexpr unsigned kLadderPadFrames = 402, kLadderExtraFrames = 318,
                          kVersusExtraFrames = 328;
// Pads from power-on into the first round of a two-player game in which player 2 only joins:
// Start after `attract` frames of attract mode (its timing draws the arena), player 2's Start,
// the normal game, fighter 3 against the first pick, the versus screen.
inline std::string two_player_round_pads(unsigned attract = 300) {
  std::string out =
      std::string(app::kRecordingHeaderWithoutEnd) + "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  out += "00000000 x" + std::to_string(attract) + "\n00000800 x10\n00000000 x10\n";
  out += "08000000 x4\n00000000 x46\n00000010 x10\n00000000 x170\n00004000 x40\n00800080 x4\n";
  out += "00000000 x" + std::to_string(330 + kVersusExtraFrames) + "\n";
  return out;
}
inline std::string ladder_pads() {
  std::string out;
  for (const PadStep& s : kLadderSteps) {
    char line[32];
    std::snprintf(line, sizeof line, "%08X x%u\n", s.bits, s.frames);
    out += line;
  }
  return out;
}
// The pads after a one-player pick that reach the round where `idle` frames of nothing did before.
inline std::string ladder_then_idle(unsigned idle) {
  return ladder_pads() + "00000000 x" +
         std::to_string(idle + kLadderExtraFrames - kLadderPadFrames) + "\n";
}

class App : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vz_app_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// The --trace-fighters lines: "fighter <frame> p1 x <x> y <y> flip <0|1> action 0x<word> bar <n>
// turbo <n> p2 ... looks <ochar> <frame> ... grounds <y> <y>" (a player without a fighter: "p1
// none", and "-" for his looks and ground).
struct FighterLine {
  unsigned frame = 0;
  struct Side {
    bool present = false;
    int x = 0, y = 0, flip = 0, bar = 0, turbo = 0;
    unsigned action = 0;
    int ochar = -1;      // from the line's "looks" part: the fighter shown
    unsigned shape = 0;  // and his frame
    int ground = -1;     // from its "grounds" part: his ground line
  } p[2];
};
inline std::vector<FighterLine> fighters_of(const std::string& err) {
  std::vector<FighterLine> lines;
  std::istringstream in(err);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("fighter ", 0) != 0) continue;
    std::istringstream words(l.substr(8));
    FighterLine f;
    words >> f.frame;
    bool ok = bool(words);
    for (auto& s : f.p) {
      std::string player, w;
      words >> player >> w;
      if (w != "none") {
        s.present = true;
        words >> s.x >> w >> s.y >> w >> s.flip >> w >> std::hex >> s.action >> std::dec >> w >>
            s.bar >> w >> s.turbo;
      }
      ok = ok && bool(words);
    }
    std::string looks;
    if (ok && words >> looks && looks == "looks")
      for (auto& s : f.p) {
        std::string ch, shape;
        words >> ch >> shape;
        if (s.present && ch != "-") {
          s.ochar = std::stoi(ch);
          s.shape = static_cast<unsigned>(std::stoul(shape, nullptr, 16));
        }
      }
    std::string grounds;
    if (ok && words >> grounds && grounds == "grounds")
      for (auto& s : f.p) {
        std::string g;
        words >> g;
        if (s.present && g != "-") s.ground = std::stoi(g);
      }
    if (ok) lines.push_back(f);
  }
  return lines;
}

// The fighters as they stand on frame `f`: the last traced change at or before it.
inline const FighterLine::Side& side_at(const std::vector<FighterLine>& lines, unsigned f,
                                        int side) {
  static const FighterLine::Side none{};
  const FighterLine* last = nullptr;
  for (const FighterLine& l : lines) {
    if (l.frame > f) break;
    last = &l;
  }
  return last ? last->p[side] : none;
}

// A pad script built segment by segment (player 2 in the high half of a word); `at` is the frame
// the next segment starts on.
struct PadScript {
  std::ostringstream text;
  unsigned at = 0;
  unsigned hold(unsigned bits, unsigned frames) {
    char line[32];
    std::snprintf(line, sizeof line, "%08X x%u\n", bits, frames);
    text << line;
    const unsigned start = at;
    at += frames;
    return start;
  }
  std::string file() const {
    return "VZ Quenary pads 2\nseed 1A8C2D9D E5738126\nb1Butt 0\n" + text.str() + "end " +
           std::to_string(at) + "\n";
  }
};

}  // namespace vz::test
