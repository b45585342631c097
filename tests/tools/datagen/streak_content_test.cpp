// The winning-streak content: every text prints with glyphs its font has, the factory rows and
// the time-out initials are letters, and the factory table is a table the file check accepts.
#include "content/streak_content.h"

#include <gtest/gtest.h>

#include <string>

#include "content/kernel_content.h"

namespace {

namespace stc = vz::content::streaks;

TEST(StreakContent, EveryTextMapsToGlyphsOfItsFont) {
  int texts = 0;
  stc::each_streak_text([&](const char* what, std::string_view text, uint32_t font) {
    ++texts;
    for (char c : text) {
      if (c == ' ' || c == '\n') continue;
      EXPECT_TRUE(vz::content::has_glyph(vz::content::kFonts[font], static_cast<uint8_t>(c)))
          << what << ": '" << c << "' has no glyph in " << vz::content::kFonts[font].name;
    }
  });
  EXPECT_GE(texts, 20);
}

TEST(StreakContent, TheFactoryRowsAreLettersInOrderOfWins) {
  const stc::Table t = stc::factory_table();
  const uint16_t wins[stc::kRows] = {10, 9, 9, 8, 7, 7, 7, 6, 6, 5, 5, 5, 4, 4, 4};
  for (uint32_t r = 0; r < stc::kRows; ++r) {
    EXPECT_EQ(stc::wins_of(t.data(), r), wins[r]) << r;
    for (uint32_t i = 0; i < stc::kInitials; ++i)
      EXPECT_LT(t[r * stc::kRowBytes + i], stc::kLetters) << r;
  }
  for (char c : stc::kTimeoutInitials) EXPECT_TRUE(c >= 'A' && c <= 'Z') << c;
  EXPECT_EQ(stc::kTimeoutInitials.size(), 3u);
  EXPECT_EQ(stc::stored_checksum(t.data()), stc::checksum(t.data()));
}

}  // namespace
