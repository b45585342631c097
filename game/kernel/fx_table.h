// Effects: every visual effect that outlives the routine asking for it runs as an effect process
// (id 0x100) started by number through create_fx. The number picks a row of fx_table, the
// routine the new process runs; the process inherits the caller's rA8..rA11 and first runs on the
// next dispatch pass, so the caller may still change its saved rA10 / rA11 in the record.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kFxRows = 65;
extern const GameArray<u32, kFxRows> fx_table;

// rA0 effect number, rA8..rA11 its inputs -> rA0 the new process, or 0 (empty row, number out
// of range, full pool). Does not sleep.
void create_fx();
// create_fx with effect `n` (rA0 holds the answer, as create_fx leaves it).
inline u32 create_fx(u32 n) {
  rA0 = n;
  create_fx();
  return rA0;
}
void create_fx_of(u32 n);  // the same with effect `n`, rA0 kept

// The effects, each a routine of its own (explode.h, trails.h, fx_texts.h, title_word.h, shake.h).
VZ_DECLARE(fx_glob_burst);
VZ_DECLARE(trail_proc);
VZ_DECLARE(fx_debris_blast);
VZ_DECLARE(freeze_blast);
VZ_DECLARE(fx_spark);
VZ_DECLARE(fx_small_explosion);
VZ_DECLARE(fx_proj_explosion);
VZ_DECLARE(fx_proj_fizzle);
VZ_DECLARE(fx_proj_ground_hit);
VZ_DECLARE(fx_title_word_a);
VZ_DECLARE(fx_rubble);
VZ_DECLARE(fx_combo);
VZ_DECLARE(fx_uppercut_sound);
VZ_DECLARE(fx_spark_low);
VZ_DECLARE(fx_placed_explosion);
VZ_DECLARE(fx_title_word_b);
VZ_DECLARE(fx_title_word_c);
VZ_DECLARE(fx_puff_stream);
VZ_DECLARE(fx_body_explosion);
VZ_DECLARE(fx_finish_title_12);
VZ_DECLARE(fx_delayed_peek);
VZ_DECLARE(fx_late_body_explosion);
VZ_DECLARE(skinny_blood);
VZ_DECLARE(fx_body_shatter);
VZ_DECLARE(fx_bloody_explosion);
VZ_DECLARE(fx_finish_title_3);
VZ_DECLARE(fx_mercy);
VZ_DECLARE(fx_ground_explosion);
VZ_DECLARE(fx_smoke_cloak);
VZ_DECLARE(fx_splat_column);
VZ_DECLARE(fx_splat_row_high);
VZ_DECLARE(fx_double_explosion);
VZ_DECLARE(fx_splat_pair);
VZ_DECLARE(fx_double_stab_burst);
VZ_DECLARE(fx_spinning_burst);
VZ_DECLARE(fx_explosion_flash);
VZ_DECLARE(fx_warning_label);
VZ_DECLARE(fx_splat_row);
VZ_DECLARE(fx_background_burst);
VZ_DECLARE(fx_finish_title_4);
VZ_DECLARE(fx_finish_title_5);
VZ_DECLARE(fx_low_burst);
VZ_DECLARE(fx_scatter_burst);
VZ_DECLARE(fx_small_scatter);
VZ_DECLARE(spit_glob);
VZ_DECLARE(fx_puff_cloud);
VZ_DECLARE(fx_body_parts);
VZ_DECLARE(fx_throw_praise);
VZ_DECLARE(fx_sinking_explosion);
VZ_DECLARE(fx_lava_kesh);
VZ_DECLARE(fx_puff_rounds);
VZ_DECLARE(fx_random_cry);
VZ_DECLARE(fx_single_splat);
VZ_DECLARE(fx_glob_rain);
VZ_DECLARE(fx_aggressor_trail);
VZ_DECLARE(fx_form_copy);
VZ_DECLARE(fx_finish_title_6);
VZ_DECLARE(fx_back_splats);
VZ_DECLARE(fx_spark_ring);
VZ_DECLARE(fx_blood_fountain);
VZ_DECLARE(fx_quiet_ground_explosion);

}  // namespace vz
