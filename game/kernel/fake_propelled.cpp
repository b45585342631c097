// FAKE: stands in for the body-propelled rows and the single fighters' throws until they are
// built, under their real names (or their row numbers). A body-propelled row shows the stand-in
// move with the row's action word and returns along the process stack. Every ground throw runs
// the common ground-throw shape (grab, pair, release into thrown_thud_bounce, the rest of the
// thrower's animation); the air throws run the air shape and drop to the floor; the bosses' throws,
// the clone's throw and the back-breaker take the victim over, park him, grab and pair, and
// release him the same way. Replaced by the body-propelled families and the throws.
#include "game/data/vars.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/specials/projectiles.h"
#include "game/specials/throw_common.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(stand_in_move);
VZ_DECLARE(stand_in_ground_throw);
VZ_DECLARE(stand_in_throw_tail);
VZ_DECLARE(stand_in_air_throw);
VZ_DECLARE(stand_in_boss_throw);

namespace {
constexpr i16 kBossNoRepell = 96;
constexpr i16 kBackBreakAction = 0x403;

// After a pair the thrower's script holds on its paired part's end word: past it.
void past_end_word() {
  if (rd32(rA9) == 0) rA9 += 4;
}
}  // namespace

// ---- body-propelled rows ----

#define VZ_STAND_IN_PROPELL(name, action) \
  VZ_ROUTINE(name) {                      \
    VZ_BEGIN(name);                       \
    rA1 = (action);                       \
    VZ_JUMP(a_stand_in_move);             \
  }
VZ_STAND_IN_PROPELL(propell_row_1, 0x204)
VZ_STAND_IN_PROPELL(propell_row_4, 0x202)
VZ_STAND_IN_PROPELL(propell_row_5, 0x203)
VZ_STAND_IN_PROPELL(propell_row_7, 0x20C)
VZ_STAND_IN_PROPELL(propell_row_11, 0x203)
VZ_STAND_IN_PROPELL(propell_row_12, 0x207)
VZ_STAND_IN_PROPELL(propell_row_13, 0x20D)
VZ_STAND_IN_PROPELL(propell_row_14, 0x20E)
VZ_STAND_IN_PROPELL(propell_row_15, 0x20F)
VZ_STAND_IN_PROPELL(propell_row_17, 0x211)
VZ_STAND_IN_PROPELL(propell_row_20, 0x118)
VZ_STAND_IN_PROPELL(do_wep_stomp, 0x220)
VZ_STAND_IN_PROPELL(propell_row_35, 0x21D)
VZ_STAND_IN_PROPELL(propell_row_39, 0x20D)
VZ_STAND_IN_PROPELL(propell_row_42, 0x21B)
#undef VZ_STAND_IN_PROPELL

// ---- ground throws ----

VZ_ROUTINE(stand_in_ground_throw) {
  VZ_BEGIN(stand_in_ground_throw);
  body_slam_init();
  VZ_JUMP(a_stand_in_throw_tail);
}

// rA9 my grab, rA10 / rA11 the parked victim and his thrown-by script.
VZ_ROUTINE(stand_in_throw_tail) {
  VZ_BEGIN(stand_in_throw_tail);
  rA0 = 3;
  VZ_JSRP(a_grab_animation);
  VZ_SLEEP(3);
  throw_voice();
  rA0 = 3;
  VZ_JSRP(a_double_mframew);
  past_end_word();
  rA7 = a_thrown_thud_bounce.address();
  xfer_to_thrown();
  VZ_SLEEP(8);
  rA0 = 3;
  VZ_JSRP(a_mframew);
  VZ_RETS;
}

#define VZ_STAND_IN_GROUND_THROW(name) \
  VZ_ROUTINE(name) {                   \
    VZ_BEGIN(name);                    \
    VZ_JUMP(a_stand_in_ground_throw);  \
  }
VZ_STAND_IN_GROUND_THROW(tavro_slam)
VZ_STAND_IN_GROUND_THROW(quilla_slam)
VZ_STAND_IN_GROUND_THROW(morv_slam)
VZ_STAND_IN_GROUND_THROW(ashtel_slam)
VZ_STAND_IN_GROUND_THROW(halvor_slam)
VZ_STAND_IN_GROUND_THROW(dunvar_slam)
VZ_STAND_IN_GROUND_THROW(vaelis_slam)
VZ_STAND_IN_GROUND_THROW(ferrox_slam)
VZ_STAND_IN_GROUND_THROW(belvane_slam)
VZ_STAND_IN_GROUND_THROW(vey_slam)
VZ_STAND_IN_GROUND_THROW(skarn_slam)
VZ_STAND_IN_GROUND_THROW(irrath_slam)
VZ_STAND_IN_GROUND_THROW(xerin_slam)
VZ_STAND_IN_GROUND_THROW(wendo_slam)
VZ_STAND_IN_GROUND_THROW(rodav_slam)
VZ_STAND_IN_GROUND_THROW(nessara_slam)
VZ_STAND_IN_GROUND_THROW(zare_slam)
VZ_STAND_IN_GROUND_THROW(zophira_slam)
VZ_STAND_IN_GROUND_THROW(nj_slam)
VZ_STAND_IN_GROUND_THROW(zorrin_slam)
VZ_STAND_IN_GROUND_THROW(tyvask_slam)
VZ_STAND_IN_GROUND_THROW(zavo_slam)
VZ_STAND_IN_GROUND_THROW(hat_slam)
VZ_STAND_IN_GROUND_THROW(oldmorv_slam)
#undef VZ_STAND_IN_GROUND_THROW

// The clone's throw starts without the special-move start.
VZ_ROUTINE(ego_slam) {
  VZ_BEGIN(ego_slam);
  body_slam_init_clone();
  VZ_JUMP(a_stand_in_throw_tail);
}

// ---- air throws ----

// rA9 my second-table animation, rA11 the victim's.
VZ_ROUTINE(stand_in_air_throw) {
  VZ_BEGIN(stand_in_air_throw);
  air_slam_init();
  match_him_with_me_f();
  double_next_a9();
  VZ_SLEEP(8);
  rA0 = 2;
  VZ_JSRP(a_double_mframew);
  rA7 = a_thrown_thud_bounce.address();
  xfer_to_thrown();
  VZ_SLEEP(10);
  VZ_JUMP(a_drop_down_land);
}

#define VZ_STAND_IN_AIR_THROW(name, mine, his) \
  VZ_ROUTINE(name) {                           \
    VZ_BEGIN(name);                            \
    rA9 = (mine);                              \
    rA11 = (his);                              \
    VZ_JUMP(a_stand_in_air_throw);             \
  }
VZ_STAND_IN_AIR_THROW(tavro_air_slam, 0, 61)
VZ_STAND_IN_AIR_THROW(belvane_air_slam, 6, 65)
VZ_STAND_IN_AIR_THROW(rodav_air_slam, 6, 52)
VZ_STAND_IN_AIR_THROW(nj_air_slam, 10, 56)
#undef VZ_STAND_IN_AIR_THROW

// ---- the bosses' throws and the back-breaker ----

// rA0 my action while he is parked, rA11 his animation: take over, park, grab, pair, release.
VZ_ROUTINE(stand_in_boss_throw) {
  VZ_BEGIN(stand_in_boss_throw);
  {
    const u32 action = rA0, his = rA11;
    call(a_init_special);
    f_norepell.set(kBossNoRepell);
    fighter(rA13).paction = static_cast<i16>(action);
    const u32 hp = his_process();
    if (is_active_process(hp)) {
      rA7 = a_flipped_pause.address();
      takeover_him();
      proc(hp).pa11 = static_cast<u32>(sext16(static_cast<u16>(action)));
    }
    rA9 = his;
    get_his_char_ani();
    rA11 = rA9;
    rA10 = his_object();
    rA9 = kAniGrab;
    get_char_ani();
    rA0 = 4;
  }
  VZ_JSRP(a_mframew);
  match_him_with_me_f();
  VZ_JSRP(a_double_mframew);
  past_end_word();
  rA7 = a_thrown_thud_bounce.address();
  xfer_to_thrown();
  VZ_SLEEP(16);
  rA0 = 5;
  VZ_JSRP(a_mframew);
  VZ_RETS;
}

#define VZ_STAND_IN_BOSS_THROW(name, action, his) \
  VZ_ROUTINE(name) {                              \
    VZ_BEGIN(name);                               \
    rA0 = static_cast<u32>(action);               \
    rA11 = (his);                                 \
    VZ_JUMP(a_stand_in_boss_throw);               \
  }
VZ_STAND_IN_BOSS_THROW(drelmo_slam, kActThrowing, 67)
VZ_STAND_IN_BOSS_THROW(vo_slam, kActThrowing, 77)
VZ_STAND_IN_BOSS_THROW(wepuru_slam, kActThrowing, 59)
VZ_STAND_IN_BOSS_THROW(vorth_slam, kActThrowing, 78)
VZ_STAND_IN_BOSS_THROW(do_om_backsnap, kBackBreakAction, 75)
#undef VZ_STAND_IN_BOSS_THROW

// The line-up holds him once where he stands; the hold lays him on me.
// The sub-boss's line-up: he is put on the grabber's point.
VZ_ROUTINE(vorth_edge_of_world_lineup) {
  VZ_BEGIN(vorth_edge_of_world_lineup);
  match_him_with_me_f();
  VZ_END;
}

VZ_ROUTINE(vorth_grab) {
  VZ_BEGIN(vorth_grab);
  match_him_with_me_f();
  VZ_END;
}

}  // namespace vz
