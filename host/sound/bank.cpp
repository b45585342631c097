/*
 * Walks a bank from its count through its offsets to each WAV image, stopping at the first fault,
 * so later steps can rely on earlier ones.
 */
#include "host/sound/bank.h"

#include "platform/mss/wav.h"

namespace vz::sound {

std::string check_sound_bank(const std::uint8_t* bytes, std::size_t size) {
  if (size < 4) return "shorter than its sample count";
  auto le32 = [&](std::size_t at) {
    return std::uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                         std::uint32_t(bytes[at + 3]) << 24);
  };
  const std::uint32_t count = le32(0);
  if (count > kMaxBankSamples)
    return "a count of " + std::to_string(count) + " samples (at most 127)";
  // The count is already capped, so this is at most 4 + 127 * 4 = 512 and cannot overflow. A count
  // of 0 needs just 4 bytes.
  const std::size_t header = 4 + std::size_t(count) * 4;
  if (header > size) return "its offset table runs past the end of the file";
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t offset = le32(4 + std::size_t(i) * 4);
    // An image inside the offset table would be overwritten when the offsets are relocated.
    if (offset < header || offset >= size)
      return "sample " + std::to_string(i) + " lies outside the file";
    std::string why;
    // Each image may use the bytes up to the file's end.
    if (!platform::mss::parse_wav(bytes + offset, size - offset, nullptr, &why))
      return "sample " + std::to_string(i) + ": " + why;
  }
  return {};
}

}  // namespace vz::sound
