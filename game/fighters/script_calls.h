// The small routines the fighters' animation scripts call by name (command 6), each a plain call
// made while the script steps: rA8 the fighter's object, rA9 the script just past the call.
#pragma once

#include "host/machine/code.h"

namespace vz {

VZ_DECLARE(slave_to_hand);      // the slave just made moved to the hand: (-26, -37)
VZ_DECLARE(triple_sound_2);     // sound 2 of the common table
VZ_DECLARE(anirate_6_count_0);  // animation rate 6, the frame counter cleared
VZ_DECLARE(count_8_to_1);       // the second counter (move cell 8) set to 1
VZ_DECLARE(flicker_step);       // counts down, skipping the next three words, or flickers
VZ_DECLARE(flicker_restore);    // own palette, rate 3
VZ_DECLARE(anirate_6);          // animation rate 6
VZ_DECLARE(a10_opponent);       // rA10 = the opponent's object
VZ_DECLARE(a10_slave);          // rA10 = the slave object
VZ_DECLARE(ochar_sound_1c);     // the fighter's sound 0x1C
VZ_DECLARE(ochar_sound_1a);     // the fighter's sound 0x1A
VZ_DECLARE(ochar_sound_5);      // the fighter's sound 5
VZ_DECLARE(slave_to_front);     // the slave moved by (72, 32)

}  // namespace vz
