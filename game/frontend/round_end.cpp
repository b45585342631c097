// The fighters' own round end: the finish state, the winner routines, the collapse and the
// endurance hand-over. Each runs in the fighter's control process (rA8 his object, rA13 his
// process), entered by a jump from check_winner_status, and never goes back to the control loop
// except the released winner of the finish state. The victory poses are in victory_poses.cpp, the
// replacement fighter and the partners' exit in replacements.cpp.
#include "game/frontend/round_end.h"

#include <string>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/fighters/drone_finish.h"
#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/fighters/setup.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
FighterData& me() { return fighter(rA13); }
// The fighter's entry of a per-fighter table; an id outside 0..36 stops naming the table.
i16 by_fighter(const GameArray<i16, kCharacters>& table) {
  const i16 ch = obj(rA8).ochar;
  if (ch < 0 || ch >= static_cast<i16>(kCharacters))
    fatal_stop(std::string(table.name()) + ": no character " + std::to_string(ch));
  return table.get(static_cast<u32>(ch));
}
}  // namespace

const GameArray<i16, kCharacters> ochar_collapse_kind{"ochar_collapse_kind", [](u32 a) {
                                                        for (u32 ch = 0; ch < kCharacters; ++ch)
                                                          wr16(a + 2 * ch, ch >= 32 ? 1 : 0);
                                                      }};

const GameArray<i16, kCharacters> ochar_collapse_dx{
    "ochar_collapse_dx", [](u32 a) {
      constexpr i16 kDx[kCharacters] = {-72, -48, -64, -72, -76, -80, -56, -56, -69, -80,
                                        -64, -64, -48, -72, -56, -56, -56, -56, -56, -56,
                                        -56, -56, -56, -56, -56, -72, -72, -72, -72, -72,
                                        0,   -72, 0,   0,   0,   0,   0};
      for (u32 ch = 0; ch < kCharacters; ++ch) wr16(a + 2 * ch, static_cast<u16>(kDx[ch]));
    }};

void round_end_kinds() {
  declare_kind<ColourData>(kColourProcId);
  declare_kind<LightningData>(kLightningProcId);
  // The leaving partners run the fighter services on a fighter's layout (the replacement is
  // given his when he is made).
  for (u16 id : {kWings1Id, kWings2Id}) declare_kind<FighterData>(id);
}

// ---- the winner routines ----

namespace {
// The round's winner (process id = the code) poses; the loser goes down for good.
Flow round_won_by(i16 code) {
  if (proc(rA13).procid == code) return a_victory_animation;
  disable_all_buttons();
  return a_collapse_on_ground;
}
}  // namespace

VZ_ROUTINE(player_1_wins) {
  VZ_BEGIN(player_1_wins);
  return round_won_by(1);
}

VZ_ROUTINE(player_2_wins) {
  VZ_BEGIN(player_2_wins);
  return round_won_by(2);
}

// The fighter whose energy is left goes on into the next endurance fight; the other collapses.
VZ_ROUTINE(endurance_trans) {
  VZ_BEGIN(endurance_trans);
  if ((rA8 == p1_obj.get() ? p1_bar : p2_bar).get() != 0) VZ_JUMP(a_endurance_wake);
  VZ_JUMP(a_collapse_on_ground);
}

// ---- the finish state ----

// The winner is released to finish the loser; the loser staggers at dizzy_wake until the window
// closes (then he collapses) or a finishing move takes his process over.
VZ_DEFINE_WAKE(dizzy_wake);
VZ_ROUTINE(finish_phase) {
  VZ_BEGIN(finish_phase);
  // Already released: on with the fight (check_winner_status lets him through at once; this is
  // for any other way in).
  if (me().pflags & kFlagReleased) VZ_JUMP(a_reaction_exit);
  if (static_cast<u16>(rA8 == p1_obj.get() ? p1_matchw.get() : p2_matchw.get()) >=
      static_cast<u16>(rA8 == p1_obj.get() ? p2_matchw.get() : p1_matchw.get())) {
    me().pflags = static_cast<i16>(me().pflags | kFlagReleased);
    am_i_joy();
    if (rC) VZ_JUMP(a_joy_entry);
    rA0 = 0;
    VZ_JUMP(a_drone_long_jump);
  }
  disable_all_buttons();
  // A loser whose bar emptied while he walked (no blow stopped him) staggers on the spot.
  call(a_stop_me);
  face_opponent();
  zero_my_p_hit();
  clear_noflip();
  me().pflags = static_cast<i16>(me().pflags | kFlagDizzy);
  set_no_block();
  am_i_short();
  if (rC) {
    get_char_ani(kAniStraighten);
    VZ_ANIMATE(4);
  }
  me().paction = kActDizzy;
  get_char_ani(kAniDizzy);
  init_anirate(6);
  VZ_WAKE(dizzy_wake);
  next_anirate();
  if (winner_status.get() == 3 || f_death.get() != 0) VZ_SLEEP_TO(1, dizzy_wake);
  VZ_JUMP(a_collapse_on_ground);
}

// ---- the collapse ----

VZ_ROUTINE(collapse_on_ground) {
  VZ_BEGIN(collapse_on_ground);
  call(a_player_normpal);
  set_noedge();
  call(a_stop_me);
  // A boss leaves here for his own collapse, the slot of his branch table.
  call(a_q_am_i_a_boss);
  if (rC)
    VZ_JUMP(
        (obj(rA8).ochar == roster::drelmo ? drelmo_branches : vo_branches).get(kBossCollapseSlot));
  get_char_ani(by_fighter(ochar_collapse_kind) ? kAniKnockedDown : kAniCollapse);
  VZ_ANIMATE(4);
  // Flat on his back: the last frame of the knock-down's second part, shifted onto where he fell.
  find_ani_part2(kAniKnockedDown);
  find_last_frame();
  do_next_a9_frame();
  multi_move(static_cast<u32>(static_cast<i32>(by_fighter(ochar_collapse_dx))), 0);
  shake_n_sound();
  clear_shadow_bit();
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
