/*
 * Turns the thread's pending window messages into event records held in a fixed array, where slot
 * numbers chain the records into one queue and the unused slots into a free list. EVT_getNext
 * pumps first and then searches from the oldest event, so callers see new input without a loop of
 * their own. Pumped messages are still dispatched to their window, except mouse moves merged into
 * a queued one. EVT_init_ empties the queue and names the window that later timers belong to.
 */
#include "dov/dovwin/events.h"

#include <cstring>

#include "dov/dov.h"
#include "dov/dovwin/cursor.h"
#include "platform/win32/win32.h"

using namespace win32;

namespace {

struct EventState {
  event_t evtq[EVT_QUEUE_SIZE];
  int32_t head, tail, freeHead;
  int32_t count;
  int32_t oldMove;  // slot of a queued mouse move that later moves update, or -1
  // By scan code: the message value of the last key press, kept until release. Non-zero means
  // held, which is what EVT_isKeyDown reads.
  uint16_t keyUpMsg[256];
  int32_t timerTicks;
  HWND hwnd;
};

EventState evts;

void resetState() {
  // Zeroed state alone would be wrong: 0 is a valid slot number, so InitEvent must set the links
  // to -1.
  evts = EventState{};
  InitEvent();
}

struct ResetHook {
  // Runs during static initialisation, so the free list exists before any event is added.
  ResetHook() {
    InitEvent();
    DOV_addResetHook_(resetState);
  }
} resetHook;

// Mouse coordinates of the window in mode pixels.
int toMode(int v, int mode, int desk) { return desk > 0 ? v * mode / desk : v; }

// Removes a pending message of one kind; true with its character when there was one.
bool takeChar(UINT kind, uint32_t* ch) {
  MSG m;
  if (!PeekMessage(&m, nullptr, kind, kind, PM_REMOVE)) return false;
  *ch = static_cast<uint32_t>(m.wParam) & 0xFF;
  return true;
}

void unlink(int slot) {
  // The slot must be in the queue. Its links are overwritten here, so a caller walking the queue
  // copies what it needs first.
  event_t& e = evts.evtq[slot];
  if (e.prev >= 0)
    evts.evtq[e.prev].next = e.next;
  else
    evts.head = e.next;
  if (e.next >= 0)
    evts.evtq[e.next].prev = e.prev;
  else
    evts.tail = e.prev;
  e.next = evts.freeHead;
  e.prev = -1;
  evts.freeHead = slot;
  --evts.count;
}

}  // namespace

// Chains all slots into the free list, 0 to 1 and so on up to 99, which ends it with -1. Held keys
// are forgotten, while the timer setting and window stay.
void InitEvent() {
  for (int i = 0; i < EVT_QUEUE_SIZE; ++i) {
    evts.evtq[i] = event_t{};
    evts.evtq[i].next = i + 1 < EVT_QUEUE_SIZE ? i + 1 : -1;
    evts.evtq[i].prev = -1;
  }
  evts.freeHead = 0;
  evts.head = evts.tail = -1;
  evts.oldMove = -1;
  evts.count = 0;
  std::memset(evts.keyUpMsg, 0, sizeof evts.keyUpMsg);
}

void EVT_init_(void* hwnd) {
  InitEvent();
  evts.hwnd = static_cast<HWND>(hwnd);
}

int EVT_count_() { return evts.count; }

void AddEvent(const event_t* evt) {
  const int slot = evts.freeHead;
  // With no free slot the event is dropped without notice; callers that care check the count
  // first.
  if (slot < 0) return;
  event_t& e = evts.evtq[slot];
  // The free list must advance before the copy below, which overwrites the slot's link.
  evts.freeHead = e.next;
  e = *evt;
  e.next = -1;
  e.prev = evts.tail;
  if (evts.tail >= 0)
    evts.evtq[evts.tail].next = slot;
  else
    evts.head = slot;
  evts.tail = slot;
  ++evts.count;
}

void PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The loop that ends the program must still see it (a signal during a mode switch, whose
      // event flush pumps here).
      PostQuitMessage(static_cast<int>(msg.wParam));
      // Returning at once matters: another turn of the loop would fetch the quit message just
      // posted again.
      return;
    }
    event_t evt{};
    evt.next = evt.prev = -1;
    switch (msg.message) {
      case WM_KEYDOWN:
      // Bit 30 tells that the key was already down before this message.
      case WM_SYSKEYDOWN: evt.what = (msg.lParam & (1L << 30)) ? EVT_KEYREPEAT : EVT_KEYDOWN; break;
      case WM_KEYUP:
      case WM_SYSKEYUP: evt.what = EVT_KEYUP; break;
      case WM_TIMER: evt.what = EVT_TIMERTICK; break;
      case WM_MOUSEMOVE: evt.what = EVT_MOUSEMOVE; break;
      case WM_LBUTTONDOWN: evt.what = EVT_MOUSEDOWN, evt.message = EVT_LEFTBMASK; break;
      case WM_LBUTTONUP: evt.what = EVT_MOUSEUP, evt.message = EVT_LEFTBMASK; break;
      case WM_LBUTTONDBLCLK:
        evt.what = EVT_MOUSEDOWN, evt.message = EVT_LEFTBMASK, evt.modifiers = EVT_DBLCLICK;
        break;
      case WM_RBUTTONDOWN: evt.what = EVT_MOUSEDOWN, evt.message = EVT_RIGHTBMASK; break;
      case WM_RBUTTONUP: evt.what = EVT_MOUSEUP, evt.message = EVT_RIGHTBMASK; break;
      case WM_RBUTTONDBLCLK:
        evt.what = EVT_MOUSEDOWN, evt.message = EVT_RIGHTBMASK, evt.modifiers = EVT_DBLCLICK;
        break;
      default: break;
    }

    if (evt.what & (EVT_MOUSEDOWN | EVT_MOUSEUP | EVT_MOUSEMOVE)) {
      const int x = LOWORD(static_cast<DWORD_PTR>(msg.lParam));
      const int y = HIWORD(static_cast<DWORD_PTR>(msg.lParam));
      // With a 1280-wide desktop and a 640-wide mode, x 1000 becomes 500.
      evt.where_x = toMode(x, DOV_state.xRes, DOV_state.deskX);
      evt.where_y = toMode(y, DOV_state.yRes, DOV_state.deskY);
      if (evt.what == EVT_MOUSEMOVE) {
        // Only the position is refreshed; time and modifiers stay those of the first move.
        if (evts.oldMove >= 0) {
          // Moves between two reads collapse into the queued one; this message goes no
          // further (it is not dispatched).
          evts.evtq[evts.oldMove].where_x = evt.where_x;
          evts.evtq[evts.oldMove].where_y = evt.where_y;
          continue;
        }
        // AddEvent will take the front of the free list below, so the slot is known already. In a
        // full queue the move is not stored, hence -1.
        evts.oldMove = evts.count < EVT_QUEUE_SIZE ? evts.freeHead : -1;
      } else {
        // A click ends the merging, so moves made after it are queued behind it with their own
        // position.
        evts.oldMove = -1;
      }
      if (msg.wParam & MK_LBUTTON) evt.modifiers |= EVT_LEFTBUT;
      if (msg.wParam & MK_RBUTTON) evt.modifiers |= EVT_RIGHTBUT;
      if (msg.wParam & MK_SHIFT) evt.modifiers |= EVT_SHIFTKEY;
      if (msg.wParam & MK_CONTROL) evt.modifiers |= EVT_CTRLKEY;
    }

    // Has to come before the key handling: it posts the character message that takeChar then
    // removes.
    TranslateMessage(&msg);

    if (evt.what & (EVT_KEYDOWN | EVT_KEYREPEAT | EVT_KEYUP)) {
      const int scan = static_cast<int>((msg.lParam >> 16) & 0xFF);
      if (evt.what == EVT_KEYUP) {
        // A release carries no character of its own, so it repeats the value saved at the press.
        evt.message = evts.keyUpMsg[scan];
        evts.keyUpMsg[scan] = 0;
      } else {
        uint32_t ch = 0;
        takeChar(WM_CHAR, &ch);
        takeChar(WM_SYSCHAR, &ch);
        // Scan code 0x1E with character 0x61 gives 0x1E61; a repeat count of 2 makes it
        // 0x00021E61, but the saved value omits the count.
        evt.message = (ch & 0xFF) | (static_cast<uint32_t>(scan) << 8);
        evts.keyUpMsg[scan] = static_cast<uint16_t>(evt.message);
        if (evt.what == EVT_KEYREPEAT)
          evt.message |= (static_cast<uint32_t>(msg.lParam) & 0xFFFF) << 16;
      }
      if (msg.lParam & (1L << 29)) evt.modifiers |= EVT_ALTKEY;
      if (GetKeyState(VK_SHIFT) < 0) evt.modifiers |= EVT_SHIFTKEY;
      if (GetKeyState(VK_CONTROL) < 0) evt.modifiers |= EVT_CTRLKEY;
      evts.oldMove = -1;
    }

    if (evt.what) {
      evt.when = msg.time;
      if (evts.count < EVT_QUEUE_SIZE) AddEvent(&evt);
    }
    DispatchMessage(&msg);
  }
}

// Events outside the mask stay queued in order. When nothing matches, only the kind in *evt is
// cleared.
int EVT_getNext(event_t* evt, uint32_t mask) {
  PumpMessages();
  for (int slot = evts.head; slot >= 0; slot = evts.evtq[slot].next) {
    if (!(evts.evtq[slot].what & mask)) continue;
    *evt = evts.evtq[slot];
    unlink(slot);
    if (evt->what == EVT_MOUSEMOVE) evts.oldMove = -1;
    return 1;
  }
  evt->what = 0;
  return 0;
}

int EVT_post(uint32_t which, uint32_t what, uint32_t message, uint32_t modifiers) {
  if (evts.count >= EVT_QUEUE_SIZE) return 0;
  event_t evt{};
  evt.which = which;
  evt.what = what;
  evt.when = DOV_getTicks();
  // The position is the pointer's, so that a posted mouse event lands where the pointer is.
  MS_getPos(&evt.where_x, &evt.where_y);
  evt.message = message;
  evt.modifiers = modifiers;
  AddEvent(&evt);
  return 1;
}

// Pumps again before each removal, so matching input that arrives meanwhile is discarded too.
void EVT_flush(unsigned mask) {
  event_t evt;
  while (EVT_getNext(&evt, mask)) {}
}

void EVT_halt(event_t* evt, uint32_t mask) {
  for (;;) {
    // Takes every kind, so events outside the mask are lost while waiting.
    if (EVT_getNext(evt, EVT_EVERYEVT)) {
      if (evt->what & mask) return;
    } else {
      WaitMessage();
    }
  }
}

int EVT_setTimerTick(int ticks) {
  const int old = evts.timerTicks;
  evts.timerTicks = ticks;
  // The old timer always stops first, and 0 leaves it stopped. Ticks last 54.925 ms: 18 ticks give
  // 988 ms after truncation.
  KillTimer(evts.hwnd, 1);
  if (ticks != 0) SetTimer(evts.hwnd, 1, static_cast<UINT>(ticks * 54.925), nullptr);
  return old;
}

// Reflects the messages pumped so far; it does not pump itself.
int EVT_isKeyDown(int scanCode) { return evts.keyUpMsg[scanCode & 255] != 0; }
