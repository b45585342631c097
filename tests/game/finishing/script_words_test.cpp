// Two words the finishing scripts share: the palette a piece of the loser's body takes, and the
// loser put on the winner's points, facing him, shifted.
#include <gtest/gtest.h>

#include "game/fighters/characters.h"
#include "game/finishing/finishing.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace script_words_test {

using test::DuelTest;

class ScriptWords : public DuelTest {};

// A piece takes the loser's cut-up palette, or the mirrored one when he wears his alternate
// palette (bit 0x40 of his second flags): the palette the whole fighter wore. Other bits of that
// word change nothing.
TEST_F(ScriptWords, APieceTakesTheLosersCutUpPaletteOrItsMirror) {
  struct Case {
    i16 loser_char;
    i16 flags2;
    bool mirrored;
  } cases[] = {{3, 0, false},    {3, 0x40, true}, {5, 0x40, true},
               {5, 0x3F, false}, {23, 0, false},  {26, 0xC0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.loser_char << " flags2 " << c.flags2);
    reset_duel();
    od(1).ochar = c.loser_char;
    od(1).oflags2 = c.flags2;
    const u32 piece = obj_take();
    obj(piece).opal = -1;
    rA8 = piece;
    rA10 = o(1);
    call(a_cutup_correct_pal);
    const u32 ch = static_cast<u32>(c.loser_char);
    EXPECT_EQ(obj(piece).opal,
              c.mirrored ? ochar_cutup_mirror_pals.get(ch) : ochar_cutup_pals.get(ch));
    // The pieces wear the palette the whole fighter wore.
    EXPECT_EQ(static_cast<u32>(obj(piece).opal),
              (c.mirrored ? character_palettes_2 : character_palettes_1).get(ch));
    EXPECT_EQ(rA10, o(1));
  }
}

// In the loser's process: he stands where the winner stands, turned to face him, and then moves
// by (dx, dy) in his own facing (a negative dx takes him away from the winner's back, in front of
// him).
TEST_F(ScriptWords, TheLoserStandsOnTheWinnersPointsFacingHimShifted) {
  struct Case {
    bool winner_flipped;
    i32 dx, dy;
    i32 x, y;
    bool loser_flipped;
  } cases[] = {{false, -184, 0, 100 + 184, 0, true},
               {true, -184, 0, 100 - 184, 0, false},
               {false, 30, -16, 100 - 30, -16, true},
               {false, 0, 0, 100, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "winner flipped " << c.winner_flipped << " by " << c.dx << ", " << c.dy);
    reset_duel();
    set_obj_x(od(0), 100);
    set_obj_y(od(0), kGround);
    od(0).oflags = static_cast<i16>(c.winner_flipped ? kFlipX : 0);
    set_obj_x(od(1), 250);
    set_obj_y(od(1), kGround - 40);
    as(1);
    rA0 = static_cast<u32>(c.dx);
    rA1 = static_cast<u32>(c.dy);
    his_face_and_place();
    EXPECT_EQ(obj_x(od(1)), c.x);
    EXPECT_EQ(obj_y(od(1)), kGround + c.y);
    EXPECT_EQ((od(1).oflags & kFlipX) != 0, c.loser_flipped);
    EXPECT_EQ(obj_x(od(0)), 100) << "the winner does not move";
  }
}

}  // namespace script_words_test
}  // namespace vz
