/*
 * Exercises the driver table, the detection that runs over it and the name lookups around both.
 * Tests build driver records, register them under row names, then let detection call the routines
 * of the registered rows in row order; those routines fill a mode list that the mode queries read
 * afterwards. The table, the mode list and the result code are global, so a test that goes through
 * several set-ups must unregister the drivers in between. The table keeps pointers to the records,
 * which therefore have to outlive their registration.
 */
#include <cstring>

#include "tests/dov/fixture.h"

namespace {

using dovtest::Lib;

TEST_F(Lib, ResultIsReadAndCleared) {
  __DOV_result = grNoMem;
  // Reading hands the code over once: the first call returns it and resets it to grOK, which the
  // second call sees.
  EXPECT_EQ(DOV_result(), grNoMem);
  EXPECT_EQ(DOV_result(), grOK);
}

TEST_F(Lib, ErrorMessagesAndFallback) {
  struct {
    int code;
    const char* msg;
  } cases[] = {
      {0, "No error"},
      {-1, "Graphics driver has not been installed"},
      {-9, "Invalid graphics driver name"},
      {-10, "Not enough memory to perform operation"},
      {-17, "Invalid device context"},
      {-27, "DOV_endRegion() was not called"},
      {-31, "Invalid pixel format for memory DC"},
      {-32, "Invalid error number"},
      {1, "Invalid error number"},
      {-1000000, "Invalid error number"},
  };
  // -32 lies just past the last code with its own message and 1 just above the first; -1000000
  // would reach far outside a table if the code were used as an index unchecked.
  for (auto& c : cases) EXPECT_STREQ(DOV_errorMsg(c.code), c.msg) << c.code;
}

driverRecord_t record(const char* name) {
  return DOV_makeDriverRecord(name, "test", 0, nullptr, nullptr);
}

TEST_F(Lib, RegisterDriverChecksNameSignatureAndVersion) {
  driverRecord_t pack8 = record("PACK8.DRV");
  // The record is good, so only the lower-case row name can cause the refusal: names match by
  // exact case. The error is both returned and left in __DOV_result.
  EXPECT_EQ(DOV_registerDriver("pack8.drv", &pack8), grInvalidName);
  EXPECT_EQ(__DOV_result, grInvalidName);
  EXPECT_EQ(DOV_registerDriver("NOSUCH.DRV", &pack8), grInvalidName);

  // Registered under another row's name: refused, row untouched.
  EXPECT_EQ(DOV_registerDriver("PACK16.DRV", &pack8), grInvalidDriver);
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK16].registered, 0u);

  // Each refused copy differs from the good record in one field, so each result points at one
  // check. Copying pack8 into old again restores major before minor is changed.
  driverRecord_t bad = pack8;
  bad.signature[3] = 'X';
  EXPECT_EQ(DOV_registerDriver("PACK8.DRV", &bad), grInvalidDriver);
  driverRecord_t old = pack8;
  old.major = 1;
  EXPECT_EQ(DOV_registerDriver("PACK8.DRV", &old), grInvalidVersion);
  old = pack8;
  old.minor = 1;
  EXPECT_EQ(DOV_registerDriver("PACK8.DRV", &old), grInvalidVersion);
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK8].registered, 0u);

  EXPECT_EQ(DOV_registerDriver("PACK8.DRV", &pack8), grOK);
  EXPECT_EQ(__DOV_result, grOK);
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK8].registered, 1u);
  // The row holds the caller's address, not a copy of the record.
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK8].record, &pack8);

  // Registering again replaces the record.
  driverRecord_t again = record("PACK8.DRV");
  EXPECT_EQ(DOV_registerDriver("PACK8.DRV", &again), grOK);
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK8].record, &again);

  // Until this call the row points at a local of this test; it nulls the pointer as well as the
  // flag.
  DOV_unregisterAllDrivers();
  for (auto& row : __DOV_driverTable) {
    EXPECT_EQ(row.registered, 0u);
    EXPECT_EQ(row.record, nullptr);
  }
}

// Other tests name rows by bare index, such as 14 and 18, so a shifted row would break them too.
TEST_F(Lib, TableRowNamesAreFixed) {
  EXPECT_STREQ(__DOV_driverTable[0].name, "PACK1.DRV");
  EXPECT_STREQ(__DOV_driverTable[3].name, "PACK16.DRV");
  EXPECT_STREQ(__DOV_driverTable[7].name, "VGAX.DRV");
  EXPECT_STREQ(__DOV_driverTable[15].name, "DDRAW16.DRV");
  EXPECT_STREQ(__DOV_driverTable[19].name, "LINEAR16.DRV");
  EXPECT_STREQ(__DOV_driverTable[27].name, "OPENGL.DRV");
}

// All 28 rows with a record of their own name.
struct AllRecords {
  driverRecord_t recs[DOV_NUM_DRIVER_ROWS];
  // These point into recs of the same object, so a copied AllRecords would still refer to the
  // original's records.
  const driverRecord_t* ptrs[DOV_NUM_DRIVER_ROWS];
  AllRecords() {
    for (int i = 0; i < DOV_NUM_DRIVER_ROWS; ++i) {
      recs[i] = record(DOV_driverRowNames[i]);
      ptrs[i] = &recs[i];
    }
  }
};

// Each index is followed by a space, so expected strings end in one, and no rows give an empty
// string.
std::string registeredRows() {
  std::string s;
  for (int i = 0; i < DOV_NUM_DRIVER_ROWS; ++i)
    if (__DOV_driverTable[i].registered) s += std::to_string(i) + " ";
  return s;
}

TEST_F(Lib, DisplayDriverRegistrationSequences) {
  AllRecords all;
  struct {
    bool fs, dd, vga, lin, accel;
    const char* rows;
  } cases[] = {
      {false, true, true, false, true, "14 15 16 17 "},
      {true, true, true, false, true, "7 8 14 15 16 17 "},
      {true, false, true, true, false, "7 8 18 19 20 21 "},
      {true, false, true, true, true, "7 8 18 19 20 21 22 23 24 25 "},
      {true, false, false, true, true, "7 8 "},
      {false, false, true, true, true, ""},
  };
  // Neighbouring cases isolate the flags. Adding fs to the first brings in rows 7 and 8; adding
  // accel to the third brings in 22 to 25; dropping vga from the fourth removes 18 to 25, although
  // lin is still set.
  for (auto& c : cases) {
    DOV_unregisterAllDrivers();
    DOV_registerAllDispDriversFrom_(all.ptrs, c.fs, c.dd, c.vga, c.lin, c.accel);
    EXPECT_EQ(registeredRows(), c.rows);
  }
  DOV_unregisterAllDrivers();
  DOV_registerAllMemDriversFrom_(all.ptrs);
  EXPECT_EQ(registeredRows(), "0 1 2 3 4 5 ");
}

TEST_F(Lib, MissingDriverIsReportedNotRegistered) {
  const driverRecord_t* none[DOV_NUM_DRIVER_ROWS] = {};
  EXPECT_EQ(DOV_registerAllMemDriversFrom_(none), grFileNotFound);
  EXPECT_EQ(registeredRows(), "");
}

// ---------------------------------------------------------------------------------------------
// Detection.

struct DetectLog {
  // Detection routines are plain function pointers with no context argument, so they log to a
  // global, which the test empties first.
  std::vector<std::string> calls;
} g_log;

// Row 14 (a DirectDraw-class driver, id 5): modes 26-28 with 2 pages, suggests 27.
int detectDD(int row, int force, int* driver, int* mode, modeEntry_t* modes) {
  g_log.calls.push_back("dd " + std::to_string(row) + " " + std::to_string(force));
  // force is the highest driver id the caller accepts: 255 when it passed -1, or 3 when it passed
  // DOV_grSVGA. Returning here enters no modes, which is why mode 26 is invalid after the second
  // detection.
  if (force < DOV_grDDRAW) return 0;
  for (int m = 26; m <= 28; ++m) DOV_useMode_(modes, m, row, 2);
  if (*driver < DOV_grDDRAW) *driver = DOV_grDDRAW;
  *mode = 27;
  return 1;
}

// Row 18 (linear, id 3): modes 27 and 41, one page.
int detectLinear(int row, int force, int* driver, int*, modeEntry_t* modes) {
  g_log.calls.push_back("lin " + std::to_string(row) + " " + std::to_string(force));
  if (force < DOV_grSVGA) return 0;
  DOV_useMode_(modes, 27, row, 1);
  DOV_useMode_(modes, 41, row, 1);
  // The id is only ever raised: row 14 has already set 5, so this 3 does not replace it. The mode
  // is left alone, so row 14's suggestion of 27 stands.
  if (*driver < DOV_grSVGA) *driver = DOV_grSVGA;
  return 1;
}

TEST_F(Lib, DetectionFillsModesLaterRowsWin) {
  g_log = {};
  driverRecord_t dd = DOV_makeDriverRecord("DDRAW8.DRV", "t", 5, detectDD, nullptr);
  driverRecord_t lin = DOV_makeDriverRecord("LINEAR8.DRV", "t", 3, detectLinear, nullptr);
  // It has no detection routine, so detection passes over it and the log holds two calls, not
  // three.
  driverRecord_t mem = DOV_makeDriverRecord("PACK8.DRV", "t", 0, nullptr, nullptr);
  ASSERT_EQ(DOV_registerDriver("DDRAW8.DRV", &dd), 0);
  ASSERT_EQ(DOV_registerDriver("LINEAR8.DRV", &lin), 0);
  ASSERT_EQ(DOV_registerDriver("PACK8.DRV", &mem), 0);

  int driver = -1, mode = -1;
  DOV_detectGraph(&driver, &mode);
  EXPECT_EQ(g_log.calls, (std::vector<std::string>{"dd 14 255", "lin 18 255"}));
  EXPECT_EQ(driver, DOV_grDDRAW);
  EXPECT_EQ(mode, 27);
  // The list is in ascending order, holds mode 27 once although two rows entered it, and ends with
  // 255.
  const uint8_t* table = DOV_availableModes();
  EXPECT_EQ(std::vector<int>(table, table + 5), (std::vector<int>{26, 27, 28, 41, 255}));
  // Mode 27 was entered by both; the later row (linear, row 18) serves it.
  EXPECT_STREQ(DOV_modeDriverName(27), "LINEAR8.DRV");
  EXPECT_STREQ(DOV_modeDriverName(26), "DDRAW8.DRV");
  EXPECT_EQ(DOV_availablePages(26), 2);
  EXPECT_EQ(DOV_availablePages(27), 1);
  // A mode from 0 to 86 that no driver entered has 0 pages; a number outside that range gives -1.
  EXPECT_EQ(DOV_availablePages(0), 0);
  EXPECT_EQ(DOV_availablePages(86), 0);
  EXPECT_EQ(DOV_availablePages(87), -1);
  EXPECT_EQ(DOV_availablePages(-1), -1);
  EXPECT_STREQ(DOV_modeDriverName(0), "Invalid graphics mode");
  EXPECT_STREQ(DOV_modeDriverName(87), "Invalid graphics mode");

  // A wanted mode is kept; a caller accepting only id 3 leaves the DirectDraw driver out.
  driver = DOV_grSVGA;
  mode = 41;
  DOV_detectGraph(&driver, &mode);
  EXPECT_EQ(mode, 41);
  EXPECT_EQ(driver, DOV_grSVGA);
  EXPECT_STREQ(DOV_modeDriverName(26), "Invalid graphics mode");

  // A second detection starts from an empty list.
  DOV_unregisterAllDrivers();
  // Both variables still hold the previous answers, 3 and 41, which would count as requests.
  driver = -1;
  mode = -1;
  DOV_detectGraph(&driver, &mode);
  EXPECT_EQ(driver, 0);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(DOV_availableModes()[0], 255);
  EXPECT_EQ(DOV_availablePages(26), 0);
}

TEST_F(Lib, ModeAndDriverNames) {
  struct {
    int mode;
    const char* name;
  } modes[] = {
      {0, "320 x 200 VGA 16 color"},     {5, "800 x 600 SVGA 16 color"},
      {7, "320 x 240 VGAX 256 color"},   {10, "320 x 200 VGA 256 color"},
      {11, "320 x 200 SVGA 256 color"},  {25, "1600 x 1200 SVGA 256 color"},
      {27, "320 x 240 SVGA 32k color"},  {42, "320 x 240 SVGA 64k color"},
      {49, "640 x 480 SVGA 64k color"},  {62, "640 x 350 SVGA 16m color"},
      {85, "1600 x 1200 SVGA 4G color"}, {-1, "Invalid graphics mode"},
      {87, "Invalid graphics mode"},     {86, "Windowed mode"},
  };
  for (auto& m : modes) EXPECT_STREQ(DOV_modeName(m.mode), m.name) << m.mode;
  EXPECT_STREQ(DOV_driverName(0), "NONE");
  EXPECT_STREQ(DOV_driverName(2), "VESA VBE SuperVGA");
  EXPECT_STREQ(DOV_driverName(7), "3D Accelerated DirectDraw");
  // 7 is the last id with a name of its own; higher and negative ids share the user driver's name.
  EXPECT_STREQ(DOV_driverName(8), "User graphics driver");
  EXPECT_STREQ(DOV_driverName(10), "User graphics driver");
  EXPECT_STREQ(DOV_driverName(-1), "User graphics driver");
}

TEST_F(Lib, InitWithoutHardwareFailsNotDetected) {
  int driver = -1, mode = -1;
  EXPECT_FALSE(DOV_init(&driver, &mode, ""));
  EXPECT_EQ(DOV_result(), grNotDetected);
  EXPECT_EQ(driver, 0);
}

}  // namespace
