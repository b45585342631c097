// The throws made with both fighters in the air: each parks the victim as a ground throw does,
// plays a paired animation in the air, releases him into a fall and brings the thrower down.
#include "game/data/vars.h"
#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "game/specials/projectiles.h"
#include "game/specials/throw_common.h"
#include "game/specials/throw_helpers.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(air_thrown_by_tavro);
VZ_DECLARE(air_thrown_by_belvane);
VZ_DECLARE(paired_air_throw);
inline Flow paired_air_throw(u32 pause_rate, u32 victim_routine, u32 my_ani, u32 his_ani) {
  rA0 = pause_rate;
  rA7 = victim_routine;
  rA9 = my_ani;
  rA11 = his_ani;
  return Flow::to(a_paired_air_throw);
}

namespace air_throws_impl {
// Both bodies fall this slowly while the ninja's air throw pairs them.
constexpr i32 kNjAirGravity = 0x4000;
// The air throw's paired part and the landing animation after the ninja's.
constexpr u32 kAniNjAirThrow = 10, kAniNjAirLand = 33;
}  // namespace air_throws_impl

// rA9 my second-table animation, rA11 his, rA0 pause | pair rate << 16, rA7 victim routine: one
// paired frame, the pause, the pair, the release, and down to the floor.
VZ_ROUTINE(paired_air_throw) {
  VZ_BEGIN(paired_air_throw);
  push(rA7);
  push(rA0);
  air_slam_init();
  match_him_with_me_f();
  double_next_a9();
  VZ_SLEEP(rd32(rA12) & 0xFFFF);
  VZ_DOUBLE_MFRAMEW(rd32(rA12) >> 16);
  pop();
  xfer_to_thrown(pop());
  VZ_SLEEP(10);
  VZ_JUMP(a_drop_down_land);
}

VZ_ROUTINE(tavro_air_slam) {
  VZ_BEGIN(tavro_air_slam);
  return paired_air_throw(8 | 2u << 16, a_air_thrown_by_tavro.address(), 0,
                          victim_slots::kTavroAirThrown.slot);
}

VZ_ROUTINE(air_thrown_by_tavro) {
  VZ_BEGIN(air_thrown_by_tavro);
  VZ_FLIGHT(0x60000, 0x30000, 0x8000, 4);
  group_sound_of(kVoicePain);
  shake_n_sound();
  throw_helpers::th_damage_me(16);
  VZ_FLIGHT(0x30000, -0x60000, 0x8000, 4);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(belvane_air_slam) {
  VZ_BEGIN(belvane_air_slam);
  return paired_air_throw(6 | 3u << 16, a_air_thrown_by_belvane.address(), 6,
                          victim_slots::kBelvaneAirThrown.slot);
}

VZ_ROUTINE(air_thrown_by_belvane) {
  VZ_BEGIN(air_thrown_by_belvane);
  inc_p_hit();
  fighter(rA13).pcombodmg = static_cast<i16>(fighter(rA13).pcombodmg + 25);
  return thrown_thud_bounce_a10(25);
}

// The ground throw's grab in the air; ends in reaction_exit itself.
VZ_ROUTINE(rodav_air_slam) {
  VZ_BEGIN(rodav_air_slam);
  rA9 = 6;
  rA11 = victim_slots::kRodavAirThrown.slot;
  air_slam_init();
  throw_helpers::on_him_keeping_scripts([] { face_opponent(); });
  VZ_GRAB_ANIMATION(4);
  VZ_SLEEP(3);
  throw_voice();
  VZ_DOUBLE_MFRAMEW(3);
  xfer_to_thrown(a_thrown_thud_bounce.address());
  VZ_SLEEP(10);
  VZ_JUMP(a_drop_down_land_jump);
}

VZ_ROUTINE(nj_air_slam) {
  VZ_BEGIN(nj_air_slam);
  rA9 = air_throws_impl::kAniNjAirThrow;
  rA11 = victim_slots::kNjAirThrown.slot;
  air_slam_init();
  throw_voice();
  match_him_with_me_f();
  find_part2();
  obj(rA8).ograv = air_throws_impl::kNjAirGravity;
  if (rA10) obj(rA10).ograv = air_throws_impl::kNjAirGravity;
  VZ_DOUBLE_MFRAMEW(3);
  xfer_to_thrown(a_thrown_by_nj.address());
  VZ_FLIGHT(0, 0x18000, 0x8000, kAniRateHold);
  VZ_ANIMATE_A9(air_throws_impl::kAniNjAirLand | 3u << 16);
  VZ_RETS;
}

}  // namespace vz
