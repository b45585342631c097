// Two fighters for the projectile moves of the spear, the copies, the steered victim, the old
// forms and the arcing shot: player 1 throws a zap row, the strike checks (flown, tested and
// boxed) answer from a script by call number, and a frame copies the recorded x speeds into the
// fighters' objects as the push-apart process does in a fight.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/specials/projectiles.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"

namespace vz::test {

struct ZapAnswers {
  i32 connect_from = -1;  // the flown check (0-based call) from which on it connects; -1 never
  i32 box_from = -1;      // the same for the boxed checks
  bool blocked = false;
  u32 checks = 0, boxes = 0, tests = 0;
  std::vector<u32> box_words;  // reach : width word of each boxed check
};
ZapAnswers& zap_answers();

VZ_DECLARE(zap_duel_check);
VZ_DECLARE(zap_duel_box);
VZ_DECLARE(zap_duel_test);
VZ_DECLARE(zap_duel_thrower);
extern u32 zap_duel_row;
extern bool zap_duel_returned;

class ZapDuel : public DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void TearDown() override {
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    substitute_routine(a_strike_check_box, a_strike_check_box);
    substitute_routine(a_strike_check_a0_test, a_strike_check_a0_test);
    DuelTest::TearDown();
  }
  static void fresh() {
    reset_duel();
    projectile_kinds();
    zap_answers() = {};
    zap_duel_returned = false;
    substitute_routine(a_strike_check_a0, a_zap_duel_check);
    substitute_routine(a_strike_check_box, a_zap_duel_box);
    substitute_routine(a_strike_check_a0_test, a_zap_duel_test);
    tick.set(1000);
    f_start.set(1);
  }
  // Player 1 (character `ch`) throws `row` at player 2 (character `his`), `gap` px away.
  static void throw_row(u32 row, i16 ch, i16 his = 5, i32 gap = 200) {
    od(0).ochar = ch;
    od(1).ochar = his;
    set_obj_x(od(1), obj_x(od(0)) + gap);
    zap_duel_row = row;
    zap_duel_returned = false;
    run_at(0, a_zap_duel_thrower);
  }
  static void fight_frame() {
    od(0).oxvel = p1_xvel.get();
    od(1).oxvel = p2_xvel.get();
    frame();
  }
  static void fight_frames(u32 n) {
    for (u32 k = 0; k < n; ++k) fight_frame();
  }
  static u32 projectile() { return find_id(kProjIdP1); }
  static u32 picture() {
    const u32 q = projectile();
    return q ? proc(q).pa8 : 0;
  }
  // Frames until player 1's first projectile process exists (at most `limit`).
  static u32 until_projectile(u32 limit = 80) {
    for (u32 n = 0; n < limit; ++n) {
      if (projectile()) return n;
      fight_frame();
    }
    return limit;
  }
  static std::string wake_of(u32 side) { return code_name(proc(p(side)).pwake); }
  static bool parked(u32 side) { return wake_of(side).rfind("wait_forever", 0) == 0; }
  static bool in_stance(u32 side) { return wake_of(side).rfind("joy_entry", 0) == 0; }
  static u32 objects_with_id(u16 id) {
    u32 n = 0;
    for (u32 o = objlst.get(); o; o = obj(o).olink) n += static_cast<u16>(obj(o).oid) == id;
    return n;
  }
};

}  // namespace vz::test
