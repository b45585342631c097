// A human's fighter control process: the stance loop and the loops it runs from there (walk,
// run, jump, flip, duck, crouching and standing block), the support routines those loops and the
// computer opponent share, and the common exit every move ends in. A press reaches the process
// from outside: the switch process re-points it at the routine its button table names.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Fighter animations the loops play.
constexpr u32 kAniStance = 0, kAniDuck = 4, kAniDuckBlock = 6, kAniJumpUp = 22,
              kAniFlipForward = 26, kAniFlipBackward = 27, kAniRun = 70;
// Raw switch-word bits (1 = held after inversion).
constexpr u32 kStickUp = 0x1, kStickDown = 0x2, kStickLeft = 0x4, kStickRight = 0x8;
constexpr u32 kBlockBit1 = 0x20, kBlockBit2 = 0x2000, kRunBit1 = 0x40000, kRunBit2 = 0x400000;
// Running and the run meter.
constexpr i16 kTurboFullBar = 48, kTurboRefillDelay = 40;
constexpr u32 kRunTicks = 3;
constexpr i32 kRunSpeed = 0x80000;
// A fighter whose top is at most this far above the floor is already low.
constexpr i32 kLowHeight = 96;
// A falling flip this close to the ground takes no attack.
constexpr i32 kFlipAttackFloor = 20;
// Flips within this many ticks of the previous one count as abuse.
constexpr u32 kAngleAbuseTicks = 64;
constexpr u32 kAngleWaitTicks = 3;

// Unlimited running (a hidden option): the meter is never drawn on.
extern const GameVar<i16> f_unlim_run;
// Tick stamps of each player's last flip (one u16 each, player 1 first).
extern const GameArray<u16, 2> l_angle;
// The round-end routines by winner_status 1..4.
extern const GameArray<u32, 4> winner_status_jumps;

// The control process's entries (reached by a jump or a re-point, never a plain call).
// The start of a human's control process.
VZ_DECLARE(joy_begin);
VZ_DECLARE(joy_proc);
VZ_DECLARE(joy_entry);
VZ_DECLARE(joy_up);
VZ_DECLARE(joy_down);
VZ_DECLARE(joy_getup_entry);
VZ_DECLARE(joy_block_loop);
VZ_DECLARE(joy_duck_block_loop);
VZ_DECLARE(joy_flip_right);
VZ_DECLARE(joy_flip_left);
VZ_DECLARE(endurance_wake);
VZ_DECLARE(switcheroo_wake);
// Press routines of the button tables.
VZ_DECLARE(joy_block);
VZ_DECLARE(joy_duck_block);
VZ_DECLARE(joy_uppercut);
VZ_DECLARE(joy_duck_punch);
VZ_DECLARE(joy_duck_hi_kick);
VZ_DECLARE(joy_duck_lo_kick);
VZ_DECLARE(joy_jumpup_punch);
VZ_DECLARE(joy_jumpup_kick);
VZ_DECLARE(joy_flip_punch);
VZ_DECLARE(joy_flip_kick);
// Entered with jsrp.
VZ_DECLARE(do_flip);  // rA0 animation facing right, rA1 facing left, rA11 16.16 x speed
VZ_DECLARE(do_duck);
VZ_DECLARE(do_backup);
VZ_DECLARE(do_duck_block);
VZ_DECLARE(angle_jump_wait);
VZ_DECLARE(flip_tick);  // called every airborne tick of a flip

// Support, plain calls on rA8 (object) and rA13 (its control process).
void joystick_in_a0();  // rA0 = held stick bits, rZ = 1 when none
bool stick_held(u32 bits);
void is_stick_up();
void is_stick_left();
void is_stick_right();
void is_stick_toward();
void is_stick_away();
void get_x_dist();  // rA3 |x - his x|, rA4 my x
u32 x_distance();   // get_x_dist's answer, every register kept
void get_y_dist();  // rA3 |y - his y|, rA4 my y
void me_in_front();
void me_in_back();
void noflip_a2();       // rA2 object: no-flip bit
void is_run_pressed();  // rC
void run_setup();
void reduce_turbo_bar();  // rZ = 1 when the bar is (now) empty
void zero_turbo_bar();
void angle_abuse_check();
// winner_status 0 returns; 1..4 leave for the round-end routine; above 4 is lock-up 2.
void check_winner_status();

}  // namespace vz
