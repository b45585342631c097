// The game's option words: their defaults, set at every start of the game and restored for
// both machines when a network game has been set up.
#pragma once

#include "host/machine/image.h"

namespace vz {

extern const GameVar<i16> f_halvor_subway_kludge, f_qenmode, f_no_blood, f_question, f_recycle,
    f_sel_scr, f_game_paused;
extern const GameVar<i16> f_bosses, f_classic, f_timer, f_combo1, f_combo2, f_aggressor, f_vs_scr,
    f_buy_scr, f_initdisplay;
extern const GameVar<i16> f_morph, my_diff, diff;
extern const GameVar<i16> f_1buttfat, f_1hitagg, f_normboss, f_nodamage, f_recover;

// Stores the default of every option word of the start-up table.
void store_option_defaults();
// Called by the host after a network game is set up: default options and fighter-select
// tables on both machines. Volumes are kept.
void reset_options();

}  // namespace vz
