// SDL joysticks as the multimedia joysticks. Those SDL knows a controller layout for are read as
// controllers (left stick or d-pad, twelve buttons in a fixed order); any other (a plain
// joystick, an arcade stick) through its raw axes 0 and 1, its first hat and its buttons. The
// first devices take the joystick ids in order; one plugged in later takes the first free id.
#include <SDL.h>

#include <algorithm>

#include "platform/backend/sdl_session.h"
#include "platform/winmm/internal.h"

namespace vz::platform::winmm::detail {
namespace {

struct Slot {
  SDL_GameController* controller = nullptr;  // null for a joystick without a controller layout
  SDL_Joystick* joystick = nullptr;          // owned when there is no controller
  SDL_JoystickID instance = -1;
};

Slot slots[kJoysticks];
bool started = false;

constexpr int kControllerButtons = 12;

void open_device(int index) {
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
  if (instance < 0) return;
  for (const Slot& s : slots)
    if (s.joystick && s.instance == instance) return;
  for (int i = 0; i < kJoysticks; ++i) {
    if (slots[i].joystick) continue;
    Slot s;
    s.instance = instance;
    if (SDL_IsGameController(index)) {
      s.controller = SDL_GameControllerOpen(index);
      if (s.controller) s.joystick = SDL_GameControllerGetJoystick(s.controller);
    }
    if (!s.joystick) {
      s.controller = nullptr;
      s.joystick = SDL_JoystickOpen(index);
    }
    if (!s.joystick) return;
    slots[i] = s;
    Device& d = devices()[i];
    d = Device{};
    d.connected = true;
    const char* name =
        s.controller ? SDL_GameControllerName(s.controller) : SDL_JoystickName(s.joystick);
    d.name = name ? name : "Joystick";
    d.num_buttons =
        s.controller ? kControllerButtons : std::clamp(SDL_JoystickNumButtons(s.joystick), 0, 32);
    publish(i);
    return;
  }
}

void close_instance(SDL_JoystickID instance) {
  for (int i = 0; i < kJoysticks; ++i) {
    Slot& s = slots[i];
    if (!s.joystick || s.instance != instance) continue;
    if (s.controller)
      SDL_GameControllerClose(s.controller);
    else
      SDL_JoystickClose(s.joystick);
    s = Slot{};
    devices()[i] = Device{};
    publish(i);
  }
}

void start() {
  if (started || !platform::sdl::controllers_available()) return;
  started = true;
  // A multimedia joystick reads the device whichever window has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open_device(i);
  // Every device arrives and leaves as a joystick, controllers too.
  platform::sdl::add_listener([](const SDL_Event& e) {
    if (e.type == SDL_JOYDEVICEADDED) open_device(e.jdevice.which);
    if (e.type == SDL_JOYDEVICEREMOVED) close_instance(e.jdevice.which);
  });
}

// -32768 .. 32767 to 0 .. 65535.
std::uint32_t position(Sint16 v) { return static_cast<std::uint32_t>(v + 32768); }

std::uint32_t controller_axis(SDL_GameController* gc, SDL_GameControllerAxis a,
                              SDL_GameControllerButton lo, SDL_GameControllerButton hi) {
  if (SDL_GameControllerGetButton(gc, lo)) return 0;
  if (SDL_GameControllerGetButton(gc, hi)) return 65535;
  return position(SDL_GameControllerGetAxis(gc, a));
}

void read_controller(SDL_GameController* gc, Device& d) {
  d.x = controller_axis(gc, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                        SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  d.y = controller_axis(gc, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_BUTTON_DPAD_UP,
                        SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  // Buttons 1 to 12: A, B, X, Y, the shoulders, the triggers, Back, Start, the sticks.
  static const SDL_GameControllerButton order[] = {SDL_CONTROLLER_BUTTON_A,
                                                   SDL_CONTROLLER_BUTTON_B,
                                                   SDL_CONTROLLER_BUTTON_X,
                                                   SDL_CONTROLLER_BUTTON_Y,
                                                   SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                   SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
  std::uint32_t b = 0;
  for (int k = 0; k < 6; ++k)
    if (SDL_GameControllerGetButton(gc, order[k])) b |= 1u << k;
  if (SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16384) b |= 1u << 6;
  if (SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384) b |= 1u << 7;
  if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_BACK)) b |= 1u << 8;
  if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_START)) b |= 1u << 9;
  if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_LEFTSTICK)) b |= 1u << 10;
  if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_RIGHTSTICK)) b |= 1u << 11;
  d.buttons = b;
}

void read_joystick(SDL_Joystick* j, Device& d) {
  int axes = SDL_JoystickNumAxes(j);
  d.x = axes > 0 ? position(SDL_JoystickGetAxis(j, 0)) : 32767;
  d.y = axes > 1 ? position(SDL_JoystickGetAxis(j, 1)) : 32767;
  // An arcade stick often reports its lever as a hat.
  if (SDL_JoystickNumHats(j) > 0) {
    Uint8 hat = SDL_JoystickGetHat(j, 0);
    if (hat & SDL_HAT_LEFT) d.x = 0;
    if (hat & SDL_HAT_RIGHT) d.x = 65535;
    if (hat & SDL_HAT_UP) d.y = 0;
    if (hat & SDL_HAT_DOWN) d.y = 65535;
  }
  std::uint32_t b = 0;
  int n = std::min(SDL_JoystickNumButtons(j), 32);
  for (int k = 0; k < n; ++k)
    if (SDL_JoystickGetButton(j, k)) b |= 1u << k;
  d.buttons = b;
}

}  // namespace

void sdl_refresh() {
  start();
  for (int i = 0; i < kJoysticks; ++i) {
    const Slot& s = slots[i];
    if (!s.joystick) continue;
    if (s.controller)
      read_controller(s.controller, devices()[i]);
    else
      read_joystick(s.joystick, devices()[i]);
  }
}

}  // namespace vz::platform::winmm::detail
