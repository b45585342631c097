// The arenas' art: each scene's tiles drawn in its palette and packed into the resident pages of
// the background files that carry it, with the frame headers where the arena content's block maps
// point; and each arena's perspective floor.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::tools::datagen {

// The resident-page block of background file `id` (page header, frame headers, pages).
std::vector<uint8_t> arena_resident_block(int id, bool floored);
// Its palettes, one per scene, as a palette block.
std::vector<uint8_t> arena_palettes(int id);
// A floor texture of `rows` rows of 960 texels for file `id`, and its 32-colour palette.
std::vector<uint8_t> arena_floor(int id, int rows);
std::vector<uint16_t> arena_floor_palette(int id);
// The scenes of background file `id` (arena content scene indices).
std::vector<int> background_file_scenes(int id);

}  // namespace vz::tools::datagen
