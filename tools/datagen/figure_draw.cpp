/*
 * Draws a fighter from a look (widths, colours, costume pieces) and a skeleton of joints as
 * indexed pixels, and builds the palette those indexes refer to. draw_figure checks the look, then
 * stacks tapered round parts on a Figure canvas from back to front, because a later layer covers
 * an earlier one, and finally crops the canvas to the frame. draw_bust draws a whole standing
 * figure this way and cuts out its upper part. figure_palette fills the same role ramps the
 * drawing used. It must get the same colour count, since outline and white are counted down from
 * the top entry.
 */
#include "tools/datagen/figure_draw.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vz::tools::datagen {
namespace {

namespace lk = content::looks;

// The order must match lk::kRoles: drawing passes these values to role_entry, while figure_palette
// passes positions in kRoles and compares them with skin.
enum Role : int { skin, costume, trim, belt, gloves, boots, hair };

// A point or direction in pixels, y growing downwards as in the image, so "up" has a negative y.
struct V {
  double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double k) { return {a.x * k, a.y * k}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
V vec(Pt p) { return {double(p.x), double(p.y)}; }
V lerp(V a, V b, double t) { return a + (b - a) * t; }

// Light from above, a little in front: the side of a limb facing it is lit.
constexpr V kLight{0.5, -0.866};

// A tapered round part from a to b, outer radii ra and rb (the outline is the outermost pixel).
struct Shape {
  // Equal ends make a disc, as for the fist and the head. The radii are in pixels and may differ,
  // giving a taper.
  V a, b;
  double ra, rb;
  int role;
};

// A canvas of colour indexes in which 0 means empty. The top two indexes are kept for outline and
// white, so `colours` may not exceed 256 if they are to fit a byte.
class Figure {
 public:
  Figure(int W, int H, unsigned colours)
      : W_(W),
        H_(H),
        outline_(uint8_t(colours - 1)),
        white_(uint8_t(colours - 2)),
        px_(size_t(W + 2 * kMargin) * size_t(H + 2 * kMargin), 0) {}

  // Each part's outline first, then their fills: parts of one layer join without a seam, and a
  // later layer stands out against an earlier one.
  void layer(const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) cover(s, outline_, false);
    for (const Shape& s : shapes) {
      Shape in = s;
      // Shrinking by one pixel leaves a ring of outline around the fill. A part whose radius is 1
      // or less has no fill left and stays solid outline.
      in.ra -= 1, in.rb -= 1;
      cover(in, 0, false);
    }
  }
  // Recolours the already filled pixels a shape covers: costume detail inside the silhouette.
  void paint(const Shape& s) { cover(s, 0, true); }
  // Unlike paint, this overwrites whatever is there, outline included, so it can set single face
  // pixels after the fills.
  void dot_at(V p, uint8_t c) { put(int(std::lround(p.x)), int(std::lround(p.y)), c); }
  uint8_t outline() const { return outline_; }
  uint8_t white() const { return white_; }

  // The frame's pixels, rows top .. bottom kept. Throws when anything lies outside the frame.
  std::vector<uint8_t> take(int top, int bottom, const lk::Look& look) const {
    // Only the border around the frame can raise the error. Border pixels in rows above `top` or
    // below `bottom` are let through, since those rows are cut off anyway.
    for (int y = -kMargin; y < H_ + kMargin; ++y)
      for (int x = -kMargin; x < W_ + kMargin; ++x)
        if ((x < 0 || y < 0 || x >= W_ || y >= H_) && px_[index(x, y)] && y >= top && y <= bottom)
          throw FigureError("the figure of " + std::string(look.who) + " reaches outside its " +
                            std::to_string(W_) + "x" + std::to_string(H_) + " frame at (" +
                            std::to_string(x) + ", " + std::to_string(y) + ")");
    // The result is always W x H, row by row. Rows outside top .. bottom stay 0, so the crop
    // blanks them without moving the figure.
    std::vector<uint8_t> t(size_t(W_) * size_t(H_), 0);
    for (int y = std::max(0, top); y <= std::min(H_ - 1, bottom); ++y)
      for (int x = 0; x < W_; ++x) t[size_t(y) * size_t(W_) + size_t(x)] = px_[index(x, y)];
    return t;
  }

 private:
  // The border stores pixels drawn up to 24 outside the frame so that take() can report them.
  // Writes beyond it are dropped by inside().
  static constexpr int kMargin = 24;
  bool inside(int x, int y) const {
    return x >= -kMargin && y >= -kMargin && x < W_ + kMargin && y < H_ + kMargin;
  }
  size_t index(int x, int y) const {
    return size_t(y + kMargin) * size_t(W_ + 2 * kMargin) + size_t(x + kMargin);
  }
  void put(int x, int y, uint8_t c) {
    if (inside(x, y)) px_[index(x, y)] = c;
  }

  // Fills the shape in `flat`, or shaded in its role's ramp when `flat` is 0; `within` keeps to
  // filled pixels.
  void cover(const Shape& s, uint8_t flat, bool within) {
    // The larger radius bounds the shape everywhere along its length, so the box below holds all
    // of it. A fill shrunk to nothing ends here.
    const double r = std::max(s.ra, s.rb);
    if (r <= 0) return;
    const int x0 = int(std::floor(std::min(s.a.x, s.b.x) - r)),
              x1 = int(std::ceil(std::max(s.a.x, s.b.x) + r));
    const int y0 = int(std::floor(std::min(s.a.y, s.b.y) - r)),
              y1 = int(std::ceil(std::max(s.a.y, s.b.y) + r));
    const V ab = s.b - s.a;
    const double len2 = dot(ab, ab);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (!inside(x, y)) continue;
        const V p{double(x), double(y)};
        // The nearest place on the axis, 0 at a and 1 at b. Clamping rounds off both ends, and a
        // zero-length shape uses t = 0 to avoid dividing by zero.
        const double t = len2 > 0 ? std::clamp(dot(p - s.a, ab) / len2, 0.0, 1.0) : 0.0;
        const V off = p - lerp(s.a, s.b, t);
        const double rad = s.ra + (s.rb - s.ra) * t;
        // The extra quarter pixel fills out small discs. Centred on a pixel, radius 1.5 covers a
        // 3x3 block (1 + 1 is within 1.75 squared, 4 is not), and its fill of radius 0.5 covers
        // just the middle pixel.
        if (rad <= 0 || dot(off, off) > (rad + 0.25) * (rad + 0.25)) continue;
        uint8_t& cell = px_[index(x, y)];
        // Empty pixels stay empty, so costume detail can be drawn wider than the body without
        // changing the silhouette. Outline and eye white are kept too.
        if (within && (cell == 0 || cell == outline_ || cell == white_)) continue;
        if (flat) {
          cell = flat;
          continue;
        }
        // How far the pixel lies towards the light, as a share of the radius. With radius 4 on a
        // level limb, 3 pixels above the axis gives 0.65 and shade 3, the axis itself gives 0 and
        // shade 2, and 4 below gives -0.87 and shade 0.
        const double lit = dot(off, kLight) / rad;
        const int shade = lit > 0.4 ? 3 : lit > -0.2 ? 2 : lit > -0.65 ? 1 : 0;
        cell = uint8_t(lk::role_entry(s.role, shade));
      }
  }

  int W_, H_;
  uint8_t outline_, white_;
  std::vector<uint8_t> px_;
};

// Returns -1 for an unknown name, which look_problem turns into its message.
int role_index(std::string_view name) {
  for (int i = 0; i < lk::kRoleCount; ++i)
    if (lk::kRoles[size_t(i)] == name) return i;
  return -1;
}

// Calls f for each word of a space-separated list.
template <typename F>
void each_word(std::string_view list, F f) {
  size_t at = 0;
  while (at < list.size()) {
    // Without another space find gives npos, and min turns that into the end of the list. Doubled
    // spaces give empty words, which the next line skips.
    const size_t end = std::min(list.find(' ', at), list.size());
    if (end > at) f(list.substr(at, end - at));
    at = end + 1;
  }
}

// One flag for each entry of lk::kPieces, at the same position. A name that is not in that list
// reads as not worn.
struct Pieces {
  bool on[lk::kPieces.size()] = {};
  bool has(std::string_view name) const {
    for (size_t i = 0; i < lk::kPieces.size(); ++i)
      if (lk::kPieces[i] == name) return on[i];
    return false;
  }
};

// Unknown words are ignored here; draw_figure has already refused them through look_problem.
Pieces pieces_of(const lk::Look& look) {
  Pieces p;
  each_word(look.pieces, [&](std::string_view w) {
    for (size_t i = 0; i < lk::kPieces.size(); ++i)
      if (lk::kPieces[i] == w) p.on[i] = true;
  });
  return p;
}

}  // namespace

// Returns the first problem found, or an empty string when the look can be drawn. draw_figure
// relies on this before it uses any width or piece.
std::string look_problem(const lk::Look& look) {
  const std::string who = "the look of " + std::string(look.who) + ": ";
  bool seen[lk::kRoleCount] = {};
  for (const lk::RoleColour& c : look.colours) {
    const int r = role_index(c.role);
    if (r < 0) return who + "unknown colour role '" + std::string(c.role) + "'";
    // A role named twice passes; figure_palette then uses the last colour given for it.
    seen[r] = true;
  }
  for (int r = 0; r < lk::kRoleCount; ++r)
    if (!seen[r])
      return who + "no colour for the role '" + std::string(lk::kRoles[size_t(r)]) + "'";
  std::string problem;
  each_word(look.pieces, [&](std::string_view w) {
    // each_word cannot be stopped early, so this test keeps the first unknown piece from being
    // replaced by a later one.
    if (problem.empty() &&
        std::find(lk::kPieces.begin(), lk::kPieces.end(), w) == lk::kPieces.end())
      problem = who + "unknown costume piece '" + std::string(w) + "'";
  });
  if (!problem.empty()) return problem;
  for (int8_t v : {look.head, look.neck, look.shoulders, look.waist, look.hips, look.upper_arm,
                   look.forearm, look.hand, look.thigh, look.shin, look.foot})
    if (v < 2 || v > 24) return who + "a width out of 2 .. 24";
  return "";
}

// Joints are in frame pixels, while the look's widths are for scale 1 and are multiplied by
// `scale`. Throws FigureError for a bad look, too few colours or a figure that leaves the frame.
std::vector<uint8_t> draw_figure(const lk::Look& look, const Skeleton& s, int W, int H,
                                 unsigned colours, double scale) {
  if (std::string problem = look_problem(look); !problem.empty()) throw FigureError(problem);
  // There must be room for every role's ramp plus white and outline at the top; otherwise those
  // two would share entries with a role.
  if (colours < unsigned(lk::role_entry(lk::kRoleCount, 0) + 2))
    throw FigureError("too few colours for a figure");
  const Pieces has = pieces_of(look);
  // Widths are used as radii. The floor of 1.5 keeps a coloured pixel inside the outline of small
  // figures: a width of 2 at scale 0.5 would be 1, which is all outline.
  auto w = [&](int8_t v) { return std::max(1.5, v * scale); };
  const double head_r = w(look.head), hand_r = w(look.hand), shin_r = w(look.shin),
               fore_r = w(look.forearm);
  // The soles lie this many rows below the foot joint: 2 at scale 1, 1 at scale 0.5.
  const double sole = std::clamp(std::round(2 * scale), 1.0, 2.0),
               shoe_r = std::max(1.5, 3 * scale);

  // The rows the figure may use: from the highest joint's reach to the lowest, the soles for feet.
  int top = int(std::floor(s.head.y - head_r)), bottom = int(std::ceil(s.head.y + head_r));
  auto reach = [&](Pt p, double r) {
    top = std::min(top, int(std::floor(p.y - r)));
    bottom = std::max(bottom, int(std::ceil(p.y + r)));
  };
  for (Pt p : {s.front_hand, s.back_hand}) reach(p, hand_r);
  for (Pt p : {s.front_elbow, s.back_elbow}) reach(p, fore_r);
  for (Pt p : {s.front_knee, s.back_knee}) reach(p, shin_r);
  for (Pt p : {s.neck, s.chest}) reach(p, w(look.shoulders));
  reach(s.pelvis, w(std::max(look.waist, look.hips)));
  if (has.has("horns")) reach(s.head, head_r * 1.7);
  for (Pt p : {s.front_foot, s.back_foot}) {
    // The foot's lower limit is the sole, not a radius, so that when a foot is the lowest part the
    // kept rows end exactly at the floor.
    top = std::min(top, int(std::floor(p.y - 2 * shoe_r)));
    bottom = std::max(bottom, p.y + int(sole));
  }

  Figure f(W, H, colours);
  const V head = vec(s.head), neck = vec(s.neck), pelvis = vec(s.pelvis), chest = vec(s.chest);
  const V spine = neck - pelvis;
  // At least 1, so that a neck on top of the pelvis gives a zero direction rather than a division
  // by zero.
  const double spine_len = std::max(1.0, std::sqrt(dot(spine, spine)));
  const V up = spine * (1 / spine_len), across{-up.y, up.x};  // across points ahead when upright

  // The costume pieces decide which ramp each limb part uses. Long gloves win over long sleeves on
  // the forearm, and boots win over bare legs on the shin.
  const int arm_upper = has.has("sleeves") || has.has("long_sleeves") ? costume : skin;
  const int arm_lower = has.has("long_gloves") ? gloves : has.has("long_sleeves") ? costume : skin;
  const int leg_role = has.has("bare_legs") ? skin : costume;
  const int shin_role = has.has("boots") ? boots : leg_role;

  auto arm = [&](Pt shoulder_joint, Pt elbow, Pt hand) {
    // The arm hangs from just under the shoulder joint, inside the torso's top.
    const V shoulder = vec(shoulder_joint) - spine * 0.12;
    // Within a layer later fills cover earlier ones, so the fist lies over the wrist and a
    // shoulder pad over the top of the arm.
    std::vector<Shape> a = {{shoulder, vec(elbow), w(look.upper_arm), fore_r, arm_upper},
                            {vec(elbow), vec(hand), fore_r, fore_r * 0.9, arm_lower},
                            {vec(hand), vec(hand), hand_r, hand_r, gloves}};
    if (has.has("shoulder_pads")) {
      const V sh = lerp(shoulder, vec(elbow), 0.1);
      a.push_back({sh, sh, w(look.upper_arm) + 1.5 * scale, w(look.upper_arm) + 1.5 * scale, trim});
    }
    f.layer(a);
    // The fist's knuckles: a dark line across its front.
    const V d = vec(hand) - vec(elbow);
    const double dl = std::max(1.0, std::sqrt(dot(d, d)));
    f.dot_at(vec(hand) + d * (hand_r * 0.35 / dl), uint8_t(lk::role_entry(gloves, 0)));
  };
  auto leg = [&](Pt hip, Pt knee, Pt foot) {
    const V k = vec(knee), ft = vec(foot);
    // The shoe points forward, square to the shin, or flat when that would point it down.
    V d = ft - k;
    // At least 1, so a foot on the knee joint does not divide by zero.
    const double dl = std::max(1.0, std::sqrt(dot(d, d)));
    d = d * (1 / dl);
    V toe{-d.y, d.x};
    // Of the two directions square to the shin, take the one facing right. A shin along (0.6, 0.8)
    // gives (-0.8, 0.6), turned to (0.8, -0.6), toes raised. One along (-0.6, 0.8) ends as (0.8,
    // 0.6), which points down and is made flat below.
    if (toe.x < 0 || (toe.x == 0 && toe.y > 0)) toe = toe * -1;
    if (toe.y > 0) toe = {1, 0};  // never into the floor: flat on it
    // Places the shoe's centre so that its underside meets the sole row: at scale 1 it is 1 above
    // the joint, and radius 3 reaches 2 below it.
    const V ankle = ft + V{0, sole - shoe_r};
    const double len = w(look.foot);
    f.layer(
        {{vec(hip), k, w(look.thigh), shin_r, leg_role},
         {k, ankle, shin_r, std::min(shin_r * 0.8, shoe_r), shin_role},
         {ankle - toe * (len * 0.25), ankle + toe * (len * 0.7), shoe_r, shoe_r * 0.85, boots}});
  };

  // Behind the body: the back arm and leg, long hair, the sash's ends, the headband's tails.
  const V back_of_head = head + V{-head_r * 0.8, -head_r * 0.3};
  if (has.has("long_hair"))
    f.layer({{head + V{-head_r * 0.3, -head_r * 0.3}, back_of_head + V{-head_r * 0.2, head_r * 1.6},
              head_r * 0.8, head_r * 0.6, hair}});
  if (has.has("headband"))
    f.layer({{back_of_head, back_of_head + V{-head_r * 0.7, head_r * 0.9}, 1.6 * scale, 1.2 * scale,
              trim}});
  if (has.has("sash")) {
    // The knot sits at the back of the waist, along the body's own axes, so the sash leans with
    // the trunk.
    const V knot = pelvis + up * (4 * scale) - across * w(look.waist);
    f.layer(
        {{knot, knot - across * (4 * scale) - up * (14 * scale), 2 * scale, 1.5 * scale, belt}});
  }
  if (has.has("tail")) {
    // A heavy tail swept out behind him, its tip on the floor.
    const double floor_y = std::max(s.front_foot.y, s.back_foot.y), hips = w(look.hips);
    // Kept inside the frame whatever the pose.
    auto inside = [&](V p, double r) { return V{std::clamp(p.x, r + 1, W - r - 2), p.y}; };
    const V root = pelvis - across * (hips * 0.6);
    const V mid = inside(root - across * (hips * 1.5) + V{0, hips * 0.9}, hips * 0.5);
    // The tip is 2 * scale above the lower foot with a radius of 1.5 * scale, so it does not sink
    // below the feet.
    const V tip = inside(V{mid.x - hips * 0.8, floor_y - 2 * scale}, 1.5 * scale);
    f.layer({{root, mid, hips * 0.8, hips * 0.5, skin}, {mid, tip, hips * 0.5, 1.5 * scale, skin}});
  }
  arm(s.back_shoulder, s.back_elbow, s.back_hand);
  leg(s.back_hip, s.back_knee, s.back_foot);

  // The trunk: hips, torso, neck.
  const V shoulder_line = lerp(neck, pelvis, 0.15);
  // One layer, so hips, torso and neck join without inner outlines while covering the back arm and
  // leg. The hips stay in costume even with a bare chest.
  f.layer(
      {{vec(s.back_hip), vec(s.front_hip), w(look.hips), w(look.hips), costume},
       {shoulder_line, lerp(neck, pelvis, 0.85), w(look.shoulders), w(look.waist),
        has.has("bare_chest") ? skin : costume},
       {neck, lerp(neck, head, 0.6), w(look.neck), w(look.neck), has.has("hood") ? hair : skin}});
  if (has.has("armour"))
    f.paint({lerp(neck, chest, 0.4), chest, w(look.shoulders) * 0.75, w(look.waist) * 0.7, trim});
  // The belt across the waist.
  const V belt_at = lerp(pelvis, neck, 0.12);
  // Longer than the hips are wide on purpose: paint trims it to the silhouette. It comes before
  // the front leg so that a raised thigh covers it.
  f.paint({belt_at - across * (w(look.hips) * 1.5), belt_at + across * (w(look.hips) * 1.5),
           2.2 * scale, 2.2 * scale, belt});

  leg(s.front_hip, s.front_knee, s.front_foot);
  if (has.has("tunic")) {
    // The hem follows the front thigh's length and hangs straight down whatever the lean. With the
    // pelvis at (0, 64) and the knee at (4, 82) the length is 18.4, so the hem is about 10 rows
    // below the pelvis.
    const double leg_len = std::sqrt(dot(vec(s.front_knee) - pelvis, vec(s.front_knee) - pelvis));
    const V hem = pelvis + V{0, leg_len * 0.55};
    f.layer({{pelvis, hem, w(look.hips) + scale, w(look.hips) + 3 * scale, costume}});
    f.paint({hem - V{w(look.hips) + 4 * scale, 0}, hem + V{w(look.hips) + 4 * scale, 0},
             1.5 * scale, 1.5 * scale, trim});
    // Painted again because the tunic's layer has just covered the waist.
    f.paint({belt_at - across * (w(look.hips) * 1.5), belt_at + across * (w(look.hips) * 1.5),
             2.2 * scale, 2.2 * scale, belt});
  }

  // The head, facing right: hair or hood at the back, an eye, nose and jaw in front.
  f.layer({{head, head, head_r, head_r, has.has("hood") ? hair : skin},
           {head + V{head_r * 0.5, head_r * 0.1}, head + V{head_r * 0.95, head_r * 0.15},
            1.6 * scale, 1.6 * scale, has.has("hood") ? hair : skin}});
  // The radius of the head's fill inside its outline; the face is placed in shares of it.
  const double r = head_r - 1;
  if (has.has("hood")) {
    // The mask's eye slit.
    f.paint({head + V{r * 0.1, -r * 0.25}, head + V{r * 1.1, -r * 0.25}, std::max(1.2, r * 0.22),
             std::max(1.2, r * 0.22), skin});
  } else {
    // Covers the top and back of the skull and leaves the face in front bare.
    if (has.has("hair") || has.has("long_hair"))
      f.paint({head + V{-r * 0.35, -r * 0.45}, head + V{r * 0.25, -r * 0.75}, r * 0.75, r * 0.55,
               hair});
    if (has.has("beard"))
      f.paint(
          {head + V{r * 0.2, r * 0.75}, head + V{r * 0.85, r * 0.55}, r * 0.45, r * 0.35, hair});
  }
  // After the hair, so that the band lies over it.
  if (has.has("headband"))
    f.paint({head + V{-r * 1.2, -r * 0.45}, head + V{r * 1.2, -r * 0.45}, 1.3 * scale, 1.3 * scale,
             trim});
  if (has.has("horns"))
    for (double side : {-0.45, 0.15})
      f.paint({head + V{r * side, -r * 0.75}, head + V{r * (side - 0.35), -r * 1.55}, r * 0.28,
               std::max(1.0, r * 0.08), trim});
  // The eye: white, its pupil looking ahead; a mouth under the nose.
  const V eye = head + V{r * 0.5, -r * 0.22};
  // Placed after the paints, so that no hair, hood or band colour lands on the eye.
  f.dot_at(eye, f.white());
  f.dot_at(eye + V{1, 0}, f.outline());
  // Smaller heads have no room for these dots. At H / 112 a frame of 79 rows gets them and one of
  // 78 does not.
  if (scale > 0.7) {
    f.dot_at(eye + V{0, -1.5}, f.outline());  // the brow
    f.dot_at(eye + V{1, -1.5}, f.outline());
    if (!has.has("hood") && !has.has("beard")) {
      f.dot_at(head + V{r * 0.55, r * 0.55}, uint8_t(lk::role_entry(skin, 0)));
      f.dot_at(head + V{r * 0.75, r * 0.5}, uint8_t(lk::role_entry(skin, 0)));
    }
  }

  // Last of all, so that a raised front arm covers the trunk and face.
  arm(s.front_shoulder, s.front_elbow, s.front_hand);
  return f.take(top, bottom, look);
}

std::vector<uint8_t> draw_figure(int bank, const Skeleton& s, int W, int H, unsigned colours) {
  const lk::Look* look = lk::look_of(bank);
  if (!look) throw FigureError("no look for art bank " + std::to_string(bank));
  // Looks are measured for a frame 112 rows high, which is scale 1.
  return draw_figure(*look, s, W, H, colours, H / 112.0);
}

std::vector<uint8_t> draw_bust(const lk::Look& look, int W, int H, unsigned colours) {
  // Standing with his arms at his sides, three times the bust's height, the head near the top.
  const int FH = 3 * H, FW = 2 * W, cx = FW / 2;
  const double k = FH / 112.0;
  // Turns coordinates of the 112-row figure into pixels, x counted from the centre. The cast cuts
  // towards zero, so left and right stay symmetric.
  auto at = [&](int x, int y) { return Pt{cx + int(x * k), int(y * k)}; };
  const Skeleton s = skeleton_of(at(1, 16), at(0, 27), at(0, 64), at(9, 44), at(10, 60), at(-9, 44),
                                 at(-10, 60), at(4, 82), at(5, 104), at(-4, 82), at(-5, 104));
  const std::vector<uint8_t> full = draw_figure(look, s, FW, FH, colours, k);
  int top = FH;
  // Finds the first row with any pixel; the outer loop stops once `top` is set.
  for (int y = 0; y < FH && top == FH; ++y)
    for (int x = 0; x < FW; ++x)
      if (full[size_t(y) * size_t(FW) + size_t(x)]) top = y;
  if (top == FH) throw FigureError(std::string(look.who) + ": the bust has no figure");
  std::vector<uint8_t> out(size_t(W) * size_t(H), 0);
  // Leaves up to two empty rows above the head and takes the middle W columns. For W = 40 the full
  // frame is 80 wide and columns 20 .. 59 are kept.
  const int y0 = std::max(0, top - 2), x0 = cx - W / 2;
  for (int y = 0; y < H && y0 + y < FH; ++y)
    for (int x = 0; x < W; ++x)
      out[size_t(y) * size_t(W) + size_t(x)] = full[size_t(y0 + y) * size_t(FW) + size_t(x0 + x)];
  return out;
}

namespace {

// Packs 5 bits per channel, red lowest and blue highest. Clamping comes first, so a shade out of
// range cannot spill into the next channel; 248 in all three gives 0x7FFF.
uint16_t file_colour(double r, double g, double b) {
  auto c = [](double v) { return unsigned(std::clamp(v, 0.0, 255.0)) >> 3; };
  return uint16_t(c(r) | (c(g) << 5) | (c(b) << 10));
}

// A bright colour at `hue` degrees round the wheel.
lk::Rgb wheel(int hue) {
  // x rises from 0 to 255 and falls back within each third of the wheel. Hue 60 gives x = 255 and
  // the colour {128, 255, 40}. The hue must not be negative, or x leaves its range.
  const int h = hue % 360, x = 255 * (60 - std::abs(h % 120 - 60)) / 60;
  if (h < 120) return {uint8_t(255 - x / 2), uint8_t(x), 40};
  if (h < 240) return {40, uint8_t(255 - x / 2), uint8_t(x)};
  return {uint8_t(x), 40, uint8_t(255 - x / 2)};
}

// Skins a palette swap chooses from.
constexpr lk::Rgb kTones[] = {{236, 188, 150}, {200, 148, 104}, {150, 100, 66},  {104, 68, 44},
                              {226, 214, 200}, {180, 160, 110}, {230, 160, 140}, {210, 170, 90},
                              {160, 160, 170}, {190, 110, 90},  {130, 100, 90},  {244, 200, 170}};

// Compares only the 5 bits that file_colour keeps: 200 and 207 both become 25 and would look
// identical.
bool same(lk::Rgb a, lk::Rgb b) {
  return a.r >> 3 == b.r >> 3 && a.g >> 3 == b.g >> 3 && a.b >> 3 == b.b >> 3;
}

}  // namespace

// With `own` the look's colours are used as they are and `which` has no effect; otherwise `which`
// picks a swapped set, the same one for the same input.
std::vector<uint16_t> figure_palette(const lk::Look& look, int which, bool own, unsigned colours) {
  // Entries that no role or ink sets stay 0.
  std::vector<uint16_t> p(colours, 0);
  for (int role = 0; role < lk::kRoleCount; ++role) {
    lk::Rgb c{};
    for (const lk::RoleColour& rc : look.colours)
      if (role_index(rc.role) == role) c = rc.rgb;
    if (!own) {
      if (role == skin) {
        // Eleven skins besides the look's own, so no two of the palettes a bank carries that
        // differ by less than eleven share one.
        std::vector<lk::Rgb> others;
        // If the look's own skin matches a tone, that tone is left out; if not, the limit drops
        // the last one. Either way eleven remain, and `which` 0 and 11 pick the same skin.
        for (lk::Rgb t : kTones)
          if (!same(t, c) && others.size() < 11) others.push_back(t);
        c = others[size_t(which) % others.size()];
      } else {
        // The steps spread the hues over swaps, roles and banks. Swap 2, role 1, bank 1 gives 94 +
        // 101 + 13 = 208 degrees. Mixing in 40% of the look's own colour keeps some of its
        // character.
        const lk::Rgb h = wheel(which * 47 + role * 101 + look.bank * 13);
        c = {uint8_t(c.r * 0.4 + h.r * 0.6), uint8_t(c.g * 0.4 + h.g * 0.6),
             uint8_t(c.b * 0.4 + h.b * 0.6)};
      }
    }
    // Shades 0 and 1 darken the colour, 2 is the colour itself and 3 moves it 38% towards white. A
    // channel of 200 becomes 84, 136, 200 and about 221.
    const double k[lk::kShades] = {0.42, 0.68, 1.0, 1.0};
    for (int shade = 0; shade < lk::kShades; ++shade) {
      const double lift = shade == 3 ? 0.38 : 0.0;
      p[size_t(lk::role_entry(role, shade))] =
          file_colour(c.r * k[shade] + (255 - c.r) * lift, c.g * k[shade] + (255 - c.g) * lift,
                      c.b * k[shade] + (255 - c.b) * lift);
    }
  }
  // Stops below the top two entries, so a small palette loses its last inks rather than its white
  // or outline.
  for (int i = 0; i < lk::kInks && unsigned(lk::kBloodInk + i) < colours - 2; ++i) {
    const lk::Rgb c = lk::kInkColours[size_t(i)];
    p[size_t(lk::kBloodInk + i)] = file_colour(c.r, c.g, c.b);
  }
  p[colours - 1] = file_colour(16, 16, 24);     // outline
  p[colours - 2] = file_colour(248, 248, 248);  // the eyes' white, and any ink
  return p;
}

}  // namespace vz::tools::datagen
