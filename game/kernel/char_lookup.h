// Per-character lookups: tables with one entry per character id (0..36) of the current object
// rA8, computed jumps through them and through index tables, the kernel's per-character data
// tables, and the one-line routines fighters' animation scripts call.
//
// The game's in-line jump and value tables (the words that stand right after a call) are
// explicit table arguments here: a table is a GameArray in game memory.
#pragma once

#include "content/body_content.h"
#include "content/roster.h"
#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kCharShapeShifter = 12;
inline bool is_boss_char(i32 ch) {
  return ch == roster::drelmo || ch == roster::vetra_orrug || ch == roster::wepuru ||
         ch == roster::vorth;
}

// Lookups by the character id of rA8.
void get_char_long();  // rA0 table of u32 -> rA0 entry, rA1 table, rZ entry is 0
inline void get_char_long(u32 table) {
  rA0 = table;
  get_char_long();
}
void get_char_word();  // rA0 table of i16 -> rA0 entry (sign-extended), rA1 its address, rN, rZ
void ochar_call();     // rA0 table of routines: plain call of the entry (0: nothing)
[[noreturn]] void ochar_jump();  // rA0 table of routines: continue at the entry
[[noreturn]] inline void ochar_jump(u32 table) {
  rA0 = table;
  ochar_jump();
}
void boss_pick_ani();  // rA9 packed: high half for a boss, low half for anyone else
// Entry rA0 of `table`, or entry 0 when rA0 > rA1 (unsigned). The caller continues there:
// `return long_jump(table);`.
Flow long_jump(u32 table);
// rA0 := value rA0 of `table` (u32 values), entry 0 when rA0 > rA1 (unsigned).
void long_pick_a0(u32 table);
// Plain call of `routine` only in mode of play 1.
void mode_1_calla(u32 routine);
void get_ochar_stance1();  // -> rA0
void play_name();          // rA0 character id

// Data tables by character id (0 = the character has none), filled at start-up from the body
// content (content/body_content.h): the broken-back frame reference, and pointers to the
// stance, morph, cut-up (a zero-ended list of four pieces), half-body (two), ripped, stretched,
// sucked-in and floating scripts, whose frames are the fighter's own bank's.
extern const GameArray<u32, kCharacters> ochar_broken_bax_by_morv;
extern const GameArray<u32, kCharacters> ochar_fake_stances;
extern const GameArray<u32, kCharacters> morph_animations;
extern const GameArray<i16, kCharacters> play_name_sounds;
extern const GameArray<u32, kCharacters> ochar_cutups;
extern const GameArray<u32, kCharacters> ochar_half_bodies;
extern const GameArray<u32, kCharacters> ochar_ripped_anis;
extern const GameArray<u32, kCharacters> ochar_stretch_animations;
extern const GameArray<u32, kCharacters> ochar_sucked_animations;
extern const GameArray<u32, kCharacters> ochar_floaters;
// The script of character `ch` in one of the tables above (0: none), where its table points.
u32 ochar_script(content::bodies::Table t, u32 ch);

// Routines of fighters' animation scripts (script call command).
VZ_DECLARE(zorrin_getup_sound);
VZ_DECLARE(tyvask_vic_sound);
VZ_DECLARE(topboot_correct_pal);
VZ_DECLARE(ind_rog_axe_pal);
VZ_DECLARE(ind_rog_zap_pal);
VZ_DECLARE(ind_rog_zap_pal2);
VZ_DECLARE(quilla_zap_pal);
VZ_DECLARE(drelmo_leg_stance);
VZ_DECLARE(air_dragon);
VZ_DECLARE(lower_dragon);
constexpr u32 kQuillaZapFrame = 0x82000928;

}  // namespace vz
