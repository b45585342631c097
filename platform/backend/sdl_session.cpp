#include "platform/backend/sdl_session.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace vz::platform::sdl {
namespace {

bool started = false;
bool controllers = false;
int next_id = 1;
std::map<int, Listener>& listeners() {
  static std::map<int, Listener> l;
  return l;
}

// When the X server goes away (the session ends, the server is killed) Xlib ends the process,
// and SDL's own shutdown would then wait for ever on the dead connection: say what happened and
// end without it.
int display_lost(void*) {
  started = false;
  static constexpr char kMessage[] = "vzquenary: the connection to the display was lost; ending.\n";
  [[maybe_unused]] auto n = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::exit(1);
}

// SDL loads Xlib itself; the handler goes into that same copy, if it is loaded.
void watch_x_connection() {
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetIOErrorHandler"))) set(display_lost);
  ::dlclose(xlib);
}

}  // namespace

bool start(std::string* why) {
  if (started) return true;
  // Termination signals are the platform's to turn into a close request, not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A player using only a pad touches neither keyboard nor mouse: the screen must not blank.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; only take one on request.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strcmp(asked, driver) == 0)) {
    if (why) *why = std::string("no display, only the \"") + driver + "\" video driver";
    SDL_Quit();
    return false;
  }
  if (driver && std::strcmp(driver, "x11") == 0) watch_x_connection();
  SDL_DisableScreenSaver();
  controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  started = true;
  static bool exit_hooked = false;
  if (!exit_hooked) {
    exit_hooked = true;
    std::atexit([] { stop(); });
  }
  return true;
}

void stop() {
  if (!started) return;
  started = false;
  controllers = false;
  SDL_Quit();
}

bool running() { return started; }
bool controllers_available() { return controllers; }

int add_listener(Listener listener) {
  int id = next_id++;
  listeners().emplace(id, std::move(listener));
  return id;
}

void remove_listener(int id) { listeners().erase(id); }

namespace {
void deliver(const SDL_Event& e) {
  // Copy: a listener may add or remove listeners.
  auto current = listeners();
  for (auto& [id, l] : current) l(e);
}
}  // namespace

namespace {
// When SDL last asked the window system for events. Asking costs system calls (a flush, a poll
// and a read of the display connection); a frame asks several times within a few microseconds
// (its message loop, then its wait), so a second ask that soon only brings the joysticks up to
// date and takes what SDL already has.
std::uint64_t last_pump = 0;
constexpr std::uint64_t kPumpGapUs = 1000;

std::uint64_t now_us() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}
}  // namespace

void poll() {
  if (!started) return;
  const std::uint64_t now = now_us();
  if (now - last_pump >= kPumpGapUs) {
    SDL_PumpEvents();
    last_pump = now;
  } else if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
    SDL_JoystickUpdate();
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) deliver(e);
}

void wait(unsigned ms) {
  if (!started) return;
  SDL_Event e;
  const bool got = SDL_WaitEventTimeout(&e, static_cast<int>(ms)) != 0;
  last_pump = now_us();  // the wait asked last
  if (got) {
    deliver(e);
    poll();
  }
}

}  // namespace vz::platform::sdl
