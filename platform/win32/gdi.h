// The GDI calls the host needs now: a device context for a window or the screen, and the
// screen's capabilities (bits per pixel and planes). Drawing through GDI comes with the
// graphics library's windowed output, which extends DeviceContext.
#pragma once

#include "platform/win32/types.h"

namespace win32 {

struct GdiObject {
  int stock = -1;
  virtual ~GdiObject() = default;
};

struct DeviceContext {
  HWND window = nullptr;  // null: the screen
  bool released = false;
  virtual ~DeviceContext() = default;
};

HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
HGDIOBJ GetStockObject(int index);

}  // namespace win32
