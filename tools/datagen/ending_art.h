// The ending pictures (files 178-201): per file a left image of the fighter's homeland at dusk
// with his name and a right image of him in his victory pose, each one 140 x 240 frame on a
// page of its own.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::tools::datagen {

// The 8-bit page of ending picture file `id` holding its frame `frame` (0 left, 1 right) at
// column `u`, `w` x `h`.
std::vector<uint8_t> ending_page(int id, int frame, int u, int w, int h);

}  // namespace vz::tools::datagen
