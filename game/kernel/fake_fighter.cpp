// FAKE: stands in for the fighter code that does not exist yet, under the real names and code
// addresses. The computer strikes with one plain strike (the first frames of the generated art
// bank: stance, walk, strike, hit); it
// keeps to its own beat in the right of the view, walks up to a human who comes near and strikes
// him at a steady rate. A strike goes through the strike check as strike 0 of the striker's list.
// No combos.
// Replaced wholesale by the fighter code.
#include <algorithm>
#include <cstdlib>

#include "game/data/vars.h"
#include "game/fighters/buttons.h"
#include "game/fighters/characters.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "source/data/manifest.h"
#include "source/machine/host.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(stand_in_strike);

namespace {
// The four bosses are character ids 24, 25, 30 and 32.
bool boss(u32 o) {
  i16 ch = obj(o).ochar;
  return ch == 24 || ch == 25 || ch == 30 || ch == 32;
}
u32 opponent_object() { return fighter(rA13).popp_obj; }
}  // namespace

VZ_ROUTINE(q_am_i_a_boss) {
  VZ_BEGIN(q_am_i_a_boss);
  rC = boss(rA8) ? 1 : 0;
  VZ_END;
}

VZ_ROUTINE(q_is_he_a_boss) {
  VZ_BEGIN(q_is_he_a_boss);
  rC = boss(opponent_object()) ? 1 : 0;
  VZ_END;
}

VZ_ROUTINE(q_am_i_an_ancient_char) {
  VZ_BEGIN(q_am_i_an_ancient_char);
  rC = obj(rA8).ochar == 35 || obj(rA8).ochar == 36 ? 1 : 0;
  VZ_END;
}

// ---- the stand-in fighters ----

namespace {

namespace mf = data::manifest;

// The first frames of a generated fighter bank.
enum StandInPose : u32 { kPoseStance = 0, kPoseWalk = 1, kPoseStrike = 2, kPoseHit = 3 };

constexpr i32 kViewWidth = 400;
constexpr i32 kViewMargin = 30;          // a stand-in keeps this far inside the view
constexpr i32 kWalk = 2;                 // pixels a tick
constexpr i32 kKeepApart = 44;           // the closest the two come
constexpr i32 kReach = 80;               // a strike lands on a fighter this close in front (the push-apart keeps 61)
constexpr i32 kNotice = 120;             // the computer walks up to a fighter this close
constexpr i32 kBeatFrom = 260, kBeatTo = 340;  // the computer's beat, from the view's left edge
constexpr i32 kComputerHalf = 200;       // the computer never walks left of the view's middle
constexpr u32 kStrikeLands = 4, kStrikeRecovers = 10;
constexpr i16 kComputerRest = 40;        // ticks between two strikes of the computer
constexpr i16 kActionStance = 0x303, kActionStrike = 0x101;

FighterData& me() { return pdata<FighterData>(rA13); }

// Shows stand-in pose `pose` of the fighter's bank on the object in rA8.
void stand_in_pose(u32 pose) {
  if (!rA8) return;
  u32 ch = static_cast<u16>(obj(rA8).ochar);
  if (ch >= id_table.count()) return;
  i16 bank = id_table.get(ch);
  if (bank <= 0) return;
  u32 s1 = rA1;
  rA1 = mf::decoded_frame_ref(bank, 0, static_cast<int>(pose));
  ani_flag();
  rA1 = s1;
}

// The round is being fought: both bars hold energy and nobody has won or frozen it.
bool fight_on() {
  return f_start.get() && !f_novel.get() && winner_status.get() == 0 && p1_bar.get() > 0 && p2_bar.get() > 0;
}

i32 view_left() { return worldtlx.get() >> 16; }
i32 my_x() { return obj_x(obj(rA8)); }
i32 his_x() { return his_object() ? obj_x(obj(his_object())) : my_x() + kViewWidth; }
// Signed distance to him: positive when he stands to the right.
i32 to_him() { return his_x() - my_x(); }

// Moves the fighter `dx` pixels, inside the view (the camera follows a fighter near its edge),
// never through the other fighter and never further from him than the view allows.
void walk(i32 dx) {
  const i32 from = my_x(), him = his_x();
  const i32 widest = kViewWidth - 2 * kViewMargin;
  i32 x = from + dx;
  if (him > from) x = std::clamp(x, him - widest, std::max(from, him - kKeepApart));
  else x = std::clamp(x, std::min(from, him + kKeepApart), him + widest);
  x = std::clamp(x, std::min(from, view_left() + kViewMargin), std::max(from, view_left() + kViewWidth - kViewMargin));
  set_obj_x(obj(rA8), x);
}

// The view's edges push a fighter the camera leaves behind.
void keep_in_view() {
  const i32 x = my_x();
  set_obj_x(obj(rA8), std::clamp(x, view_left() + kViewMargin, view_left() + kViewWidth - kViewMargin));
}

// Stands facing him; a fighter whose bar is empty shows the hit pose.
void stand() {
  face_opponent();
  stand_in_pose(player(rA13 == p1_proc.get() ? 0 : 1).bar.get() <= 0 ? kPoseHit : kPoseStance);
}

// One tick of the computer; true when it strikes now.
bool computer_tick() {
  FighterData& f = me();
  if (f.panicount > 0) --f.panicount;
  face_opponent();
  i32 gap = std::abs(to_him());
  if (gap <= kReach && f.panicount == 0) return true;
  i32 dx = 0;
  if (gap < kNotice && gap > kKeepApart) {
    dx = to_him() > 0 ? kWalk : -kWalk;
    if (my_x() + dx < view_left() + kComputerHalf) dx = 0;
  } else if (gap >= kNotice) {
    // The beat: to and fro between two marks, turning at each.
    i32 x = my_x() - view_left();
    if (f.panirate == 0 || x <= kBeatFrom) f.panirate = 1;
    if (x >= kBeatTo) f.panirate = -1;
    dx = f.panirate * kWalk / 2;
  }
  if (dx) walk(dx);
  stand_in_pose(dx ? kPoseWalk : kPoseStance);
  return false;
}

}  // namespace

// The computer's loop: a tick at a time, its beat, walking up to a human and striking him.
VZ_ROUTINE(drone_entry) {
  VZ_BEGIN(drone_entry);
  for (;;) {
    VZ_SLEEP(1);
    keep_in_view();
    if (winner_status.get() == 3 && player(rA13 == p1_proc.get() ? 0 : 1).bar.get() <= 0)
      VZ_JUMP(a_finish_phase);
    if (!fight_on()) {
      stand();
    } else if (computer_tick()) {
      return jsrp(a_stand_in_strike, a_reaction_exit);
    }
  }
}

VZ_ROUTINE(drone_begin) {
  VZ_BEGIN(drone_begin);
  if (rA13 == p1_proc.get() || rA13 == p2_proc.get()) enable_all_buttons();
  me().paction = kActionStance;
  me().panicount = kComputerRest;
  // Beside the select grid the computer's fighter only plays his stance, where the screen put him.
  if (f_inchoose.get()) VZ_JUMP(a_wait_for_start);
  stand();
  VZ_JUMP(a_drone_entry);
}

// After a computer's straight jump: he stands.
VZ_ROUTINE(d_land) {
  VZ_BEGIN(d_land);
  VZ_JUMP(a_reaction_exit);
}

// A strike: the arm goes out, lands after a few ticks when he is in reach, and comes back along
// the process stack.
VZ_ROUTINE(stand_in_strike) {
  VZ_BEGIN(stand_in_strike);
  if (!fight_on()) VZ_RETS;
  me().paction = kActionStrike;
  stand_in_pose(kPoseStrike);
  VZ_SLEEP(kStrikeLands);
  // Strike 0 of his list: the strike check hits, blocks or misses.
  if (fight_on()) {
    rA0 = 0;
    call(a_strike_check_a0);
  }
  VZ_SLEEP(kStrikeRecovers);
  me().paction = kActionStance;
  me().panicount = kComputerRest;
  VZ_RETS;
}

// A computer winner's victory pose (rA0 = 0): he stands for good.
VZ_ROUTINE(drone_long_jump) {
  VZ_BEGIN(drone_long_jump);
  stand();
  for (;;) VZ_SLEEP(0x7FFF);
}

// rA0 = one of the fade fighter's forms (18-23, 26) other than the object's current one.
VZ_ROUTINE(get_rarazerad_id) {
  VZ_BEGIN(get_rarazerad_id);
  {
    constexpr i16 kForms[] = {18, 19, 20, 21, 22, 23, 26};
    const i16 now = obj(rA8).ochar;
    i16 pick = now;
    while (pick == now) pick = kForms[randu_of(7) - 1];
    rA0 = static_cast<u32>(pick);
  }
  VZ_END;
}

// The per-character start-up calls of a fighter's special moves: none yet.
VZ_ROUTINE(ochar_begin_calls) {
  VZ_BEGIN(ochar_begin_calls);
  VZ_END;
}

// A replaced loser lies where he fell.
VZ_ROUTINE(r_ex2on2) {
  VZ_BEGIN(r_ex2on2);
  stand_in_pose(kPoseHit);
  for (;;) VZ_SLEEP(0x7FFF);
}

}  // namespace vz
