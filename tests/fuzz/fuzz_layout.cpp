// The loaders' file-layout readers on any bytes: the first byte picks the reader (art, resident
// art, or a background of one of the four kinds), the rest is the file. Every section a reader
// accepts must lie inside the file.
#include <cstdlib>

#include "host/loaders/layouts.h"

namespace {

using namespace vz::loaders;

void inside(const Section& s, size_t size) {
  if (s.offset > size || s.size > size - s.offset) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  const FileBytes file(bytes + 1, size - 1);
  const int which = bytes[0] % 6;
  if (which == 0) {
    ArtLayout a;
    if (read_art_layout(file, a).empty()) {
      inside(a.image, file.size());
      inside(a.palettes, file.size());
      if (a.image.size < 4) std::abort();
    }
    return 0;
  }
  ResidentLayout r;
  BackgroundLayout b;
  if (which == 1) {
    if (!read_resident_layout(file, r).empty()) return 0;
  } else {
    if (!read_background_layout(file, BackgroundKind(which - 2), b).empty()) return 0;
    r = b.art;
    inside(b.floor, file.size());
    inside(b.floor_palette, file.size());
    inside(b.floor2, file.size());
    inside(b.floor2_palette, file.size());
    if (b.floor_rows * kFloorRowBytes != b.floor.size || b.floor_rows > 255) std::abort();
  }
  inside(r.block, file.size());
  inside(r.palettes, file.size());
  const uint64_t pages =
      uint64_t(r.pages8) * kResidentPageBytes8 + uint64_t(r.pages4) * kResidentPageBytes4;
  if (r.page_data < r.block.offset + 12 ||
      r.page_data + pages > uint64_t(r.block.offset) + r.block.size)
    std::abort();
  return 0;
}
