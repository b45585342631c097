// Game controllers as joysticks: the first controllers plugged in take the joystick ids in
// order; a controller plugged in later takes the first free id.
#include <SDL.h>

#include "platform/backend/sdl_session.h"
#include "platform/winmm/internal.h"

namespace vz::platform::winmm::detail {
namespace {

struct Slot {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID instance = -1;
};

Slot slots[kJoysticks];
bool started = false;

void open_device(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
  for (const Slot& s : slots)
    if (s.controller && s.instance == instance) return;
  for (int i = 0; i < kJoysticks; ++i) {
    if (slots[i].controller) continue;
    SDL_GameController* gc = SDL_GameControllerOpen(index);
    if (!gc) return;
    slots[i] = Slot{gc, instance};
    Device& d = devices()[i];
    d = Device{};
    d.connected = true;
    const char* name = SDL_GameControllerName(gc);
    d.name = name ? name : "Game Controller";
    d.num_buttons = 12;
    publish(i);
    return;
  }
}

void close_instance(SDL_JoystickID instance) {
  for (int i = 0; i < kJoysticks; ++i) {
    if (slots[i].controller && slots[i].instance == instance) {
      SDL_GameControllerClose(slots[i].controller);
      slots[i] = Slot{};
      devices()[i] = Device{};
      publish(i);
    }
  }
}

void start() {
  if (started || !platform::sdl::controllers_available()) return;
  started = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open_device(i);
  platform::sdl::add_listener([](const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) open_device(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) close_instance(e.cdevice.which);
  });
}

std::uint32_t axis(SDL_GameController* gc, SDL_GameControllerAxis a, SDL_GameControllerButton lo,
                   SDL_GameControllerButton hi) {
  if (SDL_GameControllerGetButton(gc, lo)) return 0;
  if (SDL_GameControllerGetButton(gc, hi)) return 65535;
  return static_cast<std::uint32_t>(SDL_GameControllerGetAxis(gc, a) + 32768);
}

}  // namespace

void sdl_refresh() {
  start();
  for (int i = 0; i < kJoysticks; ++i) {
    SDL_GameController* gc = slots[i].controller;
    if (!gc) continue;
    Device& d = devices()[i];
    d.x = axis(gc, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    d.y = axis(gc, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // Buttons 1 to 12: A, B, X, Y, the shoulders, the triggers, Back, Start, the sticks.
    static const SDL_GameControllerButton order[] = {
        SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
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
}

}  // namespace vz::platform::winmm::detail
