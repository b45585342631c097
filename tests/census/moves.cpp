/*
 * Builds lists of special-move rows and turns each into frames of pad input that a test can play.
 * moves_of merges the game's own move rows with the handler table below, and loaded_row and
 * rows_started draw on its result. move_pads then picks one of three ways to enter a move: typed
 * quickly through a jump's start, as a plain row, or with the stick's last press as the trigger.
 * enter_move plays those frames into a Watch. The remaining functions enter moves from a block or
 * a jump, or hold what a test needs to judge the result.
 */
#include "tests/census/moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

#include "content/move_content.h"
#include "game/kernel/objects.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

// Rows the fighters' own handlers start (game/specials/custom_handlers*.cpp): the fighter, the
// press, the bare sequence the handler tests, the buttons held with the trigger, and the row.
struct HandlerRow {
  int fighter;
  // A leading '^' means the move starts when this button is let go.
  const char* sw;
  // The name of a bare sequence, looked up in moves_of; "" when the press needs no sequence before
  // it.
  const char* sequence;
  // Button names joined by '+', split again where the pads are built.
  const char* with;
  const char* action;
  // Frames held before the rest of the input: the button itself for a '^' press, otherwise the
  // buttons in `with`.
  u32 held = 0;
  bool air = false, versus_air = false;
  const char* ends = "";
};
// Each action must be the dispatcher, one space and a number, since moves_of reads the number
// after the first space with std::stoi, which throws on anything else.
constexpr HandlerRow kHandlerRows[] = {
    {1, "LP", "seq_r_d_24", "", "do_zap 1"},
    {8, "HK", "seq_r_r_24", "LK", "do_zap 15", 20},
    {8, "HK", "seq_l_l_24", "LK", "do_zap 16", 20},
    {28, "LP", "seq_r_d_16", "", "do_zap 45"},
    {28, "LP", "seq_l_d_16", "", "do_zap 58"},
    {29, "HP", "seq_l_d_16", "", "do_zap 46"},
    {30, "HP", "wep_zap_seq", "", "do_zap 47"},
    {32, "LP", "vorth_zap_seq", "", "do_zap 47"},
    {31, "LP", "seq_r_d_24", "", "do_zap 51"},
    {31, "HP", "seq_l_d_r_24", "", "do_zap 52"},
    {35, "LP", "seq_r_d_16", "", "do_zap 55"},
    {36, "R", "seq_r_l_40", "BL", "do_zap 60"},
    {0, "^LK", "", "", "do_body_propell 0", 100},
    {1, "HK", "seq_d_l_l_32", "", "do_body_propell 1"},
    {6, "HK", "seq_r_l_l_40", "", "do_body_propell 5", 0, false, false, "BL"},
    {9, "U", "seq_u_d_16", "", "do_body_propell 6"},
    {7, "LK", "seq_r_r_24", "", "do_body_propell 8"},
    {8, "BL", "seq_d_r_24", "", "do_body_propell 10"},
    {28, "R", "seq_r_l_l_32", "BL", "do_body_propell 29"},
    {28, "U", "seq_u_d_16", "", "do_body_propell 30"},
    {30, "U", "wep_leap_seq", "", "do_body_propell 31"},
    {32, "HK", "vorth_charge_seq", "", "do_body_propell 32"},
    {23, "U", "seq_u_d_16", "", "do_body_propell 33"},
    {31, "LK", "seq_r_l_24", "", "do_body_propell 34"},
    {31, "HP", "seq_l_d_l_56", "", "do_body_propell 35"},
    {33, "U", "seq_u_d_16", "HP", "do_body_propell 36"},
    {9, "U", "seq_u_d_d_24", "", "do_body_propell 40"},
    {4, "LP", "", "BL+LP+LK", "do_body_propell 16"},
    {6, "LK", "seq_d_r_18", "", "do_zap 13", 0, true},
    {9, "HK", "seq_d_u_32", "", "do_body_propell 7", 0, true},
    {8, "BL", "seq_r_d_24", "", "do_body_propell 9", 0, false, true},
};

// Conditions that ask for an exact set of buttons held: the row's buttons are pressed with the
// trigger, and those with "away" the stick away from him.
bool exact_set(const std::string& cond) {
  for (const char* c :
       {"q_throw_fan_160", "q_orb_slow_96", "q_hp_lp_exactly", "q_away_block_lp_lk"})
    if (cond == c) return true;
  return false;
}

// Must be at least as long as the longest hold a release row's condition asks, or that row's move
// would not start.
constexpr u32 kLongestHold = 140;

// The added space makes the whole dispatcher name match, so a longer name that merely begins with
// it is refused.
bool of_dispatcher(const std::string& action, const std::string& dispatcher) {
  return action.rfind(dispatcher + " ", 0) == 0;
}

}  // namespace

std::vector<MoveInput> moves_of(const std::string& dispatcher) {
  std::vector<MoveInput> out;
  std::set<std::string> seen;
  auto add = [&](MoveInput m) {
    std::string problem;
    m.routine = mc::action_routine(m.action, problem);
    // Fighter, action, press and sequence make a row distinct. Hold, height and held buttons are
    // not in the key, so of two rows that differ just in those, the first added stays, and
    // move-list rows are added before handler rows.
    const std::string key =
        std::to_string(m.fighter) + " " + m.action + " " + m.input.sw + " " + m.input.seq;
    if (seen.insert(key).second) out.push_back(std::move(m));
  };
  for (const mc::Row& r : mc::kRows) {
    // An "end" row is a marker without a move. It is skipped rather than ending the loop, because
    // rows may follow it.
    if (std::string(r.mask) == "end" || !of_dispatcher(r.action, dispatcher)) continue;
    MoveInput m;
    m.fighter = r.fighter;
    m.action = r.action;
    m.type = r.type;
    // The mask becomes buttons to press just for the exact-set conditions; for other rows it is
    // left out of the input.
    m.input = {r.sw, r.seq, r.window, exact_set(r.cond) ? r.mask : "", false};
    m.input.away = std::string(r.cond) == "q_away_block_lp_lk";
    m.air = std::string(r.cond).find("airborne") != std::string::npos;
    // A release row's button is held long enough for any hold its condition asks.
    if (r.sw[0] == '^') m.held = kLongestHold;
    add(m);
  }
  for (const HandlerRow& h : kHandlerRows) {
    if (!of_dispatcher(h.action, dispatcher)) continue;
    MoveInput m;
    m.fighter = h.fighter;
    m.action = h.action;
    m.input.sw = h.sw;
    m.input.with = h.with;
    m.held = h.held;
    m.air = h.air;
    m.versus_air = h.versus_air;
    m.ends = h.ends;
    m.input.away = m.input.with == "BL+LP+LK";
    // A handler row without a sequence keeps the default input sequence and window. A negative
    // index drops the row from the list.
    if (*h.sequence) {
      const int i = mc::bare_index(h.sequence);
      if (i < 0) continue;
      m.input.seq = mc::kBareSequences[i].seq;
      m.input.window = mc::kBareSequences[i].window;
    }
    add(m);
  }
  // Sorting by number puts "do_zap 5" before "do_zap 14", which a text sort would reverse. The
  // sort is stable, so rows with the same number keep move-list rows ahead of handler rows.
  std::stable_sort(out.begin(), out.end(), [](const MoveInput& a, const MoveInput& b) {
    auto row = [](const std::string& action) {
      return std::stoi(action.substr(action.find(' ') + 1));
    };
    return row(a.action) < row(b.action);
  });
  return out;
}

MoveInput loaded_row(const std::string& action) {
  // Where fighters share an action, as 30 and 32 do with "do_zap 47" in the handler table, the
  // first in the list is returned.
  for (const MoveInput& m : moves_of(action.substr(0, action.find(' '))))
    if (m.action == action) return m;
  ADD_FAILURE() << "no loaded row " << action;
  return {};
}

// The failure does not stop the test, so the caller has to check the result before using the
// fight.
bool into_fight(Program& game, int fighter) {
  std::string why;
  const bool in = enter_fight(game, {static_cast<i16>(fighter), 3}, &why);
  if (!in) ADD_FAILURE() << "fighter " << fighter << ": " << why;
  return in;
}

std::vector<int> rows_started(const std::string& dispatcher) {
  std::set<int> rows;
  for (const MoveInput& m : moves_of(dispatcher))
    rows.insert(std::stoi(m.action.substr(m.action.find(' ') + 1)));
  return {rows.begin(), rows.end()};
}

namespace {

std::vector<std::string> presses_of(const std::string& seq) {
  std::vector<std::string> out = split_commas(seq);
  std::reverse(out.begin(), out.end());  // oldest first
  return out;
}

// A standing row whose input holds Up before its trigger: Up starts a jump, which leaves the floor
// only after its three-tick wait, so a player types the rest within that wait, a press a frame
// (a frame apart where one switch repeats). `presses` oldest first, the trigger last.
std::vector<u32> typed_through_up(u32 side, const RowInput& row, std::vector<std::string> presses,
                                  bool opponent_left) {
  // Sequences are written for an opponent on the right. Just a lone left or right is swapped;
  // buttons, up and down pass through unchanged.
  auto mirrored = [&](u32 bits) {
    if (!opponent_left) return bits;
    if (bits == kLeft) return kRight;
    if (bits == kRight) return kLeft;
    return bits;
  };
  u32 with = row.away ? mirrored(kLeft) : 0;
  std::stringstream names(row.with);
  for (std::string name; std::getline(names, name, '+');) with |= switch_bits(name);
  std::vector<u32> pads;
  bool up = false;
  for (std::size_t i = 0; i < presses.size(); ++i) {
    u32 bits = mirrored(switch_bits(presses[i]));
    if (i + 1 == presses.size()) bits |= with;
    if (presses[i] == "U") up = true;
    // Presses before Up take two frames and an empty one; from Up on they take one frame each. D,
    // U, HP becomes D, D, empty, U, HP, empty.
    if (!up) {
      pads.insert(pads.end(), 2, for_side(side, bits));
      pads.push_back(0);
      continue;
    }
    // The same press on two frames running would read as one long press, so U, U is sent as U,
    // empty, U.
    if (!pads.empty() && pads.back() == for_side(side, bits)) pads.push_back(0);
    pads.push_back(for_side(side, bits));
  }
  pads.push_back(0);
  return pads;
}

// A standing row's presses, oldest first with the trigger last, when one before the trigger is Up.
std::vector<std::string> presses_through_up(const MoveInput& move) {
  const RowInput& row = move.input;
  if (move.type != 0 || row.sw.empty() || row.sw.front() == '^') return {};
  const bool stick = row.sw == "U" || row.sw == "D" || row.sw == "L" || row.sw == "R";
  std::vector<std::string> presses = presses_of(row.seq);
  // A stick trigger is the sequence's newest code itself.
  if (!stick || presses.empty()) presses.push_back(row.sw);
  // The search stops short of the last press, so a row whose sole Up is the trigger itself gives
  // an empty result.
  if (std::find(presses.begin(), presses.end() - 1, "U") == presses.end() - 1) return {};
  return presses;
}

}  // namespace

int frames_after_up(const MoveInput& move) {
  const std::vector<std::string> presses = presses_through_up(move);
  if (presses.empty()) return -1;
  const std::vector<u32> pads = typed_through_up(0, move.input, presses, false);
  // For U, D, HP the frames from Up are U, D, HP and the empty one. That is 4, less 2, so the
  // trigger comes 2 frames after Up.
  const auto up = std::find(pads.begin(), pads.end(), kUp);
  // The last frame is the empty one after the trigger.
  return static_cast<int>(pads.end() - up) - 2;
}

std::vector<u32> move_pads(u32 side, const MoveInput& move, bool opponent_left) {
  const RowInput& row = move.input;
  const bool stick = row.sw == "U" || row.sw == "D" || row.sw == "L" || row.sw == "R";
  if (const std::vector<std::string> presses = presses_through_up(move);
      !presses.empty() && !move.held)
    return typed_through_up(side, row, presses, opponent_left);
  if (!stick || row.seq.empty()) {
    std::vector<u32> pads = row_pads(side, row, opponent_left);
    // The button's hold goes in front of the row's own frames: fighter 0's "^LK" row gets 100
    // frames of LK first.
    if (move.held && row.sw.front() == '^') {
      pads.insert(pads.begin(), move.held, for_side(side, switch_bits(row.sw.substr(1))));
    } else if (move.held) {
      // The buttons held with the trigger are held from well before the sequence.
      // The buttons the trigger is pressed with, but for the trigger itself.
      u32 with = 0;
      std::stringstream names(row.with);
      for (std::string name; std::getline(names, name, '+');)
        if (name != row.sw) with |= switch_bits(name);
      // The held buttons go into the empty frames too, so they are not let go between presses.
      // Fighter 8's "do_zap 15" holds LK for 20 frames and then through its whole input.
      for (u32& p : pads) p |= for_side(side, with);
      pads.insert(pads.begin(), move.held, for_side(side, with));
    }
    return pads;
  }
  // The newest code of the sequence is the trigger's own press.
  RowInput in = row;
  // Codes run newest first, so "U,D" splits into trigger U and remaining sequence D. A single code
  // leaves no sequence, and its window is cleared.
  const std::size_t comma = row.seq.find(',');
  in.sw = row.seq.substr(0, comma);
  in.seq = comma == std::string::npos ? "" : row.seq.substr(comma + 1);
  if (in.seq.empty()) in.window = 0;
  return row_pads(side, in, opponent_left);
}

void enter_move(Watch& w, u32 side, const MoveInput& move) {
  const FrameSeen& f = w.last();
  // The sides are read once, before the first frame is played, so the whole input keeps one
  // direction even if the fighters cross.
  const bool opponent_left = f.side[1 - side].x < f.side[side].x;
  for (u32 pads : move_pads(side, move, opponent_left)) w.hold(pads, 1);
}

void enter_from_block(Watch& w, u32 side, const RowInput& row, bool block_with_trigger) {
  std::vector<std::string> seq = split_commas(row.seq);
  // The newest code is dropped here because the Up press at the end makes it.
  if (block_with_trigger && !seq.empty()) seq.erase(seq.begin());
  std::reverse(seq.begin(), seq.end());  // oldest first
  const bool left = w.last().side[1 - side].x < w.last().side[side].x;
  const u32 block = for_side(side, kBlock);
  w.hold(block, 50);
  for (const std::string& code : seq) {
    u32 bits = switch_bits(code);
    if (left && (bits == kLeft || bits == kRight)) bits = bits == kLeft ? kRight : kLeft;
    // Each code takes 3 frames. With the 7 empty frames below, three codes put the first press 3 *
    // 3 + 7 = 16 frames before the trigger.
    w.hold(block | for_side(side, bits), 1), w.hold(block, 2);
  }
  if (block_with_trigger) {
    w.hold(block | for_side(side, kUp), 2), w.hold(0, 1);
    return;
  }
  u32 trigger = switch_bits(row.sw);
  std::stringstream names(row.with);
  for (std::string name; std::getline(names, name, '+');) trigger |= switch_bits(name);
  w.hold(0, 7);
  w.hold(for_side(side, trigger), 2), w.hold(0, 1);
}

// Frames both rise before the throw's press.
constexpr u32 kBothRise = 8;

void enter_air_throw(Watch& w, u32 side) {
  w.hold(kUp | for_side(1, kUp), 2);
  w.hold(0, kBothRise);
  w.hold(for_side(side, kBlock), 3);
}

bool pictures_over_the_top(const std::string& action) {
  for (const char* row : {"do_zap 5", "do_zap 6", "do_zap 7", "do_zap 14", "do_body_propell 15",
                          "do_body_propell 31"})
    if (action == row) return true;
  return false;
}

std::string decoy_left_behind(const Watch& w) {
  // Trails the loop by one frame, so the copy is compared with where Halvor stood before it
  // showed. On the first frame it is that frame itself.
  const FrameSeen* before = &w.first();
  u32 copy = 0;
  i32 from = 0, facing = 0, slid = 0;
  for (const FrameSeen& f : w.frames()) {
    if (f.side[1].x != w.first().side[1].x || f.side[1].y != w.first().side[1].y)
      return "player 2 moved to " + std::to_string(f.side[1].x) + "," +
             std::to_string(f.side[1].y) + " at frame " + std::to_string(f.frame);
    for (const ObjectSeen& o : f.objects) {
      // Skips both fighters' own objects and, once the copy is found, every object but that one.
      if (o.ochar != 4 || o.addr == f.side[0].obj || o.addr == f.side[1].obj ||
          (copy && o.addr != copy))
        continue;
      if (!copy) {
        const SideSeen& h = before->side[0];
        // The copy may have taken its first 4 px step by the time it shows, which the 8 px
        // tolerance allows.
        if (std::abs(o.x - h.x) > 8 || std::abs(o.y - h.y) > 8)
          return "the copy shows at " + std::to_string(o.x) + "," + std::to_string(o.y) +
                 ", Halvor stood at " + std::to_string(h.x) + "," + std::to_string(h.y);
        copy = o.addr, from = h.x, facing = (o.oflags & kFlipX) ? -1 : 1;
      }
      // Multiplying by the facing makes a backward slide positive: from 100 to 60 unflipped, or
      // 100 to 140 flipped, both give 40. The largest value is kept, so a slide that goes too far
      // fails as well as one that stops short.
      slid = std::max(slid, (from - o.x) * facing);
    }
    before = &f;
  }
  if (!copy) return "no copy of Halvor showed";
  return slid == 40 ? "" : "the copy slid " + std::to_string(slid) + " px back";
}

// `ch` matters just for "do_air_slam"; the other two actions give the same number for any fighter.
int own_damage(int ch, const std::string& action) {
  if (action == "do_body_propell 20") return 25;
  if (action == "do_body_propell 31") return 36;
  if (action == "do_air_slam") return ch == 14 ? 32 : 24;
  return -1;
}

}  // namespace vz::census
