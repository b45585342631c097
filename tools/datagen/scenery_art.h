// The scenery's pictures, drawn by the generator: every strip of a scenery set as frames of its
// size in the colours of the scenery palette, each a recognisable thing in motion (a flame
// flickers, a bird flaps, a train has cars and wheels, a saw turns).
#pragma once

#include <cstdint>
#include <vector>

#include "content/scenery_content.h"

namespace vz::tools::datagen {

// The scenery's colours sit at the top of every arena palette, above the scenes' own ramps.
inline constexpr int kSceneryFirstColour = 224;
inline constexpr int kSceneryColours = 32;

struct SceneryImage {
  int width, height;
  std::vector<uint8_t> texels;  // row by row; 0 transparent, else kSceneryFirstColour + ink
  int anchor_y = 0;             // rows of the picture above its object's point
};

// The frames of a set in header order.
std::vector<SceneryImage> scenery_images(content::scenery::Set set);
// The frames of one strip.
std::vector<SceneryImage> strip_images(const content::scenery::Strip& strip);

// The scenery's 32 colours as 5:5:5 file colours (red low), for palette entries
// kSceneryFirstColour on; the first is never drawn (ink 0 is transparent).
std::vector<uint16_t> scenery_palette();
// Puts them into a 256-colour arena palette.
void put_scenery_colours(std::vector<uint16_t>& palette);

}  // namespace vz::tools::datagen
