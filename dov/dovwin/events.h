// The library's event queue for programs that run it in full screen: the keyboard, mouse and
// timer messages of the thread become fixed-size events, queued in arrival order and taken
// out by a mask of kinds. Messages are pumped only when a caller asks for an event.
#pragma once

#include <cstdint>

// Event kinds (`what`); masks combine them.
enum EVT_kind : uint32_t {
  EVT_KEYDOWN = 0x0001,
  EVT_KEYREPEAT = 0x0002,
  EVT_KEYUP = 0x0004,
  EVT_MOUSEDOWN = 0x0008,
  EVT_MOUSEUP = 0x0010,
  EVT_MOUSEMOVE = 0x0020,
  EVT_TIMERTICK = 0x0040,
  EVT_EVERYEVT = 0xFFFF,
};

// Modifier bits.
enum EVT_modifier : uint32_t {
  EVT_LEFTBUT = 0x0001,
  EVT_RIGHTBUT = 0x0002,
  EVT_SHIFTKEY = 0x0018,
  EVT_CTRLKEY = 0x0020,
  EVT_ALTKEY = 0x0040,
  EVT_DBLCLICK = 0x8000,
};

// Mouse buttons in `message` of mouse events.
inline constexpr uint32_t EVT_LEFTBMASK = 1;
inline constexpr uint32_t EVT_RIGHTBMASK = 4;

inline constexpr int EVT_QUEUE_SIZE = 100;

struct event_t {
  uint32_t which;            // caller's tag of a posted event; 0 for pumped ones
  uint32_t what;             // kind
  uint32_t when;             // message time, milliseconds
  int32_t where_x, where_y;  // mouse position in mode pixels
  uint32_t message;          // key: character | scan code << 8 | repeat count << 16; mouse: button
  uint32_t modifiers;
  int32_t next, prev;  // queue links (slot numbers, -1 for none)
};
static_assert(sizeof(event_t) == 36);

void EVT_init_(void* hwnd);
void InitEvent();
int EVT_getNext(event_t* evt, uint32_t mask);
int EVT_post(uint32_t which, uint32_t what, uint32_t message, uint32_t modifiers);
void EVT_flush(unsigned mask);
void EVT_halt(event_t* evt, uint32_t mask);
int EVT_setTimerTick(int ticks);
int EVT_isKeyDown(int scanCode);
void AddEvent(const event_t* evt);
void PumpMessages();
// Number of queued events.
int EVT_count_();
