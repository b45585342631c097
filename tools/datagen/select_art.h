// The fighter-select screen's resident art (data file 108; content/select_content.h): its
// frame headers, its three 8-bit pages and its palettes.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::tools::datagen {

class Canvas;
// A character's face (32 x 36, in palette 0's colours) at (u, v): his head and shoulders.
void draw_face(Canvas& c, int u, int v, int ch);
// The entry of palette 0 nearest to hue h of nine (0 red, 3 green, 6 blue) in shade 0-2
// (dark to bright).
uint8_t select_hue(int h, int shade);
// The select palette's first 31 colours: 1 dark, 2 the outline, 3 and 4 greys, 5-30 the faces'
// colours; 31 is the cursors' colour, which other palettes change.
std::vector<uint16_t> select_shared_palette();

// The frame headers of the file's pictures, appended to a resident block (bank `bank`).
void append_select_headers(std::vector<uint8_t>& block, int bank);
// 8-bit page `p`: the faces (0), the box frames (1), the cursors and the two signs (2).
std::vector<uint8_t> select_page(int p);
// Page `p` of file 107 holding the title picture's quarters (in that file's first palette).
std::vector<uint8_t> title_page(int p);
// Palette 0 for the faces and frames; the others give the cursors' colour (31) their blink shades.
std::vector<std::vector<uint16_t>> select_palettes();

}  // namespace vz::tools::datagen
