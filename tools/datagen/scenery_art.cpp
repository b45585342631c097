/*
 * Paints the stage scenery in code and delivers it as palette-indexed texels together with a
 * matching 15-bit palette. scenery_images walks the strips of a set, strip_images gives each frame
 * a fresh Pen, and draw picks the painting code by the strip's Pic. Painting deals in Ink values
 * alone; strip_images shifts them to start at kSceneryFirstColour, and put_scenery_colours stores
 * the colours at that same offset, so the two must stay in step. Later shapes cover earlier ones,
 * which makes the order of calls inside a picture matter.
 */
#include "tools/datagen/scenery_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {
namespace {

namespace sc = content::scenery;
using sc::Pic;

// Scenery palette entries.
// clang-format off
enum Ink : uint8_t {
  // Each value is an index into kRgb below, so both lists must keep the same order: kRed is 7, and
  // kRgb[7] is 0xE02818. Inserting an ink in one list alone would recolour everything after it.
  kClear, kBlack, kDarkGrey, kGrey, kLightGrey, kWhite, kDarkRed, kRed, kOrange, kYellow,
  kPaleYellow, kDarkBrown, kBrown, kTan, kDarkGreen, kGreen, kLightGreen, kDarkBlue, kBlue,
  kLightBlue, kCyan, kPurple, kMagenta, kPink, kSkin, kSteel, kDarkSteel, kGold, kTeal, kNavy,
  kViolet, kCream,
};
// clang-format on
constexpr std::array<uint32_t, kSceneryColours> kRgb = {
    0x000000, 0x101018, 0x404048, 0x808088, 0xB8B8C0, 0xF8F8F8, 0x801010, 0xE02818,
    0xF88820, 0xF8E030, 0xF8F0A0, 0x4A2C14, 0x885428, 0xC89860, 0x1C4818, 0x38902C,
    0x88D060, 0x182060, 0x3060D0, 0x80B8F0, 0x50E0F0, 0x6A2890, 0xD040C0, 0xF0A0C0,
    0xE8B890, 0x7888A0, 0x384050, 0xE0B030, 0x208878, 0x101838, 0xC890F8, 0xF0E8D0};

constexpr double kPi = 3.14159265358979;

// A picture being drawn: the canvas plus a few shapes the canvas lacks.
struct Pen {
  Canvas c;
  Pen(int w, int h) : c(w, h) {}
  // Sweeps a square brush of t by t pixels along the line by drawing it once for each offset. An
  // odd t is centred (3 covers -1 to 1); an even t leans up and left (2 covers -1 to 0).
  void thick(int x0, int y0, int x1, int y1, int t, uint8_t ink) {
    for (int dy = -(t / 2); dy <= (t - 1) / 2; ++dy)
      for (int dx = -(t / 2); dx <= (t - 1) / 2; ++dx)
        c.line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, ink);
  }
  // An ellipse filled, centred, radii rx, ry.
  void oval(int cx, int cy, int rx, int ry, uint8_t ink) {
    for (int y = -ry; y <= ry; ++y) {
      // The half width of each row comes from the ellipse equation. With rx = 7 and ry = 3 the
      // middle row is 15 wide, the row two away 11, and the last row a single pixel. A zero ry
      // would divide by zero, so it is drawn as one full-width row.
      const double f = ry ? 1.0 - double(y * y) / double(ry * ry) : 1.0;
      const int hw = int(std::lround(rx * std::sqrt(std::max(0.0, f))));
      c.rect(cx - hw, cy + y, 2 * hw + 1, 1, ink);
    }
  }
  // A flame of height h standing on (cx, base), leaning by `lean`: red outside, yellow core.
  void flame(int cx, int base, int w, int h, int lean) {
    const uint8_t inks[3] = {kRed, kOrange, kYellow};
    // Three layers at full, two thirds and one third size share one base, so the smaller and
    // hotter ones show inside the larger: w = 18 gives widths based on 18, 12 and 6.
    for (int k = 0; k < 3; ++k) {
      const int ww = w * (3 - k) / 3, hh = h * (3 - k) / 3;
      for (int y = 0; y < hh; ++y) {
        const double t = double(y) / std::max(1, hh);
        const int half = int(std::lround(ww / 2.0 * std::sin(kPi * (0.25 + 0.75 * (1.0 - t)))));
        // The square keeps the foot in place and pushes the lean into the upper rows: halfway up,
        // a lean of 4 has moved the flame by just 1.
        const int x = cx + int(std::lround(lean * t * t));
        c.rect(x - half, base - 1 - y, 2 * half + 1, 1, inks[k]);
      }
    }
  }
  // A star-shaped rotating blade (saws, wheels): `teeth` points around a hub.
  void teeth(int cx, int cy, int r, int n, double turn, uint8_t ink) {
    for (int i = 0; i < n; ++i) {
      // The points are evenly spaced, so turning by 2 * kPi / n gives the same picture again. The
      // wheel and the saws rely on this to loop.
      const double a = turn + 2 * kPi * i / n;
      thick(cx, cy, cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a))),
            2, ink);
    }
  }
};

int wobble(int f, int frames, int amp) {
  // One full sine wave over `frames` frames, starting at 0 and staying within amp either way. With
  // 8 frames and amp 5, frame 1 gives 4, frame 2 gives 5 and frame 6 gives -5. Since it repeats,
  // callers may pass f + 1 or more to get the same motion at another phase.
  return int(std::lround(amp * std::sin(2 * kPi * f / std::max(1, frames))));
}

void bird(Pen& p, int f, uint8_t body, uint8_t wing) {
  const int W = p.c.width(), H = p.c.height();
  const int lift[4] = {-6, -1, 4, -1};  // wings up, level, down, level
  const int cy = H / 2 + 1;
  p.oval(W / 2, cy, 7, 3, body);
  p.c.disc(W / 2 + 7, cy - 2, 2, body);
  p.c.rect(W / 2 + 9, cy - 2, 2, 1, kOrange);  // beak
  // The wing's root stays on the body while its tip follows lift, where negative is up. The second
  // wing takes the same beat one row higher, so the two remain distinct.
  p.thick(W / 2 - 2, cy - 1, W / 2 - 9, cy + lift[f % 4], 2, wing);
  p.thick(W / 2 + 2, cy - 1, W / 2 - 4, cy + lift[f % 4] - 1, 2, wing);
  p.c.line(W / 2 - 7, cy, W / 2 - 11, cy - 1, body);  // tail
}

void walker(Pen& p, int f, uint8_t cloth, uint8_t trim) {
  const int W = p.c.width();
  // The stride takes 8 frames whatever the strip's length. The legs get opposite signs of swing
  // and the arm moves against the brown leg, as in a natural walk: at f = 2 that leg is 5 ahead
  // and the arm 5 behind.
  const int swing = wobble(f, 8, 5);
  // These are absolute rows, not scaled to the picture's height. The bob lifts everything but the
  // feet by one row on odd frames, so the soles stay on the ground.
  const int hip = 30, foot = 47, bob = (f % 4 == 1 || f % 4 == 3) ? 1 : 0;
  p.thick(W / 2, hip - bob, W / 2 + swing, foot, 3, kDarkBrown);
  p.thick(W / 2, hip - bob, W / 2 - swing, foot, 3, kBlack);
  p.c.rect(W / 2 - 5, 12 - bob, 11, 20, cloth);
  p.c.rect(W / 2 - 5, 26 - bob, 11, 2, trim);
  p.thick(W / 2, 14 - bob, W / 2 - swing, 27 - bob, 2, cloth);
  p.c.disc(W / 2, 7 - bob, 5, kSkin);
  p.c.rect(W / 2 - 5, 2 - bob, 11, 3, trim);
  p.c.rect(W / 2 + 2, 6 - bob, 2, 2, kBlack);  // eye, facing right
}

void train_piece(Pen& p, int piece, bool lit) {
  const int W = p.c.width(), H = p.c.height();
  // The shell, outline and red stripe are common to all pieces and go down first; the branches
  // then paint windows, nose or door over them.
  p.c.rect(0, 8, W, H - 20, kSteel);
  p.c.frame(0, 8, W, H - 20, 1, kBlack);
  p.c.rect(0, 12, W, 3, kRed);
  const uint8_t glass = lit ? kPaleYellow : kNavy;
  if (piece == 0) {  // the nose: a sloped front and a headlight
    p.c.rect(0, 8, 10, H - 20, kDarkSteel);
    p.c.disc(4, H - 22, 3, lit ? kYellow : kDarkGrey);
    p.c.rect(14, 18, 12, 14, glass);
    p.c.rect(30, 18, 12, 14, glass);
  } else if (piece == 1) {
    p.c.rect(4, 18, 16, 14, glass);
    p.c.rect(26, 18, 16, 14, glass);
  } else {
    p.c.rect(6, 18, 12, 14, glass);
    p.c.rect(24, 18, 10, 26, kDarkSteel);  // the door
    p.c.rect(W - 6, 10, 6, H - 24, kDarkSteel);
  }
  // Wheels are 24 apart from column 8, so a 48-wide piece has them at 8 and 32. They are painted
  // last to overlap the shell's lower edge.
  for (int x = 8; x < W; x += 24) p.c.disc(x, H - 8, 5, kBlack), p.c.disc(x, H - 8, 2, kGrey);
}

void train_car(Pen& p, int kind) {
  const int W = p.c.width(), H = p.c.height();
  const uint8_t bodies[4] = {kDarkRed, kBrown, kDarkGreen, kDarkSteel};
  const uint8_t body = bodies[kind % 4];
  if (kind == 3) {  // a tanker: a rounded tank on a frame
    p.oval(W / 2, H / 2, W / 2 - 4, H / 3, body);
    p.c.rect(W / 2 - 4, 4, 8, 6, kDarkGrey);
  } else if (kind == 0) {  // the engine: a boiler, a cab and a chimney
    p.c.rect(4, 14, W - 30, 20, body);
    p.c.rect(W - 26, 6, 24, 28, kDarkRed);
    p.c.rect(W - 22, 10, 16, 10, kPaleYellow);
    p.c.rect(10, 2, 8, 12, kBlack);
    p.c.disc(4, 24, 3, kYellow);
  } else {
    // The two box-shaped cars share this shell: kind 2 gets a row of windows, the other a pair of
    // crossed braces.
    p.c.rect(2, 6, W - 4, 28, body);
    p.c.frame(2, 6, W - 4, 28, 1, kBlack);
    if (kind == 2)
      for (int x = 8; x < W - 14; x += 16) p.c.rect(x, 12, 10, 8, kPaleYellow);
    else
      p.c.line(2, 6, W - 3, 33, kDarkBrown), p.c.line(2, 33, W - 3, 6, kDarkBrown);
  }
  p.c.rect(0, 34, W, 3, kBlack);
  // Wheel positions are measured from both ends, which keeps the two pairs symmetrical at whatever
  // width the car has.
  for (int x : {12, 28, W - 28, W - 12})
    p.c.disc(x, H - 7, 6, kBlack), p.c.disc(x, H - 7, 2, kGrey);
}

// Paints frame f of a picture, with f from 0 to frames - 1; frames must be at least 1 because
// several cases divide by it. For moving pictures f is time, but for others, such as the tombs,
// train pieces, clouds and shaft, it selects a variant.
void draw(Pen& p, Pic pic, int f, int frames) {
  Canvas& c = p.c;
  const int W = c.width(), H = c.height();
  switch (pic) {
    case Pic::campfire:
      p.thick(3, H - 3, W - 4, H - 6, 3, kBrown);
      p.thick(3, H - 6, W - 4, H - 3, 3, kDarkBrown);
      p.flame(W / 2, H - 5, 16 + wobble(f, frames, 2), 20 + wobble(f + 1, frames, 5),
              wobble(f, frames, 3));
      break;
    case Pic::hellfire:
      // The tongues take their height and lean at different phases of the same wave, so they don't
      // rise and sway as one. The tallest is painted last, in front.
      p.flame(W / 2 - 6, H, 18, 28 + wobble(f, frames, 6), wobble(f + 2, frames, 4));
      p.flame(W / 2 + 6, H, 18, 34 + wobble(f + 3, frames, 8), wobble(f, frames, 5));
      p.flame(W / 2, H, 22, 40 + wobble(f + 1, frames, 6), wobble(f + 4, frames, 3));
      break;
    case Pic::water_a:
    case Pic::water_b:
    case Pic::water_c:
    case Pic::water_d: {
      // Indexes deep by distance from water_a, so the four water pictures must stay consecutive in
      // Pic.
      const int k = int(pic) - int(Pic::water_a);
      const uint8_t deep[4] = {kBlue, kTeal, kDarkBlue, kBlue};
      c.rect(0, 0, W, H, deep[k]);
      for (int x = 0; x < W; ++x) {
        // Crests are 32 pixels apart and shift 8 a frame, so the wave is back where it began after
        // 4 frames. Rounding keeps y between 1 and 7, and 5 * k sets the four variants out of
        // phase.
        const int y = 4 + int(std::lround(2.5 * std::sin(2 * kPi * (x + 8 * f + 5 * k) / 32.0)));
        c.rect(x, y, 1, 2, kLightBlue);
        if ((x + 3 * f) % 16 == 0) c.rect(x, y - 1, 3, 1, kWhite);
        c.rect(x, y + 7, 1, 1, kCyan);
      }
      break;
    }
    case Pic::soul_orb: {
      c.disc(W / 2, H / 2, 10, kPurple);
      c.disc(W / 2, H / 2, 6 + (f % 3 == 0 ? 1 : 0), kViolet);
      c.disc(W / 2 - 2, H / 2 - 2, 2, kWhite);
      // The two sparks sit on opposite sides of the orb and go round once in the run, so the last
      // frame leads back into the first.
      const double a = 2 * kPi * f / frames;
      c.disc(W / 2 + int(std::lround(13 * std::cos(a))), H / 2 + int(std::lround(13 * std::sin(a))),
             2, kCyan);
      c.disc(W / 2 - int(std::lround(13 * std::cos(a))), H / 2 - int(std::lround(13 * std::sin(a))),
             1, kWhite);
      break;
    }
    case Pic::ghost: {
      // Rises out of the ground and fades: small at the start and the end of its run.
      const int rise = std::min(f, frames - 1 - f);
      // The size grows by one a frame from either end and stops at 10. In a run of 20 frames, f =
      // 0 gives 2, f = 8 gives 10 and f = 19 gives 2 again. Below 3, which is the first and last
      // frame alone, there is no room for a face and a spot on the ground is drawn.
      const int size = std::min(10, 2 + rise);
      const int cy = H - 6 - f;
      if (size < 3) {
        c.disc(W / 2, H - 3, size, kLightGrey);
        break;
      }
      c.disc(W / 2, cy - size, size, kWhite);
      c.rect(W / 2 - size, cy - size, 2 * size + 1, size + 2, kWhite);
      // Stepping by 3 alternates odd and even x, so neighbouring tatters hang at different
      // heights, and adding f swaps them each frame to make the hem flutter.
      for (int x = -size; x <= size; x += 3)
        c.rect(W / 2 + x, cy + 2 + ((x + f) & 1), 2, 2, kWhite);
      c.rect(W / 2 - size / 2 - 1, cy - size - 1, 2, 3, kBlack);
      c.rect(W / 2 + size / 2, cy - size - 1, 2, 3, kBlack);
      c.disc(W / 2, cy - size / 2 + 1, std::max(1, size / 4), kDarkGrey);
      break;
    }
    case Pic::tomb_a:
    case Pic::tomb_b:
    case Pic::tomb_c: {
      // Here f is the stone's state, not time: odd states are darker, and the higher ones add
      // damage on top.
      const uint8_t stone = f % 2 ? kGrey : kLightGrey;
      c.rect(2, H - 4, W - 4, 4, kDarkBrown);
      if (pic == Pic::tomb_a) {
        c.rect(6, 12, W - 12, H - 16, stone);
        c.disc(W / 2, 12, W / 2 - 6, stone);
        c.centred_text(W / 2, 16, "RIP", 1, kDarkGrey);
      } else if (pic == Pic::tomb_b) {
        c.rect(W / 2 - 3, 4, 7, H - 8, stone);
        c.rect(W / 2 - 11, 12, 23, 6, stone);
      } else {
        for (int y = 4; y < H - 4; ++y) {
          // Widens the stone evenly towards the ground: with H = 40 the half width goes from 3 at
          // row 4 to 10 at row 35.
          const int half = 3 + (y - 4) * 8 / (H - 8);
          c.rect(W / 2 - half, y, 2 * half + 1, 1, stone);
        }
      }
      if (f >= 2) c.line(W / 2 - 4, 20, W / 2 + 2, 28, kDarkGrey);  // a crack
      if (f == 3) c.rect(4, H - 8, 10, 4, kDarkGreen);              // moss
      break;
    }
    case Pic::bird_a: bird(p, f, kBlack, kDarkGrey); break;
    case Pic::bird_b: bird(p, f, kBrown, kDarkBrown); break;
    case Pic::bird_c: bird(p, f, kWhite, kLightGrey); break;
    case Pic::pigeon_a: bird(p, f, kGrey, kDarkGrey); break;
    case Pic::pigeon_b: bird(p, f, kSteel, kDarkSteel); break;
    case Pic::pigeon_c: bird(p, f, kLightGrey, kGrey); break;
    case Pic::lantern:
    case Pic::street_lamp: {
      const bool street = pic == Pic::street_lamp;
      // The post is H tall but starts below the top, so it runs past the picture's foot and
      // depends on the canvas clipping it.
      c.rect(W / 2 - 1, street ? 8 : 10, 3, H, street ? kDarkSteel : kDarkBrown);
      // Frames 3 and 7 dip to orange amid the steady alternation of the two yellows, which reads
      // as an irregular flicker.
      const uint8_t glow = (f == 3 || f == 7) ? kOrange : (f % 2 ? kYellow : kPaleYellow);
      if (street) {
        c.rect(W / 2 - 6, 2, 13, 3, kDarkSteel);
        c.rect(W / 2 - 4, 5, 9, 4, glow);
      } else {
        c.rect(W / 2 - 4, 2, 9, 9, kBlack);
        c.rect(W / 2 - 3, 3, 7, 7, glow);
      }
      break;
    }
    case Pic::neon: {
      c.rect(0, 0, W, H, kNavy);
      c.frame(0, 0, W, H, 2, f % 3 == 2 ? kPink : kMagenta);
      const int lit = f % frames;
      const char* letters[3] = {"B", "A", "R"};
      for (int i = 0; i < 3; ++i) {
        // The letters light one after another: B at frame 0, B and A at 1, all three from 2 on.
        // Unlit ones stay visible in purple.
        const bool on = lit >= 3 || i <= lit;
        c.centred_text(10 + 14 * i, 6, letters[i], 1, on ? kPink : kPurple);
      }
      break;
    }
    case Pic::beacon:
      c.rect(W / 2 - 2, H - 4, 5, 4, kDarkGrey);
      // The radius follows the distance to the nearer end of the run: 8 frames give 2, 3, 4, 5, 5,
      // 4, 3, 2.
      c.disc(W / 2, H / 2, 2 + (f < frames / 2 ? f : frames - 1 - f), kRed);
      c.disc(W / 2, H / 2, 1, f == frames / 2 ? kWhite : kOrange);
      break;
    case Pic::candle:
      // Its flame is placed 5 across and 12 up from it: the wick stands under the flame.
      c.rect(W / 2, 3, 5, H - 7, kCream);
      c.rect(W / 2 - 3, H - 4, 11, 4, kGold);
      c.rect(W / 2 + 2, 0, 1, 3, kBlack);
      break;
    case Pic::candle_flame: p.flame(W / 2, H, 6, 8 + (f % 2) * 2, wobble(f, frames, 2)); break;
    case Pic::torch:
      p.thick(W / 2, H - 1, W / 2, 14, 3, kBrown);
      c.rect(W / 2 - 3, 13, 7, 4, kDarkGrey);
      p.flame(W / 2, 14, 12, 12 + wobble(f, frames, 2), wobble(f + 1, frames, 3));
      break;
    case Pic::chimney:
      // The smoke shares its place: the chimney fills the lower part, the smoke the upper.
      c.rect(6, 22, W - 12, H - 22, kDarkRed);
      // Bricks of 7 by 5 on a grid of 8 by 6 leave one pixel of the darker red as mortar. Odd
      // courses shift by half a brick: row 24 starts at column 6, row 30 at column 10.
      for (int y = 24; y < H; y += 6)
        for (int x = 6 + ((y / 6) % 2) * 4; x < W - 6; x += 8) c.rect(x, y, 7, 5, kRed);
      c.rect(4, 18, W - 8, 6, kDarkGrey);
      break;
    case Pic::antenna:
      c.line(W / 2, 4, W / 2, H - 1, kDarkGrey);
      c.line(W / 2 - 5, 9, W / 2 + 5, 9, kDarkGrey);
      c.line(W / 2 - 3, 13, W / 2 + 3, 13, kDarkGrey);
      if (f < 3) c.disc(W / 2, 3, f == 1 ? 3 : 2, kRed);
      break;
    case Pic::smoke:
      for (int k = 0; k < 4; ++k) {
        // Four puffs run through one life cycle, each two frames further on than the last. With 8
        // frames, a puff goes from row 16 and radius 3 at age 0 to row 6 and radius 6 at age 7,
        // then starts again at the bottom. The last two ages are lighter, as if thinning out.
        const int age = (f + 2 * k) % frames;
        const int y = 16 - age * 12 / frames;
        const int r = 3 + age / 2;
        c.disc(W / 2 + wobble(age, frames, 5), y, r, age > frames - 3 ? kLightGrey : kGrey);
      }
      break;
    case Pic::platform_lamp:
      c.rect(W / 2, 0, 1, 4, kDarkGrey);
      c.rect(2, 4, W - 4, 5, kDarkSteel);
      c.rect(4, 9, W - 8, 4, kPaleYellow);
      break;
    case Pic::car_lit: train_piece(p, f, true); break;
    case Pic::car_dark: train_piece(p, f, false); break;
    case Pic::train_car: train_car(p, f); break;
    case Pic::ceiling_row:
    case Pic::ceiling_left:
    case Pic::ceiling_right: {
      c.rect(0, 0, W, H, kDarkGrey);
      for (int y = 0; y < H; y += 8)
        for (int x = ((y / 8) % 2) * 8; x < W; x += 16) c.frame(x, y, 16, 8, 1, kGrey);
      if (pic != Pic::ceiling_row) {
        // The broken edge of the hole: jagged on the side that faces it.
        const bool left = pic == Pic::ceiling_left;
        for (int y = 0; y < H; ++y) {
          // The bite is 2 to 18 pixels deep: 8, give or take 6 from the sine, plus 0 to 4. It is
          // painted in kClear over finished bricks, so it has to come after them.
          const int bite = 8 + int(std::lround(6 * std::sin(y * 0.9))) + (y % 5);
          if (left)
            c.rect(W - bite, y, bite, 1, kClear);
          else
            c.rect(0, y, bite, 1, kClear);
        }
      }
      break;
    }
    case Pic::banner: {
      c.rect(1, 0, 2, H, kDarkBrown);
      for (int x = 3; x < W; ++x) {
        // The phase moves back by one full wave over the run, so the ripple travels away from the
        // pole and loops. It swings up to 3 rows either way, which is why the cloth hangs from row
        // 3.
        const int dy =
            int(std::lround(2.5 * std::sin(2 * kPi * (x - 3) / 14.0 - 2 * kPi * f / frames)));
        c.rect(x, 3 + dy, 1, H - 14, (x / 4) % 2 ? kRed : kDarkRed);
        c.rect(x, 3 + dy + (H - 14) / 2, 1, 3, kGold);
      }
      break;
    }
    case Pic::overseer:
      // Nothing here depends on f; the figure is built from back to front, throne, robe, head,
      // then crown and eyes.
      c.rect(4, 20, W - 8, H - 20, kDarkRed);  // the throne
      c.rect(8, 4, W - 16, 20, kDarkRed);
      c.frame(4, 4, W - 8, H - 4, 2, kGold);
      c.rect(W / 2 - 8, 24, 17, 24, kPurple);  // robed body
      c.disc(W / 2, 18, 6, kSkin);
      c.rect(W / 2 - 6, 9, 13, 4, kGold);  // the crown
      for (int x = -6; x <= 6; x += 4) c.rect(W / 2 + x, 6, 2, 3, kGold);
      c.rect(W / 2 - 3, 17, 2, 2, kBlack);
      c.rect(W / 2 + 2, 17, 2, 2, kBlack);
      break;
    case Pic::crowd:
      for (int i = 0; i < 6; ++i) {
        // Each spectator cycles through arms down, one arm up with a hop, and both arms up. Adding
        // i puts neighbours at different stages, so the crowd ripples instead of moving as one.
        const int x = 5 + i * 11, up = (i + f) % 3;
        const uint8_t shirt = std::array<uint8_t, 4>{kBlue, kRed, kGreen, kOrange}[size_t(i % 4)];
        c.rect(x - 4, 18, 9, H - 18, shirt);
        c.disc(x, 13 - (up == 1 ? 2 : 0), 4, kSkin);
        if (up != 0) p.thick(x + 4, 19, x + 6, 6 - up, 2, kSkin);
        if (up == 2) p.thick(x - 4, 19, x - 6, 8, 2, kSkin);
      }
      break;
    case Pic::eyes: {
      // Shut, opening, open and looking about, blinking, shutting.
      const int open = f < 3 ? f : f > frames - 4 ? frames - 1 - f : (f == 10 ? 0 : 3);
      const int look = f >= 5 && f < 9 ? -2 : f >= 11 && f < 15 ? 2 : 0;
      for (int cx : {W / 2 - 7, W / 2 + 7}) {
        if (open == 0) {
          c.rect(cx - 4, H / 2, 9, 1, kYellow);
          continue;
        }
        p.oval(cx, H / 2, 5, open + 1, kYellow);
        c.rect(cx - 1 + look, H / 2 - open, 2, 2 * open + 1, kBlack);
      }
      break;
    }
    case Pic::float_lantern: {
      const uint8_t glow = f == 0 ? kOrange : (f % 2 ? kYellow : kOrange);
      c.rect(W / 2, 0, 1, 4, kDarkGrey);
      p.oval(W / 2, 12, 6, 8, kRed);
      p.oval(W / 2, 12, 3, 6, glow);
      c.rect(W / 2 - 4, 3, 9, 2, kBlack);
      c.rect(W / 2 - 4, 20, 9, 2, kBlack);
      break;
    }
    case Pic::pillar:
      c.rect(3, 4, W - 6, H - 8, kLightGrey);
      c.rect(1, 0, W - 2, 4, kGrey);
      c.rect(1, H - 4, W - 2, 4, kGrey);
      for (int x = 5; x < W - 4; x += 3) c.rect(x, 5, 1, H - 10, kGrey);
      break;
    case Pic::crystal: {
      for (int y = 0; y < H; ++y) {
        // The upper 8 rows widen to the shoulder and the rest narrow to a point: with H = 28 the
        // half width is 4 at row 7, 5 at row 8 and 0 at row 27. The division is reached from row 8
        // on, so H - 8 is above zero there.
        const int half = y < 8 ? y * 5 / 8 : (H - y) * 5 / (H - 8);
        c.rect(W / 2 - half, y, 2 * half + 1, 1, kViolet);
        if (half > 1) c.rect(W / 2 - half, y, 1, 1, kPurple);
      }
      const int sy = 3 + f * (H - 6) / frames;
      c.rect(W / 2 - 1, sy, 3, 1, kWhite);
      c.rect(W / 2, sy - 1, 1, 3, kWhite);
      break;
    }
    case Pic::flash: {
      // A bolt of light that flares and fades.
      const int r = f < 3 ? 8 + 10 * f : 28 - 6 * (f - 3);
      c.disc(W / 2, H / 2, r / 2, f < 4 ? kWhite : kPaleYellow);
      for (int i = 0; i < 8; ++i) {
        const double a = kPi * i / 4 + f * 0.2;
        p.thick(W / 2, H / 2, W / 2 + int(r * std::cos(a)), H / 2 + int(r * std::sin(a)), 2,
                f < 4 ? kPaleYellow : kYellow);
      }
      break;
    }
    case Pic::walker_a: walker(p, f, kBrown, kTan); break;
    case Pic::walker_b: walker(p, f, kBlue, kGold); break;
    case Pic::cloud_a:
    case Pic::cloud_b: {
      // Four pieces of one long cloud bank, each a little different.
      const int base = H - 6;
      for (int k = 0; k < 4; ++k) {
        // Mixing f and k deals the same four radii in a different order: piece 0 has 8, 10, 12, 14
        // and piece 1 has 14, 8, 10, 12.
        const int x = 6 + k * (W - 12) / 3, r = 8 + ((f * 3 + k * 5) % 4) * 2;
        c.disc(x, base - r / 2, r, kWhite);
      }
      // The flat base spans the full width, so pieces set side by side join without a gap.
      c.rect(0, base - 2, W, 6, kWhite);
      c.rect(0, base + 4, W, 2, kLightBlue);
      break;
    }
    case Pic::balloon: {
      p.oval(W / 2, 14, 13, 14, kRed);
      for (int x = -9; x <= 9; x += 6) c.rect(W / 2 + x, 2, 2, 24, kYellow);
      c.line(W / 2 - 8, 26, W / 2 - 4, 32, kDarkBrown);
      c.line(W / 2 + 8, 26, W / 2 + 4, 32, kDarkBrown);
      c.rect(W / 2 - 5, 32, 11, 7, kBrown);
      // Frame 0 has the burner off; after that the flame's height cycles through 4, 6 and 2.
      if (f > 0) p.flame(W / 2, 31, 4, 2 + (f % 3) * 2, 0);
      break;
    }
    case Pic::waterfall:
      c.rect(0, 0, W, H, kBlue);
      // Each column starts its streaks 1 to 16 rows above the picture, so one is already entering
      // at the top. Streaks move down 9 rows a frame and repeat every 16, and x * 7 staggers the
      // columns.
      for (int x = 1; x < W; x += 4)
        for (int y = (x * 7 + 9 * f) % 16 - 16; y < H; y += 16) c.rect(x, y, 2, 8, kLightBlue);
      c.rect(0, H - 6, W, 6, kWhite);
      break;
    case Pic::wheel: {
      // The run covers an eighth of a turn, exactly one step between the 8 spokes, so it loops
      // without a jump. Changing the spoke count means changing this divisor too.
      const double turn = 2 * kPi * f / frames / 8;
      c.ring(W / 2, H / 2, W / 2 - 1, W / 2 - 4, kBrown);
      p.teeth(W / 2, H / 2, W / 2 - 2, 8, turn, kDarkBrown);
      c.disc(W / 2, H / 2, 3, kDarkGrey);
      break;
    }
    case Pic::saw_a:
    case Pic::saw_b: {
      // A blade at the top of a tall picture turns on a post that runs down to its foot.
      const bool b = pic == Pic::saw_b;
      const double turn = 2 * kPi * f / frames / (b ? 12 : 16);
      // Taking the smaller half keeps a round blade at the top of a tall picture, leaving the rows
      // beneath it for the post.
      const int r = W / 2 - 2, cy = std::min(H / 2, W / 2);
      if (!b && H > W) c.rect(W / 2 - 3, cy, 6, H - cy, kDarkGrey);
      c.disc(W / 2, cy, r - 4, b ? kSteel : kLightGrey);
      // The teeth are lines from the centre outwards, so the hub discs must follow to cover the
      // place where they meet.
      p.teeth(W / 2, cy, r, b ? 12 : 16, turn, b ? kDarkSteel : kGrey);
      c.disc(W / 2, cy, 5, kDarkGrey);
      c.disc(W / 2, cy, 2, kBlack);
      c.disc(W / 2 + int(std::lround((r - 9) * std::cos(turn * 8))),
             cy + int(std::lround((r - 9) * std::sin(turn * 8))), 2, kDarkRed);
      break;
    }
    case Pic::lava_splash: {
      // A column of molten rock thrown up and falling back: rises for four frames, then sinks.
      const int h = (f < 4 ? f + 1 : 8 - f) * (H - 8) / 4;
      p.oval(W / 2, H - 4, W / 2 - 2, 4, kOrange);
      for (int k = -2; k <= 2; ++k) {
        // The middle jet takes the full height, its neighbours two thirds and the outer ones one
        // third. Tips drift outwards by k * f / 2 while the feet stay put, so the column opens
        // like a fan.
        const int x = W / 2 + k * 7, top = H - 4 - h * (3 - (k < 0 ? -k : k)) / 3;
        p.thick(x, H - 4, x + k * f / 2, top, 4, k == 0 ? kYellow : kRed);
        c.disc(x + k * f / 2, top, 3, kOrange);
      }
      break;
    }
    case Pic::ceiling_spikes: {
      // Hanging from a beam: the far row dark, the near row bright with white points.
      const uint8_t body = f == 0 ? kGrey : kLightGrey, tip = f == 0 ? kLightGrey : kWhite;
      c.rect(0, 0, W, 8, f == 0 ? kDarkGrey : kDarkSteel);
      for (int x = 0; x < W; x += 8)
        for (int y = 8; y < H; ++y) {
          // Narrows each spike from a half width of 3 at the beam to 0 at the point. Being 7 wide
          // at most on a spacing of 8, the spikes keep a one-pixel gap.
          const int half = ((H - 1 - y) * 4) / (H - 8);
          c.rect(x + 4 - half, y, 2 * half + 1, 1, y >= H - 4 ? tip : body);
        }
      break;
    }
    case Pic::pool_splash: {
      // A crown of water thrown up and falling back: rises for four frames, then sinks.
      const int h = (f < 4 ? f + 1 : 8 - f) * (H - 10) / 4;
      p.oval(W / 2, H - 5, W / 2 - 2, 5, kBlue);
      for (int k = -3; k <= 3; ++k) {
        // Heights fall off by quarters here, as there are three jets on each side of the middle
        // one.
        const int x = W / 2 + k * 6, top = H - 5 - h * (4 - (k < 0 ? -k : k)) / 4;
        p.thick(x, H - 5, x + k * f / 2, top, 3, k == 0 ? kWhite : kLightBlue);
        c.disc(x + k * f / 2, top, 2, kCyan);
      }
      break;
    }
    case Pic::pool_remains: {
      // Bones and rags afloat: they bob, and in the second part sink bit by bit.
      const int sink = f < 5 ? 0 : (f - 4) * 2;
      const int bob = (f % 2);
      c.rect(0, 14 + bob, W, H - 14 - bob, kTeal);
      c.rect(6, 8 + bob + sink, 20, 3, kCream);
      c.disc(6, 9 + bob + sink, 3, kCream);
      c.disc(28, 9 + bob + sink, 4, kWhite);
      c.rect(30, 12 + bob + sink, 12, 3, kDarkRed);
      for (int x = 0; x < W; x += 6) c.rect(x + (f % 3), 14 + bob, 3, 1, kLightBlue);
      break;
    }
    case Pic::shaft: {
      // The tower's shaft seen from inside: stone courses; a side wall with its buttress (frame
      // 0), the back wall with a bell rope (1) and with a cross beam (2).
      c.rect(0, 0, W, H, kDarkBrown);
      // Stones of 22 by 14 on a grid of 24 by 16 leave two pixels of dark mortar, and every other
      // course is shifted by 12, half a stone.
      for (int y = 0; y < H; y += 16)
        for (int x = (y / 16) % 2 * 12; x < W; x += 24)
          c.rect(x, y, 22, 14, f == 0 ? kBrown : kTan);
      if (f == 0) {
        c.rect(0, 0, 20, H, kDarkGrey);
        for (int y = 4; y < H; y += 32) c.rect(2, y, 16, 4, kGrey);
      } else if (f == 1) {
        c.rect(W / 2 - 2, 0, 4, H, kGold);
        for (int y = 6; y < H; y += 12) c.rect(W / 2 - 2, y, 4, 2, kDarkBrown);
      } else {
        c.rect(0, H / 2 - 6, W, 12, kDarkGrey);
        c.rect(0, H / 2 - 6, W, 2, kGrey);
      }
      break;
    }
    case Pic::spikes:
      c.rect(0, H - 6, W, 6, kDarkGrey);
      for (int x = 0; x < W; x += 8)
        for (int y = 0; y < H - 6; ++y) {
          // The ceiling spikes turned over: the half width grows from 0 at the top row towards the
          // bar they stand on.
          const int half = (y * 4) / (H - 6);
          c.rect(x + 4 - half, y, 2 * half + 1, 1, y < 4 ? kWhite : kLightGrey);
        }
      break;
  }
}

}  // namespace

std::vector<SceneryImage> strip_images(const sc::Strip& strip) {
  std::vector<SceneryImage> out;
  for (int f = 0; f < strip.frames; ++f) {
    Pen p(strip.width, strip.height);
    draw(p, strip.pic, f, strip.frames);
    SceneryImage im{strip.width, strip.height,
                    std::vector<uint8_t>(size_t(strip.width) * strip.height),
                    strip.stands ? strip.height : 0};
    for (int y = 0; y < strip.height; ++y)
      for (int x = 0; x < strip.width; ++x) {
        const uint8_t ink = p.c.at(x, y);
        // Ink 0 stays 0 so that unpainted pixels remain clear; other inks move up into the
        // scenery's range, kRed becoming kSceneryFirstColour + 7. The sum must fit in a byte.
        im.texels[size_t(y) * strip.width + size_t(x)] =
            ink ? uint8_t(kSceneryFirstColour + ink) : 0;
      }
    out.push_back(std::move(im));
  }
  return out;
}

std::vector<SceneryImage> scenery_images(sc::Set set) {
  std::vector<SceneryImage> out;
  for (const sc::Strip& s : sc::strips(set)) {
    std::vector<SceneryImage> frames = strip_images(s);
    // Frames are appended strip after strip, so an image's index is its frame plus the frame
    // counts of the strips before it. Adding a frame to one strip moves all the later images.
    out.insert(out.end(), frames.begin(), frames.end());
  }
  return out;
}

void put_scenery_colours(std::vector<uint16_t>& palette) {
  // A short palette is extended with zeros and a longer one keeps its size; entries below
  // kSceneryFirstColour are left as they are.
  if (palette.size() < size_t(kSceneryFirstColour + kSceneryColours))
    palette.resize(kSceneryFirstColour + kSceneryColours, 0);
  const std::vector<uint16_t> ours = scenery_palette();
  for (int i = 0; i < kSceneryColours; ++i)
    palette[size_t(kSceneryFirstColour + i)] = ours[size_t(i)];
}

std::vector<uint16_t> scenery_palette() {
  std::vector<uint16_t> p;
  for (uint32_t rgb : kRgb) {
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    // Keeps the top five bits of each channel, with red lowest and blue highest: 0xE02818 becomes
    // 28, 5 and 3, packed as 0x0CBC. The top bit stays 0.
    p.push_back(uint16_t((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10)));
  }
  return p;
}

}  // namespace vz::tools::datagen
