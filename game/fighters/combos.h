// Combos: after a close elbow or knee hits, the fighter's combo tree is followed link by link,
// each link taken with its button (and stick) in a short window after the previous hit. The
// trees are content (content/combo_content.h) laid out in game memory at start-up as
// 14-byte links in groups.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// A link in game memory.
constexpr u32 kLinkWindow = 0, kLinkAni = 2, kLinkButton = 4, kLinkMiss = 6, kLinkStick = 8,
              kLinkNext = 10, kLinkSize = 14;
constexpr u16 kLinkLast = 0x8000, kRoutineLinkWord = 0x1111;
// A next field up to this is a number of ticks (the final sleep), above it an address.
constexpr u32 kMaxFinalSleep = 0x38000;
constexpr u32 kComboStickTests = 8;
// Ticks of a window before its first test; a computer's wait; the pause after a window runs out;
// the pauses after a missed link strike; the rest of an animation's rate.
constexpr u32 kComboQuietTicks = 3, kComboDroneWait = 4, kComboTimeOut = 5, kComboMissPause = 16,
              kComboMissPause2 = 5, kComboRestRate = 4;
// The least difficulty at which the computer follows its trees.
constexpr i16 kComboDroneDiff = 2;
// The combo option's automatic setting.
constexpr i16 kComboAuto = 2;

// The first group after an elbow hit and after a knee hit, by character id (0: none).
extern const GameArray<u32, kCharacters> combo_trees;
extern const GameArray<u32, kCharacters> knee_combo_trees;
// Stick tests 1..8 (entry 0 is test 1): plain calls answering in rC.
extern const GameArray<u32, kComboStickTests> combo_stick_tests;

// rA11 the first group; entered by a jump with the continuation on the process stack.
VZ_DECLARE(combo_engine);
// rA11 group, rA10 the previous link's switch code -> rC = 1 with rA11 the link and rA14 its
// switch code, or rC = 0 with rA11 the group.
void combo_button_test();
// Taking the link or step at rA11: the victim stopped unless airborne, the press words cleared,
// rA10 := its button (the word at `button_field`).
void combo_take(u32 button_field);
// rA9 an animation word -> rA9 the script of that part.
void a9_combo_ani();
inline void a9_combo_ani(u32 word) {
  rA9 = word;
  a9_combo_ani();
}
// The five buttons' press words for the player of rA8: whether `code`'s is set, and how many are
// set leaving out `except`.
bool combo_pressed(u32 code);
u32 combo_presses_besides(u32 except);
// The combo option of the player of rA8 (0 off, 1 on, 2 automatic).
i16 combo_option();
// A link or step word met at run time that names nothing: lock-up 25, naming it.
[[noreturn]] void combo_link_fault(const char* what, u32 at, u32 value);
// rA0 an index into combo_strike_table -> rA0 its row (an index past it is lock-up 25).
void combo_strike_row(u32 at);

// The routine links' targets.
VZ_DECLARE(do_fast_axe_up);
VZ_DECLARE(do_zorrin_dive);

}  // namespace vz
