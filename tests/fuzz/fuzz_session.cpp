// The session's datagram handler: a host and a joined peer on the in-process link take a run of
// datagrams from the peer's address or a stranger's, some carrying the real session number and
// key. Whatever arrives, nothing crashes, and a message is delivered only from the peer's
// address with the peer's key (or sent by the peer itself).
//
// Input: records of u8 control, u8 length, then that many bytes.
//   control bit 0: to the joiner (else to the host)
//   control bit 1: from the other player's address (else from a stranger's)
//   control bit 2: bytes 5..16 become the real session number and key of that direction
//   control bit 3: the other player also sends a real message
//   control bit 4: the receiver reads what is waiting
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dplay/dplay.h"
#include "platform/dplay/transport.h"

namespace {

namespace dp = vz::platform::dplay;
using namespace win32;

constexpr GUID kApp = {{0x46, 0x55, 0x5A, 0x5A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
constexpr GUID kLink = {{0x4C, 0x49, 0x4E, 0x4B, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
constexpr std::size_t kHeader = 5, kSecret = 12;  // magic and kind; session number and key

dp::Link* current = nullptr;

struct Side {
  IDirectPlay* dp = nullptr;
  DPID id = 0;
  dp::Address at;
  std::vector<std::uint8_t> secret;  // number and key of the datagrams it receives
  unsigned may_take = 0;             // messages it may be given at most
};

bool drain(Side& s, DPID peer) {
  for (int i = 0; i < 300; ++i) {
    std::uint8_t buf[64];
    std::uint32_t size = sizeof buf;
    DPID from = 0, to = 0;
    HRESULT r = s.dp->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
    if (r == DPERR_NOMESSAGES || r == DPERR_NOCONNECTION) return true;
    if (r == DPERR_BUFFERTOOSMALL) {
      if (size <= sizeof buf || s.may_take == 0) return false;
      --s.may_take;
      continue;
    }
    if (r != DP_OK || from != peer || size > sizeof buf || s.may_take == 0) return false;
    --s.may_take;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  dp::Link link(1);
  current = &link;
  dp::register_provider(
      kLink, "Fuzz Link", [] { return current->make_endpoint(0x7F000001); }, 4000);
  Side side[2];  // host, joiner
  for (Side& s : side)
    if (DirectPlayCreate(kLink, &s.dp, nullptr) != DP_OK) __builtin_trap();
  std::vector<std::pair<dp::Address, std::vector<std::uint8_t>>> seen;
  link.set_tap(
      [&](const dp::Address& from, const dp::Address&, const std::vector<std::uint8_t>& b) {
        if (b.size() > kHeader + kSecret && b[4] == 6) seen.push_back({from, b});
      });
  DPSESSIONDESC d;
  d.guidApplication = kApp;
  d.dwMaxPlayers = 2;
  d.sessionName = "fuzz";
  if (side[0].dp->Open(d, DPOPEN_CREATESESSION) != DP_OK ||
      side[0].dp->CreatePlayer(&side[0].id, "Player", "", nullptr) != DP_OK)
    __builtin_trap();
  DPSESSIONDESC found;
  side[1].dp->EnumSessions(
      d, 100,
      [](const DPSESSIONDESC& s, void* c) { return *static_cast<DPSESSIONDESC*>(c) = s, false; },
      &found, 0);
  if (found.sessionName != "fuzz" || side[1].dp->Open(found, DPOPEN_OPENSESSION) != DP_OK ||
      side[1].dp->CreatePlayer(&side[1].id, "Player", "", nullptr) != DP_OK)
    __builtin_trap();
  // One real message each way shows each side's address and the header it accepts. The joiner
  // speaks first (its first word makes its place) and the host takes it before it answers.
  side[1].dp->Send(side[1].id, DPID_ALLPLAYERS, 0, "hi", 2);
  side[0].may_take = 1;
  if (!drain(side[0], side[1].id)) __builtin_trap();
  side[0].dp->Send(side[0].id, DPID_ALLPLAYERS, 0, "hi", 2);
  side[1].may_take = 1;
  if (seen.size() != 2) __builtin_trap();
  for (int i = 0; i < 2; ++i) {
    side[i].at = seen[static_cast<std::size_t>(1 - i)].first;  // the joiner's came first
    const auto& b = seen[static_cast<std::size_t>(i)].second;
    side[i].secret.assign(b.begin() + kHeader, b.begin() + kHeader + kSecret);
  }
  link.set_tap(nullptr);
  const dp::Address stranger{0x0A000001, 999};
  for (std::size_t at = 0; at + 2 <= size;) {
    const std::uint8_t control = bytes[at];
    std::size_t n = bytes[at + 1];
    at += 2;
    n = std::min(n, size - at);
    std::vector<std::uint8_t> datagram(bytes + at, bytes + at + n);
    at += n;
    Side& to = side[control & 1];
    Side& other = side[1 - (control & 1)];
    const bool genuine_address = control & 2;
    if ((control & 4) && datagram.size() >= kHeader + kSecret) {
      std::memcpy(datagram.data() + kHeader, to.secret.data(), kSecret);
      if (genuine_address) ++to.may_take;  // a datagram the real peer could have sent
    }
    link.forge(genuine_address ? other.at : stranger, to.at, datagram);
    if (control & 8) {
      other.dp->Send(other.id, DPID_ALLPLAYERS, 0, "real", 4);
      ++to.may_take;
    }
    if ((control & 16) && !drain(to, other.id)) __builtin_trap();
  }
  for (int i = 0; i < 2; ++i)
    if (!drain(side[i], side[1 - i].id)) __builtin_trap();
  for (Side& s : side) s.dp->Release();
  dp::reset_providers();
  current = nullptr;
  return 0;
}
