#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/fx_art.h"
#include "game/effects/title_word.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "host/machine/regs.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz {
namespace {

class TitleWord : public test::KernelTest {
 protected:
  u32 word() {
    for (u32 p = objlst.get(); p; p = obj(p).olink)
      if (obj(p).oid == static_cast<i16>(kTitleWordId)) return p;
    return 0;
  }
};

TEST_F(TitleWord, GrowsCentredInItsBoxThenFlashesAndGoes) {
  rA13 = active.addr();
  rA0 = 11;
  create_fx();
  ASSERT_NE(rA0, 0u);
  dispatch_checked();  // kills earlier title words, sleeps 1
  dispatch_checked();  // the picture appears at 0x30
  u32 o = word();
  ASSERT_NE(o, 0u);
  obj(o).osizex = 100;
  obj(o).osizey = 40;
  struct Step {
    u32 tick;  // dispatch passes after the picture appeared
    u32 scale;
  } steps[] = {{1, 0x3A}, {10, 0x94}, {20, 0xF8}, {21, 0x100}, {40, 0x100}};
  u32 done = 0;
  for (const Step& s : steps) {
    while (done < s.tick) {
      dispatch_checked();
      ++done;
    }
    EXPECT_EQ(obj(o).oscale, s.scale << 16 | s.scale) << "tick " << s.tick;
    // x := 160 + (100 - 100 s / 256) / 2, y := 80 + (40 - 40 s / 256) / 2, in 1/256 pixels.
    EXPECT_EQ(obj_x(obj(o)), 160 + static_cast<i32>((25600 - 100 * s.scale) / 2 / 256));
    EXPECT_EQ(obj_y(obj(o)), 80 + static_cast<i32>((10240 - 40 * s.scale) / 2 / 256));
  }
  EXPECT_TRUE(obj(o).oflags2 & kScaledBit);
  EXPECT_TRUE(obj(o).oflags2 & kNoScroll);
  // Six flashes of 8 ticks from full size, then the closing script of five frames at 3 ticks a
  // frame; then the picture is gone.
  while (done < 21 + 48 + 14) {
    dispatch_checked();
    ++done;
  }
  EXPECT_EQ(word(), o);
  dispatch_checked();
  EXPECT_EQ(word(), 0u);
}

// After its flashes each title word plays its own closing script, a frame every 3 ticks, and goes
// when the script ends.
TEST_F(TitleWord, TheClosingScriptPlaysThenTheWordGoes) {
  namespace fx = content::fx;
  struct Case {
    u32 effect;
    std::vector<u32> frames;  // the script's frames, in order
  } cases[] = {
      {11, {fx::kTitleA, fx::kSpark, fx::kPuff0, fx::kPuff0 + 1, fx::kPuff0 + 2}},
      {17,
       {fx::kTitleB, fx::kSmallBlast0, fx::kSmallBlast0 + 1, fx::kSmallBlast0 + 2,
        fx::kSmallBlast0 + 3}},
      {18, {fx::kTitleC, fx::kPuff0 + 1, fx::kPuff0 + 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect));
    pinit();
    oinit();
    rA13 = active.addr();
    rA0 = c.effect;
    create_fx();
    dispatch_checked();
    dispatch_checked();
    const u32 o = word();
    ASSERT_NE(o, 0u);
    for (u32 t = 0; t < 21 + 47; ++t)
      dispatch_checked();  // grown and flashed but for the last tick
    std::vector<u32> shown;
    for (u32 t = 0; t < 3 * c.frames.size(); ++t) {
      dispatch_checked();
      ASSERT_EQ(word(), o) << "tick " << t << " of the script";
      if (t % 3 == 0)
        shown.push_back(obj(o).oshape);
      else
        EXPECT_EQ(obj(o).oshape, shown.back()) << "a frame holds 3 ticks";
    }
    std::vector<u32> want;
    for (u32 f : c.frames) want.push_back(content::fx::frame_ref(f));
    EXPECT_EQ(shown, want);
    dispatch_checked();
    EXPECT_EQ(word(), 0u);
  }
}

TEST_F(TitleWord, ANewTitleWordEndsTheOneShowing) {
  for (int i = 0; i < 2; ++i) {
    rA13 = active.addr();
    rA0 = i ? 17 : 11;
    create_fx();
    for (int t = 0; t < 5; ++t) dispatch_checked();
  }
  u32 words = 0;
  for (u32 p = objlst.get(); p; p = obj(p).olink)
    words += obj(p).oid == static_cast<i16>(kTitleWordId);
  EXPECT_EQ(words, 1u);
}

}  // namespace
}  // namespace vz
