// The network message reader: whatever arrives, a message it accepts has exactly its type's size
// and reads back the fields that were on the wire.
#include <cstring>
#include <vector>

#include "host/network/network.h"

namespace {

uint32_t word_at(const std::vector<uint8_t>& msg, size_t at) {
  uint32_t w;
  std::memcpy(&w, msg.data() + at, 4);
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  namespace net = vz::network;
  // A copy of exactly the message's size, so that the sanitizers see any read past it.
  std::vector<uint8_t> msg(bytes, bytes + size);
  net::GameMessage m;
  if (!net::parse_game_message(msg.data(), static_cast<vz::u32>(msg.size()), &m)) return 0;
  const bool sized = m.type == net::kPadFrame ? size == net::kPadFrameSize
                     : m.type == net::kStartSeed
                         ? size == net::kStartSeedSize || size == net::kStartIdentitySize ||
                               size == net::kStartSessionSize
                     : m.type == net::kResendRequest ? size == net::kResendRequestSize
                     : m.type == net::kParted        ? size == net::kPartedSize
                     : m.type == net::kStateCheck    ? size == net::kStateCheckSize
                                                     : false;
  if (!sized || msg[0] != m.type || word_at(msg, 1) != m.a) __builtin_trap();
  const bool session = size == net::kStartSessionSize;
  if (m.type == net::kStartSeed &&
      (m.has_identity != (size == net::kStartIdentitySize || session) || m.has_session != session))
    __builtin_trap();
  // The host's answer: its streak table and its two options, each 0 or 1, as they came.
  if (m.type == net::kStartSeed && session) {
    const uint8_t* options = msg.data() + net::kStartIdentitySize + net::kStreakTableSize;
    if (std::memcmp(m.streaks, msg.data() + net::kStartIdentitySize, net::kStreakTableSize) != 0 ||
        m.options.one_button != options[0] || m.options.treasure != options[1] || options[0] > 1 ||
        options[1] > 1)
      __builtin_trap();
  }
  if (m.type == net::kStartSeed && m.has_identity &&
      m.identity != (word_at(msg, 13) | static_cast<uint64_t>(word_at(msg, 17)) << 32))
    __builtin_trap();
  if (m.type == net::kStateCheck)
    for (uint32_t i = 0; i < net::kCheckedFrames; ++i)
      if (m.hashes[i] != word_at(msg, 5 + 4 * i)) __builtin_trap();
  return 0;
}
