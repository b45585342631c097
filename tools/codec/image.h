// 8-bit images as the art tools hand them to the encoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/data/codec_format.h"

namespace vz::tools::codec {

struct Image {
  uint32_t width = 0;  // the stored (rounded) width: a multiple of 4
  uint32_t height = 0;
  std::vector<uint8_t> texels;  // width x height colour indices, row after row; 0 = transparent

  uint32_t dims() const { return vz::data::pack_dims(width, height); }
};

// An image of any width, its rows padded with transparent texels to the rounded width.
// `texels` holds width x height indices; throws std::invalid_argument when it does not, or when
// a (rounded) side exceeds 65,535.
Image make_image(uint32_t width, uint32_t height, const std::vector<uint8_t>& texels);

// Walks the image's texels in order: opaque(v) for each opaque texel, run(n) for each run of n
// transparent ones (runs cross rows).
template <typename Opaque, typename Run>
void for_each_run(const Image& image, Opaque opaque, Run run) {
  const auto& t = image.texels;
  for (size_t i = 0; i < t.size();) {
    if (t[i] != 0) {
      opaque(t[i++]);
      continue;
    }
    size_t j = i;
    while (j < t.size() && t[j] == 0) ++j;
    run(uint64_t(j - i));
    i = j;
  }
}

// Throws std::invalid_argument unless the image is well formed (width a multiple of 4, both
// sides at most 65,535, texels of the right count).
void check_image(const Image& image);

}  // namespace vz::tools::codec
