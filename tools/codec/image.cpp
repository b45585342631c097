/*
 * Builds and validates the images that the encoders take. make_image pads rows to the stored
 * width, while check_image tests images that may have been filled in by hand, before an encoder
 * relies on their shape.
 */
#include "tools/codec/image.h"

#include <stdexcept>
#include <string>

namespace vz::tools::codec {

Image make_image(uint32_t width, uint32_t height, const std::vector<uint8_t>& texels) {
  if (vz::data::round_width(width) > 0xFFFF || height > 0xFFFF) {
    throw std::invalid_argument("image side above 65535");
  }
  if (texels.size() != size_t(width) * height) {
    throw std::invalid_argument("image texel count does not match its size");
  }
  Image image;
  image.width = vz::data::round_width(width);
  image.height = height;
  image.texels.assign(size_t(image.width) * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // The two strides differ: with width 5 stored as 8, the texel at x 0, y 1 moves from index 5
      // to 8.
      image.texels[size_t(y) * image.width + x] = texels[size_t(y) * width + x];
    }
  }
  return image;
}

void check_image(const Image& image) {
  if (image.width % 4 != 0) throw std::invalid_argument("image width is not a multiple of 4");
  if (image.width > 0xFFFF || image.height > 0xFFFF) {
    throw std::invalid_argument("image side above 65535");
  }
  if (image.texels.size() != size_t(image.width) * image.height) {
    throw std::invalid_argument("image texel count does not match its size");
  }
}

}  // namespace vz::tools::codec
