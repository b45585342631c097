// Pictures that strike with boxes measured from somewhere else than their own anchor, in the real
// fight against the idle fighter 3: Halvor's growing blast (tested from Halvor's own point while
// its picture is laid ahead of him) and Grisk's ghost (whose figure holds its victim 128 px ahead
// of its anchor). At the frame the strike lands, the box that struck lies on the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/kernel/objects.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"

namespace vz::census {
namespace {

std::string text(const WorldBox& b) {
  return std::to_string(b.left) + ".." + std::to_string(b.right) + " x " + std::to_string(b.top) + ".." +
         std::to_string(b.bottom);
}

// Player 1's pictures besides his own figure shown in `f` (not hidden, with a frame).
std::vector<ObjectSeen> his_pictures(const FrameSeen& f) {
  std::vector<ObjectSeen> out;
  for (const ObjectSeen& o : f.objects)
    if (o.addr != f.side[0].obj && o.addr != f.side[1].obj && o.w > 0 && !(o.oflags2 & kInviso) &&
        (o.oid >> 8 == 7 || o.owner == f.side[0].proc))
      out.push_back(o);
  return out;
}

// Halvor's growing blast (zap 12) and his ninja form's (zap 42) made in contact: a growth step's
// box, tested from Halvor's point 45-61 px below it, strikes fighter 3, and the blast bursts on
// him. At that frame the box lies within his picture's rows, and (Halvor's own burst) the picture
// stands over the box. The ninja's burst is a pose of his throw laid 144 px short of the victim.
TEST(CensusFigurePictures, TheGrowingBlastShowsWhereItsGrowthStrikes) {
  const struct {
    const char* row;
    bool over_the_box;
  } cases[] = {{"do_zap 12", true}, {"do_zap 42", false}};
  for (const auto& c : cases) {
    const char* row = c.row;
    const MoveInput m = loaded_row(row);
    if (m.action.empty() || !wanted(m.fighter)) continue;
    Program game;
    if (!into_fight(game, m.fighter)) continue;
    walk_in(game);
    Watch w(game);
    if (frames_after_up(m) >= 0) enter_from_block(w, 0, m.input);
    else enter_move(w, 0, m);
    const i16 bar = w.first().side[1].bar;
    for (u32 f = 0; f < 80 && w.last().side[1].bar == bar; ++f) w.hold(0, 1);
    ASSERT_LT(w.last().side[1].bar, bar) << row << ": the growth never struck him";
    const FrameSeen& hit = w.last();
    const auto& b = hit.attack_box[0];
    const WorldBox box{b[0], b[1], b[2], b[3]};
    const std::vector<ObjectSeen> pictures = his_pictures(hit);
    ASSERT_EQ(pictures.size(), 1u) << row << ": pictures of his shown";
    const WorldBox frame = world_frame(pictures.front());
    const std::string seen = std::string(row) + ": box " + text(box) + ", picture " + text(frame);
    EXPECT_GE(box.top, frame.top) << seen;
    EXPECT_LE(box.bottom, frame.bottom) << seen;
    if (c.over_the_box) {
      EXPECT_LT(frame.left, box.right) << seen;
      EXPECT_GT(frame.right, box.left) << seen;
    }
    w.run_until_settled(400, 30);
    EXPECT_EQ(w.grounded(), "") << row;
    EXPECT_EQ(w.nothing_left(), "") << row;
  }
}

}  // namespace
}  // namespace vz::census
