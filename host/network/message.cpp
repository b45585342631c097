/*
 * Turns the bytes of one received message into a GameMessage. The first byte gives the type, which
 * fixes the allowed sizes, and a wrong size or unknown type is refused. The result is built in a
 * local and copied out last, so a refused message leaves *out untouched.
 */
#include "host/network/network.h"

#include <cstring>

namespace vz::network {
namespace {
// Lowest byte first: 01 02 00 00 reads as 513. The top byte is widened before its shift to stay
// out of the sign bit.
u32 get32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }
}  // namespace

bool parse_game_message(const u8* data, u32 size, GameMessage* out) {
  if (!data || size == 0 || !out) return false;
  GameMessage m;
  m.type = data[0];
  switch (m.type) {
    case kPadFrame:
      if (size != kPadFrameSize) return false;
      m.a = get32(data + 1);
      m.b = get32(data + 5);
      break;
    case kStartSeed:
      // The three sizes nest: seed only, then with the build identity, then with the streak table
      // and options too.
      if (size != kStartSeedSize && size != kStartIdentitySize && size != kStartSessionSize)
        return false;
      m.a = get32(data + 1);
      m.b = get32(data + 5);
      m.c = get32(data + 9);
      m.has_identity = size != kStartSeedSize;
      if (m.has_identity) m.identity = get32(data + 13) | static_cast<u64>(get32(data + 17)) << 32;
      m.has_session = size == kStartSessionSize;
      if (m.has_session) {
        std::memcpy(m.streaks, data + kStartIdentitySize, kStreakTableSize);
        const u8* options = data + kStartIdentitySize + kStreakTableSize;
        if (options[0] > 1 || options[1] > 1) return false;
        m.options = {options[0], options[1]};
      }
      break;
    case kResendRequest:
    case kParted:
      if (size != kResendRequestSize) return false;
      m.a = get32(data + 1);
      break;
    case kStateCheck:
      if (size != kStateCheckSize) return false;
      m.a = get32(data + 1);
      for (u32 i = 0; i < kCheckedFrames; ++i) m.hashes[i] = get32(data + 5 + 4 * i);
      break;
    default: return false;
  }
  *out = m;
  return true;
}

}  // namespace vz::network
