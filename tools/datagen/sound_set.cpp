/*
 * Synthesises sounds as 16-bit samples from fixed seeds and packs them into files, so the same
 * inputs draw the same random numbers on each run. make_sound_files drives it: numbered sound
 * banks go through make_bank, which fills them with synth_effect's short noises and a few special
 * samples, while voice streams and music tracks become single WAV files. The synthesisers share no
 * state. Each owns its generator, so the order and number of draws inside one decide its sound,
 * and an added draw changes what follows it.
 */
#include "tools/datagen/sound_set.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/file_table.h"
#include "content/kernel_content.h"
#include "host/sound/sound_files.h"
#include "platform/mss/mss.h"
#include "tools/datagen/bytes.h"

namespace vz::tools::datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator (the same numbers on every platform).
struct Noise {
  uint32_t s;
  // The added constant keeps seed 0 from giving state 0, which the shifts and xors in next() could
  // never leave.
  explicit Noise(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Uses the low 16 bits: 0 gives -1.0 and 65535 gives 1.0, both ends included.
  double unit() { return double(next() & 0xFFFF) / 65535.0 * 2.0 - 1.0; }
};

int16_t clip(double v) { return int16_t(std::clamp(v, -1.0, 1.0) * 32000.0); }

// A spoken-sounding phrase: a buzz through moving resonances, in syllables.
std::vector<int16_t> synth_speech(uint32_t seed, int rate) {
  Noise n(seed + 7001);
  const int syllables = 2 + int(n.next() % 3);
  const double pitch = 95.0 + double(n.next() % 80);
  std::vector<int16_t> out;
  for (int s = 0; s < syllables; ++s) {
    // 160 to 279 milliseconds; at 11025 samples a second the shortest syllable is 1764 samples.
    const int len = rate * (160 + int(n.next() % 120)) / 1000;
    const double f1 = 300.0 + double(n.next() % 500), f2 = 900.0 + double(n.next() % 1400);
    double phase = 0, r1 = 0, r2 = 0;
    for (int i = 0; i < len; ++i) {
      const double t = double(i) / len;
      // Half a sine, near zero at both ends, so a syllable meets the silence around it without a
      // click.
      const double env = std::sin(kPi * t);
      // The pitch glides from 1.075 to 0.925 of its base within a syllable. Adding up phase,
      // rather than multiplying frequency by time, keeps the wave continuous while it changes.
      phase += pitch * (1.0 + 0.15 * (0.5 - t)) / rate;
      const double buzz = (phase - std::floor(phase)) * 2.0 - 1.0;
      r1 = std::sin(2 * kPi * f1 * i / rate) * buzz;
      r2 = std::sin(2 * kPi * f2 * i / rate) * buzz * 0.5;
      out.push_back(clip(0.6 * env * (r1 + r2)));
    }
    // A 40 millisecond gap, 441 samples at 11025, after each syllable including the last.
    out.insert(out.end(), size_t(rate / 25), 0);
  }
  return out;
}

// A falling stinger: a minor chord sliding down over a low boom, fading out.
std::vector<int16_t> synth_tone(int track, int rate, double seconds) {
  const int frames = int(seconds * rate);
  const double root = track % 2 ? 196.0 : 174.61;
  std::vector<int16_t> out;
  out.reserve(size_t(frames));
  double p1 = 0, p2 = 0, p3 = 0, pb = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / frames;
    const double slide = std::pow(2.0, -t * 0.5);  // half an octave down over the tone
    // 1.189 and 1.498 are the frequency ratios of a minor third and a fifth. Each voice has its
    // own phase because the slide changes the frequency at each sample.
    p1 += root * slide / rate, p2 += root * 1.189 * slide / rate, p3 += root * 1.498 * slide / rate;
    pb += (60.0 - 25.0 * t) / rate;
    const double chord =
        std::sin(2 * kPi * p1) + 0.8 * std::sin(2 * kPi * p2) + 0.7 * std::sin(2 * kPi * p3);
    const double boom = std::sin(2 * kPi * pb) * std::exp(-4.0 * t);
    // Rises over the first hundredth of a second, then falls in a straight line. It shapes the
    // chord alone; the boom has its own decay.
    const double env = std::min(1.0, double(i) / (rate / 100)) * (1.0 - t);
    out.push_back(clip(0.3 * env * chord + 0.5 * boom));
  }
  return out;
}

}  // namespace

std::vector<int16_t> synth_tune(int track, int rate, double seconds) {
  // Tone tracks leave before any number is drawn, and take only their root from the track number.
  for (int t : kToneTracks)
    if (t == track) return synth_tone(track, rate, seconds);
  // Each track its own key, mode, tempo, chord progression and arpeggio pattern, from its number.
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11}, kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  static constexpr int kProgressions[][4] = {
      {0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 4, 4}, {5, 3, 0, 4}};
  static constexpr int kPatterns[][4] = {{0, 1, 2, 1}, {0, 2, 1, 2}, {0, 1, 2, 3}, {2, 1, 0, 1}};
  Noise n{uint32_t(track) * 7919u};
  const bool minor = n.next() % 2 == 0;
  const int* scale = minor ? kMinor : kMajor;
  const double root = 110.0 * std::pow(2.0, double(n.next() % 7) / 12.0);  // A2 to D#3
  const double bpm = 100.0 + double(n.next() % 9) * 5.0;
  const int* progression = kProgressions[n.next() % 4];
  const int* pattern = kPatterns[n.next() % 4];
  const int frames = int(seconds * rate);
  // Rounded down to whole samples, and the beat, bar and chord lengths are multiples of it, so
  // they cannot drift apart.
  const int sixteenth = int(rate * 60.0 / bpm / 4.0);
  // Frequency of scale degree d (0 up) above the root.
  auto degree = [&](int d) {
    // Degrees past 6 wrap into higher octaves: degree 9 in major is scale[2] + 12 = 16 semitones.
    // d must not be negative, or the index would be too.
    const int semis = scale[d % 7] + 12 * (d / 7);
    return root * std::pow(2.0, semis / 12.0);
  };
  std::vector<int16_t> out;
  out.reserve(size_t(frames));
  double lead_phase = 0, bass_phase = 0, low = 0;
  for (int i = 0; i < frames; ++i) {
    const int step = i / sixteenth;  // sixteenth notes since the start
    const double in_step = double(i % sixteenth) / sixteenth;
    const int chord = progression[(step / 16) % 4];  // a chord a bar
    // Arpeggio: the chord's tones (and its octave) two octaves up, one a sixteenth.
    const int tone = pattern[step % 4];
    // Tones 0, 1 and 2 stack thirds on the chord (0, 2 and 4 degrees up), and tone 3 is the
    // octave. With chord 4 and tone 1 the degree is 4 + 2 + 14 = 20.
    const double lead_f = degree(chord + (tone == 3 ? 7 : 2 * tone) + 14);
    lead_phase += lead_f / rate;
    const double lead = (std::sin(2 * kPi * lead_phase) + 0.25 * std::sin(4 * kPi * lead_phase)) *
                        std::exp(-4.0 * in_step);
    // Bass: the chord's root on eighth notes, a soft triangle.
    const double bass_f = degree(chord);
    bass_phase += bass_f / rate;
    // Phase 0 gives 1, a quarter gives 0 and a half gives -1.
    const double tri = 4.0 * std::abs(bass_phase - std::floor(bass_phase) - 0.5) - 1.0;
    const double in_eighth = double(i % (2 * sixteenth)) / (2 * sixteenth);
    const double bass = tri * (0.6 + 0.4 * std::exp(-3.0 * in_eighth));
    // Beat: a kick on each beat, a quiet hat between.
    double beat = 0;
    // Seconds since the last beat, not a fraction of it, so the kick sounds the same at each
    // tempo.
    const double since = double(i % (4 * sixteenth)) / rate;
    beat += std::sin(2 * kPi * (55.0 + 90.0 * std::exp(-since * 30.0)) * since) *
            std::exp(-since * 18.0);
    if (step % 4 == 2) {
      // low follows the noise slowly; subtracting it from a fresh draw leaves mostly the high
      // part, which makes the hat.
      low += (n.unit() - low) * 0.6;
      beat += 0.15 * (n.unit() - low) * std::exp(-in_step * 10.0);
    }
    // Fades in over a twentieth of a second and out over the last half second, so the track starts
    // and ends without a click.
    const double fade = std::min({1.0, double(i) / (rate / 20), double(frames - i) / (rate / 2)});
    // The peaks add up to at most 0.22 * 1.25 + 0.28 + 0.3 * 1.3 = 0.945, so clip does not flatten
    // the mix. Raising a weight can change that.
    out.push_back(clip(fade * (0.22 * lead + 0.28 * bass + 0.3 * beat)));
  }
  return out;
}

namespace {

// Filtered noise: a flame bursting up (rising with crackles, dying away), or a lightning bolt (a
// sharp crack, then a falling rumble).
std::vector<int16_t> synth_burst(bool bolt, int rate) {
  Noise n(bolt ? 0xB017u : 0xF1A3u);
  const int len = rate * (bolt ? 9 : 7) / 10;
  std::vector<int16_t> out;
  double low = 0;
  for (int i = 0; i < len; ++i) {
    const double t = double(i) / len;
    // A one-pole low-pass filter: a smaller factor gives a duller sound. The bolt's stays at 0.04,
    // while the flame's opens from 0.05 towards 0.35.
    low += (n.unit() - low) * (bolt ? 0.04 : 0.05 + 0.3 * t);
    // The crack falls to about a third after a fortieth of the length, 22.5 milliseconds of the
    // bolt's 900, and leaves the rumble.
    const double v = bolt ? n.unit() * std::exp(-t * 40.0) + 3.0 * low * std::exp(-t * 3.0)
                          : (2.2 * low + (n.next() % 97 == 0 ? n.unit() : 0.0)) *
                                std::min(1.0, 6.0 * t) * (1.0 - t);
    out.push_back(clip(v));
  }
  return out;
}

// The seed is the bank's file number, which also selects the special cases below. Samples are
// found by position, so the common banks replace entries in place, and count must exceed those
// four indices. The select bank appends its names, which start at the right index only when count
// is kOtherBankSamples.
std::vector<uint8_t> make_bank(uint32_t seed, uint32_t count) {
  std::vector<std::vector<uint8_t>> images;
  for (uint32_t i = 0; i < count; ++i)
    images.push_back(encode_wav(synth_effect(seed, i, 11025), 11025, 8, 1));
  // The common banks' samples made for one row each: the finish titles called, a flame, a bolt.
  if (seed == data::kFileSound || seed == data::kFileSound2) {
    images[content::kFeraluxTitleSample] = encode_wav(synth_speech(0x7E41u, 11025), 11025, 8, 1);
    images[content::kRavagixTitleSample] = encode_wav(synth_speech(0x7A61u, 11025), 11025, 8, 1);
    images[content::kMeterFireSample] = encode_wav(synth_burst(false, 11025), 11025, 8, 1);
    images[content::kBoltSample] = encode_wav(synth_burst(true, 11025), 11025, 8, 1);
  }
  // The select screen's bank: its effects, then a spoken name for each of the announcer's rows.
  static_assert(content::kSelectNameFirst == kOtherBankSamples);
  if (seed == data::kFileSound + content::kSelectBank)
    for (uint32_t k = 0; k < content::kNameRows; ++k)
      images.push_back(encode_wav(synth_speech(0x4E00u + k, 11025), 11025, 8, 1));
  return encode_sound_bank(images);
}

}  // namespace

std::vector<uint8_t> encode_wav(const std::vector<int16_t>& samples, int rate, int bits,
                                int channels) {
  const uint32_t block = uint32_t(bits / 8 * channels);
  // samples holds the values of all channels together, so its size is not multiplied by channels
  // again.
  const uint32_t data = uint32_t(samples.size()) * uint32_t(bits / 8);
  ByteWriter w;
  w.raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("RIFF"), 4));
  // The RIFF size leaves out its own 8-byte header but counts the padding byte: three 8-bit mono
  // samples give 4 + 8 + 16 + 8 + 3 + 1 = 40 in a 48-byte file.
  w.u32(4 + 8 + 16 + 8 + data + (data & 1));
  w.raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("WAVEfmt "), 8));
  w.u32(16);
  // Format 1 is uncompressed PCM.
  w.u16(1);
  w.u16(uint32_t(channels));
  w.u32(uint32_t(rate));
  w.u32(uint32_t(rate) * block);
  w.u16(block);
  w.u16(uint32_t(bits));
  w.raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("data"), 4));
  w.u32(data);
  for (int16_t s : samples) {
    if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 32000 becomes 253 and -32000 becomes
      // 3.
      w.u8(uint32_t((s >> 8) + 128));
    } else {
      w.u16(uint16_t(s));
    }
  }
  // Chunks are padded to an even length, and the data size written above leaves this byte out.
  if (data & 1) w.u8(0);
  return w.take();
}

std::vector<uint8_t> encode_sound_bank(const std::vector<std::vector<uint8_t>>& images) {
  ByteWriter w;
  w.u32(uint32_t(images.size()));
  // Offsets count from the start of the bank, past the count and the table. Images of 45 and 10
  // bytes start at 12 and 60, as 45 rounds up to 48. The padding in the second loop must round the
  // same way.
  uint32_t at = 4 + 4 * uint32_t(images.size());
  for (const auto& img : images) {
    w.u32(at);
    at += uint32_t((img.size() + 3) & ~size_t(3));
  }
  for (const auto& img : images) {
    w.raw(img);
    w.pad_to((w.size() + 3) & ~size_t(3));
  }
  return w.take();
}

std::vector<int16_t> synth_effect(uint32_t seed, uint32_t index, int rate) {
  // Neighbouring seeds lie 131 apart, so their effects differ as long as index stays below 131.
  Noise n(seed * 131u + index);
  const int kind = int(n.next() % 4);
  const int len = rate * (80 + int(n.next() % 270)) / 1000;
  // Drawn for all four kinds, though only the blip and the sweep use it; moving it would shift the
  // noise of the other two.
  const double f0 = 150.0 + double(n.next() % 1200);
  std::vector<int16_t> out(static_cast<size_t>(len), 0);
  double phase = 0, low = 0;
  for (int i = 0; i < len; ++i) {
    const double t = double(i) / len;
    double v = 0;
    switch (kind) {
      case 0:  // blip
        phase += f0 / rate;
        v = std::sin(2 * kPi * phase) * (1.0 - t);
        break;
      case 1:  // hit: noise with a fast decay and a thump
        v = (0.7 * n.unit() + 0.5 * std::sin(2 * kPi * 70.0 * i / rate)) * std::exp(-8.0 * t);
        break;
      case 2:  // sweep down
        phase += f0 * (1.0 - 0.7 * t) / rate;
        v = ((phase - std::floor(phase)) < 0.5 ? 0.6 : -0.6) * (1.0 - t);
        break;
      default:  // whoosh: filtered noise swelling and fading
        low += (n.unit() - low) * 0.15;
        // The gain of 2.5 makes up for the loudness the filter takes away.
        v = 2.5 * low * std::sin(kPi * t);
        break;
    }
    out[size_t(i)] = clip(0.8 * v);
  }
  return out;
}

std::vector<DataFile> make_sound_files() {
  std::vector<DataFile> files;
  for (int id = data::kFileSound; id < data::kFileVersusPicture; ++id) {
    const uint32_t count = (id == data::kFileSound || id == data::kFileSound2) ? kCommonBankSamples
                                                                               : kOtherBankSamples;
    files.push_back({data_path(data::file_path(id)), make_bank(uint32_t(id), count)});
  }
  for (int s = 0; s < sound::kStreamCount; ++s)
    files.push_back({data_path(sound::stream_path(s)),
                     encode_wav(synth_speech(uint32_t(s), 22050), 22050, 16, 1)});
  for (int track : kMusicTracks) {
    bool tone = false;
    // The same list that synth_tune checks, so a track's length matches the kind of sound it gets.
    for (int t : kToneTracks) tone = tone || t == track;
    files.push_back({std::string(sound::kCdDirectory) + "/" + platform::mss::track_file_name(track),
                     encode_wav(synth_tune(track, kMusicRate, tone ? kToneSeconds : kTuneSeconds),
                                kMusicRate, 16, 1)});
  }
  return files;
}

}  // namespace vz::tools::datagen
