#include "platform/backend/clock.h"

#include <sched.h>
#include <time.h>

#include "platform/backend/backend.h"

namespace vz::platform::clock {
namespace {

std::uint32_t fake_now = fake::kDefaultStart;
std::uint32_t fake_step = fake::kDefaultIdleStep;
std::uint64_t fake_idles = 0;
bool real_when_headless = false;

std::uint32_t real_now() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                     static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

void real_sleep_us(long us) {
  timespec ts{us / 1000000, (us % 1000000) * 1000};
  while (::nanosleep(&ts, &ts) != 0) {}
}

}  // namespace

bool faked() { return headless() && !real_when_headless; }

void use_real_clock(bool on) { real_when_headless = on; }

std::uint32_t now_ms() { return faked() ? fake_now : real_now(); }

void sleep_ms(std::uint32_t ms) {
  if (faked()) {
    fake_now += ms;
  } else if (ms == 0) {
    ::sched_yield();
  } else {
    real_sleep_us(static_cast<long>(ms) * 1000);
  }
}

void idle() {
  if (faked()) {
    fake_now += fake_step;
    ++fake_idles;
  } else {
    // Short enough to keep a 16 ms frame on time, long enough not to spin a core.
    real_sleep_us(250);
  }
}

namespace fake {
void set(std::uint32_t ms) { fake_now = ms; }
void advance(std::uint32_t ms) { fake_now += ms; }
// At least 1 ms, so that every wait loop reaches its time.
void set_idle_step(std::uint32_t ms) { fake_step = ms ? ms : 1; }
std::uint32_t idle_step() { return fake_step; }
std::uint64_t idle_count() { return fake_idles; }
void reset() {
  fake_now = kDefaultStart;
  fake_step = kDefaultIdleStep;
  fake_idles = 0;
}
}  // namespace fake

}  // namespace vz::platform::clock
