// A message box's text laid out in lines of a given width, for the backends that draw boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vz::platform::win32::detail {

// `text` with a line end where a line would grow wider than `width` (`measure` gives a piece of
// text's width): only at the spaces between words, which the line end takes the place of, never
// inside a word or a file name ("vzquenw.ini.damaged.2" stays whole). A word wider than `width`
// has a line of its own. The text's own line ends are kept.
std::string break_lines(std::string_view text, float width,
                        const std::function<float(std::string_view)>& measure);

}  // namespace vz::platform::win32::detail
