// The slots of a victim's first animation table that throws and grabs show him in by number.
// The bosses' tables are short (40 or 41 slots, some of them empty: content/anim_content.h), so a
// move whose slot a boss lacks never takes one: its strike test spares him or its start refuses
// him. Every such read names its slot here; tests/game/fighters/victim_slots_test.cpp holds each
// against every character's table, and the victim walk (tests/census/victim_walk_census_test.cpp)
// reaches each by every way the move tables give and finds no boss taken there.
#pragma once

#include "content/roster.h"
#include "host/machine/types.h"

namespace vz {

// Whom a move may show in its slot: anyone, or anyone but a boss.
enum class VictimOf { kAnyone, kNoBoss };
struct VictimSlot {
  const char* routine;  // where the slot is read, as the tests name it
  u32 slot;
  VictimOf victim;
};

namespace victim_slots {

// The bosses' throws: held by the final boss, Wepuru and Vorth, flung by Drelmo (read by the
// victim himself), slammed down.
inline constexpr VictimSlot kVoSlamHeld{"vo_slam", 77, VictimOf::kNoBoss};
inline constexpr VictimSlot kWepuruSlamHeld{"wepuru_slam", 59, VictimOf::kNoBoss};
inline constexpr VictimSlot kVorthHeld{"vorth_slam, vorth_grab", 78, VictimOf::kNoBoss};
inline constexpr VictimSlot kDrelmoLifted{"drelmo_slam", 28, VictimOf::kAnyone};
inline constexpr VictimSlot kThrownByDrelmo{"thrown_by_drelmo", 67, VictimOf::kNoBoss};
inline constexpr VictimSlot kSlammedByBoss{"slammed_by_boss", 44, VictimOf::kNoBoss};
// The standing grabs.
inline constexpr VictimSlot kSqueezed{"stat_squeeze", 64, VictimOf::kNoBoss};
inline constexpr VictimSlot kLegGrabbed{"stat_leg_grab", 62, VictimOf::kNoBoss};
inline constexpr VictimSlot kShocked{"shocker_lineup", 28, VictimOf::kAnyone};
inline constexpr VictimSlot kWepuruGrabbed{"do_wep_grab", 32, VictimOf::kAnyone};
inline constexpr VictimSlot kGrabHeld{"grab_n_punch", 28, VictimOf::kAnyone};
inline constexpr VictimSlot kDrelmoHeld{"drelmo_grab_hold", 32, VictimOf::kAnyone};
// The ground throws' own steps and the tackle.
inline constexpr VictimSlot kHatThrown{"hat_slam", 74, VictimOf::kNoBoss};
inline constexpr VictimSlot kMorvSlammed{"morv_slam_step", 40, VictimOf::kNoBoss};
inline constexpr VictimSlot kTackled{"dunvar_tackle", 66, VictimOf::kNoBoss};
inline constexpr VictimSlot kSpeared{"spear_pull", 30, VictimOf::kAnyone};
// The air throws.
inline constexpr VictimSlot kTavroAirThrown{"tavro_air_slam", 61, VictimOf::kNoBoss};
inline constexpr VictimSlot kBelvaneAirThrown{"belvane_air_slam", 65, VictimOf::kNoBoss};
inline constexpr VictimSlot kRodavAirThrown{"rodav_air_slam", 52, VictimOf::kNoBoss};
inline constexpr VictimSlot kNjAirThrown{"nj_air_slam", 56, VictimOf::kNoBoss};

inline constexpr VictimSlot kAll[] = {
    kVoSlamHeld,    kWepuruSlamHeld, kVorthHeld,        kDrelmoLifted,   kThrownByDrelmo,
    kSlammedByBoss, kSqueezed,       kLegGrabbed,       kShocked,        kWepuruGrabbed,
    kGrabHeld,      kDrelmoHeld,     kHatThrown,        kMorvSlammed,    kTackled,
    kSpeared,       kTavroAirThrown, kBelvaneAirThrown, kRodavAirThrown, kNjAirThrown,
};

// The ground throws' victim, thrown by `thrower` (body_slam_init): his thrown-by animation, one a
// thrower (0: the bosses, who throw by their own routines). Never a boss: every start of a
// ground throw refuses one.
constexpr u32 thrown_by_slot(u32 thrower) {
  namespace r = content::roster;
  if (thrower <= 17) return 38 + thrower;
  if (thrower <= 23 || thrower == r::vezi || thrower == r::rarazerad) return 56;
  if (thrower == r::zorrin) return 57;
  if (thrower == r::tyvask) return 58;
  if (thrower == r::bram_zavo) return 60;
  if (thrower == r::dorin_vey_old) return 74;
  if (thrower == r::morv_old) return 75;
  if (thrower == r::zorrin_old || thrower == r::tavro_old) return 76;
  return 0;
}
inline constexpr VictimOf kThrownByVictim = VictimOf::kNoBoss;

}  // namespace victim_slots
}  // namespace vz
