// The network message reader: whatever arrives, a message it accepts has exactly its type's size
// and reads back the fields that were on the wire.
#include <cstring>
#include <vector>

#include "source/network/network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // A copy of exactly the message's size, so that the sanitizers see any read past it.
  std::vector<uint8_t> msg(bytes, bytes + size);
  vz::network::GameMessage m;
  if (!vz::network::parse_game_message(msg.data(), static_cast<vz::u32>(msg.size()), &m)) return 0;
  size_t want = m.type == vz::network::kPadFrame    ? vz::network::kPadFrameSize
                : m.type == vz::network::kStartSeed ? vz::network::kStartSeedSize
                : m.type == vz::network::kResendRequest ? vz::network::kResendRequestSize
                                                        : 0;
  if (want == 0 || size != want || msg[0] != m.type) __builtin_trap();
  uint32_t first;
  std::memcpy(&first, msg.data() + 1, 4);
  if (first != m.a) __builtin_trap();
  return 0;
}
