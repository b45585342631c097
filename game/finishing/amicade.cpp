// The friendly finishing move. The start darkens the arena without a tone, asks for the tune and
// holds, then each fighter's row plays his own harmless act, grouped below by fighter: the
// winner's acts, the things they lay down and the processes that carry those things on. Most
// rows leave the loser alone; the last frame or the victory pose ends them, and several close
// the move from a timer while the act goes on.
#include "game/finishing/amicade.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "content/amicade_content.h"
#include "content/anim_content.h"
#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/reactions.h"
#include "game/finishing/blocks.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "game/specials/rockets.h"
#include "host/machine/regs.h"

namespace vz {

namespace amicade_parts {

namespace ac = content::amicades;

constexpr u32 kActWords = ac::kMaxItems + 1;
constexpr i32 kAmicadeZ = 82, kHighZ = 100 << 16;
// 16.16 speeds and gravities.
constexpr i32 px16(i32 n) { return n << 16; }

// Word of a script item of the bank of character `ch`.
constexpr u32 item_word(int ch, int item) {
  if (item == ac::kEnd) return 0;
  if (item <= ac::kSmall) return ac::small_frame_of(ch, ac::kSmall - item);
  return content::anims::pose_frame(ch, content::poses::Pose(item));
}
void write_act(u32 at, const ac::Act& act, int ch) {
  for (int i = 0; i < act.count; ++i, at += 4) wr32(at, item_word(ch, act.items[size_t(i)]));
  wr32(at, 0);
}
// The act a fighter plays: 19 and 21 play 18's.
constexpr int act_owner(u32 ch) {
  return ch == roster::rozuviv || ch == roster::halvor_masked ? 18 : static_cast<int>(ch);
}

}  // namespace amicade_parts

using namespace amicade_parts;

const GameArray<u32, kCharacters * kActWords> amicade_acts{
    "amicade_acts", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        const ac::Act act = ac::act_of(static_cast<int>(ch));
        if (act.count) write_act(a + 4 * kActWords * ch, act, static_cast<int>(ch));
      }
    }};
const GameArray<u32, ac::kSides * kActWords> amicade_side_scripts{
    "amicade_side_scripts", [](u32 a) {
      for (int s = 0; s < ac::kSides; ++s)
        write_act(a + 4 * kActWords * static_cast<u32>(s), ac::side_of(ac::Side(s)),
                  ac::side_bank_owner(ac::Side(s)));
    }};
const GameArray<u32, ac::kImages> amicade_images{"amicade_images", [](u32 a) {
                                                   for (int i = 0; i < ac::kImages; ++i) {
                                                     const ac::Fixed& f = ac::kFixed[size_t(i)];
                                                     wr32(a + 4 * static_cast<u32>(i),
                                                          item_word(f.ch, f.item));
                                                   }
                                                 }};
const GameArray<u32, 10> amicade_block_offsets{
    "amicade_block_offsets", [](u32 a) {
      for (u32 i = 0; i < 10; ++i) {
        wr16(a + 4 * i, static_cast<u16>(ac::kBlockOffsets[i].dx));
        wr16(a + 4 * i + 2, static_cast<u16>(ac::kBlockOffsets[i].dy));
      }
    }};
const GameArray<u32, 13> amicade_crossers{"amicade_crossers", [](u32 a) {
                                            for (u32 i = 0; i < 13; ++i) {
                                              wr16(a + 4 * i,
                                                   static_cast<u16>(ac::kCrossers[i].ani));
                                              wr16(a + 4 * i + 2, ac::kCrossers[i].palette);
                                            }
                                          }};
const GameString s_amicade_never_seen{"s_amicade_never_seen", ac::kTextNeverSeen.data()};
const GameString s_amicade_know_how{"s_amicade_know_how", ac::kTextKnowHow.data()};
const GameString s_amicade_zorrin{"s_amicade_zorrin", ac::kTextZorrin.data()};
const GameString s_amicade_overrider{"s_amicade_overrider", ac::kTextOverrider.data()};

namespace amicade_parts {

u32 act_script(u32 ch) {
  return amicade_acts.addr() + 4 * kActWords * static_cast<u32>(act_owner(ch));
}
u32 side_script(ac::Side s) {
  return amicade_side_scripts.addr() + 4 * kActWords * static_cast<u32>(s);
}
u32 image_ref(ac::Image i) { return amicade_images.get(static_cast<u32>(i)); }
u32 my_char() { return static_cast<u16>(obj(rA8).ochar) % kCharacters; }

void lay_on(u32 o, u32 on) {
  KeepRegs keep{rA0, rA1};
  lineup_1pwm(o, on);
}
// Gives new object `o` the ids of `from`, depth z, and inserts it.
void adopt(u32 o, u32 from, i32 z) {
  obj(o).oid = obj(from).oid;
  obj(o).ochar = obj(from).ochar;
  obj(o).ozval = z;
  KeepRegs keep{rA8};
  insobja8(o);
}
// A single object of frame `ref` with rA8's ids, laid on `on`, depth z, inserted -> the object
// (0: the pool is full); rA8 kept.
u32 lay_image(u32 ref, u32 on, i32 z) {
  const u32 me_o = rA8, s5 = rA5;
  gso_dmawnz(ref);
  const u32 o = rA8;
  rA8 = me_o, rA5 = s5;
  if (!o) return 0;
  lay_on(o, on);
  adopt(o, me_o, z);
  return o;
}
// A multipart object from the first frame of script rA9 with rA8's ids, laid on `on`, depth z,
// inserted -> the object (0: the pool is full); rA8 kept, rA9 past the first frame.
u32 lay_multi(u32 on, i32 z) {
  const u32 me_o = rA8, s0 = rA0;
  gmo_proc();
  const u32 o = rA8;
  rA8 = me_o, rA0 = s0;
  if (!o) return 0;
  lay_on(o, on);
  adopt(o, me_o, z);
  return o;
}
// The x speed `speed` towards the facing of `by` on `o`.
void forward_speed(u32 o, u32 by, i32 speed) {
  obj(o).oxvel = obj(by).oflags & kFlipX ? -speed : speed;
}
i32 whole_left() { return whole(worldtlx.get()); }
bool mirrored(u32 o) { return (obj(o).oflags & kFlipX) != 0; }
void start_side(u16 id, u32 at) { finish_helper_proc(id, at); }
// Gives `o` the loser's object id: its picture is decoded into the loser's picture area, whose
// second pose region is free while he stands, where the winner's two are taken.
void in_his_pictures(u32 o) {
  if (const u32 him = his_object()) obj(o).oid = obj(him).oid;
}
u32 his_char() {
  const u32 him = his_object();
  return him ? static_cast<u16>(obj(him).ochar) % kCharacters : 0;
}

}  // namespace amicade_parts

// ---- the start and the shared ends ----

VZ_ROUTINE(do_amicade) {
  VZ_BEGIN(do_amicade);
  if (third_or_fourth_fighter()) {
    pose_a9(0);
    VZ_SLEEP(1);
  }
  rA1 = static_cast<u32>(kFinishAmicade);
  call(a_init_death_blow);
  if (rC) {
    reset_proc_stack();
    VZ_JUMP(a_wait_forever);
  }
  send_request(kAmicadeTune);
  VZ_SLEEP(kAmicadeStartTicks);
  call(a_init_special);
  ochar_jump(amicade_table.addr());
}

VZ_ROUTINE(amicade_timer) {
  VZ_BEGIN(amicade_timer);
  VZ_SLEEP(kAmicadeTimerTicks);
  finish_complete();
  VZ_SUCIDE;
}

VZ_ROUTINE(friend_ender) {
  VZ_BEGIN(friend_ender);
  VZ_SLEEP(kAmicadeTimerTicks);
  finish_complete();
  VZ_SUCIDE;
}

VZ_ROUTINE(amicade_end) {
  VZ_BEGIN(amicade_end);
  finish_complete();
  call(a_player_normpal);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(no_amicade) {
  VZ_BEGIN(no_amicade);
  VZ_SLEEP(kAmicadeTimerTicks);
  VZ_JUMP(a_amicade_end);
}

// The row ends: the pose, and parked where the act left him.
VZ_DECLARE(amicade_pose);
VZ_ROUTINE(amicade_pose) {
  VZ_BEGIN(amicade_pose);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}
VZ_DECLARE(amicade_park);
VZ_ROUTINE(amicade_park) {
  VZ_BEGIN(amicade_park);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// The acts that play the winner's own script at `rate` and end.
#define VZ_AMICADE_SCRIPT_ROW(name, timer, rate)             \
  VZ_DECLARE(name);                                          \
  VZ_ROUTINE(name) {                                         \
    VZ_BEGIN(name);                                          \
    if (timer) start_side(kAmicadeTimerId, a_amicade_timer); \
    rA9 = act_script(my_char());                             \
    rA0 = (rate);                                            \
    VZ_JSRP(a_mframew);                                      \
    VZ_JUMP(a_amicade_end);                                  \
  }
VZ_AMICADE_SCRIPT_ROW(tavro_amicade, false, 5)
VZ_AMICADE_SCRIPT_ROW(belvane_amicade, true, 5)
VZ_AMICADE_SCRIPT_ROW(skarn_amicade, true, 5)
#undef VZ_AMICADE_SCRIPT_ROW

// ---- 1: decorations everywhere ----

VZ_DECLARE(amicade_decoration);

VZ_DECLARE(quilla_amicade);
VZ_ROUTINE(quilla_amicade) {
  VZ_BEGIN(quilla_amicade);
  for (u32 i = 0; i < 21; ++i) start_side(kAmicadeSideId, a_amicade_decoration);
  VZ_SLEEP(48);
  finish_complete();
  call(a_player_normpal);
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(amicade_decoration) {
  VZ_BEGIN(amicade_decoration);
  VZ_SLEEP(20 + randu_of(10));
  {
    const u32 me_o = rA8, s5 = rA5;
    gso_dmawnz(image_ref(ac::Image::decoration1));
    const u32 o = rA8;
    rA5 = s5;
    if (!o) VZ_SUCIDE;
    set_noscroll();
    DispObj& d = obj(o);
    d.oid = obj(me_o).oid;
    d.ochar = obj(me_o).ochar;
    set_obj_x(d, static_cast<i32>(randu_of(399)));
    set_obj_y(d, ground_y.get() - 32 - d.osizey + static_cast<i32>(randu_of(5)));
    d.ozval = kFrontOfFighters;
    insobja8();
    rA9 = side_script(ac::Side::decoration);
    rA0 = 3 + randu_of(6);
  }
  VZ_JSRP(a_mframew);
  VZ_SUCIDE;
}

// ---- 2: a wave ----

VZ_DECLARE(morv_amicade);
VZ_ROUTINE(morv_amicade) {
  VZ_BEGIN(morv_amicade);
  start_side(kAmicadeTimerId, a_amicade_timer);
  do_next_a9_frame(act_script(my_char()));
  VZ_SLEEP(32);
  VZ_ANIMATE(3);
  VZ_JUMP(a_amicade_end);
}

// ---- 3: a present called down out of the sky ----

namespace {
// World px from the view's top past the score panel (its 56 picture rows), and from the present's
// lowest row to the top of its bow; picture rows from the words' last line to the present's top
// and to the line over it; the last line's row when no present came.
constexpr i32 kBelowPanel = 66, kPresentTall = 56, kWordsLine = 12;
constexpr u32 kWordsRow = 208;
// World px: where it lands behind him, its drawn half-width with a margin, the view's width.
constexpr i32 kPresentBehind = 112, kPresentHalf = 50, kViewWide = 400;
// The picture row world height `y` shows at in the current view.
i32 picture_row(i32 y) { return picture_y(y) - picture_y(whole(worldtly.get())); }
// Where the present lands (world x), winner in rA8: behind him when the view shows it whole there;
// else at the place in the view furthest from both fighters, which is one end of the view or the
// middle between the two. The act starts anywhere from the one-button finish's 128 px to the
// row's 208 px and more, near an arena's edge too, so no one side always has room.
i32 present_x() {
  const i32 me = obj_x(obj(rA8)), back = mirrored(rA8) ? 1 : -1;
  const u32 him = his_object();
  const i32 you = him ? obj_x(obj(him)) : me - back * kViewWide;
  const i32 lo = whole_left() + kPresentHalf, hi = whole_left() + kViewWide - kPresentHalf;
  auto room = [&](i32 x) { return std::min(std::abs(x - me), std::abs(x - you)); };
  const i32 behind = me + back * kPresentBehind;
  if (behind >= lo && behind <= hi && room(behind) == kPresentBehind) return behind;
  i32 best = back < 0 ? lo : hi;
  for (const i32 x : {back < 0 ? hi : lo, (me + you) / 2})
    if (x >= lo && x <= hi && room(x) > room(best)) best = x;
  return best;
}
}  // namespace

VZ_DECLARE(ashtel_amicade);
VZ_ROUTINE(ashtel_amicade) {
  VZ_BEGIN(ashtel_amicade);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  VZ_SLEEP(32);
  // The falling present in rA10, the winner kept on the stack. It comes into sight under the
  // score panel rather than across it.
  rA10 = lay_image(image_ref(ac::Image::falling3), rA8, kAmicadeZ);
  if (rA10) {
    push(rA8);
    set_obj_x(obj(rA10), present_x());
    rA8 = rA10;
    {
      KeepRegs keep{rA1};
      lowest_mpart();
      const i32 bottom = whole(worldtly.get()) + kBelowPanel + kPresentTall;
      set_obj_y(obj(rA8), obj_y(obj(rA8)) + bottom - static_cast<i32>(rA1));
    }
    // Down until its lowest drawn row meets the ground line, and set on it; the words stand over
    // it, clear of the round's messages at the top.
    VZ_GRAVITY_ANI_YSIZE(static_cast<u32>(px16(2)), 0x6000);
    {
      KeepRegs keep{rA1};
      lowest_mpart();
      set_obj_y(obj(rA8), obj_y(obj(rA8)) - (static_cast<i32>(rA1) - ground_y.get()));
    }
    rA10 = static_cast<u32>(picture_row(ground_y.get() - kPresentTall) - kWordsLine);
    rA8 = pop();
  } else {
    rA10 = kWordsRow;
  }
  // The winner, then the words' last row, kept on the stack.
  push(rA8);
  push(rA10);
  rsnd_ground();
  reaction_shake(0x40008);
  randper(500);
  rA9 = rd32(rA12) << 16 | 160;
  if (rC) {
    rA8 = s_amicade_zorrin.addr();
    VZ_JSRP(a_p7_centered);
    rA8 = s_amicade_know_how.addr();
    rA9 = (rd32(rA12) - static_cast<u32>(kWordsLine)) << 16 | 160;
  } else {
    rA8 = s_amicade_never_seen.addr();
  }
  VZ_JSRP(a_p7_centered);
  pop();
  rA8 = pop();
  VZ_SLEEP(64);
  VZ_JUMP(a_amicade_park);
}

// ---- 4, 8, 10, 11: short acts ----

VZ_DECLARE(halvor_amicade);
VZ_ROUTINE(halvor_amicade) {
  VZ_BEGIN(halvor_amicade);
  ochar_sound_of(0);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  VZ_JUMP(a_amicade_end);
}

VZ_DECLARE(irrath_amicade);
VZ_ROUTINE(irrath_amicade) {
  VZ_BEGIN(irrath_amicade);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  ochar_sound_of(6);
  VZ_ANIMATE(5);
  VZ_JUMP(a_amicade_end);
}

// ---- 5: the passers-by ----

VZ_DECLARE(amicade_timer_160);
VZ_ROUTINE(amicade_timer_160) {
  VZ_BEGIN(amicade_timer_160);
  VZ_SLEEP(160);
  finish_complete();
  VZ_SUCIDE;
}

VZ_DECLARE(swat_crossing_people);

VZ_DECLARE(dunvar_amicade);
VZ_ROUTINE(dunvar_amicade) {
  VZ_BEGIN(dunvar_amicade);
  start_side(kAmicadeTimerId, a_amicade_timer_160);
  {
    KeepRegs keep{rA10};
    for (rA10 = 0; rA10 < 13; ++rA10) start_side(kAmicadeTimerId, a_swat_crossing_people);
  }
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags & ~kFlipX);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  ochar_sound_of(8);
  VZ_SLEEP(64);
  VZ_ANIMATE(5);
  VZ_JUMP(a_amicade_end);
}

// rA10 the passer-by's row: he walks on from the left edge and is gone 80 ticks later.
VZ_ROUTINE(swat_crossing_people) {
  VZ_BEGIN(swat_crossing_people);
  randu_minimum(24, 16);
  VZ_SLEEP(rA0);
  if (rA10) VZ_SLEEP(18 * rA10);
  {
    const u32 row = amicade_crossers.get(rA10);
    get_char_ani2(static_cast<i16>(row & 0xFFFF));
    const u32 me_o = rA8, him = his_object();
    gmo_proc();
    const u32 o = rA8;
    rA8 = me_o;
    if (!o) VZ_SUCIDE;  // the pool is full: nothing to walk
    adopt(o, me_o, kHighZ);
    rA8 = o;
    swpal(row >> 16);
    if (him) {
      // He is lined up on the loser, who stays where he stands.
      KeepRegs keep{rA0, rA1};
      lineup_a0_onto_a1(o, him);
    }
    ground_multi();
    set_obj_y(obj(o), obj_y(obj(o)) + 16);
    set_obj_x(obj(o), whole_left() - 80);
    obj(o).oxvel = px16(8);
    obj(o).oflags = static_cast<i16>(obj(o).oflags & ~(kFlipX | kFlipY));
    obj(o).oflags2 &= kBankBit;  // every flag but where its art lies
    init_anirate(3);
  }
  for (rA11 = 80; rA11; --rA11) {
    VZ_SLEEP(1);
    next_anirate();
  }
  kmo_proc(rA8);
  VZ_SUCIDE;
}

// ---- 6: the juggled thing dropped ----

VZ_DECLARE(amicade_dropped_slave);

VZ_DECLARE(vaelis_amicade);
VZ_ROUTINE(vaelis_amicade) {
  VZ_BEGIN(vaelis_amicade);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  rsnd_big_block();
  reaction_shake(0x30003);
  {
    // His slave object (or, with none on him, the juggled thing made on him) flies off.
    FighterData& me_d = pdata<FighterData>(rA13);
    u32 slave = me_d.pslave;
    if (!slave) slave = lay_image(rd32(side_script(ac::Side::slave)), rA8, kAmicadeZ + 1);
    me_d.pslave = 0;
    if (slave) {
      KeepRegs keep{rA8, rA9};
      const u32 me_o = rA8;
      rA8 = slave;
      start_side(kAmicadeTimerId, a_amicade_dropped_slave);
      forward_speed(slave, me_o, px16(10));
      obj(slave).oyvel = px16(-10);
    }
  }
  do_next_a9_frame();
  VZ_SLEEP(16);
  VZ_ANIMATE(5);
  ochar_sound_of(9);
  VZ_SLEEP(64);
  VZ_JUMP(a_amicade_end);
}

// rA8 the slave: part 2 of its script, over and over.
VZ_ROUTINE(amicade_dropped_slave) {
  VZ_BEGIN(amicade_dropped_slave);
  for (;;) {
    find_part2(side_script(ac::Side::slave));
    VZ_ANIMATE(2);
  }
}

// ---- 7 and 13: a trick beside the winner ----

VZ_DECLARE(amicade_trick);
VZ_DECLARE(amicade_raised);

VZ_DECLARE(ferrox_amicade);
VZ_ROUTINE(ferrox_amicade) {
  VZ_BEGIN(ferrox_amicade);
  start_side(kAmicadeTimerId, a_amicade_trick);
  do_next_a9_frame(act_script(my_char()));
  VZ_SLEEP(80);
  VZ_ANIMATE(5);
  ochar_sound_of(8);
  VZ_JUMP(a_amicade_end);
}

VZ_ROUTINE(amicade_trick) {
  VZ_BEGIN(amicade_trick);
  ochar_sound_of(33);
  rA9 = side_script(ac::Side::trick);
  rA8 = lay_multi(rA8, kAmicadeZ);
  if (!rA8) VZ_SUCIDE;
  VZ_ANIMATE(4);
  VZ_SLEEP(64);
  VZ_ANIMATE(4);
  VZ_SUCIDE;
}

VZ_DECLARE(wendo_amicade);
VZ_ROUTINE(wendo_amicade) {
  VZ_BEGIN(wendo_amicade);
  start_side(kAmicadeTimerId, a_amicade_raised);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  VZ_SLEEP(32);
  VZ_ANIMATE(5);
  VZ_SLEEP(10);
  VZ_ANIMATE(5);
  VZ_SLEEP(48);
  VZ_JUMP(a_amicade_end);
}

VZ_ROUTINE(amicade_raised) {
  VZ_BEGIN(amicade_raised);
  rA9 = side_script(ac::Side::raised);
  {
    const u32 o = lay_multi(rA8, kAmicadeZ);
    if (!o) VZ_SUCIDE;
    rA8 = o;
    move_multi(0, -48);
  }
  VZ_ANIMATE(5);
  VZ_SLEEP(32);
  VZ_ANIMATE(4);
  VZ_SUCIDE;
}

// ---- 9: the vehicle, its horn and the flying thing ----

VZ_DECLARE(amicade_vehicle);
VZ_DECLARE(amicade_horn);
VZ_DECLARE(amicade_flyer);

VZ_DECLARE(dorin_amicade);
VZ_ROUTINE(dorin_amicade) {
  VZ_BEGIN(dorin_amicade);
  start_side(kAmicadeTimerId, a_amicade_timer);
  start_side(kAmicadeSideId, a_amicade_vehicle);
  start_side(kAmicadeSideId, a_amicade_horn);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 4);
  start_side(kAmicadeSideId, a_amicade_flyer);
  VZ_SLEEP(96);
  triple_sound_of(snd::kVehicleArrives);
  VZ_ANIMATE(4);
  VZ_SLEEP(48);
  VZ_ANIMATE(8);
  VZ_JUMP(a_amicade_end);
}

VZ_ROUTINE(amicade_vehicle) {
  VZ_BEGIN(amicade_vehicle);
  {
    const u32 me_o = rA8;
    const bool from_left = !mirrored(me_o);
    const u32 o = lay_image(image_ref(ac::Image::vehicle9), me_o, kHighZ);
    if (!o) VZ_SUCIDE;
    DispObj& d = obj(o);
    set_obj_y(d, ground_y.get() - 32);
    set_obj_x(d, whole_left() + (from_left ? -48 : 447));
    d.oflags = static_cast<i16>(from_left ? (d.oflags & ~kFlipX) : (d.oflags | kFlipX));
    d.oxvel = from_left ? px16(6) : px16(-6);
    rA8 = o;
    rA9 = side_script(ac::Side::vehicle);
    rA0 = 3;
  }
  VZ_JSRP(a_mframew);
  VZ_SUCIDE;
}

VZ_ROUTINE(amicade_horn) {
  VZ_BEGIN(amicade_horn);
  VZ_SLEEP(8);
  for (rA11 = 0; rA11 < 5; ++rA11) {
    triple_sound_of(snd::kHorn);
    VZ_SLEEP(16);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(amicade_flyer) {
  VZ_BEGIN(amicade_flyer);
  {
    const u32 me_o = rA8;
    const u32 o = lay_image(image_ref(ac::Image::flyer9), me_o, kAmicadeZ);
    if (!o) VZ_SUCIDE;
    in_his_pictures(o);  // the winner's two pose regions hold his figure and the vehicle
    rA8 = o;
    move_multi(96, 16);
    obj(o).oyvel = px16(-4);
    set_proj_vel(static_cast<u32>(px16(10)), 4);
  }
  VZ_SUCIDE;
}

// ---- 12: the little stand-in that hops away ----

VZ_DECLARE(amicade_hop);

VZ_DECLARE(xerin_amicade);
VZ_ROUTINE(xerin_amicade) {
  VZ_BEGIN(xerin_amicade);
  start_side(kAmicadeTimerId, a_amicade_timer);
  create_fx_of(30);
  VZ_SLEEP(8);
  set_inviso();
  // The picture in rA10; rA11 counts the hops.
  rA10 = lay_image(image_ref(ac::Image::hopper12), rA8, kAmicadeZ);
  if (!rA10) VZ_JUMP(a_wait_forever);
  set_obj_y(obj(rA10), ground_y.get() - 32);
  VZ_SLEEP(64);
  for (rA11 = 0; rA11 < 7; ++rA11) {
    if (rA11 == 2) forward_speed(rA10, rA8, px16(3));
    VZ_JSRP(a_amicade_hop);
  }
  obj(rA10).oxvel = 0;
  VZ_JUMP(a_wait_forever);
}

// jsrp: one hop of the picture rA10, back on its line.
VZ_ROUTINE(amicade_hop) {
  VZ_BEGIN(amicade_hop);
  randu_minimum(0x40001, 0x40000);
  obj(rA10).oyvel = -static_cast<i32>(rA0);
  do {
    VZ_SLEEP(1);
    obj(rA10).oyvel = add_wrap(obj(rA10).oyvel, 0x8000);
  } while (obj(rA10).oyvel < 0 || obj_y(obj(rA10)) + 32 < ground_y.get());
  obj(rA10).oyvel = 0;
  set_obj_y(obj(rA10), ground_y.get() - 32);
  triple_sound_of(snd::kPop);
  VZ_RETS;
}

// ---- 14: the chest ----

VZ_DECLARE(rodav_amicade);
VZ_ROUTINE(rodav_amicade) {
  VZ_BEGIN(rodav_amicade);
  start_side(kAmicadeTimerId, a_amicade_timer);
  VZ_JSRP(a_robo_open_chest);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  ochar_sound_of(34);
  VZ_ANIMATE(5);
  VZ_SLEEP(16);
  VZ_ANIMATE(5);
  delete_slave();
  VZ_JSRP(a_robo_close_chest);
  VZ_JUMP(a_victory_animation);
}

// ---- 15: forty bubbles ----

VZ_DECLARE(amicade_bubbles);
VZ_DECLARE(amicade_bubble);

VZ_DECLARE(nessara_amicade);
VZ_ROUTINE(nessara_amicade) {
  VZ_BEGIN(nessara_amicade);
  center_around_him();
  get_char_ani2(8);
  VZ_ANIMATE(5);
  VZ_SLEEP(112);
  delete_slave();
  get_char_ani2(6);
  find_part2();
  VZ_ANIMATE(4);
  VZ_JUMP(a_amicade_end);
}

VZ_ROUTINE(spawn_bubble) {
  VZ_BEGIN(spawn_bubble);
  start_side(kAmicadeSideId, a_amicade_bubbles);
  VZ_END;
}

VZ_ROUTINE(amicade_bubbles) {
  VZ_BEGIN(amicade_bubbles);
  for (rA11 = 0; rA11 < 40; ++rA11) {
    start_side(kAmicadeObjId, a_amicade_bubble);
    VZ_SLEEP(2);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(amicade_bubble) {
  VZ_BEGIN(amicade_bubble);
  get_char_ani2(8);
  find_part2();
  rA8 = lay_multi(rA8, kAmicadeZ);
  if (!rA8) VZ_SUCIDE;
  VZ_ANIMATE(1);
  set_proj_vel(randu_of(0x30000) + 0x20000, 4);
  srand(0x20000);
  obj(rA8).oyvel = static_cast<i32>(rA0);
  VZ_SLEEP(30 + randu_of(20));
  rsnd_small_block();
  VZ_ANIMATE(4);
  kmo_proc(rA8);
  VZ_SUCIDE;
}

// ---- 16: jumping for joy, for ever ----

VZ_DECLARE(zare_amicade);
VZ_ROUTINE(zare_amicade) {
  VZ_BEGIN(zare_amicade);
  call(a_kill_and_stop_scrolling);
  get_char_ani2(13);
  VZ_ANIMATE_A0_FRAMES(3, 4);
  VZ_SLEEP(16);
  start_side(kFriendEnderId, a_friend_ender);
  for (;;) {
    get_char_ani2(13);
    rA9 += 12;
    do_next_a9_frame();
    rA1 = static_cast<u32>(px16(-10));
    rA10 = 0x9000;
    rA0 = rA6 = rA9 = kFallKeep;
    VZ_JSRP(a_gravity_ani);
    triple_sound_of(snd::kFriendLands);
    get_char_ani2(13);
    rA9 += 8;
    do_next_a9_frame();
    VZ_SLEEP(3);
  }
}

// ---- 17: the thunderclap ----

VZ_DECLARE(zophira_amicade);
VZ_ROUTINE(zophira_amicade) {
  VZ_BEGIN(zophira_amicade);
  get_char_ani2(26);
  VZ_ANIMATE(5);
  VZ_SLEEP(96);
  triple_sound_of(snd::kBoom);
  reaction_shake(0x70008);
  VZ_ANIMATE(4);
  triple_sound_of(snd::kThunder);
  VZ_SLEEP(32);
  VZ_JUMP(a_amicade_end);
}

// ---- 18, 19, 21: the monkey that scares the loser off ----

VZ_DECLARE(ninja_amicade);
VZ_ROUTINE(ninja_amicade) {
  VZ_BEGIN(ninja_amicade);
  if (my_char() != 18) clear_inviso();
  center_around_me();
  do_next_a9_frame(act_script(my_char()));
  VZ_SLEEP(16);
  VZ_ANIMATE(6);
  reaction_shake(0x60006);
  takeover_him_with(a_r_scared_of_monkey);
  {
    const ac::Image which = my_char() == 19   ? ac::Image::monkey19
                            : my_char() == 21 ? ac::Image::monkey21
                                              : ac::Image::monkey18;
    rA10 = lay_image(image_ref(which), rA8, kHighZ);
  }
  if (rA10) {
    push(rA8);
    rA8 = rA10;
    VZ_ANIMATE_SCRIPT(side_script(ac::Side::monkey), 4);
    rA8 = pop();
  }
  VZ_SLEEP(48);
  VZ_JUMP(a_amicade_park);
}

// ---- 20: the loser hovers away ----

VZ_DECLARE(amicade_hovered);
VZ_DECLARE(amicade_hover);
VZ_DECLARE(amicade_gift);

VZ_DECLARE(tulvek_amicade);
VZ_ROUTINE(tulvek_amicade) {
  VZ_BEGIN(tulvek_amicade);
  get_char_ani2(32);
  VZ_ANIMATE(5);
  takeover_him_with(a_amicade_hovered);
  VZ_SLEEP(200);
  get_char_ani2(1);
  VZ_ANIMATE(2);
  triple_sound_of(snd::kBlast);
  create_fx_of(30);
  start_side(kAmicadeObjId, a_amicade_gift);
  VZ_SLEEP(32);
  VZ_JUMP(a_amicade_end);
}

// The loser, taken over: his broken frame, lifted 32 px, bobbing in the air; then gone in a puff.
VZ_ROUTINE(amicade_hovered) {
  VZ_BEGIN(amicade_hovered);
  {
    // A fighter without a broken-back picture keeps his frame.
    const u32 pic = ochar_broken_bax_by_morv.get(static_cast<u16>(obj(rA8).ochar) % kCharacters);
    if (pic) {
      ani2(pic);
    }
    set_obj_y(obj(rA8), obj_y(obj(rA8)) - 32);
  }
  start_side(kHoverProcId, a_amicade_hover);
  VZ_SLEEP(170);
  set_inviso();
  rA11 = static_cast<u32>(48) << 16;
  create_fx_of(5);
  triple_sound_of(snd::kBlast);
  kill_processes(kHoverProcId);
  call(a_stop_me);
  VZ_JUMP(a_wait_forever);
}

// rA8 the hovering object: rA10 the pull a tick. Each pull, the first one too, holds 13 ticks and
// then on until the object moves its way; then it turns. The first pull's 13 ticks lift him
// clear, so that the bobbing after it never sinks him into the floor.
VZ_ROUTINE(amicade_hover) {
  VZ_BEGIN(amicade_hover);
  rA10 = static_cast<u32>(-0x4000);
  for (;;) {
    for (rA11 = 13; rA11; --rA11) {
      VZ_SLEEP(1);
      obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA10));
    }
    for (;;) {
      {
        const i32 pull = static_cast<i32>(rA10), vel = obj(rA8).oyvel;
        if ((pull <= 0 && vel < 0) || (pull > 0 && vel > 0)) break;
      }
      VZ_SLEEP(1);
      obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA10));
    }
    rA10 = static_cast<u32>(static_cast<i32>(rA10) <= 0 ? 0x2000 : -0x2000);
  }
}

// Animation 33 of his second table stood before the winner, played once, then left.
VZ_ROUTINE(amicade_gift) {
  VZ_BEGIN(amicade_gift);
  get_char_ani2(33);
  {
    const u32 me_o = rA8;
    const u32 o = lay_multi(me_o, obj(me_o).ozval + 1);
    if (!o) VZ_SUCIDE;
    rA8 = o;
    move_multi(32, 0);
    set_obj_y(obj(o), ground_y.get() - ((static_cast<i32>(obj(o).osizey) * 5) >> 2) - 17);
    rA0 = 7;
  }
  VZ_JSRP(a_mframew);
  VZ_SUCIDE;
}

// ---- 22: a thing dropped on the loser ----

VZ_DECLARE(amicade_drop_on_him);

VZ_DECLARE(rodav2_amicade);
VZ_ROUTINE(rodav2_amicade) {
  VZ_BEGIN(rodav2_amicade);
  kill_processes(0x18);
  start_side(kAmicadeObjId, a_amicade_drop_on_him);
  VZ_SLEEP(64);
  VZ_JUMP(a_amicade_pose);
}

VZ_ROUTINE(amicade_drop_on_him) {
  VZ_BEGIN(amicade_drop_on_him);
  {
    const u32 him = his_object();
    if (!him) VZ_SUCIDE;
    get_char_ani2(44);
    const u32 o = lay_multi(him, kAmicadeZ);
    if (!o) VZ_SUCIDE;
    rA8 = o;
    move_multi(32, -240);
    obj(o).oflags = static_cast<i16>(obj(o).oflags & ~kFlipX);
    obj(o).oyvel = px16(4);
    init_anirate(5);
  }
  while (obj_y(obj(rA8)) < ground_y.get() - 78) {
    VZ_SLEEP(1);
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x4000);
    next_anirate();
  }
  obj(rA8).oyvel = 0;
  set_obj_y(obj(rA8), ground_y.get() - 78);
  VZ_ANIMATE(5);
  VZ_SUCIDE;
}

// ---- 23: the block rain and the bowling ball ----

VZ_DECLARE(amicade_block_rain);
VZ_DECLARE(amicade_block);

VZ_DECLARE(grisk_amicade);
VZ_ROUTINE(grisk_amicade) {
  VZ_BEGIN(grisk_amicade);
  start_side(kAmicadeObjId, a_amicade_block_rain);
  center_around_him();
  VZ_SLEEP(90);
  VZ_ANIMATE_SCRIPT(act_script(my_char()), 5);
  start_side(kAmicadeObjId, a_bowling_ball);
  VZ_SLEEP(200);
  VZ_JUMP(a_amicade_pose);
}

VZ_ROUTINE(amicade_block_rain) {
  VZ_BEGIN(amicade_block_rain);
  for (rA10 = 0; rA10 < 10; ++rA10) {
    start_side(kAmicadeObjId, a_amicade_block);
    VZ_SLEEP(6);
  }
  VZ_SUCIDE;
}

// rA8 the winner, rA10 the block's number; then rA8 the block, rA11 its landing level.
VZ_ROUTINE(amicade_block) {
  VZ_BEGIN(amicade_block);
  {
    const u32 me_o = rA8;
    get_char_ani2(43);
    const u32 o = lay_multi(me_o, kAmicadeZ);
    if (!o) VZ_SUCIDE;
    rA8 = o;
    move_multi(240 + amicade_block_dx(rA10), -240);
    rA11 = static_cast<u32>(ground_y.get() - 88 + amicade_block_dy(rA10));
    obj(o).oyvel = px16(2);
  }
  while (obj_y(obj(rA8)) < static_cast<i32>(rA11)) {
    VZ_SLEEP(1);
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x5000);
  }
  obj(rA8).oyvel = 0;
  rsnd_small_block();
  set_obj_y(obj(rA8), static_cast<i32>(rA11) - 48);
  VZ_SLEEP(110);
  if (randu_of(16 * (rA10 + 1)) > 64) VZ_JUMP(a_wait_forever);  // it stays lying
  {
    // Off it flies, towards the winner's facing (laid on him, it took his), tumbling again.
    const u32 o = rA8;
    get_char_ani2(43);
    do_next_a9_frame();
    obj(o).oxvel = obj(o).oflags & kFlipX ? px16(-4) : px16(4);
    randu(0x20000);
    obj(o).oyvel = -(px16(5) + static_cast<i32>(rA0));
    init_anirate(2);
  }
  do {
    VZ_SLEEP(1);
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x4000);
    next_anirate();
  } while (obj(rA8).oyvel < 0 || obj_y(obj(rA8)) < static_cast<i32>(rA11));
  kmo_proc(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(bowling_ball) {
  VZ_BEGIN(bowling_ball);
  {
    const u32 me_o = rA8;
    get_char_ani2(42);
    const u32 o = lay_multi(me_o, kAmicadeZ);
    if (!o) VZ_SUCIDE;
    in_his_pictures(o);  // the winner's two pose regions hold his figure and the blocks
    init_anirate(2);
    ochar_sound_of(15);
    forward_speed(o, me_o, px16(7));
    rA8 = o;
  }
  for (rA11 = 300; rA11; --rA11) {
    if (rA11 == 260) {
      triple_sound_of(snd::kTransform);
      triple_sound_of(snd::kGong);
    }
    VZ_SLEEP(1);
    next_anirate();
  }
  kmo_proc(rA8);
  VZ_SUCIDE;
}

// ---- 26: things growing round the loser ----

VZ_DECLARE(amicade_garden);
VZ_DECLARE(amicade_growth);

VZ_DECLARE(vezi_amicade);
VZ_ROUTINE(vezi_amicade) {
  VZ_BEGIN(vezi_amicade);
  get_char_ani2(40);
  VZ_ANIMATE(5);
  {
    // The effect rains on the object in rA11: the loser.
    const u32 s11 = rA11, him = his_object();
    rA11 = him ? him : rA8;
    create_fx_of(57);
    rA11 = s11;
  }
  start_side(kAmicadeSideId, a_amicade_garden);
  VZ_SLEEP(144);
  VZ_JUMP(a_amicade_end);
}

VZ_ROUTINE(amicade_garden) {
  VZ_BEGIN(amicade_garden);
  VZ_SLEEP(40);
  for (rA11 = 0; rA11 < 5; ++rA11) {
    start_side(kAmicadeSideId, a_amicade_growth);
    VZ_SLEEP(20);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(amicade_growth) {
  VZ_BEGIN(amicade_growth);
  {
    const u32 him = his_object();
    if (!him) VZ_SUCIDE;
    get_char_ani2(41);
    const u32 o = lay_multi(him, kAmicadeZ);
    if (!o) VZ_SUCIDE;
    rA8 = o;
    set_obj_x(obj(o), obj_x(obj(o)) + static_cast<i32>(randu_of(48)) - 24);
    ground_multi();
    rA0 = 6;
  }
  VZ_JSRP(a_mframew);
  VZ_SUCIDE;
}

// ---- 28: the overrider ----

VZ_DECLARE(zorrin_amicade);
VZ_ROUTINE(zorrin_amicade) {
  VZ_BEGIN(zorrin_amicade);
  ochar_sound_of(0);
  get_char_ani2(6);
  VZ_ANIMATE(4);
  {
    // The process works on my slave object with part 2 of my animation; with none it still
    // prints.
    const u32 me_o = rA8, s9 = rA9, slave = pdata<FighterData>(rA13).pslave;
    get_char_ani2(6);
    find_part2();
    rA8 = slave;
    start_side(kAmicadeObjId, a_zr_zad_proc);
    rA8 = me_o, rA9 = s9;
  }
  VZ_SLEEP(288);
  VZ_JUMP(a_amicade_pose);
}

// rA8 the slave object (0: none), rA9 part 2 of the overrider's animation: it plays while his
// words flash 20 times, then they hide.
VZ_ROUTINE(zr_zad_proc) {
  VZ_BEGIN(zr_zad_proc);
  if (rA8) {
    VZ_ANIMATE(2);
  }
  rA4 = kOverriderTextId;
  rA8 = s_amicade_overrider.addr();
  rA9 = 80 << 16 | 160;
  VZ_JSRP(a_p15_centered_oid);
  for (rA10 = 0; rA10 < 20; ++rA10) {
    rA1 = kOverriderTextId;
    rA5 = 0x30;
    color_oid();
    VZ_SLEEP(4);
    rA1 = kOverriderTextId;
    rA5 = 0x0B;
    color_oid();
    VZ_SLEEP(4);
  }
  for (u32 q = objlst2.get(); q; q = obj(q).olink)
    if (static_cast<u16>(obj(q).oid) == kOverriderTextId) obj(q).oflags2 |= kInviso;
  VZ_JUMP(a_wait_forever);
}

// ---- 29, 31, 33, 34: acts of the second table ----

VZ_DECLARE(tyvask_amicade);
VZ_ROUTINE(tyvask_amicade) {
  VZ_BEGIN(tyvask_amicade);
  get_char_ani2(5);
  VZ_ANIMATE(5);
  VZ_SLEEP(24);
  VZ_ANIMATE(8);
  VZ_SLEEP(10);
  VZ_JUMP(a_amicade_park);
}

VZ_DECLARE(amicade_rising);

VZ_DECLARE(zavo_amicade);
VZ_ROUTINE(zavo_amicade) {
  VZ_BEGIN(zavo_amicade);
  get_char_ani2(5);
  VZ_ANIMATE(5);
  start_side(kAmicadeSideId, a_amicade_rising);
  VZ_SLEEP(96);
  VZ_JUMP(a_amicade_pose);
}

VZ_ROUTINE(amicade_rising) {
  VZ_BEGIN(amicade_rising);
  {
    const u32 me_o = rA8;
    get_char_ani2(5);
    find_part2();
    const u32 o = lay_multi(me_o, kAmicadeZ);
    if (!o) VZ_SUCIDE;
    obj(o).oflags = static_cast<i16>(obj(o).oflags & ~kFlipX);
    obj(o).oyvel = px16(3);
    rA8 = o;
    rA0 = 6;
  }
  VZ_JSRP(a_mframew);
  obj(rA8).oyvel = 0;
  do_next_a9_frame();
  set_obj_y(obj(rA8), 305);
  set_obj_x(obj(rA8), whole_left() + 199);
  VZ_SLEEP(8);
  obj(rA8).oyvel = px16(-8);
  VZ_SLEEP(18);
  obj(rA8).oyvel = 0;
  VZ_SUCIDE;
}

VZ_DECLARE(old_dorin_amicade);
VZ_ROUTINE(old_dorin_amicade) {
  VZ_BEGIN(old_dorin_amicade);
  start_side(kFriendEnderId, a_friend_ender);
  get_char_ani2(4);
  VZ_ANIMATE(8);
  VZ_JUMP(a_wait_forever);
}

VZ_DECLARE(old_morv_amicade);
VZ_ROUTINE(old_morv_amicade) {
  VZ_BEGIN(old_morv_amicade);
  get_char_ani2(6);
  VZ_ANIMATE(5);
  VZ_ANIMATE(5);
  VZ_JUMP(a_amicade_park);
}

// ---- the table ----

const GameArray<u32, kCharacters> amicade_table{
    "amicade_table", [](u32 a) {
      const CodePoint* rows[kCharacters] = {
          &a_tavro_amicade,   &a_quilla_amicade,    &a_morv_amicade,     &a_ashtel_amicade,
          &a_halvor_amicade,  &a_dunvar_amicade,    &a_vaelis_amicade,   &a_ferrox_amicade,
          &a_belvane_amicade, &a_dorin_amicade,     &a_skarn_amicade,    &a_irrath_amicade,
          &a_xerin_amicade,   &a_wendo_amicade,     &a_rodav_amicade,    &a_nessara_amicade,
          &a_zare_amicade,    &a_zophira_amicade,   &a_ninja_amicade,    &a_ninja_amicade,
          &a_tulvek_amicade,  &a_ninja_amicade,     &a_rodav2_amicade,   &a_grisk_amicade,
          &a_no_amicade,      &a_no_amicade,        &a_vezi_amicade,     &a_no_amicade,
          &a_zorrin_amicade,  &a_tyvask_amicade,    &a_no_amicade,       &a_zavo_amicade,
          &a_no_amicade,      &a_old_dorin_amicade, &a_old_morv_amicade, &a_no_amicade,
          &a_no_amicade};
      for (u32 ch = 0; ch < kCharacters; ++ch) wr32(a + 4 * ch, rows[ch]->address());
    }};

}  // namespace vz
