// Special attacks in the real fight beyond the row census: the bosses' moves their own handlers
// test (an Up before the button, typed from a block), and the launch limits a single row cannot
// show: two bombs at most, two homing missiles at most; the camera under the bouncing ball; the
// computer's ground throw; two of Zavo's shots alive at once; a morph after a turn back cut short.
// Each case enters its fight once and plays from its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/move_content.h"
#include "game/fighters/anitabs.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/options.h"
#include "game/kernel/palcycle.h"
#include "host/machine/memory.h"
#include "host/render/display_object.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

// The most processes with id `id` alive in one frame.
u32 most_alive(const Watch& w, u16 id) {
  u32 most = 0;
  for (const FrameSeen& f : w.frames())
    most = std::max(
        most, static_cast<u32>(std::count_if(f.processes.begin(), f.processes.end(),
                                             [&](const ProcessSeen& p) { return p.id == id; })));
  return most;
}

// Frames on which process `id` first shows, one a process record's life.
u32 made(const Watch& w, u16 id) {
  u32 made = 0;
  std::set<u32> before;
  for (const FrameSeen& f : w.frames()) {
    std::set<u32> now;
    for (const ProcessSeen& p : f.processes)
      if (p.id == id) now.insert(p.addr);
    for (u32 a : now) made += before.count(a) ? 0 : 1;
    before = now;
  }
  return made;
}

// The bosses' moves with an Up before their button, as a player makes them: the stick codes of
// the sequence typed while he blocks (there Up neither jumps nor walks), block let go, then the
// button. The move starts (Wepuru's roar, not the leap his Up handler starts after a down), and he
// ends on his ground. One fight a boss, each case from its first frame.
TEST(CensusSpecialsMore, TheBossesMovesWithAnUpBeforeTheButtonFromTheirPads) {
  const struct {
    int fighter;
    const char* sw;
    const char* sequence;
    const char* routine;
  } cases[] = {
      {24, "LK", "drelmo_laugh_seq", "vo_laugh"}, {25, "LK", "vo_laugh_seq", "vo_laugh"},
      {25, "HP", "vo_hammer_seq", "vo_hammer"},   {25, "HK", "vo_air_charge_seq", "vo_air_charge"},
      {30, "LP", "wep_roar_seq", "do_wep_roar"},
  };
  std::unique_ptr<Program> game;
  SnapshotPtr start;
  int in_fight = -1;
  std::size_t index = 0;
  for (const auto& c : cases) {
    if (!test::table_row_runs(index++) || !wanted(c.fighter)) continue;
    const std::string name = std::to_string(c.fighter) + " " + c.sw + " " + c.sequence;
    const int at = mc::bare_index(c.sequence);
    ASSERT_GE(at, 0) << name;
    if (in_fight != c.fighter) {
      game.reset();  // one program at a time
      game = std::make_unique<Program>();
      in_fight = c.fighter;
      start = into_fight(*game, c.fighter) ? game->save() : nullptr;
    }
    if (!start) continue;
    game->restore(start);
    Watch w(*game);
    RowInput in;
    in.sw = c.sw, in.seq = mc::kBareSequences[at].seq, in.window = mc::kBareSequences[at].window;
    enter_from_block(w, 0, in);
    w.run_until_settled(400, 30);
    EXPECT_EQ(w.entered(0, c.routine), "") << name;
    EXPECT_EQ(w.grounded(), "") << name;
    EXPECT_EQ(w.no_lockup(), "") << name;
  }
}

// Frames on which routine `name` is entered by fighter `side`'s process.
u32 entries(const Watch& w, u32 side, const std::string& name) {
  const u32 addr = routine(name);
  u32 n = 0;
  for (const FrameSeen& f : w.frames())
    n += static_cast<u32>(std::count(f.entered[side].begin(), f.entered[side].end(), addr));
  return n;
}

// Player 1 enters `m` `times` times, each once the last is done: typed from when he closes his
// chest (the robots' launches end closing it, and the stick presses are kept meanwhile), or with
// `from_stance` once he is back in his stance. The live processes with id `id` when each input
// begins.
std::vector<u32> enter_again_and_again(Watch& w, const MoveInput& m, int times, u16 id,
                                       bool from_stance = false) {
  const u32 stance = w.first().side[0].wake;
  auto done = [&] {
    return from_stance ? w.last().side[0].wake == stance
                       : routine_name(w.last().side[0].wake).rfind("backwards_ani2", 0) == 0;
  };
  std::vector<u32> alive;
  for (int i = 0; i < times; ++i) {
    for (u32 f = 0; f < 200 && i > 0 && !done(); ++f) w.hold(0, 1);
    const std::vector<ProcessSeen>& ps = w.last().processes;
    alive.push_back(static_cast<u32>(
        std::count_if(ps.begin(), ps.end(), [&](const ProcessSeen& p) { return p.id == id; })));
    enter_move(w, 0, m);
    w.hold(0, 2);
  }
  return alive;
}

// Launch limits: three inputs as fast as the thrower can make them, of which the third finds two
// of his projectiles alive and makes none (Belvane's bombs, id 0x20; the robot's homing missile,
// player 1's id 0x805). Belvane keeps low kick held throughout (his bombs ask it held 16 ticks
// before high kick) so that the third comes before the first bomb bursts; the missile strikes a
// standing fighter within its thrower's next launch, so he keeps jumping, and the robot launches
// each from his stance (its homing then ends on him in the air). At most two live at once
// and two are made; the refused bomb still runs its launch (the chest opens and holds him), the
// refused missile never does. Both end grounded with nothing left.
TEST(CensusSpecialsMore, AThirdBombOrHomingMissileIsRefusedWhileTwoFly) {
  const struct {
    const char* action;
    u16 id;
    u32 kept, his;
    bool from_stance;
    u32 launches;
  } cases[] = {{"do_zap 15", 0x20, kLowKick, 0, false, 3},
               {"do_zap 16", 0x20, kLowKick, 0, false, 3},
               {"do_zap 10", 0x805, 0, kUp, true, 2}};
  std::size_t index = 0;
  for (const auto& c : cases) {
    if (!test::table_row_runs(index++)) continue;
    MoveInput m = loaded_row(c.action);
    if (m.action.empty() || !wanted(m.fighter)) continue;
    Program game;
    if (!into_fight(game, m.fighter)) continue;
    Watch w(game);
    w.keep(c.kept | for_side(1, c.his));
    if (c.kept) w.hold(0, 20), m.held = 0;
    const std::vector<u32> alive = enter_again_and_again(w, m, 3, c.id, c.from_stance);
    w.keep(0);
    w.run_until_settled(600, 30);
    if (std::getenv("VZ_CENSUS_DEBUG")) {
      std::string last;
      for (const FrameSeen& f : w.frames()) {
        const auto n = std::count_if(f.processes.begin(), f.processes.end(),
                                     [&](const ProcessSeen& p) { return p.id == c.id; });
        const std::string now = std::to_string(n) + " " + routine_name(f.side[0].wake) + " " +
                                std::to_string(f.side[1].bar) + " " + routine_name(f.side[1].wake);
        if (now != last) std::printf("  [%u] %s\n", f.frame, now.c_str());
        last = now;
      }
    }
    EXPECT_EQ(alive, (std::vector<u32>{0, 1, 2})) << c.action << ": alive at each input";
    EXPECT_EQ(most_alive(w, c.id), 2u) << c.action;
    EXPECT_EQ(made(w, c.id), 2u) << c.action;
    EXPECT_EQ(entries(w, 0, m.routine), c.launches) << c.action;
    EXPECT_EQ(w.grounded(), "") << c.action;
    EXPECT_EQ(w.nothing_left(), "") << c.action;
    EXPECT_EQ(w.no_lockup(), "") << c.action;
  }
}

// Tavro's bouncing ball (propell 44) hands the camera (process 6) to the ball camera, which finds
// the action word it watches unset and goes straight back to following both fighters: from the
// ball's first tick on, the camera runs as the fighters' camera, never following his opponent
// alone, and Tavro stays in view.
TEST(CensusSpecialsMore, TheBouncingBallLeavesTheCameraOnBothFighters) {
  const MoveInput m = loaded_row("do_body_propell 44");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  enter_move(w, 0, m);
  w.run_until_settled(400, 30);
  ASSERT_EQ(w.entered(0, m.routine), "");
  auto at = [](const ProcessSeen& p, const std::string& name) {
    return routine_name(p.wake).rfind(name + "+", 0) == 0;
  };
  int ball = 0, back = 0;
  for (const FrameSeen& f : w.frames()) {
    if (f.side[0].action != 0x21A) continue;
    ++ball;
    for (const ProcessSeen& p : f.processes) {
      if (p.id == 6) back += at(p, "scroller");
    }
  }
  EXPECT_GT(ball, 4) << "frames of the ball";
  EXPECT_EQ(back, ball) << "frames the camera ran as the fighters' camera";
  EXPECT_EQ(w.in_view(0), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// The computer's throw: a one-player game, player 1's fighter 3 against the computer's fighter
// (the ladder's first, the ninja 20) at its hardest. Player 1 walks at him and, in reach, elbows
// him every 16 frames; the computer closes in and throws him with its throw try: the ninja's throw
// takes 24 of his bar, and both end on their ground.
TEST(CensusSpecialsMore, TheComputersThrowTakesItsDamage) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, -1}, &why)) << why;
  diff.set(9);
  Watch w(game);
  ASSERT_EQ(w.last().side[1].ochar, 20) << "the computer's fighter";
  std::size_t thrown = 0;
  for (u32 f = 0; f < 900 && !thrown; ++f) {
    const bool right = w.last().side[1].x > w.last().side[0].x;
    if (std::abs(w.last().side[1].x - w.last().side[0].x) > 60)
      w.hold(right ? kRight : kLeft, 1);
    else
      w.hold(f % 16 == 0 ? kHighPunch : 0, 1);
    if (w.entered(1, "do_body_slam").empty()) thrown = w.count();
  }
  ASSERT_GT(thrown, 0u) << "the computer never threw him";
  w.run_until_settled(400, 30);
  EXPECT_EQ(w.entered(1, "d_throw_try"), "");
  // The throw's fall: the first of his bar after it began.
  const i16 before = w.frames()[thrown - 1].side[0].bar;
  int fall = 0;
  for (std::size_t i = thrown; i < w.count() && !fall; ++i)
    fall = before - w.frames()[i].side[0].bar;
  EXPECT_EQ(fall, 24) << "his bar's fall";
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// Player 1's shot pictures (id 0x700) each with the trail pictures (0x709) linked from it, by
// the shot's object; the chain as the links give it, nearest first.
std::map<u32, std::vector<u32>> shots_and_trails(const FrameSeen& f) {
  std::map<u32, const ObjectSeen*> at;
  for (const ObjectSeen& o : f.objects) at[o.addr] = &o;
  std::map<u32, std::vector<u32>> out;
  for (const ObjectSeen& o : f.objects) {
    if (static_cast<u16>(o.oid) != 0x700) continue;
    std::vector<u32>& chain = out[o.addr];
    for (auto l = at.find(o.owner);
         l != at.end() && static_cast<u16>(l->second->oid) == 0x709 && chain.size() < 16;
         l = at.find(l->second->owner))
      chain.push_back(l->first);
  }
  return out;
}

// Two of Zavo's shots alive at once. Zavo (31) and fighter 3 walk apart until the view holds them
// no further (306 px), Zavo throws his high arc (zap 52), and fighter 3 reflects it (up, back, high
// kick as it comes within 200 px). Flying back it keeps falling: it passes under Zavo's feet and
// flies on below the floor until it leaves the view on his side, and Zavo, back in his stance,
// throws the next meanwhile. Each shot drags six trail pictures of its own; the first ends off
// the view taking its six, the next keeps its six (the same pictures) until it strikes fighter 3
// and takes them; nothing of either is left, and both end on their ground.
// The next is typed this many frames after he could first throw it, so that it still flies when
// the first has left the view (a shot born at his fist strikes from there sooner).
constexpr u32 kNextLater = 8;
TEST(CensusSpecialsMore, TwoOfZavosShotsLiveAtOnceAndEachEndsWithItsOwnTrail) {
  const MoveInput m = loaded_row("do_zap 52");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  auto gap = [&] { return std::abs(w.last().side[1].x - w.last().side[0].x); };
  for (int widest = 0, still = 0; still < 4 && w.count() < 300;
       still = gap() > widest ? 0 : still + 1)
    widest = std::max(widest, gap()), w.hold(kLeft | for_side(1, kRight), 1);
  w.hold(0, 10);
  ASSERT_EQ(gap(), 306) << "px apart";
  const u32 stance = w.last().side[0].wake;
  const std::size_t from = w.count();
  enter_move(w, 0, m);
  auto near = [&] {
    for (const ObjectSeen& o : w.last().objects)
      if (static_cast<u16>(o.oid) == 0x700 && std::abs(o.x - w.last().side[1].x) < 200) return true;
    return false;
  };
  for (u32 f = 0; f < 100 && !near(); ++f) w.hold(0, 1);
  // He faces left: back is right.
  w.hold(for_side(1, kUp), 1), w.hold(for_side(1, kRight), 1), w.hold(for_side(1, kHighKick), 2);
  // The next typed as a player types it through the recovery: the stick codes while he recovers
  // (the game keeps them), the high punch from the frame he is back in his stance (pressed
  // earlier it is lost, and the stick typed in the stance crouches him into the returning shot).
  const SnapshotPtr recovering = game.save();
  std::size_t back = 0;
  while (back < 100 && game.seen().side[0].wake != stance) game.step(), ++back;
  game.restore(recovering);
  const std::vector<u32> pads = move_pads(0, m, w.last().side[1].x < w.last().side[0].x);
  const std::size_t trigger = std::find(pads.begin(), pads.end(), kHighPunch) - pads.begin();
  if (back > trigger) w.hold(0, static_cast<u32>(back - trigger));
  w.hold(0, kNextLater);
  for (u32 p : pads) w.hold(p, 1);
  w.run_until_settled(400, 30);

  // Per shot (in the order thrown): its trail as first seen, the last frame it showed and the last
  // it showed a trail; the frames both showed six.
  struct Shot {
    std::vector<u32> trail;
    std::size_t last = 0, last_trail = 0;
  };
  std::vector<u32> order;
  std::map<u32, Shot> shots;
  std::size_t together = 0, struck = 0;
  std::string fault;
  const i16 bar = w.frames()[from].side[1].bar;
  for (std::size_t i = from; i < w.count(); ++i) {
    const FrameSeen& f = w.frames()[i];
    if (!struck && f.side[1].bar < bar) struck = i;
    std::set<u32> linked;
    std::size_t full = 0;
    for (const auto& [shot, chain] : shots_and_trails(f)) {
      if (chain.empty()) {
        if (shots.count(shot)) shots[shot].last = i;
        continue;
      }
      if (!shots.count(shot)) order.push_back(shot), shots[shot].trail = chain;
      Shot& s = shots[shot];
      s.last = s.last_trail = i;
      if (chain != s.trail && fault.empty())
        fault = "frame " + std::to_string(i - from) + ": a shot's trail changed";
      full += chain.size() == 6 ? 1 : 0;
      linked.insert(chain.begin(), chain.end());
    }
    together += full == 2 ? 1 : 0;
    for (const ObjectSeen& o : f.objects)
      if (static_cast<u16>(o.oid) == 0x709 && !linked.count(o.addr) && fault.empty())
        fault = "frame " + std::to_string(i - from) + ": a trail picture no shot links";
  }
  ASSERT_EQ(order.size(), 2u) << "shots thrown with a trail";
  const Shot &first = shots[order[0]], &next = shots[order[1]];
  EXPECT_EQ(first.trail.size(), 6u);
  EXPECT_EQ(next.trail.size(), 6u);
  EXPECT_GE(together, 8u) << "frames both shots flew with their trails";
  EXPECT_EQ(fault, "");
  EXPECT_EQ(first.last_trail, first.last) << "the first left the view with its trail";
  EXPECT_LT(first.last, next.last_trail) << "the next kept its trail after the first ended";
  EXPECT_EQ(next.last_trail + 1, struck) << "the next's trail went as it struck him";
  EXPECT_EQ(w.bar_fell(0, 0), "") << "the reflected shot passed under Zavo";
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.nothing_left(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// The shape-shifter's turn-back lock (a count moves of the forms he takes raise) under Halvor's
// decoy (propell 4), made at once after his far ice (zap 6), whose share of the lock goes 80
// ticks after it: the count on each frame from the decoy's launch, repeats left out. Within 80 px
// of fighter 3 the decoy stands no copy and drops the lock whole; beyond, the copy holds a share
// of its own while it stands (the ice's share goes meanwhile) and takes it when it goes. Both end
// on their ground.
TEST(CensusSpecialsMore, HalvorsDecoyHoldsTheTurnBackLockWhileItsCopyStands) {
  const MoveInput ice = loaded_row("do_zap 6"), decoy = loaded_row("do_body_propell 4");
  if (ice.action.empty() || decoy.action.empty() || !wanted(4)) return;
  const struct {
    const char* name;
    bool close;
    std::vector<u32> counts;
  } cases[] = {{"within 80 px", true, {0}}, {"beyond 80 px", false, {2, 1, 0}}};
  Program game;
  if (!into_fight(game, 4)) return;
  const SnapshotPtr start = game.save(), close = walk_in(game);
  for (const auto& c : cases) {
    game.restore(c.close ? close : start);
    Watch w(game);
    std::vector<u32> counts;
    bool launched = false;
    auto frame = [&](u32 pads) {
      w.hold(pads, 1);
      const std::vector<u32>& in = w.last().entered[0];
      launched = launched || std::count(in.begin(), in.end(), routine("frozen_decoy")) > 0;
      if (launched && (counts.empty() || counts.back() != demorph_allowed.get()))
        counts.push_back(demorph_allowed.get());
    };
    const u32 stance = w.last().side[0].wake;
    const bool left = w.last().side[1].x < w.last().side[0].x;
    for (u32 p : move_pads(0, ice, left)) frame(p);
    for (u32 f = 0; f < 200 && w.last().side[0].wake != stance; ++f) frame(0);
    ASSERT_EQ(demorph_allowed.get(), 1u) << c.name << ": the ice's share";
    for (u32 p : move_pads(0, decoy, left)) frame(p);
    for (u32 f = 0; f < 300; ++f) frame(0);
    EXPECT_EQ(w.entered(0, decoy.routine), "") << c.name;
    EXPECT_EQ(counts, c.counts) << c.name;
    EXPECT_EQ(w.grounded(), "") << c.name;
    EXPECT_EQ(w.no_lockup(), "") << c.name;
  }
}

// Belvane's (8) air throw: his block list holds no air throw, it is his low punch while his air
// homing (propell 9, against fighter 3 as he jumps) flies at him. Low punch pressed two frames in
// four from the homing's input on throws him in the air once he is in reach: the air throw's
// routine runs, his bar falls, and both end on their ground.
TEST(CensusSpecialsMore, BelvanesAirThrowIsHisLowPunchWhileHisHomingFlies) {
  const MoveInput homing = loaded_row("do_body_propell 9");
  if (homing.action.empty() || !wanted(8)) return;
  ASSERT_EQ(homing.fighter, 8);
  Program game;
  if (!into_fight(game, 8)) return;
  Watch w(game);
  w.hold(for_side(1, kUp), 2), w.hold(0, 4);
  enter_move(w, 0, homing);
  for (u32 f = 0; f < 40 && !w.entered(0, "do_air_slam").empty(); ++f)
    w.hold(f % 4 < 2 ? kLowPunch : 0, 1);
  w.run_until_settled(400, 30);
  EXPECT_EQ(w.entered(0, homing.routine), "");
  EXPECT_EQ(w.entered(0, "do_air_slam"), "");
  EXPECT_EQ(w.bar_fell(1, -1), "");
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// Drelmo (24) turns back every shot that reaches him, standing idle: the shots of zap 0 and zap 4
// thrown at him come back and strike their thrower, and his own bar stays whole; both end on
// their ground with nothing left.
TEST(CensusSpecialsMore, DrelmoStandingIdleTurnsShotsBackOnTheirThrower) {
  std::size_t index = 0;
  for (const char* row : {"do_zap 0", "do_zap 4"}) {
    if (!test::table_row_runs(index++)) continue;
    const MoveInput m = loaded_row(row);
    if (m.action.empty() || !wanted(m.fighter)) continue;
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {static_cast<i16>(m.fighter), 24}, &why)) << row << ": " << why;
    Watch w(game);
    enter_move(w, 0, m);
    w.run_until_settled(600, 60);
    EXPECT_EQ(w.entered(0, m.routine), "") << row;
    EXPECT_EQ(w.bar_fell(0, -1), "") << row << ": the shot never came back to him";
    EXPECT_EQ(w.bar_fell(1, 0), "") << row;
    EXPECT_EQ(w.grounded(), "") << row;
    EXPECT_EQ(w.nothing_left(), "") << row;
    EXPECT_EQ(w.no_lockup(), "") << row;
  }
}

// Vezi's lightning (his high punch after away, down) against the idle fighter 3 a step away: the
// bolt is laid 80 px behind his point (x -80 along his facing), 28 below it, and its picture is
// drawn over the box the bolt's strike tests, every frame it shows.
TEST(CensusSpecialsMore, VezisBoltIsLaidBehindHimAndDrawnWhereItStrikes) {
  constexpr int kVezi = 26;
  Program game;
  ASSERT_TRUE(into_fight(game, kVezi));
  walk_in(game);
  const bool right0 = game.seen().side[1].x > game.seen().side[0].x;
  for (int i = 0; i < 8; ++i) game.step(right0 ? kLeft : kRight);
  for (int i = 0; i < 30; ++i) game.step(0);
  // The bolt's frames: the second table's animation 24.
  std::set<u32> bolt_frames;
  for (u32 at = rd32(character_anitabs2.get(kVezi) + 4 * 24), n = 0; n < 64; at += 4, ++n)
    if (rd32(at) > 0x100) bolt_frames.insert(rd32(at));
  ASSERT_FALSE(bolt_frames.empty());
  Watch w(game);
  enter_row(w, 0, RowInput{"HP", "L,D", 24, "", false, 0, 0});
  w.run_until_settled(300, 30);
  ASSERT_EQ(w.entered(0, "do_vezi_lightning"), "");
  u32 shown = 0;
  for (const FrameSeen& f : w.frames())
    for (const ObjectSeen& o : f.objects) {
      if (!bolt_frames.count(o.oshape) || o.addr == f.side[0].obj) continue;
      const i32 behind = f.side[0].faces_left ? 80 : -80;
      if (!shown++) {
        EXPECT_EQ(o.x - f.side[0].x, behind) << "the bolt's point across";
        EXPECT_EQ(o.y - f.side[0].y, 28) << "the bolt's point down";
      }
      const WorldBox b = world_frame(o);
      const auto& box = f.attack_box[0];
      EXPECT_TRUE(b.left < box[2] && b.right > box[0] && b.top < box[3] && b.bottom > box[1])
          << "frame " << f.frame << ": the bolt drawn " << b.left << ".." << b.right << " x "
          << b.top << ".." << b.bottom << ", its strike box " << box[0] << ".." << box[2] << " x "
          << box[1] << ".." << box[3];
    }
  EXPECT_GT(shown, 0u) << "no bolt shown";
  EXPECT_EQ(w.no_lockup(), "");
}

// The old Tavro's twirl (high punch after up, toward, down, typed from a block; kept up by tapping
// high punch) on fighter 3 holding block in contact: the twirl strikes, he blocks. The twirl sets
// his cannot-block flag as its blocked hit lands, and the block reaction it put him in clears that
// flag as every reaction starts: from the frame he enters it, he is never left unable to block.
TEST(CensusSpecialsMore, ABlockedTwirlLeavesItsVictimAbleToBlock) {
  constexpr int kOldTavro = 36;
  Program game;
  ASSERT_TRUE(into_fight(game, kOldTavro));
  walk_in(game);
  Watch w(game);
  w.keep(for_side(1, kBlock));
  w.hold(0, 10);
  enter_from_block(w, 0, RowInput{"HP", "D,R,U", 24, "", false, 0, 0});
  for (u32 i = 0; i < 60; ++i) w.hold(i % 6 < 2 ? kHighPunch : 0, 1);
  w.run_until_settled(300, 30);
  ASSERT_EQ(w.entered(0, "do_oldtavro_twirl"), "");
  u32 blocked = 0;
  for (const FrameSeen& f : w.frames()) {
    for (u32 a : f.entered[1])
      if (!blocked && routine_name(a).rfind("b_", 0) == 0) blocked = f.frame;
    if (blocked) {
      EXPECT_EQ(f.side[1].oflags2 & kNoBlock, 0u) << "frame " << f.frame << ": unable to block";
    }
  }
  EXPECT_NE(blocked, 0u) << "the twirl was never blocked";
  EXPECT_EQ(w.no_lockup(), "");
}

// The shape-shifter (12) is beaten down by fighter 3's punches, morphs into fighter 3, and as he
// turns back fighter 3's punch takes his last energy: the round ends with the turn back cut
// short. In the next round, himself again, his morph into fighter 3 is typed and runs.
TEST(CensusSpecialsMore, AMorphRunsAfterATurnBackCutShort) {
  if (!wanted(12)) GTEST_SKIP();
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {12, 3}, &why)) << why;
  // The morph into fighter 3 (high kick, block, high kick in 16 ticks), its presses spread over
  // the window so the kick the first starts is over when the last asks the gate.
  auto morph = [](Watch& w) {
    for (const auto& [press, then] : {std::pair{kHighKick, 6u}, {kBlock, 7u}, {kHighKick, 1u}})
      w.hold(press, 1), w.hold(0, then);
  };
  auto toward_him = [](const FrameSeen& f) { return f.side[0].x >= f.side[1].x ? kRight : kLeft; };
  // Fighter 3 walks in and punches every 24 frames until one more punch takes the rest.
  i16 punch = 0;
  for (u32 f = 0; f < 6000; ++f) {
    const FrameSeen& s = game.seen();
    if (punch > 0 && s.side[0].bar <= punch) break;
    const i16 before = s.side[0].bar;
    const u32 toward = toward_him(s);
    const u32 pads = std::abs(s.side[0].x - s.side[1].x) > 70 ? toward
                     : f % 24 == 0                            ? (toward | kHighPunch)
                                                              : (f % 24 < 12 ? toward : 0);
    const i16 after = game.step(for_side(1, pads)).side[0].bar;
    if (after < before) punch = punch ? std::min<i16>(punch, before - after) : before - after;
  }
  ASSERT_GT(punch, 0) << "fighter 3's punch never struck";
  ASSERT_GT(game.seen().side[0].bar, 0);
  for (int i = 0; i < 90; ++i) game.step(0);
  {
    // Apart, where his first high kick strikes no one.
    Watch w(game);
    const u32 away = w.last().side[0].x >= w.last().side[1].x ? kRight : kLeft;
    w.hold(away, 60);
    w.hold(0, 10);
    morph(w);
    w.hold(0, 90);
    ASSERT_EQ(w.last().side[0].ochar, 3) << "the first morph";
    EXPECT_EQ(w.below_ground(), "");
  }
  // Fighter 3 stands in contact until the turn back is near; then his punch is tried a frame
  // later each time until it strikes the shape-shifter in his turn back.
  for (u32 f = 0; f < 380; ++f) {
    const FrameSeen& s = game.seen();
    game.step(std::abs(s.side[0].x - s.side[1].x) > 50 ? for_side(1, toward_him(s)) : 0);
  }
  const SnapshotPtr near = game.save();
  bool cut = false;
  for (u32 wait = 0; wait < 200 && !cut; ++wait) {
    game.restore(near);
    Watch w(game);
    w.hold(0, wait);
    if (w.last().side[0].ochar != 3) break;
    w.hold(for_side(1, kHighPunch), 3);
    w.hold(0, 40);
    for (std::size_t i = 1; i < w.frames().size(); ++i) {
      const SideSeen& s = w.frames()[i].side[0];
      if (routine_name(w.frames()[i - 1].side[0].wake).rfind("back_to_xerin_form", 0) == 0 &&
          routine_name(s.wake).rfind("back_to_xerin_form", 0) != 0 && s.ochar != 12)
        cut = true;
    }
    cut = cut && w.last().side[0].bar == 0;
    if (cut)
      EXPECT_EQ(w.below_ground(), "");
    else
      w.below_ground();
  }
  ASSERT_TRUE(cut) << "fighter 3's punch took his last energy in his turn back";
  // The next round, the shape-shifter himself again.
  for (u32 f = 0; f < 3000; ++f) {
    const FrameSeen& s = game.step(0);
    if (s.gstate == 2 && f_start.get() && s.winner_status == 0 && s.side[0].bar == 166 &&
        s.side[0].ochar == 12)
      break;
  }
  for (int i = 0; i < 30; ++i) game.step(0);
  ASSERT_EQ(game.seen().side[0].ochar, 12) << "the next round";
  Watch w(game);
  morph(w);
  w.hold(0, 90);
  EXPECT_EQ(w.entered(0, "xerin_morph"), "");
  bool morphed = false;
  for (const FrameSeen& f : w.frames()) morphed = morphed || f.side[0].ochar == 3;
  EXPECT_TRUE(morphed) << "the morph typed in the next round";
  EXPECT_EQ(w.below_ground(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

}  // namespace
}  // namespace vz::census
