/*
 * Runs the mode choice as three cooperating processes. The main routine clears the shared state,
 * starts a drawing and input process and a cursor process, then waits a tick at a time on
 * f_selected. The input process moves f_qenmode between 0 and 3 and, after a face button, stores
 * mode_of_play before it raises f_selected, so the waiting side finds the mode ready. The idle
 * count is shared too: the main routine raises it and the input process zeroes it on pad input.
 */
#include "game/frontend/mode_select.h"

#include "content/mode_content.h"
#include "game/data/vars.h"
#include "game/frontend/options_screen.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace mc = content::modes;

const GameVar<i16> mode_inactive_time{"mode_inactive_time"};
const GameVar<i16> f_selected{"f_selected"};
const GameVar<u32> f_remobj{"f_remobj"};
// The reward battles' ladders: one 16-bit fighter entry each, packed back to back with no end
// word between them. A won match asks whether the ladder's next word is the end (the ladder's
// last battle, into the final boss's death); here it never is, so a won reward battle ends in the
// closing sequence as a lost one does. One-entry ladders of an entry and its end word would send
// every won reward battle into the boss's death instead.
const GameArray<i16, 6> reward_ladder{"reward_ladder", [](u32 a) {
                                        const u16 ids[6] = {0x97, 0x98, 0x94, 0x95, 0x96, 0x1B};
                                        for (u32 i = 0; i < 6; ++i) wr16(a + 2 * i, ids[i]);
                                      }};

namespace {

const GameString s_vorrin{"s_vorrin", mc::kItemLines[0][0].data()};
const GameString s_zelkor{"s_zelkor", mc::kItemLines[0][1].data()};
const GameString s_2on2{"s_2on2", mc::kItemLines[1][0].data()};
const GameString s_8player{"s_8player", mc::kItemLines[2][0].data()};
const GameString s_options{"s_options", mc::kItemLines[3][0].data()};
const GameString* const kItemFirst[kModeItems] = {&s_vorrin, &s_2on2, &s_8player, &s_options};
constexpr u32 kItemX[kModeItems] = {43, 122, 199, 277};
constexpr u32 kItemY = 112, kItemY2 = 124, kOptionsY = 118;
constexpr u32 kTileX[mc::kTiles] = {0, 160, 0, 160}, kTileY[mc::kTiles] = {0, 0, 120, 120};
constexpr u32 kCursorBlink = 5;
constexpr i16 kCursorPalA = 3, kCursorPalB = 1;

}  // namespace

// Player 2's half is shifted down so that one set of kPadBit masks serves both pads. A pad whose
// player is not in adds nothing, so it can neither move the cursor nor hold off the idle timeout.
u32 mode_select_pads() {
  const u32 pads = PadData.get();
  u32 bits = 0;
  if (p1_state.get() == kPlayerIn) bits |= pads & 0xFFFF;
  if (p2_state.get() == kPlayerIn) bits |= pads >> 16;
  return bits;
}

void change_color() {
  rA1 = kFirstItemId + rA4;
  color_oid();
}

VZ_ROUTINE(mode_select) {
  VZ_BEGIN(mode_select);
  murder_myoinit();
  f_qenmode.set(0);
  f_inversus.set(0);
  f_inchoose.set(0);
  mode_inactive_time.set(0);
  gstate.set(kStateModeSelect);
  irqskye.set(0);
  f_start.set(0);
  screen_loads(false);
  load_art(mc::kSlot, kModeArtFile);
  music(kMusicModeSelect);
  oinit();
  bogus_dlist();
  // Cleared before the processes start: it is still 1 after a return from the options screen, and
  // the wait below would end at once.
  f_selected.set(0);
  VZ_SLEEP(30);
  new_process(kModeSelectId, a_coinpage_setup);
  new_process(kModeSelectId, a_mode_cursor_proc);
  while (!f_selected.get()) {
    mode_inactive_time.set(static_cast<i16>(mode_inactive_time.get() + 1));
    if (mode_inactive_time.get() >= kIdleTimeout) VZ_JUMP(a_mode_select_timeout);
    VZ_SLEEP(1);
  }
  if (f_qenmode.get() == 3) {
    // The pushed address makes the options screen's return land at the top of mode_select, which
    // draws everything again with item 0 chosen.
    push(a_mode_select);
    VZ_JUMP(a_options_screen);
  }
  kill_processes(kModeSelectId);
  oinit();
  VZ_RETS;
}

VZ_ROUTINE(mode_select_timeout) {
  VZ_BEGIN(mode_select_timeout);
  rA9 = 0;
  p1_state.set(kPlayerOut);
  p2_state.set(kPlayerOut);
  murder_myoinit_score();
  // The timeout can also come from inside a called option page, with return addresses still
  // pending; the jump to attract mode does not go back to them.
  reset_proc_stack();
  VZ_JUMP(a_amode);
}

// Shakes the screen and ends.
VZ_ROUTINE(mode_shake_proc) {
  VZ_BEGIN(mode_shake_proc);
  shake_camera(8, 8);
  VZ_SUCIDE;
}

VZ_ROUTINE(coinpage_setup) {
  VZ_BEGIN(coinpage_setup);
  pdata<ModeData>(rA13).one_butt = 0;
  VZ_SLEEP(1);
  for (u32 t = 0; t < mc::kTiles; ++t) screen_picture(mc::frame_ref(t), kTileX[t], kTileY[t], 0);
  for (rA10 = 0; rA10 < kModeItems; ++rA10) {
    VZ_PRINT(a_p7_centered, kItemFirst[rA10]->addr(),
             (rA10 == 3 ? kOptionsY : kItemY) << 16 | kItemX[rA10]);
    if (rA10 != 3) {
      VZ_PRINT(a_p7_centered, s_zelkor.addr(), screen_xy(kItemX[rA10], kItemY2));
    }
    // The letters just printed get their item's own id, 0x809 to 0x80C, so that change_color can
    // recolour one item. This has to happen before the next item is printed under kTextId.
    change_oid_list(objlst2.addr(), kTextId, kFirstItemId + rA10);
  }
  for (rA10 = 0; rA10 < kModeItems; ++rA10) {
    change_color(rA10, rA10 == static_cast<u32>(f_qenmode.get()) ? kItemChosen : kItemNormal);
  }
  // read_switch: one poll a tick.
  for (;;) {
    {
      const u32 pads = mode_select_pads();
      if (pads) mode_inactive_time.set(0);
      ModeData& d = pdata<ModeData>(rA13);
      const i16 q = f_qenmode.get();
      const bool code_held = (pads & (kPadBitUp | kPadBitL1)) == (kPadBitUp | kPadBitL1);
      rA11 = 1;  // the poll's sleep; 0: chosen
      rA10 = 0;  // the cursor's step
      // Up and L1 held on item 1 count one poll every 9 ticks, so the 20th comes 171 ticks after
      // the first; letting go does not reset the count. While this branch is taken, face buttons
      // and moves are ignored.
      if (q == 1 && !f_1buttfat.get() && code_held) {
        ++d.one_butt;
        if (d.one_butt == static_cast<i16>(kOneButtonPolls)) {
          f_1buttfat.set(1);
          new_process(kFxId, a_mode_shake_proc);
          screen_sound(snd::kScreenChosen);
        }
        rA11 = kMoveTicks;
      } else if (pads & kPadBitFace) {
        new_process(kFxId, a_mode_shake_proc);
        screen_sound(snd::kScreenChosen);
        rA11 = 0;
      } else if ((pads & kPadBitLeft) && q > 0) {
        rA10 = static_cast<u32>(-1);
      } else if ((pads & kPadBitRight) && q < static_cast<i16>(kModeItems - 1)) {
        rA10 = 1;
      }
      if (rA10) {
        change_color(static_cast<u32>(q), kItemNormal);
        // The step is stored unsigned, so -1 is 0xFFFFFFFF until the cast: from q 2, Left gives n
        // 1 and cursor x 78 * 1 + 6 = 84.
        const i16 n = static_cast<i16>(q + static_cast<i32>(rA10));
        f_qenmode.set(n);
        change_color(static_cast<u32>(n), kItemChosen);
        if (u32 c = f_remobj.get()) set_obj_x(obj(c), kCursorStep * n + kCursorX0);
        screen_sound(snd::kScreenCursor);
        rA11 = kMoveTicks;
      }
    }
    if (rA11 == 0) break;
    VZ_SLEEP(rA11);
  }
  VZ_SLEEP(kChooseTicks);
  {
    const i16 q = f_qenmode.get();
    // The options item is not a mode of play, so 3 is stored as 0; f_qenmode keeps the 3 that
    // mode_select tests.
    mode_of_play.set(q == 3 ? 0 : q);
    f_selected.set(1);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(mode_cursor_proc) {
  VZ_BEGIN(mode_cursor_proc);
  VZ_SLEEP(2);
  // Placed from f_qenmode as it stands now, so a move polled before the cursor was drawn still
  // counts.
  screen_picture(mc::frame_ref(mc::kCursor), kCursorStep * f_qenmode.get() + kCursorX0, kCursorY,
                 kCursorZ);
  f_remobj.set(rA8);
  rA10 = 0;
  while (!f_selected.get()) {
    if (u32 c = f_remobj.get()) obj(c).opal = rA10 & 1 ? kCursorPalB : kCursorPalA;
    ++rA10;
    VZ_SLEEP(kCursorBlink);
  }
  screen_sound(snd::kScreenChosen);
  VZ_SUCIDE;
}

void mode_select_kinds() { declare_kind<ModeData>(kModeSelectId); }

}  // namespace vz
