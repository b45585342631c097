/*
 * Tests how viewport, origin and clip rectangle combine into device coordinates, on a 200 by 100
 * context. Setting any of the three recomputes the device clip that drawing uses, and the tests
 * read the live context directly to see it. Others cover contexts that are not current, clearing
 * through a recording driver, and regions stored as linked bands of segments.
 */
#include <vector>

#include "tests/dov/fixture.h"

namespace {

using dovtest::Lib;
using dovtest::recRecord;

class Viewports : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    // The recording driver has to be registered before a 16-bit context is created on it.
    ASSERT_EQ(DOV_registerDriver("PACK16.DRV", &recRecord("PACK16.DRV")), 0);
    dc = DOV_createMemoryDC(200, 100, 16, nullptr);
    ASSERT_NE(dc, nullptr);
    DOV_makeCurrentDC(dc);
  }
  DOVDC* dc = nullptr;
};

void expectRect(const rect_t& r, int l, int t, int rt, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST_F(Viewports, SetViewportResetsClipAndPosition) {
  // A position other than zero, so that the reset is visible.
  __DOV_dc.a.CP = {5, 5};
  DOV_setViewport(10, 10, 110, 60);
  EXPECT_EQ(DOV_maxx(), 99);
  EXPECT_EQ(DOV_maxy(), 49);
  rect_t r;
  DOV_getClipRect(&r);
  expectRect(r, 0, 0, 100, 50);
  expectRect(__DOV_dc.clipRectDev, 10, 10, 110, 60);
  // The device viewport is held in 16.16 fixed point, the device clip in whole pixels.
  expectRect(__DOV_dc.viewPortDev, 10 << 16, 10 << 16, 110 << 16, 60 << 16);
  EXPECT_EQ(__DOV_dc.a.CP.x, 0);
  EXPECT_EQ(__DOV_dc.a.CP.y, 0);
  DOV_setClipRect(-5, -5, 1000, 1000);
  DOV_getClipRect(&r);
  expectRect(r, 0, 0, 100, 50);
  DOV_setClipRect(5, 6, 20, 30);
  // Viewport corner plus clip: 10 + 5 = 15 and 10 + 6 = 16. The fixed-point clip stays in viewport
  // coordinates.
  expectRect(__DOV_dc.clipRectDev, 15, 16, 30, 40);
  expectRect(__DOV_dc.clipRectFX, 5 << 16, 6 << 16, 20 << 16, 30 << 16);
}

TEST_F(Viewports, ClipRectIsCutToTheDevice) {
  DOV_setViewport(150, 50, 250, 150);  // hangs over the device's edge
  // Only 50 of the viewport's 100 columns and rows lie on the device, so both forms of the clip
  // shrink to them.
  expectRect(__DOV_dc.a.clipRect, 0, 0, 50, 50);
  expectRect(__DOV_dc.clipRectDev, 150, 50, 200, 100);
}

TEST_F(Viewports, OriginMovesViewportPoints) {
  DOV_setViewport(10, 10, 110, 60);
  DOV_setViewportOrg(20, 0);
  point_t p{20, 0};
  DOV_localToGlobal(&p);
  // Device position is viewport corner plus point minus origin: 10 + 20 - 20 = 10.
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  DOV_globalToLocal(&p);
  EXPECT_EQ(p.x, 20);
  point_t org;
  DOV_getViewportOrg(&org);
  EXPECT_EQ(org.x, 20);
  // A second origin replaces the first.
  DOV_setViewportOrg(30, 0);
  rect_t vp;
  DOV_getViewport(&vp);
  // The viewport is reported relative to the origin: 10 - 30 = -20 and 110 - 30 = 80.
  EXPECT_EQ(vp.left, -20);
  EXPECT_EQ(vp.right, 80);
  // The clip rectangle is in viewport coordinates, which lie where points are drawn: at the
  // viewport corner the origin has moved. It is kept within the viewport, whose viewport
  // coordinates now run from the origin.
  DOV_setClipRect(60, 0, 100, 50);
  rect_t r;
  DOV_getClipRect(&r);
  expectRect(r, 60, 0, 100, 50);
  // Column 60 lands at 10 + 60 - 30 = 40, and the right edge 100 at 80.
  expectRect(__DOV_dc.clipRectDev, 40, 10, 80, 60);
  DOV_setClipRect(0, 0, 100, 50);
  DOV_getClipRect(&r);
  // The left edge 0 would fall at device column -20, so it is cut to 30, which is the viewport's
  // corner.
  expectRect(r, 30, 0, 100, 50);
  expectRect(__DOV_dc.clipRectDev, 10, 10, 80, 60);
  // Moving the origin keeps the clip where it is on the device.
  DOV_setViewportOrg(0, 5);
  expectRect(__DOV_dc.clipRectDev, 10, 10, 80, 60);
  DOV_getClipRect(&r);
  // The same device clip seen from the new origin: x is 10 - 10 + 0 = 0 and y is 10 - 10 + 5 = 5.
  expectRect(r, 0, 5, 70, 55);
}

TEST_F(Viewports, ClippingOffUsesTheDeviceAndKeepsTheRectangle) {
  DOV_setViewport(10, 10, 110, 60);
  DOV_setClipRect(1, 2, 3, 4);
  DOV_setClipMode(0);
  EXPECT_EQ(DOV_getClipMode(), 0);
  // Only the device clip widens. The stored rectangle is kept, so switching clipping on again can
  // restore it.
  expectRect(__DOV_dc.clipRectDev, 0, 0, 200, 100);
  rect_t r;
  DOV_getClipRect(&r);
  expectRect(r, 1, 2, 3, 4);
  // Still off after a context switch.
  DOVDC* other = DOV_createMemoryDC(8, 8, 16, nullptr);
  DOV_makeCurrentDC(other);
  DOV_makeCurrentDC(dc);
  expectRect(__DOV_dc.clipRectDev, 0, 0, 200, 100);
  DOV_setClipMode(1);
  expectRect(__DOV_dc.clipRectDev, 11, 12, 13, 14);
}

TEST_F(Viewports, DCFormsOnOtherAndCurrentContexts) {
  DOVDC* other = DOV_createMemoryDC(50, 40, 16, nullptr);
  // The other context is not current, so its own record is changed and dc stays current.
  DOV_setViewportDC(other, 5, 5, 25, 25);
  EXPECT_EQ(DOV_maxxDC(other), 19);
  expectRect(other->clipRectDev, 5, 5, 25, 25);
  EXPECT_TRUE(DOV_isCurrentDC(dc));
  DOV_setRelViewportDC(other, 1, 1, 5, 5);
  rect_t vp;
  DOV_getViewportDC(other, &vp);
  // The relative form adds to the viewport's corner at 5, giving 6 to 10.
  expectRect(vp, 6, 6, 10, 10);
  // On the current context the live copy changes and the record mirrors it.
  DOV_setViewportDC(dc, 0, 0, 50, 50);
  EXPECT_EQ(DOV_maxx(), 49);
  EXPECT_EQ(dc->a.viewPort.right, 50);
  DOV_setClipRectDC(dc, 1, 1, 2, 2);
  expectRect(__DOV_dc.clipRectDev, 1, 1, 2, 2);
  // The device's last column, whatever the viewport is.
  EXPECT_EQ(DOV_sizex(dc), 199);
  EXPECT_EQ(DOV_sizey(dc), 99);
}

TEST_F(Viewports, ClearDeviceAndViewportUseTheBackground) {
  DOV_setBackColor(0x55);
  DOV_setColor(0x77);
  DOV_setWriteMode(DOV_XOR_MODE);
  DOV_setViewport(10, 20, 30, 40);
  // Drops whatever set-up recorded, so only the two clears are compared.
  dovtest::rec().calls.clear();
  DOV_clearDevice();
  DOV_clearViewport();
  // Both fills arrive in device coordinates with the back colour, 55h = 85. The caller's colour
  // and write mode must be back afterwards.
  EXPECT_EQ(dovtest::rec().calls,
            (std::vector<std::string>{"fillRect 0,0,200,100 c=85", "fillRect 10,20,30,40 c=85"}));
  EXPECT_EQ(__DOV_dc.intColor, 0x77u);
  EXPECT_EQ(__DOV_dc.a.writeMode, DOV_XOR_MODE);
}

TEST(Regions, PointInRegionAndTraversal) {
  dovtest::freshLibrary();
  // Without a band list the bounding rectangle is the region. Its right and bottom edges are
  // outside.
  region_t plain{{0, 0, 10, 10}, nullptr};
  EXPECT_EQ(DOV_ptInRegionCoord(9, 9, &plain), 1);
  EXPECT_EQ(DOV_ptInRegionCoord(10, 9, &plain), 0);

  // One band y 5..8 with segments 0..10 and 20..30, then a band 8..9 with 2..4.
  segment_t a4{nullptr, 4}, a3{&a4, 2};
  segment_t s4{nullptr, 30}, s3{&s4, 20}, s2{&s3, 10}, s1{&s2, 0};
  span_t end{nullptr, nullptr, 9};
  span_t second{&end, &a3, 8};
  span_t first{&second, &s1, 5};
  region_t r{{0, 5, 30, 9}, &first};
  EXPECT_EQ(DOV_ptInRegionCoord(25, 6, &r), 1);
  EXPECT_EQ(DOV_ptInRegionCoord(15, 6, &r), 0);
  EXPECT_EQ(DOV_ptInRegionCoord(3, 8, &r), 1);
  EXPECT_EQ(DOV_ptInRegionCoord(5, 8, &r), 0);
  EXPECT_EQ(DOV_ptInRegionCoord(3, 9, &r), 0);
  EXPECT_EQ(DOV_ptInRegionCoord(3, 4, &r), 0);

  // Static, because a lambda passed as a plain function pointer cannot capture a local.
  static std::vector<rect_t> seen;
  seen.clear();
  DOV_traverseRegion(&r, [](const rect_t* rc) { seen.push_back(*rc); });
  ASSERT_EQ(seen.size(), 3u);
  // Rectangles come band by band from the top, and left to right within a band.
  expectRect(seen[0], 0, 5, 10, 8);
  expectRect(seen[1], 20, 5, 30, 8);
  expectRect(seen[2], 2, 8, 4, 9);
  seen.clear();
  DOV_traverseRegion(&plain, [](const rect_t* rc) { seen.push_back(*rc); });
  ASSERT_EQ(seen.size(), 1u);
  expectRect(seen[0], 0, 0, 10, 10);
  DOV_resetState();
}

}  // namespace
