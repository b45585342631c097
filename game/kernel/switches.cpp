#include "game/kernel/switches.h"

#include "game/data/vars.h"
#include "game/kernel/proc_data.h"

#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

// Every switch starts open, so a button held from the start is reported once.
constexpr u32 kAllOpen = 0xFFFFFFFF;
const GameVar<u32> switch_word{"switch", kAllOpen};
const GameVar<u32> switch2{"switch2", kAllOpen};
const GameVar<u32> swtemp1{"swtemp1", kAllOpen};
const GameVar<u32> swtemp2{"swtemp2", kAllOpen};
const GameVar<u32> swtemp3{"swtemp3", kAllOpen};
const GameVar<u32> swtemp4{"swtemp4", kAllOpen};
const GameArray<i16, kSwitchStackDepth> swstmn{"swstmn"};
const GameVar<i16> swstst{"swstst", 0, &swstmn};
const GameVar<u32> swstack{"swstack"};

namespace {
using TransTable = GameArray<u32, 16>;
TransTable::Init fill(const u32 (&bits)[16]) {
  return [&bits](u32 a) {
    for (u32 i = 0; i < 16; ++i) wr32(a + 4 * i, bits[i]);
  };
}
// By pad bit 0..15: run, run, block, block, high kick, low kick, low punch (the confirm
// button), high punch, Select, -, -, Start, up, right, down, left.
constexpr u32 kP1Trans[16] = {0x40000, 0x40000, 0x20, 0x20,  0x40, 0x20000, 0x10000, 0x10,
                              0x80,    0,       0,    0x100, 0x1,  0x8,     0x2,     0x4};
constexpr u32 kP2Trans[16] = {0x400000, 0x400000, 0x2000, 0x2000, 0x4000, 0x200000,
                              0x100000, 0x1000,   0x80,   0,      0,      0x100,
                              0x1,      0x8,      0x2,    0x4};
}  // namespace

const TransTable p1b_trans_table{"p1b_trans_table", fill(kP1Trans)};
const TransTable p2b_trans_table{"p2b_trans_table", fill(kP2Trans)};

const GameArray<i16, 2> l_hp{"l_hp"}, l_lp{"l_lp"}, l_block{"l_block"}, l_hk{"l_hk"}, l_lk{"l_lk"},
    l_run{"l_run"}, l_up{"l_up"}, l_down{"l_down"}, l_left{"l_left"}, l_right{"l_right"};
const GameArray<i16, 2> c_hp{"c_hp"}, c_lp{"c_lp"}, c_block{"c_block"}, c_hk{"c_hk"}, c_lk{"c_lk"},
    c_run{"c_run"}, c_up{"c_up"}, c_down{"c_down"}, c_left{"c_left"}, c_right{"c_right"};
const GameArray<u32, 20> last_switch_ram{
    "last_switch_ram", [](u32 a) {
      const GameArray<i16, 2>* l[kSwitchCodes] = {&l_hp,  &l_lp, &l_block, &l_hk,   &l_lk,
                                                  &l_run, &l_up, &l_down,  &l_left, &l_right};
      const GameArray<i16, 2>* c[kSwitchCodes] = {&c_hp,  &c_lp, &c_block, &c_hk,   &c_lk,
                                                  &c_run, &c_up, &c_down,  &c_left, &c_right};
      for (u32 i = 0; i < kSwitchCodes; ++i) {
        wr32(a + 8 * i, l[i]->addr());
        wr32(a + 8 * i + 4, c[i]->addr());
      }
    }};
const GameArray<i16, 2> l_norb_flash{"l_norb_flash"};

// ---- button translation and scanning ----

namespace {
u32 translate(u32 pad_half, const TransTable& table) {
  u32 w = 0;
  for (u32 i = 0; i < 16; ++i)
    if (pad_half & (1u << i)) w |= table.get(i);
  return ~w;
}
}  // namespace

void button_translator() {
  u32 pad = PadData.get();
  switch_word.set(translate(pad & 0xFFFF, p1b_trans_table));
  switch2.set(translate(pad >> 16, p2b_trans_table));
}

namespace {
// The top of the switch stack; a pointer that is not inside the stack (never emptied since the
// game memory was cleared) counts as an empty stack.
u32 stack_top() {
  u32 sp = swstack.get();
  bool inside = sp >= swstmn.addr() && sp <= swstst.addr() && (sp - swstmn.addr()) % 2 == 0;
  return inside ? sp : swstst.addr();
}
}  // namespace

void clear_switch_stack() { swstack.set(swstst.addr()); }

u32 switch_stack_depth() { return (swstst.addr() - stack_top()) / 2; }

namespace {

// Pushes the numbers of the set bits of `bits`, highest bit first; `number(bit)` gives each
// one's switch number. When the stack fills up, everything this batch pushed is taken back.
template <typename Number>
void push_batch(u32 bits, Number number) {
  u32 start = stack_top();
  swstack.set(start);
  for (int bit = 31; bit >= 0; --bit) {
    if (!(bits & (1u << bit))) continue;
    u32 sp = swstack.get();
    if (sp <= swstmn.addr()) {
      swstack.set(start);
      return;
    }
    sp -= 2;
    wr16(sp, number(static_cast<u32>(bit)));
    swstack.set(sp);
  }
}

void scan_player(u32 now, const GameVar<u32>& prev, const GameVar<u32>& prev2, bool player2) {
  u32 p = prev.get(), q = prev2.get();
  prev2.set(p);
  prev.set(now);
  u32 changed = (p ^ now) & ~kSelectStartBits;
  if (!changed) return;
  // A closure needs the switch open in both earlier samples, so a bounce is not a new press.
  u32 closures = changed & ~now & q;
  u32 openings = changed & now;
  push_batch(closures, [player2](u32 bit) { return player2 && bit < 4 ? bit + 8 : bit; });
  push_batch(openings, [](u32 bit) { return 32 + bit; });
}

}  // namespace

void swscan() {
  scan_player(switch_word.get(), swtemp1, swtemp2, false);
  scan_player(switch2.get(), swtemp3, swtemp4, true);
}

void unstack_switches() {
  rA13 = active.addr();
  while (stack_top() < swstst.addr() && free_list.get()) {
    u32 sp = stack_top();
    u32 number = rd16(sp);
    swstack.set(sp + 2);
    if (number >= kSwitchRows) continue;
    u32 row = switch_table.addr() + number * kSwitchRowSize;
    u32 routine = rd32(row + 2);
    if (!routine) continue;
    new_process(rd16(row), routine);
  }
}

// ---- switch processes ----

namespace {

// Writes `entry` at the queue's next slot and advances the slot, wrapping after the last one.
// A slot pointer outside the ring (a queue never emptied) starts at the first slot.
void enqueue(u32 queue, u32 entry) {
  u32 first = queue + 4, end = first + 4 * kQueueSlots;
  u32 slot = rd32(queue);
  if (slot < first || slot >= end || (slot - first) % 4) slot = first;
  wr32(slot, entry);
  slot += 4;
  wr32(queue, slot == end ? first : slot);
}

// Player `me`'s control process while it lives, else 0. Time up kills it and leaves the cell
// naming its record, which the pool hands out again, to this switch process among others.
u32 live_control(const Player& me) {
  const u32 p = me.proc.get();
  if (!p || p == rA13 || !is_active_process(p)) return 0;
  const u16 id = static_cast<u16>(proc(p).procid) & ~kImmuneBit;
  return id == 1 || id == 2 ? p : 0;  // the fighters' control processes' ids
}

// The player's half of the `l_` (which = 0) or `c_` (which = 1) pair of `code`.
u32 stamp_cell(u32 code, u32 which, u32 player) {
  return last_switch_ram.get(2 * code + which) + 2 * player;
}

}  // namespace

VZ_ROUTINE(queue_and_jump) {
  VZ_BEGIN(queue_and_jump);
  {
    const u32 code = rA0 & 0xFFFF, queue = rA1, player = rA2 & 1;
    const bool closure = rA3 != 0;
    const Player& me = vz::player(player);
    const Player& him = vz::player(player ^ 1);
    const i16 state = gstate.get();

    bool record_only = false;
    if (state == kStateCodeEntry) {
      record_only = true;
    } else if (me.state.get() != kPlayerIn) {
      return sucide();
    } else if (state == kStateVersus) {
      record_only = true;
    } else if (state != kStateFighting) {
      return sucide();
    }
    if (record_only) {
      if (closure && code < kSwitchCodes) wr16(stamp_cell(code, 0, player), 1);
      return sucide();
    }

    enqueue(queue, code << 16 | static_cast<u16>(tick.get()));

    const u32 control = live_control(me);
    SwitchData& self = pdata<SwitchData>(rA13);
    self.popp_obj = him.obj.get();
    self.popp_proc = him.proc.get();
    self.pcontrol = control;
    self.pswitch = control ? pdata<FighterData>(control).pswitch : 0;
    rA8 = me.obj.get();

    if (code >= kSwitchCodes) return sucide();
    if (closure) {
      const u32 buttons = me.button.get();
      if (buttons && control) {
        u32 routine = rd32(buttons + 4 * code);
        if (routine) {
          // Pressed on the tick his fall passed his ground, before his landing was tested (a
          // landing in the air leaves the buttons on for the fall that follows): the move starts
          // on his ground.
          KeepRegs keep{rA13};
          rA13 = control;
          lift_to_ground();
          transfer_process(control, routine);
        }
      }
      u16 now = static_cast<u16>(tick.get());
      wr16(stamp_cell(code, 0, player), now);
      wr16(stamp_cell(code, 1, player), now);
    }

    if (!rA8) return sucide();
    u32 row = (closure ? switch_close_jumps : switch_open_jumps).get(code);
    i16 ch = obj(rA8).ochar;
    u32 handler = (row && ch >= 0 && static_cast<u32>(ch) < kCharacters) ? rd32(row + 4 * ch) : 0;
    call(a_q_am_i_a_boss);
    if (!rC && l_norb_flash.get(player) != 0) return sucide();
    if (!handler) return sucide();
    rA0 = code;
    return Flow::to(handler);
  }
  VZ_END;
}

namespace {

// The 32 switch-table handlers: each loads its switch code, the player's queue of that kind,
// the player and the kind, and continues in queue_and_jump.
#define VZ_SWITCH_HANDLER(name, code, queue, player, closure) \
  VZ_ROUTINE(name) {                                          \
    VZ_BEGIN(name);                                           \
    rA0 = (code);                                             \
    rA1 = (queue).addr();                                     \
    rA2 = (player);                                           \
    rA3 = (closure);                                          \
    return a_queue_and_jump;                                  \
    VZ_END;                                                   \
  }

VZ_SWITCH_HANDLER(sw1_up, kUp, p1_jcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_down, kDown, p1_jcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_left, kLeft, p1_jcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_right, kRight, p1_jcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_hp, kHighPunch, p1_bcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_block, kBlock, p1_bcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_hk, kHighKick, p1_bcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_lp, kLowPunch, p1_bcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_lk, kLowKick, p1_bcq, 0, 1)
VZ_SWITCH_HANDLER(sw1_run, kRun, p1_bcq, 0, 1)
VZ_SWITCH_HANDLER(sw2_up, kUp, p2_jcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_down, kDown, p2_jcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_left, kLeft, p2_jcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_right, kRight, p2_jcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_hp, kHighPunch, p2_bcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_block, kBlock, p2_bcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_hk, kHighKick, p2_bcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_lp, kLowPunch, p2_bcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_lk, kLowKick, p2_bcq, 1, 1)
VZ_SWITCH_HANDLER(sw2_run, kRun, p2_bcq, 1, 1)
VZ_SWITCH_HANDLER(sw1_hp_open, kHighPunch, p1_boq, 0, 0)
VZ_SWITCH_HANDLER(sw1_block_open, kBlock, p1_boq, 0, 0)
VZ_SWITCH_HANDLER(sw1_hk_open, kHighKick, p1_boq, 0, 0)
VZ_SWITCH_HANDLER(sw1_lp_open, kLowPunch, p1_boq, 0, 0)
VZ_SWITCH_HANDLER(sw1_lk_open, kLowKick, p1_boq, 0, 0)
VZ_SWITCH_HANDLER(sw1_run_open, kRun, p1_boq, 0, 0)
VZ_SWITCH_HANDLER(sw2_hp_open, kHighPunch, p2_boq, 1, 0)
VZ_SWITCH_HANDLER(sw2_block_open, kBlock, p2_boq, 1, 0)
VZ_SWITCH_HANDLER(sw2_hk_open, kHighKick, p2_boq, 1, 0)
VZ_SWITCH_HANDLER(sw2_lp_open, kLowPunch, p2_boq, 1, 0)
VZ_SWITCH_HANDLER(sw2_lk_open, kLowKick, p2_boq, 1, 0)
VZ_SWITCH_HANDLER(sw2_run_open, kRun, p2_boq, 1, 0)

#undef VZ_SWITCH_HANDLER

struct SwitchRow {
  u32 number;
  u16 procid;
  u32 routine;
};

}  // namespace

const GameArray<u8, kSwitchRows * kSwitchRowSize> switch_table{
    "switch_table", [](u32 a) {
      constexpr u16 P1 = kSwitchProcP1, P2 = kSwitchProcP2;
      const SwitchRow rows[] = {
          // closures
          {0, P1, a_sw1_up},
          {1, P1, a_sw1_down},
          {2, P1, a_sw1_left},
          {3, P1, a_sw1_right},
          {4, P1, a_sw1_hp},
          {5, P1, a_sw1_block},
          {6, P1, a_sw1_hk},
          {16, P1, a_sw1_lp},
          {17, P1, a_sw1_lk},
          {18, P1, a_sw1_run},
          {8, P2, a_sw2_up},
          {9, P2, a_sw2_down},
          {10, P2, a_sw2_left},
          {11, P2, a_sw2_right},
          {12, P2, a_sw2_hp},
          {13, P2, a_sw2_block},
          {14, P2, a_sw2_hk},
          {20, P2, a_sw2_lp},
          {21, P2, a_sw2_lk},
          {22, P2, a_sw2_run},
          // openings
          {36, P1, a_sw1_hp_open},
          {37, P1, a_sw1_block_open},
          {38, P1, a_sw1_hk_open},
          {48, P1, a_sw1_lp_open},
          {49, P1, a_sw1_lk_open},
          {50, P1, a_sw1_run_open},
          {44, P2, a_sw2_hp_open},
          {45, P2, a_sw2_block_open},
          {46, P2, a_sw2_hk_open},
          {52, P2, a_sw2_lp_open},
          {53, P2, a_sw2_lk_open},
          {54, P2, a_sw2_run_open},
      };
      for (const SwitchRow& r : rows) {
        u32 row = a + r.number * kSwitchRowSize;
        wr16(row, r.procid);
        wr32(row + 2, r.routine);
      }
    }};

void drop_stacked_switches(u32 player) {
  const u16 id = player ? kSwitchProcP2 : kSwitchProcP1;
  for (u32 sp = stack_top(); sp < swstst.addr(); sp += 2) {
    const u32 number = rd16(sp);
    // unstack_switches passes over a number beyond the table.
    if (number < kSwitchRows && rd16(switch_table.addr() + number * kSwitchRowSize) == id)
      wr16(sp, 0xFFFF);
  }
}

}  // namespace vz
