#include "source/app/standins.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/extras.h"
#include "platform/win32/user.h"
#include "source/machine/host.h"
#include "source/startup/pacing.h"
#include "source/startup/winmain.h"

namespace vz::app {
namespace {

std::uint16_t rgb(int r, int g, int b) {
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Closing is honoured only while quitting is allowed (not during the intro pictures).
win32::LRESULT stand_in_window_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  switch (m) {
    case win32::WM_CLOSE:
      if (shell::OKtoExit) win32::PostQuitMessage(0);
      return 0;
    case win32::WM_KEYDOWN:
      if (w == win32::VK_ESCAPE && shell::OKtoExit) win32::PostMessage(h, win32::WM_CLOSE, 0, 0);
      return 0;
    case win32::WM_PAINT:
      win32::ValidateRect(h, nullptr);
      return 0;
    default:
      return win32::DefWindowProc(h, m, w, l);
  }
}

}  // namespace

StandIns::StandIns() { current_ = &sysmem_; }

StandIns::~StandIns() {
  if (win32::IsWindow(window_)) win32::DestroyWindow(window_);
}

Surface* StandIns::surface(shell::DC dc) {
  if (dc == &display_) return &display_;
  if (dc == &sysmem_) return &sysmem_;
  for (auto& p : pictures_)
    if (p.get() == dc) return p.get();
  return nullptr;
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
  win32::AdjustWindowRect(&r, style, win32::FALSE);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = std::max(0, (win32::GetSystemMetrics(win32::SM_CXSCREEN) - w) / 2);
  int y = std::max(0, (win32::GetSystemMetrics(win32::SM_CYSCREEN) - h) / 2);
  window_ = win32::CreateWindowEx(0, shell::kAppName, shell::kAppName, style, x, y, w, h, nullptr, nullptr,
                                  wc.hInstance, nullptr);
  win32::ShowWindow(window_, win32::SW_SHOWNORMAL);
  win32::SetForegroundWindow(window_);
  shell::ActualScreenWidth = 320;
  shell::ActualScreenHeight = 240;
}

void StandIns::DOV_clearDevice() {
  if (current_) std::fill(current_->pixels.begin(), current_->pixels.end(), 0);
}

bool StandIns::DOV_getBitmapSize(const std::string& name, int* w, int* h, int* depth) {
  for (const auto& p : shell::kIntroPictures) {
    if (name == p.file) {
      *w = 320, *h = 240, *depth = 16;
      return true;
    }
  }
  return false;
}

shell::DC StandIns::DOV_createMemoryDCLike(shell::DC, int w, int h) {
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  pictures_.push_back(std::make_unique<Surface>(w, h));
  return pictures_.back().get();
}

// A title card in its own colour for each picture: bands that darken downwards.
bool StandIns::DOV_loadBitmapIntoDC(shell::DC dc, const std::string& name, int, int) {
  Surface* s = surface(dc);
  if (!s) return false;
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  int r = 64 + static_cast<int>(hash & 0x7F), g = 64 + static_cast<int>((hash >> 8) & 0x7F),
      b = 64 + static_cast<int>((hash >> 16) & 0x7F);
  for (int y = 0; y < s->height; ++y) {
    int shade = 255 - (y * 160) / std::max(1, s->height);
    bool band = (y / 24) % 2 == 0;
    std::uint16_t px = rgb(r * shade / 255, g * shade / 255, (band ? b : b / 2) * shade / 255);
    std::fill_n(s->pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->width, s->width, px);
  }
  return true;
}

void StandIns::DOV_bitBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom, int dstLeft,
                               int dstTop) {
  Surface* d = surface(dst);
  Surface* s = surface(src);
  if (!d || !s) return;
  for (int y = top; y < bottom; ++y) {
    int dy = dstTop + y - top;
    if (y < 0 || y >= s->height || dy < 0 || dy >= d->height) continue;
    for (int x = left; x < right; ++x) {
      int dx = dstLeft + x - left;
      if (x < 0 || x >= s->width || dx < 0 || dx >= d->width) continue;
      d->pixels[static_cast<std::size_t>(dy * d->width + dx)] = s->pixels[static_cast<std::size_t>(y * s->width + x)];
    }
  }
  if (d == &display_) present(display_);
}

void StandIns::DOV_stretchBltCoord(shell::DC dst, shell::DC src, int left, int top, int right, int bottom,
                                   int dstLeft, int dstTop, int dstRight, int dstBottom) {
  Surface* d = surface(dst);
  Surface* s = surface(src);
  int dw = dstRight - dstLeft, dh = dstBottom - dstTop, sw = right - left, sh = bottom - top;
  if (!d || !s || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || dw > 4096 || dh > 4096) return;
  if (d == &display_ && (display_.width != dstRight || display_.height != dstBottom))
    display_ = Surface(dstRight, dstBottom);
  for (int y = 0; y < dh; ++y) {
    int sy = top + y * sh / dh, dy = dstTop + y;
    if (sy < 0 || sy >= s->height || dy < 0 || dy >= d->height) continue;
    for (int x = 0; x < dw; ++x) {
      int sx = left + x * sw / dw, dx = dstLeft + x;
      if (sx < 0 || sx >= s->width || dx < 0 || dx >= d->width) continue;
      d->pixels[static_cast<std::size_t>(dy * d->width + dx)] = s->pixels[static_cast<std::size_t>(sy * s->width + sx)];
    }
  }
  if (d == &display_) present(display_);
}

void StandIns::DOV_destroyDC(shell::DC dc) {
  if (current_ == dc) current_ = nullptr;
  std::erase_if(pictures_, [&](const std::unique_ptr<Surface>& p) { return p.get() == dc; });
}

void StandIns::DOV_exit() {
  current_ = nullptr;
  pictures_.clear();
}

void StandIns::DisableMainMenu() { shell::OKtoExit = 0; }
void StandIns::EnableMainMenu() { shell::OKtoExit = 1; }

void StandIns::present(const Surface& s) {
  if (win32::IsWindow(window_))
    platform::win32::PresentClient(window_, s.pixels.data(), s.width, s.height, s.width * 2,
                                   platform::win32::kFormat565);
}

// Diagonal colour bands that move one pixel a frame, and a bar that sweeps across.
void StandIns::draw_test_card(std::uint32_t frame) {
  for (int y = 0; y < sysmem_.height; ++y) {
    for (int x = 0; x < sysmem_.width; ++x) {
      int v = static_cast<int>((static_cast<std::uint32_t>(x + y) + frame) & 0xFF);
      sysmem_.pixels[static_cast<std::size_t>(y * sysmem_.width + x)] = rgb(v, 255 - v, (v * 2) & 0xFF);
    }
  }
  int bar = static_cast<int>(frame % static_cast<std::uint32_t>(sysmem_.width));
  for (int y = 100; y < 140; ++y)
    for (int x = bar; x < std::min(bar + 16, sysmem_.width); ++x)
      sysmem_.pixels[static_cast<std::size_t>(y * sysmem_.width + x)] = rgb(255, 255, 255);
}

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
