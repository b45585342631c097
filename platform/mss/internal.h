// What the library's core shares with its device backends.
#pragma once

#include <cstdint>
#include <memory>

namespace vz::platform::mss::detail {

// The device a driver plays on.
class Output {
 public:
  virtual ~Output() = default;
  // Opens in the driver's format (16-bit samples, `channels` interleaved); false when it cannot.
  virtual bool open(int rate, int channels) = 0;
  virtual void close() = 0;
  // Keeps the device's callback out (nests).
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

std::unique_ptr<Output> make_headless_output();
#ifdef VZ_HAVE_SDL2
std::unique_ptr<Output> make_sdl_output();
#endif

// Mixes `frames` frames of the open driver into `out` (interleaved 16-bit in the driver's
// channels) and runs the end callbacks of streams that ended. Called by a device's callback
// while it holds its own lock, or by the headless mix under the library's lock.
void mix(std::int16_t* out, std::uint32_t frames);

}  // namespace vz::platform::mss::detail
