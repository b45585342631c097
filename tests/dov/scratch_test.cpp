// The scratch buffer's rule: the outermost user holds __DOV_buf, grown on entry; a user nested
// inside it gets storage of its own, so the buffer never moves or changes under its holder.
#include <cstring>

#include "dov/emulate/emu.h"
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

}  // namespace
