// The boss Drelmo: the decision loop the computer runs for him (and, through slot 8 of the shared
// branch table, for the other bosses hit a certain way), his moves and his counter-moves.
#include "game/fighters/drelmo.h"

#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/falls.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/turns.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/projectiles.h"
#include "game/specials/stationary.h"
#include "host/machine/regs.h"

namespace vz {

// Plays one boss as a chain of routines that hand over to each other by jump inside a fighter
// process. boss_ai_24 measures the distance, rolls per mille and leaves for a move; a move runs
// through animation, strike check and recovery, and usually finishes in reaction_exit. The answer
// handlers are entered through drelmo_catagory_table instead, and either decline through
// return_to_beware or boss_forget_action or borrow the same moves. Arguments and answers travel in
// shared registers (rA9 for the script, rA10 for a count or budget, rC for yes or no), so the
// order of loads and calls matters.
VZ_DECLARE(drelmo_leap_land);
VZ_DECLARE(q_is_he_not_rising);

namespace {

constexpr u32 kDmDrelmo = 24;
// Slots in the character's own animation table, except the last: kDmAniHeld is posed on the
// opponent while he is held.
constexpr u32 kDmAniGrab = 4, kDmAniTele = 5, kDmAniKick = 17, kDmAniSweep = 20, kDmAniLeap = 26,
              kDmAniHeld = victim_slots::kDrelmoHeld.slot;
constexpr u32 kDmZapRow = 31;
// Counted from the opponent's position, where the teleport first puts Drelmo; turning him round
// beforehand makes the same offset lead to the other side.
constexpr i32 kDmTeleOffset = -112;
constexpr u32 kDmStrikeSweep = 2, kDmStrikeKick = 1, kDmStrikeGrab = 7, kDmStrikeGrabPunch = 0;
constexpr u32 kDmActPunchKick = 0x122, kDmActKickEnd = 0x603;
// Half a pixel per tick in 16.16 fixed point, so an upward speed of 7 pixels is used up after 14
// ticks and the whole flight takes about 28.
constexpr u32 kDmLeapGravity = 0x8000;
constexpr u32 kDmSweepRoom = 288;
constexpr u32 kDmHoldTicks = 6, kDmNoRepell = 96;
constexpr i32 kDmHoldDx = -80, kDmHoldDy = 16;
constexpr u32 kDmWatchTicks = 64;

constexpr u32 dm_px(u32 n) { return n << 16; }
// Relies on unsigned wrap-around: 10 pixels gives 0xFFF60000, which read as a signed speed is -10.
// Negative means towards the opponent, positive means away.
constexpr u32 dm_towards(u32 n) { return 0u - dm_px(n); }
// Both ends belong to the band: 128 and 208 qualify, 127 and 209 do not. An airborne opponent
// rules the sweep out at any distance.
bool dm_sweep_band() {
  return drone_dist() >= 128 && drone_dist() <= 208 && !drone_asks(a_q_is_he_airborn);
}

}  // namespace

// drelmo_punch picks these up by index, so the order is fixed: 14 goes to rA9, 0 to rA11 and 2 to
// rA0.
const GameArray<i16, 3> drelmo_punch_record{"drelmo_punch_record", [](u32 a) {
                                              drone_fill_words(a, {14, 0, 2});
                                            }};
const GameArray<i16, kLadderOrders> drelmo_zap_chances{"drelmo_zap_chances", [](u32 a) {
                                                         drone_fill_words(a, {100, 333, 500, 500});
                                                       }};

// ---- the decision loop ----

VZ_ROUTINE(boss_ai_24) {
  VZ_BEGIN(boss_ai_24);
  // The second roll is made only when the first fails, so about 30% of the time he laughs, 56% he
  // walks back (0.7 x 0.8) and 14% he falls into the normal loop.
  if (drone_asks(a_q_is_he_cornered) && drone_asks(a_q_is_he_reacting)) {
    if (drone_roll(300)) return jsrp(a_vo_laugh, a_reaction_exit);
    if (drone_roll(800)) VZ_JUMP(a_boss_retreat_walk);
  }
  // A pass comes round again only when the opponent is still airborne after the stalks and no
  // punch is chosen; the other paths leave by a jump.
  for (;;) {
    // Has to come before the far branch: from 160 to 208 both apply, and the far branch leaves
    // without giving the sweep a chance.
    if (dm_sweep_band() && drone_roll(300)) VZ_JUMP(a_drelmo_sweep);
    if (drone_dist() >= 160) {
      if (drone_roll(200)) return random_do({a_drelmo_leap, a_drelmo_hop_back});
      // Asked after the 200 roll has failed, so the table's 100 gives about 8% of far decisions
      // (0.8 x 0.1), and the remaining 72% go to the teleport or the leap.
      if (boss_ladder_roll(drelmo_zap_chances)) VZ_JUMP(a_drelmo_zap);
      return random_do({a_drelmo_tele, a_drelmo_leap});
    }
    if (boss_dominates() && drone_roll(500)) {
      boss_stand_ticks(48, 48);
      VZ_JSRP(a_d_stance_pause);
      VZ_JUMP(a_reaction_exit);
    }
    // This pause does not leave the loop. The opponent may move meanwhile, which is why the sweep
    // band is measured again below.
    if (drone_roll(200)) {
      boss_stand_ticks(64, 16);
      VZ_JSRP(a_d_stance_pause);
    }
    // The arguments are a budget in ticks and the distance to stop at. The first stalk aims at the
    // far edge of the sweep band, the second at close range, with one more sweep roll in between.
    VZ_D_STALK_A11(256, 208);
    if (dm_sweep_band() && drone_roll(200)) VZ_JUMP(a_drelmo_sweep);
    VZ_D_STALK_A11(256, 72);
    if (!drone_asks(a_q_is_he_airborn)) VZ_JUMP(a_drelmo_close_pick);
    // The roll is drawn before the distance is measured, so a flip coming in from beyond 128 still
    // uses up a random number.
    if (his_action_word() == kActFlip && drone_asks(a_is_towards_me) && drone_roll(350) &&
        drone_dist() <= 128)
      VZ_JUMP(a_drelmo_punch);
    VZ_JSRP(a_swait_land_jsrp);
  }
}

// The throw and grab entries test the opponent again and can turn into the punch themselves, so
// the punch comes up more often than one time in four.
VZ_ROUTINE(drelmo_close_pick) {
  VZ_BEGIN(drelmo_close_pick);
  return random_do({a_drelmo_throw_pick, a_drelmo_punch, a_drelmo_grab_pick, a_drelmo_kick});
}

VZ_ROUTINE(swait_land_jsrp) {
  VZ_BEGIN(swait_land_jsrp);
  // Budget and predicate for stance_wait_no, which is entered by a jump: its return therefore goes
  // straight to whoever called this routine, and the stack needs no extra entry.
  rA10 = kDmWatchTicks;
  rA11 = a_q_is_he_airborn;
  VZ_JUMP(a_stance_wait_no);
}

// ---- the fireball ----

// His fireball row ends the move itself (its thrower recovers and leaves through reaction_exit),
// so neither entry has anything to do after it: no pause after the throw for the human or the
// computer Drelmo.
VZ_ROUTINE(drelmo_joy_zap) {
  VZ_BEGIN(drelmo_joy_zap);
  rA0 = kDmZapRow;
  VZ_JUMP(a_do_zap);
}

VZ_ROUTINE(drelmo_zap) {
  VZ_BEGIN(drelmo_zap);
  // The predicate is called directly, leaving its answer in rC. The human entry above skips this
  // test and goes straight to the throw.
  call(a_q_am_i_grisked);
  if (rC) VZ_JUMP(a_reaction_exit);
  rA0 = kDmZapRow;
  VZ_JUMP(a_do_zap);
}

// ---- the teleport ----

VZ_ROUTINE(drelmo_tele) {
  VZ_BEGIN(drelmo_tele);
  update_tsl(l_grisk_tele.addr());
  call(a_init_special);
  triple_sound(snd::kMagic);
  // Collisions stay off from before he vanishes until he has fully reappeared, and invisibility
  // lies inside that span. Both are undone in reverse order, so a new exit between them has to
  // undo them too.
  set_nocol();
  get_char_ani(kDmAniTele);
  VZ_ANIMATE(3);
  set_inviso();
  match_me_with_him();
  // Against the wall there is no room behind him: Drelmo comes down in front instead.
  if (drone_asks(a_q_is_he_cornered)) flip_single();
  // Depends on match_me_with_him having run, since the shift starts from the opponent's position,
  // and on flip_single having already settled the side.
  multi_move(static_cast<u32>(kDmTeleOffset), 0);
  VZ_SLEEP(3);
  ground_player();
  clear_inviso();
  VZ_ANIMATE(3);
  clear_nocol();
  VZ_JUMP(a_reaction_exit);
}

// ---- the sweep and the leaps ----

VZ_ROUTINE(drelmo_sweep) {
  VZ_BEGIN(drelmo_sweep);
  ochar_sound_of(2);
  VZ_STRIKER(3, kActSweep, kDmAniSweep, 2, kDmStrikeSweep);
  // rC still holds the striker's answer here. A miss, or a human player, recovers through the two
  // remaining parts; only a computer Drelmo that has hit goes on to a leap. The action word
  // changes on a miss alone.
  if (!rC || boss_human()) {
    if (!rC) fighter(rA13).paction = kActSweepBack;
    VZ_ANIMATE(4);
    VZ_ANIMATE(4);
    VZ_JUMP(a_reaction_exit);
  }
  VZ_SLEEP(8);
  VZ_ANIMATE(4);
  VZ_SLEEP(10);
  VZ_ANIMATE(4);
  {
    // d_front_me_a5 answers in rA5; rA6 is held across the call so that measuring leaves its value
    // as it was.
    const u32 s6 = rA6;
    d_front_me_a5();
    const u32 room = rA5;
    rA6 = s6;
    // Under 288 the hop back is certain. From 288 up the roll splits the outcome evenly between
    // the hop and the long leap.
    if (room < kDmSweepRoom || drone_roll(500)) VZ_JUMP(a_drelmo_hop_back);
  }
  VZ_JUMP(a_drelmo_long_leap);
}

VZ_ROUTINE(drelmo_long_leap) {
  VZ_BEGIN(drelmo_long_leap);
  boss_flight(dm_towards(10), dm_px(11), kDmLeapGravity, 4, kDmAniLeap);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_drelmo_leap_land);
}

VZ_ROUTINE(drelmo_leap) {
  VZ_BEGIN(drelmo_leap);
  ochar_sound_of(2);
  // The upward speed sets the length: 7 pixels gives about 28 ticks in the air and, at 10 a tick,
  // some 280 pixels, while 3 gives about 12 ticks and 120 pixels.
  if (drone_dist() >= 224) {
    boss_flight(dm_towards(10), dm_px(7), kDmLeapGravity, 4, kDmAniLeap);
  } else {
    boss_first_frames(kDmAniLeap, 3, 2);
    VZ_JSRP(a_animate_a0_frames);
    // The flight takes rA9 as the opening frames left it, so the script carries on instead of
    // starting over. Nothing in between may load another script.
    boss_flight(dm_towards(10), dm_px(3), kDmLeapGravity, 4, rA9);
  }
  VZ_JSRP(a_flight);
  VZ_JUMP(a_drelmo_leap_land);
}

VZ_ROUTINE(drelmo_hop_back) {
  VZ_BEGIN(drelmo_hop_back);
  check_winner_status();
  ochar_sound_of(0);
  boss_first_frames(kDmAniLeap, 3, 2);
  VZ_JSRP(a_animate_a0_frames);
  // The positive speed carries him away from the opponent: about 24 ticks at one pixel each, so he
  // gains height rather than ground.
  boss_flight(dm_px(1), dm_px(6), kDmLeapGravity, 4, rA9);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_drelmo_leap_land);
}

// The landing every leap shares: the ground shakes, then the leap's second part.
VZ_ROUTINE(drelmo_leap_land) {
  VZ_BEGIN(drelmo_leap_land);
  shake_n_sound();
  // The flight leaves the script at whatever frame it had reached, so the landing part is looked
  // up afresh.
  find_ani_part2(kDmAniLeap);
  VZ_ANIMATE(3);
  VZ_JUMP(a_reaction_exit);
}

// ---- the kick and the punch ----

VZ_ROUTINE(drelmo_kick) {
  VZ_BEGIN(drelmo_kick);
  init_special_act(kDmActPunchKick);
  get_char_ani(kDmAniKick);
  ochar_sound_of(1);
  // The first part is played only when he faces the opponent; otherwise it is skipped. Both paths
  // arrive at the second part with the script in the right place.
  if (facing_him()) {
    VZ_ANIMATE(1);
  } else {
    find_part2();
  }
  VZ_ANIMATE(2);
  // The kick can connect on four checks, one tick apart. The count left over is the result: a hit
  // on the second check breaks out with 3, four misses leave 0.
  for (rA10 = 4; rA10; --rA10) {
    strike_check_a0(kDmStrikeKick);
    if (rC) break;
    VZ_SLEEP(1);
  }
  if (rA10) {
    VZ_SLEEP(10);
    if (boss_human()) VZ_SLEEP(20);
  }
  VZ_ACT_MFRAMEW(3, kDmActKickEnd);
  // Facing is asked again because the fighters may have changed sides during the kick. The part
  // number sits in the upper half of the argument, above the animation slot.
  if (!facing_him()) {
    VZ_ANIMATE_A9(kDmAniKick | 3u << 16);
  }
  pose_a9(0);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(drelmo_joy_kick) {
  VZ_BEGIN(drelmo_joy_kick);
  VZ_JUMP(a_drelmo_kick);
}

VZ_ROUTINE(drelmo_punch) {
  VZ_BEGIN(drelmo_punch);
  init_special_act(kDmActPunchKick);
  ochar_sound_of(2);
  // The striker's arguments are loaded after the sound and set-up calls, directly before it runs,
  // so those calls cannot disturb them.
  rA9 = static_cast<u32>(drelmo_punch_record.get(0));
  rA11 = static_cast<u32>(drelmo_punch_record.get(1));
  rA0 = static_cast<u32>(drelmo_punch_record.get(2));
  // The punch record's action word: the strike itself shows none, so no watch of the opponent's
  // answers it as a punch once it is under way.
  rA1 = 0;
  rA10 = 3;
  VZ_JSRP(a_striker);
  if (rC) VZ_SLEEP(8);
  VZ_JUMP(a_boss_move_end);
}

// ---- the grab ----

VZ_ROUTINE(drelmo_joy_grab_punch) {
  VZ_BEGIN(drelmo_joy_grab_punch);
  init_special_act(kActHold);
  ochar_sound_of(2);
  me_in_back();
  get_char_ani(kDmAniGrab);
  VZ_ACT_MFRAMEW(3, kActHold);
  for (rA10 = kDmHoldTicks; rA10; --rA10) {
    // Against another Drelmo the strike check is skipped, so the six ticks run out and the grab
    // counts as missed. The same happens with no opponent object.
    if (his_object() && obj(his_object()).ochar != static_cast<i16>(kDmDrelmo)) {
      strike_check_a0(kDmStrikeGrab);
      if (rC) VZ_JUMP(a_drelmo_grab_hold);
    }
    VZ_SLEEP(1);
  }
  fighter(rA13).paction = kActGrabMissed;
  VZ_SLEEP(13);
  VZ_BACKWARDS_ANI(4, kDmAniGrab);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(drelmo_grab_pick) {
  VZ_BEGIN(drelmo_grab_pick);
  VZ_JUMP(drone_asks(a_q_is_he_airborn) ? a_drelmo_punch : a_drelmo_grab_punch);
}

// No strike check is made here, unlike in the human grab: the hold starts whatever the distance,
// so callers have to settle the reach first.
VZ_ROUTINE(drelmo_grab_punch) {
  VZ_BEGIN(drelmo_grab_punch);
  ochar_sound_of(2);
  me_in_back();
  VZ_ANIMATE_A9(kDmAniGrab | 3u << 16);
  VZ_JUMP(a_drelmo_grab_hold);
}

// He is parked for the hold; anything that restarts him ends it, so he is always let go.
VZ_ROUTINE(drelmo_grab_hold) {
  VZ_BEGIN(drelmo_grab_hold);
  // Parks the opponent's process. The test after the hold compares its wake address with this
  // parked state to learn whether something else has restarted him.
  call(a_wfe_him);
  stop_him();
  sans_repell_3();
  rA9 = kDmAniHeld;
  pose_him_a9();
  // With the opponent against the wall there may be no room to hold him at arm's length, so Drelmo
  // slides back 3 pixels a tick, about 18 over the hold, until stop_me.
  away_x_vel(drone_asks(a_q_is_he_cornered) ? dm_px(3) : 0);
  for (rA10 = kDmHoldTicks; rA10; --rA10) {
    VZ_SLEEP(1);
    // Repeated after each sleep so that the opponent follows a sliding Drelmo. The offset is added
    // to the copied position, so the copy has to come first.
    match_him_with_me_f();
    adjust_him_xy(static_cast<u32>(kDmHoldDx), static_cast<u32>(kDmHoldDy));
    // Held at Drelmo's level, a boss standing higher than him would hang in the floor.
    lift_him_to_ground();
    sans_repell_3();
  }
  call(a_stop_me);
  find_ani_part2(kDmAniGrab);
  f_norepell.set(static_cast<i16>(kDmNoRepell));
  // If he is gone or has been restarted, the rest is dropped before it touches him, since another
  // routine now controls his process.
  if (!his_process() || proc(his_process()).pwake != wait_forever_wake.address())
    VZ_JUMP(a_reaction_exit);
  rA0 = 32;
  rA1 = static_cast<u32>(-16);
  VZ_JSRP(a_grab_ani);
  rA0 = 35;
  rA1 = static_cast<u32>(-48);
  VZ_JSRP(a_grab_ani);
  rA0 = 0;
  rA1 = 0;
  VZ_JSRP(a_grab_ani);
  VZ_SHAKE_HIM_UP(4, 3, 2);
  // Ends the parking by sending his process into the fall. The one-tick sleep gives that process a
  // turn before his speed is set.
  takeover_him(a_drop_down_land_jump);
  VZ_SLEEP(1);
  rA0 = dm_px(2);
  away_x_vel_him();
  find_ani_part_a14(kDmAniGrab, 3);
  me_in_front();
  VZ_ANIMATE(2);
  // The result is not read: the arm goes through its last part whether or not the blow lands.
  strike_check_a0(kDmStrikeGrabPunch);
  VZ_ANIMATE(5);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(drelmo_throw_pick) {
  VZ_BEGIN(drelmo_throw_pick);
  {
    const bool grisked = drone_asks(a_q_am_i_grisked);
    const bool boss = boss_he_is_boss();
    // Any of the three turns the throw into a punch: an airborne opponent, a boss opponent, or a
    // yes from q_am_i_grisked.
    if (drone_asks(a_q_is_he_airborn) || boss || grisked) VZ_JUMP(a_drelmo_punch);
  }
  return jsrp(a_drelmo_slam, a_reaction_exit);
}

// ---- the counter handlers ----

bool drelmo_guard_roll() { return drone_roll(boss_dominates() ? 100 : 500); }

VZ_ROUTINE(drelmo_strike_answer) {
  VZ_BEGIN(drelmo_strike_answer);
  if (!drelmo_guard_roll()) VZ_JUMP(a_return_to_beware);
  // The reach is tested only once the guard roll has succeeded. At 100, for example, he blocks,
  // waits up to 64 ticks for the attack to end and then grabs; at 130 he blocks but leaves without
  // a counter.
  if (drone_dist() > 138) VZ_JUMP(a_boss_forget_action);
  face_opponent();
  VZ_JSRP(a_do_block_hi);
  VZ_D_WAIT_NONATTACK(kDmWatchTicks);
  if (drone_dist() < 128) VZ_JUMP(a_drelmo_grab_pick);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(drelmo_flip_watch) {
  VZ_BEGIN(drelmo_flip_watch);
  if (boss_dominates()) VZ_JUMP(a_return_to_beware);
  if (drone_asks(a_is_towards_me)) {
    // A flip coming in is answered within 112 by a block or a teleport; one going elsewhere is
    // blocked within 128.
    if (drone_dist() > 112) VZ_JUMP(a_boss_forget_action);
    return random_do({a_d_block, a_drelmo_tele});
  }
  if (drone_dist() > 128) VZ_JUMP(a_return_to_beware);
  VZ_JUMP(a_d_block);
}

// The plain block, the travel watch and the 0x203 answer roll the guard and go on whatever it
// says.
VZ_ROUTINE(drelmo_plain_block) {
  VZ_BEGIN(drelmo_plain_block);
  // The answer is dropped, but the roll still draws a random number; without it the later rolls
  // would come out differently.
  drelmo_guard_roll();
  VZ_JUMP(a_d_block);
}

VZ_ROUTINE(drelmo_travel_watch) {
  VZ_BEGIN(drelmo_travel_watch);
  drelmo_guard_roll();
  if (drone_dist() > 112) VZ_JUMP(a_boss_forget_action);
  VZ_JUMP(a_d_block);
}

VZ_ROUTINE(drelmo_203_answer) {
  VZ_BEGIN(drelmo_203_answer);
  drelmo_guard_roll();
  VZ_JUMP(drone_dist() < 112 ? a_drelmo_punch : a_drelmo_leap);
}

VZ_ROUTINE(drelmo_flip_jump_answer) {
  VZ_BEGIN(drelmo_flip_jump_answer);
  if (drone_asks(a_is_towards_me) && drone_roll(350) && drone_dist() <= 128)
    VZ_JUMP(a_drelmo_punch);
  VZ_JUMP(a_return_to_beware);
}

VZ_ROUTINE(drelmo_flip_attack_answer) {
  VZ_BEGIN(drelmo_flip_attack_answer);
  if (!drone_roll(500) || drone_dist() > 144) VZ_JUMP(a_return_to_beware);
  // The wait is capped at 64 ticks, and the grab follows even if the opponent has not landed by
  // then.
  VZ_STANCE_WAIT_NO(kDmWatchTicks, a_q_is_he_airborn);
  VZ_JUMP(a_drelmo_grab_punch);
}

VZ_ROUTINE(drelmo_wait_answer) {
  VZ_BEGIN(drelmo_wait_answer);
  // The sense is reversed here: success means no answer, failure means standing for up to 128
  // ticks.
  if (drone_roll(500)) VZ_JUMP(a_return_to_beware);
  rA10 = 128;
  VZ_JSRP(a_d_stance_pause);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(q_is_he_not_rising) {
  VZ_BEGIN(q_is_he_not_rising);
  // Screen y grows downwards, so a negative speed is a rise; the top of the arc, at 0, already
  // counts as yes. A missing opponent also gives yes, which ends the wait.
  rC = !his_object() || obj(his_object()).oyvel >= 0;
  VZ_END;
}

VZ_ROUTINE(drelmo_bounce_answer) {
  VZ_BEGIN(drelmo_bounce_answer);
  if (!drone_roll(700)) VZ_JUMP(a_return_to_beware);
  if (drone_dist() > 144) VZ_JUMP(a_drelmo_zap);
  VZ_STANCE_WAIT_YES(kDmWatchTicks, a_q_is_he_not_rising);
  // The distance is measured again because the opponent has travelled during the wait.
  VZ_JUMP(drone_dist() > 112 ? a_drelmo_kick : a_drelmo_punch);
}

VZ_ROUTINE(drelmo_close_answer) {
  VZ_BEGIN(drelmo_close_answer);
  if (!drone_roll(750) || drone_dist() > 144) VZ_JUMP(a_return_to_beware);
  if (drone_dist() > 112) VZ_JUMP(a_drelmo_kick);
  // Holds the punch back for eight ticks, turning with the opponent each tick so that it goes out
  // on the right side.
  for (rA10 = 8; rA10; --rA10) {
    VZ_SLEEP(1);
    face_opponent();
  }
  VZ_JUMP(a_drelmo_punch);
}

// ---- the category table ----

const GameArray<u32, 35> drelmo_strikes{
    "drelmo_strikes", [](u32 a) {
      fill_boss_answers(a, 34, {{0, 33, &a_drelmo_strike_answer}});
    }};
const GameArray<u32, 34> drelmo_travels{"drelmo_travels", [](u32 a) {
                                          // The later ranges overlap the first, so their order
                                          // matters: entry 2 keeps the travel watch, while 0, 1, 3
                                          // and 15 get handlers of their own.
                                          fill_boss_answers(a, 33,
                                                            {{0, 32, &a_drelmo_travel_watch},
                                                             {0, 1, &a_drelmo_flip_watch},
                                                             {3, 3, &a_drelmo_203_answer},
                                                             {15, 15, &a_drelmo_plain_block}});
                                        }};
const GameArray<u32, 15> drelmo_movement{
    "drelmo_movement", [](u32 a) {
      fill_boss_answers(a, 14, {{8, 8, &a_drelmo_flip_jump_answer}});
    }};
const GameArray<u32, 60> drelmo_seconds{"drelmo_seconds", [](u32 a) {
                                          fill_boss_answers(
                                              a, 59,
                                              {{0x0C, 0x0C, &a_drelmo_flip_attack_answer},
                                               {0x1E, 0x1E, &a_drelmo_bounce_answer},
                                               {0x22, 0x22, &a_drelmo_bounce_answer},
                                               {0x27, 0x27, &a_drelmo_bounce_answer},
                                               {0x20, 0x20, &a_drelmo_wait_answer},
                                               {0x2F, 0x2F, &a_drelmo_close_answer}});
                                        }};

const GameArray<u32, 8> drelmo_catagory_table{"drelmo_catagory_table", [](u32 a) {
                                                // Zero marks a category without answers. The others
                                                // point 4 bytes in, past the array's first word, so
                                                // that index 0 of a category is the second word.
                                                const u32 tables[8] = {0,
                                                                       drelmo_strikes.addr() + 4,
                                                                       drelmo_travels.addr() + 4,
                                                                       drelmo_movement.addr() + 4,
                                                                       0,
                                                                       0,
                                                                       drelmo_seconds.addr() + 4,
                                                                       0};
                                                for (u32 i = 0; i < 8; ++i)
                                                  wr32(a + 4 * i, tables[i]);
                                              }};

}  // namespace vz
