/*
 * Draws synthetic test images of several content kinds from the caller's generator. Texels are
 * filled at the requested width, then make_image pads the rows and checks the size. The generator
 * advances as it is used, so the order and number of draws decide both this image and those made
 * after it.
 */
#include "tools/codec/synth.h"

#include <cstdlib>

namespace vz::tools::codec {

Image synth_image(Content content, uint32_t width, uint32_t height, Rng& rng) {
  std::vector<uint8_t> t(size_t(width) * height, 0);
  auto at = [&](uint32_t x, uint32_t y) -> uint8_t& { return t[size_t(y) * width + x]; };
  switch (content) {
    case Content::empty: break;
    case Content::solid: {
      const uint8_t c = uint8_t(1 + rng.below(255));
      for (auto& v : t) v = c;
      break;
    }
    case Content::noise:
      for (auto& v : t) v = uint8_t(rng.below(256));
      break;
    case Content::opaque:
      for (auto& v : t) v = uint8_t(1 + rng.below(255));
      break;
    case Content::sparse:
      for (auto& v : t) v = rng.below(40) == 0 ? uint8_t(1 + rng.below(255)) : 0;
      break;
    case Content::low_depth:
      for (auto& v : t) v = uint8_t(rng.below(4));
      break;
    case Content::bands:
      for (uint32_t y = 0; y < height; ++y) {
        const uint8_t c = rng.below(3) == 0 ? 0 : uint8_t(1 + rng.below(255));
        for (uint32_t x = 0; x < width; ++x) at(x, y) = c;
      }
      break;
    case Content::sprite: {
      // A body of overlapping ellipses shaded in a small palette band, with an outline colour.
      const uint8_t base = uint8_t(16 + 16 * rng.below(12));
      const int parts = 3 + int(rng.below(4));
      struct Ellipse {
        int cx, cy, rx, ry;
      };
      std::vector<Ellipse> body;
      for (int i = 0; i < parts; ++i) {
        const int rx = 1 + int(rng.below(width / 3 + 1));
        const int ry = 1 + int(rng.below(height / 3 + 1));
        // Braced initialisers are evaluated left to right, which fixes the order of these two
        // draws.
        body.push_back({int(rng.below(width + 1)), int(rng.below(height + 1)), rx, ry});
      }
      for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
          for (const Ellipse& e : body) {
            const int64_t dx = int64_t(x) - e.cx, dy = int64_t(y) - e.cy;
            // The ellipse equation is multiplied through by both squared radii to stay in
            // integers. With radii 4 and 2, r is 64; a point 2 across has d 16 and shade 2.
            const int64_t d = dx * dx * e.ry * e.ry + dy * dy * e.rx * e.rx;
            const int64_t r = int64_t(e.rx) * e.rx * e.ry * e.ry;
            if (d <= r) {
              // Shade by depth inside the ellipse, outline at the edge.
              at(x, y) = d * 10 > r * 9 ? uint8_t(1) : uint8_t(base + (d * 12) / (r + 1));
              // The first ellipse that covers a texel wins.
              break;
            }
          }
        }
      }
      break;
    }
  }
  return make_image(width, height, t);
}

}  // namespace vz::tools::codec
