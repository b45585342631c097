/*
 * Carries the host's drawing calls, made with opaque context handles, over to the graphics library
 * and the window framework. InitDOVW comes first, since it creates the contexts that gDC and
 * SysMemDC hand out. Many methods share their name with a library function, so the leading ::
 * decides which one is called; without it the method would call itself. Calls given a null context
 * do nothing or report failure.
 */
#include "host/window/graphics.h"

#include "host/data/loader.h"
#include "host/window/gm.h"
#include "platform/fs/path.h"

namespace vz::window {
namespace {

DOVDC* ctx(shell::DC dc) { return static_cast<DOVDC*>(dc); }

}  // namespace

std::string data_file(const std::string& name) {
  auto real = fs::resolve(data::data_directory(), name);
  return real ? *real : name;
}

// Inside the class this name means the method below, so the shared pointers are cleared as well.
WindowSubsystems::~WindowSubsystems() { DOV_exit(); }

void WindowSubsystems::InitDOVW() {
  window::InitDOVW(eventProc_);
  // The framework made this context current without going through this class, so current_ has to
  // be set by hand.
  current_ = window::state().SysMemDC;
}

shell::DC WindowSubsystems::gDC() { return window::state().gDC; }
shell::DC WindowSubsystems::SysMemDC() { return window::state().SysMemDC; }

void WindowSubsystems::DOV_makeCurrentDC(shell::DC dc) {
  current_ = ctx(dc);
  ::DOV_makeCurrentDC(current_);
}

void WindowSubsystems::DOV_clearDevice() {
  // A mode switch replaces the contexts without updating current_, so the library is asked whether
  // it is still the current one before anything is drawn.
  if (current_ && DOV_isCurrentDC(current_)) ::DOV_clearDevice();
}

void WindowSubsystems::DOV_useDefaultPalette() {
  if (!current_ || !DOV_isCurrentDC(current_)) return;
  palette_t pal[256];
  DOV_getDefaultPalette(current_, pal);
  DOV_setPalette(current_, pal, 256, 0);
  DOV_realizePalette(current_, 256, 0, 0);
}

void WindowSubsystems::DOV_useDefaultFont() {
  if (state().defFontW && current_ && DOV_isCurrentDC(current_)) DOV_useFont(state().defFontW);
}

bool WindowSubsystems::DOV_getBitmapSize(const std::string& name, int* w, int* h, int* depth) {
  return ::DOV_getBitmapSize(data_file(name).c_str(), w, h, depth, nullptr) != 0;
}

// A picture context with the depth and pixel format of `like`.
shell::DC WindowSubsystems::DOV_createMemoryDCLike(shell::DC like, int w, int h) {
  // Only depth and pixel format are taken over; colours need a separate DOV_copyPalette.
  DOVDC* l = ctx(like);
  if (!l) return nullptr;
  pixel_format_t pf;
  DOV_getPixelFormat(l, &pf);
  return ::DOV_createMemoryDC(w, h, DOV_getBitsPerPixel(l), &pf);
}

bool WindowSubsystems::DOV_loadBitmapIntoDC(shell::DC dc, const std::string& name, int x, int y) {
  return dc && ::DOV_loadBitmapIntoDC(ctx(dc), data_file(name).c_str(), x, y, 1) != 0;
}

int WindowSubsystems::DOV_bitsPerPixel(shell::DC dc) {
  return dc ? DOV_getBitsPerPixel(ctx(dc)) : 0;
}

void WindowSubsystems::DOV_copyPalette(shell::DC from, shell::DC to) {
  if (!from || !to) return;
  palette_t pal[256];
  DOV_getPalette(ctx(from), pal, 256, 0);
  DOV_setPalette(ctx(to), pal, 256, 0);
  DOV_realizePalette(ctx(to), 256, 0, 0);
}

void WindowSubsystems::DOV_bitBltCoord(shell::DC dst, shell::DC src, int left, int top, int right,
                                       int bottom, int dstLeft, int dstTop) {
  if (dst && src)
    ::DOV_bitBltCoord(ctx(dst), ctx(src), left, top, right, bottom, dstLeft, dstTop,
                      DOV_REPLACE_MODE);
}

void WindowSubsystems::DOV_stretchBltCoord(shell::DC dst, shell::DC src, int left, int top,
                                           int right, int bottom, int dstLeft, int dstTop,
                                           int dstRight, int dstBottom) {
  if (dst && src)
    ::DOV_stretchBltCoord(ctx(dst), ctx(src), left, top, right, bottom, dstLeft, dstTop, dstRight,
                          dstBottom);
}

void WindowSubsystems::DOV_destroyDC(shell::DC dc) {
  if (!dc) return;
  // Forgotten before it is destroyed, so that later clear, palette and font calls do not use a
  // dead context.
  if (ctx(dc) == current_) current_ = nullptr;
  ::DOV_destroyDC(ctx(dc));
}

// The library's shutdown destroys every context and the main window with them.
void WindowSubsystems::DOV_exit() {
  DOV_unloadFont(state().defFontW);
  state().defFontW = nullptr;
  current_ = nullptr;
  window::state().gDC = window::state().SysMemDC = nullptr;
  // Clearing the window handle too makes a later createMainWindow build a new window instead of
  // using the destroyed one.
  state().GM_dc = GMDC{};
  ::DOV_exit();
}

std::string WindowSubsystems::DOV_errorMsg() { return ::DOV_errorMsg(DOV_result()); }

}  // namespace vz::window
