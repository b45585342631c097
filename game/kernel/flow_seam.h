// SEAM: the sound requests and the sound switch the game flow uses, until the kernel's sound
// layer lands; then the flow calls it directly and this file goes. Requests are recorded in
// `seam_sound_log` (last 16 request words, newest last) so the flow's sounds can be checked.
#pragma once

#include "source/machine/image.h"

namespace vz {

extern const GameVar<i16> f_nosound;
extern const GameArray<u32, 16> seam_sound_log;

void send_code_a3();     // rA3 request word
void triple_sound();     // rA0 entry of the common table
void nosounds();
void clear_sound_ram();

}  // namespace vz
