// The four attack buttons of the stance: the punch chain (alternating arms while the player keeps
// punching within five ticks), the low punch's throw close in (and the computer's answer to it),
// the close elbow and knee, and the kicks. The press routines are entered by a re-point from the
// switch process and end in reaction_exit.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

constexpr u32 kAniHiPunch = 14, kAniLoPunch = 15;
constexpr u32 kStrikeHiPunch = 2, kStrikeLoPunch = 3;
// A press this close after the last punch's strike carries the chain on.
constexpr u32 kPunchWindow = 5;
// The elbow and knee take over within this many pixels of a grounded opponent.
constexpr u32 kCloseStrikeRange = 74;
// A low punch throws within this many pixels; a human needs this much room behind him.
constexpr u32 kThrowRange = 64, kThrowRoomBehind = 112;
// Per mille chances of a computer victim answering a throw with his own, by difficulty 0..9.
extern const GameArray<i16, 10> counter_throw_chances;

// Plain calls. elbow_check / knee_check leave for the close strike (with reaction_exit after)
// when it applies and do not come back; throw_check: rA7 range -> rC; counter_throw_check may
// leave for the attacker's end of an answered throw.
void elbow_check();
void knee_check();
void throw_check();
void counter_throw_check();
// rA0 = the newest entry of the player's button-closure queue (code << 16 | tick).
void get_last_button();

// jsrp: up to rA10 ticks, testing strike rA11 each tick until it hits; back with rC = 1 and rA0
// the new entry when a button was pressed (rC = 0 when he does not face the opponent then).
VZ_DECLARE(wait_next_button);
VZ_DECLARE(punch_step);

// The press routines of the stance buttons (entered with jsrp; return along the process stack).
VZ_DECLARE(joy_hi_punch);
VZ_DECLARE(joy_lo_punch);
VZ_DECLARE(joy_hi_kick);
VZ_DECLARE(joy_lo_kick);

}  // namespace vz
