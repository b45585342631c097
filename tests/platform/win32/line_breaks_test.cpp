/*
 * Checks where break_lines() splits a text for a given width. The measuring function is passed in,
 * so counting characters replaces a real font and the expected lines can be worked out by hand.
 */
#include "platform/win32/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Every character one unit wide: a width is a number of characters.
float characters(std::string_view text) { return static_cast<float>(text.size()); }

// A line may fill the width exactly: "vzquenw.ini.damaged.2 beside" has 28 characters and fits 28,
// while "kept as" with the name would need 29, so the name moves down whole.
TEST(LineBreaks, LinesBreakAtSpacesOnlyAndFileNamesStayWhole) {
  struct Case {
    const char* what;
    const char* text;
    float width;
    const char* lines;
  } const cases[] = {
      {"a file name where the line is full",
       "The settings are damaged: kept as vzquenw.ini.damaged.2 beside them.", 28,
       "The settings are damaged:\nkept as\nvzquenw.ini.damaged.2 beside\nthem."},
      {"a name wider than a line", "see /a/very/long/path/name.txt now", 10,
       "see\n/a/very/long/path/name.txt\nnow"},
      {"a sentence's end", "It stops. The end.", 9, "It stops.\nThe end."},
      {"the text's own line ends; spaces inside a line", "One line.\n\nTwo  words here", 10,
       "One line.\n\nTwo  words\nhere"},
      {"a text that fits", "Yes or no?", 40, "Yes or no?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vz::platform::win32::detail::break_lines(c.text, c.width, characters), c.lines)
        << c.what;
}

}  // namespace
