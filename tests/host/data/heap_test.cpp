/*
 * Checks the two block allocators that live inside game memory, the main heap and the sound heap.
 * Both behave as stacks: a word at the top links back to the previous top, a new block starts
 * right after that word, and freeing a block moves the top back down to it. Tops and bases are
 * shared globals, so the fixture sets them up afresh for each test. Requests that do not fit and
 * addresses that are not in the heap must end in a fatal stop.
 */
#include "host/data/heap.h"

#include <gtest/gtest.h>

#include "host/machine/fatal.h"
#include "host/machine/memory.h"
#include "tests/support/machine_test.h"

namespace {

using namespace vz;
using namespace vz::data;

class HeapTest : public vz::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    InitMemMgr();
  }
};

TEST_F(HeapTest, StartsEmptyWithAZeroLinkWord) {
  EXPECT_EQ(pHeapBase, pRealHeapBase);
  EXPECT_EQ(pTopOfHeap, pRealHeapBase);
  EXPECT_EQ(rd32(pTopOfHeap), 0u);
  EXPECT_EQ(GetTopOfHeap(), pRealHeapBase + 4);
  EXPECT_EQ(pTopOfSoundHeap, pRealSoundHeapBase);
  // The two heaps do not overlap and both lie in game memory.
  EXPECT_TRUE(mem.valid(pRealHeapBase, kMainHeapSize));
  EXPECT_TRUE(mem.valid(pRealSoundHeapBase, kSoundHeapSize));
  EXPECT_TRUE(pRealSoundHeapBase >= pRealHeapBase + kMainHeapSize ||
              pRealHeapBase >= pRealSoundHeapBase + kSoundHeapSize);
}

TEST_F(HeapTest, BlocksRoundToWordsAndLinkThePreviousTop) {
  const u32 top0 = pTopOfHeap;
  // One byte rounds up to a word: the block fills top0 + 4 to top0 + 7, and the new link word at
  // top0 + 8 holds top0.
  const u32 a = GetMemory(1);
  EXPECT_EQ(a, top0 + 4);
  EXPECT_EQ(pTopOfHeap, top0 + 8);
  EXPECT_EQ(rd32(pTopOfHeap), top0);
  const u32 b = GetMemory(4);
  EXPECT_EQ(b, top0 + 12);
  EXPECT_EQ(pTopOfHeap, top0 + 16);
  EXPECT_EQ(rd32(pTopOfHeap), top0 + 8);
  EXPECT_EQ(GetMemory(0), top0 + 20);  // an empty block is just its link word
  EXPECT_EQ(GetTopOfHeap(), top0 + 24);
}

TEST_F(HeapTest, FreeingABlockReleasesEverythingAfterIt) {
  const u32 top0 = pTopOfHeap;
  const u32 a = GetMemory(100);
  GetMemory(200);
  GetMemory(300);
  // The top returns to the link word in front of a, so the two later blocks go with it and the
  // next request gets a's address again.
  FreeMemory(a);
  EXPECT_EQ(pTopOfHeap, top0);
  EXPECT_EQ(GetMemory(8), a);
}

TEST_F(HeapTest, ResizeKeepsAddressAndContents) {
  GetMemory(12);
  const u32 p = GetMemory(1000);
  for (u32 i = 0; i < 16; ++i) wr8(p + i, i + 1);
  EXPECT_EQ(ResizeMemory(p, 10), p);
  // 10 bytes round up to 12, which puts the link word at p + 12.
  EXPECT_EQ(pTopOfHeap, p + 12);
  for (u32 i = 0; i < 10; ++i) EXPECT_EQ(rd8(p + i), i + 1);
  EXPECT_EQ(ResizeMemory(p, 2000), p);  // growing the last block works the same way
  EXPECT_EQ(pTopOfHeap, p + 2000);
}

TEST_F(HeapTest, ResetsReturnToTheBases) {
  GetMemory(64);
  GetSoundMemory(64);
  ResetHeap();
  EXPECT_EQ(pTopOfHeap, pHeapBase);
  EXPECT_EQ(pTopOfSoundHeap, pSoundHeapBase);
  // The block's end is also the current top, so the base moves to a valid link word and ResetHeap
  // keeps what lies below.
  pHeapBase = GetMemory(32) + 32;  // a resident part kept below the base
  GetMemory(64);
  ResetHeap();
  EXPECT_EQ(pTopOfHeap, pHeapBase);
  EXPECT_NE(pHeapBase, pRealHeapBase);
  ResetFluffHeap();
  EXPECT_EQ(pHeapBase, pRealHeapBase);
  EXPECT_EQ(pTopOfHeap, pRealHeapBase);
}

TEST_F(HeapTest, ExactFitSucceedsAndOneWordMoreIsFatal) {
  // Whole heap minus the first link word and the last block's link word.
  const u32 whole = kMainHeapSize - 8;
  const u32 p = GetMemory(whole);
  EXPECT_EQ(pTopOfHeap + 4, pRealHeapBase + kMainHeapSize);
  FreeMemory(p);
  try {
    // One byte more rounds up to a whole extra word, which no longer fits.
    GetMemory(whole + 1);
    FAIL() << "no fatal stop";
  } catch (const FatalStop& e) {
    EXPECT_NE(std::string(e.what()).find("main heap"), std::string::npos) << e.what();
  }
  // Rounding this size up to a word in 32 bits would wrap to 0 and look like an empty block, so it
  // has to be refused.
  EXPECT_THROW(GetMemory(0xFFFFFFFFu), FatalStop);
  EXPECT_EQ(GetSoundMemory(kSoundHeapSize - 8), pRealSoundHeapBase + 4);
  EXPECT_THROW(GetSoundMemory(1), FatalStop);
}

TEST_F(HeapTest, FreeingAnAddressOutsideTheHeapIsFatal) {
  const u32 p = GetMemory(16);
  EXPECT_THROW(FreeMemory(p + 1), FatalStop);
  // The base holds the first link word; the lowest address a block can have is 4 bytes above it.
  EXPECT_THROW(FreeMemory(pRealHeapBase), FatalStop);
  EXPECT_THROW(FreeMemory(pRealSoundHeapBase + 4), FatalStop);
  EXPECT_THROW(FreeSoundMemory(p), FatalStop);
  FreeSoundMemory(GetSoundMemory(4));
  EXPECT_EQ(pTopOfSoundHeap, pSoundHeapBase);
}

}  // namespace
