// The computer opponent against itself on the generated art: a sample of pairings and seeds,
// thousands of ticks each, never locks up, keeps the bars in range and its process stack within
// the fighter's reserve; the same pairing and seed gives the same game memory tick by tick. Against
// a player who flips over it again and again, no tick of it runs on without sleeping (the
// dispatcher stops such a tick as a lock-up).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/flow/round.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "host/machine/hash.h"
#include "tests/game/fighters/computer_fight.h"
#include "tests/support/machine_test.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace drone_soak {

constexpr u32 kSoakTicks = 3000;

class DroneSoak : public test::MachineTest {
 protected:
  // Runs one pairing; answers the per-tick hashes.
  std::vector<u64> fight(i16 c1, i16 c2, i16 difficulty, u32 seed, u32 ticks) {
    test::start_computer_fight(c1, c2, difficulty, seed, static_cast<bool>(player_stick));
    // The push-apart moves the fighters by their x speeds: a flip travels over him.
    if (player_stick) new_process(kRepellId, a_repell);
    f_aabuse.set(aabuse);
    std::vector<u64> hashes;
    for (u32 t = 0; t < ticks; ++t) {
      if (player_stick) switch_word.set(~player_stick(t));
      test::computer_fight_tick();
      for (u32 i = 0; i < 2; ++i) {
        const i16 bar = player(i).bar.get();
        EXPECT_GE(bar, 0) << c1 << " v " << c2 << " tick " << t;
        EXPECT_LE(bar, kBarFull) << c1 << " v " << c2 << " tick " << t;
        if (bar <= 0) player(i).bar.set(kBarFull);  // no round flow here: the fight goes on
        const u32 p = player(i).proc.get();
        const u32 top = p + kProcSize, depth = top - proc(p).pa12, reserve = top - stack_floor(p);
        deepest = std::max(deepest, depth);
        EXPECT_LE(depth, reserve) << c1 << " v " << c2 << " tick " << t;
      }
      hashes.push_back(game_memory_hash());
    }
    return hashes;
  }
  u32 deepest = 0;
  i16 aabuse = 0;  // quick turns counted against the computer: above 10 every flip is answered
  // Player 1 is a player holding these stick bits at tick t (none: the computer plays him).
  std::function<u32(u32)> player_stick;
};

TEST_F(DroneSoak, PairingsFightThousandsOfTicksWithinTheirBarsAndStacks) {
  struct Pairing {
    i16 c1, c2, diff;
  } const pairings[] = {{0, 5, 9},   {3, 17, 5},  {12, 28, 2}, {36, 9, 7},
                        {14, 19, 4}, {21, 33, 0}, {26, 2, 8},  {31, 13, 3}};
  const auto start = std::chrono::steady_clock::now();
  u32 ticks = 0;
  std::size_t row = 0;
  for (const Pairing& p : pairings)
    for (u32 seed : {0x81261A8Cu, 0x2468ACE1u}) {
      if (!test::table_row_runs(row++)) continue;
      SCOPED_TRACE(testing::Message() << p.c1 << " v " << p.c2 << " seed " << seed);
      fight(p.c1, p.c2, p.diff, seed, kSoakTicks);
      ticks += kSoakTicks;
      if (HasFailure()) return;
    }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %u ticks, %.0f ticks a second, deepest fighter stack %u bytes\n", ticks,
              ticks / secs, deepest);
  EXPECT_GT(deepest, 0u);
}

// Over long fights, with every flip answered, the stack stays as shallow as one move with its
// nested calls: nothing a choice or an answer leaves behind piles up.
TEST_F(DroneSoak, LongFightsKeepTheStackShallow) {
  struct Pairing {
    i16 c1, c2, diff;
    u32 seed;
  } const pairings[] = {{3, 15, 1, 0x5EED0003u}, {17, 3, 1, 0x5EED0017u}, {36, 15, 3, 0x5EED0036u},
                        {15, 3, 2, 0x5EED0015u}, {3, 3, 1, 0x0BADF11Du},  {9, 31, 6, 0x7777AAAAu}};
  std::size_t row = 0;
  for (const Pairing& p : pairings) {
    if (!test::table_row_runs(row++)) continue;
    SCOPED_TRACE(testing::Message()
                 << p.c1 << " v " << p.c2 << " diff " << p.diff << " seed " << p.seed);
    deepest = 0;
    aabuse = 20;
    fight(p.c1, p.c2, p.diff, p.seed, 40000);
    EXPECT_LE(deepest, 40u);
    if (HasFailure()) return;
  }
}

// A player who holds Up with the stick towards the computer flips over him as soon as he lands,
// again and again; one who turns the stick every 40 ticks flips in and out of a corner. Every flip
// is answered (the computer counts him an abuser), and each answer once: a tick that ran on without
// sleeping would stop as lock-up 26.
TEST_F(DroneSoak, APlayerFlippingOverTheComputerAgainAndAgainNeverHoldsUpATick) {
  const auto towards = [](u32) {
    const bool right = obj_x(obj(p2_obj.get())) > obj_x(obj(p1_obj.get()));
    return kStickUp | (right ? kStickRight : kStickLeft);
  };
  const auto turning = [](u32 t) { return kStickUp | (t / 40 % 2 ? kStickLeft : kStickRight); };
  struct Case {
    i16 human, computer, diff;
    u32 seed;
    bool turns;
  } const cases[] = {
      {23, 35, 5, 0x5EED2335u, false}, {23, 35, 5, 0x5EED2336u, true},
      {3, 12, 8, 0x5EED0312u, false},  {3, 12, 8, 0x5EED0313u, true},
      {26, 9, 2, 0x5EED2609u, true},   {15, 0, 9, 0x5EED1500u, false},
  };
  std::size_t row = 0;
  for (const Case& c : cases) {
    if (!test::table_row_runs(row++)) continue;
    SCOPED_TRACE(testing::Message() << "player " << c.human << " v " << c.computer << " diff "
                                    << c.diff << " seed " << c.seed << (c.turns ? " turning" : ""));
    deepest = 0;
    aabuse = 20;
    player_stick = c.turns ? std::function<u32(u32)>(turning) : std::function<u32(u32)>(towards);
    fight(c.human, c.computer, c.diff, c.seed, 6000);
    player_stick = nullptr;
    EXPECT_LE(deepest, 40u);
    if (HasFailure()) return;
  }
}

TEST_F(DroneSoak, AFightReplaysTickForTickAfterADifferentHistory) {
  const std::vector<u64> first = fight(3, 17, 6, 0x13579BDFu, 1500);
  fight(0, 5, 9, 0x2468ACE1u, 700);  // something else in between
  const std::vector<u64> again = fight(3, 17, 6, 0x13579BDFu, 1500);
  ASSERT_EQ(first.size(), again.size());
  for (size_t t = 0; t < first.size(); ++t) ASSERT_EQ(first[t], again[t]) << "tick " << t;
  EXPECT_NE(first, fight(3, 17, 6, 0x2468ACE1u, 1500));
}

}  // namespace drone_soak
}  // namespace vz
