// The accelerator driver loader, its thunks and the emulated accelerator's entries, on the
// emulated PC with the "accel" profile's card.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "dov/drivers/accel/vbeaf.h"
#include "platform/fs/path.h"
#include "platform/guard/guard.h"
#include "tests/dov/files.h"
#include "tests/dov/vga/vga_fixture.h"

namespace {

namespace pc = vgatest::pc;
namespace fsd = vgatest::fsd;
namespace af = vz::platform::pc::af;

// Builds an emulated PC with the "accel" card and accelerator for each test and gives it a
// temporary folder as drive C:. Tests describe a driver, write it there as VBEAF.DRV, load it
// through AF_loadDriver and compare what the thunks return with the driver's header fields and the
// emulator's own state. Some tests damage the file or alter the description first, to see the
// loader refuse it with the right status. The loaded driver is kept in one shared pointer that
// TearDown unloads, so a test that unloads it itself must load another or clear the pointer.
class Vbeaf : public vgatest::Vga {
 protected:
  void SetUp() override {
    Vga::SetUp();
    pc::install_card(fsd::card_of("accel"));
    pc::install_accelerator();
    AF_resetLoader_();
    // A VBEAF_PATH inherited from the shell is a second place the loader searches, so a test that
    // expects no driver could find one there.
    unsetenv("VBEAF_PATH");
    vz::fs::set_drive_root(tmp.path("c"));
    std::filesystem::create_directories(tmp.path("c"));
  }
  void TearDown() override {
    // A failed load leaves the pointer null, so tests that expect a refusal need no cleanup of
    // their own.
    if (driver) AF_unloadDriver(driver);
    vz::fs::set_drive_root("");
    unsetenv("VBEAF_PATH");
    Vga::TearDown();
  }

  // The folder is relative to the temporary directory: "c" is the drive root set in SetUp, while
  // other names lie outside drive C: and are reached only through VBEAF_PATH or the path argument.
  void put(const std::string& dir, const af::Description& d) {
    tmp.write(dir + "/VBEAF.DRV", af::write_file(d));
  }
  void putBytes(const std::string& dir, const std::vector<uint8_t>& b) {
    tmp.write(dir + "/VBEAF.DRV", b);
  }

  // The generated driver, loaded from drive C:.
  AF_devCtx* loadGood(const af::Description& d = af::accelerator()) {
    // Also used for descriptions that must be refused, in which case it returns null. It
    // overwrites the shared pointer without unloading, so a caller that already holds a driver
    // unloads it first.
    put("c", d);
    driver = AF_loadDriver(nullptr);
    return driver;
  }

  // The first mode of the driver's list with that size and depth.
  static int modeOf(int w, int h, int bits) {
    // Searches the default description, not the file that was loaded, and returns the bare mode
    // number. Callers add flags such as 0x4000 themselves.
    for (const af::AfMode& m : af::accelerator().modes)
      if (m.info.XResolution == w && m.info.YResolution == h && m.info.BitsPerPixel == bits)
        return m.number;
    return -1;
  }

  dovtest::TempDir tmp;
  AF_devCtx* driver = nullptr;
};

// The rows with one place each show that it is searched at all; the rows with several fix the
// order: drive C:, then VBEAF_PATH, then the path passed in.
TEST_F(Vbeaf, SearchOrder) {
  // Each place is told apart by the Attributes it carries.
  struct Case {
    const char* name;
    bool drive, env, arg;
    // Appended to the folder in VBEAF_PATH, so the same file must be found with and without a
    // trailing backslash.
    const char* envSuffix;
    uint32_t want;  // 0: nothing found
  } cases[] = {
      {"drive C: alone", true, false, false, "", 1},
      {"VBEAF_PATH alone, no trailing backslash", false, true, false, "", 2},
      {"VBEAF_PATH alone, trailing backslash", false, true, false, "\\", 2},
      {"the path alone", false, false, true, "", 3},
      {"all three: drive C: first", true, true, true, "", 1},
      {"VBEAF_PATH before the path", false, true, true, "", 2},
      {"none", false, false, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files left by the row before would be found again and hide a wrong search order. Drive C: is
    // made anew because it must exist as the drive root even when the row puts no driver there.
    std::filesystem::remove_all(tmp.path("c")), std::filesystem::remove_all(tmp.path("env")),
        std::filesystem::remove_all(tmp.path("arg"));
    std::filesystem::create_directories(tmp.path("c"));
    af::Description d = af::accelerator();
    // One description serves all three files: it is written out at once, so changing the
    // attributes afterwards does not touch the files already written. With all three flags set the
    // files carry 1, 2 and 3.
    if (c.drive) d.attributes = 1, put("c", d);
    if (c.env) d.attributes = 2, put("env", d);
    if (c.arg) d.attributes = 3, put("arg", d);
    if (c.env)
      setenv("VBEAF_PATH", (tmp.path("env") + c.envSuffix).c_str(), 1);
    else
      unsetenv("VBEAF_PATH");
    AF_devCtx* d2 = AF_loadDriver(c.arg ? tmp.path("arg").c_str() : nullptr);
    if (c.want == 0) {
      EXPECT_EQ(d2, nullptr);
      EXPECT_EQ(AF_status(), afDriverNotFound);
      EXPECT_STREQ(AF_errorMsg(AF_status()), "Driver file not found");
      continue;
    }
    ASSERT_NE(d2, nullptr) << AF_errorMsg(AF_status());
    EXPECT_EQ(AF_status(), afOK);
    EXPECT_EQ(AF_field(d2, af::kAttributes), c.want);
    // This driver is held in a local, which TearDown does not know of, so it is unloaded before
    // the next row.
    AF_unloadDriver(d2);
  }
}

// Codes 0 to 6 each have a text of their own; 7 and -1 are the first values on either side of that
// range and must fall back to the common text.
TEST_F(Vbeaf, ErrorMessages) {
  const std::pair<int, const char*> cases[] = {{0, "No error"},
                                               {1, "Graphics hardware not detected"},
                                               {2, "Driver file not found"},
                                               {3, "File loaded was not a driver file"},
                                               {4, "Not enough memory to load driver"},
                                               {5, "Driver file is an older version"},
                                               {6, "Could not map physical memory areas"},
                                               {7, "Unknown error!"},
                                               {-1, "Unknown error!"}};
  for (const auto& [code, text] : cases) EXPECT_STREQ(AF_errorMsg(code), text) << code;
}

TEST_F(Vbeaf, DamagedFilesAreRefusedNamingTheField) {
  const std::vector<uint8_t> good = af::write_file(af::accelerator());
  // Offsets are read from the undamaged file, so the rows below can hit the mode list and a single
  // entry record wherever the writer placed them.
  const uint32_t modes = af::get32(good.data(), af::kModeInfo);
  // The header slot holds the file offset of the entry's record, and the name starts 4 bytes into
  // that record. The rows below use this to put another entry's name, or a name made only of A's,
  // where "SetCursor" belongs.
  const uint32_t cursorRecord = af::get32(good.data(), af::slot_offset(af::slot_of("SetCursor")));
  struct Case {
    // The name the loader must print for this damage. It can differ from the place changed: a file
    // cut short by 3 bytes is reported as SetBank32.
    const char* field;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"Signature", [](auto& f) { f[0] = 'X'; }},
      {"file size", [](auto& f) { f.resize(af::kHeaderSize - 1); }},
      {"SetBank32", [](auto& f) { f.resize(f.size() - 3); }},
      {"AFVersion", [](auto& f) { af::put32(f.data(), af::kVersion, 0x300); }},
      {"AFVersion", [](auto& f) { af::put32(f.data(), af::kVersion, 0x0FF); }},
      {"AvailableModes", [](auto& f) { af::put32(f.data(), af::kAvailableModes, 0xFFFFFFF0u); }},
      {"AvailableModes", [](auto& f) { af::put32(f.data(), af::kAvailableModes, 16); }},
      {"ModeInfo",
       [](auto& f) { af::put32(f.data(), af::kModeInfo, static_cast<uint32_t>(f.size() - 8)); }},
      {"ModeInfo[0]", [modes](auto& f) { f[modes + 8] = 7; }},
      {"ModeInfo[0]", [modes](auto& f) { f[modes + 6] = 1, f[modes + 7] = 0; }},
      {"BankSize", [](auto& f) { af::put32(f.data(), af::kBankSize, 128); }},
      {"LinearSize", [](auto& f) { af::put32(f.data(), af::kLinearSize, 0); }},
      {"LinearSize", [](auto& f) { af::put32(f.data(), af::kLinearSize, 0x400000); }},
      {"IOMemoryLen[0]", [](auto& f) { af::put32(f.data(), af::kIOMemoryLen, 0); }},
      {"SetBank32", [](auto& f) { af::put32(f.data(), af::kSetBank32Len, 0x7FFFFFFF); }},
      {"SetBank32", [](auto& f) { af::put32(f.data(), af::kSetBank32, 0xFFFFFFFFu); }},
      {"InitDriver", [](auto& f) { af::put32(f.data(), af::kInitDriver, 0); }},
      {"InitDriver",
       [](auto& f) { af::put32(f.data(), af::kInitDriver, static_cast<uint32_t>(f.size())); }},
      {"SetCursor",
       [](auto& f) {
         // Far beyond the end of the file, so the loader has to check the offset before it reads a
         // record through it.
         af::put32(f.data(), af::slot_offset(af::slot_of("SetCursor")), 0x80000000u);
       }},
      {"SetCursor",
       [cursorRecord](auto& f) { std::memcpy(&f[cursorRecord + 4], "ShowCursor", 11); }},
      {"SetCursor",
       [cursorRecord](auto& f) { std::memset(&f[cursorRecord + 4], 'A', af::kEntryNameMax); }},
      {"PlugAndPlayInit",
       [](auto& f) { af::put32(f.data(), af::slot_offset(af::kFirst20Slot), 0); }},
  };
  // Counted before any load. The count must be the same after each refusal, which shows that the
  // whole file is checked before selectors are made.
  const int selectors = fsd::live_selectors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Each row damages a fresh copy; otherwise an earlier fault would be reported instead of the
    // row's own.
    std::vector<uint8_t> f = good;
    c.damage(f);
    putBytes("c", f);
    testing::internal::CaptureStderr();
    AF_devCtx* d = AF_loadDriver(nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(AF_status(), afCorruptDriver);
    EXPECT_STREQ(AF_errorMsg(AF_status()), "File loaded was not a driver file");
    // The leading colon and blank make the match start at the field's name, so a longer name that
    // merely ends in the same letters does not pass.
    EXPECT_NE(err.find(std::string(": ") + c.field + " is not valid"), std::string::npos) << err;
    EXPECT_EQ(fsd::live_selectors(), selectors);  // nothing mapped
  }
}

TEST_F(Vbeaf, AnEntryWithoutABuiltInMakesItNoDriverFile) {
  af::Description d = af::accelerator();
  // The file itself is well formed here; it is refused because the loader has no built-in routine
  // to stand behind this entry name.
  d.entries.push_back("StretchBlt");
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadGood(d), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("StretchBlt is not valid"),
            std::string::npos);
  EXPECT_EQ(AF_status(), afCorruptDriver);
}

TEST_F(Vbeaf, Version10GetsNoPlugAndPlayOrStateEntries) {
  af::Description d = af::accelerator();
  d.version = af::kVersion10;
  std::vector<uint8_t> f = af::write_file(d);
  // 2.0 slots are not read at all below 2.0, however damaged.
  af::put32(f.data(), af::slot_offset(af::kFirst20Slot), 0xFFFFFF00u);
  putBytes("c", f);
  driver = AF_loadDriver(nullptr);
  ASSERT_NE(driver, nullptr) << AF_errorMsg(AF_status());
  EXPECT_FALSE(AF_hasEntry(driver, af::kFirst20Slot));
  EXPECT_EQ(AF_getStateBufferSize(driver), 0);
  int32_t states = -1;
  EXPECT_EQ(AF_PMdetect(driver, &states), 0);
  AF_regs r{};
  // The same call on a 2.0 driver puts a nonzero value in EAX, as the state and OEM test below
  // shows, so a zero that stays zero proves that no entry ran.
  r.eax = 0;
  AF_OEMExt(driver, &r);
  EXPECT_EQ(r.eax, 0u);  // not called
}

TEST_F(Vbeaf, MappingsAndSelectorsAreFilledAndReusedBySecondLoad) {
  ASSERT_NE(loadGood(), nullptr) << AF_errorMsg(AF_status());
  // Taken after the first load, so it includes the driver's selectors. The second load must end at
  // the same number, meaning it reuses them instead of making more.
  const int selectors = fsd::live_selectors();
  EXPECT_EQ(AF_linearMem(driver), pc::linear_memory());
  EXPECT_EQ(AF_field(driver, af::kLinearMem), pc::kLinearBase);
  EXPECT_EQ(AF_field(driver, af::kBankedMem), pc::kVideoWindow);
  EXPECT_EQ(AF_bankedMem(driver), pc::video_window());
  EXPECT_NE(AF_ioMem(driver, 0), nullptr);
  EXPECT_EQ(AF_ioMem(driver, 1), nullptr);
  // The BIOS data area through the driver's selector.
  pc::real_memory()[0x449] = 0x5A;
  // The second selector starts at 0x400, so offset 0x49 reaches 0x400 + 0x49 = 0x449, the byte set
  // above. The first starts at 0 and needs the full offset 0x449.
  EXPECT_EQ(PM_getByte(AF_field(driver, af::kSelectors + 4), 0x49), 0x5A);
  EXPECT_EQ(PM_getByte(AF_field(driver, af::kSelectors), 0x449), 0x5A);
  // Copied out before the unload, because the header they are read from belongs to the driver
  // being released.
  uint32_t filled[5];
  for (int i = 0; i < 5; ++i)
    filled[i] = AF_field(driver, af::kSelectors + 4 * static_cast<size_t>(i));
  AF_unloadDriver(driver);
  driver = AF_loadDriver(nullptr);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(fsd::live_selectors(), selectors);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(AF_field(driver, af::kSelectors + 4 * static_cast<size_t>(i)), filled[i]);
  EXPECT_EQ(AF_linearMem(driver), pc::linear_memory());
  // The callbacks into the support library must be filled in on the second load too, not only on
  // the first.
  EXPECT_NE(AF_field(driver, af::kInt86), 0u);
  EXPECT_NE(AF_field(driver, af::kCallRealMode), 0u);
}

TEST_F(Vbeaf, FailingStartIsHardwareNotDetected) {
  struct Case {
    const char* name;
    bool accelerator;
    uint32_t version, linearBase;
  } cases[] = {
      {"2.0, no accelerator: plug and play fails", false, af::kVersion20, pc::kLinearBase},
      {"1.0, no accelerator: the start routine fails", false, af::kVersion10, pc::kLinearBase},
      {"a driver for another card", true, af::kVersion20, 0xD0000000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already installed the accelerator. The first two rows rely on the card being
    // installed anew without it; the last row adds it back.
    pc::install_card(fsd::card_of("accel"));
    if (c.accelerator) pc::install_accelerator();
    af::Description d = af::accelerator();
    d.version = c.version;
    d.linear_base = c.linearBase;
    EXPECT_EQ(loadGood(d), nullptr);
    EXPECT_EQ(AF_status(), afNotDetected);
    EXPECT_STREQ(AF_errorMsg(AF_status()), "Graphics hardware not detected");
  }
  driver = nullptr;
}

TEST_F(Vbeaf, AnAreaThatCannotBeMappedIs6) {
  af::Description d = af::accelerator();
  // The first I/O area stays valid and only the second cannot be mapped, so the load fails after
  // part of the mapping has been done.
  d.io_base[1] = 0x40000000;
  d.io_len[1] = 0x100;
  EXPECT_EQ(loadGood(d), nullptr);
  EXPECT_EQ(AF_status(), afMemMapError);
  EXPECT_STREQ(AF_errorMsg(AF_status()), "Could not map physical memory areas");
  EXPECT_EQ(fsd::refused().size(), 1u);
  // The area mapped before the failure stays and serves the next load.
  driver = loadGood();
  ASSERT_NE(driver, nullptr);
  EXPECT_NE(AF_ioMem(driver, 0), nullptr);
  // Still one: the second load asked for nothing that was refused.
  EXPECT_EQ(fsd::refused().size(), 1u);
  AF_unloadDriver(driver);
  // Already unloaded above, so the pointer is cleared to keep TearDown from unloading it a second
  // time.
  driver = nullptr;
  fsd::reset();
}

TEST_F(Vbeaf, BankFunctionIsTheBodyBetweenPrologueAndEpilogue) {
  ASSERT_NE(loadGood(), nullptr);
  int32_t len = 0;
  void* code = nullptr;
  ASSERT_EQ(AF_getBankFunc32(driver, &len, &code), 1);
  const std::vector<uint8_t> body = af::accelerator().set_bank32;
  // Four bytes of prologue, the body without its last byte, and two bytes of epilogue. A body of
  // 20 bytes would give 4 + 19 + 2 = 25.
  ASSERT_EQ(len, static_cast<int32_t>(4 + body.size() - 1 + 2));
  const auto* b = static_cast<const uint8_t*>(code);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0x53, 0x51, 0x89, 0xC2}));
  EXPECT_EQ(std::vector<uint8_t>(b + 4, b + 4 + body.size() - 1),
            std::vector<uint8_t>(body.begin(), body.end() - 1));
  EXPECT_EQ(std::vector<uint8_t>(b + len - 2, b + len), (std::vector<uint8_t>{0x59, 0x5B}));
  // The support library's virtual buffer takes it as the card's bank routine.
  EXPECT_EQ(VF_init(AF_field(driver, af::kBankedBasePtr),
                    static_cast<int>(AF_field(driver, af::kBankSize)), len, code),
            pc::linear_memory());
  // The virtual buffer was given this driver's bank code, so it is shut down before the driver is
  // unloaded below.
  VF_exit();

  af::Description none = af::accelerator();
  // A driver without bank code still loads; only the request for the function reports 0.
  none.set_bank32.clear();
  AF_unloadDriver(driver);
  ASSERT_NE(loadGood(none), nullptr);
  EXPECT_EQ(AF_getBankFunc32(driver, &len, &code), 0);
}

// What the last recorded entry received.
AF_regs g_seen;
std::vector<int32_t> g_block;
// Takes the place of a driver entry. It saves the registers before changing any, then sets ECX and
// EAX as a successful mode set would return them.
void record(AF_regs& r) {
  g_seen = r;
  g_block.clear();
  // ESI carries either a plain number, such as the height 600, or an address; only values above
  // 0xFFFF are followed. The four values are copied now because a block built by the thunk need
  // not outlive the call.
  if (r.esi > 0xFFFF)
    for (int i = 0; i < 4; ++i) g_block.push_back(reinterpret_cast<const int32_t*>(r.esi)[i]);
  r.ecx = 1234;  // bytes per line going back
  r.eax = 0;
}

TEST_F(Vbeaf, ThunksLoadTheRegistersOfEachEntry) {
  ASSERT_NE(loadGood(), nullptr);
  // Eight 16-bit values are exactly the 16 bytes that record() reads through ESI, so the scan list
  // rows stay inside the array.
  const int16_t scans[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  static char crtc[8];
  const auto P = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
  // Marks rows where the thunk passes a block of its own in ESI. Its address cannot be known here,
  // so the block's contents are compared instead.
  constexpr uintptr_t kAny = ~uintptr_t{0};
  struct Case {
    const char* name;
    const char* slot;
    std::function<void(AF_devCtx*)> call;
    // What the thunk must load, in the order of the columns below. The cursor colour row shows
    // packing: 0x11 and 0x22 share EAX as 0x11 + (0x22 << 8) = 0x2211, and 0x33 goes alone in ECX.
    uintptr_t eax, ecx, edx, esi, edi, ebp;
    std::vector<int32_t> block;  // ESI's first four values, when ESI is a block
  } cases[] = {
      {"plain mode set",
       "SetVideoMode",
       [](AF_devCtx* d) {
         int32_t bpl = 0;
         AF_setVideoMode(d, 0x4101, &bpl, 1);
         EXPECT_EQ(bpl, 1234);
       },
       0x4101,
       0,
       0,
       0,
       0,
       1,
       {}},
      {"virtual mode set",
       "SetVideoMode",
       [](AF_devCtx* d) {
         // The requested line length goes in through ECX as 640 and the same variable comes back
         // as the 1234 that record() leaves there.
         int32_t bpl = 640;
         AF_setVirtualVideoMode(d, 0x6101, 800, 600, &bpl, 2);
         EXPECT_EQ(bpl, 1234);
       },
       0x6101,
       640,
       800,
       600,
       0,
       2,
       {}},
      {"mode set with a CRTC block",
       "SetVideoMode",
       [](AF_devCtx* d) {
         int32_t bpl = 0;
         AF_setVideoModeExt(d, 0x101, &bpl, 3, crtc);
       },
       0x101,
       0,
       0,
       0,
       P(crtc),
       3,
       {}},
      {"virtual mode set with a CRTC block",
       "SetVideoMode",
       [](AF_devCtx* d) {
         int32_t bpl = 0;
         AF_setVirtualVideoModeExt(d, 0x101, 1024, 768, &bpl, 1, crtc);
       },
       0x101,
       0,
       1024,
       768,
       P(crtc),
       1,
       {}},
      {"cursor colour",
       "SetCursorColor",
       [](AF_devCtx* d) { AF_setCursorColor(d, 0x11, 0x22, 0x33); },
       0x2211,
       0x33,
       0,
       0,
       0,
       0,
       {}},
      {"clip rectangle",
       "SetClipRect",
       [](AF_devCtx* d) { AF_setClipRect(d, 5, 6, 317, 198); },
       0,
       0,
       0,
       kAny,
       0,
       0,
       {5, 6, 317, 198}},
      {"scan list",
       "DrawScanList",
       [&](AF_devCtx* d) { AF_drawScanList(d, 9, 20, 2, scans); },
       20,
       2,
       9,
       P(scans),
       0,
       0,
       {}},
      {"pattern scan list",
       "DrawPattScanList",
       [&](AF_devCtx* d) { AF_drawPattScanList(d, 9, 7, 20, 2, scans); },
       20,
       2,
       9,
       P(scans),
       7,
       0,
       {}},
      {"colour pattern scan list",
       "DrawColorPattScanList",
       [&](AF_devCtx* d) { AF_drawColorPattScanList(d, 20, 2, scans); },
       20,
       2,
       0,
       P(scans),
       0,
       0,
       {}},
      {"rectangle: a block of its five values",
       "DrawRect",
       [](AF_devCtx* d) { AF_drawRect(d, 3, 10, 11, 12, 13); },
       0,
       0,
       0,
       kAny,
       0,
       0,
       {3, 10, 11, 12}},
      {"display start",
       "SetDisplayStart",
       [](AF_devCtx* d) { AF_setDisplayStart(d, 8, 16, 1); },
       8,
       16,
       1,
       0,
       0,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t slot = af::slot_of(c.slot);
    // Replaces the routine in this slot of the loaded driver, so the thunk runs in full but no
    // accelerator work is done.
    AF_setEntry_(driver, slot, record);
    // Cleared first, so a thunk that never reaches its entry leaves EBX zero and fails the first
    // check instead of passing on the previous row's values.
    g_seen = AF_regs{};
    c.call(driver);
    EXPECT_EQ(g_seen.ebx, P(driver));
    EXPECT_EQ(g_seen.eax, c.eax);
    EXPECT_EQ(g_seen.ecx, c.ecx);
    EXPECT_EQ(g_seen.edx, c.edx);
    if (c.esi != kAny) {
      EXPECT_EQ(g_seen.esi, c.esi);
    }
    EXPECT_EQ(g_seen.edi, c.edi);
    EXPECT_EQ(g_seen.ebp, c.ebp);
    if (!c.block.empty()) {
      EXPECT_EQ(g_block, c.block);
    }
  }
}

// The file loads although it lacks this entry; the thunk must then return after a message rather
// than jump through an empty slot.
TEST_F(Vbeaf, AnEntryTheDriverLacksRunsNothingAndSaysSo) {
  ASSERT_NE(loadGood(), nullptr);
  testing::internal::CaptureStderr();
  AF_stretchBlt(driver, 0, 0, 4, 4, 0, 0, 8, 8, 0, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "StretchBlt called, which the driver does not have"),
            std::string::npos);
}

TEST_F(Vbeaf, ModeSetsAndTextModeThroughTheInt86Callback) {
  ASSERT_NE(loadGood(), nullptr);
  const int mode = modeOf(640, 480, 16);
  AF_modeInfo info{};
  ASSERT_EQ(AF_getVideoModeInfo(driver, mode, &info), 0);
  EXPECT_EQ(info.XResolution, 640);
  EXPECT_EQ(info.BitsPerPixel, 16);
  // A number outside the driver's mode list gives a nonzero result; success is zero, as with the
  // mode sets below.
  EXPECT_NE(AF_getVideoModeInfo(driver, 0x1FF, &info), 0);
  struct Case {
    const char* name;
    int flags, vx, vy, buffers;
    int32_t bpl;  // asked
    bool ok;
    // Expected results at 2 bytes per pixel. A virtual width of 1024 gives a pitch of 2048 and an
    // end of 1023, while merely asking for 2048-byte lines leaves the end at 639. Three buffers
    // put the offscreen start at 3 * 480 = 1440, but only with 0x2000 among the flags; without it
    // one buffer is made and the start is 480.
    uint32_t pitch, endX, endY, startY;
  } cases[] = {
      {"linear", 0x4000, 0, 0, 1, 0, true, 1280, 639, 479, 480},
      {"banked", 0, 0, 0, 1, 0, true, 1280, 639, 479, 480},
      {"wider lines asked", 0x4000, 0, 0, 1, 2048, true, 2048, 639, 479, 480},
      {"virtual screen", 0x4000, 1024, 1024, 1, 0, true, 2048, 1023, 1023, 1024},
      {"three buffers", 0x6000, 0, 0, 3, 0, true, 1280, 639, 479, 1440},
      {"buffers without the flag: one", 0x4000, 0, 0, 3, 0, true, 1280, 639, 479, 480},
      {"virtual smaller than the mode", 0x4000, 320, 200, 1, 0, false, 0, 0, 0, 0},
      {"more than video memory", 0x6000, 0, 0, 8, 0, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t bpl = c.bpl;
    // A virtual width of 0 selects the plain mode set. Both return 0 on success and write the real
    // pitch back to bpl.
    const int32_t r =
        c.vx ? AF_setVirtualVideoMode(driver, mode | c.flags, c.vx, c.vy, &bpl, c.buffers)
             : AF_setVideoMode(driver, mode | c.flags, &bpl, c.buffers);
    EXPECT_EQ(r == 0, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(static_cast<uint32_t>(bpl), c.pitch);
    EXPECT_EQ(pc::bytes_per_line(), c.pitch);
    EXPECT_EQ(pc::vesa_mode() != 0, true);
    EXPECT_EQ(AF_field(driver, af::kBufferEndX), c.endX);
    EXPECT_EQ(AF_field(driver, af::kBufferEndY), c.endY);
    EXPECT_EQ(AF_field(driver, af::kOffscreenStartY), c.startY);
    EXPECT_EQ(AF_field(driver, af::kOffscreenOffset), c.startY * c.pitch);
    // The last whole line that fits in video memory; the division drops a partial line at the end.
    EXPECT_EQ(AF_field(driver, af::kOffscreenEndY), pc::linear_size() / c.pitch - 1);
    AF_waitTillIdle(driver);
  }
  AF_restoreTextMode(driver);
  EXPECT_EQ(pc::vesa_mode(), 0);
  EXPECT_EQ(pc::video_mode(), 3);
  // The emulator's trace must hold the BIOS mode set with AX = 3, which shows that the driver went
  // through the int 86h callback and did not just reset its own state.
  EXPECT_FALSE(pc::trace_text("int10 ax=0003").empty());
}

TEST_F(Vbeaf, BankedOnlyDriver) {
  af::Description d = af::accelerator();
  // With base and size both zero the driver declares no linear memory. The loader accepts that and
  // leaves the pointer and the header field empty.
  d.linear_base = d.linear_size_kb = 0;
  ASSERT_NE(loadGood(d), nullptr) << AF_errorMsg(AF_status());
  EXPECT_EQ(AF_linearMem(driver), nullptr);
  EXPECT_EQ(AF_field(driver, af::kLinearMem), 0u);
  int32_t bpl = 0;
  // The 0x4000 flag asks for linear memory, which this driver lacks, so the set fails; the same
  // mode without the flag works through the bank window.
  EXPECT_NE(AF_setVideoMode(driver, modeOf(640, 480, 8) | 0x4000, &bpl, 1), 0);
  ASSERT_EQ(AF_setVideoMode(driver, modeOf(640, 480, 8), &bpl, 1), 0);
  AF_waitTillIdle(driver);
  AF_setBank(driver, 3);
  EXPECT_EQ(pc::window_position(0), 3);
}

TEST_F(Vbeaf, BuffersDisplayStartPaletteAndGamma) {
  ASSERT_NE(loadGood(), nullptr);
  int32_t bpl = 0;
  ASSERT_EQ(AF_setVideoMode(driver, modeOf(320, 200, 8) | 0x6000, &bpl, 2), 0);
  AF_waitTillIdle(driver);
  AF_setActiveBuffer(driver, 1);
  // At 8 bits per pixel the second buffer starts one full screen in, at 320 * 200 = 64000 bytes.
  EXPECT_EQ(AF_field(driver, af::kOriginOffset), 320u * 200u);
  AF_setVisibleBuffer(driver, 1, 0);
  EXPECT_EQ(pc::display_start(), 320u * 200u);
  AF_setActiveBuffer(driver, 2);  // no such buffer
  EXPECT_EQ(AF_field(driver, af::kOriginOffset), 320u * 200u);
  AF_setVisibleBuffer(driver, 0, 1);
  AF_setDisplayStart(driver, 4, 2, 0);
  EXPECT_EQ(pc::display_start(), 2u * 320u + 4u);

  const uint8_t pal[2][4] = {{0x10, 0x20, 0xF0, 0}, {1, 2, 3, 0}};  // blue, green, red
  // Two colours from index 7 on: the first row goes to DAC entry 7 and the second to entry 8,
  // whose red is therefore 3. An 8-bit DAC keeps 0xF0 whole.
  AF_setPaletteData(driver, pal, 2, 7, 0);
  EXPECT_EQ(pc::dac_width(), 8);
  EXPECT_EQ(pc::dac(7).r, 0xF0);
  EXPECT_EQ(pc::dac(7).g, 0x20);
  EXPECT_EQ(pc::dac(7).b, 0x10);
  EXPECT_EQ(pc::dac(8).r, 3);

  ASSERT_EQ(AF_setVideoMode(driver, modeOf(320, 200, 32) | 0x4000, &bpl, 1), 0);
  AF_waitTillIdle(driver);
  // Four bytes are one pixel at this depth. It is written only after the wait, since the mode set
  // leaves the accelerator busy.
  std::memset(pc::linear_memory(), 0x80, 4);
  EXPECT_EQ(picture()[0], 0x808080u);
  uint8_t gamma[256][4];
  // A falling ramp, so the effect shows without touching video memory again: 0x80 becomes 255 -
  // 128 = 127, or 0x7F, in each channel.
  for (int i = 0; i < 256; ++i)
    gamma[i][0] = gamma[i][1] = gamma[i][2] = static_cast<uint8_t>(255 - i), gamma[i][3] = 0;
  AF_setGammaCorrectData(driver, gamma, 256, 0);
  EXPECT_EQ(picture()[0], 0x7F7F7Fu);
  EXPECT_EQ(pc::accelerator_gamma(0, 0), 255);
}

TEST_F(Vbeaf, HardwareCursorIsDrawnIntoThePicture) {
  ASSERT_NE(loadGood(), nullptr);
  int32_t bpl = 0;
  ASSERT_EQ(AF_setVideoMode(driver, modeOf(320, 200, 16) | 0x4000, &bpl, 1), 0);
  AF_waitTillIdle(driver);
  AF_cursor shape{};
  // A set AND bit keeps the screen and a clear one gives the cursor colour where the XOR bit is
  // set, so all ones makes every row transparent before row 0 is changed.
  for (int row = 0; row < 32; ++row) shape.andMask[row] = 0xFFFFFFFFu;
  shape.andMask[0] = 0x3FFFFFFFu;  // row 0: two pixels of the colour, then one inverted
  shape.xorMask[0] = 0xE0000000u;
  // The hot spot is one pixel in, so a position of 11 puts the shape's left edge at column 10,
  // where the checks below begin.
  shape.hotx = 1;
  AF_setCursor(driver, &shape);
  AF_setCursorPos(driver, 11, 5);
  AF_setCursorColor(driver, 0xF8, 0xFC, 0x00);
  EXPECT_EQ(picture()[5 * 320 + 10], 0u);  // hidden
  AF_showCursor(driver, 1);
  const std::vector<uint32_t> p = picture();
  EXPECT_EQ(p[5 * 320 + 10], 0xF8FC00u);
  EXPECT_EQ(p[5 * 320 + 11], 0xF8FC00u);
  EXPECT_EQ(p[5 * 320 + 12], 0xFFFFFFu);  // black inverted
  EXPECT_EQ(p[5 * 320 + 13], 0u);
  EXPECT_EQ(pc::accelerator_cursor().x, 11);
}

TEST_F(Vbeaf, BusyAcceleratorReportsAVideoMemoryTouchUntilIdle) {
  ASSERT_NE(loadGood(), nullptr);
  vz::platform::guard::set_checking(true);
  vz::platform::guard::clear_violations();
  int32_t bpl = 0;
  ASSERT_EQ(AF_setVideoMode(driver, modeOf(640, 480, 8) | 0x4000, &bpl, 1), 0);
  EXPECT_TRUE(pc::accelerator_busy());
  // Volatile, so the compiler must perform each write below even though nothing reads the bytes
  // back.
  auto* vram = static_cast<volatile uint8_t*>(AF_linearMem(driver));
  vram[100] = 1;
  EXPECT_EQ(vz::platform::guard::violations(), 1u);
  EXPECT_NE(vz::platform::guard::violation_report().find("accelerator is busy"), std::string::npos);
  vz::platform::guard::clear_violations();
  // Two ways to a permitted write follow: waiting until idle, and bracketing the write with enable
  // and disable. Neither may raise a violation.
  pc::accelerator_work();
  AF_waitTillIdle(driver);
  vram[200] = 2;
  pc::accelerator_work();
  AF_enableDirectAccess(driver);
  vram[300] = 3;
  AF_disableDirectAccess(driver);
  EXPECT_EQ(vz::platform::guard::violations(), 0u) << vz::platform::guard::violation_report();
  // This fixture's TearDown does not touch the guard, so the test turns checking off itself.
  vz::platform::guard::set_checking(false);
}

TEST_F(Vbeaf, StateOemPowerAndDisplayData) {
  ASSERT_NE(loadGood(), nullptr);
  const int32_t size = AF_getStateBufferSize(driver);
  ASSERT_GT(size, 0);
  ASSERT_LT(size, 1 << 16);
  // The bounds checked above keep the size within 1 to 65535, so the cast to 16 bits loses
  // nothing.
  std::vector<uint8_t> saved(static_cast<uint16_t>(size));
  AF_showCursor(driver, 0);
  AF_setCursorPos(driver, 3, 4);
  AF_saveHardwareState(driver, saved.data());
  // Moved away after the save, so only a real restore can bring back 3 and 4.
  AF_setCursorPos(driver, 50, 60);
  AF_restoreHardwareState(driver, saved.data());
  EXPECT_EQ(pc::accelerator_cursor().x, 3);
  EXPECT_EQ(pc::accelerator_cursor().y, 4);

  AF_regs r{};
  AF_OEMExt(driver, &r);
  EXPECT_EQ(r.eax, 0x565A0100u);

  int32_t states = 0;
  EXPECT_EQ(AF_PMdetect(driver, &states), 0x10);
  EXPECT_EQ(states, 0x07);
  AF_PMsetState(driver, 2);
  EXPECT_EQ(AF_PMgetState(driver), 2);
  EXPECT_EQ(pc::accelerator_power_state(), 2);

  int32_t time = 0, caps = 0;
  EXPECT_EQ(AF_DDCdetect(driver, &time, &caps), 1);
  EXPECT_EQ(caps, 3);
  EXPECT_EQ(time, 1);
  uint8_t edid[128] = {};
  ASSERT_EQ(AF_DDCreadEDID(driver, edid, 0), 1);
  // Every EDID block starts with this fixed 8-byte header. It begins with a zero byte, hence a
  // compare by length and not as a string.
  EXPECT_EQ(std::memcmp(edid, "\0\xFF\xFF\xFF\xFF\xFF\xFF\0", 8), 0);
  unsigned sum = 0;
  for (uint8_t b : edid) sum += b;
  // An EDID block ends in a checksum byte chosen so that all 128 bytes add up to a multiple of
  // 256.
  EXPECT_EQ(sum % 256, 0u);
  // The display offers one block only, so asking for the next one reports 0.
  EXPECT_EQ(AF_DDCreadEDID(driver, edid, 1), 0);
  EXPECT_EQ(AF_DDCreadVDIF(driver, edid, 0), 0);
}

}  // namespace

namespace {

// The "accel" profile as the program starts it: the card with the accelerator, and drive C: the
// data set's "pc" folder, where the generated driver file loads.
TEST_F(Vbeaf, TheAccelProfileLoadsTheGeneratedDriverFromTheDataSet) {
  const char* data = std::getenv("VZ_DATA");
  ASSERT_NE(data, nullptr);
  fsd::set_data_directory(data);
  setenv("VZ_PC_DISPLAY", "accel", 1);
  // Moves the drive root from the temporary folder of SetUp to the data set's folder, so the load
  // below finds the generated file and not one written by a test.
  ASSERT_TRUE(fsd::install_for_profile());
  unsetenv("VZ_PC_DISPLAY");
  EXPECT_TRUE(pc::have_accelerator());
  EXPECT_EQ(vz::fs::drive_root(), std::string(data) + "/pc");
  driver = AF_loadDriver(".");
  ASSERT_NE(driver, nullptr) << AF_errorMsg(AF_status());
  EXPECT_EQ(AF_field(driver, af::kVersion), af::kVersion20);
  // Checks both directions: a slot is filled exactly when a built-in exists for its name, so a
  // data file that lags behind the built-ins fails here by slot name.
  for (size_t slot = 0; slot < af::kSlotCount; ++slot)
    EXPECT_EQ(AF_hasEntry(driver, slot), af::builtin(af::kSlotNames[slot])) << af::kSlotNames[slot];
  // The data directory is not reset by this fixture's TearDown, so it is cleared here for the
  // tests that follow.
  fsd::set_data_directory("");
}

}  // namespace
