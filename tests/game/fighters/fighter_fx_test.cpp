// The effects that play a fighter's own animations, on the fighters that start them, with the
// generated tables and art.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/manifest.h"
#include "game/fighters/anitabs.h"
#include "game/kernel/anim.h"
#include "tests/game/fixtures/fx_fixture.h"
#include "tests/game/fixtures/generated_bank.h"

namespace vz {
namespace {

namespace ffx_mf = data::manifest;

class FighterSetEffects : public test::FxTest {};

// Each effect on the fighters that start it, with the generated tables and art: the bursts play
// to their end and leave nothing behind; the rain and the form copy go on until they are ended.
TEST_F(FighterSetEffects, EachPlaysTheAnimationsOfTheFightersThatStartIt) {
  struct Case {
    u32 effect;
    int ch;
    bool ends;
  } const cases[] = {
      {0, 26, true},   {0, 1, true},    {3, 4, true},   {3, 30, true},
      {57, 26, false}, {59, 35, false}, {62, 23, true},
  };
  constexpr u32 kMostTicks = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " on character " + std::to_string(c.ch));
    reset();
    // The freeze burst draws character 4's pictures whoever is frozen.
    for (const int bank_of : {c.ch, 4})
      test::load_generated_bank(ffx_mf::kIdTable[size_t(bank_of)]);
    obj(source).ochar = static_cast<i16>(c.ch);
    // He shows the first frame of his stance.
    rA9 = static_cast<u32>(c.ch);
    call(a_a9_ochar_frame_1);
    rA0 = rA9;
    rA8 = source;
    ani2();
    rA11 = source;  // the rain falls on the object in rA11
    start_fx(c.effect);
    u32 t = 0;
    size_t most = 0;
    for (; t < kMostTicks && !active_list().empty(); ++t) {
      tick();
      most = std::max(most, pieces().size());
    }
    EXPECT_GT(most, 0u) << "nothing shown";
    if (c.ends) {
      EXPECT_LT(t, kMostTicks) << "still running";
      EXPECT_TRUE(pieces().empty());
    } else {
      EXPECT_EQ(t, kMostTicks) << "ended by itself";
    }
  }
}

}  // namespace
}  // namespace vz
