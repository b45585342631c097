// The winning-streak table in game memory (factory rows, the qualifying test, insertion, the
// checksum test), the initials entry played with scripted switch words, the rankings screen and
// the streak test's choice of player.
#include "game/frontend/high_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/fixtures/screen_text.h"

namespace vz {
namespace {

namespace hs_sc = content::streaks;

u8* hs_table() { return mem.at(hstd_table.addr(), hs_sc::kStoredBytes); }
std::vector<u16> hs_wins() {
  std::vector<u16> w;
  for (u32 r = 0; r < hs_sc::kRows; ++r) w.push_back(hs_sc::wins_of(hs_table(), r));
  return w;
}
std::string hs_initials(u32 row) {
  std::string s;
  for (u32 i = 0; i < 3; ++i) s += static_cast<char>(hs_table()[row * hs_sc::kRowBytes + i] + 'A');
  return s;
}

// A caller of the screens: rA10 / rA11 as the screen takes them; word 40 of its data set once
// it is back.
VZ_ROUTINE(hs_test_initials_caller) {
  VZ_BEGIN(hs_test_initials_caller);
  VZ_JSRP(a_enter_initials);
  wr32(rA13 + 40, 1);
  for (;;) VZ_SLEEP(1000);
}
VZ_ROUTINE(hs_test_rankings_caller) {
  VZ_BEGIN(hs_test_rankings_caller);
  VZ_JSRP(a_print_rankings);
  wr32(rA13 + 40, 1);
  for (;;) VZ_SLEEP(1000);
}
VZ_ROUTINE(hs_test_check_caller) {
  VZ_BEGIN(hs_test_check_caller);
  VZ_JSRP(a_streak_check);
  wr32(rA13 + 40, 1);
  for (;;) VZ_SLEEP(1000);
}
VZ_ROUTINE(hs_test_idle) {
  VZ_BEGIN(hs_test_idle);
  for (;;) VZ_SLEEP(1000);
}

u32 hs_running(u16 id) {
  u32 n = 0;
  for (u32 p = active.get(); p; p = proc(p).plink) n += static_cast<u16>(proc(p).procid) == id;
  return n;
}

constexpr u32 kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kButton1 = 0x10, kButton2 = 0x1000;

class HighScores : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    test::install_text_art();
    fs_inits();
    switch_word.set(0xFFFFFFFF);
    switch2.set(0xFFFFFFFF);
  }
  // Runs until the caller `p` is back or `limit` ticks; `held(tick)` gives the held switch bits
  // of the player's word each tick. Answers the ticks run.
  u32 run_caller(u32 p, u32 limit, const std::function<u32(u32)>& held = {}, bool p2 = false) {
    u32 t = 0;
    while (!rd32(p + 40) && t < limit) {
      if (held) (p2 ? switch2 : switch_word).set(~held(t));
      dispatch_checked();
      ++t;
    }
    return t;
  }
  static u32 entry_process() {
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (static_cast<u16>(proc(p).procid) == kInitialsEntryId) return p;
    return 0;
  }
  // Starts the initials entry for `player` with `streak` and runs it until the grid is up.
  u32 start_entry(u32 player, u32 streak) {
    rA10 = player;
    rA11 = streak;
    const u32 p = start(5, a_hs_test_initials_caller);
    wr32(p + 40, 0);  // a record used before may hold its last caller's mark
    for (u32 t = 0; t < 20 && !entry_process(); ++t) dispatch_checked();
    return p;
  }
};

TEST_F(HighScores, TheFactoryRowsAreInTheirOrderWithTheirChecksum) {
  std::fill_n(hs_table(), hs_sc::kStoredBytes, 0xEE);
  fs_inits();
  EXPECT_EQ(hs_wins(), (std::vector<u16>{10, 9, 9, 8, 7, 7, 7, 6, 6, 5, 5, 5, 4, 4, 4}));
  for (u32 r = 0; r < hs_sc::kRows; ++r)
    EXPECT_EQ(hs_initials(r), hs_sc::kDefaultRows[r].initials) << r;
  EXPECT_EQ(hs_sc::stored_checksum(hs_table()), hs_sc::checksum(hs_table()));
  const hs_sc::Table factory = hs_sc::factory_table();
  EXPECT_TRUE(std::equal(factory.begin(), factory.end(), hs_table()));
}

TEST_F(HighScores, AStreakQualifiesOnlyWhenItBeatsSomeRowUnsigned16Bit) {
  struct Case {
    u32 streak;
    u32 qualifies;
  };
  // The fifteenth row holds 4 wins.
  for (const Case& c :
       {Case{4, 0}, Case{5, 1}, Case{0, 0}, Case{0xFFFF, 1}, Case{0x10004, 0}, Case{0x8000, 1}}) {
    rA0 = c.streak;
    does_a0_cut_it();
    EXPECT_EQ(rC, c.qualifies) << std::hex << c.streak;
  }
}

TEST_F(HighScores, InsertionPutsTiesBelowAndDropsTheFifteenthRow) {
  struct Case {
    u16 wins;
    int row;  // where the new row lands, -1 for nowhere
    std::vector<u16> after;
  };
  const std::vector<Case> cases = {
      {4, -1, {10, 9, 9, 8, 7, 7, 7, 6, 6, 5, 5, 5, 4, 4, 4}},
      {5, 12, {10, 9, 9, 8, 7, 7, 7, 6, 6, 5, 5, 5, 5, 4, 4}},
      {10, 1, {10, 10, 9, 9, 8, 7, 7, 7, 6, 6, 5, 5, 5, 4, 4}},
      {11, 0, {11, 10, 9, 9, 8, 7, 7, 7, 6, 6, 5, 5, 5, 4, 4}},
      {300, 0, {300, 10, 9, 9, 8, 7, 7, 7, 6, 6, 5, 5, 5, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wins);
    fs_inits();
    rA0 = 23, rA1 = 24, rA2 = 25, rA3 = c.wins, rA4 = 0x01020304;
    insert_hstd_row();
    EXPECT_EQ(hs_wins(), c.after);
    if (c.row >= 0) {
      EXPECT_EQ(hs_initials(static_cast<u32>(c.row)), "XYZ");
      EXPECT_EQ(hs_table()[static_cast<u32>(c.row) * 9 + 5], 0x04);  // the count, low byte first
    }
  }
  // An empty row takes the new row in place, whatever its wins.
  std::fill_n(hs_table(), hs_sc::kTableBytes, 0);
  rA0 = 0, rA1 = 1, rA2 = 2, rA3 = 1, rA4 = 0;
  insert_hstd_row();
  rA3 = 7;
  insert_hstd_row();
  EXPECT_EQ(hs_wins()[0], 7);
  EXPECT_EQ(hs_wins()[1], 1);
}

TEST_F(HighScores, TheChecksumCountsBytesUnsignedAndAMismatchRestoresTheFactoryRows) {
  // Bytes above 127 count as themselves: a signed sum would give 0xFCB8.
  std::fill_n(hs_table(), hs_sc::kStoredBytes, 0);
  for (u32 r = 0; r < hs_sc::kRows; ++r) hs_table()[r * 9] = 0xC8;
  hs_sc::write_checksum(hs_table());
  EXPECT_EQ(hs_table()[hs_sc::kTableBytes], 0xB8);
  EXPECT_EQ(hs_table()[hs_sc::kTableBytes + 1], 0x0B);
  check_hstd_cmos();
  EXPECT_EQ(hs_table()[0], 0xC8);  // kept: the checksum holds
  hs_table()[hs_sc::kTableBytes] ^= 1;
  check_hstd_cmos();
  EXPECT_EQ(hs_initials(0), hs_sc::kDefaultRows[0].initials);
  EXPECT_EQ(hs_sc::stored_checksum(hs_table()), hs_sc::checksum(hs_table()));
}

// Scripts of held switch bits for the entry: each step holds `bits` for `ticks` ticks.
struct Step {
  u32 bits, ticks;
};
std::function<u32(u32)> hs_script(std::vector<Step> steps) {
  // Every script starts with the buttons let go: a button held from the start is not a press.
  steps.insert(steps.begin(), Step{0, 2});
  return [steps](u32 t) {
    for (const Step& s : steps) {
      if (t < s.ticks) return s.bits;
      t -= s.ticks;
    }
    return 0u;
  };
}

TEST_F(HighScores, InitialsAreChosenOnTheGridAndBackTakesTheLastOneBack) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string initials;
  };
  // A button is read after its release only; the first cell is "A", the back symbol is cell 26
  // (bottom row, last column: down twice and right eight times from "A").
  // clang-format off
  const std::vector<Case> cases = {
      {"A A A", {{kButton1, 2}, {0, 3}, {kButton1, 2}, {0, 3}, {kButton1, 2}}, "AAA"},
      {"back at the first letter is ignored",
       {{kDown, 1}, {0, 2}, {kDown, 1}, {0, 2}, {kRight, 57}, {0, 2}, {kButton1, 2}, {0, 2},
        {kLeft, 1}, {0, 2}, {kButton1, 2}, {0, 2}, {kButton1, 2}, {0, 2}, {kButton1, 2}},
       "ZZZ"},
      {"back at the third letter takes the second back",
       {{kButton1, 2}, {0, 2}, {kRight, 1}, {0, 2}, {kButton1, 2}, {0, 2}, {kDown, 1}, {0, 2}, {kDown, 1}, {0, 2},
        {kRight, 57}, {0, 2}, {kButton1, 2}, {0, 2}, {kUp, 1}, {0, 2}, {kButton1, 2}, {0, 2}, {kButton1, 2}},
       "ARR"},
      {"up from the top row and left from the first column are refused",
       {{kUp, 1}, {0, 2}, {kLeft, 1}, {0, 2}, {kButton1, 2}, {0, 2}, {kDown, 1}, {0, 2}, {kButton1, 2}, {0, 2},
        {kButton1, 2}},
       "AJJ"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs_inits();
    p1_wiar.set(20);
    p2_wiar.set(6);
    const u32 p = start_entry(0, 20);
    ASSERT_NE(entry_process(), 0u);
    const u32 ticks = run_caller(p, 2000, hs_script(c.steps));
    EXPECT_LT(ticks, 300u);
    EXPECT_EQ(hs_initials(0), c.initials);
    EXPECT_EQ(hs_wins()[0], 20);
    EXPECT_EQ(p1_wiar.get(), 0);
    EXPECT_EQ(p2_wiar.get(), 6);  // the other player's streak is left alone
    EXPECT_EQ(hs_sc::stored_checksum(hs_table()), hs_sc::checksum(hs_table()));
    pinit();
    oinit();
  }
}

TEST_F(HighScores, HoldingRightFromAReachesIAfterEightMovesAndStays) {
  start_entry(0, 20);
  const u32 e = entry_process();
  ASSERT_NE(e, 0u);
  std::vector<i16> cells;
  switch_word.set(~kRight);
  for (u32 t = 0; t < 80; ++t) {
    dispatch_checked();
    cells.push_back(pdata<InitialsData>(e).cell);
  }
  // The first move at once, then one every 8 ticks: "I" (cell 8) at the 57th tick.
  EXPECT_EQ(cells[0], 1);
  EXPECT_EQ(cells[7], 1);
  EXPECT_EQ(cells[8], 2);
  EXPECT_EQ(cells[55], 7);
  EXPECT_EQ(cells[56], 8);
  EXPECT_EQ(cells[79], 8);
  // The cursor's letter shows in the cursor's colour, the others in the grid's.
  for (u32 o = objlst2.get(); o; o = obj(o).olink) {
    if (obj(o).oid < static_cast<i16>(kGridCellId) ||
        obj(o).oid >= static_cast<i16>(kGridCellId + kGridCells))
      continue;
    EXPECT_EQ(obj(o).opal, obj(o).oid == static_cast<i16>(kGridCellId + 8) ? kCursorPal : kGridPal);
  }
}

TEST_F(HighScores, PlayerTwoEntersWithHisOwnWordAndTimeOutGivesTheDefaultInitials) {
  {
    const u32 p = start_entry(1, 9);
    // Player 1's word does nothing for player 2.
    const u32 ticks = run_caller(p, 3000, [](u32) { return kButton1 | kRight; });
    EXPECT_GE(ticks, 2 * kInitialsChecks);
    EXPECT_EQ(hs_initials(3), hs_sc::kTimeoutInitials);  // below the two rows of 9
    EXPECT_EQ(hs_wins()[3], 9);
    EXPECT_EQ(entry_process(), 0u);
  }
  fs_inits();
  pinit();
  oinit();
  const u32 p = start_entry(1, 9);
  std::vector<std::string> texts;
  run_caller(
      p, 3000,
      [&](u32 t) {
        if (t == 5) texts = test::list2();
        return hs_script({{kButton2, 2}, {0, 2}, {kButton2, 2}, {0, 2}, {kButton2, 2}})(t);
      },
      true);
  EXPECT_EQ(hs_initials(3), "AAA");
  bool heading = false;
  for (const std::string& s : texts) heading = heading || s.rfind("PLAYER 2@", 0) == 0;
  EXPECT_TRUE(heading);
}

TEST_F(HighScores, TheRankingsShowEveryRowInItsColourAndEndTheirOwnCycleOnly) {
  hs_table()[9 * 14 + 1] = 40;  // a damaged initial
  hs_sc::write_checksum(hs_table());
  const u32 p = start(5, a_hs_test_rankings_caller);
  wr32(p + 40, 0);
  u32 t = 0, other = 0;
  std::vector<std::string> texts;
  u32 cyclers = 0;
  while (!rd32(p + 40) && t < 1000) {
    dispatch_checked();
    ++t;
    if (t == 20) {
      texts = test::list2();
      cyclers = hs_running(kRankingsCyclerId);
      // Attract mode's id, started while the rankings show: the rankings must leave it be.
      other = start(kRankingsCyclerId, a_hs_test_idle);
    }
  }
  EXPECT_GE(t, kRankingsTicks);
  EXPECT_LT(t, kRankingsTicks + 30);
  EXPECT_EQ(cyclers, 1u);
  EXPECT_EQ(hs_running(kRankingsCyclerId), 1u);
  bool other_alive = false;
  for (u32 q = active.get(); q; q = proc(q).plink) other_alive = other_alive || q == other;
  EXPECT_TRUE(other_alive);
  // Spaces between the letters depend on the glyphs' widths: rows are compared without them.
  auto find = [&](const std::string& prefix) -> std::string {
    for (std::string s : texts) {
      s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
      if (s.rfind(prefix, 0) == 0) return s;
    }
    return "";
  };
  EXPECT_NE(find("ULTIMATEWINNINGSTREAKS@"), "");
  const std::string top = find("1." + std::string(hs_sc::kDefaultRows[0].initials));
  EXPECT_NE(top.find("pal1bright"), std::string::npos) << top;
  const std::string tenth = find("10.");
  EXPECT_NE(tenth.find("pal"
                       "Dbright"),
            std::string::npos)
      << tenth;
  EXPECT_NE(tenth.find("5WINSINAROW@"), std::string::npos) << tenth;
  const std::string last = find("15.");
  EXPECT_NE(last.find("pal7bright"), std::string::npos) << last;
  EXPECT_EQ(last.rfind("15.Y?A4WINS", 0), 0u) << last;
}

TEST_F(HighScores, TheStreakTestAsksTheFirstQualifyingPlayerWhoIsNotTheWinner) {
  struct Case {
    i16 s1, s2, w1, w2;
    int asked;  // -1: nobody
  };
  const Case cases[] = {
      {1, 2, 30, 12, 1},                     // player 2 lost his run of 12
      {2, 1, 12, 30, 0}, {1, 2, 30, 3, -1},  // 3 wins earn no row; the winner is not asked
      {1, 0, 30, 0, -1},                     // one player: no test
      {2, 2, 12, 20, 0},                     // both may continue: player 1 first
      {2, 2, 2, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s1 << " " << c.s2 << " " << c.w1 << " " << c.w2);
    pinit();
    oinit();
    fs_inits();
    p1_state.set(c.s1);
    p2_state.set(c.s2);
    p1_wiar.set(c.w1);
    p2_wiar.set(c.w2);
    const u32 p = start(5, a_hs_test_check_caller);
    wr32(p + 40, 0);
    u32 entry = 0;
    for (u32 t = 0; t < 40 && !entry && !rd32(p + 40); ++t) {
      dispatch_checked();
      entry = entry_process();
    }
    if (c.asked < 0) {
      EXPECT_EQ(entry, 0u);
      EXPECT_EQ(rd32(p + 40), 1u);
    } else {
      ASSERT_NE(entry, 0u);
      EXPECT_EQ(pdata<InitialsData>(entry).player, c.asked);
      EXPECT_EQ(+pdata<InitialsData>(entry).streak, static_cast<u32>(c.asked ? c.w2 : c.w1));
      EXPECT_EQ(gstate.get(), kStateInitials);
    }
  }
}

}  // namespace
}  // namespace vz
