// The computer's finish in the real program: a one-player game whose computer opponent is written
// into the ladder, won by the computer in two rounds against a human who stands idle. In the
// deciding round's finish state the computer rolls for the stage finish. On the arenas that have
// one, fighters 3 and 8 take the roll to give up at once: no walk, no finish, the victory pose where
// they stand, and the finishing window running its 248 ticks out. The roll not taken, they walk up
// to the loser, wait for him dizzy and finish him by one of their four plain ways. Either way the
// round ends and the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/kernel/random.h"
#include "tests/census/census.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

constexpr i16 kHuman = 0;

void seed(u32 s) {
  rand_state.set(0, s);
  rand_state.set(1, s * 2654435761u + 1);
}
// The seeds a step tries, in order, until one shows what it needs: 0x10001 times 1 to 16.
std::vector<u32> seeds() {
  std::vector<u32> s;
  for (u32 k = 1; k <= 16; ++k) s.push_back(0x10001u * k);
  return s;
}

bool entered(const FrameSeen& f, u32 side, const std::string& name) {
  const u32 a = routine(name);
  for (u32 e : f.entered[side])
    if (e == a) return true;
  return false;
}
i32 gap(const FrameSeen& f) { return std::abs(f.side[1].x - f.side[0].x); }

// The deciding round's first frame in the finish state (winner_status 3), from a start of the
// seeds' whose computer then comes to its finish choice: a flurry still going when the round is
// decided may strike the dizzy loser once more, and that closes the finishing window at once.
SnapshotPtr decided(Program& game, const SnapshotPtr& start, std::string& why) {
  for (u32 s : seeds()) {
    game.restore(start);
    seed(s);
    for (u32 f = 0; f < 6000 && game.running() && game.seen().winner_status != 3; ++f) game.step(0);
    if (game.seen().winner_status != 3) {
      why = game.running() ? "the round was not decided in 6000 frames" : "lock-up: " + game.stop();
      return nullptr;
    }
    const SnapshotPtr at = game.save();
    for (u32 i = 0; i < 120 && game.running() && game.seen().winner_status == 3; ++i)
      if (entered(game.step(0), 1, "drone_finish_choice")) return at;
  }
  why = "no seed's computer came to its finish choice";
  return nullptr;
}

// The four plain finishes the computer picks from once the loser stands dizzy.
constexpr const char* kPlainFinishes[] = {"d_finish_uppercut", "drone_feralux", "drone_tottlex",
                                          "d_close_strike"};

// From the decided frame, with the computer's finish going the case's way (`want`: the stage
// finisher's routine, or one of the plain finishes): the frames from there to a few after the
// round's end, and the frame of the choice among them.
struct Played {
  std::string why;
  u32 choice = 0;
  std::vector<FrameSeen> frames;
};
Played play_finish(Program& game, const SnapshotPtr& at, const std::string& want) {
  Played p;
  std::vector<std::string> ways{"d_background_finish", "d_give_up"};
  ways.insert(ways.end(), std::begin(kPlainFinishes), std::end(kPlainFinishes));
  auto way = [&](const FrameSeen& f) {
    for (const std::string& r : ways)
      if (entered(f, 1, r)) return r;
    return std::string();
  };
  for (u32 s : seeds()) {
    game.restore(at);
    seed(s);
    Watch w(game);
    while (w.count() < 300 && game.running() && way(w.last()).empty()) w.hold(0, 1);
    if (!entered(w.last(), 1, want)) continue;
    for (u32 i = 0; i < 1200 && game.running() && w.last().winner_status == 3; ++i) w.hold(0, 1);
    for (u32 i = 0; i < 30 && game.running(); ++i) w.hold(0, 1);
    p.frames = w.frames();
    p.choice = static_cast<u32>(p.frames.size());
    for (u32 i = 0; i < p.frames.size() && p.choice == p.frames.size(); ++i)
      if (entered(p.frames[i], 1, "drone_finish_choice")) p.choice = i;
    p.why = w.no_lockup().empty() ? "" : "lock-up: " + w.no_lockup();
    if (p.choice == p.frames.size()) p.frames.clear(), p.why = "no finish choice seen";
    return p;
  }
  p.why = "no seed's computer went to " + want;
  return p;
}

// The first of the frames after the decided one in which the round had left the finish state
// (winner_status no longer 3); the frames' count when it never did.
u32 round_end(const Played& p) {
  u32 i = 0;
  while (i < p.frames.size() && p.frames[i].winner_status == 3) ++i;
  return i;
}
// The first frame from `from` on at which fighter `side` entered `name` (the frames' count when none).
u32 first_entry(const Played& p, u32 side, const std::string& name, u32 from = 0) {
  for (u32 i = from; i < p.frames.size(); ++i)
    if (entered(p.frames[i], side, name)) return i;
  return static_cast<u32>(p.frames.size());
}
bool never(const Played& p, u32 at) { return at == p.frames.size(); }

// The roll taken: in the frame of the choice the computer gives up and poses; it never walks or
// flips towards the loser nor starts a finish (f_death stays 0, the loser stays in the dizzy wait
// he stood in), and the round ends once the window's 120 + 128 ticks from the decision are out.
Table::Line gave_up(const std::string& name, const Played& p) {
  Table::Line l{name, "", "", "", "-", static_cast<u32>(p.frames.size()), ""};
  const FrameSeen& chose = p.frames[p.choice];
  for (const char* r : {"d_background_finish", "d_give_up", "victory_animation"})
    if (!entered(chose, 1, r)) l.started += std::string(r) + " not entered with the choice; ";
  const u32 end = round_end(p);
  // The loser stands dizzy from the end of his last reaction (that blow's) on, to the round's end.
  bool dizzy = false;
  for (u32 i = p.choice; i < end; ++i) {
    const FrameSeen& f = p.frames[i];
    for (const char* r : {"d_finish_approach", "do_pit_grimtide", "drone_flip"})
      if (entered(f, 1, r))
        l.hit += std::string(r) + " entered " + std::to_string(i - p.choice) + " frames on; ";
    if (f.f_death != 0 && l.hit.empty()) l.hit = "f_death " + std::to_string(f.f_death) + "; ";
    if (f.side[1].x != chose.side[1].x && l.hit.empty())
      l.hit = "he moved from x " + std::to_string(chose.side[1].x) + " to " +
              std::to_string(f.side[1].x) + "; ";
    const bool now = routine_name(f.side[0].wake) == "finish_phase.dizzy_wake";
    if (dizzy && !now && l.hit.empty())
      l.hit = "the loser left his dizzy wait for " + routine_name(f.side[0].wake);
    dizzy = dizzy || now;
  }
  if (!dizzy) l.hit += "the loser never stood dizzy; ";
  if (end + 1 != 248)
    l.ground = "the round left the finish state " + std::to_string(end + 1) +
               " frames after the decision, not 248";
  if (!p.why.empty()) l.ground = p.why;
  return l;
}

// The roll not taken: the computer walks up to within 64 px and waits for the loser dizzy; in the
// frame he is, `pick` starts and finishes him its own way:
//   d_finish_uppercut: a pause of 16 ticks, a duck, 8 ticks, the uppercut, which strikes him;
//   drone_feralux: backs off beyond his Feralux distance (80 px for 3 and 8), the animal finish
//     (f_death 3) runs to its end (-1);
//   drone_tottlex: 64 ticks of stance, then the Tottlex (f_death 5) runs to its end;
//   d_close_strike: the elbow, which strikes him.
// He never gives up, and the round ends.
Table::Line finished(const std::string& name, const Played& p, const std::string& pick) {
  Table::Line l{name, "", "", "", "-", static_cast<u32>(p.frames.size()), ""};
  const FrameSeen& chose = p.frames[p.choice];
  for (const char* r : {"non_violent_finish", "d_finish_approach"})
    if (!entered(chose, 1, r)) l.started += std::string(r) + " not entered with the choice; ";
  const u32 at = first_entry(p, 1, pick, p.choice);
  const u32 wait = first_entry(p, 1, "d_wait_dizzy", p.choice);
  if (never(p, wait))
    l.started += "he never waited for the loser dizzy; ";
  else if (gap(p.frames[wait]) >= 64)
    l.started += "the wait began " + std::to_string(gap(p.frames[wait])) + " px from him; ";
  if (never(p, at) || !entered(p.frames[at], 1, "q_is_he_dizzy"))
    l.started += pick + " not started as the wait ended; ";
  if (!l.started.empty()) return l;
  const u32 end = round_end(p);
  auto after = [&](const std::string& r, u32 ticks) {
    const u32 i = first_entry(p, 1, r, at);
    if (never(p, i))
      l.hit += r + " never entered; ";
    else if (ticks && i - at != ticks)
      l.hit += r + " " + std::to_string(i - at) + " frames on, not " + std::to_string(ticks) + "; ";
    return i;
  };
  auto kind_ran = [&](i16 kind) {
    bool seen = false;
    for (const FrameSeen& f : p.frames) seen = seen || f.f_death == kind;
    if (!seen) l.hit += "f_death never " + std::to_string(kind) + "; ";
    if (p.frames[end - 1].f_death != -1)
      l.hit += "f_death " + std::to_string(p.frames[end - 1].f_death) + " at the round's end; ";
  };
  if (pick == "d_finish_uppercut") {
    after("do_duck", 16);
    after("do_uppercut", 30);  // the duck's frames (14 ticks for both) and 8 ticks after the pause
  } else if (pick == "drone_feralux") {
    const u32 i = after("do_feralux", 0);
    if (!never(p, i) && gap(p.frames[i]) <= 80)
      l.hit += "the Feralux began " + std::to_string(gap(p.frames[i])) + " px from him; ";
    kind_ran(3);
  } else if (pick == "drone_tottlex") {
    after("do_tottlex", 64);
    kind_ran(5);
  } else {
    after("do_elbow", 0);
  }
  bool struck = false;
  for (u32 i = at; i < end; ++i)
    struck = struck || p.frames[i].side[0].wake != p.frames[at].side[0].wake;
  if (!struck) l.hit += "the loser was never struck or taken; ";
  if (!never(p, first_entry(p, 1, "d_give_up", p.choice))) l.hit += "he gave up; ";
  if (never(p, end)) l.ground = "the round never ended";
  if (!p.why.empty()) l.ground = p.why;
  return l;
}

struct Winner {
  i16 fighter;
  i16 arena;
  u32 idle;  // attract-mode frames before the start that put the fight on the arena
};

// Fighter 3 on the lava (12) and fighter 8 on arena 0: the roll for the stage finish taken, and
// not taken with each of the four plain finishes.
TEST(CensusDroneFinish, Fighters3And8GiveUpOnTheStageFinishArenas) {
  const Winner winners[] = {{3, 12, 64}, {8, 0, 71}};
  std::vector<std::string> ways{"d_background_finish"};
  ways.insert(ways.end(), std::begin(kPlainFinishes), std::end(kPlainFinishes));
  Table table;
  std::size_t index = 0;
  for (const Winner& c : winners) {
    std::vector<bool> runs;
    for (std::size_t i = 0; i < ways.size(); ++i) runs.push_back(test::table_row_runs(index++));
    if (std::find(runs.begin(), runs.end(), true) == runs.end()) continue;
    const std::string name =
        "fighter " + std::to_string(c.fighter) + " wins on arena " + std::to_string(c.arena);
    Program game;
    for (u32 i = 0; i < c.idle; ++i) game.step(0);
    std::string why;
    const SnapshotPtr start = versus_computer(game, kHuman, c.fighter, why);
    if (start && game.seen().curback != c.arena)
      why = "the fight is on arena " + std::to_string(game.seen().curback);
    const SnapshotPtr at =
        start && game.seen().curback == c.arena ? decided(game, start, why) : nullptr;
    for (std::size_t i = 0; i < ways.size(); ++i) {
      if (!runs[i]) continue;
      const bool stage = i == 0;
      const std::string case_name =
          name + (stage ? ", the stage roll taken" : ", the stage roll not taken: " + ways[i]);
      if (!at) {
        table.add({case_name, why, "-", "-", "-", 0, ""});
        continue;
      }
      const Played p = play_finish(game, at, ways[i]);
      if (p.frames.empty()) {
        table.add({case_name, p.why, "-", "-", "-", 0, ""});
        continue;
      }
      table.add(stage ? gave_up(case_name, p) : finished(case_name, p, ways[i]));
    }
  }
  std::printf("%s", table.text("the computer's finish as fighters 3 and 8").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
  EXPECT_FALSE(table.lines().empty());
}

}  // namespace
}  // namespace vz::census
