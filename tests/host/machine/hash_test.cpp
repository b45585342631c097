/*
 * Checks the byte hash on plain buffers and then the hash of a whole game state, where static
 * image, registers and heaps all contribute. A state test takes a base hash, changes one value and
 * compares. Where the old value is put back and the base is expected again, the test shows that
 * the hash depends on contents and not on how many writes were made.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host/data/heap.h"
#include "host/machine/hash.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

const GameArray<u32, 300> t_hashed_table{"t_hashed_table"};

class Hash : public test::MachineTest {};

TEST(HashBytes, VectorAndPortableFormsAgreeOnEverySize) {
  std::mt19937_64 rng(7);
  std::vector<u8> data(5000);
  for (u8& b : data) b = static_cast<u8>(rng());
  // Empty input and the sizes on and beside 8, 64 and 1024 cover both full blocks and leftovers of
  // those widths. The constant generator seed gives the same bytes on every run.
  for (std::size_t size : {0u, 1u, 7u, 8u, 63u, 64u, 65u, 1023u, 1024u, 1025u, 2048u, 4999u}) {
    for (u64 seed : {0ull, 1ull, 0xFFFFFFFFFFFFFFFFull}) {
      const u64 plain = hash_bytes_with(HashPath::Portable, data.data(), size, seed);
      EXPECT_EQ(hash_bytes_with(HashPath::Sse2, data.data(), size, seed), plain)
          << "size " << size << " seed " << seed;
      EXPECT_EQ(hash_bytes_with(HashPath::Avx2, data.data(), size, seed), plain)
          << "size " << size << " seed " << seed;
      EXPECT_EQ(hash_bytes(data.data(), size, seed), plain) << "size " << size << " seed " << seed;
    }
  }
}

TEST(HashBytes, EveryBitOfAWordMatters) {
  // A word that lands on a product of 0 must still count (the plain word is summed as well).
  std::vector<u8> data(2100, 0);
  const u64 base = hash_bytes(data.data(), data.size(), 0);
  for (std::size_t at : {0u, 5u, 63u, 64u, 1000u, 1024u, 2099u}) {
    for (int bit = 0; bit < 8; ++bit) {
      data[at] ^= static_cast<u8>(1 << bit);
      EXPECT_NE(hash_bytes(data.data(), data.size(), 0), base) << "byte " << at << " bit " << bit;
      // The same XOR undoes the flip, so each comparison is one bit away from the base.
      data[at] ^= static_cast<u8>(1 << bit);
    }
  }
  // Trailing zeros are not the same input as a shorter one.
  EXPECT_NE(hash_bytes(data.data(), 100, 0), hash_bytes(data.data(), 101, 0));
}

TEST_F(Hash, AnyByteOfTheStaticImageChangesIt) {
  const u64 base = game_memory_hash();
  const u32 size = image_end() - kMemBase;
  // The table offset + 17 is byte 1 of element 4 (4 * 4 + 1), and size - 1 is the last byte before
  // image_end().
  for (u32 off :
       {0u, 1u, size / 3, t_hashed_table.addr() - kMemBase + 17, size / 2 + 5, size - 1}) {
    u8* p = mem.at(kMemBase + off, 1);
    *p ^= 0x10;
    EXPECT_NE(game_memory_hash(), base) << "offset " << off;
    *p ^= 0x10;
  }
  EXPECT_EQ(game_memory_hash(), base);
}

TEST_F(Hash, CountsTheRegistersASleepKeepsAndNotTheScratchOnes) {
  regs_reset();
  const u64 base = game_memory_hash();
  regs_poison_clobbered();
  EXPECT_EQ(game_memory_hash(), base) << "the scratch registers must not count";
  RegWord* const kept[] = {&rA0, &rA1, &rA7, &rA8, &rA9, &rA10, &rA11, &rA12, &rA13};
  // Each register is put back to 0, not to a saved value, so the final check relies on regs_reset
  // leaving them at 0.
  for (RegWord* r : kept) {
    *r = 0x1234;
    EXPECT_NE(game_memory_hash(), base) << "register #" << (r - kept[0]);
    *r = 0;
  }
  EXPECT_EQ(game_memory_hash(), base);
}

TEST_F(Hash, CountsTheHeapsUpToTheirTopsOnly) {
  data::InitMemMgr();
  const u32 block = data::GetMemory(16);
  // Taken after the allocation, so only the write below can change it. Offset 12 is the block's
  // last word, which must start as 0 for the restore to match.
  const u64 base = game_memory_hash();
  wr32(block + 12, 0xABCD);  // inside the live part
  EXPECT_NE(game_memory_hash(), base);
  wr32(block + 12, 0);
  EXPECT_EQ(game_memory_hash(), base);
  wr32(data::GetTopOfHeap() + 64, 0xABCD);  // above the top: free space
  EXPECT_EQ(game_memory_hash(), base);
  const u32 sound = data::GetSoundMemory(8);
  const u64 with_sound = game_memory_hash();
  wr8(sound, 1);
  EXPECT_NE(game_memory_hash(), with_sound);
}

}  // namespace
}  // namespace vz
