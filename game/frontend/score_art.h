// The match overlay's image tables: the pictures themselves are the miscellaneous art's (bank
// 0, laid out in content/score_content.h); the tables live in game memory.
#pragma once

#include "content/score_content.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 score_frame(u32 f) { return content::score::frame_ref(f); }

// The large clock digits and the small wins digits, 0..9.
extern const GameArray<u32, 10> clock_nums;
extern const GameArray<u32, 10> score_nums_tbl;
// By fighter id: {u32 name plate, u16 x, u16 y}.
constexpr u32 kPlateRowBytes = 8;
extern const GameArray<u8, kPlateRowBytes * content::score::kFighters> p1_powerbar_names;
extern const GameArray<u8, kPlateRowBytes * content::score::kFighters> p2_powerbar_names;
// The aggressor colour frames (each with its palette word), then 0.
extern const GameArray<u32, content::score::kColours + 1> aggressor_colours;

}  // namespace vz
