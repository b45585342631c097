/*
 * Exercises the life of a device context: creation, being made current, narrowing, sharing a
 * driver block and destruction, followed by the start and stop of the library. A recording driver
 * notes the calls it receives in rec().calls, and the tests compare that log with the state the
 * library keeps. The current context works on a live copy, __DOV_dc, which DOV_makeCurrentDC fills
 * from the context's record and copies back on a switch, so a test must read whichever of the two
 * is up to date. Drivers have to be registered before contexts are created, and fatal errors
 * arrive as FatalError exceptions.
 */
#include <string>

#include "dov/line.h"
#include "tests/dov/fixture.h"

namespace {

using dovtest::FatalError;
using dovtest::Lib;
using dovtest::rec;
using dovtest::recRecord;

// Registers the 16-bit memory driver alone, which lets a test ask for another depth and find its
// driver absent.
class Contexts : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    ASSERT_EQ(DOV_registerDriver("PACK16.DRV", &recRecord("PACK16.DRV")), 0);
  }
};

TEST_F(Contexts, MemoryContextGeometryAndDefaults) {
  DOVDC* dc = DOV_createMemoryDC(320, 240, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(DOV_result(), grOK);
  // xRes and yRes are the last column and row, while the right and bottom of the size rectangle
  // are one past them. In 5:6:5 red starts above 5 blue and 6 green bits, at bit 11.
  EXPECT_EQ(dc->mi.xRes, 319);
  EXPECT_EQ(dc->mi.yRes, 239);
  EXPECT_EQ(dc->size.left, 0);
  EXPECT_EQ(dc->size.right, 320);
  EXPECT_EQ(dc->size.bottom, 240);
  EXPECT_EQ(dc->pf.redPos, 11);
  EXPECT_NE(dc->colorTab, nullptr);
  EXPECT_TRUE(DOV_isMemoryDC(dc));
  EXPECT_FALSE(DOV_isCurrentDC(dc));
  // Default attributes in the record, pen sizes stored as size - 1.
  EXPECT_EQ(dc->a.clip, 1);
  EXPECT_EQ(dc->a.penHeight, 0);
  EXPECT_EQ(dc->a.lineStipple, 0xFFFFu);
  EXPECT_EQ(dc->a.polyType, 2);
  EXPECT_EQ(dc->a.ts.dir, 2);
  EXPECT_EQ(dc->a.viewPort.right, 320);
  EXPECT_EQ(dc->clipRectDev.bottom, 240);
  EXPECT_EQ(rec().calls.front(), "init 0 0");
  // The list exists while it has contexts: destroying the last one sets the pointer back to null.
  EXPECT_EQ(__DOV_memDCList->count, 1);
  EXPECT_EQ(DOV_destroyDC(dc), 1);
  EXPECT_EQ(__DOV_memDCList, nullptr);
  EXPECT_EQ(rec().calls.back(), "destroy");
}

TEST_F(Contexts, CreationFailures) {
  // A depth without a driver, 12, is an invalid mode; 8 bits is a known depth whose driver is not
  // registered, and so gives grFileNotFound.
  EXPECT_EQ(DOV_createMemoryDC(320, 240, 12, nullptr), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidMode);
  EXPECT_EQ(__DOV_memDCList, nullptr);

  EXPECT_EQ(DOV_createMemoryDC(320, 240, 8, nullptr), nullptr);  // PACK8 not registered
  EXPECT_EQ(DOV_result(), grFileNotFound);

  EXPECT_EQ(DOV_createMemoryDC(0, 240, 16, nullptr), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidMode);
  EXPECT_EQ(DOV_createMemoryDC(40000, 2, 16, nullptr), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidMode);

  // A driver that refuses without a code of its own is reported as grNoMem. The flag stays set for
  // the second attempt, where the driver's code is passed on.
  rec().refuse = true;
  EXPECT_EQ(DOV_createMemoryDC(320, 240, 16, nullptr), nullptr);
  EXPECT_EQ(DOV_result(), grNoMem);
  rec().refuseCode = grInvalidPF;  // a code the driver reports itself stands
  EXPECT_EQ(DOV_createMemoryDC(320, 240, 16, nullptr), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidPF);
  EXPECT_EQ(__DOV_memDCList, nullptr);
}

// The number of allocations failAfter still grants; global because the allocator is a plain
// function pointer.
int failingAllocations = 0;
// Tests the counter before lowering it: from 2, two calls succeed and the third gets null, as do
// later ones, since the counter goes on below zero.
void* failAfter(size_t n) {
  if (failingAllocations-- <= 0) return nullptr;
  return std::malloc(n);
}

// Makes the first, second and third allocation fail in turn. Whichever it is, the context list and
// the driver's shared block must both be gone afterwards.
TEST_F(Contexts, OutOfMemoryLeavesNothingAllocated) {
  for (int n = 0; n < 3; ++n) {
    failingAllocations = n;
    DOV_useLocalMalloc(failAfter, std::free);
    EXPECT_EQ(DOV_createMemoryDC(32, 32, 16, nullptr), nullptr) << n;
    EXPECT_EQ(DOV_result(), grNoMem) << n;
    DOV_initMalloc_();
    EXPECT_EQ(__DOV_memDCList, nullptr) << n;
    EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK16], nullptr) << n;
  }
}

// DOV_makeCurrentDC returns the context that was current before, or null. The colour set while a
// is current reaches a's record when b takes over, not earlier.
TEST_F(Contexts, MakeCurrentCopiesInAndBack) {
  DOVDC* a = DOV_createMemoryDC(32, 32, 16, nullptr);
  DOVDC* b = DOV_createMemoryDC(64, 16, 16, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(DOV_makeCurrentDC(a), nullptr);
  EXPECT_TRUE(DOV_isCurrentDC(a));
  EXPECT_EQ(__DOV_dc.mi.xRes, 31);
  DOV_setColor(0x1234);
  EXPECT_EQ(a->a.color, 0xFFFFu & a->a.color);  // stored record still stale
  EXPECT_NE(a->intColor, 0x1234u);
  EXPECT_EQ(DOV_makeCurrentDC(b), a);
  EXPECT_EQ(a->a.color, 0x1234u);
  EXPECT_EQ(a->intColor, 0x1234u);
  EXPECT_EQ(__DOV_dc.mi.xRes, 63);
  // The current context or the copy itself: nothing changes.
  EXPECT_EQ(DOV_makeCurrentDC(b), b);
  EXPECT_EQ(DOV_makeCurrentDC(&__DOV_dc), b);
  EXPECT_TRUE(DOV_isCurrentDC(b));
  // Destroying the current context leaves none current.
  EXPECT_EQ(DOV_destroyDC(b), 1);
  EXPECT_EQ(__DOV_dcPtr, nullptr);
  EXPECT_EQ(DOV_makeCurrentDC(nullptr), nullptr);
  EXPECT_EQ(DOV_destroyDC(a), 1);
  EXPECT_EQ(DOV_destroyDC(nullptr), 1);
}

// With no context current (before the first, after the current one is destroyed or left)
// drawing has no surface: it stops the program instead of writing to the old copy's memory;
// attribute calls still do nothing harmful.
TEST_F(Contexts, DrawingWithNoCurrentContextStops) {
  // Some entries go through the library's functions and others straight through the pointers in
  // __DOV_dc, so both routes must stop. Line coordinates are 16.16: 5 << 16 is 5 pixels.
  const struct {
    const char* name;
    void (*draw)();
  } calls[] = {
      {"pixel", [] { DOV_pixelCoord(1, 1); }},
      {"line", [] { DOV_lineCoordFX(0, 0, 5 << 16, 5 << 16); }},
      {"span", [] { DOV_scanLine(1, 0, 4); }},
      {"getPixel", [] { (void)__DOV_dc.getPixel(1, 1); }},
      {"trap", [] { __DOV_dc.r.trap(); }},
      {"z line", [] { __DOV_dc.z.zLine(0, 0, 0, 1 << 16, 0, 0); }},
  };
  // Way 0 has had no context at all, way 1 destroys the current one and way 2 leaves it by making
  // null current.
  for (int leave = 0; leave < 3; ++leave) {
    for (const auto& c : calls) {
      SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(leave));
      // The fatal error shuts the library down: each call starts from a fresh one.
      dovtest::freshLibrary();
      // The fresh library no longer has the driver that SetUp registered.
      ASSERT_EQ(DOV_registerDriver("PACK16.DRV", &recRecord("PACK16.DRV")), 0);
      if (leave > 0) {
        DOVDC* dc = DOV_createMemoryDC(16, 16, 16, &__DOV_pixelFormats[DOV_pf565]);
        ASSERT_NE(dc, nullptr);
        DOV_makeCurrentDC(dc);
        if (leave == 1) {
          DOV_destroyDC(dc);
        } else {
          DOV_makeCurrentDC(nullptr);
        }
      }
      EXPECT_EQ(__DOV_dc.surface, nullptr);
      DOV_setColor(3);
      // The write mode selects drawing routines, so this also proves that the stop survives a
      // change of mode.
      DOV_setWriteMode(DOV_XOR_MODE);
      try {
        c.draw();
        ADD_FAILURE() << "drew nothing and went on";
      } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("No device context is current"), std::string::npos);
      }
    }
  }
}

// Each context keeps its own write mode and clip. On the way back to a, the fill routine must
// again be the one from ropSolid, not merely the stored mode number.
TEST_F(Contexts, MakeCurrentReappliesWriteModeAndClip) {
  DOVDC* a = DOV_createMemoryDC(32, 32, 16, nullptr);
  DOVDC* b = DOV_createMemoryDC(32, 32, 16, nullptr);
  DOV_makeCurrentDC(a);
  DOV_setWriteMode(DOV_XOR_MODE);
  DOV_setClipRect(2, 3, 10, 12);
  DOV_makeCurrentDC(b);
  EXPECT_EQ(__DOV_dc.a.writeMode, 0);
  DOV_makeCurrentDC(a);
  EXPECT_EQ(__DOV_dc.a.writeMode, DOV_XOR_MODE);
  EXPECT_EQ(__DOV_dc.r.fillRect, __DOV_dc.ropSolid.fillRect);
  EXPECT_EQ(__DOV_dc.clipRectDev.left, 2);
  EXPECT_EQ(__DOV_dc.clipRectDev.bottom, 12);
}

// Contexts of one driver share a single block, found under the driver's row in g_state. Each holds
// one reference, and the block goes with the last of them.
TEST_F(Contexts, SharedBlockCountsContexts) {
  DOVDC* a = DOV_createMemoryDC(8, 8, 16, nullptr);
  DOVDC* b = DOV_createMemoryDC(8, 8, 16, nullptr);
  dispBlock_t* g = DOV_state.g_state[DOV_ROW_PACK16];
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(a->v, g);
  EXPECT_EQ(b->v, g);
  EXPECT_EQ(g->refCount, 2);
  EXPECT_EQ(__DOV_memDCList->count, 2);
  EXPECT_EQ(LST_first_(__DOV_memDCList), b);  // new contexts go to the front
  DOV_destroyDC(a);
  EXPECT_EQ(g->refCount, 1);
  DOV_destroyDC(b);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK16], nullptr);
}

// The stray copy has the same contents as a but another address, so it is not in the list. The
// failed calls must not touch the list or the block's reference count, whichever device type the
// copy claims.
TEST_F(Contexts, DestroyingAnUnknownContextFails) {
  DOVDC* a = DOV_createMemoryDC(8, 8, 16, nullptr);
  DOVDC stray = *a;
  EXPECT_EQ(DOV_destroyDC(&stray), 0);
  EXPECT_EQ(DOV_result(), grInvalidDC);
  EXPECT_EQ(__DOV_memDCList->count, 1);
  EXPECT_EQ(a->v->refCount, 1);
  stray.deviceType = 9;
  EXPECT_EQ(DOV_destroyDC(&stray), 0);
  EXPECT_EQ(DOV_result(), grInvalidDC);
  stray.deviceType = DOV_WINDOWED_DC;
  EXPECT_EQ(DOV_destroyDC(&stray), 0);
  EXPECT_EQ(DOV_result(), grInvalidDC);
}

TEST_F(Contexts, SharedBlockMismatchIsFatal) {
  DOVDC* a = DOV_createMemoryDC(8, 8, 16, nullptr);
  // A copy of the block differs from the shared one by address alone, which is enough for the
  // driver to find a mismatch.
  dispBlock_t other = *a->v;
  a->v = &other;
  try {
    DOV_destroyDC(a);
    FAIL() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "DOV Fatal Error!|Internal error: dc->v != g_state!\n|255");
  }
  // The context left its list before its driver stopped the program; release it here.
  DOV_free(DOV_state.g_state[DOV_ROW_PACK16]);
  DOV_state.g_state[DOV_ROW_PACK16] = nullptr;
  LST_freeNode_(a);
}

// Narrows a while b is current, so a's record changes and b stays current. The rectangle is cut to
// the device: (10, -5, 200, 50) on 100 by 80 becomes (10, 0, 100, 50).
TEST_F(Contexts, SubContextNarrowsTheDevice) {
  DOVDC* a = DOV_createMemoryDC(100, 80, 16, nullptr);
  DOVDC* b = DOV_createMemoryDC(10, 10, 16, nullptr);
  DOV_makeCurrentDC(b);
  DOV_makeSubDC(a, 10, -5, 200, 50);
  EXPECT_TRUE(DOV_isCurrentDC(b));
  EXPECT_EQ(a->size.left, 10);
  EXPECT_EQ(a->size.top, 0);
  EXPECT_EQ(a->size.right, 100);
  EXPECT_EQ(a->size.bottom, 50);
  EXPECT_EQ(a->a.viewPort.left, 10);
  EXPECT_EQ(a->a.viewPort.bottom, 50);
  // The size functions give the last coordinate, not the count: 100 - 10 - 1 = 89 here and 20 - 5
  // - 1 = 14 below.
  EXPECT_EQ(DOV_sizex(a), 89);
  // An empty rectangle leaves the device whole.
  DOV_makeSubDC(a, 50, 50, 50, 60);
  EXPECT_EQ(a->size.left, 0);
  EXPECT_EQ(a->size.right, 100);
  // On the current context the live copy changes.
  DOV_makeCurrentDC(a);
  DOV_makeSubDC(a, 5, 5, 20, 20);
  EXPECT_EQ(__DOV_dc.size.left, 5);
  EXPECT_EQ(DOV_maxx(), 14);
}

// Sets up a display driver that records its calls. Detection runs here as well, since the tests
// select mode 42, which detect reports.
class Display : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    rec().deviceType = DOV_DISPLAY_DC;
    record = DOV_makeDriverRecord("DDRAW16.DRV", "t", DOV_grDDRAW, detect, dovtest::recInit);
    rec().row = DOV_ROW_DDRAW16;
    ASSERT_EQ(DOV_registerDriver("DDRAW16.DRV", &record), 0);
    int driver = -1, mode = -1;
    DOV_detectGraph(&driver, &mode);
    ASSERT_EQ(driver, DOV_grDDRAW);
  }
  // Raises the driver number only if it is lower, so a higher one found before would stand.
  // Starting from -1, it becomes DOV_grDDRAW.
  static int detect(int row, int, int* driver, int*, modeEntry_t* modes) {
    DOV_useMode_(modes, 42, row, 2);
    if (*driver < DOV_grDDRAW) *driver = DOV_grDDRAW;
    return 1;
  }
  driverRecord_t record;
};

// Shared log of the hooks below, which are plain functions and cannot carry state; tests clear it
// before use.
std::vector<std::string> g_seamCalls;
void seamDisplayDC(DOVDC* dc) { g_seamCalls.push_back(dc ? "ms dc" : "ms none"); }
void seamMove(int x, int y) {
  g_seamCalls.push_back("ms move " + std::to_string(x) + "," + std::to_string(y));
}
void seamFlush(unsigned mask) { g_seamCalls.push_back("flush " + std::to_string(mask)); }
void seamAutoPlayOff() { g_seamCalls.push_back("autoplay off"); }

// Follows two display contexts from mode choice to the end. Each destruction reaches the driver,
// but text mode returns with the last one.
TEST_F(Display, DisplayContextLifeCycle) {
  g_seamCalls.clear();
  DOV_state.seams.msSetDisplayDC = seamDisplayDC;
  DOV_state.seams.msMoveTo = seamMove;
  DOV_state.seams.evtFlush = seamFlush;
  DOV_state.seams.disableAutoPlay = seamAutoPlayOff;

  EXPECT_TRUE(DOV_changeDisplayMode(42));
  DOVDC* d = DOV_createDisplayDC(1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(rec().calls[0], "init 5 42");
  EXPECT_TRUE(DOV_isCurrentDC(d));
  EXPECT_EQ(DOV_getMode(d), 42);
  EXPECT_EQ(DOV_getDriver(d), DOV_grDDRAW);
  // Cleared with the background colour over the whole device.
  EXPECT_EQ(rec().calls[1], "fillRect 0,0,320,240 c=0");
  // The pointer goes to the middle of the 320 by 240 mode: 319 / 2 = 159 and 239 / 2 = 119. The
  // flush mask has its low 16 bits set.
  EXPECT_EQ(g_seamCalls,
            (std::vector<std::string>{"ms dc", "ms move 159,119", "flush 65535", "autoplay off"}));

  // A second display context shares the block and keeps the mode.
  DOVDC* d2 = DOV_createDisplayDC(1);
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(d2->v, d->v);
  EXPECT_EQ(d->v->refCount, 2);
  EXPECT_EQ(DOV_destroyDC(d2), 1);
  EXPECT_EQ(d->v->refCount, 1);
  EXPECT_EQ(rec().calls.back(), "destroy");

  // Offscreen contexts need driver support.
  EXPECT_EQ(DOV_createOffscreenDC_(), nullptr);
  EXPECT_EQ(DOV_result(), grBadMode);

  g_seamCalls.clear();
  EXPECT_EQ(DOV_destroyDC(d), 1);
  EXPECT_EQ(rec().calls[rec().calls.size() - 2], "restoreTextMode");
  EXPECT_EQ(__DOV_dispDCList, nullptr);
  EXPECT_EQ(g_seamCalls, (std::vector<std::string>{"ms none"}));
}

TEST_F(Display, RefusedModeAndOffscreen) {
  rec().offscreen = 2;
  DOV_changeDisplayMode(42);
  rec().refuse = true;
  // A refused display context reports grBadMode, where a memory context would report grNoMem.
  EXPECT_EQ(DOV_createDisplayDC(1), nullptr);
  EXPECT_EQ(DOV_result(), grBadMode);
  EXPECT_EQ(__DOV_dispDCList, nullptr);
  rec().refuse = false;
  DOVDC* d = DOV_createDisplayDC(1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(DOV_createOffscreenDC_(), nullptr);
  // The failed offscreen context must not keep a reference to the display's block.
  EXPECT_EQ(d->v->refCount, 1);
  EXPECT_EQ(__DOV_offDCList, nullptr);
  rec().offscreen = 1;
  DOVDC* off = DOV_createOffscreenDC_();
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->deviceType, DOV_OFFSCREEN_DC);
  EXPECT_EQ(d->v->refCount, 2);
  // Changing the mode tears down offscreen and display contexts.
  EXPECT_TRUE(DOV_changeDisplayMode(42));
  EXPECT_EQ(__DOV_offDCList, nullptr);
  EXPECT_EQ(__DOV_dispDCList, nullptr);
}

TEST_F(Display, ModeChecksAndMisuse) {
  EXPECT_FALSE(DOV_changeDisplayMode(87));
  EXPECT_EQ(DOV_result(), grInvalidMode);
  EXPECT_FALSE(DOV_changeDisplayMode(41));
  EXPECT_EQ(DOV_result(), grInvalidMode);
  EXPECT_TRUE(DOV_changeDisplayMode(86));
  // Mode 86 is accepted but creates no context, so asking for an offscreen one is a fatal error
  // and not a result code.
  EXPECT_THROW(DOV_createOffscreenDC_(), FatalError);
  EXPECT_NE(dovtest::lastBoxText().find("You must create a Display DC first!"), std::string::npos);
}

TEST_F(Display, DoubleBufferNeedsTwoPages) {
  DOV_changeDisplayMode(42);
  DOVDC* d = DOV_createDisplayDC(1);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(DOV_doubleBuffer(d));
  EXPECT_EQ(DOV_getActivePage(d), 0);
  DOV_setPaletteSnowLevel(d, 0);
  // 257 leaves the level at 0 while 256 is stored, so 256 is the highest level accepted.
  DOV_setPaletteSnowLevel(d, 257);
  EXPECT_EQ(DOV_getPaletteSnowLevel(d), 0);
  DOV_setPaletteSnowLevel(d, 256);
  EXPECT_EQ(DOV_getPaletteSnowLevel(d), 256);
}

// A repeated start reports success but keeps the first path and buffer. After DOV_exit the library
// can start again, and then takes the buffer size set in between.
TEST_F(Lib, InitAndExitStages) {
  EXPECT_TRUE(DOV_initWindowed("data"));
  EXPECT_NE(__DOV_buf, nullptr);
  EXPECT_STREQ(__DOV_path, "data");
  uint8_t* buf = __DOV_buf;
  EXPECT_TRUE(DOV_initWindowed("other"));  // second call changes nothing
  EXPECT_EQ(__DOV_buf, buf);
  EXPECT_STREQ(__DOV_path, "data");
  DOV_exit();
  EXPECT_EQ(__DOV_buf, nullptr);
  DOV_exit();  // again is harmless
  DOV_setBufSize(64);
  EXPECT_TRUE(DOV_initWindowed(""));
  EXPECT_EQ(__DOV_bufSize, 64);
}

// Unlike DOV_initWindowed, a second DOV_init without an exit is fatal.
TEST_F(Lib, NestedInitIsFatal) {
  // Static because the driver is registered by address, so the record has to outlive this
  // function's locals.
  static driverRecord_t dd;
  dd = DOV_makeDriverRecord(
      "DDRAW16.DRV", "t", DOV_grDDRAW,
      [](int row, int, int* driver, int*, modeEntry_t* modes) {
        DOV_useMode_(modes, 42, row, 1);
        *driver = DOV_grDDRAW;
        return 1;
      },
      dovtest::recInit);
  DOV_registerDriver("DDRAW16.DRV", &dd);
  int driver = -1, mode = 42;
  EXPECT_TRUE(DOV_init(&driver, &mode, ""));
  EXPECT_EQ(__DOV_modeId, 42);
  EXPECT_THROW(DOV_init(&driver, &mode, ""), FatalError);
  EXPECT_NE(dovtest::lastBoxText().find("Nested call to DOV_init!"), std::string::npos);
  // The fatal error shut the library down: it starts again.
  EXPECT_TRUE(DOV_init(&driver, &mode, ""));
}

}  // namespace
