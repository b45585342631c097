// The sprite-driver frame pass over a fight-like scene: two 100x150 fighters with their shadows,
// three planes of 20 background blocks of 64x64 (60 blocks), the floor and 20 effect sprites, every
// shape already decoded, the fighters walking 3 px a frame to and fro under a still camera (and,
// scrolling, the planes sliding a pixel a frame as well); and over a screen of text as the front
// end draws it (4-bit sprites in rows over the cleared surface, crawling); each against memcpy of the 320x240
// 16-bit surface in the same run. The pass counter "pixels" is the number of surface pixels the
// primitives cover; "ns_per_pixel" is the pass's time over them and "vs_memcpy" its time over the
// copy's; "hidden" counts the primitives left out under the opaque planes drawn over them, and
// "from_backdrop" is 1 when the last frame started from the planes kept from the frames before.
// Frames and copies take turns in short stretches, each timed on the thread's own processor clock,
// so that neither the other programs on the machine nor its speed drifting weigh on one more than
// the other. The cold run fills the caches with other memory before each frame and each copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "host/machine/machine.h"
#include "tests/host/render/scene.h"

namespace {

using namespace vz;
using namespace vz::render;

constexpr size_t kFrameBytes = 320 * 240 * 2;

void BM_Surface_memcpy(benchmark::State& state) {
  std::vector<uint8_t> src(kFrameBytes, 0x5A), dst(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kFrameBytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_Surface_memcpy);

// Seconds the thread has run.
double thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void copy_surface(const std::vector<uint8_t>& src, std::vector<uint8_t>& dst) {
  std::memcpy(dst.data(), src.data(), kFrameBytes);
  benchmark::DoNotOptimize(dst.data());
  benchmark::ClobberMemory();
}

// Surface pixels covered by the list's primitives (clipped).
int64_t covered_pixels() {
  int64_t n = 0;
  for (int i = kDisplaySlots - 1; i >= kDisplaySlots - SpriteCount; --i) {
    const Slot& s = PCDisplayList[i];
    int x, y, w, h;
    if (s.kind == Slot::kSprite) {
      x = s.sprite.x, y = s.sprite.y;
      bool scaled = !(s.sprite.attribute & kAttrUnscaled) && (s.sprite.attribute & kAttr8Bit);
      w = scaled ? (s.sprite.w * s.sprite.scalex) >> 12 : s.sprite.w;
      h = scaled ? (s.sprite.h * s.sprite.scaley) >> 12 : s.sprite.h;
    } else if (s.kind == Slot::kBox) {
      x = s.box.x, y = s.box.y, w = s.box.w, h = s.box.h;
    } else {
      continue;
    }
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, 320),
        y1 = std::min(y + h, 240);
    if (x1 > x0 && y1 > y0) n += int64_t(x1 - x0) * (y1 - y0);
  }
  return n;
}

// Runs the scene's frames against copies of the surface and sets the counters. Warm, a turn is
// kFrames frames then kCopies copies (about as long); `cold`, a frame and a copy, the caches
// filled with other memory before each, as the game's own work fills them between two frames of
// the program. `step`, when given, moves the scene before each frame, untimed.
void measure(benchmark::State& state, test::Scene& sc, bool cold,
             const std::function<void()>& step = {}) {
  sc.frame();  // decodes every shape once
  const int64_t pixels = covered_pixels();
  const int64_t prims = SpriteCount;
  std::vector<uint8_t> src(kFrameBytes, 0x5A), dst(kFrameBytes), other;
  if (cold) other.resize(16u << 20);
  auto evict = [&] {
    for (size_t i = 0; i < other.size(); i += 64) other[i] = uint8_t(other[i] + 1);
    benchmark::ClobberMemory();
  };
  const int frames = cold ? 1 : 4, copies = cold ? 1 : 64;
  double framing = 0, copying = 0;
  for (auto _ : state) {
    double t0 = 0;
    for (int i = 0; i < frames; ++i) {
      if (step) step();
      evict();
      t0 -= thread_seconds();
      sc.frame();
      benchmark::DoNotOptimize(sc.px());
      benchmark::ClobberMemory();
      t0 += thread_seconds();
    }
    framing += t0;
    double t1 = 0;
    if (cold) {
      evict();
      t1 -= thread_seconds();
      copy_surface(src, dst);
      t1 += thread_seconds();
    } else {
      t1 -= thread_seconds();
      for (int i = 0; i < copies; ++i) copy_surface(src, dst);
      t1 += thread_seconds();
    }
    copying += t1;
  }
  const double each = framing / double(state.iterations() * frames);
  const double copy = copying / double(state.iterations() * copies);
  state.counters["vs_memcpy"] = each / copy;
  state.counters["ns_per_pixel"] = each * 1e9 / double(pixels);
  state.counters["pixels"] = double(pixels);
  state.counters["primitives"] = double(prims);
  state.counters["hidden"] = double(HiddenSlots());
  state.counters["from_backdrop"] = double(LastBackdropUse() == BackdropUse::used);
  state.SetBytesProcessed(int64_t(state.iterations() * frames * kFrameBytes));
}

void fight_scene(benchmark::State& state, bool cold, bool scrolling) {
  machine_boot();
  test::Scene sc;
  if (!sc.open(16)) {
    state.SkipWithError("no memory context");
    return;
  }
  using test::scene_art;
  std::vector<u32> planes[3];
  for (int layer = 0; layer < 3; ++layer)
    for (int i = 0; i < 20; ++i) {
      u32 block =
          0x80000000u | 31u << 24 | u32(layer % 2) << 16 | u32(layer * 16) << 8 | u32(layer * 8);
      u32 o = sc.new_obj(block, 64, 64, (i % 5) * 64 + layer * 7 - 10, (i / 5) * 64 - 16);
      planes[layer].push_back(o);
    }
  u32 p1 = sc.new_obj(tools::codec::image_ref(scene_art().rle, 0, 1), 100, 150, 50, 60);
  u32 p2 = sc.new_obj(tools::codec::image_ref(scene_art().rle, 0, 1), 100, 150, 170, 60);
  obj(p2).oid = 2, obj(p2).oflags = kFlipX;
  for (u32 f : {p1, p2}) obj(f).oflags2 |= kShadow;
  std::vector<u32> effects;
  for (int i = 0; i < 20; ++i) {
    u32 e = sc.new_obj(tools::codec::image_ref(scene_art().rle, 1, 1), 40, 30, (i * 37) % 280,
                       (i * 53) % 200);
    obj(e).oshape = 0x10000 | 999;  // one effect frame, shared
    effects.push_back(e);
  }
  sc.set32(&GameCells::p1_obj, i32(p1));
  sc.set32(&GameCells::p2_obj, i32(p2));
  sc.set16(&GameCells::f_shadows, 1);
  sc.set16(&GameCells::ground_y, 210);
  sc.set16(&GameCells::f_auto_erase, 1);
  sc.floor_at(37, 1 << 16);
  skew_dx.set(-(5 << 16));
  sc.set({{sc.plane(planes[0]), sc.zero_x()},
          {sc.plane(planes[1]), sc.zero_x()},
          {sc.plane(planes[2]), sc.zero_x()},
          {kDlistMarker, 0},
          {kDlistMarker, 1},
          {sc.plane({p1, p2}), sc.zero_x()},
          {sc.plane(effects), sc.zero_x()}});
  // Ten frames one way, ten back.
  int frame = 0;
  auto step = [&] {
    const int dir = (frame++ / 10) % 2 ? -1 : 1;
    for (u32 f : {p1, p2}) obj(f).oxval += (3 * dir) << 16;
    if (scrolling)
      for (const std::vector<u32>& plane : planes)
        for (u32 o : plane) obj(o).oxval += dir << 16;
  };
  measure(state, sc, cold, step);
  sc.close();
}

// A screen of text: 14 rows of ten 32x16 4-bit sprites (one figure of the text bank, every
// second one mirrored) over the cleared surface, as the front end's menus and texts are drawn,
// crawling a row a frame as the story text does (a still screen is kept whole and only copied).
void BM_SpriteDriver_text_screen(benchmark::State& state) {
  machine_boot();
  test::Scene sc;
  if (!sc.open(16)) {
    state.SkipWithError("no memory context");
    return;
  }
  std::vector<u32> glyphs;
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < 10; ++col) {
      u32 g = sc.new_obj(tools::codec::image_ref(test::scene_art().text, 0, 30), 32, 16,
                         col * 32 + 3, row * 16 + 4);
      obj(g).oshape = 77;  // one figure, shared
      if ((row + col) % 2) obj(g).oflags = kFlipX;
      glyphs.push_back(g);
    }
  sc.set16(&GameCells::f_auto_erase, 1);
  sc.set({{sc.plane(glyphs), sc.zero_x()}});
  // Eight rows up, eight down.
  int frame = 0;
  auto step = [&] {
    const int dir = (frame++ / 8) % 2 ? 1 : -1;
    for (u32 g : glyphs) obj(g).oyval += dir << 16;
  };
  measure(state, sc, false, step);
  sc.close();
}
BENCHMARK(BM_SpriteDriver_text_screen);

void BM_SpriteDriver_fight_scene(benchmark::State& state) { fight_scene(state, false, false); }
void BM_SpriteDriver_fight_scene_scrolling(benchmark::State& state) {
  fight_scene(state, false, true);
}
void BM_SpriteDriver_fight_scene_cold(benchmark::State& state) { fight_scene(state, true, false); }
BENCHMARK(BM_SpriteDriver_fight_scene);
BENCHMARK(BM_SpriteDriver_fight_scene_scrolling);
BENCHMARK(BM_SpriteDriver_fight_scene_cold);

}  // namespace
