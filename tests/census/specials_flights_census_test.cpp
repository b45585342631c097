// Projectile flights in the real fight beyond the row census: Grisk's ghost on a fighter it flashes
// twice, Dido's steering to its limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/arena_content.h"
#include "content/move_content.h"
#include "game/data/vars.h"
#include "game/fighters/special_reactions.h"
#include "game/flow/game_flow.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

// Player `side`'s pictures besides the fighters' own figures shown in `f` (not hidden, with a
// frame), in either object list (the held ghost is drawn over the fighters).
std::vector<ObjectSeen> pictures_of(const FrameSeen& f, u32 side) {
  std::vector<ObjectSeen> out;
  for (const std::vector<ObjectSeen>* list : {&f.objects, &f.objects2})
    for (const ObjectSeen& o : *list)
      if (o.addr != f.side[0].obj && o.addr != f.side[1].obj && o.w > 0 && !(o.oflags2 & kInviso) &&
          (o.oid >> 8 == 7 + static_cast<i32>(side) || o.owner == f.side[side].proc))
        out.push_back(o);
  return out;
}

// Grisk's ghost (zap 48) thrown twice at fighter 3 by Grisk as player `grisk`: the first flashes
// and holds him (r_flash_hit); the second, thrown 90 frames after the first while the flash still
// holds him, strikes a flashed man, and the flash turns on Grisk: fighter 3 runs r_flash_hit again
// and lets go, Grisk runs r_flash_rebound, and a ghost of his own forms on him
// (grisk_ghost_reform). That ghost stands on Grisk (its middle within 2 px of his point) every
// frame it shows, at least 100, and goes with his flash; the rebound costs Grisk nothing. Both
// end on their ground with nothing left.
Table::Line ghost_on_a_flashed_man(const MoveInput& m, u32 grisk) {
  const u32 him = 1 - grisk;
  Table::Line l;
  l.name =
      std::string("48: 23 LP ") + m.input.seq + " twice, Grisk player " + std::to_string(grisk + 1);
  Program game;
  std::string why;
  const i16 other = 3;
  if (!enter_fight(game,
                   {grisk ? other : static_cast<i16>(m.fighter),
                    grisk ? static_cast<i16>(m.fighter) : other},
                   &why)) {
    l.started = why;
    return l;
  }
  Watch w(game);
  const u32 stance = w.first().side[grisk].wake;
  enter_move(w, grisk, m);
  const std::size_t first = w.count();
  for (u32 f = 0; f < 120 && !w.entered(him, "r_flash_hit").empty(); ++f) w.hold(0, 1);
  l.started = w.entered(him, "r_flash_hit");
  if (!l.started.empty()) return l;
  while (w.count() < first + 90 || w.last().side[grisk].wake != stance) w.hold(0, 1);
  if (l_norb_flash.get(him) == 0) {
    l.started = "the flash let him go before the second ghost";
    return l;
  }
  const std::size_t second = w.count();
  const i16 grisk_bar = w.last().side[grisk].bar;
  enter_move(w, grisk, m);
  w.run_until_settled(600, 60);
  auto entered_after = [&](u32 side, const std::string& name) -> std::string {
    for (std::size_t i = second; i < w.count(); ++i) {
      const std::vector<u32>& in = w.frames()[i].entered[side];
      if (std::count(in.begin(), in.end(), routine(name))) return "";
    }
    return name + " never entered; ";
  };
  l.hit = entered_after(him, "r_flash_hit") + entered_after(grisk, "r_flash_rebound") +
          entered_after(grisk, "grisk_ghost_reform");
  int on_grisk = 0;
  std::string off;
  bool formed = false;
  std::set<u32> thrown;  // the pictures of his side shown before the ghost formed on him
  for (std::size_t i = second; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    formed = formed || std::count(f.entered[grisk].begin(), f.entered[grisk].end(),
                                  routine("grisk_ghost_reform")) > 0;
    for (const ObjectSeen& o : pictures_of(f, grisk)) {
      if (!formed) thrown.insert(o.addr);
      if (!formed || thrown.count(o.addr)) continue;
      const WorldBox frame = world_frame(o);
      const i32 from_him = (frame.left + frame.right) / 2 - f.side[grisk].x;
      ++on_grisk;
      if (std::abs(from_him) > 2 && off.empty())
        off = "frame " + std::to_string(i - second) + ": the ghost " + std::to_string(from_him) +
              " px off Grisk; ";
    }
  }
  if (l.hit.empty() && on_grisk < 100)
    l.hit = "the ghost showed on Grisk " + std::to_string(on_grisk) + " frames";
  if (w.last().side[grisk].bar != grisk_bar) l.hit += "; Grisk's bar fell";
  l.view = off + w.in_view(grisk);
  l.ground = w.grounded() + w.nothing_left();
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.frames = w.count();
  return l;
}

TEST(CensusFlights, AGhostOnAFlashedManFormsAGhostOnGrisk) {
  const MoveInput m = loaded_row("do_zap 48");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Table table;
  for (u32 grisk : {1u, 0u}) table.add(ghost_on_a_flashed_man(m, grisk));
  std::printf("%s", table.text("the ghost on a flashed man").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
}

// Dido's shot (zap 50) marks fighter 3 by his shock reaction (his word of l_vezi_zap_hit is 1),
// and for its 80 ticks her stick steers him 3 px a tick: sideways within 304 px of her, up and down
// between 143 and 243 px over the arena's floor line. Each case holds one way from the frame he is
// marked: up to the top and held there; up 30 ticks then down to the bottom; away from her to the
// reach; toward her (its first 16 ticks, before he meets her). Every tick of a held stick moves him
// until the limit stops him. His shaking frames move his point 3 px one way and back every 4 ticks,
// so sideways steps are taken 4 ticks at a time. Lifted, he drops on his back when it ends; both
// end on their ground with nothing left.
TEST(CensusFlights, DidosStickSteersHimToHerLimits) {
  const MoveInput m = loaded_row("do_zap 50");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  SnapshotPtr marked;
  {
    Watch w(game);
    enter_move(w, 0, m);
    for (u32 f = 0; f < 120 && !w.entered(1, "r_shocked").empty(); ++f) w.hold(0, 1);
    ASSERT_EQ(w.entered(1, "r_shocked"), "");
    EXPECT_EQ(l_vezi_zap_hit.get(1), 1) << "his mark";
    marked = game.save();
  }
  const bool right = game.seen().side[1].x > game.seen().side[0].x;
  const u32 away = right ? kRight : kLeft, toward = right ? kLeft : kRight;
  enum Way { kRise, kSink, kAway, kToward };
  const struct {
    const char* name;
    Way way;
  } cases[] = {{"up", kRise}, {"up, then down", kSink}, {"away", kAway}, {"toward her", kToward}};
  for (const auto& c : cases) {
    game.restore(marked);
    Watch w(game);
    const u32 stick = c.way == kAway ? away : c.way == kToward ? toward : kUp;
    w.hold(stick, c.way == kSink ? 30 : c.way == kToward ? 16 : 80);
    if (c.way == kSink) w.hold(kDown, 50);
    const std::size_t steered = w.count();
    w.run_until_settled(400, 30);
    // Over the floor line, and from her.
    auto above = [](const FrameSeen& f) { return f.ground_y - f.side[1].y; };
    auto from_her = [](const FrameSeen& f) { return std::abs(f.side[1].x - f.side[0].x); };
    std::string steps;
    int highest = 0, lowest = 1 << 20, farthest = 0;
    for (std::size_t i = 0; i < steered; ++i) {
      const FrameSeen& f = w.frames()[i];
      const FrameSeen& before = i ? w.frames()[i - 1] : w.first();
      highest = std::max(highest, above(f)), farthest = std::max(farthest, from_her(f));
      if (i >= 30) lowest = std::min(lowest, above(f));
      const int up = above(f) - above(before);
      // The stick a frame holds moves him at the next frame's tick.
      if (c.way == kRise || c.way == kSink) {
        // 3 px a tick the way held; still only where the tick found him past the limit (a step
        // up starts at 240 px over the floor line or less, a step down at 146 or more).
        const bool sinking = c.way == kSink && i > 30;
        const bool past = sinking ? above(before) < 146 : above(before) > 240;
        const int want = past ? 0 : sinking ? -3 : 3;
        if (i > 0 && up != want)
          steps += " tick " + std::to_string(i) + ": " + std::to_string(up) + " at " +
                   std::to_string(above(before));
      } else if (i % 4 == 0 && i > 0 && from_her(f) < 298) {
        const int out = from_her(f) - from_her(w.frames()[i - 4]);
        if (out != (c.way == kAway ? 12 : -12))
          steps += " ticks " + std::to_string(i - 3) + ".." + std::to_string(i) + ": " +
                   std::to_string(out);
      }
    }
    EXPECT_EQ(steps, "") << c.name << ": his steps";
    switch (c.way) {
      case kRise:
        EXPECT_GE(highest, 241) << c.name << ": px over the floor line at the top";
        EXPECT_LE(highest, 243) << c.name << ": px over the floor line at the top";
        break;
      case kSink:
        EXPECT_GE(lowest, 143) << c.name << ": px over the floor line at the bottom";
        EXPECT_LE(lowest, 145) << c.name << ": px over the floor line at the bottom";
        break;
      case kAway:
        // 304 px, give or take his shaking frame's 3.
        EXPECT_GE(farthest, 301) << c.name << ": px from her at the reach";
        EXPECT_LE(farthest, 307) << c.name << ": px from her at the reach";
        break;
      case kToward: break;
    }
    if (c.way == kRise || c.way == kSink) {
      EXPECT_EQ(w.entered(1, "land_on_my_back"), "") << c.name;
    }
    EXPECT_EQ(w.grounded(), "") << c.name;
    EXPECT_EQ(w.nothing_left(), "") << c.name;
    EXPECT_EQ(w.no_lockup(), "") << c.name;
  }
}

// The bosses' own projectiles, which only their code starts: Drelmo's arcing fireball (zap 31)
// and the final boss's (zap 29), thrown by the computer's boss at fighter 3 standing idle (at its
// hardest, from a seed that picks the throw) and pressed by a human boss from his own sequence.
// The throw's row starts, the shot strikes him (his bar falls within 150 frames of it), its effect
// runs (Drelmo's placed explosion, the final boss's small one), and the thrower recovers: he leaves
// the throw through reaction_exit and stands on his ground. Nothing of the shot is left.
struct BossShot {
  const char* name;
  i16 boss;
  bool human;
  const char* sw;   // the human's press
  const char* seq;  // and its bare sequence
  u32 seed;         // the computer's
  const char* launch;
  const char* effect;
};
const BossShot kBossShots[] = {
    {"31: the computer's Drelmo", 24, false, "", "", 0x000F000Fu, "do_drelmo_zap",
     "fx_placed_explosion"},
    {"31: a human Drelmo", 24, true, "HP", "drelmo_zap_seq", 0, "do_drelmo_zap",
     "fx_placed_explosion"},
    {"29: the computer's final boss", 25, false, "", "", 0x00100010u, "do_orrug_zap",
     "fx_small_explosion"},
    {"29: a human final boss", 25, true, "LP", "vo_zap_seq", 0, "do_orrug_zap",
     "fx_small_explosion"},
};

Table::Line boss_shot(const BossShot& c) {
  Table::Line l;
  l.name = c.name;
  Program game;
  std::string why;
  // The boss's side.
  const u32 boss = c.human ? 0 : 1, him = 1 - boss;
  if (c.human) {
    if (!enter_fight(game, {c.boss, 3}, &why)) return l.started = why, l;
  } else {
    if (!versus_computer(game, 3, c.boss, why)) return l.started = why, l;
    diff.set(9);
    rand_state.set(0, c.seed);
    rand_state.set(1, c.seed * 2654435761u + 1);
  }
  Watch w(game);
  if (c.human) {
    const int at = content::moves::bare_index(c.seq);
    RowInput in;
    in.sw = c.sw, in.seq = content::moves::kBareSequences[static_cast<std::size_t>(at)].seq;
    in.window = content::moves::kBareSequences[static_cast<std::size_t>(at)].window;
    enter_row(w, 0, in);
  }
  const u32 launch = routine(c.launch);
  for (u32 f = 0; f < 1200 && w.entered(boss, c.launch) != "" && game.running(); ++f) w.hold(0, 1);
  l.started = w.entered(boss, c.launch);
  if (!l.started.empty()) return l;
  std::size_t from = 0;
  while (!std::count(w.frames()[from].entered[boss].begin(), w.frames()[from].entered[boss].end(),
                     launch))
    ++from;
  const i16 bar = w.frames()[from].side[him].bar;
  while (w.count() < from + 150 && w.last().side[him].bar == bar) w.hold(0, 1);
  l.hit = w.last().side[him].bar < bar ? "" : "his bar never fell";
  // The computer goes on with its loop: the case ends 60 frames after the hit.
  if (c.human)
    w.run_until_settled(400, 60);
  else
    w.hold(0, 60);
  bool effect = false, recovered = false;
  for (std::size_t i = from; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    effect = effect || std::count(f.entered_any.begin(), f.entered_any.end(), routine(c.effect));
    recovered = recovered || std::count(f.entered[boss].begin(), f.entered[boss].end(),
                                        routine("reaction_exit"));
  }
  if (!effect) l.hit += std::string(l.hit.empty() ? "" : "; ") + c.effect + " never ran";
  l.ground = (recovered ? "" : "he never left the throw; ") +
             (c.human ? w.grounded() + w.nothing_left() : "");
  if (!c.human) {
    const SideSeen& b = w.last().side[boss];
    if (b.y != w.last().ground_y - b.ground_offset) l.ground += "the boss off his ground";
    for (const ObjectSeen& o : w.last().objects)
      if (o.oid >> 8 == 7 + static_cast<i32>(boss)) l.ground += "a picture of his is left; ";
  }
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.view = w.in_view(boss);
  l.frames = w.count();
  return l;
}

TEST(CensusFlights, TheBossesOwnShotsStrikeAndTheirThrowersRecover) {
  Table table;
  for (const BossShot& c : kBossShots)
    if (wanted(c.boss)) table.add(boss_shot(c));
  std::printf("%s", table.text("the bosses' own shots").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
}

// Shots turned back: thrown at Drelmo (24) standing idle, who turns back every shot that reaches
// him, or at fighter 3 taking his reflecting stance (up, back, high kick: action 0x402) as the
// shot comes within 200 px. The shot flies back and strikes its thrower; the one it was thrown at
// keeps his bar whole; both end on their ground with nothing left. Skarn's ground blade (zap 28)
// passes the boss Wepuru (30) instead: it flies on beyond him and neither bar falls.
// The homing missile (zap 10) is turned back only where its homing ends (within 10 px of its aim
// point), so he takes the stance 42 frames after it comes within 200 px, to stand in it there (the
// stance lasts 20 ticks). Of the two rockets of zap 57, 10 ticks apart, his one stance turns back
// the first, and the second strikes him once the stance is over.
// Its x speed flies on: the same back as out; a straight rocket gains a sixteenth in the tick it
// turns, as in every tick, up to 14 px a tick; the homing missile starts its flight over at its
// thrower, at 6 px a tick, under player 1's missile id (0x805) whoever threw it.
enum Back { kSameSpeed, kRocketSpeed, kMissileStart };
struct TurnedBack {
  const char* row;
  bool drelmo;
  u32 later = 0;           // frames he waits before the stance
  bool he_is_hit = false;  // a second shot strikes him
  i16 passes = 0;          // a boss the shot passes: neither bar falls
  Back back = kSameSpeed;
};
const TurnedBack kTurnedBack[] = {
    {"do_zap 12", true},
    {"do_zap 26", true},
    {"do_zap 33", true},
    {"do_zap 9", false, 0, false, 0, kRocketSpeed},
    {"do_zap 10", false, 42, false, 0, kMissileStart},
    {"do_zap 57", false, 0, true, 0, kRocketSpeed},
    {"do_zap 28", false, 0, false, 30},
};

// The x speed a turned shot flies back at, from its speed out.
i32 speed_back(Back b, i32 out) {
  const i32 speed = std::abs(out);
  switch (b) {
    case kSameSpeed: return speed;
    case kRocketSpeed: return std::min(speed + (speed >> 4), 0xE0000);
    case kMissileStart: return 0x60000;
  }
  return speed;
}

// A shot's x speed (1/65536 px a tick, from its object's velocity) toward the one it was thrown
// at, the last tick before it turns, and its first speed the other way, both of the one picture
// that turns (a trail or a second shot flies on beside it); either side's pictures are watched,
// as a turned shot may change hands.
struct ShotSpeeds {
  explicit ShotSpeeds(int toward) : toward(toward) {}
  int toward;
  // The homing missile turns its x speed about on its own as it homes, and turned back it starts
  // over in the way its picture faces: its turn is the tick its process, homing till then, wakes
  // in the missile's start again, and its speed then is taken whichever way it flies.
  bool by_restart = false;
  bool homing = false;
  u16 id_back = 0;  // the restarted missile's process id
  std::map<u32, i32> last_out;
  i32 out = 0, back = 0;
  void see(const FrameSeen& f) {
    if (back) return;
    bool restarted = false;
    if (by_restart)
      for (const ProcessSeen& p : f.processes) {
        // Its sleeps are named by their routine: "homing_home+2".
        const std::string at = routine_name(p.wake);
        if (at.rfind("homing_home+", 0) == 0) homing = true;
        if (homing && at.rfind("homing_proc+", 0) == 0) restarted = true, id_back = p.id;
      }
    for (u32 side : {0u, 1u})
      for (const ObjectSeen& o : pictures_of(f, side)) {
        const i32 v = obj(o.addr).oxvel;
        const bool turned = by_restart ? restarted && v != 0 : v * toward < 0;
        if (turned && last_out.count(o.addr) && !back) out = last_out[o.addr], back = v;
        if (v * toward > 0 && !back) last_out[o.addr] = v;
      }
  }
};

Table::Line turned_back(const TurnedBack& c) {
  const MoveInput m = loaded_row(c.row);
  Table::Line l;
  l.name = std::string(c.row).substr(7) + ": " + std::to_string(m.fighter) + " " + m.input.sw +
           " " + m.input.seq + (c.drelmo ? " at Drelmo" : " at a reflecting fighter 3");
  Program game;
  std::string why;
  const i16 other = c.passes ? c.passes : c.drelmo ? 24 : 3;
  if (c.passes)
    l.name = std::string(c.row).substr(7) + ": " + std::to_string(m.fighter) + " " + m.input.sw +
             " " + m.input.seq + " past the boss " + std::to_string(c.passes);
  if (!enter_fight(game, {static_cast<i16>(m.fighter), other}, &why)) return l.started = why, l;
  Watch w(game);
  enter_move(w, 0, m);
  ShotSpeeds speeds(w.last().side[1].x > w.last().side[0].x ? 1 : -1);
  speeds.by_restart = c.back == kMissileStart;
  auto step = [&](u32 pads, u32 frames) {
    for (u32 f = 0; f < frames; ++f) {
      w.hold(pads, 1);
      speeds.see(w.last());
    }
  };
  if (!c.drelmo && !c.passes) {
    auto near = [&] {
      for (const ObjectSeen& o : w.last().objects)
        if (o.oid >> 8 == 7 && std::abs(o.x - w.last().side[1].x) < 200) return true;
      return false;
    };
    for (u32 f = 0; f < 200 && !near(); ++f) step(0, 1);
    step(0, c.later);
    const u32 back = w.last().side[1].x > w.last().side[0].x ? kRight : kLeft;
    step(for_side(1, kUp), 1), step(for_side(1, back), 1), step(for_side(1, kHighKick), 2);
  }
  for (u32 f = 0; f < 300 && !c.passes && !speeds.back; ++f) step(0, 1);
  w.run_until_settled(600, 60);
  if (std::getenv("VZ_CENSUS_DEBUG")) {
    std::string last;
    for (const FrameSeen& f : w.frames()) {
      std::string now = routine_name(f.side[0].wake) + " " + std::to_string(f.side[0].bar) + " | " +
                        routine_name(f.side[1].wake) + " a" + std::to_string(f.side[1].action) +
                        " " + std::to_string(f.side[1].x) + " bar " +
                        std::to_string(f.side[1].bar) + " pics";
      for (const ObjectSeen& o : f.objects)
        if (o.oid >> 8 == 7 || o.oid >> 8 == 8)
          now += " " + std::to_string(o.oid) + "@" + std::to_string(o.x);
      if (now != last) std::printf("  [%u] %s\n", f.frame, now.c_str());
      last = now;
    }
  }
  l.started = w.entered(0, m.routine);
  l.hit = w.bar_fell(0, -1).empty() ? "" : "the shot never came back to him; ";
  if (c.passes) {
    l.hit = w.bar_fell(0, 0).empty() ? "" : "the shot came back to him; ";
    bool beyond = false;
    for (const FrameSeen& f : w.frames())
      for (const ObjectSeen& o : f.objects)
        beyond =
            beyond || (o.oid >> 8 == 7 && (o.x - f.side[1].x) * (f.side[1].x - f.side[0].x) > 0);
    if (!beyond) l.hit += "the shot never passed him; ";
  }
  if (!c.passes && (!speeds.back || std::abs(speeds.back) != speed_back(c.back, speeds.out)))
    l.hit += "its x speed " + std::to_string(speeds.out) + " before it turned, " +
             std::to_string(speeds.back) + " after (1/65536 px a tick); ";
  // Turned back, the missile is player 1's whoever threw it.
  if (c.back == kMissileStart && speeds.id_back != 0x805) {
    char id[48];
    std::snprintf(id, sizeof id, "its process id 0x%X after the turn; ", speeds.id_back);
    l.hit += id;
  }
  if (c.he_is_hit ? !w.bar_fell(1, -1).empty() : !w.bar_fell(1, 0).empty())
    l.hit += c.he_is_hit ? "the second never struck him" : "his opponent's bar fell";
  l.ground = w.grounded() + w.nothing_left();
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.view = w.in_view(0);
  l.frames = w.count();
  return l;
}

TEST(CensusFlights, ShotsTurnedBackStrikeTheirThrower) {
  Table table;
  for (const TurnedBack& c : kTurnedBack)
    if (wanted(loaded_row(c.row).fighter)) table.add(turned_back(c));
  std::printf("%s", table.text("shots turned back").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
}

// The sink and drop (propell 25) on every depth of floor the fights stand on: he sinks until his
// head is under the arena's floor line, turns there, drops on fighter 3 from above and strikes
// him, and ends standing on his ground, his figure inside the view once it has come back into it.
// One arena of each floor line (whole pixels under the view's top at the fight's start), the
// shallowest to the deepest; the game's arena draw is made on the select screen, and each case
// takes that screen's frame again with its arena named there (set-up, as a draw would).
struct SinkArena {
  i16 arena;
  i32 floor_line;
};
// clang-format off
const SinkArena kSinkArenas[] = {
    {10, 224}, {16, 232}, {8, 246}, {15, 247}, {13, 248}, {19, 250}, {11, 253}, {1, 255},
    {0, 256},  {2, 257},  {12, 260}, {24, 262}, {27, 264}, {26, 268}, {23, 270}, {18, 276},
};
// clang-format on

// Every arena a fight stands on (the rotation's 0-29, the bosses' 30 and 31, the two-on-two
// twins 35-42) has one of the floor lines above.
TEST(CensusFlights, TheSinkArenasCoverEveryFloorLineOfTheFights) {
  std::set<i32> lines;
  for (const SinkArena& a : kSinkArenas) lines.insert(a.floor_line);
  for (int n = 0; n <= 42; ++n) {
    if (n >= 32 && n <= 34) continue;  // the ladder, the steel screen and the buy-in: no fight
    const content::arenas::Arena& r =
        content::arenas::kRecords[static_cast<std::size_t>(content::arenas::record_index(
            content::arenas::kArenaRecords[static_cast<std::size_t>(n)]))];
    EXPECT_TRUE(lines.count(r.ground - r.top))
        << "arena " << n << ": floor line " << r.ground - r.top;
  }
}

TEST(CensusFlights, TheSinkAndDropTurnsUnderTheFloorAndEndsOnItOnEachArena) {
  const MoveInput m = loaded_row("do_body_propell 25");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  SnapshotPtr select;
  std::string why;
  const Pick pick{static_cast<i16>(m.fighter), 3};
  ASSERT_TRUE(enter_fight(game, pick, &why, [&](const FrameSeen& f) {
    if (!select && f.gstate == kStateFighterSelect) select = game.save();
  })) << why;
  ASSERT_TRUE(select);
  Table table;
  for (std::size_t i = 0; i < std::size(kSinkArenas); ++i) {
    if (!test::table_row_runs(i)) continue;
    const SinkArena& a = kSinkArenas[i];
    game.restore(select);
    curback.set(a.arena);
    Table::Line l;
    l.name = "25: " + std::to_string(m.fighter) + " " + m.input.sw + " " + m.input.seq +
             " on arena " + std::to_string(a.arena) + " (floor line " +
             std::to_string(a.floor_line) + " under the view's top)";
    if (!enter_fight(game, pick, &why)) {
      l.started = why;
      table.add(l);
      continue;
    }
    const i32 line = game.seen().ground_y - game.seen().view_y;
    Watch w(game);
    enter_move(w, 0, m);
    w.run_until_settled(400, 30);
    l.started = w.entered(0, m.routine);
    if (game.seen().curback != a.arena || line != a.floor_line)
      l.started += "fought on arena " + std::to_string(w.first().curback) + ", floor line " +
                   std::to_string(line);
    // His head at his lowest: the top of his figure against the floor line.
    i32 deepest = -(1 << 20);
    for (const FrameSeen& f : w.frames())
      for (const ObjectSeen& o : f.objects)
        if (o.addr == f.side[0].obj && f.side[0].action == 0x218)
          deepest = std::max(deepest, world_frame(o).top - f.ground_y);
    l.hit = w.bar_fell(1, -1);
    if (deepest <= 0)
      l.hit += (l.hit.empty() ? "" : "; ") + std::string("his head stayed ") +
               std::to_string(-deepest) + " px over the floor line";
    l.ground = w.grounded() + w.nothing_left();
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.view = w.in_view(0, true);
    l.frames = w.count();
    table.add(l);
  }
  std::printf("%s", table.text("the sink and drop").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

}  // namespace
}  // namespace vz::census
