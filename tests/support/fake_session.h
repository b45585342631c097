// A session object for tests of the frame wait: its remote player (7) sends the awaited pad
// frame, with the pad bits `pad` answers, whenever `receive` says so; it notes how it is ended.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/input/network_pads.h"
#include "host/network/network.h"
#include "platform/dplay/dplay.h"

namespace vz::network {

struct FakeSession : win32::IDirectPlay {
  std::function<int()> receive = [] { return 0; };
  bool gone = false;  // the remote machine has left: every receive says so
  std::function<u32()> pad = [] { return 0u; };
  std::vector<std::string> calls;
  win32::HRESULT SetHostAddress(const char*) override { return win32::DP_OK; }
  win32::HRESULT EnumSessions(const win32::DPSESSIONDESC&, u32, win32::EnumSessionsCallback, void*,
                              u32) override {
    return win32::DP_OK;
  }
  win32::HRESULT Open(const win32::DPSESSIONDESC&, u32) override { return win32::DP_OK; }
  win32::HRESULT Close() override { return calls.push_back("Close"), win32::DP_OK; }
  win32::HRESULT CreatePlayer(win32::DPID*, const char*, const char*, void*) override {
    return win32::DP_OK;
  }
  win32::HRESULT DestroyPlayer(win32::DPID) override {
    return calls.push_back("DestroyPlayer"), win32::DP_OK;
  }
  win32::HRESULT EnumPlayers(win32::EnumPlayersCallback, void*) override { return win32::DP_OK; }
  win32::HRESULT EnableNewPlayers(bool) override { return win32::DP_OK; }
  win32::HRESULT Send(win32::DPID, win32::DPID, u32, const void*, u32) override {
    return win32::DP_OK;
  }
  win32::HRESULT Receive(win32::DPID* from, win32::DPID*, u32, void* data, u32* size) override {
    if (gone) return win32::DPERR_NOCONNECTION;
    // `receive` may make the remote leave as it is asked.
    if (!receive()) return gone ? win32::DPERR_NOCONNECTION : win32::DPERR_NOMESSAGES;
    auto* b = static_cast<std::uint8_t*>(data);
    b[0] = vz::network::kPadFrame;
    u32 frame = vz::input::CurrentPacketNumber, bits = pad();
    std::memcpy(b + 1, &frame, 4);
    std::memcpy(b + 5, &bits, 4);
    *size = vz::network::kPadFrameSize;
    *from = 7;
    return win32::DP_OK;
  }
  win32::HRESULT Release() override { return win32::DP_OK; }
};

}  // namespace vz::network
