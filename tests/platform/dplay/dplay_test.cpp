// The network-play library: finding, joining and leaving sessions, refusing players, and a
// receive that never blocks, over the in-process link and over UDP on loopback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dplay/dplay.h"
#include "platform/dplay/transport.h"

namespace {

namespace dp = vz::platform::dplay;
using namespace win32;

constexpr GUID kApp = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
constexpr GUID kLinkProvider = {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}};

std::vector<DPSESSIONDESC> sessions(IDirectPlay* dp, std::uint32_t flags = DPENUMSESSIONS_AVAILABLE) {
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
    dp::register_provider(kLinkProvider, "In-process Link", [this] { return link.make_endpoint(0x7F000001); }, 4000);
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
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  ASSERT_EQ(r, DP_OK);
  EXPECT_EQ(std::string(buf, size), "hello");
  EXPECT_EQ(from, jid);
  // Too big for the buffer: dropped, with the size it needed.
  j->Send(jid, DPID_ALLPLAYERS, 0, "0123456789abcdefXYZ", 19);
  size = sizeof buf;
  r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  EXPECT_EQ(r, DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(size, 19u);
  size = sizeof buf;
  EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
  // The joiner leaves: the host learns that its session has no other end.
  j->Close();
  size = sizeof buf;
  r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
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
  std::vector<std::vector<std::uint8_t>> junk = {{'V', 'Z', 'D', 'P', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'},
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

TEST(DplayAddress, TypedAddresses) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t ip;
    std::uint16_t port;
  };
  const Case cases[] = {
      {"127.0.0.1", true, 0x7F000001, 47624}, {"127.0.0.1:5000", true, 0x7F000001, 5000},
      {" 10.0.0.2 ", true, 0x0A000002, 47624}, {"127.0.0.1:0", false, 0, 0},
      {"127.0.0.1:70000", false, 0, 0},       {"127.0.0.1:", false, 0, 0},
      {"", false, 0, 0},                      {":5000", false, 0, 0},
  };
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
  const std::uint16_t port = static_cast<std::uint16_t>(30000 + ::getpid() % 20000);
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
  for (int i = 0; i < 200 && !arrived; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

}  // namespace
