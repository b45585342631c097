// What every front-end screen uses to set itself up: the host's resets and the screens' common
// loads, pictures of a screen's resident art, processes, music and sounds; and the process
// kinds the front end declares.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kScreenSoundBank = 34, kScreenSoundFile = 231;

// A front-end screen's start: the host's heap, display system (and with `code_bases` the
// fighters' code bases) and sound memory reset, a sound bank (the screens' unless named), misc
// art and the fonts.
void screen_loads(bool code_bases, u32 sound_bank = kScreenSoundBank,
                  u32 sound_file = kScreenSoundFile);
// A picture of a screen's resident art (frame reference `ref`) at a screen position in the first
// object list, in the art's first palette -> rA8 (0: the pool is empty).
void screen_picture(u32 ref, i32 x, i32 y, i32 z);
// Music code `code`, sound row `row`.
void music(u32 code);
void screen_sound(u32 row);

}  // namespace vz
