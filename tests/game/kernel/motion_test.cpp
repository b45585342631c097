// Motion and facing: sides and speeds, flight and free fall against the frame's display pass,
// shaking an object in place, line-ups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/lockup.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/shake.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

using test::DuelTest;
using test::fatal_message;

class Motion : public DuelTest {};

// An empty script: the flights here animate nothing.
const GameArray<u32, 1> mt_empty_script{"mt_empty_script"};
u32 mt_script() { return mt_empty_script.addr(); }

// Inputs of the flight driver, and what it saw.
struct FlightArgs {
  u32 a0, a1, a2, a3, a9, a6;
} flight_args;
std::vector<std::string> notes;
u32 tick_calls = 0;

VZ_ROUTINE(mt_count_ticks) {
  VZ_BEGIN(mt_count_ticks);
  ++tick_calls;
  rA10 = 0xBAD;  // flight keeps rA10 across the tick routine
  VZ_END;
}

VZ_ROUTINE(mt_fly) {
  VZ_BEGIN(mt_fly);
  rA10 = 0x1010;
  rA0 = flight_args.a0, rA1 = flight_args.a1, rA2 = flight_args.a2, rA3 = flight_args.a3;
  rA9 = flight_args.a9;
  rA6 = flight_args.a6;
  VZ_JSRP(flight_args.a6 ? a_flight_call : a_flight);
  notes.push_back("landed " + std::to_string(tick.get()) + " a10 " + std::to_string(rA10));
  VZ_JUMP(a_wait_forever);
}

TEST_F(Motion, FlightLandsAfterTheTicksItsVelocityAndGravityGive) {
  // Up at v pixels a tick with gravity g from the ground: the display pass adds g, then moves,
  // so after k ticks y = k*v + g*k*(k+1)/2; flight sees the ground again once that is >= 0.
  struct Case {
    i32 yvel;
    i32 grav;
    u32 ticks;
  };
  const Case cases[] = {
      {-0x40000, 0x8000, 15},
      {-0x60000, 0x8000, 23},
      {-0xA0000, 0x8000, 39},
      {-0x30000, 0x8000, 11},
      {-0x40000, 0x10000, 7},
      {0, 0x8000, 1},
      {0, 0, 1},
      {-0x28000, 0x8000, 9},  // 2.5 up: y = -2.5k + 0.25k(k+1) first >= 0 at k = 9
  };
  for (const Case& c : cases) {
    reset_duel();
    notes.clear();
    flight_args = {0, static_cast<u32>(c.yvel), static_cast<u32>(c.grav), 3, mt_script(), 0};
    run_at(0, a_mt_fly);
    for (int i = 0; i < 60 && notes.empty(); ++i) frame();
    ASSERT_EQ(notes.size(), 1u) << c.yvel;
    EXPECT_EQ(notes[0], "landed " + std::to_string(c.ticks + 1) + " a10 4112")
        << c.yvel << " " << c.grav;
    EXPECT_EQ(obj_y(od(0)), kGround);
    EXPECT_EQ(od(0).oyvel, 0);
    EXPECT_EQ(od(0).ograv, 0);
    EXPECT_EQ(p1_xvel.get(), 0);
  }
}

TEST_F(Motion, FlightStartedBelowTheGroundIsPutOnItFirst) {
  set_obj_y(od(0), kGround + 25);
  notes.clear();
  flight_args = {0, 0, 0, 3, mt_script(), 0};
  run_at(0, a_mt_fly);
  frame();
  EXPECT_EQ(obj_y(od(0)), kGround);
  frame();
  EXPECT_EQ(notes, std::vector<std::string>{"landed 2 a10 4112"});
}

TEST_F(Motion, FlightWithThirteensKeepsVelocitiesGravityAndRate) {
  od(0).oyvel = -0x20000;
  od(0).ograv = 0x4000;
  fd(0).panirate = 7;
  p1_xvel.set(0x12345);
  tick_calls = 0;
  notes.clear();
  flight_args = {kFlightKeep, kFlightKeep, kFlightKeep, kFlightKeep, mt_script(), a_mt_count_ticks};
  run_at(0, a_mt_fly);
  frame();
  EXPECT_EQ(fd(0).panirate, 7);
  EXPECT_EQ(p1_xvel.get(), 0x12345);
  EXPECT_EQ(od(0).ograv, 0x4000);
  EXPECT_EQ(od(0).oyvel, -0x20000 + 0x4000);
  EXPECT_EQ(+fd(0).ptickrtn, a_mt_count_ticks.address());
  for (int i = 0; i < 60 && notes.empty(); ++i) frame();
  // The tick routine ran once every airborne tick, and did not disturb rA10.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].substr(notes[0].find(" a10")), " a10 4112");
  EXPECT_EQ(tick_calls + 1, static_cast<u32>(std::stoi(notes[0].substr(7))));
}

TEST_F(Motion, FlightSpeedIsAwayFromTheOpponent) {
  struct Case {
    i32 my_x;
    i32 speed;
    i32 recorded;
  };
  // He stands at 200.
  const Case cases[] = {{100, 0x30000, -0x30000},
                        {300, 0x30000, 0x30000},
                        {200, 0x30000, 0x30000},
                        {100, -0x20000, 0x20000}};
  for (const Case& c : cases) {
    reset_duel();
    set_obj_x(od(0), c.my_x);
    notes.clear();
    flight_args = {
        static_cast<u32>(c.speed), static_cast<u32>(-0x40000), 0x8000, 3, mt_script(), 0};
    run_at(0, a_mt_fly);
    frame();
    EXPECT_EQ(p1_xvel.get(), c.recorded) << c.my_x << " " << c.speed;
  }
}

TEST_F(Motion, SidesSpeedsAndFacing) {
  as(0);
  struct Side {
    i32 his_x;
    bool his_obj;
    u32 right;
  };
  for (const Side& c :
       {Side{200, true, 1}, Side{100, true, 0}, Side{50, true, 0}, Side{0, false, 1}}) {
    reset_duel();
    set_obj_x(od(1), c.his_x);
    if (!c.his_obj) fd(0).popp_obj = 0;
    as(0);
    is_he_right();
    EXPECT_EQ(rC, c.right) << c.his_x;
    is_he_left();
    EXPECT_EQ(rC, 1 - c.right) << c.his_x;
    // Away from him, and towards.
    rA0 = 0x20000;
    away_x_vel();
    EXPECT_EQ(p1_xvel.get(), c.right ? -0x20000 : 0x20000) << c.his_x;
    EXPECT_EQ(rA0, 0x20000u);
    towards_x_vel();
    EXPECT_EQ(p1_xvel.get(), c.right ? 0x20000 : -0x20000) << c.his_x;
    // Facing: turned towards him, whichever way it faced before.
    for (i16 before : {i16{0}, static_cast<i16>(kFlipX)}) {
      od(0).oflags = before;
      face_opponent();
      EXPECT_EQ(od(0).oflags & kFlipX, c.right ? 0 : kFlipX) << c.his_x << " " << before;
    }
  }
}

TEST_F(Motion, HalvingXVelocity) {
  p2_xvel.set(-0x30001);
  rA8 = o(1);
  half_x_vel();
  EXPECT_EQ(p2_xvel.get(), -0x18001);
  u32 other = obj_take();
  obj(other).oxvel = 0x50000;
  rA8 = other;
  half_x_vel();
  EXPECT_EQ(obj(other).oxvel, 0x28000);
  EXPECT_EQ(p1_xvel.get(), 0);
}

TEST_F(Motion, DistancesToTheGround) {
  set_obj_y(od(1), 150);
  fd(1).pground = 190;
  as(1);
  distance_from_ground();
  EXPECT_EQ(rA0, 50u);
  EXPECT_EQ(rA2, 150u);
  distance_off_ground();
  EXPECT_EQ(rA0, 40u);
  as(0);
  get_his_dog();
  EXPECT_EQ(rA0, 40u);
  EXPECT_EQ(rA8, o(0));
}

TEST_F(Motion, HitGroundYetMeasuresTheBottomInWorldPixels) {
  struct Case {
    i32 y;
    i16 sizey;
    u32 shape;
    u32 hit;
  };
  // A 34-pixel picture is 39 pixels tall in the world (34 * 0x12D2D >> 16).
  const Case cases[] = {
      {161, 34, 0, 1},
      {160, 34, 0, 0},
      {200, 0, 0, 1},
      // Arena art (slot 31) has its y scaled as well: 140 -> 164, + 39 = 203; 135 -> 158.
      {140, 34, 0x1F000000, 1},
      {135, 34, 0x1F000000, 0},
  };
  for (const Case& c : cases) {
    set_obj_y(od(0), c.y);
    od(0).osizey = c.sizey;
    od(0).oshape = c.shape;
    as(0);
    hit_ground_yet();
    EXPECT_EQ(rC, c.hit) << c.y << " " << c.sizey << " " << c.shape;
  }
}

VZ_ROUTINE(mt_fall) {
  VZ_BEGIN(mt_fall);
  rA1 = static_cast<u32>(-0x20000);
  rA0 = 3;
  rA6 = 0;
  rA9 = kFallKeep;
  rA10 = 0x8000;
  VZ_JSRP(a_gravity_ani);
  notes.push_back("down " + std::to_string(tick.get()));
  VZ_JUMP(a_wait_forever);
}

TEST_F(Motion, GravityAniRisesUntilItsVelocityTurnsEvenWithTheGroundNear) {
  // Rising at 2 with 0.5 a tick: the velocity is negative for 3 ticks whatever the ground.
  od(0).osizey = 0;
  set_obj_y(od(0), kGround + 50);  // already below its ground
  notes.clear();
  run_at(0, a_mt_fall);
  std::vector<i32> ys;
  for (int i = 0; i < 6 && notes.empty(); ++i) {
    frame();
    ys.push_back(obj_y(od(0)));
  }
  // Tick 1: velocity -2 (moved); ticks 2-4 add 0.5 each: -1.5, -1.0, -0.5 keep it rising;
  // tick 5 makes it 0, and the ground is reached at once.
  EXPECT_EQ(notes, std::vector<std::string>{"down 5"});
  EXPECT_EQ(od(0).oyvel, 0);
  EXPECT_EQ(ys.front(), kGround + 50 - 2);
}

// ---- shaking an object ----

struct ShakeSeen {
  std::vector<std::string> positions;
  std::vector<u32> stack;
};
ShakeSeen shake_seen;

VZ_ROUTINE(mt_shake) {
  VZ_BEGIN(mt_shake);
  rA9 = 0x99, rA10 = 0xAA, rA11 = 0xBB;
  rA0 = flight_args.a0;
  rA1 = 2;
  rA2 = 3;
  VZ_JSRP(flight_args.a6 ? a_shake_him_up : a_shake_a8_up);
  notes.push_back("back " + std::to_string(tick.get()) + " " + std::to_string(rA9) + " " +
                  std::to_string(rA10) + " " + std::to_string(rA11));
  VZ_JUMP(a_wait_forever);
}

TEST_F(Motion, ShakeA8UpKeepsItsStateOnTheProcessStack) {
  struct Case {
    u32 offset;
    u32 him;
    u32 who;
    i32 dx, dy;
  };
  const Case cases[] = {
      {0xFFFE0000, 0, 0, 0, -2},  // 2 up and back
      {0x00030004, 0, 0, 4, 3},
      {0x0000FFFB, 1, 1, -5, 0},  // his object
  };
  for (const Case& c : cases) {
    reset_duel();
    notes.clear();
    flight_args = {c.offset, 0, 0, 0, 0, c.him};
    run_at(0, a_mt_shake);
    i32 x0 = obj_x(od(c.who)), y0 = obj_y(od(c.who));
    std::vector<std::string> moves;
    for (int i = 0; i < 20 && notes.empty(); ++i) {
      dispatch_checked();
      if (notes.empty()) {
        // While it shakes: the tick count on top, under it the saved rA11, rA10, rA9.
        const Process& r = proc(p(0));
        EXPECT_EQ(rd32(r.pa12), 2u);
        EXPECT_EQ(rd32(r.pa12 + 4), 0xBBu);
        EXPECT_EQ(rd32(r.pa12 + 8), 0xAAu);
        EXPECT_EQ(rd32(r.pa12 + 12), 0x99u);
        EXPECT_EQ(r.pa12 + 20, p(0) + kProcSize);  // and the return point below them
        EXPECT_EQ(+fd(0).pshake_obj, o(c.who));
      }
      moves.push_back(std::to_string(obj_x(od(c.who)) - x0) + "," +
                      std::to_string(obj_y(od(c.who)) - y0));
    }
    const std::string out = std::to_string(c.dx) + "," + std::to_string(c.dy);
    // Out, 2 ticks, back, 2 ticks; three times; then the registers come back.
    const std::vector<std::string> expect = {out,   out, "0,0", "0,0", out,   out,  "0,0",
                                             "0,0", out, out,   "0,0", "0,0", "0,0"};
    EXPECT_EQ(moves, expect) << std::hex << c.offset;
    EXPECT_EQ(notes, std::vector<std::string>{"back 13 153 170 187"}) << std::hex << c.offset;
  }
}

// A fighter shaken against an arena limit swings only as far as the display pass lets him and
// ends where he started; without the limit (no-edge, away from it) he swings the whole way.
TEST_F(Motion, ShakeAtAnArenaLimitEndsWhereItStarted) {
  struct Case {
    const char* what;
    u32 offset;
    i32 x;
    bool no_edge;
    i32 swing;
  };
  const i32 left = 58, right = 351;  // the display pass's limits with both arena edges at 0
  const Case cases[] = {
      {"into the left limit", 0x0000FFFC, left, false, 0},
      {"into the right limit", 0x00000005, right, false, 0},
      {"partly into the left limit", 0x0000FFFA, left + 2, false, -2},
      {"away from the left limit", 0x00000004, left, false, 4},
      {"no-edge at the left limit", 0x0000FFFC, left, true, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_duel();
    notes.clear();
    set_obj_x(od(0), c.x);
    if (c.no_edge) od(0).oflags2 |= kNoEdge;
    flight_args = {c.offset, 0, 0, 0, 0, 0};
    run_at(0, a_mt_shake);
    i32 widest = 0;
    for (int i = 0; i < 20 && notes.empty(); ++i) {
      frame();
      const i32 d = obj_x(od(0)) - c.x;
      if (std::abs(d) > std::abs(widest)) widest = d;
    }
    EXPECT_EQ(widest, c.swing);
    EXPECT_EQ(obj_x(od(0)), c.x);
    EXPECT_EQ(notes, std::vector<std::string>{"back 13 153 170 187"});
  }
}

// ---- line-ups ----

TEST_F(Motion, LineUps) {
  od(0).oxval = 0x00960000 + 0x1234;
  od(0).oyval = 0x00A00000;
  od(0).oflags = kFlipX;
  as(0);
  rA0 = 0x77;
  match_him_with_me();
  EXPECT_EQ(od(1).oxval, 0x00960000 + 0x1234);
  EXPECT_EQ(od(1).oyval, 0x00A00000);
  EXPECT_EQ(od(1).oflags & kFlipX, kFlipX);
  EXPECT_EQ(rA0, 0x77u);
  EXPECT_EQ(rA8, o(0));
  match_him_with_me_f();
  EXPECT_EQ(od(1).oflags & kFlipX, 0);

  set_obj_x(od(1), 300);
  match_me_with_him();
  EXPECT_EQ(obj_x(od(0)), 300);
  fd(0).popp_obj = 0;
  set_obj_x(od(0), 10);
  match_me_with_him();  // nobody to match
  EXPECT_EQ(obj_x(od(0)), 10);
  fd(0).popp_obj = o(1);

  od(1).oflags = 0;
  set_obj_x(od(1), 40);
  set_obj_y(od(1), 60);
  od(1).oxval |= 0x8000;
  rA0 = o(0);
  rA1 = o(1);
  od(0).oxval &= ~0xFFFF;
  lineup_1pwm();
  EXPECT_EQ(od(0).oxval, 40 << 16);  // whole pixels only
  EXPECT_EQ(obj_y(od(0)), 60);
  EXPECT_EQ(od(0).oflags & kFlipX, 0);

  // Adjustments move him, mirrored x when he faces left.
  od(1).oflags = kFlipX;
  rA0 = 0x0005FFFD;  // y +5, x -3
  adjust_him_a0();
  EXPECT_EQ(obj_x(od(1)), 43);
  EXPECT_EQ(obj_y(od(1)), 65);
  rA0 = 2, rA1 = static_cast<u32>(-1);
  adjust_him_xy();
  EXPECT_EQ(obj_x(od(1)), 41);
  EXPECT_EQ(obj_y(od(1)), 64);
  EXPECT_EQ(rA8, o(0));
}

TEST_F(Motion, CameraLineUpsReplaceTheCameraAndTheShake) {
  as(0);
  rA11 = 0x60006;
  shake_a11();
  worldtly.set(0x00120000);
  EXPECT_EQ(count_id(kShakeProcId), 1u);
  rA13 = p(0);
  lineup_on_a9();
  EXPECT_EQ(count_id(kShakeProcId), 0u);
  EXPECT_EQ(count_id(kScrollProcId), 1u);
  EXPECT_EQ(proc(find_id(kScrollProcId)).pwake, a_scroll_a9.address());
  EXPECT_EQ(worldtly.get(), 0);
  center_around_me();
  EXPECT_EQ(count_id(kScrollProcId), 1u);
  EXPECT_EQ(proc(find_id(kScrollProcId)).pwake, a_scroll_center.address());
  // The centring camera's first tick puts it at rest on the ceiling line.
  scrolly.set(0x8000);
  worldtly.set(0x00050000);
  EXPECT_EQ(fatal_message([] { dispatch_checked(); }), "");
  EXPECT_EQ(worldtly.get(), static_cast<i32>(static_cast<u32>(ceiling_y.get()) << 16));
}

TEST_F(Motion, BossLandingShakesAndShadowsStart) {
  struct Case {
    i16 ch;
    u32 shakes;
  };
  for (const Case& c : {Case{24, 1}, Case{3, 0}}) {
    reset_duel();
    od(0).ochar = c.ch;
    as(0);
    boss_land_shake();
    EXPECT_EQ(count_id(kShakeProcId), c.shakes) << c.ch;
    if (c.shakes) {
      EXPECT_EQ(proc(find_id(kShakeProcId)).pa11, 6u);  // 8 * 0.85
    }
  }
  start_shadows();
  EXPECT_EQ(f_shadows.get(), 1);
  EXPECT_TRUE(od(0).oflags2 & kShadow);
  EXPECT_TRUE(od(1).oflags2 & kShadow);
}

}  // namespace
}  // namespace vz
