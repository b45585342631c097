// Our network-play library in the DirectPlay style: service providers, one session object per
// provider, sessions found and joined under an application identifier, players, sending to all
// other players and a receive that never blocks.
//
// A provider carries datagrams over a transport: UDP sockets (the one provider a player sees) or
// the in-process link of transport.h that tests use. Nothing here runs on a thread of its own:
// the protocol (session enquiries, joins, departures) is served whenever the owner receives,
// which the game does once a frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

using HRESULT = std::uint32_t;
using DPID = std::uint32_t;

constexpr HRESULT DP_OK = 0;
constexpr HRESULT DPERR_GENERIC = 0x80004005;
constexpr HRESULT DPERR_INVALIDPARAMS = 0x80070057;
constexpr HRESULT DPERR_BUFFERTOOSMALL = 0x8877001E;
constexpr HRESULT DPERR_CANTCREATESESSION = 0x8877003C;
constexpr HRESULT DPERR_NOCONNECTION = 0x887700AA;
constexpr HRESULT DPERR_NOMESSAGES = 0x887700BE;
constexpr HRESULT DPERR_NOPLAYERS = 0x887700D2;
constexpr HRESULT DPERR_NOSESSIONS = 0x887700DC;
constexpr HRESULT DPERR_TIMEOUT = 0x887700F0;
constexpr HRESULT DPERR_UNAVAILABLE = 0x88770104;
constexpr HRESULT DPERR_INVALIDOBJECT = 0x88770082;
constexpr HRESULT DPERR_ALREADYINITIALIZED = 0x88770005;

constexpr DPID DPID_ALLPLAYERS = 0;

struct GUID {
  std::uint8_t bytes[16];
  bool operator==(const GUID&) const = default;
};

// Open: join an existing session, or create a new one.
constexpr std::uint32_t DPOPEN_OPENSESSION = 0x01;
constexpr std::uint32_t DPOPEN_CREATESESSION = 0x02;
// EnumSessions: only sessions that admit new players.
constexpr std::uint32_t DPENUMSESSIONS_AVAILABLE = 0x01;
// Receive: any message for any local player.
constexpr std::uint32_t DPRECEIVE_ALL = 0x01;

struct DPSESSIONDESC {
  std::uint32_t dwSize = 0;
  std::uint32_t dwFlags = 0;
  GUID guidApplication{};
  std::uint32_t dwSession = 0;  // the session's number, as enumeration reports it
  std::uint32_t dwMaxPlayers = 0;
  std::uint32_t dwCurrentPlayers = 0;
  std::string sessionName;
};

// Answers whether to go on.
using EnumProvidersCallback = bool (*)(const GUID& provider, const char* description,
                                       void* context);
using EnumSessionsCallback = bool (*)(const DPSESSIONDESC& session, void* context);
using EnumPlayersCallback = bool (*)(DPID player, const char* friendly_name, void* context);

// Messages larger than this are never sent or delivered.
constexpr std::uint32_t kMaxMessageSize = 1024;
// Messages kept for a receive at most; beyond this the oldest are dropped.
constexpr std::uint32_t kMaxQueuedMessages = 256;

class IDirectPlay {
 public:
  virtual ~IDirectPlay() = default;
  // Where to look for sessions: "host" or "host:port" (the provider's default port otherwise).
  virtual HRESULT SetHostAddress(const char* address) = 0;
  // Asks the address for the sessions of desc.guidApplication and collects answers for
  // timeout_ms on the clock, however much else arrives meanwhile.
  virtual HRESULT EnumSessions(const DPSESSIONDESC& desc, std::uint32_t timeout_ms,
                               EnumSessionsCallback cb, void* context, std::uint32_t flags) = 0;
  // DPOPEN_CREATESESSION: host a session described by `desc`; DPOPEN_OPENSESSION: join the
  // session numbered desc.dwSession found by the last enumeration. The host counts a joiner
  // among its players from the joiner's first message to the host's players on.
  virtual HRESULT Open(const DPSESSIONDESC& desc, std::uint32_t flags) = 0;
  // Leaves or ends the session; the socket goes too, whether or not a session was open.
  virtual HRESULT Close() = 0;
  virtual HRESULT CreatePlayer(DPID* id, const char* friendly_name, const char* formal_name,
                               void* event) = 0;
  // A local player leaves; the host may also put a joiner's player out of the session.
  virtual HRESULT DestroyPlayer(DPID id) = 0;
  virtual HRESULT EnumPlayers(EnumPlayersCallback cb, void* context) = 0;
  // The host admits new players (the default) or refuses them and stops being listed as open.
  virtual HRESULT EnableNewPlayers(bool enable) = 0;
  virtual HRESULT Send(DPID from, DPID to, std::uint32_t flags, const void* data,
                       std::uint32_t size) = 0;
  // One message for a local player: DPERR_NOMESSAGES when none is waiting; DPERR_NOCONNECTION
  // once the other end has left; DPERR_BUFFERTOOSMALL (with the size in *size) drops a message
  // larger than the buffer. A receive reads a bounded number of datagrams, so it always ends:
  // behind a flood, a message comes on a later one, in the order it was sent.
  virtual HRESULT Receive(DPID* from, DPID* to, std::uint32_t flags, void* data,
                          std::uint32_t* size) = 0;
  // Closes the session if open (and any socket an enumeration opened) and frees the object.
  virtual HRESULT Release() = 0;
};

HRESULT DirectPlayEnumerate(EnumProvidersCallback cb, void* context);
HRESULT DirectPlayCreate(const GUID& provider, IDirectPlay** out, void* outer);

// This machine's name (at most size - 1 characters); false when it has none.
bool GetComputerName(char* name, std::uint32_t size);

}  // namespace win32
