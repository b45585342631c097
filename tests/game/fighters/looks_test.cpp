// How a fighter stands and looks: grounding, the graphics bank bit, shadow, walking speeds and
// the palette rules, on two fighters from the duel fixture.
#include <gtest/gtest.h>

#include <string>

#include "game/fighters/characters.h"
#include "host/machine/code.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

using test::DuelTest;

// The fixture runs one routine at a time on a chosen fighter. The first test pins sample table
// entries to literal numbers; the later ones may then read their expected values from those same
// tables.
class Looks : public DuelTest {
 protected:
  // Makes fighter i the current one before the routine runs. Tests load argument registers such as
  // rA0 before calling this, so as() has to leave them alone. Outcomes are read from registers and
  // fighter records afterwards.
  static void call_as(u32 i, const CodePoint& r) {
    as(i);
    (void)run_code(r);
  }
  static i16 pal1(i16 ch) {
    return static_cast<i16>(character_palettes_1.get(static_cast<u32>(ch)));
  }
  static i16 pal2(i16 ch) {
    return static_cast<i16>(character_palettes_2.get(static_cast<u32>(ch)));
  }
};

TEST_F(Looks, TheTableHoldsEveryFightersConstants) {
  struct Case {
    u32 ch;
    const char* name;
    i16 ground, shadow, stance;
    u32 walk_f, walk_b;
    i16 p1, p2;
  };
  // Ids 0 and 36 share a name but differ in ground offset, walk speed and palettes, so constants
  // go by id, not by name. A walk word packs speed and ticks: the walk test below gets 0x38000 and
  // 5 out of 0x38000005.
  const Case cases[] = {
      {0, "TAVRO", 144, -4, 6, 0x38000005, 0x24000005, 1, 0},
      {13, "WENDO PELLO", 139, -4, 4, 0x32000005, 0x24000005, 4, 3},
      {24, "DRELMO", 176, -5, 6, 0x42000004, 0x40000004, 4, 0},
      {26, "VEZI", 139, -4, 7, 0x42000005, 0x29000005, 7, 9},
      {36, "TAVRO", 148, -4, 6, 0x30000005, 0x24000005, 6, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rd_string(tnames_table.get(c.ch)), c.name) << c.ch;
    EXPECT_EQ(ochar_ground_offsets.get(c.ch), c.ground) << c.ch;
    EXPECT_EQ(ochar_shadow_adjusts.get(c.ch), c.shadow) << c.ch;
    EXPECT_EQ(ochar_stance_rates.get(c.ch), c.stance) << c.ch;
    EXPECT_EQ(ochar_walk_forward.get(c.ch), c.walk_f) << c.ch;
    EXPECT_EQ(ochar_walk_backward.get(c.ch), c.walk_b) << c.ch;
    EXPECT_EQ(pal1(static_cast<i16>(c.ch)), c.p1) << c.ch;
    EXPECT_EQ(pal2(static_cast<i16>(c.ch)), c.p2) << c.ch;
    EXPECT_EQ(ochar_head_pals.get(c.ch), -1) << c.ch;
  }
}

TEST_F(Looks, GroundBankBitAndShadowFollowTheCharacter) {
  // 10 and 11 sit on either side of the bank limit.
  for (i16 ch : {0, 10, 11, 24, 36}) {
    od(0).ochar = ch;
    // The bit starts out wrong for each id, set up to 10 and clear from 11, so the routine has to
    // both clear and set it to pass.
    od(0).oflags2 = ch <= 10 ? kBankBit : 0;
    call_as(0, a_ground_ochar);
    call_as(0, a_ochar_bank_bit);
    EXPECT_EQ(obj_y(od(0)), kGround - ochar_ground_offsets.get(static_cast<u32>(ch))) << ch;
    EXPECT_EQ((od(0).oflags2 & kBankBit) != 0, ch >= 11) << ch;
    // This routine takes its input in registers: the character in rA0 and the address of the cell
    // to fill in rA1.
    rA0 = static_cast<u32>(ch);
    rA1 = p2_shadadj.addr();
    (void)run_code(a_stuff_shad_adj);
    EXPECT_EQ(p2_shadadj.get(), ochar_shadow_adjusts.get(static_cast<u32>(ch))) << ch;
  }
}

TEST_F(Looks, AnIdNoTableHasStopsNamingTheTable) {
  // One past 36, the highest id sampled above.
  od(0).ochar = 37;
  try {
    call_as(0, a_ground_ochar);
    FAIL() << "no stop";
  } catch (const FatalStop& e) {
    EXPECT_NE(std::string(e.what()).find("ochar_ground_offsets: no character 37"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(Looks, WalkVelocityIsSignedForTheFacingAndTheDirection) {
  struct Case {
    bool flipped, backward;
    i32 velocity;
    u32 ticks, ani, unflipped;
  };
  // Facing left and walking backward each negate the speed, so doing both gives a positive 0x24000
  // again.
  const Case cases[] = {
      {false, false, 0x38000, 5, 1, 1},
      {true, false, -0x38000, 5, 1, 0},
      {false, true, -0x24000, 5, 2, 1},
      {true, true, 0x24000, 5, 2, 0},
  };
  for (const Case& c : cases) {
    od(0).ochar = 0;
    od(0).oflags = c.flipped ? kFlipX : 0;
    call_as(0, c.backward ? a_get_walk_info_b : a_get_walk_info_f);
    // The register is unsigned; the cast brings back the sign of a leftward speed.
    EXPECT_EQ(static_cast<i32>(rA1), c.velocity) << c.flipped << c.backward;
    EXPECT_EQ(rA0, c.ticks);
    EXPECT_EQ(rA2, c.ani);
    EXPECT_EQ(rZ, c.unflipped);
  }
}

// Which palette each side wears after a swap is undone, by the pair of characters.
TEST_F(Looks, NormalPaletteUnlessFacingHisOwnDouble) {
  struct Case {
    i16 c1, c2, form2;
    bool alt1, alt2;
  };
  const Case cases[] = {
      {5, 5, 5, false, true},     // the same fighter: player 2 in the alternate palette
      {3, 5, 5, false, false},    // different fighters: both normal
      {12, 12, 12, false, true},  // two shape-shifters: player 2 alternate
      {3, 12, 3, false, true},    // the shape-shifter in his opponent's form: alternate
      {3, 12, 7, false, false},   // ... in a third fighter's form: normal
      {12, 3, 3, false, false},   // against a shape-shifter: normal
  };
  for (const Case& c : cases) {
    reset_duel();
    p1_char.set(c.c1);
    // The chosen character and the form worn are kept apart: p2_char holds 12 for a shape-shifter
    // while ochar holds the form, and the palette is looked up by ochar.
    p2_char.set(c.c2);
    od(0).ochar = c.c1;
    od(1).ochar = c.form2;
    for (u32 i = 0; i < 2; ++i) {
      // Marks the palette as swapped; without this bit a_player_normpal changes nothing.
      fd(i).pflags = static_cast<i16>(fd(i).pflags | 0x20);
      call_as(i, a_player_normpal);
      const bool alt = i ? c.alt2 : c.alt1;
      const i16 ch = od(i).ochar;
      EXPECT_EQ(od(i).opal, alt ? pal2(ch) : pal1(ch)) << c.c1 << "/" << c.c2 << " side " << i;
      EXPECT_EQ((od(i).oflags2 & kPal2) != 0, alt) << c.c1 << "/" << c.c2 << " side " << i;
      EXPECT_EQ(fd(i).pflags & 0x20, 0);
    }
  }
}

TEST_F(Looks, SwapsAreUndoneOnlyWhenSwappedAndTheSelectScreenWearsStancePalettes) {
  p1_char.set(5);
  p2_char.set(5);
  od(1).ochar = 5;
  // The palette to swap in is passed in rA0.
  rA0 = 9;
  call_as(1, a_player_swpal);
  EXPECT_EQ(od(1).opal, 9);
  EXPECT_NE(fd(1).pflags & 0x20, 0);
  call_as(1, a_player_froze_pal);
  EXPECT_EQ(od(1).opal, ochar_froze_pals.get(5));
  // Not swapped: nothing.
  fd(0).pflags = 0;
  od(0).opal = 3;
  call_as(0, a_player_normpal);
  EXPECT_EQ(od(0).opal, 3);
  // While the select screen runs both doubles wear the same stance palette, swapped or not.
  f_inchoose.set(1);
  od(0).ochar = 5;
  call_as(1, a_player_normpal);
  rA0 = character_palettes_1.addr();
  call_as(0, a_get_player_palette);
  EXPECT_EQ(od(1).opal, od(0).opal);
  // Side 1 now asks with the second table, yet still matches side 0 while f_inchoose is set.
  rA0 = character_palettes_2.addr();
  call_as(1, a_get_player_palette);
  EXPECT_EQ(od(1).opal, od(0).opal);
  // With the flag cleared, the same request gives the alternate palette, 11 for character 5.
  f_inchoose.set(0);
  rA0 = character_palettes_2.addr();
  call_as(1, a_get_player_palette);
  EXPECT_EQ(od(1).opal, 11);
  // This sets kPal2 even on player 1, whom the pair rules above never give it.
  call_as(0, a_player_ugly_pal);
  EXPECT_NE(od(0).oflags2 & kPal2, 0);
}

}  // namespace
}  // namespace vz
