// A UDP port for tests that start hosts: free now, and below the range the kernel hands out for
// port 0, so that no socket opened meanwhile (by the test itself or anything else on the
// machine) takes it before the host binds it. Each process starts looking at a place of its own.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace vz::test {

inline std::uint16_t free_udp_port() {
  constexpr unsigned kLowest = 10000;
  unsigned ephemeral = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeral;
  if (ephemeral <= kLowest + 100 || ephemeral > 65535) ephemeral = 32768;
  const unsigned span = ephemeral - kLowest;
  const unsigned start = static_cast<unsigned>(::getpid()) * 7919u % span;
  for (unsigned i = 0; i < span; ++i) {
    const auto port = static_cast<std::uint16_t>(kLowest + (start + i) % span);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (free) return port;
  }
  return 0;
}

}  // namespace vz::test
