/*
 * Computes figures, palettes and texel blocks by arithmetic on coordinates and arguments alone, so
 * equal arguments give equal results. The functions share no state and need no call order. Lists
 * from palette can be passed to palette_block, which packs them behind their counts.
 */
#include "tools/testart/testart.h"

namespace vz::tools::testart {

codec::Image figure(uint32_t w, uint32_t h, uint8_t first, unsigned colours) {
  std::vector<uint8_t> t(size_t(w) * h, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t v = 0;
      // Rounded-off corners stay transparent.
      bool corner = (x + y < 3) || (w - 1 - x + y < 3);
      // Markers are chosen before the body test, so corner rounding does not trim them; with the
      // default colours the column is 6 and the row 2.
      if (x == 0)
        v = uint8_t(first + colours - 1);
      else if (y == 0)
        v = uint8_t(first + 1);
      else if (!corner && ((x * 7 + y * 3) % 11 != 0))
        v = uint8_t(first + (x / 5 + y / 7) % colours);
      // Notches the top-left corner only, which keeps the marker column from being symmetric top
      // to bottom.
      if (x == 0 && y < 2) v = 0;
      t[size_t(y) * w + x] = v;
    }
  return codec::make_image(w, h, t);
}

std::vector<uint16_t> palette(unsigned n, unsigned seed) {
  std::vector<uint16_t> p(n, 0);
  for (unsigned i = 1; i < n; ++i) {
    unsigned r = (i * 7 + seed * 3) % 32, g = (i * 13 + seed * 5) % 32, b = (i * 19 + seed) % 32;
    p[i] = uint16_t(r | g << 5 | b << 10);
  }
  return p;
}

std::vector<uint16_t> palette_block(const std::vector<std::vector<uint16_t>>& palettes) {
  std::vector<uint16_t> block;
  for (const auto& p : palettes) {
    // An empty palette would write a 0 here, the same value as the end mark.
    block.push_back(uint16_t(p.size()));
    block.insert(block.end(), p.begin(), p.end());
  }
  block.push_back(0);
  return block;
}

std::vector<uint8_t> resident_block(uint32_t n8, uint32_t n4, uint32_t header_bytes) {
  uint32_t off = 12 + header_bytes;
  std::vector<uint8_t> b(off + n8 * 65536 + n4 * 32768, 0);
  vz::data::store_le32(&b[0], n8);
  vz::data::store_le32(&b[4], n4);
  vz::data::store_le32(&b[8], off);
  auto texel = [](uint32_t x, uint32_t y) -> uint8_t {
    return x < 8 && y < 8 ? 0 : uint8_t(1 + (x / 8 + y / 8) % 15);
  };
  // Runs on through both loops, so the 4-bit pages follow the last 8-bit page directly.
  size_t at = off;
  for (uint32_t p = 0; p < n8; ++p, at += 65536)
    for (uint32_t y = 0; y < 256; ++y)
      for (uint32_t x = 0; x < 256; ++x) b[at + y * 256 + x] = uint8_t(texel(x, y) + p);
  for (uint32_t p = 0; p < n4; ++p, at += 32768)
    for (uint32_t y = 0; y < 256; ++y)
      for (uint32_t x = 0; x < 256; x += 2)
        b[at + y * 128 + x / 2] = uint8_t((texel(x, y) & 15) | (texel(x + 1, y) & 15) << 4);
  return b;
}

std::vector<uint8_t> floor_texture(uint32_t height) {
  std::vector<uint8_t> f(size_t(3) * height * 320);
  for (uint32_t b = 0; b < 3; ++b)
    for (uint32_t r = 0; r < height; ++r)
      for (uint32_t t = 0; t < 320; ++t)
        f[(b * height + r) * 320 + t] = t == 0 ? 0 : uint8_t(1 + (t / 16 + b * 5 + r) % 15);
  return f;
}

}  // namespace vz::tools::testart
