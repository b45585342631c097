// The strike check and its tables. Strike rows are laid out once per palette-swap set from the
// generator's content; a list holds the rows' addresses by strike number.
#include "game/fighters/strike_check.h"

#include <cstdlib>
#include <string>

#include "content/roster.h"
#include "content/strike_content.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/flow/round.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "host/machine/code.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace sc = content::strikes;

constexpr u32 kRowBytes = kStrikeRowBytes;

constexpr bool owns_list(int ch) { return sc::list_owner(ch) == ch; }
constexpr u32 all_rows() {
  u32 n = 0;
  for (int ch = 0; ch < sc::kCharacters; ++ch)
    if (owns_list(ch)) n += static_cast<u32>(sc::list_length(ch));
  return n;
}
// Where the rows (and the list) of the set owned by `ch` start, counted in rows.
constexpr u32 first_row(int ch) {
  u32 n = 0;
  for (int c = 0; c < ch; ++c)
    if (owns_list(c)) n += static_cast<u32>(sc::list_length(c));
  return n;
}

void write_row(u32 a, const sc::Row& r) {
  const u16 w[kStrikeRowWords] = {static_cast<u16>(r.reach),
                                  static_cast<u16>(r.yoff),
                                  static_cast<u16>(r.width),
                                  static_cast<u16>(r.height),
                                  r.reactions,
                                  r.damage,
                                  r.flags};
  for (u32 i = 0; i < kStrikeRowWords; ++i) wr16(a + 2 * i, w[i]);
}

const GameArray<u16, kStrikeRowWords * all_rows()> strike_rows{
    "strike_rows", [](u32 a) {
      for (int ch = 0; ch < sc::kCharacters; ++ch)
        if (owns_list(ch))
          for (int s = 0; s < sc::list_length(ch); ++s)
            write_row(a + kRowBytes * (first_row(ch) + static_cast<u32>(s)), sc::row_of(ch, s));
    }};
const GameArray<u32, all_rows()> strike_lists{"strike_lists", [](u32 a) {
                                                for (u32 i = 0; i < all_rows(); ++i)
                                                  wr32(a + 4 * i,
                                                       strike_rows.addr() + kRowBytes * i);
                                              }};
const GameArray<u16, kStrikeRowWords * kComboRows> combo_rows{
    "combo_rows", [](u32 a) {
      for (u32 i = 0; i < kComboRows; ++i)
        write_row(a + kRowBytes * i, sc::combo_row(static_cast<int>(i)));
    }};

[[noreturn]] void table_fault(const std::string& what) {
  report_lockup_code(kLockBadTableEntry, what);
}

}  // namespace

const GameArray<u32, kCharacters> char_strike_table{
    "char_strike_table", [](u32 a) {
      for (int ch = 0; ch < sc::kCharacters; ++ch)
        wr32(a + 4 * static_cast<u32>(ch), strike_lists.addr_of(first_row(sc::list_owner(ch))));
    }};
const GameArray<i16, kCharacters> char_strike_counts{
    "char_strike_counts", [](u32 a) {
      for (int ch = 0; ch < sc::kCharacters; ++ch)
        wr16(a + 2 * static_cast<u32>(ch), static_cast<u16>(sc::list_length(ch)));
    }};
const GameArray<u32, kComboRows> combo_strike_table{"combo_strike_table", [](u32 a) {
                                                      for (u32 i = 0; i < kComboRows; ++i)
                                                        wr32(a + 4 * i,
                                                             combo_rows.addr() + kRowBytes * i);
                                                    }};

StrikeRow read_strike_row(u32 a) {
  return StrikeRow{static_cast<i16>(rd16(a)),
                   static_cast<i16>(rd16(a + 2)),
                   static_cast<i16>(rd16(a + 4)),
                   static_cast<i16>(rd16(a + 6)),
                   rd16(a + 8),
                   rd16(a + 10),
                   rd16(a + 12)};
}

u32 reaction_slot(u32 n) { return n < kReactionSlots ? rd32(reaction_table_addr() + 4 * n) : 0; }

// rA0 strike number -> rA0 the row of the current object's character. A number beyond his list
// (the computer asks about whatever strike word his opponent shows) is no row, 0: no contact,
// and a report naming character and strike, told on the error stream once a run.
VZ_ROUTINE(get_char_stk) {
  VZ_BEGIN(get_char_stk);
  {
    const u32 ch = static_cast<u16>(obj(rA8).ochar);
    if (ch >= kCharacters) table_fault("character " + std::to_string(ch) + " has no strike list");
    const u32 n = static_cast<u32>(char_strike_counts.get(ch));
    if (rA0 >= n) {
      report_fault_once("character " + std::to_string(ch) + " has no strike " +
                        std::to_string(static_cast<i32>(rA0)) + " (list of " + std::to_string(n) +
                        "): no contact");
      rA0 = 0;
      VZ_END;
    }
    rA0 = rd32(char_strike_table.get(ch) + 4 * rA0);
  }
  VZ_END;
}

void cbox_squeeze() {
  if (!(rA6 & kStrikeSqueeze)) return;
  const i32 width = static_cast<i32>(rA4);
  const DispObj& v = obj(rA10);
  if (v.ochar == roster::drelmo) {
    const i32 top = static_cast<i32>(rA0), bottom = static_cast<i32>(rA1);
    const i32 trim = std::abs(bottom - top) >> 3;
    rA0 = static_cast<u32>(top + trim);
    rA1 = static_cast<u32>(bottom - trim);
    const i32 shift = (v.oflags & kFlipX) ? -37 : 37;
    rA2 = static_cast<u32>(static_cast<i32>(rA2) + shift);
    rA3 = static_cast<u32>(static_cast<i32>(rA3) + shift);
  }
  const i32 d = (width >> 2) + (width >> 3);
  rA2 = static_cast<u32>(static_cast<i32>(rA2) + d);
  rA3 = static_cast<u32>(static_cast<i32>(rA3) - d);
}

namespace {

void store_box(const GameArray<i16, 4>& box, i32 left, i32 top, i32 right, i32 bottom) {
  box.set(0, static_cast<i16>(left));
  box.set(1, static_cast<i16>(top));
  box.set(2, static_cast<i16>(right));
  box.set(3, static_cast<i16>(bottom));
}

enum class Mode { apply, test };

// The check of `row` (box words from `box_from` when given): rC = 1 on a connection.
void check_row(u32 row, Mode mode, const StrikeRow* box_from) {
  const u32 s10 = rA10, s11 = rA11;
  rB2 = 0;
  rC = 0;
  if (!row) return;  // a strike his list does not hold
  const u32 victim = his_object();
  if (!victim || (obj(victim).oflags2 & kNoCol)) return;
  // Only a fighter is struck. A copy standing in as his opponent while it throws him (the alter
  // ego) is no victim: a move of his still under way would send it into a fighter's reaction,
  // and charge the damage to the wrong bar.
  if (victim != p1_obj.get() && victim != p2_obj.get()) return;
  StrikeRow r = read_strike_row(row);
  if (box_from) {
    r.reach = box_from->reach, r.yoff = box_from->yoff, r.width = box_from->width,
    r.height = box_from->height;
  }
  // The attack box.
  const DispObj& me = obj(rA8);
  const i32 x = obj_x(me), y = obj_y(me);
  const i32 left = (me.oflags & kFlipX) ? x - r.reach : x + r.reach - r.width;
  const i32 top = y + r.yoff, right = left + r.width, bottom = top + r.height;
  const bool p1_attacks = rA8 == p1_obj.get();
  store_box(p1_attacks ? p1_lb : p2_lb, left, top, right, bottom);
  // The victim box.
  {
    {
      KeepRegs keep{rA8};
      highest_mpart(victim);
      lowest_mpart();
      leftmost_mpart();
      rightmost_mpart();
    }
    rA4 = static_cast<u32>(std::abs(static_cast<i32>(rA3) - static_cast<i32>(rA2)));
    rA6 = r.flags;
    rA10 = victim;
    cbox_squeeze();
  }
  const i32 vtop = static_cast<i32>(rA0), vbottom = static_cast<i32>(rA1),
            vleft = static_cast<i32>(rA2), vright = static_cast<i32>(rA3);
  store_box(p1_attacks ? p2_vlb : p1_vlb, vleft, vtop, vright, vbottom);
  rA10 = s10, rA11 = s11;
  rA0 = row;
  if (!(vleft < right && vtop < bottom && vright > left && vbottom > top)) return;
  // The victim's side (0: player 1). The attacker is the other side: a projectile strikes with
  // its own picture in rA8, whose id names no player.
  const u32 side = victim == p1_obj.get() ? 0 : 1;
  // Under the flash the attacker's side strikes nothing.
  rC = 0;
  if (l_norb_flash.get(side ^ 1) != 0) return;
  if (mode == Mode::test) {
    rC = 1;
    rA0 = row;
    return;
  }
  call(a_disable_his_buttons);
  const u32 hp = his_process();
  fighter(hp).plasthit = fighter(rA13).paction;
  // The credit cannot be told from the striking object either. Non-zero rA6 credits player 1's
  // meter.
  const u32 credit_p1 = side;
  const u32 hit_slot = r.reactions >> 8, block_slot = r.reactions & 0xFF;
  call(a_q_am_i_a_boss);
  const bool boss = rC;
  bool hit = true;
  call(a_q_is_he_grisked);
  if (!rC) {
    rA5 = r.flags;
    is_he_blocking();
    if (rC) {
      if (!boss) {
        inc_my_aggressor(static_cast<u32>(kBlockAggressor), credit_p1);
      }
      const i32 block_damage = r.damage & 0xFF;
      if (player(side).bar.get() - block_damage > 0) {
        hit = false;
        const u32 to = block_slot < kBlockSlots ? block_xfers.get(block_slot) : 0;
        if (!to)
          table_fault("strike row " + std::to_string(row) + " names block slot " +
                      std::to_string(block_slot) + ", which is empty or beyond block_xfers");
        rB2 = 1;
        fastxfer(hp, to);
        bar_reducer(side, static_cast<u32>(block_damage));
      }
    }
  }
  if (hit) {
    const u32 to = reaction_slot(hit_slot);
    if (!to)
      table_fault("strike row " + std::to_string(row) + " names reaction slot " +
                  std::to_string(hit_slot) + ", which is empty or beyond reaction_table");
    if (!boss) {
      inc_my_aggressor(static_cast<u32>(kHitAggressor), credit_p1);
    }
    bar_reducer(side, r.damage >> 8);
    rA14 = rA10;
    add_combo_damage();
    rA7 = to;
    call(a_react_xfer_him);
  }
  rA10 = s10, rA11 = s11;
  rA0 = row;
  rC = 1;
}

}  // namespace

VZ_ROUTINE(strike_check_a0) {
  VZ_BEGIN(strike_check_a0);
  call(a_get_char_stk);
  check_row(rA0, Mode::apply, nullptr);
  rB1 = 0;
  VZ_END;
}

VZ_ROUTINE(strike_check_a0_test) {
  VZ_BEGIN(strike_check_a0_test);
  call(a_get_char_stk);
  check_row(rA0, Mode::test, nullptr);
  rB1 = 1;
  VZ_END;
}

VZ_ROUTINE(strike_check) {
  VZ_BEGIN(strike_check);
  check_row(rA0, Mode::apply, nullptr);
  rB1 = 0;
  VZ_END;
}

// rA1 y offset (high) : reach (low), rA2 height (high) : width (low).
VZ_ROUTINE(strike_check_box) {
  VZ_BEGIN(strike_check_box);
  {
    const StrikeRow box{static_cast<i16>(rA1 & 0xFFFF),
                        static_cast<i16>(rA1 >> 16),
                        static_cast<i16>(rA2 & 0xFFFF),
                        static_cast<i16>(rA2 >> 16),
                        0,
                        0,
                        0};
    call(a_get_char_stk);
    check_row(rA0, Mode::apply, &box);
  }
  rB1 = 0;
  VZ_END;
}

// rA6 victim side (0 player 1), rA10 damage -> rC = 1 when his bar is (or already was) empty;
// rA10 = the damage taken.
VZ_ROUTINE(bar_reducer) {
  VZ_BEGIN(bar_reducer);
  {
    if (p1_bar.get() <= 0 || p2_bar.get() <= 0) {
      rC = 1;
      VZ_END;
    }
    const u32 side = rA6 ? 1 : 0;
    const Player& pl = player(side);
    const u32 victim = pl.obj.get();
    i32 damage = static_cast<i32>(rA10);
    const i16 ch = victim ? obj(victim).ochar : (side ? p2_char : p1_char).get();
    if (!f_normboss.get() && is_boss_char(ch)) damage = (damage >> 1) + (damage >> 2);
    if (f_nodamage.get()) damage = 2;
    const u32 flags2 = victim ? obj(victim).oflags2 : 0;
    if (flags2 & kQuarterDamage)
      damage = std::max(damage >> 2, 1);
    else if (flags2 & kHalfDamage)
      damage = std::max(damage >> 1, 1);
    if (f_aggressor.get() && aggressbar(1 - side).get() == kAggressFull) damage += damage >> 2;
    const i32 bar = std::max(pl.bar.get() - damage, 0);
    pl.bar.set(static_cast<i16>(bar));
    rA10 = static_cast<u32>(damage);
    if (bar == 0) {
      rC = 1;
      VZ_END;
    }
    rC = 0;
    const i16 bit = side ? 2 : 1;
    if (bar <= kWarnBar && !(f_warnsound.get() & bit)) {
      f_warnsound.set(static_cast<i16>(f_warnsound.get() | bit));
      {
        KeepRegs keep{rA0};
        create_fx(kFxLowEnergy);
        if (rA0) proc(rA0).pa11 = side + 1;
      }
      rC = 0;
    }
  }
  VZ_END;
}

// rA7 the reaction: the victim's pending switch processes go, his process restarts there.
VZ_ROUTINE(react_xfer_him) {
  VZ_BEGIN(react_xfer_him);
  {
    const u32 hp = his_process();
    KeepRegs keep{rA0};
    dallprc(proc(hp).procid == 1 ? 0x300 : 0x301);
    xfer_otherguy();
    fighter(hp).pflags = static_cast<i16>(fighter(hp).pflags | kFlagTakenOver);
  }
  VZ_END;
}

// ---- the striker family: play the strike, then test it a tick at a time ----

namespace {
// rA9: an animation number of the first table unless it is a script address.
void resolve_first() {
  if (rA9 <= kMaxAniNumber) get_char_ani();
}
}  // namespace

VZ_DECLARE(striker_loop);

VZ_ROUTINE(striker) {
  VZ_BEGIN(striker);
  call(a_init_special);
  resolve_first();
  VZ_JUMP(a_striker_loop);
}

VZ_ROUTINE(behind_striker) {
  VZ_BEGIN(behind_striker);
  call(a_init_special);
  me_in_back();
  resolve_first();
  VZ_JUMP(a_striker_loop);
}

VZ_ROUTINE(striker_2) {
  VZ_BEGIN(striker_2);
  call(a_init_special);
  get_char_ani2();
  VZ_JUMP(a_striker_loop);
}

VZ_ROUTINE(upcut_striker) {
  VZ_BEGIN(upcut_striker);
  call(a_init_special);
  VZ_JUMP(a_striker_loop);
}

// rA9 the script, rA0 rate, rA1 action, rA10 ticks to test, rA11 strike number -> rC = 1 when
// the strike connected, rB2 = 1 when it was blocked.
VZ_ROUTINE(striker_loop) {
  VZ_BEGIN(striker_loop);
  VZ_JSRP(a_act_mframew);
  for (;;) {
    strike_check_a0(rA11);
    if (rC) VZ_RETS;
    VZ_SLEEP(1);
    if (--rA10 == 0) {
      // A miss, so not blocked either: the last check's rB2 did not survive the sleep.
      rC = rB2 = 0;
      VZ_RETS;
    }
  }
}

// ---- the reaction and block tables ----

namespace {
u32 slot_routine(u32 n) {
  if (const u32 r = hit_reaction_slot(n)) return r;
  if (const u32 r = special_reaction_slot(n)) return r;
  switch (n) {
    case 142: return a_r_rodav_teledeth;
    case 13: return a_wait_forever;
    case 27:
    case 92: return a_r_stumble_his_sound2;
    case 30: return a_r_stumble_his_sound1;
    case 35: return a_r_stumble_groan_shake;
    case 40:
    case 48:
    case 55: return a_r_stumble_groan_b;
    case 44: return a_r_freeze;
    case 49:
    case 59: return a_r_stumble_shake;
    case 69: return a_r_hat_bleed;
    case 74: return a_r_stumble_his_sound0;
    case 75: return a_r_spinner;
    case 81:
    case 119: return a_r_stumble;
    case 85: return a_r_stumble_groan;
    case 100: return a_r_big_smack;
    case 108: return a_r_stumble_half_damage;
    case 125:
    case 126:
    case 127:
    case 132:
    case 133:
    case 136:
    case 137: return 0;
    case 24:
    case 25:
    case 31:
    case 32:
    case 33:
    case 34:
    case 37:
    case 38:
    case 39:
    case 46:
    case 47:
    case 53:
    case 56:
    case 57:
    case 58:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 73:
    case 78:
    case 79:
    case 82:
    case 83:
    case 84:
    case 88:
    case 89:
    case 90:
    case 93:
    case 94:
    case 95:
    case 109:
    case 110:
    case 111:
    case 112: return a_unused_reaction;
    default: return 0;
  }
}
u32 block_slot_routine(u32 n) {
  switch (n) {
    case 0: return a_b_tap_corner;
    case 1:
    case 8: return a_b_big_shake;
    case 2: return a_b_heavy_corner;
    case 3: return a_b_edge_push;
    case 4: return a_b_shake;
    case 5: return a_b_corner;
    case 6: return a_b_big_shake_corner;
    case 7: return a_b_double_shake;
    case 10: return a_b_slide;
    case 11: return a_b_heavy_slide;
    case 15: return a_b_heavy_push;
    case 16: return a_b_tap;
    case 17: return a_b_punch;
    case 18: return a_b_double_shake_long;
    case 21: return a_b_break;
    case 23: return a_b_lo_punch;
    case 24: return a_b_big_corner;
    case 25: return a_b_shred;
    case 26: return a_b_break_corner;
    case 27: return a_b_break_quiet;
    case 9:
    case 12: return a_b_nudge;
    case 14: return a_b_heavy_shake;
    case 22: return a_b_edge_tap;
    case 13:
    case 19:
    case 20: return a_wait_forever;
    default: return 0;
  }
}
}  // namespace

// Entry 0 of the prefix ends the move; entry 1 takes the victim let go in the air after a rising
// grab's carry, who falls on his back.
const GameArray<u32, kReactionPrefix> reaction_prefix{"reaction_prefix", [](u32 a) {
                                                        wr32(a, a_reaction_exit);
                                                        wr32(a + 4, a_fall_on_my_back);
                                                      }};
const GameArray<u32, kReactionSlots> reaction_table{"reaction_table",
                                                    [](u32 a) {
                                                      for (u32 n = 0; n < kReactionSlots; ++n)
                                                        wr32(a + 4 * n, slot_routine(n));
                                                    },
                                                    &reaction_prefix};

const GameArray<u32, kBlockSlots> block_xfers{"block_xfers", [](u32 a) {
                                                for (u32 n = 0; n < kBlockSlots; ++n)
                                                  wr32(a + 4 * n, block_slot_routine(n));
                                              }};

}  // namespace vz
