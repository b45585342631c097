// The game-state hash taken every frame: the static image's bytes hashed, against a memcpy of
// the same bytes in the same run (compare bytes_per_second; `vs_memcpy` is the hash's time over
// the copy's, measured alongside). The whole hash adds the heaps' live parts and the registers:
// the Fight benchmarks take it inside a round, with the fighters', arena's and effects' heaps
// loaded, as it is taken every frame of a fight.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/recording.h"
#include "app/replay.h"
#include "host/machine/hash.h"
#include "host/machine/image.h"
#include "host/machine/machine.h"
#include "host/machine/memory.h"

namespace {

using vz::u32;
using vz::u8;

// Boots the machine before the image's end is read. Google Benchmark may enter a benchmark
// function several times while it settles on an iteration count, so the boot runs again on each
// entry.
std::size_t image_bytes() {
  vz::machine_boot();
  return vz::image_end() - vz::kMemBase;
}

// Seconds per memcpy of the image's bytes, from many copies.
double memcpy_seconds(std::size_t bytes) {
  // Allocated and zero-filled before the clock starts, so neither the allocation nor the first
  // touch of its pages is charged to the copies.
  std::vector<u8> dst(bytes);
  const u8* src = vz::mem.at(vz::kMemBase, static_cast<u32>(bytes));
  constexpr int kRounds = 2000;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(dst.data(), src, bytes);
    // Nothing reads the copy, so without this pair the compiler could drop the memcpy or merge the
    // rounds.
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRounds;
}

void BM_StaticImage_memcpy(benchmark::State& state) {
  std::size_t bytes = image_bytes();
  std::vector<u8> dst(bytes);
  const u8* src = vz::mem.at(vz::kMemBase, static_cast<u32>(bytes));
  for (auto _ : state) {
    std::memcpy(dst.data(), src, bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["image_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StaticImage_memcpy);

void BM_StaticImage_hash(benchmark::State& state) {
  std::size_t bytes = image_bytes();
  double copy = memcpy_seconds(bytes);
  // A second clock beside the library's own, because the ratio has to be computed here. The
  // iteration count divides it only after the loop has ended.
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(vz::static_image_hash());
  double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["image_bytes"] = static_cast<double>(bytes);
  // A hash of 3 ms against a copy of 1 ms gives 3.0; below 1 the hash beats the copy.
  state.counters["vs_memcpy"] = each / copy;
}
BENCHMARK(BM_StaticImage_hash);

void BM_GameMemoryHash(benchmark::State& state) {
  std::size_t bytes = image_bytes();
  for (auto _ : state) benchmark::DoNotOptimize(vz::game_memory_hash());
  // The rate is reckoned on the static image's bytes alone, so whatever else the hash takes in
  // shows as a lower rate.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_GameMemoryHash);

// Plays attract mode into a round (Start, then both players punching and walking), once.
const std::vector<std::pair<u32, u32>>& fight_loaded() {
  // The static's initialiser runs on the first call only, so both Fight benchmarks share one
  // replay and one list of ranges. They size their work from that list, not from image_bytes(),
  // and so do not boot the machine again after the replay.
  static const std::vector<std::pair<u32, u32>> ranges = [] {
    ::setenv("VZ_BACKEND", "headless", 0);
    ::setenv("VZ_DATA", VZ_DATA_DIR, 0);
    const auto dir =
        std::filesystem::temp_directory_path() / ("vz_hash_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    // Files the replay opens by relative path now resolve inside the temporary directory.
    std::filesystem::current_path(dir);
    vz::app::Recording r;
    for (u32 i = 0; i < 900; ++i) {
      // Held for four frames, 400 to 403.
      u32 p1 = (i >= 400 && i < 404) ? 0x0800u : 0;
      // From frame 421, one bit is down two frames in every 17 (425 and 426, say) and the other
      // for 40 frames in every 120 (520 to 559).
      if (i > 420) p1 |= (i % 17 < 2 ? 0x0080u : 0) | ((i / 40) % 3 == 1 ? 0x2000u : 0);
      // A period of 19 against the first player's 17 keeps the two from pressing in step.
      u32 p2 = i > 420 && i % 19 < 2 ? 0x0040u : 0;
      // Player one takes the low 16 bits and player two the high: 0x2080 and 0x0040 make
      // 0x00402080.
      r.pads.push_back(p1 | p2 << 16);
    }
    vz::app::replay(r);
    // Step back out before the directory is removed, or the process would be left in a deleted
    // one.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    // Asked for only after the replay, so the ranges describe the loaded round.
    return vz::hashed_ranges();
  }();
  return ranges;
}

// Each range is a begin and an end address, the end excluded: 0x1000 to 0x1800 adds 2048.
std::size_t total_bytes(const std::vector<std::pair<u32, u32>>& ranges) {
  std::size_t n = 0;
  for (auto [b, e] : ranges) n += e - b;
  return n;
}

// Packs the ranges end to end, so `dst` must hold total_bytes(ranges).
void copy_ranges(const std::vector<std::pair<u32, u32>>& ranges, u8* dst) {
  for (auto [b, e] : ranges) {
    std::memcpy(dst, vz::mem.at(b, e - b), e - b);
    dst += e - b;
  }
}

void BM_Fight_memcpy(benchmark::State& state) {
  const auto& ranges = fight_loaded();
  std::vector<u8> dst(total_bytes(ranges));
  for (auto _ : state) {
    copy_ranges(ranges, dst.data());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dst.size()));
  state.counters["hashed_bytes"] = static_cast<double>(dst.size());
}
BENCHMARK(BM_Fight_memcpy);

void BM_Fight_GameMemoryHash(benchmark::State& state) {
  const auto& ranges = fight_loaded();
  std::vector<u8> dst(total_bytes(ranges));
  constexpr int kRounds = 500;
  auto t0 = std::chrono::steady_clock::now();
  // The copy is timed here over the same ranges the counter reports, since memcpy_seconds() covers
  // only one block from the memory base.
  for (int i = 0; i < kRounds; ++i) {
    copy_ranges(ranges, dst.data());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  const double copy =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRounds;
  // Restarted so that the copies above stay out of the hash's time.
  t0 = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(vz::game_memory_hash());
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dst.size()));
  state.counters["hashed_bytes"] = static_cast<double>(dst.size());
  state.counters["vs_memcpy"] = each / copy;
}
BENCHMARK(BM_Fight_GameMemoryHash);

}  // namespace
