// The routines the fighters' scripts call by name: what each does to the fighter, his slave and
// the script, and that every name the content gives links to its routine.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/script_calls.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/script_check.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/generated_bank.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

class ScriptCalls : public test::DuelTest {
 protected:
  // Fighter 0 calls `routine`; fighter 1's object stands in for the moved object.
  static void call_as_0(const CodePoint& routine) {
    as(0);
    call(routine.address());
  }
};

// Both move the slave in the process's slave cell and nothing else: rA10, which scripts leave
// holding whatever their caller put there, names fighter 0 himself here.
TEST_F(ScriptCalls, TheSlaveMovesFollowTheObjectsFacing) {
  struct Case {
    const CodePoint* routine;
    bool mirrored;
    i32 dx, dy;
  } const cases[] = {
      {&a_slave_to_hand, false, -26, -37},
      {&a_slave_to_hand, true, 26, -37},
      {&a_slave_to_front, false, 72, 32},
      {&a_slave_to_front, true, -72, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.routine->routine) + (c.mirrored ? " mirrored" : ""));
    reset_duel();
    od(1).oflags = c.mirrored ? kFlipX : 0;
    const i32 x = obj_x(od(1)), y = obj_y(od(1)), x0 = obj_x(od(0)), y0 = obj_y(od(0));
    fd(0).pslave = o(1);
    rA10 = o(0);
    call_as_0(*c.routine);
    EXPECT_EQ(obj_x(od(1)), x + c.dx);
    EXPECT_EQ(obj_y(od(1)), y + c.dy);
    EXPECT_EQ(obj_x(od(0)), x0);
    EXPECT_EQ(obj_y(od(0)), y0);
  }
}

TEST_F(ScriptCalls, TheFlickerSkipsThreeWordsWhileItCountsThenFlickersFastInItsPalette) {
  fd(0).pscratch = 3;
  for (i16 left : {2, 1}) {
    rA9 = 0x1000;
    call_as_0(a_flicker_step);
    EXPECT_EQ(+fd(0).pscratch, left);
    EXPECT_EQ(rA9, 0x1000u + 12);
    EXPECT_EQ(fd(0).pflags & kFlagPalSwapped, 0);
  }
  rA9 = 0x1000;
  call_as_0(a_flicker_step);
  EXPECT_EQ(rA9, 0x1000u);
  EXPECT_EQ(+fd(0).panirate, 3);
  EXPECT_NE(fd(0).pflags & kFlagPalSwapped, 0);
  EXPECT_GE(+fd(0).pscratch, 1);
  EXPECT_LE(+fd(0).pscratch, 4);

  fd(0).panirate = 9;
  call_as_0(a_flicker_restore);
  EXPECT_EQ(fd(0).pflags & kFlagPalSwapped, 0);
  EXPECT_EQ(+fd(0).panirate, 3);
}

// Each sets its own cells and no other: the rate, the frame counter, the second counter.
TEST_F(ScriptCalls, TheRateAndCounterCallsSetTheirCells) {
  struct Case {
    const CodePoint* routine;
    i16 rate, scratch;
    u32 cell8;
  } const cases[] = {
      {&a_anirate_6_count_0, 6, 0, 5}, {&a_count_8_to_1, 2, 7, 1}, {&a_anirate_6, 6, 7, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine->routine);
    fd(0).panirate = 2;
    fd(0).pscratch = 7;
    fd(0).pcell8 = 5;
    call_as_0(*c.routine);
    EXPECT_EQ(+fd(0).panirate, c.rate);
    EXPECT_EQ(+fd(0).pscratch, c.scratch);
    EXPECT_EQ(+fd(0).pcell8, c.cell8);
  }
}

// The loading calls put the opponent's object or the slave in rA10 and change nothing else; the
// sound calls ask for the fighter's own sounds 0x1C and 0x1A.
TEST_F(ScriptCalls, TheLoadAndSoundCallsDoTheirOneThing) {
  fd(0).popp_obj = o(1);
  fd(0).pslave = 0x4321;
  rA10 = 0;
  call_as_0(a_a10_opponent);
  EXPECT_EQ(rA10, o(1));
  call_as_0(a_a10_slave);
  EXPECT_EQ(rA10, 0x4321u);
  EXPECT_EQ(rA8, o(0));

  od(0).ochar = 7;
  for (const auto& [routine, word] : {std::pair{&a_ochar_sound_1c, "VZPlaySound 470A0000"},
                                      std::pair{&a_ochar_sound_1a, "VZPlaySound 47090000"}}) {
    SCOPED_TRACE(routine->routine);
    fake_host.calls.clear();
    rA0 = 0x55;
    call_as_0(*routine);
    EXPECT_EQ(rA0, 0x55u);
    EXPECT_EQ(fake_host.calls, std::vector<std::string>{word});
  }
}

// Every name the scripts may call by links to the routine of that name.
TEST_F(ScriptCalls, EveryNameOfTheContentLinksToItsRoutine) {
  namespace an = content::anims;
  const std::vector<std::string> names(std::begin(an::kScriptRoutines),
                                       std::end(an::kScriptRoutines));
  test::ScriptWriter w;
  for (u32 k = 1; k < names.size(); ++k) w.word(kAniCall).word(k);
  w.word(0);
  ASSERT_EQ(link_script_routines(w.start(), w.start(), w.here(), names), "");
  for (u32 k = 1; k < names.size(); ++k)
    EXPECT_EQ(code_name(rd32(w.start() + 8 * k - 4)), names[k]) << k;
}

// The victories that call the fighters' own routines, played through their first part (or two)
// by the real interpreter on the generated art: what each call leaves behind.
class ScriptCallVictories : public ScriptCalls {
 protected:
  // Plays `parts` parts of the victory of `ch` on fighter 0 (facing `mirrored`).
  static void play_victory(i16 ch, int parts, bool mirrored = false) {
    test::load_generated_bank(data::manifest::kIdTable[size_t(ch)]);
    as(0);
    od(0).ochar = ch;
    od(0).oflags = mirrored ? kFlipX : 0;
    rA9 = 13;
    call(a_get_char_ani);
    for (int steps = 0; parts > 0 && steps < 40; ++steps) {
      do_next_a9_frame();
      if (rZ) --parts;
    }
    ASSERT_EQ(parts, 0) << "the victory's parts never ended";
  }
};

TEST_F(ScriptCallVictories, TheSlaveMadeByTheScriptIsPutInTheHandOrBeforeHer) {
  struct Case {
    i16 ch;
    bool mirrored;
    i32 dx, dy;
  } const cases[] = {{2, false, -26, -37},
                     {2, true, 26, -37},
                     {15, false, 72, 32},
                     {16, true, -72, 32},
                     {17, false, 72, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + (c.mirrored ? " mirrored" : ""));
    reset_duel();
    fd(0).pslave = 0;
    play_victory(c.ch, 1, c.mirrored);
    const u32 slave = fd(0).pslave;
    ASSERT_NE(slave, 0u);
    EXPECT_NE(obj(slave).oshape, od(0).oshape) << "the slave shows its own picture";
    EXPECT_EQ(obj_x(obj(slave)), obj_x(od(0)) + c.dx);
    EXPECT_EQ(obj_y(obj(slave)), obj_y(od(0)) + c.dy);
  }
}

TEST_F(ScriptCallVictories, VaelisSetsHerRateAndCounters) {
  fd(0).panirate = 2;
  fd(0).pscratch = 7;
  fd(0).pcell8 = 0;
  play_victory(6, 1);
  EXPECT_EQ(+fd(0).panirate, 6);
  EXPECT_EQ(+fd(0).pscratch, 0);
  EXPECT_EQ(+fd(0).pcell8, 0u) << "set by her second part only";
  do {
    do_next_a9_frame();
  } while (!rZ);
  EXPECT_EQ(+fd(0).pcell8, 1u);
}

// The robots' victory flickers: with its count at 1 its first flicker step shows the flickering
// frame in palette 0x1A, the next restores the palette; with a longer count both are skipped.
TEST_F(ScriptCallVictories, TheRobotsFlickerWhenTheirCountRunsOut) {
  for (const i16 ch : {7, 8, 14}) {
    for (const i16 count : {1, 3}) {
      SCOPED_TRACE(std::to_string(ch) + " count " + std::to_string(count));
      reset_duel();
      test::load_generated_bank(data::manifest::kIdTable[size_t(ch)]);
      as(0);
      od(0).ochar = ch;
      fd(0).pscratch = count;
      rA9 = 13;
      call(a_get_char_ani);
      // The words after the first call: its operand, the flickering frame, the restoring call
      // (two words), the frame after them.
      u32 call_at = rA9;
      while (rd32(call_at) != u32(kAniCall)) call_at += 4;
      const u32 flickering = rd32(call_at + 8), after = rd32(call_at + 20);
      ASSERT_NE(flickering, after);
      do_next_a9_frame();  // the fist raised, then up
      do_next_a9_frame();
      do_next_a9_frame();
      EXPECT_EQ(od(0).oshape, count == 1 ? flickering : after);
      EXPECT_EQ((fd(0).pflags & kFlagPalSwapped) != 0, count == 1);
      do_next_a9_frame();
      EXPECT_EQ(fd(0).pflags & kFlagPalSwapped, 0);
      if (count == 1) {
        EXPECT_EQ(od(0).oshape, after);
        EXPECT_EQ(+fd(0).panirate, 3);
      } else {
        EXPECT_EQ(+fd(0).pscratch, count - 2) << "each step counts once";
      }
    }
  }
}

// The robots' victory goes on after its second flicker at rate 6, with their own sounds 0x1C and
// 0x1A, and the opponent's object, then the slave, loaded in rA10.
TEST_F(ScriptCallVictories, TheRobotsVictoryEndsSlowWithTheirSoundsAndLoads) {
  struct Case {
    i16 ch;
    const char *sound_1c, *sound_1a;
  } const cases[] = {{7, "VZPlaySound 470A0000", "VZPlaySound 47090000"},
                     {8, "VZPlaySound 470C0000", "VZPlaySound 470B0000"},
                     {14, "VZPlaySound 470E0000", "VZPlaySound 470D0000"}};
  for (const Case& c : cases) {
    const i16 ch = c.ch;
    SCOPED_TRACE(std::to_string(ch));
    reset_duel();
    fd(0).pscratch = 9;  // no flicker in this part
    fd(0).popp_obj = o(0);
    fd(0).pslave = o(1);
    fake_host.calls.clear();
    play_victory(ch, 1);
    EXPECT_EQ(+fd(0).panirate, 6);
    std::vector<std::string> sounds;
    for (const std::string& c : fake_host.calls)
      if (c.rfind("VZPlaySound", 0) == 0) sounds.push_back(c);
    EXPECT_EQ(sounds, (std::vector<std::string>{c.sound_1c, c.sound_1a}));
    EXPECT_EQ(rA10, o(1)) << "the slave is loaded last";
  }
}

// Zavivar's finishing move plays his grab object's animations (second table 27 to 29) to their
// end words: on his own tables, which are the ninjas' set, each must end, or the move waits for
// ever with his tongue out.
TEST_F(ScriptCalls, ZavivarsGrabAnimationsEndOnHisOwnTables) {
  test::load_generated_bank(data::manifest::kIdTable[19]);
  for (u32 entry : {27u, 28u, 29u}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    as(0);
    od(0).ochar = 19;
    rA9 = entry;
    get_char_ani2();
    int steps = 0;
    for (rZ = 0; !rZ && steps < 64; ++steps) do_next_a9_frame();
    EXPECT_TRUE(rZ) << "no end word in 64 frames";
  }
}

// Every second-table entry some routine plays to its end, or part by part, reaches the end word
// of each part it plays on the tables the game writes (a looping entry held the fighter for good,
// and a part search walked out of it into the next script).
TEST_F(ScriptCalls, EveryEntryPlayedToItsEndEndsEachPartOnTheGeneratedTables) {
  std::size_t sampled = 0;
  namespace an = content::anims;
  std::map<int, u32> loaded;  // each fighter's bank once: game memory holds no more than a game's
  for (const an::EntryNeed& n : an::kEntryNeeds) {
    if (!test::table_row_runs(sampled++)) continue;
    if (n.play != an::Play::ends) continue;
    SCOPED_TRACE("fighter " + std::to_string(n.ch) + " entry " + std::to_string(n.entry));
    const int bank = data::manifest::kIdTable[size_t(n.ch)];
    if (!loaded.count(bank)) loaded[bank] = test::load_generated_bank(bank);
    apIDBase.set(static_cast<u32>(bank), loaded[bank]);
    as(0);
    od(0).ochar = static_cast<i16>(n.ch);
    rA9 = static_cast<u32>(n.entry);
    get_char_ani2();
    for (int part = 1; part <= n.parts; ++part) {
      int steps = 0;
      for (rZ = 0; !rZ && steps < 64; ++steps) do_next_a9_frame();
      EXPECT_TRUE(rZ) << "part " << part << ": no end word in 64 frames";
    }
  }
}

}  // namespace
}  // namespace vz
