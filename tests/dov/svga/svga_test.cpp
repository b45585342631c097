#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dov/drivers/svga/svga.h"
#include "dov/drivers/svga/vesavbe.h"
#include "dov/line.h"
#include "dov/palette.h"
#include "dov/text.h"
#include "platform/guard/guard.h"
#include "tests/dov/vga/vga_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace pc = vgatest::pc;
namespace fsd = vgatest::fsd;

class Svga : public vgatest::Vga {
 protected:
  void SetUp() override {
    Vga::SetUp();
    card(pc::Card{});
  }

  // A fresh machine with card `c` and a fresh library.
  void card(const pc::Card& c) {
    restart();
    pc::install_card(c);
    freshLibrary();
  }

  // The library started with the VBE layer ready (as detection leaves it).
  void vbeReady() {
    DOV_registerAllMemDrivers();
    DOV_initWindowed("");
    DOVPC_init();
    VBE_initRMBuf();
  }

  int detect() {
    vbeReady();
    VBE_vgaInfo info{};
    return VBE_detect(&info);
  }

  bool startIn(int mode, bool linear = true) {
    DOV_registerAllDispDrivers(linear, true, true);
    DOV_registerAllMemDrivers();
    int driver = -1, m = mode;
    const bool ok = DOV_init(&driver, &m, "");
    DOV_registerFullScreenWindow(main);
    return ok;
  }

  DOVDC* display(int mode) {
    if (!startIn(mode)) return nullptr;
    DOVDC* dc = DOV_createDisplayDC(1);
    if (dc) DOV_makeCurrentDC(dc);
    return dc;
  }
};

TEST_F(Svga, PageSizes) {
  struct Case {
    int bytesPerLine, height, model;
    int32_t size;
  } cases[] = {{320, 200, vbeMemPK, 65536},
               {320, 100, vbeMemPK, 32768},
               {1280, 480, vbeMemRGB, 655360},
               {64, 100, vbeMemPK, 8192},
               {640, 480, vbeMemRGB, 327680}};
  for (const Case& c : cases) {
    VBE_modeInfo info{};
    info.BytesPerScanLine = static_cast<uint16_t>(c.bytesPerLine);
    info.YResolution = static_cast<uint16_t>(c.height);
    info.MemoryModel = static_cast<uint8_t>(c.model);
    EXPECT_EQ(VBE_getPageSize(&info), c.size) << c.bytesPerLine << "x" << c.height;
  }
}

TEST_F(Svga, DetectionCopiesTheStringsAndTheModeList) {
  vbeReady();
  VBE_vgaInfo info{};
  ASSERT_EQ(VBE_detect(&info), 0x200);
  EXPECT_STREQ(VBE_localString(info.OemStringPtr), "VZ SuperVGA");
  EXPECT_STREQ(VBE_localString(info.OemVendorNamePtr), "VZ Quenary Works");
  EXPECT_STREQ(VBE_localString(info.OemProductRevPtr), "Rev. 1");
  EXPECT_EQ(VBE_state.memoryKB, 4096);
  const uint16_t* modes = VBE_localModes(info.VideoModePtr);
  int n = 0;
  while (modes[n] != 0xFFFF) ++n;
  EXPECT_GT(n, 60);
  EXPECT_EQ(fsd::live_selectors(), 1 + 1);  // the BIOS data area and the transfer buffer
}

TEST_F(Svga, ANullVendorPointerIsAVersion12BiosWithoutProtectedModeUse) {
  pc::Card c;
  c.vendor = false;
  card(c);
  vbeReady();
  VBE_vgaInfo info{};
  ASSERT_EQ(VBE_detect(&info), 0x102);
  EXPECT_STREQ(VBE_localString(info.OemStringPtr), "VZ SuperVGA");
  EXPECT_EQ(VBE_localModes(info.VideoModePtr)[0], 0x110);
  pc::clear_trace();
  EXPECT_EQ(VBE_getSetBank(), nullptr);
  EXPECT_TRUE(pc::trace_text("int10 ax=4F0A").empty());
  // And a mode below 100h goes through the plain BIOS mode set.
  EXPECT_EQ(VBE_setVideoMode(0x13), 1);
  EXPECT_EQ(pc::trace_text("int10").back(), "int10 ax=0013 bx=0000 cx=0000");
  EXPECT_EQ(pc::video_mode(), 0x13);
}

TEST_F(Svga, AStringOrListThatNeverEndsIsCutAtTheLocalArea) {
  pc::Card c;
  c.unterminated = true;
  card(c);
  vbeReady();
  VBE_vgaInfo info{};
  ASSERT_EQ(VBE_detect(&info), 0x200);
  const char* oem = VBE_localString(info.OemStringPtr);
  EXPECT_LT(std::strlen(oem), size_t{vbeLocalSize});
  EXPECT_EQ(oem[0], 'X');
  const uint16_t* modes = VBE_localModes(info.VideoModePtr);
  int n = 0;
  while (modes[n] != 0xFFFF) ++n;  // ended within the area
  EXPECT_LE(info.VideoModePtr + 2u * static_cast<unsigned>(n) + 2u, unsigned{vbeLocalSize});
  // Detection's walk ends with it too.
  int driver = 0;
  EXPECT_EQ(SVGA_detect(&driver), 1);
}

TEST_F(Svga, ModeInformationFixUps) {
  struct Case {
    const char* what;
    pc::Card card;
    int mode;  // 320x200 at the depth
    int bits, model, redSize, redPos, greenSize, rsvdSize;
    int pages;
  };
  pc::Card packed, reserved, v12, plain;
  packed.packed16 = true;
  reserved.rsvd1_16 = true;
  v12.version = 0x102;
  v12.zero_pages = true;
  const Case cases[] = {
      {"packed 16", packed, 0x130, 16, vbeMemRGB, 5, 11, 6, 0, 0},
      {"packed 15", packed, 0x120, 15, vbeMemRGB, 5, 10, 5, 1, 0},
      {"reserved 1", reserved, 0x120, 15, vbeMemRGB, 5, 10, 5, 1, 0},
      {"1.2 zero pages", v12, 0x130, 16, vbeMemRGB, 5, 11, 6, 0, 4 * 1024 * 1024 / 131072 - 1},
      {"plain 32", plain, 0x150, 32, vbeMemRGB, 8, 16, 8, 8, 0},
  };
  for (const Case& c : cases) {
    card(c.card);
    ASSERT_NE(detect(), 0) << c.what;
    VBE_modeInfo info{};
    ASSERT_EQ(VBE_getModeInfo(c.mode, &info), 1) << c.what;
    EXPECT_EQ(info.BitsPerPixel, c.bits) << c.what;
    EXPECT_EQ(info.MemoryModel, c.model) << c.what;
    EXPECT_EQ(info.RedMaskSize, c.redSize) << c.what;
    EXPECT_EQ(info.RedFieldPosition, c.redPos) << c.what;
    EXPECT_EQ(info.GreenMaskSize, c.greenSize) << c.what;
    EXPECT_EQ(info.RsvdMaskSize, c.rsvdSize) << c.what;
    if (c.pages) {
      EXPECT_EQ(info.NumberOfImagePages, c.pages) << c.what;
    }
  }
  VBE_modeInfo info{};
  EXPECT_EQ(VBE_getModeInfo(0x1EE, &info), 0);  // a mode the BIOS lacks
}

TEST_F(Svga, BankShiftFromTheGranularity) {
  const std::pair<int, int> cases[] = {{64, 0}, {32, 1}, {16, 2},  {4, 4},
                                       {1, 6},  {0, -1}, {48, -1}, {128, -1}};
  for (auto [gran, shift] : cases) EXPECT_EQ(VBE_shiftFor(gran), shift) << gran;
}

TEST_F(Svga, BankRoutineBytesForBothTableForms) {
  for (int form : {0, 1}) {
    pc::Card c;
    c.pm_form = form;
    card(c);
    ASSERT_EQ(detect(), 0x200);
    int len = 0;
    void* code = nullptr;
    ASSERT_EQ(VBE_getBankFunc32(&len, &code, 0, 4), 1) << form;
    const std::vector<uint8_t> body = pc::window_body();
    ASSERT_EQ(len, static_cast<int>(body.size()) + 12);
    const auto* b = static_cast<const uint8_t*>(code);
    const std::vector<uint8_t> head(b, b + 10);
    EXPECT_EQ(head,
              (std::vector<uint8_t>{0x53, 0x51, 0x89, 0xC2, 0x31, 0xDB, 0xB1, 0x04, 0xD2, 0xE2}));
    EXPECT_EQ(std::vector<uint8_t>(b + 10, b + 10 + body.size()), body) << form;
    EXPECT_EQ(b[len - 2], 0x59);
    EXPECT_EQ(b[len - 1], 0x5B);
    VBE_freePMCode();
  }
}

TEST_F(Svga, ABodyOrPortListRunningPastTheTableIsRefused) {
  pc::Card c;
  c.pm_form = 2;
  card(c);
  ASSERT_EQ(detect(), 0x200);
  int len = 0;
  void* code = nullptr;
  EXPECT_EQ(VBE_getBankFunc32(&len, &code, 0, 0), 0);
  // A memory-mapped register area: a selector for it, and no 32-bit routine.
  c = pc::Card{};
  c.pm_ports = c.pm_memory = true;
  card(c);
  ASSERT_EQ(detect(), 0x200);
  ASSERT_NE(VBE_getSetBank(), nullptr);
  EXPECT_NE(VBE_state.mmioSel, 0u);
  EXPECT_EQ(VBE_getBankFunc32(&len, &code, 0, 0), 0);
}

TEST_F(Svga, TheLibraryStopsOnAShortBufferOrACallBeforeInit) {
  DOV_state.seams.messageBox = dovtest::captureBox;
  EXPECT_THROW(
      {
        try {
          VBE_init(512, 1, 0, 0x2000, 0);
        } catch (const dovtest::FatalError& e) {
          EXPECT_STREQ(
              e.what(),
              "VESAVBE Fatal Error!|Real mode block must be at least 1024 bytes in length!|1");
          throw;
        }
      },
      dovtest::FatalError);
  RMREGS r{};
  uint8_t block[16];
  EXPECT_THROW(
      {
        try {
          VBE_callESDI(&r, block, sizeof block);
        } catch (const dovtest::FatalError& e) {
          EXPECT_STREQ(e.what(),
                       "VESAVBE Fatal Error!|You *MUST* call VBE_init() before you can call the "
                       "VESAVBE module!|1");
          throw;
        }
      },
      dovtest::FatalError);
}

TEST_F(Svga, ModeListMatchesTheTablesAndTheFirstRowWins) {
  pc::Card c;
  c.duplicate_640x480x8 = true;
  card(c);
  int driver = 0;
  ASSERT_EQ(SVGA_detect(&driver), 1);
  EXPECT_EQ(driver, 2);
  gmode_t mi = LINEAR8_modes[8];  // 640x480
  VBE_modeInfo info{};
  ASSERT_EQ(findMode(&mi, &info, 1), 1);
  EXPECT_EQ(mi.scratch2, 0x101);
  EXPECT_EQ(mi.bytesPerLine, 640);
  EXPECT_EQ(mi.pageSize, 327680);
  // A 15-bit mode that the BIOS calls 16 bits with a reserved bit is found only as 15 bits.
  c = pc::Card{};
  c.rsvd1_16 = true;
  card(c);
  ASSERT_EQ(SVGA_detect(&driver), 1);
  mi = LINEAR15_modes[1];
  ASSERT_EQ(findMode(&mi, &info, 1), 1);
  EXPECT_EQ(mi.scratch2, 0x121);
  EXPECT_EQ(mi.redFieldPosition, 10);
}

TEST_F(Svga, TheLayersOemStringWithMoreAfterItIsNotTheLayer) {
  pc::Card c;
  c.oem = "Extended VESA VBE 5.3";
  card(c);
  int driver = 0;
  ASSERT_EQ(SVGA_detect(&driver), 1);
  EXPECT_EQ(SVGA_state.useVFlat, 0);
}

TEST_F(Svga, GranularityThatNoBankStepReachesRefusesTheMode) {
  for (unsigned gran : {0u, 48u}) {
    pc::Card c;
    c.granularity_kb = gran;
    card(c);
    int driver = 0;
    ASSERT_EQ(SVGA_detect(&driver), 1);
    gmode_t mi = LINEAR16_modes[1];
    VBE_modeInfo info{};
    EXPECT_EQ(findMode(&mi, &info, 1), 0) << gran;
  }
}

// A mode block whose lines or pages would carry drawing past video memory: the mode is refused
// with a line naming it, on the linear and the banked path; the honest block is taken.
TEST_F(Svga, AModeBlockReachingPastVideoMemoryIsRefused) {
  struct Case {
    bool short_lines, pages_past_memory, taken;
  } cases[] = {
      {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  for (const Case& c : cases)
    for (int linear : {1, 0}) {
      SCOPED_TRACE(std::to_string(c.short_lines) + std::to_string(c.pages_past_memory) +
                   " linear " + std::to_string(linear));
      pc::Card k;
      k.short_lines = c.short_lines;
      k.pages_past_memory = c.pages_past_memory;
      card(k);
      int driver = 0;
      ASSERT_EQ(SVGA_detect(&driver), 1);
      gmode_t mi = LINEAR16_modes[1];
      VBE_modeInfo info{};
      ::testing::internal::CaptureStderr();
      const int found = findMode(&mi, &info, linear);
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(found != 0, c.taken);
      if (c.taken) {
        EXPECT_EQ(said, "");
      } else {
        EXPECT_NE(said.find("svga: mode 131h (320x240, 16 bits) would reach past video memory"),
                  std::string::npos)
            << said;
      }
    }
}

TEST_F(Svga, Mode42RunsOnLinear16) {
  DOVDC* dc = display(42);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(__DOV_availableModes[42].driverRow, DOV_ROW_LINEAR16);
  EXPECT_STREQ(DOV_modeDriverName(42), "LINEAR16.DRV");
  EXPECT_EQ(pc::vesa_mode(), 0x131);
  EXPECT_EQ(dc->surface, pc::linear_memory());
  EXPECT_EQ(dc->flags & 3, 2u);
  DOV_exit();
  EXPECT_EQ(pc::vesa_mode(), 0);
  EXPECT_EQ(pc::video_mode(), 3);
}

// A scene drawn on the display context equals the same scene on a memory context of the same
// format, as the card shows it.
void scene(int bits) {
  for (int i = 0; i < 12; ++i) {
    DOV_setColor(static_cast<color_t>(
        bits == 8 ? 20 + i * 9 : DOV_packColorRGB(20 * i, 255 - 19 * i, 7 * i * i)));
    DOV_fillRectCoord(5 + 20 * i, 3 + 11 * i, 40 + 21 * i, 30 + 13 * i);
  }
  DOV_setColor(bits == 8 ? 255 : DOV_packColorRGB(255, 255, 255));
  DOV_lineCoord(0, 0, 319, 199);
}

uint32_t expand(const DOVDC* dc, const uint8_t* p) {
  const int bits = dc->mi.bitsPerPixel;
  uint32_t v = 0;
  for (int i = 0; i < (bits + 7) / 8; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  auto field = [&](int size, int pos) {
    const uint32_t f = (v >> pos) & ((1u << size) - 1);
    return size >= 8 ? f : (f << (8 - size)) | (f >> (2 * size - 8));
  };
  const pixel_format_t& pf = dc->pf;
  return field(std::popcount(pf.redMask), pf.redPos) << 16 |
         field(std::popcount(pf.greenMask), pf.greenPos) << 8 |
         field(std::popcount(pf.blueMask), pf.bluePos);
}

TEST_F(Svga, EveryDepthOnTheLinearBufferShowsWhatTheMemoryContextHolds) {
  for (int mode : {42, 27, 57, 72}) {
    DOVDC* dc = display(mode);
    ASSERT_NE(dc, nullptr) << mode;
    scene(dc->mi.bitsPerPixel);
    DOVDC* mem = DOV_createMemoryDC(320, 240, dc->mi.bitsPerPixel, &dc->pf);
    ASSERT_NE(mem, nullptr);
    DOV_makeCurrentDC(mem);
    scene(dc->mi.bitsPerPixel);
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = pc::scan_out(&w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);
    int wrong = 0;
    const int bpp = (dc->mi.bitsPerPixel + 7) / 8;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const auto* p =
            static_cast<const uint8_t*>(mem->surface) + y * mem->mi.bytesPerLine + x * bpp;
        wrong += shown[static_cast<size_t>(y * 320 + x)] != expand(mem, p);
      }
    EXPECT_EQ(wrong, 0) << mode;
    DOV_destroyDC(mem);
    DOV_exit();
  }
}

TEST_F(Svga, DisplayStartPerDepthAndOnAVirtualScreen) {
  struct Case {
    int bits, offset, bytesPerLine;
    uint32_t x, y;
  } cases[] = {{8, 640 * 3 + 17, 640, 17, 3},
               {16, 1280 * 2 + 40, 1280, 20, 2},
               {24, 1920 + 30, 1920, 10, 1},
               {32, 2560 * 5 + 400, 2560, 100, 5}};
  ASSERT_NE(display(42), nullptr);
  VBE_state.setCRT20 = nullptr;
  for (const Case& c : cases) {
    pc::clear_trace();
    VBE_setCRTStart(c.offset, c.bits, c.bytesPerLine, 0);
    const auto calls = pc::trace_text("int10 ax=4F07");
    ASSERT_EQ(calls.size(), 1u) << c.bits;
    RMREGS r{};
    r.eax = 0x4F07, r.ebx = 1;
    PM_int86(0x10, &r, &r);
    EXPECT_EQ(r.ecx & 0xFFFF, c.x) << c.bits;
    EXPECT_EQ(r.edx & 0xFFFF, c.y) << c.bits;
  }
  DOV_exit();
}

TEST_F(Svga, AVirtualScreenPansAndARecordOnlyStartChangesNothing) {
  ASSERT_TRUE(startIn(42));
  DOVDC* dc = DOV_createScrollingDC(640, 480, 1);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->mi.xRes, 639);
  EXPECT_EQ(dc->mi.bytesPerLine, 1280);
  SVGA_setDisplayStart(dc, 7, 9, -1);
  EXPECT_EQ(dc->displayStartX, 7);
  EXPECT_EQ(pc::display_start(), 0u);
  SVGA_setDisplayStart(dc, 8, 9, 0);
  EXPECT_EQ(pc::display_start(), 9u * 1280 + 16);
  DOV_exit();
  // Smaller than the mode: refused.
  ASSERT_TRUE(startIn(42));
  EXPECT_EQ(DOV_createScrollingDC(320, 200, 1), nullptr);
  DOV_exit();
}

// A linear mode gives the pages asked for, as the accelerated drivers do (none asked: the card's
// 21 pages of 192 KB); with two the library draws on the hidden one and each swap shows it.
TEST_F(Svga, ALinearModeGivesThePagesAskedForAndTwoFlip) {
  const struct { int buffers, maxPage; } cases[] = {{0, 20}, {1, 0}, {2, 1}, {3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffers);
    ASSERT_TRUE(startIn(42));
    DOVDC* dc = DOV_createDisplayDC(c.buffers);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(DOV_maxPage(dc), c.maxPage);
    DOV_exit();
  }
  ASSERT_TRUE(startIn(42));
  DOVDC* dc = DOV_createDisplayDC(2);
  ASSERT_NE(dc, nullptr);
  DOV_makeCurrentDC(dc);
  ASSERT_TRUE(DOV_doubleBuffer(dc));
  EXPECT_EQ(DOV_getActivePage(dc), 1);
  const struct {
    color_t colour;
    uint32_t shown, start;
  } flips[] = {{0xF800, 0xFF0000, 196608}, {0x07E0, 0x00FF00, 0}, {0x001F, 0x0000FF, 196608}};
  for (const auto& f : flips) {
    SCOPED_TRACE(f.colour);
    DOV_setColor(f.colour);
    DOV_fillRectCoord(0, 0, 320, 240);
    DOV_swapBuffers(dc, 0);
    EXPECT_EQ(pc::display_start(), f.start);
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = pc::scan_out(&w, &h);
    ASSERT_EQ(shown.size(), 320u * 240u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), f.shown), 320 * 240);
  }
  DOV_exit();
}

// A virtual screen's pages all lie in video memory: the last one ends inside it, and a drawing
// on it lands there.
TEST_F(Svga, TheLastPageOfAVirtualScreenFitsInVideoMemory) {
  ASSERT_TRUE(startIn(42));
  DOVDC* dc = DOV_createScrollingDC(640, 480, 1);
  ASSERT_NE(dc, nullptr);
  DOV_makeCurrentDC(dc);
  // 4 MB of 1280-byte lines hold 3276 lines: six pages of 480, each starting on a 64 KB step.
  EXPECT_EQ(DOV_maxPage(dc), 5);
  EXPECT_EQ(dc->mi.pageSize, 655360);
  EXPECT_LE(6u * 655360, pc::linear_size());
  DOV_setActivePage(dc, 5);
  EXPECT_EQ(DOV_getActivePage(dc), 5);
  DOV_setColor(0x1234);
  DOV_fillRectCoord(639, 479, 640, 480);
  const uint32_t last = 5u * 655360 + 479u * 1280 + 639u * 2;
  ASSERT_LT(last + 1, pc::linear_size());
  EXPECT_EQ(pc::linear_memory()[last] | pc::linear_memory()[last + 1] << 8, 0x1234);
  DOV_exit();
}

// TEMP for one test: a failed assertion must not leave it naming a folder that is gone, which
// every later test's temporary files would then miss.
struct TempVariable {
  explicit TempVariable(const char* value) { ::setenv("TEMP", value, 1); }
  ~TempVariable() { ::unsetenv("TEMP"); }
  TempVariable(const TempVariable&) = delete;
  TempVariable& operator=(const TempVariable&) = delete;
};

// Video memory as it was under the text screen comes back after the game's mode, through the
// linear buffer and through the bank window; the file is ours alone and gone afterwards.
TEST_F(Svga, SafeModeKeepsVideoMemoryAndLeavesNoFile) {
  const vz::test::TempFolder temp("vzq-svga-test-");
  const std::filesystem::path& dir = temp.path();
  const TempVariable temp_variable(dir.c_str());
  for (bool banked : {false, true}) {
    pc::Card c;
    c.linear = !banked;
    c.granularity_kb = banked ? 4 : 64;
    c.oem = banked ? "Extended VESA VBE" : "VZ SuperVGA";
    card(c);
    fsd::set_safe_mode(true);
    uint8_t* vram = pc::linear_memory();
    for (uint32_t i = 0; i < pc::linear_size(); ++i)
      vram[i] = static_cast<uint8_t>(i * 7 + i / 4099);
    const std::vector<uint8_t> before(vram, vram + pc::linear_size());
    ASSERT_NE(display(42), nullptr) << banked;
    ASSERT_FALSE(SVGA_state.saveName.empty());
    struct stat st {};
    ASSERT_EQ(::stat(SVGA_state.saveName.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The file lies in a directory of its own in TEMP, open to us only.
    const std::filesystem::path own = std::filesystem::path(SVGA_state.saveName).parent_path();
    EXPECT_EQ(own.parent_path(), dir);
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    DOV_exit();
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << banked;
    EXPECT_EQ(pc::video_mode(), 3);
    EXPECT_TRUE(std::vector<uint8_t>(vram, vram + pc::linear_size()) == before) << banked;
    fsd::set_safe_mode(false);
  }
}

// However the program leaves the mode, the save's file and directory go: the way back, a reset of
// the library that skips it, and the program's exit in the middle of the game.
TEST_F(Svga, EveryWayOutRemovesTheSave) {
  const vz::test::TempFolder temp("vzq-svga-ways-out-");
  const std::filesystem::path& dir = temp.path();
  const TempVariable temp_variable(dir.c_str());
  const struct {
    const char* way;
    void (*leave)();
  } ways[] = {
      {"the way back", [] { DOV_exit(); }},
      {"a reset", [] { DOV_resetState(); }},
  };
  for (const auto& w : ways) {
    card(pc::Card{});
    fsd::set_safe_mode(true);
    ASSERT_NE(display(42), nullptr) << w.way;
    ASSERT_FALSE(std::filesystem::is_empty(dir)) << w.way;
    w.leave();
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << w.way;
  }
  card(pc::Card{});
  fsd::set_safe_mode(true);
  EXPECT_EXIT(
      {
        if (display(42) && !std::filesystem::is_empty(dir)) std::exit(7);
        std::exit(1);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "the program's exit";
  fsd::set_safe_mode(false);
}

TEST_F(Svga, ASaveFileThatCannotBeMadeSavesNothing) {
  const TempVariable temp_variable("/nonexistent/vzq");
  fsd::set_safe_mode(true);
  ASSERT_NE(display(42), nullptr);
  EXPECT_TRUE(SVGA_state.saveName.empty());
  DOV_exit();
  EXPECT_EQ(pc::video_mode(), 3);
  fsd::set_safe_mode(false);
}

// The palette reaches the 8-bit DAC whole; written with retrace waits and a snow level of 0 (what
// the 15- to 32-bit drivers leave) it goes out in one piece instead of never ending.
TEST_F(Svga, PaletteAtSixAndEightBits) {
  struct Case {
    int snow, waitVRT;
  };
  for (const Case& c : {Case{-1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.snow);
    DOVDC* dc = display(11);  // 320x200x8
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->v->haveWidePalette, 1);
    EXPECT_EQ(pc::dac_width(), 8);
    if (c.snow >= 0) dc->v->snowLevel = c.snow;
    palette_t pal[256]{};
    pal[5] = {0x11, 0x82, 0xFF, 0};
    pal[255] = {0xFF, 0x80, 0x40, 0};
    DOV_setPalette(dc, pal, 256, 0);
    DOV_realizePalette(dc, 256, 0, c.waitVRT);
    EXPECT_EQ(pc::dac(5).r, 0xFF);
    EXPECT_EQ(pc::dac(5).g, 0x82);
    EXPECT_EQ(pc::dac(5).b, 0x11);
    EXPECT_EQ(pc::dac(255).r, 0x40);
    EXPECT_EQ(pc::dac(255).b, 0xFF);
    DOV_exit();
  }
}

TEST_F(Svga, WithoutUseLinearMode42StaysOnDirectDraw) {
  ASSERT_TRUE(startIn(42, false));
  EXPECT_STREQ(DOV_modeDriverName(42), "DDRAW16.DRV");
  DOV_exit();
}

// Switching away from the game gives the desktop the text screen it started from, text and all,
// and coming back sets the game's mode on the card again, through the linear buffer and through
// the resident layer over the banked card.
TEST_F(Svga, SwitchingAwayShowsTheTextScreenAndComingBackSetsTheModeAgain) {
  for (bool banked : {false, true}) {
    SCOPED_TRACE(banked ? "banked" : "linear");
    pc::Card c;
    c.linear = !banked;
    c.granularity_kb = banked ? 4 : 64;
    c.oem = banked ? "Extended VESA VBE" : "VZ SuperVGA";
    card(c);
    uint8_t* text = pc::real_memory() + 0xB8000;
    const uint8_t words[] = {'V', 0x07, 'Z', 0x1E};
    std::memcpy(text, words, sizeof words);
    DOVDC* dc = display(42);
    ASSERT_NE(dc, nullptr);
    const int mode = pc::vesa_mode();
    ASSERT_NE(mode, 0);
    DOV_setSuspendAppCallback(fstest::suspendCallback);
    fstest::suspend() = {};
    fstest::suspend().answer = 1;
    scene(16);
    int w = 0, h = 0;
    const std::vector<uint32_t> before = pc::scan_out(&w, &h);
    ASSERT_EQ(before.size(), 320u * 240u);
    ASSERT_NE(std::count(before.begin(), before.end(), 0u),
              static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_EQ(fsd::switch_away(), 1);
    EXPECT_EQ(pc::vesa_mode(), 0);
    EXPECT_EQ(pc::video_mode(), 3);
    EXPECT_EQ(pc::text_rows(), 25);
    EXPECT_EQ(std::memcmp(text, words, sizeof words), 0) << "the text is still on the screen";
    EXPECT_EQ(fsd::switch_back(), 1);
    EXPECT_EQ(pc::vesa_mode(), mode);
    EXPECT_EQ(fstest::suspend().flags, (std::vector<int>{1, 2}));
    // The game draws its frame on the card again and the card shows it as before.
    scene(16);
    EXPECT_TRUE(pc::scan_out(&w, &h) == before);
    EXPECT_TRUE(pc::unsupported().empty());
    DOV_exit();
    EXPECT_EQ(pc::video_mode(), 3);
  }
}

TEST(SvgaChecker, AWriteOnePastTheLinearBufferIsCaught) {
  vz::platform::guard::set_checking(true);
  pc::reset();
  pc::install_card(pc::Card{});
  vz::platform::guard::clear_violations();
  volatile uint8_t* lfb = pc::linear_memory();
  lfb[pc::linear_size() - 1] = 1;
  EXPECT_EQ(vz::platform::guard::violations(), 0u);
  lfb[pc::linear_size()] = 7;
  EXPECT_EQ(vz::platform::guard::violations(), 1u);
  vz::platform::guard::clear_violations();
  pc::reset();
}

}  // namespace
