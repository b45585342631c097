// The presented picture as a player sees it, and what the screen checks measure on it: the box of
// an object's pixels (its lowest row against the floor line), the ink box of a text, and whether
// two boxes stand apart. Pictures come from the headless window (`presented_picture`) inside an
// `app::replay` after-frame call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> xrgb;  // 0x00RRGGBB, row after row
  uint32_t at(int x, int y) const { return xrgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// A box of pixels, its last row and column included; empty when right < left.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

// The box of the pixels inside `area` (the whole picture when empty) for which `ink` holds.
Box ink_box(const Picture& p, Box area, const std::function<bool(uint32_t)>& ink);
// The box of the pixels inside `area` where `with` differs from `without` (the same screen
// without the object): its bottom is the object's lowest drawn row.
Box changed_box(const Picture& with, const Picture& without, Box area);
// Two texts' ink boxes stand apart: at least `gap` columns between them across, or at least one
// blank row between them down.
bool apart(const Box& a, const Box& b, int gap = 2);
// The box lies on a screen of w x h.
bool on_screen(const Box& b, int w = 320, int h = 240);

// The last picture the game's window presented (empty when none).
Picture presented_picture();
// Writes `p` as a binary PPM; false when the file cannot be written.
bool write_ppm(const std::string& path, const Picture& p);

}  // namespace vz::test
