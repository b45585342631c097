/*
 * Checks a WAV image held in memory and describes its samples without copying them. After the RIFF
 * header it walks the chunks in file order, taking the frame layout from the format chunk and
 * using it to measure the first data chunk. The result is built in a local and handed over on
 * success, so a failed parse leaves the caller's output untouched.
 */
#include "platform/mss/wav.h"

#include <cstring>

namespace vz::platform::mss {
namespace {

// The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint32_t le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

bool fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool parse_wav(const std::uint8_t* bytes, std::size_t size, Wav* out, std::string* why) {
  if (!bytes || size < 12) return fail(why, "shorter than a RIFF header");
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return fail(why, "not a RIFF WAVE image");
  // Held in 64 bits so that a size field near 0xFFFFFFFF cannot wrap when 8 is added.
  const std::uint64_t riff_end = std::uint64_t(le32(bytes + 4)) + 8;
  if (riff_end > size) return fail(why, "its RIFF size runs past the end of the file");
  if (riff_end < 12) return fail(why, "its RIFF size is too small");
  Wav w;
  bool have_format = false, have_data = false;
  std::uint64_t at = 12;
  while (at + 8 <= riff_end) {
    const std::uint8_t* chunk = bytes + at;
    const std::uint64_t length = le32(chunk + 4);
    if (at + 8 + length > riff_end) return fail(why, "a chunk runs past the end of the RIFF image");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // A second format would change the frame size of data already measured.
      if (have_format) return fail(why, "two format chunks");
      if (length < 16) return fail(why, "its format chunk is too short");
      if (le16(chunk + 8) != 1) return fail(why, "not PCM");
      w.channels = int(le16(chunk + 10));
      w.rate = int(le32(chunk + 12));
      const std::uint32_t align = le16(chunk + 20);
      w.bits = int(le16(chunk + 22));
      if (w.channels < 1 || w.channels > 2) return fail(why, "not mono or stereo");
      if (w.bits != 8 && w.bits != 16) return fail(why, "not 8 or 16 bits per sample");
      if (w.rate < 1000 || w.rate > 192000) return fail(why, "a sample rate out of range");
      // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes per frame.
      if (align != std::uint32_t(w.channels * w.bits / 8)) return fail(why, "a wrong block size");
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !have_data) {
      if (!have_format) return fail(why, "its data come before its format");
      // Points into the caller's bytes, which must outlive the result.
      w.data = chunk + 8;
      // Division drops a trailing partial frame: 10 bytes of 16-bit stereo give 2 frames.
      w.frames = std::uint32_t(length / std::uint32_t(w.channels * w.bits / 8));
      have_data = true;
    }
    // Chunks start on even offsets, so an odd length has a pad byte: length 5 advances 8 + 5 + 1 =
    // 14.
    at += 8 + length + (length & 1);
  }
  if (!have_format || !have_data) return fail(why, "no format or no data chunk");
  w.image_size = std::uint32_t(riff_end);
  if (out) *out = w;
  return true;
}

}  // namespace vz::platform::mss
