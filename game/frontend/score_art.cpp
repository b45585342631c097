/*
 * Builds the score area's lookup tables in game memory: clock digits, small digits, both players'
 * name plates and a colour list, with frames taken from score_frame and indexed directly by digit,
 * fighter id or colour number.
 */
#include "game/frontend/score_art.h"

namespace vz {

namespace sc = content::score;

namespace {

// A row holds the frame as a long at 0, then x at 4 and y at 6, so kPlateRowBytes must be at least
// 8.
void plates(u32 a, bool second) {
  for (u32 id = 0; id < sc::kFighters; ++id) {
    const u32 row = a + kPlateRowBytes * id;
    wr32(row, score_frame(sc::plate_frame(id)));
    // Player 2's x is looked up by fighter; player 1's plates share one x.
    wr16(row + 4, static_cast<u16>(second ? sc::kP2PlateX[id] : sc::kP1PlateX));
    wr16(row + 6, static_cast<u16>(sc::kPlateY));
  }
}

}  // namespace

// Digit 7 sits at byte 28; the ten frames must run consecutively from kClock0.
const GameArray<u32, 10> clock_nums{"clock_nums", [](u32 a) {
                                      for (u32 d = 0; d < 10; ++d)
                                        wr32(a + 4 * d, score_frame(sc::kClock0 + d));
                                    }};
const GameArray<u32, 10> score_nums_tbl{"score_nums_tbl", [](u32 a) {
                                          for (u32 d = 0; d < 10; ++d)
                                            wr32(a + 4 * d, score_frame(sc::kSmall0 + d));
                                        }};
const GameArray<u8, kPlateRowBytes * sc::kFighters> p1_powerbar_names{
    "p1_powerbar_names", [](u32 a) { plates(a, false); }};
const GameArray<u8, kPlateRowBytes * sc::kFighters> p2_powerbar_names{
    "p2_powerbar_names", [](u32 a) { plates(a, true); }};
const GameArray<u32, sc::kColours + 1> aggressor_colours{"aggressor_colours", [](u32 a) {
                                                           for (u32 i = 0; i < sc::kColours; ++i)
                                                             wr32(a + 4 * i,
                                                                  score_frame(sc::kColour0 + i));
                                                           // The extra entry after the last colour is zero
                                                           // instead of a frame.
                                                           wr32(a + 4 * sc::kColours, 0);
                                                         }};

}  // namespace vz
