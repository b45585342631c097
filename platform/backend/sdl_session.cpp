#include "platform/backend/sdl_session.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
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
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
    set(display_lost);
  ::dlclose(xlib);
}

// The connection of SDL's X11 video driver, learnt from the first window: a wait sleeps on its
// socket. SDL's own timed wait asks the window system for events twice before it sleeps and
// once after, each ask a flush, reads of the socket and a look at the joystick devices.
struct XConnection {
  void* display = nullptr;
  int fd = -1;
  int (*events_queued)(void*, int) = nullptr;
};
XConnection display_link;
constexpr int kQueuedAfterFlush = 2;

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
  display_link = XConnection{};
  SDL_Quit();
}

bool running() { return started; }

void window_opened(SDL_Window* window) {
  if (!started || display_link.display || !window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !info.info.x11.display)
    return;
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using Queued = int (*)(void*, int);
  using Number = int (*)(void*);
  auto queued = reinterpret_cast<Queued>(::dlsym(xlib, "XEventsQueued"));
  auto number = reinterpret_cast<Number>(::dlsym(xlib, "XConnectionNumber"));
  ::dlclose(xlib);  // SDL keeps its own hold on the library
  if (!queued || !number) return;
  void* display = info.info.x11.display;
  const int fd = number(display);
  if (fd >= 0) display_link = XConnection{display, fd, queued};
}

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
// and a read of the display connection, looks at the devices SDL watches beside it) and tens of
// microseconds; a frame looks several times (its message loop, then its wait), so a look within
// kPumpGapUs of another only brings the joysticks up to date and takes what SDL already has.
std::uint64_t last_pump = 0;
constexpr std::uint64_t kPumpGapUs = 1000;
// When the display's connection was last found with nothing for SDL (a sleep on its socket that
// ended quiet, or a look at what it holds): a look then asks SDL only once something came, or
// once the devices (joysticks coming and going) were last asked about kDeviceGapUs ago.
std::uint64_t last_quiet = 0;
constexpr std::uint64_t kDeviceGapUs = 50000;

std::uint64_t now_us() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u +
         static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

unsigned hand_overs = 0;

// Hands every event SDL holds to the listeners, as one hand-over; the number handed. `first` is
// one taken already, handed first.
int deliver_pending(const SDL_Event* first = nullptr) {
  int n = 0;
  SDL_Event e;
  if (first) {
    ++hand_overs;
    deliver(*first);
    ++n;
  }
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (n == 0) ++hand_overs;
    deliver(e);
    ++n;
  }
  return n;
}

void pump() {
  SDL_PumpEvents();
  last_pump = now_us();
}

// True when the display's connection holds nothing: none of its events read (a reply waited
// for brings them along) and none waiting on its socket.
bool display_quiet() {
  if (display_link.events_queued(display_link.display, kQueuedAfterFlush) != 0) return false;
  last_quiet = now_us();
  return true;
}

// poll(), and the number of events it handed on.
int take() {
  if (!started) return 0;
  const std::uint64_t now = now_us();
  const bool devices_due = now - last_pump >= kDeviceGapUs;
  bool ask = now - last_pump >= kPumpGapUs;
  if (ask && !devices_due && display_link.display)
    ask = now - last_quiet >= kPumpGapUs && !display_quiet();
  if (ask) {
    pump();
  } else if (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0) {
    // Devices coming and going are seen at the next whole ask.
    SDL_JoystickUpdate();
  }
  return deliver_pending();
}
}  // namespace

void poll() { take(); }

unsigned hand_over() { return hand_overs; }

void wait(unsigned ms) {
  if (!started) return;
  // With joysticks SDL's wait looks at them every millisecond; without a known display it
  // knows best how to sleep.
  if (!display_link.display || (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0)) {
    SDL_Event e;
    const bool got = SDL_WaitEventTimeout(&e, static_cast<int>(ms)) != 0;
    last_pump = now_us();  // the wait asked last
    if (got) deliver_pending(&e);
    return;
  }
  if (take() > 0) return;
  // Events the connection has read already wake no sleep on the socket: they are taken at once.
  if (display_quiet()) {
    pollfd p{display_link.fd, POLLIN, 0};
    // Nothing came for the whole sleep: the frame's next look, straight after, need not ask.
    if (::poll(&p, 1, static_cast<int>(ms)) == 0) {
      last_quiet = now_us();
      return;
    }
  }
  pump();
  deliver_pending();
}

}  // namespace vz::platform::sdl
