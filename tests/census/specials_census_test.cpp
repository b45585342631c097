// Special-attack census: every projectile row (do_zap) and propelled row (do_body_propell) the
// game loads, entered by its fighter's pads in a two-player fight against an idle fighter 3, from
// the fight's saved first frame (and in contact when it does not reach him from there), then again
// with him holding block: the row's launch routine runs, the move reaches him (his bar falls or he
// reacts; blocked, it costs him no more than unblocked), both fighters end on their ground inside
// the arena, the attacker's pictures stay in view, nothing of the move is left, the program never
// stops, and the attacker's aggressor meter stays below full. A shot thrown from the hand is born
// at the fist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/recording.h"
#include "content/anim_content.h"
#include "content/manifest.h"
#include "content/move_art_content.h"
#include "content/move_content.h"
#include "content/poses.h"
#include "content/strike_content.h"
#include "game/kernel/objects.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

constexpr i16 kOpponent = 3;
// A full aggressor meter.
constexpr i16 kMeterFull = 204;

// Faults other work mends, by fighter and action: the case runs and is printed, and its failure
// does not fail the census.
const std::map<std::pair<int, std::string>, std::string>& known_faults() {
  static const std::map<std::pair<int, std::string>, std::string> k = {};
  return k;
}

// Rows whose pictures leave the view by its top or bottom once seen inside, and how.
const std::map<std::string, std::string>& rows_leaving_up_or_down() {
  static const std::map<std::string, std::string> k = {
      {"do_body_propell 15", "he flies off the top, 232 px over his ground, and drops on him"},
      {"do_body_propell 31", "he flies off the top, 272 px over his ground, and crushes him"},
      {"do_zap 32", "struck or blocked, the fan flies back and up until it leaves by a side"},
      {"do_zap 38",
       "after a hit the falling boomerang flies on along its curve, through the floor"},
  };
  return k;
}

// Frames of the float before it hovers.
constexpr int kHoverFrom = 150, kHoverTo = 230;

std::string pulled_in(const Watch& w) {
  const i32 from = std::abs(w.first().side[1].x - w.first().side[0].x);
  i32 nearest = from;
  for (const FrameSeen& f : w.frames())
    nearest = std::min(nearest, std::abs(f.side[1].x - f.side[0].x));
  if (!w.bar_fell(1, -1).empty()) return "the spear never struck him";
  if (from > 64 && nearest <= 64 && nearest > 56) return "";
  return "from " + std::to_string(from) + " px he came no nearer than " + std::to_string(nearest) +
         " px";
}

// What a row does to him beyond a hit, checked in place of it.
using RowCheck = std::string (*)(const Watch&);
const std::map<std::string, RowCheck>& row_checks() {
  static const std::map<std::string, RowCheck> k = {
      // The ghost holds him by the flash reaction.
      {"do_zap 48", [](const Watch& w) { return w.entered(1, "r_flash_hit"); }},
      // Halvor's far ice falls 96 px beyond where he stands: it strikes only one who steps back.
      {"do_zap 6",
       [](const Watch& w) -> std::string {
         for (const FrameSeen& f : w.frames())
           for (const ObjectSeen& o : f.objects) {
             const i32 beyond = (o.x - f.side[1].x) * (f.side[1].x > f.side[0].x ? 1 : -1);
             if (o.oid >> 8 == 7 && o.y > f.view_y && beyond == 96) return "";
           }
         return "the ice never fell 96 px beyond him";
       }},
      // And the near ice 96 px short of him, between the two: it strikes only one who steps in.
      {"do_zap 7",
       [](const Watch& w) -> std::string {
         for (const FrameSeen& f : w.frames())
           for (const ObjectSeen& o : f.objects) {
             const i32 short_of = (f.side[1].x - o.x) * (f.side[1].x > f.side[0].x ? 1 : -1);
             if (o.oid >> 8 == 7 && o.y > f.view_y && short_of == 96) return "";
           }
         return "the ice never fell 96 px short of him";
       }},
      // The spear strikes him and pulls him in at 8 px a tick until he stands 64 px or less from
      // the thrower (a pull overshoots by less than a tick's 8 px).
      {"do_zap 30", pulled_in},
      {"do_zap 36", pulled_in},
      // Dido's shot shocks him, and her steering takes him.
      {"do_zap 50", [](const Watch& w) { return w.entered(1, "r_shocked"); }},
      // The decoy: a copy of Halvor shows where he stood and slides back, he jumps back from
      // there, and player 2 stays where he was.
      {"do_body_propell 4", decoy_left_behind},
      // The float rises to 192 over the arena's floor and, left alone, swings about 213-216 over
      // it (inside the view) until block drops her.
      {"do_body_propell 5",
       [](const Watch& w) -> std::string {
         int floated = 0, low = 1 << 20, high = -(1 << 20);
         for (const FrameSeen& f : w.frames()) {
           if (f.side[0].action != 0x203) continue;
           if (++floated < kHoverFrom || floated > kHoverTo) continue;
           low = std::min(low, f.ground_y - f.side[0].y);
           high = std::max(high, f.ground_y - f.side[0].y);
         }
         if (floated >= kHoverFrom && low >= 176 && high <= 256) return "";
         return "floated " + std::to_string(floated) + " frames, then " + std::to_string(low) +
                ".." + std::to_string(high) + " over the floor";
       }},
  };
  return k;
}

// Frames after Up's press within which a standing row's trigger still finds him on the floor.
constexpr int kFramesOnTheFloor = 2;
// Frames from a jump's start to near its top.
constexpr u32 kJumpRise = 12;
// Frames from a jump's start at which a row is entered instead: the old Morv's air shot flies on
// level at his own height, so it meets a standing opponent fired on the way down (about 75 px
// over the floor), not from the top of the jump.
const std::map<std::string, u32>& jump_rise() {
  static const std::map<std::string, u32> k = {{"do_zap 59", 20}};
  return k;
}
// Frames the buttons a row asks held are held before its sequence, when pressing them with its
// trigger does not start it.
constexpr u32 kHeldBefore = 40;
// Frames a move that runs until a button ends it runs first.
constexpr u32 kBeforeEnd = 250;
// Frames player 2 keeps his block up after the input, before he lets go.
constexpr u32 kBlockFrames = 150;

// Whether a standing row with Up before its trigger is typed from a block: when its presses after
// Up outlast the jump's wait on the floor, or (`block_first`) whenever it has such an Up.
bool typed_from_block(const MoveInput& m, bool block_first) {
  const int after_up = frames_after_up(m);
  return !m.air && after_up >= 0 && (block_first || after_up > kFramesOnTheFloor);
}

// Player 1 enters row `m` as he stands now: typed from a block as above, else pressed straight.
void enter_typed(Watch& w, const MoveInput& m, bool block_first) {
  if (typed_from_block(m, block_first))
    enter_from_block(w, 0, m.input);
  else
    enter_move(w, 0, m);
}

struct Played {
  Table::Line line;
  int damage = 0;  // his bar's fall
  int gap = -1;    // px its strike box reached beyond its picture, -1 when not measured
  std::string born;  // where its shot showed when it was not born at his hand (born_at_hand)
};

// At the frame his bar first falls: the most px the strike box a picture of player 1 struck with
// (the strike check keeps a picture's box with player 2's) reaches beyond the nearest of player 1's
// shown pictures (a hidden one is not seen), 0 when it lies inside one; -1 when his bar never fell
// or no picture of his showed. The picture is taken where it stood when it struck: a frame on from
// the frame before at the step it made then (its contact routine moves it within the frame it
// strikes).
int picture_gap(const Watch& w) {
  const std::vector<FrameSeen>& frames = w.frames();
  const i16 bar = w.first().side[1].bar;
  // The same picture: its record, unless a picture freed within the frame left it to a blood drop.
  auto find = [](const FrameSeen& f, const ObjectSeen& was) -> const ObjectSeen* {
    for (const ObjectSeen& o : f.objects)
      if (o.addr == was.addr) return blood_picture(o.oshape) ? nullptr : &o;
    return nullptr;
  };
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i].side[1].bar >= bar) continue;
    const auto& b = frames[i].attack_box[1];
    int gap = -1;
    for (const ObjectSeen& o : frames[i - 1].objects) {
      if (o.oid >> 8 != 7 || o.w == 0 || (o.oflags2 & kInviso) || !find(frames[i], o)) continue;
      ObjectSeen at = o;
      if (const ObjectSeen* before = i >= 2 ? find(frames[i - 2], o) : nullptr)
        at.x += o.x - before->x, at.y += o.y - before->y;
      const WorldBox p = world_frame(at);
      const int d = std::max({0, p.left - b[0], b[2] - p.right, p.top - b[1], b[3] - p.bottom});
      if (gap < 0 || d < gap) gap = d;
    }
    return gap;
  }
  return -1;
}

// Rows whose shot is not born at his hand, and why. Their check is printed and does not fail the
// census.
const std::map<std::string, std::string>& shots_not_at_hand() {
  static const std::map<std::string, std::string> k = {
      // His finishing move, thrown from 96 to 144 px off, kills only when the stick bends the shot
      // into a band 104 to 118 px over the floor: from his hand, 47 px on, it would strike 4 ticks
      // sooner, within 1 to 5 ticks, too soon for the stick to carry it over the victim's head.
      {"do_zap 53", "the old Dorin Vey's steered shot, which his finishing move steers"},
  };
  return k;
}

// A shot thrown from his hand is born there. From the frame a picture of player 1's side first
// shows near him (its point within kNearPoint px of his: not one laid by his opponent or dropped
// from above) until it first moves, every frame he shows a throw pose with a point (the throwing
// hand, content/poses.h) that hand lies within kHandReach px of the picture's box, and the box's
// middle lies no more than a quarter of its width behind the fist. Only pictures of his bank's
// small group count: the shots, not a figure he sends. "" when it holds or no such frame shows,
// else the worst frame.
constexpr i32 kNearPoint = 64, kHandReach = 16;
std::string born_at_hand(const Watch& w) {
  namespace mf = data::manifest;
  namespace dg = tools::datagen;
  const mf::FrameGroup& poses = mf::kFighterArt.groups[0];
  u32 shot = 0;
  i32 shot_x = 0, shot_y = 0;
  std::string worst;
  i32 worst_by = -1;
  for (const FrameSeen& f : w.frames()) {
    const SideSeen& me = f.side[0];
    const ObjectSeen* him = nullptr;
    const ObjectSeen* pic = nullptr;
    for (const ObjectSeen& o : f.objects) {
      if (o.addr == me.obj) him = &o;
      const bool small = (o.oshape >> 24) == static_cast<u32>(figure_bank(me.ochar)) &&
                         ((o.oshape >> 16) & 0xFF) == static_cast<u32>(mf::kSmallGroup);
      if (o.oid >> 8 != 7 || o.w <= 0 || (o.oflags2 & kInviso) || !small) continue;
      if (shot ? o.addr == shot
               : std::abs(o.x - me.x) <= kNearPoint && std::abs(o.y - me.y) <= kNearPoint)
        pic = &o;
    }
    if (!pic) {
      if (shot) break;
      continue;
    }
    if (!shot) shot = pic->addr, shot_x = pic->x, shot_y = pic->y;
    if (pic->x != shot_x || pic->y != shot_y) break;
    if (!him || !figure_frame(him->oshape, figure_bank(me.ochar), figure_bank(me.ochar)) ||
        ((him->oshape >> 16) & 0xFF) != 0)
      continue;
    const int pose =
        static_cast<int>(((him->oshape & 0xFFFF) - mf::kDecodedHeadersAt) / mf::kFrameHeaderSize);
    const auto hand = dg::throw_point(dg::Pose(pose), poses.width, poses.height);
    if (!hand) continue;
    const i32 ahead = (him->oflags & 0x10) ? -1 : 1;
    const i32 hx = him->x + ahead * static_cast<i32>((i64{hand->x - him->anix} * 0x14000) >> 16),
              hy = him->y + static_cast<i32>((i64{hand->y - him->aniy} * 0x12D2D) >> 16);
    const WorldBox b = world_frame(*pic);
    const i32 off = std::max({0, b.left - hx, hx - b.right, b.top - hy, hy - b.bottom});
    const i32 behind = (hx - (b.left + b.right) / 2) * ahead;
    const i32 by = std::max(off - kHandReach, behind - (b.right - b.left) / 4);
    if (by > 0 && by > worst_by) {
      worst_by = by;
      worst = "its shot showed " + std::to_string(off) + " px off his throwing hand, its middle " +
              std::to_string(behind) + " px behind the fist (pose " + std::to_string(pose) + ")";
    }
  }
  return worst;
}

// Most px a strike box may reach beyond the picture that strikes with it (a picture's world size
// is rounded from its rows and columns).
constexpr int kMostPictureGap = 2;
// Rows whose shown picture lags the picture that strikes, and the most px it may: Irrath's fire
// trail strikes with its hidden carrier, which leaves a small blast where it is every 4 ticks
// while it flies 10 px a tick (the newest blast lies up to 30 px behind it); Vaelis's air fireball
// steps 9 px forward and down before its last forming step and tests at once, so a hit then comes
// from 9 px beyond where it was last drawn.
int most_picture_gap(const std::string& action) {
  if (action == "do_zap 24") return 30;
  if (action == "do_zap 13") return 9 + kMostPictureGap;
  return kMostPictureGap;
}

// Rows whose strike box is not their picture's, and why.
const std::map<std::string, std::string>& boxes_not_pictures() {
  static const std::map<std::string, std::string> k = {
      // The growing fireball tests four boxes of its own, reaching up to 208 px ahead of it.
      {"do_zap 22", "the forming fireball's own boxes"},
      {"do_zap 23", "the forming fireball's own boxes"},
      // The alter ego is a figure: it strikes with a fighter's special box.
      {"do_zap 49", "a figure's special box"},
      // The sub-bosses' flame strikes with their strike 6 (also their crouching high kick's).
      {"do_zap 47", "strike 6, a kick's box"},
  };
  return k;
}

std::string debug_trace(const Watch& w) {
  std::string out, last;
  for (const FrameSeen& f : w.frames()) {
    const std::string now = routine_name(f.side[0].wake) + "/" + std::to_string(f.side[0].x) + "," +
                            std::to_string(f.side[0].y) + " v " + routine_name(f.side[1].wake) +
                            "/" + std::to_string(f.side[1].bar);
    if (now != last) out += " [" + std::to_string(f.tick) + "] " + now;
    last = now;
  }
  return out;
}

Played play(Program& game, const SnapshotPtr& from, const MoveInput& m, bool blocking,
            const std::string& where, bool block_first = false) {
  game.restore(from);
  Watch w(game);
  if (blocking) w.keep(for_side(1, kBlock));
  // A move made in the air is entered near the top of his jump; one against a jumping opponent
  // as he rises.
  if (m.air) {
    const auto rise = jump_rise().find(m.action);
    w.hold(kUp, 2), w.hold(0, rise == jump_rise().end() ? kJumpRise : rise->second);
  }
  if (m.versus_air) w.hold(for_side(1, kUp), 2), w.hold(0, 4);
  // An Up row typed within the jump's wait on the floor that does not start is tried again below
  // from a block.
  const bool from_block = typed_from_block(m, block_first);
  enter_typed(w, m, block_first);
  if (!m.ends.empty()) w.hold(0, kBeforeEnd), w.hold(switch_bits(m.ends), 3);
  if (blocking) {
    w.hold(0, kBlockFrames);
    w.keep(0);
  }
  w.run_until_settled(700, 30);
  Played p;
  Table::Line& l = p.line;
  l.name = m.action.substr(m.action.rfind(' ') + 1) + ": " + std::to_string(m.fighter) + " " +
           m.input.sw + " " + (m.input.seq.empty() ? "-" : m.input.seq) +
           (blocking ? ", blocking" : "") + where;
  l.started = m.routine.empty() ? "no launch routine" : w.entered(0, m.routine);
  p.damage = w.first().side[1].bar - w.last().side[1].bar;
  if (!blocking)
    l.hit = w.bar_fell(1, -1).empty() || w.reacted(1).empty() ? "" : "no hit, no reaction";
  // What took his bar took the damage of the row that struck.
  if (!blocking && w.bar_fell(1, -1).empty())
    l.hit = w.fell_by_row(1, false, 0, own_damage(m.fighter, m.action));
  i16 meter = 0;
  for (const FrameSeen& f : w.frames()) meter = std::max(meter, f.side[0].aggressor);
  if (meter >= kMeterFull)
    l.hit += (l.hit.empty() ? "" : "; ") + std::string("his aggressor meter filled");
  if (!blocking && l.started.empty())
    if (auto c = row_checks().find(m.action); c != row_checks().end()) l.hit = c->second(w);
  // A projectile strikes where its picture is.
  if (!blocking && l.started.empty() && m.action.rfind("do_zap ", 0) == 0) {
    p.gap = picture_gap(w);
    p.born = born_at_hand(w);
  }
  // Blocked, the ghost fades at once: it never holds him.
  if (blocking && l.started.empty() && m.action == "do_zap 48" &&
      w.entered(1, "r_flash_hit").empty())
    l.hit = "blocked, the ghost held him";
  l.ground = w.grounded() + w.nothing_left();
  l.view = w.in_view(
      0, pictures_over_the_top(m.action) || rows_leaving_up_or_down().count(m.action) > 0);
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.frames = w.count();
  if (auto k = known_faults().find({m.fighter, m.action}); k != known_faults().end())
    l.expected_fault = k->second;
  if (!l.started.empty() && !from_block && !m.air && frames_after_up(m) >= 0) {
    Played again = play(game, from, m, blocking, where + " (from a block)", true);
    if (again.line.started.empty()) return again;
  }
  if (std::getenv("VZ_CENSUS_DEBUG") &&
      (!l.started.empty() || !l.hit.empty() || !l.ground.empty() || !l.view.empty()))
    std::printf("  %s:%s\n", l.name.c_str(), debug_trace(w).c_str());
  return p;
}

// A throw's line after its start: his bar fell, both on their ground with nothing left, the
// thrower in view, no lock-up.
Table::Line judged_throw(const Watch& w, Table::Line l) {
  l.hit = w.bar_fell(1, -1);
  l.ground = w.grounded() + w.nothing_left();
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.view = w.in_view(0);
  l.frames = w.count();
  return l;
}

// The ground throw: low punch walking in within 64 px of him, the slam (a boss's own), his bar
// falls, both on the ground.
Table::Line play_throw(Program& game, const SnapshotPtr& close, int ch) {
  game.restore(close);
  Watch w(game);
  const int gap = walk_within(w, 64, 8);
  w.hold(kLowPunch, 3);
  w.run_until_settled(400, 30);
  Table::Line l;
  l.name = std::to_string(ch) + " LP at " + std::to_string(gap) + " px";
  // The bosses throw by their own handlers.
  const std::map<int, std::string> boss_throws = {
      {24, "drelmo_slam"}, {25, "vo_slam"}, {30, "wepuru_slam"}, {32, "vorth_slam"}};
  const auto boss = boss_throws.find(ch);
  l.started = gap > 64 ? "not within 64 px"
                       : w.entered(0, boss == boss_throws.end() ? "do_body_slam" : boss->second);
  return judged_throw(w, l);
}

// The low punch just beyond 64 px (where the push-apart leaves them, or a step back from there):
// the punch chain's step, never a throw.
Table::Line play_punch_beyond(Program& game, const SnapshotPtr& close, int ch) {
  game.restore(close);
  Watch w(game);
  auto apart = [&] { return std::abs(w.last().side[1].x - w.last().side[0].x); };
  const bool right = w.last().side[1].x > w.last().side[0].x;
  for (int i = 0; i < 8 && apart() <= 64; ++i) w.hold(right ? kLeft : kRight, 1), w.hold(0, 4);
  const int gap = apart();
  w.hold(kLowPunch, 3);
  w.run_until_settled(400, 30);
  Table::Line l;
  l.name = std::to_string(ch) + " LP at " + std::to_string(gap) + " px";
  l.started = gap <= 64 ? "within 64 px" : w.entered(0, "punch_step");
  for (const char* slam : {"do_body_slam", "drelmo_slam", "vo_slam", "wepuru_slam", "vorth_slam"})
    if (w.entered(0, slam).empty())
      l.started += std::string(l.started.empty() ? "" : "; ") + "threw him";
  return judged_throw(w, l);
}

// The air throw: both jump in contact, and near the top he presses block; the throw's routine
// runs, the other's bar falls, both land.
const std::map<int, std::string>& air_throws() {
  static const std::map<int, std::string> k = {{0, "do_air_slam"},  {2, "do_om_backsnap"},
                                               {14, "do_air_slam"}, {18, "do_air_slam"},
                                               {22, "do_air_slam"}, {34, "do_om_backsnap"}};
  return k;
}
Table::Line play_air_throw(Program& game, const SnapshotPtr& close, int ch) {
  game.restore(close);
  Watch w(game);
  enter_air_throw(w, 0);
  w.run_until_settled(400, 30);
  Table::Line l;
  l.name = std::to_string(ch) + " BL in the air";
  l.started = w.entered(0, air_throws().at(ch));
  return judged_throw(w, l);
}

// The moves of fighters first..last, idle and blocking, into the table of their dispatcher.
using Gaps = std::vector<std::pair<std::string, int>>;
void census_of(int first, int last, std::map<std::string, Table>& tables, Gaps& gaps) {
  std::size_t index = 0;
  for (int ch = first; ch <= last; ++ch) {
    if (!wanted(ch)) continue;
    std::vector<MoveInput> moves;
    for (const char* d : {"do_zap", "do_body_propell"})
      for (const MoveInput& m : moves_of(d))
        if ((m.fighter == ch || m.fighter == mc::kAllFighters) && test::table_row_runs(index++))
          moves.push_back(m);
    const bool throws = test::table_row_runs(index++);
    if (moves.empty() && !throws) continue;
    Program game;
    std::string why;
    if (!enter_fight(game, {static_cast<i16>(ch), kOpponent}, &why)) {
      for (const MoveInput& m : moves)
        tables[m.action.substr(0, m.action.find(' '))].add(
            {m.action.substr(m.action.rfind(' ') + 1) + ": " + std::to_string(ch) +
                 " into the fight",
             why, "-", "-", "-", 0,
             why.rfind("no box", 0) == 0 ? "a fighter without a grid box" : ""});
      continue;
    }
    const SnapshotPtr start = game.save();
    const SnapshotPtr close = walk_in(game);
    if (throws) tables["ground throw"].add(play_throw(game, close, ch));
    // A boss's low punch is a handler of his own.
    if (throws && !content::strikes::boss(ch))
      tables["ground throw"].add(play_punch_beyond(game, close, ch));
    if (throws && air_throws().count(ch)) tables["air throw"].add(play_air_throw(game, close, ch));
    for (MoveInput m : moves) {
      Table& table = tables[m.action.substr(0, m.action.find(' '))];
      Played idle = play(game, start, m, false, "");
      // A row that asks for other buttons held with its trigger is tried again with them held
      // from well before (pressed with the trigger, another button's list takes the press first).
      if (!idle.line.started.empty() && !m.input.with.empty() && !m.held) {
        m.held = kHeldBefore;
        idle = play(game, start, m, false, " (held before)");
      }
      SnapshotPtr from = start;
      std::string where;
      if (idle.line.started.empty() && !idle.line.hit.empty()) {
        Played near = play(game, close, m, false, " (close)");
        if (near.line.started.empty()) idle = near, from = close, where = " (close)";
      }
      if (idle.gap >= 0) {
        const auto own = boxes_not_pictures().find(m.action);
        gaps.emplace_back(
            idle.line.name + (own == boxes_not_pictures().end() ? "" : " (" + own->second + ")"),
            idle.gap);
      }
      if (idle.gap > most_picture_gap(m.action) && !boxes_not_pictures().count(m.action))
        idle.line.hit += (idle.line.hit.empty() ? "" : "; ") +
                         std::string("its strike box reached ") + std::to_string(idle.gap) +
                         " px beyond its picture";
      if (!idle.born.empty()) {
        if (const auto k = shots_not_at_hand().find(m.action); k != shots_not_at_hand().end())
          std::printf("  %s: %s (%s)\n", idle.line.name.c_str(), idle.born.c_str(),
                      k->second.c_str());
        else
          idle.line.hit += (idle.line.hit.empty() ? "" : "; ") + idle.born;
      }
      table.add(idle.line);
      if (!idle.line.started.empty()) continue;
      // Blocking asks nothing of a move made against a jumping opponent.
      if (m.versus_air) continue;
      Played blocked = play(game, from, m, true, where);
      if (blocked.damage > idle.damage)
        blocked.line.hit = "blocked he lost " + std::to_string(blocked.damage) + ", unblocked " +
                           std::to_string(idle.damage);
      table.add(blocked.line);
    }
  }
}

void report(std::map<std::string, Table>& tables, const std::string& title) {
  for (auto& [dispatcher, table] : tables) {
    std::printf("%s", table.text(dispatcher + " rows, " + title).c_str());
    // Every row starts from its input, reaches him, and ends with both on their ground, its
    // pictures in view, nothing left and no lock-up.
    for (const Table::Line* l : table.failed())
      if (l->expected_fault.empty())
        ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                      << " | " << l->view;
  }
}

void census(int first, int last) {
  std::map<std::string, Table> tables;
  Gaps gaps;
  census_of(first, last, tables, gaps);
  report(tables, "fighters " + std::to_string(first) + "-" + std::to_string(last));
  std::printf(
      "census strike box beyond its picture, px at the hit, fighters %d-%d\n| case | px "
      "|\n|---|---|\n",
      first, last);
  for (const auto& [name, gap] : gaps) std::printf("| %s | %d |\n", name.c_str(), gap);
}

TEST(CensusSpecials, RowsOfFighters0To5) { census(0, 5); }
TEST(CensusSpecials, RowsOfFighters6To12) { census(6, 12); }
TEST(CensusSpecials, RowsOfFighters13To18) { census(13, 18); }
TEST(CensusSpecials, RowsOfFighters19To26) { census(19, 26); }
TEST(CensusSpecials, RowsOfFighters27To36) { census(27, 36); }

// Dido's shot (zap 50) holds him for her stick: each tick up, sideways or down moves him 3 px
// (he starts near the end of her 304 px reach, so sideways is toward her), and when it lets go
// both end on their ground.
TEST(CensusSpecials, DidosShotLetsHerStickSteerHim) {
  const std::vector<MoveInput> zaps = moves_of("do_zap");
  const auto m = std::find_if(zaps.begin(), zaps.end(),
                              [](const MoveInput& z) { return z.action == "do_zap 50"; });
  ASSERT_NE(m, zaps.end());
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {static_cast<i16>(m->fighter), kOpponent}, &why)) << why;
  Watch w(game);
  enter_move(w, 0, *m);
  for (u32 f = 0; f < 120 && !w.entered(1, "r_shocked").empty(); ++f) w.hold(0, 1);
  ASSERT_EQ(w.entered(1, "r_shocked"), "");
  struct Steer {
    const char* name;
    u32 stick;
    int dx, dy;
  };
  const bool right = w.last().side[1].x > w.last().side[0].x;
  const Steer steps[] = {{"up", kUp, 0, -48},
                         {"toward her", right ? kLeft : kRight, right ? -48 : 48, 0},
                         {"down", kDown, 0, 24}};
  for (const Steer& s : steps) {
    const SideSeen before = w.last().side[1];
    // The stick a frame holds moves him at the next frame's tick.
    w.hold(s.stick, std::abs(s.dx + s.dy) / 3);
    w.hold(0, 1);
    // His shaking frames shift his point by up to 3 px from tick to tick.
    EXPECT_NEAR(w.last().side[1].x - before.x, s.dx, 3) << s.name;
    EXPECT_NEAR(w.last().side[1].y - before.y, s.dy, 3) << s.name;
  }
  w.run_until_settled(600, 30);
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.nothing_left(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// Fighter 20's spin parks a standing victim for its pause and then lets him go: with no other
// hit he is back in his stance, and both end on their ground.
TEST(CensusSpecials, TheSpinLetsGoOfTheVictimItParks) {
  if (!wanted(20)) GTEST_SKIP();
  const MoveInput m = loaded_row("do_stationary 28");
  ASSERT_FALSE(m.action.empty());
  Program game;
  if (!into_fight(game, 20)) return;
  walk_in(game);
  Watch w(game);
  enter_move(w, 0, m);
  const bool settled = w.run_until_settled(400, 30);
  EXPECT_EQ(w.entered(0, m.routine), "");
  EXPECT_EQ(w.entered(1, "wait_forever"), "") << "the spin never parked him";
  EXPECT_TRUE(settled) << "he waits in " << routine_name(w.last().side[1].wake);
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// Dido's shot (zap 50), Zorrin's (zaps 45 and 55), Tyvask's (zap 46), Morv's (zap 2) and
// Vaelis's (zap 27) burst on the victim they strike, and Dorin Vey's hat (zap 14) and Nessara's
// fan (zap 32) sit on him while he reels: once his bar falls, the picture's middle as drawn (a
// shot's picture hangs ahead of its own point) stands within 24 px of his point.
TEST(CensusSpecials, AShotsImpactShowsOnItsVictim) {
  for (const char* row : {"do_zap 50", "do_zap 45", "do_zap 55", "do_zap 46", "do_zap 2",
                          "do_zap 27", "do_zap 14", "do_zap 32"}) {
    const MoveInput m = loaded_row(row);
    if (m.action.empty() || !wanted(m.fighter)) continue;
    Program game;
    if (!into_fight(game, m.fighter)) continue;
    Watch w(game);
    enter_move(w, 0, m);
    const i16 bar = w.first().side[1].bar;
    for (u32 f = 0; f < 150 && w.last().side[1].bar == bar; ++f) w.hold(0, 1);
    ASSERT_LT(w.last().side[1].bar, bar) << row << ": the shot never struck him";
    w.hold(0, 2);
    i32 nearest = 1 << 20;
    for (const ObjectSeen& o : w.last().objects)
      if (o.oid >> 8 == 7 && !(o.oflags2 & kInviso)) {
        const WorldBox b = world_frame(o);
        nearest = std::min(nearest, std::abs((b.left + b.right) / 2 - w.last().side[1].x));
      }
    EXPECT_LE(nearest, 24) << row << ": the impact stands " << nearest << " px from his point";
    w.run_until_settled(600, 30);
    EXPECT_EQ(w.no_lockup(), "") << row;
  }
}

// Zavo's trail rise (propell 35) and Wendo Pello's long bike kick (propell 39) leave trails of
// their own colour: every afterimage (player 1's, id 0x106) wears palette 7 and 6.
TEST(CensusSpecials, TrailsWearTheirRowsPalette) {
  struct Trail {
    const char* row;
    i16 palette;
  };
  for (const Trail& t : {Trail{"do_body_propell 35", 7}, Trail{"do_body_propell 39", 6}}) {
    const MoveInput m = loaded_row(t.row);
    if (m.action.empty() || !wanted(m.fighter)) continue;
    Program game;
    if (!into_fight(game, m.fighter)) continue;
    Watch w(game);
    enter_move(w, 0, m);
    w.hold(0, 60);
    std::set<i16> palettes;
    for (const FrameSeen& f : w.frames())
      for (const ObjectSeen& o : f.objects)
        if (o.oid == 0x106) palettes.insert(o.opal);
    EXPECT_EQ(palettes, std::set<i16>{t.palette}) << t.row;
  }
}

// Halvor's ice (zaps 5, 6, 7) falls on him, 96 px beyond him or 96 px short of him, and comes to
// rest on the floor: it strikes fighter 3 standing still, stepping back or stepping in, and left
// alone beside him the block's lowest drawn row (4 rows, about 4 px, above its picture's bottom)
// lies on the floor.
TEST(CensusSpecials, HalvorsIceFallsToTheFloorAndStrikesWhereItFalls) {
  struct Case {
    const char* row;
    const char* his_step;
    bool toward;  // he walks toward Halvor, else away; neither for the ice on him
  };
  const Case cases[] = {
      {"do_zap 5", "still", false}, {"do_zap 6", "back", false}, {"do_zap 7", "in", true}};
  if (!wanted(4)) GTEST_SKIP();
  Program game;
  if (!into_fight(game, 4)) return;
  const SnapshotPtr start = game.save();
  for (const Case& c : cases) {
    const MoveInput m = loaded_row(c.row);
    if (m.action.empty()) continue;
    game.restore(start);
    const std::string his = std::string(c.row) + ", he steps " + c.his_step;
    // Standing still beside the ice, he sees it rest on the floor.
    if (std::string(c.row) != "do_zap 5") {
      Watch w(game);
      enter_typed(w, m, true);
      w.run_until_settled(300, 60);
      EXPECT_EQ(w.bar_fell(1, 0), "") << c.row << ": standing still beside it he was struck";
      i32 lowest = -(1 << 20);
      for (const FrameSeen& f : w.frames())
        for (const ObjectSeen& o : f.objects)
          if (o.oid >> 8 == 7 && o.w > 0)
            lowest = std::max(lowest, world_frame(o).bottom - f.ground_y);
      EXPECT_GE(lowest, 0) << c.row << ": the ice's picture ends this far below the floor";
      EXPECT_LE(lowest, 6) << c.row << ": the ice's picture ends this far below the floor";
      game.restore(start);
    }
    Watch w(game);
    enter_typed(w, m, true);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 stick = std::string(c.row) == "do_zap 5" ? 0 : (c.toward == right ? kLeft : kRight);
    const i16 bar = w.first().side[1].bar;
    for (u32 f = 0; f < 60 && w.last().side[1].bar == bar; ++f) w.hold(for_side(1, stick), 1);
    w.run_until_settled(300, 30);
    EXPECT_EQ(w.entered(0, m.routine), "") << his;
    EXPECT_EQ(w.bar_fell(1, -1), "") << his;
    EXPECT_EQ(w.grounded(), "") << his;
    EXPECT_EQ(w.nothing_left(), "") << his;
  }
}

// The old Morv's air shot (zap 59) flies level at 8 px a tick from where he makes it in the air:
// entered at his jump's top it passes over a standing fighter 3's head and never strikes him
// (the census enters it on the way down, about 75 px over the floor, where it strikes).
TEST(CensusSpecials, TheOldMorvsAirShotFromTheJumpsTopPassesOverAStandingHead) {
  const MoveInput m = loaded_row("do_zap 59");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  w.hold(kUp, 2), w.hold(0, 12);
  enter_move(w, 0, m);
  w.run_until_settled(400, 30);
  EXPECT_EQ(w.entered(0, m.routine), "");
  EXPECT_NE(w.bar_fell(1, -1), "") << "the shot struck him";
  // The shot: the picture of player 1's side that moves 8 px a tick; its lowest frame row against
  // his highest, every frame it flies.
  std::map<u32, std::set<i32>> heights;
  std::map<u32, i32> last_x;
  i32 least_gap = 1 << 20;
  for (const FrameSeen& f : w.frames()) {
    i32 his_top = 1 << 20;
    for (const ObjectSeen& o : f.objects)
      if (o.addr == f.side[1].obj) his_top = world_frame(o).top;
    for (const ObjectSeen& o : f.objects) {
      if (o.oid >> 8 != 7) continue;
      if (auto l = last_x.find(o.addr); l != last_x.end() && std::abs(o.x - l->second) == 8) {
        heights[o.addr].insert(o.y);
        least_gap = std::min(least_gap, his_top - world_frame(o).bottom);
      }
      last_x[o.addr] = o.x;
    }
  }
  ASSERT_EQ(heights.size(), 1u) << "shots seen flying";
  EXPECT_EQ(heights.begin()->second.size(), 1u) << "heights the shot flew at";
  EXPECT_GT(least_gap, 0) << "px between the shot's lowest row and his head";
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.nothing_left(), "");
}

// Vaelis's air fireball (zap 13), entered at her jump's top, bursts (on fighter 3 or above the
// floor): from the tick its burst starts the fireball shows its two burst pictures and nothing
// else (none of the orbs it flies as).
TEST(CensusSpecials, VaelisAirFireballBurstShowsOnlyItsBurst) {
  const MoveInput m = loaded_row("do_zap 13");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  w.hold(kUp, 2), w.hold(0, kJumpRise);
  enter_move(w, 0, m);
  w.run_until_settled(400, 30);
  EXPECT_EQ(w.entered(0, m.routine), "");
  const u32 burst = routine("vaelis_air_zap_burst");
  ASSERT_NE(burst, 0u);
  namespace ma = content::move_art;
  const std::set<u32> burst_pictures = {content::anims::pic_frame(6, ma::Pic::orb_burst_a),
                                        content::anims::pic_frame(6, ma::Pic::orb_burst_b)};
  std::set<u32> shown;
  bool bursting = false;
  for (const FrameSeen& f : w.frames()) {
    bursting = bursting ||
               std::find(f.entered_any.begin(), f.entered_any.end(), burst) != f.entered_any.end();
    for (const ObjectSeen& o : f.objects)
      if (bursting && o.oid >> 8 == 7 && !(o.oflags2 & kInviso)) {
        EXPECT_TRUE(burst_pictures.count(o.oshape))
            << "tick " << f.tick << ": the burst shows frame " << std::hex << o.oshape;
        shown.insert(o.oshape);
      }
  }
  ASSERT_TRUE(bursting) << "the fireball never burst";
  EXPECT_EQ(shown, burst_pictures);
  EXPECT_EQ(w.no_lockup(), "");
}

// Vaelis's air fireball that meets nothing (she walks 60 frames away from fighter 3 first, then
// fires at her jump's top) bursts where it last flew, 136 px over the floor: each burst picture is
// drawn within 24 px of the fireball's last flying picture, middle to middle, and inside the view.
TEST(CensusSpecials, VaelisAirFireballMeetingNothingBurstsWhereItFlew) {
  const MoveInput m = loaded_row("do_zap 13");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  w.hold(w.last().side[1].x > w.last().side[0].x ? kLeft : kRight, 60);
  w.hold(kUp, 2), w.hold(0, kJumpRise);
  enter_move(w, 0, m);
  w.run_until_settled(400, 30);
  ASSERT_EQ(w.entered(0, m.routine), "");
  const u32 ground = routine("vaelis_air_zap_ground");
  ASSERT_TRUE(std::any_of(w.frames().begin(), w.frames().end(), [&](const FrameSeen& f) {
    return std::find(f.entered_any.begin(), f.entered_any.end(), ground) != f.entered_any.end();
  })) << "it never reached its burst height";
  ASSERT_NE(w.bar_fell(1, -1), "") << "it met nothing";
  namespace ma = content::move_art;
  const std::set<u32> burst = {content::anims::pic_frame(6, ma::Pic::orb_burst_a),
                               content::anims::pic_frame(6, ma::Pic::orb_burst_b)};
  auto middle = [](const WorldBox& b) {
    return std::pair<i32, i32>{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  };
  std::pair<i32, i32> flew{0, 0};
  int bursts = 0;
  for (const FrameSeen& f : w.frames())
    for (const ObjectSeen& o : f.objects) {
      if (o.oid >> 8 != 7 || o.w == 0 || (o.oflags2 & kInviso)) continue;
      const WorldBox b = world_frame(o);
      if (!burst.count(o.oshape)) {
        flew = middle(b);
        continue;
      }
      ++bursts;
      const auto [x, y] = middle(b);
      EXPECT_LE(std::abs(x - flew.first), 24) << "frame " << f.frame << ": burst middle x " << x
                                              << ", the fireball's last " << flew.first;
      EXPECT_LE(std::abs(y - flew.second), 24) << "frame " << f.frame << ": burst middle y " << y
                                               << ", the fireball's last " << flew.second;
      EXPECT_TRUE(b.bottom > f.view_y && b.top < f.view_y + kViewH && b.right > f.view_x &&
                  b.left < f.view_x + kViewW)
          << "frame " << f.frame << ": burst at " << b.left << "," << b.top << ".." << b.right
          << "," << b.bottom << " outside the view at " << f.view_x << "," << f.view_y;
    }
  EXPECT_GE(bursts, 2) << "frames the burst showed";
  EXPECT_EQ(w.no_lockup(), "");
}

// Grisk's ghost (zap 48) strikes fighter 3 into the flash reaction and, from the next tick until
// it is gone, stands on him every tick (he slides back in the reaction, and it follows): 128 px
// back from his point along its facing, 8 px down (his entry of the ghost's offsets).
TEST(CensusSpecials, TheGhostStandsOnItsVictimEveryTickItHoldsHim) {
  const MoveInput m = loaded_row("do_zap 48");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  enter_move(w, 0, m);
  w.run_until_settled(600, 30);
  ASSERT_EQ(w.entered(1, "r_flash_hit"), "");
  int on_him = 0;
  bool struck = false;
  std::string off;
  std::set<i32> his_places;
  for (const FrameSeen& f : w.frames()) {
    // It goes onto him from the tick after the strike.
    const bool before = !struck;
    struck = struck || f.side[1].wake != w.first().side[1].wake;
    if (before) continue;
    for (const ObjectSeen& o : f.objects) {
      if (o.oid >> 8 != 7 || (o.oflags2 & kInviso)) continue;
      ++on_him;
      his_places.insert(f.side[1].x);
      const i32 dx = (o.x - f.side[1].x) * ((o.oflags & kFlipX) ? -1 : 1), dy = o.y - f.side[1].y;
      if ((dx != -128 || dy != 8) && off.empty())
        off = "frame " + std::to_string(f.frame) + ": " + std::to_string(dx) + "," +
              std::to_string(dy);
    }
  }
  EXPECT_GE(on_him, 8) << "frames the ghost stood on him";
  EXPECT_GE(his_places.size(), 4u) << "places he took while it followed";
  EXPECT_EQ(off, "") << "the ghost off its place on him";
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.nothing_left(), "");
}

// Vorth (32) throws fighter 3 at the world's end: both walk to the right limit, and before the
// throw Vorth steps back with him held, a tick at 6 px, until he stands more than 64 px from the
// limit; both end on their ground inside the world.
TEST(CensusSpecials, VorthDragsHisVictimFromTheWorldsEndBeforeTheThrow) {
  if (!wanted(32)) GTEST_SKIP();
  Program game;
  if (!into_fight(game, 32)) return;
  for (u32 f = 0; f < 400; ++f) game.step(kRight | for_side(1, kRight));
  walk_in(game);
  Watch w(game);
  const i32 limit = w.first().right_edge + 399;
  ASSERT_LE(limit - w.first().side[1].x, 64) << "he stands at the world's end";
  w.hold(kLowPunch, 3);
  w.run_until_settled(600, 30);
  // Where both stand once the line-up lets go of him: Vorth stepped back 6 px a tick while the
  // victim, held on him, stood within 64 px of the limit.
  i32 after = -1, stepped = 0;
  bool lining_up = false;
  for (const FrameSeen& f : w.frames()) {
    const bool now = routine_name(f.side[0].wake).rfind("vorth_edge_of_world_lineup", 0) == 0;
    if (lining_up && !now && after < 0)
      after = limit - f.side[1].x, stepped = w.first().side[0].x - f.side[0].x;
    lining_up = now;
  }
  EXPECT_GT(after, 64) << "px from the limit after the line-up";
  EXPECT_EQ(stepped, 6) << "px Vorth stepped back with him";
  EXPECT_EQ(w.entered(0, "vorth_slam"), "");
  EXPECT_EQ(w.bar_fell(1, -1), "");
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// The ninja Halvor's puddle (zap 43): fighter 3 walks onto it and slides on it (action 0x628);
// the puddle (player 1's, process 0x707) lasts while he slides, and both end on their ground.
TEST(CensusSpecials, ThePuddleLastsWhileHeSlidesOnIt) {
  const MoveInput m = loaded_row("do_zap 43");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  enter_move(w, 0, m);
  const u32 toward = w.last().side[1].x > w.last().side[0].x ? kLeft : kRight;
  for (u32 f = 0; f < 120 && w.last().side[1].action != 0x628; ++f) w.hold(for_side(1, toward), 1);
  w.run_until_settled(600, 30);
  int sliding = 0;
  std::string gone;
  for (const FrameSeen& f : w.frames()) {
    if (f.side[1].action != 0x628) continue;
    ++sliding;
    const bool puddle = std::any_of(f.processes.begin(), f.processes.end(),
                                    [](const ProcessSeen& p) { return p.id == 0x707; });
    if (!puddle && gone.empty()) gone = "frame " + std::to_string(f.frame);
  }
  EXPECT_GT(sliding, 0) << "he never slid";
  EXPECT_EQ(gone, "") << "the puddle was gone while he slid";
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.nothing_left(), "");
}

// How near the shot comes before he takes the stance, in px.
constexpr i32 kReflectFrom = 200;

// Shot rows of several flights thrown at fighter 3, who takes his reflecting stance (up, back,
// high kick: action 0x402) as the shot comes near; `check` judges the case.
void reflect_cases(const std::function<void(const char* row, const Watch& w)>& check) {
  const std::vector<MoveInput> zaps = moves_of("do_zap");
  for (const char* row : {"do_zap 0", "do_zap 4", "do_zap 12", "do_zap 26", "do_zap 33"}) {
    const auto m =
        std::find_if(zaps.begin(), zaps.end(), [&](const MoveInput& z) { return z.action == row; });
    ASSERT_NE(m, zaps.end()) << row;
    if (!wanted(m->fighter)) continue;
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {static_cast<i16>(m->fighter), kOpponent}, &why))
        << row << ": " << why;
    Watch w(game);
    enter_move(w, 0, *m);
    auto near = [&] {
      for (const ObjectSeen& o : w.last().objects)
        if ((o.oid >> 8 == 7 || o.oid >> 8 == 8) &&
            std::abs(o.x - w.last().side[1].x) < kReflectFrom)
          return true;
      return false;
    };
    for (u32 f = 0; f < 200 && !near(); ++f) w.hold(0, 1);
    // He faces left: back is right.
    w.hold(for_side(1, kUp), 1);
    w.hold(for_side(1, kRight), 1);
    w.hold(for_side(1, kHighKick), 2);
    w.run_until_settled(600, 60);
    EXPECT_EQ(w.entered(0, m->routine), "") << row;
    check(row, w);
  }
}

// The reflected shot strikes its thrower and spares him; both end on their ground.
TEST(CensusSpecials, AReflectedShotStrikesItsThrowerAndSparesHim) {
  reflect_cases([](const char* row, const Watch& w) {
    bool reflecting = false;
    for (const FrameSeen& f : w.frames()) reflecting = reflecting || f.side[1].action == 0x402;
    EXPECT_TRUE(reflecting) << row;
    EXPECT_EQ(w.bar_fell(0, -1), "") << row << ": the shot never came back to him";
    EXPECT_EQ(w.bar_fell(1, 0), "") << row;
    EXPECT_EQ(w.grounded(), "") << row;
    EXPECT_EQ(w.nothing_left(), "") << row;
    EXPECT_EQ(w.no_lockup(), "") << row;
  });
}

// The reflected shot flies back at the speed it came: its steady step a tick going out and coming
// back (the first step of each way carries the turn). The shot is the picture of his side seen in
// the most frames: a trail image it leaves lives a few frames, and the next may take its record.
TEST(CensusSpecials, AReflectedShotFliesBackAtItsOwnSpeed) {
  reflect_cases([](const char* row, const Watch& w) {
    std::map<u32, int> seen_in;
    for (const FrameSeen& f : w.frames())
      for (const ObjectSeen& o : f.objects)
        if (o.oid >> 8 == 7) ++seen_in[o.addr];
    u32 shot = 0;
    for (const auto& [addr, frames] : seen_in)
      if (!shot || frames > seen_in[shot]) shot = addr;
    std::vector<std::vector<i32>> runs;
    std::map<u32, i32> last_x;
    for (const FrameSeen& f : w.frames())
      for (const ObjectSeen& o : f.objects) {
        if (o.oid >> 8 != 7 || o.addr != shot) continue;
        if (auto l = last_x.find(o.addr); l != last_x.end() && o.x != l->second) {
          const i32 step = o.x - l->second;
          if (runs.empty() || (runs.back().back() > 0) != (step > 0)) runs.emplace_back();
          runs.back().push_back(step);
        }
        last_x[o.addr] = o.x;
      }
    std::string seen;
    for (const auto& r : runs) {
      seen += " [";
      for (i32 v : r) seen += " " + std::to_string(v);
      seen += " ]";
    }
    ASSERT_TRUE(runs.size() >= 2 && runs[0].size() >= 2 && runs[1].size() >= 2)
        << row << ": the shot's steps" << seen;
    EXPECT_EQ(runs[1][1], -runs[0][1]) << row << ": the shot's steps" << seen;
  });
}

// Rows no input reaches: zap 8 (no loaded row or handler names it), zap 29 and 31 (only the
// bosses' own code starts them), propell 11 (nothing starts it). Every other row of the
// projectile and propelled tables has a loaded row or handler.
TEST(CensusSpecials, RowsWithoutAnInputAreExactlyTheUnreachableOnes) {
  auto missing = [](const std::string& d, int rows) {
    const std::vector<int> started = rows_started(d);
    std::vector<int> out;
    for (int r = 0; r < rows; ++r)
      if (!std::binary_search(started.begin(), started.end(), r)) out.push_back(r);
    return out;
  };
  EXPECT_EQ(missing("do_zap", 63), (std::vector<int>{8, 29, 31}));
  EXPECT_EQ(missing("do_body_propell", 45), (std::vector<int>{11}));
  std::string problem;
  for (const char* row : {"do_zap 29", "do_zap 31", "do_body_propell 11"}) {
    EXPECT_EQ(mc::action_routine(row, problem), "") << row;
    EXPECT_NE(problem.find("only its dispatcher's own code starts"), std::string::npos)
        << row << ": " << problem;
  }
}

// Rows a player types with no Up before the trigger (an Up there starts a jump, and the standing
// gate refuses him once it leaves the floor): each starts from its pads and strikes the idle
// fighter, and both end on their ground.
TEST(CensusSpecials, RowsTypedWithoutAnUpBeforeTheTriggerStartAndStrike) {
  const struct {
    int fighter;
    const char* action;
    const char* sw;
  } cases[] = {
      {11, "do_body_propell 15", "U"}, {19, "do_zap 40", "HP"}, {30, "do_body_propell 31", "U"}};
  for (const auto& c : cases) {
    if (!wanted(c.fighter)) continue;
    const std::string action = c.action;
    const std::vector<MoveInput> all = moves_of(action.substr(0, action.find(' ')));
    const auto m = std::find_if(all.begin(), all.end(), [&](const MoveInput& z) {
      return z.fighter == c.fighter && z.action == action && z.input.sw == c.sw;
    });
    ASSERT_NE(m, all.end()) << action;
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {static_cast<i16>(c.fighter), kOpponent}, &why))
        << action << ": " << why;
    const Played p = play(game, game.save(), *m, false, "");
    EXPECT_EQ(p.line.started, "") << p.line.name;
    EXPECT_EQ(p.line.hit, "") << p.line.name;
    EXPECT_EQ(p.line.ground, "") << p.line.name;
    EXPECT_EQ(p.line.view, "") << p.line.name;
  }
}

// Tavro's bouncing ball (propell 44) on the loser standing dizzy at the end of the deciding round
// (won by a high punch every 24 frames, the stick toward him): the ball strikes him, he reacts,
// and Tavro's bounce off him (5 px a tick away for the 43 ticks of its arc) lands him on his
// ground, in view, within 216 px of where the ball struck; the round goes on to its winner.
TEST(CensusSpecials, TheBouncingBallOnTheDizzyLoser) {
  if (!wanted(0)) GTEST_SKIP();
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {0, kOpponent}, &why)) << why;
  auto dizzy = [](const FrameSeen& s) {
    return routine_name(s.side[1].wake).find("dizzy_wake") != std::string::npos;
  };
  for (u32 f = 0; f < 6000 && !(game.seen().winner_status == 3 && dizzy(game.seen())); ++f) {
    const u32 toward = game.seen().side[1].x >= game.seen().side[0].x ? kRight : kLeft;
    game.step(f % 24 == 0 ? (toward | kHighPunch) : (f % 24 < 12 ? toward : 0));
  }
  ASSERT_TRUE(dizzy(game.seen())) << "the round was not decided";
  const std::vector<MoveInput> all = moves_of("do_body_propell");
  const auto m = std::find_if(all.begin(), all.end(),
                              [](const MoveInput& z) { return z.action == "do_body_propell 44"; });
  ASSERT_NE(m, all.end());
  Watch w(game);
  w.hold(0, 4);
  enter_move(w, 0, *m);
  w.run_until_settled(600, 30);
  EXPECT_EQ(w.entered(0, m->routine), "");
  EXPECT_EQ(w.reacted(1), "");
  i32 struck_x = -1;
  bool winner = false;
  const FrameSeen* landed = nullptr;  // the last frame both fighters show
  for (const FrameSeen& f : w.frames()) {
    if (struck_x < 0 && !dizzy(f) && f.side[0].action == 0x21A) struck_x = f.side[0].x;
    winner = winner || f.winner_status != 3;
    if (f.side[0].present && f.side[1].present) landed = &f;
  }
  ASSERT_GE(struck_x, 0) << "the ball never met him";
  ASSERT_NE(landed, nullptr);
  const SideSeen& tavro = landed->side[0];
  EXPECT_LE(std::abs(tavro.x - struck_x), 216)
      << "struck at " << struck_x << ", ended at " << tavro.x;
  EXPECT_EQ(tavro.y, landed->ground_y - tavro.ground_offset) << "Tavro on his ground";
  EXPECT_EQ(w.in_view(0), "");
  EXPECT_TRUE(winner) << "the round never went on to its winner";
  EXPECT_EQ(w.no_lockup(), "");
}

// Pictures of chosen cases, by VZ_CENSUS_SHOTS=DIR: each row played straight from power-on (no
// saved state) against the idle fighter, entered as a player types it (a row with Up before its
// trigger from a block) and seen to start, its pads written as a recording DIR/<row>.rec with the
// frame passes to shoot in DIR/<row>.frames, for `vzreplay --shots`.
TEST(CensusSpecials, PicturesOfChosenCases) {
  const char* dir = std::getenv("VZ_CENSUS_SHOTS");
  if (!dir) GTEST_SKIP() << "VZ_CENSUS_SHOTS names no directory";
  std::filesystem::create_directories(dir);
  for (const char* row :
       {"do_zap 0", "do_zap 2", "do_zap 5", "do_zap 6", "do_zap 12", "do_zap 15", "do_zap 24",
        "do_zap 27", "do_zap 33", "do_zap 44", "do_zap 48", "do_body_propell 44"}) {
    const std::string d = std::string(row).substr(3, std::string(row).find(' ') - 3);
    const std::vector<MoveInput> all =
        moves_of(std::string(row).substr(0, std::string(row).find(' ')));
    const auto m =
        std::find_if(all.begin(), all.end(), [&](const MoveInput& z) { return z.action == row; });
    ASSERT_NE(m, all.end()) << row;
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {static_cast<i16>(m->fighter), kOpponent}, &why)) << why;
    const u32 from = game.seen().frame;
    Watch w(game);
    enter_typed(w, *m, true);
    w.run_until_settled(400, 30);
    EXPECT_EQ(w.entered(0, m->routine), "") << row;
    app::Recording rec;
    rec.seed_a = 0x1A8C2D9D;
    rec.seed_b = 0xE5738126;
    rec.pads.push_back(0);
    rec.pads.insert(rec.pads.end(), game.pads_run().begin(), game.pads_run().end());
    const std::string name =
        std::string(dir) + "/" + d + "_" + std::string(row).substr(std::string(row).rfind(' ') + 1);
    std::ofstream(name + ".rec") << app::format_recording(rec);
    std::ofstream frames(name + ".frames");
    for (u32 f = from; f < game.seen().frame; f += 2)
      frames << f << (f + 2 < game.seen().frame ? "," : "\n");
  }
}

}  // namespace
}  // namespace vz::census
