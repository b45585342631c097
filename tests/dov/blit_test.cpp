// Blits between contexts, bitmaps onto contexts and divots.
#include <cstring>
#include <string>
#include <vector>

#include "dov/drivers/packed/packed.h"
#include "tests/dov/soft.h"

namespace {

using dovtest::Pixels;

using dovtest::rgb;

// Driver entries that only say what they were asked.
std::vector<std::string> g_calls;
// The separator goes in front of all numbers but the first. Fixed-point values are printed raw, so
// a scale of 1 appears as 65536.
std::string args(std::initializer_list<long> v) {
  std::string s;
  for (long x : v) {
    if (!s.empty()) s += ',';
    s += std::to_string(x);
  }
  return s;
}
// The source pointer and the pitch are left out, which keeps the expected strings free of
// addresses that change from run to run.
void recPutImage(DOVDC*, int l, int t, int r, int b, int dl, int dt, int op, const void*, int) {
  g_calls.push_back("putImage " + args({l, t, r, b, dl, dt, op}));
}
void recTranslate(DOVDC*, int l, int t, int r, int b, int dl, int dt, int op, const void*, int,
                  int bpp, const palette_t*, const pixel_format_t*) {
  g_calls.push_back("translateImage " + args({l, t, r, b, dl, dt, op, bpp}));
}
void recStretch1x2(DOVDC*, DOVDC*, int l, int t, int r, int b, int dl, int dt, const palette_t*,
                   int id) {
  g_calls.push_back("stretchBlt1x2 " + args({l, t, r, b, dl, dt, id}));
}
void recStretch2x2(DOVDC*, DOVDC*, int l, int t, int r, int b, int dl, int dt, const palette_t*,
                   int id) {
  g_calls.push_back("stretchBlt2x2 " + args({l, t, r, b, dl, dt, id}));
}
// zx and zy are the horizontal and vertical scales in 16.16 fixed point: 131072 is 2 and 98304 is
// 1.5.
void recStretch(DOVDC*, DOVDC*, int l, int t, int r, int b, int dl, int dt, fix32_t zx, fix32_t zy,
                const palette_t*, int id) {
  g_calls.push_back("stretchBlt " + args({l, t, r, b, dl, dt, zx, zy, id}));
}
// xd and yd are the copy directions: 1 means left to right or top down, 0 the reverse.
void recBitBlt(DOVDC*, int l, int t, int r, int b, int dl, int dt, int op, int xd, int yd) {
  g_calls.push_back("bitBlt " + args({l, t, r, b, dl, dt, op, xd, yd}));
}
void recGetImage(DOVDC*, int l, int t, int r, int b, int dl, int dt, int op, void*, int) {
  g_calls.push_back("getImage " + args({l, t, r, b, dl, dt, op}));
}
// Unlike the other recorders this one passes the call on, so the driver routine still does its
// work for the context.
void recSetClipRect(DOVDC* dc, int l, int t, int r, int b) {
  g_calls.push_back("setClipRect " + args({l, t, r, b}));
  DRV_setClipRect(dc, l, t, r, b);
}
void recBitBltOff(DOVDC*, DOVDC*, int l, int t, int r, int b, int dl, int dt, int op) {
  g_calls.push_back("bitBltOff " + args({l, t, r, b, dl, dt, op}));
}

// The driver entries are plain functions without a user argument, so they can report only through
// the global g_calls. The list outlives a test and has to be cleared before the next one starts.
class Blit : public Pixels {
 protected:
  void SetUp() override {
    Pixels::SetUp();
    g_calls.clear();
  }

  // A soft context whose copy and stretch entries record their calls.
  DOVDC* recorder(int w, int h, int bpp = 16) {
    // The pixel format is 565 whatever depth is asked for. The getImage, setClipRect and bitBltOff
    // entries are not replaced here; tests that watch them install their own recorder.
    DOVDC* d = soft(w, h, bpp, &__DOV_pixelFormats[DOV_pf565]);
    d->putImage = recPutImage;
    d->translateImage = recTranslate;
    d->stretchBlt1x2 = recStretch1x2;
    d->stretchBlt2x2 = recStretch2x2;
    d->stretchBlt = recStretch;
    d->bitBlt = recBitBlt;
    return d;
  }
};

// ---------------------------------------------------------------------------------------------
// Copies between contexts.

TEST_F(Blit, MemoryToMemoryCopies) {
  struct {
    rect_t src;
    int dx, dy;
    const char* want;
  } cases[] = {
      {{0, 0, 4, 3}, 0, 0, "1 2 3 4 0|11 12 13 14 0|21 22 23 24 0"},
      {{1, 1, 3, 3}, 2, 0, "0 0 12 13 0|0 0 22 23 0|0 0 0 0 0"},
      {{3, 0, 4, 3}, 4, 0, "0 0 0 0 4|0 0 0 0 14|0 0 0 0 24"},
      {{0, 2, 4, 3}, 1, 1, "0 0 0 0 0|0 21 22 23 24|0 0 0 0 0"},
      {{2, 1, 2, 3}, 0, 0, "0 0 0 0 0|0 0 0 0 0|0 0 0 0 0"},  // empty: nothing
  };
  DOVDC* s = mem(4, 3);
  // The expected strings show the ramp: pixel x, y holds 0x10 * y + x + 1, so x 2, y 1 is 13. The
  // dump is in hexadecimal, with bars between the lines.
  ramp(s);
  for (auto& c : cases) {
    // A fresh destination for each row leaves zeros wherever the copy did not write.
    DOVDC* d = mem(5, 3);
    DOV_bitBltCoord(d, s, c.src.left, c.src.top, c.src.right, c.src.bottom, c.dx, c.dy, 0);
    EXPECT_EQ(dump(d), c.want) << c.src.left << "," << c.src.top << " to " << c.dx << "," << c.dy;
    EXPECT_EQ(DOV_result(), grOK);
  }
}

TEST_F(Blit, EqualFormatsCopyOthersTranslate) {
  DOVDC* s16 = mem(4, 4, 16);
  DOVDC* s15 = mem(4, 4, 15);
  DOVDC* d = recorder(8, 8);
  // The operation reaches the driver unchanged: DOV_XOR_MODE is the 3 at the end of the recorded
  // call. For translateImage the source depth follows it.
  DOV_bitBltCoord(d, s16, 0, 0, 2, 2, 3, 4, DOV_XOR_MODE);
  DOV_bitBltCoord(d, s15, 0, 0, 2, 2, 3, 4, 0);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], "putImage 0,0,2,2,3,4,3");
  EXPECT_EQ(g_calls[1], "translateImage 0,0,2,2,3,4,0,15");
  // A 16-bit context of another channel order is translated too.
  pixel_format_t bgr = __DOV_pixelFormats[DOV_pf565];
  // Red and blue are both five bits wide, so swapping their positions gives a valid format that
  // differs from 565 in channel order alone. Equal depth is therefore not enough for a plain copy.
  std::swap(bgr.redPos, bgr.bluePos);
  d->pf = bgr;
  DOV_bitBltCoord(d, s16, 0, 0, 2, 2, 0, 0, 0);
  EXPECT_EQ(g_calls.back(), "translateImage 0,0,2,2,0,0,0,16");
}

TEST_F(Blit, OverlappingCopiesWithinOneContext) {
  struct {
    int left, top, right, bottom, dx, dy;
    const char* want;
  } cases[] = {
      {0, 0, 3, 3, 1, 1, "1 2 3 4|11 1 2 3|21 11 12 13|31 21 22 23"},
      {1, 1, 4, 4, 0, 0, "12 13 14 4|22 23 24 14|32 33 34 24|31 32 33 34"},
      {0, 0, 2, 4, 2, 0, "1 2 1 2|11 12 11 12|21 22 21 22|31 32 31 32"},
      {0, 1, 4, 4, 0, 0, "11 12 13 14|21 22 23 24|31 32 33 34|31 32 33 34"},
  };
  for (auto& c : cases) {
    // The copy changes its own source, so each row starts from a new ramp.
    DOVDC* d = mem(4, 4);
    ramp(d);
    DOV_bitBltCoord(d, d, c.left, c.top, c.right, c.bottom, c.dx, c.dy, 0);
    EXPECT_EQ(dump(d), c.want) << c.dx << "," << c.dy;
  }
  // The directions handed to the driver: left to right unless moving right, top down unless
  // moving down.
  DOVDC* r = recorder(8, 8);
  DOV_bitBltCoord(r, r, 2, 2, 4, 4, 3, 3, 0);
  // One column to the left and no change of line: staying on the same line counts as top down, so
  // both directions are 1.
  DOV_bitBltCoord(r, r, 2, 2, 4, 4, 1, 2, 0);
  EXPECT_EQ(g_calls[0], "bitBlt 2,2,4,4,3,3,0,0,0");
  EXPECT_EQ(g_calls[1], "bitBlt 2,2,4,4,1,2,0,1,1");
}

// Source and destination clip rectangles each cut the copy and move the other side with it.
TEST_F(Blit, TwoSidedClipping) {
  struct {
    // All rectangles are left, top, right, bottom. In the last row the source clip removes column
    // 0, which moves the destination from x 0 to x 1. The destination clip then ends at x 3,
    // leaving room for two columns, 2 and 3, while all three lines fit from y 1 on.
    rect_t srcClip, dstClip;
    rect_t src;
    int dx, dy;
    const char* want;
  } cases[] = {
      // Source clip cuts left and top: the destination corner moves along.
      {{1, 1, 4, 3},
       {0, 0, 5, 4},
       {0, 0, 4, 3},
       0,
       0,
       "0 0 0 0 0|0 12 13 14 0|0 22 23 24 0|0 0 0 0 0"},
      // Destination clip cuts right and bottom.
      {{0, 0, 4, 3}, {0, 0, 3, 2}, {0, 0, 4, 3}, 1, 0, "0 1 2 0 0|0 11 12 0 0|0 0 0 0 0|0 0 0 0 0"},
      // Destination clip cuts left and top: the source edges move along.
      {{0, 0, 4, 3},
       {2, 2, 5, 4},
       {0, 0, 4, 3},
       1,
       1,
       "0 0 0 0 0|0 0 0 0 0|0 0 12 13 14|0 0 22 23 24"},
      // Both sides.
      {{1, 0, 4, 3},
       {0, 0, 3, 4},
       {0, 0, 4, 3},
       0,
       1,
       "0 0 0 0 0|0 2 3 0 0|0 12 13 0 0|0 22 23 0 0"},
  };
  for (auto& c : cases) {
    DOVDC* s = mem(4, 3);
    DOVDC* d = mem(5, 4);
    ramp(s);
    DOV_setClipRectDC(s, c.srcClip.left, c.srcClip.top, c.srcClip.right, c.srcClip.bottom);
    DOV_setClipRectDC(d, c.dstClip.left, c.dstClip.top, c.dstClip.right, c.dstClip.bottom);
    DOV_bitBltCoord(d, s, c.src.left, c.src.top, c.src.right, c.src.bottom, c.dx, c.dy, 0);
    EXPECT_EQ(dump(d), c.want) << c.srcClip.left << " " << c.dstClip.left;
  }
}

// A copy with no visible pixel has to end before a driver entry is called, and it must neither set
// a result nor clear the one already there.
TEST_F(Blit, NothingVisibleIsNoError) {
  DOVDC* s = mem(4, 4);
  DOVDC* d = recorder(4, 4);
  DOV_setClipRectDC(s, 0, 0, 2, 2);
  __DOV_result = grError;                      // an earlier, unread result stays
  DOV_bitBltCoord(d, s, 2, 2, 4, 4, 0, 0, 0);  // wholly outside the source clip
  DOV_bitBltCoord(d, s, 0, 0, 2, 2, 4, 0, 0);  // wholly outside the destination
  DOV_stretchBltCoord(d, s, 2, 2, 4, 4, 0, 0, 4, 4);
  // Two columns placed at x -2 end at x 0, which is exclusive, so no pixel falls on the
  // destination.
  DOV_transBltCoord(d, s, 0, 0, 2, 2, -2, 0, 0, 1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(DOV_result(), grError);
}

// With clipping off a rectangle still cannot reach outside either device.
TEST_F(Blit, ClippingOffStopsAtTheDevice) {
  DOVDC* s = mem(4, 4);
  DOVDC* d = recorder(4, 4);
  DOV_setClipModeDC(s, 0);
  DOV_setClipModeDC(d, 0);
  // The source loses two columns on the left and one line at the top, which moves the destination
  // from 1,0 to 3,1, and its right edge drops from 6 to 4. From x 3 one column fits on the 4-wide
  // destination, so the source right edge becomes 1. Three lines still fit below y 1.
  DOV_bitBltCoord(d, s, -2, -1, 6, 3, 1, 0, 0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "putImage 0,0,1,3,3,1,0");
}

TEST_F(Blit, ViewportsMakeDeviceCoordinates) {
  DOVDC* s = mem(6, 6);
  ramp(s);
  DOVDC* d = recorder(8, 8);
  DOV_setViewportDC(s, 2, 1, 6, 6);
  DOV_setViewportDC(d, 3, 3, 8, 8);
  // Viewport origins are added on both sides: source 0,0 becomes 2,1 and destination 1,0 becomes
  // 4,3.
  DOV_bitBltCoord(d, s, 0, 0, 2, 2, 1, 0, 0);
  EXPECT_EQ(g_calls[0], "putImage 2,1,4,3,4,3,0");
  // Clip rectangles are in viewport coordinates: the destination viewport is 5 wide.
  DOV_bitBltCoord(d, s, 0, 0, 4, 2, 3, 0, 0);
  // Destination x 3 is device column 6, and the viewport ends at 8. Two of the four columns fit,
  // so the source right edge is 4 instead of 6.
  EXPECT_EQ(g_calls[1], "putImage 2,1,4,3,6,3,0");
}

TEST_F(Blit, RefusedCombinations) {
  DOVDC* m = mem(4, 4);
  DOVDC* one = soft(4, 4, 1);
  DOVDC* four = soft(4, 4, 4);
  DOVDC* d = recorder(4, 4);
  DOVDC* d32 = soft(4, 4, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  DOVDC* win = recorder(4, 4);
  win->deviceType = DOV_WINDOWED_DC;
  DOVDC* win2 = recorder(4, 4);
  win2->deviceType = DOV_WINDOWED_DC;
  win->surface = win2->surface = nullptr;  // windows have no surface to read
  struct {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so the contexts have to
    // come in as arguments. Every row must keep the order used in the loop: m, one, four, d, d32,
    // win, win2.
    void (*call)(DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC*);
  } cases[] = {
      {"1-bit source", [](DOVDC* m, DOVDC* one, DOVDC*, DOVDC*, DOVDC*, DOVDC*,
                          DOVDC*) { DOV_bitBltCoord(m, one, 0, 0, 4, 4, 0, 0, 0); }},
      {"stretch onto itself", [](DOVDC* m, DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC*,
                                 DOVDC*) { DOV_stretchBltCoord(m, m, 0, 0, 2, 2, 0, 0, 4, 4); }},
      {"stretch from 4 bits", [](DOVDC* m, DOVDC*, DOVDC* four, DOVDC*, DOVDC*, DOVDC*,
                                 DOVDC*) { DOV_stretchBltCoord(m, four, 0, 0, 2, 2, 0, 0, 4, 4); }},
      {"keyed from 4 bits", [](DOVDC* m, DOVDC*, DOVDC* four, DOVDC*, DOVDC*, DOVDC*,
                               DOVDC*) { DOV_transBltCoord(m, four, 0, 0, 2, 2, 0, 0, 0, 1); }},
      {"keyed between depths", [](DOVDC* m, DOVDC*, DOVDC*, DOVDC*, DOVDC* d32, DOVDC*,
                                  DOVDC*) { DOV_transBltCoord(d32, m, 0, 0, 2, 2, 0, 0, 0, 1); }},
      {"keyed onto itself", [](DOVDC* m, DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC*,
                               DOVDC*) { DOV_transBltCoord(m, m, 0, 0, 2, 2, 1, 1, 0, 0); }},
      {"window to window", [](DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC* w,
                              DOVDC* w2) { DOV_bitBltCoord(w, w2, 0, 0, 2, 2, 0, 0, 0); }},
      {"window into a memory context of another depth",
       [](DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC* d32, DOVDC* w, DOVDC*) {
         DOV_bitBltCoord(d32, w, 0, 0, 2, 2, 0, 0, 0);
       }},
      {"stretch from a window", [](DOVDC* m, DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC* w,
                                   DOVDC*) { DOV_stretchBltCoord(m, w, 0, 0, 2, 2, 0, 0, 4, 4); }},
      {"keyed from a window", [](DOVDC* m, DOVDC*, DOVDC*, DOVDC*, DOVDC*, DOVDC* w,
                                 DOVDC*) { DOV_transBltCoord(m, w, 0, 0, 2, 2, 0, 0, 0, 1); }},
      {"linear copy from memory", [](DOVDC* m, DOVDC*, DOVDC*, DOVDC* d, DOVDC*, DOVDC*,
                                     DOVDC*) { DOV_bitBltLinCoord(d, m, 0, 0, 0, 2, 2, 0); }},
      {"linear keyed copy from memory",
       [](DOVDC* m, DOVDC*, DOVDC*, DOVDC* d, DOVDC*, DOVDC*, DOVDC*) {
         DOV_transBltLinCoord(d, m, 0, 0, 0, 2, 2, 0, 1);
       }},
  };
  for (auto& c : cases) {
    // The result is read after each call, so a refusal is tied to the row that caused it.
    c.call(m, one, four, d, d32, win, win2);
    EXPECT_EQ(DOV_result(), grInvalidDevice) << c.what;
  }
  // The refusals must come before the driver is reached: d and both windows record their calls,
  // and none of them was asked for anything.
  EXPECT_TRUE(g_calls.empty());
  EXPECT_STREQ(DOV_errorMsg(grInvalidDevice), "Invalid device type for operation");
}

TEST_F(Blit, WindowIntoMemoryReadsThroughGetImage) {
  DOVDC* win = recorder(8, 8);
  win->deviceType = DOV_WINDOWED_DC;
  // The recorder does not cover this entry. The read is made through the source context's driver,
  // so the hook belongs on the window and not on the memory context.
  win->getImage = recGetImage;
  DOVDC* m = mem(8, 8);
  DOV_bitBltCoord(m, win, 1, 2, 5, 6, 3, 0, DOV_OR_MODE);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "getImage 1,2,5,6,3,0,2");
}

// Operations on a context that is not the current one program its clip rectangle first and
// the current context's back afterwards.
TEST_F(Blit, ClipBracketAroundOtherContexts) {
  DOVDC* cur = recorder(8, 8);
  cur->setClipRect = recSetClipRect;
  DOVDC* other = recorder(8, 8);
  other->setClipRect = recSetClipRect;
  DOV_makeCurrentDC(cur);
  DOV_setClipRect(0, 0, 5, 5);
  DOV_setClipRectDC(other, 1, 1, 7, 7);
  // The clip calls above may already have been recorded. They are dropped so that the count covers
  // the copy alone.
  g_calls.clear();
  DOV_bitBltCoord(other, other, 1, 1, 3, 3, 4, 4, 0);
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0], "setClipRect 1,1,7,7");
  EXPECT_EQ(g_calls[1], "bitBlt 1,1,3,3,4,4,0,0,0");
  // The rectangle put back is the current context's own 0,0,5,5, not the one programmed for the
  // copy.
  EXPECT_EQ(g_calls[2], "setClipRect 0,0,5,5");
  // Offscreen memory onto the display goes through the source's entry in the same bracket.
  DOVDC* off = recorder(8, 8);
  off->deviceType = DOV_OFFSCREEN_DC;
  // The entry goes on the source, because the copy is looked up there and not on the display
  // context.
  off->bitBltOff = recBitBltOff;
  other->deviceType = DOV_DISPLAY_DC;
  g_calls.clear();
  DOV_bitBltCoord(other, off, 0, 0, 2, 2, 2, 2, 0);
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[1], "bitBltOff 0,0,2,2,2,2,0");
  // On the current context there is nothing to program.
  g_calls.clear();
  // The single entry is the copy itself, without a clip call before or after it.
  DOV_bitBltCoord(cur, cur, 0, 0, 2, 2, 1, 1, 0);
  ASSERT_EQ(g_calls.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Stretches.

TEST_F(Blit, StretchDispatch) {
  DOVDC* s = mem(320, 240);
  // w and h are the destination size for a 320 by 240 source. Doubling both sides or the height
  // alone has its own driver entry; doubling the width alone goes to the general stretch with
  // scales 131072 and 65536, which are 2 and 1.
  struct {
    int w, h;
    const char* want;
  } cases[] = {
      {640, 480, "stretchBlt2x2 0,0,320,240,0,0,1"},
      {320, 480, "stretchBlt1x2 0,0,320,240,0,0,1"},
      {640, 240, "stretchBlt 0,0,320,240,0,0,131072,65536,1"},
      {480, 360, "stretchBlt 0,0,320,240,0,0,98304,98304,1"},
      {320, 240, "putImage 0,0,320,240,0,0,0"},  // same size: a plain copy
      {160, 240, "stretchBlt 0,0,320,240,0,0,32768,65536,1"},
  };
  for (auto& c : cases) {
    g_calls.clear();
    DOVDC* d = recorder(640, 480);
    DOV_stretchBltCoord(d, s, 0, 0, 320, 240, 0, 0, c.w, c.h);
    ASSERT_EQ(g_calls.size(), 1u) << c.w << "x" << c.h;
    EXPECT_EQ(g_calls[0], c.want);
  }
  // A third of the size: the scale is truncated.
  g_calls.clear();
  DOVDC* d = recorder(640, 480);
  // 100/300 of 65536 is 21845.33, passed as 21845. The vertical scale is exactly a half, 32768.
  DOV_stretchBltCoord(d, s, 0, 0, 300, 200, 0, 0, 100, 100);
  EXPECT_EQ(g_calls[0], "stretchBlt 0,0,300,200,0,0,21845,32768,1");
}

TEST_F(Blit, StretchPixels) {
  DOVDC* s = mem(3, 2);
  ramp(s);
  // In the last row the ends of the three source columns fall at 1.67, 3.33 and 5. Rounded to 2, 3
  // and 5 they give the widths 2 1 2, and line ends at 1.5 and 3 give the heights 2 1.
  struct {
    int w, h;
    const char* want;
  } cases[] = {
      // 2x2.
      {6, 4, "1 1 2 2 3 3|1 1 2 2 3 3|11 11 12 12 13 13|11 11 12 12 13 13"},
      // 1x2.
      {3, 4, "1 2 3 0 0 0|1 2 3 0 0 0|11 12 13 0 0 0|11 12 13 0 0 0"},
      // General: 2 x 1, and 1.67 x 1.5 (steps 2 1 2, lines 2 1).
      {6, 2, "1 1 2 2 3 3|11 11 12 12 13 13|0 0 0 0 0 0|0 0 0 0 0 0"},
      {5, 3, "1 1 2 3 3 0|1 1 2 3 3 0|11 11 12 13 13 0|0 0 0 0 0 0"},
  };
  for (auto& c : cases) {
    // The destination is at least as large as every stretch here, so the zeros around the picture
    // show that nothing was written past its edges.
    DOVDC* d = mem(6, 4);
    DOV_stretchBltCoord(d, s, 0, 0, 3, 2, 0, 0, c.w, c.h);
    EXPECT_EQ(dump(d), c.want) << c.w << "x" << c.h;
  }
}

TEST_F(Blit, StretchClipsBothSides) {
  DOVDC* s = mem(4, 2);
  ramp(s);
  struct {
    // The scale is 2 both ways. With the destination ending at x 5, 5 / 2 gives two whole source
    // columns, which fill x 0 to 3, and column 4 stays empty although it is inside the clip.
    rect_t srcClip, dstClip;
    const char* want;
  } cases[] = {
      // Destination clip cuts the left two columns: one source column fewer, drawn in place.
      {{0, 0, 4, 2},
       {2, 0, 8, 4},
       "0 0 2 2 3 3 4 4|0 0 2 2 3 3 4 4|0 0 12 12 13 13 14 14|0 0 12 12 13 13 14 14"},
      // And the right three: the source keeps what fits whole.
      {{0, 0, 4, 2},
       {0, 0, 5, 2},
       "1 1 2 2 0 0 0 0|1 1 2 2 0 0 0 0|0 0 0 0 0 0 0 0|0 0 0 0 0 0 0 0"},
      // Source clip cuts the first column and the last line: the destination moves by twice.
      {{1, 0, 4, 1},
       {0, 0, 8, 4},
       "0 0 2 2 3 3 4 4|0 0 2 2 3 3 4 4|0 0 0 0 0 0 0 0|0 0 0 0 0 0 0 0"},
  };
  for (auto& c : cases) {
    DOVDC* d = mem(8, 4);
    // The source is shared by all rows, so its clip rectangle has to be set again each time; the
    // destination is new.
    DOV_setClipRectDC(s, c.srcClip.left, c.srcClip.top, c.srcClip.right, c.srcClip.bottom);
    DOV_setClipRectDC(d, c.dstClip.left, c.dstClip.top, c.dstClip.right, c.dstClip.bottom);
    DOV_stretchBltCoord(d, s, 0, 0, 4, 2, 0, 0, 8, 4);
    EXPECT_EQ(dump(d), c.want) << c.srcClip.right << " " << c.dstClip.left << ","
                               << c.dstClip.right;
  }
}

// A same-depth stretch between channel orders converts each pixel; the driver's fast stretch
// would copy the words as they are.
TEST_F(Blit, StretchBetweenChannelOrdersConverts) {
  pixel_format_t bgr = __DOV_pixelFormats[DOV_pf565];
  std::swap(bgr.redPos, bgr.bluePos);
  DOVDC* s = mem(2, 1);
  setPx(s, 0, 0, 0xF800);  // red
  setPx(s, 1, 0, 0x07E0);  // green
  DOVDC* d = soft(4, 2, 16, &bgr);
  // With these entries installed, a stretch that overlooked the channel order would show f800
  // where 1f is expected. Green sits in the middle of both formats and stays 7e0.
  d->stretchBlt2x2 = PACKED16_stretchBlt2x2;
  d->stretchBlt1x2 = PACKED16_stretchBlt1x2;
  DOV_stretchBltCoord(d, s, 0, 0, 2, 1, 0, 0, 4, 2);
  EXPECT_EQ(dump(d), "1f 1f 7e0 7e0|1f 1f 7e0 7e0");
  // The next stretch is two columns wide instead of four, so what the first one left in columns 2
  // and 3 must go.
  fill(d, 0);
  DOV_stretchBltCoord(d, s, 0, 0, 2, 1, 0, 0, 2, 2);
  EXPECT_EQ(dump(d), "1f 7e0 0 0|1f 7e0 0 0");
  // 8-bit contexts of different palettes are translated the same way.
  DOVDC* s8 = soft(1, 1, 8);
  DOVDC* d8 = soft(2, 2, 8);
  // The match is made by colour and not by index: source entry 4 is grey 50, which the destination
  // palette holds at index 0x32, that is 50.
  s8->colorTab[4] = rgb(50, 50, 50);
  setPx(s8, 0, 0, 4);
  DOV_stretchBltCoord(d8, s8, 0, 0, 1, 1, 0, 0, 2, 2);
  EXPECT_EQ(dump(d8), "32 32|32 32");
}

// The 16-bit driver hands stretches from other depths to the software rasteriser.
TEST_F(Blit, StretchIntoSixteenBitsFromOtherDepths) {
  DOVDC* s8 = soft(2, 1, 8);
  s8->colorTab[1] = rgb(255, 255, 255);
  s8->colorTab[2] = rgb(0, 0, 255);
  setPx(s8, 0, 0, 1);
  setPx(s8, 1, 0, 2);
  DOVDC* d = mem(4, 2);
  DOV_stretchBltCoord(d, s8, 0, 0, 2, 1, 0, 0, 4, 2);
  EXPECT_EQ(dump(d), "ffff ffff 1f 1f|ffff ffff 1f 1f");
  DOVDC* s32 = soft(2, 1, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  setPx(s32, 0, 0, 0x00FF00);
  setPx(s32, 1, 0, 0xFF0000);
  // On a 15-bit destination green has five bits at position 5, giving 3e0, and red moves down to
  // 7c00.
  d = mem(2, 2, 15);
  DOV_stretchBltCoord(d, s32, 0, 0, 2, 1, 0, 0, 2, 2);
  EXPECT_EQ(dump(d), "3e0 7c00|3e0 7c00");
  d = mem(3, 1);
  DOV_stretchBltCoord(d, s32, 0, 0, 2, 1, 0, 0, 3, 1);  // general: steps 2, 1
  EXPECT_EQ(dump(d), "7e0 7e0 f800");
}

// ---------------------------------------------------------------------------------------------
// Colour-keyed copies.

TEST_F(Blit, KeyedCopies) {
  DOVDC* s = mem(4, 1);
  DOVDC* d = mem(4, 1);
  // The source is 9 0 9 0 and the destination 0 0 5 5, so the four columns cover every pairing of
  // key and other value.
  for (int x = 0; x < 4; ++x) setPx(s, x, 0, x % 2 ? 0 : 9);
  for (int x = 0; x < 4; ++x) setPx(d, x, 0, x < 2 ? 0 : 5);
  DOV_transBltCoord(d, s, 0, 0, 4, 1, 0, 0, 0, 1);  // skip source pixels equal to 0
  EXPECT_EQ(dump(d), "9 0 9 5");
  // The first copy changed the destination, so it is filled again before the second rule is tried.
  for (int x = 0; x < 4; ++x) setPx(d, x, 0, x < 2 ? 0 : 5);
  // Here source pixels equal to the key are copied like the others: column 1 receives the source's
  // 0, while columns 2 and 3 keep 5.
  DOV_transBltCoord(d, s, 0, 0, 4, 1, 0, 0, 0, 0);  // only where the destination holds 0
  EXPECT_EQ(dump(d), "9 0 5 5");
}

// ---------------------------------------------------------------------------------------------
// Bitmaps.

struct Image {
  // The header points into the two vectors beside it. A copy of an Image would still point at the
  // first one's storage, and resizing a vector may leave the header's pointer dangling until it is
  // set again.
  bitmap_t bm{};
  std::vector<uint8_t> bits;
  std::vector<palette_t> pal;
  Image(int w, int h, int bpp, int pitch) : bits(static_cast<size_t>(pitch) * h) {
    bm.width = w;
    bm.height = h;
    bm.bitsPerPixel = bpp;
    bm.bytesPerLine = pitch;
    bm.surface = bits.data();
    // Up to 8 bits the palette is a grey ramp with 2^bpp entries. Deeper images keep the null
    // palette that bm starts with.
    if (bpp <= 8) {
      pal.assign(static_cast<size_t>(1) << bpp, palette_t{});
      for (size_t i = 0; i < pal.size(); ++i)
        pal[i] = rgb(static_cast<int>(i), static_cast<int>(i), static_cast<int>(i));
      bm.pal = pal.data();
    }
  }
};

TEST_F(Blit, BitmapsOfAnotherDepthAreTranslated) {
  Image img(3, 2, 8, 4);
  img.pal[1] = rgb(255, 255, 255);
  img.pal[2] = rgb(255, 0, 0);
  // Each line is three pixels and one padding byte, since the pitch is 4. The padding must not
  // show up in the destination.
  const uint8_t px8[] = {1, 2, 0, 0, 2, 1, 1, 0};
  std::memcpy(img.bits.data(), px8, sizeof px8);
  DOVDC* d = mem(4, 3);
  DOV_putBitmap(d, 1, 1, &img.bm, 0);
  EXPECT_EQ(dump(d), "0 0 0 0|0 ffff f800 0|0 f800 ffff ffff");
  // A section, cut by the bitmap's edge.
  d = mem(4, 3);
  // Source columns 1 to 9 are cut to the bitmap's width of 3, which leaves indices 2 and 0 of the
  // first line: red and black at 0,2.
  DOV_putBitmapSection(d, 1, 0, 9, 1, 0, 2, &img.bm, 0);
  EXPECT_EQ(dump(d), "0 0 0 0|0 0 0 0|f800 0 0 0");
  // A 16-bit bitmap carries no palette: copied unchanged.
  Image deep(2, 1, 16, 4);
  deep.bits[0] = 0x34;
  deep.bits[1] = 0x12;
  DOV_putBitmap(d, 2, 0, &deep.bm, 0);
  EXPECT_EQ(px(d, 2, 0), 0x1234u);
}

TEST_F(Blit, DeepBitmapsOfAnotherFormatAreConverted) {
  Image bgr(2, 1, 24, 8);
  const uint8_t bytes[] = {0, 0, 255, 255, 0, 0};  // red, blue (bytes blue, green, red)
  std::memcpy(bgr.bits.data(), bytes, sizeof bytes);
  // The field is a pointer to non-const, hence the cast. The format table is shared by other tests
  // and must not be written through it.
  bgr.bm.pf = const_cast<pixel_format_t*>(&__DOV_pixelFormats[DOV_pfRGB24]);
  DOVDC* d = mem(2, 1);
  DOV_putBitmap(d, 0, 0, &bgr.bm, 0);
  EXPECT_EQ(dump(d), "f800 1f");
  DOVDC* d32 = soft(2, 1, 32, &__DOV_pixelFormats[DOV_pfABGR32]);
  DOV_putBitmap(d32, 0, 0, &bgr.bm, 0);
  EXPECT_EQ(dump(d32), "ff ff0000");
}

TEST_F(Blit, EightBitBitmapPalettesAreComparedWhole) {
  Image img(2, 1, 8, 4);
  img.bits[0] = 20;
  img.bits[1] = 3;
  DOVDC* d = soft(2, 1, 8);
  d->translateImage = recTranslate;
  d->putImage = recPutImage;
  DOV_putBitmap(d, 0, 0, &img.bm, 0);  // equal palettes: a plain copy
  // The pixels are 20 and 3, so entry 200 is not even used. The difference still forces a
  // translation, because the palettes are compared and not the colours in use.
  img.pal[200] = rgb(1, 2, 3);         // differs beyond entry 15 only
  DOV_putBitmap(d, 0, 0, &img.bm, 0);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], "putImage 0,0,2,1,0,0,0");
  EXPECT_EQ(g_calls[1], "translateImage 0,0,2,1,0,0,0,8");
  // On a 4-bit context only 16 entries count.
  DOVDC* d4 = soft(2, 1, 4);
  d4->putImage = recPutImage;
  d4->translateImage = recTranslate;
  Image img4(2, 1, 4, 4);
  img4.pal.resize(256);
  for (int i = 0; i < 16; ++i) img4.pal[i] = d4->colorTab[i];
  img4.pal[100] = rgb(9, 9, 9);
  // The resize above may have moved the palette, so the header needs the new address.
  img4.bm.pal = img4.pal.data();
  DOV_putBitmap(d4, 0, 0, &img4.bm, 0);
  EXPECT_EQ(g_calls.back(), "putImage 0,0,2,1,0,0,0");
}

TEST_F(Blit, OneBitBitmapsDrawInTheCurrentColour) {
  Image mono(8, 2, 1, 4);
  mono.bits[0] = 0xC1;  // ##.....#
  mono.bits[4] = 0x3C;  // ..####..
  DOVDC* d = soft(8, 3, 8);
  fill(d, 1);
  d->intColor = 7;
  // Pixels 0, 1 and 7 of the first line fall at x -2, -1 and 5, so only x 5 changes, from 1 to 1 ^
  // 7 = 6. Pixels 2 to 5 of the second line land at x 0 to 3.
  DOV_putBitmap(d, -2, 1, &mono.bm, DOV_XOR_MODE);  // cut on the left: drawn in place
  EXPECT_EQ(dump(d), "1 1 1 1 1 1 1 1|1 1 1 1 1 6 1 1|6 6 6 6 1 1 1 1");
  // The operation passed in the call must not stay behind as the context's write mode.
  EXPECT_EQ(d->a.writeMode, DOV_REPLACE_MODE);
  EXPECT_EQ(DOV_result(), grOK);
  DOV_putBitmapSection(d, 0, 0, 8, 2, 0, 0, &mono.bm, 0);
  EXPECT_EQ(DOV_result(), grInvalidDevice);
}

TEST_F(Blit, MasksIconsAndMonoImages) {
  Image mask(8, 1, 1, 4);
  mask.bits[0] = 0x81;
  DOVDC* d = soft(8, 1, 8);
  fill(d, 2);
  d->intColor = 3;
  DOV_putBitmapMask(d, 0, 0, &mask.bm, 9);
  EXPECT_EQ(dump(d), "9 2 2 2 2 2 2 9");
  // The mask is drawn in the colour passed in, 9, and the context's own colour 3 is still there
  // afterwards.
  EXPECT_EQ(d->intColor, 3u);
  // Icon: the AND mask in black, then the colour image exclusive-ored over it.
  icon_t icon{};
  // The left four pixels are masked to 0 and the right four keep 2. The exclusive-or then gives 5
  // 5 0 0 on the left, and on the right 2 ^ 0 leaves 2.
  uint8_t andMask[1] = {0xF0};
  Image colour(8, 1, 8, 8);
  for (int i = 0; i < 8; ++i)
    colour.bits[static_cast<size_t>(i)] = static_cast<uint8_t>(i < 2 ? 5 : 0);
  icon.byteWidth = 1;
  icon.andMask = andMask;
  // Only the header is copied. The pixels still belong to colour, which has to outlive the icon.
  icon.bitmap = colour.bm;
  fill(d, 2);
  DOV_putIcon(d, 0, 0, &icon);
  EXPECT_EQ(dump(d), "5 5 0 0 2 2 2 2");
  // Bits 3 and 4 from the left are set, so with the viewport at x 2 the current colour 3 appears
  // at device x 5 and 6.
  const uint8_t glyph[1] = {0x18};
  DOV_setViewportDC(d, 2, 0, 8, 1);
  DOV_putMonoImage(d, 0, 0, 1, 1, glyph);  // at device x 2
  EXPECT_EQ(dump(d), "5 5 0 0 2 3 3 2");
}

TEST_F(Blit, KeyedBitmaps) {
  Image img(3, 1, 16, 8);
  const uint16_t v[3] = {7, 0, 9};
  std::memcpy(img.bits.data(), v, 6);
  DOVDC* d = mem(4, 1);
  fill(d, 1);
  // Pixel 1 holds the key 0 and is skipped, so the background 1 shows between 7 and 9.
  DOV_putBitmapTransparent(d, 1, 0, &img.bm, 0, 1);
  EXPECT_EQ(dump(d), "1 7 1 9");
  DOV_putBitmapTransparentSection(d, 2, 0, 3, 1, -1, 0, &img.bm, 0, 1);  // all cut away
  Image img8(3, 1, 8, 4);
  // Keyed bitmaps are not translated: 8 bits onto a 16-bit context is refused.
  DOV_putBitmapTransparent(d, 0, 0, &img8.bm, 0, 1);
  EXPECT_EQ(DOV_result(), grInvalidDevice);
}

TEST_F(Blit, StretchedBitmaps) {
  Image img(2, 1, 16, 4);
  const uint16_t v[2] = {0x11, 0x22};
  std::memcpy(img.bits.data(), v, 4);
  DOVDC* d = mem(4, 2);
  DOV_stretchBitmap(d, 0, 0, 4, 2, &img.bm);
  EXPECT_EQ(dump(d), "11 11 22 22|11 11 22 22");
  d = mem(4, 2);
  // The four numbers are destination edges, not a size: 1,1 to 3,2 is two columns by one line, the
  // bitmap's own size.
  DOV_stretchBitmap(d, 1, 1, 3, 2, &img.bm);  // same size: put as it is
  EXPECT_EQ(dump(d), "0 0 0 0|0 11 22 0");
  d = mem(4, 2);
  DOV_setClipRectDC(d, 1, 0, 4, 2);
  // The cut of 1 divided by the scale 2 truncates to 0, so drawing starts with source column 0 at
  // x 1. Of the three columns left, 3 / 2 gives one whole source column, so 11 fills x 1 and 2 and
  // x 3 stays empty.
  DOV_stretchBitmap(d, 0, 0, 4, 2, &img.bm);
  // One column cut: the source edge moves by the cut over the scale, truncated.
  EXPECT_EQ(dump(d), "0 11 11 0|0 11 11 0");
  Image img4(2, 1, 4, 4);
  DOV_stretchBitmap(d, 0, 0, 4, 2, &img4.bm);
  EXPECT_EQ(DOV_result(), grInvalidDevice);
}

TEST_F(Blit, MonoMasks) {
  Image img(10, 2, 24, 32);
  for (int x = 0; x < 10; ++x) {
    // Pixels 0, 3, 6 and 9 get the other colour. The copies below take the low three bytes of v,
    // which relies on little-endian order.
    const uint32_t v = x % 3 ? 0xABCDEF : 0x010203;
    std::memcpy(&img.bits[static_cast<size_t>(x) * 3], &v, 3);
    std::memcpy(&img.bits[32 + static_cast<size_t>(x) * 3], &v, 3);
  }
  img.bits[32 + 27] = 0xEF;  // pixel 9 of line 1: 0xABCDEF
  img.bits[32 + 28] = 0xCD;
  img.bits[32 + 29] = 0xAB;
  bitmap_t* m = DOV_buildMonoMask(&img.bm, 0xFFABCDEF);  // compared on 3 bytes
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->width, 10);
  EXPECT_EQ(m->height, 2);
  EXPECT_EQ(m->bitsPerPixel, 1);
  // Ten pixels need two bytes; the mask lines are not padded further.
  EXPECT_EQ(m->bytesPerLine, 2);
  EXPECT_EQ(m->pal, nullptr);
  EXPECT_EQ(m->surface[0], 0x92);  // #..#..#. then #. : pixels 0, 3, 6, 9 differ
  EXPECT_EQ(m->surface[1], 0x40);
  EXPECT_EQ(m->surface[2], 0x92);
  EXPECT_EQ(m->surface[3], 0x00);
  // The mask belongs to the caller and is released with DOV_free.
  DOV_free(m);
  Image four(4, 4, 4, 4);
  EXPECT_EQ(DOV_buildMonoMask(&four.bm, 0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Divots.

TEST_F(Blit, DivotsThroughTheViewport) {
  DOVDC* d = mem(12, 3);
  ramp(d);
  DOV_setViewportDC(d, 1, 0, 12, 3);
  // Viewport 4..8 is device 5..9, which the 16-bit driver widens to 4..10.
  const int32_t size = DOV_divotSizeCoord(d, 4, 0, 8, 2);
  // Six 16-bit pixels make 12 bytes a line for two lines, and 18 bytes come on top of the pixels.
  EXPECT_EQ(size, 18 + 2 * 12);
  // Eight guard bytes follow the reported size. If any of them changes, the divot was written past
  // the size that callers allocate.
  std::vector<uint8_t> divot(static_cast<size_t>(size) + 8, 0xEE);
  DOV_getDivotCoord(d, 4, 0, 8, 2, divot.data());
  for (size_t i = static_cast<size_t>(size); i < divot.size(); ++i) EXPECT_EQ(divot[i], 0xEE);
  fill(d, 0);
  // No position is passed, so the divot has to carry its own. The widened columns 4 to 9 come
  // back, not just the 5 to 8 asked for.
  DOV_putDivot(d, divot.data());
  EXPECT_EQ(dump(d),
            "0 0 0 0 5 6 7 8 9 a 0 0|0 0 0 0 15 16 17 18 19 1a 0 0|0 0 0 0 0 0 0 0 0 0 0 0");
  // Clipped to the clip rectangle; nothing when nothing is left.
  EXPECT_EQ(DOV_divotSizeCoord(d, 20, 0, 30, 2), 0);
}

TEST(BytesPerLine, ByDepth) {
  // Partly covered bytes count in full. At one bit, pixels 3 to 12 touch two bytes; at four bits,
  // 3 to 8 widens to 2 to 8, or three bytes, and 3 to 9 to four. With four planes the two bytes of
  // one plane count four times, making 8. 15 bits take two bytes a pixel.
  struct {
    int bpp, planes, left, right, bytes;
  } cases[] = {{1, 1, 3, 13, 2},   {1, 1, 0, 8, 1},   {4, 1, 3, 8, 3},
               {4, 1, 3, 9, 4},    {4, 4, 3, 13, 8},  {8, 1, 3, 13, 10},
               {15, 1, 3, 13, 20}, {24, 1, 0, 5, 15}, {32, 1, 1, 2, 4}};
  for (auto& c : cases) {
    DOVDC d{};
    d.mi.bitsPerPixel = c.bpp;
    d.mi.numberOfPlanes = c.planes;
    EXPECT_EQ(DOV_bytesPerLine_(&d, c.left, c.right), c.bytes) << c.bpp << " " << c.left;
  }
}

}  // namespace
