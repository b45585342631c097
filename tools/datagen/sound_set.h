// The sound files of the data set, synthesised: every sound bank of the file table, the 64
// speech streams and the CD's music tracks. Banks hold short effects at 11025 Hz, 8 bits; speech
// and music are 16-bit.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/data_set.h"

namespace vz::tools::datagen {

// Samples in each bank of the file table: the common bank has the most a bank may hold.
inline constexpr uint32_t kCommonBankSamples = 127;
inline constexpr uint32_t kOtherBankSamples = 32;
// The CD tracks written (track 1 is the data track): CD track n + 2 plays the game's music
// number n. Numbers 0-16 are the arenas' tunes, 18 a jingle, 19 the continue screen's, 20-25
// the screens' music (the title music, which start-up asks for, is number 2), 26 and 27 the
// short death-blow tones; nothing asks for 17, which the disc leaves out (a silent track of no
// length).
inline constexpr int kMusicTracks[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                       16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
inline constexpr int kToneTracks[] = {28, 29};
inline constexpr int kMusicRate = 22050;
inline constexpr double kTuneSeconds = 6.0, kToneSeconds = 0.7;

// CD track `track`: a mono 16-bit tune (or, for the tone tracks, a short falling stinger).
std::vector<int16_t> synth_tune(int track, int rate, double seconds);

// A PCM WAV image: `samples` interleaved, 8-bit (0-255 values) or 16-bit.
std::vector<uint8_t> encode_wav(const std::vector<int16_t>& samples, int rate, int bits,
                                int channels);
// A sound bank of the given WAV images.
std::vector<uint8_t> encode_sound_bank(const std::vector<std::vector<uint8_t>>& images);
// Effect `index` of a bank, from its seed: a blip, a hit, a sweep or a whoosh.
std::vector<int16_t> synth_effect(uint32_t seed, uint32_t index, int rate);

std::vector<DataFile> make_sound_files();

}  // namespace vz::tools::datagen
