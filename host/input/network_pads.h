// The network half of the pad word: each frame the local player's 16 bits go to the other
// machine as a numbered pad message, kept in a ring of the last eight for resending. The
// network module owns the session and installs the transport; without one a network game has
// nothing to send through, and reading the pads in one stops the program.
#pragma once

#include "host/machine/types.h"

namespace vz::input {

inline constexpr u8 kPadFrameMessage = 0x11;
inline constexpr int kResendSlots = 8;

struct PadMessage {
  u32 frame;  // CurrentPacketNumber when it was sent
  u32 pad;    // the sender's local 16 bits
};

extern u32 LocalPadData;   // this machine's 16 bits of the last frame read
extern u32 RemotePadData;  // the other machine's 16 bits of the last frame accepted
extern u16 MsgIndex;       // next slot of the resend ring
extern u32 CurrentPacketNumber;
extern u32 IsHost;  // this machine hosts the session (its controls are player 1)
extern PadMessage UpdateMsgBuff[kResendSlots];

class NetworkTransport {
 public:
  virtual ~NetworkTransport() = default;
  // Sends one message: for kPadFrameMessage slot `arg` of the resend ring.
  virtual void SendGameMessage(u8 type, u32 arg) = 0;
};

// Installs `t` (nullptr: none) and returns the previous one.
NetworkTransport* set_network_transport(NetworkTransport* t);

}  // namespace vz::input
