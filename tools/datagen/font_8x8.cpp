// The data set's 8x8 font: the shared glyph designs as a font file's glyphs.
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc/glyphs_8x8.h"
#include "tools/datagen/font_file.h"

namespace vz::tools::datagen {

BitmapFont make_font_8x8() {
  BitmapFont font;
  font.name = "VZ Quenary 8x8";
  font.proportional = false;
  font.max_width = 8;
  font.font_width = 8;
  font.font_height = 8;
  font.ascent = 6;    // rows 0-5 above the baseline row 6
  font.descent = -1;  // row 7 below it
  font.leading = 0;
  for (const platform::pc::Glyph8x8& d : platform::pc::glyphs_8x8()) {
    const std::vector<std::string> rows(std::begin(d.rows), std::end(d.rows));
    for (const std::string& r : rows)
      if (r.size() != 8) throw std::logic_error("glyph rows are eight pixels");
    font.glyphs[d.code] = glyph_from_rows(rows, 8);
  }
  return font;
}

}  // namespace vz::tools::datagen
