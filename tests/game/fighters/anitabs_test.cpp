// The fighters' animation tables: lookups by character and slot, the shared sets, the stance's
// first frame and where a stance goes on or restarts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/characters.h"
#include "game/fighters/close_strikes.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "host/machine/code.h"
#include "tests/game/fixtures/generated_bank.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

using test::DuelTest;
using test::fatal_message;
namespace an = content::anims;
namespace mf = data::manifest;

class Anitabs : public DuelTest {
 protected:
  static u32 lookup(i16 ch, u32 slot, bool second = false) {
    as(0);
    od(0).ochar = ch;
    rA9 = slot;
    call(second ? a_get_char_ani2 : a_get_char_ani);
    return rA9;
  }
};

TEST_F(Anitabs, EveryCharacterFindsHisScriptsAndTheSharedSetsShareThem) {
  for (i16 ch = 0; ch < static_cast<i16>(kCharacters); ++ch) {
    const u32 stance = lookup(ch, 0);
    // The stance loops its own bank's stance frame, closed by its jump back.
    EXPECT_EQ(rd32(stance),
              mf::decoded_frame_ref(id_table.get(static_cast<u32>(an::set_owner(ch))), 0, 0))
        << ch;
    EXPECT_EQ(rd32(stance + 4), kAniJump) << ch;
    EXPECT_EQ(rd32(stance + 8), stance) << ch;
    EXPECT_NE(lookup(ch, 1), stance) << ch;  // the walk
    // Not drawn yet: the stance (in the long tables slot 62, past the thrown-by animations; in the
    // short ones slot 39, which is a boss's lift).
    if (an::first_slots(ch) == 80)
      EXPECT_EQ(lookup(ch, 62u), stance) << ch;
    else
      EXPECT_EQ(lookup(ch, 39u) == stance, !an::is_boss(ch)) << ch;
    // The turns, the duck and the blocks show their own poses, the duck ending on its end word.
    for (u32 slot : {3u, 4u, 5u, 6u, 12u})
      EXPECT_NE(rd32(lookup(ch, slot)), rd32(stance)) << ch << " slot " << slot;
    if (ch != 24) {  // Drelmo's animation 4 is his grab
      EXPECT_EQ(rd32(lookup(ch, 4) + 12), 0u) << ch;
    }
    const u32 last = an::first_slots(ch) - 1u;
    EXPECT_NE(lookup(ch, last), 0u) << ch;
    // Every entry of the second table but the empty ones is a script.
    for (int k = 0; k < an::second_slots(ch); ++k)
      if (an::second_script(ch, k) != an::Script::none) {
        EXPECT_NE(lookup(ch, static_cast<u32>(k), true), 0u) << ch;
      }
  }
  struct Set {
    std::set<i16> ids;
  };
  const Set sets[] = {{{7, 8, 14}}, {{15, 16, 17}}, {{18, 19, 20, 21, 22, 23, 26, 27}}};
  for (const Set& s : sets) {
    const i16 first = *s.ids.begin();
    for (i16 ch : s.ids)
      for (u32 slot = 0; slot < 80; ++slot)
        EXPECT_EQ(lookup(ch, slot), lookup(first, slot)) << ch << " slot " << slot;
  }
  EXPECT_NE(lookup(0, 0), lookup(36, 0));
  EXPECT_EQ(lookup(25, 5, true), lookup(25, 5));  // one table serves as both
}

// The close elbow waits for its script's end word: every fighter's elbow, from either table,
// reaches one before any jump back (a looping script held the fighter in the elbow for good).
TEST_F(Anitabs, EveryFightersElbowEnds) {
  for (i16 ch = 0; ch < static_cast<i16>(kCharacters); ++ch) {
    const u16 ani = elbow_anis.get(static_cast<u32>(ch));
    const u32 script = lookup(ch, ani & ~kSecondTableBit, (ani & kSecondTableBit) != 0);
    ASSERT_NE(script, 0u) << ch;
    bool ended = false;
    for (u32 k = 0; k < 64 && !ended; ++k) {
      const u32 word = rd32(script + 4 * k);
      if (word == kAniJump) break;
      ended = word == 0;
    }
    EXPECT_TRUE(ended) << "fighter " << ch << " elbow " << std::hex << ani;
  }
}

// On the generated art the code measures a fighter in a crouching frame at most 96 above the
// ground line (he ducks under high strikes) and a standing one over 128.
TEST_F(Anitabs, CrouchingFramesMeasureShortAndStandingOnesTall) {
  struct Case {
    u32 slot, frame;
    bool crouching;
  };
  const Case cases[] = {{0, 0, false},  {1, 0, false},  {3, 0, false}, {4, 0, false},
                        {4, 2, true},   {5, 1, true},   {6, 0, true},  {12, 1, false},
                        {8, 1, true},   {9, 1, true},   {10, 1, true}, {20, 1, true},
                        {13, 1, false}, {14, 1, false}, {17, 1, false}};
  for (i16 ch : {0, 7, 18, 24, 36}) {
    test::load_generated_bank(mf::kIdTable[size_t(ch)]);
    for (const Case& c : cases) {
      // Drelmo's animations 4, 5 and 6 are his grab, his teleport and his fireball throw.
      if (ch == 24 && c.slot >= 4 && c.slot <= 6) continue;
      const u32 script = lookup(ch, c.slot);
      as(0);
      rA8 = o(0);
      rA0 = rd32(script + 4 * c.frame);
      ani2();
      call(a_ground_ochar);
      get_my_height();
      const i32 height = static_cast<i32>(rA1);
      if (c.crouching) {
        EXPECT_LE(height, 96) << ch << " slot " << c.slot << " frame " << c.frame;
      } else {
        EXPECT_GT(height, 128) << ch << " slot " << c.slot << " frame " << c.frame;
      }
    }
  }
}

// Every script walks as the code walks its slot, on the generated art; a broken one is named by
// character, table and slot.
TEST_F(Anitabs, EveryScriptPassesTheScriptCheck) {
  for (int bank = 1; bank <= data::kArtSlotCount; ++bank) test::load_generated_bank(bank);
  for (u32 ch = 0; ch < kCharacters; ++ch)
    EXPECT_EQ(check_character_scripts(ch), std::vector<std::string>{}) << ch;
  // Slot 4 of character 3 made to loop back into itself: reverse play would take the jump's
  // words for frames.
  const u32 duck = lookup(3, 4);
  wr32(duck + 12, kAniJump);
  wr32(duck + 16, duck);
  const std::vector<std::string> faults = check_character_scripts(3);
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].rfind("character 3, table 1, slot 4: ", 0), 0u) << faults[0];
}

// A script that calls a routine by name calls that routine, in every set and table that plays
// it: the name became its code address when the tables were written. Every routine the scripts
// may call is called by some fighter's script.
TEST_F(Anitabs, EveryCallOfARoutineByNameIsLinkedToIt) {
  u32 calls = 0;
  std::set<std::string_view> called;
  for (i16 ch = 0; ch < static_cast<i16>(kCharacters); ++ch) {
    for (const bool second : {false, true}) {
      const int slots = second ? an::second_slots(ch) : an::first_slots(ch);
      for (int slot = 0; slot < slots; ++slot) {
        const an::Script s = second ? an::second_script(ch, slot) : an::slot_script(ch, slot);
        if (s == an::Script::none) continue;
        const an::ScriptDef& d = an::script_def(s);
        const u32 at = lookup(ch, static_cast<u32>(slot), second);
        for (int i = 0; i + 1 < d.count; ++i) {
          if (d.items[size_t(i)] != an::kCallOn) continue;
          SCOPED_TRACE(std::to_string(ch) + (second ? " second " : " first ") +
                       std::to_string(slot));
          EXPECT_EQ(rd32(at + 4 * static_cast<u32>(i)), u32(kAniCall));
          const std::string_view name =
              an::kScriptRoutines[size_t(an::kCall - d.items[size_t(i) + 1])];
          EXPECT_EQ(code_name(rd32(at + 4 * static_cast<u32>(i + 1))), name);
          called.insert(name);
          ++calls;
        }
      }
    }
  }
  EXPECT_GT(calls, 0u);
  for (size_t k = 1; k < std::size(an::kScriptRoutines); ++k)
    EXPECT_TRUE(called.count(an::kScriptRoutines[k]))
        << an::kScriptRoutines[k] << " is called by no script";
}

TEST_F(Anitabs, AnIdOrSlotPastTheTablesOrAnEmptySlotStopsNamingThem) {
  struct Case {
    i16 ch;
    u32 slot;
    bool second;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {37, 0, false, "get_char_ani: character 37, table 1, slot 0: no such character"},
      {-1, 0, false, "get_char_ani: character 65535, table 1, slot 0: no such character"},
      {0, 80, false, "get_char_ani: character 0, table 1, slot 80: past the end of the table"},
      {24, 41, false, "get_char_ani: character 24, table 1, slot 41: past the end of the table"},
      {30, 40, false, "get_char_ani: character 30, table 1, slot 40: past the end of the table"},
      {0, 5, true, "get_char_ani2: character 0, table 2, slot 5: past the end of the table"},
      {24, 0, true, "get_char_ani2: character 24, table 2, slot 0: past the end of the table"},
      {30, 0, true, "get_char_ani2: character 30, table 2, slot 0: past the end of the table"},
      {32, 0, true, "get_char_ani2: character 32, table 2, slot 0: past the end of the table"},
      // Animations a fighter has none of.
      {24, 38, false, "get_char_ani: character 24, table 1, slot 38: the fighter has no such animation"},
      {30, 20, false, "get_char_ani: character 30, table 1, slot 20: the fighter has no such animation"},
      {32, 14, false, "get_char_ani: character 32, table 1, slot 14: the fighter has no such animation"},
      {31, 63, false, "get_char_ani: character 31, table 1, slot 63: the fighter has no such animation"},
      {35, 63, false, "get_char_ani: character 35, table 1, slot 63: the fighter has no such animation"},
      {6, 11, true, "get_char_ani2: character 6, table 2, slot 11: the fighter has no such animation"},
      {14, 12, true, "get_char_ani2: character 14, table 2, slot 12: the fighter has no such animation"},
      {12, 21, true, "get_char_ani2: character 12, table 2, slot 21: the fighter has no such animation"},
      {17, 23, true, "get_char_ani2: character 17, table 2, slot 23: the fighter has no such animation"},
      {26, 22, true, "get_char_ani2: character 26, table 2, slot 22: the fighter has no such animation"},
      {35, 3, true, "get_char_ani2: character 35, table 2, slot 3: the fighter has no such animation"},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(fatal_message([&] { lookup(c.ch, c.slot, c.second); }), c.message)
        << c.ch << " " << c.slot;
}

// Slots that play another slot's script point at the same copy of it.
TEST_F(Anitabs, SlotsThatShareAScriptPointAtOneCopy) {
  struct Case {
    i16 ch;
    u32 slot, same_as;
  };
  std::vector<Case> cases;
  for (i16 ch = 0; ch < static_cast<i16>(kCharacters); ++ch)
    if (an::first_slots(ch) == 80) cases.push_back({ch, 65, 52});
  // Slot 63 is the fighter's projectile picture (its own frames, not the stance); 15 to 17 show the
  // stance (their slot 38 is a thrown-by animation, which a picture cannot play: it places itself
  // on its partner).
  for (i16 ch : {4, 5, 9, 11, 18, 19, 20, 21, 22, 23, 26, 27})
    EXPECT_NE(lookup(ch, 63), lookup(ch, 0)) << ch;
  for (i16 ch : {15, 16, 17}) cases.push_back({ch, 63, 0});
  cases.push_back({5, 36, 35});
  for (i16 ch : {7, 8, 14, 18, 19, 20, 21, 22, 23, 26, 27}) cases.push_back({ch, 36, 0});
  // The old versions walk to run, fall as they are knocked up, and 35 and 36 kick low as high.
  for (i16 ch : {33, 34, 35, 36}) cases.push_back({ch, 70, 1}), cases.push_back({ch, 71, 30});
  for (i16 ch : {35, 36}) cases.push_back({ch, 10, 9});
  for (const Case& c : cases)
    EXPECT_EQ(lookup(c.ch, c.slot), lookup(c.ch, c.same_as)) << c.ch << " slot " << c.slot;
  // Elsewhere they differ: the others run, kick low and throw in their own frames.
  EXPECT_NE(lookup(0, 70), lookup(0, 1));
  EXPECT_NE(lookup(0, 10), lookup(0, 9));
  EXPECT_NE(lookup(0, 36), lookup(0, 0));
  EXPECT_NE(lookup(33, 10), lookup(33, 9));
}

// The punch chain's parts, the knock-down's lying part and the loops, as the code plays them.
TEST_F(Anitabs, ScriptsHaveThePartsTheCodePlays) {
  test::load_generated_bank(mf::kIdTable[0]);
  // End words within the script's own words, its last one included.
  auto parts = [](u32 script, an::Script s) {
    int n = 0;
    for (int i = 0; i < an::script_words(s); ++i) n += rd32(script + 4 * static_cast<u32>(i)) == 0;
    return n;
  };
  EXPECT_GE(parts(lookup(0, 14), an::Script::punch_high), 7);
  EXPECT_GE(parts(lookup(0, 15), an::Script::punch_low), 7);
  // A long chain goes on from the seventh part's end at the second part.
  for (u32 slot : {14u, 15u}) {
    u32 at = lookup(0, slot), second = 0;
    for (int ends = 0; ends < 7; at += 4)
      if (rd32(at) == 0 && ++ends == 1) second = at + 4;
    EXPECT_EQ(rd32(at), kAniJump) << slot;
    EXPECT_EQ(rd32(at + 4), second) << slot;
  }
  // Knocked up, then flat on the floor in his lying frame.
  const u32 fall = lookup(0, 30);
  EXPECT_EQ(rd32(fall + 12), mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[0], 3, 0));
  // Loops go back to their start; the flip's roll back to its second frame (the take-off is
  // shown once).
  for (u32 slot : {0u, 1u, 2u, 26u, 37u, 70u}) {
    u32 at = lookup(0, slot);
    while (rd32(at) != 0 && rd32(at) != kAniJump) at += 4;
    EXPECT_EQ(rd32(at), kAniJump) << slot;
    EXPECT_EQ(rd32(at + 4), lookup(0, slot) + (slot == 26 ? 4 : 0)) << slot;
  }
}

TEST_F(Anitabs, TheFirstFrameFollowsLeadingCharacterJumps) {
  rA9 = 5;
  call(a_a9_ochar_frame_1);
  EXPECT_EQ(rd32(rA9), mf::decoded_frame_ref(id_table.get(5), 0, 0));
  // A stance that opens with a character jump is followed to its target, whoever he is.
  const u32 own = mem.reserve("own stance", 16, 4);
  const u32 table = mem.reserve("own table", 4, 4);
  wr32(own, kAniOcharJump), wr32(own + 4, 33), wr32(own + 8, own + 12), wr32(own + 12, 0x1234);
  wr32(table, own);
  character_anitabs1.set(5, table);
  rA9 = 5;
  call(a_a9_ochar_frame_1);
  EXPECT_EQ(rA9, own + 12);
  rA14 = 5;
  call(a_get_code_base);
  EXPECT_EQ(rA14, 0u);
}

TEST_F(Anitabs, TheStanceGoesOnFromInsideItsLoopAndRestartsElsewhere) {
  // A stance of two frames with an operand word equal to 1 (command 4's dx 1, dy 0): walked a
  // command at a time it is no jump.
  const u32 s = mem.reserve("stance", 40, 4);
  const u32 f = mf::decoded_frame_ref(id_table.get(0), 0, 0);
  const u32 words[] = {f, kAniAdjustXY, 1, f, kAniJump, s, 0, f, f, 0};
  for (u32 i = 0; i < 10; ++i) wr32(s + 4 * i, words[i]);
  const u32 table = mem.reserve("table", 4, 4);
  wr32(table, s);
  character_anitabs1.set(0, table);
  struct Case {
    u32 running;
    u32 want;
  };
  const Case cases[] = {
      {s, s},           {s + 4, s + 4},
      {s + 12, s + 12}, {s + 20, s + 20},  // inside the loop, its end included
      {s + 28, s},      {s - 4, s},
      {0, s},           {lookup(1, 0), s},  // elsewhere: restarted
  };
  for (const Case& c : cases) {
    as(0);
    od(0).ochar = 0;
    fd(0).paction = 0;
    rA9 = c.running;
    call(a_stance_setup);
    EXPECT_EQ(rA9, c.want) << std::hex << c.running - s;
    EXPECT_EQ(i16{fd(0).paction}, 0x303);
    EXPECT_EQ(i16{fd(0).panirate}, ochar_stance_rates.get(0));
  }
  // A stance with no jump ends at its end word: nothing past it counts as the loop.
  wr32(s + 16, 0);
  as(0);
  rA9 = s + 24;
  call(a_stance_setup);
  EXPECT_EQ(rA9, s);
}

}  // namespace
}  // namespace vz
