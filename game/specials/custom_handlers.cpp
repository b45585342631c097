// The fighters' custom handlers: the moves a row cannot say (air throws, charges held and
// released, teleports and dives, projectile limits, held-button moves, the shape-shifter's
// morphs) test their own bare sequences and conditions, then hand over through a gate, scan a
// list of their own, or end the switch process. The bosses' presses are in
// custom_handlers_bosses.cpp.
#include "content/move_content.h"
#include "game/fighters/control.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "game/specials/rockets.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
namespace mcc = content::moves;

// The bare sequences by name, checked when compiled.
template <size_t N>
constexpr int seq(const char (&name)[N]) {
  return mcc::bare_index(name);
}
constexpr int kSeqDLL32 = seq("seq_d_l_l_32"), kSeqRD24 = seq("seq_r_d_24"),
              kSeqRLL40 = seq("seq_r_l_l_40"), kSeqDR18 = seq("seq_d_r_18"),
              kSeqRR24 = seq("seq_r_r_24"), kSeqDR24 = seq("seq_d_r_24"),
              kSeqLL24 = seq("seq_l_l_24"), kSeqDU32 = seq("seq_d_u_32"),
              kSeqUDD24 = seq("seq_u_d_d_24"), kSeqUD16 = seq("seq_u_d_16"),
              kSeqRLL32 = seq("seq_r_l_l_32"), kSeqRD16 = seq("seq_r_d_16"),
              kSeqLD16 = seq("seq_l_d_16"), kSeqLLL34 = seq("seq_l_l_l_34"),
              kSeqLDR24 = seq("seq_l_d_r_24"), kSeqLDL56 = seq("seq_l_d_l_56"),
              kSeqRL24 = seq("seq_r_l_24"), kSeqRL40 = seq("seq_r_l_40");
static_assert(kSeqDLL32 >= 0 && kSeqRD24 >= 0 && kSeqRLL40 >= 0 && kSeqDR18 >= 0 && kSeqRR24 >= 0 &&
              kSeqDR24 >= 0 && kSeqLL24 >= 0 && kSeqDU32 >= 0 && kSeqUDD24 >= 0 && kSeqUD16 >= 0 &&
              kSeqRLL32 >= 0 && kSeqRD16 >= 0 && kSeqLD16 >= 0 && kSeqLLL34 >= 0 &&
              kSeqLDR24 >= 0 && kSeqLDL56 >= 0 && kSeqRL24 >= 0 && kSeqRL40 >= 0);

constexpr u32 kTypeStanding = 0, kTypeAnyHeight = 1, kTypeGrimtide = 2;

// The air throw: he high up, the opponent higher and within `reach` both ways, not a boss, not
// already thrown, not held (object flag 0x100) and with energy left. Asked as the fighter. Both
// heights are measured over the arena's floor line, which a standing fighter's object lies some
// 146 px above: 160 is he off his feet, 184 the opponent well into his jump.
constexpr i32 kAirThrowHeight = 160, kAirThrowHisHeight = 184;
constexpr u16 kHeldFlag = 0x100;
template <u32 Reach>
void air_throw_in_reach() {
  rC = 0;
  if (!his_object() || !his_process()) return;
  distance_from_ground();
  const i32 height = static_cast<i32>(rA0);
  get_x_dist();
  const u32 dx = rA3;
  get_y_dist();
  const u32 dy = rA3;
  const u32 me_obj = rA8;
  rA8 = his_object();
  const i32 his_height = height_over_floor();
  rA8 = me_obj;
  call(a_q_is_he_a_boss);
  const bool boss = rC;
  get_his_action();
  const i16 his_action = static_cast<i16>(rA1);
  get_his_strength();
  const bool spent = rZ;
  rC = height >= kAirThrowHeight && dx <= Reach && dy <= Reach &&
       his_height >= kAirThrowHisHeight && !boss && his_action != kActFalling &&
       !(obj(his_object()).oflags & kHeldFlag) && !spent;
}

// Scans fighter `ch`'s own list for the switch of this process (rA0), or ends.
Flow own_list(u32 ch, u32 code, bool release) {
  rA14 = move_list(ch, code, release);
  if (!rA14) return sucide();
  return Flow::to(a_scan_move_rows.address(), "own list");
}

bool stick_down() {
  return as_fighter([] { call(a_is_stick_down); });
}
bool stick_away() {
  return as_fighter([] { is_stick_away(); });
}
bool block_held() {
  return as_fighter([] { call(a_check_block_bit); });
}

// Processes of this side with id `p1` / `p2`.
u32 count_of(u32 p1, u32 p2) {
  rA0 = rA8 == p1_obj.get() ? p1 : p2;
  rA1 = 0xFFFF;
  how_many_rockets();
  return rA0;
}

// Fighter 7's rockets, by side: the ids the rockets themselves take.
constexpr u32 kRocketP1 = rocket_id(true), kRocketP2 = rocket_id(false),
              kHomingP1 = homing_id(true), kHomingP2 = homing_id(false);
constexpr u32 kMostHoming = 2;
// The plain projectile of this side.
constexpr u32 kZapP1 = 0x700, kZapP2 = 0x800;
}  // namespace

// The launch stubs and actions the handlers start.
VZ_DECLARE(do_air_slam);
VZ_DECLARE(do_om_backsnap);
VZ_DECLARE(do_body_propell_0);
VZ_DECLARE(do_body_propell_1);
VZ_DECLARE(do_body_propell_5);
VZ_DECLARE(do_body_propell_6);
VZ_DECLARE(do_body_propell_7);
VZ_DECLARE(do_body_propell_8);
VZ_DECLARE(do_body_propell_9);
VZ_DECLARE(do_body_propell_10);
VZ_DECLARE(do_body_propell_16);
VZ_DECLARE(do_body_propell_29);
VZ_DECLARE(do_body_propell_30);
VZ_DECLARE(do_body_propell_33);
VZ_DECLARE(do_body_propell_34);
VZ_DECLARE(do_body_propell_35);
VZ_DECLARE(do_body_propell_36);
VZ_DECLARE(do_body_propell_40);
VZ_DECLARE(do_stationary_9);
VZ_DECLARE(do_stationary_29);
VZ_DECLARE(do_stationary_30);
VZ_DECLARE(do_stationary_38);
VZ_DECLARE(do_quake);
VZ_DECLARE(do_zap_1);
VZ_DECLARE(do_zap_13);
VZ_DECLARE(do_zap_15);
VZ_DECLARE(do_zap_16);
VZ_DECLARE(do_zap_45);
VZ_DECLARE(do_zap_46);
VZ_DECLARE(do_zap_51);
VZ_DECLARE(do_zap_52);
VZ_DECLARE(do_zap_55);
VZ_DECLARE(do_zap_58);
VZ_DECLARE(do_zap_60);
VZ_DECLARE(do_xm_2_quilla);
VZ_DECLARE(do_xm_2_30);

// ---- air throws (0, 2, 14, 34: block) ----

VZ_ROUTINE(f0_air_throw) {
  VZ_BEGIN(f0_air_throw);
  if (!as_fighter(air_throw_in_reach<80>)) VZ_SUCIDE;
  return start_move(a_do_air_slam, kTypeAnyHeight);
}

VZ_ROUTINE(f2_air_throw) {
  VZ_BEGIN(f2_air_throw);
  if (!as_fighter(air_throw_in_reach<88>)) VZ_SUCIDE;
  return start_move(a_do_om_backsnap, kTypeAnyHeight);
}

// Fighter 14 falls back to his block list when the throw is out of reach.
VZ_ROUTINE(f14_air_throw) {
  VZ_BEGIN(f14_air_throw);
  if (!as_fighter(air_throw_in_reach<88>)) return own_list(14, kBlock, false);
  return start_move(a_do_air_slam, kTypeAnyHeight);
}

VZ_ROUTINE(f34_air_throw) {
  VZ_BEGIN(f34_air_throw);
  if (!as_fighter(air_throw_in_reach<88>)) VZ_SUCIDE;
  return start_move(a_do_om_backsnap, kTypeAnyHeight);
}

// ---- charge moves ----

namespace {
constexpr u32 kChargeTicks = 80, kChargeZapTicks = 64;
}  // namespace

// Fighter 0's release of low kick: 64 ticks since his last projectile, the opponent not in
// action 0x600, then held more than 80 ticks.
VZ_ROUTINE(f0_charge_release) {
  VZ_BEGIN(f0_charge_release);
  if (ticks_since(l_zap) < kChargeZapTicks) VZ_SUCIDE;
  if (opponent_action() == kActSweepBack) VZ_SUCIDE;
  rA6 = kTypeStanding;
  rA7 = a_do_body_propell_0;
  return launch_after_hold(l_lk, kChargeTicks);
}

// Fighter 2's release of low kick held more than 80 ticks: the quake.
VZ_ROUTINE(f2_charge_release) {
  VZ_BEGIN(f2_charge_release);
  rA6 = kTypeStanding;
  rA7 = a_do_quake;
  return launch_after_hold(l_lk, kChargeTicks);
}

// Fighter 6's low kick: down, forward within 18 ticks at least 176 above the ground, more than
// 48 ticks after his last diving projectile.
namespace {
constexpr i32 kVaeDiveHeight = 176;
constexpr u32 kVaeZapTicks = 48;
}  // namespace
VZ_ROUTINE(f6_air_zap) {
  VZ_BEGIN(f6_air_zap);
  if (!bare_matches(kSeqDR18, {kLowKick})) VZ_SUCIDE;
  if (fighter_height() < kVaeDiveHeight) VZ_SUCIDE;
  rA6 = kTypeAnyHeight;
  rA7 = a_do_zap_13;
  return launch_after_hold(l_vaezap, kVaeZapTicks);
}

// Fighter 8's high kick with exactly low and high kick held: forward, forward or back, back,
// more than 16 ticks after the last low kick.
namespace {
constexpr u32 kTwinKickTicks = 16;
}  // namespace
VZ_ROUTINE(f8_twin_kick) {
  VZ_BEGIN(f8_twin_kick);
  if (!holds_exactly({kLowKick, kHighKick})) VZ_SUCIDE;
  if (opponent_hits() >= 2 || opponent_action() == kActReeled) VZ_SUCIDE;
  if (bare_matches(kSeqRR24, {kLowKick, kHighKick}))
    rA7 = a_do_zap_15;
  else if (bare_matches(kSeqLL24, {kLowKick, kHighKick}))
    rA7 = a_do_zap_16;
  else
    VZ_SUCIDE;
  rA6 = kTypeStanding;
  return launch_after_hold(l_lk, kTwinKickTicks);
}

// ---- teleports and dives ----

// Fighter 9's up: up, down, down is the long dive, up, down the short one.
VZ_ROUTINE(f9_dive) {
  VZ_BEGIN(f9_dive);
  if (bare_matches(kSeqUDD24, {kBlock})) return start_move(a_do_body_propell_40, kTypeStanding);
  if (bare_matches(kSeqUD16, {kBlock})) return start_move(a_do_body_propell_6, kTypeStanding);
  VZ_SUCIDE;
}

// Fighter 23's teleport: up, down with no attack button held, 120 ticks after the last one.
namespace {
constexpr u32 kGriskTeleTicks = 120, kWarpTicks = 64;
}  // namespace
VZ_ROUTINE(f23_teleport) {
  VZ_BEGIN(f23_teleport);
  if (!bare_matches(kSeqUD16, {})) VZ_SUCIDE;
  if (fighter_grisked() || ticks_since(l_grisk_tele) < kGriskTeleTicks) VZ_SUCIDE;
  return start_move(a_do_body_propell_33, kTypeStanding);
}

// Fighters 28 and 35 share their up and their left / right handlers.
VZ_ROUTINE(warp_up) {
  VZ_BEGIN(warp_up);
  if (!bare_matches(kSeqUD16, {kBlock})) VZ_SUCIDE;
  if (fighter_grisked() || ticks_since(l_warp) < kWarpTicks) VZ_SUCIDE;
  return start_move(a_do_body_propell_30, kTypeStanding);
}

VZ_ROUTINE(warp_dash) {
  VZ_BEGIN(warp_dash);
  if (!bare_matches(kSeqRLL32, {kBlock})) VZ_SUCIDE;
  return start_move(a_do_body_propell_29, kTypeAnyHeight);
}

// ---- projectile limits ----

// Fighter 4's projectiles: none while his last one flies.
VZ_ROUTINE(f4_zap_limit) {
  VZ_BEGIN(f4_zap_limit);
  if (!no_process_of_side(kZapP1, kZapP2)) VZ_SUCIDE;
  return own_list(4, kHighPunch, false);
}

// Fighter 7's homing missile: none while his straight rocket flies or two homing ones do.
VZ_ROUTINE(f7_homing_limit) {
  VZ_BEGIN(f7_homing_limit);
  if (!no_process_of_side(kRocketP1, kRocketP2)) VZ_SUCIDE;
  if (count_of(kHomingP1, kHomingP2) >= kMostHoming) VZ_SUCIDE;
  return own_list(7, kHighPunch, false);
}

// Fighter 7's straight rockets: none while a homing missile of his flies.
VZ_ROUTINE(f7_rocket_limit) {
  VZ_BEGIN(f7_rocket_limit);
  if (!no_process_of_side(kHomingP1, kHomingP2)) VZ_SUCIDE;
  return own_list(7, kLowPunch, false);
}

VZ_ROUTINE(f9_zap_limit) {
  VZ_BEGIN(f9_zap_limit);
  if (!no_process_of_side(kZapP1, kZapP2)) VZ_SUCIDE;
  return own_list(9, kLowPunch, false);
}

// ---- the shape-shifter ----

namespace {
// Exactly block, low punch and run held with the stick down: into fighter 1.
Flow morph_to_quilla() {
  if (!holds_exactly({kBlock, kLowPunch, kRun}) || !stick_down()) return sucide();
  return start_move(a_do_xm_2_quilla, kTypeStanding);
}
constexpr u32 kMorphHoldTicks = 128;
}  // namespace

VZ_ROUTINE(f12_block) {
  VZ_BEGIN(f12_block);
  return morph_to_quilla();
}
VZ_ROUTINE(f12_down) {
  VZ_BEGIN(f12_down);
  return morph_to_quilla();
}
VZ_ROUTINE(f12_low_punch) {
  VZ_BEGIN(f12_low_punch);
  return morph_to_quilla();
}
// The release of low punch held more than 128 ticks: into fighter 30.
VZ_ROUTINE(f12_low_punch_release) {
  VZ_BEGIN(f12_low_punch_release);
  rA6 = kTypeStanding;
  rA7 = a_do_xm_2_30;
  return launch_after_hold(l_lp, kMorphHoldTicks);
}

// ---- held-button moves ----

namespace {
// Fighter 1: exactly block and low punch held with the stick down.
Flow f1_held() {
  if (!holds_exactly({kBlock, kLowPunch}) || !stick_down()) return sucide();
  const i16 a = opponent_action();
  if (a == kActLegSlammed || a == kActSweepBack) return sucide();
  return start_move(a_do_stationary_9, kTypeStanding);
}
}  // namespace

VZ_ROUTINE(f1_block) {
  VZ_BEGIN(f1_block);
  return f1_held();
}

// Fighter 1's low punch: his projectile first, then the held move.
VZ_ROUTINE(f1_low_punch) {
  VZ_BEGIN(f1_low_punch);
  if (bare_matches(kSeqRD24, {kLowPunch})) return start_move(a_do_zap_1, kTypeStanding);
  return f1_held();
}

// Fighter 4's low punch: stick away with exactly block, low punch and low kick held, else his
// list.
VZ_ROUTINE(f4_low_punch) {
  VZ_BEGIN(f4_low_punch);
  if (stick_away() && holds_exactly({kBlock, kLowPunch, kLowKick}))
    return start_move(a_do_body_propell_16, kTypeStanding);
  return own_list(4, kLowPunch, false);
}

// Fighter 4's block and low kick complete the same hold; the move starts on the low punch only,
// so these recognise nothing.
VZ_ROUTINE(f4_block) {
  VZ_BEGIN(f4_block);
  VZ_SUCIDE;
}
VZ_ROUTINE(f4_low_kick) {
  VZ_BEGIN(f4_low_kick);
  VZ_SUCIDE;
}

// ---- the others ----

namespace {
constexpr i32 kFlipKickHeight = 160, kAirGrabReachY = 48, kAirGrabReachX = 80, kHisRiseHeight = 48;
constexpr u32 kRecallTicks = 80, kRecallFinishTicks = 384, kBackbreakTicks = 96;
}  // namespace

VZ_ROUTINE(f1_high_kick) {
  VZ_BEGIN(f1_high_kick);
  if (!bare_matches(kSeqDLL32, {kHighKick}) || opponent_action() == kActRisingThrown) VZ_SUCIDE;
  return start_move(a_do_body_propell_1, kTypeStanding);
}

VZ_ROUTINE(f6_high_kick) {
  VZ_BEGIN(f6_high_kick);
  if (!bare_matches(kSeqRLL40, {kHighKick}) || opponent_is_boss()) VZ_SUCIDE;
  return start_move(a_do_body_propell_5, kTypeStanding);
}

VZ_ROUTINE(f7_low_kick) {
  VZ_BEGIN(f7_low_kick);
  if (!bare_matches(kSeqRR24, {kLowKick})) VZ_SUCIDE;
  if (opponent_hits() >= 2 || opponent_action() == kActTurboLaunch) VZ_SUCIDE;
  return start_move(a_do_body_propell_8, kTypeAnyHeight);
}

// Fighter 8's low punch while his air homing holds the opponent close: the air slam, with only
// the energy test.
VZ_ROUTINE(f8_low_punch) {
  VZ_BEGIN(f8_low_punch);
  {
    const u32 control = pdata<SwitchData>(rA13).pcontrol;
    if (!control || proc(control).pwake != air_grab_sleep.address()) VZ_SUCIDE;
  }
  if (fighter_y_dist() > static_cast<u32>(kAirGrabReachY) ||
      fighter_x_dist() > static_cast<u32>(kAirGrabReachX))
    VZ_SUCIDE;
  if (as_fighter([] {
        get_my_strength();
        rC = rZ;
      }))
    VZ_SUCIDE;
  rA7 = a_do_air_slam;
  return hand_over();
}

// Fighter 8's block: down, forward is the rising kick (any height); forward, down against an
// airborne opponent who is not a boss the air homing, when he rises or is at least 48 above his
// ground.
VZ_ROUTINE(f8_block) {
  VZ_BEGIN(f8_block);
  if (bare_matches(kSeqDR24, {kBlock})) return start_move(a_do_body_propell_10, kTypeAnyHeight);
  if (!bare_matches(kSeqRD24, {kBlock})) VZ_SUCIDE;
  if (!opponent_airborne() || opponent_is_boss()) VZ_SUCIDE;
  {
    const u32 him = pdata<SwitchData>(rA13).popp_obj;
    const bool rising = him && obj(him).oyvel < 0;
    if (!rising && !as_fighter([] {
          get_his_dog();
          rC = static_cast<i32>(rA0) >= kHisRiseHeight;
        }))
      VZ_SUCIDE;
  }
  return start_move(a_do_body_propell_9, kTypeStanding);
}

// Fighters 9 and 33's high kick: down, up high in the air, the flip kick (33 falls back to his
// list).
VZ_ROUTINE(f9_high_kick) {
  VZ_BEGIN(f9_high_kick);
  if (!bare_matches(kSeqDU32, {kHighKick}) || fighter_height() < kFlipKickHeight) VZ_SUCIDE;
  return start_move(a_do_body_propell_7, kTypeAnyHeight);
}
VZ_ROUTINE(f33_high_kick) {
  VZ_BEGIN(f33_high_kick);
  if (!bare_matches(kSeqDU32, {kHighKick}) || fighter_height() < kFlipKickHeight)
    return own_list(33, kHighKick, false);
  return start_move(a_do_body_propell_7, kTypeAnyHeight);
}

// Fighter 10 never starts anything with his low punch.
VZ_ROUTINE(f10_low_punch) {
  VZ_BEGIN(f10_low_punch);
  VZ_SUCIDE;
}

VZ_ROUTINE(f28_low_punch) {
  VZ_BEGIN(f28_low_punch);
  if (bare_matches(kSeqRD16, {kLowPunch})) return start_move(a_do_zap_45, kTypeStanding);
  if (bare_matches(kSeqLD16, {kLowPunch})) return start_move(a_do_zap_58, kTypeStanding);
  VZ_SUCIDE;
}

// Fighter 28's release of high punch: after a very long hold a Grimtide, after a long one his
// recall against a human opponent.
VZ_ROUTINE(f28_high_punch_release) {
  VZ_BEGIN(f28_high_punch_release);
  {
    const u32 held = ticks_since(l_hp);
    if (held > kRecallFinishTicks && as_fighter([] { call(a_q_grimtide); }))
      return start_move(a_do_grimtide_2, kTypeGrimtide);
    if (held < kRecallTicks) VZ_SUCIDE;
  }
  if (!as_fighter([] { is_he_joy(); }) || opponent_action() == kActShockFall) VZ_SUCIDE;
  return start_move(a_do_stationary_29, kTypeStanding);
}

VZ_ROUTINE(f29_high_punch) {
  VZ_BEGIN(f29_high_punch);
  if (bare_matches(kSeqLD16, {kHighPunch})) return start_move(a_do_zap_46, kTypeStanding);
  return own_list(29, kHighPunch, false);
}

VZ_ROUTINE(f29_low_punch) {
  VZ_BEGIN(f29_low_punch);
  if (bare_matches(kSeqLLL34, {kLowPunch})) return start_move(a_do_stationary_30, kTypeStanding);
  return own_list(29, kLowPunch, false);
}

VZ_ROUTINE(f31_high_punch) {
  VZ_BEGIN(f31_high_punch);
  if (bare_matches(kSeqLDR24, {kHighPunch})) return start_move(a_do_zap_52, kTypeStanding);
  if (bare_matches(kSeqLDL56, {kHighPunch})) return start_move(a_do_body_propell_35, kTypeStanding);
  VZ_SUCIDE;
}

VZ_ROUTINE(f31_low_kick) {
  VZ_BEGIN(f31_low_kick);
  if (bare_matches(kSeqRL24, {kLowKick})) return start_move(a_do_body_propell_34, kTypeStanding);
  return own_list(31, kLowKick, false);
}

VZ_ROUTINE(f31_low_punch) {
  VZ_BEGIN(f31_low_punch);
  if (bare_matches(kSeqRD24, {kLowPunch})) return start_move(a_do_zap_51, kTypeStanding);
  return own_list(31, kLowPunch, false);
}

// Fighter 33's up: up, down with any button but run held.
VZ_ROUTINE(f33_up) {
  VZ_BEGIN(f33_up);
  if (!bare_matches(kSeqUD16, {kHighPunch, kLowPunch, kBlock, kHighKick, kLowKick})) VZ_SUCIDE;
  return start_move(a_do_body_propell_36, kTypeStanding);
}

VZ_ROUTINE(f34_low_kick_release) {
  VZ_BEGIN(f34_low_kick_release);
  if (ticks_since(l_lk) < kBackbreakTicks) VZ_SUCIDE;
  return start_move(a_do_stationary_38, kTypeStanding);
}

VZ_ROUTINE(f35_low_punch) {
  VZ_BEGIN(f35_low_punch);
  if (!bare_matches(kSeqRD16, {kLowPunch})) VZ_SUCIDE;
  return start_move(a_do_zap_55, kTypeStanding);
}

// Fighter 36's left and right: back, forward with block held.
VZ_ROUTINE(f36_side) {
  VZ_BEGIN(f36_side);
  if (!block_held() || !bare_matches(kSeqRL40, {kBlock})) VZ_SUCIDE;
  return start_move(a_do_zap_60, kTypeStanding);
}

namespace {
struct Custom {
  u32 ch, code;
  bool release;
  const CodePoint* handler;
};
const Custom kCustom[] = {
    {0, kBlock, false, &a_f0_air_throw},
    {0, kLowKick, true, &a_f0_charge_release},
    {1, kBlock, false, &a_f1_block},
    {1, kHighKick, false, &a_f1_high_kick},
    {1, kLowPunch, false, &a_f1_low_punch},
    {2, kBlock, false, &a_f2_air_throw},
    {2, kLowKick, true, &a_f2_charge_release},
    {4, kBlock, false, &a_f4_block},
    {4, kHighPunch, false, &a_f4_zap_limit},
    {4, kLowKick, false, &a_f4_low_kick},
    {4, kLowPunch, false, &a_f4_low_punch},
    {6, kHighKick, false, &a_f6_high_kick},
    {6, kLowKick, false, &a_f6_air_zap},
    {7, kHighPunch, false, &a_f7_homing_limit},
    {7, kLowKick, false, &a_f7_low_kick},
    {7, kLowPunch, false, &a_f7_rocket_limit},
    {8, kBlock, false, &a_f8_block},
    {8, kHighKick, false, &a_f8_twin_kick},
    {8, kLowPunch, false, &a_f8_low_punch},
    {9, kHighKick, false, &a_f9_high_kick},
    {9, kLowPunch, false, &a_f9_zap_limit},
    {9, kUp, false, &a_f9_dive},
    {10, kLowPunch, false, &a_f10_low_punch},
    {12, kBlock, false, &a_f12_block},
    {12, kDown, false, &a_f12_down},
    {12, kLowPunch, false, &a_f12_low_punch},
    {12, kLowPunch, true, &a_f12_low_punch_release},
    {14, kBlock, false, &a_f14_air_throw},
    {23, kUp, false, &a_f23_teleport},
    {28, kLeft, false, &a_warp_dash},
    {28, kRight, false, &a_warp_dash},
    {28, kUp, false, &a_warp_up},
    {28, kLowPunch, false, &a_f28_low_punch},
    {28, kHighPunch, true, &a_f28_high_punch_release},
    {29, kHighPunch, false, &a_f29_high_punch},
    {29, kLowPunch, false, &a_f29_low_punch},
    {31, kHighPunch, false, &a_f31_high_punch},
    {31, kLowKick, false, &a_f31_low_kick},
    {31, kLowPunch, false, &a_f31_low_punch},
    {33, kHighKick, false, &a_f33_high_kick},
    {33, kUp, false, &a_f33_up},
    {34, kBlock, false, &a_f34_air_throw},
    {34, kLowKick, true, &a_f34_low_kick_release},
    {35, kLeft, false, &a_warp_dash},
    {35, kRight, false, &a_warp_dash},
    {35, kUp, false, &a_warp_up},
    {35, kLowPunch, false, &a_f35_low_punch},
    {36, kLeft, false, &a_f36_side},
    {36, kRight, false, &a_f36_side},
};
}  // namespace

u32 custom_handler(u32 ch, u32 code, bool release) {
  for (const Custom& c : kCustom)
    if (c.ch == ch && c.code == code && c.release == release) return c.handler->address();
  return boss_handler(ch, code, release);
}

}  // namespace vz
