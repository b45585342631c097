/*
 * Measures pictures for the screen tests: two scans reduce a picture to the smallest box around
 * the pixels that count, two predicates judge such boxes, and the rest fetches the presented
 * picture or saves one. Box edges are inclusive throughout, and an empty box as a result means
 * that no pixel counted. An empty box passed as the area asks for the whole picture instead.
 */
#include "tests/support/screen_frames.h"

#include <algorithm>
#include <fstream>

#include "host/window/gm.h"
#include "platform/win32/headless.h"

namespace vz::test {

Box ink_box(const Picture& p, Box area, const std::function<bool(uint32_t)>& ink) {
  if (area.empty()) area = {0, 0, p.width - 1, p.height - 1};
  // Starts inside out, so the first hit sets all four edges and a right edge still at -1 means no
  // hit.
  Box b{p.width, p.height, -1, -1};
  for (int y = std::max(0, area.top); y <= std::min(area.bottom, p.height - 1); ++y)
    for (int x = std::max(0, area.left); x <= std::min(area.right, p.width - 1); ++x)
      if (ink(p.at(x, y))) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b.right < 0 ? Box{} : b;
}

Box changed_box(const Picture& with, const Picture& without, Box area) {
  // Pictures of different sizes give an empty box, the same answer as two equal pictures.
  if (with.width != without.width || with.height != without.height) return {};
  if (area.empty()) area = {0, 0, with.width - 1, with.height - 1};
  Box b{with.width, with.height, -1, -1};
  for (int y = std::max(0, area.top); y <= std::min(area.bottom, with.height - 1); ++y)
    for (int x = std::max(0, area.left); x <= std::min(area.right, with.width - 1); ++x)
      if (with.at(x, y) != without.at(x, y)) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b.right < 0 ? Box{} : b;
}

bool apart(const Box& a, const Box& b, int gap) {
  if (a.empty() || b.empty()) return true;
  // With gap 2, a right edge of 9 and a left edge of 12 pass, since columns 10 and 11 lie between;
  // 11 fails.
  const bool across = a.right + gap < b.left || b.right + gap < a.left;
  const bool down = a.bottom + 1 < b.top || b.bottom + 1 < a.top;
  return across || down;
}

bool on_screen(const Box& b, int w, int h) {
  return b.empty() || (b.left >= 0 && b.top >= 0 && b.right < w && b.bottom < h);
}

Picture presented_picture() {
  namespace hl = vz::platform::win32::headless;
  const hl::Frame* f = hl::last_frame(vz::window::state().GM_dc.mainWindow);
  if (!f) return {};
  return {f->width, f->height, f->xrgb};
}

bool write_ppm(const std::string& path, const Picture& p) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  for (uint32_t c : p.xrgb) {
    const char rgb[3] = {char(c >> 16 & 0xFF), char(c >> 8 & 0xFF), char(c & 0xFF)};
    out.write(rgb, 3);
  }
  return bool(out);
}

}  // namespace vz::test
