// Zavo's arcing projectiles: the low arc (row 51) and the high one (row 52). The shot runs its own
// loop rather than the common flight, since it adds its gravity and moves its trail every tick.
//
// While the trail exists the shot's ograv links to the first trail picture and each picture's
// ograv to the next (the last holds 0); the shot's own idle process, which ograv holds otherwise,
// waits in move cell 1 and goes back before the shot is deleted. The trail is deleted along
// those links: its id is the side's, shared by every shot of that side.
#include "game/specials/arcing.h"

#include <cstdlib>

#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kArcAni = 3;  // second table: the shot in hand, its flight, the trail, the burst
constexpr u32 kArcThrowAni = 0x24;
constexpr u32 kArcStrike = 0x12;

#pragma pack(push, 1)
// The shot's process: the common projectile cells, then the arc's own.
struct ArcData : ProcData<ArcData, 64> {
  u32 pstrike_row;  // 32
  u8 pad36[22];
  i16 panirate;  // 58
  u8 pad60[10];
  u32 pkeeper;  // 70: move cell 1: the shot's own idle process
  u8 pad74[8];
  u32 ptrail_id;  // 82: move cell 4
  i32 pgravity;   // 86: move cell 5
};
#pragma pack(pop)
VZ_PDATA_AT(ArcData, panirate, 58);
VZ_PDATA_AT(ArcData, pkeeper, 70);
VZ_PDATA_AT(ArcData, ptrail_id, 82);
VZ_PDATA_AT(ArcData, pgravity, 86);
inline ArcData& arc(u32 p) { return pdata<ArcData>(p); }

// The trail goes whole along its own links (another shot of the side, or one turned back at it,
// may drag a trail under the same id), and the shot gets its own process back.
void arc_drop_trail() {
  {
    KeepRegs keep{rA0};
    for (u32 o = static_cast<u32>(obj(rA8).ograv); o;) {
      const u32 next = static_cast<u32>(obj(o).ograv);
      delobj(o);
      o = next;
    }
  }
  obj(rA8).ograv = static_cast<i32>(arc(rA13).pkeeper);
}

}  // namespace

void arc_trail_follow(u32 head) {
  i32 vx = obj(head).oxvel, vy = obj(head).oyvel;
  for (u32 o = static_cast<u32>(obj(head).ograv); o; o = static_cast<u32>(obj(o).ograv)) {
    DispObj& t = obj(o);
    const i32 ox = t.oxvel, oy = t.oyvel;
    t.oxvel = vx;
    t.oyvel = vy;
    vx = ox;
    vy = oy;
  }
}

VZ_DECLARE(bk_zap_throw);
inline Flow bk_zap_throw(u32 act, u32 y_speed, u32 x_speed, u32 gravity) {
  rA0 = act;
  rA4 = y_speed;
  rA5 = x_speed;
  rA6 = gravity;
  return Flow::to(a_bk_zap_throw);
}

// The throw takes rA0 action, rA4 initial y speed, rA5 x speed, rA6 gravity (bk_zap_throw above).
VZ_ROUTINE(do_bk_zaplo) {
  VZ_BEGIN(do_bk_zaplo);
  return bk_zap_throw(0x2B, 0xFFFA0000, 0xC0000, 0x6000);
}

VZ_ROUTINE(do_bk_zaphi) {
  VZ_BEGIN(do_bk_zaphi);
  return bk_zap_throw(0x2C, 0xFFF60000, 0xA0000, 0x8000);
}

VZ_ROUTINE(bk_zap_throw) {
  VZ_BEGIN(bk_zap_throw);
  push(rA4);
  push(rA5);
  push(rA6);
  init_special_act(rA0);
  zap_ani_part(kArcAni, 1, true);
  rA11 = rA9;
  get_proj_obj_m();
  if (rA10) {
    insobj(rA10);
    obj(rA10).ozval = obj(rA8).ozval + 1;
  }
  ochar_sound(3);
  zap_ani_part(kArcThrowAni, 1);
  if (rA10) double_next_a9();
  VZ_SLEEP(8);
  rA0 = 4;
  if (rA10) {
    VZ_JSRP(a_double_mframew);
  } else {
    VZ_JSRP(a_mframew);
  }
  do_next_a9_frame();
  create_proj_proc(a_bk_snot_proc);
  {
    const u32 p = rA0;
    const u32 gravity = pop(), xs = pop(), ys = pop();
    if (p) {
      proc(p).pa9 = ys;
      proc(p).pa10 = xs;
      proc(p).pa11 = gravity;
    }
  }
  rA1 = 0x20;
  VZ_JSRP(a_zap_recover_a1);
  do_next_a9_frame();
  VZ_SLEEP(3);
  VZ_RETS;
}

// rA8 the shot; rA9 its initial y speed, rA10 its x speed, rA11 its gravity.
VZ_ROUTINE(bk_snot_proc) {
  VZ_BEGIN(bk_snot_proc);
  {
    const i32 ys = static_cast<i32>(rA9);
    const u32 xs = rA10;
    arc(rA13).pgravity = static_cast<i32>(rA11);
    zap_ani_part(kArcAni, 2, true);
    do_next_a9_frame();
    const u32 shot = rA8;
    DispObj& s = obj(shot);
    arc(rA13).ptrail_id = s.oid == static_cast<i16>(kProjIdP1) ? kArcTrailIdP1 : kArcTrailIdP2;
    arc(rA13).pkeeper = static_cast<u32>(s.ograv);
    zap_ani_part(kArcAni, 1, true);
    const u32 image = rd32(rA9);
    zap_ani_part(kArcAni, 3, true);
    u32 prev = shot;
    for (u32 k = 0; k < kArcTrailLength; ++k) {
      rA5 = image;
      gso_dmawnz_np();
      const u32 t = rA8;
      if (!t) break;  // no room: the trail is shorter
      DispObj& d = obj(t);
      d.oflags = obj(shot).oflags;
      rA1 = rd32(rA9);
      if (rA1) rA9 += 4;
      ani_flag();
      d.oid = static_cast<i16>(arc(rA13).ptrail_id);
      set_obj_x(d, obj_x(obj(shot)));
      set_obj_y(d, obj_y(obj(shot)));
      d.ozval = obj(prev).ozval - 1;
      insobj(t);
      obj(prev).ograv = static_cast<i32>(t);
      prev = t;
    }
    obj(prev).ograv = 0;
    rA8 = shot;
    s.oyvel = ys;
    set_proj_vel(xs, 3);
  }
  for (;;) {
    {
      set_proj_strike(kArcStrike);
      rA11 = kArcStrike;
      if (proj_would_reflect()) {
        proj_reflect();
        set_proj_vel(static_cast<u32>(std::abs(obj(rA8).oxvel)),
                     static_cast<u32>(static_cast<i32>(arc(rA13).panirate)));
        rC = 0;
      } else {
        proj_strike_check(kArcStrike);
      }
    }
    if (rC) break;
    obj(rA8).oyvel += arc(rA13).pgravity;
    VZ_SLEEP(1);
    arc_trail_follow(rA8);
    proj_onscreen_test();
    if (!rC) {
      arc_drop_trail();
      VZ_JUMP(a_delete_proj_and_die);
    }
  }
  proj_struck();
  ochar_sound(2);
  arc_drop_trail();
  zap_ani_part(kArcAni, 4, true);
  stop_a8();
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

}  // namespace vz
