// The end-of-game texts: every line fits its screen, every page and list ends, every letter has
// a glyph in the font it is printed in, and broken content is refused by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ending_content.h"

namespace vz::content::endings {
namespace {

TEST(EndingContent, TheTextsAreSound) { EXPECT_EQ(content_problems(), std::vector<std::string>{}); }

TEST(EndingContent, BrokenStoriesAreRefusedNamingTheCharacterAndPage) {
  struct Case {
    std::string_view story;
    std::size_t width;
    std::string fault;
  } cases[] = {
      {"ONE\nTWO\n=", 29, ""},
      {"ONE\n=\nTHIS LINE IS FAR TOO LONG FOR A PORTRAIT\n=", 29,
       "ending of character 5, page 2: a line of 40 characters (at most 29)"},
      {"ONE\n=\nTWO", 29, "ending of character 5, page 2: no page end at the story's end"},
      {"ONE\n=\n=", 29, "ending of character 5, page 2: an empty page"},
  };
  for (const Case& c : cases) EXPECT_EQ(check_story(5, c.story, c.width), c.fault) << c.story;
}

// Every text of these screens, by the font it prints in: each letter has a glyph there.
TEST(EndingContent, EveryTextMapsToGlyphsOfItsFont) {
  uint32_t texts = 0;
  each_screen_text([&](const std::string& what, std::string_view text, uint32_t font) {
    ++texts;
    EXPECT_EQ(missing_glyph(text, font), 0) << what << ": " << text;
  });
  EXPECT_GT(texts, 150u);
  // A code the small font lacks is caught.
  EXPECT_EQ(missing_glyph("A+B", kFontSmall), '+');
  EXPECT_EQ(missing_glyph("A+B", kFont15), 0);
}

// The bosses with an ending have one page of two lines; the old versions share as they should.
TEST(EndingContent, BossesHaveOnePageOfTwoLines) {
  for (int ch : {24, 25}) {
    int lines = 0, pages = 0;
    for_each_line(story_of(ch), [&](std::string_view l) { is_page_end(l) ? ++pages : ++lines; });
    EXPECT_EQ(lines, 2) << ch;
    EXPECT_EQ(pages, 1) << ch;
  }
  EXPECT_EQ(story_of(33), story_of(9));
  EXPECT_EQ(story_of(34), story_of(2));
  EXPECT_EQ(story_of(35), story_of(28));
  EXPECT_EQ(story_of(36), story_of(0));
}

}  // namespace
}  // namespace vz::content::endings
