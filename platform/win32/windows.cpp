// Window classes, windows, their geometry and state, activation and focus.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {

// Keeps the table of window classes and windows in one shared State and moves windows through
// creation, display, activation, focus and destruction. Public calls turn a handle into a Window
// with live(), change its fields, tell the backend about top-level windows, and send messages that
// DefWindowProc may answer by calling back in. Those nested calls are why fields are usually
// updated before a message goes out. Destroyed windows stay in the list, marked not alive, so an
// old handle can still be looked up.
State& state() {
  static State s;
  static bool ready = false;
  if (!ready) {
    // Set before registering, because RegisterClass calls state() again and that nested call must
    // not start a second registration.
    ready = true;
    register_builtin_classes();
  }
  return s;
}

// Marks everything dead without sending window messages; only the backend hears of it. Handles
// kept from before the reset are no longer in the new lists, so live() answers null for them.
void reset_state() {
  State& s = state();
  // Windows and menus of the old state stay allocated so stale handles stay recognisable.
  static std::vector<std::unique_ptr<Window>> graveyard;
  static std::vector<std::unique_ptr<Menu>> menu_graveyard;
  static std::vector<std::unique_ptr<Icon>> icon_graveyard;
  for (auto& w : s.windows) {
    if (w->alive) backend().destroyed(*w);
    w->alive = false;
    // Keeping the object allocated also stops a new window from getting the same address, which
    // would make a stale handle look valid.
    graveyard.push_back(std::move(w));
  }
  for (auto& m : s.menus) {
    m->alive = false;
    menu_graveyard.push_back(std::move(m));
  }
  for (auto& [name, icon] : s.icon_resources) icon_graveyard.push_back(std::move(icon));
  s = State{};
  // Must follow the assignment above, which has just emptied the class table.
  register_builtin_classes();
  reset_modules();
  reset_gdi();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Compares addresses only and reads a Window after it is found in the list, so a stale or made-up
// handle yields null instead of a bad read. The search is linear in the number of windows created
// since the last reset.
Window* live(HWND hwnd) {
  if (!hwnd) return nullptr;
  for (auto& w : state().windows)
    if (w.get() == hwnd) return w->alive ? w.get() : nullptr;
  return nullptr;
}

Menu* live(HMENU menu) {
  if (!menu) return nullptr;
  for (auto& m : state().menus)
    if (m.get() == menu) return m->alive ? m.get() : nullptr;
  return nullptr;
}

// Follows parent links but not owner links, so an owned popup is its own top level. A dead handle
// gives null; a child whose parent is gone gives the child itself.
HWND top_level(HWND hwnd) {
  Window* w = live(hwnd);
  while (w && w->is_child() && live(w->parent)) w = live(w->parent);
  return w;
}

// A live window counts as its own descendant, so the focus checks also cover focus on the window
// itself.
bool is_descendant(HWND child, HWND ancestor) {
  for (Window* w = live(child); w; w = w->is_child() ? live(w->parent) : nullptr)
    if (w == ancestor) return true;
  return false;
}

namespace {

constexpr int kCaption = 19;
constexpr int kMenuBar = 19;

// Non-client frame of our windows: border, caption and menu bar.
struct Frame {
  int left, top, right, bottom;
};

// Children get at most a 1 pixel border and no caption or menu. A sizable top-level window with
// caption and menu has borders of 4 and a top of 4 + 19 + 19 = 42, so a 640x480 window leaves a
// client area of 632x434.
Frame frame_of(DWORD style, bool menu) {
  int b = 0;
  if (style & WS_CHILD) {
    b = (style & WS_BORDER) ? 1 : 0;
  } else if (style & WS_THICKFRAME) {
    b = 4;
  } else if (style & (WS_DLGFRAME | WS_BORDER)) {
    b = 3;
  }
  int top = b;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a
  // plain border must not gain a caption.
  if (!(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION) top += kCaption;
  if (!(style & WS_CHILD) && menu) top += kMenuBar;
  return {b, top, b, b};
}

Frame frame_of(const Window& w) { return frame_of(w.style, live(w.menu) != nullptr); }

// The desktop is not in the State list, so live() does not find it and callers that accept it
// compare handles first. Its size is read from the backend again on each call.
Window& desktop() {
  static Window d;
  d.cls = "#32769";
  d.visible = true;
  vz::platform::win32::headless::Screen s = backend().screen();
  d.rect = {0, 0, s.width, s.height};
  return d;
}

HWND desktop_handle() { return &desktop(); }

// A child's rect is relative to its parent's client area, so the parent's client origin is added.
// That origin is found the same way, which walks up through nested children.
RECT screen_rect_of(const Window& w) {
  if (!w.is_child()) return w.rect;
  Window* p = live(w.parent);
  RECT r = w.rect;
  if (p) {
    RECT pc = client_rect_in_screen(*p);
    r.left += pc.left;
    r.right += pc.left;
    r.top += pc.top;
    r.bottom += pc.top;
  }
  return r;
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Goes through GetClientRect, so a minimised window reports a size of 0 by 0. The minimised state
// wins if both flags are set.
LRESULT send_size(Window& w) {
  RECT c{};
  GetClientRect(&w, &c);
  WPARAM kind = w.minimized ? SIZE_MINIMIZED : w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
  return SendMessage(&w, WM_SIZE, kind,
                     MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
}

// Stores the rectangle before telling anyone, so a handler that asks for the geometry during
// WM_MOVE or WM_SIZE sees the new values.
void set_rect(Window& w, const RECT& r, bool move_msg, bool size_msg) {
  w.rect = r;
  if (!w.is_child()) backend().geometry_changed(w);
  if (move_msg) {
    RECT c = client_rect_in_screen(w);
    // Carries the client area's origin, not the window's corner. The cast to WORD keeps the low 16
    // bits, so -4 travels as 65532 and the receiver must read it as signed.
    SendMessage(&w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(c.left), static_cast<WORD>(c.top)));
  }
  if (size_msg) send_size(w);
}

// A visible, non-minimised top-level window to activate when `gone` stops being active.
HWND next_to_activate(Window* gone) {
  // A visible owner is preferred over the search below. DestroyWindow passes a window already
  // marked dead, whose fields are still readable because its object is kept.
  if (gone && live(gone->owner) && live(gone->owner)->visible) return gone->owner;
  auto& ws = state().windows;
  // Runs from newest to oldest by creation, since the list does not record stacking order.
  for (auto it = ws.rbegin(); it != ws.rend(); ++it) {
    Window* w = it->get();
    if (w != gone && w->alive && !w->is_child() && w->visible && !w->minimized && w->enabled)
      return w;
  }
  return nullptr;
}

}  // namespace

RECT client_rect_in_screen(const Window& w) {
  RECT s = screen_rect_of(w);
  Frame f = frame_of(w);
  // The maximum keeps the client area from turning inside out: a sizable window 5 wide has borders
  // of 4 on each side, which gives width 0 rather than -3.
  return {s.left + f.left, s.top + f.top, std::max(s.left + f.left, s.right - f.right),
          std::max(s.top + f.top, s.bottom - f.bottom)};
}

// The active dialog wins; otherwise the newest live dialog that has not ended is taken.
HWND current_dialog() {
  Window* a = live(state().active);
  if (a && a->is_dialog) return a;
  auto& ws = state().windows;
  for (auto it = ws.rbegin(); it != ws.rend(); ++it)
    if ((*it)->alive && (*it)->is_dialog && !(*it)->dlg_ended) return it->get();
  return nullptr;
}

}  // namespace vz::platform::win32::detail

namespace vz::platform::win32 {
// Picks the oldest live top-level window that is not a dialog, whether or not it is visible.
HWND MainWindow() {
  for (auto& w : detail::state().windows)
    if (w->alive && !w->is_child() && !w->is_dialog) return w.get();
  return nullptr;
}
}  // namespace vz::platform::win32

namespace win32 {

using namespace vz::platform::win32::detail;

HINSTANCE GetModuleHandle(LPCSTR name) {
  static Instance instance;
  return name ? module_handle(name) : &instance;
}

// Class names are matched without regard to case, and registering a name twice fails with 0. The
// result is 0xC000 plus the number of classes now stored, so the third class gets 0xC003.
ATOM RegisterClass(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return 0;
  State& s = state();
  std::string key = lower(wc->lpszClassName);
  if (s.classes.count(key)) return 0;
  s.classes[key] = *wc;
  s.class_names[key] = wc->lpszClassName;
  s.class_menu_names[key] = wc->lpszMenuName ? wc->lpszMenuName : "";
  // The stored class must point at strings the State owns, as the caller may free or reuse its own
  // buffers after this call.
  s.classes[key].lpszClassName = s.class_names[key].c_str();
  s.classes[key].lpszMenuName =
      s.class_menu_names[key].empty() ? nullptr : s.class_menu_names[key].c_str();
  return static_cast<ATOM>(0xC000 + s.classes.size());
}

// Refuses while a live window uses the class; destroyed windows still in the list do not count.
BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  if (!name) return FALSE;
  State& s = state();
  std::string key = lower(name);
  if (!s.classes.count(key)) return FALSE;
  for (auto& w : s.windows)
    if (w->alive && lower(w->cls) == key) return FALSE;  // still in use
  s.classes.erase(key);
  return TRUE;
}

// The copied structure's name pointers still refer to strings held by the State, so callers must
// not free them.
BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASSA* out) {
  if (!name || !out) return FALSE;
  auto it = state().classes.find(lower(name));
  if (it == state().classes.end()) return FALSE;
  *out = it->second;
  return TRUE;
}

// Returns null for an unknown class, for a child without a live parent, or when the WM_CREATE
// handler refuses or destroys the window. WM_CREATE comes first, then WM_SIZE, then showing.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE inst, void* param) {
  State& s = state();
  if (!className) return nullptr;
  auto it = s.classes.find(lower(className));
  if (it == s.classes.end()) return nullptr;
  if ((style & WS_CHILD) && !live(parent)) return nullptr;

  auto owned = std::make_unique<Window>();
  Window& w = *owned;
  w.serial = s.next_serial++;
  w.cls = it->second.lpszClassName;
  w.wc = it->second;
  w.text = title ? title : "";
  // These four bits describe changing state, which lives in separate flags; GetWindowLongPtr puts
  // them back into the style it reports.
  w.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED);
  w.ex_style = exStyle;
  w.proc = it->second.lpfnWndProc;
  w.enabled = !(style & WS_DISABLED);
  if (w.is_child()) {
    w.parent = parent;
    // For a child, the menu argument is its control id rather than a menu handle.
    w.id = static_cast<int>(reinterpret_cast<std::intptr_t>(menu));
  } else {
    // Owners are top-level windows, so passing a child here makes its topmost ancestor the owner.
    w.owner = top_level(parent);
    if (live(menu)) {
      w.menu = menu;
    } else if (it->second.lpszMenuName) {
      w.menu = LoadMenu(inst, it->second.lpszMenuName);
    }
  }
  // A default x replaces y as well, and below a default width replaces the height.
  if (x == CW_USEDEFAULT) x = y = 100;
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  w.rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
  w.normal_rect = w.rect;
  // Listed before WM_CREATE so that live() finds the window while its handler runs. The reference
  // w stays valid because the move transfers the pointer, not the Window.
  s.windows.push_back(std::move(owned));
  if (w.is_child()) live(parent)->children.push_back(&w);

  if (!w.is_child()) backend().created(w);
  // The structure lists height before width and y before x, the reverse of this function's
  // parameters.
  CREATESTRUCTA cs{param, inst,      w.menu, parent, height, width, y, x, static_cast<LONG>(style),
                   title, className, exStyle};
  if (SendMessage(&w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(&w);
    return nullptr;
  }
  // The handler may have destroyed the window itself and still returned success.
  if (!w.alive) return nullptr;
  send_size(w);
  if (style & WS_VISIBLE) ShowWindow(&w, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  return &w;
}

// The window stays live through WM_DESTROY and WM_NCDESTROY so its handler can still use the
// handle; only then is it marked dead and unlinked.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  State& s = state();
  // Owned windows go first, then the window itself, then its children.
  for (auto& o : s.windows)
    if (o->alive && !o->is_child() && o->owner == w) DestroyWindow(o.get());
  // Read before any message is sent, since handlers may change the active window.
  bool was_active = s.active == w;
  if (w->is_dialog) w->dlg_ended = true;
  if (w->visible) {
    w->visible = false;
    if (!w->is_child()) backend().state_changed(*w);
  }
  SendMessage(w, WM_DESTROY, 0, 0);
  // Copied because each destroyed child removes itself from its parent's list, which would upset a
  // loop over the original.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) DestroyWindow(c);
  SendMessage(w, WM_NCDESTROY, 0, 0);
  // A handler above may have called DestroyWindow on this same window; the nested call has then
  // done the cleanup below.
  if (!w->alive) return TRUE;
  w->alive = false;
  if (Window* p = live(w->parent)) {
    auto& pc = p->children;
    pc.erase(std::remove(pc.begin(), pc.end(), w), pc.end());
  }
  if (!w->is_child()) {
    // A top-level window takes its menu with it.
    if (Menu* m = live(w->menu)) m->alive = false;
    backend().destroyed(*w);
  }
  // Removes timers aimed at the dead window so that none remains to fire for it.
  std::erase_if(s.timers, [&](const Timer& t) { return t.hwnd == w; });
  if (s.focus && !live(s.focus)) s.focus = nullptr;
  for (auto& o : s.windows)
    if (o->last_active_popup == w) o->last_active_popup = nullptr;
  if (was_active) {
    s.active = nullptr;
    if (HWND next = next_to_activate(w)) SetActiveWindow(next);
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return live(hwnd) != nullptr || hwnd == desktop_handle(); }

// A null class or title matches anything. Class names ignore case, titles must match exactly, and
// the oldest matching top-level window is returned.
HWND FindWindow(LPCSTR className, LPCSTR title) {
  for (auto& w : state().windows) {
    if (!w->alive || w->is_child()) continue;
    if (className && lower(w->cls) != lower(className)) continue;
    if (title && w->text != title) continue;
    return w.get();
  }
  return nullptr;
}

HWND GetDesktopWindow() { return desktop_handle(); }

HWND GetParent(HWND hwnd) {
  Window* w = live(hwnd);
  if (!w) return nullptr;
  return w->is_child() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = live(hwnd);
  if (!w || cmd != GW_OWNER) return nullptr;
  return w->owner;
}

// Returns whether the window was visible before, not whether the call worked. The switch updates
// flags and rectangle first; backend notice, WM_SIZE, activation and focus follow from what it
// recorded.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  BOOL was_visible = w->visible ? TRUE : FALSE;
  State& s = state();
  bool activate = false;
  bool deactivate = false;
  bool size_changed = false;
  switch (cmd) {
    case SW_HIDE:
      if (!w->visible) return FALSE;
      w->visible = false;
      SendMessage(w, WM_SHOWWINDOW, FALSE, 0);
      deactivate = s.active == w;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (w->minimized || w->maximized) {
        w->minimized = w->maximized = false;
        // Goes back to the rectangle saved before the window was minimised or maximised.
        w->rect = w->normal_rect;
        size_changed = true;
      }
      if (!w->visible) SendMessage(w, WM_SHOWWINDOW, TRUE, 0);
      w->visible = true;
      activate = cmd != SW_SHOWNOACTIVATE;
      break;
    case SW_SHOW:
    case SW_SHOWNA:
      if (!w->visible) SendMessage(w, WM_SHOWWINDOW, TRUE, 0);
      w->visible = true;
      activate = cmd == SW_SHOW;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (!w->minimized) {
        // A maximised window's rect is the full screen, so saving it here would lose the size to
        // restore to. The rect itself does not change on minimising.
        if (!w->maximized) w->normal_rect = w->rect;
        w->minimized = true;
        size_changed = true;
      }
      if (!w->visible) SendMessage(w, WM_SHOWWINDOW, TRUE, 0);
      w->visible = true;
      activate = cmd == SW_SHOWMINIMIZED;
      deactivate = cmd == SW_MINIMIZE && s.active == w;
      break;
    case SW_MAXIMIZE:
      if (!w->maximized) {
        // Skipped for a minimised window, whose normal_rect was already saved.
        if (!w->minimized) w->normal_rect = w->rect;
        vz::platform::win32::headless::Screen sc = backend().screen();
        w->rect = {0, 0, sc.width, sc.height};
        w->maximized = true;
        w->minimized = false;
        size_changed = true;
      }
      if (!w->visible) SendMessage(w, WM_SHOWWINDOW, TRUE, 0);
      w->visible = true;
      activate = true;
      break;
    default: return was_visible;
  }
  if (!w->is_child()) backend().state_changed(*w);
  if (size_changed) send_size(*w);
  // Activation, focus handling and the repaint flag below apply to top-level windows only.
  if (w->is_child()) return was_visible;
  if (deactivate) {
    s.active = nullptr;
    SendMessage(w, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, w->minimized ? 1 : 0), 0);
    if (s.focus && is_descendant(s.focus, w)) {
      HWND old = s.focus;
      // Cleared before WM_KILLFOCUS so that GetFocus called in the handler no longer names the old
      // window.
      s.focus = nullptr;
      SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    // Hiding passes activation to another window; minimising does not pick a successor.
    if (cmd == SW_HIDE)
      if (HWND next = next_to_activate(w)) SetActiveWindow(next);
  } else if (activate) {
    SetActiveWindow(w);
  }
  if (w->visible && !w->minimized) w->needs_paint = true;
  return was_visible;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  if (w->needs_paint && w->visible) {
    // Cleared before sending, so a repaint requested late in the handler stays pending for the
    // next call.
    w->needs_paint = false;
    SendMessage(w, WM_PAINT, 0, 0);
  }
  return TRUE;
}

// A child is visible only if it and its whole chain of parents are.
BOOL IsWindowVisible(HWND hwnd) {
  for (Window* w = live(hwnd); w; w = w->is_child() ? live(w->parent) : nullptr) {
    if (!w->visible) return FALSE;
    if (!w->is_child()) return TRUE;
  }
  return hwnd == desktop_handle();
}

BOOL IsIconic(HWND hwnd) {
  Window* w = live(hwnd);
  return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = live(hwnd);
  return w && w->maximized;
}

// Returns whether the window was disabled before, and sends WM_ENABLE only on a real change.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  BOOL was_disabled = w->enabled ? FALSE : TRUE;
  if (w->enabled != (enable != 0)) {
    w->enabled = enable != 0;
    if (!w->enabled && state().focus && is_descendant(state().focus, w)) state().focus = nullptr;
    SendMessage(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = live(hwnd);
  return w && w->enabled;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
  if (!r) return FALSE;
  if (hwnd == desktop_handle()) {
    *r = desktop().rect;
    return TRUE;
  }
  Window* w = live(hwnd);
  if (!w) return FALSE;
  // Checked explicitly because minimising leaves the stored rect at its old size.
  if (w->minimized) {
    *r = {0, 0, 0, 0};
    return TRUE;
  }
  RECT c = client_rect_in_screen(*w);
  *r = {0, 0, width(c), height(c)};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
  if (!r) return FALSE;
  if (hwnd == desktop_handle()) {
    *r = desktop().rect;
    return TRUE;
  }
  Window* w = live(hwnd);
  if (!w) return FALSE;
  *r = screen_rect_of(*w);
  return TRUE;
}

// Reverses client_rect_in_screen: it grows a wanted client area to the outer window. With
// WS_CAPTION and no menu, {0, 0, 320, 200} becomes {-3, -22, 323, 203}.
BOOL AdjustWindowRect(RECT* r, DWORD style, BOOL menu) {
  if (!r) return FALSE;
  Frame f = frame_of(style, menu != 0);
  r->left -= f.left;
  r->top -= f.top;
  r->right += f.right;
  r->bottom += f.bottom;
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w_, int h_, BOOL) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  RECT r{x, y, x + std::max(0, w_), y + std::max(0, h_)};
  bool moved = r.left != w->rect.left || r.top != w->rect.top;
  bool sized = width(r) != width(w->rect) || height(r) != height(w->rect);
  if (w->maximized || w->minimized) {
    w->maximized = w->minimized = false;
    // Leaving the minimised or maximised state sends WM_SIZE even if the numbers match.
    sized = true;
  }
  w->normal_rect = r;
  set_rect(*w, r, moved, sized);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    if (after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
    if (!w->is_child()) backend().raised(*w);
  }
  RECT r = w->rect;
  // Shifting only the position must keep the old width and height, which are read from r before it
  // is overwritten.
  if (!(flags & SWP_NOMOVE)) r = {x, y, x + width(r), y + height(r)};
  // Uses the left and top just set above, so moving and sizing in one call combine correctly.
  if (!(flags & SWP_NOSIZE)) r.right = r.left + std::max(0, cx), r.bottom = r.top + std::max(0, cy);
  bool moved = r.left != w->rect.left || r.top != w->rect.top;
  bool sized = width(r) != width(w->rect) || height(r) != height(w->rect);
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    if (!w->minimized && !w->maximized) w->normal_rect = r;
    // SWP_FRAMECHANGED forces a WM_SIZE because a new frame can change the client area while the
    // outer size stays the same.
    set_rect(*w, r, moved, sized || (flags & SWP_FRAMECHANGED));
  }
  // Runs before the activation test below, which then sees an invisible window and leaves it
  // inactive.
  if (flags & SWP_HIDEWINDOW) ShowWindow(w, SW_HIDE);
  if (flags & SWP_SHOWWINDOW)
    ShowWindow(w, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  else if (!(flags & SWP_NOACTIVATE) && !w->is_child() && w->visible)
    SetActiveWindow(w);
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  Window* w = live(hwnd);
  if (!w || !wp) return FALSE;
  wp->length = sizeof(WINDOWPLACEMENT);
  wp->flags = 0;
  // Hidden outranks minimised, which outranks maximised.
  wp->showCmd = !w->visible    ? SW_HIDE
                : w->minimized ? SW_SHOWMINIMIZED
                : w->maximized ? SW_MAXIMIZE
                               : SW_SHOWNORMAL;
  wp->ptMinPosition = {-1, -1};
  wp->ptMaxPosition = {-1, -1};
  wp->rcNormalPosition = (w->minimized || w->maximized) ? w->normal_rect : w->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  Window* w = live(hwnd);
  if (!w || !wp) return FALSE;
  w->normal_rect = wp->rcNormalPosition;
  // While minimised or maximised only normal_rect changes; a later restore through ShowWindow
  // applies it.
  if (!w->minimized && !w->maximized) set_rect(*w, wp->rcNormalPosition, true, true);
  ShowWindow(w, static_cast<int>(wp->showCmd));
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = live(hwnd);
  if (!w || !p) return FALSE;
  RECT c = client_rect_in_screen(*w);
  p->x += c.left;
  p->y += c.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = live(hwnd);
  if (!w || !p) return FALSE;
  RECT c = client_rect_in_screen(*w);
  p->x -= c.left;
  p->y -= c.top;
  return TRUE;
}

// Sent as a message so the window's own procedure can act on it; DefWindowProc does the storing.
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  return live(hwnd) ? static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0,
                                                    reinterpret_cast<LPARAM>(text ? text : "")))
                    : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buf, int size) {
  if (!live(hwnd) || !buf || size <= 0) return 0;
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buf)));
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Window* w = live(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(w->wc.hIcon);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(w->wc.hCursor);
    default: return 0;
  }
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = live(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->wc.hInstance);
    case GWLP_ID: return w->id;
    case GWL_STYLE:
      // Rebuilds the state bits from the live flags. The cast through LONG sign-extends, so a
      // style with the top bit set comes back negative.
      return static_cast<LONG_PTR>(static_cast<LONG>(
          w->style | (w->visible ? WS_VISIBLE : 0) | (w->minimized ? WS_MINIMIZE : 0) |
          (w->maximized ? WS_MAXIMIZE : 0) | (w->enabled ? 0 : WS_DISABLED)));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->ex_style));
    case GWLP_USERDATA: return w->user_data;
    default:
      if (w->is_dialog && index == DWLP_MSGRESULT) return w->msg_result;
      return w->extra.count(index) ? w->extra[index] : 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = live(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID: w->id = static_cast<int>(value); break;
    case GWL_STYLE: {
      DWORD v = static_cast<DWORD>(value);
      const DWORD state_bits = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED;
      // An existing WS_CHILD bit is kept, because parent links and coordinates depend on it. The
      // minimise and maximise bits are dropped; visible and enabled go to their flags.
      w->style = (v & ~state_bits) | (w->style & WS_CHILD);
      w->visible = (v & WS_VISIBLE) != 0;
      w->enabled = !(v & WS_DISABLED);
      break;
    }
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->user_data = value; break;
    default:
      if (w->is_dialog && index == DWLP_MSGRESULT)
        w->msg_result = value;
      else
        w->extra[index] = value;
  }
  return old;
}

// Activates the top-level window before moving focus. A dead or disabled window is refused with
// null.
HWND SetFocus(HWND hwnd) {
  State& s = state();
  HWND old = s.focus;
  if (!hwnd) {
    s.focus = nullptr;
    if (live(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = live(hwnd);
  if (!w || !w->enabled) return nullptr;
  HWND top = top_level(w);
  if (s.active != top) SetActiveWindow(top);
  // Activation may already have put focus here, since DefWindowProc answers WM_ACTIVATE with
  // SetFocus.
  if (s.focus == w) return old;
  s.focus = w;
  if (live(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(w), 0);
  SendMessage(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return live(state().focus); }

// A child stands for its top-level window, and null deactivates without a successor. Returns the
// previously active window.
HWND SetActiveWindow(HWND hwnd) {
  State& s = state();
  HWND top = hwnd ? top_level(hwnd) : nullptr;
  if (hwnd && !top) return nullptr;
  HWND old = live(s.active);
  if (top == old) return old;
  // Set before the messages, so that SetFocus called from a WM_ACTIVATE handler finds this window
  // active and does not activate it again.
  s.active = top;
  if (old) {
    Window* o = live(old);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, o->minimized ? 1 : 0),
                reinterpret_cast<LPARAM>(top));
    if (s.focus && is_descendant(s.focus, old)) {
      HWND f = s.focus;
      s.focus = nullptr;
      if (live(f)) SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
  }
  // Looked up again because the old window's handlers may have destroyed the new one.
  if (Window* t = live(top)) {
    if (Window* own = live(t->owner)) own->last_active_popup = t;
    SendMessage(t, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, t->minimized ? 1 : 0),
                reinterpret_cast<LPARAM>(old));
  }
  return old;
}

HWND GetActiveWindow() { return live(state().active); }

BOOL SetForegroundWindow(HWND hwnd) {
  HWND top = top_level(hwnd);
  if (!top) return FALSE;
  SetActiveWindow(top);
  backend().raised(*live(top));
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL BringWindowToTop(HWND hwnd) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  if (!w->is_child()) {
    backend().raised(*w);
    if (w->visible) SetActiveWindow(w);
  }
  return TRUE;
}

// Falls back to the window itself when no popup was recorded or the recorded one is dead or
// hidden.
HWND GetLastActivePopup(HWND hwnd) {
  Window* w = live(hwnd);
  if (!w) return nullptr;
  Window* p = live(w->last_active_popup);
  return (p && p->visible) ? p : w;
}

// The rectangle is ignored and the whole window is marked. A null handle marks all live top-level
// windows.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  if (!hwnd) {
    for (auto& w : state().windows)
      if (w->alive && !w->is_child()) w->needs_paint = true;
    return TRUE;
  }
  Window* w = live(hwnd);
  if (!w) return FALSE;
  w->needs_paint = true;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  w->needs_paint = false;
  return TRUE;
}

// Validates the window and reports the entire client area as the part to paint.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = live(hwnd);
  if (!w || !ps) return nullptr;
  w->needs_paint = false;
  ps->hdc = GetDC(hwnd);
  ps->fErase = FALSE;
  GetClientRect(hwnd, &ps->rcPaint);
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Gives the standard answer to messages a window procedure passes on. Several cases act by calling
// the public functions above, which send further messages.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = live(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are reserved for the system, so 0xF063 must still match
      // SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        // Goes through WM_CLOSE rather than destroying directly, so the window procedure can
        // refuse.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT))
        PostMessage(top_level(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_PAINT: w->needs_paint = false; return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE:
      // Takes focus unless the window is minimised or focus is already inside it, so a control
      // that holds focus keeps it.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) &&
          !(state().focus && is_descendant(state().focus, hwnd)))
        SetFocus(hwnd);
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (!w->is_child()) backend().text_changed(*w);
      return TRUE;
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      // A zero size must stop here, as subtracting 1 from the unsigned value would wrap to a huge
      // length.
      if (!buf || wParam == 0) return 0;
      // Leaves room for the terminator: "Hello" with a size of 4 copies "Hel" and returns 3.
      std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    default: return 0;
  }
}

// The caption, menu and dialog frame sizes must agree with frame_of, as programs may work out
// window sizes from them.
int GetSystemMetrics(int index) {
  vz::platform::win32::headless::Screen s = backend().screen();
  switch (index) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CYMENU: return kMenuBar;
    default: return 0;
  }
}

}  // namespace win32
