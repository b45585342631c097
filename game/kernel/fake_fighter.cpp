// FAKE: stands in for the fighter code until it exists, under the real names and code
// addresses. The button tables hold placeholder control routines that only keep the fighter
// standing; no fighter has a switch handler yet. The player services do the small part of their
// job the kernel relies on; the per-character tables are all 0 until the fighters' data exists.
// Replaced wholesale by the fighter code.
#include "game/data/vars.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/switches.h"

namespace vz {

// A control-process routine that stands still for ever.
#define VZ_FAKE_CONTROL(name) \
  VZ_ROUTINE(name) {          \
    VZ_BEGIN(name);           \
    for (;;) {                \
      VZ_SLEEP(1);            \
    }                         \
    VZ_END;                   \
  }

VZ_FAKE_CONTROL(joy_flip_punch)
VZ_FAKE_CONTROL(joy_flip_kick)
VZ_FAKE_CONTROL(joy_uppercut)
VZ_FAKE_CONTROL(joy_duck_punch)
VZ_FAKE_CONTROL(joy_duck_block)
VZ_FAKE_CONTROL(joy_duck_hi_kick)
VZ_FAKE_CONTROL(joy_duck_lo_kick)
VZ_FAKE_CONTROL(joy_hi_punch)
VZ_FAKE_CONTROL(joy_lo_punch)
VZ_FAKE_CONTROL(joy_block)
VZ_FAKE_CONTROL(joy_hi_kick)
VZ_FAKE_CONTROL(joy_lo_kick)
VZ_FAKE_CONTROL(joy_jumpup_punch)
VZ_FAKE_CONTROL(joy_jumpup_kick)


namespace {
using Table = GameArray<u32, kSwitchCodes>;
// Fills slots 0..4 (high punch, low punch, block, high kick, low kick) of the table at `a`.
void buttons(u32 a, u32 hp, u32 lp, u32 block, u32 hk, u32 lk) {
  const u32 slots[5] = {hp, lp, block, hk, lk};
  for (u32 i = 0; i < 5; ++i) wr32(a + 4 * i, slots[i]);
}
}  // namespace

const Table bt_null{"bt_null"};
const Table bt_flip{"bt_flip",
                    [](u32 a) {
                      buttons(a, a_joy_flip_punch, a_joy_flip_punch, 0, a_joy_flip_kick,
                              a_joy_flip_kick);
                    },
                    &bt_null};
const Table bt_duck{"bt_duck",
                    [](u32 a) {
                      buttons(a, a_joy_uppercut, a_joy_duck_punch, a_joy_duck_block,
                              a_joy_duck_hi_kick, a_joy_duck_lo_kick);
                    },
                    &bt_flip};
const Table bt_stance{"bt_stance",
                      [](u32 a) {
                        buttons(a, a_joy_hi_punch, a_joy_lo_punch, a_joy_block, a_joy_hi_kick,
                                a_joy_lo_kick);
                      },
                      &bt_duck};
const Table bt_jump{"bt_jump",
                    [](u32 a) {
                      buttons(a, a_joy_jumpup_punch, a_joy_jumpup_punch, 0, a_joy_jumpup_kick,
                              a_joy_jumpup_kick);
                    },
                    &bt_stance};

// One empty row of 37 handlers shared by every switch code.
const GameArray<u32, kCharacters> no_switch_handlers{"no_switch_handlers"};
const Table switch_close_jumps{"switch_close_jumps", [](u32 a) {
                                 for (u32 i = 0; i < kSwitchCodes; ++i)
                                   wr32(a + 4 * i, no_switch_handlers.addr());
                               }};
const Table switch_open_jumps{"switch_open_jumps", [](u32 a) {
                                for (u32 i = 0; i < kSwitchCodes; ++i)
                                  wr32(a + 4 * i, no_switch_handlers.addr());
                              }};

namespace {
// The four bosses are character ids 24, 25, 30 and 32.
bool boss(u32 o) {
  i16 ch = obj(o).ochar;
  return ch == 24 || ch == 25 || ch == 30 || ch == 32;
}
u32 opponent_object() { return proc(rA13).popp_obj; }
// The player's switch word and the block bit in it.
bool player_one() { return proc(rA13).procid == 1; }
bool held(u32 p1_bit, u32 p2_bit) {
  u32 word = player_one() ? switch_word.get() : switch2.get();
  return (word & (player_one() ? p1_bit : p2_bit)) == 0;  // active low
}
}  // namespace

VZ_ROUTINE(q_am_i_a_boss) {
  VZ_BEGIN(q_am_i_a_boss);
  rC = boss(rA8) ? 1 : 0;
  VZ_END;
}

VZ_ROUTINE(q_is_he_a_boss) {
  VZ_BEGIN(q_is_he_a_boss);
  rC = boss(opponent_object()) ? 1 : 0;
  VZ_END;
}

VZ_ROUTINE(bar_reducer) {
  VZ_BEGIN(bar_reducer);
  {
    const GameVar<i16>& bar = rA6 ? p2_bar : p1_bar;
    i32 left = bar.get() - static_cast<i32>(rA10);
    bar.set(static_cast<i16>(left < 0 ? 0 : left));
  }
  VZ_END;
}

// Palette swaps: the fighter's own palette is taken to be 0 here.
VZ_ROUTINE(player_swpal) {
  VZ_BEGIN(player_swpal);
  obj(rA8).opal = static_cast<i16>(rA0);
  proc(rA13).pflags = static_cast<i16>(proc(rA13).pflags | 0x20);
  VZ_END;
}

VZ_ROUTINE(player_normpal) {
  VZ_BEGIN(player_normpal);
  if (proc(rA13).pflags & 0x20) {
    obj(rA8).opal = 0;
    proc(rA13).pflags = static_cast<i16>(proc(rA13).pflags & ~0x20);
  }
  VZ_END;
}

VZ_ROUTINE(ochar_bank_bit) {
  VZ_BEGIN(ochar_bank_bit);
  if (obj(rA8).ochar < 11)
    obj(rA8).oflags2 &= ~kBankBit;
  else
    obj(rA8).oflags2 |= kBankBit;
  VZ_END;
}

VZ_ROUTINE(ground_ochar) {
  VZ_BEGIN(ground_ochar);
  set_obj_y(obj(rA8), ochar_ground_offsets.get(static_cast<u32>(obj(rA8).ochar) % kCharacters));
  VZ_END;
}

// An empty script: the stance shows no frame until the fighters' animations exist.
const GameArray<u32, 1> fake_stance_script{"fake_stance_script"};

VZ_ROUTINE(stance_setup) {
  VZ_BEGIN(stance_setup);
  proc(rA13).paction = 0x303;
  rA9 = fake_stance_script.addr();
  VZ_END;
}

VZ_ROUTINE(stuff_shad_adj) {
  VZ_BEGIN(stuff_shad_adj);
  wr16(rA1, static_cast<u16>(ochar_shadow_offsets.get(rA0 % kCharacters)));
  VZ_END;
}

VZ_ROUTINE(set_x_vel) {
  VZ_BEGIN(set_x_vel);
  if (rA8 && rA8 == p1_obj.get()) p1_xvel.set(static_cast<i32>(rA0));
  if (rA8 && rA8 == p2_obj.get()) p2_xvel.set(static_cast<i32>(rA0));
  VZ_END;
}

VZ_ROUTINE(stop_me) {
  VZ_BEGIN(stop_me);
  stop_a8();
  obj(rA8).ograv = 0;
  {
    u32 s0 = rA0;
    rA0 = 0;
    call(a_set_x_vel);
    rA0 = s0;
  }
  VZ_END;
}

VZ_ROUTINE(disable_his_buttons) {
  VZ_BEGIN(disable_his_buttons);
  {
    u32 him = opponent_object();
    if (him == p1_obj.get()) p1_button.set(bt_null.addr());
    else p2_button.set(bt_null.addr());
  }
  VZ_END;
}

VZ_ROUTINE(check_block_bit) {
  VZ_BEGIN(check_block_bit);
  rC = held(0x20, 0x2000) ? 1 : 0;
  VZ_END;
}

VZ_ROUTINE(is_stick_down) {
  VZ_BEGIN(is_stick_down);
  rC = held(0x2, 0x2) ? 1 : 0;
  VZ_END;
}

// A finished move parks the fighter, standing, until the control code exists.
VZ_FAKE_CONTROL(reaction_exit)

#undef VZ_FAKE_CONTROL

VZ_ROUTINE(init_special_act) {
  VZ_BEGIN(init_special_act);
  proc(rA13).paction = static_cast<i16>(rA0);
  proc(rA13).pflags = static_cast<i16>(proc(rA13).pflags | 0x10);
  VZ_END;
}

// The scream: holds the fighter at scream_wake for 30 ticks.
VZ_DEFINE_WAKE(scream_wake);
VZ_ROUTINE(do_vae_scream) {
  VZ_BEGIN(do_vae_scream);
  proc(rA13).paction = 0x10F;
  rA11 = 30;
  VZ_WAKE(scream_wake);
  if (rA11--) VZ_SLEEP_TO(1, scream_wake);
  VZ_RETS;
}

const GameArray<i16, kCharacters> character_blacks{"character_blacks"};
const GameArray<i16, kCharacters> character_whites{"character_whites"};
const GameArray<i16, kCharacters> ochar_ground_offsets{"ochar_ground_offsets"};
const GameArray<i16, kCharacters> ochar_shadow_offsets{"ochar_shadow_offsets"};
const GameVar<i16> p1_shadadj{"p1_shadadj"}, p2_shadadj{"p2_shadadj"};

}  // namespace vz
