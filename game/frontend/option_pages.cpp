/*
 * Ties each option row to the variable it edits, repairs stored values that are out of range, and
 * computes the steps of edit mode and of the volumes.
 */
#include "game/frontend/option_pages.h"

#include "content/mode_content.h"
#include "game/kernel/options.h"

namespace vz {

namespace mc = content::modes;

const std::array<const GameVar<i16>*, kGameOptionRows> game_option_vars = {
    &my_diff, &f_no_blood, &f_timer, &f_aggressor, &f_combo1, &f_combo2, &f_vs_scr, &f_buy_scr};
const std::array<const GameVar<i16>*, kHiddenOptionRows> hidden_option_vars = {
    &f_1buttfat, &f_1hitagg, &f_normboss, &f_nodamage, &f_recover};
// Only the number of rows is checked here; the order of the variables has to be kept in line with
// the row tables by hand.
static_assert(kGameOptionRows == mc::kGameRows.size());
static_assert(kHiddenOptionRows == mc::kHiddenRows.size());

namespace {

template <size_t N>
bool any_out_of_range(const std::array<const GameVar<i16>*, N>& vars,
                      const std::array<mc::OptionRow, N>& rows) {
  for (size_t i = 0; i < N; ++i)
    if (static_cast<u16>(vars[i]->get()) >= rows[i].count) return true;
  return false;
}

}  // namespace

void check_for_invalid_range() {
  if (any_out_of_range(game_option_vars, mc::kGameRows)) {
    my_diff.set(2);
    // f_morph, f_recycle and f_sel_scr have no row, so they never trigger the repair, but they are
    // reset with the page.
    f_morph.set(2);
    for (const GameVar<i16>* v :
         {&f_timer, &f_combo1, &f_combo2, &f_aggressor, &f_vs_scr, &f_buy_scr})
      v->set(1);
    for (const GameVar<i16>* v : {&f_no_blood, &f_recycle, &f_sel_scr}) v->set(0);
  }
  if (any_out_of_range(hidden_option_vars, mc::kHiddenRows))
    for (const GameVar<i16>* v : hidden_option_vars) v->set(0);
}

i16 step_option_value(i16 value, u32 count, i32 dir) {
  const u32 v = static_cast<u16>(value);
  if (count == 0 || v >= count) return 0;
  // Left adds count - 1 so that the unsigned sum cannot drop below 0: with 3 values, 0 goes to (0
  // + 2) % 3 = 2.
  return static_cast<i16>((v + (dir < 0 ? count - 1 : 1)) % count);
}

u32 step_volume(u32 volume, i32 dir) {
  if (volume > kMaxVolume) return kMaxVolume;
  if (dir < 0) return volume ? volume - 1 : 0;
  return volume < kMaxVolume ? volume + 1 : kMaxVolume;
}

}  // namespace vz
