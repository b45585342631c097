// The poses of a fighter bank's first frame group, the one place their order is written down: the
// generator draws them in this order (tools/datagen/poses.cpp gives their joints) and the
// animation tables (content/anim_content.h) name them by it. Header-only constant data.
#pragma once

#include <iterator>

#include "content/manifest.h"

namespace vz::content::poses {

// The first four are the stand-ins' poses by index (stance, walk, strike, hit).
enum class Pose : int {
  stance,
  walk,
  strike,
  hit,
  turn,         // half way round, facing the viewer
  duck_half,    // knees bent on the way down
  duck,         // crouched
  duck_block,   // crouched, forearms crossed over the head
  duck_turn,    // crouched, half way round
  block_raise,  // standing, forearms on their way up
  block,        // standing, forearms crossed before the face
  // The strikes, each shown at the frame where it lands.
  jab_half,         // the front fist half way out (wind-up and retraction of the punches)
  punch_high_back,  // the back fist straight out at face height
  punch_low,        // the front fist straight out at chest height
  punch_low_back,   // the back fist straight out at chest height
  elbow,            // the front elbow driven forward at chest height
  kick_chamber,     // the front knee lifted, the foot tucked under it
  kick_high,        // the front leg straight out at head height, leaning back
  kick_low,         // the front leg straight out at hip height
  knee,             // the front knee driven up and forward, hands pulling down
  sweep,            // crouched on the hands, the back leg swept out behind along the floor
  roundhouse,       // turned away, the back leg swung round at head height
  duck_punch,       // crouched, the front fist straight out
  duck_kick_high,   // crouched, the front foot kicking up and forward
  duck_kick_low,    // crouched, the front leg straight out along the floor
  uppercut_rise,    // rising from the crouch, the front fist low by the knee
  uppercut,         // up on the toes, the front fist straight above the head
  // In the air (the feet off the bottom row).
  jump_tuck,     // knees pulled up to the chest
  jump_kick,     // the front leg straight down and forward
  jump_punch,    // the front fist straight down and forward, knees tucked
  flip_kick,     // the front leg straight out level, leaning back
  flip_forward,  // rolling: a quarter over, head forward and down
  flip_over,     // rolling: upside down
  knocked_air,   // thrown back through the air, arms flung, feet up
  // Hit, down and up again.
  hit_low,  // doubled over, hands on the belly
  sit_up,   // sitting on the floor, propped on the hands
  kneel,    // on one knee, hands on the other
  // The rest.
  dizzy_left,   // swaying on his feet, arms hanging, head lolling back
  dizzy_right,  // swaying the other way, head lolling forward
  victory,      // fist raised high, the other hand on the hip
  grab,         // both hands reaching out at chest height
  push,         // both palms thrust out at face height (throwing a projectile)
  run,          // leaning into a long stride
  frightened,   // cowering, forearms up before the face
  // The special moves' own poses.
  throw_windup,   // the throwing hand drawn back behind the head, leaning back
  throw_release,  // the throwing hand straight out ahead at shoulder height, stepping in
  aim,            // the front arm held level, the back hand steadying it
  cast,           // both arms raised high and spread, calling down
  charge,         // hands cupped together before the belly, gathering power
  roar,           // head thrown back, arms flung out low and wide
  dash_lean,      // body leant far forward into a dash, the front fist leading
  spin_a,         // spinning: facing the viewer, arms straight out
  spin_b,         // spinning: turned away, arms swung round, a knee up
  lift_overhead,  // both arms straight up, holding something overhead
  slam,           // bent forward, both arms driven down before the feet
  pound_low,      // crouched, both fists on the floor
  grab_behind,    // arms wrapped round someone close in front, head tucked over
  stomp,          // the front knee high, the foot about to come down
  slide,          // sliding along the floor on the back hand, the front leg out
  tele_fade,      // standing, fading away (every other texel gone)
  tele_sunk,      // half sunk into the floor
  tele_rise,      // rising out of the floor, arms up
  // The special moves' poses in the air.
  flying_kick,    // level in the air, the front leg straight out, the back one tucked
  uppercut_leap,  // leaping, the front fist straight up, knees tucked
  ball_a,         // curled into a ball, rolling
  ball_b,         // the ball half a turn on
  air_grab,       // in the air, both arms reaching ahead, legs tucked
  float_up,       // hovering: legs together and pointing down, arms spread low
  // What is left of a beaten fighter.
  impaled,        // hanging limp from a spike through the chest
  burning,        // on fire, arms flailing
  frozen,         // frozen stiff in a block of ice
  electrocuted,   // jolted stiff, the skeleton showing through
  headless,       // the body without its head, blood spurting from the neck
  skeleton,       // bare bones, sagging at the knees
  melting,        // melting into a puddle
  crushed,        // crushed flat on the floor
  shrunk,         // shrunk to a third of his size
  falling_apart,  // falling to pieces, slice by slice
  blown_up,       // burst into flying pieces
  lying_dead,     // flat on his back, limbs thrown out
  // Big objects the finishing moves bring down.
  crusher_rod,   // the crusher's piston rod, stretched between its head and base
  crusher_base,  // the crusher's base plate
  crusher_head,  // the crusher's heavy head
  stone_block,   // a block of stone
  // What a finishing move makes of its victim while it works on him.
  inflated,   // blown up like a balloon, limbs stuck out of a swollen body
  lifted,     // hoisted by the head, stretched long, hands clawing up, toes pointed down
  levitated,  // floated up limp: head fallen back, arms and legs hanging loose
  sinking,    // driven down into the floor: arms thrown up, head back, knees buckling
  // The friendly finishing moves' acts, the things they show drawn with the figure.
  gift_hide,   // both hands behind the back, a wrapped present peeking out behind him
  gift_offer,  // leaning in, a wrapped present held out ahead on both hands
  wave_a,      // the front hand raised high above the shoulder, waving outwards
  wave_b,      // the front hand raised high, waving back in over the head
  bow,         // bent deep at the waist towards the opponent, the front arm across the belly
  salute,      // standing straight, the front hand's edge at the brow
  kiss_blow,   // the front hand thrown out from the lips, a heart flying off it
  // The things the friendly acts give: a big wrapped present standing on the floor, a flower
  // coming up out of it and in bloom.
  present,
  flower_bud,
  flower,
  // More things the acts bring on: a toy block, a bowling ball, a present hung from balloons
  // high in its frame.
  toy_block,
  bowling_ball,
  balloon_gift,
  // In-between frames of the special moves (kBetween), last: a wind-up swinging into its move.
  swing_throw,  // the throwing hand swinging over from behind the head
  rise_roar,    // rising out of the gathering crouch, the head going back
  rise_cast,    // the hands leaving the belly on their way up
  raise_aim,    // the front arm coming up level
  turn_fade,    // turning back round to face ahead, fading
  // Things only the friendly acts' own tables show, past the poses an animation script can name:
  // a little car (its wheels an eighth of a turn on), a balloon on its string (and swaying), a
  // puff of magic sparkles (and spreading).
  car,
  car_roll,
  balloon,
  balloon_sway,
  sparkle,
  sparkle_spread,
};
inline constexpr int kPoseCount = 112;
// The poses an animation script can name: all but the acts' own things.
inline constexpr int kScriptPoses = int(Pose::car);
static_assert(kPoseCount == vz::data::manifest::kPoseFrames,
              "the manifest's first group holds every pose");

// An in-between pose: the joints `percent` of the way from one key pose to the next.
struct Between {
  Pose pose, from, to;
  int percent;
};
inline constexpr Pose kFirstBetween = Pose::swing_throw;
// clang-format off
inline constexpr Between kBetween[] = {
    {Pose::swing_throw, Pose::throw_windup, Pose::throw_release, 50},
    {Pose::rise_roar,   Pose::charge,       Pose::roar,          50},
    {Pose::rise_cast,   Pose::charge,       Pose::cast,          50},
    {Pose::raise_aim,   Pose::jab_half,     Pose::aim,           50},
    {Pose::turn_fade,   Pose::spin_b,       Pose::tele_fade,     50},
};
// clang-format on
constexpr bool between(Pose p) { return p >= kFirstBetween && int(p) < kScriptPoses; }
constexpr Between between_of(Pose p) {
  return between(p) ? kBetween[int(p) - int(kFirstBetween)] : Between{p, p, p, 0};
}
constexpr bool betweens_in_order() {
  for (int i = 0; i < int(std::size(kBetween)); ++i)
    if (int(kBetween[i].pose) != int(kFirstBetween) + i || between(kBetween[i].from) ||
        between(kBetween[i].to))
      return false;
  return int(kFirstBetween) + int(std::size(kBetween)) == kScriptPoses;
}
static_assert(betweens_in_order(), "every in-between pose has its keys, in the poses' order");

// Crouching frames hang lower in their box: the box's top is the crouching head (the victim box
// the strike check measures), low enough that the high strikes pass over it and under the height
// the code takes for a crouching fighter. 60 rows per 112 of frame height.
constexpr bool crouching(Pose p) {
  if (between(p)) return crouching(between_of(p).from) && crouching(between_of(p).to);
  return p == Pose::duck || p == Pose::pound_low || p == Pose::slide || p == Pose::duck_block ||
         p == Pose::duck_turn || p == Pose::sweep || p == Pose::duck_punch ||
         p == Pose::duck_kick_high || p == Pose::duck_kick_low;
}

// Which end of which limb lands the blow in a striking pose.
// clang-format off
enum class Limb : int { none, front_hand, back_hand, front_elbow, front_knee, front_foot, back_foot };
// clang-format on
constexpr Limb striking_limb(Pose p) {
  switch (p) {
    case Pose::strike:
    case Pose::punch_low:
    case Pose::duck_punch:
    case Pose::uppercut:
    case Pose::jump_punch:
    case Pose::push: return Limb::front_hand;
    case Pose::punch_high_back:
    case Pose::punch_low_back: return Limb::back_hand;
    case Pose::elbow: return Limb::front_elbow;
    case Pose::knee: return Limb::front_knee;
    case Pose::kick_high:
    case Pose::kick_low:
    case Pose::duck_kick_high:
    case Pose::duck_kick_low:
    case Pose::jump_kick:
    case Pose::flip_kick: return Limb::front_foot;
    case Pose::sweep:
    case Pose::roundhouse: return Limb::back_foot;
    case Pose::throw_release: return Limb::back_hand;
    case Pose::aim:
    case Pose::dash_lean:
    case Pose::uppercut_leap: return Limb::front_hand;
    case Pose::flying_kick:
    case Pose::stomp:
    case Pose::slide: return Limb::front_foot;
    default: return Limb::none;
  }
}
// Whether a pose is drawn off the ground: its feet need not rest on the bottom row.
constexpr bool airborne(Pose p) {
  if (between(p)) return airborne(between_of(p).from) && airborne(between_of(p).to);
  return (p >= Pose::jump_tuck && p <= Pose::knocked_air) ||
         (p >= Pose::flying_kick && p <= Pose::float_up);
}
// Whether a pose is not a figure of the fighter but a thing: the crusher's parts, the block, the
// friendly acts' present and flower.
constexpr bool object_picture(Pose p) {
  return (p >= Pose::crusher_rod && p <= Pose::stone_block) ||
         (p >= Pose::present && p <= Pose::balloon_gift) || int(p) >= kScriptPoses;
}
// Whether a pose shows a fighter beaten for good (drawn changed: burnt, frozen, in pieces).
constexpr bool remains(Pose p) {
  return (p >= Pose::impaled && p <= Pose::lying_dead) || (p >= Pose::inflated && p <= Pose::sinking);
}
// Whether a pose is one of a friendly finishing move's acts, whose things (a present, a heart,
// the sweep of a waving hand) are drawn in the inks every palette carries.
constexpr bool act(Pose p) { return p >= Pose::gift_hide && p <= Pose::kiss_blow; }
// Rows a tucked pose in the air leaves empty under the figure, per 112 of frame height: its frame
// rides that much higher in its box, so the box's bottom is the figure's (the push-apart lets a
// flip pass over the opponent's head once the bodies no longer share a height band).
constexpr int lift_rows(Pose p, int frame_height) {
  if (between(p)) {
    const Between b = between_of(p);
    const int from = lift_rows(b.from, frame_height), to = lift_rows(b.to, frame_height);
    return from + (to - from) * b.percent / 100;
  }
  int rows = 0;
  switch (p) {
    case Pose::jump_tuck: rows = 27; break;
    case Pose::jump_kick: rows = 25; break;
    case Pose::jump_punch: rows = 33; break;
    case Pose::flip_kick: rows = 32; break;
    case Pose::flip_forward: rows = 40; break;
    case Pose::flip_over: rows = 26; break;
    case Pose::knocked_air: rows = 37; break;
    case Pose::flying_kick: rows = 34; break;
    case Pose::uppercut_leap: rows = 14; break;
    case Pose::ball_a: rows = 40; break;
    case Pose::ball_b: rows = 26; break;
    case Pose::air_grab: rows = 31; break;
    case Pose::float_up: rows = 14; break;
    default: break;
  }
  return rows * frame_height / 112;
}
// Rows a pose's frame hangs lower in its box (negative: rides higher).
constexpr int drop_rows(Pose p, int frame_height) {
  return crouching(p) ? frame_height * 15 / 28 : -lift_rows(p, frame_height);
}

// Things the friendly acts set down by a point of their own rather than a fighter's, against a
// figure's hang (centred, its bottom on his ground line). The vehicle drives along a line
// kVehicleLine px above the ground: its frame hangs that much below its point, the wheels on the
// ground. A toy block of the rain is laid 240 px and more ahead of the bowler, past a loser who
// may stand close to him at the view's middle: it shows kBlockBack px behind its point, so that
// the pins stand in view near the loser the camera is centred on, close to him or far.
inline constexpr int kVehicleLine = 32, kBlockBack = 128;
// Rows below its point a thing's frame hangs; -1: as a figure.
constexpr int floor_rows(Pose p) {
  return p == Pose::car || p == Pose::car_roll ? (kVehicleLine * 0x10000 + 0x12D2D / 2) / 0x12D2D
                                               : -1;
}
// Columns a thing is drawn ahead of its point (negative: behind it).
constexpr int ahead_columns(Pose p) {
  return p == Pose::toy_block ? -((kBlockBack * 0x10000 + 0x14000 / 2) / 0x14000) : 0;
}

}  // namespace vz::content::poses
