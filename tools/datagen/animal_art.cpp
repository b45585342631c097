/*
 * Paints animals as side views in palette indices, one still picture per call. A bank's running
 * frame number is split into a slot and a pose, the slot gives the animal, and its kind picks a
 * body plan: four-legged, winged, legless, many-legged or ape-like. The plans paint back to front,
 * limbs on the far side before the body and near ones after it, because a later shape covers an
 * earlier one; reordering calls changes the picture. Sizes are pixels fixed in the code, with y
 * growing downwards, so the canvas size moves a figure but does not scale it. No state or
 * randomness is kept here between calls.
 */
#include "tools/datagen/animal_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "content/look_content.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/projectile_art.h"

namespace vz::tools::datagen {

namespace {

namespace am = vz::content::animals;
namespace lc = vz::content::looks;
using am::Kind;

// Colour roles of the fighter palette: the fur, the markings and the bare parts.
constexpr int kSkin = 0, kCostume = 1, kTrim = 2, kBelt = 3, kHair = 6;

// Holds the canvas by reference, so it must not outlive it, and its methods can be const while
// they still paint. The fields are filled by position: canvas, outline entry, white entry.
struct Brush {
  Canvas& c;
  uint8_t outline, white;
  // Turns a colour role and a shade step into a palette entry. The drawing code uses step 1 for
  // dark, 2 for middle and 3 for light; the bat's wing also takes step 0.
  static uint8_t role(int r, int s) { return uint8_t(lc::role_entry(r, s)); }
  void ellipse(int cx, int cy, int rx, int ry, uint8_t col) const {
    c.ellipse(cx, cy, rx, ry, col);
  }
  // An outlined ellipse: the outline a pixel round it.
  void blob(int cx, int cy, int rx, int ry, uint8_t col) const {
    // The larger ellipse goes down first and the fill covers all of it but the rim. A blob painted
    // over another therefore brings its own edge along, which is what separates a head from the
    // body behind it.
    ellipse(cx, cy, rx + 1, ry + 1, outline);
    ellipse(cx, cy, rx, ry, col);
  }
  // A thick stroke made of discs stamped along the segment. The number of steps is the longer of
  // the two axis distances, so neighbouring centres are at most a pixel apart and leave no gaps:
  // from (0,0) to (6,3) it takes 6 steps and stamps 7 discs. The minimum of 1 avoids a division by
  // zero when both ends coincide.
  void limb(int x0, int y0, int x1, int y1, int r, uint8_t col) const {
    const int n = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    // All outline discs come before all fill discs. In a single pass the outline of each disc
    // would cut into the fill of the one before it.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i <= n; ++i)
        c.disc(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, pass ? r : r + 1,
               pass ? col : outline);
  }
  // The pupil starts at the centre column and extends one pixel to the right, so the eye looks the
  // way the animal faces.
  void eye(int x, int y, int r = 2) const {
    c.disc(x, y, r, white);
    c.rect(x, y - 1, 2, 2, outline);
  }
};
// Offsets of a point `len` pixels away at an angle in degrees; 0.0174533 is one degree in radians.
// As y grows downwards, positive angles turn clockwise on the picture: dy(-90, 40) is -40, which
// is straight up.
int dx(int deg, int len) { return int(std::lround(len * std::cos(deg * 0.0174533))); }
int dy(int deg, int len) { return int(std::lround(len * std::sin(deg * 0.0174533))); }

// What sets one four-legged animal apart from another.
struct Beast {
  // Sizes in pixels as written in beast_of; draw_beast enlarges or shrinks its own copy before it
  // uses them.
  int length, height, legs, head,
      snout;      // body half-length and half-height, leg length, head radius, snout length
  // The stripes, the shell, the mane and the curled horns are what `mark` paints; a beast with
  // another extra shows nothing of it.
  int fur, mark;  // colour roles
  enum Ears : int { no_ears, pointed, round, flaps } ears;
  enum Tail : int { no_tail, thin, bushy, heavy, stub } tail;
  // clang-format off
  enum Extra : int { plain, stripes, mane, rhino_horn, curled_horns, bull_horns, tusks, trunk, shell, white_stripe } extra;
  // clang-format on
};
// The rows are positional: half-length, half-height, legs, head, snout, fur role, mark role, ears,
// tail, extra. A field added in the middle of Beast shifts the values of every row. A kind without
// a row gets the plain default body.
constexpr Beast beast_of(Kind k) {
  switch (k) {
    case Kind::tiger:
      return {20, 10, 16, 8, 5, kCostume, kBelt, Beast::round, Beast::thin, Beast::stripes};
    case Kind::bear:
      return {22, 14, 14, 10, 5, kCostume, kTrim, Beast::round, Beast::stub, Beast::plain};
    case Kind::wolf:
      return {18, 9, 17, 7, 8, kCostume, kTrim, Beast::pointed, Beast::bushy, Beast::plain};
    case Kind::panther:
      return {21, 9, 17, 7, 4, kCostume, kTrim, Beast::pointed, Beast::thin, Beast::plain};
    case Kind::crocodile:
      return {28, 7, 6, 6, 16, kCostume, kTrim, Beast::no_ears, Beast::heavy, Beast::stripes};
    case Kind::boar:
      return {18, 12, 10, 9, 6, kCostume, kHair, Beast::pointed, Beast::thin, Beast::tusks};
    case Kind::rhino:
      return {24, 14, 12, 10, 8, kCostume, kTrim, Beast::round, Beast::thin, Beast::rhino_horn};
    case Kind::ram:
      return {18, 12, 16, 8, 5, kCostume, kTrim, Beast::flaps, Beast::stub, Beast::curled_horns};
    case Kind::lion:
      return {21, 11, 16, 9, 5, kCostume, kHair, Beast::round, Beast::thin, Beast::mane};
    case Kind::bull:
      return {23, 14, 16, 9, 6, kCostume, kTrim, Beast::flaps, Beast::thin, Beast::bull_horns};
    case Kind::skunk:
      return {14, 8, 6, 6, 5, kCostume, kTrim, Beast::round, Beast::bushy, Beast::white_stripe};
    case Kind::turtle:
      return {18, 10, 6, 6, 4, kCostume, kTrim, Beast::no_ears, Beast::stub, Beast::shell};
    case Kind::anteater:
      return {20, 10, 13, 6, 14, kCostume, kTrim, Beast::round, Beast::bushy, Beast::stripes};
    case Kind::elephant:
      return {26, 19, 18, 13, 4, kCostume, kTrim, Beast::flaps, Beast::thin, Beast::trunk};
    default: return {18, 10, 14, 8, 5, kCostume, kTrim, Beast::pointed, Beast::thin, Beast::plain};
  }
}

// A four-legged animal facing right; `f` the frame. Its feet on row `ground`.
void draw_beast(const Brush& b, Kind kind, int f, int cx, int ground) {
  Beast k = beast_of(kind);
  // The test is on the table's length, before scaling, so beasts of 24 or more keep their numbers.
  // With integer division the tiger's 20, 10, 16, 8 and snout 5 become 26, 13, 21, 10 and 6.
  if (k.length < 24) {  // the smaller ones drawn larger: the frame is a fighter's height
    k.length = k.length * 4 / 3, k.height = k.height * 4 / 3, k.legs = k.legs * 4 / 3,
    k.head = k.head * 4 / 3;
    k.snout = k.snout * 4 / 3;
  }
  // Applied after the enlargement: the tiger's 26, 13, 21 and 10 shrink to 17, 8, 10 and 7. The
  // snout keeps its length.
  if (f == am::forming)
    k.length = k.length * 2 / 3, k.height = k.height * 2 / 3, k.legs /= 2, k.head = k.head * 3 / 4;
  const uint8_t fur = Brush::role(k.fur, 2), fur_dark = Brush::role(k.fur, 1),
                fur_light = Brush::role(k.fur, 3);
  const uint8_t mark = Brush::role(k.mark, 1), mark_light = Brush::role(k.mark, 3);
  // The body's centre line, placed so that its lower edge is one leg length above the ground.
  // Nearly everything below is measured from it, so raising it for the leap lifts the whole
  // animal.
  int by = ground - k.legs - k.height;
  if (f == am::leap) by -= 18;
  // The front legs' upper ends and the head rise by the full amount and the body's centre by half
  // of it, while the hind legs stay put; together this tilts the animal without rotating anything.
  const int rear = f == am::attack ? 8 : 0;  // the attack rears its front up
  const int fx = cx + k.length * 3 / 5, bx = cx - k.length * 3 / 5;
  // Legs: far pair darker, drawn first; a step swings them, the leap stretches them out.
  auto leg = [&](int x, int y, int swing, uint8_t col) {
    // In the leap the foot hangs below its own hip, since the body has left the ground; in other
    // frames it stays down however the front is raised, which stretches the front legs in the
    // attack.
    const int foot_y = f == am::leap ? y + k.legs - 2 : ground - 1;
    b.limb(x, y, x + swing, foot_y, std::max(k.legs > 8 ? 3 : 2, k.length / 8), col);
  };
  // The four leg calls pass this with alternating signs, so diagonal pairs swing together: far
  // front with near rear, far rear with near front. The second step negates it and swaps the
  // pairs. In the leap it is 0 and `reach` sends front feet forward and hind feet back.
  const int s = f == am::step_a ? 6 : f == am::step_b ? -6 : 0;
  const int reach = f == am::leap ? 12 : 0;
  if (k.tail != Beast::no_tail) {
    const int tx = cx - k.length, ty = by - (k.tail == Beast::bushy ? k.height : 0);
    switch (k.tail) {
      // The lowest bit of the frame number flicks the tail: its tip is 6 pixels lower in odd
      // frames than in even ones.
      case Beast::thin: b.limb(tx, by, tx - 10, by - 8 + (f & 1) * 6, 1, fur_dark); break;
      case Beast::bushy:
        for (int i = 0; i < 4; ++i)
          b.blob(tx - 3 - i * 2, ty - i * 5, 5 + (kind == Kind::skunk ? 3 : 0), 5, fur);
        if (kind == Kind::skunk) b.c.line(tx - 3, ty + 4, tx - 9, ty - 16, b.white);
        break;
      case Beast::heavy: b.limb(tx, by, tx - 18, ground - 3 - (f & 1) * 3, 3, fur); break;
      default: b.blob(tx, by - 2, 3, 3, fur); break;
    }
  }
  // Far legs go before the body so that it hides their upper ends; the near pair follows the body
  // and its markings and lies over them.
  leg(fx - 3, by - rear, -s + reach, fur_dark);
  leg(bx + 3, by, s - reach, fur_dark);
  // The body, a little raised at the front when it rears.
  b.blob(cx, by - rear / 2, k.length, k.height, fur);
  b.ellipse(cx, by - rear / 2 + k.height / 2, k.length * 3 / 4, k.height / 3, fur_light);
  // Markings that belong to the body. They must precede the near legs and the head, or stripes and
  // shell would run across them.
  switch (k.extra) {
    case Beast::stripes:
      for (int i = -2; i <= 2; ++i)
        b.c.line(cx + i * k.length / 3, by - k.height + 1, cx + i * k.length / 3 + 2, by, mark);
      break;
    case Beast::shell:
      b.blob(cx, by - k.height / 2, k.length, k.height, mark);
      for (int i = -1; i <= 1; ++i)
        b.c.ring(cx + i * k.length / 2, by - k.height / 2, 4, 3, mark_light);
      break;
    case Beast::white_stripe:
      b.c.rect(cx - k.length, by - k.height, 2 * k.length, 3, b.white);
      break;
    default: break;
  }
  leg(fx, by - rear, s + reach, fur);
  leg(bx, by, -s - reach, fur);
  // The head, lowered and thrust forward to attack, mouth open.
  const int hx = cx + k.length + k.head / 2 + (f == am::attack ? 4 : 0);
  // Crocodiles carry the head 4 pixels below the top of the body's ellipse, the others 2 above it.
  // In the attack it goes up by the whole of `rear`, level with the raised front legs.
  const int hy = by - k.height + (f == am::attack ? -rear : 0) - (kind == Kind::crocodile ? -4 : 2);
  // The mane and the hanging ears are painted before the head, which then covers their middle and
  // leaves a rim 5 pixels wide for the mane.
  if (k.extra == Beast::mane) b.blob(hx - 2, hy, k.head + 5, k.head + 5, Brush::role(k.mark, 2));
  if (k.ears == Beast::flaps)
    b.blob(hx - 3, hy + 1, k.head * (kind == Kind::elephant ? 9 : 5) / 8, k.head, fur_dark);
  b.blob(hx, hy, k.head, k.head * 5 / 6, fur);
  if (k.ears == Beast::pointed)
    for (int e : {-3, 2}) b.limb(hx + e, hy - k.head + 2, hx + e - 1, hy - k.head - 4, 1, fur_dark);
  if (k.ears == Beast::round) b.blob(hx - 2, hy - k.head, 2, 2, fur_dark);
  // The open mouth is painted inside this block, on top of the snout, so a beast with a snout
  // length of 0 would show no jaws in the attack.
  if (k.snout) {
    const int sy = hy + (f == am::attack ? 2 : 1);
    b.blob(hx + k.head + k.snout / 2 - 2, sy, k.snout / 2 + 1, std::max(k.head / 3, 2), fur_light);
    b.c.disc(hx + k.head + k.snout - 2, sy - 1, 1, b.outline);  // the nose
    if (f == am::attack)                                        // jaws apart
      b.c.line(hx + 2, sy + 1, hx + k.head + k.snout - 1, sy + 3, b.outline),
          b.c.line(hx + k.head, sy + 2, hx + k.head + 1, sy + 4, b.white);
  }
  b.eye(hx + k.head / 3, hy - k.head / 4, k.head > 8 ? 2 : 1);
  // Second pass over the same field, for the parts that must lie in front of the head and the
  // snout; the body's markings were handled before it.
  switch (k.extra) {
    case Beast::rhino_horn:
      b.limb(hx + k.head + 2, hy - 1, hx + k.head + 6, hy - k.head - 3, 1, b.white);
      break;
    case Beast::curled_horns:
      b.c.ring(hx - 2, hy - 2, k.head - 1, k.head - 4, Brush::role(k.mark, 3));
      break;
    case Beast::bull_horns:
      for (int e : {-2, 3})
        b.limb(hx + e, hy - k.head + 1, hx + e + 6, hy - k.head - 6, 1, b.white);
      break;
    case Beast::tusks: b.limb(hx + k.head + 1, hy + 3, hx + k.head + 5, hy - 2, 1, b.white); break;
    case Beast::trunk: {
      // The trunk hangs to the ground, curls up to trumpet when it rears.
      const int tx = hx + k.head - 2, ty = hy + 2;
      if (f == am::attack) {
        b.limb(tx, ty, tx + 8, ty - 10, 3, fur);
        b.limb(tx + 8, ty - 10, tx + 6, ty - 18, 2, fur);
      } else {
        // The trunk's tip sways 2 pixels with the step (6 / 3) and stops 8 rows above the ground.
        b.limb(tx, ty, tx + 6 + s / 3, ground - 8, 3, fur);
      }
      b.limb(tx - 1, ty + 4, tx + 6, ty + 6, 1, b.white);  // a tusk
      break;
    }
    default: break;
  }
}

// A bird or a bat facing right, wings at the frame's angle.
void draw_flyer(const Brush& b, Kind kind, int f, int cx, int cy) {
  const bool bat = kind == Kind::bat;
  // A bat takes its wings from the same role as its body, a bird from the trim role, so the two
  // have separate colour choices for body and wing.
  const uint8_t body = Brush::role(kCostume, bat ? 1 : 2),
                wing = Brush::role(bat ? kCostume : kTrim, bat ? 0 : 2);
  const uint8_t wing_light = Brush::role(bat ? kCostume : kTrim, 3);
  // The angle is counted from a wing held straight up, and negative values sweep it back. Standing
  // (0) puts the near wing's tip 40 pixels above the shoulder line; -80 in the leap leaves it 7
  // above and well behind.
  const int angle = f == am::forming    ? 70
                    : f == am::standing ? 0
                    : f == am::step_a   ? -55
                    : f == am::step_b   ? 40
                    : f == am::attack   ? -20
                                        : -80;
  const int span = f == am::forming ? 12 : 40;
  for (int side = 0; side < 2; ++side) {
    // The far wing a little shorter and darker: the picture is seen from the side and above.
    const int len = side ? span : span * 3 / 4, a = angle - (side ? 0 : 12);
    const uint8_t col = side ? wing : Brush::role(bat ? kCostume : kTrim, 1);
    // The sideways part is divided by 3 to foreshorten the wing. For the near wing standing, the
    // tip is at cx - 4 - 13 = cx - 17 and cy - 40.
    const int tipx = cx - 4 - len / 3 + dx(a - 90, len) / 3, tipy = cy + dy(a - 90, len);
    // The wing's face: from the shoulder to its edge, from the tip back to the body.
    for (int t = 0; t <= 24; ++t) {
      // The face is a fan of 25 lines from the shoulder to points along the trailing edge. For a
      // bat the edge drops 2 pixels for three lines out of each six, which gives it scallops.
      const int ex = tipx + (cx - 10 - tipx) * t / 24,
                ey = tipy + (cy + 2 - tipy) * t / 24 + (bat ? (t % 6 < 3 ? 2 : 0) : 0);
      b.c.line(cx, cy - 2, ex, ey, col);
    }
    for (int k = 0; k <= 4; ++k) {
      // Ribs (a bat's fingers, a bird's long feathers) from the shoulder to points along the edge.
      const int ex = tipx - k * 4 - (bat ? 0 : k * 2),
                ey = tipy + k * (cy - tipy) / 5 + (bat && k % 2 ? 3 : 0);
      b.limb(cx, cy - 2, ex, ey, bat ? 0 : 1, col);
      b.c.line(cx + 1, cy - 1, ex + 1, ey + 1, k % 2 ? wing_light : col);
    }
  }
  // Painted after both wings so that the shoulders, where all the lines of the fans meet, are
  // hidden. A bat is taller than wide, a bird the reverse.
  b.blob(cx, cy, bat ? 9 : 14, bat ? 12 : 8, body);
  const int hx = cx + (bat ? 7 : 15), hy = cy - (bat ? 11 : 5);
  b.blob(hx, hy, 7, 6, body);
  if (bat) {
    for (int e : {-3, 2}) b.limb(hx + e, hy - 4, hx + e - 1, hy - 10, 1, body);
    b.c.line(hx + 3, hy + 3, hx + 3, hy + 5, b.white);  // a fang
  } else {
    b.limb(hx + 5, hy, hx + 10, hy + 3, 1, Brush::role(kBelt, 3));   // the beak
    b.limb(cx - 10, cy, cx - 20, cy + 2, 2, Brush::role(kTrim, 1));  // the tail's feathers
  }
  b.eye(hx + 2, hy - 1, 1);
  // Talons: tucked, or thrust forward in the dive.
  const int reach = f == am::attack ? 10 : 0;
  for (int k : {-2, 2})
    b.limb(cx + k, cy + 6, cx + k + reach + 2, cy + 13 - reach / 3, 0, Brush::role(kBelt, 2));
}

// A snake or an eel: a chain of discs along a wave, head at its right end.
void draw_serpent(const Brush& b, Kind kind, int f, int ground) {
  const uint8_t body = Brush::role(kCostume, 2), belly = Brush::role(kTrim, 3),
                dark = Brush::role(kCostume, 1);
  // 26 discs, 2 pixels apart, starting at x = 6. The stretched body thus ends at x = 56 whatever
  // the canvas width is, with the head beyond that.
  const int n = 26, r = kind == Kind::eel ? 4 : 3;
  std::vector<std::pair<int, int>> at;
  for (int i = 0; i < n; ++i) {
    int x = 6 + i * 2, y = ground - r - 1;
    const int phase = f == am::step_b ? 90 : 0;
    switch (f) {
      case am::forming:  // coiled
        // Each disc turns 28 degrees on, so the 26 make nearly two turns (25 * 28 = 700), while
        // the radii shrink from 12 by 6 to 4 by 2: a flattened spiral with the head in its middle.
        x = 40 + dx(i * 28, 12 - i / 3), y = ground - 12 + dy(i * 28, 6 - i / 6);
        break;
      case am::attack:
      case am::leap:      // raised and struck forward
        // Discs past the middle rise with the square of their distance `t` along the neck, so the
        // bend starts softly. At the last one, t = 12, the attack lifts the head 36 pixels and
        // moves it 12 forward; the leap gives 48 and 6.
        if (i > n / 2) {  // the neck curving up, the head forward
          const int t = i - n / 2;
          y -= t * t / (f == am::leap ? 3 : 4);
          x += 2 * t - t * t / 8 + (f == am::attack ? t / 2 : 0);
        }
        break;
      default:
        // 30 degrees a disc makes one wave every 12 discs, or 24 pixels. The second step shifts it
        // by a quarter wave, and that is what makes the body seem to crawl.
        y -= int(std::lround(6 * std::sin((i * 30 + phase) * 0.0174533))) +
             (f == am::standing ? 0 : 2);
    }
    at.push_back({x, y});
  }
  // As in limb(), outlines for the whole chain come first, or each disc would cut a dark arc into
  // its neighbour.
  for (const auto& [x, y] : at) b.c.disc(x, y, r + 1, b.outline);
  for (int i = 0; i < n; ++i) {
    b.c.disc(at[size_t(i)].first, at[size_t(i)].second, r, body);
    b.c.rect(at[size_t(i)].first - 1, at[size_t(i)].second + r / 2, 2, 1, belly);
    if (i % 4 == 0) b.c.rect(at[size_t(i)].first, at[size_t(i)].second - r + 1, 2, 2, dark);
  }
  if (kind == Kind::eel)  // the fin along its back
    for (int i = 2; i < n - 3; i += 2)
      b.c.line(at[size_t(i)].first, at[size_t(i)].second - r - 1, at[size_t(i)].first + 1,
               at[size_t(i)].second - r - 3, Brush::role(kTrim, 2));
  // The head follows the last disc, so it lands correctly in the coil, the strike and the wave
  // without a case for each.
  const auto [hx, hy] = at.back();
  b.blob(hx + 3, hy - 1, r + 3, r + 1, body);
  b.eye(hx + 4, hy - 2, 1);
  if (f == am::attack)
    b.c.line(hx + 8, hy, hx + 13, hy + 1, Brush::role(kBelt, 3));  // the tongue or the jaw
}

// A scorpion or a spider: eight legs, its stinging tail over its back.
void draw_crawler(const Brush& b, Kind kind, int f, int cx, int ground) {
  const bool scorpion = kind == Kind::scorpion;
  const uint8_t shell = Brush::role(kCostume, 2), dark = Brush::role(kCostume, 1),
                light = Brush::role(kCostume, 3);
  // The body lies 4 * scale above the ground: 20 pixels, or 12 while forming. The leap raises it
  // 14 more, but the feet are still aimed at the ground row, so the legs lengthen.
  const int scale = f == am::forming ? 3 : 5, by = ground - 4 * scale - (f == am::leap ? 14 : 0);
  // Its legs, the far ones behind its body and the near ones over it.
  auto legs = [&](int side) {
    const int step = f == am::step_a ? 1 : f == am::step_b ? -1 : 0;
    for (int k = 0; k < 4; ++k) {
      // Splayed: the front pairs reach forward, the back pairs back.
      const int lx = cx - 9 + k * 6, splay = (2 * k - 3) * 4 + side * 2,
                swing = (k % 2 ? 4 : -4) * step;
      // Each leg goes up to a knee above the body and then down to a foot as far out again. For
      // the foremost near leg at rest the hip is at cx + 9, the splay 14, the knee at cx + 23 and
      // the foot at cx + 37. Neighbouring legs swing in opposite directions.
      const int kx = lx + splay + swing, ky = by - 3 * scale;
      b.limb(lx, by, kx, ky, 1, side < 0 ? dark : shell);
      b.limb(kx, ky, kx + splay + swing / 2, ground - 1, 1, side < 0 ? dark : shell);
    }
  };
  legs(-1);
  if (scorpion) {
    // The tail: a chain of segments arcing over, the sting brought down and forward to attack.
    const int sting = f == am::attack ? 40 : f == am::step_a ? 10 : 0;
    int px = cx - 14, py = by;
    for (int i = 0; i < 6; ++i) {
      // The angle starts pointing back and gains 30 degrees a segment, so the chain climbs and
      // bends forward. The attack's extra turn grows along the tail: the last segment gets 40 * 5
      // / 6 = 33 more, from 330 to 363 degrees, and dips forward.
      const int a = 180 + 30 * i + sting * i / 6;
      const int nx = px + dx(a, 8), ny = py + dy(a, 8);
      b.blob(nx, ny, 4, 4, i % 2 ? light : shell);
      px = nx, py = ny;
    }
    b.limb(px, py, px + 5, py + 4, 1, Brush::role(kBelt, 3));
    for (int side : {-1, 1}) {  // the pincers
      const int ox = cx + 22, oy = by + side * 4 - (f == am::attack ? 6 : 0);
      b.limb(cx + 10, by, ox, oy, 2, shell);
      b.limb(ox, oy, ox + 7, oy - 4, 2, light);
      b.limb(ox, oy, ox + 7, oy + 3, 1, light);
    }
  }
  b.blob(cx - (scorpion ? 4 : 10), by - (scorpion ? 0 : 6), scorpion ? 14 : 12,
         scale * 2 + (scorpion ? 0 : 2), shell);
  b.blob(cx + 9, by - 1, 7, scale * 2 - 2, dark);
  legs(1);
  for (int e : {6, 9}) b.c.disc(cx + e, by - scale - 1, 1, Brush::role(kBelt, 3));
  if (!scorpion) {
    b.c.line(cx - 12, by - 4, cx - 4, by - 4, light);  // the mark on its back
    if (f == am::attack) b.limb(cx + 13, by + 2, cx + 16, by + 6, 0, b.white);  // fangs
  }
}

// A monkey or a gorilla: knuckles to the ground, arms swinging.
void draw_ape(const Brush& b, Kind kind, int f, int cx, int ground) {
  const bool big = kind == Kind::gorilla;
  // Nearly all lengths of the body are multiples of this, so the gorilla is one and a half times
  // the monkey.
  const int k = big ? 3 : 2;  // size steps
  const uint8_t fur = Brush::role(kHair, 1), fur_mid = Brush::role(kHair, 2),
                face = Brush::role(kSkin, 2);
  // For the gorilla the hip is 24 pixels above the ground, 6 while forming and 54 in the leap. The
  // shoulder, head and torso are all derived from it and follow.
  int hip = ground - 8 * k + (f == am::forming ? 6 * k : 0) - (f == am::leap ? 10 * k : 0);
  const int shoulder_x = cx + 4 * k, shoulder_y = hip - 9 * k;
  const int s = f == am::step_a ? 4 * k : f == am::step_b ? -4 * k : 0;
  if (!big)
    b.limb(cx - 4 * k, hip, cx - 14 * k, hip - 8 * k + (f & 1) * 4, 1, fur);  // the curling tail
  // Two strokes meeting at an elbow halfway between shoulder and hand, pushed `k` forward so the
  // arm bends; the upper one is a pixel thicker.
  auto arm = [&](int swing, bool raised, uint8_t col) {
    const int hx = raised ? shoulder_x + 6 * k : shoulder_x + 3 * k + swing;
    const int hy = raised ? shoulder_y - 10 * k : (f == am::leap ? shoulder_y - 4 * k : ground - 2);
    b.limb(shoulder_x, shoulder_y, (shoulder_x + hx) / 2 + k, (shoulder_y + hy) / 2, k + 1, col);
    b.limb((shoulder_x + hx) / 2 + k, (shoulder_y + hy) / 2, hx, hy, k, col);
  };
  auto leg = [&](int swing, uint8_t col) {
    b.limb(cx - 2 * k, hip, cx - 2 * k + swing, ground - 1, k + 1, col);
  };
  // Arm and leg of one side get opposite signs, as in a walk. Far limbs come before the torso and
  // near ones after it. The attack raises the near arm alone, the leap both.
  arm(-s, f == am::leap, fur);
  leg(s, fur);
  b.blob((cx + shoulder_x) / 2, (hip + shoulder_y) / 2, 6 * k, 7 * k, fur_mid);
  b.ellipse((cx + shoulder_x) / 2 + k, (hip + shoulder_y) / 2 + k, 3 * k, 4 * k, face);
  leg(-s, fur_mid);
  arm(s, f == am::attack || f == am::leap, fur_mid);
  const int hx = shoulder_x + 3 * k, hy = shoulder_y - 4 * k;
  b.blob(hx, hy, 4 * k, 4 * k, fur);
  b.ellipse(hx + k, hy + k, 3 * k, 3 * k - 1, face);
  if (!big) b.blob(hx - 4 * k, hy - k, k + 1, k + 1, face);  // an ear
  b.eye(hx + 2 * k - 1, hy - 1, 1);
  b.c.line(hx + k, hy + 2 * k, hx + 3 * k, hy + 2 * k, f == am::attack ? b.white : b.outline);
}

}  // namespace

// The palette's last entry must be the outline colour and the one before it white, for instance
// 255 and 254 with 256 colours; both are narrowed to a byte. Index 0 is the background. Kind::none
// leaves the canvas blank.
codec::Image animal_picture(Kind kind, int frame, uint32_t w, uint32_t h, unsigned colours) {
  Canvas c{int(w), int(h)};
  c.fill(0);
  const Brush b{c, uint8_t(colours - 1), uint8_t(colours - 2)};
  const int W = int(w), ground = int(h) - 1, cx = W / 2;
  switch (kind) {
    case Kind::eagle:
    case Kind::bat: draw_flyer(b, kind, frame, cx, int(h) / 2); break;
    case Kind::serpent:
    case Kind::eel: draw_serpent(b, kind, frame, ground); break;
    case Kind::scorpion:
    case Kind::spider: draw_crawler(b, kind, frame, cx, ground); break;
    case Kind::monkey:
    case Kind::gorilla: draw_ape(b, kind, frame, cx - 4, ground); break;
    case Kind::skunk:
      // This frame shows the cloud alone, without the skunk: six puffs 60 degrees apart in two
      // alternating shades, then a light one over the middle.
      if (frame == am::leap) {  // the spray's cloud
        for (int k = 0; k < 6; ++k)
          c.disc(cx + dx(k * 60, 7), int(h) / 2 + dy(k * 60, 5), 5, Brush::role(kTrim, 2 + k % 2));
        c.disc(cx, int(h) / 2, 4, Brush::role(kTrim, 3));
        break;
      }
      draw_beast(b, kind, frame, cx, ground);
      break;
    case Kind::anteater:
      // Both frames show a strip with the outstretched snout and tongue in place of the body. In
      // the attack the snout ends at cx + 14 and the tongue at cx + 26.
      if (frame == am::attack ||
          frame == am::leap) {  // the snout reaching out, its tongue flicking
        const int y = ground - 24, len = frame == am::attack ? 34 : 26;
        b.limb(cx - 20, y, cx - 20 + len, y + 4, 2, Brush::role(kCostume, 3));
        c.line(cx - 20 + len, y + 5, cx - 8 + len, y + 8 - (frame == am::leap ? 5 : 0),
               Brush::role(kSkin, 3));
        break;
      }
      draw_beast(b, kind, frame, cx - 8, ground);
      break;
    case Kind::none: break;
    // The body is shifted left of the centre because head and snout lie ahead of it.
    default: draw_beast(b, kind, frame, cx - 6, ground); break;
  }
  return palette_image(c, colours);
}

// Asks about slot 0 alone, the same slot animal_frame() falls back to, so a bank's animals have to
// start there.
bool bank_has_animals(int bank) { return am::fighter_in_slot(bank, 0) >= 0; }

codec::Image animal_frame(int bank, int k, uint32_t w, uint32_t h, unsigned colours) {
  // The quotient is the slot and the remainder the pose: k = kAnimalFrames + 1 is pose 1 of slot
  // 1. `k` must not be negative.
  int ch = am::fighter_in_slot(bank, k / vz::data::manifest::kAnimalFrames);
  if (ch < 0) ch = am::fighter_in_slot(bank, 0);
  const Kind kind = ch < 0 ? Kind::wolf : am::animal_of(ch);
  return animal_picture(kind, k % vz::data::manifest::kAnimalFrames, w, h, colours);
}

}  // namespace vz::tools::datagen
