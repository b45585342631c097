#include <gtest/gtest.h>

#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"

namespace {

namespace pc = vz::platform::pc;
namespace fsd = vz::platform::fsdir;

class Pc : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
    fsd::reset();
  }
};

TEST_F(Pc, AccessPastASelectorsLimitIsRefusedAndWritesNothing) {
  const unsigned sel = fsdir::PM_createSelector(0x1000, 0x0F);
  ASSERT_NE(sel, 0u);
  fsdir::PM_setByte(sel, 0x0F, 0x5A);
  EXPECT_EQ(pc::real_memory()[0x100F], 0x5A);
  struct Case {
    const char* what;
    unsigned off;
  } cases[] = {{"byte", 0x10}, {"word", 0x0F}, {"long", 0x0D}};
  for (const Case& c : cases) {
    fsdir::PM_setByte(sel, 0x10, 1);
    if (std::string(c.what) == "word") fsdir::PM_setWord(sel, c.off, 0xFFFF);
    if (std::string(c.what) == "long") fsdir::PM_setLong(sel, c.off, 0xFFFFFFFF);
    EXPECT_EQ(fsdir::PM_getLong(sel, 0x0D), 0u) << c.what;
  }
  EXPECT_EQ(pc::real_memory()[0x1010], 0);
  EXPECT_EQ(pc::real_memory()[0x100F], 0x5A);
  ASSERT_FALSE(fsd::refused().empty());
  EXPECT_EQ(fsd::refused().front(), "fsdir: PM_setByte selector " + [&] {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", sel);
    return std::string(b);
  }() + "h offset 10h refused");
  EXPECT_EQ(fsdir::PM_getByte(0x9999, 0), 0);  // no such selector
  EXPECT_EQ(fsdir::PM_mapPhysicalAddr(0xA8000, 0xFFFF), nullptr);  // past the window
  EXPECT_EQ(fsdir::PM_mapPhysicalAddr(0xA0000, 0xFFFF), pc::video_window());
  EXPECT_EQ(fsdir::PM_mapPhysicalAddr(0xB8000, 0x7FFF), pc::video_window());
}

TEST_F(Pc, ABiosFunctionOrPortTheEmulationLacksIsRecordedAndChangesNothing) {
  fsdir::RMREGS r{0x4F00, 0x1234, 0, 0, 0, 0, 0};
  fsdir::PM_int86(0x10, &r, &r);
  EXPECT_EQ(r.eax, 0x4F00u);
  EXPECT_EQ(r.ebx, 0x1234u);
  EXPECT_EQ(pc::inb(0x3BA), 0xFF);
  fsdir::RMREGS q{};
  fsdir::PM_int86(0x2F, &q, &q);  // no code behind the vector
  EXPECT_EQ(pc::unsupported(), (std::vector<std::string>{"int 10h ax=4F00 bx=1234", "in from port 03BAh",
                                                         "int 2Fh to F000:FF53 where no code is"}));
}

TEST_F(Pc, TheWriteProtectBitGuardsTheFirstCrtcRegisters) {
  pc::outw(0x3D4, 0x8011);
  pc::outw(0x3D4, 0x5501);
  EXPECT_NE(pc::crtc(1), 0x55);
  pc::outw(0x3D4, 0x0011);
  pc::outw(0x3D4, 0x5501);
  EXPECT_EQ(pc::crtc(1), 0x55);
}

TEST_F(Pc, RealModeBlocksAndVectors) {
  unsigned sel = 0, off = 0, seg = 0, roff = 0;
  ASSERT_EQ(fsdir::PM_allocRealSeg(100, &sel, &off, &seg, &roff), 1);
  fsdir::PM_setByte(sel, 99, 7);
  EXPECT_EQ(pc::real_memory()[seg * 16 + 99], 7);
  EXPECT_EQ(fsd::live_real_blocks(), 1);
  fsdir::PM_freeRealSeg(sel, off);
  EXPECT_EQ(fsd::live_real_blocks(), 0);
  uint32_t v = 0;
  fsdir::PM_getRMvect(0x10, &v);
  EXPECT_EQ(v, 0xF000F065u);
  EXPECT_TRUE(fsd::refused().empty());
  fsd::reset();
}

}  // namespace
