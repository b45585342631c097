/*
 * Starts and stops the library's windowed layer against a headless Win32, then reads the outcome
 * from the library's globals and from the simulated palette, registry and message boxes. The
 * AutoPlay and clock tests call their functions without a start-up; tests that make contexts start
 * the library first. Version and screen depth are set before DOV_initWindowed, which reacts to
 * them. Library state is global, so the version table, which starts the library once per row,
 * resets it between rows.
 */
#include <cstring>

#include "platform/backend/clock.h"
#include "platform/registry/registry.h"
#include "tests/dov/dovwin/fixture.h"

namespace {

using wintest::Win;
namespace headless = vz::platform::win32::headless;

// Start-up prefers bitmap sections (type 0) and falls back to WinG (type 1): 95 and NT 3.51 drop
// from 0 to 1 when gdi32.dll is taken away. Plain 3.1 gets 1 with gdi32.dll untouched, so the
// version counts as well as the module.
TEST_F(Win, InitWindowedPicksItsLoaderByTheSystemVersion) {
  struct Case {
    const char* system;
    int major, minor;
    bool nt;
    const char* missing;  // module taken away, or null
    int bltType;          // -1: start-up fails
  } cases[] = {
      {"NT 4.0", 4, 0, true, nullptr, 0},
      {"95", 4, 0, false, nullptr, 0},
      {"NT 3.51", 3, 51, true, nullptr, 0},
      {"3.1", 3, 10, false, nullptr, 1},
      {"95 without bitmap sections", 4, 0, false, "gdi32.dll", 1},
      {"NT 3.51 without bitmap sections", 3, 51, true, "gdi32.dll", 1},
      {"3.1 without WinG", 3, 10, false, "wing32.dll", -1},
      {"95 with neither", 4, 0, false, "both", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    // Both the simulated system and the library are reset, so that no row inherits the version,
    // modules or loader of the one before. The throwing terminate seam lets a fatal start-up come
    // back to the test instead of ending the process.
    headless::reset();
    headless::set_echo(false);
    DOV_resetState();
    DOVWIN_install();
    DOV_state.seams.terminate = wintest::throwFatal;
    vz::platform::win32::set_system_version(c.major, c.minor, c.nt);
    if (c.missing && std::strcmp(c.missing, "both") == 0) {
      vz::platform::win32::set_module_installed("gdi32.dll", false);
      vz::platform::win32::set_module_installed("wing32.dll", false);
    } else if (c.missing) {
      vz::platform::win32::set_module_installed(c.missing, false);
    }
    if (c.bltType < 0) {
      EXPECT_EQ(
          fatalOf([] { DOV_initWindowed("."); }),
          "DOV Fatal Error!|Cannot load WinG. This application requires WinG to be loaded!|255");
      EXPECT_EQ(DOV_state.initCommon, 0);  // the fatal error shut the library down
      continue;
    }
    ASSERT_TRUE(DOV_initWindowed("."));
    EXPECT_EQ(__DOV_bltType, c.bltType);
    EXPECT_EQ(DOV_state.initWindowed, 1);
    EXPECT_EQ(DOVWIN_state.loadedWinG, c.bltType == 1);
    EXPECT_EQ(DOVWIN_state.loadedDIBSection, c.bltType == 0);
    // A major version below 4 is not enough: NT 3.51 must give 0, and the 3.10 row that has WinG
    // gives 1.
    EXPECT_EQ(__DOV_haveWin31, c.major < 4 && !c.nt ? 1 : 0);
  }
}

TEST_F(Win, InitWindowedTwiceKeepsTheLibrary) {
  ASSERT_TRUE(DOV_initWindowed("first"));
  DOV_registerAllMemDrivers();
  DOVDC* mem = DOV_createMemoryDC(8, 8, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_NE(mem, nullptr);
  ASSERT_TRUE(DOV_initWindowed("second"));
  EXPECT_STREQ(__DOV_path, "first");
  ASSERT_NE(__DOV_memDCList, nullptr);
  EXPECT_EQ(__DOV_memDCList->count, 1);
}

TEST_F(Win, FullStartUpWithoutDisplayHardwareStopsAfterTheWindowedStage) {
  int driver = -1, mode = 0;
  // DOV_init fails as a whole, yet the windowed stage it ran first is left standing with bitmap
  // sections selected.
  EXPECT_FALSE(DOV_init(&driver, &mode, "."));
  EXPECT_EQ(DOV_result(), grNotDetected);
  EXPECT_EQ(DOV_state.initWindowed, 1);
  EXPECT_EQ(DOV_state.initFullscreen, 0);
  EXPECT_EQ(__DOV_bltType, 0);
}

TEST_F(Win, StartUpEmptiesThePaletteScreensSystemPalette) {
  screen(8);
  realiseFlat(window(4, 4), 200, 100, 50);
  win32::HDC sdc = win32::GetDC(nullptr);
  win32::PALETTEENTRY e;
  win32::GetSystemPaletteEntries(sdc, 100, 1, &e);
  // Entry 100 must hold the window's colour first, or the zero read after start-up would prove
  // nothing.
  ASSERT_EQ(e.peRed, 200);
  ASSERT_TRUE(DOV_initWindowed("."));
  win32::GetSystemPaletteEntries(sdc, 100, 1, &e);
  EXPECT_EQ(e.peRed, 0);
  win32::GetSystemPaletteEntries(sdc, 255, 1, &e);
  EXPECT_EQ(e.peRed, 255);  // the static colours stay
}

TEST_F(Win, ExitIsSafeTwiceAndTakesDownWhatTheLibraryOwns) {
  screen(8);
  ASSERT_TRUE(DOV_initWindowed("."));
  win32::HWND user = window(4, 4);
  DOV_registerFullScreenWindow(user);
  win32::HDC sdc = win32::GetDC(nullptr);
  win32::SetSystemPaletteUse(sdc, win32::SYSPAL_NOSTATIC);
  DOV_registerAllMemDrivers();
  ASSERT_NE(DOV_createMemoryDC(8, 8, 8, nullptr), nullptr);
  ASSERT_NE(DOV_createWindowedDC(user), nullptr);
  DOV_exit();
  EXPECT_FALSE(win32::IsWindow(user));
  EXPECT_EQ(win32::GetSystemPaletteUse(sdc), win32::SYSPAL_STATIC);
  EXPECT_EQ(__DOV_memDCList, nullptr);
  EXPECT_EQ(__DOV_winDCList, nullptr);
  EXPECT_EQ(__DOV_buf, nullptr);
  EXPECT_EQ(DOV_state.initWindowed, 0);
  DOV_exit();
  DOV_exit();
  EXPECT_TRUE(headless::message_boxes().empty());
  ASSERT_TRUE(DOV_initWindowed("."));  // and it starts again
}

TEST_F(Win, TheFatalErrorBoxComesAfterShutdown) {
  ASSERT_TRUE(DOV_initWindowed("."));
  EXPECT_EQ(fatalOf([] { DOV_fatalError("Broken!"); }), "DOV Fatal Error!|Broken!|255");
  const auto& box = headless::message_boxes().back();
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.type, win32::MB_ICONEXCLAMATION);
  EXPECT_EQ(DOV_state.initWindowed, 0);
  EXPECT_EQ(__DOV_buf, nullptr);
}

TEST_F(Win, TheClockIsTheMultimediaTimer) {
  vz::platform::clock::fake::set(5000);
  EXPECT_EQ(DOV_getTicks(), 5000u);
  EXPECT_EQ(DOV_getTickResolution(), 1000u);
  vz::platform::clock::fake::set_idle_step(3);
  DOV_delay(50);  // waiting lets the stand-in clock move
  // Idle steps of 3 from 5000 reach 5048 and then 5051, the first value past 5050. The bounds
  // forbid ending early and overrunning by a full step.
  EXPECT_GE(DOV_getTicks(), 5050u);
  EXPECT_LT(DOV_getTicks(), 5053u);
  DOV_delay(0);
  DOV_beep();
}

// The AutoPlay value in the registry, or -1 when there is none.
long autoPlayValue() {
  win32::HKEY k;
  if (win32::RegOpenKeyEx(win32::HKEY_CURRENT_USER, _szAutoPlayKey, 0, win32::KEY_QUERY_VALUE,
                          &k) != win32::ERROR_SUCCESS)
    return -1;
  uint32_t v = 0;
  win32::DWORD size = sizeof v, type = 0;
  long r = win32::RegQueryValueEx(k, _szAutoPlayValue, nullptr, &type,
                                  reinterpret_cast<win32::BYTE*>(&v), &size);
  win32::RegCloseKey(k);
  // Where long has 32 bits, a stored 0xFFFFFFFF would look like the missing marker, so no case may
  // use it. 0xFFFFFF00 still compares correctly because the expected value goes through the same
  // cast.
  return r == win32::ERROR_SUCCESS ? static_cast<long>(v) : -1;
}

// A failed ASSERT leaves this helper only; the calling test goes on. RegCreateKeyEx opens a key
// that already exists, so repeated calls are fine.
void setAutoPlay(uint32_t v, win32::DWORD type) {
  win32::HKEY k;
  ASSERT_EQ(win32::RegCreateKeyEx(win32::HKEY_CURRENT_USER, _szAutoPlayKey, 0, nullptr, 0,
                                  win32::KEY_ALL_ACCESS, nullptr, &k, nullptr),
            win32::ERROR_SUCCESS);
  win32::RegSetValueEx(k, _szAutoPlayValue, 0, type, reinterpret_cast<const win32::BYTE*>(&v), 4);
  win32::RegCloseKey(k);
}

// Switching off sets bit 0x20 and keeps the rest: 0x91 becomes 0xB1. 0xB5 already has the bit, so
// the restore must write back the saved value; merely clearing the bit would give 0x95.
TEST_F(Win, AutoPlayIsSwitchedOffAndPutBackAsItWas) {
  struct Case {
    uint32_t before;
    uint32_t off;
  } cases[] = {{0x91, 0xB1}, {0xB5, 0xB5}, {0x00, 0x20}, {0xFFFFFF00, 0xFFFFFF20}};
  for (const Case& c : cases) {
    for (win32::DWORD type : {win32::REG_DWORD, win32::REG_BINARY}) {
      setAutoPlay(c.before, type);
      DOV_disableAutoPlay_();
      EXPECT_EQ(autoPlayValue(), static_cast<long>(c.off)) << std::hex << c.before;
      // The registry now holds the switched-off value. Saving that as the original would make the
      // restore write 0xB1 where 0x91 belongs.
      DOV_disableAutoPlay_();  // again, as when full screen is regained
      DOV_restoreAutoPlay_();
      EXPECT_EQ(autoPlayValue(), static_cast<long>(c.before)) << std::hex << c.before;
      DOV_restoreAutoPlay_();  // nothing left to put back
      EXPECT_EQ(autoPlayValue(), static_cast<long>(c.before));
      win32::HKEY k;
      win32::RegOpenKeyEx(win32::HKEY_CURRENT_USER, _szAutoPlayKey, 0, win32::KEY_QUERY_VALUE, &k);
      win32::DWORD kept = 0;
      // With no data buffer the query delivers just the type: a REG_BINARY value may not come back
      // as REG_DWORD.
      win32::RegQueryValueEx(k, _szAutoPlayValue, nullptr, &kept, nullptr, nullptr);
      win32::RegCloseKey(k);
      EXPECT_EQ(kept, type);
    }
  }
}

TEST_F(Win, AutoPlayWithoutTheValueLeavesTheRegistryAlone) {
  DOV_disableAutoPlay_();  // no key at all
  EXPECT_EQ(autoPlayValue(), -1);
  win32::HKEY k;
  win32::RegCreateKeyEx(win32::HKEY_CURRENT_USER, _szAutoPlayKey, 0, nullptr, 0,
                        win32::KEY_ALL_ACCESS, nullptr, &k, nullptr);
  win32::RegCloseKey(k);
  DOV_disableAutoPlay_();  // a key without the value
  DOV_restoreAutoPlay_();
  EXPECT_EQ(autoPlayValue(), -1);
  // Both early ways out must close what they opened, as the test does with its own key.
  EXPECT_EQ(vz::platform::registry::open_handles(), 0);
}

TEST_F(Win, ActivationTracksTheBackgroundState) {
  ASSERT_TRUE(DOV_initWindowed("."));
  win32::HWND w = window(4, 4);
  DOVDC* dc = DOV_createWindowedDC(w);
  ASSERT_NE(dc, nullptr);
  DOV_appActivate(dc, false);
  EXPECT_EQ(__DOV_isBackground, 1);
  DOV_appActivate(dc, true);
  EXPECT_EQ(__DOV_isBackground, 0);
  DOV_registerAllMemDrivers();
  DOVDC* mem = DOV_createMemoryDC(4, 4, 16, &__DOV_pixelFormats[DOV_pf565]);
  DOV_appActivate(mem, false);  // only windowed contexts count
  EXPECT_EQ(__DOV_isBackground, 0);
  // 2 is a state that deactivation must leave alone; written as before, it would become 1.
  __DOV_isBackground = 2;
  DOV_appActivate(dc, false);
  EXPECT_EQ(__DOV_isBackground, 2);
}

TEST_F(Win, ActivationOnANoStaticPaletteScreenRebuildsThePalette) {
  screen(8);
  ASSERT_TRUE(DOV_initWindowed("."));
  win32::HWND w = window(4, 4);
  DOVDC* dc = DOV_createWindowedDC(w);
  ASSERT_NE(dc, nullptr);
  for (int i = 0; i < 256; ++i)
    dc->colorTab[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0};
  DOV_realizePalette(dc, 256, 0, 0);
  void* first = dc->hpal;
  ASSERT_NE(first, nullptr);
  // Clears a paint request left from creating the window, so that the WM_PAINT found at the end
  // stems from the activations.
  win32::ValidateRect(w, nullptr);
  DOV_appActivate(dc, true);  // static colours in use: nothing to do
  EXPECT_EQ(dc->hpal, first);

  win32::HDC sdc = win32::GetDC(nullptr);
  win32::SetSystemPaletteUse(sdc, win32::SYSPAL_NOSTATIC);
  DOV_appActivate(dc, true);
  EXPECT_NE(dc->hpal, first);  // built anew
  win32::PALETTEENTRY e;
  win32::GetSystemPaletteEntries(sdc, 3, 1, &e);  // no statics: entry 3 is the context's own
  EXPECT_EQ(e.peBlue, 3);
  EXPECT_EQ(e.peRed, 252);
  win32::MSG m;
  EXPECT_TRUE(win32::PeekMessage(&m, w, win32::WM_PAINT, win32::WM_PAINT, win32::PM_NOREMOVE));
}

}  // namespace
