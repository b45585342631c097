// Motion and facing of fighters: which side the opponent is on, turning to face him, x speeds
// away from or towards him, flight under gravity until the ground, free fall, shaking an object
// in place, lining the two fighters up, and camera line-ups on a fighter.
//
// Speeds are 16.16 pixels per tick, gravity 16.16 pixels per tick per tick, y grows downwards.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/regs.h"

namespace vz {

// In flight's rA0..rA3 and gravity_ani's arguments: keep the current value.
constexpr u32 kFlightKeep = 13;
constexpr u32 kFallKeep = 0x16;
constexpr u16 kScrollProcId = 6;
constexpr u16 kShakeProcId = 0x103;

void is_he_right();  // -> rC (yes when he has no object); rA3, rA4 = his x, my x
bool he_is_right();  // is_he_right's answer, every register kept
void is_he_left();
void face_opponent();
void away_x_vel();  // rA0 speed
inline void away_x_vel(i32 speed) {
  rA0 = static_cast<u32>(speed);
  away_x_vel();
}
void towards_x_vel();
inline void away_x_vel(u32 speed) {
  rA0 = speed;
  away_x_vel();
}
inline void towards_x_vel(u32 speed) {
  rA0 = speed;
  towards_x_vel();
}
void half_x_vel();
void distance_from_ground();  // -> rA0 ground_y - y, rA2 y
i32 height_over_floor();      // distance_from_ground's answer, the registers kept
void distance_off_ground();   // -> rA0 ground level - y
void hit_ground_yet();        // -> rC

// Airborne motion, entered with jsrp: rA0 x speed away, rA1 y velocity, rA2 gravity, rA3 ticks
// per frame, rA9 animation (flight_call: rA6 tick routine).
VZ_DECLARE(flight);
VZ_DECLARE(flight_call);
VZ_DECLARE(flight_loop);
// Free fall: rA1 y velocity, rA0 ticks per frame, rA6 tick routine, rA9 script, rA10 gravity.
VZ_DECLARE(gravity_ani);
// rA0 packed offset (x low, y high), rA1 ticks, rA2 count; keeps rA9..rA11.
VZ_DECLARE(shake_a8_up);
VZ_DECLARE(shake_him_up);

}  // namespace vz

namespace vz {

void match_him_with_me();
void match_him_with_me_f();
void match_me_with_him();
void lineup_1pwm();  // rA0 object moved onto rA1
inline void lineup_1pwm(u32 moved, u32 onto) {
  rA0 = moved;
  rA1 = onto;
  lineup_1pwm();
}
void adjust_him_x();   // rA0
void adjust_him_xy();  // rA0, rA1
inline void adjust_him_xy(i32 dx, i32 dy) {
  rA0 = static_cast<u32>(dx);
  rA1 = static_cast<u32>(dy);
  adjust_him_xy();
}
void adjust_him_a0();   // rA0 packed y:x
void adjust_him_tbl();  // rA0 per-character table of packed offsets
void advance_him();     // rA10 object, rA11 script
void lineup_on_a9();
void center_around_me();
void boss_land_shake();
void start_shadows();

// Camera processes a line-up starts (id 6).
VZ_DECLARE(scroll_a9);
VZ_DECLARE(scroll_center);

}  // namespace vz

// flight with its arguments loaded in register order, the animation (rA9) last when given, else
// as it stands.
#define VZ_FLIGHT(x_speed, y_vel, gravity, ticks, ...)                                            \
  VZ_JSRP_WITH(::vz::a_flight, ::vz::rA0 = (x_speed), ::vz::rA1 = (y_vel), ::vz::rA2 = (gravity), \
               ::vz::rA3 = (ticks)__VA_OPT__(, ::vz::rA9 = (__VA_ARGS__)))
#define VZ_FLIGHT_CALL(x_speed, y_vel, gravity, ticks, tick_routine, ...)       \
  VZ_JSRP_WITH(::vz::a_flight_call, ::vz::rA0 = (x_speed), ::vz::rA1 = (y_vel), \
               ::vz::rA2 = (gravity), ::vz::rA3 = (ticks),                      \
               ::vz::rA6 = (tick_routine)__VA_OPT__(, ::vz::rA9 = (__VA_ARGS__)))
// shake_a8_up / shake_him_up: packed offset (x low, y high), ticks, count.
#define VZ_SHAKE_A8_UP(offset, ticks, count) \
  VZ_JSRP_WITH(::vz::a_shake_a8_up, ::vz::rA0 = (offset), ::vz::rA1 = (ticks), ::vz::rA2 = (count))
#define VZ_SHAKE_HIM_UP(offset, ticks, count) \
  VZ_JSRP_WITH(::vz::a_shake_him_up, ::vz::rA0 = (offset), ::vz::rA1 = (ticks), ::vz::rA2 = (count))
// gravity_ani with its registers loaded: ticks a frame, y velocity, tick routine, script, gravity.
#define VZ_GRAVITY_ANI(ticks, y_vel, tick_routine, script, gravity)           \
  VZ_JSRP_WITH(::vz::a_gravity_ani, ::vz::rA0 = (ticks), ::vz::rA1 = (y_vel), \
               ::vz::rA6 = (tick_routine), ::vz::rA9 = (script), ::vz::rA10 = (gravity))
