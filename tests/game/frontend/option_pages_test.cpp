// The options pages' value repair: a stored value no page could have written brings back that
// page's defaults, and only that page's.
#include "game/frontend/option_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/mode_content.h"
#include "game/kernel/options.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

namespace mc = content::modes;

class OptionValues : public test::MachineTest {
 protected:
  // Every option of both pages on a valid value that is not its default.
  static void set_odd_but_valid() {
    for (const GameVar<i16>* v : game_option_vars) v->set(0);
    my_diff.set(4);
    f_morph.set(7);
    f_recycle.set(1);
    f_sel_scr.set(1);
    for (const GameVar<i16>* v : hidden_option_vars) v->set(1);
  }
  static std::vector<i16> values(const auto& vars) {
    std::vector<i16> out;
    for (const GameVar<i16>* v : vars) out.push_back(v->get());
    return out;
  }
};

TEST_F(OptionValues, AnOutOfRangeValueRestoresItsPagesDefaultsOnly) {
  const std::vector<i16> game_defaults = {2, 0, 1, 1, 1, 1, 1, 1};
  const std::vector<i16> game_kept = {4, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<i16> hidden_defaults(kHiddenOptionRows, 0), hidden_kept(kHiddenOptionRows, 1);
  struct Case {
    const char* what;
    const GameVar<i16>* var;
    i16 value;
    bool game_restored, hidden_restored;
  } cases[] = {
      {"all valid: nothing changes", &my_diff, 4, false, false},
      {"difficulty at its count", &my_diff, 5, true, false},
      {"difficulty -1", &my_diff, -1, true, false},
      {"blood 2", &f_no_blood, 2, true, false},
      {"combos p1 at its last value", &f_combo1, 2, false, false},
      {"combos p2 3", &f_combo2, 3, true, false},
      {"buy-in screen -32768", &f_buy_scr, -32768, true, false},
      {"one-button finish 2", &f_1buttfat, 2, false, true},
      {"health recovery -1", &f_recover, -1, false, true},
      {"low damage 1 is valid", &f_nodamage, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_odd_but_valid();
    c.var->set(c.value);
    check_for_invalid_range();
    if (c.game_restored) {
      EXPECT_EQ(values(game_option_vars), game_defaults);
      EXPECT_EQ(f_morph.get(), 2);
      EXPECT_EQ(f_recycle.get(), 0);
      EXPECT_EQ(f_sel_scr.get(), 0);
    } else {
      std::vector<i16> want = game_kept;
      for (u32 i = 0; i < kGameOptionRows; ++i)
        if (game_option_vars[i] == c.var) want[i] = c.value;
      EXPECT_EQ(values(game_option_vars), want);
      EXPECT_EQ(f_morph.get(), 7);
      EXPECT_EQ(f_recycle.get(), 1);
    }
    if (c.hidden_restored) {
      EXPECT_EQ(values(hidden_option_vars), hidden_defaults);
    } else {
      std::vector<i16> want = hidden_kept;
      for (u32 i = 0; i < kHiddenOptionRows; ++i)
        if (hidden_option_vars[i] == c.var) want[i] = c.value;
      EXPECT_EQ(values(hidden_option_vars), want);
    }
  }
}

// The repaired values are the defaults the game starts with, so a repaired page reads as new.
TEST_F(OptionValues, RepairedGamePageMatchesTheStartUpDefaults) {
  store_option_defaults();
  const std::vector<i16> start_up = values(game_option_vars);
  set_odd_but_valid();
  my_diff.set(-1);
  check_for_invalid_range();
  EXPECT_EQ(values(game_option_vars), start_up);
}

// Edit mode on each row of both pages: Left and Right wrap at the ends; a value no page could
// hold steps to the first rather than past the row.
TEST(OptionStep, ValuesWrapAtBothEnds) {
  struct Case {
    i16 value;
    u32 count;
    i32 dir;
    i16 want;
  } cases[] = {
      {0, 5, -1, 4}, {4, 5, +1, 0}, {2, 5, -1, 1},  {2, 5, +1, 3}, {0, 2, -1, 1}, {1, 2, +1, 0},
      {0, 2, +1, 1}, {2, 3, +1, 0}, {-1, 5, -1, 0}, {5, 5, +1, 0}, {3, 3, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(step_option_value(c.value, c.count, c.dir), c.want)
        << c.value << " of " << c.count << " by " << c.dir;
  // A full round of Right presses on every row comes back to where it started.
  for (const mc::OptionRow& row : mc::kGameRows) {
    i16 v = 1;
    for (u32 i = 0; i < row.count; ++i) v = step_option_value(v, row.count, +1);
    EXPECT_EQ(v, 1) << row.label;
  }
}

TEST(OptionStep, VolumesStopAtZeroAndTheTop) {
  struct Case {
    u32 volume;
    i32 dir;
    u32 want;
  } cases[] = {
      {0, -1, 0},   {0, +1, 1},   {54, +1, 55},  {55, +1, 55},
      {55, -1, 54}, {30, -1, 29}, {200, -1, 55}, {200, +1, 55},
  };
  for (const Case& c : cases)
    EXPECT_EQ(step_volume(c.volume, c.dir), c.want) << c.volume << " by " << c.dir;
}

}  // namespace
}  // namespace vz
