/*
 * Huffman-decodes a split input into an exactly sized buffer, using the image width as stride
 * whatever the flag.
 */
#include "host/data/codec.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto c = vz::fuzz::split(bytes, size);
  if (!c) return 0;
  std::vector<uint8_t> dest = vz::fuzz::destination(*c, vz::data::dims_width(c->dims));
  vz::data::HuffmanDecode(c->header, c->data, c->dims, dest);
  return 0;
}
