// The input layout shared by the decoder fuzz targets and their seed generator:
//   u16 width, u16 height (each kept below 1024 so that buffers stay small),
//   u8 flags (bit 0: decode with the video-memory row stride),
//   u16 header length, the header bytes, then the image data to the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/data/codec_format.h"

namespace vz::fuzz {

struct Case {
  uint32_t dims = 0;
  bool vram_stride = false;
  std::span<const uint8_t> header;
  std::span<const uint8_t> data;
};

inline constexpr size_t kPrefix = 7;
inline constexpr uint32_t kSideMask = 0x3FF;

inline std::optional<Case> split(const uint8_t* bytes, size_t size) {
  if (size < kPrefix) return std::nullopt;
  Case c;
  const uint32_t w = vz::data::load_le16(bytes) & kSideMask;
  const uint32_t h = vz::data::load_le16(bytes + 2) & kSideMask;
  c.dims = vz::data::pack_dims(w, h);
  c.vram_stride = bytes[4] & 1;
  const size_t header_size = vz::data::load_le16(bytes + 5);
  const std::span<const uint8_t> rest(bytes + kPrefix, size - kPrefix);
  if (header_size > rest.size()) return std::nullopt;
  c.header = rest.first(header_size);
  c.data = rest.subspan(header_size);
  return c;
}

inline std::vector<uint8_t> join(uint32_t width, uint32_t height, bool vram_stride,
                                 std::span<const uint8_t> header, std::span<const uint8_t> data) {
  std::vector<uint8_t> out(kPrefix);
  vz::data::store_le16(out.data(), uint16_t(width));
  vz::data::store_le16(out.data() + 2, uint16_t(height));
  out[4] = vram_stride ? 1 : 0;
  vz::data::store_le16(out.data() + 5, uint16_t(header.size()));
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A destination of exactly the image's size, so that the sanitizers see any write past it.
inline std::vector<uint8_t> destination(const Case& c, size_t stride) {
  const size_t w = vz::data::dims_width(c.dims), h = vz::data::dims_height(c.dims);
  return std::vector<uint8_t>(h == 0 || w == 0 ? 0 : (h - 1) * stride + w);
}

}  // namespace vz::fuzz
