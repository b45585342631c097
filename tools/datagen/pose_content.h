// The poses of a fighter bank's first frame group, the one place their order is written down: the
// generator draws them in this order (tools/datagen/poses.cpp gives their joints) and the
// animation tables (tools/datagen/anim_content.h) name them by it. Header-only constant data.
#pragma once

#include "source/data/manifest.h"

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
};
inline constexpr int kPoseCount = 11;
static_assert(kPoseCount == vz::data::manifest::kPoseFrames, "the manifest's first group holds every pose");

// Crouching frames hang lower in their box: the box's top is the crouching head, under the height
// the code takes for a crouching fighter. Rows per 112 of frame height.
constexpr bool crouching(Pose p) { return p == Pose::duck || p == Pose::duck_block || p == Pose::duck_turn; }
constexpr int drop_rows(Pose p, int frame_height) { return crouching(p) ? frame_height * 2 / 7 : 0; }

}  // namespace vz::content::poses
