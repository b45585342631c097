// The computer's finish in the real program: a one-player game whose computer opponent is written
// into the ladder, won by the computer in two rounds against a human who stands idle. In the
// deciding round's finish state the computer rolls for the stage finish. On the arenas that have
// one, fighters 3 and 8 take the roll to give up at once: no walk, no finish, the victory pose where
// they stand, and the finishing window running its 248 ticks out. The roll not taken, they walk up
// to the loser, wait for him dizzy and finish him by one of their four plain ways. Either way the
// round ends and the game goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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
// The seeds a step tries, in order, until one shows what it needs.
constexpr u32 kSeeds[] = {0x10001u, 0x20002u, 0x30003u, 0x40004u, 0x50005u, 0x60006u, 0x70007u, 0x80008u};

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
  for (u32 s : kSeeds) {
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
constexpr const char* kPlainFinishes[] = {"d_finish_uppercut", "drone_feralux", "drone_tottlex", "d_close_strike"};

// From the decided frame, with the roll going the case's way: the frames from there to a few
// after the round's end, and the frame of the choice (counted from the decided frame).
struct Played {
  std::string why;
  u32 choice = 0;
  std::vector<FrameSeen> frames;
};
Played play_finish(Program& game, const SnapshotPtr& at, bool stage_roll) {
  Played p;
  for (u32 s : kSeeds) {
    game.restore(at);
    seed(s);
    Watch w(game);
    while (w.count() < 300 && game.running() && !entered(w.last(), 1, "drone_finish_choice")) w.hold(0, 1);
    if (!entered(w.last(), 1, "drone_finish_choice")) {
      p.why = "no finish choice within 300 frames";
      return p;
    }
    if (entered(w.last(), 1, "d_background_finish") != stage_roll) continue;
    p.choice = w.count() - 1;
    for (u32 i = 0; i < 1200 && game.running() && w.last().winner_status == 3; ++i) w.hold(0, 1);
    for (u32 i = 0; i < 30 && game.running(); ++i) w.hold(0, 1);
    p.frames = w.frames();
    p.why = w.no_lockup().empty() ? "" : "lock-up: " + w.no_lockup();
    return p;
  }
  p.why = std::string("no seed's roll was ") + (stage_roll ? "taken" : "not taken");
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

// The roll taken: in the frame of the choice the computer gives up and poses; it never walks or
// flips towards the loser nor starts a finish (f_death stays 0, the loser stays in the dizzy wait
// he stood in), and the round ends once the window's 120 + 128 ticks from the decision are out.
Table::Line gave_up(const std::string& name, const Played& p) {
  Table::Line l{name, "", "", "", "-", static_cast<u32>(p.frames.size()), ""};
  const FrameSeen& chose = p.frames[p.choice];
  for (const char* r : {"d_give_up", "victory_animation"})
    if (!entered(chose, 1, r)) l.started += std::string(r) + " not entered with the choice; ";
  const u32 end = round_end(p);
  // The loser stands dizzy from the end of his last reaction (that blow's) on, to the round's end.
  bool dizzy = false;
  for (u32 i = p.choice; i < end; ++i) {
    const FrameSeen& f = p.frames[i];
    for (const char* r : {"d_finish_approach", "do_pit_grimtide", "drone_flip"})
      if (entered(f, 1, r)) l.hit += std::string(r) + " entered " + std::to_string(i - p.choice) + " frames on; ";
    if (f.f_death != 0 && l.hit.empty()) l.hit = "f_death " + std::to_string(f.f_death) + "; ";
    if (f.side[1].x != chose.side[1].x && l.hit.empty())
      l.hit = "he moved from x " + std::to_string(chose.side[1].x) + " to " + std::to_string(f.side[1].x) + "; ";
    const bool now = routine_name(f.side[0].wake) == "finish_phase.dizzy_wake";
    if (dizzy && !now && l.hit.empty()) l.hit = "the loser left his dizzy wait for " + routine_name(f.side[0].wake);
    dizzy = dizzy || now;
  }
  if (!dizzy) l.hit += "the loser never stood dizzy; ";
  if (end + 1 != 248) l.ground = "the round left the finish state " + std::to_string(end + 1) + " frames after the decision, not 248";
  if (!p.why.empty()) l.ground = p.why;
  return l;
}

// The roll not taken: the computer walks up to within 64 px, waits for the loser dizzy and, in the
// frame he is, starts one of the four plain finishes (named in the case), which strikes the loser;
// it never gives up; the round ends.
Table::Line finished(const std::string& name, const Played& p) {
  Table::Line l{name, "", "", "", "-", static_cast<u32>(p.frames.size()), ""};
  const FrameSeen& chose = p.frames[p.choice];
  for (const char* r : {"non_violent_finish", "d_finish_approach"})
    if (!entered(chose, 1, r)) l.started += std::string(r) + " not entered with the choice; ";
  const u32 wait = first_entry(p, 1, "d_wait_dizzy", p.choice);
  if (wait == p.frames.size()) {
    l.started += "he never waited for the loser dizzy";
  } else {
    if (gap(p.frames[wait]) >= 64) l.started += "the wait began " + std::to_string(gap(p.frames[wait])) + " px from him";
    std::string pick;
    for (const char* r : kPlainFinishes)
      if (entered(p.frames[wait], 1, r)) pick = r;
    l.name += pick.empty() ? " (no finish)" : ", " + pick;
    if (pick.empty()) l.hit = "no plain finish started when the wait ended";
  }
  const u32 end = round_end(p);
  if (first_entry(p, 1, "d_give_up", p.choice) < end) l.hit += "he gave up; ";
  bool struck = false;
  for (u32 i = wait; i < end && i < p.frames.size(); ++i) struck = struck || p.frames[i].side[0].wake != p.frames[wait].side[0].wake;
  if (l.hit.empty() && !struck) l.hit = "the loser was never struck";
  if (end == p.frames.size()) l.ground = "the round never ended";
  if (!p.why.empty()) l.ground = p.why;
  return l;
}

struct Winner {
  i16 fighter;
  i16 arena;
  u32 idle;  // attract-mode frames before the start that put the fight on the arena
};

// Fighter 3 on the lava (12) and fighter 8 on arena 0: for each the roll taken and not taken.
TEST(CensusDroneFinish, Fighters3And8GiveUpOnTheStageFinishArenas) {
  const Winner winners[] = {{3, 12, 64}, {8, 0, 71}};
  Table table;
  std::size_t index = 0;
  for (const Winner& c : winners) {
    const bool runs[2] = {test::table_row_runs(index), test::table_row_runs(index + 1)};
    index += 2;
    if (!runs[0] && !runs[1]) continue;
    const std::string name = "fighter " + std::to_string(c.fighter) + " wins on arena " + std::to_string(c.arena);
    Program game;
    for (u32 i = 0; i < c.idle; ++i) game.step(0);
    std::string why;
    const SnapshotPtr start = versus_computer(game, kHuman, c.fighter, why);
    if (start && game.seen().curback != c.arena) why = "the fight is on arena " + std::to_string(game.seen().curback);
    const SnapshotPtr at = start && game.seen().curback == c.arena ? decided(game, start, why) : nullptr;
    for (bool stage_roll : {true, false}) {
      if (!runs[stage_roll ? 0 : 1]) continue;
      const std::string case_name = name + (stage_roll ? ", the stage roll taken" : ", the stage roll not taken");
      if (!at) {
        table.add({case_name, why, "-", "-", "-", 0, ""});
        continue;
      }
      const Played p = play_finish(game, at, stage_roll);
      if (p.frames.empty()) {
        table.add({case_name, p.why, "-", "-", "-", 0, ""});
        continue;
      }
      table.add(stage_roll ? gave_up(case_name, p) : finished(case_name, p));
    }
  }
  std::printf("%s", table.text("the computer's finish as fighters 3 and 8").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | " << l->view;
  EXPECT_FALSE(table.lines().empty());
}

}  // namespace
}  // namespace vz::census
