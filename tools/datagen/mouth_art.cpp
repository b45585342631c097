#include "tools/datagen/mouth_art.h"

#include <algorithm>

#include "content/look_content.h"
#include "content/mouth_content.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/projectile_art.h"

namespace vz::tools::datagen {

namespace {

namespace lc = vz::content::looks;
namespace mo = vz::content::mouth;

constexpr int kSkin = 0, kCostume = 1;

struct Jaws {
  Canvas& c;
  uint8_t outline, white;
  int cx;

  static uint8_t role(int r, int s) { return uint8_t(lc::role_entry(r, s)); }
  static uint8_t bone(int s) { return uint8_t(lc::kBoneInk + s); }
  static uint8_t blood(int s) { return uint8_t(lc::kBloodInk + s); }

  // A hide of the costume's colours: an outlined ellipse, lit along its top, dark underneath,
  // with rows of scales.
  void hide(int x, int y, int rx, int ry) const {
    c.ellipse(x, y, rx, ry, outline);
    c.ellipse(x, y, rx - 1, ry - 1, role(kCostume, 1));
    c.ellipse(x, y - ry / 5, rx - 3, ry * 3 / 4, role(kCostume, 2));
    c.ellipse(x - rx / 6, y - ry * 2 / 3, rx / 2, std::max(ry / 6, 1), role(kCostume, 3));
    for (int sy = y - ry + 6; sy < y + ry - 4; sy += 7)
      for (int sx = x - rx + 6 + (sy / 7 % 2) * 4; sx < x + rx - 5; sx += 8)
        if ((sx - x) * (sx - x) * ry * ry + (sy - y) * (sy - y) * rx * rx <
            (rx - 4) * (rx - 4) * ry * ry)
          c.line(sx, sy, sx + 3, sy + 2, role(kCostume, 0));
  }
  // Teeth along row y from x0 to x1, pointing down (dir 1) or up (-1), `len` long.
  void teeth(int x0, int x1, int y, int dir, int len) const {
    for (int x = x0; x + 4 <= x1; x += 7)
      for (int k = 0; k <= len; ++k) {
        const int half = 3 * (len - k) / len;
        c.rect(x + 2 - half - 1, y + dir * k, 2 * half + 3, 1, outline);
      }
    for (int x = x0; x + 4 <= x1; x += 7)
      for (int k = 0; k < len; ++k) {
        const int half = 3 * (len - k) / len;
        c.rect(x + 2 - half, y + dir * k, 2 * half + 1, 1, k < len / 3 ? bone(1) : bone(2));
      }
  }
  // Gums of the skin's colours along row y from x0 to x1.
  void gums(int x0, int x1, int y, int rows) const {
    c.rect(x0, y - rows / 2, x1 - x0 + 1, rows, role(kSkin, 1));
    c.rect(x0, y - rows / 2, x1 - x0 + 1, 1, role(kSkin, 2));
  }
  void eye(int x, int y, int r) const {
    c.disc(x, y, r + 1, outline);
    c.disc(x, y, r, uint8_t(lc::kFireInk + 2));
    c.rect(x, y - r + 1, 2, 2 * r - 1, outline);  // the slit
  }
  // An open jaw: the upper one (dir 1) hangs its teeth down from its lower edge at row `edge`,
  // the lower one (dir -1) raises them from its top edge.
  void jaw(int y, int ry, int dir, int rx) const {
    hide(cx, y, rx, ry);
    const int edge = y + dir * (ry - 2);
    gums(cx - rx + 4, cx + rx - 4, edge, 4);
    teeth(cx - rx + 6, cx + rx - 6, edge + dir * 2, dir, 7);
  }
  // The hinge at the back of the mouth (toward the attacker, on the left), rows y0 .. y1: a band
  // of hide over the dark throat.
  void hinge(int y0, int y1) const {
    c.rect(cx - 39, y0, 11, y1 - y0, outline);
    c.rect(cx - 38, y0, 6, y1 - y0, role(kCostume, 1));
    c.rect(cx - 32, y0 + 2, 3, y1 - y0 - 4, blood(0));
  }
  // The closed head of the bite and after, filling cx - rx .. cx + rx and y - ry .. y + ry: its
  // jaws shut along row `line`, the teeth interlocked, an eye above.
  void shut(int y, int rx, int ry, int line) const {
    hide(cx, y, rx, ry);
    c.rect(cx - rx + 3, line - 1, 2 * rx - 5, 3, outline);
    for (int x = cx - rx + 6; x < cx + rx - 6; x += 6) {
      c.line(x, line - 3, x + 2, line, bone(2));
      c.line(x + 3, line + 3, x + 5, line, bone(1));
    }
    c.rect(cx - rx + 4, line + 2, 2 * rx - 7, 2, role(kSkin, 1));
    eye(cx + rx / 2, y - ry / 2, std::max(ry / 12, 2));
    c.disc(cx + rx - 6, line - ry / 4, 1, outline);  // a nostril
  }
};

}  // namespace

codec::Image mouth_frame(int k, uint32_t w, uint32_t h, unsigned colours) {
  Canvas c{int(w), int(h)};
  c.fill(0);
  const int W = int(w), H = int(h);
  const Jaws j{c, uint8_t(colours - 1), uint8_t(colours - 2), W / 2};
  const mo::Box& bite = mo::kBiteBox;
  const int rx = (bite.right - bite.left) / 2;
  switch (k) {
    case mo::rising:  // the jaws come up out of the floor round his feet, just parted
      j.jaw(H - 3, 8, -1, rx - 2);
      j.jaw(H - 22, 7, 1, rx - 4);
      j.hinge(H - 24, H - 4);
      break;
    case mo::wide:  // wide open: the upper jaw above his head, the lower on the floor
      j.jaw(H - 3, 9, -1, rx);
      j.jaw(9, 10, 1, rx);
      j.eye(W / 2 + rx / 2, 6, 3);
      j.hinge(10, H - 6);
      break;
    case mo::closing:  // closing on him: his head and his legs already in its jaws
      j.jaw(H - 16, 18, -1, rx);
      j.jaw(24, 24, 1, rx);
      j.eye(W / 2 + rx / 2, 16, 4);
      j.hinge(20, H - 16);
      break;
    case mo::bitten: {  // shut over him from his head to the floor
      const int ry = (H - 1 - bite.top) / 2 + 4, y = bite.top + ry;
      j.shut(y, rx, ry, H * 5 / 9);
      break;
    }
    case mo::swallow:  // swallowing, squat, a gulp bulging its throat
      j.shut(H - 34, rx - 4, 34, H - 30);
      c.ellipse(W / 2 - rx + 10, H - 20, 9, 12, j.outline);
      c.ellipse(W / 2 - rx + 10, H - 20, 8, 11, Jaws::role(kCostume, 2));
      break;
    case mo::sinking:  // sinking into the floor, its eye last
      j.hide(W / 2, H + 2, rx - 8, 16);
      j.eye(W / 2 + 8, H - 10, 3);
      break;
    default: {  // the bones it leaves on the floor: ribs, a thigh bone, a skull
      const uint8_t b2 = Jaws::bone(2), b1 = Jaws::bone(1);
      for (int r = 0; r < 4; ++r) {
        c.ellipse(W / 2 - 10 + r * 5, H - 6, 2, 5 - r % 2, j.outline);
        c.ellipse(W / 2 - 10 + r * 5, H - 6, 1, 4 - r % 2, b2);
      }
      c.rect(W / 2 + 8, H - 4, 16, 3, j.outline);
      c.rect(W / 2 + 9, H - 3, 14, 1, b1);
      c.disc(W / 2 - 20, H - 6, 6, j.outline);
      c.disc(W / 2 - 20, H - 6, 5, b2);
      c.disc(W / 2 - 22, H - 7, 1, j.outline);
      c.disc(W / 2 - 18, H - 7, 1, j.outline);
      c.rect(W / 2 - 22, H - 3, 5, 1, b1);
      break;
    }
  }
  return palette_image(c, colours);
}

}  // namespace vz::tools::datagen
