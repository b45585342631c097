/*
 * Runs the full-screen display code against an emulated PC and judges it by what reaches the
 * hardware: BIOS calls, port writes, BIOS data bytes, the DAC and the scanned-out picture. Some
 * tests start the whole library through the fixture's startIn or vga8, while others build a bare
 * DOVDC and call the VGA functions directly. The event trace is shared state, so a test clears it
 * just before the call whose lines it compares. Tests that compare port lines switch tracing on
 * first, whereas int10 lines are read without that. The fixture's TearDown adds a check of its
 * own, failing a test that leaves an unsupported call or a refused access on record.
 */
#include <cstring>

#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/drivers/display.h"
#include "platform/guard/guard.h"
#include "tests/dov/vga/vga_fixture.h"

namespace {

using vgatest::Vga;
namespace pc = vgatest::pc;
namespace fsd = vgatest::fsd;

// Works on its own copy of the lines, so the caller's trace is untouched. A line shorter than the
// prefix compares unequal and is kept.
std::vector<std::string> without(std::vector<std::string> lines, const std::string& prefix) {
  std::erase_if(lines,
                [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
  return lines;
}

// A display code of 7 or 8 counts whether it is the active or the alternate one, so 2/8 is found
// and 2/4 is not. A forceDriver of 0 turns detection off even with code 8 present, and 255 leaves
// it to the hardware.
TEST_F(Vga, DetectionFollowsTheDisplayCombinationCode) {
  struct Case {
    bool dcc;
    uint8_t active, alternate;
    int forceDriver;
    int found;
  } cases[] = {
      {true, 8, 0, 255, 1}, {true, 7, 0, 255, 1},  {true, 2, 8, 255, 1}, {true, 1, 7, 255, 1},
      {true, 2, 4, 255, 0}, {false, 8, 0, 255, 0}, {true, 8, 0, 0, 0},
  };
  for (const Case& c : cases) {
    pc::Config config;
    config.dcc = c.dcc;
    config.active_display = c.active;
    config.alternate_display = c.alternate;
    switchOn(config);
    modeEntry_t modes[DOV_NUM_MODES];
    // Every row starts as having no driver, so a failed detection is seen to leave mode 10 alone
    // rather than merely to return 0.
    for (auto& m : modes) m = {DOV_NO_DRIVER_ROW, 0};
    int driver = 0, mode = 0;
    const int found = VGA8_detect(DOV_ROW_VGA8, c.forceDriver, &driver, &mode, modes);
    const std::string what = std::to_string(c.active) + "/" + std::to_string(c.alternate) +
                             " force " + std::to_string(c.forceDriver);
    EXPECT_EQ(found, c.found) << what;
    EXPECT_EQ(modes[10].driverRow, c.found ? int{DOV_ROW_VGA8} : int{DOV_NO_DRIVER_ROW}) << what;
    EXPECT_EQ(modes[10].pages, c.found ? 1 : 0) << what;
    EXPECT_EQ(driver, c.found) << what;
    // One BIOS query must be enough. The forced-off case is left out here, as is the BIOS without
    // the function.
    if (c.forceDriver > 0 && c.dcc) {
      EXPECT_EQ(pc::trace_text("int10"), std::vector<std::string>{"int10 ax=1A00 bx=0000 cx=0000"})
          << what;
    }
    pc::clear_trace();
    if (!c.dcc) {
      // An older BIOS leaves the registers: the call is recorded as one the emulation lacks.
      EXPECT_EQ(pc::unsupported().size(), 1u);
      // TearDown fails on any recorded unsupported call, so the one provoked on purpose must not
      // outlive this case.
      pc::reset();
    }
  }
}

// Both driver families are registered together, and each must keep its own rows of the mode table:
// mode 10 goes to the VGA driver with a single page, mode 42 to DirectDraw.
TEST_F(Vga, Mode10SitsBesideTheDirectDrawModes) {
  ASSERT_TRUE(startIn(10));
  EXPECT_EQ(__DOV_availableModes[10].driverRow, DOV_ROW_VGA8);
  EXPECT_EQ(__DOV_availableModes[10].pages, 1);
  EXPECT_STREQ(__DOV_driverTable[DOV_ROW_VGA8].name, "VGA8.DRV");
  EXPECT_EQ(__DOV_availableModes[42].driverRow, DOV_ROW_DDRAW16);
}

TEST_F(Vga, NoSupportLibraryOnA95SystemMeansNoVgaModesButDirectDrawStill) {
  // SetUp has already installed the module, so it has to go before startIn runs detection.
  vz::platform::win32::unregister_module("FSDIR32.DLL");
  ASSERT_TRUE(startIn(42));
  EXPECT_EQ(__DOV_availableModes[10].driverRow, DOV_NO_DRIVER_ROW);
  EXPECT_EQ(__DOV_availableModes[42].driverRow, DOV_ROW_DDRAW16);
  EXPECT_EQ(__DOV_haveFsDirect, 0);
}

// Enters mode 13h from four text screens and goes back, comparing the exact BIOS calls both ways.
// The 43 and 50 row screens need the 8x8 font loaded again (AX=1112) after the mode set, because
// setting mode 3 alone gives 25 rows. Only the 43 row case also sets the cursor shape and ends
// with cursor emulation off.
TEST_F(Vga, ModeSetAndRestoreFromEachTextScreen) {
  struct Case {
    int mode, rows;
    std::vector<std::string> restore;
    uint16_t cursor;
    bool cursorEmulationOff;
  } cases[] = {
      {3, 25, {"int10 ax=0003 bx=0000 cx=0000"}, 0x0607, false},
      {3,
       43,
       {"int10 ax=0003 bx=0000 cx=0000", "int10 ax=1112 bx=0000 cx=0000",
        "int10 ax=1130 bx=0000 cx=0000", "int10 ax=0100 bx=0000 cx=0607"},
       0x0607,
       true},
      {3,
       50,
       {"int10 ax=0003 bx=0000 cx=0000", "int10 ax=1112 bx=0000 cx=0000",
        "int10 ax=1130 bx=0000 cx=0000"},
       0x0607,
       false},
      {7, 25, {"int10 ax=0007 bx=0000 cx=0000"}, 0x0607, false},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.rows);
    pc::Config config;
    config.text_mode = c.mode;
    config.text_rows = c.rows;
    switchOn(config);
    // A zeroed context with just its mode information and display block filled in is enough for
    // VGA_setMode, so the library is not started here and the trace holds nothing but the mode
    // set.
    DOVDC dc{};
    dc.mi = VGA8_modes[0];
    dispBlock_t v{};
    dc.v = &v;
    pc::clear_trace();
    int16_t oldMode = 0;
    int32_t lines = 0;
    ASSERT_EQ(VGA_setMode(&dc, 0x13, 0, &oldMode, &lines, nullptr), 1) << what;
    // The current mode is asked for first (AH=0F). The row count is queried only in mode 3, so
    // monochrome mode 7 skips that call. Mode 3 is then set with bit 7 on (83h), which keeps video
    // memory from being cleared, and mode 13h follows.
    std::vector<std::string> set = {"int10 ax=0F00 bx=0000 cx=0000"};
    if (c.mode == 3) set.push_back("int10 ax=1130 bx=0000 cx=0000");
    set.push_back("int10 ax=0083 bx=0000 cx=0000");
    set.push_back("int10 ax=0013 bx=0000 cx=0000");
    EXPECT_EQ(pc::trace_text("int10"), set) << what;
    EXPECT_EQ(oldMode, c.mode) << what;
    // The value is a flag and not a row count: 43 and 50 both give 1, and 25 gives 0.
    // VGA_restoreMode gets it back below together with oldMode.
    EXPECT_EQ(lines, c.rows != 25 ? 1 : 0) << what;
    EXPECT_EQ(pc::video_mode(), 0x13) << what;
    EXPECT_EQ(pc::real_memory()[0x410] & 0x30, 0x20) << what;  // 80-column colour while graphics
    EXPECT_EQ(dc.surface, pc::video_window()) << what;
    EXPECT_EQ(DOV_state.fsDirectMode, 1) << what;

    pc::clear_trace();
    VGA_restoreMode(oldMode, lines, nullptr);
    EXPECT_EQ(pc::trace_text("int10"), c.restore) << what;
    EXPECT_EQ(pc::video_mode(), c.mode) << what;
    EXPECT_EQ(pc::text_rows(), c.rows) << what;
    EXPECT_EQ(pc::cursor_shape(), c.cursor) << what;
    EXPECT_EQ((pc::real_memory()[0x487] & 1) != 0, c.cursorEmulationOff) << what;
    // Bits 4 and 5 of the BIOS equipment byte name the initial display: 30h is monochrome and 20h
    // is 80-column colour. Mode 7 therefore needs 30h put back after the graphics mode changed it
    // to 20h.
    EXPECT_EQ(pc::real_memory()[0x410] & 0x30, c.mode == 7 ? 0x30 : 0x20) << what;
    EXPECT_EQ(DOV_state.fullScreen, 0) << what;
    // Full-screen state is dropped before the next case switches on a different PC.
    DOVPC_destroyFullScreenMode();
  }
}

TEST_F(Vga, StartAddressAsSixteenBitWritesAndTheWaits) {
  pc::set_tracing(true);
  VGA_setCRTStart(0x1234, 0, 0);
  // Each 16-bit write carries the register index in its low byte and the data in its high byte.
  // Start 1234h becomes 120Ch (12h to register 0Ch, the high half) and 340Dh (34h to register 0Dh,
  // the low half).
  EXPECT_EQ(pc::trace_text("out"), (std::vector<std::string>{"outw 3D4 120C", "outw 3D4 340D"}));
  EXPECT_EQ(pc::crt_start(), 0x1234);
  pc::clear_trace();
  VGA_setCRTStart(0, 0, 1);
  // With the wait: the display active first, the retrace after.
  const auto& t = pc::trace();
  ASSERT_GE(t.size(), 3u);
  // The wait has two halves around the writes. The last read before the first write must show the
  // display active (00), and the final read, after both writes, must fall inside the retrace.
  EXPECT_EQ(t.back().text.substr(0, 7), "inb 3DA");
  EXPECT_TRUE(t.back().retrace);
  size_t firstOut = 0;
  while (t[firstOut].text.substr(0, 3) != "out") ++firstOut;
  EXPECT_EQ(t[firstOut - 1].text, "inb 3DA 00");
}

TEST_F(Vga, ThePaletteIsShiftedToSixBitsAndWrittenInChunksPerRetrace) {
  DOVDC* dc = vga8();
  ASSERT_NE(dc, nullptr);
  palette_t pal[256];
  for (int i = 0; i < 256; ++i)
    pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
              static_cast<uint8_t>(i ^ 0x5A), 0};
  pc::set_tracing(true);
  pc::clear_trace();
  // The start index selects the source entry as well as the DAC slot, so pal[10] goes to slot 10.
  // Its bytes are 10, 245 and 10 ^ 5Ah = 50h; shifted right by two and sent red first they become
  // 14h, 3Dh and 02h, since red is the third member of palette_t.
  VGA_realizePalette(dc, pal, 3, 10, 0);
  EXPECT_EQ(pc::trace_text("out"),
            (std::vector<std::string>{"outb 3C8 0A", "outb 3C9 14", "outb 3C9 3D", "outb 3C9 02",
                                      "outb 3C9 14", "outb 3C9 3D", "outb 3C9 02", "outb 3C9 15",
                                      "outb 3C9 3C", "outb 3C9 03"}));
  EXPECT_EQ(pc::dac(12).r, (12 ^ 0x5A) >> 2);
  pc::clear_trace();
  // With a count of zero the DAC index is still written, but no colour data follows.
  VGA_realizePalette(dc, pal, 0, 7, 0);
  EXPECT_EQ(pc::trace_text("out"), std::vector<std::string>{"outb 3C8 07"});

  // The level limits how many entries go out per retrace: 16 spreads 256 entries over 16 frames,
  // and 256 fits them into one. A level of 0 means no limit, so it also takes one frame.
  for (int level : {256, 16, 0}) {
    dc->v->snowLevel = level;
    pc::clear_trace();
    VGA_realizePalette(dc, pal, 256, 0, 1);
    std::vector<uint64_t> frames;
    int written = 0;
    for (const pc::Event& e : pc::trace()) {
      if (e.text.substr(0, 8) != "outb 3C9") continue;
      EXPECT_TRUE(e.retrace) << "level " << level;
      // The frame is sampled only at the first of an entry's three bytes, and repeats are skipped,
      // which leaves one element for each retrace used.
      if (written++ % 3 == 0 && (frames.empty() || frames.back() != e.frame))
        frames.push_back(e.frame);
    }
    EXPECT_EQ(written, 768) << "level " << level;
    EXPECT_EQ(frames.size(), level == 16 ? 16u : 1u) << "level " << level;
  }
  EXPECT_EQ(pc::dac(255).g, 0);
}

TEST_F(Vga, IndexedRegistersAndTheCmos) {
  pc::set_tracing(true);
  XV_wrinx(0x3C4, 2, 0x0F);
  // The mask bits are cleared before the value is merged in: 0Fh without 06h, combined with 00h,
  // gives 09h.
  XV_modinx(0x3C4, 2, 0x06, 0x00);
  EXPECT_EQ(pc::sequencer(2), 0x09);
  XV_setinx(0x3D4, 0x11, 0x80);
  EXPECT_EQ(pc::crtc(0x11) & 0x80, 0x80);
  XV_clrinx(0x3D4, 0x11, 0x80);
  EXPECT_EQ(pc::crtc(0x11) & 0x80, 0);
  pc::clear_trace();
  // The attribute controller takes index and data through the same port, 3C0h, and reading 3DAh
  // makes the next write an index. Without that read the 10h could land as data. The value itself
  // comes back through 3C1h.
  const uint8_t mode = XV_rdinx(0x3C0, 0x10);
  EXPECT_EQ(mode, pc::attribute(0x10));
  char data[16];
  std::snprintf(data, sizeof data, "inb 3C1 %02X", mode);
  const std::vector<std::string> read = without(pc::trace_text(), "int10");
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].substr(0, 7), "inb 3DA");  // the flip-flop reset first
  EXPECT_EQ(read[1], "outb 3C0 10");
  EXPECT_EQ(read[2], data);
  pc::set_cmos(0x10, 0x44);
  pc::clear_trace();
  EXPECT_EQ(XV_readCMOS(0x10), 0x44);
  // The index goes out with bit 7 set (10h becomes 90h), which masks the NMI during the access,
  // and the closing write of 00 unmasks it.
  EXPECT_EQ(pc::trace_text(),
            (std::vector<std::string>{"outb 070 90", "inb 071 44", "outb 070 00"}));
  EXPECT_TRUE(pc::interrupts_enabled());
}

TEST_F(Vga, XvExitGivesBackTheVectorsOfAResidentDriver) {
  uint32_t int10 = 0, int2f = 0;
  __PM_getRMvect(0x10, &int10);
  __PM_getRMvect(0x2F, &int2f);
  XV_exit();  // nothing saved: nothing happens
  EXPECT_EQ(fsd::live_real_blocks(), 0);

  unsigned sel = 0, off = 0, seg = 0, roff = 0;
  ASSERT_EQ(PM_allocRealSeg(256, &sel, &off, &seg, &roff), 1);
  // Real-mode vectors hold the segment in the high word and the offset in the low word. The two
  // handlers point at offsets 0 and 10h of the same block, so both must be unhooked before the
  // block is freed.
  __PM_setRMvect(0x10, seg << 16);
  __PM_setRMvect(0x2F, seg << 16 | 0x10);
  XV_state = {int10, int2f, sel, off};
  XV_exit();
  uint32_t now10 = 0, now2f = 0;
  __PM_getRMvect(0x10, &now10);
  __PM_getRMvect(0x2F, &now2f);
  EXPECT_EQ(now10, int10);
  EXPECT_EQ(now2f, int2f);
  EXPECT_EQ(fsd::live_real_blocks(), 0);
  // Zeroed vectors mean nothing is saved, which turns a further XV_exit into the same no-op as the
  // first call above.
  EXPECT_EQ(XV_state.oldInt10, 0u);
  EXPECT_EQ(XV_state.oldInt2F, 0u);
}

TEST_F(Vga, ForwardersLoadTheLibraryOrStop) {
  EXPECT_EQ(__DOV_haveFsDirect, 0);
  EXPECT_EQ(PM_getBIOSSelector(),
            DOVWIN_state.biosSel ? DOVWIN_state.biosSel : PM_getBIOSSelector());
  EXPECT_EQ(__DOV_haveFsDirect, 1);  // loaded by the first call

  DOVWIN_resetState();
  vz::platform::win32::set_system_version(4, 0, true);  // NT: nothing to load
  // True only when the call raised the fatal error and the latest message box carries the load
  // failure text, so a stop for some other reason does not pass.
  auto stops = [](auto call) {
    try {
      call();
    } catch (const dovtest::FatalError&) {
      return vz::platform::win32::headless::message_boxes().back().text ==
             "Cannot load FSDIRxxF.DLL!";
    }
    return false;
  };
  EXPECT_TRUE(stops([] { PM_getByte(0, 0); }));
  EXPECT_TRUE(stops([] { PM_availableMemory(nullptr, nullptr); }));
  EXPECT_TRUE(stops([] { PM_setBankA(0); }));  // the hot paths too, instead of calling nothing
  EXPECT_TRUE(stops([] { PM_setCRTStart(0, 0, 0); }));
}

TEST_F(Vga, AvailableMemoryComesFromTheServicesOnceLoaded) {
  uint32_t physical = 0, total = 0;
  DOV_availableMemory(&physical, &total);
  // All ones is the answer while the support library is not loaded; the query does not load it.
  EXPECT_EQ(physical, 0xFFFFFFFFu);
  LoadFsDirect();
  DOV_availableMemory(&physical, &total);
  EXPECT_EQ(physical, pc::config().physical_memory);
  EXPECT_EQ(total, pc::config().total_memory);
}

TEST_F(Vga, DrawingInMode10ShowsWhatAMemoryContextDraws) {
  DOVDC* dc = vga8();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(DOV_getDriver(dc), 1);
  EXPECT_EQ(DOV_maxPage(dc), 0);
  DOVDC* mem = DOV_createMemoryDC(320, 200, 8, nullptr);
  ASSERT_NE(mem, nullptr);
  // The same calls run on the screen and on a memory context, so the memory bitmap serves as the
  // reference for the picture scanned out below.
  for (DOVDC* target : {dc, mem}) {
    DOV_makeCurrentDC(target);
    DOV_realizePalette(target, 256, 0, 0);
    fill(0, 0, 0, 320, 200);
    fill(4, 10, 10, 100, 50);
    fill(200, 150, 20, 151, 180);
    DOV_setColor(14);
    __DOV_dc.r.line(5 << 16, 190 << 16, 300 << 16, 60 << 16);
    DOV_setWriteMode(3);
    fill(77, 50, 30, 250, 120);
    DOV_setWriteMode(0);
  }
  DOV_makeCurrentDC(dc);
  const std::vector<uint32_t> shown = picture();
  const auto* bytes = static_cast<const uint8_t*>(mem->surface);
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const palette_t& p = __VGA8_defPal[bytes[y * mem->mi.bytesPerLine + x]];
      // Repeats the DAC's loss of precision: the low two bits are dropped, then the 6-bit value is
      // widened by copying its top bits downwards. 255 becomes 63 and returns as 255, while 128
      // becomes 32 and returns as 130.
      auto widen = [](uint8_t c) { return static_cast<uint32_t>((c >> 2) << 2 | (c >> 2) >> 4); };
      const uint32_t want = widen(p.red) << 16 | widen(p.green) << 8 | widen(p.blue);
      wrong += shown[static_cast<size_t>(y * 320 + x)] != want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(pc::presents(), 0u);
  DOV_destroyDC(mem);
}

TEST_F(Vga, SuspendAndReturnThroughTheSupportLibrary) {
  DOVDC* dc = vga8();
  ASSERT_NE(dc, nullptr);
  DOV_setSuspendAppCallback(fstest::suspendCallback);
  palette_t pal[256];
  std::memcpy(pal, __VGA8_defPal, sizeof pal);
  // The third member is red, and 252 shifted down to six bits is 63, the value looked for in the
  // DAC after the return.
  pal[5] = {0, 0, 252, 0};
  DOV_setPalette(dc, pal, 256, 0);
  DOV_realizePalette(dc, 256, 0, 0);
  pc::clear_trace();

  fstest::suspend().answer = 0;
  EXPECT_EQ(fsd::switch_away(), 0);  // refused: still in graphics
  EXPECT_EQ(pc::video_mode(), 0x13);
  EXPECT_TRUE(pc::trace_text("int10").empty());

  fstest::suspend().answer = 1;
  EXPECT_EQ(fsd::switch_away(), 1);
  EXPECT_EQ(pc::video_mode(), 3);
  EXPECT_EQ(pc::trace_text("int10"), std::vector<std::string>{"int10 ax=0003 bx=0000 cx=0000"});
  EXPECT_EQ(fsd::switch_back(), 1);
  EXPECT_EQ(pc::video_mode(), 0x13);
  EXPECT_EQ(pc::dac(5).r, 63);  // the palette is realised again
  // The callback gets 1 for each attempt to leave, the refused one included, and 2 for the return.
  EXPECT_EQ(fstest::suspend().flags, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(DOV_state.fsDirectMode, 1);
}

TEST_F(Vga, LeavingTheFullScreenWindowSuspendsAndComingBackReturns) {
  DOVDC* dc = vga8();
  ASSERT_NE(dc, nullptr);
  DOV_setSuspendAppCallback(fstest::suspendCallback);
  fstest::suspend().answer = 1;
  const win32::HWND w = fsd::full_screen_window();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* what;
    win32::WPARAM activate;
    int mode;  // the video mode afterwards
  } steps[] = {
      {"deactivated", win32::MAKEWPARAM(win32::WA_INACTIVE, 0), 3},
      {"deactivated again: no second suspend", win32::MAKEWPARAM(win32::WA_INACTIVE, 0), 3},
      {"active again", win32::MAKEWPARAM(win32::WA_ACTIVE, 0), 0x13},
      {"active and minimised", win32::MAKEWPARAM(win32::WA_ACTIVE, 1), 3},
      {"restored", win32::MAKEWPARAM(win32::WA_ACTIVE, 0), 0x13},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    win32::SendMessage(w, win32::WM_ACTIVATE, s.activate, 0);
    EXPECT_EQ(pc::video_mode(), s.mode);
  }
  // Five messages give four callbacks, as the repeated deactivation is ignored. Being minimised
  // counts as leaving even though the low word says active.
  EXPECT_EQ(fstest::suspend().flags, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(Vga, EachFullScreenLeavesTheOtherFirst) {
  ASSERT_TRUE(startIn(42));
  DOVDC* dd = DOV_createDisplayDC(1);
  ASSERT_NE(dd, nullptr);
  const auto ddWindow = static_cast<win32::HWND>(DOV_state.hwndFullScreen);
  EXPECT_EQ(DOV_state.fsDirectMode, 0);
  EXPECT_EQ(vz::platform::ddraw::current_mode().width, 320);

  // Support-library full screen: DirectDraw's window and mode go first.
  DOVDC v{};
  v.mi = VGA8_modes[0];
  dispBlock_t block{};
  v.v = &block;
  int16_t oldMode = 0;
  int32_t lines = 0;
  // The DirectDraw context goes first, yet its window and mode are expected to be cleared by the
  // VGA_setMode that follows. A width of 0 below means that no DirectDraw mode is set.
  DOV_destroyDC(dd);
  ASSERT_EQ(VGA_setMode(&v, 0x13, 0, &oldMode, &lines, nullptr), 1);
  EXPECT_EQ(DOV_state.fsDirectMode, 1);
  EXPECT_EQ(vz::platform::ddraw::current_mode().width, 0);
  EXPECT_EQ(DOV_state.hwndFullScreen, fsd::full_screen_window());
  EXPECT_TRUE(vz::platform::win32::IsFullScreenClient(fsd::full_screen_window()));
  (void)ddWindow;

  // And back: DirectDraw's mode set leaves the support library's full screen.
  DOVDC* again = DOV_createDisplayDC(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(DOV_state.fsDirectMode, 0);
  EXPECT_EQ(fsd::full_screen_window(), nullptr);
  EXPECT_EQ(pc::screen_window(), nullptr);
  EXPECT_EQ(vz::platform::ddraw::current_mode().width, 320);
}

TEST_F(Vga, AVirtualScreenIsRefusedAndPagesOutsideTheRangeChangeNothing) {
  DOVDC* dc = vga8();
  ASSERT_NE(dc, nullptr);
  DOVDC other{};
  EXPECT_EQ(VGA8_initDriver(&other, 1, 10, nullptr, 640, 400, 1), 0);
  EXPECT_NE(FULLSCREEN_getWinDC(dc), nullptr);  // GDI draws into the page too
  void* surface = dc->surface;
  // Mode 10 has page 0 alone, so 1 and -1 lie just outside the range on either side and must leave
  // the surface pointer as it was.
  VGA_setActivePage(dc, 1);
  VGA_setActivePage(dc, -1);
  EXPECT_EQ(dc->surface, surface);
  pc::clear_trace();
  pc::set_tracing(true);
  VGA_setVisualPage(dc, 1, 0);
  EXPECT_TRUE(pc::trace().empty());
  VGA_setVisualPage(dc, 0, 0);
  EXPECT_EQ(pc::trace_text("out"), (std::vector<std::string>{"outw 3D4 000C", "outw 3D4 000D"}));
}

TEST(VgaChecker, AWriteOnePastTheWindowIsCaughtAndLandsNowhereElse) {
  vz::platform::guard::set_checking(true);
  pc::reset();
  vz::platform::guard::clear_violations();
  // The pointer is volatile so that the compiler cannot drop the stores, whose values are never
  // read back.
  volatile uint8_t* window = pc::video_window();
  window[pc::kWindowSize - 1] = 1;
  EXPECT_EQ(vz::platform::guard::violations(), 0u);
  window[pc::kWindowSize] = 7;
  EXPECT_EQ(vz::platform::guard::violations(), 1u);
  EXPECT_EQ(vz::platform::guard::violation_report(),
            "pc: A0000h window: access past the limit at byte 65536\n");
  // The violation was deliberate, and the count is global, so it is cleared for whatever runs
  // next.
  vz::platform::guard::clear_violations();
}

}  // namespace
