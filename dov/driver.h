// Driver records, the 28-row driver table, mode numbers and the available-mode list.
#pragma once

#include "dov/dc.h"

inline constexpr int DOV_NUM_DRIVER_ROWS = 28;
inline constexpr int DOV_NUM_MODES = 87;  // 0-85 full screen, 86 windowed
inline constexpr int DOV_WINDOWED_MODE = 86;
inline constexpr int DOV_AUTO_DETECT = 255;  // forceDriver value of automatic detection
inline constexpr uint8_t DOV_NO_DRIVER_ROW = 255;

// Rows of the driver table.
enum DOV_driverRow : int {
  DOV_ROW_PACK1 = 0,
  DOV_ROW_PACK4,
  DOV_ROW_PACK8,
  DOV_ROW_PACK16,
  DOV_ROW_PACK24,
  DOV_ROW_PACK32,
  DOV_ROW_VGA4,
  DOV_ROW_VGAX,
  DOV_ROW_VGA8,
  DOV_ROW_SVGA4,
  DOV_ROW_SVGA8,
  DOV_ROW_SVGA16,
  DOV_ROW_SVGA24,
  DOV_ROW_SVGA32,
  DOV_ROW_DDRAW8,
  DOV_ROW_DDRAW16,
  DOV_ROW_DDRAW24,
  DOV_ROW_DDRAW32,
  DOV_ROW_LINEAR8,
  DOV_ROW_LINEAR16,
  DOV_ROW_LINEAR24,
  DOV_ROW_LINEAR32,
  DOV_ROW_ACCEL8,
  DOV_ROW_ACCEL16,
  DOV_ROW_ACCEL24,
  DOV_ROW_ACCEL32,
  DOV_ROW_3DFX,
  DOV_ROW_OPENGL,
  // Not a table row: the windowed driver's module, for its shared state.
  DOV_MODULE_WINDC,
  DOV_NUM_DRIVER_MODULES,
};

// Driver ids (detection classes).
enum DOV_driverId : int {
  DOV_grNONE = 0,
  DOV_grVGA = 1,
  DOV_grVESA = 2,
  DOV_grSVGA = 3,
  DOV_grACCEL = 4,
  DOV_grDDRAW = 5,
  DOV_grDDRAWACCEL = 6,
  DOV_grDDRAW3D = 7,
};

// One entry of the available-mode list.
struct modeEntry_t {
  uint8_t driverRow;  // DOV_NO_DRIVER_ROW when unavailable
  uint8_t pages;
};

// detect(tableRow, forceDriver, driver, mode, availableModes): nonzero when the driver found its
// hardware and entered its modes.
using DOV_detect_t = int (*)(int tableRow, int forceDriver, int* driver, int* mode,
                             modeEntry_t* availableModes);
// initDriver(dc, driverId, modeId, hwnd, virtualX, virtualY, numBuffers): nonzero on success.
using DOV_initDriver_t = int (*)(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX,
                                 int virtualY, int numBuffers);

inline constexpr char DOV_DRIVER_SIGNATURE[] = "ZovuVezod Driver:";

struct driverRecord_t {
  char signature[18];  // DOV_DRIVER_SIGNATURE, NUL-terminated
  char name[13];       // driver file name, e.g. "PACK16.DRV"
  char version[95];    // free text
  uint8_t major;       // must be 2
  uint8_t minor;       // must be 0
  uint8_t driverId;
  DOV_detect_t detect;  // null for drivers that are never detected
  DOV_initDriver_t initDriver;
};

struct driverTableRow_t {
  char name[13];
  uint32_t registered;
  const driverRecord_t* record;
};

// Fixed row names of the driver table.
extern const char* const DOV_driverRowNames[DOV_NUM_DRIVER_ROWS];

// Builds a record for a driver of this library (signature and version filled in).
constexpr driverRecord_t DOV_makeDriverRecord(const char* name, const char* version,
                                              uint8_t driverId, DOV_detect_t detect,
                                              DOV_initDriver_t init) {
  driverRecord_t r{};
  for (int i = 0; i < 17; ++i) r.signature[i] = DOV_DRIVER_SIGNATURE[i];
  for (int i = 0; i < 12 && name[i]; ++i) r.name[i] = name[i];
  for (int i = 0; i < 94 && version[i]; ++i) r.version[i] = version[i];
  r.major = 2;
  r.minor = 0;
  r.driverId = driverId;
  r.detect = detect;
  r.initDriver = init;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Registration and detection.

int DOV_result();
const char* DOV_errorMsg(int code);
[[noreturn]] void DOV_scratchTooSmall_();
// Working storage of at least `bytes` bytes for the lifetime of the object. The outermost user
// gets the scratch buffer __DOV_buf, grown on entry when too small (nobody holds it then); a
// user nested inside another (a stretch's row writer converting through translateImage, a
// glyph turned while a caller's table is live) gets a block of its own, so the buffer is never
// moved or overwritten under a holder. When memory runs out the library stops with its
// scratch-too-small error rather than overrun anything.
// A holder made empty takes its storage later through hold(): a scan-list builder fills the
// caller's holder, which keeps the list in place for as long as the caller draws it.
class DOV_ScratchUse {
 public:
  DOV_ScratchUse() = default;
  explicit DOV_ScratchUse(size_t bytes) { hold(bytes); }
  ~DOV_ScratchUse();
  DOV_ScratchUse(const DOV_ScratchUse&) = delete;
  DOV_ScratchUse& operator=(const DOV_ScratchUse&) = delete;
  // Takes the storage; once per holder.
  uint8_t* hold(size_t bytes);
  uint8_t* data() const { return data_; }

 private:
  uint8_t* data_ = nullptr;
  bool own_ = false;
  bool held_ = false;
};

int DOV_registerDriver(const char* name, const driverRecord_t* record);
void DOV_unregisterAllDrivers();

// The registration sequences over a table of records indexed by driver row (null: not
// present). The drivers layer supplies the library's own table (DOV_registerAll...).
int DOV_registerAllDispDriversFrom_(const driverRecord_t* const* records, bool useFsDirect,
                                    bool useDirectDraw, bool useVGA, bool useLinear, bool useAccel);
int DOV_registerAllMemDriversFrom_(const driverRecord_t* const* records);

// Provided by the drivers layer (target vz_dov).
int DOV_registerAllDispDriversExt(bool useFsDirect, bool useDirectDraw, bool useVGA, bool useLinear,
                                  bool useAccel);
int DOV_registerAllDispDrivers(bool useLinear, bool useDirectDraw, bool useFsDirect);
int DOV_registerAllMemDrivers();

void DOV_detectGraph(int* driver, int* mode);
const uint8_t* DOV_availableModes();
int DOV_availablePages(int mode);
const char* DOV_modeName(int mode);
const char* DOV_modeDriverName(int mode);
const char* DOV_driverName(int driver);

// Enters a mode into the available-mode list (for drivers' detect entries).
void DOV_useMode_(modeEntry_t* availableModes, int mode, int tableRow, int pages);
