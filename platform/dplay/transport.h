// The datagram carriers under the network library, and the service providers made of them.
//   UDP: non-blocking sockets. Hosts listen on the provider's port (VZ_DPLAY_PORT, else 47624).
//   Link: an in-process network of endpoints whose delay, loss, reordering and duplication a
//   test sets; its delays are counted in receive polls and its clock moves only by waits, so a
//   run is repeatable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/dplay/dplay.h"

namespace vz::platform::dplay {

struct Address {
  std::uint32_t ip = 0;  // host order
  std::uint16_t port = 0;
  bool operator==(const Address&) const = default;
};

inline constexpr std::uint16_t kDefaultPort = 47624;
// The port hosts listen on: VZ_DPLAY_PORT when it is a valid port, else kDefaultPort.
std::uint16_t default_port();
// "a.b.c.d" or "a.b.c.d:port", or a host name; false when it names nothing.
bool parse_address(const std::string& text, std::uint16_t default_port, Address* out);

class Transport {
 public:
  virtual ~Transport() = default;
  // Binds to `port` (0: any) and answers the address others reach it at.
  virtual bool bind(std::uint16_t port) = 0;
  virtual void send(const Address& to, const void* data, std::size_t size) = 0;
  // One datagram without waiting; false when none is there.
  virtual bool receive(Address* from, std::vector<std::uint8_t>* data) = 0;
  // Lets up to `ms` milliseconds pass waiting for traffic.
  virtual void wait(std::uint32_t ms) = 0;
  // The transport's millisecond clock, which waits with a time limit are measured on.
  virtual std::uint32_t now_ms() = 0;
  // Called when a receive found nothing: a real network gets a moment for traffic to come, so a
  // wait that polls does not spin a core; the link, whose time is its polls, does nothing.
  virtual void pause() {}
};

std::unique_ptr<Transport> make_udp_transport();

// The in-process network. Endpoints are made by link providers and live as long as their
// session object.
class Link {
 public:
  struct Faults {
    double loss = 0;           // chance that a datagram is dropped
    double duplicate = 0;      // chance that it is delivered twice
    std::uint32_t delay = 0;   // fixed delay in receive polls
    std::uint32_t jitter = 0;  // up to this many more polls, drawn per datagram (reorders)
  };
  explicit Link(std::uint32_t seed = 1) : rng_(seed) {}
  void set_faults(const Faults& f) { faults_ = f; }
  const Faults& faults() const { return faults_; }
  std::uint64_t sent() const { return sent_; }
  std::uint64_t dropped() const { return dropped_; }
  std::uint64_t duplicated() const { return duplicated_; }

  std::unique_ptr<Transport> make_endpoint(std::uint32_t ip);
  // Delivers `bytes` to `to` as if `from` had sent them: a forged source address.
  void forge(const Address& from, const Address& to, const std::vector<std::uint8_t>& bytes);
  // Sees every datagram sent over the link, before faults apply.
  using Tap = std::function<void(const Address& from, const Address& to,
                                 const std::vector<std::uint8_t>& bytes)>;
  void set_tap(Tap tap) { tap_ = std::move(tap); }
  // The link's clock: the milliseconds its endpoints have waited.
  std::uint32_t now_ms() const { return clock_ms_; }
  // Runs every endpoint's service hook but `except`'s: how the other side of a blocking wait
  // answers when everything runs on one thread.
  void serve_others(const Transport* except);

 private:
  friend class LinkEndpoint;
  struct Datagram {
    Address from;
    std::vector<std::uint8_t> bytes;
    std::uint64_t due;
    std::uint64_t order;
  };
  struct Queue {
    Address address;
    const Transport* owner;
    std::function<void()> service;
    std::uint64_t polls = 0;
    std::vector<Datagram> waiting;
  };
  Queue* find(const Address& a);
  void deliver(const Address& from, const Address& to, const void* data, std::size_t size);

  Faults faults_;
  Tap tap_;
  std::mt19937 rng_;
  std::vector<std::unique_ptr<Queue>> queues_;
  std::uint64_t order_ = 0, sent_ = 0, dropped_ = 0, duplicated_ = 0;
  std::uint16_t next_port_ = 50000;
  std::uint32_t clock_ms_ = 0;
  bool serving_ = false;
};

// Lets a session object on a link endpoint serve its protocol while others wait.
void set_link_service(Transport* endpoint, std::function<void()> service);

// Service providers: an identifier, the description players see and how a session object gets
// its transport. The UDP provider is registered from the start.
using TransportFactory = std::function<std::unique_ptr<Transport>()>;
void register_provider(const ::win32::GUID& id, const std::string& description,
                       TransportFactory make, std::uint16_t host_port);
// Only the UDP provider again.
void reset_providers();

extern const ::win32::GUID kUdpProvider;

}  // namespace vz::platform::dplay
