// Census of the throws and grabs whose victim is shown in a slot past a boss's short animation
// table, in the real program driven by pads: each is pressed by player 1 where it takes the
// ordinary fighter 3, and then against every boss and sub-boss from the same place. The ordinary
// victim is taken; a boss never is, and the program never stops. Beside them, a boss's slam of the
// beaten fighter as his two-on-two reserve comes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/census/census.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

constexpr i16 kOrdinary = 3;
constexpr i16 kBossVictims[] = {24, 25, 30, 32};

// Where the press is made: in contact (player 1 walked in), or a step back from contact.
enum Place { kContact, kStepBack };

struct Press {
  i16 attacker;
  const char* move;  // the routine the press starts against the ordinary victim
  RowInput input;
  Place place;
  const char* taken;  // the routine the victim's process runs once taken
};
// clang-format off
const Press kPresses[] = {
    {24, "drelmo_slam", {"HP", "", 0, "", false, 0, 0}, kContact, "flipped_pause"},
    {25, "vo_slam", {"HP", "", 0, "", false, 0, 0}, kContact, "flipped_pause"},
    {30, "wepuru_slam", {"HK", "", 0, "", false, 0, 0}, kContact, "flipped_pause"},
    {32, "vorth_slam", {"HK", "", 0, "", false, 0, 0}, kContact, "flipped_pause"},
    // Vorth's grab and pound, his plain high punch from a step back (row 35).
    {32, "do_zv_grab", {"HP", "", 0, "", false, 0, 0}, kStepBack, "flipped_pause"},
    // Fighter 0's grab and squeeze (row 5).
    {0, "stat_squeeze", {"LP", "R,L", 24, "", false, 0, 0}, kContact, "squeeze_victim"},
    // The ground throws of the control process's low punch: the thrown-by table's slot, and Morv's
    // own steps.
    {0, "tavro_slam", {"LP", "", 0, "", false, 0, 0}, kContact, "flipped_pause"},
    {2, "morv_slam", {"LP", "", 0, "", false, 0, 0}, kContact, "flipped_pause"},
};
// clang-format on

// Every press against the ordinary fighter and against each boss, one fight of a pair.
TEST(CensusBossVictims, ThrowsAndGrabsTakeNoBossAndNeverStop) {
  Table table;
  std::vector<i16> attackers;
  for (const Press& p : kPresses)
    if (attackers.empty() || attackers.back() != p.attacker) attackers.push_back(p.attacker);
  for (std::size_t ai = 0; ai < attackers.size(); ++ai) {
    const i16 attacker = attackers[ai];
    if (!wanted(attacker) || !test::table_row_runs(ai)) continue;
    std::vector<i16> victims = {kOrdinary};
    victims.insert(victims.end(), std::begin(kBossVictims), std::end(kBossVictims));
    for (i16 victim : victims) {
      Program game;
      std::string why;
      const std::string pair = std::to_string(attacker) + " on " + std::to_string(victim);
      if (!enter_fight(game, {attacker, victim}, &why)) {
        ADD_FAILURE() << pair << ": " << why;
        continue;
      }
      for (int i = 0; i < 30; ++i) game.step(0);
      const SnapshotPtr contact = walk_in(game);
      const bool right = game.seen().side[1].x > game.seen().side[0].x;
      for (int i = 0; i < 8; ++i) game.step(right ? kLeft : kRight);
      for (int i = 0; i < 8; ++i) game.step(0);
      const SnapshotPtr back = game.save();
      for (const Press& p : kPresses) {
        if (p.attacker != attacker) continue;
        // A boss works his stick while the grab tests him, a change every third frame from one of
        // three starts: his presses' own tests then run between the grab's ticks on each of them,
        // as they do in a fight of two players.
        for (int phase = 0; phase < (victim == kOrdinary ? 1 : 3); ++phase) {
          game.restore(p.place == kContact ? contact : back);
          Watch w(game);
          enter_row(w, 0, p.input);
          if (victim != kOrdinary)
            for (int i = 0; i < 36; ++i) w.hold((i + phase) / 3 % 2 ? for_side(1, kLeft) : 0, 1);
          w.run_until_settled(400, 30);
          Table::Line l;
          l.name = pair + ": " + p.move;
          if (victim != kOrdinary) l.name += ", his stick from frame " + std::to_string(phase);
          const std::string taken = w.entered(1, p.taken);
          if (victim == kOrdinary) {
            l.started = w.entered(0, p.move);
            l.hit = taken;
          } else {
            l.started = "-";
            l.hit = taken.empty() ? "the boss was taken" : "";
          }
          l.ground = w.no_lockup();
          l.view = w.below_ground();
          l.frames = w.count();
          table.add(l);
        }
      }
    }
  }
  std::printf("%s", table.text("throws and grabs on bosses").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

// Fighter 14's block list, which his block's own air-throw test falls back to, ends in an air
// throw of its own (forward, forward, down and block): typed on the floor from where the fight
// starts, far out of any throw's reach, it takes no one, neither the ordinary fighter nor a boss,
// and the program never stops.
TEST(CensusBossVictims, RodavsBlockRowOutOfReachTakesNoOne) {
  Table table;
  std::vector<i16> victims = {kOrdinary};
  victims.insert(victims.end(), std::begin(kBossVictims), std::end(kBossVictims));
  for (i16 victim : victims) {
    Program game;
    std::string why;
    const std::string pair = "14 on " + std::to_string(victim);
    if (!enter_fight(game, {14, victim}, &why)) {
      ADD_FAILURE() << pair << ": " << why;
      continue;
    }
    for (int i = 0; i < 30; ++i) game.step(0);
    Watch w(game);
    const i32 apart = std::abs(w.last().side[1].x - w.last().side[0].x);
    enter_row(w, 0, {"BL", "R,R,D", 32, "", false, 0, 0});
    w.run_until_settled(400, 30);
    Table::Line l;
    l.name = pair + ": the row typed " + std::to_string(apart) + " px apart on the floor";
    l.started = apart > 120 ? "" : "only " + std::to_string(apart) + " px apart";
    l.hit = w.entered(0, "rodav_air_slam").empty() ? "he was thrown" : "";
    l.ground = w.no_lockup();
    l.view = w.no_lockup().empty() ? w.grounded() : "-";
    l.frames = w.count();
    table.add(l);
  }
  std::printf("%s", table.text("fighter 14's block row out of reach").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Two on two: Vorth (32) throws his idle opponent until his bar is empty, walks up to him as he
// stands beaten, and throws him again as the reserve is brought in. The slam ends on the fighter
// it took: he is let go into the slam, and the reserve takes the slot once it has ended, his
// whole bar kept, never slammed; the beaten fighter is left waiting in no hold, removed again
// (not drawn from the end of Vorth's move to the end of the round, on the floor he stood on).
TEST(CensusBossVictims, ASlamAsTheReserveComesInEndsOnTheFighterItTook) {
  if (!wanted(32)) GTEST_SKIP();
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {32, 3, 5, 7}, &why)) << why;
  for (int i = 0; i < 30; ++i) game.step(0);
  const u32 beaten = game.seen().side[1].proc, body = game.seen().side[1].obj;
  Watch w(game);
  for (int n = 0; n < 8 && w.last().side[1].bar > 0; ++n) {
    walk_within(w, 40, 300);
    w.hold(kLowPunch, 3);
    for (u32 i = 0; i < 260 && w.last().side[1].bar > 0; ++i) w.hold(0, 1);
  }
  ASSERT_EQ(w.last().side[1].bar, 0) << "his bar after Vorth's throws";
  // Up to him while the flow stands him aside; the throw as the reserve's process (id 0x26)
  // starts.
  bool pressed = false, took = false, slam_on_beaten = false;
  std::string faults;
  u32 slot_taken = 0, released = 0;
  i32 stood_y = 0, last_y = 0;
  // Vorth holds on 21 frames past the release; the removal hides him the frame after.
  constexpr u32 kHiddenWithin = 24;
  // The round's game state; the reserve's round runs out of time with both bars full, and the
  // game ends.
  constexpr i16 kFighting = 2;
  for (u32 i = 0; i < 9000 && !(slot_taken && w.last().gstate != kFighting); ++i) {
    const FrameSeen& f = w.last();
    const bool reserve_in = f.side[1].proc != beaten;
    if (reserve_in && !slot_taken) slot_taken = i;
    for (u32 a : f.entered[1])
      if (routine_name(a) == "slammed_by_boss") {
        if (reserve_in)
          faults += "the reserve was slammed at frame " + std::to_string(i) + "; ";
        else if (pressed && !slam_on_beaten) {
          slam_on_beaten = true;
          released = i;
        }
      }
    for (const ObjectSeen& o : f.objects) {
      if (o.addr != body) continue;
      last_y = o.y;
      if (slam_on_beaten && i >= released + kHiddenWithin && !(o.oflags2 & 0x20) &&
          faults.find("drawn") == std::string::npos)
        faults += "the beaten fighter drawn " + std::to_string(i - released) +
                  " frames after the release; ";
    }
    if (reserve_in && f.side[1].bar != 166 && faults.find("bar") == std::string::npos)
      faults += "the reserve's bar " + std::to_string(f.side[1].bar) + " at frame " +
                std::to_string(i) + "; ";
    for (const ProcessSeen& p : f.processes)
      if (pressed && p.addr == beaten && routine_name(p.wake).rfind("flipped_pause", 0) == 0) {
        took = true;
        if (slot_taken && i >= slot_taken + 300 && faults.find("hold") == std::string::npos)
          faults += "the beaten fighter in a hold at frame " + std::to_string(i) + "; ";
      }
    u32 pads = 0;
    if (!pressed && !reserve_in) {
      const bool entering = std::any_of(f.processes.begin(), f.processes.end(),
                                        [](const ProcessSeen& p) { return p.id == 0x26; });
      const i32 apart = std::abs(f.side[1].x - f.side[0].x);
      if (entering && apart <= 56) {
        pressed = true;
        stood_y = f.side[1].y;
        w.hold(kLowPunch, 3);
        continue;
      }
      if (apart > 40) pads = f.side[1].x > f.side[0].x ? kRight : kLeft;
    }
    w.hold(pads, 1);
  }
  EXPECT_TRUE(pressed) << "Vorth pressed his throw as the reserve came in";
  EXPECT_TRUE(took) << "the beaten fighter taken into the hold";
  EXPECT_TRUE(slam_on_beaten) << "the beaten fighter let go into the slam";
  EXPECT_NE(slot_taken, 0u) << "the reserve took the slot";
  EXPECT_NE(w.last().gstate, kFighting) << "the round ended";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(last_y, stood_y) << "the beaten fighter's place";
  EXPECT_EQ(w.no_lockup(), "");
  EXPECT_EQ(w.below_ground(), "");
}

}  // namespace
}  // namespace vz::census
