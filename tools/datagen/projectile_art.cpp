/*
 * Paints a projectile's two flight frames and two burst frames as palette indices and turns the
 * canvas into an image. projectile_frame looks up the bank's shape and colour roles, clears the
 * canvas and passes it to draw_flight or draw_burst; palette_image then copies the pixels out.
 * Shapes are layered from back to front, so reordering the calls would bury the bright core under
 * the glow.
 */
#include "tools/datagen/projectile_art.h"

#include <cmath>
#include <vector>

#include "content/look_content.h"
#include "content/projectile_content.h"
#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {

namespace {

namespace zc = vz::content::zaps;
namespace lc = vz::content::looks;

// Palette entry of a role's shade (0 shadow .. 3 light).
uint8_t shade(int role, int s) { return uint8_t(lc::role_entry(role, s)); }

// A flight frame: the projectile centred at (cx, cy) facing right, `pulse` 0 or 1.
void draw_flight(Canvas& c, const zc::ZapLook& look, int cx, int cy, int pulse) {
  const uint8_t glow_dim = shade(look.glow, 1), glow = shade(look.glow, 2),
                glow_hi = shade(look.glow, 3);
  const uint8_t core = shade(look.core, 2), core_hi = shade(look.core, 3);
  switch (look.shape) {
    case zc::Shape::ball:
      // The tail is painted first and the ball over it. With pulse 1 the ball's three larger discs
      // shrink by a pixel while the tail's discs move 2 and 1 pixels closer, so alternating the
      // two frames makes it throb.
      c.disc(cx - 20 + 2 * pulse, cy, 3, glow_dim);
      c.disc(cx - 13 + pulse, cy, 5, glow);
      c.disc(cx, cy, 14 - pulse, glow_dim);
      c.disc(cx, cy, 11 - pulse, glow);
      c.disc(cx + 1, cy, 7 - pulse, core);
      c.disc(cx + 2, cy - 1, 3, core_hi);
      break;
    case zc::Shape::bolt:
      c.rect(cx - 22, cy - 4, 34, 8, glow_dim);
      c.rect(cx - 18, cy - 2, 30, 4, glow);
      for (int k = 0; k < 5; ++k) {
        // Five zigzags of 7 pixels run from cx - 20 to cx + 15, and pulse flips the way each one
        // points.
        const int x = cx - 20 + 7 * k, up = ((k + pulse) % 2) ? -6 : 6;
        c.line(x, cy, x + 4, cy + up, glow_hi);
        c.line(x + 4, cy + up, x + 7, cy, glow_hi);
      }
      c.disc(cx + 12, cy, 6, core);
      c.disc(cx + 12, cy, 3, core_hi);
      break;
    case zc::Shape::star: {
      c.disc(cx, cy, 6, glow);
      // Four arms look the same after a quarter turn, so an eighth of a turn gives the two frames
      // their greatest difference.
      const double turn = pulse ? 0.785398 : 0.0;
      for (int k = 0; k < 4; ++k) {
        const double a = turn + k * 1.570796;
        const int x = cx + int(std::lround(15 * std::cos(a))),
                  y = cy + int(std::lround(15 * std::sin(a)));
        for (int w = -2; w <= 2; ++w) c.line(cx + w, cy - w, x, y, glow_hi);
      }
      c.disc(cx, cy, 3, core_hi);
      break;
    }
    case zc::Shape::flame:
      for (int k = 0; k < 3; ++k) {
        // Pulse 0 draws the outer tongues in to 6 rows from the centre line and pulse 1 spreads
        // them to 10, while the middle one stays on it.
        const int y = cy - 8 + 8 * k + (pulse ? 2 : -2) * (k - 1);
        c.line(cx - 4, cy, cx - 22 + 3 * ((k + pulse) % 2), y, glow);
        c.line(cx - 4, cy + 1, cx - 18, y + 1, glow_dim);
      }
      c.disc(cx, cy, 12 - pulse, glow_dim);
      c.disc(cx + 1, cy, 9 - pulse, glow);
      c.disc(cx + 2, cy, 6, core);
      c.disc(cx + 3, cy - 1, 3, core_hi);
      break;
  }
}

// A burst frame: `late` 0 the flash, 1 the ring it leaves.
void draw_burst(Canvas& c, const zc::ZapLook& look, int cx, int cy, int late) {
  const uint8_t glow_dim = shade(look.glow, 1), glow = shade(look.glow, 2),
                core_hi = shade(look.core, 3);
  if (!late) {
    for (int k = 0; k < 8; ++k) {
      const double a = k * 0.785398;
      c.line(cx, cy, cx + int(std::lround(19 * std::cos(a))),
             cy + int(std::lround(17 * std::sin(a))), glow);
    }
    c.disc(cx, cy, 10, glow_dim);
    c.disc(cx, cy, 7, shade(look.core, 2));
    c.disc(cx, cy, 4, core_hi);
    return;
  }
  c.ring(cx, cy, 18, 14, glow_dim);
  c.ring(cx, cy, 13, 11, glow);
  for (int k = 0; k < 6; ++k) {
    const double a = 0.5 + k * 1.047198;
    c.disc(cx + int(std::lround(9 * std::cos(a))), cy + int(std::lround(8 * std::sin(a))), 2,
           core_hi);
  }
}

}  // namespace

codec::Image projectile_frame(int bank, int index, uint32_t w, uint32_t h, unsigned colours) {
  Canvas c{int(w), int(h)};
  c.fill(0);
  const zc::ZapLook look = zc::zap_look(bank);
  // Flight frames sit an eighth of the width ahead of the middle, leaving room for the tail: w =
  // 64 gives column 40, and the ball's tail reaches back 23 from there. Bursts use the plain
  // middle.
  const int cx = int(w) / 2 + int(w) / 8, cy = int(h) / 2;
  switch (zc::Frame(index % vz::data::manifest::kZapFrames)) {
    case zc::Frame::fly_a: draw_flight(c, look, cx, cy, 0); break;
    case zc::Frame::fly_b: draw_flight(c, look, cx, cy, 1); break;
    case zc::Frame::burst_a: draw_burst(c, look, int(w) / 2, cy, 0); break;
    case zc::Frame::burst_b: draw_burst(c, look, int(w) / 2, cy, 1); break;
  }
  return palette_image(c, colours);
}

codec::Image palette_image(const Canvas& c, unsigned colours) {
  const int w = c.width(), h = c.height();
  std::vector<uint8_t> t(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = c.at(x, y);
      // An index the palette lacks falls back to entry 0, the background: with 16 colours, 15 is
      // kept and 16 becomes 0.
      t[size_t(y) * size_t(w) + size_t(x)] = v < colours ? v : 0;
    }
  return codec::make_image(uint32_t(w), uint32_t(h), t);
}

}  // namespace vz::tools::datagen
