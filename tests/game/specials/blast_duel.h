// Two fighters for the blast, rocket and bomb moves: one throws a zap row, the strike checks are
// scripted (a check connects when the picture comes within `range` of the victim, or on the
// `hit_box`th boxed check) and every check is recorded. The routines live in blasts_test.cpp.
#pragma once

#include <cstdlib>
#include <vector>

#include "game/fighters/strike_check.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/specials/projectiles.h"
#include "tests/support/duel_fixture.h"

namespace vz::blast_duel {

struct Check {
  char kind;  // 'a' the applying check, 'b' the boxed one
  u32 strike, box, size;
  i32 x, y;
  u16 victim_ch;
  u32 shape;  // the tested picture's
};
struct Checks {
  i32 range = -1;    // connects when |picture x - victim x| <= range; -1 never
  i32 hit_box = -1;  // the boxed check (counted from 1) that connects; -1 none
  bool blocked = false;
  std::vector<Check> calls;
};
Checks& checks();
extern u32 thrown_row;
extern bool thrower_back;

VZ_DECLARE(blast_duel_check);
VZ_DECLARE(blast_duel_box);
VZ_DECLARE(blast_duel_thrower);

class BlastDuel : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
    substitute_routine(a_strike_check_a0, a_blast_duel_check);
    substitute_routine(a_strike_check_box, a_blast_duel_box);
  }
  void TearDown() override {
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    substitute_routine(a_strike_check_box, a_strike_check_box);
    DuelTest::TearDown();
  }
  static void fresh() {
    reset_duel();
    projectile_kinds();
    checks() = {};
    thrower_back = false;
    tick.set(1000);
    f_start.set(1);
  }
  // Fighter `i` (character `ch`) throws `row` with the other `gap` pixels in front of him.
  static void throw_row(u32 row, i16 ch, i32 gap, u32 i = 0) {
    od(i).ochar = ch;
    set_obj_x(od(1 - i), obj_x(od(i)) + (i ? -gap : gap));
    thrown_row = row;
    run_at(i, a_blast_duel_thrower);
  }
  static u32 first_of(std::initializer_list<u16> ids) {
    for (const u16 id : ids)
      if (const u32 q = find_id(id)) return q;
    return 0;
  }
  static u32 boxes() {
    u32 n = 0;
    for (const Check& c : checks().calls) n += c.kind == 'b';
    return n;
  }
  static u32 applied() {
    u32 n = 0;
    for (const Check& c : checks().calls) n += c.kind == 'a';
    return n;
  }
  // Frames until the thrower is back (at most `limit`).
  static u32 until_back(u32 limit = 400) {
    u32 n = 0;
    while (!thrower_back && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
};

}  // namespace vz::blast_duel
