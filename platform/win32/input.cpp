// Input as the system would turn it into messages: keys, the close box, activation, desktop
// changes, the mouse, menu and dialog choices; scheduled input and its text form; termination
// signals.
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/clock.h"
#include "platform/fs/write.h"
#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {
namespace {

namespace clk = platform::clock;

// `at` is an absolute time on the 32-bit millisecond clock, so times are compared through
// clk::diff rather than with <.
struct Scheduled {
  std::uint32_t at;
  InputEvent event;
};

// Kept in the order of scheduling, not of time: play_due_input sorts what it takes out, and
// next_input_due has to scan the whole list.
std::vector<Scheduled>& scheduled() {
  static std::vector<Scheduled> s;
  return s;
}

// A script item as written: its time is counted from the load, or from the moment the last
// awaited control showed.
struct Parsed {
  int delay;
  InputEvent event;
  bool await = false;  // event.a is the control awaited
};

// What a script holds back until a control shows: items after an `await`, in script order.
struct Held {
  bool awaiting = false;
  std::uint32_t from = 0;  // not looked for before this
  int control = 0;
  std::vector<Parsed> rest;
};

// One await is outstanding at a time. Later ones stay unscheduled in `rest`, because their times
// are not known until the control before them has shown.
Held& held() {
  static Held h;
  return h;
}

// Written by the signal handler, hence the type: the rest of the code reads it and compares it
// with termination_served.
volatile std::sig_atomic_t termination_requests = 0;

// Runs in signal context, so the first two requests are only counted and play_due_input turns them
// into a quit message. The third exits with 128 plus the signal number: 143 for SIGTERM (15).
void on_termination_signal(int sig) {
  termination_requests = termination_requests + 1;
  // A third request means the program is stuck where no pump runs: leave at once, or as soon as
  // a file's save has taken its place.
  if (termination_requests >= 3 && !fs::end_after_save(128 + sig)) _exit(128 + sig);
}

// The count of requests already turned into a quit message. It must not get ahead of
// termination_requests, or new requests would go unseen.
std::sig_atomic_t termination_served = 0;

// Alt or F10 went down and came up with no other key in between: the menu bar's key.
bool alt_alone = false;

// Hardware scan code of a virtual key, or 0 for one not listed. Neighbours in a letter row have
// consecutive codes, so the index is added to the row's first code: W is at index 1 of row_q and
// gives 0x11.
int scan_code(BYTE vk) {
  static const char* const row_q = "QWERTYUIOP";
  static const char* const row_a = "ASDFGHJKL";
  static const char* const row_z = "ZXCVBNM";
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  if (vk == '0') return 0x0B;
  for (int i = 0; row_q[i]; ++i)
    if (vk == row_q[i]) return 0x10 + i;
  for (int i = 0; row_a[i]; ++i)
    if (vk == row_a[i]) return 0x1E + i;
  for (int i = 0; row_z[i]; ++i)
    if (vk == row_z[i]) return 0x2C + i;
  // Only F1 to F10 are consecutive (0x3B to 0x44); F11 and F12 have codes apart and are handled in
  // the switch.
  if (vk >= VK_F1 && vk < VK_F1 + 10) return 0x3B + (vk - VK_F1);
  switch (vk) {
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return 0x1D;
    case VK_SHIFT:
    case VK_LSHIFT: return 0x2A;
    case VK_RSHIFT: return 0x36;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case 0x7A: return 0x57;  // F11
    case VK_F12: return 0x58;
    // The numeric pad shares these codes; only the extended flag of the key message tells the two
    // apart.
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    default: return 0;
  }
}

// Key messages carry the generic code of a modifier, while the key state holds both the generic
// and the sided one.
BYTE generic_of(BYTE vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

// The focus comes first, then the active window, then the main window. The result can still be
// null, which the caller checks.
HWND key_target() {
  State& s = state();
  if (live(s.focus)) return s.focus;
  if (live(s.active)) return s.active;
  return MainWindow();
}

// Takes client coordinates of the main window, but records the cursor in screen coordinates. The
// casts to WORD keep negative positions as 16-bit two's complement: x = -1 travels as 0xFFFF.
void post_mouse(UINT msg, int x, int y) {
  HWND main = MainWindow();
  if (!main) return;
  State& s = state();
  POINT p{x, y};
  ClientToScreen(main, &p);
  s.cursor = p;
  WPARAM buttons =
      ((s.async_keys[0x01] & 0x80) ? 0x1 : 0) | ((s.async_keys[0x02] & 0x80) ? 0x2 : 0);
  PostMessage(main, msg, buttons, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

}  // namespace

// Updates the key state, offers a press to an open menu, then posts the message to the key target.
// The state comes first because the choice of message and its Alt bit are read back from it.
void post_key(BYTE vk, bool down, bool extended, bool fresh) {
  State& s = state();
  BYTE g = generic_of(vk);
  // Must be read before the state changes below; it becomes the repeat bit. Being the generic
  // key's state, it is also set when the other side of the modifier is held.
  bool was_down = (s.async_keys[g] & 0x80) != 0;
  auto set = [&](BYTE k, bool d) { s.async_keys[k] = d ? 0x80 : 0; };
  set(vk, down);
  if (g != vk) {
    // The generic key is down while either side is.
    bool other = false;
    // Releasing the left Shift while the right one is held leaves VK_SHIFT down; the same goes for
    // Control and Alt.
    if (g == VK_SHIFT) other = (s.async_keys[vk == VK_LSHIFT ? VK_RSHIFT : VK_LSHIFT] & 0x80) != 0;
    if (g == VK_CONTROL)
      other = (s.async_keys[vk == VK_LCONTROL ? VK_RCONTROL : VK_LCONTROL] & 0x80) != 0;
    if (g == VK_MENU) other = (s.async_keys[vk == VK_LMENU ? VK_RMENU : VK_LMENU] & 0x80) != 0;
    set(g, down || other);
  }
  // An open menu takes the presses; releases still reach the window, so nothing stays held.
  // The key state follows the presses it took: Alt that closed the menu and is held on makes
  // the next key an Alt key (Alt+Enter), not a plain one.
  if (down && MenuKey(g)) {
    // A press the menu took is no tap: without this, letting go of the Alt that closed the menu
    // could open it again.
    alt_alone = false;
    return;
  }
  // Each press sets or clears alt_alone, so it survives to the release only if nothing else went
  // down since Alt or F10. A press that is not `fresh` never starts a tap.
  bool menu_key = false;
  if (down)
    alt_alone = fresh && (g == VK_MENU || g == VK_F10);
  else if (g == VK_MENU || g == VK_F10)
    menu_key = std::exchange(alt_alone, false);
  if (vk == VK_RCONTROL || vk == VK_RMENU) extended = true;
  // On Alt's own release the state has already been cleared above; the second term keeps the Alt
  // bit in that message.
  bool alt = (s.async_keys[VK_MENU] & 0x80) != 0 || (g == VK_MENU && !down);
  bool ctrl = (s.async_keys[VK_CONTROL] & 0x80) != 0;
  // Alt with Ctrl gives ordinary key messages, Alt with another key system ones. Alt and F10
  // themselves always count as system keys, F10 without the Alt bit if Alt is up.
  bool sys = g == VK_MENU || g == VK_F10 || (alt && !ctrl);
  UINT msg = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  // Repeat count 1 in the low word, scan code from bit 16, flags above. A first press of Enter
  // gives 0x001C0001; its release adds the repeat and up bits, as a key being released was down
  // before.
  LPARAM lp = 1 | (static_cast<LPARAM>(scan_code(vk)) << 16) | (extended ? KF_EXTENDED_BIT : 0) |
              ((sys && alt) ? KF_ALTDOWN_BIT : 0) | ((was_down || !down) ? KF_REPEAT_BIT : 0) |
              (down ? 0 : KF_UP_BIT);
  HWND t = key_target();
  if (t) PostMessage(t, msg, g, lp);
  HWND main = MainWindow();
  // Only a tap aimed at the main window or something inside it opens the menu; in a dialog it does
  // nothing. The release has been queued by then.
  if (menu_key && main && top_level(t) == main) OpenMenuPopup(main, 0);
}

// The meaning of a, b and c depends on the kind. Events for the main window are dropped when there
// is none, and those for a control when the current dialog lacks its id at the time of delivery.
void deliver(const InputEvent& e) {
  using K = InputEvent::Kind;
  HWND main = MainWindow();
  switch (e.kind) {
    case K::key_down:
    case K::key_up: post_key(static_cast<BYTE>(e.a), e.kind == K::key_down, e.b != 0, true); break;
    case K::close:
      if (main) PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case K::syscommand:
      if (main) PostMessage(main, WM_SYSCOMMAND, static_cast<WPARAM>(e.a), 0);
      break;
    case K::activate:
      // With a dialog open over the main window, the activation belongs to the dialog, not to its
      // owner.
      if (main) SetActiveWindow(GetLastActivePopup(main));
      break;
    case K::deactivate: SetActiveWindow(nullptr); break;
    case K::display: {
      // The backend must change first, since the size in the message is read back from its screen.
      // A script item giving only a depth leaves b and c at 0, which would be no size to announce.
      backend().display_changed(e.a, e.b, e.c);
      vz::platform::win32::headless::Screen sc = backend().screen();
      for (auto& w : state().windows)
        if (w->alive && !w->is_child())
          PostMessage(w.get(), WM_DISPLAYCHANGE, static_cast<WPARAM>(e.a),
                      MAKELPARAM(static_cast<WORD>(sc.width), static_cast<WORD>(sc.height)));
      break;
    }
    case K::mouse_move: post_mouse(WM_MOUSEMOVE, e.a, e.b); break;
    case K::mouse_down:
    case K::mouse_up: {
      bool down = e.kind == K::mouse_down;
      // Set before post_mouse reads it, so a press carries its own button bit and a release does
      // not.
      state().async_keys[e.a ? 0x02 : 0x01] = down ? 0x80 : 0;
      // The stored cursor is in screen coordinates and post_mouse wants client ones, so the click
      // lands where the last move left the pointer.
      POINT p = state().cursor;
      if (main) ScreenToClient(main, &p);
      UINT msg =
          e.a ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
      post_mouse(msg, p.x, p.y);
      break;
    }
    case K::menu:
      if (main) ChooseMenuCommand(main, static_cast<UINT>(e.a));
      break;
    case K::click:
      if (HWND c = GetDlgItem(current_dialog(), e.a)) PostMessage(c, BM_CLICK, 0, 0);
      break;
    case K::pick:
    case K::double_pick:
      if (HWND c = GetDlgItem(current_dialog(), e.a))
        PostMessage(c, kPickMessage, static_cast<WPARAM>(e.b), e.kind == K::double_pick ? 1 : 0);
      break;
    case K::type:
      // The text changes at once, as under the user's fingers; the notification is queued.
      if (Window* c = live(GetDlgItem(current_dialog(), e.a));
          c && c->control == ControlKind::edit && c->enabled) {
        // Replaces the whole text rather than adding to it. A disabled box, or a control that is
        // not an edit box, ignores the event.
        c->text = e.text;
        PostMessage(c, kEditedMessage, 0, 0);
      }
      break;
    case K::answer: queue_answer(e.a); break;
    // Takes the same path as a real signal: the handler counts it before raise returns, and the
    // next play_due_input posts the quit. If no handler was installed, the default action ends the
    // process.
    case K::terminate: std::raise(SIGTERM); break;
  }
}

// Both counts go back together: with served left at 2, the next request would make requests 1, and
// 1 > 2 would never post a quit.
void reset_termination() {
  termination_requests = 0;
  termination_served = 0;
  alt_alone = false;
}

// Leaves *at untouched when it returns false.
bool next_input_due(std::uint32_t* at) {
  bool any = false;
  for (const Scheduled& s : scheduled())
    if (!any || clk::diff(s.at, *at) < 0) *at = s.at, any = true;
  // An await already looked for is met by a message (the dialog opening), which wakes anyway.
  const Held& h = held();
  // Counting an await whose time has passed would report a past time for as long as its control is
  // missing.
  if (h.awaiting && clk::diff(h.from, clk::now_ms()) > 0 && (!any || clk::diff(h.from, *at) < 0))
    *at = h.from, any = true;
  return any;
}

namespace {

// Schedules `items` from `base` up to the next await, which is then looked for.
void schedule_from(std::uint32_t base, std::vector<Parsed> items) {
  // Script order decides what waits, not the delays. With base 1000, "100 close; 500 await 7; 200
  // click 7" closes at 1100, looks for control 7 from 1500, and clicks 200 ms after finding it.
  Held& h = held();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Parsed& p = items[i];
    const std::uint32_t at = base + static_cast<std::uint32_t>(p.delay);
    if (p.await) {
      h.awaiting = true;
      h.from = at;
      h.control = p.event.a;
      h.rest.assign(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end());
      return;
    }
    schedule_input(at, p.event);
  }
}

// The awaited control is in the open dialog: what waited for it runs from now.
void release_held() {
  Held& h = held();
  if (!h.awaiting) return;
  const std::uint32_t now = clk::now_ms();
  if (clk::diff(now, h.from) < 0 || !GetDlgItem(current_dialog(), h.control)) return;
  // Cleared before scheduling, because the remaining items may hold another await that sets it
  // again; std::exchange likewise empties `rest` before it is refilled.
  h.awaiting = false;
  schedule_from(now, std::exchange(h.rest, {}));
}

}  // namespace

void play_due_input() {
  // Asked to end: the quit message, once per request, whatever window or dialog is open.
  if (termination_requests > termination_served) {
    termination_served = termination_requests;
    PostQuitMessage(0);
  }
  // Done before the list is searched, so an item with delay 0 after the await plays in this same
  // call.
  release_held();
  auto& s = scheduled();
  if (s.empty()) return;
  std::uint32_t now = clk::now_ms();
  // Due events leave the list before the first is delivered, so a delivery that schedules input or
  // comes back here neither plays one twice nor upsets the loop.
  std::vector<Scheduled> due;
  for (auto it = s.begin(); it != s.end();) {
    if (clk::diff(now, it->at) >= 0) {
      due.push_back(*it);
      it = s.erase(it);
    } else {
      ++it;
    }
  }
  // Stable, so events of the same millisecond keep their script order, such as typing into a box
  // and then clicking a button.
  std::stable_sort(due.begin(), due.end(), [&](const Scheduled& a, const Scheduled& b) {
    return clk::diff(a.at, b.at) < 0;
  });
  for (const Scheduled& d : due) deliver(d.event);
}

}  // namespace vz::platform::win32::detail

namespace vz::platform::win32 {

using detail::Scheduled;
namespace clk = platform::clock;

// Answers ignore their time and join the answer queue at once: "5000 answer yes" also serves a box
// that opens after one second. Behind an await they are queued only when it is released.
void schedule_input(std::uint32_t at_ms, InputEvent event) {
  if (event.kind == InputEvent::Kind::answer) {
    detail::queue_answer(event.a);
    return;
  }
  detail::scheduled().push_back(Scheduled{at_ms, event});
}

// An outstanding await counts as input to come, even if its control never shows.
bool input_exhausted() { return detail::scheduled().empty() && !detail::held().awaiting; }
void clear_input() {
  detail::scheduled().clear();
  detail::held() = {};
  detail::clear_answers();
}

// Returns a code from 1 to 254, or -1 for an unknown name; case does not matter.
int parse_virtual_key(std::string_view name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (n.empty()) return -1;
  // A lone digit is the key itself, while a longer number is a code in C notation: "5" gives 0x35,
  // "13" is Enter and "0x41" is A.
  if (std::isdigit(static_cast<unsigned char>(n[0])) && n.size() > 1) {
    char* end = nullptr;
    long v = std::strtol(n.c_str(), &end, 0);
    return (end && *end == 0 && v >= 1 && v <= 254) ? static_cast<int>(v) : -1;
  }
  if (n.size() == 1 && (std::isupper(static_cast<unsigned char>(n[0])) ||
                        std::isdigit(static_cast<unsigned char>(n[0]))))
    return n[0];
  if (n.size() >= 2 && n[0] == 'F' && std::isdigit(static_cast<unsigned char>(n[1]))) {
    int f = std::atoi(n.c_str() + 1);
    // atoi stops at the first non-digit and skips leading zeros; comparing with the number written
    // back rejects "F1X" and "F01".
    if (f >= 1 && f <= 12 && n.substr(1) == std::to_string(f)) return ::win32::VK_F1 + f - 1;
  }
  if (n.rfind("NUMPAD", 0) == 0 && n.size() == 7 && std::isdigit(static_cast<unsigned char>(n[6])))
    return ::win32::VK_NUMPAD0 + (n[6] - '0');
  static const struct {
    const char* name;
    int vk;
  } names[] = {{"BACK", 0x08},    {"BACKSPACE", 0x08}, {"TAB", 0x09},      {"RETURN", 0x0D},
               {"ENTER", 0x0D},   {"SHIFT", 0x10},     {"CONTROL", 0x11},  {"CTRL", 0x11},
               {"MENU", 0x12},    {"ALT", 0x12},       {"PAUSE", 0x13},    {"CAPITAL", 0x14},
               {"ESCAPE", 0x1B},  {"ESC", 0x1B},       {"SPACE", 0x20},    {"PRIOR", 0x21},
               {"NEXT", 0x22},    {"END", 0x23},       {"HOME", 0x24},     {"LEFT", 0x25},
               {"UP", 0x26},      {"RIGHT", 0x27},     {"DOWN", 0x28},     {"INSERT", 0x2D},
               {"DELETE", 0x2E},  {"MULTIPLY", 0x6A},  {"ADD", 0x6B},      {"SUBTRACT", 0x6D},
               {"DECIMAL", 0x6E}, {"DIVIDE", 0x6F},    {"NUMLOCK", 0x90},  {"SCROLL", 0x91},
               {"LSHIFT", 0xA0},  {"RSHIFT", 0xA1},    {"LCONTROL", 0xA2}, {"RCONTROL", 0xA3},
               {"LMENU", 0xA4},   {"RMENU", 0xA5}};
  for (const auto& e : names)
    if (n == e.name) return e.vk;
  return -1;
}

namespace {

// Lower-cases everything, so commands and names match in any case. Text to be typed passes through
// here as well.
std::vector<std::string> words(std::string_view item) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : item) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!cur.empty()) out.push_back(cur), cur.clear();
    } else {
      cur += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The whole word must be a number within [lo, hi], in decimal, 0x hexadecimal or, with a leading
// 0, octal. On failure *out is unchanged.
bool number(const std::string& s, long lo, long hi, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (!end || *end || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

int answer_id(const std::string& s) {
  static const struct {
    const char* n;
    int id;
  } ids[] = {{"ok", ::win32::IDOK},         {"cancel", ::win32::IDCANCEL},
             {"abort", ::win32::IDABORT},   {"retry", ::win32::IDRETRY},
             {"ignore", ::win32::IDIGNORE}, {"yes", ::win32::IDYES},
             {"no", ::win32::IDNO}};
  for (const auto& e : ids)
    if (s == e.n) return e.id;
  return -1;
}

using detail::Parsed;

// Appends the items of one command to `out`, or returns false with the reason in `why`. The words
// come lower-cased from words().
bool parse_item(const std::vector<std::string>& w, std::vector<Parsed>* out, std::string* why) {
  using K = InputEvent::Kind;
  int t = 0;
  if (w.size() < 2 || !number(w[0], 0, 0x7FFFFFFF, &t)) {
    *why = "expected \"<ms> <command>\"";
    return false;
  }
  const std::string& c = w[1];
  std::size_t n = w.size() - 2;
  auto arg = [&](std::size_t i) -> const std::string& { return w[2 + i]; };
  InputEvent e{K::close};
  if (c == "key" && (n == 1 || n == 2)) {
    int vk = parse_virtual_key(arg(0));
    if (vk < 0) return *why = "unknown key " + arg(0), false;
    std::string edge = n == 2 ? arg(1) : "press";
    if (edge == "down" || edge == "press") out->push_back({t, InputEvent{K::key_down, vk}});
    if (edge == "up") out->push_back({t, InputEvent{K::key_up, vk}});
    // A press makes two items, the release 100 ms after the press: "50 key a" goes down at 50 and
    // up at 150.
    if (edge == "press") out->push_back({t + 100, InputEvent{K::key_up, vk}});
    if (edge != "down" && edge != "up" && edge != "press")
      return *why = "bad key edge " + edge, false;
    return true;
  }
  if ((c == "close" || c == "terminate") && n == 0) {
    e = {c == "close" ? K::close : K::terminate};
  } else if (c == "syscommand" && n == 1) {
    static const struct {
      const char* n;
      int sc;
    } scs[] = {{"minimize", static_cast<int>(::win32::SC_MINIMIZE)},
               {"maximize", static_cast<int>(::win32::SC_MAXIMIZE)},
               {"restore", static_cast<int>(::win32::SC_RESTORE)},
               {"close", static_cast<int>(::win32::SC_CLOSE)}};
    int sc = -1;
    for (const auto& s : scs)
      if (arg(0) == s.n) sc = s.sc;
    if (sc < 0) return *why = "unknown system command " + arg(0), false;
    e = {K::syscommand, sc};
  } else if ((c == "activate" || c == "deactivate") && n == 0) {
    e = {c == "activate" ? K::activate : K::deactivate};
  } else if (c == "display" && (n == 1 || n == 3)) {
    e = {K::display};
    if (!number(arg(0), 1, 32, &e.a)) return *why = "bad depth", false;
    e.b = 0, e.c = 0;
    if (n == 3 && (!number(arg(1), 1, 65535, &e.b) || !number(arg(2), 1, 65535, &e.c)))
      return *why = "bad display size", false;
  } else if (c == "mouse" && n == 2) {
    e = {K::mouse_move};
    if (!number(arg(0), -32768, 32767, &e.a) || !number(arg(1), -32768, 32767, &e.b))
      return *why = "bad mouse position", false;
  } else if ((c == "mousedown" || c == "mouseup") && n <= 1) {
    if (n == 1 && arg(0) != "right" && arg(0) != "left") return *why = "bad mouse button", false;
    e = {c == "mousedown" ? K::mouse_down : K::mouse_up, (n == 1 && arg(0) == "right") ? 1 : 0};
  } else if ((c == "menu" || c == "click") && n == 1) {
    e = {c == "menu" ? K::menu : K::click};
    if (!number(arg(0), 0, 65535, &e.a)) return *why = "bad id", false;
  } else if ((c == "pick" || c == "dblclick") && n == 2) {
    e = {c == "pick" ? K::pick : K::double_pick};
    if (!number(arg(0), 0, 65535, &e.a) || !number(arg(1), 0, 65535, &e.b))
      return *why = "bad " + c, false;
  } else if (c == "type" && n >= 1) {
    e = {K::type};
    if (!number(arg(0), 0, 65535, &e.a)) return *why = "bad id", false;
    // The words are joined with single spaces, whatever stood between them. With an id alone the
    // text stays empty, which clears the box.
    for (std::size_t i = 1; i < n; ++i) e.text += (i > 1 ? " " : "") + arg(i);
  } else if (c == "await" && n == 1) {
    if (!number(arg(0), 0, 65535, &e.a)) return *why = "bad id", false;
    // The event's kind has no meaning here: schedule_from takes only the control id from an
    // awaited item and never schedules it.
    out->push_back({t, e, true});
    return true;
  } else if (c == "answer" && n == 1) {
    e = {K::answer, answer_id(arg(0))};
    if (e.a < 0) return *why = "unknown answer " + arg(0), false;
  } else {
    *why = "unknown command or wrong arguments: " + c;
    return false;
  }
  out->push_back({t, e});
  return true;
}

}  // namespace

// All or nothing: a bad item returns false before anything is scheduled. Empty items are skipped
// but counted, so in "5 close;;x" the error names item 3.
bool load_script(std::string_view text, std::string* error) {
  std::vector<Parsed> parsed;
  std::size_t start = 0;
  int index = 0;
  // start may equal the size, which yields one last empty item; end + 1 then passes the size and
  // ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(";\n", start);
    if (end == std::string_view::npos) end = text.size();
    auto w = words(text.substr(start, end - start));
    ++index;
    if (!w.empty()) {
      std::string why;
      if (!parse_item(w, &parsed, &why)) {
        if (error) *error = "input script item " + std::to_string(index) + ": " + why;
        return false;
      }
    }
    start = end + 1;
  }
  detail::schedule_from(clk::now_ms(), std::move(parsed));
  return true;
}

// After this, the release of an Alt or F10 already held no longer opens the menu.
void EndMenuKeyTracking() { detail::alt_alone = false; }

// Stays true after the quit message was posted; only reset_termination clears it.
bool TerminationRequested() { return detail::termination_requests > 0; }

void InstallTerminationRequests() {
  // The flags stay 0, without SA_RESTART, so a blocking system call may return early with EINTR
  // when a request arrives.
  struct sigaction sa {};
  sa.sa_handler = detail::on_termination_signal;
  sigemptyset(&sa.sa_mask);
  // A closed terminal ends the run as asked too, lock and files in order. A signal the program
  // was started ignoring (under nohup; an interrupt, as a script's job in the background) stays
  // ignored: whoever started it asked for that.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction inherited {};
    // With a null action sigaction only reports the current handling and changes nothing.
    if (sigaction(sig, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace vz::platform::win32
