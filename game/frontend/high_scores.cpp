/*
 * Keeps the winning-streak table in game memory and runs the screens around it. streak_check
 * chooses at most one player whose streak beats a row and hands his number in rA10 and his streak
 * in rA11 to enter_initials. That routine starts initials_entry as a process of its own, watches
 * its InitialsData until three letters stand or time runs out, then stores the row and its
 * checksum. print_rankings follows, so the new row is already in the list it shows. Values that
 * must last over a sleep are kept in the rA registers or in process data, so helpers called in
 * between save and restore the registers.
 */
#include "game/frontend/high_scores.h"

#include "content/kernel_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/fades.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace sc = content::streaks;

const GameArray<u8, sc::kStoredBytes> hstd_table{"hstd_table", [](u32 a) {
                                                   constexpr sc::Table t = sc::factory_table();
                                                   for (u32 i = 0; i < sc::kStoredBytes; ++i)
                                                     wr8(a + i, t[i]);
                                                 }};

const GameArray<u16, sc::kGradColours> red_grad_pal{"red_grad_pal", [](u32 a) {
                                                      constexpr auto p = sc::red_grad_pal();
                                                      for (u32 i = 0; i < sc::kGradColours; ++i)
                                                        wr16(a + 2 * i, p[i]);
                                                    }};

namespace {

// The text routines take addresses in game memory, so each string has a copy there.
const GameString s_heading_p1{"s_streak_heading_p1", sc::kStreakHeading[0].data()};
const GameString s_heading_p2{"s_streak_heading_p2", sc::kStreakHeading[1].data()};
const GameString s_enter_initials{"s_enter_initials", sc::kEnterInitials.data()};
const GameString s_grid_cells{"s_grid_cells", sc::kGridCells.data()};
const GameString s_rankings_title{"s_rankings_title", sc::kRankingsTitle.data()};
const GameString s_rank_format{"s_rank_format", sc::kRankFormat.data()};
const GameString s_initial_format{"s_initial_format", sc::kInitialFormat.data()};
const GameString s_wins_format{"s_wins_format", sc::kWinsFormat.data()};
const GameString s_timeout_initials{"s_timeout_initials", sc::kTimeoutInitials.data()};

// The headings and the title in the 7-point font: in the 15-point one "INCREDIBLE WINNING STREAK"
// and "ULTIMATE WINNING STREAKS" are over 320 pixels wide. The second heading's two lines end above the screen's foot.
constexpr i32 kScreenCentre = 160, kHeadingY = 16, kEnterY = 204, kTitleY = 14;
constexpr i32 kRankX = 20, kInitialX[3] = {81, 94, 107}, kWinsX = 130, kRowsY = 36, kRowStep = 14;
constexpr u32 kCycleFirst = 1, kCycleCount = 2, kCycleTicks = 6;
// One byte each for first colour, count and ticks, from the top: 1, 2 and 6 give 0x01020600.
constexpr u32 kTitleCycle = kCycleFirst << 24 | kCycleCount << 16 | kCycleTicks << 8;
constexpr u32 kBands = 31, kBandW = 384, kBandH = 2, kBandFlags = 0x800C;
constexpr u32 kTopBandY = 0, kBottomBandY = 194, kBandStep = 2;
constexpr u32 kBandColour0 = 0x00000202, kBandColourStep = 0x01010000;
constexpr u32 kStickUp = 1, kStickDown = 2, kStickLeft = 4, kStickRight = 8;
// The players' six buttons in their switch words.
constexpr u32 kEntryButtons[2] = {0x70070, 0x707000};
constexpr u32 kEntryDoneSleep = 64;

// A direct pointer to the table's bytes in game memory, so the content routines change it in
// place.
u8* table_bytes() { return mem.at(hstd_table.addr(), sc::kStoredBytes); }

const GameVar<i16>& wiar_of(u32 player) { return player ? p2_wiar : p1_wiar; }

// The registers are put back because callers hold the player, the streak and process addresses in
// them.
void colour_id(u16 id, i16 pal) {
  RegisterFile saved = regs_save();
  color_oid(id, static_cast<u32>(pal));
  regs_load(saved);
}

// Cells run row by row: cell 26 is column 8, row 2, so x = 53 + 8 * 26 = 261 and y = 80 + 2 * 27 =
// 134.
i32 cell_x(u32 cell) { return kGridX + kGridStepX * static_cast<i32>(cell % kGridColumns); }
i32 cell_y(u32 cell) { return kGridY + kGridStepY * static_cast<i32>(cell / kGridColumns); }

void print_grid() {
  for (u32 c = 0; c < kGridCells; ++c) {
    // The character goes in as the format's argument. Each cell has an object id of its own so
    // that show_cursor can recolour one letter without printing the grid again.
    pf_ram.set(0, rd8(s_grid_cells.addr() + c));
    print_at(zr15font.addr(), kAlignCentre, static_cast<u16>(kGridCellId + c),
             s_initial_format.addr(), cell_x(c), cell_y(c));
  }
}

// The cursor's cell moved by the stick `dir` (one direction bit), if the grid goes that far.
i16 moved_cell(i16 cell, u32 dir) {
  const i32 col = cell % static_cast<i32>(kGridColumns),
            row = cell / static_cast<i32>(kGridColumns);
  // The directions are tested in this order, so with several held, up wins over down and both win
  // over left and right. A blocked move answers the cell unchanged: up with left in the top row
  // stays put.
  if (dir & kStickUp) return row > 0 ? static_cast<i16>(cell - kGridColumns) : cell;
  if (dir & kStickDown)
    return row + 1 < static_cast<i32>(kGridRows) ? static_cast<i16>(cell + kGridColumns) : cell;
  if (dir & kStickLeft) return col > 0 ? static_cast<i16>(cell - 1) : cell;
  if (dir & kStickRight)
    return col + 1 < static_cast<i32>(kGridColumns) ? static_cast<i16>(cell + 1) : cell;
  return cell;
}

void show_cursor(i16 from, i16 to) {
  // The old cell is coloured first. When both are the same cell, as at a grid edge or on the first
  // show, the cursor's palette must be the last one set.
  colour_id(static_cast<u16>(kGridCellId + from), kGridPal);
  colour_id(static_cast<u16>(kGridCellId + to), kCursorPal);
}

// One tick of the cursor: the stick moves it (at once, then every 8 ticks while held); a button
// chooses its cell. Answers true when a letter was chosen or taken back.
bool entry_tick(InitialsData& d) {
  // The switch word is active low, so the inverted word has a 1 for each control held.
  const u32 held = ~rd32(d.switches);
  const u32 dir = held & (kStickUp | kStickDown | kStickLeft | kStickRight);
  bool move = false;
  if (!dir) {
    // Letting go clears the count, so the next push moves at once. A push on tick 1 sets it to 8;
    // it reaches 0 again on tick 9, the second move. Changing direction without letting go keeps
    // the count running.
    d.repeat = 0;
  } else if (d.repeat == 0 || --d.repeat == 0) {
    move = true;
    d.repeat = static_cast<i16>(kStickRepeatTicks);
  }
  if (move) {
    const i16 to = moved_cell(d.cell, dir);
    show_cursor(d.cell, to);
    d.cell = to;
  }
  // The move has already been made, so a stick and a button in the same tick choose the new cell.
  if (!(held & d.buttons)) return false;
  if (d.cell == static_cast<i16>(kBackCell)) {
    if (d.slot == 0) return false;  // nothing to take back: the press is ignored
    triple_sound(snd::kEntryBack);
    // The slot steps back before the object is removed: slot is the next free place, and the
    // letter to erase stands one before it.
    --d.slot;
    RegisterFile saved = regs_save();
    kilobj2(kSlotId + d.slot, 0xFFFF);
    regs_load(saved);
    return true;
  }
  // The index stays below 3 because initials_entry stops calling once slot reaches 3. Cells 0 to
  // 25 are stored as they are, which is the letter minus 'A'.
  d.letters[d.slot] = static_cast<u8>(d.cell);
  pf_ram.set(0, 'A' + static_cast<u32>(d.cell));
  print_at(zr15font.addr(), kAlignLeft, static_cast<u16>(kSlotId + d.slot), s_initial_format.addr(),
           kSlotX[d.slot], kSlotY);
  ++d.slot;
  return true;
}

bool is_active(u32 p) {
  // Compares addresses along the active list and never reads through p, which may belong to a
  // process that has ended.
  for (u32 q = active.get(); q; q = proc(q).plink)
    if (q == p) return true;
  return false;
}

// The kernel's streak test for one player: his streak, when it earns a row -> rA11, rC 1.
bool earns_row(u32 player) {
  // does_a0_cut_it leaves rA0 as it was, so the streak can be copied from it afterwards. rA11 is
  // set even when the answer is false.
  rA0 = static_cast<u16>(wiar_of(player).get());
  does_a0_cut_it();
  rA11 = rA0;
  return rC != 0;
}

}  // namespace

void does_a0_cut_it() {
  // The comparison is strict: a streak equal to the lowest row does not earn a place, and a streak
  // of 0 can never pass.
  const u16 streak = static_cast<u16>(rA0);
  rC = 0;
  for (u32 r = 0; r < sc::kRows; ++r)
    if (sc::wins_of(table_bytes(), r) < streak) rC = 1;
}

void insert_hstd_row() {
  const u8 initials[sc::kInitials] = {static_cast<u8>(rA0), static_cast<u8>(rA1),
                                      static_cast<u8>(rA2)};
  // The stored checksum no longer matches the rows after this. Call write_hstd_checksum once the
  // rows are in, or check_hstd_cmos can take the table for damaged and replace it with the
  // defaults.
  sc::insert_row(table_bytes(), initials, static_cast<u16>(rA3), rA4);
}

void write_hstd_checksum() { sc::write_checksum(table_bytes()); }

void check_hstd_cmos() {
  if (sc::checksum(table_bytes()) != sc::stored_checksum(table_bytes())) fs_inits();
}

void fs_inits() {
  u8* t = table_bytes();
  // The old rows are cleared first, as the defaults go in by order of wins and a leftover row
  // could otherwise stand above them.
  for (u32 i = 0; i < sc::kTableBytes; ++i) t[i] = 0;
  RegisterFile saved = regs_save();
  for (const sc::DefaultRow& d : sc::kDefaultRows) {
    insert_hstd_row(static_cast<u8>(d.initials[0] - 'A'), static_cast<u8>(d.initials[1] - 'A'), static_cast<u8>(d.initials[2] - 'A'), d.wins, 0);
  }
  regs_load(saved);
  write_hstd_checksum();
}

VZ_ROUTINE(do_the_grad_thang) {
  VZ_BEGIN(do_the_grad_thang);
  getfpal();
  VZ_SLEEP(2);
  // The band requests draw nothing on this platform: the backdrop is the sky colour.
  for (u32 b = 0; b < kBands; ++b) {
    // Sizes and positions are packed with the vertical value in the high half. The colour rises by
    // one step a band, from 0x00000202 at y 0 to 0x1E1E0202 at y 60.
    dman(kBandColour0 + kBandColourStep * b, kBandH << 16 | kBandW, (kTopBandY + kBandStep * b) << 16, 0, kBandFlags);
  }
  // One band more than at the top, with the colours running back down: 0x1F1F0202 at y 194 to
  // 0x00000202 at y 256.
  for (u32 b = 0; b <= kBands; ++b) {
    dman(kBandColour0 + kBandColourStep * (kBands - b), kBandH << 16 | kBandW, (kBottomBandY + kBandStep * b) << 16, 0, kBandFlags);
  }
  VZ_SLEEP(4);
  VZ_RETS;
}

VZ_ROUTINE(initials_entry) {
  VZ_BEGIN(initials_entry);
  while (pdata<InitialsData>(rA13).slot < sc::kInitials) {
    // Each letter starts with every button let go.
    while (~rd32(pdata<InitialsData>(rA13).switches) & pdata<InitialsData>(rA13).buttons)
      VZ_SLEEP(1);
    pdata<InitialsData>(rA13).repeat = 0;
    while (!entry_tick(pdata<InitialsData>(rA13))) VZ_SLEEP(1);
  }
  // The process stays alive when done, because enter_initials still has to read the letters from
  // its data and then ends it.
  for (;;) VZ_SLEEP(kEntryDoneSleep);
}

// rA8 the entry process, rA9 the checks left, rA10 the player, rA11 his streak.
VZ_ROUTINE(enter_initials) {
  VZ_BEGIN(enter_initials);
  send_request(kInitialsMusic);
  gstate.set(kStateInitials);
  dont_show_scores();
  f_auto_erase.set(1);
  murder_myoinit();
  VZ_SLEEP(2);
  screen_loads(false);
  bogus_dlist();
  display_on();
  irqskye.set(0);
  VZ_SLEEP(3);
  VZ_DO_THE_GRAD_THANG(red_grad_pal.addr());
  rA1 = zr7font.addr();
  rA3 = kAlignCentre;
  rA4 = kTextId;
  rA6 = 0;
  VZ_PRINT(a_printf_text, (rA10 ? s_heading_p2 : s_heading_p1).addr(),
           screen_xy(kScreenCentre, kHeadingY));
  VZ_PRINT(a_printf_text, s_enter_initials.addr(), screen_xy(kScreenCentre, kEnterY));
  print_grid();
  show_cursor(0, 0);
  new_process(kInitialsEntryId, a_initials_entry);
  rA8 = rA0;
  // rA8 is 0 when no process could be made; the wait below is then skipped and the timeout
  // initials are stored. The fields are filled with no sleep in between, since the entry process
  // depends on them from its first pass.
  if (rA8) {
    InitialsData& d = pdata<InitialsData>(rA8);
    d.player = static_cast<i16>(rA10);
    d.streak = rA11;
    d.letters[0] = d.letters[1] = d.letters[2] = 0;
    d.slot = 0;
    d.buttons = kEntryButtons[rA10 & 1];
    d.switches = rA10 ? switch2.addr() : switch_word.addr();
    d.cell = 0;
    d.repeat = 0;
  }
  // 640 checks of 2 ticks give the player at most 1280 ticks.
  for (rA9 = kInitialsChecks; rA9 > 0 && rA8; --rA9) {
    VZ_SLEEP(kInitialsCheckTicks);
    if (pdata<InitialsData>(rA8).slot >= sc::kInitials) break;
  }
  {
    // A partial entry is not kept: with two letters chosen when time runs out, all three stored
    // initials come from the timeout string.
    const bool done = rA8 && pdata<InitialsData>(rA8).slot >= sc::kInitials;
    u8 letters[sc::kInitials];
    for (u32 i = 0; i < sc::kInitials; ++i)
      letters[i] = done ? pdata<InitialsData>(rA8).letters[i]
                        : static_cast<u8>(rd8(s_timeout_initials.addr() + i) - 'A');
    if (rA8 && is_active(rA8)) {
      kill(rA8);
    }
    insert_hstd_row(letters[0], letters[1], letters[2], static_cast<u16>(rA11), 0);
    write_hstd_checksum();
    // The streak has been turned into a row, so it is cleared and cannot earn a second one at the
    // next check.
    wiar_of(rA10 & 1).set(0);
    noflip.set(0);
    murder_myoinit();
  }
  VZ_RETS;
}

// rA8 the title's colour cycle.
VZ_ROUTINE(print_rankings) {
  VZ_BEGIN(print_rankings);
  murder_myoinit();
  display_on();
  screen_loads(false);
  load_background(kLadderBackground);
  set_up_planes(vs_mod());
  VZ_SLEEP(4);
  grab_screen();
  print_at(zr7font.addr(), kAlignCentre, kRankingsId, s_rankings_title.addr(), kScreenCentre,
           kTitleY);
  colour_id(kRankingsId, kTitlePal);
  rA10 = content::kTextBank << 16 | static_cast<u16>(kTitlePal);
  rA11 = kTitleCycle;
  new_process(kRankingsCyclerId, a_cycle_forward);
  rA8 = rA0;
  // The layout is given to this record itself, as its id is shared with attract mode.
  if (rA8) use_layout<PalCycleData>(rA8);
  for (u32 r = 0; r < sc::kRows; ++r) {
    const u8* row = table_bytes() + r * sc::kRowBytes;
    const i32 y = kRowsY + kRowStep * static_cast<i32>(r);
    // All the texts of a row share one id, 0x802 for the first to 0x810 for the fifteenth, so one
    // colour_id call colours the whole row.
    const u16 id = static_cast<u16>(kRankingsId + 1 + r);
    pf_ram.set(0, r + 1);
    print_at(zr7font.addr(), kAlignLeft, id, s_rank_format.addr(), kRankX, y);
    for (u32 i = 0; i < sc::kInitials; ++i) {
      // A damaged row's initial outside A-Z shows as '?', not as whatever code it wraps to.
      pf_ram.set(0, row[i] < sc::kLetters ? row[i] + 'A' : static_cast<u32>(sc::kUnknownInitial));
      print_at(zr7font.addr(), kAlignLeft, id, s_initial_format.addr(), kInitialX[i], y);
    }
    pf_ram.set(0, sc::wins_of(table_bytes(), r));
    print_at(zr7font.addr(), kAlignLeft, id, s_wins_format.addr(), kWinsX, y);
    colour_id(id, kRankPals[r == 0 ? 0 : r < 10 ? 1 : 2]);
  }
  rA0 = all_palettes.addr();
  fadein();
  send_request(kRankingsMusic);
  VZ_SLEEP(kRankingsTicks);
  // The cycle is ended by its own record, never by its id: attract mode and its demonstration
  // fight run under the same id.
  if (rA8 && is_active(rA8) && proc(rA8).procid == static_cast<i16>(kRankingsCyclerId)) {
    // The cycler may have ended during the long sleep and its record may serve another process by
    // now, hence the tests of both the active list and the id.
    kill(rA8);
  }
  VZ_RETS;
}

VZ_ROUTINE(streak_check) {
  VZ_BEGIN(streak_check);
  if (p1_state.get() == kPlayerOut || p2_state.get() == kPlayerOut) VZ_RETS;
  // 2 stands for nobody.
  rA10 = 2;
  // A player still in while the other may continue is not tested yet. Player 1 comes first, and
  // player 2 is not tested once he qualifies, so rA11 holds the streak of the player in rA10.
  if (!(p1_state.get() == kPlayerIn && p2_state.get() == kPlayerMayContinue) && earns_row(0))
    rA10 = 0;
  else if (!(p2_state.get() == kPlayerIn && p1_state.get() == kPlayerMayContinue) && earns_row(1))
    rA10 = 1;
  if (rA10 == 2) VZ_RETS;
  VZ_JSRP(a_enter_initials);
  VZ_JSRP(a_print_rankings);
  VZ_RETS;
}

// Ties the entry process's id to the layout of its data.
void high_scores_kinds() { declare_kind<InitialsData>(kInitialsEntryId); }

}  // namespace vz
