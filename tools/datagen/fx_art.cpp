#include "tools/datagen/fx_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vz::tools::datagen {

namespace fx = content::fx;

namespace {

constexpr uint8_t kDark = 4, kMid = 16, kLight = 28, kInk = 31;

// An ellipse filled with a light-to-dark ramp from its top-left, outlined in ink.
void blob(Canvas& c, int cx, int cy, int rx, int ry, int shade = 0) {
  if (rx < 1 || ry < 1) return;
  for (int y = -ry - 1; y <= ry + 1; ++y) {
    for (int x = -rx - 1; x <= rx + 1; ++x) {
      const double d = double(x * x) / double(rx * rx) + double(y * y) / double(ry * ry);
      const double e =
          double(x * x) / double((rx + 1) * (rx + 1)) + double(y * y) / double((ry + 1) * (ry + 1));
      if (d <= 1.0) {
        const int tone =
            std::clamp(kLight - shade - (x + y + rx + ry) * 20 / (2 * (rx + ry) + 1), 1, 30);
        c.rect(cx + x, cy + y, 1, 1, uint8_t(tone));
      } else if (e <= 1.0) {
        c.rect(cx + x, cy + y, 1, 1, kInk);
      }
    }
  }
}

void star(Canvas& c, int cx, int cy, int r, int points, double turn, uint8_t colour) {
  for (int i = 0; i < points; ++i) {
    const double a = turn + 6.2831853 * i / points;
    c.line(cx, cy, cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a))),
           colour);
  }
}

void word(Canvas& c, std::string_view text, int scale) {
  // A word wider than its frame is drawn smaller rather than cut off at the frame's edges: the
  // outline and a clear column on each side must fit.
  while (scale > 1 && c.text_width(text, scale) + 4 > c.width()) --scale;
  if (c.text_width(text, scale) + 4 > c.width())
    throw std::logic_error("effects art: \"" + std::string(text) + "\" does not fit its frame");
  const int w = c.text_width(text, scale);
  const int x = (c.width() - w) / 2, y = (c.height() - 8 * scale) / 2;
  // A thick outline, then the letters in a ramp from light to dark.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) c.text(x + dx, y + dy, text, scale, kInk);
  for (int row = 0; row < 8 * scale; ++row) {
    Canvas band(c.width(), c.height());
    band.text(x, y, text, scale, uint8_t(kLight - row * 18 / (8 * scale)));
    for (int xx = 0; xx < c.width(); ++xx)
      if (band.at(xx, y + row)) c.rect(xx, y + row, 1, 1, band.at(xx, y + row));
  }
}

// A word in letters five rows high (the font's rows 0, 2, 3, 4 and 6) with a shadow below and to
// the right, resting on the picture's last row and blank above: a line that must fit under
// something.
void low_word(Canvas& c, std::string_view text) {
  constexpr int kRows[5] = {0, 2, 3, 4, 6};
  const int w = c.text_width(text, 1);
  if (w + 4 > c.width() || c.height() < 6)
    throw std::logic_error("effects art: \"" + std::string(text) + "\" does not fit its frame");
  Canvas font(w, 8);
  font.text(0, 0, text, 1, kLight);
  const int x0 = (c.width() - w) / 2, y0 = c.height() - 6;
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < w; ++x)
      if (font.at(x, kRows[r])) c.rect(x0 + x + 1, y0 + r + 1, 1, 1, kInk);
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < w; ++x)
      if (font.at(x, kRows[r])) c.rect(x0 + x, y0 + r, 1, 1, uint8_t(kLight - r * 3));
}

// A word stretched or squeezed to fill its frame, an outline of one pixel round it and a clear
// column at each side: a caption whose size is that of the place it must fit.
void fitted_word(Canvas& c, std::string_view text) {
  const int w = c.text_width(text, 1), tw = c.width() - 4, th = c.height() - 2;
  if (w < 1 || tw < w / 2 || th < 6)
    throw std::logic_error("effects art: \"" + std::string(text) + "\" does not fit its frame");
  Canvas font(w, 8);
  font.text(0, 0, text, 1, kLight);
  auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < tw && y < th && font.at(x * w / tw, y * 8 / th) != 0;
  };
  for (int y = -1; y <= th; ++y)
    for (int x = -1; x <= tw; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near |= inked(x + dx, y + dy);
      if (inked(x, y))
        c.rect(2 + x, 1 + y, 1, 1, uint8_t(kLight - y * 18 / th));
      else if (near)
        c.rect(2 + x, 1 + y, 1, 1, kInk);
    }
}

}  // namespace

Canvas draw_fx_frame(fx::Frame f) {
  const fx::FrameArt a = fx::art(f);
  Canvas c(a.w, a.h);
  const int w = a.w, h = a.h, v = a.variant;
  switch (a.look) {
    case fx::Look::piece: {
      const int kind = v / 2, turn = v % 2;
      switch (kind) {
        case 0: blob(c, 8, 8, 6, 5); break;
        case 1: blob(c, 8, 8, turn ? 3 : 6, turn ? 6 : 3); break;
        case 2:  // a bone
          c.line(3, turn ? 12 : 8, 12, turn ? 3 : 8, kLight);
          blob(c, 3, turn ? 12 : 8, 2, 2);
          blob(c, 12, turn ? 3 : 8, 2, 2);
          break;
        case 3:
          blob(c, 8, 8, 5, 5, turn * 6);
          c.rect(6, 6, 3, 3, kDark);
          break;
        default:
          blob(c, turn ? 7 : 9, 8, 6, 4);
          blob(c, turn ? 10 : 5, turn ? 5 : 10, 2, 2);
          break;
      }
      break;
    }
    case fx::Look::splash: blob(c, w / 2, h - 3 - v, 4 + v * 3, 2 + v); break;
    case fx::Look::spark:
      star(c, 8, 8, 7, 8, 0.0, kMid);
      star(c, 8, 8, 4, 4, 0.39, kLight);
      blob(c, 8, 8, 2, 2);
      break;
    case fx::Look::puff: blob(c, 8, 8, 3 + 2 * v, 3 + 2 * v, v * 4); break;
    case fx::Look::blast: {
      const bool ground = f < fx::kSmallBlast0;
      const int cx = w / 2, cy = ground ? h - h / 3 : h / 2, r = (w / 2 - 2) * (v + 2) / 5;
      blob(c, cx, cy, r, ground ? r * 3 / 4 : r, v * 3);
      if (v < 3)
        blob(c, cx, cy, r / 2, r / 2);
      else
        c.ring(cx, cy, r / 2, r / 4, 0);
      star(c, cx, cy, r + 2, 6 + v, v * 0.3, kLight);
      break;
    }
    case fx::Look::splat:
      blob(c, 16, 16, 5 + 3 * v, 4 + 2 * v);
      for (int i = 0; i < 5; ++i) {
        const double ang = i * 1.3 + v;
        blob(c, 16 + int((9 + 2 * v) * std::cos(ang)), 16 + int((8 + 2 * v) * std::sin(ang)),
             1 + v / 2, 1 + v / 2);
      }
      break;
    case fx::Look::rock:
      blob(c, 6, 6, 3 + v % 3, 2 + (v + 1) % 3, v);
      c.rect(2 + v % 5, 3, 2, 2, kDark);
      break;
    case fx::Look::part:
      blob(c, 12, 8, 9 - v, 4 + v % 2);
      blob(c, v % 2 ? 4 : 20, 8, 3, 3);
      break;
    case fx::Look::drip:
      if (v < 2) {
        c.rect(1, v ? 2 : 0, 2, v ? 6 : 8, kMid);
        c.rect(1, 7, 2, 1, kInk);
      } else {
        // Swelling from the top: a bead that grows a little longer each step.
        const int len = 2 * v - 2;
        c.rect(1, 0, 2, len, kMid);
        c.rect(1, len, 2, 1, kInk);
      }
      break;
    case fx::Look::puddle: blob(c, 8, 2, 7, 1); break;
    case fx::Look::word: word(c, a.text, a.variant ? 1 : 2); break;
    case fx::Look::low_word: low_word(c, a.text); break;
    case fx::Look::fitted_word: fitted_word(c, a.text); break;
    case fx::Look::letter: {
      c.rect(0, 0, w, h, kDark);
      c.frame(0, 0, w, h, 1, kInk);
      const std::string one(1, a.text[size_t(v)]);
      c.text(2, 2, one, 2, kInk);
      c.text(1, 1, one, 2, kLight);
      break;
    }
    case fx::Look::peek: {
      // A round face cut down the middle: each half is one picture.
      const int cx = v ? 0 : w;
      blob(c, cx, 24, 20, 20);
      c.rect(v ? 6 : w - 10, 16, 4, 6, kInk);
      c.rect(v ? 0 : w - 12, 32, 12, 2, kInk);
      break;
    }
    case fx::Look::star:
      star(c, 16, 16, 15, 10, 0.0, kLight);
      blob(c, 16, 16, 6, 6);
      break;
    case fx::Look::spin: {
      // A whole body whirling on the spot, soles on the bottom row and the head near the top as a
      // fighter's stance stands: side on, one arm flung out ahead and one trailing, speed lines
      // behind. The script mirrors it for the other half of the turn.
      const int cx = w / 2, foot = h - 1, hip = 54, neck = 20;
      auto limb = [&](int x0, int y0, int x1, int y1, int thick, uint8_t colour) {
        for (int d = -thick / 2; d <= thick / 2; ++d) c.line(x0 + d, y0, x1 + d, y1, colour);
      };
      for (int i = 0; i < 5; ++i) c.line(0, 14 + 16 * i, 3, 10 + 16 * i, kLight);  // speed lines
      limb(cx - 2, hip, cx - 4, foot, 3, kMid);                                    // legs
      limb(cx + 2, hip, cx + 5, foot - 2, 3, kDark);
      limb(cx, neck + 6, cx - 9, neck + 14, 2, kDark);     // trailing arm
      blob(c, cx, (neck + hip) / 2, 5, (hip - neck) / 2);  // body
      limb(cx, neck + 6, w - 2, neck + 2, 2, kMid);        // arm flung ahead
      blob(c, cx + 1, neck - 9, 5, 7);                     // head
      break;
    }
    case fx::Look::skeleton: {
      // Standing, sagging at the knees, then a heap of bones with the skull on top.
      const int cx = w / 2, floor = h - 1;
      if (v < 2) {
        const int drop = v * 8, lean = v * 3;
        const int skull = 6 + drop, hip = 28 + drop, knee = 38 + drop / 2;
        c.line(cx + lean, skull + 4, cx, hip, kLight);  // spine
        for (int r = 0; r < 4; ++r)
          c.line(cx - 5 + lean, skull + 8 + 3 * r, cx + 5 + lean, skull + 8 + 3 * r, kMid);
        c.line(cx - 6 + lean, skull + 7, cx - 8, hip - 2, kLight);  // arms
        c.line(cx + 6 + lean, skull + 7, cx + 8, hip - 2, kLight);
        c.line(cx - 5, hip, cx + 5, hip, kLight);           // pelvis
        c.line(cx - 4, hip, cx - 4 - v * 3, knee, kLight);  // legs
        c.line(cx - 4 - v * 3, knee, cx - 4, floor, kLight);
        c.line(cx + 4, hip, cx + 4 + v * 3, knee, kLight);
        c.line(cx + 4 + v * 3, knee, cx + 4, floor, kLight);
        blob(c, cx + lean, skull, 5, 5);
        c.rect(cx - 2 + lean, skull - 1, 2, 2, kInk);
        c.rect(cx + 1 + lean, skull - 1, 2, 2, kInk);
      } else {
        for (int i = 0; i < 6; ++i)
          c.line(1 + 3 * i, floor - (i % 3), w - 2 - 2 * i, floor - 6 + (i % 2) * 3, kLight);
        blob(c, cx, floor - 11, 5, 5);
        c.rect(cx - 2, floor - 12, 2, 2, kInk);
        c.rect(cx + 1, floor - 12, 2, 2, kInk);
      }
      break;
    }
    case fx::Look::shake_body: {
      // A body standing, then thrown a little to each side with a blur where it was.
      const int dx = v == 0 ? 0 : v == 1 ? -3 : 3, cx = w / 2 + dx;
      if (v) blob(c, w / 2 - dx, 26, 6, 14, 14);
      blob(c, cx, 10, 5, 5);
      blob(c, cx, 24, 6, 10);
      c.line(cx - 6, 18, cx - 9 - dx, 32, kMid);
      c.line(cx + 6, 18, cx + 9 - dx, 32, kMid);
      c.line(cx - 3, 33, cx - 4 + dx, h - 1, kMid);
      c.line(cx + 3, 33, cx + 4 + dx, h - 1, kMid);
      break;
    }
    case fx::Look::gush: {
      // A stream pouring down: full at first, thinning to a few beads (variants 0, 3, 6).
      const int len = h - 1 - v;
      for (int y = 1; y < len; y += 1 + v / 3) blob(c, w / 2 - y / 6, y, std::max(1, 2 - v / 3), 1);
      if (v) blob(c, w / 2 - 2, len + 1, 1, 1);
      break;
    }
    case fx::Look::spurt: {
      // A jet from the left edge (variant 0), reaching out (4), breaking into drops (8).
      if (v < 8) {
        const int reach = v ? w - 2 : w / 2;
        for (int x = 0; x < reach; ++x)
          c.rect(x, h / 2 - 1 - x / 6, 1, x < reach - 3 ? 2 : 3, uint8_t(kLight - x));
      } else {
        for (int k = 0; k < 4; ++k) c.rect(2 + 4 * k, 2 + (k * 5) % 4, 2, 2, k % 2 ? kMid : kLight);
      }
      break;
    }
    case fx::Look::blood_drop: {
      // A round drop with a tail that turns as it flies.
      const int r = std::max(1, std::min(w, h) / 2 - 1);
      blob(c, w / 2, h / 2, r, r);
      if (w >= 8 && v % 4 != 3)
        c.rect(w / 2 - 1 + (v % 4 == 1 ? 2 : v % 4 == 2 ? -2 : 0), 0, 1, 2, kMid);
      break;
    }
    case fx::Look::mist:
      if (v == 0) {
        c.rect(1, 1, 2, 2, kMid);
      } else {
        c.rect(0, 1, 1, 1, kMid);
        c.rect(3, 2, 1, 1, kDark);
      }
      break;
    case fx::Look::splat_small: blob(c, w / 2, h - 2, 2 + 2 * v, 1); break;
    case fx::Look::chunk:
      blob(c, 4, 4, v ? 2 : 3, v ? 3 : 2);
      c.rect(3, 3, 2, 2, kDark);
      break;
  }
  return c;
}

void append_fx_headers(std::vector<uint8_t>& block) {
  if (block.size() != fx::kFirstHeaderAt)
    throw std::logic_error("misc art: effect headers out of place");
  for (uint32_t i = 0; i < fx::kFrames; ++i) {
    const auto f = fx::Frame(i);
    const fx::FrameArt a = fx::art(f);
    const uint32_t words[] = {fx::image_ref(f)};
    for (int b = 0; b < 4; ++b) block.push_back(uint8_t(words[0] >> (8 * b)));
    block.push_back(a.w);
    block.push_back(a.h);
    for (const int16_t s : {fx::anchor_x(f), fx::anchor_y(f), int16_t(a.palette)}) {
      block.push_back(uint8_t(s));
      block.push_back(uint8_t(uint16_t(s) >> 8));
    }
  }
}

std::vector<uint8_t> fx_page(int page) {
  std::vector<uint8_t> out(size_t(fx::kPageSide) * fx::kPageSide, 0);
  for (uint32_t i = 0; i < fx::kFrames; ++i) {
    const fx::Place p = fx::kPlaces[i];
    if (p.page != page || fx::picture_of(i) != i) continue;
    const Canvas c = draw_fx_frame(fx::Frame(i));
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        out[size_t(p.v + y) * fx::kPageSide + size_t(p.u + x)] = c.at(x, y);
  }
  return out;
}

std::vector<uint16_t> ramp_palette(const fx::PaletteRamp& r, int size) {
  auto channel = [](uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); };
  auto file_colour = [](int r, int g, int b) {
    return uint16_t((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10));
  };
  std::vector<uint16_t> pal(size_t(size), 0);
  for (int i = 1; i <= size - 2; ++i) {
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
      const int from = channel(r.dark, 16 - 8 * k), to = channel(r.light, 16 - 8 * k);
      rgb[k] = from + (to - from) * (i - 1) / (size - 3);
    }
    pal[size_t(i)] = file_colour(rgb[0], rgb[1], rgb[2]);
  }
  pal[size_t(size - 1)] = file_colour(channel(r.ink, 16), channel(r.ink, 8), channel(r.ink, 0));
  return pal;
}

std::vector<std::vector<uint16_t>> fx_palettes() {
  std::vector<std::vector<uint16_t>> out;
  for (uint32_t p = 1; p < fx::kPalettes; ++p) out.push_back(ramp_palette(fx::kRamps[p], 32));
  return out;
}

std::vector<std::vector<uint16_t>> blood_palettes() {
  std::vector<std::vector<uint16_t>> out;
  for (const fx::PaletteRamp& r : fx::kBloodRamps) out.push_back(ramp_palette(r, 32));
  return out;
}

}  // namespace vz::tools::datagen
