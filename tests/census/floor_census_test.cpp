// Fighters on their floor in the real program, entered by pads: a victim whose ground line is
// higher than his thrower's, thrown by hand and by fighter 23's alter ego; fighter 8's limb burst
// started at each tick of a jump's fall; fighter 0's bouncing ball, left alone and struck by
// fighter 1's rising fly attack; a boss dragged by fighter 33's dive; fighter 24's teleport onto an
// opponent who jumps as he vanishes. Every frame of every case is judged on the ground line
// (census.h's named descents aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/machine/types.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"

namespace vz::census {
namespace {

// A two-player fight of `pick` entered once, and its frame after player 1 walked into contact.
struct Fight {
  std::unique_ptr<Program> game;
  SnapshotPtr close;
  bool enter(Pick pick) {
    game = std::make_unique<Program>();
    std::string why;
    if (!enter_fight(*game, pick, &why)) {
      ADD_FAILURE() << why;
      return false;
    }
    close = walk_in(*game);
    return true;
  }
};

void report(const Table& table, const std::string& title) {
  std::printf("%s", table.text(title).c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

// The frames of `row` for player `side` typed from a block, so that an Up in it neither jumps.
std::vector<u32> typed_from_block(u32 side, const RowInput& row, bool opponent_left) {
  std::vector<u32> pads = row_pads(side, row, opponent_left);
  const u32 trigger = for_side(side, switch_bits(row.sw));
  for (u32& p : pads)
    if (!(p & trigger)) p |= for_side(side, kBlock);
  pads.insert(pads.begin(), 2, for_side(side, kBlock));
  return pads;
}

// Player 1's pads `mine` and player 2's `his` pressed together, his `after` frames later.
void hold_both(Watch& w, const std::vector<u32>& mine, const std::vector<u32>& his, u32 after) {
  for (std::size_t i = 0; i < std::max(mine.size(), after + his.size()); ++i)
    w.hold((i < mine.size() ? mine[i] : 0) |
               (i >= after && i - after < his.size() ? his[i - after] : 0),
           1);
}

// One case from `from`: `enter` presses its input and the fight runs until both rest. The line
// says whether player `side` entered `routine`, and what `judge` (when given) finds, and the
// ground on every frame of the case.
Table::Line play_case(Program& game, const SnapshotPtr& from, const std::string& name, u32 side,
                      const std::string& routine, const std::function<void(Watch&)>& enter,
                      const std::function<std::string(const Watch&)>& judge = {}) {
  game.restore(from);
  Watch w(game);
  enter(w);
  w.run_until_settled(500, 30);
  Table::Line l;
  l.name = name;
  l.started = w.entered(side, routine);
  l.hit = judge ? judge(w) : "";
  l.ground = w.grounded();
  l.frames = w.count();
  return l;
}

// The frames at which player 1, rolled up in a ball (action `ball`) under his line, was struck
// into a reaction.
u32 struck_under_his_line(const Watch& w, u16 ball) {
  u32 n = 0;
  for (std::size_t i = 1; i < w.count(); ++i) {
    const SideSeen& was = w.frames()[i - 1].side[0];
    n += w.frames()[i].side[0].action == 0x503 && was.action == ball &&
         was.y > ground_line(w.frames()[i - 1], was);
  }
  return n;
}

// Each victim stands higher than his thrower (a bigger ground offset): the paired frames lift him
// from the thrower's point, and the first of them would lay his feet under the floor. Thrown by
// the low punch in reach, and by fighter 23's alter ego (row 49, HP after U,L typed from a block),
// he is held on his ground or above it on every frame.
TEST(CensusFloor, AVictimStandingHigherThanHisThrowerIsThrownFromHisGround) {
  struct Case {
    i16 thrower, victim;
    bool ego;
  };
  const Case cases[] = {{6, 2, false},   {20, 2, false},  {21, 11, false},
                        {12, 31, false}, {23, 35, false}, {23, 2, true}};
  Table table;
  for (const Case& c : cases) {
    Fight fight;
    if (!fight.enter({c.thrower, c.victim})) continue;
    const FrameSeen& f = fight.game->seen();
    const i32 victim_line = ground_line(f, f.side[1]), thrower_line = ground_line(f, f.side[0]);
    const bool left = f.side[1].x < f.side[0].x;
    Table::Line l = play_case(
        *fight.game, fight.close,
        std::to_string(c.thrower) + (c.ego ? "'s alter ego" : "") + " throws " +
            std::to_string(c.victim),
        1, c.ego ? "thrown_by_ego" : "flipped_pause", [&](Watch& w) {
          if (c.ego) {
            for (u32 p : typed_from_block(0, RowInput{"HP", "U,L", 16, "", false, 0, 0}, left))
              w.hold(p, 1);
          } else {
            walk_within(w, 64, 8);
            w.hold(kLowPunch, 3);
          }
        });
    if (victim_line >= thrower_line)
      l.started = "his line " + std::to_string(victim_line) + " is not above the thrower's " +
                  std::to_string(thrower_line);
    table.add(l);
  }
  report(table, "victims higher than their throwers");
}

// Fighter 8 jumps straight up and types the limb burst (row 10, BL after D,R) at every other frame
// from the rise to past the landing: begun on the way down, the burst's frames play as he drifts
// on, and he comes to rest on his ground, never in it, before he vanishes.
TEST(CensusFloor, TheLimbBurstStartedFallingStopsOnHisGround) {
  Fight fight;
  ASSERT_TRUE(fight.enter({8, 3}));
  MoveInput burst = loaded_row("do_body_propell 10");
  ASSERT_EQ(burst.fighter, 8);
  Table table;
  u32 falling = 0;
  for (u32 jump = 14; jump <= 44; jump += 2) {
    burst.input.jump = jump;
    table.add(play_case(
        *fight.game, fight.close, "burst typed " + std::to_string(jump) + " frames into the jump",
        0, "limb_burst", [&](Watch& w) { enter_move(w, 0, burst); },
        [&](const Watch& w) {
          for (std::size_t i = 1; i < w.count(); ++i) {
            const SideSeen &now = w.frames()[i].side[0], &was = w.frames()[i - 1].side[0];
            if (now.action != 0x20A || was.action == 0x20A) continue;
            falling += now.y > was.y;
            break;
          }
          return std::string();
        }));
  }
  report(table, "the limb burst in a jump");
  EXPECT_GT(falling, 3u) << "too few bursts began on the way down";
}

// Fighter 0's bouncing ball (row 44, LK after L,D,R) started at each of 40 frames (the bounces
// take their directions from the game's random numbers), far from fighter 1: its frames hang from
// its point at different depths, and whichever it shows its picture is never drawn more than one
// tick's fall under the floor. From contact, with fighter 1's rising fly attack (row 12, HP after
// L,D) typed in the same frames, he is struck rolled up under his line: the ball is still drawn
// where it flew for the rest of that tick, then he reacts from his ground.
TEST(CensusFloor, TheBouncingBallTurnsAtTheFloorAndIsStruckOnIt) {
  Fight fight;
  ASSERT_TRUE(fight.enter({0, 1}));
  Program& game = *fight.game;
  const MoveInput ball = loaded_row("do_body_propell 44");
  const MoveInput fly = loaded_row("do_body_propell 12");
  ASSERT_EQ(ball.fighter, 0);
  ASSERT_EQ(fly.fighter, 1);
  game.restore(fight.close);
  const bool left = game.seen().side[0].x < game.seen().side[1].x;
  const std::vector<u32> mine = move_pads(0, ball, !left), his = move_pads(1, fly, left);
  for (int i = 0; i < 150; ++i)
    game.step(for_side(0, left ? kLeft : kRight) | for_side(1, left ? kRight : kLeft));
  for (int i = 0; i < 12; ++i) game.step(0);
  const SnapshotPtr apart = game.save();
  Table table;
  for (u32 wait = 0; wait < 40; ++wait)
    table.add(play_case(game, apart, "ball after " + std::to_string(wait) + " frames", 0,
                        "bouncing_ball", [&](Watch& w) {
                          w.hold(0, wait);
                          hold_both(w, mine, {}, 0);
                        }));
  u32 struck_low = 0;
  table.add(play_case(
      game, fight.close, "fly attack typed with the ball, in contact", 0, "bouncing_ball",
      [&](Watch& w) { hold_both(w, mine, his, 0); },
      [&](const Watch& w) {
        struck_low += struck_under_his_line(w, 0x21A);
        return w.entered(0, "r_big_smack");
      }));
  report(table, "the bouncing ball");
  EXPECT_GT(struck_low, 0u) << "the fly attack never struck the ball under his line";
}

// Fighter 33's dive (row 42, Left with block held after R,L,L) catches Vorth (32), whose
// ground line is 34 px above the diver's: the drag carries him on his ground, not at the diver's
// level.
TEST(CensusFloor, ABossDraggedByTheDiveIsHeldOnHisGround) {
  Fight fight;
  ASSERT_TRUE(fight.enter({33, 32}));
  const MoveInput dive = loaded_row("do_body_propell 42");
  ASSERT_EQ(dive.fighter, 33);
  const bool left = fight.game->seen().side[1].x < fight.game->seen().side[0].x;
  Table table;
  for (u32 back = 0; back <= 40; back += 8)
    table.add(play_case(
        *fight.game, fight.close, "dive from " + std::to_string(back) + " frames back", 0,
        "zorrin_dive_body",
        [&](Watch& w) {
          w.hold(left ? kRight : kLeft, back);
          w.hold(0, 4);
          enter_move(w, 0, dive);
        },
        [](const Watch& w) { return w.entered(1, "r_dragged"); }));
  report(table, "the dive's drag");
}

// Fighter 24 played by a human teleports (Up after Down) onto fighter 19, who jumps straight up
// 0 to 20 frames after the press: invisible, Drelmo waits on the point the jumper had as he
// vanished, then stands on his own ground.
TEST(CensusFloor, DrelmosTeleportOntoAJumperWaitsWhereHeWas) {
  Fight fight;
  ASSERT_TRUE(fight.enter({24, 19}));
  const std::vector<u32> tele = {kDown, kDown, 0, kUp, kUp, 0};
  const std::vector<u32> jump = {for_side(1, kUp), for_side(1, kUp)};
  Table table;
  for (u32 after = 0; after <= 20; after += 2)
    table.add(play_case(*fight.game, fight.close,
                        "jump " + std::to_string(after) + " frames after the press", 0,
                        "drelmo_tele", [&](Watch& w) {
                          w.hold(0, 20);
                          hold_both(w, tele, jump, after);
                        }));
  report(table, "Drelmo's teleport");
}

}  // namespace
}  // namespace vz::census
