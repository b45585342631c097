// Fighter census: every special-move row of type 0 and 1 of every fighter, entered by its pads in
// a two-player fight against an idle fighter 3, from the same saved frame of that fight: the row's
// launch routine runs, the move reaches him (his bar falls or he reacts), both fighters end on
// their ground inside the arena, both fighters' objects stay in view, nothing of the move is
// left, and the program never stops. The rows come from the table the game lays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/combo_content.h"
#include "content/move_content.h"
#include "content/strike_content.h"
#include "game/kernel/proc_data.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

constexpr i16 kOpponent = 3;

// Faults other work mends, by fighter and action: the case runs and is printed, and its failure
// does not fail the census.
const std::map<std::pair<int, std::string>, std::string>& known_faults() {
  static const std::map<std::pair<int, std::string>, std::string> k = {
      // Not a fault: the far ice falls 96 px beyond him and the near ice 96 px short of him; they
      // strike only one who steps back or in (the specials census steps him).
      {{4, "do_zap 6"}, "the far ice falls beyond him: standing still he is not struck"},
      {{4, "do_zap 7"}, "the near ice falls short of him: standing still he is not struck"},
      // Not a fault: the old Morv's air shot flies level from his chest, so fired high in his jump
      // it passes over a standing opponent's head (the specials census asserts it from the jump's
      // top, and strikes him with it fired on the way down).
      {{34, "do_zap 59"},
       "fired high in the jump the air shot flies level over a standing opponent's head"},
  };
  return k;
}

// Rows this census has not yet seen start from their pads, by fighter, switch and action, with
// what was seen; and rows seen to start that never struck him, for judging against each row's
// own effect. Their cases run and are printed without failing the census.
const std::map<std::string, std::string>& rows_not_started() {
  static const std::map<std::string, std::string> k = {};
  return k;
}
const std::map<std::pair<int, std::string>, std::string>& rows_without_strike() {
  static const std::map<std::pair<int, std::string>, std::string> k = {};
  return k;
}

// Rows that strike nothing, judged by their own effect on the mover instead: "" when it showed.
// Fighter 14's toggle and fighter 19's vanishing turn him invisible; fighter 16's flash shows
// her in the all-white palette (29) and ends in her own; fighter 3's reflecting stance holds
// action word 0x402; fighter 4's decoy leaves a copy of him behind.
std::string own_effect(const Watch& w, const std::string& action) {
  if (action == "do_stationary 4") {
    for (const FrameSeen& f : w.frames())
      if (f.side[0].action == 0x402) return "";
    return "never in the reflecting stance";
  }
  if (action == "do_stationary 8" || action == "do_stationary 27") {
    for (const FrameSeen& f : w.frames())
      if (f.side[0].oflags2 & 0x20) return "";
    return "never turned invisible";
  }
  if (action == "do_stationary 26") {
    bool white = false;
    for (const FrameSeen& f : w.frames()) white = white || f.side[0].opal == 29;
    if (!white) return "never in the white palette";
    return w.last().side[0].opal == 29 ? "left in the white palette" : "";
  }
  if (action == "do_body_propell 4") return decoy_left_behind(w);
  return "not asked";
}

// Flurries that strike while their button is tapped, by action: the button.
u32 flurry_taps(const std::string& action) { return action == "do_stationary 37" ? kLowKick : 0; }

struct RowCase {
  int fighter;
  const mc::Row* row;
};

// Finishing moves are the finishing census's.
bool finishing(const std::string& action) {
  for (const char* f : {"do_grimtide_1", "do_grimtide_2", "do_pit_grimtide", "do_feralux",
                        "do_amicade", "do_tottlex", "do_mercy"})
    if (action == f) return true;
  return false;
}

// The rows of type 0 and 1 fighter `ch` reaches: his own lists, the lists every fighter reaches,
// and lists he shares with another fighter.
// Moves as a player makes them from the fighters' handler table, as rows: fighter 29's high
// punch with the stick held away, nothing pressed before it.
constexpr mc::Row kHandlerMoves[] = {
    {29, "HP", "HP", 0, 0, "", "q_stick_away", "do_stationary 13"}};

std::vector<const mc::Row*> rows_of(int ch) {
  std::vector<const mc::Row*> out;
  for (const mc::Row& h : kHandlerMoves) {
    // Once a row of his list is the move itself, that row is its case.
    bool listed = false;
    for (const mc::Row& r : mc::kRows)
      listed = listed || (r.fighter == h.fighter && std::string(r.sw) == h.sw &&
                          std::string(r.seq) == h.seq && std::string(r.action) == h.action &&
                          std::string(r.mask) != "end");
    if (h.fighter == ch && !listed) out.push_back(&h);
  }
  for (const mc::Row& r : mc::kRows) {
    if (std::string(r.mask) == "end" || r.type > 1 || finishing(r.action)) continue;
    bool his = r.fighter == ch || r.fighter == mc::kAllFighters;
    for (const mc::SharedList& s : mc::kSharedLists)
      his = his || (s.fighter == ch && r.fighter == s.owner && std::string(r.sw) == s.owner_sw &&
                    !(s.fighter == s.owner));
    if (his) out.push_back(&r);
  }
  return out;
}

// Fighter `side` at the round's first frame: his start place (96 px in from his side of the
// view, 144 for fighter 24), his depth (player 1 in front at 80 but fighter 30, player 2 at 79), on his ground,
// and in a palette of his own when both picked the same fighter.
Table::Line start_line(const FrameSeen& f, u32 side, int ch) {
  const SideSeen& s = f.side[side];
  Table::Line l;
  l.name = "p" + std::to_string(side + 1) + " " + std::to_string(ch) + " at the round's start";
  const int in = side == 0 ? s.x - f.view_x : f.view_x + kViewW - 1 - s.x;
  const int want = ch == 24 ? 144 : 96;
  // Player 1's fighter 30 stands behind as player 2 does, at 79.
  const int want_depth = side == 0 && ch != 30 ? 80 : 79;
  if (s.ochar != ch)
    l.started = "fighter " + std::to_string(s.ochar) + " shown";
  else if (in != want || s.ozval != want_depth)
    l.started = "in " + std::to_string(in) + " (want " + std::to_string(want) + "), depth " +
                std::to_string(s.ozval);
  l.hit = "-";
  const int ground = f.ground_y - s.ground_offset;
  if (s.y != ground || s.pground != ground)
    l.ground = "y " + std::to_string(s.y) + " stance " + std::to_string(s.pground) + " ground " +
               std::to_string(ground);
  l.view = f.side[0].ochar == f.side[1].ochar && f.side[0].opal == f.side[1].opal
               ? "both in palette " + std::to_string(s.opal)
               : "";
  return l;
}

// A case: from the saved frame, the row's pads, then until both settle.
// What each side's aggressor meter gained over a case.
// What each side's aggressor meter gained over a case, and how many times each side's bar fell.
struct Gain {
  int meter[2] = {0, 0};
  int drops[2] = {0, 0};
};
Gain gain_of(const Watch& w) {
  Gain g;
  for (u32 side = 0; side < 2; ++side) {
    g.meter[side] = w.last().side[side].aggressor - w.first().side[side].aggressor;
    i16 bar = w.first().side[side].bar;
    for (const FrameSeen& f : w.frames()) {
      g.drops[side] += f.side[side].bar < bar;
      bar = f.side[side].bar;
    }
  }
  return g;
}
// Projectiles whose hit reaction takes damage of its own, credited to the thrower as a hit, in
// the frame the strike lands (one fall of the bar, two credits): the ghost's flash takes 3 more
// after the strike's 20.
int reaction_damages(const std::string& action) { return action == "do_zap 48" ? 1 : 0; }
// Damage a move takes in the frame its strike lands, besides the strike row's: the ghost's flash
// takes 3, the squeeze's first squeeze 8.
int same_frame_points(const std::string& action) {
  return action == "do_zap 48" ? 3 : action == "do_stationary 5" ? 8 : 0;
}

// "" when the attacker's meter gained `points` and the other's nothing.
std::string credited(const Gain& g, u32 attacker, int points) {
  if (g.meter[attacker] == points && g.meter[1 - attacker] == 0) return "";
  return "attacker's meter +" + std::to_string(g.meter[attacker]) + ", other's +" +
         std::to_string(g.meter[1 - attacker]) + " (want +" + std::to_string(points) + ", +0)";
}

// A row whose sequence is of buttons ending in its own trigger's button: the sequence's newest
// press is the trigger itself (it is queued before the rows are read).
bool button_chain(const mc::Row& r) {
  const std::vector<std::string> seq = split_commas(r.seq);
  const u32 stick = kUp | kDown | kLeft | kRight;
  return !seq.empty() && seq.front() == r.sw && (switch_bits(r.sw) & stick) == 0;
}

// Such a sequence pressed as a player presses it, spread over the row's window from its first
// press to its last (the trigger): the strike the first press starts is over before the trigger
// asks the gate, which refuses a fighter in a move.
void enter_button_chain(Watch& w, const mc::Row& r) {
  std::vector<std::string> seq = split_commas(r.seq);
  std::reverse(seq.begin(), seq.end());  // oldest first
  const u32 n = static_cast<u32>(seq.size()), last = static_cast<u32>(r.window) - 1;
  u32 at = 0;
  for (u32 i = 0; i < n; ++i) {
    const u32 press = n > 1 ? i * last / (n - 1) : 0;
    if (press > at) w.hold(0, press - at);
    w.hold(switch_bits(seq[i]), 1);
    at = press + 1;
  }
  w.hold(0, 1);
}

// An Up-triggered row that lets block be held is typed with block held throughout, its trigger
// the sequence's newest code.
bool held_block_trigger(const mc::Row& r) {
  return std::string(r.sw) == "U" && std::string(r.mask).find("BL") != std::string::npos;
}
// An air throw's row asks both in the air: entered from contact (enter_air_throw).
bool air_throw(const mc::Row& r) { return std::string(r.cond) == "q_air_throw"; }
// A standing row with Up in its sequence, typed from a block (enter_from_block).
bool up_in_sequence(const mc::Row& r) {
  std::vector<std::string> seq = split_commas(r.seq);
  if (held_block_trigger(r) && !seq.empty()) seq.erase(seq.begin());
  for (const std::string& code : seq)
    if (code == "U")
      return r.type == 0 && (std::string(r.sw) != "U" || held_block_trigger(r)) &&
             std::string(r.sw)[0] != '^';
  return false;
}

// `end` (if given) gets the frames the mover stays in the flurry's body after its first strike
// check that found him (-1 when none did).
Table::Line play_row(Program& game, const SnapshotPtr& start, int ch, const mc::Row& r,
                     Gain* gain = nullptr, bool blocked = false, bool from_block = false,
                     int* end = nullptr) {
  game.restore(start);
  Watch w(game);
  if (blocked) w.keep(for_side(1, kBlock));
  RowInput input{r.sw, r.seq, r.window, "", false, 0, 0};
  // Rows that ask for no strike of the held button for a while are charged that long; rows that
  // ask for him in the air are entered after a jump's start.
  if (std::string(r.cond) == "q_lk_128_not_600") input.charge = 132;
  if (std::string(r.cond) == "q_block_32_hp_40") input.charge = 44;
  if (std::string(r.cond).find("airborne") != std::string::npos) input.jump = 8;
  // Conditions that ask for an exact set of buttons held have it pressed with the trigger.
  const std::string cond = r.cond;
  for (const char* exact :
       {"q_throw_fan_160", "q_orb_slow_96", "q_hp_lp_exactly", "q_away_block_lp_lk",
        "q_block_run_grimtide", "q_block_run_finish", "q_amicade_run"})
    if (cond == exact) input.with = r.mask;
  input.away = cond == "q_away_block_lp_lk" || cond == "q_stick_away";
  MoveInput typed;
  typed.input = input;
  typed.type = r.type;
  if (from_block)
    enter_from_block(w, 0, input, held_block_trigger(r));
  else if (air_throw(r))
    enter_air_throw(w, 0);
  else if (button_chain(r))
    enter_button_chain(w, r);
  else if (frames_after_up(typed) >= 0)
    enter_move(w, 0, typed);  // typed within Up's wait
  else
    enter_row(w, 0, input);
  // A flurry's button tapped on as it runs.
  if (const u32 tap = flurry_taps(r.action))
    for (int i = 0; i < 16; ++i) w.hold(tap, 2), w.hold(0, 3);
  // Fighter 16's flash runs on in a process of its own for 10 switches of 6 ticks.
  w.run_until_settled(600, std::string(r.action) == "do_stationary 26" ? 70 : 30);
  Table::Line l;
  l.name = std::to_string(ch) + " " + r.sw + " " + (*r.seq ? r.seq : "-") + " -> " + r.action;
  std::string problem;
  const std::string stub = mc::action_routine(r.action, problem);
  l.started = stub.empty() ? problem : w.entered(0, stub);
  // He was reached: his bar fell, or a reaction took him out of his stance.
  l.hit = w.bar_fell(1, -1).empty() || w.reacted(1).empty() ? "" : "no hit, no reaction";
  // What took his bar took the damage of the row that struck.
  if (w.bar_fell(1, -1).empty())
    l.hit = w.fell_by_row(1, false, same_frame_points(r.action), own_damage(ch, r.action));
  if (const std::string own = own_effect(w, r.action); own != "not asked") l.hit = own;
  l.ground = w.grounded() + w.nothing_left();
  l.view = w.in_view(0, pictures_over_the_top(r.action));
  // The victim stays in view as well, whatever the move does with him.
  if (std::string his = w.in_view(1); !his.empty())
    l.view += (l.view.empty() ? "" : "; ") + std::string("victim: ") + his;
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.frames = w.count();
  if (std::getenv("VZ_CENSUS_DEBUG") && !l.started.empty()) {
    std::string last;
    std::printf("  %s type %d cond %s:", l.name.c_str(), r.type, r.cond);
    for (const FrameSeen& f : w.frames()) {
      const std::string now = routine_name(f.side[0].wake) + "/" + std::to_string(f.side[0].y);
      if (now != last) std::printf(" [%u] %s", f.tick, now.c_str());
      last = now;
    }
    std::printf("\n");
  }
  if (std::getenv("VZ_CENSUS_DEBUG2"))
    for (const FrameSeen& f : w.frames())
      if (f.frame % 10 == 0 || &f == &w.frames().back())
        std::printf(
            "  %u tick %u: p1 %d,%d g%d a%04X %s bar %d | p2 %d,%d g%d a%04X %s bar %d | objs "
            "%zu\n",
            f.frame, f.tick, f.side[0].x, f.side[0].y, f.side[0].pground, f.side[0].action,
            routine_name(f.side[0].wake).c_str(), f.side[0].bar, f.side[1].x, f.side[1].y,
            f.side[1].pground, f.side[1].action, routine_name(f.side[1].wake).c_str(),
            f.side[1].bar, f.objects.size());
  if (auto k = known_faults().find({ch, r.action}); k != known_faults().end())
    l.expected_fault = k->second;
  if (gain) *gain = gain_of(w);
  if (end) {
    // The check that found him takes its damage (a block's share when blocked) in that frame.
    *end = -1;
    int found = -1;
    for (u32 i = 1; i < w.count() && *end < 0; ++i) {
      const FrameSeen& f = w.frames()[i];
      if (found < 0 && f.side[1].bar < w.frames()[i - 1].side[1].bar) found = static_cast<int>(i);
      if (found >= 0 && routine_name(f.side[0].wake).rfind("flurry_fx_body", 0) != 0)
        *end = static_cast<int>(i) - found;
    }
  }
  // A morph changes him, it strikes nothing.
  if (std::string(r.action).rfind("do_xm", 0) == 0) l.hit = "-";
  if (auto k = rows_not_started().find(std::to_string(ch) + " " + r.sw + " " + r.action);
      k != rows_not_started().end() && l.expected_fault.empty())
    l.expected_fault = k->second;
  if (auto k = rows_without_strike().find({ch, r.action});
      k != rows_without_strike().end() && l.expected_fault.empty())
    l.expected_fault = k->second;
  return l;
}

// Fighter 15's low-punch fan, which asks the high punch held with it, both pressed in the same
// tick: the high punch's switch is handled after the low punch's and takes the fighter back to
// its own press routine, so the punch, not the fan, runs (pressed a frame apart, the fan starts).
Table::Line play_same_tick(Program& game, const SnapshotPtr& start, int ch, const mc::Row& r) {
  game.restore(start);
  Watch w(game);
  std::vector<u32> pads = row_pads(0, RowInput{r.sw, r.seq, r.window, "", false, 0, 0},
                                   w.last().side[1].x < w.last().side[0].x);
  for (std::size_t i = pads.size() - 1; i-- > 0 && pads[i] == kLowPunch;) pads[i] |= kHighPunch;
  for (u32 p : pads) w.hold(p, 1);
  w.run_until_settled(300, 20);
  Table::Line l;
  l.name = std::to_string(ch) + " " + r.sw + " " + r.seq + " -> " + r.action +
           " (HP and LP in one tick)";
  l.started = w.entered(0, "joy_hi_punch");
  std::string problem;
  if (w.entered(0, mc::action_routine(r.action, problem)).empty())
    l.started += std::string(l.started.empty() ? "" : "; ") + "the row started";
  l.hit = l.view = "-";
  l.ground = w.grounded();
  l.frames = w.count();
  return l;
}

// The basic strikes, pressed in contact (the low punch from a step back, since in contact it
// throws him, which is a case of its own): the stick held first where the strike needs it.
struct Basic {
  const char* name;
  u32 stick, button;
  u32 back = 0;       // frames he steps back first (a low punch in contact is a throw)
  bool grab = false;  // a throw: its damage is the thrower's own
};
// clang-format off
constexpr Basic kBasics[] = {
    {"high punch", 0, kHighPunch},      {"low punch", 0, kLowPunch, 8},      {"high kick", 0, kHighKick},
    {"low kick", 0, kLowKick},          {"uppercut", kDown, kHighPunch},  {"duck punch", kDown, kLowPunch},
    {"duck high kick", kDown, kHighKick}, {"duck low kick", kDown, kLowKick}, {"sweep", kLeft, kLowKick},
    {"roundhouse", kLeft, kHighKick}, {"throw (low punch in contact)", 0, kLowPunch, 0, true},
};
// clang-format on

// Presses of the basic strikes that a boss answers beyond his throw's reach with a move of his
// own that strikes nothing, by fighter and name: the sub-bosses' low kick (the stick down or away
// with it too) is their roar.
const std::map<std::pair<int, std::string>, std::string>& boss_own_moves() {
  static const std::map<std::pair<int, std::string>, std::string> k = {
      {{30, "low kick"}, "do_wep_roar"},      {{30, "duck low kick"}, "do_wep_roar"},
      {{30, "sweep"}, "do_wep_roar"},         {{32, "low kick"}, "do_wep_roar"},
      {{32, "duck low kick"}, "do_wep_roar"}, {{32, "sweep"}, "do_wep_roar"},
  };
  return k;
}

// The most frames a boss steps back from contact before his strikes.
constexpr u32 kBossBack = 16;

Table::Line play_basic(Program& game, const SnapshotPtr& close, int ch, const Basic& b) {
  game.restore(close);
  Watch w(game);
  // Left is away from him while he stands to the right.
  const bool right = w.last().side[1].x > w.last().side[0].x;
  const u32 stick = b.stick == kLeft && !right ? kRight : b.stick;
  // Down is held until he is down and through the strike; back only with the press.
  // A boss throws whatever he presses within 64 px and elbows within 74: his own strikes are
  // pressed from just beyond 74 px.
  u32 back = b.back;
  if (!b.back && !b.grab && content::strikes::boss(ch))
    for (; back < kBossBack && std::abs(w.last().side[1].x - w.last().side[0].x) <= 74; ++back)
      w.hold(right ? kLeft : kRight, 1);
  if (back) {
    if (back == b.back) w.hold(right ? kLeft : kRight, back);
    w.hold(0, 8);
  }
  if (stick) w.hold(stick, stick == kDown ? 10 : 2);
  // A throw reaches 64 px: he walks in until it reaches, and presses from there.
  if (b.grab) walk_within(w, 64, 4);
  const int press_gap = std::abs(w.last().side[1].x - w.last().side[0].x);
  w.hold(stick | b.button, 3);
  if (stick == kDown) w.hold(stick, 30);
  w.run_until_settled(400, 20);
  Table::Line l;
  l.name = std::to_string(ch) + " " + b.name;
  if (back)
    l.name +=
        " at " +
        std::to_string(std::abs(w.frames()[back + 7].side[1].x - w.frames()[back + 7].side[0].x)) +
        " px";
  if (b.grab) l.name += " at " + std::to_string(press_gap) + " px";
  l.started = w.reacted(0).empty() ? "" : "he never left his stance";
  l.hit = b.grab ? w.bar_fell(1, -1) : w.fell_by_row(1);
  // A throw is the body slam (a boss's own throw for a boss), never the punch the same button
  // gives out of reach.
  if (b.grab && l.started.empty()) {
    if (!content::strikes::boss(ch)) l.started = w.entered(0, "do_body_slam");
    if (w.entered(0, "punch_step").empty())
      l.started += (l.started.empty() ? "" : "; ") + std::string("punched him");
  }
  l.ground = w.grounded() + w.nothing_left();
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.view = w.in_view(0);
  l.frames = w.count();
  if (auto k = boss_own_moves().find({ch, b.name}); k != boss_own_moves().end())
    l.hit = w.entered(0, k->second) + (w.bar_fell(1, -1).empty() ? " and his bar fell" : "");
  // The two ancient fighters have no duck punch: low punch while ducking does nothing.
  if ((ch == 35 || ch == 36) && std::string(b.name) == "duck punch")
    l.hit =
        w.bar_fell(1, -1).empty() || w.reacted(1).empty() ? "struck him: he has no duck punch" : "";
  return l;
}

// Aggressor meter cases in contact: who strikes, and whether the other blocks.
struct MeterCase {
  const char* name;
  u32 attacker;
  bool blocked;
};
constexpr MeterCase kMeterCases[] = {
    {"player 1 punches", 0, false},
    {"player 1 punches, blocked", 0, true},
    {"player 2 punches", 1, false},
    {"player 2 punches, blocked", 1, true},
};

Table::Line play_meter(Program& game, const SnapshotPtr& close, int ch, const MeterCase& m) {
  game.restore(close);
  Watch w(game);
  const u32 victim = 1 - m.attacker;
  const u32 block = m.blocked ? for_side(victim, kBlock) : 0;
  w.hold(block, 6);
  w.hold(block | for_side(m.attacker, kHighPunch), 3);
  w.hold(block, 40);
  w.run_until_settled(300, 10);
  const Gain g = gain_of(w);
  Table::Line l;
  l.name = std::to_string(ch) + " v " + std::to_string(kOpponent) + ": " + m.name;
  l.started = g.drops[victim] > 0 || m.blocked ? "" : "his bar never fell";
  // A boss gains no aggressor points.
  const bool boss_attacks = m.attacker == 0 && content::strikes::boss(ch);
  l.hit = credited(g, m.attacker, boss_attacks ? 0 : m.blocked ? 28 : 10 * g.drops[victim]);
  // In contact a boss throws, by the throw's own damage (his strikes' is asked from a step back).
  if (std::string d = boss_attacks ? "" : w.fell_by_row(victim, m.blocked); !d.empty())
    l.hit += (l.hit.empty() ? "" : "; ") + d;
  l.ground = w.grounded();
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.view = "-";
  l.frames = w.count();
  return l;
}

// --- Moving -------------------------------------------------------------------------------------

// How far fighter 1 went over frames `from` .. `to` of a case, towards him positive.
int moved(const Watch& w, u32 from, u32 to, bool right) {
  const int dx = w.frames()[to].side[0].x - w.frames()[from].side[0].x;
  return right ? dx : -dx;
}

// Walking forward and back facing him (each fighter at his own pace), running faster than he
// walks (a boss does not run), the straight jump (back where he rose, more than 80 px up, on his ground), ducking (on
// the spot), and the flip over him from contact (down on his far side, turned round to face him).
std::vector<Table::Line> play_moving(Program& game, const SnapshotPtr& start,
                                     const SnapshotPtr& close, int ch) {
  std::vector<Table::Line> out;
  auto line = [&](const std::string& what, const std::string& fault, Watch& w) {
    Table::Line l;
    l.name = std::to_string(ch) + " " + what;
    l.started = "-";
    l.hit = fault;
    l.ground = w.grounded();
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.view = w.in_view(0);
    l.frames = w.count();
    out.push_back(l);
  };
  struct Walk {
    const char* name;
    bool toward;
    u32 extra;
  } const walks[] = {{"walks forward", true, 0}, {"walks back", false, 0}, {"runs", true, kRun}};
  int walked = 0;
  for (const Walk& k : walks) {
    game.restore(start);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 stick = k.toward == right ? kRight : kLeft;
    w.hold(stick | k.extra, 24);
    w.run_until_settled(200, 5);
    const int went = moved(w, 2, 22, right);
    std::string fault;
    if ((went > 0) != k.toward)
      fault = "went " + std::to_string(went) + " the wrong way";
    else if (k.extra && went <= walked && !content::strikes::boss(ch))
      fault = "ran " + std::to_string(went) + ", walked " + std::to_string(walked);
    else if (w.frames()[22].side[0].faces_left == right)
      fault = "turned his back on him";
    if (!k.extra && k.toward) walked = went;
    line(std::string(k.name) + " (" + std::to_string(went) + " px in 20 ticks)", fault, w);
  }
  {
    game.restore(start);
    Watch w(game);
    const int x0 = w.last().side[0].x, ground = w.last().side[0].y;
    w.hold(kUp, 3);
    w.run_until_settled(200, 10);
    int top = ground;
    for (const FrameSeen& f : w.frames()) top = std::min(top, f.side[0].y);
    std::string fault;
    if (w.last().side[0].x != x0)
      fault = "landed at " + std::to_string(w.last().side[0].x) + ", rose at " + std::to_string(x0);
    if (ground - top <= 80) fault += " rose only " + std::to_string(ground - top);
    line("jumps straight up", fault, w);
  }
  {
    game.restore(start);
    Watch w(game);
    const int x0 = w.last().side[0].x;
    w.hold(kDown, 30);
    w.run_until_settled(200, 5);
    bool still = true;
    for (const FrameSeen& f : w.frames()) still = still && f.side[0].x == x0;
    line("ducks", still ? "" : "moved while ducking", w);
  }
  {
    game.restore(close);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    w.hold(kUp | (right ? kRight : kLeft), 3);
    w.run_until_settled(300, 10);
    const SideSeen& me = w.last().side[0];
    const SideSeen& him = w.last().side[1];
    std::string fault;
    if ((him.x > me.x) == right)
      fault = "still on his near side";
    else if (me.faces_left != right)
      fault = "not turned to face him";
    line("flips over him", fault, w);
  }
  return out;
}

// --- Combo links ----------------------------------------------------------------------------

namespace cc = content::combos;

// Every path of fighter `ch`'s elbow and knee trees; with `start` (the round's first frame) only
// the paths named in `keep`, each over every entry a player can make.
void play_combos(Program& game, const SnapshotPtr& close, int ch, Table& table,
                 const SnapshotPtr& start = nullptr, const std::vector<std::string>& keep = {}) {
  for (bool knee : {false, true}) {
    const int root = knee ? cc::kKneeTree[static_cast<std::size_t>(ch)]
                          : cc::kElbowTree[static_cast<std::size_t>(ch)];
    if (root < 0) continue;
    std::vector<std::vector<int>> paths;
    std::vector<int> path;
    paths_from(root, path, paths);
    for (const std::vector<int>& p : paths) {
      Table::Line l = play_combo(game, close, ch, knee, p, nullptr, start);
      if (!start || std::find(keep.begin(), keep.end(), l.name) != keep.end())
        table.add(std::move(l));
    }
  }
}

void census_of(int first, int last, const std::string& title) {
  Table table, basics, meters, places, combos, moving;
  for (int ch = first; ch <= last; ++ch) {
    // Sampled a fighter at a time: all his cases share one fight.
    if (!wanted(ch) || !test::table_row_runs(static_cast<std::size_t>(ch))) continue;
    const std::vector<const mc::Row*> rows = rows_of(ch);
    Program game;
    std::string why;
    if (!enter_fight(game, {static_cast<i16>(ch), kOpponent}, &why)) {
      table.add(
          {std::to_string(ch) + " into the fight", why, "-", "-", "-", 0,
           why.rfind("no box", 0) == 0 ? "no grid box shows him: a human cannot pick him" : ""});
      // Only the hidden fighters have no box on the grid.
      if (why.rfind("no box", 0) != 0) ADD_FAILURE() << "fighter " << ch << ": " << why;
      continue;
    }
    const SnapshotPtr start = game.save();
    places.add(start_line(game.seen(), 0, ch));
    const SnapshotPtr close = walk_in(game);
    for (const mc::Row* r : rows) {
      // A move that starts but does not reach him from where the round starts him is tried
      // again in contact.
      Gain g;
      Table::Line l = play_row(game, air_throw(*r) ? close : start, ch, *r, &g);
      // A row with Up in its sequence that did not start from the stance is tried from a block.
      bool from_block = false;
      if (!l.started.empty() && up_in_sequence(*r)) {
        Table::Line blocking = play_row(game, start, ch, *r, &g, false, true);
        blocking.name += " (from a block)";
        if (blocking.started.empty()) l = blocking, from_block = true;
      }
      if (l.started.empty() && !l.hit.empty()) {
        Table::Line near = play_row(game, close, ch, *r, &g, false, from_block);
        near.name += " (close)";
        if (near.started.empty()) l = near;
      }
      table.add(l);
      if (ch == 15 && std::string(r->sw) == "LP" && std::string(r->action) == "do_zap 32" &&
          l.started.empty())
        table.add(play_same_tick(game, start, ch, *r));
      // The flurries that have a blocked rule of their own, against him blocking.
      for (const char* flurry : {"do_stationary 30", "do_stationary 37", "do_stationary 40"})
        if (std::string(r->action) == flurry && l.started.empty()) {
          int end = -1;
          Table::Line b = play_row(game, close, ch, *r, nullptr, true, from_block, &end);
          b.name += " (close, blocked)";
          b.hit = "-";
          // Blocked, the twirl (row 40) ends in 48 frames; the low kick's flurry (row 37) as a hit
          // does, in 32.
          const std::map<std::string, int> ends = {{"do_stationary 37", 32},
                                                   {"do_stationary 40", 48}};
          if (auto e = ends.find(r->action); e != ends.end() && end != e->second)
            b.hit = "ended " + std::to_string(end) + " frames after the blocked strike, not " +
                    std::to_string(e->second);
          table.add(b);
        }
      // A projectile that struck him once credits its thrower's meter with a hit, and once more
      // for each credited damage its reaction takes in the same frame.
      if (std::string(r->action).rfind("do_zap", 0) == 0 && l.started.empty() && g.drops[1] > 0)
        meters.add({l.name, "", credited(g, 0, 10 * (g.drops[1] + reaction_damages(r->action))),
                    "-", "-", l.frames, ""});
    }
    for (const MeterCase& m : kMeterCases) meters.add(play_meter(game, close, ch, m));
    play_combos(game, close, ch, combos);
    for (const Table::Line& l : play_moving(game, start, close, ch)) moving.add(l);
    for (const Basic& b : kBasics) basics.add(play_basic(game, close, ch, b));
  }
  std::printf("%s", table.text(title).c_str());
  std::printf(
      "%s",
      basics.text("basic strikes in contact, " + title.substr(title.find("fighters"))).c_str());
  std::printf("%s", combos.text("combo trees, " + title.substr(title.find("fighters"))).c_str());
  std::printf("%s", moving.text("moving, " + title.substr(title.find("fighters"))).c_str());
  for (const Table::Line* l : moving.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->hit << " | " << l->ground << " | " << l->view;
  // No case of any table stops the program.
  for (const Table* t : {&table, &basics, &meters, &places, &combos, &moving})
    for (const Table::Line& l : t->lines())
      if (l.ground.rfind("lock-up", 0) == 0) ADD_FAILURE() << l.name << ": " << l.ground;
  // A combo's opening strike lands, and every link after it, but where the victim flew.
  for (const Table::Line* l : combos.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
  std::printf(
      "%s",
      places.text("fighters picked by player 1, " + title.substr(title.find("fighters"))).c_str());
  for (const Table::Line* l : places.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->ground << " | " << l->view;
  std::printf("%s",
              meters.text("aggressor meters, " + title.substr(title.find("fighters"))).c_str());
  // Each strike credits its attacker's meter with +10 a hit, +28 blocked, the other's nothing.
  for (const Table::Line* l : meters.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
  // Every basic strike starts, reaches him in contact and ends on the ground.
  for (const Table::Line* l : basics.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
  // Every row starts from its pads, reaches him, ends with both on their ground and its
  // objects in view, but for the rows listed with what was seen.
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
}

// Every fighter with a grid box picked by player 2 against fighter 3 (player 1's picks are the
// fights of the tests below): his start place, and on fighter select only frames of the stances
// file (bank 27) shown for him.
TEST(CensusFighters, EveryPickableFighterStartsTheRoundInHisPlaceAsPlayer2) {
  Table table;
  for (int ch = 0; ch < mc::kCharacters; ++ch) {
    if (!wanted(ch) || !test::table_row_runs(static_cast<std::size_t>(ch))) continue;
    Program game;
    if (box_of(static_cast<i16>(ch)) < 0) continue;
    std::string why;
    std::set<u32> banks;
    auto shown = [&](const FrameSeen&) {
      for (const auto& [who, shape] : select_fighters_shown())
        if (who == ch) banks.insert(shape >> 24);
    };
    if (!enter_fight(game, {kOpponent, static_cast<i16>(ch)}, &why, shown)) {
      ADD_FAILURE() << "fighter " << ch << ": " << why;
      continue;
    }
    table.add(start_line(game.seen(), 1, ch));
    // On fighter select he is drawn from the stances file (bank 27) only, from his first frame.
    Table::Line select;
    select.name = "p2 " + std::to_string(ch) + " on fighter select";
    select.hit = select.ground = select.view = "-";
    for (u32 bank : banks)
      if (bank != 27) select.started += "a frame of bank " + std::to_string(bank) + " shown; ";
    if (banks.empty()) select.started = "never shown";
    table.add(select);
  }
  std::printf("%s", table.text("fighters picked by player 2").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->ground << " | " << l->view;
}

// The combo paths out of reach of fighters `first` to `last`, each over every entry a player can
// make from the round's first frame: the opener from each distance his close strike reaches
// player 2 from, each link at each tick of its window. No entry completes one, and each ends as
// its verdict in census.cpp names: the link that fails, how often, and from which distances.
void short_paths_of(int first, int last) {
  Table table;
  const std::vector<std::string> names = short_path_names();
  for (int ch = first; ch <= last; ++ch) {
    const std::string his = std::to_string(ch) + " ";
    const bool listed = std::any_of(names.begin(), names.end(),
                                    [&](const std::string& n) { return n.rfind(his, 0) == 0; });
    if (!listed || !wanted(ch) || !test::table_row_runs(static_cast<std::size_t>(ch))) continue;
    Program game;
    std::string why;
    if (!enter_fight(game, {static_cast<i16>(ch), kOpponent}, &why)) {
      ADD_FAILURE() << "fighter " << ch << ": " << why;
      continue;
    }
    const SnapshotPtr start = game.save();
    play_combos(game, walk_in(game), ch, table, start, names);
    // Each of his listed paths is one of his trees'.
    for (const std::string& n : names)
      if (n.rfind(his, 0) == 0 && std::none_of(table.lines().begin(), table.lines().end(),
                                               [&](const Table::Line& l) { return l.name == n; }))
        ADD_FAILURE() << n << ": no path of his trees";
  }
  std::printf("%s", table.text("combo paths out of reach, every entry").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

TEST(CensusCombos, ShortPathsOfFighters0To3) { short_paths_of(0, 3); }
TEST(CensusCombos, ShortPathsOfFighters4To9) { short_paths_of(4, 9); }
TEST(CensusCombos, ShortPathsOfFighter10) { short_paths_of(10, 10); }
TEST(CensusCombos, ShortPathsOfFighters11To12) { short_paths_of(11, 12); }
TEST(CensusCombos, ShortPathsOfFighters13To36) { short_paths_of(13, 36); }

TEST(CensusFighters, SpecialRowsOfFighters0To12) {
  census_of(0, 12, "special rows, fighters 0-12");
}
TEST(CensusFighters, SpecialRowsOfFighters13To24) {
  census_of(13, 24, "special rows, fighters 13-24");
}
TEST(CensusFighters, SpecialRowsOfFighters25To36) {
  census_of(25, 36, "special rows, fighters 25-36");
}

}  // namespace
}  // namespace vz::census
