// Test fixture of the graphics library: a fresh library state per test, fatal errors turned
// into exceptions, and a recording test driver.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dov/dov.h"

namespace dovtest {

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline std::string& lastBoxText() {
  static std::string text;
  return text;
}

inline void captureBox(const char* text, const char* title) {
  lastBoxText() = std::string(title) + "|" + text;
}

inline void throwOnTerminate(int status) {
  throw FatalError(lastBoxText() + "|" + std::to_string(status));
}

// Installs the test seams on a fresh state.
inline void freshLibrary() {
  DOV_resetState();
  lastBoxText().clear();
  DOV_state.seams.messageBox = captureBox;
  DOV_state.seams.terminate = throwOnTerminate;
}

// A driver that records what the library asks of it. It behaves as a memory driver (or a
// display driver when `deviceType` is 0) of a fixed 16-bit format, keeping its shared block in
// the library state under its table row.
struct Recorder {
  std::vector<std::string> calls;
  int deviceType = DOV_MEMORY_DC;
  bool refuse = false;
  int refuseCode = 0;  // code the driver reports itself when refusing, 0 for none
  int row = DOV_ROW_PACK16;
  int offscreen = 0;  // 0 none, 1 offered and succeeds, 2 offered and fails
};

inline Recorder& rec() {
  static Recorder r;
  return r;
}

inline void recDestroy(DOVDC* dc) {
  rec().calls.push_back("destroy");
  dispBlock_t*& g = DOV_state.g_state[rec().row];
  if (--dc->v->refCount == 0) {
    if (dc->v != g) DOV_fatalError("Internal error: dc->v != g_state!\n");
    DOV_free(g);
    g = nullptr;
  }
}

inline void recRestoreTextMode(DOVDC*) { rec().calls.push_back("restoreTextMode"); }
inline int recMakeOffscreen(DOVDC* dc) {
  rec().calls.push_back("makeOffscreenDC");
  dc->deviceType = DOV_OFFSCREEN_DC;
  return rec().offscreen == 1;
}

inline void recFillRect(int l, int t, int r, int b) {
  rec().calls.push_back("fillRect " + std::to_string(l) + "," + std::to_string(t) + "," +
                        std::to_string(r) + "," + std::to_string(b) +
                        " c=" + std::to_string(__DOV_dc.intColor));
}

inline int recInit(DOVDC* dc, int driverId, int modeId, void*, int, int, int) {
  Recorder& r = rec();
  r.calls.push_back("init " + std::to_string(driverId) + " " + std::to_string(modeId));
  dc->deviceType = r.deviceType;
  if (r.refuse) {
    if (r.refuseCode) __DOV_result = r.refuseCode;
    return 0;
  }
  dispBlock_t*& g = DOV_state.g_state[r.row];
  if (!g) g = static_cast<dispBlock_t*>(DOV_calloc(1, sizeof(dispBlock_t)));
  if (!g) {
    __DOV_result = grNoMem;
    return 0;
  }
  dc->v = g;
  ++g->refCount;
  g->destroy = recDestroy;
  g->driverId = driverId;
  g->modeId = modeId;
  dc->deviceType = r.deviceType;
  if (r.deviceType == DOV_DISPLAY_DC) {
    dc->mi.xRes = 319;
    dc->mi.yRes = 239;
    dc->mi.bitsPerPixel = 16;
    g->restoreTextMode = recRestoreTextMode;
    if (r.offscreen) g->makeOffscreenDC = recMakeOffscreen;
  }
  dc->mi.maxColor = 0xFFFF;
  dc->mi.bytesPerLine = (dc->mi.xRes + 1) * 2;
  DRV_useDefaultAttributeSlots(dc);
  DOV_setFillRectVecs_(dc, recFillRect);
  return 1;
}

inline const driverRecord_t& recRecord(const char* name) {
  static driverRecord_t records[DOV_NUM_DRIVER_ROWS];
  for (int i = 0; i < DOV_NUM_DRIVER_ROWS; ++i) {
    if (std::string(DOV_driverRowNames[i]) == name) {
      records[i] = DOV_makeDriverRecord(name, "test driver", 0, nullptr, recInit);
      return records[i];
    }
  }
  throw std::logic_error("no such row");
}

class Lib : public ::testing::Test {
 protected:
  void SetUp() override {
    freshLibrary();
    rec() = Recorder{};
  }
  void TearDown() override { DOV_resetState(); }
};

}  // namespace dovtest
