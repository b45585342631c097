// The joints of every pose of a fighter bank's first frame group, and where a strike lands in
// them: the strike rows' boxes are measured from here.
#pragma once

#include <optional>

#include "tools/datagen/pose_content.h"
#include "tools/datagen/skeleton.h"

namespace vz::tools::datagen {

using content::poses::Limb;
using content::poses::Pose;

// The skeleton of `pose` in a frame of w x h pixels, facing right, feet on row h - 3. A crouching
// pose keeps its head below row drop_rows(pose, h): the frame is later raised by that many rows.
Skeleton pose_skeleton(Pose pose, int w, int h);

// The end of `pose`'s striking limb (content::poses::striking_limb) in its w x h frame as the
// bank holds it, facing right (a crouching frame already raised); none for a pose that strikes
// with nothing.
std::optional<Pt> strike_point(Pose pose, int w, int h);

// A point of a fighter's frame as the game places it: world pixels from the fighter object's
// position, x ahead of him (mirror it when he faces left), y down (negative above him). `ground`
// is his ground offset (content::characters::Character::ground).
Pt world_offset(Pt frame_point, Pose pose, int w, int h, int ground);

// The striking limb's end of frame `frame` (counting the frame words of the slot's script from
// its start, across its parts) of first-table slot `slot` of character `ch`, in the fighter
// bank's pose frames: in frame pixels and as a world offset from him. None for a frame that
// strikes with nothing, a frame that is not a pose, or a frame or slot the script lacks.
struct StrikePoint {
  Pose pose;
  Pt frame, world;
};
std::optional<StrikePoint> slot_strike_point(int ch, int slot, int frame);
// The frame of first-table slot `slot` of character `ch` the strike is tested on (the last frame
// of its first part, held while the strike row is tested), or -1 when that frame strikes with
// nothing.
int slot_strike_frame(int ch, int slot);

}  // namespace vz::tools::datagen
