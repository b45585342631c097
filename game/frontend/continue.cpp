#include "game/frontend/continue.h"

#include "content/mode_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace mc = content::modes;

namespace {

constexpr u32 kContinueBackground = 34;
constexpr u32 kMusicContinue = 19;
constexpr u32 kStateLinesMax = 4;

const GameString s_player1{"s_player1", mc::kPlayerNames[0].data()};
const GameString s_player2{"s_player2", mc::kPlayerNames[1].data()};
const GameString s_press_start{"s_press_start", mc::kStateLines[0][0].data()};
const GameString s_to{"s_to", mc::kStateLines[0][1].data()};
const GameString s_join_in{"s_join_in", mc::kStateLines[0][2].data()};
const GameString s_prepare{"s_prepare", mc::kStateLines[1][0].data()};
const GameString s_for_your{"s_for_your", mc::kStateLines[1][1].data()};
const GameString s_next{"s_next", mc::kStateLines[1][2].data()};
const GameString s_challenge{"s_challenge", mc::kStateLines[1][3].data()};
const GameString s_to_kontinue{"s_to_kontinue", mc::kStateLines[2][1].data()};
const GameString* const kJoin[kStateLinesMax] = {&s_press_start, &s_to, &s_join_in, nullptr};
const GameString* const kStateText[5][kStateLinesMax] = {
    {&s_press_start, &s_to, &s_join_in, nullptr},
    {&s_prepare, &s_for_your, &s_next, &s_challenge},
    {&s_press_start, &s_to_kontinue, nullptr, nullptr},
    {&s_press_start, &s_to, &s_join_in, nullptr},
    {&s_press_start, &s_to, &s_join_in, nullptr},
};

// The text of line `line` for a player in `state` (0: none).
u32 state_line(i16 state, u32 line) {
  const GameString* const* lines = state >= 0 && state < 5 ? kStateText[state] : kJoin;
  return line < kStateLinesMax && lines[line] ? lines[line]->addr() : 0;
}

// Cuts the list at `head` before its first object at the doors' depth; answers the tail.
u32 cut_at_doors(u32 head) {
  u32 cell = head;
  while (u32 p = rd32(cell)) {
    if (obj(p).ozval == kDoorZ) {
      wr32(cell, 0);
      return p;
    }
    cell = p;  // olink is the record's first word
  }
  return 0;
}

// Starts every object of the list from `first` `dy` pixels off with y velocity `vel`.
void slide(u32 first, i32 dy, i32 vel) {
  for (u32 p = first; p; p = obj(p).olink) {
    DispObj& o = obj(p);
    set_obj_y(o, obj_y(o) + dy);
    o.oyvel = vel << 16;
    o.oflags2 &= ~1u;
  }
}

void digit_frame(u32 digit_obj, u32 n) {
  if (!digit_obj) return;
  DispObj& o = obj(digit_obj);
  const u16 flips = static_cast<u16>(o.oflags) & (kFlipX | kFlipY);
  const u32 ref = rd32(font15_nums() + 4 * n);
  o.oshape = ref;
  take_header(o, frame_header_addr(ref));
  o.oflags = static_cast<i16>((static_cast<u16>(o.oflags) & ~(kFlipX | kFlipY)) | flips);
}

}  // namespace

VZ_ROUTINE(check_start_buttons) {
  VZ_BEGIN(check_start_buttons);
  {
    const u32 buttons[2] = {kP1Buttons, kP2Buttons};
    const u32 words[2] = {switch_word.get(), switch2.get()};
    const u32 s13 = rA13;
    for (u32 s = 0; s < 2; ++s) {
      if (player(s).state.get() == kPlayerIn) continue;
      u32 mask = kStartSwitch;
      if (gstate.get() == kStateAttract) mask |= buttons[s];
      if (!(~words[s] & mask)) continue;
      const u32 ladder = map_start.get();
      if (ladder >= bad_ladder_start() && ladder <= bad_ladder_end()) {
        map_start.set(0);
        map_position.set(0);
      }
      rA13 = s13;
      new_process(kStartButtonId, s ? a_p2_start_button.address() : a_p1_start_button.address());
      // Outside two on two the other side loses its continue; the presser's own state is left
      // for its start-button process to act on.
      if (mode_of_play.get() != kModeTwoOnTwo)
        for (u32 o = 0; o < 2; ++o)
          if (o != s && player(o).state.get() == kPlayerMayContinue) {
            player(o).state.set(kPlayerOut);
            (o ? p2_wiar : p1_wiar).set(0);
          }
    }
    rA13 = s13;
  }
  VZ_END;
}

VZ_ROUTINE(continue_door_hook) {
  VZ_BEGIN(continue_door_hook);
  l_hp.set(0, static_cast<i16>(l_hp.get(0) - 1));
  if (l_hp.get(0) <= 0) f_novel.set(1);
  VZ_END;
}

namespace {

// The game's screen cleared for the continue screen: its lists, fighters, shadows and scores,
// the continue background's planes.
void buyin_screen() {
  for (const GameVar<u32>* l : {&baklst1, &baklst2}) {
    delete_list(l->addr());
  }
  p1_obj.set(0);
  p2_obj.set(0);
  f_shadows.set(0);
  dont_show_scores();
  set_up_planes(buyin_mod());
}

// The countdown digit (rA9; 0 when the pool ran out) under the side that may continue.
void place_countdown_digit() {
  gso_dmawnz(rd32(font15_nums() + 4 * 9));
  rA9 = rA8;
  if (rA9) {
    DispObj& o = obj(rA9);
    // Placed as the printers place a glyph: screen-relative, centred on the side's column.
    set_obj_x(o, static_cast<i32>(kContinueX[p1_state.get() == kPlayerMayContinue ? 0 : 1]) -
                     o.osizex / 2);
    set_obj_y(o, kContinueDigitY);
    o.ozval = 2;
    o.oflags = static_cast<i16>(o.oflags | kScreenRel);
    insobj2a8();
  }
}

// The doors: the tails from depth 100 become lists of their own (the third and fourth) and slide
// shut while continue_door_hook counts their ticks.
void close_doors() {
  baklst3.set(cut_at_doors(baklst1.addr()));
  baklst4.set(cut_at_doors(baklst2.addr()));
  slide(baklst1.get(), -kDoorRise, kDoorSpeed);
  slide(baklst3.get(), -kDoorRise, kDoorSpeed);
  slide(baklst2.get(), kDoorRise, -kDoorSpeed);
  slide(baklst4.get(), kDoorRise, -kDoorSpeed);
  slide(objlst2.get(), kDoorRise, -kDoorSpeed);
  move_object_list(objlst2.addr(), objlst.addr());
  l_hp.set(0, kDoorTicks);
  call_every_tick.set(a_continue_door_hook);
  f_novel.set(0);
  display_on();
  triple_sound(snd::kDoorsSlide);
}

// The doors shut: their lists go and the screen shakes.
void doors_shut() {
  call_every_tick.set(0);
  triple_sound(snd::kDoorsShut);
  f_auto_erase.set(1);
  for (const GameVar<u32>* l : {&baklst3, &baklst4}) {
    delete_list(l->addr());
  }
  shake_camera(3, 5);
}

// A button held hurries the countdown's polls (rA11) on.
void hurry_countdown() {
  const u32 held = ~switch_word.get() | ~switch2.get();
  if ((held & (kP1Buttons | kP2Buttons)) && rA11 > kHurriedPolls) rA11 = kHurriedPolls;
}

// The countdown ran out: in two on two both sides play on, else a side that did not buy in is
// out.
void settle_continues() {
  if (mode_of_play.get() == kModeTwoOnTwo) {
    p1_state.set(kPlayerIn);
    p2_state.set(kPlayerIn);
  } else {
    for (u32 s = 0; s < 2; ++s)
      if (player(s).state.get() == kPlayerMayContinue) {
        player(s).state.set(kPlayerOut);
        (s ? p2_wiar : p1_wiar).set(0);
      }
  }
}

}  // namespace

// The continue screen for a side that lost (kPlayerMayContinue): its texts, the doors, a
// countdown from 9 during which its start button buys it back in.
VZ_ROUTINE(do_buyin) {
  VZ_BEGIN(do_buyin);
  murder();
  f_novel.set(1);
  VZ_SLEEP(2);
  screen_loads(true);
  load_background(kContinueBackground);
  if (p1_state.get() != kPlayerMayContinue && p2_state.get() != kPlayerMayContinue) VZ_RETS;
  gstate.set(kStateBuyin);
  (p1_state.get() == kPlayerMayContinue ? p1_wiar : p2_wiar).set(0);
  murder_myoinit_score();
  f_auto_erase.set(0);
  VZ_SLEEP(2);
  VZ_JSRP(a_freeze_2_pages);
  buyin_screen();
  // Both sides' texts: rA10 the side, rA11 the line.
  for (rA10 = 0; rA10 < 2; ++rA10) {
    VZ_PRINT(a_p7_centered, (rA10 ? s_player2 : s_player1).addr(),
             screen_xy(kContinueX[rA10], kContinueNameY));
    for (rA11 = 0; rA11 < kStateLinesMax; ++rA11) {
      rA8 = state_line(player(rA10).state.get(), rA11);
      if (!rA8) break;
      rA9 = screen_xy(kContinueX[rA10], kContinueLinesY + kContinueLineStep * rA11);
      VZ_JSRP(a_p15_centered);
    }
  }
  place_countdown_digit();
  close_doors();
  while (!f_novel.get()) VZ_SLEEP(1);
  doors_shut();
  VZ_SLEEP(64);
  send_request(track_request(kMusicContinue));
  VZ_SLEEP(64);
  // The countdown: rA10 the digit, rA11 the polls left for it.
  f_start_pressed.set(0);
  for (rA10 = 10; rA10-- > 0;) {
    digit_frame(rA9, rA10);
    for (rA11 = kDigitPolls; rA11 > 0;) {
      VZ_SLEEP(kPollTicks);
      call(a_check_start_buttons);
      --rA11;
      hurry_countdown();
    }
  }
  settle_continues();
  VZ_RETS;
}

}  // namespace vz
