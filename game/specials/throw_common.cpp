// Throws: the dispatch tables, the common starts, parking and release, the grab, the throw sounds
// and the victim routines several throws share.
#include "game/specials/throw_common.h"

#include "game/data/vars.h"
#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/specials/moves.h"
#include "game/specials/propelled.h"
#include "game/specials/throw_helpers.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr const char* kBodySlamNames[kCharacters] = {
    "tavro_slam",   "quilla_slam", "morv_slam",    "ashtel_slam",  "halvor_slam",  "dunvar_slam",
    "vaelis_slam",  "ferrox_slam", "belvane_slam", "vey_slam",     "skarn_slam",   "irrath_slam",
    "xerin_slam",   "wendo_slam",  "rodav_slam",   "nessara_slam", "zare_slam",    "zophira_slam",
    "nj_slam",      "nj_slam",     "nj_slam",      "nj_slam",      "nj_slam",      "nj_slam",
    "wait_forever", "vo_slam",     "nj_slam",      "nj_slam",      "zorrin_slam",  "tyvask_slam",
    "wait_forever", "zavo_slam",   "wait_forever", "hat_slam",     "oldmorv_slam", "tavro_slam",
    "tavro_slam",
};

const char* air_name(u32 ch) {
  switch (ch) {
    case 0: return "tavro_air_slam";
    case 8: return "belvane_air_slam";
    case 14: return "rodav_air_slam";
    case 18:
    case 22: return "nj_air_slam";
    default: return "wait_forever";
  }
}

// Sound group 2 of the victim's voice, the thud of a thrown body.
constexpr u32 kAniKnocked = 30;
// The table-driven landings' damage: Grisk and the two bosses of the table throw harder.
constexpr i16 kThrowDamage = 24, kHardThrowDamage = 37;
constexpr i16 kThudDamage = 32;
constexpr u32 kThudRate = 4, kFlightRate = 6;

using throw_helpers::on_him_keeping_scripts;

// The victim's process, unless it has gone.
u32 live_victim() {
  const u32 hp = his_process();
  return is_active_process(hp) ? hp : 0;
}

// Steps 3 to 10 of the ground-throw start, shared by the thrower and the clone.
void ground_throw_rest() {
  call(a_lights_on_slam);
  delete_slave();
  rA9 = static_cast<u32>(sext16(
      static_cast<u16>(thrown_ani_table.get(static_cast<u16>(obj(rA8).ochar) % kCharacters))));
  get_his_char_ani();
  rA11 = rA9;
  rA10 = his_object();
  get_char_ani(kAniGrab);
  on_him_keeping_scripts([] {
    face_opponent();
    back_to_normal();
    clear_inviso();
    // Caught rolling or rising under the floor (the clone's throw takes him anywhere), he is
    // held and thrown from his ground, never from inside it.
    lift_to_ground();
  });
  const u32 s0 = rA0;
  xfer_him_to_flipped_pause(kActThrowing);
  rA0 = kThrowFxGameflag;
  test_gameflag();
  if (!rZ) {
    KeepRegs keep{rA9, rA10, rA11};
    create_fx(kFxThrowFlag);
  }
  rA0 = s0;
}

// A thrown flight: x away, y, gravity, rate, on the script the release left.
void thrown_flight_args(u32 x, u32 y, u32 g, u32 rate) {
  rA0 = x;
  rA1 = y;
  rA2 = g;
  rA3 = rate;
}

// The damage of the table-driven landings, by the thrower (my opponent).
void table_damage() {
  const u32 thrower = his_object();
  const u32 ch = thrower ? static_cast<u16>(obj(thrower).ochar) : 0;
  rA10 = static_cast<u32>(throw_damage_table.get(ch < kCharacters ? ch : 0));
  damage_to_me();
}

}  // namespace

const char* body_slam_name(u32 ch) { return ch < kCharacters ? kBodySlamNames[ch] : ""; }
const char* air_slam_name(u32 ch) { return ch < kAirSlamRows ? air_name(ch) : ""; }

const GameArray<u32, kCharacters> body_slam_table{
    "body_slam_table",
    [](u32 a) { fill_routine_table(a, kCharacters, "body_slam_table", body_slam_name); }};
const GameArray<u32, kAirSlamRows> air_slam_table{
    "air_slam_table",
    [](u32 a) { fill_routine_table(a, kAirSlamRows, "air_slam_table", air_slam_name); }};

const GameArray<i16, kCharacters> thrown_ani_table{
    "thrown_ani_table", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr16(a + 2 * ch, static_cast<u16>(victim_slots::thrown_by_slot(ch)));
    }};
const GameArray<i16, kCharacters> throw_damage_table{
    "throw_damage_table", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr16(a + 2 * ch, static_cast<u16>(ch >= 23 && ch <= 25 ? kHardThrowDamage : kThrowDamage));
    }};

// A thrower id past its table, or a row that would park him, is no throw.
VZ_ROUTINE(do_body_slam) {
  VZ_BEGIN(do_body_slam);
  {
    const u32 ch = static_cast<u16>(obj(rA8).ochar);
    if (ch >= kCharacters || body_slam_table.get(ch) == a_wait_forever.address())
      VZ_JUMP(a_reaction_exit);
  }
  return Flow::to(body_slam_table.get(static_cast<u16>(obj(rA8).ochar)), "throw row");
}

VZ_ROUTINE(do_air_slam) {
  VZ_BEGIN(do_air_slam);
  {
    const u32 ch = static_cast<u16>(obj(rA8).ochar);
    if (ch >= kAirSlamRows || air_slam_table.get(ch) == a_wait_forever.address())
      VZ_JUMP(a_reaction_exit);
  }
  return Flow::to(air_slam_table.get(static_cast<u16>(obj(rA8).ochar)), "air throw row");
}

// ---- starts ----

void body_slam_init() {
  call(a_init_special);
  throw_grunt();
  ground_throw_rest();
}

void body_slam_init_clone() {
  stop_a8();
  me_in_front();
  fighter(rA13).pflags = static_cast<i16>(fighter(rA13).pflags | kFlagSpecial);
  disable_all_buttons();
  ground_throw_rest();
}

void air_slam_init() {
  const u32 mine = rA9, his = rA11;
  call(a_air_init_special);
  call(a_lights_on_slam);
  delete_slave();
  rA9 = his;
  get_his_char_ani();
  rA11 = rA9;
  rA10 = his_object();
  get_char_ani2(mine);
  const u32 s0 = rA0;
  xfer_him_to_flipped_pause(kActThrowing);
  rA0 = s0;
  f_norepell.set(kAirThrowNoRepell);
}

// ---- parking and release ----

void xfer_him_to_flipped_pause() {
  fighter(rA13).paction = static_cast<i16>(rA0);
  const u32 hp = live_victim();
  if (!hp) return;
  KeepRegs keep{rA7, rA10};
  rA7 = a_flipped_pause.address();
  takeover_him_sr();
  proc(hp).pa11 = rA0;
}

VZ_DEFINE_WAKE(flipped_pause_wait);

VZ_ROUTINE(flipped_pause) {
  VZ_BEGIN(flipped_pause);
  clear_inviso();
  call(a_lights_on_slam);
  VZ_SLEEP_TO(1, flipped_pause_wait);
  VZ_WAKE(flipped_pause_wait);
  {
    // A thrower whose process has gone cannot release me either.
    const u32 thrower = his_process();
    if (is_active_process(thrower) &&
        static_cast<u32>(sext16(static_cast<u16>(fighter(thrower).paction))) == rA11)
      VZ_SLEEP_TO(1, flipped_pause_wait);
  }
  ground_player();
  VZ_JUMP(a_reaction_exit);
}

void xfer_to_thrown() {
  const u32 hp = live_victim();
  if (!hp) return;
  KeepRegs keep{rA10};
  takeover_him();
  proc(hp).pa9 = rA11;
}

// ---- the grab and the sounds ----

VZ_ROUTINE(grab_animation) {
  VZ_BEGIN(grab_animation);
  get_char_ani(kAniGrab);
  VZ_JSRP(a_mframew);
  VZ_RETS;
}

void throw_voice() {
  KeepRegs keep{rA0};
  group_sound(kVoiceThrow);
}

void throw_grunt() {
  KeepRegs keep{rA0};
  group_sound(kVoiceGrunt);
}

VZ_ROUTINE(lie_flat_frame) {
  VZ_BEGIN(lie_flat_frame);
  rA9 = kAniKnocked;
  find_ani_part2();
  do_next_a9_frame();
  VZ_END;
}

// ---- the victim routines ----

void thrown_thud() {
  ground_player();
  rA9 = kAniKnocked;
  find_ani_part2();
  do_next_a9_frame();
  group_sound(kVoicePain);
  shake_n_sound();
}

VZ_ROUTINE(thrown_thud_bounce) {
  VZ_BEGIN(thrown_thud_bounce);
  return thrown_thud_bounce_a10(static_cast<u32>(kThudDamage));
}

VZ_ROUTINE(thrown_thud_bounce_a10) {
  VZ_BEGIN(thrown_thud_bounce_a10);
  thrown_thud();
  if (rA10) damage_to_me();
  thrown_flight_args(0x30000, static_cast<u32>(-0x60000), 0x8000, kThudRate);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(thrown_by_nj) {
  VZ_BEGIN(thrown_by_nj);
  thrown_flight_args(0x90000, 0, 0x5000, kFlightRate);
  VZ_JSRP(a_flight);
  table_damage();
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(thrown_by_quilla) {
  VZ_BEGIN(thrown_by_quilla);
  thrown_flight_args(0x80000, 0, 0x6000, kFlightRate);
  VZ_JSRP(a_flight);
  table_damage();
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(thrown_by_tavro) {
  VZ_BEGIN(thrown_by_tavro);
  thrown_flight_args(0xA0000, static_cast<u32>(-0x10000), 0x6000, kFlightRate);
  VZ_JSRP(a_flight);
  table_damage();
  VZ_JUMP(a_land_on_my_back);
}

}  // namespace vz
