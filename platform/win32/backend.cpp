// The choice between the two backends, the headless backend itself, and presenting pixels.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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
    c.frame.width = width;
    c.frame.height = height;
    c.format = format;
    c.store_holds = false;
    const std::size_t row_bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(format.bits / 8);
    c.raw.resize((row_bytes * static_cast<std::size_t>(height) + 3) / 4);
    // Rows the caller vouches for are the ones kept from the picture before.
    int top = 0, bottom = height;
    if (changed && same)
      top = std::max(0, changed->top), bottom = std::min(height, changed->bottom);
    auto* raw = reinterpret_cast<std::uint8_t*>(c.raw.data());
    const auto* base = static_cast<const std::uint8_t*>(pixels);
    for (int y = top; y < bottom; ++y)
      std::memcpy(raw + static_cast<std::size_t>(y) * row_bytes,
                  base + static_cast<std::ptrdiff_t>(y) * pitch, row_bytes);
    shown(w, c, top < bottom);
  }

  // The kept picture itself, as 0x00RRGGBB.
  Store open_store(Window& w, int width, int height) override {
    Captured& c = last[&w];
    const bool same = c.frame.width == width && c.frame.height == height && c.format.bits == 32 &&
                      c.format.rmask == kFormatXRGB.rmask && c.format.gmask == kFormatXRGB.gmask &&
                      c.format.bmask == kFormatXRGB.bmask;
    if (!same) {
      c.frame.width = width;
      c.frame.height = height;
      c.format = kFormatXRGB;
      c.raw.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
      c.store_holds = false;
      c.converted = false;
    }
    return Store{c.raw.data(), width, c.store_holds};
  }

  void present_store(Window& w, const RowBand& changed) override {
    Captured& c = last[&w];
    c.store_holds = true;
    shown(w, c, !changed.empty());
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
    LineVector<std::uint32_t> raw;  // the presented rows, packed
    PixelFormat format{};
    bool converted = false;
    bool store_holds = false;  // raw is a store (0x00RRGGBB) that was presented
  };
  std::map<HWND, Captured> last;

  // A picture of `w` was presented into `c`; `changed` when any of its rows differ.
  void shown(Window& w, Captured& c, bool changed) {
    c.frame.hwnd = &w;
    c.frame.time = platform::clock::now_ms();
    c.frame.fullscreen = w.fullscreen;
    if (changed) c.converted = false;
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

  const headless::Frame& look(Captured& c) {
    if (c.converted) return c.frame;
    headless::Frame& f = c.frame;
    f.xrgb.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
    const int bytes = c.format.bits / 8;
    const XrgbConverter& xrgb = converter_for(c.format);
    const auto* in = reinterpret_cast<const std::uint8_t*>(c.raw.data());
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

void present_store(HWND hwnd, const RowBand& changed) {
  Window* w = live(hwnd);
  if (!w || w->is_child()) return;
  ++w->presents;
  backend().present_store(*w, changed);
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
constexpr std::uint32_t widen(std::uint32_t v, int bits) {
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

XrgbConverter::XrgbConverter(const PixelFormat& f, Vectors vectors) {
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
#if defined(__x86_64__) && defined(__GNUC__)
  const bool vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                    __builtin_cpu_supports("avx512vbmi");
  if (vbmi && vectors >= Vectors::avx512vbmi)
    vectors_ = Vectors::avx512vbmi;
  else if (__builtin_cpu_supports("avx2") && vectors >= Vectors::avx2)
    vectors_ = Vectors::avx2;
#endif
}

namespace {

// Eight pixels at a time in the compiler's vectors, where the processor lacks AVX2 and for the
// eights left over from the sixteens.
typedef std::uint16_t Pixels16 __attribute__((vector_size(16)));
typedef std::uint32_t Pixels32 __attribute__((vector_size(32)));
constexpr int kLane = 8;

// The whole eights of a row of 5:6:5 (green bits 6) or 5:5:5 (5), widened to 0x00RRGGBB, each
// field by repeating its top bits as `widen` does: the fields are put in place, then each
// field's top bits shifted down into the bits below it. Each pixel goes `kRepeat` (1 or 2) times
// across into `kRows` rows `stride` pixels apart; `kept`, unless null, takes the pixels in the
// same pass. Returns the pixels done.
template <int kGreenBits, int kRepeat, int kRows>
[[gnu::always_inline]] inline int convert_lanes(const std::uint8_t* p, std::uint16_t* kept,
                                                std::uint32_t* out, int count,
                                                std::ptrdiff_t stride) {
  int i = 0;
  for (; i + kLane <= count; i += kLane) {
    Pixels16 now;
    std::memcpy(&now, p + 2 * i, sizeof now);
    if (kept) std::memcpy(kept + i, &now, sizeof now);
    const Pixels32 v = __builtin_convertvector(now, Pixels32);
    Pixels32 x;
    if constexpr (kGreenBits == 6) {
      x = (v & 0xF800) << 8 | (v & 0x07E0) << 5 | (v & 0x001F) << 3;
      x |= ((x >> 5) & 0x070007) | ((x >> 6) & 0x000300);
    } else {
      x = (v & 0x7C00) << 9 | (v & 0x03E0) << 6 | (v & 0x001F) << 3;
      x |= (x >> 5) & 0x070707;
    }
    std::uint32_t* to = out + static_cast<std::ptrdiff_t>(i) * kRepeat;
    if constexpr (kRepeat == 1) {
      for (int q = 0; q < kRows; ++q) std::memcpy(to + q * stride, &x, sizeof x);
    } else {
      const Pixels32 lo = __builtin_shufflevector(x, x, 0, 0, 1, 1, 2, 2, 3, 3);
      const Pixels32 hi = __builtin_shufflevector(x, x, 4, 4, 5, 5, 6, 6, 7, 7);
      for (int q = 0; q < kRows; ++q) {
        std::memcpy(to + q * stride, &lo, sizeof lo);
        std::memcpy(to + q * stride + kLane, &hi, sizeof hi);
      }
    }
  }
  return i;
}

#if defined(__x86_64__) && defined(__GNUC__)
// convert_lanes sixteen pixels at a time with AVX2, each field widened by one multiply of its
// 16-bit lanes: a field of n bits at the top of a lane times 2^n + 1 repeats its bits below it
// (r * 33 = r << 5 | r for 5 bits), and the high half of the product keeps the top eight.
template <int kGreenBits, int kRepeat, int kRows>
[[gnu::target("avx2")]] int convert_lanes_avx2(const std::uint8_t* p, std::uint16_t* kept,
                                               std::uint32_t* out, int count,
                                               std::ptrdiff_t stride) {
  int i = 0;
  for (; i + 2 * kLane <= count; i += 2 * kLane) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2 * i));
    if (kept) _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + i), v);
    // Pixels 0-3 and 8-11 in the low halves of the two 128-bit lanes, 4-7 and 12-15 in the high:
    // the lane-wise interleaves below then give pixels 0-7 and 8-15 in order.
    v = _mm256_permute4x64_epi64(v, 0xD8);
    __m256i r, g;
    if constexpr (kGreenBits == 6) {
      r = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(short(0xF800))),
                             _mm256_set1_epi16(short(33 << 3)));
      g = _mm256_mulhi_epu16(
          _mm256_and_si256(_mm256_slli_epi16(v, 5), _mm256_set1_epi16(short(0xFC00))),
          _mm256_set1_epi16(short(65 << 2)));
    } else {
      r = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(short(0x7C00))),
                             _mm256_set1_epi16(short(33 << 4)));
      g = _mm256_mulhi_epu16(
          _mm256_and_si256(_mm256_slli_epi16(v, 6), _mm256_set1_epi16(short(0xF800))),
          _mm256_set1_epi16(short(33 << 3)));
    }
    const __m256i b =
        _mm256_mulhi_epu16(_mm256_slli_epi16(v, 11), _mm256_set1_epi16(short(33 << 3)));
    const __m256i gb = _mm256_or_si256(_mm256_slli_epi16(g, 8), b);
    const __m256i x[2] = {_mm256_unpacklo_epi16(gb, r), _mm256_unpackhi_epi16(gb, r)};
    for (int h = 0; h < 2; ++h) {
      std::uint32_t* to = out + static_cast<std::ptrdiff_t>(i + h * kLane) * kRepeat;
      if constexpr (kRepeat == 1) {
        for (int q = 0; q < kRows; ++q)
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + q * stride), x[h]);
      } else {
        const __m256i lo =
            _mm256_permutevar8x32_epi32(x[h], _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
        const __m256i hi =
            _mm256_permutevar8x32_epi32(x[h], _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7));
        for (int q = 0; q < kRows; ++q) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + q * stride), lo);
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + q * stride + kLane), hi);
        }
      }
    }
  }
  return i;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// GCC's AVX-512 intrinsics start some results from a vector initialised from itself, which its
// flow analysis takes for a read of an unset value.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define VZ_VBMI [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi"), gnu::always_inline]] inline

// Every 6-bit index's field widened to 8 bits: of its low five bits (`kBits` 5), or all six.
template <int kBits>
constexpr std::array<std::uint8_t, 64> kWidened = [] {
  std::array<std::uint8_t, 64> t{};
  for (std::uint32_t i = 0; i < 64; ++i)
    t[i] = static_cast<std::uint8_t>(widen(i & ((1u << kBits) - 1), kBits));
  return t;
}();

// Sixteen pixels, each zero-extended into a dword, widened to 0x00RRGGBB: one multishift puts
// into each byte the eight bits of its pixel from its field's lowest bit on (blue at bit 0, green
// at 5, red at 11 or 10), and that byte's low six bits look up the field widened.
template <int kGreenBits>
VZ_VBMI __m512i widen_vbmi(__m512i words) {
  constexpr std::uint64_t kRed = kGreenBits == 6 ? 11 : 10;
  constexpr std::uint64_t kDword = 0 | 5 << 8 | kRed << 16;
  const __m512i fields = _mm512_set1_epi64(std::int64_t(kDword | (kDword + 0x202020) << 32));
  const __m512i bytes = _mm512_multishift_epi64_epi8(fields, words);
  const __m512i five = _mm512_loadu_si512(kWidened<5>.data());
  if constexpr (kGreenBits == 5)
    return _mm512_maskz_permutexvar_epi8(0x7777777777777777, bytes, five);
  const __m512i rb = _mm512_maskz_permutexvar_epi8(0x5555555555555555, bytes, five);
  return _mm512_mask_permutexvar_epi8(rb, 0x2222222222222222, bytes,
                                      _mm512_loadu_si512(kWidened<6>.data()));
}

// The first `count` of the 32 pixels in `v` (all of them when kWhole) converted as
// convert_lanes does.
template <int kGreenBits, int kRepeat, int kRows, bool kWhole>
VZ_VBMI void put_block_vbmi(__m512i v, std::uint32_t* out, int count, std::ptrdiff_t stride) {
  for (int h = 0; h < 2; ++h) {
    const __m512i x = widen_vbmi<kGreenBits>(
        _mm512_cvtepu16_epi32(h ? _mm512_extracti64x4_epi64(v, 1) : _mm512_castsi512_si256(v)));
    // Pixels 16h .. 16h + 15, each written kRepeat times: kRepeat times 16 dwords.
    for (int k = 0; k < kRepeat; ++k) {
      const int at = (h * kRepeat + k) * 16, left = count * kRepeat - at;
      if (!kWhole && left <= 0) return;
      __m512i y = x;
      if constexpr (kRepeat == 2)
        y = _mm512_permutexvar_epi32(
            k ? _mm512_setr_epi32(8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15)
              : _mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7),
            x);
      const __mmask16 m = kWhole || left >= 16 ? 0xFFFF : __mmask16((1u << left) - 1);
      for (int q = 0; q < kRows; ++q) {
        if constexpr (kWhole)
          _mm512_storeu_si512(out + at + q * stride, y);
        else
          _mm512_mask_storeu_epi32(out + at + q * stride, m, y);
      }
    }
  }
}

// The 32 pixels `v` (the first `count` unless kWhole) kept, unless `kept` is null, and converted.
template <int kGreenBits, int kRepeat, int kRows, bool kWhole>
VZ_VBMI void keep_block_vbmi(__m512i v, std::uint16_t* kept, std::uint32_t* out, int count,
                             std::ptrdiff_t stride) {
  if (kept) {
    if constexpr (kWhole)
      _mm512_storeu_si512(kept, v);
    else
      _mm512_mask_storeu_epi16(kept, __mmask32((1u << count) - 1), v);
  }
  put_block_vbmi<kGreenBits, kRepeat, kRows, kWhole>(v, out, count, stride);
}

// The last `count` (under 32) pixels of a row from `p`, kept and converted; with kCompare only
// when any differs from `kept`. Whether they were.
template <int kGreenBits, int kRepeat, int kRows, bool kCompare>
VZ_VBMI bool tail_vbmi(const std::uint8_t* p, std::uint16_t* kept, std::uint32_t* out, int count,
                       std::ptrdiff_t stride) {
  const __mmask32 in = __mmask32((1u << count) - 1);
  const __m512i v = _mm512_maskz_loadu_epi16(in, p);
  if (kCompare && !_mm512_cmpneq_epi16_mask(v, _mm512_maskz_loadu_epi16(in, kept))) return false;
  keep_block_vbmi<kGreenBits, kRepeat, kRows, false>(v, kept, out, count, stride);
  return true;
}

// convert_lanes for the whole row with AVX-512 VBMI, 32 pixels at a time and the rest under a
// mask.
template <int kGreenBits, int kRepeat, int kRows>
VZ_VBMI void row_vbmi(const std::uint8_t* p, std::uint16_t* kept, std::uint32_t* out, int count,
                      std::ptrdiff_t stride) {
  int i = 0;
  for (; i + 32 <= count; i += 32)
    keep_block_vbmi<kGreenBits, kRepeat, kRows, true>(
        _mm512_loadu_si512(p + 2 * i), kept ? kept + i : nullptr,
        out + static_cast<std::ptrdiff_t>(i) * kRepeat, 32, stride);
  if (i < count)
    tail_vbmi<kGreenBits, kRepeat, kRows, false>(p + 2 * i, kept ? kept + i : nullptr,
                                                 out + static_cast<std::ptrdiff_t>(i) * kRepeat,
                                                 count - i, stride);
}

// row_vbmi of only the 32s that differ from `kept`, compared 64 pixels at a time (most rows of
// most frames are as they were). Whether any did.
template <int kGreenBits, int kRepeat, int kRows>
VZ_VBMI bool changed_row_vbmi(const std::uint8_t* p, std::uint16_t* kept, std::uint32_t* out,
                              int count, std::ptrdiff_t stride) {
  bool any = false;
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i a = _mm512_loadu_si512(p + 2 * i), b = _mm512_loadu_si512(p + 2 * i + 64);
    const __mmask32 da = _mm512_cmpneq_epi16_mask(a, _mm512_loadu_si512(kept + i));
    const __mmask32 db = _mm512_cmpneq_epi16_mask(b, _mm512_loadu_si512(kept + i + 32));
    if (!(da | db)) continue;
    any = true;
    if (da)
      keep_block_vbmi<kGreenBits, kRepeat, kRows, true>(a, kept + i, out + i * kRepeat, 32, stride);
    if (db)
      keep_block_vbmi<kGreenBits, kRepeat, kRows, true>(b, kept + i + 32, out + (i + 32) * kRepeat,
                                                        32, stride);
  }
  if (i + 32 <= count) {
    const __m512i a = _mm512_loadu_si512(p + 2 * i);
    if (_mm512_cmpneq_epi16_mask(a, _mm512_loadu_si512(kept + i))) {
      keep_block_vbmi<kGreenBits, kRepeat, kRows, true>(a, kept + i, out + i * kRepeat, 32, stride);
      any = true;
    }
    i += 32;
  }
  if (i < count)
    any |= tail_vbmi<kGreenBits, kRepeat, kRows, true>(
        p + 2 * i, kept + i, out + static_cast<std::ptrdiff_t>(i) * kRepeat, count - i, stride);
  return any;
}

// Rows of the screen's two formats with AVX-512 VBMI: `n` rows whole (kCompare false) or of only
// what changed, each row one or (widened) two rows of two pixels each. The first row that
// changed and one past the last.
template <int kGreenBits, int kRepeat, int kRows, bool kCompare>
[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi")]] XrgbConverter::Changed rows_vbmi(
    const std::uint8_t* p, std::ptrdiff_t pitch, std::uint16_t* kept, std::ptrdiff_t kept_step,
    std::uint32_t* out, std::ptrdiff_t out_step, int count, int n, std::ptrdiff_t stride) {
  XrgbConverter::Changed changed{n, 0};
  for (int r = 0; r < n; ++r, p += pitch, out += out_step) {
    std::uint16_t* k = kept ? kept + r * kept_step : nullptr;
    if constexpr (kCompare) {
      if (!changed_row_vbmi<kGreenBits, kRepeat, kRows>(p, k, out, count, stride)) continue;
    } else {
      row_vbmi<kGreenBits, kRepeat, kRows>(p, k, out, count, stride);
    }
    changed.first = std::min(changed.first, r), changed.end = r + 1;
  }
  if (changed.end == 0) changed.first = 0;
  return changed;
}

// rows_vbmi for a converter's format, repeat and rows.
template <bool kCompare>
XrgbConverter::Changed screen_rows_vbmi(int green_bits, int repeat, int rows, const std::uint8_t* p,
                                        std::ptrdiff_t pitch, std::uint16_t* kept,
                                        std::ptrdiff_t kept_step, std::uint32_t* out,
                                        std::ptrdiff_t out_step, int count, int n,
                                        std::ptrdiff_t stride) {
  auto pick = [&]<int kGreenBits>() {
    if (repeat == 1)
      return rows_vbmi<kGreenBits, 1, 1, kCompare>(p, pitch, kept, kept_step, out, out_step, count,
                                                   n, stride);
    if (rows == 1)
      return rows_vbmi<kGreenBits, 2, 1, kCompare>(p, pitch, kept, kept_step, out, out_step, count,
                                                   n, stride);
    return rows_vbmi<kGreenBits, 2, 2, kCompare>(p, pitch, kept, kept_step, out, out_step, count, n,
                                                 stride);
  };
  return green_bits == 6 ? pick.template operator()<6>() : pick.template operator()<5>();
}
#undef VZ_VBMI
#pragma GCC diagnostic pop
#endif

// Picks convert_lanes for the screen's two formats: one row, or (widened) two rows of two
// pixels each; with AVX2 when the converter may use it.
template <int kRepeat, int kRows>
int convert_screen_lanes(Vectors vectors, int green_bits, const std::uint8_t* p,
                         std::uint16_t* kept, std::uint32_t* out, int count,
                         std::ptrdiff_t stride) {
  int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (vectors == Vectors::avx2)
    i = green_bits == 6 ? convert_lanes_avx2<6, kRepeat, kRows>(p, kept, out, count, stride)
                        : convert_lanes_avx2<5, kRepeat, kRows>(p, kept, out, count, stride);
#endif
  return i + (green_bits == 6
                  ? convert_lanes<6, kRepeat, kRows>(p + 2 * i, kept ? kept + i : nullptr,
                                                     out + static_cast<std::ptrdiff_t>(i) * kRepeat,
                                                     count - i, stride)
                  : convert_lanes<5, kRepeat, kRows>(p + 2 * i, kept ? kept + i : nullptr,
                                                     out + static_cast<std::ptrdiff_t>(i) * kRepeat,
                                                     count - i, stride));
}

}  // namespace

void XrgbConverter::convert16(const void* src, std::uint16_t* kept, std::uint32_t* out, int count,
                              int repeat, int rows, std::ptrdiff_t stride) const {
  const auto* p = static_cast<const std::uint8_t*>(src);
#if defined(__x86_64__) && defined(__GNUC__)
  if (vectors_ == Vectors::avx512vbmi && screen_lanes(repeat, rows)) {
    screen_rows_vbmi<false>(green_bits_, repeat, rows, p, 0, kept, 0, out, 0, count, 1, stride);
    return;
  }
#endif
  int i = 0;
  if (green_bits_ && repeat == 1 && rows == 1)
    i = convert_screen_lanes<1, 1>(vectors_, green_bits_, p, kept, out, count, stride);
  else if (green_bits_ && repeat == 2 && rows == 1)
    i = convert_screen_lanes<2, 1>(vectors_, green_bits_, p, kept, out, count, stride);
  else if (green_bits_ && repeat == 2 && rows == 2)
    i = convert_screen_lanes<2, 2>(vectors_, green_bits_, p, kept, out, count, stride);
  for (; i < count; ++i) {
    std::uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    if (kept) kept[i] = v;
    const std::uint32_t x = (*this)(v);
    for (int q = 0; q < rows; ++q)
      std::fill_n(out + q * stride + static_cast<std::ptrdiff_t>(i) * repeat, repeat, x);
  }
}

void XrgbConverter::row16(const void* src, std::uint32_t* out, int count, int repeat) const {
  convert16(src, nullptr, out, count, repeat, 1, 0);
}

bool XrgbConverter::row16_changed(const void* src, std::uint16_t* kept, std::uint32_t* out,
                                  int count, int repeat, int rows, std::ptrdiff_t stride) const {
  return rows16_changed(src, 0, kept, 0, out, 0, count, 1, repeat, rows, stride).end > 0;
}

XrgbConverter::Changed XrgbConverter::rows16_changed(const void* src, std::ptrdiff_t pitch,
                                                     std::uint16_t* kept, std::ptrdiff_t kept_step,
                                                     std::uint32_t* out, std::ptrdiff_t out_step,
                                                     int count, int n, int repeat, int rows,
                                                     std::ptrdiff_t stride) const {
  const auto* p = static_cast<const std::uint8_t*>(src);
#if defined(__x86_64__) && defined(__GNUC__)
  if (vectors_ == Vectors::avx512vbmi && screen_lanes(repeat, rows))
    return screen_rows_vbmi<true>(green_bits_, repeat, rows, p, pitch, kept, kept_step, out,
                                  out_step, count, n, stride);
#endif
  Changed changed{n, 0};
  for (int r = 0; r < n; ++r)
    if (span16_changed(p + r * pitch, kept + r * kept_step, out + r * out_step, count, repeat, rows,
                       stride))
      changed.first = std::min(changed.first, r), changed.end = r + 1;
  if (changed.end == 0) changed.first = 0;
  return changed;
}

bool XrgbConverter::span16_changed(const std::uint8_t* p, std::uint16_t* kept, std::uint32_t* out,
                                   int count, int repeat, int rows, std::ptrdiff_t stride) const {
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
  // The span from the first pixel that differs to the last, found from both ends (a row that
  // changed everywhere differs at once), then converted and kept whole in one pass.
  int first = 0, last = count;
  while (first + 8 <= count && same8(first)) first += 8;
  while (same1(first)) ++first;
  while (last - 8 > first && same8(last - 8)) last -= 8;
  while (same1(last - 1)) --last;
  convert16(p + 2 * first, kept + first, out + static_cast<std::ptrdiff_t>(first) * repeat,
            last - first, repeat, rows, stride);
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
