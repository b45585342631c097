// Deterministic synthetic 8-bit images for tests, benchmarks and fuzz seeds, from a seeded
// generator whose sequence is the same on every platform.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/codec/image.h"

namespace vz::tools::codec {

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {  // splitmix64
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return n ? uint32_t(next() % n) : 0; }

 private:
  uint64_t s_;
};

enum class Content {
  empty,      // all transparent
  solid,      // one opaque colour
  noise,      // any index, 0 included
  opaque,     // any index but 0
  sparse,     // a few opaque texels among long transparent runs
  sprite,     // a figure of a few colours on a transparent ground, like fighter frames
  low_depth,  // indices 0 to 3 only
  bands,      // rows of a single colour, some transparent
};
inline constexpr Content kAllContents[] = {Content::empty,     Content::solid,  Content::noise,
                                           Content::opaque,    Content::sparse, Content::sprite,
                                           Content::low_depth, Content::bands};

// An image of the given (any) width and height, padded to the rounded width.
Image synth_image(Content content, uint32_t width, uint32_t height, Rng& rng);

}  // namespace vz::tools::codec
