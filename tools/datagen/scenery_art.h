// The scenery's pictures, drawn by the generator: every strip of a scenery set as frames of its
// size in the colours of the scenery palette, each a recognisable thing in motion (a flame
// flickers, a bird flaps, a train has cars and wheels, a saw turns).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/scenery_content.h"

namespace vz::tools::datagen {

struct SceneryImage {
  int width, height;
  std::vector<uint8_t> texels;  // row by row; 0 transparent, else a scenery palette entry
};

// The frames of a set in header order.
std::vector<SceneryImage> scenery_images(content::scenery::Set set);
// The frames of one strip.
std::vector<SceneryImage> strip_images(const content::scenery::Strip& strip);

// The scenery palette: 32 5:5:5 file colours (red low), entry 0 unused (transparent).
inline constexpr int kSceneryColours = 32;
std::vector<uint16_t> scenery_palette();

}  // namespace vz::tools::datagen
