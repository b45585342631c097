// The scratch buffer's rule: the outermost user holds __DOV_buf, grown on entry; a user nested
// inside it gets storage of its own, so the buffer never moves or changes under its holder.
#include <cstring>
#include <string>
#include <vector>

#include "dov/ellipse.h"
#include "dov/emulate/ellipse.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "tests/dov/canvas.h"

namespace {

using dovtest::Canvas;
using dovtest::fx;

TEST_F(Canvas, NestedScratchUsersNeverMoveTheOuterOne) {
  const size_t start = static_cast<size_t>(__DOV_bufSize);
  struct {
    size_t outer, inner;
  } cases[] = {{16, start * 4}, {start, start}, {start * 2, 8}, {0, start + 1}};
  for (auto& c : cases) {
    DOV_ScratchUse outer(c.outer);
    uint8_t* held = outer.data();
    const int32_t heldSize = __DOV_bufSize;
    EXPECT_EQ(held, __DOV_buf);
    EXPECT_GE(static_cast<size_t>(__DOV_bufSize), c.outer);
    std::memset(held, 0x5A, c.outer);
    {
      DOV_ScratchUse inner(c.inner);
      EXPECT_NE(inner.data(), held) << c.inner;
      std::memset(inner.data(), 0xEE, c.inner);
      DOV_ScratchUse deeper(c.inner + 1);
      EXPECT_NE(deeper.data(), inner.data());
    }
    EXPECT_EQ(__DOV_buf, held) << c.outer << " " << c.inner;
    EXPECT_EQ(__DOV_bufSize, heldSize);
    for (size_t i = 0; i < c.outer; ++i) ASSERT_EQ(held[i], 0x5A) << i;
  }
  // Once nobody holds it, a larger request grows the buffer itself.
  DOV_ScratchUse big(start * 8);
  EXPECT_EQ(big.data(), __DOV_buf);
  EXPECT_GE(static_cast<size_t>(__DOV_bufSize), start * 8);
}

// A stretch holds its step table in the buffer while each row is written; a row writer that
// needs more scratch than the buffer has (a translated row, a turned glyph) must not move the
// table away.
void greedyRowWriter(DOVDC* dc, int y, int x, int count, const void* src, const uint32_t* steps) {
  DOV_ScratchUse mine(static_cast<size_t>(__DOV_bufSize) * 3);
  std::memset(mine.data(), 0xEE, static_cast<size_t>(__DOV_bufSize) * 3);
  PACKED16_stretchScanLine(dc, y, x, count, src, steps);
}

TEST_F(Canvas, StretchStepTableStaysPutUnderANestedUser) {
  open(8, 2);
  DOVDC* src = DOV_createMemoryDC(4, 1, 16, &__DOV_pixelFormats[DOV_pf565]);
  auto* s = static_cast<uint16_t*>(src->surface);
  for (int i = 0; i < 4; ++i) s[i] = static_cast<uint16_t>(1 + i);
  __DOV_dc.stretchScanLine = greedyRowWriter;
  const uint8_t* before = __DOV_buf;
  __EMU__stretchBlt(&__DOV_dc, src, 0, 0, 4, 1, 0, 0, fx(2), fx(2), nullptr, 1);
  EXPECT_EQ(__DOV_buf, before);
  EXPECT_EQ(show({{1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'd'}}), "aabbccdd|aabbccdd");
}

// Span routines that ask for more scratch than the buffer has while a fat line or a fat
// ellipse draws the scan list it built in the buffer.
DOV_scanLine_t realScanLine = nullptr;
DOV_drawScanList_t realDrawScanList = nullptr;

void greedy() {
  const size_t n = static_cast<size_t>(__DOV_bufSize) * 3;
  DOV_ScratchUse mine(n);
  std::memset(mine.data(), 0xEE, n);
}

void greedyScanLine(int y, int x1, int x2) {
  greedy();
  realScanLine(y, x1, x2);
}

void greedyDrawScanList(int y, int count, const int16_t* scans) {
  greedy();
  realDrawScanList(y, count, scans);
}

TEST_F(Canvas, ScanListsStayPutUnderANestedUser) {
  struct {
    const char* what;
    void (*draw)();
  } cases[] = {
      {"fat line", [] { __EMU__fatPenLine(fx(1), fx(1), fx(9), fx(6)); }},
      {"steep fat line", [] { __EMU__fatPenLine(fx(8), fx(0), fx(3), fx(8)); }},
      {"fat ellipse", [] { __EMU__fatPenEllipse(1, 1, 8, 6, 0); }},
      {"clipped fat ellipse", [] { __EMU__fatPenEllipse(-3, -2, 12, 9, 1); }},
  };
  for (auto& c : cases) {
    open(12, 10);
    DOV_setColor(1);
    __DOV_dc.a.penWidth = 2;
    __DOV_dc.a.penHeight = 1;
    c.draw();
    const std::string want = show();
    ASSERT_NE(want.find('#'), std::string::npos) << c.what;
    fillAll(0);
    realScanLine = __DOV_dc.r.scanLine;
    realDrawScanList = __DOV_dc.r.drawScanList;
    __DOV_dc.r.scanLine = greedyScanLine;
    __DOV_dc.r.drawScanList = greedyDrawScanList;
    const uint8_t* before = __DOV_buf;
    const int32_t size = __DOV_bufSize;
    c.draw();
    EXPECT_EQ(__DOV_buf, before) << c.what;
    EXPECT_EQ(__DOV_bufSize, size) << c.what;
    EXPECT_EQ(show(), want) << c.what;
    __DOV_dc.r.scanLine = realScanLine;
    __DOV_dc.r.drawScanList = realDrawScanList;
    DOV_destroyDC(dc);
  }
}

// A filled ellipse's list stays whole while a nested user takes more than the buffer holds.
TEST_F(Canvas, EllipseScanListOutlivesANestedUser) {
  scanlist_t list{};
  DOV_ScratchUse space;
  DOV_scanEllipse_(&list, 1, 1, 5, 4, space);
  ASSERT_EQ(list.length, 3);
  const std::vector<int16_t> want(list.scans, list.scans + 6);
  greedy();
  EXPECT_EQ(std::vector<int16_t>(list.scans, list.scans + 6), want);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(list.scans), __DOV_buf);
}

}  // namespace
