// Every fighter's own ground throw, the Morvs' repeated slams and the back-breaker. Most ground
// throws share one shape and differ only in timing, sounds and the victim's flight: they are one
// table of steps (`ground_throws`) played by one body; the throws that differ in kind are their
// own routines. All run in the thrower's process and return along its process stack to the
// starter's continuation, unless noted. The air throws and the bosses' throws are in
// air_throws.cpp and boss_throws.cpp.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// One step of a table-driven ground throw.
enum class ThrowOp : u8 {
  kEnd,
  kInit,       // body_slam_init
  kInitClone,  // body_slam_init_clone
  kSound,      // fighter sound arg
  kGrab,       // grab_animation at arg ticks a frame
  kSleep,      // arg ticks
  kVoice,      // throw_voice
  kPairFrame,  // one paired frame
  kMeInBack,
  kAlone,     // my script's next part alone at arg ticks a frame
  kPair,      // the pair at arg, then past my held end word to the rest of my animation
  kPairHeld,  // the pair at arg, my script left where it stopped
  kRelease,   // xfer_to_thrown with victim routine arg (ThrownBy)
  kFrame,     // one frame of my script
  kRest,      // the rest of my script at arg
  kFlip,      // flip_multi: I end facing the other way
  kStance,    // face him, first frame of my stance, on my ground
  kDropLand,  // down with the velocity I have, then the landing (ends the throw)
};
enum class ThrownBy : u8 { kThudBounce, kNj, kQuilla, kTavro, kHalvor, kEgo };
struct ThrowStep {
  ThrowOp op;
  u8 arg;
};
constexpr u32 kThrowSteps = 14;
struct GroundThrow {
  const char* name;
  ThrowStep steps[kThrowSteps];
};
constexpr u32 kGroundThrows = 18;
extern const GroundThrow ground_throws[kGroundThrows];
// The row of `name`, or kGroundThrows.
u32 ground_throw_row(const char* name);

// Per-victim tables (by character id): the short hat throw's x shift; the back-breaker's two
// offsets, x in the low and y in the high half.
extern const GameArray<i16, kCharacters> hat_slam_adjusts;
extern const GameArray<u32, kCharacters> back_break_adjusts;
extern const GameArray<u32, kCharacters> back_break_adjusts_2;
// The room at which the hat throw takes its long form (more than this).
constexpr i32 kHatShortRoom = 256;

// The old Morv's slam watch.
constexpr u16 kOmSlamWatchId = 0x30;
// Each repeated slam's damage, and the most slams.
constexpr i16 kSlamDamage = 10;
constexpr u32 kMostSlams = 4;

// Jumped to by a victim lying where he landed: rA0 x speed away, rA1 animation | part << 16, rA2
// bytes from that part's start (the frame of the bounce); shakes, bounces and gets up.
VZ_DECLARE(lying_bounce);
inline Flow lying_bounce(u32 x_speed, u32 ani_part, u32 offset) {
  rA0 = x_speed;
  rA1 = ani_part;
  rA2 = offset;
  return Flow::to(a_lying_bounce);
}
// Victim routines.
VZ_DECLARE(thrown_by_halvor);
VZ_DECLARE(thrown_by_ego);
VZ_DECLARE(thrown_by_belvane);
VZ_DECLARE(thrown_by_irrath);
VZ_DECLARE(thrown_by_zorrin);
VZ_DECLARE(thrown_by_tyvask);
VZ_DECLARE(thrown_by_hat);
VZ_DECLARE(slammed_by_om);
VZ_DECLARE(backsnap_fling);
VZ_DECLARE(om_slam_watch);
// The clone's throw, started by the clone projectile in the clone's process (its opponent fields
// pointing at the victim, its continuation pushed).
VZ_DECLARE(ego_slam);
// The back-breaker (second name do_back_breaker), started by the old Morv's move handlers.
VZ_DECLARE(do_om_backsnap);

}  // namespace vz
