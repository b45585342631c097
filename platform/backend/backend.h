// Which backend the platform stand-ins run on. Every interface folder under platform/ has a
// headless backend (no window, no device, a fake clock; what tests use) and an SDL2 backend
// (a real window, devices and clock; what players use). The choice is made once per process:
// VZ_BACKEND=headless|sdl2, else SDL2 when it was built and a display is there, else headless.
#pragma once

namespace vz::platform {

enum class Backend { headless, sdl2 };

// The backend in use; chosen on first call. Asking for SDL2 where it cannot start (not built,
// no display) falls back to headless with a note on standard error.
Backend backend();
bool headless();

const char* backend_name(Backend b);

// True when VZ_BACKEND named the backend in use (headless play is only ever on request).
bool chosen_by_environment();

// Waits at most `ms` milliseconds for input from outside. SDL2: one timed wait on its event
// queue, which hands what arrives to the session's listeners and returns early for it.
// Headless: nothing arrives from outside, so the clock simply moves on by `ms`.
void wait_for_input(unsigned ms);

// True when this build contains the SDL2 backends.
bool sdl2_built();

// Chooses the backend explicitly (tests and tools), before or instead of the automatic choice.
// Switching to SDL2 may still fall back to headless; the result says what is in use.
Backend select_backend(Backend wanted);

}  // namespace vz::platform
