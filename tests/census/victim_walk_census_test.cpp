// The victim walk: every way the game's tables give a fighter to take his opponent, walked in the
// real program against the ordinary fighter 3 and against each boss, from the same places. A boss's
// first animation table is short (content/anim_content.h), so a move that shows a boss in a slot
// his table lacks stops the program: the walk fails on every way that stops it, naming the way
// and the routine that read the slot, wherever the guard that should refuse or spare him is
// missing. It also names the reads of such slots it reached on the ordinary fighter, a group of
// fighters at a time: a way the walk stops reaching, or a read it newly meets, changes that list.
//
// The ways are read from the game's own tables, not listed here:
// - every row of every move list of the fighter, the lists his own handlers fall back to included,
//   and every bare sequence his own handlers test: the sequence is laid in his switch queues as
//   his presses would leave it and his switch pushed on the switch stack, so that the game's own
//   switch process, handler, scan, condition and gate run (the sequence is what a player types,
//   not a guard; the buttons a condition asks held exactly are held);
// - each switch pressed by the pads with nothing typed before it, with the stick held down, away
//   or towards him, and for his own handlers' buttons with one or two other buttons held: the
//   handlers' fixed fall-backs and the button tables' strikes, close strikes and throws;
// - the computer's picks: for an ordinary fighter the routines by which its loop starts his rows
//   of the computer's tables (d_zap and d_propell read drone_zap_rows and drone_propell_rows), its
//   close strikes and throw and his anti-flip move, each handed his control process as the loop
//   starts them; for a boss his own loop, from several states of the random draws; and for either
//   each answer of his beware table, by the first action word of his opponent it answers;
// - the routine links of his combo trees;
// - every hit and block reaction his strike list and the combo rows name, started in the victim's
//   process as the strike check starts it.
// Each starts from each place: the fight's first frames, in contact, a step back, both at the top
// of a jump from contact, he alone in a jump from a step back, and his victim alone in one. A way
// that starts a move of his is walked again with each of his own handlers' buttons pressed twelve
// and twenty-four frames in, once a place and move (a handler may answer what he is doing: a
// homing that holds his victim in the air, then a punch).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "content/anim_content.h"
#include "content/move_content.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/bosses.h"
#include "game/fighters/combos.h"
#include "game/fighters/drone.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "host/machine/code.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "tests/census/census.h"
#include "tests/support/table_rows.h"

namespace vz {

// The walk's own routines. The first runs in a switch process of the victim, in place of his
// run release's handler: it hands his opponent's control process to the routine the walk chose,
// with the move's return to reaction_exit beneath it, as a gate does. The second is such a
// routine: it starts the chosen reaction in the opponent's process as the strike check does.
u32 g_walk_routine = 0, g_walk_reaction = 0;

VZ_ROUTINE(victim_walk_hand_him_over) {
  VZ_BEGIN(victim_walk_hand_him_over);
  {
    const u32 him = pdata<SwitchData>(rA13).popp_proc;
    if (!him) VZ_SUCIDE;
    fastxfer(him, g_walk_routine);
    push_return(him, a_reaction_exit);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(victim_walk_strike) {
  VZ_BEGIN(victim_walk_strike);
  rA7 = g_walk_reaction;
  call(a_react_xfer_him);
  VZ_RETS;
}

namespace census {
namespace {

namespace mc = content::moves;

constexpr i16 kOrdinary = 3;
constexpr i16 kBosses[] = {24, 25, 30, 32};
constexpr u32 kRunCode = 5;

enum Place { kApart, kContact, kBack, kBothAir, kMyAir, kHisAir, kPlaces };
const char* const kPlaceNames[kPlaces] = {"apart",         "in contact",
                                          "a step back",   "both in the air",
                                          "he in the air", "his victim in the air"};

const char* const kCodeNames[] = {"HP", "LP", "BL", "HK", "LK", "RN", "U", "D", "L", "R"};
const char* const kSwitchRoutines[] = {"hp",  "lp", "block", "hk",   "lk",
                                       "run", "up", "down",  "left", "right"};

// A slot of a character's first table: whether it holds an animation.
bool has_slot(i16 ch, u32 slot) {
  if (ch < 0 || ch >= static_cast<i16>(kCharacters)) return false;
  const u32 base = character_anitabs1.get(static_cast<u32>(ch));
  return base && slot < character_anitab_slots1.get(static_cast<u32>(ch)) &&
         rd32(base + 4 * slot) != 0;
}
// A slot some boss's first table lacks.
bool a_boss_lacks(u32 slot) {
  for (i16 b : kBosses)
    if (!has_slot(b, slot)) return true;
  return false;
}

// How a way starts: his own switch (its presses laid in his queues), or the walk's routine
// through a run release of the victim's (handing him a routine, or a strike's reaction), or the
// victim showing an action word the computer answers.
enum Kind { kSwitch, kHandOver, kReact, kAnswer };
struct Way {
  std::string name;
  Kind kind = kSwitch;
  u32 code = 0;
  bool release = false;
  std::vector<i16> older;  // codes queued before the switch, oldest first
  u32 held = 0;            // pad bits (player 1's) held while the switch is read
  bool plain = false;      // pressed by the pads: `pads` with `held`, or let go
  u32 pads = 0;
  u32 routine = 0;        // handed over, or the reaction started
  u16 word = 0;           // the action word the computer answers
  std::set<u32> actions;  // the actions of the rows the switch may start
  u32 seed = 0;           // the random draws' state the way starts from (0: as saved)
  u32 budget = 0;         // frames it runs (0: until both rest again)
  // A second press while the way runs: the pads (player 1's) pressed at frame `follow_at`.
  u32 follow = 0, follow_at = 0;
  // A player's way: his character, the side he faces, and the list row whose sequence is typed
  // (0 for none).
  i16 ch = -1;
  bool opponent_left = false;
  u32 row = 0;
};

// ---- starting a way ----

// The switch-table number of player `side`'s switch `code` (a closure or an opening).
u32 switch_number(u32 side, u32 code, bool release) {
  const std::string name =
      std::string("sw") + (side ? "2_" : "1_") + kSwitchRoutines[code] + (release ? "_open" : "");
  const u32 routine = census::routine(name);
  for (u32 n = 0; n < kSwitchRows; ++n)
    if (routine && rd32(switch_table.addr() + n * kSwitchRowSize + 2) == routine) return n;
  ADD_FAILURE() << "no switch " << name;
  return 0;
}

void push_switch(u32 side, u32 code, bool release) {
  const u32 sp = swstack.get() - 2;
  wr16(sp, static_cast<u16>(switch_number(side, code, release)));
  swstack.set(sp);
}

void enqueue(u32 queue, u32 entry) {
  const u32 first = queue + 4, end = first + 4 * kQueueSlots;
  u32 slot = rd32(queue);
  if (slot < first || slot >= end || (slot - first) % 4) slot = first;
  wr32(slot, entry);
  slot += 4;
  wr32(queue, slot == end ? first : slot);
}

// Starts way `w` of the fighter on side `me`: the next frame pass starts the switch process, the
// one after runs it.
void start_way(u32 me, const Way& w) {
  const u32 victim = me ^ 1;
  switch (w.kind) {
    case kSwitch: {
      if (w.plain) return;  // the pads press it
      // His presses as his queues keep them. The button table is emptied for the switch unless
      // the way is the table's own routine: a row the handler does not start leaves him standing.
      const Player& p = player(me);
      const u16 now = static_cast<u16>(tick.get());
      for (i16 code : w.older)
        enqueue(code < mc::kFirstStickCode ? p.bcq.addr() : p.jcq.addr(),
                static_cast<u32>(code) << 16 | now);
      p.button.set(bt_null.addr());
      push_switch(me, w.code, w.release);
      return;
    }
    case kHandOver:
    case kReact: {
      g_walk_routine = w.kind == kReact ? a_victim_walk_strike.address() : w.routine;
      g_walk_reaction = w.routine;
      // His run release's handler is the walk's routine for this way: the place the next way
      // starts from puts the table back.
      const i16 ch = obj(player(victim).obj.get()).ochar;
      wr32(switch_open_jumps.get(kRunCode) + 4 * static_cast<u32>(ch),
           a_victim_walk_hand_him_over.address());
      push_switch(victim, kRunCode, true);
      return;
    }
    case kAnswer: {
      // The computer answers each action word of his opponent once: the word is new to him.
      fighter(player(victim).proc.get()).paction = static_cast<i16>(w.word);
      fighter(player(me).proc.get()).pans_action = 0;
      return;
    }
  }
}

// ---- the ways of a fighter ----

// A row's sequence as laid in the queues: `seq` newest first (the row's words), the switch's own
// entry left out when the switch queues itself into the same queue.
std::vector<i16> older_codes(const std::vector<i16>& seq, u32 code, bool release) {
  std::vector<i16> out(seq.rbegin(), seq.rend());  // oldest first
  const bool same_queue =
      !seq.empty() && (seq.front() < mc::kFirstStickCode) == (code < mc::kFirstStickCode);
  if (!release && same_queue && seq.front() == static_cast<i16>(code)) out.pop_back();
  return out;
}

// Sequence A or B of the row or bare sequence whose window word is at `at`, by the side he faces.
std::vector<i16> sequence_at(u32 at, bool opponent_left) {
  std::vector<i16> seq;
  if (rd16(at) == 0) return seq;
  const u32 from = at + 2 + (opponent_left ? 2 * mc::kSequenceMax : 0);
  for (u32 i = 0; i < static_cast<u32>(mc::kSequenceMax); ++i) {
    const i16 c = static_cast<i16>(rd16(from + 2 * i));
    if (c == 0) break;
    seq.push_back(c);
  }
  return seq;
}

std::string codes_text(const std::vector<i16>& seq) {
  std::string out;
  for (i16 c : seq)
    out += (out.empty() ? "" : ",") +
           std::string(c >= 0 && c < 10 ? kCodeNames[c] : std::to_string(c).c_str());
  return out;
}

// Player 1's pad bits of the row's buttons when its condition asks them held exactly (or the
// stick away or down with them).
u32 held_for(u32 row, bool opponent_left) {
  const std::string cond = code_name(rd32(row + 10));
  const bool exact = cond.find("exactly") != std::string::npos || cond == "q_away_block_lp_lk" ||
                     cond == "q_throw_fan_160" || cond == "q_orb_slow_96";
  u32 bits = 0;
  if (exact) {
    const u32 mask = rd32(row);
    const u32 pads[] = {kHighPunch, kLowPunch, kBlock, kHighKick, kLowKick, kRun};
    for (std::size_t b = 0; b < mc::kButtonBit1.size(); ++b)
      if (mask & mc::kButtonBit1[b]) bits |= pads[b];
  }
  if (cond.find("away") != std::string::npos) bits |= opponent_left ? kRight : kLeft;
  if (cond.find("stick_down") != std::string::npos) bits |= kDown;
  return bits;
}

// Row `n` (from 1) of a list of fighter `ch` for switch `code`, as the walk names it:
// "14 HP row 3 (LK,HP -> rodav_x)".
std::string row_name(i16 ch, u32 code, bool release, u32 n, u32 row, bool opponent_left) {
  return std::to_string(ch) + " " + (release ? "^" : "") + kCodeNames[code] + " row " +
         std::to_string(n) + " (" + codes_text(sequence_at(row + 18, opponent_left)) + " -> " +
         code_name(rd32(row + 14)) + ")";
}

// The name of move row `row` of fighter `ch`'s lists ("" when it is in none of them).
std::string row_name(i16 ch, u32 row, bool opponent_left) {
  for (u32 code = 0; code < mc::kSwitchNames.size(); ++code)
    for (bool release : {false, true}) {
      const u32 list = move_list(static_cast<u32>(ch), code, release);
      for (u32 at = list, n = 1; at && rd32(at); at += mc::kRowBytes, ++n)
        if (at == row) return row_name(ch, code, release, n, row, opponent_left);
    }
  return "";
}

// The routine links of the combo tree from group `group`.
void combo_routines(u32 group, std::set<u32>& out, std::set<u32>& seen) {
  if (!group || !seen.insert(group).second) return;
  for (u32 link = group;; link += kLinkSize) {
    const u32 next = rd32(link + kLinkNext);
    if (rd16(link + kLinkAni) == kRoutineLinkWord) {
      if (is_code_address(next)) out.insert(next);
    } else if (next > kMaxFinalSleep) {
      combo_routines(next, out, seen);
    }
    if (rd16(link + kLinkWindow) & kLinkLast) break;
  }
}

// The ways of fighter `ch` as player 1 against a player 2, as the game's tables give them, facing
// his opponent on the side `opponent_left` says: his switches and his combo links.
std::vector<Way> player_ways(i16 ch, bool opponent_left) {
  std::vector<Way> ways;
  std::set<std::string> names;
  auto add = [&](Way w) {
    w.ch = ch;
    w.opponent_left = opponent_left;
    if (names.insert(w.name).second) ways.push_back(std::move(w));
  };
  const std::string who = std::to_string(ch) + " ";
  for (u32 code = 0; code < mc::kSwitchNames.size(); ++code)
    for (bool release : {false, true}) {
      const std::string sw = std::string(release ? "^" : "") + kCodeNames[code];
      const u32 custom = custom_handler(static_cast<u32>(ch), code, release);
      const u32 list = move_list(static_cast<u32>(ch), code, release);
      std::set<u32> actions;
      for (u32 row = list; row && rd32(row); row += mc::kRowBytes) actions.insert(rd32(row + 14));
      // The rows of his list for the switch: his list handler's, or the one his own handler falls
      // back to.
      for (u32 row = list, n = 1; row && rd32(row); row += mc::kRowBytes, ++n) {
        const std::vector<i16> seq = sequence_at(row + 18, opponent_left);
        Way w;
        w.name = row_name(ch, code, release, n, row, opponent_left);
        w.row = row;
        w.code = code;
        w.release = release;
        w.older = older_codes(seq, code, release);
        w.held = held_for(row, opponent_left);
        w.actions = actions;
        add(w);
      }
      // The bare sequences his own handler may test.
      if (custom)
        for (int b = 0; b < static_cast<int>(std::size(mc::kBareSequences)); ++b) {
          const std::vector<i16> seq = sequence_at(bare_sequence(b), opponent_left);
          if (seq.empty()) continue;
          Way w;
          w.name = who + sw + " (" + code_name(custom) + ") " + mc::kBareSequences[b].name;
          w.code = code;
          w.release = release;
          w.older = older_codes(seq, code, release);
          w.actions = actions;
          add(w);
        }
      // The switch pressed (or let go) by the pads with nothing typed before it: the handler's
      // fixed fall-backs, and for a press the button table's own routine, with the stick held
      // down, away or towards him; a custom handler's switch also with other buttons held (the
      // handlers that ask an exact set of buttons held).
      if (custom || list || !release) {
        const bool button = code < mc::kFirstStickCode;
        const u32 toward = opponent_left ? kLeft : kRight, away = opponent_left ? kRight : kLeft;
        const u32 own = switch_bits(kCodeNames[code]);
        std::vector<std::pair<std::string, u32>> sets = {{"", 0}};
        if (custom && button)
          for (const char* a : {"HP", "LP", "BL", "HK", "LK", "RN"}) {
            if (switch_bits(a) == own) continue;
            sets.push_back({std::string("+") + a, switch_bits(a)});
            for (const char* b : {"HP", "LP", "BL", "HK", "LK", "RN"})
              if (std::string(a) < b && switch_bits(b) != own)
                sets.push_back({std::string("+") + a + "+" + b, switch_bits(a) | switch_bits(b)});
          }
        const std::pair<const char*, u32> sticks[] = {
            {"", 0}, {", stick down", kDown}, {", stick away", away}, {", stick towards", toward}};
        for (const auto& [with, buttons] : sets)
          for (const auto& [stick, bits] : sticks) {
            if (*stick && !button) break;
            Way w;
            w.name = who + sw + with + " pressed" + stick;
            w.code = code;
            w.release = release;
            w.held = bits | buttons;
            w.pads = own;
            w.plain = true;
            add(w);
          }
      }
    }
  // His combo trees' routine links.
  std::set<u32> links, seen;
  combo_routines(combo_trees.get(static_cast<u32>(ch)), links, seen);
  combo_routines(knee_combo_trees.get(static_cast<u32>(ch)), links, seen);
  for (u32 r : links) {
    Way w;
    w.name = who + "combo link " + code_name(r);
    w.kind = kHandOver;
    w.routine = r;
    add(w);
  }
  return ways;
}

// The ways of fighter `ch` as the computer. An ordinary fighter's loop starts his own rows and
// close strikes and throws by routines of its own (d_zap and d_propell read his rows in
// drone_zap_rows and drone_propell_rows), each handed his control process as the loop starts
// them, and his anti-flip move; a boss leaves that loop for his own (drone_entry's boss branch),
// which is run as it picks, from several states of the random draws. Either answers his
// opponent's action words by his beware table: each answer by the first word it answers.
std::vector<Way> computer_ways(i16 ch) {
  std::vector<Way> ways;
  const std::string who = std::to_string(ch) + " computer's ";
  std::set<u32> picks;
  if (boss_own_table(ch)) {
    constexpr u32 kLoopFrames = 900;
    for (u32 seed = 1; seed <= 4; ++seed) {
      Way w;
      w.name = who + "own loop, draws " + std::to_string(seed);
      w.kind = kHandOver;
      w.routine = a_drone_entry.address();
      w.seed = seed * 0x9E3779B9u;
      w.budget = kLoopFrames;
      ways.push_back(w);
    }
  } else {
    picks = {a_d_zap.address(), a_d_propell.address(), a_d_throw_try.address(),
             a_d_close_strike.address(), a_d_knee.address()};
    if (const u32 af = drone_antiflip_moves.get(static_cast<u32>(ch))) picks.insert(af);
  }
  for (u32 r : picks) {
    Way w;
    w.name = who + code_name(r);
    w.kind = kHandOver;
    w.routine = r;
    ways.push_back(w);
  }
  std::set<u32> answered;
  if (const u32 categories = beware_table.get(static_cast<u32>(ch)))
    for (u32 c = 0; c < 8; ++c) {
      const u32 table = rd32(categories + 4 * c);
      if (!table) continue;
      for (u32 i = 0; i < rd32(table - 4); ++i) {
        const u32 r = rd32(table + 4 * i);
        if (!r || !answered.insert(r).second) continue;
        Way w;
        w.word = static_cast<u16>(c << 8 | i);
        char word[8];
        std::snprintf(word, sizeof word, "%04X", w.word);
        w.name = who + "answer " + code_name(r) + " to " + word;
        w.kind = kAnswer;
        ways.push_back(w);
      }
    }
  return ways;
}

// The hit and block reactions a list of strike rows names.
void reactions_of_rows(u32 list, u32 n, std::set<std::pair<u32, bool>>& out) {
  for (u32 s = 0; s < n; ++s) {
    const u32 row = list ? rd32(list + 4 * s) : 0;
    if (!row) continue;
    const StrikeRow r = read_strike_row(row);
    out.insert({r.reactions >> 8, false});
    out.insert({r.reactions & 0xFFu, true});
  }
}

// ---- one way from one place ----

// The routine of a code address without its resume point ("stat_squeeze+1": "stat_squeeze").
std::string routine_of(u32 addr) {
  const std::string name = routine_name(addr);
  return name.substr(0, name.find_first_of("+."));
}

// A fighter standing in his control loop (a player's) on his ground.
bool resting(const FrameSeen& f, u32 side) {
  const SideSeen& s = f.side[side];
  return s.present && s.y == s.pground && routine_name(s.wake).rfind("joy_", 0) == 0;
}

// What a way did against one victim from one place.
struct Outcome {
  bool started = false;
  std::string stop;
  std::string read_by;  // the routine that read the slot his table lacks
  std::string action;   // the row action his switch started (a row of the list may start another)
  u32 row = 0;          // the list row the game started his move by, when a list's scan did
  std::string move;     // what he was doing a few frames in: his action word and where he waits
  // Slots a boss lacks that were read in the victim's table, by the routine that read each.
  std::set<std::pair<std::string, u32>> reads;
  u32 frames = 0;
};

Outcome walk(Program& game, const SnapshotPtr& from, u32 me, const Way& w, bool computer) {
  Outcome o;
  game.restore(from);
  set_last_code_fault("");
  // The stick and buttons the way holds are held a while first, as a player holds them before
  // his press (the stick's own press has done what it does by then).
  constexpr u32 kHeldBefore = 6, kHeldAfter = 6, kPressed = 3;
  // A release let go is held from before that.
  const u32 before = w.held | (w.plain && w.release ? w.pads : 0);
  if (before)
    for (u32 f = 0; f < kHeldBefore + (w.release ? kHeldBefore : 0) && game.running(); ++f)
      game.step(for_side(me, before));
  if (w.seed) {
    rand_state.set(0, w.seed);
    rand_state.set(1, w.seed * 2654435761u + 1);
  }
  const FrameSeen first = game.seen();
  // The victim's object, as the frame before the look-ups and the frame they ran in show it (a
  // new round gives both fighters new objects).
  u32 victim_obj = first.side[me ^ 1].obj, victim_was = victim_obj;
  start_way(me, w);
  // The first row a gate of his handed him over by: the row the game started (also in a frame
  // pass that a fatal stop ended, whose routines the frame does not show).
  auto note_row = [&] {
    if (o.row || w.kind != kSwitch) return;
    const u32 control = game.seen().side[me].proc;
    for (const auto& [process, row] : game.move_rows())
      if (control && (process == control || rd32(process + 82) == control)) {
        o.row = row;
        return;
      }
  };
  auto note_action = [&](const FrameSeen& s) {
    if (!o.action.empty() || w.kind != kSwitch) return;
    for (u32 a : s.entered[me])
      if (w.actions.count(a)) {
        o.action = routine_name(a);
        return;
      }
  };
  auto note = [&] {
    for (const Lookup& l : game.lookups()) {
      if ((l.object != victim_obj && l.object != victim_was) || l.table != 1) continue;
      if (l.ochar != first.side[me ^ 1].ochar) continue;
      if (!has_slot(l.ochar, l.slot)) o.read_by = routine_of(l.routine);
      if (a_boss_lacks(l.slot)) o.reads.insert({routine_of(l.routine), l.slot});
    }
  };
  constexpr u32 kStarted = 3, kMoveSeen = 8, kBudget = 360, kComputerBudget = 200, kLeast = 24;
  const u32 budget = w.budget ? w.budget : computer ? kComputerBudget : kBudget;
  for (u32 f = 0; f < budget; ++f) {
    u32 pressed = w.plain && !w.release && f < kPressed ? w.pads : 0;
    if (w.follow && f >= w.follow_at && f < w.follow_at + kPressed) pressed |= w.follow;
    const FrameSeen& s = game.step(for_side(me, (f < kHeldAfter ? w.held : 0) | pressed));
    ++o.frames;
    note_row();
    victim_was = victim_obj;
    victim_obj = s.side[me ^ 1].obj;
    note();
    note_action(s);
    if (std::getenv("VZ_CENSUS_DEBUG") && std::string(std::getenv("VZ_CENSUS_DEBUG")) == "2")
      for (u32 a : s.entered[me]) std::printf("    [%u] %s\n", f, routine_name(a).c_str());
    if (!game.running()) {
      o.stop = game.stop();
      o.started = true;
      return o;
    }
    if (f + 1 == kMoveSeen) {
      char word[8];
      std::snprintf(word, sizeof word, "%04X", static_cast<u16>(s.side[me].action));
      o.move = std::string(word) + " " + routine_name(s.side[me].wake);
    }
    if (f + 1 == kStarted && w.kind == kSwitch) {
      // Nothing started: he stands as he stood (his switch process ended at its gate).
      const bool moved =
          s.side[me].wake != first.side[me].wake || s.side[me].action != first.side[me].action;
      if (!moved && !w.plain) return o;
    }
    o.started = true;
    if (!computer && !w.budget && f >= std::max(kLeast, w.follow_at + kLeast) && resting(s, 0) &&
        resting(s, 1))
      break;
  }
  return o;
}

// ---- the places ----

// Restoring by the pages written is for frames that read no files; the shape-shifter's morphs
// load the new form's art and sounds as he fights. The places are saved under the tracking, so
// that going from one to another copies only the pages between them.
bool tracked(Program& game, u32 me) {
  const bool tracking = obj(player(me).obj.get()).ochar != static_cast<i16>(kCharShapeShifter);
  game.set_write_tracking(tracking);
  return tracking;
}

// The fight's first frames, in contact, a step back, both at the top of a jump from contact, and
// player 1 alone in a jump from a step back. A computer's fight has the first three.
std::vector<SnapshotPtr> places_of(Program& game, bool computer) {
  std::vector<SnapshotPtr> p(kPlaces);
  for (int i = 0; i < 30; ++i) game.step(0);
  p[kApart] = game.save();
  p[kContact] = walk_in(game);
  const bool right = game.seen().side[1].x > game.seen().side[0].x;
  for (int i = 0; i < 8; ++i) game.step(right ? kLeft : kRight);
  for (int i = 0; i < 8; ++i) game.step(0);
  p[kBack] = game.save();
  if (computer) return p;
  game.restore(p[kContact]);
  for (int i = 0; i < 2; ++i) game.step(kUp | for_side(1, kUp));
  for (int i = 0; i < 8; ++i) game.step(0);
  p[kBothAir] = game.save();
  game.restore(p[kBack]);
  for (int i = 0; i < 2; ++i) game.step(kUp);
  for (int i = 0; i < 8; ++i) game.step(0);
  p[kMyAir] = game.save();
  game.restore(p[kBack]);
  for (int i = 0; i < 2; ++i) game.step(for_side(1, kUp));
  for (int i = 0; i < 4; ++i) game.step(0);
  p[kHisAir] = game.save();
  return p;
}

// ---- the walk ----

struct WalkResult {
  std::vector<std::string> faults;                       // ways that stopped the program
  std::map<std::string, std::set<std::string>> reached;  // "routine slot" -> ways that read it
  u32 cases = 0, started = 0;
  u64 frames = 0;
  // Reactions walked on each victim, once a group: (slot, block, victim).
  std::set<std::tuple<u32, bool, i16>> reactions;
};

void walk_ways(Program& game, const std::vector<SnapshotPtr>& places, u32 me,
               const std::vector<Way>& ways, i16 victim, bool computer,
               const std::vector<std::pair<std::string, u32>>& follow_ups, WalkResult& out) {
  const bool tracking = tracked(game, me);
  std::set<std::pair<int, std::string>> followed;  // (place, move) whose follow-ups ran
  for (const Way& base : ways)
    for (int p = 0; p < kPlaces; ++p) {
      if (!places[static_cast<std::size_t>(p)] || (base.kind == kReact && p != kContact)) continue;
      // The way, then again with each of his own handlers' buttons pressed while it runs, when
      // it started a move of his.
      std::vector<Way> runs = {base};
      for (std::size_t r = 0; r < runs.size(); ++r) {
        const Way w = runs[r];  // a copy: the runs grow below
        const Outcome o = walk(game, places[static_cast<std::size_t>(p)], me, w, computer);
        // Ways that leave him in the same move take the same follow-ups: once a place and move.
        if (r == 0 && o.started && !w.plain && (w.kind == kSwitch || w.kind == kHandOver) &&
            followed.insert({p, o.move}).second)
          for (const auto& [name, bits] : follow_ups)
            for (u32 at : {12u, 24u}) {
              Way f = w;
              f.name += ", then " + name + " at frame " + std::to_string(at);
              f.follow = bits;
              f.follow_at = at;
              runs.push_back(f);
            }
        ++out.cases;
        out.frames += o.frames;
        if (o.started) ++out.started;
        // The row the game started leads, when the presses typed for another started it.
        const std::string started =
            o.row && o.row != w.row && w.ch >= 0 ? row_name(w.ch, o.row, w.opponent_left) : "";
        const std::string way = !started.empty()
                                    ? started + ", started by the presses of " + w.name
                                    : w.name + (o.action.empty() ? "" : ", starting " + o.action);
        const std::string where =
            way + " from " + kPlaceNames[p] + ", on " + std::to_string(victim);
        if (std::getenv("VZ_CENSUS_DEBUG") && o.started)
          std::printf("  %s: %u frames%s\n", where.c_str(), o.frames,
                      o.stop.empty() ? "" : (": " + o.stop).c_str());
        if (!o.stop.empty()) {
          const std::string detail = last_code_fault();
          out.faults.push_back(where + ": " + (o.read_by.empty() ? "" : o.read_by + " read: ") +
                               o.stop + (detail.empty() ? "" : " (" + detail + ")"));
          game.set_write_tracking(false);
          game.power_on();
          game.set_write_tracking(tracking);
          continue;
        }
        if (victim == kOrdinary)
          for (const auto& [routine, slot] : o.reads)
            out.reached[routine + " " + std::to_string(slot)].insert(w.name);
      }
    }
  game.set_write_tracking(false);
}

// His own handlers' buttons: the presses a handler of his may answer by what he is doing.
std::vector<std::pair<std::string, u32>> follow_ups_of(i16 ch) {
  std::vector<std::pair<std::string, u32>> out;
  for (u32 code = 0; code < static_cast<u32>(mc::kFirstStickCode); ++code)
    if (custom_handler(static_cast<u32>(ch), code, false))
      out.push_back({kCodeNames[code], switch_bits(kCodeNames[code])});
  return out;
}

void walk_fighter(i16 ch, WalkResult& out) {
  std::vector<i16> victims = {kOrdinary};
  victims.insert(victims.end(), std::begin(kBosses), std::end(kBosses));
  for (i16 victim : victims) {
    // As a player, against a player.
    {
      Program game;
      if (box_of(ch) < 0) return;  // not on the grid: no one fights with him
      game.set_lists(false);
      std::string why;
      if (!enter_fight(game, {ch, victim}, &why)) {
        out.faults.push_back(std::to_string(ch) + " on " + std::to_string(victim) + ": " + why);
        continue;
      }
      tracked(game, 0);
      const std::vector<SnapshotPtr> places = places_of(game, false);
      game.restore(places[kContact]);
      std::vector<Way> ways = player_ways(ch, game.seen().side[1].x < game.seen().side[0].x);
      // The reactions his strikes and the combo rows start, each walked once a group of fighters.
      std::set<std::pair<u32, bool>> reactions;
      reactions_of_rows(char_strike_table.get(static_cast<u32>(ch)),
                        static_cast<u32>(char_strike_counts.get(static_cast<u32>(ch))), reactions);
      reactions_of_rows(combo_strike_table.addr(), kComboRows, reactions);
      for (const auto& [slot, block] : reactions) {
        const u32 r = block ? block_xfers.get(slot) : reaction_slot(slot);
        if (!r || !out.reactions.insert({slot, block, victim}).second) continue;
        Way w;
        w.name = std::to_string(ch) + (block ? " block slot " : " reaction slot ") +
                 std::to_string(slot) + " (" + code_name(r) + ")";
        w.kind = kReact;
        w.routine = r;
        ways.push_back(w);
      }
      walk_ways(game, places, 0, ways, victim, false, follow_ups_of(ch), out);
    }
    // As the computer, against a player.
    {
      Program game;
      game.set_lists(false);
      std::string why;
      if (!versus_computer(game, victim, ch, why)) {
        out.faults.push_back("the computer's " + std::to_string(ch) + " on " +
                             std::to_string(victim) + ": " + why);
        continue;
      }
      diff.set(9);  // the computer starts his rows and follows his trees
      tracked(game, 1);
      const std::vector<SnapshotPtr> places = places_of(game, true);
      walk_ways(game, places, 1, computer_ways(ch), victim, true, {}, out);
    }
  }
}

// A group of fighters walked by one test, and the reads of slots a boss lacks its ways reach on
// fighter 3, a line each: the routine whose body read (without its resume point) and the slot.
struct Group {
  int from, to;
  const char* reads;
};
// clang-format off
constexpr Group kGroups[] = {
    {0, 2,
     "ground_throw_steps 38\n"
     "morv_slam 40\n"
     "morv_slam_step 40\n"
     "paired_air_throw 61\n"
     "stat_leg_grab 62\n"
     "stat_squeeze 64"},
    {3, 5,
     "collapse_on_ground 71\n"
     "dunvar_tackle 66\n"
     "ground_throw_steps 41\n"
     "ground_throw_steps 42\n"
     "ground_throw_steps 43"},
    {6, 8,
     "belvane_slam 46\n"
     "collapse_on_ground 71\n"
     "ground_throw_steps 44\n"
     "ground_throw_steps 45\n"
     "paired_air_throw 65"},
    {9, 11,
     "collapse_on_ground 71\n"
     "ground_throw_steps 47\n"
     "ground_throw_steps 48\n"
     "irrath_slam 49"},
    {12, 14,
     "collapse_on_ground 71\n"
     "ground_throw_steps 50\n"
     "ground_throw_steps 51\n"
     "ground_throw_steps 52\n"
     "ground_throw_steps 54\n"
     "rodav_air_slam 52"},
    {15, 17,
     "collapse_on_ground 71\n"
     "ground_throw_steps 53\n"
     "ground_throw_steps 54\n"
     "ground_throw_steps 55"},
    {18, 23,
     "collapse_on_ground 71\n"
     "grisk_hit 56\n"
     "ground_throw_steps 56\n"
     "nj_air_slam 56"},
    {24, 25,
     "collapse_on_ground 71\n"
     "lying_bounce 44\n"
     "thrown_by_drelmo 67\n"
     "vo_slam 77"},
    {26, 29,
     "ground_throw_steps 56\n"
     "lying_bounce 57\n"
     "thrown_by_tyvask 58\n"
     "thrown_by_zorrin 57\n"
     "tyvask_slam 58\n"
     "zorrin_slam 57"},
    {30, 31,
     "ground_throw_steps 60\n"
     "lying_bounce 44\n"
     "wepuru_slam 59"},
    {32, 33,
     "collapse_on_ground 71\n"
     "hat_slam 74\n"
     "lying_bounce 44\n"
     "thrown_by_hat 74\n"
     "vorth_grab 78\n"
     "vorth_slam 78"},
    {34, 36,
     "collapse_on_ground 71\n"
     "ground_throw_steps 76\n"
     "lying_bounce 75\n"
     "oldmorv_slam 75"},
};
// clang-format on

std::set<std::string> lines_of(const char* text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.insert(line);
  return out;
}

void walk_group(const Group& g) {
  WalkResult r;
  bool all = true;
  for (int ch = g.from; ch <= g.to; ++ch) {
    // A sampled run (the sanitizers') walks its stride of the fighters.
    if (!wanted(ch) || !test::table_row_runs(static_cast<std::size_t>(ch))) {
      all = false;
      continue;
    }
    walk_fighter(static_cast<i16>(ch), r);
  }
  std::printf("fighters %d to %d: %u cases, %u started, %llu frames\n", g.from, g.to, r.cases,
              r.started, static_cast<unsigned long long>(r.frames));
  std::set<std::string> reached;
  for (const auto& [read, ways] : r.reached) {
    std::printf("  read on fighter 3: %s by %zu ways, first %s\n", read.c_str(), ways.size(),
                ways.begin()->c_str());
    reached.insert(read);
  }
  for (const std::string& f : r.faults) ADD_FAILURE() << f;
  if (all) {
    EXPECT_EQ(reached, lines_of(g.reads)) << "the reads the walk reaches changed";
  }
}

TEST(CensusVictimWalk, Fighters0To2) { walk_group(kGroups[0]); }
TEST(CensusVictimWalk, Fighters3To5) { walk_group(kGroups[1]); }
TEST(CensusVictimWalk, Fighters6To8) { walk_group(kGroups[2]); }
TEST(CensusVictimWalk, Fighters9To11) { walk_group(kGroups[3]); }
TEST(CensusVictimWalk, Fighters12To14) { walk_group(kGroups[4]); }
TEST(CensusVictimWalk, Fighters15To17) { walk_group(kGroups[5]); }
TEST(CensusVictimWalk, Fighters18To23) { walk_group(kGroups[6]); }
TEST(CensusVictimWalk, Fighters24To25) { walk_group(kGroups[7]); }
TEST(CensusVictimWalk, Fighters26To29) { walk_group(kGroups[8]); }
TEST(CensusVictimWalk, Fighters30To31) { walk_group(kGroups[9]); }
TEST(CensusVictimWalk, Fighters32To33) { walk_group(kGroups[10]); }
TEST(CensusVictimWalk, Fighters34To36) { walk_group(kGroups[11]); }

// A slot some boss's first table lacks, as the content lays the tables out.
bool a_boss_lacks_in_content(u32 slot) {
  namespace an = content::anims;
  for (i16 b : kBosses)
    if (static_cast<int>(slot) >= an::first_slots(b) ||
        an::slot_script_of(b, static_cast<int>(slot)) == an::Script::none)
      return true;
  return false;
}

// The walk reaches every read the victim-slot table names for a move that never takes a boss,
// and every ground throw's thrown-by slot a boss lacks: a read no way reaches is one the walk
// does not check.
TEST(CensusVictimWalk, TheGroupsReachEveryNamedVictimSlot) {
  std::set<u32> reached;
  for (const Group& g : kGroups)
    for (const std::string& line : lines_of(g.reads))
      reached.insert(static_cast<u32>(std::stoul(line.substr(line.rfind(' ') + 1))));
  for (const VictimSlot& v : victim_slots::kAll) {
    if (v.victim != VictimOf::kNoBoss) continue;
    EXPECT_TRUE(reached.count(v.slot)) << v.routine << "'s slot " << v.slot << " never read";
  }
  for (u32 thrower = 0; thrower < kCharacters; ++thrower) {
    const u32 slot = victim_slots::thrown_by_slot(thrower);
    if (!slot || !a_boss_lacks_in_content(slot)) continue;
    EXPECT_TRUE(reached.count(slot))
        << "thrower " << thrower << "'s slot " << slot << " never read";
  }
}

}  // namespace
}  // namespace census
}  // namespace vz
