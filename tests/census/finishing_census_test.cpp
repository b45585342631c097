// Finishing-move census: each finishing row the game loads, entered by its fighter's pads in the
// deciding round of a two-player game against an idle fighter 3 who was beaten there by real play
// (the decided round is saved once a fighter and every row of his starts from it). The winner walks
// into the row's distance window and enters the row: the move's kind shows in f_death and the
// tone holds the game state at 0 (S), the loser is taken over (H), the move completes within 512
// ticks (E), the winner's and the loser's pictures stay in the camera's view (P), and the program
// never stops (L).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/screen_frames.h"
#include "tests/support/table_rows.h"
#include "tools/datagen/move_content.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

constexpr i16 kOpponent = 3;

// What the census reads beyond FrameSeen, each frame of a case.
struct FinishSeen {
  i16 final_act = 0, brightness = 0;
  std::array<i16, 2> flags{};
  std::array<u32, 2> wake{};
};
FinishSeen read_finish() {
  FinishSeen s;
  s.final_act = f_final_act.get();
  s.brightness = BGND_BRIGHTNESS.get();
  for (u32 side = 0; side < 2; ++side) {
    const u32 p = player(side).proc.get();
    if (!p || !is_process(p)) continue;
    s.flags[side] = fighter(p).pflags;
    s.wake[side] = proc(p).pwake;
  }
  return s;
}

// The distance window a finishing row's condition asks: "q_finish_96_128" and its kin carry it in
// their name; the plain finishing conditions ask 32-80 px.
std::pair<int, int> window_of(const std::string& cond) {
  const std::string prefix = "q_finish_";
  if (cond.rfind(prefix, 0) == 0 && cond.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(cond[prefix.size()]))) {
    const std::size_t a = prefix.size(), b = cond.find('_', a);
    const std::size_t c = cond.find('_', b + 1);
    return {std::stoi(cond.substr(a, b - a)), std::stoi(cond.substr(b + 1, c == std::string::npos ? c : c - b - 1))};
  }
  if (cond.find("amicade_160") != std::string::npos) return {160, 400};
  return {32, 80};
}

struct FinishRow {
  int fighter = 0;
  std::string action, cond;
  RowInput input;
  u32 held = 0;  // frames a release row's button or the row's asked button is held first
};

// Every loaded row of `dispatcher` with its fighter; the all-fighter rows for each pickable one.
std::vector<FinishRow> rows_of(const std::string& dispatcher) {
  std::vector<FinishRow> out;
  for (const mc::Row& r : mc::kRows) {
    const std::string action = r.action;
    if (std::string(r.mask) == "end" || (action != dispatcher && action.rfind(dispatcher + " ", 0) != 0)) continue;
    FinishRow f;
    f.fighter = r.fighter;
    f.action = r.action;
    f.cond = r.cond;
    f.input = {r.sw, r.seq, r.window, "", false};
    if (r.sw[0] == '^') f.held = 140;
    out.push_back(f);
  }
  return out;
}

// Frames the winner has to walk into the window before the loser's dizziness ends.
constexpr u32 kWalkBudget = 200;
// Frames a case runs after its input: the 512-tick contract and the round's end after it.
constexpr u32 kCaseFrames = 620;

// Player 1 beats an idle player 2 in two rounds by real play (a high punch every 24 frames, the
// stick toward him) and stands in the deciding round's finish state, the loser dizzy: answers the
// frame saved, or nothing (with the reason) when the round was not decided within budget.
SnapshotPtr decided_round(Program& game, int ch, std::string& why) {
  if (!enter_fight(game, {static_cast<i16>(ch), kOpponent}, &why)) return nullptr;
  for (u32 f = 0; f < 6000; ++f) {
    const FrameSeen& s = game.seen();
    if (!game.running()) {
      why = "lock-up while winning: " + game.stop();
      return nullptr;
    }
    if (s.winner_status == 3 && s.side[1].present && s.side[0].present &&
        routine_name(s.side[1].wake).find("dizzy_wake") != std::string::npos) {
      // His stance again before the save, so the row's first press is read as such.
      for (u32 i = 0; i < 4; ++i) game.step(0);
      return game.save();
    }
    const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
    if (std::getenv("VZ_CENSUS_DEBUG") && (f % 100 == 0 || (f > 2850 && f < 3450 && f % 10 == 0)))
      std::printf("  [%u] gs %d fd %d ws %d bars %d %d x %d %d wake %s %s\n", f, s.gstate, s.f_death, s.winner_status, s.side[0].bar, s.side[1].bar, s.side[0].x,
                  s.side[1].x, routine_name(s.side[0].wake).c_str(), routine_name(s.side[1].wake).c_str());
    game.step(f % 24 == 0 ? (toward | kHighPunch) : (f % 24 < 12 ? toward : 0));
  }
  why = "the round was not decided in 6000 frames";
  return nullptr;
}

struct Case {
  Table::Line line;
  std::vector<FinishSeen> extra;
};

i32 distance(const FrameSeen& f) { return std::abs(f.side[1].x - f.side[0].x); }

// Walks player 1 until the fighters stand `lo`..`hi` px apart; false when he could not.
bool walk_into(Watch& w, int lo, int hi) {
  for (u32 i = 0; i < kWalkBudget; ++i) {
    const FrameSeen& f = w.last();
    const i32 d = distance(f);
    if (d >= lo && d <= hi) {
      w.hold(0, 2);  // his stance again before the row's sequence
      const i32 e = distance(w.last());
      if (e >= lo && e <= hi) return true;
      continue;
    }
    const bool right = f.side[1].x >= f.side[0].x;
    const u32 toward = right ? kRight : kLeft, away = right ? kLeft : kRight;
    w.hold(d > hi ? toward : away, 1);
  }
  return false;
}

// A finishing row as a player enters it: block held under the sequence's presses (so the stick
// neither walks nor jumps), then the trigger (block let go first when block is the trigger).
void enter_finish_row(Watch& w, const RowInput& row) {
  const FrameSeen& f = w.last();
  std::vector<u32> pads = row_pads(0, row, f.side[1].x < f.side[0].x);
  const bool release = row.sw.front() == '^';
  std::size_t t = pads.size() - 2;  // the trigger's first frame
  while (!release && t > 0 && pads[t - 1] == pads[pads.size() - 2]) --t;
  const u32 stick = kUp | kDown | kLeft | kRight;
  const bool stick_trigger = (switch_bits(row.sw) & stick) != 0;
  for (std::size_t i = 0; i < pads.size() - 1; ++i)
    if (i < t || stick_trigger) pads[i] |= kBlock;
  if (!release && row.sw == "BL") pads.insert(pads.begin() + static_cast<std::ptrdiff_t>(t), 2, 0u);
  for (u32 p : pads) w.hold(p, 1);
}

// Known faults of finishing rows, by fighter and action: the case runs and is printed, and its
// failure does not fail the census.
const std::map<std::pair<int, std::string>, std::string>& known_faults() {
  static const std::map<std::pair<int, std::string>, std::string> k = {};
  return k;
}

std::string frame_dir() {
  const char* d = std::getenv("VZ_CENSUS_SHOTS");
  return d ? d : "";
}

Table::Line play_row(Program& game, const SnapshotPtr& from, const FinishRow& r, i16 kind) {
  game.restore(from);
  Watch w(game);
  Table::Line l;
  const auto [lo, hi] = window_of(r.cond);
  const int target_lo = lo + (hi - lo) / 4, target_hi = hi - (hi - lo) / 4;
  l.name = r.action.substr(r.action.rfind(' ') + 1) + ": " + std::to_string(r.fighter) + " " + r.input.sw + " " +
           (r.input.seq.empty() ? "-" : r.input.seq) + " at " + std::to_string(target_lo) + "-" + std::to_string(target_hi);
  if (!walk_into(w, target_lo, target_hi)) {
    l.started = "could not walk into " + std::to_string(lo) + "-" + std::to_string(hi) + " px (stood at " +
                std::to_string(distance(w.last())) + ")";
    l.hit = l.ground = l.view = "-";
    l.frames = w.count();
    return l;
  }
  l.name += " (" + std::to_string(distance(w.last())) + " px)";
  if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
  enter_finish_row(w, r.input);
  const u32 input_end = w.count();
  std::vector<FinishSeen> extra;
  u16 start_tick = 0;
  bool started = false, completed = false;
  u32 complete_frame = 0;
  const std::string shots = frame_dir();
  for (u32 i = 0; i < kCaseFrames; ++i) {
    w.hold(0, 1);
    extra.push_back(read_finish());
    const FrameSeen& f = w.last();
    if (!started && f.f_death != 0) started = true, start_tick = f.tick;
    if (started && f.f_death == -1 && !completed) completed = true, complete_frame = w.count();
    if (!shots.empty() && i % 8 == 0 && started && !completed) {
      std::filesystem::create_directories(shots);
      char name[256];
      std::snprintf(name, sizeof name, "%s/%d_%s_%03u.ppm", shots.c_str(), r.fighter,
                    r.action.substr(0, r.action.find(' ')).c_str(), i);
      test::write_ppm(name, test::presented_picture());
    }
    if (completed && w.count() > complete_frame + 60) break;
    if (!game.running()) break;
  }
  // S: the kind within 64 frames of the input, the tone's state 0.
  i16 first_kind = 0;
  u32 kind_frame = 0;
  bool tone = false;
  for (u32 i = 0; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    if (!first_kind && f.f_death != 0) first_kind = f.f_death, kind_frame = i;
    if (first_kind && f.gstate == 0) tone = true;
  }
  if (!first_kind)
    l.started = "f_death stayed 0";
  else if (first_kind != kind)
    l.started = "f_death " + std::to_string(first_kind) + ", not " + std::to_string(kind);
  else if (kind_frame > input_end + 64)
    l.started = "the kind came " + std::to_string(kind_frame - input_end) + " frames after the input";
  else if (!tone)
    l.started = "no tone (state 0 never seen)";
  // H: the loser taken over (his flags' 0x4).
  bool taken = false;
  for (const FinishSeen& e : extra) taken = taken || (e.flags[1] & kFlagTakenOver);
  l.hit = first_kind ? (taken ? "" : "the loser was never taken over") : "-";
  // E: complete within 512 ticks of the start.
  if (first_kind) {
    if (!completed)
      l.ground = "f_death never -1 (ended at " + std::to_string(w.last().f_death) + ")";
    else if (static_cast<u16>(w.frames()[complete_frame - 1].tick - start_tick) > 512)
      l.ground = "completed " + std::to_string(static_cast<u16>(w.frames()[complete_frame - 1].tick - start_tick)) +
                 " ticks after the start";
  } else {
    l.ground = "-";
  }
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  // P: the winner's pictures in the camera's view.
  l.view = first_kind ? w.in_view(0) : "-";
  l.frames = w.count();
  if (auto k = known_faults().find({r.fighter, r.action}); k != known_faults().end()) l.expected_fault = k->second;
  return l;
}

void report(const Table& table, const std::string& title) {
  std::printf("%s", table.text(title).c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | " << l->view;
}

// The Grimtide rows (first and second) of fighters first..last, from each one's decided round.
void grimtide_census(int first, int last) {
  std::map<int, std::vector<std::pair<FinishRow, i16>>> by_fighter;
  std::size_t index = 0;
  for (const char* d : {"do_grimtide_1", "do_grimtide_2"})
    for (const FinishRow& r : rows_of(d))
      if (r.fighter >= first && r.fighter <= last && wanted(r.fighter) && test::table_row_runs(index++))
        by_fighter[r.fighter].push_back({r, 1});
  Table table;
  for (const auto& [ch, rows] : by_fighter) {
    Program game;
    std::string why;
    const SnapshotPtr decided = decided_round(game, ch, why);
    if (!decided) {
      for (const auto& [r, kind] : rows)
        table.add({r.action + ": " + std::to_string(ch) + " into the finish state", why, "-", "-", "-", 0,
                   why.rfind("no box", 0) == 0 ? "a fighter without a grid box" : ""});
      continue;
    }
    for (const auto& [r, kind] : rows) {
      table.add(play_row(game, decided, r, kind));
    }
  }
  report(table, "Grimtide rows, fighters " + std::to_string(first) + "-" + std::to_string(last));
}

TEST(CensusFinishing, GrimtideRowsOfFighters0To12) { grimtide_census(0, 12); }
TEST(CensusFinishing, GrimtideRowsOfFighters13To24) { grimtide_census(13, 24); }
TEST(CensusFinishing, GrimtideRowsOfFighters25To36) { grimtide_census(25, 36); }

}  // namespace
}  // namespace vz::census
