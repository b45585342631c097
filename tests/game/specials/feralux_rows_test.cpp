// The animal finish's entry rows as the game lays them out: for each fighter with an animal, the
// one row that starts it (its switch, the buttons that may be held, the gate, the window and the
// sequence), and its condition asked at the bounds of its distance window and one pixel past
// them, without mercy, with the High Punch charge a tick short, outside the finish and with a
// projectile of the winner's still out. The fighters without an animal have no such row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "host/machine/regs.h"
#include "tests/game/specials/two_fighters.h"

namespace vz {
namespace {
namespace feralux_rows_test {

// One row: fighter, switch ("^" a release), the buttons that may be held, the gate, the window in
// ticks, the sequence newest first with the opponent on the right (R toward, L away), the distance
// window (0, 0: any distance), and what the condition asks besides.
struct Want {
  u32 ch;
  const char* sw;
  const char* held;
  u16 type, window;
  const char* seq;
  i32 lo, hi;
  bool mercy, hp_charge;
};
constexpr Want kRows[] = {
    {0, "^HP", "HP", 4, 40, "BL,BL,BL", 32, 80, true, true},
    {1, "^LP", "LP", 4, 40, "R,D,R,L", 32, 80, true, false},
    {2, "^LP", "LP", 4, 40, "R,D,R,R", 32, 80, true, false},
    {3, "D", "BL", 4, 40, "D,D,R,R", 32, 80, true, false},
    {4, "U", "BL,RN", 4, 40, "U,U,R", 32, 80, true, false},
    {5, "BL", "BL", 4, 40, "BL,RN,RN,RN", 88, 120, true, false},
    {6, "HP", "HP", 4, 42, "U,R,R", 0, 0, true, false},
    {7, "U", "BL", 4, 40, "U,D,R,R", 32, 80, true, false},
    {8, "D", "BL", 4, 40, "D,D,U,U", 32, 80, true, false},
    {9, "BL", "BL", 4, 40, "BL,RN,RN,RN,RN", 32, 80, true, false},
    {10, "^HP", "HP", 5, 40, "R,D,R,R", 0, 0, false, true},
    {11, "BL", "BL", 4, 40, "BL,BL,BL,BL,RN", 32, 80, true, false},
    {12, "^HP", "HP", 4, 34, "RN,RN,RN", 112, 160, true, true},
    {13, "U", "BL", 4, 48, "U,D,D", 88, 144, true, false},
    {14, "BL", "BL", 4, 40, "R,R,D", 160, 336, true, false},
    {15, "RN", "RN", 4, 40, "D,D,D,D", 72, 112, true, false},
    {16, "LK", "LK", 4, 48, "R,R,D,R", 32, 80, true, false},
    {17, "HK", "HK", 4, 40, "R,D,D,R", 32, 80, true, false},
    {18, "HK", "HK", 4, 40, "U,U,R", 32, 80, true, false},
    {19, "HK", "HK", 4, 48, "U,D,D,D", 32, 80, true, false},
    {20, "LK", "LK", 4, 48, "L,L,R,R", 72, 88, true, false},
    {22, "HK", "HK", 4, 48, "L,R,R,R", 72, 88, true, false},
    {23, "HK", "HK", 4, 40, "R,L,R,L", 32, 80, true, false},
    {26, "BL", "BL", 4, 48, "BL,RN,RN,BL,BL", 112, 144, true, false},
    {28, "HK", "HK", 4, 56, "D,R,D", 144, 176, true, false},
    {29, "^HP", "HP", 4, 56, "R,D,L,R", 96, 128, true, false},
    {31, "HK", "HK", 4, 32, "R,R,D", 32, 80, true, false},
};

// Switch codes and player 1's button bits, by name.
const std::map<std::string, u32> kCode = {{"HP", 0}, {"LP", 1}, {"BL", 2}, {"HK", 3}, {"LK", 4},
                                          {"RN", 5}, {"U", 6},  {"D", 7},  {"L", 8},  {"R", 9}};
const std::map<std::string, u32> kBit1 = {{"HP", 0x10}, {"LP", 0x10000}, {"BL", 0x20},
                                          {"HK", 0x40}, {"LK", 0x20000}, {"RN", 0x40000}};

std::vector<std::string> names_of(const char* list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  for (std::string s; std::getline(in, s, ',');) out.push_back(s);
  return out;
}

std::vector<u32> rows_of(u32 list) {
  std::vector<u32> rows;
  for (u32 a = list; a && rd32(a + kRowP1Mask); a += kRowSize) rows.push_back(a);
  return rows;
}

// Every row of fighter `ch` whose action is the animal finish, as "switch at address".
std::vector<std::pair<std::string, u32>> feralux_rows(u32 ch) {
  std::vector<std::pair<std::string, u32>> out;
  for (const auto& [name, code] : kCode)
    for (bool release : {false, true})
      for (u32 r : rows_of(move_list(ch, code, release)))
        if (code_name(rd32(r + kRowAction)) == "do_feralux")
          out.push_back({(release ? "^" : "") + name, r});
  return out;
}

class FeraluxRows : public test::TwoFighters {
 public:
  void SetUp() override {
    TwoFighters::SetUp();
    tick.set(1000);
  }
  // The match decided, the loser dizzy, mercy given and High Punch last pressed 64 ticks ago.
  void open_every_gate() {
    winner_status.set(3);
    proc(his_control).pwake = dizzy_wake.address();
    f_mercy.set(1);
    l_hp.set(0, 1000 - 64);
  }
  bool ask(u32 condition) {
    rA8 = me;
    rA13 = rA5 = control;
    call(condition);
    return rC == 1;
  }
};

TEST_F(FeraluxRows, EachFightersRowItsGateWindowSequenceAndHeldButtons) {
  std::vector<u32> with_row;
  for (const Want& w : kRows) {
    SCOPED_TRACE("fighter " + std::to_string(w.ch));
    with_row.push_back(w.ch);
    const auto rows = feralux_rows(w.ch);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, w.sw);
    const u32 r = rows[0].second;
    u32 held = 0;
    for (const std::string& b : names_of(w.held)) held |= kBit1.at(b);
    EXPECT_EQ(rd32(r + kRowP1Mask), held);
    EXPECT_EQ(rd16(r + kRowType), w.type);
    EXPECT_EQ(rd16(r + kRowWindow), w.window);
    const std::vector<std::string> seq = names_of(w.seq);
    for (u32 k = 0; k < 6; ++k)
      EXPECT_EQ(rd16(r + kRowSeqA + 2 * k), k < seq.size() ? kCode.at(seq[k]) : 0u) << "code " << k;
  }
  for (u32 ch = 0; ch < 37; ++ch) {
    if (std::find(with_row.begin(), with_row.end(), ch) != with_row.end()) continue;
    EXPECT_TRUE(feralux_rows(ch).empty()) << "fighter " << ch << " has no animal";
  }
}

TEST_F(FeraluxRows, EachConditionAtItsDistanceBoundsAndWhatElseItAsks) {
  for (const Want& w : kRows) {
    SCOPED_TRACE("fighter " + std::to_string(w.ch));
    const auto rows = feralux_rows(w.ch);
    ASSERT_EQ(rows.size(), 1u);
    const u32 cond = rd32(rows[0].second + kRowCondition);
    TearDown();
    SetUp();
    open_every_gate();
    // The distance: both bounds pass, a pixel past either fails; a row without a window passes
    // from touching to across the arena.
    std::vector<std::pair<i32, bool>> distances = {
        {w.lo - 1, false}, {w.lo, true}, {w.hi, true}, {w.hi + 1, false}};
    if (w.lo == 0) distances = {{0, true}, {400, true}};
    for (auto [d, pass] : distances) {
      place_him(d);
      EXPECT_EQ(ask(cond), pass) << "at " << d;
    }
    place_him(w.lo ? w.lo : 100);
    ASSERT_TRUE(ask(cond));
    f_mercy.set(0);
    EXPECT_EQ(ask(cond), !w.mercy) << "no mercy";
    f_mercy.set(1);
    l_hp.set(0, 1000 - 63);
    EXPECT_EQ(ask(cond), !w.hp_charge) << "High Punch 63 ticks ago";
    l_hp.set(0, 1000 - 64);
    // The finish and no projectile of either fighter out: asked by every row but Skarn's.
    const bool skarn = w.ch == 10;
    winner_status.set(1);
    EXPECT_EQ(ask(cond), skarn) << "the match not decided";
    winner_status.set(3);
    getobj();
    const u32 shot = rA0;
    obj(shot).oid = 0x106;  // player 1's
    obj_insert(objlst.addr(), shot);
    EXPECT_EQ(ask(cond), skarn) << "his projectile out";
  }
}

}  // namespace feralux_rows_test
}  // namespace
}  // namespace vz
