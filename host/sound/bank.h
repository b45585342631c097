// Sound-bank files (".snd"): u32 count N (at most 127), N u32 offsets from the start of the file,
// each to a complete WAV image inside the file, then the images. Banks are outside input: the
// checker answers why a bank cannot be used before anything reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vz::sound {

inline constexpr std::uint32_t kMaxBankSamples = 127;

// Empty when the bank's count, offsets and every WAV image fit the `size` bytes; else the reason.
std::string check_sound_bank(const std::uint8_t* bytes, std::size_t size);

}  // namespace vz::sound
