// Fighter select: the grid of 32 boxes, one cursor per playing side (two a side in two on two,
// four picks a side in the tournament), random select, a late join, the four old-version boxes,
// the arena choice and the morph choice; the morph-list routines the game flow and the ladder
// call between battles.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kBoxes = 32, kGridBoxes = 28;
constexpr i16 kNoBox = 255;
constexpr u32 kRandomPaths = 33, kNoPath = 27;
constexpr u32 kArenaNames = 31, kSkippedArena = 14;
constexpr u32 kOldBoxes = 4;
constexpr i16 kMorpher = 12;  // the fighter who morphs
constexpr i16 kPickedBright = -60, kMorphDim = -80;

// Ticks.
constexpr i16 kSelectIdle = 2700;  // no input this long: every cursor picks
constexpr u32 kMoveRepeat = 7;     // extra ticks after a move
constexpr u32 kRandomStep = 9;
constexpr u32 kPickSettle = 70;
constexpr u32 kPartnerDelay = 45;  // a side's second cursor after its first pick
constexpr u32 kZoomTicks = 32, kFighterSlideTicks = 30, kOpeningTicks = 10;
constexpr u32 kArenaRepeat = 10, kArenaChosen = 60;
constexpr u32 kFlipTicks = 6;
constexpr u32 kTitleTicks = 300;

// Process ids.
constexpr u16 kCursorId = 0x3B;  // cursors, join watchers, morph cursors
constexpr u16 kBlinkId1 = 0x31;  // .. 0x34: the cursors' blinks
constexpr u16 kAnnouncerId = 0x39, kAnnouncerWaitId = 0x3A;
constexpr u16 kRandomBlinkId = 0x100;
constexpr u16 kFlipIdMorv = 0x2C;      // 0x2C-0x2F
constexpr u16 kSelectScreenId = 0x3C;  // zoom, slide, arena name, dimming, arena choice
constexpr u16 kRandomImageId = 0x5A5, kArenaNameId = 0x801, kArenaImageId = 0x100, kTitleId = 0x100;

// The screen's music and its sound bank.
constexpr u32 kSelectMusic = 0x80000017;
constexpr u32 kSelectSoundBank = 26, kSelectSoundFile = 228;
constexpr u32 kSelectArtFile = 108, kTitleArtFile = 107;

// Switch bits (the words are active low; these are of the inverted word).
constexpr u32 kSwUp = 0x1, kSwDown = 0x2, kSwLeft = 0x4, kSwRight = 0x8, kSwSelect = 0x80,
              kSwStart = 0x100;
constexpr u32 kSwAttack1 = 0x70070, kSwAttack2 = 0x707000;

// The grid's tables (live copies and their defaults are the kernel's: frontend_services.h).
extern const GameArray<i16, kBoxes> box_right_table, box_left_table, box_up_table, box_down_table;
// Random paths: per side, 33 strings of moves ('U', 'D', 'L', 'R'); path 27 is empty.
const char* random_path(u32 side, u32 path);
extern const GameArray<i16, 37> announcer_ticks;
// The stances file's bank table for the host's fighter loader (the select screen, the cast roll).
extern const GameArray<i16, 30> select_bank_table;
const char* arena_name(u32 arena);
constexpr u32 kArenaNameBytes = 32;
extern const GameArray<u8, kArenaNames * kArenaNameBytes>
    arena_name_texts;  // the same, in game memory
// Old-version boxes: box, normal id, old id, state word, flip process id.
struct OldBox {
  u32 box;
  i16 normal, old;
  const GameVar<i16>* state;
  u16 flip_id;
};
const OldBox& old_box(u32 i);
// The face image of character `ch` in box `box` (old versions have faces of their own).
u32 face_image(u32 box, i16 ch);

// Module state.
extern const GameVar<i16> picks_made, f_p1_first_pick, f_p2_first_pick, morph_slots_free,
    f_morph_choice, morph_pick_index, zone_sel_active;
extern const GameArray<i16, 4> morph_id1;              // morph_id1, morph_id2, ... in pick order
extern const GameArray<u32, kBoxes + 7> select_faces;  // face objects in box order, then the frames
constexpr u32 kOpeningObjects = 6;
extern const GameArray<u32, kOpeningObjects>
    select_opening;  // the title panels, then the pedestals

#pragma pack(push, 1)
// A cursor's process (id kCursorId).
struct CursorData : ProcData<CursorData, 96> {
  u32 box;         // 32
  u32 sw;          // 36: address of the side's switch word
  u32 fighter;     // 40: the player's fighter object
  u32 control;     // 44: the fighter's control process, 0 when none
  i16 pick;        // 48: pick index (tournament)
  i16 slot;        // 50: cursor 0-3 (player 1, player 2, player 1's second, player 2's second)
  u32 cursor;      // 52: the cursor object
  i16 path;        // 56: random path walked, -1 none
  i16 step;        // 58
  i16 picks_left;  // 60: morph picks
  i16 count;       // 62: flashes, waits
};
#pragma pack(pop)
VZ_PDATA_AT(CursorData, box, 32);
VZ_PDATA_AT(CursorData, pick, 48);
VZ_PDATA_AT(CursorData, cursor, 52);
VZ_PDATA_AT(CursorData, count, 62);

// 0 the first side (reads `switch`), 1 the second.
inline u32 cursor_side(const CursorData& d) { return static_cast<u32>(d.slot) & 1; }
// The box a move from `box` leads to: 'U', 'D', 'L' or 'R'; kNoBox for none.
i16 box_after(u32 box, char dir);

// The victory scripts by character id the select screen's picked fighters play.
extern const GameArray<u32, 37> victory_table;
VZ_DECLARE(fighter_select);  // jsrp from the game flow
VZ_DECLARE(fighter_select_exit);
VZ_DECLARE(select_cursor);            // rA10 cursor slot
VZ_DECLARE(join_watcher);             // rA10 side
VZ_DECLARE(morph_cursor);             // rA10 side, rA11 picks
VZ_DECLARE(dim_all_possible_morphs);  // jsrp: 40 ticks
// Drelmo's select-screen stance calls this once a pass (rA9 the script, rA13 his process):
// every other pass it turns the script to the alternate tail.
VZ_DECLARE(drelmo_stance_turn);
constexpr u32 kDrelmoStanceWords = 10, kDrelmoTailWord = 5;
u32 drelmo_stance_tail();
VZ_DECLARE(title_screen);  // jsrp: the title picture for 300 ticks
// Plain helpers, exposed for tests.
void rebuild_morph_list();  // avail_morph_list and morph_slots_free from the picks
void select_kinds();

}  // namespace vz
