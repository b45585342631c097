/*
 * Paints one ending picture into a 256 x 256 page of palette indices. The file id picks the
 * fighter, then both frames share a sky ramp before splitting: frame 0 adds sun, hills and name,
 * any other value the victory figure. Later shapes cover earlier ones, so drawing order matters.
 */
#include "tools/datagen/ending_art.h"

#include <string>

#include "content/character_content.h"
#include "content/ending_content.h"
#include "content/manifest.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/figure_art.h"

namespace vz::tools::datagen {

namespace {

namespace mf = data::manifest;
namespace es = content::endings;

// The character whose ending the file shows (its own row first).
int owner_of(int id) {
  for (int ch = 0; ch < es::kCharacters; ++ch)
    if (es::kEndings[size_t(ch)].picture == id) return ch;
  // An id no row claims falls back to the first character.
  return 0;
}

}  // namespace

std::vector<uint8_t> ending_page(int id, int frame, int u, int w, int h) {
  const int ch = owner_of(id);
  Canvas c(256, 256);
  // Dusk: the sky's ramp, a low sun, hills, the ground.
  c.vertical_ramp(0, h, 1, 20);
  const int horizon = h * 2 / 3;
  if (frame == 0) {
    // The id shifts the sun by -16 to 16 columns: 178 % 5 = 3 gives +8.
    c.disc(u + w / 2 + (id % 5) * 8 - 16, horizon - 30, 22, 26);
    for (int x = 0; x < w; ++x) {
      const int hill = horizon - 20 - ((x * (7 + id % 4)) % 37) / 2 -
                       ((x + id * 13) % 53 < 26 ? (x + id * 13) % 26 : 26 - (x + id * 13) % 26);
      c.rect(u + x, hill, 1, h - hill, 22);
    }
    c.rect(u, horizon, w, h - horizon, 24);
    c.centred_text(u + w / 2, 24, content::characters::kTable[size_t(ch)].name, 2, 31, 29);
  } else {
    c.rect(u, horizon, w, h - horizon, 24);
    for (int x = u; x < u + w; x += 12) c.rect(x, horizon + 4, 6, 2, 23);
    // With h = 240 the horizon is 160, so the figure is 156 rows tall and spans rows 24 to 179.
    const int fw = w - 40, fh = horizon + 20 - 24;
    const codec::Image fig =
        figure_frame(mf::kIdTable[size_t(ch)], Pose::victory, uint32_t(fw), uint32_t(fh), 32);
    const int x0 = u + (w - int(fig.width)) / 2, y0 = horizon + 20 - int(fig.height);
    // Texel 0 is skipped so the backdrop shows through.
    for (uint32_t y = 0; y < fig.height; ++y)
      for (uint32_t x = 0; x < fig.width; ++x)
        if (const uint8_t t = fig.texels[y * fig.width + x])
          c.rect(x0 + int(x), y0 + int(y), 1, 1, t);
  }
  c.frame(u, 0, w, h, 2, 30);
  std::vector<uint8_t> page(65536);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) page[size_t(y) * 256 + size_t(x)] = c.at(x, y);
  return page;
}

}  // namespace vz::tools::datagen
