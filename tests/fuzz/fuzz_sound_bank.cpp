// The sound-bank reader: a bank it accepts must have every image readable in place, as the
// voices later read them.
#include <cstring>
#include <vector>

#include "host/sound/bank.h"
#include "platform/mss/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // A copy of exactly the file's size, so that the sanitizers see any read past it.
  std::vector<uint8_t> bank(bytes, bytes + size);
  if (!vz::sound::check_sound_bank(bank.data(), bank.size()).empty()) return 0;
  uint32_t count;
  std::memcpy(&count, bank.data(), 4);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset;
    std::memcpy(&offset, bank.data() + 4 + 4 * i, 4);
    vz::platform::mss::Wav w;
    if (!vz::platform::mss::parse_wav(bank.data() + offset, bank.size() - offset, &w))
      __builtin_trap();
    volatile int sum = 0;
    const size_t bytes_of_data = size_t(w.frames) * size_t(w.channels) * size_t(w.bits / 8);
    for (size_t b = 0; b < bytes_of_data; ++b) sum = sum + w.data[b];
  }
  return 0;
}
