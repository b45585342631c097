/*
 * Checks how the library recognises the Windows family and loads its optional DLLs: the
 * full-screen support library and DirectDraw. Fake modules are registered with the window layer,
 * and their functions record calls in globals that the tests read back. The system version decides
 * which path runs, so a test sets it before calling the loader. Fatal errors arrive as exceptions
 * whose text is compared whole, as title, text and status.
 */
#include <fenv.h>

#include <cstring>
#include <vector>

#include "tests/dov/dovwin/fixture.h"

namespace {

using wintest::Win;
namespace headless = vz::platform::win32::headless;

// A full-screen support library of our own making, for the systems that have one.
struct FakeFsDirect {
  int (*suspendCallback)(int) = nullptr;
  int callbacksSet = 0;
  int selectorsRead = 0;
  int allocs = 0;
  unsigned allocSize = 0;
  bool allocFails = false;
  int saves = 0;
};
// Global because the exported functions are plain C functions with no context argument. The
// fixture's SetUp clears it for each test.
FakeFsDirect fake;

// Fills the entries whose calls no test watches; the loader only needs a non-null address.
void fdNothing() {}
void fdSetSuspend(int (*proc)(int)) {
  fake.suspendCallback = proc;
  ++fake.callbacksSet;
}
unsigned pmBiosSelector() {
  ++fake.selectorsRead;
  return 0x40;
}
int pmAllocRealSeg(unsigned size, unsigned* sel, unsigned* off, unsigned* rseg, unsigned* roff) {
  ++fake.allocs;
  fake.allocSize = size;
  // Fails before the outputs are written, so the caller gets no segment to use.
  if (fake.allocFails) return 0;
  *sel = 0x88, *off = 0, *rseg = 0x9000, *roff = 0;
  return 1;
}
void pmSaveDS() { ++fake.saves; }

// Exports each name the library looks up, with the four recording functions in their places.
// Passing a name in `without` leaves that export out, to make its lookup fail.
void registerFsDirect(const char* without = nullptr) {
  std::vector<vz::platform::win32::ModuleExport> exports;
  for (const char* name : DOV_fsDirectNames) {
    if (without && std::strcmp(name, without) == 0) continue;
    win32::FARPROC p = reinterpret_cast<win32::FARPROC>(&fdNothing);
    if (std::strcmp(name, "_FD_setSuspendAppCallback") == 0)
      p = reinterpret_cast<win32::FARPROC>(&fdSetSuspend);
    if (std::strcmp(name, "_PM_getBIOSSelector") == 0)
      p = reinterpret_cast<win32::FARPROC>(&pmBiosSelector);
    if (std::strcmp(name, "_PM_allocRealSeg") == 0)
      p = reinterpret_cast<win32::FARPROC>(&pmAllocRealSeg);
    if (std::strcmp(name, "_PM_saveDS") == 0) p = reinterpret_cast<win32::FARPROC>(&pmSaveDS);
    exports.push_back({name, p});
  }
  vz::platform::win32::register_module("FSDIR32.DLL", exports);
}

// Recognised by its address only; the tests never look at the result.
int ourSuspend(int) { return 2; }

class Libraries : public Win {
 protected:
  void SetUp() override {
    Win::SetUp();
    fake = FakeFsDirect{};
  }
  void TearDown() override {
    // Takes the fake DLLs away again, since some tests start by expecting none.
    vz::platform::win32::unregister_module("FSDIR32.DLL");
    vz::platform::win32::unregister_module("ddraw.dll");
    Win::TearDown();
  }
};

TEST_F(Libraries, TheWindowsFamilyFromTheVersion) {
  struct Case {
    int major, minor;
    bool nt;
    int win31, win95, winNT;
  } cases[] = {{4, 0, true, 0, 0, 1},
               {3, 51, true, 0, 0, 1},
               {4, 0, false, 0, 1, 0},
               {4, 10, false, 0, 1, 0},
               {3, 10, false, 1, 0, 0}};
  // The state is not reset between cases, so DetectOS must also clear the flag of the previous
  // family. Version 4.0 comes both with and without NT, so the number alone cannot decide.
  for (const Case& c : cases) {
    vz::platform::win32::set_system_version(c.major, c.minor, c.nt);
    DetectOS();
    EXPECT_EQ(__DOV_haveWin31, c.win31) << c.major << "." << c.minor;
    EXPECT_EQ(__DOV_haveWin95, c.win95) << c.major << "." << c.minor;
    EXPECT_EQ(__DOV_haveWinNT, c.winNT) << c.major << "." << c.minor;
  }
}

TEST_F(Libraries, SafeLoadingOnlyFromTheSystemDirectory) {
  win32::HMODULE m = SafeLoadLibrary("wing32.dll");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(vz::platform::win32::module_loads("wing32.dll"), 1);
  // A copy loaded a moment ago does not help: once the file is gone from the system, loading gives
  // null.
  vz::platform::win32::set_module_installed("wing32.dll", false);
  EXPECT_EQ(SafeLoadLibrary("wing32.dll"), nullptr);
  EXPECT_EQ(SafeLoadLibrary("..\\wing32.dll"), nullptr);
  // 300 characters exceed MAX_PATH (260), and the result is null, not a fatal error.
  EXPECT_EQ(SafeLoadLibrary(std::string(300, 'a').c_str()), nullptr);
  // fatalOf takes a plain function pointer, so these lambdas cannot capture anything.
  EXPECT_EQ(fatalOf([] { SafeProcAddress(win32::GetModuleHandle("gdi32.dll"), "Nope"); }),
            "DOV Fatal Error!|GetProcAddress(\"Nope\") failed!|255");
}

TEST_F(Libraries, TheSupportLibraryIsAbsentOnNTAndFatalElsewhere) {
  LoadFsDirect();  // NT: quietly nothing
  EXPECT_EQ(__DOV_haveFsDirect, 0);
  EXPECT_TRUE(headless::message_boxes().empty());

  vz::platform::win32::set_system_version(4, 0, false);
  EXPECT_EQ(fatalOf([] { LoadFsDirect(); }), "DOV Fatal Error!|Cannot load FSDIRxxF.DLL!|255");
  EXPECT_EQ(headless::message_boxes().back().type, win32::MB_ICONEXCLAMATION);

  // One absent export is enough to make the whole load fatal. The failed try must not count as
  // loaded, or the complete DLL registered next would never be read.
  registerFsDirect("_PM_saveDS");
  EXPECT_EQ(fatalOf([] { LoadFsDirect(); }),
            "DOV Fatal Error!|GetProcAddress(\"_PM_saveDS\") failed!|255");
  registerFsDirect();
  LoadFsDirect();
  EXPECT_EQ(__DOV_haveFsDirect, 1);
  for (int i = 0; i < DOV_FSDIRECT_COUNT; ++i)
    EXPECT_NE(DOVWIN_state.fsDirect[i], nullptr) << DOV_fsDirectNames[i];
  // The enumerators index the name table, so the two must keep the same order. These spot checks
  // and the count catch an entry added to only one of them.
  EXPECT_STREQ(DOV_fsDirectNames[DOV_fs__FD_doSuspendApp], "__FD_doSuspendApp");
  EXPECT_STREQ(DOV_fsDirectNames[DOV_fs__PM_setRMvect], "__PM_setRMvect");
  EXPECT_EQ(DOV_FSDIRECT_COUNT, 46);
  LoadFsDirect();  // once only
  EXPECT_EQ(vz::platform::win32::module_loads("FSDIR32.DLL"), 1);
}

TEST_F(Libraries, PcStartUpNeedsTheInstanceAndSetsUpTheSupportLibraryOnce) {
  // Undoes the instance that the base set-up provided.
  DOV_setAppInstance(nullptr);
  EXPECT_EQ(fatalOf([] { DOVPC_init(); }),
            "DOV Fatal Error!|You must call DOV_setAppInstance() first!|255");
  DOV_setAppInstance(win32::GetModuleHandle(nullptr));

  DOVPC_init();  // NT: no support library, no DirectDraw
  EXPECT_EQ(__DOV_haveFsDirect, 0);
  EXPECT_EQ(fake.allocs, 0);

  vz::platform::win32::set_system_version(4, 0, false);
  registerFsDirect();
  DOVWIN_state.hooks.suspendAppProc = ourSuspend;
  // Unmasks one floating-point exception first; otherwise the zero below would prove nothing.
  feenableexcept(FE_DIVBYZERO);
  DOVPC_init();
  EXPECT_EQ(fegetexcept(), 0);  // every exception masked
  EXPECT_EQ(fake.suspendCallback, &ourSuspend);
  EXPECT_EQ(fake.selectorsRead, 1);
  EXPECT_EQ(fake.allocs, 1);
  EXPECT_EQ(fake.allocSize, 1024u);
  EXPECT_EQ(fake.saves, 1);
  // Both values are what the fake functions returned: the selector 0x40 and the real-mode segment
  // 0x9000.
  EXPECT_EQ(DOVWIN_state.biosSel, 0x40u);
  EXPECT_EQ(DOVWIN_state.rbufSeg, 0x9000u);
  DOVPC_init();  // the callback again, the rest once
  // One for each start-up with the support library; the earlier call on NT set no callback.
  EXPECT_EQ(fake.callbacksSet, 2);
  EXPECT_EQ(fake.allocs, 1);
  EXPECT_EQ(fake.saves, 1);
}

TEST_F(Libraries, AFailedRealModeBufferIsFatal) {
  vz::platform::win32::set_system_version(4, 0, false);
  registerFsDirect();
  fake.allocFails = true;
  EXPECT_EQ(fatalOf([] { DOVPC_init(); }), "DOV Fatal Error!|PM_allocRealSeg failed!|255");
}

int creates = 0;
win32::FARPROC createdWith = nullptr;
bool createSucceeds = true;
int ddCreate() { return 0; }
int ddClipper() { return 0; }
// Replaces the hook that creates the DirectDraw object, so the tests choose its outcome through
// createSucceeds and see which entry point it was handed.
bool fakeCreate(win32::FARPROC create) {
  ++creates;
  createdWith = create;
  return createSucceeds;
}

TEST_F(Libraries, DirectDrawIsLoadedFromTheSystemDirectoryOnly) {
  DOVWIN_state.hooks.createDirectDraw = fakeCreate;
  // SetUp does not clear this counter, so the test does it.
  creates = 0;
  EXPECT_FALSE(LoadDirectDraw());  // no ddraw.dll on this system
  EXPECT_EQ(creates, 0);
  win32::WNDCLASSA wc;
  // The window class is registered only after the DLL has loaded.
  EXPECT_FALSE(win32::GetClassInfo(nullptr, "DOVDirectDrawWindow", &wc));

  vz::platform::win32::register_module(
      "ddraw.dll", {vz::platform::win32::module_export("DirectDrawCreate", &ddCreate)});
  EXPECT_FALSE(LoadDirectDraw());  // no clipper entry: given back
  // The load count is back to 0, so the incomplete DLL was released.
  EXPECT_EQ(vz::platform::win32::module_loads("ddraw.dll"), 0);

  vz::platform::win32::register_module(
      "ddraw.dll", {vz::platform::win32::module_export("DirectDrawCreate", &ddCreate),
                    vz::platform::win32::module_export("DirectDrawCreateClipper", &ddClipper)});
  // A failed creation makes the call return false but keeps the DLL and the window class. The next
  // call only repeats the creation, hence two creates and one load at the end.
  createSucceeds = false;
  EXPECT_FALSE(LoadDirectDraw());
  EXPECT_EQ(createdWith, reinterpret_cast<win32::FARPROC>(&ddCreate));
  ASSERT_TRUE(win32::GetClassInfo(nullptr, "DOVDirectDrawWindow", &wc));
  EXPECT_EQ(wc.style, win32::CS_DBLCLKS);
  EXPECT_EQ(wc.lpszMenuName, nullptr);
  createSucceeds = true;
  EXPECT_TRUE(LoadDirectDraw());
  EXPECT_EQ(creates, 2);
  EXPECT_EQ(vz::platform::win32::module_loads("ddraw.dll"), 1);  // loaded and registered once
}

TEST_F(Libraries, AClassThatCannotBeRegisteredIsFatal) {
  vz::platform::win32::register_module(
      "ddraw.dll", {vz::platform::win32::module_export("DirectDrawCreate", &ddCreate),
                    vz::platform::win32::module_export("DirectDrawCreateClipper", &ddClipper)});
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = wintest::plainProc;
  wc.lpszClassName = "DOVDirectDrawWindow";
  // Takes the class name first, so the library's own registration of it must fail. The DLL above
  // has both entries, so loading gets as far as that step.
  ASSERT_NE(win32::RegisterClass(&wc), 0);
  EXPECT_EQ(fatalOf([] { LoadDirectDraw(); }),
            "DOV Fatal Error!|Unable to register Window Class!|255");
}

}  // namespace
