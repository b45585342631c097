// The Grimtides of fighters 17 to 36. Each runs in the winner's process: the prologue, his
// finishing animations, the victim taken over and handed routines of his own, then the completion
// and the victory pose (or the winner parked, looping, or the finish refused).
#include "game/finishing/grimtides_17_36.h"

#include <cstdlib>
#include <vector>

#include "content/anim_content.h"
#include "content/grimtide_content.h"
#include "content/roster.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/fighters/strike_check.h"
#include "game/finishing/blocks.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/projectiles.h"
#include "game/specials/rockets.h"
#include "game/specials/stationary.h"
#include "game/specials/teleports.h"
#include "game/specials/throw_common.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

// ---- the tables ----

namespace {
struct OffsetRow {
  i16 frozen, back_x, back_y, impale_x, impale_y, dark_x, dark_y;
};
constexpr OffsetRow kOffsetRows[kCharacters] = {
    {158, 26, -11, -84, 0, 71, 0},  {154, 10, 6, -84, 0, 67, 6},  {151, 10, 6, -92, 0, 48, 14},
    {157, 8, 8, -90, 0, 56, 5},     {146, 10, 6, -84, 0, 65, -1}, {171, -6, 6, -96, 0, 71, 5},
    {158, 0, 0, -86, 0, 97, 17},    {168, 0, -6, -84, 0, 67, 5},  {168, 0, -6, -84, 0, 67, 5},
    {144, 8, 6, -80, 0, 49, 0},     {151, 8, 6, -86, 0, 68, 8},   {158, 8, 6, -84, 0, 34, 5},
    {144, 8, 6, -98, 8, 81, 6},     {145, 8, 6, -88, 0, 58, 0},   {168, 0, -6, -84, 0, 67, 5},
    {151, 4, 0, -84, 0, 73, 4},     {151, 4, 0, -84, 0, 73, 4},   {151, 4, 0, -84, 0, 73, 4},
    {164, 8, 5, -88, 4, 68, 2},     {164, 8, 5, -88, 4, 68, 2},   {164, 8, 5, -88, 4, 68, 2},
    {164, 8, 5, -88, 4, 68, 2},     {164, 8, 5, -88, 4, 68, 2},   {164, 8, 5, -88, 4, 68, 2},
    {0, 0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 0, 0, 0},        {164, 8, 5, -88, 4, 68, 2},
    {164, 8, 5, -88, 4, 68, 2},     {152, 0, -11, -84, 0, 68, 0}, {145, 0, -11, -92, 6, 68, 6},
    {0, 0, 0, 0, 0, 0, 0},          {155, 0, -11, -84, 0, 68, 2}, {0, 0, 0, 0, 0, 0, 0},
    {153, 0, -11, -84, 28, 59, 2},  {162, -8, 0, -88, 0, 59, 2},  {151, 0, -11, -96, 6, 68, 10},
    {150, 8, -11, -92, 12, 68, 10},
};
u32 xy_word(i16 x, i16 y) {
  return static_cast<u16>(x) | static_cast<u32>(static_cast<u16>(y)) << 16;
}
}  // namespace

const GameArray<i16, kCharacters> ochar_frozen_x_offsets{
    "ochar_frozen_x_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr16(a + 2 * ch, static_cast<u16>(kOffsetRows[ch].frozen));
    }};
const GameArray<u32, kCharacters> ochar_broken_back_offsets{
    "ochar_broken_back_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, xy_word(kOffsetRows[ch].back_x, kOffsetRows[ch].back_y));
    }};
const GameArray<u32, kCharacters> ochar_impale_offsets{
    "ochar_impale_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, xy_word(kOffsetRows[ch].impale_x, kOffsetRows[ch].impale_y));
    }};
const GameArray<u32, kCharacters> ochar_dark_victim_offsets{
    "ochar_dark_victim_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, xy_word(kOffsetRows[ch].dark_x, kOffsetRows[ch].dark_y));
    }};

VZ_DECLARE(derod_grimtide_1);
VZ_DECLARE(zophira_grimtide_1);
VZ_DECLARE(zophira_grimtide_2);
VZ_DECLARE(dizoroda_grimtide_1);
VZ_DECLARE(dizoroda_grimtide_2);
VZ_DECLARE(tulvek_grimtide_1);
VZ_DECLARE(upcut_grimtide);
VZ_DECLARE(halvor_classic_grimtide_1);
VZ_DECLARE(halvor_classic_grimtide_2);
VZ_DECLARE(derod_human_grimtide_1);
VZ_DECLARE(derod_human_grimtide_2);
VZ_DECLARE(grisk_grimtide_1);
VZ_DECLARE(grisk_grimtide_2);
VZ_DECLARE(dido_grimtide_1);
VZ_DECLARE(dido_grimtide_2);
VZ_DECLARE(zorrin_grimtide_1);
VZ_DECLARE(zorrin_grimtide_2);
VZ_DECLARE(tyvask_grimtide_1);
VZ_DECLARE(tyvask_grimtide_2);
VZ_DECLARE(bram_grimtide_2);
VZ_DECLARE(dorin_old_grimtide_1);
VZ_DECLARE(morv_old_grimtide_1);
VZ_DECLARE(zorrin_old_grimtide_1);
VZ_DECLARE(tavro_old_grimtide_1);

u32 grimtide_17_36_script(u32 table, u32 ch) {
  struct Row {
    u32 ch;
    const CodePoint* first;
    const CodePoint* second;
  };
  const Row rows[] = {
      {14, &a_derod_grimtide_1, nullptr},
      {17, &a_zophira_grimtide_1, &a_zophira_grimtide_2},
      {18, &a_dizoroda_grimtide_1, &a_dizoroda_grimtide_2},
      {20, &a_tulvek_grimtide_1, &a_upcut_grimtide},
      {21, &a_halvor_classic_grimtide_1, &a_halvor_classic_grimtide_2},
      {22, &a_derod_human_grimtide_1, &a_derod_human_grimtide_2},
      {23, &a_grisk_grimtide_1, &a_grisk_grimtide_2},
      {26, &a_dido_grimtide_1, &a_dido_grimtide_2},
      {28, &a_zorrin_grimtide_1, &a_zorrin_grimtide_2},
      {29, &a_tyvask_grimtide_1, &a_tyvask_grimtide_2},
      {31, &a_upcut_grimtide, &a_bram_grimtide_2},
      {33, &a_dorin_old_grimtide_1, nullptr},
      {34, &a_morv_old_grimtide_1, nullptr},
      {35, &a_zorrin_old_grimtide_1, nullptr},
      {36, &a_tavro_old_grimtide_1, nullptr},
  };
  for (const Row& r : rows)
    if (r.ch == ch) {
      const CodePoint* at = table == 1 ? r.first : r.second;
      return at ? at->address() : 0;
    }
  return 0;
}

namespace grim1736 {

constexpr u32 kAniScared = 72;
constexpr u32 kFxExplode = 32, kFxBurst = 21;

// Animation n of my first or second table into rA9.
void lead1(u32 n) { get_char_ani(n); }
void lead2(u32 n) { get_char_ani2(n); }
// Animation n of my second table, at part k (1 the first).
void lead2_part(u32 n, u32 k) {
  lead2(n);
  for (u32 i = 1; i < k && rA9; ++i) find_part2();
}
// shake_a8_up's arguments: the offset (x low half, y high half), ticks each way, times.
void wobble(i32 x, i32 y, u32 ticks, u32 count) {
  rA0 = xy_word(static_cast<i16>(x), static_cast<i16>(y));
  rA1 = ticks;
  rA2 = count;
}
u16 char_of(u32 o) { return static_cast<u16>(obj(o).ochar) % kCharacters; }
i32 half_lo(u32 w) { return static_cast<i16>(w & 0xFFFF); }
i32 half_hi(u32 w) { return static_cast<i16>(w >> 16); }
// One single-frame object of `frame` with object `like`'s id and character, lined up on `on`
// (position and facing), moved by dx, dy, at depth z, inserted -> the object (0: pool full).
u32 frame_object(u32 frame, u32 like, u32 on, i32 dx, i32 dy, i32 z) {
  const u32 o = frame ? new_frame_object(frame) : 0;
  if (!o) return 0;
  obj(o).oid = obj(like).oid;
  obj(o).ochar = obj(like).ochar;
  lineup_1pwm(o, on);
  KeepRegs keep{rA8};
  rA8 = o;
  move_multi(dx, dy);
  obj(o).ozval = z;
  insobja8();
  return o;
}
// The second-table script of `n`'s first word for object `o` (its own tables).
u32 script_of(u32 o, u32 n) {
  KeepRegs keep{rA8, rA9};
  rA8 = o;
  lead2(n);
  const u32 s = rA9;
  return s;
}

}  // namespace grim1736

using namespace grim1736;

// ---- shared victim endings ----

VZ_DECLARE(victim_gone_explode);
// Stopped, grounded, his death scream, then the explosion.
VZ_ROUTINE(victim_gone_explode) {
  VZ_BEGIN(victim_gone_explode);
  call(a_stop_me);
  ground_player();
  call(a_death_scream);
  VZ_JUMP(a_victim_explode);
}

// ---- 14 Derod ----

// The earth: its first picture, the second picture's palette, the second picture.
const GameArray<u32, 4> a_earth{
    "a_earth", [](u32 a) {
      namespace gc = content::grimtides;
      wr32(a, content::anims::zap_frame(gc::kEarthBank, gc::kEarthZapFrames[0]));
      wr32(a + 4, kAniSwpal);
      wr32(a + 8, content::anims::zap_frame(gc::kEarthBank, gc::kEarthZapFrames[1]));
      wr32(a + 12, 0);
    }};

VZ_DECLARE(derod_bouncer);

namespace grim1736 {
constexpr u32 kBouncers = 20, kBouncerEvery = 10, kStars = 70;
constexpr u16 kStarColour = 0x7BDE;
constexpr i32 kBouncerDy = 40, kBouncerLand = 21, kBouncerGrav = 0x8000;
constexpr i32 kBouncerMinSpeed = 0x8000, kBouncerSpeeds = 0x90000;
constexpr u32 kStarsW = 400, kStarsH = 256;
constexpr i32 kEarthX = 160, kEarthY = 120, kEarthZ = 100 << 16;
constexpr u16 kFinishSceneState = 0x11;
// The round flow's process keeps running through the clear; everything else goes. The fighters'
// cells are cleared with their objects and processes, so the rest of the round finds no freed
// record through them.
void clear_all_but_round_flow() {
  existp(kGameProcId, 0xFFFFFFFF);
  const u32 flow = rZ ? 0 : rA0;
  if (flow) proc(flow).procid = static_cast<i16>(proc(flow).procid | kImmuneBit);
  murder_myoinit_score();
  if (flow) proc(flow).procid = static_cast<i16>(kGameProcId);
  p1_obj.set(0);
  p2_obj.set(0);
  p1_proc.set(0);
  p2_proc.set(0);
  bogus_dlist();
}
}  // namespace grim1736

// Twenty bouncing projectiles; then the arena is cleared for a star field and the earth, which
// breaks in two flashes.
VZ_ROUTINE(derod_grimtide_1) {
  VZ_BEGIN(derod_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  VZ_JSRP(a_robo_open_chest);
  // Who made the earth: his object id and character, for after his object is gone.
  push(static_cast<u16>(obj(rA8).oid) | static_cast<u32>(static_cast<u16>(obj(rA8).ochar)) << 16);
  for (rA11 = kBouncers; rA11; --rA11) {
    {
      KeepRegs keep{rA9, rA10};
      lead2(4);
      get_proj_obj_m();
      if (rA10) {
        KeepRegs keep{rA8};
        const u32 me_o = rA8;
        obj(rA10).ozval = kFrontOfFighters;
        rA8 = rA10;
        // Thrown the way he faces.
        if ((obj(me_o).oflags ^ obj(rA8).oflags) & kFlipX) flip_multi();
        move_multi(0, kBouncerDy);
        insobja8();
        finish_helper_proc(kFinishObjProcId, a_derod_bouncer);
      }
    }
    VZ_SLEEP(kBouncerEvery);
  }
  VZ_SLEEP(48);
  VZ_JSRP(a_robo_close_chest);
  takeover_him_with(a_wait_forever);
  rA0 = kFinishSceneState;
  set_game_state();
  VZ_FADEOUT_JSRP(30);
  clear_all_but_round_flow();
  for (u32 k = 0; k < kStars; ++k) {
    rA0 = kStarColour;
    rA3 = 2 | 2u << 16;
    make_solid_object();
    if (!rA8) break;
    set_obj_x(obj(rA8), static_cast<i32>(randu_of(kStarsW)));
    set_obj_y(obj(rA8), static_cast<i32>(randu_of(kStarsH)));
    obj(rA8).ozval = 0;
    set_noscroll();
    insobja8();
  }
  {
    const u32 who = rd32(rA12);
    gmo_proc(a_earth.addr());
    if (rA8) {
      obj(rA8).ograv = static_cast<i32>(rA0);
      obj(rA8).oid = static_cast<i16>(who & 0xFFFF);
      obj(rA8).ochar = static_cast<i16>(who >> 16);
      set_noscroll();
      rA4 = static_cast<u32>(kEarthX) | static_cast<u32>(kEarthY) << 16;
      set_xy_coordinates();
      obj(rA8).ozval = kEarthZ;
      insobja8();
      // The earth carries his character: his sounds are found through it.
      ochar_sound_of(30);
    }
  }
  VZ_FADEIN_JSRP(10);
  if (rA8) {
    wobble(4, 0, 3, 8);
    VZ_JSRP(a_shake_a8_up);
    VZ_ANIMATE_SCRIPT(a_earth.addr(), 5);
  }
  triple_sound_of(snd::kBlast);
  triple_sound_of(snd::kBoom);
  VZ_JSRP(a_white_flash);
  VZ_JSRP(a_white_flash);
  if (rA8) {
    kmo_proc(rA8);
  }
  reaction_shake(0x80010);
  VZ_SLEEP(48);
  pop();
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// rA8 the projectile, rA9 its script: thrown off at a random speed, it lands three times, each
// landing halving its speed, and lies where it stops.
VZ_ROUTINE(derod_bouncer) {
  VZ_BEGIN(derod_bouncer);
  set_proj_vel(randu_of(kBouncerSpeeds) + kBouncerMinSpeed, kAniRateHold);
  init_anirate(3);
  obj(rA8).oyvel = 0;
  for (rA11 = 0; rA11 < 3; ++rA11) {
    do {
      VZ_SLEEP(1);
      next_anirate();
      obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, kBouncerGrav);
    } while (obj(rA8).oyvel < 0 || obj_y(obj(rA8)) < ground_y.get() - kBouncerLand);
    set_obj_y(obj(rA8), ground_y.get() - kBouncerLand);
    ochar_sound_of(rA11 & 1 ? 8 : 9);
    obj(rA8).oxvel /= 2;
    obj(rA8).oyvel = rA11 == 0 ? -(5 << 16) : -(3 << 16);
  }
  stop_a8();
  VZ_SUCIDE;
}

// ---- 17 Zophira ----

VZ_DECLARE(zophira_scatter);
VZ_DECLARE(zophira_thrower);
VZ_DECLARE(zophira_knife);
VZ_DECLARE(zophira_bleeder);
VZ_DECLARE(zophira_suck);
VZ_DECLARE(zophira_stabber);

namespace grim1736 {
constexpr u32 kKnives = 40, kKnifeNear = 15, kKnifeStay = 10;
constexpr i32 kKnifeSpeed = 12 << 16, kKnifeDrop = 0x50000;
}  // namespace grim1736

VZ_ROUTINE(zophira_grimtide_1) {
  VZ_BEGIN(zophira_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(22);
  VZ_ANIMATE_A0_FRAMES(36, 2);
  VZ_SLEEP(10);
  takeover_him_with(a_zophira_scatter);
  lead2_part(22, 2);
  VZ_ANIMATE(4);
  rA11 = his_object();
  finish_helper_proc(kLateKnifeId, a_zophira_thrower);
  lead2_part(22, 3);
  VZ_ANIMATE_A0_FRAMES(21, 4);
  VZ_SLEEP(16);
  lead2_part(6, 2);
  if (rA9 && rd32(rA9) && rd32(rA9 + 4) && rd32(rA9 + 8) && rd32(rA9 + 12)) rA9 += 16;
  VZ_ANIMATE(4);
  VZ_SLEEP(80);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// Two knives a round, one a tick; a full pool just drops a knife.
VZ_ROUTINE(zophira_thrower) {
  VZ_BEGIN(zophira_thrower);
  for (rA10 = kKnives; rA10; --rA10) {
    finish_helper_proc(kLateKnifeId, a_zophira_knife);
    VZ_SLEEP(1);
    finish_helper_proc(kLateKnifeId, a_zophira_knife);
    VZ_SLEEP(1);
    rsnd_small_block();
  }
  VZ_SUCIDE;
}

// rA8 the attacker: a knife flies at the victim, sticks in him for a few ticks, goes.
VZ_ROUTINE(zophira_knife) {
  VZ_BEGIN(zophira_knife);
  {
    const u32 attacker = rA8;
    const u32 s = script_of(attacker, 22);
    u32 at = s;
    for (int k = 0; k < 3 && at; ++k) {
      while (rd32(at)) at += 4;
      at += 4;
    }
    const u32 knife = at ? frame_object(rd32(at), attacker, attacker, 42, -6, kFrontOfFighters) : 0;
    if (!knife) VZ_SUCIDE;
    rA8 = knife;
    set_proj_vel(static_cast<u32>(kKnifeSpeed), kAniRateHold);
    obj(knife).oyvel = static_cast<i32>(randu_of(kKnifeDrop));
  }
  for (;;) {
    if (!his_object()) break;
    get_x_dist();
    if (static_cast<i32>(rA3) <= static_cast<i32>(kKnifeNear)) break;
    VZ_SLEEP(1);
  }
  if (static_cast<i32>(rand_state.get(0)) >= 0) rsnd_stab();
  stop_a8();
  for (rA10 = kKnifeStay; rA10; --rA10) {
    if (const u32 him = his_object()) {
      set_obj_x(obj(rA8), obj_x(obj(him)));
      move_multi(-16, 0);
    }
    VZ_SLEEP(1);
  }
  delobjp(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(zophira_scatter) {
  VZ_BEGIN(zophira_scatter);
  call(a_scared_pose);
  wobble(7, 7, 3, 8);
  VZ_JSRP(a_shake_a8_up);
  finish_helper_proc(kLateKnifeId, a_zophira_bleeder);
  reaction_shake(0x60010);
  wobble(0, 4, 3, 3);
  VZ_JSRP(a_shake_a8_up);
  away_x_vel(4 << 16);
  set_noedge();
  call(a_kill_and_stop_scrolling);
  wobble(0, 4, 3, 20);
  VZ_JSRP(a_shake_a8_up);
  call(a_stop_me);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(zophira_bleeder) {
  VZ_BEGIN(zophira_bleeder);
  for (rA10 = 10; rA10; --rA10) {
    VZ_SLEEP(2);
    spray_blood(5);
    spray_blood(5);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(zophira_grimtide_2) {
  VZ_BEGIN(zophira_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  lead2(6);
  VZ_ANIMATE(6);
  ochar_sound_of(13);
  takeover_him_with(a_zophira_suck);
  ochar_sound_of(14);
  VZ_SLEEP(112);
  lead2(24);
  VZ_ANIMATE(4);
  finish_helper_proc(kLateKnifeId, a_zophira_stabber);
  VZ_SLEEP(112);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(zophira_stabber) {
  VZ_BEGIN(zophira_stabber);
  for (rA10 = 8; rA10; --rA10) {
    create_fx_of(49);
    VZ_SLEEP(3);
    rsnd_stab();
    VZ_SLEEP(3);
    rsnd_stab();
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(zophira_suck) {
  VZ_BEGIN(zophira_suck);
  sans_repell_for_good();
  face_opponent();
  wobble(2, 2, 3, 8);
  VZ_JSRP(a_shake_a8_up);
  VZ_JUMP(a_r_anteater_suck);
}

// ---- 18 Dizoroda ----

VZ_DECLARE(dizoroda_catcher);

VZ_ROUTINE(dizoroda_grimtide_1) {
  VZ_BEGIN(dizoroda_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(12);
  VZ_ANIMATE(5);
  as_him([] { face_opponent(); });
  rA11 = his_object();
  finish_helper_proc(kLateHelperId, a_dizoroda_catcher);
  VZ_SLEEP(128);
  lead2(12);
  VZ_BACKWARDS_ANI2(2);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the attacker, rA11 the victim: the catcher rises under him and takes him.
VZ_ROUTINE(dizoroda_catcher) {
  VZ_BEGIN(dizoroda_catcher);
  if (!rA11) VZ_SUCIDE;
  fighter(rA13).popp_obj = rA11;
  ochar_sound_of(10);
  {
    const u32 attacker = rA8, s = script_of(attacker, 45);
    const u32 c = s ? frame_object(rd32(s), attacker, rA11, 64, 128, 82) : 0;
    if (!c) VZ_SUCIDE;
    set_obj_y(obj(c), ground_y.get() - 8);
    rA8 = c;
    flip_multi();
    rA9 = s;
  }
  VZ_ANIMATE(7);
  obj(rA11).oflags2 |= kInviso;
  his_group_sound_of(kVoiceDeath);
  reaction_shake(0xF0010);
  VZ_SLEEP(32);
  VZ_ANIMATE(7);
  delobjp(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(dizoroda_grimtide_2) {
  VZ_BEGIN(dizoroda_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(10);
  VZ_JSRP(a_tongue_out_short);
  takeover_him_with(a_scared_and_shaking);
  VZ_SLEEP(48);
  lead2_part(14, 1);
  if (rA9) {
    find_part2();
    rA9 -= 8;
    if (rd32(rA9)) do_next_a9_frame();
  }
  if (const u32 t = tongue_slot(rA13)) {
    const u32 s = script_of(rA8, 14);
    u32 at = s;
    while (at && rd32(at)) at += 4;
    if (at && rd32(at + 4) && rd32(at + 8) && rd32(at + 12)) {
      KeepRegs keep{rA8, rA9};
      rA8 = t;
      do_next_a9_frame(at + 12);
      move_multi(18, 26);
    }
  }
  finish_helper_proc(kFlameProcId, a_redazaze_flame);
  VZ_SLEEP(24);
  takeover_him_with(a_r_remains_centred);
  VZ_SLEEP(96);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// ---- 20 Tulvek, 31 Bram Zavo ----

VZ_ROUTINE(tulvek_grimtide_1) {
  VZ_BEGIN(tulvek_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(12);
  VZ_ANIMATE(2);
  takeover_him_with(a_r_tulvek_finish_slam);
  VZ_SLEEP(160);
  lead2(12);
  VZ_BACKWARDS_ANI2(2);
  VZ_SLEEP(10);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// One script for two rows: whoever runs it plays his own art and voice.
VZ_ROUTINE(upcut_grimtide) {
  VZ_BEGIN(upcut_grimtide);
  VZ_JSRP(a_grimtide_start);
  VZ_JSRP(a_do_duck);
  VZ_SLEEP(8);
  lead1(11);
  VZ_ANIMATE(2);
  takeover_him_with(a_r_tulvek_upcut);
  VZ_SLEEP(64);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// ---- 21 Halvor (classic) ----

VZ_DECLARE(halvor_cornered);

namespace grim1736 {
constexpr i32 kLaunchReach = 80, kLaunchEdgeRoom = 96;
constexpr i16 kDarkBright = -128;
// Every object of the nine background lists and the three object lists, in that order, dark
// and hidden.
void lights_out() {
  for (u32 n = 9; n >= 1; --n)
    for (u32 q = rd32(baklst_addr(n)); q; q = obj(q).olink) {
      obj(q).obright = kDarkBright;
      obj(q).oflags2 |= kInviso;
    }
  for (const GameVar<u32>* list : {&objlst, &objlst2, &objlst3})
    for (u32 q = list->get(); q; q = obj(q).olink) {
      obj(q).obright = kDarkBright;
      obj(q).oflags2 |= kInviso;
    }
}
}  // namespace grim1736

VZ_ROUTINE(halvor_classic_grimtide_1) {
  VZ_BEGIN(halvor_classic_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead1(14);
  VZ_ANIMATE(6);
  sans_repell_for_good();
  takeover_him_with(a_halvor_cornered);
  VZ_SLEEP(32);
  VZ_FADEOUT_JSRP(30);
  f_skew.set(0);
  lights_out();
  f_halvor_subway_kludge.set(1);
  cSysRed.set(128);
  cSysGreen.set(128);
  cSysBlue.set(128);
  triple_sound_of(snd::kGore);
  VZ_SLEEP(16);
  call(a_his_death_scream);
  VZ_SLEEP(64);
  rsnd_stab();
  rsnd_stab();
  triple_sound_of(snd::kCheer3);
  VZ_SLEEP(32);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(halvor_cornered) {
  VZ_BEGIN(halvor_cornered);
  if (his_object()) {
    match_me_with_him();
    const u32 off = ochar_dark_victim_offsets.get(char_of(rA8));
    move_multi(half_lo(off), -half_hi(off));
  }
  face_opponent();
  pose_a9(kAniScared);
  group_sound_of(kVoicePain);
  wobble(2, 2, 3, 8);
  VZ_JSRP(a_shake_a8_up);
  VZ_JUMP(a_wait_forever);
}

VZ_DECLARE(duck_uppercut);

// jsrp: the prologue, a duck, the whoosh and his uppercut.
VZ_ROUTINE(duck_uppercut) {
  VZ_BEGIN(duck_uppercut);
  VZ_JSRP(a_grimtide_start);
  VZ_JSRP(a_do_duck);
  VZ_SLEEP(8);
  rsnd_big_whoosh();
  lead1(11);
  VZ_ANIMATE(2);
  VZ_RETS;
}

namespace grim1736 {
// The uppercut missed: the victim stands more than 80 px off.
bool out_of_reach() { return static_cast<i32>(x_distance()) > kLaunchReach; }
}  // namespace grim1736

VZ_ROUTINE(halvor_classic_grimtide_2) {
  VZ_BEGIN(halvor_classic_grimtide_2);
  get_his_dfe();
  if (static_cast<i32>(rA5) < kLaunchEdgeRoom || static_cast<i32>(rA6) < kLaunchEdgeRoom)
    VZ_JUMP(a_victory_animation);
  VZ_JSRP(a_duck_uppercut);
  if (out_of_reach()) VZ_JUMP(a_victory_animation);
  takeover_him_with(a_r_launch_drop_stab_2);
  sans_repell_for_good();
  VZ_SLEEP(20);
  ochar_sound_of(14);
  lead2(21);
  VZ_ANIMATE(5);
  VZ_SLEEP(10);
  finish_complete();
  VZ_SLEEP(10);
  VZ_JUMP(a_victory_animation);
}

// ---- 22 Derod (human) ----

VZ_DECLARE(derod_inflate);

namespace grim1736 {
constexpr u32 kScaleOne = 0x01000100;
constexpr i32 kScaleStep = 0x10;  // 1/16 in 8.8
// The unscaled frame's width and height, x 256, past its leading palette commands.
void frame_size_of(u32 script) {
  u32 at = script;
  while (at && rd32(at) == 6) at += 8;
  const u32 hdr = at && rd32(at) ? frame_header_addr(rd32(at)) : 0;
  rA11 = is_header(hdr) ? static_cast<u32>(rd8(hdr + offsetof(FrameHeader, width))) << 8 : 0;
  rA10 = is_header(hdr) ? static_cast<u32>(rd8(hdr + offsetof(FrameHeader, height))) << 8 : 0;
}
}  // namespace grim1736

VZ_ROUTINE(derod_human_grimtide_1) {
  VZ_BEGIN(derod_human_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead1(13);
  VZ_ANIMATE(4);
  VZ_SLEEP(20);
  for (rA10 = 18; rA10 >= 12; rA10 -= 2) {
    create_fx_of(31);
    VZ_SLEEP(rA10);
  }
  create_fx_of(31);
  VZ_SLEEP(60);
  create_fx_of(30);
  set_inviso();
  takeover_him_with(a_derod_inflate);
  VZ_SLEEP(200);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// Blown up three times, wider and taller each time, centred and grounded, then gone.
VZ_ROUTINE(derod_inflate) {
  VZ_BEGIN(derod_inflate);
  VZ_SLEEP(10);
  his_ochar_sound_of(15);  // Derod's voice
  finish_cells(rA13).pbase_x = static_cast<i16>(obj_x(obj(rA8)));
  rA9 = victim_shown_script(char_of(rA8), content::grimtides::kDerodInflated.slot,
                            static_cast<int>(content::grimtides::kDerodInflated.look));
  frame_size_of(rA9);
  if (rA9 && rd32(rA9)) do_next_a9_frame();
  call(a_player_normpal);
  VZ_SLEEP(1);
  rA9 = kScaleOne;
  obj(rA8).oscale = rA9;
  for (finish_cells(rA13).prounds = 8; finish_cells(rA13).prounds <= 16;
       finish_cells(rA13).prounds += 4) {
    finish_cells(rA13).psteps_per_round = finish_cells(rA13).prounds;
    VZ_SCALE_STEPS(kScaleStep);
    VZ_SCALE_STEPS(static_cast<u32>(-kScaleStep));
    VZ_SCALE_STEPS(static_cast<u32>(kScaleStep) << 16);
    VZ_SCALE_STEPS(static_cast<u32>(-kScaleStep) << 16);
  }
  VZ_JUMP(a_victim_explode);
}

namespace grim1736 {
constexpr i32 kTeleX = 10 << 16, kTeleY = -(5 << 16), kTeleGrav = 0x5000;
constexpr i32 kScreenSpan = 399;
constexpr u32 kTeleStrike = 33;
}  // namespace grim1736

namespace grim1736 {
// Past the screen's edge: to the other side (the camera's left, 399 px on). Answers whether it
// wrapped.
bool wrap_across() {
  DispObj& o = obj(rA8);
  const i32 left = static_cast<i32>(worldtlx.get() >> 16), right = left + kScreenSpan;
  if (o.oxvel < 0 && obj_x(o) <= left) {
    set_obj_x(o, right);
    return true;
  }
  if (o.oxvel > 0 && obj_x(o) >= right) {
    set_obj_x(o, left);
    return true;
  }
  return false;
}
bool landed() { return obj_y(obj(rA8)) >= fighter(rA13).pground; }
}  // namespace grim1736

// He flies off away from the victim and across the screen's edge; coming round again he can
// strike. rA11: 0 before the first wrap, 1 striking, 2 struck.
VZ_ROUTINE(derod_human_grimtide_2) {
  VZ_BEGIN(derod_human_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  as_him([] { center_around_me(); });
  VZ_SLEEP(40);
  // The camera follows his flight while his action is the teleport punch's.
  fighter(rA13).paction = kActTelePunch;
  rA7 = a_tele_punch_scroll.address();
  redirect_scroller();
  face_opponent();
  flip_multi();
  set_noedge();
  obj(rA8).oyvel = kTeleY;
  obj(rA8).ograv = kTeleGrav;
  away_x_vel(static_cast<u32>(kTeleX));
  // The player's velocity record alone moves nobody: the flight itself goes away from him.
  is_he_right();
  obj(rA8).oxvel = rC ? -kTeleX : kTeleX;
  lead2(8);
  init_anirate(3);
  rA11 = 0;
  do {
    VZ_SLEEP(1);
    sans_repell_3();
    if (!rA11) {
      if (wrap_across() && fighter(rA13).paction != kActInReaction) {
        rA11 = 1;
        clear_inviso();
        clear_noedge();
      }
    } else {
      rA0 = kTeleStrike;
      call(a_strike_check_a0);
      if (rC) rA11 = 2;
    }
    if (rA11 != 2) next_anirate();
  } while (rA11 != 2 && !landed());
  if (rA11 == 2) {
    // Struck: the flight is dropped; after a moment he comes straight down.
    call(a_stop_me);
    is_he_airborn();
    rA10 = rC;
    VZ_SLEEP(rA10 ? 4 : 6);
    obj(rA8).oyvel = 1 << 16;
    obj(rA8).ograv = rA10 ? 0xC000 : 0x8000;
    lead2(8);
    init_anirate(30);
    do {
      VZ_SLEEP(1);
      next_anirate();
    } while (!landed());
  }
  obj(rA8).ograv = 0;
  call(a_stop_me);
  ground_player();
  clear_inviso();
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// ---- 23 Grisk ----

VZ_DECLARE(grisk_descender);
VZ_DECLARE(grisk_held);
VZ_DECLARE(grisk_dropped_end);

VZ_ROUTINE(grisk_grimtide_1) {
  VZ_BEGIN(grisk_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(12);
  VZ_ANIMATE(5);
  ochar_sound_of(15);
  finish_helper_proc(kLateHelperId, a_grisk_descender);
  VZ_SLEEP(180);
  lead2(12);
  VZ_BACKWARDS_ANI2(2);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the attacker: something comes down on the victim, lifts him and spins him away.
VZ_ROUTINE(grisk_descender) {
  VZ_BEGIN(grisk_descender);
  {
    const u32 attacker = rA8, him = his_object(), s = script_of(attacker, 38);
    const u32 d = s && him ? frame_object(rd32(s), attacker, him, -128, -192, kFrontOfFighters) : 0;
    if (!d) VZ_SUCIDE;
    rA8 = d;
    rA9 = s;
    init_anirate(2);
    obj(d).oyvel = 4 << 16;
  }
  for (rA10 = 48; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  takeover_him_with(a_grisk_held);
  stop_a8();
  for (rA10 = 20; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  obj(rA8).oyvel = -(3 << 16);
  if (const u32 him = his_object()) obj(him).oyvel = -(3 << 16);
  for (rA10 = 20; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  stop_a8();
  if (const u32 him = his_object()) obj(him).oyvel = 0;
  rA9 = script_of(rA8, 38);
  if (rA9) find_part2();
  takeover_him_with(a_hair_spun);
  rA0 = 2;
  if (rA9) VZ_JSRP(a_mframew);
  delobjp(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(grisk_held) {
  VZ_BEGIN(grisk_held);
  call(a_scared_pose);
  wobble(7, 7, 3, 8);
  VZ_JSRP(a_shake_a8_up);
  VZ_JUMP(a_wait_forever);
}

namespace grim1736 {
constexpr u32 kGriskTrailPalette = 3;
constexpr i32 kFlyYVel = -(8 << 16), kFlyGrav = -(1 << 16), kFlyHeight = 232;
constexpr i32 kComeDownY = 96, kComeDownGrav = 0x8000, kComeDownYVel = -(10 << 16);
constexpr i32 kCarryGrav = 0x14000, kCarryHeight = 80;
// Both fighters get the velocities of the attacker; the victim follows.
void victim_follows() {
  if (const u32 him = his_object()) {
    obj(him).oxvel = obj(rA8).oxvel;
    obj(him).oyvel = obj(rA8).oyvel;
  }
}
i32 above_ground() {
  distance_off_ground();
  return static_cast<i32>(rA0);
}
}  // namespace grim1736

VZ_ROUTINE(grisk_grimtide_2) {
  VZ_BEGIN(grisk_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(content::kNameSound);
  // The trail of shadow images in its third colouring; a full pool gives no trail to set.
  pk_trail(kGriskTrailPalette);
  lead1(13);
  init_anirate(2);
  obj(rA8).oyvel = kFlyYVel;
  obj(rA8).ograv = kFlyGrav;
  while (above_ground() < kFlyHeight) {
    VZ_SLEEP(1);
    next_anirate();
  }
  teleport_next_to();
  set_obj_y(obj(rA8), ground_y.get() - kComeDownY);
  obj(rA8).ograv = kComeDownGrav;
  obj(rA8).oyvel = kComeDownYVel;
  while (static_cast<u32>(obj_y(obj(rA8)) - 16) > static_cast<u32>(fighter(rA13).pground))
    VZ_SLEEP(1);
  lead1(35);
  if (rA9 && rd32(rA9)) do_next_a9_frame();
  face_opponent();
  while (obj(rA8).oyvel < 0) {
    rA0 = 29;
    call(a_strike_check_a0);
    if (rC) break;
    VZ_SLEEP(1);
  }
  face_opponent();
  lead1(35);
  if (rA9 && rd32(rA9)) do_next_a9_frame();
  if (const u32 hp = his_process()) {
    fighter(hp).pcount_word = 0;
    fighter(hp).phitcnt = 0;
  }
  body_slam_init();
  obj(rA8).oyvel = kFlyYVel;
  if (rA10) obj(rA10).oyvel = kFlyYVel;
  VZ_ANIMATE(1);
  double_next_a9();
  VZ_SLEEP(2);
  double_next_a9();
  VZ_SLEEP(2);
  obj(rA8).ograv = kCarryGrav;
  if (rA10) obj(rA10).ograv = kCarryGrav;
  while (obj(rA8).oyvel < 0) {
    f_norepell.set(3);
    VZ_SLEEP(1);
  }
  do {
    victim_follows();
    VZ_SLEEP(1);
  } while (std::abs(above_ground()) < kCarryHeight);
  set_obj_y(obj(rA8), obj_y(obj(rA8)) - kGriskDrop);
  if (const u32 him = his_object()) set_obj_y(obj(him), obj_y(obj(him)) - kGriskDrop);
  while (obj_y(obj(rA8)) < fighter(rA13).pground) {
    f_norepell.set(3);
    victim_follows();
    VZ_SLEEP(1);
  }
  ochar_sound_of(5);
  his_group_sound_of(kVoicePain);
  {
    i32 dir = (obj(rA8).oflags & kFlipX) ? -(1 << 16) : 1 << 16;
    get_his_dfe();
    const i32 room = dir < 0 ? static_cast<i32>(rA5) : static_cast<i32>(rA6);
    if (room < kGriskEdgeRoom) dir = -dir;
    obj(rA8).oxvel = dir;
    if (const u32 him = his_object()) obj(him).oxvel = dir;
    p1_xvel.set(dir);
    p2_xvel.set(dir);
  }
  push(static_cast<u32>(kGriskBounce));
  for (rA11 = kGriskBounces; rA11; --rA11) {
    obj(rA8).oyvel = static_cast<i32>(rd32(rA12));
    if (const u32 him = his_object()) obj(him).oyvel = obj(rA8).oyvel;
    VZ_SLEEP(2);
    while (obj_y(obj(rA8)) < fighter(rA13).pground) {
      f_norepell.set(3);
      if (const u32 him = his_object()) obj(him).oyvel = obj(rA8).oyvel;
      VZ_SLEEP(1);
    }
    wr32(rA12, static_cast<u32>(next_bounce(obj(rA8).oyvel)));
    ochar_sound_of(5);
    his_group_sound_of(kVoicePain);
  }
  pop();
  stop_him();
  takeover_him_with(a_grisk_dropped_end);
  call(a_stop_me);
  ground_player();
  finish_complete();
  VZ_SLEEP(10);
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(grisk_dropped_end) {
  VZ_BEGIN(grisk_dropped_end);
  call(a_stop_me);
  ground_player();
  group_sound_of(kVoiceDeath);
  VZ_JUMP(a_victim_explode);
}

// ---- 26 Dido ----

VZ_DECLARE(dido_sliced);
VZ_DECLARE(dido_bolt);
VZ_DECLARE(dido_burst);

VZ_ROUTINE(dido_grimtide_1) {
  VZ_BEGIN(dido_grimtide_1);
  VZ_JSRP(a_duck_uppercut);
  if (out_of_reach()) VZ_JUMP(a_victory_animation);
  takeover_him_with(a_dido_sliced);
  sans_repell_for_good();
  VZ_SLEEP(160);
  finish_complete();
  VZ_SLEEP(10);
  VZ_JUMP(a_victory_animation);
}

namespace grim1736 {
constexpr i32 kSliceRise = -(11 << 16), kStackDrop = 240, kStackFallVel = 2 << 16,
              kStackGrav = 0x5000;
constexpr u32 kSliceGap = 9, kSliceRest = 30;
// How far an upside-down piece's lowest row lies below its anchor: its picture mirrored about it.
i32 upside_down_below(u32 piece) { return obj_y(obj(piece)) - highest_of(piece); }
}  // namespace grim1736

// Cut into pieces that fly up and come down stacked upside down where he stood. Every piece hangs
// from the body's own anchor, so the gaps and the levels are the pictures' rows, not the anchors':
// the gap between two pieces is between their pictures' tops as they are cut, before the flight,
// and a piece lands when its lowest row (upside down, the picture mirrored about its anchor) is on
// its level. The gaps sit on the process stack one word a piece (the first piece's on top).
VZ_ROUTINE(dido_sliced) {
  VZ_BEGIN(dido_sliced);
  reaction_shake(0x60008);
  rsnd_stab();
  spray_blood(1);
  call(a_cutup_body_init);
  rA10 = finish_cells(rA13).ppieces;
  {
    std::vector<i32> gaps;
    for (u32 piece = rA10; piece; piece = static_cast<u32>(obj(piece).ograv)) {
      const u32 next = static_cast<u32>(obj(piece).ograv);
      gaps.push_back(next ? std::abs(highest_of(next) - highest_of(piece)) : 0);
    }
    for (auto g = gaps.rbegin(); g != gaps.rend(); ++g) push(static_cast<u32>(*g));
  }
  for (rA11 = rA10; rA11; rA11 = static_cast<u32>(obj(rA11).ograv)) {
    obj(rA11).oyvel = kSliceRise;
    VZ_SLEEP(kSliceGap);
  }
  VZ_SLEEP(kSliceRest - kSliceGap);
  // Each piece in turn: upside down, from above its level, onto the one below.
  rA9 = static_cast<u32>(ground_y.get() + 8);
  for (rA11 = rA10; rA11; rA11 = static_cast<u32>(obj(rA11).ograv)) {
    {
      DispObj& o = obj(rA11);
      o.oflags = static_cast<i16>(o.oflags ^ 0x20);
      o.oyvel = kStackFallVel;
      set_obj_y(o, static_cast<i32>(rA9) - kStackDrop - upside_down_below(rA11));
    }
    while (obj_y(obj(rA11)) + upside_down_below(rA11) < static_cast<i32>(rA9)) {
      obj(rA11).oyvel = add_wrap(obj(rA11).oyvel, kStackGrav);
      VZ_SLEEP(1);
    }
    obj(rA11).oyvel = 0;
    set_obj_y(obj(rA11), static_cast<i32>(rA9) - upside_down_below(rA11));
    rA9 -= pop();
  }
  VZ_JUMP(a_wait_forever);
}

namespace grim1736 {
struct Bolt {
  bool mirrored;
  u32 wait;
};
constexpr Bolt kBolts[12] = {{false, 50}, {false, 40}, {true, 30},  {false, 20},
                             {true, 10},  {true, 10},  {false, 10}, {true, 10},
                             {false, 9},  {true, 9},   {false, 8},  {true, 8}};
}  // namespace grim1736

VZ_ROUTINE(dido_grimtide_2) {
  VZ_BEGIN(dido_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  lead2(12);
  VZ_ANIMATE(2);
  takeover_him_with(a_r_electrocuted);
  for (rA10 = 0; rA10 < 12; ++rA10) {
    triple_sound_of(snd::kBolt);
    rA11 = kBolts[rA10].mirrored ? 1 : 0;
    finish_helper_proc(kBoltProcId, a_dido_bolt);
    VZ_SLEEP(kBolts[rA10].wait);
  }
  takeover_him_with(a_dido_burst);
  lead2(12);
  VZ_BACKWARDS_ANI2(2);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the attacker, rA11 1 for a mirrored bolt: it strikes down on the victim and goes.
VZ_ROUTINE(dido_bolt) {
  VZ_BEGIN(dido_bolt);
  {
    const u32 attacker = rA8, him = his_object(), s = script_of(attacker, 24);
    const u32 b = s && him ? frame_object(rd32(s), attacker, attacker, 0, 0, kFrontOfFighters) : 0;
    if (!b) VZ_SUCIDE;
    if (rA11) obj(b).oflags = static_cast<i16>(obj(b).oflags ^ kFlipX);
    set_obj_x(obj(b), obj_x(obj(him)));
    set_obj_y(obj(b), obj_y(obj(attacker)));
    rA8 = b;
    move_multi(-80, 28);
    rA9 = s;
    if (rd32(rA9)) do_next_a9_frame();
  }
  VZ_ANIMATE(4);
  init_anirate(4);
  do {
    VZ_SLEEP(1);
    next_anirate();
  } while (!rZ);
  reaction_shake(0xC0006);
  find_part2();
  VZ_ANIMATE(5);
  delobjp(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(dido_burst) {
  VZ_BEGIN(dido_burst);
  group_sound_of(kVoiceDeath);
  ochar_sound_of(5);
  VZ_JUMP(a_victim_burst);
}

// ---- 28 Zorrin ----

VZ_DECLARE(zr_shocker_shaker);
VZ_DECLARE(zorrin_shocked_gone);
VZ_DECLARE(zorrin_knocked_down);
VZ_DECLARE(zorrin_blasted);

// rA11 counts: each count 12 ticks of shock, the victim jolted and flashing frozen, with the
// push-apart off for 10 of them so the jolts move him against the holder.
VZ_ROUTINE(zr_shocker_shaker) {
  VZ_BEGIN(zr_shocker_shaker);
  while (rA11) {
    f_norepell.set(10);
    call(a_lights_on_hit);
    if (const u32 him = his_object()) obj(him).oflags2 &= ~kInviso;
    for (rA10 = 0; rA10 < 2; ++rA10) {
      if (rA10 == 1) {
        calla_for_him(a_player_froze_pal.address());
      }
      do_next_a9_frame();
      adjust_him_xy(0, 4);
      VZ_SLEEP(3);
      do_next_a9_frame();
      adjust_him_xy(0, static_cast<u32>(-4));
      VZ_SLEEP(3);
    }
    calla_for_him(a_player_normpal.address());
    --rA11;
  }
  VZ_RETS;
}

namespace grim1736 {
// The holder lets go when either button has not been pressed for more than the slack.
bool hold_slipped() {
  return ticks_since_stamp(l_lk.addr()) > kShockSlack ||
         ticks_since_stamp(l_block.addr()) > kShockSlack;
}
}  // namespace grim1736

VZ_ROUTINE(zorrin_grimtide_1) {
  VZ_BEGIN(zorrin_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(3);
  VZ_ANIMATE(1);
  VZ_SLEEP(32);
  takeover_him_with(a_wait_forever);
  VZ_JSRP(a_shocker_lineup);
  finish_cells(rA13).pcountdown = 2;
  ochar_sound_of(1);
  lead2(3);
  rA11 = 3;
  VZ_JSRP(a_zr_shocker_shaker);
  for (finish_cells(rA13).prounds = kShockRounds; finish_cells(rA13).prounds;
       --finish_cells(rA13).prounds) {
    rA11 = 1;
    lead2(3);
    VZ_JSRP(a_zr_shocker_shaker);
    if (--finish_cells(rA13).pcountdown == 0) {
      ochar_sound_of(1);
      finish_cells(rA13).pcountdown = 2;
    }
    am_i_joy();
    if (rC && hold_slipped()) {
      // Let go: the victim falls alive, the finish is refused.
      takeover_him_with(a_zorrin_knocked_down);
      f_death.set(kFinishNone);
      kilall(kShockProcId, 0xFFFF);
      VZ_JUMP(a_refused_finish);
    }
  }
  takeover_him_with(a_zorrin_shocked_gone);
  rA0 = kShockObjId;
  rA1 = 0xFFFF;
  kill_ocp();
  kilall(kShockObjId, 0xFFFF);
  kilall(kShockProcId, 0xFFFF);
  lead2_part(3, 2);
  VZ_ANIMATE(4);
  VZ_SLEEP(48);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(zorrin_shocked_gone) {
  VZ_BEGIN(zorrin_shocked_gone);
  VZ_JUMP(a_victim_explode);
}

VZ_ROUTINE(zorrin_knocked_down) {
  VZ_BEGIN(zorrin_knocked_down);
  call(a_player_normpal);
  obj(rA8).oflags2 &= ~kInviso;
  rA0 = 0;
  rA1 = 0;
  rA2 = 0x6000;
  rA3 = 5;
  VZ_JSRP(a_fall_on_my_back);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(zorrin_grimtide_2) {
  VZ_BEGIN(zorrin_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  VZ_JSRP(a_do_duck);
  VZ_SLEEP(48);
  lead1(11);
  VZ_ANIMATE(2);
  takeover_him_with(a_zorrin_blasted);
  reaction_shake(0x8000C);
  VZ_SLEEP(48);
  VZ_ANIMATE(4);
  VZ_SLEEP(48);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

namespace grim1736 {
constexpr i32 kBlastedAbove = 144, kBlastedGrav = 0x6000, kBlastedBounce = -(4 << 16),
              kBlastedZ = 85;
}  // namespace grim1736

VZ_ROUTINE(zorrin_blasted) {
  VZ_BEGIN(zorrin_blasted);
  set_inviso();
  create_fx_of(kFxExplode);
  create_fx_of(kFxBurst);
  VZ_SLEEP(7);
  create_fx_of(kFxBurst);
  VZ_SLEEP(7);
  create_fx_of(kFxBurst);
  VZ_SLEEP(200);
  {
    const u32 me_o = rA8, first = ochar_cutups.get(char_of(me_o));
    const u32 frame = first ? rd32(first) : 0;
    rA10 = me_o;
    make_cutup_piece(frame, kBlastedZ);
    if (!rA8) {
      rA8 = me_o;
      VZ_JUMP(a_wait_forever);
    }
    set_obj_x(obj(rA8), obj_x(obj(me_o)));
    set_obj_y(obj(rA8), obj_y(obj(me_o)) - kBlastedAbove);
  }
  VZ_GRAVITY_ANI_YSIZE(0, kBlastedGrav);
  rsnd_stab();
  VZ_GRAVITY_ANI_YSIZE(static_cast<u32>(kBlastedBounce), kBlastedGrav);
  rsnd_stab();
  VZ_JUMP(a_wait_forever);
}

// ---- 29 Tyvask ----

VZ_ROUTINE(tyvask_grimtide_1) {
  VZ_BEGIN(tyvask_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(1);
  ochar_sound_of(8);
  VZ_ANIMATE(6);
  takeover_him_with(a_r_tulvek_upcut);
  VZ_ANIMATE(6);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

namespace grim1736 {
constexpr i16 kImpaleNoRepell = 3000;
constexpr i32 kImpaleLift = 32 + 16 + 32;  // the lift's three steps
void his_frame_and_move(i32 dx, i32 dy) {
  double_next_a9();
  adjust_him_xy(static_cast<u32>(dx), static_cast<u32>(dy));
}
}  // namespace grim1736

VZ_ROUTINE(tyvask_grimtide_2) {
  VZ_BEGIN(tyvask_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  lead2(2);
  VZ_ANIMATE(6);
  VZ_SLEEP(16);
  VZ_ANIMATE(4);
  takeover_him_with(a_wait_forever);
  if (const u32 him = his_object()) obj(him).oflags2 |= kIgnoreY;
  f_norepell.set(kImpaleNoRepell);
  his_group_sound_of(kVoiceDeath);
  push(rA9);
  // On the blade: the look's frames, as many as the lift steps him through.
  rA11 = 0;
  if (const u32 him = his_object())
    rA11 = victim_look_script(char_of(him),
                              static_cast<int>(content::grimtides::Look::impaled_lifted));
  rA10 = his_object();
  rA9 = pop();
  if (rA9) find_part2();
  me_in_back();
  rsnd_stab();
  match_him_with_me();
  as_him([] { flip_multi(); });
  rA10 = his_object();
  double_next_a9();
  // Run through on his blades: the spike's foot, his picture's lowest row, as far below the
  // blades' tips, the attacker's highest row, as the lift's three steps raise him, so that they
  // leave him held up on them.
  if (const u32 him = his_object()) {
    const u32 s8 = rA8;
    highest_mpart();
    const i32 tips = static_cast<i32>(rA0);
    rA8 = him;
    lowest_mpart();
    const i32 foot = static_cast<i32>(rA1);
    rA8 = s8;
    adjust_him_xy(0, static_cast<u32>(tips + kImpaleLift - foot));
  }
  VZ_SLEEP(10);
  as_him([] { spray_blood(12); });
  rA10 = his_object();
  his_frame_and_move(4, -32);
  VZ_SLEEP(4);
  rA10 = his_object();
  his_frame_and_move(0, -16);
  VZ_SLEEP(4);
  rA10 = his_object();
  his_frame_and_move(8, -32);
  wobble(0, 3, 3, 5);
  VZ_JSRP(a_shake_him_up);
  VZ_SLEEP(100);
  if (const u32 him = his_object()) {
    obj(him).oxvel = obj_x(obj(rA8)) < obj_x(obj(him)) ? -0x8000 : 0x8000;
    obj(him).oyvel = 0x8000;
  }
  as_him([] { spray_blood(12); });
  VZ_SLEEP(40);
  stop_him();
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// ---- 31 Bram Zavo ----

VZ_DECLARE(bram_broken);

VZ_ROUTINE(bram_grimtide_2) {
  VZ_BEGIN(bram_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  group_sound_of(kVoiceEffort);
  call(a_stop_me);
  me_in_back();
  as_him([] { face_opponent(); });
  if (const u32 him = his_object()) obj(him).oflags2 |= kIgnoreY;
  rA0 = kActThrowing;
  xfer_him_to_flipped_pause();
  lead2(6);
  VZ_ANIMATE(4);
  push(rA9);
  rA11 = 79;
  get_his_a11_ani();
  rA9 = pop();
  VZ_DOUBLE_MFRAMEW(4);
  his_group_sound_of(kVoiceStagger);
  VZ_SLEEP(60);
  group_sound_of(kVoiceEffort);
  do_next_a9_frame();
  adjust_him_xy(0, 22);
  VZ_SLEEP(6);
  do_next_a9_frame();
  adjust_him_xy(0, 26);
  VZ_SLEEP(6);
  me_in_front();
  do_next_a9_frame();
  adjust_him_xy(0, 24);
  VZ_SLEEP(6);
  do_next_a9_frame();
  adjust_him_xy(0, 25);
  f_norepell.set(5000);
  if (const u32 him = his_object()) {
    const u16 ch = char_of(him);
    if (const u32 frame = ochar_broken_bax_by_morv.get(ch)) {
      KeepRegs keep{rA8, rA0};
      rA8 = him;
      ani2(frame);
    }
    match_him_with_me();
    const u32 off = ochar_broken_back_offsets.get(ch);
    adjust_him_xy(static_cast<u32>(half_lo(off)), static_cast<u32>(half_hi(off)));
  }
  takeover_him_with(a_bram_broken);
  VZ_SLEEP(90);
  lead2_part(6, 4);
  VZ_ANIMATE(4);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(bram_broken) {
  VZ_BEGIN(bram_broken);
  his_ochar_sound_of(content::kNameSound);
  wobble(3, 0, 3, 3);
  VZ_JSRP(a_shake_a8_up);
  set_inviso();
  group_sound_of(kVoiceDeath);
  create_fx_of(61);
  VZ_SLEEP(7);
  create_fx_of(kFxBurst);
  VZ_SLEEP(7);
  create_fx_of(kFxBurst);
  VZ_JUMP(a_wait_forever);
}

// ---- 33 Dorin Vey (old) ----

namespace grim1736 {
constexpr u32 kOldZap = 53, kZapWindow = 64;
}  // namespace grim1736

// His projectile kills only at head height; anything else leaves the victim alive and the
// finish refused.
VZ_ROUTINE(dorin_old_grimtide_1) {
  VZ_BEGIN(dorin_old_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  fighter(rA13).pstrike = kBiteStrike;
  lead1(36);
  if (rA9 && rd32(rA9)) do_next_a9_frame();
  VZ_SLEEP(6);
  f_death.set(kFinishNone);
  rA0 = kOldZap;
  VZ_JSRP(a_do_zap);
  VZ_SLEEP(kZapWindow);
  if (f_death.get() == kFinishNone) VZ_JUMP(a_refused_finish);
  // The bite leaves the kind at 1: completed here, or the round would wait out its whole window.
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// ---- 34 Morv (old), 35 Zorrin (old) ----

VZ_ROUTINE(morv_old_grimtide_1) {
  VZ_BEGIN(morv_old_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  VZ_SLEEP(30);
  group_sound_of(kVoiceEffort);
  lead2(2);
  VZ_ANIMATE(3);
  takeover_him_with(a_r_teledeth_flash);
  VZ_SLEEP(140);
  VZ_ANIMATE(5);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_DECLARE(zorrin_old_frozen);

VZ_ROUTINE(zorrin_old_grimtide_1) {
  VZ_BEGIN(zorrin_old_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(4);
  ochar_sound_of(9);
  VZ_ANIMATE(6);
  init_anirate(4);
  ochar_sound_of(8);
  takeover_him_with(a_zorrin_old_frozen);
  for (rA10 = 90; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  takeover_him_with(a_r_teledeth_flash);
  {
    KeepRegs keep{rA8, rA13};
    rA8 = his_object();
    rA13 = his_process();
    if (rA8 && rA13) delete_slave();
  }
  VZ_SLEEP(32);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// Frozen in front of him, flashing between frozen and his own colours, crying out.
VZ_ROUTINE(zorrin_old_frozen) {
  VZ_BEGIN(zorrin_old_frozen);
  {
    const u16 ch = char_of(rA8);
    // Frozen stiff in his ice: the look's own frame (his stance animations have none).
    show_victim_look(static_cast<int>(content::grimtides::Look::frozen));
    if (const u32 him = his_object()) {
      const i32 own_y = obj_y(obj(rA8));
      obj(rA8).ozval = obj(him).ozval + 1;
      match_me_with_him();
      set_obj_y(obj(rA8), own_y);
      move_multi(ochar_frozen_x_offsets.get(ch), 0);
    }
    face_opponent();
  }
  for (;;) {
    VZ_SLEEP(5);
    call(a_player_froze_pal);
    VZ_SLEEP(5);
    call(a_player_normpal);
    his_ochar_sound_of(1);
  }
}

// ---- 36 Tavro (old) ----

VZ_DECLARE(tavro_old_thrown);
VZ_DECLARE(tavro_old_completer);

namespace grim1736 {
constexpr u32 kCompleterWait = 192;
}  // namespace grim1736

VZ_ROUTINE(tavro_old_grimtide_1) {
  VZ_BEGIN(tavro_old_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  lead2(1);
  group_sound_of(kVoiceEffort);
  VZ_ANIMATE(5);
  takeover_him_with(a_tavro_old_thrown);
  VZ_SLEEP(80);
  VZ_ANIMATE(5);
  VZ_SLEEP(30);
  finish_helper_proc(kLateHelperId, a_tavro_old_completer);
  VZ_ANIMATE(5);
  // The last part loops back on itself for the rest of the round.
  VZ_ANIMATE(16);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(tavro_old_completer) {
  VZ_BEGIN(tavro_old_completer);
  VZ_SLEEP(kCompleterWait);
  finish_complete();
  VZ_SUCIDE;
}

VZ_ROUTINE(tavro_old_thrown) {
  VZ_BEGIN(tavro_old_thrown);
  if (his_object()) {
    const u16 ch = char_of(rA8);
    const i32 own_y = obj_y(obj(rA8));
    match_me_with_him();
    flip_multi();
    const i32 dx = ch == roster::irrath   ? -64
                   : ch == roster::vaelis ? -102
                                          : -88,
              dy = ch == roster::irrath   ? 16
                   : ch == roster::vaelis ? -8
                                          : 0;
    move_multi(dx, dy);
    set_obj_y(obj(rA8), own_y + dy);
  }
  call(a_scared_pose);
  spray_blood(4);
  group_sound_of(kVoicePain);
  his_ochar_sound_of(7);
  wobble(3, 0, 3, 4);
  VZ_JSRP(a_shake_a8_up);
  VZ_SLEEP(11);
  his_ochar_sound_of(7);
  VZ_SLEEP(60);
  me_in_front();
  lead1(30);
  VZ_ANIMATE(3);
  VZ_ANIMATE(3);
  shake_n_sound();
  VZ_SHAKE_ON_MY_BACK(3, 1);
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
