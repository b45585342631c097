#include "tools/datagen/figure_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/body_content.h"
#include "content/look_content.h"
#include "content/poses.h"
#include "content/projectile_content.h"
#include "content/skeleton.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/figure_draw.h"

namespace vz::tools::datagen {
namespace {

// Texels of a W x H picture, sampled from another one (0 outside it).
struct Texels {
  int W, H;
  std::vector<uint8_t> t;
  uint8_t at(int x, int y) const {
    return x < 0 || y < 0 || x >= W || y >= H ? 0 : t[size_t(y) * size_t(W) + size_t(x)];
  }
  uint8_t& cell(int x, int y) { return t[size_t(y) * size_t(W) + size_t(x)]; }
};

// A wound's texel at (x, y) of a cut edge: raw flesh in the blood inks (every palette carries
// them), mottled so the cut reads as one.
uint8_t wound(int x, int y) {
  return uint8_t(content::looks::kBloodInk + ((x * 5 + y * 3) % 7 < 2 ? 0 : 1));
}

// Keeps rows y0 .. y1 - 1 of the figure; the cut edges are bloody, two rows deep.
Texels band(const Texels& f, int y0, int y1) {
  Texels out{f.W, f.H, std::vector<uint8_t>(f.t.size(), 0)};
  for (int y = std::max(0, y0); y < std::min(f.H, y1); ++y)
    for (int x = 0; x < f.W; ++x) {
      const uint8_t v = f.at(x, y);
      if (!v) continue;
      const bool cut = (y == y0 && y0 > 0) || (y == y1 - 1 && y1 < f.H);
      const bool near = (y == y0 + 1 && y0 > 0) || (y == y1 - 2 && y1 < f.H);
      out.cell(x, y) = cut ? wound(x, y) : near && x % 3 == 0 ? wound(x, y) : v;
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

namespace lk = content::looks;

uint8_t ink(int first, int shade) { return uint8_t(first + shade); }

// The shade (0 .. 3) of a role texel, -1 for any other colour.
int role_shade(uint8_t v) {
  return v >= lk::role_entry(0, 0) && v < lk::role_entry(lk::kRoleCount, 0) ? (v - 1) % lk::kShades
                                                                            : -1;
}

// A canvas the size of a frame over the figure's texels: the shapes the changed figures and the
// things add.
struct Sheet {
  Texels t;
  uint8_t outline;
  void put(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < t.W && y < t.H) t.cell(x, y) = c;
  }
  void disc(int cx, int cy, int r, uint8_t c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r + r / 2) put(cx + x, cy + y, c);
  }
  void box(int x0, int y0, int w, int h, uint8_t c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) put(x, y, c);
  }
  // A round-ended stroke of radius r, outlined when `edge`.
  void stroke(Pt a, Pt b, int r, uint8_t c, bool edge = false) {
    const int n = std::max({std::abs(b.x - a.x), std::abs(b.y - a.y), 1});
    for (int pass = edge ? 0 : 1; pass < 2; ++pass)
      for (int i = 0; i <= n; ++i)
        disc(a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n, pass ? r : r + 1,
             pass ? c : outline);
  }
  // A flame tongue rising from (x, bottom), `height` tall, leaning by `sway`.
  void flame(int x, int bottom, int height, int width, int sway) {
    for (int y = 0; y < height; ++y) {
      const int half = width * (height - y) / height / 2 + (y < height - 1 ? 1 : 0);
      const int cx = x + sway * y / std::max(height, 1);
      for (int dx = -half; dx <= half; ++dx) {
        const int in = half - std::abs(dx);
        put(cx + dx, bottom - y,
            in == 0             ? ink(lk::kFireInk, 0)
            : in < half / 2 + 1 ? ink(lk::kFireInk, 1)
                                : ink(lk::kFireInk, 2));
      }
    }
  }
  // A zigzag spark between two points.
  void bolt(Pt a, Pt b, int seed) {
    Pt at = a;
    for (int k = 1; k <= 5; ++k) {
      const int jig = ((seed * 7 + k * 5) % 9) - 4;
      const Pt to{a.x + (b.x - a.x) * k / 5 + (k < 5 ? jig : 0),
                  a.y + (b.y - a.y) * k / 5 + (k < 5 ? -jig : 0)};
      stroke(at, to, 0, ink(lk::kSparkInk, 1));
      at = to;
    }
  }
  bool empty(int x, int y) const { return t.at(x, y) == 0; }
};

// The extent of a picture's drawn texels: left, top, right, bottom (right < left when empty).
std::array<int, 4> extent(const Texels& t) {
  std::array<int, 4> e{t.W, t.H, -1, -1};
  for (int y = 0; y < t.H; ++y)
    for (int x = 0; x < t.W; ++x)
      if (t.at(x, y))
        e = {std::min(e[0], x), std::min(e[1], y), std::max(e[2], x), std::max(e[3], y)};
  return e;
}

// Bones along a skeleton's joints: the skull, spine, ribs, pelvis and limbs.
void draw_bones(Sheet& s, const Skeleton& k, int H) {
  const uint8_t bone = ink(lk::kBoneInk, 1), light = ink(lk::kBoneInk, 2),
                dark = ink(lk::kBoneInk, 0);
  const int r = std::max(1, H / 80), skull = H / 14;
  for (auto [a, b] : {std::pair{k.back_shoulder, k.back_elbow},
                      {k.back_elbow, k.back_hand},
                      {k.back_hip, k.back_knee},
                      {k.back_knee, k.back_foot}})
    s.stroke(a, b, r, dark, true);
  s.stroke(k.neck, k.pelvis, r + 1, bone, true);
  // The ribs: four arcs across the chest.
  for (int i = 0; i < 4; ++i) {
    const Pt at{k.neck.x + (k.pelvis.x - k.neck.x) * (i + 1) / 7,
                k.neck.y + (k.pelvis.y - k.neck.y) * (i + 1) / 7};
    const int half = H / 16 - i;
    s.stroke({at.x - half, at.y + 1}, {at.x + half, at.y + 1}, 0, light, true);
  }
  s.disc(k.pelvis.x, k.pelvis.y, H / 22 + 1, s.outline);
  s.disc(k.pelvis.x, k.pelvis.y, H / 22, bone);
  for (auto [a, b] : {std::pair{k.front_hip, k.front_knee},
                      {k.front_knee, k.front_foot},
                      {k.front_shoulder, k.front_elbow},
                      {k.front_elbow, k.front_hand}})
    s.stroke(a, b, r, bone, true);
  for (Pt p : {k.front_hand, k.back_hand, k.front_knee, k.back_knee, k.front_elbow, k.back_elbow})
    s.disc(p.x, p.y, r + 1, light);
  for (Pt p : {k.front_foot, k.back_foot})
    s.stroke({p.x - 2, p.y + 1}, {p.x + 5, p.y + 1}, r, bone, true);
  // The skull: dark sockets, a grin of teeth.
  s.disc(k.head.x, k.head.y, skull + 1, s.outline);
  s.disc(k.head.x, k.head.y, skull, light);
  s.box(k.head.x - skull / 3, k.head.y + skull / 2, skull, skull / 2 + 1, bone);
  s.disc(k.head.x + skull / 3, k.head.y - 1, std::max(1, skull / 4), s.outline);
  for (int x = -skull / 3; x < skull * 2 / 3; x += 2)
    s.put(k.head.x + x, k.head.y + skull * 2 / 3, s.outline);
}

// A present in yellow paper tied with a red ribbon, its bow on the lid, filling the box from
// (l, top) to (r, b) inclusive, `u` a unit of its frame; `put` lays a texel.
template <typename Put>
void wrapped_present(int l, int top, int r, int b, int u, uint8_t outline, Put put) {
  const int bow = std::max(u, (r - l) / 8), lid = top + bow, cx = (l + r) / 2;
  for (int y = lid; y <= b; ++y)
    for (int x = l; x <= r; ++x) {
      const bool edge = x == l || x == r || y == lid || y == b;
      const bool ribbon = std::abs(x - cx) <= bow / 2 || std::abs(y - (lid + b) / 2) <= bow / 2;
      put(x, y,
          edge                                   ? outline
          : ribbon                               ? ink(lk::kBloodInk, x < cx ? 1 : 2)
          : x >= r - bow / 2 || y >= b - bow / 2 ? ink(lk::kFireInk, 1)
                                                 : ink(lk::kFireInk, 2));
    }
  // The bow: two loops rising from the knot.
  for (int side : {-1, 1})
    for (int y = top; y < lid; ++y)
      for (int x = cx + side; std::abs(x - cx) <= 2 * bow; x += side) {
        const int dx = std::abs(x - cx), dy = lid - y;
        if (dy > dx / 2 + 1) continue;
        put(x, y, dx == 2 * bow || dy == dx / 2 + 1 ? outline : ink(lk::kBloodInk, 2));
      }
  for (int y = top + 1; y <= lid; ++y) put(cx, y, ink(lk::kBloodInk, 1));
}

// A thing rather than a figure: the crusher's rod, base and head, a block of stone, a present or a
// flower, resting on the frame's bottom row, in the inks and the bank's trim.
Texels object_picture(Pose pose, int W, int H, uint8_t outline) {
  Sheet s{{W, H, std::vector<uint8_t>(size_t(W) * size_t(H), 0)}, outline};
  const uint8_t m0 = ink(lk::kMetalInk, 0), m1 = ink(lk::kMetalInk, 1), m2 = ink(lk::kMetalInk, 2);
  const uint8_t stripe = uint8_t(lk::role_entry(2, 2));  // hazard stripes in the bank's trim
  auto slab = [&](int x0, int y0, int w, int h) {
    s.box(x0 - 1, y0 - 1, w + 2, h + 2, outline);
    s.box(x0, y0, w, h, m1);
    s.box(x0, y0, w, 2, m2);
    s.box(x0, y0 + h - 2, w, 2, m0);
  };
  auto bolts = [&](int x0, int y, int w) {
    for (int x = x0 + 4; x < x0 + w - 3; x += 10) s.disc(x, y, 1, m2), s.put(x + 1, y + 1, outline);
  };
  auto stripes = [&](int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) s.put(x, y, (x + y) / 4 % 2 ? stripe : outline);
  };
  const int cx = W / 2;
  switch (pose) {
    case Pose::crusher_rod: {
      // A polished piston rod in its sleeve rings: it is stretched over the gap it spans.
      const int r = W / 10;
      s.box(cx - r - 1, 0, 2 * r + 3, H, outline);
      s.box(cx - r, 0, 2 * r + 1, H, m1);
      s.box(cx - r, 0, 2, H, m0);
      s.box(cx + r / 3, 0, 2, H, m2);
      for (int y = 6; y < H; y += 18)
        s.box(cx - r - 3, y, 2 * r + 7, 4, m0), s.box(cx - r - 3, y, 2 * r + 7, 1, m2);
      break;
    }
    case Pose::crusher_base: {
      // The anvil plate: a wide foot, a raised bed, hazard stripes round its face.
      const int w = W - 10, h = H / 5;
      slab(5, H - h, w, h);
      stripes(8, H - h + 4, w - 6, 5);
      bolts(5, H - 5, w);
      slab(13, H - h - 8, w - 16, 8);
      break;
    }
    case Pose::crusher_head: {
      // The heavy head on its ram: the ram rising out of the top, the striking face below.
      const int w = W - 12, h = H / 4, top = H - h;
      const int r = W / 10;
      s.box(cx - r - 1, 0, 2 * r + 3, top, outline);
      s.box(cx - r, 0, 2 * r + 1, top, m1);
      s.box(cx + r / 3, 0, 2, top, m2);
      slab(6, top, w, h - 6);
      stripes(9, top + h / 2 - 6, w - 6, 6);
      bolts(6, top + 4, w);
      slab(10, H - 6, w - 8, 5);
      break;
    }
    case Pose::present: {
      const int u = std::max(1, H / 28);
      wrapped_present(cx - 9 * u, H - 12 * u, cx + 9 * u, H - 1, u, outline,
                      [&](int x, int y, uint8_t c) { s.put(x, y, c); });
      break;
    }
    case Pose::flower_bud:
    case Pose::flower: {
      // A clump of three up out of the floor, the middle one half a standing man's height: each a
      // stem with two leaves, and a closed bud or a wide bloom of six petals round a yellow heart,
      // big enough to read among what falls round them.
      const int u = std::max(1, H / 28), open = pose == Pose::flower;
      auto one = [&](int x, int tall) {
        const int top = H - 1 - tall * u;
        s.stroke({x, H - 1}, {x, top}, u / 3, m0, true);
        for (int side : {-1, 1}) {
          const int ly = H - 1 - tall * u / 3 - (side > 0 ? u : 0);
          s.stroke({x, ly}, {x + side * u * 2, ly - u}, u / 2, m1, true);
        }
        if (open) {
          const double reach = 2.2 * u;
          const int petal = u * 3 / 2;
          for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < 6; ++k) {
              const double a = k * 1.0471976;
              s.disc(x + int(std::lround(reach * std::cos(a))),
                     top + int(std::lround(reach * std::sin(a))), pass ? petal : petal + 1,
                     pass ? ink(lk::kBloodInk, k % 2 ? 1 : 2) : outline);
            }
          s.disc(x, top, petal, outline);
          s.disc(x, top, petal - 1, ink(lk::kFireInk, 2));
        } else {
          s.disc(x, top, 3 * u / 2 + 1, outline);
          s.disc(x, top, 3 * u / 2, ink(lk::kBloodInk, 1));
          s.stroke({x, top - 3 * u / 2}, {x, top - 3 * u}, 0, outline);
          s.put(x - 1, top - u / 2, ink(lk::kBloodInk, 2));
        }
      };
      // The shorter ones first: the middle one's bloom lies over theirs.
      one(cx - 6 * u, open ? 7 : 5);
      one(cx + 6 * u, open ? 9 : 6);
      one(cx, open ? 12 : 8);
      break;
    }
    case Pose::toy_block: {
      // A child's wooden block, a red ring on its face.
      const int u = std::max(1, H / 28), r = 5 * u, cy = H - 1 - r;
      for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
          const int dx = x - cx, dy = y - cy, d = std::max(std::abs(dx), std::abs(dy));
          const bool shade = dx > r - u || dy > r - u;
          s.put(x, y, d == r ? outline : shade ? ink(lk::kFireInk, 1) : ink(lk::kFireInk, 2));
        }
      for (int y = -2 * u; y <= 2 * u; ++y)
        for (int x = -2 * u; x <= 2 * u; ++x) {
          const int d2 = x * x + y * y;
          if (d2 <= 4 * u * u && d2 >= u * u) s.put(cx + x, cy + y, ink(lk::kBloodInk, 1));
        }
      break;
    }
    case Pose::bowling_ball: {
      // A heavy dark-blue ball, a shine on its crown, three finger holes.
      const int u = std::max(1, H / 28), r = 5 * u, cy = H - 1 - r;
      s.disc(cx, cy, r, outline);
      s.disc(cx, cy, r - 1, ink(lk::kIceInk, 0));
      s.disc(cx - r / 3, cy - r / 3, r / 3, ink(lk::kIceInk, 1));
      s.disc(cx - r / 2, cy - r / 2, std::max(1, u / 2), ink(lk::kIceInk, 2));
      for (int k = 0; k < 3; ++k) {
        const double a = 0.3 + (k == 2 ? 0.9 : k * 0.45);
        const int d = k == 2 ? r / 3 : r / 2;
        s.disc(cx + int(std::lround(d * std::cos(a))), cy - int(std::lround(d * std::sin(a))),
               std::max(1, u / 2), outline);
      }
      break;
    }
    case Pose::car:
    case Pose::car_roll: {
      // A little red open car facing ahead: its body, a blue windscreen, a headlamp, two wheels
      // whose spokes turn an eighth on.
      const int u = std::max(1, H / 28), base = H - 1 - 3 * u;
      s.box(cx - 12 * u - 1, base - 5 * u - 1, 24 * u + 3, 5 * u + 2, outline);
      s.box(cx - 12 * u, base - 5 * u, 24 * u + 1, 5 * u, ink(lk::kBloodInk, 1));
      s.box(cx - 12 * u, base - 5 * u, 24 * u + 1, u, ink(lk::kBloodInk, 2));
      s.stroke({cx + 2 * u, base - 5 * u}, {cx + 5 * u, base - 10 * u}, u / 2, outline);
      s.stroke({cx + 2 * u, base - 5 * u}, {cx + 5 * u, base - 10 * u}, u / 4, ink(lk::kIceInk, 2));
      s.stroke({cx - 10 * u, base - 5 * u}, {cx - 10 * u, base - 9 * u}, u / 2, outline);
      s.stroke({cx - 10 * u, base - 9 * u}, {cx - 6 * u, base - 9 * u}, u / 2, outline);
      s.disc(cx + 11 * u, base - 3 * u, u, ink(lk::kFireInk, 2));
      const double a = pose == Pose::car ? 0.0 : 0.785;
      for (int side : {-1, 1}) {
        const int wx = cx + side * 7 * u;
        s.disc(wx, base, 3 * u, outline);
        s.disc(wx, base, 3 * u - 2, ink(lk::kMetalInk, 0));
        s.disc(wx, base, u, ink(lk::kMetalInk, 2));
        for (int k = 0; k < 2; ++k) {
          const double b = a + k * 1.5708;
          const int dx = int(std::lround(2.5 * u * std::cos(b))),
                    dy = int(std::lround(2.5 * u * std::sin(b)));
          s.stroke({wx - dx, base - dy}, {wx + dx, base + dy}, 0, ink(lk::kMetalInk, 2));
        }
      }
      break;
    }
    case Pose::balloon:
    case Pose::balloon_sway:
    case Pose::balloon_gift: {
      // A red balloon on its string; hung from two balloons high in its frame, a present.
      const int u = std::max(1, H / 28);
      auto balloon = [&](int bx, int by, int shade) {
        for (int y = -5 * u - 1; y <= 5 * u + 1; ++y)
          for (int x = -4 * u - 1; x <= 4 * u + 1; ++x) {
            const double e = double(x * x) / (16.0 * u * u) + double(y * y) / (25.0 * u * u);
            if (e <= 1.0)
              s.put(bx + x, by + y, ink(lk::kBloodInk, shade));
            else if (e <= 1.0 + 2.5 / (4.0 * u))
              s.put(bx + x, by + y, outline);
          }
        s.disc(bx - 2 * u, by - 2 * u, std::max(1, u / 2), ink(lk::kFireInk, 2));
        s.box(bx - 1, by + 5 * u + 1, 3, 2, outline);
      };
      if (pose == Pose::balloon_gift) {
        const int top = 13 * u;
        for (int side : {-1, 1}) {
          const int bx = cx + side * 4 * u, by = 5 * u + (side > 0 ? u : 0);
          s.stroke({bx, by + 5 * u + 2}, {cx + side * u, top}, 0, outline);
          balloon(bx, by, side > 0 ? 1 : 2);
        }
        wrapped_present(cx - 6 * u, top, cx + 6 * u, top + 9 * u, std::max(1, u * 2 / 3), outline,
                        [&](int x, int y, uint8_t c) { s.put(x, y, c); });
      } else {
        const int sway = pose == Pose::balloon_sway ? 2 * u : 0, by = H - 1 - 19 * u;
        s.stroke({cx, H - 1}, {cx + sway, by + 5 * u + 2}, 0, outline);
        balloon(cx + sway, by, 1);
      }
      break;
    }
    case Pose::sparkle:
    case Pose::sparkle_spread: {
      // Four-pointed stars of magic round the chest, gathered, then spread wide.
      const int u = std::max(1, H / 28), cy = H * 11 / 20;
      const bool wide = pose == Pose::sparkle_spread;
      const int n = wide ? 9 : 6, reach = (wide ? 11 : 6) * u;
      for (int k = 0; k < n; ++k) {
        const double a = k * 6.2831853 / n + (wide ? 0.35 : 0.0);
        const int d = reach * (k % 2 ? 2 : 3) / 3;
        const int x = cx + int(std::lround(d * std::cos(a))),
                  y = cy + int(std::lround(d * std::sin(a)));
        const int arm = (k % 3 == 0 ? 2 : 1) * u + 1;
        const uint8_t c = k % 2 ? ink(lk::kSparkInk, 1) : ink(lk::kFireInk, 2);
        s.stroke({x - arm, y}, {x + arm, y}, 0, c);
        s.stroke({x, y - arm}, {x, y + arm}, 0, c);
        s.disc(x, y, std::max(1, u / 2), ink(lk::kSparkInk, 0));
      }
      break;
    }
    default: {
      // Stone: courses of rough blocks, chipped edges, cracks.
      const int w = W - 8, h = H / 2, top = H - h;
      s.box(3, top - 1, w + 2, h + 1, outline);
      for (int y = top; y < H; ++y)
        for (int x = 4; x < 4 + w; ++x) {
          const int course = (y - top) / 12, joint = (x + (course % 2) * 11) % 22;
          const bool mortar = (y - top) % 12 == 11 || joint == 0;
          const int grain = (x * 7 + y * 13) % 11;
          s.put(x, y, mortar ? m0 : grain < 2 ? m0 : grain > 8 ? m2 : m1);
        }
      for (int k = 0; k < 8; ++k)
        s.put(20 + k, top + 6 + k / 2, outline), s.put(60 - k, top + 20 + k, outline);
      for (int x = 4; x < 4 + w; x += 9) s.put(x, top, 0);  // chipped top edge
      break;
    }
  }
  return s.t;
}

// The figure posed as `k`, drawn with room below it and then let down until it rests on the
// frame's bottom row: a heavy build lying down reaches lower than a slim one.
Texels on_the_floor(int bank, const Skeleton& k, int W, int H, unsigned colours) {
  const lk::Look* look = lk::look_of(bank);
  if (!look) throw FigureError("no look for art bank " + std::to_string(bank));
  const int room = H / 2;
  const Texels tall{W, H + room, draw_figure(*look, k, W, H + room, colours, H / 112.0)};
  const int bottom = extent(tall)[3];
  Texels out{W, H, std::vector<uint8_t>(size_t(W) * size_t(H), 0)};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out.cell(x, y) = tall.at(x, y + bottom - (H - 1));
  return out;
}

// The figure of a fighter who is finished: posed as `pose` says, then burnt, frozen, cut or
// burst in the inks every palette carries.
Texels remains_picture(int bank, Pose pose, int W, int H, unsigned colours) {
  const uint8_t outline = uint8_t(colours - 1), white = uint8_t(colours - 2);
  const Skeleton k = pose_skeleton(pose, W, H);
  const int cx = W / 2, floor = H - 1;
  if (pose == Pose::skeleton) {
    Sheet s{{W, H, std::vector<uint8_t>(size_t(W) * size_t(H), 0)}, outline};
    draw_bones(s, k, H);
    return s.t;
  }
  const Texels fig = pose == Pose::lying_dead ? on_the_floor(bank, k, W, H, colours)
                                              : Texels{W, H, draw_figure(bank, k, W, H, colours)};
  Sheet s{fig, outline};
  const uint8_t blood = ink(lk::kBloodInk, 1), blood_dark = ink(lk::kBloodInk, 0),
                blood_light = ink(lk::kBloodInk, 2);
  auto pool = [&](int x, int half) {
    for (int dx = -half; dx <= half; ++dx) {
      const int rows = 1 + (half - std::abs(dx)) * 3 / std::max(half, 1);
      for (int r = 0; r < rows; ++r) s.put(x + dx, floor - r, r == rows - 1 ? blood_light : blood);
    }
  };
  auto squeeze = [&](auto from) {
    Texels out{W, H, std::vector<uint8_t>(size_t(W) * size_t(H), 0)};
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const auto [sx, sy] = from(x, y);
        out.cell(x, y) = fig.at(sx, sy);
      }
    s.t = out;
  };
  switch (pose) {
    case Pose::impaled: {
      // A stake up out of the floor, through the chest and out past the shoulders.
      const Pt base{cx - W / 12, floor}, tip{k.neck.x + W / 10, k.neck.y - H / 8};
      s.stroke(base, k.chest, 2, ink(lk::kMetalInk, 1), true);
      s.stroke(k.chest, tip, 1, ink(lk::kMetalInk, 2), true);
      s.disc(k.chest.x, k.chest.y, 3, blood);
      for (int i = 1; i < 5; ++i) s.disc(k.chest.x - i, k.chest.y + i * 6, 1, blood);
      pool(base.x, W / 6);
      break;
    }
    case Pose::burning: {
      // Charred: every role a shade darker; flames licking up the body.
      for (uint8_t& v : s.t.t)
        if (const int sh = role_shade(v); sh > 0) v = uint8_t(v - std::min(sh, 2));
      const Pt along[] = {k.front_hand, k.back_hand, k.head, k.front_knee, k.back_elbow};
      int i = 0;
      for (Pt p : along)
        s.flame(p.x + (i % 3 - 1) * 2, p.y + 2, H / 9 + (i * 5) % 7, W / 16 + i % 2,
                (i % 2 ? 3 : -3)),
            ++i;
      s.flame(k.chest.x - W / 10, k.chest.y + H / 14, H / 10, W / 18, -2);
      s.flame(cx, floor, H / 10, W / 4, 0);
      break;
    }
    case Pose::frozen: {
      // Every role in the shades of ice, inside a block of it.
      for (uint8_t& v : s.t.t)
        if (const int sh = role_shade(v); sh >= 0)
          v = sh == 3 ? white : ink(lk::kIceInk, std::min(sh, 2));
      const auto e = extent(fig);
      const int x0 = std::max(1, e[0] - 3), x1 = std::min(W - 2, e[2] + 3),
                y0 = std::max(1, e[1] - 4);
      for (int y = y0; y <= floor; ++y)
        for (int x = x0; x <= x1; ++x) {
          const bool edge = x == x0 || x == x1 || y == y0 || y == floor;
          if (edge)
            s.put(x, y, ink(lk::kIceInk, 0));
          else if (s.empty(x, y) && (x + 2 * y) % 5 == 0)
            s.put(x, y, ink(lk::kIceInk, 2));
          else if ((x - y) % 13 == 0)
            s.put(x, y, white);
        }
      break;
    }
    case Pose::electrocuted: {
      // Lit through: the body dark, the bones bright inside it, sparks round it.
      for (uint8_t& v : s.t.t)
        if (role_shade(v) >= 0) v = uint8_t(lk::role_entry(role_shade(v) >= 2 ? 1 : 6, 0));
      draw_bones(s, k, H);
      const Pt ends[] = {k.front_hand, k.back_hand, k.head, k.front_foot, k.back_foot};
      int i = 0;
      for (Pt p : ends) s.bolt(p, {p.x + (p.x - cx) / 2 + (i % 2 ? 6 : -6), p.y - H / 10}, i), ++i;
      break;
    }
    case Pose::headless: {
      // No head: a stump and the blood spurting up out of it.
      const int r = H / 12 + 3;
      for (int y = k.head.y - r; y <= k.neck.y - 2; ++y)
        for (int x = k.head.x - r - 2; x <= k.head.x + r + 2; ++x) s.put(x, y, 0);
      s.disc(k.neck.x, k.neck.y - 1, 2, blood_dark);
      for (int i = 0; i < 9; ++i) {
        const int dx = (i - 4) * 2, up = 3 + (16 - (i - 4) * (i - 4)) * H / 112;
        s.disc(k.neck.x + dx, k.neck.y - 3 - up, i % 3 == 1 ? 2 : 1, i % 2 ? blood : blood_light);
      }
      pool(k.front_foot.x + 4, W / 8);
      break;
    }
    case Pose::melting: {
      // Sinking into himself: squashed to the floor, spreading at the bottom into a puddle.
      squeeze([&](int x, int y) {
        const double from_floor = double(floor - y) / H;  // 0 at the floor
        const double spread = 1.0 + 0.9 * std::max(0.0, 0.35 - from_floor) / 0.35;
        return std::pair{cx + int((x - cx) / spread), floor - int((floor - y) * 1.9)};
      });
      for (int dx = -W / 3; dx <= W / 3; ++dx)
        for (int r = 0; r < 4 - std::abs(dx) * 4 / (W / 3 + 1); ++r)
          if (s.empty(cx + dx, floor - r))
            s.put(cx + dx, floor - r, uint8_t(lk::role_entry(0, r == 0 ? 1 : 2)));
      for (int i = 0; i < 5; ++i)
        s.disc(cx - W / 4 + i * W / 8, floor - H / 6 - (i * 7) % 11, 1,
               uint8_t(lk::role_entry(0, 1)));
      break;
    }
    case Pose::crushed: {
      // Flattened: a fifth of his height, wider, in a pool of blood.
      pool(cx, W / 2 - 3);
      const Texels keep = s.t;
      squeeze([&](int x, int y) {
        return std::pair{cx + (x - cx) * 3 / 4, floor - (floor - y) * 5};
      });
      for (size_t i = 0; i < s.t.t.size(); ++i)
        if (!s.t.t[i])
          s.t.t[i] =
              keep.t[i] && role_shade(keep.t[i]) < 0 && keep.t[i] != outline && keep.t[i] != white
                  ? keep.t[i]
                  : 0;
      for (int x = 4; x < W - 4; x += 11) s.disc(x, floor - 1, 1, blood);
      break;
    }
    case Pose::shrunk: {
      squeeze([&](int x, int y) { return std::pair{cx + (x - cx) * 3, floor - (floor - y) * 3}; });
      break;
    }
    case Pose::falling_apart: {
      // Cut in slices sliding apart, blood between them.
      const int top = k.head.y - H / 12 - 2, slices = 5, h = (floor - top) / slices + 1;
      squeeze([&](int x, int y) {
        const int i = std::clamp((y - top) / h, 0, slices - 1), dx = (i % 2 ? 1 : -1) * (i + 2) * 3;
        const int in = (y - top) % h;
        return in < 2 && y > top + 1 ? std::pair{-1, -1} : std::pair{x - dx, y};
      });
      for (int i = 1; i < slices; ++i)
        for (int x = 0; x < W; x += 3)
          if (!s.empty(x, top + i * h - 1)) s.put(x, top + i * h, blood);
      pool(cx, W / 6);
      break;
    }
    case Pose::blown_up: {
      // Burst: the body's pieces flung out from its middle, blood spraying, a flash at the heart.
      const auto e = extent(fig);
      const int mx = (e[0] + e[2]) / 2, my = (e[1] + e[3]) / 2, cw = (e[2] - e[0]) / 3 + 1,
                ch = (e[3] - e[1]) / 3 + 1;
      squeeze([&](int x, int y) {
        // Each of nine pieces moves out from the middle by half its distance again.
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i) {
            const int px = e[0] + i * cw, py = e[1] + j * ch, dx = (i - 1) * cw / 2 + (j - 1) * 2,
                      dy = (j - 1) * ch / 3 - 4;
            const int sx = x - dx, sy = y - dy;
            if (sx >= px && sx < px + cw - 1 && sy >= py && sy < py + ch - 1)
              return std::pair{sx, sy};
          }
        return std::pair{-1, -1};
      });
      for (int i = 0; i < 14; ++i) {
        const int a = i * 26, d = W / 5 + (i * 7) % 13;
        s.disc(mx + int(d * std::cos(a * 0.01745)), my + int(d * 0.8 * std::sin(a * 0.01745)),
               i % 3 ? 1 : 2, i % 2 ? blood : blood_light);
      }
      s.disc(mx, my, 4, ink(lk::kFireInk, 2));
      s.disc(mx, my, 2, white);
      pool(cx, W / 3);
      break;
    }
    case Pose::lying_dead: pool(k.head.x + 6, W / 7); break;
    case Pose::inflated: {
      // Swollen round the belly: every texel near the middle drawn from nearer it, so the body
      // bulges into a ball the limbs stick out of; the skin shines, seams of it strain.
      const Pt c{k.chest.x, (k.chest.y + k.pelvis.y) / 2};
      const double reach = 0.36 * H;
      squeeze([&](int x, int y) {
        const double dx = x - c.x, dy = y - c.y, r = std::sqrt(dx * dx + dy * dy) / reach;
        const double f = r >= 1.0 ? 1.0 : 0.45 + 0.55 * r * r;
        return std::pair{c.x + int(std::lround(dx * f)), c.y + int(std::lround(dy * f))};
      });
      Sheet round{s.t, outline};
      for (int y = 1; y < H - 1; ++y)
        for (int x = 1; x < W - 1; ++x)
          if (!s.empty(x, y) &&
              (s.empty(x - 1, y) || s.empty(x + 1, y) || s.empty(x, y - 1) || s.empty(x, y + 1)))
            round.put(x, y, outline);
      s.t = round.t;
      // The belly a ball of his own costume, a shine on it.
      const uint8_t skin = fig.at(k.chest.x, k.chest.y);
      const int sh = role_shade(skin), r = W * 27 / 100;
      if (sh >= 0) {
        s.disc(c.x, c.y, r + 1, outline);
        s.disc(c.x, c.y, r, skin);
        if (sh < 3) s.disc(c.x + r / 3, c.y - r / 3, r / 2, uint8_t(skin + 1));
      }
      s.disc(c.x + int(reach / 4), c.y - int(reach / 3), 2, white);
      for (int i = -2; i <= 2; ++i)
        s.put(c.x + i * int(reach / 5), c.y + int(reach / 6) + (i % 2), outline);
      break;
    }
    case Pose::lifted: {
      // Held up by the head, kicking: strokes by the feet, sweat flying off him.
      for (Pt f : {k.front_foot, k.back_foot})
        for (int i = 1; i <= 3; ++i) {
          s.put(f.x - 3 - i, f.y + i, white);
          s.put(f.x + 3 + i, f.y + i, white);
        }
      for (int i = 0; i < 4; ++i)
        s.disc(k.head.x + (i % 2 ? 1 : -1) * (W / 8 + i * 2), k.head.y + 2 + i * 3, 1, white);
      break;
    }
    case Pose::levitated: {
      // Held up by a spell: a ring of sparks round his middle, wisps rising under his feet.
      const Pt c{(k.chest.x + k.pelvis.x) / 2, (k.chest.y + k.pelvis.y) / 2};
      const int rx = W * 3 / 10, ry = H / 9;
      for (int a = 0; a < 360; a += 30) {
        const double t = a * 3.14159265358979 / 180.0;
        const int x = c.x + int(std::lround(rx * std::cos(t))),
                  y = c.y + int(std::lround(ry * std::sin(t)));
        s.disc(x, y, a % 60 ? 1 : 2, a % 60 ? outline : white);
        if (a % 60 == 0) s.put(x, y, outline);
      }
      for (Pt f : {k.front_foot, k.back_foot})
        for (int i = 0; i < 3; ++i) s.put(f.x + (i % 2 ? 2 : -2), f.y + 2 + 2 * i, white);
      break;
    }
    case Pose::sinking: {
      // Pushed down from above: strokes over his raised hands, the floor breaking round his shins,
      // sweat off his head.
      for (Pt h : {k.front_hand, k.back_hand})
        for (int i = 0; i < 3; ++i)
          s.stroke({h.x - 4 + 4 * i, h.y - 10}, {h.x - 4 + 4 * i, h.y - 4}, 0, white, false);
      for (int i = 0; i < 6; ++i) {
        const int x = cx - W / 4 + i * W / 10, y = floor - H / 10 - (i % 3) * 2;
        s.disc(x, y, i % 2 ? 1 : 2, outline);
      }
      for (int i = 0; i < 3; ++i)
        s.disc(k.head.x + (i % 2 ? 1 : -1) * (W / 9 + i), k.head.y - 2 + i * 3, 1, white);
      break;
    }
    default: break;
  }
  return s.t;
}

// What a move pose shows besides the figure, in the colours of the fighter's projectile: the
// power gathered between the hands, sparks at hands raised to call it down, the flash of a throw
// or a shot leaving the hand, a roar's shout, a dash's speed lines, a spin's sweep.
void move_glow(Texels& t, int bank, Pose pose, unsigned colours) {
  const Skeleton k = pose_skeleton(pose, t.W, t.H);
  const content::zaps::ZapLook zap = content::zaps::zap_look(bank);
  const uint8_t outline = uint8_t(colours - 1), white = uint8_t(colours - 2);
  auto glow = [&](int sh) { return uint8_t(lk::role_entry(zap.glow, sh)); };
  auto core = [&](int sh) { return uint8_t(lk::role_entry(zap.core, sh)); };
  Sheet s{t, outline};
  // Short rays round a point, every other one long.
  auto rays = [&](Pt c, int from, int to, int turn) {
    for (int a = 0; a < 8; ++a) {
      const double r = (a + turn * 0.5) * 0.785398;
      const int len = a % 2 ? to : (from + to) / 2;
      for (int d = from; d <= len; ++d)
        s.put(c.x + int(std::lround(d * std::cos(r))), c.y + int(std::lround(d * std::sin(r))),
              d == len ? glow(3) : glow(2));
    }
  };
  auto orb = [&](Pt c, int r) {
    s.disc(c.x, c.y, r + 1, outline);
    s.disc(c.x, c.y, r, glow(2));
    s.disc(c.x + 1, c.y - 1, r * 2 / 3, core(3));
    s.put(c.x + 1, c.y - 1, white);
  };
  const int u = std::max(1, t.H / 28);  // a unit: 4 pixels of a 112-row frame
  switch (pose) {
    case Pose::charge:
      orb({(k.front_hand.x + k.back_hand.x) / 2 + u, (k.front_hand.y + k.back_hand.y) / 2 - u},
          2 * u);
      break;
    case Pose::cast:
    case Pose::tele_rise:
      for (Pt h : {k.front_hand, k.back_hand})
        rays({h.x, h.y - u}, u, 3 * u, pose == Pose::cast ? 0 : 1);
      break;
    case Pose::throw_release: rays({k.back_hand.x + u, k.back_hand.y}, u + 1, 3 * u, 1); break;
    case Pose::aim:
      rays({k.front_hand.x + 2 * u, k.front_hand.y}, 1, 2 * u, 0);
      s.disc(k.front_hand.x + 2 * u, k.front_hand.y, u / 2 + 1, white);
      break;
    case Pose::roar:
      // Three arcs of the shout before the open mouth.
      for (int i = 1; i <= 3; ++i)
        for (int dy = -i * u / 2 - 1; dy <= i * u / 2 + 1; ++dy)
          s.put(k.head.x + 2 * u + i * u + std::abs(dy) / 3, k.head.y + u / 2 + dy, white);
      break;
    case Pose::dash_lean:
      // Speed lines streaming off his back.
      for (int i = 0; i < 4; ++i) {
        const int y = k.neck.y + (k.pelvis.y - k.neck.y) * i / 3,
                  x0 = std::min(k.pelvis.x, k.back_hand.x) - 2 * u;
        for (int x = x0 - 3 * u - (i % 2) * 2 * u; x < x0; ++x)
          if (s.empty(x, y)) s.put(x, y, glow(3));
      }
      break;
    case Pose::spin_a:
    case Pose::spin_b:
      // The sweep of the arms: an arc over each hand.
      for (Pt h : {k.front_hand, k.back_hand})
        for (int dx = -3 * u; dx <= 3 * u; ++dx) {
          const int y = h.y - 2 * u + dx * dx / (4 * u + 1);
          if (s.empty(h.x + dx, y)) s.put(h.x + dx, y, white);
        }
      break;
    default: break;
  }
  if (content::poses::between(pose)) {
    // The sweep the moving hand leaves behind it: a trail in the glow from where the key pose
    // before held it, thinning out.
    const content::poses::Between b = content::poses::between_of(pose);
    const Skeleton from = pose_skeleton(b.from, t.W, t.H);
    const int moved_front = std::abs(from.front_hand.x - k.front_hand.x) +
                            std::abs(from.front_hand.y - k.front_hand.y),
              moved_back = std::abs(from.back_hand.x - k.back_hand.x) +
                           std::abs(from.back_hand.y - k.back_hand.y);
    const bool front = moved_front >= moved_back;
    const Pt a = front ? from.front_hand : from.back_hand, z = front ? k.front_hand : k.back_hand;
    const int n = std::max({std::abs(z.x - a.x), std::abs(z.y - a.y), 1});
    for (int i = 0; i < n; ++i) {
      const int x = a.x + (z.x - a.x) * i / n, y = a.y + (z.y - a.y) * i / n;
      for (int d = -1; d <= 1; ++d)
        if (s.empty(x, y + d) && (i * 3 > n || d == 0))
          s.put(x, y + d, glow(i * 3 > 2 * n ? 3 : 2));
    }
  }
  t = s.t;
}

// The thing a friendly act shows (content::act_thing) in the inks every palette carries: a
// present in yellow paper tied with a red ribbon and bow, a red heart, the white sweep of a wave.
void act_things(Texels& t, Pose pose, unsigned colours) {
  const std::optional<ActThing> th = act_thing(pose, t.W, t.H);
  if (!th) return;
  using K = ActThing::Kind;
  const uint8_t outline = uint8_t(colours - 1), white = uint8_t(colours - 2);
  const Texels figure = t;
  Sheet s{t, outline};
  const int u = std::max(1, t.H / 28);
  const int l = th->left, r = th->right - 1, top = th->top, b = th->bottom - 1;
  // Behind the figure, only where it leaves the frame empty.
  auto put = [&](int x, int y, uint8_t c) {
    if (th->kind != K::present_behind || figure.at(x, y) == 0) s.put(x, y, c);
  };
  switch (th->kind) {
    case K::present:
    case K::present_behind: wrapped_present(l, top, r, b, u, outline, put); break;
    case K::heart: {
      // Two lobes over a point, outlined.
      const int cx = (l + r + 1) / 2, lobe = std::max(2, (r - l + 1) / 4);
      auto inside = [&](int x, int y) {
        const int ly = top + lobe;
        for (int side : {-1, 1}) {
          const int ox = cx + side * lobe;
          if ((x - ox) * (x - ox) + (y - ly) * (y - ly) <= lobe * lobe + lobe / 2) return true;
        }
        return y >= top + lobe && y <= b &&
               std::abs(x - cx) <= (b - y) * 2 * lobe / (b - top - lobe + 1);
      };
      for (int y = top - 1; y <= b + 1; ++y)
        for (int x = l - 1; x <= r + 1; ++x) {
          if (!inside(x, y)) {
            if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1))
              s.put(x, y, outline);
            continue;
          }
          s.put(x, y, x < cx - lobe && y < top + lobe ? white : ink(lk::kBloodInk, 2));
        }
      break;
    }
    case K::sweep: {
      // Two arcs on either side of the hand: its swing to and fro.
      const int hx = (l + r) / 2, hy = b - u;
      for (int side : {-1, 1})
        for (int i = 0; i < 2; ++i)
          for (int dy = -2 * u; dy <= u; ++dy) {
            const int x = hx + side * (2 * u + i * u + std::abs(dy + u / 2) / 3);
            if (s.empty(x, hy + dy)) s.put(x, hy + dy, white);
          }
      break;
    }
  }
  t = s.t;
}

// The figure's texels, W x H, row after row, before its drop: a fighter's pose, what is left of
// him, or a thing.
Texels posed_texels(int bank, Pose pose, int W, int H, unsigned colours) {
  const uint8_t outline = uint8_t(colours - 1);
  if (content::poses::object_picture(pose)) return object_picture(pose, W, H, outline);
  if (content::poses::remains(pose)) return remains_picture(bank, pose, W, H, colours);
  Texels t{W, H, draw_figure(bank, pose_skeleton(pose, W, H), W, H, colours)};
  move_glow(t, bank, pose, colours);
  act_things(t, pose, colours);
  if (pose == Pose::tele_fade) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if ((x + y) % 2 || y % 3 == 1) t.cell(x, y) = 0;
  } else if (content::poses::between_of(pose).to == Pose::tele_fade) {
    // On the way out: every third row gone, the soles kept on the floor.
    for (int y = 1; y < H - 3; y += 3)
      for (int x = 0; x < W; ++x) t.cell(x, y) = 0;
  } else if (pose == Pose::tele_sunk || pose == Pose::tele_rise) {
    // Down in the floor to the waist (rising: to the knees), a dark hole round him.
    const int sink = pose == Pose::tele_sunk ? H * 42 / 112 : H * 18 / 112;
    Texels sunk{W, H, std::vector<uint8_t>(t.t.size(), 0)};
    for (int y = sink; y < H; ++y)
      for (int x = 0; x < W; ++x) sunk.cell(x, y) = t.at(x, y - sink);
    Sheet s{sunk, outline};
    for (int dx = -W / 3; dx <= W / 3; ++dx) {
      const int rows = 3 - std::abs(dx) * 3 / (W / 3 + 1);
      for (int r = 0; r <= rows; ++r)
        s.put(W / 2 + dx, H - 1 - r, r == rows ? uint8_t(lk::role_entry(1, 0)) : outline);
    }
    t = s.t;
  }
  return t;
}

// Every figure a bank's files draw, drawn once: the fighter files each hold the same poses.
struct FigureKey {
  int bank, pose, W, H;
  unsigned colours;
  friend bool operator<(const FigureKey& a, const FigureKey& b) {
    return std::tie(a.bank, a.pose, a.W, a.H, a.colours) <
           std::tie(b.bank, b.pose, b.W, b.H, b.colours);
  }
};

// The figure's texels, W x H, row after row; a crouching pose raised by its drop rows, a tucked
// one in the air lowered by its lift.
std::vector<uint8_t> figure_texels(int bank, Pose pose, int W, int H, unsigned colours) {
  static std::map<FigureKey, std::vector<uint8_t>> drawn;
  const FigureKey key{bank, int(pose), W, H, colours};
  if (const auto it = drawn.find(key); it != drawn.end()) return it->second;
  std::vector<uint8_t> t = posed_texels(bank, pose, W, H, colours).t;
  const ptrdiff_t drop = ptrdiff_t(content::poses::drop_rows(pose, H)) * W;
  std::rotate(t.begin(), drop >= 0 ? t.begin() + drop : t.end() + drop, t.end());
  return drawn.emplace(key, std::move(t)).first->second;
}

codec::Image image_of(const Texels& t) {
  return codec::make_image(uint32_t(t.W), uint32_t(t.H), t.t);
}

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
  const Texels stance{W, H, figure_texels(bank, Pose::stance, W, H, colours)};
  const Skeleton j = pose_skeleton(Pose::stance, W, H);
  if (index < b::kHalf0) {
    // Only the piece's own rows: a piece falls until the bottom of its picture is on the ground.
    // The head's piece starts at the figure's first row: upside down that row is its lowest, the
    // one it rests on (even rows: the bq codec keeps images of an even height).
    auto [y0, y1] = cutup_rows(index, w, h);
    while (index == b::kCutup0 && y0 + 2 < y1 &&
           std::all_of(stance.t.begin() + ptrdiff_t(y0) * W,
                       stance.t.begin() + ptrdiff_t(y0 + 2) * W, [](uint8_t t) { return t == 0; }))
      y0 += 2;
    const Texels cut = band(stance, y0, y1);
    return codec::make_image(
        w, uint32_t(y1 - y0),
        std::vector<uint8_t>(cut.t.begin() + ptrdiff_t(y0) * W, cut.t.begin() + ptrdiff_t(y1) * W));
  }
  if (index < b::kRipped) {
    return image_of(index == b::kHalf0 ? band(stance, 0, j.pelvis.y) : band(stance, j.pelvis.y, H));
  }
  if (index == b::kRipped) {
    // Knocked back and torn open at the waist: a ragged gap edged in the outline colour.
    Texels hit{W, H, figure_texels(bank, Pose::hit, W, H, colours)};
    for (int x = 0; x < W; ++x) {
      const int top = j.pelvis.y - 6 - (x * 7) % 5, bottom = j.pelvis.y + (x * 3) % 4;
      for (int y = top; y <= bottom; ++y)
        if (hit.at(x, y)) hit.cell(x, y) = (y == top || y == bottom) ? wound(x, y) : 0;
    }
    return image_of(hit);
  }
  if (index < b::kSucked0) {
    // Pulled thin and tall from the feet.
    const int k = index - b::kStretch0 + 1, cx = W / 2, foot = H - 1;
    return image_of(resample(stance, [&](int x, int y) {
      return std::pair{cx + (x - cx) * 100 / (100 - 15 * k),
                       foot - (foot - y) * (100 - 6 * k) / 100};
    }));
  }
  if (index < b::kFloat0) {
    // Shrinking into a point at the middle of the left edge.
    const int k = index - b::kSucked0 + 1, s = 100 - 18 * k, cy = H / 2;
    return image_of(resample(stance, [&](int x, int y) {
      return std::pair{x * 100 / s, cy + (y - cy) * 100 / s};
    }));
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

codec::Image lying_frame(int bank, uint32_t w, uint32_t h, uint32_t figure_w, uint32_t figure_h,
                         unsigned colours) {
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
