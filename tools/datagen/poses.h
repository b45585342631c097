// The joints of every pose of a fighter bank's first frame group.
#pragma once

#include "tools/datagen/pose_content.h"
#include "tools/datagen/skeleton.h"

namespace vz::tools::datagen {

using content::poses::Pose;

// The skeleton of `pose` in a frame of w x h pixels, facing right, feet on row h - 3. A crouching
// pose keeps its head below row drop_rows(pose, h): the frame is later raised by that many rows.
Skeleton pose_skeleton(Pose pose, int w, int h);

}  // namespace vz::tools::datagen
