#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/kernel_content.h"
#include "content/story_content.h"
#include "game/frontend/attract.h"
#include "game/frontend/bios.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/text.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/fixtures/screen_text.h"

namespace vz {
namespace {

namespace bio_story = content::story;

VZ_ROUTINE(bio_test_caller) {
  VZ_BEGIN(bio_test_caller);
  rA0 = rA10;
  VZ_JSRP(a_ultimate_bio);
  wr32(rA13 + 40, 1);  // back
  VZ_SLEEP(1000);
  VZ_SUCIDE;
}

class Biography : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    test::install_text_art();
  }
};

// A page of 16 lines: left-aligned from (104, 32) 12 pixels apart down to 212, for 22 ticks of
// slide, 2 still and 1296 of reading; then the page is gone.
TEST_F(Biography, SixteenLinesReachY212AndThePageLasts1320Ticks) {
  constexpr u32 kCharacter = 13;
  ASSERT_EQ(bio_story::kBios[kCharacter].count, 16u);
  rA10 = kCharacter;
  const u32 p = start(0x77, a_bio_test_caller);
  u32 ticks = 0;
  std::vector<std::string> page;
  while (!rd32(p + 40) && ticks < 2000) {
    dispatch_checked();
    ++ticks;
    if (ticks == 100) page = test::list2();
  }
  EXPECT_EQ(ticks,
            kBioSlideTicks + kBioStillTicks + kBioTicks[0] + kBioTicks[1] + kBioTicks[2] + 1);
  ASSERT_EQ(page.size(), 16u);
  for (u32 l = 0; l < 16; ++l) {
    const std::string& s = page[l];
    SCOPED_TRACE(s);
    EXPECT_EQ(s.substr(0, s.find('@')), bio_story::kBios[kCharacter].lines[l]);
    EXPECT_NE(s.find("," + std::to_string(kBioY + kBioLineStep * static_cast<i32>(l)) + " "),
              std::string::npos);
  }
  EXPECT_NE(page.back().find(",212 "), std::string::npos);
  EXPECT_TRUE(test::list2().empty());
}

// From every starting point the next biography has a title, the advance wraps from 31 to 0,
// and no titled index is skipped.
TEST_F(Biography, TheAdvanceLandsOnlyOnTitledIndexesAndWraps) {
  for (i16 at = -1; at <= static_cast<i16>(kBioTitles); ++at) {
    SCOPED_TRACE(at);
    const i16 next = next_bio(at);
    ASSERT_GE(next, 0);
    ASSERT_LT(next, static_cast<i16>(kBioTitles));
    EXPECT_NE(bio_titles.get(static_cast<u32>(next)), 0u);
    const i16 from = at < 0 || at >= static_cast<i16>(kBioTitles) ? -1 : at;
    for (i16 between = static_cast<i16>((from + 1) % 32); between != next;
         between = static_cast<i16>((between + 1) % 32))
      EXPECT_EQ(bio_titles.get(static_cast<u32>(between)), 0u) << between;
  }
  EXPECT_EQ(next_bio(31), 0);
  EXPECT_EQ(next_bio(13), 15);
  EXPECT_EQ(next_bio(29), 31);
  for (u32 id : {14u, 21u, 24u, 25u, 27u, 30u}) EXPECT_EQ(bio_titles.get(id), 0u) << id;
}

// Every text attract mode and the tree print has a glyph for each of its letters in its font.
TEST(AttractTexts, EveryLetterHasAGlyphInItsFont) {
  auto drawn = [](u32 font, std::string_view s) {
    for (char ch : s)
      if (ch != ' ' && !content::has_glyph(content::kFonts[font], static_cast<u8>(ch)))
        return false;
    return true;
  };
  constexpr u32 kSevenPoint = 0, kSmall = 2;
  for (const bio_story::Story& story : bio_story::kStoriesText)
    for (u32 p = 0; p < story.pages; ++p)
      for (u32 l = 0; l < story.page[p].count; ++l)
        EXPECT_TRUE(drawn(kSevenPoint, story.page[p].lines[l])) << story.page[p].lines[l];
  for (const bio_story::Bio& b : bio_story::kBios)
    for (u32 l = 0; l < b.count; ++l) EXPECT_TRUE(drawn(kSmall, b.lines[l])) << b.lines[l];
  for (std::string_view s : {"  ? ? ? ? ?", "_", "QUENARY TOURNAMENT", "12345678"})
    EXPECT_TRUE(drawn(kSevenPoint, s)) << s;
}

}  // namespace
}  // namespace vz
