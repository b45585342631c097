// Fighter art: the big frames of every fighter bank are his figure (tools/datagen/figure_draw.h,
// in his look) in the poses of content/pose_content.h, facing right, soles on the bottom
// row. The body frames are made from the standing figure.
#pragma once

#include <cstdint>
#include <utility>

#include "content/poses.h"
#include "tools/codec/image.h"

namespace vz::tools::datagen {

inline constexpr int kPoses = content::poses::kPoseCount;

// The figure of `bank` in `pose` on a transparent w x h frame (a crouching one raised by its drop
// rows), in colours 1 .. colours - 1
// (colours - 1 outline, colours - 2 light ink; at least 8 colours).
codec::Image figure_frame(int bank, Pose pose, uint32_t w, uint32_t h, unsigned colours);
// Frame `index` of the body group (content/body_content.h): the standing figure cut into
// pieces or halves, torn, stretched, sucked in, its floating head, or forming for a morph.
codec::Image body_frame(int bank, int index, uint32_t w, uint32_t h, unsigned colours);
// The rows [first, end) of the standing w x h figure that body frame `index` shows: a cut-up
// piece is only as tall as its band (its picture starts at `first`), the others are whole frames.
std::pair<int, int> cutup_rows(int index, uint32_t w, uint32_t h);
// The figure (drawn figure_w x figure_h) lying on its back with a broken back, on a w x h frame.
codec::Image lying_frame(int bank, uint32_t w, uint32_t h, uint32_t figure_w, uint32_t figure_h,
                         unsigned colours);

}  // namespace vz::tools::datagen
