// The process's one SDL session (SDL2 builds only). The interfaces that run on SDL2 share it:
// the window interface polls the events, and every interface that registered a listener sees
// each event (windows and keys for one, game-controller hot-plug for another).
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace vz::platform::sdl {

// Starts SDL with video and events, game controllers where possible. False with a reason
// when there is no display or SDL cannot start.
bool start(std::string* why);
void stop();
bool running();
bool controllers_available();
// A window was opened: waits can sleep on its display connection.
void window_opened(SDL_Window* window);

using Listener = std::function<void(const SDL_Event&)>;
int add_listener(Listener listener);
void remove_listener(int id);

// Takes every pending SDL event and hands it to each listener in registration order.
void poll();
// The number of the current hand-over: the events SDL held at one look are handed over under one
// number (as the keys SDL reports held when a window gains the focus come with the focus gain);
// a later look hands over under another.
unsigned hand_over();
// Waits at most `ms` milliseconds for an event, then polls as above.
void wait(unsigned ms);

}  // namespace vz::platform::sdl
