// The window framework on the headless window layer and the DirectDraw stand-in: start-up in a
// 320x240 window, the frame presented there and in full screen, the switches between them, the
// memory context's format on every desktop depth, and the fatal start-up failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dov/dovwin/libraries.h"
#include "dov/dovwin/opengl.h"
#include "dov/dovwin/pmode.h"
#include "dov/dovwin/startup.h"
#include "dov/drivers/svga/svga.h"
#include "host/data/loader.h"
#include "host/input/input.h"
#include "host/startup/exit.h"
#include "host/startup/pacing.h"
#include "host/startup/winmain.h"
#include "host/startup/xvbe.h"
#include "host/window/gm.h"
#include "host/window/graphics.h"
#include "platform/ddraw/control.h"
#include "platform/fsdir/fsdir.h"
#include "platform/opengl/control.h"
#include "platform/pc/af_file.h"
#include "platform/pc/pc.h"
#include "platform/registry/registry.h"
#include "platform/win32/extras.h"
#include "platform/win32/headless.h"
#include "platform/win32/script.h"
#include "platform/win32/win32.h"
#include "tools/datagen/font_file.h"

namespace {

namespace hl = vz::platform::win32::headless;
namespace dd = vz::platform::ddraw;
namespace gm = vz::window;
namespace shell = vz::shell;

// Overrides nothing, so the tests run the base class's own start-up and shutdown.
struct Recording : gm::WindowSubsystems {};

// The quit confirmations asked so far.
int confirmations() {
  // Counts over the whole list of boxes, so a test takes the figure before and after an action and
  // compares the difference.
  int n = 0;
  for (const auto& b : hl::message_boxes())
    if (b.caption == "Confirm Exit" && b.text == "Are you sure you want to quit?") ++n;
  return n;
}

// Each test starts from reset global state, with its own data directory and subsystem object. A
// test first sets up the desktop, modes or card, because start() acts on them, then usually draws
// with drawFrame(), presents with WindowsBlt() and compares pixel by pixel with what the window or
// the card shows.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    // These states are global to the process, so without the resets a test would inherit windows,
    // modes and settings from the one before it.
    hl::reset();
    hl::set_echo(false);
    vz::platform::registry::reset();
    dd::reset();
    DOV_resetState();
    DOVWIN_resetState();
    gm::GM_resetState();
    shell::reset_host_state();
    // With this hook a program exit arrives as a ProgramExit exception, which lets a test catch a
    // fatal start-up failure and look at the message box and exit code.
    shell::set_exit_hook(shell::throwing_exit_hook);
    // Process id and test name together keep the directories apart when several test processes run
    // at once.
    dir = std::filesystem::temp_directory_path() /
          ("vz_window_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    namespace dg = vz::tools::datagen;
    // Start-up ends fatally when pc8x8.fnt is not in the data directory, so every test gets a
    // freshly encoded one before it calls start().
    std::vector<uint8_t> font = dg::encode_font(dg::make_font_8x8());
    std::ofstream(dir / "pc8x8.fnt", std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()),
               static_cast<std::streamsize>(font.size()));
    vz::data::set_data_directory(dir.string());
    shell::set_subsystems(&sub);
  }

  void TearDown() override {
    // Shutdown may end in the exit hook, which throws. Swallowing that here lets the rest of the
    // clean-up run, and it has to come before the resets, while the state it shuts down still
    // exists.
    try {
      sub.DOV_exit();
    } catch (const shell::ProgramExit&) {}
    // The registered pointer refers to a member of this fixture, so it is cleared before the
    // fixture is destroyed.
    shell::set_subsystems(nullptr);
    shell::set_exit_hook(nullptr);
    vz::data::set_data_directory("");
    DOV_resetState();
    DOVWIN_resetState();
    gm::GM_resetState();
    // Checked after shutdown and before dd::reset(), so the count tells whether the code under
    // test released its DirectDraw objects.
    EXPECT_EQ(dd::live_objects(), 0);
    dd::reset();
    std::filesystem::remove_all(dir);
  }

  // The masks matter for 16-bit desktops, where they tell 555 from 565. The tests leave them at
  // zero for 24 and 32 bits.
  static void screen(int bits, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0) {
    hl::Screen s;
    s.bits_per_pixel = bits;
    s.red_mask = r, s.green_mask = g, s.blue_mask = b;
    hl::set_screen(s);
  }

  // Only the mode list is replaced, the rest of the configuration stays at its default. Call it
  // before start(), which picks the game's mode from this list.
  static void offer(const std::vector<dd::DisplayMode>& modes) {
    dd::Config c = dd::default_config();
    c.modes = modes;
    dd::configure(c);
  }

  // Throws ProgramExit when start-up fails fatally, because of the hook set in SetUp.
  void start() { sub.InitDOVW(); }
  // Looks the handle up on every call, so a test does not go on using an old window after a switch
  // or a rebuild.
  static win32::HWND main() { return gm::state().GM_dc.mainWindow; }

  // Fills the memory context with a pattern that differs in every channel and returns it.
  static DOVDC* drawFrame() {
    DOVDC* dc = gm::state().SysMemDC;
    // Rows are stepped by bytesPerLine, in bytes, since a row may be longer than 320 pixels of two
    // bytes. The uint16_t access requires a 15 or 16-bit context.
    for (int y = 0; y < 240; ++y) {
      auto* row =
          reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dc->surface) + y * dc->mi.bytesPerLine);
      // At x=100, y=50 the three channel values are 750 & 0xFF = 238, 100 ^ 50 = 86 and 150. Both
      // coordinates enter the pattern, so a shifted or swapped row shows up as mismatches.
      for (int x = 0; x < 320; ++x)
        row[x] = static_cast<uint16_t>(
            DOV_packColor(&dc->pf, (x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF));
    }
    return dc;
  }

  // Reads the pixel back from the memory context, so rounding to 5 or 6 bits is already included.
  // The depth decides the layout: 0x7C00 is full red in 555, but red 15 and green 32 in 565.
  static uint32_t expected(const DOVDC* dc, int x, int y) {
    const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(dc->surface) +
                                                        y * dc->mi.bytesPerLine);
    return vz::platform::win32::to_xrgb(row[x], dc->mi.bitsPerPixel == 15
                                                    ? vz::platform::win32::kFormat555
                                                    : vz::platform::win32::kFormat565);
  }

  // Pixels of the card's 320x240 picture that differ from the memory context; -1 for a picture
  // of another size.
  static int cardMismatches() {
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = vz::platform::pc::scan_out(&w, &h);
    // The tests compare the result with 0, so a picture of the wrong size fails them just as a
    // wrong pixel does, and the loop below never indexes outside the picture.
    if (w != 320 || h != 240) return -1;
    int bad = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        bad += shown[static_cast<size_t>(y * 320 + x)] != expected(gm::state().SysMemDC, x, y);
    return bad;
  }

  // Pixels of the last frame shown in the main window that differ from the memory context
  // scaled by `scale`; -1 when no frame of that size was shown.
  static int mismatches(int scale) {
    const hl::Frame* f = hl::last_frame(main());
    if (!f || f->width != 320 * scale || f->height != 240 * scale) return -1;
    int bad = 0;
    // Integer division maps each shown pixel to its source: at scale 2, pixel (5, 3) must equal
    // (2, 1). The stretch must therefore repeat pixels exactly, without smoothing.
    for (int y = 0; y < f->height; ++y)
      for (int x = 0; x < f->width; ++x)
        bad += f->xrgb[static_cast<size_t>(y * f->width + x)] !=
               expected(gm::state().SysMemDC, x / scale, y / scale);
    return bad;
  }

  // SendMessage returns only after the window procedure has handled the key, so the caller can
  // check the new state at once.
  static void altEnter() {
    win32::SendMessage(main(), win32::WM_SYSKEYDOWN, win32::VK_RETURN, win32::KF_ALTDOWN_BIT);
  }

  // Enter held, as the window layer and the pad reader's sample see it.
  static void holdEnter() {
    // Sets the whole key table, so every key but Enter counts as up. The value 0x80 is the high
    // bit that marks a key as held.
    win32::BYTE keys[256] = {};
    keys[win32::VK_RETURN] = 0x80;
    win32::SetKeyboardState(keys);
    vz::input::keyboard_state[win32::VK_RETURN] = 0x80;
  }
  static bool enterReleased() {
    // GetKeyState is negative while a key is down. Both copies must be clear, as either one alone
    // could still report Enter as held after the switch.
    return win32::GetKeyState(win32::VK_RETURN) >= 0 &&
           vz::input::keyboard_state[win32::VK_RETURN] == 0;
  }

  static void expectWindowed() {
    EXPECT_FALSE(gm::state().IsFullScreen);
    EXPECT_FALSE(gm::state().GM_fullScreen);
    // A failed ASSERT leaves only this helper. The calling test goes on with its next line.
    ASSERT_NE(gm::state().gDC, nullptr);
    EXPECT_TRUE(DOV_isWindowedDC(gm::state().gDC));
    win32::RECT client;
    win32::GetClientRect(main(), &client);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    EXPECT_TRUE(win32::IsWindowVisible(main()));
    EXPECT_EQ(shell::state().ActualScreenWidth, 320);
    EXPECT_EQ(shell::state().ActualScreenHeight, 240);
    // A width of 0 stands for no DirectDraw mode being set, so the desktop has its own mode back.
    EXPECT_EQ(dd::current_mode().width, 0);
  }

  std::filesystem::path dir;
  Recording sub;
};

TEST_F(Window, StartUpMakesA320x240WindowWithA16BitMemoryContext) {
  start();
  ASSERT_NE(main(), nullptr);
  // The first argument is the window class. Class and title are the same string here, so the title
  // is checked separately below.
  EXPECT_EQ(win32::FindWindow("VZ Quenary", nullptr), main());
  char title[64] = {};
  win32::GetWindowText(main(), title, sizeof title);
  EXPECT_STREQ(title, "VZ Quenary");
  expectWindowed();
  ASSERT_NE(gm::state().SysMemDC, nullptr);
  EXPECT_TRUE(DOV_isMemoryDC(gm::state().SysMemDC));
  // xRes and yRes hold the highest coordinate, 319 and 239, hence the added 1.
  EXPECT_EQ(gm::state().SysMemDC->mi.xRes + 1, 320);
  EXPECT_EQ(gm::state().SysMemDC->mi.yRes + 1, 240);
  EXPECT_EQ(gm::state().SysMemDC->mi.bitsPerPixel, 16);
  // Drawing goes to the memory context, while dispdc is the context that is shown. The two must
  // not be the same in either state of the window.
  EXPECT_EQ(gm::state().GM_dc.dc, gm::state().SysMemDC);
  EXPECT_EQ(gm::state().GM_dc.memdc, gm::state().SysMemDC);
  EXPECT_EQ(gm::state().GM_dc.dispdc, gm::state().gDC);
  EXPECT_TRUE(DOV_isCurrentDC(gm::state().SysMemDC));
  ASSERT_NE(gm::state().defFontW, nullptr);
  EXPECT_EQ(DOV_getFont(), gm::state().defFontW);
  // 320x240 at 16 bits is the first wish and is offered by default.
  EXPECT_EQ(gm::state().gModeNum, 42);
  EXPECT_TRUE(gm::state().DesiredModes[0].available);
  EXPECT_EQ(gm::state().gGM, &gm::state().GM_dc);
}

TEST_F(Window, AFrameDrawnIntoTheMemoryContextArrivesInTheWindow) {
  start();
  drawFrame();
  shell::WindowsBlt();
  EXPECT_EQ(mismatches(1), 0);
  EXPECT_FALSE(hl::last_frame(main())->fullscreen);
}

TEST_F(Window, AltEnterGoesFullScreenInMode42AndBackToTheWindow) {
  start();
  shell::state().OKtoExit = 1;
  // Enter is held before the switch so that the check after it proves something: the switch itself
  // has to clear the key.
  holdEnter();
  altEnter();
  EXPECT_TRUE(enterReleased());
  EXPECT_TRUE(gm::state().IsFullScreen);
  ASSERT_NE(gm::state().gDC, nullptr);
  EXPECT_TRUE(DOV_isDisplayDC(gm::state().gDC));
  EXPECT_EQ(dd::current_mode().width, 320);
  EXPECT_EQ(dd::current_mode().height, 240);
  EXPECT_EQ(dd::current_mode().bits, 16);
  EXPECT_EQ(shell::state().ActualScreenWidth, 320);
  EXPECT_EQ(shell::state().ActualScreenHeight, 240);
  // The context is read again from the state, as the switch may have replaced it. For the same
  // reason a new frame is drawn before the comparison.
  ASSERT_NE(gm::state().SysMemDC, nullptr);
  EXPECT_EQ(gm::state().SysMemDC->mi.bitsPerPixel, 16);
  EXPECT_EQ(gm::state().ActualBPP, 16);
  drawFrame();
  shell::WindowsBlt();
  EXPECT_EQ(mismatches(1), 0);
  EXPECT_TRUE(hl::last_frame(main())->fullscreen);

  holdEnter();
  altEnter();
  EXPECT_TRUE(enterReleased());
  expectWindowed();
  drawFrame();
  shell::WindowsBlt();
  EXPECT_EQ(mismatches(1), 0);
  EXPECT_FALSE(hl::last_frame(main())->fullscreen);
}

TEST_F(Window, OnTheEmulatedVgaMode10IsOfferedAndTheGameStaysOnDirectDraw) {
  ::setenv("VZ_PC_DISPLAY", "vga", 1);
  // The variable is set only around start(), where the card is detected, and removed right after
  // so that later tests do not inherit it.
  start();
  ::unsetenv("VZ_PC_DISPLAY");
  EXPECT_EQ(__DOV_availableModes[10].driverRow, DOV_ROW_VGA8);
  EXPECT_STREQ(DOV_modeDriverName(10), "VGA8.DRV");
  // The unchained modes beside it, in the library's list only.
  for (int mode = 6; mode <= 9; ++mode) EXPECT_STREQ(DOV_modeDriverName(mode), "VGAX.DRV") << mode;
  EXPECT_STREQ(DOV_modeDriverName(42), "DDRAW16.DRV");
  const std::vector<std::string> bios = vz::platform::pc::trace_text("int10");
  ASSERT_FALSE(bios.empty());  // detection asked the display combination code, nothing else
  for (const std::string& call : bios) EXPECT_EQ(call, "int10 ax=1A00 bx=0000 cx=0000");
  shell::state().OKtoExit = 1;
  holdEnter();
  altEnter();
  EXPECT_TRUE(gm::state().IsFullScreen);
  EXPECT_EQ(dd::current_mode().width, 320);
  EXPECT_EQ(dd::current_mode().bits, 16);
  // 0 here means the full-screen mode runs through DirectDraw. The linear driver's test expects 1.
  EXPECT_EQ(DOV_state.fsDirectMode, 0);
  EXPECT_TRUE(vz::platform::pc::unsupported().empty());
  // The module is registered for the whole process, so it is taken out again before the next test.
  vz::platform::win32::unregister_module("FSDIR32.DLL");
}

// On the emulated SuperVGA card with "Use Linear" the game's mode goes to the linear driver and
// the card shows the frame; Alt+Enter again brings the text screen back and the window.
TEST_F(Window, OnTheEmulatedSuperVgaMode42IsLinear16WithUseLinear) {
  ::setenv("VZ_PC_DISPLAY", "svga", 1);
  // The driver for mode 42 is settled during start(), so the setting must be in place before it
  // and can go back to 0 straight after.
  shell::state().useLinear = 1;
  start();
  ::unsetenv("VZ_PC_DISPLAY");
  shell::state().useLinear = 0;
  EXPECT_STREQ(DOV_modeDriverName(42), "LINEAR16.DRV");
  shell::state().OKtoExit = 1;
  holdEnter();
  altEnter();
  ASSERT_TRUE(gm::state().IsFullScreen);
  EXPECT_EQ(DOV_state.fsDirectMode, 1);
  EXPECT_EQ(vz::platform::pc::vesa_mode(), 0x131);
  drawFrame();
  shell::WindowsBlt();
  // The linear driver writes to the card's memory, so the check reads the card's picture and not
  // the last frame of the window.
  EXPECT_EQ(cardMismatches(), 0);
  holdEnter();
  altEnter();
  EXPECT_FALSE(gm::state().IsFullScreen);
  EXPECT_EQ(vz::platform::pc::video_mode(), 3);
  EXPECT_TRUE(vz::platform::pc::unsupported().empty());
  vz::platform::win32::unregister_module("FSDIR32.DLL");
}

// The accelerated card: with "Use Linear" mode 42 goes to the accelerated driver, whose frame
// copy (the packed routine behind its stub) reaches the card; unticking "Use VBEAF" gives the
// linear driver back.
void putAcceleratorDriver(const std::filesystem::path& dir) {
  // The driver goes into the "pc" directory below the test's data directory, so it must be written
  // before start() looks for it.
  std::filesystem::create_directories(dir / "pc");
  const std::vector<uint8_t> file =
      vz::platform::pc::af::write_file(vz::platform::pc::af::accelerator());
  std::ofstream(dir / "pc" / "VBEAF.DRV", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

TEST_F(Window, OnTheAcceleratedCardMode42IsAccel16WithUseLinear) {
  putAcceleratorDriver(dir);
  ::setenv("VZ_PC_DISPLAY", "accel", 1);
  shell::state().useLinear = 1;
  start();
  ::unsetenv("VZ_PC_DISPLAY");
  shell::state().useLinear = 0;
  // The driver name proves the choice; the pixel comparison further down proves that the frame
  // copy of that driver works.
  EXPECT_STREQ(DOV_modeDriverName(42), "ACCEL16.DRV");
  shell::state().OKtoExit = 1;
  holdEnter();
  altEnter();
  ASSERT_TRUE(gm::state().IsFullScreen);
  drawFrame();
  shell::WindowsBlt();
  EXPECT_EQ(cardMismatches(), 0);
  holdEnter();
  altEnter();
  EXPECT_FALSE(gm::state().IsFullScreen);
  EXPECT_EQ(vz::platform::pc::video_mode(), 3);
  EXPECT_TRUE(vz::platform::pc::unsupported().empty());
  vz::platform::win32::unregister_module("FSDIR32.DLL");
}

TEST_F(Window, OnTheAcceleratedCardWithoutUseVbeafMode42IsLinear16) {
  putAcceleratorDriver(dir);
  ::setenv("VZ_PC_DISPLAY", "accel", 1);
  shell::state().useLinear = 1;
  // Set back to 1 after start(), the value with which the test above gets the accelerated driver.
  shell::state().useVBEAF = 0;
  start();
  ::unsetenv("VZ_PC_DISPLAY");
  shell::state().useLinear = 0;
  shell::state().useVBEAF = 1;
  EXPECT_STREQ(DOV_modeDriverName(42), "LINEAR16.DRV");
  vz::platform::win32::unregister_module("FSDIR32.DLL");
}

// The banked card: the resident layer start-up installs answers VBE 2.0, so mode 42 runs through
// the virtual linear buffer; its exit gives interrupts 10h and 2Fh their vectors back.
TEST_F(Window, OnTheBankedSuperVgaTheResidentLayerServesMode42) {
  ::setenv("VZ_PC_DISPLAY", "svga-banked", 1);
  // The layer has to be resident before start() asks the card what it can do, otherwise the card
  // would answer for itself.
  ASSERT_EQ(shell::XV_install(".", 0, 1), 0);
  ASSERT_NE(XV_state.oldInt10, 0u);
  // Saved now because XV_exit() clears the fields. The copies are compared with the real vectors
  // at the end.
  const uint32_t int10 = XV_state.oldInt10, int2F = XV_state.oldInt2F;
  shell::state().useLinear = 1;
  start();
  ::unsetenv("VZ_PC_DISPLAY");
  shell::state().useLinear = 0;
  EXPECT_STREQ(DOV_modeDriverName(42), "LINEAR16.DRV");
  EXPECT_STREQ(SVGA_state.oem, "Extended VESA VBE");
  EXPECT_EQ(SVGA_state.useVFlat, 1);
  shell::state().OKtoExit = 1;
  holdEnter();
  altEnter();
  ASSERT_TRUE(gm::state().IsFullScreen);
  // The buffer is on only while the mode is set: it must be off again after the switch back to the
  // window.
  EXPECT_TRUE(vz::platform::fsdir::vflat_on());
  EXPECT_EQ(vz::platform::pc::vesa_mode(), 0x131);
  drawFrame();
  shell::WindowsBlt();
  int w = 0, h = 0;
  const std::vector<uint32_t> shown = vz::platform::pc::scan_out(&w, &h);
  // Stops the test unless there are exactly 76800 pixels, since the loop indexes up to 239 * 320 +
  // 319 = 76799.
  ASSERT_EQ(w * h, 320 * 240);
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      bad += shown[static_cast<size_t>(y * 320 + x)] != expected(gm::state().SysMemDC, x, y);
  EXPECT_EQ(bad, 0);
  holdEnter();
  altEnter();
  EXPECT_FALSE(gm::state().IsFullScreen);
  EXPECT_FALSE(vz::platform::fsdir::vflat_on());
  shell::XV_exit();
  uint32_t now10 = 0, now2F = 0;
  // Reads the vectors themselves, so the test does not rely on the layer's own record of having
  // restored them.
  __PM_getRMvect(0x10, &now10);
  __PM_getRMvect(0x2F, &now2F);
  EXPECT_EQ(now10, int10);
  EXPECT_EQ(now2F, int2F);
  EXPECT_EQ(XV_state.oldInt10, 0u);
  EXPECT_TRUE(vz::platform::pc::unsupported().empty());
  vz::platform::win32::unregister_module("FSDIR32.DLL");
}

TEST_F(Window, OnTheEmulatedSuperVgaWithoutUseLinearMode42StaysOnDirectDraw) {
  ::setenv("VZ_PC_DISPLAY", "svga", 1);
  start();
  ::unsetenv("VZ_PC_DISPLAY");
  EXPECT_STREQ(DOV_modeDriverName(42), "DDRAW16.DRV");
  shell::state().OKtoExit = 1;
  holdEnter();
  altEnter();
  ASSERT_TRUE(gm::state().IsFullScreen);
  EXPECT_EQ(DOV_state.fsDirectMode, 0);
  // No VESA mode was set on the card, although it offers them: without the setting the switch goes
  // through DirectDraw alone.
  EXPECT_EQ(vz::platform::pc::vesa_mode(), 0);
  vz::platform::win32::unregister_module("FSDIR32.DLL");
}

TEST_F(Window, SwitchingNeverLoadsOpenGL) {
  namespace ogl = vz::platform::opengl;
  ogl::install(ogl::default_config());
  start();
  shell::state().OKtoExit = 1;
  // Even rounds end in full screen and odd ones in the window, so ten switches finish where they
  // began. One more then leaves full screen for the frame check.
  for (int i = 0; i < 10; ++i) {
    holdEnter();
    altEnter();
    EXPECT_EQ(gm::state().IsFullScreen, i % 2 == 0) << i;
  }
  EXPECT_FALSE(gm::state().IsFullScreen);
  holdEnter();
  altEnter();
  ASSERT_TRUE(gm::state().IsFullScreen);
  drawFrame();
  shell::WindowsBlt();
  EXPECT_EQ(mismatches(1), 0);
  for (const char* lib :
       {"opengl32.dll", "glu32.dll", "cosmogl.dll", "cosmoglu.dll", "mesagl.dll", "mesaglu.dll"})
    EXPECT_EQ(vz::platform::win32::module_loads(lib), 0) << lib;
  // The load count falls back to 0 once a library is released, so the empty call list is what
  // rules out use in between.
  EXPECT_TRUE(ogl::calls().empty()) << ogl::calls().front();
  ogl::uninstall();
}

TEST_F(Window, TheNextSwitchDeletesAnOpenGLContextOfTheDisplayContext) {
  namespace ogl = vz::platform::opengl;
  ogl::install(ogl::default_config());
  start();
  shell::state().OKtoExit = 1;
  holdEnter();
  altEnter();
  ASSERT_TRUE(gm::state().IsFullScreen);
  // The OpenGL context is made on the full-screen display context, which the next switch takes
  // down. It must not outlive that context.
  ASSERT_EQ(DOV_glCreateContext(gm::state().GM_dc.dispdc, 0), 1);
  ASSERT_EQ(DOV_glRefCount_(), 1);
  EXPECT_EQ(ogl::live_contexts(), 1);
  holdEnter();
  altEnter();
  expectWindowed();
  EXPECT_EQ(DOV_glRefCount_(), 0);
  EXPECT_EQ(DOV_glLoadedType_(), -1) << "unloaded with its last context";
  EXPECT_EQ(ogl::live_contexts(), 0);
  for (const char* lib : {"opengl32.dll", "cosmogl.dll", "mesagl.dll"})
    EXPECT_EQ(vz::platform::win32::module_loads(lib), 0) << lib;
  ogl::uninstall();
}

TEST_F(Window, WithOnly640x480ModesFullScreenStretchesTheFrame) {
  offer({{640, 480, 8}, {640, 480, 15}, {640, 480, 16}});
  start();
  // With no 320x240 mode on offer the first wish is unavailable, and the choice falls to a 640x480
  // one.
  EXPECT_EQ(gm::state().gModeNum, 49);
  EXPECT_FALSE(gm::state().DesiredModes[0].available);
  EXPECT_TRUE(gm::state().DesiredModes[4].available);
  EXPECT_TRUE(gm::state().DesiredModes[5].available);
  altEnter();
  EXPECT_TRUE(gm::state().IsFullScreen);
  EXPECT_EQ(dd::current_mode().width, 640);
  EXPECT_EQ(shell::state().ActualScreenWidth, 640);
  EXPECT_EQ(shell::state().ActualScreenHeight, 480);
  drawFrame();
  shell::WindowsBlt();
  // 640 / 320 = 480 / 240 = 2, so each pixel of the memory context must fill a 2x2 block.
  EXPECT_EQ(mismatches(2), 0);
  altEnter();
  expectWindowed();
}

TEST_F(Window, TheMaximiseCommandGoesFullScreen) {
  start();
  win32::SendMessage(main(), win32::WM_SYSCOMMAND, win32::SC_MAXIMIZE, 0);
  EXPECT_TRUE(gm::state().IsFullScreen);
  // The command is turned into a mode switch and not passed on as an ordinary maximise, so the
  // window does not count as zoomed.
  EXPECT_FALSE(win32::IsZoomed(main()));
  EXPECT_EQ(dd::current_mode().width, 320);
  // Already full screen: the mode is not set again.
  DOVDC* display = gm::state().gDC;
  win32::SendMessage(main(), win32::WM_SYSCOMMAND, win32::SC_MAXIMIZE, 0);
  // The same pointer shows that the display context was not torn down and made again.
  EXPECT_EQ(gm::state().gDC, display);
}

TEST_F(Window, ClosingAsksOnlyInTheWindowWhileQuittingIsAllowed) {
  start();
  struct Case {
    bool fullScreen;
    int okToExit;
    int confirms;
  } cases[] = {{false, 0, 0}, {false, 1, 1}, {true, 1, 0}, {true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fullScreen << " " << c.okToExit);
    // The state carries over from case to case, so Alt+Enter is sent only where it differs: here
    // just once, before the third case.
    if (c.fullScreen != (gm::state().IsFullScreen != 0)) altEnter();
    shell::state().OKtoExit = c.okToExit;
    const int before = confirmations();
    win32::SendMessage(main(), win32::WM_CLOSE, 0, 0);
    EXPECT_EQ(confirmations() - before, c.confirms);
    // Whatever the case, WM_CLOSE alone must leave the window alive and in the same state.
    EXPECT_TRUE(win32::IsWindow(main()));
    EXPECT_EQ(gm::state().IsFullScreen != 0, c.fullScreen);
  }
}

TEST_F(Window, TheMemoryContextTakesTheDisplaysFormatAt15And16BitsElse565) {
  struct Case {
    int bits;
    uint32_t r, g, b;
    int frameBits;
    uint32_t redMask;
  } cases[] = {{32, 0, 0, 0, 16, 0x1F},
               {24, 0, 0, 0, 16, 0x1F},
               {16, 0xF800, 0x07E0, 0x1F, 16, 0x1F},
               {16, 0x7C00, 0x03E0, 0x1F, 15, 0x1F}};
  for (const Case& c : cases) {
    // Gives each case its own number in a failure message: the two 16-bit desktops show as 176 and
    // 175.
    SCOPED_TRACE(c.bits * 10 + c.frameBits);
    screen(c.bits, c.r, c.g, c.b);
    start();
    ASSERT_NE(gm::state().SysMemDC, nullptr);
    EXPECT_EQ(gm::state().SysMemDC->mi.bitsPerPixel, c.frameBits);
    EXPECT_EQ(gm::state().ActualBPP, c.frameBits);
    EXPECT_EQ(gm::state().SysMemDC->pf.greenPos, 5);
    // Blue takes the low five bits and green starts at bit 5 in both layouts. Red starts at 10
    // after five green bits, or at 11 after six.
    EXPECT_EQ(gm::state().SysMemDC->pf.redPos, c.frameBits == 15 ? 10 : 11);
    drawFrame();
    shell::WindowsBlt();
    EXPECT_EQ(mismatches(1), 0);
    // As a fresh program would find it.
    win32::HWND w = main();
    // Each round needs a complete shutdown, as the next one calls start() again. The handle was
    // saved first, since the state no longer gives it afterwards.
    sub.DOV_exit();
    EXPECT_FALSE(win32::IsWindow(w));
    gm::GM_resetState();
    // A window class stays registered after its window is gone, and registering the same name
    // again would fail in the next round.
    EXPECT_TRUE(win32::UnregisterClass("VZ Quenary", win32::GetModuleHandle(nullptr)));
    // The result is not checked, so the round passes whether or not this class had been
    // registered.
    win32::UnregisterClass("DOVDirectDrawWindow", win32::GetModuleHandle(nullptr));
  }
}

TEST_F(Window, ADisplayChangeRebuildsTheWindowForTheNewDesktop) {
  start();
  EXPECT_EQ(gm::state().SysMemDC->mi.bitsPerPixel, 16);
  // The desktop is changed before the message is sent, so that the handler already finds the new
  // 555 format when it rebuilds.
  screen(16, 0x7C00, 0x03E0, 0x1F);
  win32::SendMessage(main(), win32::WM_DISPLAYCHANGE, 16, 0);
  ASSERT_NE(gm::state().SysMemDC, nullptr);
  EXPECT_EQ(gm::state().SysMemDC->mi.bitsPerPixel, 15);
  expectWindowed();
}

TEST_F(Window, WithoutUsableModesStartUpEndsWithTheFatalBox) {
  // None of these will do: the 8-bit modes have too few bits, and 16 bits at 800x600 is not a size
  // the game can use.
  offer({{320, 240, 8}, {640, 480, 8}, {800, 600, 16}});
  try {
    start();
    FAIL() << "start-up went on";
  } catch (const shell::ProgramExit& e) {
    EXPECT_EQ(e.code, 255);
  }
  ASSERT_FALSE(hl::message_boxes().empty());
  EXPECT_EQ(hl::message_boxes().back().caption, "DOV Fatal Error!");
  EXPECT_EQ(hl::message_boxes().back().text, "No Usable Video Modes Available!");
}

TEST_F(Window, AMissingFontEndsStartUpNamingTheDirectorySearched) {
  // SetUp has already written the font, so it is removed here, before start() tries to load it.
  std::filesystem::remove(dir / "pc8x8.fnt");
  EXPECT_THROW(start(), shell::ProgramExit);
  ASSERT_FALSE(hl::message_boxes().empty());
  EXPECT_EQ(hl::message_boxes().back().text,
            "Unable to load the font pc8x8.fnt!\nThe data directory searched was \"" +
                dir.string() +
                "\".\nSet VZ_DATA to the directory that holds the data set (the build writes it to "
                "build/data).");
}

TEST_F(Window, AltEnterTypedByTheUserSwitchesThroughTheMessagePump) {
  start();
  std::string error;
  // Alt goes down at 0 and up only at 200, so it is still held when Enter arrives at 10.
  ASSERT_TRUE(
      vz::platform::win32::load_script("0 key MENU down; 10 key RETURN; 200 key MENU up", &error))
      << error;
  // At most 40 rounds of 10 ms, about 400 ms, which covers the whole script. The bound makes a
  // missed switch fail the test instead of hanging it.
  for (int i = 0; i < 40 && !gm::state().IsFullScreen; ++i) {
    win32::Sleep(10);
    // The keys travel through the message queue here, unlike in altEnter(), so nothing happens
    // until the pump runs.
    shell::ServiceWindows();
  }
  EXPECT_TRUE(gm::state().IsFullScreen);
}

}  // namespace
