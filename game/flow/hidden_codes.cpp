/*
 * Packs six digit cells into one number and searches a zero-terminated table for it, leaving the
 * first match's index, or -1.
 */
#include "game/flow/hidden_codes.h"

#include "game/data/hidden_codes.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"

namespace vz {

const GameVar<i16> combo_1{"combo_1"}, combo_2{"combo_2"}, combo_3{"combo_3"}, combo_4{"combo_4"},
    combo_5{"combo_5"}, combo_6{"combo_6"};
const GameVar<i16> kode_offset{"kode_offset", -1};

namespace {
const GameVar<i16>* const kDigits[6] = {&combo_1, &combo_2, &combo_3, &combo_4, &combo_5, &combo_6};
}

u32 pack_combo_digits() {
  u32 v = 0;
  // A digit is 0..9; anything else in a cell keeps only its low 4 bits, like the box it came from.
  for (const GameVar<i16>* d : kDigits) v = v << 4 | (static_cast<u32>(d->get()) & 0xF);
  // Digits 1, 2, 3, 0, 0, 0 give 0x123000.
  return v;
}

VZ_ROUTINE(check_round_codes) {
  VZ_BEGIN(check_round_codes);
  if (gstate.get() == kStateAttract) VZ_RETS;
  // round_init has already raised round_num, so a battle's first round reads 1; later rounds keep
  // the index found then.
  if (round_num.get() != 1) VZ_JUMP(a_do_round_jsrps);
  {
    u32 value = pack_combo_digits();
    kode_offset.set(-1);
    for (u32 i = 0; i < hidden_mode_code_table.count(); ++i) {
      u32 entry = hidden_mode_code_table.get(i);
      // Tested before the match, so six zero digits never select a code.
      if (entry == 0) break;
      if (entry == value) {
        kode_offset.set(static_cast<i16>(i));
        break;
      }
    }
  }
  // Must follow the packing, which reads these cells.
  clear_combo_ram();
  VZ_JUMP(a_do_round_jsrps);
}

}  // namespace vz
