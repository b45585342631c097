// See hidden_codes.h. Every code is distinct and non-zero.
#include "game/data/hidden_codes.h"

#include "host/machine/memory.h"

namespace vz {

const char* const kHiddenCodeDigits[kHiddenCodes] = {
    "504219", "861307", "290574", "635182", "718490", "942613", "357028", "826145",
    "163759", "471806", "408826", "231675", "690417", "874530", "315962", "957281",
    "602348", "148693", "786051", "439120", "261884", "593746",
};

namespace {
// Expects six characters from 0 to 9. Since a digit fills one hex place, the text 123456 would
// become 0x123456.
u32 pack(const char* digits) {
  u32 v = 0;
  for (u32 i = 0; i < 6; ++i) v = v << 4 | static_cast<u32>(digits[i] - '0');
  return v;
}
}  // namespace

const GameArray<u32, kHiddenCodes + 1> hidden_mode_code_table{
    "hidden_mode_code_table", [](u32 a) {
      for (u32 i = 0; i < kHiddenCodes; ++i) wr32(a + 4 * i, pack(kHiddenCodeDigits[i]));
      // No code packs to 0, so this word cannot be mistaken for a row.
      wr32(a + 4 * kHiddenCodes, 0);
    }};

const GameArray<u8, kHiddenCodes * kCodeMessageRoom> hidden_code_messages{
    "hidden_code_messages", [](u32 a) {
      for (u32 i = 0; i < kHiddenCodes; ++i) {
        const std::string_view m = kHiddenCodeMessages[i];
        // Writes the whole room, so the bytes behind the text are 0. A text is at most 47 letters
        // long, which leaves at least one ending 0.
        for (u32 k = 0; k < kCodeMessageRoom; ++k)
          wr8(a + kCodeMessageRoom * i + k, k < m.size() ? static_cast<u8>(m[k]) : 0);
      }
    }};

}  // namespace vz
