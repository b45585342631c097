#include <gtest/gtest.h>

#include "game/kernel/random.h"
#include "host/machine/regs.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

class Random : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    rand_seed();
  }
};

TEST_F(Random, SequenceFromTheSeed) {
  EXPECT_EQ(FetchRand(), 0x81261A8Cu);
  EXPECT_EQ(FetchRand2(), 0x7ED9E573u);
  random();
  EXPECT_EQ(rA0, 0x1A8C2D9Du);
  EXPECT_EQ(FetchRand2(), 0xE5738126u);
  random();
  EXPECT_EQ(rA0, 0x2D9DDF10u);
  random();
  EXPECT_EQ(rA0, 0xDF102D9Du);
  // After two steps the second word holds the first word of two steps before.
  EXPECT_EQ(FetchRand2(), 0x1A8C2D9Du);
}

TEST_F(Random, ScaledDraws) {
  rA0 = 10;
  randu();
  EXPECT_EQ(rA0, 2u);
  EXPECT_EQ(MACH, 1u);
  struct Case {
    u32 p;
    u32 c;
  };
  for (const Case& c : {Case{104, 1}, Case{103, 0}, Case{0, 0}, Case{1000, 1}}) {
    rand_seed();
    rA0 = c.p;
    randper();
    EXPECT_EQ(rA0, 103u);
    EXPECT_EQ(rC, c.c) << c.p;
  }
  rA0 = 0;
  randu();
  EXPECT_EQ(rA0, 1u);
}

TEST_F(Random, BoundsHoldOverManyDraws) {
  for (int i = 0; i < 2000; ++i) {
    rA0 = 1;
    srand();
    EXPECT_TRUE(rA0 == 0 || rA0 == 1) << rA0;
    rA0 = 0;
    randper();
    EXPECT_EQ(rC, 0u);
    rA0 = 1000;
    randper();
    EXPECT_EQ(rC, 1u);
    rA0 = 6;
    randu();
    EXPECT_GE(rA0, 1u);
    EXPECT_LE(rA0, 6u);
  }
}

TEST_F(Random, HostCanAdoptARemoteState) {
  SetRand(0x01234567);
  SetRand2(0x89ABCDEF);
  EXPECT_EQ(FetchRand(), 0x01234567u);
  EXPECT_EQ(FetchRand2(), 0x89ABCDEFu);
  random();
  u32 first = rA0;
  SetRand(0x01234567);
  SetRand2(0x89ABCDEF);
  random();
  EXPECT_EQ(rA0, first);
}

// A recording or pads file may carry the seed 0 0, the one state the generator would never leave:
// every draw would answer 0 and a "draw until different" loop would spin for ever.
TEST_F(Random, AllZeroStateStillDrawsDifferentWords) {
  SetRand(0);
  SetRand2(0);
  random();
  const u32 first = rA0;
  random();
  EXPECT_NE(rA0, first) << "two draws after seed 0 0";
  EXPECT_NE(FetchRand() | FetchRand2(), 0u);
  // The same words on every run: the all-zero state goes on as the start-up seed does.
  SetRand(0);
  SetRand2(0);
  random();
  EXPECT_EQ(rA0, 0x1A8C2D9Du);
  EXPECT_EQ(FetchRand2(), 0xE5738126u);
}

}  // namespace
}  // namespace vz
