// The stance: where a fighter's stance loop starts and ends, and whether a running one goes on.
#include <string>

#include "game/data/vars.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/characters.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "host/machine/fatal.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The end of the stance loop of the script at `start` for character `ch`: just past the jump
// word that closes it. The script is walked a command at a time (operands are never taken for
// commands) and no further than its end word, which ends the loop when no jump comes first.
u32 stance_loop_end(u32 start, i16 ch) {
  u32 at = start;
  for (u32 n = 0; n < kMaxCommandsPerStep; ++n) {
    if (!mem.valid(at, 4)) break;
    const u32 w = rd32(at);
    if (w == 0) return at;
    if (w == kAniJump) return at + 4;
    at += 4 + (w <= kAniLastCommand ? ani_operand_bytes(w) : 0);
  }
  fatal_stop("stance_setup: character " + std::to_string(ch) + ": the stance has no end");
}

}  // namespace

VZ_ROUTINE(stance_setup) {
  VZ_BEGIN(stance_setup);
  {
    FighterData& f = fighter(rA13);
    f.paction = kActStance;
    const u32 running = rA9;
    const i16 ch = obj(rA8).ochar;
    const bool select = f_inchoose.get() != 0;
    rA9 = 0;
    if (select && (ch < 0 || static_cast<u32>(ch) >= stances_table.count()))
      fatal_stop("stances_table: no character " + std::to_string(ch));
    if (!select) get_char_ani();
    u32 start = select ? stances_table.get(static_cast<u32>(ch)) : rA9;
    {
      KeepRegs keep{rA0};
      init_anirate(static_cast<u32>(static_cast<u16>(ochar_stance_rates.get(static_cast<u32>(ch)))));
    }
    // Leading character jumps of his own id lead to his loop.
    for (u32 n = 0; !select && n < kMaxCommandsPerStep && mem.valid(start, 12) &&
                    rd32(start) == kAniOcharJump && static_cast<i16>(rd32(start + 4)) == ch;
         ++n)
      start = rd32(start + 8);
    // The select screen's stance starts over with each new character.
    const u32 end = select ? start : stance_loop_end(start, ch);
    rA9 = !select && running >= start && running <= end ? running : start;
  }
  VZ_END;
}

}  // namespace vz
