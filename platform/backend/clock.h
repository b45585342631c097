// The millisecond clock behind timeGetTime and Sleep. A 32-bit count that wraps after
// 49.7 days, so callers compare two readings by their signed difference.
// Headless: a fake clock that only moves when told to, when something sleeps, or by one idle
// step each time a message pump finds nothing to do (so a wait loop always reaches its time).
// SDL2: the monotonic system clock. A headless run of the program itself can ask for the real
// clock too (use_real_clock), so that it runs paced instead of as fast as it can.
#pragma once

#include <cstdint>

namespace vz::platform::clock {

std::uint32_t now_ms();

// Waits `ms` milliseconds; 0 gives up the rest of the time slice.
void sleep_ms(std::uint32_t ms);

// Called by a pump that found nothing to do: lets a little time pass.
void idle();

// Headless on the real clock (true) or on the fake one (false, the start value).
void use_real_clock(bool on);
// The clock in use is the fake one.
bool faked();

// Signed distance from `b` to `a` on the wrapping clock.
inline std::int32_t diff(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b);
}

// Control of the headless clock.
namespace fake {
constexpr std::uint32_t kDefaultStart = 100000;
constexpr std::uint32_t kDefaultIdleStep = 1;
void set(std::uint32_t ms);
void advance(std::uint32_t ms);
void set_idle_step(std::uint32_t ms);
std::uint32_t idle_step();
// Counts the idle steps taken since the last reset (how often a pump went idle).
std::uint64_t idle_count();
void reset();
}  // namespace fake

}  // namespace vz::platform::clock
