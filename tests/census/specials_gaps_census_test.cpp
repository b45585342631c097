// Special attacks whose rows need more than the row census's idle and blocking cases: the spear
// against a boss (zap 30, 36), the ninja Halvor's blast and puddle (zap 42, 43), Belvane's net
// and bombs and Dorin Vey's hat near, far and against a boss (zap 11, 14, 15, 16), and Grisk's
// alter ego (zap 49) on an idle, a blocking and a boss opponent. Each row is entered by its
// fighter's pads from the loaded row, in a two-player fight (player 2 idle or blocking), from the
// fight's saved first frame or from contact, with the real strike check, reactions and art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/recording.h"
#include "game/kernel/objects.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

// Fighter 3 idles; the boss is the sub-boss 30, who turns no shot back.
constexpr i16 kIdle = 3, kBoss = 30;

// Whether any process entered routine `name` in the case's frames.
bool anyone_entered(const Watch& w, const std::string& name) {
  const u32 addr = routine(name);
  for (const FrameSeen& f : w.frames())
    if (std::find(f.entered_any.begin(), f.entered_any.end(), addr) != f.entered_any.end())
      return true;
  return false;
}

// The frames on which a process with id `id` lives.
std::vector<bool> alive(const Watch& w, u16 id) {
  std::vector<bool> out;
  for (const FrameSeen& f : w.frames())
    out.push_back(std::any_of(f.processes.begin(), f.processes.end(),
                              [&](const ProcessSeen& p) { return p.id == id; }));
  return out;
}

std::string join(const std::string& a, const std::string& b) {
  return a.empty() ? b : b.empty() ? a : a + "; " + b;
}

// The spear struck him, pulled him from beyond 64 px to within 64 (a pull overshoots by less than
// its 8 px a tick), and let him go: he is back in the routine he idled in.
std::string pulled_in_and_released(const Watch& w) {
  if (std::string s = w.bar_fell(1, -1); !s.empty()) return "the spear never struck him";
  const i32 from = std::abs(w.first().side[1].x - w.first().side[0].x);
  i32 nearest = from;
  for (const FrameSeen& f : w.frames())
    nearest = std::min(nearest, std::abs(f.side[1].x - f.side[0].x));
  if (from <= 64 || nearest > 64 || nearest <= 56)
    return "from " + std::to_string(from) + " px he came no nearer than " +
           std::to_string(nearest) + " px";
  if (w.entered(1, "spear_victim_pull") != "") return "he was never pulled";
  if (w.last().side[1].wake != w.first().side[1].wake) return "he was never released";
  return "";
}

// Pulled in and released as above, and held: while the thrower pulls (his action word 0x11A) the
// victim's buttons start nothing, though he presses high punch throughout: his action word is the
// held reaction's (0x503) or the pull's (0x623) on every frame of it.
std::string held_on_the_spear(const Watch& w) {
  std::string out = pulled_in_and_released(w);
  int pulled = 0;
  for (const FrameSeen& f : w.frames()) {
    if (f.side[0].action != 0x11A) continue;
    ++pulled;
    if (f.side[1].action != 0x503 && f.side[1].action != 0x623)
      return join(out, "frame " + std::to_string(f.frame) + ": held, his action word " +
                           std::to_string(f.side[1].action));
  }
  return pulled ? out : join(out, "the thrower never pulled");
}

std::string box_text(const WorldBox& p) {
  return std::to_string(p.left) + "," + std::to_string(p.top) + ".." + std::to_string(p.right) +
         "," + std::to_string(p.bottom);
}

// The first frame of the case at which his bar fell (0: it never did).
std::size_t struck_at(const Watch& w) {
  const i16 bar = w.first().side[1].bar;
  for (std::size_t i = 1; i < w.count(); ++i)
    if (w.frames()[i].side[1].bar < bar) return i;
  return 0;
}

// "" when the box the strike of frame `i` stored lies over a picture of the thrower's projectile
// objects as drawn the frame before, as `over` judges the two; else what was seen.
std::string box_over_pictures(const Watch& w, std::size_t i,
                              bool (*over)(const WorldBox& box, const WorldBox& picture)) {
  const auto& b = w.frames()[i].attack_box[1];
  const WorldBox box{b[0], b[1], b[2], b[3]};
  std::string pictures;
  for (const ObjectSeen& o : w.frames()[i - 1].objects) {
    if (o.oid >> 8 != 7 || o.w == 0 || (o.oflags2 & kInviso)) continue;
    const WorldBox p = world_frame(o);
    if (over(box, p)) return "";
    pictures += " " + box_text(p);
  }
  return "box " + box_text(box) + " outside the picture" +
         (pictures.empty() ? " (none shown)" : pictures);
}

// Pulled in and released as above, struck by what he is seen struck by: the box the strike used
// lies over the flying spear's picture as drawn the frame before (the thrower's projectile
// objects): within 4 px of its rows, and of its columns but for the tick's 10 px of flight.
std::string struck_by_the_spear_shown(const Watch& w) {
  const std::size_t i = struck_at(w);
  if (!i) return join(pulled_in_and_released(w), "never struck");
  return join(pulled_in_and_released(w),
              box_over_pictures(w, i, [](const WorldBox& b, const WorldBox& p) {
                return b.top >= p.top - 4 && b.bottom <= p.bottom + 4 && b.left >= p.left - 12 &&
                       b.right <= p.right + 12;
              }));
}

// The growing blast shows where it strikes. While he grows it, each growth step tests the rows 45
// to 61 px below his point: the blast's picture spans those rows. Flown on, it strikes him, and
// the box it struck with lies inside its picture as shown the frame before (within the frame it
// strikes, the blast becomes its burst on him); the burst shows on him.
std::string blast_over_its_box(const Watch& w) {
  int grown = 0;
  for (const FrameSeen& f : w.frames()) {
    if (routine_name(f.side[0].wake).rfind("blast_growth+1", 0) != 0) continue;
    for (const ObjectSeen& o : f.objects) {
      if (o.oid >> 8 != 7 || o.w == 0 || (o.oflags2 & kInviso)) continue;
      const WorldBox p = world_frame(o);
      ++grown;
      if (p.top > f.side[0].y + 45 || p.bottom < f.side[0].y + 61)
        return "growing at rows " + box_text(p) + ", his point at y " + std::to_string(f.side[0].y);
    }
  }
  if (!grown) return "the blast never showed growing";
  const std::size_t i = struck_at(w);
  if (!i) return "the blast never struck him";
  if (std::string s = box_over_pictures(w, i,
                                        [](const WorldBox& b, const WorldBox& p) {
                                          return b.top >= p.top && b.bottom <= p.bottom &&
                                                 p.left < b.right && p.right > b.left;
                                        });
      !s.empty())
    return s;
  // Its burst shows on him: each of its pictures shown meanwhile centred within 30 px of his
  // point.
  for (const FrameSeen& g : w.frames()) {
    if (g.frame < w.frames()[i].frame) continue;
    for (const ObjectSeen& o : g.objects) {
      if (o.oid >> 8 != 7 || o.w == 0 || (o.oflags2 & kInviso)) continue;
      const WorldBox p = world_frame(o);
      if (std::abs((p.left + p.right) / 2 - g.side[1].x) > 30)
        return "its burst at " + box_text(p) + ", his point at x " + std::to_string(g.side[1].x);
    }
  }
  return "";
}

// Player 1's puddle (process 0x707): he slides on it (0x628) with his point between the edges of
// its picture, it lives every frame he slides, and it goes only after he stops sliding.
std::string slid_on_the_puddle(const Watch& w) {
  const std::vector<bool> puddle = alive(w, 0x707);
  int first = -1, last = -1, gone = -1;
  std::string fault;
  for (std::size_t i = 0; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    if (puddle[i]) gone = -1;
    if (!puddle[i] && gone < 0) gone = static_cast<int>(i);
    if (f.side[1].action != 0x628) continue;
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
    if (!puddle[i] && fault.empty()) fault = "the puddle was gone while he slid";
    for (const ObjectSeen& o : f.objects) {
      if (o.oid >> 8 != 7 || o.ozval != 0x4E) continue;
      const WorldBox p = world_frame(o);
      if ((f.side[1].x < p.left || f.side[1].x > p.right) && fault.empty())
        fault = "sliding at x " + std::to_string(f.side[1].x) + " beyond its edges " +
                std::to_string(p.left) + ".." + std::to_string(p.right);
    }
  }
  if (first < 0) return "he never slid";
  if (gone <= last) return join(fault, "the puddle ended before he left the slide");
  return fault;
}

// A boss walks over the puddle: he never slides on it and it lives its 80 ticks and more (its
// forming and drying frames).
std::string boss_walked_over(const Watch& w) {
  const std::vector<bool> puddle = alive(w, 0x707);
  const auto lived = std::count(puddle.begin(), puddle.end(), true);
  for (const FrameSeen& f : w.frames())
    if (f.side[1].action == 0x628) return "the boss slid";
  if (lived < 80) return "the puddle lived " + std::to_string(lived) + " frames";
  if (w.first().side[1].bar != w.last().side[1].bar) return "the boss was struck";
  return "";
}

// The net struck him and held him: his reel-in reaction ran.
std::string net_held(const Watch& w) {
  return join(w.bar_fell(1, -1), w.entered(1, "r_reeled_in"));
}

// The hat struck him and he bled: its reaction ran and sprayed blood.
std::string hat_bled(const Watch& w) {
  BloodWatch blood;
  for (std::size_t i = 0; i < w.count(); ++i) blood.see(w.frames()[i], static_cast<u32>(i));
  return join(join(w.bar_fell(1, -1), w.entered(1, "r_hat_bleed")),
              blood.drops > 0 ? "" : "no blood");
}

// His bar when the first bomb (process 0x20) showed, and at the end; -1 when none showed. In
// contact the low kick held before the bomb's high kick may strike him first.
std::pair<int, int> bar_over_the_bomb(const Watch& w) {
  const std::vector<bool> bomb = alive(w, 0x20);
  const auto at = std::find(bomb.begin(), bomb.end(), true);
  if (at == bomb.end()) return {-1, -1};
  return {w.frames()[static_cast<std::size_t>(at - bomb.begin())].side[1].bar,
          w.last().side[1].bar};
}

// A bomb came to rest beside him, and its explosion (effect 10) struck him.
std::string bomb_struck(const Watch& w) {
  const auto [before, after] = bar_over_the_bomb(w);
  if (before < 0) return "no bomb";
  std::string out = anyone_entered(w, "fx_proj_ground_hit") ? "" : "no explosion";
  return join(out, after < before ? "" : "his bar never fell to the bomb");
}

// Against a boss the resting bomb is deleted without exploding, after resting its 64 ticks.
std::string bomb_deleted(const Watch& w) {
  const auto [before, after] = bar_over_the_bomb(w);
  if (before < 0) return "no bomb";
  std::string out = anyone_entered(w, "fx_proj_ground_hit") ? "it exploded" : "";
  if (after != before) out = join(out, "the boss was struck");
  const std::vector<bool> bomb = alive(w, 0x20);
  if (std::count(bomb.begin(), bomb.end(), true) < 64) out = join(out, "no bomb rested");
  return out;
}

// The alter ego throws him (his thrown-by-ego routine and the copy's throw ran), then runs off:
// from where it stood once his bar fell, the copy (player 1's figure-sized picture) is last seen
// at least 100 px on, and goes.
std::string ego_threw(const Watch& w) {
  std::string out = join(w.entered(1, "thrown_by_ego"), w.bar_fell(1, -1));
  if (!anyone_entered(w, "ego_slam")) out = join(out, "ego_slam never ran");
  if (anyone_entered(w, "fx_spark_ring")) out = join(out, "the ego was turned away");
  const i16 bar = w.first().side[1].bar;
  bool thrown = false;
  i32 from = 0, to = 0;
  for (const FrameSeen& f : w.frames()) {
    for (const ObjectSeen& o : f.objects) {
      if (o.oid >> 8 != 7 || o.h < 100 || (o.oflags2 & kInviso)) continue;
      if (!thrown && f.side[1].bar < bar) thrown = true, from = o.x;
      to = o.x;
    }
  }
  if (!thrown) return join(out, "no copy showed as he was thrown");
  if (std::abs(to - from) < 100)
    out = join(out, "the copy ran " + std::to_string(std::abs(to - from)) + " px");
  return out;
}

// Blocked or against a boss the alter ego goes in effect 62 (the ring of sparks), throwing no one.
std::string ego_gone(const Watch& w) {
  std::string out = anyone_entered(w, "fx_spark_ring") ? "" : "no effect 62";
  if (w.entered(1, "thrown_by_ego").empty()) out = join(out, "he was thrown");
  return out;
}

struct Case {
  const char* row;
  int fighter;  // who enters the row (the loaded row names the first of a shared list)
  i16 opponent;
  bool close, blocking;
  const char* where;
  std::function<std::string(const Watch&)> judge;
  u32 toward = 0;                // frames he walks toward the thrower after the input
  u16 outlived = 0;              // a process id the case runs on until it is gone
  const char* known_fault = "";  // a fault other work mends: printed, not failing the census
  u32 presses = 0;               // frames he taps high punch (one frame in four) after the input
};

std::vector<Case> cases() {
  return {
      {"do_zap 30", 14, kBoss, false, false, "boss", pulled_in_and_released},
      {"do_zap 36", 18, kBoss, false, false, "boss", pulled_in_and_released},
      {"do_zap 36", 22, kBoss, false, false, "boss", pulled_in_and_released},
      {"do_zap 36", 18, kIdle, false, false, "pressing high punch", held_on_the_spear, 0, 0, "",
       160},
      {"do_zap 30", 14, kIdle, false, false, "idle", struck_by_the_spear_shown},
      {"do_zap 36", 18, kIdle, false, false, "idle", struck_by_the_spear_shown},
      {"do_zap 42", 21, kIdle, false, false, "far", blast_over_its_box},
      {"do_zap 43", 21, kIdle, false, false, "on the puddle", slid_on_the_puddle, 120, 0x707},
      {"do_zap 43", 21, kBoss, false, false, "boss on the puddle", boss_walked_over, 120, 0x707},
      {"do_zap 11", 8, kIdle, false, false, "far", net_held},
      {"do_zap 11", 8, kIdle, true, false, "near", net_held},
      {"do_zap 15", 8, kIdle, false, false, "far", bomb_struck},
      {"do_zap 16", 8, kIdle, true, false, "near", bomb_struck},
      {"do_zap 15", 8, kBoss, false, false, "boss", bomb_deleted},
      {"do_zap 16", 8, kBoss, true, false, "boss, near", bomb_deleted},
      {"do_zap 11", 8, kBoss, false, false, "boss", net_held},
      {"do_zap 14", 9, kIdle, false, false, "far", hat_bled},
      {"do_zap 14", 9, kIdle, true, false, "near", hat_bled},
      {"do_zap 14", 9, kBoss, false, false, "boss", hat_bled},
      {"do_zap 49", 23, kIdle, false, false, "idle", ego_threw},
      {"do_zap 49", 23, kIdle, false, true, "blocking", ego_gone},
      {"do_zap 49", 23, kBoss, false, false, "boss", ego_gone},
  };
}

// Player 1 enters `m`: a standing row with Up before its trigger typed from a block (Up would
// start a jump), any other pressed straight.
void enter(Watch& w, const MoveInput& m) {
  if (frames_after_up(m) >= 0)
    enter_from_block(w, 0, m.input);
  else
    enter_move(w, 0, m);
}

// Player 1 enters the case's row as a player does; player 2 blocks, or walks at him, as the case
// asks; then the case runs until both settle (and the process it outlives is gone).
void play(Watch& w, const Case& c, const MoveInput& m) {
  if (c.blocking) w.keep(for_side(1, kBlock));
  enter(w, m);
  if (c.toward) {
    const u32 toward = w.last().side[1].x > w.last().side[0].x ? kLeft : kRight;
    for (u32 f = 0; f < c.toward && w.last().side[1].action != 0x628; ++f)
      w.hold(for_side(1, toward), 1);
  }
  for (u32 f = 0; f < c.presses; ++f) w.hold(f % 4 == 0 ? for_side(1, kHighPunch) : 0, 1);
  if (c.blocking) w.hold(0, 60), w.keep(0);
  w.run_until_settled(700, 60);
  for (u32 f = 0; f < 300 && c.outlived && alive(w, c.outlived).back(); ++f) w.hold(0, 1);
}

TEST(CensusSpecialsGaps, RowsNearFarBlockedAndAgainstABoss) {
  Table table;
  std::unique_ptr<Program> game;
  SnapshotPtr start, close;
  std::pair<int, i16> in_fight{-1, -1};
  std::size_t index = 0;
  for (const Case& c : cases()) {
    if (!test::table_row_runs(index++) || !wanted(c.fighter)) continue;
    const MoveInput m = loaded_row(c.row);
    if (m.action.empty()) continue;
    const std::string name = std::string(c.row).substr(std::string(c.row).rfind(' ') + 1) + ": " +
                             std::to_string(c.fighter) + " " + m.input.sw + " " + m.input.seq +
                             " v " + std::to_string(c.opponent) + ", " + c.where;
    if (in_fight != std::make_pair(c.fighter, c.opponent)) {
      game.reset();  // one program at a time
      game = std::make_unique<Program>();
      in_fight = {c.fighter, c.opponent};
      std::string why;
      start = close = nullptr;
      if (!enter_fight(*game, {static_cast<i16>(c.fighter), c.opponent}, &why)) {
        table.add({name, "into the fight: " + why, "-", "-", "-", 0, ""});
        continue;
      }
      start = game->save();
    }
    if (!start) continue;
    if (c.close && !close) {
      game->restore(start);
      close = walk_in(*game);
    }
    game->restore(c.close ? close : start);
    Watch w(*game);
    play(w, c, m);
    Table::Line l;
    l.name = name;
    l.started = w.entered(0, m.routine);
    l.hit = l.started.empty() ? c.judge(w) : "-";
    l.ground = w.grounded() + w.nothing_left();
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.view = w.in_view(0);
    l.frames = w.count();
    l.expected_fault = c.known_fault;
    if (const char* d = std::getenv("VZ_CENSUS_DEBUG"); d && (!l.hit.empty() || *d == '2')) {
      std::printf("%s\n", l.name.c_str());
      std::string last;
      for (const FrameSeen& f : w.frames()) {
        std::string now = routine_name(f.side[0].wake) + " " + std::to_string(f.side[0].x) + " | " +
                          routine_name(f.side[1].wake) + " " + std::to_string(f.side[1].x) + " a" +
                          std::to_string(f.side[1].action) + " bar " +
                          std::to_string(f.side[1].bar) + " |";
        for (const ProcessSeen& p : f.processes)
          if ((p.id >= 0x700 && p.id < 0x900) || p.id == 0x20) now += " " + std::to_string(p.id);
        for (const ObjectSeen& o : f.objects)
          if (o.oid >> 8 == 7) {
            const WorldBox b = world_frame(o);
            now += " o" + std::to_string(o.oid) + "@" + std::to_string(b.left) + ".." +
                   std::to_string(b.right) + "," + std::to_string(b.top) + ".." +
                   std::to_string(b.bottom) + " z" + std::to_string(o.ozval);
          }
        if (now != last) std::printf("  [%u] %s\n", f.frame, now.c_str());
        last = now;
      }
    }
    table.add(l);
  }
  std::printf("%s", table.text("special rows near, far, blocked and against a boss").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
}

// Pictures of the cases, by VZ_CENSUS_SHOTS=DIR: each case played straight from power-on (no
// saved state), its pads written as a recording DIR/<n>.rec with every second frame pass of the
// case in DIR/<n>.frames, for `vzreplay --shots`.
TEST(CensusSpecialsGaps, PicturesOfTheCases) {
  const char* dir = std::getenv("VZ_CENSUS_SHOTS");
  if (!dir) GTEST_SKIP() << "VZ_CENSUS_SHOTS names no directory";
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const Case& c : cases()) {
    ++n;
    if (!wanted(c.fighter)) continue;
    const MoveInput m = loaded_row(c.row);
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {static_cast<i16>(c.fighter), c.opponent}, &why)) << why;
    if (c.close) walk_in(game);
    const u32 from = game.seen().frame;
    Watch w(game);
    play(w, c, m);
    app::Recording rec;
    rec.seed_a = 0x1A8C2D9D;
    rec.seed_b = 0xE5738126;
    rec.pads.push_back(0);
    rec.pads.insert(rec.pads.end(), game.pads_run().begin(), game.pads_run().end());
    const std::string name = std::string(dir) + "/" + std::to_string(n);
    std::ofstream(name + ".rec") << app::format_recording(rec);
    std::ofstream frames(name + ".frames");
    for (u32 f = from; f < game.seen().frame; f += 2)
      frames << f << (f + 2 < game.seen().frame ? "," : "\n");
  }
}

}  // namespace
}  // namespace vz::census
