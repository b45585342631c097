// Finishing-move census: each finishing row the game loads, entered by its fighter's pads in the
// deciding round of a two-player game against an idle fighter 3 who was beaten there by real play
// (the decided round is saved once a fighter and every row of his starts from it). The winner walks
// into the row's distance window and enters the row: the move's kind shows in f_death and the
// tone holds the game state at 0 (S), the loser is taken over (H), the move completes within 512
// ticks (E), the winner's and the loser's pictures stay in the camera's view, every frame the move
// shows on the loser is a frame of his figure or the winner's, and he takes the look his move
// leaves him in (P), and the program never stops (L).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/finishing/feralux.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round.h"
#include "source/app/recording.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "platform/win32/headless.h"
#include "tests/support/screen_frames.h"
#include "tests/support/table_rows.h"
#include "source/data/manifest.h"
#include "tools/datagen/anim_content.h"
#include "tools/datagen/move_content.h"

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
  std::vector<PieceSeen> pieces;  // the loser's cut-up pieces in chain order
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
    if (side == 1)
      for (u32 o = finish_cells(p).ppieces; o && s.pieces.size() < 8; o = static_cast<u32>(obj(o).ograv))
        s.pieces.push_back(piece_seen(o));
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
  for (int from : {160, 192, 208})
    if (cond == "q_amicade_" + std::to_string(from)) return {from, 400};
  if (cond == "q_amicade_close") return {32, 112};
  return {32, 80};
}

struct FinishRow {
  int fighter = 0;
  std::string action, cond;
  RowInput input;
  u32 held = 0;  // frames a release row's button or the row's asked button is held first
  bool down = false;  // the stick held down with the trigger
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
    // Block and run held with the trigger, exactly.
    if (f.cond.find("block_run") != std::string::npos) f.input.with = "BL+RN";
    // Run held exactly.
    if (f.cond.find("_run") != std::string::npos && f.input.with.empty()) f.input.with = "RN";
    if (f.cond.find("stick_down") != std::string::npos) f.down = true;
    // A release row's button held long enough for the hold its condition asks.
    if (r.sw[0] == '^') f.held = f.cond.find("_128") != std::string::npos ? 135 : f.cond.find("_64") != std::string::npos ? 70 : 0;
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
// `spread`: the presses spaced over the row's whole window (so that a shorter sequence a handler
// tests first, ending the same way, is out of its own window).
void enter_finish_row(Watch& w, const RowInput& row, bool spread = false, bool down = false) {
  const FrameSeen& f = w.last();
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
  const bool buttons = (switch_bits(row.seq.substr(0, row.seq.find(','))) & stick) == 0 && !row.seq.empty();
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
  for (std::size_t i = 0; i < pads.size() - 1; ++i)
    if (i < t || stick_trigger) pads[i] |= under;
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
      {{31, "do_grimtide_2"},
       "the winner's and the loser's paired animations never end (double_mframew plays on), f_death stays 1 "
       "until the flow's 512-tick wait closes the round"},
      {{5, "do_amicade"}, "the button-sequence row (LK, RN, LP, RN then LK, 32-112 px) never started from the pads tried "
                          "(quick and spread over its window); input or row not yet told apart"},
      {{6, "do_amicade"}, "the row (run held exactly, Up, Left, Right, Up then Up) never started from the pads tried: "
                          "each Up jumps; input or row not yet told apart"},
      {{12, "do_stationary 24"}, "the row (U, U, L, D then LK, block held under the sequence) never started from the pads "
                                 "tried; input or row not yet told apart"},
      {{33, "do_amicade"}, "the row's Down, Up before its last Down and High Kick starts his floor teleport on the Up, "
                           "as his second Grimtide's"},
      {{33, "do_grimtide_2"},
       "unreachable: the row's Down, Up before High Kick starts his floor teleport on the Up itself (at any pace, "
       "block held or not), so non_violent_finish never runs"},
  };
  return k;
}

// Scripts whose course differs from the common one: the loser not taken over, the move refused
// at its end, nothing started, a winner sent out of the view.
struct Course {
  bool taken = true;        // the loser's process is taken over
  i16 end = -1;             // f_death at the end: -1 complete, 0 refused (the loser lives)
  bool started = true;      // the kind is recorded (false: the row runs non_violent_finish)
  bool winner_in_view = true;
  bool feed = false;        // the holder keeps tapping low kick and block
  bool stacked = false;     // the loser's pieces come down stacked upside down
};
const std::map<std::pair<int, std::string>, Course>& courses() {
  static const std::map<std::pair<int, std::string>, Course> k = {
      // Ashtel's first: he stays in his dizzy loop until the winner makes him invisible.
      {{3, "do_grimtide_1"}, {.taken = false}},
      // Ferrox's first parks him by a plain restart of his process.
      {{7, "do_grimtide_1"}, {.taken = false}},
      // Belvane's second: the winner falls on to 298 px below his ground.
      {{8, "do_grimtide_2"}, {.winner_in_view = false}},
      // Dizoroda's first makes him invisible where he stands.
      {{18, "do_grimtide_1"}, {.taken = false}},
      // Dido's first: the loser cut up, his pieces stacked upside down where he stood.
      {{26, "do_grimtide_1"}, {.stacked = true}},
      // Zorrin's first: the shock hold lasts while the holder keeps feeding it.
      {{28, "do_grimtide_1"}, {.feed = true}},
      // Dorin Vey (old)'s first: the shot, left unsteered, strikes below his head: an ordinary hit,
      // the kind reset to 0.
      {{33, "do_grimtide_1"}, {.taken = false, .end = 0}},
      // Dorin Vey (old)'s second row runs non_violent_finish.
      {{33, "do_grimtide_2"}, {.taken = false, .end = 0, .started = false}},
  };
  return k;
}
Course course_of(const FinishRow& r) {
  const auto c = courses().find({r.fighter, r.action});
  if (c != courses().end()) return c->second;
  // An Amicade leaves the loser untouched, but for fighters 18-21's.
  if (r.action == "do_amicade" && (r.fighter < 18 || r.fighter > 21)) return {.taken = false};
  return {};
}

// The looks finishing moves leave their loser in, by fighter and move: each a pose of the bank
// of the fighter it is drawn from (3, the loser's own, or the winner's), which some object shows
// while the move runs, in the order listed (by the character whose bank it is).
struct Look {
  int bank;
  content::poses::Pose pose;
  int pic = -1;  // else a move picture (content::move_art::Pic) of the winner's bank, in his colours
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
      // Zove's first: shaken faster and faster until he falls to pieces.
      {{16, "do_grimtide_1"}, {{3, P::falling_apart}}},
      // Zove's second: launched, dropped back onto a spike.
      {{16, "do_grimtide_2"}, {{3, P::impaled}}},
      // Dizoroda's second: his breath of fire flares, then leaves the loser burning down to his
      // bones.
      {{18, "do_grimtide_2"},
       {{18, P::stance, int(content::move_art::Pic::flame_b)}, {18, P::stance, int(content::move_art::Pic::flame_a)},
        {18, P::stance, int(content::move_art::Pic::flame_b)}, {3, P::burning}, {3, P::skeleton}}},
      // Quilla's kiss and Ferrox's second leave his remains, melting into a flattened heap.
      {{1, "do_grimtide_1"}, {{3, P::melting}, {3, P::crushed}}},
      {{7, "do_grimtide_2"}, {{3, P::melting}, {3, P::crushed}}},
      // Wendo Pello's first: the same remains, where he stood.
      {{13, "do_grimtide_1"}, {{3, P::melting}, {3, P::crushed}}},
      // Tyvask's second: impaled on his blades and lifted.
      {{29, "do_grimtide_2"}, {{3, P::impaled}}},
      // The old Zorrin's first: frozen before him.
      {{35, "do_grimtide_1"}, {{3, P::frozen}}},
  };
  return k;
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
      const u32 ref = look.pic >= 0 ? content::anims::pic_frame(look.bank, content::move_art::Pic(look.pic))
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
          outside = ", shown in palette " + std::to_string(o.opal) + " with object id " + std::to_string(o.oid) +
                    ", his are " + std::to_string(f.side[side].opal) + " and " + std::to_string(owner_oid);
      } else if (mx >= f.view_x && mx < f.view_x + kViewW && my >= f.view_y && my < f.view_y + kViewH) {
        ++next;
        outside.clear();
      } else if (outside.empty()) {
        outside = ", shown at " + std::to_string(mx) + "," + std::to_string(my) + " with the view at " +
                  std::to_string(f.view_x) + "," + std::to_string(f.view_y);
      }
    }
  // And every picture of the winner's small group these moves show is in his colours (as he
  // wears them then, or his own as he came in: some flash him in another).
  namespace mf = data::manifest;
  const u32 small = static_cast<u32>(mf::kIdTable[static_cast<size_t>(r.fighter)]) << 24 | static_cast<u32>(mf::kSmallGroup) << 16;
  const i16 own = w.frames().front().side[0].opal;
  for (const FrameSeen& f : w.frames())
    for (const ObjectSeen& o : f.objects)
      if (!(o.oflags2 & kInviso) && (o.oshape & 0xFFFF0000u) == small && o.opal != f.side[0].opal && o.opal != own)
        return "his picture " + std::to_string(o.oshape & 0xFFFF) + " shown in palette " + std::to_string(o.opal) +
               ", his is " + std::to_string(f.side[0].opal);
  if (next == k->second.size()) return "";
  const Look& missed = k->second[next];
  return "never showed " + std::string(missed.pic >= 0 ? "picture " : "pose ") +
         std::to_string(missed.pic >= 0 ? missed.pic : static_cast<int>(missed.pose)) + " of bank " +
         std::to_string(missed.bank) + " in view (look " + std::to_string(next + 1) + " of " +
         std::to_string(k->second.size()) + outside + ")";
}

// Whether frame reference `ref` names a whole frame of the fighters' art in bank `a` or `b`: a
// frame header of one of its groups, or a change-of-form header.
bool figure_frame(u32 ref, int a, int b) {
  namespace mf = data::manifest;
  const int bank = static_cast<int>(ref >> 24), group = static_cast<int>((ref >> 16) & 0xFF);
  const u32 at = ref & 0xFFFF;
  if ((bank != a && bank != b) || group >= mf::kFighterArt.group_count) return false;
  for (int k = 0; k < mf::kFighterArt.forms.count; ++k)
    if (group == mf::kFighterArt.forms.group && at == mf::form_header_at(mf::kFighterArt, k)) return true;
  const int first = mf::first_frame(mf::kFighterArt, group), frames = mf::kFighterArt.groups[static_cast<size_t>(group)].frames;
  return at >= mf::kDecodedHeadersAt && (at - mf::kDecodedHeadersAt) % mf::kFrameHeaderSize == 0 &&
         static_cast<int>((at - mf::kDecodedHeadersAt) / mf::kFrameHeaderSize) >= first &&
         static_cast<int>((at - mf::kDecodedHeadersAt) / mf::kFrameHeaderSize) < first + frames;
}

// Every frame the move shows on the loser's own object once it holds him (until the object leaves
// the list, its record free for another): a frame of his figure's art or the winner's (whose
// pictures some moves lay on him). "" when each is.
std::string loser_frames_drawn(const Watch& w, u32 input_end, const std::vector<FinishSeen>& extra, int winner) {
  namespace mf = data::manifest;
  const int his = mf::kIdTable[kOpponent], mine = mf::kIdTable[static_cast<size_t>(winner)];
  for (std::size_t i = 0; i < extra.size() && input_end + i < w.count(); ++i) {
    if (!(extra[i].flags[1] & kFlagTakenOver)) continue;
    const FrameSeen& f = w.frames()[input_end + i];
    if (std::none_of(f.objects.begin(), f.objects.end(), [&f](const ObjectSeen& o) { return o.addr == f.side[1].obj; }))
      break;
    for (const ObjectSeen& o : f.objects)
      if (o.addr == f.side[1].obj && !(o.oflags2 & kInviso) && !figure_frame(o.oshape, his, mine)) {
        char text[120];
        std::snprintf(text, sizeof text, "the loser shows frame %08x at frame %u, no frame of either figure", o.oshape, f.frame);
        return text;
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
  if (end.size() != first.size()) return std::to_string(end.size()) + " pieces at the end, " + std::to_string(first.size()) + " cut";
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
                    p.upside_down ? "upside down" : "upright", p.top, p.bottom, level, f.view_y, f.view_y + kViewH);
      out += text;
    }
    // The frame of the cut shows the pieces where they were cut: their flight moves them from
    // the next frame on.
    if (k + 1 < end.size()) level -= std::abs(first[k + 1].top - first[k].top);
  }
  return out;
}

Table::Line play_row(Program& game, const SnapshotPtr& from, const FinishRow& r, i16 kind, bool spread = false) {
  if (from) game.restore(from);
  Watch w(game);
  Table::Line l;
  const auto [lo, hi] = window_of(r.cond);
  const int target_lo = lo + (hi - lo) / 4, target_hi = hi - (hi - lo) / 4;
  l.name = r.action.substr(r.action.rfind(' ') + 1) + ": " + std::to_string(r.fighter) + " " + r.input.sw + " " +
           (r.input.seq.empty() ? "-" : r.input.seq) + (spread ? " spread" : "") + " at " + std::to_string(target_lo) + "-" + std::to_string(target_hi);
  if (!walk_into(w, target_lo, target_hi)) {
    l.started = "could not walk into " + std::to_string(lo) + "-" + std::to_string(hi) + " px (stood at " +
                std::to_string(distance(w.last())) + ")";
    l.hit = l.ground = l.view = "-";
    l.frames = w.count();
    return l;
  }
  l.name += " (" + std::to_string(distance(w.last())) + " px)";
  if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
  enter_finish_row(w, r.input, spread, r.down);
  const u32 input_end = w.count();
  std::vector<FinishSeen> extra;
  u16 start_tick = 0;
  bool started = false, completed = false;
  u32 complete_frame = 0;
  const std::string shots = frame_dir();
  const Course course = course_of(r);
  for (u32 i = 0; i < kCaseFrames; ++i) {
    // Fed: low kick and block each tapped every 8 frames while the hold lasts.
    const u32 feed = course.feed && i < 200 ? (i % 8 < 2 ? kLowKick : i % 8 >= 4 && i % 8 < 6 ? kBlock : 0) : 0;
    w.hold(feed, 1);
    extra.push_back(read_finish());
    const FrameSeen& f = w.last();
    if (!started && f.f_death != 0) started = true, start_tick = f.tick;
    if (started && f.f_death == -1 && !completed) completed = true, complete_frame = w.count();
    if (!shots.empty() && i % 8 == 0 && started && !completed) {
      std::filesystem::create_directories(shots);
      char name[256];
      std::snprintf(name, sizeof name, "%s/%d_%s_%03u.ppm", shots.c_str(), r.fighter,
                    r.action.substr(0, r.action.find(' ')).c_str(), i);
      if (const platform::win32::headless::Frame* p = platform::win32::headless::last_frame())
        test::write_ppm(name, {p->width, p->height, p->xrgb});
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
  if (!course.started)
    l.started = first_kind ? "f_death " + std::to_string(first_kind) + ", no kind expected" : w.entered(0, "non_violent_finish");
  else if (!first_kind)
    l.started = "f_death stayed 0";
  else if (first_kind != kind)
    l.started = "f_death " + std::to_string(first_kind) + ", not " + std::to_string(kind);
  else if (kind_frame > input_end + 64)
    l.started = "the kind came " + std::to_string(kind_frame - input_end) + " frames after the input";
  else if (!tone && kind != 4 && kind != 5)
    l.started = "no tone (state 0 never seen)";
  // H: the loser taken over (his flags' 0x4).
  bool taken = false;
  for (const FinishSeen& e : extra) taken = taken || (e.flags[1] & kFlagTakenOver);
  // Refused, the loser comes back to his dizzy loop.
  bool dizzy_again = false;
  for (u32 i = kind_frame; i < w.count(); ++i)
    dizzy_again = dizzy_again || (first_kind && w.frames()[i].f_death == 0 &&
                                  routine_name(w.frames()[i].side[1].wake).find("dizzy_wake") != std::string::npos);
  if (course.end == 0 && course.started)
    l.hit = dizzy_again ? "" : "the loser never came back to his dizzy loop";
  else
    l.hit = !first_kind ? "-" : taken == course.taken ? "" : taken ? "the loser was taken over" : "the loser was never taken over";
  // E: complete within 512 ticks of the start (or, refused, the kind back to 0).
  if (course.end == 0) {
    l.ground = w.last().f_death == 0 ? "" : "f_death ended at " + std::to_string(w.last().f_death) + ", not 0";
  } else if (first_kind) {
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
  l.view = !first_kind ? "-" : course.winner_in_view ? w.in_view(0) : w.in_view(1);
  if (course.stacked && l.view.empty()) l.view = stacked_pieces(w, extra);
  if (l.view.empty()) l.view = loser_frames_drawn(w, input_end, extra, r.fighter);
  if (l.view.empty()) l.view = looks_shown(w, r);
  l.frames = w.count();
  if (std::getenv("VZ_CENSUS_DEBUG") && (std::getenv("VZ_CENSUS_DEBUG")[0] == 'a' || !l.started.empty() || !l.hit.empty() || !l.ground.empty() || !l.view.empty())) {
    std::string out, last;
    for (u32 i = 0; i < w.count(); ++i) {
      const FrameSeen& f = w.frames()[i];
      const std::string now = "gs " + std::to_string(f.gstate) + " fd " + std::to_string(f.f_death) + " ws " +
                              std::to_string(f.winner_status) + " " + routine_name(f.side[0].wake) + " v " +
                              routine_name(f.side[1].wake) + " d " + std::to_string(distance(f)) + " fl " + std::to_string(i >= input_end && i - input_end < extra.size() ? extra[i - input_end].flags[1] : -1);
      if (now != last) out += "\n   [" + std::to_string(i) + "] " + now;
      last = now;
    }
    std::printf("  %s:%s\n", l.name.c_str(), out.c_str());
  }
  if (auto k = known_faults().find({r.fighter, r.action}); k != known_faults().end()) l.expected_fault = k->second;
  return l;
}

// The row's window is a distance the game tests (not only the finish state).
bool distance_tested(const std::string& cond) {
  const std::string prefix = "q_finish_";
  const bool numbered = cond.rfind(prefix, 0) == 0 && std::isdigit(static_cast<unsigned char>(cond[prefix.size()]));
  return numbered || (cond.size() >= 8 && cond.compare(cond.size() - 8, 8, "grimtide") == 0);
}

// The row entered 4-14 px past its window's far bound is refused: f_death stays 0. (Windows
// reaching 290 px or more have no room past them: the fighters cannot stand that far apart.)
Table::Line refused_past(Program& game, const SnapshotPtr& from, const FinishRow& r, bool spread) {
  game.restore(from);
  Watch w(game);
  Table::Line l;
  const int hi = window_of(r.cond).second;
  l.name = r.action.substr(r.action.rfind(' ') + 1) + ": " + std::to_string(r.fighter) + " " + r.input.sw + " " +
           r.input.seq + (spread ? " spread" : "") + " past " + std::to_string(hi) + " px";
  l.hit = l.ground = l.view = "-";
  if (!walk_into(w, hi + 4, hi + 14)) {
    l.started = "could not walk to " + std::to_string(hi + 4) + "-" + std::to_string(hi + 14) + " px";
    return l;
  }
  l.name += " (" + std::to_string(distance(w.last())) + " px)";
  if (r.held) w.hold(kBlock | switch_bits(r.input.sw.substr(1)), r.held);
  enter_finish_row(w, r.input, spread, r.down);
  w.hold(0, 90);
  for (const FrameSeen& f : w.frames())
    if (f.f_death != 0) {
      l.started = "started (f_death " + std::to_string(f.f_death) + ") at " + std::to_string(distance(f)) + " px";
      break;
    }
  l.frames = w.count();
  return l;
}

void report(const Table& table, const std::string& title) {
  std::printf("%s", table.text(title).c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | " << l->view;
}

// The finishing rows the game loads, with the kind each records.
struct Dispatcher {
  const char* action;
  i16 kind;
};
constexpr Dispatcher kDispatchers[] = {
    {"do_grimtide_1", 1}, {"do_grimtide_2", 1}, {"do_amicade", 4}, {"do_stationary 24", 5}};

// The finishing rows (Grimtides, Amicades, Tottlexes) of fighters first..last, from each one's
// decided round.
void finishing_census(int first, int last) {
  std::map<int, std::vector<std::pair<FinishRow, i16>>> by_fighter;
  std::size_t index = 0;
  for (const Dispatcher& d : kDispatchers)
    for (const FinishRow& r : rows_of(d.action))
      if (r.fighter >= first && r.fighter <= last && wanted(r.fighter) && test::table_row_runs(index++))
        by_fighter[r.fighter].push_back({r, d.kind});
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
      Table::Line l = play_row(game, decided, r, kind);
      // Entered quickly, a handler's shorter sequence may take it first: spread over the window.
      bool spread = false;
      if (!l.started.empty()) l = play_row(game, decided, r, kind, spread = true);
      table.add(l);
      if (l.started.empty() && distance_tested(r.cond) && window_of(r.cond).second < 290)
        table.add(refused_past(game, decided, r, spread));
    }
  }
  report(table, "finishing rows, fighters " + std::to_string(first) + "-" + std::to_string(last));
}

TEST(CensusFinishing, RowsOfFighters0To12) { finishing_census(0, 12); }
TEST(CensusFinishing, RowsOfFighters13To24) { finishing_census(13, 24); }
TEST(CensusFinishing, RowsOfFighters25To36) { finishing_census(25, 36); }

// Pictures of chosen cases, by VZ_CENSUS_SHOTS=DIR: each case played straight from power-on
// (no saved state), its pads written as a recording DIR/<case>.rec with the frame passes to
// shoot in DIR/<case>.frames, for `vzreplay --shots`.
TEST(CensusFinishing, PicturesOfChosenCases) {
  const char* dir = std::getenv("VZ_CENSUS_SHOTS");
  if (!dir) GTEST_SKIP() << "VZ_CENSUS_SHOTS names no directory";
  std::filesystem::create_directories(dir);
  for (const auto& [ch, action] : std::vector<std::pair<int, std::string>>{
           {26, "do_grimtide_1"}, {28, "do_grimtide_1"}, {0, "do_stationary 24"}, {3, "do_stationary 24"},
           // The looks the moves leave their loser in.
           {4, "do_grimtide_1"}, {4, "do_grimtide_2"}, {10, "do_grimtide_1"}, {16, "do_grimtide_2"},
           {18, "do_grimtide_2"}, {29, "do_grimtide_2"}, {35, "do_grimtide_1"}, {16, "do_grimtide_1"}}) {
    const std::vector<FinishRow> rows = rows_of(action);
    const int fighter = ch;  // a lambda takes a copy, not the binding
    const auto r = std::find_if(rows.begin(), rows.end(), [fighter](const FinishRow& f) { return f.fighter == fighter; });
    ASSERT_NE(r, rows.end()) << ch << " " << action;
    Program game;
    std::string why;
    ASSERT_TRUE(decided_round(game, ch, why)) << why;
    const u32 from = game.seen().frame;
    const Table::Line l = play_row(game, nullptr, *r, action == "do_stationary 24" ? 5 : 1);
    std::printf("%s\n", l.name.c_str());
    app::Recording rec;
    rec.seed_a = 0x1A8C2D9D;
    rec.seed_b = 0xE5738126;
    rec.pads.push_back(0);
    rec.pads.insert(rec.pads.end(), game.pads_run().begin(), game.pads_run().end());
    const std::string name = std::string(dir) + "/" + std::to_string(ch) + "_" + action.substr(3, action.find(' ') == std::string::npos ? std::string::npos : action.find(' ') - 3);
    std::ofstream(name + ".rec") << app::format_recording(rec);
    std::ofstream frames(name + ".frames");
    for (u32 f = from; f < game.seen().frame; f += 8) frames << f << (f + 8 < game.seen().frame ? "," : "\n");
  }
}

}  // namespace
}  // namespace vz::census
