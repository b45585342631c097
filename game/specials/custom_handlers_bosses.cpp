// The bosses' presses: one to three bare sequences for the boss's own attacks (each with its
// cool-down), then his throw when the opponent is in reach, then a plain strike: with the stick
// down the uppercut, against a grounded opponent close by the elbow, else his punch or kick.
// Everything starts through the standing gate.
#include "content/move_content.h"
#include "game/fighters/close_strikes.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "game/specials/stationary.h"
#include "host/machine/regs.h"

namespace vz {

// Tick stamp behind the kTaunt60 gate: gate_passes measures its age with ticks_since, so the row
// 25 taunt stays shut until 60 ticks have passed.
const GameArray<i16, 2> l_vetra_taunt{"l_vetra_taunt"};

// Each routine declared here is used below through its a_ code point, either in a table row or,
// for q_boss_toss, in boss_press itself.
VZ_DECLARE(q_boss_toss);
VZ_DECLARE(drelmo_slam);
VZ_DECLARE(vo_slam);
VZ_DECLARE(wepuru_slam);
VZ_DECLARE(vorth_slam);
VZ_DECLARE(do_uppercut);
VZ_DECLARE(do_stationary_12);
VZ_DECLARE(do_stationary_31);
VZ_DECLARE(do_stationary_32);
VZ_DECLARE(do_stationary_34);
VZ_DECLARE(do_stationary_35);
VZ_DECLARE(do_stationary_39);
VZ_DECLARE(do_zap_47);
VZ_DECLARE(do_body_propell_31);
VZ_DECLARE(do_body_propell_32);

namespace {
namespace mcb = content::moves;

// What a boss attack asks besides its sequence.
enum class Gate { kNone, kNotFlashed, kZap120, kTeleport120, kWarp80, kTaunt60 };
// A null seq marks an empty slot. The scan in boss_press stops at the first one, so filled slots
// must come first in a row.
struct Special {
  const char* seq;
  const CodePoint* action;
  Gate gate;
};
// One row per fighter number and pressed code. A row's position matters as much as its contents:
// the VZ_BOSS_PRESS indices and kBossRoutines both refer to rows by number, so inserting or moving
// one means renumbering both.
struct BossPress {
  u32 ch, code;
  // Slot order is priority. In row 25's low kick the taunt is tried before the laugh, and the
  // laugh still gets its turn if the taunt's gate is shut.
  Special specials[3];
  const CodePoint* toss;   // nullptr: none (the stick presses)
  const CodePoint* down;   // with the stick down
  bool elbow;              // the elbow against a grounded opponent close by
  const CodePoint* plain;  // nullptr: nothing more
};
constexpr Special kNoSpecial{nullptr, nullptr, Gate::kNone};

// clang-format off
const BossPress kBossPresses[] = {
    {24, kHighPunch, {{"drelmo_zap_seq", &a_drelmo_joy_zap, Gate::kZap120}, kNoSpecial, kNoSpecial}, &a_drelmo_slam, nullptr, true, &a_drelmo_punch},
    {24, kLowPunch, {{"drelmo_grab_seq", &a_drelmo_joy_grab_punch, Gate::kNone}, kNoSpecial, kNoSpecial}, &a_drelmo_slam, nullptr, true, &a_drelmo_punch},
    {24, kHighKick, {{"drelmo_sweep_seq", &a_drelmo_sweep, Gate::kNone}, kNoSpecial, kNoSpecial}, &a_drelmo_slam, nullptr, false, &a_drelmo_joy_kick},
    {24, kLowKick, {{"drelmo_laugh_seq", &a_vo_laugh, Gate::kNone}, {"drelmo_grab_low_seq", &a_drelmo_joy_grab_punch, Gate::kNone}, kNoSpecial}, &a_drelmo_slam, nullptr, false, &a_drelmo_joy_kick},
    {24, kUp, {{"drelmo_tele_seq", &a_drelmo_tele, Gate::kTeleport120}, kNoSpecial, kNoSpecial}, nullptr, nullptr, false, nullptr},
    {25, kHighPunch, {{"vo_hammer_seq", &a_vo_hammer, Gate::kNone}, {"vo_stomp_seq", &a_do_stationary_39, Gate::kNone}, kNoSpecial}, &a_vo_slam, &a_do_uppercut, true, &a_vo_punch},
    {25, kLowPunch, {{"vo_zap_seq", &a_vo_zap, Gate::kNotFlashed}, kNoSpecial, kNoSpecial}, &a_vo_slam, nullptr, true, &a_vo_punch},
    {25, kHighKick, {{"vo_charge_seq", &a_vo_charge, Gate::kNone}, {"vo_air_charge_seq", &a_vo_air_charge, Gate::kNone}, kNoSpecial}, &a_vo_slam, nullptr, false, &a_vo_kick},
    {25, kLowKick, {{"vo_taunt_seq", &a_vo_taunt, Gate::kTaunt60}, {"vo_laugh_seq", &a_vo_laugh, Gate::kNone}, kNoSpecial}, &a_vo_slam, nullptr, false, &a_vo_kick},
    {30, kHighPunch, {{"wep_zap_seq", &a_do_zap_47, Gate::kNone}, kNoSpecial, kNoSpecial}, &a_wepuru_slam, &a_do_uppercut, true, &a_do_stationary_12},
    {30, kLowPunch, {{"wep_roar_seq", &a_do_wep_roar, Gate::kNone}, kNoSpecial, kNoSpecial}, &a_wepuru_slam, nullptr, true, &a_do_stationary_31},
    {30, kHighKick, {kNoSpecial, kNoSpecial, kNoSpecial}, &a_wepuru_slam, nullptr, false, &a_do_stationary_32},
    {30, kLowKick, {kNoSpecial, kNoSpecial, kNoSpecial}, &a_wepuru_slam, nullptr, false, &a_do_stationary_34},
    {30, kUp, {{"wep_leap_seq", &a_do_body_propell_31, Gate::kWarp80}, kNoSpecial, kNoSpecial}, nullptr, nullptr, false, nullptr},
    {32, kHighPunch, {kNoSpecial, kNoSpecial, kNoSpecial}, &a_vorth_slam, &a_do_uppercut, true, &a_do_stationary_35},
    {32, kLowPunch, {{"vorth_zap_seq", &a_do_zap_47, Gate::kNone}, kNoSpecial, kNoSpecial}, &a_vorth_slam, nullptr, true, &a_do_stationary_31},
    {32, kHighKick, {{"vorth_charge_seq", &a_do_body_propell_32, Gate::kNone}, kNoSpecial, kNoSpecial}, &a_vorth_slam, nullptr, false, &a_do_stationary_32},
    {32, kLowKick, {{"vorth_spin_seq", &a_do_zv_spin, Gate::kNone}, kNoSpecial, kNoSpecial}, &a_vorth_slam, nullptr, false, &a_do_stationary_34},
};
// clang-format on

constexpr u32 kZapTicks = 120, kTeleportTicks = 120, kWarpTicks = 80, kTauntTicks = 60;
// The limit is inclusive: at a distance of 74 a punch becomes the elbow, at 75 it stays the plain
// punch.
constexpr u32 kElbowReach = 74;

// Only reads the stamps and never renews them; that is left to the moves, as when do_drelmo_zap
// refreshes l_zap through stamp_zap. The limits are inclusive, so a zap 119 ticks after the last
// stamp is refused and one at 120 passes.
bool gate_passes(Gate g) {
  switch (g) {
    case Gate::kNone: return true;
    case Gate::kNotFlashed: return !fighter_grisked();
    case Gate::kZap120: return !fighter_grisked() && ticks_since(l_zap) >= kZapTicks;
    case Gate::kTeleport120:
      return !fighter_grisked() && ticks_since(l_grisk_tele) >= kTeleportTicks;
    case Gate::kWarp80: return !fighter_grisked() && ticks_since(l_warp) >= kWarpTicks;
    // Unlike the other timed gates, this one does not ask fighter_grisked.
    case Gate::kTaunt60: return ticks_since(l_vetra_taunt) >= kTauntTicks;
  }
  // Reached only by a value outside the enumerators, which is refused.
  return false;
}

// The stick presses permit block; the buttons themselves alone.
Flow boss_press(const BossPress& b) {
  for (const Special& s : b.specials) {
    if (!s.seq) break;
    // Relies on the numbering of the codes: kUp and everything above it count as stick presses,
    // everything below as buttons.
    const bool stick = b.code >= kUp;
    if (!bare_matches(mcb::bare_index(s.seq), {stick ? static_cast<u32>(kBlock) : b.code}))
      continue;
    // A shut gate does not end the press. The loop goes on to the next slot, and after the last
    // one to the throw and the strikes, so a zap still cooling down can come out as a slam or a
    // punch.
    if (gate_passes(s.gate)) return start_move(*s.action, 0);
  }
  // Tested before the stick, so with the opponent in reach a down and high punch throws him
  // instead of giving the uppercut.
  if (b.toss && as_fighter([] { call(a_q_boss_toss); })) return start_move(*b.toss, 0);
  if (b.down && as_fighter([] { call(a_is_stick_down); })) return start_move(*b.down, 0);
  if (b.elbow && !opponent_airborne() && fighter_x_dist() <= kElbowReach)
    return start_move(a_do_elbow, 0);
  if (b.plain) return start_move(*b.plain, 0);
  // Nothing started, so the press's process ends here. The two kUp rows come to this when their
  // special fails, having no throw, strike or plain move.
  return sucide();
}
}  // namespace

// boss_handler can hand back only an address, with no room for a row number, so each row gets a
// routine of its own with the index built in.
#define VZ_BOSS_PRESS(name, index)          \
  VZ_ROUTINE(name) {                        \
    VZ_BEGIN(name);                         \
    return boss_press(kBossPresses[index]); \
  }
VZ_BOSS_PRESS(drelmo_high_punch, 0)
VZ_BOSS_PRESS(drelmo_low_punch, 1)
VZ_BOSS_PRESS(drelmo_high_kick, 2)
VZ_BOSS_PRESS(drelmo_low_kick, 3)
VZ_BOSS_PRESS(drelmo_up, 4)
VZ_BOSS_PRESS(vetra_high_punch, 5)
VZ_BOSS_PRESS(vetra_low_punch, 6)
VZ_BOSS_PRESS(vetra_high_kick, 7)
VZ_BOSS_PRESS(vetra_low_kick, 8)
VZ_BOSS_PRESS(wepuru_high_punch, 9)
VZ_BOSS_PRESS(wepuru_low_punch, 10)
VZ_BOSS_PRESS(wepuru_high_kick, 11)
VZ_BOSS_PRESS(wepuru_low_kick, 12)
VZ_BOSS_PRESS(wepuru_up, 13)
VZ_BOSS_PRESS(vorth_high_punch, 14)
VZ_BOSS_PRESS(vorth_low_punch, 15)
VZ_BOSS_PRESS(vorth_high_kick, 16)
VZ_BOSS_PRESS(vorth_low_kick, 17)
#undef VZ_BOSS_PRESS

namespace {
// Entry i must be the routine built with index i, because boss_handler finds a row and takes the
// address at the same position.
const CodePoint* const kBossRoutines[] = {
    &a_drelmo_high_punch, &a_drelmo_low_punch,  &a_drelmo_high_kick, &a_drelmo_low_kick,
    &a_drelmo_up,         &a_vetra_high_punch,  &a_vetra_low_punch,  &a_vetra_high_kick,
    &a_vetra_low_kick,    &a_wepuru_high_punch, &a_wepuru_low_punch, &a_wepuru_high_kick,
    &a_wepuru_low_kick,   &a_wepuru_up,         &a_vorth_high_punch, &a_vorth_low_punch,
    &a_vorth_high_kick,   &a_vorth_low_kick,
};
// Compares lengths only (18 each); the matching order has to be kept by hand.
static_assert(std::size(kBossRoutines) == std::size(kBossPresses));
}  // namespace

// Returns the address of the routine to run, or 0 for none. Releases are turned away first, so a
// button acts once, on the way down.
u32 boss_handler(u32 ch, u32 code, bool release) {
  if (release) return 0;
  for (size_t i = 0; i < std::size(kBossPresses); ++i)
    if (kBossPresses[i].ch == ch && kBossPresses[i].code == code)
      return kBossRoutines[i]->address();
  // No row for this pair, for example 25 or 32 with kUp.
  return 0;
}

}  // namespace vz
