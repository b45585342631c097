// The winning-streak table: fifteen rows (three initials, wins, a count) kept in order of wins
// with a byte-sum checksum in game memory, its factory rows, the test whether a streak earns a
// row, the initials entry a player earns with it, the rankings screen and the gradient backdrop
// the post-game screens share. The host keeps the table in a file across runs (its stored form
// is the table's bytes as they lie here); nothing here touches a file.
#pragma once

#include "content/streak_content.h"
#include "game/kernel/frontend_services.h"  // check_hstd_cmos
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// The table: 135 row bytes and the checksum, in their stored form.
extern const GameArray<u8, content::streaks::kStoredBytes> hstd_table;
// The backdrop's palette.
extern const GameArray<u16, content::streaks::kGradColours> red_grad_pal;

constexpr u16 kInitialsEntryId = 0x10;
constexpr u16 kRankingsCyclerId = 0x11;  // the title's colour cycle shares attract mode's id
constexpr u32 kInitialsChecks = 640, kInitialsCheckTicks = 2;
constexpr u32 kStickRepeatTicks = 8;
constexpr u32 kRankingsTicks = 640;
constexpr u32 kGridColumns = 9, kGridRows = 3, kGridCells = kGridColumns * kGridRows;
constexpr u32 kBackCell = 26;
// The screen is 320 pixels wide: the grid and the slots stand centred on it (the grid's left
// column at 53, the slots 19 apart from 120).
constexpr i32 kGridX = 53, kGridY = 80, kGridStepX = 26, kGridStepY = 27;
constexpr i32 kSlotX[3] = {120, 139, 158}, kSlotY = 168;
// Request words of kind 0 (the host plays nothing for them).
constexpr u32 kInitialsMusic = 0x45, kRankingsMusic = 0x33;
// Text palettes: the grid's letters, the cursor's letter, the rankings' title and rows.
constexpr i16 kGridPal = 0x00, kCursorPal = 0x26, kTitlePal = 0x2E;
constexpr i16 kRankPals[3] = {0x01, 0x0D, 0x07};  // the first row, rows 2-10, rows 11-15
// Object ids: the grid's cells from kGridCellId, the chosen letters from kSlotId.
constexpr u16 kGridCellId = 0x840, kSlotId = 0x860, kRankingsId = 0x801;

#pragma pack(push, 1)
// The initials entry's process (id 0x10): who enters, his streak, his letters so far and the
// controls it reads.
struct InitialsData : ProcData<InitialsData, 64> {
  i16 player;     // 32: 0 player 1, 1 player 2
  u32 streak;     // 34
  u8 letters[3];  // 38: each the letter minus 'A'
  u8 slot;        // 41: letters chosen, 3 when done
  u32 buttons;    // 42: the player's six button bits
  u32 switches;   // 46: the address of the player's switch word
  i16 cell;       // 50: the cursor's cell, 0..26
  i16 repeat;     // 52: ticks to the stick's next move while held, 0 when not held
};
#pragma pack(pop)
VZ_PDATA_AT(InitialsData, cell, 50);

// rA0 a streak -> rC 1 when some row has fewer wins (unsigned 16-bit).
void does_a0_cut_it();
// rA0..rA2 initials, rA3 wins, rA4 count: the row goes in (the checksum is not written).
void insert_hstd_row();
inline void insert_hstd_row(u32 first, u32 second, u32 third, u32 wins, u32 count) {
  rA0 = first, rA1 = second, rA2 = third, rA3 = wins, rA4 = count;
  insert_hstd_row();
}
void write_hstd_checksum();
void fs_inits();

// jsrp, rA10 the player (0, 1), rA11 his streak: the initials entry; the row is stored.
VZ_DECLARE(enter_initials);
VZ_DECLARE(initials_entry);  // the entry process
// jsrp: the rankings, 640 ticks.
VZ_DECLARE(print_rankings);
// jsrp, rA0 a palette: the gradient backdrop.
VZ_DECLARE(do_the_grad_thang);
void high_scores_kinds();

}  // namespace vz

// do_the_grad_thang with its palette (rA0) loaded.
#define VZ_DO_THE_GRAD_THANG(palette) VZ_JSRP_WITH(::vz::a_do_the_grad_thang, ::vz::rA0 = (palette))
