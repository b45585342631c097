// The session object and its wire protocol. Every datagram starts with the magic "VZDP" and a
// kind byte; numbers are little-endian:
//   1 enquiry  app guid, zeros                -> 2 session: app guid, number, max, current,
//                                                 open (u8), name length (u16), name
//   3 join     app guid, number, nonce        -> 4 welcome: number, nonce, your id, host id, key
//                                             or 5 refused: number, nonce
//   6 data     number, key, from, to, payload
//   7 leave    number, key, player
// A joiner's id and key (u64) are drawn from a secret of the session's own and the address and
// nonce of its join, and the key travels only in its welcome; every data and leave datagram
// between the host and that joiner carries it. The session number is told to anyone who asks,
// so it alone proves nothing. The host keeps every joiner's address; a joiner knows only the
// host, which passes messages to all on to its other joiners. Anything malformed, from an
// unknown address, without the right key or for another session is dropped.
//
// Anyone may ask for the session, from any address, forged or not: an answer longer than the
// enquiry would let a flood of enquiries forged from someone else's address send them more than
// it sent. So a host answers only an enquiry at least as long as its answer, and a joiner pads
// its enquiry with zeros to the longest answer.
//
// A waiting host's places go to joiners, not to whoever joins fastest. A join takes no place:
// the host keeps nothing of it but its address's count, and the welcome's key, which only the
// joiner's own address hears, is the joiner's claim. Its first keyed message for the host's
// players makes its place, when the session still admits players and has room; else the joiner
// is told that the session ended for it. A keyed datagram for no player here makes none, so the
// owner hears every joiner that holds a place the moment it has it. So joins that never answer
// (a forged address never hears its key), from however many addresses, hold no place and put no
// joiner out, and a welcomed joiner's place waits for its first word whatever joins meanwhile.
// Joins are counted per address, whatever its ports (a new socket costs a flood nothing): an
// address joins at most twice a second and holds one place. One that joins more often, or again
// while it holds a place, is put out: not heard, nor given a place, for 30 s, twice as long (up
// to 8 minutes) when it does so again before as long again as its last shut-out has passed;
// after that its count is forgotten. A place it holds stays its own (joins forged from its
// address must not take it). The same join sent again (its answer was lost) is no new join and
// gets the same welcome.
#include "platform/dplay/dplay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dplay/transport.h"

namespace vz::platform::dplay {

const ::win32::GUID kUdpProvider = {{0x56, 0x5A, 0x51, 0x55, 0x44, 0x50, 0x00, 0x01, 0x8E, 0x21,
                                     0x4C, 0x7B, 0x90, 0x3D, 0xA6, 0x12}};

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
  if (list.empty())
    list.push_back({kUdpProvider, "UDP/IP Network Connection", make_udp_transport, 0});
  return list;
}

constexpr std::uint32_t kMagic = 0x50445A56;  // "VZDP"
// clang-format off
enum Kind : std::uint8_t { kEnquiry = 1, kSession = 2, kJoin = 3, kWelcome = 4, kRefused = 5, kData = 6, kLeave = 7 };
// clang-format on
constexpr std::uint32_t kRepeatMs = 100;
constexpr std::uint32_t kJoinTimeoutMs = 2000;
constexpr std::size_t kMaxNameLength = 255;
// The longest session answer, which a joiner's enquiry is as long as: magic and kind, the
// application, number, max, current, open, the name's length and the name.
constexpr std::size_t kLongestAnswer = 5 + 16 + 3 * 4 + 1 + 2 + kMaxNameLength;
// A lock-step peer asks again for what the bound on waiting messages dropped.
constexpr std::size_t kMaxQueued = kMaxQueuedMessages;
// Datagrams one service reads at most before it gives up looking for a message: a flood that
// comes faster than it is handled waits in the socket (or is lost there) and the owner's next
// receive goes on with it, so a receive always ends.
constexpr int kMostReadPerService = 64;
constexpr std::uint32_t kMostJoinsPerSecond = 2;
constexpr std::uint32_t kShutOutMs = 30000;
constexpr std::uint32_t kLongestShutOutMs = 8 * 60000;
// Addresses whose joins are counted at once; a new one past this takes the place of the one
// whose count ends soonest.
constexpr std::size_t kMostJoinersCounted = 4096;
// Joiners' ids have this bit set, the host's own players' ids not.
constexpr DPID kJoinerIdBit = 0x80000000u;
// Places that ended (put out or left) whose claims are not honoured again, at most.
constexpr std::size_t kMostEndedPlacesKept = 4096;

struct Writer {
  std::vector<std::uint8_t> b;
  explicit Writer(Kind k) {
    u32(kMagic);
    b.push_back(k);
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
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
  std::uint64_t u64() {
    std::uint64_t lo = u32();
    return lo | static_cast<std::uint64_t>(u32()) << 32;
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

std::uint64_t random_wide_word() {
  return random_word() | static_cast<std::uint64_t>(random_word()) << 32;
}

// SipHash-2-4 of `m` under the 128-bit key `k`: a keyed hash whose results tell nothing of the
// key, so that knowing the welcomes sent to one address tells nothing of another's.
std::uint64_t sip_hash(const std::uint64_t k[2], const std::uint8_t* m, std::size_t n) {
  std::uint64_t v0 = 0x736F6D6570736575 ^ k[0], v1 = 0x646F72616E646F6D ^ k[1],
                v2 = 0x6C7967656E657261 ^ k[0], v3 = 0x7465646279746573 ^ k[1];
  auto rotl = [](std::uint64_t x, int b) { return x << b | x >> (64 - b); };
  auto round = [&] {
    v0 += v1, v1 = rotl(v1, 13) ^ v0, v0 = rotl(v0, 32);
    v2 += v3, v3 = rotl(v3, 16) ^ v2;
    v0 += v3, v3 = rotl(v3, 21) ^ v0;
    v2 += v1, v1 = rotl(v1, 17) ^ v2, v2 = rotl(v2, 32);
  };
  auto take = [&](std::uint64_t w) {
    v3 ^= w;
    round(), round();
    v0 ^= w;
  };
  std::uint64_t w = 0;
  for (std::size_t i = 0; i < n; ++i) {
    w |= static_cast<std::uint64_t>(m[i]) << 8 * (i % 8);
    if (i % 8 == 7) take(w), w = 0;
  }
  take(w | static_cast<std::uint64_t>(n) << 56);
  v2 ^= 0xFF;
  for (int i = 0; i < 4; ++i) round();
  return v0 ^ v1 ^ v2 ^ v3;
}

class Session : public IDirectPlay {
 public:
  explicit Session(const Provider& p)
      : make_(p.make), host_port_(p.host_port ? p.host_port : default_port()) {
    parse_address("127.0.0.1", host_port_, &host_address_);
  }
  ~Session() override { Close(); }

  HRESULT SetHostAddress(const char* address) override {
    Address a;
    if (!address || !parse_address(address, host_port_, &a)) return DPERR_INVALIDPARAMS;
    host_address_ = a;
    return DP_OK;
  }

  HRESULT EnumSessions(const DPSESSIONDESC& desc, std::uint32_t timeout_ms, EnumSessionsCallback cb,
                       void* context, std::uint32_t flags) override {
    if (role_ != Role::none) return DPERR_ALREADYINITIALIZED;
    // A fresh socket on any port: what an earlier look left behind is not read as an answer.
    if (!open_transport(0)) return DPERR_UNAVAILABLE;
    found_.clear();
    enquiring_ = desc.guidApplication;
    collecting_ = true;
    Writer w(kEnquiry);
    w.bytes(desc.guidApplication.bytes, 16);
    w.b.resize(kLongestAnswer, 0);
    wait_for(
        timeout_ms, [&] { transport_->send(host_address_, w.b.data(), w.b.size()); },
        [] { return false; }, Address{});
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
      // Hosts listen on the provider's port, never on the one an enumeration took.
      if (desc.dwMaxPlayers == 0 || !open_transport(host_port_)) return DPERR_CANTCREATESESSION;
      session_ = desc;
      session_.dwSession = random_word() | 1;
      session_.sessionName.resize(std::min(session_.sessionName.size(), kMaxNameLength));
      role_ = Role::host;
      admitting_ = true;
      next_id_ = (random_word() & 0x7FFF0000u) | 0x100;
      secret_[0] = random_wide_word();
      secret_[1] = random_wide_word();
      ended_.clear();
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
    Writer w(kJoin);
    w.bytes(wanted.guidApplication.bytes, 16);
    w.u32(wanted.dwSession);
    w.u32(join_nonce_);
    wait_for(
        kJoinTimeoutMs, [&] { transport_->send(host, w.b.data(), w.b.size()); },
        [&] { return join_answer_ != 0; }, host);
    joining_ = false;
    if (join_answer_ != kWelcome) {
      transport_.reset();  // a failed join leaves no socket behind
      return join_answer_ == kRefused ? DPERR_CANTCREATESESSION : DPERR_TIMEOUT;
    }
    session_ = wanted;
    role_ = Role::joiner;
    remote_[welcome_host_id_] = Peer{host, welcome_key_};
    return DP_OK;
  }

  HRESULT Close() override {
    if (role_ == Role::host) {
      for (const auto& [rid, p] : remote_) send_leave(p, 0);  // the host's leaving ends the session
    } else {
      for (DPID id : local_)
        for (const auto& [rid, p] : remote_) send_leave(p, id);
    }
    role_ = Role::none;
    local_.clear();
    remote_.clear();
    incoming_.clear();
    found_.clear();
    peer_left_ = false;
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

  // A local player leaves; on the host, a joiner's player is put out of the session (its
  // machine is told that the session ended for it).
  HRESULT DestroyPlayer(DPID id) override {
    for (auto it = local_.begin(); it != local_.end(); ++it) {
      if (*it != id) continue;
      for (const auto& [rid, p] : remote_) send_leave(p, id);
      local_.erase(it);
      return DP_OK;
    }
    if (role_ != Role::host || !remote_.count(id)) return DPERR_INVALIDPARAMS;
    put_out(id);
    return DP_OK;
  }

  HRESULT EnumPlayers(EnumPlayersCallback cb, void* context) override {
    if (role_ == Role::none) return DPERR_NOCONNECTION;
    for (DPID id : local_)
      if (cb && !cb(id, names_[id].c_str(), context)) return DP_OK;
    for (const auto& [id, p] : remote_)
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
    for (const auto& [id, p] : remote_)
      if (to == DPID_ALLPLAYERS || to == id) send_data(p, from, to, data, size);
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
    // A message too big for the buffer is dropped, its sender and size told.
    if (from) *from = m.from;
    if (to) *to = m.to;
    if (need > *size || (need && !data)) {
      *size = need;
      return DPERR_BUFFERTOOSMALL;
    }
    if (need) std::memcpy(data, m.bytes.data(), need);
    *size = need;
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
  // The other end of a joiner's membership: where it is and the key its datagrams carry.
  struct Peer {
    Address address;
    std::uint64_t key;
  };
  // The joins of one address, on the session's own millisecond count: those of the second that
  // began at `window_at`, the last nonce, and how long it is shut out after doing too much
  // (`shut_ms` 0: it never was).
  struct JoinCount {
    std::uint64_t window_at = 0;
    std::uint32_t count = 0;
    std::uint32_t nonce = 0;
    std::uint64_t shut_until = 0;
    std::uint32_t shut_ms = 0;
    // When nothing of it matters any more: its second is over, and as long again as its last
    // shut-out has passed since that ended.
    std::uint64_t ends() const {
      return std::max(window_at + 1000, shut_ms ? shut_until + shut_ms : 0);
    }
  };

  // The host puts a joiner's player out: its machine is told the session ended for it.
  void put_out(DPID id) {
    auto r = remote_.find(id);
    if (r == remote_.end()) return;
    send_leave(r->second, 0);
    end_place(r);
    std::erase_if(incoming_, [id](const Message& m) { return m.from == id; });
  }

  // A joiner's place ends; its welcome makes no place again.
  void end_place(std::map<DPID, Peer>::iterator r) {
    if (ended_.size() >= kMostEndedPlacesKept) ended_.pop_front();
    ended_.push_back(r->first);
    remote_.erase(r);
  }

  // What the session's secret makes of a joiner's address and one word: `what` 0 its id from
  // its join's nonce, 1 its key from its id.
  std::uint64_t drawn(std::uint8_t what, const Address& a, std::uint32_t word) const {
    const std::uint8_t b[11] = {what,
                                static_cast<std::uint8_t>(a.ip),
                                static_cast<std::uint8_t>(a.ip >> 8),
                                static_cast<std::uint8_t>(a.ip >> 16),
                                static_cast<std::uint8_t>(a.ip >> 24),
                                static_cast<std::uint8_t>(a.port),
                                static_cast<std::uint8_t>(a.port >> 8),
                                static_cast<std::uint8_t>(word),
                                static_cast<std::uint8_t>(word >> 8),
                                static_cast<std::uint8_t>(word >> 16),
                                static_cast<std::uint8_t>(word >> 24)};
    return sip_hash(secret_, b, sizeof b);
  }
  DPID joiner_id(const Address& from, std::uint32_t nonce) const {
    return kJoinerIdBit | static_cast<DPID>(drawn(0, from, nonce));
  }
  std::uint64_t joiner_key(const Address& from, DPID id) const {
    const std::uint64_t key = drawn(1, from, id);
    return key ? key : 1;  // a welcome's key is never 0
  }

  bool holds_place(std::uint32_t ip) const {
    for (const auto& [id, p] : remote_)
      if (p.address.ip == ip) return true;
    return false;
  }

  bool shut_out(std::uint32_t ip) {
    auto it = joins_.find(ip);
    return it != joins_.end() && elapsed_ms() < it->second.shut_until;
  }

  // The first keyed message of a welcomed joiner (`key` is the one its welcome carried): its
  // place, or, when none can be had, word that the session ended for it.
  Peer* first_word(DPID id, const Address& from, std::uint64_t key) {
    if (!(id & kJoinerIdBit) || key != joiner_key(from, id) || remote_.count(id)) return nullptr;
    const bool ended = std::find(ended_.begin(), ended_.end(), id) != ended_.end();
    if (ended || !admitting_ || current_players() >= session_.dwMaxPlayers ||
        holds_place(from.ip) || shut_out(from.ip)) {
      send_leave(Peer{from, key}, 0);
      return nullptr;
    }
    return &(remote_[id] = Peer{from, key});
  }

  // The session's millisecond count: the transport's clock, which wraps, made one that does not.
  std::uint64_t elapsed_ms() {
    const std::uint32_t now = transport_->now_ms();
    elapsed_ms_ += now - clock_seen_;
    clock_seen_ = now;
    return elapsed_ms_;
  }

  // Whether a new join (a nonce not seen last from `from`'s address) is heard.
  bool join_heard(const Address& from, std::uint32_t nonce) {
    const std::uint64_t now = elapsed_ms();
    while (!join_ends_.empty() && join_ends_.begin()->first <= now) {
      joins_.erase(join_ends_.begin()->second);
      join_ends_.erase(join_ends_.begin());
    }
    auto it = joins_.find(from.ip);
    if (it == joins_.end()) {
      if (joins_.size() >= kMostJoinersCounted) {
        joins_.erase(join_ends_.begin()->second);
        join_ends_.erase(join_ends_.begin());
      }
      it = joins_.emplace(from.ip, JoinCount{now, 0, nonce + 1, 0, 0}).first;
      join_ends_.emplace(it->second.ends(), from.ip);
    }
    JoinCount& c = it->second;
    const std::uint64_t ended = c.ends();
    const bool heard = count_join(c, from, nonce, now);
    if (c.ends() != ended) {
      join_ends_.erase({ended, from.ip});
      join_ends_.emplace(c.ends(), from.ip);
    }
    return heard;
  }

  bool count_join(JoinCount& c, const Address& from, std::uint32_t nonce, std::uint64_t now) {
    if (now < c.shut_until) return false;
    if (c.count > 0 && c.nonce == nonce) return true;  // the same join again
    if (now >= c.window_at + 1000) {
      c.window_at = now;
      c.count = 0;
    }
    c.nonce = nonce;
    if (++c.count <= kMostJoinsPerSecond && !holds_place(from.ip)) return true;
    c.shut_ms = c.shut_ms == 0 ? kShutOutMs : std::min(2 * c.shut_ms, kLongestShutOutMs);
    c.shut_until = now + c.shut_ms;
    return false;
  }

  bool open_transport(std::uint16_t port) {
    transport_.reset();
    transport_ = make_();
    if (!transport_ || !transport_->bind(port)) {
      transport_.reset();
      return false;
    }
    set_link_service(transport_.get(), [this] { service(); });
    clock_seen_ = transport_->now_ms();
    elapsed_ms_ = 0;
    joins_.clear();
    join_ends_.clear();
    return true;
  }

  // Serves the protocol until `done` or `timeout_ms` on the transport's clock, calling `repeat`
  // at once and every kRepeatMs. The time limit holds however much traffic arrives.
  template <class Repeat, class Done>
  void wait_for(std::uint32_t timeout_ms, Repeat repeat, Done done, const Address& expected) {
    const std::uint32_t start = transport_->now_ms();
    std::uint32_t next_repeat = start;
    for (;;) {
      const std::uint32_t now = transport_->now_ms();
      const std::int32_t left = static_cast<std::int32_t>(start + timeout_ms - now);
      if (left <= 0 || done()) return;
      if (static_cast<std::int32_t>(now - next_repeat) >= 0) {
        repeat();
        next_repeat = now + kRepeatMs;
      }
      const std::int32_t until_repeat = static_cast<std::int32_t>(next_repeat - now);
      transport_->wait(static_cast<std::uint32_t>(std::max(1, std::min(left, until_repeat))));
      service_from(expected);
    }
  }

  bool is_local(DPID id) const {
    for (DPID l : local_)
      if (l == id) return true;
    return false;
  }

  void send_data(const Peer& p, DPID from, DPID to, const void* data, std::size_t size) {
    Writer w(kData);
    w.u32(session_.dwSession);
    w.u64(p.key);
    w.u32(from);
    w.u32(to);
    w.bytes(data, size);
    transport_->send(p.address, w.b.data(), w.b.size());
  }

  void send_leave(const Peer& p, DPID id) {
    if (!transport_) return;
    Writer w(kLeave);
    w.u32(session_.dwSession);
    w.u64(p.key);
    w.u32(id);
    transport_->send(p.address, w.b.data(), w.b.size());
  }

  void service() { service_from(Address{}); }

  // Reads waiting datagrams and answers the protocol until one brings a message or
  // kMostReadPerService have been read. The rest stay in order in the socket: nothing is taken
  // from it faster than the owner takes messages, so none is dropped here. `expected` is the one
  // address a join in progress listens to.
  void service_from(const Address& expected) {
    Address from;
    std::vector<std::uint8_t> bytes;
    const std::uint64_t queued = messages_queued_;
    for (int read = 0; read < kMostReadPerService && messages_queued_ == queued; ++read) {
      if (!transport_ || !transport_->receive(&from, &bytes)) return;
      handle(from, bytes, expected);
    }
  }

  // The remote player `id` when `from` and `key` are its own.
  Peer* peer(DPID id, const Address& from, std::uint64_t key) {
    auto it = remote_.find(id);
    return it != remote_.end() && it->second.address == from && it->second.key == key ? &it->second
                                                                                      : nullptr;
  }

  void handle(const Address& from, const std::vector<std::uint8_t>& bytes,
              const Address& expected) {
    if (!transport_) return;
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
        if (w.b.size() > bytes.size()) return;  // more than was asked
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
        if (found_.size() < kMaxQueued) found_.push_back(f);
        return;
      }
      case kJoin: {
        GUID app = r.guid();
        std::uint32_t number = r.u32(), nonce = r.u32();
        if (!r.ok || r.at != bytes.size() || role_ != Role::host ||
            !(app == session_.guidApplication) || number != session_.dwSession)
          return;
        const DPID id = joiner_id(from, nonce);
        const auto held = remote_.find(id);
        if (held != remote_.end() && held->second.address == from)
          return welcome(from, nonce, id);  // its answer was lost
        if (!join_heard(from, nonce)) return;
        // An id another joiner holds (two joins drew the same) is refused: the joiner's next
        // join draws another.
        if (!admitting_ || current_players() >= session_.dwMaxPlayers || held != remote_.end()) {
          Writer w(kRefused);
          w.u32(number);
          w.u32(nonce);
          transport_->send(from, w.b.data(), w.b.size());
          return;
        }
        welcome(from, nonce, id);
        return;
      }
      case kWelcome:
      case kRefused: {
        r.u32();  // the session number, which the nonce already ties to our join
        std::uint32_t nonce = r.u32();
        DPID mine = kind == kWelcome ? r.u32() : 0, host = kind == kWelcome ? r.u32() : 0;
        std::uint64_t key = kind == kWelcome ? r.u64() : 0;
        if (!r.ok || r.at != bytes.size() || !joining_ || !(from == expected) ||
            nonce != join_nonce_)
          return;
        if (kind == kWelcome && key == 0) return;
        join_answer_ = kind;
        welcome_id_ = mine;
        welcome_host_id_ = host;
        welcome_key_ = key;
        return;
      }
      case kData: {
        std::uint32_t number = r.u32();
        std::uint64_t key = r.u64();
        DPID sender = r.u32(), to = r.u32();
        if (!r.ok || role_ == Role::none || number != session_.dwSession) return;
        const std::uint8_t* payload = bytes.data() + r.at;
        const std::size_t size = bytes.size() - r.at;
        if (size > kMaxMessageSize) return;
        // Only a message for the host's players makes a place: the owner then hears every
        // joiner that holds one, at once.
        const bool for_us = to == DPID_ALLPLAYERS || is_local(to);
        Peer* p = peer(sender, from, key);
        if (!p && role_ == Role::host && for_us) p = first_word(sender, from, key);
        if (!p) return;
        if (role_ == Role::host && to == DPID_ALLPLAYERS)
          for (const auto& [id, other] : remote_)
            if (id != sender) send_data(other, sender, to, payload, size);
        if (for_us) {
          if (incoming_.size() >= kMaxQueued) incoming_.pop_front();
          incoming_.push_back(
              Message{sender, to, std::vector<std::uint8_t>(payload, payload + size)});
          ++messages_queued_;
        }
        return;
      }
      case kLeave: {
        std::uint32_t number = r.u32();
        std::uint64_t key = r.u64();
        DPID who = r.u32();
        if (!r.ok || r.at != bytes.size() || role_ == Role::none || number != session_.dwSession)
          return;
        if (role_ == Role::joiner) {
          // The host's leaving (player 0) or its player's ends the session for us.
          if (!peer(welcome_host_id_, from, key) || (who != 0 && who != welcome_host_id_)) return;
          remote_.clear();
          peer_left_ = true;
          return;
        }
        if (!peer(who, from, key)) return;
        end_place(remote_.find(who));
        if (remote_.empty()) peer_left_ = true;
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
    w.u64(joiner_key(to, id));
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
  std::map<DPID, Peer> remote_;
  // The host's secret its joiners' ids and keys are drawn from, and the joiners whose places
  // ended, oldest first.
  std::uint64_t secret_[2] = {0, 0};
  std::deque<DPID> ended_;
  // The joins counted, by address, and when each count ends, soonest first.
  std::map<std::uint32_t, JoinCount> joins_;
  std::set<std::pair<std::uint64_t, std::uint32_t>> join_ends_;
  std::uint32_t clock_seen_ = 0;
  std::uint64_t elapsed_ms_ = 0;
  std::deque<Message> incoming_;
  std::uint64_t messages_queued_ = 0;  // ever, so a service sees when it queued one
  bool peer_left_ = false;
  // Enumeration and joining.
  std::vector<Found> found_;
  GUID enquiring_{};
  bool collecting_ = false, joining_ = false;
  std::uint32_t join_nonce_ = 0;
  int join_answer_ = 0;
  DPID welcome_id_ = 0, welcome_host_id_ = 0;
  std::uint64_t welcome_key_ = 0;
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
