/*
 * Compresses images block by block against one table of distinct blocks per group. bq_encode first
 * walks each group's images to count blocks and empty runs, and from those counts fixes the block
 * numbers, code classes and run field widths. It then lays out the header with its records and
 * tables, and walks the images again to write their streams. Both passes share the same walk, so
 * the second meets only blocks and runs that the first has counted.
 */
#include "tools/codec/bq.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <stdexcept>

#include "tools/codec/bit_writer.h"

namespace vz::tools::codec {
namespace {

using vz::data::BQGroupHeaderDef;
using vz::data::kBQCodeClasses;
constexpr unsigned kYSize = 2;
// Class offsets are limited to 65535, so with 17-bit classes a group can number at most 65,535 +
// 131,072 = 196,607 blocks.
constexpr unsigned kMaxClassBits = 17;
constexpr unsigned kMaxRunBits = 16;

// One block's 8 texels, first row then second, packed into a word (texel 0 in the top byte).
uint64_t block_at(const Image& image, size_t bx, size_t by) {
  uint64_t v = 0;
  for (size_t r = 0; r < 2; ++r) {
    const uint8_t* p = &image.texels[(by * kYSize + r) * image.width + bx * 4];
    for (int j = 0; j < 4; ++j) v = (v << 8) | p[j];
  }
  return v;
}

// Walks an image's blocks as the decoder does: run(n) for each run of empty blocks, vector(v)
// for each other block.
template <typename Run, typename Vec>
void walk(const Image& image, Run run, Vec vec) {
  const size_t per_row = image.width / 4, rows = image.height / kYSize;
  // Kept across block rows, so a run may continue from the end of one row into the next.
  uint64_t empty = 0;
  for (size_t by = 0; by < rows; ++by) {
    for (size_t bx = 0; bx < per_row; ++bx) {
      const uint64_t v = block_at(image, bx, by);
      if (v == 0) {
        ++empty;
        continue;
      }
      if (empty) run(empty);
      empty = 0;
      vec(v);
    }
  }
  if (empty) run(empty);
}

// Class c covers the numbers from offset[c] to offset[c] + 2^bits[c] - 1. Classes left unused keep
// 0 in both fields.
struct Classes {
  std::array<unsigned, kBQCodeClasses> bits{};
  std::array<unsigned, kBQCodeClasses> offset{};
};

// Chooses contiguous code classes over the vectors (sorted by falling count) that minimise the
// index bits. cost[c][o]: cheapest way to number vectors o.. with classes c..; the last class
// used must reach the end.
Classes choose_classes(const std::vector<uint64_t>& counts) {
  const size_t n = counts.size();
  Classes best;
  if (n == 0) return best;
  std::vector<uint64_t> prefix(n + 1, 0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + counts[i];
  constexpr uint64_t kNone = UINT64_MAX;
  // cost[c][o] and the choice that reaches it; o runs over the positions a class may start at.
  std::vector<std::map<size_t, std::pair<uint64_t, unsigned>>> cost(kBQCodeClasses + 1);
  auto solve = [&](auto& self, unsigned c, size_t o) -> uint64_t {
    // This test must come before the next one: running out of vectors exactly when the classes run
    // out is a success. Offsets are stored in 16 bits, hence the 0xFFFF limit.
    if (o >= n) return 0;
    if (c == kBQCodeClasses || o > 0xFFFF) return kNone;
    if (auto it = cost[c].find(o); it != cost[c].end()) return it->second.first;
    std::pair<uint64_t, unsigned> pick{kNone, 0};
    for (unsigned b = 0; b <= kMaxClassBits; ++b) {
      const size_t end = std::min(n, o + (size_t(1) << b));
      const uint64_t rest = self(self, c + 1, end);
      if (rest == kNone) continue;
      // Each use of a vector in this class costs b index bits; the 3-bit class selector is the
      // same for all classes and is left out. For counts 10, 1, 1, a single 2-bit class costs 12 *
      // 2 = 24, while a 0-bit class followed by a 1-bit one costs 2.
      const uint64_t total = rest + (prefix[end] - prefix[o]) * b;
      if (total < pick.first) pick = {total, b};
      if (end == n) break;  // wider classes only cost more
    }
    cost[c][o] = pick;
    return pick.first;
  };
  if (solve(solve, 0, 0) == kNone) {
    throw std::invalid_argument("bq group has more distinct blocks than its code classes hold");
  }
  size_t o = 0;
  // Replays the stored choices from offset 0; each step lands on a position that solve has already
  // visited.
  for (unsigned c = 0; c < kBQCodeClasses && o < n; ++c) {
    const unsigned b = cost[c].at(o).second;
    best.bits[c] = b;
    best.offset[c] = unsigned(o);
    o = std::min(n, o + (size_t(1) << b));
  }
  return best;
}

// Run fields: the short and the long count length that cost the fewest bits for these runs.
std::array<unsigned, 2> choose_run_bits(const std::map<uint64_t, uint64_t>& runs) {
  auto run_cost = [](uint64_t n, unsigned bits) {
    const uint64_t most = uint64_t(1) << bits;  // blocks one field can count
    // The 4 is the 3-bit empty-run code plus the bit that selects the short or long field. The
    // division rounds up: 9 blocks in 3-bit fields need two fields, 14 bits.
    return ((n + most - 1) / most) * (4 + bits);
  };
  std::array<unsigned, 2> best{0, 0};
  uint64_t best_cost = UINT64_MAX;
  for (unsigned lo = 0; lo <= kMaxRunBits; ++lo) {
    // Starting at lo keeps the second field at least as wide as the first, which the encoder
    // relies on when it picks the second for longer runs.
    for (unsigned hi = lo; hi <= kMaxRunBits; ++hi) {
      uint64_t cost = 0;
      for (const auto& [n, count] : runs) {
        cost += count * (n <= (uint64_t(1) << lo) ? 4 + lo : run_cost(n, hi));
      }
      if (cost < best_cost) {
        best_cost = cost;
        best = {lo, hi};
      }
    }
  }
  return best;
}

// Everything but the vector offset is settled in the first pass; the stream pass then only reads
// the record and the numbers.
struct Group {
  std::vector<size_t> members;
  BQGroupHeaderDef record{};
  std::map<uint64_t, uint32_t> number;  // block -> vector number
  std::vector<uint8_t> table;
};

}  // namespace

BqBank bq_encode(std::span<const Image> images, std::span<const unsigned> groups) {
  if (!groups.empty() && groups.size() != images.size()) {
    throw std::invalid_argument("bq group list does not match the images");
  }
  std::vector<Group> g;
  for (size_t i = 0; i < images.size(); ++i) {
    check_image(images[i]);
    if (images[i].height % kYSize != 0) throw std::invalid_argument("bq image height is odd");
    const unsigned k = groups.empty() ? 0 : groups[i];
    if (k >= kBqMaxGroups) throw std::invalid_argument("bq group number above 63");
    // Skipped group numbers get memberless entries, because streams name their group by its
    // position in the record array.
    if (g.size() <= k) g.resize(k + 1);
    g[k].members.push_back(i);
  }
  if (g.empty()) g.resize(1);

  for (Group& grp : g) {
    std::map<uint64_t, uint64_t> count, runs;
    // Starting at 1 gives a group of wholly transparent images one bit per texel rather than zero.
    uint8_t top = 1;
    for (size_t i : grp.members) {
      walk(
          images[i], [&](uint64_t n) { ++runs[n]; }, [&](uint64_t v) { ++count[v]; });
      for (uint8_t t : images[i].texels) top = std::max(top, t);
    }
    // The map yields blocks in value order and the sort is stable, so equally frequent blocks are
    // always numbered the same way.
    std::vector<std::pair<uint64_t, uint64_t>> order(count.begin(), count.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<uint64_t> counts;
    for (size_t v = 0; v < order.size(); ++v) {
      grp.number[order[v].first] = uint32_t(v);
      counts.push_back(order[v].second);
    }
    const Classes classes = choose_classes(counts);
    const auto run_bits = choose_run_bits(runs);
    BQGroupHeaderDef& rec = grp.record;
    rec.sBPP = uint16_t(std::bit_width(top));
    for (int c = 0; c < kBQCodeClasses; ++c) {
      rec.asCodeBits[c] = uint16_t(classes.bits[c]);
      rec.asCodeOffset[c] = uint16_t(classes.offset[c]);
    }
    rec.asRunBits[0] = uint16_t(run_bits[0]);
    rec.asRunBits[1] = uint16_t(run_bits[1]);
    // Vectors: 8 texels of sBPP bits, most significant first.
    for (const auto& [block, n] : order) {
      // Eight texels of sBPP bits fill exactly sBPP bytes, so vectors need no padding. With sBPP
      // 2, texels 1, 0, 0, 0, 0, 0, 0, 3 become the bytes 0x40, 0x03.
      uint64_t bits = 0;
      for (int j = 7; j >= 0; --j) bits = (bits << rec.sBPP) | ((block >> (8 * j)) & 0xFF);
      for (int b = rec.sBPP - 1; b >= 0; --b) grp.table.push_back(uint8_t(bits >> (8 * b)));
    }
  }

  BqBank bank;
  const size_t records = vz::data::kBQHeaderSize + vz::data::kBQGroupSize * g.size();
  bank.header.assign(records, 0);
  vz::data::store_le16(bank.header.data(), kYSize);
  vz::data::store_le16(bank.header.data() + 2, uint16_t(g.size()));
  for (size_t k = 0; k < g.size(); ++k) {
    // Offsets count bytes from the end of the records, where the first table starts. The insert
    // below may reallocate the header, so its data pointer is fetched afresh for each group.
    g[k].record.lVectorOffset = uint32_t(bank.header.size() - records);
    if (g[k].record.sBPP == 0) g[k].record.sBPP = 8;  // an unused group number
    vz::data::store_bq_group(
        bank.header.data() + vz::data::kBQHeaderSize + vz::data::kBQGroupSize * k, g[k].record);
    bank.header.insert(bank.header.end(), g[k].table.begin(), g[k].table.end());
  }

  // Sized up front because streams are made group by group but must be stored in image order.
  bank.images.resize(images.size());
  for (size_t k = 0; k < g.size(); ++k) {
    const Group& grp = g[k];
    const BQGroupHeaderDef& rec = grp.record;
    for (size_t i : grp.members) {
      BitWriter out;
      out.put(uint32_t(k), vz::data::kBQGroupBits);
      walk(
          images[i],
          [&](uint64_t n) {
            while (n > 0) {
              // The field is chosen again for each piece. With widths 1 and 3, a run of 9 sends 8
              // in the long field (stored as 7), then 1 in the short field (stored as 0).
              const unsigned z = n <= (uint64_t(1) << rec.asRunBits[0]) ? 0 : 1;
              const uint64_t most = uint64_t(1) << rec.asRunBits[z];
              const uint64_t take = std::min(n, most);
              out.put(vz::data::kBQEmptyRun, 3);
              out.put(z, 1);
              out.put(uint32_t(take - 1), rec.asRunBits[z]);
              n -= take;
            }
          },
          [&](uint64_t v) {
            const uint32_t number = grp.number.at(v);
            // The search ends because the classes cover every number in the group. If class 1
            // starts at 1 with 2 bits, number 3 is sent as class 1, index 2.
            int c = 0;
            while (!(number >= rec.asCodeOffset[c] &&
                     number - rec.asCodeOffset[c] < (uint64_t(1) << rec.asCodeBits[c]))) {
              ++c;
            }
            out.put(uint32_t(c), 3);
            out.put(number - rec.asCodeOffset[c], rec.asCodeBits[c]);
          });
      bank.images[i] = out.finish();
    }
  }
  return bank;
}

}  // namespace vz::tools::codec
