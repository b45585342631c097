// The game-state hash taken every frame: the static image's bytes hashed, against a memcpy of
// the same bytes in the same run (compare bytes_per_second; `vs_memcpy` is the hash's time over
// the copy's, measured alongside). The whole hash adds the heaps' live parts and the registers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "source/machine/hash.h"
#include "source/machine/image.h"
#include "source/machine/machine.h"
#include "source/machine/memory.h"

namespace {

using vz::u32;
using vz::u8;

std::size_t image_bytes() {
  vz::machine_boot();
  return vz::image_end() - vz::kMemBase;
}

// Seconds per memcpy of the image's bytes, from many copies.
double memcpy_seconds(std::size_t bytes) {
  std::vector<u8> dst(bytes);
  const u8* src = vz::mem.at(vz::kMemBase, static_cast<u32>(bytes));
  constexpr int kRounds = 2000;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(dst.data(), src, bytes);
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
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(vz::static_image_hash());
  double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["image_bytes"] = static_cast<double>(bytes);
  state.counters["vs_memcpy"] = each / copy;
}
BENCHMARK(BM_StaticImage_hash);

void BM_GameMemoryHash(benchmark::State& state) {
  std::size_t bytes = image_bytes();
  for (auto _ : state) benchmark::DoNotOptimize(vz::game_memory_hash());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_GameMemoryHash);

}  // namespace
