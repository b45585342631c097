// Result codes, the driver table and registration, mode detection and the name look-ups.
#include "dov/driver.h"

#include <cstdio>
#include <cstring>

#include "dov/dov.h"
#include "dov/internal.h"

// Indexed by DOV_driverRow, so the order has to follow that enum; registerRow looks a row up here
// to get the name it registers under.
const char* const DOV_driverRowNames[DOV_NUM_DRIVER_ROWS] = {
    "PACK1.DRV",   "PACK4.DRV",    "PACK8.DRV",    "PACK16.DRV",   "PACK24.DRV",  "PACK32.DRV",
    "VGA4.DRV",    "VGAX.DRV",     "VGA8.DRV",     "SVGA4.DRV",    "SVGA8.DRV",   "SVGA16.DRV",
    "SVGA24.DRV",  "SVGA32.DRV",   "DDRAW8.DRV",   "DDRAW16.DRV",  "DDRAW24.DRV", "DDRAW32.DRV",
    "LINEAR8.DRV", "LINEAR16.DRV", "LINEAR24.DRV", "LINEAR32.DRV", "ACCEL8.DRV",  "ACCEL16.DRV",
    "ACCEL24.DRV", "ACCEL32.DRV",  "3DFX.DRV",     "OPENGL.DRV",
};

namespace {

// Indexed by the negated result code: code -2 is entry 2, the hardware message.
const char* const kErrorMessages[] = {
    "No error",
    "Graphics driver has not been installed",
    "Graphics hardware not detected",
    "Couldn't find graphics driver",
    "Graphics driver file corrupted",
    "Not enough memory to load graphics driver",
    "Invalid mode for selected driver",
    "Invalid driver number",
    "General graphics error",
    "Invalid graphics driver name",
    "Not enough memory to perform operation",
    "Selected video mode not supported",
    "Invalid font data",
    "Font file corrupted",
    "Couldn't find font file",
    "Incorrect version for driver file",
    "Invalid device type for operation",
    "Invalid device context",
    "Invalid cursor file",
    "Cursor file was not found",
    "Invalid icon file",
    "Icon file was not found",
    "Invalid bitmap file",
    "Bitmap file was not found",
    "Invalid error number",
    "Zbuffer allocation is too large",
    "Only Windows 2.x font files supported",
    "DOV_endRegion() was not called",
    "Double buffering is not available",
    "OffscreenDC's require hardware bitBlt support",
    "No available Offscreen display memory",
    "Invalid pixel format for memory DC",
};
// Codes run from 0 down to grLastError, which makes 1 - grLastError texts. A code added without
// its message stops the build instead of letting DOV_errorMsg read past the table.
static_assert(sizeof kErrorMessages / sizeof kErrorMessages[0] == 1 - grLastError);

// Text for a code outside the table: the table's own message for that case.
const char kUnknownError[] = "Invalid error number";

const char kInvalidMode[] = "Invalid graphics mode";
const char kWindowedMode[] = "Windowed mode";
const char kUserDriver[] = "User graphics driver";

// Indexed by driver id, DOV_grNONE (0) to DOV_grDDRAW3D (7).
const char* const kDriverNames[] = {
    "NONE",
    "VGA",
    "VESA VBE SuperVGA",
    "Unaccelerated SuperVGA",
    "Accelerated SuperVGA",
    "Unaccelerated DirectDraw",
    "Accelerated DirectDraw",
    "3D Accelerated DirectDraw",
};

// Indexed directly by mode number, 0 to 10.
const char* const kModeNamesLow[] = {
    "320 x 200 VGA 16 color",   "640 x 200 VGA 16 color",   "640 x 350 VGA 16 color",
    "640 x 400 VGA 16 color",   "640 x 480 VGA 16 color",   "800 x 600 SVGA 16 color",
    "320 x 200 VGAX 256 color", "320 x 240 VGAX 256 color", "320 x 400 VGAX 256 color",
    "320 x 480 VGAX 256 color", "320 x 200 VGA 256 color",
};

// The order fixes the mode numbers: a mode is 11 + 15 * depth + resolution, with the depth taken
// from kDepthNames.
const char* const kResolutions[15] = {
    "320 x 200",  "320 x 240",  "320 x 400",  "320 x 480",   "400 x 300",
    "512 x 384",  "640 x 350",  "640 x 400",  "640 x 480",   "800 x 600",
    "1024 x 768", "1152 x 864", "1280 x 960", "1280 x 1024", "1600 x 1200",
};
const char* const kDepthNames[5] = {"256", "32k", "64k", "16m", "4G"};

// Names of modes 11-85, built once: "<resolution> SVGA <depth> color".
struct ModeNames {
  // Five depths of fifteen resolutions. The longest text, such as "1600 x 1200 SVGA 256 color",
  // has 26 characters and fits the 40 with its NUL.
  char names[75][40];
  ModeNames() {
    for (int g = 0; g < 5; ++g)
      for (int r = 0; r < 15; ++r)
        std::snprintf(names[g * 15 + r], sizeof names[0], "%s SVGA %s color", kResolutions[r],
                      kDepthNames[g]);
  }
};

// The names are built on the first call and then stay in place, so pointers into them can be
// handed out by DOV_modeName.
const ModeNames& svgaModeNames() {
  static const ModeNames names;
  return names;
}

}  // namespace

// Reading clears the code: a second call in a row gives grOK, so a caller that needs the value
// twice has to keep it.
int DOV_result() {
  int r = __DOV_result;
  __DOV_result = grOK;
  return r;
}

const char* DOV_errorMsg(int code) {
  if (code > 0 || code < grLastError) return kUnknownError;
  return kErrorMessages[-code];
}

void DOV_scratchTooSmall_() {
  DOV_fatalError("Scratch buffer too small for rendering operation!\n");
}

// Puts a record into the row of the same name. The result starts as grInvalidName, which is what a
// null or unmatched name leaves behind; a failed check leaves the row as it was, including an
// earlier registration.
int DOV_registerDriver(const char* name, const driverRecord_t* record) {
  __DOV_result = grInvalidName;
  if (!name) return grInvalidName;
  for (auto& row : __DOV_driverTable) {
    if (std::strcmp(name, row.name) != 0) continue;
    __DOV_result = grOK;
    // A driver that is not part of this build cannot be registered.
    if (!record) return __DOV_result = grFileNotFound;
    // Both lengths take in the terminating NUL, so a name that merely begins like the row's does
    // not pass.
    if (std::strncmp(record->signature, DOV_DRIVER_SIGNATURE, sizeof record->signature) != 0 ||
        std::strncmp(record->name, row.name, sizeof record->name) != 0) {
      return __DOV_result = grInvalidDriver;
    }
    if (record->major != 2 || record->minor != 0) return __DOV_result = grInvalidVersion;
    // The row keeps the pointer, so the record has to outlive its registration.
    row.record = record;
    row.registered = 1;
    return grOK;
  }
  return grInvalidName;
}

// The row names stay, since DOV_registerDriver finds its row by them.
void DOV_unregisterAllDrivers() {
  for (auto& row : __DOV_driverTable) {
    row.registered = 0;
    row.record = nullptr;
  }
}

namespace {
int registerRow(const driverRecord_t* const* records, int row) {
  return DOV_registerDriver(DOV_driverRowNames[row], records[row]);
}
}  // namespace

// The LINEAR rows need useFsDirect, useVGA and useLinear together, and the ACCEL rows need
// useAccel on top of those. The code returned is that of the last row registered, or grOK when the
// flags choose none.
int DOV_registerAllDispDriversFrom_(const driverRecord_t* const* records, bool useFsDirect,
                                    bool useDirectDraw, bool useVGA, bool useLinear,
                                    bool useAccel) {
  int r = grOK;
  if (useFsDirect) {
    r = registerRow(records, DOV_ROW_VGA8);
    r = registerRow(records, DOV_ROW_VGAX);
    if (useVGA && useLinear) {
      for (int row = DOV_ROW_LINEAR8; row <= DOV_ROW_LINEAR32; ++row) r = registerRow(records, row);
      if (useAccel) {
        for (int row = DOV_ROW_ACCEL8; row <= DOV_ROW_ACCEL32; ++row) r = registerRow(records, row);
      }
    }
  }
  if (useDirectDraw) {
    for (int row = DOV_ROW_DDRAW8; row <= DOV_ROW_DDRAW32; ++row) r = registerRow(records, row);
  }
  return r;
}

int DOV_registerAllMemDriversFrom_(const driverRecord_t* const* records) {
  int r = grOK;
  for (int row = DOV_ROW_PACK1; row <= DOV_ROW_PACK32; ++row) r = registerRow(records, row);
  return r;
}

// A mode out of range is ignored. A second entry for the same mode replaces the first, so with
// detection running in row order the highest row that offers a mode gets it.
void DOV_useMode_(modeEntry_t* availableModes, int mode, int tableRow, int pages) {
  if (mode < 0 || mode >= DOV_NUM_MODES) return;
  availableModes[mode].driverRow = static_cast<uint8_t>(tableRow);
  availableModes[mode].pages = static_cast<uint8_t>(pages);
}

// Rebuilds the available-mode list by asking each registered driver in row order. On entry -1 in
// *driver means automatic detection; it is read into forceDriver first because the detect entries
// write their findings through the same pointer.
void DOV_detectGraph(int* driver, int* mode) {
  for (auto& m : __DOV_availableModes) m = {DOV_NO_DRIVER_ROW, 0};
  __DOV_modeTable[0] = 0xFF;
  int forceDriver = *driver == -1 ? DOV_AUTO_DETECT : *driver;
  int suggested = -1;
  bool found = false;
  for (int row = 0; row < DOV_NUM_DRIVER_ROWS; ++row) {
    const driverTableRow_t& r = __DOV_driverTable[row];
    if (!r.registered || !r.record || !r.record->detect) continue;
    // The loop goes on after a success, because each driver adds its own modes to the list.
    if (r.record->detect(row, forceDriver, driver, &suggested, __DOV_availableModes)) found = true;
  }
  // Nothing found: *mode is left alone and the mode table stays empty, its end mark having been
  // written at the start.
  if (!found) {
    *driver = 0;
    return;
  }
  // The usable modes in ascending order, closed by 0xFF, which no mode number reaches. With all 87
  // modes present the table takes 88 bytes.
  int n = 0;
  for (int m = 0; m < DOV_NUM_MODES; ++m)
    if (__DOV_availableModes[m].driverRow != DOV_NO_DRIVER_ROW)
      __DOV_modeTable[n++] = static_cast<uint8_t>(m);
  __DOV_modeTable[n] = 0xFF;
  // A mode the caller asked for is kept; -1 takes the drivers' suggestion, which is still -1 if
  // none made one.
  if (*mode == -1) *mode = suggested;
}

const uint8_t* DOV_availableModes() { return __DOV_modeTable; }

// After detection a mode without a driver has 0 pages; -1 is for numbers outside the list.
int DOV_availablePages(int mode) {
  if (mode < 0 || mode >= DOV_NUM_MODES) return -1;
  return __DOV_availableModes[mode].pages;
}

// Mode 34, for example, is entry 23 of the built names: depth 1 and resolution 8, "640 x 480 SVGA
// 32k color".
const char* DOV_modeName(int mode) {
  if (mode < 0 || mode > DOV_WINDOWED_MODE) return kInvalidMode;
  if (mode == DOV_WINDOWED_MODE) return kWindowedMode;
  if (mode <= 10) return kModeNamesLow[mode];
  return svgaModeNames().names[mode - 11];
}

const char* DOV_modeDriverName(int mode) {
  if (mode < 0 || mode >= DOV_NUM_MODES) return kInvalidMode;
  uint8_t row = __DOV_availableModes[mode].driverRow;
  // Also catches DOV_NO_DRIVER_ROW, which is 255.
  if (row >= DOV_NUM_DRIVER_ROWS) return kInvalidMode;
  return __DOV_driverTable[row].name;
}

const char* DOV_driverName(int driver) {
  if (driver < 0 || driver > 7) return kUserDriver;
  return kDriverNames[driver];
}

// Contexts of one driver module share a block, allocated zeroed for the first of them and counted
// from then on. On failure dc->v is not touched and the result is grNoMem.
bool DOV_attachDriverState_(DOVDC* dc, int module) {
  dispBlock_t*& g = DOV_state.g_state[module];
  if (!g) g = static_cast<dispBlock_t*>(DOV_calloc(1, sizeof(dispBlock_t)));
  if (!g) {
    __DOV_result = grNoMem;
    return false;
  }
  dc->v = g;
  ++g->refCount;
  return true;
}

// Needs a context that DOV_attachDriverState_ served. The last release frees the block and empties
// the slot, so the next attach starts from a zeroed one; dc->v itself is not cleared and must not
// be used afterwards.
void DOV_releaseDriverState_(DOVDC* dc, int module) {
  dispBlock_t*& g = DOV_state.g_state[module];
  if (--dc->v->refCount == 0) {
    if (dc->v != g) DOV_fatalError("Internal error: dc->v != g_state!\n");
    DOV_free(g);
    g = nullptr;
  }
}
