// Hit reactions, the final boss's grab and the ground throw in the real program, entered by pads:
// the reaction each basic strike selects on a standing man (knocked back on the ground, left where
// he stood, swept, sent flying), the airborne variants on a jumping man, the repeat-hit escape's
// thresholds in the open and in the corner; the final boss's grab and punch against an idle, a
// blocking and the bigger boss (whom it never tests); the throw within reach and each refusal.
// Each case from a frame of its fight saved once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/kernel/players.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"

namespace vz::census {
namespace {

bool in_air(const FrameSeen& f, u32 side) {
  return f.side[side].y < f.ground_y - f.side[side].ground_offset;
}

// The frame of the case at which the victim's bar first fell, -1 when it never did.
int first_fall(const Watch& w, u32 victim) {
  i16 bar = w.first().side[victim].bar;
  for (u32 i = 0; i < w.count(); ++i) {
    if (w.frames()[i].side[victim].bar < bar) return static_cast<int>(i);
    bar = w.frames()[i].side[victim].bar;
  }
  return -1;
}

// Times the victim's bar fell over the case.
int falls(const Watch& w, u32 victim) {
  int n = 0;
  i16 bar = w.first().side[victim].bar;
  for (const FrameSeen& f : w.frames()) n += f.side[victim].bar < bar, bar = f.side[victim].bar;
  return n;
}

// The frame at which fighter `side` first entered `name`, -1 when he never did.
int entered_at(const Watch& w, u32 side, const std::string& name) {
  const u32 addr = routine(name);
  for (u32 i = 0; i < w.count(); ++i)
    if (std::find(w.frames()[i].entered[side].begin(), w.frames()[i].entered[side].end(), addr) !=
        w.frames()[i].entered[side].end())
      return static_cast<int>(i);
  return -1;
}

Table::Line finish(Watch& w, Table::Line l) {
  l.ground = w.grounded();
  l.view = w.in_view(0) + w.in_view(1);
  if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
  l.frames = w.count();
  return l;
}

// Prints the table; every case must pass.
void report(const Table& table, const std::string& title) {
  std::printf("%s", table.text(title).c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Fighter 0 against an idle fighter 3, walked into contact: the frame saved (none when the fight
// did not start).
SnapshotPtr in_contact(Program& game) {
  std::string why;
  if (!enter_fight(game, {0, 3}, &why)) {
    ADD_FAILURE() << why;
    return nullptr;
  }
  return walk_in(game);
}

// Player 1 (fighter 0) strikes an idle fighter 3 in contact with each basic strike: the reaction
// its strike row selects runs, knocks him back along the ground by at least `pushed` px (or, with
// `pushed` 0, moves him no more than 6 px), keeps him on the ground or sends him through the air
// for at least `flies` frames, and both end on their ground.
TEST(CensusReactions, EachBasicStrikeSelectsItsReactionOnAStandingMan) {
  struct Case {
    const char* name;
    u32 stick, button;  // the stick: kLeft is away from him
    u32 back;           // frames he steps back first (the low punch in contact throws)
    const char* reaction;
    int pushed, flies;
  };
  const Case cases[] = {
      {"high kick", 0, kHighKick, 8, "r_hi_kick", 30, 0},
      {"low kick", 0, kLowKick, 8, "r_lo_kick", 10, 0},
      {"high punch", 0, kHighPunch, 8, "r_hi_punch", 0, 0},
      {"low punch", 0, kLowPunch, 8, "r_lo_punch", 0, 0},
      {"sweep", kLeft, kLowKick, 8, "r_swept", 0, 0},
      {"knee (high kick in contact)", 0, kHighKick, 0, "r_knee_hit", 10, 0},
      {"elbow (high punch in contact)", 0, kHighPunch, 0, "r_knee_hit", 10, 0},
      {"duck punch", kDown, kLowPunch, 0, "r_duck_punch_hit", 10, 0},
      {"duck high kick", kDown, kHighKick, 0, "r_duck_kick_hi_hit", 10, 0},
      {"duck low kick", kDown, kLowKick, 0, "r_duck_kick_lo_hit", 6, 0},
      {"uppercut", kDown, kHighPunch, 0, "r_uppercut", 30, 10},
      {"roundhouse", kLeft, kHighKick, 0, "r_roundhouse_blood", 30, 10},
  };
  Program game;
  const SnapshotPtr close = in_contact(game);
  ASSERT_TRUE(close);
  Table table;
  for (const Case& c : cases) {
    game.restore(close);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 away = right ? kLeft : kRight;
    const u32 stick = c.stick == kLeft ? away : c.stick;
    if (c.back) w.hold(away, c.back), w.hold(0, 8);
    if (stick) w.hold(stick, stick == kDown ? 10 : 2);
    w.hold(stick | c.button, 3);
    if (stick == kDown) w.hold(stick, 30);
    w.run_until_settled(400, 30);
    Table::Line l;
    l.name = std::string(c.name) + " -> " + c.reaction;
    l.started = w.entered(1, c.reaction);
    const int at = first_fall(w, 1);
    int air = 0, moved = 0;
    if (at >= 0) {
      const int x0 = w.frames()[static_cast<u32>(at)].side[1].x;
      for (u32 i = static_cast<u32>(at); i < w.count(); ++i) {
        air += in_air(w.frames()[i], 1);
        moved = std::max(moved, std::abs(w.frames()[i].side[1].x - x0));
      }
    }
    if (at < 0)
      l.hit = "his bar never fell";
    else if (c.pushed && moved < c.pushed)
      l.hit = "knocked back only " + std::to_string(moved) + " px";
    else if (!c.pushed && c.button != kLowKick && moved > 6)
      l.hit = "moved " + std::to_string(moved) + " px";
    if (c.flies ? air < c.flies : air > 0)
      l.hit += (l.hit.empty() ? "" : "; ") + std::string("in the air ") + std::to_string(air) +
               " frames";
    std::printf("%s: moved %d px, %d frames in the air\n", l.name.c_str(), moved, air);
    table.add(finish(w, l));
  }
  report(table, "reactions of a standing man");
}

// A man jumping straight up, struck on the way: the high punch's airborne variant zeroes the
// striker's turbo bar and flies him off; the high kick's (the medium fall) flies him off; each
// lands on his back and gets up. The strike is pressed every 4 frames from his take-off until his bar falls.
TEST(CensusReactions, AJumpingManStruckFliesAndLands) {
  struct Case {
    const char* name;
    u32 button;
    const char* variant;  // the airborne variant he runs
    bool zeroes_turbo;
  };
  const Case cases[] = {
      {"high punch", kHighPunch, "air_knockback_turbo", true},
      {"high kick", kHighKick, "air_med_fall", false},
  };
  Program game;
  const SnapshotPtr close = in_contact(game);
  ASSERT_TRUE(close);
  Table table;
  for (const Case& c : cases) {
    game.restore(close);
    Watch w(game);
    w.hold(for_side(1, kUp), 3);
    for (int i = 0; i < 8 && first_fall(w, 1) < 0; ++i) w.hold(c.button, 2), w.hold(0, 2);
    w.run_until_settled(400, 30);
    Table::Line l;
    l.name = std::string(c.name) + " on a jumping man -> " + c.variant;
    l.started = w.entered(1, c.variant);
    const int at = first_fall(w, 1);
    int air = 0;
    if (at >= 0)
      for (u32 i = static_cast<u32>(at); i < w.count(); ++i) air += in_air(w.frames()[i], 1);
    if (at < 0)
      l.hit = "his bar never fell";
    else if (!in_air(w.frames()[static_cast<u32>(at)], 1))
      l.hit = "struck on the ground";
    else if (air < 8)
      l.hit = "in the air only " + std::to_string(air) + " frames after the strike";
    // The bar fills again as time runs: its least value after the strike.
    int turbo = w.first().side[0].turbo;
    for (u32 i = static_cast<u32>(std::max(at, 0)); i < w.count(); ++i)
      turbo = std::min<int>(turbo, w.frames()[i].side[0].turbo);
    if (c.zeroes_turbo != (turbo == 0) || w.first().side[0].turbo == 0)
      l.hit += (l.hit.empty() ? "" : "; ") + std::string("striker's turbo ") +
               std::to_string(w.first().side[0].turbo) + " -> " + std::to_string(turbo);
    if (std::string landed = w.entered(1, "land_on_my_back"); !landed.empty())
      l.hit += (l.hit.empty() ? "" : "; ") + landed;
    std::printf("%s: %d frames in the air, turbo %d -> %d\n", l.name.c_str(), air,
                w.first().side[0].turbo, turbo);
    table.add(finish(w, l));
  }
  report(table, "reactions of a jumping man");
}

// High punches tapped on a standing man: each restarts his punch reaction before the last ends,
// and the one that brings the tally to the threshold is abandoned. A man who does not hold away
// escapes at the 6th: in the open he stumbles back; in his corner the striker is pushed out and he
// blocks. Holding away, the threshold is 4.
TEST(CensusReactions, RepeatedPunchesLetHimEscapeAtTheThreshold) {
  struct Case {
    const char* name;
    bool cornered, holds_away;
    int hits;  // falls of his bar up to the escape
    const char*
        escape;  // the routine the victim's escape enters (side 1), or the striker's (side 0)
    u32 side;
  };
  const Case cases[] = {
      {"in the open", false, false, 6, "stumble_back_vel", 1},
      {"in his corner", true, false, 6, "push_attacker_away", 0},
      {"in his corner, holding away", true, true, 4, "push_attacker_away", 0},
  };
  Program game;
  const SnapshotPtr open = in_contact(game);
  ASSERT_TRUE(open);
  const bool right0 = game.seen().side[1].x > game.seen().side[0].x;
  for (int i = 0; i < 400; ++i) game.step(right0 ? kRight : kLeft);
  for (int i = 0; i < 12; ++i) game.step(0);
  const SnapshotPtr corner = game.save();
  Table table;
  for (const Case& c : cases) {
    game.restore(c.cornered ? corner : open);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    // Away from player 1, for player 2.
    if (c.holds_away) w.keep(for_side(1, right ? kRight : kLeft));
    int escaped = -1;
    w.hold(right ? kLeft : kRight, 8), w.hold(0, 8);
    for (int i = 0; i < 12 && escaped < 0; ++i) {
      w.hold(kHighPunch, 2), w.hold(0, 3);
      escaped = entered_at(w, c.side, c.escape);
    }
    w.keep(0);
    w.run_until_settled(400, 30);
    Table::Line l;
    l.name = std::string("high punches, ") + c.name + " -> " + c.escape;
    l.started = w.entered(c.side, c.escape);
    escaped = entered_at(w, c.side, c.escape);
    int hits = 0;
    i16 bar = w.first().side[1].bar;
    for (int i = 0; i <= escaped; ++i) {
      const FrameSeen& f = w.frames()[static_cast<u32>(i)];
      hits += f.side[1].bar < bar, bar = f.side[1].bar;
    }
    if (escaped >= 0 && hits != c.hits) l.hit = "escaped after " + std::to_string(hits) + " hits";
    if (c.cornered && escaped >= 0 && !w.entered(1, "joy_block_loop").empty() &&
        !w.entered(1, "joy_duck_block_loop").empty())
      l.hit += (l.hit.empty() ? "" : "; ") + std::string("he never blocked");
    std::printf("%s: %d hits to the escape, %d in all\n", l.name.c_str(), hits, falls(w, 1));
    table.add(finish(w, l));
  }
  report(table, "repeated punches");
}

// The fight a run of cases needs, walked into contact; powered on afresh when the pick changes
// (one program at a time: they share the machine).
struct Fight {
  std::unique_ptr<Program> game;
  SnapshotPtr close;
  Pick pick{-1, -1};
  // False (with a failure) when the fight did not start.
  bool enter(Pick want) {
    if (game && want.p1 == pick.p1 && want.p2 == pick.p2) return true;
    game.reset();
    game = std::make_unique<Program>();
    pick = want;
    std::string why;
    if (!enter_fight(*game, want, &why)) {
      ADD_FAILURE() << why;
      return false;
    }
    close = walk_in(*game);
    return true;
  }
};

// The final boss (25) played by a human: high punch after three presses towards him grabs and
// punches. An idle man is held, punched once and let go; a blocking man is not held; the bigger
// boss (24) is never even tested (the striker stores no attack box), and the boss goes on.
TEST(CensusGrab, TheFinalBossGrabsAndPunchesButNeverTestsTheBiggerBoss) {
  struct Case {
    i16 victim;
    bool blocking;
  };
  const Case cases[] = {{3, false}, {3, true}, {24, false}};
  Table table;
  // One fight a victim, each case from its contact frame.
  Fight fight;
  for (const Case& c : cases) {
    ASSERT_TRUE(fight.enter({25, c.victim}));
    fight.game->restore(fight.close);
    Watch w(*fight.game);
    if (c.blocking) w.keep(for_side(1, kBlock)), w.hold(0, 2);
    enter_row(w, 0, RowInput{"HP", "R,R,R", 32, "", false, 0, 0});
    w.run_until_settled(600, 30);
    Table::Line l;
    l.name = "25 v " + std::to_string(c.victim) + (c.blocking ? ", blocking" : ", idle");
    l.started = w.entered(0, "do_vetra_grab_n_punch");
    const bool held = w.entered(1, "noogy_suspended").empty();
    const int fell = w.first().side[1].bar - w.last().side[1].bar;
    bool tested = false;
    for (const FrameSeen& f : w.frames())
      tested = tested || f.attack_box[0] != w.first().attack_box[0];
    if (c.victim == 24)
      l.hit = tested ? "tested him"
              : held ? "held him"
              : fell ? "took " + std::to_string(fell)
                     : "";
    else if (c.blocking)
      l.hit = held ? "held through his block" : "";
    else
      l.hit = !held              ? "never held"
              : falls(w, 1) != 1 ? std::to_string(falls(w, 1)) + " falls of his bar"
                                 : "";
    std::printf("%s: tested %d, held %d, took %d in %d falls\n", l.name.c_str(), tested, held, fell,
                falls(w, 1));
    table.add(finish(w, l));
  }
  report(table, "the final boss's grab");
}

// The low punch within 64 px of him, walking in: a throw, but where the rules refuse one, when the
// low punch goes on as a punch: he holds his stick away (pressed into his corner, so he cannot
// walk off), he is in the air, the thrower has less than 112 px behind him, or he is a boss.
TEST(CensusThrows, ALowPunchInReachThrowsButWhereTheRulesRefuse) {
  enum class From { kOpen, kHisCorner, kMyCorner };
  struct Case {
    const char* name;
    From from;
    i16 victim;
    u32 victim_pads;  // held by him throughout: kLeft is away from the thrower
    bool jumps;       // he jumps as the thrower comes within reach
    bool throws;
  };
  const Case cases[] = {
      {"in the open", From::kOpen, 3, 0, false, true},
      {"in his corner", From::kHisCorner, 3, 0, false, true},
      {"in his corner, holding away", From::kHisCorner, 3, kLeft, false, false},
      {"he is in the air", From::kOpen, 3, 0, true, false},
      {"the thrower's back to his edge", From::kMyCorner, 3, 0, false, false},
      {"against the bigger boss", From::kOpen, 24, 0, false, false},
  };
  Fight fight;
  SnapshotPtr his_corner, my_corner;
  Table table;
  for (const Case& c : cases) {
    if (!fight.game || fight.pick.p2 != c.victim) {
      ASSERT_TRUE(fight.enter({0, c.victim}));
      Program* game = fight.game.get();
      const SnapshotPtr open = fight.close;
      const bool right = game->seen().side[1].x > game->seen().side[0].x;
      // Pushed into a corner by the other walking into him, then both stand.
      for (int i = 0; i < 400; ++i) game->step(right ? kRight : kLeft);
      for (int i = 0; i < 12; ++i) game->step(0);
      his_corner = game->save();
      game->restore(open);
      for (int i = 0; i < 400; ++i) game->step(for_side(1, right ? kLeft : kRight));
      for (int i = 0; i < 12; ++i) game->step(0);
      my_corner = game->save();
    }
    fight.game->restore(c.from == From::kOpen        ? fight.close
                        : c.from == From::kHisCorner ? his_corner
                                                     : my_corner);
    Watch w(*fight.game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 away = c.victim_pads == kLeft ? (right ? kRight : kLeft) : 0;
    w.keep(for_side(1, away));
    const int gap = walk_within(w, 64, 8);
    if (c.jumps) w.hold(for_side(1, kUp), 3), w.hold(0, 6);
    const bool airborne = in_air(w.last(), 1);
    w.hold(kLowPunch, 3);
    w.keep(0);
    w.run_until_settled(400, 30);
    Table::Line l;
    l.name = std::string("0 v ") + std::to_string(c.victim) + ", " + c.name + ", walked to " +
             std::to_string(gap) + " px";
    if (gap > 64)
      l.started = "not within 64 px";
    else if (c.jumps && !airborne)
      l.started = "he was not in the air at the press";
    const bool threw = w.entered(0, "do_body_slam").empty();
    if (threw != c.throws)
      l.hit = threw ? "threw him" : "no throw";
    else if (!c.throws && !w.entered(0, "punch_step").empty())
      l.hit = "no punch either";
    table.add(finish(w, l));
  }
  report(table, "throws and their refusals");
}

// A two-on-two game (player 1's thrower and fighter 0 against fighter 3 and fighter 5), player 2
// preset nearly beaten: a throw takes his last energy and ends fighter 3's part of the round
// mid-throw. The throw finishes before he stands aside for fighter 5: he is carried as the thrower
// carries him (the teleport slam takes him no deeper than its own 80 px under his line, the
// ground check's named descent) and his bounce lands, so he is first seen in his beaten stance
// standing on his ground, never stopped in the air; then fighter 5 comes in with a full bar.
TEST(CensusThrows, ATeamRoundEndedMidThrowLetsTheVictimLandBeforeHisPartnerComesIn) {
  struct Case {
    const char* name;
    i16 thrower;
    bool slam;  // fighter 23's teleport slam (up, down); else the low punch in reach
  };
  const Case cases[] = {
      {"23's teleport slam", 23, true},
      {"5's ground throw, its bounce", 5, false},
  };
  Table table;
  for (const Case& c : cases) {
    Program game;
    std::string why;
    Table::Line l;
    l.name = c.name;
    if (!enter_fight(game, {c.thrower, 3, 0, 5}, &why)) {
      l.started = "into the fight: " + why;
      table.add(l);
      continue;
    }
    if (!c.slam) walk_in(game);
    player(1).bar.set(1);
    Watch w(game);
    if (c.slam) {
      enter_move(w, 0, loaded_row("do_body_propell 33"));
    } else {
      walk_within(w, 64, 8);
      w.hold(kLowPunch, 3);
    }
    w.run_until_settled(600, 150);
    l.started = w.entered(0, c.slam ? "grisk_hit" : "do_body_slam");
    const FrameSeen* aside = nullptr;
    for (const FrameSeen& f : w.frames())
      if (routine_name(f.side[1].wake).rfind("loser_stance", 0) == 0) {
        aside = &f;
        break;
      }
    if (!aside)
      l.hit = "he never stood aside";
    else if (const i32 up = ground_line(*aside, aside->side[1]) - aside->side[1].y; up != 0)
      l.hit = "stood aside " + std::to_string(up) + " px above his ground";
    if (w.last().side[1].ochar != 5 || w.last().side[1].bar != 166)
      l.hit += " fighter 5 never came in";
    l = finish(w, l);
    // The slam drops both from above the view.
    if (c.slam) l.view = w.in_view(0, true) + w.in_view(1, true);
    table.add(l);
  }
  report(table, "a team round ended mid-throw");
}

}  // namespace
}  // namespace vz::census
