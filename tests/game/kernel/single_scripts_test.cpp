// The kernel's single scripts of the effects' art: the spinning victim, the finishing body
// shake, the skeletons and the three drips, stepped as the game steps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstring>

#include "content/file_table.h"
#include "game/effects/fx_art.h"
#include "game/kernel/anim.h"
#include "host/loaders/layouts.h"
#include "host/machine/host.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/generated_art.h"

namespace vz {
namespace {

namespace fx = content::fx;

class SingleScripts : public test::DuelTest {
 protected:
  // The generated misc art's headers, where the effects' frame references point.
  void SetUp() override {
    DuelTest::SetUp();
    const std::vector<uint8_t>& file = test::generated_art(data::kFileMisc);
    loaders::ResidentLayout r;
    ASSERT_EQ(loaders::read_resident_layout(file, r), "");
    const u32 size = r.page_data - r.block.offset;
    const u32 base = mem.reserve("misc headers", size, 4);
    std::memcpy(mem.at(base, size), file.data() + r.block.offset, size);
    apVRAMIDBase.set(fx::kMiscBank, base);
  }
  // What `steps` steps of `script` show on fighter 0: the frame number in the effects' art, and
  // '~' before it when the object is mirrored; "end" when the script ends.
  std::vector<std::string> play(u32 script, int steps) {
    as(0);
    od(0).oflags = static_cast<i16>(od(0).oflags & ~kFlipX);
    rA9 = script;
    std::vector<std::string> out;
    for (int i = 0; i < steps; ++i) {
      do_next_a9_frame();
      if (rZ) {
        out.push_back("end");
        break;
      }
      const u32 f = ((od(0).oshape & 0xFFFF) - fx::kFirstHeaderAt) / fx::kHeaderBytes;
      EXPECT_EQ(od(0).oshape, fx::frame_ref(f)) << "an effect picture";
      out.push_back(std::string((od(0).oflags & kFlipX) ? "~" : "") + std::to_string(f));
    }
    return out;
  }
  static std::string n(u32 f) { return std::to_string(f); }
};

TEST_F(SingleScripts, SpinnerLoopsSixFramesTheLastThreeMirrored) {
  const u32 s = fx::kSpin0;
  const std::vector<std::string> turn = {n(s),       n(s + 1),       n(s + 2),
                                         "~" + n(s), "~" + n(s + 1), "~" + n(s + 2)};
  std::vector<std::string> want = turn;
  want.insert(want.end(), turn.begin(), turn.end());
  EXPECT_EQ(play(a_spinner.addr(), 12), want);
}

TEST_F(SingleScripts, BodyShakeTakesItsFirstFramesPaletteThenLoopsFourFrames) {
  const u32 b = fx::kShakeBody0;
  od(0).opal = 0;
  fd(0).pflags = 0;
  EXPECT_EQ(play(a_zare_shakbod.addr(), 8),
            (std::vector<std::string>{n(b), n(b + 1), n(b + 2), n(b + 1), n(b), n(b + 1), n(b + 2),
                                      n(b + 1)}));
  // The fighter wears it, marked as swapped in.
  EXPECT_EQ(static_cast<u32>(static_cast<u16>(od(0).opal)),
            static_cast<u32>(fx::art(fx::Frame(b)).palette));
  EXPECT_TRUE(fd(0).pflags & 0x20);
}

TEST_F(SingleScripts, SkeletonsStandSagAndFall) {
  const u32 k = fx::kSkel0;
  const std::vector<std::string> want = {n(k), n(k + 1), n(k + 2), "end"};
  for (const auto* s : {&a_normal_skel, &a_ir_skel, &a_ir_normal_skel, &a_ir_ir_skel,
                        &a_nj_normal_skel, &a_nj_ir_skel})
    EXPECT_EQ(play(s->addr(), 10), want) << s->name();
}

TEST_F(SingleScripts, DripsSwellInTheirOwnNumberOfFramesThenFallAndSplash) {
  struct Case {
    const GameArray<u32, kDripScriptWords>* script;
    std::vector<std::string> swelling;
  };
  const u32 d = fx::kDrip1;
  const Case cases[] = {
      {&skinny_blood_script, {n(d), n(d + 1), n(fx::kDrip), "end"}},
      {&ir_skinny_blood_script, {n(d), n(d + 1), n(d + 2), n(fx::kDrip), "end"}},
      {&nj_skinny_blood_script, {n(d + 1), n(fx::kDrip), "end"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play(c.script->addr(), 10), c.swelling) << c.script->name();
    // Then the fall, looping on one frame, and the splash ending on the puddle.
    std::vector<std::string> rest;
    for (int i = 0; i < 3; ++i) {
      do_next_a9_frame();
      rest.push_back(
          std::to_string(((od(0).oshape & 0xFFFF) - fx::kFirstHeaderAt) / fx::kHeaderBytes));
    }
    EXPECT_EQ(rest,
              (std::vector<std::string>{n(fx::kDripFall), n(fx::kDripFall), n(fx::kDripFall)}))
        << c.script->name();
    find_part2();
    rest.clear();
    for (int i = 0; i < 2; ++i) {
      do_next_a9_frame();
      rest.push_back(
          std::to_string(((od(0).oshape & 0xFFFF) - fx::kFirstHeaderAt) / fx::kHeaderBytes));
    }
    EXPECT_EQ(rest, (std::vector<std::string>{n(fx::kSplash0), n(fx::kPuddle)}))
        << c.script->name();
  }
}

}  // namespace
}  // namespace vz
