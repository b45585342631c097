// Run-time loading of the window-system libraries and the start-up of the full-screen support.
#include "dov/dovwin/libraries.h"

#include <fenv.h>

#include <cstdio>
#include <cstring>

// Holds the state of the window-system side and fills it with entry points found at run time. Each
// loader works once: it detects the system, loads or finds its module, resolves the entries and
// sets its loaded flag last, so a refused attempt can be repeated. DOVPC_init brings up DirectDraw
// and the full-screen support library, while DOVWIN_loadWindowedSupport picks between bitmap
// sections and WinG. The hooks in the state must be in place before DOVPC_init, which uses them.
DOVWinState DOVWIN_state{};

// Built from the same list as the enum, so names and indices stay in step. The added underscore
// turns PM_saveDS into "_PM_saveDS" and _PM_getRMvect into "__PM_getRMvect".
const char* const DOV_fsDirectNames[DOV_FSDIRECT_COUNT] = {
#define DOV_FSDIRECT_NAME_(n) "_" #n,
    DOV_FSDIRECT_ENTRIES(DOV_FSDIRECT_NAME_)
#undef DOV_FSDIRECT_NAME_
};

namespace {

win32::LRESULT noFullScreenProc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  return win32::DefWindowProc(h, m, w, l);
}
int noSuspendProc(int) { return 1; }
bool noDirectDraw() { return false; }
// With this default LoadDirectDraw returns false even when ddraw.dll itself loads.
bool cannotCreate(win32::FARPROC) { return false; }
void nothingToRelease() {}

}  // namespace

void DOVWIN_resetState() {
  // Assigned in place, so the inline references to its members in the header stay bound.
  DOVWIN_state = DOVWinState{};
  DOVWIN_state.rbufLen = 1024;
  DOVWIN_state.hooks = {noFullScreenProc, noSuspendProc, noDirectDraw, cannotCreate,
                        nothingToRelease};
}

namespace {

// Runs during static initialisation, after DOVWIN_state above it, so the hooks are never null by
// the time main starts.
struct Init {
  Init() { DOVWIN_resetState(); }
} init;

}  // namespace

void DetectOS() {
  const win32::DWORD v = win32::GetVersion();
  const int major = static_cast<int>(v & 0xFF);
  DOVWinState& s = DOVWIN_state;
  s.haveWin31 = s.haveWin95 = s.haveWinNT = 0;
  // GetVersion sets the top bit outside the NT family and keeps the major version in the low byte:
  // top bit with major 4 is haveWin95, with major 3 haveWin31.
  if (v & 0x80000000u) {
    (major >= 4 ? s.haveWin95 : s.haveWin31) = 1;
  } else {
    s.haveWinNT = 1;
  }
}

win32::FARPROC SafeProcAddress(win32::HMODULE module, const char* name) {
  win32::FARPROC p = win32::GetProcAddress(module, name);
  if (!p) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "GetProcAddress(\"%s\") failed!", name);
    DOV_fatalError(msg);
  }
  return p;
}

win32::HMODULE SafeLoadLibrary(const char* name) {
  char path[win32::MAX_PATH];
  win32::UINT n = win32::GetSystemDirectory(path, sizeof path);
  // A result as large as the buffer is the size that would have been needed, not a length written.
  if (n == 0 || n >= sizeof path) return nullptr;
  if (path[n - 1] != '\\') path[n++] = '\\';
  // The sum must leave room for the terminating null: with a 260-byte path, 259 characters pass
  // and 260 are refused.
  if (n + std::strlen(name) >= sizeof path) return nullptr;
  std::strcpy(path + n, name);
  win32::WIN32_FIND_DATAA found;
  win32::HANDLE h = win32::FindFirstFile(path, &found);
  if (h == win32::INVALID_HANDLE_VALUE) return nullptr;
  win32::FindClose(h);
  // The file that was found, not whatever the search order would find by the bare name.
  return win32::LoadLibrary(path);
}

bool LoadWinG() {
  DOVWinState& s = DOVWIN_state;
  if (!s.loadedWinG) {
    DetectOS();
    win32::HMODULE m = SafeLoadLibrary("wing32.dll");
    if (!m) return false;
    s.pWinGCreateDC = reinterpret_cast<win32::WinGCreateDC_t>(SafeProcAddress(m, "WinGCreateDC"));
    s.pWinGCreateBitmap =
        reinterpret_cast<win32::WinGCreateBitmap_t>(SafeProcAddress(m, "WinGCreateBitmap"));
    s.pWinGSetDIBColorTable =
        reinterpret_cast<win32::WinGSetDIBColorTable_t>(SafeProcAddress(m, "WinGSetDIBColorTable"));
    s.pWinGBitBlt = reinterpret_cast<win32::WinGBitBlt_t>(SafeProcAddress(m, "WinGBitBlt"));
    s.pWinGStretchBlt =
        reinterpret_cast<win32::WinGStretchBlt_t>(SafeProcAddress(m, "WinGStretchBlt"));
    // Reached once all five entries are resolved, since SafeProcAddress treats a missing one as
    // fatal.
    s.hInstWinG = m;
    s.loadedWinG = true;
  }
  // Blits follow the loader that answered last, also when it had loaded before.
  __DOV_bltType = 1;
  return true;
}

bool LoadCreateDIBSection() {
  DOVWinState& s = DOVWIN_state;
  if (!s.loadedDIBSection) {
    DetectOS();
    // gdi32.dll is already in the process, and GetModuleHandle takes no reference, so this handle
    // must not be freed.
    win32::HMODULE m = win32::GetModuleHandle("gdi32.dll");
    if (!m) return false;
    s.pCreateDIBSection = reinterpret_cast<decltype(&win32::CreateDIBSection)>(
        SafeProcAddress(m, "CreateDIBSection"));
    s.pSetDIBColorTable = reinterpret_cast<decltype(&win32::SetDIBColorTable)>(
        SafeProcAddress(m, "SetDIBColorTable"));
    s.hGDI = m;
    s.loadedDIBSection = true;
  }
  __DOV_bltType = 0;
  return true;
}

bool TryLoadFsDirect() {
  DOVWinState& s = DOVWIN_state;
  if (s.haveFsDirect) return true;
  DetectOS();  // the family must be known before NT is ruled out
  if (s.haveWinNT) return false;
  win32::HMODULE m = SafeLoadLibrary("FSDIR32.DLL");
  if (!m) return false;
  for (int i = 0; i < DOV_FSDIRECT_COUNT; ++i)
    s.fsDirect[i] = SafeProcAddress(m, DOV_fsDirectNames[i]);
  s.hInstWinD = m;
  s.haveFsDirect = 1;
  return true;
}

void LoadFsDirect() {
  if (!TryLoadFsDirect() && !DOVWIN_state.haveWinNT) DOV_fatalError("Cannot load FSDIRxxF.DLL!");
}

bool LoadDirectDraw() {
  DOVWinState& s = DOVWIN_state;
  if (!s.loadedDirectDraw) {
    DetectOS();
    win32::HMODULE m = SafeLoadLibrary("ddraw.dll");
    if (!m) return false;
    win32::FARPROC create = win32::GetProcAddress(m, "DirectDrawCreate");
    win32::FARPROC clipper = win32::GetProcAddress(m, "DirectDrawCreateClipper");
    // Plain GetProcAddress is used above so that an incomplete DirectDraw counts as absent instead
    // of stopping the program.
    if (!create || !clipper) {
      win32::FreeLibrary(m);
      return false;
    }
    auto* inst = static_cast<win32::HINSTANCE>(DOV_state.hInst);
    win32::WNDCLASSA wc{};
    wc.style = win32::CS_DBLCLKS;
    // Taken once, at registration: a window procedure hooked in after the first successful load
    // does not reach this class.
    wc.lpfnWndProc = s.hooks.ddWinProc;
    wc.hInstance = inst;
    wc.hIcon = win32::LoadIcon(inst, win32::MAKEINTRESOURCE(1));
    wc.hCursor = win32::LoadCursor(nullptr, win32::IDC_ARROW);
    wc.hbrBackground = win32::GetStockObject(win32::BLACK_BRUSH);
    wc.lpszClassName = "DOVDirectDrawWindow";
    if (!win32::RegisterClass(&wc)) DOV_fatalError("Unable to register Window Class!");
    s.pDirectDrawCreate = create;
    s.pDirectDrawCreateClipper = clipper;
    s.hInstDD = m;
    s.loadedDirectDraw = true;
  }
  // Asked on every call, not just the first, so a display object that was released is created
  // again.
  if (!s.hooks.haveDirectDraw() && !s.hooks.createDirectDraw(s.pDirectDrawCreate)) return false;
  return true;
}

void DOVPC_init() {
  DOVWinState& s = DOVWIN_state;
  if (!DOV_state.hInst) DOV_fatalError("You must call DOV_setAppInstance() first!");
  LoadDirectDraw();
  // A 95 system without the support library still has DirectDraw: its drivers detect, the
  // others find no support library and serve no mode.
  if (TryLoadFsDirect()) {
    DOV_fsDirectEntry<FD_setSuspendAppCallback_t>(DOV_fs_FD_setSuspendAppCallback)(
        s.hooks.suspendAppProc);
    // The real-mode buffer is allocated once, with the rbufLen in force at that time; the suspend
    // callback above is installed again on each call.
    if (!s.pmReady) {
      s.biosSel = DOV_fsDirectEntry<PM_getBIOSSelector_t>(DOV_fs_PM_getBIOSSelector)();
      if (!DOV_fsDirectEntry<PM_allocRealSeg_t>(DOV_fs_PM_allocRealSeg)(
              static_cast<unsigned>(s.rbufLen), &s.rbufSel, &s.rbufOff, &s.rbufSeg, &s.rbufRmOff))
        DOV_fatalError("PM_allocRealSeg failed!");
      s.pmReady = true;
      DOV_fsDirectEntry<PM_saveDS_t>(DOV_fs_PM_saveDS)();
    }
  }
  // Every floating-point exception masked, whatever a system library left behind.
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

bool DOVWIN_loadWindowedSupport() {
  const win32::DWORD v = win32::GetVersion();
  const int major = static_cast<int>(v & 0xFF);
  const int minor = static_cast<int>((v >> 8) & 0xFF);
  if (major >= 4) return LoadCreateDIBSection() || LoadWinG();
  // Version 3.10 has minor 10 and goes to WinG alone; 3.51 has minor 51 and tries bitmap sections
  // first.
  if (minor == 10) return LoadWinG();  // Windows 3.1: no bitmap sections
  return LoadCreateDIBSection() || LoadWinG();
}
