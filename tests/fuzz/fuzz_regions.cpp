// The region-list builder on any frame groups: the first byte is the group count (1-3), then
// four bytes per group (width, height, frames, regions). Every region it answers lies inside
// one page of the player's area, holds a frame of its group, and overlaps no other.
#include <cstdlib>

#include "content/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  namespace mf = vz::data::manifest;
  if (size < 1) return 0;
  mf::DecodedArt art{};
  art.group_count = uint8_t(1 + bytes[0] % 3);
  if (size < 1 + 4 * size_t(art.group_count)) return 0;
  for (int g = 0; g < art.group_count; ++g) {
    const uint8_t* p = bytes + 1 + 4 * g;
    art.groups[size_t(g)] = {p[0], p[1], p[2], uint8_t(p[3] % 16)};
  }
  const auto regions = mf::regions_for(art);
  for (size_t i = 0; i < regions.size(); ++i) {
    const mf::Region& r = regions[i];
    if (r.group < 0 || r.group >= art.group_count) std::abort();
    const int w = (art.groups[size_t(r.group)].width + 3) & ~3,
              h = art.groups[size_t(r.group)].height;
    const int x = r.page * 128 + r.u;
    if (r.page < 0 || r.page > 1 || r.u < 0 || r.u + w > 256 || r.v < 0) std::abort();
    if (x + w > mf::kPlayerAreaW || r.v + h > mf::kPlayerAreaH) std::abort();
    for (size_t j = 0; j < i; ++j) {
      const mf::Region& o = regions[j];
      const int ow = (art.groups[size_t(o.group)].width + 3) & ~3,
                oh = art.groups[size_t(o.group)].height;
      const int ox = o.page * 128 + o.u;
      if (w > 0 && h > 0 && ow > 0 && oh > 0 && x < ox + ow && ox < x + w && r.v < o.v + oh &&
          o.v < r.v + h)
        std::abort();
    }
  }
  return 0;
}
