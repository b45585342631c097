// The spins a finishing script hands the loser: which of the winner's animations he plays, at
// what pace, how he ends, and a second takeover cutting the spin off.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"

namespace vz {

// Ticks and rA10 of each start of the electrocution's effect (20), for the tests below.
std::vector<std::pair<u32, u32>> g_victims_test_shocks;
u32 g_victims_test_tick = 0;
VZ_ROUTINE(victims_test_shock) {
  VZ_BEGIN(victims_test_shock);
  g_victims_test_shocks.emplace_back(g_victims_test_tick, rA10);
  VZ_SUCIDE;
}

namespace {

using SpinTrace = std::vector<std::pair<std::string, u32>>;  // label shown, tick it came on

class VictimSpins : public test::DuelTest {
 protected:
  void fresh(i16 winner_char) {
    reset_duel();
    labels_.clear();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    test::TestAnitab first, second;
    test::ScriptWriter stance;
    stance.word(label("stance")).word(0);
    first.fill(stance.start());
    for (u32 ani : {8u, 27u, 39u}) second.set(ani, spin_script(std::to_string(ani)));
    first.use_for_all();
    second.use_for_all(true);
    od(0).ochar = winner_char;
    od(0).oid = 0x31;
  }
  u32 label(const std::string& name) {
    const u32 ref =
        bank_->numbered(static_cast<u32>(labels_.size()), static_cast<i16>(40 + labels_.size()));
    labels_[ref] = name;
    return ref;
  }
  // Part 1: 50 frames "N.1.k"; part 2: two frames "N.2.k".
  u32 spin_script(const std::string& n) {
    test::ScriptWriter w;
    first_pal_[n] = static_cast<i16>(40 + labels_.size());
    for (u32 k = 0; k < 50; ++k) w.word(label(n + ".1." + std::to_string(k)));
    w.word(0);
    for (u32 k = 0; k < 2; ++k) w.word(label(n + ".2." + std::to_string(k)));
    w.word(0);
    return w.start();
  }
  SpinTrace trace(u32 n, u32 cut_at = 0) {
    SpinTrace t;
    std::string last;
    for (u32 k = 1; k <= n; ++k) {
      if (k == cut_at) {
        as(0);
        rA7 = a_wait_forever;
        takeover_him();
      }
      frame();
      const auto it = labels_.find(od(1).oshape);
      const std::string now = it == labels_.end() ? "?" : it->second;
      if (now != last) t.emplace_back(last = now, k);
    }
    return t;
  }
  std::map<u32, std::string> labels_;
  std::map<std::string, i16> first_pal_;
  std::unique_ptr<test::ArtBank> bank_;
};

TEST_F(VictimSpins, EachSpinPlaysItsAnimationOfTheWinnersSecondTable) {
  struct Case {
    const char* routine;
    const CodePoint* at;
    i16 winner;
    std::string ani;
    bool takes_id;
  };
  const Case cases[] = {
      {"hair_spun by Vaelis", &a_hair_spun, 6, "8", false},
      {"hair_spun by another", &a_hair_spun, 3, "39", false},
      {"fem_ninja_spun", &a_fem_ninja_spun, 3, "27", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    fresh(c.winner);
    as(0);
    rA7 = c.at->address();
    takeover_him();
    const SpinTrace t = trace(130);
    std::string seen;
    for (const auto& [l, k] : t) seen += l + "@" + std::to_string(k) + " ";
    // The first frame, a step every 2 ticks; the 48th step's tick already shows part 2.
    ASSERT_EQ(t.size(), 48u + 2u) << seen;
    for (u32 k = 0; k < 48; ++k)
      EXPECT_EQ(t[k], std::make_pair(c.ani + ".1." + std::to_string(k), 1 + 2 * k));
    EXPECT_EQ(t[48], std::make_pair(c.ani + ".2.0", 1u + 2 * 48));
    EXPECT_EQ(t[49], std::make_pair(c.ani + ".2.1", 1u + 2 * 48 + 4));
    EXPECT_EQ(od(1).ochar, c.winner);
    EXPECT_EQ(od(1).oid == 0x31, c.takes_id);
    EXPECT_EQ(od(1).opal, first_pal_[c.ani]) << "the palette of the spin's first frame";
    EXPECT_TRUE(od(1).oflags2 & kInviso);
    EXPECT_EQ(test::wake_name(p(1)).rfind("wait_forever", 0), 0u) << test::wake_name(p(1));
  }
}

// Taken over again mid-spin, the victim runs only the new routine: the spin stops where it was.
TEST_F(VictimSpins, ASecondTakeoverEndsTheSpin) {
  fresh(3);
  as(0);
  rA7 = a_hair_spun;
  takeover_him();
  const SpinTrace t = trace(120, 20);
  ASSERT_FALSE(t.empty());
  EXPECT_LT(t.back().second, 20u);
  EXPECT_FALSE(od(1).oflags2 & kInviso);
}

// Electrocuted: the victim's own loop script in the palette of its first frame, a shock (effect
// 20 with rA10 3) and the sparks of the last round (id 0x18) cleared at each round's start,
// round after round until the winner's script takes him over again.
TEST_F(VictimSpins, TheElectrocutedVictimShocksRoundAfterRoundUntilTakenOverAgain) {
  fresh(3);
  const u32 victim = static_cast<u32>(od(1).ochar);
  const u32 saved_row = ochar_electrocute_anis.get(victim);
  test::ScriptWriter w;
  first_pal_["shock"] = static_cast<i16>(40 + labels_.size());
  for (u32 k = 0; k < 3; ++k) w.word(label("shock." + std::to_string(k)));
  w.word(0);
  ochar_electrocute_anis.set(victim, w.start());
  fx_table.set(20, a_victims_test_shock);
  g_victims_test_shocks.clear();
  const auto sparks = [] {
    rA13 = active.addr();
    rA1 = 0x18;
    rA7 = a_wait_forever;
    getprc();
  };
  sparks();
  as(0);
  rA10 = 0x77;  // what the winner left there: the shock gets 3 whatever it is
  rA7 = a_r_electrocuted;
  takeover_him();
  SpinTrace t;
  std::string last;
  for (g_victims_test_tick = 1; g_victims_test_tick <= 60; ++g_victims_test_tick) {
    if (g_victims_test_tick == 20) sparks();
    if (g_victims_test_tick == 40) {
      EXPECT_EQ(od(1).opal, first_pal_["shock"]) << "the loop's own palette";
      as(0);
      rA7 = a_wait_forever;
      takeover_him();
    }
    frame();
    const auto it = labels_.find(od(1).oshape);
    const std::string now = it == labels_.end() ? "?" : it->second;
    if (now != last) t.emplace_back(last = now, g_victims_test_tick);
    if (g_victims_test_tick == 19 || g_victims_test_tick == 30) {
      EXPECT_EQ(count_id(0x18), 0u) << g_victims_test_tick;
    }
  }
  ochar_electrocute_anis.set(victim, saved_row);
  // Rounds of 3 frames at 4 ticks: shocks 12 ticks apart from the first tick, none after the
  // second takeover.
  ASSERT_EQ(g_victims_test_shocks.size(), 4u);
  for (u32 k = 0; k < 4; ++k)
    EXPECT_EQ(g_victims_test_shocks[k], std::make_pair(1 + 12 * k, 3u)) << k;
  ASSERT_GE(t.size(), 9u);
  for (u32 k = 0; k < 9; ++k)
    EXPECT_EQ(t[k], std::make_pair("shock." + std::to_string(k % 3), 1 + 4 * k)) << k;
  EXPECT_LT(t.back().second, 40u) << "nothing of the loop after the second takeover";
}

}  // namespace
}  // namespace vz
