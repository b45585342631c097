// Projectiles on two fighters: the dispatch of every zap number, the picture and process a throw
// makes, the flight tick by tick with its off-screen, reflection, protection and hit tests, the
// straight rows and the bosses' fireballs by their numbers, and full pools. The strike check is
// scripted: a strike connects when the projectile's x comes within a set distance of the victim.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "game/data/vars.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/specials/conditions.h"
#include "game/specials/projectiles.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace zap_test {

// What the scripted strike check answers and saw.
struct StrikeCall {
  char kind;  // 'a' the applying check, 't' the test, 'b' the box
  u32 strike, victim;
  i32 x;
};
struct Strikes {
  i32 range = -1;  // connects when |picture x - victim x| <= range; -1 never
  bool blocked = false;
  std::vector<StrikeCall> calls;
};
Strikes& strikes() {
  static Strikes s;
  return s;
}

// Expects the projectile's process in rA13, its picture in rA8 and the strike number in rA0. The
// victim comes from the process's popp_obj, so a reflected projectile is measured against its new
// target. Each call is logged before it is judged, so misses are in the log too.
void answer(char kind) {
  Strikes& s = strikes();
  const u32 victim = fighter(rA13).popp_obj;
  s.calls.push_back({kind, rA0, victim, obj_x(obj(rA8))});
  // The victim is tested for 0 before its object is read. With the fighters 300 px apart, a range
  // of 1000 makes the very next check connect; that is how the tests choose the tick of contact.
  const bool near =
      s.range >= 0 && victim && std::abs(obj_x(obj(rA8)) - obj_x(obj(victim))) <= s.range;
  rC = near ? 1 : 0;
  // A block is reported only on a connection, and not for the plain test 't', which answers
  // through rC alone.
  rB2 = near && s.blocked && kind != 't' ? 1 : 0;
}

VZ_ROUTINE(zap_test_check) {
  VZ_BEGIN(zap_test_check);
  answer('a');
  VZ_END;
}
VZ_ROUTINE(zap_test_check_test) {
  VZ_BEGIN(zap_test_check_test);
  answer('t');
  VZ_END;
}
VZ_ROUTINE(zap_test_check_box) {
  VZ_BEGIN(zap_test_check_box);
  answer('b');
  VZ_END;
}

// Where the explosion effect (5) was asked for.
struct Burst {
  bool started = false;
  i32 x = 0, y = 0;
} burst;
VZ_ROUTINE(zap_test_burst) {
  VZ_BEGIN(zap_test_burst);
  // The effect's position arrives in rA10 and rA11; it is copied here because the process ends on
  // the next line.
  burst = {true, static_cast<i32>(rA10), static_cast<i32>(rA11)};
  VZ_SUCIDE;
}

u32 zap_arg = 0;
bool zap_returned = false;
// Player 1's process: do_zap with the row, then it parks.
VZ_ROUTINE(zap_test_thrower) {
  VZ_BEGIN(zap_test_thrower);
  rA0 = zap_arg;
  // The flag after this call is set only if do_zap comes back to its caller. A row that leaves
  // through reaction_exit drops this caller, so `zap_returned` stays false and the tests have to
  // look at the stance instead.
  VZ_JSRP(a_do_zap);
  zap_returned = true;
  VZ_JUMP(a_wait_forever);
}

class Zaps : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    projectile_kinds();
    strikes() = {};
    zap_returned = false;
    // The substitutions outlast a single test, so TearDown has to undo each of them.
    substitute_routine(a_strike_check_a0, a_zap_test_check);
    substitute_routine(a_strike_check_a0_test, a_zap_test_check_test);
    substitute_routine(a_strike_check_box, a_zap_test_check_box);
    tick.set(1000);
    f_start.set(1);
  }
  void TearDown() override {
    // Substituting a routine with itself puts the real one back. A check added to SetUp needs its
    // line here as well, or later tests would get scripted answers.
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    substitute_routine(a_strike_check_a0_test, a_strike_check_a0_test);
    substitute_routine(a_strike_check_box, a_strike_check_box);
    DuelTest::TearDown();
  }
  // Fighter `side` is character `ch`; the two stand `gap` px apart facing each other.
  static void cast(u32 side, i16 ch) { od(side).ochar = ch; }
  // Only side 1 is moved, relative to where side 0 stands now. Moving side 0 afterwards changes
  // the gap, which is why tests that place side 0 themselves set both positions.
  static void apart(i32 gap) { set_obj_x(od(1), obj_x(od(0)) + gap); }
  void throw_row(u32 row) {
    // The row is stored first because the thrower reads `zap_arg` only when its process runs, not
    // when it is pointed at the routine.
    zap_arg = row;
    run_at(0, a_zap_test_thrower);
  }
  static u32 projectile() { return find_id(kProjIdP1); }
  // Answers 0 once the projectile's process is gone, so tests keep the number in a local while it
  // still lives.
  static u32 picture() {
    const u32 p = projectile();
    return p ? proc(p).pa8 : 0;
  }
  // Frames until the thrower's first projectile exists (at most `limit`).
  static u32 until_projectile(u32 limit = 60) {
    // The look comes before the frame, so 0 means the projectile was already there. Running out
    // answers `limit` itself, hence the ASSERT_LT against the same number in the callers.
    for (u32 n = 0; n < limit; ++n) {
      if (projectile()) return n;
      frame();
    }
    return limit;
  }
  // Back in the stance loop (the human's; the computer's is a stand-in of its own).
  static bool in_stance(u32 side) {
    // Searching backwards from position 0 makes this a prefix test: any wake point whose name
    // begins with joy_entry counts, wherever in the loop he sleeps.
    return code_name(proc(p(side)).pwake).rfind("joy_entry", 0) == 0;
  }
  // Walks the free list to its 0 link. Comparing two counts shows whether a test has lost an
  // object record.
  static u32 free_objects() {
    u32 n = 0;
    for (u32 o = ofree.get(); o; o = obj(o).olink) ++n;
    return n;
  }
  static u32 free_processes() {
    u32 n = 0;
    for (u32 p = free_list.get(); p; p = proc(p).plink) ++n;
    return n;
  }
  // Finds the row that character `ch` has for strike `n`. The lookup takes the character from the
  // object in rA8 and the number in rA0, so an object is borrowed to carry `ch`. Both registers
  // are put back because the test code and the game routines share them.
  static u32 strike_row(i16 ch, u32 n) {
    const u32 s8 = rA8, s0 = rA0;
    rA8 = obj_take();
    obj(rA8).ochar = ch;
    rA0 = n;
    call(a_get_char_stk);
    const u32 row = rA0;
    obj_free(rA8);
    rA8 = s8, rA0 = s0;
    return row;
  }
};

// ---- dispatch ----

TEST_F(Zaps, EveryZapNumberReachesARoutineAndReturnsTheThrowerToNormal) {
  std::size_t sampled = 0;
  struct Who {
    u32 row;
    i16 ch;
  };
  // The built rows with their own fighters; every other row with a common fighter.
  const Who own[] = {{0, 0},   {1, 1},   {2, 2},   {3, 2},   {4, 3},   {5, 4},   {6, 4},   {7, 4},
                     {17, 10}, {27, 6},  {28, 10}, {29, 25}, {32, 15}, {33, 16}, {34, 19}, {35, 19},
                     {37, 16}, {38, 16}, {39, 16}, {40, 19}, {31, 24}, {41, 17}, {44, 20}, {46, 29},
                     {56, 6},  {47, 30}, {60, 36}, {8, 4},   {9, 7},   {10, 7},  {11, 8},  {12, 4},
                     {14, 9},  {15, 8},  {16, 8},  {18, 12}, {19, 12}, {20, 12}, {21, 12}, {22, 13},
                     {23, 13}, {24, 11}, {25, 5},  {26, 5},  {42, 21}, {43, 21}, {57, 7},  {61, 5},
                     {62, 5},  {30, 14}, {36, 18}, {45, 28}, {48, 23}, {49, 23}, {50, 26}, {51, 31},
                     {52, 31}, {53, 33}, {54, 34}, {55, 35}, {58, 28}, {59, 34}};
  // A skipped row still advances `sampled`, so the sampling goes by position in the table.
  for (u32 row = 0; row < kZapRows; ++row) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE("row " + std::to_string(row) + " " + zap_row_name(row));
    reset_duel();
    projectile_kinds();
    f_start.set(1);
    zap_returned = false;
    // The fallback for a row that `own` does not list: row 13 is thrown by character 3, while row
    // 17 finds its entry and is thrown by character 10.
    i16 ch = 3;
    for (const Who& w : own)
      if (w.row == row) ch = w.ch;
    cast(0, ch);
    apart(150);
    throw_row(row);
    u32 n = 0;
    // Drelmo's move ends in reaction_exit of its own: the thrower is back in his stance.
    while (!zap_returned && !in_stance(0) && n < 400) {
      frame();
      ++n;
    }
    // The loop gives up at 400 frames, so reaching 400 means the thrower neither returned nor got
    // back to his stance.
    EXPECT_LT(n, 400u);
    EXPECT_NE(code_name(zap_table.get(row)), "") << "row routine";
  }
}

TEST_F(Zaps, ANumberOutsideTheTableReturnsTheFighterToNormal) {
  // 63 and 64 lie just past the end of the table. 0xFFFFFFFF is -1 when read as signed, so a
  // signed comparison with the upper bound alone would let it through.
  for (u32 row : {63u, 64u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(row);
    reset_duel();
    f_start.set(1);
    zap_returned = false;
    throw_row(row);
    frames(3);
    EXPECT_FALSE(zap_returned) << "reaction_exit drops the caller";
    EXPECT_TRUE(in_stance(0)) << code_name(proc(p(0)).pwake);
    EXPECT_EQ(count_id(kProjIdP1), 0u);
  }
}

// ---- Tavro's row: the pattern ----

TEST_F(Zaps, TavroThrowsAPictureThatFliesEightPixelsATickAndBurstsOnContact) {
  cast(0, 0);
  apart(300);
  throw_row(0);
  frame();
  EXPECT_EQ(fd(0).paction, 0x01);
  const u32 made = until_projectile();
  ASSERT_LT(made, 60u);
  const u32 pic = picture(), pp = projectile();
  EXPECT_EQ(obj(pic).oid, static_cast<i16>(kProjIdP1));
  EXPECT_EQ(obj(pic).ozval, 0x51);
  EXPECT_EQ(obj(pic).ochar, 0);
  // While the picture flies, ograv holds the number of its keeper process rather than a gravity.
  // It is read now because the picture is gone by the time the keeper's end is checked.
  const u32 keeper = static_cast<u32>(obj(pic).ograv);
  ASSERT_TRUE(is_active_process(keeper));
  EXPECT_EQ(proc(keeper).procid, static_cast<i16>(kMultiKeeperId));
  EXPECT_EQ(+fd(0).pslave, 0u) << "the picture is the projectile's now";
  EXPECT_EQ(+proj(pp).popp_obj, o(1));
  EXPECT_EQ(+proj(pp).popp_proc, p(1));
  frame();  // it first flies
  // Speeds are 16.16 fixed point: 0x80000 is 8 px a tick, which the positions sampled below
  // confirm.
  EXPECT_EQ(obj(pic).oxvel, 0x80000);
  EXPECT_EQ(proj(pp).pstrike_row, strike_row(0, 0x15));
  EXPECT_EQ(proj(pp).panirate, 1);
  // One step a tick.
  std::vector<i32> xs;
  for (int k = 0; k < 4; ++k) {
    xs.push_back(obj_x(obj(pic)));
    frame();
  }
  for (size_t k = 1; k < xs.size(); ++k) EXPECT_EQ(xs[k] - xs[k - 1], 8);
  EXPECT_EQ(fd(0).paction, 0x604);
  // He is reached: the picture stops 13 px on, the process takes 0x500 and plays its burst.
  strikes().range = 1000;
  const i32 before = obj_x(obj(pic));
  frame();
  EXPECT_EQ(proj(pp).paction, 0x500);
  EXPECT_EQ(obj(pic).oxvel, 0);
  EXPECT_EQ(obj_x(obj(pic)), before + 13);
  EXPECT_EQ(strikes().calls.back().kind, 'a');
  EXPECT_EQ(strikes().calls.back().strike, 0x15u);
  frames(20);
  EXPECT_EQ(projectile(), 0u);
  EXPECT_FALSE(is_active_process(keeper));
  // The thrower recovers 0x18 ticks after the release and returns, stamped.
  frames(20);
  EXPECT_TRUE(zap_returned);
  // get_tsl takes the fighter's object in rA8 and the address of the stamp in rA0, and answers the
  // elapsed ticks in rA1.
  rA8 = o(0);
  rA0 = l_zap.addr();
  get_tsl();
  EXPECT_LT(rA1, 60u) << "stamped at the release";
}

TEST_F(Zaps, AtPointBlankRangeTheProjectileNeverFlies) {
  for (const i16 ch : {0, 36}) {
    SCOPED_TRACE(ch);
    reset_duel();
    projectile_kinds();
    strikes() = {};
    f_start.set(1);
    cast(0, ch);
    apart(60);
    // Set before the throw, so that the first check made at the thrower's side already connects.
    // Set after the launch, it would test an ordinary hit in flight instead.
    strikes().range = 1000;
    throw_row(ch == 0 ? 0 : 60);
    ASSERT_LT(until_projectile(), 60u);
    // It made its test as soon as it was made, where the thrower stands.
    const u32 pic = picture(), pp = projectile();
    const i32 x0 = obj_x(od(0)), y0 = obj_y(od(0));
    ASSERT_FALSE(strikes().calls.empty());
    // The first call has to be the box check 'b'; a projectile already in flight asks 'a' or 't'.
    EXPECT_EQ(strikes().calls.front().kind, 'b');
    EXPECT_EQ(strikes().calls.front().strike, ch == 0 ? 0x15u : 0x11u);
    EXPECT_EQ(obj_x(obj(pic)), x0 + 56);
    EXPECT_EQ(obj_y(obj(pic)), y0 + 32);
    EXPECT_EQ(proj(pp).paction, 0x500);
    EXPECT_EQ(obj(pic).oxvel, 0);
  }
}

// ---- flight ----

TEST_F(Zaps, OnScreenByXSpeedAndWidth) {
  // Only the edge the picture moves towards counts, and zero speed is treated as moving right.
  // Going right it is off from 400 px past the left of the view: 500 is off with left 100 but on
  // with left 101. Going left it may pass that edge by 50 px, the width of 40 texels, so -50 is on
  // and -51 off, while 1000 still counts as on.
  struct Case {
    i32 xvel, x, left;
    i16 width;
    bool on;
  } const cases[] = {
      {0x80000, 399, 0, 40, true},    {0x80000, 400, 0, 40, false},  {0x80000, 499, 100, 40, true},
      {0x80000, 500, 100, 40, false}, {0x80000, 500, 101, 40, true}, {0, 399, 0, 40, true},
      {0, 400, 0, 40, false},         {0, -500, 0, 40, true},        {-0x80000, -50, 0, 40, true},
      {-0x80000, -51, 0, 40, false},  {-0x80000, 50, 100, 40, true}, {-0x80000, 49, 100, 40, false},
      {-0x80000, 1000, 0, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xvel) + " x " + std::to_string(c.x) + " left " +
                 std::to_string(c.left));
    rA8 = obj_take();
    obj(rA8).oxvel = c.xvel;
    set_obj_x(obj(rA8), c.x);
    obj(rA8).osizex = c.width;
    // The view's left edge is kept in 16.16 fixed point, so whole pixels go in the upper half.
    worldtlx.set(c.left << 16);
    proj_onscreen_test();
    EXPECT_EQ(rC, c.on ? 1u : 0u);
    obj_free(rA8);
  }
}

TEST_F(Zaps, APictureThatLeavesTheScreenGoesWithoutItsContactRoutine) {
  cast(0, 0);
  apart(1000);  // beyond the right edge
  set_obj_x(od(0), 300);
  set_obj_x(od(1), 1300);
  throw_row(0);
  ASSERT_LT(until_projectile(), 60u);
  const u32 pp = projectile(), keeper = static_cast<u32>(obj(picture()).ograv);
  // Counted while the picture is in use, so a clean ending shows exactly one more free object.
  const u32 objects = free_objects();
  u32 n = 0;
  while (projectile() && n++ < 40) {
    EXPECT_NE(proj(pp).paction, 0x500);
    frame();
  }
  EXPECT_EQ(projectile(), 0u);
  EXPECT_FALSE(is_active_process(keeper));
  EXPECT_EQ(free_objects(), objects + 1) << "the picture is back in the pool";
}

TEST_F(Zaps, TheDisplayPassNeverTakesAPicturesOgravForGravity) {
  cast(0, 0);
  apart(300);
  throw_row(0);
  ASSERT_LT(until_projectile(), 60u);
  const u32 pic = picture();
  // ograv must be non-zero for this test to mean anything: a display pass that added it to the
  // speed would then change oyvel within the five ticks.
  ASSERT_NE(obj(pic).ograv, 0);
  for (int k = 0; k < 5; ++k) {
    frame();
    EXPECT_EQ(obj(pic).oyvel, 0) << "tick " << k;
  }
}

TEST_F(Zaps, AReflectingOpponentTurnsItBackKeepingSpeedRateStrikeAndTickRoutine) {
  // Character 24 reflects whatever he is doing, even in reaction 0x503. Character 5 reflects only
  // in action 0x402, and in 0x303 he is hit like anyone else.
  struct Case {
    const char* what;
    i16 ch, action;
    bool reflects;
  } const cases[] = {
      {"the reflecting boss, standing", 24, 0x303, true},
      {"the reflecting boss, in a reaction", 24, 0x503, true},
      {"in the reflecting stance", 5, 0x402, true},
      {"someone else", 5, 0x303, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_duel();
    projectile_kinds();
    strikes() = {};
    f_start.set(1);
    cast(0, 0);
    cast(1, c.ch);
    apart(300);
    throw_row(0);
    ASSERT_LT(until_projectile(), 80u);
    const u32 pp = projectile(), pic = picture();
    frame();
    // A routine called every tick of the flight (Drelmo's fall), to see it kept.
    proj(pp).ptickrtn = code_address_named("drelmo_zap_arc");
    const u32 routine = proj(pp).ptickrtn, row = proj(pp).pstrike_row;
    const i16 rate = proj(pp).panirate;
    // If this were 0, the later check that the routine was kept would prove nothing.
    ASSERT_NE(routine, 0u);
    fd(1).paction = c.action;
    strikes().range = 1000;
    frame();
    if (!c.reflects) {
      EXPECT_EQ(proj(pp).paction, 0x500);
      continue;
    }
    EXPECT_EQ(strikes().calls.back().kind, 't');
    EXPECT_EQ(obj(pic).oxvel, -0x80000);
    EXPECT_TRUE(obj(pic).oflags & kFlipX);
    EXPECT_EQ(proj(pp).panirate, rate);
    EXPECT_EQ(+proj(pp).ptickrtn, routine);
    EXPECT_EQ(proj(pp).pstrike_row, row);
    EXPECT_EQ(+proj(pp).popp_obj, o(0)) << "the thrower is the target now";
    EXPECT_EQ(+proj(pp).popp_proc, p(0));
    // Now it strikes its own thrower.
    const size_t before = strikes().calls.size();
    frame();
    ASSERT_GT(strikes().calls.size(), before);
    EXPECT_EQ(strikes().calls[before].victim, o(0));
    EXPECT_EQ(strikes().calls[before].kind, 'a');
  }
}

TEST_F(Zaps, AThrowerWhoAlsoReflectsSendsItBackAgain) {
  cast(0, 0);
  cast(1, 5);
  apart(300);
  throw_row(0);
  ASSERT_LT(until_projectile(), 60u);
  const u32 pp = projectile(), pic = picture();
  frame();
  run_at(0, a_wait_forever);  // the thrower stands where he is, in the reflecting stance
  fd(1).paction = kActReflect;
  fd(0).paction = kActReflect;
  // Both fighters are always in reach, so each frame makes one turn: first towards player 1 with a
  // negative speed, then back to player 2 with a positive one. An action still at 0 shows that
  // neither pass counted as a hit.
  strikes().range = 1000;
  frame();
  EXPECT_EQ(+proj(pp).popp_obj, o(0));
  EXPECT_LT(obj(pic).oxvel, 0);
  frame();
  EXPECT_EQ(+proj(pp).popp_obj, o(1));
  EXPECT_GT(obj(pic).oxvel, 0);
  EXPECT_EQ(proj(pp).paction, 0);
}

TEST_F(Zaps, ReflectionGeometryInBothFacings) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    rA13 = p(0);
    rA8 = obj_take();
    DispObj& d = obj(rA8);
    set_obj_x(d, 200);
    d.osizex = 40;
    d.oanioffx = 10;
    d.oflags = mirrored ? kFlipX : 0;
    // A projectile process aimed at player 2.
    const u32 pic = rA8;
    rA13 = active.addr();
    rA1 = kProjIdP1;
    rA7 = a_wait_forever;
    getprc();
    rA13 = rA0;
    // rA8 and rA13 are set again after getprc because proj_reflect works on whatever picture and
    // process they hold.
    rA8 = pic;
    proj(rA13).popp_obj = o(1);
    proj(rA13).popp_proc = p(1);
    proj_reflect();
    EXPECT_NE(static_cast<bool>(obj(rA8).oflags & kFlipX), mirrored);
    EXPECT_EQ(+proj(rA13).popp_obj, o(0));
    // 40 texels are 50 px, the anchor 10 texels in: the edges 12 and 38 px from x. The leading
    // edge moves 76 px; the picture steps 50 - 76 px in its new facing.
    EXPECT_EQ(obj_x(d), mirrored ? 174 : 226);
    obj_free(pic);
  }
}

TEST_F(Zaps, TheProtectedFighterLetsItFlyThrough) {
  cast(0, 0);
  cast(1, kProtectedFighter);
  apart(200);
  // Her protection process, holding her object.
  rA13 = active.addr();
  rA1 = kProtectionProcId;
  rA7 = a_wait_forever;
  rA8 = o(1);
  getprc();
  const u32 guard = rA0;
  throw_row(0);
  strikes().range = 1000;
  ASSERT_LT(until_projectile(), 60u);
  const u32 pp = projectile();
  frames(10);
  // The scripted check logs misses as well and would connect at this range, so an empty log proves
  // that the protection is tested before any strike check.
  EXPECT_TRUE(strikes().calls.empty()) << "no strike is even asked";
  EXPECT_NE(proj(pp).paction, 0x500);
  // Without it she is struck.
  rA0 = guard;
  kill();
  frame();
  EXPECT_EQ(proj(pp).paction, 0x500);
}

TEST_F(Zaps, TheBoxedTestNeverConnectsWithTheReflectingBoss) {
  for (const i16 ch : {24, 5}) {
    rA13 = p(0);
    rA8 = o(0);
    cast(1, ch);
    strikes() = {};
    // The scripted check would connect with either character, so a 0 for character 24 can only
    // come from proj_box_check itself.
    strikes().range = 1000;
    rA0 = 0x15;
    rA1 = 0x30060;
    rA2 = 0x220044;
    proj_box_check();
    EXPECT_EQ(rC, ch == 24 ? 0u : 1u) << ch;
  }
}

TEST_F(Zaps, TheProcessIdIsTheThrowersSideOnly) {
  cast(0, 0);
  cast(1, 0);
  apart(300);
  throw_row(0);
  ASSERT_LT(until_projectile(), 60u);
  // Another before the first is gone, and player 2 throws too.
  throw_row(0);
  // Player 2's process reads the same `zap_arg`, so it throws row 0 too, but its projectile
  // carries the other side's id.
  repoint(p(1), a_zap_test_thrower);
  frames(12);
  EXPECT_EQ(count_id(kProjIdP1), 2u);
  EXPECT_EQ(count_id(kProjIdP2), 1u);
}

// ---- the rows ----

TEST_F(Zaps, EachStraightRowFliesAtItsSpeedWithItsStrike) {
  // Speeds are 16.16, so 0xA0000 is 10 px a tick and 0xB0000 is 11. An `end_action` of 0 means the
  // final action is not checked. Row 47 appears twice because two characters throw it.
  struct Case {
    u32 row;
    i16 ch;
    i32 speed;
    u32 strike;
    i16 throw_action, end_action;
  } const cases[] = {
      {0, 0, 0x80000, 0x15, 0x01, 0},      {60, 36, 0x80000, 0x11, 0x01, 0},
      {47, 30, 0xA0000, 6, 0x03, 0x03},    {47, 32, 0xA0000, 6, 0x03, 0x03},
      {46, 29, 0xA0000, 0x17, 0x29, 0x29}, {44, 20, 0xA0000, 0x19, 0x27, 0},
      {41, 17, 0xB0000, 0x17, 0x24, 0},    {29, 25, 0xA0000, 4, 0x0E, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + ", character " + std::to_string(c.ch));
    reset_duel();
    projectile_kinds();
    strikes() = {};
    f_start.set(1);
    zap_returned = false;
    cast(0, c.ch);
    apart(350);
    set_obj_x(od(0), 100);
    set_obj_x(od(1), 450);
    throw_row(c.row);
    frame();
    EXPECT_EQ(fd(0).paction, c.throw_action);
    ASSERT_LT(until_projectile(), 80u);
    const u32 pp = projectile();
    // Its close tests and launch done, it flies.
    u32 n = 0;
    while (obj(picture()).oxvel == 0 && n++ < 12) frame();
    EXPECT_EQ(obj(picture()).oxvel, c.speed);
    frame();
    // The row is looked up for the character who throws, since the same strike number can lead to
    // a different row for another character.
    EXPECT_EQ(proj(pp).pstrike_row, strike_row(c.ch, c.strike));
    n = 0;
    while (!zap_returned && n++ < 200) frame();
    EXPECT_TRUE(zap_returned);
    if (c.end_action) {
      EXPECT_EQ(fd(0).paction, c.end_action);
    }
  }
}

TEST_F(Zaps, TulvekHurriesAgainstAFallingOpponent) {
  for (const bool falling : {false, true}) {
    SCOPED_TRACE(falling);
    reset_duel();
    projectile_kinds();
    f_start.set(1);
    cast(0, 20);
    apart(300);
    fd(1).paction = falling ? 0x507 : 0x303;
    throw_row(44);
    const u32 made = until_projectile();
    // Three frames take 3 * 2 = 6 or 3 * 4 = 12 ticks, and the projectile is seen one frame later:
    // 7 or 13.
    EXPECT_EQ(made, falling ? 7u : 13u) << "three frames at 2 or 4 ticks";
    frame();
    EXPECT_EQ(obj(picture()).oxvel, falling ? 0xD0000 : 0xA0000);
  }
}

TEST_F(Zaps, ZophiraThrownInTheAirDropsToTheFloor) {
  cast(0, 17);
  apart(300);
  // Heights grow downwards, so this is 80 px above the floor. It has to be set before the throw:
  // the row then shows action 0x25, where the same row thrown from the ground shows 0x24.
  set_obj_y(od(0), kGround - 80);
  throw_row(41);
  frame();
  EXPECT_EQ(fd(0).paction, 0x25);
  ASSERT_LT(until_projectile(), 40u);
  u32 n = 0;
  while (!zap_returned && n++ < 100) frame();
  EXPECT_TRUE(zap_returned) << "landed and back";
  EXPECT_EQ(obj_y(od(0)), kGround);
}

TEST_F(Zaps, TheSubBossesBurstsSitApartByNinetySixPixels) {
  i32 ys[2] = {};
  for (const i16 ch : {30, 32}) {
    reset_duel();
    projectile_kinds();
    strikes() = {};
    f_start.set(1);
    cast(0, ch);
    apart(300);
    throw_row(47);
    ASSERT_LT(until_projectile(), 60u);
    const u32 pic = picture();
    frames(3);
    strikes().range = 1000;
    const i32 y = obj_y(obj(pic));
    frame();
    // `ch == 32` is 0 or 1 and picks the slot: character 30 fills ys[0] and character 32 fills
    // ys[1]. The difference is the jump made in the one frame of contact.
    ys[ch == 32] = obj_y(obj(pic)) - y;
  }
  EXPECT_EQ(ys[0], 0) << "Wepuru's burst keeps the shot's height";
  EXPECT_EQ(ys[1], 96) << "Vorth's sits 96 px lower";
}

TEST_F(Zaps, DrelmosFireballFallsOnAnArcAndTheHumanBossWaits) {
  for (const bool human : {true, false}) {
    SCOPED_TRACE(human);
    reset_duel();
    projectile_kinds();
    f_start.set(1);
    cast(0, 24);
    apart(380);
    fd(0).pflags = human ? kFlagHuman : 0;
    throw_row(31);
    ASSERT_LT(until_projectile(), 60u);
    const u32 pic = picture();
    frame();
    std::vector<i32> v;
    for (int k = 0; k < 4; ++k) {
      v.push_back(obj(pic).oyvel);
      frame();
    }
    // 0x5000 is 5/16 px a tick gained on every tick, and positive means downwards, so the path
    // bends towards the floor.
    for (size_t k = 1; k < v.size(); ++k) EXPECT_EQ(v[k] - v[k - 1], 0x5000);
    rA8 = o(0);
    rA0 = l_zap.addr();
    get_tsl();
    EXPECT_LT(rA1, 10u) << "stamped at the release";
    // The thrower: the rest of his animation, then 32 ticks at 0x604 when human.
    u32 released = 0;
    for (u32 n = 0; n < 100; ++n) {
      // Adds 1 for each frame spent in action 0x604. The computer's boss must not show it in any
      // of the 100 frames.
      released += fd(0).paction == 0x604;
      frame();
    }
    if (human) {
      EXPECT_GE(released, 32u);
    } else {
      EXPECT_EQ(released, 0u);
    }
  }
}

TEST_F(Zaps, TheFinalBossesBurstIsNinetySixPixelsAheadBlockedOrNot) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    reset_duel();
    projectile_kinds();
    strikes() = {};
    f_start.set(1);
    cast(0, 25);
    apart(300);
    throw_row(29);
    ASSERT_LT(until_projectile(), 60u);
    const u32 pic = picture();
    frame();
    strikes().range = 1000;
    strikes().blocked = blocked;
    const i32 x = obj_x(obj(pic));
    burst = {};
    substitute_routine(a_fx_small_explosion, a_zap_test_burst);
    frame();
    // Put back before the assertions: a failing ASSERT leaves the test at once, and TearDown
    // restores only the strike checks.
    substitute_routine(a_fx_small_explosion, a_fx_small_explosion);
    ASSERT_TRUE(burst.started);
    EXPECT_EQ(burst.x, x + 96);
    EXPECT_EQ(burst.y, obj_y(obj(pic)) + 64);
    EXPECT_EQ(obj_x(obj(pic)), x) << "the picture stays where it struck";
  }
}

// ---- pools ----

TEST_F(Zaps, AFullPoolFiresNothingAndLeaksNothing) {
  for (const bool objects : {false, true}) {
    SCOPED_TRACE(objects ? "object pool" : "process pool");
    reset_duel();
    projectile_kinds();
    f_start.set(1);
    cast(0, 0);
    apart(300);
    throw_row(0);
    frames(3);  // the thrower has slept past his first frame
    // Taken once the throw is under way, so whatever the thrower already holds is part of the
    // baseline.
    const u32 objects0 = free_objects(), processes0 = free_processes();
    // The pool runs dry just before the picture is made.
    std::vector<u32> held;
    if (objects) {
      while (u32 o = obj_take()) held.push_back(o);
    } else {
      rA13 = active.addr();
      for (;;) {
        rA1 = 0x7777;
        rA7 = a_wait_forever;
        getprc();
        // getprc answers 0 in rA0 when no process is left, and that ends the filling.
        if (!rA0) break;
        held.push_back(rA0);
      }
    }
    frames(60);
    EXPECT_EQ(count_id(kProjIdP1), 0u);
    EXPECT_EQ(count_id(kMultiKeeperId), 0u);
    EXPECT_EQ(+fd(0).pslave, 0u);
    EXPECT_TRUE(zap_returned) << "he recovers as usual";
    // The hoarded records go back first; only then can the free counts be compared with the
    // baseline.
    for (const u32 h : held) {
      if (objects) {
        obj_free(h);
      } else {
        rA13 = 0;
        rA0 = h;
        kill();
      }
    }
    EXPECT_EQ(free_objects(), objects0) << "no record is lost";
    EXPECT_EQ(free_processes(), processes0);
  }
}

// ---- the turn-back lock ----

TEST_F(Zaps, TheClearProcessesReleaseTheLockAndNeverTakeItBelowZero) {
  struct Case {
    const CodePoint* routine;
    u32 ticks;
  } const cases[] = {
      {&a_clear_demorph, 0x50}, {&a_clear_demorph2, 0xB4}, {&a_clear_demorph3, 0x12C}};
  for (const Case& c : cases) {
    for (const u32 start : {2u, 0u}) {
      reset_duel();
      demorph_allowed.set(start);
      rA13 = active.addr();
      rA1 = 0;
      rA7 = *c.routine;
      getprc();
      frames(c.ticks);
      EXPECT_EQ(demorph_allowed.get(), start) << c.ticks;
      frame();
      EXPECT_EQ(demorph_allowed.get(), start ? start - 1 : 0u) << c.ticks;
      // The process was made with id 0, so finding none with that id shows that it ended after its
      // single release.
      EXPECT_EQ(count_id(0), 0u);
    }
  }
}

}  // namespace zap_test
}  // namespace vz
