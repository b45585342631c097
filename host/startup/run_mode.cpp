/*
 * Decides from the backend and the environment whether the run goes on, and for a headless run
 * sets pacing's clock and frame limit before any frame is waited for.
 */
#include "host/startup/run_mode.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/startup/pacing.h"
#include "platform/backend/backend.h"
#include "platform/backend/clock.h"

namespace vz::shell {

int choose_run_mode() {
  namespace platform = vz::platform;
  // With a display VZ_FRAMES is not read, so it cannot cut a windowed run short.
  if (!platform::headless()) return -1;
  if (!platform::chosen_by_environment()) {
    std::fprintf(
        stderr,
        "vzquenary: no display found (DISPLAY and WAYLAND_DISPLAY are not set, or SDL2 could not "
        "open "
        "them).\nStart it on a desktop, or set VZ_BACKEND=headless to run it without a window.\n");
    return kNoDisplayExit;
  }
  u32 frames = 0;
  if (const char* text = std::getenv("VZ_FRAMES"); text && *text) {
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text, &end, 10);
    // For "60x" strtoll stops at the x, so *end is not the terminator and the text is refused;
    // errno catches a number too big for long long.
    if (errno != 0 || *end != '\0' || n <= 0 || n > 0x7FFFFFFF) {
      std::fprintf(
          stderr,
          "vzquenary: VZ_FRAMES must be a number of frames from 1 to 2147483647, not \"%s\"\n",
          text);
      return kNoDisplayExit;
    }
    frames = static_cast<u32>(n);
  }
  // Without VZ_FRAMES, frames stays 0: the real clock, and no limit in set_frame_limit.
  platform::clock::use_real_clock(frames == 0);
  set_frame_limit(frames);
  if (frames)
    std::fprintf(stderr,
                 "vzquenary: running headless (no window) for %u frames on a simulated clock\n",
                 frames);
  else
    std::fprintf(stderr, "vzquenary: running headless (no window) on the real clock\n");
  return -1;
}

}  // namespace vz::shell
