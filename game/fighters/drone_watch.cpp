// The computer opponent's watch on the opponent: the lookup of his new action word, the saved
// place of the interrupted loop, the repeat count of his attacks, the projectile waits and the
// blocks the counter-moves are built of.
#include "game/fighters/drone_watch.h"

#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/reactions.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/specials/projectiles.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kSpawnTicks = 32, kProjHoldTicks = 80, kProjNearTicks = 32, kNonAttackTicks = 128;
constexpr u32 kAttackWaitTicks = 64;
constexpr u32 kProjNear = 144, kProjNearFar = 192;
// Mark that wait_proj_pass writes into a projectile's paction once it is past the drone.
constexpr u16 kProjPassed = 0x505;

FighterData& me() { return fighter(rA13); }

// The opponent's projectile process under `mask`, or 0.
u32 his_proj(u32 mask) {
  // existp answers in rA0 and clears rZ when it finds a process, so the result is copied to a
  // local before KeepRegs puts the caller's rA0 back.
  KeepRegs keep{rA0, rA1};
  existp(obj(rA8).oid == 2 ? 0x700u : 0x800u, mask);
  const u32 p = rZ ? 0 : rA0;
  return p;
}

// The projectile's x plus (sign) the second offset of its pair, the first always added; both
// negated when the picture is mirrored.
i32 proj_x(u32 p, i32 sign) {
  // With x 300 and the pair 20, 10 the result is 330 for sign 1 and 310 for sign -1; mirrored it
  // is 270 and 290. A projectile without a pair gives its plain x.
  const DispObj& o = obj(proc(p).pa8);
  i32 x = obj_x(o);
  const u32 pair = proj(p).pstrike_row;
  if (pair) {
    i32 first = static_cast<i16>(rd16(pair)), second = static_cast<i16>(rd16(pair + 2));
    if (o.oflags & kFlipX) first = -first, second = -second;
    x += first + sign * second;
  }
  return x;
}

}  // namespace

// ---- the lookup ----

u32 beware_handler(u32 category_table, u16 w) {
  // Word 0x0108 is category 1, index 8. The count lies in the word before the first handler, so an
  // index past the end gives 0 instead of reading beyond the table.
  const u32 category = w >> 8, index = w & 0xFF;
  if (!category_table || category >= 8) return 0;
  const u32 actions = rd32(category_table + 4 * category);
  if (!actions || index >= rd32(actions - 4)) return 0;
  return rd32(actions + 4 * index);
}

VZ_ROUTINE(d_beware) {
  VZ_BEGIN(d_beware);
  {
    // The early exits use VZ_RETS and need the loop's return point still on the stack, which is
    // why it is popped only after a handler has been found.
    if (winner_status.get() != 0) VZ_RETS;
    const u16 w = his_action_word();
    if (w == 0 || w == me().pans_action) VZ_RETS;
    // Stored before the lookup, so a word with no handler, or one passed over by the grisked test,
    // is not examined again until his word changes or d_forget clears it.
    me().pans_action = w;
    const u32 id = static_cast<u16>(obj(rA8).ochar);
    const u32 categories = id < kCharacters ? beware_table.get(id) : 0;
    if (!categories || (w >> 8) >= 8 || !rd32(categories + 4 * (w >> 8))) VZ_RETS;
    // The question answers in rC, so the loop's own rC is set aside around it.
    const u32 sc = rC;
    call(a_q_am_i_grisked);
    const bool grisked = rC;
    rC = sc;
    if (grisked) VZ_RETS;
    const u32 handler = beware_handler(categories, w);
    if (!handler) VZ_RETS;
    call(a_player_normpal);
    // The loop's place is the return point its call pushed: the handler runs on its stack.
    me().pswitch = pop();
    me().pswitch2 = rA10;
    me().pwalk_dir = static_cast<u16>(rA11);
    // rA11 is split over two 16-bit cells, low half in pwalk_dir and high half here;
    // return_to_beware joins them again.
    me().pcell6_hi = static_cast<u16>(rA11 >> 16);
    VZ_JUMP(handler);
  }
}

VZ_ROUTINE(return_to_beware) {
  VZ_BEGIN(return_to_beware);
  rA10 = me().pswitch2;
  rA11 = me().pwalk_dir | static_cast<u32>(me().pcell6_hi) << 16;
  VZ_JUMP(me().pswitch);
}

VZ_ROUTINE(d_forget) {
  VZ_BEGIN(d_forget);
  // Zero matches no word that gets as far as the comparison in d_beware, so his present word
  // counts as new on the next look.
  me().pans_action = 0;
  VZ_JUMP(a_return_to_beware);
}

// ---- how often he has hit with it ----

void count_q_repeats() {
  KeepRegs keep{rA0};
  get_my_hitq();
  u32 n = 0;
  for (u32 i = 0; i < kHitQueueWords; ++i) n += rd16(rA0 + 2 * i) == static_cast<u16>(rA1);
  rA3 = n;
}

void drone_react_chance() {
  KeepRegs keep{rA0};
  ask_mr_diff(drone_react_chances.addr());
}

Repeat drone_repeat(u16 w) {
  u32 seen = 0;
  {
    KeepRegs keep{rA1, rA3};
    count_q_repeats(w);
    seen = rA3;
  }
  // Enough recorded hits answer without a roll. Below that, the first difficulty entry (3 hits,
  // 150 and 100 per mille) ignores the word 85% of the time, gives kNo 13.5% and kYes 1.5%.
  if (seen >= diff_word(drone_repeats_needed.addr())) return Repeat::kYes;
  {
    KeepRegs keep{rA0};
    get_diff_word(drone_repeat_chances.addr());
    randper();
  }
  if (!rC) return Repeat::kIgnore;
  return drone_chance(drone_react_chances) ? Repeat::kYes : Repeat::kNo;
}

Flow drone_repeat_counter(u16 w, u32 no, u32 yes) {
  switch (drone_repeat(w)) {
    case Repeat::kYes: return Flow::to(yes);
    case Repeat::kNo: return Flow::to(no);
    default: return Flow::to(a_return_to_beware);
  }
}

// ---- his projectile ----

void get_his_proj_proc() {
  const u32 p = his_proj(0xFF00);
  rA0 = p;
  rZ = p == 0;
}

VZ_ROUTINE(q_his_proj_gone) {
  VZ_BEGIN(q_his_proj_gone);
  rC = his_proj(0xFF00) == 0;
  VZ_END;
}

VZ_ROUTINE(q_his_proj_out) {
  VZ_BEGIN(q_his_proj_out);
  rC = his_proj(0xFF00) != 0;
  VZ_END;
}

VZ_ROUTINE(d_proj_near) {
  VZ_BEGIN(d_proj_near);
  {
    const u32 p = his_proj(0xFF00);
    rC = 0;
    // Measures from the projectile's far offset to the drone, on either side. Against ids 14, 18
    // and 22 a gap of 192 still counts as near, against the others 144.
    if (p) {
      const i16 him = his_object() ? obj(his_object()).ochar : -1;
      const i32 reach = him == 14 || him == 18 || him == 22 ? kProjNearFar : kProjNear;
      const i32 gap = proj_x(p, 1) - obj_x(obj(rA8));
      rC = (gap < 0 ? -gap : gap) <= reach;
    }
  }
  VZ_END;
}

VZ_ROUTINE(wait_proj_spawn) {
  VZ_BEGIN(wait_proj_spawn);
  for (rA10 = kSpawnTicks; rA10; --rA10) {
    {
      const u16 w = his_action_word();
      // Tested before the sleep, so it can return without spending a tick. Besides a projectile,
      // the wait ends when he has no action, has released it, or has left category 0 (a word above
      // 0xFF).
      if (his_proj(0x0F00) || w == 0 || w == kActZapReleased || w > 0xFF) VZ_RETS;
    }
    VZ_SLEEP(1);
  }
  VZ_RETS;
}

VZ_ROUTINE(wait_proj_pass) {
  VZ_BEGIN(wait_proj_pass);
  for (;;) {
    {
      const u32 p = his_proj(0xFF00);
      if (!p) VZ_RETS;
      // The second offset is subtracted here, which gives the rear edge of a projectile flying the
      // way it faces: it has passed only when that edge is beyond the drone's x. A projectile
      // standing still takes its direction from the mirror flag.
      const i32 front = proj_x(p, -1), mine = obj_x(obj(rA8));
      const bool right = obj(proc(p).pa8).oxvel > 0 ||
                         (obj(proc(p).pa8).oxvel == 0 && !(obj(proc(p).pa8).oflags & kFlipX));
      if (right ? front > mine : front < mine) {
        proj(p).paction = static_cast<i16>(kProjPassed);
        VZ_RETS;
      }
    }
    VZ_SLEEP(1);
  }
}

// ---- the counter blocks ----

VZ_ROUTINE(d_duck_under) {
  VZ_BEGIN(d_duck_under);
  // Drops the callers of the interrupted loop. From here the block cannot go back through
  // return_to_beware and ends in reaction_exit.
  reset_proc_stack();
  VZ_JSRP(a_do_duck);
  VZ_JSRP(a_wait_proj_spawn);
  VZ_JSRP(a_wait_proj_pass);
  return jsrp(a_d_rise, a_reaction_exit);
}

VZ_ROUTINE(d_duck_hold_proj) {
  VZ_BEGIN(d_duck_hold_proj);
  reset_proc_stack();
  VZ_JSRP(a_do_duck);
  // The spawn wait has to come first: q_his_proj_gone also answers yes before the projectile
  // exists, and the hold would end at once.
  VZ_JSRP(a_wait_proj_spawn);
  VZ_D_HOLD_UNTIL(kProjHoldTicks, a_q_his_proj_gone);
  return jsrp(a_d_rise, a_reaction_exit);
}

VZ_ROUTINE(d_jump_proj) {
  VZ_BEGIN(d_jump_proj);
  // First waits for a projectile to exist, then for it to come near, and only then jumps. Each
  // wait has its own tick limit, and the jump follows even when one runs out.
  VZ_STANCE_WAIT_NO(kProjHoldTicks, a_q_his_proj_gone);
  VZ_STANCE_WAIT_YES(kProjNearTicks, a_d_proj_near);
  VZ_JUMP(a_d_flip_kick_in);
}

VZ_ROUTINE(d_duck_wait) {
  VZ_BEGIN(d_duck_wait);
  VZ_JSRP(a_do_duck);
  VZ_D_WAIT_NONATTACK(kNonAttackTicks);
  return jsrp(a_d_rise, a_reaction_exit);
}

VZ_ROUTINE(d_duck_upper) {
  VZ_BEGIN(d_duck_upper);
  VZ_JSRP(a_do_duck);
  VZ_D_WAIT_NONATTACK(kNonAttackTicks);
  return jsrp(a_do_uppercut, a_reaction_exit);
}

VZ_ROUTINE(d_wait_attack) {
  VZ_BEGIN(d_wait_attack);
  // Stands until he is no longer attacking, at most 64 ticks.
  VZ_STANCE_WAIT_NO(kAttackWaitTicks, a_q_is_he_attacking);
  VZ_JUMP(a_reaction_exit);
}

// ---- chances ----

namespace {
using Chances = GameArray<i16, kDiffLevels>;
void fill16(u32 a, std::initializer_list<i16> v) { drone_fill_words(a, v); }
}  // namespace

const Chances drone_react_chances{"drone_react_chances", [](u32 a) {
                                    fill16(a, {100, 350, 550, 600, 700, 750, 800, 800, 800, 900});
                                  }};
const Chances drone_repeat_chances{"drone_repeat_chances", [](u32 a) {
                                     fill16(a, {150, 175, 300, 400, 550, 600, 650, 700, 750, 750});
                                   }};
// Hits, not per mille: from the eighth entry on, a single recorded hit makes drone_repeat answer
// yes without a roll.
const Chances drone_repeats_needed{"drone_repeats_needed", [](u32 a) {
                                     fill16(a, {3, 3, 3, 2, 2, 2, 2, 1, 1, 1});
                                   }};
const Chances drone_zap_answer_chances{
    "drone_zap_answer_chances", [](u32 a) {
      fill16(a, {100, 500, 680, 700, 750, 775, 785, 795, 800, 850});
    }};
const Chances drone_getup_chances{"drone_getup_chances", [](u32 a) {
                                    fill16(a, {100, 300, 450, 550, 650, 700, 700, 750, 800, 850});
                                  }};
// dw_antiflip rolls this only at difficulty 0 or while f_aabuse is at most 10.
const Chances drone_antiflip_chances{
    "drone_antiflip_chances", [](u32 a) {
      fill16(a, {100, 100, 100, 150, 200, 400, 450, 600, 700, 750});
    }};

}  // namespace vz
