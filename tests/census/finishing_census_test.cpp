// Finishing-move census: each finishing row the game loads, entered by its fighter's pads in the
// deciding round of a two-player game against an idle fighter 3 who was beaten there by real play
// (the decided round is saved once a fighter and every row of his starts from it). The winner walks
// into the row's distance window and enters the row: the move's kind shows in f_death and the
// tone holds the game state at 0 (S), the loser is taken over (H), the move completes within 512
// ticks (E) with each fighter on or above his ground line on every frame but where the move's own
// named descent takes him down, the winner's and the loser's pictures stay in the camera's view,
// every frame the move
// shows on the loser is a frame of his figure or the winner's, every picture of either figure's
// art wears one of its bank's palettes, and he takes the look his move
// leaves him in, and the winner of a friendly act shows its poses in order, holding out what it
// gives towards the loser, the things the act brings on show in view and in front, and the loser
// it leaves alone stands still (P), and the program never stops (L).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/recording.h"
#include "content/anim_content.h"
#include "content/character_content.h"
#include "content/fx_content.h"
#include "content/manifest.h"
#include "content/mode_content.h"
#include "content/mouth_content.h"
#include "content/move_content.h"
#include "content/pose_content.h"
#include "content/poses.h"
#include "game/data/vars.h"
#include "game/finishing/feralux.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/option_pages.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "host/data/codec_format.h"
#include "host/machine/host.h"
#include "host/render/cache.h"
#include "platform/win32/headless.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/screen_frames.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

constexpr i16 kOpponent = 3;

// One cut-up piece of the loser's chain, its picture's rows in world pixels (an image row is
// 0x12D2D / 0x10000 world pixels high).
struct PieceSeen {
  i32 top = 0, bottom = 0;
  bool upside_down = false;
};
i32 world_rows(i32 rows) { return static_cast<i32>((static_cast<i64>(rows) * 0x12D2D) >> 16); }
PieceSeen piece_seen(u32 o) {
  const DispObj& d = obj(o);
  PieceSeen p;
  p.upside_down = (d.oflags & kFlipY) != 0;
  // Upside down, the picture hangs mirrored about its anchor.
  const i32 above = world_rows(p.upside_down ? d.osizey - d.oanioffy : d.oanioffy);
  p.top = obj_y(d) - above;
  p.bottom = p.top + world_rows(d.osizey);
  return p;
}

// What the census reads beyond FrameSeen, each frame of a case.
struct FinishSeen {
  i16 final_act = 0, brightness = 0;
  std::array<i16, 2> flags{};
  std::array<u32, 2> wake{};
  std::array<u32, 2> slave{};
  std::vector<PieceSeen> pieces;  // the loser's cut-up pieces in chain order
  bool pool_empty = false;        // no object or no process left to take
};
FinishSeen read_finish() {
  FinishSeen s;
  s.pool_empty = ofree.get() == 0 || free_list.get() == 0;
  s.final_act = f_final_act.get();
  s.brightness = BGND_BRIGHTNESS.get();
  for (u32 side = 0; side < 2; ++side) {
    const u32 p = player(side).proc.get();
    if (!p || !is_process(p)) continue;
    s.flags[side] = fighter(p).pflags;
    s.wake[side] = proc(p).pwake;
    s.slave[side] = fighter(p).pslave;
    if (side == 1)
      for (u32 o = finish_cells(p).ppieces; o && s.pieces.size() < 8;
           o = static_cast<u32>(obj(o).ograv))
        s.pieces.push_back(piece_seen(o));
  }
  return s;
}

// The distance window a finishing row's condition asks: "q_finish_96_128" and its kin carry it in
// their name; the plain finishing conditions ask 32-80 px.
std::pair<int, int> window_of(const std::string& cond) {
  const std::string prefix = "q_finish_";
  if (cond.rfind(prefix, 0) == 0 && cond.size() > prefix.size() &&
      std::isdigit(static_cast<unsigned char>(cond[prefix.size()]))) {
    const std::size_t a = prefix.size(), b = cond.find('_', a);
    const std::size_t c = cond.find('_', b + 1);
    return {std::stoi(cond.substr(a, b - a)),
            std::stoi(cond.substr(b + 1, c == std::string::npos ? c : c - b - 1))};
  }
  for (int from : {160, 192, 208})
    if (cond == "q_amicade_" + std::to_string(from)) return {from, 400};
  if (cond == "q_amicade_close") return {32, 112};
  // The Feralux windows: "..feralux_88_120"; Skarn's row has only the gate's 80 px; Vaelis's none.
  if (const std::size_t f = cond.find("feralux_");
      f != std::string::npos && std::isdigit(static_cast<unsigned char>(cond[f + 8]))) {
    const std::size_t a = f + 8, b = cond.find('_', a);
    return {std::stoi(cond.substr(a, b - a)), std::stoi(cond.substr(b + 1))};
  }
  if (cond == "q_hp_64") return {56, 80};
  if (cond == "q_mercy_finish") return {56, 300};
  return {32, 80};
}

struct FinishRow {
  int fighter = 0;
  std::string action, cond;
  RowInput input;
  u32 held = 0;       // frames a release row's button or the row's asked button is held first
  bool down = false;  // the stick held down with the trigger
  bool camera_follows_victim = false;  // the stage death takes the camera down after the victim
};

// Every loaded row of `dispatcher` with its fighter; the all-fighter rows for each pickable one.
std::vector<FinishRow> rows_of(const std::string& dispatcher) {
  std::vector<FinishRow> out;
  for (const mc::Row& r : mc::kRows) {
    const std::string action = r.action;
    if (std::string(r.mask) == "end" ||
        (action != dispatcher && action.rfind(dispatcher + " ", 0) != 0))
      continue;
    FinishRow f;
    f.fighter = r.fighter;
    f.action = r.action;
    f.cond = r.cond;
    f.input = {r.sw, r.seq, r.window, "", false};
    // Block and run held with the trigger, exactly.
    if (f.cond.find("block_run") != std::string::npos) f.input.with = "BL+RN";
    // Run held exactly.
    if (f.cond.find("_run") != std::string::npos && f.input.with.empty()) f.input.with = "RN";
    if (f.cond.find("stick_down") != std::string::npos) f.down = true;
    // A release row's button held long enough for the hold its condition asks.
    if (r.sw[0] == '^')
      f.held = f.cond.find("_128") != std::string::npos  ? 135
               : f.cond.find("_64") != std::string::npos ? 70
                                                         : 0;
    out.push_back(f);
  }
  return out;
}

// Frames the winner has to walk into the window before the loser's dizziness ends.
constexpr u32 kWalkBudget = 200;
// Frames a case runs after its input: the 512-tick contract and the round's end after it.
constexpr u32 kCaseFrames = 620;

i32 distance(const FrameSeen& f) { return std::abs(f.side[1].x - f.side[0].x); }

// The arena a two-player game started after `idle` frames of attract mode fights on (the start's
// timing draws it; player 2's joining steps it on): from power-on, up to player 2's joining.
struct Joined {};
i16 arena_after_idle(Program& game, u32 idle) {
  for (u32 i = 0; i < idle; ++i) game.step(0);
  try {
    enter_fight(game, {0, kOpponent}, nullptr, [](const FrameSeen&) {
      if (p2_state.get() != 0) throw Joined{};
    });
  } catch (const Joined&) {}
  return curback.get();
}

// The idle frames before the start that put the fight on `arena`: the first of `tried` whose
// arena is it, else a search from 0 up (-1 when none of 600 does).
int idle_for_arena(Program& game, i16 arena, std::initializer_list<u32> tried) {
  const SnapshotPtr power_on = game.save();
  for (u32 idle : tried) {
    game.restore(power_on);
    if (arena_after_idle(game, idle) == arena) {
      game.restore(power_on);
      return static_cast<int>(idle);
    }
  }
  for (u32 idle = 0; idle < 600; ++idle) {
    game.restore(power_on);
    if (arena_after_idle(game, idle) == arena) {
      std::printf("arena %d after %u idle frames (not among those tried)\n", arena, idle);
      game.restore(power_on);
      return static_cast<int>(idle);
    }
  }
  game.restore(power_on);
  return -1;
}

// Player 1's pads at frame `f` of beating an idle player 2: walking in without a stop while apart;
// near, a high punch every 24 frames, the stick toward him.
u32 beating(const FrameSeen& s, u32 f) {
  const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
  return distance(s) > 70 ? toward
         : f % 24 == 0    ? (toward | kHighPunch)
                          : (f % 24 < 12 ? toward : 0);
}

// A frame of the play that leads to a finish state, judged as a case's frames are: each fighter on
// or above his ground line but where a named descent takes him down.
void judge_ground(const FrameSeen& s) {
  if (const std::string below = below_ground(s); !below.empty())
    ADD_FAILURE() << "on the way to the finish state: " << below;
}

// Player 1 beats an idle player 2 in two rounds by real play (walking in, then a high punch every
// 24 frames, the stick toward him) and stands in the deciding round's finish state, the loser dizzy: answers the
// frame saved, or nothing (with the reason) when the round was not decided within budget.
// With `partner`, a two-on-two game: `ch` and his partner against fighters 3 and 5 (the second
// round, the deciding one, is fought by both teams' second fighters: his partner's). With `toward`
// (kLeft or kRight) both walk that way for the first 400 frames of each round, to that end of the
// world.
SnapshotPtr decided_round(Program& game, int ch, std::string& why, u32 idle = 0, i16 partner = -1,
                          u32 toward = 0) {
  for (u32 i = 0; i < idle; ++i) game.step(0);
  const Pick pick = partner < 0 ? Pick{static_cast<i16>(ch), kOpponent}
                                : Pick{static_cast<i16>(ch), kOpponent, partner, 5};
  if (!enter_fight(game, pick, &why)) return nullptr;
  u32 walked = 0;
  for (u32 f = 0; f < 6000; ++f) {
    const FrameSeen& s = game.seen();
    judge_ground(s);
    walked = s.gstate == 2 ? walked + 1 : 0;
    if (toward && s.gstate == 2 && walked <= 400) {
      game.step(toward | for_side(1, toward));
      continue;
    }
    if (!game.running()) {
      why = "lock-up while winning: " + game.stop();
      return nullptr;
    }
    if (s.winner_status == 3 && s.side[1].present && s.side[0].present &&
        routine_name(s.side[1].wake).find("dizzy_wake") != std::string::npos) {
      // His stance again before the save, so the row's first press is read as such.
      for (u32 i = 0; i < 4; ++i) judge_ground(game.step(0));
      return game.save();
    }
    if (std::getenv("VZ_CENSUS_DEBUG") && (f % 100 == 0 || (f > 2850 && f < 3450 && f % 10 == 0)))
      std::printf("  [%u] gs %d fd %d ws %d bars %d %d x %d %d wake %s %s\n", f, s.gstate,
                  s.f_death, s.winner_status, s.side[0].bar, s.side[1].bar, s.side[0].x,
                  s.side[1].x, routine_name(s.side[0].wake).c_str(),
                  routine_name(s.side[1].wake).c_str());
    game.step(beating(s, f));
  }
  why = "the round was not decided in 6000 frames";
  return nullptr;
}

struct Case {
  Table::Line line;
  std::vector<FinishSeen> extra;
};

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
// `spread`: the presses spaced over the row's whole window (so that a shorter sequence a handler
// tests first, ending the same way, is out of its own window).
void enter_finish_row(Watch& w, const RowInput& given, bool spread = false, bool down = false) {
  const FrameSeen& f = w.last();
  // A press is the newest entry of its own queue: a row whose sequence starts with its trigger
  // (a stick trigger, or a button trigger on a sequence of buttons) has that code pressed once.
  RowInput row = given;
  if (const std::size_t comma = row.seq.find(',');
      row.sw.front() != '^' && row.seq.substr(0, comma) == row.sw) {
    row.seq = comma == std::string::npos ? "" : row.seq.substr(comma + 1);
    if (row.seq.empty()) row.window = 0;
  }
  std::vector<u32> pads = row_pads(0, row, f.side[1].x < f.side[0].x);
  if (spread && row.window > 0) {
    RowInput one = row;
    one.seq.clear();
    std::vector<u32> trigger = row_pads(0, one, f.side[1].x < f.side[0].x);
    std::vector<u32> seq_pads;
    std::vector<std::string> seq;
    for (std::size_t a = 0, b; a <= row.seq.size(); a = b + 1) {
      b = row.seq.find(',', a);
      if (b == std::string::npos) b = row.seq.size();
      seq.insert(seq.begin(), row.seq.substr(a, b - a));
    }
    const bool left = f.side[1].x < f.side[0].x;
    const u32 n = static_cast<u32>(seq.size()), step = (static_cast<u32>(row.window) - 4) / n;
    for (const std::string& code : seq) {
      u32 bits = switch_bits(code);
      if (left && (bits == kLeft || bits == kRight)) bits = bits == kLeft ? kRight : kLeft;
      for (u32 i = 0; i < step; ++i) seq_pads.push_back(i < 2 ? bits : 0);
    }
    seq_pads.insert(seq_pads.end(), trigger.begin(), trigger.end());
    pads = seq_pads;
  }
  const bool release = row.sw.front() == '^';
  std::size_t t = pads.size() - 2;  // the trigger's first frame
  while (!release && t > 0 && pads[t - 1] == pads[pads.size() - 2]) --t;
  const u32 stick = kUp | kDown | kLeft | kRight;
  const bool stick_trigger = (switch_bits(row.sw) & stick) != 0;
  // Rows whose sequence is of buttons are pressed bare; rows that ask the stick down or run held
  // hold it under the trigger (run from the first press).
  const bool buttons =
      (switch_bits(row.seq.substr(0, row.seq.find(','))) & stick) == 0 && !row.seq.empty();
  u32 under = kBlock;
  if (!row.with.empty()) {
    under = 0;
    for (std::size_t a = 0, b; a <= row.with.size(); a = b + 1) {
      b = row.with.find('+', a);
      if (b == std::string::npos) b = row.with.size();
      under |= switch_bits(row.with.substr(a, b - a));
    }
  }
  if (buttons) under = 0;
  for (std::size_t i = t; down && i + 1 < pads.size(); ++i) pads[i] |= kDown;
  // A set held exactly over a sequence of the stick: block held with it under the sequence, so
  // that no up jumps, and let go before the trigger.
  const u32 before = !row.with.empty() && !buttons ? under | kBlock : under;
  for (std::size_t i = 0; i < pads.size() - 1; ++i)
    if (i < t)
      pads[i] |= before;
    else if (stick_trigger)
      pads[i] |= under;
  // A row that asks a set held exactly (the trigger's own button not among them): the set held
  // throughout, the trigger tapped for one frame, so that the press is read once it is let go.
  if (!row.with.empty()) {
    pads.resize(t);
    const u32 tap = switch_bits(row.sw) | under | (down ? kDown : 0);
    for (u32 p : {under, under, under, tap, under, under, under, 0u}) pads.push_back(p);
  }
  if (!release && row.sw == "BL") pads.insert(pads.begin() + static_cast<std::ptrdiff_t>(t), 2, 0u);
  for (u32 p : pads) w.hold(p, 1);
}

// Known faults of finishing rows, by fighter and action: the case runs and is printed, and its
// failure does not fail the census.
const std::map<std::pair<int, std::string>, std::string>& known_faults() {
  static const std::map<std::pair<int, std::string>, std::string> k = {
      {{4, "do_grimtide_2"}, "a second Halvor in his stance stays up where the frozen loser hangs"},
  };
  return k;
}

// The victim routine each fighter's Feralux hands the loser ("" none, or no Feralux).
std::string feralux_victim(int ch) {
  // clang-format off
  static const std::map<int, std::string> k = {
      {0, "r_shaken"},          {2, "r_mauled"},          {3, "r_mauled"},         {4, "r_mauled"},
      {5, "bit_in_half"},       {6, "r_writhe"},          {7, "r_bat_bite"},       {8, "r_burst_stabs"},
      {9, "r_mauled"},          {10, "r_launched_far"},   {11, "r_flee_and_burst"}, {12, "r_stabbed_vanish"},
      {13, "bit_in_half"},      {14, "r_knocked_flying"}, {15, "r_run_bleeding"},  {16, "fem_ninja_spun"},
      {17, "r_scared_of_skunk"}, {18, "r_explode_flash"}, {19, "r_scared_of_monkey"}, {20, "r_burst_stabs"},
      {22, "r_scared_explode"}, {23, "r_anteater_suck"},  {26, "r_scream_ripped"}, {28, "r_eel_shock"},
      {29, "r_carried_off"},    {31, "r_knocked_flying"}};
  // clang-format on
  const auto v = k.find(ch);
  return v == k.end() ? "" : v->second;
}

// The condition a one-button case's row stands with: no row, the button alone.
const std::string kOneButtonCond = "one button";

// Known faults of one-button finishes, by fighter and the finish asked for.
const std::map<std::pair<int, std::string>, std::string>& one_button_faults() {
  static const std::map<std::pair<int, std::string>, std::string> k = {
      {{4, "do_grimtide_2"}, "a second Halvor in his stance stays up where the frozen loser hangs"},
      {{9, "do_grimtide_2"}, "a figure of Dorin Vey throwing stays on the floor after the move"},
  };
  return k;
}

// Scripts whose course differs from the common one: the loser not taken over, the move refused
// at its end, nothing started, a winner sent out of the view.
struct Course {
  bool taken = true;    // the loser's process is taken over
  i16 end = -1;         // f_death at the end: -1 complete, 0 refused (the loser lives)
  bool started = true;  // the kind is recorded (false: the row runs non_violent_finish, the
                        // computer's own finish: an uppercut, strike, Feralux or Tottlex)
  bool winner_in_view = true;
  bool feed = false;     // the holder keeps tapping low kick and block
  bool stacked = false;  // the loser's pieces come down stacked upside down
  bool loser_in_view = true;
  bool loser_off = false;  // the loser is sent past the arena's edge
  bool lit_again = false;  // the script lays a scene of its own over the darkened arena
  bool gets_up = false;    // the loser's routine ends in a fall he gets up from (land_on_my_back)
  bool on_loser = false;   // what the winner makes for the move stands on the loser
  bool grounded = false;   // the winner, parked, stands on the ground line in the view
  bool loser_lands_in_view = false;  // the loser, shown at the end, is in the camera's view
  bool loser_grounded = false;       // the loser's picture ends on the ground line
  bool held_on_top = false;  // lifted highest, the loser's lowest row rests on the winner's highest
  bool sinks = false;  // the loser's drawn picture is pressed down into the floor, step by step
  bool tongue = false;  // the winner's drawn tongue reaches the loser's pieces and pulls them in
  bool grows_in_place = false;  // the winner, drawn scaled up, grows evenly on both sides
  bool present_falls = false;   // a present falls straight onto the floor, clear of both fighters
  // The victim routine that shows the takeover where its flag lasts no whole frame (the routine
  // clears it at once).
  const char* victim = nullptr;
};
const std::map<std::pair<int, std::string>, Course>& courses() {
  static const std::map<std::pair<int, std::string>, Course> k = {
      // Ashtel's Amicade: the present he calls out of the sky lands clear of both, in sight.
      {{3, "do_amicade"}, {.taken = false, .present_falls = true}},
      // Ashtel's first: he stays in his dizzy loop until the winner makes him invisible.
      {{3, "do_grimtide_1"}, {.taken = false}},
      // Ferrox's first parks him by a plain restart of his process; the crusher his chest sends
      // stands over him.
      {{7, "do_grimtide_1"}, {.taken = false, .on_loser = true}},
      // Morv's second: he grows where he stands, comes down on the loser and stays where he lands.
      {{2, "do_grimtide_2"}, {.grounded = true, .grows_in_place = true}},
      // Zare's second (and 21's, the same drop) throws the loser off the top of the view and drops
      // him back into it; Grisk's second carries him above it and brings him down.
      // Both drop him onto the spike his picture stands on, down to the ground.
      {{16, "do_grimtide_2"},
       {.loser_in_view = false, .loser_lands_in_view = true, .loser_grounded = true}},
      {{21, "do_grimtide_2"},
       {.loser_in_view = false, .loser_lands_in_view = true, .loser_grounded = true}},
      // Tyvask's second lifts him on his blades: the spike's foot on their tips.
      {{29, "do_grimtide_2"}, {.held_on_top = true}},
      {{23, "do_grimtide_2"}, {.loser_in_view = false, .loser_lands_in_view = true}},
      // Belvane's second: the winner falls on to 298 px below his ground.
      // The cut-up routine puts the loser back to normal as it takes him.
      {{8, "do_grimtide_2"}, {.winner_in_view = false, .victim = "belvane_cutup"}},
      // Irrath's first drives him down into the floor.
      {{11, "do_grimtide_1"}, {.sinks = true}},
      // Zavivar's first: his tongue pulls the loser's pieces in, one a mouthful.
      {{19, "do_grimtide_1"}, {.tongue = true}},
      // Dizoroda's first makes him invisible where he stands.
      {{18, "do_grimtide_1"}, {.taken = false}},
      // Derod (robot)'s first: the earth scene replaces the playfield, at its own brightness.
      {{14, "do_grimtide_1"}, {.lit_again = true}},
      // Zophira's first: the loser, scattered, pushed away with no edge limit, stands where the
      // push leaves him.
      {{17, "do_grimtide_1"}, {.loser_off = true}},
      // Dido's first: the loser cut up, his pieces stacked upside down where he stood.
      {{26, "do_grimtide_1"}, {.stacked = true}},
      // Zorrin's first: the shock hold lasts while the holder keeps feeding it.
      {{28, "do_grimtide_1"}, {.feed = true}},
      // Dorin Vey (old)'s first: the shot, left unsteered, strikes below his head: an ordinary hit,
      // the kind reset to 0.
      {{33, "do_grimtide_1"}, {.taken = false, .end = 0}},
      // Dorin Vey (old)'s second row runs non_violent_finish, no Grimtide.
      {{33, "do_grimtide_2"}, {.taken = false, .end = 0, .started = false}},
  };
  return k;
}
// The fighters whose first or second Grimtide (or Feralux) is no script: the bosses, Vudevuvoz
// and, for the second Grimtide, the old versions.
bool no_grimtide(int ch, bool second) {
  return ch == 24 || ch == 25 || ch == 27 || ch == 30 || ch == 32 || (second && ch >= 33);
}
bool no_feralux(int ch) {
  return ch == 21 || ch == 24 || ch == 25 || ch == 27 || ch == 30 || ch >= 32;
}

Course course_of(const FinishRow& r) {
  const auto c = courses().find({r.fighter, r.action});
  if (c != courses().end()) return c->second;
  // The stage death sends the loser out of the view (the lava's knock-out up through its top, 256
  // px above his floor, the pits down them); a small picture of him falls into the far lava.
  if (r.action == "do_pit_grimtide")
    return {.winner_in_view = !r.camera_follows_victim, .loser_in_view = false};
  // No script: the Grimtide runs non_violent_finish; the Feralux waits 64 ticks and completes.
  if (r.action.rfind("do_grimtide", 0) == 0 && no_grimtide(r.fighter, r.action == "do_grimtide_2"))
    return {.taken = false, .end = 0, .started = false};
  if (r.action == "do_feralux" && no_feralux(r.fighter)) return {.taken = false};
  if (r.action == "do_feralux") {
    switch (r.fighter) {
      // Quilla's animal lifts the loser, never taken over, and both rise off the top.
      case 1: return {.taken = false, .winner_in_view = false, .loser_in_view = false};
      // Ferrox's bat climbs off the top and comes back down on the loser.
      case 7: return {.winner_in_view = false};
      // Skarn's launches the loser far above the view; he lands and gets up.
      case 10: return {.loser_in_view = false, .gets_up = true};
      // Derod (robot)'s and Bram Zavo's knock him flying past the edge; he lands and gets up.
      case 14:
      case 31: return {.loser_off = true, .gets_up = true};
      // Nessara's and Zavivar's send him running off past the edge.
      case 15:
      case 19: return {.loser_off = true};
      // Tyvask's animal carries him off the top.
      case 29: return {.winner_in_view = false, .loser_in_view = false};
      default: return {};
    }
  }
  // An Amicade leaves the loser untouched, but for fighters 18-21's: 18, 19 and 21's monkey scares
  // him off the screen.
  if (r.action == "do_amicade" && (r.fighter < 18 || r.fighter > 21)) return {.taken = false};
  if (r.action == "do_amicade" && r.fighter != 20) return {.loser_off = true};
  return {};
}

// The looks finishing moves leave their loser in, by fighter and move: each a pose of the bank
// of the fighter it is drawn from (3, the loser's own, or the winner's), which some object shows
// while the move runs, in the order listed (by the character whose bank it is).
struct Look {
  int bank;
  content::poses::Pose pose;
  int pic =
      -1;  // else a move picture (content::move_art::Pic) of the winner's bank, in his colours
};
const std::map<std::pair<int, std::string>, std::vector<Look>>& looks() {
  using P = content::poses::Pose;
  static const std::map<std::pair<int, std::string>, std::vector<Look>> k = {
      // Halvor's first: frozen stiff where he stands, then a body of ice sliding away.
      {{4, "do_grimtide_1"}, {{3, P::frozen}, {4, P::frozen}}},
      // Halvor's second: frozen in the winner's ice, high above the floor.
      {{4, "do_grimtide_2"}, {{4, P::frozen}}},
      // Skarn's first: the body stands without its head while the head floats off.
      {{10, "do_grimtide_1"}, {{3, P::headless}}},
      // Irrath's first: driven down into the floor.
      {{11, "do_grimtide_1"}, {{3, P::sinking}}},
      // Irrath's second: held, his bones showing through as his flesh is torn off.
      {{11, "do_grimtide_2"}, {{3, P::electrocuted}}},
      // Quilla's animal: carried up hanging from its talons.
      {{1, "do_feralux"}, {{3, P::lifted}}},
      // Zare's first: shaken faster and faster until he falls to pieces.
      {{16, "do_grimtide_1"}, {{3, P::falling_apart}}},
      // Zare's second: launched, dropped back onto a spike.
      {{16, "do_grimtide_2"}, {{3, P::impaled}}},
      // Dizoroda's second: his breath of fire flares, then leaves the loser burning down to his
      // bones.
      {{18, "do_grimtide_2"},
       {{18, P::stance, int(content::move_art::Pic::flame_b)},
        {18, P::stance, int(content::move_art::Pic::flame_a)},
        {18, P::stance, int(content::move_art::Pic::flame_b)},
        {3, P::burning},
        {3, P::skeleton}}},
      // Zavivar's: his tongue half out, then all out.
      {{19, "do_grimtide_1"},
       {{19, P::stance, int(content::move_art::Pic::tongue_a)},
        {19, P::stance, int(content::move_art::Pic::tongue_b)}}},
      {{19, "do_grimtide_2"},
       {{19, P::stance, int(content::move_art::Pic::tongue_a)},
        {19, P::stance, int(content::move_art::Pic::tongue_b)}}},
      // Quilla's kiss and Ferrox's second leave his remains, melting into a flattened heap.
      {{1, "do_grimtide_1"}, {{3, P::melting}, {3, P::crushed}}},
      {{7, "do_grimtide_2"}, {{3, P::melting}, {3, P::crushed}}},
      // Wendo Pello's first: the same remains, where he stood.
      {{13, "do_grimtide_1"}, {{3, P::melting}, {3, P::crushed}}},
      // Tyvask's second: impaled on his blades and lifted.
      {{29, "do_grimtide_2"}, {{3, P::impaled}}},
      // The old Zorrin's first: frozen before him.
      {{35, "do_grimtide_1"}, {{3, P::frozen}}},
      // Blown up: Derod's first after the swelling, Grisk's second, Dido's second after the
      // lightning, Zorrin's first after the shock.
      {{22, "do_grimtide_1"}, {{3, P::blown_up}}},
      {{23, "do_grimtide_2"}, {{3, P::blown_up}}},
      {{26, "do_grimtide_2"}, {{3, P::blown_up}}},
      {{28, "do_grimtide_1"}, {{3, P::blown_up}}},
      // Ferrox's first: pressed flat in his crusher, what it shut on stays lying there, in the
      // loser's own pictures and colours.
      {{7, "do_grimtide_1"}, {{3, P::crushed}}},
      // The things of the friendly acts, in view: Ferrox's magic sparkles and the flower out of
      // them; Wendo Pello's sparkles overhead and the balloon out of them; Grisk's bowling ball;
      // Zavo's present hung from balloons rising up the view.
      {{7, "do_amicade"}, {{7, P::sparkle}, {7, P::flower}}},
      {{13, "do_amicade"}, {{13, P::sparkle}, {13, P::balloon}}},
      {{23, "do_amicade"}, {{23, P::bowling_ball}}},
      {{31, "do_amicade"}, {{31, P::balloon_gift}}},
  };
  return k;
}

// Figures a move leaves standing at its end on purpose, beyond its looks, by fighter and move.
const std::map<std::pair<int, std::string>, std::vector<Look>>& kept_figures() {
  using P = content::poses::Pose;
  static const std::map<std::pair<int, std::string>, std::vector<Look>> k = {
      // Ashtel's Amicade calls a present out of the sky; Tulvek's lays the present of his
      // second-table animation 33 before him; Vezi's flowers come up round the loser; Zavo's
      // present rises up the view and stays.
      {{3, "do_amicade"}, {{3, P::present}}},
      {{20, "do_amicade"}, {{20, P::present}}},
      {{26, "do_amicade"}, {{26, P::flower}}},
      {{31, "do_amicade"}, {{31, P::balloon_gift}}},
      // Quilla's balloons stay where they came up.
      {{1, "do_amicade"}, {{1, P::balloon}, {1, P::balloon_sway}}},
  };
  return k;
}

// Rows whose figures are still on their way when the move completes: Dunvar's Amicade sends
// thirteen passers-by across, the last one coming on about 250 ticks after the row starts and
// each deleted 80 ticks after it came on.
bool figures_still_passing(const FinishRow& r) {
  return r.fighter == 5 && r.action == "do_amicade";
}

// "" when no object the move made is left at its end showing a figure (the winner's or the
// loser's) other than the looks and kept figures the row names: no frozen double of either
// stays behind.
std::string figures_left(const Watch& w, const FinishRow& r) {
  if (figures_still_passing(r)) return "";
  std::set<u32> before;
  for (const ObjectSeen& o : w.first().objects) before.insert(o.addr);
  const FrameSeen& end = w.last();
  std::vector<Look> named;
  for (const auto* table : {&looks(), &kept_figures()})
    if (const auto k = table->find({r.fighter, r.action}); k != table->end())
      named.insert(named.end(), k->second.begin(), k->second.end());
  for (const ObjectSeen& o : end.objects) {
    if ((o.oflags2 & kInviso) || before.count(o.addr) || o.addr == end.side[0].obj ||
        o.addr == end.side[1].obj)
      continue;
    for (int ch : {r.fighter, static_cast<int>(kOpponent)})
      for (int pose = 0; pose < content::poses::kPoseCount; ++pose) {
        const auto P = static_cast<content::poses::Pose>(pose);
        if (o.oshape != content::anims::pose_frame(ch, P)) continue;
        if (std::none_of(named.begin(), named.end(),
                         [&](const Look& l) { return l.pic < 0 && l.bank == ch && l.pose == P; }))
          return "left at the end: fighter " + std::to_string(ch) + "'s figure in pose " +
                 std::to_string(pose) + " at " + std::to_string(o.x) + "," + std::to_string(o.y);
      }
  }
  return "";
}

// "" when every look of the row was shown, in order, by a visible object with its middle inside
// the camera's view and, when drawn from the loser's figure, in the loser's colours and with his
// object id (whose pictures the renderer draws it from); else the first missed (and where it was
// shown out of view or otherwise, if it was).
std::string looks_shown(const Watch& w, const FinishRow& r) {
  const auto k = looks().find({r.fighter, r.action});
  if (k == looks().end()) return "";
  std::size_t next = 0;
  std::string outside;
  for (const FrameSeen& f : w.frames())
    for (const ObjectSeen& o : f.objects) {
      if (next == k->second.size() || (o.oflags2 & kInviso)) continue;
      const Look& look = k->second[next];
      const u32 ref = look.pic >= 0
                          ? content::anims::pic_frame(look.bank, content::move_art::Pic(look.pic))
                          : content::anims::pose_frame(look.bank, look.pose);
      if (o.oshape != ref) continue;
      const i32 mx = (o.left() + o.right()) / 2, my = (o.top() + o.bottom()) / 2;
      // Whose colours and pictures: the loser's for his figure, the winner's for his pictures.
      const u32 side = look.pic >= 0 ? 0 : look.bank == kOpponent ? 1 : 2;
      i16 owner_oid = 0;
      for (const ObjectSeen& h : f.objects)
        if (side < 2 && h.addr == f.side[side].obj) owner_oid = h.oid;
      if (side < 2 && (o.opal != f.side[side].opal || o.oid != owner_oid)) {
        if (outside.empty())
          outside = ", shown in palette " + std::to_string(o.opal) + " with object id " +
                    std::to_string(o.oid) + ", his are " + std::to_string(f.side[side].opal) +
                    " and " + std::to_string(owner_oid);
      } else if (mx >= f.view_x && mx < f.view_x + kViewW && my >= f.view_y &&
                 my < f.view_y + kViewH) {
        ++next;
        outside.clear();
      } else if (outside.empty()) {
        outside = ", shown at " + std::to_string(mx) + "," + std::to_string(my) +
                  " with the view at " + std::to_string(f.view_x) + "," + std::to_string(f.view_y);
      }
    }
  // And every picture of the winner's small group these moves show is in his colours (as he
  // wears them then, or his own as he came in: some flash him in another).
  namespace mf = data::manifest;
  const u32 small = static_cast<u32>(mf::kIdTable[static_cast<size_t>(r.fighter)]) << 24 |
                    static_cast<u32>(mf::kSmallGroup) << 16;
  const i16 own = w.frames().front().side[0].opal;
  for (const FrameSeen& f : w.frames())
    for (const ObjectSeen& o : f.objects)
      if (!(o.oflags2 & kInviso) && (o.oshape & 0xFFFF0000u) == small && o.opal != f.side[0].opal &&
          o.opal != own)
        return "his picture " + std::to_string(o.oshape & 0xFFFF) + " shown in palette " +
               std::to_string(o.opal) + ", his is " + std::to_string(f.side[0].opal);
  if (next == k->second.size()) return "";
  const Look& missed = k->second[next];
  return "never showed " + std::string(missed.pic >= 0 ? "picture " : "pose ") +
         std::to_string(missed.pic >= 0 ? missed.pic : static_cast<int>(missed.pose)) +
         " of bank " + std::to_string(missed.bank) + " in view (look " + std::to_string(next + 1) +
         " of " + std::to_string(k->second.size()) + outside + ")";
}

// The friendly acts the winners play on their own objects, by fighter: each step a pose of his
// bank shown for `ticks` ticks (0: held to the case's end; -1: the last step checked, what he
// shows after it is another sequence's), in order.
struct ActStep {
  content::poses::Pose pose;
  int ticks;
};
const std::map<int, std::vector<ActStep>>& acts() {
  using P = content::poses::Pose;
  static const std::map<int, std::vector<ActStep>> k = {
      // Tavro: the present hidden behind his back, then held out to the loser (at 5 ticks).
      {0, {{P::gift_hide, 15}, {P::gift_offer, 0}}},
      // Morv's wave: the raised hand held 32 ticks, then waved at 3.
      {2,
       {{P::wave_a, 32},
        {P::wave_b, 3},
        {P::wave_a, 3},
        {P::wave_b, 3},
        {P::wave_a, 3},
        {P::wave_b, 3},
        {P::wave_a, 0}}},
      // Ashtel gathers a spell at his belly and throws it up to the sky, his arms held high while
      // the present comes down.
      {3, {{P::charge, 5}, {P::cast, 5}, {P::rise_cast, 5}, {P::victory, 0}}},
      // Halvor blows a kiss, its heart flying to the loser.
      {4, {{P::kiss_blow, 0}}},
      // Dunvar's salute, held while the passers-by come, then his bow.
      {5, {{P::salute, 79}, {P::bow, 0}}},
      // Vaelis juggles, drops the thing, and bows.
      {6, {{P::push, 5}, {P::uppercut, 5}, {P::stance, 16}, {P::bow, 0}}},
      // Ferrox calls up his trick, held while it plays, then bows.
      {7, {{P::cast, 80}, {P::rise_cast, 5}, {P::bow, 0}}},
      // Belvane waves at 5.
      {8, {{P::wave_a, 5}, {P::wave_b, 5}, {P::wave_a, 5}, {P::wave_b, 5}, {P::wave_a, 0}}},
      // Dorin Vey waves to the vehicle, then twice more.
      {9,
       {{P::wave_a, 4},
        {P::wave_b, 100},
        {P::wave_a, 4},
        {P::wave_b, 52},
        {P::wave_a, 8},
        {P::wave_b, 0}}},
      // Skarn salutes.
      {10, {{P::salute, 0}}},
      // Wendo Pello raises his arms to the trick overhead, cheers and bows.
      {13, {{P::rise_cast, 5}, {P::cast, 42}, {P::victory, 15}, {P::bow, 5}, {P::stance, 0}}},
      // Rodav waves, holds out a present from his open chest, and bows.
      {14, {{P::wave_a, 5}, {P::wave_b, 5}, {P::gift_offer, 26}, {P::bow, 5}, {P::stance, -1}}},
      // Grisk bowls from a crouch at 5, the ball rolling off as he stands.
      {23,
       {{P::throw_windup, 5},
        {P::duck_half, 5},
        {P::duck_punch, 10},
        {P::duck_half, 5},
        {P::stance, -1}}},
      // Irrath bows, then waves.
      {11, {{P::bow, 10}, {P::wave_a, 5}, {P::wave_b, 5}, {P::wave_a, 0}}},
      // The acts of the second tables: a wave and a jump for joy, then a bow. Zare jumps for joy
      // on and on; Zophira's thunderclap comes before her bow; Tulvek's loser hovers away, Vezi's
      // flowers come up, Zorrin's words flash and Zavo's present rises after theirs.
      {16, {{P::wave_a, 4}, {P::wave_b, 4}, {P::wave_a, -1}}},
      {17,
       {{P::wave_a, 5},
        {P::wave_b, 5},
        {P::wave_a, 5},
        {P::victory, 101},
        {P::bow, 8},
        {P::stance, 0}}},
      {20, {{P::wave_a, 5}, {P::wave_b, 5}, {P::wave_a, 5}, {P::victory, -1}}},
      {26, {{P::wave_a, 5}, {P::wave_b, 5}, {P::wave_a, 5}, {P::victory, 0}}},
      {28, {{P::wave_a, 4}, {P::wave_b, 4}, {P::wave_a, 4}, {P::victory, -1}}},
      {29,
       {{P::wave_a, 5},
        {P::wave_b, 5},
        {P::wave_a, 5},
        {P::victory, 29},
        {P::bow, 16},
        {P::stance, 0}}},
      {31, {{P::wave_a, 5}, {P::wave_b, 5}, {P::wave_a, 5}, {P::victory, -1}}},
      {33, {{P::wave_a, 8}, {P::wave_b, 8}, {P::wave_a, 8}, {P::victory, 0}}},
      {34,
       {{P::wave_a, 5},
        {P::wave_b, 5},
        {P::wave_a, 5},
        {P::victory, 5},
        {P::bow, 10},
        {P::stance, 0}}},
  };
  return k;
}

// "" when the winner of an Amicade row with an act shows its steps on his own object, in order,
// each for its ticks and the last to the end; and a thing the act holds out (the present, the
// heart) lies ahead of him towards the loser, between the two, at his chest's height.
std::string acts_shown(const Watch& w, const FinishRow& r) {
  if (r.action != "do_amicade") return "";
  const auto k = acts().find(r.fighter);
  if (k == acts().end()) return "";
  namespace mf = data::manifest;
  const mf::FrameGroup& g = mf::kFighterArt.groups[0];
  const std::vector<ActStep>& steps = k->second;
  std::size_t next = 0;
  u16 since = 0;
  u32 prev = 0;
  for (const FrameSeen& f : w.frames()) {
    const ObjectSeen* me = nullptr;
    for (const ObjectSeen& o : f.objects)
      if (o.addr == f.side[0].obj) me = &o;
    if (!me) continue;
    const u32 shape = me->oshape;
    if (next == steps.size() && steps.back().ticks < 0) break;
    if (next < steps.size() && shape == content::anims::pose_frame(r.fighter, steps[next].pose)) {
      if (shape != prev) {
        // The step before it, if timed, lasted its ticks.
        if (next > 0 && steps[next - 1].ticks &&
            static_cast<u16>(f.tick - since) != steps[next - 1].ticks)
          return "pose " + std::to_string(int(steps[next - 1].pose)) + " shown " +
                 std::to_string(static_cast<u16>(f.tick - since)) + " ticks, not " +
                 std::to_string(steps[next - 1].ticks);
        since = f.tick;
        ++next;
      }
    } else if (next > 0 && shape != prev &&
               shape != content::anims::pose_frame(r.fighter, steps[next - 1].pose)) {
      return "after pose " + std::to_string(int(steps[next - 1].pose)) + " he showed frame " +
             std::to_string(shape & 0xFFFF) + (next < steps.size() ? ", not the next step" : "");
    }
    prev = shape;
    const std::optional<tools::datagen::ActThing> th =
        next ? tools::datagen::act_thing(steps[next - 1].pose, g.width, g.height) : std::nullopt;
    if (th && shape == content::anims::pose_frame(r.fighter, steps[next - 1].pose) &&
        (th->kind == tools::datagen::ActThing::Kind::present ||
         th->kind == tools::datagen::ActThing::Kind::heart)) {
      const tools::datagen::Pt mid{(th->left + th->right) / 2, (th->top + th->bottom) / 2};
      const tools::datagen::Pt at =
          tools::datagen::world_offset(mid, steps[next - 1].pose, g.width, g.height,
                                       content::characters::kTable[size_t(r.fighter)].ground);
      const bool left = f.side[1].x < f.side[0].x;
      if (left != f.side[0].faces_left) return "he holds it out facing away from the loser";
      const i32 x = f.side[0].x + (left ? -at.x : at.x);
      const i32 lo = std::min(f.side[0].x, f.side[1].x), hi = std::max(f.side[0].x, f.side[1].x);
      if (x <= lo || x >= hi || at.x < 16)
        return "the thing held out at x " + std::to_string(x) + ", not between him (" +
               std::to_string(f.side[0].x) + ") and the loser (" + std::to_string(f.side[1].x) +
               ")";
      // Above his soles (his point stands his ground offset over them): at his chest's height.
      const i32 up = content::characters::kTable[size_t(r.fighter)].ground - at.y;
      if (up < 48 || up > 112)
        return "the thing held " + std::to_string(up) + " px above his soles";
    }
  }
  if (next < steps.size())
    return "never showed pose " + std::to_string(int(steps[next].pose)) + " (act step " +
           std::to_string(next + 1) + " of " + std::to_string(steps.size()) + ")";
  return "";
}

// "" when the loser an Amicade leaves untouched (all but fighters 18-21's) stands where he stood
// as the move began, from its start (`from`) to the case's end: the act's things are lined up on
// him, never he on them.
std::string untouched_loser_stays(const Watch& w, const FinishRow& r, u32 from) {
  if (r.action != "do_amicade" || (r.fighter >= 18 && r.fighter <= 21) || from >= w.count())
    return "";
  const FrameSeen& first = w.frames()[from];
  for (u32 i = from; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    if (f.side[1].obj != first.side[1].obj || std::abs(f.side[1].x - first.side[1].x) > 2)
      return "the loser moved from x " + std::to_string(first.side[1].x) + " to " +
             std::to_string(f.side[1].x) + " at tick " + std::to_string(f.tick);
  }
  return "";
}

// The pictures of the fighters' pose group the renderer leaves undrawn, frame by frame: it decodes
// each into the texture area of the player its object id names, where the group has two regions.
// An object keeps the region it holds while it is drawn each frame; one showing the picture a
// region holds shares that region when its holder drew it this frame or shows it this frame,
// whether it comes before or after; any other takes a free region, or is not drawn.
std::vector<std::set<u32>> pose_pictures_undrawn(const Watch& w) {
  std::vector<std::set<u32>> out;
  std::array<std::array<u32, 2>, 2> owner{};  // [area][region]: the object holding it
  std::array<std::array<u32, 2>, 2> held{};   // [area][region]: the picture decoded into it
  for (const FrameSeen& f : w.frames()) {
    std::set<u32>& undrawn = out.emplace_back();
    std::map<u32, u32> shows;  // the picture each listed object shows this frame
    for (const ObjectSeen& o : f.objects) shows[o.addr] = o.oshape;
    std::array<std::array<u32, 2>, 2> shape{};  // the picture each region drew this frame (0: none)
    for (const ObjectSeen& o : f.objects) {
      const int area = render::GetPlayer(o.oid);
      if ((o.oflags2 & kInviso) || area < 0 || (o.oshape >> 16 & 0xFF) != 0 ||
          (o.osag & data::kImageResidentBit))
        continue;
      std::array<u32, 2>& own = owner[size_t(area)];
      std::array<u32, 2>& drew = shape[size_t(area)];
      std::array<u32, 2>& in = held[size_t(area)];
      int r = own[0] == o.addr ? 0 : own[1] == o.addr ? 1 : -1;
      auto shares = [&](std::size_t x) {
        if (!own[x] || in[x] != o.oshape) return false;
        const auto s = shows.find(own[x]);
        return drew[x] == o.oshape || (s != shows.end() && s->second == o.oshape);
      };
      if (r < 0 && (shares(0) || shares(1))) continue;
      if (r < 0) r = !own[0] ? 0 : !own[1] ? 1 : -1;
      if (r < 0) {
        undrawn.insert(o.addr);
        continue;
      }
      own[size_t(r)] = o.addr;
      drew[size_t(r)] = o.oshape;
      in[size_t(r)] = o.oshape;
    }
    for (std::size_t a = 0; a < 2; ++a)
      for (std::size_t r = 0; r < 2; ++r)
        if (!shape[a][r]) owner[a][r] = 0;
  }
  return out;
}

// The things the friendly acts bring on, by fighter: each shown by an object other than the
// fighters' own in one of its frames (poses of the winner's bank), drawn at the bottom middle of
// its frame `half` texels either side and `tall` rows high. For at least `ticks` ticks some object
// shows it wholly inside the picture and in front of every picture but the act's own things.
struct ActThingSeen {
  const char* name;
  std::vector<content::poses::Pose> frames;
  i32 half, tall;
  int ticks;
};
const std::map<int, std::vector<ActThingSeen>>& act_things_seen() {
  using P = content::poses::Pose;
  static const std::map<int, std::vector<ActThingSeen>> k = {
      // Ashtel's present falls out of the sky and lies there while his words show.
      {3, {{"the present", {P::present}, 36, 48, 64}}},
      // Dorin Vey's little car drives across the view, and the balloon he lets go flies off out
      // of its top.
      {9,
       {{"the car", {P::car, P::car_roll}, 48, 52, 40},
        {"the balloon let go", {P::balloon}, 18, 96, 8}}},
      // Grisk's toy blocks stand as pins till his bowling ball rolls into them.
      {23,
       {{"the toy blocks", {P::toy_block}, 20, 40, 100},
        {"the bowling ball", {P::bowling_ball}, 20, 40, 24}}},
      // Vezi's flowers come up round the loser and stay.
      {26, {{"the flowers", {P::flower_bud, P::flower}, 12, 40, 60}}},
  };
  return k;
}

// "" when every thing of the row's friendly act was seen as act_things_seen() asks.
std::string act_things_shown(const Watch& w, const FinishRow& r) {
  if (r.action != "do_amicade") return "";
  const auto k = act_things_seen().find(r.fighter);
  if (k == act_things_seen().end()) return "";
  const std::vector<std::set<u32>> undrawn = pose_pictures_undrawn(w);
  std::set<u32> own;
  for (const ActThingSeen& t : k->second)
    for (const content::poses::Pose p : t.frames)
      own.insert(content::anims::pose_frame(r.fighter, p));
  for (const ActThingSeen& t : k->second) {
    std::set<u32> refs;
    for (const content::poses::Pose p : t.frames)
      refs.insert(content::anims::pose_frame(r.fighter, p));
    int good = 0, shown = 0;
    std::string why;
    for (std::size_t frame = 0; frame < w.count(); ++frame) {
      const FrameSeen& f = w.frames()[frame];
      bool seen = false;
      for (std::size_t i = 0; i < f.objects.size() && !seen; ++i) {
        const ObjectSeen& o = f.objects[i];
        if ((o.oflags2 & kInviso) || !refs.count(o.oshape) || o.addr == f.side[0].obj ||
            o.addr == f.side[1].obj)
          continue;
        ++shown;
        const ObjectSeen::Box b = o.on_screen(f.view_x, f.view_y);
        const i32 mid = (b.left + b.right) / 2;
        const ObjectSeen::Box th{mid - t.half, b.bottom - t.tall, mid + t.half, b.bottom};
        if (th.left < 0 || th.right > kPictureW || th.top < 0 || th.bottom > kPictureH) {
          why = "drawn at " + std::to_string(th.left) + ".." + std::to_string(th.right) + " x " +
                std::to_string(th.top) + ".." + std::to_string(th.bottom) + " of the picture";
          continue;
        }
        if (undrawn[frame].count(o.addr)) {
          why = "no pose region left for it in player " +
                std::to_string(render::GetPlayer(o.oid) + 1) + "'s pictures";
          continue;
        }
        const i32 cx = mid, cy = (th.top + th.bottom) / 2;
        const ObjectSeen* over = nullptr;
        for (std::size_t j = i + 1; j < f.objects.size() && !over; ++j) {
          const ObjectSeen& q = f.objects[j];
          if ((q.oflags2 & kInviso) || own.count(q.oshape)) continue;
          const ObjectSeen::Box c = q.on_screen(f.view_x, f.view_y);
          if (cx >= c.left && cx < c.right && cy >= c.top && cy < c.bottom) over = &q;
        }
        if (over) {
          why = "behind frame " + std::to_string(over->oshape) + " at depth " +
                std::to_string(over->ozval);
          continue;
        }
        seen = true;
      }
      good += seen;
    }
    if (good < t.ticks)
      return std::string(t.name) + " seen in view and in front " + std::to_string(good) +
             " ticks, not " + std::to_string(t.ticks) + " (shown " + std::to_string(shown) +
             " times" + (why.empty() ? "" : "; last " + why) + ")";
  }
  return "";
}

// Zavivar's second: the great mouth shuts over the loser. In the last frame he shows before he is
// gone the mouth shows its bite, and his figure (the joints of his pose, a head's width round
// them) lies within its shut jaws (their box in its picture, laid from the mouth's anchor as the
// renderer lays it). "" when it does.
std::string bite_covers(const Watch& w, const FinishRow& r) {
  if (r.fighter != 19 || r.action != "do_grimtide_2") return "";
  const u32 bite = content::anims::mouth_frame(19, content::mouth::bitten);
  std::optional<std::pair<ObjectSeen, ObjectSeen>> last;  // the mouth and the loser
  for (const FrameSeen& f : w.frames()) {
    const ObjectSeen *mouth = nullptr, *him = nullptr;
    for (const ObjectSeen& o : f.objects)
      if (!(o.oflags2 & kInviso)) {
        if (o.oshape == bite) mouth = &o;
        if (o.addr == f.side[1].obj) him = &o;
      }
    if (him && him->oshape == bite) return "the loser's own object shows the mouth's bite";
    if (him && mouth) last = std::pair{*mouth, *him};
  }
  if (!last) return "the mouth never showed its bite over the loser";
  const auto& [mouth, him] = *last;
  const i32 pose = static_cast<i32>(((him.oshape & 0xFFFF) - 4) / 10);
  if ((him.oshape >> 16 & 0xFF) != 0 || pose >= content::poses::kPoseCount)
    return "the loser shows no pose under the bite (frame " + std::to_string(him.oshape) + ")";
  // A texel box of a frame into the world, mirrored about the anchor when the frame is flipped.
  auto world = [](const ObjectSeen& o, i32 l, i32 t, i32 rt, i32 b) {
    const WorldBox f = world_frame(o);
    auto across = [](i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0x14000) >> 16); };
    auto down = [](i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0x12D2D) >> 16); };
    const bool flip = (o.oflags & kFlipX) != 0;
    return WorldBox{flip ? f.right - across(rt + 1) : f.left + across(l), f.top + down(t),
                    flip ? f.right - across(l) : f.left + across(rt + 1), f.top + down(b + 1)};
  };
  const tools::datagen::Skeleton k =
      tools::datagen::pose_skeleton(content::poses::Pose(pose), him.w, him.h);
  i32 l = him.w, t = him.h, rt = 0, b = 0;
  for (const tools::datagen::Pt p :
       {k.head, k.neck, k.chest, k.pelvis, k.front_shoulder, k.front_elbow, k.front_hand,
        k.back_shoulder, k.back_elbow, k.back_hand, k.front_hip, k.front_knee, k.front_foot,
        k.back_hip, k.back_knee, k.back_foot})
    l = std::min(l, p.x), rt = std::max(rt, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
  const i32 head = him.h / 12 + 1;
  const WorldBox figure =
      world(him, l - head, t - head, rt + head, std::min<i32>(b + 2, him.h - 1));
  const content::mouth::Box& j = content::mouth::kBiteBox;
  const WorldBox jaws = world(mouth, j.left, j.top, j.right, j.bottom);
  if (figure.left >= jaws.left && figure.right <= jaws.right && figure.top >= jaws.top &&
      figure.bottom <= jaws.bottom)
    return "";
  auto text = [](const WorldBox& x) {
    return std::to_string(x.left) + ".." + std::to_string(x.right) + " x " + std::to_string(x.top) +
           ".." + std::to_string(x.bottom);
  };
  return "the bite's jaws " + text(jaws) + " leave out the loser's figure " + text(figure);
}

// Dizoroda's second: his breath of fire leaves his mouth. The first flame it shows (laid 8 px
// behind his point, as his short tongue) burns from his mouth forward: its picture's back edge
// lies 0-20 px ahead of his point, in his facing. "" when it does.
std::string breath_from_mouth(const Watch& w, const FinishRow& r) {
  if (r.fighter != 18 || r.action != "do_grimtide_2") return "";
  const u32 flame = content::anims::pic_frame(18, content::move_art::Pic::flame_b);
  for (const FrameSeen& f : w.frames())
    for (const ObjectSeen& o : f.objects) {
      if (o.oshape != flame || (o.oflags2 & kInviso) || o.addr == f.side[0].obj) continue;
      const WorldBox b = world_frame(o);
      const i32 back = f.side[0].faces_left ? f.side[0].x - b.right : b.left - f.side[0].x;
      if (back >= 0 && back <= 20) return "";
      return "the breath's first flame starts " + std::to_string(back) +
             " px ahead of his point, not at his mouth (0-20)";
    }
  return "the breath never showed its flame";
}

// Tavro's first: the red victim smokes, a stream of puffs (sparks, object id 0x19) drawn round
// him while he shakes. "" when at least 10 show.
std::string victim_smokes(const Watch& w, const FinishRow& r) {
  if (r.fighter != 0 || r.action != "do_grimtide_1") return "";
  std::set<u32> puffs;
  for (const FrameSeen& f : w.frames())
    for (const ObjectSeen& o : f.objects)
      if (o.oid == 0x19 && !(o.oflags2 & kInviso) && std::abs(o.x - f.side[1].x) <= 64)
        puffs.insert(o.addr);
  return puffs.size() >= 10
             ? ""
             : "the red victim smoked " + std::to_string(puffs.size()) + " puffs, not 10 or more";
}

// Rows whose scene takes every process the pool holds, as their moves expect: Zophira's first
// throws 80 knives in 80 ticks, each its own process (a full pool drops a knife).
bool fills_the_process_pool(const FinishRow& r) {
  return r.fighter == 17 && r.action == "do_grimtide_1";
}

// Every frame the move shows on the loser's own object once it holds him (until the object leaves
// the list, its record free for another): a frame of his figure's art or the winner's (whose
// pictures some moves lay on him). "" when each is.
std::string loser_frames_drawn(const Watch& w, u32 input_end, const std::vector<FinishSeen>& extra,
                               int winner) {
  namespace mf = data::manifest;
  const int his = mf::kIdTable[kOpponent], mine = mf::kIdTable[static_cast<size_t>(winner)];
  for (std::size_t i = 0; i < extra.size() && input_end + i < w.count(); ++i) {
    if (!(extra[i].flags[1] & kFlagTakenOver)) continue;
    const FrameSeen& f = w.frames()[input_end + i];
    if (std::none_of(f.objects.begin(), f.objects.end(),
                     [&f](const ObjectSeen& o) { return o.addr == f.side[1].obj; }))
      break;
    for (const ObjectSeen& o : f.objects)
      if (o.addr == f.side[1].obj && !(o.oflags2 & kInviso) && !figure_frame(o.oshape, his, mine)) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "the loser shows frame %08x at frame %u, no frame of either figure", o.oshape,
                      f.frame);
        return text;
      }
  }
  return "";
}

// Every picture of either fighter's art shown from the move's start (`from`) on wears one of the
// palettes a fighter's bank holds (0-30: his looks, the other looks of his bank's fighters, the
// frozen, black, white and disguise looks), never a number read from where none is written.
// Boxes of one colour have no palette. "" when each does.
std::string art_in_fighter_palettes(const Watch& w, u32 from, int winner) {
  namespace mf = data::manifest;
  const int mine = mf::kIdTable[static_cast<size_t>(winner)], his = mf::kIdTable[kOpponent];
  for (u32 i = from; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    for (const ObjectSeen& o : f.objects) {
      const int b = static_cast<int>(o.oshape >> 24 & 63);
      if ((o.oflags2 & kInviso) || (o.oflags & 0x08) || (b != mine && b != his)) continue;
      if (o.opal < 0 || o.opal >= 31) {
        char text[160];
        std::snprintf(
            text, sizeof text,
            "frame %u: picture %08x of bank %d in palette %d, the fighters' are %d and %d", f.frame,
            o.oshape, b, o.opal, f.side[0].opal, f.side[1].opal);
        return text;
      }
    }
  }
  return "";
}

std::string frame_dir() {
  const char* d = std::getenv("VZ_CENSUS_SHOTS");
  return d ? d : "";
}

// The loser's pieces as last seen: each upside down, its lowest row on its level (the first at
// ground_y + 8, each next one the previous less the gap between the two pieces' tops as they were
// cut), inside the camera's view. "" when they are.
std::string stacked_pieces(const Watch& w, const std::vector<FinishSeen>& extra) {
  std::size_t cut = 0;
  while (cut < extra.size() && extra[cut].pieces.empty()) ++cut;
  if (cut == extra.size()) return "no piece was cut";
  const std::vector<PieceSeen>& first = extra[cut].pieces;
  const std::vector<PieceSeen>& end = extra.back().pieces;
  if (end.size() != first.size())
    return std::to_string(end.size()) + " pieces at the end, " + std::to_string(first.size()) +
           " cut";
  const FrameSeen& f = w.last();
  i32 level = f.ground_y + 8;
  std::string out;
  for (std::size_t k = 0; k < end.size(); ++k) {
    const PieceSeen& p = end[k];
    char text[200];
    // Nothing above the view's top; the lowest row may sink into the floor below the view.
    const bool inside = p.top >= f.view_y && p.top < f.view_y + kViewH;
    if (!p.upside_down || std::abs(p.bottom - level) > 3 || !inside) {
      std::snprintf(text, sizeof text, "piece %zu %s, rows %d..%d, its level %d, view %d..%d; ", k,
                    p.upside_down ? "upside down" : "upright", p.top, p.bottom, level, f.view_y,
                    f.view_y + kViewH);
      out += text;
    }
    // The frame of the cut shows the pieces where they were cut: their flight moves them from
    // the next frame on.
    if (k + 1 < end.size()) level -= std::abs(first[k + 1].top - first[k].top);
  }
  return out;
}

// The objects the winner makes for the move (his object id; not his own object nor his slave)
// stand within 48 px of the loser while the loser shows. `from`: the case's first frame. "" when
// they do.
std::string made_on_loser(const Watch& w, const std::vector<FinishSeen>& extra, u32 from) {
  std::set<u32> before;
  for (const ObjectSeen& o : w.frames()[from - 1].objects) before.insert(o.addr);
  for (std::size_t i = 0; i < extra.size() && from + i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[from + i];
    if (!f.side[0].present || !f.side[1].present || (f.side[1].oflags2 & kInviso)) continue;
    i16 oid = 0;
    for (const ObjectSeen& o : f.objects)
      if (o.addr == f.side[0].obj) oid = o.oid;
    for (const ObjectSeen& o : f.objects) {
      if (before.count(o.addr) || o.addr == f.side[0].obj || o.addr == extra[i].slave[0] ||
          o.oid != oid || (o.oflags2 & kInviso))
        continue;
      if (std::abs(o.x - f.side[1].x) > 48)
        return "frame " + std::to_string(f.frame) + ": an object of his at x " +
               std::to_string(o.x) + ", the loser at " + std::to_string(f.side[1].x);
    }
  }
  return "";
}

// Fighter `side`'s picture at the end: its bottom row on the ground line (within 3 rows), which
// lies at the view's bottom (a standing fighter's feet reach a row or two past it). "" when it is.
std::string picture_grounded(const FrameSeen& f, u32 side) {
  const u32 o = player(side).obj.get();
  if (!o) return side ? "no loser" : "no winner";
  const DispObj& d = obj(o);
  const i32 scale = d.oscale == kUnscaled ? 256 : static_cast<i32>(d.oscale >> 16 & 0xFFFF);
  // Picture rows: the object's y shown at 0.85, less the frame's anchor, then its scaled rows.
  auto rows = [](i32 world) { return static_cast<i32>((static_cast<i64>(world) * 0xD999) >> 16); };
  const i32 bottom = rows(obj_y(d)) - d.oanioffy + d.osizey * scale / 256;
  const i32 ground = rows(f.ground_y), view_bottom = rows(f.view_y + kViewH);
  // On an arena whose ground line lies below the view's bottom, the ground line is the bound.
  if (std::abs(bottom - ground) <= 3 && bottom <= std::max(view_bottom, ground) + 3) return "";
  return "his picture's bottom row at " + std::to_string(bottom) + ", the ground line at " +
         std::to_string(ground) + ", the view's bottom at " + std::to_string(view_bottom);
}

// The frame from `from` on where the loser's picture is lifted highest: there its lowest row lies
// within 4 picture rows of the winner's highest row and its point within 24 px of his across. ""
// when it does.
std::string held_on_top(const Watch& w, u32 from) {
  // Picture rows: the object's y shown at 0.85, less the frame's anchor (unscaled pictures).
  auto top = [](const ObjectSeen& o) {
    return static_cast<i32>((static_cast<i64>(o.y) * 0xD999) >> 16) - o.aniy;
  };
  const ObjectSeen *winner = nullptr, *loser = nullptr;
  for (u32 i = from; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    const ObjectSeen *a = nullptr, *b = nullptr;
    for (const ObjectSeen& o : f.objects) {
      if (o.addr == f.side[0].obj && !(o.oflags2 & kInviso)) a = &o;
      if (o.addr == f.side[1].obj && !(o.oflags2 & kInviso)) b = &o;
    }
    if (a && b && (!loser || top(*b) + b->h < top(*loser) + loser->h)) winner = a, loser = b;
  }
  if (!loser) return "the two were never shown together";
  const i32 foot = top(*loser) + loser->h, tips = top(*winner);
  if (std::abs(foot - tips) <= 4 && std::abs(loser->x - winner->x) <= 24) return "";
  return "lifted highest, his lowest row at " + std::to_string(foot) + " and x " +
         std::to_string(loser->x) + ", the winner's highest row at " + std::to_string(tips) +
         " and x " + std::to_string(winner->x);
}

// Every frame from `from` on that draws the winner scaled: his drawn picture's middle column
// stays within 3 px of where the first such frame drew it. "" when it does.
std::string grows_in_place(const Watch& w, u32 from) {
  i32 first = 0, lo = 0, hi = 0;
  u32 scaled = 0;
  for (u32 i = from; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    for (const ObjectSeen& o : f.objects) {
      if (o.addr != f.side[0].obj || o.oscale == kUnscaled || (o.oflags2 & kInviso)) continue;
      const ObjectSeen::Box b = o.on_screen(f.view_x, f.view_y);
      const i32 middle = (b.left + b.right) / 2 + ((f.view_x * 0xCCCC) >> 16);
      if (!scaled++) first = lo = hi = middle;
      lo = std::min(lo, middle), hi = std::max(hi, middle);
    }
  }
  if (!scaled) return "never drawn scaled";
  if (first - lo <= 3 && hi - first <= 3) return "";
  return "drawn scaled in " + std::to_string(scaled) + " frames, his middle column from " +
         std::to_string(lo - first) + " to " + std::to_string(hi - first) +
         " px off the first one's";
}

// The present Ashtel's Amicade calls out of the sky: it falls straight down (every frame that shows
// it at one x) and comes to rest with its lowest row on the ground line (within 3 rows). Where it
// lies against the fighters and the picture's sides present_clear() judges. "" when it does.
std::string present_falls_straight(const Watch& w, u32 from) {
  const u32 ref = content::anims::pose_frame(3, content::poses::Pose::present);
  const ObjectSeen* last = nullptr;
  const FrameSeen* at = nullptr;
  std::set<i32> xs;
  for (u32 i = from; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    for (const ObjectSeen& o : f.objects)
      if (o.oshape == ref && o.addr != f.side[0].obj && !(o.oflags2 & kInviso))
        last = &o, at = &f, xs.insert(o.x);
  }
  if (!last) return "no falling present";
  auto rows = [](i32 world) { return static_cast<i32>((static_cast<i64>(world) * 0xD999) >> 16); };
  const i32 bottom = rows(last->y) - last->aniy + last->h, ground = rows(at->ground_y);
  if (xs.size() == 1 && std::abs(bottom - ground) <= 3) return "";
  return "the falling present shown at " + std::to_string(xs.size()) +
         " places across, its lowest row at rest at " + std::to_string(bottom) +
         ", the ground line at " + std::to_string(ground);
}

// Fighter `side`'s own picture in `f`: hidden, or inside the camera's view. "" when it is.
std::string shown_in_view(const FrameSeen& f, u32 side) {
  for (const ObjectSeen& o : f.objects) {
    if (o.addr != f.side[side].obj || (o.oflags2 & kInviso)) continue;
    const bool across = o.right() > f.view_x && o.left() < f.view_x + kViewW;
    const bool upright = o.bottom() > f.view_y && o.top() < f.view_y + kViewH;
    if (!across || !upright)
      return "his picture at " + std::to_string(o.x) + "," + std::to_string(o.y) + " (" +
             std::to_string(o.left()) + ".." + std::to_string(o.right()) + " x " +
             std::to_string(o.top()) + ".." + std::to_string(o.bottom()) +
             ") outside the view at " + std::to_string(f.view_x) + "," + std::to_string(f.view_y);
  }
  return "";
}

// The frame every kind of finishing move keeps around its script, read from the first frame that
// shows the kind (`from`) on: f_final_act holds the kind (the stage finish leaves it at 0); the
// tone holds the game state at 0 for 45 ticks and gives it back (no tone for kinds 4 and 5); the
// background darkens 8 a tick to -64 and stays there (kinds 2 and 5 leave it lit); in a
// two-fighter match nothing is loaded again. "" when it holds, else what was seen.
std::string frame_of_kind(const Watch& w, u32 from, i16 kind, bool lit_again = false) {
  const std::vector<FrameSeen>& fs = w.frames();
  // The Ravagix chain records its kind as it starts; its frame begins once its buttons are
  // complete (f_final_act 6 from then).
  while (kind == 6 && from < fs.size() && fs[from].final_act != 6 && fs[from].f_death > 0) ++from;
  if (from >= fs.size() || fs[from].f_death <= 0)
    return kind == 6 ? "f_final_act never 6" : "no frame shows the kind";
  std::string out;
  const i16 act = kind == 2 ? 0 : kind;
  for (u32 i = from; i < fs.size() && fs[i].f_death > 0; ++i)
    if (fs[i].final_act != act) {
      out +=
          "f_final_act " + std::to_string(fs[i].final_act) + ", not " + std::to_string(act) + "; ";
      break;
    }
  // The tone: the first run of state 0 within 8 frames of the kind.
  u32 t = from;
  while (t < fs.size() && t < from + 8 && fs[t].gstate != 0) ++t;
  u32 run = 0;
  while (t + run < fs.size() && fs[t + run].gstate == 0) ++run;
  const bool tone = kind != 4 && kind != 5;
  // A move complete sooner hands the state to the round's end, which takes it from the tone.
  bool done = false;
  for (u32 i = t; i < fs.size() && i <= t + run; ++i) done = done || fs[i].f_death == -1;
  const bool early = done && run < 45;
  // The stage death takes the state (0x11) for its own.
  const bool stage = t + run < fs.size() && fs[t + run].gstate == 0x11 && kind == 2;
  if (tone && run != 45 && !early && !stage)
    out += "the tone held state 0 for " + std::to_string(run) + " frames, not 45; ";
  const i16 before = t ? fs[t - 1].gstate : w.first().gstate;
  if (tone && !done && t + run < fs.size() && fs[t + run].gstate != before &&
      fs[t + run].gstate != 0x11)
    out += "state " + std::to_string(fs[t + run].gstate) + " after the tone, not " +
           std::to_string(before) + "; ";
  if (!tone && run) out += "state 0 for " + std::to_string(run) + " frames, no tone asked; ";
  // The fade: -8, -16 .. -64 on consecutive frames, then -64 while the move lasts.
  const bool fade = kind != 2 && kind != 5;
  std::vector<i16> ramp;
  u32 end = from;
  for (; end < fs.size() && fs[end].f_death > 0; ++end)
    if (fs[end].brightness != (ramp.empty() ? 0 : ramp.back())) ramp.push_back(fs[end].brightness);
  const std::vector<i16> expected = {-8, -16, -24, -32, -40, -48, -56, -64};
  // A scene of the script's own may light the arena again once it is dark.
  if (lit_again && ramp.size() > expected.size() && ramp[expected.size()] == 0)
    ramp.resize(expected.size());
  if (fade && ramp != expected) {
    out += "brightness went";
    for (i16 b : ramp) out += " " + std::to_string(b);
    out += ", not -8 .. -64; ";
  }
  if (!fade && !ramp.empty()) out += "the arena darkened to " + std::to_string(ramp.back()) + "; ";
  // With a third or fourth fighter in the match, whose art on screen holds no finishing frames,
  // kinds 1, 3 and 4 load both fighters again with their finishing art; otherwise nothing loads.
  bool reloaded = false;
  for (u32 i = from; i < fs.size(); ++i) reloaded = reloaded || fs[i].recycle_reload != 0;
  const bool reloads = (fighter_ids.get(2) != -1 || fighter_ids.get(3) != -1) &&
                       (kind == 1 || kind == 3 || kind == 4);
  if (reloaded && !reloads) out += "the fighters were loaded again; ";
  if (!reloaded && reloads) out += "the fighters were not loaded again; ";
  return out;
}

// Fighter `side`'s process entered routine `name` or slept in it in some frame of the case.
bool wore(const Watch& w, u32 side, const std::string& name) {
  if (w.entered(side, name).empty()) return true;
  for (const FrameSeen& f : w.frames()) {
    const std::string n = routine_name(f.side[side].wake);
    if (n.rfind(name, 0) == 0 &&
        (n.size() == name.size() || n[name.size()] == '+' || n[name.size()] == '.'))
      return true;
  }
  return false;
}

// The loser's routine from the takeover on, each name once in the order seen ("" before it).
std::string victim_routines(const Watch& w, const std::vector<FinishSeen>& extra, u32 extra_from) {
  std::vector<std::string> names;
  for (u32 i = 0; i < extra.size() && extra_from + i < w.count(); ++i) {
    if (!(extra[i].flags[1] & kFlagTakenOver)) continue;
    std::string n = routine_name(w.frames()[extra_from + i].side[1].wake);
    n = n.substr(0, n.find_first_of(":+"));
    // A routine met again (a chain of strikes) is named once, in the order first met; the last
    // routine is always the last name.
    names.erase(std::remove(names.begin(), names.end(), n), names.end());
    names.push_back(n);
  }
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ">") + n;
  return out;
}

// At the last frame each fighter's own object, if shown, stands with its x inside the arena: from
// its left edge to its right edge's view's right end (the camera stops at right_edge). "" when
// they do.
std::string inside_edges(const Watch& w, bool winner, bool loser) {
  const FrameSeen& f = w.last();
  std::string out;
  for (u32 side = 0; side < 2; ++side) {
    if ((side == 0 && !winner) || (side == 1 && !loser) || !f.side[side].present) continue;
    for (const ObjectSeen& o : f.objects)
      if (o.addr == f.side[side].obj && !(o.oflags2 & kInviso) &&
          (o.x < f.left_edge || o.x > f.right_edge + kViewW - 1))
        out += std::string(side ? "the loser" : "the winner") + " at x " + std::to_string(o.x) +
               " outside " + std::to_string(f.left_edge) + ".." +
               std::to_string(f.right_edge + kViewW - 1) + "; ";
  }
  return out;
}

// Each fighter's own object stays his through the case: a player's object cell never names a
// record the pool has taken back (the next object made would be drawn as him). "" when so.
std::string objects_kept(const Watch& w) {
  for (const FrameSeen& f : w.frames())
    for (u32 side = 0; side < 2; ++side)
      if (f.side[side].freed)
        return std::string(side ? "the loser's" : "the winner's") + " object freed at frame " +
               std::to_string(f.frame);
  return "";
}

Table::Line judge_finish(Watch& w, Table::Line l, const FinishRow& r, i16 kind, u32 input_end,
                         bool caption = false);

// The blood kinds the finishing cases of one test started (read from the blood_type_N routines
// entered), each with the first case that started it, its drops (objects first drawn at blood's
// flying depth, 0x51, showing a picture of the blood art, kept while they show one at 0x51 or at
// the landed depth 0x4E), those first drawn wholly outside the picture while their fighter was in
// it, those first drawn outside with their fighter himself out of it, and those still drawn 400
// frames after their case. A drop is the kind's that started last when it appeared (kinds
// started together share it).
struct BloodKindSeen {
  std::string first_case;
  int drops = 0, outside = 0, with_fighter_out = 0, left = 0;
};
std::map<int, BloodKindSeen>& blood_kinds() {
  static std::map<int, BloodKindSeen> seen;
  return seen;
}

// Whether the box `b` lies wholly outside the picture.
bool outside_picture(const ObjectSeen::Box& b) {
  return b.right <= 0 || b.left >= kPictureW || b.bottom <= 0 || b.top >= kPictureH;
}

// Whether a fighter's own point (the spot his frames hang from, which blood is placed from) lies
// outside the picture beyond the edge the box `drop` lies beyond, within 128 px of it (the
// furthest from his point a kind starts its drops, 136 world px down, is 116 in the picture):
// blood of a fighter run, flung or stuck out of the picture, drawn by him.
bool fighter_out_with(const FrameSeen& f, const ObjectSeen::Box& drop) {
  auto scaled = [](i32 v, i64 factor) {
    return static_cast<i32>((static_cast<i64>(v) * factor) >> 16);
  };
  for (const SideSeen& side : f.side) {
    if (!side.present) continue;
    const i32 x = scaled(side.x, 0xCCCC) - scaled(f.view_x, 0xCCCC);
    const i32 y = scaled(side.y, 0xD999) - scaled(f.view_y, 0xD999);
    const bool beyond = (drop.right <= 0 && x < 0) || (drop.left >= kPictureW && x >= kPictureW) ||
                        (drop.bottom <= 0 && y < 0) || (drop.top >= kPictureH && y >= kPictureH);
    const bool near =
        drop.left < x + 128 && drop.right > x - 128 && drop.top < y + 128 && drop.bottom > y - 128;
    if (beyond && near) return true;
  }
  return false;
}

// Notes the blood of the case whose frames `w` holds: a case that started some kind is stepped on
// (no pads) while its drops are drawn, for at most 400 frames.
void note_blood(Watch& w, const std::string& name) {
  std::set<int> kinds, latest;
  // Object -> the kinds of its drop (empty for a drop of before the case's first blood).
  std::map<u32, std::set<int>> drops;
  std::map<int, BloodKindSeen> seen;
  auto drop = [&](const ObjectSeen& o) {
    return (o.ozval == 0x51 || o.ozval == 0x4E) && blood_picture(o.oshape);
  };
  auto see = [&](const FrameSeen& f) {
    std::set<int> started;
    for (u32 a : f.entered_any)
      if (const std::string n = routine_name(a); n.rfind("blood_type_", 0) == 0)
        started.insert(std::atoi(n.c_str() + 11));
    if (!started.empty()) latest = started;
    kinds.insert(started.begin(), started.end());
    for (const ObjectSeen& o : f.objects) {
      if (drops.count(o.addr) && drop(o)) continue;
      drops.erase(o.addr);
      if (o.ozval != 0x51 || !drop(o)) continue;
      // Drops drawn before the case's first blood are the fight's own, still flying.
      drops[o.addr] = latest;
      const ObjectSeen::Box b = o.on_screen(f.view_x, f.view_y);
      const bool out = outside_picture(b), excused = out && fighter_out_with(f, b);
      for (int k : latest) {
        ++seen[k].drops;
        seen[k].outside += out && !excused;
        seen[k].with_fighter_out += excused;
      }
      if (out && !latest.empty() && std::getenv("VZ_CENSUS_DEBUG"))
        std::printf("  %s: drop first drawn at %d,%d-%d,%d of the picture%s\n", name.c_str(),
                    b.left, b.top, b.right, b.bottom, excused ? ", its fighter out too" : "");
    }
  };
  for (const FrameSeen& f : w.frames()) see(f);
  if (kinds.empty()) return;
  auto left = [&](const FrameSeen& f, int k) {
    int n = 0;
    for (const ObjectSeen& o : f.objects)
      if (const auto at = drops.find(o.addr); at != drops.end() && drop(o))
        n += k < 0 ? !at->second.empty() : at->second.count(k);
    return n;
  };
  for (u32 i = 0; i < 400 && w.game().running() && left(w.last(), -1); ++i) {
    w.hold(0, 1);
    see(w.last());
  }
  for (int k : kinds) {
    BloodKindSeen& b = blood_kinds()[k];
    if (b.first_case.empty()) b.first_case = name;
    b.drops += seen[k].drops;
    b.outside += seen[k].outside;
    b.with_fighter_out += seen[k].with_fighter_out;
    b.left += left(w.last(), k);
  }
}

// The table of blood kinds the test's cases started; fails for each kind of `wanted` that no case
// started, that showed no drop, or whose drops were first drawn outside the picture (their
// fighter in it) or stayed, but where `known` names the fault (printed as expected).
void report_blood(const std::string& title, std::initializer_list<int> wanted,
                  const std::map<int, std::string>& known = {}) {
  std::printf(
      "census blood kinds in finishing moves, %s\n| kind | first case | drops | in view | removed "
      "|\n|---|---|---|---|---|\n",
      title.c_str());
  for (const auto& [k, b] : blood_kinds()) {
    std::string view = b.outside ? std::to_string(b.outside) + " first drawn outside" : "yes";
    if (b.with_fighter_out)
      view += " (" + std::to_string(b.with_fighter_out) + " with their fighter out of the picture)";
    std::printf("| %d | %s | %d | %s | %s |\n", k, b.first_case.c_str(), b.drops, view.c_str(),
                b.left ? (std::to_string(b.left) + " still drawn").c_str() : "yes");
  }
  const bool every_case = test::table_stride() == 1 && !std::getenv("VZ_CENSUS_FIGHTERS");
  for (int k : wanted) {
    const auto at = blood_kinds().find(k);
    std::string fault;
    if (at == blood_kinds().end()) {
      // A sample of the cases (a stride, a few fighters) need not reach it.
      if (!every_case) continue;
      fault = "no case started it";
    } else {
      const BloodKindSeen& b = at->second;
      if (!b.drops)
        fault = "no drop drawn";
      else if (b.outside)
        fault = std::to_string(b.outside) + " drops first drawn outside the picture";
      else if (b.left)
        fault = std::to_string(b.left) + " drops still drawn 400 frames after their case";
      fault += fault.empty() ? "" : " (" + b.first_case + ")";
    }
    const auto named = known.find(k);
    if (!fault.empty() && named != known.end())
      std::printf("  blood kind %d: %s, expected: %s\n", k, fault.c_str(), named->second.c_str());
    else if (!fault.empty())
      ADD_FAILURE() << "blood kind " << k << ": " << fault;
    else if (named != known.end() && every_case)
      ADD_FAILURE() << "blood kind " << k << " holds: its expected fault \"" << named->second
                    << "\" is mended";
  }
  blood_kinds().clear();
}

Table::Line play_row(Program& game, const SnapshotPtr& from, const FinishRow& r, i16 kind,
                     bool spread = false, bool caption = false) {
  if (from) game.restore(from);
  Watch w(game);
  Table::Line l;
  const auto [lo, hi] = window_of(r.cond);
  int target_lo = lo + (hi - lo) / 4, target_hi = hi - (hi - lo) / 4;
  // A strike pressed in the sequence lands on the loser close up and ends his dizziness: the row
  // entered from the far quarter of its window.
  bool strikes = false;
  for (const std::string& code : split_commas(r.input.seq))
    strikes = strikes || (switch_bits(code) & (kHighPunch | kLowPunch | kHighKick | kLowKick)) != 0;
  if (strikes) target_lo = hi - 12, target_hi = hi - 4;
  l.name = r.action.substr(r.action.rfind(' ') + 1) + ": " + std::to_string(r.fighter) + " " +
           r.input.sw + " " + (r.input.seq.empty() ? "-" : r.input.seq) +
           (spread ? " spread" : "") + " at " + std::to_string(target_lo) + "-" +
           std::to_string(target_hi);
  if (!walk_into(w, target_lo, target_hi)) {
    l.started = "could not walk into " + std::to_string(lo) + "-" + std::to_string(hi) +
                " px (stood at " + std::to_string(distance(w.last())) + ")";
    l.hit = l.ground = l.view = "-";
    l.frames = w.count();
    return l;
  }
  l.name += " (" + std::to_string(distance(w.last())) + " px)";
  if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
  enter_finish_row(w, r.input, spread, r.down);
  return judge_finish(w, std::move(l), r, kind, w.count(), caption);
}

// The caption effects of the bonus count by kind (1 to 6).
constexpr i16 kCaptionOf[7] = {0, 22, 22, 28, 42, 43, 60};

// The caption effect started in frame `f`: one of 22, 28, 42, 43, 60 whose routine some process
// entered, or 0.
i16 caption_in(const FrameSeen& f) {
  for (i16 n : {22, 28, 42, 43, 60})
    if (std::find(f.entered_any.begin(), f.entered_any.end(), fx_table.get(static_cast<u32>(n))) !=
        f.entered_any.end())
      return n;
  return 0;
}

// The caption effect the bonus count showed in the case: 0 for none, -1 for more than one.
i16 caption_shown(const Watch& w) {
  i16 seen = 0;
  for (const FrameSeen& f : w.frames())
    if (const i16 n = caption_in(f); n && n != seen) seen = seen ? -1 : n;
  return seen;
}

// A thing of a friendly act laid in the loser's pictures (an object with his object id besides
// his own) and the loser each show their own texels: the next frame is drawn four ways from `f`
// (with both, with the things only, with him only, with neither), and every pixel the things draw
// comes out as with the things only (they stand in front of him), every other pixel he draws as
// with him only. "" when they do, or when the frame shows no such thing.
std::string own_texels_shown(Program& game, const FrameSeen& f) {
  if (!f.side[1].obj) return "";
  const i16 his = obj(f.side[1].obj).oid;
  std::vector<u32> things;
  for (const ObjectSeen& o : f.objects)
    if (o.oid == his && o.addr != f.side[1].obj && !(o.oflags2 & kInviso)) things.push_back(o.addr);
  if (things.empty()) return "";
  const SnapshotPtr at = game.save();
  auto drawn = [&](bool him, bool them) {
    if (!him) obj(f.side[1].obj).oflags2 = obj(f.side[1].obj).oflags2 | kInviso;
    if (!them)
      for (const u32 t : things) obj(t).oflags2 = obj(t).oflags2 | kInviso;
    game.step(0);
    test::Picture p = test::presented_picture();
    game.restore(at);
    return p;
  };
  const test::Picture both = drawn(true, true), them = drawn(false, true), him = drawn(true, false),
                      stage = drawn(false, false);
  const std::size_t n = both.xrgb.size();
  if (!n || them.xrgb.size() != n || him.xrgb.size() != n || stage.xrgb.size() != n)
    return "no picture to compare at frame " + std::to_string(f.frame + 1);
  int theirs = 0, his_own = 0;
  std::size_t first = n;
  for (std::size_t k = 0; k < n; ++k) {
    const bool thing = them.xrgb[k] != stage.xrgb[k];
    const bool wrong = thing ? both.xrgb[k] != them.xrgb[k]
                             : him.xrgb[k] != stage.xrgb[k] && both.xrgb[k] != him.xrgb[k];
    if (!wrong) continue;
    first = std::min(first, k);
    ++(thing ? theirs : his_own);
  }
  if (first == n) return "";
  return "frame " + std::to_string(f.frame + 1) + ": " + std::to_string(theirs) +
         " pixels of the act's things and " + std::to_string(his_own) +
         " of the loser show other texels (first at " + std::to_string(first % both.width) + "," +
         std::to_string(first / both.width) + ")";
}

// Grisk's toy blocks: each block on the screen draws its own ink, whatever order the blocks
// come in: the next frame drawn without it differs from the same frame drawn with it. "" when
// each does, or when the frame shows no block.
std::string each_block_drawn(Program& game, const FrameSeen& f) {
  const u32 block = content::anims::pose_frame(23, content::poses::Pose::toy_block);
  std::vector<u32> blocks;
  for (const ObjectSeen& o : f.objects) {
    const ObjectSeen::Box b = o.on_screen(f.view_x, f.view_y);
    if (o.oshape == block && !(o.oflags2 & kInviso) && b.left >= 0 && b.right <= kPictureW &&
        b.top >= 0 && b.bottom <= kPictureH)
      blocks.push_back(o.addr);
  }
  if (blocks.empty()) return "";
  const SnapshotPtr at = game.save();
  game.step(0);
  const test::Picture all = test::presented_picture();
  game.restore(at);
  int undrawn = 0;
  for (const u32 b : blocks) {
    obj(b).oflags2 = obj(b).oflags2 | kInviso;
    game.step(0);
    undrawn += test::presented_picture().xrgb == all.xrgb;
    game.restore(at);
  }
  if (!undrawn) return "";
  return "frame " + std::to_string(f.frame + 1) + ": " + std::to_string(undrawn) + " of the " +
         std::to_string(blocks.size()) + " toy blocks on the screen not drawn";
}

// Ashtel's present lying on the floor at frame `f`: drawn whole, inside the picture's sides, and
// clear of both fighters as drawn. The next frame is drawn from `f` with everything, without the
// present and without each fighter; each one's pixels are where the picture then differs, and at
// least two columns stand between the present's and each fighter's. "" when so, or when the
// frame shows no present.
std::string present_clear(Program& game, const FrameSeen& f) {
  const u32 present = content::anims::pose_frame(3, content::poses::Pose::present);
  u32 it = 0;
  for (const ObjectSeen& o : f.objects)
    if (o.oshape == present && !(o.oflags2 & kInviso)) it = o.addr;
  if (!it) return "";
  const SnapshotPtr at = game.save();
  auto drawn = [&](u32 hidden) {
    if (hidden) obj(hidden).oflags2 = obj(hidden).oflags2 | kInviso;
    game.step(0);
    test::Picture p = test::presented_picture();
    game.restore(at);
    return p;
  };
  const test::Picture all = drawn(0);
  const test::Box gift = test::changed_box(all, drawn(it), {});
  auto text = [](const test::Box& b) {
    return std::to_string(b.left) + ".." + std::to_string(b.right);
  };
  const std::string when = "frame " + std::to_string(f.frame + 1) + ": ";
  if (gift.empty()) return when + "the present lying draws nothing";
  if (gift.left <= 0 || gift.right >= kPictureW - 1)
    return when + "the present drawn across columns " + text(gift) + ", cut by the picture's side";
  for (u32 side : {0u, 1u}) {
    const test::Box him = test::changed_box(all, drawn(f.side[side].obj), {});
    if (!him.empty() && gift.left < him.right + 3 && him.left < gift.right + 3)
      return when + "the present drawn across columns " + text(gift) + ", the " +
             (side ? "loser" : "winner") + " across " + text(him);
  }
  return "";
}

// Ashtel's present: it shows below the score panel (the lowest row of the overlay's ink in the
// picture's top half: the bars, the clock, the medals), and once it lies on the floor nothing
// hides any of it (the act's words neither). The next frame is drawn four ways from `f` (with
// both, without the present, without the overlay, without either): no pixel the present changes
// in the whole picture lies in the panel's rows, and, lying, every pixel it draws without the
// overlay shows in the whole picture. "" when it does, or when the frame shows no present.
std::string present_in_place(Program& game, const FrameSeen& f, bool lying) {
  const u32 present = content::anims::pose_frame(3, content::poses::Pose::present);
  std::vector<u32> presents;
  for (const ObjectSeen& o : f.objects)
    if (o.oshape == present && !(o.oflags2 & kInviso)) presents.push_back(o.addr);
  if (presents.empty()) return "";
  const SnapshotPtr at = game.save();
  auto drawn = [&](bool with_present, bool with_overlay) {
    if (!with_present)
      for (const u32 o : presents) obj(o).oflags2 = obj(o).oflags2 | kInviso;
    if (!with_overlay)
      for (const ObjectSeen& o : f.objects2) obj(o.addr).oflags2 = obj(o.addr).oflags2 | kInviso;
    game.step(0);
    test::Picture p = test::presented_picture();
    game.restore(at);
    return p;
  };
  const test::Picture all = drawn(true, true), no_present = drawn(false, true),
                      alone = drawn(true, false), neither = drawn(false, false);
  const std::size_t n = all.xrgb.size();
  if (!n || no_present.xrgb.size() != n || alone.xrgb.size() != n || neither.xrgb.size() != n)
    return "no picture to compare at frame " + std::to_string(f.frame + 1);
  const std::size_t width = static_cast<std::size_t>(all.width);
  std::size_t panel = 0;  // rows of the panel
  for (std::size_t k = 0; k < n / 2; ++k)
    if (no_present.xrgb[k] != neither.xrgb[k]) panel = k / width + 1;
  int in_panel = 0, hidden = 0;
  std::size_t first = n;
  for (std::size_t k = 0; k < n; ++k) {
    const bool shows = all.xrgb[k] != no_present.xrgb[k];
    const bool ink = alone.xrgb[k] != neither.xrgb[k];
    const bool high = shows && k / width < panel, wrong_hidden = lying && ink && !shows;
    if (!high && !wrong_hidden) continue;
    first = std::min(first, k);
    ++(high ? in_panel : hidden);
  }
  if (first == n) return "";
  return "frame " + std::to_string(f.frame + 1) + ": the present shown in " +
         std::to_string(in_panel) + " pixels of the score panel's " + std::to_string(panel) +
         " rows, " + std::to_string(hidden) + " of its own hidden" +
         (lying ? " lying" : " falling") + " (first at " + std::to_string(first % width) + "," +
         std::to_string(first / width) + ")";
}

// The loser's ink on the presented picture at one frame of a case: where the picture differs from
// the same frame drawn with his object hidden (empty when nothing of him is drawn), and the screen
// row of the floor line then.
struct InkSeen {
  u32 frame = 0;
  test::Box ink;
  i32 floor_row = 0;
};
i32 floor_row(const FrameSeen& f) {
  auto down = [](i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0xD999) >> 16); };
  return down(f.ground_y) - down(f.view_y);
}
// Pressed into the floor: every probe shows his ink on the screen with its lowest row on the floor
// line, and from probe to probe it rises no higher above that line and ends at least 40 rows lower
// than it began. "" when it does.
std::string sinking_seen(const std::vector<InkSeen>& inks) {
  if (inks.size() < 3) return std::to_string(inks.size()) + " probes of the loser's ink, not 3";
  if (std::getenv("VZ_CENSUS_DEBUG"))
    for (const InkSeen& k : inks)
      std::printf("  ink at %u: %d,%d..%d,%d floor %d\n", k.frame, k.ink.left, k.ink.top,
                  k.ink.right, k.ink.bottom, k.floor_row);
  for (const InkSeen& k : inks) {
    const std::string at = " at frame " + std::to_string(k.frame);
    if (k.ink.empty()) return "the loser not drawn" + at;
    if (!test::on_screen(k.ink))
      return "the loser's ink off the screen" + at + " (" + std::to_string(k.ink.left) + "," +
             std::to_string(k.ink.top) + ".." + std::to_string(k.ink.right) + "," +
             std::to_string(k.ink.bottom) + ")";
    if (std::abs(k.ink.bottom - k.floor_row) > 6)
      return "the loser's lowest row " + std::to_string(k.ink.bottom) + at + ", the floor line's " +
             std::to_string(k.floor_row);
  }
  // Rows above the floor line (the screen's shake moves both by a row or two).
  auto above = [](const InkSeen& k) { return k.floor_row - k.ink.top; };
  for (std::size_t k = 1; k < inks.size(); ++k)
    if (above(inks[k]) > above(inks[k - 1]) + 2)
      return "the loser rose from " + std::to_string(above(inks[k - 1])) +
             " rows above the floor to " + std::to_string(above(inks[k])) + " at frame " +
             std::to_string(inks[k].frame);
  const i32 first = above(inks.front()), last = above(inks.back());
  if (last > first - 40)
    return "the loser only sank from " + std::to_string(first) + " rows tall to " +
           std::to_string(last);
  return "";
}

// Zavivar's tongue seen pulling: a frame that showed its grab closed on a piece (the picture
// drawn without it first, so that the difference is its ink), and the loser's pieces then.
struct TongueSeen {
  u32 frame = 0;
  test::Box ink;    // the tongue's ink in the picture
  i32 tip_aim = 0;  // the nearest piece's point in the picture, across
  i32 reach = 0;    // how far ahead of the winner's point that piece lies, world px
  bool faces_left = false;
  bool piece = false;  // a piece was there
};
// The grab Zavivar's tongue shows closed round a piece: its picture number (-1: none shown).
int grab_closed(const ObjectSeen& o) {
  for (int k = 4; k < 15; ++k)
    if (o.oshape == content::anims::grab_frame(19, k)) return k;
  return -1;
}
const ObjectSeen* tongue_grab(const FrameSeen& f) {
  for (const ObjectSeen& o : f.objects)
    if (!(o.oflags2 & kInviso) && grab_closed(o) >= 0 && o.y < 0x4000) return &o;
  return nullptr;
}
TongueSeen tongue_seen(const FrameSeen& f, const test::Picture& without) {
  namespace mf = data::manifest;
  TongueSeen t;
  t.frame = f.frame;
  t.faces_left = f.side[0].faces_left;
  t.ink = test::changed_box(test::presented_picture(), without, {});
  const u32 his = static_cast<u32>(mf::kIdTable[kOpponent]);
  auto scaled = [](i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0xCCCC) >> 16); };
  for (const ObjectSeen& o : f.objects) {
    if ((o.oflags2 & kInviso) || o.addr == f.side[1].obj || (o.oshape >> 24 & 63) != his ||
        (o.oshape >> 16 & 0xFF) != 2)
      continue;
    const i32 reach = t.faces_left ? f.side[0].x - o.x : o.x - f.side[0].x;
    if (!t.piece || reach < t.reach)
      t.piece = true, t.reach = reach, t.tip_aim = scaled(o.x) - scaled(f.view_x);
  }
  return t;
}
// Every pull: the tongue's drawn tip (its ink's front column) within 12 picture px of the piece it
// pulls, the piece drawn coming in a step at a time (at most 30 px a frame) from 180 px or more
// before the winner to 40 px or less, mouthful after mouthful (three). "" when it does.
std::string tongue_pulls(const std::vector<TongueSeen>& seen) {
  int mouthfuls = 0;
  i32 farthest = 0, nearest = 1 << 20, before = -1;
  if (std::getenv("VZ_CENSUS_DEBUG"))
    for (const TongueSeen& t : seen)
      std::printf("  tongue at %u: ink %d..%d, piece %d at %d (%d px)\n", t.frame, t.ink.left,
                  t.ink.right, t.piece, t.tip_aim, t.reach);
  for (const TongueSeen& t : seen) {
    if (!t.piece) continue;
    const std::string at = " at frame " + std::to_string(t.frame);
    if (t.ink.empty()) return "the tongue not drawn" + at;
    const i32 tip = t.faces_left ? t.ink.left : t.ink.right;
    if (std::abs(tip - t.tip_aim) > 12)
      return "the tongue's tip at " + std::to_string(tip) + at + ", the piece it pulls at " +
             std::to_string(t.tip_aim) + " (" + std::to_string(t.reach) + " px before him)";
    if (before < 0 || t.reach > before + 100) {
      ++mouthfuls;
      farthest = std::max(farthest, t.reach);
    } else if (t.reach < before - 30) {
      return "the piece jumped from " + std::to_string(before) + " to " + std::to_string(t.reach) +
             " px before him" + at;
    }
    nearest = std::min(nearest, t.reach);
    before = t.reach;
  }
  if (mouthfuls == 0) return "the tongue never pulled a piece";
  if (farthest < 180 || nearest > 40)
    return "the pieces came in from " + std::to_string(farthest) + " to " +
           std::to_string(nearest) + " px before him, not from 180 or more to 40 or less";
  if (mouthfuls != 3) return std::to_string(mouthfuls) + " mouthfuls pulled, not 3";
  return "";
}

// The tongue at his mouth in each mouthful: half out, all out, and back to half out as it starts
// pulling the piece in, three times. All out it stays 32 ticks or less: its own frame (4), the
// grab's reach (5), the wait (8 at most) and the pull up to its second step of the tongue (12 + 2).
// "" when the pictures it shows run so, each change counted once.
std::string tongue_draws_back(const Watch& w) {
  namespace ma = content::move_art;
  const u32 half = content::anims::pic_frame(19, ma::Pic::tongue_a);
  const u32 all = content::anims::pic_frame(19, ma::Pic::tongue_b);
  std::string shown, last;
  u16 all_from = 0, all_longest = 0;
  for (const FrameSeen& f : w.frames()) {
    std::string now;
    for (const ObjectSeen& o : f.objects)
      if (!(o.oflags2 & kInviso) && (o.oshape == half || o.oshape == all))
        now = o.oshape == half ? "half" : "all";
    if (!now.empty() && now != last) {
      shown += (shown.empty() ? "" : ", ") + now;
      all_from = f.tick;
    }
    if (now == "all") all_longest = std::max(all_longest, static_cast<u16>(f.tick - all_from));
    if (!now.empty()) last = now;
  }
  const std::string expected = "half, all, half, all, half, all, half";
  if (shown != expected) return "the tongue at his mouth showed " + shown + ", not " + expected;
  if (all_longest > 32)
    return "the tongue at his mouth stayed all out for " + std::to_string(all_longest) + " ticks";
  return "";
}

// A finishing move entered (its input ended at frame `input_end` of the case), run to its end and
// judged. With `caption`, the case runs on into the bonus count for its caption.
Table::Line judge_finish(Watch& w, Table::Line l, const FinishRow& r, i16 kind, u32 input_end,
                         bool caption) {
  Program& game = w.game();
  std::vector<FinishSeen> extra;
  u16 start_tick = 0;
  u32 start_frame = 0;  // the case's frame the kind was recorded at
  bool started = false, completed = false, captioned = false;
  u32 complete_frame = 0;
  const std::string shots = frame_dir();
  const Course course = course_of(r);
  std::vector<InkSeen> inks;
  test::Picture without;
  bool probed = false;
  std::vector<TongueSeen> pulls;
  std::string own_texels;  // the first frame whose act things showed texels not their own
  std::string blocks_drawn;  // the first frame with a toy block left undrawn
  std::string present_seen;  // the first frame Ashtel's present was out of place
  i32 present_y = 0;         // its y the frame before
  test::Picture without_tongue;
  bool tongue_probed = false;
  for (u32 i = 0; i < kCaseFrames + (caption ? 900 : 0); ++i) {
    // Fed: low kick and block each tapped every 8 frames while the hold lasts (up to 200 frames
    // past the start, which a winner walking in first reaches late).
    const u32 fed_until = started ? start_frame + 200 : 200;
    const u32 feed = course.feed && i < fed_until ? (i % 8 < 2                 ? kLowKick
                                                     : i % 8 >= 4 && i % 8 < 6 ? kBlock
                                                                               : 0)
                                                  : 0;
    w.hold(feed, 1);
    extra.push_back(read_finish());
    const FrameSeen& f = w.last();
    if (probed) {
      inks.push_back(
          {f.frame, test::changed_box(test::presented_picture(), without, {}), floor_row(f)});
      probed = false;
    }
    // (Not once it has swallowed: its grab is then put out of sight.)
    if (tongue_probed && tongue_grab(f)) pulls.push_back(tongue_seen(f, without_tongue));
    tongue_probed = false;
    if (!started && f.f_death != 0) started = true, start_tick = f.tick, start_frame = i;
    if (started && f.f_death == -1 && !completed) completed = true, complete_frame = w.count();
    // Pictures from the start to the case's end: what the move leaves shows after it completes.
    if (!shots.empty() && i % 8 == 0 && started) {
      std::filesystem::create_directories(shots);
      char name[256];
      std::snprintf(name, sizeof name, "%s/%d_%s_%03u.ppm", shots.c_str(), r.fighter,
                    r.action.substr(0, r.action.find(' ')).c_str(), i);
      if (const platform::win32::headless::Frame* p = platform::win32::headless::last_frame())
        test::write_ppm(name, {p->width, p->height, p->xrgb});
    }
    // Every 4th frame: a region read by the wrong object stays so until it is decoded again.
    if (r.action == "do_amicade" && started && own_texels.empty() && i % 4 == 0)
      own_texels = own_texels_shown(game, f);
    if (r.fighter == 23 && r.action == "do_amicade" && started && blocks_drawn.empty() &&
        i % 16 == 0)
      blocks_drawn = each_block_drawn(game, f);
    // Every other frame while it falls, every 16th once it lies.
    if (r.fighter == 3 && r.action == "do_amicade" && started && present_seen.empty()) {
      const u32 present = content::anims::pose_frame(3, content::poses::Pose::present);
      i32 y = 0;
      for (const ObjectSeen& o : f.objects)
        if (o.oshape == present) y = o.y;
      const bool lying = y != 0 && y == present_y;
      if (y != 0 && i % (lying ? 16 : 2) == 0) present_seen = present_in_place(game, f, lying);
      if (lying && i % 16 == 0 && present_seen.empty()) present_seen = present_clear(game, f);
      present_y = y;
    }
    // While he is taken over, every 8th frame: the next frame drawn without him first.
    if (course.sinks && started && !completed && i % 8 == 0 &&
        (extra.back().flags[1] & kFlagTakenOver) && f.side[1].obj && feed == 0) {
      const SnapshotPtr at = game.save();
      obj(f.side[1].obj).oflags2 = obj(f.side[1].obj).oflags2 | kInviso;
      game.step(0);
      without = test::presented_picture();
      game.restore(at);
      probed = true;
    }
    // While the tongue shows its grab closed, every frame: the next frame drawn without it first.
    if (course.tongue && started && !completed)
      if (const ObjectSeen* grab = tongue_grab(f)) {
        const SnapshotPtr at = game.save();
        obj(grab->addr).oflags2 = obj(grab->addr).oflags2 | kInviso;
        game.step(0);
        without_tongue = test::presented_picture();
        game.restore(at);
        tongue_probed = true;
      }
    if (caption && !captioned) captioned = caption_in(f) != 0;
    if (completed && w.count() > complete_frame + 60 && (!caption || captioned)) break;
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
  const auto& faults = r.cond == kOneButtonCond ? one_button_faults() : known_faults();
  const auto fault = faults.find({r.fighter, r.action});
  if (!course.started) {
    // No script: non_violent_finish picks one of four at random: an uppercut (no kind), the
    // animal (3), the baby (5) or the close strike (6), which then runs to its end.
    l.started = w.entered(0, "non_violent_finish");
    if (l.started.empty() && first_kind != 0 && first_kind != 3 && first_kind != 5 &&
        first_kind != 6)
      l.started = "f_death " + std::to_string(first_kind) + ", not one of 0, 3, 5, 6";
    l.hit = l.view = "-";
    l.ground = first_kind && !completed
                   ? "f_death never -1 (ended at " + std::to_string(w.last().f_death) + ")"
                   : "";
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.name += first_kind ? " (kind " + std::to_string(first_kind) + ")" : " (no kind)";
    l.frames = w.count();
    if (fault != faults.end()) l.expected_fault = fault->second;
    return l;
  }
  if (!first_kind)
    l.started = "f_death stayed 0";
  else if (first_kind != kind)
    l.started = "f_death " + std::to_string(first_kind) + ", not " + std::to_string(kind);
  else if (kind_frame > input_end + 64 && r.cond != kOneButtonCond)
    l.started =
        "the kind came " + std::to_string(kind_frame - input_end) + " frames after the input";
  else if (!tone && kind != 4 && kind != 5)
    l.started = "no tone (state 0 never seen)";
  else
    l.started = frame_of_kind(w, kind_frame, kind, course.lit_again);
  // H: the loser taken over (his flags' 0x4).
  bool taken = false;
  for (const FinishSeen& e : extra) taken = taken || (e.flags[1] & kFlagTakenOver);
  if (course.victim && wore(w, 1, course.victim)) taken = true;
  // Refused, the loser comes back to his dizzy loop.
  bool dizzy_again = false;
  for (u32 i = kind_frame; i < w.count(); ++i)
    dizzy_again = dizzy_again || (first_kind && w.frames()[i].f_death == 0 &&
                                  routine_name(w.frames()[i].side[1].wake).find("dizzy_wake") !=
                                      std::string::npos);
  if (course.end == 0 && course.started)
    l.hit = dizzy_again ? "" : "the loser never came back to his dizzy loop";
  else
    l.hit = !first_kind             ? "-"
            : taken == course.taken ? ""
            : taken                 ? "the loser was taken over"
                                    : "the loser was never taken over";
  // Taken over, he is left parked in a victim routine, never back in his dizzy loop or stance.
  if (taken && course.taken) {
    const std::string victim = victim_routines(w, extra, input_end);
    const std::string last = victim.substr(victim.rfind('>') + 1);
    l.name += " [" + victim + "]";
    if (l.hit.empty() && !course.gets_up &&
        (last.find("dizzy") != std::string::npos || last.rfind("joy_", 0) == 0))
      l.hit = "the loser went back to " + last;
  }
  // The victim routine the animal's script hands the loser.
  if (r.action == "do_feralux" && l.hit.empty() && first_kind == 3)
    if (const std::string victim = feralux_victim(r.fighter);
        !victim.empty() && !wore(w, 1, victim))
      l.hit = "the loser never in " + victim;
  // E: complete within 512 ticks of the start (or, refused, the kind back to 0).
  if (course.end == 0) {
    l.ground = w.last().f_death == 0
                   ? ""
                   : "f_death ended at " + std::to_string(w.last().f_death) + ", not 0";
  } else if (first_kind) {
    if (!completed)
      l.ground = "f_death never -1 (ended at " + std::to_string(w.last().f_death) + ")";
    else if (static_cast<u16>(w.frames()[complete_frame - 1].tick - start_tick) > 512)
      l.ground =
          "completed " +
          std::to_string(static_cast<u16>(w.frames()[complete_frame - 1].tick - start_tick)) +
          " ticks after the start";
  } else {
    l.ground = "-";
  }
  if (caption && l.ground.empty() && first_kind > 0) {
    const i16 shown = caption_shown(w);
    if (shown != kCaptionOf[first_kind])
      l.ground = "caption effect " + std::to_string(shown) + ", not " +
                 std::to_string(kCaptionOf[first_kind]);
  }
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  // Every frame of the case: each fighter on or above his ground line, or no lower than the
  // move's own named descent lets him.
  if (const std::string below = w.below_ground(); !below.empty())
    l.ground = (l.ground.empty() || l.ground == "-" ? "" : l.ground + "; ") + below;
  // P: the winner's pictures in the camera's view.
  l.view = !first_kind ? "-" : course.winner_in_view ? w.in_view(0) : "";
  if (first_kind && l.view.empty() && course.loser_in_view) l.view = w.in_view(1);
  if (first_kind && l.view.empty() && completed)
    l.view = inside_edges(w, course.winner_in_view, course.loser_in_view && !course.loser_off);
  // A move's pictures and effects leave objects and processes for the rest of the scene.
  for (std::size_t i = 0; i < extra.size() && l.view.empty(); ++i)
    if (extra[i].pool_empty && !fills_the_process_pool(r))
      l.view = "no object or process left " + std::to_string(i) + " frames into the case";
  if (course.stacked && l.view.empty()) l.view = stacked_pieces(w, extra);
  if (course.on_loser && l.view.empty()) l.view = made_on_loser(w, extra, input_end);
  if (course.grounded && l.view.empty()) l.view = picture_grounded(w.last(), 0);
  if (course.grows_in_place && l.view.empty()) l.view = grows_in_place(w, input_end);
  if (course.present_falls && l.view.empty()) l.view = present_falls_straight(w, input_end);
  if (course.held_on_top && l.view.empty()) l.view = held_on_top(w, input_end);
  if (course.sinks && l.view.empty()) l.view = sinking_seen(inks);
  if (course.tongue && l.view.empty()) l.view = tongue_pulls(pulls);
  if (course.tongue && l.view.empty()) l.view = tongue_draws_back(w);
  if (course.loser_grounded && l.view.empty())
    if (const std::string g = picture_grounded(w.last(), 1); !g.empty()) l.view = "the loser: " + g;
  if (course.loser_lands_in_view && l.view.empty()) l.view = shown_in_view(w.last(), 1);
  if (l.view.empty()) l.view = loser_frames_drawn(w, input_end, extra, r.fighter);
  if (l.view.empty()) l.view = art_in_fighter_palettes(w, input_end, r.fighter);
  if (l.view.empty()) l.view = looks_shown(w, r);
  if (l.view.empty()) l.view = acts_shown(w, r);
  if (l.view.empty()) l.view = act_things_shown(w, r);
  if (l.view.empty()) l.view = own_texels;
  if (l.view.empty()) l.view = blocks_drawn;
  if (l.view.empty()) l.view = present_seen;
  if (l.view.empty() && started) l.view = untouched_loser_stays(w, r, input_end + start_frame);
  if (l.view.empty()) l.view = objects_kept(w);
  if (l.view.empty()) l.view = figures_left(w, r);
  if (l.view.empty()) l.view = bite_covers(w, r);
  if (l.view.empty()) l.view = breath_from_mouth(w, r);
  if (l.view.empty()) l.view = victim_smokes(w, r);
  l.frames = w.count();
  if (std::getenv("VZ_CENSUS_DEBUG") &&
      (std::getenv("VZ_CENSUS_DEBUG")[0] == 'a' || !l.started.empty() || !l.hit.empty() ||
       !l.ground.empty() || !l.view.empty())) {
    std::string out, last;
    for (u32 i = 0; i < w.count(); ++i) {
      const FrameSeen& f = w.frames()[i];
      const std::string now =
          "gs " + std::to_string(f.gstate) + " fd " + std::to_string(f.f_death) + " ws " +
          std::to_string(f.winner_status) + " " + routine_name(f.side[0].wake) + " v " +
          routine_name(f.side[1].wake) + " d " + std::to_string(distance(f)) + " fl " +
          std::to_string(
              i >= input_end && i - input_end < extra.size() ? extra[i - input_end].flags[1] : -1);
      if (now != last) out += "\n   [" + std::to_string(i) + "] " + now;
      last = now;
    }
    std::printf("  %s:%s\n", l.name.c_str(), out.c_str());
  }
  if (fault != faults.end()) l.expected_fault = fault->second;
  note_blood(w, l.name);
  return l;
}

// The case's input started nothing of its kind (rather than starting it with a fault).
bool never_started(const Table::Line& l) {
  return l.started.rfind("f_death", 0) == 0 || l.started.rfind("the kind came", 0) == 0 ||
         l.started.rfind("non_violent", 0) == 0;
}

// The row's window is a distance the game tests (not only the finish state).
bool distance_tested(const std::string& cond) {
  const std::string prefix = "q_finish_";
  const bool numbered =
      cond.rfind(prefix, 0) == 0 && std::isdigit(static_cast<unsigned char>(cond[prefix.size()]));
  return numbered || (cond.size() >= 8 && cond.compare(cond.size() - 8, 8, "grimtide") == 0) ||
         (cond.find("feralux") != std::string::npos) || cond == "q_hp_64";
}

// The row entered 4-14 px past its window's far bound is refused: f_death stays 0. (Windows
// reaching 290 px or more have no room past them: the fighters cannot stand that far apart.)
Table::Line refused_past(Program& game, const SnapshotPtr& from, const FinishRow& r, bool spread) {
  game.restore(from);
  Watch w(game);
  Table::Line l;
  const int hi = window_of(r.cond).second;
  l.name = r.action.substr(r.action.rfind(' ') + 1) + ": " + std::to_string(r.fighter) + " " +
           r.input.sw + " " + r.input.seq + (spread ? " spread" : "") + " past " +
           std::to_string(hi) + " px";
  l.hit = l.ground = l.view = "-";
  if (!walk_into(w, hi + 4, hi + 14)) {
    l.started =
        "could not walk to " + std::to_string(hi + 4) + "-" + std::to_string(hi + 14) + " px";
    return l;
  }
  l.name += " (" + std::to_string(distance(w.last())) + " px)";
  if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
  enter_finish_row(w, r.input, spread, r.down);
  w.hold(0, 90);
  for (const FrameSeen& f : w.frames())
    if (f.f_death != 0) {
      l.started = "started (f_death " + std::to_string(f.f_death) + ") at " +
                  std::to_string(distance(f)) + " px";
      break;
    }
  l.frames = w.count();
  return l;
}

// The row entered with the winner placed exactly `d` px from the loser (his object moved there on
// the saved frame, the loser dizzy where he stands): at a bound of its window the kind starts, one
// pixel past it nothing does. Only the start is read.
Table::Line at_bound(Program& game, const SnapshotPtr& from, const FinishRow& r, i16 row_kind,
                     bool spread, int d, bool starts) {
  game.restore(from);
  Table::Line l;
  l.name = r.action.substr(r.action.rfind(' ') + 1) + ": " + std::to_string(r.fighter) + " " +
           r.input.sw + " " + (r.input.seq.empty() ? "-" : r.input.seq) +
           (spread ? " spread" : "") + " at " + std::to_string(d) + " px exactly";
  l.hit = l.ground = l.view = "-";
  const FrameSeen& s = game.seen();
  const i32 x = s.side[1].x + (s.side[0].x < s.side[1].x ? -d : d);
  set_obj_x(obj(s.side[0].obj), x);
  Watch w(game);
  w.hold(0, 2);
  if (distance(w.last()) != d) {
    // Nearer than the push-apart lets two standing fighters be: no bound to try there.
    l.name += " (the push-apart set them " + std::to_string(distance(w.last())) + " px apart)";
    l.started = "-";
    return l;
  }
  // Still past the row's window first (a release row's hold counts): the stick presses of the
  // walk that won the round are still queued, and with the row's own they can make another row
  // (Vaelis's R, R, R, U is her Tottlex, taking the U of her second Grimtide's R, U, R, R).
  if (const u32 age = static_cast<u32>(r.input.window) + 1; r.held < age) w.hold(0, age - r.held);
  if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
  enter_finish_row(w, r.input, spread, r.down);
  for (u32 i = 0; i < 40 && w.last().f_death == 0; ++i) w.hold(0, 1);
  i16 kind = 0;
  i32 at = 0;
  // Only the row's own kind counts: another row of his may take the same presses there.
  for (const FrameSeen& f : w.frames())
    if (f.f_death == row_kind && !kind) kind = f.f_death, at = distance(f);
  if (!course_of(r).started) {
    // A row without a script of its own hands the finish to non_violent_finish, which records
    // another kind or none: the row took the presses when the winner entered it.
    const bool entered = w.entered(0, "non_violent_finish").empty();
    if (starts && !entered) l.started = "non_violent_finish never entered";
    if (!starts && entered) l.started = "non_violent_finish entered";
  } else {
    if (starts && !kind) l.started = "nothing started";
    if (!starts && kind)
      l.started = "started (f_death " + std::to_string(kind) + ") at " + std::to_string(at) + " px";
  }
  if (auto k = known_faults().find({r.fighter, r.action}); k != known_faults().end())
    l.expected_fault = k->second;
  l.frames = w.count();
  return l;
}

void report(const Table& table, const std::string& title) {
  std::printf("%s", table.text(title).c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
}

// The finishing rows the game loads, with the kind each records.
struct Dispatcher {
  const char* action;
  i16 kind;
};
constexpr Dispatcher kDispatchers[] = {{"do_grimtide_1", 1},
                                       {"do_grimtide_2", 1},
                                       {"do_amicade", 4},
                                       {"do_stationary 24", 5},
                                       {"do_pit_grimtide", 2}};

// The arena the rows are played on: the lava, one of those with a stage finish.
constexpr i16 kRowsArena = 12;

// The finishing rows (Grimtides, Amicades, Tottlexes) of fighters first..last, from each one's
// decided round.
void finishing_census(int first, int last, std::initializer_list<int> wanted_blood) {
  std::map<int, std::vector<std::pair<FinishRow, i16>>> by_fighter;
  std::size_t index = 0;
  for (const Dispatcher& d : kDispatchers)
    for (const FinishRow& r : rows_of(d.action))
      if (r.fighter >= first && r.fighter <= last && wanted(r.fighter) &&
          test::table_row_runs(index++))
        by_fighter[r.fighter].push_back({r, d.kind});
  Table table;
  for (const auto& [ch, rows] : by_fighter) {
    Program game;
    game.set_drawing(true);
    std::string why;
    const int idle = idle_for_arena(game, kRowsArena, {64});
    const SnapshotPtr decided =
        idle < 0 ? nullptr : decided_round(game, ch, why, static_cast<u32>(idle));
    if (idle < 0) why = "no start's timing puts the fight on arena " + std::to_string(kRowsArena);
    if (!decided) {
      for (const auto& [r, kind] : rows)
        table.add({r.action + ": " + std::to_string(ch) + " into the finish state", why, "-", "-",
                   "-", 0, why.rfind("no box", 0) == 0 ? "a fighter without a grid box" : ""});
      continue;
    }
    for (const auto& [r, kind] : rows) {
      Table::Line l = play_row(game, decided, r, kind);
      // Entered quickly, a handler's shorter sequence may take it first: spread over the window.
      bool spread = false;
      if (never_started(l)) l = play_row(game, decided, r, kind, spread = true);
      table.add(l);
      if (l.started.empty() && distance_tested(r.cond) && window_of(r.cond).second < 290)
        table.add(refused_past(game, decided, r, spread));
      // The window's bounds to the pixel: each bound starts it, one past each is refused (a far
      // bound the fighters cannot stand at is left out).
      if (l.started.empty() && distance_tested(r.cond)) {
        const auto [lo, hi] = window_of(r.cond);
        table.add(at_bound(game, decided, r, kind, spread, lo, true));
        table.add(at_bound(game, decided, r, kind, spread, lo - 1, false));
        if (hi < 290) {
          table.add(at_bound(game, decided, r, kind, spread, hi, true));
          table.add(at_bound(game, decided, r, kind, spread, hi + 1, false));
        }
      }
    }
  }
  report(table, "finishing rows, fighters " + std::to_string(first) + "-" + std::to_string(last));
  report_blood("finishing rows, fighters " + std::to_string(first) + "-" + std::to_string(last),
               wanted_blood);
}

// Where a computer (or one-button) winner stands for each finish, by his id: Amicade, Feralux,
// first and second Grimtide.
constexpr int kFinishDistances[37][4] = {
    {128, 80, 160, 72},   {128, 80, 128, 224},  {128, 80, 80, 208},   {128, 80, 80, 192},
    {128, 80, 192, 74},   {128, 104, 248, 72},  {128, 80, 80, 112},   {192, 80, 144, 176},
    {128, 80, 80, 128},   {128, 80, 256, 96},   {128, 80, 192, 80},   {128, 80, 80, 80},
    {128, 96, 80, 112},   {128, 104, 128, 128}, {128, 208, 240, 128}, {128, 80, 64, 64},
    {128, 96, 80, 64},    {128, 128, 256, 80},  {128, 160, 192, 192}, {128, 160, 224, 96},
    {128, 80, 160, 72},   {128, 80, 72, 72},    {128, 160, 160, 160}, {192, 128, 128, 128},
    {128, 128, 128, 128}, {128, 128, 128, 128}, {128, 128, 64, 192},  {128, 128, 128, 128},
    {192, 160, 72, 72},   {128, 128, 96, 96},   {128, 128, 128, 128}, {128, 80, 72, 72},
    {128, 128, 128, 128}, {128, 128, 128, 128}, {128, 128, 80, 128},  {128, 128, 160, 128},
    {128, 128, 72, 128}};

// The one-button finishes: the button held in the finish state, the finish it asks for, the
// kind it records, the column of kFinishDistances it walks to (-1: none).
struct OneButton {
  const char* action;
  u32 button;
  i16 kind;
  int column;
};
constexpr OneButton kOneButtons[] = {{"do_grimtide_1", kHighKick, 1, 2},
                                     {"do_grimtide_2", kLowKick, 1, 3},
                                     {"do_feralux", kRun, 3, 1},
                                     {"do_amicade", kBlock, 4, 0},
                                     {"do_stationary 24", kLowPunch, 5, -1},
                                     {"ravagix", kHighPunch, 6, -1}};

// A boss's match has no finish state: the round flow opens the finishing window only for a match
// without a boss in it. The boss wins the match by the census's play; while the round ends, each
// one-button finish's button is held in turn: the finish state never comes (winner_status never
// 3) and nothing records a kind.
Table::Line boss_match_without_finish(Program& game, int ch) {
  Table::Line l;
  l.name = std::to_string(ch) + " one button: the boss's won match opens no finishing window";
  l.hit = l.view = "-";
  std::string why;
  if (!enter_fight(game, {static_cast<i16>(ch), kOpponent}, &why)) {
    l.started = why;
    l.ground = "-";
    return l;
  }
  auto seen_wrong = [&l](const FrameSeen& s) {
    if (l.ground.empty()) l.ground = below_ground(s);
    if (l.started.empty() && s.winner_status == 3) l.started = "the finish state came";
    if (l.started.empty() && s.f_death != 0) l.started = "f_death " + std::to_string(s.f_death);
  };
  u32 f = 0;
  for (; f < 6000 && game.running() && p1_matchw.get() < 2; ++f) {
    const FrameSeen& s = game.seen();
    seen_wrong(s);
    const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
    game.step(distance(s) > 70 ? toward
              : f % 24 == 0    ? (toward | kHighPunch)
                               : (f % 24 < 12 ? toward : 0));
  }
  if (p1_matchw.get() < 2) {
    l.started = game.running() ? "the boss did not win the match in 6000 frames"
                               : "lock-up: " + game.stop();
    return l;
  }
  // The round's end: 120 + 128 ticks would be the window's wait.
  for (u32 i = 0; i < 300 && game.running(); ++i) {
    const u32 button = kOneButtons[(i / 8) % std::size(kOneButtons)].button;
    seen_wrong(game.step(i % 8 < 4 ? button : 0));
  }
  if (!game.running()) l.started = "lock-up: " + game.stop();
  l.frames = f + 300;
  return l;
}

// One-button finishes of fighters first..last: a game with the one-button option, won by each
// fighter as the rows' census wins it; from that finish state each kind's button is held for 4
// frames with the winner 60 px from the loser (as near as the push-apart lets him stand), and for
// the Grimtides from 300 px as well (he flips in). The winner walks to the finish's distance and plays it; the case is judged as his
// row's would be. The first fighter's cases run on into the bonus count for its caption.
void one_button_census(int first, int last) {
  Table table;
  bool captions = true;
  for (int ch = first; ch <= last; ++ch) {
    if (!wanted(ch) || !test::table_row_runs(static_cast<std::size_t>(ch))) continue;
    Program game(false, true);
    game.set_drawing(true);
    if (ch == 24 || ch == 25 || ch == 30 || ch == 32) {
      table.add(boss_match_without_finish(game, ch));
      continue;
    }
    std::string why;
    const SnapshotPtr decided = decided_round(game, ch, why);
    if (!decided) {
      table.add({std::to_string(ch) + " one button: into the finish state", why, "-", "-", "-", 0,
                 why.rfind("no box", 0) == 0 ? "a fighter without a grid box" : ""});
      continue;
    }
    for (const OneButton& b : kOneButtons) {
      const bool grimtide = std::string(b.action).rfind("do_grimtide", 0) == 0;
      for (int from : {60, 300}) {
        if (from == 300 && !grimtide) continue;
        game.restore(decided);
        Watch w(game);
        Table::Line l;
        l.name = std::string(b.action) + ": " + std::to_string(ch) + " one button from " +
                 std::to_string(from) + " px";
        if (!walk_into(w, from - 6, from + 6)) {
          l.started = "could not walk to " + std::to_string(from) + " px";
          l.hit = l.ground = l.view = "-";
          table.add(l);
          continue;
        }
        w.hold(b.button, 4);
        FinishRow r;
        r.fighter = ch;
        r.action = b.action;
        r.cond = kOneButtonCond;
        Table::Line j = judge_finish(w, l, r, b.kind, w.count(), captions && from == 60);
        // Where he stood when the finish began.
        i32 at = -1;
        for (const FrameSeen& f : w.frames())
          if (f.f_death != 0 && at < 0) at = distance(f);
        j.name += " (began at " + std::to_string(at) + " px)";
        // Backing off he stops just beyond his distance; coming in (a flip first from afar) just
        // inside it, or where the flip lands when that is inside already.
        const int want = b.column >= 0 ? kFinishDistances[ch][b.column] : 0;
        const bool placed = from == 60 ? std::abs(at - want) <= 10 : at < want + 4;
        if (b.column >= 0 && at >= 0 && j.started.empty() && !placed && course_of(r).started)
          j.started =
              "began " + std::to_string(at) + " px apart, his distance " + std::to_string(want);
        if (b.kind == 3 && no_feralux(ch) && j.started.empty())
          j.started = w.entered(0, "no_feralux");
        table.add(j);
      }
    }
    captions = false;
  }
  report(table,
         "one-button finishes, fighters " + std::to_string(first) + "-" + std::to_string(last));
}

TEST(CensusFinishing, OneButtonOfFighters0To12) { one_button_census(0, 12); }
TEST(CensusFinishing, OneButtonOfFighters13To24) { one_button_census(13, 24); }
TEST(CensusFinishing, OneButtonOfFighters25To36) { one_button_census(25, 36); }

// Plays for side `winner` against the idle other side (walking in beyond 70 px, a high punch
// every 8 frames nearer) until `done` holds; false (with the reason) when it does not within 6000 frames.
bool play_for(Program& game, u32 winner, const std::function<bool(const FrameSeen&)>& done,
              std::string& why, bool slow = false) {
  for (u32 f = 0; f < 6000; ++f) {
    const FrameSeen& s = game.seen();
    judge_ground(s);
    if (!game.running()) {
      why = "lock-up while playing: " + game.stop();
      return false;
    }
    if (done(s)) return true;
    const u32 toward = s.side[winner ^ 1].x >= s.side[winner].x ? kRight : kLeft;
    // Slow: near, a high punch every 24 frames, the stick toward him (presses too far apart to
    // chain).
    if (slow)
      game.step(for_side(winner, distance(s) > 70 ? toward
                                 : f % 24 == 0    ? (toward | kHighPunch)
                                                  : (f % 24 < 12 ? toward : 0)));
    else
      game.step(for_side(winner, distance(s) > 70 ? toward : f % 8 < 3 ? kHighPunch : 0));
  }
  why = "not done in 6000 frames of play";
  return false;
}
bool loser_dizzy(const FrameSeen& s) {
  return s.winner_status == 3 && s.side[0].present && s.side[1].present &&
         routine_name(s.side[1].wake).find("dizzy_wake") != std::string::npos;
}

// The deciding round of a two-player game (player 2, fighter 3, wins the first round off an idle
// player 1; player 1 the second and the third) in its finish state: the frame saved, or nothing.
SnapshotPtr deciding_round(Program& game, int ch, std::string& why) {
  if (!enter_fight(game, {static_cast<i16>(ch), kOpponent}, &why)) return nullptr;
  if (!play_for(
          game, 1, [](const FrameSeen&) { return p2_matchw.get() == 1; }, why))
    return nullptr;
  if (!play_for(game, 0, loser_dizzy, why, true)) return nullptr;
  // Still a while, so that his last punches are too old to make a chain with what follows.
  for (u32 i = 0; i < 30; ++i) judge_ground(game.step(0));
  return game.save();
}

// From the deciding round's finish state: the mercy (the winner 160 px or more away holds run 48
// frames and more, presses down twice and lets run go), the round fought again and won: the new
// finish state saved, or nothing.
SnapshotPtr after_mercy(Program& game, const SnapshotPtr& deciding, std::string& why) {
  // Without a saved frame it goes on from the frame the program stands at.
  if (deciding) game.restore(deciding);
  Watch w(game);
  bool away = walk_into(w, 170, 200);
  if (!away) {
    // Cornered with him: over his head first (a flip toward him), then away on the other side.
    const u32 toward = w.last().side[1].x >= w.last().side[0].x ? kRight : kLeft;
    w.hold(kUp | toward, 3);
    w.hold(toward, 60);
    w.hold(0, 10);
    away = walk_into(w, 170, 200);
  }
  if (!away) {
    why = "could not walk 170-200 px away for the mercy (stood " +
          std::to_string(distance(w.last())) + " px off, x " + std::to_string(w.last().side[0].x) +
          " and " + std::to_string(w.last().side[1].x) + ")";
    return nullptr;
  }
  w.hold(0, 4);
  w.hold(kRun, 52);
  // Run let go once he has risen from the second down's crouch: the gate refuses a man rising.
  w.hold(kRun | kDown, 3), w.hold(kRun, 3), w.hold(kRun | kDown, 3), w.hold(kRun, 10), w.hold(0, 1);
  if (std::getenv("VZ_CENSUS_DEBUG")) {
    std::string master;
    for (const ProcessSeen& p : w.last().processes)
      if (p.id == 5) master = routine_name(p.wake);
    std::printf("  mercy: d %d matchw %d %d mercy %d wake %s ws %d master %s frames %u\n",
                distance(w.last()), p1_matchw.get(), p2_matchw.get(), f_mercy.get(),
                routine_name(w.last().side[0].wake).c_str(), w.last().winner_status, master.c_str(),
                w.count());
  }
  // The round fights on: wait for it, then win it again.
  for (u32 i = 0;
       i < 600 && game.running() && (game.seen().winner_status != 0 || game.seen().gstate != 2);
       ++i)
    game.step(0);
  if (!play_for(
          game, 0, [](const FrameSeen& s) { return f_mercy.get() != 0 && loser_dizzy(s); }, why,
          true)) {
    why = "after the mercy: " + why + (f_mercy.get() ? "" : " (no mercy given)");
    return nullptr;
  }
  for (u32 i = 0; i < 30; ++i) judge_ground(game.step(0));
  return game.save();
}

// A held button foreign to a row (one not its trigger).
u32 foreign_button(const FinishRow& r) {
  return r.input.sw.find("LK") != std::string::npos ? kHighKick : kLowKick;
}

// The row entered inside its window from the saved frame, `held` kept down throughout: refused,
// f_death stays 0.
Table::Line refused_in_window(Program& game, const SnapshotPtr& from, const FinishRow& r,
                              bool spread, const std::string& what, u32 held) {
  game.restore(from);
  Watch w(game);
  Table::Line l;
  l.name = r.action + ": " + std::to_string(r.fighter) + " " + what;
  l.hit = l.ground = l.view = "-";
  const auto [lo, hi] = window_of(r.cond);
  const int top = std::min(hi, 300), near = std::max(lo + (top - lo) / 4, 56);
  if (!walk_into(w, near, std::max(top - (top - lo) / 4, near + 8))) {
    l.started = "could not walk into the window";
  } else {
    l.name += " (" + std::to_string(distance(w.last())) + " px)";
    w.keep(held);
    if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
    enter_finish_row(w, r.input, spread, r.down);
    w.hold(0, 60);
    for (const FrameSeen& x : w.frames())
      if (x.f_death != 0 && l.started.empty())
        l.started = "started (f_death " + std::to_string(x.f_death) + ")";
  }
  l.frames = w.count();
  return l;
}

// The Feralux rows of fighters first..last: each fighter wins the deciding round, gives the mercy
// and wins the round again; his row entered in its window starts the Feralux (S H E P L), at each
// reachable bound too and not one past it; entered with a foreign button held, or before any
// mercy (but Skarn's, which asks none), it is refused.
void feralux_census(int first, int last, std::initializer_list<int> wanted_blood) {
  Table table;
  for (const FinishRow& r : rows_of("do_feralux")) {
    if (r.fighter < first || r.fighter > last || !wanted(r.fighter) ||
        !test::table_row_runs(static_cast<std::size_t>(r.fighter)))
      continue;
    Program game;
    game.set_drawing(true);
    std::string why;
    const SnapshotPtr deciding = deciding_round(game, r.fighter, why);
    const bool skarn = r.cond == "q_hp_64";
    const SnapshotPtr mercy = deciding && !skarn ? after_mercy(game, deciding, why) : deciding;
    if (!mercy) {
      table.add({"do_feralux: " + std::to_string(r.fighter) + " into the finish state", why, "-",
                 "-", "-", 0, why.rfind("no box", 0) == 0 ? "a fighter without a grid box" : ""});
      continue;
    }
    Table::Line l = play_row(game, mercy, r, 3);
    bool spread = false;
    if (never_started(l)) l = play_row(game, mercy, r, 3, spread = true);
    table.add(l);
    if (!l.started.empty()) continue;
    const auto [lo, hi] = window_of(r.cond);
    if (distance_tested(r.cond)) {
      // Skarn's row has no near bound of its own.
      if (!skarn) table.add(at_bound(game, mercy, r, 3, spread, lo, true));
      if (!skarn) table.add(at_bound(game, mercy, r, 3, spread, lo - 1, false));
      if (hi < 290) table.add(at_bound(game, mercy, r, 3, spread, hi, true));
      if (hi < 290) table.add(at_bound(game, mercy, r, 3, spread, hi + 1, false));
    }
    // A foreign button held throughout: refused. Before any mercy: refused (Skarn's row asks none).
    table.add(
        refused_in_window(game, mercy, r, spread, "with a foreign button held", foreign_button(r)));
    if (!skarn) table.add(refused_in_window(game, deciding, r, spread, "without a mercy", 0));
  }
  report(table, "Feralux rows, fighters " + std::to_string(first) + "-" + std::to_string(last));
  report_blood("Feralux rows, fighters " + std::to_string(first) + "-" + std::to_string(last),
               wanted_blood);
}

// Fighter 2's mauled loser (kind 7) is parked by the winner's script and his drops end; what stays
// drawn at blood's depth after Morv's and Zare's finishes is the winner's own multi-part figure.
TEST(CensusFinishing, FeraluxRowsOfFighters0To12) { feralux_census(0, 12, {0, 1, 5, 6, 7, 8}); }
// Fighter 15's loser runs off out of the picture with the camera stopped, shedding kind 5 as he
// goes: the drops he sheds out there start out there, and count as his, not as misplaced.
TEST(CensusFinishing, FeraluxRowsOfFighters13To36) { feralux_census(13, 36, {1, 5, 8}); }

// The arenas with a stage finish reached by the start's timing: the frames of attract mode before
// the start, the fighter who wins there and the death the victim's uppercut reaction plays.
struct StageArena {
  i16 arena;
  u32 idle;
  int winner;
  const char* death;
};
constexpr StageArena kStageArenas[] = {
    {0, 71, 7, "train_stage_finisher"}, {7, 57, 3, "bell_stage_finisher"},
    {10, 50, 4, "fall_down_saw_pit"},   {12, 64, 0, "lava_stage_finisher"},
    {22, 61, 5, "ceiling_spike_fall"},  {24, 58, 6, "pit_splash_fall"},
    {28, 54, 0, "fall_down_vz1pit"}};

// Blood switched off as the game options page steps its BLOOD row (ON to OFF): answers the value
// the row's word holds then.
i16 blood_off() {
  const u32 row = 1;
  const GameVar<i16>& word = *game_option_vars[row];
  word.set(step_option_value(word.get(), content::modes::kGameRows[row].count, 1));
  return f_no_blood.get();
}

const FinishRow* row_of(const std::vector<FinishRow>& rows, int fighter) {
  for (const FinishRow& r : rows)
    if (r.fighter == fighter) return &r;
  return nullptr;
}

// A plain uppercut (down held, then high punch) 60 px from the dizzy loser of the saved finish
// state: answers the case's frames.
Watch& uppercut(Watch& w) {
  walk_into(w, 56, 66);
  w.hold(kDown, 10);
  w.hold(kDown | kHighPunch, 3);
  for (u32 i = 0; i < 400 && w.game().running() && w.last().f_death != -1; ++i) w.hold(0, 1);
  return w;
}

// The stage finish on every arena that has one: the winner's row (duck, 8 ticks, uppercut) hands
// the victim the arena's own death, which runs to death_blow_complete with the arena lit, the
// tone and no fade, f_final_act left at 0 and the bonus count's caption 22. On arena 1, which has
// none, the row is refused. A plain uppercut in the finish state starts the old pit's death on
// arena 28 and none on arena 0. While a finishing move runs, another finishing row starts nothing.
TEST(CensusFinishing, StageFinishesOnEveryArena) {
  Table table;
  const std::vector<FinishRow> pits = rows_of("do_pit_grimtide");
  std::size_t index = 0;
  for (const StageArena& a : kStageArenas) {
    if (!test::table_row_runs(index++)) continue;
    Program game;
    game.set_drawing(true);
    const int idle = idle_for_arena(game, a.arena, {a.idle});
    std::string why = idle < 0 ? "no start's timing reaches the arena" : "";
    const SnapshotPtr decided =
        idle < 0 ? nullptr : decided_round(game, a.winner, why, static_cast<u32>(idle));
    const FinishRow* row = row_of(pits, a.winner);
    const std::string at = " on arena " + std::to_string(a.arena);
    if (!decided || !row) {
      table.add({"stage finish" + at, row ? why : "no pit row", "-", "-", "-", 0, ""});
      continue;
    }
    // The bell tower, the saws and the old pit take the camera down the shaft after the victim:
    // the winner is left above the view.
    FinishRow staged = *row;
    staged.camera_follows_victim = a.arena == 7 || a.arena == 10 || a.arena == 28;
    Table::Line l = play_row(game, decided, staged, 2, false, true);
    l.name = "stage finish" + at + ": " + l.name;
    table.add(l);
    // The death itself, read again on its own case.
    {
      game.restore(decided);
      Watch w(game);
      const auto [lo, hi] = window_of(row->cond);
      walk_into(w, lo + (hi - lo) / 4, hi - (hi - lo) / 4);
      enter_finish_row(w, row->input, false, row->down);
      for (u32 i = 0; i < kCaseFrames && game.running() && w.last().f_death != -1; ++i)
        w.hold(0, 1);
      Table::Line d;
      d.name = "stage death" + at + ": " + a.death;
      d.started = w.entered(0, "do_duck");
      if (d.started.empty()) d.started = w.entered(0, "uppercut_rise");
      d.hit = w.entered(1, a.death);
      bool state = false;
      for (const FrameSeen& f : w.frames()) state = state || f.gstate == 0x11;
      if (d.hit.empty() && !state) d.hit = "the game state never 0x11";
      d.ground = w.last().f_death == -1
                     ? ""
                     : "f_death " + std::to_string(w.last().f_death) + " at the end";
      if (std::string lock = w.no_lockup(); !lock.empty()) d.ground = "lock-up: " + lock;
      d.view = "-";
      d.frames = w.count();
      table.add(d);
    }
    if (a.arena == 28 || a.arena == 0) {
      game.restore(decided);
      Watch w(game);
      uppercut(w);
      Table::Line u;
      u.name = "plain uppercut in the finish state" + at;
      u.started = w.entered(0, "uppercut_rise");
      const std::string death = w.entered(1, a.death);
      u.hit = a.arena == 28 ? death : death.empty() ? "the stage death ran" : "";
      u.ground = u.view = "-";
      if (std::string lock = w.no_lockup(); !lock.empty()) u.ground = "lock-up: " + lock;
      u.frames = w.count();
      table.add(u);
    }
    if (a.arena == 28) {
      // Blood off: the same uppercut is an ordinary one.
      game.restore(decided);
      Table::Line u;
      u.name = "plain uppercut in the finish state with blood off" + at;
      if (blood_off() != 1) u.started = "blood still on";
      Watch w(game);
      uppercut(w);
      if (u.started.empty()) u.started = w.entered(0, "uppercut_rise");
      u.hit = w.entered(1, a.death).empty() ? "the stage death ran" : "";
      u.ground = u.view = "-";
      if (std::string lock = w.no_lockup(); !lock.empty()) u.ground = "lock-up: " + lock;
      u.frames = w.count();
      table.add(u);
    }
    if (a.arena == 12) {
      // A second finishing sequence while the first finishing move runs: his second Grimtide's
      // row pressed during his first Grimtide.
      const std::vector<FinishRow> firsts = rows_of("do_grimtide_1"),
                                   seconds = rows_of("do_grimtide_2");
      const FinishRow* g1 = row_of(firsts, a.winner);
      const FinishRow* g2 = row_of(seconds, a.winner);
      game.restore(decided);
      Watch w(game);
      Table::Line t;
      t.name = "a second finishing row during a Grimtide" + at;
      t.ground = t.view = "-";
      const auto [lo, hi] = window_of(g1->cond);
      walk_into(w, lo + (hi - lo) / 4, hi - (hi - lo) / 4);
      enter_finish_row(w, g1->input, false, g1->down);
      for (u32 i = 0; i < 40 && w.last().f_death == 0; ++i) w.hold(0, 1);
      if (g2->held) w.hold(kBlock | switch_bits(g2->input.sw.substr(1)), g2->held);
      enter_finish_row(w, g2->input, false, g2->down);
      for (u32 i = 0; i < kCaseFrames && game.running() && w.last().f_death != -1; ++i)
        w.hold(0, 1);
      t.started = w.entered(0, "grimtide_start");
      t.hit = w.entered(0, "do_grimtide_2").empty() ? "the second row started" : "";
      for (const FrameSeen& f : w.frames())
        if (t.hit.empty() && f.f_death != 0 && f.f_death != 1 && f.f_death != -1)
          t.hit = "f_death " + std::to_string(f.f_death);
      if (t.hit.empty() && w.last().f_death != -1) t.hit = "the first never completed";
      t.frames = w.count();
      table.add(t);
    }
  }
  // No stage finish on arena 1: the row is refused.
  {
    Program game;
    game.set_drawing(true);
    std::string why;
    const int idle = idle_for_arena(game, 1, {56});
    const SnapshotPtr decided =
        idle < 0 ? nullptr : decided_round(game, 0, why, static_cast<u32>(idle));
    Table::Line l;
    l.name = "stage finish on arena 1 (none there)";
    l.hit = l.ground = l.view = "-";
    if (!decided) {
      l.started = why.empty() ? "no start's timing reaches the arena" : why;
    } else {
      game.restore(decided);
      Watch w(game);
      const FinishRow* row = row_of(pits, 0);
      walk_into(w, 44, 68);
      enter_finish_row(w, row->input, false, row->down);
      w.hold(0, 60);
      for (const FrameSeen& f : w.frames())
        if (f.f_death != 0 && l.started.empty())
          l.started = "started (f_death " + std::to_string(f.f_death) + ")";
      l.frames = w.count();
    }
    table.add(l);
  }
  report(table, "stage finishes");
  // The train's knock-out bleeds kind 1, the bell tower's victim kind 10 on the spikes at the
  // bottom of the shaft, the ceiling's kind 11 where he hangs: his point lies about 100 px above
  // the picture with his body drawn under it, so kind 11's drops start above the picture, his.
  report_blood("stage finishes", {1, 10, 11});
}

// With blood off, Skarn's Grimtide, stage-finish and Feralux rows are refused in his deciding
// round's finish state (on the lava), while his Amicade and Tottlex rows still start. Each refused
// row is played first with blood on from the same frame, where it starts.
TEST(CensusFinishing, BloodOffRefusesTheRowsThatNeedBlood) {
  constexpr int kSkarn = 10;
  Program game;
  game.set_drawing(true);
  std::string why;
  const int idle = idle_for_arena(game, kRowsArena, {64});
  ASSERT_GE(idle, 0) << "no start's timing puts the fight on arena " << kRowsArena;
  const SnapshotPtr decided = decided_round(game, kSkarn, why, static_cast<u32>(idle));
  ASSERT_TRUE(decided) << why;
  game.restore(decided);
  ASSERT_EQ(blood_off(), 1) << "the BLOOD row's OFF";
  const SnapshotPtr without_blood = game.save();
  struct Row {
    const char* action;
    i16 kind;
    bool needs_blood;
  };
  Table table;
  for (const Row& k : {Row{"do_grimtide_1", 1, true}, Row{"do_grimtide_2", 1, true},
                       Row{"do_pit_grimtide", 2, true}, Row{"do_feralux", 3, true},
                       Row{"do_amicade", 4, false}, Row{"do_stationary 24", 5, false}}) {
    const std::vector<FinishRow> rows = rows_of(k.action);
    const FinishRow* r = row_of(rows, kSkarn);
    ASSERT_TRUE(r) << k.action;
    if (!k.needs_blood) {
      Table::Line l = play_row(game, without_blood, *r, k.kind);
      l.name = "blood off, " + l.name;
      table.add(l);
      continue;
    }
    Table::Line on = play_row(game, decided, *r, k.kind);
    on.name = "blood on, " + on.name;
    table.add(on);
    table.add(refused_in_window(game, without_blood, *r, false, "with blood off", 0));
  }
  report(table, "blood off");
}

// The two-on-two arenas 35 and 37 (the lava's and the train's counterparts, which the versus step
// puts a two-on-two match on when the start's timing draws 12 or 0): the winner's stage-finish row
// in the deciding round's finish state, after both of the other team have been beaten in it, plays the
// arena's death as on its counterpart (S H E P L, caption 22).
TEST(CensusFinishing, StageFinishesOnTheTwoOnTwoArenas) {
  struct TeamArena {
    i16 drawn, arena;
    u32 idle;
    i16 first;  // team 1's first fighter, who wins the first round
    int winner;  // team 1's second, who wins the deciding round (the second: both teams' seconds lead)
    const char* death;
  };
  const std::vector<FinishRow> pits = rows_of("do_pit_grimtide");
  Table table;
  std::size_t index = 0;
  for (const TeamArena& a : {TeamArena{12, 35, 64, 1, 0, "lava_stage_finisher"},
                             TeamArena{0, 37, 71, 1, 7, "train_stage_finisher"}}) {
    if (!test::table_row_runs(index++)) continue;
    Program game;
    game.set_drawing(true);
    const int idle = idle_for_arena(game, a.drawn, {a.idle});
    std::string why = idle < 0 ? "no start's timing draws arena " + std::to_string(a.drawn) : "";
    const SnapshotPtr decided =
        idle < 0 ? nullptr : decided_round(game, a.first, why, static_cast<u32>(idle), a.winner);
    const std::string at = " on arena " + std::to_string(a.arena);
    if (!decided) {
      table.add({"two-on-two stage finish" + at, why, "-", "-", "-", 0, ""});
      continue;
    }
    if (game.seen().curback != a.arena || game.seen().side[0].ochar != a.winner) {
      table.add({"two-on-two stage finish" + at,
                 "the deciding round on arena " + std::to_string(game.seen().curback) +
                     " with fighter " + std::to_string(game.seen().side[0].ochar),
                 "-", "-", "-", 0, ""});
      continue;
    }
    Table::Line l = play_row(game, decided, *row_of(pits, a.winner), 2, false, true);
    l.name = "two-on-two stage finish" + at + ": " + l.name;
    // The loser's routines from the takeover on are named in the case's name.
    if (l.hit.empty() && l.name.find(a.death) == std::string::npos)
      l.hit = std::string("the loser never in ") + a.death;
    table.add(l);
  }
  report(table, "two-on-two stage finishes");
}

// A two-on-two match (fighters 12 and 0 against 3 and 5, the one-button option on) decided once:
// its deciding round, fought by fighter 0, stands in the finish state. From there each of the
// Grimtides, the Feralux and the Amicade is played by its one button from 60 px, judged as every
// one-button case, and more: nothing was loaded before the move, both fighters are loaded again
// as it starts, and from then each fighter's figure shows whole frames of his own art.
TEST(CensusFinishing, TwoOnTwoFinishesDrawFromTheReloadedArt) {
  Program game(false, true);
  game.set_drawing(true);
  std::string why;
  const SnapshotPtr decided = decided_round(game, 12, why, 0, 0);
  ASSERT_TRUE(decided) << why;
  ASSERT_EQ(game.seen().side[0].ochar, 0) << "the deciding round's winner";
  Table table;
  for (const OneButton& b : kOneButtons) {
    if (b.kind != 1 && b.kind != 3 && b.kind != 4) continue;
    game.restore(decided);
    Watch w(game);
    Table::Line l;
    l.name = std::string(b.action) + ": two-on-two, 0 one button from 60 px";
    if (!walk_into(w, 54, 66)) {
      l.started = "could not walk to 60 px";
      l.hit = l.ground = l.view = "-";
      table.add(l);
      continue;
    }
    const u32 input = w.count();
    w.hold(b.button, 4);
    FinishRow r;
    r.fighter = 0;
    r.action = b.action;
    r.cond = kOneButtonCond;
    Table::Line j = judge_finish(w, l, r, b.kind, w.count());
    u32 kind_frame = input;
    while (kind_frame < w.count() && w.frames()[kind_frame].f_death == 0) ++kind_frame;
    if (j.started.empty() && kind_frame > 0 && kind_frame < w.count() &&
        w.frames()[kind_frame - 1].recycle_reload != 0)
      j.started = "the fighters were loaded before the move";
    const std::vector<FrameSeen> since(w.frames().begin() + kind_frame, w.frames().end());
    const std::string art = frames_of_his_bank(since, 0) + frames_of_his_bank(since, 1);
    if (j.view.empty() && !art.empty()) j.view = "not from his art: " + art;
    table.add(j);
  }
  EXPECT_EQ(table.lines().size(), 4u);
  report(table, "two-on-two finishes");
}

// The arena a one-player game started now fights on (its timing draws it): up to the start, and
// the few frames after it that draw the arena.
struct Started {};
i16 one_player_arena_now(Program& game) {
  try {
    enter_fight(game, {0, -1}, nullptr, [](const FrameSeen&) {
      if (p1_state.get() != 0) throw Started{};
    });
  } catch (const Started&) {}
  for (u32 i = 0; i < 8; ++i) game.step(0);
  return curback.get();
}

// The computer's stage finish: a one-player game on each of arenas 0, 7, 10 and 12 (the start's
// timing draws it), the human idle, lost in two rounds. In the deciding round's finish state the
// computer rolls for the stage finish: taken (d_background_finish), it walks in, waits for him
// dizzy and runs the winner's side of the stage finish, whose death runs to its end; not taken,
// another finish. Either way the program goes on.
TEST(CensusFinishing, TheComputersStageFinish) {
  const std::array<i16, 4> arenas = {0, 7, 10, 12};
  // Attract mode from power-on, once for every arena: at each frame from the 40th on, a start
  // tried from the frame saved; the first frame whose start reaches an arena is its start.
  Program game;
  game.set_drawing(true);
  std::map<i16, std::pair<u32, SnapshotPtr>> start;  // arena -> (idle frames, the frame saved)
  std::set<i16> sought;
  for (std::size_t i = 0; i < arenas.size(); ++i)
    if (test::table_row_runs(i)) sought.insert(arenas[i]);
  for (u32 i = 0; i < 40; ++i) game.step(0);
  for (u32 idle = 40; idle < 400 && start.size() < sought.size(); ++idle) {
    const SnapshotPtr now = game.save();
    const i16 arena = one_player_arena_now(game);
    if (sought.count(arena) && !start.count(arena)) start[arena] = {idle, now};
    game.restore(now);
    game.step(0);
  }
  Table table;
  for (const i16 arena : arenas) {
    if (!sought.count(arena)) continue;
    const auto found = start.find(arena);
    const u32 idle = found == start.end() ? 400 : found->second.first;
    const std::string at =
        " on arena " + std::to_string(arena) + " (start after " + std::to_string(idle) + " frames)";
    std::string why = "no start reaches the arena";
    if (idle < 400) game.restore(found->second.second);
    if (idle == 400 || !enter_fight(game, {0, -1}, &why)) {
      table.add({"one-player game" + at, why, "-", "-", "-", 0, ""});
      continue;
    }
    // The human stands idle until the computer's deciding round is decided and its finish done
    // (or, an uppercut chosen, the round over).
    Watch w(game);
    for (u32 f = 0; f < 9000 && game.running() && w.last().winner_status != 3; ++f) w.hold(0, 1);
    const bool decided = w.last().winner_status == 3;
    for (u32 f = 0;
         f < 700 && game.running() && w.last().f_death != -1 && w.last().winner_status == 3; ++f)
      w.hold(0, 1);
    for (u32 i = 0; i < 60 && game.running(); ++i) w.hold(0, 1);
    const bool chose = w.entered(1, "d_background_finish").empty();
    Table::Line l;
    l.name = "computer wins" + at + (chose ? ": the stage finish" : ": another finish");
    l.frames = w.count();
    l.view = "-";
    i16 kind = 0;
    for (const FrameSeen& x : w.frames())
      if (!kind && x.f_death > 0) kind = x.f_death;
    if (chose) {
      l.started = kind == 2 ? w.entered(1, "do_pit_grimtide")
                            : "f_death " + std::to_string(kind) + ", not 2";
      l.hit = w.entered(0, "stage_finisher");
      l.ground = w.last().f_death == -1
                     ? ""
                     : "f_death " + std::to_string(w.last().f_death) + " at the end";
    } else {
      l.started = decided ? "" : "the round was not decided";
      l.name += kind ? " (kind " + std::to_string(kind) + ")" : " (no kind)";
      l.hit = "-";
    }
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    table.add(l);
  }
  report(table, "the computer's stage finish");
}

// Zorrin's second Grimtide has no row: his release of high punch starts it once the punch was held
// more than 384 ticks, in the finish state. The punch pressed in the deciding round while it is
// being won (by low kicks from then on) and held into the finish state, where the round waits 248
// ticks for a start: released past 384 ticks his second Grimtide runs (S H E P L). Pressed in the
// finish state and let go 200 ticks on, it is refused (his recall's hold, not the Grimtide's).
TEST(CensusFinishing, ZorrinsReleaseOfAHeldHighPunch) {
  constexpr int kZorrin = 28;
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {kZorrin, kOpponent}, &why)) << why;
  // The census's play up to the decision, a frame kept every 50: the hold starts from the one
  // kept 250-300 frames before it.
  std::vector<std::pair<u32, SnapshotPtr>> kept;
  u32 decided_at = 0;
  for (u32 f = 0; f < 6000 && game.running() && !decided_at; ++f) {
    const FrameSeen& s = game.seen();
    if (s.winner_status == 3) decided_at = f;
    if (f % 50 == 0) kept.push_back({f, game.save()});
    const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
    game.step(distance(s) > 70 ? toward
              : f % 24 == 0    ? (toward | kHighPunch)
                               : (f % 24 < 12 ? toward : 0));
  }
  ASSERT_NE(decided_at, 0u) << "the round was not decided";
  SnapshotPtr before;
  for (const auto& [f, snap] : kept)
    if (f + 300 <= decided_at) before = snap;
  ASSERT_TRUE(before);
  struct Hold {
    u32 ticks;
    bool starts;  // pressed while the round is won (else once he stands in the finish state)
  };
  Table table;
  for (const Hold h : {Hold{390, true}, Hold{200, false}}) {
    game.restore(before);
    Watch w(game);
    Table::Line l;
    l.name = "do_grimtide_2: 28 high punch held " + std::to_string(h.ticks) +
             " ticks, let go in the finish state";
    auto press = [&w] {
      w.hold(kHighPunch, 1);
      return w.last().tick;
    };
    u16 pressed = h.starts ? press() : 0;
    const u32 holding = h.starts ? kHighPunch : 0;
    for (u32 f = 0; f < 3000 && game.running() && !loser_dizzy(w.last()); ++f) {
      const FrameSeen& s = w.last();
      const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
      w.hold(holding | (distance(s) > 70 ? toward
                        : f % 24 == 0    ? (toward | kLowKick)
                                         : (f % 24 < 12 ? toward : 0)),
             1);
    }
    const u16 dizzy = w.last().tick;
    if (!h.starts) pressed = press();
    // Walked to his distance without letting go.
    w.keep(kHighPunch);
    walk_into(w, 60, 84);
    w.keep(0);
    for (u32 f = 0; f < 400 && static_cast<u16>(w.last().tick - pressed) < h.ticks; ++f)
      w.hold(kHighPunch, 1);
    l.name += " (held " + std::to_string(static_cast<u16>(w.last().tick - pressed)) + ", " +
              std::to_string(static_cast<u16>(w.last().tick - dizzy)) +
              " ticks into the finish state)";
    if (!loser_dizzy(w.last())) {
      l.started = "the loser no longer dizzy at the release";
      l.hit = l.ground = l.view = "-";
      table.add(l);
      continue;
    }
    w.hold(0, 1);
    if (h.starts) {
      FinishRow r;
      r.fighter = kZorrin;
      r.action = "do_grimtide_2";
      r.cond = "q_grimtide";
      table.add(judge_finish(w, l, r, 1, w.count()));
    } else {
      w.hold(0, 60);
      l.hit = l.ground = l.view = "-";
      for (const FrameSeen& f : w.frames())
        if (f.f_death != 0 && l.started.empty())
          l.started = "started (f_death " + std::to_string(f.f_death) + ")";
      l.frames = w.count();
      table.add(l);
    }
  }
  report(table, "Zorrin's held high punch");
}

// The lava's knock-out bleeds kind 1 and its drops go; Zare's shaken loser kind 5, his launched
// one kind 10 on the spike.
TEST(CensusFinishing, RowsOfFighters0To12) { finishing_census(0, 12, {1}); }
TEST(CensusFinishing, RowsOfFighters13To24) { finishing_census(13, 24, {1, 5, 10}); }
TEST(CensusFinishing, RowsOfFighters25To36) { finishing_census(25, 36, {1, 2, 3, 4, 12}); }

// The cases VZ_CENSUS_PICTURES names ("3 do_grimtide_1,7 do_amicade"), or a few of every kind.
std::vector<std::pair<int, std::string>> chosen_cases() {
  const char* named = std::getenv("VZ_CENSUS_PICTURES");
  if (!named)
    return {{26, "do_grimtide_1"},
            {28, "do_grimtide_1"},
            {0, "do_stationary 24"},
            {3, "do_stationary 24"},
            // The looks the moves leave their loser in.
            {4, "do_grimtide_1"},
            {4, "do_grimtide_2"},
            {10, "do_grimtide_1"},
            {16, "do_grimtide_2"},
            {18, "do_grimtide_2"},
            {29, "do_grimtide_2"},
            {35, "do_grimtide_1"},
            {16, "do_grimtide_1"}};
  std::vector<std::pair<int, std::string>> out;
  for (const std::string& item : split_commas(named))
    if (const std::size_t space = item.find(' '); space != std::string::npos)
      out.push_back({std::atoi(item.c_str()), item.substr(space + 1)});
  return out;
}

// Pictures of chosen cases, by VZ_CENSUS_SHOTS=DIR: each case played straight from power-on
// (no saved state), its pads written as a recording DIR/<case>.rec with the frame passes to
// shoot in DIR/<case>.frames, for `vzreplay --shots`.
TEST(CensusFinishing, PicturesOfChosenCases) {
  const char* dir = std::getenv("VZ_CENSUS_SHOTS");
  if (!dir) GTEST_SKIP() << "VZ_CENSUS_SHOTS names no directory";
  std::filesystem::create_directories(dir);
  for (const auto& [ch, action] : chosen_cases()) {
    const std::vector<FinishRow> rows = rows_of(action);
    const int fighter = ch;  // a lambda takes a copy, not the binding
    const auto r = std::find_if(rows.begin(), rows.end(),
                                [fighter](const FinishRow& f) { return f.fighter == fighter; });
    ASSERT_NE(r, rows.end()) << ch << " " << action;
    Program game;
    game.set_drawing(true);
    std::string why;
    ASSERT_TRUE(decided_round(game, ch, why)) << why;
    const u32 from = game.seen().frame;
    const Table::Line l = play_row(game, nullptr, *r,
                                   action == "do_stationary 24" ? 5
                                   : action == "do_amicade"     ? 4
                                                                : 1);
    std::printf("%s\n", l.name.c_str());
    app::Recording rec;
    rec.seed_a = 0x1A8C2D9D;
    rec.seed_b = 0xE5738126;
    rec.pads.push_back(0);
    rec.pads.insert(rec.pads.end(), game.pads_run().begin(), game.pads_run().end());
    const std::string name =
        std::string(dir) + "/" + std::to_string(ch) + "_" +
        action.substr(
            3, action.find(' ') == std::string::npos ? std::string::npos : action.find(' ') - 3);
    std::ofstream(name + ".rec") << app::format_recording(rec);
    std::ofstream frames(name + ".frames");
    for (u32 f = from; f < game.seen().frame; f += 8)
      frames << f << (f + 8 < game.seen().frame ? "," : "\n");
  }
}

}  // namespace
}  // namespace vz::census

namespace vz::census {
namespace {

// Writes the pads the program ran since power-on as a recording DIR/<name>.rec, and the frame
// passes from `from` on, every 8th, to shoot in DIR/<name>.frames, for `vzreplay --shots`.
void write_pictures(const Program& game, const std::string& dir, const std::string& name,
                    u32 from) {
  app::Recording rec;
  rec.seed_a = 0x1A8C2D9D;
  rec.seed_b = 0xE5738126;
  rec.pads.push_back(0);
  rec.pads.insert(rec.pads.end(), game.pads_run().begin(), game.pads_run().end());
  std::ofstream(dir + "/" + name + ".rec") << app::format_recording(rec);
  std::ofstream frames(dir + "/" + name + ".frames");
  for (u32 f = from; f < game.seen().frame; f += 8)
    frames << f << (f + 8 < game.seen().frame ? "," : "\n");
}

// Pictures of the lava's knock-out (Tavro's stage finish on arena 12) and of Zophira's Feralux
// entered by its row after a mercy (the skunk's spray), each played straight from power-on, by
// VZ_CENSUS_SHOTS=DIR.
TEST(CensusFinishing, PicturesOfTheLavaAndTheSkunk) {
  const char* dir = std::getenv("VZ_CENSUS_SHOTS");
  if (!dir) GTEST_SKIP() << "VZ_CENSUS_SHOTS names no directory";
  std::filesystem::create_directories(dir);
  {
    Program game;
    game.set_drawing(true);
    std::string why;
    ASSERT_TRUE(decided_round(game, 0, why, 64)) << why;
    ASSERT_EQ(game.seen().curback, 12);
    const u32 from = game.seen().frame;
    const std::vector<FinishRow> pits = rows_of("do_pit_grimtide");
    const Table::Line l = play_row(game, nullptr, *row_of(pits, 0), 2);
    std::printf("%s | %s | %s | %s | %s\n", l.name.c_str(), l.started.c_str(), l.hit.c_str(),
                l.ground.c_str(), l.view.c_str());
    write_pictures(game, dir, "lava_knockout", from);
  }
  {
    Program game;
    game.set_drawing(true);
    std::string why;
    ASSERT_TRUE(deciding_round(game, 17, why)) << why;
    ASSERT_TRUE(after_mercy(game, nullptr, why)) << why;
    const u32 from = game.seen().frame;
    const std::vector<FinishRow> rows = rows_of("do_feralux");
    const Table::Line l = play_row(game, nullptr, *row_of(rows, 17), 3);
    std::printf("%s | %s | %s | %s | %s\n", l.name.c_str(), l.started.c_str(), l.hit.c_str(),
                l.ground.c_str(), l.view.c_str());
    write_pictures(game, dir, "skunk_feralux", from);
  }
}

}  // namespace
}  // namespace vz::census

namespace vz::census {
namespace {

// Fighter 36's projectile is his left and right handler's: back, then forward within 40 ticks
// with block held. Standing 60 frames into round 1, facing player 2 to his right: the projectile
// starts on the forward press (within the 2 frames the press takes to reach his switch process),
// never on the back press before it, and not for the pair 50 frames apart, forward then back,
// either press alone or the pair without block.
TEST(CensusSideHandler, Fighter36ProjectileStartsOnTheForwardPress) {
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {36, kOpponent}, &why)) << why;
  for (u32 i = 0; i < 60; ++i) game.step(0);
  const SnapshotPtr start = game.save();
  struct Case {
    const char* name;
    std::vector<std::pair<u32, u32>> pads;  // (pads, frames)
    int starts_at;                          // the frame the projectile's row starts, -1 never
  };
  // clang-format off
  const Case cases[] = {
      {"back, forward, block held", {{kBlock, 4}, {kBlock | kLeft, 2}, {kBlock, 4}, {kBlock | kRight, 2}, {kBlock, 40}}, 12},
      {"back, forward 30 frames apart, block held", {{kBlock, 4}, {kBlock | kLeft, 2}, {kBlock, 28}, {kBlock | kRight, 2}, {kBlock, 40}}, 36},
      {"back, forward 50 frames apart, block held", {{kBlock, 4}, {kBlock | kLeft, 2}, {kBlock, 48}, {kBlock | kRight, 2}, {kBlock, 40}}, -1},
      {"forward, back, block held", {{kBlock, 4}, {kBlock | kRight, 2}, {kBlock, 4}, {kBlock | kLeft, 2}, {kBlock, 40}}, -1},
      {"back alone, block held", {{kBlock, 4}, {kBlock | kLeft, 2}, {kBlock, 40}}, -1},
      {"forward alone, block held", {{kBlock, 4}, {kBlock | kRight, 2}, {kBlock, 40}}, -1},
      {"back, forward, no block", {{0, 4}, {kLeft, 2}, {0, 4}, {kRight, 2}, {0, 40}}, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    game.restore(start);
    Watch w(game);
    for (const auto& [pads, frames] : c.pads) w.hold(pads, frames);
    int at = -1;
    for (u32 i = 0; i < w.count() && at < 0; ++i)
      for (u32 a : w.frames()[i].entered[0])
        if (routine_name(a) == "do_zap_60") at = static_cast<int>(i);
    EXPECT_EQ(at, c.starts_at) << c.name;
  }
}

// Bram Zavo's second Grimtide shows the loser his thrown-by-Bram frames (his first table's slot
// 79), which the bosses' shorter tables (40 or 41 slots) lack: no boss is ever its victim, since a
// round with a boss in it opens no finishing window. Bram beats each idle boss by real play: the
// round is decided with the boss never dizzy, the finish state (winner_status 3) never comes, and
// the Grimtide's row entered at once starts nothing; the program never stops.
TEST(CensusFinishing, NoFinishingWindowOpensOnABossSoBramsSecondGrimtideNeverMeetsOne) {
  constexpr int kBram = 31;
  const std::vector<FinishRow> rows = rows_of("do_grimtide_2");
  const FinishRow* row = row_of(rows, kBram);
  ASSERT_NE(row, nullptr);
  for (const i16 boss : {24, 25, 30, 32}) {
    SCOPED_TRACE("boss " + std::to_string(boss));
    Program game;
    game.set_drawing(true);
    std::string why;
    ASSERT_TRUE(enter_fight(game, {kBram, boss}, &why)) << why;
    bool window = false, dizzy = false;
    for (u32 f = 0; f < 6000 && game.running() && game.seen().winner_status == 0; ++f) {
      const FrameSeen& s = game.step(beating(game.seen(), f));
      window = window || s.winner_status == 3;
      dizzy = dizzy || routine_name(s.side[1].wake).find("dizzy_wake") != std::string::npos;
    }
    ASSERT_EQ(game.seen().winner_status, 1) << "the round was not won";
    Watch w(game);
    enter_finish_row(w, row->input);
    w.hold(0, 200);
    for (const FrameSeen& f : w.frames()) {
      window = window || f.winner_status == 3;
      dizzy = dizzy || routine_name(f.side[1].wake).find("dizzy_wake") != std::string::npos;
      EXPECT_EQ(f.f_death, 0) << "frame " << f.frame << ": a finish started";
    }
    EXPECT_FALSE(window) << "a finishing window opened";
    EXPECT_FALSE(dizzy) << "the boss was dizzy";
    EXPECT_EQ(w.no_lockup(), "");
  }
}

}  // namespace
}  // namespace vz::census

namespace vz::census {
namespace {

// A one-player game with the one-button finishes: fighter 0 against the computer's fighter 20.
// Each round the computer's bar is emptied while he walks in on him (as /instykill's F4 does), so
// no blow stops him. He staggers on the spot until the finish (never sliding), and High Punch,
// pressed once he stands dizzy, gives fighter 0's Ravagix, which completes.
TEST(CensusFinishing, OneButtonHighPunchOnALoserEmptiedWhileWalking) {
  Program game(false, true);
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(versus_computer(game, 0, 20, why)) << why;
  i32 last_x = game.seen().side[1].x;
  for (u32 f = 0; f < 9000 && game.running() && game.seen().winner_status != 3; ++f) {
    const FrameSeen& s = game.seen();
    const bool walking = s.side[1].x != last_x &&
                         routine_name(s.side[1].wake).find("d_stalk_a11") != std::string::npos;
    last_x = s.side[1].x;
    if (s.winner_status == 0 && s.gstate == kStateFighting && f_start.get() && s.side[1].bar > 0 &&
        walking)
      p2_bar.set(0);
    game.step(0);
  }
  ASSERT_EQ(game.seen().winner_status, 3) << (game.running() ? "no decided match" : game.stop());
  Watch w(game);
  u32 dizzy_frames = 0;
  i32 dizzy_x = 0;
  std::string slid;
  bool pressed = false;
  i16 kind = 0, end = 0;
  for (u32 i = 0; i < 700 && game.running(); ++i) {
    const FrameSeen& s = w.last();
    const bool dizzy = routine_name(s.side[1].wake).find("dizzy_wake") != std::string::npos;
    if (dizzy && dizzy_frames++ == 0) dizzy_x = s.side[1].x;
    if (dizzy && s.side[1].x != dizzy_x && slid.empty() && s.f_death == 0)
      slid = "frame " + std::to_string(s.frame) + ": he stands dizzy at x " +
             std::to_string(s.side[1].x) + ", first at " + std::to_string(dizzy_x);
    const u32 pads = dizzy && dizzy_frames > 8 && !pressed ? kHighPunch : 0;
    w.hold(pads, pads ? 4 : 1);
    pressed = pressed || pads;
    if (w.last().f_death > 0 && !kind) kind = w.last().f_death;
    if (w.last().f_death < 0) end = w.last().f_death;
  }
  EXPECT_EQ(slid, "");
  EXPECT_TRUE(pressed) << "he never stood dizzy";
  EXPECT_EQ(kind, 6) << "the finish recorded";
  EXPECT_EQ(end, -1) << "the finish completed";
  EXPECT_EQ(w.no_lockup(), "");
}

// A two-player game with the one-button finishes: fighter 0 beats an idle fighter 26 and, once
// the loser stands dizzy, High Punch is pressed for one frame. Its routine walks him in, makes him
// a computer fighter and strikes with the elbow. With blood on the elbow opens the Ravagix. With
// blood off (the options row) it is a plain blow: pressed in the window's first 120 ticks, the
// blow on the dizzy loser closes the window and no finish comes; pressed in its next 128, the
// round waits for a finish to end, and the winner, a computer fighter now released again by the
// blow's end, takes the computer's own finish choice, which may be the Tottlex: that is where
// High Punch ends in "TOTTLEX!".
TEST(CensusFinishing, OneButtonHighPunchWithoutBloodLeavesTheFinishToTheWinnerMadeComputer) {
  Program game(false, true);
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {0, 26}, &why)) << why;
  u32 window = 0;  // frames since the window opened
  for (u32 f = 0; f < 6000 && game.running() && !loser_dizzy(game.seen()); ++f) {
    window = game.seen().winner_status == 3 ? window + 1 : 0;
    game.step(beating(game.seen(), f));
  }
  ASSERT_TRUE(loser_dizzy(game.seen())) << (game.running() ? "no dizzy loser" : game.stop());
  const SnapshotPtr dizzy = game.save();
  struct Case {
    const char* name;
    bool blood;
    u32 press;  // the window's frame the press comes in
    i16 kind;   // the finish recorded, -1: the computer's choice (seeded to the Tottlex)
  };
  const Case cases[] = {{"blood on, in the first 120 ticks", true, 40, 6},
                        {"blood off, in the first 120 ticks", false, 40, 0},
                        {"blood off, in the next 128 ticks", false, 150, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path;
    i16 kind = 0, act = 0;
    bool letters = false;
    for (u32 s = 1; s <= 16; ++s) {
      game.restore(dizzy);
      if (!c.blood) {
        ASSERT_EQ(blood_off(), 1);
      }
      for (u32 f = window; f < c.press; ++f) game.step(0);
      rand_state.set(0, 0x10001u * s);
      rand_state.set(1, 0x10001u * s * 2654435761u + 1);
      Watch w(game);
      w.hold(kHighPunch, 1);
      path.clear();
      kind = act = 0;
      letters = false;
      const u32 frames = c.kind >= 0 ? 700 : 1500;
      for (u32 i = 0; i < frames && game.running() && !letters; ++i) {
        w.hold(0, 1);
        const FrameSeen& l = w.last();
        for (const char* r : {"drone_ravagix", "process_ravagix_table", "drone_finish_choice",
                              "drone_tottlex", "do_tottlex"})
          if (std::find(l.entered[0].begin(), l.entered[0].end(), routine(r)) !=
                  l.entered[0].end() &&
              path.find(r) == std::string::npos)
            path += std::string(path.empty() ? "" : ",") + r;
        if (l.f_death > 0 && !kind) kind = l.f_death;
        if (l.final_act) act = l.final_act;
        for (const ObjectSeen& o : l.objects)
          letters = letters || ((o.oflags & kScreenRel) && o.w == 20 && o.h == 20);
      }
      if (c.kind >= 0 || path.find("drone_tottlex") != std::string::npos) break;
    }
    EXPECT_EQ(game.running() ? "" : game.stop(), "");
    std::printf("%s: %s, kind %d, title of kind %d, letters %d\n", c.name, path.c_str(), kind, act,
                letters);
    EXPECT_EQ(path.rfind("drone_ravagix", 0), 0u) << path;
    if (c.kind == 6) {
      EXPECT_NE(path.find("process_ravagix_table"), std::string::npos) << path;
    }
    if (c.kind == 0) {
      EXPECT_EQ(path.find("drone_finish_choice"), std::string::npos) << path;
    }
    if (c.kind >= 0) {
      EXPECT_EQ(kind, c.kind);
      continue;
    }
    EXPECT_NE(path.find("drone_finish_choice,drone_tottlex,do_tottlex"), std::string::npos) << path;
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(act, 5) << "the bonus count's title";
    EXPECT_TRUE(letters) << "no TOTTLEX! letters";
  }
}

}  // namespace
}  // namespace vz::census

namespace vz::census {
namespace {

// Ashtel's Amicade lays its present wherever the act starts: from the one-button finish's 128 px
// and from his row's 208 px or more, facing either way, at either end of the world (both walked
// there before the fight). Each case is judged as his row's is (the present lies whole in the
// picture, clear of both fighters as drawn), and the present rests on the side of the winner
// named: behind him where the view has room for it there, 112 px behind him, else between the
// two or beyond the loser.
TEST(CensusFinishing, AshtelsPresentLandsClearOfBothWhereverHisAmicadeStarts) {
  if (!wanted(3)) GTEST_SKIP();
  struct Spot {
    const char* name;
    bool one_button;
    u32 toward;  // both walk to this end of the world first (0: they fight where they start)
    bool swap;   // the two swapped at the finish state: he faces the other way
    int lo, hi;  // a row's case: the distance he walks into first
    const char* rests;
  };
  const Spot spots[] = {
      {"one button, facing right", true, 0, false, 0, 0, "112 px behind him"},
      {"one button, facing left", true, 0, true, 0, 0, "beyond the loser"},
      {"one button, at the world's right end", true, kRight, false, 0, 0, "112 px behind him"},
      {"one button, facing left, the world's left end behind the loser", true, kLeft, true, 0, 0,
       "beyond the loser"},
      {"row at 208 px, facing right", false, 0, false, 208, 214, "between them"},
      {"row at 208 px, facing left", false, 0, true, 208, 214, "between them"},
      {"row at 296 px, facing right", false, 0, false, 296, 304, "between them"},
      {"row at 208 px, at the world's right end", false, kRight, false, 208, 214, "between them"},
  };

  const u32 present = content::anims::pose_frame(3, content::poses::Pose::present);
  const std::vector<FinishRow> rows = rows_of("do_amicade");
  const auto row =
      std::find_if(rows.begin(), rows.end(), [](const FinishRow& f) { return f.fighter == 3; });
  ASSERT_NE(row, rows.end());
  Table table;
  for (const bool one_button : {true, false}) {
    Program game(false, one_button);
    game.set_drawing(true);
    std::map<u32, SnapshotPtr> decided;
    for (const Spot& spot : spots) {
      if (spot.one_button != one_button) continue;
      if (!decided.count(spot.toward)) {
        if (!decided.empty()) game.power_on();
        std::string why;
        decided[spot.toward] = decided_round(game, 3, why, 0, -1, spot.toward);
        ASSERT_TRUE(decided[spot.toward]) << why;
      }
      game.restore(decided[spot.toward]);
      const FrameSeen& s = game.seen();
      if (spot.swap) {
        const i32 wx = s.side[0].x, lx = s.side[1].x;
        set_obj_x(obj(s.side[0].obj), lx), set_obj_x(obj(s.side[1].obj), wx);
      }
      Watch w(game);
      // Facing him again, and the walk's stick presses out of the row's window.
      w.hold(0, 64);
      Table::Line l;
      l.name = std::string("do_amicade: 3 ") + spot.name;
      if (spot.hi && !walk_into(w, spot.lo, spot.hi)) {
        l.started = "stood " + std::to_string(distance(w.last())) + " px apart";
        l.hit = l.ground = l.view = "-";
        table.add(l);
        continue;
      }
      FinishRow r = *row;
      if (one_button) {
        w.hold(kBlock, 4);
        r.cond = kOneButtonCond;
      } else {
        if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
        enter_finish_row(w, r.input, false, r.down);
      }
      Table::Line j = judge_finish(w, l, r, 4, w.count(), false);
      // Where it rests, along the winner's facing from him, against where the loser stands.
      const ObjectSeen* at = nullptr;
      const FrameSeen* f = nullptr;
      for (const FrameSeen& seen : w.frames())
        for (const ObjectSeen& o : seen.objects)
          if (o.oshape == present) at = &o, f = &seen;
      std::string rests = "nowhere";
      if (at) {
        const i32 facing = f->side[0].faces_left ? -1 : 1;
        const i32 off = (at->x - f->side[0].x) * facing;
        const i32 his = (f->side[1].x - f->side[0].x) * facing;
        rests = off == -112 ? "112 px behind him"
                : off < 0   ? "behind him"
                : off < his ? "between them"
                            : "beyond the loser";
        j.name += " (began " + std::to_string(std::abs(his)) + " px apart, rests " +
                  std::to_string(off) + " px along his facing)";
      }
      if (j.view.empty() && rests != spot.rests)
        j.view = "the present rests " + rests + ", not " + spot.rests;
      table.add(j);
    }
  }
  report(table, "Ashtel's present");
}

// Derod's second Grimtide drops a stone block on the loser; once it is near the ground the loser
// is crushed and the block is deleted. The loser's object stays his to the round's end (never
// freed and taken by another object), and no block is left.
TEST(CensusFinishing, DerodsStoneBlockIsDeletedAndTheLoserKeepsHisObject) {
  if (!wanted(14)) GTEST_SKIP();
  Program game;
  game.set_drawing(true);
  std::string why;
  const int idle = idle_for_arena(game, kRowsArena, {64});
  ASSERT_GE(idle, 0);
  const SnapshotPtr decided = decided_round(game, 14, why, static_cast<u32>(idle));
  ASSERT_TRUE(decided) << why;
  const std::vector<FinishRow> rows = rows_of("do_grimtide_2");
  const FinishRow* row = row_of(rows, 14);
  ASSERT_NE(row, nullptr);
  game.restore(decided);
  Watch w(game);
  const auto [lo, hi] = window_of(row->cond);
  ASSERT_TRUE(walk_into(w, lo + (hi - lo) / 4, hi - (hi - lo) / 4));
  enter_finish_row(w, row->input, false, row->down);
  for (u32 i = 0; i < kCaseFrames && w.last().f_death != -1; ++i) w.hold(0, 1);
  ASSERT_EQ(w.last().f_death, -1) << "the move never completed";
  w.hold(0, 40);
  const u32 loser = w.first().side[1].obj;
  std::string taken;
  for (const FrameSeen& f : w.frames())
    if (taken.empty() && (f.side[1].obj != loser || f.side[1].ochar != kOpponent))
      taken = "frame " + std::to_string(f.frame) + ": player 2's object " +
              std::to_string(f.side[1].obj) + " shows character " + std::to_string(f.side[1].ochar);
  EXPECT_EQ(taken, "");
  const u32 block = content::anims::pose_frame(14, content::poses::Pose::stone_block);
  int blocks = 0;
  for (const ObjectSeen& o : w.last().objects) blocks += o.oshape == block;
  EXPECT_EQ(blocks, 0) << "stone blocks left";
  EXPECT_EQ(w.below_ground(), "");
}

}  // namespace
}  // namespace vz::census

namespace vz::census {
namespace {

// Pixels by colour that the objects `which` draw in the next frame: that frame as it comes
// against the same frame with them hidden. The game stays where it was.
std::map<u32, int> colours_drawn(Program& game, const std::vector<u32>& which) {
  const SnapshotPtr at = game.save();
  game.step(0);
  const test::Picture with = test::presented_picture();
  game.restore(at);
  for (const u32 o : which) obj(o).oflags2 = obj(o).oflags2 | kInviso;
  game.step(0);
  const test::Picture without = test::presented_picture();
  game.restore(at);
  std::map<u32, int> out;
  for (std::size_t k = 0; k < with.xrgb.size() && k < without.xrgb.size(); ++k)
    if (with.xrgb[k] != without.xrgb[k]) ++out[with.xrgb[k]];
  return out;
}

// Ferrox's first leaves what his crusher shut on as the loser's own flattened figure: the
// crushed picture of the loser's bank, with his object id (whose pictures the renderer draws
// it from) and his palette, laid on him where he hung in the crusher; on the screen its
// pixels are in the colours the loser wore, not the winner's.
TEST(CensusFinishing, FerroxsCrusherLeavesTheLoserFlattenedInHisOwnColours) {
  if (!wanted(7)) GTEST_SKIP();
  const std::vector<FinishRow> rows = rows_of("do_grimtide_1");
  const auto row =
      std::find_if(rows.begin(), rows.end(), [](const FinishRow& f) { return f.fighter == 7; });
  ASSERT_NE(row, rows.end());
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(decided_round(game, 7, why)) << why;
  const FrameSeen start = game.seen();
  const std::map<u32, int> winner = colours_drawn(game, {start.side[0].obj});
  const std::map<u32, int> loser = colours_drawn(game, {start.side[1].obj});
  Watch w(game);
  const auto [lo, hi] = window_of(row->cond);
  ASSERT_TRUE(walk_into(w, lo + (hi - lo) / 4, hi - (hi - lo) / 4));
  enter_finish_row(w, row->input, false, row->down);
  for (u32 f = 0; f < 600 && w.last().f_death != -1; ++f) w.hold(0, 1);
  ASSERT_EQ(w.last().f_death, -1) << "the move never completed";
  w.hold(0, 32);
  const FrameSeen& end = w.last();
  std::set<u32> before;
  for (const ObjectSeen& o : w.first().objects) before.insert(o.addr);
  const u32 crushed = content::anims::pose_frame(kOpponent, content::poses::Pose::crushed);
  const ObjectSeen* remains = nullptr;
  std::string left;
  for (const ObjectSeen& o : end.objects) {
    if ((o.oflags2 & kInviso) || before.count(o.addr) || o.addr == end.side[0].obj ||
        o.addr == end.side[1].obj)
      continue;
    left += " " + std::to_string(o.oshape >> 16) + ":" + std::to_string(o.oshape & 0xFFFF);
    if (o.oshape == crushed) remains = &o;
  }
  ASSERT_TRUE(remains) << "no crushed figure of the loser's bank left, only" << left;
  const ObjectSeen& loser_obj =
      *std::find_if(end.objects.begin(), end.objects.end(),
                    [&](const ObjectSeen& o) { return o.addr == end.side[1].obj; });
  EXPECT_EQ(remains->oid, loser_obj.oid) << "object id";
  EXPECT_EQ(remains->opal, end.side[1].opal) << "palette";
  EXPECT_EQ(remains->x, end.side[1].x) << "laid on him";
  EXPECT_EQ(remains->y, loser_obj.y) << "laid on him";
  // Its pixels by whose colours they are: the loser's only, the winner's only (the blood and
  // the outline both wear count for neither).
  const std::map<u32, int> drawn = colours_drawn(game, {remains->addr});
  int his = 0, winners = 0, all = 0;
  for (const auto& [c, n] : drawn) {
    all += n;
    const bool l = loser.count(c) != 0, wi = winner.count(c) != 0;
    if (l && !wi) his += n;
    if (wi && !l) winners += n;
  }
  EXPECT_GT(all, 100) << "the remains drawn";
  EXPECT_GE(his * 2, all) << his << " of " << all << " pixels in the loser's colours, " << winners
                          << " in the winner's";
  EXPECT_EQ(winners, 0) << winners << " of " << all << " pixels in the winner's colours";
}

}  // namespace
}  // namespace vz::census
