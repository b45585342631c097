// CONTENT: see hidden_codes.h. Every code is distinct and non-zero; the order follows the
// hidden options of the round start.
#include "game/data/hidden_codes.h"

#include "source/machine/memory.h"

namespace vz {

const char* const kHiddenCodeDigits[kHiddenCodes] = {
    "100100",  // 0: throws off
    "020020",  // 1: blocking off
    "033000",  // 2: reduced power
    "460460",  // 3: unlimited run
    "688422",  // 4: dark fight
    "985125",  // 5: player 1 at half power
    "707000",  // 6: player 2 at half power
    "390000",  // 7: no power bars shown
    "050050",  // 8: explosive fight
    "600000",  // 9: player 1 quarter power
    "006006",  // 10: player 2 quarter power
    "642468",  // 11: silent fight
    "282282",  // 12: no shadows
    "123926",  // 13: switcheroo
    "044440",  // 14: morph off
    "555666",  // 15: winner gets a fatal blow
    "220220",  // 16: fast clock
    "717171",  // 17: aggressor bars full
    "987123",  // 18: no special moves
    "300300",  // 19: one-hit finish
    "448844",  // 20: shadow clones
    "769342",  // 21: boss fight
};

namespace {
u32 pack(const char* digits) {
  u32 v = 0;
  for (u32 i = 0; i < 6; ++i) v = v << 4 | static_cast<u32>(digits[i] - '0');
  return v;
}
}  // namespace

const GameArray<u32, kHiddenCodes + 1> hidden_mode_code_table{"hidden_mode_code_table", [](u32 a) {
  for (u32 i = 0; i < kHiddenCodes; ++i) wr32(a + 4 * i, pack(kHiddenCodeDigits[i]));
  wr32(a + 4 * kHiddenCodes, 0);
}};

}  // namespace vz
