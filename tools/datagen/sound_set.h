// The sound files of the data set, synthesised: every sound bank of the file table, the 64
// speech streams and two CD music tracks (the title music, track 4, and the first arena tune,
// track 2). Banks hold short effects at 11025 Hz, 8 bits; speech and music are 16-bit.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/data_set.h"

namespace vz::tools::datagen {

// Samples in each bank of the file table: the common bank has the most a bank may hold.
inline constexpr uint32_t kCommonBankSamples = 127;
inline constexpr uint32_t kOtherBankSamples = 32;
// The CD tracks written (track 1 is the data track).
inline constexpr int kMusicTracks[] = {2, 4};

// A PCM WAV image: `samples` interleaved, 8-bit (0-255 values) or 16-bit.
std::vector<uint8_t> encode_wav(const std::vector<int16_t>& samples, int rate, int bits, int channels);
// A sound bank of the given WAV images.
std::vector<uint8_t> encode_sound_bank(const std::vector<std::vector<uint8_t>>& images);
// Effect `index` of a bank, from its seed: a blip, a hit, a sweep or a whoosh.
std::vector<int16_t> synth_effect(uint32_t seed, uint32_t index, int rate);

std::vector<DataFile> make_sound_files();

}  // namespace vz::tools::datagen
