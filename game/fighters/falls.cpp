// Falls, landings and get-ups.
#include "game/fighters/falls.h"

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/reactions.h"
#include "game/flow/game_flow.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
// Ticks a frame for the get-up; the table below starts every character at this value.
constexpr i16 kGetupRate = 4;
FighterData& me() { return fighter(rA13); }
bool human() { return me().pflags & kFlagHuman; }
bool boss() { return is_boss_char(obj(rA8).ochar); }
// The script word rA9 points at ends a part: its end word, or a loop back (a part that loops is
// taken to end where it would start over).
bool at_part_end() {
  // Looks at the word without moving rA9, so callers can test before they step a frame.
  const u32 w = rd32(rA9);
  return w == 0 || w == kAniJump;
}
}  // namespace

const GameArray<i16, kCharacters> ochar_getup_rates{"ochar_getup_rates", [](u32 a) {
                                                      // Entries are two bytes apart, so character 3's rate
                                                      // lies at a + 6.
                                                      for (u32 ch = 0; ch < kCharacters; ++ch)
                                                        wr16(a + 2 * ch,
                                                             static_cast<u16>(kGetupRate));
                                                    }};

void shake_n_sound() {
  reaction_shake(kGroundShake);
  rsnd_ground();
}

void reaction_group_sound() {
  // Keeps rA0 across the sound call, so a caller's live value there survives.
  KeepRegs keep{rA0};
  group_sound(kVoiceFall);
}

void check_stay_down() {
  const i16 ws = winner_status.get();
  // With kFlagStayDown set, winner_status is not consulted at all. Otherwise he may rise while the
  // status is 0 or 3, or when it equals his own procid.
  if (!(me().pflags & kFlagStayDown)) {
    if (ws == 0 || ws == 3) return;
    if (ws == proc(rA13).procid) return;
  }
  // Down for good: the round end takes the fighter from here.
  clear_shadow_bit();
  jump(a_wait_forever);
}

// rA9 script, rA0 ticks a frame: the frames to the part's end, back along the process stack.
VZ_ROUTINE(play_part) {
  VZ_BEGIN(play_part);
  // The tick count lives on the process stack, where the sleep below reads it afresh for each
  // frame. It has to be popped before the return.
  push(rA0);
  while (!at_part_end()) {
    do_next_a9_frame();
    if (rZ) break;
    // Carry means go straight on to the next script word, with no sleep for this one.
    if (rC) continue;
    VZ_SLEEP(rd32(rA12));
  }
  rA0 = pop();
  VZ_RETS;
}

VZ_ROUTINE(fall_on_my_back) {
  VZ_BEGIN(fall_on_my_back);
  rA0 = 0, rA1 = 0, rA2 = kFallGravity, rA3 = 5, rA9 = kAniKnockdown;
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

VZ_ROUTINE(reaction_land) {
  VZ_BEGIN(reaction_land);
  shake_n_sound();
  find_ani_part2(kAniKnockdown);
  rA0 = 4;
  VZ_JSRP(a_play_part);
  VZ_SLEEP(3);
  VZ_JUMP(a_getup_reaction_exit);
}

VZ_ROUTINE(land_on_my_back) {
  VZ_BEGIN(land_on_my_back);
  shake_n_sound();
  VZ_SHAKE_ON_MY_BACK(3, 1);
  VZ_SLEEP(4);
  VZ_JUMP(a_getup_reaction_exit);
}

VZ_ROUTINE(shake_on_my_back) {
  VZ_BEGIN(shake_on_my_back);
  push(rA0);
  // rA10 counts the passes and rA0 gives the ticks a frame: with rA10 = 3 the part plays three
  // times, with 0 not at all. The script is looked up again each pass because play_part leaves rA9
  // at the part's end.
  while (rA10) {
    find_ani_part2(kAniKnockdown);
    rA0 = stack_word(rA13, 0);
    VZ_JSRP(a_play_part);
    --rA10;
  }
  rA0 = pop();
  VZ_RETS;
}

VZ_DECLARE(getup_common);

VZ_ROUTINE(getup_reaction_exit) {
  VZ_BEGIN(getup_reaction_exit);
  rA11 = kAniGetup;
  VZ_JUMP(a_getup_common);
}

VZ_ROUTINE(getup_reaction_exit_2) {
  VZ_BEGIN(getup_reaction_exit_2);
  rA11 = kAniGetup2;
  VZ_JUMP(a_getup_common);
}

// rA11 the get-up animation.
VZ_ROUTINE(getup_common) {
  VZ_BEGIN(getup_common);
  // Comes first, so a fighter who must stay down never reaches the get-up choices.
  check_stay_down();
  check_winner_status();
  back_to_normal();
  // Only a human goes on to the stick checks below.
  if (!human()) VZ_JUMP(a_d_getup);
  if (!boss()) {
    call(a_is_stick_down);
    if (rC) {
      back_to_normal();
      find_ani_last_frame(kAniDuck);
      do_next_a9_frame();
      VZ_JUMP(a_joy_getup_entry);
    }
  }
  get_char_ani(rA11);
  // The cast to u16 before the modulo keeps the index inside the table even for a negative ochar.
  init_anirate(static_cast<u32>(ochar_getup_rates.get(static_cast<u16>(obj(rA8).ochar) % kCharacters)));
  for (;;) {
    if (at_part_end()) {
      VZ_SLEEP(2);
      VZ_JUMP(a_reaction_exit);
    }
    next_anirate();
    // The stick is polled every tick, so the get-up can be cut short on any frame; a boss can
    // leave it by up but not by down.
    if (!boss()) {
      call(a_is_stick_down);
      if (rC) {
        call(a_player_normpal);
        VZ_JUMP(a_joy_down);
      }
    }
    joystick_in_a0();
    if (rA0 & kStickUp) {
      call(a_player_normpal);
      VZ_JUMP(a_joy_up);
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(suspend_wait_action) {
  VZ_BEGIN(suspend_wait_action);
  get_his_action();
  // The starting action is held in rA10 and compared every two ticks, so the wait lasts at least
  // two ticks, and a change undone between two looks goes unnoticed.
  rA10 = rA1;
  do {
    VZ_SLEEP(2);
    get_his_action();
  } while (rA1 == rA10);
  VZ_JUMP(a_reaction_exit);
}

}  // namespace vz
