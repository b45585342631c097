// The message queue, timers, the keyboard state, the cursor and message boxes.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {
namespace {

std::deque<int>& answers() {
  static std::deque<int> a;
  return a;
}

// Both bounds belong to the range, and 0 with 0 means no filter.
bool in_range(UINT msg, UINT lo, UINT hi) {
  return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi);
}

bool for_window(HWND msg_hwnd, HWND filter) {
  return !filter || msg_hwnd == filter || is_descendant(msg_hwnd, filter);
}

// The key state moves when a key message is taken out of the queue, not when it arrives, so
// GetKeyState agrees with the message being handled. The separate async_keys are not touched.
void note_key_taken(const MSG& m) {
  State& s = state();
  bool down;
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: down = true; break;
    case WM_KEYUP:
    case WM_SYSKEYUP: down = false; break;
    default: return;
  }
  auto set = [&](int vk) {
    if (down) {
      // Auto-repeat finds the down bit already set and leaves the toggle alone. From 0x00 a press
      // gives 0x81, a repeat 0x81, the release 0x01 and the next press 0x80.
      if (!(s.keys[vk] & 0x80)) s.keys[vk] ^= 0x01;  // toggles on each press
      s.keys[vk] |= 0x80;
    } else {
      s.keys[vk] &= 0x7F;
    }
  };
  int vk = static_cast<int>(m.wParam & 0xFF);
  set(vk);
  // The sided keys follow from the extended bit (right Ctrl, right Alt) or the scan code.
  bool ext = (m.lParam & KF_EXTENDED_BIT) != 0;
  int scan = static_cast<int>((m.lParam >> 16) & 0xFF);
  int side = -1;
  // Shift is told apart by scan code: 0x36 is the right key, anything else counts as the left.
  if (vk == VK_SHIFT) side = scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
  if (vk == VK_CONTROL) side = ext ? VK_RCONTROL : VK_LCONTROL;
  if (vk == VK_MENU) side = ext ? VK_RMENU : VK_LMENU;
  if (side >= 0) set(side);
}

// Queued messages come first; quit, paint and timer messages are made up on the spot when no
// queued one matches. Without PM_REMOVE those sources stay pending, so the same message can be
// found again.
bool take(MSG* out, HWND hwnd, UINT lo, UINT hi, UINT remove) {
  State& s = state();
  // Posted messages first; those of destroyed windows are dropped on the way.
  for (auto it = s.queue.begin(); it != s.queue.end();) {
    if (it->hwnd && !live(it->hwnd)) {
      it = s.queue.erase(it);
      continue;
    }
    if (in_range(it->message, lo, hi) && for_window(it->hwnd, hwnd)) {
      *out = *it;
      if (remove & PM_REMOVE) {
        // The message was copied to *out beforehand, since the iterator is no longer valid after
        // the erase.
        s.queue.erase(it);
        note_key_taken(*out);
      }
      // Set on a mere look too. Quit, paint and timer messages do not touch it, so GetMessageTime
      // keeps the time of the last queued one.
      s.last_message_time = out->time;
      return true;
    }
    ++it;
  }
  std::uint32_t now = platform::clock::now_ms();
  // Quit is a flag, not a queue entry, and is only seen by a look that names no window.
  if (s.quit_pending && in_range(WM_QUIT, lo, hi) && !hwnd) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quit_code), 0, now, s.cursor};
    if (remove & PM_REMOVE) s.quit_pending = false;
    return true;
  }
  if (in_range(WM_PAINT, lo, hi)) {
    for (auto& w : s.windows) {
      // A hidden or minimized window keeps its mark and gets its paint message once it shows.
      if (w->alive && w->needs_paint && w->visible && !w->minimized && for_window(w.get(), hwnd)) {
        *out = MSG{w.get(), WM_PAINT, 0, 0, now, s.cursor};
        // Taken once per invalidation, so a window procedure that does not validate cannot
        // keep a pump busy for ever.
        if (remove & PM_REMOVE) w->needs_paint = false;
        return true;
      }
    }
  }
  if (in_range(WM_TIMER, lo, hi)) {
    for (Timer& t : s.timers) {
      if (platform::clock::diff(now, t.due) >= 0 && for_window(t.hwnd, hwnd)) {
        *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, s.cursor};
        // Counted from now, so missed ticks are not made up: a 10 ms timer due at 100 and taken at
        // 135 is next due at 145.
        if (remove & PM_REMOVE) t.due = now + t.elapse;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// Answers leave in the order they were queued; 0 tells the caller that none is waiting.
int take_scripted_answer() {
  if (answers().empty()) return 0;
  int a = answers().front();
  answers().pop_front();
  return a;
}

void queue_answer(int id) { answers().push_back(id); }
void clear_answers() { answers().clear(); }

}  // namespace vz::platform::win32::detail

namespace vz::platform::win32::headless {
void answer_next(int id) { detail::queue_answer(id); }
}  // namespace vz::platform::win32::headless

namespace vz::platform::win32 {

// The order matters: MessageBoxDefault counts into it and Escape may fall back on the last entry.
// Within each set the first letters differ, which lets MessageBoxKeyAnswer use them as keys.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
  using namespace ::win32;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

int MessageBoxDefault(UINT type) {
  const int def = static_cast<int>((type & ::win32::MB_DEFMASK) >> 8);
  // A default beyond the last button falls back to the first: asking for the third button of a
  // Yes/No box gives index 2, which becomes 0.
  return def < static_cast<int>(MessageBoxButtons(type).size()) ? def : 0;
}

int MessageBoxKeyAnswer(UINT type, ::win32::BYTE vk, int focused) {
  using namespace ::win32;
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(type);
  if (vk == VK_RETURN || vk == VK_SPACE) {
    // A focus outside the row means that no button has it, and the default button answers.
    if (focused < 0 || focused >= static_cast<int>(buttons.size()))
      focused = MessageBoxDefault(type);
    return buttons[static_cast<std::size_t>(focused)].id;
  }
  if (vk == VK_ESCAPE) {
    for (const MessageBoxButton& b : buttons)
      if (b.id == IDCANCEL) return IDCANCEL;
    // Without a Cancel button Escape picks the last one: No for Yes/No, Ignore for
    // Abort/Retry/Ignore, OK when it stands alone.
    return buttons.back().id;
  }
  // Letter key codes equal the upper-case letters, so a label's first letter can be compared
  // directly.
  for (const MessageBoxButton& b : buttons)
    if (std::toupper(static_cast<unsigned char>(b.label[0])) == vk) return b.id;
  return 0;
}

namespace {
void (*pump_observer)() = nullptr;
}  // namespace

// There is one observer at a time; null turns it off. It is called for each look in PeekMessage
// and each round of a wait.
void SetPumpObserver(void (*observer)()) { pump_observer = observer; }

namespace detail {
void observe_pump() {
  if (pump_observer) pump_observer();
}
}  // namespace detail

}  // namespace vz::platform::win32

namespace win32 {

using namespace vz::platform::win32::detail;
namespace clk = vz::platform::clock;

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  // Input is let in and the observer called before the queue is searched, so a message they post
  // can be returned by this same call.
  play_due_input();
  backend().pump();
  observe_pump();
  if (take(msg, hwnd, filterMin, filterMax, remove)) return TRUE;
  // On the simulated clock a look that finds nothing lets a little time pass, so that a loop of
  // looks reaches its time. On the real clock it returns at once: a frame looks several times,
  // and loops that wait for a message wait below, woken by the message.
  if (clk::faked()) clk::idle();
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  while (!PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) WaitMessage();
  // WM_QUIT gives FALSE, which ends the usual message loop.
  return msg->message != WM_QUIT;
}

// TRUE does not promise a message: the wait ends after 100 ms at the latest, and GetMessage
// therefore looks again.
BOOL WaitMessage() {
  if (clk::faked()) {
    clk::idle();
  } else {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  return TRUE;
}

// The handles are not waited on; only messages end the wait early, reported as WAIT_OBJECT_0 +
// count. The message found is left for the caller to take.
DWORD MsgWaitForMultipleObjects(DWORD count, const void* const*, BOOL, DWORD ms, DWORD) {
  // A signal's close request is looked at this often even while nothing else happens.
  constexpr DWORD kLongestWait = 100;
  MSG m;
  for (;;) {
    play_due_input();
    backend().pump();
    observe_pump();
    if (take(&m, nullptr, 0, 0, PM_NOREMOVE)) return WAIT_OBJECT_0 + count;
    // Tested after the look, so a wait of 0 ms still reports a message that is already there.
    if (ms == 0) return WAIT_TIMEOUT;
    // Wake for scheduled input and timers as a real user's input would wake us; what is due
    // now was taken above, so every step lets at least 1 ms pass.
    const std::uint32_t now = clk::now_ms();
    // Limits the step to the time left until `at`: 5 ms ahead with a step of 100 gives 5, and a
    // time already past gives 1.
    auto until = [&](std::uint32_t at, DWORD step) {
      return static_cast<DWORD>(
          std::clamp<std::int32_t>(clk::diff(at, now), 1, static_cast<std::int32_t>(step)));
    };
    DWORD step = std::min(ms, kLongestWait);
    std::uint32_t at = 0;
    if (next_input_due(&at)) step = until(at, step);
    for (const Timer& t : state().timers) step = until(t.due, step);
    vz::platform::wait_for_input(step);
    const std::int32_t spent = std::max<std::int32_t>(clk::diff(clk::now_ms(), now), 0);
    // The time really spent is taken off, never below zero: with 40 ms left and 60 spent, 0
    // remains and one last look follows.
    ms = static_cast<DWORD>(spent) >= ms ? 0 : ms - static_cast<DWORD>(spent);
  }
}

// Reads the key state that taking the key message has just updated, so it belongs right after the
// take and before the next one.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const State& s = state();
  int vk = static_cast<int>(msg->wParam & 0xFF);
  bool shift = (s.keys[VK_SHIFT] & 0x80) != 0;
  bool caps = (s.keys[VK_CAPITAL] & 0x01) != 0;
  int ch = -1;
  // Shift and Caps Lock cancel each other: with both on, a letter comes out in lower case.
  if (vk >= 'A' && vk <= 'Z')
    ch = (shift != caps) ? vk : std::tolower(vk);
  else if (vk >= '0' && vk <= '9' && !shift)
    ch = vk;
  else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
    ch = '0' + (vk - VK_NUMPAD0);
  else if (vk == VK_SPACE)
    ch = ' ';
  else if (vk == VK_RETURN)
    ch = '\r';
  else if (vk == VK_ESCAPE)
    ch = 0x1B;
  else if (vk == VK_BACK)
    ch = 0x08;
  else if (vk == VK_TAB)
    ch = 0x09;
  if (ch < 0) return FALSE;
  // Control turns a lower-case letter into its control code: 'c' becomes 3.
  if ((s.keys[VK_CONTROL] & 0x80) && ch >= 'a' && ch <= 'z') ch = ch - 'a' + 1;
  UINT out = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  if (msg->hwnd && !live(msg->hwnd)) return FALSE;
  // The character comes next, ahead of input that arrived after its key.
  state().queue.push_front(
      MSG{msg->hwnd, out, static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with its own procedure is called directly, and the window procedure does not see the
  // tick.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  // A modeless dialog's keys work it (Escape its Cancel, Enter its default button) whichever
  // loop dispatches them: the program's own loops do not ask the dialog first.
  if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR) {
    Window* d = live(msg->hwnd);
    while (d && d->is_child()) d = live(d->parent);
    if (d && d->is_dialog && !d->dlg_modal && d->visible && d->enabled) {
      MSG key = *msg;
      IsDialogMessage(d, &key);
      return 0;
    }
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Stamped with the present time and cursor position. A null window is accepted; a dead one is
// refused.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !live(hwnd)) return FALSE;
  State& s = state();
  s.queue.push_back(MSG{hwnd, msg, wParam, lParam, clk::now_ms(), s.cursor});
  return TRUE;
}

// Runs the window procedure directly, so it has finished when this returns; a dead window gives 0.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = live(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

// A second call before the quit is taken only replaces the exit code.
void PostQuitMessage(int code) {
  state().quit_pending = true;
  state().quit_code = code;
}

DWORD GetMessageTime() { return state().last_message_time; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !live(hwnd)) return 0;
  State& s = state();
  // Shorter periods are raised to 10 ms, so a period of 0 does not leave the timer due at every
  // look.
  elapse = std::max<UINT>(elapse, 10);
  // Without a window the given id is ignored and a new one handed out; KillTimer needs that
  // returned id.
  if (!hwnd) id = s.next_timer_id++;
  std::uint32_t due = clk::now_ms() + elapse;
  for (Timer& t : s.timers) {
    // The same window and id restart the existing timer instead of adding a second one.
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = elapse;
      t.proc = proc;
      t.due = due;
      return hwnd ? 1 : id;
    }
  }
  s.timers.push_back(Timer{hwnd, id, elapse, proc, due});
  return hwnd ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& ts = state().timers;
  auto n = std::erase_if(ts, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return n ? TRUE : FALSE;
}

BOOL GetKeyboardState(BYTE* out) {
  if (!out) return FALSE;
  std::copy(state().keys.begin(), state().keys.end(), out);
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* in) {
  if (!in) return FALSE;
  std::copy(in, in + 256, state().keys.begin());
  return TRUE;
}

// The state as of the last key message taken. The down bit makes the result negative, and the
// lowest bit is the toggle.
SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE b = state().keys[static_cast<std::size_t>(vk)];
  return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

// Reads async_keys, which taking messages does not change, and reports no toggle bit.
SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (state().async_keys[static_cast<std::size_t>(vk)] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

HCURSOR LoadCursor(HINSTANCE, int id) {
  static GdiObject arrow;
  arrow.stock = id;
  return &arrow;
}

HICON LoadIcon(HINSTANCE, ResourceId name) {
  auto it = state().icon_resources.find(lower(name.key()));
  return it == state().icon_resources.end() ? nullptr : it->second.get();
}

bool RegisterIconResource(ResourceId name, IconTemplate icon) {
  const std::string key = lower(name.key());
  const char* wrong = nullptr;
  // A 16 by 16 icon needs exactly 256 pixels. Unlike a menu resource, an icon name already in use
  // is refused, not replaced.
  const std::size_t pixels =
      static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
  if (icon.width <= 0 || icon.height <= 0 || icon.argb.size() != pixels)
    wrong = "has pixels that do not match its size";
  else if (state().icon_resources.count(key))
    wrong = "is registered twice";
  if (wrong) {
    std::fprintf(stderr, "platform: the icon resource %s %s\n", name.key().c_str(), wrong);
    return false;
  }
  auto made = std::make_unique<Icon>();
  made->picture = std::move(icon);
  state().icon_resources[key] = std::move(made);
  return true;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = state().cursor_shape;
  state().cursor_shape = cursor;
  return old;
}

// A count, not a switch: after two hides from 0 it is -2, and two shows are needed before the
// cursor is seen again.
int ShowCursor(BOOL show) {
  State& s = state();
  s.cursor_count += show ? 1 : -1;
  backend().cursor_shown(s.cursor_count >= 0);
  return s.cursor_count;
}

BOOL SetCursorPos(int x, int y) {
  state().cursor = {x, y};
  backend().cursor_moved(x, y);
  return TRUE;
}

BOOL GetCursorPos(POINT* p) {
  if (!p) return FALSE;
  *p = state().cursor;
  return TRUE;
}

BOOL MessageBeep(UINT) { return TRUE; }

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  HWND top = top_level(owner);
  return backend().message_box(top, text ? text : "", caption ? caption : "Error", type);
}

}  // namespace win32
