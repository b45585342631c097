// The effect table and create_fx.
#include "game/kernel/fx_table.h"

#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/shake.h"
#include "host/machine/regs.h"

namespace vz {

// An effect number is simply a position in this list, so a row that is added, removed or moved in
// the middle renumbers each effect behind it and every caller that asks by number gets a different
// one. New effects belong at the end, together with a larger kFxRows. Rows 7 and 19 hold 0 to keep
// the later numbers in place, and create_fx answers 0 for them.
const GameArray<u32, kFxRows> fx_table{"fx_table", [](u32 a) {
                                         // The size is given, so a list longer than kFxRows does
                                         // not compile, but a shorter one does: the missing rows
                                         // at the end become 0 and start nothing. The numbers
                                         // beside the rows are only comments and have to be kept
                                         // in step by hand. Rows 6 and 53 name routines that
                                         // fx_table.h does not declare; their declarations come in
                                         // through the other includes.
                                         const u32 rows[kFxRows] = {
                                             a_fx_glob_burst.address(),              // 0
                                             a_trail_proc.address(),                 // 1
                                             a_fx_debris_blast.address(),            // 2
                                             a_freeze_blast.address(),               // 3
                                             a_fx_spark.address(),                   // 4
                                             a_fx_small_explosion.address(),         // 5
                                             a_fx_scream_shake.address(),            // 6
                                             0,                                      // 7
                                             a_fx_proj_explosion.address(),          // 8
                                             a_fx_proj_fizzle.address(),             // 9
                                             a_fx_proj_ground_hit.address(),         // 10
                                             a_fx_title_word_a.address(),            // 11
                                             a_fx_rubble.address(),                  // 12
                                             a_fx_combo.address(),                   // 13
                                             a_fx_uppercut_sound.address(),          // 14
                                             a_fx_spark_low.address(),               // 15
                                             a_fx_placed_explosion.address(),        // 16
                                             a_fx_title_word_b.address(),            // 17
                                             a_fx_title_word_c.address(),            // 18
                                             0,                                      // 19
                                             a_fx_puff_stream.address(),             // 20
                                             a_fx_body_explosion.address(),          // 21
                                             a_fx_finish_title_12.address(),         // 22
                                             a_fx_delayed_peek.address(),            // 23
                                             a_fx_late_body_explosion.address(),     // 24
                                             a_skinny_blood.address(),               // 25
                                             a_fx_body_shatter.address(),            // 26
                                             a_fx_bloody_explosion.address(),        // 27
                                             a_fx_finish_title_3.address(),          // 28
                                             a_fx_mercy.address(),                   // 29
                                             a_fx_ground_explosion.address(),        // 30
                                             a_fx_smoke_cloak.address(),             // 31
                                             a_fx_splat_column.address(),            // 32
                                             a_fx_splat_row_high.address(),          // 33
                                             a_fx_double_explosion.address(),        // 34
                                             a_fx_splat_pair.address(),              // 35
                                             a_fx_double_stab_burst.address(),       // 36
                                             a_fx_spinning_burst.address(),          // 37
                                             a_fx_explosion_flash.address(),         // 38
                                             a_fx_warning_label.address(),           // 39
                                             a_fx_splat_row.address(),               // 40
                                             a_fx_background_burst.address(),        // 41
                                             a_fx_finish_title_4.address(),          // 42
                                             a_fx_finish_title_5.address(),          // 43
                                             a_fx_low_burst.address(),               // 44
                                             a_fx_scatter_burst.address(),           // 45
                                             a_fx_small_scatter.address(),           // 46
                                             a_spit_glob.address(),                  // 47
                                             a_fx_puff_cloud.address(),              // 48
                                             a_fx_body_parts.address(),              // 49
                                             a_fx_throw_praise.address(),            // 50
                                             a_fx_sinking_explosion.address(),       // 51
                                             a_fx_lava_kesh.address(),               // 52
                                             a_fx_bw_flash.address(),                // 53
                                             a_fx_puff_rounds.address(),             // 54
                                             a_fx_random_cry.address(),              // 55
                                             a_fx_single_splat.address(),            // 56
                                             a_fx_glob_rain.address(),               // 57
                                             a_fx_aggressor_trail.address(),         // 58
                                             a_fx_form_copy.address(),               // 59
                                             a_fx_finish_title_6.address(),          // 60
                                             a_fx_back_splats.address(),             // 61
                                             a_fx_spark_ring.address(),              // 62
                                             a_fx_blood_fountain.address(),          // 63
                                             a_fx_quiet_ground_explosion.address(),  // 64
                                         };
                                         // Each row takes one 32-bit word of game memory: row 0
                                         // lies at a, row 13 at a + 52 and the last, row 64, at a
                                         // + 256.
                                         for (u32 i = 0; i < kFxRows; ++i) wr32(a + 4 * i, rows[i]);
                                       }};

// Turns the number in rA0 into a routine address and starts a process on it. The bound is tested
// before the table is read: 64 reads the last row, while 65 gives 0 without touching memory behind
// the table. The comparison is unsigned, so a negative number seen as a u32 is out of range too.
void create_fx() {
  // A number past the table starts nothing, as an empty row does.
  u32 start = rA0 < kFxRows ? fx_table.get(rA0) : 0;
  // An empty row and a number out of range meet here and look the same to the caller. rA0 still
  // holds the effect number at this point, so it must be cleared, or the caller would take that
  // number for a process.
  if (!start) {
    rA0 = 0;
    return;
  }
  // The caller gets rA1 and rA7 back whatever the start of the process does to them. rA0 must stay
  // out of this list, since restoring it would overwrite the answer with the effect number.
  KeepRegs keep{rA1, rA7};
  // Effects share one process id, so the id alone does not tell which effect a process runs; only
  // the start routine differs.
  new_process(kFxId, start);
}

// For callers that still need their rA0 and do not care whether the effect started: the answer is
// lost when the register is restored, so a full pool or an empty row goes unnoticed. Use
// create_fx(n) when the new process is needed.
void create_fx_of(u32 n) {
  // This has to come before the call, because create_fx(n) loads n into rA0 first and then leaves
  // its answer there.
  KeepRegs keep{rA0};
  create_fx(n);
}

}  // namespace vz
