// The joints of every pose of a fighter bank's first frame group, and where a strike lands in
// them: the strike rows' boxes are measured from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "content/anim_content.h"
#include "content/character_content.h"
#include "content/manifest.h"
#include "content/pose_content.h"
#include "content/skeleton.h"

namespace vz::tools::datagen {

using content::poses::Limb;
using content::poses::Pose;

namespace pose_detail {

// The joints of the strikes, jumps, falls and the rest, written for a 112-row frame: x from the
// frame's middle (forward positive), y up from the soles' row. Same order as skeleton_of.
struct Joints {
  Pose pose;
  std::array<Pt, 11> at;  // head, neck, pelvis, front elbow and hand, back elbow and hand,
                          // front knee and foot, back knee and foot
};
// clang-format off
constexpr Joints kJoints[] = {
    {Pose::jab_half, {{{3, 74}, {2, 64}, {0, 33}, {16, 54}, {26, 60}, {-6, 48}, {6, 58}, {8, 17}, {12, 0}, {-6, 17}, {-10, 0}}}},
    {Pose::punch_high_back,
     {{{10, 73}, {8, 63}, {0, 33}, {0, 50}, {8, 58}, {16, 60}, {34, 62}, {12, 17}, {18, 0}, {-6, 17}, {-14, 0}}}},
    {Pose::punch_low, {{{10, 72}, {7, 62}, {0, 33}, {20, 52}, {34, 46}, {-4, 48}, {6, 56}, {14, 17}, {20, 0}, {-6, 17}, {-16, 0}}}},
    {Pose::punch_low_back,
     {{{10, 72}, {7, 62}, {0, 33}, {2, 50}, {10, 56}, {18, 50}, {34, 46}, {12, 17}, {18, 0}, {-6, 17}, {-14, 0}}}},
    {Pose::elbow, {{{11, 73}, {9, 63}, {0, 33}, {26, 60}, {12, 66}, {-4, 48}, {6, 56}, {14, 17}, {20, 0}, {-6, 17}, {-16, 0}}}},
    {Pose::kick_chamber, {{{-3, 74}, {-3, 64}, {0, 34}, {12, 48}, {16, 60}, {-6, 48}, {6, 58}, {14, 48}, {8, 26}, {-4, 17}, {-6, 0}}}},
    {Pose::kick_high, {{{-16, 71}, {-12, 62}, {-2, 36}, {2, 52}, {8, 64}, {-22, 50}, {-28, 42}, {14, 50}, {32, 62}, {-4, 17}, {-4, 0}}}},
    {Pose::kick_low, {{{-10, 73}, {-8, 63}, {-2, 35}, {6, 52}, {12, 62}, {-18, 50}, {-22, 40}, {16, 35}, {33, 32}, {-4, 17}, {-6, 0}}}},
    {Pose::knee, {{{12, 70}, {9, 61}, {0, 34}, {20, 52}, {22, 42}, {14, 50}, {16, 42}, {18, 50}, {8, 30}, {-6, 17}, {-12, 0}}}},
    {Pose::sweep, {{{22, 38}, {16, 30}, {2, 16}, {22, 26}, {22, 4}, {10, 24}, {12, 4}, {14, 14}, {6, 0}, {-16, 8}, {-34, 2}}}},
    {Pose::roundhouse,
     {{{-18, 68}, {-13, 60}, {0, 34}, {-4, 48}, {8, 54}, {-26, 50}, {-34, 42}, {4, 17}, {2, 0}, {14, 54}, {32, 64}}}},
    {Pose::duck_punch, {{{16, 39}, {12, 29}, {-4, 14}, {24, 32}, {36, 36}, {4, 22}, {14, 26}, {14, 20}, {12, 0}, {-14, 6}, {-20, 0}}}},
    {Pose::duck_kick_high,
     {{{-14, 39}, {-10, 29}, {-4, 14}, {0, 24}, {6, 32}, {-18, 22}, {-12, 30}, {12, 28}, {30, 40}, {-14, 6}, {-20, 0}}}},
    {Pose::duck_kick_low,
     {{{-8, 39}, {-4, 29}, {-4, 13}, {4, 24}, {8, 32}, {-16, 22}, {-18, 12}, {12, 12}, {32, 4}, {-12, 8}, {-22, 0}}}},
    {Pose::uppercut_rise,
     {{{10, 62}, {7, 52}, {-2, 25}, {16, 38}, {20, 28}, {-4, 40}, {4, 48}, {14, 18}, {12, 0}, {-10, 12}, {-18, 0}}}},
    {Pose::uppercut, {{{6, 76}, {4, 66}, {0, 35}, {14, 78}, {16, 96}, {-8, 52}, {-2, 44}, {8, 17}, {12, 0}, {-6, 17}, {-12, 0}}}},
    {Pose::jump_tuck, {{{4, 82}, {2, 72}, {0, 44}, {12, 62}, {16, 54}, {4, 60}, {10, 52}, {14, 56}, {4, 30}, {6, 50}, {-8, 28}}}},
    {Pose::jump_kick, {{{-10, 82}, {-8, 72}, {0, 46}, {4, 62}, {10, 72}, {-18, 64}, {-22, 56}, {16, 38}, {32, 26}, {8, 36}, {-6, 28}}}},
    {Pose::jump_punch, {{{10, 80}, {7, 70}, {0, 44}, {20, 62}, {34, 54}, {0, 56}, {8, 62}, {12, 56}, {4, 36}, {2, 52}, {-8, 34}}}},
    {Pose::flip_kick, {{{-18, 78}, {-14, 70}, {-4, 48}, {-2, 64}, {6, 70}, {-24, 62}, {-30, 54}, {12, 48}, {32, 48}, {2, 36}, {-10, 34}}}},
    {Pose::flip_forward,
     {{{24, 48}, {16, 54}, {-10, 60}, {14, 66}, {22, 72}, {8, 64}, {16, 70}, {4, 76}, {-10, 72}, {-4, 74}, {-18, 68}}}},
    {Pose::flip_over, {{{2, 34}, {0, 44}, {0, 70}, {12, 52}, {14, 70}, {6, 50}, {8, 70}, {12, 80}, {-2, 88}, {6, 82}, {-8, 86}}}},
    {Pose::knocked_air,
     {{{-28, 74}, {-22, 66}, {0, 50}, {-16, 82}, {-10, 96}, {-30, 76}, {-36, 88}, {14, 52}, {28, 46}, {12, 46}, {26, 38}}}},
    {Pose::hit_low, {{{12, 58}, {6, 54}, {-4, 31}, {12, 44}, {8, 38}, {2, 42}, {4, 36}, {6, 16}, {8, 0}, {-8, 16}, {-14, 0}}}},
    {Pose::sit_up, {{{-2, 52}, {-4, 42}, {-10, 12}, {-18, 26}, {-24, 8}, {-16, 28}, {-22, 8}, {8, 16}, {22, 0}, {4, 14}, {18, 0}}}},
    {Pose::kneel, {{{4, 64}, {2, 54}, {-2, 24}, {12, 38}, {14, 24}, {0, 36}, {8, 24}, {12, 24}, {12, 0}, {-8, 9}, {-24, 0}}}},
    {Pose::dizzy_left, {{{-7, 72}, {-4, 63}, {0, 33}, {4, 46}, {8, 32}, {-10, 46}, {-12, 32}, {6, 17}, {10, 0}, {-6, 17}, {-8, 0}}}},
    {Pose::dizzy_right, {{{9, 71}, {5, 63}, {0, 33}, {12, 46}, {16, 32}, {-2, 46}, {-2, 32}, {8, 17}, {12, 0}, {-4, 17}, {-8, 0}}}},
    {Pose::victory, {{{3, 75}, {2, 65}, {0, 34}, {8, 82}, {10, 98}, {-12, 52}, {-6, 40}, {10, 17}, {16, 0}, {-10, 17}, {-16, 0}}}},
    {Pose::grab, {{{9, 72}, {6, 62}, {0, 33}, {18, 56}, {32, 54}, {14, 54}, {28, 52}, {12, 17}, {18, 0}, {-6, 17}, {-14, 0}}}},
    {Pose::push, {{{9, 73}, {6, 63}, {0, 33}, {18, 62}, {34, 64}, {16, 60}, {32, 60}, {14, 17}, {20, 0}, {-8, 17}, {-18, 0}}}},
    {Pose::run, {{{15, 70}, {11, 61}, {0, 33}, {18, 52}, {24, 62}, {-8, 50}, {-14, 40}, {16, 18}, {24, 0}, {-8, 16}, {-22, 8}}}},
    {Pose::frightened,
     {{{-12, 70}, {-8, 62}, {0, 32}, {6, 62}, {2, 78}, {0, 58}, {-4, 76}, {4, 17}, {6, 0}, {-4, 17}, {-10, 0}}}},
    {Pose::throw_windup, {{{-6, 74}, {-4, 64}, {0, 33}, {10, 50}, {16, 58}, {-16, 68}, {-28, 76}, {12, 17}, {16, 0}, {-8, 17}, {-16, 0}}}},
    {Pose::throw_release, {{{14, 71}, {10, 61}, {0, 33}, {-4, 48}, {-14, 44}, {24, 62}, {38, 64}, {16, 18}, {22, 0}, {-8, 16}, {-20, 0}}}},
    {Pose::aim, {{{4, 74}, {2, 64}, {0, 33}, {22, 62}, {38, 62}, {10, 56}, {20, 60}, {10, 17}, {14, 0}, {-8, 17}, {-14, 0}}}},
    {Pose::cast, {{{2, 75}, {2, 65}, {0, 33}, {14, 80}, {24, 94}, {-10, 80}, {-20, 94}, {10, 17}, {16, 0}, {-10, 17}, {-16, 0}}}},
    {Pose::charge, {{{6, 68}, {4, 58}, {-2, 30}, {16, 46}, {18, 40}, {8, 44}, {14, 38}, {14, 15}, {22, 0}, {-12, 15}, {-22, 0}}}},
    {Pose::roar, {{{-8, 76}, {-3, 66}, {0, 33}, {18, 50}, {32, 44}, {-16, 50}, {-30, 44}, {12, 17}, {18, 0}, {-10, 17}, {-18, 0}}}},
    {Pose::dash_lean, {{{26, 60}, {20, 54}, {0, 32}, {30, 50}, {38, 52}, {6, 42}, {-6, 38}, {16, 18}, {26, 0}, {-14, 14}, {-30, 4}}}},
    {Pose::spin_a, {{{0, 74}, {0, 64}, {0, 33}, {18, 64}, {34, 66}, {-18, 64}, {-34, 66}, {6, 17}, {8, 0}, {-6, 17}, {-8, 0}}}},
    {Pose::spin_b, {{{-2, 74}, {-2, 64}, {0, 33}, {-14, 58}, {-30, 52}, {14, 70}, {28, 78}, {10, 40}, {4, 24}, {-4, 17}, {-4, 0}}}},
    {Pose::lift_overhead, {{{2, 74}, {2, 64}, {0, 33}, {12, 84}, {8, 98}, {-8, 84}, {-4, 98}, {14, 17}, {20, 0}, {-12, 17}, {-20, 0}}}},
    {Pose::slam, {{{20, 58}, {15, 52}, {0, 32}, {26, 38}, {34, 20}, {20, 36}, {28, 18}, {14, 17}, {20, 0}, {-8, 17}, {-18, 0}}}},
    {Pose::pound_low, {{{18, 36}, {14, 28}, {-4, 16}, {24, 18}, {30, 4}, {18, 16}, {24, 4}, {14, 22}, {12, 0}, {-12, 8}, {-22, 0}}}},
    {Pose::grab_behind, {{{14, 70}, {10, 61}, {0, 33}, {26, 56}, {14, 50}, {24, 60}, {12, 54}, {12, 17}, {18, 0}, {-8, 17}, {-16, 0}}}},
    {Pose::stomp, {{{0, 76}, {0, 66}, {0, 36}, {16, 70}, {26, 80}, {-14, 70}, {-24, 80}, {18, 54}, {20, 30}, {-4, 17}, {-6, 0}}}},
    {Pose::slide, {{{-24, 34}, {-18, 28}, {0, 12}, {-4, 22}, {6, 30}, {-26, 14}, {-32, 4}, {18, 10}, {34, 2}, {8, 14}, {-2, 0}}}},
    {Pose::tele_fade, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::tele_sunk, {{{3, 75}, {2, 65}, {0, 33}, {14, 78}, {18, 90}, {-10, 78}, {-14, 90}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::tele_rise, {{{3, 75}, {2, 65}, {0, 33}, {14, 76}, {20, 88}, {-10, 76}, {-16, 88}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::flying_kick, {{{-28, 62}, {-20, 58}, {2, 50}, {-8, 70}, {2, 76}, {-24, 48}, {-32, 42}, {18, 52}, {32, 54}, {6, 38}, {-6, 36}}}},
    {Pose::uppercut_leap, {{{6, 80}, {4, 70}, {0, 42}, {12, 84}, {14, 100}, {-10, 58}, {-4, 50}, {14, 34}, {8, 18}, {-6, 30}, {-14, 16}}}},
    {Pose::ball_a, {{{12, 69}, {6, 69}, {-8, 55}, {12, 61}, {14, 51}, {6, 59}, {8, 49}, {10, 57}, {-2, 43}, {6, 55}, {-4, 41}}}},
    {Pose::ball_b, {{{-12, 34}, {-6, 34}, {8, 48}, {-12, 42}, {-14, 52}, {-6, 44}, {-8, 54}, {-10, 46}, {2, 60}, {-6, 48}, {4, 62}}}},
    {Pose::air_grab, {{{12, 80}, {8, 70}, {0, 46}, {22, 66}, {36, 64}, {20, 62}, {34, 60}, {14, 52}, {4, 34}, {6, 48}, {-8, 32}}}},
    {Pose::float_up, {{{2, 90}, {2, 80}, {0, 50}, {16, 70}, {26, 62}, {-12, 70}, {-22, 62}, {4, 34}, {4, 16}, {-2, 34}, {-4, 16}}}},
    {Pose::impaled, {{{12, 60}, {8, 60}, {0, 38}, {8, 44}, {10, 28}, {-4, 44}, {-2, 28}, {4, 20}, {2, 2}, {-4, 20}, {-6, 0}}}},
    {Pose::burning, {{{2, 74}, {2, 64}, {0, 33}, {16, 76}, {22, 90}, {-14, 74}, {-20, 88}, {10, 17}, {14, 0}, {-8, 17}, {-12, 0}}}},
    {Pose::frozen, {{{3, 75}, {2, 65}, {0, 33}, {16, 56}, {24, 66}, {-10, 56}, {-16, 66}, {8, 17}, {12, 0}, {-8, 17}, {-12, 0}}}},
    {Pose::electrocuted, {{{0, 76}, {0, 66}, {0, 33}, {18, 74}, {30, 86}, {-18, 74}, {-30, 86}, {14, 16}, {22, 0}, {-14, 16}, {-22, 0}}}},
    {Pose::headless, {{{4, 76}, {4, 62}, {0, 33}, {16, 48}, {20, 34}, {-10, 48}, {-14, 34}, {10, 17}, {12, 0}, {-8, 17}, {-12, 0}}}},
    {Pose::skeleton, {{{6, 70}, {4, 60}, {0, 30}, {12, 44}, {14, 30}, {-8, 44}, {-10, 30}, {12, 15}, {10, 0}, {-8, 15}, {-10, 0}}}},
    {Pose::melting, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::crushed, {{{3, 75}, {2, 65}, {0, 33}, {18, 60}, {30, 62}, {-16, 60}, {-28, 62}, {12, 17}, {18, 0}, {-12, 17}, {-18, 0}}}},
    {Pose::shrunk, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::falling_apart, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::blown_up, {{{3, 75}, {2, 65}, {0, 33}, {18, 60}, {30, 62}, {-16, 60}, {-28, 62}, {12, 17}, {18, 0}, {-12, 17}, {-18, 0}}}},
    {Pose::lying_dead, {{{-32, 15}, {-24, 15}, {0, 15}, {-18, 11}, {-6, 9}, {-32, 24}, {-38, 12}, {16, 20}, {30, 0}, {20, 10}, {34, 2}}}},
    // The things: drawn without a figure (figure_art.cpp); the stance's joints keep the table whole.
    {Pose::crusher_rod, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::crusher_base, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::crusher_head, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::stone_block, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::inflated, {{{2, 80}, {2, 70}, {0, 33}, {26, 62}, {36, 56}, {-24, 62}, {-34, 56}, {18, 16}, {24, 0}, {-16, 16}, {-22, 0}}}},
    {Pose::lifted, {{{5, 82}, {4, 72}, {0, 40}, {14, 86}, {8, 100}, {-8, 86}, {-2, 100}, {6, 20}, {10, 0}, {-4, 20}, {-6, 2}}}},
    {Pose::levitated, {{{-9, 73}, {-4, 66}, {3, 35}, {14, 52}, {20, 40}, {-14, 54}, {-20, 42}, {9, 17}, {5, 0}, {-1, 19}, {-5, 2}}}},
    {Pose::sinking, {{{5, 70}, {3, 61}, {0, 31}, {16, 76}, {22, 93}, {-12, 76}, {-17, 92}, {12, 15}, {8, 0}, {-10, 15}, {-8, 0}}}},
    // The friendly acts.
    {Pose::gift_hide, {{{4, 75}, {3, 65}, {0, 33}, {-6, 50}, {-14, 40}, {-8, 52}, {-16, 42}, {8, 17}, {12, 0}, {-6, 17}, {-10, 0}}}},
    {Pose::gift_offer, {{{10, 74}, {8, 64}, {0, 33}, {20, 56}, {34, 58}, {16, 54}, {30, 56}, {14, 17}, {20, 0}, {-6, 17}, {-14, 0}}}},
    {Pose::wave_a, {{{3, 75}, {2, 65}, {0, 33}, {18, 72}, {28, 90}, {-8, 50}, {-8, 36}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::wave_b, {{{3, 75}, {2, 65}, {0, 33}, {16, 76}, {6, 96}, {-8, 50}, {-8, 36}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::bow, {{{26, 48}, {18, 54}, {-4, 34}, {14, 42}, {4, 36}, {2, 46}, {-8, 42}, {4, 17}, {6, 0}, {-6, 17}, {-10, 0}}}},
    {Pose::salute, {{{3, 75}, {2, 65}, {0, 33}, {18, 66}, {8, 78}, {-6, 48}, {-6, 34}, {4, 17}, {5, 0}, {-4, 17}, {-5, 0}}}},
    {Pose::kiss_blow, {{{5, 75}, {4, 65}, {0, 33}, {18, 66}, {32, 74}, {-12, 50}, {-6, 40}, {10, 17}, {14, 0}, {-8, 17}, {-12, 0}}}},
    // The things they give, drawn without a figure.
    {Pose::present, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::flower_bud, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::flower, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::toy_block, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::bowling_ball, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
    {Pose::balloon_gift, {{{3, 75}, {2, 65}, {0, 33}, {12, 50}, {14, 40}, {-10, 50}, {-12, 40}, {8, 17}, {10, 0}, {-8, 17}, {-10, 0}}}},
};
// clang-format on
constexpr int kFirstTabled = int(Pose::jab_half);
constexpr bool tabled_in_order() {
  for (int i = 0; i < int(std::size(kJoints)); ++i)
    if (int(kJoints[i].pose) != kFirstTabled + i) return false;
  return kFirstTabled + int(std::size(kJoints)) == int(content::poses::kFirstBetween);
}
static_assert(tabled_in_order(), "every pose after the block has its joints, in the poses' order");

constexpr int isqrt(int v) {
  if (v <= 0) return 0;
  int r = v;
  for (int next = (r + 1) / 2; next < r; next = (r + v / r) / 2) r = next;
  return r;
}
constexpr int length(Pt a, Pt b) {
  return isqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}
constexpr Pt lerp(Pt a, Pt b, int percent) {
  return {a.x + (b.x - a.x) * percent / 100, a.y + (b.y - a.y) * percent / 100};
}
// `to` moved along the line from `root` so it lies `len` from it.
constexpr Pt at_length(Pt root, Pt to, int len) {
  const int d = length(root, to);
  if (d == 0) return to;
  return {root.x + (to.x - root.x) * len / d, root.y + (to.y - root.y) * len / d};
}
// Part way from skeleton `a` to `b`: the joints moved along straight lines, then each limb's
// bones set back to their lengths (lengths themselves part way), so an arm swinging past the
// body stays an arm rather than shrinking to the shoulder.
constexpr Skeleton skeleton_between(const Skeleton& a, const Skeleton& b, int percent) {
  auto mid = [&](Pt Skeleton::*j) { return lerp(a.*j, b.*j, percent); };
  auto bone = [&](Pt Skeleton::*from, Pt Skeleton::*to) {
    const int la = length(a.*from, a.*to), lb = length(b.*from, b.*to);
    return la + (lb - la) * percent / 100;
  };
  const Pt neck = mid(&Skeleton::neck), pelvis = mid(&Skeleton::pelvis);
  auto limb = [&](Pt root, Pt Skeleton::*root_j, Pt Skeleton::*joint, Pt Skeleton::*end,
                  Pt& out_joint, Pt& out_end) {
    out_joint = at_length(root, mid(joint), bone(root_j, joint));
    // The end keeps its own path's offset from the joint.
    const Pt end_mid = mid(end), joint_mid = mid(joint);
    const Pt toward{out_joint.x + end_mid.x - joint_mid.x, out_joint.y + end_mid.y - joint_mid.y};
    out_end = at_length(out_joint, toward, bone(joint, end));
  };
  Pt fe{}, fh{}, be{}, bh{}, fk{}, ff{}, bk{}, bf{};
  limb(neck, &Skeleton::neck, &Skeleton::front_elbow, &Skeleton::front_hand, fe, fh);
  limb(neck, &Skeleton::neck, &Skeleton::back_elbow, &Skeleton::back_hand, be, bh);
  limb(pelvis, &Skeleton::pelvis, &Skeleton::front_knee, &Skeleton::front_foot, fk, ff);
  limb(pelvis, &Skeleton::pelvis, &Skeleton::back_knee, &Skeleton::back_foot, bk, bf);
  const Pt head = at_length(neck, mid(&Skeleton::head), bone(&Skeleton::neck, &Skeleton::head));
  return skeleton_of(head, neck, pelvis, fe, fh, be, bh, fk, ff, bk, bf);
}

}  // namespace pose_detail

// The skeleton of `pose` in a frame of w x h pixels, facing right, feet on row h - 3. A crouching
// pose keeps its head below row drop_rows(pose, h): the frame is later raised by that many rows;
// a tucked pose in the air is later lowered by its lift_rows(pose, h).
constexpr Skeleton pose_skeleton(Pose pose, int w, int h) {
  const int cx = w / 2, foot = h - 3;
  const int leg = h * 30 / 100, torso = h * 28 / 100;
  const int hip_y = foot - leg, neck_y = hip_y - torso, head_r = h / 12;
  // Offsets are written for a 112-row frame and scale with it.
  auto s = [h](int v) { return v * h / 112; };
  Pt head{cx + 3, neck_y - head_r - 1}, neck{cx + 2, neck_y}, hip{cx, hip_y};
  // A guard: fists up in front of the chest.
  Pt front_elbow{cx + s(12), neck_y + torso / 2}, front_hand{cx + s(16), neck_y + s(4)};
  Pt back_elbow{cx - s(6), neck_y + torso / 2}, back_hand{cx + s(6), neck_y + s(6)};
  Pt front_knee{cx + s(8), hip_y + leg / 2}, front_foot{cx + s(12), foot};
  Pt back_knee{cx - s(6), hip_y + leg / 2}, back_foot{cx - s(10), foot};
  // Crouching: hips low over the heels, the front knee up and forward.
  auto crouch = [&](int hip_up, int lean) {
    // Low on the heels with the back bent forward: the head stays under the high strikes.
    hip = {cx - s(4), foot - s(hip_up - 4)};
    neck = {cx + s(lean + 12), hip.y - s(15)};
    head = {neck.x + s(2), neck.y - head_r - 1};
    front_knee = {cx + s(14), foot - s(20)};
    front_foot = {cx + s(12), foot};
    back_knee = {cx - s(14), foot - s(6)};
    back_foot = {cx - s(20), foot};
    front_elbow = {neck.x + s(12), neck.y + s(10)};
    front_hand = {neck.x + s(16), neck.y + s(2)};
    back_elbow = {neck.x - s(4), neck.y + s(12)};
    back_hand = {neck.x + s(6), neck.y + s(6)};
  };
  // Facing the viewer: everything mirrored about the middle.
  auto facing_out = [&](int arm_y) {
    head.x = neck.x = hip.x = cx;
    front_elbow = {cx + s(13), neck.y + s(arm_y)};
    front_hand = {cx + s(15), neck.y + 2 * s(arm_y)};
    back_elbow = {cx - s(13), neck.y + s(arm_y)};
    back_hand = {cx - s(15), neck.y + 2 * s(arm_y)};
  };
  // The acts' own things past the scripts' poses stand on the stance's bones.
  if (int(pose) >= content::poses::kScriptPoses) return pose_skeleton(Pose::stance, w, h);
  if (content::poses::between(pose)) {
    const content::poses::Between b = content::poses::between_of(pose);
    Skeleton k = pose_detail::skeleton_between(pose_skeleton(b.from, w, h),
                                               pose_skeleton(b.to, w, h), b.percent);
    // Standing: the lower sole set back on the floor the bones may have lifted it off.
    const int low = k.front_foot.y > k.back_foot.y ? k.front_foot.y : k.back_foot.y;
    const int dy = content::poses::airborne(pose) ? 0 : h - 3 - low;
    for (Pt* p : {&k.head, &k.neck, &k.chest, &k.pelvis, &k.front_shoulder, &k.front_elbow,
                  &k.front_hand, &k.back_shoulder, &k.back_elbow, &k.back_hand, &k.front_hip,
                  &k.front_knee, &k.front_foot, &k.back_hip, &k.back_knee, &k.back_foot})
      p->y += dy;
    return k;
  }
  if (int(pose) >= pose_detail::kFirstTabled) {
    const pose_detail::Joints& j =
        pose_detail::kJoints[size_t(int(pose) - pose_detail::kFirstTabled)];
    auto at = [&](size_t i) { return Pt{cx + s(j.at[i].x), foot - s(j.at[i].y)}; };
    return skeleton_of(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9),
                       at(10));
  }
  switch (pose) {
    case Pose::stance: break;
    case Pose::walk:
      front_knee = {cx + s(12), hip_y + leg / 2 - s(2)};
      front_foot = {cx + s(18), foot};
      back_knee = {cx - s(4), hip_y + leg / 2};
      back_foot = {cx - s(16), foot};
      back_hand = {cx - s(10), neck_y + torso - s(2)};
      break;
    case Pose::strike:
      // The front arm straight out at shoulder height, leaning in.
      neck = {cx + s(8), neck_y + s(2)};
      head = {cx + s(10), neck_y - head_r + s(1)};
      front_elbow = {cx + s(22), neck_y + s(4)};
      front_hand = {w - 6, neck_y + s(4)};
      back_elbow = {cx - s(2), neck_y + torso / 2};
      back_hand = {cx + s(8), neck_y + torso / 2 - s(4)};
      front_knee = {cx + s(14), hip_y + leg / 2};
      front_foot = {cx + s(20), foot};
      back_foot = {cx - s(18), foot};
      break;
    case Pose::hit:
      // Knocked back: head and shoulders thrown behind the hips, arms flung.
      neck = {cx - s(10), neck_y + s(4)};
      head = {cx - s(16), neck_y - head_r + s(4)};
      front_elbow = {cx + s(2), neck_y - s(6)};
      front_hand = {cx + s(8), neck_y - s(16)};
      back_elbow = {cx - s(22), neck_y + s(2)};
      back_hand = {cx - s(30), neck_y - s(8)};
      front_knee = {cx + s(10), hip_y + leg / 2};
      front_foot = {cx + s(16), foot};
      back_knee = {cx - s(4), hip_y + leg / 2 + s(2)};
      back_foot = {cx - s(8), foot};
      break;
    case Pose::turn:
      facing_out(14);
      front_knee = {cx + s(7), hip_y + leg / 2};
      front_foot = {cx + s(9), foot};
      back_knee = {cx - s(7), hip_y + leg / 2};
      back_foot = {cx - s(9), foot};
      break;
    case Pose::duck_half:
      crouch(26, 4);
      front_knee = {cx + s(12), foot - s(16)};
      back_knee = {cx - s(8), foot - s(14)};
      back_foot = {cx - s(14), foot};
      break;
    case Pose::duck: crouch(18, 4); break;
    case Pose::duck_block:
      crouch(18, 2);
      front_elbow = {neck.x + s(12), neck.y - s(2)};
      front_hand = {neck.x - s(2), neck.y - s(14)};
      back_elbow = {neck.x - s(6), neck.y};
      back_hand = {neck.x + s(10), neck.y - s(14)};
      break;
    case Pose::duck_turn:
      crouch(18, 0);
      facing_out(8);
      front_knee = {cx + s(12), foot - s(20)};
      front_foot = {cx + s(8), foot};
      back_knee = {cx - s(12), foot - s(20)};
      back_foot = {cx - s(8), foot};
      break;
    case Pose::block_raise:
      front_elbow = {cx + s(12), neck_y + s(8)};
      front_hand = {cx + s(12), neck_y - s(6)};
      back_elbow = {cx + s(2), neck_y + s(10)};
      back_hand = {cx + s(14), neck_y};
      break;
    case Pose::block:
      front_elbow = {cx + s(14), neck_y + s(2)};
      front_hand = {cx + s(6), neck_y - s(14)};
      back_elbow = {cx + s(4), neck_y + s(6)};
      back_hand = {cx + s(16), neck_y - s(12)};
      break;
    default:  // tabled above
      break;
  }
  return skeleton_of(head, neck, hip, front_elbow, front_hand, back_elbow, back_hand, front_knee,
                     front_foot, back_knee, back_foot);
}

// The end of `pose`'s striking limb (content::poses::striking_limb) in its w x h frame as the
// bank holds it, facing right (a crouching frame already raised, a tucked one lowered); none for
// a pose that strikes with nothing.
constexpr std::optional<Pt> strike_point(Pose pose, int w, int h) {
  const Skeleton k = pose_skeleton(pose, w, h);
  Pt at{};
  switch (content::poses::striking_limb(pose)) {
    case Limb::none: return std::nullopt;
    case Limb::front_hand: at = k.front_hand; break;
    case Limb::back_hand: at = k.back_hand; break;
    case Limb::front_elbow: at = k.front_elbow; break;
    case Limb::front_knee: at = k.front_knee; break;
    case Limb::front_foot: at = k.front_foot; break;
    case Limb::back_foot: at = k.back_foot; break;
  }
  return Pt{at.x, at.y - content::poses::drop_rows(pose, h)};
}

// The point a throw pose lets its shot go from: the throwing hand (the swing's and the release's
// back hand, the aim's and the push's front hand) in its w x h frame as the bank holds it, facing
// right; none for a pose that throws nothing from a hand.
constexpr std::optional<Pt> throw_point(Pose pose, int w, int h) {
  const Skeleton k = pose_skeleton(pose, w, h);
  const int drop = content::poses::drop_rows(pose, h);
  switch (pose) {
    case Pose::swing_throw:
    case Pose::throw_release: return Pt{k.back_hand.x, k.back_hand.y - drop};
    case Pose::aim:
    case Pose::push: return Pt{k.front_hand.x, k.front_hand.y - drop};
    default: return std::nullopt;
  }
}

// A point of a fighter's frame as the game places it: world pixels from the fighter object's
// position, x ahead of him (mirror it when he faces left), y down (negative above him). `ground`
// is his ground offset (content::characters::Character::ground).
constexpr Pt world_offset(Pt p, Pose pose, int w, int h, int ground) {
  // As the frame headers anchor a fighter's frame (centred across, its soles on the ground line
  // and a crouching frame lower by its drop) and as the game scales image pixels to world ones.
  const int stand_rows = int((int64_t(ground) * 0x10000 + 0x12D2D / 2) / 0x12D2D);
  const int yoff = h - stand_rows - content::poses::drop_rows(pose, h);
  return Pt{int((int64_t(p.x - w / 2) * 0x14000) >> 16),
            int((int64_t(p.y - yoff) * 0x12D2D) >> 16)};
}

// The thing a friendly act shows with the figure, and where it lies in its w x h frame as the bank
// holds it (facing right; right and bottom past the last texel): the present held out on both
// hands or hidden behind the back (drawn only where the figure leaves the frame empty), the heart
// flying off the blowing hand, the sweep of the waving one.
struct ActThing {
  enum class Kind { present, present_behind, heart, sweep } kind;
  int left, top, right, bottom;
};
constexpr std::optional<ActThing> act_thing(Pose pose, int w, int h) {
  using K = ActThing::Kind;
  const Skeleton k = pose_skeleton(pose, w, h);
  const int u = h / 28 > 1 ? h / 28 : 1;  // 4 pixels of a 112-row frame
  const Pt mid{(k.front_hand.x + k.back_hand.x) / 2, (k.front_hand.y + k.back_hand.y) / 2};
  switch (pose) {
    case Pose::gift_offer: {
      // Resting on the palms: the hands show under its bottom edge.
      const int bottom = (k.front_hand.y < k.back_hand.y ? k.front_hand.y : k.back_hand.y) + u / 2;
      return ActThing{K::present, mid.x - 3 * u + 1, bottom - 5 * u, mid.x + 3 * u + 2, bottom};
    }
    case Pose::gift_hide:
      return ActThing{K::present_behind, mid.x - 3 * u, mid.y - 3 * u, mid.x + 3 * u,
                      mid.y + 2 * u};
    case Pose::kiss_blow: {
      const Pt c{k.front_hand.x + u, k.front_hand.y - 3 * u};
      return ActThing{K::heart, c.x - 2 * u, c.y - 2 * u, c.x + 2 * u + 1, c.y + 2 * u};
    }
    case Pose::wave_a:
    case Pose::wave_b:
      return ActThing{K::sweep, k.front_hand.x - 4 * u, k.front_hand.y - 3 * u,
                      k.front_hand.x + 4 * u + 1, k.front_hand.y + u};
    default: return std::nullopt;
  }
}

struct StrikePoint {
  Pose pose;
  Pt frame, world;
};

namespace pose_detail {

// The pose of frame `frame` of the slot's script (frames counted across its parts), if it shows
// one.
constexpr std::optional<Pose> slot_pose(int ch, int slot, int frame) {
  namespace an = content::anims;
  if (ch < 0 || ch >= an::kCharacters || slot < 0 || slot >= an::first_slots(ch) || frame < 0)
    return std::nullopt;
  const an::Script s = an::slot_script(ch, slot);
  if (s == an::Script::none) return std::nullopt;
  const an::ScriptDef d = an::script_def(s);
  for (int i = 0, n = 0; i < d.count; ++i) {
    const int8_t item = d.items[size_t(i)];
    if (item == an::kEndPart || item == an::kTurnOver) continue;
    if (n++ == frame) return item >= 0 ? std::optional<Pose>(Pose(item)) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace pose_detail

// The striking limb's end of frame `frame` (counting the frame words of the slot's script from
// its start, across its parts) of first-table slot `slot` of character `ch`, in the fighter
// bank's pose frames: in frame pixels and as a world offset from him. None for a frame that
// strikes with nothing, a frame that is not a pose, or a frame or slot the script lacks.
constexpr std::optional<StrikePoint> slot_strike_point(int ch, int slot, int frame) {
  const std::optional<Pose> pose = pose_detail::slot_pose(ch, slot, frame);
  if (!pose) return std::nullopt;
  const data::manifest::FrameGroup& g = data::manifest::kFighterArt.groups[0];
  const std::optional<Pt> at = strike_point(*pose, g.width, g.height);
  if (!at) return std::nullopt;
  return StrikePoint{
      *pose, *at,
      world_offset(*at, *pose, g.width, g.height, content::characters::kTable[size_t(ch)].ground)};
}

// The frame of first-table slot `slot` of character `ch` the strike is tested on (the last frame
// of its first part, held while the strike row is tested), or -1 when that frame strikes with
// nothing.
constexpr int slot_strike_frame(int ch, int slot) {
  namespace an = content::anims;
  if (ch < 0 || ch >= an::kCharacters || slot < 0 || slot >= an::first_slots(ch)) return -1;
  const an::Script s = an::slot_script(ch, slot);
  if (s == an::Script::none) return -1;
  const an::ScriptDef d = an::script_def(s);
  int frames = 0;
  while (frames < d.count && d.items[size_t(frames)] != an::kEndPart) ++frames;
  return frames > 0 && slot_strike_point(ch, slot, frames - 1) ? frames - 1 : -1;
}

}  // namespace vz::tools::datagen
