// The session object and its wire protocol. Every datagram starts with the magic "VZDP" and a
// kind byte; numbers are little-endian:
//   1 enquiry  app guid                       -> 2 session: app guid, number, max, current,
//                                                 open (u8), name length (u16), name
//   3 join     app guid, number, nonce        -> 4 welcome: number, nonce, your id, host id
//                                             or 5 refused: number, nonce
//   6 data     number, from, to, payload
//   7 leave    number, player
// The host keeps every joiner's address; a joiner knows only the host, which passes messages to
// all on to its other joiners. Anything malformed, from an unknown address or for another
// session is dropped.
#include "platform/dplay/dplay.h"

#include <unistd.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <random>

#include "platform/dplay/transport.h"

namespace vz::platform::dplay {

const ::win32::GUID kUdpProvider = {{0x56, 0x5A, 0x51, 0x55, 0x44, 0x50, 0x00, 0x01, 0x8E, 0x21, 0x4C, 0x7B, 0x90,
                                     0x3D, 0xA6, 0x12}};

namespace {

using namespace ::win32;

struct Provider {
  GUID id;
  std::string description;
  TransportFactory make;
  std::uint16_t host_port;
};

std::vector<Provider>& providers() {
  static std::vector<Provider> list;
  if (list.empty()) list.push_back({kUdpProvider, "UDP/IP Network Connection", make_udp_transport, 0});
  return list;
}

constexpr std::uint32_t kMagic = 0x50445A56;  // "VZDP"
enum Kind : std::uint8_t { kEnquiry = 1, kSession = 2, kJoin = 3, kWelcome = 4, kRefused = 5, kData = 6, kLeave = 7 };
constexpr std::uint32_t kStepMs = 10;
constexpr std::uint32_t kRepeatMs = 100;
constexpr std::uint32_t kJoinTimeoutMs = 2000;
constexpr std::size_t kMaxNameLength = 255;

struct Writer {
  std::vector<std::uint8_t> b;
  explicit Writer(Kind k) {
    u32(kMagic);
    b.push_back(k);
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), c, c + n);
  }
};

struct Reader {
  const std::vector<std::uint8_t>& b;
  std::size_t at = 0;
  bool ok = true;
  bool take(void* out, std::size_t n) {
    if (!ok || b.size() - at < n) return ok = false;
    std::memcpy(out, b.data() + at, n);
    at += n;
    return true;
  }
  std::uint32_t u32() {
    std::uint8_t c[4] = {};
    take(c, 4);
    return c[0] | c[1] << 8 | c[2] << 16 | static_cast<std::uint32_t>(c[3]) << 24;
  }
  std::uint8_t u8() {
    std::uint8_t c = 0;
    take(&c, 1);
    return c;
  }
  GUID guid() {
    GUID g{};
    take(g.bytes, 16);
    return g;
  }
};

std::uint32_t random_word() {
  static std::random_device rd;
  return rd();
}

class Session : public IDirectPlay {
 public:
  explicit Session(const Provider& p) : make_(p.make), host_port_(p.host_port ? p.host_port : default_port()) {
    parse_address("127.0.0.1", host_port_, &host_address_);
  }
  ~Session() override { Close(); }

  HRESULT SetHostAddress(const char* address) override {
    Address a;
    if (!address || !parse_address(address, host_port_, &a)) return DPERR_INVALIDPARAMS;
    host_address_ = a;
    return DP_OK;
  }

  HRESULT EnumSessions(const DPSESSIONDESC& desc, std::uint32_t timeout_ms, EnumSessionsCallback cb, void* context,
                       std::uint32_t flags) override {
    if (role_ != Role::none) return DPERR_ALREADYINITIALIZED;
    if (!ensure_transport(0)) return DPERR_UNAVAILABLE;
    found_.clear();
    enquiring_ = desc.guidApplication;
    collecting_ = true;
    for (std::uint32_t waited = 0; waited < timeout_ms; waited += kStepMs) {
      if (waited % kRepeatMs == 0) {
        Writer w(kEnquiry);
        w.bytes(desc.guidApplication.bytes, 16);
        transport_->send(host_address_, w.b.data(), w.b.size());
      }
      transport_->wait(kStepMs);
      service();
    }
    collecting_ = false;
    for (const Found& f : found_) {
      bool open = f.desc.dwCurrentPlayers < f.desc.dwMaxPlayers && f.open;
      if ((flags & DPENUMSESSIONS_AVAILABLE) && !open) continue;
      if (cb && !cb(f.desc, context)) break;
    }
    return DP_OK;
  }

  HRESULT Open(const DPSESSIONDESC& desc, std::uint32_t flags) override {
    if (role_ != Role::none) return DPERR_ALREADYINITIALIZED;
    if (flags & DPOPEN_CREATESESSION) {
      if (desc.dwMaxPlayers == 0 || !ensure_transport(host_port_)) return DPERR_CANTCREATESESSION;
      session_ = desc;
      session_.dwSession = random_word() | 1;
      session_.sessionName.resize(std::min(session_.sessionName.size(), kMaxNameLength));
      role_ = Role::host;
      admitting_ = true;
      next_id_ = (random_word() & 0x7FFF0000u) | 0x100;
      return DP_OK;
    }
    if (!(flags & DPOPEN_OPENSESSION) || !transport_) return DPERR_INVALIDPARAMS;
    const Found* f = nullptr;
    for (const Found& c : found_)
      if (c.desc.dwSession == desc.dwSession) f = &c;
    if (!f) return DPERR_NOSESSIONS;
    joining_ = true;
    join_nonce_ = random_word();
    join_answer_ = 0;
    Address host = f->from;
    DPSESSIONDESC wanted = f->desc;
    for (std::uint32_t waited = 0; waited < kJoinTimeoutMs && join_answer_ == 0; waited += kStepMs) {
      if (waited % kRepeatMs == 0) {
        Writer w(kJoin);
        w.bytes(wanted.guidApplication.bytes, 16);
        w.u32(wanted.dwSession);
        w.u32(join_nonce_);
        transport_->send(host, w.b.data(), w.b.size());
      }
      transport_->wait(kStepMs);
      service_from(host);
    }
    joining_ = false;
    if (join_answer_ != kWelcome) return join_answer_ == kRefused ? DPERR_CANTCREATESESSION : DPERR_TIMEOUT;
    session_ = wanted;
    role_ = Role::joiner;
    remote_[welcome_host_id_] = host;
    return DP_OK;
  }

  HRESULT Close() override {
    if (role_ == Role::none) {
      transport_.reset();
      return DP_OK;
    }
    for (DPID id : local_) send_leave(id);
    if (role_ == Role::host) send_leave(0);  // the host's leaving ends the session
    role_ = Role::none;
    local_.clear();
    remote_.clear();
    incoming_.clear();
    peer_left_ = false;
    had_peer_ = false;
    transport_.reset();
    return DP_OK;
  }

  HRESULT CreatePlayer(DPID* id, const char* friendly, const char*, void*) override {
    if (!id || role_ == Role::none) return DPERR_INVALIDPARAMS;
    if (role_ == Role::joiner) {
      if (!local_.empty()) return DPERR_GENERIC;  // a joiner is one player
      *id = welcome_id_;
    } else {
      *id = next_id_++;
    }
    local_.push_back(*id);
    names_[*id] = friendly ? friendly : "";
    return DP_OK;
  }

  HRESULT DestroyPlayer(DPID id) override {
    for (auto it = local_.begin(); it != local_.end(); ++it) {
      if (*it != id) continue;
      send_leave(id);
      local_.erase(it);
      return DP_OK;
    }
    return DPERR_INVALIDPARAMS;
  }

  HRESULT EnumPlayers(EnumPlayersCallback cb, void* context) override {
    if (role_ == Role::none) return DPERR_NOCONNECTION;
    for (DPID id : local_)
      if (cb && !cb(id, names_[id].c_str(), context)) return DP_OK;
    for (const auto& [id, a] : remote_)
      if (cb && !cb(id, "", context)) return DP_OK;
    return DP_OK;
  }

  HRESULT EnableNewPlayers(bool enable) override {
    if (role_ != Role::host) return DPERR_INVALIDPARAMS;
    admitting_ = enable;
    return DP_OK;
  }

  HRESULT Send(DPID from, DPID to, std::uint32_t, const void* data, std::uint32_t size) override {
    if (role_ == Role::none) return DPERR_NOCONNECTION;
    if (!is_local(from) || size > kMaxMessageSize || (size && !data)) return DPERR_INVALIDPARAMS;
    Writer w(kData);
    w.u32(session_.dwSession);
    w.u32(from);
    w.u32(to);
    w.bytes(data, size);
    for (const auto& [id, a] : remote_)
      if (to == DPID_ALLPLAYERS || to == id) transport_->send(a, w.b.data(), w.b.size());
    return DP_OK;
  }

  HRESULT Receive(DPID* from, DPID* to, std::uint32_t, void* data, std::uint32_t* size) override {
    if (!size) return DPERR_INVALIDPARAMS;
    if (role_ == Role::none) return DPERR_NOMESSAGES;
    service();
    if (incoming_.empty()) {
      if (peer_left_) return DPERR_NOCONNECTION;
      if (transport_) transport_->pause();
      return DPERR_NOMESSAGES;
    }
    Message m = std::move(incoming_.front());
    incoming_.pop_front();
    std::uint32_t need = static_cast<std::uint32_t>(m.bytes.size());
    if (need > *size || (need && !data)) {
      *size = need;
      return DPERR_BUFFERTOOSMALL;
    }
    if (need) std::memcpy(data, m.bytes.data(), need);
    *size = need;
    if (from) *from = m.from;
    if (to) *to = m.to;
    return DP_OK;
  }

  HRESULT Release() override {
    delete this;
    return DP_OK;
  }

 private:
  enum class Role { none, host, joiner };
  struct Found {
    Address from;
    DPSESSIONDESC desc;
    bool open;
  };
  struct Message {
    DPID from, to;
    std::vector<std::uint8_t> bytes;
  };
  struct Joined {
    Address address;
    std::uint32_t nonce;
    DPID id;
  };

  bool ensure_transport(std::uint16_t port) {
    if (transport_) return true;
    transport_ = make_();
    if (!transport_ || !transport_->bind(port)) {
      transport_.reset();
      return false;
    }
    set_link_service(transport_.get(), [this] { service(); });
    return true;
  }

  bool is_local(DPID id) const {
    for (DPID l : local_)
      if (l == id) return true;
    return false;
  }

  void send_leave(DPID id) {
    if (!transport_) return;
    Writer w(kLeave);
    w.u32(session_.dwSession);
    w.u32(id);
    for (const auto& [rid, a] : remote_) transport_->send(a, w.b.data(), w.b.size());
  }

  void service() { service_from(Address{}); }

  // Reads every datagram that is waiting and answers the protocol; `expected` is the one
  // address a join in progress listens to.
  void service_from(const Address& expected) {
    if (!transport_) return;
    Address from;
    std::vector<std::uint8_t> bytes;
    while (transport_ && transport_->receive(&from, &bytes)) handle(from, bytes, expected);
  }

  void handle(const Address& from, const std::vector<std::uint8_t>& bytes, const Address& expected) {
    Reader r{bytes};
    if (r.u32() != kMagic) return;
    std::uint8_t kind = r.u8();
    if (!r.ok) return;
    switch (kind) {
      case kEnquiry: {
        GUID app = r.guid();
        if (!r.ok || role_ != Role::host || !(app == session_.guidApplication)) return;
        Writer w(kSession);
        w.bytes(app.bytes, 16);
        w.u32(session_.dwSession);
        w.u32(session_.dwMaxPlayers);
        w.u32(current_players());
        w.b.push_back(admitting_ ? 1 : 0);
        std::uint16_t n = static_cast<std::uint16_t>(session_.sessionName.size());
        w.b.push_back(static_cast<std::uint8_t>(n));
        w.b.push_back(static_cast<std::uint8_t>(n >> 8));
        w.bytes(session_.sessionName.data(), n);
        transport_->send(from, w.b.data(), w.b.size());
        return;
      }
      case kSession: {
        Found f;
        f.from = from;
        f.desc.dwSize = sizeof(DPSESSIONDESC);
        f.desc.guidApplication = r.guid();
        f.desc.dwSession = r.u32();
        f.desc.dwMaxPlayers = r.u32();
        f.desc.dwCurrentPlayers = r.u32();
        f.open = r.u8() != 0;
        std::uint8_t lo = r.u8(), hi = r.u8();
        std::size_t n = lo | hi << 8;
        if (!r.ok || n > kMaxNameLength || bytes.size() - r.at != n) return;
        f.desc.sessionName.assign(reinterpret_cast<const char*>(bytes.data() + r.at), n);
        if (!collecting_ || !(f.desc.guidApplication == enquiring_)) return;
        for (Found& old : found_)
          if (old.desc.dwSession == f.desc.dwSession && old.from == f.from) return void(old = f);
        found_.push_back(f);
        return;
      }
      case kJoin: {
        GUID app = r.guid();
        std::uint32_t number = r.u32(), nonce = r.u32();
        if (!r.ok || r.at != bytes.size() || role_ != Role::host || !(app == session_.guidApplication) ||
            number != session_.dwSession)
          return;
        const Joined* known = nullptr;
        for (const Joined& j : joined_)
          if (j.address == from && j.nonce == nonce && remote_.count(j.id)) known = &j;
        if (known) return welcome(from, nonce, known->id);  // our welcome was lost
        if (!admitting_ || current_players() >= session_.dwMaxPlayers) {
          Writer w(kRefused);
          w.u32(number);
          w.u32(nonce);
          transport_->send(from, w.b.data(), w.b.size());
          return;
        }
        DPID id = next_id_++;
        remote_[id] = from;
        joined_.push_back({from, nonce, id});
        had_peer_ = true;
        welcome(from, nonce, id);
        return;
      }
      case kWelcome:
      case kRefused: {
        std::uint32_t number = r.u32(), nonce = r.u32();
        DPID mine = kind == kWelcome ? r.u32() : 0, host = kind == kWelcome ? r.u32() : 0;
        if (!r.ok || r.at != bytes.size() || !joining_ || !(from == expected) || nonce != join_nonce_) return;
        (void)number;
        join_answer_ = kind;
        welcome_id_ = mine;
        welcome_host_id_ = host;
        had_peer_ = true;
        return;
      }
      case kData: {
        std::uint32_t number = r.u32();
        DPID sender = r.u32(), to = r.u32();
        if (!r.ok || role_ == Role::none || number != session_.dwSession) return;
        auto it = remote_.find(sender);
        if (it == remote_.end() || !(it->second == from)) return;
        Message m{sender, to, std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.end())};
        if (role_ == Role::host && to == DPID_ALLPLAYERS)
          for (const auto& [id, a] : remote_)
            if (id != sender) transport_->send(a, bytes.data(), bytes.size());
        if (to == DPID_ALLPLAYERS || is_local(to)) incoming_.push_back(std::move(m));
        return;
      }
      case kLeave: {
        std::uint32_t number = r.u32();
        DPID who = r.u32();
        if (!r.ok || role_ == Role::none || number != session_.dwSession) return;
        bool host_leaving = role_ == Role::joiner && who == 0 && remote_.count(welcome_host_id_) &&
                            remote_[welcome_host_id_] == from;
        auto it = remote_.find(who);
        if (it != remote_.end() && it->second == from) remote_.erase(it);
        else if (!host_leaving) return;
        if (host_leaving || role_ == Role::joiner || remote_.empty()) peer_left_ = true;
        if (host_leaving) remote_.clear();
        return;
      }
      default: return;
    }
  }

  void welcome(const Address& to, std::uint32_t nonce, DPID id) {
    Writer w(kWelcome);
    w.u32(session_.dwSession);
    w.u32(nonce);
    w.u32(id);
    w.u32(local_.empty() ? 0 : local_.front());
    transport_->send(to, w.b.data(), w.b.size());
  }

  std::uint32_t current_players() const {
    return static_cast<std::uint32_t>(local_.size() + remote_.size());
  }

  TransportFactory make_;
  std::uint16_t host_port_;
  Address host_address_;
  std::unique_ptr<Transport> transport_;
  Role role_ = Role::none;
  DPSESSIONDESC session_;
  bool admitting_ = false;
  DPID next_id_ = 0;
  std::vector<DPID> local_;
  std::map<DPID, std::string> names_;
  std::map<DPID, Address> remote_;
  std::vector<Joined> joined_;
  std::deque<Message> incoming_;
  bool peer_left_ = false, had_peer_ = false;
  // Enumeration and joining.
  std::vector<Found> found_;
  GUID enquiring_{};
  bool collecting_ = false, joining_ = false;
  std::uint32_t join_nonce_ = 0;
  int join_answer_ = 0;
  DPID welcome_id_ = 0, welcome_host_id_ = 0;
};

}  // namespace

void register_provider(const GUID& id, const std::string& description, TransportFactory make,
                       std::uint16_t host_port) {
  for (Provider& p : providers())
    if (p.id == id) return void(p = Provider{id, description, std::move(make), host_port});
  providers().push_back(Provider{id, description, std::move(make), host_port});
}

void reset_providers() {
  providers().clear();
  providers();
}

}  // namespace vz::platform::dplay

namespace win32 {

using vz::platform::dplay::providers;

HRESULT DirectPlayEnumerate(EnumProvidersCallback cb, void* context) {
  if (!cb) return DPERR_INVALIDPARAMS;
  auto list = providers();  // a callback may register more
  for (const auto& p : list)
    if (!cb(p.id, p.description.c_str(), context)) break;
  return DP_OK;
}

HRESULT DirectPlayCreate(const GUID& provider, IDirectPlay** out, void* outer) {
  if (!out || outer) return DPERR_INVALIDPARAMS;
  *out = nullptr;
  for (const auto& p : providers())
    if (p.id == provider) {
      *out = new vz::platform::dplay::Session(p);
      return DP_OK;
    }
  return DPERR_UNAVAILABLE;
}

bool GetComputerName(char* name, std::uint32_t size) {
  if (!name || size == 0) return false;
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0 || buf[0] == '\0') return false;
  std::size_t n = std::min<std::size_t>(std::strlen(buf), size - 1);
  std::memcpy(name, buf, n);
  name[n] = '\0';
  return true;
}

}  // namespace win32
