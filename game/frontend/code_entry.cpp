/*
 * Runs the code entry screen, judges what was entered and plays out the result. enter_uzk draws
 * the locked rows, starts uzk_countdown as a separate process and steps the boxes each tick until
 * that process ends. The ten entered values are shared by all rows, so one entry is tested against
 * every locked fighter's code. A wrong entry returns to the caller, while a right one sets the
 * fighter's flag, runs through the arenas, shows him and jumps to attract mode.
 */
#include "game/frontend/code_entry.h"

#include "content/versus_content.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/flow/game_flow.h"
#include "game/frontend/endings.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/ladder.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/scenes.h"
#include "game/frontend/versus.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frames.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "game/specials/conditions.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace cec = content::code_entry;
namespace {

namespace vcs = content::versus;

constexpr i16 kUzkGstate = kStateCodeEntry;
constexpr u32 kUzkSolidZ = 0x80, kUzkBoxZ = 0x81 | 2 << 16;
constexpr u32 kSndUnlock = 0x24CC, kSndShowMusic = 0x45;
constexpr u32 kVoiceFighters = 14;
constexpr u32 kFirstArena = 14, kShowArena = 16, kArenaTicks = 8, kArenaRounds = 2;
constexpr u32 kUnlockWait = 64, kLineGap = 112, kFailTicks = 96, kShortFailTicks = 160,
              kEndWait = 3;
constexpr u32 kShowFx = 31;
constexpr i32 kGameOverY = 16, kFirstLineY = 48, kSecondLineY = 64, kIncorrectY = 224;

const GameString uzk_title_1{"uzk_title_1", cec::kTitle[0].data()};
const GameString uzk_title_2{"uzk_title_2", cec::kTitle[1].data()};
const GameString uzk_game_over{"uzk_game_over", cec::kGameOver.data()};
const GameString uzk_unlock_1{"uzk_unlock_1", cec::kUnlockFirst.data()};
const GameString uzk_unlock_2{"uzk_unlock_2", cec::kUnlockSecond.data()};
const GameString uzk_incorrect{"uzk_incorrect", cec::kIncorrect.data()};

// The five buttons a player's boxes follow, in box order.
const GameArray<i16, 2>* const kUzkButtons[5] = {&l_hp, &l_lp, &l_block, &l_lk, &l_hk};

// y goes in the high half and x in the low, so (160, 42) gives 0x2A00A0. The u16 cast keeps a
// negative x from filling the y half with ones.
constexpr u32 packed(i32 x, i32 y) { return static_cast<u32>(y) << 16 | static_cast<u16>(x); }

// A filled box of colour `colour`, `w` x `h`, its top left at (x, y), in the second list.
u32 uzk_solid(u16 colour, i32 w, i32 h, i32 x, i32 y) {
  make_solid_object(colour, static_cast<u32>(h) << 16 | static_cast<u32>(w));
  // rA8 is 0 when no object could be made; the box is then left out and the caller gets 0.
  if (!rA8) return 0;
  DispObj& o = obj(rA8);
  set_obj_x(o, x);
  set_obj_y(o, y);
  o.ozval = kUzkSolidZ;
  set_noscroll();
  insobj2(rA8);
  return rA8;
}

// Every row of a locked fighter: the background box and its ten symbol boxes at 0.
void make_uzk_rows() {
  for (u32 r = 0; r < kUzkRows; ++r) {
    // Cleared before the lock test, so the row of an unlocked fighter holds zeros instead of
    // objects from an earlier entry.
    for (u32 b = 0; b < kUzkBoxes; ++b) uzk_boxes.set(r * kUzkBoxes + b, 0);
    if (!uzk_row_locked(r)) continue;
    // The row is centred on 159: its left edge is 159 - 116 = 43 and the first symbol stands at
    // 45.
    const i32 left = kUzkRowCentreX - kUzkRowW / 2;
    uzk_solid(kUzkRowColour, kUzkRowW, kUzkRowH, left, kUzkRowY[r]);
    i32 x = left + kUzkBoxGap;
    for (u32 b = 0; b < kUzkBoxes; ++b) {
      const u32 o = versus_picture(vcs::frame_ref(vcs::kFirstSymbol), x, kUzkRowY[r] + kUzkBoxGap,
                                   kUzkBoxZ, objlst2.addr());
      uzk_boxes.set(r * kUzkBoxes + b, o);
      show_code_symbol(o, 0);
      // A picture that could not be made still takes up a symbol's width, so the boxes after it
      // keep their places.
      x += (o ? obj(o).osizex : vcs::kSymbolW) + kUzkBoxGap;
    }
  }
  // The values start at 0 to match the symbols just drawn.
  for (u32 b = 0; b < kUzkBoxes; ++b) uzk_values.set(b, 0);
}

// The buttons pressed since the last tick step their boxes in every row.
void step_uzk_boxes() {
  for (u32 side = 0; side < 2; ++side) {
    // setup_direction takes the address of the side's switch word in rA2 and leaves the step in
    // rA3. That one step serves all the side's buttons in this tick.
    rA2 = side ? switch2.addr() : switch_word.addr();
    setup_direction();
    const i16 step = static_cast<i16>(rA3);
    for (u32 k = 0; k < 5; ++k) {
      if (!kUzkButtons[k]->get(side)) continue;
      // Player 1 drives boxes 0 to 4 and player 2 boxes 5 to 9; player 2's block button, for
      // example, steps box 7.
      const u32 b = 5 * side + k;
      const i16 v = code_box_step(uzk_values.get(b), step);
      uzk_values.set(b, v);
      for (u32 r = 0; r < kUzkRows; ++r) show_code_symbol(uzk_boxes.get(r * kUzkBoxes + b), v);
    }
  }
}

// Empties both sets of button words for both sides. Without it a press already counted would step
// its box again on the next tick.
void clear_uzk_buttons() {
  for (const GameArray<i16, 2>* s :
       {&c_hp, &c_lp, &c_block, &c_hk, &c_lk, &l_hp, &l_lp, &l_block, &l_hk, &l_lk})
    for (u32 side = 0; side < 2; ++side) s->set(side, 0);
}

// Asks by process id; exprc leaves 0 in rA0 once no such process is left. The countdown's own end
// is thus the signal that closes the entry.
bool countdown_alive() {
  exprc(kUzkCountdownId);
  return rA0 != 0;
}

// The countdown's digit object shows `d`, centred on x 160 and on y kUzkDigitY.
void show_uzk_digit(u32 o, u32 d) {
  if (!o) return;
  const u32 ref = rd32(font15_nums() + 4 * d);
  DispObj& g = obj(o);
  g.oshape = ref;
  // The new frame's header must be taken before the placing below, which centres on the digit's
  // size: a digit 15 wide goes to x 153.
  if (const u32 hdr = frame_header_addr(ref)) take_header(g, hdr);
  set_obj_x(g, 160 - g.osizex / 2);
  set_obj_y(g, kUzkDigitY - g.osizey / 2);
}

// Whether `p` is still on the active list as a pose process.
bool pose_alive(u32 p) {
  // Walks the list instead of reading the record directly, and checks the id too, since the
  // address alone doesn't prove that this is still the pose process.
  for (u32 q = active.get(); q; q = proc(q).plink)
    if (q == p) return proc(q).procid == static_cast<i16>(kUzkPoseId);
  return false;
}

// The show's arena `n` with its background process, over a fresh heap with the screens' sound
// bank (its sounds 0 and 1 go with every arena), the misc art and the fonts.
void show_arena(u32 n) {
  screen_loads(false);
  load_background(n);
  curback.set(static_cast<i16>(n));
  // do_a11_background takes the arena in rA11, so whatever the caller kept there is lost.
  rA11 = n;
  do_a11_background();
}

}  // namespace

// Each word is the symbol plus its position: symbol 3 in box 4 is stored as 7. uzk_match takes the
// position off again, so the two must change together.
const GameArray<u16, kUzkRows * kUzkBoxes> uzk_codes{
    "uzk_codes", [](u32 a) {
      for (u32 r = 0; r < kUzkRows; ++r)
        for (u32 i = 0; i < kUzkBoxes; ++i)
          wr16(a + 2 * (r * kUzkBoxes + i), static_cast<u16>(cec::kCodes[r][i] + i));
    }};
const GameArray<i16, kUzkBoxes> uzk_values{"uzk_values"};
const GameArray<u32, kUzkRows * kUzkBoxes> uzk_boxes{"uzk_boxes"};
const GameVar<i16> uzk_row{"uzk_row"};

// Any row other than 0 or 1 gets the third flag, so the caller must pass a row in range; -1 from
// uzk_match must be ruled out first.
const GameVar<i16>& uzk_flag(u32 r) { return r == 0 ? f_zophira : r == 1 ? f_tulvek : f_oldhv; }

bool uzk_row_locked(u32 r) {
  // The condition routines answer in rC. The answer is copied to a local, and the caller's own rC
  // comes back when `keep` goes out of scope.
  KeepRegs keep{rC};
  call(r == 0 ? a_q_f_zophira : r == 1 ? a_q_f_tulvek : a_q_f_oldhv);
  const bool unlocked = rC != 0;
  return !unlocked;
}

i32 uzk_match() {
  for (u32 r = 0; r < kUzkRows; ++r) {
    // The code of a fighter already unlocked is not looked at, so entering it counts as wrong.
    if (!uzk_row_locked(r)) continue;
    bool all = true;
    for (u32 i = 0; i < kUzkBoxes && all; ++i)
      all = uzk_values.get(i) == static_cast<i16>(uzk_codes.get(r * kUzkBoxes + i) - i);
    if (all) return static_cast<i32>(r);
  }
  return -1;
}

// rA10 the digit shown.
VZ_ROUTINE(uzk_countdown) {
  VZ_BEGIN(uzk_countdown);
  uzk_solid(kUzkCountColour, kUzkCountW, kUzkCountH, 160 - kUzkCountW / 2,
            kUzkCountY - kUzkCountH / 2);
  // Made at (0, 0) because show_uzk_digit places it once the digit's size is known.
  rA8 = versus_picture(rd32(font15_nums() + 4 * 9), 0, 0, kUzkBoxZ, objlst2.addr());
  for (rA10 = 9; rA10 != 0; --rA10) {
    show_uzk_digit(rA8, rA10);
    // The switch is read once per digit, so pressing it hurries the next digit, not the one
    // showing. The whole count takes 9 x 64 = 576 ticks, or 36 with the switch held throughout.
    VZ_SLEEP(~switch_word.get() & kUzkFastBit ? kUzkFastDigitTicks : kUzkDigitTicks);
  }
  // 0 gets no wait of its own: the process ends at once and the entry closes with it.
  show_uzk_digit(rA8, 0);
  VZ_SUCIDE;
}

// The unlock show: rA9 and rA11 count the arenas, then rA11 is the pose process.
VZ_ROUTINE(enter_uzk) {
  VZ_BEGIN(enter_uzk);
  // With no fighter left to unlock there is nothing to enter, so the screen is never built.
  if (!uzk_row_locked(0) && !uzk_row_locked(1) && !uzk_row_locked(2)) {
    murder_myoinit_score();
    VZ_SLEEP(kEndWait);
    VZ_RETS;
  }
  gstate.set(kUzkGstate);
  clr_scrn();
  murder_myoinit();
  screen_loads(false);
  load_art(vcs::kSlot, kVersusArtFile);
  bogus_dlist();
  display_on();
  VZ_DO_THE_GRAD_THANG(red_grad_pal.addr());
  VZ_PRINT(a_p15_centered, uzk_title_1.addr(), packed(160, kUzkTitleY));
  VZ_PRINT(a_p15_centered, uzk_title_2.addr(), packed(160, kUzkTitleY + kUzkTitleStep));
  new_process(kUzkCountdownId, a_uzk_countdown);
  VZ_PRINT(a_pds_centered, uzk_game_over.addr(), packed(160, kGameOverY));
  make_uzk_rows();
  VZ_SLEEP(2);
  display_on();
  VZ_FADEIN_JSRP(3);
  while (countdown_alive()) {
    // Clearing, sleeping one tick and then stepping means that each pass counts only the presses
    // of that tick.
    clear_uzk_buttons();
    VZ_SLEEP(1);
    step_uzk_boxes();
  }
  uzk_row.set(static_cast<i16>(uzk_match()));
  if (uzk_row.get() < 0) {
    // About one failure in twenty takes the short way: one sound and 160 ticks, with no text. The
    // other way shows the text and waits 192 ticks in all.
    randper(kUzkFailChance);
    if (rC) {
      triple_sound_of(snd::kCodeRefused);
      VZ_SLEEP(kShortFailTicks);
    } else {
      rA0 = kVoiceDeath;
      group_sound_char(static_cast<i32>(randu_of(kVoiceFighters) - 1));
      VZ_PRINT(a_pds_centered, uzk_incorrect.addr(), packed(160, kIncorrectY));
      VZ_SLEEP(kFailTicks);
      rsnd_vo_bonus_win();
      VZ_SLEEP(kFailTicks);
    }
    murder_myoinit();
    VZ_SLEEP(kEndWait);
    VZ_RETS;
  }
  // The unlock: nothing returns from here.
  uzk_flag(static_cast<u32>(uzk_row.get())).set(1);
  // Winds rA12 back to the end of the process record, dropping the stacked return addresses, since
  // the show leaves by a jump.
  rA12 = rA13 + kProcSize;
  send_request(kSndUnlock);
  murder_myoinit();
  VZ_SLEEP(kUnlockWait);
  // Arenas 14 down to 1, twice over: 28 arenas of 8 ticks each.
  for (rA9 = 0; rA9 < kArenaRounds; ++rA9)
    for (rA11 = kFirstArena; rA11 != 0; --rA11) {
      {
        // show_arena overwrites rA11, so both counters wait in locals and are put back before the
        // next sleep, which locals would not outlast.
        const u32 n = rA11, round = rA9;
        show_arena(n);
        rA11 = n, rA9 = round;
        triple_sound_of(snd::kBlast);
        triple_sound_of(snd::kBoom);
      }
      VZ_SLEEP(kArenaTicks);
      murder_myoinit();
    }
  show_arena(kShowArena);
  send_request(kSndShowMusic);
  VZ_PRINT(a_pds_centered, uzk_unlock_1.addr(), packed(160, kFirstLineY));
  VZ_SLEEP(kLineGap);
  VZ_PRINT(a_pds_centered, uzk_unlock_2.addr(), packed(160, kSecondLineY));
  {
    // His own art, then his stance as a multipart object in his own colours.
    const i16 ch = cec::kFighters[static_cast<u32>(uzk_row.get())];
    // Slot 0 alone names a fighter and the rest are -1, so the load below finds just the unlocked
    // one.
    for (u32 i = 0; i < fighter_ids.count(); ++i) fighter_ids.set(i, -1);
    fighter_ids.set(0, id_table.get(static_cast<u32>(ch)));
    rA2 = art_table("dat_table");
    if (rA2) host().LoadTreasureFighters();
    rA9 = ochar_fake_stances.get(static_cast<u32>(ch));
    // Cleared first, so that a fighter without a stance, or an object that could not be made,
    // skips the posing below.
    rA8 = 0;
    if (rA9) gmo_proc();
    rA11 = 0;
    if (rA8) {
      obj(rA8).ochar = ch;
      call(a_ground_ochar);
      get_player_palette(character_palettes_1.addr());
      insobja8();
      create_fx_of(kShowFx);
      rA10 = kUzkPoseX;
      // Made as a cast fighter's process, for the fighter's room in its data, then renamed.
      new_process(kCastPoseId, a_cast_pose.address());
      // The process is kept for the later kill, 0 if none was made. It is renamed because
      // pose_alive looks for kUzkPoseId.
      rA11 = rA0;
      if (rA11) proc(rA11).procid = static_cast<i16>(kUzkPoseId);
    }
  }
  VZ_SLEEP(kUzkPoseTicks);
  // The pose may have ended by itself during the wait, so it is killed only if it is still on the
  // list.
  if (rA11 && pose_alive(rA11)) {
    kill(rA11);
  }
  VZ_SLEEP(kUzkShowTicks);
  VZ_JUMP(a_amode);
}

}  // namespace vz
