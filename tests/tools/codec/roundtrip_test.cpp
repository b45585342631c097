// Every image survives encoder and decoder unchanged, in banks as the data tools write them.
#include <gtest/gtest.h>

#include <vector>

#include "host/data/codec.h"
#include "tools/codec/bank.h"
#include "tools/codec/bq.h"
#include "tools/codec/huffman.h"
#include "tools/codec/rle.h"
#include "tools/codec/synth.h"

namespace {

using namespace vz::tools::codec;
using vz::data::DecodeResult;

constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 64;

vz::data::Bytes header_of(const Bank& bank) {
  return vz::data::Bytes(bank.bytes).subspan(bank.header_offset);
}
vz::data::Bytes data_of(const Bank& bank, size_t i) {
  return vz::data::Bytes(bank.bytes).subspan(bank.image_offsets[i]);
}

// Decodes image i of the bank into a buffer of exactly its size (plus guard bytes behind it).
DecodeResult decode(const Bank& bank, size_t i, uint32_t dims, std::vector<uint8_t>& out) {
  const size_t size = size_t(vz::data::dims_width(dims)) * vz::data::dims_height(dims);
  out.assign(size + kGuardBytes, kGuard);
  std::span<uint8_t> dest(out.data(), size);
  DecodeResult r = DecodeResult::ok;
  switch (bank.codec) {
    case Codec::rle: r = vz::data::RLEDecode(header_of(bank), data_of(bank, i), dims, dest); break;
    case Codec::huffman:
      r = vz::data::HuffmanDecode(header_of(bank), data_of(bank, i), dims, dest);
      break;
    case Codec::bq: r = vz::data::BQDecode(header_of(bank), data_of(bank, i), dims, dest); break;
  }
  for (size_t k = size; k < out.size(); ++k) {
    if (out[k] != kGuard) ADD_FAILURE() << "decoder wrote past the image";
  }
  out.resize(size);
  return r;
}

void expect_round_trip(Codec codec, const std::vector<Image>& images,
                       const std::vector<unsigned>& groups = {}) {
  const Bank bank = build_bank(codec, images, groups);
  ASSERT_EQ(bank.image_offsets.size(), images.size());
  std::vector<uint8_t> out;
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& im = images[i];
    ASSERT_EQ(decode(bank, i, im.dims(), out), DecodeResult::ok)
        << "image " << i << " " << im.width << "x" << im.height;
    ASSERT_EQ(out, im.texels) << "image " << i << " " << im.width << "x" << im.height;
  }
}

const uint32_t kWidths[] = {0, 1, 3, 4, 5, 8, 13, 16, 31, 64, 100, 256, 320};
const uint32_t kHeights[] = {0, 1, 2, 3, 5, 8, 17, 64, 100, 240};

// One bank per kind of content with every size in it, as an art bank holds many frames.
std::vector<Image> sized_images(Content content, bool even_heights, uint64_t seed) {
  Rng rng(seed);
  std::vector<Image> images;
  for (uint32_t w : kWidths) {
    for (uint32_t h : kHeights) {
      images.push_back(synth_image(content, w, even_heights ? (h + 1) & ~1u : h, rng));
    }
  }
  return images;
}

// Images of random size and content, all in one bank.
std::vector<Image> mixed_images(bool even_heights, uint64_t seed, int count) {
  Rng rng(seed);
  std::vector<Image> images;
  for (int i = 0; i < count; ++i) {
    const Content c = kAllContents[rng.below(std::size(kAllContents))];
    const uint32_t w = rng.below(300), h = rng.below(200);
    images.push_back(synth_image(c, w, even_heights ? h & ~1u : h, rng));
  }
  return images;
}

TEST(RoundTrip, RunLength) {
  uint64_t seed = 1;
  for (Content c : kAllContents) expect_round_trip(Codec::rle, sized_images(c, false, seed++));
  expect_round_trip(Codec::rle, mixed_images(false, 100, 150));
}

TEST(RoundTrip, Huffman) {
  uint64_t seed = 1;
  for (Content c : kAllContents) expect_round_trip(Codec::huffman, sized_images(c, false, seed++));
  expect_round_trip(Codec::huffman, mixed_images(false, 200, 150));
}

TEST(RoundTrip, Bq) {
  uint64_t seed = 1;
  for (Content c : kAllContents) {
    const auto images = sized_images(c, true, seed++);
    // Spread the frames over groups as a fighter bank spreads its poses.
    std::vector<unsigned> groups;
    for (size_t i = 0; i < images.size(); ++i) groups.push_back(unsigned(i % 64));
    expect_round_trip(Codec::bq, images, groups);
  }
  expect_round_trip(Codec::bq, mixed_images(true, 300, 150));
}

TEST(RoundTrip, LongTransparentRuns) {
  // Runs far beyond one run field, the Huffman run cap of 255 and a u16 count.
  std::vector<uint8_t> t(1024 * 160, 0);
  t[0] = 9;
  t[300] = 17;
  t[300 + 65536 * 2] = 4;
  t.back() = 200;
  const std::vector<Image> bank = {make_image(1024, 160, t)};
  expect_round_trip(Codec::rle, bank);
  expect_round_trip(Codec::huffman, bank);
  expect_round_trip(Codec::bq, bank);
}

TEST(RoundTrip, VideoMemoryDecodeMatchesStaging) {
  Rng rng(7);
  const std::vector<Image> images = {synth_image(Content::sprite, 120, 90, rng),
                                     synth_image(Content::noise, 36, 16, rng)};
  const Bank bank = build_bank(Codec::bq, images);
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& im = images[i];
    std::vector<uint8_t> vram(vz::data::kVramStride * im.height, kGuard);
    ASSERT_EQ(vz::data::QDVBQDecode(header_of(bank), data_of(bank, i), im.dims(), vram),
              DecodeResult::ok);
    for (size_t y = 0; y < im.height; ++y) {
      for (size_t x = 0; x < vz::data::kVramStride; ++x) {
        const uint8_t want = x < im.width ? im.texels[y * im.width + x] : kGuard;
        ASSERT_EQ(vram[y * vz::data::kVramStride + x], want) << i << ": " << x << "," << y;
      }
    }
  }
}

// Damaged streams and headers decode to an error or to some image, never past the buffer.
TEST(RoundTrip, DamagedBanksStayInsideTheirImage) {
  Rng rng(11);
  std::vector<Image> images;
  for (Content c : kAllContents) images.push_back(synth_image(c, 40, 24, rng));
  for (Codec codec : {Codec::rle, Codec::huffman, Codec::bq}) {
    const Bank clean = build_bank(codec, images);
    std::vector<uint8_t> out;
    for (int trial = 0; trial < 3000; ++trial) {
      Bank bank = clean;
      const size_t i = rng.below(uint32_t(images.size()));
      // Flip a few bits anywhere in the bank, or cut it short.
      if (rng.below(4) == 0) {
        bank.bytes.resize(bank.image_offsets[i] +
                          rng.below(uint32_t(bank.bytes.size() - bank.image_offsets[i])));
        if (bank.header_offset > bank.bytes.size()) {
          bank.header_offset = uint32_t(bank.bytes.size());
        }
      } else {
        for (int f = 1 + int(rng.below(4)); f > 0; --f) {
          bank.bytes[rng.below(uint32_t(bank.bytes.size()))] ^= uint8_t(1u << rng.below(8));
        }
      }
      // Also lie about the size now and then.
      uint32_t dims = images[i].dims();
      if (rng.below(5) == 0) dims = vz::data::pack_dims(4 * rng.below(30), rng.below(60));
      decode(bank, i, dims, out);
    }
  }
}

}  // namespace
