/*
 * Holds the one DOV_state object behind the library's globals, gives it its start values and
 * returns it to them on request. A static object fills it through setDefaults, which takes its
 * function table from DOV_defaultSeams: mostly calls that do nothing, plus plain versions of the
 * message box, clock and bitmap memory. DOV_resetState shuts the library down through those
 * defaults, runs the registered hooks, then clears the object and fills it again.
 */
#include "dov/state.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "dov/dov.h"
#include "dov/emulate/lines.h"
#include "dov/translate.h"

DOVState DOV_state{};

namespace {

void quietMessageBox(const char* text, const char* title) {
  std::fprintf(stderr, "%s\n%s", title, text);
  size_t n = std::strlen(text);
  if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
}

void exitProcess(int status) { std::exit(status); }
void yieldThread() { std::this_thread::yield(); }
void none() {}
void noneDC(DOVDC*) {}
void noneXY(int, int) {}
void noneInt(int) {}
void noneMask(unsigned) {}
int windowSystemPresent() { return 1; }
void noColorTable(DOVDC*, int, int, const palette_t*) {}
void deepDesktop(palette_t*) {}

// Memory contexts get plain memory until the window system provides bitmap sections; the
// allocation is kept in the context's bitmap word so that only owned surfaces are freed.
int plainAllocateDIB(DOVDC* dc, const dibHeader_t* info) {
  // At least one byte is requested, so an empty bitmap still gets a real pointer and null means
  // failure.
  size_t bytes = info->sizeImage > 0 ? static_cast<size_t>(info->sizeImage) : 1;
  void* p = DOV_calloc(1, bytes);
  if (!p) {
    __DOV_result = grNoMem;
    return 0;
  }
  dc->surface = p;
  dc->hwnd = p;
  return 1;
}

void plainFreeDIB(DOVDC* dc) {
  if (dc->hwnd) {
    DOV_free(dc->hwnd);
    // A surface that was pointed elsewhere since the allocation is not ours and stays set.
    if (dc->surface == dc->hwnd) dc->surface = nullptr;
    dc->hwnd = nullptr;
  }
}

uint32_t steadyTicks() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; callers should
  // compare differences, as DOV_delay does.
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool noServices(uint32_t*, uint32_t*) { return false; }

}  // namespace

DOV_seams_t DOV_defaultSeams() {
  DOV_seams_t s{};
  s.messageBox = quietMessageBox;
  s.terminate = exitProcess;
  s.destroyFullScreenMode = none;
  s.exitWindows = none;
  s.msSetDisplayDC = noneDC;
  s.msSetDefaultCursor = none;
  s.msSizeScreen = noneXY;
  s.msMoveTo = noneXY;
  s.msPreChangeVisualPage = noneInt;
  s.msPostChangeVisualPage = noneInt;
  s.msDisplayStartChanged = none;
  s.evtFlush = noneMask;
  s.disableAutoPlay = none;
  s.restoreAutoPlay = none;
  s.initWindowSystem = windowSystemPresent;
  s.clearSystemPalette = none;
  s.setDefaultPalette = DOV_setDefaultPalette;
  s.realizePalette = DOV_realizePalette;
  s.allocateDIB = plainAllocateDIB;
  s.freeDIB = plainFreeDIB;
  s.setDIBColorTable = noColorTable;
  s.desktopPalette = deepDesktop;
  s.getTicks = steadyTicks;
  s.idle = yieldThread;
  s.pmAvailableMemory = noServices;
  return s;
}

namespace {

// Expects a zeroed state and sets just the fields that must start as something else.
void setDefaults(DOVState& s) {
  s.bufSize = DOV_DEFAULT_BUF_SIZE;
  for (int i = 0; i < DOV_NUM_DRIVER_ROWS; ++i) {
    std::snprintf(s.driverTable[i].name, sizeof s.driverTable[i].name, "%s", DOV_driverRowNames[i]);
  }
  for (auto& m : s.availableModes) m = {DOV_NO_DRIVER_ROW, 0};
  s.modeTable[0] = 0xFF;
  s.mallocFn = std::malloc;
  s.freeFn = std::free;
  s.fileio = {DOV_fopenMapped_, std::fclose, std::fseek, std::ftell, std::fread, std::fwrite};
  s.checkIdentityPal = 1;
  s.seams = DOV_defaultSeams();
  DOV_setNoContext_(&s.dc);
}

// Start-up state before any library call.
struct Init {
  Init() { setDefaults(DOV_state); }
} init;

}  // namespace

namespace {
std::vector<void (*)()>& resetHooks() {
  // A local static is built on first use, so other modules can register hooks from their own
  // static initialisers, whatever the order.
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void DOV_addResetHook_(void (*hook)()) {
  auto& hooks = resetHooks();
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void DOV_resetState() {
  // Hooks installed by a test may throw; the clean-up must use the standard ones.
  DOV_state.seams = DOV_defaultSeams();
  // Must run while the state still holds the context lists, the buffer and the free function;
  // clearing it first would lose them.
  DOV_exit();
  for (void (*hook)() : resetHooks()) hook();
  DOV_state = DOVState{};
  // The cleared state has null function pointers, so the defaults must go back in before the
  // library is used again.
  setDefaults(DOV_state);
}
