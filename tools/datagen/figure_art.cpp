#include "tools/datagen/figure_art.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {
namespace {

struct Pt {
  int x, y;
};

// A limb from a to b as a row of discs of radius r.
void limb(Canvas& c, Pt a, Pt b, int r, uint8_t colour) {
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
  for (int i = 0; i <= steps; ++i)
    c.disc(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps, r, colour);
}

// Joint positions of one pose, in a frame of width w and height h, facing right.
struct Body {
  Pt head, neck, hip;
  Pt front_elbow, front_hand, back_elbow, back_hand;
  Pt front_knee, front_foot, back_knee, back_foot;
};

Body pose_body(Pose pose, int w, int h) {
  const int cx = w / 2, foot = h - 3;
  const int leg = h * 30 / 100, torso = h * 28 / 100;
  const int hip_y = foot - leg, neck_y = hip_y - torso, head_r = h / 12;
  Body b{};
  b.hip = {cx, hip_y};
  b.neck = {cx + 2, neck_y};
  b.head = {cx + 3, neck_y - head_r - 1};
  // A guard: fists up in front of the chest.
  b.front_elbow = {cx + 12, neck_y + torso / 2};
  b.front_hand = {cx + 16, neck_y + 4};
  b.back_elbow = {cx - 6, neck_y + torso / 2};
  b.back_hand = {cx + 6, neck_y + 6};
  b.front_knee = {cx + 8, hip_y + leg / 2};
  b.front_foot = {cx + 12, foot};
  b.back_knee = {cx - 6, hip_y + leg / 2};
  b.back_foot = {cx - 10, foot};
  switch (pose) {
    case Pose::stance:
      break;
    case Pose::walk:
      b.front_knee = {cx + 12, hip_y + leg / 2 - 2};
      b.front_foot = {cx + 18, foot};
      b.back_knee = {cx - 4, hip_y + leg / 2};
      b.back_foot = {cx - 16, foot};
      b.back_hand = {cx - 10, neck_y + torso - 2};
      break;
    case Pose::strike:
      // The front arm straight out at shoulder height, leaning in.
      b.neck = {cx + 8, neck_y + 2};
      b.head = {cx + 10, neck_y - head_r + 1};
      b.front_elbow = {cx + 22, neck_y + 4};
      b.front_hand = {w - 6, neck_y + 4};
      b.back_elbow = {cx - 2, neck_y + torso / 2};
      b.back_hand = {cx + 8, neck_y + torso / 2 - 4};
      b.front_knee = {cx + 14, hip_y + leg / 2};
      b.front_foot = {cx + 20, foot};
      b.back_foot = {cx - 18, foot};
      break;
    case Pose::hit:
      // Knocked back: head and shoulders thrown behind the hips, arms flung.
      b.neck = {cx - 10, neck_y + 4};
      b.head = {cx - 16, neck_y - head_r + 4};
      b.front_elbow = {cx + 2, neck_y - 6};
      b.front_hand = {cx + 8, neck_y - 16};
      b.back_elbow = {cx - 22, neck_y + 2};
      b.back_hand = {cx - 30, neck_y - 8};
      b.front_knee = {cx + 10, hip_y + leg / 2};
      b.front_foot = {cx + 16, foot};
      b.back_knee = {cx - 4, hip_y + leg / 2 + 2};
      b.back_foot = {cx - 8, foot};
      break;
  }
  return b;
}

}  // namespace

codec::Image figure_frame(int bank, Pose pose, uint32_t w, uint32_t h, unsigned colours) {
  const int W = int(w), H = int(h);
  Canvas c(W, H);
  const uint8_t outline = uint8_t(colours - 1), ink = uint8_t(colours - 2);
  // Entries 1 .. colours - 3 run once round the colour wheel from the bank's own hue.
  const int spread = int(colours) - 3;
  const uint8_t suit = 1, skin = uint8_t(1 + spread / 2), trim = uint8_t(1 + spread / 4);
  const Body b = pose_body(pose, W, H);
  const int head_r = H / 12, limb_r = std::max(2, W / 24);
  const int torso_r = std::max(limb_r + 2, W / 10);

  // Drawn twice: a larger silhouette in the outline colour, then the body inside it.
  for (int pass = 0; pass < 2; ++pass) {
    const int grow = pass == 0 ? 1 : 0;
    auto col = [&](uint8_t fill) { return pass == 0 ? outline : fill; };
    limb(c, b.hip, b.back_knee, limb_r + grow, col(suit));
    limb(c, b.back_knee, b.back_foot, limb_r + grow, col(suit));
    limb(c, b.neck, b.back_elbow, limb_r + grow, col(skin));
    limb(c, b.back_elbow, b.back_hand, limb_r + grow, col(skin));
    limb(c, b.hip, b.neck, torso_r + grow, col(suit));
    limb(c, b.hip, b.front_knee, limb_r + grow, col(suit));
    limb(c, b.front_knee, b.front_foot, limb_r + grow, col(suit));
    limb(c, b.neck, b.front_elbow, limb_r + grow, col(skin));
    limb(c, b.front_elbow, b.front_hand, limb_r + grow, col(skin));
    c.disc(b.head.x, b.head.y, head_r + grow, col(skin));
  }
  // A belt, fists and the bank number on the chest.
  c.rect(b.hip.x - torso_r, b.hip.y - 2, 2 * torso_r + 1, 3, trim);
  c.disc(b.front_hand.x, b.front_hand.y, limb_r + 1, trim);
  c.disc(b.back_hand.x, b.back_hand.y, limb_r + 1, trim);
  c.centred_text((b.neck.x + b.hip.x) / 2, (b.neck.y + b.hip.y) / 2 - 4, std::to_string(bank), 1, ink);
  // Ground the feet: the bottom rows under each foot.
  for (Pt f : {b.back_foot, b.front_foot}) c.rect(f.x - limb_r - 2, H - 3, 2 * limb_r + 6, 3, outline);

  std::vector<uint8_t> t(size_t(W) * size_t(H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) t[size_t(y) * size_t(W) + size_t(x)] = c.at(x, y);
  return codec::make_image(w, h, t);
}

}  // namespace vz::tools::datagen
