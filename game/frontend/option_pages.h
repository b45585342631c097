// The options screen's pages: the option words each page edits, in row order, and the repair of
// stored values that no page could have written.
#pragma once

#include <array>

#include "host/machine/image.h"

namespace vz {

constexpr u32 kGameOptionRows = 8, kHiddenOptionRows = 5;
// The variables of the game page and the hidden page, in the rows' order.
extern const std::array<const GameVar<i16>*, kGameOptionRows> game_option_vars;
extern const std::array<const GameVar<i16>*, kHiddenOptionRows> hidden_option_vars;

// A page holding any value at or past its row's count (compared unsigned, so -1 counts) gets
// its defaults back, the whole page at once; the other page is left alone.
void check_for_invalid_range();

// Edit mode's step on a row of `count` values: `dir` -1 (Left) or +1 (Right), wrapping at both
// ends. A value already out of range starts again from the first.
i16 step_option_value(i16 value, u32 count, i32 dir);
// A volume's step on the sound page: no wrap, held within 0..kMaxVolume.
constexpr u32 kMaxVolume = 55;
u32 step_volume(u32 volume, i32 dir);

}  // namespace vz
