#include "tools/codec/huffman.h"

#include <algorithm>
#include <stdexcept>

#include "tools/codec/bit_writer.h"

namespace vz::tools::codec {
namespace {

constexpr unsigned kRange = 256;  // m: values and deltas are taken modulo 256
constexpr unsigned kLongestRun = kRange - 1;

// Calls symbol(s) for each delta symbol of the image, in order.
template <typename Fn>
void symbols(const Image& image, Fn fn) {
  unsigned previous = 0;
  auto value = [&](unsigned v) {
    fn((previous + kRange - v + kRange / 2) % kRange);
    previous = v;
  };
  for_each_run(image, value, [&](uint64_t n) {
    for (; n > 0;) {
      const unsigned chunk = unsigned(std::min<uint64_t>(n, kLongestRun));
      value(0);
      value(chunk);
      n -= chunk;
    }
  });
}

// Huffman code lengths of the symbols with non-zero counts, at most kHuffmanMaxLength; counts are
// flattened until the tree is shallow enough.
std::array<uint8_t, 256> code_lengths(std::array<uint64_t, 256> counts) {
  std::array<uint8_t, 256> length{};
  std::vector<unsigned> used;
  for (unsigned s = 0; s < 256; ++s) {
    if (counts[s]) used.push_back(s);
  }
  if (used.size() == 1) {
    length[used[0]] = 1;
    return length;
  }
  for (;;) {
    // Nodes: leaves 0..n-1, inner nodes after; parent links give each leaf's depth.
    struct Node {
      uint64_t weight;
      int parent;
    };
    std::vector<Node> nodes;
    for (unsigned s : used) nodes.push_back({counts[s], -1});
    // Min-queue of (weight, node), ties broken by node number so the code is deterministic.
    std::vector<std::pair<uint64_t, int>> heap;
    for (int i = 0; i < int(nodes.size()); ++i) heap.push_back({nodes[i].weight, i});
    auto cmp = [](const auto& a, const auto& b) { return a > b; };
    std::make_heap(heap.begin(), heap.end(), cmp);
    while (heap.size() > 1) {
      std::pop_heap(heap.begin(), heap.end(), cmp);
      auto a = heap.back();
      heap.pop_back();
      std::pop_heap(heap.begin(), heap.end(), cmp);
      auto b = heap.back();
      heap.pop_back();
      nodes.push_back({a.first + b.first, -1});
      const int inner = int(nodes.size()) - 1;
      nodes[a.second].parent = inner;
      nodes[b.second].parent = inner;
      heap.push_back({a.first + b.first, inner});
      std::push_heap(heap.begin(), heap.end(), cmp);
    }
    unsigned deepest = 0;
    for (size_t i = 0; i < used.size(); ++i) {
      unsigned depth = 0;
      for (int n = int(i); nodes[n].parent >= 0; n = nodes[n].parent) ++depth;
      length[used[i]] = uint8_t(depth);
      deepest = std::max(deepest, depth);
    }
    if (deepest <= kHuffmanMaxLength) return length;
    for (unsigned s : used) counts[s] = (counts[s] + 1) / 2;
  }
}

}  // namespace

HuffmanCode build_huffman(std::span<const Image> images) {
  std::array<uint64_t, 256> counts{};
  for (const Image& image : images) {
    check_image(image);
    symbols(image, [&](unsigned s) { ++counts[s]; });
  }
  if (std::all_of(counts.begin(), counts.end(), [](uint64_t c) { return c == 0; })) {
    counts[kRange / 2] = 1;  // no texels at all: any valid code will do
  }
  HuffmanCode code;
  code.length = code_lengths(counts);

  unsigned shortest = kHuffmanMaxLength, longest = 0;
  std::array<unsigned, kHuffmanMaxLength + 1> per_length{};
  for (unsigned s = 0; s < 256; ++s) {
    if (!code.length[s]) continue;
    ++per_length[code.length[s]];
    shortest = std::min<unsigned>(shortest, code.length[s]);
    longest = std::max<unsigned>(longest, code.length[s]);
  }

  // Codes carry a marker bit above their L bits. At each length visited, codes at or above
  // LIMIT[L] are complete (the top values, one per symbol of that length) and the ones below are
  // prefixes that read on to the next length that has symbols.
  const unsigned n0 = longest + 1;
  std::vector<uint32_t> limit(n0, 0), base(n0, 0);
  std::vector<unsigned> symbol_list;  // SYMBOL, by length then symbol
  std::vector<uint16_t> extend{uint16_t(shortest)};
  std::vector<uint16_t> per_length_offset(n0 - 1, 0);
  uint32_t top = 1u << (shortest + 1);  // one past the highest code value at this length
  for (unsigned len = shortest; len <= longest;) {
    limit[len] = top - per_length[len];
    const unsigned first_index = unsigned(symbol_list.size());
    base[len] = uint16_t(first_index - limit[len]);
    for (unsigned s = 0; s < 256; ++s) {
      if (code.length[s] != len) continue;
      const uint32_t value = limit[len] + (unsigned(symbol_list.size()) - first_index);
      code.bits[s] = value & ((1u << len) - 1);
      symbol_list.push_back(s);
    }
    unsigned next = len + 1;
    while (next <= longest && per_length[next] == 0) ++next;
    if (next > longest) break;
    const unsigned extra = next - len;
    const uint32_t prefixes = limit[len] - (1u << len);
    per_length_offset[len] = uint16_t(extend.size() - (1u << len));
    extend.insert(extend.end(), prefixes, uint16_t(extra));
    top = limit[len] << extra;
    len = next;
  }

  const unsigned n3 = unsigned(extend.size());
  extend.insert(extend.end(), per_length_offset.begin(), per_length_offset.end());
  std::vector<uint16_t> entries;
  entries.insert(entries.end(), limit.begin(), limit.end());
  entries.insert(entries.end(), base.begin(), base.end());
  entries.insert(entries.end(), symbol_list.begin(), symbol_list.end());
  entries.insert(entries.end(), extend.begin(), extend.end());
  code.header.resize(vz::data::kHuffmanCountsSize + 2 * entries.size());
  uint8_t* h = code.header.data();
  vz::data::store_le16(h, uint16_t(n0));
  vz::data::store_le16(h + 2, uint16_t(symbol_list.size()));
  vz::data::store_le16(h + 4, uint16_t(kRange));
  vz::data::store_le16(h + 6, uint16_t(n3));
  for (size_t i = 0; i < entries.size(); ++i) {
    vz::data::store_le16(h + vz::data::kHuffmanCountsSize + 2 * i, entries[i]);
  }
  return code;
}

std::vector<uint8_t> huffman_encode(const Image& image, const HuffmanCode& code) {
  check_image(image);
  BitWriter out;
  symbols(image, [&](unsigned s) {
    if (!code.length[s]) throw std::invalid_argument("image needs a symbol its code lacks");
    out.put(code.bits[s], code.length[s]);
  });
  return out.finish();
}

}  // namespace vz::tools::codec
