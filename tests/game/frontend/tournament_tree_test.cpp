#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/fighters/characters.h"
#include "game/flow/game_flow.h"
#include "game/frontend/tournament_tree.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/machine/memory.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/fixtures/screen_text.h"

namespace vz {
namespace {

// Calls the tree with the match index in rA10 and marks its return in its process data.
VZ_ROUTINE(tree_test_caller) {
  VZ_BEGIN(tree_test_caller);
  rA8 = 0x8888;
  rA9 = 0x9999;
  rA11 = 0xBBBB;
  VZ_JSRP(a_tournament_tree);
  wr32(rA13 + 40, 1);  // back
  VZ_SLEEP(1000);
  VZ_SUCIDE;
}

std::vector<std::string> tree_texts(u32 head) {
  std::vector<std::string> out;
  for (const std::string& s : test::list_texts(rd32(head)))
    out.push_back(s.substr(0, s.find(" id ")));
  std::sort(out.begin(), out.end());
  return out;
}

class TournamentTree : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    test::install_text_art();
    const i16 entrants[8] = {3, 7, 3, 12, 5, 0, 20, 9};  // two entrants with fighter 3
    for (u32 i = 0; i < 8; ++i) p1_tour.set(i, entrants[i]);
  }
  // Runs the screen for match `match` until it has drawn; answers the caller process.
  u32 show(u32 match) {
    rA10 = match;
    const u32 p = start(0x77, a_tree_test_caller);
    for (u32 t = 0; t < 3; ++t) dispatch_checked();
    return p;
  }
};

TEST_F(TournamentTree, RowsShowTheDecidedWinnersAndTheCurrentMatchInTheBlinkingList) {
  struct Case {
    const char* what;
    std::vector<i16> winners;
    u32 match;
    std::vector<std::string> blinking;
    u32 undecided;
  };
  // clang-format off
  const Case cases[] = {
      {"before the first match", {0, 0, 0, 0, 0, 0, 0}, 0,
       {"1   ASHTEL@40,32", "2   FERROX@40,56", "_@23,29", "_@23,53"}, 7},
      {"after match 3", {1, 4, 5, 8, 0, 0, 0}, 4,
       {"1   ASHTEL@128,48", "4   XERIN@124,96", "_@111,45", "_@111,93"}, 3},
      {"after the final: only the champion", {1, 4, 5, 8, 4, 8, 8}, 7,
       {"8   DORIN VEY@269,120", "_@243,117"}, 0},
      // Winners outside the entrants' numbers are not decided.
      {"numbers out of range", {9, -1, 0, 0, 0, 0, 0}, 0,
       {"1   ASHTEL@40,32", "2   FERROX@40,56", "_@23,29", "_@23,53"}, 7},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    for (u32 i = 0; i < 7; ++i) twinners.set(i, c.winners[i]);
    show(c.match);
    std::vector<std::string> blinking = tree_texts(baklst_addr(2));
    blinking.erase(std::remove_if(blinking.begin(), blinking.end(),
                                  [](const std::string& s) { return s.rfind("box", 0) == 0; }),
                   blinking.end());
    std::vector<std::string> want = c.blinking;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(blinking, want);
    const std::vector<std::string> steady = tree_texts(baklst_addr(1));
    EXPECT_EQ(std::count_if(steady.begin(), steady.end(),
                            [](const std::string& s) { return s.rfind("? ? ? ? ?@", 0) == 0; }),
              static_cast<long>(c.undecided));
    // A line under every row.
    u32 lines = 0;
    for (u32 head : {baklst_addr(1), baklst_addr(2)})
      for (const std::string& s : test::list_texts(rd32(head)))
        lines += s.rfind("box 80x1 colour 7BDE@", 0) == 0;
    EXPECT_EQ(lines, kTreeRows);
    // Two entrants with the same fighter show the same name under their own digits.
    const std::vector<std::string> all = [&] {
      std::vector<std::string> v = steady;
      v.insert(v.end(), blinking.begin(), blinking.end());
      return v;
    }();
    if (c.match == 0) {
      EXPECT_EQ(std::count(all.begin(), all.end(), "1   ASHTEL@40,32"), 1);
      EXPECT_EQ(std::count(all.begin(), all.end(), "3   ASHTEL@40,80"), 1);
    }
    const std::vector<std::string> top = tree_texts(objlst2.addr());
    EXPECT_NE(std::find(top.begin(), top.end(), "QUENARY TOURNAMENT@160,20"), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), "box 320x28 colour 18@0,212"), top.end());
  }
}

// The screen keeps the caller's rA8 to rA11, lasts 266 ticks (16 when running fast), and the
// current match's list leaves the display and comes back every 10 ticks.
TEST_F(TournamentTree, KeepsTheCallersRegistersBlinksEvery10TicksAndLastsItsTime) {
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "normal");
    TearDown();
    SetUp();
    df_fastrun.set(fast ? 1 : 0);
    rA10 = 2;
    const u32 p = start(0x77, a_tree_test_caller);
    u32 ticks = 0;
    std::vector<bool> shown;
    while (!rd32(p + 40) && ticks < 400) {
      dispatch_checked();
      ++ticks;
      bool in = false;
      for (u32 d = dlists.get(); rd32(d); d += 8) in = in || rd32(d) == baklst_addr(2);
      shown.push_back(in);
    }
    EXPECT_EQ(ticks, (fast ? kTreeFastTicks : kTreeTicks) + 1);
    EXPECT_EQ(proc(p).pa8, 0x8888u);
    EXPECT_EQ(proc(p).pa9, 0x9999u);
    EXPECT_EQ(proc(p).pa10, 2u);
    EXPECT_EQ(proc(p).pa11, 0xBBBBu);
    if (!fast) {
      // Shown from the start, then off and on in turn, 10 ticks each.
      const u32 first_off =
          static_cast<u32>(std::find(shown.begin(), shown.end(), false) - shown.begin());
      EXPECT_LE(first_off, kTreeBlinkTicks + 2);
      for (u32 t = first_off; t + 1 < shown.size(); ++t)
        EXPECT_EQ(shown[t], (t - first_off) / kTreeBlinkTicks % 2 == 1) << t;
    }
  }
}

// The names the tree prints, by character id; several ids share a string.
TEST_F(TournamentTree, TheNameTableHoldsEachFightersDisplayName) {
  struct Name {
    std::vector<u32> ids;
    const char* name;
  };
  const Name names[] = {
      {{0, 36}, "TAVRO"},  {{1}, "QUILLA"},        {{2, 34}, "MORV"},    {{3}, "ASHTEL"},
      {{4, 21}, "HALVOR"}, {{5}, "DUNVAR"},        {{6}, "VAELIS"},      {{7}, "FERROX"},
      {{8}, "BELVANE"},    {{9, 33}, "DORIN VEY"}, {{10}, "SKARN"},      {{11}, "IRRATH"},
      {{12}, "XERIN"},     {{13}, "WENDO PELLO"},  {{14, 22}, "RODAV"},  {{15}, "NESSARA"},
      {{16}, "ZARE"},      {{17}, "ZOPHIRA"},      {{18}, "REDAZAZE"},   {{19}, "ROZUVIV"},
      {{20}, "TULVEK"},    {{23}, "GRISK"},        {{24}, "DRELMO"},     {{25}, "ORRUG"},
      {{26}, "VEZI"},      {{27}, "RARAZERAD"},    {{28, 35}, "ZORRIN"}, {{29}, "TYVASK"},
      {{30}, "WEPURU"},    {{31}, "ZAVO"},         {{32}, "VORTH"}};
  u32 seen = 0;
  for (const Name& n : names)
    for (u32 id : n.ids) {
      EXPECT_EQ(rd_string(tnames_table.get(id)), n.name) << id;
      ++seen;
    }
  EXPECT_EQ(seen, kCharacters);
}

}  // namespace
}  // namespace vz
