/*
 * Carries datagrams over two interchangeable transports, a non-blocking UDP socket and an endpoint
 * on an in-process link. Either must be bound before use: until then sends are discarded and
 * receives report nothing. A send on the link passes through the shared Link object, which applies
 * its faults and files the datagram in the receiver's queue, to be brought out by the receiver's
 * own polls. Endpoints hold a plain pointer to the Link and unregister when destroyed, so the Link
 * must outlive them.
 */
#include "platform/dplay/transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace vz::platform::dplay {

std::uint16_t default_port() {
  if (const char* p = std::getenv("VZ_DPLAY_PORT")) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // The whole value must be a number from 1 to 65535: "2300" is used, while "2300x", "0" and
    // "70000" fall back to the default.
    if (end != p && *end == '\0' && v > 0 && v < 65536) return static_cast<std::uint16_t>(v);
  }
  return kDefaultPort;
}

bool parse_address(const std::string& text, std::uint16_t port, Address* out) {
  std::string host = text;
  std::size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    std::string p = text.substr(colon + 1);
    char* end = nullptr;
    long v = std::strtol(p.c_str(), &end, 10);
    if (p.empty() || *end != '\0' || v <= 0 || v > 65535) return false;
    port = static_cast<std::uint16_t>(v);
    host = text.substr(0, colon);
  }
  while (!host.empty() && host.front() == ' ') host.erase(host.begin());
  while (!host.empty() && host.back() == ' ') host.pop_back();
  if (host.empty()) return false;
  in_addr a{};
  if (::inet_pton(AF_INET, host.c_str(), &a) == 1) {
    *out = Address{ntohl(a.s_addr), port};
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  auto* sin = reinterpret_cast<sockaddr_in*>(found->ai_addr);
  *out = Address{ntohl(sin->sin_addr.s_addr), port};
  ::freeaddrinfo(found);
  return true;
}

namespace {

class UdpTransport : public Transport {
 public:
  ~UdpTransport() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool bind(std::uint16_t port) override {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd_ < 0) return false;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }
  void send(const Address& to, const void* data, std::size_t size) override {
    if (fd_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(to.ip);
    a.sin_port = htons(to.port);
    // A full socket buffer loses the datagram, as the network may: the protocol above copes.
    (void)::sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  bool receive(Address* from, std::vector<std::uint8_t>* data) override {
    if (fd_ < 0) return false;
    std::uint8_t buf[2048];
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&a), &len);
    // An empty socket and a real error both end here; a zero-length datagram gives 0 and is
    // delivered with no bytes.
    if (n < 0) return false;
    *from = Address{ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
    data->assign(buf, buf + n);
    return true;
  }
  void wait(std::uint32_t ms) override {
    if (fd_ < 0) return;
    pollfd p{fd_, POLLIN, 0};
    (void)::poll(&p, 1, static_cast<int>(ms));
  }
  void pause() override { wait(1); }
  std::uint32_t now_ms() override {
    using namespace std::chrono;
    // Cut to 32 bits, the clock wraps after about 49.7 days, so elapsed time must be taken as an
    // unsigned difference.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<Transport> make_udp_transport() { return std::make_unique<UdpTransport>(); }

// --- the in-process link ---

class LinkEndpoint : public Transport {
 public:
  LinkEndpoint(Link* link, std::uint32_t ip) : link_(link), ip_(ip) {}
  ~LinkEndpoint() override {
    auto& qs = link_->queues_;
    qs.erase(std::remove_if(qs.begin(), qs.end(), [&](const auto& q) { return q->owner == this; }),
             qs.end());
  }
  bool bind(std::uint16_t port) override {
    // The counter is shared by the whole link: the first two such binds get 50000 and 50001.
    if (port == 0) port = link_->next_port_++;
    Address a{ip_, port};
    if (link_->find(a)) return false;
    auto q = std::make_unique<Link::Queue>();
    q->address = a;
    q->owner = this;
    // The plain pointer stays good while the list grows, because the vector holds unique_ptrs and
    // moves only those.
    queue_ = q.get();
    link_->queues_.push_back(std::move(q));
    return true;
  }
  void send(const Address& to, const void* data, std::size_t size) override {
    if (queue_) link_->deliver(queue_->address, to, data, size);
  }
  bool receive(Address* from, std::vector<std::uint8_t>* data) override {
    if (!queue_) return false;
    Link::Queue& q = *queue_;
    // Each call ticks this queue's time even when it returns nothing; a delayed datagram comes due
    // through repeated receives, not through wait.
    ++q.polls;
    auto best = q.waiting.end();
    for (auto it = q.waiting.begin(); it != q.waiting.end(); ++it)
      if (it->due <= q.polls && (best == q.waiting.end() || it->due < best->due ||
                                 (it->due == best->due && it->order < best->order)))
        best = it;
    if (best == q.waiting.end()) return false;
    *from = best->from;
    *data = std::move(best->bytes);
    q.waiting.erase(best);
    return true;
  }
  void wait(std::uint32_t ms) override {
    // Time passes in full, with no early return on traffic, and moves first so that the hooks see
    // the new time.
    link_->clock_ms_ += ms;
    link_->serve_others(this);
  }
  std::uint32_t now_ms() override { return link_->clock_ms_; }
  // The hook lives in the queue, so one set before a successful bind is lost.
  void set_service(std::function<void()> s) {
    if (queue_) queue_->service = std::move(s);
  }

 private:
  Link* link_;
  std::uint32_t ip_;
  Link::Queue* queue_ = nullptr;
};

std::unique_ptr<Transport> Link::make_endpoint(std::uint32_t ip) {
  return std::make_unique<LinkEndpoint>(this, ip);
}

Link::Queue* Link::find(const Address& a) {
  for (auto& q : queues_)
    if (q->address == a) return q.get();
  return nullptr;
}

// The receiver is looked up only after loss and duplication are drawn, so a datagram to an unbound
// address still shows in the counters. A fault set to 0 draws no random number and leaves the
// sequence for the others unchanged.
void Link::deliver(const Address& from, const Address& to, const void* data, std::size_t size) {
  ++sent_;
  if (tap_) {
    const auto* b = static_cast<const std::uint8_t*>(data);
    tap_(from, to, std::vector<std::uint8_t>(b, b + size));
  }
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  if (faults_.loss > 0 && chance(rng_) < faults_.loss) {
    ++dropped_;
    return;
  }
  int copies = 1;
  if (faults_.duplicate > 0 && chance(rng_) < faults_.duplicate) {
    ++duplicated_;
    copies = 2;
  }
  Queue* q = find(to);
  if (!q) return;  // nobody listens there
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (int c = 0; c < copies; ++c) {
    // Each copy draws its own jitter, so the two may come apart. With 5 polls made, delay 2 and
    // jitter 3, a datagram falls due between polls 8 and 11; with neither, at the next receive.
    std::uint64_t extra =
        faults_.jitter ? std::uniform_int_distribution<std::uint32_t>(0, faults_.jitter)(rng_) : 0;
    q->waiting.push_back(Datagram{from, std::vector<std::uint8_t>(p, p + size),
                                  q->polls + 1 + faults_.delay + extra, order_++});
  }
}

void Link::forge(const Address& from, const Address& to, const std::vector<std::uint8_t>& bytes) {
  deliver(from, to, bytes.data(), bytes.size());
}

void Link::serve_others(const Transport* except) {
  if (serving_) return;  // a service hook that waits itself does not recurse
  serving_ = true;
  // The hooks are copied out first, because one that adds or removes an endpoint changes queues_
  // and would upset a loop over it.
  std::vector<std::function<void()>> hooks;
  for (auto& q : queues_)
    if (q->owner != except && q->service) hooks.push_back(q->service);
  for (auto& h : hooks) h();
  serving_ = false;
}

void set_link_service(Transport* endpoint, std::function<void()> service) {
  if (auto* e = dynamic_cast<LinkEndpoint*>(endpoint)) e->set_service(std::move(service));
}

}  // namespace vz::platform::dplay
