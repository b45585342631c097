/*
 * Lays a picture out in memory as a BMP file: a 14-byte file header, a 40-byte info header, masks
 * or palette, then padded rows. The sizes are worked out first because the headers carry them, and
 * ByteWriter then appends the fields in file order. Overrides such as info_size or bit_count
 * change only the field written, not the layout.
 */
#include "tools/datagen/bmp_file.h"

#include <algorithm>
#include <stdexcept>

#include "tools/datagen/bytes.h"

namespace vz::tools::datagen {

std::vector<uint8_t> encode_bmp(const BmpImage& image, const BmpOptions& options) {
  const int packed = image.packed_row_bytes();
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != static_cast<size_t>(packed) * image.height)
    throw std::invalid_argument("BMP image of the wrong size");
  // Rounds up to a multiple of 4: 5 packed bytes give a stride of 8, so 3 zeros follow the row.
  const uint32_t stride = (static_cast<uint32_t>(packed) + 3) & ~3u;
  const uint32_t image_size = stride * static_cast<uint32_t>(image.height);
  const uint32_t colour_bytes =
      options.masks ? 12 : 4 * static_cast<uint32_t>(image.palette.size());
  const uint32_t data_offset = 14 + 40 + colour_bytes;

  ByteWriter w;
  w.u8(static_cast<uint8_t>(options.signature[0]));
  w.u8(static_cast<uint8_t>(options.signature[1]));
  w.u32(data_offset + image_size);
  w.u32(0);
  w.u32(data_offset);
  w.u32(options.info_size);
  w.u32(static_cast<uint32_t>(image.width));
  w.u32(static_cast<uint32_t>(options.top_down ? -image.height : image.height));
  w.u16(options.planes);
  w.u16(options.bit_count.value_or(static_cast<uint16_t>(image.bits_per_pixel)));
  w.u32(options.compression.value_or(options.masks ? 3 : 0));
  w.u32(image_size);
  w.u32(0);
  w.u32(0);
  w.u32(options.colors_used.value_or(static_cast<uint32_t>(image.palette.size())));
  w.u32(0);
  if (options.masks) {
    for (uint32_t m : *options.masks) w.u32(m);
  } else {
    for (uint32_t rgb : image.palette) w.u32(rgb & 0xFFFFFF);  // blue, green, red, 0
  }
  for (int i = 0; i < image.height; ++i) {
    const int row = options.top_down ? i : image.height - 1 - i;
    w.raw({image.pixels.data() + static_cast<size_t>(row) * packed, static_cast<size_t>(packed)});
    w.zeros(stride - static_cast<uint32_t>(packed));
  }
  std::vector<uint8_t> bytes = w.take();
  // The headers keep the uncut sizes; min stops a cut longer than the file from wrapping below
  // zero.
  bytes.resize(bytes.size() - std::min(options.cut, bytes.size()));
  return bytes;
}

}  // namespace vz::tools::datagen
