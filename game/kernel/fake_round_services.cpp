// FAKE: stands in for the front-end screens and the one-button finishing moves that the game
// flow runs, under their real names and code addresses, until those layers exist. Each screen
// takes a few ticks and makes the plainest choice. A one-button
// finishing move takes 30 ticks. Replaced wholesale by those layers.
#include <string>

#include "game/data/vars.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round.h"
#include "game/kernel/round_services.h"
#include "game/kernel/objutil.h"
#include "game/kernel/switches.h"
#include "source/machine/host.h"
#include "source/machine/regs.h"

namespace vz {

namespace {

const GameString s_champion{"s_champion", "CHAMPION"};

}  // namespace

// ---- front-end screens ----

VZ_ROUTINE(tournament_tree) {
  VZ_BEGIN(tournament_tree);
  VZ_SLEEP(1);
  VZ_RETS;
}

VZ_ROUTINE(end_of_tournament) {
  VZ_BEGIN(end_of_tournament);
  VZ_JUMP(a_game_over);
}

VZ_ROUTINE(bonus_count) {
  VZ_BEGIN(bonus_count);
  rA0 = kStateBonus;
  set_game_state();
  VZ_SLEEP(2);
  VZ_RETS;
}

VZ_ROUTINE(gover_amode_entry) {
  VZ_BEGIN(gover_amode_entry);
  proc(rA13).procid = kAttractProcId;
  gstate.set(kStateAttract);
  VZ_JUMP(a_amode);
}

VZ_ROUTINE(vetra_orrug_death_fx) {
  VZ_BEGIN(vetra_orrug_death_fx);
  VZ_SLEEP(2);
  p1_state.set(0);
  p2_state.set(0);
  VZ_JUMP(a_gover_amode_entry);
}

VZ_ROUTINE(get_winner_text) {
  VZ_BEGIN(get_winner_text);
  rA8 = s_champion.addr();
  VZ_END;
}

// ---- fighters (the stand-in fighters themselves are in fake_fighter.cpp) ----

// The finishing moves of a fighter's own process: each marks its kind, takes 30 ticks and ends
// the way every finishing move ends.
#define VZ_FAKE_FINISHING_MOVE(name, kind) \
  VZ_ROUTINE(name) {                       \
    VZ_BEGIN(name);                        \
    f_death.set(kind);                     \
    VZ_SLEEP(30);                          \
    VZ_JUMP(a_death_blow_complete);        \
  }
VZ_FAKE_FINISHING_MOVE(do_grimtide_1, 1)
VZ_FAKE_FINISHING_MOVE(do_grimtide_2, 2)
VZ_FAKE_FINISHING_MOVE(do_feralux, 3)
VZ_FAKE_FINISHING_MOVE(do_amicade, 4)
VZ_FAKE_FINISHING_MOVE(do_tottlex, 5)
VZ_FAKE_FINISHING_MOVE(do_pit_grimtide, 6)
#undef VZ_FAKE_FINISHING_MOVE

// The finishing move is over: no follow-up for the game flow; the finisher stands.
VZ_ROUTINE(death_blow_complete) {
  VZ_BEGIN(death_blow_complete);
  f_death.set(-1);
  rA3 = 0;
  VZ_JUMP(a_wait_forever);
}

// Parks the opponent's process for good.
VZ_ROUTINE(wfe_him) {
  VZ_BEGIN(wfe_him);
  rA0 = fighter(rA13).popp_proc;
  rA7 = a_wait_forever;
  if (rA0) fastxfer();
  VZ_END;
}

// No death screams in the stand-in sound set: silent.
VZ_ROUTINE(death_scream) {
  VZ_BEGIN(death_scream);
  VZ_END;
}

// The teleport-death hit reaction: the victim reels 30 ticks and carries on.
VZ_ROUTINE(r_rodav_teledeth) {
  VZ_BEGIN(r_rodav_teledeth);
  VZ_SLEEP(30);
  VZ_JUMP(a_reaction_exit);
}

}  // namespace vz
