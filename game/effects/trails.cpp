// Afterimage trails and the form copy.
#include "game/effects/trails.h"

#include "game/flow/game_flow.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objutil.h"

namespace vz {

namespace {
bool player_one(u32 o) { return obj(o).oid == 1; }
u16 side(u16 p1, u16 p2) { return player_one(rA8) ? p1 : p2; }
TrailData& trail() { return pdata<TrailData>(rA13); }

void kill_id(u16 id) {
  KeepRegs keep{rA0};
  kill_processes(id);
}
void delete_objects(u16 id) {
  KeepRegs keep{rA0};
  rA0 = id;
  dallobj();
}
bool running(u16 id) {
  KeepRegs keep{rA0};
  rA0 = id;
  exprc();
  const bool found = rA0 != 0;
  return found;
}

// An afterimage of the fighter rA8's current frame, placed on it, in `palette` at `depth`, in
// the main list with an owner process `owner_id` at `owner_at`; 0 when a pool is empty.
u32 afterimage(u32 palette, i32 depth, u16 owner_id, u32 owner_at) {
  RegisterFile saved = regs_save();
  const u32 fighter = rA8;
  gso_dmawnz(obj(fighter).oshape);
  const u32 o = rA8;
  u32 made = 0;
  if (o) {
    rA8 = fighter;
    rA0 = o;
    match_ani_points();
    DispObj& d = obj(o);
    d.oid = static_cast<i16>(player_one(fighter) ? kShadowP1 : kShadowP2);
    d.opal = static_cast<i16>(palette);
    d.ozval = depth;
    rA8 = o;
    new_process(owner_id, owner_at);
    if (rA0) {
      insobj(o);
      made = o;
    } else {
      obj_free(o);
    }
  }
  regs_load(saved);
  return made;
}
}  // namespace

void get_shadow_oid() { rA0 = side(kShadowP1, kShadowP2); }
void get_trail_pid() { rA0 = side(kTrailP1, kTrailP2); }
void get_agg_trail_pid() { rA0 = side(kAggTrailP1, kAggTrailP2); }
void get_agg_shadows_pid() { rA0 = side(kAggShadowP1, kAggShadowP2); }

void declare_trail_kinds() {
  for (u16 id : {kTrailP1, kTrailP2, kAggTrailP1, kAggTrailP2}) declare_kind<TrailData>(id);
  declare_kind<TrailData>(kFxId);  // a trail starts as a plain effect process
}

VZ_ROUTINE(trail_owner_proc) {
  VZ_BEGIN(trail_owner_proc);
  VZ_SLEEP(128);
  VZ_SUCIDE;
}

VZ_ROUTINE(agg_shadow_proc) {
  VZ_BEGIN(agg_shadow_proc);
  VZ_SLEEP(14);
  delobj(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(trail_proc) {
  VZ_BEGIN(trail_proc);
  am_i_aggressor();
  if (rC || running(side(kShadowP1, kShadowP2))) VZ_SUCIDE;
  kill_id(side(kTrailP1, kTrailP2));
  proc(rA13).procid = static_cast<i16>(side(kTrailP1, kTrailP2));
  delete_objects(side(kShadowP1, kShadowP2));
  trail().pcount = 0;
  for (rA10 = 0; rA10 < kTrailCopies; ++rA10) {
    if (rA10 && obj(rA8).oxvel == 0 && obj(rA8).oyvel == 0) break;  // the fighter has stopped
    {
      const u32 o = afterimage(trail().ppalette, static_cast<i32>(rA10) + 1,
                               side(kShadowP1, kShadowP2), a_trail_owner_proc);
      if (o) trail().pcopies[trail().pcount++] = o;
    }
    VZ_SLEEP(5);
  }
  // Walk the chain from the first copy; the next one is read from here, never from the copy
  // just deleted.
  for (rA10 = 0; rA10 < trail().pcount; ++rA10) {
    {
      const u32 o = trail().pcopies[rA10];
      // Only a copy still showing as this side's afterimage is ours to delete.
      if (obj(o).oid == side(kShadowP1, kShadowP2)) {
        delobj(o);
      }
    }
    VZ_SLEEP(2);
  }
  kill_id(side(kShadowP1, kShadowP2));
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_aggressor_trail) {
  VZ_BEGIN(fx_aggressor_trail);
  kill_id(side(kTrailP1, kTrailP2));
  delete_objects(side(kShadowP1, kShadowP2));
  proc(rA13).procid = static_cast<i16>(side(kAggTrailP1, kAggTrailP2));
  rA10 = 0x40;
  for (;;) {
    rA10 = rA10 - 1 ? rA10 - 1 : 0x40;
    afterimage(pdata<TrailData>(rA13).ppalette, static_cast<i32>(rA10),
               side(kAggShadowP1, kAggShadowP2), a_agg_shadow_proc);
    for (rA11 = 0; rA11 < 5; ++rA11) {
      VZ_SLEEP(1);
      if (winner_status.get()) VZ_SUCIDE;
      call(a_q_am_i_a_boss);
      if (rC) VZ_SUCIDE;
      am_i_aggressor();
      if (!rC) VZ_SUCIDE;
    }
  }
  VZ_END;
}

namespace {
constexpr u32 kFormFirst = 0x9900052C, kFormLast = 0x99000568;
constexpr i16 kFormCharacter = 35;
}  // namespace

// rA8 the fighter; rA9 the copy's script, rA10 the copy.
VZ_ROUTINE(fx_form_copy) {
  VZ_BEGIN(fx_form_copy);
  proc(rA13).procid = static_cast<i16>(obj(rA8).oid == 2 ? kFormCopyP2 : kFormCopyP1);
  get_char_ani2(7);
  {
    KeepRegs keep{rA8};
    gso_dmawnz(rd32(rA9));
    rA10 = rA8;
  }
  if (!rA10) VZ_SUCIDE;
  obj(rA10).ochar = obj(rA8).ochar;
  obj(rA10).oid = obj(rA8).oid;
  insobj(rA10);
  {
    KeepRegs keep{rA0};
    init_anirate(5);
  }
  for (;;) {
    {
      DispObj& copy = obj(rA10);
      const DispObj& f = obj(rA8);
      copy.oxval = f.oxval;
      copy.oyval = f.oyval;
      copy.ozval = f.ozval + 1;
      const bool shown =
          f.ochar == kFormCharacter && f.oshape >= kFormFirst && f.oshape <= kFormLast;
      if (shown) {
        copy.oflags2 &= ~kInviso;
        KeepRegs keep{rA8};
        rA8 = rA10;
        next_anirate();
      } else {
        copy.oflags2 = (copy.oflags2 | kInviso) & ~kShadow;
      }
    }
    VZ_SLEEP(1);
  }
  VZ_END;
}

}  // namespace vz
