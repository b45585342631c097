#include "content/move_content.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/specials/moves.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace mc = content::moves;

bool player_two(u32 o) { return o != p1_obj.get(); }

u32 six_buttons(bool two) {
  u32 m = 0;
  for (u32 b : two ? mc::kButtonBit2 : mc::kButtonBit1) m |= b;
  return m;
}

// The next-slot pointer of `q` in rA7 and its base in rA6; a pointer outside the ring (a queue
// never written, or one overwritten) reads as 0, an empty queue.
void next_pointer(const QueueCell& q) {
  const u32 base = q.addr(), first = base + 4, end = first + 4 * kQueueSlots;
  u32 p = rd32(base);
  if (p < first || p >= end || (p - first) % 4) p = 0;
  rA6 = base;
  rA7 = p;
  rZ = p == 0;
}

}  // namespace

void get_held_buttons() {
  const bool two = player_two(rA8);
  rA3 = six_buttons(two);
  rA2 = ~(two ? switch2 : switch_word).get() & rA3;
}

void illegal_button_check() {
  get_held_buttons();
  const u32 permitted = player_two(rA8) ? rA1 : rA0;
  rZ = (rA2 & ~permitted) == 0;
}

void get_bcq_next_pointer() { next_pointer(player(player_two(rA8) ? 1 : 0).bcq); }
void get_jcq_next_pointer() { next_pointer(player(player_two(rA8) ? 1 : 0).jcq); }

void previous_q_entry() {
  rA7 -= 4;
  if (rA7 == rA6) rA7 = rA6 + 4 * kQueueSlots;
  rA0 = rd32(rA7);
  rZ = rA0 == 0;
}

void stick_look_lr(MatchIn in) {
  rC = 0;
  illegal_button_check();
  if (!rZ) return;
  const u32 window = rd16(rA11);
  rA11 += 2;
  if (window == 0) {
    rC = 1;
    return;
  }
  // Which side the opponent is on, asked from the fighter's own process (none: to the right).
  if (in == MatchIn::kSwitchProcess && !as_fighter([] { is_he_right(); }) &&
      pdata<SwitchData>(rA13).pcontrol)
    rA11 += 2 * kSequenceMax;
  rC = 0;
  const bool buttons = static_cast<i16>(rd16(rA11)) < mc::kFirstStickCode;
  if (buttons)
    get_bcq_next_pointer();
  else
    get_jcq_next_pointer();
  if (rZ) return;
  const u16 now = static_cast<u16>(tick.get());
  rA9 = 0;
  for (rA10 = 0; rA10 < kSequenceMax; ++rA10) {
    const u32 code = rd16(rA11 + 2 * rA10);
    if (code == 0) break;
    previous_q_entry();
    if ((rA0 >> 16) != code) return;
    rA9 = rA0 & 0xFFFF;
  }
  rC = static_cast<u16>(now - rA9) <= window ? 1 : 0;
}

VZ_ROUTINE(scan_move_rows) {
  VZ_BEGIN(scan_move_rows);
  for (;; rA14 += kRowSize) {
    if (rd32(rA14 + kRowP1Mask) == 0) return sucide();
    rA0 = rd32(rA14 + kRowP1Mask);
    rA1 = rd32(rA14 + kRowP2Mask);
    rA11 = rA14 + kRowWindow;
    stick_look_lr(MatchIn::kSwitchProcess);
    if (!rC) continue;
    // The condition is asked as the fighter, with his control process in rA13 and rA5.
    if (const u32 condition = rd32(rA14 + kRowCondition)) {
      const u32 row = rA14, me = rA13, control = pdata<SwitchData>(me).pcontrol;
      if (!control) return sucide();
      rA13 = rA5 = control;
      call(condition);
      rA13 = me;
      rA14 = row;
      if (!rC) continue;
    }
    rA7 = rd32(rA14 + kRowAction);
    return gate_of_type(rd16(rA14 + kRowType));
  }
}

}  // namespace vz
