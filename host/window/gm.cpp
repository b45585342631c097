/*
 * Keeps one main window and rebuilds the drawing contexts around it at every switch between
 * windowed and full-screen display. Both mode setters take the same path: createMainWindow drops
 * the old contexts and makes the window if there is none, the setter then opens a display context,
 * and createRenderDC decides whether the game draws into memory or straight onto the display.
 * GM_init has to come first, because createMainWindow calls the driver callback it stores. The
 * window procedure closes the circle: Alt+Enter, maximising and display changes call the
 * application's switch callbacks, which come back to the mode setters. All of it works on the
 * shared WindowState.
 */
#include "host/window/gm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dov/dovwin/opengl.h"
#include "dov/dovwin/startup.h"
#include "dov/dovwin/windowed.h"
#include "host/input/input.h"
#include "host/menus/menus.h"
#include "host/startup/app_name.h"
#include "host/startup/cmdline.h"
#include "host/startup/shell_state.h"
#include "host/startup/subsystems.h"
#include "platform/win32/extras.h"

namespace vz::window {

WindowState& state() { return shell::state().window; }

namespace {

// There is no sizing border, so the user cannot drag the window to another size. The maximise box
// is kept because GM_windowProc turns it into the switch to full screen.
constexpr win32::DWORD kWindowStyle = win32::WS_CAPTION | win32::WS_SYSMENU |
                                      win32::WS_MINIMIZEBOX | win32::WS_MAXIMIZEBOX |
                                      win32::WS_CLIPCHILDREN | win32::WS_CLIPSIBLINGS;

// The frame's own format where the display has none of 15 or 16 bits: red 5 bits at bit 11,
// green 6 at bit 5, blue 5 at bit 0, no reserved bits.
const pixel_format_t& kFormat565 = __DOV_pixelFormats[DOV_pf565];

// Makes no context current before destroying any. gDC, SysMemDC and GM_dc.dc are further names for
// the same two contexts, so they are cleared with them but not destroyed again. The main window
// stays.
void destroyContexts() {
  WindowState& gm = state();
  DOV_makeCurrentDC(nullptr);
  if (gm.GM_dc.dispdc) DOV_destroyDC(gm.GM_dc.dispdc);
  if (gm.GM_dc.memdc) DOV_destroyDC(gm.GM_dc.memdc);
  gm.GM_dc.dispdc = gm.GM_dc.memdc = gm.GM_dc.dc = nullptr;
  gm.gDC = gm.SysMemDC = nullptr;
}

// The flag lets every mode switch call this, while the class is registered a single time; a second
// RegisterClass under the same name would fail.
bool registerClass() {
  WindowState& gm = state();
  if (gm.GM_classRegistered) return true;
  win32::WNDCLASSA wc{};
  wc.style = win32::CS_HREDRAW | win32::CS_VREDRAW | win32::CS_DBLCLKS;
  wc.lpfnWndProc = GM_windowProc;
  wc.hInstance = gm.GM_hInstApp;
  wc.hIcon = win32::LoadIcon(gm.GM_hInstApp, "VZQUEN_ICON");
  wc.hCursor = win32::LoadCursor(nullptr, win32::IDC_ARROW);
  wc.hbrBackground = static_cast<win32::HBRUSH>(win32::GetStockObject(win32::BLACK_BRUSH));
  wc.lpszMenuName = "MAINMENU";
  wc.lpszClassName = shell::kAppName;
  if (!win32::RegisterClass(&wc)) return false;
  gm.GM_classRegistered = 1;
  return true;
}

// Sizes the window so that its client area is exactly width x height (a menu bar that wraps
// changes the frame, so the size is checked once more).
void sizeWindow(win32::HWND hwnd, int width, int height) {
  // The frame's thickness is measured as outer size minus client size. A 320x240 window with a
  // 314x194 client area has dx 6 and dy 46, so it becomes 326x286. The move also puts it at 0,0,
  // which is why centring comes afterwards.
  for (int pass = 0; pass < 2; ++pass) {
    win32::RECT wr, cr;
    win32::GetWindowRect(hwnd, &wr);
    win32::GetClientRect(hwnd, &cr);
    if (cr.right - cr.left == width && cr.bottom - cr.top == height) return;
    const int dx = (wr.right - wr.left) - (cr.right - cr.left);
    const int dy = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    win32::MoveWindow(hwnd, 0, 0, width + dx, height + dy, win32::TRUE);
  }
}

}  // namespace

// Walks the library's list up to its 0xFF end mark, so 0xFF can never be found as a mode.
bool ModeIsAvail(int mode) {
  for (const std::uint8_t* m = DOV_availableModes(); *m != 0xFF; ++m)
    if (*m == mode) return true;
  return false;
}

// Opens no window; it records the version, instance, title and driver callback. The result points
// into the shared state, so it stays the same across mode switches while the contexts inside it
// change.
GMDC* GM_init(const char* title, RegisterDriversFunc registerDrivers) {
  WindowState& gm = state();
  if (!registerDrivers) return nullptr;
  const win32::DWORD v = win32::GetVersion();
  const int major = static_cast<int>(v & 0xFF), minor = static_cast<int>((v >> 8) & 0xFF);
  // GetVersion has the major number in the lowest byte and the minor in the next. Version 3.10
  // sets GM_haveWin31, 3.51 sets GM_haveWinNT, and any major from 4 up sets GM_haveWin95.
  gm.GM_haveWin31 = major <= 3 && minor <= 10;
  gm.GM_haveWin95 = major >= 4;
  gm.GM_haveWinNT = !gm.GM_haveWin31 && !gm.GM_haveWin95;
  gm.GM_hInstApp = win32::GetModuleHandle(nullptr);
  DOV_setAppInstance(gm.GM_hInstApp);
  std::snprintf(gm.GM_winTitle, sizeof gm.GM_winTitle, "%s", title ? title : "");
  gm.GM_registerDrivers = registerDrivers;
  return &gm.GM_dc;
}

// These callbacks may stay null, since every use below tests them first. Only the driver callback
// is required, and GM_init refuses to go on without it.
void GM_setSwitchToFullscreenFunc(SwitchFunc f) { state().GM_switchFullscreen = f; }
void GM_setSwitchToWindowedFunc(SwitchFunc f) { state().GM_switchWindowed = f; }
void GM_setAppActivate(ActivateFunc f) { state().GM_activate = f; }
void GM_setSuspendAppCallback(SuspendAppFunc f) { state().GM_suspendApp = f; }
void GM_registerEventProc(win32::WNDPROC proc) { state().GM_userWndProc = proc; }
void GM_exit() { state().GM_exitMainLoop = 1; }

// Runs on every mode switch, but detection and window creation are skipped once done. The old
// contexts are gone even when it fails, so a caller cannot carry on with the previous mode.
int createMainWindow() {
  WindowState& gm = state();
  // OpenGL contexts go first, while the display and memory contexts that hold them still exist.
  for (DOVDC* dc : {gm.GM_dc.dispdc, gm.GM_dc.memdc})
    if (dc && dc->hglrc) DOV_glDeleteContext(dc);
  destroyContexts();
  // Makes createRenderDC choose a memory context in windowed mode and in unstretched full screen
  // alike.
  gm.GM_dc.forceSysMem = 1;

  if (!gm.GM_detected) {
    DOV_unregisterAllDrivers();
    gm.GM_registerDrivers();
    int driver = -1, mode = -1;
    DOV_detectGraph(&driver, &mode);
    gm.GM_detected = 1;
  }
  if (!registerClass()) DOV_fatalError("Unable to register Window Class!");

  if (!gm.GM_dc.mainWindow) {
    gm.gModeNum = -1;
    // The first available entry wins, but the loop goes on so that every entry gets its mark. With
    // 42 missing and 27 and 44 offered, gModeNum becomes 27. Later switches reuse that choice for
    // as long as the window exists.
    for (DesiredMode& d : gm.DesiredModes) {
      d.available = ModeIsAvail(d.mode);
      if (d.available && gm.gModeNum < 0) gm.gModeNum = d.mode;
    }
    if (gm.gModeNum < 0) DOV_fatalError("No Usable Video Modes Available!");
    if (shell::bVerbose) {
      std::string text = std::string("Will Use Mode ") + DOV_modeName(gm.gModeNum);
      win32::MessageBox(nullptr, text.c_str(), shell::kAppName, win32::MB_OK);
    }
    // Local copies go to the library by address, so whatever it writes there leaves gModeNum
    // alone.
    int driver = -1, mode = gm.gModeNum;
    if (!DOV_init(&driver, &mode, gm.GM_path)) return 0;
    // Position and size are provisional and the window starts hidden; GM_setWindowedMode sizes,
    // centres and shows it.
    gm.GM_dc.mainWindow =
        win32::CreateWindowEx(0, shell::kAppName, shell::kAppName, kWindowStyle, 700, 0, 320, 240,
                              nullptr, nullptr, gm.GM_hInstApp, nullptr);
    if (!gm.GM_dc.mainWindow) return 0;
  }
  // After DOV_init: its clean start destroys a full-screen window registered before.
  DOV_registerFullScreenWindow(gm.GM_dc.mainWindow);
  return 1;
}

int createRenderDC(DOVDC* display, bool forceSysMem, bool force8) {
  WindowState& gm = state();
  // Stored before anything can fail, so that the next createMainWindow destroys this display
  // context even if the memory context cannot be made.
  gm.GM_dc.dispdc = gm.gDC = display;
  const bool direct = DOV_surfaceAccessType(display) != 0;
  // Drawing straight onto the display needs all three: no request for memory, a second page to
  // draw on unseen, and direct access to the surface.
  if (forceSysMem || DOV_maxPage(display) == 0 || !direct) {
    int depth =
        (force8 || (!gm.GM_fullScreen && gm.GM_haveWin31)) ? 8 : DOV_getBitsPerPixel(display);
    gm.ActualBPP = static_cast<std::int16_t>(depth);
    DOV_getPixelFormat(display, &gm.gpf);
    DOVDC* mem;
    // At 15 or 16 bits the memory context copies the display's format. Any other depth, such as 8
    // or 32, gets a 16-bit 5-6-5 context and ActualBPP is corrected to 16, while gpf still
    // describes the display.
    if (depth == 15 || depth == 16) {
      mem = DOV_createMemoryDC(320, 240, depth, &gm.gpf);
    } else {
      mem = DOV_createMemoryDC(320, 240, 16, &kFormat565);
      gm.ActualBPP = 16;
    }
    if (!mem) return 0;
    shell::state().ActualScreenWidth = static_cast<std::int16_t>(gm.GM_sizeX);
    shell::state().ActualScreenHeight = static_cast<std::int16_t>(gm.GM_sizeY);
    gm.GM_dc.dc = gm.GM_dc.memdc = gm.SysMemDC = mem;
    DOV_makeCurrentDC(mem);
    // The new context needs the font selected again after a switch. At the first window none is
    // loaded yet; InitDOVW loads and selects it afterwards.
    if (gm.defFontW) DOV_useFont(gm.defFontW);
  } else {
    gm.GM_dc.dc = display;
  }
  if (DOV_maxPage(display) > 0) {
    // Drawing starts on page 1 while page 0 is shown.
    gm.GM_activePage = 1;
    gm.GM_visualPage = 0;
    DOV_setActivePage(display, gm.GM_activePage);
    DOV_setVisualPage(display, gm.GM_visualPage, 0);
  }
  return 1;
}

int GM_setWindowedMode(int width, int height, int stretch, int force8) {
  WindowState& gm = state();
  // Held up for the whole switch so that a WM_DISPLAYCHANGE caused by it does not start another
  // one. Every way out must clear it, or later display changes would be ignored.
  gm.GM_inModeSet = 1;
  gm.GM_sizeX = width;
  gm.GM_sizeY = height;
  gm.GM_winStretch = stretch;
  switch (stretch) {
    // A 320x240 frame gets a client area of 320x240, 320x480 or 640x480 for stretch 0, 1 or 2.
    case 0: gm.GM_winSizeX = width, gm.GM_winSizeY = height; break;
    case 1: gm.GM_winSizeX = width, gm.GM_winSizeY = 2 * height; break;
    case 2: gm.GM_winSizeX = 2 * width, gm.GM_winSizeY = 2 * height; break;
    default: gm.GM_inModeSet = 0; return 0;
  }
  gm.GM_fullScreen = 0;
  if (!createMainWindow() || !DOV_changeDisplayMode(DOV_WINDOWED_MODE)) {
    gm.GM_inModeSet = 0;
    return 0;
  }
  win32::HWND hwnd = gm.GM_dc.mainWindow;
  sizeWindow(hwnd, gm.GM_winSizeX, gm.GM_winSizeY);
  GM_centerWindow(hwnd, nullptr, true);
  win32::ShowWindow(hwnd, win32::SW_SHOW);
  win32::SetFocus(hwnd);
  win32::SetActiveWindow(hwnd);
  win32::SetForegroundWindow(hwnd);
  win32::DrawMenuBar(hwnd);

  DOVDC* display = DOV_createWindowedDC(hwnd);
  if (!display) {
    gm.GM_inModeSet = 0;
    return 0;
  }
  // Only an 8-bit display has a system palette whose reserved colours can be released.
  if (gm.GM_sysPalNoStatic && DOV_getBitsPerPixel(display) == 8) {
    win32::HDC screen = win32::GetDC(nullptr);
    win32::SetSystemPaletteUse(screen, win32::SYSPAL_NOSTATIC);
    win32::ReleaseDC(nullptr, screen);
  }
  if (!createRenderDC(display, gm.GM_dc.forceSysMem != 0, force8 != 0)) {
    gm.GM_inModeSet = 0;
    return 0;
  }
  // The depth the game writes is the memory context's (the display's own at 15 and 16 bits).
  DOV_appActivate(display, true);
  gm.GM_inModeSet = 0;
  return 1;
}

int GM_setFullScreenMode(int mode, int pages, int stretch) {
  WindowState& gm = state();
  gm.GM_inModeSet = 1;
  gm.GM_fullScreen = 1;
  if (!createMainWindow()) {
    gm.GM_inModeSet = 0;
    return 0;
  }
  // Asking for more pages than the mode has is not an error; the count is lowered to fit.
  pages = std::min(pages, DOV_availablePages(mode));
  DOVDC* display = nullptr;
  if (DOV_changeDisplayMode(mode)) display = DOV_createDisplayDC(pages);
  if (!display) {
    gm.GM_inModeSet = 0;
    return 0;
  }
  DOV_makeCurrentDC(display);
  gm.ActualBPP = static_cast<std::int16_t>(DOV_getBitsPerPixel(display));
  // xRes and yRes are the highest coordinates, so 639 and 479 mean 640x480.
  gm.GM_winSizeX = display->mi.xRes + 1;
  gm.GM_winSizeY = display->mi.yRes + 1;
  bool forceSysMem = true;
  // Stretching needs a frame in memory to stretch from, so forceSysMem stays true for 1 and 2. At
  // 640x480 they give frame sizes of 640x240 and 320x240.
  switch (stretch) {
    case 0:
      gm.GM_sizeX = gm.GM_winSizeX, gm.GM_sizeY = gm.GM_winSizeY;
      forceSysMem = gm.GM_dc.forceSysMem != 0;
      break;
    case 1: gm.GM_sizeX = gm.GM_winSizeX, gm.GM_sizeY = gm.GM_winSizeY / 2; break;
    case 2: gm.GM_sizeX = gm.GM_winSizeX / 2, gm.GM_sizeY = gm.GM_winSizeY / 2; break;
    default: gm.GM_inModeSet = 0; return 0;
  }
  DOV_setSuspendAppCallback(GM_suspendAppProc);
  if (!createRenderDC(display, forceSysMem, false)) {
    gm.GM_inModeSet = 0;
    return 0;
  }
  gm.GM_inModeSet = 0;
  return 1;
}

void GM_centerWindow(win32::HWND hwnd, win32::HWND parent, bool repaint) {
  win32::RECT wr, pr;
  win32::GetWindowRect(hwnd, &wr);
  win32::GetWindowRect(parent ? parent : win32::GetDesktopWindow(), &pr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  int x = pr.left + ((pr.right - pr.left) - w) / 2;
  int y = pr.top + ((pr.bottom - pr.top) - h) / 2;
  // A window larger than its parent would stick out at the left or top, so it is centred on the
  // screen instead. The clamp to 0 below keeps its title bar reachable.
  if (parent && (x < pr.left || y < pr.top)) {
    x = (win32::GetSystemMetrics(win32::SM_CXSCREEN) - w) / 2;
    y = (win32::GetSystemMetrics(win32::SM_CYSCREEN) - h) / 2;
  }
  win32::MoveWindow(hwnd, std::max(x, 0), std::max(y, 0), w, h,
                    repaint ? win32::TRUE : win32::FALSE);
}

win32::LRESULT GM_windowProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam,
                             win32::LPARAM lParam) {
  WindowState& gm = state();
  switch (msg) {
    case win32::WM_CLOSE:
      if (!gm.GM_fullScreen && shell::state().OKtoExit &&
          win32::MessageBox(hwnd, "Are you sure you want to quit?", "Confirm Exit",
                            win32::MB_YESNO | win32::MB_ICONQUESTION | win32::MB_SETFOREGROUND) ==
              win32::IDYES)
        menus::OnClose();
      return 1;  // the window itself is never destroyed here
    case win32::WM_DESTROY:
      if (!gm.GM_fullScreen) GM_exit();
      return 1;
    case win32::WM_ACTIVATE:
      gm.GM_active = win32::LOWORD(static_cast<win32::DWORD_PTR>(wParam));
      gm.GM_minimized = win32::HIWORD(static_cast<win32::DWORD_PTR>(wParam));
      // There is no display context while the window is being created or a switch is under way.
      // Unless every condition holds, the static colours are given back for other programs to use.
      if (gm.GM_dc.dispdc) {
        win32::HDC screen = win32::GetDC(nullptr);
        const bool noStatic =
            gm.GM_active && win32::GetSystemPaletteUse(screen) == win32::SYSPAL_STATIC &&
            DOV_getBitsPerPixel(gm.GM_dc.dispdc) == 8 && gm.GM_sysPalNoStatic && !gm.GM_minimized;
        win32::SetSystemPaletteUse(screen,
                                   noStatic ? win32::SYSPAL_NOSTATIC : win32::SYSPAL_STATIC);
        win32::ReleaseDC(nullptr, screen);
        DOV_appActivate(gm.GM_dc.dispdc, gm.GM_active != 0);
      }
      if (gm.GM_activate) gm.GM_activate(gm.GM_active != 0);
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
    // Nothing is painted here, but the region must be marked valid or Windows would keep sending
    // WM_PAINT.
    case win32::WM_PAINT: win32::ValidateRect(hwnd, nullptr); return 0;
    case win32::WM_DISPLAYCHANGE:
      if (!gm.GM_inModeSet && !gm.GM_fullScreen && gm.GM_dc.dispdc && gm.GM_switchWindowed)
        gm.GM_switchWindowed();
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
    case win32::WM_SYSKEYDOWN:
      if (wParam == win32::VK_RETURN && (lParam & win32::KF_ALTDOWN_BIT) && gm.GM_dc.dispdc) {
        input::ClrKeyboard();
        vz::platform::win32::EndMenuKeyTracking();
        SwitchFunc to = gm.GM_fullScreen ? gm.GM_switchWindowed : gm.GM_switchFullscreen;
        if (to) to();
        return 0;
      }
      // In full screen the remaining system keys are swallowed, so Alt cannot open the menu and
      // Alt+F4 does nothing.
      return gm.GM_fullScreen ? 0 : win32::DefWindowProc(hwnd, msg, wParam, lParam);
    case win32::WM_SYSKEYUP:
    case win32::WM_SYSCHAR:
      return gm.GM_fullScreen ? 0 : win32::DefWindowProc(hwnd, msg, wParam, lParam);
    case win32::WM_SYSCOMMAND:
      // Windows uses the low four bits itself: a double click on the caption sends 0xF032, which
      // must still match SC_MAXIMIZE, 0xF030.
      switch (wParam & 0xFFF0) {
        case win32::SC_SCREENSAVE: return 0;
        case win32::SC_MAXIMIZE:
          if (!gm.GM_dc.dispdc) break;
          win32::ShowWindow(hwnd, win32::SW_RESTORE);
          // A full-screen window reported as maximised must not set the mode again.
          if (!gm.GM_fullScreen && gm.GM_switchFullscreen) gm.GM_switchFullscreen();
          return 0;
        default: break;
      }
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
    default:
      // The application's procedure replaces the default one here, so it must call DefWindowProc
      // itself for what it ignores.
      if (gm.GM_userWndProc) return gm.GM_userWndProc(hwnd, msg, wParam, lParam);
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Flag 1 stops drawing and 2 resumes it; other values return 1 without reaching the application.
int GM_suspendAppProc(DOVDC* dc, int flags) {
  WindowState& gm = state();
  if (flags != 1 && flags != 2) return 1;
  gm.GM_doDraw = flags == 2;
  return gm.GM_suspendApp ? gm.GM_suspendApp(dc, flags) : 1;
}

// Only forgets the state: contexts, window and font are not released.
void GM_resetState() { state() = WindowState{}; }

}  // namespace vz::window
