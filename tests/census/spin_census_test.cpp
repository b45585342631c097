// Spin census, in the real program driven by pads: fighter 20's bolt spins the idle fighter 3 on
// the spot (action 0x617). While he spins he is drawn as a whole body standing on his ground, and
// the blows thrown at him meet him.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/screen_frames.h"

namespace vz::census {
namespace {

constexpr u16 kSpinning = 0x617;

// The object fighter `side` shows this frame, null when none.
const ObjectSeen* body_of(const FrameSeen& f, u32 side) {
  for (const ObjectSeen& o : f.objects)
    if (o.addr == f.side[side].obj) return &o;
  return nullptr;
}

// Fighter 20 against the idle fighter 3, a step back from contact: his bolt (D, away, low punch)
// thrown, run on to the first frame player 2 spins. The frame before the throw is kept in
// `standing`. Null, with the reason in `why`, when he never spins.
SnapshotPtr spinning(Program& game, FrameSeen& standing, std::string& why) {
  if (!into_fight(game, 20)) return nullptr;
  walk_in(game);
  const bool right = game.seen().side[1].x > game.seen().side[0].x;
  for (int i = 0; i < 8; ++i) game.step(right ? kLeft : kRight);
  for (int i = 0; i < 8; ++i) game.step(0);
  standing = game.seen();
  Watch w(game);
  enter_move(w, 0, loaded_row("do_zap 44"));
  for (u32 i = 0; i < 120 && w.last().side[1].action != kSpinning; ++i) w.hold(0, 1);
  if (w.last().side[1].action != kSpinning) {
    why = "the bolt never spun him";
    return nullptr;
  }
  return game.save();
}

// Each case starts from the first frame he spins.
class CensusSpin : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    spin = spinning(game, standing, why);
    ASSERT_TRUE(spin) << why;
  }
  Program game;
  FrameSeen standing;
  SnapshotPtr spin;
};

// The spinning man's picture against his stance, every frame of the spin: its top no more than 20
// px below the stance frame's (his head's height), its bottom within 4 px of the stance's (his
// soles on the ground line). VZ_CENSUS_SHOTS=DIR writes the picture 20 frames into the spin.
TEST_F(CensusSpin, TheSpinningManIsDrawnAsAWholeBodyOnHisGround) {
  const ObjectSeen* stance = body_of(standing, 1);
  ASSERT_TRUE(stance);
  const i32 top = stance->top(), bottom = stance->bottom();
  game.set_drawing(std::getenv("VZ_CENSUS_SHOTS") != nullptr);
  Watch w(game);
  int spun = 0;
  std::string bad;
  for (u32 i = 0; i < 100 && w.last().side[1].action == kSpinning; ++i, ++spun) {
    const ObjectSeen* o = body_of(w.last(), 1);
    if (!o) continue;
    if (bad.empty() &&
        (o->top() < top || o->top() - top > 20 || std::abs(o->bottom() - bottom) > 4))
      bad = "tick " + std::to_string(w.last().tick) + ": top " + std::to_string(o->top()) +
            ", bottom " + std::to_string(o->bottom()) + " against the stance's " +
            std::to_string(top) + ", " + std::to_string(bottom);
    if (const char* dir = std::getenv("VZ_CENSUS_SHOTS"); dir && spun == 20)
      test::write_ppm(std::string(dir) + "/spinning.ppm", test::presented_picture());
    w.hold(0, 1);
  }
  std::printf("spun %d frames; stance top %d, bottom %d\n", spun, top, bottom);
  EXPECT_GE(spun, 90);
  EXPECT_EQ(bad, "");
}

// Blows at the spinning man, walked up to him and thrown while he still spins: each takes some of
// his bar.
struct Blow {
  const char* name;
  u32 button;
  int reach;  // walked up to within this gap first
};
const Blow kBlows[] = {
    {"elbow", kHighPunch, 40},
    {"knee", kHighKick, 40},
    {"high punch", kHighPunch, 90},
    {"low kick", kLowKick, 90},
};

TEST_F(CensusSpin, BlowsAtTheSpinningManMeetHim) {
  Table table;
  for (const Blow& b : kBlows) {
    game.restore(spin);
    Watch w(game);
    const int gap = walk_within(w, b.reach, 40);
    w.hold(b.button, 3);
    const bool still = w.last().side[1].action == kSpinning;
    w.hold(0, 30);
    Table::Line l{std::string(b.name) + " from " + std::to_string(gap) + " px",
                  still ? "" : "he stopped spinning first",
                  w.bar_fell(1, -1),
                  "-",
                  "-",
                  w.count(),
                  ""};
    table.add(l);
  }
  std::printf("%s", table.text("blows at the spinning man").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit;
}

}  // namespace
}  // namespace vz::census
