/*
 * Fills lines greedily: the text is cut at its own line ends, and each word joins the current
 * line, with the spaces before it, while the whole still measures within the width.
 */
#include "platform/win32/line_breaks.h"

#include <cstddef>
#include <utility>

namespace vz::platform::win32::detail {

std::string break_lines(std::string_view text, float width,
                        const std::function<float(std::string_view)>& measure) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    // A paragraph's leading spaces stay (an indent); those a line end takes the place of go.
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      const std::size_t word = paragraph.find_first_not_of(' ', at);
      // Spaces after a paragraph's last word are dropped.
      if (word == std::string_view::npos) break;
      std::size_t word_end = paragraph.find(' ', word);
      if (word_end == std::string_view::npos) word_end = paragraph.size();
      const std::string_view spaces = paragraph.substr(at, word - at);
      const std::string_view next = paragraph.substr(word, word_end - word);
      std::string longer = line;
      longer.append(spaces).append(next);
      // A line without a word takes the next one unmeasured, so a too-wide word stands alone. At
      // one unit a character and width 5, "ab cd ef" becomes "ab cd" and "ef".
      if (line.find_first_not_of(' ') == std::string::npos || measure(longer) <= width) {
        line = std::move(longer);
      } else {
        out += line;
        out += '\n';
        line = next;
      }
      at = word_end;
    }
    out += line;
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace vz::platform::win32::detail
