// A fighter's posed skeleton: the joints of one frame, in that frame's pixels, facing right, feet
// on the ground row. Poses say where the joints are; the figure drawing fills the body around
// them and never moves a joint, so every extent and strike box taken from a pose holds for the
// drawn frame.
#pragma once

namespace vz::tools::datagen {

struct Pt {
  int x, y;
  friend constexpr bool operator==(Pt, Pt) = default;
};

struct Skeleton {
  Pt head;  // centre of the head
  Pt neck, chest, pelvis;
  Pt front_shoulder, front_elbow, front_hand;
  Pt back_shoulder, back_elbow, back_hand;
  Pt front_hip, front_knee, front_foot;
  Pt back_hip, back_knee, back_foot;
};

// A skeleton from the few joints a simple pose names: the chest two fifths of the way from neck to
// pelvis, the shoulders on the neck and the hips on the pelvis.
constexpr Skeleton skeleton_of(Pt head, Pt neck, Pt pelvis, Pt front_elbow, Pt front_hand,
                               Pt back_elbow, Pt back_hand, Pt front_knee, Pt front_foot,
                               Pt back_knee, Pt back_foot) {
  const Pt chest{neck.x + (pelvis.x - neck.x) * 2 / 5, neck.y + (pelvis.y - neck.y) * 2 / 5};
  return Skeleton{head,       neck,   chest,      pelvis,    neck,   front_elbow,
                  front_hand, neck,   back_elbow, back_hand, pelvis, front_knee,
                  front_foot, pelvis, back_knee,  back_foot};
}

}  // namespace vz::tools::datagen
