// How a posed frame is drawn: the figure of a fighter bank around a skeleton's joints.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/skeleton.h"

namespace vz::tools::datagen {

// The figure of `bank` posed as `s` on a transparent W x H frame, row after row, in colours
// 1 .. colours - 1 (colours - 1 outline, colours - 2 light ink; at least 8 colours).
std::vector<uint8_t> draw_figure(int bank, const Skeleton& s, int W, int H, unsigned colours);

}  // namespace vz::tools::datagen
