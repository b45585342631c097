/*
 * Puts the option words and selection tables in game memory back to their starting values.
 * store_option_defaults writes only the option words, in groups of 0, 1 and 2. reset_options is
 * the wider reset: it also clears further flags and the box states, reloads two tables from their
 * _org copies, and then calls store_option_defaults.
 */
#include "game/kernel/options.h"

#include "game/kernel/frontend_services.h"

namespace vz {

const GameVar<i16> f_halvor_subway_kludge{"f_halvor_subway_kludge"}, f_qenmode{"f_qenmode"},
    f_no_blood{"f_no_blood"}, f_question{"f_question"}, f_recycle{"f_recycle"},
    f_sel_scr{"f_sel_scr"}, f_game_paused{"f_game_paused"};
const GameVar<i16> f_bosses{"f_bosses"}, f_classic{"f_classic"}, f_timer{"f_timer"},
    f_combo1{"f_combo1"}, f_combo2{"f_combo2"}, f_aggressor{"f_aggressor"}, f_vs_scr{"f_vs_scr"},
    f_buy_scr{"f_buy_scr"}, f_initdisplay{"f_initdisplay"};
const GameVar<i16> f_morph{"f_morph"}, my_diff{"my_diff"}, diff{"diff"};
const GameVar<i16> f_1buttfat{"f_1buttfat"}, f_1hitagg{"f_1hitagg"}, f_normboss{"f_normboss"},
    f_nodamage{"f_nodamage"}, f_recover{"f_recover"};

namespace {
// Takes pointers so that one call can write the same value to many separate game words.
void store(std::initializer_list<const GameVar<i16>*> words, i16 value) {
  for (const GameVar<i16>* w : words) w->set(value);
}
}  // namespace

void store_option_defaults() {
  store({&f_halvor_subway_kludge, &f_qenmode, &f_no_blood, &f_question, &f_recycle, &f_sel_scr,
         &f_game_paused},
        0);
  store({&f_bosses, &f_classic, &f_timer, &f_combo1, &f_combo2, &f_aggressor, &f_vs_scr, &f_buy_scr,
         &f_initdisplay},
        1);
  store({&f_morph, &my_diff, &diff}, 2);
}

void reset_options() {
  store({&f_1buttfat, &f_1hitagg, &f_normboss, &f_nodamage, &f_recover, &tavro_box_state,
         &vey_box_state, &morv_box_state, &zorr_box_state},
        0);
  // The length comes from the working table, so the _org table must have at least as many entries.
  for (u32 i = 0; i < box2ochar_table.count(); ++i)
    box2ochar_table.set(i, box2ochar_table_org.get(i));
  for (u32 i = 0; i < face_table.count(); ++i) face_table.set(i, face_table_org.get(i));
  store_option_defaults();
}

}  // namespace vz
