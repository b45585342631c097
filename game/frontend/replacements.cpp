// Fighters coming and going during a round: the replacement fighter of two on two and endurance
// that jumps in and takes a player's slot over, and the two-on-two partners who leap out of the
// arena at the round's start.
#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/flow/frame.h"
#include "game/flow/round.h"
#include "game/frontend/round_end.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"
#include "host/render/display_object.h"

namespace vz {

namespace {
FighterData& me() { return fighter(rA13); }

constexpr i32 kLeapSpeed = -10 * 0x10000;  // upwards, 16.16 a tick
constexpr i32 kLeapGravity = 0x8000;       // 0.5 a tick a tick
constexpr i32 kPartnerSpeed = 5 * 0x10000;
constexpr u32 kPartnerStands = 32;
constexpr u32 kJumpInRate = 3, kLeapOutRate = 3;
}  // namespace

VZ_DECLARE(partner_leaves);

// ---- the replacement fighter ----

// rA8 the new fighter's object (walking in from an edge), rA10 / rA11 the outgoing fighter's
// process and object.
VZ_ROUTINE(tot_replacement_proc) {
  VZ_BEGIN(tot_replacement_proc);
  {
    // Against his own double he wears the alternate palette, unless the double already does.
    const u32 him = me().popp_obj;
    if (him && obj(him).ochar == obj(rA8).ochar && !(obj(him).oflags2 & kPal2)) {
      call(a_player_ugly_pal);
    } else {
      obj(rA8).oflags2 &= ~kPal2;
      get_player_palette(character_palettes_1.addr());
    }
    me().pground = static_cast<i16>(obj_y(obj(rA8)));
    get_char_ani(kAniJumpIn);
    init_anirate(kJumpInRate);
    obj(rA8).oyvel = kLeapSpeed;
    host().InitPlayerVRAM();
  }
  do {
    VZ_SLEEP(1);
    next_anirate();
    obj(rA8).oyvel += kLeapGravity;
  } while (obj(rA8).oyvel < 0);
  while (obj_y(obj(rA8)) < me().pground) {
    VZ_SLEEP(1);
    next_anirate();
    obj(rA8).oyvel += kLeapGravity;
  }
  obj(rA8).oyvel = 0;
  set_obj_y(obj(rA8), me().pground);
  call(a_ochar_begin_calls);
  {
    KeepRegs keep{rA8};
    rA8 = rA11;
    set_nocol();
  }
  call(a_stance_setup);
  // The winner (the other side's fighter) who holds the fighter going out, a throw begun as this
  // one jumped in, ends his move on him: the slot, and the winner's eyes, change hands only once
  // he lets go.
  do {
    VZ_SLEEP(1);
    next_anirate();
  } while (holds_his_opponent(player(obj(rA8).oid == 1 ? 1 : 0).proc.get()));
  {
    // The slot of his side (object id 1: player 1's) becomes his. Frames are drawn by reference,
    // so there are no per-player image areas to exchange.
    const u32 side = obj(rA8).oid == 1 ? 0 : 1;
    (side ? p2_xvel : p1_xvel).set(0);
    DispObj& out = obj(rA11);
    out.oxvel = out.oyvel = out.ograv = 0;
    if (proc(rA10).pwake != wait_forever_wake.address() || !(out.oflags2 & kInviso)) {
      // A move that took the fighter going out after his removal (a slam as this one jumped in)
      // showed him again and has let him go: he is removed once more, before the winner's eyes
      // turn to this one, or he would stay drawn where the move left him for the rest of the round.
      KeepRegs keep{rA8, rA10, rA11, rA13};
      remove_outgoing(rA10);
    }
    const Player& pl = player(side);
    pl.obj.set(rA8);
    pl.proc.set(rA13);
    proc(rA13).procid = proc(rA10).procid;
    if (const u32 other = player(side ^ 1).proc.get()) {
      fighter(other).popp_proc = rA13;
      fighter(other).popp_obj = rA8;
    }
    (side ? p2_char : p1_char).set(obj(rA8).ochar);
    pl.bar.set(kBarFull);
    (side ? p2_bar_view : p1_bar_view).set(kBarFull);
  }
  call(a_ground_ochar);
  call(a_stop_me);
  establish_enemy();
  establish_his_enemy();
  VZ_JUMP(a_reaction_exit);
}

// ---- the partners leaving ----

VZ_ROUTINE(wings1) {
  VZ_BEGIN(wings1);
  rA11 = static_cast<u32>(-kPartnerSpeed);
  VZ_JUMP(a_partner_leaves);
}

VZ_ROUTINE(wings2) {
  VZ_BEGIN(wings2);
  rA11 = static_cast<u32>(kPartnerSpeed);
  VZ_JUMP(a_partner_leaves);
}

// rA8 the partner's object, rA11 his x speed: he stands a while, then leaps out of the arena;
// his object and the texts go, and the players' images are decoded afresh.
VZ_ROUTINE(partner_leaves) {
  VZ_BEGIN(partner_leaves);
  me().pflags = 0;
  call(a_stance_setup);
  for (rA10 = kPartnerStands; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  {
    DispObj& o = obj(rA8);
    o.oxvel = static_cast<i32>(rA11);
    // His ground: where the fall measures his feet (hit_ground_yet), so he comes down as low as
    // he took off.
    me().pground = static_cast<i16>(obj_y(o) + ((static_cast<i64>(o.osizey) * 0x12D2D) >> 16));
    get_char_ani(o.ochar == roster::drelmo ? kAniLeapOutBoss : kAniLeapOut);
    rA0 = kLeapOutRate;
    rA1 = static_cast<u32>(kLeapSpeed);
    rA10 = kLeapGravity;
    rA6 = kFallKeep;
  }
  VZ_JSRP(a_gravity_ani);
  rA2 = rA8;
  kmo_proc();
  remove_objects(kTextId);
  host().InitPlayerVRAM();
  VZ_SUCIDE;
}

}  // namespace vz
