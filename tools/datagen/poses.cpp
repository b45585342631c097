/*
 * Works out where each joint of a fighter sits for one pose, in pixels with y growing downward,
 * and hands the joints to skeleton_of. Every pose starts from the same standing guard, and the
 * switch moves the joints that differ, so a joint a case leaves out keeps its guard position. Two
 * lambdas hold what several poses share: crouch lowers the whole body and facing_out squares the
 * upper body to the viewer. Both overwrite joints in place, so a case must call them before its
 * own adjustments.
 */
#include "tools/datagen/poses.h"

namespace vz::tools::datagen {

Skeleton pose_skeleton(Pose pose, int w, int h) {
  const int cx = w / 2, foot = h - 3;
  const int leg = h * 30 / 100, torso = h * 28 / 100;
  // Heights are built upwards from the feet and cut to whole pixels: h = 112 gives foot 109, leg
  // 33, hip 76, torso 31, neck 45 and head radius 9.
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
    // The hip comes first because the neck is measured from it, and the head and arms from the
    // neck. At h = 112, crouch(18, 4) puts the hip on row 91, the neck on 64 and the head's centre
    // on 54.
    hip = {cx - s(4), foot - s(hip_up)};
    neck = {cx + s(lean), hip.y - torso + s(4)};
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
    // Arm heights follow neck.y as it stands, so duck_turn has to call crouch first or the arms
    // would hang at standing height.
    head.x = neck.x = hip.x = cx;
    front_elbow = {cx + s(13), neck.y + s(arm_y)};
    front_hand = {cx + s(15), neck.y + 2 * s(arm_y)};
    back_elbow = {cx - s(13), neck.y + s(arm_y)};
    back_hand = {cx - s(15), neck.y + 2 * s(arm_y)};
  };
  switch (pose) {
    case Pose::stance:
      break;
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
      // The fist is tied to the frame's width instead of being scaled by s, so it ends 6 pixels
      // short of w at whatever height.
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
      // Hips 26 up lie between the guard's 33 (at h = 112) and the full crouch's 18. The front
      // foot and arms stay as crouch left them.
      crouch(26, 4);
      front_knee = {cx + s(12), foot - s(16)};
      back_knee = {cx - s(8), foot - s(14)};
      back_foot = {cx - s(14), foot};
      break;
    case Pose::duck:
      crouch(18, 4);
      break;
    case Pose::duck_block:
      crouch(18, 2);
      // Each forearm starts on one side of the neck and ends on the other, which makes them cross:
      // the front from +12 to -2, the back from -6 to +10.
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
  }
  return skeleton_of(head, neck, hip, front_elbow, front_hand, back_elbow, back_hand, front_knee, front_foot, back_knee,
                     back_foot);
}

}  // namespace vz::tools::datagen
