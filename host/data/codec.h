// Decoders of the three art-bank image codecs: run-length, Huffman (delta-coded indices with a
// transparent-run escape) and bq (vector-quantised 4x2 blocks).
//
// Every decoder reads its header and its image data from spans that end where the loaded bank
// ends, and writes 8-bit colour indices (0 = transparent) into `dest`. Nothing in a stream is
// trusted: header fields, runs, code and vector indexes and the image size are checked, and a
// malformed image is refused with an error result. Writes never leave the image rectangle, so a
// refused image may have left part of its rectangle written, and nothing outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/data/codec_format.h"

namespace vz::data {

enum class DecodeResult : int {
  ok = 0,
  bad_header,  // a header field is outside what the format allows
  no_room,     // the destination cannot hold the image rectangle
  truncated,   // the data ends before the image is complete
  bad_run,     // a run of transparent texels or empty blocks goes past the image's end
  bad_code,    // a code, group or vector number names nothing in the header
};

const char* decode_message(DecodeResult result);

using Bytes = std::span<const uint8_t>;
using Pixels = std::span<uint8_t>;

// `dims`: height in the high 16 bits, the rounded width w in the low 16. The destination holds
// w x h texels one row after another.
DecodeResult RLEDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest);
DecodeResult HuffmanDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest);

// bq: rows w bytes apart (BQDecode) or kVramStride bytes apart (QDVBQDecode, `dest` being the
// image's top-left texel in video memory). Columns beyond w are never written.
DecodeResult BQDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest);
DecodeResult QDVBQDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest);
DecodeResult bq_decode(Bytes header, Bytes data, uint32_t dims, Pixels dest, size_t stride);

}  // namespace vz::data
