// The validator of the kernel's content (kernel_content.h): every sound request names a sample
// the generated banks hold or a stream the data set has, and the text art is laid out where the
// font tables point. The generator refuses to write a data set that fails it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::tools::datagen {

// What is wrong, one line each; empty when the content is sound.
std::vector<std::string> check_kernel_content();
// The reason a request word is not playable with the generated data set, or "".
std::string check_sound_word(uint32_t word);
// The reason a word of fighter `id`'s own list is not playable with the banks loaded with that
// fighter in the normal or the reduced set, or "".
std::string check_fighter_sound(uint32_t id, bool reduced, uint32_t word);

// A text as a font prints it: the pixels its glyphs advance across, and the rows its ink and
// shade cover from the top of the highest to the bottom of the lowest.
struct TextBox {
  int width = 0, rows = 0;
};
TextBox text_box(uint32_t font, std::string_view text);
// A text printed at a fixed place: its column's width and the pitch of its lines.
struct FixedText {
  std::string where;
  std::string_view text;
  uint32_t font;
  int column, pitch;
};
// A line for each text wider than its column or with no blank row before the next line.
std::vector<std::string> check_fixed_texts(const std::vector<FixedText>& texts);
// The 15-point texts printed at fixed places: the continue screen's, the sound page's labels,
// the boss's defeat, the cast title.
std::vector<FixedText> fixed_15_point_texts();

}  // namespace vz::tools::datagen
