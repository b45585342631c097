// Blocks and turn-arounds.
#include "game/fighters/turns.h"

#include "content/fighter_timing_content.h"
#include "game/fighters/buttons.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz {

static_assert(content::timing::kCharacters == kCharacters);

const GameArray<u32, kCharacters> ta_speeds{"ta_speeds", [](u32 a) {
                                              const auto speeds =
                                                  content::timing::turn_around_speeds();
                                              for (u32 ch = 0; ch < kCharacters; ++ch)
                                                wr32(a + 4 * ch, speeds[ch]);
                                            }};

namespace {

// rA9 := the `back`-th frame from the end of the block animation (1: the last), never before
// its first word: a block of fewer frames shows its first, an empty one nothing.
void block_frame_from_end(u32 back) {
  get_char_ani(kAniBlock);
  const u32 first = rA9;
  find_last_frame();
  const u32 from_end = 4 * (back - 1);
  rA9 = rA9 >= first + from_end ? rA9 - from_end : first;
}

}  // namespace

void turn_at_once_if_empty() {
  if (!mem.valid(rA9, 4) || rd32(rA9) == 0) face_opponent();
}

VZ_ROUTINE(do_block_hi) {
  VZ_BEGIN(do_block_hi);
  call(a_stop_me);
  get_char_ani(kAniBlock);
  return act_mframew(kBlockTicks, kActBlock);
}

VZ_ROUTINE(do_unblock_hi) {
  VZ_BEGIN(do_unblock_hi);
  fighter(rA13).paction = kActWalk;
  block_frame_from_end(2);
  do_next_a9_frame();
  VZ_SLEEP(kUnblockTicks);
  block_frame_from_end(3);
  do_next_a9_frame();
  VZ_SLEEP(kUnblockTicks);
  VZ_RETS;
}

VZ_ROUTINE(turn_around) {
  VZ_BEGIN(turn_around);
  call(a_stop_me);
  disable_all_buttons();
  get_char_long(ta_speeds.addr());
  push(rA0 >> 16);  // the stand after the turn
  rA0 &= 0xFFFF;
  get_char_ani(kAniTurnAround);
  turn_at_once_if_empty();
  VZ_JSRP(a_mframew);
  rA0 = pop();
  if (rA0) VZ_SLEEP(rA0);
  VZ_RETS;
}

VZ_ROUTINE(duck_turnaround) {
  VZ_BEGIN(duck_turnaround);
  get_char_ani(kAniDuckTurnAround);
  rA0 = kDuckTurnTicks;
  VZ_JUMP(a_mframew);
}

}  // namespace vz
