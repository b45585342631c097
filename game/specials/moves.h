// Special moves recognised from the switch queues. Every press and release reaches the fighter's
// handler through switch_close_jumps / switch_open_jumps; a list handler walks the fighter's move
// rows (scan_move_rows), each row matched against the newest queue entries (stick_look_lr), then
// its condition, then the gate of its action type, which hands the fighter over to the move with
// reaction_exit under it. The rows are content (content/move_content.h), laid out in game
// memory at start-up.
#pragma once

#include "game/kernel/switches.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// ---- move rows ----

// A row in game memory, 44 bytes, packed.
constexpr u32 kRowP1Mask = 0, kRowP2Mask = 4, kRowType = 8, kRowCondition = 10, kRowAction = 14,
              kRowWindow = 18, kRowSeqA = 20, kRowSeqB = 32, kRowSize = 44;
constexpr u32 kSequenceMax = 6;
// A bare sequence: a window word, then sequences A and B (the row from its window on).
constexpr u32 kBareSequenceSize = kRowSize - kRowWindow;

// Every laid-out list, back to back, each ended by a zero word.
const GameSym& move_lists();
// The first row of fighter `ch`'s list for switch `code` (`release`), or 0 when he has none.
u32 move_list(u32 ch, u32 code, bool release);
// The handler tables by switch code (switch_close_jumps, switch_open_jumps) are declared for the
// kernel in game/kernel/fighter_services.h. Laying the rows out resolves their routine names; a
// name that resolves to nothing stops the program, naming fighter, switch, row and field.

// ---- scanning ----

// rA14 = first row of a list; never returns (hands over or ends the switch process).
VZ_DECLARE(scan_move_rows);
// Where a queue match runs: in a special move's switch process (rA13), whose control field names
// the fighter, the sequence turned (B) when the opponent is on his left; or in the fighter's own
// process (a combo's stick test), whose data holds no control field, the sequence taken as given.
enum class MatchIn : u8 { kSwitchProcess, kFighterProcess };
// rA0 / rA1 permitted masks, rA11 a window word then sequences A and B, rA8 the fighter's object,
// rA13 the process of `in` -> rC = 1 on a match. Keeps rA8.
void stick_look_lr(MatchIn in);
// rA0 / rA1 permitted masks -> rZ = 1 when every attack button this player holds is permitted.
void illegal_button_check();
// -> rA2 held attack buttons of the player of rA8, rA3 his six-button mask.
void get_held_buttons();
// -> rA6 the queue's base, rA7 its next-slot pointer, rZ = the pointer is 0 (the queue is empty;
// a pointer outside the ring reads as 0).
void get_bcq_next_pointer();
void get_jcq_next_pointer();
// rA7 one slot back (wrapping from the first slot to the twentieth) -> rA0 the entry, rZ.
void previous_q_entry();

// ---- gates and hand-over ----

constexpr u32 kGateTypes = 8;
extern const GameArray<u32, kGateTypes> move_gate_table;
// Entered by a jump with rA7 = action routine, in the switch process.
VZ_DECLARE(gate_finish_close);
VZ_DECLARE(gate_finish);
VZ_DECLARE(gate_finish_mild);
VZ_DECLARE(gate_standing);
VZ_DECLARE(gate_any_height);
// The gate of action type rA6 (a type above 7 is a lock-up report), with rA7 = action.
Flow gate_of_type(u32 type);
// Inside a switch process: asks `ask` as the fighter (rA13 and rA5 his control process, for
// presses and releases alike), puts the switch process back and answers its rC; false when the
// player has no control process.
bool as_fighter(void (*ask)());
// Hands the fighter of the switch process over to rA7 with reaction_exit under it, ends the
// switch process.
Flow hand_over();
// After a hold: when more than `ticks` passed since this player's stamp in `stamp`, the gate of
// type rA6 with rA7; else `too_short`.
Flow launch_after_hold(const GameArray<i16, 2>& stamp, u32 ticks, Flow too_short);
// The same ending the switch process when the hold was too short (a sucide() given as the
// argument above would end it before the gate runs).
Flow launch_after_hold(const GameArray<i16, 2>& stamp, u32 ticks);
// rA0 / rA1 masks -> rC = the player holds exactly those attack buttons.
void q_buttons_exactly();
// rC = no projectile process of this side (0x700 player 1, 0x800 player 2).
void q_no_zap_proc();

// ---- special set-up (as the fighter's process) ----

VZ_DECLARE(init_special);
VZ_DECLARE(init_special_act);  // rA1 low half = the action word
VZ_DECLARE(air_init_special);

// ---- launch stubs ----

// The dispatchers the stubs jump to (rA0 = row).
VZ_DECLARE(do_body_propell);
VZ_DECLARE(do_zap);
VZ_DECLARE(xerin_morph);  // rA9 = target character
VZ_DECLARE(do_axe_up);
VZ_DECLARE(do_quake);
VZ_DECLARE(do_vae_scream);

// ---- mercy ----

VZ_DECLARE(do_mercy);
void q_loser_waiting();  // -> rC, rA0 the waiting round master

}  // namespace vz
