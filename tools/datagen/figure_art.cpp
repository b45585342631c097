#include "tools/datagen/figure_art.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tools/datagen/body_content.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/figure_draw.h"
#include "tools/datagen/look_content.h"
#include "tools/datagen/poses.h"
#include "tools/datagen/skeleton.h"

namespace vz::tools::datagen {
namespace {

// The figure's texels, W x H, row after row; a crouching pose raised by its drop rows, a tucked
// one in the air lowered by its lift.
std::vector<uint8_t> figure_texels(int bank, Pose pose, int W, int H, unsigned colours) {
  std::vector<uint8_t> t = draw_figure(bank, pose_skeleton(pose, W, H), W, H, colours);
  const ptrdiff_t drop = ptrdiff_t(content::poses::drop_rows(pose, H)) * W;
  std::rotate(t.begin(), drop >= 0 ? t.begin() + drop : t.end() + drop, t.end());
  return t;
}

// Texels of a W x H picture, sampled from another one (0 outside it).
struct Texels {
  int W, H;
  std::vector<uint8_t> t;
  uint8_t at(int x, int y) const { return x < 0 || y < 0 || x >= W || y >= H ? 0 : t[size_t(y) * size_t(W) + size_t(x)]; }
  uint8_t& cell(int x, int y) { return t[size_t(y) * size_t(W) + size_t(x)]; }
};

// Keeps rows y0 .. y1 - 1 of the figure and marks the cut edges in the outline colour.
Texels band(const Texels& f, int y0, int y1, uint8_t outline) {
  Texels out{f.W, f.H, std::vector<uint8_t>(f.t.size(), 0)};
  for (int y = std::max(0, y0); y < std::min(f.H, y1); ++y)
    for (int x = 0; x < f.W; ++x) {
      const uint8_t v = f.at(x, y);
      if (!v) continue;
      out.cell(x, y) = (y == y0 || y == y1 - 1) ? outline : v;
    }
  return out;
}

// out(x, y) = f(from(x, y)), for a picture of the same size.
template <typename From>
Texels resample(const Texels& f, From from) {
  Texels out{f.W, f.H, std::vector<uint8_t>(f.t.size(), 0)};
  for (int y = 0; y < f.H; ++y)
    for (int x = 0; x < f.W; ++x) {
      const auto [sx, sy] = from(x, y);
      out.cell(x, y) = f.at(sx, sy);
    }
  return out;
}

// The head alone, floating: a ragged neck under it, eyes wide, bobbing by `bob` pixels and
// looking `look` pixels aside.
Texels floating_head(int W, int H, unsigned colours, int bob, int look) {
  Canvas c(W, H);
  const uint8_t outline = uint8_t(colours - 1), ink = uint8_t(colours - 2);
  const uint8_t skin = uint8_t(content::looks::role_entry(0, 2));
  const int r = H / 6, cx = W / 2, cy = H / 3 + bob;
  c.disc(cx, cy, r + 1, outline);
  c.disc(cx, cy, r, skin);
  for (int i = -2; i <= 2; ++i) c.rect(cx + 4 * i - 1, cy + r, 3, 4 + (i * i) % 3 * 2, outline);
  for (int side : {-1, 1}) {
    c.disc(cx + side * r / 2 + look, cy - r / 4, 3, ink);
    c.disc(cx + side * r / 2 + look, cy - r / 4, 1, outline);
  }
  c.rect(cx - r / 3 + look, cy + r / 2, 2 * r / 3, 3, outline);
  Texels out{W, H, std::vector<uint8_t>(size_t(W) * size_t(H))};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out.cell(x, y) = c.at(x, y);
  return out;
}

codec::Image image_of(const Texels& t) { return codec::make_image(uint32_t(t.W), uint32_t(t.H), t.t); }

}  // namespace

codec::Image figure_frame(int bank, Pose pose, uint32_t w, uint32_t h, unsigned colours) {
  return codec::make_image(w, h, figure_texels(bank, pose, int(w), int(h), colours));
}

std::pair<int, int> cutup_rows(int index, uint32_t w, uint32_t h) {
  namespace b = content::bodies;
  const int H = int(h);
  const Skeleton j = pose_skeleton(Pose::stance, int(w), H);
  const int knee = (j.front_knee.y + j.back_knee.y) / 2, chest = (j.neck.y + j.pelvis.y) / 2;
  // Even rows: the bq codec keeps images of an even height.
  const int cuts[] = {0, j.neck.y & ~1, chest & ~1, knee & ~1, H};
  if (index < b::kCutup0 || index >= b::kHalf0) return {0, H};
  return {cuts[index - b::kCutup0], cuts[index - b::kCutup0 + 1]};
}

codec::Image body_frame(int bank, int index, uint32_t w, uint32_t h, unsigned colours) {
  namespace b = content::bodies;
  const int W = int(w), H = int(h);
  const uint8_t outline = uint8_t(colours - 1);
  const Texels stance{W, H, figure_texels(bank, Pose::stance, W, H, colours)};
  const Skeleton j = pose_skeleton(Pose::stance, W, H);
  if (index < b::kHalf0) {
    // Only the piece's own rows: a piece falls until the bottom of its picture is on the ground.
    const auto [y0, y1] = cutup_rows(index, w, h);
    const Texels cut = band(stance, y0, y1, outline);
    return codec::make_image(w, uint32_t(y1 - y0),
                             std::vector<uint8_t>(cut.t.begin() + ptrdiff_t(y0) * W, cut.t.begin() + ptrdiff_t(y1) * W));
  }
  if (index < b::kRipped) {
    return image_of(index == b::kHalf0 ? band(stance, 0, j.pelvis.y, outline) : band(stance, j.pelvis.y, H, outline));
  }
  if (index == b::kRipped) {
    // Knocked back and torn open at the waist: a ragged gap edged in the outline colour.
    Texels hit{W, H, figure_texels(bank, Pose::hit, W, H, colours)};
    for (int x = 0; x < W; ++x) {
      const int top = j.pelvis.y - 6 - (x * 7) % 5, bottom = j.pelvis.y + (x * 3) % 4;
      for (int y = top; y <= bottom; ++y)
        if (hit.at(x, y)) hit.cell(x, y) = (y == top || y == bottom) ? outline : 0;
    }
    return image_of(hit);
  }
  if (index < b::kSucked0) {
    // Pulled thin and tall from the feet.
    const int k = index - b::kStretch0 + 1, cx = W / 2, foot = H - 1;
    return image_of(resample(stance, [&](int x, int y) {
      return std::pair{cx + (x - cx) * 100 / (100 - 15 * k), foot - (foot - y) * (100 - 6 * k) / 100};
    }));
  }
  if (index < b::kFloat0) {
    // Shrinking into a point at the middle of the left edge.
    const int k = index - b::kSucked0 + 1, s = 100 - 18 * k, cy = H / 2;
    return image_of(resample(stance, [&](int x, int y) { return std::pair{x * 100 / s, cy + (y - cy) * 100 / s}; }));
  }
  if (index < b::kForm0) {
    const int k = index - b::kFloat0;
    const int bob[] = {0, -2, -4, -2, 0};
    return image_of(floating_head(W, H, colours, bob[k], k - 2));
  }
  // Forming: one row in five more each step, on a slant, until the whole body stands.
  const int k = index - b::kForm0;
  Texels form = stance;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((x + 3 * y) % 5 > k) form.cell(x, y) = 0;
  return image_of(form);
}

codec::Image lying_frame(int bank, uint32_t w, uint32_t h, uint32_t figure_w, uint32_t figure_h, unsigned colours) {
  // The standing figure turned on its back, head to the left, bent down at the hips.
  const int FW = int(figure_w), FH = int(figure_h), W = int(w), H = int(h);
  const Texels stance{FW, FH, figure_texels(bank, Pose::stance, FW, FH, colours)};
  const Skeleton j = pose_skeleton(Pose::stance, FW, FH);
  const int top = j.head.y - FH / 12 - 2;  // first row of the figure
  const int hip_x = j.pelvis.y - top, cx = FW / 2;
  Texels out{W, H, std::vector<uint8_t>(size_t(W) * size_t(H), 0)};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int sag = std::max(0, H / 4 - std::abs(x - hip_x) / 4);
      out.cell(x, y) = stance.at(cx + H / 2 - (y - sag), top + x);
    }
  return image_of(out);
}

}  // namespace vz::tools::datagen
