// The step before every battle: a one-player game goes to the opponent ladder; two players see
// the versus screen (both fighters' large pictures sliding in, the battle counter, the emblems,
// the VS letters) and may enter a six-symbol code in the boxes at the bottom.
#pragma once

#include "content/roster.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kVersusCharacters = roster::kFighters;
constexpr u16 kCodeEntryId = 0x1E, kVersusProcId = 0x100;
constexpr u32 kSlideTicks = 27, kShowTicks = 300, kEndTicks = 2;
constexpr i32 kSlideFrom = 176, kSlideSpeed = 6;
constexpr i32 kPanelX = 100, kPanelY = 211, kBoxStep = 20;
constexpr u32 kMaxBattles = 999;
constexpr i32 kCounterY = 40, kCounterLabelX = 88, kCounterLabelY = 22;

// One u32 per character id: its versus-picture record, 0 for none. A record: i16 left x,
// left y, right x, right y, then words until 0 (1 + palette; 2 + two palettes, the second for
// the right side in a mirror match; else a part's script).
extern const GameArray<u32, kVersusCharacters> versus_pictures;
// Box n's mask over its player's half of the debounced pads (boxes 1-3 player 1, 4-6 player 2).
extern const GameArray<u16, 6> code_box_keys;

// rA2 the address of a switch word -> rA3 -1 while Up is down, else +1.
void setup_direction();
// The symbols a value steps to: -1 becomes 9, 10 becomes 0.
i16 code_box_step(i16 value, i16 step);
// The battle counter's digits (at most 999): count 1 to 3, most significant first.
u32 counter_digits(i32 battles, u32 digits[3]);

// A picture of the versus art at a screen position in list `head` (0: in no list) -> its
// object (0: the pool is empty); a blank one while the art is not loaded.
u32 versus_picture(u32 ref, i32 x, i32 y, i32 z, u32 head);
// Object `o` shows frame `frame` of the versus art.
void versus_show(u32 o, u32 frame);
// A code box shows value v (0..9): its symbol with the symbol's own palette (the word after its
// header); the value is kept in the box's first free field.
void show_code_symbol(u32 box, i16 v);
void build_huge_left();   // rA10 character id: slides in from the left
void build_huge_right();  // ... the mirrored twin from the right
VZ_DECLARE(vz_bat_signal);
VZ_DECLARE(vz_bat_signal_f);
VZ_DECLARE(versus_counter);
VZ_DECLARE(versus_letters);
VZ_DECLARE(versus_code_entry);
VZ_DECLARE(versus_fighters);

}  // namespace vz
