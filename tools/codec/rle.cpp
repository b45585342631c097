/*
 * Encodes images as opaque texel fields and transparent runs, with field widths shared by a bank.
 * choose_rle_params measures the images, rle_header stores the widths, and rle_encode must be
 * given those same widths.
 */
#include "tools/codec/rle.h"

#include <algorithm>
#include <bit>
#include <map>
#include <stdexcept>

#include "tools/codec/bit_writer.h"

namespace vz::tools::codec {
namespace {

// Run fields of one run: all-zero fields, each worth 2^run_bits - 1, then the rest (1 .. step).
uint64_t run_fields(uint64_t n, unsigned run_bits) {
  // n must be at least 1, as for_each_run guarantees. With 2-bit fields the step is 3, so a run of
  // 7 takes three fields: 0, 0, 1.
  const uint64_t step = (uint64_t(1) << run_bits) - 1;
  return (n - 1) / step + 1;
}

}  // namespace

RleParams choose_rle_params(std::span<const Image> images) {
  uint8_t top = 1;
  uint64_t opaque = 0;
  std::map<uint64_t, uint64_t> runs;  // length -> count
  for (const Image& image : images) {
    check_image(image);
    for_each_run(
        image,
        [&](uint8_t v) {
          top = std::max(top, v);
          ++opaque;
        },
        [&](uint64_t n) { ++runs[n]; });
  }
  RleParams best;
  best.pixel_bits = unsigned(std::bit_width(top));
  uint64_t best_cost = UINT64_MAX;
  for (unsigned rb = 1; rb <= 16; ++rb) {
    uint64_t cost = opaque * best.pixel_bits;
    for (const auto& [n, count] : runs) cost += count * (best.pixel_bits + rb * run_fields(n, rb));
    // The strict comparison keeps the narrowest width on a tie.
    if (cost < best_cost) {
      best_cost = cost;
      best.run_bits = rb;
    }
  }
  return best;
}

std::vector<uint8_t> rle_header(const RleParams& params) {
  std::vector<uint8_t> h(vz::data::kRleHeaderSize);
  vz::data::store_le16(h.data(), uint16_t(params.pixel_bits));
  vz::data::store_le16(h.data() + 2, uint16_t(params.run_bits));
  return h;
}

std::vector<uint8_t> rle_encode(const Image& image, const RleParams& params) {
  check_image(image);
  if (params.pixel_bits < 1 || params.pixel_bits > 8 || params.run_bits < 1 ||
      params.run_bits > 16) {
    throw std::invalid_argument("run-length field widths out of range");
  }
  const uint32_t step = (1u << params.run_bits) - 1;
  BitWriter out;
  for_each_run(
      image,
      [&](uint8_t v) {
        // BitWriter would drop the high bits: 4 in 2 bits becomes 0, which marks a run.
        if (std::bit_width(v) > params.pixel_bits) {
          throw std::invalid_argument("texel value needs more pixel bits than the header has");
        }
        out.put(v, params.pixel_bits);
      },
      [&](uint64_t n) {
        out.put(0, params.pixel_bits);
        // A remainder equal to step must stay for the last field, since a final 0 would read as a
        // continuation.
        for (; n > step; n -= step) out.put(0, params.run_bits);
        out.put(uint32_t(n), params.run_bits);
      });
  return out.finish();
}

}  // namespace vz::tools::codec
