// The treasure screen and the rewards behind it.
#include "content/versus_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/endings.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/ladder.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/versus.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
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

namespace {

namespace tvc = content::versus;

constexpr u16 kBoxId = 0x5A5;
// kOffScreenY is how a box is hidden: the blink moves it to y 400 and back to kBoxY, so its object
// and its place in the list stay as they are.
constexpr i32 kBoxY = 91, kFrameY = 89, kBoxZ = 10, kFrameZ = 1, kOffScreenY = 400;
constexpr i32 kLeftBoxX = 40, kRightBoxX = 162, kBoxStep = 20;
constexpr u32 kLineY0 = 176, kLineStep = 16, kNameY = 152;
constexpr u32 kMoveWait = 10, kBlinkTicks = 6, kChosenWait = 64;
constexpr u32 kRewardArena = 24;
constexpr u32 kCardTicks = 192, kCardFade = 32;
constexpr u32 kCardY0 = 80, kCardStep = 16;
// A limit is the highest box index that may be chosen, so 11 opens all twelve boxes.
constexpr i16 kTournamentLimit = 11;

// Valid only where rA13 is the process laid out as TreasureData. The blink process has another
// rA13 and goes through game_process() instead.
TreasureData& td() { return pdata<TreasureData>(rA13); }

// The player choosing: the one in state 1.
u32 chooser_switches() { return p1_state.get() == kPlayerIn ? switch_word.get() : switch2.get(); }
u32 chooser_attacks() { return p1_state.get() == kPlayerIn ? kSwAttack1 : kSwAttack2; }

// Two groups of six with a slightly wider gap between them: box 5 stands at 40 + 100 = 140, box 6
// at 162 and box 11 at 262.
i32 box_x(u32 i) {
  return i < 6 ? kLeftBoxX + kBoxStep * static_cast<i32>(i)
               : kRightBoxX + kBoxStep * static_cast<i32>(i - 6);
}

// Stops the blink, leaving its box shown.
void stop_blink() {
  // The process goes first, as it could otherwise move the box away again. It may die in its
  // hidden half, so the box is then put back by hand.
  kill_processes(kBlinkProcId);
  const u32 box = td().boxes[static_cast<u32>(td().choice) % kTreasures];
  if (box) set_obj_y(obj(box), kBoxY);
}

}  // namespace

// The symbols of the twelve boxes: the code symbols, then the two treasure symbols of their size.
const GameArray<u32, kTreasures> symbol_table{
    "symbol_table", [](u32 a) {
      // The two runs of symbols must fill the table exactly, as the index passes from the first to
      // the second at kSymbols.
      static_assert(tvc::kSymbols + tvc::kTreasureSymbols == kTreasures);
      for (u32 i = 0; i < kTreasures; ++i)
        wr32(a + 4 * i,
             tvc::frame_ref(i < tvc::kSymbols ? tvc::kFirstSymbol + i
                                              : tvc::kFirstTreasureSymbol + i - tvc::kSymbols));
    }};

// Indexed by the ladder order: entry 0 holds 3, which opens boxes 0 to 3, four in all.
const GameArray<i16, 4> treasure_limits{"treasure_limits", [](u32 a) {
                                          const u16 limits[4] = {3, 6, 9, 11};
                                          for (u32 i = 0; i < 4; ++i) wr16(a + 2 * i, limits[i]);
                                        }};

i16 treasure_limit() {
  if (mode_of_play.get() == kModeTournament) return kTournamentLimit;
  // ladderorder_a1 answers in rA1, so the caller's rA1 is kept around the call and the limit is
  // taken out before this scope ends.
  KeepRegs keep{rA1};
  ladderorder_a1();
  const i16 limit = treasure_limits.get(rA1 % treasure_limits.count());
  return limit;
}

VZ_DECLARE(treasure_blink);
VZ_DECLARE(treasure_shake);
VZ_DECLARE(do_treasure_ending);
VZ_DECLARE(do_rarazerad);
VZ_DECLARE(do_random_prize);
VZ_DECLARE(reward_battle_6);
VZ_DECLARE(reward_battle_9);
VZ_DECLARE(reward_battle_entry);

VZ_ROUTINE(select_yer_ending) {
  VZ_BEGIN(select_yer_ending);
  proc(rA13).procid = kGameProcId;
  // From here the process data is read through td(). reward_battle_entry changes the layout back
  // before a battle is played.
  use_layout<TreasureData>(rA13);
  host().LoadFluffCode();
  VZ_JUMP(a_display_zipped_pic);
}

VZ_ROUTINE(display_zipped_pic) {
  VZ_BEGIN(display_zipped_pic);
  screen_loads(true);
  // The boxes' symbols and the frame are the versus screen's pictures; with them the steel
  // backdrop's pages no longer fit, so the screen stands on black.
  load_art(tvc::kSlot, kVersusArtFile);
  music(kMusicEnding);
  // After a tournament only the winner may choose: his state becomes 1 and the other's 0, which is
  // what chooser_switches and chooser_attacks look at.
  if (mode_of_play.get() == kModeTournament) {
    const bool one = winner_status.get() == 1;
    p1_state.set(one ? 1 : 0);
    p2_state.set(one ? 0 : 1);
  }
  murder_myoinit_score();
  irqskye.set(0);
  display_off();
  VZ_SLEEP(4);
  // The lines go to y 176, 192 and 208 while the display is still off. What must last across waits
  // in this routine is held in registers or process data, and plain locals stay in blocks without
  // a wait.
  for (rA10 = 0; rA10 < 3; ++rA10) {
    VZ_PRINT(a_pds_centered, treasure_lines.get(rA10), screen_xy(160, kLineY0 + kLineStep * rA10));
  }
  init_bakmods(steel_mod());
  bogus_dlist();
  multi_plane();
  VZ_SLEEP(1);
  display_on();
  new_process(kSceneProcId, a_vz_bat_signal);
  new_process(kSceneProcId, a_vz_bat_signal_f);
  {
    // Two copies of the panel meet at x 160 and make one frame behind the boxes.
    const u32 frame = tvc::frame_ref(tvc::kPanel);
    screen_picture(frame, 160 - tvc::kPanelW, kFrameY, kFrameZ);
    screen_picture(frame, 160, kFrameY, kFrameZ);
    for (u32 i = 0; i < kTreasures; ++i) {
      screen_picture(symbol_table.get(i), box_x(i), kBoxY, kBoxZ);
      // With the object pool empty rA8 is 0. That 0 is stored too, and both stop_blink and
      // treasure_blink test for it.
      if (rA8) obj(rA8).oid = static_cast<i16>(kBoxId);
      td().boxes[i] = rA8;
    }
    // Limit and choice must be set before the blink process starts, since it looks up its box from
    // the choice.
    td().limit = treasure_limit();
    td().choice = 0;
  }
  new_process(kBlinkProcId, a_treasure_blink);
  // rA11 counts the pause after a move.
  for (rA11 = 0;;) {
    VZ_SLEEP(1);
    // During the pause no switch is read, attacks included. A move sets 10, ten ticks count it
    // down and the next reads again, so a held direction steps once every 11 ticks.
    if (rA11) {
      --rA11;
      continue;
    }
    {
      // A pressed switch reads as 0, so the word is inverted before the masks are tested.
      const u32 down = ~chooser_switches();
      TreasureData& d = td();
      i16 to = d.choice;
      // Right is tested before left, and both before the attacks, so an attack does not choose
      // while a direction is held. At either end the pause is still set but the choice stays, and
      // no sound is made.
      if (down & kSwRight) {
        rA11 = kMoveWait;
        if (d.choice < d.limit) to = static_cast<i16>(d.choice + 1);
      } else if (down & kSwLeft) {
        rA11 = kMoveWait;
        if (d.choice > 0) to = static_cast<i16>(d.choice - 1);
      } else if (down & chooser_attacks()) {
        break;
      }
      if (to != d.choice) {
        screen_sound(snd::kTreasureMoves);
        // The old blink must stop before the choice changes, because stop_blink finds the box to
        // restore through the choice. The new process then picks up the new one.
        stop_blink();
        td().choice = to;
        new_process(kBlinkProcId, a_treasure_blink);
        screen_sound(snd::kP1CursorMoves);
      }
    }
  }
  screen_sound(snd::kScreenChosen);
  new_process(kFxId, a_treasure_shake);
  // Leaves the chosen box in view for the 64 ticks its name is shown.
  stop_blink();
  VZ_PRINT(a_pds_centered, treasure_names.get(static_cast<u32>(td().choice) % kTreasures),
           screen_xy(160, kNameY));
  VZ_SLEEP(kChosenWait);
  murder();
  // The choice is still readable after murder() because it is in this process's own data. Choice
  // 4, for example, jumps to the random prize.
  VZ_JUMP(treasure_actions.get(static_cast<u32>(td().choice) % kTreasures));
}

// The chosen box blinks: 6 ticks away, 6 back.
VZ_ROUTINE(treasure_blink) {
  VZ_BEGIN(treasure_blink);
  {
    // The box is looked up once and kept in rA8, so this process does not follow a later move;
    // each move kills it and starts another.
    const u32 game = game_process();
    rA8 = game ? pdata<TreasureData>(game)
                     .boxes[static_cast<u32>(pdata<TreasureData>(game).choice) % kTreasures]
               : 0;
  }
  // Without a game process or a box object there is nothing to blink.
  if (!rA8) VZ_SUCIDE;
  for (;;) {
    set_obj_y(obj(rA8), kOffScreenY);
    VZ_SLEEP(kBlinkTicks);
    set_obj_y(obj(rA8), kBoxY);
    VZ_SLEEP(kBlinkTicks);
  }
}

VZ_ROUTINE(treasure_shake) {
  VZ_BEGIN(treasure_shake);
  // The shake has a process of its own, so the screen goes on to print the name without waiting
  // for it.
  shake_camera(8, 8);
  VZ_SUCIDE;
}

// ---- the actions ----

VZ_ROUTINE(do_treasure_ending) {
  VZ_BEGIN(do_treasure_ending);
  VZ_JUMP(a_do_normal_ending);
}

VZ_ROUTINE(do_random_prize) {
  VZ_BEGIN(do_random_prize);
  murder_myoinit_score();
  // The number comes back in rA0 and is counted from 1 here: 1 takes entry 0 of random_prizes.
  randu(kRandomPrizes);
  VZ_JUMP(random_prizes.get((rA0 - 1) % kRandomPrizes));
}

// The Rarazerad card, then his battle.
VZ_ROUTINE(do_rarazerad) {
  VZ_BEGIN(do_rarazerad);
  murder_myoinit_score();
  // The card stands on black: the treasure screen's versus art leaves no pages for the steel
  // backdrop, whose record here only clears the background lists, blackens the sky and sets the
  // cameras, as it does before the demonstrations' cards.
  set_up_planes(steel_mod());
  // Lines at y 80, 96 and 112.
  for (rA10 = 0; rA10 < 3; ++rA10) {
    VZ_PRINT(a_pds_centered, rarazerad_card.get(rA10), screen_xy(160, kCardY0 + kCardStep * rA10));
  }
  VZ_SLEEP(kCardTicks);
  VZ_FADEOUT_JSRP(kCardFade);
  murder_myoinit_score();
  // Loaded only now, as rA10 was the line counter above. Entry 5 is the reward ladder that
  // reward_battle_9 will start.
  rA10 = 5;
  VZ_JUMP(a_reward_battle_9);
}

// Battles on the reward ladders: rA10 the ladder's entry.
#define VZ_REWARD(name, entry, battle) \
  VZ_ROUTINE(name) {                   \
    VZ_BEGIN(name);                    \
    rA10 = (entry);                    \
    VZ_JUMP(battle);                   \
  }
// The second argument picks the reward ladder, the third the difficulty, 6 or 9. The order here
// need not follow the boxes, as treasure_actions does the matching.
VZ_REWARD(reward_super_endurance, 1, a_reward_battle_6)
VZ_REWARD(reward_vz1_endurance, 2, a_reward_battle_9)
VZ_REWARD(reward_vz2_endurance, 3, a_reward_battle_9)
VZ_REWARD(reward_grumal, 4, a_reward_battle_9)
VZ_REWARD(reward_mega_endurance, 0, a_reward_battle_6)
#undef VZ_REWARD

VZ_ROUTINE(reward_battle_6) {
  VZ_BEGIN(reward_battle_6);
  // The battle runs on a ladder of its own: map_start points at the chosen entry and the position
  // starts at 0.
  map_start.set(reward_ladder.addr_of(rA10 % reward_ladder.count()));
  map_position.set(0);
  set_drone_ochar();
  // Set last, just before the jump, because reward_battle_entry uses rA0 at once.
  rA0 = 6;
  VZ_JUMP(a_reward_battle_entry);
}

VZ_ROUTINE(reward_battle_9) {
  VZ_BEGIN(reward_battle_9);
  map_start.set(reward_ladder.addr_of(rA10 % reward_ladder.count()));
  map_position.set(0);
  set_drone_ochar();
  rA0 = 9;
  VZ_JUMP(a_reward_battle_entry);
}

// rA0 the difficulty.
VZ_ROUTINE(reward_battle_entry) {
  VZ_BEGIN(reward_battle_entry);
  // Must come first, while rA0 still holds the difficulty.
  stuff_a0_diff();
  gstate.set(kStateBonus);
  host_reset_all();
  // The last use of the treasure layout; after use_layout below td() no longer fits this process's
  // data.
  td().arena = table_o_mods.get(kRewardArena);
  curback.set(static_cast<i16>(kRewardArena));
  rA2 = kRewardArena;
  host().LoadBackgroundNoProcess();
  // The battle is the game process's again.
  use_layout<GameProcData>(rA13);
  pdata<GameProcData>(rA13).endurance = 0;
  clear_avail_morph();
  add_new_morphs(static_cast<u32>(p1_char.get()));
  add_new_morphs(static_cast<u32>(p2_char.get()));
  // The answer comes in rC. When it is set a further opponent is fetched, and his morphs are added
  // unless that call left rN set.
  is_endurance_possible(p1_state.get() == kPlayerIn ? 0 : 1);
  if (rC) {
    a0_next_endurance_guy();
    // Back to 0 after the fetch, so the match starts from 0 whatever the call left there.
    pdata<GameProcData>(rA13).endurance = 0;
    if (!rN) call(a_add_new_morphs);
  }
  call(a_calculate_fighter_ids);
  load_fighter_data();
  round_init();
  round_num.set(0);
  p1_matchw.set(0);
  p2_matchw.set(0);
  // Raised for this one match only and lowered as soon as it returns.
  f_nomercy.set(1);
  VZ_JSRP(a_play_1_match);
  f_nomercy.set(0);
  VZ_JUMP(a_closing_sequence);
}

// Indexed by the box chosen, so its order must agree with treasure_names and with the boxes on
// screen. A limit of 3 reaches only the first four entries.
const GameArray<u32, kTreasures> treasure_actions{
    "treasure_actions", [](u32 a) {
      const u32 actions[kTreasures] = {
          a_do_treasure_ending,   a_do_rarazerad,          a_reward_vz1_endurance,
          a_reward_vz2_endurance, a_do_random_prize,       a_do_grimtide_tour_1,
          a_do_grimtide_tour_2,   a_do_grimtide_tour_3,    a_reward_super_endurance,
          a_reward_grumal,        a_reward_mega_endurance, a_do_all_finishes};
      for (u32 i = 0; i < kTreasures; ++i) wr32(a + 4 * i, actions[i]);
    }};

// A separate pool, not a subset of the boxes: it also holds tours that no box leads to directly.
const GameArray<u32, kRandomPrizes> random_prizes{
    "random_prizes", [](u32 a) {
      const u32 actions[kRandomPrizes] = {
          a_reward_vz2_endurance, a_reward_vz1_endurance, a_reward_mega_endurance,
          a_do_grimtide_tour_3,   a_do_grimtide_tour_4,   a_do_grimtide_tour_5,
          a_do_grimtide_tour_6,   a_do_feralux_tour_1,    a_do_feralux_tour_2,
          a_do_feralux_tour_3,    a_do_amicade_tour_1};
      for (u32 i = 0; i < kRandomPrizes; ++i) wr32(a + 4 * i, actions[i]);
    }};

}  // namespace vz
