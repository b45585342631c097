/*
 * Stands in for a full-screen and protected-mode support library, answering its calls from the
 * emulated PC. State sits in one Library object behind lib(), which the exported entries and the
 * test hooks share. Memory calls turn a selector and offset into a pointer through reach(), which
 * checks the limit, and physical(), which finds the emulated store behind the address; failures go
 * to refuse() and yield zero or null. Full screen replaces the window's procedure with watchProc,
 * which turns activation and mouse messages into the application's callbacks until FD_restoreGDI
 * puts the old procedure back. install_for_profile() must prepare the machine before
 * install_module() publishes the entries by name.
 */
#include "platform/fsdir/fsdir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/fs/path.h"
#include "platform/pc/accel.h"
#include "platform/win32/extras.h"
#include "platform/win32/kernel.h"

namespace pc = vz::platform::pc;

namespace vz::platform::fsdir {
namespace {

// The limit is the highest offset that may be touched, not a size: a limit of FFFFh covers 10000h
// bytes.
struct Selector {
  std::uint32_t base;
  std::uint32_t limit;
};

struct Library {
  ::win32::HWND registered = nullptr;  // the application's full-screen window
  ::win32::HWND window = nullptr;      // the window full screen is shown in
  // Decides who destroys the window: only one created by FD_startFullScreen is destroyed here,
  // never the application's.
  bool own = false;
  ::win32::WNDPROC eventProc = nullptr;
  ::win32::HINSTANCE instance = nullptr;
  // Called with 1 when the user leaves and 2 on return; a nonzero answer to 1 agrees to the
  // suspend.
  int (*suspend)(int) = nullptr;
  ::win32::WNDPROC previous = nullptr;  // the full-screen window's procedure before ours
  bool away = false;                    // the application agreed to a suspend
  bool safeMode = false;
  int xRes = 0, yRes = 0;
  void (*mouse)(int, int) = nullptr;  // the application's mouse callback
  int mx = 0, my = 0;                 // the mouse in mode pixels
  std::map<unsigned, Selector> selectors;
  // Only goes up, in steps of 8, and starts above zero because PM_createSelector answers 0 for
  // failure.
  unsigned nextSelector = 0x100;
  unsigned biosSel = 0;
  // The next free real-mode address. Freeing a block does not lower it, so addresses are handed
  // out once until reset().
  std::uint32_t nextRealBlock = 0x20000;
  std::map<unsigned, std::uint32_t> realBlocks;  // selector -> base
  std::vector<std::string> refused;
  bool vflat = false;  // the virtual linear buffer is on
  std::vector<std::uint8_t> vflatCode;
};

// Built on first use, so callers do not depend on the order of static initialisation. reset()
// assigns over the same object, which keeps references to it valid.
Library& lib() {
  static Library l;
  return l;
}

// Reports a refusal on stderr and keeps the same line for refused(). Callers without a selector
// pass 0 and give the physical base as the offset.
void refuse(const char* what, unsigned sel, unsigned off) {
  char line[128];
  std::snprintf(line, sizeof line, "fsdir: %s selector %04Xh offset %Xh refused", what, sel, off);
  std::fprintf(stderr, "%s\n", line);
  lib().refused.push_back(line);
}

// The memory behind physical addresses [base, base + count), or null when it is not all mapped:
// real memory below the video window, the chain-4 window and the text screen at B8000h (the
// start of the same store).
std::uint8_t* physical(std::uint32_t base, std::uint32_t count) {
  // Summed in 64 bits: base FFFFFFFFh with count 2 would wrap to 1 in 32 bits and pass as low
  // memory.
  const std::uint64_t end = static_cast<std::uint64_t>(base) + count;
  // The whole range must fit one area, because the areas are separate stores. Two bytes at 9FFFFh
  // straddle the start of the window and get null.
  if (end <= pc::kVideoWindow) return pc::real_memory() + base;
  if (base >= pc::kVideoWindow && end <= pc::kVideoWindow + pc::kWindowSize)
    return pc::video_window() + (base - pc::kVideoWindow);
  // Text address B8010h therefore reaches the same byte as A0010h in the window.
  if (base >= 0xB8000 && end <= 0xC0000) return pc::video_window() + (base - 0xB8000);
  if (base >= 0xC0000 && end <= pc::kRealMemory) return pc::real_memory() + base;
  // The linear range exists only with a card installed, and its size follows the card's memory.
  if (pc::have_card() && base >= pc::kLinearBase &&
      end <= std::uint64_t{pc::kLinearBase} + pc::linear_size())
    return pc::linear_memory() + (base - pc::kLinearBase);
  return nullptr;
}

// The memory of `count` bytes at sel:off, or null (refused and reported) past the limit.
std::uint8_t* reach(const char* what, unsigned sel, unsigned off, unsigned count) {
  auto it = lib().selectors.find(sel);
  // Compares the last byte touched with the limit. With limit FFh, a word at FEh ends at FFh and
  // passes, while a long there ends at 101h and is refused.
  if (it == lib().selectors.end() || count == 0 ||
      static_cast<std::uint64_t>(off) + count - 1 > it->second.limit) {
    refuse(what, sel, off);
    return nullptr;
  }
  // Being inside the limit is not enough: a low selector may span areas, so each access must also
  // land wholly within one of them.
  std::uint8_t* p = physical(it->second.base + off, count);
  if (!p) refuse(what, sel, off);
  return p;
}

// Checks nothing, so callers validate base and limit first. Since numbers are not reused, a freed
// selector is refused later instead of reaching someone else's memory.
unsigned newSelector(std::uint32_t base, std::uint32_t limit) {
  Library& l = lib();
  const unsigned sel = l.nextSelector;
  l.nextSelector += 8;
  l.selectors[sel] = {base, limit};
  return sel;
}

::win32::LRESULT ownProc(::win32::HWND h, ::win32::UINT m, ::win32::WPARAM w, ::win32::LPARAM p) {
  // Looked up for each message, so a procedure registered after the window was created still takes
  // effect.
  if (lib().eventProc) return lib().eventProc(h, m, w, p);
  return ::win32::DefWindowProc(h, m, w, p);
}

constexpr const char* kOwnClass = "FSDirectFullScreen";

// The mouse to (x, y), kept inside the mode; a change (or any placing by the application) goes
// to the callback.
void moveMouse(int x, int y, bool placed) {
  Library& l = lib();
  // The inner max keeps the upper bound at 0 before a mode is set, since std::clamp needs its
  // bounds in order. In a 640-wide mode, 700 becomes 639 and -5 becomes 0.
  x = std::clamp(x, 0, std::max(l.xRes - 1, 0));
  y = std::clamp(y, 0, std::max(l.yRes - 1, 0));
  // Compared after clamping, so a pointer pushed further past an edge causes no repeated
  // callbacks.
  if (x == l.mx && y == l.my && !placed) return;
  // Stored before the callback runs, so FD_getMousePos called from inside it gives the new
  // position.
  l.mx = x, l.my = y;
  if (l.mouse) l.mouse(x, y);
}

// Watches the full-screen window: deactivated or minimised, the application is asked to
// suspend; active again, to return.
::win32::LRESULT watchProc(::win32::HWND h, ::win32::UINT m, ::win32::WPARAM w, ::win32::LPARAM p) {
  Library& l = lib();
  // Read before any callback can run: a suspend callback that calls FD_restoreGDI clears the
  // field, yet this message must still reach the old procedure.
  const ::win32::WNDPROC next = l.previous;
  if (h == l.window && m == ::win32::WM_ACTIVATE) {
    // The low word of WM_ACTIVATE is the activation state and the high word is nonzero when
    // minimised, so a window activated while minimised still counts as gone.
    const bool gone = ::win32::LOWORD(w) == ::win32::WA_INACTIVE || ::win32::HIWORD(w) != 0;
    // The away flag pairs the notifications. If the application declines the suspend, the flag
    // stays false: no return is sent, and the next deactivation asks again.
    if (gone && !l.away)
      switch_away();
    else if (!gone && l.away)
      switch_back();
  }
  if (h == l.window && m == ::win32::WM_MOUSEMOVE) {
    const auto at = static_cast<::win32::DWORD_PTR>(p);
    // The coordinates are signed 16-bit values: FFFBh is -5, which moveMouse clamps to 0. Without
    // the cast it would read as 65531 and jump to the far edge.
    moveMouse(static_cast<short>(::win32::LOWORD(at)), static_cast<short>(::win32::HIWORD(at)),
              false);
  }
  return next ? ::win32::CallWindowProc(next, h, m, w, p) : ::win32::DefWindowProc(h, m, w, p);
}

}  // namespace

void reset() {
  Library& l = lib();
  // Destroyed while the state is still intact, because destruction sends messages through
  // watchProc, which needs the previous procedure.
  if (l.own && ::win32::IsWindow(l.window)) ::win32::DestroyWindow(l.window);
  l = Library{};
  // The first selector after every reset, hence 100h. Its limit of FFh covers 256 bytes, and it
  // keeps the table from being empty, which install_module() tests.
  l.biosSel = newSelector(pc::kBiosData, 0xFF);
}

void set_safe_mode(bool on) { lib().safeMode = on; }
// Without a callback the suspend counts as agreed. An answer of 0 leaves the away flag as it was.
int switch_away() {
  const int r = lib().suspend ? lib().suspend(1) : 1;
  if (r) lib().away = true;
  return r;
}
int switch_back() {
  // Cleared whatever the callback then answers: the application can decline to leave but not to
  // return.
  lib().away = false;
  return lib().suspend ? lib().suspend(2) : 1;
}
::win32::HWND full_screen_window() { return lib().window; }
bool own_window() { return lib().own; }
int live_selectors() { return static_cast<int>(lib().selectors.size()); }
int live_real_blocks() { return static_cast<int>(lib().realBlocks.size()); }
const std::vector<std::string>& refused() { return lib().refused; }
bool vflat_on() { return lib().vflat; }
const std::vector<std::uint8_t>& vflat_code() { return lib().vflatCode; }

void install_module() {
  using vz::platform::win32::module_export;
  // reset() always leaves the BIOS selector behind, so an empty table is taken to mean it has not
  // run. Otherwise live selectors survive a repeated install.
  if (lib().selectors.empty()) reset();
  // One stub answers 0 for every entry without behaviour here, so that looking those names up
  // still succeeds.
  auto nothing = &::fsdir::FD_nothing;
  vz::platform::win32::register_module(
      "FSDIR32.DLL",
      {module_export("_FD_startFullScreen", &::fsdir::FD_startFullScreen),
       module_export("_FD_changeResolution", &::fsdir::FD_changeResolution),
       module_export("_FD_restoreGDI", &::fsdir::FD_restoreGDI),
       module_export("_FD_setSuspendAppCallback", &::fsdir::FD_setSuspendAppCallback),
       module_export("_FD_getEvent", nothing),
       module_export("_FD_peekEvent", nothing),
       module_export("_FD_postEvent", nothing),
       module_export("_FD_flushEvent", nothing),
       module_export("_FD_haltEvent", nothing),
       module_export("_FD_setTimerTick", nothing),
       module_export("_FD_isSafeMode", &::fsdir::FD_isSafeMode),
       module_export("__FD_doSuspendApp", nothing),
       module_export("_FD_registerEventProc", &::fsdir::FD_registerEventProc),
       module_export("_FD_registerFullScreenWindow", &::fsdir::FD_registerFullScreenWindow),
       module_export("_FD_setAppInstance", &::fsdir::FD_setAppInstance),
       module_export("_FD_getMousePos", &::fsdir::FD_getMousePos),
       module_export("_FD_setMousePos", &::fsdir::FD_setMousePos),
       module_export("_FD_setMouseCallback", &::fsdir::FD_setMouseCallback),
       module_export("_PM_getByte", &::fsdir::PM_getByte),
       module_export("_PM_getWord", &::fsdir::PM_getWord),
       module_export("_PM_getLong", &::fsdir::PM_getLong),
       module_export("_PM_setByte", &::fsdir::PM_setByte),
       module_export("_PM_setWord", &::fsdir::PM_setWord),
       module_export("_PM_setLong", &::fsdir::PM_setLong),
       module_export("_PM_memcpynf", &::fsdir::PM_memcpynf),
       module_export("_PM_memcpyfn", &::fsdir::PM_memcpyfn),
       module_export("_PM_getBIOSSelector", &::fsdir::PM_getBIOSSelector),
       module_export("_PM_createSelector", &::fsdir::PM_createSelector),
       module_export("_PM_freeSelector", &::fsdir::PM_freeSelector),
       module_export("_PM_mapPhysicalAddr", &::fsdir::PM_mapPhysicalAddr),
       module_export("_PM_mapRealPointer", &::fsdir::PM_mapRealPointer),
       module_export("_PM_allocRealSeg", &::fsdir::PM_allocRealSeg),
       module_export("_PM_freeRealSeg", &::fsdir::PM_freeRealSeg),
       module_export("_PM_callRealMode", &::fsdir::PM_callRealMode),
       module_export("_PM_int86", &::fsdir::PM_int86),
       module_export("_PM_int86x", &::fsdir::PM_int86x),
       module_export("_PM_availableMemory", &::fsdir::PM_availableMemory),
       module_export("_VF_available", &::fsdir::VF_available),
       module_export("_VF_init", &::fsdir::VF_init),
       module_export("_VF_exit", &::fsdir::VF_exit),
       module_export("_PM_saveDS", &::fsdir::PM_saveDS),
       module_export("_PM_setBankA", &::fsdir::PM_setBankA),
       module_export("_PM_setBankAB", &::fsdir::PM_setBankAB),
       module_export("_PM_setCRTStart", &::fsdir::PM_setCRTStart),
       module_export("__PM_getRMvect", &::fsdir::PM_getRMvect),
       module_export("__PM_setRMvect", &::fsdir::PM_setRMvect)});
}

std::vector<std::string> profile_names() { return {"vga", "svga", "svga-banked", "accel"}; }

namespace {
std::string& data_set_directory() {
  static std::string d;
  return d;
}
}  // namespace

void set_data_directory(const std::string& dir) { data_set_directory() = dir; }

std::string drive_root_of(const std::string& profile) {
  // Only "accel" has a drive, and only once a data directory is set: "data" gives "data/pc".
  if (profile != "accel" || data_set_directory().empty()) return "";
  return data_set_directory() + "/pc";
}

pc::Card card_of(const std::string& profile) {
  // Other profiles keep the defaults of pc::Card. The name is not validated here; profile() does
  // that.
  pc::Card card;
  if (profile == "svga-banked") {
    // A VBE 1.2 card: banks only, no linear buffer, no protected-mode table.
    card.version = 0x102;
    card.linear = false;
    card.vendor = false;
    card.pm_table = false;
    card.oem = "VZ SuperVGA 1.2";
  }
  return card;
}

// Answers an empty string for an unset, empty or unknown variable alike. The match is exact,
// including case.
std::string profile() {
  const char* env = std::getenv("VZ_PC_DISPLAY");
  if (!env || !*env) return "";
  for (const std::string& name : profile_names())
    if (name == env) return name;
  return "";
}

bool install_for_profile() {
  const char* env = std::getenv("VZ_PC_DISPLAY");
  const std::string name = profile();
  if (name.empty()) {
    // profile() hides why it came back empty, so the variable is looked at again: only a nonempty
    // unknown name deserves a message.
    if (env && *env) {
      std::string valid;
      for (const std::string& n : profile_names()) valid += (valid.empty() ? "" : ", ") + n;
      std::fprintf(stderr, "platform: unknown VZ_PC_DISPLAY \"%s\" ignored (valid: %s)\n", env,
                   valid.c_str());
    }
    return false;
  }
  // Set ahead of both paths below, so a resident layer sees the same system version as a fresh
  // start.
  vz::platform::win32::set_system_version(4, 0, false);
  // A resident layer installed at start-up stays until its own exit.
  if (pc::resident_layer_active()) {
    install_module();
    return true;
  }
  pc::reset();
  // "vga" runs without a card, the other profiles get one, and "accel" adds the accelerator on
  // top. All of it goes into a machine that was just reset.
  if (name != "vga") pc::install_card(card_of(name));
  if (name == "accel") pc::install_accelerator();
  vz::fs::set_drive_root(drive_root_of(name));
  reset();
  install_module();
  return true;
}

}  // namespace vz::platform::fsdir

namespace fsdir {

using vz::platform::fsdir::lib;
using vz::platform::fsdir::newSelector;
using vz::platform::fsdir::reach;

// Uses the application's registered window if it still exists, otherwise creates a popup of the
// mode's size. Answers null when that creation fails; the new resolution has been stored by then.
HWND FD_startFullScreen(HWND hwndMain, int xRes, int yRes) {
  auto& l = lib();
  (void)hwndMain;
  l.xRes = xRes, l.yRes = yRes;
  HWND w = ::win32::IsWindow(l.registered) ? l.registered : nullptr;
  l.own = false;
  if (!w) {
    ::win32::WNDCLASSA wc{};
    // The class outlives the window, so a later start finds it registered and must not register it
    // again.
    if (!::win32::GetClassInfo(l.instance, vz::platform::fsdir::kOwnClass, &wc)) {
      wc.lpfnWndProc = vz::platform::fsdir::ownProc;
      wc.hInstance = l.instance;
      wc.lpszClassName = vz::platform::fsdir::kOwnClass;
      ::win32::RegisterClass(&wc);
    }
    w = ::win32::CreateWindowEx(::win32::WS_EX_APPWINDOW, vz::platform::fsdir::kOwnClass,
                                "Full screen", ::win32::WS_POPUP, 0, 0, xRes, yRes, nullptr,
                                nullptr, l.instance, nullptr);
    if (!w) return nullptr;
    l.own = true;
  }
  // Set before the procedure is replaced and the window shown, because watchProc acts only on
  // messages for this window.
  l.window = w;
  l.away = false;
  // SetWindowLongPtr answers the procedure it replaces. watchProc forwards every message to it,
  // and FD_restoreGDI puts it back.
  l.previous = reinterpret_cast<::win32::WNDPROC>(::win32::SetWindowLongPtr(
      w, ::win32::GWLP_WNDPROC,
      reinterpret_cast<::win32::LONG_PTR>(&vz::platform::fsdir::watchProc)));
  vz::platform::win32::SetFullScreenClient(w, true);
  ::win32::ShowWindow(w, ::win32::SW_SHOW);
  vz::platform::pc::set_screen_window(w);
  return w;
}

// Changes only the bounds used for the mouse. The window keeps its size, and the stored position
// is clamped at the next move.
void FD_changeResolution(int xRes, int yRes) { lib().xRes = xRes, lib().yRes = yRes; }

void FD_restoreGDI() {
  auto& l = lib();
  // Makes a call without full screen, or a second call in a row, do nothing.
  if (!l.window) return;
  // Detached first, so the emulated screen does not keep a handle to a window about to be
  // destroyed.
  vz::platform::pc::set_screen_window(nullptr);
  if (::win32::IsWindow(l.window)) {
    // Restored before destruction, so the closing window's deactivation does not reach watchProc
    // and ask the application to suspend.
    if (l.previous)
      ::win32::SetWindowLongPtr(l.window, ::win32::GWLP_WNDPROC,
                                reinterpret_cast<::win32::LONG_PTR>(l.previous));
    vz::platform::win32::SetFullScreenClient(l.window, false);
    if (l.own) ::win32::DestroyWindow(l.window);
  }
  // Only the state of this session is cleared. The registered window, instance and callbacks
  // remain for the next start.
  l.window = nullptr;
  l.previous = nullptr;
  l.away = false;
  l.own = false;
}

void FD_setSuspendAppCallback(int (*proc)(int)) { lib().suspend = proc; }
int FD_isSafeMode() { return lib().safeMode ? 1 : 0; }
void FD_registerEventProc(::win32::WNDPROC proc) { lib().eventProc = proc; }
// Takes effect at the next FD_startFullScreen; a window already in full screen is not exchanged.
void FD_registerFullScreenWindow(HWND hwnd) { lib().registered = hwnd; }
void FD_setAppInstance(::win32::HINSTANCE instance) { lib().instance = instance; }
int FD_nothing() { return 0; }

void FD_setMouseCallback(void (*proc)(int, int)) { lib().mouse = proc; }

void FD_setMousePos(int x, int y) {
  auto& l = lib();
  // The pointer is then placed from the clamped position, not the arguments. A WM_MOUSEMOVE that
  // follows for the same spot finds nothing changed and does not call back twice.
  vz::platform::fsdir::moveMouse(x, y, true);
  ::win32::POINT p{l.mx, l.my};
  // Mode pixels are client coordinates, while SetCursorPos wants screen ones. Without a window
  // they are used unconverted.
  if (l.window) ::win32::ClientToScreen(l.window, &p);
  ::win32::SetCursorPos(p.x, p.y);
}

void FD_getMousePos(int* x, int* y) {
  *x = lib().mx;
  *y = lib().my;
}

// A refused read gives 0, just like a stored zero; only refused() tells them apart.
std::uint8_t PM_getByte(unsigned sel, unsigned off) {
  const std::uint8_t* p = reach("PM_getByte", sel, off, 1);
  return p ? p[0] : 0;
}
std::uint16_t PM_getWord(unsigned sel, unsigned off) {
  const std::uint8_t* p = reach("PM_getWord", sel, off, 2);
  // Assembled from bytes, low byte first, so alignment and host byte order do not matter: 34h 12h
  // reads as 1234h.
  return p ? static_cast<std::uint16_t>(p[0] | p[1] << 8) : 0;
}
std::uint32_t PM_getLong(unsigned sel, unsigned off) {
  const std::uint8_t* p = reach("PM_getLong", sel, off, 4);
  if (!p) return 0;
  // Widened to unsigned before shifting, since a byte of 80h or more shifted by 24 would overflow
  // a signed int.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PM_setByte(unsigned sel, unsigned off, std::uint8_t value) {
  if (std::uint8_t* p = reach("PM_setByte", sel, off, 1)) p[0] = value;
}
void PM_setWord(unsigned sel, unsigned off, std::uint16_t value) {
  // Both bytes are checked before either is written, so a word crossing the limit leaves memory
  // untouched.
  if (std::uint8_t* p = reach("PM_setWord", sel, off, 2))
    p[0] = static_cast<std::uint8_t>(value), p[1] = static_cast<std::uint8_t>(value >> 8);
}
void PM_setLong(unsigned sel, unsigned off, std::uint32_t value) {
  // Low byte first: 11223344h is stored as 44h 33h 22h 11h.
  if (std::uint8_t* p = reach("PM_setLong", sel, off, 4))
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void PM_memcpynf(void* dst, unsigned sel, unsigned off, unsigned count) {
  // An empty copy is valid and silent; reach() would report a count of 0 as a refusal.
  if (count == 0) return;
  if (const std::uint8_t* p = reach("PM_memcpynf", sel, off, count)) std::memcpy(dst, p, count);
}
void PM_memcpyfn(unsigned sel, unsigned off, const void* src, unsigned count) {
  if (count == 0) return;
  // The range is checked as a whole, so a copy that would run past the limit writes nothing at
  // all.
  if (std::uint8_t* p = reach("PM_memcpyfn", sel, off, count)) std::memcpy(p, src, count);
}

// One shared selector made by reset(), not a new one for each call.
unsigned PM_getBIOSSelector() { return lib().biosSel; }

unsigned PM_createSelector(std::uint32_t base, std::uint32_t limit) {
  // Below 1 MB a selector may span several areas (the first megabyte, B0000h): each access is
  // checked where it lands. Above it, only mapped memory.
  const bool low = static_cast<std::uint64_t>(base) + limit < pc::kRealMemory;
  if (!low && !vz::platform::fsdir::physical(base, limit + 1)) {
    vz::platform::fsdir::refuse("PM_createSelector", 0, base);
    return 0;
  }
  return newSelector(base, limit);
}

void PM_freeSelector(unsigned sel) { lib().selectors.erase(sel); }

// Gives a direct pointer into the emulated store, so accesses through it bypass selector limits
// and are not reported. With a card, its linear range can be mapped too.
void* PM_mapPhysicalAddr(std::uint32_t base, std::uint32_t limit) {
  // Adding 1 to FFFFFFFFh would wrap to a count of 0, and an empty range would pass the check.
  if (limit == 0xFFFFFFFFu) limit = 0xFFFFFFFEu;
  void* p = vz::platform::fsdir::physical(base, limit + 1);
  if (!p) vz::platform::fsdir::refuse("PM_mapPhysicalAddr", 0, base);
  return p;
}

void PM_mapRealPointer(unsigned* sel, unsigned* off, unsigned segment, unsigned offset) {
  // A real-mode segment counts 16-byte units: B800h becomes B8000h.
  const std::uint32_t base = (segment & 0xFFFF) << 4;
  // Cuts the limit at the end of real memory: segment FFFFh starts at FFFF0h, leaving 16 bytes and
  // a limit of 15. Each call makes a new selector, which the caller frees.
  const std::uint32_t room = base < pc::kRealMemory ? pc::kRealMemory - base : 1;
  *sel = newSelector(base, std::min<std::uint32_t>(0xFFFF, room - 1));
  *off = offset & 0xFFFF;
}

int PM_allocRealSeg(unsigned size, unsigned* sel, unsigned* off, unsigned* rseg, unsigned* roff) {
  auto& l = lib();
  // Rounded up to 16 because the block must start on a segment boundary: 100 bytes take 112.
  const std::uint32_t bytes = (size + 15) & ~15u;
  // Blocks fill the space from 20000h up to the video window. On failure the outputs are left
  // unwritten.
  if (size == 0 || size > 0x10000 || l.nextRealBlock + bytes > pc::kVideoWindow) return 0;
  const std::uint32_t base = l.nextRealBlock;
  // The selector's limit comes from the requested size, so the padding stays out of reach. The
  // first block, at 20000h, gets real segment 2000h.
  l.nextRealBlock += bytes;
  *sel = newSelector(base, size - 1);
  *off = 0;
  *rseg = base >> 4;
  *roff = 0;
  l.realBlocks[*sel] = base;
  return 1;
}

void PM_freeRealSeg(unsigned sel, unsigned) {
  // Removes the selector from both tables; an unknown one is ignored. The offset is not needed, as
  // blocks start at 0.
  lib().realBlocks.erase(sel);
  lib().selectors.erase(sel);
}

void PM_callRealMode(unsigned segment, unsigned offset, RMREGS* regs, RMSREGS* sregs) {
  // Zeroed segment registers for callers that pass none.
  RMSREGS none{};
  pc::far_call(static_cast<std::uint16_t>(segment), static_cast<std::uint16_t>(offset), *regs,
               sregs ? *sregs : none);
}

int PM_int86x(int intno, RMREGS* in, RMREGS* out, RMSREGS* sregs) {
  // Works on a copy, so the input is kept unless the caller passes the same structure for both, as
  // bank() does.
  RMREGS r = *in;
  RMSREGS none{};
  pc::interrupt(intno, r, sregs ? *sregs : none);
  *out = r;
  // The answer is the low 16 bits of eax, the AX register.
  return static_cast<int>(r.eax & 0xFFFF);
}

int PM_int86(int intno, RMREGS* in, RMREGS* out) { return PM_int86x(intno, in, out, nullptr); }

void PM_availableMemory(std::uint32_t* physical, std::uint32_t* total) {
  *physical = pc::config().physical_memory;
  *total = pc::config().total_memory;
}

// The real-mode vector table starts at address 0 with four bytes per interrupt, offset then
// segment, so 10h lies at 40h. Bytes 5Eh 01h 00h C0h give C000015Eh. The mask keeps the index
// within the 256 entries.
void PM_getRMvect(int intno, std::uint32_t* realisr) {
  const std::uint8_t* v = pc::real_memory() + (intno & 0xFF) * 4;
  *realisr = static_cast<std::uint32_t>(v[2] | v[3] << 8) << 16 |
             static_cast<std::uint32_t>(v[0] | v[1] << 8);
}

void PM_setRMvect(int intno, std::uint32_t realisr) {
  std::uint8_t* v = pc::real_memory() + (intno & 0xFF) * 4;
  v[0] = static_cast<std::uint8_t>(realisr), v[1] = static_cast<std::uint8_t>(realisr >> 8);
  v[2] = static_cast<std::uint8_t>(realisr >> 16), v[3] = static_cast<std::uint8_t>(realisr >> 24);
}

int VF_available() { return pc::have_card() ? 1 : 0; }

void* VF_init(std::uint32_t base, int bankSize, int codeLen, void* bankFunc) {
  auto& l = lib();
  // The routine is checked, never run: the prologue and epilogue around the table's window body.
  const std::vector<std::uint8_t> body = pc::window_body();
  const auto* code = static_cast<const std::uint8_t*>(bankFunc);
  static constexpr std::uint8_t kHead[] = {0x53, 0x51, 0x89, 0xC2, 0x31, 0xDB, 0xB1};
  static constexpr std::uint8_t kTail[] = {0x59, 0x5B};
  // Ten bytes precede the body and two follow, hence the 12: a 20-byte body needs a codeLen of 32.
  // The length is checked before any comparison so that none reads past the routine. Byte 7 is not
  // compared.
  const bool good = code && codeLen == static_cast<int>(body.size()) + 12 &&
                    std::memcmp(code, kHead, sizeof kHead) == 0 && code[8] == 0xD2 &&
                    code[9] == 0xE2 && std::memcmp(code + 10, body.data(), body.size()) == 0 &&
                    std::memcmp(code + 10 + body.size(), kTail, sizeof kTail) == 0;
  // Every cause of refusal is reported the same way, and nothing has been changed by then.
  if (!pc::have_card() || base != pc::kVideoWindow || bankSize != 64 || !good) {
    vz::platform::fsdir::refuse("VF_init", 0, base);
    return nullptr;
  }
  l.vflatCode.assign(code, code + codeLen);
  l.vflat = true;
  pc::set_direct_access(true);
  // Every byte of video memory at its own address: the emulated card's store itself.
  return pc::linear_memory();
}

void VF_exit() {
  // Direct access is turned off only if VF_init turned it on, so an exit without an init leaves
  // the card alone.
  if (lib().vflat) pc::set_direct_access(false);
  lib().vflat = false;
  lib().vflatCode.clear();
}

namespace {
// VESA function 4F05h takes the window number in BL, with BH at 0 meaning set, and the position in
// DX. The returned status is not passed on.
void bank(int window, int position) {
  pc::Regs r{};
  r.eax = 0x4F05;
  r.ebx = static_cast<std::uint32_t>(window);
  r.edx = static_cast<std::uint32_t>(position);
  PM_int86(0x10, &r, &r);
}
}  // namespace

void PM_setBankA(int position) { bank(0, position); }
// Cards may use one window for reading and the other for writing, so both are moved to the same
// position.
void PM_setBankAB(int position) {
  bank(0, position);
  bank(1, position);
}
void PM_setCRTStart(int x, int y, int waitVRT) {
  pc::Regs r{};
  r.eax = 0x4F07;
  // In function 4F07h, BL 80h sets the start during vertical retrace and 0 sets it at once. CX is
  // the first pixel and DX the first line.
  r.ebx = waitVRT ? 0x80 : 0;
  r.ecx = static_cast<std::uint32_t>(x);
  r.edx = static_cast<std::uint32_t>(y);
  PM_int86(0x10, &r, &r);
}
void PM_saveDS() {}

}  // namespace fsdir
