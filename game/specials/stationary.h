// The single fighters' and bosses' standing special moves: the rows of the stationary dispatch
// that are not basic strikes or flurries (see game/fighters/strikes.h), the victims' sides of
// their grabs and the effect processes they start (the scream's waves, the bolt, the gusts, the
// flash). Every row runs in the fighter's control process and returns along its stack.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Row numbers.
enum SpecialRow : u32 {
  kRowScream = 1,
  kRowAxeUp = 2,
  kRowFastAxeUp = 3,
  kRowReflect = 4,
  kRowSqueeze = 5,
  kRowQuake = 7,
  kRowInvisoToggle = 8,
  kRowLegGrab = 9,
  kRowGuardStrike = 10,
  kRowGun = 11,
  kRowWepGrab = 12,
  kRowStrike29 = 13,
  kRowPound = 14,
  kRowLightning = 15,
  kRowTottlex = 24,
  kRowFanLift = 25,
  kRowFlash = 26,
  kRowVanish = 27,
  kRowSpin = 28,
  kRowShockGrab = 29,
  kRowDrill = 30,
  kRowBossKick = 31,
  kRowBossKick2 = 32,
  kRowBossUppercut = 33,
  kRowWepRoar = 34,
  kRowZvGrab = 35,
  kRowFlurryFx = 37,
  kRowPoundTwo = 38,
  kRowTwirl = 40,
};

constexpr i16 kActScream = 0x10F;
// The screamer's tick count, and the share of it after a clean or blocked hit.
constexpr u32 kScreamTicks = 80, kScreamAfterHit = 32, kScreamAfterBlock = 40;
// Per-fighter line-up of a shocked victim (packed y:x from the grabber), by character id.
extern const GameArray<u32, kCharacters> shocker_offsets;

VZ_DECLARE(stat_scream);
VZ_DECLARE(scream_wave);
VZ_DECLARE(do_wep_grab);
VZ_DECLARE(grab_ani);  // rA0 dx, rA1 dy: move him, next frame, 6 ticks (jsrp)
VZ_DECLARE(do_vezi_lightning);
VZ_DECLARE(vezi_bolt);
VZ_DECLARE(stat_do_fan_lift);
VZ_DECLARE(fan_gust);
VZ_DECLARE(flash_proc);
VZ_DECLARE(stat_shock_grab);
VZ_DECLARE(shocker_lineup);
VZ_DECLARE(do_zv_grab);
VZ_DECLARE(r_leg_slammed);

// The other rows' routines, as the dispatch's table lists them (game/fighters/strikes.cpp).
VZ_DECLARE(stat_axe_up);
VZ_DECLARE(stat_fast_axe_up);
VZ_DECLARE(stat_reflect);
VZ_DECLARE(stat_squeeze);
VZ_DECLARE(stat_quake);
VZ_DECLARE(stat_inviso_toggle);
VZ_DECLARE(stat_leg_grab);
VZ_DECLARE(stat_guard_strike);
VZ_DECLARE(stat_swat_gun);
VZ_DECLARE(stat_strike_2);
VZ_DECLARE(stat_pound);
VZ_DECLARE(stat_flash);
VZ_DECLARE(stat_vanish);
VZ_DECLARE(stat_spin);
VZ_DECLARE(stat_drill);
VZ_DECLARE(stat_boss_kick);
VZ_DECLARE(stat_boss_kick2);
VZ_DECLARE(stat_boss_uppercut);
VZ_DECLARE(do_wep_roar);
VZ_DECLARE(stat_flurry_fx);
VZ_DECLARE(stat_pound_two);
VZ_DECLARE(stat_twirl);

}  // namespace vz
