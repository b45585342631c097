/*
 * Owns the main window and the contexts the game draws on, and moves them between windowed and
 * full-screen display. GM_init comes first, because it stores the driver registration that
 * createMainWindow calls. Both mode setters then take the same path: createMainWindow drops the
 * old contexts and makes the window if there is none, the display mode is changed, a display
 * context is created, and createRenderDC picks what the game draws on. GM_windowProc closes the
 * circle by calling the registered switch functions on user actions. The state is kept in globals,
 * which GM_resetState puts back to their start values.
 */
#include "source/window/gm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dov/dovwin/opengl.h"
#include "dov/dovwin/startup.h"
#include "dov/dovwin/windowed.h"
#include "platform/win32/extras.h"
#include "source/input/input.h"
#include "source/menus/menus.h"
#include "source/startup/app_name.h"
#include "source/startup/cmdline.h"
#include "source/startup/shell_state.h"
#include "source/startup/subsystems.h"

namespace vz::window {

GMDC GM_dc;
char GM_winTitle[81];
int GM_fullScreen, GM_inModeSet, GM_active, GM_minimized, GM_doDraw = 1, GM_detected, GM_classRegistered;
int GM_sysPalNoStatic, GM_exitMainLoop;
int GM_sizeX, GM_sizeY, GM_winSizeX, GM_winSizeY, GM_winStretch;
int GM_haveWin31, GM_haveWin95, GM_haveWinNT;
char GM_path[260];

// The order is the preference: createMainWindow takes the first available mode, so with 42 absent
// and both 27 and 44 present it picks 27.
DesiredMode DesiredModes[kNumDesiredModes] = {{42, false}, {27, false}, {44, false},
                                              {29, false}, {49, false}, {34, false}};

DOVDC* gDC;
DOVDC* SysMemDC;
int gModeNum;
int IsFullScreen;
std::int16_t ActualBPP;
pixel_format_t gpf;
font_t* defFontW;
GMDC* gGM;

namespace {

// The callbacks below may stay null and are tested before each call. GM_registerDrivers is called
// untested, since GM_init refuses a null one.
RegisterDriversFunc GM_registerDrivers;
SwitchFunc GM_switchFullscreen;
SwitchFunc GM_switchWindowed;
ActivateFunc GM_activate;
SuspendAppFunc GM_suspendApp;
win32::WNDPROC GM_userWndProc;
win32::HINSTANCE GM_hInstApp;
int GM_activePage, GM_visualPage;

constexpr win32::DWORD kWindowStyle = win32::WS_CAPTION | win32::WS_SYSMENU | win32::WS_MINIMIZEBOX |
                                      win32::WS_MAXIMIZEBOX | win32::WS_CLIPCHILDREN | win32::WS_CLIPSIBLINGS;

// The frame's own format where the display has none of 15 or 16 bits: red 5 bits at bit 11,
// green 6 at bit 5, blue 5 at bit 0, no reserved bits.
const pixel_format_t& kFormat565 = __DOV_pixelFormats[DOV_pf565];

void destroyContexts() {
  // Detached first, so that no destroyed context is left current. GM_dc.dc, gDC and SysMemDC are
  // only aliases of the two contexts destroyed here, so they are cleared and not destroyed again.
  DOV_makeCurrentDC(nullptr);
  if (GM_dc.dispdc) DOV_destroyDC(GM_dc.dispdc);
  if (GM_dc.memdc) DOV_destroyDC(GM_dc.memdc);
  GM_dc.dispdc = GM_dc.memdc = GM_dc.dc = nullptr;
  gDC = SysMemDC = nullptr;
}

bool registerClass() {
  // Windows refuses to register the same class name twice, so later mode switches stop here.
  if (GM_classRegistered) return true;
  win32::WNDCLASSA wc{};
  wc.style = win32::CS_HREDRAW | win32::CS_VREDRAW | win32::CS_DBLCLKS;
  wc.lpfnWndProc = GM_windowProc;
  wc.hInstance = GM_hInstApp;
  wc.hIcon = win32::LoadIcon(GM_hInstApp, "VZQUEN_ICON");
  wc.hCursor = win32::LoadCursor(nullptr, win32::IDC_ARROW);
  wc.hbrBackground = static_cast<win32::HBRUSH>(win32::GetStockObject(win32::BLACK_BRUSH));
  wc.lpszMenuName = "MAINMENU";
  wc.lpszClassName = shell::kAppName;
  if (!win32::RegisterClass(&wc)) return false;
  GM_classRegistered = 1;
  return true;
}

// Sizes the window so that its client area is exactly width x height (a menu bar that wraps
// changes the frame, so the size is checked once more).
void sizeWindow(win32::HWND hwnd, int width, int height) {
  for (int pass = 0; pass < 2; ++pass) {
    win32::RECT wr, cr;
    win32::GetWindowRect(hwnd, &wr);
    win32::GetClientRect(hwnd, &cr);
    if (cr.right - cr.left == width && cr.bottom - cr.top == height) return;
    // The frame's share is the outer size less the client size. With a frame of 6 by 45, a 320x240
    // client needs a 326x285 window. The move also puts the window in the corner, so centring has
    // to come afterwards.
    const int dx = (wr.right - wr.left) - (cr.right - cr.left);
    const int dy = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    win32::MoveWindow(hwnd, 0, 0, width + dx, height + dy, win32::TRUE);
  }
}

}  // namespace

bool ModeIsAvail(int mode) {
  // The list ends with 0xFF.
  for (const std::uint8_t* m = DOV_availableModes(); *m != 0xFF; ++m)
    if (*m == mode) return true;
  return false;
}

GMDC* GM_init(const char* title, RegisterDriversFunc registerDrivers) {
  if (!registerDrivers) return nullptr;
  // The low byte is the major version and the next byte the minor one. 3.10 sets GM_haveWin31,
  // 3.51 sets GM_haveWinNT, and a major version of 4 or more sets GM_haveWin95.
  const win32::DWORD v = win32::GetVersion();
  const int major = static_cast<int>(v & 0xFF), minor = static_cast<int>((v >> 8) & 0xFF);
  GM_haveWin31 = major <= 3 && minor <= 10;
  GM_haveWin95 = major >= 4;
  GM_haveWinNT = !GM_haveWin31 && !GM_haveWin95;
  GM_hInstApp = win32::GetModuleHandle(nullptr);
  DOV_setAppInstance(GM_hInstApp);
  // A longer title is cut to 80 characters and stays terminated; a null one becomes empty.
  std::snprintf(GM_winTitle, sizeof GM_winTitle, "%s", title ? title : "");
  GM_registerDrivers = registerDrivers;
  return &GM_dc;
}

void GM_setSwitchToFullscreenFunc(SwitchFunc f) { GM_switchFullscreen = f; }
void GM_setSwitchToWindowedFunc(SwitchFunc f) { GM_switchWindowed = f; }
void GM_setAppActivate(ActivateFunc f) { GM_activate = f; }
void GM_setSuspendAppCallback(SuspendAppFunc f) { GM_suspendApp = f; }
void GM_registerEventProc(win32::WNDPROC proc) { GM_userWndProc = proc; }
void GM_exit() { GM_exitMainLoop = 1; }

int createMainWindow() {
  // The GL contexts hang on the drawing contexts, so they go before destroyContexts frees those.
  for (DOVDC* dc : {GM_dc.dispdc, GM_dc.memdc})
    if (dc && dc->hglrc) DOV_glDeleteContext(dc);
  destroyContexts();
  // Set on every call, so the mode setters, which call this first, end up asking createRenderDC
  // for a memory context.
  GM_dc.forceSysMem = 1;

  // Drivers are registered and detected once; later mode switches reuse the result.
  if (!GM_detected) {
    DOV_unregisterAllDrivers();
    GM_registerDrivers();
    int driver = -1, mode = -1;
    DOV_detectGraph(&driver, &mode);
    GM_detected = 1;
  }
  if (!registerClass()) DOV_fatalError("Unable to register Window Class!");

  // The mode is chosen and the library initialised only while there is no window. A later switch
  // keeps the window and gModeNum; if creating the window failed, the next call tries all of this
  // again.
  if (!GM_dc.mainWindow) {
    gModeNum = -1;
    for (DesiredMode& d : DesiredModes) {
      d.available = ModeIsAvail(d.mode);
      // The loop runs on after the first hit, so that every entry's flag gets filled in.
      if (d.available && gModeNum < 0) gModeNum = d.mode;
    }
    if (gModeNum < 0) DOV_fatalError("No Usable Video Modes Available!");
    if (shell::bVerbose) {
      std::string text = std::string("Will Use Mode ") + DOV_modeName(gModeNum);
      win32::MessageBox(nullptr, text.c_str(), shell::kAppName, win32::MB_OK);
    }
    int driver = -1, mode = gModeNum;
    if (!DOV_init(&driver, &mode, GM_path)) return 0;
    GM_dc.mainWindow = win32::CreateWindowEx(0, shell::kAppName, shell::kAppName, kWindowStyle, 700, 0, 320, 240,
                                             nullptr, nullptr, GM_hInstApp, nullptr);
    if (!GM_dc.mainWindow) return 0;
  }
  // After DOV_init: its clean start destroys a full-screen window registered before.
  DOV_registerFullScreenWindow(GM_dc.mainWindow);
  return 1;
}

int createRenderDC(DOVDC* display, bool forceSysMem, bool force8) {
  // Stored before anything can fail, so the display context has an owner: after a failure the next
  // createMainWindow destroys it.
  GM_dc.dispdc = gDC = display;
  const bool direct = DOV_surfaceAccessType(display) != 0;
  // The game draws in system memory when told to, when the display has no second page, or when its
  // surface cannot be reached directly. Otherwise it draws on the display itself.
  if (forceSysMem || DOV_maxPage(display) == 0 || !direct) {
    int depth = (force8 || (!GM_fullScreen && GM_haveWin31)) ? 8 : DOV_getBitsPerPixel(display);
    ActualBPP = static_cast<std::int16_t>(depth);
    DOV_getPixelFormat(display, &gpf);
    DOVDC* mem;
    // A 15 or 16 bit display lends its own pixel format to the memory context. Any other depth,
    // including the 8 that force8 gives, gets a 16 bit 5-6-5 context, and ActualBPP is corrected
    // to 16 to match what the game writes.
    if (depth == 15 || depth == 16) {
      mem = DOV_createMemoryDC(320, 240, depth, &gpf);
    } else {
      mem = DOV_createMemoryDC(320, 240, 16, &kFormat565);
      ActualBPP = 16;
    }
    if (!mem) return 0;
    shell::state().ActualScreenWidth = static_cast<std::int16_t>(GM_sizeX);
    shell::state().ActualScreenHeight = static_cast<std::int16_t>(GM_sizeY);
    GM_dc.dc = GM_dc.memdc = SysMemDC = mem;
    DOV_makeCurrentDC(mem);
    if (defFontW) DOV_useFont(defFontW);
  } else {
    GM_dc.dc = display;
  }
  // The highest page number is above 0 when there are at least two pages. Drawing then starts on
  // page 1 while page 0 is shown.
  if (DOV_maxPage(display) > 0) {
    GM_activePage = 1;
    GM_visualPage = 0;
    DOV_setActivePage(display, GM_activePage);
    DOV_setVisualPage(display, GM_visualPage, 0);
  }
  return 1;
}

int GM_setWindowedMode(int width, int height, int stretch, int force8) {
  // While this is set, GM_windowProc ignores WM_DISPLAYCHANGE, which would otherwise start another
  // switch from inside this one. Every way out has to clear it again.
  GM_inModeSet = 1;
  GM_sizeX = width;
  GM_sizeY = height;
  GM_winStretch = stretch;
  // The game's own size stays as given and only the window grows. For 320x240, stretch 0 gives
  // 320x240, 1 gives 320x480 and 2 gives 640x480. Any other value fails before the window is
  // touched.
  switch (stretch) {
    case 0: GM_winSizeX = width, GM_winSizeY = height; break;
    case 1: GM_winSizeX = width, GM_winSizeY = 2 * height; break;
    case 2: GM_winSizeX = 2 * width, GM_winSizeY = 2 * height; break;
    default: GM_inModeSet = 0; return 0;
  }
  // Cleared before the window calls below, because GM_windowProc reads it for the messages they
  // cause.
  GM_fullScreen = 0;
  if (!createMainWindow() || !DOV_changeDisplayMode(DOV_WINDOWED_MODE)) {
    GM_inModeSet = 0;
    return 0;
  }
  win32::HWND hwnd = GM_dc.mainWindow;
  sizeWindow(hwnd, GM_winSizeX, GM_winSizeY);
  GM_centerWindow(hwnd, nullptr, true);
  win32::ShowWindow(hwnd, win32::SW_SHOW);
  win32::SetFocus(hwnd);
  win32::SetActiveWindow(hwnd);
  win32::SetForegroundWindow(hwnd);
  win32::DrawMenuBar(hwnd);

  DOVDC* display = DOV_createWindowedDC(hwnd);
  if (!display) {
    GM_inModeSet = 0;
    return 0;
  }
  // Only an 8 bit display has a system palette to claim. WM_ACTIVATE gives the static colours back
  // when the window is deactivated.
  if (GM_sysPalNoStatic && DOV_getBitsPerPixel(display) == 8) {
    win32::HDC screen = win32::GetDC(nullptr);
    win32::SetSystemPaletteUse(screen, win32::SYSPAL_NOSTATIC);
    win32::ReleaseDC(nullptr, screen);
  }
  if (!createRenderDC(display, GM_dc.forceSysMem != 0, force8 != 0)) {
    GM_inModeSet = 0;
    return 0;
  }
  // The depth the game writes is the memory context's (the display's own at 15 and 16 bits).
  DOV_appActivate(display, true);
  GM_inModeSet = 0;
  return 1;
}

int GM_setFullScreenMode(int mode, int pages, int stretch) {
  GM_inModeSet = 1;
  GM_fullScreen = 1;
  if (!createMainWindow()) {
    GM_inModeSet = 0;
    return 0;
  }
  // Never asks for more pages than the mode offers.
  pages = std::min(pages, DOV_availablePages(mode));
  DOVDC* display = nullptr;
  if (DOV_changeDisplayMode(mode)) display = DOV_createDisplayDC(pages);
  if (!display) {
    GM_inModeSet = 0;
    return 0;
  }
  DOV_makeCurrentDC(display);
  ActualBPP = static_cast<std::int16_t>(DOV_getBitsPerPixel(display));
  // xRes and yRes are the highest coordinates, so 639 means 640 pixels.
  GM_winSizeX = display->mi.xRes + 1;
  GM_winSizeY = display->mi.yRes + 1;
  bool forceSysMem = true;
  // The reverse of windowed mode: the screen size is fixed by the mode and the game's size follows
  // from it. On 640x480, stretch 1 gives 640x240 and stretch 2 gives 320x240.
  switch (stretch) {
    case 0:
      GM_sizeX = GM_winSizeX, GM_sizeY = GM_winSizeY;
      forceSysMem = GM_dc.forceSysMem != 0;
      break;
    case 1: GM_sizeX = GM_winSizeX, GM_sizeY = GM_winSizeY / 2; break;
    case 2: GM_sizeX = GM_winSizeX / 2, GM_sizeY = GM_winSizeY / 2; break;
    default: GM_inModeSet = 0; return 0;
  }
  DOV_setSuspendAppCallback(GM_suspendAppProc);
  if (!createRenderDC(display, forceSysMem, false)) {
    GM_inModeSet = 0;
    return 0;
  }
  GM_inModeSet = 0;
  return 1;
}

void GM_centerWindow(win32::HWND hwnd, win32::HWND parent, bool repaint) {
  win32::RECT wr, pr;
  win32::GetWindowRect(hwnd, &wr);
  win32::GetWindowRect(parent ? parent : win32::GetDesktopWindow(), &pr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  // Half the spare room goes on each side: a 326 wide window on an 800 wide parent starts 237 from
  // its left edge.
  int x = pr.left + ((pr.right - pr.left) - w) / 2;
  int y = pr.top + ((pr.bottom - pr.top) - h) / 2;
  // A window larger than its parent would start outside it, so it is centred on the screen
  // instead. The move below also keeps the corner from going negative.
  if (parent && (x < pr.left || y < pr.top)) {
    x = (win32::GetSystemMetrics(win32::SM_CXSCREEN) - w) / 2;
    y = (win32::GetSystemMetrics(win32::SM_CYSCREEN) - h) / 2;
  }
  win32::MoveWindow(hwnd, std::max(x, 0), std::max(y, 0), w, h, repaint ? win32::TRUE : win32::FALSE);
}

win32::LRESULT GM_windowProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  switch (msg) {
    case win32::WM_CLOSE:
      // In full screen, or while OKtoExit is 0, the request is dropped without asking.
      if (!GM_fullScreen && shell::state().OKtoExit &&
          win32::MessageBox(hwnd, "Are you sure you want to quit?", "Confirm Exit",
                            win32::MB_YESNO | win32::MB_ICONQUESTION | win32::MB_SETFOREGROUND) == win32::IDYES)
        menus::OnClose();
      return 1;  // the window itself is never destroyed here
    case win32::WM_DESTROY:
      if (!GM_fullScreen) GM_exit();
      return 1;
    case win32::WM_ACTIVATE:
      // The low word is 0 when the window is being deactivated; the high word is non-zero when it
      // is minimised.
      GM_active = win32::LOWORD(static_cast<win32::DWORD_PTR>(wParam));
      GM_minimized = win32::HIWORD(static_cast<win32::DWORD_PTR>(wParam));
      if (GM_dc.dispdc) {
        win32::HDC screen = win32::GetDC(nullptr);
        const bool noStatic = GM_active && win32::GetSystemPaletteUse(screen) == win32::SYSPAL_STATIC &&
                              DOV_getBitsPerPixel(GM_dc.dispdc) == 8 && GM_sysPalNoStatic && !GM_minimized;
        win32::SetSystemPaletteUse(screen, noStatic ? win32::SYSPAL_NOSTATIC : win32::SYSPAL_STATIC);
        win32::ReleaseDC(nullptr, screen);
        DOV_appActivate(GM_dc.dispdc, GM_active != 0);
      }
      if (GM_activate) GM_activate(GM_active != 0);
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
    case win32::WM_PAINT:
      // Windows keeps sending WM_PAINT until the area is marked valid; nothing is drawn here.
      win32::ValidateRect(hwnd, nullptr);
      return 0;
    case win32::WM_DISPLAYCHANGE:
      // The desktop's format may have changed, so the windowed mode is set up afresh. Changes that
      // come during a mode set are left alone.
      if (!GM_inModeSet && !GM_fullScreen && GM_dc.dispdc && GM_switchWindowed) GM_switchWindowed();
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
    case win32::WM_SYSKEYDOWN:
      // Alt+Enter toggles between the two modes, but only once there is a display context.
      // Returning 0 keeps the key from the default handling.
      if (wParam == win32::VK_RETURN && (lParam & win32::KF_ALTDOWN_BIT) && GM_dc.dispdc) {
        input::ClrKeyboard();
        vz::platform::win32::EndMenuKeyTracking();
        SwitchFunc to = GM_fullScreen ? GM_switchWindowed : GM_switchFullscreen;
        if (to) to();
        return 0;
      }
      // In full screen the system keys are swallowed, so that Alt+F4 or F10 does not become a
      // close or menu command.
      return GM_fullScreen ? 0 : win32::DefWindowProc(hwnd, msg, wParam, lParam);
    case win32::WM_SYSKEYUP:
    case win32::WM_SYSCHAR:
      return GM_fullScreen ? 0 : win32::DefWindowProc(hwnd, msg, wParam, lParam);
    case win32::WM_SYSCOMMAND:
      // Windows uses the low four bits itself, so they are masked off: 0xF032 counts as
      // SC_MAXIMIZE, 0xF030.
      switch (wParam & 0xFFF0) {
        // Answering 0 without the default handling keeps the screen saver from starting.
        case win32::SC_SCREENSAVE: return 0;
        case win32::SC_MAXIMIZE:
          // Maximising stands for going full screen. Before a display context exists it keeps its
          // ordinary meaning.
          if (!GM_dc.dispdc) break;
          win32::ShowWindow(hwnd, win32::SW_RESTORE);
          // A full-screen window reported as maximised must not set the mode again.
          if (!GM_fullScreen && GM_switchFullscreen) GM_switchFullscreen();
          return 0;
        default: break;
      }
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
    default:
      if (GM_userWndProc) return GM_userWndProc(hwnd, msg, wParam, lParam);
      return win32::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

int GM_suspendAppProc(DOVDC* dc, int flags) {
  // Flag 1 stops drawing and flag 2 resumes it; any other flag is answered with 1 and changes
  // nothing. GM_doDraw is already updated when the application's callback runs.
  if (flags != 1 && flags != 2) return 1;
  GM_doDraw = flags == 2;
  return GM_suspendApp ? GM_suspendApp(dc, flags) : 1;
}

void GM_resetState() {
  // Only forgets the window and the contexts, without destroying them, so whoever calls this must
  // have released them before.
  GM_dc = GMDC{};
  GM_winTitle[0] = '\0';
  GM_fullScreen = GM_inModeSet = GM_active = GM_minimized = GM_detected = GM_classRegistered = 0;
  GM_doDraw = 1;
  GM_sysPalNoStatic = GM_exitMainLoop = 0;
  GM_sizeX = GM_sizeY = GM_winSizeX = GM_winSizeY = GM_winStretch = 0;
  GM_haveWin31 = GM_haveWin95 = GM_haveWinNT = 0;
  GM_path[0] = '\0';
  // The mode numbers stay, as they are fixed; only the availability found by createMainWindow is
  // cleared.
  for (DesiredMode& d : DesiredModes) d.available = false;
  gDC = SysMemDC = nullptr;
  gModeNum = 0;
  IsFullScreen = 0;
  ActualBPP = 0;
  gpf = pixel_format_t{};
  defFontW = nullptr;
  gGM = nullptr;
  GM_registerDrivers = nullptr;
  GM_switchFullscreen = GM_switchWindowed = nullptr;
  GM_activate = nullptr;
  GM_suspendApp = nullptr;
  GM_userWndProc = nullptr;
  GM_hInstApp = nullptr;
  GM_activePage = GM_visualPage = 0;
}

}  // namespace vz::window
