// Every finishing move that changes its victim's shape or lifts him while it works on him (blows
// him up, hoists him, stamps him flat, floats him up, drives him into the floor, carries him off,
// tears his flesh off) shows him in pictures drawn for it, not in his dizzy, stance or hit poses:
// a table of cases from the rows the game takes the victim's pictures from, for every fighter who
// can be that victim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/anim_content.h"
#include "content/grimtide_content.h"
#include "content/pose_content.h"

namespace transforming_victims_test {
namespace {

namespace an = vz::content::anims;
namespace gc = vz::content::grimtides;
namespace po = vz::content::poses;
using po::Pose;

// The poses fighter `ch` shows for `s`, in order: his first-table slot's script, or the look.
std::vector<int> pictures(int ch, const gc::Shown& s) {
  std::vector<int> out;
  if (s.slot != gc::kByLook) {
    const an::Script script = an::slot_script(ch, s.slot);
    if (script == an::Script::none) return out;
    const an::ScriptDef& d = an::script_def(script);
    for (int i = 0; i < d.count; ++i)
      if (d.items[size_t(i)] >= 0) out.push_back(d.items[size_t(i)]);
    return out;
  }
  const gc::PoseScript& l = gc::look_script(s.look);
  for (int i = 0; i < l.count; ++i)
    if (l.items[size_t(i)] != gc::kEnd) out.push_back(l.items[size_t(i)]);
  return out;
}

// A victim's own picture of what is done to him (burnt, frozen, blown up, hoisted...), not one
// of the shared strikes, stance, reactions or dizzy sway.
bool drawn_for_it(int pose) {
  return pose >= 0 && pose < po::kPoseCount && po::remains(Pose(pose));
}

TEST(TransformingVictims, ShowPicturesDrawnForWhatIsDoneToThem) {
  // Each row: how many frames the move steps him through, and the picture it must end on.
  struct Case {
    const char* starts;  // the start of the row's name
    size_t frames;
    Pose last;
  };
  const Case kCases[] = {
      {"Derod's first", 1, Pose::inflated},        {"Ferrox's first", 3, Pose::lifted},
      {"Ferrox's first", 3, Pose::crushed},        {"Morv's second", 3, Pose::crushed},
      {"Xerin Morl's second", 1, Pose::levitated}, {"Irrath's first", 1, Pose::sinking},
      {"Quilla's animal", 1, Pose::lifted},        {"Irrath's second", 1, Pose::electrocuted},
  };
  ASSERT_EQ(std::size(gc::kTransforming), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const gc::Transforming& t = gc::kTransforming[i];
    const Case& c = kCases[i];
    ASSERT_EQ(std::string(t.what).rfind(c.starts, 0), 0u) << t.what;
    EXPECT_EQ(int(t.left_as), int(c.last)) << t.what;
    for (int ch = 0; ch < an::kCharacters; ++ch) {
      if (an::is_boss(ch)) continue;  // no finishing move is done to a boss
      SCOPED_TRACE(std::string(t.what) + ", victim " + std::to_string(ch));
      const std::vector<int> shown = pictures(ch, *t.shown);
      ASSERT_GE(shown.size(), c.frames);
      bool own = false;
      for (int p : shown) own |= drawn_for_it(p);
      EXPECT_TRUE(own) << "only his basic poses";
      EXPECT_EQ(shown[c.frames - 1], int(c.last)) << "the last picture the move shows";
    }
  }
}

// The basic set is no picture drawn for a finish: the check above would pass a dizzy victim.
TEST(TransformingVictims, BasicPosesAreNotDrawnForIt) {
  for (Pose p : {Pose::stance, Pose::hit, Pose::hit_low, Pose::dizzy_left, Pose::dizzy_right,
                 Pose::duck, Pose::knocked_air, Pose::frightened, Pose::crusher_head})
    EXPECT_FALSE(drawn_for_it(int(p))) << int(p);
  for (Pose p : {Pose::inflated, Pose::lifted, Pose::levitated, Pose::sinking, Pose::crushed,
                 Pose::impaled, Pose::frozen})
    EXPECT_TRUE(drawn_for_it(int(p))) << int(p);
}

}  // namespace
}  // namespace transforming_victims_test
