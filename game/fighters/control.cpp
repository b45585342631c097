// A human's fighter control process and the support routines it shares with the computer.
#include "game/fighters/control.h"

#include <cstdlib>

#include "game/data/vars.h"
#include "game/fighters/air_attacks.h"
#include "game/fighters/buttons.h"
#include "game/fighters/characters.h"
#include "game/fighters/drone.h"
#include "game/fighters/falls.h"
#include "game/fighters/strikes.h"
#include "game/fighters/turns.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(do_jump_up);
VZ_DECLARE(angle_jump_land_jsrp);
VZ_DECLARE(joy_walk);
VZ_DECLARE(joy_run);

const GameVar<i16> f_unlim_run{"f_unlim_run"};
const GameArray<u16, 2> l_angle{"l_angle"};
// check_winner_status indexes this table with winner_status - 1, so the order of the four entries
// is fixed: status 1 takes entry 0 and status 4 takes entry 3.
const GameArray<u32, 4> winner_status_jumps{
    "winner_status_jumps", [](u32 a) {
      const u32 to[4] = {a_player_1_wins, a_player_2_wins, a_finish_phase, a_endurance_trans};
      for (u32 i = 0; i < 4; ++i) wr32(a + 4 * i, to[i]);
    }};

namespace {

constexpr u32 kVzLockBadWinner = 2;
// 16.16 values, with negative y upward. The rise of -0xA0000 is 10 units a tick and gravity takes
// off half a unit at each step, so the top comes after 0xA0000 / 0x8000 = 20 steps, and after 21
// for the boss.
constexpr i32 kFlipSpeed = 0x40000, kFlipRise = -0xA0000, kBossFlipRise = -0xA8000,
              kFlipGravity = 0x8000;
constexpr u32 kFlipTicks = 3, kDuckTicks = 2, kDuckBlockTicks = 3;
constexpr u32 kDuckKickHold = 8, kDuckKickHitHold = 16, kDuckKickRetract = 4;
constexpr u32 kLowKickHoldHuman = 6, kLowKickHoldComputer = 10, kLowKickRetract = 2;

FighterData& my_data() { return fighter(rA13); }
bool player_one() { return rA8 == p1_obj.get(); }
const Player& my_player() { return player(player_one() ? 0 : 1); }
// The player's switch word, inverted: 1 = held. A process whose switch cell holds no switch word
// holds nothing: the computer's handler keeps its return point there while it runs.
u32 held_bits() {
  const u32 cell = my_data().pswitch;
  return cell == switch_word.addr() || cell == switch2.addr() ? ~rd32(cell) : 0u;
}
bool boss() { return drone_asks(a_q_am_i_a_boss); }
bool block_held() {
  call(a_check_block_bit);
  return rC;
}
void install_table(const GameArray<u32, kSwitchCodes>& table) {
  KeepRegs keep{rA0};
  rA0 = table.addr();
  stuff_buttons();
}
// The boss's table is the empty one for his jumps.
void install_unless_boss(const GameArray<u32, kSwitchCodes>& table) {
  install_table(boss() ? bt_null : table);
}
void record_x_vel(i32 v) {
  KeepRegs keep{rA0};
  set_x_vel(static_cast<u32>(v));
}

}  // namespace

// ---- support ----

bool stick_held(u32 bits) { return (held_bits() & bits) != 0; }

void joystick_in_a0() {
  rA0 = held_bits() & 0xF;
  rZ = rA0 == 0 ? 1 : 0;
}

void is_stick_up() { rC = stick_held(kStickUp); }
void is_stick_left() { rC = stick_held(kStickLeft); }
void is_stick_right() { rC = stick_held(kStickRight); }
// The opponent's side picks the bit, not the way this fighter faces, so the answer stays right
// before a turn has been played.
void is_stick_toward() { rC = stick_held(he_is_right() ? kStickRight : kStickLeft); }
void is_stick_away() { rC = stick_held(he_is_right() ? kStickLeft : kStickRight); }

VZ_ROUTINE(is_stick_down) {
  VZ_BEGIN(is_stick_down);
  rC = stick_held(kStickDown);
  VZ_END;
}

VZ_ROUTINE(check_block_bit) {
  VZ_BEGIN(check_block_bit);
  rC = stick_held(proc(rA13).procid == 1 ? kBlockBit1 : kBlockBit2);
  VZ_END;
}

void get_x_dist() {
  // With no opponent his position is taken as mine, so the distance comes out as 0 instead of
  // reading through a null object. With mine at 100 and his at 160, rA3 is 60 and rA4 is 100.
  const i32 mine = obj_x(obj(rA8)), his = his_object() ? obj_x(obj(his_object())) : mine;
  rA3 = static_cast<u32>(std::abs(mine - his));
  rA4 = static_cast<u32>(mine);
}
u32 x_distance() {
  KeepRegs keep{rA3, rA4};
  get_x_dist();
  return rA3;
}
void get_y_dist() {
  const i32 mine = obj_y(obj(rA8)), his = his_object() ? obj_y(obj(his_object())) : mine;
  rA3 = static_cast<u32>(std::abs(mine - his));
  rA4 = static_cast<u32>(mine);
}

VZ_ROUTINE(set_x_vel) {
  VZ_BEGIN(set_x_vel);
  // The test of rA8 against 0 keeps a null object from matching a player whose object variable is
  // itself 0. An object that is neither player's changes nothing.
  if (rA8 && rA8 == p1_obj.get())
    p1_xvel.set(static_cast<i32>(rA0));
  else if (rA8 && rA8 == p2_obj.get())
    p2_xvel.set(static_cast<i32>(rA0));
  VZ_END;
}

// Gravity and the player's recorded x velocity are cleared along with the object's own motion, so
// a caller must be sure the fighter is on the ground or is about to be given a new flight.
VZ_ROUTINE(stop_me) {
  VZ_BEGIN(stop_me);
  stop_a8();
  obj(rA8).ograv = 0;
  record_x_vel(0);
  VZ_END;
}

VZ_ROUTINE(disable_his_buttons) {
  VZ_BEGIN(disable_his_buttons);
  {
    // rA8 names the opponent only for the length of the call; the block's end restores it, so the
    // caller goes on working on its own fighter.
    KeepRegs keep{rA8, rA0};
    rA8 = his_object();
    disable_all_buttons();
  }
  VZ_END;
}

void me_in_front() {
  obj(rA8).ozval = kFighterFront;
  if (his_object()) obj(his_object()).ozval = kFighterBack;
}
void me_in_back() {
  obj(rA8).ozval = kFighterBack;
  if (his_object()) obj(his_object()).ozval = kFighterFront;
}
void noflip_a2() { obj(rA2).oflags2 |= kNoFlip; }

void check_winner_status() {
  const i16 w = winner_status.get();
  if (w == 0) return;
  // The winner released in the finish state fights on as usual.
  if (w == 3 && (my_data().pflags & kFlag2)) return;
  // Checked before the table is indexed: a status of 5 would ask for entry 4 of a table whose last
  // entry is 3.
  if (w < 0 || w > 4) {
    rB0 = kVzLockBadWinner;
    report_vzlock();
  }
  // This leaves the calling loop for good, so whatever follows a check_winner_status call in a
  // loop runs only while the round is undecided or the finish exception above applies.
  jump(winner_status_jumps.get(static_cast<u32>(w - 1)));
}

// ---- running and the run meter ----

void is_run_pressed() {
  rC = 0;
  if (boss()) return;
  if (!stick_held(proc(rA13).procid == 1 ? kRunBit1 : kRunBit2)) return;
  const Player& pl = my_player();
  if (pl.turbo.get() != 0) {
    rC = 1;
    return;
  }
  // Run is held but the meter is empty: the refill delay starts again at 40, so asking over and
  // over with the button down keeps pushing the refill back.
  pl.dont_raise.set(kTurboRefillDelay);
}

void run_setup() {
  get_char_ani(kAniRun);
  init_anirate(kRunTicks);
  towards_x_vel(static_cast<u32>(kRunSpeed));
  group_sound(kVoiceRun);
}

void reduce_turbo_bar() {
  if (f_unlim_run.get()) {
    // joy_run ends the run when rZ is set, so unlimited running must clear it explicitly, whatever
    // the meter holds.
    rZ = 0;
    return;
  }
  const Player& pl = my_player();
  pl.dont_raise.set(kTurboRefillDelay);
  if (pl.turbo.get() == 0) {
    rZ = 1;
    return;
  }
  // One unit goes per call, and joy_run calls once a tick. A full bar of 48 therefore lasts 48
  // ticks: the 48th call takes it from 1 to 0 and sets rZ, which stops the run in that same tick.
  pl.turbo.set(static_cast<i16>(pl.turbo.get() - 1));
  rZ = pl.turbo.get() == 0 ? 1 : 0;
}

void zero_turbo_bar() {
  if (f_unlim_run.get()) return;
  my_player().dont_raise.set(kTurboRefillDelay);
  my_player().turbo.set(0);
}

// ---- the process's entries ----

VZ_ROUTINE(joy_begin) {
  VZ_BEGIN(joy_begin);
  my_data().pflags = static_cast<i16>(my_data().pflags | kFlagHuman);
  call(a_ochar_begin_calls);
  VZ_JUMP(a_joy_proc);
}

VZ_ROUTINE(joy_proc) {
  VZ_BEGIN(joy_proc);
  enable_all_buttons();
  // Set here as well as in joy_begin because endurance_wake and switcheroo_wake jump straight to
  // this entry.
  my_data().pflags = static_cast<i16>(my_data().pflags | kFlagHuman);
  VZ_SLEEP(1);
  return jsrp(a_wait_for_start, a_joy_entry);
}

// The stance loop: every finished move comes back here through reaction_exit.
VZ_DEFINE_WAKE(joy_stance_wake);
VZ_ROUTINE(joy_entry) {
  VZ_BEGIN(joy_entry);
  enable_all_buttons();
  // The stance is the bottom of the process, entered by jumps and never returned from. Emptying
  // the stack drops the return points of moves that were cut short, which would otherwise pile up.
  reset_proc_stack();
  if (!boss() && stick_held(kStickDown)) {
    get_my_height();
    // A fighter taller than 96 plays the whole duck. A lower one is posed at once: the word
    // 0x20004 holds animation 4 in its low half and frame index 2, counted from 0, in its high
    // half.
    if (static_cast<i32>(rA1) > kLowHeight) VZ_JUMP(a_joy_down);
    rA9 = kAniDuck | 2u << 16;  // already low: the duck's third frame
    pose_a9();
    VZ_JUMP(a_joy_getup_entry);
  }
  call(a_stance_setup);
  for (;;) {
    if (!facing_him()) return jsrp(a_turn_around, a_reaction_exit);
    check_winner_status();
    if (!f_start.get()) return jsrp(a_wait_for_start, a_joy_entry);
    VZ_WAKE(joy_stance_wake);
    VZ_SLEEP(1);
    // The order of the tests is the priority: block beats every direction, and right and left beat
    // up. Up with right thus starts a walk, and a tick later walk_flip_check turns it into the
    // flip.
    if (block_held()) VZ_JUMP(a_joy_block);
    if (stick_held(kStickRight)) {
      my_data().pwalk_dir = kStickRight;
      VZ_JUMP(a_joy_walk);
    }
    if (stick_held(kStickLeft)) {
      my_data().pwalk_dir = kStickLeft;
      VZ_JUMP(a_joy_walk);
    }
    if (stick_held(kStickUp)) VZ_JUMP(a_joy_up);
    if (!boss() && stick_held(kStickDown)) VZ_JUMP(a_joy_down);
    back_to_xerin_check();
    next_anirate();
  }
}

namespace {
// Up with right or left held: leaves the walk or run for the matching flip.
void walk_flip_check() {
  if (!stick_held(kStickUp)) return;
  if (stick_held(kStickRight)) jump(a_joy_flip_right);
  if (stick_held(kStickLeft)) jump(a_joy_flip_left);
}
}  // namespace

// A walk in the direction of the stick bit in pwalk_dir, until that bit is let go.
VZ_ROUTINE(joy_walk) {
  VZ_BEGIN(joy_walk);
  {
    FighterData& f = my_data();
    f.paction = kActWalk;
    const bool flipped = obj(rA8).oflags & kFlipX;
    // Walking is backward when the stick points away from the way the fighter faces. Flipped means
    // facing left, so right with the flip bit set gives true == true, backward; left with it set
    // gives false == true, forward.
    const bool backward = (f.pwalk_dir == kStickRight) == flipped;
    call(backward ? a_get_walk_info_b : a_get_walk_info_f);
    if (!backward) {
      {
        // The walk info is still in the registers while the run button is tested, so rA0 is kept
        // for init_anirate, which follows. A backward walk skips this test and cannot turn into a
        // run here.
        KeepRegs keep{rA0};
        is_run_pressed();
      }
      if (rC) VZ_JUMP(a_joy_run);
    }
    init_anirate();
    const u32 ani = rA2;
    set_x_vel(rA1);
    f.pwalk_ani = static_cast<u16>(ani);
    get_char_ani(ani);
  }
  for (;;) {
    VZ_SLEEP(1);
    check_winner_status();
    // Asked again on each tick, so that run pressed in the middle of this walk takes over without
    // a return to the stance.
    if (my_data().pwalk_ani == 1) {
      is_run_pressed();
      if (rC) VZ_JUMP(a_joy_run);
    }
    walk_flip_check();
    if (!facing_him()) return jsrp(a_turn_around, a_reaction_exit);
    next_anirate();
    // Only the bit that began the walk counts. Swinging the stick from right to left ends this
    // walk, and the stance loop then starts a new one with its own direction and animation.
    if (!stick_held(my_data().pwalk_dir)) {
      call(a_stop_me);
      VZ_JUMP(a_reaction_exit);
    }
  }
}

VZ_ROUTINE(joy_run) {
  VZ_BEGIN(joy_run);
  run_setup();
  for (;;) {
    VZ_SLEEP(1);
    walk_flip_check();
    next_anirate();
    check_winner_status();
    reduce_turbo_bar();
    {
      // rZ is reduce_turbo_bar's answer and is copied before other calls can change it. The run
      // ends on an empty meter, a centred stick, the starting direction let go, or the opposite
      // one held: at -0x80000, holding right stops it even if left is held too.
      const bool emptied = rZ;
      const bool right = stick_held(kStickRight), left = stick_held(kStickLeft);
      const i32 xv = obj(rA8).oxvel;
      const bool against = (xv == -kRunSpeed && right) || (xv == kRunSpeed && left);
      if (emptied || (!right && !left) || against || !stick_held(my_data().pwalk_dir)) {
        call(a_stop_me);
        VZ_JUMP(a_reaction_exit);
      }
    }
  }
}

// ---- jumps and flips ----

VZ_ROUTINE(joy_up) {
  VZ_BEGIN(joy_up);
  face_opponent();
  // Buttons go off before the wait, so that no press re-points the process while jump or flip is
  // still undecided. The jump's own table goes in once the wait has returned.
  disable_all_buttons();
  VZ_JSRP(a_angle_jump_wait);
  install_unless_boss(bt_jump);
  distance_from_ground();
  rA10 = rA0;
  rA11 = 0;
  return jsrp(a_do_jump_up, a_reaction_exit);
}

// Up to three ticks for the stick to reach a diagonal: then the flip instead of the jump.
VZ_ROUTINE(angle_jump_wait) {
  VZ_BEGIN(angle_jump_wait);
  // The count lives on the process stack because it must outlast the sleeps. From 3, the stick is
  // tested before each of three sleeps; the third brings the count to 0, and the routine returns
  // without a fourth test.
  push(kAngleWaitTicks);
  for (;;) {
    if (stick_held(kStickUp) && (stick_held(kStickRight) || stick_held(kStickLeft))) {
      pop();  // the count
      pop();  // the wait's return point: the flip does not come back here
      VZ_JUMP(stick_held(kStickRight) ? a_joy_flip_right : a_joy_flip_left);
    }
    VZ_SLEEP(1);
    {
      const u32 left = pop() - 1;
      if (left == 0) VZ_RETS;
      push(left);
    }
  }
}

void angle_abuse_check() {
  KeepRegs keep{rA0, rA1};
  // The time since the last flip is read before the stamp is renewed; the other way round, every
  // flip would be measured against itself. A gap of 64 ticks still counts as abuse, 65 does not.
  get_tsl(l_angle.addr());
  if (rA1 <= kAngleAbuseTicks) f_aabuse.set(static_cast<i16>(f_aabuse.get() + 1));
  update_tsl();
}

VZ_DECLARE(joy_flip_body);

namespace {
// Loads do_flip's registers: the animation for facing right in rA0, the one for facing left in rA1
// and the screen speed in rA11. The left flip swaps the animations and negates the speed.
Flow flip(u32 toward, u32 away, i32 speed) {
  angle_abuse_check();
  rA0 = toward;
  rA1 = away;
  rA11 = static_cast<u32>(speed);
  return Flow::to(a_joy_flip_body);
}
}  // namespace

VZ_ROUTINE(joy_flip_right) {
  VZ_BEGIN(joy_flip_right);
  return flip(kAniFlipForward, kAniFlipBackward, kFlipSpeed);
}
VZ_ROUTINE(joy_flip_left) {
  VZ_BEGIN(joy_flip_left);
  return flip(kAniFlipBackward, kAniFlipForward, -kFlipSpeed);
}
VZ_ROUTINE(joy_flip_body) {
  VZ_BEGIN(joy_flip_body);
  VZ_JSRP(a_do_flip);
  boss_land_shake();
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(do_flip) {
  VZ_BEGIN(do_flip);
  {
    KeepRegs keep{rA0};
    group_sound(kVoiceJump);
  }
  rA9 = (obj(rA8).oflags & kFlipX) ? rA1 : rA0;
  call(a_stop_me);
  disable_all_buttons();
  // A flip inside a special move (a finish's way in) takes no buttons: an attack from it would
  // strike the dizzy loser and end the finish.
  if (!(my_data().pflags & kFlagSpecial)) install_unless_boss(bt_flip);
  my_data().paction = kActFlip;
  is_he_right();
  // The speed becomes relative to the opponent: negative toward him, positive away. A flip right
  // with him on the right and a flip left with him on the left both pass -0x40000.
  if (rC) rA11 = static_cast<u32>(-static_cast<i32>(rA11));
  VZ_FLIGHT_CALL(rA11, static_cast<u32>(boss() ? kBossFlipRise : kFlipRise), kFlipGravity,
                 kFlipTicks, a_flip_tick);
  // A jump, not a call: the landing routine returns to do_flip's own caller, such as
  // joy_flip_body, which then shakes the ground for a boss and leaves through reaction_exit.
  VZ_JUMP(a_angle_jump_land_jsrp);
}

VZ_ROUTINE(flip_tick) {
  VZ_BEGIN(flip_tick);
  // For a computer fighter pshake_obj holds a routine to call on each tick of the flip, with 0 for
  // none. The button handling below is for humans only.
  if (!(my_data().pflags & kFlagHuman)) {
    if (const u32 each = my_data().pshake_obj) call(each);
    VZ_END;
  }
  // Nothing is done on the way up. Without this test the first ticks, still within 20 of the
  // ground, would turn off the buttons that do_flip has just installed.
  if (obj(rA8).oyvel < 0) VZ_END;
  if (std::abs(obj_y(obj(rA8)) - my_data().pground) <= kFlipAttackFloor) {
    disable_all_buttons();
    my_data().ptickrtn = 0;
  }
  VZ_END;
}

// ---- ducking ----

VZ_ROUTINE(joy_down) {
  VZ_BEGIN(joy_down);
  disable_all_buttons();
  return jsrp(a_do_duck, a_joy_getup_entry);
}

VZ_ROUTINE(do_duck) {
  VZ_BEGIN(do_duck);
  call(a_stop_me);
  face_opponent();
  get_char_ani(kAniDuck);
  return act_mframew(kDuckTicks, kActDuck);
}

namespace {
// Stands up from a duck, then the stance.
Flow stand_up() {
  disable_all_buttons();
  face_opponent();
  return jsrp(a_do_backup, a_reaction_exit);
}
// After a duck attack: the duck loop while down is held, else stand up.
Flow duck_or_stand() {
  if (stick_held(kStickDown)) return Flow::to(a_joy_getup_entry);
  return stand_up();
}
}  // namespace

VZ_DEFINE_WAKE(joy_duck_wake);
VZ_ROUTINE(joy_getup_entry) {
  VZ_BEGIN(joy_getup_entry);
  // The ways in have turned the buttons off or left the standing ones installed, so the crouch
  // table goes in on every entry, before the loop first sleeps.
  install_table(bt_duck);
  for (;;) {
    my_data().paction = kActDuck;
    VZ_WAKE(joy_duck_wake);
    VZ_SLEEP(1);
    if (!facing_him()) return jsrp(a_duck_turnaround, a_joy_getup_entry);
    if (block_held()) VZ_JUMP(a_joy_duck_block);
    check_winner_status();
    if (!stick_held(kStickDown)) return stand_up();
  }
}

VZ_ROUTINE(do_backup) {
  VZ_BEGIN(do_backup);
  my_data().paction = kActRise;
  rA9 = kAniDuck;
  rA0 = kDuckTicks;
  // Standing up is the duck animation played backwards at the same rate. The jump lets
  // backwards_ani return straight to do_backup's caller.
  VZ_JUMP(a_backwards_ani);
}

VZ_ROUTINE(joy_duck_block) {
  VZ_BEGIN(joy_duck_block);
  disable_all_buttons();
  return jsrp(a_do_duck_block, a_joy_duck_block_loop);
}

VZ_ROUTINE(do_duck_block) {
  VZ_BEGIN(do_duck_block);
  call(a_stop_me);
  face_opponent();
  get_char_ani(kAniDuckBlock);
  return act_mframew(kDuckBlockTicks, kActDuckBlock);
}

VZ_ROUTINE(joy_duck_block_loop) {
  VZ_BEGIN(joy_duck_block_loop);
  for (;;) {
    VZ_SLEEP(1);
    if (!facing_him()) return jsrp(a_duck_turnaround, a_joy_duck_block);
    // Down is tested before block, so letting go of both at once stands the fighter up rather than
    // returning him to the plain crouch.
    if (!stick_held(kStickDown)) return stand_up();
    check_winner_status();
    my_data().paction = kActDuckBlock;
    if (!block_held()) break;
  }
  my_data().paction = kActDuck;
  // Block was let go with down still held: the block animation is undone, then the duck's last
  // frame is put back, because the crouch loop draws no frame of its own.
  VZ_BACKWARDS_ANI(kDuckBlockTicks, kAniDuckBlock);
  get_char_ani(kAniDuck);
  find_last_frame();
  do_next_a9_frame();
  VZ_JUMP(a_joy_getup_entry);
}

// ---- duck and jump attacks ----

VZ_ROUTINE(joy_uppercut) {
  VZ_BEGIN(joy_uppercut);
  disable_all_buttons();
  return jsrp(a_do_uppercut, a_reaction_exit);
}

VZ_ROUTINE(joy_duck_punch) {
  VZ_BEGIN(joy_duck_punch);
  call(a_q_am_i_an_ancient_char);
  if (rC) VZ_JUMP(a_reaction_exit);
  disable_all_buttons();
  VZ_JSRP(a_do_duck_punch);
  return duck_or_stand();
}

// The duck kicks leave turning the buttons off to the strike they start.
VZ_ROUTINE(joy_duck_hi_kick) {
  VZ_BEGIN(joy_duck_hi_kick);
  VZ_JSRP(a_do_duck_kickh);
  my_data().paction = kActKickBack;
  // rC is the kick's answer and must be read before another call changes it: a hit holds the leg
  // out for 16 ticks, a miss for 8.
  VZ_SLEEP(rC ? kDuckKickHitHold : kDuckKickHold);
  rA0 = kDuckKickRetract;
  VZ_JSRP(a_retract_strike);
  return duck_or_stand();
}

VZ_ROUTINE(joy_duck_lo_kick) {
  VZ_BEGIN(joy_duck_lo_kick);
  VZ_JSRP(a_do_duck_kickl);
  my_data().paction = kActKickBack;
  // This replaces the kick's rC, so the hold depends on who the opponent is and not on a hit: 6
  // ticks against a human, 10 against the computer.
  is_he_joy();
  VZ_SLEEP(rC ? kLowKickHoldHuman : kLowKickHoldComputer);
  rA0 = kLowKickRetract;
  VZ_JSRP(a_retract_strike);
  return duck_or_stand();
}

// Each of these is reached by a press in mid-air, and buttons go off so that one jump gives one
// attack. The strike has to bring the fighter down, since reaction_exit sends one still airborne
// into a fall.
#define VZ_AIR_ATTACK(name, strike)       \
  VZ_ROUTINE(name) {                      \
    VZ_BEGIN(name);                       \
    disable_all_buttons();                \
    return jsrp(strike, a_reaction_exit); \
  }
VZ_AIR_ATTACK(joy_jumpup_punch, a_do_jumpup_punch)
VZ_AIR_ATTACK(joy_jumpup_kick, a_do_jumpup_kick)
VZ_AIR_ATTACK(joy_flip_punch, a_do_flip_punch)
VZ_AIR_ATTACK(joy_flip_kick, a_do_flip_kick)
#undef VZ_AIR_ATTACK

// ---- the standing block ----

VZ_ROUTINE(joy_block) {
  VZ_BEGIN(joy_block);
  disable_all_buttons();
  face_opponent();
  return jsrp(a_do_block_hi, a_joy_block_loop);
}

VZ_ROUTINE(joy_block_loop) {
  VZ_BEGIN(joy_block_loop);
  for (;;) {
    VZ_SLEEP(1);
    // Down wins even with block held: the fighter ducks first, and the crouch loop then finds
    // block still held and goes on to the crouching block.
    if (!boss() && stick_held(kStickDown)) VZ_JUMP(a_joy_down);
    if (!facing_him()) return jsrp(a_turn_around, a_reaction_exit);
    if (!block_held()) return jsrp(a_do_unblock_hi, a_reaction_exit);
  }
}

// ---- the common exit ----

VZ_ROUTINE(reaction_exit) {
  VZ_BEGIN(reaction_exit);
  // Tested before stop_me, which clears gravity: a fighter stopped in mid-air would hang there
  // instead of falling.
  am_i_airborn();
  if (rC) VZ_JUMP(a_fall_on_my_back);
  call(a_stop_me);
  back_to_normal();
  reset_proc_stack();
  back_to_xerin_check();
  if (my_data().pflags & kFlagStayDown) VZ_JUMP(a_collapse_on_ground);
  // Human and computer fighters share this exit, and the flag set by joy_begin and joy_proc picks
  // the loop to go back to.
  VZ_JUMP((my_data().pflags & kFlagHuman) ? a_joy_entry : a_drone_entry);
}

// ---- fresh fighters ----

VZ_ROUTINE(endurance_wake) {
  VZ_BEGIN(endurance_wake);
  back_to_normal();
  disable_all_buttons();
  call(a_stance_setup);
  for (;;) {
    if (f_start.get()) VZ_JUMP(a_joy_proc);
    if (!facing_him()) {
      // The turn returns here and not to reaction_exit, which would lead into joy_entry and turn
      // the buttons on before the start. The stance is set up again because the turn played its
      // own animation.
      VZ_JSRP(a_turn_around);
      call(a_stance_setup);
    }
    next_anirate();
    VZ_SLEEP(1);
  }
}

// The entry of a hidden game mode that nothing in the game enters: no mode, option or code
// starts a fighter here. It is kept whole and tested on its own.
VZ_ROUTINE(switcheroo_wake) {
  VZ_BEGIN(switcheroo_wake);
  {
    // Any of characters 0 to 20 but the current one, alike likely, in one draw: a redraw until
    // it differs would never end on a random generator stuck at one value.
    const i16 now = obj(rA8).ochar;
    const bool among = now >= 0 && now <= 20;
    // With character 5 now, the draw is one of 20 values, 0 to 19; 5 and above move up by one,
    // giving 0 to 4 and 6 to 20. A current character outside 0 to 20 leaves nothing to skip, so
    // all 21 are drawn from.
    i16 pick = static_cast<i16>(randu_of(among ? 20 : 21) - 1);
    if (among && pick >= now) ++pick;
    obj(rA8).ochar = pick;
    (player_one() ? p1_char : p2_char).set(pick);
  }
  call(a_refresh_score);
  triple_sound(content::name_row(static_cast<u32>(obj(rA8).ochar)));
  obj(rA8).oflags2 &= ~kInviso;
  my_data().pflags = static_cast<i16>(my_data().pflags | kFlagPalSwapped);
  call(a_player_normpal);
  pose_a9(kAniStance);
  call(a_ground_ochar);
  // Read after ground_ochar has placed the new character, since flip_tick measures the height of a
  // flip from pground.
  my_data().pground = static_cast<i16>(obj_y(obj(rA8)));
  VZ_JUMP(a_joy_proc);
}

}  // namespace vz
