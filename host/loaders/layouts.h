// The layouts of the files the game's loaders read, checked before anything is used: every count,
// length and offset must lie inside the file. A reader answers the sections it found (offsets
// from the file's start) or an error text saying what is wrong.
//
//   art file          u32 n, n bytes of image area (its first u32: the decoder header's offset),
//                     u32 m, m bytes of palette block
//   resident file     u32 n, n bytes of resident-page block (u32 8-bit pages, u32 4-bit pages,
//                     u32 page-data offset, frame headers, the pages), u32 m, palette block
//   background files  length-prefixed parts by kind: floors (960-texel rows) with their one
//                     palette, then the resident file's two parts
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vz::loaders {

struct Section {
  uint32_t offset = 0, size = 0;  // the part's bytes, after its length word
  bool present() const { return size != 0; }
};

struct ArtLayout {
  Section image;     // the bank's image area
  Section palettes;  // the palette block
};

struct ResidentLayout {
  Section block;  // the resident-page block
  Section palettes;
  uint32_t pages8 = 0, pages4 = 0;
  uint32_t page_data = 0;  // offset in the file where the pages begin
};

enum class BackgroundKind : uint8_t { single, first, second, floorless };

struct BackgroundLayout {
  ResidentLayout art;
  Section floor, floor_palette;    // none for a floorless background
  Section floor2, floor2_palette;  // the kept second floor of a first part
  uint32_t floor_rows = 0, floor2_rows = 0;
};

inline constexpr uint32_t kFloorRowBytes = 960;
inline constexpr uint32_t kResidentPageBytes8 = 65536, kResidentPageBytes4 = 32768;
inline constexpr uint32_t kMaxResidentPages = 10;
inline constexpr uint32_t kPaletteMaxColours =
    640;  // a palette longer than a colour row fits nowhere

using FileBytes = std::span<const uint8_t>;

// "" when the file is well formed.
std::string read_art_layout(FileBytes file, ArtLayout& out);
std::string read_resident_layout(FileBytes file, ResidentLayout& out);
std::string read_background_layout(FileBytes file, BackgroundKind kind, BackgroundLayout& out);

// A palette block: palettes of a u16 count and that many colours, ended by a count of 0 or by
// the block's end.
std::string check_palette_block(FileBytes block);
// One palette: a count and its colours.
std::string check_one_palette(FileBytes palette);

}  // namespace vz::loaders
