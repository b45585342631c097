// The art of the data set, written from the manifest (content/manifest.h): fighter, select,
// versus, options and text banks in the codec each needs, resident art of the screens, the
// backgrounds in their four layouts with their floors, and the fighters' code files. Every frame
// is a clearly drawn placeholder labelled with its bank and number, except the fighters' figures
// (figure_art.h, drawn by figure_draw.h) in their banks, stances and versus pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "content/manifest.h"
#include "tools/codec/image.h"
#include "tools/datagen/data_set.h"

namespace vz::tools::datagen {

// Frame `index` (counted over the bank's groups) of a decoded bank: a figure of the group's
// size in colours 1 .. colours - 1, labelled "B<bank>" and "F<index>".
codec::Image decoded_frame(int bank, int group, int index, uint32_t w, uint32_t h,
                           unsigned colours);

// Frame `frame` of group `group` of decoded art file `id` laid out as `art`: a fighter's figure
// in a pose, a body frame, a small far-away picture, a stance or versus figure, or a labelled
// placeholder. A look or figure the drawing refuses throws std::runtime_error naming the
// fighter, the slot, the group and the frame.
codec::Image bank_frame(int id, const data::manifest::DecodedArt& art, int group, int frame);

// The small far-away pictures of a fighter bank, by index: falling, stunned, falling further.
inline constexpr int kSmallFrames = 3;
codec::Image small_frame(int bank, int index, uint32_t w, uint32_t h, unsigned colours);
// The fighter of `bank` as a small sitting baby.
codec::Image baby_frame(int bank, uint32_t w, uint32_t h, unsigned colours);

// The palette a fighter bank's look is authored for: the normal palette of its first fighter.
int own_palette(int bank);

// Palettes of `colours` 5:5:5 file colours (red low) for a bank: entry 0 black.
std::vector<uint16_t> bank_palette(int bank, int which, unsigned colours);
// Palettes as a block: each a u16 count and its colours, then a count of 0.
std::vector<uint8_t> palette_block(const std::vector<std::vector<uint16_t>>& palettes);

// The file of the given id, made from the manifest (decoded art, resident art, a background or
// a code file); throws std::invalid_argument for an id the manifest does not make here.
std::vector<uint8_t> make_art_file(int id);
// A floor texture of `rows` rows of 960 texels (three labelled bands).
std::vector<uint8_t> floor_texture(int rows, int seed);

// Every art, background and code file of the data set.
std::vector<DataFile> make_art_files();

// Rows of each floor the data set writes.
inline constexpr int kFloorRows = 80, kSecondFloorRows = 72;

}  // namespace vz::tools::datagen
