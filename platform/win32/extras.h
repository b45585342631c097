// What our layer adds to the Win32 calls: presenting pixels in a window's client area, driving
// menus and dialogs as a user would, and turning termination signals into a close request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/win32/types.h"

namespace vz::platform::win32 {

using ::win32::HWND;
using ::win32::UINT;

// Storage bits (16, 24 or 32) and channel masks of a picture in memory.
struct PixelFormat {
  int bits;
  std::uint32_t rmask, gmask, bmask;
};
constexpr PixelFormat kFormat565{16, 0xF800, 0x07E0, 0x001F};
constexpr PixelFormat kFormat555{16, 0x7C00, 0x03E0, 0x001F};
constexpr PixelFormat kFormatXRGB{32, 0x00FF0000, 0x0000FF00, 0x000000FF};

// Shows a picture in the client area of a top-level window, scaled to fill it (SDL2), or
// captures it (headless). False for a bad window or format.
bool PresentClient(HWND hwnd, const void* pixels, int width, int height, int pitch,
                   const PixelFormat& format);

// Shows a top-level window over the whole desktop, each picture presented in it scaled to fit
// and keeping its aspect (SDL2: desktop full screen, letterboxed), or back as a plain window.
// False for a bad window.
bool SetFullScreenClient(HWND hwnd, bool on);
bool IsFullScreenClient(HWND hwnd);

// Storage that starts on a cache line, for rows of pixels written a line at a time: a write that
// straddles two lines costs as two.
template <class T>
struct LineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  LineAllocator() = default;
  template <class U>
  LineAllocator(const LineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kLine); }
  friend bool operator==(const LineAllocator&, const LineAllocator&) { return true; }
};
template <class T>
using LineVector = std::vector<T, LineAllocator<T>>;

// Converts one pixel of `format` to 0x00RRGGBB.
std::uint32_t to_xrgb(std::uint32_t pixel, const PixelFormat& format);

// The widest vectors a conversion of the screen's 16-bit formats may use; it takes the widest the
// processor has up to that.
enum class Vectors {
  portable,  // the compiler's own eight-pixel vectors
  avx2,
  avx512vbmi,
  widest,  // whatever the processor offers
};

// to_xrgb for many pixels of one format: the masks are looked at once, not per pixel.
class XrgbConverter {
 public:
  explicit XrgbConverter(const PixelFormat& format, Vectors vectors = Vectors::widest);
  // The vectors the screen's formats go through on this processor.
  Vectors vectors() const { return vectors_; }
  std::uint32_t operator()(std::uint32_t pixel) const {
    if (!table16_.empty()) return table16_[pixel & 0xFFFF];
    std::uint32_t out = 0;
    for (const Channel& c : channels_)
      out = out << 8 | c.widen[((pixel & c.mask) >> c.shift) >> c.drop];
    return out;
  }
  // Every pixel of a 16-bit format in one table, or null for other formats.
  const std::uint32_t* table16() const { return table16_.empty() ? nullptr : table16_.data(); }
  // `count` pixels of a 16-bit format (as they lie in memory) converted into `out`. The screen's
  // own 5:6:5 and 5:5:5 are computed in vectors, 8 to 32 pixels at a time: a frame converts tens
  // of thousands of pixels, and lookups spread over the 256 KB table would push the frame's
  // texels from the cache.
  // With `repeat`, each pixel is written that many times over (a picture widened by it).
  void row16(const void* src, std::uint32_t* out, int count, int repeat = 1) const;
  // row16 of only the span of pixels that differ from `kept`, a copy of the pixels whose
  // conversion `out` holds already; `kept` takes them, in the same pass. Each converted pixel
  // goes into `rows` rows `stride` pixels apart (a widened picture's row written down as often as
  // across). False when nothing differed.
  bool row16_changed(const void* src, std::uint16_t* kept, std::uint32_t* out, int count,
                     int repeat = 1, int rows = 1, std::ptrdiff_t stride = 0) const;
  // The first of the rows that changed and one past the last; both 0 when none did.
  struct Changed {
    int first, end;
  };
  // row16_changed for `n` rows: row r of the picture at `src` + r * `pitch` bytes, its kept copy
  // at `kept` + r * `kept_step` and its place at `out` + r * `out_step`.
  Changed rows16_changed(const void* src, std::ptrdiff_t pitch, std::uint16_t* kept,
                         std::ptrdiff_t kept_step, std::uint32_t* out, std::ptrdiff_t out_step,
                         int count, int n, int repeat = 1, int rows = 1,
                         std::ptrdiff_t stride = 0) const;

 private:
  // Whether the screen's formats go through vectors `repeat` times across into `rows` rows.
  bool screen_lanes(int repeat, int rows) const {
    return green_bits_ && (repeat == 1 ? rows == 1 : repeat == 2 && (rows == 1 || rows == 2));
  }
  bool span16_changed(const std::uint8_t* p, std::uint16_t* kept, std::uint32_t* out, int count,
                      int repeat, int rows, std::ptrdiff_t stride) const;
  void convert16(const void* src, std::uint16_t* kept, std::uint32_t* out, int count, int repeat,
                 int rows, std::ptrdiff_t stride) const;
  struct Channel {
    std::uint32_t mask = 0;
    int shift = 0, drop = 0;  // the field's low bit, and the bits below its top eight
    std::uint8_t widen[256] = {};
  };
  Channel channels_[3];                 // red, green, blue
  std::vector<std::uint32_t> table16_;  // every pixel of a 16-bit format, made once
  int green_bits_ = 0;                  // 6 for 5:6:5, 5 for 5:5:5, 0 for any other format
  Vectors vectors_ = Vectors::portable;
};

// The converter of `format`, made on first use and kept (copies convert every frame).
const XrgbConverter& converter_for(const PixelFormat& format);

// The user chooses a menu command: WM_COMMAND is posted when the item exists and is enabled.
bool ChooseMenuCommand(HWND hwnd, UINT id);
// The user clicks a dialog control (auto check boxes toggle, auto radio buttons take the check
// from their group) or picks entry `index` of a combo box; nothing for disabled controls.
bool ClickDlgItem(HWND dlg, int id);
bool PickComboItem(HWND dlg, int id, int index);
// A double click on entry `index` of a list box: picked, and LBN_DBLCLK for a notifying list.
bool DoubleClickListItem(HWND dlg, int id, int index);
// The user types `text` over the whole text of an edit box; its dialog hears EN_CHANGE.
bool TypeDlgItemText(HWND dlg, int id, const char* text);

// The buttons of a message box of `type` (MB_OK ... MB_RETRYCANCEL; others are MB_OK) in
// order, each with its key: the first letter of its label.
struct MessageBoxButton {
  int id;             // IDOK, IDCANCEL ...
  const char* label;  // "OK", "Cancel" ...
};
std::vector<MessageBoxButton> MessageBoxButtons(UINT type);
// The button chosen by MB_DEFBUTTON1-3 (the first when there is no such button): its index.
int MessageBoxDefault(UINT type);
// What a key answers in a box whose button `focused` (an index) has the focus: Enter and Space
// that button, Escape Cancel or else the last button, a button's letter that button; 0 for any
// other key. A box that is ended without a choice (its window closed, the program told to end)
// answers as Escape.
int MessageBoxKeyAnswer(UINT type, ::win32::BYTE vk, int focused);

// The menu bar under the user's hand: which pop-up of which window is open and which of its
// items is highlighted (-1 none). Tapping Alt (or F10) in a window with a menu opens its first
// pop-up; then Left and Right change pop-up, Up and Down the item, Enter chooses an enabled
// item and Escape closes. While a pop-up is open the keys go to it, not to the window.
struct MenuTracking {
  HWND window = nullptr;
  int popup = -1;
  int item = -1;
};
const MenuTracking& menu_tracking();
// False when the window has no such pop-up, is disabled or is shown full screen.
bool OpenMenuPopup(HWND hwnd, int popup);
void HighlightMenuItem(int item);
void CloseMenu();
// Chooses the highlighted item as ChooseMenuCommand does and closes the menu.
bool ChooseTrackedItem();
// A key pressed while a pop-up is open; false when none is.
bool MenuKey(::win32::BYTE vk);
// Alt (or F10) down now and up later opens no menu: a display-mode switch came in between.
void EndMenuKeyTracking();

// Called on every pass of a modal loop (a dialog or a message box), so that what must go on
// while the user answers does (the network game answers its peer); nullptr: nothing.
void SetModalIdle(void (*idle)());
void ModalIdle();

// Called on every pass of a message pump after the backend's events are taken in, so that an
// emulated display refreshes while the program waits; nullptr: nothing.
void SetPumpObserver(void (*observer)());

// SIGINT, SIGTERM and SIGHUP ask the program to end: the next message pump takes the quit
// message (code 0), whatever window or dialog is open and whether or not a close would be
// allowed, so the program leaves its loops and shuts down as after Exit. A third signal ends the
// process at once. One the process was started ignoring stays ignored.
void InstallTerminationRequests();
bool TerminationRequested();

// The first top-level window still alive that is not a dialog.
HWND MainWindow();

}  // namespace vz::platform::win32
