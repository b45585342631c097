/*
 * Opens a 320 by 240 window and runs an animated test card in place of the game, drawn into a
 * 16-bit memory context. InitDOVW has to run before the loop, as it makes the window, the context
 * and the font that the card needs. The drawing calls turn their handles into contexts with
 * context(); a copy whose destination has none goes to the window through present(). OKtoExit,
 * switched by the two menu methods, decides whether the window procedure lets the user close the
 * program.
 */
#include "source/app/standins.h"

#include <algorithm>
#include <cstring>

#include "dov/bmp.h"
#include "dov/blit.h"
#include "dov/font.h"
#include "dov/text.h"
#include "platform/fs/path.h"
#include "platform/win32/extras.h"
#include "platform/win32/user.h"
#include "source/data/loader.h"
#include "source/machine/host.h"
#include "source/startup/pacing.h"
#include "source/startup/winmain.h"

namespace vz::app {
namespace {

// Packs 8-bit channels into 5-6-5 by dropping their low bits: (255, 0, 0) gives 0xF800 and (255,
// 255, 255) gives 0xFFFF. Each channel must lie in 0 to 255, or it spills into its neighbour's
// bits.
std::uint16_t rgb(int r, int g, int b) {
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

const pixel_format_t* format565() { return &__DOV_pixelFormats[DOV_pf565]; }

// A data file's real path (its DOS-style name matched in the data directory), or the name as
// given so the library reports it as missing.
std::string data_file(const std::string& name) {
  auto real = fs::resolve(data::data_directory(), name);
  return real ? *real : name;
}

// Closing is honoured only while quitting is allowed (not during the intro pictures).
win32::LRESULT stand_in_window_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  switch (m) {
    case win32::WM_CLOSE:
      // The message ends here either way, since DefWindowProc would destroy the window at once.
      if (shell::OKtoExit) win32::PostQuitMessage(0);
      return 0;
    case win32::WM_KEYDOWN:
      // Escape is posted as a close request, so OKtoExit is looked at again when that message
      // arrives.
      if (w == win32::VK_ESCAPE && shell::OKtoExit) win32::PostMessage(h, win32::WM_CLOSE, 0, 0);
      return 0;
    case win32::WM_PAINT:
      // Marks the window as painted without drawing; otherwise WM_PAINT would keep coming. The
      // picture comes from present().
      win32::ValidateRect(h, nullptr);
      return 0;
    default:
      return win32::DefWindowProc(h, m, w, l);
  }
}

}  // namespace

StandIns::StandIns() = default;

StandIns::~StandIns() {
  DOV_exit();
  // The window may already be gone by now, so it is checked first.
  if (win32::IsWindow(window_)) win32::DestroyWindow(window_);
}

void StandIns::InitDOVW() {
  win32::WNDCLASSA wc{};
  wc.style = win32::CS_HREDRAW | win32::CS_VREDRAW | win32::CS_DBLCLKS;
  wc.lpfnWndProc = stand_in_window_proc;
  wc.hInstance = win32::GetModuleHandle(nullptr);
  wc.lpszClassName = shell::kAppName;
  win32::RegisterClass(&wc);
  const win32::DWORD style = win32::WS_OVERLAPPED | win32::WS_CAPTION | win32::WS_SYSMENU | win32::WS_MINIMIZEBOX |
                             win32::WS_CLIPCHILDREN | win32::WS_CLIPSIBLINGS;
  win32::RECT r{0, 0, 320, 240};
  // Grows the rectangle by the caption and borders, so that the client area is 320 by 240 rather
  // than the whole window.
  win32::AdjustWindowRect(&r, style, win32::FALSE);
  int w = r.right - r.left, h = r.bottom - r.top;
  // Centres the window, but keeps its top left corner on the screen: a width of 326 on a 320
  // screen gives 0, not -3.
  int x = std::max(0, (win32::GetSystemMetrics(win32::SM_CXSCREEN) - w) / 2);
  int y = std::max(0, (win32::GetSystemMetrics(win32::SM_CYSCREEN) - h) / 2);
  window_ = win32::CreateWindowEx(0, shell::kAppName, shell::kAppName, style, x, y, w, h, nullptr, nullptr,
                                  wc.hInstance, nullptr);
  win32::ShowWindow(window_, win32::SW_SHOWNORMAL);
  win32::SetForegroundWindow(window_);
  shell::ActualScreenWidth = 320;
  shell::ActualScreenHeight = 240;

  DOV_registerAllMemDrivers();
  sysmem_ = ::DOV_createMemoryDC(320, 240, 16, format565());
  if (!sysmem_) DOV_fatalError(::DOV_errorMsg(DOV_result()));
  ::DOV_makeCurrentDC(sysmem_);
  font_ = DOV_loadFont(data_file("pc8x8.fnt").c_str());
  if (!font_) DOV_fatalError("Unable to load the font pc8x8.fnt!");
  DOV_useFont(font_);
}

void StandIns::DOV_makeCurrentDC(shell::DC dc) {
  if (DOVDC* d = context(dc)) ::DOV_makeCurrentDC(d);
}

void StandIns::DOV_clearDevice() {
  if (__DOV_dc.surface) ::DOV_clearDevice();
}

bool StandIns::DOV_getBitmapSize(const std::string& name, int* w, int* h, int* depth) {
  return ::DOV_getBitmapSize(data_file(name).c_str(), w, h, depth, nullptr) != 0;
}

// The context to imitate is not looked at, because contexts made here share one 16-bit format and
// differ only in size.
shell::DC StandIns::DOV_createMemoryDCLike(shell::DC, int w, int h) {
  return ::DOV_createMemoryDC(w, h, 16, format565());
}

bool StandIns::DOV_loadBitmapIntoDC(shell::DC dc, const std::string& name, int x, int y) {
  DOVDC* d = context(dc);
  return d && ::DOV_loadBitmapIntoDC(d, data_file(name).c_str(), x, y, 1) != 0;
}

void StandIns::DOV_bitBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom, int dstLeft,
                               int dstTop) {
  DOVDC* s = context(src);
  if (!s) return;
  if (DOVDC* d = context(dst)) {
    ::DOV_bitBltCoord(d, s, left, top, right, bottom, dstLeft, dstTop, 0);
    return;
  }
  // The window gets the source from its top left corner; the rectangle and offsets count only
  // between two contexts.
  present(s, 320, 240);
}

void StandIns::DOV_stretchBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom,
                                   int dstLeft, int dstTop, int dstRight, int dstBottom) {
  DOVDC* s = context(src);
  if (!s) return;
  if (DOVDC* d = context(dst)) {
    ::DOV_stretchBltCoord(d, s, left, top, right, bottom, dstLeft, dstTop, dstRight, dstBottom);
    return;
  }
  // The upper limit bounds the scratch context: 4096 by 4096 at two bytes a pixel is already 32
  // MB.
  if (dstRight <= 0 || dstBottom <= 0 || dstRight > 4096 || dstBottom > 4096) return;
  // xRes and yRes are the highest coordinates, so a 640 wide context has an xRes of 639. The
  // scratch context is kept from call to call and made again only when the size changes.
  if (!stretched_ || stretched_->mi.xRes + 1 != dstRight || stretched_->mi.yRes + 1 != dstBottom) {
    if (stretched_) ::DOV_destroyDC(stretched_);
    stretched_ = ::DOV_createMemoryDC(dstRight, dstBottom, 16, format565());
    // stretched_ is null here, so the next call tries to create it again.
    if (!stretched_) return;
  }
  ::DOV_stretchBltCoord(stretched_, s, left, top, right, bottom, dstLeft, dstTop, dstRight, dstBottom);
  present(stretched_, dstRight, dstBottom);
}

void StandIns::DOV_destroyDC(shell::DC dc) {
  if (DOVDC* d = context(dc)) ::DOV_destroyDC(d);
}

void StandIns::DOV_exit() {
  DOV_unloadFont(font_);
  font_ = nullptr;
  // Cleared so that no pointer kept here outlives the library's shutdown.
  sysmem_ = stretched_ = nullptr;
  ::DOV_exit();
}

void StandIns::DisableMainMenu() { shell::OKtoExit = 0; }
void StandIns::EnableMainMenu() { shell::OKtoExit = 1; }

// The window framework's display: the context's pixels shown in (or, headless, captured from)
// the window.
void StandIns::present(DOVDC* dc, int width, int height) {
  // The current context is read through the global __DOV_dc, any other through its own structure.
  const DOVDC& d = DOV_isCurrentDC(dc) ? __DOV_dc : *dc;
  if (win32::IsWindow(window_) && d.surface)
    platform::win32::PresentClient(window_, static_cast<const std::uint16_t*>(d.surface), width, height,
                                   d.mi.bytesPerLine, platform::win32::kFormat565);
}

// Diagonal colour bands that move one pixel a frame, a bar that sweeps across, and a caption.
void StandIns::draw_test_card(std::uint32_t frame) {
  ::DOV_makeCurrentDC(sysmem_);
  auto* pixels = static_cast<std::uint16_t*>(__DOV_dc.surface);
  // The pitch is given in bytes and a pixel takes two, so halve it to step in pixels. Rows are
  // placed by the pitch, not by the width of 320, as they may be padded.
  const int pitch = __DOV_dc.mi.bytesPerLine / 2;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The mask keeps v in the range rgb() needs, and an unsigned sum may wrap freely. For x 200,
      // y 100 and frame 0, 300 becomes 44.
      int v = static_cast<int>((static_cast<std::uint32_t>(x + y) + frame) & 0xFF);
      pixels[y * pitch + x] = rgb(v, 255 - v, (v * 2) & 0xFF);
    }
  }
  int bar = static_cast<int>(frame % 320u);
  // The bar is cut at the right edge, or it would run on into the next row: at frame 310 it covers
  // columns 310 to 319.
  for (int y = 100; y < 140; ++y)
    for (int x = bar; x < std::min(bar + 16, 320); ++x) pixels[y * pitch + x] = rgb(255, 255, 255);
  DOV_setColor(rgb(255, 255, 255));
  DOV_drawStrXY(8, 8, "VZ Quenary");
  DOV_drawStrXY(8, 224, "Esc quits");
}

// Loops until the game is to quit or a network game is to start. A skipped pass still waits and
// advances the frame number, so the animation jumps ahead instead of slowing down.
void StandIns::vz_main() {
  std::uint32_t frame = 0;
  while (!exit_to_dos.get() && !bStartNetGame.get()) {
    ++shell::FrameCountLogic;
    if (shell::skip_cnt > 0) {
      --shell::skip_cnt;
    } else {
      draw_test_card(frame);
      ++shell::FrameCountGraphics;
      shell::WindowsBlt();
    }
    shell::event_wait(1);
    ++frame;
  }
}

}  // namespace vz::app
