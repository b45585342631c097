// The accelerated display drivers on the emulated accelerated card: which routine each slot gets
// from the driver's entries, buffers, the cursor colour, off-screen contexts, the accelerator's
// drawing against the packed routines and a reference rasteriser, refusals, stubs and palette.
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dov/drivers/accel/accel.h"
#include "dov/drivers/svga/svga.h"
#include "platform/fs/path.h"
#include "platform/guard/guard.h"
#include "tests/dov/files.h"
#include "tests/dov/vga/vga_fixture.h"

namespace accel_drivers_test {

namespace pc = vgatest::pc;
namespace fsd = vgatest::fsd;
namespace af = vz::platform::pc::af;
namespace guard = vz::platform::guard;

// Works on a copy of the full description, so cases can't disturb one another. A name that matches
// no entry erases nothing and gives no error, so a misspelt one would leave the case running with
// the full set.
af::Description without(std::initializer_list<const char*> names) {
  af::Description d = af::accelerator();
  for (const char* n : names) std::erase(d.entries, std::string(n));
  return d;
}

class AccelDrivers : public vgatest::Vga {
 protected:
  void SetUp() override {
    Vga::SetUp();
    unsetenv("VBEAF_PATH");
    // Drive C: becomes a folder inside this test's temporary directory, the same one display()
    // writes VBEAF.DRV into.
    vz::fs::set_drive_root(tmp.path("c"));
    std::filesystem::create_directories(tmp.path("c"));
    machine();
  }
  void TearDown() override {
    // Repeated here because the scene test switches checking on, and an exception thrown while
    // drawing would skip that test's own reset.
    guard::set_checking(false);
    vz::fs::set_drive_root("");
    Vga::TearDown();
  }

  // A fresh machine with the accelerated card and a fresh library.
  void machine() {
    // Tests that loop over cases come through here for every case, so neither the loaded driver
    // nor the library's tables carry over from the case before. The library is renewed last, once
    // the card and the accelerator are in place.
    restart();
    pc::install_card(fsd::card_of("accel"));
    pc::install_accelerator();
    AF_resetLoader_();
    freshLibrary();
  }

  // The current display context of `mode` with driver file `d` on drive C:.
  DOVDC* display(int mode, const af::Description& d = af::accelerator(), int buffers = 1) {
    machine();
    // The hook runs before the driver file is written and before the mode is set, which is the
    // last moment when video memory still holds what was there before the game's mode.
    if (onFreshMachine) onFreshMachine();
    // Written anew on each call, so the description given here replaces the one left by an earlier
    // case.
    tmp.write("c/VBEAF.DRV", af::write_file(d));
    DOV_registerAllDispDriversExt(true, true, true, true, true);
    DOV_registerAllMemDrivers();
    int driver = -1, m = mode;
    // A mode that can't be set gives null rather than a failure here, as does a context that can't
    // be created, so callers assert on the result before using it.
    if (!DOV_init(&driver, &m, "")) return nullptr;
    DOV_registerFullScreenWindow(main);
    DOVDC* dc = DOV_createDisplayDC(buffers);
    if (dc) DOV_makeCurrentDC(dc);
    return dc;
  }

  // Video memory from the active buffer's origin, after the accelerator is done.
  static const uint8_t* memory() {
    // The accelerator may still be drawing when its calls return, so reading earlier could show a
    // half-finished picture. Call memory() again after further drawing instead of keeping the old
    // pointer: the wait is part of the answer.
    AF_waitTillIdle(__DOV_afPtr);
    return pc::linear_memory() + AF_field(__DOV_afPtr, af::kOriginOffset);
  }

  dovtest::TempDir tmp;
  std::function<void()> onFreshMachine;  // what display() does on the new machine before the mode
};

TEST_F(AccelDrivers, Mode42GoesToAccel16AndVbeafOffGivesLinear16) {
  ASSERT_NE(display(42), nullptr);
  EXPECT_EQ(__DOV_availableModes[42].driverRow, DOV_ROW_ACCEL16);
  EXPECT_STREQ(DOV_modeDriverName(42), "ACCEL16.DRV");
  EXPECT_EQ(ACCEL16_driver.driverId, DOV_grACCEL);
  machine();
  tmp.write("c/VBEAF.DRV", af::write_file(af::accelerator()));
  // Done by hand because display() passes true for the last flag. With it false, the same good
  // driver file lies on drive C: and mode 42 still goes to the linear driver.
  DOV_registerAllDispDriversExt(true, true, true, true, false);
  DOV_registerAllMemDrivers();
  int driver = -1, m = 42;
  ASSERT_TRUE(DOV_init(&driver, &m, ""));
  EXPECT_STREQ(DOV_modeDriverName(42), "LINEAR16.DRV");
}

// The loader's answer: a damaged file stops the program with its box; no file leaves the mode to
// the linear driver, unless the support library hands the library a driver of its own.
TEST_F(AccelDrivers, DetectionAnswersTheLoadersStatus) {
  std::vector<uint8_t> damaged = af::write_file(af::accelerator());
  // One wrong byte at the start is enough; the rest of the file stays intact, so this is a file
  // that is found and rejected, not one that is missing.
  damaged[0] = 'X';
  const struct {
    const char* name;
    std::vector<uint8_t> file;  // empty: none on drive C:
    bool ownDriver;
    const char* box;     // the stop's message, or null
    const char* driver;  // mode 42's driver otherwise
  } cases[] = {
      {"damaged", damaged, false, "ACCEL.DRV driver file is corrupted!", nullptr},
      {"none", {}, false, nullptr, "LINEAR16.DRV"},
      {"none, the support library's own", {}, true, nullptr, "ACCEL16.DRV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AF_devCtx* own = nullptr;
    if (c.ownDriver) {
      // Loaded from a folder outside drive C:, and the file is deleted again below. When ACCEL16
      // then answers for mode 42, it can only have come from the driver handed over in memory.
      tmp.write("own/VBEAF.DRV", af::write_file(af::accelerator()));
      own = AF_loadDriver(tmp.path("own").c_str());
      ASSERT_NE(own, nullptr);
    }
    machine();
    // Clears what the earlier cases left. Without this the damaged file of the first case would
    // still be on drive C: in the second and stop the program there too. Removing a file that
    // isn't there is no error.
    std::filesystem::remove(tmp.path("c/VBEAF.DRV"));
    std::filesystem::remove(tmp.path("own/VBEAF.DRV"));
    if (!c.file.empty()) tmp.write("c/VBEAF.DRV", c.file);
    // Has to follow machine(), which starts a fresh library, and come before DOV_init, which picks
    // the driver.
    if (own) DOV_setACCELDriver(own);
    DOV_registerAllDispDriversExt(true, true, true, true, true);
    DOV_registerAllMemDrivers();
    int driver = -1, m = 42;
    if (c.box) {
      std::string stop;
      // The stop arrives as a FatalError carrying the box's text. If nothing is thrown, the string
      // stays empty and the search below fails the case.
      DOV_state.seams.messageBox = dovtest::captureBox;
      try {
        DOV_init(&driver, &m, "");
      } catch (const dovtest::FatalError& e) {
        stop = e.what();
      }
      EXPECT_NE(stop.find(c.box), std::string::npos) << stop;
      continue;
    }
    ASSERT_TRUE(DOV_init(&driver, &m, ""));
    EXPECT_STREQ(DOV_modeDriverName(42), c.driver);
    // With no driver of its own the case leaves the pointer null, so this also checks that the
    // library reports none.
    EXPECT_EQ(DOV_getAFDC_(), own);
    try {
      // The library is shut down before the test unloads the driver it lent, and a FatalError
      // thrown on the way out doesn't end the loop.
      DOV_exit();
    } catch (const dovtest::FatalError&) {}
    if (own) AF_unloadDriver(own);
  }
}

// The driver's entry set against the slot each vector lands in.
TEST_F(AccelDrivers, EachEntryPlacesItsVectors) {
  struct Case {
    const char* name;
    af::Description d;
    std::function<void(const DOVDC&)> check;
  };
  // The entries stay complete and just the version changes, so vectors absent in that case are
  // held back by the version number alone.
  af::Description v10 = af::accelerator();
  v10.version = af::kVersion10;
  const Case cases[] = {
      {"every entry", af::accelerator(),
       [](const DOVDC& dc) {
         EXPECT_EQ(dc.solid.scanLine, ACCEL_scanLine);
         EXPECT_EQ(dc.ropSolid.scanLine, ACCEL_scanLine);
         EXPECT_EQ(dc.solid.fillRect, ACCEL_fillRect);
         EXPECT_EQ(dc.ropSolid.fillRect, ACCEL_fillRect);
         EXPECT_EQ(dc.solid.line, ACCEL_line);
         EXPECT_EQ(dc.putMonoImage, ACCEL_putMonoImage);
         EXPECT_EQ(dc.patt.scanLine, ACCEL_pattScanLine);
         EXPECT_EQ(dc.colorPatt.scanLine, ACCEL_colorPattScanLine);
         EXPECT_EQ(dc.patt.fillRect, ACCEL_fillPattRect);
         EXPECT_EQ(dc.colorPatt.fillRect, ACCEL_fillColorPattRect);
         EXPECT_EQ(dc.solid.drawScanList, ACCEL_drawScanList);
         EXPECT_EQ(dc.patt.drawScanList, ACCEL_drawPattScanList);
         EXPECT_EQ(dc.colorPatt.drawScanList, ACCEL_drawColorPattScanList);
         EXPECT_EQ(dc.solid.trap, ACCEL_trap);
         EXPECT_EQ(dc.stippleLine, ACCEL_stippleLine);
         EXPECT_EQ(dc.setLineStipple, ACCEL_setLineStipple);
         EXPECT_EQ(dc.setLineStippleCount, ACCEL_setLineStippleCount);
         EXPECT_EQ(dc.bitBlt, ACCEL_bitBlt);
         EXPECT_EQ(dc.bitBltOff, ACCEL_bitBltOff);
         EXPECT_EQ(dc.bitBltLin, ACCEL_bitBltLin);
         EXPECT_EQ(dc.srcTransBltOff, ACCEL_srcTransBltOff);
         EXPECT_EQ(dc.dstTransBltOff, ACCEL_dstTransBltOff);
         EXPECT_EQ(dc.srcTransBltLin, ACCEL_srcTransBltLin);
         EXPECT_EQ(dc.dstTransBltLin, ACCEL_dstTransBltLin);
         EXPECT_EQ(dc.tri, ACCEL_tri);
         EXPECT_EQ(dc.quad, ACCEL_quad);
         EXPECT_EQ(dc.setClipRect, ACCEL_setClipRect);
         EXPECT_TRUE(dc.flags & ACCEL_CLIP_FLAG);
         EXPECT_EQ(dc.setWriteMode, ACCEL_setWriteMode);
         EXPECT_EQ(dc.beginDirectAccess, ACCEL_beginDirectAccessSLOW);
         EXPECT_EQ(dc.v->makeLinearOffscreenDC, ACCEL_makeLinearOffscreenDC);
         // The packed routine behind a stub is the one kept.
         EXPECT_NE(dc.putImage, ACCEL_packedVecs.putImage);
       }},
      {"no colour-pattern scan: the packed one, behind its stub", without({"DrawColorPattScan"}),
       [](const DOVDC& dc) {
         // The scan and the rectangle are decided separately: losing the scan entry leaves the
         // colour-pattern rectangle on the accelerator.
         EXPECT_NE(dc.colorPatt.scanLine, ACCEL_colorPattScanLine);
         EXPECT_EQ(dc.colorPatt.fillRect, ACCEL_fillColorPattRect);
       }},
      {"version 1.0: no 2.0-only vectors", v10,
       [](const DOVDC& dc) {
         EXPECT_NE(dc.patt.drawScanList, ACCEL_drawPattScanList);
         EXPECT_NE(dc.colorPatt.drawScanList, ACCEL_drawColorPattScanList);
         EXPECT_NE(dc.setLineStippleCount, ACCEL_setLineStippleCount);
         // The pattern itself can be set on a 1.0 driver; it is the stipple count that needs 2.0.
         EXPECT_EQ(dc.setLineStipple, ACCEL_setLineStipple);
         EXPECT_EQ(dc.solid.drawScanList, ACCEL_drawScanList);
       }},
      {"no copies: the hardware copy slots stay missing",
       without({"BitBlt", "BitBltLin", "SrcTransBlt", "DstTransBlt"}),
       [](const DOVDC& dc) {
         EXPECT_TRUE(DRV_isMissing(dc.bitBltOff));
         EXPECT_TRUE(DRV_isMissing(dc.bitBltLin));
         EXPECT_TRUE(DRV_isMissing(dc.srcTransBltOff));
         // Unlike the three slots above, this one is checked for not being the accelerator's
         // routine, not for being missing.
         EXPECT_NE(dc.bitBlt, ACCEL_bitBlt);
         // An off-screen context in linear memory goes away with the copies, while the ordinary
         // off-screen context remains available.
         EXPECT_EQ(dc.v->makeLinearOffscreenDC, nullptr);
         EXPECT_EQ(dc.v->makeOffscreenDC, ACCEL_makeOffscreenDC);
       }},
      {"no clip rectangle, no direct access: plain brackets",
       without({"SetClipRect", "EnableDirectAccess"}),
       [](const DOVDC& dc) {
         EXPECT_NE(dc.setClipRect, ACCEL_setClipRect);
         EXPECT_FALSE(dc.flags & ACCEL_CLIP_FLAG);
         // The full set gives the SLOW bracket here. DisableDirectAccess is still among this
         // case's entries, so its presence alone doesn't select that bracket.
         EXPECT_EQ(dc.beginDirectAccess, ACCEL_beginDirectAccess);
         EXPECT_EQ(dc.beginPixel, ACCEL_beginPixel);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DOVDC* dc = display(42, c.d);
    ASSERT_NE(dc, nullptr);
    c.check(*dc);
  }
}

TEST_F(AccelDrivers, BuffersBeyondTheModesPagesGiveOne) {
  // The 320 x 240, 16-bit mode is cut down to two pages, so asking for three is one too many. The
  // answer is then one buffer, not the two that would fit: maxPage 0 and off-screen memory from
  // row 240. Two buffers fit and push that start to 2 * 240 = 480. Zero is treated as one.
  af::Description d = af::accelerator();
  for (af::AfMode& m : d.modes)
    if (m.info.XResolution == 320 && m.info.YResolution == 240 && m.info.BitsPerPixel == 16)
      m.info.MaxBuffers = m.info.LinMaxBuffers = m.info.BnkMaxBuffers = 2;
  const struct {
    int buffers, maxPage;
    uint32_t offscreenStartY;
  } cases[] = {{3, 0, 240}, {2, 1, 480}, {1, 0, 240}, {0, 0, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffers);
    DOVDC* dc = display(42, d, c.buffers);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->mi.maxPage, c.maxPage);
    EXPECT_EQ(AF_field(__DOV_afPtr, af::kOffscreenStartY), c.offscreenStartY);
  }
}

// Video memory under the text screen comes back after the game's mode on the accelerated card
// too, kept by the same rule: TEMP, else TMP, else the system's temporary folder (TMPDIR here),
// a directory of our own there, both gone afterwards.
TEST_F(AccelDrivers, SafeModeKeepsVideoMemoryInADirectoryOfItsOwn) {
  const std::filesystem::path dir = tmp.path("system-temp");
  // Starts out empty, so finding it empty at the end proves that both the saved file and the
  // directory around it were removed.
  std::filesystem::create_directories(dir);
  const char* oldTmpdir = std::getenv("TMPDIR");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv. The
  // pointer is afterwards tested just for null, to tell an unset variable from an empty one.
  const std::string keptTmpdir = oldTmpdir ? oldTmpdir : "";
  ::unsetenv("TEMP");
  ::unsetenv("TMP");
  ::setenv("TMPDIR", dir.c_str(), 1);
  std::vector<uint8_t> before;
  onFreshMachine = [&] {
    fsd::set_safe_mode(true);
    uint8_t* vram = pc::linear_memory();
    // The second term keeps the pattern from repeating every 256 bytes. Byte 0 holds 0 and byte
    // 8192 holds 1, where i * 5 alone would give 0 for both, so a block restored to the wrong
    // place shows up.
    for (uint32_t i = 0; i < pc::linear_size(); ++i)
      vram[i] = static_cast<uint8_t>(i * 5 + i / 8191);
    before.assign(vram, vram + pc::linear_size());
  };
  DOVDC* dc = display(42);
  // Safe mode and TMPDIR are put back before the first assertion, because a failed ASSERT leaves
  // the test at once and would pass both settings on to later tests.
  fsd::set_safe_mode(false);
  if (oldTmpdir)
    ::setenv("TMPDIR", keptTmpdir.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  ASSERT_NE(dc, nullptr);
  ASSERT_STREQ(DOV_modeDriverName(42), "ACCEL16.DRV");
  ASSERT_FALSE(SVGA_state.saveName.empty());
  // The save file's folder must be a new one directly inside TMPDIR, not TMPDIR itself.
  const std::filesystem::path own = std::filesystem::path(SVGA_state.saveName).parent_path();
  EXPECT_EQ(own.parent_path(), dir);
  struct stat st {};
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  // The mask drops the file-type bits, leaving the permissions: full access for the owner and none
  // for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  DOV_exit();
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  const uint8_t* vram = pc::linear_memory();
  EXPECT_TRUE(std::vector<uint8_t>(vram, vram + pc::linear_size()) == before);
}

TEST_F(AccelDrivers, CursorColourSplitByPixelFormat) {
  // A 16-bit colour is split 5-6-5 and each part is moved to the top of its byte: 0xFFFF gives 31
  // * 8 = 248, 63 * 4 = 252 and 248. In 8 bits the palette index itself travels in red, with green
  // and blue zero. In 32 bits the three bytes pass through unchanged.
  const struct {
    int mode;
    color_t colour;
    uint8_t red, green, blue;
  } cases[] = {{42, 0xFFFF, 248, 252, 248},
               {42, 0xF800, 248, 0, 0},
               {42, 0x07E0, 0, 252, 0},
               {12, 7, 7, 0, 0},
               {72, 0x123456, 0x12, 0x34, 0x56}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    DOVDC* dc = display(c.mode);
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(dc->v->setCursorColor, ACCEL_setCursorColor);
    dc->v->setCursorColor(dc, c.colour);
    const pc::AfCursorState& s = pc::accelerator_cursor();
    // The plus turns a byte into an int, so a failure prints a number and not a character.
    EXPECT_EQ(+s.red, +c.red);
    EXPECT_EQ(+s.green, +c.green);
    EXPECT_EQ(+s.blue, +c.blue);
  }
}

TEST_F(AccelDrivers, TheHardwareCursorShowsAtItsPlaceInItsColour) {
  DOVDC* dc = display(42);
  ASSERT_NE(dc, nullptr);
  cursor_t c{};  // the AND mask marks opaque pixels
  // A mask row takes 4 bytes, hence the step of 4. 0xF0 in the first byte sets the four leftmost
  // pixels.
  for (int row = 0; row < 4; ++row)
    c.andMask[4 * row] = 0xF0, c.xorMask[4 * row] = 0xF0;  // a 4 x 4 block
  // With the hot spot at (1, 1) and the cursor placed at (100, 50), the block starts at (99, 49)
  // and ends at (102, 52). The checks below take those two corners, the hot spot, and one pixel
  // diagonally outside each corner.
  c.xHotSpot = 1, c.yHotSpot = 1;
  dc->v->setCursor(dc, &c);
  dc->v->setCursorColor(dc, 0xF800);
  dc->v->setCursorPos(dc, 100, 50);
  dc->v->showCursor(dc, 1);
  int w = 0, h = 0;
  // Reads the picture as shown, with the cursor over the screen, as 0xRRGGBB: 0xF800 comes out as
  // 0xF80000.
  const std::vector<uint32_t> shown = pc::scan_out(&w, &h);
  // Has to hold before the lookups below, which use 320 as the row length.
  ASSERT_EQ(w, 320);
  EXPECT_EQ(shown[50 * 320 + 100], 0xF80000u);
  EXPECT_EQ(shown[49 * 320 + 99], 0xF80000u);
  EXPECT_EQ(shown[52 * 320 + 102], 0xF80000u);
  EXPECT_EQ(shown[53 * 320 + 103], 0u);  // the screen behind, black
  EXPECT_EQ(shown[48 * 320 + 98], 0u);
}

TEST_F(AccelDrivers, AnOffscreenContextFillsBelowTheBuffersAndCopiesToTheScreen) {
  DOVDC* dc = display(42);
  ASSERT_NE(dc, nullptr);
  DOVDC* off = DOV_createOffscreenDC_();
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->deviceType, DOV_OFFSCREEN_DC);
  EXPECT_EQ(off->solid.fillRect, ACCEL_OFF_fillRect);
  DOV_makeCurrentDC(off);
  DOV_setColor(0x1234);
  // The coordinates count from the off-screen context's own corner, so (0, 0) lands on row 240 of
  // video memory, the first row below the single buffer. Row 239 and row 244 must stay black.
  DOV_fillRectCoord(0, 0, 8, 4);
  const uint32_t startY = AF_field(__DOV_afPtr, af::kOffscreenStartY);
  EXPECT_EQ(startY, 240u);
  const uint8_t* mem = memory();
  const int pitch = dc->mi.bytesPerLine;
  uint16_t first = 0, below = 0, above = 0;
  std::memcpy(&first, mem + startY * static_cast<uint32_t>(pitch), 2);
  std::memcpy(&below, mem + (startY + 4) * static_cast<uint32_t>(pitch), 2);
  std::memcpy(&above, mem + (startY - 1) * static_cast<uint32_t>(pitch), 2);
  EXPECT_EQ(first, 0x1234);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 0);
  // Drawing goes to the current context, so the display is selected again before the copy; this
  // also lets the off-screen context be destroyed later without being the current one.
  DOV_makeCurrentDC(dc);
  DOV_bitBltCoord(dc, off, 0, 0, 8, 4, 50, 60, DOV_REPLACE_MODE);
  // Fetched again to wait for the copy. The 8 x 4 block at (50, 60) ends at (57, 63), so that
  // pixel must be coloured and the one on row 64 must not.
  const uint8_t* shown = memory();
  uint16_t copied = 0, beside = 0;
  std::memcpy(&copied, shown + 63 * pitch + 57 * 2, 2);
  std::memcpy(&beside, shown + 64 * pitch + 57 * 2, 2);
  EXPECT_EQ(copied, 0x1234);
  EXPECT_EQ(beside, 0);
  DOV_destroyDC(off);
}

// One scene drawn through every kind of slot, on the display and on a memory context of the
// same format: the same bytes.
void sceneOf(DOVDC* dc, DOVDC* src, int bits) {
  // The colour depends on nothing but the number and the format, so the two runs of the scene ask
  // for the same ones.
  auto colour = [bits](int i) {
    return static_cast<color_t>(bits == 8 ? 17 + i * 23
                                          : DOV_packColorRGB(30 * i, 255 - 27 * i, 11 * i * i));
  };
  for (int mode = 0; mode < 4; ++mode) {
    DOV_setWriteMode(mode);
    DOV_setColor(colour(mode + 1));
    // Each rectangle is 50 wide and starts 30 further right, so neighbours share 20 columns. From
    // mode 1 on, each write mode is thus combined with pixels already drawn as well as with
    // untouched ones.
    DOV_fillRectCoord(10 + 30 * mode, 5, 60 + 30 * mode, 45);
    DOV_scanLine(50 + mode, 3, 300);
  }
  // Back to plain replacing, or the last write mode of the loop would apply to the rest of the
  // scene.
  DOV_setWriteMode(DOV_REPLACE_MODE);
  const pattern_t pat{{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
  DOV_setPenBitmapPattern(&pat);
  DOV_setBackColor(colour(6));
  for (int style : {DOV_BITMAP_PATTERN_OPAQUE, DOV_BITMAP_PATTERN_TRANSPARENT}) {
    DOV_setPenStyle(style);
    DOV_setColor(colour(style + 7));
    // The left edge 13 + 60 * style is odd and so never a multiple of 8: the 8-pixel pattern has
    // to begin part-way through, which exposes an error in its alignment.
    DOV_fillRectCoord(13 + 60 * style, 60, 67 + 60 * style, 90);
    DOV_scanLine(95 + style, 1, 250);
  }
  pixpattern_t pix{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pix.p[y][x] = colour(x + y);
  DOV_setPenPixmapPattern(&pix);
  DOV_setPenStyle(DOV_PIXMAP_PATTERN);
  DOV_fillRectCoord(200, 60, 260, 90);
  DOV_setPenStyle(DOV_BITMAP_SOLID);
  DOV_setColor(colour(11));
  // Five pairs of ends, one per row. Two run from right to left (45 to 22 and 100 to 90) and one
  // has equal ends (7, 7), so the order of the ends and the degenerate case must be treated alike
  // by both implementations.
  const int16_t scans[] = {20, 40, 45, 22, 30, 31, 7, 7, 100, 90};
  __DOV_dc.r.drawScanList(100, 5, scans);
  DOV_setPenStyle(DOV_BITMAP_PATTERN_OPAQUE);
  __DOV_dc.r.drawScanList(110, 5, scans);
  DOV_setPenStyle(DOV_BITMAP_SOLID);
  // Two bytes a row for five rows: a 16 x 5 image.
  const uint8_t mono[] = {0xF0, 0x0F, 0xAA, 0x55, 0xFF, 0x00, 0x81, 0x7E, 0x3C, 0xC3};
  DOV_setColor(colour(12));
  __DOV_dc.putMonoImage(&__DOV_dc, 130, 100, 2, 5, mono);
  // Copies on the context itself, overlapping, from a memory context, colour-keyed, stretched.
  DOV_bitBltCoord(dc, dc, 0, 0, 100, 60, 20, 30, DOV_REPLACE_MODE);
  // The copy above reads columns 0 to 99 and rows 0 to 59 and writes from (20, 30), so the areas
  // overlap and a wrong copying order would read pixels already overwritten. These two take the
  // whole 64 x 32 source, once replacing and once through XOR.
  DOV_bitBltCoord(dc, src, 0, 0, 64, 32, 240, 120, DOV_REPLACE_MODE);
  DOV_bitBltCoord(dc, src, 0, 0, 64, 32, 240, 160, DOV_XOR_MODE);
  // The last argument differs between the two calls, so both kinds of colour-keyed copy are run.
  DOV_transBltCoord(dc, src, 0, 0, 64, 32, 170, 120, colour(3), 1);
  DOV_transBltCoord(dc, src, 0, 0, 64, 32, 170, 160, colour(1), 0);
  // A 32 x 16 piece becomes 64 x 48, twice as wide and three times as high, so mixing up the two
  // factors shows.
  DOV_stretchBltCoord(dc, src, 0, 0, 32, 16, 10, 150, 74, 198);
}

// Fills the source with eight bars, 8 pixels wide and from 16 to 30 rows high, which gives the
// copies vertical edges and a stepped lower border. The context that was current is put back.
void sourceOf(DOVDC* src, int bits) {
  DOVDC* was = DOV_makeCurrentDC(src);
  for (int i = 0; i < 8; ++i) {
    DOV_setColor(
        static_cast<color_t>(bits == 8 ? 3 + i * 31 : DOV_packColorRGB(i * 32, 200 - i * 20, 90)));
    DOV_fillRectCoord(i * 8, 0, i * 8 + 8, 16 + i * 2);
  }
  DOV_makeCurrentDC(was);
}

TEST_F(AccelDrivers, TheSceneOnTheCardEqualsTheMemoryContext) {
  const struct {
    const char* name;
    int mode;
    af::Description d;
  } cases[] = {
      {"8 bits, every entry", 12, af::accelerator()},
      {"16 bits, every entry", 42, af::accelerator()},
      {"32 bits, every entry", 72, af::accelerator()},
      {"16 bits, some entries", 42,
       without({"DrawRect", "DrawColorPattScan", "DrawScanList", "BitBlt", "PutMonoImage",
                "SetClipRect", "EnableDirectAccess", "DrawPattRect"})},
      {"32 bits, scans only", 72,
       without({"DrawRect", "DrawPattScan", "DrawColorPattRect", "DrawPattRect", "DrawLine",
                "BitBlt"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DOVDC* dc = display(c.mode, c.d);
    ASSERT_NE(dc, nullptr);
    const int bits = dc->mi.bitsPerPixel;
    // Both memory contexts take the display's depth and pixel format; without that the byte
    // comparison below would mean nothing.
    DOVDC* src = DOV_createMemoryDC(64, 32, bits, &dc->pf);
    DOVDC* mem = DOV_createMemoryDC(320, 240, bits, &dc->pf);
    ASSERT_NE(src, nullptr);
    ASSERT_NE(mem, nullptr);
    // One palette for all three, so that copies between them need no translation.
    palette_t pal[256];
    DOV_getPalette(dc, pal, 256, 0);
    DOV_setPalette(src, pal, 256, 0);
    DOV_setPalette(mem, pal, 256, 0);
    sourceOf(src, bits);
    guard::set_checking(true);
    // Violations counted earlier are dropped, so the check after the two scenes speaks for those
    // scenes.
    guard::clear_violations();
    DOV_makeCurrentDC(dc);
    sceneOf(dc, src, bits);
    DOV_makeCurrentDC(mem);
    sceneOf(mem, src, bits);
    // The memory context is current at this point, which doesn't matter: memory() waits for the
    // accelerator itself and reads from the card.
    const uint8_t* card = memory();
    EXPECT_EQ(guard::violations(), 0u) << guard::violation_report();
    guard::set_checking(false);
    const int bpp = (bits + 7) / 8;
    int wrong = 0, firstX = -1, firstY = -1, drawn = 0;
    const uint8_t zero[4] = {};
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        // Each picture is stepped through with its own bytes per line, since the two need not
        // agree.
        const uint8_t* a = card + y * dc->mi.bytesPerLine + x * bpp;
        const uint8_t* b =
            static_cast<const uint8_t*>(mem->surface) + y * mem->mi.bytesPerLine + x * bpp;
        // The counter moves only when the pixels differ, so the position is recorded for the first
        // difference alone.
        if (std::memcmp(a, b, static_cast<size_t>(bpp)) != 0 && wrong++ == 0)
          firstX = x, firstY = y;
        drawn += std::memcmp(b, zero, static_cast<size_t>(bpp)) != 0;
      }
    EXPECT_EQ(wrong, 0) << "first at " << firstX << ", " << firstY;
    // Two blank pictures would be equal too. At least 15001 of the 76800 pixels must be non-zero
    // for the comparison to count.
    EXPECT_GT(drawn, 15000);
    // The memory context is still current, so the display is selected before it is destroyed.
    DOV_makeCurrentDC(dc);
    DOV_destroyDC(mem);
    DOV_destroyDC(src);
  }
}

// The reference: spans [round(lo), round(hi)) of a shape's edge crossings at each whole row.
struct Picture {
  std::vector<uint16_t> p = std::vector<uint16_t>(320 * 240, 0);
  // From 150.25 to 200.75 it paints pixels 150 to 200: the ends round to 150 and 201, and the
  // right one is left out. Ends that round to the same pixel paint nothing. There is no clipping,
  // so shapes must lie within 320 x 240.
  void span(int y, double lo, double hi, uint16_t c) {
    for (int x = static_cast<int>(std::floor(lo + 0.5)); x < static_cast<int>(std::floor(hi + 0.5));
         ++x)
      p[static_cast<size_t>(y * 320 + x)] = c;
  }
  // For convex shapes only: it keeps the leftmost and rightmost crossing of a row and fills
  // everything between them, which would close up a notch.
  void polygon(const std::vector<std::pair<double, double>>& v, uint16_t c) {
    double top = 1e9, bottom = -1e9;
    for (const auto& [x, y] : v) top = std::min(top, y), bottom = std::max(bottom, y);
    // A shape from y 130.2 to 230.4 is tried on rows 130 to 229. Row 130 lies above its top, meets
    // no edge and stays empty.
    for (int y = static_cast<int>(std::floor(top + 0.5));
         y < static_cast<int>(std::floor(bottom + 0.5)); ++y) {
      double lo = 1e9, hi = -1e9;
      for (size_t i = 0; i < v.size(); ++i) {
        auto [xa, ya] = v[i];
        auto [xb, yb] = v[(i + 1) % v.size()];
        // A level edge would divide by zero below, and its two ends are supplied by the
        // neighbouring edges anyway.
        if (ya == yb) continue;
        if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
        if (y < ya || y > yb) continue;
        const double x = xa + (xb - xa) * (y - ya) / (yb - ya);
        lo = std::min(lo, x), hi = std::max(hi, x);
      }
      // With no crossing found, lo is still above hi and the row is skipped.
      if (lo <= hi) span(y, lo, hi, c);
    }
  }
  // Both ends drawn; every step along the longer axis, the other rounded from the exact line.
  void line(int x1, int y1, int x2, int y2, uint16_t c, uint16_t stipple = 0xFFFF,
            int* count = nullptr) {
    const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= n; ++i) {
      // A line whose ends coincide has n = 0; the test avoids dividing by zero and one pixel is
      // drawn.
      const double t = n ? static_cast<double>(i) / n : 0;
      const int x = static_cast<int>(std::floor(x1 + (x2 - x1) * t + 0.5));
      const int y = static_cast<int>(std::floor(y1 + (y2 - y1) * t + 0.5));
      // Bits are taken from the lowest up, and the count moves on for pixels left out as well.
      // With 0xF0F3 and a count of 5, bits 5 to 7 draw three pixels, bits 8 to 11 skip four, and
      // drawing resumes at bit 12. Without a count bit 0 decides for the whole line.
      const bool on = (stipple >> ((count ? (*count)++ : 0) & 15)) & 1;
      if (on) p[static_cast<size_t>(y * 320 + x)] = c;
    }
  }
};

// Turns coordinates into 16.16 fixed point, rounded to the nearest step: 150.25 becomes 9846784.
fxpoint_t fx(double x, double y) {
  return {static_cast<fix32_t>(std::lround(x * 65536)),
          static_cast<fix32_t>(std::lround(y * 65536))};
}

TEST_F(AccelDrivers, LinesTrapezoidsAndPolygonsMatchTheReference) {
  ASSERT_NE(display(42), nullptr);
  Picture want;
  // Slopes that never put a rounding exactly half way.
  const int lines[][4] = {
      {10, 10, 81, 31}, {301, 5, 200, 40}, {15, 200, 22, 121}, {5, 60, 5, 90}, {40, 7, 70, 7}};
  for (const auto& l : lines) {
    AF_drawLine(__DOV_afPtr, 0x07E0, l[0] << 16, l[1] << 16, l[2] << 16, l[3] << 16);
    want.line(l[0], l[1], l[2], l[3], 0x07E0);
  }
  AF_setLineStipple(__DOV_afPtr, 0xF0F3);
  AF_setLineStippleCount(__DOV_afPtr, 5);
  // One count runs through both stippled lines, as it must in the accelerator, which isn't told a
  // new count in between. The first line draws or skips 94 pixels, so the second starts from 5 +
  // 94 = 99, which is bit 3 of the pattern.
  int count = 5;
  AF_drawStippleLine(__DOV_afPtr, 0xF800, 0, 20 << 16, 150 << 16, 113 << 16, 170 << 16);
  want.line(20, 150, 113, 170, 0xF800, 0xF0F3, &count);
  AF_drawStippleLine(__DOV_afPtr, 0xF800, 0, 113 << 16, 171 << 16, 20 << 16, 230 << 16);
  want.line(113, 171, 20, 230, 0xF800, 0xF0F3, &count);
  // A trapezoid: 20 rows from y 100, left edge 150.25 leaning right, right edge 200.75 leaning left.
  trap_t t{};
  t.y = 100, t.count = 20, t.x1 = fx(150.25, 0).x, t.x2 = fx(200.75, 0).x;
  t.slope1 = fx(0.375, 0).x, t.slope2 = -fx(0.625, 0).x;
  AF_drawTrap(__DOV_afPtr, 0x001F, &t);
  for (int i = 0; i < 20; ++i) want.span(100 + i, 150.25 + 0.375 * i, 200.75 - 0.625 * i, 0x001F);
  // The call moves the trapezoid on to where it stopped: row 120, with the left edge at 150.25 +
  // 7.5 = 157.75.
  EXPECT_EQ(t.y, 120);
  EXPECT_EQ(t.x1, fx(150.25 + 0.375 * 20, 0).x);
  const fxpoint_t a = fx(230.3, 130.2), b = fx(310.1, 180.6), c = fx(250.7, 230.4),
                  d = fx(226.2, 190.9);
  // Converts back from the fixed-point value instead of repeating the decimal literal, so the
  // reference works with exactly the coordinates the accelerator received.
  auto at = [](const fxpoint_t& p, double dx, double dy) {
    return std::pair<double, double>{p.x / 65536.0 + dx, p.y / 65536.0 + dy};
  };
  const fxpoint_t* tri[3] = {&a, &b, &c};
  AF_drawTri(__DOV_afPtr, 0xFFE0, tri, 0, 0);
  want.polygon({at(a, 0, 0), at(b, 0, 0), at(c, 0, 0)}, 0xFFE0);
  const fxpoint_t* quad[4] = {&a, &b, &c, &d};
  // The offsets are fixed point too. The shifted shape covers part of the first line drawn, so the
  // reference has to paint in the same order as the card.
  AF_drawQuad(__DOV_afPtr, 0x8410, quad, -200 * 65536, -120 * 65536);
  want.polygon({at(a, -200, -120), at(b, -200, -120), at(c, -200, -120), at(d, -200, -120)},
               0x8410);
  const uint8_t* mem = memory();
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      uint16_t v = 0;
      std::memcpy(&v, mem + y * 640 + x * 2, 2);
      wrong += v != want.p[static_cast<size_t>(y * 320 + x)];
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(AccelDrivers, RequestsOutsideVideoMemoryAreRefusedAndDrawNothing) {
  ASSERT_NE(display(42), nullptr);
  const uint64_t before = pc::accelerator_refused();
  const std::map<std::string, uint64_t> drawnBefore = pc::accelerator_drawn();
  // Counts the rows in the whole of video memory, at 640 bytes each, not just the 240 on screen. A
  // rectangle of 5 rows from lines - 2 therefore has 3 rows beyond the end.
  const uint32_t lines = static_cast<uint32_t>(pc::linear_size() / 640);
  AF_waitTillIdle(__DOV_afPtr);
  // Taken once earlier work has finished, so late drawing can't pass for a change made by a
  // refused request.
  const std::vector<uint8_t> was(pc::linear_memory(), pc::linear_memory() + pc::linear_size());
  const int16_t scans[] = {0, 400};
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"a rectangle below the memory",
       [&] { AF_drawRect(__DOV_afPtr, 1, 0, static_cast<int32_t>(lines) - 2, 10, 5); }},
      {"a rectangle above it", [] { AF_drawRect(__DOV_afPtr, 1, 0, -1, 10, 5); }},
      {"a rectangle past the line's end", [] { AF_drawRect(__DOV_afPtr, 1, 310, 0, 11, 1); }},
      {"a negative size", [] { AF_drawRect(__DOV_afPtr, 1, 10, 10, -3, 2); }},
      {"a scan list past the line's end", [&] { AF_drawScanList(__DOV_afPtr, 1, 5, 1, scans); }},
      {"a copy from outside",
       [&] { AF_bitBlt(__DOV_afPtr, 0, static_cast<int32_t>(lines), 4, 4, 0, 0, 0); }},
      {"a linear copy from past the end",
       [] {
         // Eight bytes remain from this offset, enough for one row of four 16-bit pixels, while
         // the copy asks for four rows.
         AF_bitBltLin(__DOV_afPtr, static_cast<int32_t>(pc::linear_size()) - 8, 0, 0, 4, 4, 0);
       }},
      {"a line leaving the memory",
       [&] { AF_drawLine(__DOV_afPtr, 1, 0, 0, 5 << 16, static_cast<int32_t>(lines + 3) << 16); }},
  };
  uint64_t expected = before;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.call();
    // Every request must raise the counter by exactly one, which also catches a call that is
    // dropped without being counted.
    EXPECT_EQ(pc::accelerator_refused(), ++expected);
  }
  AF_waitTillIdle(__DOV_afPtr);
  EXPECT_TRUE(std::memcmp(was.data(), pc::linear_memory(), was.size()) == 0);
  // Refused requests are not counted as drawn; one that fits is.
  EXPECT_TRUE(pc::accelerator_drawn() == drawnBefore);
  AF_drawRect(__DOV_afPtr, 1, 0, 0, 10, 5);
  // A routine that hasn't drawn yet may have no entry in the map, and that counts as zero.
  const auto rects = [](const std::map<std::string, uint64_t>& m) {
    const auto it = m.find("DrawRect");
    return it == m.end() ? uint64_t{0} : it->second;
  };
  EXPECT_EQ(rects(pc::accelerator_drawn()), rects(drawnBefore) + 1);
}

// The stubs' brackets, by the entries they call.
std::vector<std::string>& callLog() {
  // Shared by all the logging entries, which receive nothing but the registers and so have no
  // other place to report to. It outlives a test, so users clear it first.
  static std::vector<std::string> log;
  return log;
}
// Notes the call and then runs the built-in routine, so the card behaves as usual while the order
// of calls is recorded.
void logEnable(AF_regs& r) {
  callLog().push_back("enable");
  pc::af_builtin("EnableDirectAccess")(r);
}
void logDisable(AF_regs& r) {
  callLog().push_back("disable");
  pc::af_builtin("DisableDirectAccess")(r);
}
void logWait(AF_regs& r) {
  callLog().push_back("wait");
  pc::af_builtin("WaitTillIdle")(r);
}
// Unlike the entries above, this one passes nothing on: it records the number of colours, taken
// from eax, and the palette stays as it was.
void logPalette(AF_regs& r) { callLog().push_back("palette " + std::to_string(r.eax)); }

TEST_F(AccelDrivers, StubsWaitOrBracketTheKeptRoutine) {
  const struct {
    const char* name;
    af::Description d;
    std::vector<std::string> want;
  } cases[] = {
      {"direct access", af::accelerator(), {"enable", "disable"}},
      {"no direct access", without({"EnableDirectAccess", "DisableDirectAccess"}), {"wait"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DOVDC* dc = display(42, c.d);
    ASSERT_NE(dc, nullptr);
    DOVDC* src = DOV_createMemoryDC(16, 16, 16, &dc->pf);
    ASSERT_NE(src, nullptr);
    const size_t wait = af::slot_of("WaitTillIdle"), enable = af::slot_of("EnableDirectAccess"),
                 disable = af::slot_of("DisableDirectAccess");
    // Put in after display(), so that calls made while setting the mode are not logged.
    AF_setEntry_(__DOV_afPtr, wait, logWait);
    // The check matters: putting a logger into a slot the driver lacks would give it an entry that
    // this case is meant to do without.
    if (AF_hasEntry(__DOV_afPtr, enable)) AF_setEntry_(__DOV_afPtr, enable, logEnable);
    if (AF_hasEntry(__DOV_afPtr, disable)) AF_setEntry_(__DOV_afPtr, disable, logDisable);
    callLog().clear();
    // One copy must give exactly the listed calls, so with direct access there is no separate
    // wait, and without it a single wait and no closing call.
    DOV_bitBltCoord(dc, src, 0, 0, 16, 16, 5, 5, DOV_REPLACE_MODE);  // putImage, behind its stub
    EXPECT_EQ(callLog(), c.want);
    AF_setEntry_(__DOV_afPtr, wait, pc::af_builtin("WaitTillIdle"));
    AF_setEntry_(__DOV_afPtr, enable, pc::af_builtin("EnableDirectAccess"));
    AF_setEntry_(__DOV_afPtr, disable, pc::af_builtin("DisableDirectAccess"));
    DOV_destroyDC(src);
  }
}

TEST_F(AccelDrivers, APaletteWithRetraceWaitsGoesInSnowLevelChunksAndAllAtOnceWithoutOne) {
  ASSERT_NE(display(42), nullptr);
  const size_t slot = af::slot_of("SetPaletteData");
  AF_setEntry_(__DOV_afPtr, slot, logPalette);
  palette_t pal[256] = {};
  // With waits on and a limit of 100, 256 colours go as 100, 100 and the remaining 56. A limit of
  // 0 means no splitting, and without waits the limit is ignored.
  const struct {
    int maxProg, wait;
    std::vector<std::string> want;
  } cases[] = {{100, 1, {"palette 100", "palette 100", "palette 56"}},
               {0, 1, {"palette 256"}},
               {100, 0, {"palette 256"}}};
  for (const auto& c : cases) {
    callLog().clear();
    ACCEL_blastPalette(pal, 256, 0, c.maxProg, c.wait);
    EXPECT_EQ(callLog(), c.want) << c.maxProg << " " << c.wait;
  }
  AF_setEntry_(__DOV_afPtr, slot, pc::af_builtin("SetPaletteData"));
}

}  // namespace accel_drivers_test
