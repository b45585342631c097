// The window layer's own model: windows, menus, the queue, timers and the keyboard, and the
// backend interface the two backends implement. Not for use outside platform/win32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/extras.h"
#include "platform/win32/gdi.h"
#include "platform/win32/headless.h"
#include "platform/win32/resources.h"
#include "platform/win32/script.h"
#include "platform/win32/user.h"

namespace win32 {

struct Instance {
  int unused = 0;
};

struct Menu {
  struct Item {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    HMENU popup = nullptr;
  };
  bool alive = true;
  bool is_popup = false;
  std::vector<Item> items;
};

// A registered icon: what LoadIcon hands out.
struct Icon : GdiObject {
  IconTemplate picture;
};

enum class ControlKind { none, button, label, combo, list, edit };

struct Window {
  bool alive = true;
  std::uint64_t serial = 0;  // creation order
  std::string cls;
  WNDCLASSA wc{};
  std::string text;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;  // children
  HWND owner = nullptr;   // top-level windows
  HMENU menu = nullptr;
  int id = 0;
  RECT rect{};  // screen coordinates (top-level) or parent client coordinates (child)
  RECT normal_rect{};
  WNDPROC proc = nullptr;
  LONG_PTR user_data = 0;
  std::map<int, LONG_PTR> extra;
  bool visible = false;
  bool enabled = true;
  bool minimized = false;
  bool maximized = false;
  bool needs_paint = false;
  HWND last_active_popup = nullptr;
  std::vector<HWND> children;
  int menu_bar_draws = 0;

  // Dialogs.
  bool is_dialog = false;
  DLGPROC dlg_proc = nullptr;
  bool dlg_modal = false;
  bool dlg_ended = false;
  INT_PTR dlg_result = 0;
  LONG_PTR msg_result = 0;

  // Controls.
  ControlKind control = ControlKind::none;
  bool checked = false;
  std::vector<std::string> items;
  std::vector<LONG_PTR> item_data;
  int cursel = -1;
  bool filled = false;  // a FillRect on the control's context: what it shows
  RECT fill_rect{};
  COLORREF fill_color = 0;

  bool fullscreen = false;  // shown over the whole desktop (SetFullScreenClient)
  void* native = nullptr;   // the backend's window
  std::uint64_t presents = 0;  // pictures given to the backend for the client area
  bool is_child() const { return (style & WS_CHILD) != 0; }
};

}  // namespace win32

namespace vz::platform::win32::detail {

using namespace ::win32;

// Rows [top, bottom) of a picture.
struct RowBand {
  int top = 0, bottom = 0;
  bool empty() const { return bottom <= top; }
};

// Shows a picture as PresentClient does; `changed` as Backend::present takes it.
bool present_client(HWND hwnd, const void* pixels, int width, int height, int pitch,
                    const PixelFormat& format, const RowBand* changed);

// Shows what was written into the store the backend opened for the window (Backend::Store).
void present_store(HWND hwnd, const RowBand& changed);

// What differs between the headless and the SDL2 backend.
class Backend {
 public:
  virtual ~Backend() = default;
  // Turns outside input that arrived since the last call into messages.
  virtual void pump() = 0;
  virtual int message_box(HWND owner, const std::string& text, const std::string& caption,
                          UINT type) = 0;
  virtual headless::Screen screen() = 0;
  // Nobody is there to answer a dialog (headless, script played out).
  virtual bool unattended() = 0;
  virtual void created(Window&) {}
  virtual void destroyed(Window&) {}
  virtual void state_changed(Window&) {}  // shown, hidden, minimised, maximised, restored
  virtual void geometry_changed(Window&) {}
  virtual void text_changed(Window&) {}
  virtual void raised(Window&) {}
  virtual void fullscreen_changed(Window&) {}
  // `changed`, unless null, holds every row that differs from the picture presented last in
  // this window (an empty band: none), so that the backend need not look for them itself.
  virtual void present(Window& w, const void* pixels, int width, int height, int pitch,
                       const PixelFormat& format, const RowBand* changed) = 0;
  // The backend's own pixels of the picture it shows in `w`, `width` x `height` of 0x00RRGGBB
  // rows `stride` pixels apart, for a caller to write its next picture straight into rather than
  // present one of its own: one pass from a frame to the window. `holds`: the pixels are those
  // last written through a store of this size and presented with present_store; otherwise every
  // pixel is to be written. Null pixels: the backend keeps none; present() then.
  struct Store {
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    bool holds = false;
  };
  virtual Store open_store(Window&, int /*width*/, int /*height*/) { return {}; }
  // Shows the picture in the store opened last for `w`; `changed` holds every row written since
  // its last present.
  virtual void present_store(Window&, const RowBand& /*changed*/) {}
  virtual void cursor_shown(bool) {}
  virtual void cursor_moved(int, int) {}
  // The desktop changed depth or size (scripted; the real one reports its own).
  virtual void display_changed(int /*bits*/, int /*width*/, int /*height*/) {}
};

Backend& backend();
std::unique_ptr<Backend> make_headless_backend();
#ifdef VZ_HAVE_SDL2
std::unique_ptr<Backend> make_sdl2_backend();
#endif

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  std::uint32_t due;
};

struct State {
  std::uint64_t next_serial = 1;
  std::vector<std::unique_ptr<Window>> windows;  // every window ever made, dead ones marked
  std::vector<std::unique_ptr<Menu>> menus;
  std::map<std::string, WNDCLASSA> classes;  // by lower-case name
  std::map<std::string, std::string> class_names;
  std::map<std::string, std::string> class_menu_names;
  std::map<std::string, MenuTemplate> menu_resources;
  std::map<std::string, DialogTemplate> dialog_resources;
  std::map<std::string, std::unique_ptr<Icon>> icon_resources;
  std::deque<MSG> queue;
  bool quit_pending = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  UINT_PTR next_timer_id = 1;
  std::array<BYTE, 256> keys{};        // as the taken key messages say
  std::array<BYTE, 256> async_keys{};  // as the input says
  HWND active = nullptr;
  HWND focus = nullptr;
  POINT cursor{0, 0};
  int cursor_count = 0;
  HCURSOR cursor_shape = nullptr;
  DWORD last_message_time = 0;
  DWORD version = 0x00000004;  // NT family, 4.0
};

State& state();
void reset_state();

Window* live(HWND hwnd);
Menu* live(HMENU menu);
std::string lower(std::string s);
HWND top_level(HWND hwnd);
bool is_descendant(HWND child, HWND ancestor);
RECT client_rect_in_screen(const Window& w);
void register_builtin_classes();

// Turns one input event into messages, as the system would (shared by scripts and SDL2).
void deliver(const InputEvent& e);
// `fresh` is false for a key found held when a window gains the focus (it went down elsewhere,
// or before a mode switch): it is down, but it is no Alt tap of its own.
void post_key(BYTE vk, bool down, bool extended, bool fresh);
// Plays the scheduled input that is due, and pending termination requests.
void play_due_input();
// Lets the pump observer (SetPumpObserver) run.
void observe_pump();
// Forgets termination requests and the Alt tap (tests).
void reset_termination();
// When the next scheduled input is due (false: none is).
bool next_input_due(std::uint32_t* at);

// Records a message box answer before asking the backend (headless scripted answers).
int take_scripted_answer();
void queue_answer(int id);
void clear_answers();

// The dialog under the user's hand: the active window when it is a dialog, else the newest.
HWND current_dialog();

// Modules and the GDI model (modules.cpp, gdi*.cpp): a loaded module by name, and the resets.
HMODULE module_handle(LPCSTR name);
void reset_modules();
void reset_gdi();

constexpr UINT kPickMessage = 0x7FF0;  // private to our combo and list boxes: pick entry wParam
// Private to our edit box: the user changed its text, which the parent hears as EN_CHANGE.
constexpr UINT kEditedMessage = 0x7FF1;

}  // namespace vz::platform::win32::detail
