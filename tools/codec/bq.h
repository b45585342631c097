// bq encoder: images are cut into blocks of 4 x 2 texels; runs of empty blocks are sent as runs,
// every other block as the number of its vector in its group's table. The encoder is lossless:
// each distinct block is a vector, numbered by falling frequency so that the common ones get the
// short code classes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/codec/image.h"

namespace vz::tools::codec {

inline constexpr unsigned kBqMaxGroups = 64;

struct BqBank {
  std::vector<uint8_t> header;               // header, group records and vector tables
  std::vector<std::vector<uint8_t>> images;  // one stream per image
};

// `groups[i]` is the group (0-63) of image i; empty means all in group 0. Heights must be even.
// Throws std::invalid_argument for a bad image or group, or a group with more distinct blocks
// than its code classes can number (split such images over more groups).
BqBank bq_encode(std::span<const Image> images, std::span<const unsigned> groups = {});

}  // namespace vz::tools::codec
