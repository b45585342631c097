// WAV images: the RIFF/WAVE layout of sample images, streams and CD tracks. Files are outside
// input: every size is checked against the bytes given, and nothing past them is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vz::platform::mss {

struct Wav {
  int channels = 0;  // 1 or 2
  int bits = 0;      // 8 (unsigned) or 16 (signed little-endian)
  int rate = 0;      // frames per second
  const std::uint8_t* data = nullptr;
  std::uint32_t frames = 0;
  std::uint32_t image_size = 0;  // the whole RIFF image: its size field + 8
};

// Reads the WAV image at the start of `bytes`. False, with the reason in *why when given, for
// anything but a PCM WAVE image that fits in `size`.
bool parse_wav(const std::uint8_t* bytes, std::size_t size, Wav* out, std::string* why = nullptr);

}  // namespace vz::platform::mss
