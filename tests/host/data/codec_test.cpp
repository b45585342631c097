// Decoders on hand-made streams, and on streams that break the format.
#include "host/data/codec.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using namespace vz::data;
using Buf = std::vector<uint8_t>;

// Stream words as they sit in a bank: little-endian u32, first bits in bit 31.
Buf words(std::initializer_list<uint32_t> ws) {
  Buf out;
  for (uint32_t w : ws) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
  }
  return out;
}
Buf u16s(std::initializer_list<uint16_t> vs) {
  Buf out;
  for (uint16_t v : vs) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  }
  return out;
}
Buf cat(Buf a, const Buf& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- run-length ----

TEST(RleDecode, ZeroRunFieldsAddFifteenEachWithFourRunBits) {
  // Fields: pixel 0 (run), run 0, run 0, run 5, pixel 7 -> 35 transparent texels, then 7.
  const Buf header = u16s({8, 4});
  const Buf data = words({0x00005070});
  Buf out(36, 0xEE);
  ASSERT_EQ(RLEDecode(header, data, pack_dims(36, 1), out), DecodeResult::ok);
  for (int i = 0; i < 35; ++i) EXPECT_EQ(out[i], 0) << i;
  EXPECT_EQ(out[35], 7);
}

TEST(RleDecode, RunEndingExactlyAtImageEndStops) {
  // 3-bit pixels, 2-bit runs: 5, 6, then a run of 3 + 3 = 6 that fills the 8 texels exactly.
  // Bits: 101 110 000 00 11 -> 1011 1000 0001 1...; nothing after it is read.
  const Buf header = u16s({3, 2});
  const Buf data = words({0xB8180000});
  Buf out(8, 0xEE);
  ASSERT_EQ(RLEDecode(header, data, pack_dims(4, 2), out), DecodeResult::ok);
  EXPECT_EQ(out, (Buf{5, 6, 0, 0, 0, 0, 0, 0}));
}

TEST(RleDecode, FieldsStraddleWords) {
  // 12-bit fields 0x0AB 0x0CD 0x0EF 0x001: the third takes its high 8 bits from the end of the
  // first word and its low 4 from the start of the second.
  const Buf header = u16s({12, 4});
  const Buf data = words({0x0AB0CD0E, 0xF0010000});
  Buf out(4, 0xEE);
  ASSERT_EQ(RLEDecode(header, data, pack_dims(4, 1), out), DecodeResult::ok);
  EXPECT_EQ(out, (Buf{0xAB, 0xCD, 0xEF, 0x01}));
}

TEST(RleDecode, RoundedWidthRowsIncludeTheirPadding) {
  // A 5-texel-wide image is stored in rows of 8: the dims carry the rounded width and the
  // decoder produces 8 x 2 texels, padding included.
  const Buf header = u16s({8, 8});
  // Row 0: 1 2 3 4 5 then run 3; row 1: run 8.  Fields: 01 02 03 04 05 00 03 00 08.
  const Buf data = words({0x01020304, 0x05000300, 0x08000000});
  Buf out(16, 0xEE);
  ASSERT_EQ(RLEDecode(header, data, pack_dims(round_width(5), 2), out), DecodeResult::ok);
  EXPECT_EQ(out, (Buf{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// ---- Huffman ----

// A three-symbol code: "1" -> symbol 127 (+1), "00" -> 128 (repeat), "01" -> 130 (-2).
// LIMIT {0, 3, 4}; BASE {0, -3, -3}; SYMBOL {127, 128, 130}; EXTEND {1, 1, 0, -1} with n3 = 2:
// the prefix "0" (code 2 at length 1) reads EXTEND[EXTEND[2 + 1] + 2] = EXTEND[1] = 1 more bit.
Buf small_code(uint16_t limit1 = 3) {
  return u16s({3, 3, 256, 2, 0, limit1, 4, 0, 0xFFFD, 0xFFFD, 127, 128, 130, 1, 1, 0, 0xFFFF});
}

TEST(HuffmanDecode, DeltasRunsAndRepeats) {
  // 1 1 00 01 1 1 1 00: values 1, 2, 2, 0 (escape), run 1, 2, 3, 4, 4.
  const Buf data = words({0xC7C00000});
  Buf out(8, 0xEE);
  ASSERT_EQ(HuffmanDecode(small_code(), data, pack_dims(4, 2), out), DecodeResult::ok);
  // After the run of 1 the next delta (+1) applies to the run length, giving 2, not 3.
  EXPECT_EQ(out, (Buf{1, 2, 2, 0, 2, 3, 4, 4}));
}

TEST(HuffmanDecode, DeltaWrapsModuloTheRange) {
  // 01: 0 - 2 wraps to 254; 1: +1 -> 255; 1: +1 wraps to 0 (escape); 1: run of 1; 1: 2.
  const Buf data = words({0x7C000000});
  Buf out(4, 0xEE);
  ASSERT_EQ(HuffmanDecode(small_code(), data, pack_dims(4, 1), out), DecodeResult::ok);
  EXPECT_EQ(out, (Buf{254, 255, 0, 2}));
}

TEST(HuffmanDecode, OneBitShortcutIgnoresLimit) {
  // With the first length 1, a leading 1 bit is SYMBOL[BASE[1] + 3] even when LIMIT[1] would
  // call code 3 a prefix.
  const Buf data = words({0xF0000000});
  Buf out(4, 0xEE);
  ASSERT_EQ(HuffmanDecode(small_code(/*limit1=*/4), data, pack_dims(4, 1), out), DecodeResult::ok);
  EXPECT_EQ(out, (Buf{1, 2, 3, 4}));
}

// ---- bq ----

// One group, 4 bits per texel, class 0 = vectors 0-1 (1 index bit), runs of 1 (0 bits) or up
// to 16 blocks (4 bits). Vector 0: rows 1 2 3 4 / 5 6 7 8; vector 1: 9 10 11 12 / 13 14 15 1.
Buf bq_header(uint16_t y_size = 2, uint16_t bpp = 4) {
  Buf h = u16s({y_size, 1});
  h = cat(h, words({0}));                            // lVectorOffset
  h = cat(h, u16s({bpp, 1, 0, 0, 0, 0, 0, 0}));      // sBPP, asCodeBits
  h = cat(h, u16s({0, 0, 0, 0, 0, 0, 0, 0, 4, 0}));  // asCodeOffset, asRunBits, sFiller
  return cat(h, Buf{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1});
}

// Group 0; vector 0; a run of 2 (long field, n = 1) crossing into the second block row; vector 1.
// 000000 0000 1111 0001 0001 -> 0000 0000 0011 1100 0100 01..
const Buf kBqImage = words({0x003C4400});
const Buf kBqExpected = {1, 2, 3, 4, 0, 0,  0,  0,  5, 6, 7, 8, 0,  0,  0,  0,
                         0, 0, 0, 0, 9, 10, 11, 12, 0, 0, 0, 0, 13, 14, 15, 1};

TEST(BqDecode, NibbleVectorsAndRunAcrossBlockRows) {
  Buf out(32, 0xEE);
  ASSERT_EQ(BQDecode(bq_header(), kBqImage, pack_dims(8, 4), out), DecodeResult::ok);
  EXPECT_EQ(out, kBqExpected);
}

TEST(BqDecode, ShortRunFieldOfZeroWritesOneEmptyBlock) {
  // Group 0; run with selector 0 (no count bits): 1 block; vector 0. 000000 111 0 000 0.
  const Buf data = words({0x03800000});
  Buf out(16, 0xEE);
  ASSERT_EQ(BQDecode(bq_header(), data, pack_dims(8, 2), out), DecodeResult::ok);
  EXPECT_EQ(out, (Buf{0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8}));
}

TEST(BqDecode, EightBitVectorsAreBytes) {
  Buf h = bq_header(2, 8);
  Buf out(8, 0xEE);
  // Group 0, class 0, index 1. With 8 bits a texel the table's 8 bytes are one vector only.
  ASSERT_EQ(BQDecode(h, words({0x00400000}), pack_dims(4, 2), out), DecodeResult::bad_code);
  h = cat(h, Buf{21, 22, 23, 24, 25, 26, 27, 28});
  ASSERT_EQ(BQDecode(h, words({0x00400000}), pack_dims(4, 2), out), DecodeResult::ok);
  EXPECT_EQ(out, (Buf{21, 22, 23, 24, 25, 26, 27, 28}));
}

TEST(BqDecode, VideoMemoryStrideLeavesOtherColumnsAlone) {
  Buf vram(kVramStride * 4, 0xEE);
  ASSERT_EQ(QDVBQDecode(bq_header(), kBqImage, pack_dims(8, 4), vram), DecodeResult::ok);
  for (size_t y = 0; y < 4; ++y) {
    for (size_t x = 0; x < kVramStride; ++x) {
      const uint8_t want = x < 8 ? kBqExpected[y * 8 + x] : 0xEE;
      ASSERT_EQ(vram[y * kVramStride + x], want) << x << "," << y;
    }
  }
}

// ---- malformed input ----

enum class Which { rle, huffman, bq };

struct Bad {
  const char* what;
  Which codec;
  Buf header;
  Buf data;
  uint32_t dims;
  size_t dest;
  DecodeResult want;
};

Buf with_u16(Buf b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
  return b;
}

TEST(Decoders, RefuseMalformedImages) {
  const Buf rle = u16s({8, 4});
  const Buf huff = small_code();
  const Buf bq = bq_header();
  // Offsets inside the bq group record (after the 4-byte header).
  const size_t bpp_at = 4 + 4, bits_at = 4 + 6, run_at = 4 + 34;
  const Bad cases[] = {
      {"rle header cut", Which::rle, u16s({8}), words({0x01010101}), pack_dims(4, 1), 4,
       DecodeResult::bad_header},
      {"rle no pixel bits", Which::rle, u16s({0, 4}), words({0}), pack_dims(4, 1), 4,
       DecodeResult::bad_header},
      {"rle no run bits", Which::rle, u16s({8, 0}), words({0}), pack_dims(4, 1), 4,
       DecodeResult::bad_header},
      {"rle wide fields", Which::rle, u16s({33, 4}), words({0}), pack_dims(4, 1), 4,
       DecodeResult::bad_header},
      {"rle data ends", Which::rle, rle, words({0x01020304}), pack_dims(8, 1), 8,
       DecodeResult::truncated},
      {"rle partial last word", Which::rle, rle, Buf{4, 3, 2, 1, 5, 6}, pack_dims(8, 1), 8,
       DecodeResult::truncated},
      {"rle run past end", Which::rle, rle, words({0x01000400}), pack_dims(4, 1), 4,
       DecodeResult::bad_run},
      {"rle zero fields past end", Which::rle, rle, words({0x00000000, 0}), pack_dims(8, 1), 8,
       DecodeResult::bad_run},
      {"rle destination small", Which::rle, rle, words({0x01020304}), pack_dims(4, 1), 3,
       DecodeResult::no_room},
      {"huffman header cut", Which::huffman, Buf(huff.begin(), huff.end() - 2), words({0xF0000000}),
       pack_dims(4, 1), 4, DecodeResult::bad_header},
      {"huffman no range", Which::huffman, with_u16(huff, 4, 0), words({0xF0000000}),
       pack_dims(4, 1), 4, DecodeResult::bad_header},
      {"huffman first length past table", Which::huffman, with_u16(huff, 8 + 2 * 9, 3),
       words({0xF0000000}), pack_dims(4, 1), 4, DecodeResult::bad_header},
      {"huffman code of no bits", Which::huffman, with_u16(with_u16(huff, 8 + 2 * 9, 0), 8, 1),
       words({0xF0000000}), pack_dims(4, 1), 4, DecodeResult::bad_header},
      {"huffman extension index out", Which::huffman, with_u16(huff, 8 + 2 * 12, 0x0100),
       words({0x00000000}), pack_dims(4, 1), 4, DecodeResult::bad_code},
      {"huffman extension of no bits", Which::huffman, with_u16(huff, 8 + 2 * 10, 0),
       words({0x00000000}), pack_dims(4, 1), 4, DecodeResult::bad_code},
      {"huffman extension past lengths", Which::huffman, with_u16(huff, 8 + 2 * 10, 5),
       words({0x00000000}), pack_dims(4, 1), 4, DecodeResult::bad_code},
      {"huffman symbol index out", Which::huffman, with_u16(huff, 8 + 2 * 5, 0xFFFE),
       words({0x40000000}), pack_dims(4, 1), 4, DecodeResult::bad_code},
      {"huffman data ends", Which::huffman, huff, words({0xFFFFFFFF}), pack_dims(64, 1), 64,
       DecodeResult::truncated},
      {"huffman run past end", Which::huffman, huff, words({0x10000000}), pack_dims(4, 1), 4,
       DecodeResult::bad_run},
      {"huffman destination small", Which::huffman, huff, words({0xF0000000}), pack_dims(4, 2), 7,
       DecodeResult::no_room},
      {"bq header cut", Which::bq, Buf(bq.begin(), bq.begin() + 20), kBqImage, pack_dims(8, 4), 32,
       DecodeResult::bad_header},
      {"bq block height 1", Which::bq, with_u16(bq, 0, 1), kBqImage, pack_dims(8, 4), 32,
       DecodeResult::bad_header},
      {"bq block height 0", Which::bq, with_u16(bq, 0, 0), kBqImage, pack_dims(8, 4), 32,
       DecodeResult::bad_header},
      {"bq texel bits 9", Which::bq, with_u16(bq, bpp_at, 9), kBqImage, pack_dims(8, 4), 32,
       DecodeResult::bad_header},
      {"bq texel bits 0", Which::bq, with_u16(bq, bpp_at, 0), kBqImage, pack_dims(8, 4), 32,
       DecodeResult::bad_header},
      {"bq index bits wide", Which::bq, with_u16(bq, bits_at, 40), kBqImage, pack_dims(8, 4), 32,
       DecodeResult::bad_header},
      {"bq run bits wide", Which::bq, with_u16(bq, run_at, 33), kBqImage, pack_dims(8, 4), 32,
       DecodeResult::bad_header},
      {"bq group missing", Which::bq, bq, words({0x04000000}), pack_dims(8, 4), 32,
       DecodeResult::bad_code},
      {"bq vector past table", Which::bq, Buf(bq.begin(), bq.end() - 1), kBqImage, pack_dims(8, 4),
       32, DecodeResult::bad_code},
      {"bq vector offset huge", Which::bq,
       cat(Buf(bq.begin(), bq.begin() + 4),
           cat(words({0xFFFFFFF0}), Buf(bq.begin() + 8, bq.end()))),
       kBqImage, pack_dims(8, 4), 32, DecodeResult::bad_code},
      {"bq run past end", Which::bq, bq, words({0x03FC0000}), pack_dims(8, 4), 32,
       DecodeResult::bad_run},
      {"bq data ends", Which::bq, bq, words({0x00000000}), pack_dims(8, 16), 128,
       DecodeResult::truncated},
      {"bq destination small", Which::bq, bq, kBqImage, pack_dims(8, 4), 31, DecodeResult::no_room},
  };
  for (const Bad& c : cases) {
    // Guard bytes behind the destination catch writes past it.
    Buf out(c.dest + 16, 0xEE);
    std::span<uint8_t> dest(out.data(), c.dest);
    Buf copy = out;
    DecodeResult got;
    switch (c.codec) {
      case Which::rle: got = RLEDecode(c.header, c.data, c.dims, dest); break;
      case Which::huffman: got = HuffmanDecode(c.header, c.data, c.dims, dest); break;
      default: got = BQDecode(c.header, c.data, c.dims, dest); break;
    }
    EXPECT_EQ(got, c.want) << c.what << ": " << decode_message(got);
    for (size_t i = c.dest; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << c.what;
    if (got == DecodeResult::no_room) {
      EXPECT_EQ(out, copy) << c.what;
    }
  }
}

}  // namespace
