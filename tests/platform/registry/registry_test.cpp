/*
 * Checks the registry calls against an in-memory store that is reset before each test: creating,
 * opening, setting, querying and deleting, with their error codes. Keys are reached through
 * handles that carry the access asked for when they were opened. The fixture demands that no
 * handle is left open at the end, so a test closes each handle it gets, and a refused open must
 * not leave one behind.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace win32;

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { vz::platform::registry::reset(); }
  void TearDown() override { EXPECT_EQ(vz::platform::registry::open_handles(), 0); }

  static void set_string(HKEY k, const char* name, const char* text) {
    // The size counts the terminating NUL, as a REG_SZ value is stored with it. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>(std::strlen(text) + 1)),
              ERROR_SUCCESS);
  }
};

TEST_F(Registry, KeysAndValuesMatchWithoutRegardToCase) {
  HKEY k = nullptr;
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &k, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
  set_string(k, "OEMName", "Pad One");
  RegCloseKey(k);

  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SYSTEM\\currentcontrolset\\CONTROL", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  char buf[260];
  // size goes in as the buffer's capacity and comes back as the bytes stored: 7 characters and the
  // NUL make 8.
  DWORD size = sizeof buf, type = 0;
  ASSERT_EQ(RegQueryValueEx(k, "oemname", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 8u);
  EXPECT_STREQ(buf, "Pad One");
  RegCloseKey(k);

  // This key was never created by name; it exists because creating the longer path made its
  // parents.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "system\\CurrentControlSet", 0, nullptr, 0, KEY_READ,
                           nullptr, &k, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, REG_OPENED_EXISTING_KEY);
  RegCloseKey(k);
  // Another root is another tree.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "System", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  // A failed open must overwrite the handle, which still holds the closed key's value here.
  EXPECT_EQ(k, nullptr);
}

TEST_F(Registry, QueryReportsSizesAndShortBuffers) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &k, nullptr),
            ERROR_SUCCESS);
  DWORD v = 0x91;
  ASSERT_EQ(RegSetValueEx(k, "NoDriveTypeAutoRun", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  // A null buffer with a size pointer asks only for the type and the size needed.
  EXPECT_EQ(RegQueryValueEx(k, "NoDriveTypeAutoRun", nullptr, &type, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  BYTE small[2];
  size = sizeof small;
  // Two bytes cannot hold the four: the call fails but still reports the full size, so a caller
  // can retry with a larger buffer.
  EXPECT_EQ(RegQueryValueEx(k, "NoDriveTypeAutoRun", nullptr, &type, small, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  DWORD out = 0;
  size = 4;
  EXPECT_EQ(RegQueryValueEx(k, "NoDriveTypeAutoRun", nullptr, &type, reinterpret_cast<BYTE*>(&out),
                            &size),
            ERROR_SUCCESS);
  EXPECT_EQ(out, 0x91u);
  EXPECT_EQ(RegQueryValueEx(k, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A buffer without a size is refused, since its capacity is unknown.
  EXPECT_EQ(RegQueryValueEx(k, "NoDriveTypeAutoRun", nullptr, &type, reinterpret_cast<BYTE*>(&out),
                            nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteValue(k, "nodrivetypeautorun"), ERROR_SUCCESS);
  // The second delete proves that the first, in other letter case, really removed the value.
  EXPECT_EQ(RegDeleteValue(k, "nodrivetypeautorun"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

TEST_F(Registry, AccessAndHandlesAreChecked) {
  HKEY k = nullptr;
  // KEY_READ limits what the handle may do later, not the creation itself; setting a value and
  // creating a subkey through it are both denied.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A", 0, nullptr, 0, KEY_READ, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  DWORD v = 1;
  EXPECT_EQ(RegSetValueEx(k, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(k, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  // A closed handle is refused, not followed.
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueEx(k, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  // The address of a local variable stands for a handle that was never issued; it must be refused
  // without being followed.
  EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(&v), "A", 0, KEY_READ, &sub), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\A", 0, KEY_READ, &sub), ERROR_INVALID_PARAMETER);
  // The call claims 16 MB while v has 4 bytes, so the size must be refused before any data is
  // read.
  EXPECT_EQ(
      RegSetValueEx(HKEY_CURRENT_USER, "big", 0, REG_BINARY, reinterpret_cast<BYTE*>(&v), 1u << 24),
      ERROR_INVALID_PARAMETER);
  // Predefined roots never close.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &sub), ERROR_SUCCESS);
  RegCloseKey(sub);
}

}  // namespace
