// How a posed frame is drawn: a fighter's figure around a skeleton's joints, in his look
// (content/look_content.h), with every colour role on its own shading ramp of the palette so
// that a palette swap recolours the whole figure.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/look_content.h"
#include "content/skeleton.h"

namespace vz::tools::datagen {

// A look that names what the drawing does not know, or a figure that crosses its frame's edges.
struct FigureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What is wrong with a look (an unknown or missing colour role, an unknown costume piece, a width
// out of range), empty when it is sound.
std::string look_problem(const content::looks::Look& look);

// The figure in `look` posed as `s` on a transparent W x H frame, row after row, its widths scaled
// by `scale` (1 for a 112-row frame). Colour roles take entries role_entry(role, shade), the
// outline colours - 1 and the eyes' white colours - 2 (at least 31 colours). Nothing is drawn
// above the highest joint's reach nor below the feet's soles. Throws FigureError for a bad look or
// a figure that does not fit the frame.
std::vector<uint8_t> draw_figure(const content::looks::Look& look, const Skeleton& s, int W, int H,
                                 unsigned colours, double scale);
// The figure of art bank `bank`, scaled to a frame of H rows.
std::vector<uint8_t> draw_figure(int bank, const Skeleton& s, int W, int H, unsigned colours);

// The head and shoulders of `look` on a transparent W x H frame, facing right, the head's top two
// rows below the frame's; in the figure's colour entries (as draw_figure).
std::vector<uint8_t> draw_bust(const content::looks::Look& look, int W, int H, unsigned colours);

// Palette `which` of a look, `colours` 5:5:5 file colours: the look's own colours when `own`, else
// every role moved to other colours that `which` picks. Entry 0 black; outline and white last.
std::vector<uint16_t> figure_palette(const content::looks::Look& look, int which, bool own,
                                     unsigned colours);

}  // namespace vz::tools::datagen
