// Piece lists and the piece process, the multi-part explosion pictures, body splats and the
// effects that throw pieces and splats.
#include "game/effects/explode.h"
#include "game/kernel/proc_data.h"

#include <initializer_list>

#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/effects/fx_art.h"
#include "game/effects/trails.h"
#include "game/kernel/anim.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/random.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"

namespace vz {

namespace fx = content::fx;

// ---- the piece lists ----

namespace {

// Speeds are 16.16 pixels a tick and y grows downwards, so 0x4000 adds a quarter pixel a tick: a
// piece thrown up at 4 pixels a tick stops rising after 16 ticks. The rate is in ticks a frame.
constexpr u32 kPieceGravity = 0x4000, kPieceRate = 3;

// Offsets are pixels from the source object. The four speed fields are in 1/256 pixel a tick:
// yrange 2816 with ybase 1024 throws a piece up at 4 to 15 pixels a tick. The landing number picks
// a case in piece_landings.
struct Group {
  i16 count, dx, dy;
  u32 kind;  // piece picture and script
  i16 xrange, xbase, yrange, ybase, landing;
};

// Writes the list at a in the layout explode_pieces_now walks: count, dx, dy and gravity, then
// from byte 8 the row that spawn reads. The zero count written last ends the list, which is why
// the arrays have 2 bytes beyond their groups.
void put_groups(u32 a, std::initializer_list<Group> groups) {
  for (const Group& g : groups) {
    wr16(a, static_cast<u16>(g.count));
    wr16(a + 2, static_cast<u16>(g.dx));
    wr16(a + 4, static_cast<u16>(g.dy));
    wr16(a + 6, kPieceGravity);
    // The picture wraps at kPieceKinds and steps two frames a kind, so kind 2 gives kPiece0 + 4
    // when there are more than two kinds; the script is looked up by the unwrapped kind.
    wr32(a + 8, fx_frame(fx::Frame(fx::kPiece0 + 2 * (g.kind % kPieceKinds))));
    wr32(a + 12, piece_script(g.kind));
    wr16(a + 16, static_cast<u16>(g.xrange));
    wr16(a + 18, static_cast<u16>(g.xbase));
    wr16(a + 20, static_cast<u16>(g.yrange));
    wr16(a + 22, static_cast<u16>(g.ybase));
    wr16(a + 24, kPieceRate);
    wr16(a + 26, static_cast<u16>(g.landing));
    a += kPieceGroupBytes;
  }
  wr16(a, 0);
}

}  // namespace

const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_body{
    "pieces_body", [](u32 a) {
      put_groups(a, {{2, 0, 32, 0, 513, 0, 2816, 1024, 3},
                     {2, 0, 32, 1, 513, 0, 2816, 1024, 3},
                     {10, 0, 64, 2, 1025, 0, 2560, 1024, 3},
                     {1, 0, 64, 3, 513, 0, 2816, 1024, 3},
                     {1, 0, 64, 4, 513, 0, 2816, 1024, 3}});
    }};
// Starts at the source's own height and rises slowly: 512 + 512 is 2 to 4 pixels a tick upwards,
// against 4 to 15 for the first group of pieces_body.
const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_wide{
    "pieces_wide", [](u32 a) {
      put_groups(a, {{2, 0, 0, 0, 1025, 0, 512, 512, 3},
                     {2, 0, 0, 1, 1025, 0, 512, 512, 3},
                     {10, 0, 0, 2, 1025, 0, 512, 512, 3},
                     {1, 0, 0, 3, 1025, 0, 512, 512, 3},
                     {1, 0, 0, 4, 1025, 0, 512, 512, 3}});
    }};
const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_low{
    "pieces_low", [](u32 a) {
      put_groups(a, {{2, 0, 144, 0, 257, 0, 2048, 1024, 3},
                     {2, 0, 144, 1, 257, 0, 2048, 1024, 3},
                     {10, 0, 144, 2, 513, 0, 2048, 1024, 3},
                     {1, 0, 144, 3, 513, 0, 2048, 1024, 3},
                     {1, 0, 144, 4, 513, 0, 2048, 1024, 3}});
    }};
// With yrange and ybase both 0 the pieces get next to no upward speed; the xbase of 256 gives them
// at least one pixel a tick sideways.
const GameArray<u8, kPieceGroupBytes * 3 + 2> pieces_small{
    "pieces_small", [](u32 a) {
      put_groups(a, {{2, 0, -16, 0, 2049, 256, 0, 0, 3},
                     {2, 0, -16, 1, 2049, 256, 0, 0, 3},
                     {2, 0, -16, 2, 2049, 256, 0, 0, 3}});
    }};
// The xbase of 1024 throws these at least 4 pixels a tick sideways, so none drops straight down
// beside the source.
const GameArray<u8, kPieceGroupBytes * 4 + 2> pieces_spin{
    "pieces_spin", [](u32 a) {
      put_groups(a, {{2, 0, 32, 0, 1537, 1024, 2560, 1024, 3},
                     {2, 0, 32, 1, 1537, 1024, 2560, 1024, 3},
                     {3, 0, 64, 2, 1537, 1024, 2560, 1024, 3},
                     {2, 0, 64, 3, 1537, 1024, 2560, 1024, 3}});
    }};
const GameArray<u8, kPieceGroupBytes * 4 + 2> pieces_stab{
    "pieces_stab", [](u32 a) {
      put_groups(a, {{2, 0, 32, 0, 513, 0, 2560, 1024, 3},
                     {2, 0, 32, 1, 513, 0, 2560, 1024, 3},
                     {3, 0, 64, 2, 513, 0, 2560, 1024, 3},
                     {2, 0, 64, 3, 513, 0, 2560, 1024, 3}});
    }};
// Landing kind 4: the pieces shake and move down on their first landing and are then deleted, with
// no bounce.
const GameArray<u8, kPieceGroupBytes * 4 + 2> pieces_sinking{
    "pieces_sinking", [](u32 a) {
      put_groups(a, {{2, 0, 32, 0, 513, 0, 1792, 768, 4},
                     {2, 0, 32, 1, 513, 0, 1792, 768, 4},
                     {5, 0, 64, 2, 1025, 0, 1536, 512, 4},
                     {5, 0, 64, 3, 1025, 0, 1536, 512, 4}});
    }};
// Landing kind 6: one bounce, then the piece is deleted without a splash, so nothing is left
// lying.
const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_vanishing{
    "pieces_vanishing", [](u32 a) {
      put_groups(a, {{2, 0, 32, 0, 513, 0, 2816, 1024, 6},
                     {2, 0, 32, 1, 513, 0, 2816, 1024, 6},
                     {7, 0, 64, 2, 1025, 0, 2560, 1024, 6},
                     {1, 0, 64, 3, 513, 0, 2816, 1024, 6},
                     {1, 0, 64, 4, 513, 0, 2816, 1024, 6}});
    }};

// Ties process ids to the layout of their data. kFxChildId is included because debris_proc runs
// under it and uses PieceData; body_splat shares that id but touches no piece data.
void declare_effect_kinds() {
  declare_kind<PieceData>(kPieceId);
  declare_kind<PieceData>(kSubPieceId);
  declare_kind<PieceData>(kFxChildId);
  declare_trail_kinds();
}

// Background debris: the arenas' files hold no debris pictures, so the debris is drawn from the
// effects' own rubble art (a picture of the arena's bank would fly in the scaled plane).
const GameArray<u8, kPieceGroupBytes * 3 + 2> pieces_debris{
    "pieces_debris", [](u32 a) {
      put_groups(a, {{10, 0, 32, 0, 513, 0, 3328, 1536, 0},
                     {12, 0, 32, 1, 513, 256, 1536, 1024, 1},
                     {3, 0, 32, 2, 513, 0, 3072, 1536, 2}});
      // Replaces the picture and script put_groups has just stored, at bytes 8 and 12 of the
      // group, so this must come second. The groups take kRock0, kRock0 + 3 and kRock0 + 6.
      for (u32 g = 0; g < 3; ++g) {
        wr32(a + kPieceGroupBytes * g + 8, fx_frame(fx::Frame(fx::kRock0 + 3 * g)));
        wr32(a + kPieceGroupBytes * g + 12, debris_script(g));
      }
    }};

// ---- exploding a list ----

namespace {

// Pictures of the arena's art bank fly in the scaled background plane.
bool arena_picture(u32 frame) { return ((frame >> 24) & 0x1F) == 0x1F; }

// Makes one piece from a group's row (the group address + 8) at x, y. An empty object pool just
// means one piece fewer. A twin makes its own random draws, so it goes the other way at its own
// speed and is no exact mirror image.
void spawn(u32 row, i32 x, i32 y, u32 gravity, bool twin) {
  gso_dmawnz(rd32(row));
  if (!rA8) return;
  const u32 o = rA8;
  {
    // The twin flag shares the xrange word and must be masked out before the word serves as a
    // range. Multiplying by 256 turns the stored 1/256 pixels into 16.16: a base of 1024 becomes
    // 0x40000, 4 pixels a tick.
    const i32 xrange = rd16s(row + 8) & ~static_cast<i32>(kPieceTwinBit);
    randu(static_cast<u32>(xrange * 256));
    i32 xv = static_cast<i32>(rA0) + rd16s(row + 10) * 256;
    rA0 = static_cast<u32>(rd16s(row + 12) * 256);
    randu();
    const i32 yv = -(static_cast<i32>(rA0) + rd16s(row + 14) * 256);
    DispObj& d = obj(o);
    d.oxvel = twin ? -xv : xv;
    d.oyvel = yv;
    set_obj_x(d, x);
    set_obj_y(d, y);
  }
  // piece_process takes these over as its starting registers: rA9 script, rA10 ticks a frame, rA11
  // gravity, with the object in rA8.
  rA9 = rd32(row + 4);
  rA10 = sext16(rd16(row + 16));
  rA11 = gravity;
  new_process(kPieceId, a_piece_process);
  if (!rA0) {
    obj_free(o);  // no process to fly it: the record goes back to the pool
    return;
  }
  // piece_process sets the ground line and bounce count itself but not the landing kind, so it has
  // to be stored here. The object is inserted last, once it has a process to fly and delete it.
  pdata<PieceData>(rA0).planding = rd16s(row + 18);
  insobj(o);
}

}  // namespace

// Hands object o to a new process and returns that process, or 0. On 0 the object has already been
// freed, so the caller must not touch o again. The caller's registers, rA8 included, come back
// unchanged.
u32 start_with_object(u32 o, u16 id, u32 at) {
  RegisterFile saved = regs_save();
  rA8 = o;
  new_process(id, at);
  const u32 p = rA0;
  if (p) {
    insobj(o);
  } else {
    obj_free(o);
  }
  regs_load(saved);
  return p;
}

// Register form of spawn: rA6 the row (not the start of its group), rA4 and rA5 the position, rA3
// gravity, rA2 nonzero for a twin. The position is used as given, without the arena plane
// conversion explode_pieces_now makes.
void spawn_1_piece() {
  RegisterFile saved = regs_save();
  spawn(rA6, static_cast<i32>(rA4), static_cast<i32>(rA5), rA3, rA2 != 0);
  regs_load(saved);
}

// Explodes the list rA11 from the object rA9. Both are copied to locals first, because spawn
// reuses rA9 to rA11 for the piece it starts. A count of zero or less ends the list.
void explode_pieces_now() {
  RegisterFile saved = regs_save();
  const u32 source = rA9;
  for (u32 g = rA11; rd16s(g) > 0; g += kPieceGroupBytes) {
    i32 x = obj_x(obj(source)) + rd16s(g + 2);
    i32 y = obj_y(obj(source)) + rd16s(g + 4);
    const u32 row = g + 8;
    // The offset is added before the conversion, so dx and dy are in the source's coordinates for
    // both sorts of picture.
    if (arena_picture(rd32(row))) {
      x = picture_x(x);
      y = picture_y(y);
    }
    const u32 gravity = rd16(g + 6);
    const bool twins = rd16(row + 8) & kPieceTwinBit;
    // With the twin bit set, a count of 10 makes 20 pieces.
    for (i32 n = rd16s(g); n > 0; --n) {
      spawn(row, x, y, gravity, false);
      if (twins) spawn(row, x, y, gravity, true);
    }
  }
  regs_load(saved);
}

VZ_ROUTINE(explode_pieces) {
  VZ_BEGIN(explode_pieces);
  explode_pieces_now();
  VZ_RETS;
}

// ---- the piece process ----

namespace {

PieceData& piece() { return pdata<PieceData>(rA13); }

// A bounce of lo to hi pixels a tick upwards (hi excluded), the x velocity kept.
void bounce(u32 lo, u32 hi) {
  // randu(n) gives 1 to n, hence the - 1 below: bounce(4, 8) yields 0x40000 to 0x7FFFF, just short
  // of 8 pixels a tick.
  randu((hi - lo) << 16);
  DispObj& o = obj(rA8);
  o.oyvel = -static_cast<i32>((lo << 16) + rA0 - 1);
  // From the first bounce on, the piece falls with the standard gravity, whatever its list gave
  // it, and animates at 2 ticks a frame.
  rA11 = kPieceGravity;
  init_anirate(2);
  // A fast piece can pass its ground line within one tick; it is lifted back to the limit so that
  // the next flight doesn't start below it.
  const i32 limit = piece().pground + o.osizey;
  if (obj_y(o) > limit) set_obj_y(o, limit);
  piece().pbounces = static_cast<i16>(piece().pbounces + 1);
}

}  // namespace

// Returns when the piece has landed. Expects rA8 the object, rA11 gravity and the animation
// already set up by init_anirate.
VZ_ROUTINE(piece_fly) {
  VZ_BEGIN(piece_fly);
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA11));
    // The ground is tested only when the piece isn't rising; otherwise a piece thrown up from at
    // or below the line would land again at once.
    if (obj(rA8).oyvel < 0) continue;
    hit_ground_yet();
    if (rC) break;
  }
  VZ_RETS;
}

VZ_DECLARE(piece_splat);
VZ_DECLARE(piece_landings);
// Stops the piece, plays its splash part at 3 ticks a frame and deletes it.
VZ_ROUTINE(piece_splat) {
  VZ_BEGIN(piece_splat);
  stop_a8();
  find_part2();
  VZ_ANIMATE(3);
  delobj(rA8);
  VZ_SUCIDE;
}

// Entered with the registers spawn loaded; planding is already in the process data. It sets up the
// flight and leaves the rest to piece_landings, which debris_proc enters directly with its own
// ground line.
VZ_ROUTINE(piece_process) {
  VZ_BEGIN(piece_process);
  piece().pground = ground_y.get();
  piece().pbounces = 0;
  init_anirate(rA10);
  VZ_JUMP(a_piece_landings);
}

// Flies and lands the piece rA8 as its landing kind says, from its ground line and landings.
VZ_ROUTINE(piece_landings) {
  VZ_BEGIN(piece_landings);
  for (;;) {
    VZ_JSRP(a_piece_fly);
    // pbounces counts the bounces already made, so it is 0 at the first landing. A case that
    // bounces continues into another flight; the others end the process.
    switch (piece().planding) {
      case 0:
      case 1:
        rsnd_splish();
        // Kinds 0 and 1 bounce twice, the second time lower (3 to 6 instead of 4 to 8), and splash
        // on the third landing.
        if (piece().pbounces == 0) {
          bounce(4, 8);
          continue;
        }
        if (piece().pbounces == 1) {
          bounce(3, 6);
          continue;
        }
        VZ_JUMP(a_piece_splat);
      case 2:
        rsnd_splish();
        // Kind 2 does this on its second landing only, then bounces once more and splashes on the
        // third. The registers are saved because making a sub-piece overwrites rA8 to rA11, which
        // the main piece still needs.
        if (piece().pbounces == 1) {
          // Two sub-pieces jump out where it lands.
          RegisterFile saved = regs_save();
          const u32 me = rA8;
          // Running out of objects or processes ends the loop early; the main piece goes on
          // regardless. planding is left unset, since sub_piece_process doesn't enter
          // piece_landings.
          for (int i = 0; i < 2; ++i) {
            gso_dmawnz(fx_frame(fx::kRock0));
            if (!rA8) break;
            obj(rA8).oxval = obj(me).oxval;
            obj(rA8).oyval = obj(me).oyval;
            rA9 = piece_script(0);
            rA10 = 2;
            rA11 = kPieceGravity;
            rA1 = kSubPieceId;
            rA7 = a_sub_piece_process;
            const u32 o = rA8;
            getprc();
            if (!rA0) {
              obj_free(o);
              break;
            }
            insobj(o);
          }
          regs_load(saved);
        }
        if (piece().pbounces < 2) {
          bounce(4, 8);
          continue;
        }
        VZ_JUMP(a_piece_splat);
      case 3:
        if (piece().pbounces == 0) {
          rsnd_splish();
          bounce(4, 8);
          continue;
        }
        // The process ends without deleting the object, so the picture outlives it.
        stop_a8();
        VZ_SUCIDE;  // it stays lying where it fell
      case 4:
        stop_a8();
        // 0x18000 is 1.5 pixels a tick downwards, applied while the shake runs; the piece is then
        // stopped and deleted.
        obj(rA8).oyvel = 0x18000;
        VZ_SHAKE_A8_UP(4, 3, 4);
        stop_a8();
        delobj(rA8);
        VZ_SUCIDE;
      case 5:
        if (piece().pbounces == 0) {
          bounce(2, 4);
          continue;
        }
        VZ_JUMP(a_piece_splat);
      case 6:
        if (piece().pbounces == 0) {
          rsnd_splish();
          bounce(4, 8);
          continue;
        }
        [[fallthrough]];
      default: delobj(rA8); VZ_SUCIDE;
    }
  }
  VZ_END;
}

// Goes straight up from where the main piece landed, comes down once and splashes. bounce serves
// as the launch here, and it reads pground and pbounces, so both must be set before it.
VZ_ROUTINE(sub_piece_process) {
  VZ_BEGIN(sub_piece_process);
  piece().pground = ground_y.get();
  piece().pbounces = 0;
  rsnd_splish();
  obj(rA8).oxvel = 0;
  bounce(4, 8);
  VZ_JSRP(a_piece_fly);
  VZ_JUMP(a_piece_splat);
}

// ---- multi-part explosion pictures ----

namespace {

// The multi-part picture of `script` at (x, y) and depth `z`, its owner kept in the object:
// rA8 the picture (0 when the pool is empty).
void make_blast(u32 script, i32 x, i32 y, i32 z) {
  // Leaves the picture in rA8 and its owner in rA0; rA0 is stored in ograv before a later call can
  // overwrite it. Callers must test rA8 before they touch or play the picture.
  gmo_proc(script);
  if (!rA8) return;
  DispObj& d = obj(rA8);
  d.ograv = static_cast<i32>(rA0);
  set_obj_x(d, x);
  set_obj_y(d, y);
  d.ozval = z;
  insobj(rA8);
}

constexpr i32 kBlastFront = kFrontOfFighters, kBlastBehind = kBehindFighters;

void booms() {
  KeepRegs keep{rA0};
  triple_sound(snd::kBlast);
  triple_sound(snd::kBoom);
}

// A camera shake, rA11 kept.
void shake(u32 amplitude, u32 swings) {
  KeepRegs keep{rA11};
  shake_camera(amplitude, swings);
}

}  // namespace

VZ_DECLARE(blast_play);
// Plays the picture rA8 from script rA9 at rA0 ticks a frame, then deletes it and its owner and
// ends the effect.
inline Flow blast_play(u32 script, u32 ticks) {
  // The returned Flow is a jump, not a call: the caller has to return it, and nothing after that
  // runs in the effect. rA8 must already hold the picture.
  rA9 = script;
  rA0 = ticks;
  return Flow::to(a_blast_play);
}
VZ_ROUTINE(blast_play) {
  VZ_BEGIN(blast_play);
  VZ_JSRP(a_mframew);
  VZ_JUMP(a_delete_proj_and_die);
}

namespace {
// Ground explosions (30, 64): on the ground under the source, in front of both fighters.
Flow ground_explosion(bool loud) {
  proc(rA13).procid = static_cast<i16>(kGroundBlastId);
  // The source's x is read before make_blast replaces rA8 with the picture. If there is no
  // picture, the effect ends here, before any shake or sound.
  make_blast(a_ground_explode.addr(), obj_x(obj(rA8)), ground_y.get() - 4, kBlastFront);
  if (!rA8) return sucide();
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | 0x180);
  if (loud) {
    shake(8, 8);
    triple_sound(snd::kFlameBurst);
  }
  rA9 = a_ground_explode.addr();
  rA0 = 3;
  return a_blast_play;
}
}  // namespace

VZ_ROUTINE(fx_ground_explosion) {
  VZ_BEGIN(fx_ground_explosion);
  return ground_explosion(true);
}

VZ_ROUTINE(fx_quiet_ground_explosion) {
  VZ_BEGIN(fx_quiet_ground_explosion);
  return ground_explosion(false);
}

VZ_ROUTINE(fx_proj_ground_hit) {
  VZ_BEGIN(fx_proj_ground_hit);
  proc(rA13).procid = static_cast<i16>(kPieceId);
  make_blast(a_ground_explode.addr(), obj_x(obj(rA8)), obj_y(obj(rA8)) + 10, kBlastFront);
  if (!rA8) VZ_SUCIDE;
  shake(8, 8);
  return blast_play(a_ground_explode.addr(), 3);
}

// The shake and sounds come before the picture is made, so they happen even when the pool is
// empty.
VZ_ROUTINE(fx_proj_explosion) {
  VZ_BEGIN(fx_proj_explosion);
  proc(rA13).procid = static_cast<i16>(kSmallBlastId);
  shake(8, 8);
  ochar_sound_of(13);
  ochar_sound_of(13);
  make_blast(a_small_explode.addr(), obj_x(obj(rA8)), obj_y(obj(rA8)) + 48, kBlastBehind);
  if (!rA8) VZ_SUCIDE;
  return blast_play(a_small_explode.addr(), 4);
}

VZ_ROUTINE(fx_proj_fizzle) {
  VZ_BEGIN(fx_proj_fizzle);
  proc(rA13).procid = static_cast<i16>(kSmallBlastId);
  ochar_sound_of(14);
  {
    const DispObj& p = obj(rA8);
    // Leaves rA9 at the second part of the script. That address serves twice: make_blast builds
    // the picture from it, and blast_play plays it, so rA9 has to survive in between. The depth
    // puts the picture just behind the projectile.
    find_part2(a_small_explode.addr());
    make_blast(rA9, obj_x(p), obj_y(p) + 48, p.ozval - 1);
  }
  if (!rA8) VZ_SUCIDE;
  rA0 = 2;
  VZ_JUMP(a_blast_play);
}

// Takes its position from rA10 (x) and rA11 (y) as whole numbers and needs no source object.
VZ_ROUTINE(fx_small_explosion) {
  VZ_BEGIN(fx_small_explosion);
  proc(rA13).procid = static_cast<i16>(kSmallBlastId);
  make_blast(a_small_explode.addr(), static_cast<i32>(rA10), static_cast<i32>(rA11), 0x51);
  if (!rA8) VZ_SUCIDE;
  return blast_play(a_small_explode.addr(), 4);
}

VZ_ROUTINE(fx_placed_explosion) {
  VZ_BEGIN(fx_placed_explosion);
  proc(rA13).procid = static_cast<i16>(kSmallBlastId);
  {
    // rA10 and rA11 each pack y in the high half and x in the low half. The halves are added
    // separately, so a negative x can't borrow from y: 0x0040FFF0 and 0x00640100 give x = -16 +
    // 256 = 240 and y = 64 + 100 = 164.
    const i32 x = static_cast<i16>(rA10) + static_cast<i16>(rA11);
    const i32 y = static_cast<i16>(rA10 >> 16) + static_cast<i16>(rA11 >> 16);
    make_blast(a_small_explode.addr(), x, y, kBlastFront);
  }
  if (!rA8) VZ_SUCIDE;
  return blast_play(a_small_explode.addr(), 4);
}

// ---- body splats ----

constexpr i32 kSplatFront = 100 << 16, kSplatBehind = 0;

// The casts to u16 keep a negative x out of the y half: yx(-16, 0) is 0x0000FFF0.
constexpr u32 yx(i32 x, i32 y) {
  return static_cast<u32>(static_cast<u16>(y)) << 16 | static_cast<u16>(x);
}

// One splat on the object rA8: rA10 is its packed offset, rA11 its depth. It plays in its own
// process at 5 ticks a frame and removes its picture at the end.
VZ_ROUTINE(body_splat) {
  VZ_BEGIN(body_splat);
  {
    const DispObj& s = obj(rA8);
    const i32 x = obj_x(s) + static_cast<i16>(rA10), y = obj_y(s) + static_cast<i16>(rA10 >> 16);
    // The palette follows the character of the source object. The modulo keeps the lookup inside
    // the table whatever ochar holds.
    const i16 pal = ochar_bldxpld_palettes.get(static_cast<u32>(s.ochar) % kCharacters);
    make_blast(splat_script.addr(), x, y, static_cast<i32>(rA11));
    if (rA8) obj(rA8).opal = pal;
  }
  if (!rA8) VZ_SUCIDE;
  VZ_ANIMATE_SCRIPT(splat_script.addr(), 5);
  kmo_proc(rA8);
  VZ_SUCIDE;
}

// Starts one body_splat process for each offset, on the object the caller has in rA8. A process
// that can't be created simply leaves its splat out.
void start_splats(const u32* offsets, u32 count, u32 depth) {
  RegisterFile saved = regs_save();
  for (u32 i = 0; i < count; ++i) {
    rA10 = offsets[i];
    rA11 = depth;
    new_process(kFxChildId, a_body_splat);
  }
  regs_load(saved);
}

namespace {

// Splat sets, packed y:x.
constexpr u32 kColumn[] = {yx(0, 0), yx(0, 32), yx(0, 64)};
constexpr u32 kRowHigh[] = {yx(0, 144), yx(16, 144), yx(32, 144), yx(48, 144)};
constexpr u32 kPair[] = {yx(-16, 0), yx(16, 0)};
constexpr u32 kRow[] = {yx(-32, 112), yx(-16, 112), yx(0, 112),
                        yx(16, 112),  yx(32, 112),  yx(48, 112)};
constexpr u32 kScatter[] = {yx(0, 0), yx(32, 0), yx(-32, 0)};
constexpr u32 kSingle[] = {yx(0, 16)};
constexpr u32 kBack[] = {yx(-48, 96), yx(-16, 80), yx(16, 96)};
constexpr u32 kStab[] = {yx(0, 16), yx(0, 48), yx(0, 80)};
// fx_body_shatter shows these one at a time in this order and counts to 6 itself, so its loop must
// change with the length of this set.
constexpr u32 kShatter[] = {yx(0, 64), yx(48, 48), yx(-64, 32), yx(48, 64), yx(0, 32), yx(48, 48)};

template <size_t N>
void splats(const u32 (&set)[N], i32 depth = kSplatFront) {
  start_splats(set, N, static_cast<u32>(depth));
}
// Passing the address of the parameter works because start_splats has copied the value into rA10
// before it returns.
void one_splat(u32 offset) { start_splats(&offset, 1, static_cast<u32>(kSplatFront)); }

// rA9 and rA11 are kept because callers use them across the call: several bursts below count their
// rounds in rA9.
void pieces(u32 source, u32 list) {
  KeepRegs keep{rA9, rA11};
  rA9 = source;
  rA11 = list;
  explode_pieces_now();
}

}  // namespace

// The effect ends right after starting its splats, which carry on in their own processes.
#define VZ_SPLAT_FX(name, set, depth) \
  VZ_ROUTINE(name) {                  \
    VZ_BEGIN(name);                   \
    splats(set, depth);               \
    VZ_SUCIDE;                        \
  }
VZ_SPLAT_FX(fx_splat_column, kColumn, kSplatFront)
VZ_SPLAT_FX(fx_splat_row_high, kRowHigh, kSplatFront)
VZ_SPLAT_FX(fx_splat_pair, kPair, kSplatFront)
VZ_SPLAT_FX(fx_splat_row, kRow, kSplatFront)
VZ_SPLAT_FX(fx_single_splat, kSingle, kSplatFront)
VZ_SPLAT_FX(fx_back_splats, kBack, kSplatBehind)
#undef VZ_SPLAT_FX

// ---- background debris ----

VZ_ROUTINE(fx_debris_blast) {
  VZ_BEGIN(fx_debris_blast);
  booms();
  {
    RegisterFile saved = regs_save();
    rA0 = kShakeProcId;
    rA7 = a_ground_shake;
    create_and_kill();
    regs_load(saved);
  }
  // rA9 is the object the debris flies from; with 0 the effect is just sound and shake.
  if (rA9) pieces(rA9, pieces_debris.addr());
  VZ_SUCIDE;
}

VZ_DECLARE(debris_proc);
// A piece of background debris rA8 (script rA9): waits 1 to 8 ticks, falls from rest and lands
// with landing kind 5.
VZ_ROUTINE(debris_proc) {
  VZ_BEGIN(debris_proc);
  randu(8);
  VZ_SLEEP(rA0);
  randu(5);
  // The random part spreads the landing heights: a draw of 3 gives ground_y - 7 - 16 = ground_y -
  // 23, and the range is 21 to 25 pixels above the ground line. piece_process would overwrite this
  // with ground_y, so it is bypassed.
  piece().pground = static_cast<i16>(ground_y.get() - (4 + static_cast<i32>(rA0)) - 16);
  piece().planding = 5;
  piece().pbounces = 0;
  srand(0x20000);
  obj(rA8).oxvel = static_cast<i32>(rA0);
  obj(rA8).oyvel = 0;
  rA11 = kPieceGravity;
  init_anirate(4);
  VZ_JUMP(a_piece_landings);
}

VZ_ROUTINE(fx_background_burst) {
  VZ_BEGIN(fx_background_burst);
  booms();
  shake(10, 16);
  // The three waves make 10 + 8 + 4 = 22 pieces at most. No sleep separates them; the stagger
  // comes from the random wait in debris_proc. With rA10 zero, only the sound and shake remain.
  for (u32 wave = 0; wave < 3 && rA10; ++wave) {
    const u32 script = debris_script(wave);
    i32 x = obj_x(obj(rA10)), y = obj_y(obj(rA10));
    if (arena_picture(rd32(script))) x = picture_x(x), y = picture_y(y);
    for (u32 n = wave == 0 ? 10 : wave == 1 ? 8 : 4; n; --n) {
      RegisterFile saved = regs_save();
      // The first word of a debris script is its picture. The registers are restored after each
      // piece, as the new object replaces rA8 and the script replaces rA9.
      gso_dmawnz(rd32(script));
      if (const u32 o = rA8) {
        set_obj_x(obj(o), x);
        set_obj_y(obj(o), y);
        rA9 = script;
        start_with_object(o, kFxChildId, a_debris_proc);
      }
      regs_load(saved);
    }
  }
  VZ_SUCIDE;
}

// ---- effects that explode piece lists ----

VZ_ROUTINE(fx_body_explosion) {
  VZ_BEGIN(fx_body_explosion);
  booms();
  shake(12, 18);
  pieces(rA8, pieces_body.addr());
  VZ_SLEEP(2);
  VZ_JSRP(a_white_flash);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_late_body_explosion) {
  VZ_BEGIN(fx_late_body_explosion);
  // rA8 is read after these waits, so the pieces start from where the fighter is 6 ticks later.
  VZ_SLEEP(5);
  triple_sound(snd::kBlast);
  VZ_SLEEP(1);
  triple_sound(snd::kBoom);
  shake(12, 18);
  pieces(rA8, pieces_body.addr());
  splats(kColumn);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_bloody_explosion) {
  VZ_BEGIN(fx_bloody_explosion);
  for (int i = 0; i < 10; ++i) spray_blood(1);
  pieces(rA8, pieces_body.addr());
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_double_explosion) {
  VZ_BEGIN(fx_double_explosion);
  booms();
  shake(12, 18);
  pieces(rA8, pieces_body.addr());
  {
    // The second object taking part; if it is 0, only rA8 explodes.
    const u32 second = anim_fields(rA13).popp_obj;
    if (second) {
      pieces(second, pieces_body.addr());
      // rA10 is a packed base offset for the second object's splats. Two rounds put two splats on
      // each of the three places, six in total.
      const u32 set[] = {add_yx(rA10, yx(0, 32)), add_yx(rA10, yx(0, 64)), add_yx(rA10, yx(0, 96))};
      KeepRegs keep{rA8};
      // body_splat takes both position and palette from rA8, so rA8 must be the second object
      // while the splats are started.
      rA8 = second;
      splats(set);
      splats(set);
    }
  }
  VZ_JSRP(a_white_flash);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_explosion_flash) {
  VZ_BEGIN(fx_explosion_flash);
  pieces(rA8, pieces_body.addr());
  shake(6, 16);
  booms();
  VZ_JSRP(a_white_flash);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_low_burst) {
  VZ_BEGIN(fx_low_burst);
  splats(kColumn);
  pieces(rA8, pieces_low.addr());
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_scatter_burst) {
  VZ_BEGIN(fx_scatter_burst);
  pieces(rA8, pieces_wide.addr());
  splats(kScatter);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_small_scatter) {
  VZ_BEGIN(fx_small_scatter);
  pieces(rA8, pieces_small.addr());
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_sinking_explosion) {
  VZ_BEGIN(fx_sinking_explosion);
  booms();
  shake(12, 18);
  // Uses the list with landing kind 6; the pieces that shake and move down (pieces_sinking) belong
  // to fx_body_shatter.
  pieces(rA8, pieces_vanishing.addr());
  splats(kColumn);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_body_shatter) {
  VZ_BEGIN(fx_body_shatter);
  shake(6, 10);
  pieces(rA8, pieces_sinking.addr());
  // The counter is kept in rA9 because the loop sleeps. The splats come at ticks 0, 4, 8, 16, 20
  // and 24, with the longer gap after the third.
  for (rA9 = 0; rA9 < 6; ++rA9) {
    one_splat(kShatter[rA9]);
    VZ_SLEEP(rA9 == 2 ? 8 : 4);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_double_stab_burst) {
  VZ_BEGIN(fx_double_stab_burst);
  for (rA9 = 0; rA9 < 2; ++rA9) {
    // Waits between the bursts but not before the first, so they come at ticks 0 and 24.
    if (rA9) VZ_SLEEP(24);
    splats(kStab);
    pieces(rA8, pieces_stab.addr());
    rsnd_stab();
    rsnd_stab();
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_spinning_burst) {
  VZ_BEGIN(fx_spinning_burst);
  VZ_SLEEP(32);
  // Four bursts 10 ticks apart; the stab volleys with their splats go with the first and third.
  for (rA9 = 0; rA9 < 4; ++rA9) {
    // After the opening wait the bursts fall on ticks 32, 42, 52 and 62, with splats at 32 and 52.
    if (rA9) VZ_SLEEP(10);
    if (rA9 % 2 == 0) {
      rsnd_stab();
      rsnd_stab();
      splats(kStab);
    }
    pieces(rA8, pieces_spin.addr());
  }
  VZ_SUCIDE;
}

}  // namespace vz
