/*
 * Settles which backend the process uses and remembers it. The first call to backend() lets
 * automatic() pick a wish and start() turn it into what really runs; select_backend skips the
 * picking.
 */
#include "platform/backend/backend.h"

#include "platform/backend/clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef VZ_HAVE_SDL2
#include "platform/backend/sdl_session.h"
#endif

namespace vz::platform {
namespace {

bool chosen = false;
Backend current = Backend::headless;

bool have_display() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty does not count as a display.
  return (x && *x) || (w && *w);
}

Backend start(Backend wanted) {
  if (wanted == Backend::sdl2) {
#ifdef VZ_HAVE_SDL2
    std::string why;
    if (sdl::start(&why)) return Backend::sdl2;
    std::fprintf(stderr, "platform: SDL2 could not start (%s); running headless\n", why.c_str());
#else
    std::fprintf(stderr, "platform: built without SDL2; running headless\n");
#endif
  }
  return Backend::headless;
}

// What VZ_BACKEND names, if it names a backend.
bool named(const char* name) {
  const char* env = std::getenv("VZ_BACKEND");
  return env && std::strcmp(env, name) == 0;
}

Backend automatic() {
  const char* env = std::getenv("VZ_BACKEND");
  if (named("headless")) return Backend::headless;
  // An explicit request skips the display check and leaves it to start() to fall back.
  if (named("sdl2")) return Backend::sdl2;
  if (env && *env) std::fprintf(stderr, "platform: unknown VZ_BACKEND \"%s\" ignored\n", env);
  return (sdl2_built() && have_display()) ? Backend::sdl2 : Backend::headless;
}

}  // namespace

Backend backend() {
  if (!chosen) {
    current = start(automatic());
    chosen = true;
  }
  return current;
}

// Compares with what is running: VZ_BACKEND=sdl2 that fell back to headless gives false.
bool chosen_by_environment() { return named(backend_name(backend())); }

void wait_for_input(unsigned ms) {
#ifdef VZ_HAVE_SDL2
  if (backend() == Backend::sdl2) {
    sdl::wait(ms);
    return;
  }
#endif
  clock::sleep_ms(ms);
}

bool headless() { return backend() == Backend::headless; }

const char* backend_name(Backend b) { return b == Backend::sdl2 ? "sdl2" : "headless"; }

bool sdl2_built() {
#ifdef VZ_HAVE_SDL2
  return true;
#else
  return false;
#endif
}

Backend select_backend(Backend wanted) {
  // A backend already running is not restarted, but after a fallback to headless, asking for SDL2
  // tries again.
  if (chosen && current == wanted) return current;
#ifdef VZ_HAVE_SDL2
  if (chosen && current == Backend::sdl2) sdl::stop();
#endif
  current = start(wanted);
  chosen = true;
  return current;
}

}  // namespace vz::platform
