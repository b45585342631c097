// The victims' slots the throws and grabs read by number, against every character's first
// animation table: a move may show a victim only in a slot his table holds, so a slot past a
// boss's short table belongs to a move that never takes a boss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/anim_content.h"
#include "game/fighters/victim_slots.h"

namespace vz {
namespace {

namespace an = content::anims;

// Why character `ch` cannot be shown in `slot` of his first table ("" when he can).
std::string lacks(int ch, u32 slot) {
  if (static_cast<int>(slot) >= an::first_slots(ch))
    return "past his table of " + std::to_string(an::first_slots(ch)) + " slots";
  if (an::slot_script_of(ch, static_cast<int>(slot)) == an::Script::none) return "an empty slot";
  return "";
}

// Every victim the read may meet, with what his table lacks.
std::vector<std::string> faults_of(const VictimSlot& v) {
  std::vector<std::string> out;
  for (int ch = 0; ch < an::kCharacters; ++ch) {
    if (v.victim == VictimOf::kNoBoss && an::is_boss(ch)) continue;
    if (const std::string why = lacks(ch, v.slot); !why.empty())
      out.push_back(std::string(v.routine) + " shows character " + std::to_string(ch) +
                    " in slot " + std::to_string(v.slot) + ": " + why);
  }
  return out;
}

TEST(VictimSlots, EveryVictimAMoveMayTakeHasItsSlot) {
  for (const VictimSlot& v : victim_slots::kAll)
    for (const std::string& fault : faults_of(v)) ADD_FAILURE() << fault;
}

TEST(VictimSlots, EveryGroundThrowsVictimHasHisThrownBySlot) {
  for (u32 thrower = 0; thrower < static_cast<u32>(an::kCharacters); ++thrower) {
    const u32 slot = victim_slots::thrown_by_slot(thrower);
    if (slot == 0) continue;  // a boss: his throws are his own routines
    const VictimSlot v{"body_slam_init", slot, victim_slots::kThrownByVictim};
    for (const std::string& fault : faults_of(v))
      ADD_FAILURE() << "thrower " << thrower << ": " << fault;
  }
}

// The check names the routine and the character: a read of slot 78 that took a boss, as Vorth's
// grab did, and a slot every table lacks, each fail it.
TEST(VictimSlots, TheCheckNamesTheRoutineAndTheVictim) {
  const std::vector<std::string> boss = faults_of({"vorth_grab", 78, VictimOf::kAnyone});
  ASSERT_EQ(boss.size(), 4u);
  EXPECT_EQ(boss[0], "vorth_grab shows character 24 in slot 78: past his table of 41 slots");
  EXPECT_EQ(boss[3], "vorth_grab shows character 32 in slot 78: past his table of 40 slots");
  EXPECT_TRUE(faults_of({"vorth_grab", 78, VictimOf::kNoBoss}).empty());
  const std::vector<std::string> empty = faults_of({"a grab", 38, VictimOf::kAnyone});
  ASSERT_EQ(empty.size(), 3u);  // the final boss's slot 38 is his grab and punch
  EXPECT_EQ(empty[1], "a grab shows character 30 in slot 38: an empty slot");
  EXPECT_EQ(faults_of({"a throw", 80, VictimOf::kNoBoss}).size(), 33u);
}

// The thrown-by slots of the thrower table, as the game fills it: one a thrower, none a boss.
TEST(VictimSlots, ThrownBySlotsByThrower) {
  // clang-format off
  const u32 expected[an::kCharacters] = {
      38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
      56, 56, 56, 56, 56, 56, 0, 0, 56, 56, 57, 58, 0, 60, 0, 74, 75, 76, 76};
  // clang-format on
  for (u32 t = 0; t < static_cast<u32>(an::kCharacters); ++t)
    EXPECT_EQ(victim_slots::thrown_by_slot(t), expected[t]) << "thrower " << t;
}

}  // namespace
}  // namespace vz
