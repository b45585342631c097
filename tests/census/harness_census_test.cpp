// The census harness itself: the fight is reached by pads, and a case played again from the
// saved frame, after another case, sees the same game, frame by frame, as the first time, and
// the same pictures.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/high_scores.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/proc.h"
#include "host/machine/hash.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/render/display_object.h"
#include "tests/census/census.h"
#include "tests/support/screen_frames.h"

namespace vz::census {
namespace {

TEST(CensusHarness, ACasePlayedAgainFromTheSavedFrameSeesTheSameGame) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 5}, &why)) << why;
  EXPECT_EQ(game.seen().side[0].ochar, 3);
  EXPECT_EQ(game.seen().side[1].ochar, 5);
  const SnapshotPtr start = game.save();
  // Walk in, punch, and let it settle: once from the saved frame, then again.
  auto play = [&] {
    std::vector<u64> hashes;
    for (u32 f = 0; f < 40; ++f) {
      game.step(kRight);
      hashes.push_back(game_memory_hash());
    }
    for (u32 f = 0; f < 60; ++f) {
      game.step(f % 8 < 2 ? kHighPunch : 0);
      hashes.push_back(game_memory_hash());
    }
    return hashes;
  };
  const std::vector<u64> first = play();
  const i16 bar_after = game.seen().side[1].bar;
  // Another case between: a jump away and a kick, ended somewhere else.
  game.restore(start);
  for (u32 f = 0; f < 50; ++f) game.step(f < 4 ? kUp | kLeft : f % 10 < 2 ? kHighKick : 0);
  ASSERT_NE(game.seen().side[0].x, start->seen.side[0].x);
  game.restore(start);
  const std::vector<u64> again = play();
  EXPECT_EQ(first, again);
  EXPECT_EQ(game.seen().side[1].bar, bar_after);
  EXPECT_LT(bar_after, start->seen.side[1].bar) << "the punches reached him";
}

// The ground check's named descents hold on their own frames only: a finishing move's by its start
// and its side, a stage death by the arena it began on and while the death is under way (the older
// pit's, begun by an uppercut with no finishing move, into the bonus count), the select screen's
// new fighter for the one tick his character changed, the turn back for the shape-shifter alone (a
// hit's first tick in it only on the tick after he waited there, not a throw's park), an arena
// change's on its first tick and once it has carried the fighters over, the Ravagix title's
// for the object it made its prop (no scroll, no edge clamp) in that title. Each holds to its edge
// and fails a pixel past it: the train's picture in each phase of its motion, a loser spun in his
// winner's character on his own line, fighter 24's teleport on the point the opponent had as he
// vanished, where the tick's motion put an arena change's victim on its first tick, the rows an
// arena change carried the fighters, the steered shot's fallen and rising victims, the title's prop
// on its row, a floor teleport's jump attack while it rises (by its fighters alone), Halvor's
// frozen loser on his point over the floor (in Halvor's finish alone). The two-on-two removal's
// beaten fighter is not held to his line while it keeps him unseen (invisible, no shadow).
TEST(CensusHarness, EachNamedDescentHoldsOnItsOwnFramesAndNoLower) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {8, 3}, &why)) << why;
  const FrameSeen fight = game.seen();
  ASSERT_EQ(fight.side[0].ochar, 8);
  struct Case {
    const char* name;
    std::function<void(FrameSeen&)> set;
    bool below;  // a fighter reported below his ground
  };
  auto line = [](const FrameSeen& f, u32 side) { return ground_line(f, f.side[side]); };
  auto finish = [](FrameSeen& f, const char* entry, i16 winner, i16 death) {
    f.finish_entry = routine(entry);
    f.finish_winner = winner;
    f.f_death = death;
  };
  // The train's small picture on row `row` of the screen, moving at `yvel` under `grav`, its
  // process waiting at `step`.
  auto train = [&](i32 row, i32 yvel, i32 grav, const char* step = "train_stage_finisher+2") {
    return [&finish, row, yvel, grav, step](FrameSeen& f) {
      finish(f, "stage_finisher", 0, -1);
      f.finish_arena = 37, f.side[1].listed = false, f.side[1].y = row;
      f.side[1].yvel = yvel, f.side[1].grav = grav, f.side[1].wake = routine(step);
    };
  };
  // Fighter 24 hidden in his teleport `px` px under the point the opponent had as he vanished,
  // 20 px under his line and risen onto it since.
  auto teleport = [&](i32 px) {
    return [&line, px](FrameSeen& f) {
      f.side[0].ochar = 24, f.side[0].wake = routine("drelmo_tele");
      f.side[0].oflags2 |= 0x20;
      f.side[0].other_y_hiding = line(f, 1) + 20;
      f.side[0].y = f.side[0].other_y_hiding + px;
      f.side[1].y = line(f, 1);
    };
  };
  // Vaelis's (6) second Grimtide spinning player 2 (fighter 3), his object in her character,
  // whose line stands 30 px higher than his own, `px` px under his own line.
  auto spun = [&](i32 px) {
    return [&finish, px](FrameSeen& f) {
      finish(f, "do_grimtide_2", 0, 1);
      f.side[0].ochar = 6;
      f.side[1].ochar = 6, f.side[1].pchar = 3;
      f.side[1].ground_offset = static_cast<i16>(ochar_ground_offsets.get(3) + 30);
      f.side[1].y = f.ground_y - ochar_ground_offsets.get(3) + px;
    };
  };
  // Player 1 in the turn back (action 0x401) from a form standing 24 px higher than the
  // shape-shifter, `px` px under the shape-shifter's line, marked the shape-shifter or not.
  auto turn_back = [&](i32 px, bool shifter) {
    return [px, shifter](FrameSeen& f) {
      f.side[0].action = 0x401, f.side[0].shape_shifter = shifter;
      f.side[0].ground_offset = static_cast<i16>(ochar_ground_offsets.get(12) + 24);
      f.side[0].y = f.ground_y - ochar_ground_offsets.get(12) + px;
    };
  };
  // Player 1, the shape-shifter in a form standing 24 px higher, his action word cleared, waiting
  // at `now` after waiting at `before` on the frame pass before, `px` px under the shape-shifter's
  // line.
  auto turned_back_then = [&](i32 px, const char* before, const char* now) {
    return [px, before, now](FrameSeen& f) {
      f.side[0].action = 0, f.side[0].shape_shifter = true;
      f.side[0].wake_before = routine(before), f.side[0].wake = routine(now);
      f.side[0].ground_offset = static_cast<i16>(ochar_ground_offsets.get(12) + 24);
      f.side[0].y = f.ground_y - ochar_ground_offsets.get(12) + px;
    };
  };
  // An arena change that carried the fighters over 300 rows down, the victim `px` px under his
  // line.
  auto carried = [&](i32 px) {
    return [&line, px](FrameSeen& f) {
      f.arena_ground = f.ground_y + 300;
      f.side[1].wake = routine("arena_change");
      f.side[1].y = line(f, 1) + px;
    };
  };
  // The uppercut's victim (player 2) in his arena change, the tick's motion having put him 13 px
  // under his line, rising at `yvel`, `px` px under his line.
  auto change_starts = [&](i32 px, i32 yvel) {
    return [&line, px, yvel](FrameSeen& f) {
      f.side[1].wake = routine("arena_change");
      f.side[1].y_moved = line(f, 1) + 13;
      f.side[1].y = line(f, 1) + px, f.side[1].yvel = yvel;
    };
  };
  // The Ravagix title's prop: player 1's object as character 0 on screen row `row`, under a
  // ground line of fighter 0 at 88, in the bonus count of finishing kind `kind`, with `flags`.
  auto title_prop = [&](i32 row, i16 state, i16 kind, u32 flags) {
    return [&line, row, state, kind, flags](FrameSeen& f) {
      f.gstate = state, f.final_act = kind;
      f.side[0].ochar = 0, f.side[0].ground_offset = ochar_ground_offsets.get(0);
      f.ground_y = static_cast<i16>(88 + ochar_ground_offsets.get(0));
      f.side[0].oflags2 |= flags;
      f.side[0].y = row;
      f.side[1].y = line(f, 1);
    };
  };
  // Dido (fighter 26) steering player 2, struck `px` px under his line, moving at `yvel`.
  auto steered = [&](i32 px, i32 yvel) {
    return [&line, px, yvel](FrameSeen& f) {
      f.side[0].ochar = 26, f.side[0].action = 0x638;
      f.side[1].wake = routine("r_shocked");
      f.side[1].y = line(f, 1) + px, f.side[1].yvel = yvel;
    };
  };
  // An uppercut in the finish window that sent player 2 into the pit of arena `arena` with no
  // finishing move begun (f_death 0), in game state `state`, on his floor level moved 700 px down,
  // `px` px under his line.
  auto pit_uppercut = [&](i16 arena, i16 state, i32 px) {
    return [&line, &finish, arena, state, px](FrameSeen& f) {
      finish(f, "stage_finisher", 0, 0);
      f.finish_arena = arena, f.gstate = state;
      f.side[1].pground = static_cast<i16>(line(f, 1) + 700);
      f.side[1].y = line(f, 1) + px;
    };
  };
  // Fighter 23 (player 1) struck by a projectile in his teleport slam, its reaction not yet
  // begun, and player 2 parked in his hold or not, `px` px under fighter 23's line.
  auto struck_slam = [&](i32 px, const char* victim_waits) {
    return [&line, px, victim_waits](FrameSeen& f) {
      f.side[0].ochar = 23, f.side[0].action = 0x504, f.side[0].wake = routine("r_stumble_groan");
      f.side[0].y = line(f, 0) + 40;
      f.side[1].wake = routine(victim_waits);
      f.side[1].y = line(f, 0) + px;
    };
  };
  // Player 2 (fighter 3) on the select screen or not, waiting in choose_restart after a box's
  // fighter was shown, his character the frame before `before` and before the wait began `stood`,
  // `px` px under fighter 23's line.
  auto shown = [&](i16 before, i16 stood, i32 px, bool select) {
    return [before, stood, px, select](FrameSeen& f) {
      if (select) f.gstate = kStateFighterSelect;
      f.side[1].wake = routine("choose_restart");
      f.side[1].ochar_before = before, f.side[1].ochar_stood = stood;
      f.side[1].y = f.ground_y - ochar_ground_offsets.get(23) + px;
    };
  };
  // Player 2 as fighter `ch` in action `action`, moving at `yvel`, `px` px under his line.
  auto jumping = [&](i16 ch, u16 action, i32 yvel, i32 px) {
    return [ch, action, yvel, px](FrameSeen& f) {
      const i16 offset = ochar_ground_offsets.get(static_cast<u32>(ch));
      f.side[1].ochar = ch, f.side[1].action = action, f.side[1].yvel = yvel;
      f.side[1].ground_offset = offset;
      f.side[1].y = f.ground_y - offset + px;
    };
  };
  // Player 2 as fighter 11, the loser of fighter `winner`'s second Grimtide, `px` px under the
  // point 144 px over the arena's floor.
  auto frozen = [&](i16 winner, i32 px) {
    return [&finish, winner, px](FrameSeen& f) {
      finish(f, "do_grimtide_2", 0, 1);
      f.side[0].ochar = winner;
      f.side[1].ochar = 11, f.side[1].ground_offset = ochar_ground_offsets.get(11);
      f.side[1].y = f.ground_y - 144 + px;
    };
  };
  // Player 1 beaten in a two-on-two match, waiting at `at`, his object's flags 0x30 (invisible,
  // shadow) `flags`, `px` px under his line.
  auto removed = [&](u32 flags, const char* at, i32 px) {
    return [&line, flags, at, px](FrameSeen& f) {
      f.side[0].wake = routine(at);
      f.side[0].oflags2 = (f.side[0].oflags2 & ~0x30u) | flags;
      f.side[0].y = line(f, 0) + px;
    };
  };
  const Case cases[] = {
      {"the two-on-two removal's beaten fighter, unseen, 300 px under his line",
       removed(0x20, "r_ex2on2+1", 300), false},
      {"the two-on-two removal's beaten fighter still drawn, a pixel under his line",
       removed(0x00, "r_ex2on2+1", 1), true},
      {"the two-on-two removal's beaten fighter with his shadow, a pixel under his line",
       removed(0x30, "r_ex2on2+1", 1), true},
      {"the beaten fighter stood on his line after the removal's sleep, a pixel under it",
       removed(0x20, "wait_forever.wait_forever_wake", 1), true},
      {"fighter 9's jump punch rising 16 px under his line", jumping(9, 0x10C, -0x80000, 16),
       false},
      {"fighter 33's jump kick rising 16 px under his line", jumping(33, 0x10B, -0x80000, 16),
       false},
      {"fighter 9's jump kick rising 17 px under his line", jumping(9, 0x10B, -0x80000, 17), true},
      {"fighter 9's jump punch falling 1 px under his line", jumping(9, 0x10C, 0x10000, 1), true},
      {"fighter 3's jump punch rising 1 px under his line", jumping(3, 0x10C, -0x80000, 1), true},
      {"Halvor's frozen loser 144 px over the floor", frozen(4, 0), false},
      {"Halvor's frozen loser 143 px over the floor", frozen(4, 1), true},
      {"fighter 7's loser 144 px over the floor", frozen(7, 0), true},
      {"the loser 40 px under his line with no finishing move started",
       [&](FrameSeen& f) { f.f_death = 1, f.side[1].y = line(f, 1) + 40; }, true},
      {"Belvane's second Grimtide takes him 298 px down",
       [&](FrameSeen& f) {
         finish(f, "do_grimtide_2", 0, 1);
         f.side[0].y = line(f, 0) + 298;
       },
       false},
      {"Belvane's second Grimtide, 299 px down",
       [&](FrameSeen& f) {
         finish(f, "do_grimtide_2", 0, -1);
         f.side[0].y = line(f, 0) + 299;
       },
       true},
      {"his first Grimtide takes him nowhere under his line",
       [&](FrameSeen& f) {
         finish(f, "do_grimtide_1", 0, 1);
         f.side[0].y = line(f, 0) + 1;
       },
       true},
      {"the lava's small picture at row 190",
       [&](FrameSeen& f) {
         finish(f, "stage_finisher", 0, 2);
         f.finish_arena = 12, f.side[1].listed = false, f.side[1].y = 190;
       },
       false},
      {"the lava's small picture at row 191",
       [&](FrameSeen& f) {
         finish(f, "stage_finisher", 0, 2);
         f.finish_arena = 12, f.side[1].listed = false, f.side[1].y = 191;
       },
       true},
      {"the lava's victim still in the fight's list, 10 px under his line",
       [&](FrameSeen& f) {
         finish(f, "stage_finisher", 0, 2);
         f.finish_arena = 12, f.side[1].y = line(f, 1) + 10;
       },
       true},
      {"the train's falling picture on row 150", train(150, 0x80000, 0x6000), false},
      {"the train's falling picture on row 151", train(151, 0x80000, 0x6000), true},
      {"the train's picture stopped on row 150", train(150, 0, 0, "train_stage_finisher+3"), false},
      {"the train's picture stopped on row 151", train(151, 0, 0, "train_stage_finisher+3"), true},
      {"the train's stunned picture rising from row 208",
       train(208, -0x30000, 0, "train_stage_finisher+4"), false},
      {"the train's stunned picture rising from row 209",
       train(209, -0x30000, 0, "train_stage_finisher+4"), true},
      {"the train's stunned picture stopped on row 145", train(145, 0, 0, "train_stage_finisher+5"),
       false},
      {"the train's stunned picture stopped on row 146", train(146, 0, 0, "train_stage_finisher+5"),
       true},
      {"the train's flung picture 100 ticks on, at row 924",
       train(924, -0x20000 + 100 * 0x3000, 0x3000, "train_stage_finisher+6"), false},
      {"the train's flung picture 100 ticks on, at row 925",
       train(925, -0x20000 + 100 * 0x3000, 0x3000, "train_stage_finisher+6"), true},
      {"the train's flung picture 100 ticks on once the next arena is chosen",
       [&](FrameSeen& f) {
         train(924, -0x20000 + 100 * 0x3000, 0x3000, "wait_forever")(f);
         f.curback = 1;
       },
       false},
      {"the train's flung picture as it is flung, at row 177",
       train(177, -0x20000, 0x3000, "train_stage_finisher+6"), false},
      {"the train's flung picture as it is flung, at row 178",
       train(178, -0x20000, 0x3000, "train_stage_finisher+6"), true},
      {"Vaelis's spun loser in her character on his own line", spun(0), false},
      {"Vaelis's spun loser a pixel under his own line", spun(1), true},
      {"fighter 24's teleport on the point the opponent had as he vanished", teleport(0), false},
      {"fighter 24's teleport a pixel under that point", teleport(1), true},
      {"the shape-shifter's turn back on his own line", turn_back(0, true), false},
      {"the shape-shifter's turn back a pixel under his own line", turn_back(1, true), true},
      {"another fighter of action 0x401 on the shape-shifter's line", turn_back(0, false), true},
      {"the shape-shifter struck in his turn back, his reaction not yet begun, on his own line",
       turned_back_then(0, "back_to_xerin_form.turn_back_frame", "r_lo_punch"), false},
      {"the shape-shifter struck in his turn back a pixel under his own line",
       turned_back_then(1, "back_to_xerin_form.turn_back_frame", "r_lo_punch"), true},
      {"the shape-shifter struck out of another wait, on his own line",
       turned_back_then(0, "flipped_pause.flipped_pause_wait", "r_lo_punch"), true},
      {"the shape-shifter parked by a throw out of his turn back, on his own line",
       turned_back_then(0, "back_to_xerin_form.turn_back_frame",
                        "flipped_pause.flipped_pause_wait"),
       true},
      {"an arena change's victim carried 300 rows down", carried(300), false},
      {"an arena change's victim carried 301 rows down", carried(301), true},
      {"an arena change's victim carried 300 rows down onto an arena whose ground is 12 higher",
       [&](FrameSeen& f) {
         carried(300)(f);
         f.ground_y -= 12;
         f.side[0].y = line(f, 0);
       },
       false},
      {"the opponent handed his return, where the change carried him",
       [&](FrameSeen& f) {
         carried(300)(f);
         f.side[1].wake = routine("back_to_the_fight");
       },
       false},
      {"the opponent handed his return, a pixel under where the change carried him",
       [&](FrameSeen& f) {
         carried(301)(f);
         f.side[1].wake = routine("back_to_the_fight");
         f.view_y = f.side[1].y - 253 - 1;
       },
       true},
      {"a victim in arena_change before the fighters are carried over",
       [&](FrameSeen& f) {
         carried(1)(f);
         f.arena_ground.reset();
       },
       true},
      {"an arena change's victim on its first tick where the tick's motion put him",
       change_starts(13, -0x120000), false},
      {"an arena change's victim on its first tick a pixel under where the motion put him",
       change_starts(14, -0x120000), true},
      {"an arena change's victim where the motion put him once a tick's gravity slowed his rise",
       change_starts(13, -0x120000 + 0x5800), true},
      {"Dido's steered victim one tick's fall under his line", steered(16, 0), false},
      {"Dido's steered victim a pixel past one tick's fall", steered(17, 0), true},
      {"Dido's steered victim rising 96 px over the floor",
       [&](FrameSeen& f) {
         steered(0, -0x60000)(f);
         f.side[1].y = f.ground_y - 96;
       },
       false},
      {"Dido's steered victim rising 95 px over the floor",
       [&](FrameSeen& f) {
         steered(0, -0x60000)(f);
         f.side[1].y = f.ground_y - 95;
       },
       true},
      {"Dido's steered victim held 96 px over the floor",
       [&](FrameSeen& f) {
         steered(0, 0)(f);
         f.side[1].y = f.ground_y - 96;
       },
       true},
      {"fighter 23's victim held 99 px under his line as a projectile strikes his slam",
       struck_slam(99, "flipped_pause.flipped_pause_wait"), false},
      {"fighter 23's victim held 100 px under his line as a projectile strikes his slam",
       struck_slam(100, "flipped_pause.flipped_pause_wait"), true},
      {"his opponent out of his hold 20 px under his line as a projectile strikes his slam",
       struck_slam(20, "r_stumble_groan"), true},
      {"a floor level moved 700 px down with no stage death",
       [&](FrameSeen& f) {
         f.side[1].pground = static_cast<i16>(line(f, 1) + 700);
         f.side[1].y = line(f, 1) + 700;
       },
       true},
      {"the older pit's victim on his moved floor level",
       [&](FrameSeen& f) {
         finish(f, "stage_finisher", 0, 2);
         f.finish_arena = 28, f.side[1].pground = static_cast<i16>(line(f, 1) + 700);
         f.side[1].y = line(f, 1) + 700;
       },
       false},
      {"the older pit's victim of an uppercut falling to his floor level in the bonus count",
       pit_uppercut(28, kStateBonus, 700), false},
      {"the older pit's victim of an uppercut a pixel under his floor level in the bonus count",
       pit_uppercut(28, kStateBonus, 701), true},
      {"the older pit's victim of an uppercut on his floor level while the round is fought",
       pit_uppercut(28, kStateFighting, 700), true},
      {"the saw pit's victim on his floor level in the bonus count with no finishing move begun",
       pit_uppercut(10, kStateBonus, 700), true},
      {"the Ravagix title's prop on row 103", title_prop(103, kStateBonus, 6, 0x401), false},
      {"the Ravagix title's prop on row 104", title_prop(104, kStateBonus, 6, 0x401), true},
      {"the prop on row 103 under the title of finishing kind 5",
       title_prop(103, kStateBonus, 5, 0x401), true},
      {"the prop on row 103 while a round is fought", title_prop(103, kStateFighting, 6, 0x401),
       true},
      {"the loser on row 103 scrolled with the arena", title_prop(103, kStateBonus, 6, 0x400),
       true},
      {"the loser on row 103 clamped to the arena's edges", title_prop(103, kStateBonus, 6, 0x001),
       true},
      {"the select screen's new fighter on the line of the box he left", shown(23, 23, 0, true),
       false},
      {"the select screen's new fighter a pixel under the line of the box he left",
       shown(23, 23, 1, true), true},
      {"the select screen's fighter a tick after his character changed", shown(3, 3, 0, true),
       true},
      {"the select screen's fighter shown a second box the next tick, on the line before the first",
       shown(26, 23, 0, true), false},
      {"the select screen's fighter shown a second box the next tick, a pixel under that line",
       shown(26, 23, 1, true), true},
      {"a fighter waiting in choose_restart while a round is fought", shown(23, 23, 0, false),
       true},
  };
  ASSERT_LT(line(fight, 1), fight.ground_y - ochar_ground_offsets.get(23))
      << "fighter 23 stands lower than fighter 3";
  ASSERT_GT(fight.ground_y - 96, line(fight, 1) + 16) << "a rise from 96 px over the floor";
  ASSERT_GT(ochar_ground_offsets.get(11), 144) << "fighter 11 stands higher than the frozen loser";
  for (const char* wait :
       {"back_to_xerin_form.turn_back_frame", "flipped_pause.flipped_pause_wait", "r_lo_punch"})
    ASSERT_NE(routine(wait), 0u) << wait;
  for (const Case& c : cases) {
    FrameSeen f = fight;
    c.set(f);
    EXPECT_EQ(!below_ground(f).empty(), c.below) << c.name << ": " << below_ground(f);
  }
}

// A frame's box as drawn: the point scaled to the picture (x 0.8, y 0.85) less the camera's,
// the frame hung from its anchor by its flips, its size scaled.
// Frames run undrawn (the host's skipped frames) leave the game exactly as drawn ones: the same
// game memory hash after every frame of a walk in, an elbow and a combo's links; and they present
// no picture.
TEST(CensusHarness, UndrawnFramesRunTheGameAsDrawnOnes) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {8, 3}, &why)) << why;
  const SnapshotPtr start = game.save();
  test::Picture walked;  // the picture presented once he has walked in
  auto play = [&](bool draw) {
    game.restore(start);
    game.set_drawing(draw);
    std::vector<u64> hashes;
    for (u32 f = 0; f < 160; ++f) {
      const u32 pads = f < 60 ? kRight : f < 62 ? kHighPunch : f % 12 < 2 ? kHighKick : 0;
      game.step(pads);
      hashes.push_back(game_memory_hash());
      if (f == 59) walked = test::presented_picture();
    }
    game.set_drawing(true);
    return hashes;
  };
  const std::vector<u64> drawn = play(true);
  const test::Picture drawn_walked = walked, last = test::presented_picture();
  ASSERT_NE(drawn_walked.xrgb, last.xrgb);
  EXPECT_EQ(play(false), drawn);
  // Undrawn, the last picture drawn stays.
  EXPECT_EQ(walked.xrgb, last.xrgb);
  // The elbow landed: the case reached the combo.
  EXPECT_LT(game.seen().side[1].bar, start->seen.side[1].bar);
}

// Frames read without the object lists see the fighters, their strike checks and the routines
// they entered as full reads do, frame by frame through a walk in, an elbow and a combo's links.
TEST(CensusHarness, FramesReadWithoutTheListsSeeTheFightersAsFullReads) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {8, 3}, &why)) << why;
  const SnapshotPtr start = game.save();
  auto play = [&](bool lists) {
    game.restore(start);
    game.set_lists(lists);
    std::vector<FrameSeen> seen;
    for (u32 f = 0; f < 160; ++f)
      seen.push_back(game.step(f < 60 ? kRight : f < 62 ? kHighPunch : f % 12 < 2 ? kHighKick : 0));
    game.set_lists(true);
    return seen;
  };
  const std::vector<FrameSeen> full = play(true), lean = play(false);
  ASSERT_EQ(lean.size(), full.size());
  u32 hits = 0, checks = 0;
  for (std::size_t f = 0; f < full.size(); ++f) {
    const FrameSeen &a = full[f], &b = lean[f];
    EXPECT_TRUE(b.objects.empty() && b.objects2.empty() && b.processes.empty()) << "frame " << f;
    EXPECT_FALSE(a.objects.empty()) << "frame " << f;
    EXPECT_EQ(b.attack_box, a.attack_box) << "frame " << f;
    EXPECT_EQ(b.victim_box, a.victim_box) << "frame " << f;
    EXPECT_EQ(b.rows_checked, a.rows_checked) << "frame " << f;
    for (u32 side = 0; side < 2; ++side) {
      const SideSeen &x = a.side[side], &y = b.side[side];
      EXPECT_EQ(std::tie(y.proc, y.x, y.y, y.bar, y.action, y.hits, y.wake),
                std::tie(x.proc, x.x, x.y, x.bar, x.action, x.hits, x.wake))
          << "frame " << f << ", side " << side;
    }
    EXPECT_EQ(b.entered[0], a.entered[0]) << "frame " << f;
    EXPECT_EQ(b.entered[1], a.entered[1]) << "frame " << f;
    hits += f > 0 && a.side[1].bar < full[f - 1].side[1].bar;
    checks += !a.rows_checked.empty();
  }
  // The case struck him, more than once.
  EXPECT_GT(hits, 1u);
  EXPECT_GT(checks, 1u);
}

// Whether game memory is snapshot `s`'s to the byte.
bool as_saved(const SnapshotPtr& s) {
  const std::vector<u8>& bytes = snapshot_memory(*s);
  const u8* now = mem.read_at(kMemBase, static_cast<u32>(s->bytes));
  return bytes.size() == s->bytes && std::memcmp(now, bytes.data(), s->bytes) == 0;
}

// Kept as the pages the frames wrote, each snapshot is memory as it stood. Restored by those
// pages, memory is each snapshot's to the byte: back to the frame it was taken from, to the one
// before it, to one taken on another branch from the same frame; and the game goes on from there
// as from a restore that compares all of memory.
TEST(CensusHarness, ARestoreByWrittenPagesLeavesMemoryAsTheSnapshot) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {8, 3}, &why)) << why;
  const SnapshotPtr start = game.save();
  auto run = [&](u32 frames, u32 pads) {
    for (u32 f = 0; f < frames; ++f) game.step(f % 12 < 2 ? pads : kRight);
  };
  // The same of a copy, so that `s` stays kept as its pages.
  auto as_taken = [](const SnapshotPtr& s) { return as_saved(std::make_shared<Snapshot>(*s)); };
  auto hashes_after = [&](const SnapshotPtr& s) {
    game.restore(s);
    std::vector<u64> out;
    for (u32 f = 0; f < 40; ++f)
      out.push_back((game.step(f % 6 ? 0 : kHighKick), game_memory_hash()));
    return out;
  };
  const std::vector<u64> untracked = hashes_after(start);
  game.set_write_tracking(true);
  game.restore(start);
  run(50, kHighPunch);
  const SnapshotPtr walked = game.save();
  EXPECT_TRUE(walked->memory.empty() && as_taken(walked)) << "taken after a walk";
  run(30, kHighKick);
  const SnapshotPtr struck = game.save();
  EXPECT_TRUE(struck->memory.empty() && as_taken(struck)) << "taken after a strike";
  run(20, kLowKick);
  game.restore(walked);
  EXPECT_TRUE(as_saved(walked)) << "back to the frame before";
  run(25, kLowPunch);
  const SnapshotPtr other = game.save();
  run(10, kHighPunch);
  game.restore(struck);
  EXPECT_TRUE(as_saved(struck)) << "to the other branch";
  game.restore(other);
  EXPECT_TRUE(as_saved(other)) << "back again";
  game.restore(start);
  EXPECT_TRUE(as_saved(start)) << "to the fight's first frame";
  EXPECT_EQ(hashes_after(start), untracked);
  game.set_write_tracking(false);
}

// Under write tracking a write between frames by any path is undone by a restore, to the byte,
// back to a snapshot kept whole and to one kept as the pages written since it. The writes land
// in memory the frames never write (the top of the heaps), but for the game's own variables.
TEST(CensusHarness, ARestoreUndoesAWriteByEveryPath) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {8, 3}, &why)) << why;
  game.set_write_tracking(true);
  const SnapshotPtr start = game.save();
  for (u32 f = 0; f < 20; ++f) game.step(kRight);
  const SnapshotPtr walked = game.save();
  ASSERT_TRUE(walked->memory.empty()) << "kept as its pages";
  const u32 top = kMemBase + static_cast<u32>(start->bytes);
  const u32 at = top - 16 * 4096 - 2;  // the last two bytes of a page
  const u8 ones[3 * 4096] = {1, 1, 1, 1};
  u32 loaded = at;  // the last byte of loaded data below: something for a clear to undo
  while (rd8(loaded) == 0) --loaded;
  const std::pair<const char*, std::function<void()>> paths[] = {
      {"wr8", [&] { wr8(at + 1, 0xA5); }},
      {"wr16", [&] { wr16(at + 1, 0xA5A5); }},
      {"wr32", [&] { wr32(at, 0xA5A5A5A5); }},
      {"typed view", [&] { obj(at).oscale = 0x12345678; }},
      {"game variable", [] { p1_matchw.set(7); }},
      {"game array", [] { hstd_table.set(5, 0xEE); }},
      {"writable pointer", [&] { std::memcpy(mem.at(at, sizeof ones), ones, sizeof ones); }},
      {"fill", [&] { std::memset(mem.at(at - 4096, 3 * 4096), 0x5A, 3 * 4096); }},
      {"clear", [&] { mem.clear(loaded - 4095, 4096); }},
      {"string", [&] { wr_string(at, "TRACKED"); }},
  };
  for (const auto& [path, write] : paths) {
    // Whole again, by comparing, whatever a path before missed.
    game.set_write_tracking(false);
    game.restore(start);
    game.set_write_tracking(true);
    for (const SnapshotPtr& s : {walked, start}) {
      game.restore(s);
      write();
      game.restore(s);
      EXPECT_TRUE(as_saved(s)) << path << (s == start ? " back to the whole snapshot" : "");
    }
  }
  game.set_write_tracking(false);
}

// A lock-up ends the program's run with its report, and a restore powers it on again at the
// saved frame, from where it plays on.
TEST(CensusHarness, ALockUpEndsTheRunAndARestorePlaysOnFromTheSavedFrame) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {8, 3}, &why)) << why;
  const SnapshotPtr start = game.save();
  // Player 1's control process wakes at an address no routine has.
  wr32(game.seen().side[0].proc + offsetof(Process, pwake), 0x12345678);
  for (u32 f = 0; f < 5 && game.running(); ++f) game.step(0);
  ASSERT_FALSE(game.running());
  EXPECT_NE(game.stop().find("LOCK UP"), std::string::npos) << game.stop();
  game.restore(start);
  ASSERT_TRUE(game.running());
  for (u32 f = 0; f < 30; ++f) game.step(kRight);
  EXPECT_TRUE(game.running()) << game.stop();
  EXPECT_GT(std::abs(game.seen().side[0].x - start->seen.side[0].x), 20) << "he never walked";
}

TEST(CensusHarness, AFramesDrawnBoxFollowsItsFlipsAndScale) {
  struct Case {
    const char* name;
    u16 oflags;
    u32 oscale;
    ObjectSeen::Box expected;
  };
  // A 40 x 60 frame anchored at 10, 50 at world 500, 300, the camera at 400, 100: the point is
  // drawn at 80, 170.
  const Case cases[] = {
      {"upright", 0, 0x01000100, {70, 120, 110, 180}},
      {"mirrored", 0x10, 0x01000100, {50, 120, 90, 180}},
      {"upside down", 0x20, 0x01000100, {70, 160, 110, 220}},
      {"half size", 0, 0x00800080, {70, 120, 90, 150}},
  };
  for (const Case& c : cases) {
    ObjectSeen o;
    o.x = 500, o.y = 300, o.w = 40, o.h = 60, o.anix = 10, o.aniy = 50;
    o.oflags = static_cast<i16>(c.oflags);
    o.oscale = c.oscale;
    const ObjectSeen::Box b = o.on_screen(400, 100);
    EXPECT_EQ(b.left, c.expected.left) << c.name;
    EXPECT_EQ(b.top, c.expected.top) << c.name;
    EXPECT_EQ(b.right, c.expected.right) << c.name;
    EXPECT_EQ(b.bottom, c.expected.bottom) << c.name;
  }
}

// A frame restored after the program went on to another screen (other art, other colours loaded)
// presents the pictures the uninterrupted run presented, from the first frame on.
TEST(CensusHarness, ARestoredFramePresentsThePicturesOfTheUninterruptedRun) {
  Program game;
  game.set_drawing(true);
  SnapshotPtr select;
  std::vector<test::Picture> first;
  u32 on_select = 0;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 5}, &why, [&](const FrameSeen& f) {
    if (f.gstate != kStateFighterSelect) return;
    ++on_select;
    if (on_select == 30) select = game.save();
    if (on_select > 30 && on_select <= 33) first.push_back(test::presented_picture());
  })) << why;
  ASSERT_TRUE(select) << "fighter select never lasted 30 frames";
  ASSERT_EQ(first.size(), 3u);
  for (u32 f = 0; f < 20; ++f) game.step(0);
  const SnapshotPtr fight = game.save();
  std::vector<test::Picture> fight_first;
  for (u32 f = 0; f < 3; ++f) {
    game.step(0);
    fight_first.push_back(test::presented_picture());
  }
  struct Case {
    const char* name;
    SnapshotPtr from;
    const std::vector<test::Picture>* pictures;
  };
  for (const Case& c : {Case{"select after the fight", select, &first},
                        Case{"fight after select", fight, &fight_first}}) {
    game.restore(c.from);
    for (u32 f = 0; f < 3; ++f) {
      game.step(0);
      const test::Picture now = test::presented_picture();
      const test::Box differ = test::changed_box((*c.pictures)[f], now, {});
      EXPECT_TRUE(differ.empty()) << c.name << ", frame " << f + 1 << ": pictures differ in ("
                                  << differ.left << "," << differ.top << ")-(" << differ.right
                                  << "," << differ.bottom << ")";
    }
  }
}

}  // namespace
}  // namespace vz::census
