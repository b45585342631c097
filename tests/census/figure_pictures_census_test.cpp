// Pictures that strike with boxes measured from somewhere else than their own anchor, in the real
// fight against the idle fighter 3: Halvor's growing blast (tested from Halvor's own point while
// its picture is laid ahead of him) and Grisk's ghost (whose figure holds its victim 128 px ahead
// of its anchor). At the frame the strike lands, the box that struck lies on the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/kernel/objects.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"

namespace vz::census {
namespace {

std::string text(const WorldBox& b) {
  return std::to_string(b.left) + ".." + std::to_string(b.right) + " x " + std::to_string(b.top) +
         ".." + std::to_string(b.bottom);
}

// Player 1's pictures besides his own figure shown in `f` (not hidden, with a frame), in either
// object list (the held ghost is drawn over the fighters).
std::vector<ObjectSeen> his_pictures(const FrameSeen& f) {
  std::vector<ObjectSeen> out;
  for (const std::vector<ObjectSeen>* list : {&f.objects, &f.objects2})
    for (const ObjectSeen& o : *list)
      if (o.addr != f.side[0].obj && o.addr != f.side[1].obj && o.w > 0 && !(o.oflags2 & kInviso) &&
          (o.oid >> 8 == 7 || o.owner == f.side[0].proc))
        out.push_back(o);
  return out;
}

// Halvor's growing blast (zap 12) made in contact: a growth step's box, tested from Halvor's point
// 45-61 px below it, strikes fighter 3, and the blast bursts on him. At that frame the box lies
// within the picture's rows, and the picture stands over the box.
TEST(CensusFigurePictures, TheGrowingBlastShowsWhereItsGrowthStrikes) {
  const char* row = "do_zap 12";
  const MoveInput m = loaded_row(row);
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  walk_in(game);
  Watch w(game);
  enter_move(w, 0, m);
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
  EXPECT_LT(frame.left, box.right) << seen;
  EXPECT_GT(frame.right, box.left) << seen;
  w.run_until_settled(400, 30);
  EXPECT_EQ(w.grounded(), "") << row;
  EXPECT_EQ(w.nothing_left(), "") << row;
}

// Grisk's ghost (zap 48) made from the fight's start (it flies at him) and in contact (a close
// box strikes him): at the strike the middle of the box that struck lies on the ghost's picture,
// and from that tick on, every frame it shows, its figure stands on him: its middle within 2 px of
// his point.
TEST(CensusFigurePictures, TheGhostsFigureHoldsItsVictimWhereItsBoxesStrike) {
  const MoveInput m = loaded_row("do_zap 48");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  const SnapshotPtr start = game.save();
  const SnapshotPtr close = walk_in(game);
  const struct {
    const char* where;
    const SnapshotPtr& from;
  } cases[] = {{"from the start", start}, {"in contact", close}};
  for (const auto& c : cases) {
    game.restore(c.from);
    Watch w(game);
    enter_move(w, 0, m);
    const i16 bar = w.first().side[1].bar;
    for (u32 f = 0; f < 120 && w.last().side[1].bar == bar; ++f) w.hold(0, 1);
    ASSERT_LT(w.last().side[1].bar, bar) << c.where << ": the ghost never struck him";
    {
      const FrameSeen& hit = w.last();
      const auto& b = hit.attack_box[1];
      const std::vector<ObjectSeen> pictures = his_pictures(hit);
      ASSERT_EQ(pictures.size(), 1u) << c.where << ": pictures of his shown";
      const WorldBox frame = world_frame(pictures.front());
      const i32 mx = (b[0] + b[2]) / 2, my = (b[1] + b[3]) / 2;
      EXPECT_TRUE(mx > frame.left && mx < frame.right && my > frame.top && my < frame.bottom)
          << c.where << ": box " << text({b[0], b[1], b[2], b[3]}) << ", ghost " << text(frame);
    }
    w.run_until_settled(600, 30);
    EXPECT_EQ(w.entered(1, "r_flash_hit"), "") << c.where;
    int held = 0;
    std::string off;
    bool struck = false;
    for (const FrameSeen& f : w.frames()) {
      // It goes onto him on the strike tick.
      struck = struck || f.side[1].action != w.first().side[1].action;
      if (!struck) continue;
      for (const ObjectSeen& o : his_pictures(f)) {
        const WorldBox frame = world_frame(o);
        const i32 from_him = (frame.left + frame.right) / 2 - f.side[1].x;
        ++held;
        if (std::abs(from_him) > 2 && off.empty())
          off = "frame " + std::to_string(f.frame) + ": " + std::to_string(from_him) + " px";
      }
    }
    EXPECT_GE(held, 150) << c.where << ": frames the ghost showed on him";
    EXPECT_EQ(off, "") << c.where << ": the ghost's middle off his point";
    EXPECT_EQ(w.grounded(), "") << c.where;
    EXPECT_EQ(w.nothing_left(), "") << c.where;
  }
}

}  // namespace
}  // namespace vz::census
