/*
 * Builds the data of an arena background file: one block of packed tile texels with a record for
 * each picture, the palettes that go with it, and a separate floor texture with its own small
 * palette. A file id leads to its scenes; each scene's tiles are painted as palette indices,
 * joined by its scenery images and packed into 256 by 256 pages. Tiles and palettes meet through a
 * fixed layout of colour ramps, so an index means the same role in every scene. The block numbers
 * palettes by a scene's place in the file's list, and the palettes must be written in that same
 * order. Random detail is seeded from ids, so it repeats.
 */
#include "tools/datagen/arena_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/arena_content.h"
#include "content/manifest.h"
#include "tools/datagen/scenery_art.h"

namespace vz::tools::datagen {
namespace {

namespace mf = vz::data::manifest;
namespace ac = vz::content::arenas;
using ac::Rgb;

// Palette layout of a scene (8-bit texels, 0 transparent).
constexpr int kSky = 1, kSkyN = 32;
// The ramps lie end to end: sky 1-32, three of 16 up to 80, middle 81-112, then near, ground,
// light and cloud up to 176. Changing a start or a length moves all that follow, and an offset
// past a ramp's end shows the next ramp's colours.
constexpr int kFar = 33, kFar2 = 49, kMid2 = 65, kNear = 113, kGround = 129, kLight = 145,
              kCloud = 161;
constexpr int kMid = 81, kMidN = 32;
constexpr int kRampN = 16;

// Five bits a channel with red lowest; the low three bits of each are dropped. {255, 128, 0} gives
// 31 + (16 << 5) = 543.
uint16_t file_colour(Rgb c) {
  return uint16_t((c.r >> 3) | ((c.g >> 3) << 5) | ((c.b >> 3) << 10));
}
// t = 0 gives `a`, t = 1 gives `b`, rounded a channel at a time.
Rgb mix(Rgb a, Rgb b, double t) {
  auto m = [t](int x, int y) {
    return uint8_t(std::clamp(int(std::lround(x + (y - x) * t)), 0, 255));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
// Factors above 1 brighten; a channel that would pass 255 stays there, so 200 at 1.3 becomes 255.
Rgb scale(Rgb a, double f) {
  auto s = [f](int x) { return uint8_t(std::clamp(int(std::lround(x * f)), 0, 255)); };
  return {s(a.r), s(a.g), s(a.b)};
}

std::vector<uint16_t> scene_palette(const ac::Scene& s) {
  std::vector<uint16_t> p(256, 0);
  auto ramp = [&](int first, int n, Rgb base) {
    // Entries run from 0.35 to 1.30 times the base colour, dark to light; with 16 steps the base
    // itself falls between steps 10 and 11. `n` must be at least 2, since the step divides by n -
    // 1.
    for (int i = 0; i < n; ++i)
      p[size_t(first + i)] = file_colour(scale(base, 0.35 + 0.95 * i / (n - 1)));
  };
  for (int i = 0; i < kSkyN; ++i)
    p[size_t(kSky + i)] = file_colour(mix(s.sky_top, s.sky_low, double(i) / (kSkyN - 1)));
  // Layers further back are blended with a colour near the horizon's, which makes them look
  // distant; the near ramp and the ground stay pure.
  const Rgb haze = mix(s.sky_low, s.sky_top, 0.3);
  ramp(kFar, kRampN, mix(s.far_rgb, haze, 0.25));
  ramp(kFar2, kRampN, mix(s.far_rgb, s.mid_rgb, 0.5));
  ramp(kMid2, kRampN, mix(s.mid_rgb, haze, 0.3));
  ramp(kMid, kMidN, s.mid_rgb);
  ramp(kNear, kRampN, s.near_rgb);
  ramp(kGround, kRampN, s.ground);
  for (int i = 0; i < kRampN; ++i)
    p[size_t(kLight + i)] = file_colour(mix(scale(s.light, 0.5), s.light, i / 15.0));
  // The later tests replace this colour for skies where the cloud tile shows something other than
  // white cloud. The same ramp also paints the far clouds and the snow caps in draw_far.
  Rgb cloud = mix(s.sky_low, Rgb{255, 255, 255}, 0.7);
  if (s.sky == ac::Sky::night) cloud = mix(s.sky_low, s.sky_top, 0.2);
  if (s.sky == ac::Sky::fire) cloud = mix(s.sky_top, s.far_rgb, 0.5);  // smoke
  if (s.sky == ac::Sky::dark) cloud = s.far_rgb;                       // rock
  ramp(kCloud, kRampN, cloud);
  // Runs after the ramps, so the entries it writes are the ones that remain.
  put_scenery_colours(p);
  return p;
}

// A tile's texels.
struct Pic {
  // Texels in rows from the top, one palette index each, starting as 0, which is transparent.
  // Unpainted parts of a tile therefore show the layer behind.
  int w, h;
  std::vector<uint8_t> t;
  Pic(int w_, int h_) : w(w_), h(h_), t(size_t(w_) * size_t(h_), 0) {}
  // Points outside are dropped, so shapes may hang over the edge and their callers need no bounds
  // of their own.
  void set(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < w && y < h) t[size_t(y) * size_t(w) + size_t(x)] = uint8_t(c);
  }
  // Outside reads as 0, the same as an unpainted texel.
  int at(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h ? t[size_t(y) * size_t(w) + size_t(x)] : 0;
  }
  void rect(int x, int y, int rw, int rh, int c) {
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) set(i, j, c);
  }
  void disc(int cx, int cy, int r, int first, int n) {  // lit from the upper left
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r) {
          // Brightness falls with the distance from a point half a radius up and left of the
          // centre. With r = 8 and n = 16, the texel at (-4, -4) gets the top step 15 and the one
          // at (5, 6) step 2. The radius must not be 0, as it divides.
          const double lit =
              1.0 - (std::sqrt(double((i + r / 2) * (i + r / 2) + (j + r / 2) * (j + r / 2))) /
                     (2.0 * r));
          set(cx + i, cy + j, first + std::clamp(int(lit * n), 0, n - 1));
        }
  }
};

// Draws are kept one per statement: the order of a call's arguments is the compiler's choice, and
// the art must come out the same from every build (the draws below run radius, y, x).
struct Rng {
  // The state wraps at 32 bits, and the lowest 8 bits are dropped because they repeat soonest in
  // this kind of generator. next(n) returns 0 to n - 1 and needs n above 0, so sizes passed in
  // must leave room. An added draw changes all later ones from the same generator.
  uint32_t s;
  int next(int n) {
    s = s * 1664525u + 1013904223u;
    return int((s >> 8) % uint32_t(n));
  }
};

// Ordered dither between two ramp steps.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Adds a threshold of 0 to 15 sixteenths before cutting off the fraction. A value of 5.5 becomes 6
// on the eight cells of each 4 by 4 block that hold 8 or more and 5 on the rest, so half the
// texels take either step.
int dither(double v, int x, int y) { return int(v + kBayer[y & 3][x & 3] / 16.0); }

// A silhouette from a height profile, shaded by slope and height.
void silhouette(Pic& p, const std::vector<double>& top, int first, int n, bool windows, Rng& r,
                int light) {
  for (int x = 0; x < p.w; ++x) {
    // Where the outline falls towards the right the column is 2 steps darker, otherwise 2 lighter,
    // as if lit from the left. The last column has no neighbour and counts as level.
    const double slope = x + 1 < p.w ? top[size_t(x + 1)] - top[size_t(x)] : 0;
    for (int y = std::max(0, int(top[size_t(x)])); y < p.h; ++y) {
      const double depth = double(y - top[size_t(x)]) / p.h;
      double v = (n - 1) * (0.75 - 0.5 * depth) + (slope > 0 ? -2 : 2);
      p.set(x, y, first + std::clamp(dither(v, x, y), 0, n - 1));
    }
  }
  if (windows)
    for (int i = 0; i < p.w * p.h / 90; ++i) {
      // A draw that misses the shape paints nothing, so the window count varies. Both corners must
      // already be painted and the row lie more than 4 below the roof, which keeps windows off the
      // sky and the gaps.
      const int x = r.next(p.w), y = r.next(p.h);
      if (y > top[size_t(x)] + 4 && p.at(x, y) && p.at(x + 1, y + 1))
        p.rect(x, y, 2, 2, light + 6 + r.next(10));
    }
}

// Returns the first filled row for each column; a value of `h` leaves the column empty.
std::vector<double> profile(ac::Far style, int w, int h, Rng& r) {
  std::vector<double> top(size_t(w), h * 1.0);
  // One full wave across the tile. Curves made from whole multiples of it meet at the left and
  // right edges when the tile is repeated.
  const double a = 2 * M_PI / w;
  const int ph = r.next(100);
  switch (style) {
    case ac::Far::mountains: {
      const int peaks = 2 + r.next(2);
      for (int k = 0; k < peaks; ++k) {
        // Peaks are spread evenly and moved by up to 15 columns. Each is at least half the tile
        // tall and drops by its height over a third of the width; taking the minimum merges
        // overlapping slopes into one outline.
        const int cx = w * (2 * k + 1) / (2 * peaks) + r.next(30) - 15,
                  ht = h / 2 + r.next(h / 2 - 4);
        for (int x = 0; x < w; ++x)
          top[size_t(x)] =
              std::min(top[size_t(x)], double(h - ht + std::abs(x - cx) * (ht / (w / 3.0))));
      }
      for (int x = 0; x < w; ++x) top[size_t(x)] += std::sin(x * 0.7 + ph) * 1.5;
      break;
    }
    case ac::Far::hills:
    case ac::Far::dunes:
      for (int x = 0; x < w; ++x)
        top[size_t(x)] =
            h * 0.45 - h * 0.25 * std::sin(a * x + ph) - h * 0.1 * std::sin(3 * a * x + ph * 2);
      break;
    case ac::Far::skyline: {
      for (int x = 0; x < w;) {
        // Buildings are 10 to 31 wide and at least 18 tall. The gap of 0 to 2 columns keeps the
        // starting value `h` and stays transparent. The tile must be taller than 24 rows for the
        // draw to have a range.
        const int bw = 10 + r.next(22), ht = 18 + r.next(h - 24);
        for (int i = x; i < std::min(w, x + bw); ++i) top[size_t(i)] = h - ht;
        x += bw + r.next(3);
      }
      break;
    }
    case ac::Far::cavern:
      for (int x = 0; x < w; ++x)
        top[size_t(x)] =
            h * 0.35 + std::sin(a * 2 * x + ph) * h * 0.2 + std::sin(a * 9 * x + ph) * h * 0.06;
      break;
    case ac::Far::wall:
      for (int x = 0; x < w; ++x) top[size_t(x)] = (x / 16) % 2 ? 4 : 0;
      break;
    case ac::Far::clouds:
      for (int x = 0; x < w; ++x)
        top[size_t(x)] = h * 0.4 - std::abs(std::sin(a * 3 * x + ph)) * h * 0.3;
      break;
  }
  return top;
}

void draw_far(Pic& p, const ac::Scene& s, int first, Rng& r) {
  const std::vector<double> top = profile(s.far, p.w, p.h, r);
  const int f = s.far == ac::Far::clouds ? kCloud : first;
  silhouette(p, top, f, kRampN, s.far == ac::Far::skyline, r, kLight);
  if (s.far == ac::Far::wall)  // stone courses
    for (int y = 10; y < p.h; y += 12)
      for (int x = 0; x < p.w; ++x) {
        // Texels already painted are the ones recoloured, so the joints follow the battlements.
        // Each course shifts its upright joints by 13, half the 26 between them, as in laid stone.
        if (p.at(x, y)) p.set(x, y, first + 2);
        if ((x + (y / 12) * 13) % 26 == 0)
          for (int j = y - 11; j < y; ++j)
            if (p.at(x, j)) p.set(x, j, first + 3);
      }
  // Caps go on columns whose top is in the upper 40 percent. They use the cloud ramp, which is
  // near white under these skies, while night, fire and dark skies fill it with other colours.
  if (s.far == ac::Far::mountains &&
      (s.sky == ac::Sky::day || s.sky == ac::Sky::dusk))  // snow caps
    for (int x = 0; x < p.w; ++x)
      if (top[size_t(x)] < p.h * 0.4)
        for (int y = int(top[size_t(x)]); y < top[size_t(x)] + 5; ++y) p.set(x, y, kCloud + 14);
}

// Cylinder shading across a column of width w starting at x0.
int cyl(int x, int x0, int w, int n) {
  // Brightness follows a sine that peaks a little left of the middle. With n = 16 the left edge
  // gets step 9, the right edge 8 and the peak about 15. The max() covers a column one texel wide.
  const double u = double(x - x0) / std::max(1, w - 1);
  return std::clamp(int((n - 1) * (0.35 + 0.65 * std::sin(M_PI * (0.15 + 0.75 * u)))), 0, n - 1);
}

void draw_mid(Pic& p, const ac::Scene& s, int first, int n, Rng& r) {
  const int W = p.w, H = p.h;
  switch (s.mid) {
    case ac::Mid::buildings: {
      const int top = 8 + r.next(H / 3);
      for (int y = top; y < H; ++y)
        for (int x = 4; x < W - 4; ++x) p.set(x, y, first + cyl(x, 4, W - 8, n) / 2 + n / 4);
      p.rect(2, top - 3, W - 4, 3, first + n - 2);
      // Two windows in three are lit, on average. A dark one takes one draw and a lit one two, so
      // the outcome of each also shifts the draws after it.
      for (int y = top + 6; y < H - 10; y += 12)
        for (int x = 10; x < W - 12; x += 10)
          p.rect(x, y, 5, 7, r.next(3) ? kLight + 8 + r.next(8) : first + 1);
      break;
    }
    case ac::Mid::trees: {
      const int cx = W / 2;
      p.rect(cx - 4, H / 2, 8, H / 2, kGround + 4);
      for (int x = cx - 4; x < cx + 4; ++x)
        for (int y = H / 2; y < H; ++y) p.set(x, y, kGround + 2 + cyl(x, cx - 4, 8, 8));
      // The crown is painted after the trunk and hides its upper end.
      for (int k = 0; k < 7; ++k) {
        const int rad = W / 6 + r.next(W / 8), y = H / 6 + r.next(H / 3),
                  x = cx + r.next(W / 2) - W / 4;
        p.disc(x, y, rad, first, n);
      }
      break;
    }
    case ac::Mid::pillars: {
      const int pw = W / 3, x0 = (W - pw) / 2;
      // Every sixth column is 3 steps darker, which cuts the flutes. The capital and the base
      // below reach 6 texels further out on each side and are shaded over that greater width.
      for (int y = 10; y < H - 8; ++y)
        for (int x = x0; x < x0 + pw; ++x)
          p.set(x, y, first + cyl(x, x0, pw, n) - (((x - x0) % 6 == 0) ? 3 : 0));
      for (int x = x0 - 6; x < x0 + pw + 6; ++x) {
        for (int y = 0; y < 10; ++y) p.set(x, y, first + cyl(x, x0 - 6, pw + 12, n));
        for (int y = H - 8; y < H; ++y) p.set(x, y, first + cyl(x, x0 - 6, pw + 12, n) - 2);
      }
      break;
    }
    case ac::Mid::rocks: {
      std::vector<double> top(static_cast<size_t>(W), 0.0);
      const int ph = r.next(50);
      // The power of 2.5 keeps the top broad near 30 percent of the height and drops it steeply to
      // the bottom at both sides.
      for (int x = 0; x < W; ++x)
        top[size_t(x)] = H * 0.3 + std::pow(std::abs(x - W / 2.0) / (W / 2.0), 2.5) * H * 0.7 +
                         std::sin(x * 0.5 + ph) * 2;
      for (int x = 0; x < W; ++x)
        for (int y = int(top[size_t(x)]); y < H; ++y) {
          const double v = (n - 1) * (0.85 - 0.6 * double(x) / W) - (y - top[size_t(x)]) * 0.05;
          p.set(x, y, first + std::clamp(dither(v, x, y), 0, n - 1));
        }
      break;
    }
    case ac::Mid::tombs: {
      for (int k = 0; k < 2; ++k) {
        const int tw = W / 3, tx = k ? W - tw - 4 : 4, ty = H / 2 + r.next(H / 5);
        for (int y = ty; y < H; ++y)
          for (int x = tx; x < tx + tw; ++x) {
            // Measured from the centre of the rounded top: above that row a texel must lie within
            // half the width of it, below it the stone is a plain slab.
            const int dx = x - tx - tw / 2, dy = y - ty - tw / 2;
            if (y >= ty + tw / 2 || dx * dx + dy * dy <= tw * tw / 4)
              p.set(x, y, first + cyl(x, tx, tw, n));
          }
        p.rect(tx + tw / 2 - 1, ty + tw / 2, 3, 12, first + 2);
        p.rect(tx + tw / 2 - 5, ty + tw / 2 + 3, 11, 3, first + 2);
      }
      break;
    }
    case ac::Mid::arches: {
      const int pw = W / 5;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          // The opening is a half circle above a third of the height and a rectangle below. Its
          // radius is half the width less one pier, so the curve meets the piers' inner edges.
          const int dx = x - W / 2, dy = y - H / 3;
          const bool opening = y > H / 3 ? (x >= pw && x < W - pw)
                                         : (dx * dx + dy * dy < (W / 2 - pw) * (W / 2 - pw));
          if (!opening && y > 6)
            p.set(x, y,
                  first + (x < pw        ? cyl(x, 0, pw, n)
                           : x >= W - pw ? cyl(x, W - pw, pw, n)
                                         : n / 2 + (y % 10 == 0 ? -3 : 0)));
        }
      p.rect(0, 0, W, 6, first + n - 3);
      break;
    }
    case ac::Mid::towers: {
      const int tw = W / 2, x0 = (W - tw) / 2, roof = H / 4;
      for (int y = roof; y < H; ++y)
        for (int x = x0; x < x0 + tw; ++x) p.set(x, y, first + cyl(x, x0, tw, n));
      for (int y = 0; y < roof; ++y) {
        // The roof widens from a point to almost 4 texels beyond the wall on each side at its
        // lowest row, which makes the eaves.
        const int half = (tw / 2 + 4) * y / roof;
        for (int x = W / 2 - half; x < W / 2 + half; ++x)
          p.set(x, y, first + n / 3 + cyl(x, W / 2 - half, 2 * half, n) / 2);
      }
      p.rect(W / 2 - 3, roof + 12, 6, 10, kLight + 12);
      p.rect(W / 2 - 3, roof + 40, 6, 10, kLight + 10);
      break;
    }
  }
}

void draw_near(Pic& p, const ac::Scene& s, Rng& r) {
  const int W = p.w, H = p.h, n = kRampN;
  switch (s.near) {
    case ac::Near::fence:
      for (int x = 2; x < W; x += 12) p.rect(x, 8, 4, H - 8, kNear + 8);
      p.rect(0, 14, W, 3, kNear + 11);
      p.rect(0, 30, W, 3, kNear + 9);
      break;
    case ac::Near::rails:
      p.rect(0, 10, W, 4, kNear + 13);
      // Alternate posts, at x = 3, 19, 35 and so on, are 2 steps lighter.
      for (int x = 3; x < W; x += 8) p.rect(x, 14, 3, H - 14, kNear + 7 + (x % 16 == 3 ? 2 : 0));
      p.rect(0, H - 4, W, 4, kNear + 5);
      break;
    case ac::Near::bushes:
      for (int k = 0; k < 6; ++k) {
        const int rad = 8 + r.next(8), y = H / 2 + r.next(H / 3), x = 8 + r.next(W - 16);
        p.disc(x, y, rad, kNear, n);
      }
      break;
    case ac::Near::rocks:
      for (int k = 0; k < 4; ++k) {
        const int rad = 6 + r.next(8), y = H - 8 - r.next(8), x = 8 + r.next(W - 16);
        p.disc(x, y, rad, kNear, n);
      }
      break;
    case ac::Near::crystals:
      for (int k = 0; k < 5; ++k) {
        const int cx = 6 + r.next(W - 12), ht = 16 + r.next(H - 18), hw = 3 + r.next(4);
        for (int y = H - ht; y < H; ++y) {
          // The half-width grows from 1 at the tip to `hw` at the ground. The left face is 6 steps
          // lighter than the right, and each seventh row is one step lighter to suggest facets.
          const int half = hw * (y - (H - ht)) / ht + 1;
          for (int x = cx - half; x <= cx + half; ++x)
            p.set(x, y, (x < cx ? kNear + 12 : kNear + 6) + (y % 7 == 0));
        }
        p.set(cx, H - ht + 2, kLight + 15);
      }
      break;
    case ac::Near::lamps:
    case ac::Near::torches: {
      const bool lamp = s.near == ac::Near::lamps;
      const int cx = W / 2;
      p.rect(cx - 2, 14, 4, H - 14, kNear + 6);
      p.rect(cx - 5, H - 4, 10, 4, kNear + 4);
      if (lamp) {
        p.rect(cx - 6, 6, 12, 9, kNear + 9);
        p.rect(cx - 4, 8, 8, 6, kLight + 15);
      } else {
        for (int y = 0; y < 14; ++y)
          for (int x = cx - 5; x <= cx + 5; ++x) {
            // `d` grows by 3 for each column off the axis and slowly with height, so the flame is
            // brightest at its foot, 15 on the axis, and falls to 8 at the top. The limit varies
            // with the row, which frays the edge.
            const int d = std::abs(x - cx) * 3 + (14 - y) / 2;
            if (d < 12 + (y % 3)) p.set(x, y, kLight + std::clamp(15 - d, 0, 15));
          }
      }
      break;
    }
  }
}

void draw_sky(Pic& p, const ac::Scene& s, Rng& r) {
  // The row of this tile where the horizon lies; the gradient ends there and lower rows keep its
  // last colour.
  const int H = p.h, horizon = ac::kHorizon - ac::kSkyTop;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < p.w; ++x) {
      const double v = (kSkyN - 1) * std::min(1.0, double(y) / horizon);
      p.set(x, y, kSky + std::clamp(dither(v, x, y), 0, kSkyN - 1));
    }
  if (s.sky == ac::Sky::night)
    for (int i = 0; i < 10; ++i) {
      const int c = kLight + 8 + r.next(8), y = r.next(horizon / 2), x = r.next(p.w);
      p.set(x, y, c);
    }
  // Seams are 6 steps darker than the gradient they cross, held inside the sky ramp. Alternate
  // rows of panels are shifted by half a panel.
  if (s.sky == ac::Sky::indoor)  // panelled wall
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < p.w; ++x)
        if (y % 24 == 0 || (x + (y / 24) * 16) % 32 == 0)
          p.set(x, y, kSky + std::max(0, p.at(x, y) - kSky - 6));
}

void draw_cloud(Pic& p, const ac::Scene& s, Rng& r) {
  // What hangs in the sky depends on the sky's kind; the two special cases return early and leave
  // the drifting cloud for the rest.
  if (s.sky == ac::Sky::indoor) {  // a lamp on a chain
    const int cx = p.w / 2;
    p.rect(cx - 1, 0, 2, 18, kNear + 4);
    for (int y = 18; y < 30; ++y) {
      // The shade flares from 3 texels on each side at row 18 to 11 at row 29; its last four rows
      // are the glowing bulb.
      const int half = 3 + (y - 18) * 3 / 4;
      for (int x = cx - half; x <= cx + half; ++x)
        p.set(x, y, y < 26 ? kNear + 8 + cyl(x, cx - half, 2 * half + 1, 6) : kLight + 15);
    }
    return;
  }
  if (s.sky == ac::Sky::dark) {  // stalactites
    for (int k = 0; k < 7; ++k) {
      const int cx = 6 + r.next(p.w - 12), len = 10 + r.next(p.h - 10), hw = 3 + r.next(4);
      for (int y = 0; y < len; ++y) {
        const int half = hw * (len - y) / len;
        for (int x = cx - half; x <= cx + half; ++x)
          p.set(x, y, kCloud + 3 + cyl(x, cx - half, 2 * half + 1, 10));
      }
    }
    return;
  }
  for (int k = 0; k < 6; ++k) {
    const int rad = 6 + r.next(8), y = p.h / 2 + r.next(6), x = 14 + r.next(p.w - 28);
    p.disc(x, y, rad, kCloud, kRampN);
  }
}

void draw_ground(Pic& p, const ac::Scene& s, Rng& r) {
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      // One draw for each texel, in row order, darkens about a fifth of them; the sine adds faint
      // slanting bands.
      double v = 9 + (r.next(100) < 20 ? -1.5 : 0) + std::sin(x * 0.2 + y * 0.9) * 0.8;
      if (s.sky == ac::Sky::indoor && (x % 32 == 0 || y % 16 == 0)) v -= 4;
      p.set(x, y, kGround + std::clamp(dither(v, x, y), 0, kRampN - 1));
    }
}

// The seed comes from the scene and tile numbers, so a tile looks the same whatever was drawn
// before it, and the A and B versions of a layer differ. Renumbering scenes or tiles changes the
// art.
Pic draw_tile(const ac::Scene& s, int tile, int scene) {
  const ac::TileSize sz = ac::kTileSize[tile];
  Pic p(sz.w, sz.h);
  Rng r{uint32_t(scene * 977 + tile * 131 + 1)};
  switch (tile) {
    case ac::kSkyTile: draw_sky(p, s, r); break;
    case ac::kCloud: draw_cloud(p, s, r); break;
    case ac::kFarA:
    case ac::kFarB: draw_far(p, s, kFar, r); break;
    case ac::kFar2: draw_far(p, s, kFar2, r); break;
    case ac::kMid2: draw_mid(p, s, kMid2, kRampN, r); break;
    case ac::kMidA:
    case ac::kMidB: draw_mid(p, s, kMid, kMidN, r); break;
    case ac::kNearA:
    case ac::kNearB: draw_near(p, s, r); break;
    default: draw_ground(p, s, r); break;
  }
  return p;
}

// First-fit shelf packing into page areas.
struct Area {
  // Columns x0 up to but not including x1, rows 0 up to h, of one page.
  int page, x0, x1, h;
};
struct Shelf {
  // `area` indexes the list of areas, not the pages, and `x` is the next free column.
  int area, y, h, x;
};
struct Place {
  int page, u, v;
};

// Returns a place for each picture in the order they were passed, or an empty list if even one
// does not fit.
std::vector<Place> pack(const std::vector<Pic>& pics, const std::vector<Area>& areas) {
  std::vector<size_t> order(pics.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first, so a shelf already open is high enough for what follows and the width decides.
  // The stable sort keeps equal heights in their first order, which makes the layout repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pics[a].h > pics[b].h; });
  std::vector<Shelf> shelves;
  std::vector<int> used(areas.size(), 0);
  std::vector<Place> out(pics.size());
  for (size_t i : order) {
    const int w = (pics[i].w + 1) & ~1, h = pics[i].h;  // even texels: whole 16-bit units
    bool placed = false;
    for (Shelf& s : shelves) {
      const Area& a = areas[size_t(s.area)];
      if (h <= s.h && s.x + w <= a.x1) {
        out[i] = {a.page, s.x, s.y};
        s.x += w;
        placed = true;
        break;
      }
    }
    // The first area with enough rows left opens a new shelf as tall as this picture.
    for (size_t k = 0; k < areas.size() && !placed; ++k) {
      if (used[k] + h > areas[k].h || areas[k].x0 + w > areas[k].x1) continue;
      shelves.push_back({int(k), used[k], h, areas[k].x0 + w});
      out[i] = {areas[k].page, areas[k].x0, used[k]};
      used[k] += h;
      placed = true;
    }
    if (!placed) return {};
  }
  return out;
}

// Packing by cutting free rectangles: each tile, tallest first, takes the top left of the first
// free rectangle it fits, which leaves the strip to its right (as tall as the tile) and the rest
// below. Tighter than shelves where short tiles fit under the tall ones' neighbours.
std::vector<Place> pack_cut(const std::vector<Pic>& pics, const std::vector<Area>& areas) {
  struct Free {
    int page, x0, y0, x1, y1;
  };
  std::vector<Free> free;
  for (const Area& a : areas) free.push_back({a.page, a.x0, 0, a.x1, a.h});
  std::vector<size_t> order(pics.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pics[a].h > pics[b].h; });
  std::vector<Place> out(pics.size());
  for (size_t i : order) {
    const int w = (pics[i].w + 1) & ~1, h = pics[i].h;
    size_t k = 0;
    while (k < free.size() && (free[k].x1 - free[k].x0 < w || free[k].y1 - free[k].y0 < h)) ++k;
    if (k == free.size()) return {};
    // A copy, because the erase below removes the element it comes from.
    const Free f = free[k];
    out[i] = {f.page, f.x0, f.y0};
    free.erase(free.begin() + std::ptrdiff_t(k));
    // A 64 by 100 tile in a whole page leaves columns 64-256 of rows 0-100 and the full width of
    // rows 100-256. The strip beside it goes first in the list and is tried before the space
    // below. Strips of no width fit nothing and do no harm.
    free.insert(free.begin() + std::ptrdiff_t(k),
                {{f.page, f.x0 + w, f.y0, f.x1, f.y0 + h}, {f.page, f.x0, f.y0 + h, f.x1, f.y1}});
  }
  return out;
}

// Writes the lowest byte first whatever the byte order of the machine that runs it.
void u32le(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// Scenes of the first arena in the table that uses the file; an id no arena uses throws.
std::vector<int> background_file_scenes(int id) {
  for (int n = 0; n < mf::kBackgrounds; ++n)
    if (mf::kBgDatTable[size_t(n)] == id) return ac::file_scenes(ac::arena_scene(n));
  throw std::invalid_argument("no arena loads background file " + std::to_string(id));
}

namespace {
// The scene of the first arena that loads file `id`: its floor is that arena's.
const ac::Scene& floor_scene(int id) {
  for (int n = 0; n < mf::kBackgrounds; ++n)
    if (mf::kBgDatTable[size_t(n)] == id) return ac::kScenes[ac::arena_scene(n)];
  throw std::invalid_argument("no arena loads background file " + std::to_string(id));
}
}  // namespace

std::vector<uint8_t> arena_resident_block(int id, bool floored) {
  const std::vector<int> scenes = background_file_scenes(id);
  std::vector<Pic> pics;
  std::vector<int> palette_of;
  // Tiles of one scene stay together and in tile order, and records are later written in this
  // order, so a tile's record number is scene place * kTiles + tile. `palette_of` and `anchor_y`
  // must grow in step with `pics`.
  for (size_t k = 0; k < scenes.size(); ++k)
    for (int t = 0; t < ac::kTiles; ++t) {
      pics.push_back(draw_tile(ac::kScenes[scenes[k]], t, scenes[k]));
      palette_of.push_back(int(k));
    }
  // The scenes' scenery follows all their tiles (content/scenery_content.h).
  std::vector<int> anchor_y(pics.size(), 0);
  for (size_t k = 0; k < scenes.size(); ++k)
    for (const SceneryImage& im :
         scenery_images(content::scenery::set_of_scene(ac::kScenes[scenes[k]].name))) {
      Pic p(im.width, im.height);
      p.t = im.texels;
      pics.push_back(std::move(p));
      palette_of.push_back(int(k));
      anchor_y.push_back(im.anchor_y);
    }
  mf::ResidentArt art{};
  mf::resident_art(id, art);
  const int pages = art.pages8;
  std::vector<Area> areas;
  // The floor fills the first page and spills 64 texels into the second.
  for (int pg = floored ? 1 : 0; pg < pages; ++pg)
    areas.push_back({pg, pg == 1 && floored ? 64 : 0, 256, 256});
  // Shelves where they serve (every arena's file); a file given fewer pages is cut tighter.
  std::vector<Place> at = pack(pics, areas);
  if (at.empty()) at = pack_cut(pics, areas);
  if (at.empty()) throw std::runtime_error("arena tiles do not fit the background's pages");

  std::vector<uint8_t> block;
  // The header is three words: the page count, a zero, and the offset of the texels, which is
  // unknown here and filled in once the records are written.
  u32le(block, uint32_t(pages));
  u32le(block, 0);
  u32le(block, 0);
  for (size_t i = 0; i < pics.size(); ++i) {
    // Page, column and row share one word. Page 1, column 64, row 0 gives 0x14000 below the bank
    // bits and the set top bit. Columns and rows need 8 bits each, which the 256 limit of the
    // areas ensures.
    const uint32_t osag = 0x80000000u | (uint32_t(mf::kBackgroundBank) << 24) |
                          (uint32_t(at[i].page) << 16) | (uint32_t(at[i].u) << 8) |
                          uint32_t(at[i].v);
    u32le(block, osag);
    // Sizes are stored in one byte each, so a picture must stay below 256 texels either way.
    block.push_back(uint8_t(pics[i].w));
    block.push_back(uint8_t(pics[i].h));
    // Anchors: x 0, y the rows above the point (blocks are placed by their corner).
    for (int k = 0; k < 2; ++k) block.push_back(0);
    block.push_back(uint8_t(anchor_y[i] & 0xFF));
    block.push_back(uint8_t(anchor_y[i] >> 8 & 0xFF));
    block.push_back(uint8_t(palette_of[i]));
    block.push_back(0);
  }
  // Header and records are 12 bytes each, so the size is already a multiple of four; the rounding
  // matters if a record's size ever changes.
  block.resize((block.size() + 3) & ~size_t(3), 0);
  const uint32_t data = uint32_t(block.size());
  for (int i = 0; i < 4; ++i) block[8 + size_t(i)] = uint8_t(data >> (8 * i));
  // A page is 256 rows of 256 bytes. Space no picture covers stays 0, transparent, including the
  // spare column beside one of odd width.
  std::vector<uint8_t> texels(size_t(pages) * 65536, 0);
  for (size_t i = 0; i < pics.size(); ++i)
    for (int y = 0; y < pics[i].h; ++y)
      for (int x = 0; x < pics[i].w; ++x)
        texels[size_t(at[i].page) * 65536 + size_t(at[i].v + y) * 256 + size_t(at[i].u + x)] =
            uint8_t(pics[i].at(x, y));
  block.insert(block.end(), texels.begin(), texels.end());
  return block;
}

// Each palette follows its 16-bit entry count, low byte first, and a count of 0 ends the list. The
// order is that of the scenes, which the palette number in the block's records relies on.
std::vector<uint8_t> arena_palettes(int id) {
  std::vector<uint8_t> out;
  for (int s : background_file_scenes(id)) {
    const std::vector<uint16_t> p = scene_palette(ac::kScenes[s]);
    out.push_back(uint8_t(p.size()));
    out.push_back(uint8_t(p.size() >> 8));
    for (uint16_t c : p) {
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
    }
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint16_t> arena_floor_palette(int id) {
  const ac::Scene& s = floor_scene(id);
  std::vector<uint16_t> p(32, 0);
  // Entry 0 stays 0 and the rest brighten evenly up to 1.2 times the ground colour.
  for (int i = 1; i < 32; ++i) p[size_t(i)] = file_colour(scale(s.ground, 0.3 + 0.9 * i / 31.0));
  return p;
}

std::vector<uint8_t> arena_floor(int id, int rows) {
  const ac::Scene& s = floor_scene(id);
  const bool slabs =
      s.sky == ac::Sky::indoor || s.far == ac::Far::wall || s.mid == ac::Mid::pillars;
  std::vector<uint8_t> out(size_t(mf::kFloorWidth) * size_t(rows));
  Rng r{uint32_t(id * 7 + 3)};
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < mf::kFloorWidth; ++x) {
      // The floor lightens from about step 8 at the first row to nearly 28 at the last, with a
      // quarter of the texels 2 darker. The clamp below starts at 1, so no texel uses entry 0.
      double v = 8 + 20.0 * y / rows + (r.next(100) < 25 ? -2 : 0);
      if (slabs && (x % 48 == 0 || y % 12 == 0)) v -= 7;
      if (!slabs) v += 2 * std::sin(x * 0.09 + y * 0.7);
      out[size_t(y) * mf::kFloorWidth + size_t(x)] = uint8_t(std::clamp(dither(v, x, y), 1, 31));
    }
  return out;
}

}  // namespace vz::tools::datagen
