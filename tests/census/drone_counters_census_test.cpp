// The computer's answer to a throw in the real program: a one-player game of fighter 0 whose
// computer opponent, fighter 3, is written into the ladder. The human walks up to him and, once
// both stand in their stance within 64 px, presses the low punch, which is a throw; the computer,
// by its difficulty's chance (in thousandths: 0 at difficulty 0, 900 at 9), takes the thrower
// over and throws him instead. The position is reached once; each case tries the game's seeds
// from there until the chance goes its way, and judges what follows. From the same position the
// computer's watch on a high punch is tried the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "tests/census/census.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

constexpr i16 kHuman = 0, kComputer = 3;

void seed(u32 s) {
  rand_state.set(0, s);
  rand_state.set(1, s * 2654435761u + 1);
}

bool entered(const FrameSeen& f, u32 side, const std::string& name) {
  const u32 a = routine(name);
  for (u32 e : f.entered[side])
    if (e == a) return true;
  return false;
}
// The first frame of the case at which fighter `side` entered `name`, -1 when none.
int first_entry(const Watch& w, u32 side, const std::string& name) {
  for (std::size_t i = 0; i < w.frames().size(); ++i)
    if (entered(w.frames()[i], side, name)) return static_cast<int>(i);
  return -1;
}
// What fighter `side`'s bar lost between the case's start and frame `at`.
int lost(const Watch& w, u32 side, int at) {
  return w.first().side[side].bar - w.frames()[static_cast<std::size_t>(at)].side[side].bar;
}

// Both in their stance (the computer pausing in his), within throwing reach: the frame saved.
SnapshotPtr in_reach(Program& game, std::string& why) {
  for (u32 f = 0; f < 900 && game.running(); ++f) {
    const FrameSeen& now = game.seen();
    const int gap = std::abs(now.side[1].x - now.side[0].x);
    if (gap <= 64 && now.side[0].action == 0x303 && now.side[1].action == 0x303 &&
        routine_name(now.side[1].wake) == "d_stance_pause+1")
      return game.save();
    game.step(gap > 64 ? (now.side[1].x > now.side[0].x ? kRight : kLeft) : 0);
  }
  why = game.running() ? "never both in the stance within 64 px" : "lock-up: " + game.stop();
  return nullptr;
}

struct Case {
  const char* name;
  i16 difficulty;
  bool countered;  // the outcome the seeds are tried for
};

// The low punch pressed at difficulty `c.difficulty` with the game seeded by `s`; the difficulty
// the round had goes back once the throw is decided, and the case runs until the thrown man has
// got up (his control process back at reaction_exit after the throw) or 300 frames.
Watch press(Program& game, const SnapshotPtr& at, const Case& c, u32 s) {
  game.restore(at);
  const i16 was = diff.get();
  diff.set(c.difficulty);
  seed(s);
  Watch w(game);
  w.hold(kLowPunch, 1);
  while (w.count() < 8 && first_entry(w, 0, "counter_throw_give_up") < 0 &&
         first_entry(w, 0, "do_body_slam") < 0)
    w.hold(0, 1);
  diff.set(was);
  const u32 thrown = first_entry(w, 0, "counter_throw_give_up") >= 0 ? 0 : 1;
  int slam = -1;
  while (w.count() < 300 && game.running()) {
    w.hold(0, 1);
    if (slam < 0) slam = first_entry(w, 1 - thrown, "do_body_slam");
    if (slam >= 0 && entered(w.last(), thrown, "reaction_exit") &&
        w.count() > static_cast<u32>(slam) + 1)
      break;
  }
  return w;
}

// Countered: the human gives up his punch and never throws or punches; the computer takes him
// over the next frame and throws him with his own throw (fighter 3's: a thud and a bounce, 32 off
// the bar by the time the throw ends) and loses nothing. Not countered: the human throws the
// computer (fighter 0's throw: 24 off his bar by its end); the computer never answers. Either way
// both end on their ground once the thrown man has got up, and nothing locks up.
Table::Line judge(const Case& c, const Watch& w, u32 s) {
  Table::Line l{
      std::string(c.name) + ", seed " + std::to_string(s), "", "", "", "-", w.count(), ""};
  const int give_up = first_entry(w, 0, "counter_throw_give_up");
  const int answer = first_entry(w, 1, "counter_throw_slam");
  const int own = first_entry(w, 0, "do_body_slam");
  const int end = static_cast<int>(w.count()) - 1;
  // The thrower's move ends (his process back at reaction_exit) once his victim has landed.
  const u32 thrower = c.countered ? 1 : 0;
  int thrown_at = -1;
  const int slam = first_entry(w, thrower, "do_body_slam");
  for (int i = slam; slam >= 0 && i <= end && thrown_at < 0; ++i)
    if (entered(w.frames()[static_cast<std::size_t>(i)], thrower, "reaction_exit")) thrown_at = i;
  if (c.countered) {
    if (answer < 0) l.started += "the computer never answered; ";
    if (first_entry(w, 1, "do_body_slam") < 0) l.started += "the computer never threw; ";
    if (own >= 0) l.started += "the human threw; ";
    if (first_entry(w, 0, "punch_step") >= 0) l.started += "the human punched; ";
    // His wait of 4 ticks is cut short: the computer's throw takes his process over at once.
    const int held = first_entry(w, 0, "flipped_pause");
    if (give_up < 0)
      l.started += "the human never gave up his punch; ";
    else if (held != give_up + 1)
      l.started += "the human was held " + std::to_string(held - give_up) +
                   " frames after giving up, not 1; ";
    if (thrown_at < 0)
      l.hit = "the throw never ended";
    else if (lost(w, 0, thrown_at) != 32)
      l.hit = "the human lost " + std::to_string(lost(w, 0, thrown_at)) + ", not 32";
    if (thrown_at >= 0 && lost(w, 1, thrown_at) != 0)
      l.hit += "; the computer lost " + std::to_string(lost(w, 1, thrown_at));
  } else {
    if (answer >= 0 || give_up >= 0) l.started += "the computer answered; ";
    if (own < 0) l.started += "the human never threw; ";
    if (thrown_at < 0)
      l.hit = "the throw never ended";
    else if (lost(w, 1, thrown_at) != 24)
      l.hit = "the computer lost " + std::to_string(lost(w, 1, thrown_at)) + ", not 24";
  }
  l.ground = w.grounded();
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  if (end + 1 >= 300) l.ground += "the thrown man never got up";
  return l;
}

// Reaches the saved position once and runs each case the table runs from it: `play` tries the
// seeds, adds the case's lines and answers whether some seed gave the case's outcome. The table is
// printed under `title`; each failed line fails the test.
template <typename C, std::size_t N, typename Play>
void run_cases(const std::string& title, const C (&cases)[N], Play play) {
  // A sampled run (VZ_TABLE_STRIDE) may take none of a short table's cases.
  bool any = false;
  for (std::size_t i = 0; i < N; ++i) any = any || test::table_row_runs(i);
  if (!any) return;
  Table table;
  Program game;
  std::string why;
  const SnapshotPtr start = versus_computer(game, kHuman, kComputer, why);
  const SnapshotPtr at = start ? in_reach(game, why) : nullptr;
  for (std::size_t i = 0; i < N; ++i) {
    if (!test::table_row_runs(i)) continue;
    if (!at)
      table.add({cases[i].name, why, "-", "-", "-", 0, ""});
    else if (!play(game, at, cases[i], table))
      table.add({cases[i].name, "no seed gave this outcome", "-", "-", "-", 0, ""});
  }
  std::printf("%s", table.text(title).c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
  EXPECT_FALSE(table.lines().empty());
}

TEST(CensusDroneCounters, TheComputerAnswersAThrowWithHisOwnByItsChance) {
  const Case cases[] = {
      {"difficulty 9, answered", 9, true},
      {"difficulty 9, not answered", 9, false},
      {"difficulty 0, never answered", 0, false},
  };
  run_cases("the computer's answer to a throw", cases,
            [](Program& game, const SnapshotPtr& at, const Case& c, Table& table) {
              // At difficulty 0 each of four seeds is a case of its own: none may answer.
              for (u32 k = 1; k <= 16; ++k) {
                const u32 s = 0x10001u * k;
                const Watch w = press(game, at, c, s);
                const bool countered = first_entry(w, 0, "counter_throw_give_up") >= 0;
                if (c.difficulty == 0) {
                  table.add(judge(c, w, s));
                  if (k == 4) return true;
                } else if (countered == c.countered) {
                  table.add(judge(c, w, s));
                  return true;
                }
              }
              return false;
            });
}

// The computer's watch on a high punch (action word 0x101): within 96 px, when the repeat counter
// does not ignore it, he sweeps at once; the counter's ignoring outcome leaves him watching; beyond
// 96 px he forgets the punch. The human steps back from the saved position to stand beyond the
// elbow's 74 px, and punches.
struct Watched {
  const char* name;
  u32 back;             // frames the human steps back first
  const char* outcome;  // "sweep", "ignored" or "forget"
};

TEST(CensusDroneCounters, TheComputerSweepsUnderAHighPunchWithin96Px) {
  const Watched cases[] = {
      {"high punch within 96 px, answered", 8, "sweep"},
      {"high punch within 96 px, ignored", 8, "ignored"},
      {"high punch beyond 96 px", 22, "forget"},
  };
  run_cases("the computer's watch on a high punch", cases,
            [](Program& game, const SnapshotPtr& at, const Watched& c, Table& table) {
              const std::string want = c.outcome;
              for (u32 k = 1; k <= 16; ++k) {
                game.restore(at);
                const bool right = game.seen().side[1].x > game.seen().side[0].x;
                Watch w(game);
                w.hold(right ? kLeft : kRight, c.back);
                w.hold(0, 1);
                const int gap = std::abs(w.last().side[1].x - w.last().side[0].x);
                const i16 was = diff.get();
                diff.set(9);
                seed(0x10001u * k);
                w.hold(kHighPunch, 1);
                w.hold(0, 40);
                diff.set(was);
                const int handler = first_entry(w, 1, "dw_sweep_back");
                const bool ignored =
                    handler >= 0 &&
                    entered(w.frames()[static_cast<std::size_t>(handler)], 1, "return_to_beware");
                // The seeds are tried for the repeat counter's outcome; beyond 96 px it is never asked.
                if (want == "sweep" && ignored) continue;
                if (want == "ignored" && !ignored) continue;
                Table::Line l{std::string(c.name) + " (" + std::to_string(gap) + " px), seed " +
                                  std::to_string(k),
                              "",
                              "",
                              "",
                              "-",
                              w.count(),
                              ""};
                if (handler < 0) {
                  l.started = "he never answered the punch";
                } else {
                  const FrameSeen& f = w.frames()[static_cast<std::size_t>(handler)];
                  if (f.side[0].action != 0x101)
                    l.started = "the human's word was " + std::to_string(f.side[0].action) + "; ";
                  const bool sweep = first_entry(w, 1, "do_sweep_kick") >= 0;
                  const bool forgot = entered(f, 1, "d_forget");
                  if (want == "sweep" && !entered(f, 1, "do_sweep_kick"))
                    l.hit = "no sweep as he answered";
                  if (want != "sweep" && sweep) l.hit = "he swept; ";
                  if (want == "forget" && !forgot) l.hit += "he did not forget the punch; ";
                  if (want != "forget" && forgot) l.hit += "he forgot the punch; ";
                }
                if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
                table.add(l);
                return true;
              }
              return false;
            });
}
// The computer's answer to a fighter's frozen decoy (his action word 0x0202): fighter 36, who has
// no projectile row of his own, stands while the decoy's process lives. Halvor (fighter 4) types
// his decoy (the row's R,L and low punch) standing too close for a copy, whose process ends on its
// first tick while he jumps away still showing the word: the computer (at difficulty 9, which
// answers without a roll) answers the word, stands and goes on, and the program never stops.
TEST(CensusDroneCounters, TheComputerStandsThroughADecoyTooCloseForItsCopy) {
  Program game;
  std::string why;
  ASSERT_TRUE(versus_computer(game, 4, 36, why)) << why;
  const SnapshotPtr close = in_reach(game, why);
  ASSERT_TRUE(close) << why;
  Watch w(game);
  diff.set(9);
  enter_row(w, 0, {"LP", "R,L", 16, "", false, 0, 0});
  w.hold(0, 120);
  const int gap = std::abs(w.first().side[1].x - w.first().side[0].x);
  EXPECT_LT(gap, 80) << "far enough for the decoy's copy";
  EXPECT_EQ(w.entered(0, "frozen_decoy"), "");
  EXPECT_GE(first_entry(w, 1, "dw_travel_02"), 0) << "he never answered the decoy";
  EXPECT_EQ(w.no_lockup(), "");
}

}  // namespace
}  // namespace vz::census
