// Finishing moves: the dispatch into a fighter's finishing scripts, the frame every finishing
// move runs in (its kind in f_death, the tone, the darkened arena, the completion), the stage
// finisher and the words the finishing scripts are written in.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

// Kinds of finishing move, as f_death and f_final_act hold them.
enum FinishKind : i16 {
  kFinishNone = 0,
  kFinishGrimtide = 1,
  kFinishStage = 2,
  kFinishFeralux = 3,
  kFinishAmicade = 4,
  kFinishTottlex = 5,
  kFinishRavagix = 6,
  kFinishComplete = -1,
};

// Process ids of the frame: the tone shares the effects' id; the fader and its sky fade one of
// their own; the arena's palette cycles are killed by the fader.
constexpr u16 kToneProcId = 0x100, kFaderProcId = 0x101, kArenaCycleProcId = 0x12;
// The game flow waits this long for a started finishing move to complete.
constexpr u32 kFinishContractTicks = 512;

// The first and second finishing script of each fighter, by character id.
extern const GameArray<u32, 37> grimtide_1_table;
extern const GameArray<u32, 37> grimtide_2_table;

// What a row without a script of its own runs: the fighter stands, no kind is recorded.
VZ_DECLARE(non_violent_finish);

// The frame (death_blow.cpp).
VZ_DECLARE(grimtide_start);       // jsrp: the prologue of every first-table script
VZ_DECLARE(ravagix_start_pause);  // plain call: init_death_blow with kind 6
// Plain call, rA1 the kind. Violence off: nothing recorded, rC = 1 and the caller parks its
// process for good; else rC = 0.
VZ_DECLARE(init_death_blow);
VZ_DECLARE(make_db_tone);      // process, id 0x100
VZ_DECLARE(death_blow_fader);  // process, id 0x101
void sans_repell_for_good();
// The match has a third or fourth fighter (their art is loaded for the finishing move).
bool third_or_fourth_fighter();
// The tone's request word on the current arena.
u32 death_blow_tone();

// Words of the finishing scripts (script_words.cpp); plain calls on the current process.
VZ_DECLARE(his_death_scream);
void make_him_invisible();
void center_around_him();
void make_him_face_me();
// rA8 a piece cut from the victim, rA10 the victim's object: the piece's palette by his row and
// the palette he wears.
VZ_DECLARE(cutup_correct_pal);
// The victim onto the winner's animation points, facing him, moved by rA0, rA1.
void his_face_and_place();
// How move_multi leaves the argument registers it loads.
enum class ArgRegs : u8 { kRestored, kLeft };
// rA8, a multipart object, moved by dx (forward for its facing) and dy. rA0, rA1 get their
// values back, or with kLeft keep dx, dy as a bare multi_adjust_xy leaves them.
void move_multi(i32 dx, i32 dy, ArgRegs regs = ArgRegs::kRestored);
// The running finishing move is over (death_blow_complete: f_death becomes -1).
void finish_complete();

// Victim routines (victims.cpp), handed to the loser with takeover_him: the spin in the
// winner's art that ends with the victim gone.
VZ_DECLARE(hair_spun);
VZ_DECLARE(fem_ninja_spun);
// The victim's scream, then his electrocution loop for as long as the winner lets it run.
VZ_DECLARE(r_electrocuted);

// The script of frames of character `ch`'s own bank that shows him as finishing look `look`
// (content::grimtides::Look), for the moves that pick their victim's frames in code.
u32 victim_look_script(u32 ch, int look);
// The same look's first frame shown once on the object in rA8.
void show_victim_look(int look);
// The script that shows character `ch` as a finishing move that changes his shape has him
// (content::grimtides::Shown, given by its slot and look): that slot of his first table, or that
// look; 0 when his table has no such slot.
u32 victim_shown_script(u32 ch, int slot, int look);

}  // namespace vz
