// Decode throughput of the three image codecs against memcpy of the same decoded bytes, over a
// bank of fighter-like frames decoded one by one into a staging buffer as the image cache does.
// After the run the ratio of each codec to memcpy is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/data/codec.h"
#include "tools/codec/bank.h"
#include "tools/codec/synth.h"

namespace {

using namespace vz::tools::codec;

struct Frames {
  std::vector<Image> images;
  size_t texels = 0;
  size_t largest = 0;
};

// 48 frames of 48-160 x 64-200 texels (heights even so that bq holds them), mostly figures on a
// transparent ground with a few opaque and noisy ones, like a fighter's art bank.
const Frames& frames() {
  static const Frames f = [] {
    Frames out;
    Rng rng(2024);
    for (int i = 0; i < 48; ++i) {
      const uint32_t w = 48 + rng.below(113), h = (64 + rng.below(137)) & ~1u;
      const Content c = i % 16 == 15 ? Content::noise
                        : i % 8 == 7 ? Content::bands
                                     : Content::sprite;
      out.images.push_back(synth_image(c, w, h, rng));
      out.texels += out.images.back().texels.size();
      out.largest = std::max(out.largest, out.images.back().texels.size());
    }
    return out;
  }();
  return f;
}

const Bank& bank(Codec codec) {
  static std::map<Codec, Bank> banks;
  auto it = banks.find(codec);
  if (it == banks.end()) it = banks.emplace(codec, build_bank(codec, frames().images)).first;
  return it->second;
}

void BM_Memcpy(benchmark::State& state) {
  const Frames& f = frames();
  std::vector<uint8_t> dest(f.largest);
  for (auto _ : state) {
    for (const Image& im : f.images) {
      std::memcpy(dest.data(), im.texels.data(), im.texels.size());
      benchmark::DoNotOptimize(dest.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.texels));
}

template <Codec codec>
void BM_Decode(benchmark::State& state) {
  const Frames& f = frames();
  const Bank& b = bank(codec);
  const vz::data::Bytes bytes(b.bytes);
  const vz::data::Bytes header = bytes.subspan(b.header_offset);
  std::vector<uint8_t> dest(f.largest);
  for (auto _ : state) {
    for (size_t i = 0; i < f.images.size(); ++i) {
      const vz::data::Bytes data = bytes.subspan(b.image_offsets[i]);
      const uint32_t dims = f.images[i].dims();
      vz::data::DecodeResult r;
      if constexpr (codec == Codec::rle) r = vz::data::RLEDecode(header, data, dims, dest);
      if constexpr (codec == Codec::huffman) r = vz::data::HuffmanDecode(header, data, dims, dest);
      if constexpr (codec == Codec::bq) r = vz::data::BQDecode(header, data, dims, dest);
      if (r != vz::data::DecodeResult::ok) {
        state.SkipWithError(vz::data::decode_message(r));
        return;
      }
      benchmark::DoNotOptimize(dest.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.texels));
  state.counters["compressed_per_texel"] = double(b.bytes.size()) / double(f.texels);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Decode<Codec::rle>)->Name("BM_DecodeRle");
BENCHMARK(BM_Decode<Codec::huffman>)->Name("BM_DecodeHuffman");
BENCHMARK(BM_Decode<Codec::bq>)->Name("BM_DecodeBq");

// Console output as usual, plus each decoder's throughput as a fraction of memcpy's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions, the median stands for the benchmark.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end() && !r.error_occurred) rate_[r.run_name.function_name] = it->second;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = rate_.find("BM_Memcpy");
    if (base == rate_.end() || base->second <= 0) return;
    for (const auto& [name, rate] : rate_) {
      if (name == "BM_Memcpy") continue;
      std::printf("%-20s %8.1f MB/s  %.3f of memcpy (%.1f MB/s)\n", name.c_str(), rate / 1e6,
                  rate / base->second, base->second / 1e6);
    }
  }

 private:
  std::map<std::string, double> rate_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
