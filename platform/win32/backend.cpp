// The choice between the two backends, the headless backend itself, and presenting pixels.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {
namespace {

bool offers(UINT type, int answer) {
  for (const MessageBoxButton& b : MessageBoxButtons(type))
    if (b.id == answer) return true;
  return false;
}

class HeadlessBackend final : public Backend {
 public:
  void pump() override {}

  int message_box(HWND owner, const std::string& text, const std::string& caption,
                  UINT type) override {
    int answer = take_scripted_answer();
    if (!offers(type, answer))
      answer = MessageBoxKeyAnswer(type, VK_RETURN, -1);  // the default button
    boxes.push_back({owner, text, caption, type, answer, platform::clock::now_ms()});
    if (echo) std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
    return answer;
  }

  headless::Screen screen() override { return screen_; }
  bool unattended() override { return input_exhausted(); }

  // Keeps the picture's bytes as they came, in a buffer reused frame after frame: a test looks
  // at few of the frames a program presents, so the conversion to 0x00RRGGBB waits for a look.
  void present(Window& w, const void* pixels, int width, int height, int pitch,
               const PixelFormat& format, const RowBand* changed) override {
    Captured& c = last[&w];
    const bool same = c.frame.width == width && c.frame.height == height &&
                      c.format.bits == format.bits && c.format.rmask == format.rmask &&
                      c.format.gmask == format.gmask && c.format.bmask == format.bmask;
    c.frame.hwnd = &w;
    c.frame.width = width;
    c.frame.height = height;
    c.frame.time = platform::clock::now_ms();
    c.frame.fullscreen = w.fullscreen;
    c.format = format;
    const std::size_t row_bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(format.bits / 8);
    c.raw.resize(row_bytes * static_cast<std::size_t>(height));
    // Rows the caller vouches for are the ones kept from the picture before.
    int top = 0, bottom = height;
    if (changed && same)
      top = std::max(0, changed->top), bottom = std::min(height, changed->bottom);
    if (top < bottom) c.converted = false;
    const auto* base = static_cast<const std::uint8_t*>(pixels);
    for (int y = top; y < bottom; ++y)
      std::memcpy(c.raw.data() + static_cast<std::size_t>(y) * row_bytes,
                  base + static_cast<std::ptrdiff_t>(y) * pitch, row_bytes);
    ++frames;
    latest = &w;
    // VZ_PRESENT_MS=N: on the fake clock each presented frame takes N ms, as on a machine too
    // slow for the frame rate, so that runs can show that skipped drawing changes nothing else.
    if (present_ms < 0) {
      const char* env = std::getenv("VZ_PRESENT_MS");
      present_ms = env ? std::max(0, std::min(std::atoi(env), 10000)) : 0;
    }
    if (present_ms > 0 && platform::clock::faked())
      platform::clock::fake::advance(std::uint32_t(present_ms));
  }

  void display_changed(int bits, int width, int height) override {
    screen_.bits_per_pixel = bits;
    if (width > 0 && height > 0) screen_.width = width, screen_.height = height;
  }

  void reset() {
    screen_ = headless::Screen{};
    boxes.clear();
    echo = true;
    frames = 0;
    last.clear();
    latest = nullptr;
    present_ms = -1;
  }

  headless::Screen screen_;
  std::vector<headless::MessageBoxRecord> boxes;
  bool echo = true;
  std::size_t frames = 0;
  struct Captured {
    headless::Frame frame{};
    std::vector<std::uint8_t> raw;  // the presented rows, packed
    PixelFormat format{};
    bool converted = false;
  };
  std::map<HWND, Captured> last;

  const headless::Frame& look(Captured& c) {
    if (c.converted) return c.frame;
    headless::Frame& f = c.frame;
    f.xrgb.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
    const int bytes = c.format.bits / 8;
    const XrgbConverter& xrgb = converter_for(c.format);
    const std::uint8_t* in = c.raw.data();
    for (std::uint32_t& out : f.xrgb) {
      std::uint32_t p = 0;
      std::memcpy(&p, in, static_cast<std::size_t>(bytes));  // little-endian
      out = xrgb(p);
      in += bytes;
    }
    c.converted = true;
    return f;
  }
  HWND latest = nullptr;
  int present_ms = -1;  // -1 until read from the environment
};

HeadlessBackend& the_headless() {
  static HeadlessBackend b;
  return b;
}

// Not destroyed at exit: SDL stops from an exit handler and takes its windows with it.
[[maybe_unused]] Backend* sdl_backend = nullptr;  // unused in builds without SDL2
bool script_loaded = false;

void load_environment_script() {
  if (script_loaded) return;
  script_loaded = true;
  const char* text = std::getenv("VZ_INPUT_SCRIPT");
  if (!text || !*text) return;
  std::string error;
  if (!load_script(text, &error)) std::fprintf(stderr, "platform: %s\n", error.c_str());
}

}  // namespace

bool present_client(HWND hwnd, const void* pixels, int width, int height, int pitch,
                    const PixelFormat& format, const RowBand* changed) {
  Window* w = live(hwnd);
  if (!w || w->is_child() || !pixels || width <= 0 || height <= 0 || width > 8192 || height > 8192)
    return false;
  if ((format.bits != 16 && format.bits != 24 && format.bits != 32) || !format.rmask ||
      !format.gmask || !format.bmask)
    return false;
  if (pitch < width * (format.bits / 8)) return false;
  ++w->presents;
  backend().present(*w, pixels, width, height, pitch, format, changed);
  return true;
}

Backend& backend() {
  Backend* b = &the_headless();
#ifdef VZ_HAVE_SDL2
  if (platform::backend() == platform::Backend::sdl2) {
    if (!sdl_backend) sdl_backend = make_sdl2_backend().release();
    b = sdl_backend;
  } else if (sdl_backend) {
    delete sdl_backend;
    sdl_backend = nullptr;
  }
#endif
  load_environment_script();
  return *b;
}

}  // namespace vz::platform::win32::detail

namespace vz::platform::win32 {

namespace {

// An n-bit field widened to 8 bits by repeating its top bits, so full scale stays full scale.
std::uint32_t widen(std::uint32_t v, int bits) {
  if (bits >= 8) return v >> (bits - 8);
  std::uint32_t out = v << (8 - bits);
  for (int have = bits; have < 8; have += bits) out |= v << (8 - bits) >> have;
  return out & 0xFF;
}

}  // namespace

std::uint32_t to_xrgb(std::uint32_t pixel, const PixelFormat& f) {
  auto channel = [&](std::uint32_t mask) -> std::uint32_t {
    if (!mask) return 0;
    return widen((pixel & mask) >> std::countr_zero(mask), std::popcount(mask));
  };
  return (channel(f.rmask) << 16) | (channel(f.gmask) << 8) | channel(f.bmask);
}

XrgbConverter::XrgbConverter(const PixelFormat& f) {
  const std::uint32_t masks[3] = {f.rmask, f.gmask, f.bmask};
  for (int i = 0; i < 3; ++i) {
    Channel& c = channels_[i];
    c.mask = masks[i];
    if (!c.mask) continue;
    c.shift = std::countr_zero(c.mask);
    const int bits = std::popcount(c.mask);
    c.drop = bits > 8 ? bits - 8 : 0;
    const int kept = bits - c.drop;
    for (std::uint32_t v = 0; v < (1u << kept); ++v)
      c.widen[v] = static_cast<std::uint8_t>(widen(v, kept));
  }
  if (f.bits == 16) {
    std::vector<std::uint32_t> table(0x10000);
    for (std::uint32_t p = 0; p < 0x10000; ++p) table[p] = (*this)(p);
    table16_ = std::move(table);
    if (f.rmask == kFormat565.rmask && f.gmask == kFormat565.gmask && f.bmask == kFormat565.bmask)
      green_bits_ = 6;
    if (f.rmask == kFormat555.rmask && f.gmask == kFormat555.gmask && f.bmask == kFormat555.bmask)
      green_bits_ = 5;
  }
}

namespace {

typedef std::uint16_t Pixels16 __attribute__((vector_size(16)));
typedef std::uint32_t Pixels32 __attribute__((vector_size(32)));

// Eight pixels of 5:6:5 (green_bits 6) or 5:5:5 (5) at `in` converted into `out`, each written
// `repeat` (1 or 2) times; each field widened by repeating its top bits, as `widen` does.
inline void convert8(const Pixels16& in, int green_bits, std::uint32_t* out, int repeat) {
  const Pixels32 v = __builtin_convertvector(in, Pixels32);
  const int g = green_bits;
  const Pixels32 r = (v >> (5 + g)) & 31, gr = (v >> 5) & ((1u << g) - 1), b = v & 31;
  const Pixels32 x =
      ((r << 3 | r >> 2) << 16) | ((gr << (8 - g) | gr >> (2 * g - 8)) << 8) | (b << 3 | b >> 2);
  if (repeat == 1) {
    std::memcpy(out, &x, sizeof x);
    return;
  }
  const Pixels32 lo = __builtin_shufflevector(x, x, 0, 0, 1, 1, 2, 2, 3, 3);
  const Pixels32 hi = __builtin_shufflevector(x, x, 4, 4, 5, 5, 6, 6, 7, 7);
  std::memcpy(out, &lo, sizeof lo);
  std::memcpy(out + 8, &hi, sizeof hi);
}

}  // namespace

void XrgbConverter::row16(const void* src, std::uint32_t* out, int count, int repeat) const {
  const auto* p = static_cast<const std::uint8_t*>(src);
  int i = 0;
  if (green_bits_ && (repeat == 1 || repeat == 2)) {
    for (; i + 8 <= count; i += 8) {
      Pixels16 in;
      std::memcpy(&in, p + 2 * i, sizeof in);
      convert8(in, green_bits_, out + static_cast<std::ptrdiff_t>(i) * repeat, repeat);
    }
  }
  for (; i < count; ++i) {
    std::uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    std::fill_n(out + static_cast<std::ptrdiff_t>(i) * repeat, repeat, (*this)(v));
  }
}

bool XrgbConverter::row16_changed(const void* src, std::uint16_t* kept, std::uint32_t* out,
                                  int count, int repeat) const {
  const auto* p = static_cast<const std::uint8_t*>(src);
  // Most rows of most frames are as they were: one compare of the whole row sees it.
  if (std::memcmp(kept, p, 2 * static_cast<std::size_t>(count)) == 0) return false;
  auto same8 = [&](int i) {
    std::uint64_t now[2], was[2];
    std::memcpy(now, p + 2 * i, sizeof now);
    std::memcpy(was, kept + i, sizeof was);
    return ((now[0] ^ was[0]) | (now[1] ^ was[1])) == 0;
  };
  auto same1 = [&](int i) {
    std::uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    return v == kept[i];
  };
  // The span from the first pixel that differs to the last: converted and kept whole, so that a
  // row that changed everywhere costs no more than converting it.
  int first = 0, last = count;
  while (first + 8 <= count && same8(first)) first += 8;
  while (same1(first)) ++first;
  while (last - 8 > first && same8(last - 8)) last -= 8;
  while (same1(last - 1)) --last;
  std::memcpy(kept + first, p + 2 * first, 2 * static_cast<std::size_t>(last - first));
  row16(p + 2 * first, out + static_cast<std::ptrdiff_t>(first) * repeat, last - first, repeat);
  return true;
}

const XrgbConverter& converter_for(const PixelFormat& f) {
  static std::map<std::array<std::uint32_t, 4>, std::unique_ptr<XrgbConverter>> made;
  auto& c = made[{static_cast<std::uint32_t>(f.bits), f.rmask, f.gmask, f.bmask}];
  if (!c) c = std::make_unique<XrgbConverter>(f);
  return *c;
}

bool PresentClient(HWND hwnd, const void* pixels, int width, int height, int pitch,
                   const PixelFormat& format) {
  return detail::present_client(hwnd, pixels, width, height, pitch, format, nullptr);
}

bool SetFullScreenClient(HWND hwnd, bool on) {
  detail::Window* w = detail::live(hwnd);
  if (!w || w->is_child()) return false;
  if (w->fullscreen != on) {
    w->fullscreen = on;
    detail::backend().fullscreen_changed(*w);
  }
  return true;
}

bool IsFullScreenClient(HWND hwnd) {
  detail::Window* w = detail::live(hwnd);
  return w && w->fullscreen;
}

}  // namespace vz::platform::win32

namespace vz::platform::win32::headless {

void reset() {
  platform::select_backend(platform::Backend::headless);
  detail::reset_state();
  detail::reset_termination();
  CloseMenu();
  clear_input();
  detail::the_headless().reset();
  platform::clock::fake::reset();
}

void set_screen(const Screen& s) { detail::the_headless().screen_ = s; }
Screen screen() { return detail::the_headless().screen_; }
const std::vector<MessageBoxRecord>& message_boxes() { return detail::the_headless().boxes; }
void set_echo(bool on) { detail::the_headless().echo = on; }
std::size_t frame_count() { return detail::the_headless().frames; }

Painted painted(HWND control) {
  detail::Window* w = detail::live(control);
  if (!w) return Painted{false, {}, 0};
  return Painted{w->filled, w->fill_rect, w->fill_color};
}

const ::win32::DialogTemplate* dialog_template(::win32::ResourceId name) {
  const auto& all = detail::state().dialog_resources;
  auto it = all.find(detail::lower(name.key()));
  return it == all.end() ? nullptr : &it->second;
}

const ::win32::IconTemplate* icon_picture(::win32::HICON icon) {
  const auto* i = dynamic_cast<const ::win32::Icon*>(icon);
  return i ? &i->picture : nullptr;
}

void clear_painted(HWND control) {
  if (detail::Window* w = detail::live(control)) w->filled = false;
}

const Frame* last_frame(HWND hwnd) {
  auto& h = detail::the_headless();
  if (!hwnd) hwnd = h.latest;
  auto it = h.last.find(hwnd);
  return it == h.last.end() ? nullptr : &h.look(it->second);
}

}  // namespace vz::platform::win32::headless
