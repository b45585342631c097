// What the encoders choose and what they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tools/codec/bank.h"
#include "tools/codec/bq.h"
#include "tools/codec/huffman.h"
#include "tools/codec/rle.h"
#include "tools/codec/synth.h"

namespace {

using namespace vz::tools::codec;

// Two bits reach index 3 and eight reach 255; the width chosen must hold the largest index in the
// images.
TEST(RleEncoder, PixelBitsFollowTheLargestIndex) {
  Rng rng(3);
  const std::vector<Image> low = {synth_image(Content::low_depth, 64, 64, rng)};
  EXPECT_EQ(choose_rle_params(low).pixel_bits, 2u);
  const std::vector<Image> full = {synth_image(Content::opaque, 64, 64, rng)};
  EXPECT_EQ(choose_rle_params(full).pixel_bits, 8u);
}

TEST(RleEncoder, LongRunsUseZeroFields) {
  // One opaque texel and a run of 35 with 4-bit run fields: 8 + 8 + 4 * 3 bits, one word.
  std::vector<uint8_t> t(36, 0);
  t[0] = 3;
  // A 4-bit field counts up to 15, and a zero field stands for 15 with more to follow, so 35 is
  // written as 0, 0, 5; four padding bits complete the word.
  const auto stream = rle_encode(make_image(36, 1, t), {8, 4});
  ASSERT_EQ(stream.size(), 4u);
  // 00000011 00000000 0000 0000 0101 0000 -> 0x03000050 little-endian.
  EXPECT_EQ(stream, (std::vector<uint8_t>{0x50, 0x00, 0x00, 0x03}));
}

// Index 9 needs four bits, while the three given here reach only 7.
TEST(RleEncoder, RefusesTexelsWiderThanTheHeader) {
  std::vector<uint8_t> t(4, 9);
  EXPECT_THROW(rle_encode(make_image(4, 1, t), {3, 4}), std::invalid_argument);
}

TEST(HuffmanEncoder, CodesStayWithinFifteenBits) {
  // Steps of +d then -d from 1, with d taken Fibonacci-many times: the delta symbols 128 -+ d
  // have counts that would give a tree over 20 levels deep without the length limit.
  std::vector<uint8_t> t;
  uint64_t a = 1, b = 1;
  for (int d = 1; d <= 24; ++d) {
    for (uint64_t k = 0; k < a; ++k) {
      t.push_back(uint8_t(1 + d));
      t.push_back(1);
    }
    const uint64_t c = a + b;
    a = b;
    b = c;
  }
  // Keeps whole rows of 256: 242784 texels become 242688, or 948 rows, and the 96 dropped belong
  // to the most frequent step, so the counts stay skewed.
  t.resize(t.size() / 256 * 256);
  const std::vector<Image> images = {make_image(256, uint32_t(t.size() / 256), t)};
  const HuffmanCode code = build_huffman(images);
  unsigned longest = 0;
  for (uint8_t len : code.length) longest = std::max<unsigned>(longest, len);
  EXPECT_EQ(longest, kHuffmanMaxLength);
}

TEST(Encoders, RefuseImagesTheyCannotHold) {
  // Filled in by hand, so that the refusal has to come from build_bank.
  Image bad;
  bad.width = 6;
  bad.height = 1;
  bad.texels.assign(6, 1);
  EXPECT_THROW(build_bank(Codec::rle, std::vector<Image>{bad}), std::invalid_argument);
  EXPECT_THROW(make_image(4, 2, std::vector<uint8_t>(7)), std::invalid_argument);
  EXPECT_THROW(make_image(65534, 1, std::vector<uint8_t>(65534)), std::invalid_argument);
  Rng rng(5);
  const std::vector<Image> odd = {synth_image(Content::noise, 8, 3, rng)};
  EXPECT_THROW(bq_encode(odd), std::invalid_argument);
  // The height is even this time, which leaves the group number to refuse: 64 is one more than six
  // bits hold.
  const std::vector<Image> one = {synth_image(Content::noise, 8, 4, rng)};
  const unsigned group = 64;
  EXPECT_THROW(bq_encode(one, std::span<const unsigned>(&group, 1)), std::invalid_argument);
}

TEST(Banks, ReferenceWordsNameCodecBankAndOffset) {
  Rng rng(9);
  const std::vector<Image> images = {synth_image(Content::sprite, 20, 10, rng),
                                     synth_image(Content::sprite, 20, 10, rng)};
  const Bank rle = build_bank(Codec::rle, images);
  EXPECT_EQ(vz::data::load_le32(rle.bytes.data()), rle.header_offset);
  EXPECT_EQ(rle.image_offsets[0], 4u);
  // The top byte holds the codec in its upper three bits and the bank in its lower five, above a
  // 24-bit offset: run-length is 1, so bank 5 gives 0x25; bq is 2, so bank 31 gives 0x5F; Huffman
  // is 0.
  EXPECT_EQ(image_ref(rle, 1, 5), 0x25000000u | rle.image_offsets[1]);
  EXPECT_EQ(image_ref(build_bank(Codec::bq, images), 0, 31) >> 24, 0x5Fu);
  EXPECT_EQ(image_ref(build_bank(Codec::huffman, images), 0, 1) >> 24, 0x01u);
  for (uint32_t off : rle.image_offsets) EXPECT_EQ(off % 4, 0u);
}

}  // namespace
