// Bitmaps and bitmap sections, copies and stretches between contexts, and the pixels of
// windows' client areas with their presentation.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {

namespace {

// Stock stand-in for the bitmap a memory context holds before one is selected.
constexpr int kDefaultBitmap = 0x7F01;

constexpr int kMaxSide = 32767;
constexpr std::int64_t kMaxBytes = 1ll << 28;

// Where a row of a window's pixels came from, when it is a straight copy of 16-bit pixels.
struct RowSource {
  const XrgbConverter* by = nullptr;  // the converter it went through; null once anything else
                                      // wrote the row
  int x = 0;
  int count = 0;
  int scale = 1;  // each pixel written this many times across, the row as many times down
  int top = 0;    // the first of the rows the copy went into, whose place holds its 16-bit pixels
  // The conversion went into the backend's store alone: the span of px is still to be made.
  bool stored = false;
};

struct Surface {
  std::uint64_t serial = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> px;  // colours, or system palette indexes on a palette screen
  // The 16-bit pixels last copied straight in (at their place in px), so that the program's
  // next frame converts only the rows that changed: most frames show the same picture again.
  // The program's frames are converted straight into the backend's store (Backend::Store) and
  // px is made from these only when the window's pixels are read or written otherwise.
  LineVector<std::uint16_t> copied;
  std::vector<RowSource> sources;
  // The window's present count right after this surface's last present (0: none yet): the
  // backend then holds these pixels, and only the rows changed since need to reach it.
  std::uint64_t presented = 0;
};

// Makes px of row y when its copy went into the backend's store alone.
void make_row(Surface& s, std::size_t y) {
  RowSource& r = s.sources[y];
  if (!r.by || !r.stored) return;
  r.by->row16(s.copied.data() + static_cast<std::ptrdiff_t>(r.top) * s.width + r.x,
              s.px.data() + static_cast<std::ptrdiff_t>(y) * s.width + r.x, r.count, r.scale);
  r.stored = false;
}

void make_pixels(Surface& s) {
  for (std::size_t y = 0; y < s.sources.size(); ++y) make_row(s, y);
}

std::map<HWND, Surface>& surfaces() {
  static std::map<HWND, Surface> s;
  return s;
}

Surface* surface_of(HWND hwnd, bool create) {
  auto& all = surfaces();
  Window* w = live(hwnd);
  if (!w) {
    all.erase(hwnd);
    return nullptr;
  }
  auto it = all.find(hwnd);
  if (it != all.end() && it->second.serial != w->serial) {
    all.erase(it);
    it = all.end();
  }
  if (it == all.end()) {
    if (!create) return nullptr;
    it = all.emplace(hwnd, Surface{w->serial, 0, 0, {}, {}, {}, 0}).first;
  }
  Surface& s = it->second;
  RECT c;
  GetClientRect(hwnd, &c);
  int cw = std::max<int>(0, c.right - c.left), ch = std::max<int>(0, c.bottom - c.top);
  if (s.width != cw || s.height != ch) {
    // The client area changed size: keep what still fits, top left.
    make_pixels(s);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
    for (int y = 0; y < std::min(ch, s.height); ++y)
      for (int x = 0; x < std::min(cw, s.width); ++x)
        px[static_cast<std::size_t>(y) * static_cast<std::size_t>(cw) +
           static_cast<std::size_t>(x)] =
            s.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                 static_cast<std::size_t>(x)];
    s.px = std::move(px);
    s.width = cw;
    s.height = ch;
    s.copied.clear();
    s.sources.clear();
    s.presented = 0;
  }
  return &s;
}

int pitch_of(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// A side of a copy: a memory context's bitmap, a window's client area, or the screen (which
// takes pixels and shows nothing).
struct Side {
  Bitmap* bm = nullptr;
  Surface* surf = nullptr;
  HWND hwnd = nullptr;
  int width = 0;
  int height = 0;
  bool nowhere = false;
};

bool side_of(HDC hdc, Side& s, bool source) {
  DeviceContext* dc = live_dc(hdc);
  if (!dc) return false;
  if (dc->device) {
    s.bm = device_surface(hdc);
    if (!s.bm) return false;
    s.width = s.bm->width;
    s.height = s.bm->height;
    return true;
  }
  if (dc->memory) {
    s.bm = live_bitmap(dc->bitmap);
    if (!s.bm) return false;
    s.width = s.bm->width;
    s.height = s.bm->height;
    return true;
  }
  if (!dc->window) {
    if (source) return false;
    s.nowhere = true;
    return true;
  }
  s.hwnd = dc->window;
  s.surf = surface_of(dc->window, true);
  if (!s.surf) return false;
  if (source) make_pixels(*s.surf);
  s.width = s.surf->width;
  s.height = s.surf->height;
  return true;
}

PixelFormat format_of(const Bitmap& b) { return PixelFormat{b.bits, b.rmask, b.gmask, b.bmask}; }

std::uint32_t quad_xrgb(const RGBQUAD& q) {
  return static_cast<std::uint32_t>(q.rgbRed) << 16 | static_cast<std::uint32_t>(q.rgbGreen) << 8 |
         q.rgbBlue;
}

// Packs a colour into a pixel of the given masks.
std::uint32_t pack(std::uint32_t xrgb, const PixelFormat& f) {
  auto field = [](std::uint32_t c8, std::uint32_t mask) -> std::uint32_t {
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    std::uint32_t v = bits <= 8 ? c8 >> (8 - bits) : c8 << (bits - 8);
    return (v << shift) & mask;
  };
  return field(xrgb >> 16 & 0xFF, f.rmask) | field(xrgb >> 8 & 0xFF, f.gmask) |
         field(xrgb & 0xFF, f.bmask);
}

// Reads `count` pixels of row y from column x0 on as colours; `index`, unless null, receives
// the palette index of palette pixels and -1 otherwise. Columns outside the side are left alone.
void read_row(const Side& s, const XrgbConverter& xrgb, int y, int x0, int count,
              std::uint32_t* out, int* index) {
  int from = std::max(0, -x0), to = std::min(count, s.width - x0);
  if (s.surf) {
    const std::uint32_t* row =
        s.surf->px.data() + static_cast<std::ptrdiff_t>(y) * s.surf->width + x0;
    bool indexed = palette_screen();
    for (int i = from; i < to; ++i) {
      if (index) index[i] = indexed ? static_cast<int>(row[i]) : -1;
      out[i] = indexed ? system_xrgb(static_cast<int>(row[i])) : row[i];
    }
    return;
  }
  const Bitmap& b = *s.bm;
  const std::uint8_t* row = b.row(y);
  if (xrgb.table16() && b.bits == 16) {
    // The program's every frame: no per-pixel format switch.
    if (to > from) xrgb.row16(row + 2 * (x0 + from), out + from, to - from);
    if (index) std::fill(index + from, index + to, -1);
    return;
  }
  for (int i = from; i < to; ++i) {
    const int x = x0 + i;
    if (index) index[i] = -1;
    switch (b.bits) {
      case 8:
        if (index) index[i] = row[x];
        out[i] = quad_xrgb(b.colors[row[x]]);
        break;
      case 16: {
        std::uint16_t p;
        std::memcpy(&p, row + 2 * x, 2);
        out[i] = xrgb(p);
        break;
      }
      case 24: {
        const std::uint8_t* p = row + 3 * x;
        out[i] = xrgb(static_cast<std::uint32_t>(p[2]) << 16 |
                      static_cast<std::uint32_t>(p[1]) << 8 | p[0]);
        break;
      }
      default: {
        std::uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        out[i] = xrgb(p);
        break;
      }
    }
  }
}

// Where the program's frames are converted to: the window's px, or the backend's store.
struct Target {
  std::uint32_t* pixels;
  std::ptrdiff_t stride;
  bool store;
};

// Window rows [ty, ty + scale) take a copy of `count` 16-bit pixels from `p` at column x: nothing
// of the kept copy is known to be in the window, so every pixel is to differ from it. The rows'
// pixels beyond the span are kept as they are. Out of line: the check that calls it runs for
// every row of every frame.
[[gnu::noinline]] void start_copy(Surface& d, const std::uint8_t* p, const XrgbConverter& xrgb,
                                  int ty, int x, int count, int scale) {
  for (int q = 0; q < scale; ++q) make_row(d, static_cast<std::size_t>(ty + q));
  std::uint16_t* kept = d.copied.data() + static_cast<std::ptrdiff_t>(ty) * d.width + x;
  for (int i = 0; i < count; ++i) {
    std::uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    kept[i] = static_cast<std::uint16_t>(~v);
  }
  std::fill_n(d.sources.data() + ty, scale, RowSource{&xrgb, x, count, scale, ty, false});
}

// Converts rows [row, row + n) of a 16-bit picture, `count` pixels from column sx on, into window
// rows from ty on, `scale` for each, from column x on, each pixel `scale` times across. Where
// those rows hold this converter's copy of the same span already, only the pixels that differ
// from the kept copy are converted, in the same pass that compares them. The window rows that
// changed (none: an empty band).
RowBand convert_rows(Surface& d, const Bitmap& src, const XrgbConverter& xrgb, int row, int n,
                     int sx, int ty, int x, int count, int scale, const Target& to) {
  const std::size_t size = static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height);
  if (d.copied.size() != size) {
    d.copied.assign(size, 0);
    d.sources.assign(static_cast<std::size_t>(d.height), RowSource{});
  }
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(d.width) * scale;
  std::uint16_t* kept = d.copied.data() + static_cast<std::ptrdiff_t>(ty) * d.width + x;
  std::uint32_t* first = to.pixels + static_cast<std::ptrdiff_t>(ty) * to.stride + x;
  const std::uint8_t* from = src.row(row) + 2 * sx;
  const std::ptrdiff_t pitch = n > 1 ? src.row(row + 1) - src.row(row) : 0;
  RowSource* was = d.sources.data() + ty;
  for (int r = 0, top = ty; r < n; ++r, top += scale)
    for (const RowSource* w = was + (top - ty); w < was + (top - ty) + scale; ++w)
      if (w->by != &xrgb || w->x != x || w->count != count || w->scale != scale || w->top != top) {
        start_copy(d, from + r * pitch, xrgb, top, x, count, scale);
        break;
      }
  // Each converted pixel written straight into every row it fills; beyond two, the first row
  // copied down.
  const int rows = scale <= 2 ? scale : 1;
  const XrgbConverter::Changed changed = xrgb.rows16_changed(
      from, pitch, kept, step, first, to.stride * scale, count, n, scale, rows, to.stride);
  for (int r = changed.first; r < changed.end; ++r) {
    std::uint32_t* top = first + r * to.stride * scale;
    for (int q = rows; q < scale; ++q)
      std::memcpy(top + static_cast<std::ptrdiff_t>(q) * to.stride, top,
                  4 * static_cast<std::size_t>(count) * static_cast<std::size_t>(scale));
  }
  if (to.store)
    for (int q = changed.first * scale; q < changed.end * scale; ++q) was[q].stored = true;
  return RowBand{ty + changed.first * scale, ty + changed.end * scale};
}

// Window rows [ty, ty + n) no longer hold a copy of 16-bit pixels.
void forget_rows(Surface& d, int ty, int n) {
  for (int q = 0; q < n; ++q)
    if (static_cast<std::size_t>(ty + q) < d.sources.size())
      d.sources[static_cast<std::size_t>(ty + q)].by = nullptr;
}

// Writes colours into one side, converting to its representation.
class Writer {
 public:
  explicit Writer(const Side& d) : d_(d), indexed_(d.surf && palette_screen()) {
    if (d_.bm) format_ = format_of(*d_.bm);
  }

  void put(int x, int y, std::uint32_t xrgb, int hint) {
    if (d_.surf) {
      if (static_cast<std::size_t>(y) < d_.surf->sources.size())
        d_.surf->sources[static_cast<std::size_t>(y)].by = nullptr;
      std::uint32_t& px =
          d_.surf->px[static_cast<std::size_t>(y) * static_cast<std::size_t>(d_.surf->width) +
                      static_cast<std::size_t>(x)];
      px = indexed_ ? static_cast<std::uint32_t>(nearest(xrgb, hint)) : xrgb;
      return;
    }
    Bitmap& b = *d_.bm;
    std::uint8_t* row = b.row(y);
    switch (b.bits) {
      case 8: row[x] = static_cast<std::uint8_t>(nearest(xrgb, hint)); break;
      case 16: {
        auto p = static_cast<std::uint16_t>(pack(xrgb, format_));
        std::memcpy(row + 2 * x, &p, 2);
        break;
      }
      case 24: {
        std::uint32_t p = pack(xrgb, format_);
        row[3 * x] = static_cast<std::uint8_t>(p);
        row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
        break;
      }
      default: {
        std::uint32_t p = pack(xrgb, format_);
        std::memcpy(row + 4 * x, &p, 4);
        break;
      }
    }
  }

 private:
  // Nearest entry of the destination's palette; the hinted index wins when it is exact.
  int nearest(std::uint32_t xrgb, int hint) {
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(hint)) << 32 | xrgb;
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    int found;
    if (d_.surf) {
      found = nearest_system_entry(xrgb, hint);
    } else {
      const auto& c = d_.bm->colors;
      if (hint >= 0 && hint < 256 && quad_xrgb(c[static_cast<std::size_t>(hint)]) == xrgb) {
        found = hint;
      } else {
        found = 0;
        int best = INT_MAX;
        for (int i = 0; i < 256; ++i) {
          int dr = static_cast<int>(xrgb >> 16 & 0xFF) - c[static_cast<std::size_t>(i)].rgbRed;
          int dg = static_cast<int>(xrgb >> 8 & 0xFF) - c[static_cast<std::size_t>(i)].rgbGreen;
          int db = static_cast<int>(xrgb & 0xFF) - c[static_cast<std::size_t>(i)].rgbBlue;
          int dist = dr * dr + dg * dg + db * db;
          if (dist < best) best = dist, found = i;
        }
      }
    }
    cache_.emplace(key, found);
    return found;
  }

  const Side& d_;
  bool indexed_;
  PixelFormat format_{};
  std::unordered_map<std::uint64_t, int> cache_;
};

BOOL copy(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh,
          DWORD rop) {
  if (rop != SRCCOPY || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return FALSE;
  if (width > kMaxSide || height > kMaxSide || sw > kMaxSide || sh > kMaxSide) return FALSE;
  Side d, s;
  if (!side_of(dst, d, false) || !side_of(src, s, true)) return FALSE;
  if (d.nowhere) return TRUE;
  // Copying within one picture reads from a snapshot, so overlapping rectangles come out right.
  Bitmap bm_copy;
  Surface surf_copy;
  if (s.bm && s.bm == d.bm) {
    bm_copy = *s.bm;
    s.bm = &bm_copy;
  } else if (s.surf && s.surf == d.surf) {
    surf_copy = *s.surf;
    s.surf = &surf_copy;
  }
  const XrgbConverter& xrgb = converter_for(s.bm ? format_of(*s.bm) : kFormatXRGB);
  const bool true_colour = d.surf && !palette_screen();
  const bool straight = true_colour && sw == width;
  // A 16-bit picture widened a whole number of times, all inside both sides (the program's
  // every frame in a doubled window): each row converted once, each pixel written `scale` times
  // across and the row copied down.
  const int scale = width / sw;
  const bool widened = true_colour && !straight && s.bm && s.bm->bits == 16 &&
                       width == sw * scale && height == sh * scale && x >= 0 && y >= 0 &&
                       x + width <= d.width && y + height <= d.height && sx >= 0 && sy >= 0 &&
                       sx + sw <= s.width && sy + sh <= s.height;
  // The general path's row of colours and the source column of each destination column.
  const bool general = !straight && !widened;
  std::vector<std::uint32_t> colours(general ? static_cast<std::size_t>(sw) : 0);
  std::vector<int> indexes(colours.size());
  std::vector<int> column(general ? static_cast<std::size_t>(width) : 0);
  for (std::size_t i = 0; i < column.size(); ++i)
    column[i] = static_cast<int>(static_cast<std::int64_t>(i) * sw / width);
  Writer out(d);
  // The window rows written (none: the band stays empty).
  RowBand changed{d.height, 0};
  auto written = [&](int top, int bottom) {
    changed.top = std::min(changed.top, top), changed.bottom = std::max(changed.bottom, bottom);
  };
  // The program's frames go straight into the backend's store where it keeps one; anything
  // else into the window's pixels.
  Target into{nullptr, 0, false};
  Window* shown = d.surf && d.width > 0 && d.height > 0 ? live(d.hwnd) : nullptr;
  if (shown && !shown->is_child() && (straight || widened) && s.bm && s.bm->bits == 16) {
    const Backend::Store store = backend().open_store(*shown, d.width, d.height);
    if (store.pixels) {
      into = Target{store.pixels, store.stride, true};
      if (!store.holds || !d.surf->presented || d.surf->presented != shown->presents) {
        // The store holds another picture: it takes the window's whole first.
        make_pixels(*d.surf);
        for (int r = 0; r < d.height; ++r)
          std::memcpy(store.pixels + static_cast<std::ptrdiff_t>(r) * store.stride,
                      d.surf->px.data() + static_cast<std::ptrdiff_t>(r) * d.width,
                      4 * static_cast<std::size_t>(d.width));
        written(0, d.height);
      }
    }
  }
  if (d.surf && !into.store) {
    make_pixels(*d.surf);
    into = Target{d.surf->px.data(), d.width, false};
  }
  auto convert = [&](int row, int n, int sx, int ty, int x, int count, int scale) {
    const RowBand band = convert_rows(*d.surf, *s.bm, xrgb, row, n, sx, ty, x, count, scale, into);
    if (!band.empty()) written(band.top, band.bottom);
  };
  // Straight 16-bit rows one to one (every frame the program shows): the band inside both sides
  // at once.
  const bool band = straight && sh == height && s.bm && s.bm->bits == 16;
  if (widened) convert(sy, sh, sx, y, x, sw, scale);
  if (band) {
    const int top = std::max({0, -y, -sy}),
              bottom = std::min({height, d.height - y, s.height - sy});
    const int from = std::max({0, -x, -sx}), to = std::min({width, d.width - x, s.width - sx});
    if (bottom > top && to > from)
      convert(sy + top, bottom - top, sx + from, y + top, x + from, to - from, 1);
  }
  int loaded = INT_MIN;
  for (int j = 0; j < height && !widened && !band; ++j) {
    int ty = y + j;
    if (ty < 0 || ty >= d.height) continue;
    int row = sy + static_cast<int>(static_cast<std::int64_t>(j) * sh / height);
    if (row < 0 || row >= s.height) continue;
    if (straight) {
      // One to one onto a true-colour window (every frame the program shows): whole rows, read
      // straight into the window's pixels.
      const int from = std::max({0, -x, -sx}), to = std::min({width, d.width - x, s.width - sx});
      if (to <= from) continue;
      if (s.bm && s.bm->bits == 16) {
        convert(row, 1, sx + from, ty, x + from, to - from, 1);
        continue;
      }
      forget_rows(*d.surf, ty, 1);
      std::uint32_t* dst = d.surf->px.data() + static_cast<std::ptrdiff_t>(ty) * d.surf->width + x;
      read_row(s, xrgb, row, sx + from, to - from, dst + from, nullptr);
      written(ty, ty + 1);
      continue;
    }
    if (row != loaded) {
      read_row(s, xrgb, row, sx, sw, colours.data(), indexes.data());
      loaded = row;
    }
    for (int i = 0; i < width; ++i) {
      int tx = x + i;
      int k = column[static_cast<std::size_t>(i)];
      if (tx < 0 || tx >= d.width || sx + k < 0 || sx + k >= s.width) continue;
      out.put(tx, ty, colours[static_cast<std::size_t>(k)], indexes[static_cast<std::size_t>(k)]);
    }
  }
  if (changed.empty()) changed = RowBand{};
  if (into.store) {
    present_store(d.hwnd, changed);
    d.surf->presented = shown->presents;
    return TRUE;
  }
  // Rows the general path wrote are not counted: the backend then looks for them itself.
  if (d.surf) present_window(d.hwnd, straight || widened ? &changed : nullptr);
  return TRUE;
}

void standard_masks(int bits, std::uint32_t* r, std::uint32_t* g, std::uint32_t* b) {
  if (bits == 16) {
    *r = 0x7C00, *g = 0x03E0, *b = 0x001F;
  } else {
    *r = 0xFF0000, *g = 0x00FF00, *b = 0x0000FF;
  }
}

// Reads the header of a bitmap description: size, bit count and masks (or colour table).
// Everything else (pixels, direction) is the caller's.
bool describe(const BITMAPINFO& info, Bitmap& b) {
  const BITMAPINFOHEADER& h = info.bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0)
    return false;
  if (h.biWidth > kMaxSide || h.biHeight > kMaxSide || h.biHeight < -kMaxSide) return false;
  b.width = h.biWidth;
  b.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  b.top_down = h.biHeight < 0;
  b.bits = h.biBitCount;
  switch (h.biBitCount) {
    case 8: {
      if (h.biCompression != BI_RGB || h.biClrUsed > 256) return false;
      DWORD used = h.biClrUsed ? h.biClrUsed : 256;
      std::copy(info.bmiColors, info.bmiColors + used, b.colors.begin());
      return true;
    }
    case 16:
    case 24:
    case 32:
      if (h.biCompression == BI_BITFIELDS) {
        std::uint32_t m[3];
        std::memcpy(m, info.bmiColors, sizeof m);
        if (!m[0] || !m[1] || !m[2] || (m[0] & m[1]) || (m[0] & m[2]) || (m[1] & m[2]))
          return false;
        if (h.biBitCount < 32 && ((m[0] | m[1] | m[2]) >> h.biBitCount)) return false;
        b.rmask = m[0], b.gmask = m[1], b.bmask = m[2];
        return true;
      }
      if (h.biCompression != BI_RGB) return false;
      standard_masks(h.biBitCount, &b.rmask, &b.gmask, &b.bmask);
      return true;
    default: return false;
  }
}

}  // namespace

Bitmap* device_surface(HDC hdc) {
  DeviceContext* dc = live_dc(hdc);
  return dc && dc->device ? live_bitmap(dc->device) : nullptr;
}

std::unique_ptr<Bitmap> make_device_surface(const DOVDIBINFO& block) {
  auto b = std::make_unique<Bitmap>();
  const BITMAPINFOHEADER& h = block.info.bmiHeader;
  // Only top-down pictures over the caller's pixels, whose rows the image size spans.
  if (!block.surface || h.biHeight >= 0 || !describe(block.info, *b)) return nullptr;
  if (h.biSizeImage % static_cast<DWORD>(b->height)) return nullptr;
  const std::int64_t pitch = h.biSizeImage / static_cast<DWORD>(b->height);
  if (pitch < pitch_of(b->width, b->bits) || pitch > kMaxBytes) return nullptr;
  b->pitch = static_cast<int>(pitch);
  b->external = static_cast<std::uint8_t*>(block.surface);
  return b;
}

void fill_device(Bitmap& b, const RECT& rect, COLORREF color) {
  const int left = std::max<int>(0, rect.left), right = std::min<int>(b.width, rect.right);
  const int top = std::max<int>(0, rect.top), bottom = std::min<int>(b.height, rect.bottom);
  if (left >= right || top >= bottom) return;
  const std::uint32_t xrgb = (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
  Side side;
  side.bm = &b;
  side.width = b.width;
  side.height = b.height;
  Writer out(side);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) out.put(x, y, xrgb, -1);
}

void present_window(HWND hwnd, const RowBand* changed) {
  Window* w = live(hwnd);
  if (!w || w->is_child()) return;
  Surface* s = surface_of(hwnd, false);
  if (!s || s->width <= 0 || s->height <= 0) return;
  make_pixels(*s);
  // The band tells the backend what changed since this surface's last present; after anything
  // else was shown there, the backend looks for itself.
  if (!s->presented || s->presented != w->presents) changed = nullptr;
  if (palette_screen()) {
    std::vector<std::uint32_t> shown(s->px.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
      shown[i] = system_xrgb(static_cast<int>(s->px[i]));
    present_client(hwnd, shown.data(), s->width, s->height, s->width * 4, kFormatXRGB, nullptr);
  } else {
    present_client(hwnd, s->px.data(), s->width, s->height, s->width * 4, kFormatXRGB, changed);
  }
  s->presented = w->presents;
}

void present_all_windows() {
  std::vector<HWND> shown;
  for (auto& [hwnd, s] : surfaces()) shown.push_back(hwnd);
  for (HWND h : shown) present_window(h);
}

void reset_window_surfaces() { surfaces().clear(); }

}  // namespace vz::platform::win32::detail

namespace win32 {

using namespace vz::platform::win32::detail;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (!live_dc(hdc) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return nullptr;
  vz::platform::win32::headless::Screen sc = screen_info();
  auto b = std::make_unique<Bitmap>();
  b->width = width;
  b->height = height;
  b->bits = sc.bits_per_pixel <= 8 ? 8 : sc.bits_per_pixel;
  if (b->bits != 8 && b->bits != 16 && b->bits != 24 && b->bits != 32) return nullptr;
  b->rmask = sc.red_mask, b->gmask = sc.green_mask, b->bmask = sc.blue_mask;
  if (b->bits == 8) {
    for (int i = 0; i < 256; ++i) {
      PALETTEENTRY e = system_palette().entries[static_cast<std::size_t>(i)];
      b->colors[static_cast<std::size_t>(i)] = {e.peBlue, e.peGreen, e.peRed, 0};
    }
  }
  b->pitch = pitch_of(width, b->bits);
  if (static_cast<std::int64_t>(b->pitch) * height > kMaxBytes) return nullptr;
  b->storage.assign(static_cast<std::size_t>(b->pitch) * static_cast<std::size_t>(height), 0);
  return adopt(std::move(b));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset) {
  if (bits) *bits = nullptr;
  if ((hdc && !live_dc(hdc)) || !info || !bits || usage != DIB_RGB_COLORS || section || offset)
    return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  auto b = std::make_unique<Bitmap>();
  if (!describe(*info, *b) || (h.biBitCount == 24 && h.biCompression != BI_RGB)) return nullptr;
  b->pitch = pitch_of(b->width, b->bits);
  if (static_cast<std::int64_t>(b->pitch) * b->height > kMaxBytes) return nullptr;
  b->storage.assign(static_cast<std::size_t>(b->pitch) * static_cast<std::size_t>(b->height), 0);
  *bits = b->storage.data();
  return adopt(std::move(b));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DeviceContext* dc = live_dc(hdc);
  if (!dc || !object || !dc->memory) return nullptr;
  HGDIOBJ def = GetStockObject(kDefaultBitmap);
  Bitmap* b = live_bitmap(object);
  if (!b && object != def) return nullptr;
  if (b && b->selected_in && b->selected_in != hdc && live_dc(b->selected_in)) return nullptr;
  Bitmap* old = live_bitmap(dc->bitmap);
  HGDIOBJ previous = old ? dc->bitmap : def;
  if (old) old->selected_in = nullptr;
  dc->bitmap = b ? object : nullptr;
  if (b) b->selected_in = hdc;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  if (object->stock >= 0) return TRUE;
  if (Bitmap* b = live_bitmap(object)) {
    if (b->selected_in && live_dc(b->selected_in)) return FALSE;
    retire(b);
    return TRUE;
  }
  if (Palette* p = live_palette(object)) {
    for (auto& c : dc_registry())
      if (c->palette == object) c->palette = nullptr;
    if (system_palette().foreground == p) system_palette().foreground = nullptr;
    retire(p);
    return TRUE;
  }
  return FALSE;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  DeviceContext* dc = live_dc(hdc);
  Bitmap* b = dc ? live_bitmap(dc->bitmap) : nullptr;
  if (!b || b->bits != 8 || !colors || start >= 256) return 0;
  UINT n = std::min<UINT>(count, 256 - start);
  std::copy(colors, colors + n, b->colors.begin() + start);
  return n;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  DeviceContext* dc = live_dc(hdc);
  Bitmap* b = dc ? live_bitmap(dc->bitmap) : nullptr;
  if (!b || b->bits != 8 || !colors || start >= 256) return 0;
  UINT n = std::min<UINT>(count, 256 - start);
  std::copy(b->colors.begin() + start, b->colors.begin() + start + n, colors);
  return n;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT, UINT, void* bits, BITMAPINFO* info, UINT usage) {
  Bitmap* b = live_bitmap(bitmap);
  if (!live_dc(hdc) || !b || !info || bits || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (h.biBitCount == 0) {
    h.biWidth = b->width;
    h.biHeight = b->top_down ? -b->height : b->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->bits);
    h.biCompression = (b->bits == 16 || b->bits == 32) ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<DWORD>(b->pitch * b->height);
    h.biClrUsed = b->bits == 8 ? 256 : 0;
    return 1;
  }
  if (h.biCompression == BI_BITFIELDS) {
    std::uint32_t m[3] = {b->rmask, b->gmask, b->bmask};
    if (h.biBitCount != b->bits) standard_masks(h.biBitCount, &m[0], &m[1], &m[2]);
    std::memcpy(info->bmiColors, m, sizeof m);
    return 1;
  }
  if (h.biBitCount == 8 && b->bits == 8)
    std::copy(b->colors.begin(), b->colors.end(), info->bmiColors);
  return 1;
}

int SetStretchBltMode(HDC hdc, int mode) {
  DeviceContext* dc = live_dc(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = dc->stretch_mode;
  dc->stretch_mode = mode;
  return old;
}

int GetStretchBltMode(HDC hdc) {
  DeviceContext* dc = live_dc(hdc);
  return dc ? dc->stretch_mode : 0;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return copy(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
  return copy(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

}  // namespace win32
