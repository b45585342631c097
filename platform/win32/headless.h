// Control of the headless backend for tests and tools: the screen it pretends to have, the
// message boxes it recorded and the answers it gives, and the frames it captured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/resources.h"
#include "platform/win32/types.h"

namespace vz::platform::win32::headless {

using ::win32::HWND;
using ::win32::UINT;

// Destroys every window, class, menu, resource, timer and queued message, clears the keyboard,
// the records and the input script, restores the default screen and system version, and resets
// the fake clock. Selects the headless backend.
void reset();

struct Screen {
  int width = 1024;
  int height = 768;
  int bits_per_pixel = 32;
  int planes = 1;
  // Channel masks of a 16, 24 or 32-bit screen; all 0 means the usual ones of its depth
  // (5:6:5 at 16 bits, red 0xFF0000 at 24 and 32 bits).
  std::uint32_t red_mask = 0;
  std::uint32_t green_mask = 0;
  std::uint32_t blue_mask = 0;
};
void set_screen(const Screen& s);
Screen screen();

struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int answer;
  std::uint32_t time;
};
const std::vector<MessageBoxRecord>& message_boxes();
// Answers for the coming boxes, in order; without one a box answers its default button.
void answer_next(int id);
// Whether boxes are also written to standard error (default: yes, so a headless run shows them).
void set_echo(bool on);

struct Frame {
  HWND hwnd;
  int width;
  int height;
  std::vector<std::uint32_t> xrgb;  // 0x00RRGGBB, row after row
  std::uint32_t time;
  bool fullscreen;  // the window was shown over the whole desktop
};
std::size_t frame_count();
// The last frame presented in `hwnd` (any window when null), or null.
const Frame* last_frame(HWND hwnd = nullptr);

// What a control shows from the last FillRect on its context (filled false: nothing), and
// forgetting it.
struct Painted {
  bool filled;
  ::win32::RECT rect;
  ::win32::COLORREF color;
};
Painted painted(HWND control);

// A registered dialog template, or null.
const ::win32::DialogTemplate* dialog_template(::win32::ResourceId name);

// The picture of an icon that LoadIcon handed out, or null.
const ::win32::IconTemplate* icon_picture(::win32::HICON icon);
void clear_painted(HWND control);

}  // namespace vz::platform::win32::headless
