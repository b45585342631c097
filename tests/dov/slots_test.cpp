/*
 * Pins down the driver record's table of function slots: its order and size, what a fresh slot
 * does, and which slots stop a program that draws without a context. Each test fills a zeroed
 * local record, with DOV_setCommonVectors_ or DOV_setNoContext_, and then inspects it slot by slot
 * or through DOV_forEachSlot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dov/dov.h"

namespace {

std::vector<std::pair<std::string, bool>> slots(const DOVDC& dc) {
  std::vector<std::pair<std::string, bool>> out;
  // The lambda captures nothing, so the vector travels through ctx and is cast back inside.
  DOV_forEachSlot(
      &dc,
      [](void* ctx, const char* name, bool isStub) {
        static_cast<std::vector<std::pair<std::string, bool>>*>(ctx)->emplace_back(name, isStub);
      },
      &out);
  return out;
}

void myPutPixel(int, int) {}

TEST(Slots, TableHasTheFixedOrderAndStartsAsStubs) {
  DOVDC dc{};
  DOV_setCommonVectors_(&dc);
  // The walk reports r and z as slots of their own, so both are filled from a depth or style group
  // before the stub check.
  dc.r = dc.solid;
  dc.z = dc.z16;
  auto s = slots(dc);
  ASSERT_EQ(s.size(), 246u);
  EXPECT_EQ(s[0].first, "getWinDC");
  EXPECT_EQ(s[13].first, "putPixel");
  EXPECT_EQ(s[43].first, "stretchBlt");
  EXPECT_EQ(s[44].first, "r.line");
  EXPECT_EQ(s[54].first, "solid.line");
  EXPECT_EQ(s[143].first, "dither.fillEllipseArc");
  EXPECT_EQ(s[144].first, "stippleLine");
  EXPECT_EQ(s[177].first, "zBegin");
  EXPECT_EQ(s[178].first, "z.zClear");
  EXPECT_EQ(s[245].first, "z32.rgbzTrap");
  for (auto& [name, stub] : s) EXPECT_TRUE(stub) << name;
}

TEST(Slots, StubDoesNothingAndReturnsZero) {
  DOVDC dc{};
  DOV_setCommonVectors_(&dc);
  EXPECT_EQ(dc.getPixel(3, 4), 0u);
  EXPECT_EQ(dc.getWinDC(&dc), nullptr);
  EXPECT_EQ(dc.scanRightForColor(1, 2, 3), 0);
  dc.putPixel = myPutPixel;
  EXPECT_FALSE(DRV_isStub(dc.putPixel));
  EXPECT_TRUE(DRV_isStub(dc.getPixel));
}

// The record current while no context is: only the slots that never touch pixels do nothing;
// every drawing slot, grouped ones included, stops the program.
TEST(Slots, NoContextRecordStopsDrawing) {
  DOVDC dc{};
  DOV_setNoContext_(&dc);
  int stubs = 0;
  DOV_forEachSlot(
      &dc,
      [](void* ctx, const char* name, bool isStub) {
        const std::string slot(name);
        // For a name without a dot, find gives npos and npos + 1 wraps to 0, keeping the whole
        // name; "r.line" becomes "line".
        const std::string member = slot.substr(slot.find('.') + 1);
        EXPECT_EQ(isStub, !DOV_touchesPixels_(member)) << slot;
        *static_cast<int*>(ctx) += isStub;
      },
      &stubs);
  EXPECT_EQ(stubs, 28);
  EXPECT_TRUE(DRV_isNoContext(dc.putPixel));
  EXPECT_TRUE(DRV_isNoContext(dc.dither.trap));
  EXPECT_TRUE(DRV_isNoContext(dc.z.zDitherLine));
  EXPECT_TRUE(DRV_isStub(dc.setColor));
  EXPECT_EQ(dc.surface, nullptr);
}

}  // namespace
