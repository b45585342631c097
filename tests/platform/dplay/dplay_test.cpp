// The network-play library: finding, joining and leaving sessions, refusing players, and a
// receive that never blocks, over the in-process link and over UDP on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dplay/dplay.h"
#include "platform/dplay/transport.h"
#include "tests/platform/dplay/free_port.h"

namespace {

namespace dp = vz::platform::dplay;
using namespace win32;

constexpr GUID kApp = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
constexpr GUID kLinkProvider = {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}};

std::vector<DPSESSIONDESC> sessions(IDirectPlay* dp,
                                    std::uint32_t flags = DPENUMSESSIONS_AVAILABLE) {
  DPSESSIONDESC d;
  d.guidApplication = kApp;
  std::vector<DPSESSIONDESC> found;
  dp->EnumSessions(
      d, 100,
      [](const DPSESSIONDESC& s, void* c) {
        static_cast<std::vector<DPSESSIONDESC>*>(c)->push_back(s);
        return true;
      },
      &found, flags);
  return found;
}

class Dplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dp::register_provider(
        kLinkProvider, "In-process Link", [this] { return link.make_endpoint(0x7F000001); }, 4000);
  }
  void TearDown() override {
    for (IDirectPlay* o : objects) o->Release();
    dp::reset_providers();
  }
  IDirectPlay* make() {
    IDirectPlay* o = nullptr;
    EXPECT_EQ(DirectPlayCreate(kLinkProvider, &o, nullptr), DP_OK);
    objects.push_back(o);
    return o;
  }
  IDirectPlay* host(std::uint32_t max, DPID* id) {
    IDirectPlay* h = make();
    DPSESSIONDESC d;
    d.guidApplication = kApp;
    d.dwMaxPlayers = max;
    d.sessionName = "VZQuenary_test";
    EXPECT_EQ(h->Open(d, DPOPEN_CREATESESSION), DP_OK);
    EXPECT_EQ(h->CreatePlayer(id, "Player", "VZQuen Player", nullptr), DP_OK);
    return h;
  }
  HRESULT join(IDirectPlay* j, DPID* id) {
    auto found = sessions(j);
    if (found.empty()) return DPERR_NOSESSIONS;
    HRESULT r = j->Open(found[0], DPOPEN_OPENSESSION);
    if (r != DP_OK) return r;
    return j->CreatePlayer(id, "Player", "VZQuen Player", nullptr);
  }
  dp::Link link{7};
  std::vector<IDirectPlay*> objects;
};

TEST_F(Dplay, TheProvidersAreListedAndUnknownOnesRefused) {
  std::vector<std::string> names;
  DirectPlayEnumerate(
      [](const GUID&, const char* d, void* c) {
        static_cast<std::vector<std::string>*>(c)->push_back(d);
        return true;
      },
      &names);
  EXPECT_EQ(names, (std::vector<std::string>{"UDP/IP Network Connection", "In-process Link"}));
  IDirectPlay* o = nullptr;
  EXPECT_EQ(DirectPlayCreate({{0xEE}}, &o, nullptr), DPERR_UNAVAILABLE);
  EXPECT_EQ(o, nullptr);
}

TEST_F(Dplay, AFullOrClosedSessionAdmitsNobody) {
  struct Case {
    const char* what;
    std::uint32_t max;
    bool refuse;  // EnableNewPlayers(false) first
    bool listed, joins;
  };
  const Case cases[] = {
      {"open with room", 2, false, true, true},
      {"full", 1, false, false, false},
      {"refusing players", 2, true, false, false},
  };
  for (const Case& c : cases) {
    DPID hid = 0, jid = 0;
    IDirectPlay* h = host(c.max, &hid);
    if (c.refuse) h->EnableNewPlayers(false);
    IDirectPlay* j = make();
    EXPECT_EQ(sessions(j).size(), c.listed ? 1u : 0u) << c.what;
    auto all = sessions(j, 0);
    ASSERT_EQ(all.size(), 1u) << c.what;
    EXPECT_EQ(all[0].sessionName, "VZQuenary_test");
    HRESULT r = j->Open(all[0], DPOPEN_OPENSESSION);
    EXPECT_EQ(r == DP_OK, c.joins) << c.what;
    if (r == DP_OK) {
      EXPECT_EQ(j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr), DP_OK);
    }
    h->Close();
    j->Close();
  }
}

TEST_F(Dplay, MessagesGoToAllAndAReceiveNeverBlocks) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  EXPECT_NE(hid, jid);
  char buf[16];
  std::uint32_t size = sizeof buf;
  DPID from = 0, to = 0;
  EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
  EXPECT_EQ(j->Send(jid, DPID_ALLPLAYERS, 0, "hello", 5), DP_OK);
  EXPECT_EQ(j->Send(hid, DPID_ALLPLAYERS, 0, "x", 1), DPERR_INVALIDPARAMS);  // not its player
  HRESULT r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i)
    r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  ASSERT_EQ(r, DP_OK);
  EXPECT_EQ(std::string(buf, size), "hello");
  EXPECT_EQ(from, jid);
  // Too big for the buffer: dropped, with the size it needed.
  j->Send(jid, DPID_ALLPLAYERS, 0, "0123456789abcdefXYZ", 19);
  size = sizeof buf;
  r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i)
    r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  EXPECT_EQ(r, DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(size, 19u);
  size = sizeof buf;
  EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
  // The joiner leaves: the host learns that its session has no other end.
  j->Close();
  size = sizeof buf;
  r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i)
    r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  EXPECT_EQ(r, DPERR_NOCONNECTION);
}

TEST_F(Dplay, DatagramsFromStrangersOrOfOtherKindsAreDropped) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  auto stranger = link.make_endpoint(0x7F000002);
  ASSERT_TRUE(stranger->bind(0));
  dp::Address at;
  ASSERT_TRUE(dp::parse_address("127.0.0.1:4000", 0, &at));
  // A data message claiming to be the joiner, a truncated one and plain junk.
  std::vector<std::vector<std::uint8_t>> junk = {
      {'V', 'Z', 'D', 'P', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'},
      {'V', 'Z', 'D', 'P', 6, 1},
      {1, 2, 3},
      {}};
  junk[0][9] = static_cast<std::uint8_t>(jid);
  junk[0][10] = static_cast<std::uint8_t>(jid >> 8);
  junk[0][11] = static_cast<std::uint8_t>(jid >> 16);
  junk[0][12] = static_cast<std::uint8_t>(jid >> 24);
  for (const auto& b : junk) stranger->send(at, b.data(), b.size());
  char buf[64];
  DPID from = 0, to = 0;
  for (int i = 0; i < 5; ++i) {
    std::uint32_t size = sizeof buf;
    EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
  }
}

// A session object whose Connect failed (nothing found, refused, or the host gone before the
// join) hosts on the provider's port when it creates a session next, and a joiner gets in.
TEST_F(Dplay, AfterAFailedConnectTheSameObjectHostsWhereJoinersLook) {
  enum class Failure { nothing_found, refused, host_gone };
  for (Failure failure : {Failure::nothing_found, Failure::refused, Failure::host_gone}) {
    SCOPED_TRACE(static_cast<int>(failure));
    IDirectPlay* o = make();
    if (failure == Failure::nothing_found) {
      EXPECT_TRUE(sessions(o).empty());
    } else {
      DPID hid = 0;
      IDirectPlay* other = host(failure == Failure::refused ? 1 : 2, &hid);
      auto found = sessions(o, 0);
      ASSERT_EQ(found.size(), 1u);
      if (failure == Failure::host_gone) other->Close();
      EXPECT_NE(o->Open(found[0], DPOPEN_OPENSESSION), DP_OK);
      other->Close();
    }
    o->Close();  // what the program does on "No Host Player Found!" and "Remote Create Failed!"
    DPSESSIONDESC d;
    d.guidApplication = kApp;
    d.dwMaxPlayers = 2;
    d.sessionName = "VZQuenary_again";
    ASSERT_EQ(o->Open(d, DPOPEN_CREATESESSION), DP_OK);
    DPID hid = 0, jid = 0;
    ASSERT_EQ(o->CreatePlayer(&hid, "Player", "VZQuen Player", nullptr), DP_OK);
    IDirectPlay* j = make();
    EXPECT_EQ(join(j, &jid), DP_OK);
    o->Close();
    j->Close();
  }
}

// Builds a data ("VZDP" 6) or leave ("VZDP" 7) datagram; `key` is left out when `with_key` is
// false (the layout before keys existed).
std::vector<std::uint8_t> datagram(std::uint8_t kind, std::uint32_t number, std::uint64_t key,
                                   bool with_key, std::vector<std::uint32_t> words,
                                   const std::string& payload = "") {
  std::vector<std::uint8_t> b = {'V', 'Z', 'D', 'P', kind};
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(number);
  if (with_key) u32(static_cast<std::uint32_t>(key)), u32(static_cast<std::uint32_t>(key >> 32));
  for (std::uint32_t w : words) u32(w);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// Datagrams forged from the peer's own address with the right session number and player ids,
// but without the key its welcome carried, are dropped: no message is injected and no forged
// "leave" ends the session, on either side.
TEST_F(Dplay, ForgedDataAndLeavesWithoutTheKeyAreDropped) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  std::vector<std::pair<dp::Address, dp::Address>> routes;  // from, to of every datagram
  link.set_tap(
      [&](const dp::Address& from, const dp::Address& to, const std::vector<std::uint8_t>&) {
        routes.push_back({from, to});
      });
  ASSERT_EQ(join(j, &jid), DP_OK);
  const std::uint32_t number = sessions(make(), 0).at(0).dwSession;  // anyone may ask for it
  dp::Address host_at, joiner_at;
  ASSERT_TRUE(dp::parse_address("127.0.0.1:4000", 0, &host_at));
  for (const auto& [from, to] : routes)
    if (to == host_at) joiner_at = from;
  ASSERT_NE(joiner_at.port, 0);
  link.set_tap(nullptr);
  struct Case {
    const char* what;
    bool to_host;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"data without a key", true, datagram(6, number, 0, false, {jid, DPID_ALLPLAYERS}, "pad!")},
      {"data with key 0", true, datagram(6, number, 0, true, {jid, DPID_ALLPLAYERS}, "pad!")},
      {"data with a guessed key", true,
       datagram(6, number, 0x0123456789ABCDEF, true, {jid, DPID_ALLPLAYERS}, "pad!")},
      {"leave without a key", true, datagram(7, number, 0, false, {jid})},
      {"leave with a guessed key", true, datagram(7, number, 42, true, {jid})},
      {"host's data without a key", false,
       datagram(6, number, 0, false, {hid, DPID_ALLPLAYERS}, "pad!")},
      {"host's leave without a key", false, datagram(7, number, 0, false, {0})},
      {"host's leave with a guessed key", false, datagram(7, number, 7, true, {0})},
  };
  for (const Case& c : cases) {
    if (c.to_host)
      link.forge(joiner_at, host_at, c.bytes);
    else
      link.forge(host_at, joiner_at, c.bytes);
  }
  char buf[64];
  DPID from = 0, to = 0;
  for (IDirectPlay* side : {h, j})
    for (int i = 0; i < 5; ++i) {
      std::uint32_t size = sizeof buf;
      EXPECT_EQ(side->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
    }
  // The session is whole: the real players still reach each other.
  EXPECT_EQ(j->Send(jid, DPID_ALLPLAYERS, 0, "real", 4), DP_OK);
  EXPECT_EQ(h->Send(hid, DPID_ALLPLAYERS, 0, "back", 4), DP_OK);
  for (auto [side, want] : {std::pair{h, "real"}, std::pair{j, "back"}}) {
    HRESULT r = DPERR_NOMESSAGES;
    std::uint32_t size = 0;
    for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) {
      size = sizeof buf;
      r = side->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
    }
    ASSERT_EQ(r, DP_OK);
    EXPECT_EQ(std::string(buf, size), want);
  }
}

// A flood is kept to the newest messages, and every waiting one can be taken in one go.
TEST_F(Dplay, TheIncomingQueueKeepsTheNewestMessages) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  const std::uint32_t sent = 5000;
  for (std::uint32_t i = 0; i < sent; ++i) j->Send(jid, DPID_ALLPLAYERS, 0, &i, sizeof i);
  std::vector<std::uint32_t> got;
  for (;;) {
    std::uint32_t v = 0, size = sizeof v;
    DPID from = 0, to = 0;
    if (h->Receive(&from, &to, DPRECEIVE_ALL, &v, &size) != DP_OK) break;
    got.push_back(v);
  }
  ASSERT_EQ(got.size(), kMaxQueuedMessages);
  EXPECT_EQ(got.front(), sent - kMaxQueuedMessages);
  EXPECT_EQ(got.back(), sent - 1);
}

// The host may put a joiner out: the joiner learns that its session ended, and the place is
// free for another.
TEST_F(Dplay, TheHostPutsAJoinerOutAndAnotherTakesItsPlace) {
  DPID hid = 0, jid = 0, kid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  EXPECT_TRUE(sessions(make()).empty());  // full
  EXPECT_EQ(h->DestroyPlayer(jid), DP_OK);
  EXPECT_EQ(h->DestroyPlayer(jid), DPERR_INVALIDPARAMS);
  char buf[16];
  DPID from = 0, to = 0;
  HRESULT r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) {
    std::uint32_t size = sizeof buf;
    r = j->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  }
  EXPECT_EQ(r, DPERR_NOCONNECTION);
  std::uint32_t size = sizeof buf;
  EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size),
            DPERR_NOMESSAGES);  // the host goes on
  IDirectPlay* k = make();
  EXPECT_EQ(join(k, &kid), DP_OK);
  EXPECT_NE(kid, jid);
}

// An address (one socket) that joins again while it holds a place, or more often than twice a
// second, is put out and not heard for 30 s, then for 60 s when it does so again: a flood of
// joins cannot keep a waiting host's places; the same join sent again (its answer lost) is no
// new join.
TEST_F(Dplay, AnAddressThatKeepsJoiningIsPutOutForLongerEachTime) {
  DPID hid = 0;
  IDirectPlay* h = host(16, &hid);
  const std::uint32_t number = sessions(make(), 0).at(0).dwSession;
  dp::Address host_at, flood_at;
  ASSERT_TRUE(dp::parse_address("127.0.0.1:4000", 0, &host_at));
  ASSERT_TRUE(dp::parse_address("127.0.0.9:999", 0, &flood_at));
  auto join = [&](std::uint32_t nonce) {
    std::vector<std::uint8_t> b = {'V', 'Z', 'D', 'P', 3};
    b.insert(b.end(), kApp.bytes, kApp.bytes + 16);
    for (std::uint32_t w : {number, nonce})
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    link.forge(flood_at, host_at, b);
    char buf[16];
    DPID from = 0, to = 0;
    std::uint32_t size = sizeof buf;
    h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);  // serves the protocol
    int players = 0;
    h->EnumPlayers([](DPID, const char*, void* c) { return ++*static_cast<int*>(c), true; },
                   &players);
    return players - 1;  // the flood's places
  };
  // Waits `ms` on the link's clock, which only waits move.
  IDirectPlay* clock = make();
  auto wait = [&](std::uint32_t ms) {
    const std::uint32_t until = link.now_ms() + ms;
    while (static_cast<std::int32_t>(link.now_ms() - until) < 0) sessions(clock, 0);
  };
  struct Step {
    const char* what;
    std::uint32_t wait_ms;
    std::uint32_t nonce;
    int places;
  } steps[] = {
      {"a first join takes a place", 0, 1, 1},
      {"the same join again keeps it", 0, 1, 1},
      {"a new join while it holds a place puts it out", 0, 2, 0},
      {"not heard for the next 29 s", 29000, 3, 0},
      {"heard again after 30 s", 1200, 4, 1},
      {"a second offence", 0, 5, 0},
      {"not heard after 31 s", 31000, 6, 0},
      {"nor after 59 s", 28000, 7, 0},
      {"heard again after 60 s", 1200, 8, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    wait(s.wait_ms);
    EXPECT_EQ(join(s.nonce), s.places);
  }
  // Without a place to take (the host admits nobody now), more than two new joins in a second
  // are too many: the third and later are not answered.
  ASSERT_TRUE(dp::parse_address("127.0.0.10:999", 0, &flood_at));
  int answers = 0;
  link.set_tap([&](const dp::Address&, const dp::Address& to, const std::vector<std::uint8_t>&) {
    answers += to == flood_at;
  });
  ASSERT_EQ(h->EnableNewPlayers(false), DP_OK);
  for (std::uint32_t nonce : {11, 12, 13, 14}) join(nonce);
  link.set_tap(nullptr);
  EXPECT_EQ(answers, 2);
}

TEST(DplayAddress, TypedAddresses) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t ip;
    std::uint16_t port;
  };
  // clang-format off
  const Case cases[] = {
      {"127.0.0.1", true, 0x7F000001, 47624}, {"127.0.0.1:5000", true, 0x7F000001, 5000},
      {" 10.0.0.2 ", true, 0x0A000002, 47624}, {"127.0.0.1:0", false, 0, 0},
      {"127.0.0.1:70000", false, 0, 0},       {"127.0.0.1:", false, 0, 0},
      {"", false, 0, 0},                      {":5000", false, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    dp::Address a;
    EXPECT_EQ(dp::parse_address(c.text, 47624, &a), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a.ip, c.ip) << c.text;
      EXPECT_EQ(a.port, c.port) << c.text;
    }
  }
}

// Over real sockets on loopback: the host serves on a thread of its own, as another machine.
TEST(DplayUdp, AJoinerFindsJoinsAndTalksToAHostOnLoopback) {
  const std::uint16_t port = vz::test::free_udp_port();
  ASSERT_NE(port, 0);
  const std::string at = "127.0.0.1:" + std::to_string(port);
  // Hosts listen on the provider's port, which the environment sets.
  setenv("VZ_DPLAY_PORT", std::to_string(port).c_str(), 1);
  IDirectPlay* h = nullptr;
  ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &h, nullptr), DP_OK);
  DPSESSIONDESC d;
  d.guidApplication = kApp;
  d.dwMaxPlayers = 2;
  d.sessionName = "VZQuenary_udp";
  ASSERT_EQ(h->Open(d, DPOPEN_CREATESESSION), DP_OK);
  DPID hid = 0;
  ASSERT_EQ(h->CreatePlayer(&hid, "Player", "VZQuen Player", nullptr), DP_OK);
  std::atomic<bool> stop{false}, arrived{false};
  std::string got;
  std::thread serve([&] {
    char buf[64];
    while (!stop) {
      std::uint32_t size = sizeof buf;
      DPID from = 0, to = 0;
      if (h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size) == DP_OK && !arrived) {
        got.assign(buf, size);
        arrived = true;
      }
    }
  });
  IDirectPlay* j = nullptr;
  ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &j, nullptr), DP_OK);
  ASSERT_EQ(j->SetHostAddress(at.c_str()), DP_OK);
  auto found = sessions(j);
  DPID jid = 0;
  bool joined = found.size() == 1 && j->Open(found[0], DPOPEN_OPENSESSION) == DP_OK &&
                j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr) == DP_OK;
  if (joined) j->Send(jid, DPID_ALLPLAYERS, 0, "ping", 4);
  for (int i = 0; i < 200 && !arrived; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop = true;
  serve.join();
  unsetenv("VZ_DPLAY_PORT");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].sessionName, "VZQuenary_udp");
  EXPECT_TRUE(joined);
  EXPECT_EQ(got, "ping");
  j->Release();
  h->Release();
}

// The enumeration waits its whole time however much traffic arrives: a host that answers after
// 300 ms, while junk reaches the enquirer every 2 ms, is found.
TEST(DplayUdp, ASlowHostIsFoundThroughAFloodOfJunk) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const std::string at = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  std::thread slow_host([fd] {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    std::uint8_t enquiry[64];
    sockaddr_in from{};
    socklen_t flen = sizeof from;
    if (::recvfrom(fd, enquiry, sizeof enquiry, 0, reinterpret_cast<sockaddr*>(&from), &flen) < 21)
      return;
    auto to = [&](const std::vector<std::uint8_t>& b) {
      ::sendto(fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&from), flen);
    };
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
      to({'j', 'u', 'n', 'k'});
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::uint8_t> answer = {'V', 'Z', 'D', 'P', 2};
    answer.insert(answer.end(), kApp.bytes, kApp.bytes + 16);
    for (std::uint32_t w : {0x1234u, 2u, 1u})
      for (int i = 0; i < 4; ++i) answer.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    answer.insert(answer.end(), {1, 4, 0, 's', 'l', 'o', 'w'});
    to(answer);
  });
  IDirectPlay* j = nullptr;
  ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &j, nullptr), DP_OK);
  ASSERT_EQ(j->SetHostAddress(at.c_str()), DP_OK);
  DPSESSIONDESC d;
  d.guidApplication = kApp;
  std::vector<std::string> names;
  j->EnumSessions(
      d, 1000,
      [](const DPSESSIONDESC& s, void* c) {
        static_cast<std::vector<std::string>*>(c)->push_back(s.sessionName);
        return true;
      },
      &names, DPENUMSESSIONS_AVAILABLE);
  slow_host.join();
  ::close(fd);
  j->Release();
  EXPECT_EQ(names, std::vector<std::string>{"slow"});
}

}  // namespace
