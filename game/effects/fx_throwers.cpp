// The effects that throw single things rather than piece lists: sparks and smoke puffs, globs,
// rubble, body parts, blood sprays and the blood fountain, the spark ring, the freeze burst and
// the thin blood drip.
#include "content/roster.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/effects/explode.h"
#include "game/effects/fx_art.h"
#include "game/kernel/anim.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/random.h"
#include "game/kernel/shake.h"

namespace vz {

namespace fx = content::fx;

namespace {

constexpr i32 px(i32 n) { return n << 16; }

// 1..n (randu) and lo..lo+count-1.
u32 draw(u32 n) { return randu_of(n); }
i32 between(i32 lo, u32 count) { return lo + static_cast<i32>(draw(count)) - 1; }
i32 either_way(u32 n) {
  KeepRegs keep{rA0};
  srand(n);
  i32 v = static_cast<i32>(rA0);
  return v;
}

void place_on(u32 o, u32 source, i32 dx, i32 dy) {
  DispObj& d = obj(o);
  const DispObj& s = obj(source);
  const bool left = s.oflags & kFlipX;
  d.oxval = add_wrap(s.oxval, px(left ? -dx : dx));
  d.oyval = add_wrap(s.oyval, px(dy));
  d.oflags = static_cast<i16>(d.oflags | (s.oflags & kFlipX));
}

}  // namespace

// ---- sparks and smoke puffs ----

VZ_DECLARE(spark_proc);
// Plays the puff script on the spark rA8 at 4 ticks a frame and deletes it.
VZ_ROUTINE(spark_proc) {
  VZ_BEGIN(spark_proc);
  VZ_ANIMATE_SCRIPT(a_puff.addr(), 4);
  delobj(rA8);
  VZ_SUCIDE;
}

namespace {

// A spark lined up on rA8, moved by (dx, dy), at depth z, moving at (xv, yv).
void spark(i32 dx, i32 dy, i32 z, i32 xv = 0, i32 yv = 0) {
  const u32 o = new_frame_object(fx_frame(fx::kSpark));
  if (!o) return;
  place_on(o, rA8, dx, dy);
  DispObj& d = obj(o);
  d.oflags = static_cast<i16>(d.oflags | 0x80);
  d.oid = static_cast<i16>(kSparkId);
  d.ozval = z;
  d.oxvel = xv;
  d.oyvel = yv;
  start_with_object(o, kSparkId, a_spark_proc);
}

constexpr i16 kSparkOffsets[9][2] = {{0, 30},   {-8, 22},  {-16, 14}, {-24, 6}, {0, -18},
                                     {-8, -10}, {-16, -2}, {-24, 6},  {0, 6}};
constexpr i32 kPuffDepth = 0x51;

void puff() {
  const i32 dx = either_way(32), dy = between(0, 112);
  spark(dx, dy, kPuffDepth);
}
void moving_puff() {
  const i32 dx = either_way(32), dy = between(0, 112);
  const i32 yv = -px(static_cast<i32>(draw(4)));
  spark(dx, dy, kPuffDepth, either_way(px(2)), yv);
}
void smoke_puff() {
  const i32 dx = either_way(24), dy = between(32, 64);
  const i32 yv = -px(static_cast<i32>(draw(4)));
  i32 xv = either_way(0x18000);
  if (!f_inchoose.get() && (curback.get() == 1 || curback.get() == 5)) xv += px(3);
  spark(dx, dy, kPuffDepth, xv, yv);
}
bool smoky(u32 o) {
  const i16 ch = obj(o).ochar;
  return ch == roster::rodav || ch == roster::derod;
}

}  // namespace

VZ_ROUTINE(fx_spark) {
  VZ_BEGIN(fx_spark);
  {
    const u32 i = rA11 < 9 ? rA11 : 0;
    spark(kSparkOffsets[i][0], kSparkOffsets[i][1], 0);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_spark_low) {
  VZ_BEGIN(fx_spark_low);
  spark(48, 64, kPuffDepth);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_puff_cloud) {
  VZ_BEGIN(fx_puff_cloud);
  proc(rA13).procid = static_cast<i16>(kPuffMakerId);
  for (rA9 = 0; rA9 < 6; ++rA9) {
    for (int i = 0; i < 8; ++i) puff();
    VZ_SLEEP(4);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_puff_rounds) {
  VZ_BEGIN(fx_puff_rounds);
  for (rA9 = 0; rA9 < 8; ++rA9) {
    for (u32 i = 0; i < rA10; ++i) moving_puff();
    VZ_SLEEP(4);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_puff_stream) {
  VZ_BEGIN(fx_puff_stream);
  proc(rA13).procid = static_cast<i16>(kPuffMakerId);
  for (;;) {
    for (u32 i = 0; i < rA10; ++i) moving_puff();
    VZ_SLEEP(4);
  }
  VZ_END;
}

VZ_ROUTINE(fx_smoke_cloak) {
  VZ_BEGIN(fx_smoke_cloak);
  if (!smoky(rA8)) VZ_SUCIDE;
  proc(rA13).procid = static_cast<i16>(kPuffMakerId);
  smoke_puff();
  smoke_puff();
  for (;;) {
    VZ_SLEEP(5);
    if (smoky(rA8) && !(obj(rA8).oflags2 & kInviso)) {
      smoke_puff();
      smoke_puff();
    }
  }
  VZ_END;
}

// ---- globs ----

VZ_DECLARE(glob_proc);
// A glob rA8 flies from its velocity under gravity rA10 with its script rA9 at rA11 ticks a
// frame (ground line in the process data), then splashes with its script's next part at 4.
VZ_ROUTINE(glob_proc) {
  VZ_BEGIN(glob_proc);
  init_anirate(rA11);
  do_next_a9_frame();
  rA1 = kFallKeep;
  rA0 = kFallKeep;
  rA6 = kFallKeep;
  VZ_JSRP(a_gravity_ani);
  find_part2();
  VZ_ANIMATE(static_cast<u32>(pdata<PieceData>(rA13).psplash));
  delobj(rA8);
  VZ_SUCIDE;
}

namespace {

// A glob showing script `script` from the object rA8's fighter, started with the velocities,
// gravity, rates and ground line given.
void glob(u32 o, u32 script, i32 xv, i32 yv, u32 gravity, u32 rate, u32 splash_rate, i16 ground) {
  DispObj& d = obj(o);
  d.oxvel = xv;
  d.oyvel = yv;
  RegisterFile saved = regs_save();
  rA9 = script;
  rA10 = gravity;
  rA11 = rate;
  const u32 p = start_with_object(o, kFxChildId, a_glob_proc);
  if (p) {
    pdata<PieceData>(p).pground = ground;
    pdata<PieceData>(p).psplash = static_cast<i16>(splash_rate);
  }
  regs_load(saved);
}

}  // namespace

VZ_ROUTINE(fx_glob_burst) {
  VZ_BEGIN(fx_glob_burst);
  for (rA10 = 0; rA10 < 16; ++rA10) {
    {
      const bool one = obj(rA8).ochar == roster::quilla;
      const u32 script = one ? part2_of(part2_of(ani_script(0x24))) : ani2_script(0x19);
      const u32 o = new_frame_object(rd32(script));
      if (!o) break;
      place_on(o, rA8, one ? 0x80 : 0xA0, one ? 0x40 : 0x30);
      const u32 s8 = rA8;
      rA8 = o;
      set_proj_vel(0x20000 + draw(0x60000), 8);
      rA8 = s8;
      i32 xv = obj(o).oxvel;
      if (rA10 % 2) {
        // The mirrored glob flies the other way and faces where it flies.
        xv = -xv;
        obj(o).oflags = static_cast<i16>(xv > 0 ? obj(o).oflags | kFlipX : obj(o).oflags & ~kFlipX);
      }
      const i32 yv = -static_cast<i32>(0x50000 + draw(0x80000));
      glob(o, script, xv, yv, 0x6000 + draw(0x3000), 8, 4, ground_y.get());
    }
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(spit_glob) {
  VZ_BEGIN(spit_glob);
  for (u32 i = 0; i < 20; ++i) {
    const u32 o = new_frame_object(rd32(rA9));
    if (!o) break;
    DispObj& d = obj(o);
    d.oid = obj(rA11).oid;
    d.ochar = obj(rA11).ochar;
    place_on(o, rA10, 0, 0);
    set_obj_y(d, ground_y.get() - between(64, 48));
    const i16 ground = static_cast<i16>(ground_y.get() + between(1, 8));
    const i32 xv = either_way(px(10));
    const i32 yv = -(px(4) + between(0, 0x60000));
    glob(o, rA9, xv, yv, 0x6000, 5, 5, ground);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_glob_rain) {
  VZ_BEGIN(fx_glob_rain);
  for (;;) {
    VZ_SLEEP(draw(10));
    {
      const u32 script = part2_of(ani2_script(0x19));
      const u32 o = new_frame_object(rd32(script));
      if (!o) continue;
      DispObj& d = obj(o);
      d.oid = obj(rA8).oid;
      d.ochar = obj(rA8).ochar;
      d.ozval = 0x51;
      place_on(o, rA11, between(-23, 48), -112);
      // The splash is the script's second part from its second frame.
      glob(o, script, 0, px(4), 0x4000, 4, 4, ground_y.get());
    }
  }
  VZ_END;
}

// ---- rubble and body parts ----

namespace {
struct Rock {
  i16 picture, dx, dy, direction;
};
constexpr Rock kRubble[] = {{0, 80, 40, 0},  {1, 112, 40, 0}, {2, 144, 40, 1}, {3, 176, 40, 1},
                            {4, 192, 40, 1}, {4, 192, 40, 1}, {4, 192, 40, 0}, {4, 192, 40, 0},
                            {5, 208, 40, 1}, {5, 208, 40, 1}, {5, 208, 40, 1}, {5, 80, 40, 1},
                            {5, 96, 40, 0},  {5, 112, 40, 1}, {6, 128, 40, 1}, {7, 112, 40, 1}};
}  // namespace

VZ_DECLARE(rock_proc);
// A rock rA8 with script rA9 and gravity rA11: lands, bounces 3 px with half its x speed, then
// with even chance 2 px more, and lies where it stops.
VZ_ROUTINE(rock_proc) {
  VZ_BEGIN(rock_proc);
  init_anirate(3);
  VZ_JSRP(a_piece_fly);
  obj(rA8).oxvel /= 2;
  obj(rA8).oyvel = -px(3);
  VZ_JSRP(a_piece_fly);
  if (static_cast<i32>(rand_state.get(0)) >= 0) {
    obj(rA8).oyvel = -px(2);
    VZ_JSRP(a_piece_fly);
  }
  stop_a8();
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_rubble) {
  VZ_BEGIN(fx_rubble);
  {
    KeepRegs keep{rA11};
    shake_camera(9, 9);
  }
  for (const Rock& r : kRubble) {
    const u32 script = rubble_scripts.get(static_cast<u32>(r.picture) % kRubbleScripts);
    const u32 o = new_frame_object(rd32(script));
    if (!o) break;
    DispObj& d = obj(o);
    d.oxval = add_wrap(obj(rA8).oxval, px(r.dx));
    d.oyval = add_wrap(obj(rA8).oyval, px(r.dy));
    d.ozval = 0x52;
    d.oxvel = static_cast<i32>(px(1) + draw(0x10000) - 1) * (r.direction ? 1 : -1);
    RegisterFile saved = regs_save();
    rA9 = script;
    rA11 = 0x2000 + draw(0x4000) - 1;
    const u32 p = start_with_object(o, kFxChildId, a_rock_proc);
    if (p) pdata<PieceData>(p).pground = static_cast<i16>(ground_y.get() - d.osizey + 16);
    regs_load(saved);
  }
  VZ_SUCIDE;
}

VZ_DECLARE(body_part_proc);
// A body part rA8 (script rA9): three flights with gravity 0x8000 at 2 ticks a frame, then it
// lies where it stops.
VZ_ROUTINE(body_part_proc) {
  VZ_BEGIN(body_part_proc);
  pdata<PieceData>(rA13).pground = static_cast<i16>(ground_y.get() - between(1, 6));
  rA11 = 0x8000;
  init_anirate(2);
  for (rA10 = 0; rA10 < 3; ++rA10) {
    {
      DispObj& d = obj(rA8);
      const i32 sign = d.oflags & kFlipX ? -1 : 1;
      if (rA10 == 0) {
        d.oxvel = -static_cast<i32>(0xA000 + draw(px(3))) * sign;
        d.oyvel = 0;
      } else if (rA10 == 1) {
        d.oyvel = -between(0x8000, 0x10000);
        d.oxvel = -static_cast<i32>(0x4000 + draw(px(3))) * sign;
      } else {
        d.oyvel = -between(px(4), px(4));
      }
    }
    VZ_JSRP(a_piece_fly);
  }
  stop_a8();
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_body_parts) {
  VZ_BEGIN(fx_body_parts);
  for (rA10 = body_part_list.addr(); rd32(rA10); rA10 += 8) {
    {
      const u32 o = new_frame_object(rd32(rA10));
      if (!o) break;
      place_on(o, rA8, -64, 64);
      RegisterFile saved = regs_save();
      rA9 = rd32(rA10 + 4);
      start_with_object(o, kFxChildId, a_body_part_proc);
      regs_load(saved);
    }
    VZ_SLEEP(1);
  }
  VZ_SUCIDE;
}

// ---- blood ----

// Where the fountain springs from, by character id (packed y:x); the bosses' is the object's own.
const GameArray<u32, kCharacters> blood_fountain_offsets{
    "blood_fountain_offsets", [](u32 a) {
      for (u32 i = 0; i < kCharacters; ++i) {
        const bool boss = i == 24 || i == 25 || i == 30 || i == 32;
        wr32(a + 4 * i, boss ? 0 : add_yx(0, static_cast<u32>(-16 & 0xFFFF) << 16));
      }
    }};

VZ_ROUTINE(fx_blood_fountain) {
  VZ_BEGIN(fx_blood_fountain);
  {
    DispObj& d = obj(rA8);
    const u32 off = blood_fountain_offsets.get(static_cast<u32>(d.ochar) % kCharacters);
    set_obj_x(d, obj_x(d) + static_cast<i16>(off));
    set_obj_y(d, obj_y(d) + static_cast<i16>(off >> 16));
  }
  for (rA10 = 0; rA10 < 15; ++rA10) {
    VZ_SLEEP(5);
    spray_blood(1);
    VZ_SLEEP(2);
    spray_blood(3);
    VZ_SLEEP(1);
    spray_blood(4);
  }
  VZ_SUCIDE;
}

// ---- the spark ring ----

// 20 velocity pairs on a circle of 8 px a tick, 18 degrees apart from straight up, then -1.
const GameArray<u32, 41> spark_ring_table{
    "spark_ring_table", [](u32 a) {
      // sin and cos of k x 18 degrees, x 8 px, in 16.16.
      constexpr i32 kSin[20] = {0,       162007,  308156,  424171,  498634,  524288,  498634,
                                424171,  308156,  162007,  0,       -162007, -308156, -424171,
                                -498634, -524288, -498634, -424171, -308156, -162007};
      for (u32 k = 0; k < 20; ++k) {
        wr32(a + 8 * k, static_cast<u32>(kSin[k]));
        wr32(a + 8 * k + 4, static_cast<u32>(-kSin[(k + 5) % 20]));
      }
      wr32(a + 160, 0xFFFFFFFF);
    }};

VZ_DECLARE(ring_spark_proc);
// One spark of the ring: rA8 its object, rA10 its pair in the table, rA9 its script.
VZ_ROUTINE(ring_spark_proc) {
  VZ_BEGIN(ring_spark_proc);
  init_anirate(5);
  for (rA11 = 0; rA11 < 20; ++rA11) {
    if (rA11 % 4 == 0) {
      if (rd32(rA10) == 0xFFFFFFFF) rA10 = spark_ring_table.addr();
      obj(rA8).oxvel = static_cast<i32>(rd32(rA10));
      obj(rA8).oyvel = static_cast<i32>(rd32(rA10 + 4));
      rA10 += 8;
    }
    VZ_SLEEP(1);
    next_anirate();
  }
  delobj(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_spark_ring) {
  VZ_BEGIN(fx_spark_ring);
  {
    const u32 script = ani2_script(7);
    for (u32 k = 0; k < 20; ++k) {
      const u32 o = new_frame_object(rd32(script));
      if (!o) break;
      DispObj& d = obj(o);
      d.oid = obj(rA8).oid;
      d.ochar = obj(rA8).ochar;
      d.opal = 0x13;
      set_obj_x(d, static_cast<i16>(rA10));
      set_obj_y(d, static_cast<i32>(rA11) + 48);
      RegisterFile saved = regs_save();
      rA9 = script;
      rA10 = spark_ring_table.addr() + 8 * k;
      u32 s1 = rA1, s7 = rA7, s8 = rA8;
      rA8 = o;
      new_process(kFxId, a_ring_spark_proc);
      const u32 p = rA0;
      rA1 = s1, rA7 = s7, rA8 = s8;
      regs_load(saved);
      if (!p) {
        obj_free(o);
        break;
      }
      insobj(o);
    }
  }
  VZ_SUCIDE;
}

// ---- the freeze burst ----

VZ_ROUTINE(freeze_blast) {
  VZ_BEGIN(freeze_blast);
  proc(rA13).procid = static_cast<i16>(kFreezeBlastId);
  {
    highest_mpart();
    lowest_mpart();
    leftmost_mpart();
    rightmost_mpart();
    const i32 cx = (static_cast<i32>(rA2) + static_cast<i32>(rA3)) / 2;
    const i32 cy = (static_cast<i32>(rA0) + static_cast<i32>(rA1)) / 2;
    const i16 id = obj(rA8).oid, ch = obj(rA8).ochar;
    obj(rA8).ochar = 4;
    const u32 script = ani2_script(1);
    obj(rA8).ochar = ch;
    gmo_proc(script);
    if (!rA8) VZ_SUCIDE;
    DispObj& d = obj(rA8);
    d.ograv = static_cast<i32>(rA0);
    d.oid = id;
    set_obj_x(d, cx);
    set_obj_y(d, cy);
    d.ozval = 0x52 << 16;
    insobj(rA8);
  }
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the thin blood drip ----

VZ_ROUTINE(skinny_blood) {
  VZ_BEGIN(skinny_blood);
  proc(rA13).procid = static_cast<i16>(kFxChildId);
  VZ_SLEEP(between(16, 8));
  {
    const i16 ch = obj(rA10).ochar;
    const u32 script = ch == roster::vaelis   ? skinny_blood_script.addr()
                       : ch == roster::irrath ? ir_skinny_blood_script.addr()
                                              : nj_skinny_blood_script.addr();
    const u32 o = new_frame_object(rd32(script));
    if (!o) VZ_SUCIDE;
    DispObj& d = obj(o);
    d.oid = obj(rA10).oid;
    d.oxval = add_wrap(obj(rA8).oxval, px(static_cast<i16>(rA11)));
    d.oyval = add_wrap(obj(rA8).oyval, px(static_cast<i16>(rA11 >> 16)));
    d.ozval = 100 << 16;
    insobj(o);
    rA8 = o;
    rA9 = script;
  }
  VZ_ANIMATE(5);
  // rA9 is past the first part's end: the fall.
  obj(rA8).oyvel = px(1);
  init_anirate(6);
  while (obj_y(obj(rA8)) < ground_y.get() - 68) {
    VZ_SLEEP(1);
    next_anirate();
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x6000);
  }
  stop_a8();
  set_obj_y(obj(rA8), ground_y.get() - 68);
  find_part2();
  VZ_ANIMATE(5);
  VZ_SUCIDE;  // the puddle stays
}

}  // namespace vz
