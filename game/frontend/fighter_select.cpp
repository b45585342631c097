/*
 * Runs the character select screen as a group of cooperating processes, plus the title screen.
 * fighter_select builds the pictures and fighters, starts a cursor or join watcher per side and
 * jumps to fighter_select_exit, which waits on f_selected. Each cursor process keeps its state in
 * CursorData and loops from cursor_choose through fighter_selected, where pick_done counts picks
 * and raises f_selected after the last. The exit then reads the characters off the fighter
 * objects, runs the optional morph and arena choices, and works out which fighter numbers to load.
 * The processes share select_faces, mode_inactive_time and the box tables, and pass arguments in
 * registers.
 */
#include "game/frontend/fighter_select.h"

#include <algorithm>

#include "content/manifest.h"
#include "content/select_content.h"
#include "game/arena/arenas.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/round_end.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace sc = content::select;

VZ_DECLARE(cursor_choose);
VZ_DECLARE(fighter_selected);
VZ_DECLARE(random_select);
VZ_DECLARE(random_blink);
VZ_DECLARE(zoom_proc);
VZ_DECLARE(slide_proc);
VZ_DECLARE(arena_name_proc);
VZ_DECLARE(morph_selected);
VZ_DECLARE(morph_choose);
VZ_DECLARE(cursor_blink);
VZ_DECLARE(select_announcer);
VZ_DECLARE(old_version_flip);
VZ_DECLARE(flash_face);

// Picks finished so far on both sides together. pick_done raises f_selected when this reaches the
// number of active players, 4 in two on two, or 8 when each side picks four.
const GameVar<i16> picks_made{"picks_made"};
// Raised when the first fighter of a side is picked; the partner cursors (slots 2 and 3) wait on
// them before taking input.
const GameVar<i16> f_p1_first_pick{"f_p1_first_pick"}, f_p2_first_pick{"f_p2_first_pick"};
// Fighter numbers that can still be loaded, shared by both morph cursors; the morph choice ends
// when it reaches 0. f_morph_choice is 1 while that choice runs and makes old_flips leave out the
// fighter and its effects.
const GameVar<i16> morph_slots_free{"morph_slots_free"}, f_morph_choice{"f_morph_choice"};
// morph_pick_index grows by 2 per morph pick, so half of it indexes morph_id1. zone_sel_active is
// 0, or the side plus one that asked for the arena choice, whose pad then steers it.
const GameVar<i16> morph_pick_index{"morph_pick_index"}, zone_sel_active{"zone_sel_active"};
const GameArray<i16, 4> morph_id1{"morph_id1"};
// Object handles: the boxes' faces by box number, then from kBoxes on the box frames. A 0 means no
// object, and users skip it.
const GameArray<u32, kBoxes + 7> select_faces{"select_faces"};
// The title panels' objects first, then from sc::kPanels on the pedestals'.
const GameArray<u32, kOpeningObjects> select_opening{"select_opening"};

// The bank table copied into game memory as 16-bit words, because LoadFighter is handed its
// address in rA2.
const GameArray<i16, data::manifest::kBankTableSize> select_bank_table{
    "select_bank_table", [](u32 a) {
      for (u32 b = 0; b < data::manifest::kBankTableSize; ++b)
        wr16(a + 2 * b, static_cast<u16>(data::manifest::kDatTable[b]));
    }};

namespace {

constexpr i32 kFaceZ = 75, kCursorZ = 76, kRandomZ = 81, kArenaZ = 100;
constexpr i32 kBackdropZ = 74, kPedestalZ = 77, kPanelZ = 90;
constexpr u32 kShrinkStep = 0x10;
constexpr i32 kGround = 247;
constexpr i32 kZoomX = 160, kZoomY = 110;
// The zoom takes 32 ticks at this step, from scale 8 to 256.
constexpr u32 kZoomStep = 8, kSlideStep = 4;
constexpr u32 kFlashes = 7, kFlashOn = 4, kFlashOff = 2;
constexpr i16 kFlashBright = 80, kFlashDim = 30;
constexpr u32 kBlinkTicks = 5, kRandomBlinkTicks = 4;
constexpr i16 kRandomPal = 0x2B, kArenaNamePal = 0x2B;
constexpr u32 kArenaNameAt = 217u << 16 | 160;
constexpr u32 kDimTicks = 40;
constexpr i16 kDimStep = 2;
constexpr u32 kFxCursorStart = 0x1F, kFxFlip = 0x37, kFxFlipFighter = 0x40;
constexpr u16 kShakeId = 0x10D;
constexpr u32 kPadLeft = 0x8000, kPadRight = 0x2000, kPadFace = 0xF0;
// Cursor images and their blink palettes by side and pick index; then two on two's.
constexpr i16 kBlink[2][4][2] = {{{0x2F, 0x2D}, {0x29, 0x2C}, {0x31, 0x32}, {0x37, 0x38}},
                                 {{0x25, 0x2A}, {0x33, 0x34}, {0x30, 0x2E}, {0x35, 0x36}}};
// Indexed by slot, not by side and pick as kBlink is, since four cursors are on the screen
// together.
constexpr i16 kBlink2on2[4][2] = {{0x2F, 0x2D}, {0x29, 0x2C}, {0x25, 0x2A}, {0x30, 0x2E}};
constexpr i16 kMorphBlink[2][2] = {{0x33, 0x34}, {0x31, 0x32}};
// Start boxes by slot. Slot 1 uses box 3 instead in two on two, so that it does not start on top
// of slot 3.
constexpr u32 kStartBox[4] = {0, 5, 2, 5};

bool two_on_two() { return mode_of_play.get() == 1; }

bool process_exists(u16 id) {
  {
    // exprc answers in the zero flag; the caller's rA0 is put back, so the test can sit in the
    // middle of register code.
    KeepRegs keep{rA0};
    exprc(id);
  }
  return !rZ;
}

// A picture of the select art; a scrolling one lives in the arena's coordinates.
void select_picture(u32 ref, i32 x, i32 y, i32 z, bool scroll = false) {
  // The new object comes back in rA8, and callers must test it for 0 before using it.
  screen_picture(ref, x, y, z);
  if (rA8 && scroll) clear_noscroll();
}

// A held switch reads as a 0 bit, so the word is inverted to give 1 for held.
u32 pressed(const CursorData& d) { return ~rd32(d.sw); }
u32 attack_bits(u32 side) { return side ? kSwAttack2 : kSwAttack1; }

// Slots 0 to 3 are players 1 to 4; the low bit is the side, so slots 0 and 2 share side 0.
u32 slot_fighter(u32 slot) {
  const GameVar<u32>* objs[4] = {&p1_obj, &p2_obj, &p3_obj, &p4_obj};
  return objs[slot]->get();
}
// With f_sel_scr set no fighters are set up, so there is no process to steer and 0 is returned.
u32 slot_control(u32 slot) {
  const GameVar<u32>* procs[4] = {&p1_proc, &p2_proc, &p3_proc, &p4_proc};
  return f_sel_scr.get() ? 0 : procs[slot]->get();
}

// face_table holds three words per box: picture, x, y. Box 2 has its picture in word 6 and its
// place in words 7 and 8.
void face_at(u32 box, i32& x, i32& y) {
  x = static_cast<i32>(face_table.get(3 * box + 1));
  y = static_cast<i32>(face_table.get(3 * box + 2));
}

// Works from d.box alone, so it has to run again after each change of box for the picture to
// follow.
void place_cursor(const CursorData& d) {
  if (!d.cursor) return;
  i32 x = 0, y = 0;
  face_at(d.box, x, y);
  set_obj_x(obj(d.cursor), x - 4);
  set_obj_y(obj(d.cursor), y - 3);
}

// The box's fighter: its character on the side's fighter object, and the stance at once.
void show_box_fighter(CursorData& d) {
  // The choice is stored in the fighter object's ochar: fighter_select_exit reads the final
  // characters from there, not from the box.
  const i16 ch = box2ochar_table.get(d.box);
  screen_sound(cursor_side(d) ? snd::kP2CursorMoves : snd::kP1CursorMoves);
  if (d.fighter) obj(d.fighter).ochar = ch;
  if (d.control && is_process(d.control)) {
    KeepRegs keep{rA8};
    transfer_process(d.control, a_choose_restart.address());
  }
}

bool try_move(CursorData& d, char dir) {
  // The edge test comes before the cast, since a negative box would turn into a huge index. On
  // failure the box, the fighter and the sound are left alone.
  const i16 next = box_after(d.box, dir);
  if (next == kNoBox || next < 0) return false;
  d.box = static_cast<u32>(next);
  show_box_fighter(d);
  return true;
}

// The first stick direction held, in the order right, left, up, down; 0 for none.
char stick(u32 bits) {
  if (bits & kSwRight) return 'R';
  if (bits & kSwLeft) return 'L';
  if (bits & kSwUp) return 'U';
  if (bits & kSwDown) return 'D';
  return 0;
}

// Overwrites d.cursor without deleting the object it named, so a caller replacing a cursor deletes
// the old one first, as pick_done does.
void new_cursor_image(CursorData& d, u32 image) {
  select_picture(sc::frame_ref(sc::kFirstCursor + image), 0, 0, kCursorZ);
  d.cursor = rA8;
  place_cursor(d);
}

// The cursor's blink (id 0x31 + slot): rA8 the cursor object, rA9 and rA10 its palettes.
void start_blink(const CursorData& d, u16 id, i16 a, i16 b) {
  // The new process begins with the registers set here, which is how cursor_blink gets its object
  // and palettes; KeepRegs then gives the caller its own back.
  if (!d.cursor) return;
  KeepRegs keep{rA8, rA9, rA10};
  rA8 = d.cursor;
  rA9 = static_cast<u16>(a);
  rA10 = static_cast<u16>(b);
  new_process(id, a_cursor_blink.address());
}

// One id per slot, so one cursor's blink can be killed without stopping the others.
u16 blink_id(const CursorData& d) { return static_cast<u16>(kBlinkId1 + d.slot); }

void cursor_blink_for(const CursorData& d) {
  const u32 side = cursor_side(d);
  const i16* pal = two_on_two() ? kBlink2on2[d.slot] : kBlink[side][d.pick & 3];
  start_blink(d, blink_id(d), pal[0], pal[1]);
}

// Cursor start: the side plays, the cursor stands on its start box showing that box's fighter.
void cursor_start(u32 slot) {
  // Fills the data of the running process, so it must be called from the cursor's own process.
  CursorData& d = pdata<CursorData>(rA13);
  d.slot = static_cast<i16>(slot);
  const u32 side = slot & 1;
  d.sw = side ? switch2.addr() : switch_word.addr();
  d.fighter = slot_fighter(slot);
  d.control = slot_control(slot);
  d.pick = 0;
  d.path = -1;
  d.step = 0;
  d.count = 0;
  d.picks_left = 0;
  // Also what makes a late joiner count: join_watcher arrives here by way of select_cursor, and
  // pick_done then waits for that player's pick too.
  if (slot < 2) player(side).state.set(kPlayerIn);
  if (!f_sel_scr.get() && d.fighter) {
    KeepRegs keep{rA8, rA10};
    rA8 = d.fighter;
    rA10 = d.control;
    create_fx(kFxCursorStart);
  }
  d.box = slot == 1 && two_on_two() ? 3 : kStartBox[slot];
  new_cursor_image(d, two_on_two() ? side : side + 2 * static_cast<u32>(d.pick));
  if (slot >= 2) {
    // The partners' cursors show their preset fighters until they take input.
    if (d.fighter) obj(d.fighter).ochar = (slot == 2 ? p3_char : p4_char).get();
  } else {
    // The first two cursors replace the default characters at once with the fighter of their start
    // box.
    show_box_fighter(d);
  }
  cursor_blink_for(d);
}

void start_announcer(i16 ch) {
  KeepRegs keep{rA10};
  rA10 = static_cast<u16>(ch);
  new_process(kAnnouncerWaitId, a_select_announcer.address());
}

// The side boxes have no face object while the bosses are closed, hence the test for 0 besides the
// range check.
void set_face_bright(u32 box, i16 b) {
  if (box < kBoxes)
    if (u32 f = select_faces.get(box)) obj(f).obright = b;
}

void print_arena_name() { new_process(kSelectScreenId, a_arena_name_proc.address()); }

// The old-version flips of the cursor's box: Select on one of the four boxes swaps its fighter.
void old_flips(CursorData& d, u32 bits) {
  // Select is read as held, not as newly pressed. The process under flip_id is what stops a box
  // from flipping again before its turn has finished.
  if (!(bits & kSwSelect)) return;
  for (u32 i = 0; i < kOldBoxes; ++i) {
    const OldBox& ob = old_box(i);
    if (d.box != ob.box || process_exists(ob.flip_id)) continue;
    const i16 now = box2ochar_table.get(ob.box);
    const i16 next = now == ob.normal ? ob.old : ob.normal;
    // Both tables change at once, so a pick made during the flip already gets the new fighter. The
    // face on the screen changes later, when old_version_flip reaches its edgewise frame and reads
    // face_table.
    box2ochar_table.set(ob.box, next);
    face_table.set(3 * ob.box, face_image(ob.box, next));
    KeepRegs keep{rA8, rA10};
    // A morph cursor has no fighter, so during the morph choice only the box and its face change.
    if (!f_morph_choice.get()) {
      create_fx(kFxFlip);
      if (!f_sel_scr.get()) {
        if (process_exists(kShakeId)) {
          shake_camera(8, 8);
        }
        rA8 = d.fighter;
        rA10 = d.control;
        rA0 = kFxFlipFighter;
        if (d.fighter) create_fx();
        screen_sound(snd::kSelectArena);
      }
      show_box_fighter(d);
    }
    // The state outlives the screen: fighter_select puts the old version back in the box next time
    // if it finds 1 here.
    ob.state->set(static_cast<i16>(ob.state->get() ^ 1));
    // old_version_flip takes the old box's index from rA10.
    rA10 = i;
    new_process(ob.flip_id, a_old_version_flip.address());
  }
}

enum CursorStep : u32 { kStay = 0, kMoved = 1, kPick = 2, kRandom = 3 };

// One tick of a choosing cursor.
u32 cursor_tick() {
  // The tests run in order of precedence: the Start and Up combinations, then a pick, then a move.
  // Holding attack and a direction together therefore picks.
  CursorData& d = pdata<CursorData>(rA13);
  const u32 side = cursor_side(d);
  u32 bits = pressed(d);
  if (bits) mode_inactive_time.set(0);
  // After kSelectIdle ticks without input both attack bits are faked, so each choosing cursor
  // takes the box it stands on. The counter is advanced in fighter_select_exit and cleared here by
  // any held switch.
  if (mode_inactive_time.get() >= kSelectIdle) bits |= kSwAttack1 | kSwAttack2;
  if (f_classic.get()) old_flips(d, bits);
  // Start with Up on box 3 books the arena choice for after the picks; on the side's start box it
  // begins the random walk. On other boxes it falls through and Up moves as usual. In two on two
  // slot 2 starts on box 2, but must be on box 0 for the random walk.
  if ((bits & (kSwStart | kSwUp)) == (kSwStart | kSwUp)) {
    if (d.box == 3) {
      // The first side to ask keeps the arena choice; later requests change nothing.
      if (!zone_sel_active.get()) {
        zone_sel_active.set(static_cast<i16>(side + 1));
        screen_sound(snd::kSelectArena);
        KeepRegs keep{rA11};
        shake_camera(8, 8);
      }
      place_cursor(d);
      return kStay;
    }
    if (d.box == kStartBox[side]) return kRandom;
  }
  if (bits & attack_bits(side)) return kPick;
  if (char dir = stick(bits); dir && try_move(d, dir)) return kMoved;
  place_cursor(d);
  return kStay;
}

// After a pick's settle: what the side does next (1: done).
bool pick_done() {
  CursorData& d = pdata<CursorData>(rA13);
  // Counted before the mode is looked at, because each comparison below includes the pick just
  // made.
  picks_made.set(static_cast<i16>(picks_made.get() + 1));
  const i16 mode = mode_of_play.get();
  if (mode == 0) {
    // Leaves the number of active players in rA0. With one player the first pick finishes the
    // selection; if the other side has joined, two are needed.
    count_active_players();
    if (picks_made.get() == static_cast<i16>(rA0)) f_selected.set(static_cast<i16>(rA0));
    return true;
  }
  if (mode == 1) {
    if (picks_made.get() == 4) f_selected.set(4);
    return true;
  }
  // In the remaining mode each side picks four times with the same process, so the cursor is
  // rebuilt for the next pick instead of the process ending.
  const u32 side = cursor_side(d);
  if (d.cursor) {
    delobj(d.cursor);
    d.cursor = 0;
  }
  // The blink holds the deleted cursor in rA8 and would go on writing its palette, so it is
  // stopped before this process sleeps again.
  kill_processes(blink_id(d));
  // The sides' picks alternate in the list: side 0 fills 0, 2, 4, 6 and side 1 fills 1, 3, 5, 7.
  // Side 1's second pick has d.pick 1 and goes to slot 3.
  const u32 slot = 2 * static_cast<u32>(d.pick) + side;
  if (d.fighter && slot < kTournamentEntrants) p1_tour.set(slot, obj(d.fighter).ochar);
  ++d.pick;
  if (d.pick >= 4) {
    // A side that finishes first ends its own cursor here; f_selected waits for the eighth pick
    // overall.
    if (picks_made.get() == 8) f_selected.set(8);
    return true;
  }
  d.box = kStartBox[side];
  // Each pick has its own cursor picture: side 1 on its third pick uses image 1 + 2 * 2 = 5.
  new_cursor_image(d, side + 2 * static_cast<u32>(d.pick));
  show_box_fighter(d);
  cursor_blink_for(d);
  return false;
}

// The fighter numbers of the picks (-1 for a missing one).
void pick_banks(i16 out[4]) {
  const i16 chars[4] = {p1_char.get(), p2_char.get(), p3_char.get(), p4_char.get()};
  // Players 1 and 2 count when they are in, the third and fourth whenever f_qenmode is set.
  const bool in[4] = {p1_state.get() == kPlayerIn, p2_state.get() == kPlayerIn,
                      f_qenmode.get() != 0, f_qenmode.get() != 0};
  for (u32 i = 0; i < 4; ++i)
    out[i] =
        in[i] && chars[i] >= 0 && chars[i] < 37 ? id_table.get(static_cast<u32>(chars[i])) : -1;
}

bool morph_choice_wanted() {
  // With f_morph 2 or more a choice is offered only when f_qenmode is 1; in the other modes
  // adjust_morph_list opens the whole list instead, which leaves nothing to choose.
  const i16 m = f_morph.get(), q = f_qenmode.get();
  if (!m || q == 2 || !(q == 1 || m == 1)) return false;
  const bool four = two_on_two();
  return p1_char.get() == kMorpher || p2_char.get() == kMorpher ||
         (four && (p3_char.get() == kMorpher || p4_char.get() == kMorpher));
}

void start_morph_cursor(u32 side, u32 picks) {
  KeepRegs keep{rA10, rA11};
  rA10 = side;
  rA11 = picks;
  new_process(kCursorId, a_morph_cursor.address());
}

// The start of the morph choice: cursors by sides and free slots.
void get_xerin_morphs() {
  f_morph_choice.set(1);
  // f_selected is used a second time, now as the end of the morph choice, so it has to be cleared
  // after the fighter picks and before the cursors start.
  f_selected.set(0);
  mode_inactive_time.set(0);
  // Nothing can be added, so the choice is over before a cursor appears.
  if (morph_slots_free.get() <= 0) {
    f_selected.set(1);
    return;
  }
  // Players 1 and 3 are one side here because fighter_select_exit swaps the second and third
  // characters only after this choice.
  const bool side1 = p1_char.get() == kMorpher || p3_char.get() == kMorpher;
  const bool side2 = p2_char.get() == kMorpher || p4_char.get() == kMorpher;
  count_active_players();
  const u32 sides = rA0;
  const i16 free = morph_slots_free.get();
  // Two free slots are split one each if both sides have the morpher; otherwise the side that has
  // him gets both.
  if (sides == 1 || free == 2) {
    if (side1 && side2) {
      start_morph_cursor(0, 1);
      start_morph_cursor(1, 1);
    } else {
      start_morph_cursor(side1 ? 0 : 1, 2);
    }
  } else if (free == 1) {
    start_morph_cursor(side1 ? 0 : 1, 1);
  } else {
    // Two sides with three free slots: side 0 picks two and side 1 picks one.
    start_morph_cursor(0, 2);
    start_morph_cursor(1, 1);
  }
}

void arena_choice_image(bool show) {
  if (show) {
    select_picture(sc::frame_ref(sc::kArenaPicture), 72, 48, kArenaZ);
    if (rA8) obj(rA8).oid = static_cast<i16>(kArenaImageId);
  } else {
    remove_objects(kArenaImageId);
  }
}

void restart_arena_name() {
  remove_objects(kArenaNameId);
  print_arena_name();
}

// An object grown or shrunk to scale `s` (8.8 in both halves) about the grid's middle, from its
// place (x0, y0) at full size.
void scale_towards(u32 o, i32 x0, i32 y0, u32 s) {
  // At s = 0x80 a picture with its place at (72, 48) goes to x = 160 - 88 / 2 = 116 and y = 110 -
  // 62 / 2 = 79. The signed cast matters, since offsets left of or above the middle are negative.
  obj(o).oscale = s << 16 | s;
  set_obj_x(obj(o), kZoomX + (x0 - kZoomX) * static_cast<i32>(s) / 256);
  set_obj_y(obj(o), kZoomY + (y0 - kZoomY) * static_cast<i32>(s) / 256);
}

// The opening: the title panels over the backdrops, the pedestals (the right one drawn
// mirrored) off the screen's edges.
void opening_pictures() {
  // Cleared first, so that entries which get no object read as 0.
  for (u32 i = 0; i < select_opening.count(); ++i) select_opening.set(i, 0);
  for (u32 k = 0; k < sc::kPanels; ++k) {
    select_picture(sc::frame_ref(sc::kFirstPanel + k), sc::kPanelSpots[k].x, sc::kPanelSpots[k].y,
                   kPanelZ);
    select_opening.set(k, rA8);
  }
  // The backdrops' handles are not stored, since nothing here moves or removes them one by one.
  for (u32 k = 0; k < sc::kBackdrops; ++k)
    select_picture(sc::frame_ref(sc::kFirstBackdrop + k), sc::kBackdropSpots[k].x,
                   sc::kBackdropSpots[k].y, kBackdropZ);
  for (u32 k = 0; k < sc::kPedestals; ++k) {
    select_picture(sc::frame_ref(sc::kFirstPedestal + k), sc::kPedestalX[k], sc::kPedestalY,
                   kPedestalZ);
    select_opening.set(sc::kPanels + k, rA8);
  }
}

void kill_screen_processes() {
  // The cursor blinks loop without end and the join watchers share kCursorId with the cursors, so
  // they are stopped by id here when the screen is left.
  for (u16 id : {kCursorId, kSelectScreenId, static_cast<u16>(kBlinkId1),
                 static_cast<u16>(kBlinkId1 + 1), static_cast<u16>(kBlinkId1 + 2),
                 static_cast<u16>(kBlinkId1 + 3), kAnnouncerId, kAnnouncerWaitId, kRandomBlinkId}) {
    kill_processes(id);
  }
  for (u32 i = 0; i < kOldBoxes; ++i) {
    kill_processes(old_box(i).flip_id);
  }
}

}  // namespace

void rebuild_morph_list() {
  i16 banks[4];
  pick_banks(banks);
  // Four fighter numbers can be loaded: the first pick takes one, and each later one in play that
  // differs from all before it (an absent player's -1 as well) another. One against one only the
  // two players' numbers are in play (counting the unused third and fourth, both -1, would leave
  // no free slot at all), so one player picking the morpher has two free, both picking him three.
  const u32 taken = f_qenmode.get() ? 4 : 2;
  i16 newer = 0;
  for (u32 i = 1; i < taken; ++i) {
    bool seen = false;
    for (u32 k = 0; k < i; ++k) seen = seen || banks[k] == banks[i];
    if (!seen) ++newer;
  }
  morph_slots_free.set(static_cast<i16>(3 - newer));
  // A character is available when its fighter number belongs to one of the picks, so all
  // characters sharing that number open together. The b >= 0 test keeps absent players' -1 from
  // matching.
  for (u32 c = 0; c < 37; ++c) {
    const i16 bank = id_table.get(c);
    bool have = false;
    for (i16 b : banks) have = have || (b >= 0 && b == bank);
    avail_morph_list.set(c, have ? 1 : 0);
  }
}

VZ_ROUTINE(fighter_select) {
  VZ_BEGIN(fighter_select);
  murder_myoinit();
  irqskye.set(0);
  f_start.set(0);
  f_morph_choice.set(0);
  zone_sel_active.set(0);
  morph_pick_index.set(0);
  f_nomercy.set(0);
  // Zeroed before anything is set up, because slot_fighter and slot_control hand these to code
  // that reads 0 as absent.
  for (const GameVar<u32>* o : {&p1_obj, &p2_obj, &p3_obj, &p4_obj}) o->set(0);
  for (const GameVar<u32>* p : {&p1_proc, &p2_proc, &p3_proc, &p4_proc}) p->set(0);
  for (u32 i = 0; i < select_faces.count(); ++i) select_faces.set(i, 0);
  host_reset_all();
  mode_inactive_time.set(0);
  // Arenas 35 to 42 are translated through the two on two table into their ordinary numbers before
  // the arena name is shown.
  if (curback.get() >= 35 && curback.get() < 43)
    curback.set(bgnd_2on2_mod_xref.get(static_cast<u32>(curback.get())));
  rA2 = kSelectSoundBank;
  rA3 = kSelectSoundFile;
  host().InitSoundBank();
  load_art(0, kMiscArtFile);
  load_art(sc::kSlot, kSelectArtFile);
  host().LoadText();
  // Fighter art is loaded only if fighters will be shown. Entry 37 of id_table lies just past the
  // 37 characters the loops here walk.
  if (!f_sel_scr.get()) {
    rA2 = select_bank_table.addr();
    rA3 = static_cast<u32>(id_table.get(37));
    rA4 = 1;
    host().LoadFighter();
  }
  oinit();
  bogus_dlist();
  send_request(kSelectMusic);
  f_inchoose.set(1);
  p1_char.set(23);
  p2_char.set(26);
  // The third and fourth presets are what the partners' cursors show until their side has made its
  // first pick.
  if (two_on_two()) {
    p2_char.set(1);
    p3_char.set(8);
    p4_char.set(26);
    f_p1_first_pick.set(0);
    f_p2_first_pick.set(0);
  }
  if (f_sel_scr.get()) {
    // No fighters shown: blank objects carry the picks.
    for (const GameVar<u32>* o : {&p1_obj, &p2_obj, &p3_obj, &p4_obj}) {
      // Each blank object still has an ochar, so show_box_fighter and fighter_select_exit work the
      // same with or without visible fighters.
      gso_dmawnz(0);
      o->set(rA8);
      if (rA8) set_inviso();
    }
  } else {
    ground_y.set(kGround);
    {
      // rA13 is this process, and the code after the call still needs it.
      KeepRegs keep{rA13};
      call(a_setup_players);
    }
    for (const GameVar<u32>* p : {&p1_proc, &p2_proc, &p3_proc, &p4_proc})
      if (p->get()) fighter(p->get()).pslave = 0;
    const bool all = f_qenmode.get() != 0;
    if (all) {
      p1_state.set(kPlayerIn);
      p2_state.set(kPlayerIn);
    }
    // In two on two player 1 steps back behind the third fighter; player 2 keeps his place in
    // front of the fourth, so each side's pair stands apart, one the other's mirror.
    const i32 xs[4] = {two_on_two() ? -104 : -75, 475, -75, 504};
    const i32 zs[4] = {two_on_two() ? 81 : 80, 80, 80, 81};
    for (u32 s = 0; s < 4; ++s) {
      const u32 o = slot_fighter(s);
      if (!o) continue;
      // The fighters start outside the view, and slide_proc brings them in at one common speed, so
      // spacing set here is kept. In two on two the outer pair stands 29 further out: -104 against
      // -75 on the left, 504 against 475 on the right.
      set_obj_x(obj(o), xs[s]);
      obj(o).ozval = zs[s];
      rA8 = o;
      // An absent player's fighter exists but is hidden; join_watcher shows it when he presses
      // Start.
      if (s < 2 && player(s).state.get() == kPlayerOut) set_inviso();
    }
  }
  f_selected.set(0);
  picks_made.set(0);
  opening_pictures();
  VZ_SLEEP(kOpeningTicks);
  // The title panels shrink into the middle of the grid and go.
  for (rA10 = 0x100 - kShrinkStep; rA10 >= kShrinkStep; rA10 -= kShrinkStep) {
    // The scale runs from 0xF0 down to 0x10, one step a tick, so the panels take 15 ticks to go.
    for (u32 k = 0; k < sc::kPanels; ++k)
      if (u32 o = select_opening.get(k))
        scale_towards(o, sc::kPanelSpots[k].x, sc::kPanelSpots[k].y, rA10);
    VZ_SLEEP(1);
  }
  // Only the panels' entries are dropped; slide_proc still needs the pedestals stored after them.
  for (u32 k = 0; k < sc::kPanels; ++k) {
    if (u32 o = select_opening.get(k)) {
      delobj(o);
    }
    select_opening.set(k, 0);
  }
  // The grid: the side boxes open, old versions chosen earlier come back.
  if (f_bosses.get()) {
    // Opens the way from the grid to the side boxes: right of box 5 becomes box 30 and left of box
    // 0 becomes box 28, with 31 and 29 beside boxes 11 and 6.
    box_right_table.set(5, 30);
    box_right_table.set(11, 31);
    box_left_table.set(0, 28);
    box_left_table.set(6, 29);
  }
  if (f_classic.get()) {
    // Must come before the faces are drawn, since the drawing below reads its pictures from
    // face_table.
    for (u32 i = 0; i < kOldBoxes; ++i) {
      const OldBox& ob = old_box(i);
      if (ob.state->get() != 1) continue;
      box2ochar_table.set(ob.box, ob.old);
      face_table.set(3 * ob.box, face_image(ob.box, ob.old));
    }
  }
  {
    // draw_faces, then the frames.
    const u32 faces = f_bosses.get() ? kBoxes : kGridBoxes;
    for (u32 b = 0; b < faces; ++b) {
      select_picture(face_table.get(3 * b), static_cast<i32>(face_table.get(3 * b + 1)),
                     static_cast<i32>(face_table.get(3 * b + 2)), kFaceZ);
      select_faces.set(b, rA8);
    }
    // Without the bosses the side boxes' frames are left out as well, and their entries stay 0.
    const u32 frames = f_bosses.get() ? sc::kBoxFrames : 5;
    for (u32 f = 0; f < frames; ++f) {
      select_picture(sc::frame_ref(sc::kFirstBoxFrame + f), sc::kBoxFrameSpots[f].x,
                     sc::kBoxFrameSpots[f].y, kFaceZ);
      select_faces.set(kBoxes + f, rA8);
    }
  }
  new_process(kSelectScreenId, a_zoom_proc.address());
  new_process(kSelectScreenId, a_slide_proc.address());
  print_arena_name();
  VZ_SLEEP(kZoomTicks);
  if (f_qenmode.get() == 0) {
    // rA10 is both the loop counter and the slot each new process reads when it starts.
    for (rA10 = 0; rA10 < 2; ++rA10) {
      const bool in = player(rA10).state.get() == kPlayerIn;
      new_process(kCursorId, in ? a_select_cursor.address() : a_join_watcher.address());
    }
  } else {
    const u32 cursors = two_on_two() ? 4 : 2;
    for (rA10 = 0; rA10 < cursors; ++rA10) new_process(kCursorId, a_select_cursor.address());
  }
  // A jump, so the VZ_RETS at the end of fighter_select_exit returns to whoever called
  // fighter_select.
  VZ_JUMP(a_fighter_select_exit);
}

// The zoom: the faces and frames grow from the middle of the grid.
VZ_ROUTINE(zoom_proc) {
  VZ_BEGIN(zoom_proc);
  // The last pass is at exactly 0x100, which leaves each picture at full size on its table place.
  for (rA10 = kZoomStep; rA10 <= 0x100; rA10 += kZoomStep) {
    for (u32 i = 0; i < select_faces.count(); ++i) {
      const u32 o = select_faces.get(i);
      if (!o) continue;
      i32 x0 = 0, y0 = 0;
      if (i < kBoxes) {
        face_at(i, x0, y0);
      } else {
        x0 = sc::kBoxFrameSpots[i - kBoxes].x;
        y0 = sc::kBoxFrameSpots[i - kBoxes].y;
      }
      scale_towards(o, x0, y0, rA10);
    }
    VZ_SLEEP(1);
  }
  VZ_SUCIDE;
}

// The fighters slide in from the sides.
VZ_ROUTINE(slide_proc) {
  VZ_BEGIN(slide_proc);
  for (rA10 = 0; rA10 < kFighterSlideTicks; ++rA10) {
    // Even slots move right and odd slots left by 4 a tick; below, the first pedestal moves right
    // and the other left at the same speed.
    for (u32 s = 0; s < 4; ++s)
      if (u32 o = slot_fighter(s))
        set_obj_x(obj(o), obj_x(obj(o)) + (s & 1 ? -1 : 1) * static_cast<i32>(kSlideStep));
    for (u32 k = 0; k < sc::kPedestals; ++k)
      if (u32 o = select_opening.get(sc::kPanels + k))
        set_obj_x(obj(o), obj_x(obj(o)) + (k ? -1 : 1) * static_cast<i32>(kSlideStep));
    VZ_SLEEP(1);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(arena_name_proc) {
  VZ_BEGIN(arena_name_proc);
  {
    // The same translation as in fighter_select, needed again because the arena may have been
    // changed since. A number outside the name table shows the first name.
    i16 a = curback.get();
    if (a >= 35 && a < 43) a = bgnd_2on2_mod_xref.get(static_cast<u32>(a));
    rA8 = arena_name_texts.addr_of(kArenaNameBytes *
                                   (a >= 0 && a < static_cast<i16>(kArenaNames) ? a : 0));
  }
  rA9 = kArenaNameAt;
  VZ_JSRP(a_p7_centered);
  color_oid(kArenaNameId, static_cast<u16>(kArenaNamePal));
  VZ_SUCIDE;
}

VZ_ROUTINE(cursor_blink) {
  VZ_BEGIN(cursor_blink);
  // Has no end of its own: it runs until its blink id is killed.
  for (rA11 = 0;; ++rA11) {
    obj(rA8).opal = static_cast<i16>(rA11 & 1 ? rA10 : rA9);
    VZ_SLEEP(kBlinkTicks);
  }
}

VZ_ROUTINE(select_cursor) {
  VZ_BEGIN(select_cursor);
  cursor_start(rA10);
  if (pdata<CursorData>(rA13).slot >= 2) {
    // A partner's cursor takes no input until the first player of its side has picked; then, after
    // a short delay, the preset fighter gives way to the one in the cursor's box.
    while (!(cursor_side(pdata<CursorData>(rA13)) ? f_p2_first_pick : f_p1_first_pick).get())
      VZ_SLEEP(1);
    VZ_SLEEP(kPartnerDelay);
    show_box_fighter(pdata<CursorData>(rA13));
  }
  VZ_JUMP(a_cursor_choose);
}

VZ_ROUTINE(cursor_choose) {
  VZ_BEGIN(cursor_choose);
  for (;;) {
    rA11 = cursor_tick();
    if (rA11 == kPick) VZ_JUMP(a_fighter_selected);
    if (rA11 == kRandom) VZ_JUMP(a_random_select);
    if (rA11 == kMoved) {
      // The box and its fighter have already changed, but the cursor picture follows only after
      // this wait. The wait also sets how fast a held stick repeats.
      VZ_SLEEP(kMoveRepeat);
      place_cursor(pdata<CursorData>(rA13));
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(join_watcher) {
  VZ_BEGIN(join_watcher);
  for (;;) {
    // Once the selection is complete it is too late to join.
    if (f_selected.get()) VZ_SUCIDE;
    if (~(rA10 ? switch2 : switch_word).get() & kSwStart) break;
    VZ_SLEEP(1);
  }
  mode_inactive_time.set(0);
  if (u32 o = slot_fighter(rA10)) {
    rA8 = o;
    clear_inviso();
  }
  // rA10 still holds the slot, which is the argument select_cursor expects.
  VZ_JUMP(a_select_cursor);
}

VZ_ROUTINE(random_select) {
  VZ_BEGIN(random_select);
  {
    CursorData& d = pdata<CursorData>(rA13);
    // Tells random_blink which cursor to follow. That process ends on a negative path, so d.path
    // has to be set before it first runs, that is before this one sleeps.
    rA11 = rA13;
    new_process(kRandomBlinkId, a_random_blink.address());
    u32 r = 0;
    do {
      // The draw counts from 1, so one is taken off for the path index; kNoPath is drawn again.
      randu(kRandomPaths);
      r = rA0 - 1;
    } while (r == kNoPath);
    d.path = static_cast<i16>(r);
    d.step = 0;
  }
  for (;;) {
    {
      CursorData& d = pdata<CursorData>(rA13);
      const char* path = random_path(cursor_side(d), static_cast<u32>(d.path));
      // A path is a string of direction letters, one per step, ended by its zero byte. A letter
      // that leads off the grid uses up its step without moving.
      if (!path[d.step]) break;
      try_move(d, path[d.step]);
      place_cursor(d);
      // Keeps the idle limit from picking for the other side while the walk runs.
      mode_inactive_time.set(0);
      ++d.step;
    }
    VZ_SLEEP(kRandomStep);
  }
  // Ends random_blink's loop; the box where the walk stopped is then picked as if attack had been
  // pressed.
  pdata<CursorData>(rA13).path = -1;
  VZ_JUMP(a_fighter_selected);
}

// rA11 the walking cursor's process: blinks the random-select picture until the walk ends.
VZ_ROUTINE(random_blink) {
  VZ_BEGIN(random_blink);
  select_picture(sc::frame_ref(sc::kRandomPicture), cursor_side(pdata<CursorData>(rA11)) ? 352 : 48,
                 256, kRandomZ, true);
  if (!rA8) VZ_SUCIDE;
  obj(rA8).oid = static_cast<i16>(kRandomImageId);
  // The cursor's process is checked first, because its data may be read only while it lives.
  for (rA10 = 0; is_active_process(rA11) && pdata<CursorData>(rA11).path >= 0; ++rA10) {
    obj(rA8).opal = rA10 & 1 ? 0 : kRandomPal;
    VZ_SLEEP(kRandomBlinkTicks);
  }
  delobj(rA8);
  VZ_SUCIDE;
}

// The cursor's box flashes 7 times and stays dark: the box is taken.
VZ_ROUTINE(flash_face) {
  VZ_BEGIN(flash_face);
  // The count sits in CursorData because it has to last across the sleeps. The flashing takes 7 *
  // (4 + 2) = 42 ticks.
  for (pdata<CursorData>(rA13).count = 0;
       pdata<CursorData>(rA13).count < static_cast<i16>(kFlashes);) {
    ++pdata<CursorData>(rA13).count;
    set_face_bright(pdata<CursorData>(rA13).box, kFlashBright);
    VZ_SLEEP(kFlashOn);
    set_face_bright(pdata<CursorData>(rA13).box, kFlashDim);
    VZ_SLEEP(kFlashOff);
  }
  set_face_bright(pdata<CursorData>(rA13).box, kPickedBright);
  VZ_RETS;
}

VZ_ROUTINE(fighter_selected) {
  VZ_BEGIN(fighter_selected);
  VZ_SLEEP(1);
  {
    CursorData& d = pdata<CursorData>(rA13);
    const u32 side = cursor_side(d);
    screen_sound(side ? snd::kP2Picks : snd::kP1Picks);
    // The fighter's own character is announced; the box table serves when the cursor has no
    // fighter.
    start_announcer(d.fighter ? obj(d.fighter).ochar : box2ochar_table.get(d.box));
    if (d.control && is_process(d.control)) {
      transfer_process(d.control, a_psel_victory_animation.address());
    }
    // Releases the partner cursor waiting in select_cursor. The handle is tested first so that two
    // zeros do not count as a match.
    if (d.fighter && d.fighter == p1_obj.get()) f_p1_first_pick.set(1);
    if (d.fighter && d.fighter == p2_obj.get()) f_p2_first_pick.set(1);
    d.count = 0;
  }
  VZ_JSRP(a_flash_face);
  {
    CursorData& d = pdata<CursorData>(rA13);
    if (d.cursor) {
      // Hidden, not deleted, because the blink process is still writing to this object.
      set_inviso(d.cursor);
    }
  }
  VZ_SLEEP(kPickSettle);
  if (pick_done()) VZ_SUCIDE;
  // Reached only when the side has more picks to make; pick_done has already set up the next
  // cursor.
  VZ_JUMP(a_cursor_choose);
}

// Waits its turn (id 0x39 speaks), says the name in rA10 and holds the announcer its time.
VZ_ROUTINE(select_announcer) {
  VZ_BEGIN(select_announcer);
  while (process_exists(kAnnouncerId)) VZ_SLEEP(1);
  // The id is taken with no sleep after the test above, so two waiting names cannot both start
  // speaking.
  proc(rA13).procid = static_cast<i16>(kAnnouncerId);
  rA0 = rA10;
  play_name();
  VZ_SLEEP(static_cast<u32>(announcer_ticks.get(rA10 < 37 ? rA10 : 0)));
  VZ_SUCIDE;
}

// rA10 the old box: its face turns edgewise to the other version and back, a frame each 6 ticks.
VZ_ROUTINE(old_version_flip) {
  VZ_BEGIN(old_version_flip);
  for (rA11 = 0; rA11 < 6; ++rA11) {
    if (u32 f = select_faces.get(old_box(rA10).box)) {
      constexpr u32 kWidths[6] = {0xC0, 0x80, 0x20, 0x20, 0x80, 0xC0};
      DispObj& o = obj(f);
      // Only the low half, the width, changes: it narrows to 0x20 and widens again while the
      // height stays at 0x100.
      o.oscale = 0x100u << 16 | kWidths[rA11];
      if (rA11 == 3) {
        // Edgewise: the other version's face takes the box's place.
        const u32 box = old_box(rA10).box;
        // Saved before delobj, since o refers to the object about to go.
        const u32 scale = o.oscale;
        delobj(f);
        select_picture(face_table.get(3 * box), static_cast<i32>(face_table.get(3 * box + 1)),
                       static_cast<i32>(face_table.get(3 * box + 2)), kFaceZ);
        // The new face must take over the entry, or later flashing and dimming would reach the
        // deleted one.
        select_faces.set(box, rA8);
        if (rA8) obj(rA8).oscale = scale;
      }
    }
    VZ_SLEEP(kFlipTicks);
  }
  // The last frame stops at 0xC0, so full width is restored here.
  if (u32 f = select_faces.get(old_box(rA10).box)) obj(f).oscale = 0x100u << 16 | 0x100u;
  VZ_SUCIDE;
}

VZ_ROUTINE(fighter_select_exit) {
  VZ_BEGIN(fighter_select_exit);
  while (!f_selected.get()) {
    // The idle clock for all the cursors; cursor_tick compares it with kSelectIdle.
    mode_inactive_time.set(static_cast<i16>(mode_inactive_time.get() + 1));
    VZ_SLEEP(1);
  }
  while (process_exists(kAnnouncerId) || process_exists(kAnnouncerWaitId)) VZ_SLEEP(1);
  {
    // Has to wait until the picking is over, as each ochar follows its cursor up to the last move.
    const GameVar<i16>* chars[4] = {&p1_char, &p2_char, &p3_char, &p4_char};
    const u32 n = two_on_two() ? 4 : 2;
    for (u32 s = 0; s < n; ++s)
      if (u32 o = slot_fighter(s)) chars[s]->set(obj(o).ochar);
  }
  // Comes before the morph choice, which needs both the free slot count and the list of faces to
  // dim.
  rebuild_morph_list();
  if (morph_choice_wanted()) {
    VZ_JSRP(a_dim_all_possible_morphs);
    get_xerin_morphs();
    // Running out of time here ends the choice with whatever has been picked; nothing is picked
    // for the player.
    while (!f_selected.get() && mode_inactive_time.get() <= kSelectIdle) {
      mode_inactive_time.set(static_cast<i16>(mode_inactive_time.get() + 1));
      VZ_SLEEP(1);
    }
    f_morph_choice.set(0);
  }
  // Slots alternate between the sides while selecting. Picks A, B, C, D become A, C, B, D, which
  // puts each side's pair next to each other.
  if (two_on_two()) {
    const i16 c2 = p2_char.get();
    p2_char.set(p3_char.get());
    p3_char.set(c2);
  }
  if (zone_sel_active.get()) {
    arena_choice_image(true);
    mode_inactive_time.set(0);
    for (;;) {
      {
        const u32 pads = PadData.get();
        // Player 2's pad is the high half of the word. Unlike the switch words, a held button is a
        // 1 bit here.
        u32 bits = zone_sel_active.get() == 2 ? pads >> 16 : pads & 0xFFFF;
        if (bits)
          mode_inactive_time.set(0);
        else
          mode_inactive_time.set(static_cast<i16>(mode_inactive_time.get() + 1));
        // An idle player confirms the arena now shown.
        if (mode_inactive_time.get() >= kSelectIdle) bits |= kPadFace;
        rA11 = 0;
        if (bits & (kPadLeft | kPadRight)) {
          if (bits & kPadLeft) {
            back_1_curback();
            // The skipped arena is stepped over in the direction of travel, so it cannot be chosen
            // here.
            if (curback.get() == static_cast<i16>(kSkippedArena)) back_1_curback();
          } else {
            advance_curback();
            if (curback.get() == static_cast<i16>(kSkippedArena)) advance_curback();
          }
          screen_sound(snd::kP1CursorMoves);
          restart_arena_name();
          rA11 = 1;
        } else if (bits & kPadFace) {
          screen_sound(snd::kP1Picks);
          rA11 = 2;
        }
      }
      if (rA11 == 2) break;
      // A longer pause after a move sets the repeat rate of a held direction.
      VZ_SLEEP(rA11 == 1 ? kArenaRepeat : 1);
    }
    VZ_SLEEP(kArenaChosen);
    arena_choice_image(false);
  }
  // The order matters: the fighter numbers come from the list as the picks left it, and
  // adjust_morph_list may then clear the list or open it completely.
  call(a_calculate_fighter_ids);
  call(a_adjust_morph_list);
  kill_screen_processes();
  VZ_RETS;
}

// A morph cursor: rA10 side, rA11 picks.
VZ_ROUTINE(morph_cursor) {
  VZ_BEGIN(morph_cursor);
  {
    CursorData& d = pdata<CursorData>(rA13);
    d.slot = static_cast<i16>(rA10 & 1);
    d.sw = rA10 ? switch2.addr() : switch_word.addr();
    // No fighter is attached, so a morph cursor's moves leave the players' own characters alone.
    d.fighter = 0;
    d.control = 0;
    d.pick = 0;
    d.path = -1;
    d.step = 0;
    d.count = 0;
    d.picks_left = static_cast<i16>(rA11);
    d.box = kStartBox[rA10 & 1];
    new_cursor_image(d, rA10 & 1);
    start_blink(d, blink_id(d), kMorphBlink[rA10 & 1][0], kMorphBlink[rA10 & 1][1]);
    screen_sound(rA10 ? snd::kP2CursorMoves : snd::kP1CursorMoves);
  }
  VZ_JUMP(a_morph_choose);
}

VZ_ROUTINE(morph_choose) {
  VZ_BEGIN(morph_choose);
  for (;;) {
    {
      CursorData& d = pdata<CursorData>(rA13);
      const u32 side = cursor_side(d);
      const u32 bits = pressed(d);
      if (bits) mode_inactive_time.set(0);
      old_flips(d, bits);
      rA11 = kStay;
      if (bits & attack_bits(side)) {
        const u32 f = select_faces.get(d.box);
        // Only a face at normal brightness may be taken. Those already loaded have been dimmed and
        // those just picked stay dark, so they get the refusal sound.
        if (f && obj(f).obright == 0) {
          rA11 = kPick;
        } else {
          screen_sound(snd::kSelectRefused);
        }
      } else if (char dir = stick(bits); dir) {
        // Moves as try_move does, but plays only the sound, as there is no fighter to change.
        const i16 next = box_after(d.box, dir);
        if (next != kNoBox && next >= 0) {
          d.box = static_cast<u32>(next);
          screen_sound(side ? snd::kP2CursorMoves : snd::kP1CursorMoves);
          rA11 = kMoved;
        }
      }
      if (rA11 != kMoved) place_cursor(d);
    }
    if (rA11 == kPick) VZ_JUMP(a_morph_selected);
    if (rA11 == kMoved) {
      VZ_SLEEP(kMoveRepeat);
      place_cursor(pdata<CursorData>(rA13));
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(morph_selected) {
  VZ_BEGIN(morph_selected);
  {
    CursorData& d = pdata<CursorData>(rA13);
    const i16 ch = box2ochar_table.get(d.box);
    screen_sound(cursor_side(d) ? snd::kP2Picks : snd::kP1Picks);
    start_announcer(ch);
    // The index goes 0, 2, 4, so picks land in entries 0, 1, 2; a pick past the array is not
    // stored.
    const u32 slot = static_cast<u32>(morph_pick_index.get()) / 2;
    if (slot < morph_id1.count()) morph_id1.set(slot, ch);
    morph_pick_index.set(static_cast<i16>(morph_pick_index.get() + 2));
    d.count = 0;
  }
  VZ_JSRP(a_flash_face);
  {
    CursorData& d = pdata<CursorData>(rA13);
    morph_slots_free.set(static_cast<i16>(morph_slots_free.get() - 1));
    if (d.picks_left <= 1 && d.cursor) {
      set_inviso(d.cursor);
    }
    // Marks the new fighter number's characters before the dimming below, so their faces darken
    // along with the picked one.
    add_new_morphs(static_cast<u16>(box2ochar_table.get(d.box)));
  }
  VZ_JSRP(a_dim_all_possible_morphs);
  // The slots are shared, so the pick that uses the last one ends the choice for both sides.
  if (morph_slots_free.get() <= 0) f_selected.set(1);
  if (--pdata<CursorData>(rA13).picks_left > 0) VZ_JUMP(a_morph_choose);
  VZ_SLEEP(kPickSettle);
  VZ_SUCIDE;
}

VZ_ROUTINE(dim_all_possible_morphs) {
  VZ_BEGIN(dim_all_possible_morphs);
  // The tick counter lives on the process stack, which lasts across sleeps and leaves the callers'
  // registers alone. The routine takes 40 ticks even when no face has to change.
  for (push(0); stack_word(rA13, 0) < kDimTicks;) {
    for (u32 b = 0; b < kBoxes; ++b) {
      const u32 f = select_faces.get(b);
      const i16 ch = box2ochar_table.get(b);
      if (!f || ch < 0 || ch >= 37 || !avail_morph_list.get(static_cast<u32>(ch))) continue;
      DispObj& o = obj(f);
      // Lowers brightness by 2 a tick and stops at kMorphDim; a face already that dark or darker
      // is left as it is.
      if (o.obright > kMorphDim)
        o.obright = static_cast<i16>(std::max<i32>(kMorphDim, o.obright - kDimStep));
    }
    push(pop() + 1);
    VZ_SLEEP(1);
  }
  // Takes the counter off again, so that VZ_RETS finds its return on top of the stack.
  pop();
  VZ_RETS;
}

VZ_ROUTINE(add_new_morphs) {
  VZ_BEGIN(add_new_morphs);
  // The character comes in rA0. A box without one gives -1, which the caller's cast turns into
  // 65535, and this test drops it.
  if (rA0 < 37) {
    const i16 bank = id_table.get(rA0);
    for (u32 c = 0; c < 37; ++c)
      if (id_table.get(c) == bank) avail_morph_list.set(c, 1);
  }
  VZ_END;
}

VZ_ROUTINE(calculate_fighter_ids) {
  VZ_BEGIN(calculate_fighter_ids);
  {
    u32 n = 0;
    // Entries left unfilled stay -1. Available characters with numbers 5, 5 and 7 give 5, 7, -1,
    // -1.
    for (u32 i = 0; i < 4; ++i) fighter_ids.set(i, -1);
    for (u32 c = 0; c < 37 && n < 4; ++c) {
      if (!avail_morph_list.get(c)) continue;
      const i16 bank = id_table.get(c);
      bool have = false;
      for (u32 i = 0; i < n; ++i) have = have || fighter_ids.get(i) == bank;
      if (!have) fighter_ids.set(n++, bank);
    }
  }
  VZ_END;
}

VZ_ROUTINE(adjust_morph_list) {
  VZ_BEGIN(adjust_morph_list);
  {
    const i16 m = f_morph.get();
    // f_morph 0 closes the list and 2 or more opens it fully unless f_qenmode is 1; in the
    // remaining cases the list built from the picks stands.
    if (m == 0) {
      for (u32 c = 0; c < 37; ++c) avail_morph_list.set(c, 0);
    } else if (m >= 2 && f_qenmode.get() != 1) {
      for (u32 c = 0; c < 37; ++c) avail_morph_list.set(c, 1);
    }
  }
  VZ_END;
}

VZ_ROUTINE(drelmo_stance_turn) {
  VZ_BEGIN(drelmo_stance_turn);
  {
    FighterData& f = fighter(rA13);
    // Flips between 0 and 1, so rA9 is sent to the tail on every second call: 0 to 1 leaves it
    // alone, 1 to 0 redirects it.
    f.pscratch = static_cast<i16>(f.pscratch ^ 1);
    if (!f.pscratch) rA9 = drelmo_stance_tail();
  }
  VZ_END;
}

VZ_ROUTINE(title_screen) {
  VZ_BEGIN(title_screen);
  murder_myoinit();
  host_reset_all();
  load_art(sc::kSlot, kTitleArtFile);
  oinit();
  bogus_dlist();
  for (u32 q = 0; q < sc::kTitleQuarters; ++q) {
    // The quarters run left to right, then down: quarter 1 is top right, 2 bottom left and 3
    // bottom right.
    select_picture(sc::title_ref(q), q % 2 ? sc::kQuarterW : 0, q / 2 ? sc::kQuarterH : 0, 0);
    // A shared id lets the whole picture be removed with one call after the wait.
    if (rA8) obj(rA8).oid = static_cast<i16>(kTitleId);
  }
  VZ_SLEEP(kTitleTicks);
  remove_objects(kTitleId);
  VZ_RETS;
}

// Ties CursorData to kCursorId, the id under which the select cursors, join watchers and morph
// cursors run.
void select_kinds() { declare_kind<CursorData>(kCursorId); }

}  // namespace vz
