// The strike check between the two duel fighters: the boxes, what a hit and a block do, the
// damage rules and the low-energy warning, the test entry, and the tables' bounds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/machine/code.h"
#include "host/machine/hash.h"

#include "game/fighters/control.h"
#include "game/kernel/fx_table.h"
#include "tests/game/fighters/strike_fixture.h"

namespace vz {
namespace {

class StrikeCheck : public test::StrikeTest {
 protected:
  // Fighter `i` strikes with `row_addr` (strike_check) and answers rC.
  static u32 strike(u32 i, u32 row_addr) {
    as(i);
    rA0 = row_addr;
    call(a_strike_check);
    return rC;
  }
  static u32 strike_number(u32 i, u32 n, bool test_only = false) {
    as(i);
    rA0 = n;
    call(test_only ? a_strike_check_a0_test : a_strike_check_a0);
    return rC;
  }
  static std::vector<i16> box(const GameArray<i16, 4>& b) {
    return {b.get(0), b.get(1), b.get(2), b.get(3)};
  }
};

TEST_F(StrikeCheck, TheAttackBoxLiesInFrontOfTheAttackerByHisFacing) {
  struct Case {
    bool flipped;
    i16 left, right;
  } const cases[] = {{true, 111, 175}, {false, 225, 289}};
  for (const Case& c : cases) {
    fresh();
    set_obj_x(od(0), 200);
    od(0).oflags = c.flipped ? kFlipX : 0;
    set_obj_x(od(1), 400);
    strike(0, row(89, 13, 64, 41, 0x0006, 0x1805, 1));
    EXPECT_EQ(box(p1_lb), (std::vector<i16>{c.left, static_cast<i16>(kGround + 13), c.right,
                                            static_cast<i16>(kGround + 54)}));
  }
}

TEST_F(StrikeCheck, BoxesThatOnlyTouchDoNotConnectAndTheSqueezeKeepsTheMiddleOfTheBody) {
  struct Case {
    i32 victim_x;
    u16 flags;
    u32 connects;
  } const cases[] = {
      {201, 1, 1},  // squeezed body 188..214 against 125..189
      {202, 1, 0},  // its left edge on the box's right edge
      {238, 0, 1},  // the whole body 188..288
      {239, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.victim_x);
    fresh();
    set_obj_x(od(1), c.victim_x);
    EXPECT_EQ(strike(0, row(89, 0, 64, 140, 0x0006, 0x1805, c.flags)), c.connects);
    const std::vector<i16> body = box(p2_vlb);
    const i32 half = c.flags ? 13 : 50;
    EXPECT_EQ(body[0], c.victim_x - half);
    EXPECT_EQ(body[2], c.victim_x + half);
  }
}

TEST_F(StrikeCheck, TheSqueezeOfCharacter24TrimsHisHeightAndShiftsHimByHisFacing) {
  struct Case {
    i16 ch;
    bool flipped;
    i32 top, bottom, left, right;
  } const cases[] = {
      {5, false, 0, 80, 137, 163},
      {24, false, 10, 70, 174, 200},
      {24, true, 10, 70, 100, 126},
  };
  for (const Case& c : cases) {
    od(1).ochar = c.ch;
    od(1).oflags = c.flipped ? kFlipX : 0;
    rA0 = 0, rA1 = 80, rA2 = 100, rA3 = 200, rA4 = 100, rA6 = kStrikeSqueeze, rA10 = o(1);
    cbox_squeeze();
    EXPECT_EQ(static_cast<i32>(rA0), c.top);
    EXPECT_EQ(static_cast<i32>(rA1), c.bottom);
    EXPECT_EQ(static_cast<i32>(rA2), c.left);
    EXPECT_EQ(static_cast<i32>(rA3), c.right);
  }
  rA2 = 100, rA6 = 0;
  cbox_squeeze();
  EXPECT_EQ(rA2, 100u);  // no squeeze without the flag
}

TEST_F(StrikeCheck, AHitTakesHisBarGivesAggressorPointsAndRestartsHimAtTheReaction) {
  fd(0).paction = 0x105;
  EXPECT_EQ(strike_number(0, 2), 1u);  // high punch: slot 2, 11 damage
  EXPECT_EQ(rB2, 0u);
  EXPECT_EQ(rB1, 0u);
  EXPECT_EQ(p2_bar.get(), kBarFull - 11);
  EXPECT_EQ(p1_aggressbar.get(), kHitAggressor);
  EXPECT_EQ(fd(1).pcombodmg, 11);
  EXPECT_EQ(fd(1).plasthit, 0x105);
  EXPECT_TRUE(fd(1).pflags & kFlagTakenOver);
  EXPECT_EQ(proc(p(1)).pwake, reaction_slot(2));
  EXPECT_EQ(p1_bar.get(), kBarFull);
}

TEST_F(StrikeCheck, ABlockTakesTheBlockDamageUnlessItWouldEmptyTheBarThenTheBlockBreaks) {
  struct Case {
    const char* what;
    i16 bar, after;
    i16 aggressor;
    u32 blocked;
  } const cases[] = {
      {"blocked", 50, 50 - 3, kBlockAggressor, 1},
      {"exactly the block damage: broken", 3, 0, kBlockAggressor + kHitAggressor, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    fd(1).pflags = 0;  // the computer blocks by its action word
    fd(1).paction = 0x700;
    p2_bar.set(c.bar);
    EXPECT_EQ(strike_number(0, 2), 1u);  // 11 on a hit, 3 on a block, block slot 17
    EXPECT_EQ(rB2, c.blocked);
    EXPECT_EQ(p2_bar.get(), c.after);
    EXPECT_EQ(p1_aggressbar.get(), c.aggressor);
    EXPECT_EQ(proc(p(1)).pwake, c.blocked ? block_xfers.get(17) : reaction_slot(2));
  }
}

// A projectile strikes with its own picture in rA8 and its thrower's process in rA13: the credit
// goes to the thrower's meter, whichever side he is on.
TEST_F(StrikeCheck, AProjectileCreditsItsThrowersAggressorMeter) {
  struct Case {
    const char* what;
    u32 thrower;
    bool blocked;
    i16 p1_meter, p2_meter;
  } const cases[] = {
      {"player 1's shot hits", 0, false, 10, 0},
      {"player 1's shot is blocked", 0, true, 28, 0},
      {"player 2's shot hits", 1, false, 0, 10},
      {"player 2's shot is blocked", 1, true, 0, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const u32 victim = 1 - c.thrower;
    if (c.blocked) {
      fd(victim).pflags = 0;  // the computer blocks by its action word
      fd(victim).paction = 0x700;
    }
    const u32 shot = obj_take();
    obj(shot).ochar = od(c.thrower).ochar;
    obj(shot).oflags = od(c.thrower).oflags;
    set_obj_x(obj(shot), obj_x(od(c.thrower)));
    set_obj_y(obj(shot), obj_y(od(c.thrower)));
    obj_insert(objlst.addr(), shot);
    as(c.thrower);
    rA8 = shot;
    rA0 = row(89, 0, 64, 140, 2 << 8 | 17, 11 << 8 | 3, 1);
    call(a_strike_check);
    EXPECT_EQ(rC, 1u);
    EXPECT_EQ(rB2, c.blocked ? 1u : 0u);
    EXPECT_EQ(p1_aggressbar.get(), c.p1_meter);
    EXPECT_EQ(p2_aggressbar.get(), c.p2_meter);
  }
}

TEST_F(StrikeCheck, ABossGainsNoAggressorPoints) {
  od(0).ochar = 24;
  // His punch (strike 0): his tail sweep (strike 2) sweeps the floor, below this victim's box.
  EXPECT_EQ(strike_number(0, 0), 1u);
  EXPECT_EQ(p1_aggressbar.get(), 0);
  EXPECT_LT(p2_bar.get(), kBarFull);
}

TEST_F(StrikeCheck, ANoCollisionVictimIsNeverHitAndTheTestEntryChangesNothing) {
  struct Case {
    bool nocol, test_only;
    u32 connects;
  } const cases[] = {{true, false, 0}, {true, true, 0}, {false, true, 1}};
  for (const Case& c : cases) {
    fresh();
    if (c.nocol) od(1).oflags2 |= kNoCol;
    const u32 wake = proc(p(1)).pwake;
    const u32 hash_before = p2_hitq.get(0);
    EXPECT_EQ(strike_number(0, 0, c.test_only), c.connects);
    if (c.test_only) {
      EXPECT_EQ(rB1, 1u);
    }
    EXPECT_EQ(p2_bar.get(), kBarFull);
    EXPECT_EQ(p1_aggressbar.get(), 0);
    EXPECT_EQ(fd(1).pcombodmg, 0);
    EXPECT_EQ(static_cast<u32>(p2_hitq.get(0)), hash_before);
    EXPECT_EQ(proc(p(1)).pwake, wake);
  }
}

TEST_F(StrikeCheck, DamageFollowsTheBossNoDamageQuarterHalfAndAggressorRules) {
  struct Case {
    const char* what;
    i16 ch;
    bool normboss, nodamage, aggressor;
    u32 flags2;
    u32 damage;
    i16 taken;
  } const cases[] = {
      {"plain", 5, false, false, false, 0, 7, 7},
      {"boss: half and a quarter", 24, false, false, false, 0, 7, 4},
      {"boss under normal-boss", 25, true, false, false, 0, 7, 7},
      {"half of 1 stays 1", 5, false, false, false, kHalfDamage, 1, 1},
      {"half", 5, false, false, false, kHalfDamage, 9, 4},
      {"quarter", 5, false, false, false, kQuarterDamage, 9, 2},
      {"quarter of 3 is 1", 5, false, false, false, kQuarterDamage, 3, 1},
      {"no-damage: 2", 5, false, true, false, 0, 40, 2},
      {"no-damage then half", 5, false, true, false, kHalfDamage, 40, 1},
      {"aggressor: a quarter more", 5, false, false, true, 0, 8, 10},
      {"no-damage with the aggressor bonus", 5, false, true, true, 0, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    od(1).ochar = c.ch;
    od(1).oflags2 |= c.flags2;
    f_normboss.set(c.normboss);
    f_nodamage.set(c.nodamage);
    f_aggressor.set(c.aggressor);
    if (c.aggressor) p1_aggressbar.set(kAggressFull);
    as(0);
    rA6 = 1;
    rA10 = c.damage;
    call(a_bar_reducer);
    EXPECT_EQ(p2_bar.get(), kBarFull - c.taken);
    EXPECT_EQ(static_cast<i32>(rA10), c.taken);
    EXPECT_EQ(rC, 0u);
  }
}

TEST_F(StrikeCheck, OnceEitherBarIsEmptyNothingMoreIsTaken) {
  for (u32 empty = 0; empty < 2; ++empty) {
    fresh();
    player(empty).bar.set(0);
    rA6 = 1 - empty;
    rA10 = 20;
    call(a_bar_reducer);
    EXPECT_EQ(rC, 1u);
    EXPECT_EQ(player(1 - empty).bar.get(), kBarFull);
  }
  fresh();
  p2_bar.set(5);
  rA6 = 1, rA10 = 9;
  call(a_bar_reducer);
  EXPECT_EQ(rC, 1u);  // emptied now
  EXPECT_EQ(p2_bar.get(), 0);
}

TEST_F(StrikeCheck, TheLowEnergyWarningStartsOncePerPlayer) {
  p2_bar.set(12);
  u32 started = 0;
  for (u32 hit = 0; hit < 3; ++hit) {
    const u32 before = count_id(0x100);
    rA6 = 1, rA10 = 2;
    call(a_bar_reducer);
    const u32 now = count_id(0x100);
    if (now > before) {
      ++started;
      EXPECT_EQ(proc(find_id(0x100)).pa11, 2u);  // player 2
    }
  }
  EXPECT_EQ(p2_bar.get(), 6);
  EXPECT_EQ(started, 1u);
  EXPECT_EQ(f_warnsound.get(), 2);
}

// A strike his list does not hold (the computer asks about any strike word his opponent shows)
// makes no contact and changes nothing, with a report naming character and strike.
TEST_F(StrikeCheck, AStrikeBeyondHisListIsNoContactWithANamedReport) {
  for (const bool test_only : {false, true}) {
    SCOPED_TRACE(test_only ? "the test entry" : "the check");
    fresh();
    set_last_code_fault("");
    od(0).ochar = 30;
    const u32 wake = proc(p(1)).pwake;
    EXPECT_NO_THROW(EXPECT_EQ(strike_number(0, 10, test_only), 0u));
    EXPECT_EQ(rB2, 0u);
    EXPECT_EQ(p2_bar.get(), kBarFull);
    EXPECT_EQ(p1_aggressbar.get(), 0);
    EXPECT_EQ(proc(p(1)).pwake, wake);
    EXPECT_NE(last_code_fault().find("character 30 has no strike 10"), std::string::npos)
        << last_code_fault();
  }
}

// A strike his list lacks is asked on every tick a striker tests it: the error stream is told of
// each character and strike once in a run, however often it is asked.
TEST_F(StrikeCheck, AStrikeBeyondHisListIsToldOnceACharacterAndStrike) {
  fresh();
  testing::internal::CaptureStderr();
  od(0).ochar = 30;
  for (int i = 0; i < 5; ++i) strike_number(0, 12);
  strike_number(0, 13);
  od(0).ochar = 24;
  for (int i = 0; i < 3; ++i) strike_number(0, 20);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told,
            "character 30 has no strike 12 (list of 10): no contact\n"
            "character 30 has no strike 13 (list of 10): no contact\n"
            "character 24 has no strike 20 (list of 16): no contact\n");
  // Every ask still leaves its report for the caller.
  EXPECT_EQ(last_code_fault(), "character 24 has no strike 20 (list of 16): no contact");
}

TEST_F(StrikeCheck, AnEmptySlotStopsWithANamedReport) {
  try {
    strike(0, row(89, 0, 64, 140, 125 << 8 | 6, 0x1805, 1));
    ADD_FAILURE() << "no stop";
  } catch (const FatalStop&) {
    EXPECT_NE(last_code_fault().find("reaction slot 125"), std::string::npos) << last_code_fault();
  }
}

TEST_F(StrikeCheck, EveryListHoldsTheRowsTheCallersUseAndNoRowNamesAnEmptySlot) {
  for (u32 ch = 0; ch < kCharacters; ++ch) {
    const i16 n = char_strike_counts.get(ch);
    EXPECT_GE(n, ch == 24 ? 16 : ch == 25 ? 11 : ch == 30 ? 10 : ch == 32 ? 16 : 33) << ch;
    for (i16 s = 0; s < n; ++s) {
      const StrikeRow r =
          read_strike_row(rd32(char_strike_table.get(ch) + 4 * static_cast<u32>(s)));
      EXPECT_NE(reaction_slot(r.reactions >> 8), 0u) << ch << " strike " << s;
      EXPECT_NE(block_xfers.get(r.reactions & 0xFF), 0u) << ch << " strike " << s;
    }
  }
  for (u32 i = 0; i < kComboRows; ++i) {
    const StrikeRow r = read_strike_row(combo_strike_table.get(i));
    EXPECT_EQ(r.reach, 81);
    EXPECT_EQ(r.width, 67);
    EXPECT_NE(reaction_slot(r.reactions >> 8), 0u);
  }
  // The prefix: entry n + 2 of it is reaction slot n.
  EXPECT_EQ(reaction_prefix.addr() + 8, reaction_table.addr());
}

// The table's three kinds of slot: empty (never named), the filler that parks a victim sent there
// for good, and the rest, each a reaction of its own.
TEST_F(StrikeCheck, TheFillerSlotsParkTheVictimAndEveryOtherSlotButTheEmptyOnesReacts) {
  const std::set<u32> filler = {24, 25, 31, 32, 33, 34, 37, 38, 39,  46,  47,  53,
                                56, 57, 58, 64, 65, 66, 67, 68, 73,  78,  79,  82,
                                83, 84, 88, 89, 90, 93, 94, 95, 109, 110, 111, 112};
  const std::set<u32> empty = {125, 126, 127, 132, 133, 136, 137};
  for (u32 slot = 0; slot < kReactionSlots; ++slot) {
    const u32 r = reaction_table.get(slot);
    if (empty.count(slot)) {
      EXPECT_EQ(r, 0u) << slot;
    } else if (filler.count(slot)) {
      EXPECT_EQ(r, a_unused_reaction.address()) << slot;
    } else {
      EXPECT_NE(r, 0u) << slot;
      EXPECT_NE(r, a_unused_reaction.address()) << slot;
    }
  }
  const i16 bar = p2_bar.get();
  run_at(1, reaction_table.get(24));
  frames(70);
  EXPECT_EQ(wake(1).rfind("wait_forever", 0), 0u) << wake(1);
  EXPECT_EQ(p2_bar.get(), bar);
}

// An exchange: player 1 strikes on given ticks (high punch, high kick, sweep, roundhouse), the
// victim reacts, falls and gets up in his own process.
class Exchange : public StrikeCheck {
 protected:
  std::vector<u64> exchange() {
    fresh();
    run_at(1, a_joy_entry);
    const struct { u32 tick, strike; } kStrikes[] = {{2, 2}, {30, 0}, {90, 4}, {200, 13}};
    std::vector<u64> hashes;
    for (u32 t = 0; t < 260; ++t) {
      for (const auto& s : kStrikes)
        if (s.tick == t) strike_number(0, s.strike);
      frame();
      hashes.push_back(game_memory_hash());
    }
    return hashes;
  }
};

TEST_F(Exchange, AScriptedExchangeGivesTheSameHashesEveryTimeWhateverRanBefore) {
  const std::vector<u64> first = exchange();
  EXPECT_EQ(exchange(), first);
  run_at(0, a_joy_entry);
  run_at(1, a_r_stumble);
  frames(50);
  EXPECT_EQ(exchange(), first);
  EXPECT_LT(p2_bar.get(), kBarFull - 24);  // the hits landed
}

}  // namespace
}  // namespace vz
