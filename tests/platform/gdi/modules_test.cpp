/*
 * Checks how the layer finds, loads and unloads its modules, and how the system directory and file
 * searches present them. Loading a module yields a handle and raises a count, and its entry points
 * can be looked up by name until the last matching FreeLibrary. The module tables are shared by
 * the tests, which rely on the reset in the fixture's SetUp to begin with the layer's own modules
 * installed and no loads counted.
 */
#include <cstring>
#include <string>

#include "platform/win32/wing.h"
#include "tests/platform/gdi/fixture.h"

namespace {

using gditest::Gdi;
using namespace win32;

int answer() { return 42; }

TEST_F(Gdi, ModulesLoadByNameOrFromTheSystemDirectoryOnly) {
  char dir[MAX_PATH];
  ASSERT_EQ(GetSystemDirectory(dir, sizeof dir), std::strlen("C:\\WINNT\\SYSTEM32"));
  EXPECT_STREQ(dir, "C:\\WINNT\\SYSTEM32");
  // With room enough the result is the length without the terminator, 17; with 5 bytes it is the
  // size needed including the terminator, 18.
  EXPECT_EQ(GetSystemDirectory(dir, 5), std::strlen("C:\\WINNT\\SYSTEM32") + 1);
  struct Case {
    const char* name;
    bool loads;
  } cases[] = {
      {"wing32.dll", true},
      {"WING32.DLL", true},
      {"wing32", true},
      {"C:\\WINNT\\SYSTEM32\\wing32.dll", true},
      {"c:/winnt/system32/WinG32.dll", true},
      {"C:\\GAME\\wing32.dll", false},
      {"..\\wing32.dll", false},
      {"C:\\WINNT\\SYSTEM32\\", false},
      {"ddraw.dll", false},
      {"", false},
  };
  // Letter case, slash style and a missing extension do not matter, but a full path must name the
  // system directory: C:\GAME\wing32.dll fails although its base name is a known module.
  for (const Case& c : cases) {
    HMODULE m = LoadLibrary(c.name);
    EXPECT_EQ(m != nullptr, c.loads) << c.name;
    if (m) {
      EXPECT_TRUE(FreeLibrary(m));
    }
  }
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
}

TEST_F(Gdi, EntryPointsAreResolvedWhileLoaded) {
  EXPECT_EQ(GetModuleHandle("wing32.dll"), nullptr);  // not loaded yet
  HMODULE gdi = GetModuleHandle("gdi32.dll");         // every program has it
  ASSERT_NE(gdi, nullptr);
  EXPECT_NE(gdi, GetModuleHandle(nullptr));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(gdi, "CreateDIBSection")),
            reinterpret_cast<void*>(&CreateDIBSection));
  EXPECT_EQ(GetProcAddress(gdi, "createdibsection"), nullptr);  // names are exact
  EXPECT_EQ(GetProcAddress(gdi, "WinGBitBlt"), nullptr);

  HMODULE wing = LoadLibrary("wing32.dll");
  ASSERT_NE(wing, nullptr);
  EXPECT_EQ(GetModuleHandle("WING32.DLL"), wing);
  // A second load returns the same handle and raises the count to 2, so two calls of FreeLibrary
  // succeed and the entry point still resolves between them; a third finds nothing to release.
  EXPECT_EQ(LoadLibrary("wing32.dll"), wing);
  EXPECT_EQ(vz::platform::win32::module_loads("wing32.dll"), 2);
  auto blt = reinterpret_cast<WinGBitBlt_t>(GetProcAddress(wing, "WinGBitBlt"));
  EXPECT_EQ(blt, &WinGBitBlt);
  EXPECT_TRUE(FreeLibrary(wing));
  EXPECT_NE(GetProcAddress(wing, "WinGBitBlt"), nullptr);
  EXPECT_TRUE(FreeLibrary(wing));
  EXPECT_FALSE(FreeLibrary(wing));
  EXPECT_EQ(GetProcAddress(wing, "WinGBitBlt"), nullptr);  // unloaded
  EXPECT_EQ(GetProcAddress(GetModuleHandle(nullptr), "WinGBitBlt"), nullptr);
}

TEST_F(Gdi, TheSystemDirectoryHoldsTheInstalledModules) {
  struct Case {
    int major, minor;
    bool nt;
    const char* dir;
  } personalities[] = {{4, 0, true, "C:\\WINNT\\SYSTEM32"},
                       {4, 0, false, "C:\\WINDOWS\\SYSTEM"},
                       {3, 10, false, "C:\\WINDOWS\\SYSTEM"}};
  for (const Case& p : personalities) {
    // The two 4.0 entries differ in the nt flag alone, and that flag picks the directory.
    vz::platform::win32::set_system_version(p.major, p.minor, p.nt);
    char dir[MAX_PATH];
    GetSystemDirectory(dir, sizeof dir);
    EXPECT_STREQ(dir, p.dir);
    WIN32_FIND_DATAA fd;
    std::string wing = std::string(p.dir) + "\\WING32.DLL";
    HANDLE h = FindFirstFile(wing.c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << p.dir;
    // The result carries the module's own spelling, not the upper-case name searched for.
    EXPECT_STREQ(fd.cFileName, "wing32.dll");
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(FindFirstFile((std::string(p.dir) + "\\ddraw.dll").c_str(), &fd),
              INVALID_HANDLE_VALUE);
    // Wildcards are not expanded, even in the directory that holds wing32.dll.
    EXPECT_EQ(FindFirstFile((std::string(p.dir) + "\\*.dll").c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFile("wing32.dll", &fd), INVALID_HANDLE_VALUE);  // full names only
  }
}

TEST_F(Gdi, ModulesCanBeRegisteredAndTakenAway) {
  vz::platform::win32::register_module("FSDIR32.DLL",
                                       {vz::platform::win32::module_export("_FD_answer", &answer)});
  HMODULE m = LoadLibrary("fsdir32.dll");
  ASSERT_NE(m, nullptr);
  auto fn = reinterpret_cast<int (*)()>(GetProcAddress(m, "_FD_answer"));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn(), 42);

  vz::platform::win32::set_module_installed("wing32.dll", false);
  EXPECT_FALSE(vz::platform::win32::module_installed("wing32.dll"));
  EXPECT_EQ(LoadLibrary("wing32.dll"), nullptr);
  // Unregistering takes effect although m was never freed: a new load fails, and so does a lookup
  // through the old handle.
  vz::platform::win32::unregister_module("FSDIR32.DLL");
  EXPECT_EQ(LoadLibrary("fsdir32.dll"), nullptr);
  EXPECT_EQ(GetProcAddress(m, "_FD_answer"), nullptr);  // the old handle is dead

  vz::platform::win32::headless::reset();  // puts the layer's own modules back
  EXPECT_TRUE(vz::platform::win32::module_installed("wing32.dll"));
  EXPECT_EQ(vz::platform::win32::module_loads("wing32.dll"), 0);
}

}  // namespace
