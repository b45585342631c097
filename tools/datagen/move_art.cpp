/*
 * Draws the pictures of the special moves on an indexed canvas and returns them through
 * palette_image. move_frame turns a bank and frame number into a picture number, with fallbacks,
 * and hands it to move_picture, whose switch either draws the shape in place or calls one of the
 * draw helpers; tongue_grab_frame is a separate way in for the grabbing tongue. The helpers share
 * a Pen, which refers to the caller's canvas and carries the bank's colours. Later strokes cover
 * earlier ones, so the order of calls within a picture matters.
 */
#include "tools/datagen/move_art.h"

#include <cmath>
#include <vector>

#include "content/look_content.h"
#include "content/projectile_content.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/projectile_art.h"

namespace vz::tools::datagen {

namespace {

namespace ma = vz::content::move_art;
namespace lc = vz::content::looks;
namespace zc = vz::content::zaps;
using ma::Pic;

// The pictures here use steps 0 to 3 of a role, the higher ones for the lit parts.
uint8_t shade_of(int role, int s) { return uint8_t(lc::role_entry(role, s)); }

// A pen on the picture: the bank's colours and a few shapes the moves' pictures share.
struct Pen {
  // A reference, so the canvas must outlive the pen, and the const methods below can still draw on
  // it.
  Canvas& c;
  uint8_t outline, white;
  // Holds colour roles, not colours; glow() and core() turn them into palette entries, so one
  // shape serves banks with different looks.
  zc::ZapLook look;

  uint8_t glow(int s) const { return shade_of(look.glow, s); }
  uint8_t core(int s) const { return shade_of(look.core, s); }
  void ellipse(int cx, int cy, int rx, int ry, uint8_t col) const {
    c.ellipse(cx, cy, rx, ry, col);
  }
  // Stamps discs one step apart along the longer axis, which leaves no gaps and gives round ends
  // reaching r past both points. From (0, 0) to (10, 4) there are 11 stamps, the middle one at (5,
  // 2). When both points are the same, the max keeps the division off zero and a single disc is
  // drawn.
  void thick(int x0, int y0, int x1, int y1, int r, uint8_t col) const {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      c.disc(x0 + (x1 - x0) * i / std::max(n, 1), y0 + (y1 - y0) * i / std::max(n, 1), r, col);
  }
  // A point `len` along the direction `deg` (0 right, 90 down) from (x, y).
  static int dx(int deg, int len) { return int(std::lround(len * std::cos(deg * 0.0174533))); }
  // Rows grow downwards, so a positive sine points down. Rounding to nearest keeps opposite
  // directions the same length: 16 along 60 degrees is 8 across and 14 down, and along 240 it is
  // -8 and -14.
  static int dy(int deg, int len) { return int(std::lround(len * std::sin(deg * 0.0174533))); }
  // Spreads n spokes evenly from radius `from` to `to`, leaving the middle free. Five spokes with
  // a turn of 36 lie at 36, 108, 180, 252 and 324 degrees.
  void rays(int cx, int cy, int n, int from, int to, int turn, uint8_t col) const {
    for (int k = 0; k < n; ++k) {
      const int a = turn + k * 360 / n;
      c.line(cx + dx(a, from), cy + dy(a, from), cx + dx(a, to), cy + dy(a, to), col);
    }
  }
  // Nested discs from the dark edge to the bright heart, the inner two moved right and up so the
  // ball looks lit from there. A radius below 6 gets no rays.
  void energy(int cx, int cy, int r, int turn) const {
    c.disc(cx, cy, r + 2, outline);
    c.disc(cx, cy, r + 1, glow(1));
    c.disc(cx, cy, r, glow(2));
    c.disc(cx + 1, cy - 1, r * 2 / 3, core(2));
    c.disc(cx + 2, cy - 2, std::max(r / 3, 1), core(3));
    if (r >= 6) rays(cx, cy, 6, r + 2, r + 5, turn, glow(3));
  }
  // Zero gives the first flash, with rays around a white heart; any other value gives the spent
  // one, a ring with eight sparks inside it.
  void burst(int cx, int cy, int late) const {
    if (!late) {
      rays(cx, cy, 10, 4, 18, 9, glow(3));
      c.disc(cx, cy, 9, glow(2));
      c.disc(cx, cy, 5, core(3));
      c.disc(cx, cy, 2, white);
    } else {
      c.ring(cx, cy, 18, 15, glow(1));
      for (int k = 0; k < 8; ++k)
        c.disc(cx + dx(k * 45 + 20, 11), cy + dy(k * 45 + 20, 10), 2, core(2));
    }
  }
  // A tongue of flame in the bank's glow and core, or with `fire` in the fire inks every fighter
  // palette carries (dark red outside, orange, a yellow heart), whatever the bank's colours.
  void flame(int cx, int bottom, int height, int width, int sway, bool fire = false) const {
    const uint8_t outer = fire ? uint8_t(lc::kFireInk) : glow(2),
                  streak = fire ? uint8_t(lc::kFireInk + 1) : glow(3);
    for (int y = 0; y < height; ++y) {
      // The width shrinks evenly towards the tip, and the 1 added keeps the last rows two pixels
      // wide. A flame 26 wide and 40 high has a half width of 14 at its foot and 1 at its top.
      const int half = width * (height - y) / height / 2 + 1;
      // The product y * (height - y) is 0 at the foot and largest halfway up, so the foot stays
      // put while the middle leans by up to half of sway. With sway 4 and height 40, row 20 moves
      // 1 pixel.
      const int x = cx + sway * y * (height - y) / (height * height / 4 + 1) / 2;
      c.rect(x - half, bottom - y, 2 * half, 1, y % 7 == 0 ? streak : outer);
      const uint8_t heart =
          fire ? uint8_t(lc::kFireInk + (y > height / 2 ? 1 : 2)) : core(y > height / 2 ? 2 : 3);
      // The heart is half as wide as the flame and stops where the tongue gets thin, so the tip
      // keeps the outer colour.
      if (half > 2) c.rect(x - half / 2, bottom - y, half, 1, heart);
    }
  }
};

void draw_rocket(const Pen& p, int cx, int cy, int deg, bool long_flame) {
  // Half the hull's length, measured both ways from the centre: at 0 degrees with cx 40 the hull's
  // axis runs from 26 to 54, and a short flame's from 26 back to 17.
  const int len = 14, tail = long_flame ? 16 : 9;
  const int nx = cx + Pen::dx(deg, len), ny = cy + Pen::dy(deg, len);
  const int bx = cx - Pen::dx(deg, len), by = cy - Pen::dy(deg, len);
  // The flame behind, the fins, the body, the nose.
  p.thick(bx, by, bx - Pen::dx(deg, tail), by - Pen::dy(deg, tail), 2, p.glow(2));
  p.thick(bx, by, bx - Pen::dx(deg, tail * 2 / 3), by - Pen::dy(deg, tail * 2 / 3), 1, p.core(3));
  // The fins stand square to the flight on both sides and go down before the hull, which then
  // covers their roots.
  for (int side : {90, -90})
    p.thick(bx + Pen::dx(deg, 3), by + Pen::dy(deg, 3),
            bx + Pen::dx(deg + side, 6) - Pen::dx(deg, 2),
            by + Pen::dy(deg + side, 6) - Pen::dy(deg, 2), 1, p.outline);
  p.thick(bx, by, nx, ny, 4, p.outline);
  // The same stroke one pixel thinner leaves the outline showing as an edge.
  p.thick(bx, by, nx, ny, 3, shade_of(5, 2));
  // The highlight lies one pixel to the side at deg - 90, which is the upper side when the rocket
  // flies to the right.
  p.thick(bx + Pen::dx(deg - 90, 1), by + Pen::dy(deg - 90, 1), nx + Pen::dx(deg - 90, 1),
          ny + Pen::dy(deg - 90, 1), 1, shade_of(5, 3));
  p.c.disc(nx + Pen::dx(deg, 2), ny + Pen::dy(deg, 2), 3, p.core(2));
  p.c.rect(cx - 1, cy - 1, 3, 3, p.glow(2));  // the band round its middle
}

// Draws nine cords each way inside a frame. `shift` slants the upright cords, their top ends one
// way and their bottom ends the other, so pictures with opposite signs make the net sway.
void draw_net(const Pen& p, int cx, int cy, int rx, int ry, int shift) {
  const uint8_t cord = shade_of(3, 3), dark = shade_of(3, 1);
  for (int k = -4; k <= 4; ++k) {
    // Multiplying before dividing puts the outermost cords on the frame: with rx 10 they lie at 0,
    // 2, 5, 7 and 10 from the middle, where 10 / 4 taken first would end at 8.
    const int x = cx + k * rx / 4, y = cy + k * ry / 4;
    p.c.line(x + shift, cy - ry, x - shift, cy + ry, cord);
    p.c.line(cx - rx, y, cx + rx, y + shift / 2, cord);
  }
  p.c.frame(cx - rx, cy - ry, 2 * rx + 1, 2 * ry + 1, 1, dark);
  for (int k : {-1, 1})
    for (int j : {-1, 1})
      p.c.disc(cx + k * rx, cy + j * ry, 2, p.outline);  // weights at its corners
}

// `turn` is 0 or 1, the first or second picture of the shot in flight; it draws in the dagger's
// side prongs, rolls the stone or brightens the shard.
void draw_shot(const Pen& p, int bank, int cx, int cy, int turn) {
  switch (bank) {
    case 2:  // a three-pronged dagger
      p.thick(cx - 14, cy, cx + 10, cy, 1, shade_of(5, 3));
      p.c.line(cx + 10, cy, cx + 16, cy, p.white);
      p.c.line(cx + 4, cy - 5 + turn, cx + 10, cy - 2, shade_of(5, 3));
      p.c.line(cx + 4, cy + 5 - turn, cx + 10, cy + 2, shade_of(5, 3));
      p.thick(cx - 18, cy, cx - 12, cy, 2, p.glow(1));
      break;
    case 3:  // a spiked stone, tumbling
      p.c.disc(cx, cy, 9, p.outline);
      p.c.disc(cx, cy, 8, shade_of(3, 1));
      p.c.disc(cx - 2, cy - 2, 4, shade_of(3, 2));
      // Half of the 60 degrees between spikes, so the second picture's spikes fall midway between
      // the first's.
      p.rays(cx, cy, 6, 8, 13, turn * 30, p.outline);
      break;
    default:  // a bright shard
      for (int k = 0; k < 3; ++k)
        p.c.line(cx - 18 + k * 4, cy + (k - 1) * 3, cx - 6, cy, p.glow(1));
      for (int y = -6; y <= 6; ++y) {
        // The shard is 12 wide in its middle row and 2 narrower per row away from it; at 6 rows
        // off that is 0, which the max below turns into a single pixel.
        const int half = 12 - 2 * std::abs(y);
        p.c.rect(cx - half / 2 + 2, cy + y, std::max(half, 1), 1,
                 std::abs(y) < 2 ? p.white : p.glow(2 + turn));
      }
      break;
  }
}

// A jagged bolt from the top edge down to the bottom: a dark edge, a glow, a white core; the second look
// forks, the last is the glow's afterimage alone.
void draw_bolt(const Pen& p, int W, int H, Pic pic) {
  // Sideways offsets of the bolt's seven joints, the first being its start. The second row belongs
  // to the forked look; the afterimage uses the first row, so it lies on the path of the plain
  // bolt.
  constexpr int kZig[2][7] = {{0, 7, -3, 8, -6, 4, -1}, {3, -5, 6, -4, 7, -8, 2}};
  const bool fork = pic == Pic::bolt_b, fade = pic == Pic::bolt_fade;
  const int* zig = kZig[fork];
  const int steps = 6, x0 = W / 2 + 4;
  int px = x0 + zig[0], py = 0;
  for (int k = 1; k <= steps; ++k) {
    // Besides its zigzag the bolt drifts 2 pixels left per joint: in the first look joint 1 is at
    // x0 + 7 - 2. The last joint lands on row H - 1, the picture's bottom.
    const int x = x0 + zig[k] - k * 2, y = (H - 1) * k / steps;
    if (fade) {
      p.c.line(px, py, x, y, p.glow(1));
    } else {
      p.thick(px, py, x, y, 3, p.outline);
      p.thick(px, py, x, y, 2, p.glow(3));
      p.c.line(px, py, x, y, p.white);
    }
    // Joint 2 throws its branch to the right and joint 4 to the left, each a thicker piece
    // followed by a thin end.
    if (fork && (k == 2 || k == 4)) {
      const int fx = x + (k == 2 ? 12 : -12), fy = y + 7;
      p.thick(x, y, fx, fy, 1, p.glow(3));
      p.c.line(fx, fy, fx + (k == 2 ? 4 : -4), fy + 6, p.glow(2));
    }
    px = x, py = y;
  }
  if (!fade) p.c.disc(px, py, 3, p.glow(3));  // where it strikes
}

// Zavivar's tongue, in his costume's colours: a fleshy band along row `y` from his mouth (x0) to
// x1, thinning and sagging on its way (a row lower every `sag` squared columns from his mouth),
// with a dark groove along its middle and a rounded end.
constexpr int kTongueRow = 10;
void draw_tongue(const Pen& p, int x0, int x1, int y, int sag = 200) {
  const uint8_t flesh = shade_of(1, 2), light = shade_of(1, 3), groove = shade_of(1, 1);
  // With the default sag of 200 the band is 2 rows lower 20 columns from the mouth.
  auto row = [&](int x) { return y + (x - x0) * (x - x0) / sag; };
  auto half = [&](int x) { return 3 - (x - x0) * 1 / std::max(x1 - x0, 1); };
  // The whole outline goes down before any flesh, because the dark disc at the tip reaches back
  // over the last columns of the band and would blot them out.
  for (int x = x0; x <= x1; ++x) p.c.rect(x, row(x) - half(x) - 1, 1, 2 * half(x) + 3, p.outline);
  p.c.disc(x1, row(x1), half(x1) + 1, p.outline);
  for (int x = x0; x <= x1; ++x) {
    p.c.rect(x, row(x) - half(x), 1, 2 * half(x) + 1, flesh);
    p.c.rect(x, row(x) - half(x), 1, 1, light);
  }
  p.c.disc(x1, row(x1), half(x1), flesh);
  p.c.line(x0, row(x0), x1 - 2, row(x1 - 2), groove);
}

// The tongue stretched out to grab, picture k: from his mouth to its tip by the picture's front
// edge, sagging 4 rows on the way, the tip curling forward and down round what it grabs (an arc
// from its top, a quarter turn when open, two thirds and more when closed).
void draw_tongue_grab(const Pen& p, int W, int k) {
  const int tip = W - 10, r = 7;
  // Holding the mouth at least 2 columns behind the tip keeps len at 2 or more, whatever
  // grab_edge_columns gives.
  const int mouth = std::min(W - ma::grab_edge_columns(k) + ma::kGrabMouthColumns, tip - 2);
  // A divisor of a quarter of len squared makes the drop 4 rows at any length: len 40 gives 1600 /
  // 400, and len 2 gives 4 / 1.
  const int len = tip - mouth, sag = std::max(1, len * len / 4);
  draw_tongue(p, mouth, tip, ma::kGrabRow, sag);
  // Repeats draw_tongue's drop at the tip and goes r further down, so the top of the arc meets the
  // tongue's end. Both must change together.
  const int cx = tip, cy = ma::kGrabRow + len * len / sag + r;
  const int turn = k < ma::kGrabOpen ? 90 : 250;
  // Steps of 6 degrees at radius 7 are under a pixel apart, so the discs join into a band. The
  // outline takes a pass of its own, since each later dark disc would cut into flesh already
  // drawn.
  for (int a = -90; a <= -90 + turn; a += 6)
    p.c.disc(cx + Pen::dx(a, r), cy + Pen::dy(a, r), 3, p.outline);
  for (int a = -90; a <= -90 + turn; a += 6)
    p.c.disc(cx + Pen::dx(a, r), cy + Pen::dy(a, r), 2, shade_of(1, 2));
  p.c.disc(cx + Pen::dx(-90 + turn, r), cy + Pen::dy(-90 + turn, r), 1, shade_of(1, 3));
}

// The flurry's whirlwind, picture k of 2: a funnel of spinning bands in the move's colours, wide
// at the top and narrow at the foot, with fists of air whirled round it; the second picture a
// third of a turn on, so the two played in turn whirl.
void draw_whirl(const Pen& p, int W, int H, int k) {
  // The second picture is turned by 60 degrees, half the 120 between the blows, so its blows fall
  // midway between the first picture's.
  const int cx = W / 2, bands = 6, turn = k * 60;
  for (int b = 0; b < bands; ++b) {
    const int y = H - 4 - b * (H - 8) / bands;
    // The bands widen from the foot up, from a radius of 6 by 1 to one of 21 by 5.
    const int rx = 6 + b * 3, ry = std::max(1, rx / 4);
    const int sway = Pen::dx(turn + b * 40, 2);
    for (int a = 0; a < 360; a += 8) {
      const int x = cx + sway + Pen::dx(a + turn + b * 25, rx), yy = y + Pen::dy(a + turn, ry);
      // The half of a band with a positive sine counts as the near side and takes the lighter
      // glow; there every third disc also gets a bright dot.
      const bool front = std::sin((a + turn + b * 25) * 0.0174533) > 0;
      p.c.disc(x, yy, 1, front ? p.glow(3) : p.glow(1));
      if (front && a % 24 == 0) p.c.rect(x, yy, 1, 1, p.core(3));
    }
  }
  // The blows whirled round it: short streaks ending in a bright knot.
  for (int j = 0; j < 3; ++j) {
    const int a = turn + j * 120, r = W / 3;
    const int y = H / 2 + Pen::dy(a, H / 6);
    const int x0 = cx + Pen::dx(a, r), x1 = cx + Pen::dx(a + 35, r);
    p.c.line(x0, y, x1, y + 1, p.glow(2));
    p.c.disc(x1, y + 1, 2, p.outline);
    p.c.disc(x1, y + 1, 1, p.core(3));
  }
  p.c.disc(cx, H - 5, 1, p.white);
}

}  // namespace

codec::Image move_picture(int bank, Pic pic, uint32_t w, uint32_t h, unsigned colours) {
  Canvas c{int(w), int(h)};
  c.fill(0);
  // The last palette entry is the outline and the one before it the white, so `colours` may be at
  // most 256 for both to fit a byte.
  const Pen p{c, uint8_t(colours - 1), uint8_t(colours - 2), zc::zap_look(bank)};
  const int W = int(w), H = int(h), cx = W / 2, cy = H / 2;
  // The number of the picture, used to count from the start of a run such as orb_form_1 or
  // rocket_0. Those runs must stay unbroken and in order in Pic.
  const int pi = int(pic);
  switch (pic) {
    case Pic::blast_small: p.energy(cx, cy, 4, 0); break;
    case Pic::blast_mid: p.energy(cx, cy, 8, 15); break;
    case Pic::blast_big: p.energy(cx, cy, 12, 30); break;
    case Pic::blast_a:
    case Pic::blast_b: {
      const bool b = pic == Pic::blast_b;
      for (int k = 0; k < 3; ++k)
        c.line(cx - 22, cy - 6 + 6 * k, cx - 8, cy - 3 + 3 * k, p.glow(b ? 2 : 1));
      // The second picture's ball is one pixel smaller with its rays turned by 20 degrees, so the
      // two played in turn pulse.
      p.energy(cx + 4, cy, 11 - b, b ? 20 : 0);
      break;
    }
    case Pic::blast_burst_a:
    case Pic::orb_burst_a:
    case Pic::shot_hit_a: p.burst(cx, cy, 0); break;
    case Pic::blast_burst_b:
    case Pic::orb_burst_b:
    case Pic::shot_hit_b: p.burst(cx, cy, 1); break;
    case Pic::puddle_lay:
    case Pic::puddle_a:
    case Pic::puddle_b:
    case Pic::puddle_dry: {
      const int rx = pic == Pic::puddle_lay ? 10 : pic == Pic::puddle_dry ? 14 : 21, y = H - 8;
      if (pic == Pic::puddle_dry) {
        // The dried puddle breaks into five blots, the odd ones a row lower; k & 1 is 1 for -1 as
        // well.
        for (int k = -2; k <= 2; ++k) p.ellipse(cx + k * 8, y + (k & 1), 3, 2, p.glow(1));
        break;
      }
      p.ellipse(cx, y, rx + 1, 5, p.outline);
      p.ellipse(cx, y, rx, 4, p.glow(1));
      p.ellipse(cx - 2, y - 1, rx * 2 / 3, 2, p.glow(2));
      if (pic != Pic::puddle_lay) {
        // The ripple is a light ellipse with a darker one inside it, and widens from 6 to 12
        // between the two pictures.
        const int r = pic == Pic::puddle_a ? 6 : 12;
        p.ellipse(cx + 3, y, r, 2, p.glow(3));
        p.ellipse(cx + 3, y, r - 2, 1, p.glow(1));
      }
      break;
    }
    case Pic::grenade_a:
    case Pic::grenade_b: {
      const int tilt = pic == Pic::grenade_a ? 0 : 45;
      // The body lies along tilt + 90, upright at tilt 0, as a thick stroke of 5 to either side of
      // the centre. The ring goes 12 out at its upper end.
      p.thick(cx - Pen::dx(tilt + 90, 5), cy - Pen::dy(tilt + 90, 5), cx + Pen::dx(tilt + 90, 5),
              cy + Pen::dy(tilt + 90, 5), 7, p.outline);
      p.thick(cx - Pen::dx(tilt + 90, 5), cy - Pen::dy(tilt + 90, 5), cx + Pen::dx(tilt + 90, 5),
              cy + Pen::dy(tilt + 90, 5), 6, shade_of(3, 1));
      for (int k = -1; k <= 1; ++k)
        c.line(cx + Pen::dx(tilt, 6) + Pen::dx(tilt + 90, 4 * k),
               cy + Pen::dy(tilt, 6) + Pen::dy(tilt + 90, 4 * k),
               cx - Pen::dx(tilt, 6) + Pen::dx(tilt + 90, 4 * k),
               cy - Pen::dy(tilt, 6) + Pen::dy(tilt + 90, 4 * k), shade_of(3, 0));
      const int tx = cx - Pen::dx(tilt + 90, 12), ty = cy - Pen::dy(tilt + 90, 12);
      c.ring(tx, ty, 3, 1, shade_of(5, 3));
      c.disc(tx + 2, ty - 3, 2, p.glow(3));
      break;
    }
    case Pic::column_base_a:
    case Pic::column_base_b: {
      const bool b = pic == Pic::column_base_b;
      p.ellipse(cx, H - 4, 20, 4, p.glow(1));
      for (int k = -2; k <= 2; ++k)
        p.flame(cx + 8 * k, H - 4, b ? 10 + 3 * (k & 1) : 16 - 4 * (k & 1), 8, k);
      break;
    }
    case Pic::flame_a:
    case Pic::flame_b: {
      const int sway = pic == Pic::flame_a ? 4 : -4;
      p.flame(cx, H - 1, H - 1, 26, sway, true);
      p.flame(cx - 9, H - 1, H * 2 / 3, 12, -sway, true);
      p.flame(cx + 9, H - 1, H * 3 / 4, 12, sway, true);
      break;
    }
    case Pic::skull_a:
    case Pic::skull_b: {
      // A skull trailing fire: the jaw drops on the second frame.
      const bool b = pic == Pic::skull_b;
      p.flame(cx - 10, cy + 6, 14, 10, b ? 3 : -3);
      for (int k = 0; k < 3; ++k)
        c.line(cx - 22, cy - 4 + 4 * k, cx - 8, cy - 2 + 2 * k, p.glow(k == 1 ? 3 : 2));
      c.disc(cx + 2, cy - 2, 10, p.outline);
      c.disc(cx + 2, cy - 2, 9, shade_of(0, 3));
      c.rect(cx - 3, cy + 5, 11, 5 + b, p.outline);
      c.rect(cx - 2, cy + 5, 9, 4 + b, shade_of(0, 3));
      for (int k = 0; k < 3; ++k) c.rect(cx - 1 + 3 * k, cy + 6 + b, 1, 3, p.outline);  // teeth
      c.disc(cx - 1, cy - 3, 3, p.outline);
      c.disc(cx + 6, cy - 3, 3, p.outline);
      c.disc(cx - 1, cy - 3, 1, p.glow(3));
      c.disc(cx + 6, cy - 3, 1, p.glow(3));
      c.rect(cx + 2, cy + 1, 2, 3, p.outline);
      break;
    }
    case Pic::marker_a:
    case Pic::marker_b: {
      const int turn = pic == Pic::marker_a ? 0 : 45;
      c.ring(cx, cy, 14, 12, p.glow(3));
      c.ring(cx, cy, 7, 6, p.glow(2));
      p.rays(cx, cy, 4, 9, 18, turn, p.white);
      c.disc(cx, cy, 1, p.core(3));
      break;
    }
    case Pic::net_a: draw_net(p, cx, cy, 10, 8, 2); break;
    case Pic::net_b: draw_net(p, cx, cy, 18, 14, -2); break;
    case Pic::net_held_a: draw_net(p, cx, cy, 20, 18, 3); break;
    case Pic::net_held_b: draw_net(p, cx, cy + 1, 20, 17, -3); break;
    case Pic::net_fall_a: draw_net(p, cx, cy + 8, 20, 10, 4); break;
    case Pic::net_fall_b: draw_net(p, cx, H - 6, 22, 4, 6); break;
    case Pic::bomb_a:
    case Pic::bomb_b: {
      const bool b = pic == Pic::bomb_b;
      c.disc(cx, cy + 3, 11, p.outline);
      c.disc(cx, cy + 3, 10, shade_of(3, 0));
      c.disc(cx - 4, cy - 1, 3, shade_of(3, 2));
      c.rect(cx - 3, cy - 9, 6, 4, shade_of(5, 2));
      c.line(cx, cy - 9, cx + 5, cy - 15, shade_of(3, 3));
      p.rays(cx + 5, cy - 16, 5, 1, b ? 5 : 3, b ? 36 : 0, p.glow(3));
      break;
    }
    case Pic::hat_a:
    case Pic::hat_b: {
      const bool b = pic == Pic::hat_b;
      const uint8_t felt = shade_of(1, 1), band = shade_of(2, 2);
      p.ellipse(cx, cy + 4, 20, b ? 6 : 3, p.outline);
      p.ellipse(cx, cy + 4, 19, b ? 5 : 2, felt);
      c.rect(cx - 9, cy - 8, 18, 12, p.outline);
      c.rect(cx - 8, cy - 7, 16, 11, felt);
      c.rect(cx - 8, cy, 16, 3, band);
      // The blade sewn into its brim catches the light.
      c.line(cx - 20 + (b ? 8 : 0), cy + 4, cx - 12 + (b ? 8 : 0), cy + 4, p.white);
      break;
    }
    case Pic::hat_trail_a:
    case Pic::hat_trail_b: {
      const int n = pic == Pic::hat_trail_a ? 5 : 3;
      // The smears grow towards the right, and the second picture keeps the three smallest, at the
      // left end.
      for (int k = 0; k < n; ++k)
        p.ellipse(cx - 16 + 8 * k, cy + 4, 3 + k, 1 + k / 2, shade_of(1, k < 2 ? 0 : 1));
      break;
    }
    case Pic::shot_a:
    case Pic::shot_b: draw_shot(p, bank, cx + 4, cy, pic == Pic::shot_b); break;
    case Pic::ice_block: {
      const uint8_t ice = p.glow(2), hi = p.white, dark = p.glow(1);
      c.rect(cx - 14, 4, 28, H - 8, p.outline);
      c.rect(cx - 13, 5, 26, H - 10, ice);
      c.rect(cx - 13, 5, 26, 5, hi);
      c.line(cx - 8, 12, cx - 2, H - 8, dark);
      c.line(cx + 6, 14, cx + 10, 24, hi);
      break;
    }
    case Pic::ice_shatter_a:
    case Pic::ice_shatter_b: {
      const int spread = pic == Pic::ice_shatter_a ? 8 : 16;
      for (int k = 0; k < 7; ++k) {
        // Seven pieces 51 degrees apart nearly close the circle. They fly out from 8 to 16 pixels,
        // with two thirds of that in height, 5 and then 10 rows.
        const int x = cx + Pen::dx(k * 51 + 10, spread),
                  y = cy + Pen::dy(k * 51 + 10, spread * 2 / 3);
        c.rect(x - 3, y - 2, 6 - k % 2, 5, p.outline);
        c.rect(x - 2, y - 1, 4 - k % 2, 3, k % 3 ? p.glow(2) : p.white);
      }
      break;
    }
    case Pic::glob_a:
    case Pic::glob_b: {
      const bool b = pic == Pic::glob_b;
      const uint8_t slime = shade_of(1, 2), hi = shade_of(1, 3);
      // The trailing drops have radii 3, 2 and 1, and go down first so that the glob covers the
      // front of the trail.
      for (int k = 1; k <= 3; ++k) c.disc(cx - 4 - 6 * k, cy + (b ? k : -k) / 2, 4 - k, slime);
      p.ellipse(cx, cy, b ? 9 : 8, b ? 6 : 7, p.outline);
      p.ellipse(cx, cy, b ? 8 : 7, b ? 5 : 6, slime);
      c.disc(cx + 2, cy - 2, 2, hi);
      break;
    }
    case Pic::glob_splash_a:
    case Pic::glob_splash_b: {
      const int r = pic == Pic::glob_splash_a ? 8 : 15;
      for (int k = 0; k < 9; ++k)
        c.disc(cx + Pen::dx(k * 40, r), cy + Pen::dy(k * 40, r * 3 / 4), 2 + k % 2, shade_of(1, 2));
      if (r < 10) p.ellipse(cx, cy, 5, 4, shade_of(1, 3));
      break;
    }
    case Pic::fan_a:
    case Pic::fan_b: {
      const int turn = pic == Pic::fan_a ? 0 : 180;
      // The -90 centres the 160 degree spread on straight up, and a turn of 180 on straight down.
      // Strokes 4 degrees apart alternate two glows as pleats; the ribs drawn afterwards reach one
      // pixel further.
      for (int a = -80; a <= 80; a += 4)
        p.c.line(cx, cy, cx + Pen::dx(turn + a - 90, 17), cy + Pen::dy(turn + a - 90, 17),
                 (a / 4) % 2 ? p.glow(2) : p.glow(3));
      for (int a = -80; a <= 80; a += 20)
        p.c.line(cx, cy, cx + Pen::dx(turn + a - 90, 18), cy + Pen::dy(turn + a - 90, 18),
                 p.outline);
      c.disc(cx, cy, 2, p.outline);
      break;
    }
    case Pic::boomerang_a:
    case Pic::boomerang_b: {
      const int turn = pic == Pic::boomerang_a ? 0 : 90;
      for (int side : {-60, 60}) {
        p.thick(cx, cy, cx + Pen::dx(turn + side, 16), cy + Pen::dy(turn + side, 16), 3, p.outline);
        p.thick(cx, cy, cx + Pen::dx(turn + side, 15), cy + Pen::dy(turn + side, 15), 2,
                shade_of(3, 2));
      }
      c.disc(cx, cy, 2, p.glow(3));
      break;
    }
    case Pic::orb_form_1:
    case Pic::orb_form_2:
    case Pic::orb_form_3:
    case Pic::orb_form_4: {
      const int step = pi - int(Pic::orb_form_1);  // 0 .. 3: the sparks gather into the ball
      // The sparks close in at 18, 14, 10 and 6 pixels. The ball starts at the second step with
      // radius 3, then 5 and 7, and by the last its outline covers the sparks.
      const int r = 18 - 4 * step;
      for (int k = 0; k < 8; ++k)
        c.disc(cx + Pen::dx(k * 45 + 15 * step, r), cy + Pen::dy(k * 45 + 15 * step, r),
               1 + step / 2, p.glow(3));
      if (step) p.energy(cx, cy, 2 * step + 1, 10 * step);
      break;
    }
    case Pic::orb_a:
    case Pic::orb_b: {
      const bool b = pic == Pic::orb_b;
      p.flame(cx - 6, cy, 12, 8, b ? 2 : -2);
      p.thick(cx - 20, cy, cx - 4, cy, b ? 3 : 2, p.glow(1));
      p.energy(cx + 4, cy, 9, b ? 25 : 0);
      break;
    }
    case Pic::blade_a:
    case Pic::blade_b: {
      const bool b = pic == Pic::blade_b;
      // Angles 200 to 340 pass over the top of a circle, since 270 points up. The blocks at
      // multiples of 20 degrees are dark and notch the edge.
      for (int a = 200; a <= 340; a += 2) {
        const int x = cx + Pen::dx(a, 16), y = H - 6 + Pen::dy(a, 16);
        c.rect(x - 1, y, 3, 3, a % 20 ? p.glow(2) : p.outline);
      }
      c.line(cx - 14, H - 7, cx + 14, H - 7, p.white);
      for (int k = 0; k < 4; ++k) c.disc(cx - 18 - 5 * k, H - 4 - ((k + b) % 2) * 3, 1, p.glow(3));
      break;
    }
    case Pic::whirl_a:
    case Pic::whirl_b: draw_whirl(p, W, H, pi - int(Pic::whirl_a)); break;
    case Pic::bolt_a:
    case Pic::bolt_b:
    case Pic::bolt_fade: draw_bolt(p, W, H, pic); break;
    case Pic::tongue_a: draw_tongue(p, 8, 28, kTongueRow); break;
    case Pic::tongue_b: draw_tongue(p, 8, W - 4, kTongueRow); break;
    default:
      // Takes in both runs of eight rockets; a picture number that matches nothing here leaves the
      // canvas clear.
      if (pic >= Pic::rocket_0 && pic <= Pic::rocket_long_7) {
        const bool long_flame = pic >= Pic::rocket_long_0;
        const int k = pi - int(long_flame ? Pic::rocket_long_0 : Pic::rocket_0);
        // Steep, steeper than level, shallow, level: rising for the first four, then falling.
        constexpr int kClimb[4] = {80, 58, 30, 6};
        // A negative angle climbs, as rows grow downwards: rocket 1 flies at -58 degrees and
        // rocket 5 at 58.
        draw_rocket(p, cx, cy, k < 4 ? -kClimb[k] : kClimb[k - 4], long_flame);
      }
      break;
  }
  return palette_image(c, colours);
}

codec::Image tongue_grab_frame(int bank, int k, uint32_t w, uint32_t h, unsigned colours) {
  Canvas c{int(w), int(h)};
  c.fill(0);
  draw_tongue_grab(Pen{c, uint8_t(colours - 1), uint8_t(colours - 2), zc::zap_look(bank)}, int(w),
                   k);
  return palette_image(c, colours);
}

// A negative answer from pic_at means no picture for that frame. The bank's first picture then
// stands in, and a bank without one falls back to the first projectile frame.
codec::Image move_frame(int bank, int k, uint32_t w, uint32_t h, unsigned colours) {
  const int pic = ma::pic_at(bank, k);
  if (pic >= 0) return move_picture(bank, Pic(pic), w, h, colours);
  const int first = ma::pic_at(bank, 0);
  if (first >= 0) return move_picture(bank, Pic(first), w, h, colours);
  return projectile_frame(bank, 0, w, h, colours);
}

}  // namespace vz::tools::datagen
