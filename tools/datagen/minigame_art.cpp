/*
 * Turns the shooter's pictures, stored as rows of characters, into canvases, frame headers and
 * texels of a shared page. Headers and page both walk the frames in number order, and the page
 * takes its texels from draw_minigame_frame. A frame number or page size that does not fit throws
 * a logic_error.
 */
#include "tools/datagen/minigame_art.h"

#include <stdexcept>
#include <string>

#include "content/minigame_content.h"

namespace vz::tools::datagen {

namespace mg = content::minigame;

Canvas draw_minigame_frame(uint32_t f) {
  if (f >= mg::kFrames)
    throw std::logic_error("shooter art: frame " + std::to_string(f) + " does not exist");
  const mg::FrameArt& a = mg::kArt[f];
  Canvas c(a.w, a.h);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) c.rect(x, y, 1, 1, mg::colour_of(a.rows[size_t(y)][size_t(x)]));
  return c;
}

std::vector<uint8_t> minigame_headers() {
  std::vector<uint8_t> out;
  for (uint32_t f = 0; f < mg::kFrames; ++f) {
    const mg::FrameArt& a = mg::kArt[f];
    const uint32_t ref = mg::image_ref(f);
    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(ref >> (8 * b)));
    out.push_back(a.w);
    out.push_back(a.h);
    // Two zeros and the palette, low byte first; with the 4 reference bytes and 2 size bytes they
    // make up the 12.
    for (const int16_t s : {int16_t(0), int16_t(0), int16_t(a.palette)}) {
      out.push_back(uint8_t(s));
      out.push_back(uint8_t(uint16_t(s) >> 8));
    }
  }
  return out;
}

void add_minigame_art(std::vector<uint8_t>& packed_page) {
  const size_t side = content::score::kPageSide;
  if (packed_page.size() != side * side / 2)
    throw std::logic_error("shooter art: the overlay page has the wrong size");
  for (uint32_t f = 0; f < mg::kFrames; ++f) {
    const content::score::Place p = mg::kPlaces[f];
    const Canvas c = draw_minigame_frame(f);
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        const size_t at = size_t(p.v + y) * side + size_t(p.u + x);
        uint8_t& b = packed_page[at / 2];
        // Each texel replaces its own half of the byte and keeps its neighbour's: texel 5 goes
        // into the high half of byte 2.
        b = at % 2 ? uint8_t((b & 0x0F) | c.at(x, y) << 4) : uint8_t((b & 0xF0) | c.at(x, y));
      }
  }
}

}  // namespace vz::tools::datagen
