// Screen shakes, the white flash and the black-and-white flash.
#include "game/kernel/shake.h"

#include "game/data/vars.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/switches.h"
#include "host/machine/regs.h"

namespace vz {

// White_flash overwrites this colour and puts the old one back from rA9, so a change made by other
// code during the flash is lost.
const GameVar<u16> irqskye{"irqskye"};

namespace {

// Moves the whole-pixel part of a camera y by -`amount`.
void lift(const GameVar<i32>& camera, i32 amount) {
  // Only the whole part changes, so the camera's fraction survives a swing up and the swing back
  // down.
  camera.set(with_whole(camera.get(), whole(camera.get()) - amount));
}

constexpr u32 kFlashHolds = 32;  // 16 white, 16 black
constexpr u32 kFlashHoldTicks = 5;

}  // namespace

void shake_a11() {
  RegisterFile saved = regs_save();
  // An amplitude of 10 gives 10 * 0xD999 >> 16 = 8 pixels, as the fraction is cut off.
  u32 amplitude = ((rA11 >> 16) * kShakeScale) >> 16;
  rA10 = rA11 & 0xFFFF;
  rA11 = amplitude;
  create_and_kill(kShakeProcId, a_shake_proc);
  // Destroyed after regs_load has run, so the new process in rA0 outlives the restoring of the
  // caller's registers.
  KeepRegs keep{rA0};
  regs_load(saved);
}

u32 shake_camera(u32 amplitude, u32 swings) {
  shake_a11(shake_pack(amplitude, swings));
  return rA0;
}

VZ_ROUTINE(shake_proc) {
  VZ_BEGIN(shake_proc);
  // The sign turns after each swing, so an even count brings the camera back to where it began; a
  // count of 0 moves nothing.
  for (; rA10; --rA10) {
    lift(worldtly, static_cast<i32>(rA11));
    VZ_SLEEP(3);
    rA11 = static_cast<u32>(-static_cast<i32>(rA11));
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(ground_shake) {
  VZ_BEGIN(ground_shake);
  rA11 = 6;
  for (rA10 = 10; rA10; --rA10) {
    lift(worldtly, static_cast<i32>(rA11));
    lift(worldtly_t, static_cast<i32>(rA11));
    VZ_SLEEP(3);
    rA11 = static_cast<u32>(-static_cast<i32>(rA11));
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(white_flash) {
  VZ_BEGIN(white_flash);
  // The sleep is taken in the caller's own process, so the caller's rA9 is lost.
  rA9 = irqskye.get();
  irqskye.set(kSkyWhite);
  display_off();
  VZ_SLEEP(6);
  irqskye.set(static_cast<u16>(rA9));
  display_on();
  VZ_RETS;
}

VZ_ROUTINE(fx_scream_shake) {
  VZ_BEGIN(fx_scream_shake);
  rA11 = 6;
  do {
    lift(worldtly, static_cast<i32>(rA11));
    rA11 = static_cast<u32>(-static_cast<i32>(rA11));
    VZ_SLEEP(3);
  } while (proc(rA10).pwake == scream_wake);
  VZ_SUCIDE;
}

namespace {

// While this cell is not 0, queue_and_jump starts no switch handler for that player unless
// q_am_i_a_boss sets rC.
u32 flash_word() { return l_norb_flash.addr_of(obj(rA8).oid == 1 ? 0 : 1); }

// Palette `pal` for the fighter of process rA10.
void fighter_pal(i16 pal) {
  KeepRegs keep{rA13};
  rA13 = rA10;
  player_swpal(sext16(static_cast<u16>(pal)));
}

}  // namespace

VZ_ROUTINE(fx_bw_flash) {
  VZ_BEGIN(fx_bw_flash);
  proc(rA13).procid = static_cast<i16>(obj(rA8).oid == 2 ? kBwFlashP2 : kBwFlashP1);
  while (fighter(rA10).pflags & kFlagTakenOver) VZ_SLEEP(1);
  // Runs at most 32 * 5 = 160 ticks, white on even holds and black on odd ones.
  for (rA11 = 0; rA11 < kFlashHolds; ++rA11) {
    {
      u32 ch = static_cast<u32>(obj(rA8).ochar) % kCharacters;
      fighter_pal(rA11 % 2 == 0 ? character_whites.get(ch) : character_blacks.get(ch));
    }
    for (rA9 = kFlashHoldTicks; rA9; --rA9) {
      wr16(flash_word(), static_cast<u16>(tick.get()));
      // An empty bar on either side ends the flash early, but still through the palette reset and
      // the clearing of the flash word below.
      if (p1_bar.get() == 0 || p2_bar.get() == 0) goto done;
      VZ_SLEEP(1);
    }
  }
done : {
  KeepRegs keep{rA13};
  rA13 = rA10;
  back_to_normal();
}
  wr16(flash_word(), 0);
  VZ_SUCIDE;
}

}  // namespace vz
