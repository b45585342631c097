/*
 * Draws the eight-entrant tournament tree, keeps it up for a set time and blinks the lines of the
 * current match. Each row pairs a screen position with the address of an entrant number, either a
 * fixed one for the first round or a winner's slot for the later ones, so one loop draws decided
 * and undecided places alike. The current match's lines go to the second background list and the
 * others to the first. The blinker process then only has to swap that list's head in the display
 * list, without touching the objects.
 */
#include "game/frontend/tournament_tree.h"

#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/flow/game_flow.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/frames.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

// Nonzero shortens the tree's stay on screen to kTreeFastTicks.
const GameVar<i16> df_fastrun{"df_fastrun"};

namespace {

// Offsets from a row's position. Row 0, at (20, 32), has its digit at x 8, its name at x 30 and
// its line starting at (2, 42).
constexpr i32 kNameDx = 10, kDigitDx = -12, kMarkDy = -3, kLineDx = -18, kLineDy = 10;
constexpr i32 kTitleX = 160, kTitleY = 20;

// Entrants 1 to 8 never change, but they are kept in memory so that a row can point at them just
// as it points at a winner.
const GameArray<i16, 8> tree_entrants{"tree_entrants", [](u32 a) {
                                        for (u32 i = 0; i < 8; ++i)
                                          wr16(a + 2 * i, static_cast<u16>(i + 1));
                                      }};
// "1" to "8", two bytes each.
const GameArray<u8, 16> tree_digits{"tree_digits", [](u32 a) {
                                      for (u32 i = 0; i < 8; ++i) {
                                        // Each digit is a string with its own terminator, so the
                                        // text for entrant n is at 2 * (n - 1).
                                        wr8(a + 2 * i, static_cast<u8>('1' + i));
                                        wr8(a + 2 * i + 1, 0);
                                      }
                                    }};
const GameString s_tree_unknown{"s_tree_unknown", "  ? ? ? ? ?"};
const GameString s_tree_mark{"s_tree_mark", "_"};
const GameString s_tree_title{"s_tree_title", "QUENARY TOURNAMENT"};

// The tree's display: the first four background lists, the main and the second object lists,
// all on the first plane's camera.
const GameArray<u32, 2 * 6 + 1> tree_dlist{"tree_dlist", [](u32 a) {
                                             const u32 heads[6] = {baklst_addr(1), baklst_addr(2),
                                                                   baklst_addr(3), baklst_addr(4),
                                                                   objlst.addr(),  objlst2.addr()};
                                             // Six pairs of list head and camera, 48 bytes, with
                                             // the closing 0 right after them.
                                             for (u32 i = 0; i < 6; ++i) {
                                               wr32(a + 8 * i, heads[i]);
                                               wr32(a + 8 * i + 4, worldtlx_addr(1));
                                             }
                                             wr32(a + 48, 0);
                                           }};
// An index in words: each list takes two, so word 2 is the head of the second pair.
constexpr u32 kBlinkSlot = 2;  // the second background list's head

// The entrant number row `row` shows, 0 while not decided (also for a number outside 1..8).
u32 row_entrant(u32 row) {
  // The row holds an address, so the number is fetched afresh on each call and a winner shows as
  // soon as it is recorded.
  const i16 n = static_cast<i16>(rd16(rd32(row + 4)));
  return n >= 1 && n <= 8 ? static_cast<u32>(n) : 0;
}

// A filled box of `w` x `h` in colour `colour` at a screen position, in the second object list.
void tree_box(u16 colour, i32 w, i32 h, i32 x, i32 y) {
  make_solid_object(colour, static_cast<u32>(h) << 16 | static_cast<u32>(w));
  // With no object to be had the box is left out and the rest of the tree is still drawn.
  if (!rA8) return;
  DispObj& o = obj(rA8);
  set_obj_x(o, x);
  set_obj_y(o, y);
  set_noscroll();
  insobj2(rA8);
}

}  // namespace

const GameArray<u32, 2 * (kTreeRows + 1)> tree_rows{
    "tree_rows", [](u32 a) {
      struct Row {
        u16 x, y;
      };
      const Row rows[kTreeRows] = {{20, 32},   {20, 56},   {20, 80},  {20, 104},  {20, 128},
                                   {20, 152},  {20, 176},  {20, 200}, {108, 48},  {108, 96},
                                   {108, 144}, {108, 192}, {196, 72}, {196, 168}, {240, 120}};
      for (u32 r = 0; r < kTreeRows; ++r) {
        wr16(a + 8 * r, rows[r].x);
        wr16(a + 8 * r + 2, rows[r].y);
        // The 15 rows are 8 entrants, then 4, 2 and 1 winners by round; row 12, the first of the
        // third round, reads twinners 4.
        wr32(a + 8 * r + 4, r < 8 ? tree_entrants.addr_of(r) : twinners.addr_of(r - 8));
      }
      // The walk stops at a zero first word, which is x and y together, so no real row may stand
      // at (0, 0).
      wr32(a + 8 * kTreeRows, 0);
      wr32(a + 8 * kTreeRows + 4, 0);
    }};

// rA11 walks the rows; rA10 is the match whose rows blink.
VZ_ROUTINE(tournament_tree) {
  VZ_BEGIN(tournament_tree);
  // The caller's registers, popped in reverse order at the end.
  push(rA8);
  push(rA9);
  push(rA10);
  push(rA11);
  host().LoadFluffCode();
  murder_myoinit();
  host().ResetHeap();
  host().ResetDisplaySystem();
  host().ResetCodeBase();
  load_art(0, kTreeArtFile);
  host().LoadText();
  load_background(kTreeBackground);
  set_up_planes(steel_mod());
  dlists.set(tree_dlist.addr());
  display_on();
  // The blinker may have left its marker here when the tree was last shown; without this the
  // current match's lines could start out hidden.
  wr32(tree_dlist.addr_of(kBlinkSlot), baklst_addr(2));
  for (rA11 = tree_rows.addr(); rd32(rA11); rA11 += 8) {
    {
      const i32 x = static_cast<i16>(rd16(rA11)), y = static_cast<i16>(rd16(rA11 + 2));
      // An undecided row gets the question marks alone; a decided one gets the mark, then its
      // digit and name below.
      rA8 = row_entrant(rA11) ? s_tree_mark.addr() : s_tree_unknown.addr();
      rA9 = static_cast<u32>(static_cast<u16>(y + kMarkDy)) << 16 | static_cast<u16>(x);
    }
    VZ_JSRP(a_p7_left);
    if (row_entrant(rA11)) {
      {
        const i32 x = static_cast<i16>(rd16(rA11)), y = static_cast<i16>(rd16(rA11 + 2));
        rA8 = tree_digits.addr_of(2 * (row_entrant(rA11) - 1));
        rA9 = static_cast<u32>(static_cast<u16>(y)) << 16 | static_cast<u16>(x + kDigitDx);
      }
      VZ_JSRP(a_p7_left);
      {
        const i32 x = static_cast<i16>(rd16(rA11)), y = static_cast<i16>(rd16(rA11 + 2));
        const i16 ch = p1_tour.get(row_entrant(rA11) - 1);
        // A fighter id out of range gives no name, and the row keeps just its digit.
        rA8 = ch >= 0 && static_cast<u32>(ch) < kCharacters ? tnames_table.get(static_cast<u32>(ch))
                                                            : 0;
        rA9 = static_cast<u32>(static_cast<u16>(y)) << 16 | static_cast<u16>(x + kNameDx);
      }
      if (rA8) VZ_JSRP(a_p7_left);
    }
    {
      const i32 x = static_cast<i16>(rd16(rA11)), y = static_cast<i16>(rd16(rA11 + 2));
      tree_box(kTreeLineColour, kTreeLineW, 1, x + kLineDx, y + kLineDy);
      // Two neighbouring rows make a match: rows 0 and 1 are match 0, rows 8 and 9 match 4, rows
      // 12 and 13 match 6. Row 14, the overall winner's, gives 7.
      const u32 row = (rA11 - tree_rows.addr()) / 8;
      rA0 = objlst2.addr();
      rA1 = baklst_addr(row / 2 == rA10 ? 2 : 1);
      // Moves the line just made out of the second object list, leaving that list empty for the
      // next row's.
      move_object_list();
    }
  }
  // Drawn after the loop, because a band made earlier would be moved to a background list along
  // with a row's line.
  tree_box(kTreeBandColour, kTreeBandW, kTreeBandH, 0, 0);
  tree_box(kTreeBandColour, kTreeBandW, kTreeBandH, 0, kTreeLowBandY);
  VZ_PRINT(a_p7_centered, s_tree_title.addr(), screen_xy(kTitleX, kTitleY));
  new_process(kTreeBlinkerId, a_tree_blinker);
  VZ_SLEEP(df_fastrun.get() ? kTreeFastTicks : kTreeTicks);
  rA11 = pop();
  rA10 = pop();
  rA9 = pop();
  rA8 = pop();
  VZ_RETS;
}

VZ_ROUTINE(tree_blinker) {
  VZ_BEGIN(tree_blinker);
  for (;;) {
    VZ_SLEEP(kTreeBlinkTicks);
    // Hides the list by putting a marker in place of its head. A 0 would not do, as that is what
    // ends the display list, and the lists after this one would go too.
    wr32(tree_dlist.addr_of(kBlinkSlot), kDlistMarker);
    VZ_SLEEP(kTreeBlinkTicks);
    wr32(tree_dlist.addr_of(kBlinkSlot), baklst_addr(2));
  }
}

}  // namespace vz
