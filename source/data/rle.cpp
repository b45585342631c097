/*
 * Expands a bit stream with packed zero runs into one byte per pixel. A nonzero pixel field is
 * stored as it comes, while a zero starts a run whose length follows in run fields; the header
 * gives both widths. Every run is checked against the room left before it is written, but a failed
 * decode leaves the pixels written so far in dest.
 */
#include <cstring>

#include "source/data/bit_reader.h"
#include "source/data/codec.h"

namespace vz::data {

DecodeResult RLEDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest) {
  if (header.size() < kRleHeaderSize) return DecodeResult::bad_header;
  const unsigned pixel_bits = load_le16(header.data());
  const unsigned run_bits = load_le16(header.data() + 2);
  // A field of no bits would never advance the stream.
  if (pixel_bits < 1 || pixel_bits > 32 || run_bits < 1 || run_bits > 32) {
    return DecodeResult::bad_header;
  }
  const size_t total = size_t(dims_width(dims)) * dims_height(dims);
  if (dest.size() < total) return DecodeResult::no_room;

  uint8_t* out = dest.data();
  size_t remaining = total;
  // With 3 run bits the step is 7, so the fields 0, 0, 2 make a run of 7 + 7 + 2 = 16.
  const uint64_t step = (uint64_t(1) << run_bits) - 1;  // what each all-zero run field adds
  BitReader in(data);
  while (remaining > 0) {
    uint32_t v;
    if (!in.read(pixel_bits, v)) return DecodeResult::truncated;
    if (v != 0) {
      *out++ = uint8_t(v);
      --remaining;
      continue;
    }
    uint64_t run = 0;
    uint32_t r;
    for (;;) {
      if (!in.read(run_bits, r)) return DecodeResult::truncated;
      if (r != 0) break;
      run += step;
      // The field that ends the run adds at least 1, so reaching remaining here is already too
      // long.
      if (run >= remaining) return DecodeResult::bad_run;
    }
    run += r;
    if (run > remaining) return DecodeResult::bad_run;
    std::memset(out, 0, run);
    out += run;
    remaining -= run;
  }
  return DecodeResult::ok;
}

}  // namespace vz::data
