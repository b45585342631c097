// What the game flow, the round loop and the frame loop start of the front end, the fighters and
// the finishing moves: the screens the flow runs in order, the round's companion processes, the
// player set-up, the finishing-move entries and the start-up hook that declares the front end's
// process-data layouts. Also what the effects, the fighters and the special moves start of the
// finishing moves and the front end (the finishes the computer walks into, the victory pose,
// the round-end fall, the arena lights, the death scream). The callers sit below the folders
// that define these, so the declarations meet here; the rest lives in its own folder's header.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// Front-end screens, entered with jsrp unless said.
VZ_DECLARE(mode_select);           // leaves mode_of_play; gstate 0x14 while it runs
VZ_DECLARE(fighter_select);        // fills the character slots (p1_tour in a tournament)
VZ_DECLARE(vs_or_ladder);          // versus screen / ladder with the six code digits; gstate 9
VZ_DECLARE(tournament_tree);       // the bracket from p1_tour and twinners
VZ_DECLARE(end_of_tournament);     // jump: the tournament's ending
VZ_DECLARE(do_buyin);              // the continue screen; gstate 3, sets the player states
VZ_DECLARE(streak_check);          // the winning-streak test: initials and rankings for a qualifier
VZ_DECLARE(bonus_count);           // round-end messages; gstate 5
VZ_DECLARE(do_round_jsrps);        // jump target: applies hidden option kode_offset, then rets
VZ_DECLARE(gover_amode_entry);     // jump: attract mode after game over (gstate 1)
VZ_DECLARE(vetra_orrug_death_fx);  // jump, rA0 = 0x26: the ladder's final ending
VZ_DECLARE(victory_animation);     // jump: the winner's pose
// Round companions, started as processes with id 0: the clock and the two players' overlays
// (game/frontend).
VZ_DECLARE(timer_proc);
VZ_DECLARE(powerbar1_proc);
VZ_DECLARE(powerbar2_proc);
VZ_DECLARE(tot_replacement_proc);  // id 0x26: walks a replacement fighter in
// Plain calls.
VZ_DECLARE(get_winner_text);  // -> rA8 the round winner's text
VZ_DECLARE(calculate_fighter_ids);
VZ_DECLARE(adjust_morph_list);
VZ_DECLARE(add_new_morphs);  // rA0 fighter id
inline void add_new_morphs(u32 fighter_id) {
  rA0 = fighter_id;
  call(a_add_new_morphs);
}
// The overlay's plain entries (game/frontend). The score entries are empty: the overlay's
// processes follow the variables by themselves.
VZ_DECLARE(setup_score_ram);
VZ_DECLARE(update_win_counters);
VZ_DECLARE(update_knotches);
VZ_DECLARE(update_pmsg);
// The fighter-select screen's stance palette numbers and stance scripts by character id, worn
// and played while it runs.
extern const GameArray<i16, 37> stance_pal_table;
extern const GameArray<u32, 37> stances_table;
VZ_DECLARE(refresh_score);  // the empty entries, then the score display on
VZ_DECLARE(recharge_bars);  // both bars 166, both run meters 48, and the frame loop's copies
// Declares the overlay's process-data layouts; once, at start-up.
void frontend_kinds();
// A fighter's round end once the match is decided (winner_status 3): the loser stands dizzy,
// sleeping at dizzy_wake, until a finishing move takes him over.
VZ_DECLARE(finish_phase);
VZ_DECLARE_WAKE(dizzy_wake);

// Fighters.
VZ_DECLARE(setup_players);  // plain call: both fighters' objects and control processes
VZ_DECLARE(repell);         // the push-apart process (id 9; game/fighters/repell.cpp)
VZ_DECLARE(r_ex2on2);       // where a replaced loser is restarted
// One-button finishing moves: what a fighter's process is restarted at.
VZ_DECLARE(drone_ravagix);
VZ_DECLARE(drone_tottlex);
VZ_DECLARE(drone_amicade);
VZ_DECLARE(drone_feralux);
VZ_DECLARE(drone_grimtide1);
VZ_DECLARE(drone_grimtide2);
VZ_DECLARE(make_ochar_obj);  // plain call: rA9 fighter id, rA1 x in the view -> rA8 its object
inline void make_ochar_obj(u32 x, u32 fighter_id) {
  rA1 = x;
  rA9 = fighter_id;
  call(a_make_ochar_obj);
}
// Finishing moves, from the fighter's own process; they do not return.
VZ_DECLARE(do_grimtide_1);
VZ_DECLARE(do_grimtide_2);
VZ_DECLARE(do_feralux);
VZ_DECLARE(do_amicade);
VZ_DECLARE(do_tottlex);
VZ_DECLARE(do_pit_grimtide);      // the arena's stage finishing move
VZ_DECLARE(death_blow_complete);  // plain call: f_death -1, the finishing move is over
VZ_DECLARE(wfe_him);              // plain call: parks the opponent's process for good
VZ_DECLARE(death_scream);         // plain call
VZ_DECLARE(r_rodav_teledeth);     // a hit reaction
VZ_DECLARE(lights_on_hit);        // plain call: a darkened arena lit for 24 ticks
VZ_DECLARE(lights_on_slam);       // plain call: ... for 56 ticks
VZ_DECLARE(collapse_on_ground);   // jump: the loser's stay-down fall
// The waiting partners' processes (ids 0x24, 0x25): stand, then leave the view.
VZ_DECLARE(wings1);
VZ_DECLARE(wings2);

}  // namespace vz
