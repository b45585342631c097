#include "tools/datagen/figure_draw.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {
namespace {

// A limb from a to b as a row of discs of radius r.
void limb(Canvas& c, Pt a, Pt b, int r, uint8_t colour) {
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
  for (int i = 0; i <= steps; ++i)
    c.disc(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps, r, colour);
}

}  // namespace

std::vector<uint8_t> draw_figure(int bank, const Skeleton& b, int W, int H, unsigned colours) {
  Canvas c(W, H);
  const uint8_t outline = uint8_t(colours - 1), ink = uint8_t(colours - 2);
  // Entries 1 .. colours - 3 run once round the colour wheel from the bank's own hue.
  const int spread = int(colours) - 3;
  const uint8_t suit = 1, skin = uint8_t(1 + spread / 2), trim = uint8_t(1 + spread / 4);
  const int head_r = H / 12, limb_r = std::max(2, W / 24);
  const int torso_r = std::max(limb_r + 2, W / 10);

  // Drawn twice: a larger silhouette in the outline colour, then the body inside it.
  for (int pass = 0; pass < 2; ++pass) {
    const int grow = pass == 0 ? 1 : 0;
    auto col = [&](uint8_t fill) { return pass == 0 ? outline : fill; };
    limb(c, b.pelvis, b.back_knee, limb_r + grow, col(suit));
    limb(c, b.back_knee, b.back_foot, limb_r + grow, col(suit));
    limb(c, b.neck, b.back_elbow, limb_r + grow, col(skin));
    limb(c, b.back_elbow, b.back_hand, limb_r + grow, col(skin));
    limb(c, b.pelvis, b.neck, torso_r + grow, col(suit));
    limb(c, b.pelvis, b.front_knee, limb_r + grow, col(suit));
    limb(c, b.front_knee, b.front_foot, limb_r + grow, col(suit));
    limb(c, b.neck, b.front_elbow, limb_r + grow, col(skin));
    limb(c, b.front_elbow, b.front_hand, limb_r + grow, col(skin));
    c.disc(b.head.x, b.head.y, head_r + grow, col(skin));
  }
  // A belt, fists and the bank number on the chest.
  c.rect(b.pelvis.x - torso_r, b.pelvis.y - 2, 2 * torso_r + 1, 3, trim);
  c.disc(b.front_hand.x, b.front_hand.y, limb_r + 1, trim);
  c.disc(b.back_hand.x, b.back_hand.y, limb_r + 1, trim);
  c.centred_text((b.neck.x + b.pelvis.x) / 2, (b.neck.y + b.pelvis.y) / 2 - 4, std::to_string(bank), 1, ink);
  // Ground the feet: the bottom rows under each foot.
  for (Pt f : {b.back_foot, b.front_foot}) c.rect(f.x - limb_r - 2, H - 3, 2 * limb_r + 6, 3, outline);

  std::vector<uint8_t> t(size_t(W) * size_t(H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) t[size_t(y) * size_t(W) + size_t(x)] = c.at(x, y);
  return t;
}

}  // namespace vz::tools::datagen
