// Putting two fighters into the arena: creation order, cross-links, start places, palettes and
// the partners of each mode of play, on the generated art.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/characters.h"
#include "game/fighters/setup.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/code.h"
#include "host/machine/hash.h"
#include "tests/game/fixtures/generated_bank.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

constexpr i16 kGround = 200;

class Setup : public test::MachineTest {
 protected:
  // A fresh machine with characters `c1`, `c2` on the slots and the game-flow process to call
  // the set-up from.
  void fresh(i16 c1, i16 c2, i16 state1 = 1, i16 state2 = 0, i16 mode = 2, u32 random0 = 0) {
    machine_reset();
    clear_stack_floors();
    declare_kind<FighterData>(1);
    declare_kind<FighterData>(2);
    declare_kind<GameProcData>(kGameProcId);
    pinit();
    oinit();
    ground_y.set(kGround);
    gstate.set(kStateFighting);
    p1_char.set(c1), p2_char.set(c2);
    p1_state.set(state1), p2_state.set(state2);
    mode_of_play.set(mode);
    rand_state.set(0, random0);
    std::set<int> banks;
    for (i16 ch : {c1, c2}) banks.insert(id_table.get(static_cast<u32>(ch)));
    for (int b : banks) test::load_generated_bank(b);
    rA13 = active.addr();
    rA1 = kGameProcId;
    rA7 = a_wait_forever;
    rA8 = rA9 = rA10 = rA11 = 0;
    getprc();
    game_ = rA0;
  }
  void setup() {
    rA13 = game_;
    call(a_setup_players);
  }
  static std::vector<u16> process_ids() {
    std::vector<u16> ids;
    for (u32 q = active.get(); q; q = proc(q).plink)
      ids.push_back(static_cast<u16>(proc(q).procid));
    return ids;
  }
  static u32 letters() {
    u32 n = 0;
    for (u32 o = objlst2.get(); o; o = obj(o).olink) n += static_cast<u16>(obj(o).oid) == kTextId;
    return n;
  }
  u32 game_ = 0;
};

TEST_F(Setup, TheSignOfTheRandomWordDecidesTheOrderAndBothAreCrossLinked) {
  struct Case {
    u32 random0;
    std::vector<u16> order;
  };
  // Each process goes in right after the caller: the one made last runs first.
  const Case cases[] = {
      {0x80000000u, {kGameProcId, 2, 1}}, {0, {kGameProcId, 1, 2}}, {1, {kGameProcId, 1, 2}}};
  for (const Case& c : cases) {
    fresh(0, 5, 1, 0, 2, c.random0);
    setup();
    EXPECT_EQ(process_ids(), c.order) << c.random0;
    for (u32 s = 0; s < 2; ++s) {
      const FighterData& f = pdata<FighterData>(player(s).proc.get());
      EXPECT_EQ(u32{f.popp_obj}, player(s ^ 1).obj.get()) << s;
      EXPECT_EQ(u32{f.popp_proc}, player(s ^ 1).proc.get()) << s;
      EXPECT_EQ(u32{f.pswitch}, s ? switch2.addr() : switch_word.addr());
      EXPECT_EQ(u32{f.pswitch2}, u32{f.pswitch});
      EXPECT_EQ(i16{f.pground}, static_cast<i16>(obj_y(obj(player(s).obj.get()))));
    }
    // The human and the computer start their control processes at different places.
    EXPECT_NE(proc(p1_proc.get()).pwake, proc(p2_proc.get()).pwake);
  }
}

TEST_F(Setup, StartPlacesDepthFacingBankAndPalettes) {
  struct Case {
    i16 c1, c2;
    i32 x1, x2;
    i16 z1;
    u32 pal1, pal2;
    bool alt2;
  };
  const Case cases[] = {
      {0, 5, 96, 303, 80, 1, 5, false},
      {24, 3, 144, 303, 80, 4, 1, false},  // Drelmo starts further in
      {30, 24, 96, 255, 79, 4, 4, false},  // Wepuru on player 1's side stands behind
      {5, 5, 96, 303, 80, 5, 11, true},    // his own double wears the alternate palette
  };
  for (const Case& c : cases) {
    fresh(c.c1, c.c2);
    setup();
    const DispObj& a = obj(p1_obj.get());
    const DispObj& b = obj(p2_obj.get());
    EXPECT_EQ(obj_x(a), c.x1) << c.c1;
    EXPECT_EQ(obj_x(b), c.x2) << c.c2;
    EXPECT_EQ(a.ozval, c.z1) << c.c1;
    EXPECT_EQ(b.ozval, 79) << c.c2;
    EXPECT_EQ(a.oid, 1);
    EXPECT_EQ(b.oid, 2);
    EXPECT_EQ(a.oflags & kFlipX, 0);
    EXPECT_NE(b.oflags & kFlipX, 0);
    EXPECT_EQ(obj_y(a), kGround - ochar_ground_offsets.get(static_cast<u32>(c.c1)));
    EXPECT_EQ((a.oflags2 & kBankBit) != 0, c.c1 >= 11) << c.c1;
    EXPECT_EQ(static_cast<u32>(a.opal), c.pal1) << c.c1;
    EXPECT_EQ(static_cast<u32>(b.opal), c.pal2) << c.c2;
    EXPECT_EQ((b.oflags2 & kPal2) != 0, c.alt2) << c.c2;
    EXPECT_EQ(p1_shadadj.get(), ochar_shadow_adjusts.get(static_cast<u32>(c.c1)));
    EXPECT_EQ(p2_shadadj.get(), ochar_shadow_adjusts.get(static_cast<u32>(c.c2)));
  }
}

// The first frame each fighter shows: in the select screen his stance's first frame (his own
// bank is not loaded there), in a fight animation 0's.
TEST_F(Setup, TheFirstFrameComesFromTheStanceInTheSelectScreen) {
  struct Case {
    i16 c1, c2;
    bool select;
  };
  const Case cases[] = {{0, 5, true}, {24, 13, true}, {0, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.c1 << " v " << c.c2 << (c.select ? " in the select screen" : " fighting"));
    fresh(c.c1, c.c2);
    f_inchoose.set(c.select ? 1 : 0);
    setup();
    f_inchoose.set(0);
    const u32 objs[] = {p1_obj.get(), p2_obj.get()};
    const i16 chars[] = {c.c1, c.c2};
    for (u32 side = 0; side < 2; ++side) {
      const u32 ch = static_cast<u32>(chars[side]);
      const u32 stance = rd32(stances_table.get(ch));
      rA8 = objs[side];
      rA9 = 0;
      get_char_ani();
      const u32 ani0 = rd32(rA9);
      ASSERT_NE(stance, ani0);
      EXPECT_EQ(obj(objs[side]).oshape, c.select ? stance : ani0) << "side " << side;
    }
  }
}

TEST_F(Setup, TwoOnTwoAddsBothPartnersAndItsText) {
  struct Case {
    i16 mode;
    bool select;
    u32 letters;
    u16 id3, id4;
  };
  const Case cases[] = {
      {1, false, 14, kWings1Id, kWings2Id},  // TWO ON TWO ZELKOR
      {1, true, 0, kPartner1ControlId, kPartner2ControlId},
  };
  for (const Case& c : cases) {
    fresh(0, 5, 1, 1, c.mode);
    p3_char.set(7), p4_char.set(9);
    for (u32 ch : {7u, 9u}) test::load_generated_bank(id_table.get(ch));
    f_inchoose.set(c.select ? 1 : 0);
    setup();
    f_inchoose.set(0);
    EXPECT_EQ(letters(), c.letters);
    ASSERT_NE(p3_obj.get(), 0u);
    ASSERT_NE(p4_obj.get(), 0u);
    EXPECT_EQ(obj(p3_obj.get()).ochar, 7);
    EXPECT_EQ(obj(p4_obj.get()).ochar, 9);
    EXPECT_EQ(obj_x(obj(p3_obj.get())), 0x30);
    EXPECT_EQ(obj_x(obj(p4_obj.get())), 0x15F);
    EXPECT_NE(obj(p4_obj.get()).oflags & kFlipX, 0);
    const std::vector<u16> ids = process_ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id3), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id4), 1);
    // The partners' processes never take the slam watch's id, their old x offset.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x30), 0);
    EXPECT_EQ(p3_proc.get() != 0, c.select);
  }
}

// Player 2's palette at the set-up: the alternate one against his own double (a shape-shifter
// included), but not in game state 4, and in the select screen both wear the same.
TEST_F(Setup, PlayerTwosPaletteByTheStateAndTheSelectScreen) {
  struct Case {
    i16 ch;
    i16 state;
    bool select;
    bool alt2;
  };
  const Case cases[] = {
      {5, kStateFighting, false, true},
      {12, kStateFighting, false, true},
      {5, 4, false, false},
      {12, 4, false, false},
      {5, kStateFighting, true, false},
  };
  for (const Case& c : cases) {
    fresh(c.ch, c.ch);
    gstate.set(c.state);
    f_inchoose.set(c.select ? 1 : 0);
    setup();
    f_inchoose.set(0);
    const DispObj& a = obj(p1_obj.get());
    const DispObj& b = obj(p2_obj.get());
    const u32 ch = static_cast<u32>(c.ch);
    if (c.select) {
      EXPECT_EQ(b.opal, a.opal) << c.ch;
      continue;
    }
    EXPECT_EQ(static_cast<u32>(a.opal), character_palettes_1.get(ch))
        << c.ch << " state " << c.state;
    EXPECT_EQ(static_cast<u32>(b.opal),
              (c.alt2 ? character_palettes_2 : character_palettes_1).get(ch))
        << c.ch << " state " << c.state;
    EXPECT_EQ((b.oflags2 & kPal2) != 0, c.alt2) << c.ch << " state " << c.state;
    EXPECT_EQ(a.oflags2 & kPal2, 0) << c.ch;
  }
}

// Each waiting partner's process is handed the partner's own object, standing on the ground at
// his place, so that his leaving (or, in the select screen, his control) moves him and never a
// fighter.
TEST_F(Setup, EachPartnersProcessIsHandedThePartnersObject) {
  struct Case {
    i16 mode;
    bool select;
    bool human1;
    std::vector<u32> sides;
  };
  const Case cases[] = {
      {1, false, true, {0, 1}},  // two on two: both leave
      {1, true, true, {0, 1}},   // the select screen: both controlled
      {0, false, true, {1}},     // an endurance round: the partner on the computer's side
      {0, false, false, {0}},
  };
  for (const Case& c : cases) {
    fresh(0, 5, c.human1 ? 1 : 0, c.mode == 1 || !c.human1 ? 1 : 0, c.mode);
    for (u32 ch : {7u, 9u, 13u}) test::load_generated_bank(id_table.get(ch));
    p3_char.set(7), p4_char.set(9);
    const u32 ladder = mem.reserve("ladder", 4, 4);
    wr16(ladder, 0x81), wr16(ladder + 2, static_cast<u16>(kLadderEnd));
    map_start.set(ladder), map_position.set(0);
    pdata<GameProcData>(game_).endurance = 0;
    p3_obj.set(0), p4_obj.set(0), p3_proc.set(0), p4_proc.set(0);
    f_inchoose.set(c.select ? 1 : 0);
    setup();
    f_inchoose.set(0);
    const std::string what = "mode " + std::to_string(c.mode) + (c.select ? " select" : "") +
                             (c.human1 ? " human 1" : " human 2");
    const u32 o1 = p1_obj.get(), o2 = p2_obj.get();
    for (u32 side : c.sides) {
      const u32 partner = (side ? p4_obj : p3_obj).get();
      ASSERT_NE(partner, 0u) << what << " side " << side;
      const u16 id = c.select ? (side ? kPartner2ControlId : kPartner1ControlId)
                              : (side ? kWings2Id : kWings1Id);
      u32 q = active.get();
      while (q && static_cast<u16>(proc(q).procid) != id) q = proc(q).plink;
      ASSERT_NE(q, 0u) << what << " side " << side;
      EXPECT_EQ(u32{proc(q).pa8}, partner) << what << " side " << side;
      EXPECT_NE(partner, o1);
      EXPECT_NE(partner, o2);
      if (c.select) {
        EXPECT_EQ((side ? p4_proc : p3_proc).get(), q) << what;
      }
      const DispObj& po = obj(partner);
      EXPECT_EQ(obj_y(po), kGround - ochar_ground_offsets.get(static_cast<u32>(po.ochar))) << what;
      EXPECT_EQ(po.oid, static_cast<i16>(side + 1)) << what;
      bool listed = false;
      for (u32 l = objlst.get(); l; l = obj(l).olink) listed = listed || l == partner;
      EXPECT_TRUE(listed) << what << " side " << side;
    }
  }
}

// In the select screen a lone human's endurance round shows no one waiting and no text.
TEST_F(Setup, TheSelectScreenShowsNoEnduranceRound) {
  for (bool select : {false, true}) {
    fresh(0, 5, 1, 0, 0);
    test::load_generated_bank(id_table.get(13));
    const u32 ladder = mem.reserve("ladder", 4, 4);
    wr16(ladder, 0x81), wr16(ladder + 2, static_cast<u16>(kLadderEnd));
    map_start.set(ladder), map_position.set(0);
    pdata<GameProcData>(game_).endurance = 0;
    p3_obj.set(0), p4_obj.set(0);
    f_inchoose.set(select ? 1 : 0);
    setup();
    f_inchoose.set(0);
    EXPECT_EQ(p4_obj.get() != 0, !select);
    EXPECT_EQ(letters(), select ? 0u : 14u);
    EXPECT_EQ(obj_x(obj(p2_obj.get())), select ? 303 : 303 - 16);
  }
}

TEST_F(Setup, OneOnOneWithoutAnEnduranceRoundAddsNoPartner) {
  // Mode 0 and 5 (played as 0) with no ladder, two humans, and mode 2: no text, no partner.
  struct Case {
    i16 mode;
    i16 state2;
  };
  const Case cases[] = {{0, 0}, {5, 0}, {0, 1}, {2, 0}};
  for (const Case& c : cases) {
    fresh(0, 5, 1, c.state2, c.mode);
    p3_obj.set(0), p4_obj.set(0);
    setup();
    EXPECT_EQ(letters(), 0u) << c.mode;
    EXPECT_EQ(p3_obj.get(), 0u) << c.mode;
    EXPECT_EQ(p4_obj.get(), 0u) << c.mode;
    EXPECT_EQ(obj_x(obj(p2_obj.get())), 303) << c.mode;
  }
}

TEST_F(Setup, AnEnduranceRoundShowsTheNextMemberWaitingOnTheComputersSide) {
  // Ladder entry 0x86: group 6 (18, 20, 26); the flow has brought in `brought` members.
  struct Case {
    bool human1;
    i16 brought;
    i16 partner;
  };  // partner -1: none left to wait
  const Case cases[] = {{true, 0, 20}, {true, 1, 26}, {false, 0, 20}, {true, 2, -1}};
  for (const Case& c : cases) {
    fresh(0, 5, c.human1 ? 1 : 0, c.human1 ? 0 : 1, 0);
    for (u32 ch : {20u, 26u}) test::load_generated_bank(id_table.get(ch));
    const u32 ladder = mem.reserve("ladder", 4, 4);
    wr16(ladder, 0x86), wr16(ladder + 2, static_cast<u16>(kLadderEnd));
    map_start.set(ladder), map_position.set(0);
    pdata<GameProcData>(game_).endurance = c.brought;
    p3_obj.set(0), p4_obj.set(0);
    setup();
    const u32 computer = c.human1 ? 1 : 0;
    const u32 partner = (c.human1 ? p4_obj : p3_obj).get();
    EXPECT_EQ(partner != 0, c.partner >= 0) << c.brought;
    EXPECT_EQ(letters(), c.partner >= 0 ? 14u : 0u) << c.brought;  // ENDURANCE ROUND
    if (!partner) continue;
    EXPECT_EQ(obj(partner).ochar, c.partner);
    EXPECT_EQ(obj(partner).oid, static_cast<i16>(computer + 1));
    EXPECT_EQ(obj_x(obj(partner)), c.human1 ? 0x15F : 0x30);
    // The computer's fighter steps 16 pixels aside for him.
    EXPECT_EQ(obj_x(obj(player(computer).obj.get())), c.human1 ? 303 - 16 : 96 + 16);
    const std::vector<u16> ids = process_ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), c.human1 ? kWings2Id : kWings1Id), 1);
  }
}

// In each mode of play (an endurance round, two on two, none) the same set-up after a different
// history leaves the same memory.
TEST_F(Setup, EveryModesSetUpLeavesTheSameMemoryAfterADifferentHistory) {
  struct Case {
    i16 mode;
    u32 random0;
  };
  const Case cases[] = {{0, 0}, {0, 0x80000000u}, {1, 0}, {2, 0x80000000u}, {5, 0}};
  for (const Case& c : cases) {
    auto run = [&](u32 noise) {
      fresh(3, 12, 1, 0, c.mode, c.random0);
      for (u32 ch : {7u, 9u, 13u}) test::load_generated_bank(id_table.get(ch));
      p3_char.set(7), p4_char.set(9);
      const u32 ladder = mem.reserve("ladder", 4, 4);
      wr16(ladder, 0x81), wr16(ladder + 2, static_cast<u16>(kLadderEnd));
      map_start.set(ladder), map_position.set(0);
      for (u32 i = 0; i < noise; ++i) {
        rA13 = game_, rA1 = 0x77, rA7 = a_wait_forever;
        getprc();
        kill();
      }
      setup();
      return game_memory_hash();
    };
    EXPECT_EQ(run(0), run(5)) << c.mode;
  }
}

TEST_F(Setup, TheSameSetUpLeavesTheSameMemoryAfterADifferentHistory) {
  auto run = [this](u32 noise) {
    fresh(3, 12, 1, 0, 1, 0x80000000u);
    for (u32 i = 0; i < noise; ++i) {  // a history: processes come and go
      rA13 = game_, rA1 = 0x77, rA7 = a_wait_forever;
      getprc();
      kill();
    }
    setup();
    return game_memory_hash();
  };
  EXPECT_EQ(run(0), run(5));
}

}  // namespace
}  // namespace vz
