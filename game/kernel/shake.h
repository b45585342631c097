// Screen shakes and flashes: a shake moves the camera's whole-pixel y up and down (one shake
// process, id 0x103, at a time); the white flash shows white sky with nothing drawn for six ticks
// in its caller's process; the black-and-white flash alternates a fighter's palette.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

extern const GameVar<u16> irqskye;  // 15-bit sky colour, where no object covers the screen
constexpr u16 kSkyWhite = 0xFFFF;

// rA11 = amplitude (high half, pixels) : swings (low half). Plain call; keeps rA10.
void shake_a11();
// rA11 = word, then shake_a11; answers rA0, the shake process.
inline u32 shake_a11(u32 word) {
  rA11 = word;
  shake_a11();
  return rA0;
}
// The shake word shake_a11 reads (rA11).
constexpr u32 shake_pack(u32 amplitude, u32 swings) { return packed({amplitude, swings}); }
// shake_a11 with the word given: rA11 holds it afterwards, rA0 the shake process (answered).
u32 shake_camera(u32 amplitude, u32 swings);
VZ_DECLARE(shake_proc);       // rA11 amplitude, rA10 swings
VZ_DECLARE(ground_shake);     // the debris blast's shake: 10 swings of 6 on both cameras
VZ_DECLARE(white_flash);      // entered with jsrp; sleeps 6 ticks
VZ_DECLARE(fx_scream_shake);  // effect 6: rA10 the screaming fighter's process
VZ_DECLARE(fx_bw_flash);      // effect 53: rA8 fighter object, rA10 its process

constexpr u32 kShakeScale = 0xD999;  // 0.85
constexpr u16 kBwFlashP1 = 0x708, kBwFlashP2 = 0x808;

}  // namespace vz
